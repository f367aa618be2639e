#include "calculation/Cobertura.h"

#include "calculo/EscenaCalculo.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace calculation;

namespace {

// 100 cd/klm everywhere below the luminaire; 625 lm at 2.5 m give 10 lx underneath.
ConsultaCobertura Consulta(EscenaCalculo& e, const char* ref = "UNI")
{
    ConsultaCobertura q;
    std::string r = ref;
    q.producto = projectdb::BuscaProductoEnLista(projectdb::ObtenListaProductos(), nullptr, &r);
    q.alturaMontaje = 2.5;
    q.alturaPlano = 0;
    q.luxMinimo = 0.1;
    q.carpetas = e.ctx.carpetas;
    return q;
}

} // namespace

TEST(Cobertura, CodesComeFirstInTheirOrder)
{
    EscenaCalculo e;
    ConsultaCobertura q = Consulta(e);
    q.luxMinimo = 0;
    q.alturaMontaje = q.alturaPlano;
    EXPECT_EQ(DistanciaCoberturaX(q), kCoberturaSinMinimo);  // even with equal heights
    q.luxMinimo = 0.1;
    q.producto = nullptr;
    EXPECT_EQ(DistanciaLuxMinimo(q, 'x', 1), kCoberturaMismaAltura);  // even without product
    q.alturaMontaje = 2.5;
    EXPECT_EQ(DistanciaLuxMinimo(q, 'x', 1), kCoberturaSinFotometria);
    EXPECT_EQ(DistanciaCoberturaX(q), kCoberturaSinFotometria);  // both sides give the code
    EXPECT_EQ(SeparacionMaxima(Consulta(e, "ROTO"), 'x', 1), kCoberturaSinFotometria);
    EXPECT_EQ(DistanciaCoberturaY(Consulta(e, "SINFOTO")), kCoberturaSinFotometria);
}

TEST(Cobertura, Distances)
{
    EscenaCalculo e;
    e.Producto("DIEZ", 625, "UNIF.FOT");
    ConsultaCobertura q = Consulta(e, "DIEZ");
    // E(d) = 62.5 x 2.5 / (6.25 + d^2)^1.5 stays at or above 0.1 lx up to 11.33 m.
    EXPECT_NEAR(DistanciaLuxMinimo(q, 'x', 1), 11.3, 1e-9);
    EXPECT_NEAR(DistanciaCoberturaX(q), 11.3, 1e-9);
    EXPECT_NEAR(DistanciaCoberturaY(q), 11.3, 1e-9);
    // A uniformity limit of 40 against 10 lx underneath: the second pass stops at 0.25 lx.
    q.uniformidad = 40;
    EXPECT_NEAR(DistanciaLuxMinimo(q, 'y', -1), 8.1, 1e-9);
    q.uniformidad = 0;

    q.luxMinimo = 12;  // already below under the luminaire
    EXPECT_EQ(DistanciaLuxMinimo(q, 'x', 1), 0.0);
    q.luxMinimo = 0.1;
    q.alturaMontaje = 1;  // below the measuring plane: no light, no error
    q.alturaPlano = 2;
    EXPECT_EQ(DistanciaCoberturaX(q), 0.0);
}

