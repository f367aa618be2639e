/*
 * Builds the program's windows and looks for texts that do not fit their controls, and for dialogs
 * larger than a small laptop screen. Ventanas() lists the dialogs as factories instead of finished
 * windows, because the text check has to build each one afresh for each language and the size
 * check builds its own. Cortados() runs the factories and gathers the cut texts under the window's
 * name. The main window already exists, so its test goes through the tabs in place and refreshes
 * the texts for each language.
 */
#include "EntornoPrincipal.h"

#include "calculation/windows/TFormDistancias.h"
#include "calculation/windows/TFormResul.h"
#include "calculation/windows/TFormValoresIsolux.h"
#include "common/ModuloIdioma.h"
#include "common/Objetivos.h"
#include "mainwindow/TFormCatalogoNoDisponible.h"
#include "mainwindow/TFormConfigVelmo.h"
#include "mainwindow/TFormCongifGeneral.h"
#include "mainwindow/TFormFormatoPresu.h"
#include "mainwindow/TFormInfoPlano.h"
#include "mainwindow/TFormLstProys.h"
#include "mainwindow/TFormProdPresel.h"
#include "mainwindow/TFormRefDescatalogadas.h"
#include "mainwindow/formas/AcercaDe.h"
#include "mainwindow/formas/TFormBarraProgeso.h"
#include "mainwindow/formas/TFormEscala.h"
#include "mainwindow/objetivos/TFormObj.h"
#include "mainwindow/objetivos/TFrameLstNormativas.h"
#include "planedit/TFormDXF.h"
#include "planedit/TFormEdPtoSeguridad.h"
#include "planedit/TFormEdTramo.h"
#include "planedit/TFormModifUsadas.h"
#include "planedit/TFormModoUbic.h"
#include "planedit/TFormTrabajo.h"
#include "reports/formas/TFormConfInforme.h"

#include "gui/OpcionesCortadas.h"

#include <QTabWidget>

#include <functional>

namespace mainwindow::prueba {
namespace {

// Every window of the design program, built in Spanish and in English at its first size:
// no label, button, option, group title or column head shows part of its text.
class TextosEnteros : public EntornoPrincipal {
protected:
    using Fabrica = std::function<std::unique_ptr<QWidget>()>;

