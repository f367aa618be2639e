/*
 * Checks the unit counters in both places that hold them, the DBF list files and the PRODUCTOS
 * table, and the steps that rebuild them. The list tests write a small file, call one operation
 * and read the file again, so they see what reached the disk. The recount tests fill the product,
 * placed-product and strip tables and then run the steps in order: products completed, counters
 * cleared, and the sources of units added. Result codes differ between functions, and the tests
 * pin them down.
 */
#include "proyecto/EntornoListas.h"

#include "common/Proyecto.h"
#include "projectdb/Contadores.h"
#include "projectdb/Regenera.h"

namespace projectdb::prueba {
namespace {

namespace fs = std::filesystem;
using plataforma::TablaDbf;

using ContadoresDbf = EntornoListas;
using Recuento = BaseProyectoPrueba;

enum class Op { Suma, Resta, Fija, Pasa };

// Runs every operation against a fresh two-row file. REF is the second row, so a change that lands
// on the wrong row shows up in OTRA, whose count must stay 1.
TEST_F(ContadoresDbf, CounterRulesOnAListFile)
{
    struct Caso
    {
        Op op;
        int utilizadas;
        std::optional<int> noUbicadas;
        int n;
        int resultado;
        int utilizadasDespues;
        std::optional<int> noUbicadasDespues;
    };
    // Adding past the field's four characters is refused: 9999 + 1 changes nothing. Subtracting
    // too much returns -3 but still writes 0, as 2 - 5 shows. Pasa moves both counters, taking a
    // null as 0: 7 and 2 with 3 give 10 and 5. A negative n takes off no more than the not-placed
    // units there are, so 7 and 2 with -5 give 5 and 0.
    const Caso casos[] = {
        {Op::Suma, 3, 0, 2, 0, 5, 0},
        {Op::Suma, 9999, 0, 1, -1, 9999, 0}, // does not fit the field: the file stays
        {Op::Resta, 5, 0, 2, 0, 3, 0},
        {Op::Resta, 0, 0, 1, -3, 0, 0},
        {Op::Resta, 2, 0, 5, -3, 0, 0},
        {Op::Fija, 7, 0, 4, 0, 4, 0},
        {Op::Pasa, 7, 2, -5, 0, 5, 0},
        {Op::Pasa, 7, std::nullopt, 3, 0, 10, 3},
        {Op::Pasa, 7, 2, 3, 0, 10, 5},
        {Op::Pasa, 7, 4, -3, 0, 4, 1},
    };
    const fs::path ruta = raiz / "L.DBF";
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.op) << " " << c.utilizadas << " " << c.n);
        EscribeLista(ruta, {{"OTRA", "", 1}, {"REF", "", c.utilizadas}});
        TablaDbf t = Lee(ruta);
        if (c.noUbicadas)
            t.AsignaEntero(1, 18, *c.noUbicadas);
        ASSERT_TRUE(t.Guarda());
        int r = 0;
        switch (c.op) {
        // The lower-case reference has to find the row REF, since references are compared without
        // regard to case.
        case Op::Suma: r = SumaUtilizadasDbf(modulo, ruta, "ref", c.n, std::nullopt); break;
        case Op::Resta: r = RestaUtilizadasDbf(modulo, ruta, "REF", c.n, std::nullopt); break;
        case Op::Fija: r = FijaUtilizadasDbf(modulo, ruta, "REF", c.n, std::nullopt); break;
        case Op::Pasa: r = PasaNoUbicadasDbf(modulo, ruta, "REF", c.n, std::nullopt); break;
        }
        EXPECT_EQ(r, c.resultado);
        t = Lee(ruta);
        EXPECT_EQ(t.Entero(1, 0), c.utilizadasDespues);
        EXPECT_EQ(t.NumeroONulo(1, 18), c.noUbicadasDespues ? std::optional<double>(*c.noUbicadasDespues) : std::nullopt);
        EXPECT_EQ(t.Entero(0, 0), 1); // other rows untouched
    }
}

