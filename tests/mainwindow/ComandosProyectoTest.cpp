/*
 * Runs the main window's project commands against real folders, then checks the messages, the
 * files on disk and the current project's fields. Answers for boxes and folder choosers are
 * scripted in dialogos before the command, and a list dialog is handled by an AlAbrir action armed
 * beforehand, because the command returns only once its dialogs are closed. Mensajes() empties the
 * record it returns, so a check covers only what was shown since the previous call. Some tests
 * also inject a failing folder probe or rename to reach the error paths.
 */
#include "EntornoPrincipal.h"

#include "mainwindow/TFormLstProys.h"

#include "common/Configuracion.h"
#include "common/FicheroBloques.h"
#include "common/FicherosTrabajo.h"
#include "plataforma/dbase/TablaDbf.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BasesProyecto.h"

#include "core/CatalogoPar.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cerrno>
#include <map>

namespace mainwindow::prueba {
namespace {

using plataforma::CarpetaNueva;
using plataforma::IDNO;
using plataforma::IDYES;

class ComandosProyecto : public EntornoPrincipal {
protected:
    fs::path Proys() const { return common::ObtenDirProyectos(); }
};

TEST_F(ComandosProyecto, SavingANeverSavedProjectChoosesOrCreatesItsFolder)
{
    common::ObtenProyectoActual()->nombre = "Hospital";
    fs::create_directories(Proys() / "Existente");
    // An existing folder is offered for overwriting; a name that cannot be a folder
    // there is refused as uncreatable; each refusal opens the chooser again.
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Existente"}).Responde(IDNO);
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "a/b"}).Responde(plataforma::IDOK);
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), ".oculta"}).Responde(plataforma::IDOK);
    // The same folder as in the first answer, now confirmed: this fourth round is the one that
    // ends the loop and lets the save go through.
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Existente"}).Responde(IDYES);
    ventana->GuardarProClick();

    // One save opens the chooser four times: overwriting declined, "a/b" refused, ".oculta"
    // refused, overwriting accepted.
    ASSERT_EQ(dialogos->carpetasNuevas.size(), 4u);
    for (const auto& p : dialogos->carpetasNuevas) {
        EXPECT_EQ(p.titulo, Texto(449));
        EXPECT_EQ(p.nombre, "Hospital"); // proposed: the project's name
        EXPECT_EQ(p.inicial, Proys());
    }
    // 448 is the overwrite question and 315 the refusal, in the order of the scripted answers.
    // Reading them here also clears them, so the empty check after the second save concerns that
    // save alone.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{common::TextoConValor(448, (Proys() / "Existente").string()),
                                                    common::TextoConValor(315, (Proys() / "a/b").string()),
                                                    common::TextoConValor(315, (Proys() / ".oculta").string()),
                                                    common::TextoConValor(448, (Proys() / "Existente").string())}));
    // The parent "a" is checked, not "a/b": creating the nested path would leave at least this
    // folder behind.
    EXPECT_FALSE(fs::exists(Proys() / "a"));
    EXPECT_FALSE(fs::exists(Proys() / ".oculta"));
    const common::Proyecto* p = common::ObtenProyectoActual();
    EXPECT_EQ(p->carpeta, "Existente");
    EXPECT_EQ(p->modificado, 0);
    EXPECT_EQ(p->guardado, 1);
    EXPECT_TRUE(fs::exists(Proys() / "Existente/PROY.DAT"));

    // The next save goes to the same folder without asking.
    ventana->GuardarProClick();
    EXPECT_EQ(dialogos->carpetasNuevas.size(), 4u);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(ComandosProyecto, TheIdentificationZoneNamesTheFolderFromTheFirstSaveOn)
{
    auto* directorio = Hijo<QLineEdit>("pnlIdentifProyedNombreDir");
    // Ten dashes stand in the field while the project has no folder.
    EXPECT_EQ(directorio->text(), "----------");
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Nueva"});
    ventana->GuardarProClick();
    ASSERT_TRUE(fs::exists(Proys() / "Nueva/PROY.DAT"));
    EXPECT_EQ(directorio->text().toStdString(), (Proys() / "Nueva").string());
    EXPECT_EQ(directorio->toolTip(), directorio->text());

    // "Copia" does not exist yet, so no overwrite answer has to be scripted for it.
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Copia"});
    ventana->GuardarcomoProClick();
    EXPECT_EQ(directorio->text().toStdString(), (Proys() / "Copia").string());
}

