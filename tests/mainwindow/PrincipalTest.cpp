/*
 * Drives the main window the way a user would and checks the texts, layout, dialogs and plan lists
 * it shows. Two fixtures extend EntornoPrincipal: one uses the window as it starts, the other
 * first opens a project with three plans. Expected texts are looked up by number through Texto()
 * at the moment of the check, so one comparison serves both languages. Language, display mode and
 * the data made by CreaTramasPrograma() live outside the window, so tests that change them
 * directly put them back at the end. Answers to dialogs are given with Responde() before the
 * action that opens the dialog.
 */
#include "EntornoPrincipal.h"
#include "calculation/Calculo.h"
#include "calculation/Visualizacion.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "calculation/windows/TFormVenResultados.h"

#include "common/Idiomas.h"
#include "mainwindow/TFrameProdPresel.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/ui/IconoImpresora.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/TFormVenEdicion.h"

#include "gui/ControlesSolapados.h"
#include "gui/OpcionesCortadas.h"
#include "gui/TextosEnEspanol.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <set>

namespace mainwindow::prueba {
namespace {

using plataforma::IDNO;
using plataforma::IDYES;

// Every caption and hint of the main window, from the message table.
const std::set<int> kIdsVentana = {
    887, 888, 889, 890, 891, 892, 893, 894, 895, 896, 897, 898, 899, 900, 901, 902, 903, 905, 906,  // menus
    907, 908, 909, 910, 911, 918, 486, 488, 912, 913, 914, 974,                                    // project tab
    864, 866, 867, 868, 869, 870, 871, 872, 873, 874, 875, 878, 879, 880, 881, 882, 883,           // actions
    1164, 1165, 1166, 1167, 1168, 1169,                                                            // tool bar
    917, 886,                                                                                      // plans tab
};

// Reads back from the screen what one table entry should have set. An object of a kind not handled
// here yields an empty string, so its entry fails the comparison instead of being skipped.
QString Mostrado(const TFormPrincipal::EntradaTexto& e, QTabWidget* pestanas)
{
    using D = TFormPrincipal::Destino;
    // Tested first because the entry's object is the page itself, while its title belongs to the
    // tab widget and must be found through the page's index.
    if (e.destino == D::TituloPestana)
        return pestanas->tabText(pestanas->indexOf(static_cast<QWidget*>(e.objeto)));
    // A QAction is not a QWidget, so it needs its own branch before the widget cast below.
    if (auto* a = qobject_cast<QAction*>(e.objeto))
        return e.destino == D::Pista ? a->toolTip() : a->text();
    auto* w = qobject_cast<QWidget*>(e.objeto);
    if (e.destino == D::Pista)
        return w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return {};
}

// Helpers for the tests on texts and language; they read the live window each time, so they can be
// called again after every switch.
class Principal : public EntornoPrincipal {
protected:
    // Compares each entry with the message table in the language now in force. EXPECT rather than
    // ASSERT lets one run report all the wrong texts, each with its object's name.
    void ExpectTextosDeLaTabla()
    {
        auto* pestanas = Hijo<QTabWidget>("pestanas");
        for (const auto& e : ventana->TablaTextos())
            EXPECT_EQ(Mostrado(e, pestanas).toStdString(), Texto(e.id)) << e.objeto->objectName().toStdString();
    }
    // Returns the menu's actions in order, hidden ones included, so callers that count languages
    // must test isVisible(). The position is used as the language number: triggering item 1 makes
    // ObtenIdiomaActual() return 1.
    std::vector<QAction*> ItemsIdioma()
    {
        std::vector<QAction*> r;
        for (QAction* a : Hijo<QMenu>("mnuIdiomas")->actions())
            r.push_back(a);
        return r;
    }
    // Builds a new button box at each call, because the standard button takes its caption from the
    // translation installed when it is created.
    static std::string TextoCancelar()
    {
        QDialogButtonBox caja(QDialogButtonBox::Cancel);
        return caja.button(QDialogButtonBox::Cancel)->text().toStdString();
    }
};

TEST_F(Principal, OneTableCarriesEveryCaptionAndHint)
{
    std::set<int> ids;
    for (const auto& e : ventana->TablaTextos())
        ids.insert(e.id);
    // Comparing whole sets catches both a missing number and an unexpected one. Repeated numbers
    // collapse in the set and go unnoticed.
    EXPECT_EQ(ids, kIdsVentana);
    ExpectTextosDeLaTabla();
    // The fold button's hint depends on whether the search panel is open, 884 when folded and 885
    // when open, so it is checked apart from the fixed table.
    EXPECT_EQ(Hijo<QToolButton>("pnlBusquedabitbtDesplegar")->toolTip().toStdString(), Texto(884));
}

TEST_F(Principal, LanguageMenuSwitchesEveryTextAndMovesTheCheck)
{
    ventana->show();
    // Spanish alone: one visible item, checked.
    common::ReiniciaIdiomas();
    common::InicializaIdioma();
    ventana->ConstruyeMenuIdiomas();
    int visibles = 0;
    // Adds each bool as 0 or 1, which gives the number of visible languages.
    for (QAction* a : ItemsIdioma())
        visibles += a->isVisible();
    EXPECT_EQ(visibles, 1);
    EXPECT_TRUE(ItemsIdioma().front()->isChecked());

    // The English file has to be in the program folder before the languages are initialised again
    // and the menu rebuilt; the first half of the test showed that without it only one item is
    // visible.
    fs::copy_file(fs::path(VELMO_BIN_DIR) / "velmo_en.lng", raiz / "prog/velmo_en.lng");
    common::ReiniciaIdiomas();
    common::InicializaIdioma();
    ventana->ConstruyeMenuIdiomas();
    std::vector<QAction*> items = ItemsIdioma();
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[0]->isVisible() && items[1]->isVisible());
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    // Keeps the Spanish text of one menu caption, to prove later that the switch changed the table
    // and that switching back restored it.
    const std::string archivo = Texto(887);

