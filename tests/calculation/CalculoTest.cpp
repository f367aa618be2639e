#include "calculation/Calculo.h"
#include "calculation/Iluminancia.h"
#include "calculation/Isolux.h"
#include "calculation/Trazador.h"
#include "common/Geometria.h"
#include "common/Textos.h"

#include "calculo/EscenaCalculo.h"
#include "core/DialogosGuion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace calculation;

namespace {

constexpr double kPi = std::numbers::pi;

double Luz(EscenaCalculo& e, double x, double y, double z, const common::ProductoColocado& item, Falta* falta = nullptr)
{
    auto traz = CreaTrazadorPlano(e.plano);
    return IluminanciaLuminaria(x, y, z, item, *traz, e.plano.objetivos->factorMantenimiento, e.ctx.carpetas, falta);
}

} // namespace

TEST(Iluminancia, OneLuminaire)
{
    EscenaCalculo e;
    e.Producto("UNIR", 1000, "UNIF.FOT").FlujoRotulo = 0.5;
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
    e.Elemento(kPared, {{6, 0}, {6, 10}}, false);
    auto& sobre = e.Luminaria("UNI", 2, 5, 2.5);
    auto& rotuloSinFactor = e.Luminaria("UNI", 2, 5, 2.5);
    rotuloSinFactor.rotulo = 1;
    auto& rotulo = e.Luminaria("UNIR", 2, 5, 2.5);
    rotulo.rotulo = 1;
    auto& bocaArriba = e.Luminaria("UNI", 2, 5, 1.0, kPi);
    auto& invertida = e.Luminaria("UNI", 2, 5, 2.5, kPi);

    EXPECT_DOUBLE_EQ(Luz(e, 2, 5, 0, sobre), 16.0);  // 100 cd/klm x 1000 lm over 2.5 m
    EXPECT_NEAR(Luz(e, 4, 5, 0, sobre), 100 * 2.5 / std::pow(4 + 6.25, 1.5), 1e-12);
    EXPECT_EQ(Luz(e, 2, 5, 2.5, sobre), 0.0);   // on the luminaire itself
    EXPECT_EQ(Luz(e, 8, 5, 0, sobre), 0.0);     // behind the wall
    EXPECT_EQ(Luz(e, 2, 5, 0, rotuloSinFactor), 0.0);  // sign factor -1: negative flux, no light
    EXPECT_DOUBLE_EQ(Luz(e, 2, 5, 0, rotulo), 8.0);
    EXPECT_EQ(Luz(e, 2, 5, 0, invertida), 0.0);  // lights only above its own horizontal plane
    // Turned upward below the plane: it must not light the plane from underneath.
    EXPECT_EQ(Luz(e, 2, 5, 1.5, bocaArriba), 0.0);

    e.plano.objetivos->factorMantenimiento = 0.8;
    EXPECT_DOUBLE_EQ(Luz(e, 2, 5, 0, sobre), 16.0 * 0.8);
}

