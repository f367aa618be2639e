/*
 * Checks the exchange between the PRODUCTOS table and the DBF lists in both directions:
 * synchronising from the catalogue's list, exporting to it, importing a whole list and comparing
 * references. Most tests fill one side, run one operation and read the other side again. Failures
 * are provoked with a missing file, a shortened file, an oversized value or a refused insert, and
 * the side being written must then stay as it was. The last test goes through the data module's
 * own methods, which need the list services installed first.
 */
#include "proyecto/EntornoListas.h"

#include "projectdb/IntercambioProductos.h"
#include "plataforma/base/EscrituraAtomica.h"

namespace projectdb::prueba {
namespace {

namespace fs = std::filesystem;
using plataforma::TablaDbf;

class Intercambio : public EntornoListas
{
protected:
    fs::path Fichero() const { return carpeta / "REFLUM.DBF"; }
    // Sets one field of a zero-based row and saves the whole file, so successive calls build on
    // each other. The ASSERT leaves only this helper, not the test that called it.
    void Pon(int r, const char* campo, const std::string& valor)
    {
        TablaDbf t = Lee(Fichero());
        t.AsignaTexto(r, t.IndiceCampo(campo), valor);
        ASSERT_TRUE(t.Guarda());
    }
    // The condition goes into the SQL as it is, so callers must quote text themselves and double
    // inner quotes, as in 'O''Q'.
    plataforma::Valor Columna(const std::string& columna, const std::string& donde)
    {
        return db().Escalar("SELECT " + columna + " FROM PRODUCTOS WHERE " + donde);
    }
};

// Products are matched by reference without regard to case, so "a" updates A and gives it a code.
// B comes with a new code and its C-OLD row disappears, which keeps the total at three. True is
// stored as -1. The third row leaves CALCULABLE and TDPVELMO unset: its type becomes null and both
// flags end as -1.
TEST_F(Intercambio, SynchronisingTakesTheCatalogueChangesIntoTheProducts)
{
    FilaProducto("A", std::nullopt, 1);
    FilaProducto("B", "C-OLD", 1);
    FilaProducto("O'Q", std::nullopt, 1);
    EscribeLista(Fichero(), {{"a", "CA", 2}, {"B", "C-NEW", 3}, {"O'Q", "", 4}});
    Pon(0, "CALCULABLE", "FALSE");
    Pon(0, "TDPVELMO", "2");
    Pon(1, "CALCULABLE", "true");
    Pon(1, "TDPVELMO", "1");
    Pon(2, "NOUBICADAS", "1");

    ASSERT_TRUE(SincronizaDesdeCatalogo(modulo));
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 3);
    EXPECT_EQ(Columna("Codigos", "Referencia = 'a'").ComoTexto(), "CA");
    EXPECT_EQ(Columna("Calculable", "Referencia = 'a'").ComoEntero(), 0);
    EXPECT_EQ(Columna("Ubicable", "Referencia = 'a'").ComoEntero(), 0);
    EXPECT_EQ(Columna("Utilizados", "Referencia = 'a'").ComoEntero(), 2);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Codigos = 'C-OLD'"), 0);
    EXPECT_EQ(Columna("Ubicable", "Codigos = 'C-NEW'").ComoEntero(), -1);
    EXPECT_EQ(Columna("Calculable", "Codigos = 'C-NEW'").ComoEntero(), -1);
    EXPECT_TRUE(Columna("TipoDpVelmo", "Referencia = 'O''Q'").EsNulo());
    EXPECT_EQ(Columna("Ubicable", "Referencia = 'O''Q'").ComoEntero(), -1);
    EXPECT_EQ(Columna("Calculable", "Referencia = 'O''Q'").ComoEntero(), -1);
    EXPECT_EQ(Columna("NoUbicados", "Referencia = 'O''Q'").ComoEntero(), 1);
    EXPECT_FALSE(modulo.DbfConectado());

