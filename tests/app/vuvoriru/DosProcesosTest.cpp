/*
 * Plays the main program's side of the catalogue link in the test process against the catalogue
 * binary, and judges the outcome by the answer messages, the exchange DBF, a printed PDF or a
 * merged RTF report. Each test writes the exchange rows first, then starts the catalogue, sends
 * its requests and closes it. SetUp leaves an endpoint that logs answers under the main program's
 * window class and title; the RTF test replaces it with the real message window. TearDown kills
 * leftover processes and resets the settings shared by the whole test process.
 */
#include "GeneradorCatalogo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "core/ParBus.h"
#include "mainwindow/VentanaMensajes.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/PeticionesPresupuesto.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/ListasDbf.h"
#include "reports/printer/ConfImpresora.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <signal.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The id the catalogue is started and found by, and the text expected in the CATALOGO column of an
// updated row.
constexpr const char* kId = "EUR_ES_261201";

// Velmo's side in this process, the catalogue program in another, both offscreen, with a
// private WIN.INI, temporary folder and bus.
class DosProcesos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "win");
        fs::create_directories(dir / "tmp");
        // The catalogue beside the real program announces itself as its own start would.
        plataforma::FijaCarpetaPrograma(VELMO_BIN_DIR);
        catalogue::FijaRutaPrograma((fs::path(VELMO_BIN_DIR) / "vuvoriru").string());
        ASSERT_TRUE(catalogue::ProductosMDB().CreaDSNProductos());
        ASSERT_TRUE(catalogue::ProductosMDB().LeeConfiguracion());
        catalogue::ProductosMDB().DataModuleDestroy();
        // The folder override lasts only for the product setup above; the program path stays set
        // until TearDown.
        plataforma::FijaCarpetaPrograma({});
        mainwindow::PonEsperasCatalogo({10000, 0, 0, 60 * 1000});
        mainwindow::LimpiaCatalogoActual();
        mainwindow::PonAtenderMensajesCatalogo(1);
        mainwindow::PonCatalogoActual(kId, "EUR", 2, 1, "Demo", mainwindow::ProgramaCatalogo(kId));
        // WIN.INI carries the path of the exchange table, the same one EscribeRefLum writes and
        // Columna reads.
        plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "FICHEROEXPORT", RefLum().string());

        const auto& m = mainwindow::ObtenMensajesCatalogo();
        velmo = std::make_unique<plataforma::Extremo>(
            mainwindow::kClaseVentanaOndix, mainwindow::kTituloVentanaMensajes, [this, &m](unsigned mensaje, const std::string& texto) {
                const std::pair<unsigned, const char*> nombres[] = {
                    {m.referenciaActualizada, "ReferenciaActualizada"}, {m.referenciaNoActualizada, "ReferenciaNoActualizada"},
                    {m.baseActualizada, "BaseActualizada"}, {m.baseNoActualizada, "BaseNoActualizada"},
                    {m.presupuestoRTFOk, "PresupuestoRTF_OK"}, {m.presupuestoRTFError, "PresupuestoRTF_ERROR"}};
                // Logs the answer by name, followed by a space and its text if it has one; a
                // message outside the table leaves no entry.
                for (const auto& [id, nombre] : nombres)
                    if (id == mensaje)
                        respuestas.push_back(nombre + (texto.empty() ? std::string() : " " + texto));
            });
    }
    void TearDown() override
    {
        // A failed assertion in SetUp skips the test body but still leads here, where resetting an
        // empty pointer does nothing.
        velmo.reset();
        for (const auto& v : plataforma::ListaVentanas())
            if (v.pid > 0 && v.pid != getpid())
                kill(v.pid, SIGKILL);
        mainwindow::LimpiaCatalogoActual();
        mainwindow::PonEsperasCatalogo({});
        catalogue::ObtenConfiguracion() = {};
        catalogue::FijaRutaPrograma({});
    }
    fs::path RefLum() const { return dir / "tmp" / "REFLUM.DBF"; }

    // Creates the table with one row per reference and code pair, each marked as used. An ASSERT
    // that fails in here ends only this helper, not the test that called it.
    void EscribeRefLum(const std::vector<std::pair<std::string, std::string>>& filas)
    {
        auto t = plataforma::TablaDbf::Crea(RefLum(), projectdb::CamposLumpres());
        ASSERT_TRUE(t);
        for (const auto& [ref, cod] : filas) {
            const int r = t->AnadeEnBlanco();
            t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), 1);
            t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), ref);
            t->AsignaTexto(r, t->IndiceCampo("CODIGOS"), cod);
        }
        ASSERT_TRUE(t->Guarda());
    }
    std::string Columna(const std::string& referencia, const char* columna) const
    {
        // Opened anew on each call, so that it shows what the other process has written since. The
        // first matching row counts, and "<sin fila>" tells a missing row or table from a field
        // that is merely empty.
        auto t = plataforma::TablaDbf::Abre(RefLum());
        for (int r = 0; t && r < t->NumRegistros(); ++r)
            if (t->Texto(r, t->IndiceCampo("REFERENCIA")) == referencia)
                return catalogue::Recorta(t->Texto(r, t->IndiceCampo(columna)));
        return "<sin fila>";
    }

    // Declared first because the environment values below are built from its path; it is therefore
    // also destroyed last.
    CarpetaTemporalTest dir;
    prueba::BusPrivado bus;
    VariableEntorno windir{"windir", (dir / "win").c_str()};
    VariableEntorno temp{"TEMP", (dir / "tmp").c_str()};
    VariableEntorno ejecucion{"XDG_RUNTIME_DIR", (dir / "tmp").c_str()};
    VariableEntorno pantalla{"QT_QPA_PLATFORM", "offscreen"};
    std::unique_ptr<plataforma::Extremo> velmo;
    std::vector<std::string> respuestas;
};

