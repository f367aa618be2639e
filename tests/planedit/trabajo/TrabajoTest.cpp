/*
 * Checks the work area as a whole: tabs and view switches, focus, layout on resize, deletion,
 * safety item commands, the status bar and the link with a running calculation. Most tests put
 * elements straight into the plan, show a view and then compare the current view, the recorded
 * message boxes or the editor's recorded commands. Tests that go through several plans reset the
 * current one between cases, and those about products use a temporary project database. The status
 * bar is judged by counting pixels in a picture of it.
 */
#include "EntornoTrabajo.h"

#include "calculation/Trazador.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "planedit/BarraAyuda.h"
#include "planedit/EntornoCalculoTrabajo.h"
#include "planedit/TFormHerramientas.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/base/TFormVenEdicion.h"
#include "projectdb/Esquema.h"
#include "projectdb/ModuloDatos.h"

#include <QKeyEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <optional>

namespace planedit::prueba {
namespace {

using plataforma::MB_ICONEXCLAMATION;

// A project database with the whole schema, current while it lives.
struct BaseConProductos {
    BaseConProductos()
    {
        // The project's data source is pointed at a file in the temporary folder before the
        // connection is opened.
        EXPECT_TRUE(modulo.CambiaDsn(projectdb::kDsnProyecto, (carpeta / projectdb::kNombreMdbProyecto).string()));
        modulo.AbreConexion();
        for (const auto& t : projectdb::EsquemaProyecto())
            EXPECT_EQ(modulo.CreaTabla(t.nombre, t.columnas), 0);
        // Made current only after its tables exist, so the program does not find a half-built
        // database.
        projectdb::PonModuloDatos(&modulo);
    }
    ~BaseConProductos()
    {
        // Withdrawn before the connection closes, so the program is not left with a pointer to a
        // module about to be destroyed.
        projectdb::PonModuloDatos(nullptr);
        modulo.CierraConexion();
    }
    // One row with the plan's id is enough for that plan to count as having a product.
    void Coloca(const std::string& idPlano)
    {
        modulo.Bd().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdPlano, IdColocado) VALUES (?, ?)",
                            {idPlano, std::string("A1B2C3D4-0000-0000-0000-000000000001")});
    }
    // Declared before the module and therefore destroyed after it, so the folder outlives the
    // module that uses its file.
    CarpetaTemporalTest carpeta;
    projectdb::TModuloDatos modulo;
};

class Trabajo : public EntornoTrabajo {
protected:
    // Clicks the centre of the tab instead of setting the index, so the switch takes the user's
    // path and can be refused.
    void Pestana(int i)
    {
        QTabBar* barra = trabajo->Herramientas()->pgCtrlModos->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    }
    int PestanaActiva() const { return trabajo->Herramientas()->pgCtrlModos->currentIndex(); }
    // Asks for visibility relative to the panel and keeps the given order, so a test can compare
    // the result with the exact list it expects.
    std::vector<QWidget*> Visibles(std::initializer_list<QWidget*> ws) const
    {
        std::vector<QWidget*> r;
        for (QWidget* w : ws)
            if (w->isVisibleTo(panel.get()))
                r.push_back(w);
        return r;
    }
};

