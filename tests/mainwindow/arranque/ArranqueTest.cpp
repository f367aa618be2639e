/*
 * Starts and ends the whole program inside the test process, in a folder of the test's own, and
 * checks what a run shows, which configuration keys it writes and which work files it leaves.
 * Arranca() starts it, Cierra() shuts it down and Cae() makes it die with its work files in place;
 * chaining them shows what the next start makes of the remains. Dialogs are answered from a script
 * and recorded, so keys, catalogues and answers have to be prepared before the Arranca() that
 * meets them. Other instances and catalogue windows are played by locks or by real processes.
 */
#include "EntornoArranque.h"

#include "calculation/Calculo.h"
#include "common/FicherosProyecto.h"
#include "common/Geometria.h"
#include "common/Proyecto.h"
#include "mainwindow/ErrorPrograma.h"
#include "mainwindow/TFormCatalogoNoDisponible.h"
#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/VentanaMensajes.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/InstanciaUnica.h"
#include "plataforma/bd/BaseDatos.h"
#include "plataforma/bus/Bus.h"
#include "planedit/base/Seleccion.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

#include <QMainWindow>
#include <QProcess>

#include <sstream>

namespace mainwindow::prueba {
namespace {

using plataforma::IDCANCEL;
using plataforma::IDOK;

// Adds to the shared environment a view of the work files and the two halves of a recovery:
// leaving an unsaved project behind, and taking it back while watching the state at the moment of
// the offer.
class Arranque : public EntornoArranque {
protected:
    fs::path Trabajo() const { return raiz / "tmp" / common::kCarpetaTrabajo; }
    // What a run leaves of the project it worked on.
    std::vector<fs::path> FicherosDelTrabajo() const
    {
        // The work folder itself and four files that live beside it in the temporary folder.
        return {Trabajo(), raiz / "tmp" / common::kPlanoTemporal, raiz / "tmp" / common::kFicheroDirectoriosTemp,
                raiz / "tmp" / projectdb::kNombreMdbProyecto, raiz / "tmp" / projectdb::kFicheroReferencias};
    }
    // All or nothing: with true each path must exist, with false none may. The failing path is
    // printed.
    void EsperaFicherosDelTrabajo(bool existen) const
    {
        for (const fs::path& f : FicherosDelTrabajo())
            EXPECT_EQ(Existe(f), existen) << f;
    }
    // A run that edits its new plan without saving it, and then dies.
    void DejaProyectoSinGrabar(const std::string& nombrePlano, const fs::path& pathProy)
    {
        // An installed catalogue: no box before the one about the left-over project.
        InstalaCatalogo("EUR_A_070101", "Catálogo A");
        // A failed ASSERT leaves just this helper, not the test that called it, so the test goes
        // on and fails at its own checks.
        ASSERT_TRUE(Arranca());
        // Callers may read the messages of the next start from index 0 without clearing them,
        // which holds because this run shows no box.
        ASSERT_TRUE(dialogos->mensajes.empty());
        // The folder the project was to be saved in is part of what a recovery brings back, so it
        // is set before the program dies.
        common::PonPathProy(pathProy);
        common::ObtenPlanoActual()->nombre = nombrePlano;
        // The name was assigned straight to the plan, so the change has to be announced by hand to
        // count as unsaved work.
        common::MarcaPlanoModificado();
        Cae();
        // Either trace is enough for the next start to find: a temporary project, or the project
        // file in the work folder.
        ASSERT_TRUE(common::HayProyectoTemporal() || Existe(Trabajo() / common::kFicheroProyecto));
    }
    // Starts, taking the left-over project back; the photometric folder known when it was offered.
    std::optional<std::string> RecuperaViendoCarpetaFotometrica()
    {
        // Behaves like the scripted dialogs, but notes the photometric folder at the moment the
        // recovery question (text 77) appears. Looking after the start would not tell whether the
        // folder was known in time.
        struct Espia : DialogosGuion {
            std::optional<std::string> carpeta;
            int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
            {
                if (texto == common::TextoPorId(77))
                    carpeta = ObtenDirDistLumCatalogoActual();
                return DialogosGuion::Mensaje(texto, titulo, estilo);
            }
        };
        auto espia = std::make_unique<Espia>();
        Espia* e = espia.get();
        // The spy has an answer script of its own, so the OK is queued on it and not on the
        // fixture's dialogs.
        e->Responde(IDOK);
        // The spy takes over for this one start; the dialogs it replaces are kept, to be put back
        // afterwards.
        auto anterior = plataforma::InstalaDialogos(std::move(espia));
        const bool arrancado = Arranca();
        // Puts the previous dialogs back and receives the spy in return. Holding it in `propio`
        // keeps `e` valid until the folder has been read.
        const auto propio = plataforma::InstalaDialogos(std::move(anterior));
        EXPECT_TRUE(arrancado);
        // Empty if the recovery question never appeared, so callers check it before they use its
        // value.
        return e->carpeta;
    }
};

TEST_F(Arranque, FirstStartReachesTheMainWindowWithTheStartKeysWritten)
{
    ASSERT_TRUE(Arranca());
    EXPECT_TRUE(programa->Principal()->isVisible());
    EXPECT_TRUE(programa->Principal()->isMaximized());
    ASSERT_NE(programa->CatalogoNoDisponible(), nullptr);
    // The form is built during the start but stays hidden until it is needed.
    EXPECT_FALSE(programa->CatalogoNoDisponible()->isVisible());
    EXPECT_TRUE(plataforma::BuscaVentana(kClaseVentanaOndix, kTituloVentanaMensajes).has_value());
    // The start moves the current directory to the program's folder.
    EXPECT_EQ(fs::current_path(), raiz / "prog");

    // No catalogue installed and no older product base: 320 and the no-prices catalogue.
    EXPECT_EQ(Textos(), std::vector<std::string>{common::TextoPorId(320)});
    EXPECT_EQ(ObtenCatalogoActual(), "XXX_000");
    ASSERT_TRUE(common::ObtenProyectoActual()->catalogo);
    EXPECT_EQ(common::ObtenProyectoActual()->catalogo->id, "XXX_000");
    EXPECT_EQ(ObtenAtenderMensajesCatalogo(), 1);
    // The two frames exist after a start;
    // NormalCloseLeavesNothingAndTellsTheCatalogueToCloseItsBrowser checks that a close gives them
    // up.
    EXPECT_NE(calculation::TramaPlano1(), nullptr);
    EXPECT_NE(calculation::TramaPlano2(), nullptr);
    EXPECT_EQ(common::ObtenDirProyectos(), raiz / "proys");

    EXPECT_EQ(Clave("PROGONDIX"), RutaPrograma().string());
    EXPECT_EQ(RutaPrograma().parent_path(), raiz / "prog");
    EXPECT_EQ(Clave("DIRONDIX"), (raiz / "prog").string());
    EXPECT_EQ(Clave("DIRTEMP"), (raiz / "tmp").string());
    EXPECT_EQ(Clave("FICHERODEF"), (raiz / "prog/DATOS/LUMPRES.DEF").string());
    EXPECT_EQ(Clave("FICHEROEXPORT"), (raiz / "tmp/REFLUM.DBF").string());
    // "Mmm dd yyyy" takes 3 + 1 + 2 + 1 + 4 = 11 characters, so the comma stands at index 11.
    EXPECT_EQ(Clave("VERSION").find(','), 11u); // "Mmm dd yyyy,hh:mm:ss"
    EXPECT_EQ(Clave("VERSION_CATALOGO_TRABAJO"), "XXX_000");
}

TEST_F(Arranque, TempWithTrailingSlashesIsKeptOnlyInDirTemp)
{
    VariableEntorno barras{"TEMP", ((raiz / "tmp").string() + "//").c_str()};
    dialogos->Responde(IDOK);
    ASSERT_TRUE(Arranca());
    // The key keeps the text just as the variable gave it, while the paths made from it lose the
    // extra slashes.
    EXPECT_EQ(Clave("DIRTEMP"), (raiz / "tmp").string() + "//");
    EXPECT_EQ(Clave("FICHEROEXPORT"), (raiz / "tmp/REFLUM.DBF").string());
    EXPECT_EQ(common::ObtenDirTemp(), raiz / "tmp");
}

TEST_F(Arranque, SecondInstanceBeepsAndEndsTouchingNothing)
{
    DejaProyectoSinGrabar("Planta", raiz / "proys");
    // The whole configuration file is kept as text, so that any key written by the refused start
    // would show.
    const std::string ini = raiz.Lee("win/win.ini");
    dialogos->mensajes.clear();
    // Another process holds the lock: a lock file opened apart conflicts the same way.
    plataforma::InstanciaUnica otra("MUTEX_VELMO");
    ASSERT_TRUE(otra.Tomada());

    EXPECT_FALSE(Arranca());
    EXPECT_EQ(programa->Fin(), FinArranque::Termina);
    EXPECT_EQ(dialogos->pitidos, std::vector<unsigned>{plataforma::MB_ICONASTERISK});
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(11));
    EXPECT_EQ(dialogos->mensajes[0].titulo, "");
    // Shut down before the comparisons: neither the refused start nor its close may touch the
    // configuration or the left-over project.
    Cierra();
    EXPECT_EQ(raiz.Lee("win/win.ini"), ini);
    EsperaFicherosDelTrabajo(true);
}

// The running program speaks English: so does the box that ends a second start.
TEST_F(Arranque, SecondInstanceSpeaksTheChosenLanguage)
{
    // The language file has to be in the program's folder before the start that is to speak
    // English.
    fs::copy_file(fs::path(VELMO_BIN_DIR) / "velmo_en.lng", raiz / "prog/velmo_en.lng");
    Clave("IDIOMA", "EN");
    plataforma::InstanciaUnica otra("MUTEX_VELMO");
    ASSERT_TRUE(otra.Tomada());

    EXPECT_FALSE(Arranca());
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    // Written out in English on purpose: a comparison with TextoPorId() would also pass if both
    // sides were still in Spanish.
    EXPECT_EQ(dialogos->mensajes[0].texto, "Velmo is already running");
    EXPECT_EQ(Clave("IDIOMA"), "EN");
}

// Two starts with one temporary folder and two runtime folders (a desktop session and an ssh
// shell): the second, a process of its own, ends with the running message, and the first one's
// work stays as it was.
TEST_F(Arranque, SecondProcessOnTheSameWorkFolderEndsTouchingNothing)
{
    ASSERT_TRUE(Arranca());
    common::ObtenPlanoActual()->nombre = "Planta en curso";
    common::MarcaPlanoModificado();
    // Waits for the plan's temporary copy to be written. A write that ended after the two
    // snapshots below would look like a change made by the second process.
    common::EsperaPlanoTemporal();
    const auto trabajo = ContenidoCarpeta(Trabajo());
    const auto temporal = ContenidoCarpeta(raiz / "tmp");
    // Guards the comparison further down: two empty snapshots would be equal and prove nothing.
    ASSERT_TRUE(trabajo.count(common::kFicheroProyecto));

    QProcess segundo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The child inherits this process's environment, temporary folder included, and differs in the
    // runtime folder alone. The running instance must be noticed all the same.
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((raiz / "otra sesion").string()));
    segundo.setProcessEnvironment(entorno);
    segundo.start(QStringLiteral(VELMO_SEGUNDO), {QString::fromStdString((raiz / "prog").string())});
    // Bounded to 60 seconds: a second process that kept running would fail the test instead of
    // hanging it.
    ASSERT_TRUE(segundo.waitForFinished(60000));
    // The child reports on its standard output, one event per line.
    std::istringstream salida(segundo.readAllStandardOutput().toStdString());
    std::vector<std::string> lineas;
    for (std::string l; std::getline(salida, l);)
        lineas.push_back(l);
    // Compared as a whole, so the order counts too: the beep, the box, the end, and nothing else
    // in between.
    EXPECT_EQ(lineas, (std::vector<std::string>{"pitido " + std::to_string(plataforma::MB_ICONASTERISK),
                                                "caja " + common::TextoPorId(11), "termina"}));
    ASSERT_TRUE(Existe(Trabajo()));
    EXPECT_EQ(ContenidoCarpeta(Trabajo()), trabajo);
    EXPECT_EQ(ContenidoCarpeta(raiz / "tmp"), temporal);
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Planta en curso");
}