// A distribution that reads I = 200 + C cd/klm (C in degrees, whatever G) tells each side of a
// turned or tilted luminaire from the other. 1000 lm, 3 m above the floor at (5, 5); (u, v) is
// the floor point's offset in the frame turned by gamma, and E = I x 3 / (u^2 + v^2 + 9)^1.5.
// - Turned by gamma = 30 degrees: (+-3, 0) has C = +-90 and G = 45, so I = 290 and 110 and
//   E = I / (18 sqrt 2). With alfa 0, beta turns the same way: the same figures at
//   3 (cos beta, sin beta) for beta = 30 and -30.
// - Tilted by alfa = +-30 degrees: v' = cos alfa v + sin alfa w and w' = -sin alfa v + cos alfa w;
//   (+-2 sqrt 3, +-sqrt 3) with w = -3 gives v' = 0 and w' = -2 sqrt 3: C = +-90, G = 45 again,
//   d^2 = 15, so E = I / (16 sqrt 6).
// - Tilted by alfa = 30 and turned by beta = 60: the same points have u'' = +-sqrt 3 and
//   v'' = -+3, so C = 150 and -30, I = 350 and 170.
TEST(Iluminancia, ATurnedOrTiltedLuminaireLightsEachSideByItsOwnAngle)
{
    EscenaCalculo e;
    fotometria::Escribe(e.dir / "ASIM.FOT",
                        fotometria::Muestrea("ASIM", 15, [](double, double c) { return 200 + c; }));
    e.Producto("ASIM", 1000, "ASIM.FOT");
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
    const double grado = kPi / 180;
    const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
    const struct {
        const char* caso;
        double gamma, alfa, beta;  // degrees
        double u, v, lux;
    } casos[] = {
        {"turned by gamma, one side", 30, 0, 0, 3, 0, 290 / (18 * s2)},
        {"turned by gamma, other side", 30, 0, 0, -3, 0, 110 / (18 * s2)},
        {"turned by beta, one side", 0, 0, 30, 3 * s3 / 2, 1.5, 290 / (18 * s2)},
        {"turned by beta, other side", 0, 0, 30, -3 * s3 / 2, -1.5, 110 / (18 * s2)},
        {"turned by beta the other way", 0, 0, -30, 3 * s3 / 2, -1.5, 290 / (18 * s2)},
        {"tilted by alfa, one side", 0, 30, 0, 2 * s3, s3, 290 / (16 * s6)},
        {"tilted by alfa, other side", 0, 30, 0, -2 * s3, s3, 110 / (16 * s6)},
        {"tilted by alfa the other way", 0, -30, 0, 2 * s3, -s3, 290 / (16 * s6)},
        {"tilted and turned, one side", 0, 30, 60, 2 * s3, s3, 350 / (16 * s6)},
        {"tilted and turned, other side", 0, 30, 60, -2 * s3, s3, 170 / (16 * s6)},
        {"all three angles, one side", 30, 30, 60, 2 * s3, s3, 350 / (16 * s6)},
        {"all three angles, other side", 30, 30, 60, -2 * s3, s3, 170 / (16 * s6)},
    };
    for (const auto& c : casos) {
        const double g = c.gamma * grado;
        const double dx = std::cos(g) * c.u - std::sin(g) * c.v;
        const double dy = std::sin(g) * c.u + std::cos(g) * c.v;
        const auto& l = e.Luminaria("ASIM", 5, 5, 3, c.alfa * grado, c.beta * grado, g);
        EXPECT_NEAR(Luz(e, 5 + dx, 5 + dy, 0, l), c.lux, 1e-9) << c.caso;
    }
}

TEST(Iluminancia, AMovedWallIsSeenByTheNextRaster)
{
    EscenaCalculo e;
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
    e.Elemento(kPared, {{6, 0}, {6, 10}}, false);
    auto& sobre = e.Luminaria("UNI", 2, 5, 2.5);
    auto muevePared = [&](double x) {
        for (common::ElementoPlano& el : e.plano.elementos)
            if (el.tipo == kPared)
                for (common::PuntoElemento& p : el.puntos)
                    p.x = x;
    };
    EXPECT_EQ(Luz(e, 8, 5, 0, sobre), 0.0);
    EXPECT_EQ(Luz(e, 8, 5, 0, sobre), 0.0); // the same plan asked for again
    muevePared(9);
    EXPECT_GT(Luz(e, 8, 5, 0, sobre), 0.0);
    EXPECT_EQ(Luz(e, 9.5, 5, 0, sobre), 0.0);
    muevePared(6);
    EXPECT_EQ(Luz(e, 8, 5, 0, sobre), 0.0);
}

