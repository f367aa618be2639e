/*
 * Drives the plan-editing palette as a user would, with keys and mouse clicks, and checks what
 * reaches the plan, the work area and the editor. The height tests type into an edit and then
 * leave it, since leaving is what has the text read and either stored or refused with a message.
 * Others cover which controls are enabled, the commands the buttons start, the place of the finish
 * button and whether the captions fit. MuestraVenRecintos is called after changing the plan
 * directly, because it brings the palette up to date.
 */
#include "EntornoTrabajo.h"

#include "core/DialogosGuion.h"
#include "gui/OpcionesCortadas.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/base/TFormVenEdicion.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace planedit::prueba {
namespace {

class Paleta : public EntornoTrabajo {
protected:
    void SetUp() override
    {
        EntornoTrabajo::SetUp();
        // The palette belongs to the work area, so it can be fetched only after the base SetUp.
        pal = trabajo->PalEdicionPlano();
    }
    // Types over the edit's text and leaves it as a person would: by Enter or by
    // clicking into the plan window.
    void Escribe(QLineEdit* edit, const char* texto, bool conEnter)
    {
        // The edit must hold the focus first, or there would be nothing to leave. Selecting all
        // and pressing Backspace empties it, so the typed text replaces the old value instead of
        // joining it.
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromUtf8(texto));
        if (conEnter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            trabajo->VenRecintos()->setFocus(Qt::MouseFocusReason);
    }
    TFormPalEdicionPlano* pal = nullptr;
};

TEST_F(Paleta, TypedHeightsAreReadWithCommaOrPointAndRefusedWithTheirMessage)
{
    struct Caso {
        const char* nombre;
        // Pointers to members let one table drive three edits and three plan fields. `campo`
        // points into CamposPlano and can be applied to `plano` because Plano derives from it.
        QLineEdit* TFormPalEdicionPlano::*edit;
        double common::CamposPlano::*campo;
        const char* texto;
        bool conEnter;
        bool valido;
        const char* mostrado; // valid: what the edit shows
        // For refused text this is the value the loop sets beforehand: 0.5, 1.2 or 2.5.
        double valor;         // the plan's value afterwards
        const char* titulo;   // refused: the box's caption
    };
    // The cases fix the rules. Comma and point both work, surrounding blanks are ignored, and
    // accepted values are shown with two decimals, so "2,5" becomes "2.50". Trailing text, "inf",
    // "nan" and "1e999", which overflows a double, are refused. Zero is accepted for the ceiling
    // but not for the pedestal or the safety items, and the ceiling's refusals carry their own
    // caption.
    const Caso casos[] = {
        {"pedestal 2,5", &TFormPalEdicionPlano::edPedestalAltura, &common::CamposPlano::alturaPedestal, "2,5", false, true, "2.50", 2.5, ""},
        {"pedestal 0", &TFormPalEdicionPlano::edPedestalAltura, &common::CamposPlano::alturaPedestal, "0", false, false, "", 0.5, "ERROR"},
        {"pedestal inf", &TFormPalEdicionPlano::edPedestalAltura, &common::CamposPlano::alturaPedestal, "inf", true, false, "", 0.5, "ERROR"},
        {"pedestal 1e999", &TFormPalEdicionPlano::edPedestalAltura, &common::CamposPlano::alturaPedestal, "1e999", false, false, "", 0.5, "ERROR"},
        {"safety items 1.75", &TFormPalEdicionPlano::edPtoSegAltura, &common::CamposPlano::alturaPuntosSeguridad, " 1.75 ", true, true, "1.75", 1.75, ""},
        {"safety items 1.75 m", &TFormPalEdicionPlano::edPtoSegAltura, &common::CamposPlano::alturaPuntosSeguridad, "1.75 m", true, false, "", 1.2, "ERROR"},
        {"pedestal 0,5x", &TFormPalEdicionPlano::edPedestalAltura, &common::CamposPlano::alturaPedestal, "0,7x", false, false, "", 0.5, "ERROR"},
        {"ceiling abc", &TFormPalEdicionPlano::edAlturaTecho, &common::CamposPlano::alturaTecho, "abc", true, false, "", 2.5, "VELMO"},
        {"safety items 0", &TFormPalEdicionPlano::edPtoSegAltura, &common::CamposPlano::alturaPuntosSeguridad, "0", true, false, "", 1.2, "ERROR"},
        {"ceiling 0", &TFormPalEdicionPlano::edAlturaTecho, &common::CamposPlano::alturaTecho, "0", false, true, "0.00", 0.0, ""},
        {"ceiling 3,25", &TFormPalEdicionPlano::edAlturaTecho, &common::CamposPlano::alturaTecho, "3,25", true, true, "3.25", 3.25, ""},
        {"ceiling -1", &TFormPalEdicionPlano::edAlturaTecho, &common::CamposPlano::alturaTecho, "-1", false, false, "", 2.5, "VELMO"},
        {"ceiling nan", &TFormPalEdicionPlano::edAlturaTecho, &common::CamposPlano::alturaTecho, "nan", true, false, "", 2.5, "VELMO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from the same values and a cleared flag, so an edit accepted in one
        // case cannot hide a failure in the next.
        plano->alturaPedestal = 0.5;
        plano->alturaPuntosSeguridad = 1.2;
        plano->alturaTecho = 2.5;
        plano->modificado = 0;
        trabajo->MuestraVenRecintos();
        QLineEdit* edit = pal->*c.edit;
        // A new script for each case starts without messages, so the counts below belong to this
        // edit alone.
        GuionDialogos guion;
        Escribe(edit, c.texto, c.conEnter);
        // Exact comparison is fine here: 2.5, 1.75, 0 and 3.25 have exact binary forms, and a
        // refused value is the untouched one set above.
        EXPECT_EQ(plano->*c.campo, c.valor);
        if (c.valido) {
            EXPECT_TRUE(guion->mensajes.empty());
            EXPECT_EQ(edit->text(), c.mostrado);
            EXPECT_EQ(plano->modificado, 1);
            // Enter keeps the ceiling's edit; the others hand the focus to the plan window.
            if (c.conEnter) {
                EXPECT_EQ(QApplication::focusWidget(),
                          edit == pal->edAlturaTecho ? static_cast<QWidget*>(edit) : trabajo->VenRecintos());
            }
        } else {
            ASSERT_EQ(guion->mensajes.size(), 1u);
            EXPECT_EQ(guion->mensajes[0].texto, "Valor incorrecto.\nTiene que ser un valor numérico y mayor que 0.");
            EXPECT_EQ(guion->mensajes[0].titulo, c.titulo);
            EXPECT_EQ(plano->modificado, 0);
            EXPECT_EQ(QApplication::focusWidget(), edit) << "the focus goes back to the edit";
            // The refused text is selected whole, so the next key typed replaces it.
            EXPECT_EQ(edit->selectedText(), edit->text());
            // Puts the plan's values back into the edits, so the refused text does not carry over
            // into the next case.
            trabajo->MuestraVenRecintos();
        }
    }
}

// A message box that takes the focus while it shows, as a real one does.
class CajaQueTomaElFoco : public DialogosGuion {
public:
    // Clearing the focus here makes the edit lose it while its own refusal is still being handled,
    // which is the moment when a second validation could start. The message is then recorded as
    // usual.
    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
    {
        if (QWidget* foco = QApplication::focusWidget())
            foco->clearFocus();
        return DialogosGuion::Mensaje(texto, titulo, estilo);
    }
};

TEST_F(Paleta, TheRefusalBoxTakingTheFocusDoesNotValidateAgain)
{
    auto propia = std::make_unique<CajaQueTomaElFoco>();
    // Ownership moves to InstalaDialogos on the next line, so this pointer is the way to read the
    // recorded messages.
    CajaQueTomaElFoco* caja = propia.get();
    auto anterior = plataforma::InstalaDialogos(std::move(propia));
    Escribe(pal->edPedestalAltura, "0", true);
    // A second validation would leave two messages here instead of one.
    EXPECT_EQ(caja->mensajes.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), pal->edPedestalAltura);
    // The previous dialogs go back for the tests that follow. `caja` is not to be used after this.
    plataforma::InstalaDialogos(std::move(anterior));
}

TEST_F(Paleta, LeavingAHeightUnchangedDoesNotModifyThePlan)
{
    plano->alturaPedestal = 0.5;
    trabajo->MuestraVenRecintos();
    GuionDialogos guion;
    EXPECT_EQ(pal->edPedestalAltura->text(), "0.50");
    // "0,500" differs from the shown "0.50" as text but reads as the same 0.5, so the plan is not
    // marked as modified and the edit returns to its two decimals.
    Escribe(pal->edPedestalAltura, "0,500", false);
    EXPECT_EQ(plano->modificado, 0);
    EXPECT_EQ(pal->edPedestalAltura->text(), "0.50");
    EXPECT_TRUE(guion->mensajes.empty());
}

TEST_F(Paleta, AnUnregisteredPlanDisablesEveryControl)
{
    // Both states run on the same palette, so the second pass also shows that the controls come
    // back on.
    for (const bool registrado : {false, true}) {
        plano->registrado = registrado;
        trabajo->MuestraVenRecintos();
        EXPECT_EQ(pal->Panel1->isEnabled(), registrado);
        // One control of several kinds is sampled: creation button, edit, box, import button and
        // command button.
        for (QWidget* w : std::initializer_list<QWidget*>{pal->bitbtRecRectangulo, pal->edPedestalAltura, pal->chbGrid,
                                                          pal->btImportarDXF, pal->BtObjetivos})
            EXPECT_EQ(w->isEnabled(), registrado) << w->objectName().toStdString();
    }
}

TEST_F(Paleta, TemplateControlsFollowTheLayersAndTheTemplateBox)
{
    // Reads the layers button, the template box and the view button in that order, afresh on each
    // call.
    auto activos = [&] {
        return std::array<bool, 3>{pal->btCapasDXF->isEnabled(), pal->chbPlantillaDXF->isEnabled(),
                                   pal->btVerDXF->isEnabled()};
    };
    trabajo->PonVerPlantillaDXF(true);
    trabajo->MuestraVenRecintos();
    EXPECT_EQ(activos(), (std::array<bool, 3>{false, false, false})) << "no layers: all off whatever the flag";

    auto capa = std::make_unique<common::CapaDXF>();
    capa->nombre = "PLANTA";
    // The layer has no lines: its presence in the list is enough to make the template box
    // available.
    common::InsertaCapa(&plano->capas, std::move(capa));
    trabajo->PonVerPlantillaDXF(false);
    trabajo->MuestraVenRecintos();
    // With a layer but the template hidden only the box is enabled, so the user can turn the
    // template on; the other two wait for that.
    EXPECT_EQ(activos(), (std::array<bool, 3>{false, true, false}));

    QTest::mouseClick(pal->chbPlantillaDXF, Qt::LeftButton);
    EXPECT_EQ(trabajo->VerPlantillaDXF(), 1u);
    EXPECT_EQ(activos(), (std::array<bool, 3>{true, true, true}));
    QTest::mouseClick(pal->chbPlantillaDXF, Qt::LeftButton);
    EXPECT_EQ(trabajo->VerPlantillaDXF(), 0u);
    EXPECT_EQ(activos(), (std::array<bool, 3>{false, true, false}));

    QTest::mouseClick(pal->chbGrid, Qt::LeftButton);
    EXPECT_EQ(trabajo->VerRejilla(), 1u);
    QTest::mouseClick(pal->chbGrid, Qt::LeftButton);
    EXPECT_EQ(trabajo->VerRejilla(), 0u);
}

TEST_F(Paleta, ButtonsStartTheEditorsCommands)
{
    std::vector<std::pair<int, int>> creaciones;
    std::vector<int> puntos;
    // The editor's commands are replaced by recorders, so a click only notes its arguments and no
    // drawing starts.
    trabajo->Editor().iniciaCreacion = [&](int t, int f) { creaciones.emplace_back(t, f); };
    trabajo->Editor().iniciaPtoSeguridad = [&](int t) { puntos.push_back(t); };
    trabajo->MuestraVenRecintos();

    {   // Safety items need a calculation area.
        GuionDialogos guion;
        QTest::mouseClick(pal->bitbtPtoSeguridad, Qt::LeftButton);
        QTest::mouseClick(pal->bitbtCuadroElectrico, Qt::LeftButton);
        ASSERT_EQ(guion->mensajes.size(), 2u);
        EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(627));
        EXPECT_EQ(guion->mensajes[1].texto, common::TextoPorId(628));
        // The two clicks above were refused before reaching the editor, so nothing was recorded.
        EXPECT_TRUE(puntos.empty());
    }
    Rectangulo(common::ElementoArea, 0, 0, 10, 8);
    QTest::mouseClick(pal->bitbtPtoSeguridad, Qt::LeftButton);
    QTest::mouseClick(pal->bitbtCuadroElectrico, Qt::LeftButton);
    EXPECT_EQ(puntos, (std::vector<int>{common::PuntoBIE, common::PuntoCuadroElectrico}));