TEST_F(Arranque, NormalCloseLeavesNothingAndTellsTheCatalogueToCloseItsBrowser)
{
    // A catalogue window from another run, of the working catalogue.
    ::prueba::Proceso catalogo(InstalaCatalogo("EUR_A_070101", "Catálogo A").string(), {});
    // The catalogue's window must be there before the program starts and closes; otherwise nobody
    // would receive the message looked for in the log.
    ASSERT_TRUE(::prueba::EsperaVentana(kClaseCatalogo, "EUR_A_070101"));
    ASSERT_TRUE(Arranca());
    EXPECT_TRUE(dialogos->mensajes.empty());
    EXPECT_EQ(ObtenCatalogoActual(), "EUR_A_070101");
    common::ObtenPlanoActual()->nombre = "Sin grabar";
    common::MarcaPlanoModificado();
    common::EsperaPlanoTemporal();
    // Checked before closing as well, so that the missing files afterwards are the work of the
    // close and not of a run that never made them.
    EsperaFicherosDelTrabajo(true);

    Cierra();
    EsperaFicherosDelTrabajo(false);
    EXPECT_EQ(calculation::TramaPlano1(), nullptr);
    EXPECT_EQ(calculation::TramaPlano2(), nullptr);
    EXPECT_FALSE(plataforma::BuscaVentana(kClaseVentanaOndix));
    const auto registro = ::prueba::LeeLineas(Registro("EUR_A_070101"));
    // The log holds lines of window title, message name and an empty last field, separated by
    // bars. Other messages may be there, so the line is searched for instead of compared by
    // position.
    EXPECT_NE(std::find(registro.begin(), registro.end(), "EUR_A_070101|Velmo_CierraVentanaOndix|"), registro.end())
        << ::testing::PrintToString(registro);
    // Taking the lock here succeeds only if the closed program has released it.
    plataforma::InstanciaUnica libre("MUTEX_VELMO");
    EXPECT_TRUE(libre.Tomada());
}

