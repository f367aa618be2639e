/*
 * Starts a peer program that plays the catalogue and checks, through the lines the peer logs, what
 * reaches it over the bus. A test of the fixture first installs the peer and makes it the working
 * catalogue, then starts it outright or lets a request do so, and at last compares return values,
 * log and state. The working catalogue, the waits and the product loader are shared by the whole
 * process, so the fixture sets them afresh around each of its tests. The plain tests at the end
 * use no peer and look at the state, the project's reference and the message names.
 */
#include "EnlaceCatalogoPrueba.h"

#include "common/ProyectoActual.h"
#include "core/ParBus.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <signal.h>
#include <sys/stat.h>

using namespace mainwindow;
using namespace mainwindow::enlaceprueba;

namespace {

TEST_F(EnlaceCatalogo, StartWithTheArgumentVectorAndWaitForTheWindowOfTheId)
{
    HazTrabajo(kId, Instala(kId, kId));
    // Available means that the program can be started, not that it runs: there is no window yet.
    EXPECT_EQ(ObtenCatalogoDisponible(), 1);
    EXPECT_FALSE(HayVentanaCatalogo(kId));

    ASSERT_TRUE(ArrancaCatalogo(kId));
    // The window is found by the id without regard to case.
    EXPECT_TRUE(HayVentanaCatalogo("eur_x_061001"));
    EXPECT_TRUE(HayVentanaCatalogoNuevo());
    EXPECT_EQ(IdCatalogoEnEjecucion(), kId);
    // Running already: no second program.
    EXPECT_TRUE(ArrancaCatalogo(kId));
    // One argv line in the log proves that the second call found the running program and started
    // none.
    EXPECT_EQ(prueba::LeeLineas(Registro(kId)), std::vector<std::string>{"argv|ONDIX"});
}

// After a start Velmo goes on once the catalogue serves a request of its own, and waits no
// longer than the set time for one that is still starting.
TEST_F(EnlaceCatalogo, AfterAStartTheWaitEndsWhenTheCatalogueIsReady)
{
    // The first two cases have 400 ms of start-up against a wait of up to 8000, so the catalogue
    // gets ready in time, once for each way of starting. The third needs 4000 ms but is given 300,
    // so the start returns before it is ready.
    struct Caso {
        const char* id;
        bool minimizado;
        int arranqueMs;  // the catalogue's start-up after its window is published
        int esperaMaxMs; // the longest wait
        bool listo;      // it had served the wait's request when the start returned
    } casos[] = {
        {"EUR_X_061001", false, 400, 8000, true},
        {"EUR_Y_061001", true, 400, 8000, true},
        {"EUR_Z_061001", false, 4000, 300, false},
    };
    for (const auto& caso : casos) {
        // Both middle waits get the same value, so a case holds for the normal and for the
        // minimized start.
        PonEsperasCatalogo({10000, caso.esperaMaxMs, caso.esperaMaxMs, 1000});
        HazTrabajo(caso.id, Instala(caso.id, caso.id, {}, caso.arranqueMs));
        if (caso.minimizado)
            ASSERT_TRUE(ArrancaCatalogoMinimizado(caso.id)) << caso.id;
        else
            ASSERT_EQ(PrologoArranqueCatalogo(), 0) << caso.id;
        // The peer logs its arguments, then the end of its start-up, then the probe it served.
        // When the wait runs out first, only the arguments are there at the time of reading.
        const std::vector<std::string> listo{"argv|ONDIX", "listo", std::string(caso.id) + "|Velmo_SondeoCatalogo|"};
        EXPECT_EQ(prueba::LeeLineas(Registro(caso.id)), caso.listo ? listo : std::vector<std::string>{"argv|ONDIX"})
            << caso.id;
        ::prueba::MataProgramasDelBus();
        // The search goes by class alone, so a window left by the killed peer would count as a
        // catalogue for the next case. The loop lets the bus take it away, for at most 500 rounds.
        for (int i = 0; i < 500 && plataforma::BuscaVentana(kClaseCatalogo); ++i)
            plataforma::ProcesaMensajesBus(10);
    }
}

TEST_F(EnlaceCatalogo, FailedStartRemovesTheCatalogueAndMarksItUnavailable)
{
    // Each case reaches the same end by another road: a window with the wrong title, no window
    // within 300 ms, or no program file at all.
    struct Caso {
        const char* nombre;
        std::string titulo;  // of the window the program publishes
        bool instalado;
        int esperaMs;
    } casos[] = {
        {"a window of another catalogue answers", kOtroId, true, 10000},
        {"no window comes", "", true, 300},
        {"the program is gone", kId, false, 300},
    };
    for (const auto& caso : casos) {
        // The first wait is the one for the window. It is short where none can come, and long
        // where the other catalogue needs time to answer.
        PonEsperasCatalogo({caso.esperaMs, 0, 0, 1000});
        const auto programa = Instala(kId, caso.titulo);
        // Removed only after installing, so the catalogue is still listed while its file is gone.
        if (!caso.instalado)
            std::filesystem::remove(programa);
        HazTrabajo(kId, programa);

        EXPECT_FALSE(AseguraCatalogo()) << caso.nombre;
        // The list of installed catalogues is read back from the ini file. It is empty after each
        // failure, which is why each pass installs anew.
        EXPECT_EQ(Catalogos(), "") << caso.nombre;
        EXPECT_EQ(ObtenCatalogoDisponible(), 0) << caso.nombre;
        EXPECT_FALSE(HayVentanaCatalogo(kId)) << caso.nombre;
    }
    // The other catalogue that answered was asked to close.
    const auto otro = prueba::LeeLineas(Registro(kOtroId));
    // Only the first case uses this title, so the log holds a single start followed by the request
    // to close.
    EXPECT_EQ(otro, (std::vector<std::string>{"argv|ONDIX", std::string(kOtroId) + "|Velmo_CierraCatalogo|"}));
}

TEST_F(EnlaceCatalogo, RequestsReachTheWorkingCatalogueWithTheirTexts)
{
    // The rule makes the peer answer a refresh with a message of its own to Velmo's window.
    HazTrabajo(kId, Instala(kId, kId, {"Velmo_ActualizaReferencia=envia:VentanaOndix:Velmo_ReferenciaActualizada"}));
    ASSERT_TRUE(AseguraCatalogo());
    // A second catalogue with the same window class but another title. A request addressed by
    // class alone could end up here. It is started directly, without the ONDIX argument, so its
    // log begins with a bare argv.
    prueba::Proceso otro(VELMO_BUS_PEER, {"--clase", "TCatalogoBrenhart", "--titulo", kOtroId, "--registro",
                                          Registro(kOtroId).string()});
    ASSERT_TRUE(prueba::EsperaVentana("TCatalogoBrenhart", kOtroId));
    std::vector<std::string> respuestas;
    // The handler fills the list while a request is still waiting for its reply, so the list is
    // declared first and outlives the window.
    plataforma::Extremo velmo(kClaseVentanaOndix, kTituloVentanaMensajes, [&](unsigned m, const std::string& t) {
        respuestas.push_back(plataforma::NombreMensaje(m) + "|" + t);
    });

    EXPECT_TRUE(MuestraVentanaCatalogo());
    EXPECT_TRUE(PideVerFicha("REF-1 azul"));
    EXPECT_TRUE(PideImpresionFicha("REF-2"));
    // An empty reference is refused before sending and leaves no line in the log checked below.
    EXPECT_FALSE(PideVerFicha(""));
    EXPECT_EQ(ObtenEstadoCatalogo().textoReferencia, "");
    EXPECT_EQ(ActualizaReferenciaCatalogo("REF-3", kId), 0);
    EXPECT_EQ(respuestas, std::vector<std::string>{"Velmo_ReferenciaActualizada|"}); // before it returned
    // No value asks for a refresh of the whole table and travels as an empty text. The state still
    // keeps the last single reference, REF-3.
    EXPECT_EQ(ActualizaReferenciaCatalogo(std::nullopt, kId), 0);
    EXPECT_EQ(ObtenEstadoCatalogo().textoReferencia, "REF-3");
    EXPECT_EQ(ActualizaReferenciaCatalogo("", kId), 0); // not a whole-table refresh: nothing sent

    const std::string p = std::string(kId) + "|";
    EXPECT_EQ(prueba::LeeLineas(Registro(kId)),
              (std::vector<std::string>{"argv|ONDIX", p + "Velmo_AbreVentanaOndix|",
                                        p + "VerFichaCatalogo|REF-1 azul", p + "ImprimeFichaCatalogo|REF-2",
                                        p + "Velmo_ActualizaReferencia|REF-3", "envio|Velmo_ReferenciaActualizada|entregado",
                                        p + "Velmo_ActualizaReferencia|",
                                        "envio|Velmo_ReferenciaActualizada|entregado"}));
    EXPECT_EQ(prueba::LeeLineas(Registro(kOtroId)), std::vector<std::string>{"argv"}); // nothing went there

    // Broadcasts reach every catalogue and Velmo's own window.
    EXPECT_EQ(AvisaReleerCatalogo(), 3) << testing::PrintToString(prueba::LeeLineas(Registro(kId)));
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_ReferenciaActualizada|", "Velmo_ReferenciaActualizada|",
                                                     "ReleeCatalogo|"}));
    EXPECT_EQ(prueba::LeeLineas(Registro(kOtroId)), (std::vector<std::string>{"argv", std::string(kOtroId) + "|ReleeCatalogo|"}));
}

