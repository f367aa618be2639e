/*
 * Triggers the report commands of the main window on the three-plan test project and checks what
 * reaches the user: messages, the PDF or RTF written, the print job, and the work area afterwards.
 * A test stores the report options, queues the answers to the dialogs to come and only then
 * triggers the action, because the dialogs open inside trigger(). Mensajes() hands over the
 * messages shown so far and starts afresh, so it also separates the steps of a test. The free
 * functions turn PDF text and template state into values that can be compared.
 */
#include "EntornoInformes.h"

#include "calculation/Visualizacion.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "common/Configuracion.h"
#include "common/EspacioTrabajo.h"
#include "common/Geometria.h"
#include "gui/SistemaImpresionFalso.h"
#include "planedit/InformesTrabajo.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bd/ErrorBD.h"
#include "reports/printer/ConfImpresora.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

namespace mainwindow::prueba {
namespace {

using P = reports::OpcionesInforme;
using Informes = EntornoInformes;

// The cast gives null when the palette is of another type or there is none; the callers use the
// result directly, after putting the results view on show.
calculation::TFormPaletaResultados* PaletaResultados(planedit::TFormTrabajo* t)
{
    return dynamic_cast<calculation::TFormPaletaResultados*>(t->PaletaResultados());
}

// Looks at the first of the program's two grids, so it tells whether the current plan has a valid
// calculation there and says nothing about the second grid.
bool Calculado()
{
    return calculation::TramaValida(*calculation::TramaPlano1());
}

// The prefix "Velmo: " takes 7 of the 31 characters and leaves 24 for the plan name. "Planta alta
// del edificio" has exactly 24 and stays whole, while the longer name stops after "lar". The
// accented case shows that characters are counted and not UTF-8 bytes: its cut falls after 24
// letters and blanks, keeps the last blank, and splits no letter.
TEST(NombreTrabajoImpresion, TheJobNameKeepsAtMost31CharactersWhole)
{
    common::RestableceTextos();
    struct Caso {
        std::string nombre, esperado;
    } casos[] = {
        {"Planta baja", "Velmo: Planta baja"},
        {"Planta alta del edificio", "Velmo: Planta alta del edificio"},
        {"Planta con un nombre largo de verdad", "Velmo: Planta con un nombre lar"},
        {"Sótano ñoño con acentos áéíóú más", "Velmo: Sótano ñoño con acentos "},
        {"", "Velmo: "},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(planedit::NombreTrabajoImpresion(c.nombre), c.esperado) << c.nombre;
    }
}

// The command saves the changed plan into the project before it shows the options. Cancelling them
// does not undo that: the plan's mark goes from 1 to 0 and the project's from 0 to 1.
TEST_F(Informes, OptionsCancelledShowNoPrinterDialogAfterTheProjectWasSaved)
{
    common::ObtenPlanoActual()->modificado = 1;
    common::ObtenProyectoActual()->modificado = 0;
    Opciones({P::Cabecera, P::ListadoPlanos});
    RespondeOpciones(false);
    Accion("ActImprProy")->trigger();
    EXPECT_TRUE(dialogos->impresoras.empty());
    EXPECT_EQ(common::ObtenPlanoActual()->modificado, 0);
    EXPECT_EQ(common::ObtenProyectoActual()->modificado, 1);
}

TEST_F(Informes, PlanPrintWithoutPagesStartsNoJobYetCalculatesThePlan)
{
    // Words of detail without the word of their group: PlanoTramas and Isolux lack Antipanico,
    // Recorrido and PuntosSeguridad lack Evacuacion, and PresupuestoPlano lacks DisenoAlumbrado.
    // Together they give no page.
    Opciones({P::PlanoTramas, P::Isolux, P::Recorrido, P::PuntosSeguridad, P::PresupuestoPlano});
    RespondeOpciones(true);
    ImprimeEn(raiz / "plano.pdf");
    // Needed for the check after the command to mean anything: a plan already calculated would
    // pass it without the print having done the work.
    ASSERT_FALSE(Calculado());
    Accion("ActImprPlano")->trigger();
    EXPECT_EQ(dialogos->impresoras.size(), 1u);
    EXPECT_FALSE(fs::exists(raiz / "plano.pdf"));
    EXPECT_TRUE(Calculado());
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Planta baja");
    // The chosen set-up is kept for the next print and for the catalogue.
    reports::ConfImpresora conf;
    ASSERT_EQ(conf.Lee("ONDIX", "IMPRESORA"), 0);
    EXPECT_EQ(conf.Salida(), (raiz / "plano.pdf").string());
}

TEST_F(Informes, APlanPrintIsAJobNamedAfterThePlanCutAt31Characters)
{
    common::ObtenPlanoActual()->nombre = "Planta con un nombre largo de verdad";
    // With Evacuacion set, PuntosSeguridad does give a page, so this time a job is made and its
    // name can be read back from the PDF's Title field.
    Opciones({P::Evacuacion, P::PuntosSeguridad});
    RespondeOpciones(true);
    ImprimeEn(raiz / "plano.pdf");
    Accion("ActImprPlano")->trigger();
    EXPECT_EQ(CampoInfo(raiz / "plano.pdf", "Title"), "Velmo: Planta con un nombre lar");
    EXPECT_NE(TextoPdf(raiz / "plano.pdf").find("Resultado de Puntos de Seguridad"), std::string::npos);
}

TEST_F(Informes, AJobThatCannotStartShows108)
{
    Opciones({P::Cabecera});
    RespondeOpciones(true);
    // The folder does not exist, so the output cannot be created. The command must report that and
    // not make the folder itself.
    ImprimeEn(raiz / "no existe/plano.pdf");
    Accion("ActImprPlano")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(108)});
    EXPECT_FALSE(fs::exists(raiz / "no existe"));
}

