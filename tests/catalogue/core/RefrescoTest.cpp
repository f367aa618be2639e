/*
 * Checks the refresh that recomputes rows of the exchange table and answers Velmo. Each test
 * writes rows with EscribeRefLum, calls ActualizaRefLum with one reference or with none for the
 * whole table, then looks at the recorded replies and reads the file back through Lee. Replies are
 * already there when the call returns, so no waiting is needed. The last test calls the sign
 * factor lookup directly.
 */
#include "EntornoCatalogo.h"

#include "catalogue/core/CatalogoBrenhart.h"
#include "catalogue/core/Refresco.h"

using namespace catalogue;

namespace {

class RefrescoTest : public CatalogoArrancado
{
protected:
    // The row of that reference after the refresh, as Velmo will read it.
    struct Leida {
        // Lee fills this by position, so the order of the fields here and of the values there must
        // change together.
        std::string codigos, fichTarve, fichTarveP, catalogo, calculable, colocacion;
        double lumenEmerg, lumenP, lt, price, flujoRotul;
        long conRotulo, tdp;
    };
    // Reads the table anew on each call and takes the first row whose reference is exactly equal.
    // Without such a row it throws, which fails the test instead of comparing made-up values.
    Leida Lee(const std::string& referencia)
    {
        const plataforma::TablaDbf t = LeeRefLum();
        for (int r = 0; r < t.NumRegistros(); ++r)
            if (t.Texto(r, t.IndiceCampo("REFERENCIA")) == referencia) {
                // A missing column gives "-", while a null in an existing column gives an empty
                // string.
                auto T = [&](const char* c) { int i = t.IndiceCampo(c); return i < 0 ? std::string("-") : t.TextoONulo(r, i).value_or(""); };
                // The same idea for numbers: -99 marks a column the table doesn't have.
                auto N = [&](const char* c) { int i = t.IndiceCampo(c); return i < 0 ? -99.0 : t.Real(r, i); };
                return {T("CODIGOS"), T("FICHTARVE"), T("FICHTARVEP"), T("CATALOGO"), T("CALCULABLE"), T("COLOCACION"),
                        N("LUMENEMERG"), N("LUMENP"), N("LT"), N("PRICE"), N("FLUJOROTUL"),
                        static_cast<long>(N("CONROTULO")), static_cast<long>(N("TDPVELMO"))};
            }
        throw std::logic_error("sin fila " + referencia);
    }
};

TEST_F(RefrescoTest, ASetWithASignAccessoryIsRecomputedAndAnsweredBeforeTheRequestReturns)
{
    const std::string ref = "NV-100-1 (B, 1H, 230) + QX-10";
    EscribeRefLum({{ref, "1(1,7,0,10,0,0,0,0)+901(1,0,0,0,0,0,0,0)"}});
    ActualizaRefLum(ref);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_ReferenciaActualizada"}));
    const Leida l = Lee(ref);
    EXPECT_EQ(l.conRotulo, 1);
    EXPECT_EQ(l.flujoRotul, -1);
    // The article alone gives 100, as the older layout test shows, and the accessory brings it to
    // 85.
    EXPECT_NEAR(l.lumenEmerg, 100 * 0.85, 0.5);
    EXPECT_EQ(l.lt, l.lumenEmerg);
    // Article with its default white (a surcharge of 1.25) and the accessory's price.
    EXPECT_NEAR(l.price, Precio("NV-100-1") + 1.25 + Precio("QX-10"), 1e-3);
    EXPECT_EQ(l.catalogo, "EUR_ES_261201");
    EXPECT_EQ(l.fichTarve, "BRH0001.DAT");
    EXPECT_EQ(l.calculable, "true");
    EXPECT_EQ(l.colocacion, "TECHO");
    EXPECT_EQ(l.tdp, 0);
}

TEST_F(RefrescoTest, RowsFollowTheirRules)
{
    const int stanza = Codigo("ST-160-1");
    const std::string sinRotulo = "NV-100-1 (B, 1H, 230)";
    const std::string negroConNombre = "ST-160-1 (N, 1H, 230)";
    const std::string negroSinNombre = "ST-160-1";
    const std::string doble = "NV-DOBLE (B, 1H, 230)";
    const std::string serie3 = "HR-200-1 (B, 1H, 230) + DF-12 (B)";
    const std::string codigosStanza = std::to_string(stanza) + "(2,7,0,10,0,0,0,0)";
    // The fourth value of the first row is a stored sign flux of -1, there to show that the
    // refresh leaves it. The other rows each break or bend one rule, and all are refreshed in a
    // single pass.
    EscribeRefLum({{sinRotulo, "1(1,7,0,10,0,0,0,0)", 1, -1},
                   {negroConNombre, codigosStanza},
                   {negroSinNombre, codigosStanza},
                   {"NV-37", std::nullopt},
                   {doble, std::to_string(Codigo("NV-DOBLE")) + "(1,7,0,10,0,0,0,0)"},
                   {serie3, std::to_string(Codigo("HR-200-1")) + "(1,7,0,10,0,0,0,0)+906(1,0,0,0,0,0,0,0)"},
                   {"NO-EXISTE", "9999(0)"}});
    // Without a reference the whole table is refreshed and one reply covers it, even though some
    // rows are left untouched.
    ActualizaRefLum(std::nullopt);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_BaseActualizada"}));

    // No sign: a stored -1 stays, ConRotulo 0.
    EXPECT_EQ(Lee(sinRotulo).flujoRotul, -1);
    EXPECT_EQ(Lee(sinRotulo).conRotulo, 0);
    // A refused finish: with finish identifiers the row stays; without them, defaults.
    EXPECT_EQ(Lee(negroConNombre).catalogo, "");
    EXPECT_EQ(Lee(negroSinNombre).catalogo, "EUR_ES_261201");
    EXPECT_NEAR(Lee(negroSinNombre).price, Precio("ST-160-1"), 1e-3);
    // A row without codes gets its product's code and default finishes.
    EXPECT_EQ(Lee("NV-37").codigos, std::to_string(Codigo("NV-37")) + "(0,0,5,0,0,0,12,0)");
    EXPECT_EQ(Lee("NV-37").fichTarve, "BRH0012.DAT");
    EXPECT_NEAR(Lee("NV-37").price, Precio("NV-37"), 1e-3);
    // Two flux rows match: no flux, so not calculable.
    EXPECT_EQ(Lee(doble).lumenEmerg, 0);
    EXPECT_EQ(Lee(doble).calculable, "false");
    // A diffuser moves the distribution 12 -> 15 and its factor applies.
    EXPECT_EQ(Lee(serie3).fichTarve, "BRH0015.DAT");
    // 200 times 0.8 is 160.
    EXPECT_NEAR(Lee(serie3).lumenEmerg, 200 * 0.8, 0.5);
    // Not in the product database: left as it was.
    EXPECT_EQ(Lee("NO-EXISTE").catalogo, "");

    // Replies accumulate, so the list is emptied before each further request.
    respuestas.clear();
    ActualizaRefLum(negroConNombre);
    // For a single reference, a row that exists but is refused gets the same kind of reply as one
    // that isn't there.
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_ReferenciaNoActualizada " + negroConNombre}));
    respuestas.clear();
    ActualizaRefLum("NINGUNA");
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_ReferenciaNoActualizada NINGUNA"}));
}

TEST_F(RefrescoTest, HiddenPricesGiveNoPriceAndTheOlderLayoutSkipsItsMissingColumns)
{
    // Changed after the start, so only the refresh sees the prices as hidden; the database still
    // holds them.
    ObtenConfiguracion().Precios = false;
    const std::string ref = "NV-100-1 (B, 1H, 230)";
    EscribeRefLum({{ref, "1(1,7,0,10,0,0,0,0)"}}, true);
    ActualizaRefLum(ref);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_ReferenciaActualizada"}));
    const Leida l = Lee(ref);
    EXPECT_EQ(l.price, 0);
    EXPECT_EQ(l.lumenEmerg, 100);
    // These two are the marks Lee gives for absent columns: the refresh went through without them.
    EXPECT_EQ(l.lumenP, -99);
    EXPECT_EQ(l.fichTarveP, "-");
    EXPECT_EQ(l.catalogo, "EUR_ES_261201");
}

TEST_F(RefrescoTest, AnErrorEndsTheRefreshWithTheFailureReplyAndKeepsTheRowsDone)
{
    const std::string bien = "NV-100-1 (B, 1H, 230)";
    // The accessory part of the second row has letters where a product code belongs, which raises
    // the error after the first row is done.
    EscribeRefLum({{bien, "1(1,7,0,10,0,0,0,0)"}, {"NV-245-1 + QX-10", "2(1,7,0,10,0,0,0,0)+QX(1)"}});
    ActualizaRefLum(std::nullopt);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_BaseNoActualizada"}));
    // The first row keeps its result although the reply speaks of failure for the whole table.
    EXPECT_EQ(Lee(bien).catalogo, "EUR_ES_261201");

    respuestas.clear();
    std::filesystem::remove(RefLum());
    // Closed as well as deleted, so the refresh has to open the file again and finds none.
    ProductosMDB().CierraBaseRefLum();
    ActualizaRefLum(bien);
    EXPECT_EQ(respuestas, (std::vector<std::string>{"Velmo_ReferenciaNoActualizada " + bien}));
}

TEST_F(RefrescoTest, TheLinkedBrowserKeepsItsRowAfterAWrite)
{
    const std::string ref = "NV-100-1 (B, 1H, 230)";
    EscribeRefLum({{ref, "1(1,7,0,10,0,0,0,0)"}});
    // The browser counts as open and standing on the row about to be written.
    interfaz->ondixVisible = true;
    interfaz->filaActual = FilaEntradaOndix{ref, "1(1,7,0,10,0,0,0,0)"};
    ActualizaRefLum(ref);
    // The whole list is compared, so moving back to the row must be the only thing asked of the
    // windows.
    EXPECT_EQ(interfaz->llamadas, (std::vector<std::string>{"RelocalizaRefLum " + ref + ";1(1,7,0,10,0,0,0,0)"}));
}

TEST_F(RefrescoTest, TheSignFactorIsTheFirstSignAccessoryInDescendingReferenceOrder)
{
    // Series 1 takes QX-10 and QX-20 (and JWD by article); QX-20 sorts first.
    EXPECT_FLOAT_EQ(FactorFlujoRotulo(1, 1, 27, 1, 1), 0.80f);
    // Signs take every sign accessory through their article type: ZV-10 first.
    EXPECT_FLOAT_EQ(FactorFlujoRotulo(0, 0, 169, 0, 0), 0.90f);
    // No factor is found for these arguments, and the answer is -1 instead of a neutral 1.
    EXPECT_FLOAT_EQ(FactorFlujoRotulo(0, 0, 90, 8, 0), -1.0f);
}

} // namespace