TEST_F(Trabajo, TabsSwitchOnlyWhenThePlanAllowsIt)
{
    BaseConProductos base;
    struct Caso {
        const char* nombre;
        bool area, pedestal, producto;
        int pestana;
        int mensaje; // 0: none
        int vista, activa;
    };
    // Products can be opened only with an area; pedestals alone do not do. Results need an area or
    // a pedestal, and a placed product as well. When only the product is missing, message 854
    // appears and the products view opens instead, even on a plan with pedestals alone. Views
    // count from 1 and tabs from 0, so view 2 goes with tab 1.
    const Caso casos[] = {
        {"empty plan, products", false, false, false, 1, 853, 1, 0},
        {"empty plan, results", false, false, false, 2, 852, 1, 0},
        {"pedestals only, products", false, true, false, 1, 853, 1, 0},
        {"pedestals only, results without products", false, true, false, 2, 854, 2, 1},
        {"pedestals only, results with products", false, true, true, 2, 0, 3, 2},
        {"area, products", true, false, false, 1, 0, 2, 1},
        {"area, results without products", true, false, false, 2, 854, 2, 1},
        {"area, results with products", true, false, true, 2, 0, 3, 2},
    };
    int plan = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Empties the plan between cases, in the same order as TearDown; otherwise the area of one
        // case would still be there in the next. The id and the registered flag are then set
        // again.
        OlvidaPlanoActual();
        common::ReiniciaPlanoActual();
        // Each case has its own id, so a product placed for an earlier plan does not count for a
        // later one.
        plano->id = "00000000-0000-0000-0000-00000000000" + std::to_string(plan++);
        plano->registrado = 1;
        if (c.area)
            Rectangulo(common::ElementoArea, 0, 0, 10, 8);
        if (c.pedestal)
            Rectangulo(common::ElementoPedestal, 2, 2, 4, 4);
        if (c.producto)
            base.Coloca(plano->id);
        // Starts from the first view, so that a refused switch ends with view 1 and tab 0.
        trabajo->MuestraVenRecintos();
        GuionDialogos guion;
        Pestana(c.pestana);
        if (c.mensaje) {
            ASSERT_EQ(guion->mensajes.size(), 1u);
            EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(c.mensaje));
            EXPECT_EQ(guion->mensajes[0].titulo, "ERROR");
            EXPECT_EQ(guion->mensajes[0].Icono(), MB_ICONEXCLAMATION);
        } else {
            EXPECT_TRUE(guion->mensajes.empty());
        }
        EXPECT_EQ(trabajo->VistaActual(), c.vista);
        EXPECT_EQ(PestanaActiva(), c.activa);
    }
}

TEST(PestanasModos, HintsBelongToTheTabStrictlyUnderThePointer)
{
    // The three tabs meet at x = 40 and x = 80 and end at 0 and 120. A point on such a line
    // belongs to no tab: 39 gives tab 0, 40 gives -1 and 41 gives tab 1. Vertically 0 is outside,
    // 14 is still inside and 15 is outside.
    const struct {
        int x, y, pestana;
    } casos[] = {
        {20, 7, 0}, {39, 7, 0}, {40, 7, -1}, {41, 7, 1}, {80, 7, -1}, {119, 7, 2},
        {120, 7, -1}, {20, 0, -1}, {20, 14, 0}, {20, 15, -1}, {0, 7, -1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PestanaEnPunto(c.x, c.y, 3), c.pestana) << c.x << "," << c.y;
}

TEST_F(Trabajo, PaintingGivesTheFocusToThePlanWindowButNotFromAnEditBeingTyped)
{
    trabajo->MuestraVenRecintos();
    QLineEdit* edit = trabajo->PalEdicionPlano()->edPedestalAltura;
    edit->setFocus();
    trabajo->repaint();
    // Runs the posted events, so a focus change queued by the paint has happened before the check.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // A check box is not being typed into, so this time the paint may take the focus away from it.
    trabajo->PalEdicionPlano()->chbGrid->setFocus();
    trabajo->repaint();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), trabajo->VenRecintos());
}

TEST_F(Trabajo, APaintWhileAPaletteButtonIsHeldDoesNotLoseItsClick)
{
    Rectangulo(common::ElementoArea, 0, 0, 10, 8);
    trabajo->MuestraVenResultados();
    auto* paleta = static_cast<calculation::TFormPaletaResultados*>(trabajo->PaletaResultados());
    QRadioButton* cortes = paleta->rbCortes;
    // If the button did not take the focus on a press, the rest of the test would prove nothing.
    ASSERT_NE(cortes->focusPolicy(), Qt::NoFocus);
    bool pulsado = false;
    QObject::connect(cortes, &QAbstractButton::clicked, [&] { pulsado = true; });
    // Press and release are sent apart so that a paint can fall between them, as it does under a
    // real pointer.
    QTest::mousePress(cortes, Qt::LeftButton, {}, cortes->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), cortes);
    // The pressed button repaints the work area under it.
    trabajo->repaint();
    // Gives a focus change delayed by the paint time to run; if the button lost the focus now, its
    // click could be lost with it.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), cortes);
    QTest::mouseRelease(cortes, Qt::LeftButton, {}, cortes->rect().center());
    EXPECT_TRUE(pulsado);
    EXPECT_TRUE(cortes->isChecked());
    // Once the button is released the same paint does pass the focus on, so the earlier one held
    // back only because of the press.
    trabajo->repaint();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), trabajo->VenResultados()) << "the plan window has the focus again";
}

