/*
 * Checks that the plan work area sits in the main window's work panel, fills it up to fixed
 * margins, rereads its texts with the window and disappears along with it.
 */
#include "EntornoPrincipal.h"

#include "planedit/TFormHerramientas.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/TFormVenEdicion.h"

#include <QTabWidget>

namespace mainwindow::prueba {
namespace {

using TrabajoPrincipal = EntornoPrincipal;

TEST_F(TrabajoPrincipal, TheWorkAreaFillsTheWorkPanelAndFollowsTheTexts)
{
    planedit::TFormTrabajo* trabajo = planedit::ObtenFormTrabajo();
    ASSERT_NE(trabajo, nullptr);
    QWidget* panel = Hijo<QWidget>("pnlTrabajo");
    EXPECT_EQ(trabajo->parentWidget(), panel);

    ventana->show();
    // The panel's tab must be in front for its layout to take effect before sizes are compared.
    Hijo<QTabWidget>("pestanas")->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(trabajo->size(), panel->size());
    const QRect g = trabajo->VenRecintos()->geometry();
    EXPECT_EQ(panel->width() - (g.x() + g.width()), planedit::TFormTrabajo::kMargenDerecho);
    EXPECT_EQ(panel->height() - (g.y() + g.height()), planedit::TFormTrabajo::kMargenInferior);

    QTabWidget* modos = trabajo->Herramientas()->pgCtrlModos;
    // A false title proves that ActualizaTextos writes the text again, not that it was right
    // already.
    modos->setTabText(0, "?");
    ventana->ActualizaTextos();
    EXPECT_EQ(modos->tabText(0), "Plano");

    ventana.reset();
    EXPECT_EQ(planedit::ObtenAreaTrabajo(), nullptr);
}

} // namespace
} // namespace mainwindow::prueba
