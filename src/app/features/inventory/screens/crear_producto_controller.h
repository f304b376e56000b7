#pragma once

#include "core/models/catalogo_de_productos.h"
#include "core/providers/aviso_notifier.h"
#include "core/router/app_router.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

/**
 * @brief A new product for the company's catalogue, built around its barcode: a code the company
 * already sells is refused, one of the global catalogue fills the form (creating a missing brand
 * or category), and the price is typed or left to the back office from cost and margin. The
 * catalogue's id and image go with the product only while the barcode is still the one looked up.
 */
class CrearProductoController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter *router MEMBER m_router NOTIFY dependenciasChanged)
    Q_PROPERTY(AvisoNotifier *avisos MEMBER m_avisos NOTIFY dependenciasChanged)

    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY formularioChanged)
    Q_PROPERTY(QString descripcion READ descripcion WRITE setDescripcion NOTIFY formularioChanged)
    Q_PROPERTY(QString precio READ precio WRITE setPrecio NOTIFY formularioChanged)
    Q_PROPERTY(QString costo READ costo WRITE setCosto NOTIFY formularioChanged)
    Q_PROPERTY(QString margen READ margen WRITE setMargen NOTIFY formularioChanged)
    Q_PROPERTY(QString contenido READ contenido WRITE setContenido NOTIFY formularioChanged)
    Q_PROPERTY(QString unidadContenido READ unidadContenido WRITE setUnidadContenido NOTIFY formularioChanged)
    Q_PROPERTY(QString categoria READ categoria WRITE setCategoria NOTIFY formularioChanged)
    Q_PROPERTY(QString marca READ marca WRITE setMarca NOTIFY formularioChanged)
    Q_PROPERTY(QString unidadVenta READ unidadVenta WRITE setUnidadVenta NOTIFY formularioChanged)
    Q_PROPERTY(QString igv READ igv WRITE setIgv NOTIFY formularioChanged)
    Q_PROPERTY(bool modoCosto READ modoCosto NOTIFY formularioChanged)
    Q_PROPERTY(bool contenidoIncompleto READ contenidoIncompleto NOTIFY formularioChanged)
    Q_PROPERTY(bool formValido READ formValido NOTIFY formularioChanged)

    Q_PROPERTY(bool cargandoOpciones READ cargandoOpciones NOTIFY opcionesChanged)
    Q_PROPERTY(QString errorOpciones READ errorOpciones NOTIFY opcionesChanged)
    /// Each list as [{id, nombre}], in the back office's order.
    Q_PROPERTY(QVariantList categorias READ categorias NOTIFY opcionesChanged)
    Q_PROPERTY(QVariantList marcas READ marcas NOTIFY opcionesChanged)
    Q_PROPERTY(QVariantList unidadesVenta READ unidadesVenta NOTIFY opcionesChanged)
    Q_PROPERTY(QVariantList unidadesContenido READ unidadesContenido NOTIFY opcionesChanged)

    Q_PROPERTY(bool buscando READ buscando NOTIFY consultaChanged)
    Q_PROPERTY(bool duplicado READ duplicado NOTIFY consultaChanged)
    Q_PROPERTY(bool autocompletado READ autocompletado NOTIFY consultaChanged)
    Q_PROPERTY(bool sinImagenDeCatalogo READ sinImagenDeCatalogo NOTIFY consultaChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)

public:
    explicit CrearProductoController(QObject *padre = nullptr);

    /// A field's number: every "," read as ".", and 0 for text that is not a number.
    static double num(const QString &texto);

    QString nombre() const { return m_nombre; }
    void setNombre(const QString &v) { cambiar(m_nombre, v); }
    QString descripcion() const { return m_descripcion; }
    void setDescripcion(const QString &v) { cambiar(m_descripcion, v); }
    QString precio() const { return m_precio; }
    void setPrecio(const QString &v) { cambiar(m_precio, v); }
    QString costo() const { return m_costo; }
    void setCosto(const QString &v) { cambiar(m_costo, v); }
    QString margen() const { return m_margen; }
    void setMargen(const QString &v) { cambiar(m_margen, v); }
    QString contenido() const { return m_contenido; }
    void setContenido(const QString &v) { cambiar(m_contenido, v); }
    QString unidadContenido() const { return m_unidadContenido; }
    void setUnidadContenido(const QString &v) { cambiar(m_unidadContenido, v); }
    QString categoria() const { return m_categoria; }
    void setCategoria(const QString &v) { cambiar(m_categoria, v); }
    QString marca() const { return m_marca; }
    void setMarca(const QString &v) { cambiar(m_marca, v); }
    QString unidadVenta() const { return m_unidadVenta; }
    void setUnidadVenta(const QString &v) { cambiar(m_unidadVenta, v); }
    QString igv() const { return m_igv; }
    void setIgv(const QString &v);
    bool modoCosto() const { return m_modoCosto; }
    bool contenidoIncompleto() const;
    bool formValido() const;

    bool cargandoOpciones() const { return m_cargandoOpciones; }
    QString errorOpciones() const { return m_errorOpciones.value_or(QString()); }
    QVariantList categorias() const { return lista(m_categorias); }
    QVariantList marcas() const { return lista(m_marcas); }
    QVariantList unidadesVenta() const { return lista(m_unidadesVenta); }
    QVariantList unidadesContenido() const { return lista(m_unidadesContenido); }

    bool buscando() const { return m_buscando; }
    bool duplicado() const { return m_duplicado; }
    bool autocompletado() const { return m_autocompletado; }
    bool sinImagenDeCatalogo() const { return m_autocompletado && !m_imagenCatalogo; }
    bool guardando() const { return m_guardando; }

    Q_INVOKABLE void cargarOpciones();
    Q_INVOKABLE void refrescarPreferenciaDeEmpresa();
    /// The barcode look-up: nothing under 4 characters or while one runs.
    Q_INVOKABLE void onBarcodeSubmitted(const QString &texto);
    Q_INVOKABLE void alternarModo();
    Q_INVOKABLE void crear(const QString &codigo);
    Q_INVOKABLE void volver();

signals:
    void dependenciasChanged();
    void formularioChanged();
    void opcionesChanged();
    void consultaChanged();
    void guardandoChanged();

private:
    static QVariantList lista(const QList<NamedOption> &opciones);
    void cambiar(QString &campo, const QString &valor);
    QCoro::Task<> cargar();
    QCoro::Task<> refrescarPreferencia();
    QCoro::Task<> consultar(QString codigo);
    QCoro::Task<> autocompletar(CatalogProduct entrada);
    QCoro::Task<> registrar(QString codigo);

    QPointer<AppRouter> m_router;
    QPointer<AvisoNotifier> m_avisos;

    QString m_nombre, m_descripcion, m_precio, m_costo, m_margen = QStringLiteral("30"), m_contenido;
    QString m_unidadContenido, m_categoria, m_marca, m_unidadVenta, m_igv = QStringLiteral("10");
    bool m_modoCosto = false;
    bool m_modoTocado = false;

    bool m_cargandoOpciones = true;
    std::optional<QString> m_errorOpciones;
    QList<NamedOption> m_categorias, m_marcas, m_unidadesVenta, m_unidadesContenido;

    bool m_buscando = false;
    bool m_duplicado = false;
    bool m_autocompletado = false;
    std::optional<QString> m_idCatalogo;
    std::optional<QString> m_imagenCatalogo;
    /// The barcode those two belong to: they are sent only while the field still holds it.
    QString m_codigoConsultado;
    bool m_guardando = false;
    /// "Crear producto" pressed while a look-up ran: the code to create with once it ends.
    std::optional<QString> m_crearAlTerminar;
};
