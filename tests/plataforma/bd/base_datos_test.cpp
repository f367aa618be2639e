/*
 * Exercises the database layer on real files: bound values, cursors, case-insensitive text keys,
 * transactions, copies and read-only opening. The fixture gives each test a fresh folder and an
 * open database with an empty product table. Tests that copy or reopen a file close the database
 * first, then look at the folder or the file to prove that nothing else was created or changed.
 * The collation test needs no database and calls the comparison function directly.
 */
#include "plataforma/bd/BaseDatos.h"
#include "plataforma/bd/Colacion.h"
#include "plataforma/bd/ErrorBD.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <unistd.h>

using namespace plataforma;
namespace fs = std::filesystem;

namespace {

class BaseDatosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("bd_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder with the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        db.Abre(dir / "prueba.mdb");
        // The SINMAYUSCULAS collation on the text columns is what makes comparing, grouping and
        // sorting in the tests below ignore case.
        db.Ejecuta("CREATE TABLE PRODUCTOS (CodProd INTEGER PRIMARY KEY, Referencia TEXT(255) COLLATE SINMAYUSCULAS, "
                   "Codigos TEXT(255) COLLATE SINMAYUSCULAS, Precio REAL)");
    }
    void TearDown() override
    {
        // Some tests have closed the database already, so closing it twice has to be harmless.
        db.Cierra();
        fs::remove_all(dir);
    }
    int Cuenta() { return db.Escalar("SELECT count(*) FROM productos").ComoEntero(); }

    fs::path dir;
    BaseDatos db;
};

TEST_F(BaseDatosTest, BoundValuesKeepQuotesAndNullsAndFieldsAreFoundIgnoringCase)
{
    // CodProd is left out, so the database numbers the rows itself, 1 and then 2.
    db.Ejecuta("INSERT INTO productos (Referencia, Codigos, Precio) VALUES (?, ?, ?)",
               {"O'Brien \"x\"", nullptr, 12.5});
    db.Ejecuta("INSERT INTO productos (Referencia, Codigos, Precio) VALUES (?, ?, ?)", {"B", "C1", 3});
    Resultado r = db.Consulta("SELECT * FROM productos ORDER BY codprod");
    ASSERT_EQ(r.NumRegistros(), 2);
    EXPECT_EQ(r.Campo("REFERENCIA").ComoTexto(), "O'Brien \"x\"");
    EXPECT_TRUE(r.Campo("codigos").EsNulo());
    // As text a null reads as empty, so only EsNulo tells the two apart.
    EXPECT_EQ(r.Campo("codigos").ComoTexto(), "");
    EXPECT_DOUBLE_EQ(r.Campo("precio").ComoReal(), 12.5);
    // Reading a real as an integer rounds, it does not cut: 12.5 gives 13.
    EXPECT_EQ(r.Campo("precio").ComoEntero(), 13);
    EXPECT_EQ(r.Campo("codprod").ComoEntero(), 1);
    EXPECT_THROW(r.Campo("NoExiste"), ErrorBD);
    r.Siguiente();
    EXPECT_EQ(r.Campo("Codigos").ComoTexto(), "C1");
    // Stepping past the last row is allowed, but reading a field there throws.
    r.Siguiente();
    EXPECT_TRUE(r.Eof());
    EXPECT_THROW(r.Campo("Codigos"), ErrorBD);
}

TEST_F(BaseDatosTest, LocateMovesTheCursorOnlyWhenFound)
{
    for (const char* ref : {"uno", "Dos", "tres"})
        db.Ejecuta("INSERT INTO productos (Referencia) VALUES (?)", {ref});
    Resultado r = db.Consulta("SELECT Referencia, CodProd FROM productos ORDER BY CodProd");
    EXPECT_TRUE(r.Locate("referencia", "DOS"));
    // Rows count from 0, so "Dos", the second one, is row 1.
    EXPECT_EQ(r.Fila(), 1);
    EXPECT_FALSE(r.Locate("referencia", "cuatro"));
    EXPECT_EQ(r.Fila(), 1);
    // With false as the last argument the search respects case, so "TRES" does not find "tres".
    EXPECT_FALSE(r.Locate("referencia", "TRES", false));
    EXPECT_TRUE(r.Locate("codprod", 3));
    EXPECT_EQ(r.Campo("Referencia").ComoTexto(), "tres");
}

