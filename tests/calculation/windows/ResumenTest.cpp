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

// A strip of four nodes 0.5 m apart, (1, 1) to (2.5, 1), under one luminaire 2.5 m above
// (1, 1), measured at 0 and 1 m with a plane objective of 15 lx. The nodes read 16.00, 15.08,
// 12.80 and 10.08 lx at h = 0 and 44.44, 37.94, 25.60 and 15.71 lx at h = 1; the cells ending
// at them read 16.00, 15.54, 13.94, 11.44 and 44.44, 41.19, 31.77, 20.66 lx.
TEST_F(Resumen, VolumeColumnAtTwoHeightsAgainstHandValues)
{
    const struct {
        double altura1, altura2;
        const char* cubiertaPlano;  // plane 1's share of cells at 15 lx or more
        const char* uniformidadPlano;
        const char* media;  // plane 1's mean over its four nodes
    } casos[] = {
        // h = 0: 16 / 15 (the objective above the lowest cell); mean 53.98 / 4.
        {0, 1, "50.0 %", "1.07", "13.50 lx"},
        // h = 1: 44.44 / 20.66; mean 123.71 / 4.
        {1, 0, "100.0 %", "2.15", "30.93 lx"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.altura1);
        plano->elementos.VaciaLista();
        plano->productos.VaciaLista();
        Rectangulo(0, 0.75, 0.75, 2.75, 1.25);
        Recorrido({{0, 0}, {10, 10}});  // widens the extent so that 0.5 m is allowed
        Luminaria(1, 1);
        common::PonPasoCalculo(plano, 0.5);
        plano->objetivos->luxPlano = 15;
        plano->objetivos->alturaPlano1 = c.altura1;
        DosAlturas(c.altura2);
        Calcula();
        ASSERT_EQ(TramaPlano1()->paso, 0.5);

        TFormResul r(nullptr);
        EXPECT_EQ(r.FilaDe(FilaSuperficieCubierta).plano->text().toStdString(), c.cubiertaPlano);
        EXPECT_EQ(r.FilaDe(FilaUniformidadPlano).plano->text().toStdString(), c.uniformidadPlano);
        EXPECT_EQ(r.lbIluminacionMedia->text().toStdString(), c.media);
        // The volume: the covered share and the area of the plane covering less (h = 0, two
        // cells of four, each 0.25 m2), and the highest node of either plane over the
        // objective, which stands for the lowest cell of h = 0: 44.44 / 15.
        EXPECT_EQ(r.FilaDe(FilaSuperficieCubierta).volumen->text().toStdString(), "50.0 %");
        EXPECT_EQ(r.lbSupCubierta->text().toStdString(), "50.0 %");
        EXPECT_EQ(r.lbSuperficie->text().toStdString(), " 1.0 m\u00b2");
        EXPECT_EQ(r.FilaDe(FilaUniformidadPlano).volumen->text().toStdString(), "2.96");

        // The planes' areas differ only where their grids do: with the last node of h = 1
        // emptied (three cells, 0.75 m2, all covered), area and share still come from h = 0.
        Trama& alto = c.altura1 > c.altura2 ? *TramaPlano1() : *TramaPlano2();
        alto.celdas[static_cast<size_t>(CeldaEnPunto(alto, 2.5, 1))] = kSinValor;
        TFormResul menos(nullptr);
        EXPECT_EQ(menos.FilaDe(FilaSuperficieCubierta).volumen->text().toStdString(), "50.0 %");
        EXPECT_EQ(menos.lbSuperficie->text().toStdString(), " 1.0 m\u00b2");
    }
}

} // namespace
} // namespace calculation::prueba