TEST_F(Trabajo, ViewSwitchesShowOneWindowAndPaletteEach)
{
    Rectangulo(common::ElementoArea, 0, 0, 10, 8);
    // The products view comes twice, so it is entered from the initial view and again after the
    // other two have been shown.
    const struct {
        void (TFormTrabajo::*muestra)();
        uint8_t vista;
        TFormVenEdicion* ventana;
        TFormPaletaControl* paleta;
    } pasos[] = {
        {&TFormTrabajo::MuestraVenProductos, VistaProductos, trabajo->VenProductos(), trabajo->PaletaProductos()},
        {&TFormTrabajo::MuestraVenResultados, VistaResultados, trabajo->VenResultados(), trabajo->PaletaResultados()},
        {&TFormTrabajo::MuestraVenRecintos, VistaRecintos, trabajo->VenRecintos(), trabajo->PalEdicionPlano()},
        {&TFormTrabajo::MuestraVenProductos, VistaProductos, trabajo->VenProductos(), trabajo->PaletaProductos()},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(int(p.vista));
        // A frame and a notice are left behind before each switch, to show that the switch removes
        // them.
        trabajo->PalEdicionPlano()->PonBorde(trabajo->PalEdicionPlano()->btImportarDXF);
        trabajo->PonTextoPanel(PanelAviso, "aviso");
        (trabajo->*p.muestra)();
        EXPECT_EQ(trabajo->VistaActual(), p.vista);
        EXPECT_EQ(trabajo->VentanaActual(), p.ventana);
        EXPECT_EQ(trabajo->PaletaActual(), p.paleta);
        EXPECT_EQ(PestanaActiva(), p.vista - 1);
        // Comparing with a list of one checks both that the right window is visible and that the
        // other two are hidden.
        EXPECT_EQ(Visibles({trabajo->VenRecintos(), trabajo->VenProductos(), trabajo->VenResultados()}),
                  std::vector<QWidget*>{p.ventana});
        EXPECT_EQ(Visibles({trabajo->PalEdicionPlano(), trabajo->PaletaProductos(), trabajo->PaletaResultados()}),
                  std::vector<QWidget*>{p.paleta});
        EXPECT_EQ(trabajo->TextoPanel(PanelAviso), "");
        // The product window keeps a raster exactly while it is shown.
        EXPECT_EQ(trabajo->VenProductos()->Trazador() != nullptr, p.vista == VistaProductos);
    }
    // The frame of the plan-editing palette goes on the switch to its view.
    trabajo->MuestraVenRecintos();
    EXPECT_FALSE(trabajo->PalEdicionPlano()->Borde()->isVisible());

    // Results already shown: nothing happens; the other two always run.
    trabajo->MuestraVenResultados();
    // Written after the first switch, so its survival shows that the second call did nothing; for
    // the plan view below, the same repeated call clears it.
    trabajo->PonTextoPanel(PanelAviso, "aviso");
    trabajo->MuestraVenResultados();
    EXPECT_EQ(trabajo->TextoPanel(PanelAviso), "aviso");
    trabajo->MuestraVenRecintos();
    trabajo->PonTextoPanel(PanelAviso, "aviso");
    trabajo->MuestraVenRecintos();
    EXPECT_EQ(trabajo->TextoPanel(PanelAviso), "");
}

TEST_F(Trabajo, ResizeKeepsThePlanWindows135FromTheRightAnd21FromTheBottom)
{
    Rectangulo(common::ElementoArea, 0, 0, 10, 8);
    trabajo->MuestraVenRecintos();
    EXPECT_EQ(trabajo->pnlNombrePlano()->text(), "Hospital : Planta baja");
    // One size is larger than the initial 800 x 600 and the other smaller, so the layout is
    // checked both ways.
    for (const QSize tamano : {QSize(1000, 700), QSize(640, 480)}) {
        SCOPED_TRACE(tamano.width());
        const double escalaAntes = plano->escala;
        panel->resize(tamano);
        QApplication::processEvents();
        ASSERT_EQ(trabajo->size(), tamano);
        // The two hidden windows are checked as well, since a later switch shows them without
        // another resize.
        for (TFormVenEdicion* v : {trabajo->VenRecintos(), trabajo->VenProductos(), trabajo->VenResultados()}) {
            const QRect g = v->geometry();
            EXPECT_EQ(g.left(), 0);
            EXPECT_EQ(g.top(), 20);
            // The width is added to the left edge because QRect's right() is one less than that
            // sum; the checks with right() and bottom() below subtract 1 for the same reason. At
            // 1000 x 700 each window is 865 x 659 at (0, 20).
            EXPECT_EQ(tamano.width() - (g.left() + g.width()), 135);
            EXPECT_EQ(tamano.height() - (g.top() + g.height()), 21);
        }
        EXPECT_EQ(trabajo->Herramientas()->geometry().right(), tamano.width() - 1);
        EXPECT_EQ(trabajo->stbarAyuda()->geometry().bottom(), tamano.height() - 1);
        // The window on show fits the plan to its new size.
        EXPECT_NE(plano->escala, escalaAntes);
        EXPECT_EQ(trabajo->VenRecintos()->Ancho(), tamano.width() - 135);
    }
}