// The raster kept from the last request, with only what an edit added drawn over it, is the
// raster of the whole plan drawn anew: a pedestal or an area that would lie under an obstacle
// already drawn, or a figure that moves the extent, draws the whole plan again. A figure may
// stand anywhere in the plan's order, and the next edit builds on the last.
TEST(Trazador, AnEditThatAddsFiguresGivesTheRasterOfTheWholePlan)
{
    using Puntos = std::vector<std::pair<double, double>>;
    struct Figura {
        int tipo;
        Puntos puntos;
        bool cerrado = true;
    };
    auto rect = [](int tipo, double x0, double y0, double x1, double y1) {
        return Figura{tipo, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
    };
    auto muros = [](int n) {
        std::vector<Figura> r;
        for (int i = 0; i < n; ++i)
            r.push_back({kPared, {{0.5 + i * 0.19, 12}, {0.5 + i * 0.19, 19}}, false});
        return r;
    };
    const struct {
        const char* caso;
        std::vector<Figura> anadidas;
        bool alPrincipio = false; // put first in the plan's list
    } casos[] = {
        {"an obstacle over the pedestal", {rect(kObstaculo, 3, 3, 4, 4)}},
        {"an obstacle first in the list", {rect(kObstaculo, 3, 3, 4, 4)}, true},
        {"a wall across area and pedestal", {{kPared, {{1, 4}, {19, 4.5}}, false}}},
        {"two obstacles and a wall", {rect(kObstaculo, 15, 1, 16, 2), rect(kObstaculo, 1, 15, 2, 16),
                                      {kPared, {{0, 10}, {20, 10}}, false}}},
        {"a pedestal under an obstacle", {rect(kPedestal, 9, 9, 13, 13)}},
        {"a pedestal under an obstacle, first in the list", {rect(kPedestal, 9, 9, 13, 13)}, true},
        {"an area over the walls", {rect(kAreaCalculo, 5, 5, 15, 15)}},
        {"an obstacle beyond the extent", {rect(kObstaculo, 21, 21, 25, 25)}},
        {"a route beyond the extent", {{kRecorrido, {{1, 1}, {30, 1}}, false}}},
        {"the walls of an import", muros(100)},
    };
    auto anade = [](EscenaCalculo& e, const Figura& f, bool alPrincipio) {
        auto el = std::make_unique<common::ElementoPlano>();
        el->tipo = static_cast<int16_t>(f.tipo);
        el->cerrado = f.cerrado;
        for (auto [x, y] : f.puntos)
            common::InsertaFinalLista(&el->puntos, std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
        el->numPuntos = static_cast<int16_t>(f.puntos.size());
        if (alPrincipio)
            common::InsertaPrincipioLista(&e.plano.elementos, std::move(el));
        else
            common::InsertaFinalLista(&e.plano.elementos, std::move(el));
    };
    auto compara = [](EscenaCalculo& e, const std::string& caso) {
        const auto guardado = CreaTrazadorPlano(e.plano);
        double l[4];
        common::LimitesCalculoPlano(&e.plano, l);
        Trazador nuevo(Extension{l[0], l[1], l[2], l[3]});
        std::vector<FiguraPlano> figuras;
        for (const common::ElementoPlano& el : e.plano.elementos) {
            FiguraPlano f{el.tipo, {}};
            for (const common::PuntoElemento& p : el.puntos)
                f.puntos.push_back({p.x, p.y});
            figuras.push_back(std::move(f));
        }
        nuevo.DibujaPlano(figuras);

        ASSERT_TRUE(guardado) << caso;
        EXPECT_EQ(guardado->Escala(), nuevo.Escala()) << caso;
        EXPECT_EQ(guardado->OrigenX(), nuevo.OrigenX()) << caso;
        EXPECT_EQ(guardado->OrigenY(), nuevo.OrigenY()) << caso;
        int distintos = 0;
        for (int f = 0; f < Trazador::kAlto; ++f)
            for (int col = 0; col < Trazador::kAncho; ++col)
                distintos += guardado->Clase(col, f) != nuevo.Clase(col, f);
        EXPECT_EQ(distintos, 0) << caso;
        // The quick sight test reads the blocking counts, which must follow the new figures.
        for (double x = 0.5; x < 20; x += 1.5)
            for (double y = 0.5; y < 20; y += 1.5)
                EXPECT_EQ(guardado->HayVisibilidadRapida(x, y, 18, 18), nuevo.HayVisibilidad(x, y, 18, 18))
                    << caso << " (" << x << ", " << y << ")";
    };
    for (const auto& c : casos) {
        EscenaCalculo e;
        e.Rectangulo(kAreaCalculo, 0, 0, 20, 20);
        e.Rectangulo(kPedestal, 2, 2, 5, 5);
        e.Rectangulo(kObstaculo, 10, 10, 12, 12);
        e.Elemento(kPared, {{7, 0}, {7, 8}, {12, 8}}, false);
        ASSERT_TRUE(CreaTrazadorPlano(e.plano)) << c.caso; // kept
        for (const Figura& f : c.anadidas)
            anade(e, f, c.alPrincipio);
        compara(e, c.caso);
        anade(e, {kPared, {{14, 1}, {14, 19}}, false}, false);
        compara(e, std::string(c.caso) + ", then a wall");
    }
}

TEST(Iluminancia, MissingDataIsReportedNotLit)
{
    EscenaCalculo e;
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
    const struct {
        const char* ref;
        Falta falta;
    } casos[] = {{"NADA", Falta::kProducto}, {"ROTO", Falta::kFotometria}, {"SINFOTO", Falta::kFotometria}};
    for (const auto& c : casos) {
        Falta falta = Falta::kNinguna;
        EXPECT_EQ(Luz(e, 5, 5, 0, e.Luminaria(c.ref, 5, 5, 2.5), &falta), 0.0) << c.ref;
        EXPECT_EQ(falta, c.falta) << c.ref;
    }
}

TEST(Iluminancia, MissingListsHoldEachReferenceOnce)
{
    std::string lista;
    for (const char* r : {"REF-12", "REF-12", "REF-1", "OTRA", "REF-12"})
        AgregaReferencia(lista, r);
    EXPECT_EQ(lista, "REF-12,OTRA");  // "REF-1" is already contained in "REF-12"
    std::string llena(1020, 'x');
    AgregaReferencia(llena, "ABCD");
    EXPECT_EQ(llena.size(), 1020u);  // never past 1023 characters

    ReferenciasFaltantes f;
    f.sinFotometria = "A,B";
    f.sinProducto = "C";
    EXPECT_EQ(TextoFaltantes(f), common::TextoPorId(257) + "A,B\n\n" + common::TextoPorId(357) + "C");
    f.sinProducto = std::string(1500, 'x');
    EXPECT_EQ(TextoFaltantes(f).size(), 1023u);
}

TEST(Iluminancia, TotalFluxCountsWhatThePlanFeeds)
{
    EscenaCalculo e;
    e.Producto("CENTRAL", 100, "UNIF.FOT").TipoDpVelmo = 5;
    e.Producto("CENTRAL2", 30, "UNIF.FOT").TipoDpVelmo = 5;
    e.Producto("BALIZA", 7, std::nullopt).TipoDpVelmo = 4;
    e.Luminaria("UNI", 1, 1, 2);
    e.Luminaria("CENTRAL", 1, 1, 2).centralizada = 0;
    e.Luminaria("CENTRAL2", 1, 1, 2).centralizada = 1;
    e.Luminaria("BALIZA", 1, 1, 0);
    e.Luminaria("NADA", 1, 1, 2);
    EXPECT_EQ(FlujoTotalLuminarias(e.plano), 1000 + 30 + 7);
}

TEST(CalculaTramas, NodesByZone)
{
    EscenaCalculo e;
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
    e.Rectangulo(kPedestal, 6, 6, 9, 9);
    e.Rectangulo(kObstaculo, 1, 1, 3.5, 3.5);
    const auto& l = e.Luminaria("UNI", 5, 5, 3);
    e.plano.alturaPedestal = 0.5;
    e.t1->altura = 0.25;
    for (bool rapido : {false, true}) {
        e.ctx.rapido = rapido;
        InvalidaTrama(*e.t1);
        ASSERT_EQ(e.Calcula(*e.t1, 1, 1), 0);
        const Trama& t = *e.t1;
        EXPECT_TRUE(TramaValida(t));
        auto nodo = [&](double x, double y) { return t.celdas[static_cast<std::size_t>(CeldaEnPunto(t, x, y))]; };
        EXPECT_EQ(nodo(7, 7), static_cast<int>(100 * Luz(e, 7, 7, 0.75, l)));  // pedestal height + plane
        EXPECT_EQ(nodo(4, 6), static_cast<int>(100 * Luz(e, 4, 6, 0.25, l)));
        EXPECT_EQ(nodo(2, 2), kSinValor);   // obstacle
        EXPECT_EQ(nodo(12, 5), kSinValor);  // outside every area
        EXPECT_EQ(e.plano.estadistica, t.estadistica);  // one height: the plan takes plane 1's figures
        EXPECT_GT(t.estadistica.luxMedio, 0);
        EXPECT_EQ(t.estadistica.flujoTotal, 1000);
        EXPECT_EQ(t.estadistica.luxMinRecorridos, -1.0);  // no route
    }
}

TEST(CalculaTramas, TwoHeightsCombineWheneverBothAreValid)
{
    EscenaCalculo e;
    e.Rectangulo(kAreaCalculo, 0, 0, 12, 8);
    e.Luminaria("UNI", 4, 4, 3);
    e.Luminaria("AREA", 9, 4, 3);
    e.plano.objetivos->alturaPlano2 = 1.0;
    e.t1->altura = 0;
    e.t2->altura = 1.0;

    ASSERT_EQ(e.Calcula(*e.t1, 1, 1), 0);
    EXPECT_EQ(e.plano.estadistica, EstadisticaTrama{});  // plane 2 not computed: left alone
    ASSERT_EQ(e.Calcula(*e.t2, 2, 1), 0);
    const auto& e1 = e.t1->estadistica;
    const auto& e2 = e.t2->estadistica;
    const auto& p = e.plano.estadistica;
    EXPECT_EQ(p.luxMinPlano, std::min(e1.luxMinPlano, e2.luxMinPlano));
    EXPECT_EQ(p.luxMax, std::max(e1.luxMax, e2.luxMax));
    EXPECT_EQ(p.luxMax, e2.luxMax);  // nearer the luminaires
    EXPECT_EQ(p.uniformidadPlano, p.luxMax / std::max(p.luxMinPlano, e.plano.objetivos->luxPlano));
    EXPECT_EQ(p.luxMedio, e1.luxMedio);
    EXPECT_EQ(p.flujoTotal, e1.flujoTotal);

    // Plane 1 alone computed again after a change: the plan's figures follow it.
    e.Luminaria("UNI", 2, 2, 3);
    InvalidaTrama(*e.t1);
    ASSERT_EQ(e.Calcula(*e.t1, 1, 1), 0);
    EXPECT_EQ(e.plano.estadistica.luxMedio, e.t1->estadistica.luxMedio);
}

TEST(CalculaTramas, EscapeAsksAndCancelsOnlyOnYes)
{
    for (bool rapido : {false, true}) {
        for (int respuesta : {plataforma::IDNO, plataforma::IDYES}) {
            EscenaCalculo e;
            e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
            e.Luminaria("UNI", 5, 5, 3);
            EntornoPrueba entorno;
            entorno.escapeEnLectura = 2;
            e.ctx.entorno = &entorno;
            e.ctx.rapido = rapido;
            e.ctx.hilos = 1;
            GuionDialogos guion;
            guion->Responde(respuesta);
            e.t2->valida = 1;
            const int r = e.Calcula(*e.t1, 1, 1);
            ASSERT_EQ(guion->mensajes.size(), 1u);
            EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(30));
            EXPECT_EQ(guion->mensajes[0].titulo, common::TextoPorId(29));
            EXPECT_FALSE(entorno.cursor);
            EXPECT_GT(entorno.limpiezas, 0);
            if (respuesta == plataforma::IDNO) {
                EXPECT_EQ(r, 0);
                EXPECT_TRUE(TramaValida(*e.t1));
                ASSERT_FALSE(entorno.progreso.empty());
                EXPECT_NE(entorno.progreso.back().find(common::TextoPorId(722)), std::string::npos);
            } else {
                EXPECT_EQ(r, 1);
                EXPECT_FALSE(TramaValida(*e.t1));
                EXPECT_EQ(e.t2->valida, 0u);
            }
        }
    }
}

TEST(CalculaTramas, MissingReferencesShownOnceAfterTheLastPlane)
{
    EscenaCalculo e;
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
    e.Luminaria("ROTO", 2, 2, 3);
    e.Luminaria("NADA", 5, 5, 3);
    e.Luminaria("ROTO", 8, 8, 3);
    e.Luminaria("UNI", 8, 2, 3);
    GuionDialogos guion;
    ASSERT_EQ(e.Calcula(*e.t1, 1, 1), 0);
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(257) + "ROTO\n\n" + common::TextoPorId(357) + "NADA");
    EXPECT_TRUE(TramaValida(*e.t1));

    e.plano.objetivos->alturaPlano2 = 1.0;  // two heights: nothing until plane 2
    InvalidaTrama(*e.t1);
    ASSERT_EQ(e.Calcula(*e.t1, 1, 1), 0);
    EXPECT_EQ(guion->mensajes.size(), 1u);
}

