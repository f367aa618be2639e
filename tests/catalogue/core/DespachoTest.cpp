/*
 * Checks how the catalogue's main window turns Velmo's messages into calls on the interface,
 * dialogs and replies. Most tests hand the message straight to ProcesaMensajes; those about timing
 * send it over the bus. The fake interface records its calls as text, the scripted dialogs record
 * what was asked, and Velmo's fake window collects the replies by name. The fixture writes an
 * exchange file of three rows, from which the budget lines are built.
 */
#include "EntornoCatalogo.h"

#include "catalogue/core/CarpetaPresupuesto.h"
#include "catalogue/core/CatalogoBrenhart.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "common/Configuracion.h"

#include <QTest>

using namespace catalogue;

namespace {

class DespachoTest : public CatalogoArrancado
{
protected:
    void SetUp() override
    {
        // The window is created last, once the interface, the database and the exchange file are
        // in place.
        CatalogoArrancado::SetUp();
        // The number after the codes is the units used. The third row has 0 and so never shows up
        // in the budget lines; its code 99 is a finish that does not exist.
        EscribeRefLum({{"NV-100-1 (B, 1H, 230)", "1(1,7,0,10,0,0,0,0)", 2},
                       {"NV-100-1 (N, 1H, 230) + QX-10", "1(2,7,0,10,0,0,0,0)+901(1,0,0,0,0,0,0,0)", 1},
                       {"NV-100-1 (G, 9H, 230)", "1(3,99,0,10,0,0,0,0)", 0}});
        ventana = std::make_unique<TCatalogoBrenhart>();
        // This folder is program-wide, and one left by an earlier test would change where the
        // first dialog opens.
        UltimaCarpetaPresupuesto().clear();
    }
    void TearDown() override
    {
        // The window goes first, while the interface and Velmo's endpoint are still there.
        ventana.reset();
        FichasAbiertas().clear();
        CatalogoArrancado::TearDown();
    }
    void Procesa(unsigned mensaje, const std::string& texto = {}) { ventana->ProcesaMensajes(mensaje, texto); }
    const enlace::MensajesCatalogo& m = enlace::ObtenMensajesCatalogo();
    std::unique_ptr<TCatalogoBrenhart> ventana;
};

TEST_F(DespachoTest, BudgetExportFollowsItsMarkers)
{
    // The user's projects folder, where the first dialog opens: never the temporary folder,
    // the program's own hidden one.
    const std::filesystem::path proyectos = dir / "Proyectos";
    std::filesystem::create_directories(proyectos);
    plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "DIRPROYECTOS", proyectos.string());
    // The lines as the fake writes them: articles with their units before the bar, accessories
    // after it. QX-10 comes from the second row and counts once.
    const std::string lineas = "NV-100-1 (B, 1H, 230)x2;NV-100-1 (N, 1H, 230)x1;|QX-10x1;";
    struct Caso {
        std::string parametros;
        std::optional<std::filesystem::path> eleccion; // the dialog's answer when one is asked for
        std::string nombrePropuesto;                   // empty: no dialog
        std::filesystem::path carpeta;                 // where the dialog opens
        std::vector<std::string> llamadas;
        std::vector<std::string> respuestas;
    };
    // PP=1 asks for a file, and without it no dialog opens. FE chooses the export: 0 or no marker
    // goes to MuestraExportacion, 1 to the references and 2 to the RTF budget, while 7 still asks
    // but exports nothing. PR proposes the file name, or Velmo when it is missing. The order of
    // the cases matters: choosing sub/v.rtf makes the FE=7 dialog open in sub, and its answer y
    // takes the next one back to the parent folder.
    const Caso casos[] = {
        // The first dialog opens in the projects folder, the next ones where the last file was chosen.
        {"PP=1FE=0PL=1.00NR=2PR=Obra", dir / "x.bc3", "Obra.bc3", proyectos,
         {"MuestraExportacion PP=1FE=0PL=1.00NR=2PR=Obra [" + (dir / "x.bc3").string() + "]"}, {}},
        {"PP=1FE=2PL=1.00NR=2", dir / "sub/v.rtf", "Velmo.rtf", dir.Ruta(),
         {"ExportaPresupuestoRTF " + lineas + " PP=1FE=2PL=1.00NR=2 3 [" + (dir / "sub/v.rtf").string() + "]"}, {}},
        {"PP=0FE=2PL=1.00NR=0PR=Obra", std::nullopt, "", {},
         {"ExportaPresupuestoRTF " + lineas + " PP=0FE=2PL=1.00NR=0PR=Obra 3 []"}, {"Velmo_PresupuestoRTF_OK"}},
        {"PP=0FE=1PL=1.00NR=0PR=Obra", std::nullopt, "", {}, {"ExportaPorReferencias PP=0FE=1PL=1.00NR=0PR=Obra []"}, {}},
        {"PP=1FE=7PR=Obra", dir / "y", "", dir / "sub", {}, {}},
        {"PP=1FE=0PR=Obra", std::nullopt, "Obra.bc3", dir.Ruta(), {}, {}},
        {"PL=1.00PR=Obra", std::nullopt, "", {}, {"MuestraExportacion PL=1.00PR=Obra []"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parametros);
        // Only the records are cleared between cases; the last folder chosen has to carry over to
        // the next dialog.
        interfaz->llamadas.clear();
        respuestas.clear();
        dialogos->ficheros.clear();
        const bool dialogo = c.parametros.find("PP=1") != std::string::npos;
        // The answer is queued beforehand because the dialog opens and closes within Procesa. An
        // empty choice stands for a cancelled dialog, after which nothing is exported.
        if (dialogo)
            dialogos->EligeFichero(c.eleccion);
        Procesa(m.exportaPresupuesto, c.parametros);
        EXPECT_EQ(interfaz->llamadas, c.llamadas);
        EXPECT_EQ(respuestas, c.respuestas);
        // The count is checked before the first entry is read, and it also proves that requests
        // without PP=1 ask nothing.
        ASSERT_EQ(dialogos->ficheros.size(), dialogo ? 1u : 0u);
        if (dialogo) {
            EXPECT_EQ(dialogos->ficheros[0].nombreInicial, c.nombrePropuesto);
            EXPECT_EQ(dialogos->ficheros[0].carpetaInicial, c.carpeta);
            // The proposed name's type is the one offered; no name, no type.
            const std::string tipo = c.nombrePropuesto.empty() ? "" : "*" + std::filesystem::path(c.nombrePropuesto).extension().string();
            std::vector<plataforma::FiltroFichero> filtros;
            if (!tipo.empty())
                filtros.push_back({tipo, tipo});
            EXPECT_EQ(dialogos->ficheros[0].filtros, filtros);
            EXPECT_EQ(dialogos->ficheros[0].tipo, plataforma::TipoDialogoFichero::Guardar);
        }
    }
    // A failed silent budget answers the error; a failed one with a file shows 354/353.
    interfaz->resultadoRTF = 1;
    respuestas.clear();
    Procesa(m.exportaPresupuesto, "PP=0FE=2PR=Obra");
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_PresupuestoRTF_ERROR"}));
    dialogos->EligeFichero(dir / "z.rtf");
    Procesa(m.exportaPresupuesto, "PP=1FE=2PR=Obra");
    ASSERT_FALSE(dialogos->mensajes.empty());
    EXPECT_EQ(dialogos->mensajes.back().texto, TextoIdioma(354));
    EXPECT_EQ(dialogos->mensajes.back().titulo, TextoIdioma(353));
    // A marker whose value is not a number reaches the caller as an exception and is not read as
    // 0.
    EXPECT_THROW(Procesa(m.exportaPresupuesto, "PP=0FE=xPR=Obra"), std::invalid_argument);
}

TEST_F(DespachoTest, ASilentBudgetIsAnsweredBeforeVelmosSendReturns)
{
    // The title is sought here in lower case and in the start-up tests in upper case; both must
    // find the window.
    const auto destino = plataforma::BuscaVentana(enlace::kClaseCatalogo, "eur_es_261201");
    ASSERT_TRUE(destino);
    // Nothing runs the event loop between this call and the next check, so the reply must already
    // have been delivered when the send returns.
    EXPECT_EQ(plataforma::EnviaMensaje(*destino, m.exportaPresupuesto, "PP=0FE=2PL=1.00NR=0PR=Obra"),
              plataforma::ResultadoEnvio::Entregado);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_PresupuestoRTF_OK"}));
}

// Velmo goes on once a request of its is served: by then the start-up has shown the browser,
// and the start-up's own timer shows it no second time.
TEST_F(DespachoTest, ARequestServedBeforeTheStartUpTimerShowsTheBrowserFirst)
{
    const auto destino = plataforma::BuscaVentana(enlace::kClaseCatalogo, "eur_es_261201");
    ASSERT_TRUE(destino);
    interfaz->llamadas.clear();
    EXPECT_EQ(plataforma::EnviaMensaje(*destino, m.abreVentanaOndix), plataforma::ResultadoEnvio::Entregado);
    // Linked mode is program-wide and may have been set by an earlier test, so the expected
    // browser follows it.
    const std::string entrada = std::string("MuestraEntrada ") + (ModoEnlazado() ? "ondix" : "catalogo");
    EXPECT_EQ(interfaz->llamadas, (std::vector<std::string>{entrada, "AbreVentanaOndix"}));
    // Gives the event loop 20 ms, so that a start-up timer still pending would fire and add a
    // third call.
    QTest::qWait(20);
    EXPECT_EQ(interfaz->llamadas.size(), 2u);
}

TEST_F(DespachoTest, SheetRequestsOpenOneWindowPerProductAndReportUnknownReferences)
{
    // An empty reference is dropped silently: no window here, and no message among those counted
    // below.
    Procesa(m.verFichaCatalogo, "");
    EXPECT_TRUE(interfaz->llamadas.empty());
    Procesa(m.verFichaCatalogo, "NV-100-1 (N, 1H, 230) + QX-10");
    // Refused finishes take the product's defaults: 99 is no finish at all.
    auto& ficha = static_cast<InterfazFalsa::Ficha&>(*FichasAbiertas().at(0));
    // Set by hand so that the second request has to go through Restaura.
    ficha.minimizada = true;
    Procesa(m.verFichaCatalogo, "NV-100-1 (G, 9H, 230)");
    // The first request creates the sheet, loads it and then shows it. The second is for the same
    // product 1, so there is no second CreaFicha: the open sheet is shown, loaded with finish 3
    // and the default 7 in place of 99, restored and brought forward.
    EXPECT_EQ(interfaz->llamadas,
              (std::vector<std::string>{"CreaFicha FichaCodProducto1", "CargaFicha FichaCodProducto1 1 239 (2,7,0,10,0,0,0,0) 1",
                                        "Muestra FichaCodProducto1", "TraeAplicacionAlFrente", "AlFrente FichaCodProducto1",
                                        "Muestra FichaCodProducto1", "CargaFicha FichaCodProducto1 1 239 (3,7,0,10,0,0,0,0) 0",
                                        "Restaura FichaCodProducto1", "TraeAplicacionAlFrente", "AlFrente FichaCodProducto1"}));
    EXPECT_EQ(FichasAbiertas().size(), 1u);

    interfaz->llamadas.clear();
    // Viewing and printing treat an unknown reference alike: one message each and no call on the
    // interface.
    Procesa(m.verFichaCatalogo, "NO-EXISTE (B)");
    Procesa(m.imprimeFichaCatalogo, "NO-EXISTE");
    EXPECT_TRUE(interfaz->llamadas.empty());
    ASSERT_EQ(dialogos->mensajes.size(), 2u);
    EXPECT_EQ(dialogos->mensajes[0].texto, TextoIdioma(390));
    EXPECT_EQ(dialogos->mensajes[0].titulo, TextoIdioma(388));

    Procesa(m.imprimeFichaCatalogo, "NV-100-1 (N, 1H, 230) + QX-10");
    // Makes the fake's export fail, which must end in a message with text 340. The export, unlike
    // the printing before it, sets no printer.
    interfaz->resultadoRTF = 2;
    Procesa(m.exportaFichaRTF, "NV-100-1 (B, 1H, 230)");
    EXPECT_EQ(interfaz->llamadas, (std::vector<std::string>{"PonImpresora (defecto)", "ImprimeFichaTecnica 1 1",
                                                            "ExportaFichaTecnicaRTF 1 0"}));
    EXPECT_EQ(dialogos->mensajes.back().texto, TextoIdioma(340));
    EXPECT_EQ(dialogos->mensajes.back().titulo, TextoIdioma(1));
    // The style combines several flags, so the bit is tested by itself.
    EXPECT_TRUE(dialogos->mensajes.back().estilo & plataforma::MB_TOPMOST);
}

TEST_F(DespachoTest, BudgetPrintingUsesVelmosPrinterWhenItIsThere)
{
    const std::string lineas = "NV-100-1 (B, 1H, 230)x2;NV-100-1 (N, 1H, 230)x1;|QX-10x1;";
    // Nothing is stored yet, so the first request prints on the default printer. The second
    // follows the stored entry, and the budget passed on is the same both times.
    Procesa(m.imprimePresupuesto, "NP=3PL=1.00NR=0PR=Obra");
    reports::ModoImpresora modo;
    reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"winspool", "PDF", (dir / "x.pdf").string()});
    Procesa(m.imprimePresupuesto, "NP=3PL=1.00NR=0PR=Obra");
    EXPECT_EQ(interfaz->llamadas,
              (std::vector<std::string>{"PonImpresora (defecto)", "ImprimePresupuesto " + lineas + " NP=3PL=1.00NR=0PR=Obra 3",
                                        "PonImpresora PDF", "ImprimePresupuesto " + lineas + " NP=3PL=1.00NR=0PR=Obra 3"}));
}

TEST_F(DespachoTest, WindowAndExchangeRequestsAndTheClose)
{
    // Rereading closes the exchange table and opens it again, while cierraBaseExportacion only
    // closes it, which gives the first three calls recorded.
    Procesa(m.releeCatalogo);
    Procesa(m.cierraBaseExportacion);
    Procesa(m.abreVentanaOndix);
    Procesa(m.cierraVentanaOndix);
    // Velmo's own replies, when they reach this window, are none of its business.
    Procesa(m.presupuestoRTFOk);
    EXPECT_EQ(interfaz->llamadas, (std::vector<std::string>{"CierraRefLum", "AbreRefLum", "CierraRefLum", "AbreVentanaOndix",
                                                            "CierraVentanaOndix"}));
    // The requests so far must leave the window on the bus. After cierraCatalogo it is off the
    // bus, though the object lives on until TearDown and can still answer Cerrada.
    EXPECT_TRUE(plataforma::BuscaVentana(enlace::kClaseCatalogo).has_value());
    Procesa(m.cierraCatalogo);
    EXPECT_TRUE(ventana->Cerrada());
    EXPECT_FALSE(plataforma::BuscaVentana(enlace::kClaseCatalogo).has_value());
}

} // namespace