    fs::remove(Fichero());
    EXPECT_FALSE(SincronizaDesdeCatalogo(modulo));
}

TEST_F(Intercambio, ExportReplacesTheRowsInOneStep)
{
    FilaProducto("X", std::nullopt, 2);
    FilaProducto("Y", "cy", 1);
    db().Ejecuta("UPDATE PRODUCTOS SET Calculable = -1, Price = 12.5, NoUbicados = 1 WHERE Referencia = 'X'");
    db().Ejecuta("UPDATE PRODUCTOS SET Calculable = 0 WHERE Referencia = 'Y'");
    EscribeLista(Fichero(), {{"old1", "", 0}, {"old2", "", 0}});

    ASSERT_EQ(ExportaProductosDbf(modulo), 0);
    TablaDbf t = Lee(Fichero());
    // Old rows are marked deleted and stay in the file, with the new ones appended after them: 2 +
    // 2 = 4 records, 2 of them live. The exported products are therefore at rows 2 and 3.
    ASSERT_EQ(t.NumRegistros(), 4);
    EXPECT_TRUE(t.Borrado(0));
    EXPECT_TRUE(t.Borrado(1));
    EXPECT_EQ(t.NumVivos(), 2);
    EXPECT_EQ(t.Texto(2, t.IndiceCampo("REFERENCIA")), "X");
    EXPECT_EQ(t.Texto(2, t.IndiceCampo("CALCULABLE")), "true");
    // The raw text shows the padding: the price is right-aligned in ten characters with four
    // decimals.
    EXPECT_EQ(t.TextoCrudo(2, t.IndiceCampo("PRICE")), "   12.5000");
    EXPECT_EQ(t.Entero(2, t.IndiceCampo("NOUBICADAS")), 1);
    EXPECT_EQ(t.Texto(3, t.IndiceCampo("CALCULABLE")), "false");
    EXPECT_EQ(t.Texto(3, t.IndiceCampo("CODIGOS")), "cy");
    EXPECT_EQ(t.Entero(3, t.IndiceCampo("NOUBICADAS")), 0);

    // A value that does not fit the list fails the export and keeps the file.
    const std::string antes = t.Bytes();
    // Six digits do not fit the four-character count field. The file must still have its four
    // records, with Y's earlier count of 1 in the last.
    db().Ejecuta("UPDATE PRODUCTOS SET Utilizados = 123456 WHERE Referencia = 'Y'");
    EXPECT_EQ(ExportaProductosDbf(modulo), -1);
    EXPECT_EQ(Lee(Fichero()).NumRegistros(), 4);
    EXPECT_EQ(Lee(Fichero()).Entero(3, 0), 1);
}

// Both directions have to refuse the file. Reading it would take in a partial list, and exporting
// over it would replace data that could not be read in full, so the bytes are compared before and
// after.
TEST_F(Intercambio, AListCutShortIsNeitherReadNorWrittenOver)
{
    FilaProducto("X", std::nullopt, 2);
    EscribeLista(Fichero(), {{"X", "", 2}, {"Y", "", 1}});
    std::string bytes = Lee(Fichero()).Bytes();
    // The header still declares two rows; the file ends inside the second.
    bytes.resize(bytes.size() - 10);
    ASSERT_TRUE(plataforma::EscribeFicheroAtomico(Fichero(), bytes));

    EXPECT_FALSE(SincronizaDesdeCatalogo(modulo));
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 1);
    EXPECT_EQ(ExportaProductosDbf(modulo), -1);
    std::string despues;
    ASSERT_TRUE(plataforma::LeeFichero(Fichero(), despues));
    EXPECT_EQ(despues, bytes);
}

TEST_F(Intercambio, ImportIsAllOrNothing)
{
    FilaProducto("VIEJA", std::nullopt, 1);
    const fs::path lista = raiz / "LUMPRES.DBF";
    EscribeLista(lista, {{"N1", "", 0}, {"N2", "c2", 0}, {"N3", "", 0}});

    int inserciones = 0;
    // Counts only the product inserts and fails the second. The third is still attempted, but the
    // failure undoes the whole import, including the removal of VIEJA.
    db().PonInyectorFallos([&](std::string_view sql) {
        return sql.starts_with("INSERT INTO productos") && ++inserciones == 2;
    });
    EXPECT_FALSE(ImportaProductosDbf(modulo, lista));
    db().PonInyectorFallos({});
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 1);
    EXPECT_EQ(inserciones, 3); // every row was tried

    EXPECT_TRUE(ImportaProductosDbf(modulo, lista));
    // The import replaces the table's contents: three rows from the list, with VIEJA gone.
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 3);
    EXPECT_FALSE(modulo.DbfConectado());
    EXPECT_FALSE(ImportaProductosDbf(modulo, raiz / "NO.DBF"));
}