TEST_F(EnlaceCatalogo, BatchSendsEveryUsedProductAndReportsAGoneCatalogue)
{
    std::vector<ProductoUsado> productos;
    // Every 27th product has a count of zero: R0, R27, R54, R81 and R108. These five are left out,
    // so 135 products give 130 sheets, and the last one sent is R134.
    for (int i = 0; i < 135; ++i)
        productos.push_back({"R" + std::to_string(i), i % 27 == 0 ? 0 : 2});
    // The loader captures the vector by reference, so clearing it further down changes what the
    // next batch loads.
    InstalaCargaProductosUsados([&] { return std::optional(productos); });
    HazTrabajo(kId, Instala(kId, kId, {"Velmo_ExportaFichaRTF=muere"}));

    // Not running: the batch starts it first.
    ASSERT_EQ(PideImpresionFichasProyecto(), 0);
    const auto r = prueba::LeeLineas(Registro(kId));
    const auto impresas = std::count_if(r.begin(), r.end(),
                                        [](const std::string& l) { return l.find("|ImprimeFichaCatalogo|R") != l.npos; });
    EXPECT_EQ(impresas, 130);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.back(), std::string(kId) + "|ImprimeFichaCatalogo|R134");
    EXPECT_EQ(ObtenEstadoCatalogo().textosLote.size(), 130u);

    // The catalogue dies at the first sheet: the batch fails instead of reporting success.
    EXPECT_EQ(PideExportacionFichasRTF(), -1);

    productos.clear();
    EXPECT_EQ(PideImpresionFichasProyecto(), 0); // a project without products: nothing to send
    EXPECT_EQ(PideExportacionFichasRTF(), 0);
    InstalaCargaProductosUsados({}); // no product list at all
    // A missing list is a failure, unlike the empty list above, which is a batch with nothing to
    // do.
    EXPECT_EQ(PideImpresionFichasProyecto(), -1);
}

