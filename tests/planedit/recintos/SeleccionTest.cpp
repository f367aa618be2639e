#include "EditorFijo.h"

#include <QAction>
#include <QMenu>

using namespace planedit;
using common::ElementoArea;
using common::ElementoObstaculo;

namespace {

// An area, an obstacle away from it and a safety point on the area's left edge.
class Seleccion : public EditorFijo {
public:
    void SetUp() override
    {
        EditorFijo::SetUp();
        areaCalculo = f.Rectangulo(ElementoArea, 2, 2, 12, 10);
        obstaculo = f.Rectangulo(ElementoObstaculo, 20, 15, 26, 20);
        punto = f.Punto(common::PuntoBIE, 2, 6);
        Vista(0, 30, 40, 0);
    }
    void CierraMenu()
    {
        if (ed->MenuEmergente())
            ed->MenuEmergente()->hide();
    }

    common::ElementoPlano* areaCalculo = nullptr;
    common::ElementoPlano* obstaculo = nullptr;
    common::PuntoSeguridad* punto = nullptr;
};

} // namespace

TEST_F(Seleccion, ClicksSelectWhatLiesUnderThePointer)
{
    Clic(20.5, 17);
    EXPECT_EQ(ElementoSeleccionado(), obstaculo);
    EXPECT_EQ(NumPtosSeleccionados(), 0);

    // A safety item's mark wins over the area edge under it.
    Clic(2, 6);
    EXPECT_EQ(NumSeleccionados(), 0);
    EXPECT_EQ(PtoSeguridadSeleccionado(), punto);

    Clic(20.5, 17, Qt::ShiftModifier);
    Clic(12.5, 4, Qt::ShiftModifier);
    EXPECT_EQ(NumSeleccionados(), 2);
    // Shift on a selected element drops only that element.
    Clic(20.5, 17, Qt::ShiftModifier);
    EXPECT_EQ(ElementoSeleccionado(), areaCalculo);
    EXPECT_EQ(PtoSeguridadSeleccionado(), punto);
    EXPECT_EQ(ed->Modo(), ModoReposo);

    // A press held 250 ms or more selects nothing and keeps the selection.
    Pulsa(20.5, 17);
    Suelta(20.5, 17, Qt::NoModifier, 250);
    EXPECT_EQ(ElementoSeleccionado(), areaCalculo);
    EXPECT_EQ(ed->Modo(), ModoReposo);

    Clic(35, 28);
    EXPECT_EQ(NumSeleccionados() + NumPtosSeleccionados(), 0);
}

TEST_F(Seleccion, RectangleSelectsTheSameWhicheverWayItIsDrawn)
{
    for (bool alReves : { false, true }) {
        SCOPED_TRACE(alReves ? "bottom right to top left" : "top left to bottom right");
        const double a[2] = { 1, 11 }, b[2] = { 13, 1 };
        const double* desde = alReves ? b : a;
        const double* hasta = alReves ? a : b;
        Pulsa(desde[0], desde[1]);
        // The rectangle starts where the pointer first moves.
        Mueve(desde[0], desde[1]);
        Mueve(6, 6);
        EXPECT_EQ(ed->Modo(), ModoSeleccionRect);
        Mueve(hasta[0], hasta[1]);
        Suelta(hasta[0], hasta[1]);
        EXPECT_EQ(ElementoSeleccionado(), areaCalculo);
        EXPECT_EQ(PtoSeguridadSeleccionado(), punto);
        EXPECT_TRUE(SinFiguras());
        Clic(35, 28);
    }
    // With Shift what lies inside is added.
    Clic(20.5, 17);
    Pulsa(1, 11, Qt::ShiftModifier);
    Mueve(1, 11);
    Mueve(13, 1);
    Suelta(13, 1, Qt::ShiftModifier);
    EXPECT_EQ(NumSeleccionados(), 2);
    EXPECT_EQ(NumPtosSeleccionados(), 1);
}

TEST_F(Seleccion, RightClickShowsTheMenuOfTheSelectionOnly)
{
    Clic(20.5, 17);
    Derecho(12.5, 4);
    EXPECT_EQ(ed->MenuEmergente(), nullptr);
    EXPECT_EQ(NumSeleccionados(), 0);

    Clic(12.5, 4);
    Derecho(12.5, 4);
    EXPECT_EQ(ed->MenuEmergente(), ed->menuRec);
    EXPECT_EQ(ed->menuRecBorrar->text().toStdString(), "Borrar");
    CierraMenu();

    Clic(2, 6);
    Derecho(2, 6);
    EXPECT_EQ(ed->MenuEmergente(), ed->menuPtoSeg);
    CierraMenu();

    Clic(12.5, 4);
    ed->menuRecEditar->trigger();
    ASSERT_EQ(ed->Modo(), ModoEdicionVertices);
    EXPECT_EQ(ed->ElementoEditado(), areaCalculo);
    Derecho(12.5, 4);
    EXPECT_EQ(ed->MenuEmergente(), ed->menuRecEdi);
    EXPECT_FALSE(ed->menuRecEdiBorraPunto->isEnabled());
    CierraMenu();
    Clic(12, 10);
    EXPECT_NE(ed->VerticeActual(), nullptr);
    Derecho(12.5, 4);
    EXPECT_TRUE(ed->menuRecEdiBorraPunto->isEnabled());
    CierraMenu();
}

TEST_F(Seleccion, SafetyItemDraggedFromIdleMovesAtOnce)
{
    // A copy armed and cancelled leaves no copy behind.
    Clic(20.5, 17);
    ed->IniciaCopiar();
    Derecho(30, 25);
    EXPECT_EQ(ed->Modo(), ModoReposo);

    Pulsa(2, 6);
    Mueve(2.1, 6);
    EXPECT_EQ(ed->Modo(), ModoArrastre);
    Mueve(4, 7);
    Mueve(6, 8);
    Suelta(6, 8);
    EXPECT_EQ(ed->Modo(), ModoReposo);
    EXPECT_EQ(f.plano->puntosSeguridad.NumElementosLista(), 1);
    EXPECT_NEAR(punto->x, 6, 0.15);
    EXPECT_NEAR(punto->y, 8, 0.15);
    EXPECT_TRUE(f.plano->modificado);
    EXPECT_GE(punto->lux, 0.0);
    EXPECT_TRUE(SinFiguras());
    // Pressing on an element and moving draws a rectangle instead.
    Pulsa(20.5, 17);
    Mueve(20.5, 17);
    Mueve(22, 18);
    EXPECT_EQ(ed->Modo(), ModoSeleccionRect);
    Derecho(22, 18);
    EXPECT_TRUE(SinFiguras());
}