// Ends of start-up and what they leave.
TEST_F(Arranque, EndsOfStartUp)
{
    // The expected text is a function because it is worked out after the start has run, not when
    // the table is built.
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        std::function<std::string()> texto; // the box that ends it
    };
    // The first two cases put a plain file where a folder has to be: as the parent of TEMP, and in
    // the place of the work folder. The third takes away the database that new projects are made
    // from.
    const Caso casos[] = {
        {"TEMP cannot be created",
         [this] {
             raiz.Escribe("fichero", "x");
             setenv("TEMP", (raiz / "fichero/tmp").c_str(), 1);
         },
         [this] { return common::TextoConValor(315, (raiz / "fichero/tmp").string()); }},
        {"work folder is a file",
         [this] { raiz.Escribe("tmp/PROYTMP", "x"); },
         [this] { return common::TextoConValor(315, (raiz / "tmp/PROYTMP").string()); }},
        {"template database missing",
         [this] { fs::remove(raiz / "prog/DATOS/proyectoVelmo.mdb"); },
         [] { return common::TextoPorId(514); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Copied into a string before the case is prepared, since the first one overwrites the
        // variable and the pointer from getenv() may not survive that.
        const std::string temp = std::getenv("TEMP");
        c.prepara();
        dialogos->mensajes.clear();
        EXPECT_FALSE(Arranca());
        EXPECT_EQ(programa->Fin(), FinArranque::TerminaConCierre);
        ASSERT_FALSE(dialogos->mensajes.empty());
        // Just the last box is compared: others may come before the one that ends the start.
        EXPECT_EQ(dialogos->mensajes.back().texto, c.texto());
        // This kind of end still needs the shutdown, after which the instance lock must be free
        // for the next case.
        Cierra();
        plataforma::InstanciaUnica libre("MUTEX_VELMO");
        EXPECT_TRUE(libre.Tomada());
        setenv("TEMP", temp.c_str(), 1);
        // The forms with an error code do not throw, so a failed removal does not stop the loop
        // from restoring the template below.
        std::error_code ec;
        fs::remove_all(raiz / "tmp", ec);
        fs::remove(raiz / "fichero", ec);
        // Overwriting is asked for because the template is missing after the third case only; a
        // plain copy over an existing file would be an error.
        fs::copy_file(fs::path(VELMO_BIN_DIR) / "DATOS/proyectoVelmo.mdb", raiz / "prog/DATOS/proyectoVelmo.mdb",
                      fs::copy_options::overwrite_existing);
    }
}

TEST_F(Arranque, UndefinedProjectsFolderAsksAtEveryStart)
{
    Clave("DIRPROYECTOS", "");
    dialogos->Responde(IDOK);
    ASSERT_TRUE(Arranca()); // closed without a choice: the default folder
    EXPECT_EQ(textosDirProy, std::vector<std::string>{common::TextoPorId(501)});
    EXPECT_EQ(common::ObtenDirProyectos(), common::DirProyectosPorDefecto());
    // Using the default folder does not write it, which is why the next start asks again.
    EXPECT_EQ(Clave("DIRPROYECTOS"), "");
    Cierra();

    // A folder chosen in the dialog becomes the projects folder and is written.
    fs::create_directories(raiz / "elegida");
    // The object name of the button to press in the projects folder dialog. The key is still empty
    // from the first start, so the dialog does appear.
    respuestasDirProy = {"bitbtCambiarDir"};
    dialogos->EligeCarpeta(raiz / "elegida").Responde(IDOK).Responde(IDOK);
    ASSERT_TRUE(Arranca());
    // The texts add up over the starts of this test: one from the first, one from this, and a
    // third from the last.
    EXPECT_EQ(textosDirProy.size(), 2u);
    EXPECT_EQ(Clave("DIRPROYECTOS"), (raiz / "elegida").string());
    EXPECT_EQ(common::ObtenDirProyectos(), raiz / "elegida");
    EXPECT_TRUE(Mostrado(320));
    Cierra();

    // The close button of the dialog ends the program, which then shuts down.
    Clave("DIRPROYECTOS", "");
    respuestasDirProy = {"bitbtCerrar"};
    EXPECT_FALSE(Arranca());
    // Unlike a second instance, this start had already begun its work, so its end asks for a
    // shutdown.
    EXPECT_EQ(programa->Fin(), FinArranque::TerminaConCierre);
    EXPECT_EQ(textosDirProy.size(), 3u);
    Cierra();
    EsperaFicherosDelTrabajo(false);
}

TEST_F(Arranque, UnusableProjectsFolderShowsTheProbesText)
{
    // Makes the writing step of the folder probe fail for this folder alone, without changing real
    // permissions.
    common::InyectaFalloSonda([this](common::PasoSonda paso, const fs::path& carpeta) {
        return paso == common::PasoSonda::Escritura && carpeta == raiz / "proys";
    });
    dialogos->Responde(IDOK);
    ASSERT_TRUE(Arranca());
    // The text names the rejected folder; an undefined folder gives text 501 instead, as in the
    // test above.
    EXPECT_EQ(textosDirProy, std::vector<std::string>{common::TextoConValor(310, (raiz / "proys").string())});
}

TEST_F(Arranque, RememberedCatalogueGoneTakesTheLastInstalled)
{
    InstalaCatalogo("EUR_A_070101", "Catálogo A");
    InstalaCatalogo("USD_B_080101", "Catálogo B");
    // An edition that is not installed. Of the two that are, the one installed last is taken, and
    // the key is rewritten with it.
    Clave("VERSION_CATALOGO_TRABAJO", "GBP_Z_090101");
    ASSERT_TRUE(Arranca());
    EXPECT_TRUE(dialogos->mensajes.empty());
    EXPECT_EQ(Clave("VERSION_CATALOGO_TRABAJO"), "USD_B_080101");
    EXPECT_EQ(ObtenCatalogoActual(), "USD_B_080101");
    EXPECT_EQ(ObtenDescripcionCatalogoActual(), "Catálogo B");
    EXPECT_EQ(common::ObtenProyectoActual()->catalogo->id, "USD_B_080101");

    // Remembered and installed: kept.
    Cierra();
    // In lower case on purpose: the match ignores case, and the current catalogue takes the
    // spelling of the installed one.
    Clave("VERSION_CATALOGO_TRABAJO", "eur_a_070101");
    ASSERT_TRUE(Arranca());
    EXPECT_EQ(ObtenCatalogoActual(), "EUR_A_070101");
}

TEST_F(Arranque, LeftOverProjectIsOfferedBack)
{
    // Not the configured projects folder, so that a restored path cannot be mistaken for the
    // default one, which the Cancel branch expects.
    fs::create_directories(raiz / "otra");
    DejaProyectoSinGrabar("Planta sin grabar", raiz / "otra");

    // OK: the project and its unsaved plan edit come back, with the folder it was to go to.
    dialogos->Responde(IDOK);
    ASSERT_TRUE(Arranca());
    ASSERT_FALSE(dialogos->mensajes.empty());
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(77));
    EXPECT_EQ(dialogos->mensajes[0].Botones(), plataforma::MB_OKCANCEL);
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Planta sin grabar");
    // Still marked as modified: being recovered does not count as being saved.
    EXPECT_EQ(common::ObtenProyectoActual()->modificado, 1);
    ASSERT_TRUE(common::ObtenPathProy());
    EXPECT_EQ(*common::ObtenPathProy(), raiz / "otra");
    // Dies again instead of closing, so that the same left-over project is there for the Cancel
    // branch.
    Cae();

    // Cancel: a new project in its place.
    dialogos->mensajes.clear();
    dialogos->Responde(IDCANCEL);
    ASSERT_TRUE(Arranca());
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, common::NombrePlanoPorDefecto());
    // The folder of the dropped project is forgotten along with it.
    EXPECT_EQ(*common::ObtenPathProy(), raiz / "proys");
    Cierra();
    EXPECT_FALSE(common::HayProyectoTemporal());
}

