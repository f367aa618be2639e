/*
 * Checks how `modulo` finds, counts, codes, deletes and merges rows of the PRODUCTOS table. A test
 * adds rows with FilaProducto, calls the module, and then judges the outcome by return values and
 * by what the table holds. One rule runs through it: a code picks the coded row, and without a
 * code the reference picks its uncoded row. The duplicate cases form a table of rows before and
 * after, run with the module's connection closed, while the last test starts with it open.
 */
#include "proyecto/BaseProyectoPrueba.h"

using namespace projectdb;
using projectdb::prueba::BaseProyectoPrueba;

namespace {

using ProductosTest = BaseProyectoPrueba;

TEST_F(ProductosTest, KeyRuleByCodeOrByReferenceWithNullCodeIgnoringCase)
{
    FilaProducto("O'Brien", "C1");
    FilaProducto("o'brien", std::nullopt);
    FilaProducto("Solo", "C2");
    EXPECT_TRUE(modulo.ExisteReferencia("O'BRIEN"));
    EXPECT_TRUE(modulo.ExisteReferencia("solo"));
    EXPECT_FALSE(modulo.ExisteReferencia(std::nullopt));
    EXPECT_TRUE(modulo.ExisteCodigo("c1"));
    EXPECT_FALSE(modulo.ExisteCodigo("C3"));
    // O'Brien has a coded row and an uncoded one, so it is found here; Solo has only a coded row
    // and is not.
    EXPECT_TRUE(modulo.ExisteReferenciaSinCodigo("PRODUCTOS", "O'Brien"));
    EXPECT_FALSE(modulo.ExisteReferenciaSinCodigo("PRODUCTOS", "Solo"));
    EXPECT_EQ(modulo.CodigosDeReferencia("solo"), "C2");
    EXPECT_EQ(modulo.CodigosDeReferencia("nada"), std::nullopt);

    // Counters follow the same rule: the code row, or the uncoded row of the reference.
    EXPECT_TRUE(modulo.IncrementaUtilizados(std::nullopt, "O'BRIEN", 2));
    // The code wins over the reference: `ignorada` matches no row, yet the row of C1 gains 5.
    EXPECT_TRUE(modulo.IncrementaUtilizados("c1", "ignorada", 5));
    EXPECT_FALSE(modulo.IncrementaUtilizados(std::nullopt, std::nullopt, 1));
    // Rows 1 and 2 are the first two added, so the 5 went to the coded O'Brien and the 2 to its
    // uncoded twin.
    EXPECT_EQ(Utilizados(1), 5);
    EXPECT_EQ(Utilizados(2), 2);
}

TEST_F(ProductosTest, DecrementaUtilizadosClampsAtZero)
{
    const int p = FilaProducto("A", std::nullopt, 1);
    // Taking 2 from a count of 1 stores 0 and returns -2. A product with no row gives -2 as well,
    // so that value alone does not tell the two apart.
    EXPECT_EQ(modulo.DecrementaUtilizados(std::nullopt, "A", 2), -2);
    EXPECT_EQ(Utilizados(p), 0);
    EXPECT_TRUE(modulo.IncrementaUtilizados(std::nullopt, "A", 3));
    EXPECT_EQ(modulo.DecrementaUtilizados(std::nullopt, "a", 3), 0);
    EXPECT_EQ(Utilizados(p), 0);
    EXPECT_EQ(modulo.DecrementaUtilizados("SINFILA", std::nullopt, 1), -2);
    EXPECT_EQ(modulo.DecrementaUtilizados(std::nullopt, std::nullopt, 1), -1);
    // From here on statements that begin with UPDATE fail, and both counters must report it, the
    // decrement even for an amount of 0.
    db().PonInyectorFallos([](std::string_view sql) { return sql.rfind("UPDATE", 0) == 0; });
    EXPECT_EQ(modulo.DecrementaUtilizados(std::nullopt, "A", 0), -1);
    EXPECT_FALSE(modulo.IncrementaUtilizados(std::nullopt, "A", 1));
}

TEST_F(ProductosTest, AsignaCodigoCodesOnlyUncodedRowsAndReloadsTheBase)
{
    FilaProducto("R", std::nullopt, 0, 0, "CAT");
    FilaProducto("R", "OTRO");
    EXPECT_TRUE(modulo.AsignaCodigo("r", "NUEVO"));
    // Giving the code also clears the catalogue: the row came in with CAT and ends with Vuvoriru
    // null.
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Codigos = 'NUEVO' AND Vuvoriru IS NULL"), 1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Codigos = 'OTRO'"), 1);
    std::string codigo = "nuevo";
    // The test never loads the base after adding its rows, so finding the new code here depends on
    // the reload done by AsignaCodigo.
    ASSERT_NE(BuscaProducto(&codigo, nullptr), nullptr);
    EXPECT_FALSE(modulo.AsignaCodigo("R", std::nullopt));
}