TEST(CalculaTramas, PlanWithoutElementsCalculatesNothing)
{
    EscenaCalculo e;
    e.Luminaria("UNI", 5, 5, 3);
    e.t1->celdas.assign(4, kSinValor);
    EXPECT_EQ(CalculaTramas(e.ctx, *e.t1, 1), 1);
    e.t1->celdas.clear();
    EXPECT_EQ(CalculaTramas(e.ctx, *e.t1, 1), -1);
}

TEST(PuntosSeguridad, LuxAtEachPoint)
{
    EscenaCalculo e;
    auto punto = [&](double x, double y, double h) {
        common::InsertaFinalLista(&e.plano.puntosSeguridad, common::CreaPuntoSeguridad(0, x, y, h));
    };
    punto(5, 5, 1.2);
    punto(20, 20, 1.2);
    punto(8, 5, 1.2);
    auto lux = [&](int n) { return common::EnesimoLista(&e.plano.puntosSeguridad, n)->lux; };
    e.Luminaria("UNI", 5, 5, 3.7);
    EXPECT_EQ(CalculaPuntosSeguridad(e.ctx), 1);  // no calculation area yet
    for (const auto& p : e.plano.puntosSeguridad)
        EXPECT_EQ(p.lux, -1.0);
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 10);
    const double aUnLado = 100 * 2.5 / std::pow(9 + 6.25, 1.5);  // 3 m aside, 2.5 m below
    EXPECT_EQ(CalculaPuntosSeguridad(e.ctx), 0);
    EXPECT_DOUBLE_EQ(lux(1), 16.0);
    EXPECT_EQ(lux(2), 0.0);  // outside the raster: no sight
    EXPECT_DOUBLE_EQ(lux(3), aUnLado);

    // The plan changes under the points: a wall hides the third one, then goes again.
    e.Elemento(kPared, {{7, 0}, {7, 10}}, false);
    EXPECT_EQ(CalculaPuntosSeguridad(e.ctx), 0);
    EXPECT_DOUBLE_EQ(lux(1), 16.0);
    EXPECT_EQ(lux(3), 0.0);
    e.plano.elementos.QuitaDeLista(e.plano.elementos.UltimoLista());
    EXPECT_EQ(CalculaPuntoSeguridad(e.ctx, common::EnesimoLista(&e.plano.puntosSeguridad, 3)), 0);
    EXPECT_DOUBLE_EQ(lux(3), aUnLado);
    // Without a calculation area no point keeps a value from before.
    e.plano.elementos.QuitaDeLista(e.plano.elementos.UltimoLista());
    EXPECT_EQ(CalculaPuntoSeguridad(e.ctx, common::EnesimoLista(&e.plano.puntosSeguridad, 1)), 1);
    EXPECT_EQ(lux(1), -1.0);
    EXPECT_EQ(CalculaPuntosSeguridad(e.ctx), 1);
    EXPECT_EQ(lux(3), -1.0);
}

