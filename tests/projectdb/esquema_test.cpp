/*
 * Tests the SQL composed from the schema definitions, the upgrade of older databases and the
 * making of empty templates. The upgrade cases alter the fixture's database through SQL, call
 * ActualizaEsquema and then compare columns, rows and indexes. Its result is 0 when nothing was
 * missing, 1 after an upgrade and -1 after a failure, in which case the former content is back in
 * place.
 */
#include "proyecto/BaseProyectoPrueba.h"

#include "plataforma/bd/BaseDatos.h"
#include "plataforma/bd/ErrorBD.h"
#include "common/EspacioTrabajo.h"

using namespace projectdb;
using projectdb::prueba::BaseProyectoPrueba;
namespace fs = std::filesystem;

namespace {

using EsquemaTest = BaseProyectoPrueba;

TEST(EsquemaSentencias, ProductosKeyIsAnIntegerKeyAndTextCarriesSizeAndCollation)
{
    // The table is found although the name is given in lower case.
    const DefTabla* t = TablaEsquema("productos");
    ASSERT_NE(t, nullptr);
    const std::string sql = SentenciaCreaTabla(t->nombre, t->columnas);
    // Searching backwards from position 0 succeeds just at the start, so this is a prefix test. In
    // SQLite an INTEGER PRIMARY KEY column is filled in automatically when an insert leaves it
    // out.
    EXPECT_EQ(sql.rfind("CREATE TABLE PRODUCTOS (CodProd INTEGER PRIMARY KEY NULL, Utilizados REAL NULL, "
                        "Fabricante TEXT(255) COLLATE SINMAYUSCULAS NULL, Vuvoriru TEXT(255)",
                        0),
              0u)
        << sql;
    EXPECT_EQ(sql.find("NOT NULL"), std::string::npos);
    EXPECT_EQ(SentenciaCreaIndice(t->nombre, t->columnas), "CREATE INDEX PRODUCTOS_CodProd ON PRODUCTOS (CodProd)");
    const DefTabla* planos = TablaEsquema("PLANOS");
    EXPECT_NE(SentenciaCreaTabla(planos->nombre, planos->columnas).find("IdPlano TEXT(36) COLLATE SINMAYUSCULAS NOT NULL"),
              std::string::npos);
}

TEST_F(EsquemaTest, CreaTablaRefusesExistingTablesAndIndexesOnlyTheFirstMarkedColumn)
{
    // These three are refused with -1: a table that exists, a definition without columns and a
    // name that is not a plain identifier. A statement that the database itself rejects gives -2,
    // as further down.
    EXPECT_EQ(modulo.CreaTabla("PLANOS", TablaEsquema("PLANOS")->columnas), -1);
    EXPECT_EQ(modulo.CreaTabla("AUXILIAR", {}), -1);
    EXPECT_EQ(modulo.CreaTabla("AUX; DROP TABLE PLANOS", {{"A", "TEXT", 10}}), -1);
    // Both columns are marked for indexing, but sqlite_master then shows a single index.
    EXPECT_EQ(modulo.CreaTabla("AUXILIAR", {{"A", "TEXT", 10, true, true}, {"B", "LONG", 0, false, true}}), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'AUXILIAR'"), 1);
    EXPECT_EQ(modulo.CreaTabla("OTRA", {{"A", "NOSUCHTYPE(", 0}}), -2);
    // NOT NULL holds on the key columns.
    EXPECT_THROW(db().Ejecuta("INSERT INTO PLANOS (NombrePlano) VALUES ('x')"), plataforma::ErrorBD);
}

TEST_F(EsquemaTest, UpToDateDatabaseIsLeftAloneAndItsBackupRemoved)
{
    EXPECT_EQ(modulo.ActualizaEsquema(), 0);
    // The upgrade ends with the module disconnected, even when there was nothing to change.
    EXPECT_FALSE(modulo.Conectada());
    EXPECT_FALSE(fs::exists(carpeta / "proyectoVelmo_AUX.mdb"));
}

TEST_F(EsquemaTest, MissingTableIsCreatedWithItsIndex)
{
    db().Ejecuta("DROP TABLE TRAMOSPRODUCTOSPOLILINEAS");
    EXPECT_EQ(modulo.ActualizaEsquema(), 1);
    EXPECT_TRUE(db().ExisteTabla("TRAMOSPRODUCTOSPOLILINEAS"));
    // The index is named after the table and the indexed column, joined by an underscore.
    EXPECT_EQ(Cuenta("SELECT count(*) FROM sqlite_master WHERE name = 'TRAMOSPRODUCTOSPOLILINEAS_CodTramoProducto'"), 1);
}

TEST_F(EsquemaTest, TableLackingAColumnIsRebuiltKeepingRowsAndCounterValues)
{
    // An old PRODUCTOS without NoUbicados, with its names in other letter case.
    db().Ejecuta("DROP TABLE PRODUCTOS");
    db().Ejecuta("CREATE TABLE PRODUCTOS (CODPROD INTEGER PRIMARY KEY, UTILIZADOS REAL, REFERENCIA TEXT, "
                 "CODIGOS TEXT, Fabricante TEXT, Vuvoriru TEXT, Familia TEXT, Calculable INTEGER, Ubicable INTEGER, "
                 "TipoDpVelmo REAL, Dibujo TEXT, Lumenemerg REAL, LT REAL, Cobertura REAL, Precio REAL, Price REAL, "
                 "FichTarve TEXT, Colocacion TEXT, FlujoRotulo REAL, ConRotulo REAL, LumenP REAL, FichTarveP TEXT)");
    // Key 7 and the apostrophe show whether the rebuild copies keys and text unaltered.
    db().Ejecuta("INSERT INTO PRODUCTOS (CODPROD, UTILIZADOS, REFERENCIA, CODIGOS) VALUES (7, 3, 'O''Hara', 'C7')");
    // A table with every column under other-case names counts as complete.
    db().Ejecuta("DROP TABLE PLANOS");
    db().Ejecuta("CREATE TABLE PLANOS (idplano TEXT, NOMBREPLANO TEXT, nombrefichplano TEXT, DESCRIPCION TEXT, "
                 "observaciones TEXT)");
    db().Ejecuta("INSERT INTO PLANOS (idplano) VALUES ('p1')");

    EXPECT_EQ(modulo.ActualizaEsquema(), 1);
    plataforma::Resultado r = db().Consulta("SELECT * FROM PRODUCTOS");
    ASSERT_EQ(r.NumRegistros(), 1);
    EXPECT_EQ(r.Campo("CodProd").ComoEntero(), 7);
    EXPECT_EQ(r.Campo("Referencia").ComoTexto(), "O'Hara");
    EXPECT_TRUE(r.Campo("NoUbicados").EsNulo());
    // The added column comes last and is NULL in the copied row; the intermediate table
    // PRODUCTOS_NUEVA must not survive.
    EXPECT_EQ(db().Columnas("PRODUCTOS").back(), "NoUbicados");
    EXPECT_FALSE(db().ExisteTabla("PRODUCTOS_NUEVA"));
    // The lower-case name is still there, so PLANOS was not rebuilt: column names are compared
    // without regard to case.
    EXPECT_EQ(db().Columnas("PLANOS").front(), "idplano");
    // New rows still get their key from the counter.
    db().Ejecuta("INSERT INTO PRODUCTOS (Referencia) VALUES ('nuevo')");
    // The highest key was 7, so the new row gets 8. Finding 'nuevo' as 'NUEVO' also shows that the
    // rebuilt column ignores case.
    EXPECT_EQ(Cuenta("SELECT CodProd FROM PRODUCTOS WHERE Referencia = 'NUEVO'"), 8);
}

TEST_F(EsquemaTest, FailedUpgradeRestoresTheFile)
{
    db().Ejecuta("DROP TABLE PLANOS");
    db().Ejecuta("CREATE TABLE PLANOS (IdPlano TEXT)");
    db().Ejecuta("INSERT INTO PLANOS VALUES ('antes')");
    // The fault strikes while the rows are being copied into the new table, when the upgrade is
    // already half done.
    db().PonInyectorFallos([](std::string_view sql) { return sql.find("INSERT INTO PLANOS_NUEVA") == 0; });
    EXPECT_EQ(modulo.ActualizaEsquema(), -1);
    db().PonInyectorFallos({});
    EXPECT_EQ(db().Columnas("PLANOS"), std::vector<std::string>{"IdPlano"});
    EXPECT_EQ(db().Escalar("SELECT IdPlano FROM PLANOS").ComoTexto(), "antes");
    EXPECT_FALSE(db().ExisteTabla("PLANOS_NUEVA"));
    EXPECT_FALSE(fs::exists(carpeta / "proyectoVelmo_AUX.mdb"));
}

TEST(ODBCmdbTest, SplitsThePathAndComposesTheAttributes)
{
    ODBCmdb con("DSN", "/tmp/a/b.mdb");
    EXPECT_EQ(con.Fichero(), "b.mdb");
    EXPECT_EQ(con.Directorio(), "/tmp/a");
    const char esperado[] = "DSN=DSN\0DBQ=b.mdb\0DEFAULTDIR=/tmp/a\0DESCRIPTION=Base de Velmo\n\n\0";
    // The text contains zero bytes, so its length is passed explicitly; a plain C string would end
    // at the first one. sizeof also counts the literal's own terminator, which gives the closing
    // double zero.
    EXPECT_EQ(con.Atributos(), std::string(esperado, sizeof esperado));
    ODBCmdb sin("DSN", "b.mdb");
    EXPECT_EQ(sin.Fichero(), "b.mdb");
    // Without a slash there is nothing to split, and the directory is the whole string, the same
    // as the file name.
    EXPECT_EQ(sin.Directorio(), "b.mdb");
    TModuloDatos m;
    EXPECT_EQ(m.RutaMdb(), nullptr);
    EXPECT_FALSE(m.DsnRegistrado());
    EXPECT_FALSE(m.AbreDirectorioDbf("/no/such/LUMPRES.DBF"));
}

} // namespace

namespace {

TEST_F(EsquemaTest, TemplateOfACatalogueKeepsProductsWithZeroCountsAndNothingElse)
{
    // TEMP has to be redirected before InicializaDirectorios, which takes the temporary folder
    // from it.
    VariableEntorno temp("TEMP", carpeta.c_str());
    ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
    ASSERT_EQ(common::ObtenDirTemp(), carpeta);
    FilaProducto("A", "K", 4);
    db().Ejecuta("INSERT INTO PLANOS (IdPlano) VALUES ('p')");
    db().Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto) VALUES ('t')");
    ASSERT_EQ(modulo.CreaTabla("AUXILIAR", {{"A", "TEXT", 10}}), 0);
    fs::create_directories(carpeta / "CAT");