TEST_F(Trabajo, DeletingAsksOnlyAboveOneItem)
{
    common::ElementoPlano* area = Rectangulo(common::ElementoArea, 0, 0, 10, 8);
    common::ElementoPlano* obstaculo = Rectangulo(common::ElementoObstaculo, 2, 2, 3, 3);
    common::PuntoSeguridad* punto = Punto(common::PuntoBIE, 5, 5);
    trabajo->MuestraVenRecintos();

    {   // Two items and Cancel: nothing goes.
        GuionDialogos guion;
        guion->Responde(plataforma::IDCANCEL);
        // One element and one safety point: neither kind exceeds one by itself, so the question
        // appears only because the two are added together.
        SeleccionaElemento(obstaculo);
        SeleccionaPtoSeguridad(punto);
        trabajo->BorraSeleccionados();
        ASSERT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(guion->mensajes[0].texto, "¿Desea borrar los elementos Seleccionados?");
        EXPECT_EQ(guion->mensajes[0].titulo, common::TextoPorId(26));
        EXPECT_EQ(guion->mensajes[0].Botones(), plataforma::MB_OKCANCEL);
        EXPECT_EQ(guion->mensajes[0].Icono(), plataforma::MB_ICONQUESTION);
        EXPECT_EQ(plano->elementos.NumElementosLista(), 2);
        EXPECT_EQ(plano->puntosSeguridad.NumElementosLista(), 1);
        EXPECT_EQ(plano->modificado, 0);
    }
    {   // Two items and OK: both go.
        GuionDialogos guion;
        // Cancelling kept the selection, so the same two items go now without being selected
        // again. `obstaculo` and `punto` must not be used after this deletion.
        guion->Responde(plataforma::IDOK);
        trabajo->BorraSeleccionados();
        EXPECT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(plano->elementos.NumElementosLista(), 1);
        EXPECT_EQ(plano->puntosSeguridad.NumElementosLista(), 0);
        EXPECT_EQ(NumSeleccionados() + NumPtosSeleccionados(), 0);
        EXPECT_EQ(plano->modificado, 1);
    }
    // A lone wall and then a lone safety point are added, selected and deleted, so the counts come
    // back to 1 and 0 each time.
    for (const bool esPunto : {false, true}) {
        SCOPED_TRACE(esPunto);
        GuionDialogos guion;
        if (esPunto)
            SeleccionaPtoSeguridad(Punto(common::PuntoPrueba, 1, 1));
        else
            SeleccionaElemento(Rectangulo(common::ElementoMuro, 1, 1, 2, 2));
        trabajo->BorraSeleccionados();
        EXPECT_TRUE(guion->mensajes.empty()) << "a single item goes without asking";
        EXPECT_EQ(plano->elementos.NumElementosLista(), 1);
        EXPECT_EQ(plano->puntosSeguridad.NumElementosLista(), 0);
    }
    // Compares the pointer itself, so what is left must be the original area and not just any
    // single element.
    EXPECT_EQ(plano->elementos.PrimeroLista(), area);
}