TEST_F(ComandosProyecto, CancellingTheFolderLeavesTheProjectModified)
{
    // An empty choice is a chooser closed by the user without picking a folder.
    dialogos->EligeCreaCarpeta(std::nullopt);
    ventana->GuardarProClick();
    // The flag has to stay at 1: it is what makes a later open or new ask before the changes are
    // dropped.
    EXPECT_EQ(common::ObtenProyectoActual()->modificado, 1);
    EXPECT_TRUE(common::ObtenProyectoActual()->carpeta.empty());
    EXPECT_TRUE(fs::exists(common::ObtenDirTrabajo() / "PROY.DAT")); // the work copy is written
}

TEST_F(ComandosProyecto, TheSaveQuestionOfAProjectWithoutFolderUsesTheSameChooser)
{
    common::ObtenProyectoActual()->modificado = 1;
    // The save question is answered first; only its Yes leads on to the chooser, since there is no
    // folder to save into yet.
    dialogos->Responde(IDYES).EligeCreaCarpeta(CarpetaNueva{Proys(), "Desde pregunta"});
    EXPECT_EQ(projectdb::PreguntaGrabarProyecto(), 0);
    EXPECT_TRUE(fs::exists(Proys() / "Desde pregunta/PROY.DAT"));
    EXPECT_EQ(common::ObtenProyectoActual()->carpeta, "Desde pregunta");
}

TEST_F(ComandosProyecto, IdentificationZoneBlocksSavingWhileEdited)
{
    // The window must be shown for the focus check at the end: Qt gives no keyboard focus to a
    // widget in a hidden window.
    ventana->show();
    auto* modif = Hijo<QPushButton>("pnlIdentifProybitbtModif");
    auto* aceptar = Hijo<QPushButton>("pnlIdentifProybitbtAceptar");
    auto* nombre = Hijo<QLineEdit>("pnlIdentifProyedNombre");
    EXPECT_TRUE(nombre->isReadOnly());
    EXPECT_EQ(Hijo<QLineEdit>("pnlIdentifProyedNombreDir")->text(), "----------");

    modif->click();
    EXPECT_TRUE(ventana->HayZonaActivadaEnPestanaProyecto());
    EXPECT_FALSE(nombre->isReadOnly());
    EXPECT_FALSE(ventana->FrameLstPlanos1()->bitbtNuevo->isEnabled());
    ventana->GuardarProClick();
    ventana->GuardarcomoProClick();
    // One 863 for each of the two commands. Both are stopped before any chooser opens, which the
    // next line confirms.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(863), Texto(863)}));
    EXPECT_TRUE(dialogos->carpetasNuevas.empty());

    // Accepting stores the name and saves: a project never saved asks for its folder.
    nombre->setText("Colegio");
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Colegio"});
    aceptar->click();
    EXPECT_FALSE(ventana->HayZonaActivadaEnPestanaProyecto());
    EXPECT_EQ(common::ObtenProyectoActual()->nombre, "Colegio");
    EXPECT_TRUE(fs::exists(Proys() / "Colegio/PROY.DAT"));
    EXPECT_EQ(Hijo<QLineEdit>("pnlIdentifProyedNombreDir")->text().toStdString(), (Proys() / "Colegio").string());
    EXPECT_TRUE(ventana->FrameLstPlanos1()->bitbtNuevo->isEnabled());

    // A focused Modificar is never disabled.
    ventana->activateWindow();
    modif->setFocus();
    QApplication::processEvents();
    // Asserted, because without the focus really on this button the enabled check below would
    // prove nothing about the exception.
    ASSERT_EQ(QApplication::focusWidget(), modif);
    ventana->ActivaZonasPestanaProyecto(false);
    EXPECT_TRUE(modif->isEnabled());
    // The plan list's own Modificar does not have the focus, so the same call does disable it.
    EXPECT_FALSE(ventana->FrameLstPlanos1()->bitbtModificar->isEnabled());
    // Switches the zones back on after the direct call above.
    ventana->ActivaZonasPestanaProyecto(true);
}