    // Unfolds the search panel before the switch, so that the hint in force is 885 and not the
    // initial 884.
    ventana->pnlBusquedabitbtDesplegarClick();
    ASSERT_EQ(items[1]->objectName(), "idioma1");
    items[1]->trigger();
    EXPECT_EQ(common::ObtenIdiomaActual(), 1);
    EXPECT_NE(Texto(887), archivo);
    ExpectTextosDeLaTabla();
    // The actions are fetched again after the switch, so the checks don't depend on the menu
    // having kept the same objects.
    items = ItemsIdioma();
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    // The fold button's hint follows the open panel.
    EXPECT_EQ(Hijo<QToolButton>("pnlBusquedabitbtDesplegar")->toolTip().toStdString(), Texto(885));

    items[0]->trigger();
    EXPECT_EQ(Texto(887), archivo);
    ExpectTextosDeLaTabla();
    // The language state is global to the process; without this reset the next test would start
    // with the languages found here.
    common::ReiniciaIdiomas();
    common::RestableceTextos();
}

// Texts that are set from what the program shows, not only at creation, follow a switch at
// once: the results palette's second height, the project tab's catalogue chooser and total,
// and the prompt of the status bar.
TEST_F(Principal, EveryShownTextFollowsASwitchOfLanguage)
{
    fs::copy_file(fs::path(VELMO_BIN_DIR) / "velmo_en.lng", raiz / "prog/velmo_en.lng");
    common::ReiniciaIdiomas();
    common::InicializaIdioma();
    ventana->ConstruyeMenuIdiomas();
    // The results windows used below need this data; the matching LiberaTramasPrograma() stands at
    // the end of the test.
    ASSERT_TRUE(calculation::CreaTramasPrograma());
    ventana->resize(1280, 720);
    ventana->show();
    auto* pestanas = Hijo<QTabWidget>("pestanas");
    // The project tab with the catalogue chooser filled: the catalogue is not running and
    // carries no prices.
    ventana->FrameProdPresel1()->RellenaComboBoxCatalogos();
    // The Spanish texts are saved so that the test can show the English ones differ. If they were
    // equal, the checks after the switch would pass even when nothing had been refreshed.
    const std::string noDisponible = Texto(352), nd = Texto(259);
    // Searches within the item because its text may hold more than the message; the price label,
    // in contrast, must equal its message exactly.
    ASSERT_TRUE(ventana->FrameProdPresel1()->cbCatalogos->itemText(0).toStdString().find(noDisponible) != std::string::npos);
    ASSERT_EQ(ventana->FrameProdPresel1()->lbPrecioTotal->text().toStdString(), nd);
    // The plans tab showing the results of a plan with one height, and a zoom under way.
    planedit::TFormTrabajo* trabajo = ventana->Trabajo();
    trabajo->MuestraVenResultados();
    auto* paleta = static_cast<calculation::TFormPaletaResultados*>(trabajo->PaletaResultados());
    ASSERT_EQ(paleta->rbAltura2->text().toStdString(), Texto(359));
    // Starting a zoom puts prompt 1010 in the status bar, a text that is there only while the
    // operation is under way.
    trabajo->VentanaActual()->IniciaZoom(false);
    ASSERT_EQ(trabajo->TextoPanel(planedit::PanelAviso), Texto(1010));

    ItemsIdioma().at(1)->trigger();
    // These are preconditions: if the language or the two messages had not changed, the
    // expectations that follow would prove nothing.
    ASSERT_EQ(common::ObtenIdiomaActual(), 1);
    ASSERT_NE(Texto(352), noDisponible);
    ASSERT_NE(Texto(259), nd);

    EXPECT_NE(ventana->FrameProdPresel1()->cbCatalogos->itemText(0).toStdString().find(Texto(352)), std::string::npos);
    EXPECT_EQ(ventana->FrameProdPresel1()->lbPrecioTotal->text().toStdString(), Texto(259));
    EXPECT_EQ(paleta->rbAltura2->text().toStdString(), Texto(359));
    EXPECT_EQ(trabajo->TextoPanel(planedit::PanelAviso), Texto(1010));
    // Nothing else shown stays Spanish, on either tab; the title strip names the project and
    // the plan, which keep the names they were given.
    for (int p = 0; p < pestanas->count(); ++p) {
        pestanas->setCurrentIndex(p);
        // Lets the newly selected page finish its pending layout and painting before its texts are
        // collected.
        QApplication::processEvents();
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the texts that stayed Spanish.
        EXPECT_EQ(TextosEnEspanol(*ventana, {QStringLiteral("pnlNombrePlano")}), std::vector<std::string>{})
            << pestanas->tabText(p).toStdString();
    }

    // The way back is checked too, as a refresh could work in one direction only.
    ItemsIdioma().at(0)->trigger();
    EXPECT_EQ(paleta->rbAltura2->text().toStdString(), Texto(359));
    EXPECT_EQ(trabajo->TextoPanel(planedit::PanelAviso), Texto(1010));
    calculation::LiberaTramasPrograma();
    common::ReiniciaIdiomas();
    common::RestableceTextos();
}

// The plan windows draw texts of their own from the message table, which a switch of
// language changes under them: the switch repaints the work area, so the results window's
// route graph takes the new language's title with no other event (it had stayed Spanish
// until the window was repainted for another reason).
TEST_F(Principal, TheRouteGraphTitleFollowsASwitchOfLanguageAtOnce)
{
    fs::copy_file(fs::path(VELMO_BIN_DIR) / "velmo_en.lng", raiz / "prog/velmo_en.lng");
    common::InicializaIdioma();
    ventana->ConstruyeMenuIdiomas();
    ASSERT_TRUE(calculation::CreaTramasPrograma());
    ventana->resize(1280, 720);
    ventana->show();
    ventana->ActivaPestanaPlanos();
    // The mode is set before the results window is shown, so that it draws the route graph. It is
    // global, and the end of the test returns it to ModoTramas.
    calculation::PonModoVisualizacion(calculation::ModoRecorridos);
    planedit::TFormTrabajo* trabajo = ventana->Trabajo();
    trabajo->MuestraVenResultados();
    auto* resultados = dynamic_cast<calculation::TFormVenResultados*>(trabajo->VenResultados());
    ASSERT_TRUE(resultados);
    // Paints once in Spanish to fix a known starting title; from here on the test never asks for a
    // repaint itself.
    resultados->Repinta();
    QApplication::processEvents();
    const std::string espanol = Texto(62); // no calculation yet
    ASSERT_EQ(resultados->GraficoRecorrido().Titulo(), espanol);

    // English first, then back to Spanish, so both directions start from a title in the other
    // language.
    for (const int idioma : {1, 0}) {
        ItemsIdioma().at(idioma)->trigger();
        ASSERT_EQ(common::ObtenIdiomaActual(), idioma);
        // One line covers both turns: for language 1 both sides are false because the text must
        // differ, and for language 0 both are true because it must be the Spanish one again.
        ASSERT_EQ(Texto(62) == espanol, idioma == 0);
        // Only delivers events already pending. If the switch had not requested a repaint, the
        // title would still be the previous one.
        QApplication::processEvents();
        EXPECT_EQ(resultados->GraficoRecorrido().Titulo(), Texto(62)) << idioma;
    }
    EXPECT_EQ(Texto(62), espanol);
    calculation::PonModoVisualizacion(calculation::ModoTramas);
    calculation::LiberaTramasPrograma();
    common::ReiniciaIdiomas();
    common::RestableceTextos();
}

TEST_F(Principal, OnlyThePrintButtonShowsAPrinter)
{
    // Both icons are rendered at the same size, 22, because images of different sizes would never
    // compare equal.
    const QImage impresora = plataforma::IconoImpresora().pixmap(22).toImage();
    // Comparing two booleans checks both sides of the rule: the print button must match the
    // printer image and the other five must not.
    for (const char* nombre : {"bitbtNuevoPro", "bitbtAbrirPro", "bitbtGuardarPro", "bitbtImprimirPro",
                               "bitbtExportarProRTF", "bitbtExportPresu"})
        EXPECT_EQ(Hijo<QToolButton>(nombre)->icon().pixmap(22).toImage() == impresora,
                  std::string_view(nombre) == "bitbtImprimirPro")
            << nombre;
}

TEST_F(Principal, QtsOwnButtonsFollowTheLanguage)
{
    // The Spanish captions come from Qt's own translation file, which some installations lack; the
    // test is then skipped, not failed.
    if (!fs::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_es.qm"))
        GTEST_SKIP() << "Qt's Spanish translation is not installed";
    fs::copy_file(fs::path(VELMO_BIN_DIR) / "velmo_en.lng", raiz / "prog/velmo_en.lng");
    common::ReiniciaIdiomas();
    // With the languages reset no translation is active, so Qt's built-in English shows. The last
    // line expects the same, which proves the reset removes the Spanish translation.
    EXPECT_EQ(TextoCancelar(), "Cancel");
    common::InicializaIdioma();
    EXPECT_EQ(TextoCancelar(), "Cancelar");
    // Calls the switch directly, without the menu, so the test covers the language module alone.
    common::CambiaIdioma(1);
    EXPECT_EQ(TextoCancelar(), "Cancel");
    common::CambiaIdioma(0);
    EXPECT_EQ(TextoCancelar(), "Cancelar");
    common::ReiniciaIdiomas();
    common::RestableceTextos();
    EXPECT_EQ(TextoCancelar(), "Cancel");
}

// The project tab on a laptop screen and up: each grid shows four rows and nothing collapses,
// while the description box yields; on the screen it was drawn for, the zones keep their height.
TEST_F(Principal, TheProjectTabOnALaptopScreenShowsFourRowsInEachGrid)
{
    // A window size and the least number of whole rows each grid must show at that size.
    struct Caso {
        QSize ventana;
        int filas;
    };
    for (const Caso c : {Caso{{1280, 720}, 4}, Caso{{1366, 768}, 4}, Caso{{1920, 1080}, 4}}) {
        ventana->resize(c.ventana);
        ventana->show();
        QApplication::processEvents();
        const std::string talla = std::to_string(c.ventana.width()) + "x" + std::to_string(c.ventana.height());
        // Qt does not let resize() go below a window's minimum size, so a layout that needs more
        // room shows up here as a larger size.
        EXPECT_EQ(ventana->size(), c.ventana) << talla << ": the window needs more than the screen";
        // The viewport excludes the column titles, and the integer division counts whole rows
        // only: with rows of 30 pixels, 119 gives 3 and fails, 120 gives 4 and passes.
        for (const QTableView* rejilla : {ventana->FrameLstPlanos1()->Rejilla(), ventana->FrameProdPresel1()->Rejilla()})
            EXPECT_GE(rejilla->viewport()->height() / rejilla->verticalHeader()->defaultSectionSize(), c.filas)
                << talla << " " << rejilla->objectName().toStdString();
        QWidget* pagina = Hijo<QTabWidget>("pestanas")->widget(0);
        for (const QWidget* w : pagina->findChildren<QWidget*>()) {
            // isVisibleTo() asks whether the control would show if the page did, so the result
            // doesn't depend on the tab in front. Controls hidden on purpose are left out.
            if (!w->isVisibleTo(pagina) || !(qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                                             qobject_cast<const QLineEdit*>(w)))
                continue;
            // A control lower than its own minimum hint has been squeezed by the layout, even if
            // it is still partly visible.
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << talla << " " << w->objectName().toStdString();
        }
        // The two zones must reach 185 pixels at all three sizes, not only at the largest.
        EXPECT_GE(Hijo<QWidget>("pnlIdentifProy")->height(), 185) << talla;
        EXPECT_GE(Hijo<QWidget>("pnlPortadaInforme")->height(), 185) << talla;
    }
}

// On a small screen, at a middle size and at the smallest size the window allows, in both
// languages: no control lies over another on either tab, in any of the three palettes or
// in the plan search panel, and every control can be brought into view whole.
TEST_F(Principal, NoControlLiesOverAnotherAndEveryOneCanBeReachedAtAnySize)
{
    ASSERT_TRUE(calculation::CreaTramasPrograma());
    ventana->show();
    auto* pestanas = Hijo<QTabWidget>("pestanas");
    planedit::TFormTrabajo* trabajo = ventana->Trabajo();
    // Faults are gathered over all languages, sizes and palettes and reported together, so one run
    // gives the complete list.
    std::vector<std::string> fallos;
    std::string donde;
    // Inspects only the tab in front, so the caller must select the tab and the palette first.
    // Events are processed beforehand because the checks read final positions.
    auto mira = [&](const char* que) {
        QApplication::processEvents();
        const QWidget& pagina = *pestanas->currentWidget();
        for (const std::string& s : ControlesSolapados(pagina))
            fallos.push_back(donde + que + ": " + s);
        for (const std::string& s : ControlesFueraDeVista(pagina))
            fallos.push_back(donde + que + ": " + s);
    };
    ASSERT_TRUE(EnCadaIdioma([&] {
        // Must come before the size list: minimumSize() is then read with this language's captions
        // in place, which may need a different width.
        ventana->ActualizaTextos();
        for (const QSize talla : {QSize(1024, 600), QSize(560, 420), ventana->minimumSize()}) {
            ventana->resize(talla);
            // Records the size the window really took, which can exceed the one requested. Message
            // 907, being translated, tells which language a fault belongs to.
            donde = Texto(907) + " " + std::to_string(ventana->width()) + "x" + std::to_string(ventana->height()) + " ";
            pestanas->setCurrentIndex(0);
            mira("project tab");
            pestanas->setCurrentIndex(1);
            trabajo->MuestraVenRecintos();
            mira("plan palette");
            trabajo->MuestraVenProductos();
            mira("products palette");
            trabajo->MuestraVenResultados();
            mira("results palette");
            ventana->pnlBusquedabitbtDesplegarClick();
            mira("search panel");
            // The same call folds the panel again, so the next size starts with it closed.
            ventana->pnlBusquedabitbtDesplegarClick();
        }
    }));
    // Brings the window's captions in line with the language in force after the loop.
    ventana->ActualizaTextos();
    std::string lista;
    for (const std::string& f : fallos)
        lista += "\n  " + f;
    EXPECT_TRUE(fallos.empty()) << fallos.size() << " faults:" << lista;
    calculation::LiberaTramasPrograma();
}

TEST_F(Principal, TheSearchPanelFoldsAndReopens)
{
    ventana->show();
    auto* split = Hijo<QSplitter>("splitNavegar");
    auto* boton = Hijo<QToolButton>("pnlBusquedabitbtDesplegar");
    ventana->ActivaPestanaPlanos();
    // Folded, the panel keeps a width of 2 and not 0; open, it takes 257.
    EXPECT_EQ(split->sizes().value(0), 2);
    ventana->ReabrePanelBusqueda(); // folded: nothing
    EXPECT_EQ(split->sizes().value(0), 2);
    boton->click();
    EXPECT_EQ(split->sizes().value(0), 257);
    EXPECT_EQ(boton->toolTip().toStdString(), Texto(885));
    // Dragged partly open, a press on the plan folds it.
    QSplitterHandle* asa = split->handle(1);
    // In a QSplitter handle 1 is the one between the first two widgets. Dragging it 137 to the
    // left should leave about 257 - 137 = 120, but the test only requires less than 257.
    const QPoint desde = asa->rect().center();
    QTest::mousePress(asa, Qt::LeftButton, {}, desde);
    QTest::mouseMove(asa, desde - QPoint(137, 0));
    QTest::mouseRelease(asa, Qt::LeftButton, {}, desde - QPoint(137, 0));
    EXPECT_LT(split->sizes().value(0), 257);
    EXPECT_EQ(boton->toolTip().toStdString(), Texto(885)); // dragging leaves the hint
    // The same call that did nothing on the folded panel now folds it, as it is still partly open;
    // the hint goes back to 884 with it.
    ventana->ReabrePanelBusqueda();
    EXPECT_EQ(split->sizes().value(0), 2);
    EXPECT_EQ(boton->toolTip().toStdString(), Texto(884));
}

TEST_F(Principal, LeavingAProjectWithoutPlansAsksToCreateOne)
{
    ventana->show();
    auto* pestanas = Hijo<QTabWidget>("pestanas");
    // The tab is clicked with the mouse, not selected by index, so the window's reaction to a real
    // change of tab is what gets tested.
    const QRect tab = pestanas->tabBar()->tabRect(1);
    dialogos->Responde(IDNO);
    QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, tab.center());
    EXPECT_EQ(pestanas->currentIndex(), 0);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(1183)});

    // Yes, then the plan dialog cancelled: still no plan, the project tab stays.
    dialogos->Responde(IDYES);
    // Registered before the click because the dialog opens while the click is being handled;
    // control would not return here to cancel it.
    AlAbrir<QDialog>([](QDialog& d) { d.reject(); });
    QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, tab.center());
    EXPECT_EQ(pestanas->currentIndex(), 0);
}