// A project taken back lives in the work folder alone, which a normal exit empties: until it
// is saved, leaving it, a new project and opening another ask to save it.
TEST_F(Arranque, RecoveredProjectAsksToBeSavedBeforeItIsLeft)
{
    DejaProyectoSinGrabar("Planta recuperada", raiz / "proys");
    dialogos->mensajes.clear();
    dialogos->Responde(IDOK);
    ASSERT_TRUE(Arranca());
    // The program hands out its main window under a more general type, and the commands below
    // belong to this class.
    auto* ventana = dynamic_cast<TFormPrincipal*>(programa->Principal());
    ASSERT_NE(ventana, nullptr);
    const std::string pregunta = common::TextoConValor(13, common::ObtenProyectoActual()->nombre);
    // Three ways of leaving the project, run through the same steps so that each must ask the same
    // question and respect a Cancel.
    const std::pair<const char*, void (TFormPrincipal::*)()> comandos[] = {
        {"Salir", &TFormPrincipal::ActSalirExecute},
        {"Nuevo", &TFormPrincipal::NuevoProClick},
        {"Abrir", &TFormPrincipal::AbrirProClick},
    };
    for (const auto& [nombre, comando] : comandos) {
        SCOPED_TRACE(nombre);
        dialogos->mensajes.clear();
        dialogos->Responde(plataforma::IDCANCEL);
        (ventana->*comando)();
        // Exactly one box: after the Cancel the command must stop, without opening a dialog of its
        // own.
        EXPECT_EQ(Textos(), std::vector<std::string>{pregunta});
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Planta recuperada");
    }

    // Saved when leaving: the edits reach a project folder before the work folder goes.
    dialogos->mensajes.clear();
    // Answers in the order they are needed: Yes to the question, then a new folder for the
    // project, which has not been saved in one yet.
    dialogos->Responde(plataforma::IDYES).EligeCreaCarpeta(plataforma::CarpetaNueva{raiz / "proys", "Recuperado"});
    ventana->ActSalirExecute();
    EXPECT_EQ(Textos(), std::vector<std::string>{pregunta});
    EXPECT_FALSE(ventana->isVisible());
    Cierra();
    // Read after the shutdown, when the work folder is gone, so the data can only come from the
    // saved copy.
    common::Proyecto guardado;
    ASSERT_EQ(common::LeeFicheroProyecto(raiz / "proys" / "Recuperado" / common::kFicheroProyecto, &guardado), 0);
    // The saved project knows the folder it was given, not just the path it was read from.
    EXPECT_EQ(guardado.carpeta, "Recuperado");
}

