#include "EditorFijo.h"

#include <QAction>

using namespace planedit;
using common::ElementoArea;
using common::ElementoObstaculo;
using common::ElementoRecorrido;

namespace {

// Two areas, a pedestal, a route and a safety point, everything at x, y >= 2.
class Edicion : public EditorFijo {
public:
    void SetUp() override
    {
        EditorFijo::SetUp();
        areaCalculo = f.Rectangulo(ElementoArea, 2, 2, 12, 10);
        f.Rectangulo(ElementoArea, 14, 2, 20, 10);
        pedestal = f.Rectangulo(common::ElementoPedestal, 4, 4, 6, 6);
        ruta = f.Elemento(ElementoRecorrido, { { 25, 5 }, { 35, 5 } }, false);
        punto = f.Punto(common::PuntoBIE, 8, 8);
        Vista(0, 30, 40, 0);
        // The origin already at the areas' corner, as the editor keeps it.
        ed->CambiaOrigen(std::array<double, 2> { 2, 2 }.data());
        ed->Repinta();
        f.plano->modificado = 0;
        grabados = 0;
        for (calculation::Trama* t : { calculation::TramaPlano1(), calculation::TramaPlano2() })
            t->valida = 1;
    }
    // Selects by a click on the element's edge, then drags by (dx, dy) metres.
    void Arrastra(bool copia, double x, double y, double dx, double dy)
    {
        Clic(x, y);
        copia ? ed->IniciaCopiar() : ed->IniciaMover();
        EXPECT_EQ(Panel(PanelAviso), T(copia ? 329 : 328));
        Pulsa(x, y);
        Mueve(x + dx / 2, y + dy / 2);
        Mueve(x + dx, y + dy);
        Suelta(x + dx, y + dy);
        EXPECT_EQ(ed->Modo(), ModoReposo);
        EXPECT_TRUE(SinFiguras());
    }

    common::ElementoPlano* areaCalculo = nullptr;
    common::ElementoPlano* pedestal = nullptr;
    common::ElementoPlano* ruta = nullptr;
    common::PuntoSeguridad* punto = nullptr;
};

} // namespace

TEST_F(Edicion, MovingAndCopyingMarkThePlanAndKeepTheOriginAtTheAreas)
{
    // The pedestal moves alone: grids invalid, plan modified, no longer selected.
    Arrastra(false, 2, 3, 1, 0);
    EXPECT_NEAR(Caja(pedestal)[0], 3, 0.15);
    EXPECT_TRUE(f.plano->modificado);
    EXPECT_GT(grabados, 0);
    EXPECT_FALSE(TramasValidas());
    EXPECT_EQ(NumSeleccionados(), 0);

    // A copied route marks the plan but leaves the grids and is not selected.
    for (calculation::Trama* t : { calculation::TramaPlano1(), calculation::TramaPlano2() })
        t->valida = 1;
    f.plano->modificado = 0;
    Arrastra(true, 28, 3, 0, 5);
    EXPECT_EQ(NumElementos(ElementoRecorrido), 2);
    EXPECT_TRUE(f.plano->modificado);
    EXPECT_TRUE(TramasValidas());
    EXPECT_EQ(NumSeleccionados(), 0);

    // An area dragged to the left takes the origin with it: the areas start at 0 again.
    Arrastra(false, 0, 4, -3, 0);
    EXPECT_EQ(Caja(areaCalculo)[0], 0.0);
    EXPECT_NEAR(Caja(areaCalculo)[2], 10, 0.01);

    // A copied area is selected and counted.
    Arrastra(true, 0, 4, 0, 12);
    EXPECT_EQ(NumElementos(ElementoArea), 3);
    ASSERT_NE(ElementoSeleccionado(), nullptr);
    EXPECT_NE(ElementoSeleccionado(), areaCalculo);
}

TEST_F(Edicion, MovingOrCopyingASafetyItemRecalculatesIt)
{
    const double x = punto->x, y = punto->y;
    Arrastra(true, x, y, 2, 0);
    ASSERT_EQ(f.plano->puntosSeguridad.NumElementosLista(), 2);
    common::PuntoSeguridad* copia = PtoSeguridadSeleccionado();
    ASSERT_NE(copia, nullptr);
    EXPECT_NE(copia, punto);
    EXPECT_NEAR(copia->x, x + 2, 0.15);
    EXPECT_GE(copia->lux, 0.0);

    // Dragged off the surfaces: the zone message, and it moves all the same.
    Arrastra(false, x, y, 20, 15);
    EXPECT_EQ(Mensajes(), std::vector<std::string> { T(392) });
    EXPECT_NEAR(punto->x, x + 20, 0.15);
}

TEST_F(Edicion, ArmingNeedsExactlyOneThingSelected)
{
    ed->IniciaMover();
    EXPECT_EQ(ed->Modo(), ModoReposo);
    Clic(2, 3);
    Clic(8, 8, Qt::ShiftModifier);
    ed->IniciaCopiar();
    EXPECT_EQ(ed->Modo(), ModoReposo);
    // Esc cancels an armed move and deselects.
    Clic(2, 3);
    ed->IniciaMover();
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    EXPECT_EQ(NumSeleccionados(), 0);
}

