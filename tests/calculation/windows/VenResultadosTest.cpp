#include "EntornoResultados.h"

#include "calculation/Recorridos.h"
#include "calculation/windows/GrafXY.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/GrabadorEMF.h"
#include "plataforma/dibujo/Reproductor.h"
#include "reports/texto/TipoFuente.h"

#include "gui/ComparaImagenes.h"
#include "gui/ContextoTextos.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace calculation::prueba {
namespace {

using Ventana = EntornoResultados;

// A valid plane-1 grid of step 1 m over the plan with values by column: below the
// objective (0.4 lx) up to x = 3, at it (0.5 lx) from 4 to 6, 20 lx from 7 on.
void TramaPorColumnas(Trama& t, double xmax = 10.0, double ymax = 6.0, int indicePaso = 7)
{
    t.indicePaso = indicePaso;
    t.paso = PasosTrama[indicePaso];
    t.xmin = 0.0;
    t.ymin = 0.0;
    t.columnas = static_cast<int>(std::lround(xmax / t.paso)) + 1;
    t.filas = static_cast<int>(std::lround(ymax / t.paso)) + 1;
    t.xmax = (t.columnas - 1) * t.paso;
    t.ymax = (t.filas - 1) * t.paso;
    t.celdas.assign(static_cast<size_t>(t.columnas * t.filas), 0);
    for (int i = 0; i < t.columnas * t.filas; ++i) {
        const double x = (i % t.columnas) * t.paso;
        t.celdas[static_cast<size_t>(i)] = x <= 3.0 ? 40 : x <= 6.0 ? 50 : 2000;
    }
    t.estadistica.luxMax = 20.0;
    t.valida = 1;
    PreparaIsolux(t);
}

QRgb Pixel(const QImage& im, double x, double y)
{
    const common::Plano* p = common::ObtenPlanoActual();
    return im.pixel(common::MundoAPixelX(p, x), common::MundoAPixelY(p, y)) & 0xFFFFFF;
}

int Cuenta(const QImage& im, QRgb color, const QRect& zona)
{
    int n = 0;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            n += (im.pixel(x, y) & 0xFFFFFF) == color;
    return n;
}

QImage Pinta(TFormVenResultados* v)
{
    v->Repinta();
    v->grab();
    return v->ImagenCache();
}

QRect Caja(const plataforma::Rectangulo& r) { return QRect(QPoint(r.izquierda, r.arriba), QPoint(r.derecha, r.abajo)); }

TEST(NivelGrisLux, LevelsBetweenTheObjectiveAndTwentyLux)
{
    struct Caso {
        double minimo, maximo, lux;
        int gris;
    };
    for (const Caso& c : {Caso{0.5, 20, 0.4, 0}, Caso{0.5, 20, 0.5, 64}, Caso{0.5, 20, 20, 255}, Caso{0.5, 20, 30, 255},
                          Caso{0.5, 20, std::sqrt(10.0), 64 + static_cast<int>(192 * std::log(std::sqrt(10.0) / 0.5) / std::log(40.0))},
                          Caso{-1, 20, 0.0005, 0}, Caso{-1, 20, 0.001, 64}, Caso{-1, -1, 0.002, 255}})
        EXPECT_EQ(NivelGrisLux(c.minimo, c.maximo, c.lux), c.gris) << c.minimo << " " << c.maximo << " " << c.lux;
}

TEST(GrafXY, MapsThePlotAreaInBothRowDirections)
{
    QImage im(340, 160, QImage::Format_RGB32);
    plataforma::ContextoImagen dc(im);
    GrafXY g(0.0, 0.0, 10.0, 3.0, nullptr, false);
    g.Dibuja(dc, 0, 0, 340, 160, false);
    EXPECT_EQ(g.PixelX(0.0), 30);
    EXPECT_EQ(g.PixelX(10.0), 310);
    EXPECT_EQ(g.PixelX(5.0), 170);
    EXPECT_EQ(g.PixelY(0.0), 130);
    EXPECT_EQ(g.PixelY(3.0), 30);
    EXPECT_EQ(g.PixelY(1.5), 80);
    // Rows growing upward: the plot area mirrors.
    g.Dibuja(dc, 0, 160, 340, 0, true);
    EXPECT_EQ(g.SignoY(), -1);
    EXPECT_EQ(g.PixelY(0.0), 30);
    EXPECT_EQ(g.PixelY(3.0), 130);
    // Large labels widen the margin.
    GrafXY grande(-2.5, 0.0, 2.5, 3.0, nullptr, true);
    grande.Dibuja(dc, 0, 0, 340, 160, false);
    EXPECT_EQ(grande.PixelX(-2.5), 40);
    EXPECT_EQ(grande.PixelX(0.0), 170);
}

// The ink of `im` (darker than mid grey) inside `zona`, as one bounding box.
QRect Tinta(const QImage& im, const QRect& zona)
{
    QRect caja;
    for (int y = std::max(zona.top(), 0); y <= std::min(zona.bottom(), im.height() - 1); ++y)
        for (int x = std::max(zona.left(), 0); x <= std::min(zona.right(), im.width() - 1); ++x)
            if (qGray(im.pixel(x, y)) < 128)
                caja |= QRect(x, y, 1, 1);
    return caja;
}

// The x axis's title and its last value stand apart, inside the graph's frame, on screen and
// with a printout's large labels.
TEST(GrafXY, TheXTitleLeavesTheLastValueWhole)
{
    for (const bool grande : {false, true}) {
        auto pinta = [grande](bool titulo, GrafXY& g) {
            QImage im(440, 200, QImage::Format_RGB32);
            im.fill(Qt::white);
            plataforma::ContextoImagen dc(im);
            g.colorFondo = plataforma::ColorRGB(255, 255, 255);
            if (titulo)
                g.PonTitulos(std::nullopt, std::string("(m)"), std::nullopt);
            g.Dibuja(dc, 0, 0, 440, 200, true);
            return im;
        };
        GrafXY sin(0.0, 0.0, 16.0, 3.0, nullptr, grande), con(0.0, 0.0, 16.0, 3.0, nullptr, grande);
        const QImage a = pinta(false, sin), b = pinta(true, con);
        // The title: what the second drawing adds.
        QRect titulo;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    titulo |= QRect(x, y, 1, 1);
        ASSERT_FALSE(titulo.isEmpty()) << grande;
        const int fin = sin.PixelX(16.0), eje = sin.PixelY(0.0);
        const QRect valor = Tinta(a, QRect(QPoint(fin - 30, eje + 4), QPoint(fin + 30, eje + 40)));
        ASSERT_FALSE(valor.isEmpty()) << grande;
        EXPECT_FALSE(titulo.intersects(valor)) << grande;
        EXPECT_LT(titulo.right(), 439) << grande;
        EXPECT_GT(titulo.left(), fin) << grande;
    }
}

TEST(GrafXY, CurveAtOrBelowTheReferenceTakesItsColour)
{
    QImage im(340, 160, QImage::Format_RGB32);
    im.fill(Qt::white);
    plataforma::ContextoImagen dc(im);
    GrafXY g(0.0, 0.0, 10.0, 3.0, [](double x) { return x < 5.0 ? 2.0 : 0.5; }, false);
    g.PonReferencia(1.0);
    g.Dibuja(dc, 0, 0, 340, 160, false);
    const QRgb azul = qRgb(0, 0, 160) & 0xFFFFFF, granate = qRgb(128, 0, 0) & 0xFFFFFF;
    EXPECT_EQ(im.pixel(g.PixelX(2.0), g.PixelY(2.0)) & 0xFFFFFF, azul);
    EXPECT_EQ(im.pixel(g.PixelX(7.5), g.PixelY(0.5)) & 0xFFFFFF, granate);
    EXPECT_EQ(im.pixel(g.PixelX(3.0), g.PixelY(1.0)) & 0xFFFFFF, granate) << "the reference line";

    // A reference at the top of the range is no line over the frame; a step beyond the range
    // gives one segment to the end.
    QImage otra(340, 160, QImage::Format_RGB32);
    otra.fill(Qt::white);
    plataforma::ContextoImagen dc2(otra);
    GrafXY h(0.0, 0.0, 10.0, 3.0, [](double) { return 2.0; }, false);
    h.PonReferencia(3.0);
    h.PonPaso(50.0);
    h.Dibuja(dc2, 0, 0, 340, 160, false);
    EXPECT_EQ(otra.pixel(h.PixelX(5.0), h.PixelY(3.0)) & 0xFFFFFF, azul) << "the plot frame, no reference line";
    EXPECT_EQ(otra.pixel(h.PixelX(7.0), h.PixelY(2.0)) & 0xFFFFFF, granate) << "at or below the reference";
}

TEST_F(Ventana, GridModeGreysCellsAgainstThePlaneObjective)
{
    PonVerPuntosSeguridad(0);
    plano->objetivos->luxPlano = 0.5;
    TramaPorColumnas(*TramaPlano1());
    const QImage im = Pinta(ventana);
    EXPECT_EQ(Pixel(im, 1.5, 4.5), 0x000000u) << "below the objective stays black";
    EXPECT_EQ(Pixel(im, 5.5, 4.5), 0x404040u) << "at the objective: grey 64";
    EXPECT_EQ(Pixel(im, 8.5, 4.5), 0xFFFFFFu) << "20 lx and more: white";
    EXPECT_EQ(Pixel(im, 4.5, 2.5), qRgb(252, 125, 0) & 0xFFFFFFu) << "obstacles over the grid";
}

TEST_F(Ventana, IsoluxModeTracesWhiteLevelsAndAzureObjectives)
{
    PonVerPuntosSeguridad(0);
    plano->objetivos->luxPlano = 0.45;
    plano->objetivos->luxRecorridos = -1.0;
    TramaPorColumnas(*TramaPlano1());
    PonModoVisualizacion(ModoIsolux);
    const QImage im = Pinta(ventana);
    const common::Plano* p = plano;
    const QRect area(QPoint(common::MundoAPixelX(p, 0.2), common::MundoAPixelY(p, 5.8)),
                     QPoint(common::MundoAPixelX(p, 9.8), common::MundoAPixelY(p, 0.2)));
    EXPECT_GT(Cuenta(im, qRgb(0, 128, 255) & 0xFFFFFF, area), 20) << "the plane objective's curve";
    // The 0.45 curve runs between x = 3 and x = 4, the default levels above 0.5 lx further right.
    const QRect izquierda(QPoint(common::MundoAPixelX(p, 0.2), area.top()), QPoint(common::MundoAPixelX(p, 2.8), area.bottom()));
    EXPECT_EQ(Cuenta(im, qRgb(0, 128, 255) & 0xFFFFFF, izquierda), 0);
    const QRect derecha(QPoint(common::MundoAPixelX(p, 6.05), area.top()), QPoint(common::MundoAPixelX(p, 6.95), area.bottom()));
    EXPECT_GT(Cuenta(im, 0xFFFFFF, derecha), 10) << "default levels between 0.5 and 20 lx";
}

TEST_F(Ventana, GridReportPictureRecordedAsEnhancedMetafilePlaysLikeTheDirectDrawing)
{
    plano->objetivos->luxPlano = 0.5;
    TramaPorColumnas(*TramaPlano1());
    auto blanca = [] {
        QImage im(300, 200, QImage::Format_RGB32);
        im.fill(Qt::white);
        return im;
    };
    QImage directa = blanca();
    {
        plataforma::ContextoImagen dc(directa);
        ventana->DibujaTramasInforme(dc, {0, 0, 300, 200}, TramaPlano1());
    }
    // 96 pixels are 2540 hundredths of a millimetre on the recorder's reference device.
    plataforma::GrabadorEMF emf(plataforma::MarcoMetafichero{0, 0, 300 * 2540 / 96, 200 * 2540 / 96});
    ventana->DibujaTramasInforme(emf, {0, 0, 300, 200}, TramaPlano1());
    QImage reproducida = blanca();
    {
        plataforma::ContextoImagen dc(reproducida);
        ASSERT_TRUE(plataforma::ReproduceMetaficheroMejorado(dc, emf.Termina(), {0, 0, 300, 200}));
    }
    ASSERT_TRUE(Tinta(directa).isValid());
    EXPECT_EQ(PixelesSinPareja(directa, reproducida), 0);
    EXPECT_EQ(PixelesSinPareja(reproducida, directa), 0);
}

TEST_F(Ventana, DraggingTheCutLeavesOneCrossAtTheNewPoint)
{
    PonModoVisualizacion(ModoCortes);
    TramaPorColumnas(*TramaPlano1());
    PuntoCorte() = {2.0, 2.0};
    Pinta(ventana);
    const QRect vista = Caja(ventana->RectVista());
    ASSERT_TRUE(vista.contains(common::MundoAPixelX(plano, 2.0), common::MundoAPixelY(plano, 2.0)));

    const QPoint desde(common::MundoAPixelX(plano, 2.0), common::MundoAPixelY(plano, 2.0));
    const QPoint hasta(common::MundoAPixelX(plano, 7.0), common::MundoAPixelY(plano, 4.0));
    QTest::mousePress(ventana, Qt::LeftButton, {}, desde);
    EXPECT_TRUE(ventana->Arrastrando());
    QTest::mouseMove(ventana, QPoint((desde.x() + hasta.x()) / 2, desde.y()));
    QTest::mouseMove(ventana, hasta);
    QTest::mouseRelease(ventana, Qt::LeftButton, {}, hasta);
    EXPECT_FALSE(ventana->Arrastrando());
    const QImage arrastrada = ventana->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(vista);

    // A fresh paint draws the one cross at the cut point; the dragged screen must match it.
    const QImage nueva = Pinta(ventana).copy(vista);
    EXPECT_EQ(arrastrada, nueva);

    // After switching modes and back the cross is still only at the cut point.
    PonModoVisualizacion(ModoTramas);
    Pinta(ventana);
    PonModoVisualizacion(ModoCortes);
    EXPECT_EQ(Pinta(ventana).copy(vista), nueva);
    QTest::mousePress(ventana, Qt::LeftButton, {}, hasta);
    QTest::mouseMove(ventana, desde);
    QTest::mouseRelease(ventana, Qt::LeftButton, {}, desde);
    EXPECT_EQ(ventana->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(vista), Pinta(ventana).copy(vista));
}

// The values and the title under each cut graph stand whole: inside the graph's rectangle and
// apart from one another, the last value included.
TEST_F(Ventana, CutAxisValuesAndTitleStandApartInsideTheGraph)
{
    TramaPorColumnas(*TramaPlano1());
    PuntoCorte() = {2.0, 2.0};
    const plataforma::Rectangulo r{10, 10, 990, 150};
    for (const bool ejeX : {true, false}) {
        auto pinta = [&](bool etiquetas) {
            QImage im(1000, 160, QImage::Format_RGB32);
            im.fill(Qt::white);
            plataforma::ContextoImagen dc(im);
            if (ejeX)
                ventana->DibujaCorteX(dc, etiquetas, TramaPlano1(), r);
            else
                ventana->DibujaCorteY(dc, etiquetas, TramaPlano1(), r);
            return im;
        };
        const QImage sin = pinta(false), con = pinta(true);
        // The ink the labels add, row by row under the plot.
        const int fila = r.abajo - (ejeX ? 35 : 30) + 8;
        std::vector<bool> columna(con.width(), false);
        for (int y = 0; y < con.height(); ++y)
            for (int x = 0; x < con.width(); ++x)
                if (con.pixel(x, y) != sin.pixel(x, y)) {
                    EXPECT_TRUE(x >= r.izquierda && x < r.derecha && y >= r.arriba && y < r.abajo)
                        << ejeX << " ink outside the graph at " << x << "," << y;
                    if (y >= fila)
                        columna[x] = true;
                }
        // Inked columns closer than four apart belong to one text: none wider than the widest.
        QImage lienzo(10, 10, QImage::Format_RGB32);
        plataforma::ContextoImagen medida(lienzo);
        reports::TipoFuente numeros("Verdana", 12, 0);
        numeros.Selecciona(medida);
        int mayor = 0;
        for (const char* t : {"(m.)", "00.00", "10.00"})
            mayor = std::max(mayor, medida.MideTexto(t).ancho);
        numeros.Libera();
        int textos = 0;
        for (int x = 0, inicio = -1, ultima = -10; x <= con.width(); ++x) {
            const bool tinta = x < con.width() && columna[x];
            if (inicio >= 0 && (x == con.width() || (tinta && x - ultima > 4))) {
                EXPECT_LE(ultima + 1 - inicio, mayor + 2) << ejeX << " texts run together at " << inicio;
                ++textos;
                inicio = -1;
            }
            if (tinta) {
                if (inicio < 0)
                    inicio = x;
                ultima = x;
            }
        }
        EXPECT_GE(textos, 22) << ejeX << " the 21 values and the title";
    }
}

TEST_F(Ventana, CutPointOutsideTheViewLeavesEmptyFrames)
{
    PonModoVisualizacion(ModoCortes);
    TramaPorColumnas(*TramaPlano1());
    PuntoCorte() = {100.0, 100.0};
    const QImage im = Pinta(ventana);
    for (const QRect& g : {Caja(ventana->RectGrafico1()), Caja(ventana->RectGrafico2())}) {
        const QRect dentro = g.adjusted(3, 3, -3, -3);
        EXPECT_EQ(Cuenta(im, 0xC0C0C0, dentro), dentro.width() * dentro.height());
    }
}

TEST_F(Ventana, CutsOfAFiveCentimetrePlanEnd)
{
    common::ReiniciaPlanoActual();
    plano = common::ObtenPlanoActual();
    plano->objetivos = common::ObjetivosIniciales();
    Rectangulo(0, 0.0, 0.0, 0.05, 0.05);
    TramaPorColumnas(*TramaPlano1(), 0.05, 0.05, 0);
    PonModoVisualizacion(ModoCortes);
    ventana->ActualizaVista();
    Pinta(ventana);
    const plataforma::Rectangulo& r = ventana->RectVista();
    PuntoCorte() = {common::PixelAMundoX(plano, (r.izquierda + r.derecha) / 2),
                    common::PixelAMundoY(plano, (r.arriba + r.abajo) / 2)};
    const QImage im = Pinta(ventana);
    EXPECT_GT(Cuenta(im, qRgb(255, 255, 34) & 0xFFFFFF, Caja(ventana->RectGrafico1())), 0) << "the X cut is drawn";
}

TEST_F(Ventana, RouteGraphRangesReferenceAndMessages)
{
    PonModoVisualizacion(ModoRecorridos);
    Pinta(ventana);
    const GrafXY& g = ventana->GraficoRecorrido();
    EXPECT_EQ(g.Titulo(), common::TextoPorId(62)) << "no calculation";
    EXPECT_FALSE(g.TieneFuncion());

    // A grid whose maximum is below 0.1 lx; no route objective, so the plane's is the reference.
    Trama& t = *TramaPlano1();
    TramaPorColumnas(t);
    t.estadistica.luxMax = 0.05;
    plano->objetivos->luxRecorridos = -1.0;
    plano->objetivos->luxPlano = 0.7;
    Pinta(ventana);
    EXPECT_TRUE(g.TieneFuncion());
    EXPECT_EQ(g.Ymax(), 3.0);
    EXPECT_DOUBLE_EQ(g.Xmax(), 8.0);
    EXPECT_EQ(g.Referencia(), 0.7);
    EXPECT_EQ(ObtenRecorridoActual(), 1);

    // Without routes.
    for (auto it = plano->elementos.begin(); it != plano->elementos.end(); ++it)
        if (it->tipo == 3) {
            plano->elementos.QuitaDeLista(&*it);
            break;
        }
    Pinta(ventana);
    EXPECT_EQ(g.Titulo(), common::TextoPorId(64));
    EXPECT_EQ(ObtenRecorridoActual(), 0);
}

// The routes view's axis texts stand whole inside the window and above the graph: fitted
// to the view alone, a 10 x 2 m plan put its y values "2.0" and "0.0" past the left edge.
// The plan window of a 1366 x 900 main window, and of the smallest one (400 x 300 with the plan
// search panel open).
TEST_F(Ventana, RoutesViewAxisTextsStandInsideTheWindow)
{
    common::ReiniciaPlanoActual();
    plano = common::ObtenPlanoActual();
    plano->objetivos = common::ObjetivosIniciales();
    Rectangulo(0, 0.0, 0.0, 10.0, 2.0);
    Recorrido({{1.0, 1.0}, {9.0, 1.0}});
    PonModoVisualizacion(ModoRecorridos);
    for (const QSize talla : {QSize(1217, 808), QSize(100, 208)}) {
        const std::string que = std::to_string(talla.width()) + "x" + std::to_string(talla.height());
        panel->resize(talla + QSize(planedit::TFormTrabajo::kMargenDerecho, 20 + planedit::TFormTrabajo::kMargenInferior));
        QApplication::processEvents();
        ASSERT_EQ(ventana->size(), talla);
        ventana->ActualizaVista();
        QImage im(talla, QImage::Format_RGB32);
        ContextoTextos dc(im);
        ventana->Dibuja(dc, {0, 0, talla.width(), talla.height()});
        const QRect dentro(0, 0, talla.width(), talla.height());
        const int grafico = ventana->RectGrafico1().arriba;
        for (const char* eje : {"Y (m.)", "X (m.)", "0.0"})
            EXPECT_NE(std::find(dc.textos.begin(), dc.textos.end(), eje), dc.textos.end()) << que << ": no " << eje;
        // The texts that start above the graph are the plan view's.
        for (size_t i = 0; i < dc.textos.size(); ++i) {
            if (dc.cajas[i].top() >= grafico)
                continue;
            EXPECT_TRUE(dentro.contains(dc.cajas[i])) << que << ": \"" << dc.textos[i] << "\" cut";
            EXPECT_LT(dc.cajas[i].bottom(), grafico) << que << ": \"" << dc.textos[i] << "\" over the graph";
        }
    }
}

// Nodes that hold no value, as a wall or the outside of the areas leaves them, are gaps in
// the curves: no segment drops to 0 lx, while the route's figures still skip them.
TEST_F(Ventana, NodesWithoutValueAreGapsInTheRouteGraphAndTheCuts)
{
    Trama& t = *TramaPlano1();
    TramaPorColumnas(t);
    const double paso = t.paso;
    ASSERT_EQ(paso, 1.0);
    auto nodo = [&t](double x, double y) -> int32_t& { return t.celdas[static_cast<size_t>(CeldaEnPunto(t, x, y))]; };
    for (int i = 0; i < t.columnas * t.filas; ++i)
        t.celdas[static_cast<size_t>(i)] = 1500;
    // A wall across the route (1, 1) - (9, 1) at x = 4 and 5.
    nodo(4, 1) = nodo(5, 1) = kSinValor;
    // The area's lower edge: values up to x = 3 only.
    for (int x = 4; x <= 10; ++x)
        nodo(x, 0) = kSinValor;
    plano->objetivos->luxRecorridos = 1.0;
    const QRgb azul = qRgb(0, 0, 160) & 0xFFFFFF, granate = qRgb(128, 0, 0) & 0xFFFFFF;
    const QRgb amarillo = qRgb(255, 255, 34) & 0xFFFFFF;

    PonModoVisualizacion(ModoRecorridos);
    const QImage im = Pinta(ventana);
    const GrafXY& g = ventana->GraficoRecorrido();
    ASSERT_TRUE(g.TieneFuncion());
    // Below the reference line down to the axis: no curve at all.
    const QRect bajo(QPoint(g.PixelX(0.0) + 2, g.PixelY(1.0) + 2), QPoint(g.PixelX(g.Xmax()) - 2, g.PixelY(0.0) - 2));
    EXPECT_EQ(Cuenta(im, azul, bajo) + Cuenta(im, granate, bajo), 0) << "a drop to 0 lx";
    // The curve at 15 lx on both sides of the wall (samples at 1 m steps from x = 1).
    for (double d : {1.5, 6.5})
        EXPECT_GT(Cuenta(im, azul, QRect(QPoint(g.PixelX(d), g.PixelY(15.0) - 1), QPoint(g.PixelX(d), g.PixelY(15.0) + 1))), 0)
            << d;
    EXPECT_EQ(LuxMinRecorrido(t, t, *plano, 1), 15.0) << "the figures skip the wall";
    EXPECT_EQ(CubiertoRecorrido(t, t, *plano, 1), 100.0);

    // A cut along the lower edge: its row, back from the pixel, between the edge and the
    // row of nodes below it.
    const int fila0 = common::MundoAPixelY(plano, 0.0);
    PuntoCorte() = {2.0, 1.0};
    for (int fila = fila0 - 3; fila <= fila0 + 3; ++fila)
        if (const double y = common::PixelAMundoY(plano, fila); y <= 0.0 && y > -paso)
            PuntoCorte().y = y;
    ASSERT_LE(PuntoCorte().y, 0.0);
    const plataforma::Rectangulo r{10, 10, 990, 210};
    QImage corte(1000, 220, QImage::Format_RGB32);
    corte.fill(Qt::white);
    {
        plataforma::ContextoImagen dc(corte);
        ventana->DibujaCorteX(dc, false, &t, r);
    }
    const int arriba = r.arriba + 8, abajo = r.abajo - 35;
    const QRect mitadAlta(QPoint(r.izquierda, arriba), QPoint(r.derecha, (arriba + abajo) / 2));
    const QRect mitadBaja(QPoint(r.izquierda, (arriba + abajo) / 2 + 1), QPoint(r.derecha, r.abajo));
    EXPECT_GT(Cuenta(corte, amarillo, mitadAlta), 0) << "the valued part of the edge";
    EXPECT_EQ(Cuenta(corte, amarillo, mitadBaja), 0) << "a drop to 0 lx";
}

} // namespace
} // namespace calculation::prueba
