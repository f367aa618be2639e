/*
 * Checks the text and lookup rules beneath the catalogue browser without opening a window: the SQL
 * statements built for one family or for all articles, the conditions that filter them, the search
 * that follows the user's typing, and the families of the menu. Columns made by hand go through
 * the statement and condition functions, and the text and parameter values that come out are
 * compared. Only the family test needs a database, which it fills itself in a temporary folder.
 * The tests share nothing but a constant column list and small helpers, so their order does not
 * matter.
 */
#include "catalogue/browse/Busqueda.h"
#include "catalogue/browse/Condiciones.h"
#include "catalogue/browse/ConsultaProductos.h"
#include "catalogue/browse/TAccesorios.h"
#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

// An empty largo falls back to the field name, which is why the condition lines further down read
// "A <= 10" although no caption was given.
ColumnaVista Columna(std::string tabla, std::string campo, bool ver = true, std::string largo = {})
{
    ColumnaVista c;
    c.Tabla = std::move(tabla);
    c.Campo = std::move(campo);
    c.ListaVer = ver;
    c.LargoText = largo.empty() ? c.Campo : std::move(largo);
    return c;
}

// The middle column is hidden so that its absence can be seen: the expected selection goes
// straight from Referencia to FlujoEmergencia.
const std::vector<ColumnaVista> kVista = {Columna("Productos", "Referencia"), Columna("Productos", "Descripcion", false),
                                          Columna("CaracLuminarias", "FlujoEmergencia")};

TEST(ConstruyeConsulta, ComposesOnlyThePartsThatAreThere)
{
    struct Caso {
        std::string tablas, ordenacion, filtro, uniones, esperado;
    } casos[] = {
        {"T", "T.a", "T.b = ?", "T.c=1", "Select S From T where T.c=1 AND T.b = ? Order by T.a"},
        {"T", "", "", "T.c=1", "Select S From T where T.c=1"},
        {"", "", "", "", "Select S"},
        // The filter is always added with " AND ", even without joins.
        {"T", "", "x", "", "Select S From T AND x"},
    };
    for (const Caso& c : casos) {
        std::string salida;
        // The result comes back through the third argument. The joins are passed last but stand
        // before the filter in the statement: "T.c=1", then "T.b = ?".
        ConstruyeConsulta("S", c.tablas, salida, c.ordenacion, c.filtro, c.uniones);
        EXPECT_EQ(salida, c.esperado);
    }
}

TEST(ConstruyeConsulta, FamilyStatementsOfBothBrowsers)
{
    const Familia f{27, 239, "CaracLuminarias"};
    const DatosConsulta solo = ConsultaFamilia(kVista, f, false);
    // Entry 0 and the shown entries, then the codes and the eight default finishes.
    EXPECT_EQ(solo.Seleccion.rfind("Productos.Referencia, CaracLuminarias.FlujoEmergencia, Productos.CodProducto, "
                                   "Productos.CodTipoMAterial, Productos.CodAcabado1Defecto , ",
                                   0),
              0u);
    EXPECT_NE(solo.Seleccion.find(", Productos.CodAcabado8Defecto "), std::string::npos);
    EXPECT_EQ(solo.Tablas, "Productos, Series, Funcionamientos, Formatos, TiposArticulo, CaracLuminarias");
    EXPECT_NE(solo.Uniones.find("TiposArticulo.CodTipoArticulo=27 AND"), std::string::npos);
    EXPECT_EQ(solo.Ordenacion, "Productos.Referencia");

    const DatosConsulta enlazada = ConsultaFamilia(kVista, f, true);
    EXPECT_NE(enlazada.Tablas.find("INNER JOIN CaracLuminarias ON Productos.CodProducto = CaracLuminarias.CodProducto)"),
              std::string::npos);
    // An ends-with check: the last occurrence must start exactly one clause length before the end.
    EXPECT_EQ(enlazada.Uniones.rfind(" AND  Productos.ProyectableEnVelmo_SN=-1 "),
              enlazada.Uniones.size() - std::string(" AND  Productos.ProyectableEnVelmo_SN=-1 ").size());
    // The Is Null branch lets a distribution without an eighth finish match a product whatever its
    // own eighth finish is.
    EXPECT_NE(enlazada.Uniones.find("(Productos.CodAcabado8Defecto=AcabadosDistribucion.CodAcabado8 OR "
                                    "AcabadosDistribucion.CodAcabado8 Is Null)"),
              std::string::npos);

    // Search column: stand-alone adds entry 0 after a comma without a blank; linked orders by it alone.
    EXPECT_EQ(OrdenBusqueda(kVista, kVista[2], false), "CaracLuminarias.FlujoEmergencia,Productos.Referencia");
    EXPECT_EQ(OrdenBusqueda(kVista, kVista[2], true), "CaracLuminarias.FlujoEmergencia");

    const DatosConsulta todos = ConsultaTodos(kVista, true);
    EXPECT_EQ(todos.Uniones.find("TiposArticulo.CodTipoArticulo="), std::string::npos);
    // The search distinguishes case: this statement is expected with CodTipoMaterial, the
    // stand-alone family statement above with CodTipoMAterial.
    EXPECT_NE(todos.Seleccion.find("Productos.CodTipoMaterial"), std::string::npos);
}

