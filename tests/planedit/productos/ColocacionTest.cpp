/*
 * Drives the plan window with simulated mouse and keyboard input and checks what placing, turning,
 * moving and deleting a product leave behind. A product is first chosen with Elige, then the
 * Insert key or ColocaProductoElegido puts the window in ModoColocando, and the next press in a
 * permitted spot adds the product to the plan's list. Results are read back from the window's mode
 * and notice, the plan's list, the database rows and the usage counts, which have to agree.
 */
#include "EntornoProductos.h"

#include "common/FicherosTrabajo.h"
#include "projectdb/ModuloDatos.h"

#include <QCursor>

namespace planedit::prueba {
namespace {

using Colocacion = EntornoProductos;

TEST_F(Colocacion, PlacesTurnsMovesAndDeletesALuminaire)
{
    // Both calculation grids are marked valid by hand, so that the later TramasValidas check
    // proves that the placement invalidated them. The same is done again before the turn and
    // before the move.
    calculation::TramaPlano1()->valida = calculation::TramaPlano2()->valida = 1;
    Elige("LUM-A", "L1", 0);
    // A key event carries no position, so the real pointer is put over the target before Insert is
    // pressed.
    QCursor::setPos(ventana->mapToGlobal(Pixel(5, 4)));
    Tecla(Qt::Key_Insert);
    ASSERT_EQ(ventana->Modo(), ModoColocando);
    EXPECT_EQ(Aviso(), Texto(69));

    Pulsa(Pixel(5, 4));
    Suelta(Pixel(5, 4));
    ASSERT_EQ(plano->productos.NumElementosLista(), 1);
    common::ProductoColocado* p = plano->productos.PrimeroLista();
    EXPECT_EQ(ventana->ColocadoSeleccionado(), p);
    EXPECT_EQ(plano->numProductos, 1);
    EXPECT_EQ(FilasColocados(), 1);
    EXPECT_EQ(Utilizados(lum), 1);
    EXPECT_EQ(Utilizadas("LUM-A"), 1);
    EXPECT_FALSE(TramasValidas());
    // The wait has to come before the look at the disk, or the temporary plan might not be there
    // yet.
    common::EsperaPlanoTemporal();
    EXPECT_TRUE(std::filesystem::exists(common::ObtenDirTemp() / common::kPlanoTemporal));
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
    EXPECT_EQ(Aviso(), Texto(72));

    // Turn it towards a point straight above.
    calculation::TramaPlano1()->valida = calculation::TramaPlano2()->valida = 1;
    Tecla(Qt::Key_O);
    ASSERT_EQ(ventana->Modo(), ModoOrientacion);
    EXPECT_EQ(Aviso(), Texto(70));
    Pulsa(Pixel(5, 4));
    ASSERT_EQ(ventana->Modo(), ModoOrientando);
    EXPECT_EQ(Aviso(), Texto(74));
    Arrastra(Pixel(5, 6));
    Suelta(Pixel(5, 6));
    // The point (5, 6) is straight above (5, 4), so the angle is 90 degrees in radians, compared
    // exactly. The database row holds the same angle rounded to six decimals.
    EXPECT_EQ(p->gamma, 90 * 0.0174532925199379);
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT Gamma FROM PRODUCTOSUTILIZADOS").ComoReal(), projectdb::SeisDecimales(p->gamma));
    EXPECT_FALSE(TramasValidas());
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
    EXPECT_EQ(Aviso(), Texto(72));

    // Drag it elsewhere in the area: it lands on the release point.
    calculation::TramaPlano1()->valida = calculation::TramaPlano2()->valida = 1;
    Pulsa(Pixel(5, 4));
    // A shift of two pixels by one is already enough to turn the press into a move.
    Arrastra(Pixel(5, 4) + QPoint(2, 1));
    ASSERT_EQ(ventana->Modo(), ModoMoviendo);
    EXPECT_EQ(Aviso(), Texto(73));
    Arrastra(Pixel(7, 3));
    Suelta(Pixel(7, 3));
    // The expected x comes from the release pixel and not from 7 itself, because the pixel's world
    // coordinate may differ slightly from 7.
    const double x = common::PixelAMundoX(plano, Pixel(7, 3).x());
    EXPECT_EQ(p->x, x);
    EXPECT_DOUBLE_EQ(db().Escalar("SELECT CoordenadaX FROM PRODUCTOSUTILIZADOS").ComoReal(), projectdb::SeisDecimales(x));
    EXPECT_FALSE(TramasValidas());
    EXPECT_EQ(ventana->Modo(), ModoInactivo);
    EXPECT_EQ(ventana->NumSeleccionados(), 0);

    // Select it and delete it.
    Clic(Pixel(7, 3));
    ASSERT_EQ(ventana->ColocadoSeleccionado(), p);
    // The answer is set before the key, since the question is asked while the key is being
    // handled.
    dialogos->Responde(plataforma::IDYES);
    Tecla(Qt::Key_D);
    ASSERT_FALSE(dialogos->mensajes.empty());
    EXPECT_EQ(dialogos->mensajes.back().texto, Texto(655));
    EXPECT_TRUE(plano->productos.Vacia());
    EXPECT_EQ(plano->numProductos, 0);
    EXPECT_EQ(FilasColocados(), 0);
    EXPECT_EQ(Utilizados(lum), 0);
    EXPECT_EQ(Utilizadas("LUM-A"), 0);
    EXPECT_EQ(ventana->ColocadoSeleccionado(), nullptr);
}

TEST_F(Colocacion, APressOutsideTheAreasWarnsAndWritesNothing)
{
    Elige("LUM-A", "L1", 0);
    QCursor::setPos(ventana->mapToGlobal(Pixel(11, 6)));
    ventana->ColocaProductoElegido();
    Pulsa(Pixel(11, 6));
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, Texto(68));
    EXPECT_EQ(dialogos->mensajes[0].titulo, Texto(67));
    EXPECT_EQ(ventana->Modo(), ModoColocando);
    EXPECT_TRUE(plano->productos.Vacia());
    EXPECT_EQ(FilasColocados(), 0);
    EXPECT_EQ(Utilizadas("LUM-A"), 0);