TEST_F(DosProcesos, VelmoStartsTheCatalogueDrivesItAndClosesIt)
{
    // The first reference joins two products and its codes have two parts, the second has one of
    // each: CONROTULO must come out as 1 and 0.
    const std::string conRotulo = "NV-100-1 (B, 1H, 230) + QX-10";
    const std::string sola = "NV-245-1";
    EscribeRefLum({{conRotulo, "1(1,7,0,10,0,0,0,0)+901(1,0,0,0,0,0,0,0)"}, {sola, "2(1,7,0,10,0,0,0,0)"}});

    ASSERT_TRUE(mainwindow::ArrancaCatalogo(kId));
    const auto ventana = plataforma::BuscaVentana(mainwindow::kClaseCatalogo, kId);
    ASSERT_TRUE(ventana);
    EXPECT_TRUE(mainwindow::PideVerFicha(conRotulo));

    EXPECT_EQ(mainwindow::ActualizaReferenciaCatalogo(conRotulo, kId), 0);
    // Compared without waiting, so the answer must have arrived by the time the request returns.
    EXPECT_EQ(respuestas, (std::vector<std::string>{"ReferenciaActualizada"}));
    EXPECT_EQ(Columna(conRotulo, "CONROTULO"), "1");
    EXPECT_EQ(Columna(conRotulo, "CATALOGO"), kId);
    EXPECT_EQ(Columna(conRotulo, "FLUJOROTUL"), "-1.00");
    // A request for one reference must leave the other row untouched.
    EXPECT_EQ(Columna(sola, "CATALOGO"), "");

    // The log keeps growing, so the earlier answer would otherwise still be in front of the next
    // one.
    respuestas.clear();
    // Without a reference the whole table is updated, and a single answer covers both rows.
    EXPECT_EQ(mainwindow::ActualizaReferenciaCatalogo(std::nullopt, kId), 0);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"BaseActualizada"}));
    EXPECT_EQ(Columna(sola, "CATALOGO"), kId);
    EXPECT_EQ(Columna(sola, "CONROTULO"), "0");

    mainwindow::CierraCatalogo();
    bool terminado = false;
    for (int i = 0; i < 100 && !terminado; ++i) {
        // Signal 0 sends nothing and only asks whether the process exists. With 100 rounds of 50
        // ms the catalogue has about 5 seconds to end.
        terminado = kill(ventana->pid, 0) != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(terminado);
    EXPECT_FALSE(mainwindow::HayVentanaCatalogo(kId));
}

