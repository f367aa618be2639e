/*
 * Checks a list of accessories that goes with an article: the order of its entries, the texts and
 * price composed from them, and their effect on flux and light distribution. The first two tests
 * need no database and work on the list alone. The others run on the Base fixture, which creates
 * empty tables that a test fills with just the rows its case needs. Product codes tie the entries
 * in the list to those rows.
 */
#include "catalogue/documents/ModeloConjunto.h"
#include "common/FormatoNumero.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/bd/BaseDatos.h"

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

// The finishes are value-initialised, so an entry made here has 0 in its eight positions.
AccesorioConjunto Acc(std::string referencia, int producto = 0, float precio = 0)
{
    return {std::move(referencia), producto, {}, precio};
}

std::vector<std::string> Referencias(const ModeloConjunto& c)
{
    std::vector<std::string> v;
    for (const auto& a : c.Accesorios())
        v.push_back(a.ReferenciaCompleta);
    return v;
}

TEST(ModeloConjunto, OrderByteByByteAndNoDuplicates)
{
    ModeloConjunto c;
    EXPECT_TRUE(c.Anade(Acc("C")));
    EXPECT_TRUE(c.Anade(Acc("A")));
    EXPECT_TRUE(c.Anade(Acc("B (BL)")));
    // Byte order puts 'a' (0x61) after 'C' (0x43), so "a-1" ends up last; a case-blind sort would
    // place it next to "A".
    EXPECT_TRUE(c.Anade(Acc("a-1"))); // lower case after upper case
    // A repeated full reference is refused through the return value and leaves the list as it was.
    EXPECT_FALSE(c.Anade(Acc("B (BL)")));
    EXPECT_EQ(Referencias(c), (std::vector<std::string>{"A", "B (BL)", "C", "a-1"}));
    // Rows of the exchange file keep their order and are not tested.
    c.AnadeAlFinal(Acc("A"));
    EXPECT_EQ(Referencias(c).back(), "A");
    // The index counts from 0 in the sorted list, so 1 removes "B (BL)" and not "A".
    c.Borra(1);
    EXPECT_EQ(Referencias(c), (std::vector<std::string>{"A", "C", "a-1", "A"}));
}

TEST(ModeloConjunto, ReferenceCodesAndPrice)
{
    ModeloConjunto c;
    CodigosAcabado articulo{33};
    EXPECT_EQ(c.ReferenciaConjunto("NV-1 (BL)"), "NV-1 (BL)");
    // The product code is followed by its eight finish codes, with unused positions written as 0.
    EXPECT_EQ(ModeloConjunto::CodigosArticulo(1520, articulo), "1520(33,0,0,0,0,0,0,0)");
    c.Anade({"X (R)", 12, {3}, 10.25f});
    c.Anade({"Y", 40, {5, 0, 0, 0, 0, 0, 0, 7}, 0.5f});
    EXPECT_EQ(c.ReferenciaConjunto("NV-1 (BL)"), "NV-1 (BL) + X (R) + Y");
    EXPECT_EQ(c.CodigosConjunto(1520, articulo), "1520(33,0,0,0,0,0,0,0)+12(3,0,0,0,0,0,0,0)+40(5,0,0,0,0,0,0,7)");
    // 100 + 10.25 + 0.5 = 110.75; with the flag false the result is 0, not the article's bare
    // price.
    EXPECT_FLOAT_EQ(c.PrecioConjunto(100.0f, true), 110.75f);
    EXPECT_EQ(c.PrecioConjunto(100.0f, false), 0.0f);
    const auto e = c.Elementos();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].ReferenciaCompleta, "Y");
    EXPECT_EQ(e[1].CodAcabado[7], 7);
    // Elementos fills the full reference and the finishes but leaves Referencia empty.
    EXPECT_TRUE(e[1].Referencia.empty());
}

// The database is declared after the folder that holds its file, so it is destroyed first.
struct Base : ::testing::Test {
    CarpetaTemporalTest dir;
    plataforma::BaseDatos db;
    void SetUp() override
    {
        db.Abre(dir / "Productos.mdb");
        std::string acabados;
        // Builds the eight columns CodAcabado1 to CodAcabado8 once, for the two tables that choose
        // a row by finish.
        for (int i = 1; i <= 8; ++i)
            acabados += ", CodAcabado" + std::to_string(i) + " INTEGER";
        for (const std::string& sql : std::vector<std::string>{
                 "CREATE TABLE AccesoriosAlteraFlujo (CodProducto INTEGER" + acabados + ", Factor REAL)",
                 "CREATE TABLE AccesoriosAlteraDistribucion (CodProducto INTEGER" + acabados +
                     ", CodFotometriaInicial INTEGER, CodFotometriaFinal INTEGER)",
                 "CREATE TABLE Productos (CodProducto INTEGER, Referencia TEXT, CodSerie INTEGER, CodFormato INTEGER, "
                 "CodFuncionamiento INTEGER, CodTipoMaterial INTEGER)",
                 "CREATE TABLE Series (CodSerie INTEGER, CodTipoArticulo INTEGER)",
                 "CREATE TABLE AccesoriosArticulos (CodAccesorio INTEGER, CodArticulo INTEGER)",
                 "CREATE TABLE AccesoriosFormatos (CodAccesorio INTEGER, CodFormato INTEGER)",
                 "CREATE TABLE AccesoriosFuncionamientos (CodAccesorio INTEGER, CodFuncionamiento INTEGER)",
                 "CREATE TABLE AccesoriosSeries (CodAccesorio INTEGER, CodSerie INTEGER)",
                 "CREATE TABLE AccesoriosTiposArticulo (CodAccesorio INTEGER, CodTipoArticulo INTEGER)"})
            db.Ejecuta(sql);
    }
};