// The left-over project's plan computes its safety points as it is read back: by then the
// photometric folder of the project's own catalogue is known, so that its luminaires give light.
TEST_F(Arranque, LeftOverProjectIsReadBackWithTheCataloguesPhotometricFolderKnown)
{
    DejaProyectoSinGrabar("Planta sin grabar", raiz / "proys");
    const std::optional<std::string> carpeta = RecuperaViendoCarpetaFotometrica();
    // Stops here if the project was never offered back, since the lines below read the value.
    ASSERT_TRUE(carpeta) << "offered back";
    EXPECT_EQ(fs::path(*carpeta), raiz / "cat EUR_A_070101" / "DISTLUM");
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Planta sin grabar");
    // The folder at the time of the offer and the one after the start are the same: recovering
    // does not switch it.
    EXPECT_EQ(ObtenDirDistLumCatalogoActual(), *carpeta);
}

// Another edition became the working catalogue since: the project's own edition gives the folder.
TEST_F(Arranque, LeftOverProjectOfAnotherEditionIsReadBackWithItsOwnPhotometricFolder)
{
    DejaProyectoSinGrabar("Planta sin grabar", raiz / "proys");
    InstalaCatalogo("EUR_B_080101", "Catálogo B");
    // The project was made with edition A, while the key now names B; a folder taken from the key
    // would lead to B's data.
    Clave("VERSION_CATALOGO_TRABAJO", "EUR_B_080101");
    const std::optional<std::string> carpeta = RecuperaViendoCarpetaFotometrica();
    ASSERT_TRUE(carpeta) << "offered back";
    EXPECT_EQ(fs::path(*carpeta), raiz / "cat EUR_A_070101" / "DISTLUM");
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Planta sin grabar");
    // The recovered project decides the current catalogue too, over the edition named by the key.
    EXPECT_EQ(ObtenCatalogoActual(), "EUR_A_070101");
    EXPECT_EQ(ObtenDirDistLumCatalogoActual(), *carpeta);
}

