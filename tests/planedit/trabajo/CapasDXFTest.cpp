/*
 * Checks the dialog that lists a plan's DXF layers, both built directly and opened modally from
 * the palettes. The fixture puts three layers with one template line each into the plan; the tests
 * then tick, convert or delete layers through the dialog's widgets and read back the list, the
 * button states, the plan and the painted picture. Tests that build the dialog themselves fill it
 * with MuestraCapas before touching a row. Modal ones must queue their action first, because the
 * call that opens the dialog does not return until it closes.
 */
#include "EntornoTrabajo.h"

#include "calculation/Trama.h"
#include "common/FicherosProyecto.h"
#include "core/CarpetaTemporalTest.h"
#include "planedit/TFormDXF.h"
#include "planedit/TFormPaletaProductos.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/base/TFormVenEdicion.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace planedit::prueba {
namespace {

// Three template layers standing out of alphabetical order, each with one horizontal line.
class CapasDXF : public EntornoTrabajo {
protected:
    void SetUp() override
    {
        // The base goes first, since it creates `plano` and `trabajo`, which the steps below use.
        EntornoTrabajo::SetUp();
        Capa("PUERTAS", 4);
        Capa("ALZADO", 10);
        Capa("MUEBLES", 16);
        trabajo->MuestraVenRecintos();
        // An import switches the template on by itself, but these layers are put straight into the
        // plan, so the flag and the palette's controls have to be set by hand.
        trabajo->PonVerPlantillaDXF(true);
        trabajo->PalEdicionPlano()->ActivaControlesDXF();
        trabajo->VenRecintos()->ActualizaVista();
    }

    // Adds a layer and its one line, from x = 2 to x = 16 at height y, and keeps y for FilaCambia.
    // The plain pointer is taken before the move, because the template line must still refer to
    // the layer once InsertaCapa has taken it over.
    void Capa(const char* nombre, double y)
    {
        auto c = std::make_unique<common::CapaDXF>();
        c->nombre = nombre;
        common::CapaDXF* capa = c.get();
        ASSERT_EQ(common::InsertaCapa(&plano->capas, std::move(c)), 0);
        const common::PuntoElemento puntos[] = {{2.0, y}, {16.0, y}};
        plano->plantilla.Anade(puntos, 2, false, capa);
        filas[nombre] = y;
    }
    // Adds up both places where a template line can be kept, the plan's own template store and the
    // general element list, so the result does not depend on which of them holds it.
    int LineasPlantilla() const
    {
        return static_cast<int>(plano->plantilla.lineas.size())
            + common::NumElementosTipo(&plano->elementos, common::ElementoFondoDXF);
    }

    // The plan window's picture as it is painted now.
    QImage Imagen()
    {
        // One fixed pixel format lets two pictures be compared whole with == or pixel by pixel.
        return trabajo->VenRecintos()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The pixel row of a layer's line, and whether two pictures differ there.
    bool FilaCambia(const QImage& a, const QImage& b, const char* capa)
    {
        // The layer must have been added with Capa: for an unknown name the map would create an
        // entry of 0 and the wrong row would be compared. Both pictures must have the same size,
        // as the loop takes its width from the first. One row is looked at on either side, which
        // leaves room for rounding; the fixture's own lines stand 6 units apart.
        const int y = common::MundoAPixelY(plano, filas[capa]);
        for (int dy = -1; dy <= 1; ++dy)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y + dy) != b.pixel(x, y + dy))
                    return true;
        return false;
    }