// A given code decides the row alone and ignores case: "C2" finds c2 (1 + 5 = 6), and "C1" finds
// the first row although the reference is "otra" (1 + 2 = 3). Without a code only an uncoded row
// matches, so "R" changes the second row and not the first.
TEST_F(ContadoresDbf, RowsAreAddressedByCodeOrByReferenceWithoutCode)
{
    const fs::path ruta = raiz / "L.DBF";
    EscribeLista(ruta, {{"R", "C1", 1}, {"R", "", 1}, {"S", "c2", 1}});
    EXPECT_EQ(SumaUtilizadasDbf(modulo, ruta, "S", 5, "C2"), 0);
    EXPECT_EQ(SumaUtilizadasDbf(modulo, ruta, "R", 2, std::nullopt), 0);
    EXPECT_EQ(SumaUtilizadasDbf(modulo, ruta, "otra", 2, "C1"), 0);
    TablaDbf t = Lee(ruta);
    EXPECT_EQ(t.Entero(0, 0), 3);
    EXPECT_EQ(t.Entero(1, 0), 3);
    EXPECT_EQ(t.Entero(2, 0), 6);

    EXPECT_EQ(RestaUtilizadasDbf(modulo, ruta, "NOHAY", 1, std::nullopt), -3);
    // The code comes before the reference here, the reverse of the counter functions. Only the
    // uncoded R is deleted; the R with code C1 stays.
    EXPECT_EQ(BorraReferenciaDbf(modulo, ruta, std::nullopt, "R"), 0);
    t = Lee(ruta);
    EXPECT_EQ(t.NumVivos(), 2);
    EXPECT_TRUE(t.Borrado(1));
    // Setting the count to 0 is what makes this row eligible for BorraNoUtilizadasDbf; the row
    // with C1 still counts 3 and survives.
    EXPECT_EQ(FijaUtilizadasDbf(modulo, ruta, "S", 0, "C2"), 0);
    EXPECT_EQ(BorraNoUtilizadasDbf(modulo, ruta), 0);
    t = Lee(ruta);
    EXPECT_EQ(t.NumVivos(), 1);
    EXPECT_EQ(t.Texto(0, 11), "C1");
}

TEST_F(ContadoresDbf, AMissingFileIsNoErrorAndOnlyAddAndSubtractBroadcast)
{
    const fs::path falta = raiz / "NO.DBF";
    EXPECT_EQ(SumaUtilizadasDbf(modulo, falta, "R", 1, std::nullopt), 0);
    EXPECT_EQ(RestaUtilizadasDbf(modulo, falta, "R", 1, std::nullopt), 0);
    EXPECT_EQ(FijaUtilizadasDbf(modulo, falta, "R", 1, std::nullopt), 0);
    EXPECT_EQ(PasaNoUbicadasDbf(modulo, falta, "R", 1, std::nullopt), 0);
    EXPECT_EQ(BorraReferenciaDbf(modulo, falta, std::nullopt, "R"), 0);
    EXPECT_EQ(BorraNoUtilizadasDbf(modulo, falta), 0);
    // Six calls leave just two rounds of notices, each in the order ignore, reread, attend.
    EXPECT_EQ(avisos, (std::vector<std::string>{"ignora", "relee", "atiende", "ignora", "relee", "atiende"}));
    EXPECT_FALSE(fs::exists(falta));

    // Arguments are checked before the file is looked for: the path is missing in the first call
    // too, yet the result is an error and not 0. The counter functions answer -1, the deleting
    // ones -3.
    EXPECT_EQ(SumaUtilizadasDbf(modulo, falta, std::nullopt, 1, std::nullopt), -1);
    EXPECT_EQ(RestaUtilizadasDbf(modulo, {}, "R", 1, std::nullopt), -1);
    EXPECT_EQ(BorraReferenciaDbf(modulo, falta, "C", std::nullopt), -3);
    EXPECT_EQ(BorraNoUtilizadasDbf(modulo, {}), -3);
}

// Same arithmetic as Op::Pasa on a list. A has 7 used and 2 not placed, so -5 takes off only 2 and
// leaves 5 and 0. B is found by its code in another case, and 3 more give 10 and 3.
TEST_F(Recuento, NotPlacedUnitsFollowTheSameRuleInTheProductsTable)
{
    const int a = FilaProducto("A", std::nullopt, 7);
    db().Ejecuta("UPDATE PRODUCTOS SET NoUbicados = 2 WHERE CodProd = ?", {a});
    const int b = FilaProducto("B", "cb", 7);
    EXPECT_EQ(CambiaNoUbicados(modulo, "A", std::nullopt, -5), 0);
    EXPECT_EQ(CambiaNoUbicados(modulo, "x", "CB", 3), 0);
    EXPECT_EQ(Utilizados(a), 5);
    EXPECT_EQ(Cuenta("SELECT NoUbicados FROM PRODUCTOS WHERE CodProd = ?", {a}), 0);
    EXPECT_EQ(Utilizados(b), 10);
    EXPECT_EQ(Cuenta("SELECT NoUbicados FROM PRODUCTOS WHERE CodProd = ?", {b}), 3);
    EXPECT_EQ(CambiaNoUbicados(modulo, std::nullopt, std::nullopt, 1), -1);
    EXPECT_EQ(FijaUtilizados(modulo, "A", std::nullopt, 12), 0);
    EXPECT_EQ(Utilizados(a), 12);
}