    // The cut texts of each window, in both languages, each line naming the window.
    std::vector<std::string> Cortados(const std::vector<std::pair<const char*, Fabrica>>& ventanas)
    {
        // Gathered in one list instead of checked one by one, so a single failure shows the cut
        // texts of all the windows.
        std::vector<std::string> cortados;
        for (const auto& [nombre, fabrica] : ventanas)
            for (const std::string& c : TextosCortadosAlCrear(fabrica))
                cortados.push_back(std::string(nombre) + ": " + c);
        return cortados;
    }
    template <typename T, typename... A>
    static Fabrica Crea(A... a)
    {
        // The arguments are copied into the factory, so it can be called many times, each call
        // giving a new window. Pointers among them are copied as pointers: what they point to must
        // outlive the factory. The caller owns the result even when it has a parent, which is
        // sound because a deleted child leaves its parent's list and is not deleted again.
        return [=] { return std::unique_ptr<QWidget>(std::make_unique<T>(a...)); };
    }
    // Every dialog and form, built as the program builds it.
    std::vector<std::pair<const char*, Fabrica>> Ventanas()
    {
        // The main window is the parent of the dialogs, so it has to exist for as long as the
        // factories are used. Some classes come several times because their arguments change what
        // they show, such as TFormInfoPlano for a new, a duplicated or a changed plan.
        QWidget* v = ventana.get();
        return {
            {"TFormConfigVelmo", Crea<TFormConfigVelmo>(v)},
            {"TFormCongifGeneral", Crea<TFormCongifGeneral>(v)},
            {"TFormFormatoPresu", Crea<TFormFormatoPresu>(v)},
            {"TFormInfoPlano", Crea<TFormInfoPlano>(v, ModoInfoPlano::Nuevo, std::string())},
            {"TFormInfoPlano duplicating", Crea<TFormInfoPlano>(v, ModoInfoPlano::Duplicar, std::string())},
            {"TFormInfoPlano changing", Crea<TFormInfoPlano>(v, ModoInfoPlano::Modificar, std::string())},
            {"TFormLstProys", Crea<TFormLstProys>(v, &proyectos, Texto(91), Texto(92), false)},
            {"TFormDirProyNoValidoCambiar",
             Crea<TFormDirProyNoValidoCambiar>(v, std::optional<std::string>(),
                                               std::optional<std::string>(TextoDirectorioNoValido(1, "")))},
            {"TFormProdPresel", Crea<TFormProdPresel>(v, false, false, false, std::string())},
            {"TFormProdPresel choosing", Crea<TFormProdPresel>(v, true, true, false, std::string())},
            {"TFormProdPresel choosing signs", Crea<TFormProdPresel>(v, true, true, true, std::string())},
            {"TFormRefDescatalogadas", Crea<TFormRefDescatalogadas>(v)},
            {"TFormCatalogoNoDisponible", Crea<TFormCatalogoNoDisponible>(v)},
            {"TFormAcercaDeVelmo", Crea<TFormAcercaDeVelmo>(v)},
            {"TFormAcercaDeBrenhart", Crea<TFormAcercaDeBrenhart>(v)},
            {"TFormBarraProgeso", Crea<TFormBarraProgeso>(v)},
            {"TFormEscala", Crea<TFormEscala>(v, &a, &b, 5.0)},
            {"TFormObj", Crea<TFormObj>(v, &objetivos, DestinoPlano)},
            {"TFormObj project", Crea<TFormObj>(v, &objetivos, DestinoProyecto)},
            {"TFormObj new projects", Crea<TFormObj>(v, &objetivos, DestinoNuevos)},
            {"TFormSelObjPredef", Crea<TFormSelObjPredef>(v, DestinoPlano, std::string())},
            {"TFormSelObjPredef project", Crea<TFormSelObjPredef>(v, DestinoProyecto, std::string())},
            {"TFormDXF", Crea<planedit::TFormDXF>(v)},
            {"TFormEdPtoSeguridad", Crea<planedit::TFormEdPtoSeguridad>(v)},
            {"TFormEdTramo", Crea<planedit::TFormEdTramo>(v)},
            {"TFormModifUsadas", Crea<planedit::TFormModifUsadas>(v, std::string("1"), std::string("NV-100"), 2)},
            {"TFormModoUbic", Crea<planedit::TFormModoUbic>(v)},
            {"TFormConfInforme", Crea<reports::TFormConfInforme>(v)},
            {"TFormDistancias", Crea<calculation::TFormDistancias>(v, std::optional<std::string>(),
                                                                    std::optional<std::string>())},
            {"TFormValoresIsolux", Crea<calculation::TFormValoresIsolux>(v, nullptr)},
            {"TFormResul", Crea<calculation::TFormResul>(v)},
        };
    }
    // The factories for TFormEscala, TFormObj and TFormLstProys keep the addresses of these
    // members. As part of the fixture they last for the whole test, which locals of Ventanas()
    // would not.
    const QPoint a{10, 10}, b{200, 10};
    common::Objetivos objetivos = common::ObjetivosIniciales();
    common::ListaEntradasProyecto proyectos;
};

TEST_F(TextosEnteros, TheMainWindowsTabsOnALaptopScreen)
{
    std::vector<std::string> cortados;
    ventana->resize(1280, 720);
    ventana->show();
    auto* pestanas = ventana->findChild<QTabWidget*>(QStringLiteral("pestanas"));
    // Asserted, because the code below uses the pointer at once.
    ASSERT_NE(pestanas, nullptr);
    ASSERT_TRUE(EnCadaIdioma([&] {
        // The window was built before the language changed, so it must read its texts again;
        // otherwise each pass would measure the same words.
        ventana->ActualizaTextos();
        for (int p = 0; p < pestanas->count(); ++p) {
            pestanas->setCurrentIndex(p);
            // A page gets its final layout once it is in front and its pending events are handled.
            // Measured earlier, its controls could still have sizes that do not count.
            QApplication::processEvents();
            for (const std::string& c : TextosCortados(*pestanas->currentWidget()))
                cortados.push_back(pestanas->tabText(p).toStdString() + ": " + c);
        }
        // The plan search panel unfolded.
        ventana->pnlBusquedabitbtDesplegarClick();
        // Unfolding the panel changes the layout, which has to settle before the texts are
        // measured.
        QApplication::processEvents();
        for (const std::string& c : TextosCortados(*pestanas->currentWidget()))
            cortados.push_back("search: " + c);
        // The same click folds the panel again. With the first tab back in front, the next
        // language starts from the same state.
        ventana->pnlBusquedabitbtDesplegarClick();
        pestanas->setCurrentIndex(0);
    }));
    // The window is brought back into step with the language in force after the passes.
    ventana->ActualizaTextos();
    // Compared with an empty list instead of asking empty(), so that a failure prints the cut
    // texts themselves.
    EXPECT_EQ(cortados, std::vector<std::string>{});
}

TEST_F(TextosEnteros, DialogsAndFormsOfTheDesignProgram)
{
    EXPECT_EQ(Cortados(Ventanas()), std::vector<std::string>{});
}

// Each window at its first size, with its frame, fits a laptop's 1280 x 720 screen.
TEST_F(TextosEnteros, EveryDialogFitsALaptopScreen)
{
    for (const auto& [nombre, fabrica] : Ventanas()) {
        // Destroyed at the end of each turn, so just one dialog is open at a time.
        const std::unique_ptr<QWidget> w = fabrica();
        w->show();
        // The window must be on screen before its frame is measured: until then frameGeometry()
        // has no frame to add to the window's own size.
        QApplication::processEvents();
        const QSize s = w->frameGeometry().size();
        // An expectation and not an assertion, so one dialog that is too large does not keep the
        // rest from being measured.
        EXPECT_TRUE(s.width() <= 1280 && s.height() <= 720) << nombre << " " << s.width() << " x " << s.height();
    }
}

} // namespace
} // namespace mainwindow::prueba