    std::vector<std::string> Items(const TFormDXF& d) const
    {
        // Each row becomes its text plus + or -, so one comparison covers order, names and ticks:
        // an unticked ALZADO reads "ALZADO-".
        std::vector<std::string> r;
        for (int i = 0; i < d.chLiBoxCapas->count(); ++i)
            r.push_back(d.chLiBoxCapas->item(i)->text().toStdString()
                        + (d.chLiBoxCapas->item(i)->checkState() == Qt::Checked ? "+" : "-"));
        return r;
    }
    // Enabled states: to walls, delete, select all, deselect all.
    std::string Estados(const TFormDXF& d) const
    {
        std::string s;
        // The digits follow the order of this list, so "1011" means that only delete is disabled.
        for (const QPushButton* b : {d.btObstaculos, d.btBorrar, d.btSeleccionarTodas, d.btDeseleccionarTodas})
            s += b->isEnabled() ? '1' : '0';
        return s;
    }
    QListWidgetItem* Item(const TFormDXF& d, const char* nombre)
    {
        // value(0) gives a null pointer when no row has that text, so callers must name a layer
        // that is still listed.
        return d.chLiBoxCapas->findItems(nombre, Qt::MatchExactly).value(0);
    }

    std::map<std::string, double> filas; // the y of each layer's line
};

TEST_F(CapasDXF, SortedListAndEachTickActsOnItsOwnLayer)
{
    TFormDXF d(trabajo);
    d.MuestraCapas(plano, true, true, true, true);
    d.show();
    EXPECT_EQ(d.size(), QSize(342, 156));
    EXPECT_EQ(d.windowTitle().toStdString(), "Gestión de Capas DXF");
    EXPECT_EQ(d.btObstaculos->text().toStdString(), "Pasar a Obstáculos");
    EXPECT_EQ(d.lbNota->text().toStdString(), "Se visualizan las capas seleccionadas");
    EXPECT_EQ(Items(d), (std::vector<std::string>{"ALZADO+", "MUEBLES+", "PUERTAS+"}));
    EXPECT_EQ(Estados(d), "1011");  // nothing unticked to delete

    // Reference picture with the three layers visible. Hiding a layer must change its row, and
    // ticking it again must bring back exactly this picture.
    const QImage todas = Imagen();
    // The selection stands on another item: the tick acts on the item whose tick changed.
    d.chLiBoxCapas->setCurrentItem(Item(d, "PUERTAS"));
    Item(d, "ALZADO")->setCheckState(Qt::Unchecked);
    EXPECT_EQ(common::BuscaCapa(&plano->capas, "ALZADO")->visible, 0);
    EXPECT_EQ(common::BuscaCapa(&plano->capas, "PUERTAS")->visible, 1);
    // One unticked layer is enough to enable delete, and the two still ticked keep the change to
    // walls available.
    EXPECT_EQ(Estados(d), "1111");
    const QImage sinAlzado = Imagen();
    EXPECT_TRUE(FilaCambia(todas, sinAlzado, "ALZADO"));
    EXPECT_FALSE(FilaCambia(todas, sinAlzado, "PUERTAS"));
    EXPECT_FALSE(FilaCambia(todas, sinAlzado, "MUEBLES"));

    Item(d, "ALZADO")->setCheckState(Qt::Checked);
    EXPECT_EQ(Imagen(), todas);

    d.btDeseleccionarTodas->click();
    EXPECT_EQ(Items(d), (std::vector<std::string>{"ALZADO-", "MUEBLES-", "PUERTAS-"}));
    // With nothing ticked the first two digits swap, from "10" to "01": there is nothing to turn
    // into walls and everything to delete.
    EXPECT_EQ(Estados(d), "0111");
    for (const char* c : {"ALZADO", "MUEBLES", "PUERTAS"})
        EXPECT_TRUE(FilaCambia(todas, Imagen(), c)) << c;
    d.btSeleccionarTodas->click();
    EXPECT_EQ(Items(d), (std::vector<std::string>{"ALZADO+", "MUEBLES+", "PUERTAS+"}));
    EXPECT_EQ(Estados(d), "1011");
    EXPECT_EQ(Imagen(), todas);
    // Showing and hiding layers does not count as a change to the plan, so the flag cleared in
    // SetUp is still 0.
    EXPECT_EQ(plano->modificado, 0);
}