TEST_F(BaseDatosTest, TextKeysCompareGroupAndSortIgnoringCaseOfAccentedLetters)
{
    for (const char* ref : {"ÑANDÚ", "ñandú", "Ábaco", "zeta"})
        db.Ejecuta("INSERT INTO productos (Referencia) VALUES (?)", {ref});
    EXPECT_EQ(db.Escalar("SELECT count(*) FROM productos WHERE referencia = ?", {"ñAnDú"}).ComoEntero(), 2);
    // "ÑANDÚ" and "ñandú" form one group, which leaves three for the four rows.
    EXPECT_EQ(db.Consulta("SELECT referencia FROM productos GROUP BY referencia").NumRegistros(), 3);
    Resultado r = db.Consulta("SELECT referencia FROM productos ORDER BY referencia");
    // By bytes "Ábaco" would come last, as its first byte is above every ASCII letter. The
    // collation sorts it with the letter a.
    EXPECT_EQ(r.Campo(0).ComoTexto(), "Ábaco");
    EXPECT_LT(ComparaSinMayusculas("abc", "ABD"), 0);
    EXPECT_GT(ComparaSinMayusculas("abcd", "ABC"), 0);
}

TEST_F(BaseDatosTest, AStatementRunAgainSeesTheDatabaseAsItIsNow)
{
    // The same texts run many times, across a failure, a change of the table and a change
    // of file: each run binds its own values and reads the table as it stands.
    const std::string inserta = "INSERT INTO productos (CodProd, Referencia) VALUES (?, ?)";
    const std::string busca = "SELECT Referencia FROM productos WHERE CodProd = ?";
    for (int i = 1; i <= 3; ++i)
        db.Ejecuta(inserta, {i, "R" + std::to_string(i)});
    // The failed run must not spoil the next one with the same text: the insert of row 4 below
    // works again with its own values.
    EXPECT_THROW(db.Ejecuta(inserta, {2, "otra"}), ErrorBD);  // the key is taken
    EXPECT_EQ(db.Escalar(busca, {2}).ComoTexto(), "R2");
    // A query without rows gives null, just as a stored null does for row 4 below, so the result
    // alone does not tell which it was.
    EXPECT_TRUE(db.Escalar(busca, {9}).EsNulo());
    db.Ejecuta(inserta, {4, plataforma::Valor()});
    EXPECT_TRUE(db.Escalar(busca, {4}).EsNulo());

    db.Ejecuta("DROP TABLE productos");
    EXPECT_THROW(db.Escalar(busca, {2}), ErrorBD);
    // The columns come back in the other order and without a key, so the repeated texts only work
    // if they are matched to the new table.
    db.Ejecuta("CREATE TABLE productos (Referencia TEXT, CodProd INTEGER)");
    db.Ejecuta(inserta, {2, "nueva"});
    EXPECT_EQ(db.Escalar(busca, {2}).ComoTexto(), "nueva");

    BaseDatos otra;
    otra.Abre(dir / "otra.mdb");
    otra.Ejecuta("CREATE TABLE productos (CodProd INTEGER, Referencia TEXT)");
    otra.Ejecuta(inserta, {2, "de la otra"});
    otra.Cierra();
    db.Cierra();
    // Opening another file on the same object must not answer from the earlier one, where row 2
    // holds "nueva".
    db.Abre(dir / "otra.mdb");
    EXPECT_EQ(db.Escalar(busca, {2}).ComoTexto(), "de la otra");
}

