/*
 * Makes the catalogue calls for product creation, all through one helper that adds the staff
 * headers and the retry on 401. Lists and new entries share two generic methods, which receive the
 * route and the function that builds an option from JSON. Failures follow two patterns: lists and
 * creations log the detail and throw a ProductManagementException with a text for the screen,
 * while the barcode look-ups log exceptions and answer none or false.
 */
#include "core/services/product_management_service.h"

#include "core/network/cliente_backoffice.h"
#include "core/services/auth_service.h"

#include <QLoggingCategory>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcGestion, "velqo.catalog")

constexpr auto kLimite = 10s;

/// One request with the staff's headers and the one refresh on 401; ErrorDeRed and a failed
/// refresh come out as exceptions.
QCoro::Task<RespuestaHttp> enviarConReintento(QByteArray metodo, QString ruta, std::optional<Json> cuerpo)
{
    // A named sender, not a temporary inside the co_await: GCC 12 gets such temporaries' lifetime wrong.
    const AuthService::Envio enviar = [metodo, ruta, cuerpo] {
        // Method, route and body are captured by value because the sender may run twice, the
        // second time after the token refresh. The limit applies to each run separately.
        return ClienteBackoffice::instance().enviar(metodo, ruta, cuerpo, Credenciales::staff, kLimite);
    };
    auto tarea = AuthService::instance().withUserAuthRetry(enviar);
    co_return co_await std::move(tarea);
}

} // namespace

QCoro::Task<QList<NamedOption>> ProductManagementService::listUnits()
{
    // The route and the builder must match: the builder decides which objects count as valid
    // units.
    return listNamed(QStringLiteral("/v1/units"), &NamedOption::fromUnitJson);
}

QCoro::Task<QList<NamedOption>> ProductManagementService::listBrands()
{
    return listNamed(QStringLiteral("/v1/brands"), &NamedOption::fromBrandJson);
}

QCoro::Task<QList<NamedOption>> ProductManagementService::listCategories()
{
    return listNamed(QStringLiteral("/v1/categories"), &NamedOption::fromCategoryJson);
}

QCoro::Task<NamedOption> ProductManagementService::createBrand(QString name)
{
    return createNamed(QStringLiteral("/v1/brands"), std::move(name), &NamedOption::fromBrandJson);
}

QCoro::Task<NamedOption> ProductManagementService::createCategory(QString name)
{
    return createNamed(QStringLiteral("/v1/categories"), std::move(name), &NamedOption::fromCategoryJson);
}

// The optional separates failure from an empty result: it holds a list only if the answer was an
// array and each element could be built.
QCoro::Task<QList<NamedOption>> ProductManagementService::listNamed(QString ruta, Constructor construir)
{
    std::optional<QList<NamedOption>> lista;
    try {
        auto tarea = enviarConReintento("GET", ruta, std::nullopt);
        const RespuestaHttp r = co_await std::move(tarea);
        // The body is parsed only on a 200. Any other status leaves a null value, which is not an
        // array and so counts as a failure.
        const Json cuerpo = r.status == 200 ? r.json() : Json();
        if (cuerpo.is_array()) {
            // Created before the loop, so an empty array gives an empty list and not an error.
            lista.emplace();
            for (const Json &e : cuerpo) {
                // One element that does not fit fails the whole list.
                std::optional<NamedOption> o = construir(e);
                if (!o) {
                    // Drops the elements already read, so a partial list is not returned as if it
                    // were complete.
                    lista.reset();
                    break;
                }
                lista->append(std::move(*o));
            }
        }
        if (!lista)
            qCWarning(lcGestion).noquote() << "[Catálogo]" << ruta << "respondió" << r.status << "sin una lista legible";
    } catch (const std::exception &e) {
        qCWarning(lcGestion).noquote() << "[Catálogo]" << ruta << "sin respuesta:" << e.what();
    }
    // Thrown outside the try: ProductManagementException is a std::exception, and the catch above
    // would swallow it.
    if (!lista)
        throw ProductManagementException(kListaFallida);
    co_return std::move(*lista);
}

QCoro::Task<NamedOption> ProductManagementService::createNamed(QString ruta, QString name, Constructor construir)
{
    std::optional<NamedOption> creada;
    try {
        // The doubled braces build an object with one key, name; single braces would build an
        // array of two strings.
        auto tarea = enviarConReintento("POST", ruta, Json{{"name", name.toStdString()}});
        const RespuestaHttp r = co_await std::move(tarea);
        // Any other status leaves creada empty, and so does a body the builder rejects; both end
        // in the same exception.
        if (r.status == 201 || r.status == 200)
            creada = construir(r.json());
        if (!creada)
            qCWarning(lcGestion).noquote() << "[Catálogo]" << ruta << "respondió" << r.status << "sin la entrada creada";
    } catch (const std::exception &e) {
        qCWarning(lcGestion).noquote() << "[Catálogo]" << ruta << "sin respuesta:" << e.what();
    }
    if (!creada)
        throw ProductManagementException(kCreacionFallida);
    co_return std::move(*creada);
}

QCoro::Task<std::optional<CatalogProduct>> ProductManagementService::lookupGlobalCatalog(QString barcode)
{
    try {
        // The barcode goes through segmento because it becomes part of the path.
        auto tarea = enviarConReintento("GET", QStringLiteral("/v1/catalog/barcode/") + ClienteBackoffice::segmento(barcode), std::nullopt);
        const RespuestaHttp r = co_await std::move(tarea);
        if (r.status == 200)
            co_return CatalogProduct::fromJson(r.json());
    } catch (const std::exception &e) {
        // Unanswered counts as absent, so a product can still be typed in by hand.
        qCWarning(lcGestion).noquote() << "[Catálogo] Catálogo global sin respuesta:" << e.what();
    }
    // Reached on any status but 200 and after an exception, so the caller cannot tell an unknown
    // barcode from a failed call.
    co_return std::nullopt;
}

QCoro::Task<bool> ProductManagementService::existsInOwnCatalog(QString barcode)
{
    try {
        auto tarea = enviarConReintento("GET", QStringLiteral("/v1/products/barcode/") + ClienteBackoffice::segmento(barcode), std::nullopt);
        const RespuestaHttp r = co_await std::move(tarea);
        // A false is no proof that the code is free, since a 500 or a lost connection gives it
        // too. createProduct still reports a duplicate when the back office answers 409.
        co_return r.status == 200;
    } catch (const std::exception &e) {
        qCWarning(lcGestion).noquote() << "[Catálogo] Consulta de código propio sin respuesta:" << e.what();
    }
    co_return false;
}

QCoro::Task<> ProductManagementService::createProduct(NewProductInput input)
{
    // Stays 0 when the request throws, so the failure is logged once, in the catch.
    int status = 0;
    try {
        auto tarea = enviarConReintento("POST", QStringLiteral("/v1/products"), input.toJson());
        const RespuestaHttp r = co_await std::move(tarea);
        status = r.status;
    } catch (const std::exception &e) {
        qCWarning(lcGestion).noquote() << "[Catálogo] Creación de producto sin respuesta:" << e.what();
    }
    // Stricter than createNamed: a 200 is a failure here.
    if (status == 201)
        co_return;
    if (status != 0)
        qCWarning(lcGestion) << "[Catálogo] La creación de producto respondió" << status;
    // 409 gives the duplicate text; 500, or 0 for no answer, gives the general one.
    throw ProductManagementException(status == 409 ? kProductoDuplicado : kProductoNoCreado);
}
