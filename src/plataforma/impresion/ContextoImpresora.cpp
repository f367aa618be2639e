#include "plataforma/impresion/ContextoImpresora.h"

#include <QFile>
#include <QPrinter>

namespace plataforma {

ContextoImpresora::ContextoImpresora(QPrinter& impresora)
    : impresora_(impresora)
{
}

ContextoImpresora::~ContextoImpresora()
{
    if (Pintor().isActive())
        Pintor().end();
}

double ContextoImpresora::PuntosPorPulgadaX() const
{
    return impresora_.logicalDpiX();
}

double ContextoImpresora::PuntosPorPulgadaY() const
{
    return impresora_.logicalDpiY();
}

bool ContextoImpresora::IniciaDocumento(std::string_view titulo)
{
    impresora_.setDocName(QString::fromUtf8(titulo.data(), static_cast<qsizetype>(titulo.size())));
    paginas_ = 0;
    // The painter opens the first page with the document.
    return Pintor().begin(&impresora_);
}

bool ContextoImpresora::IniciaPagina()
{
    if (!Pintor().isActive())
        return false;
    if (paginas_ > 0 && !impresora_.newPage())
        return false;
    ++paginas_;
    enPagina_ = true;
    return true;
}

bool ContextoImpresora::TerminaPagina()
{
    const bool habia = enPagina_;
    enPagina_ = false;
    return habia && Pintor().isActive();
}

bool ContextoImpresora::TerminaDocumento()
{
    return Pintor().isActive() && Pintor().end();
}

void ContextoImpresora::AbortaDocumento()
{
    const bool pdf = impresora_.outputFormat() == QPrinter::PdfFormat;
    const QString fichero = impresora_.outputFileName();
    const bool activo = Pintor().isActive();
    impresora_.abort();
    if (Pintor().isActive())
        Pintor().end();
    // Ending the painter writes what was drawn: an aborted job leaves no file behind.
    if (activo && pdf && !fichero.isEmpty())
        QFile::remove(fichero);
}

Tamano ContextoImpresora::AreaImprimible() const
{
    const QRect r = impresora_.pageLayout().paintRectPixels(impresora_.resolution());
    return {r.width(), r.height()};
}

} // namespace plataforma
