#include "core/services/customer_lookup_service.h"

#include "core/network/cliente_backoffice.h"
#include "core/services/auth_service.h"
#include "core/utils/json_campos.h"

#include <QLoggingCategory>

using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcClientes, "velqo.customers")

std::optional<CustomerLookupResult> deRespuesta200(const Json &cuerpo)
{
    if (!cuerpo.is_object())
        return std::nullopt;
    const auto registrado = cuerpo.find("registered");
    // Only the boolean true: "true" as text or 1 is no customer of the company.
    if (registrado != cuerpo.end() && registrado->is_boolean() && registrado->get<bool>()) {
        CustomerLookupResult r{CustomerLookupStatus::registered, {}};
        const auto cliente = cuerpo.find("customer");
        if (cliente == cuerpo.end() || cliente->is_null())
            return r;
        if (!cliente->is_object() || !json_campos::leerNombre(*cliente, "name", r.name))
            return std::nullopt;
        return r;
    }
    CustomerLookupResult r{CustomerLookupStatus::foundInFiscal, {}};
    if (!json_campos::leerNombre(cuerpo, "name", r.name))
        return std::nullopt;
    return r;
}

} // namespace

std::optional<CustomerLookupResult> interpretarRespuestaDeBusqueda(int status, const QByteArray &body)
{
    switch (status) {
    case 200:
        return deRespuesta200(Json::parse(body.constData(), body.constData() + body.size(), nullptr, false));
    case 404:
        return CustomerLookupResult{CustomerLookupStatus::notFound, {}};
    case 503: {
        const Json cuerpo = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
        QString codigo;
        // Any other 503 is a gateway's, not the back office telling us SUNAT is down.
        if (cuerpo.is_object() && json_campos::leerTexto(cuerpo, "code", codigo)
            && codigo == QLatin1String("FISCAL_UNAVAILABLE"))
            return CustomerLookupResult{CustomerLookupStatus::unavailable, {}};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QCoro::Task<std::optional<CustomerLookupResult>> CustomerLookupService::lookup(
    QString documentNumber, QString documentType)
{
    const QString ruta = QStringLiteral("/v1/customers/lookup?document_type=")
        + ClienteBackoffice::parametro(documentType) + QStringLiteral("&document_number=")
        + ClienteBackoffice::parametro(documentNumber);
    // A named sender, not a temporary inside the co_await: GCC 12 gets such temporaries' lifetime wrong.
    const AuthService::Envio enviar
        = [ruta] { return ClienteBackoffice::instance().get(ruta, Credenciales::staff, 6s); };
    try {
        const RespuestaHttp r = co_await AuthService::instance().withUserAuthRetry(enviar);
        co_return interpretarRespuestaDeBusqueda(r.status, r.cuerpo);
    } catch (const ErrorDeRed &e) {
        qCWarning(lcClientes).noquote() << "[Clientes] Búsqueda de cliente sin respuesta:" << e.descripcion();
        // An answer too large to read: the cashier is told to type the name, as when SUNAT is down.
        if (e.tipo() == ErrorDeRed::respuestaExcesiva)
            co_return CustomerLookupResult{CustomerLookupStatus::unavailable, {}};
        co_return std::nullopt;
    } catch (const std::exception &e) {
        qCWarning(lcClientes).noquote() << "[Clientes] Búsqueda de cliente sin respuesta:" << e.what();
        co_return std::nullopt;
    }
}