TEST_F(Informes, AStoredPrinterThatIsGoneIsForgottenWithMessage331)
{
    // Stands in for the print system from here to the end of the test, so the printers known do
    // not depend on the machine.
    ImpresionFalsa sistema;
    reports::ModoImpresora modo;
    reports::NombresImpresora nombres{"CUPS", "Impresora que ya no existe", ""};
    ASSERT_EQ(reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, nombres), 0);
    Opciones({P::Cabecera});
    RespondeOpciones(true);
    Accion("ActImprPlano")->trigger();
    EXPECT_TRUE(dialogos->impresoras.empty());
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(331)});
    // The "?" is the fallback of the read. Expecting an empty string therefore tells a stored
    // printer that was blanked from a read that fell back.
    EXPECT_EQ(plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "IMPRESORA", "?"), "");
}

// A PDF file needs no print service: the dialog opens on the stored printer after saying the
// service does not answer, the report goes to the file chosen, and the stored printer stays.
TEST_F(Informes, APrintServiceThatDoesNotAnswerIsSaidAndTheReportGoesToTheFileChosen)
{
    ImpresionFalsa sistema;
    sistema->responde = false;
    reports::ModoImpresora modo;
    ASSERT_EQ(reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Laser", ""}), 0);
    // Taken before the command, so that the last check can compare the whole stored entry and not
    // just the printer's name.
    const std::string guardada = plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "IMPRESORA", "");
    Opciones({P::Cabecera});
    RespondeOpciones(true);
    ImprimeEn(raiz / "plano.pdf");
    Accion("ActImprPlano")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(1186)});
    ASSERT_EQ(dialogos->impresoras.size(), 1u);
    EXPECT_EQ(dialogos->impresoras[0].impresora, "Laser");
    EXPECT_EQ(CampoInfo(raiz / "plano.pdf", "Title"), "Velmo: Planta baja");
    EXPECT_EQ(plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "IMPRESORA", "?"), guardada);
}

// The paper chosen is the job's, is stored, and the next dialog opens on it; a job the
// print system refuses is reported.
TEST_F(Informes, APrinterJobTakesThePaperChosenAndARefusedJobShows108)
{
    ImpresionFalsa sistema;
    plataforma::PreparacionImpresora carta{"Laser", "", 1, 1, 1};
    // The order matters: the accepted job comes first and stores the paper, and the second round
    // then shows the dialog opening on it. The refused job adds nothing to the system's list, so
    // two dialogs end with one job.
    for (const bool acepta : {true, false}) {
        SCOPED_TRACE(acepta);
        sistema->acepta = acepta;
        Opciones({P::Cabecera});
        RespondeOpciones(true);
        dialogos->EligeImpresora(carta);
        Accion("ActImprPlano")->trigger();
        // The print system's own reason follows message 108 after an empty line.
        EXPECT_EQ(Mensajes(), acepta ? std::vector<std::string>{}
                                     : std::vector<std::string>{Texto(108) + "\n\nnot accepting jobs"});
    }
    ASSERT_EQ(sistema->trabajos.size(), 1u);
    EXPECT_EQ(sistema->trabajos[0].datos.impresora, "Laser");
    EXPECT_EQ(sistema->trabajos[0].datos.papel, "Letter");
    EXPECT_EQ(sistema->trabajos[0].datos.titulo, "Velmo: Planta baja");
    reports::ConfImpresora conf;
    ASSERT_EQ(conf.Lee("ONDIX", "IMPRESORA"), 0);
    // Paper 1 is the value chosen in `carta`, and the job above carries it to the print system as
    // "Letter".
    EXPECT_EQ(conf.DevMode()->papel, 1);
    ASSERT_EQ(dialogos->impresoras.size(), 2u);
    EXPECT_EQ(dialogos->impresoras[1].papel, 1);
    EXPECT_EQ(dialogos->impresoras[1].impresora, "Laser");
}

TEST_F(Informes, ACancelledCalculationOfTheSecondPlanLeavesNoPdfAndTheWorkAreaAsItWas)
{
    // A view and a display mode are chosen beforehand so that their return can be checked; the
    // report changes the current plan and the view while it works.
    trabajo->MuestraVenResultados();
    PaletaResultados(trabajo)->MuestraIsolux();
    Opciones({P::Cabecera, P::ListadoPlanos, P::Evacuacion, P::PuntosSeguridad});
    RespondeOpciones(true);
    ImprimeEn(raiz / "obra.pdf");
    // The first plan is calculated normally and the cancel comes on the second, so the report is
    // given up with part of the work already done and must still leave no file.
    calculo->cancela = "Planta primera";
    dialogos->Responde(plataforma::IDYES); // the cancel is confirmed
    Accion("ActImprProy")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(30)});
    EXPECT_FALSE(fs::exists(raiz / "obra.pdf"));
    EXPECT_EQ(common::ObtenPlanoActual()->fichero, "PLN1");
    EXPECT_EQ(trabajo->VistaActual(), planedit::VistaResultados);
    EXPECT_EQ(calculation::ObtenModoVisualizacion(), calculation::ModoIsolux);
}