TEST(EspaciaTexto, BlankAfterEveryCharacter)
{
    EXPECT_EQ(EspaciaTexto("A : B"), "A   :   B ");
    EXPECT_EQ(EspaciaTexto("abc"), "a b c ");
    // In UTF-8 ñ takes two bytes, so the blank has to follow the whole character; one after each
    // byte would break it.
    EXPECT_EQ(EspaciaTexto("Señal"), "S e ñ a l ");
    EXPECT_EQ(EspaciaTexto(""), "");
}

TEST(NombreVentanaAccesorios, NumbersNeverRunTogether)
{
    CodigosAcabado a{}, b{};
    a[0] = 34;
    b[0] = 4;
    // Without the separator, product 12 with finish 34 and product 123 with finish 4 would both be
    // named "Ac1234".
    EXPECT_EQ(NombreVentanaAccesorios(12, a), "Ac12_34");
    EXPECT_EQ(NombreVentanaAccesorios(123, b), "Ac123_4");
    EXPECT_EQ(NombreVentanaAccesorios(7, {}), "Ac7");
    CodigosAcabado c{};
    c[1] = 5;
    c[6] = 9;
    // Finish codes of zero are skipped wherever they stand, so slots 1 and 6 give "_5_9" with no
    // gap between them.
    EXPECT_EQ(NombreVentanaAccesorios(7, c), "Ac7_5_9");
}

// --- conditions ---

CondicionFiltro Numerica(const char* campo, const char* op, const char* valor)
{
    // The result is dereferenced unchecked, so callers must pass an accepted comparison and a
    // readable number.
    return *CondicionNumerica(Columna("T", campo), op, valor);
}

TEST(TablaCondiciones, ReplaceRemoveAndFilterText)
{
    TablaCondiciones t;
    ASSERT_TRUE(t.AnadeCondicion(Numerica("A", "<=", "10")));
    ASSERT_TRUE(t.AnadeCondicion(Numerica("B", "=", "2")));
    ASSERT_TRUE(t.AnadeCondicion(Numerica("C", ">=", "3")));
    // A second condition on a field replaces it in place.
    ASSERT_TRUE(t.AnadeCondicion(Numerica("B", ">=", "5")));
    EXPECT_EQ(t.Lineas(), (std::vector<std::string>{"A <= 10", "B >= 5", "C >= 3"}));
    FiltroSQL f = t.TextoCondiciones();
    // The statement holds only question marks; the values travel apart and must keep the order of
    // the conditions, here 10, 5, 3.
    EXPECT_EQ(f.texto, "T.A <= ? AND T.B >= ? AND T.C >= ?");
    EXPECT_EQ(f.parametros, (plataforma::Parametros{10.0, 5.0, 3.0}));
    // Leaving out a middle or a first condition must not leave a doubled or leading " AND ".
    EXPECT_EQ(t.TextoCondicionesExcepto("B").texto, "T.A <= ? AND T.C >= ?");
    EXPECT_EQ(t.TextoCondicionesExcepto("A").texto, "T.B >= ? AND T.C >= ?");

    // The second of three removed.
    t.BorraCondicion(1);
    EXPECT_EQ(t.TextoCondiciones().texto, "T.A <= ? AND T.C >= ?");
    // Positions close up after a removal: C has moved from 2 to 1, so this takes C and the next
    // call takes A.
    t.BorraCondicion(1);
    t.BorraCondicion(0);
    // The last one removed leaves no " AND ".
    EXPECT_EQ(t.TextoCondiciones().texto, "");
    EXPECT_TRUE(t.TextoCondiciones().parametros.empty());
}