// An end of start-up before the user answered for a left-over project keeps it for the next start.
TEST_F(Arranque, EarlyEndKeepsTheLeftOverProject)
{
    DejaProyectoSinGrabar("Planta guardada", raiz / "proys");

    // The projects folder dialog's close button.
    Clave("DIRPROYECTOS", "");
    respuestasDirProy = {"bitbtCerrar"};
    EXPECT_FALSE(Arranca());
    Cierra();
    // The start ended before asking about the project, so even a regular shutdown must leave its
    // files alone.
    EsperaFicherosDelTrabajo(true);

    // The template database missing.
    Clave("DIRPROYECTOS", (raiz / "proys").string());
    // Moved aside rather than deleted, since the last start of this test needs it back. With the
    // projects folder restored, the start gets past the dialog and reaches this second obstacle.
    fs::rename(raiz / "prog/DATOS/proyectoVelmo.mdb", raiz / "aparte.mdb");
    EXPECT_FALSE(Arranca());
    EXPECT_TRUE(Mostrado(514));
    Cierra();
    EsperaFicherosDelTrabajo(true);

    // Next start: offered back and recovered.
    fs::rename(raiz / "aparte.mdb", raiz / "prog/DATOS/proyectoVelmo.mdb");
    dialogos->mensajes.clear();
    dialogos->Responde(IDOK);
    ASSERT_TRUE(Arranca());
    // The first box of this start is the recovery question, after two starts that ended early.
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(77));
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Planta guardada");
}