TEST(ColacionTest, PlainStartsAndAccentedTailsCompareAsOneText)
{
    // Letters first, whatever their case; an accent decides only between equal letters,
    // the first one found deciding, also after a plain ASCII start.
    const struct {
        const char* a;
        const char* b;
        // Sign of the comparison of a with b. For "lum-áa" and "LUM-AB" the letters match up to a
        // against b, so the result is -1 although the first text has the accent.
        int signo;
    } casos[] = {
        {"", "", 0},
        {"", "a", -1},
        {"ID-0001", "id-0001", 0},
        {"ID-0001", "id-0002", -1},
        {"[", "A", -1},  // '[' sorts before 'a', though after 'A' in bytes
        {"_", "z", -1},
        {"LUM-Á", "lum-a", 1},
        {"lum-á", "LUM-B", -1},
        {"lum-áa", "LUM-AB", -1},
        {"ÑANDÚ", "ñandú", 0},
        {"ñandu", "ÑANDÚ", -1},
        {"abcé", "ABCE", 1},
        {"abcéz", "ABCEA", 1},
        {"abc\xff", "abc", 1},  // a byte that is not UTF-8 stands for itself
    };
    for (const auto& c : casos) {
        // Only the sign is compared, and each pair is also run the other way round, which must
        // give the opposite sign. A sort needs that to be consistent.
        const int r = ComparaSinMayusculas(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.signo) << c.a << " / " << c.b;
        const int inversa = ComparaSinMayusculas(c.b, c.a);
        EXPECT_EQ((inversa > 0) - (inversa < 0), -c.signo) << c.b << " / " << c.a;
    }
}

TEST_F(BaseDatosTest, TransactionsRefuseNestingAndScopedOneRollsBackUnlessConfirmed)
{
    EXPECT_FALSE(db.EnTransaccion());
    {
        Transaccion t(db);
        EXPECT_TRUE(db.EnTransaccion());
        // The refused second start leaves the first transaction open, and the insert below still
        // belongs to it.
        EXPECT_THROW(db.IniciaTransaccion(), ErrorBD);
        db.Ejecuta("INSERT INTO productos (Referencia) VALUES ('a')");
    }
    // Leaving the scope without Confirma undoes the insert, so the count is 0.
    EXPECT_FALSE(db.EnTransaccion());
    EXPECT_EQ(Cuenta(), 0);
    {
        Transaccion t(db);
        db.Ejecuta("INSERT INTO productos (Referencia) VALUES ('a')");
        t.Confirma();
    }
    EXPECT_EQ(Cuenta(), 1);
    // Confirming with no transaction open is an error, not a silent success.
    EXPECT_THROW(db.Confirma(), ErrorBD);
}

TEST_F(BaseDatosTest, InjectedFailureThrowsAndLeavesTheTransactionToRollBack)
{
    // The function sees the text of each statement, and true makes that statement fail. It looks
    // for "UPDATE" in capitals, so the inserts here pass and their errors below come from the
    // database layer itself.
    db.PonInyectorFallos([](std::string_view sql) { return sql.find("UPDATE") != std::string_view::npos; });
    db.IniciaTransaccion();
    db.Ejecuta("INSERT INTO productos (Referencia) VALUES ('a')");
    EXPECT_THROW(db.Ejecuta("UPDATE productos SET precio = 1"), ErrorBD);
    // The failed statement does not end the transaction. The caller has to undo it, which also
    // removes the row inserted before the failure.
    db.Deshace();
    EXPECT_EQ(Cuenta(), 0);
    EXPECT_THROW(db.Ejecuta("INSERT INTO nada VALUES (1)"), ErrorBD);
    // One placeholder and no value is refused rather than stored as null.
    EXPECT_THROW(db.Ejecuta("INSERT INTO productos (Referencia) VALUES (?)", {}), ErrorBD);
}

TEST_F(BaseDatosTest, IntrospectionAndCopyOfAClosedDatabase)
{
    EXPECT_TRUE(db.ExisteTabla("Productos"));
    EXPECT_FALSE(db.ExisteTabla("PLANOS"));
    // Names come back as the CREATE TABLE spelled them and in its order, although the lookup
    // ignores case.
    EXPECT_EQ(db.Columnas("productos"), (std::vector<std::string>{"CodProd", "Referencia", "Codigos", "Precio"}));
    EXPECT_EQ(db.Tablas(), std::vector<std::string>{"PRODUCTOS"});
    db.Ejecuta("INSERT INTO productos (Referencia) VALUES ('a')");
    db.Cierra();

    EXPECT_TRUE(CopiaBaseDatos(dir / "prueba.mdb", dir / "copia.mdb"));
    EXPECT_FALSE(CopiaBaseDatos(dir / "falta.mdb", dir / "otra.mdb"));
    // A copy that fails for lack of a source leaves no empty file behind.
    EXPECT_FALSE(fs::exists(dir / "otra.mdb"));
    BaseDatos copia;
    ASSERT_TRUE(copia.AbreExistente(dir / "copia.mdb"));
    EXPECT_EQ(copia.Escalar("SELECT referencia FROM productos").ComoTexto(), "a");
    // Nothing beside the copy: the journal is deleted once a statement ends.
    copia.Cierra();
    size_t ficheros = 0;
    for (auto& e : fs::directory_iterator(dir))
        ficheros += e.is_regular_file();
    // The two files are prueba.mdb and its copy.
    EXPECT_EQ(ficheros, 2u);
    EXPECT_FALSE(copia.AbreExistente(dir / "falta.mdb"));
}