TEST(TablaCondiciones, ConditionsThatDoNotFitAreRefused)
{
    TablaCondiciones t;
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(t.AnadeCondicion(Numerica(("F" + std::to_string(i)).c_str(), "=", "1")));
    // The table is full at 25 conditions, so a 26th field is refused and the count stays as it
    // was.
    EXPECT_FALSE(t.AnadeCondicion(Numerica("F25", "=", "1")));
    EXPECT_EQ(t.Num(), 25u);
    // A field already there is still replaced.
    EXPECT_TRUE(t.AnadeCondicion(Numerica("F3", "=", "2")));

    TablaCondiciones u;
    EXPECT_FALSE(u.AnadeCondicion(CondicionTexto(Columna("T", "A"), "contiene", std::string(140, 'x'))));
    EXPECT_EQ(u.Num(), 0u);
}

TEST(Condiciones, TheThreeKindsAndTheirLines)
{
    const ColumnaVista c = Columna("Formatos", "Formato", true, "Formato");
    const CondicionFiltro texto = CondicionTexto(c, "contiene", "O'B");
    EXPECT_EQ(texto.CondicionSQL, " =Formatos.Formato AND Formatos.Formato Like ?");
    // The wildcards go into the value, not the statement, and the apostrophe needs no doubling
    // because the text is bound to the question mark.
    EXPECT_EQ(texto.Valores, (plataforma::Parametros{"%O'B%"}));
    EXPECT_EQ(texto.Titulo + texto.TextoCondicion, "Formato contiene '...O'B...'");
    const CondicionFiltro exacta = CondicionValor(c, "NV-F1", true);
    EXPECT_EQ(exacta.Titulo + exacta.TextoCondicion, "Formato='NV-F1'");
    EXPECT_EQ(exacta.Valores, (plataforma::Parametros{"NV-F1"}));
    const CondicionFiltro inicio = CondicionValor(c, "NV", false);
    // With false the value is only a beginning: the line shows dots instead of an equals sign, and
    // the parameter gains a trailing "%".
    EXPECT_EQ(inicio.Titulo + inicio.TextoCondicion, "Formato'NV...'");
    EXPECT_EQ(inicio.Valores, (plataforma::Parametros{"NV%"}));
    // Only the three comparisons reach the statement.
    EXPECT_FALSE(CondicionNumerica(c, "; D", "1"));
    EXPECT_FALSE(CondicionNumerica(c, "<=", "1a"));
    // The value by the edits' one rule: a decimal comma is a point.
    EXPECT_EQ(CondicionNumerica(c, ">=", " 1,5 ")->Valores, (plataforma::Parametros{1.5}));
    EXPECT_FALSE(CondicionNumerica(c, ">=", "1,5x"));
}

// --- incremental search ---

plataforma::Resultado Filas(std::vector<std::vector<plataforma::Valor>> filas)
{
    // Column 0 is the key and column 1 the value, so the numeric searches below pass 1 for the
    // column searched and 0 for the key.
    return plataforma::Resultado({"Clave", "Valor"}, std::move(filas));
}