TEST_F(Principal, ClosingAsksToSaveAndCancelKeepsTheWindow)
{
    ventana->show();
    // Marks the project as changed, which is what makes closing ask whether to save.
    common::ObtenProyectoActual()->modificado = 1;
    dialogos->Responde(plataforma::IDCANCEL);
    // close() returns false when the window refuses the close event, here after Cancel; with No it
    // closes and returns true.
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    dialogos->Responde(IDNO);
    EXPECT_TRUE(ventana->close());
}

// --- the plan lists --------------------------------------------------------------------

class ListaPlanos : public EntornoPrincipal {
protected:
    // The project is written and opened before the tab is loaded from it. File order (Beta, Alfa%,
    // O'Neil) differs from name order (Alfa%, Beta, O'Neil), so a sort by the wrong column shows;
    // the % and the apostrophe serve the search test.
    void SetUp() override
    {
        EntornoPrincipal::SetUp();
        EscribeProyecto("Obra", {{"PLN000001", "Beta"}, {"PLN000002", "Alfa%"}, {"PLN000003", "O'Neil"}});
        ASSERT_EQ(projectdb::AbreProyecto("Obra"), 0);
        ventana->CargaPestanaProyecto();
        lista = ventana->FrameLstPlanos1();
    }
    // Reads the first column from the model, so the result is the order on display. The frame is a
    // parameter because the window has two lists.
    std::vector<std::string> Nombres(TFrameLstPlanos* f)
    {
        std::vector<std::string> r;
        auto* m = f->Rejilla()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r.push_back(m->index(i, 0).data().toString().toStdString());
        return r;
    }
    // A column with no font of its own counts as not bold.
    bool Negrita(int columna)
    {
        const QVariant f = lista->Rejilla()->model()->headerData(columna, Qt::Horizontal, Qt::FontRole);
        return f.isValid() && f.value<QFont>().bold();
    }
    TFrameLstPlanos* lista = nullptr;
};

