/*
 * Checks the strips of a plan: their vertices, their geometry, and the units they add to or take
 * from the used count of a product. SetUp adds one coded and one uncoded product, and the tests
 * compare their counts after each change to the strips. Vertices are read back through the module
 * or straight from their table with Ordenes. The last test makes chosen SQL statements and the
 * export service fail in turn, and checks that the data stay as they were or that no transaction
 * is left open.
 */
#include "proyecto/BaseProyectoPrueba.h"

using namespace projectdb;
using projectdb::prueba::BaseProyectoPrueba;

namespace {

class TramosTest : public BaseProyectoPrueba
{
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        // The export is replaced by a counter that reports success with 0, so no real export runs
        // and a test can tell how often it was asked for.
        TModuloDatos::PonServicios({.exportaProductosDbf = [this] {
            ++exportaciones;
            return 0;
        }});
        baliza = FilaProducto("Baliza", "B1", 0, 4);
        sinCodigo = FilaProducto("Tira", std::nullopt, 0, 4);
        // The base is loaded only after both products are in the table, so that it includes them.
        modulo.CargaBaseProductos();
    }

    // Packs each vertex into one number, order * 100 + X, so that one comparison checks both:
    // order 1 with X 9 gives 109. This stays readable only for whole X values from 0 to 99.
    std::vector<int> Ordenes(const std::string& tramo)
    {
        std::vector<int> o;
        auto r = db().Consulta("SELECT Orden, X FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? "
                               "ORDER BY Orden",
                               {tramo});
        for (r.Primero(); !r.Eof(); r.Siguiente())
            o.push_back(r.Campo("Orden").ComoEntero() * 100 + r.Campo("X").ComoEntero());
        return o;
    }

    int exportaciones = 0;
    // Row numbers of the two products, as Utilizados takes them.
    int baliza = 0, sinCodigo = 0;
};

TEST_F(TramosTest, InsertaTramoCountsUnitsByCodeOrByReference)
{
    // With neither a code nor a reference the strip is refused with -2, and nothing is stored.
    EXPECT_EQ(modulo.InsertaTramo("T1", "P", std::nullopt, std::nullopt, 4, 5, std::nullopt, 0), -2);
    EXPECT_EQ(modulo.CuentaTramosPlano("P"), 0);
    EXPECT_EQ(modulo.InsertaTramo("T1", "P", "b1", "Baliza", 4, 5, std::nullopt, 2.5), 0);
    EXPECT_EQ(modulo.InsertaTramo("T2", "P", std::nullopt, "TIRA", 4, 3, "et'iqueta", 1.0), 0);
    EXPECT_EQ(Utilizados(baliza), 5);
    EXPECT_EQ(Utilizados(sinCodigo), 3);
    // One export for each strip stored; the refused one asked for none.
    EXPECT_EQ(exportaciones, 2);
    EXPECT_EQ(modulo.CodRefTramo("T2"), std::nullopt);
    EXPECT_EQ(modulo.EtiquetaTramo("T2"), "et'iqueta");
    // A strip that does not exist and a strip without a label both give no value, so the result
    // does not tell them apart.
    EXPECT_EQ(modulo.EtiquetaTramo("NADA"), std::nullopt);
    EXPECT_EQ(modulo.UnidadesTramo("T1"), 5);
    EXPECT_DOUBLE_EQ(modulo.AlturaTramo("T1"), 2.5);
    EXPECT_DOUBLE_EQ(modulo.AlturaTramo("NADA"), 0.0);
    EXPECT_EQ(modulo.FijaEtiquetas({"T1", "T2"}, std::nullopt), 0);
    EXPECT_EQ(modulo.EtiquetaTramo("T2"), std::nullopt);
}