    // Each button is paired with the type and the shape it must pass on. The shape is 0 for
    // rectangles, 1 for circles and 2 for polygons; the line and the evacuation route also go in
    // with 2.
    const std::pair<QToolButton*, std::pair<int, int>> botones[] = {
        {pal->bitbtRecRectangulo, {0, 0}}, {pal->bitbtRecCirculo, {0, 1}},  {pal->bitbtRecPoligono, {0, 2}},
        {pal->bitbtPedRectangulo, {2, 0}}, {pal->bitbtPedCirculo, {2, 1}},  {pal->bitbtPedPoligono, {2, 2}},
        {pal->bitbtObsRectangulo, {1, 0}}, {pal->bitbtObsCirculo, {1, 1}},  {pal->bitbtObsPoligono, {1, 2}},
        {pal->bitbtObsLinea, {4, 2}},      {pal->bitbtRutaEvacuacion, {3, 2}},
    };
    for (const auto& [boton, orden] : botones) {
        // Emptied for each button, so the comparison also proves that one click starts exactly one
        // creation.
        creaciones.clear();
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_EQ(creaciones, (std::vector<std::pair<int, int>>{orden})) << boton->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), trabajo->VenRecintos());
    }
}

TEST_F(Paleta, FinishButtonSitsBesideOrBelowTheButtonInUse)
{
    const struct {
        QToolButton* TFormPalEdicionPlano::*boton;
        bool debajo;
        // Id of the hint's text; 0 stands for a button that gives the finish button an empty hint.
        int pista;
    } casos[] = {
        {&TFormPalEdicionPlano::bitbtRecPoligono, false, 752},
        {&TFormPalEdicionPlano::bitbtObsPoligono, true, 751},
        {&TFormPalEdicionPlano::bitbtObsLinea, true, 42},
        {&TFormPalEdicionPlano::bitbtPedPoligono, false, 753},
        {&TFormPalEdicionPlano::bitbtRutaEvacuacion, false, 754},
        {&TFormPalEdicionPlano::bitbtRecRectangulo, false, 0},
    };
    for (const auto& c : casos) {
        QToolButton* b = pal->*c.boton;
        SCOPED_TRACE(b->objectName().toStdString());
        pal->PonBotonFin(b);
        QPushButton* fin = pal->bitbtFin;
        EXPECT_TRUE(fin->isVisibleTo(pal));
        // Positions are relative to the parent, so the comparison below makes sense only when both
        // buttons share one.
        EXPECT_EQ(fin->parentWidget(), b->parentWidget());
        // Either 3 pixels below the button or 5 to its right. For a button of 24 x 24 at (10, 40)
        // that is (10, 67) below or (39, 40) beside.
        const QPoint esperado = c.debajo ? QPoint(b->x(), b->y() + b->height() + 3) : QPoint(b->x() + b->width() + 5, b->y());
        EXPECT_EQ(fin->pos(), esperado);
        EXPECT_EQ(fin->toolTip().toStdString(), c.pista ? common::TextoPorId(c.pista) : "");
        pal->QuitaBotonFin();
        EXPECT_FALSE(fin->isVisibleTo(pal));
    }
}

// The options read whole beside their boxes in Spanish and in English.
TEST_F(Paleta, EveryOptionShowsItsWholeText)
{
    // The helper gets ActualizaTextos to call when the captions must be set again, and returns the
    // options that do not fit; an empty list means that all of them do.
    EXPECT_EQ(OpcionesCortadas(*pal, [this] { pal->ActualizaTextos(); }), std::vector<std::string>{});
    // The end button beside or below each creation button that takes it.
    for (QToolButton* b : {pal->bitbtObsPoligono, pal->bitbtObsLinea, pal->bitbtRecPoligono, pal->bitbtPedPoligono,
                           pal->bitbtRutaEvacuacion}) {
        // The finish button takes up room beside or below the others, so the captions are measured
        // again with it in each of its places.
        pal->PonBotonFin(b);
        EXPECT_EQ(OpcionesCortadas(*pal, [this] { pal->ActualizaTextos(); }), std::vector<std::string>{})
            << b->objectName().toStdString();
        pal->QuitaBotonFin();
    }
}

} // namespace
} // namespace planedit::prueba
