/*
 * Produces the PEM files an HTTPS server on the loopback address needs, reusing a complete set
 * when one is on disk. Otherwise one call makes two P-256 keys, signs a root with its own key, has
 * that root sign the server certificate, and writes three files. The CA's private key is never
 * written, so no further certificate can be issued under that root once the call returns.
 */
#include "tls_setup.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace backoffice {

namespace {

using Clave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificado = std::unique_ptr<X509, decltype(&X509_free)>;

[[noreturn]] void fallar(const std::string &que) { throw std::runtime_error("TLS: " + que); }

Clave nuevaClave()
{
    EVP_PKEY *clave = EVP_EC_gen("P-256");
    if (!clave)
        fallar("no se pudo generar la clave");
    return Clave(clave, EVP_PKEY_free);
}

// The issuer and subject placed in the context let values such as "hash" and "keyid" be computed
// from the certificates themselves.
void agregarExtension(X509 *cert, X509 *emisor, int nid, const char *valor)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emisor, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (!ext || !X509_add_ext(cert, ext, -1))
        fallar("extensión inválida");
    // X509_add_ext stores a copy, so this function still owns the original.
    X509_EXTENSION_free(ext);
}

// A null emisor with a null claveEmisor makes the certificate self-signed.
Certificado firmar(EVP_PKEY *clave, const char *nombreComun, X509 *emisor, EVP_PKEY *claveEmisor, bool esCa)
{
    Certificado cert(X509_new(), X509_free);
    // X.509 versions count from zero: 2 means v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serie[16];
    RAND_bytes(serie, sizeof serie);
    serie[0] &= 0x7F; // a positive serial number
    BIGNUM *bn = BN_bin2bn(serie, sizeof serie, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting an hour in the past tolerates a client whose clock runs slightly behind; the end
    // lies 3650 days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 3650);
    X509_set_pubkey(cert.get(), clave);
    X509_NAME *nombre = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(nombre, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("Velqo back office de pruebas"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(nombreComun), -1,
                               -1, 0);
    X509 *emisorReal = emisor ? emisor : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(emisorReal));
    if (esCa) {
        agregarExtension(cert.get(), emisorReal, NID_basic_constraints, "critical,CA:TRUE");
        agregarExtension(cert.get(), emisorReal, NID_key_usage, "critical,keyCertSign,cRLSign");
        // The server certificate's "keyid" is taken from this identifier, so the CA must carry it
        // before it issues anything.
        agregarExtension(cert.get(), emisorReal, NID_subject_key_identifier, "hash");
    } else {
        agregarExtension(cert.get(), emisorReal, NID_basic_constraints, "critical,CA:FALSE");
        agregarExtension(cert.get(), emisorReal, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        agregarExtension(cert.get(), emisorReal, NID_ext_key_usage, "serverAuth");
        // TLS clients match the host against these names, so a new host or address has to be added
        // here.
        agregarExtension(cert.get(), emisorReal, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        agregarExtension(cert.get(), emisorReal, NID_authority_key_identifier, "keyid");
    }
    // The signature covers every field and extension, so nothing may be changed after this step.
    if (!X509_sign(cert.get(), claveEmisor ? claveEmisor : clave, EVP_sha256()))
        fallar("no se pudo firmar el certificado");
    return cert;
}

// escribirEn receives the open file and reports success as nonzero, as the PEM writers do. The
// temporary sits beside its target (ca.pem.tmp for ca.pem), which keeps the rename within one
// folder.
template<typename Escribir>
void escribir(const std::filesystem::path &ruta, Escribir &&escribirEn)
{
    const std::filesystem::path temporal = ruta.string() + ".tmp";
    FILE *f = std::fopen(temporal.c_str(), "wb");
    if (!f)
        fallar("no se pudo escribir " + ruta.string());
    const bool ok = escribirEn(f);
    std::fclose(f);
    if (!ok)
        fallar("no se pudo escribir " + ruta.string());
    // Renamed into place so a half-written file is never taken for a certificate.
    std::filesystem::rename(temporal, ruta);
}

} // namespace

ArchivosTls asegurarCertificados(const std::filesystem::path &carpeta)
{
    std::filesystem::create_directories(carpeta);
    ArchivosTls archivos{carpeta / "ca.pem", carpeta / "servidor.pem", carpeta / "servidor-clave.pem"};
    // Presence alone decides reuse. If one file is missing all three are replaced, and clients
    // must then trust the new CA.
    if (std::filesystem::exists(archivos.caPem) && std::filesystem::exists(archivos.servidorPem)
        && std::filesystem::exists(archivos.servidorClave))
        return archivos;

    const Clave claveCa = nuevaClave();
    const Certificado ca = firmar(claveCa.get(), "Velqo CA de pruebas", nullptr, nullptr, true);
    const Clave claveServidor = nuevaClave();
    const Certificado servidor = firmar(claveServidor.get(), "127.0.0.1", ca.get(), claveCa.get(), false);

    escribir(archivos.servidorClave,
             [&](FILE *f) { return PEM_write_PrivateKey(f, claveServidor.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    escribir(archivos.servidorPem, [&](FILE *f) { return PEM_write_X509(f, servidor.get()); });
    // On a first run the CA comes last, so an interruption leaves it absent and the next call
    // starts again.
    escribir(archivos.caPem, [&](FILE *f) { return PEM_write_X509(f, ca.get()); });
    return archivos;
}

} // namespace backoffice