TEST_F(EnlaceCatalogo, RefreshThatDoesNotEndInTimeIsAFailure)
{
    HazTrabajo(kId, Instala(kId, kId, {"Velmo_ActualizaReferencia=duerme:3000"}));
    // The last wait limits the request itself: 200 ms against a peer that sleeps 3000. The wait
    // for the window stays long so that the start succeeds and only the refresh fails.
    PonEsperasCatalogo({10000, 0, 0, 200});
    EXPECT_EQ(ActualizaReferenciaCatalogo(std::nullopt, kId), 2);
    EXPECT_EQ(Catalogos(), kId); // it runs: it stays installed
}

TEST_F(EnlaceCatalogo, NothingIsSentWithoutAWorkingCatalogue)
{
    EXPECT_FALSE(MuestraVentanaCatalogo());
    EXPECT_FALSE(PideVerFicha("REF"));
    // The result is 0 although there is no product list, which gives -1 once a working catalogue
    // is set.
    EXPECT_EQ(PideImpresionFichasProyecto(), 0);
    EXPECT_FALSE(VentanaCatalogoActual());
}

TEST(EstadoCatalogo, FillingAndClearingKeepTheAcceptFlag)
{
    PonAtenderMensajesCatalogo(1);
    // This id selects the old window class and title instead of a window titled with the id. The
    // state counts as valid, yet there is nothing available to start.
    PonCatalogoActual("XXX_000", "   ", 0, 0);
    // A reference to the shared state, so the checks after the clearing below see the new values
    // through it.
    const EstadoCatalogo& e = ObtenEstadoCatalogo();
    EXPECT_EQ(e.claseVentana, kClaseCatalogoAntiguo);
    EXPECT_EQ(e.tituloVentana, kTituloCatalogoAntiguo);
    EXPECT_EQ(e.descripcion, "Descripción no disponible");
    EXPECT_EQ(e.disponible, 0);
    EXPECT_EQ(e.valido, 1);
    EXPECT_FALSE(HayVentanaCatalogo("XXX_000"));
    PonDirDistLumActual("/dist");
    PonProgramaActual("/prog"); // no program was set: kept empty
    EXPECT_EQ(ObtenDirDistLumCatalogoActual(), "/dist");
    EXPECT_EQ(ObtenProgramaCatalogoActual(), "");

    LimpiaCatalogoActual();
    EXPECT_EQ(e.valido, 0);
    EXPECT_EQ(e.id, "");
    EXPECT_EQ(e.atenderMensajes, 1);
    // With no working catalogue the folder is not taken.
    PonDirDistLumActual("/otra");
    EXPECT_EQ(ObtenDirDistLumCatalogoActual(), "");
    // Clearing keeps this flag, so it has to be put back by hand for the tests that follow.
    PonAtenderMensajesCatalogo(0);
}