TEST_F(ListaPlanos, TitlesSortAndToggle)
{
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"Alfa%", "Beta", "O'Neil"}));
    EXPECT_TRUE(Negrita(0));
    lista->dbgPlanosTitleClick(0);
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"O'Neil", "Beta", "Alfa%"}));
    lista->dbgPlanosTitleClick(0);
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"Alfa%", "Beta", "O'Neil"}));
    // Another column sorts ascending, and only its title is bold.
    lista->dbgPlanosTitleClick(0);
    // The list was left descending just before, so an ascending result shows that a new column
    // resets the direction and doesn't inherit it.
    lista->dbgPlanosTitleClick(3);
    EXPECT_EQ(lista->ColumnaOrden(), "nombreFichPlano");
    EXPECT_TRUE(lista->OrdenAscendente());
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"Beta", "Alfa%", "O'Neil"}));
    EXPECT_FALSE(Negrita(0));
    EXPECT_TRUE(Negrita(3));
    // The hidden identifier column is no sort key.
    lista->dbgPlanosTitleClick(4);
    // Clicking column 4 must leave the previous key in place.
    EXPECT_EQ(lista->ColumnaOrden(), "nombreFichPlano");
}

TEST_F(ListaPlanos, SearchMatchesTheTextLiterally)
{
    struct Caso {
        const char* texto;
        std::vector<std::string> nombres;
    };
    // The apostrophe would end an unescaped SQL string, while % and _ are LIKE wildcards: taken as
    // such, _ would match all three plans, not none. "bet" finds Beta regardless of case, and
    // PLN000003 is found by its file name.
    for (const Caso& c : {Caso{"'", {"O'Neil"}}, Caso{"%", {"Alfa%"}}, Caso{"_", {}}, Caso{"bet", {"Beta"}},
                          Caso{"PLN000003", {"O'Neil"}}}) {
        SCOPED_TRACE(c.texto);
        lista->edBusqueda->setText(QString::fromUtf8(c.texto));
        lista->rbTexto->click();
        EXPECT_EQ(Nombres(lista), c.nombres);
    }
    lista->rbTodos->click();
    EXPECT_EQ(Nombres(lista).size(), 3u);
}