TEST_F(DosProcesos, SheetPrintedToVelmosPdfPrinterGoesToANewFileBesideIt)
{
    // execute gives a negative value when the tool cannot be started or crashes; any exit code of
    // its own is 0 or more and lets the test run.
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string referencia = "NV-245-1";
    EscribeRefLum({{referencia, "2(1,7,0,10,0,0,0,0)"}});
    fs::create_directories(dir / "out");
    const fs::path deVelmo = dir / "out" / "ficha.pdf";
    // The temporary stream closes at the end of the statement, so the marker text is on disk
    // before the catalogue starts. It is compared at the end to prove that the file was not
    // overwritten.
    std::ofstream(deVelmo) << "Velmo's own";
    ASSERT_EQ(reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", reports::ModoImpresora{}, {"", "PDF", deVelmo.string()}), 0);

    ASSERT_TRUE(mainwindow::ArrancaCatalogo(kId));
    ASSERT_TRUE(mainwindow::PideImpresionFicha(referencia));

    // The catalogue's own file beside Velmo's, read once it is written whole.
    std::string texto;
    // A file still being written yields no reference yet, so it is read again in the next round.
    // The pauses alone add up to 10 seconds over 200 rounds.
    for (int i = 0; i < 200 && texto.find(referencia) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const auto& e : fs::directory_iterator(dir / "out")) {
            if (e.path() == deVelmo)
                continue;
            QProcess p;
            // The dash sends the extracted text to standard output instead of a file beside the
            // PDF, where the next round would list it.
            p.start("pdftotext", {QString::fromStdString(e.path().string()), "-"});
            p.waitForFinished();
            texto = p.readAllStandardOutput().toStdString();
        }
    }
    EXPECT_NE(texto.find(referencia), std::string::npos) << texto;
    std::ifstream f(deVelmo);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "Velmo's own");
    mainwindow::CierraCatalogo();
}

// Velmo's silent RTF budget: the catalogue writes PRESUPUESTO.RTF in the work folder from
// the exchange rows in use and answers Velmo's message window before the send returns; the
// window merges it into the last RTF report and says so.
TEST_F(DosProcesos, SilentRtfBudgetIsWrittenAndVelmosMessageWindowMergesIt)
{
    EscribeRefLum({{"NV-100-1 (B, 1H, 230) + QX-10", "1(1,7,0,10,0,0,0,0)+901(1,0,0,0,0,0,0,0)"},
                   {"NV-245-1", "2(1,7,0,10,0,0,0,0)"}});
    // Stops before the work folder is created if the temporary folder is not the test's own.
    ASSERT_EQ(common::ObtenDirTemp(), dir / "tmp");
    const fs::path trabajo = common::ObtenDirTrabajo();
    fs::create_directories(trabajo);
    const fs::path informe = dir / "obra.rtf";
    std::ofstream(informe) << "{\\rtf1\\ansi Informe de Velmo\\par}";
    common::ObtenProyectoActual()->nombre = "Obra Norte";
    common::ObtenProyectoActual()->precioPuntoLuz = 12.5;

    // Velmo's own message window in place of the test's endpoint.
    velmo.reset();
    // Records the message boxes, which are checked at the end.
    GuionDialogos dialogos;
    mainwindow::InstalaServiciosVentanaMensajes({.rutaUltimoRTF = [&] { return informe; }});
    ASSERT_TRUE(mainwindow::CreaVentanaMensajes());
    ASSERT_TRUE(mainwindow::ArrancaCatalogo(kId));

    EXPECT_EQ(mainwindow::PideExportacionPresupuesto(2, true), 0);
    // Merged by the time the send returns: the budget's lines inside the report's last group.
    std::ifstream f(informe, std::ios::binary);
    const std::string documento((std::istreambuf_iterator<char>(f)), {});
    // The searches below start at the report's own text, so the budget must come after it.
    const size_t propio = documento.find("Informe de Velmo");
    ASSERT_NE(propio, std::string::npos) << documento;
    for (const char* texto : {"Obra Norte", "NV-100-1", "NV-245-1", "QX-10"})
        EXPECT_NE(documento.find(texto, propio), std::string::npos) << texto;
    // Only line breaks may follow the last brace: for "{a}\r\n" both searches give 2, while text
    // after the group would make them differ.
    EXPECT_EQ(documento.find_last_not_of("\r\n"), documento.find_last_of('}'));
    // The exchanged file must be gone once it has been merged.
    EXPECT_FALSE(fs::exists(trabajo / "PRESUPUESTO.RTF"));
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoConValor(436, informe.string()));

    mainwindow::CierraCatalogo();
    mainwindow::DestruyeVentanaMensajes();
    // The installed function refers to the local informe, so it must be dropped before that path
    // goes out of scope.
    mainwindow::InstalaServiciosVentanaMensajes({});
    common::ReiniciaProyectoActual();
}

} // namespace