// ESC then Sí during a report written over a file of the user's: the prints to a PDF file
// and the RTF reports of the plan and of the project leave that file byte for byte, with
// nothing beside it, and say what the calculation and the RTF commands say on a cancel;
// the same print to a printer sends nothing to it. A report not cancelled replaces the file.
TEST_F(Informes, ACancelledReportLeavesTheFileItWouldReplaceAsItWas)
{
    struct Caso {
        const char* accion;
        const char* fichero;
        const char* cancela;
        // The numbers of the messages expected, in order. A cancelled print shows 30 alone; a
        // cancelled RTF export adds 444 after it.
        std::vector<int> mensajes;
    } casos[] = {
        {"ActImprPlano", "plano.pdf", "Planta baja", {30}},
        {"ActImprProy", "obra.pdf", "Planta primera", {30}},
        {"ActExportInformePlanoRTF", "plano.rtf", "Planta baja", {30, 444}},
        {"ActExportInformeProyRTF", "obra.rtf", "Planta primera", {30, 444}},
    };
    const fs::path carpeta = raiz / "Informes";
    const std::string anterior = "the document written last week";
    // Prepares one command: the options are stored, their dialog is set to be accepted, and the
    // extension of the path decides whether the print dialog or the save dialog gets the answer.
    auto elige = [&](const fs::path& ruta) {
        Opciones({P::Cabecera, P::NotaAdicional, P::ListadoPlanos, P::Antipanico, P::PlanoTramas, P::Evacuacion,
                  P::PuntosSeguridad});
        RespondeOpciones(true);
        if (ruta.extension() == ".pdf")
            ImprimeEn(ruta);
        else
            dialogos->EligeFichero(ruta);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        const fs::path ruta = carpeta / c.fichero;
        // Escribe takes a path relative to the test's root folder, so the full path is turned back
        // into one.
        raiz.Escribe(fs::relative(ruta, raiz.Ruta()), anterior);
        elige(ruta);
        calculo->cancela = c.cancela;
        dialogos->Responde(plataforma::IDYES); // the cancel is confirmed
        Accion(c.accion)->trigger();
        // The cancel would otherwise still hold when the same plan is calculated in a later
        // command, such as the uncancelled reports at the end.
        calculo->cancela.clear();
        std::vector<std::string> esperados;
        for (int id : c.mensajes)
            esperados.push_back(Texto(id));
        EXPECT_EQ(Mensajes(), esperados);
        // The whole folder is compared, names and contents: a temporary file left beside the
        // report fails the check just as a changed report would.
        EXPECT_EQ(ContenidoCarpeta(carpeta), (std::map<std::string, std::string>{{c.fichero, anterior}}));
        // The next case expects its own file alone in the folder.
        fs::remove(ruta);
    }

    {
        // The false print system lives in this block only, and the PDF and RTF reports after it
        // run without it.
        ImpresionFalsa sistema;
        plataforma::PreparacionImpresora laser;
        laser.impresora = "Laser";
        Opciones({P::Cabecera, P::NotaAdicional, P::Antipanico, P::PlanoTramas});
        RespondeOpciones(true);
        dialogos->EligeImpresora(laser);
        calculo->cancela = "Planta baja";
        dialogos->Responde(plataforma::IDYES);
        Accion("ActImprPlano")->trigger();
        calculo->cancela.clear();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(30)});
        EXPECT_TRUE(sistema->trabajos.empty());
    }

    // The counterpart without a cancel: the same old file is in place, and afterwards the folder
    // must hold one file that begins as a real PDF or RTF.
    for (const char* fichero : {"obra.pdf", "obra.rtf"}) {
        SCOPED_TRACE(fichero);
        const fs::path ruta = carpeta / fichero;
        raiz.Escribe(fs::relative(ruta, raiz.Ruta()), anterior);
        elige(ruta);
        Accion(ruta.extension() == ".pdf" ? "ActImprProy" : "ActExportInformeProyRTF")->trigger();
        Mensajes();
        const auto hay = ContenidoCarpeta(carpeta);
        ASSERT_EQ(hay.size(), 1u) << ::testing::PrintToString(hay);
        EXPECT_TRUE(hay.at(fichero).starts_with(ruta.extension() == ".pdf" ? "%PDF" : "{\\rtf1"));
        fs::remove(ruta);
    }
}

TEST_F(Informes, ADatabaseErrorInASectionEndsTheReportAsAFailedPlanThenReachesTheTop)
{
    // The plan and its view are set up while the database is still whole. They are also not the
    // ones a report begins with, so finding them again afterwards shows that they were put back.
    ASSERT_EQ(projectdb::CargaPlano("PLN2"), 0);
    trabajo->MuestraVenProductos();
    modulo.Bd().Ejecuta("DROP TABLE TRAMOSPRODUCTOSPOLILINEAS");
    Opciones({P::ListadoPlanos, P::DisenoAlumbrado, P::SituacionProductos, P::PresupuestoProyecto});
    RespondeOpciones(true);
    ImprimeEn(raiz / "obra.pdf");
    dialogos->Responde(plataforma::IDNO);
    // The exception has to pass through the command and out of trigger(). The cleaning up
    // therefore happens on its way, before the caller sees it.
    EXPECT_THROW(Accion("ActImprProy")->trigger(), plataforma::ErrorBD);
    EXPECT_FALSE(fs::exists(raiz / "obra.pdf"));
    EXPECT_EQ(common::ObtenPlanoActual()->fichero, "PLN2");
    EXPECT_EQ(trabajo->VistaActual(), planedit::VistaProductos);
    // Drops the messages of the print, so that the comparison further down covers the RTF export
    // alone.
    Mensajes();

    // The options stored for the print are still in force; only the answers to the dialogs are
    // used up and must be queued again.
    RespondeOpciones(true);
    dialogos->Responde(plataforma::IDNO);
    const fs::path rtf = raiz / "obra.rtf";
    dialogos->EligeFichero(rtf);
    EXPECT_THROW(Accion("ActExportInformeProyRTF")->trigger(), plataforma::ErrorBD);
    // The document is given up without a result message, the work area put back.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(447)});
    EXPECT_FALSE(fs::exists(rtf));
    EXPECT_EQ(common::ObtenPlanoActual()->fichero, "PLN2");
    EXPECT_EQ(trabajo->VistaActual(), planedit::VistaProductos);
}

