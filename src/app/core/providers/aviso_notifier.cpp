/*
 * Keeps one current notice and a single-shot timer that hides it, signalling each change.
 */
#include "core/providers/aviso_notifier.h"

AvisoNotifier::AvisoNotifier(QObject *padre)
    : QObject(padre)
{
    m_fin.setSingleShot(true);
    connect(&m_fin, &QTimer::timeout, this, &AvisoNotifier::ocultar);
}

void AvisoNotifier::mostrar(const QString &texto, Tono::Valor tono, int duracionMs)
{
    m_texto = texto;
    m_tono = tono;
    m_visible = true;
    ++m_serie;
    // Starting a running timer restarts it, so a replacement notice gets its full duration.
    m_fin.start(duracionMs > 0 ? duracionMs : kDuracionCorta);
    emit avisoChanged();
}

void AvisoNotifier::ocultar()
{
    m_fin.stop();
    if (!m_visible)
        return;
    m_visible = false;
    emit avisoChanged();
}