TEST_F(ProductosTest, Deletions)
{
    FilaProducto("Placeable", std::nullopt, 0, 3);
    FilaProducto("Loose", std::nullopt, 0, 1);
    FilaProducto("Ref", "K1");
    FilaProducto("Ref", std::nullopt);
    modulo.CargaBaseProductos();
    // Placeable, added with a 3 as its last number, is refused, and so is the coded K1. Loose,
    // with a 1 in that place, goes, whatever the case and trailing blanks of the reference given.
    EXPECT_FALSE(modulo.BorraProducto(std::nullopt, "Placeable"));
    EXPECT_FALSE(modulo.BorraProducto("K1", std::nullopt));
    EXPECT_TRUE(modulo.BorraProducto(std::nullopt, "loose  "));
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Referencia = 'Loose'"), 0);
    // Without a code only the uncoded row of the reference goes: its coded twin stays.
    EXPECT_TRUE(modulo.BorraProductoPorCodigo(std::nullopt, "REF"));
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 2);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Codigos = 'K1'"), 1);
    EXPECT_TRUE(modulo.BorraProductoPorCodigo("k1", "Ref"));
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 1);
    EXPECT_FALSE(modulo.BorraProductoPorCodigo(std::nullopt, std::nullopt));
    db().Ejecuta("UPDATE PRODUCTOS SET Utilizados = 0");
    FilaProducto("Usado", std::nullopt, 2);
    // The 0 is a status, not a number of rows: Placeable, which BorraProducto refused above, is
    // deleted here because its count is 0, and Usado stays with its 2.
    EXPECT_EQ(modulo.BorraProductosNoUtilizados(), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 1);
}

// One row of PRODUCTOS; a null pointer stands for a NULL column.
struct FilaDup
{
    const char* referencia;
    const char* codigos;
    const char* catalogo;
};

struct CasoDuplicados
{
    const char* nombre;
    std::vector<FilaDup> antes;
    const char* catalogo;
    std::vector<FilaDup> despues; // sorted by reference, code, catalogue
    // 1 where a reference or a code repeats, even if both rows are kept, and 0 where nothing
    // repeats, so a 1 does not prove that rows were removed.
    int resultado;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CasoDuplicados& c, std::ostream* os) { *os << c.nombre; }


class EliminaDuplicadosTest : public BaseProyectoPrueba, public ::testing::WithParamInterface<CasoDuplicados>
{
};

