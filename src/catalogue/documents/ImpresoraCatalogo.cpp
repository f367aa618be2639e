#include "catalogue/documents/ImpresoraCatalogo.h"

#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/HojaImpresion.h"
#include "common/Textos.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/impresion/PartesPdf.h"
#include "plataforma/impresion/SistemaImpresion.h"
#include "reports/printer/ConfImpresora.h"
#include "reports/printer/ImpresoraGuardada.h"

#include <QPrinter>
#include <QTemporaryFile>

#include <memory>

namespace catalogue {

namespace {

struct Estado {
    std::unique_ptr<QPrinter> impresora;
    reports::ConfImpresora conf;          // the current set-up
    plataforma::DestinoImpresion destino; // where the next job goes
    std::filesystem::path base;           // the PDF file the set-up names
    bool elegidoSinUsar = false;          // the dialog's first job takes that name itself
    LoteImpresion* lote = nullptr;        // the batch whose parts the jobs are
};

void Pon(Estado& e, const reports::ConfImpresora& conf)
{
    e.conf = conf;
    e.impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    e.destino = e.conf.Aplica(*e.impresora);
    e.base = e.destino.fichero;
    e.elegidoSinUsar = false;
}

// The print system's default printer with the page settings of a new printer.
reports::ConfImpresora PorDefecto()
{
    reports::ConfImpresora conf;
    conf.PonImpresora(QPrinter(QPrinter::HighResolution));
    plataforma::PreparacionImpresora p = conf.Preparacion();
    p.impresora = plataforma::SistemaImpresionActual().PorDefecto();
    p.fichero.clear();
    conf.PonPreparacion(p);
    return conf;
}

Estado& E()
{
    static Estado e;
    if (!e.impresora)
        Pon(e, PorDefecto());
    return e;
}

} // namespace

QPrinter& ImpresoraCatalogo()
{
    return *E().impresora;
}

const plataforma::DestinoImpresion& DestinoCatalogo()
{
    return E().destino;
}

bool PonImpresoraCatalogo(const reports::ConfImpresora* conf)
{
    Estado& e = E();
    Pon(e, conf ? *conf : PorDefecto());
    // Nowhere to print: the user chooses, as for a sheet printed from the catalogue.
    if (e.destino.impresora.empty() && e.destino.fichero.empty())
        return EligeImpresoraCatalogo();
    return true;
}

namespace {

// The print dialog started from `desde`, whose jobs would go to `destino`; only the set-up
// chosen there becomes the current one.
bool EligeDesde(Estado& e, const reports::ConfImpresora& desde, const plataforma::DestinoImpresion& destino)
{
    // A print service that does not answer is said; the dialog still prints to a PDF file.
    if (destino.fichero.empty()
        && plataforma::SistemaImpresionActual().Consulta(destino.impresora) == plataforma::EstadoImpresora::SinServicio)
        plataforma::CajaMensaje(common::TextoPorId(1186), TextoIdioma(1),
                                plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION | plataforma::MB_TOPMOST);
    const auto p = plataforma::DialogosActuales().Impresora(desde.Preparacion());
    if (!p)
        return false;
    reports::ConfImpresora conf = desde;
    conf.PonPreparacion(*p);
    Pon(e, conf);
    e.elegidoSinUsar = !p->fichero.empty();
    return true;
}

bool EligeDesde(Estado& e, const reports::ConfImpresora& desde)
{
    QPrinter impresora(QPrinter::HighResolution);
    return EligeDesde(e, desde, desde.Aplica(impresora));
}

} // namespace

bool EligeImpresoraCatalogo()
{
    Estado& e = E();
    // While Velmo prints to a PDF file, the set-up its last request left may name that file:
    // a command of the user's own starts from the printer kept outside Velmo's job instead.
    if (!e.base.empty() && reports::TrabajoConFichero()) {
        const std::optional<reports::ConfImpresora> fuera = reports::ImpresoraFueraDelTrabajo();
        return EligeDesde(e, fuera ? *fuera : PorDefecto());
    }
    return EligeDesde(e, e.conf, e.destino);
}

bool EligeImpresoraCatalogoDesde(const reports::ConfImpresora* conf)
{
    return EligeDesde(E(), conf ? *conf : PorDefecto());
}

bool PreparaTrabajoImpresion()
{
    Estado& e = E();
    if (e.base.empty())
        return true;
    if (e.lote) {
        e.elegidoSinUsar = false;
        e.destino.fichero = e.lote->NuevaParte();
        if (!e.destino.fichero.empty())
            return true;
        // Never a job on the printer the set-up may also name.
        e.destino.fichero = e.base;
        return false;
    }
    if (e.elegidoSinUsar) {
        e.elegidoSinUsar = false;
        e.destino.fichero = e.base;
        return true;
    }
    e.destino.fichero = plataforma::NombrePdfLibre(e.base);
    return true;
}

void TrabajoImpresionFallido()
{
    if (LoteImpresion* lote = E().lote)
        lote->Falla();
}

LoteImpresion::LoteImpresion()
{
    // Only a file the dialog has just chosen: Velmo joins the files of its own set-up itself.
    Estado& e = E();
    if (!e.elegidoSinUsar || e.lote)
        return;
    fichero_ = e.base;
    e.lote = this;
}

LoteImpresion::~LoteImpresion()
{
    Descarta();
}

std::filesystem::path LoteImpresion::NuevaParte()
{
    // Hidden and named as the file's other temporaries; where its folder takes no other
    // file (written in place), in the temporary folder.
    const std::string nombre = "." + fichero_.filename().string() + ".tmpXXXXXX";
    for (const std::filesystem::path& carpeta : {fichero_.parent_path(), plataforma::CarpetaTemporal()}) {
        auto parte = std::make_unique<QTemporaryFile>(QString::fromStdString((carpeta / nombre).string()));
        if (!parte->open())
            continue;
        // Only its name is kept: the job puts its file there, and it goes with the batch.
        const std::filesystem::path ruta = parte->fileName().toStdString();
        parte->close();
        partes_.push_back(std::move(parte));
        rutas_.push_back(ruta);
        return ruta;
    }
    Falla();
    return {};
}

void LoteImpresion::Falla()
{
    fallido_ = true;
    // The pages printed so far go before the message waits on the user.
    partes_.clear();
    rutas_.clear();
}

void LoteImpresion::Termina()
{
    if (fichero_.empty())
        return;
    // The file is made of the jobs' pages alone, in one replacement.
    const bool unido = fallido_ || rutas_.empty() || plataforma::AnadePaginasPdf(fichero_, rutas_, true);
    // The parts go before the message waits on the user.
    Descarta();
    if (!unido)
        AvisaTrabajoFallido();
}

void LoteImpresion::Descarta()
{
    Estado& e = E();
    if (e.lote == this)
        e.lote = nullptr;
    // Their temporary files go with them.
    partes_.clear();
    rutas_.clear();
    fichero_.clear();
}

} // namespace catalogue