    EXPECT_TRUE(modulo.CreaPlantilla(carpeta / "CAT"));
    // Making the template must leave the module connected to its own project file, with the count
    // of 4 and the additional table still there.
    EXPECT_EQ(std::string(modulo.RutaMdb()), mdb.string());
    EXPECT_TRUE(modulo.Conectada());
    EXPECT_EQ(Utilizados(1), 4);
    EXPECT_TRUE(db().ExisteTabla("AUXILIAR"));

    // The template is opened through a separate object, so the module's connection is not
    // disturbed.
    plataforma::BaseDatos plantilla;
    ASSERT_TRUE(plantilla.AbreExistente(carpeta / "CAT" / kNombreMdbProyecto));
    // The product is kept but its count starts at 0; plans, strips and the table outside the
    // schema are not carried over.
    EXPECT_EQ(plantilla.Escalar("SELECT Utilizados FROM PRODUCTOS WHERE Codigos = 'K'").ComoEntero(), 0);
    EXPECT_EQ(plantilla.Escalar("SELECT count(*) FROM PLANOS").ComoEntero(), 0);
    EXPECT_EQ(plantilla.Escalar("SELECT count(*) FROM TRAMOSPRODUCTOS1").ComoEntero(), 0);
    EXPECT_FALSE(plantilla.ExisteTabla("AUXILIAR"));

