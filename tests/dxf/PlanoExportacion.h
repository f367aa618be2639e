/*
 * Builds one known plan in the process-wide current plan, plus matching rows in the project
 * database, so that export tests can compare their output with fixed input. SetUp prepares the
 * empty plan and loads the product base; the small helpers each append one item; PlanoCompleto
 * calls them all and then fills the two grids. Placed items live in the plan object, while strips
 * go through modulo into the database.
 */
#pragma once

#include "proyecto/BaseProyectoPrueba.h"

#include "calculation/Isolux.h"
#include "calculation/Trama.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace dxf::prueba {

// The current plan "P" with a project database and a product base: a closed and an open
// area, products of kinds 0, 1, 4 and 5 and one missing from the base, a strip with 3 units
// and a 100-character label, a strip of 0 units, a route, safety items of kinds 0 to 3, and
// two calculated grids at 0 m and 1 m (lux 20 / (1 + r^2) around (5, 5)).
class PlanoExportacion : public projectdb::prueba::BaseProyectoPrueba {
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        common::RestableceTextos();
        common::ReiniciaPlanoActual();
        // Fetched after the reset, so the pointer refers to the plan that the helpers will fill
        // and not to one from an earlier test.
        plano = common::ObtenPlanoActual();
        plano->id = "P";
        plano->nombre = "Planta 1/B";
        FilaProducto("LUM-A", std::string("A1"), 0, projectdb::LuminariaCalculada);
        FilaProducto("ASPA", std::string("B1"), 0, projectdb::NoUbicable1);
        FilaProducto("BAL", std::string("C1"), 0, projectdb::Baliza);
        FilaProducto("CEN", std::string("D1"), 0, projectdb::LuminariaCentralizada);
        // The load comes after the four rows are written. No row is made for FALTA, which is how
        // PlanoCompleto gets a product missing from the base.
        ASSERT_EQ(modulo.CargaBaseProductos(), 0);
        calculation::LiberaValoresIsolux();
    }
    void TearDown() override
    {
        // The isolux values and the current plan are shared by the whole process, so both are
        // cleared here as well as in SetUp, before the base fixture comes down.
        calculation::LiberaValoresIsolux();
        common::ReiniciaPlanoActual();
        BaseProyectoPrueba::TearDown();
    }

    void Elemento(int tipo, std::vector<common::PuntoElemento> puntos, bool cerrado)
    {
        auto e = std::make_unique<common::ElementoPlano>();
        e->tipo = static_cast<int16_t>(tipo);
        e->cerrado = cerrado ? 1 : 0;
        // numPuntos is kept apart from the list itself, so it must equal the number of points
        // inserted below.
        e->numPuntos = static_cast<int16_t>(puntos.size());
        for (const auto& p : puntos)
            e->puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(p));
        plano->elementos.InsertaFinalLista(std::move(e));
    }
    // The angles are in radians, and z is 2.5 for every product. The centralizada flag follows
    // from tipo, so a test cannot set the two at odds.
    void Colocado(const char* ref, std::optional<std::string> codigo, uint16_t tipo, double x, double y,
                  double alfa, double gamma)
    {
        auto c = std::make_unique<common::ProductoColocado>();
        c->referencia = ref;
        c->codigo = std::move(codigo);
        c->tipo = tipo;
        c->x = x;
        c->y = y;
        c->z = 2.5;
        c->alfa = alfa;
        c->gamma = gamma;
        c->centralizada = tipo == projectdb::LuminariaCentralizada ? 1 : 0;
        plano->productos.InsertaFinalLista(std::move(c));
    }
    void Tramo(const char* id, int unidades, std::optional<std::string> etiqueta,
               std::vector<projectdb::VerticeTramo> vertices)
    {
        // Every strip uses product C1/BAL. A failed ASSERT leaves only this helper: the caller
        // goes on, with the strip's vertices not inserted.
        ASSERT_EQ(modulo.InsertaTramo(id, "P", std::string("C1"), std::string("BAL"), projectdb::Baliza, unidades,
                                      etiqueta, 0.5),
                  0);
        for (const auto& v : vertices)
            ASSERT_EQ(modulo.InsertaVertice(id, -1, v.X, v.Y), 0);
    }
    void PuntoSeguridad(int tipo, double x, double y)
    {
        // The cast keeps the numeric value: kind 0 becomes the character with code 0, not the
        // digit '0'.
        plano->puntosSeguridad.InsertaFinalLista(common::CreaPuntoSeguridad(char(tipo), x, y, 1.2));
    }

    // A calculated 0.5 m grid over 0..10 x 0..10 at a height.
    static void Calculada(calculation::Trama& t, double altura)
    {
        t = calculation::Trama{};
        t.altura = altura;
        t.indicePaso = 6;
        t.paso = calculation::PasosTrama[6];
        t.xmin = t.ymin = 0;
        t.xmax = t.ymax = 10;
        t.columnas = t.filas = 22;
        t.celdas.assign(22 * 22, calculation::kSinValor);
        double mx = 0;
        // Cell 0 is not visited and cells beyond xmax or ymax are skipped, so those keep
        // kSinValor.
        for (int i = 1; i < 22 * 22; ++i) {
            const double x = calculation::XCelda(t, i), y = calculation::YCelda(t, i);
            if (x > t.xmax || y > t.ymax)
                continue;
            const double lux = 20 / (1 + (x - 5) * (x - 5) + (y - 5) * (y - 5));
            // Cells hold hundredths of a lux, cut to an integer, while luxMax stays in lux. At (5,
            // 5) the value is 20 lux, stored as 2000; one metre away it is 20 / 2 = 10 lux, stored
            // as 1000.
            t.celdas[static_cast<size_t>(i)] = static_cast<int>(100 * lux);
            mx = std::max(mx, lux);
        }
        t.valida = 1;
        t.estadistica.luxMax = mx;
        t.estadistica.luxMinPlano = 0.05;
        calculation::PreparaIsolux(t);
    }

    // The whole fixture plan, the grids calculated at 0 m and 1 m.
    void PlanoCompleto()
    {
        Elemento(common::ElementoArea, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
        Elemento(common::ElementoArea, {{12, 0}, {14, 0}, {14, 3}}, false);
        Elemento(common::ElementoMuro, {{0, 0}, {0, 10}}, false);
        Colocado("LUM-A", std::string("A1"), projectdb::LuminariaCalculada, 2, 3, std::numbers::pi / 2,
                 std::numbers::pi);
        Colocado("CEN", std::string("D1"), projectdb::LuminariaCentralizada, 4, 3, 0, std::numbers::pi / 2);
        Colocado("BAL", std::string("C1"), projectdb::Baliza, 6, 3, 0, 0);
        Colocado("ASPA", std::string("B1"), projectdb::NoUbicable1, 8, 3, 0, 0);
        Colocado("FALTA", std::string("Z9"), projectdb::LuminariaCalculada, 9, 9, 0, 0);
        // The label changes letter after 85 characters, so the text itself shows where an export
        // cuts or splits it.
        Tramo("T1", 3, std::string(85, 'a') + std::string(15, 'b'), {{1, 8}, {3, 8}, {3, 12}});
        Tramo("T2", 0, std::nullopt, {{5, 8}, {7, 8}});
        Elemento(common::ElementoRecorrido, {{1, 1}, {4, 1}, {4, 4}}, false);
        for (int tipo = 0; tipo <= 3; ++tipo)
            PuntoSeguridad(tipo, 1 + tipo, 6);
        common::Objetivos o;
        o.alturaPlano1 = 0;
        o.alturaPlano2 = 1;
        o.luxPlano = 1;        // in the default levels
        o.luxRecorridos = 3;   // not in them
        plano->objetivos = o;
        // The heights repeat alturaPlano1 and alturaPlano2 above; change them together.
        Calculada(plano1, 0);
        Calculada(plano2, 1);
    }

    common::Plano* plano = nullptr;
    calculation::Trama plano1, plano2;
};

} // namespace dxf::prueba
