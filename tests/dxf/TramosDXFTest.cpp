/*
 * Checks the block name a drawing writer gives to a strip, from the strip's code and reference and
 * the order of the loaded products.
 */
#include "proyecto/BaseProyectoPrueba.h"
#include "dxf/DXFVelmo.h"

namespace {

using projectdb::prueba::BaseProyectoPrueba;

class TramosDXF : public BaseProyectoPrueba {};

TEST_F(TramosDXF, StripNamesFollowTheProductBaseOrder)
{
    FilaProducto("Baliza", "B1", 0, 4);
    FilaProducto("Tira", std::nullopt, 0, 4);
    FilaProducto("Lum", "L1", 0, 0);
    ASSERT_EQ(modulo.CargaBaseProductos(), 0);
    struct Caso {
        const char* tramo;
        std::optional<std::string> codigo;
        const char* referencia;
        const char* nombre;
    };
    // The number is the product's place in the base, counted from 1: Tira is second, so REF2. T3
    // has no suffix because its product is of kind 0, although the strip itself is stored with
    // kind 4 like the others.
    const std::vector<Caso> casos = {
        {"T1", "b1", "Baliza", "REF1_NOCALCEMER"},  // codes match whatever the letter case
        {"T2", std::nullopt, "Tira", "REF2_NOCALCEMER"},
        {"T3", "L1", "Lum", "REF3"},
        {"T4", "ZZ", "Lum", "REF0_NOCALCEMER"},  // no fall-back from code to reference
    };
    dxf::DXFVelmo w(carpeta / "x.dxf");
    for (const auto& c : casos) {
        ASSERT_EQ(modulo.InsertaTramo(c.tramo, "P", c.codigo, std::string(c.referencia), 4, 1, std::nullopt, 0), 0)
            << c.tramo;
        EXPECT_EQ(w.NombreBloqueTramo(c.tramo).value_or("(none)"), c.nombre) << c.tramo;
    }
}

} // namespace
