#pragma once

#include <filesystem>
#include <string>

namespace backoffice {

/// @brief Files of the sandbox's own certificate authority and of its server certificate.
struct ArchivosTls
{
    std::filesystem::path caPem;      ///< the CA certificate tests add to the terminal's trusted roots
    std::filesystem::path servidorPem;
    std::filesystem::path servidorClave;
};

/// Creates, on first use, a test CA and a server certificate for 127.0.0.1 and localhost in
/// carpeta; later calls reuse them. Throws std::runtime_error on failure.
ArchivosTls asegurarCertificados(const std::filesystem::path &carpeta);

} // namespace backoffice