    // A target folder that does not exist gives false, and the module must still be on the project
    // file afterwards.
    EXPECT_FALSE(modulo.CreaPlantilla(carpeta / "NO" / "EXISTE"));
    EXPECT_EQ(std::string(modulo.RutaMdb()), mdb.string());
    EXPECT_TRUE(modulo.Conectada());
}

TEST(BaseVaciaTest, TemplateBesideTheProgramsHoldsTheWholeSchema)
{
    CarpetaTemporalTest tmp;
    const auto ruta = tmp / kNombreMdbProyecto;
    ASSERT_TRUE(CreaBaseProyectoVacia(ruta.string()));
    // The parent folder is missing and is not created, so the call fails.
    EXPECT_FALSE(CreaBaseProyectoVacia((tmp / "no" / "x.mdb").string()));
    {
        // The inner block ends the module's life before the checks below, so that they also cover
        // what its destruction does to files.
        TModuloDatos m;
        ASSERT_TRUE(m.CambiaDsn(kDsnProyecto, ruta.string()));
        // A result of 0 shows that the new file already has the full schema and needs no upgrade.
        EXPECT_EQ(m.ActualizaEsquema(), 0);
        m.BorraDsn();
        const auto copia = tmp / "copia.mdb";
        ASSERT_TRUE(plataforma::CopiaBaseDatos(ruta, copia));
        // The module deletes the live file when it goes; point it at a copy.
        m.CambiaDsn(kDsnProyecto, copia.string());
    }
    EXPECT_TRUE(fs::exists(ruta));
    plataforma::BaseDatos b;
    ASSERT_TRUE(b.AbreExistente(ruta));
    EXPECT_EQ(b.Tablas().size(), EsquemaProyecto().size());
}

} // namespace