TEST_F(Informes, RtfSaveCancelledWritesNothing)
{
    Opciones({P::Cabecera, P::ListadoPlanos, P::DisenoAlumbrado, P::SituacionProductos});
    RespondeOpciones(true);
    dialogos->EligeFichero(std::nullopt);
    Accion("ActExportInformeProyRTF")->trigger();
    ASSERT_EQ(dialogos->ficheros.size(), 1u);
    // The name proposed comes from the project's title, "Obra de prueba", and not from the name
    // "Obra" it is opened by.
    EXPECT_EQ(dialogos->ficheros[0].nombreInicial, "Obra de prueba.rtf");
    EXPECT_TRUE(Mensajes().empty());
    // The path of the last RTF stays empty, since no document was written.
    EXPECT_TRUE(common::RutaUltimoRTF().empty());
}

TEST_F(Informes, ADocumentThatCannotBeCreatedShows439)
{
    Opciones({P::Cabecera});
    RespondeOpciones(true);
    const fs::path ruta = raiz / "no existe/plano.rtf";
    dialogos->EligeFichero(ruta);
    Accion("ActExportInformePlanoRTF")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(439, ruta.string())});
    EXPECT_FALSE(fs::exists(ruta));
}

TEST_F(Informes, ThePlanRtfIsWrittenAndTheNextSaveDialogOpensInItsFolder)
{
    fs::create_directories(raiz / "Informes");
    Opciones({P::Evacuacion, P::PuntosSeguridad});
    RespondeOpciones(true);
    dialogos->EligeFichero(raiz / "Informes/a.rtf");
    Accion("ActExportInformePlanoRTF")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(436, (raiz / "Informes/a.rtf").string())});
    EXPECT_TRUE(Calculado());
    // Words 0 and 1 clear: the first section's header, then the plan's section with its own.
    std::string documento;
    ASSERT_TRUE(plataforma::LeeFichero(raiz / "Informes/a.rtf", documento));
    const size_t seccion = documento.find("\\sect");
    ASSERT_NE(seccion, std::string::npos);
    // The search runs backwards from the first section break, so it covers the text before it: the
    // plan's name must be missing there and present after it.
    EXPECT_EQ(documento.rfind("Planta baja", seccion), std::string::npos);
    EXPECT_NE(documento.find("Planta baja", seccion), std::string::npos);

    // The second save is cancelled on purpose, because the test only needs what the dialog was
    // opened with. The folder follows the last document, while the name proposed is again the
    // plan's and not "a.rtf".
    RespondeOpciones(true);
    dialogos->EligeFichero(std::nullopt);
    Accion("ActExportInformePlanoRTF")->trigger();
    ASSERT_EQ(dialogos->ficheros.size(), 2u);
    EXPECT_EQ(dialogos->ficheros[1].carpetaInicial, raiz / "Informes");
    EXPECT_EQ(dialogos->ficheros[1].nombreInicial, "Planta baja.rtf");
}

// A report switches plans and views under the windows on show: they keep their picture
// until it is done (no drawing of the plan that nobody looks at), then the window on show
// draws once.
TEST_F(Informes, TheWindowsOnShowDrawNothingDuringAReportAndOnceAfterIt)
{
    // A plan window must really be on screen and have drawn once, or there would be no picture
    // whose change could be noticed. Hence the tab, the wait for exposure and the event round; a
    // cache key of 0 means no image yet.
    ventana->ActivaPestanaPlanos();
    trabajo->MuestraVenRecintos();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    QApplication::processEvents();
    ASSERT_NE(trabajo->VentanaActual()->ImagenCache().cacheKey(), 0);
    // The picture of each plan window, told by its cached image (windows made for the report
    // alone come and go).
    auto dibujos = [this] {
        std::map<const planedit::TFormVenEdicion*, qint64> claves;
        // The widgets are walked in full and narrowed by a cast. The map is keyed by window, so a
        // plan window that the report left behind or destroyed also makes the two maps differ.
        for (const QWidget* w : ventana->findChildren<QWidget*>())
            if (const auto* v = dynamic_cast<const planedit::TFormVenEdicion*>(w))
                claves[v] = v->ImagenCache().cacheKey();
        return claves;
    };
    ASSERT_FALSE(dibujos().empty());
    for (const char* accion : {"ActExportInformePlanoRTF", "ActImprPlano"}) {
        SCOPED_TRACE(accion);
        Opciones({P::Antipanico, P::PlanoTramas, P::Isolux, P::Evacuacion, P::PuntosSeguridad});
        RespondeOpciones(true);
        // `accion` is a plain char pointer; the string_view makes this a comparison of the text
        // and not of the addresses.
        if (accion == std::string_view("ActImprPlano"))
            ImprimeEn(raiz / "a.pdf");
        else
            dialogos->EligeFichero(raiz / "a.rtf");
        const auto antes = dibujos();
        Accion(accion)->trigger();
        // Compared before any event is processed, so a difference here means that the report
        // itself drew a window.
        EXPECT_EQ(dibujos(), antes);
        planedit::TFormVenEdicion* enPantalla = trabajo->VentanaActual();
        // Repaints that were put off wait in the event queue. The key is taken first, then the
        // queue runs, and the window on show must have a new picture.
        const qint64 suya = enPantalla->ImagenCache().cacheKey();
        QApplication::processEvents();
        EXPECT_NE(enPantalla->ImagenCache().cacheKey(), suya);
    }
}