TEST(EstadoCatalogo, ChangingTheProjectCatalogueChangesTheWorkingOne)
{
    common::ReiniciaProyectoActual();
    common::Proyecto* proyecto = common::ObtenProyectoActual();
    // The project's reference and the working catalogue begin on the same id, so the change has to
    // show in both.
    proyecto->catalogo = common::CreaReferenciaCatalogo("EUR_X_061001", "Viejo", "EUR", 2, 1);
    PonCatalogoActual("EUR_X_061001", "EUR", 2, 1, "Viejo");

    EXPECT_EQ(CambiaCatalogoProyecto("USD_A_070101", "Nuevo", "USD", 2, 1, "/prog", "/dist"), 0);
    EXPECT_EQ(proyecto->catalogo->id, "USD_A_070101");
    EXPECT_EQ(proyecto->catalogo->descripcion, "Nuevo");
    EXPECT_EQ(ObtenCatalogoActual(), "USD_A_070101");
    EXPECT_EQ(ObtenMonedaCatalogoActual(), "USD");
    EXPECT_EQ(ObtenDirDistLumCatalogoActual(), "/dist");
    // The window title follows the new id, so later requests look for the new catalogue's window.
    EXPECT_EQ(ObtenEstadoCatalogo().tituloVentana, "USD_A_070101");

    proyecto->catalogo.reset(); // a project without a reference keeps none
    EXPECT_EQ(CambiaCatalogoProyecto("XXX_000", "Sin precios", "   ", 0, 0, "", ""), 0);
    EXPECT_FALSE(proyecto->catalogo);
    EXPECT_EQ(ObtenEstadoCatalogo().claseVentana, kClaseCatalogoAntiguo);
    // No fixture cleans up here, and both the state and the project outlive the test.
    LimpiaCatalogoActual();
    common::ReiniciaProyectoActual();
}

TEST(MensajesCatalogo, EighteenDistinctNames)
{
    RegistraMensajesCatalogo();
    const MensajesCatalogo& m = ObtenMensajesCatalogo();
    const unsigned ids[] = {m.releeCatalogo, m.verFichaCatalogo, m.imprimeFichaCatalogo, m.exportaFichaRTF,
                            m.cierraOndix, m.cierraBaseExportacion, m.imprimePresupuesto, m.exportaPresupuesto,
                            m.presupuestoRTFOk, m.presupuestoRTFError, m.actualizaReferencia,
                            m.referenciaActualizada, m.referenciaNoActualizada, m.baseActualizada,
                            m.baseNoActualizada, m.abreVentanaOndix, m.cierraVentanaOndix, m.cierraCatalogo};
    // A set drops duplicates: two names sharing one number would leave 17.
    std::set<unsigned> distintos(std::begin(ids), std::end(ids));
    EXPECT_EQ(distintos.size(), 18u);
    EXPECT_EQ(plataforma::NombreMensaje(m.exportaFichaRTF), "Velmo_ExportaFichaRTF");
    // Registering a name again, even in other case, gives the number it already has.
    EXPECT_EQ(plataforma::RegistraMensaje("velmo_cierracatalogo"), m.cierraCatalogo);
}

} // namespace
