/*
 * Checks that the polyline of a route section is read back from the project database as pixels of
 * the edit window, in the order its vertices were inserted, and that a section without vertices
 * and an absent data module give different results.
 */
#include "planedit/base/TFormVenEdicion.h"

#include "proyecto/BaseProyectoPrueba.h"
#include "PlanoFijo.h"

#include <gtest/gtest.h>

using namespace planedit;

namespace {

struct PolilineaTramo : projectdb::prueba::BaseProyectoPrueba {};

} // namespace

TEST_F(PolilineaTramo, VerticesInOrderAsPixelsOfTheView)
{
    PlanoFijo f;
    f.Mapeo(0, 10, 20, 0, 0.1);
    // The code is a value of the query, whatever characters it holds.
    const std::string tramo = "T'1 OR 1=1";
    ASSERT_EQ(modulo.InsertaTramo(tramo, f.plano->id, std::nullopt, "BAL", 4, 2, std::nullopt, 0.0), 0);
    ASSERT_EQ(modulo.InsertaTramo("OTRO", f.plano->id, std::nullopt, "BAL", 4, 2, std::nullopt, 0.0), 0);
    ASSERT_EQ(modulo.InsertaVertice(tramo, -1, 1.0, 2.0), 0);
    ASSERT_EQ(modulo.InsertaVertice(tramo, -1, 3.0, 2.5), 0);
    ASSERT_EQ(modulo.InsertaVertice("OTRO", -1, 9.0, 9.0), 0);

    TFormVenEdicion v(nullptr, QRect(0, 0, 200, 100));
    std::vector<Punto> puntos;
    ASSERT_EQ(v.LeePolilineaTramo(tramo, puntos), 2);
    // At 0.1 m per pixel with y = 10 at the top, (3, 2.5) gives 3 / 0.1 = 30 and (10 - 2.5) / 0.1
    // = 75.
    EXPECT_EQ(puntos, (std::vector<Punto>{{10, 80}, {30, 75}}));
    EXPECT_EQ(v.LeePolilineaTramo("NINGUNO", puntos), 0);

    projectdb::PonModuloDatos(nullptr);
    EXPECT_EQ(v.LeePolilineaTramo(tramo, puntos), -1);
}