// The first of the texts not found after the one before it; empty when all are in order.
std::string PrimeraFueraDeOrden(const std::string& texto, const std::vector<std::string>& marcas)
{
    // Where the next search begins. Marks may repeat, as "Plano de situación de Productos" does
    // for each plan with products, so a second mention needs a second occurrence.
    size_t p = 0;
    for (const std::string& m : marcas) {
        p = texto.find(m, p);
        if (p == std::string::npos)
            return m;
        // Steps past the whole mark, so that the same stretch of text cannot serve two marks in a
        // row.
        p += m.size();
    }
    return {};
}

// Counts the places where `marca` begins. The search goes on one character later each time, so
// overlapping matches count too: "aa" occurs twice in "aaa".
int Veces(const std::string& texto, const std::string& marca)
{
    int n = 0;
    for (size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + 1))
        ++n;
    return n;
}

// Each plan's sections in the report's order (the second plan has two measuring planes;
// both have a strip),
// the plan without products giving nothing, then the project's list.
const std::vector<std::string> kOrdenInforme = {
    "Información adicional", "Observaciones {de la obra} con \\barra", "Listado de Planos del proyecto", "Cubierta",
    "Plano : Planta baja", "Plano de situación de Productos", "Tramos de Balizamiento", "T1",
    "Gráfico de tramas del plano a 0.00 m.",
    "Curvas isolux en el plano a 0.00 m.", "Recorridos de Evacuación", "Resultado de Puntos de Seguridad",
    "Relación de productos usados en el plano", "Plano : Planta primera", "Plano de situación de Productos", "Tramos de Balizamiento", "T2",
    "Gráfico de tramas del plano a 0.00 m.", "Gráfico de tramas del plano a 1.00 m.",
    "Curvas isolux en el plano a 0.00 m.", "Curvas isolux en el plano a 1.00 m.", "EN EL VOLUMEN DE 0.00 m.",
    "Recorridos de Evacuación", "Resultado de Puntos de Seguridad", "Relación de productos usados en el plano",
    "Relación de productos usados en el proyecto"};

// The page numbers found, in the order of the pages.
std::vector<int> NumerosPagina(const std::string& texto)
{
    std::vector<int> n;
    const std::string marca = "Página nº: ";
    // stoi reads the digits after the mark and stops at the first other character, so text that
    // follows the number on the line does no harm. It throws if no number follows.
    for (size_t p = texto.find(marca); p != std::string::npos; p = texto.find(marca, p + 1))
        n.push_back(std::stoi(texto.substr(p + marca.size())));
    return n;
}

TEST_F(Informes, TheProjectPrintsEveryPlanInOrderAndPutsTheWorkAreaBack)
{
    // The report starts from the second plan, the products view and the project tab, none of which
    // is where it would end by merely running through the plans.
    ASSERT_EQ(projectdb::CargaPlano("PLN2"), 0);
    trabajo->MuestraVenProductos();
    auto* pestanas = Hijo<QTabWidget>("pestanas");
    pestanas->setCurrentIndex(0);
    OpcionesCompletas();
    RespondeOpciones(true);
    ImprimeEn(raiz / "obra.pdf");
    // No working catalogue: the products count as another catalogue's; the report goes on.
    dialogos->Responde(plataforma::IDNO);
    Accion("ActImprProy")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(447)});
    // The call above has emptied the list, so this one shows that no further message was waiting.
    EXPECT_TRUE(Mensajes().empty());
    ASSERT_TRUE(fs::exists(raiz / "obra.pdf"));

    EXPECT_EQ(CampoInfo(raiz / "obra.pdf", "Title"), "Velmo: Obra de prueba");
    const std::string texto = TextoPdf(raiz / "obra.pdf");
    const std::vector<int> paginas = NumerosPagina(texto);
    ASSERT_FALSE(paginas.empty()) << texto;
    // The numbers must run 1, 2, 3 without a gap or a repeat. Together with the page count below,
    // this means one number for each page.
    for (size_t i = 0; i < paginas.size(); ++i)
        EXPECT_EQ(paginas[i], int(i) + 1);
    EXPECT_EQ(CampoInfo(raiz / "obra.pdf", "Pages"), std::to_string(paginas.size()));
    EXPECT_EQ(PrimeraFueraDeOrden(texto, kOrdenInforme), "")
        << texto;
    // The volume result needs more than one measuring height. "Planta primera" has two and "Planta
    // baja" one, which makes a single mention.
    EXPECT_EQ(Veces(texto, "EN EL VOLUMEN"), 1);
    // "Cubierta" has no products: its name stands in the list of plans, but it gets no section of
    // its own.
    EXPECT_EQ(texto.find("Plano : Cubierta"), std::string::npos) << texto;

    EXPECT_EQ(common::ObtenPlanoActual()->fichero, "PLN2");
    EXPECT_EQ(trabajo->VistaActual(), planedit::VistaProductos);
    // The plans tab came forward for the report.
    EXPECT_EQ(pestanas->currentIndex(), 1);
}