TEST_F(Arranque, ProjectDatabaseUnreadableAfterRecoveryKeepsTheProject)
{
    DejaProyectoSinGrabar("Planta sin referencia", raiz / "proys");
    // The left-over project has no catalogue reference: its database's prices decide it.
    const fs::path proy = Trabajo() / common::kFicheroProyecto;
    // The project file is edited on disk between two runs: read, stripped of its catalogue
    // reference and written back. Both calls return 0 on success.
    common::Proyecto p;
    ASSERT_EQ(common::LeeFicheroProyecto(proy, &p), 0);
    p.catalogo.reset();
    ASSERT_EQ(common::EscribeFicheroProyecto(proy, &p), 0);

    // ...and they cannot be read.
    {
        // Opened in a block of its own, so that the connection is closed before the program opens
        // the same file.
        plataforma::BaseDatos viva;
        viva.Abre(raiz / "tmp" / projectdb::kNombreMdbProyecto);
        // The database still opens and keeps its rows, but a query for the column `price` now
        // fails.
        viva.Ejecuta("ALTER TABLE PRODUCTOS RENAME COLUMN price TO precio_euros");
    }
    dialogos->Responde(IDOK);
    EXPECT_FALSE(Arranca());
    EXPECT_TRUE(Mostrado(326));
    Cierra();
    EsperaFicherosDelTrabajo(true);

    // Offered again at the next start.
    dialogos->mensajes.clear();
    dialogos->Responde(IDOK);
    // The database is still damaged, so this start fails as well. What counts is that the offer is
    // made again: accepting it once did not use the project up.
    EXPECT_FALSE(Arranca());
    ASSERT_FALSE(dialogos->mensajes.empty());
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(77));
}