TEST_F(ListaPlanos, OpeningTheCurrentPlanDoesNotReloadIt)
{
    lista->LocalizaPlano("00000000-0000-0000-0000-000000000001");
    lista->bitbtVisualizarClick();
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Beta");
    EXPECT_TRUE(ventana->MuestraPestanaPlanos());
    // Changed only in memory, as a marker: reading the plan again from the project would replace
    // it.
    common::ObtenPlanoActual()->descripcion = "en memoria";
    ventana->MuestraPestanaProyecto();
    lista->LocalizaPlano("00000000-0000-0000-0000-000000000001");
    lista->bitbtVisualizarClick();
    EXPECT_EQ(common::ObtenPlanoActual()->descripcion, "en memoria");
}

TEST_F(ListaPlanos, TheWheelMovesOneRow)
{
    ventana->show();
    QTableView* rejilla = lista->Rejilla();
    rejilla->selectRow(0);
    rejilla->setFocus();
    // Sends the event straight to the viewport, so it is handled before the call returns. One
    // usual wheel notch is 120, negative towards the user, so -360 stands for three notches in one
    // message.
    auto gira = [&](int delta) {
        const QPointF p = rejilla->viewport()->rect().center();
        QWheelEvent e(p, rejilla->viewport()->mapToGlobal(p), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(rejilla->viewport(), &e);
    };
    gira(-120);
    EXPECT_EQ(rejilla->currentIndex().row(), 1);
    gira(-360); // one message, one row
    EXPECT_EQ(rejilla->currentIndex().row(), 2);
    gira(-120); // the last row stays
    EXPECT_EQ(rejilla->currentIndex().row(), 2);
    gira(120);
    EXPECT_EQ(rejilla->currentIndex().row(), 1);
}

TEST_F(ListaPlanos, OneClickInTheSearchPanelOpensThePlan)
{
    ventana->show();
    ventana->ActivaPestanaPlanos(); // opens the plan selected in the first list
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "Alfa%");
    TFrameLstPlanos* busqueda = ventana->FrameLstPlanos2();
    // The panel must be unfolded first, since a folded list offers no row to click.
    ventana->pnlBusquedabitbtDesplegarClick();
    QTableView* rejilla = busqueda->Rejilla();
    // Row 2 is the third by name, O'Neil, which differs from the plan already open; a click
    // without effect would leave Alfa% current.
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {},
                      rejilla->visualRect(rejilla->model()->index(2, 0)).center());
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "O'Neil");
    EXPECT_EQ(busqueda->IdPlanoFila(), common::ObtenPlanoActual()->id);
}

TEST_F(ListaPlanos, DeleteAsksAndRefreshesBothLists)
{
    lista->LocalizaPlano("00000000-0000-0000-0000-000000000003");
    dialogos->Responde(IDYES);
    lista->bitbtEliminar->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(306, "O'Neil")});
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{"Alfa%", "Beta"}));
    // The search panel's list must lose the plan too, although the deletion was ordered from the
    // project tab.
    EXPECT_EQ(Nombres(ventana->FrameLstPlanos2()), (std::vector<std::string>{"Alfa%", "Beta"}));
}

TEST_F(ListaPlanos, CommandsOnAnEmptyListSay862)
{
    // No plan contains this text, so the filter leaves the list without a current row.
    lista->edBusqueda->setText("nada de esto");
    lista->rbTexto->click();
    ASSERT_EQ(lista->NumFilas(), 0);
    lista->bitbtModificarClick();
    lista->bitbtDuplicarClick();
    lista->bitbtEliminarClick();
    // Exactly three messages, one for each command: a command that went on past the warning, for
    // example to ask for confirmation, would add another.
    EXPECT_EQ(Mensajes(), std::vector<std::string>(3, Texto(862)));
}

} // namespace
} // namespace mainwindow::prueba