// Right after opening a project no plan of its list is current: the reports leave the
// project as it was and do not leave its plans tab on an empty plan nobody made.
TEST_F(Informes, AProjectReportBegunWithNoPlanOpenLeavesThePlansAsTheyWere)
{
    // Without a file name no plan of the list is loaded, which is the state right after a project
    // is opened.
    ASSERT_EQ(projectdb::CargaPlano(std::nullopt), 0);
    auto* pestanas = Hijo<QTabWidget>("pestanas");
    pestanas->setCurrentIndex(0);
    auto ficheros = [] {
        std::vector<std::string> f;
        for (const common::EntradaPlano& e : common::ObtenProyectoActual()->planos)
            f.push_back(e.fichero);
        return f;
    };
    auto enTrabajo = [] {
        std::vector<std::string> f;
        // The options dialog keeps the observations there.
        for (const auto& e : fs::directory_iterator(common::ObtenDirTrabajo()))
            if (e.path().filename() != "OBSERVACIONES.TXT")
                f.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to make two listings
        // comparable.
        std::sort(f.begin(), f.end());
        return f;
    };
    const auto planos = ficheros();
    ASSERT_EQ(planos.size(), 3u);

    struct Caso {
        const char* accion;
        std::function<void()> prepara;
    } casos[] = {
        {"ActImprProy", [&] { ImprimeEn(raiz / "obra.pdf"); }},
        {"ActExportInformeProyRTF", [&] { dialogos->EligeFichero(raiz / "obra.rtf"); }},
    };
    for (const Caso& c : casos) {
        // Listed anew for each case, so that what one command may leave in the work folder is not
        // blamed on the next.
        const auto antes = enTrabajo();
        Opciones({P::Cabecera, P::ListadoPlanos, P::Evacuacion, P::PuntosSeguridad});
        RespondeOpciones(true);
        c.prepara();
        Accion(c.accion)->trigger();
        Mensajes();
        EXPECT_EQ(ficheros(), planos) << c.accion;
        // The count is kept apart from the list of plans, so both are checked: a plan added by
        // mistake could show in either.
        EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 3) << c.accion;
        EXPECT_EQ(enTrabajo(), antes) << c.accion;
        const common::Plano* actual = common::ObtenPlanoActual();
        EXPECT_TRUE(actual->fichero.empty()) << c.accion;
        EXPECT_EQ(actual->registrado, 0) << c.accion;
        EXPECT_EQ(actual->modificado, 0) << c.accion;
        // Unlike a report begun with a plan open, which brings the plans tab forward, this one
        // must end on the project tab.
        EXPECT_EQ(pestanas->currentIndex(), 0) << c.accion;
    }
    EXPECT_TRUE(fs::exists(raiz / "obra.pdf"));
    EXPECT_TRUE(fs::exists(raiz / "obra.rtf"));
}

// A DXF template on the current plan: a layer shown, a layer hidden, a line on no layer,
// and a line the user picked (an element of its own).
void PonPlantilla(common::Plano* plano)
{
    for (const char* nombre : {"MUROS", "COTAS"}) {
        auto capa = std::make_unique<common::CapaDXF>();
        capa->nombre = nombre;
        common::InsertaCapa(&plano->capas, std::move(capa));
    }
    common::BuscaCapa(&plano->capas, "COTAS")->visible = 0;
    auto linea = [&](const char* capa, double y) {
        // A horizontal line from x = -5 to x = 30 at the height given; a null name makes it a line
        // on no layer.
        const common::PuntoElemento p[] = {{-5, y}, {30, y}};
        plano->plantilla.Anade(p, 2, false, capa ? common::BuscaCapa(&plano->capas, capa) : nullptr);
    };
    linea("MUROS", -3);
    linea("COTAS", 20);
    linea(nullptr, 25);
    linea("MUROS", 22);
    // The point (10, 22) lies on the last line added. Asking for the element there takes that line
    // out of the template and makes it an element, so three lines stay in the template.
    const double enLinea[2] = {10, 22};
    ASSERT_NE(common::ElementoEnPunto(plano, enLinea), nullptr);
}

// The layers with their visible flags, then the layer of each template line and of each
// line picked.
std::string Plantilla(const common::Plano& plano)
{
    std::string t;
    for (const common::CapaDXF& c : plano.capas)
        t += c.nombre + (c.visible ? "+ " : "- ");
    t += "|";
    for (const common::LineaPlantilla& l : plano.plantilla.lineas)
        t += " " + (l.capa ? l.capa->nombre : std::string("-"));
    t += " |";
    // The plan has other elements of its own; those of this type are the ones that came from the
    // template.
    for (const common::ElementoPlano& e : plano.elementos)
        if (e.tipo == common::ElementoFondoDXF)
            t += " " + (e.capa ? e.capa->nombre : std::string("-"));
    return t;
}

