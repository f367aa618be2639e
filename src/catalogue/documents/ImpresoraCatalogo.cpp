#include "catalogue/documents/ImpresoraCatalogo.h"

#include "reports/printer/ConfImpresora.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace catalogue {

namespace {

struct Estado {
    std::unique_ptr<QPrinter> impresora;
    std::filesystem::path base; // the PDF file the set-up names
    bool elegidoSinUsar = false; // the dialog's first job takes that name itself
};

Estado& E()
{
    static Estado e;
    if (!e.impresora)
        e.impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return e;
}

} // namespace

QPrinter& ImpresoraCatalogo()
{
    return *E().impresora;
}

void PonImpresoraCatalogo(const reports::ConfImpresora* conf)
{
    Estado& e = E();
    e.elegidoSinUsar = false;
    e.base.clear();
    if (conf) {
        conf->Aplica(*e.impresora);
        if (e.impresora->outputFormat() == QPrinter::PdfFormat)
            e.base = e.impresora->outputFileName().toStdString();
        return;
    }
    e.impresora->setOutputFormat(QPrinter::NativeFormat);
    e.impresora->setOutputFileName({});
    e.impresora->setPrinterName(QPrinterInfo::defaultPrinterName());
}

bool EligeImpresoraCatalogo()
{
    Estado& e = E();
    reports::ConfImpresora conf;
    conf.PonImpresora(*e.impresora);
    plataforma::PreparacionImpresora inicial = conf.Preparacion();
    // On a PDF set-up the dialog offers the set-up's own file, not the last numbered one.
    if (!inicial.fichero.empty() && !e.base.empty())
        inicial.fichero = e.base;
    const auto p = plataforma::DialogosActuales().Impresora(inicial);
    if (!p)
        return false;
    conf.PonPreparacion(*p);
    conf.Aplica(*e.impresora);
    e.base = p->fichero;
    e.elegidoSinUsar = !p->fichero.empty();
    return true;
}

void PreparaTrabajoImpresion()
{
    Estado& e = E();
    if (e.impresora->outputFormat() != QPrinter::PdfFormat)
        return;
    if (e.base.empty())
        e.base = e.impresora->outputFileName().toStdString();
    if (e.elegidoSinUsar) {
        e.elegidoSinUsar = false;
        e.impresora->setOutputFileName(QString::fromStdString(e.base.string()));
        return;
    }
    e.impresora->setOutputFileName(QString::fromStdString(NombrePdfLibre(e.base).string()));
}

std::filesystem::path NombrePdfLibre(const std::filesystem::path& fichero)
{
    const std::string base = fichero.stem().string();
    const std::filesystem::path carpeta = fichero.parent_path();
    const std::string ext = fichero.extension().string().empty() ? ".pdf" : fichero.extension().string();
    for (int n = 2;; ++n) {
        const auto candidato = carpeta / (base + "_" + std::to_string(n) + ext);
        if (!std::filesystem::exists(candidato))
            return candidato;
    }
}

} // namespace catalogue