TEST_F(Edicion, VertexDragMarksThePlanAndDeletingVerticesEndsTheEdit)
{
    common::ElementoPlano* triangulo = f.Elemento(ElementoObstaculo, { { 25, 20 }, { 35, 20 }, { 30, 28 } });
    Vista(0, 30, 40, 0);
    Clic(30, 20);
    ASSERT_EQ(ElementoSeleccionado(), triangulo);
    ed->menuRecEditar->trigger();
    ASSERT_EQ(ed->Modo(), ModoEdicionVertices);

    Pulsa(35, 20);
    EXPECT_EQ(ed->Modo(), ModoArrastreVertice);
    Mueve(36, 21);
    Suelta(37, 22);
    EXPECT_EQ(ed->Modo(), ModoEdicionVertices);
    EXPECT_NEAR(triangulo->puntos.EnesimoLista(2)->x, 37, 0.15);
    EXPECT_TRUE(f.plano->modificado);
    EXPECT_GT(grabados, 0);
    EXPECT_FALSE(TramasValidas());
    EXPECT_TRUE(SinFiguras());

    // Two points left stay an element; one more and it leaves the plan and the selection.
    Clic(37, 22);
    ed->menuRecEdiBorraPunto->trigger();
    EXPECT_EQ(triangulo->numPuntos, 2);
    EXPECT_EQ(ed->Modo(), ModoEdicionVertices);
    Clic(25, 20);
    ed->menuRecEdiBorraPunto->trigger();
    EXPECT_EQ(NumElementos(ElementoObstaculo), 0);
    EXPECT_EQ(NumSeleccionados(), 0);
    EXPECT_EQ(ed->ElementoEditado(), nullptr);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    EXPECT_TRUE(SinFiguras());
}

// Esc in the middle of a vertex drag cancels it, as it cancels a move: the vertex goes back
// and the plan, its grids and the window stay as they were.
TEST_F(Edicion, EscDuringAVertexDragPutsTheVertexBack)
{
    common::ElementoPlano* triangulo = f.Elemento(ElementoObstaculo, { { 25, 20 }, { 35, 20 }, { 30, 28 } });
    Vista(0, 30, 40, 0);
    Clic(30, 20);
    ed->menuRecEditar->trigger();
    ASSERT_EQ(ed->Modo(), ModoEdicionVertices);
    f.plano->modificado = 0;
    grabados = 0;

    Pulsa(35, 20);
    ASSERT_EQ(ed->Modo(), ModoArrastreVertice);
    Mueve(36, 21);
    Mueve(38, 24);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    const common::PuntoElemento* v = triangulo->puntos.EnesimoLista(2);
    EXPECT_NEAR(v->x, 35, 0.15);
    EXPECT_NEAR(v->y, 20, 0.15);
    EXPECT_FALSE(f.plano->modificado);
    EXPECT_EQ(grabados, 0);
    EXPECT_TRUE(TramasValidas());
    EXPECT_TRUE(SinFiguras());
}

TEST_F(Edicion, DeleteDuringVertexEditingEndsTheEdit)
{
    Clic(2, 3);
    ed->menuRecEditar->trigger();
    ASSERT_EQ(ed->ElementoEditado(), pedestal);
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(NumElementos(common::ElementoPedestal), 0);
    EXPECT_EQ(ed->ElementoEditado(), nullptr);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    EXPECT_TRUE(SinFiguras());
}

TEST_F(Edicion, DeleteAsksOnlyAboveOneItem)
{
    Clic(2, 3);
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(NumElementos(common::ElementoPedestal), 0);
    EXPECT_TRUE(guion->mensajes.empty());

    Clic(28, 3);
    Clic(6, 6, Qt::ShiftModifier);
    guion->Responde(plataforma::IDCANCEL);
    ed->menuRecBorrar->trigger();
    EXPECT_EQ(NumElementos(ElementoRecorrido), 1);
    guion->Responde(plataforma::IDOK);
    Tecla(Qt::Key_Delete);
    ASSERT_EQ(Mensajes(), (std::vector<std::string> { T(327), T(327) }));
    EXPECT_EQ(NumElementos(ElementoRecorrido), 0);
    EXPECT_TRUE(f.plano->puntosSeguridad.Vacia());
    EXPECT_TRUE(SinFiguras());
}

TEST_F(Edicion, EndingTheEditOfAnAreaMovesTheOrigin)
{
    Clic(0, 4);
    ed->menuRecEditar->trigger();
    Pulsa(0, 0);
    Mueve(-1, -1);
    Suelta(-2, -2);
    // A right click on empty space ends the edit too.
    Derecho(38, 28);
    EXPECT_EQ(ed->ElementoEditado(), nullptr);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    EXPECT_EQ(Caja(areaCalculo)[0], 0.0);
    EXPECT_EQ(Caja(areaCalculo)[1], 0.0);
}

TEST_F(Edicion, AnotherPlanOrAViewSwitchEndsWhateverWasUnderWay)
{
    Clic(2, 3);
    ed->menuRecEditar->trigger();
    ASSERT_EQ(ed->ElementoEditado(), pedestal);
    planedit::OlvidaPlanoActual();
    EXPECT_EQ(ed->ElementoEditado(), nullptr);
    EXPECT_EQ(ed->Modo(), ModoReposo);

    ed->IniciaCreacion(ElementoArea, 0);
    Clic(25, 20);
    Mueve(30, 25);
    Tecla(Qt::Key_Z);
    trabajo->MuestraVenProductos();
    trabajo->MuestraVenRecintos();
    EXPECT_EQ(ed->Modo(), ModoReposo);
    EXPECT_EQ(ed->EstadoZoom(), ZoomNinguno);
    EXPECT_TRUE(SinFiguras());
}