TEST_F(Informes, APlansTemplateAndItsHiddenLayerOutliveEveryReloadUntilTheProjectCloses)
{
    PonPlantilla(common::ObtenPlanoActual());
    const std::string plantilla = Plantilla(*common::ObtenPlanoActual());
    // Traced from PonPlantilla: MUROS shown and COTAS hidden, then the lines left at y = -3, 20
    // and 25 with the last on no layer, then the picked line on MUROS.
    ASSERT_EQ(plantilla, "MUROS+ COTAS- | MUROS COTAS - | MUROS");
    struct Caso {
        const char* nombre;
        std::function<void()> accion;
    } casos[] = {
        {"project print",
         [&] {
             Opciones({P::Cabecera, P::ListadoPlanos, P::Antipanico, P::PlanoTramas});
             RespondeOpciones(true);
             ImprimeEn(raiz / "obra.pdf");
             Accion("ActImprProy")->trigger();
         }},
        {"project RTF",
         [&] {
             Opciones({P::Cabecera, P::ListadoPlanos, P::Antipanico, P::PlanoTramas});
             RespondeOpciones(true);
             dialogos->EligeFichero(raiz / "obra.rtf");
             Accion("ActExportInformeProyRTF")->trigger();
         }},
        {"plan switch",
         [] {
             ASSERT_EQ(projectdb::CargaPlano("PLN2"), 0);
             // With no layers, lines or picked elements only the separators remain. The template
             // belongs to its plan and does not follow the user to another one.
             EXPECT_EQ(Plantilla(*common::ObtenPlanoActual()), "| |");
             ASSERT_EQ(projectdb::CargaPlano("PLN1"), 0);
         }},
        {"save", [&] { ventana->GuardarProClick(); }},
        {"save as",
         [&] {
             dialogos->EligeCreaCarpeta(plataforma::CarpetaNueva{common::ObtenDirProyectos(), "Obra copia"});
             ventana->GuardarcomoProClick();
         }},
    };
    // The cases run one after another on the same project without a reset, so the template has to
    // survive all of them in a row.
    for (const Caso& c : casos) {
        c.accion();
        Mensajes();
        EXPECT_EQ(common::ObtenPlanoActual()->fichero, "PLN1") << c.nombre;
        EXPECT_EQ(Plantilla(*common::ObtenPlanoActual()), plantilla) << c.nombre;
    }
    EXPECT_TRUE(fs::exists(raiz / "obra.pdf"));
    EXPECT_TRUE(fs::exists(raiz / "obra.rtf"));

    // Opening the project again closes the one in memory: its templates go with it.
    ASSERT_EQ(projectdb::AbreProyecto("Obra"), 0);
    ASSERT_EQ(projectdb::CargaPlano("PLN1"), 0);
    EXPECT_EQ(Plantilla(*common::ObtenPlanoActual()), "| |");
}

TEST_F(Informes, TheProjectRtfReadsBackWithEveryPlanInOrder)
{
    // The results view in route mode is the state to find again after the export, which goes
    // through other views and modes for its pictures.
    trabajo->MuestraVenResultados();
    PaletaResultados(trabajo)->MuestraRecorridos();
    OpcionesCompletas();
    RespondeOpciones(true);
    dialogos->Responde(plataforma::IDNO);
    const fs::path rtf = raiz / "Informes/obra.rtf";
    // The export does not make the folder, and a document in a missing one would end with message
    // 439.
    fs::create_directories(rtf.parent_path());
    dialogos->EligeFichero(rtf);
    Accion("ActExportInformeProyRTF")->trigger();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(447), common::TextoConValor(436, rtf.string())}));
    EXPECT_EQ(common::ObtenPlanoActual()->fichero, "PLN1");
    EXPECT_EQ(trabajo->VistaActual(), planedit::VistaResultados);
    EXPECT_EQ(calculation::ObtenModoVisualizacion(), calculation::ModoRecorridos);

    // The RTF is turned into a PDF and read back as text, so the same list of marks serves for the
    // print and for the document.
    const std::string texto = TextoDocumento(rtf);
    EXPECT_EQ(PrimeraFueraDeOrden(texto, kOrdenInforme), "")
        << texto;
    EXPECT_EQ(texto.find("Plano : Cubierta"), std::string::npos) << texto;
}

// The project's RTF exported with the stored options and laid out by the word processor as
// written, in the face its font table names: the pages the report's own measures give. The
// text of each page.
class InformesRTF : public Informes {
protected:
    // The caller stores the options and queues the answers of the options dialog, and of the
    // question when the options raise it; the file choice is queued here. The messages are
    // dropped.
    std::vector<std::string> PaginasRTFProyecto(const fs::path& rtf)
    {
        dialogos->EligeFichero(rtf);
        Accion("ActExportInformeProyRTF")->trigger();
        Mensajes();
        std::vector<std::string> paginas;
        // pdftotext ends each page with a form feed. Splitting there gives one string per page and
        // no empty one at the end: "a\fb\f" yields "a" and "b".
        std::stringstream texto(TextoPdf(ConvierteRTFaPDF(rtf)));
        for (std::string pagina; std::getline(texto, pagina, '\f');)
            paginas.push_back(pagina);
        return paginas;
    }
};

// A page with nothing but its header and its footer.
bool SoloMarco(const std::string& pagina)
{
    // A line counts as content when it has something besides blanks and is neither the header nor
    // the footer. A page with no text at all therefore also passes as frame only.
    std::stringstream lineas(pagina);
    for (std::string l; std::getline(lineas, l);)
        if (l.find_first_not_of(' ') != std::string::npos && l.find("Proyecto :") == std::string::npos
            && l.find("Página nº:") == std::string::npos)
            return false;
    return true;
}