TEST(PuntosSeguridad, PreparingAPlanSetsGridsAndLevels)
{
    EscenaCalculo e;
    e.Rectangulo(kAreaCalculo, 0, 0, 10, 8);
    e.plano.objetivos->alturaPlano1 = 0.2;
    e.plano.objetivos->alturaPlano2 = 1.0;
    common::PonPasoCalculo(&e.plano, 0.05);
    common::PonValoresIsolux(&e.plano, "0.5,1.0,0.00");
    e.t1->valida = 1;
    EXPECT_EQ(PreparaCalculoPlano(e.ctx), 0);
    EXPECT_EQ(e.t1->valida, 0u);
    EXPECT_EQ(e.t1->altura, 0.2);
    EXPECT_EQ(e.t2->altura, 1.0);
    EXPECT_EQ(e.t1->paso, 0.1);  // the finest step the plan allows
    EXPECT_EQ(common::ObtenPasoCalculo(&e.plano), 0.1);
    const auto* niveles = ValoresIsoluxPlano("x");
    ASSERT_NE(niveles, nullptr);
    EXPECT_EQ((*niveles)[0], 0.5);
    LiberaValoresIsolux();
}

namespace {

// The mixed plan: orientations, an obstacle, a pedestal, a wall, a route, two heights, a
// luminaire below plane 2, a missing photometric file, photometric names that are empty or
// name a folder, and a missing product.
void PlanoMixto(EscenaCalculo& e)
{
    std::filesystem::create_directory(e.dir / "CARPETA.FOT");
    e.Producto("VACIO", 100, "");
    e.Producto("CARPETA", 100, "CARPETA.FOT");
    e.Rectangulo(kAreaCalculo, 0, 0, 24, 14);
    e.Rectangulo(kAreaCalculo, 24, 4, 30, 10);
    e.Rectangulo(kObstaculo, 3, 3, 6, 5);
    e.Rectangulo(kPedestal, 14, 8, 19, 12);
    e.Elemento(kPared, {{10, 0}, {10, 6}, {12, 9}}, false);
    e.Elemento(kRecorrido, {{1, 7}, {28, 7}}, false);
    e.Elemento(kRecorrido, {{2, 1}, {2, 13}}, false);
    e.Luminaria("UNI", 2, 2, 2.8);
    e.Luminaria("AREA", 8, 10, 3.0, 0.3, 0.1, 0.7);
    e.Luminaria("RUTA", 15, 3, 2.5, 0, 0, kPi / 2);
    e.Luminaria("RUTA", 22, 12, 2.6, kPi / 2, 0, -0.4);  // on a wall, facing along y
    e.Luminaria("AREA", 27, 7, 0.8);                   // below plane 2
    e.Luminaria("ROTO", 12, 12, 3);
    e.Luminaria("VACIO", 5, 12, 3);
    e.Luminaria("NADA", 20, 5, 3);
    e.Luminaria("CARPETA", 26, 9, 3);
    e.Luminaria("UNI", 17, 10, 3.2, 0.05, -0.2, 2.0);
    e.plano.objetivos->alturaPlano2 = 1.0;
    e.t1->altura = 0;
    e.t2->altura = 1.0;
}

struct Resultado {
    std::vector<int32_t> celdas1, celdas2;
    EstadisticaTrama e1, e2, plan;
    int cuenta1 = 0, cubiertas1 = 0;
    ReferenciasFaltantes faltantes;
};

enum class Plantilla { Ninguna, Vista, Oculta };

// A DXF template much wider than the plan, on a layer shown or hidden.
void PonPlantilla(EscenaCalculo& e, Plantilla plantilla)
{
    if (plantilla == Plantilla::Ninguna)
        return;
    auto capa = std::make_unique<common::CapaDXF>();
    capa->nombre = "EDIFICIO";
    capa->visible = plantilla == Plantilla::Vista ? 1 : 0;
    common::CapaDXF* c = capa.get();
    common::InsertaCapa(&e.plano.capas, std::move(capa));
    const common::PuntoElemento lejos[] = {{-40, -25}, {90, -25}, {90, 50}};
    e.plano.plantilla.Anade(lejos, 3, false, c);
    // A line the user picked is an element of its own.
    e.Elemento(common::ElementoFondoDXF, {{-30, 5}, {20, 60}}, false);
    e.plano.elementos.UltimoLista()->capa = c;
}

Resultado Calcula(bool rapido, int hilos, Plantilla plantilla = Plantilla::Ninguna)
{
    EscenaCalculo e;
    PlanoMixto(e);
    PonPlantilla(e, plantilla);
    e.ctx.rapido = rapido;
    e.ctx.hilos = hilos;
    GuionDialogos guion;
    EXPECT_EQ(e.Calcula(*e.t1, 1, 0.5), 0);
    EXPECT_EQ(e.Calcula(*e.t2, 2, 0.5), 0);
    EXPECT_EQ(guion->mensajes.size(), 1u);
    return {e.t1->celdas, e.t2->celdas, e.t1->estadistica, e.t2->estadistica, e.plano.estadistica,
            e.t1->celdasConValor, e.t1->celdasCubiertas, e.ctx.faltantes};
}

bool Iguales(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(int32_t)) == 0;
}