TEST_F(TramosTest, VertexInsertionAndDeletionKeepOrdersDense)
{
    ASSERT_EQ(modulo.InsertaTramo("T", "P", "B1", "Baliza", 4, 1, std::nullopt, 0), 0);
    EXPECT_EQ(modulo.InsertaVertice("T", 0, 0, 0), 0);
    // -1 appends at the end, and so does an order equal to the number of vertices, as the 2 below.
    EXPECT_EQ(modulo.InsertaVertice("T", -1, 1, 0), 0);
    EXPECT_EQ(modulo.InsertaVertice("T", 2, 2, 0), 0);
    EXPECT_EQ(Ordenes("T"), (std::vector<int>{0, 101, 202}));
    // Inserting at 1 moves the old orders 1 and 2 up to 2 and 3, so 101 and 202 become 201 and
    // 302.
    EXPECT_EQ(modulo.InsertaVertice("T", 1, 9, 0), 0);
    EXPECT_EQ(Ordenes("T"), (std::vector<int>{0, 109, 201, 302}));
    EXPECT_EQ(modulo.BorraVertice("T", -1), 0);
    EXPECT_EQ(Ordenes("T"), (std::vector<int>{0, 109, 201}));
    // Deleting the first vertex moves the others down by one: 109 becomes 9 and 201 becomes 101.
    EXPECT_EQ(modulo.BorraVertice("T", 0), 0);
    EXPECT_EQ(Ordenes("T"), (std::vector<int>{9, 101}));
    VerticeTramo v;
    EXPECT_EQ(modulo.Vertice("T", -1, v), 0);
    EXPECT_DOUBLE_EQ(v.X, 1.0);
    EXPECT_EQ(modulo.NumVertices("T"), 2);
    EXPECT_EQ(modulo.BorraVertice("VACIO", -1), 0);
    // A strip with no vertices is no error: the call returns 0 and sets the vertex to zero,
    // overwriting the X of 1 left from the read above.
    EXPECT_EQ(modulo.Vertice("VACIO", -1, v), 0);
    EXPECT_DOUBLE_EQ(v.X, 0.0);
    std::vector<VerticeTramo> poli;
    EXPECT_EQ(modulo.Polilinea("T", poli), 0);
    ASSERT_EQ(poli.size(), 2u);
    EXPECT_DOUBLE_EQ(poli[0].X, 9.0);
}

TEST_F(TramosTest, ModifyMovesUnitsBetweenProductsAndKeepsThemWithMinusOne)
{
    ASSERT_EQ(modulo.InsertaTramo("T", "P", "B1", "Baliza", 4, 4, std::nullopt, 0), 0);
    // -1 keeps the strip's units, so all 4 leave Baliza and go to Tira.
    EXPECT_EQ(modulo.ModificaTramo("P", "T", std::nullopt, "tira", -1), 0);
    EXPECT_EQ(Utilizados(baliza), 0);
    EXPECT_EQ(Utilizados(sinCodigo), 4);
    EXPECT_EQ(modulo.UnidadesTramo("T"), 4);
    EXPECT_EQ(modulo.CodRefTramo("T"), std::nullopt);
    // Here the number of units changes too: Tira gives back the 4 it held and Baliza receives 2.
    EXPECT_EQ(modulo.ModificaTramos("P", {"T"}, "B1", "Baliza", 2), 0);
    EXPECT_EQ(Utilizados(baliza), 2);
    EXPECT_EQ(Utilizados(sinCodigo), 0);
    EXPECT_EQ(modulo.ModificaTramos("P", {}, "B1", "Baliza", 9), 0);
}

