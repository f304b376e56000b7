#pragma once

#include "core/models/desglose_tributario.h"
#include "core/models/metodo_pago.h"
#include "core/providers/contenedor_estado.h"
#include "core/router/app_router.h"
#include "core/theme/app_theme.h"

#include <QObject>
#include <QtQml/qqml.h>

/// @brief QML names of the core's types, which know nothing of QML themselves.
struct ContenedorEstadoForeign
{
    Q_GADGET
    QML_FOREIGN(ContenedorEstado)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

public:
    /// Set by the entry point before the first QML is loaded.
    static inline ContenedorEstado *s_contenedor = nullptr;
    static ContenedorEstado *create(QQmlEngine *, QJSEngine *);
};

struct AppRouterForeign
{
    Q_GADGET
    QML_FOREIGN(AppRouter)
    QML_NAMED_ELEMENT(AppRouter)
    QML_UNCREATABLE("El router lo crea el arranque")
};

struct SessionNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(SessionNotifier)
    QML_NAMED_ELEMENT(SessionNotifier)
    QML_UNCREATABLE("Lo crea el contenedor")
};

struct IdleTimeoutNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(IdleTimeoutNotifier)
    QML_NAMED_ELEMENT(IdleTimeoutNotifier)
    QML_UNCREATABLE("Lo crea el contenedor")
};

struct SyncServiceForeign
{
    Q_GADGET
    QML_FOREIGN(SyncService)
    QML_NAMED_ELEMENT(SyncService)
    QML_UNCREATABLE("Uno por proceso")
};

struct CartNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(CartNotifier)
    QML_NAMED_ELEMENT(CartNotifier)
    QML_UNCREATABLE("Lo crea el contenedor")
};

struct CatalogoForeign
{
    Q_GADGET
    QML_FOREIGN(Catalogo)
    QML_NAMED_ELEMENT(Catalogo)
    QML_UNCREATABLE("Lo crea el contenedor")
};

struct AvisoNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(AvisoNotifier)
    QML_NAMED_ELEMENT(AvisoNotifier)
    QML_UNCREATABLE("Lo crea el contenedor")
};

struct RelojForeign
{
    Q_GADGET
    QML_FOREIGN(Reloj)
    QML_NAMED_ELEMENT(Reloj)
    QML_UNCREATABLE("Lo crea el contenedor")
};

struct TerminalNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(TerminalNotifier)
    QML_NAMED_ELEMENT(TerminalNotifier)
    QML_UNCREATABLE("Lo crea el contenedor")
};

namespace MetodoPagoForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(MetodoPago)
QML_NAMED_ELEMENT(MetodoPago)
} // namespace MetodoPagoForeign

namespace TonoForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Tono)
QML_NAMED_ELEMENT(Tono)
} // namespace TonoForeign

// A tax breakdown's row, as the till, the checkout and the history read it.
struct FilaTributoForeign
{
    Q_GADGET
    QML_FOREIGN(FilaTributo)
    QML_ANONYMOUS
};

// The theme's parts as QML value types: their properties are known to QML and to its tools.
struct AppThemeForeign
{
    Q_GADGET
    QML_FOREIGN(AppTheme)
    QML_ANONYMOUS
};

struct EsquemaColoresForeign
{
    Q_GADGET
    QML_FOREIGN(EsquemaColores)
    QML_ANONYMOUS
};

struct PaletaIdentidadForeign
{
    Q_GADGET
    QML_FOREIGN(PaletaIdentidad)
    QML_ANONYMOUS
};

struct PaletaVentaForeign
{
    Q_GADGET
    QML_FOREIGN(PaletaVenta)
    QML_ANONYMOUS
};

/// @brief The theme from QML, built once: AppTheme.light (AppTheme.light.cardRadius),
/// AppTheme.identity, the dark palette (AppTheme.identity.text, the same as
/// AppTheme.light.identity), and AppTheme.venta; plus the colours of each tone.
class TemaQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppTheme)
    QML_SINGLETON
    Q_PROPERTY(AppTheme light READ light CONSTANT)
    Q_PROPERTY(PaletaIdentidad identity READ identity CONSTANT)
    Q_PROPERTY(PaletaVenta venta READ venta CONSTANT)

public:
    using QObject::QObject;
    const AppTheme &light() const { return m_light; }
    const PaletaIdentidad &identity() const { return m_light.identity; }
    const PaletaVenta &venta() const { return m_light.venta; }

    /// A tone's colour for a figure or line; sinTono for the tones a screen draws in its own.
    Q_INVOKABLE QColor tinta(Tono::Valor tono, const QColor &sinTono) const { return m_light.venta.tinta(tono, sinTono); }
    /// A badge's or chip's text and background for a tone.
    Q_INVOKABLE QColor tintaInsignia(Tono::Valor tono) const { return m_light.venta.tintaInsignia(tono); }
    Q_INVOKABLE QColor fondoInsignia(Tono::Valor tono) const { return m_light.venta.fondoInsignia(tono); }

private:
    const AppTheme m_light = AppTheme::light();
};