TEST_F(Trabajo, DeletingOneOfTwoAreasMovesTheOriginInPlanEditingOnly)
{
    std::vector<std::array<double, 2>> origenes;
    // The coordinates are copied, since the editor is handed only a pointer to them.
    trabajo->Editor().cambiaOrigen = [&](const double p[2]) { origenes.push_back({p[0], p[1]}); };
    const struct {
        const char* nombre;
        uint8_t vista;
        int areasQueQuedan;
        // Empty when no change of origin is expected.
        std::optional<std::array<double, 2>> origen;
    } casos[] = {
        {"one of two, plan editing", VistaRecintos, 1, std::array<double, 2>{2.0, 3.0}},
        {"one of two, products", VistaProductos, 1, std::nullopt},
        {"the only one", VistaRecintos, 0, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        OlvidaPlanoActual();
        common::ReiniciaPlanoActual();
        plano->registrado = 1;
        // The obstacle reaches further down and left than both areas. An origin taken from all the
        // elements would be (-5, -5) and not the (2, 3) of the area that stays.
        Rectangulo(common::ElementoObstaculo, -5, -5, 0, 0);
        if (c.areasQueQuedan)
            Rectangulo(common::ElementoArea, 2, 3, 9, 9);
        common::ElementoPlano* borrada = Rectangulo(common::ElementoArea, 1, 1, 4, 4);
        if (c.vista == VistaProductos)
            trabajo->MuestraVenProductos();
        else
            trabajo->MuestraVenRecintos();
        // Cleared after the view switch, so only what the deletion itself triggers is counted.
        origenes.clear();
        SeleccionaElemento(borrada);
        trabajo->BorraSeleccionados();
        // The obstacle always stays, plus the second area in the cases that have one.
        EXPECT_EQ(plano->elementos.NumElementosLista(), 1 + c.areasQueQuedan);
        if (c.origen) {
            ASSERT_EQ(origenes.size(), 1u);
            EXPECT_EQ(origenes[0], *c.origen);
        } else {
            EXPECT_TRUE(origenes.empty());
        }
    }
}

TEST_F(Trabajo, SafetyItemCommandsNeedACalculationArea)
{
    std::vector<int> tipos;
    trabajo->Editor().iniciaPtoSeguridad = [&](int tipo) { tipos.push_back(tipo); };
    // Each command is paired with the safety item it must start and the message it shows when the
    // plan has no area.
    const struct {
        void (TFormTrabajo::*orden)();
        int tipo;
        int mensaje;
    } ordenes[] = {
        {&TFormTrabajo::ColocaPtoSeguridad, common::PuntoBIE, 627},
        {&TFormTrabajo::ColocaCuadroElectrico, common::PuntoCuadroElectrico, 628},
        {&TFormTrabajo::ColocaPtoTest, common::PuntoPrueba, 629},
    };
    for (const auto& o : ordenes) {
        GuionDialogos guion;
        (trabajo->*o.orden)();
        ASSERT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(o.mensaje));
        EXPECT_EQ(guion->mensajes[0].titulo, "ERROR");
    }
    // The three commands were refused before any of them reached the editor.
    EXPECT_TRUE(tipos.empty());

    Rectangulo(common::ElementoArea, 0, 0, 10, 8);
    for (const auto& o : ordenes) {
        // Each command starts from the products view, so the return to the plan view is seen to
        // come from the command.
        trabajo->MuestraVenProductos();
        GuionDialogos guion;
        (trabajo->*o.orden)();
        EXPECT_TRUE(guion->mensajes.empty());
        EXPECT_EQ(trabajo->VistaActual(), VistaRecintos);
        ASSERT_FALSE(tipos.empty());
        EXPECT_EQ(tipos.back(), o.tipo);
    }

    std::vector<std::pair<int, int>> creaciones;
    trabajo->Editor().iniciaCreacion = [&](int tipo, int forma) { creaciones.emplace_back(tipo, forma); };
    trabajo->MuestraVenProductos();
    trabajo->IniciaRutaEvacuacion();
    EXPECT_EQ(trabajo->VistaActual(), VistaRecintos);
    // The route is started as an element of its own type with shape 2, and it also brings back the
    // plan view.
    EXPECT_EQ(creaciones, (std::vector<std::pair<int, int>>{{common::ElementoRecorrido, 2}}));
}

// Counts the pixels of a colour in a picture of the status bar (black: any dark
// pixel, as text is smoothed).
int Pixeles(const QImage& imagen, QRgb color, int desdeX = 0)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = desdeX; x < imagen.width(); ++x) {
            const QRgb p = imagen.pixel(x, y);
            // The comparison yields 0 or 1, which is added to the count. Black means a grey value
            // under 96: pure yellow has 215 and the cell borders 160, so neither counts as text.
            // For other colours the mask drops the alpha byte, and the match must be exact.
            n += color == qRgb(0, 0, 0) ? qGray(p) < 96 : (p & 0xffffff) == (color & 0xffffff);
        }
    return n;
}