TEST_F(TramosTest, CopyDuplicateDeleteAndGeometryOfAPlansStrips)
{
    ASSERT_EQ(modulo.InsertaTramo("T1", "P", "B1", "Baliza", 4, 2, "e", 3.0), 0);
    ASSERT_EQ(modulo.InsertaVertice("T1", 0, 1, 1), 0);
    ASSERT_EQ(modulo.InsertaVertice("T1", -1, 3, 5), 0);
    ASSERT_EQ(modulo.InsertaTramo("T2", "OTRO", "B1", "Baliza", 4, 1, std::nullopt, 0), 0);
    ASSERT_EQ(modulo.InsertaVertice("T2", 0, 7, 7), 0);

    EXPECT_EQ(modulo.CopiaTramosPlano("P", "Q"), 0);
    EXPECT_EQ(modulo.CuentaTramosPlano("Q"), 1);
    // T1 has 2 units, T2 has 1 and the copy in Q adds 2, which makes 5; the duplicate below adds 2
    // more.
    EXPECT_EQ(Utilizados(baliza), 5);
    std::string nuevo;
    EXPECT_EQ(modulo.DuplicaTramo("T1", nuevo, "P"), 0);
    EXPECT_EQ(nuevo.size(), 36u);
    EXPECT_EQ(modulo.NumVertices(nuevo), 2);
    EXPECT_EQ(Utilizados(baliza), 7);

    EXPECT_EQ(modulo.EscalaTramosPlano("P", 2.0), 0);
    // The offset is subtracted: scaling turns (1,1) and (3,5) into (2,2) and (6,10), and this call
    // turns them into (1,1) and (5,9).
    EXPECT_EQ(modulo.DesplazaTramosPlano("P", 1.0, 1.0), 0);
    std::array<double, 4> lim{};
    EXPECT_EQ(modulo.LimitesTramosPlano("P", lim), 0);
    // The order is lowest X, highest Y, highest X, lowest Y.
    EXPECT_EQ(lim, (std::array<double, 4>{1.0, 9.0, 5.0, 1.0}));
    // A plan without strips also returns 0, and the old limits are replaced by zeros.
    EXPECT_EQ(modulo.LimitesTramosPlano("NINGUNO", lim), 0);
    EXPECT_EQ(lim, (std::array<double, 4>{0.0, 0.0, 0.0, 0.0}));
    const std::vector<std::string> seleccion = {"T2"};
    // An unknown axis gives -4; aligning on x sets X to 10 and leaves Y at 7.
    EXPECT_EQ(modulo.AlineaTramos(&seleccion, 'z', 0), -4);
    EXPECT_EQ(modulo.AlineaTramos(&seleccion, 'x', 10), 0);
    VerticeTramo v;
    modulo.Vertice("T2", 0, v);
    EXPECT_DOUBLE_EQ(v.X, 10.0);
    EXPECT_DOUBLE_EQ(v.Y, 7.0);

    EXPECT_EQ(modulo.BorraTramos("P", ""), 0);
    EXPECT_EQ(modulo.CuentaTramosPlano("P"), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto IN ('T1', ?)", {nuevo}), 0);
    // T1 and its duplicate give back 2 units each, 7 - 4 = 3: the copy in Q keeps 2 and T2 keeps
    // 1.
    EXPECT_EQ(Utilizados(baliza), 3);
    EXPECT_EQ(modulo.NumVertices("T2"), 1);
}

TEST_F(TramosTest, FailuresRollBackTheirTransaction)
{
    ASSERT_EQ(modulo.InsertaTramo("T1", "P", "B1", "Baliza", 4, 2, std::nullopt, 0), 0);
    ASSERT_EQ(modulo.InsertaVertice("T1", 0, 1, 1), 0);
    // The prefix ends in 1, so deletes on TRAMOSPRODUCTOSPOLILINEAS still run; the vertex and the
    // units must be there after the failure all the same.
    db().PonInyectorFallos([](std::string_view sql) { return sql.rfind("DELETE FROM TRAMOSPRODUCTOS1", 0) == 0; });
    EXPECT_EQ(modulo.BorraTramos("P", "T1"), -1);
    EXPECT_EQ(modulo.NumVertices("T1"), 1);
    EXPECT_EQ(Utilizados(baliza), 2);
    // Now the vertices cannot be copied, and Q must not be left with a strip that lacks them.
    db().PonInyectorFallos([](std::string_view sql) { return sql.rfind("INSERT INTO TRAMOSPRODUCTOSPOLI", 0) == 0; });
    EXPECT_EQ(modulo.CopiaTramosPlano("P", "Q"), -1);
    EXPECT_EQ(modulo.CuentaTramosPlano("Q"), 0);
    TModuloDatos::PonServicios({.exportaProductosDbf = [] { return -1; }});
    // An empty function removes the SQL failures, so the -1 below comes from the export service
    // alone.
    db().PonInyectorFallos({});
    EXPECT_EQ(modulo.InsertaTramo("T3", "P", "B1", "Baliza", 4, 2, std::nullopt, 0), -1);
    EXPECT_FALSE(db().EnTransaccion());
}

} // namespace
