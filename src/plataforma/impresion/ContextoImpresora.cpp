#include "plataforma/impresion/ContextoImpresora.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/impresion/SistemaImpresion.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryFile>

#include <system_error>

namespace plataforma {

ContextoImpresora::ContextoImpresora(QPrinter& impresora, DestinoImpresion destino)
    : impresora_(impresora), destino_(std::move(destino))
{
    // Measuring before the job sees the page of the job.
    impresora_.setOutputFormat(QPrinter::PdfFormat);
}

ContextoImpresora::~ContextoImpresora()
{
    if (Pintor().isActive())
        Pintor().end();
    QuitaTemporal();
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
    titulo_ = std::string(titulo);
    fallo_.reset();
    QuitaTemporal();
    std::filesystem::path fichero = destino_.fichero;
    if (fichero.empty()) {
        // Never a document written to a name made from nothing.
        if (destino_.impresora.empty())
            return false;
        QTemporaryFile t(QString::fromStdString((CarpetaTemporal() / "impresion-XXXXXX.pdf").string()));
        t.setAutoRemove(false);
        if (!t.open())
            return false;
        temporal_ = t.fileName().toStdString();
        fichero = temporal_;
    }
    impresora_.setDocName(QString::fromUtf8(titulo.data(), static_cast<qsizetype>(titulo.size())));
    impresora_.setOutputFileName(QString::fromStdString(fichero.string()));
    paginas_ = 0;
    // The painter opens the first page with the document.
    if (Pintor().begin(&impresora_))
        return true;
    QuitaTemporal();
    return false;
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
    if (!Pintor().isActive() || !Pintor().end())
        return false;
    if (temporal_.empty())
        return true;
    TrabajoImpresion t;
    t.impresora = destino_.impresora;
    t.pdf = temporal_;
    t.titulo = titulo_;
    t.copias = impresora_.copyCount();
    t.intercalar = impresora_.collateCopies();
    t.duplex = destino_.duplex;
    t.papel = impresora_.pageLayout().pageSize().key().toStdString();
    t.color = impresora_.colorMode() == QPrinter::Color;
    FalloImpresion fallo;
    const bool ok = SistemaImpresionActual().Envia(t, fallo);
    if (!ok)
        fallo_ = fallo;
    QuitaTemporal();
    return ok;
}

void ContextoImpresora::AbortaDocumento()
{
    const bool activo = Pintor().isActive();
    impresora_.abort();
    if (Pintor().isActive())
        Pintor().end();
    // Ending the painter writes what was drawn: an aborted job leaves no file behind.
    if (activo && !destino_.fichero.empty()) {
        std::error_code e;
        std::filesystem::remove(destino_.fichero, e);
    }
    QuitaTemporal();
}

void ContextoImpresora::QuitaTemporal()
{
    if (temporal_.empty())
        return;
    std::error_code e;
    std::filesystem::remove(temporal_, e);
    temporal_.clear();
}

Tamano ContextoImpresora::AreaImprimible() const
{
    const QRect r = impresora_.pageLayout().paintRectPixels(impresora_.resolution());
    return {r.width(), r.height()};
}

} // namespace plataforma