TEST_F(InformesRTF, TheProjectRtfGivesEachSectionItsPageWithItsNotes)
{
    OpcionesCompletas();
    RespondeOpciones(true);
    dialogos->Responde(plataforma::IDNO);
    const std::vector<std::string> paginas = PaginasRTFProyecto(raiz / "obra.rtf");

    // Each page by what stands on it (the strip tables' last rows run onto a page of their
    // own); the pages of plan pictures end with both notes.
    const struct {
        const char* texto;
        bool notas;
    } esperadas[] = {
        {"Proyecto de Iluminación", false}, {"Información adicional", false},
        {"Listado de Planos del proyecto", false}, {"Plano de situación de Productos", false}, {"T1", false},
        {"Gráfico de tramas del plano a 0.00 m.", true}, {"Curvas isolux en el plano a 0.00 m.", true},
        {"Recorridos de Evacuación", true}, {"Puntos de Seguridad", false},
        {"Relación de productos usados en el plano", false}, {"Plano de situación de Productos", false},
        {"T2", false}, {"Gráfico de tramas del plano a 0.00 m.", true},
        {"Gráfico de tramas del plano a 1.00 m.", true}, {"Curvas isolux en el plano a 0.00 m.", true},
        {"Curvas isolux en el plano a 1.00 m.", true}, {"RESULTADO DEL ALUMBRADO", true},
        {"Recorridos de Evacuación", true}, {"Puntos de Seguridad", false},
        {"Relación de productos usados en el plano", false}, {"Relación de productos usados en el proyecto", false},
    };
    // An ASSERT, because the loop below uses the page index on the table of expected pages and
    // must not run past its end.
    ASSERT_EQ(paginas.size(), std::size(esperadas));
    for (size_t i = 0; i < paginas.size(); ++i) {
        const std::string& pagina = paginas[i];
        EXPECT_NE(pagina.find(esperadas[i].texto), std::string::npos) << i + 1 << "\n" << pagina;
        EXPECT_NE(pagina.find("Página nº: " + std::to_string(i + 1)), std::string::npos) << i + 1;
        // A missing "Nota 1:" is npos and fails the order check. A missing "Nota 2:" would pass
        // it, as any position is below npos, and so needs a check of its own.
        if (esperadas[i].notas) {
            const size_t nota2 = pagina.find("Nota 2:");
            EXPECT_LT(pagina.find("Nota 1:"), nota2) << i + 1 << "\n" << pagina;
            EXPECT_NE(nota2, std::string::npos) << i + 1 << "\n" << pagina;
        }
    }
}

TEST_F(InformesRTF, AGroupOfPlanPagesChosenWithoutAnyOfItsPagesLeavesNoEmptyPage)
{
    // With the situation: the list of plans, then each plan's situation and its strip
    // table's last row. Without: the list of plans alone, the plans giving no page.
    const struct {
        const char* nombre;
        std::initializer_list<P::Palabra> opciones;
        // The list of plans is one page, and each of the two plans with products adds its
        // situation and one page of strip table: 1 + 2 x 2 = 5. "Cubierta" adds none.
        size_t paginas;
    } casos[] = {
        {"emergency lighting, no page of it", {P::DisenoAlumbrado, P::SituacionProductos, P::Antipanico}, 5},
        {"evacuation, no page of it", {P::DisenoAlumbrado, P::SituacionProductos, P::Evacuacion}, 5},
        {"both", {P::DisenoAlumbrado, P::SituacionProductos, P::Antipanico, P::Evacuacion}, 5},
        {"no plan page", {P::DisenoAlumbrado, P::Antipanico, P::Evacuacion}, 1},
    };
    for (const auto& c : casos) {
        // Built by hand because the list holds enum values, which do not convert to the list of
        // size_t that Opciones() takes.
        reports::OpcionesInforme o;
        o.palabra[P::ListadoPlanos] = 1;
        for (P::Palabra p : c.opciones)
            o.palabra[p] = 1;
        reports::OpcionesInforme::Graba(o);
        RespondeOpciones(true);
        const fs::path rtf = raiz / (std::string(c.nombre) + ".rtf");
        const std::vector<std::string> paginas = PaginasRTFProyecto(rtf);
        // No page break right before the next plan's section break or the document's end:
        // a word processor that does not fold them together shows an empty page there.
        std::string documento;
        ASSERT_TRUE(plataforma::LeeFichero(rtf, documento));
        // These look at the raw RTF, since the converter used for the page count may fold the two
        // breaks together and hide the empty page.
        EXPECT_EQ(documento.find("{\\page}{\\sect}"), std::string::npos) << c.nombre;
        EXPECT_EQ(documento.find("{\\page}\n}"), std::string::npos) << c.nombre;
        ASSERT_EQ(paginas.size(), c.paginas) << c.nombre;
        for (size_t i = 0; i < paginas.size(); ++i)
            EXPECT_FALSE(SoloMarco(paginas[i])) << c.nombre << ", page " << i + 1 << "\n" << paginas[i];
        // The last page must carry content of the report: the second plan's strip "T2", or the
        // list of plans when that is the only page.
        EXPECT_NE(paginas.back().find(c.paginas == 1 ? "Listado de Planos" : "T2"), std::string::npos) << c.nombre;
    }
}

} // namespace
} // namespace mainwindow::prueba
