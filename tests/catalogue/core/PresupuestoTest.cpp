/*
 * Checks how estimate lines are inserted, merged and priced, and how the rows of the exchange
 * table become article and accessory lines. The tests run on a started catalogue and compare
 * prices with those stored in its database. One of them closes the product module, edits the
 * database and opens it again.
 */
#include "EntornoCatalogo.h"

#include "catalogue/core/Presupuesto.h"

using namespace catalogue;

namespace {

class PresupuestoTest : public CatalogoArrancado
{
};

// Flattens each line to key and quantity, in list order, so one comparison covers sorting and
// merging together.
std::vector<std::string> Claves(const ListaPresupuesto& l)
{
    std::vector<std::string> c;
    for (const auto& x : l)
        c.push_back(x.Clave + "x" + std::to_string(x.Cantidad));
    return c;
}

TEST_F(PresupuestoTest, LinesStaySortedAndMergeIgnoringCase)
{
    ListaPresupuesto l;
    // A new line starts at quantity 0 and the caller adds to the returned reference, hence 1 for
    // each key.
    for (const char* clave : {"B", "D", "C", "A", "E"})
        InsertaLineaPresupuesto(l, {clave, clave, 0, {}}).Cantidad += 1;
    EXPECT_EQ(Claves(l), (std::vector<std::string>{"Ax1", "Bx1", "Cx1", "Dx1", "Ex1"}));
    InsertaLineaPresupuesto(l, {"NV-100-1", "nv-100-1 (b)", 1, {1}}).Cantidad += 2;
    LineaPresupuesto& mismo = InsertaLineaPresupuesto(l, {"NV-100-1", "NV-100-1 (B)", 1, {1}});
    // The second spelling finds the existing line, so 2 + 3 = 5, and the key keeps the spelling
    // that came first.
    mismo.Cantidad += 3;
    EXPECT_EQ(mismo.Clave, "nv-100-1 (b)");
    EXPECT_EQ(mismo.Cantidad, 5);
    EXPECT_EQ(l.size(), 6u);
    // Not in the catalogue: price 0.
    EXPECT_FALSE(l.front().EnCatalogo);
    EXPECT_EQ(l.front().PrecioUnitario, 0);
}

TEST_F(PresupuestoTest, DefaultFinishesAddNothingEvenWithASurcharge)
{
    ListaPresupuesto l;
    const LineaPresupuesto& d = InsertaLineaPresupuesto(l, {"NV-100-1", "NV-100-1 (B, 1H, 230)", 1, {1, 7, 0, 10, 0, 0, 0, 0}});
    EXPECT_TRUE(d.EnCatalogo);
    EXPECT_FLOAT_EQ(d.PrecioUnitario, static_cast<float>(Precio("NV-100-1")));
    const LineaPresupuesto& n = InsertaLineaPresupuesto(l, {"NV-100-1", "NV-100-1 (N, 3H, 230)", 1, {2, 9, 0, 10, 0, 0, 0, 0}});
    // Finishes 2 and 9 replace the defaults 1 and 7, and their surcharges add 3.5 + 15 = 18.5 to
    // the price.
    EXPECT_FLOAT_EQ(n.PrecioUnitario, static_cast<float>(Precio("NV-100-1")) + 3.5f + 15.0f);
    // A null default read as 0 beside a line finish 0 adds nothing.
    ProductosMDB().DataModuleDestroy();
    {
        // The block closes this connection before the module opens the file again.
        plataforma::BaseDatos db;
        db.Abre(Programa() / "Productos.mdb");
        db.Ejecuta("UPDATE Productos SET CodAcabado5Defecto = NULL WHERE CodProducto = 2");
    }
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    const LineaPresupuesto& z = InsertaLineaPresupuesto(l, {"NV-245-1", "NV-245-1", 2, {1, 7, 0, 10, 0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(z.PrecioUnitario, static_cast<float>(Precio("NV-245-1")));
}

TEST_F(PresupuestoTest, TheProjectsRowsInUseMakeArticleAndAccessoryLines)
{
    EscribeRefLum({{"NV-245-1", "2(1,7,0,10,0,0,0,0)", 2},
                   {"NV-100-1 + QX-10", "1(1,7,0,10,0,0,0,0)+901(1,0,0,0,0,0,0,0)", 3},
                   {"NV-100-1", "1(1,7,0,10,0,0,0,0)", 1},
                   {"ST-160-1", std::nullopt, 0}});
    // NV-100-1 adds up over two rows, 3 + 1 = 4, and QX-10 takes its row's 3. The total counts
    // articles only, 2 + 3 + 1 = 6, and the row with quantity 0 gives no line.
    const PresupuestoProyecto p = LineasPresupuestoProyecto();
    EXPECT_EQ(Claves(p.articulos), (std::vector<std::string>{"NV-100-1x4", "NV-245-1x2"}));
    EXPECT_EQ(Claves(p.accesorios), (std::vector<std::string>{"QX-10x3"}));
    EXPECT_EQ(p.total, 6);
}

} // namespace