TEST_F(ComandosProyecto, OpenThroughTheListThenDelete)
{
    // The written project's name is "Obra " plus its folder, so folder "Obra" is listed as "Obra
    // Obra" and "Otra" as "Obra Otra".
    EscribeProyecto("Obra", {{"PLN000001", "Planta baja"}, {"PLN000002", "Planta alta"}});
    EscribeProyecto("Otra", {});
    // Armed before the command because AbrirProClick blocks in the dialog's own event loop; the
    // action runs from a timer inside that loop.
    AlAbrir<TFormLstProys>([](TFormLstProys& d) {
        ASSERT_EQ(d.lbxProys->count(), 2);
        EXPECT_TRUE(d.bitbtProyNuevo->isVisibleTo(&d));
        d.lbxProys->setCurrentRow(0);
        d.bitbtAceptar->click();
    });
    ventana->AbrirProClick();
    const common::Proyecto* p = common::ObtenProyectoActual();
    EXPECT_EQ(p->nombre, "Obra Obra");
    EXPECT_EQ(p->carpeta, "Obra");
    // Both plan lists are filled from the same project, so each shows the two plans written above.
    EXPECT_EQ(ventana->FrameLstPlanos1()->NumFilas(), 2);
    EXPECT_EQ(ventana->FrameLstPlanos2()->NumFilas(), 2);
    EXPECT_EQ(Hijo<QLineEdit>("pnlIdentifProyedNombre")->text(), "Obra Obra");

    // Delete: the list without its New button; the question names the project.
    AlAbrir<TFormLstProys>([](TFormLstProys& d) {
        EXPECT_FALSE(d.bitbtProyNuevo->isVisibleTo(&d));
        d.lbxProys->setCurrentRow(1);
        d.bitbtAceptar->click();
    });
    dialogos->Responde(IDYES);
    ventana->BorrarProClick();
    // Exactly one message since the test began, so the open before it asked nothing either.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(305, "Obra Otra")});
    EXPECT_FALSE(fs::exists(Proys() / "Otra"));
    EXPECT_TRUE(fs::exists(Proys() / "Obra"));
}

// A Save As copy keeps the project's name: each line shows its folder, and
// Open and Delete act on the line chosen, not on the first of that name.
TEST_F(ComandosProyecto, OpenAndDeleteActOnTheChosenLineOfTwoProjectsOfOneName)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta baja"}, {"PLN000002", "Planta alta"}});
    fs::copy(Proys() / "Obra", Proys() / "Obra copia", fs::copy_options::recursive);
    // The copy is left with one plan against two in the original. With equal names, numPlanos then
    // tells which of the two was really opened.
    fs::remove(Proys() / "Obra copia" / "PLN000002");
    EscribeProyecto("Otra", {});
    // Arms the next list dialog to check its lines and accept the given row. The row is captured
    // by value because the action runs after this lambda has returned.
    auto elige = [](int fila) {
        AlAbrir<TFormLstProys>([fila](TFormLstProys& d) {
            std::vector<std::string> lineas;
            for (int i = 0; i < d.lbxProys->count(); ++i)
                lineas.push_back(d.lbxProys->item(i)->text().toStdString());
            // The folder is added in brackets only where a name occurs twice: "Obra Otra" is
            // unique and stays bare.
            EXPECT_EQ(lineas,
                      (std::vector<std::string>{"Obra Obra (Obra)", "Obra Obra (Obra copia)", "Obra Otra"}));
            d.lbxProys->setCurrentRow(fila);
            d.bitbtAceptar->click();
        });
    };
    elige(1);
    ventana->AbrirProClick();
    EXPECT_EQ(common::ObtenProyectoActual()->carpeta, "Obra copia");
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 1);

    // The copy's record names the folder it was copied from: opened, it is modified.
    elige(0);
    // Answers the save question about the copy, which counts as modified just by having been
    // opened; No lets the other project open without writing to the copy.
    dialogos->Responde(IDNO);
    ventana->AbrirProClick();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(13, "Obra Obra")});
    EXPECT_EQ(common::ObtenProyectoActual()->carpeta, "Obra");
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 2);

    // The open project is the first line; the second goes.
    elige(1);
    dialogos->Responde(IDYES);
    ventana->BorrarProClick();
    // The question carries the folder too, as the name alone would not say which of the two
    // projects goes.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(305, "Obra Obra (Obra copia)")});
    EXPECT_FALSE(fs::exists(Proys() / "Obra copia"));
    // The original still has the plan that was taken out of the copy, so the deletion did not
    // touch it.
    EXPECT_TRUE(fs::exists(Proys() / "Obra" / "PLN000002"));
}