TEST_F(CapasDXF, SortIgnoresCaseAndAccentsAndTicksStillActOnTheirOwnLayer)
{
    // A plain byte sort would fail here: it puts "ALZADO" before "A_muros", upper case before
    // lower case, and "Ábside" after all the others. The five share y = 12, so this test reads the
    // layers' flags and not the picture.
    for (const char* c : {"velmo", "Zeta", "A_muros", "Ábside", "oculta"})
        Capa(c, 12);
    TFormDXF d(trabajo);
    d.MuestraCapas(plano, true, true, true, true);
    EXPECT_EQ(Items(d), (std::vector<std::string>{"A_muros+", "Ábside+", "ALZADO+", "MUEBLES+", "oculta+",
                                                  "PUERTAS+", "velmo+", "Zeta+"}));
    // The rows differ from the order of insertion: "velmo" is row 6 but was inserted at index 3,
    // "Ábside" is row 1 but was inserted at index 6. A tick applied by row number would hide other
    // layers than these two.
    Item(d, "velmo")->setCheckState(Qt::Unchecked);
    Item(d, "Ábside")->setCheckState(Qt::Unchecked);
    for (const char* c : {"velmo", "Ábside"})
        EXPECT_EQ(common::BuscaCapa(&plano->capas, c)->visible, 0) << c;
    for (const char* c : {"A_muros", "ALZADO", "Zeta", "oculta"})
        EXPECT_EQ(common::BuscaCapa(&plano->capas, c)->visible, 1) << c;
}

TEST_F(CapasDXF, TickedLayersBecomeWallsThatInvalidateTheResultsAndAreSaved)
{
    calculation::Trama* t = calculation::TramaPlano1();
    // Marked valid by hand, without running a calculation. The check that follows makes sure that
    // the invalid state found at the end comes from the button.
    t->valida = 1;
    ASSERT_TRUE(calculation::TramaValida(*t));
    TFormDXF d(trabajo);
    d.MuestraCapas(plano, true, true, true, true);
    Item(d, "PUERTAS")->setCheckState(Qt::Unchecked);
    d.btObstaculos->click();

    EXPECT_EQ(Items(d), (std::vector<std::string>{"PUERTAS-"}));
    EXPECT_EQ(Estados(d), "0111");
    // ALZADO and MUEBLES were ticked, so each line becomes a wall and both layers leave the list.
    // PUERTAS was unticked and keeps its layer and its template line: 2 walls, 1 line, 1 layer.
    EXPECT_EQ(common::NumElementosTipo(&plano->elementos, common::ElementoMuro), 2);
    EXPECT_EQ(LineasPlantilla(), 1);
    EXPECT_EQ(plano->capas.NumElementosLista(), 1);
    EXPECT_EQ(plano->modificado, 1);
    EXPECT_FALSE(calculation::TramaValida(*t));

    CarpetaTemporalTest carpeta;
    const auto ruta = carpeta.Ruta() / "plano.pla";
    // The plan is written and read into a second object, so the count of walls is taken from the
    // file and not from memory.
    ASSERT_EQ(common::EscribeFicheroPlano(plano, ruta), 0);
    common::Plano leido;
    ASSERT_EQ(common::LeeFicheroPlano(&leido, ruta), 0);
    EXPECT_EQ(common::NumElementosTipo(&leido.elementos, common::ElementoMuro), 2);
}

TEST_F(CapasDXF, DeletingUntickedLayersLeavesTheModifiedFlag)
{
    TFormDXF d(trabajo);
    d.MuestraCapas(plano, true, true, true, true);
    Item(d, "MUEBLES")->setCheckState(Qt::Unchecked);
    Item(d, "PUERTAS")->setCheckState(Qt::Unchecked);
    // One layer ticked and two unticked is the mix in which the four buttons are all enabled.
    EXPECT_EQ(Estados(d), "1111");
    d.btBorrar->click();
    EXPECT_EQ(Items(d), (std::vector<std::string>{"ALZADO+"}));
    EXPECT_EQ(Estados(d), "1011");
    EXPECT_EQ(plano->capas.NumElementosLista(), 1);
    EXPECT_EQ(LineasPlantilla(), 1);
    // Deleting layers leaves the flag at 0, whereas turning them into walls sets it to 1.
    EXPECT_EQ(plano->modificado, 0);
}