TEST_F(Arranque, CataloguesOfAnotherEditionAreClosedAtStart)
{
    // Edition A is the installed one and becomes the working catalogue; B exists just as a running
    // window of the catalogue class.
    InstalaCatalogo("EUR_A_070101", "Catálogo A");
    ::prueba::Proceso otro(VELMO_BUS_PEER, {"--clase", kClaseCatalogo, "--titulo", "USD_B_080101", "--registro",
                                            Registro("USD_B_080101").string(), "--vida-ms", "30000"});
    // The window has to be up before the start, which looks for catalogues to close.
    ASSERT_TRUE(::prueba::EsperaVentana(kClaseCatalogo, "USD_B_080101"));
    ASSERT_TRUE(Arranca());
    EXPECT_EQ(ObtenCatalogoActual(), "EUR_A_070101");
    const auto registro = ::prueba::LeeLineas(Registro("USD_B_080101"));
    EXPECT_NE(std::find(registro.begin(), registro.end(), "USD_B_080101|Velmo_CierraCatalogo|"), registro.end())
        << ::testing::PrintToString(registro);
}

TEST_F(Arranque, AnotherPlanBecomingCurrentForgetsWhatPointedIntoTheOldOne)
{
    dialogos->Responde(IDOK);
    ASSERT_TRUE(Arranca());
    auto e = std::make_unique<common::ElementoPlano>();
    // Ownership goes to the plan in the next line; this pointer serves to select the element
    // afterwards.
    common::ElementoPlano* elemento = e.get();
    ASSERT_EQ(common::InsertaElementoPlano(std::move(e)), 0);
    planedit::SeleccionaElemento(elemento);
    common::IniciaElementoEnConstruccion(1, 0, 0, 0, 0);
    // Makes sure that there is a selection to lose, or the zero below would prove nothing.
    ASSERT_EQ(planedit::NumSeleccionados(), 1);

    // Loading without a path puts another plan in place of the current one. Selection and element
    // under construction refer to objects of the old plan and have to be emptied with it.
    ASSERT_EQ(projectdb::CargaPlano(std::nullopt), 0);
    EXPECT_EQ(planedit::NumSeleccionados(), 0);
    EXPECT_EQ(planedit::ObtenElementoEnConstruccion(), nullptr);
}

TEST_F(Arranque, ErrorsThatEscapeAHandlerAreShownWithTheApplicationTitle)
{
    // The box takes its title from the application's name. The program is not started here:
    // showing an error does not depend on a running main window.
    QApplication::setApplicationName(QStringLiteral("Velmo"));
    MuestraErrorPrograma("disk I/O error");
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "disk I/O error");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Velmo");
    EXPECT_EQ(dialogos->mensajes[0].Icono(), plataforma::MB_ICONSTOP);
}

} // namespace
} // namespace mainwindow::prueba