    // On the pedestal it stands; a product that gives no light stands anywhere.
    Pulsa(Pixel(13, 2));
    EXPECT_EQ(plano->productos.NumElementosLista(), 1);
    Elige("SOLO", "S1", 1);
    ventana->ColocaProductoElegido();
    Pulsa(Pixel(11, 6));
    EXPECT_EQ(plano->productos.NumElementosLista(), 2);
    // SOLO went down at (11, 6), where the luminaire was refused, so the count stays at that one
    // earlier warning.
    EXPECT_EQ(dialogos->mensajes.size(), 1u);
}

TEST_F(Colocacion, AZoomWindowNarrowsTheViewAndAPressWhileDrawingItStillPlaces)
{
    ventana->IniciaZoomVentana();
    EXPECT_EQ(Aviso(), Texto(1010));
    const QImage antes = ventana->grab().toImage();
    Clic(Pixel(2, 2));
    ASSERT_EQ(ventana->EstadoZoom(), ZoomAcercarEsquina);
    Mueve(Pixel(4, 4));
    EXPECT_NE(ventana->grab().toImage(), antes);
    // Placing goes on under the zoom: the press places, the release sets the corner.
    Elige("LUM-A", "L1", 0);
    QCursor::setPos(ventana->mapToGlobal(Pixel(6, 5)));
    ventana->ColocaProductoElegido();
    // The width is taken before the second corner is set, so the last check shows that the release
    // narrowed the view.
    const double ancho = plano->xMax - plano->xMin;
    Pulsa(Pixel(6, 5));
    EXPECT_EQ(plano->productos.NumElementosLista(), 1);
    Suelta(Pixel(6, 5));
    EXPECT_EQ(ventana->EstadoZoom(), ZoomNinguno);
    EXPECT_LT(plano->xMax - plano->xMin, ancho);
}

} // namespace
} // namespace planedit::prueba