// Only references count: DOS has a code in the table and none in the list, yet the two sides
// agree. The last comparison has three references on each side, so equal totals are not enough.
TEST_F(Intercambio, ComparisonIgnoresOrderAndCase)
{
    FilaProducto("Uno", std::nullopt);
    FilaProducto("DOS", "d");
    EscribeLista(carpeta / "LUMPRES.DBF", {{"dos", "", 0}, {"UNO", "", 0}});
    EXPECT_TRUE(ComparaConLumpres(modulo));
    FilaProducto("TRES", std::nullopt);
    EXPECT_FALSE(ComparaConLumpres(modulo));
    EscribeLista(carpeta / "LUMPRES.DBF", {{"dos", "", 0}, {"UNO", "", 0}, {"CUATRO", "", 0}});
    EXPECT_FALSE(ComparaConLumpres(modulo));
}

// The same table name exists in the live database and in another file, so a drop that reached the
// wrong one would show. The module must also still point to its own path afterwards.
TEST_F(Intercambio, DroppingATableInAnotherCopyLeavesTheLiveOneAlone)
{
    db().Ejecuta("CREATE TABLE AUXILIAR (x INTEGER)");
    const fs::path otra = raiz / "otra.mdb";
    {
        plataforma::BaseDatos b;
        b.Abre(otra);
        b.Ejecuta("CREATE TABLE AUXILIAR (x INTEGER)");
    }
    EXPECT_EQ(BorraTablaEnMdb(modulo, "AUXILIAR", otra), 0);
    EXPECT_TRUE(db().ExisteTabla("AUXILIAR"));
    EXPECT_EQ(modulo.RutaMdb(), mdb.string());
    {
        plataforma::BaseDatos b;
        b.Abre(otra);
        EXPECT_FALSE(b.ExisteTabla("AUXILIAR"));
    }
    EXPECT_EQ(BorraTablaEnMdb(modulo, "AUXILIAR", mdb), 0);
    EXPECT_FALSE(db().ExisteTabla("AUXILIAR"));
    // A name that is more than a plain table name is refused before it can act as SQL, and
    // PRODUCTOS survives both calls.
    EXPECT_EQ(BorraTablaEnMdb(modulo, "X; DROP TABLE PRODUCTOS", mdb), -1);
    EXPECT_FALSE(VaciaTabla(modulo, "PRODUCTOS WHERE 1"));
    EXPECT_TRUE(db().ExisteTabla("PRODUCTOS"));
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

TEST_F(Intercambio, TheDataModuleReachesTheListsThroughTheInstalledServices)
{
    InstalaServiciosListas();
    FilaProducto("X", std::nullopt, 2);
    EscribeLista(Fichero(), {{"old", "", 0}});
    const fs::path lista = carpeta / "LUMPRES.DBF";
    EscribeLista(lista, {{"R", "", 0}, {"r", "", 0}, {"C", "K", 0}});

    EXPECT_EQ(modulo.EliminaDuplicados(lista.string(), std::nullopt), 1);
    EXPECT_EQ(Lee(lista).NumVivos(), 2);
    // The full path opens the list's folder; later calls name the file alone. R passes because its
    // remaining row has no code, while C is there only with code K.
    ASSERT_TRUE(modulo.AbreDirectorioDbf(lista.string()));
    EXPECT_TRUE(modulo.ExisteReferenciaSinCodigo("LUMPRES.DBF", "R"));
    EXPECT_FALSE(modulo.ExisteReferenciaSinCodigo("LUMPRES.DBF", "C"));
    modulo.CierraDbf();

    // Inserting the strip also refreshes the exchange list: X goes from 2 to 2 + 3 = 5 units. Its
    // row is read as the last record because the deleted "old" row may still precede it.
    ASSERT_EQ(modulo.InsertaTramo("t", "p", std::nullopt, "X", 4, 3, std::nullopt, 0.0), 0);
    TablaDbf t = Lee(Fichero());
    EXPECT_EQ(t.NumVivos(), 1);
    EXPECT_EQ(t.Entero(t.NumRegistros() - 1, 0), 5);
}

} // namespace
} // namespace projectdb::prueba