bool Iguales(const EstadisticaTrama& a, const EstadisticaTrama& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The grids' cells, their statistics and the covered cells of two calculations, bit for bit.
void EsperaMismasTramas(const Resultado& a, const Resultado& b, int caso)
{
    EXPECT_TRUE(Iguales(a.celdas1, b.celdas1)) << caso;
    EXPECT_TRUE(Iguales(a.celdas2, b.celdas2)) << caso;
    EXPECT_TRUE(Iguales(a.e1, b.e1)) << caso;
    EXPECT_TRUE(Iguales(a.e2, b.e2)) << caso;
    EXPECT_TRUE(Iguales(a.plan, b.plan)) << caso;
    EXPECT_EQ(a.cubiertas1, b.cubiertas1) << caso;
}

} // namespace

TEST(CalculaTramas, FastWayGivesTheSameBitsAsThePlainOne)
{
    const Resultado plano = Calcula(false, 1);
    EXPECT_EQ(plano.faltantes.sinFotometria, "VACIO,ROTO,CARPETA");
    EXPECT_EQ(plano.faltantes.sinProducto, "NADA");
    EXPECT_GT(plano.e1.luxMedio, 0);
    EXPECT_NE(plano.e1.luxMinRecorridos, -1.0);
    for (int hilos : {1, 4}) {
        const Resultado rapido = Calcula(true, hilos);
        EsperaMismasTramas(plano, rapido, hilos);
        EXPECT_EQ(plano.cuenta1, rapido.cuenta1) << hilos;
        EXPECT_EQ(plano.faltantes.sinFotometria, rapido.faltantes.sinFotometria) << hilos;
        EXPECT_EQ(plano.faltantes.sinProducto, rapido.faltantes.sinProducto) << hilos;
    }
}

TEST(CalculaTramas, TemplateShownOrHiddenNeverChangesTheResults)
{
    const Resultado sin = Calcula(true, 1);
    for (Plantilla p : {Plantilla::Vista, Plantilla::Oculta}) {
        const Resultado con = Calcula(true, 1, p);
        EsperaMismasTramas(sin, con, static_cast<int>(p));
    }
}