TEST(Cobertura, MaintenanceFactorAndSignFluxShortenTheDistances)
{
    // For 1 lx, E(d) = 0.25 F / (6.25 + d^2)^1.5 >= 1 while d^2 <= (0.25 F)^(2/3) - 6.25.
    EscenaCalculo e;
    e.Producto("DIEZ", 625, "UNIF.FOT").FlujoRotulo = 0.5;
    const struct {
        const char* nombre;
        double factor;
        bool rotulo;
        double distancia;
    } casos[] = {
        // F = 625: d^2 <= 29.00 - 6.25 = 22.75, d = 4.77
        {"no factor", -1, false, 4.7},
        // F = 500: d^2 <= 25.00 - 6.25 = 18.75, d = 4.33
        {"factor 0.8", 0.8, false, 4.3},
        // F = 312.5: d^2 <= 18.27 - 6.25 = 12.02, d = 3.47
        {"sign at half flux", -1, true, 3.4},
        // F = 250: d^2 <= 15.75 - 6.25 = 9.50, d = 3.08
        {"both", 0.8, true, 3.0},
    };
    for (const auto& c : casos) {
        ConsultaCobertura q = Consulta(e, "DIEZ");
        q.luxMinimo = 1;
        q.factorMantenimiento = c.factor;
        q.rotulo = c.rotulo;
        EXPECT_NEAR(DistanciaLuxMinimo(q, 'x', 1), c.distancia, 1e-9) << c.nombre;
        EXPECT_NEAR(DistanciaCoberturaX(q), c.distancia, 1e-9) << c.nombre;
        EXPECT_NEAR(DistanciaCoberturaY(q), c.distancia, 1e-9) << c.nombre;
    }
}

TEST(Cobertura, Spacing)
{
    EscenaCalculo e;
    e.Producto("DIEZ", 625, "UNIF.FOT");
    ConsultaCobertura q = Consulta(e, "DIEZ");
    q.luxMinimo = 1;
    // One luminaire keeps 1 lx up to 4.77 m; two keep it between them while each gives
    // 0.5 lx at the midpoint: up to 2 x 6.31 m. By hand, with E(d) = 156.25 / (6.25 + d^2)^1.5:
    // 12.6 m apart the midpoint gets 2 x E(6.3) = 1.004 lx; 12.7 m apart the walk's points
    // 6.3 and 6.4 get 0.502 + 0.482 < 1, so 12.6 is the last spacing that passed.
    EXPECT_NEAR(DistanciaCoberturaX(q), 4.7, 1e-9);
    const struct {
        char eje;
        int direccion;
    } casos[] = {{'x', 1}, {'x', -1}, {'y', 1}, {'y', -1}};
    for (const auto& c : casos)
        EXPECT_NEAR(SeparacionMaxima(q, c.eje, c.direccion), 12.6, 1e-9) << c.eje << c.direccion;

    q.alfa = std::numbers::pi / 2;  // on a wall: the y spacing is the one-sided distance
    const double dy = DistanciaCoberturaY(q);
    EXPECT_GT(dy, 0);
    EXPECT_EQ(SeparacionMaxima(q, 'y', 1), dy);
}

TEST(Cobertura, WallLuminaireCoversAlongXOnTheLineHalfAMetreOut)
{
    EscenaCalculo e;
    e.Producto("DIEZ", 625, "UNIF.FOT");
    ConsultaCobertura q = Consulta(e, "DIEZ");
    q.luxMinimo = 0.5;
    // By hand: E >= 0.5 lx while 6.25 + x^2 + y^2 <= 312.5^(2/3) = 46.05, that is up to
    // x = 6.29 on the line y = 0.5 and up to x = 6.31 on the line y = 0.
    EXPECT_NEAR(DistanciaCoberturaX(q), 6.3, 1e-9);
    EXPECT_NEAR(DistanciaCoberturaXDesplazada(q, 0.5), 6.3, 1e-9);  // ceiling: the offset is not used
    q.alfa = std::numbers::pi / 2;  // on a wall, facing +y
    EXPECT_NEAR(DistanciaCoberturaX(q), 6.2, 1e-9);

    // The route luminaire on a wall sends nothing along its own plane (y = 0): only the line
    // half a metre out shows its throw.
    ConsultaCobertura ruta = Consulta(e, "RUTA");
    ruta.alfa = std::numbers::pi / 2;
    ruta.luxMinimo = 0.5;
    EXPECT_EQ(DistanciaCoberturaXDesplazada(ruta, 0), 0.0);
    const double x = DistanciaCoberturaX(ruta);
    EXPECT_GT(x, 1.0);
    EXPECT_EQ(x, DistanciaCoberturaXDesplazada(ruta, 0.5));
}