TEST_F(ComandosProyecto, ExplorarAcceptsAProjectFileItCanReadAtLeastInPart)
{
    // Outside the projects folder, so these projects can be reached only through the Explorar
    // button and not as lines of the list.
    const fs::path fuera = raiz / "fuera";
    ::prueba::EscribeCarpetaProyecto(fuera, "Lejana", {{"PLN000001", "P"}});
    // A project file without its header chunk still counts as a project.
    fs::create_directories(fuera / "SinCabecera");
    {
        common::FormEscritura f;
        // Opened and closed with nothing written in between, which leaves a well-formed file that
        // has no header chunk.
        ASSERT_EQ(f.AbreFormEscritura("DPRO", fuera / "SinCabecera/PROY.DAT"), 0);
        ASSERT_EQ(f.CierraFormEscritura(4), 0);
    }
    fs::create_directories(fuera / "Rota");
    // Plain text instead of a project file: nothing in it can be read, so this folder must be
    // refused.
    plataforma::EscribeFicheroAtomico(fuera / "Rota/PROY.DAT", "no es un proyecto");

    dialogos->EligeCarpeta(fuera / "Rota");
    AlAbrir<TFormLstProys>([](TFormLstProys& d) {
        d.bitbtExplorar->click(); // refused: the list stays open
        EXPECT_TRUE(d.isVisible());
        // The second click takes the next scripted folder, "Lejana", and should close the dialog
        // by itself.
        d.bitbtExplorar->click();
        // If the folder was not accepted, the dialog is closed here; otherwise its event loop
        // would never end and the test would hang instead of failing.
        if (d.isVisible())
            d.done(TFormLstProys::Nada);
    });
    dialogos->EligeCarpeta(fuera / "Lejana");
    ventana->AbrirProClick();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(450, (fuera / "Rota").string())});
    EXPECT_EQ(common::ObtenProyectoActual()->nombre, "Obra Lejana");
    // Opening a project from elsewhere moves the project path to the folder that contains it, here
    // fuera.
    EXPECT_EQ(common::ObtenPathProy(), fuera);

    dialogos->EligeCarpeta(fuera / "SinCabecera");
    // Built directly rather than through the open command, so that the dialog's result and chosen
    // folder can be read on their own.
    TFormLstProys lista(ventana.get(), nullptr, "", "", false);
    AlAbrir<TFormLstProys>([](TFormLstProys& d) {
        d.bitbtExplorar->click();
        if (d.isVisible())
            d.done(TFormLstProys::Nada);
    });
    EXPECT_EQ(lista.exec(), TFormLstProys::Abrir);
    EXPECT_EQ(lista.DirectorioElegido(), fuera / "SinCabecera");
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(ComandosProyecto, AnUnwritableProjectFolderIsToldAndTheOldSaveIsKept)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta"}});
    // Only the write step on this one folder fails. dir is captured by value because the function
    // stays installed until TearDown, after the test's locals are gone.
    common::InyectaFalloSonda([dir](common::PasoSonda paso, const fs::path& carpeta) {
        return paso == common::PasoSonda::Escritura && carpeta == dir;
    });
    // No row is set: accepting the list as it opens takes its one project.
    AlAbrir<TFormLstProys>([](TFormLstProys& d) { d.bitbtAceptar->click(); });
    ventana->AbrirProClick();
    // An unwritable folder does not stop the open: it is told with 319, and the save further down
    // works on this project.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(319, "Obra Obra")});

    // A snapshot of the folder's files and their contents, compared after the failed save to show
    // that no file was changed, added or lost.
    const auto antes = ContenidoCarpeta(dir);
    common::ObtenProyectoActual()->descripcion = "cambiada";
    common::ObtenProyectoActual()->modificado = 1;
    ventana->GuardarProClick();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{Texto(81) + "\n\n" + common::TextoConValor(316, dir.string())});
    EXPECT_EQ(ContenidoCarpeta(dir), antes);
    EXPECT_EQ(common::ObtenProyectoActual()->modificado, 1);
}