TEST(Busqueda, NumericTypingOneThenTwo)
{
    const auto r = Filas({{"a", 10}, {"b", 11}, {"c", 15}, {"d", 20}});
    EXPECT_EQ(BuscaNumero(r, 1, 0, "1"), 0);
    // No row holds 12, so the search stops at 15, the first value that is not smaller.
    EXPECT_EQ(BuscaNumero(r, 1, 0, "12"), 2);
    EXPECT_EQ(BuscaNumero(r, 1, 0, "99"), 3); // every value smaller: the last row
    EXPECT_FALSE(BuscaNumero(r, 1, 0, "1x"));  // a letter is dropped
    // The first row with the key of the row reached.
    const auto dup = Filas({{"k", 30}, {"a", 10}, {"k", 12}});
    EXPECT_EQ(BuscaNumero(dup, 1, 0, "12"), 0);
}

TEST(Busqueda, TextFromTheStartIgnoringCase)
{
    // The last row has a null reference, which must not count as a match when nothing else fits.
    const auto r = Filas({{"NV-100", 1}, {"st-200", 2}, {"ST-300", 3}, {plataforma::Valor(), 4}});
    EXPECT_EQ(BuscaTexto(r, 0, "st-3"), 2);
    EXPECT_EQ(BuscaTexto(r, 0, "S"), 1);
    EXPECT_FALSE(BuscaTexto(r, 0, "sx")); // the unmatched character is dropped
    EXPECT_FALSE(BuscaTexto(r, 0, "100"));
}

// --- family menu rows ---

TEST(LeeFamilias, GroupsByArticleTypeText)
{
    // The database is declared after the folder and is therefore destroyed first, while the folder
    // holding its file still exists.
    CarpetaTemporalTest dir;
    plataforma::BaseDatos db;
    db.Abre(dir / "p.mdb");
    for (const char* sql :
         {"CREATE TABLE Productos (CodProducto INTEGER, CodSerie INTEGER, CodTipoMaterial INTEGER, ProyectableEnVelmo_SN INTEGER)",
          "CREATE TABLE Series (CodSerie INTEGER, CodTipoArticulo INTEGER)",
          "CREATE TABLE TiposArticulo (CodTipoArticulo INTEGER, TipoArticulo TEXT)",
          "CREATE TABLE TiposMaterial (CodTipoMaterial INTEGER, TipoMaterial TEXT, TablaCarac TEXT)",
          "CREATE TABLE Modelos (CodProducto INTEGER)",
          "INSERT INTO TiposArticulo VALUES (1, 'Balizas'), (2, 'Balizas'), (3, 'Luminarias'), (4, 'Rótulos')",
          "INSERT INTO TiposMaterial VALUES (10, 'Acero', 'CA'), (11, 'Plástico', 'CP')",
          "INSERT INTO Series VALUES (1, 1), (2, 2), (3, 3), (4, 4)",
          // Luminarias in two materials; product 6 is not usable in Velmo.
          "INSERT INTO Productos VALUES (1, 1, 10, -1), (2, 2, 11, -1), (3, 3, 10, -1), (4, 3, 11, -1), (5, 3, 11, -1), (6, 4, 10, 0)",
          "INSERT INTO Modelos VALUES (1), (2), (3), (4), (5), (6)"})
        db.Ejecuta(sql);
    const auto grupos = LeeFamilias(db, false);
    ASSERT_EQ(grupos.size(), 3u);
    // Equal texts form one group, each leaf with its own codes.
    ASSERT_EQ(grupos[0].size(), 2u);
    // The name carries the article type code, then the material code. EntradaOndixTest picks menu
    // actions by the prefix "CTACTM_", which the Pop form does not have.
    EXPECT_EQ(NombreFamilia(grupos[0][0], false), "CTACTM_1_10");
    EXPECT_EQ(NombreFamilia(grupos[0][1], true), "CTACTMPop_2_11");
    // Products 4 and 5 share type 3 and material 11 and so make one leaf; with product 3 in
    // material 10 that gives two, not three.
    EXPECT_EQ(grupos[1].size(), 2u);
    EXPECT_EQ(grupos[1][1].tipoMaterial, "Plástico");
    EXPECT_EQ(grupos[2].size(), 1u);
    // With true, only products whose ProyectableEnVelmo_SN is -1 count. Rótulos has just product
    // 6, marked 0, so its whole group disappears.
    EXPECT_EQ(LeeFamilias(db, true).size(), 2u);
}

} // namespace