TEST_F(Trabajo, PromptStandsOnYellowAndAnEmptyOneDrawsNothing)
{
    BarraAyuda* barra = trabajo->stbarAyuda();
    EXPECT_EQ(barra->height(), 16);
    // Another cell gets text first, so the picture is known to show something while the prompt is
    // empty.
    trabajo->PonTextoPanel(PanelX, "x = 1.00");
    QImage vacia = barra->grab().toImage();
    EXPECT_EQ(Pixeles(vacia, qRgb(255, 255, 0)), 0);
    EXPECT_GT(Pixeles(vacia, qRgb(0, 0, 0)), 0) << "the readout is drawn";
    // Counted from the start of the prompt's cell onwards, so the readout on the left does not
    // interfere.
    EXPECT_EQ(Pixeles(vacia, qRgb(0, 0, 0), barra->InicioAviso()), 0);

    trabajo->PonTextoPanel(PanelAviso, "Elija el primer punto");
    QImage aviso = barra->grab().toImage();
    // More than 50 pixels means a filled background and not a few stray ones. The equal counts in
    // the next check show that no yellow lies further left than 14 pixels into the cell.
    EXPECT_GT(Pixeles(aviso, qRgb(255, 255, 0), barra->InicioAviso() + 14), 50);
    EXPECT_EQ(Pixeles(aviso, qRgb(255, 255, 0), 0) , Pixeles(aviso, qRgb(255, 255, 0), barra->InicioAviso() + 14));
}

// The coordinates of a large drawing stand whole in their cell, left of its border line,
// and the next cell starts after them.
TEST_F(Trabajo, LargeCoordinatesStayWholeInTheirCell)
{
    BarraAyuda* barra = trabajo->stbarAyuda();
    // A fixed width keeps the measurements below independent of the panel's layout.
    barra->resize(800, barra->height());
    trabajo->PonTextoPanel(PanelX, "x = -12181.55");
    trabajo->PonTextoPanel(PanelX + 1, "y = -10346.20");
    const QImage imagen = barra->grab().toImage();
    // The border line stands 3 pixels left of where the next cell starts. Its colour is checked
    // before the text is measured against it.
    const int borde = barra->InicioPanel(PanelX + 1) - 3;
    EXPECT_EQ(imagen.pixel(borde, 2) & 0xffffff, qRgb(160, 160, 160) & 0xffffff);
    // Ends as the rightmost dark column before the border; it stays -1 if no text is drawn, and
    // the check against 40 then fails.
    int derecha = -1;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < borde; ++x)
            if (qGray(imagen.pixel(x, y)) < 96)
                derecha = std::max(derecha, x);
    EXPECT_GT(derecha, 40);
    EXPECT_LT(derecha, borde - 1) << "the text reaches the border line";
    // Equal counts from the border and from 3 pixels further on mean that no dark pixel lies in
    // those three columns, so the text neither crosses the line nor touches the next cell.
    EXPECT_EQ(Pixeles(imagen, qRgb(0, 0, 0), borde), Pixeles(imagen, qRgb(0, 0, 0), borde + 3));
}

TEST_F(Trabajo, CalculationReportsOnTheStatusBarAndReadsOnlyEscape)
{
    // It is given no work area, yet its progress text appears in this fixture's status bar.
    EntornoCalculoTrabajo entorno;
    entorno.Progreso("Calculando plano 1 ...");
    EXPECT_EQ(trabajo->TextoPanel(PanelAviso), "Calculando plano 1 ...");
    EXPECT_FALSE(entorno.TeclaEscape());

    QWidget* ventana = trabajo->VenRecintos();
    auto tecla = [&](int k) {
        // Posted and not sent, so the key waits in the queue as it would during a long
        // calculation. The queue takes ownership of the event.
        QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
    };
    tecla(Qt::Key_A);
    EXPECT_FALSE(entorno.TeclaEscape());
    // Another key waits in front of Escape, so the reader must look past it.
    tecla(Qt::Key_A);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(entorno.TeclaEscape());
    EXPECT_FALSE(entorno.TeclaEscape()) << "each ESC is read once";

    entorno.CursorEspera(true);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    entorno.CursorEspera(false);
    // No override cursor may be left, or the wait cursor would outlast the calculation.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    entorno.LimpiaBarraAyuda();
    EXPECT_EQ(trabajo->TextoPanel(PanelAviso), "");
}

TEST_F(Trabajo, TheWorkAreaIsTheProgramsOneWhileItLives)
{
    EXPECT_EQ(ObtenAreaTrabajo(), trabajo);
    EXPECT_EQ(ObtenFormTrabajo(), trabajo);
    // Destroys the work area along with its parent, so `trabajo` must not be touched any more.
    // TearDown resets the same pointer again, which does nothing when it is already empty.
    panel.reset();
    EXPECT_EQ(ObtenAreaTrabajo(), nullptr);
}

} // namespace
} // namespace planedit::prueba