// The starting counts 55 and 3 are deliberately wrong. The recount has to give 2 not placed + 3
// placed + 4 strip units = 9 for the first product, and 0 for the second, which nothing uses.
TEST_F(Recuento, RecountAddsNotPlacedPlacedAndStripUnits)
{
    const int baliza = FilaProducto("BAL-1", std::nullopt, 55, 4);
    const int otro = FilaProducto("LUM", "L1", 3, 0);
    common::Proyecto proyecto;
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_unique<common::ProductoColocado>();
        item->referencia = "bal-1";
        proyecto.noUbicados.InsertaFinalLista(std::move(item));
    }
    for (int i = 0; i < 3; ++i)
        db().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, CodProd, IdPlano, Ref, TDpVelmo) "
                     "VALUES (?, ?, 'p1', 'BAL-1', 4)",
                     {"c" + std::to_string(i), baliza});
    db().Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpVelmo) "
                 "VALUES ('t1', 'p1', 4, NULL, 'BAL-1', 4)");

    EXPECT_EQ(CompruebaProductosTramos(modulo), 0);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 2);
    // The later steps add to what is there, so the counters must be cleared first; otherwise the
    // old 55 would stay in the total. From here on the adding steps report success as 1, not 0.
    EXPECT_EQ(AnulaContadores(modulo), 0);
    EXPECT_EQ(SumaNoUbicados(modulo, &proyecto), 1);
    EXPECT_EQ(RecuentaUbicados(modulo), 1);
    EXPECT_EQ(SumaUnidadesTramos(modulo), 1);
    EXPECT_EQ(Utilizados(baliza), 9);
    EXPECT_EQ(Cuenta("SELECT NoUbicados FROM PRODUCTOS WHERE CodProd = ?", {baliza}), 2);
    EXPECT_EQ(Utilizados(otro), 0);
    EXPECT_EQ(SumaNoUbicados(modulo, nullptr), -1);
}

// The strip t1 gives its code CA to the uncoded REF-A row, and t2 then matches that row despite
// its lower-case code. NUEVA and SOLA have no product yet and get one each, so one row becomes
// three.
TEST_F(Recuento, StripProductsGetRowsOrCodes)
{
    const int sinCodigo = FilaProducto("REF-A", std::nullopt, 0, 4);
    db().Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpVelmo) "
                 "VALUES ('t1', 'p', 1, 'CA', 'REF-A', 4), ('t2', 'p', 1, 'ca', 'REF-A', 4), "
                 "('t3', 'p', 1, 'CN', 'NUEVA', 4), ('t4', 'p', 1, NULL, 'SOLA', 4)");
    EXPECT_EQ(CompruebaProductosTramos(modulo), 0);
    EXPECT_EQ(db().Escalar("SELECT Codigos FROM PRODUCTOS WHERE CodProd = ?", {sinCodigo}).ComoTexto(), "CA");
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS"), 3);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Referencia = 'NUEVA' AND Codigos = 'CN' "
                     "AND Utilizados = 0 AND FlujoRotulo = -1 AND NoUbicados = 0"),
              1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM PRODUCTOS WHERE Referencia = 'SOLA' AND Codigos IS NULL"), 1);

    db().Ejecuta("UPDATE PRODUCTOS SET TipoDpVelmo = 3, Referencia = 'REF-B' WHERE CodProd = ?", {sinCodigo});
    // Type and reference now flow the other way, from the product to its strips. Both t1 and t2
    // follow, as their codes differ only in case.
    EXPECT_EQ(ActualizaTiposTramos(modulo), 1);
    EXPECT_EQ(Cuenta("SELECT count(*) FROM TRAMOSPRODUCTOS1 WHERE nombreRef = 'REF-B' AND TDpVelmo = 3"), 2);
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

// Each row's count is unique and serves as its identity after the removal. Only the second C1 row
// carries the catalogue asked for, which is matched without regard to case, so it wins over the
// earlier one. Neither C2 row does, so the first stays.
TEST_F(ContadoresDbf, DuplicateRowsOfAListAreRemovedByTheProductsRule)
{
    const fs::path ruta = raiz / "L.DBF";
    EscribeLista(ruta, {{"A", "", 1}, {"a", "", 2}, {"X", "C1", 3}, {"Y", "c1", 4}, {"B", "", 5}, {"B", "CB", 6},
                        {"SOLA", "", 7}, {"Z", "C2", 8}, {"Z2", "C2", 9}});
    TablaDbf t = Lee(ruta);
    const int catalogo = t.IndiceCampo("CATALOGO");
    t.AsignaTexto(3, catalogo, "EUR_1");
    t.AsignaTexto(8, catalogo, "otro");
    ASSERT_TRUE(t.Guarda());

    // The 1 says that something was removed; it is not a count, since four of the nine rows go. A
    // second run finds nothing and returns 0.
    EXPECT_EQ(EliminaDuplicadosDbf(ruta, "eur_1"), 1);
    t = Lee(ruta);
    std::vector<long> quedan;
    for (int r = 0; r < t.NumRegistros(); ++r)
        if (!t.Borrado(r))
            quedan.push_back(t.Entero(r, 0));
    // A kept once; of C1 the catalogue's row; B keeps its coded row; of C2 the first.
    EXPECT_EQ(quedan, (std::vector<long>{1, 4, 6, 7, 8}));
    EXPECT_EQ(EliminaDuplicadosDbf(ruta, "eur_1"), 0);
    EXPECT_EQ(EliminaDuplicadosDbf(raiz / "NO.DBF", std::nullopt), -1);
}

} // namespace
} // namespace projectdb::prueba