// Runs `accion` on the modal dialog once it is up, then closes it.
void AlAbrirse(std::function<void(TFormDXF&)> accion)
{
    // Must be called before the dialog is opened: the zero timer fires in the next event loop to
    // run, which is the dialog's own modal one. The action is copied into the lambda because this
    // function has returned by then. What the action holds by reference stays alive, since the
    // caller is waiting inside the opening call.
    QTimer::singleShot(0, [accion] {
        auto* d = dynamic_cast<TFormDXF*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no layers dialog";
            return;
        }
        accion(*d);
        // Closing ends the modal loop; without it the opening call in the test would not return.
        d->bitbtCerrar->click();
    });
}

TEST_F(CapasDXF, FromThePaletteAtTheWindowsCornerAndClosedWithoutLayersItDisablesTheControls)
{
    TFormPalEdicionPlano* pal = trabajo->PalEdicionPlano();
    const QWidget* ventana = trabajo->VenRecintos();
    // Set inside the dialog's action and checked afterwards, so the test cannot pass if the action
    // never ran.
    bool visto = false;
    AlAbrirse([&](TFormDXF& d) {
        visto = true;
        const QPoint abajoDerecha = ventana->mapToGlobal(QPoint(ventana->width(), ventana->height()));
        // The dialog's lower right corner stays 15 pixels left of and 28 above the window's
        // corner. At 342 x 156 its upper left corner is therefore 357 left of and 184 above it.
        EXPECT_EQ(d.pos(), abajoDerecha - QPoint(d.width() + 15, d.height() + 28));
        for (QPushButton* b : {d.btSeleccionarTodas, d.btDeseleccionarTodas, d.btObstaculos, d.btBorrar})
            EXPECT_TRUE(b->isVisibleTo(&d));
        // Delete takes the unticked layers, so unticking all of them first empties the list.
        d.btDeseleccionarTodas->click();
        d.btBorrar->click();
    });
    pal->btCapasDXF->click();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(plano->capas.Vacia());
    EXPECT_FALSE(pal->btCapasDXF->isEnabled());
    EXPECT_FALSE(pal->chbPlantillaDXF->isEnabled());

    // An empty list opens with every button disabled.
    AlAbrirse([&](TFormDXF& d) { EXPECT_EQ(Estados(d), "0000"); });
    // The palette's button is disabled by now and would ignore a click, so the opener is called
    // directly.
    trabajo->VerCapasDXF();
}

TEST_F(CapasDXF, ProductsPaletteOpenerShowsTheSelectionButtonsOnly)
{
    AlAbrirse([&](TFormDXF& d) {
        EXPECT_TRUE(d.btSeleccionarTodas->isVisibleTo(&d));
        EXPECT_TRUE(d.btDeseleccionarTodas->isVisibleTo(&d));
        EXPECT_FALSE(d.btObstaculos->isVisibleTo(&d));
        EXPECT_FALSE(d.btBorrar->isVisibleTo(&d));
    });
    // The products palette's button opens it in the products view, which stays current.
    trabajo->MuestraVenProductos();
    auto* pal = dynamic_cast<TFormPaletaProductos*>(trabajo->PaletaProductos());
    ASSERT_NE(pal, nullptr);
    // Enabled by hand, because a click on a disabled button does nothing.
    pal->btVerDXF->setEnabled(true);
    pal->btVerDXF->click();
    EXPECT_EQ(trabajo->VistaActual(), VistaProductos);
}

} // namespace
} // namespace planedit::prueba