// A Save as that fails half way (the projects folder full when the copy is put in place), or
// finds the folder not writable, says 81 and leaves the project modified. The folder it made
// goes, so that the retry asks nothing; a folder that was there before, or that something
// else was put in meanwhile, stays.
TEST_F(ComandosProyecto, AFailedSaveAsRemovesOnlyTheEmptyFolderItMade)
{
    // One way for the Save as to fail. que labels the failures, and queda says whether the folder
    // must still exist afterwards.
    struct Caso {
        const char* que;
        bool existia;       // chosen and confirmed for overwriting
        bool ficheroAjeno;  // a file of the user's comes into it during the save
        bool noEscribible;  // the folder's probe finds it not writable: nothing is copied
        bool queda;
    };
    const Caso casos[] = {
        {"made by the Save as", false, false, false, false},
        {"made, found not writable", false, false, true, false},
        {"there before, empty", true, false, false, true},
        {"there before, with a file of the user's", true, true, false, true},
        {"made, a file of the user's put in it meanwhile", false, true, false, true},
    };
    for (const Caso& c : casos) {
        const fs::path dir = Proys() / "Copia";
        // Earlier rounds can leave the folder behind, with a user's file or a whole saved project
        // in it.
        fs::remove_all(dir);
        if (c.existia)
            fs::create_directory(dir);
        if (c.existia && c.ficheroAjeno)
            plataforma::EscribeFicheroAtomico(dir / "notas.txt", "mías");
        common::Proyecto* p = common::ObtenProyectoActual();
        p->nombre = "Hospital";
        // The same project object serves every round, so it is put back to never saved; a
        // successful retry before this had given it a folder.
        p->carpeta.clear();
        p->guardado = 0;
        // Every folder rename fails as on a full disk. In the last case the user's file is written
        // just before that, when the new folder already exists but has not been cleaned up yet.
        projectdb::InyectaRenombreCarpetas([&](const fs::path&, const fs::path&, unsigned) {
            if (!c.existia && c.ficheroAjeno)
                plataforma::EscribeFicheroAtomico(dir / "notas.txt", "mías");
            return ENOSPC;
        });
        common::InyectaFalloSonda([&](common::PasoSonda paso, const fs::path& carpeta) {
            return c.noEscribible && paso == common::PasoSonda::Escritura && carpeta == dir;
        });
        dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Copia"});
        if (c.existia)
            dialogos->Responde(IDYES);
        ventana->GuardarcomoProClick();
        // Both hooks hold the round's variables by reference, so they must go before the round
        // ends. The retry below also needs renames that work, and TearDown resets only the probe.
        projectdb::InyectaRenombreCarpetas({});
        common::InyectaFalloSonda({});

        std::vector<std::string> esperados{c.noEscribible ? Texto(81) + "\n\n" + common::TextoConValor(316, dir.string())
                                                          : Texto(81)};
        // For a folder that was there before, the overwrite question comes ahead of the failure:
        // 448, then 81.
        if (c.existia)
            esperados.insert(esperados.begin(), common::TextoConValor(448, dir.string()));
        EXPECT_EQ(Mensajes(), esperados) << c.que;
        EXPECT_EQ(p->nombre, "Hospital") << c.que;
        // After a failed copy the chosen name stays in carpeta even when the folder itself was
        // removed, as in the first case; an unwritable folder never gets that far and leaves it
        // empty.
        EXPECT_EQ(p->carpeta, c.noEscribible ? "" : "Copia") << c.que;
        // The first case's retry leaves this at 0 and nothing above resets it, so the 1 expected
        // in the second case comes from the failed Save as itself.
        EXPECT_EQ(p->modificado, 1) << c.que;
        EXPECT_EQ(p->guardado, 0) << c.que;
        EXPECT_EQ(fs::exists(dir), c.queda) << c.que;
        if (c.ficheroAjeno) {
            // The user's file must be the only content: no part of the project may stay beside it.
            EXPECT_EQ(ContenidoCarpeta(dir), (std::map<std::string, std::string>{{"notas.txt", "mías"}})) << c.que;
        }
        // No entry starting with ".Copia" may be left next to the target either, whatever the
        // outcome for the folder.
        for (const auto& e : fs::directory_iterator(Proys()))
            EXPECT_FALSE(e.path().filename().string().starts_with(".Copia")) << c.que << ": " << e.path();
        // Only the first two cases go on to the retry; a folder that stayed would bring up the
        // overwrite question again.
        if (c.queda)
            continue;

        // Room again: the retry saves into a folder it makes, without a question.
        dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Copia"});
        ventana->GuardarcomoProClick();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{}) << c.que;
        EXPECT_TRUE(fs::exists(dir / "PROY.DAT")) << c.que;
        EXPECT_EQ(p->modificado, 0) << c.que;
    }
}

