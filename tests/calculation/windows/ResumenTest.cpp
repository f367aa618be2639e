#include "EntornoResultados.h"

#include "calculation/Recorridos.h"
#include "calculation/windows/TFormResul.h"
#include "plataforma/base/Numeros.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace calculation::prueba {
namespace {

class Resumen : public EntornoResultados {
protected:
    void Calcula()
    {
        QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
        ASSERT_TRUE(Valido());
    }
    // The figures the summary refreshes, as it leaves them.
    EstadisticaTrama Refrescadas()
    {
        TFormResul r(nullptr);
        return TramaPlano1()->estadistica;
    }
    void QuitaRecorridos()
    {
        for (;;) {
            common::ElementoPlano* ruta = common::ElementoTipo(&plano->elementos, 3, 1);
            if (!ruta)
                return;
            plano->elementos.QuitaDeLista(ruta);
        }
    }
};

struct Esperado {
    int fila;
    std::string plano;  // empty: not checked
    Marca marca;
    bool rojo = false;
};

void Comprueba(const TFormResul& r, const std::vector<Esperado>& casos, const std::string& nombre)
{
    for (const Esperado& e : casos) {
        const TFormResul::Fila& f = r.FilaDe(e.fila);
        if (!e.plano.empty()) {
            EXPECT_EQ(f.plano->text().toStdString(), e.plano) << nombre << " row " << e.fila;
        }
        EXPECT_EQ(f.estado, e.marca) << nombre << " row " << e.fila;
        EXPECT_EQ(f.marca->isVisibleTo(&r), e.marca != Marca::Ninguna) << nombre << " row " << e.fila;
        EXPECT_EQ(f.plano->property("rojo").toBool(), e.rojo) << nombre << " row " << e.fila;
    }
}

TEST_F(Resumen, RowsAgainstTheObjectives)
{
    Calcula();
    const EstadisticaTrama s = Refrescadas();
    ASSERT_GT(s.luxMinRecorridos, 0.0);
    ASSERT_GE(s.luxMinPlano, 0.0);

    struct Caso {
        std::string nombre;
        std::function<void(common::Objetivos&)> objetivos;
        std::vector<Esperado> esperado;
    };
    const std::vector<Caso> casos = {
        {"route minimum equal to its objective is not met",
         [&](common::Objetivos& o) { o.luxRecorridos = s.luxMinRecorridos; },
         {{FilaLuxRecorridos, "", Marca::NoCumple, true}}},
        {"plane minimum equal to the objective is met",
         [&](common::Objetivos& o) { o.luxPlano = s.luxMinPlano; },
         {{FilaSuperficieCubierta, "", Marca::Cumple}}},
        {"route uniformity objective 0 is not given",
         [&](common::Objetivos& o) { o.uniformidadRecorridos = 0.0; },
         {{FilaUniformidadRecorridos, "", Marca::Cumple}}},
        {"plane uniformity objective 0 is compared",
         [&](common::Objetivos& o) { o.uniformidadPlano = 0.0; },
         {{FilaUniformidadPlano, "", s.uniformidadPlano == 0.0 ? Marca::Cumple : Marca::NoCumple,
           s.uniformidadPlano != 0.0}}},
    };
    for (const Caso& c : casos) {
        plano->objetivos = common::ObjetivosIniciales();
        c.objetivos(*plano->objetivos);
        TFormResul r(nullptr);
        Comprueba(r, c.esperado, c.nombre);
    }
    plano->objetivos->uniformidadRecorridos = 0.0;
    TFormResul r(nullptr);
    EXPECT_EQ(r.FilaDe(FilaUniformidadRecorridos).objetivo->text(), "---");
}

TEST_F(Resumen, PlanWithoutRoutesKeepsTheTick)
{
    QuitaRecorridos();
    Calcula();
    TFormResul r(nullptr);
    Comprueba(r, {{FilaLuxRecorridos, "----", Marca::Cumple}, {FilaUniformidadRecorridos, "----", Marca::Cumple},
                  {FilaLongitudRecorridos, "----", Marca::Ninguna}},
              "no routes");
}

TEST_F(Resumen, RoutesOutsideTheAreasAreNotShownAsMet)
{
    QuitaRecorridos();
    Recorrido({{12.0, 8.0}, {14.0, 8.0}});
    Calcula();
    TFormResul r(nullptr);
    Comprueba(r, {{FilaLuxRecorridos, "----", Marca::Ninguna}, {FilaUniformidadRecorridos, "----", Marca::Ninguna},
                  {FilaLongitudRecorridos, "----", Marca::Ninguna}},
              "routes outside");
}

// Luminaires of 300 klm light the route and the safety point at well over 1000 lx: the rows
// show their true minima.
TEST_F(Resumen, BrightPlanShowsTheTrueMinima)
{
    escena->Producto("BRILLANTE", 300000, "UNIF.FOT");
    for (common::ProductoColocado& p : plano->productos)
        p.referencia = "BRILLANTE";
    Prepara();
    Calcula();
    const Trama& t1 = *TramaPlano1();
    const double minimo = LuxMinRecorrido(t1, t1, *plano, 1);
    const double maximo = LuxMaxRecorrido(t1, t1, *plano, 1);
    const double punto = plano->puntosSeguridad.PrimeroLista()->lux;
    EXPECT_GT(minimo, 1000.0);
    EXPECT_GT(punto, 1000.0);
    TFormResul r(nullptr);
    Comprueba(r, {{FilaLuxRecorridos, plataforma::FormatoC("%4.2f ", minimo), Marca::Cumple},
                  {FilaUniformidadRecorridos, plataforma::FormatoC("%4.2f", maximo / minimo), Marca::Cumple},
                  {FilaPuntosSeguridad, plataforma::FormatoC("%4.2f", punto), Marca::Cumple}},
              "bright plan");
}

TEST_F(Resumen, HeightsVolumeAndMaintenanceFactor)
{
    Calcula();
    {
        TFormResul r(nullptr);
        for (int fila : {FilaSuperficieCubierta, FilaUniformidadPlano, FilaLumenes})
            EXPECT_EQ(r.FilaDe(fila).volumen->text(), "----");
        EXPECT_FALSE(r.lbVolumen->isVisibleTo(&r));
        EXPECT_EQ(r.lbFactorMantenimiento->text(), "----");
    }
    plano->objetivos->factorMantenimiento = 0.8;
    DosAlturas(1.0);
    Calcula();
    // Plane 1 meets the plane objective, the two planes together do not.
    TramaPlano1()->estadistica.luxMinPlano = 1.0;
    common::ObtenEstadisticaPlano()->luxMinPlano = 0.5;
    plano->objetivos->luxPlano = 0.8;
    TFormResul r(nullptr);
    EXPECT_TRUE(r.lbVolumen->isVisibleTo(&r));
    EXPECT_EQ(r.lbVolumen->text().toStdString(), "h = 0.00-1.00 m.");
    EXPECT_EQ(r.FilaDe(FilaSuperficieCubierta).estado, Marca::NoCumple);
    EXPECT_EQ(r.lbFactorMantenimiento->text(), "0.80");
}

} // namespace
} // namespace calculation::prueba