TEST_F(BaseDatosTest, RealsTravelUnchangedUnderACommaDecimalLocale)
{
    // Kept as a string, since the setlocale call below may overwrite the returned text.
    const std::string antes = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "es_ES.UTF-8"))
        GTEST_SKIP() << "es_ES.UTF-8 not installed";
    db.Ejecuta("INSERT INTO productos (Referencia, Precio) VALUES (?, ?)", {"x", 1.2345678});
    // The price is given as text, yet the column is REAL and it reads back as the number 2.5.
    db.Ejecuta("INSERT INTO productos (Referencia, Precio) VALUES (?, ?)", {"y", "2.5"});
    // Both sides round to 1.23, so the row is found only if the bound 1.234 arrives with its
    // decimals.
    EXPECT_EQ(db.Escalar("SELECT referencia FROM productos WHERE round(precio, 2) = round(?, 2)", {1.234}).ComoTexto(),
              "x");
    Resultado r = db.Consulta("SELECT precio FROM productos ORDER BY codprod");
    EXPECT_EQ(r.Campo(0).ComoTexto(), "1.2345678");
    r.Siguiente();
    EXPECT_DOUBLE_EQ(r.Campo(0).ComoReal(), 2.5);
    // Text gives the number at its start, so "3.75 m" is 3.75.
    EXPECT_DOUBLE_EQ(Valor("3.75 m").ComoReal(), 3.75);
    // A whole real is written without decimals.
    EXPECT_EQ(Valor(3.0).ComoTexto(), "3");
    std::setlocale(LC_ALL, antes.c_str());
}

TEST_F(BaseDatosTest, ReadOnlyOpenNeverCreatesNorWritesAndAMemoryCopyKeepsItsChangesToItself)
{
    db.Ejecuta("INSERT INTO productos (Referencia, Precio) VALUES (?, ?)", {"Á1", 10.0});
    db.Cierra();
    const fs::path fichero = dir / "prueba.mdb";
    // Size and time are taken after the database is closed, so that its own last writes do not
    // count as changes.
    const auto tamano = fs::file_size(fichero);
    const auto fecha = fs::last_write_time(fichero);

    BaseDatos lectura;
    EXPECT_THROW(lectura.AbreSoloLectura(dir / "falta.mdb"), ErrorBD);
    EXPECT_FALSE(fs::exists(dir / "falta.mdb"));
    lectura.AbreSoloLectura(fichero);
    EXPECT_THROW(lectura.Ejecuta("UPDATE productos SET precio = 0"), ErrorBD);

    BaseDatos copia;
    copia.AbreCopiaEnMemoria(lectura);
    // Ejecuta returns the number of rows changed.
    EXPECT_EQ(copia.Ejecuta("UPDATE productos SET precio = 0"), 1);
    // The copy keeps the case-insensitive collation of its text keys.
    EXPECT_EQ(copia.Escalar("SELECT precio FROM productos WHERE referencia = ?", {"á1"}).ComoReal(), 0.0);
    // The update went to the copy in memory, so the file still gives 10.
    EXPECT_EQ(lectura.Escalar("SELECT precio FROM productos").ComoReal(), 10.0);
    copia.Cierra();
    lectura.Cierra();
    EXPECT_EQ(fs::file_size(fichero), tamano);
    EXPECT_EQ(fs::last_write_time(fichero), fecha);
    size_t ficheros = 0;
    for (auto& e : fs::directory_iterator(dir))
        ficheros += e.is_regular_file();
    // Only prueba.mdb is there: neither the read-only opening nor the memory copy left a file in
    // the folder.
    EXPECT_EQ(ficheros, 1u);
}

} // namespace