TEST_F(ComandosProyecto, AProjectWithoutCatalogueTakesTheOneOfItsPrices)
{
    const fs::path dir = EscribeProyecto("Precios", {});
    {
        // Its product list has prices in euros.
        auto t = plataforma::TablaDbf::Abre(dir / "LUMPRES.DBF");
        ASSERT_TRUE(t);
        t->AsignaEntero(0, t->IndiceCampo("PRICE"), 12);
        // Saved within the block, so the table object is gone before the program opens the same
        // folder.
        ASSERT_TRUE(t->Guarda());
    }
    AlAbrir<TFormLstProys>([](TFormLstProys& d) { d.bitbtAceptar->click(); });
    ventana->AbrirProClick();
    const common::Proyecto* p = common::ObtenProyectoActual();
    EXPECT_EQ(p->nombre, "Obra Precios");
    ASSERT_TRUE(p->catalogo);
    EXPECT_EQ(p->catalogo->id, "EUR_000");
    // Taking a catalogue changes the project, so it is modified as soon as it is open.
    EXPECT_EQ(p->modificado, 1);
    EXPECT_EQ(ObtenCatalogoActual(), "EUR_000");
}

// A project made with a new-style working catalogue names it in its record: reopened, its
// calculation reads the photometric files of that catalogue, not of the older edition.
TEST_F(ComandosProyecto, AProjectMadeHereReopensWithItsOwnCatalogue)
{
    const std::string id = "EUR_ES_261201";
    ::prueba::InstalaCatalogoPar(raiz / "cat", common::FicheroConfiguracion(), "", {id});
    // Noted now, to be compared after reopening, when another catalogue has been current in
    // between.
    const std::string distLum = DirDistLumCatalogo(id);
    ASSERT_FALSE(distLum.empty());
    LiberaVersionCatalogoTrabajo();
    ventana->NuevoProClick();
    ASSERT_EQ(ObtenCatalogoActual(), id);
    dialogos->EligeCreaCarpeta(CarpetaNueva{Proys(), "Con catalogo"});
    ventana->GuardarProClick();
    ASSERT_TRUE(fs::exists(Proys() / "Con catalogo/PROY.DAT"));

    // Another catalogue in use meanwhile.
    PonCatalogoActual("EUR_000", "EUR", 2, 1, "Antiguo");
    AlAbrir<TFormLstProys>([](TFormLstProys& d) { d.bitbtAceptar->click(); });
    ventana->AbrirProClick();
    EXPECT_TRUE(Mensajes().empty());
    const common::Proyecto* p = common::ObtenProyectoActual();
    EXPECT_EQ(p->carpeta, "Con catalogo");
    ASSERT_TRUE(p->catalogo);
    EXPECT_EQ(p->catalogo->id, id);
    EXPECT_EQ(p->modificado, 0);
    // "EUR_000" was made current just before the open, so getting this id back shows that it was
    // taken from the project's record.
    EXPECT_EQ(ObtenCatalogoActual(), id);
    EXPECT_EQ(ObtenDirDistLumCatalogoActual(), distLum);
    EXPECT_EQ(ObtenVersionCatalogoTrabajo(), id);
    // Released again so that the version taken by the open is not carried into the next test.
    LiberaVersionCatalogoTrabajo();
}

TEST_F(ComandosProyecto, TheListsNewButtonRunsTheWholeNewCommand)
{
    common::ObtenProyectoActual()->nombre = "Antes";
    common::ObtenProyectoActual()->modificado = 1;
    AlAbrir<TFormLstProys>([](TFormLstProys& d) { d.bitbtProyNuevo->click(); });
    // Open asks to save the modified project, and then New asks again.
    dialogos->Responde(IDNO).Responde(IDNO);
    ventana->AbrirProClick();
    const auto mensajes = Mensajes();
    // At least two, since New may show further boxes of its own; only the first two are fixed. The
    // assert also guards the indexing below.
    ASSERT_GE(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0], common::TextoConValor(13, "Antes"));
    EXPECT_EQ(mensajes[1], common::TextoConValor(13, "Antes"));
    // Shows that New went on to replace the project after both questions were declined.
    EXPECT_NE(common::ObtenProyectoActual()->nombre, "Antes");
}

} // namespace
} // namespace mainwindow::prueba