// Factors multiply: 200 x 0.9 x 0.5 = 90. The finish columns left NULL in these rows match
// whatever finish the accessory has.
TEST_F(Base, FluxThroughEachSingleMatchingFactor)
{
    db.Ejecuta("INSERT INTO AccesoriosAlteraFlujo (CodProducto, Factor) VALUES (1, 0.9), (2, 0.5), (3, 0.1), (3, 0.2)");
    // Finish 4 in position 1: the row for finish 5 does not match, the open one does.
    db.Ejecuta("INSERT INTO AccesoriosAlteraFlujo (CodProducto, CodAcabado1, Factor) VALUES (4, 5, 0.1)");
    ModeloConjunto c;
    c.Anade(Acc("A", 1));
    c.Anade(Acc("B", 2));
    EXPECT_EQ(common::FormateaNumero("#####", c.FlujoConjunto(db, 200), {}), "90");
    // Two matching rows change nothing.
    c.Anade(Acc("C", 3));
    EXPECT_DOUBLE_EQ(c.FlujoConjunto(db, 200), 90);
    // D carries finish 4 where its row asks for 5, so the 0.1 is not applied and 90 stays.
    c.Anade({"D", 4, {4}, 0});
    EXPECT_DOUBLE_EQ(c.FlujoConjunto(db, 200), 90);

    db.Ejecuta("INSERT INTO AccesoriosAlteraDistribucion (CodProducto, CodFotometriaInicial, CodFotometriaFinal) "
               "VALUES (1, 7, 8), (2, 8, 9), (2, 7, 11)");
    // The changes are chained in list order: A turns 7 into 8, then B turns 8 into 9. Had B been
    // given the starting 7, the result would be 11.
    EXPECT_EQ(c.DistribucionConjunto(db, 7), 9);
    // No row starts from 3, so the distribution comes back unchanged.
    EXPECT_EQ(c.DistribucionConjunto(db, 3), 3);
}

TEST_F(Base, AnArticleChangeKeepsOnlyWhatApplies)
{
    // Article 10 takes accessories 1 (by article) and 2 (by series); article 11 only 2.
    db.Ejecuta("INSERT INTO Productos VALUES (10, 'L-10', 1, 1, 1, 1), (11, 'L-11', 1, 2, 2, 1), "
               "(1, 'ACC-1', 9, 9, 9, 5), (2, 'acc-2x', 9, 9, 9, 5), (3, 'ACC-3', 9, 9, 9, 5)");
    // Articles 10 and 11 share series 1, whose type is 27; that is what lets accessory 2 fit both.
    db.Ejecuta("INSERT INTO Series VALUES (1, 27), (9, 50)");
    db.Ejecuta("INSERT INTO AccesoriosArticulos VALUES (1, 10)");
    db.Ejecuta("INSERT INTO AccesoriosSeries VALUES (2, 1)");
    db.Ejecuta("INSERT INTO AccesoriosTiposArticulo VALUES (2, 27)"); // listed twice, kept once
    ModeloConjunto c;
    c.Anade({"ACC-1 (BL)", 1, {3}, 2.0f});
    c.Anade({"ACC-2 (R, G)", 2, {4, 6}, 3.0f});
    c.Anade({"ACC-3", 3, {}, 1.0f});
    // ACC-3 has no row in the link tables, so it goes. ACC-2 keeps its own text although the
    // product table spells that reference differently.
    c.SigueArticulo(db, 10);
    EXPECT_EQ(Referencias(c), (std::vector<std::string>{"ACC-1 (BL)", "ACC-2 (R, G)"}));
    // Accessory 1 is linked to article 10 by code alone, so the move to 11 drops it.
    c.SigueArticulo(db, 11);
    ASSERT_EQ(c.Accesorios().size(), 1u);
    // The kept entry keeps its finishes and price.
    EXPECT_EQ(c.Accesorios()[0].CodAcabado[1], 6);
    EXPECT_EQ(c.Accesorios()[0].Precio, 3.0f);
}

} // namespace
