/*
 * Ties the lower layers to the catalogue link and the work area through callbacks and adapter
 * objects. InstalaServiciosPrograma does the wiring in one pass and hands over ownership of what
 * it creates. The callbacks run later and read the state of that moment, not the state at
 * installation, so a change of plan or catalogue needs no new wiring.
 */
#include "mainwindow/ServiciosPrograma.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "mainwindow/formas/TFormBarraProgeso.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "planedit/EntornoCalculoTrabajo.h"
#include "planedit/base/Seleccion.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

namespace mainwindow {

namespace {

// The exchange-file turns over the catalogue link.
class EnlaceCatalogo : public projectdb::EnlaceListas {
public:
    void CierraBaseExportacion() override { CierraBaseExportacionCatalogo(); }
    // The namespace is needed: the method hides the free function of the same name, and a bare
    // call would call itself without end. The next method has the same need.
    void AvisaReleerCatalogo() override { mainwindow::AvisaReleerCatalogo(); }
    void PonAtenderMensajesCatalogo(bool atender) override { mainwindow::PonAtenderMensajesCatalogo(atender ? 1 : 0); }
    std::string IdCatalogoTrabajo() override { return ObtenVersionCatalogoTrabajo(); }
};

void InvalidaTramas()
{
    // Either plan may have no Trama; a null one is passed over and the other is still invalidated.
    if (calculation::Trama* t = calculation::TramaPlano1())
        calculation::InvalidaTrama(*t);
    if (calculation::Trama* t = calculation::TramaPlano2())
        calculation::InvalidaTrama(*t);
}

std::optional<std::vector<ProductoUsado>> ProductosUsados()
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    // No module or no list gives nullopt, which is not the same answer as the empty vector of a
    // list without products.
    if (!m)
        return std::nullopt;
    // The products are loaded before the list is fetched, so the copy below is made from loaded
    // data.
    m->CargaBaseProductos();
    projectdb::ListaProductosT* lista = projectdb::ObtenListaProductos();
    if (!lista)
        return std::nullopt;
    std::vector<ProductoUsado> usados;
    // Nothing is filtered out: a product whose Utilizados is 0 goes in as well.
    for (const projectdb::Producto& p : *lista)
        usados.push_back({p.Referencia, p.Utilizados});
    return usados;
}

} // namespace

void InstalaServiciosPrograma()
{
    // The catalogue messages have their ids before start-up sends its first broadcast.
    RegistraMensajesCatalogo();

    projectdb::ServiciosModulo modulo;
    modulo.catalogoActual = []() -> projectdb::Texto {
        const std::string& id = ObtenCatalogoActual();
        // An empty id turns into nullopt, so the module gets "no catalogue" and not a catalogue
        // with an empty name.
        return id.empty() ? std::nullopt : projectdb::Texto(id);
    };
    modulo.ignorarRefDescatalogadas = [](bool ignora) {
        if (ignora)
            PonIgnorarRefDescatalogadas();
        else
            QuitaIgnorarRefDescatalogadas();
    };
    projectdb::TModuloDatos::PonServicios(std::move(modulo));
    projectdb::InstalaServiciosListas();

    projectdb::ServiciosApertura apertura;
    apertura.preparaCalculoPlano = [] {
        // Another plan became current: nothing may point into the one that went.
        planedit::OlvidaPlanoActual();
        // Taken after the old plan is forgotten and on each call, so it describes the plan that is
        // current now.
        calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
        calculation::PreparaCalculoPlano(ctx);
    };
    apertura.invalidaTramas = InvalidaTramas;
    projectdb::InstalaServiciosApertura(std::move(apertura));
    InstalaBarraProgresoVentana();
    // The calculation reports on the work area's status bar and reads ESC there.
    calculation::InstalaEntornoCalculo(std::make_unique<planedit::EntornoCalculoTrabajo>());

    // A function and not a fixed path, so the folder can follow a change of catalogue.
    calculation::InstalaCarpetaCatalogo([] { return ObtenDirDistLumCatalogoActual(); });
    projectdb::InstalaEnlaceListas(std::make_unique<EnlaceCatalogo>());
    InstalaCargaProductosUsados(ProductosUsados);
}

} // namespace mainwindow