TEST_P(EliminaDuplicadosTest, KeepsTheExpectedRows)
{
    const auto& caso = GetParam();
    auto texto = [](const char* s) { return s ? Texto(s) : Texto(); };
    for (const auto& f : caso.antes)
        FilaProducto(texto(f.referencia), texto(f.codigos), 0, 0, texto(f.catalogo));
    // EliminaDuplicados works from the path it is given, and must leave the module unconnected if
    // it found it so.
    modulo.CierraConexion();
    EXPECT_EQ(modulo.EliminaDuplicados(mdb.string(), texto(caso.catalogo)), caso.resultado);
    EXPECT_FALSE(modulo.Conectada());
    plataforma::Resultado r =
        db().Consulta("SELECT Referencia, Codigos, Vuvoriru FROM PRODUCTOS ORDER BY Referencia, Codigos, Vuvoriru");
    // A different row count ends the test here, because the loop below pairs expected and stored
    // rows by position.
    ASSERT_EQ(r.NumRegistros(), static_cast<int>(caso.despues.size()));
    for (const auto& f : caso.despues) {
        EXPECT_EQ(r.Campo("Referencia").ComoTexto(), f.referencia);
        EXPECT_EQ(r.Campo("Codigos").ComoTextoONulo(), texto(f.codigos));
        EXPECT_EQ(r.Campo("Vuvoriru").ComoTextoONulo(), texto(f.catalogo));
        r.Siguiente();
    }
}

// The lambda turns `nombre` into part of the test's name, so it must be unique and hold only
// letters and digits. Case is ignored when rows are matched: in the second case R and r are one
// reference, no row is of catalogue B, and the first row added is the one left.
INSTANTIATE_TEST_SUITE_P(
    Casos, EliminaDuplicadosTest,
    ::testing::Values(
        CasoDuplicados{"UncodedFromTwoCataloguesKeepsTheProjectOne",
                       {{"R", nullptr, "A"}, {"R", nullptr, "B"}}, "B", {{"R", nullptr, "B"}}, 1},
        CasoDuplicados{"ThreeUncodedOfNoProjectCatalogueKeepOne",
                       {{"R", nullptr, "A"}, {"r", nullptr, "A"}, {"R", nullptr, "C"}}, "B", {{"R", nullptr, "A"}}, 1},
        CasoDuplicados{"CodedAndUncodedOfOneReferenceKeepTheCoded",
                       {{"R", "K", "A"}, {"R", nullptr, "A"}}, nullptr, {{"R", "K", "A"}}, 1},
        CasoDuplicados{"SameCodeSameCatalogueBothKept",
                       {{"R", "K", "B"}, {"S", "K", "B"}}, "B", {{"R", "K", "B"}, {"S", "K", "B"}}, 1},
        CasoDuplicados{"SameCodeWithoutCatalogueKeepsOne",
                       {{"R", "K", "A"}, {"R", "k", "B"}}, nullptr, {{"R", "K", "A"}}, 1},
        // Two uncoded rows of the project's catalogue and no coded row: both stay.
        CasoDuplicados{"UncodedOnlyReferenceIsNotEmptied",
                       {{"R", nullptr, "B"}, {"R", nullptr, "B"}}, "B", {{"R", nullptr, "B"}, {"R", nullptr, "B"}}, 1},
        CasoDuplicados{"NothingToDo", {{"R", nullptr, nullptr}, {"S", "K", nullptr}}, nullptr,
                       {{"R", nullptr, nullptr}, {"S", "K", nullptr}}, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ProductosTest, EliminaDuplicadosOnAnotherCopyRestoresTheLiveOne)
{
    const auto otra = carpeta / "otra.mdb";
    db().Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('R'), ('R')");
    // The connection is closed while the file is copied and opened again afterwards, so that the
    // call below finds the live database connected.
    modulo.CierraConexion();
    ASSERT_TRUE(plataforma::CopiaBaseDatos(mdb, otra));
    modulo.AbreConexion();
    EXPECT_EQ(modulo.EliminaDuplicados(otra.string(), std::nullopt), 1);
    EXPECT_EQ(std::string(modulo.RutaMdb()), mdb.string());
    EXPECT_TRUE(modulo.Conectada());
    // The live file keeps both R rows; only the copy, read through its own connection, drops to
    // one.
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 2);
    plataforma::BaseDatos b;
    b.Abre(otra);
    EXPECT_EQ(b.Escalar("SELECT count(*) FROM PRODUCTOS").ComoEntero(), 1);
    EXPECT_EQ(modulo.EliminaDuplicados(std::nullopt, std::nullopt), -1);
}

} // namespace
