#include "plataforma/impresion/ContextoImpresora.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/impresion/SistemaImpresion.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

namespace plataforma {

namespace {

// A PDF file whose writing stopped half way (a disk that filled) lacks its closing trailer.
bool PdfEntero(const std::filesystem::path& pdf)
{
    std::ifstream f(pdf, std::ios::binary | std::ios::ate);
    const std::streamoff tam = f ? static_cast<std::streamoff>(f.tellg()) : 0;
    if (tam <= 0)
        return false;
    const std::streamoff n = std::min<std::streamoff>(tam, 32);
    std::string cola(static_cast<size_t>(n), '\0');
    f.seekg(tam - n);
    f.read(cola.data(), n);
    return f && cola.find("%%EOF") != std::string::npos;
}

} // namespace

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
    SueltaSalida();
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
    salida_.reset();
    std::filesystem::path fichero;
    if (!destino_.fichero.empty()) {
        // A cancelled or failed job leaves the file named as it was.
        salida_ = std::make_unique<EscrituraAtomica>(destino_.fichero);
        fichero = salida_->Ruta();
        if (fichero.empty()) {
            SueltaSalida();
            return false;
        }
    } else {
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
    SueltaSalida();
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
    if (!Pintor().isActive() || !Pintor().end()) {
        SueltaSalida();
        return false;
    }
    if (salida_) {
        const bool puesto = PdfEntero(salida_->Ruta()) && salida_->Confirma();
        SueltaSalida();
        return puesto;
    }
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
    impresora_.abort();
    if (Pintor().isActive())
        Pintor().end();
    // Ending the painter wrote what was drawn: the pages go, the file named stays as it was.
    SueltaSalida();
    QuitaTemporal();
}

void ContextoImpresora::SueltaSalida()
{
    if (!salida_)
        return;
    salida_.reset();
    // The printer names the file chosen again, not the temporary one, for whoever reads its set-up.
    impresora_.setOutputFileName(QString::fromStdString(destino_.fichero.string()));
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
