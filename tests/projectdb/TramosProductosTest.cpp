/*
 * Exercises the strips of a plan at three levels: the database module, the free functions that
 * wrap it, and the geometry helpers. The fixture stores strips through the module, and the tests
 * then select, edit, move, copy or delete them through either layer, checking return codes, stored
 * rows, recorded notices and dialogs. Selection and vertex editing live outside the fixture
 * object, so they are reset around each test.
 */
#include "proyecto/EntornoListas.h"

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "projectdb/TramosProductos.h"

namespace projectdb::prueba {
namespace {

class TramosProductos : public EntornoListas
{
protected:
    // The base set-up runs first, and the current plan is then overwritten with fixed values. With
    // a scale of 1 and the origin at 0, one plan unit measures one pixel, so the pixel tolerances
    // below can be read straight from the coordinates.
    void SetUp() override
    {
        EntornoListas::SetUp();
        plano = common::ObtenPlanoActual();
        plano->id = "PLANO";
        plano->escala = 1.0;
        plano->origenX = 0;
        plano->origenY = 0;
        plano->xMin = 0.0;
        plano->yMax = 100.0;
        NuevaSeleccionTramos();
    }
    void TearDown() override
    {
        // Editing and selection would otherwise outlive the test, so both are dropped before the
        // base environment is torn down.
        TerminaEdicionTramo();
        LiberaSeleccionTramos();
        EntornoListas::TearDown();
    }
    // A strip of the plan through the given vertices.
    void Tramo(const std::string& id, std::vector<VerticeTramo> v)
    {
        // A failed ASSERT leaves only this helper, not the calling test. Position -1 appends, so
        // the vertices keep the order given.
        ASSERT_EQ(modulo.InsertaTramo(id, plano->id, std::nullopt, "BAL", 4, 2, std::nullopt, 0.0), 0);
        for (const VerticeTramo& p : v)
            ASSERT_EQ(modulo.InsertaVertice(id, -1, p.X, p.Y), 0);
    }

    common::Plano* plano = nullptr;
};

TEST_F(TramosProductos, SelectionTogglesAndKeepsTheNewestFirst)
{
    EXPECT_EQ(CambiaSeleccionTramo("a"), 1);
    EXPECT_EQ(CambiaSeleccionTramo("b"), 1);
    EXPECT_EQ(PrimerTramoSeleccionado(), "b");
    // Identifiers match regardless of case, so "B" below deselects "b" instead of adding a third
    // entry.
    EXPECT_TRUE(TramoSeleccionado("A"));
    EXPECT_EQ(CambiaSeleccionTramo("B"), 0);
    EXPECT_EQ(NumTramosSeleccionados(), 1);
    EXPECT_EQ(PrimerTramoSeleccionado(), "a");
    LiberaSeleccionTramos();
    EXPECT_EQ(NumTramosSeleccionados(), 0);
    EXPECT_EQ(PrimerTramoSeleccionado(), "");
    // Deleting with nothing selected succeeds and sends no notice.
    EXPECT_EQ(BorraTramoSeleccionado(plano->id), 0);
    EXPECT_TRUE(avisos.empty());
}

TEST_F(TramosProductos, RectangleSelectionTakesStripsInsideIncludingTheEdge)
{
    Tramo("t1", {{10, 10}, {20, 10}});
    Tramo("t2", {{10, 10}, {50, 10}});
    Tramo("t3", {});
    CambiaSeleccionTramo("otro");
    // Plain selection replaces the previous one, so "otro" drops out. t1 spans X 10 to 20, exactly
    // the rectangle's sides, and counts as inside; t2 reaches 50 and does not.
    SeleccionaTramosRect(plano->id, {10, 20, 20, 0});
    EXPECT_EQ(NumTramosSeleccionados(), 2);
    EXPECT_TRUE(TramoSeleccionado("t1"));
    EXPECT_TRUE(TramoSeleccionado("t3")); // no vertices: inside
    EXPECT_FALSE(TramoSeleccionado("otro"));
    // Widening adds t2 and leaves t1 and t3 selected; it does not toggle strips that were already
    // in.
    AmpliaSeleccionTramosRect(plano->id, {0, 20, 60, 0});
    EXPECT_EQ(NumTramosSeleccionados(), 3);
}

TEST_F(TramosProductos, DistancesAlongAndToAPolyline)
{
    // Line angles have no direction: before the start the foot of the
    // perpendicular still counts, past the end the end point does.
    const std::vector<PuntoPixel> linea = {{0, 0}, {100, 0}};
    struct Caso
    {
        PuntoPixel p;
        double d;
    };
    // The last point is 3 past the end and 4 to the side, giving 5 to the end point; the one
    // before the start gives just its perpendicular 4.
    for (const Caso& c : {Caso{{50, 15}, 15.0}, Caso{{50, -16}, 16.0}, Caso{{-3, 4}, 4.0}, Caso{{103, 4}, 5.0}})
        EXPECT_NEAR(DistanciaPuntoPolilinea(c.p, linea), c.d, 1e-9) << c.p.x << "," << c.p.y;
    // A single point has no segment to measure, so the result is a huge distance that no tolerance
    // accepts.
    EXPECT_EQ(DistanciaPuntoPolilinea({1, 1}, {{0, 0}}), 100000000.0);

    // The segments measure 5 and 6. Distance 8 therefore lies 3 into the second one, at (3, 7).
    // The total length, 11, is already out of range and returns 1, as does a line with a single
    // vertex.
    const std::vector<VerticeTramo> v = {{0, 0}, {3, 4}, {3, 10}};
    VerticeTramo out{-1, -1};
    EXPECT_EQ(PuntoADistanciaTramo(v, 0.0, out), 0);
    EXPECT_DOUBLE_EQ(out.X, 0.0);
    EXPECT_EQ(PuntoADistanciaTramo(v, 8.0, out), 0);
    EXPECT_DOUBLE_EQ(out.X, 3.0);
    EXPECT_DOUBLE_EQ(out.Y, 7.0);
    EXPECT_EQ(PuntoADistanciaTramo(v, 11.0, out), 1);
    EXPECT_EQ(PuntoADistanciaTramo({{0, 0}}, 0.0, out), 1);
}

TEST_F(TramosProductos, TheNearestStripWithinFifteenPixelsIsFound)
{
    Tramo("tb", {{0, 50}, {100, 50}});
    Tramo("ta", {{0, 80}, {100, 80}});
    std::string id;
    EXPECT_EQ(BuscaTramoEnPunto(plano, 50, 65, id), 0);
    EXPECT_EQ(id, "ta"); // both 15 pixels away: the smaller identifier
    // Y 34 is 16 from tb, just beyond the limit. Finding nothing still returns 0, so callers must
    // test for an empty identifier, which also replaces the earlier "ta".
    EXPECT_EQ(BuscaTramoEnPunto(plano, 50, 34, id), 0);
    EXPECT_EQ(id, "");
    EXPECT_EQ(BuscaTramoEnPunto(plano, 50, 52, id), 0);
    EXPECT_EQ(id, "tb");
}

TEST_F(TramosProductos, EditingVerticesAddsOnTheNearestSegmentAndAsksBeforeEmptying)
{
    Tramo("t", {{0, 50}, {100, 50}});
    CambiaSeleccionTramo("t");
    // Editing takes its strip from the selection, so the strip must be selected before its
    // vertices are loaded.
    EditaTramoSeleccionado();
    EXPECT_EQ(CargaVerticesTramo(), 0);
    ASSERT_EQ(NumVerticesEditados(), 2);

    // The point is projected onto the segment: (30, 55) becomes (30, 50), goes between the two
    // ends and becomes the selected vertex.
    EXPECT_EQ(AnadeVerticeTramo(30, 55), 0);
    ASSERT_EQ(NumVerticesEditados(), 3);
    EXPECT_NEAR(VerticesEditados()[1].X, 30.0, 1e-9);
    EXPECT_NEAR(VerticesEditados()[1].Y, 50.0, 1e-9);
    EXPECT_EQ(IndiceVerticeSeleccionado(), 1);
    EXPECT_TRUE(EsVerticeSeleccionado(30.05, 49.95));
    EXPECT_FALSE(EsVerticeSeleccionado(30.1, 50));

    ASSERT_TRUE(SeleccionaVertice({2, 48}));
    EXPECT_EQ(IndiceVerticeSeleccionado(), 0);
    // A miss also clears the selected vertex, which the move below relies on. An offset of 2 on
    // both axes still hits, while 3 on one does not.
    EXPECT_FALSE(SeleccionaVertice({3, 50}));
    MueveVerticeSeleccionado(1, 1); // nothing selected: nothing moves
    ASSERT_TRUE(SeleccionaVertice({0, 50}));
    MueveVerticeSeleccionado(5, 50);
    EXPECT_DOUBLE_EQ(VerticesEditados()[0].X, 5.0);

    BorraVerticeSeleccionado(); // three vertices: no question
    EXPECT_TRUE(dialogos->mensajes.empty());
    EXPECT_EQ(modulo.NumVertices("t"), 2);

    dialogos->Responde(plataforma::IDNO);
    ASSERT_TRUE(SeleccionaVertice({30, 50}));
    BorraVerticeSeleccionado();
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Si borras este punto se borrará el tramo.\n\n¿Continuar?");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "VELMO");
    EXPECT_EQ(dialogos->mensajes[0].Botones(), plataforma::MB_YESNOCANCEL);
    EXPECT_EQ(modulo.NumVertices("t"), 2);
    EXPECT_EQ(NumTramosSeleccionados(), 1);

    dialogos->Responde(plataforma::IDYES);
    // The refusal left the vertex selected, so it need not be picked again. Accepting removes the
    // strip and also clears the selection and the edited identifier.
    BorraVerticeSeleccionado();
    EXPECT_EQ(modulo.CuentaTramosPlano(plano->id), 0);
    EXPECT_EQ(NumTramosSeleccionados(), 0);
    EXPECT_EQ(ObtenTramoEditado(), "");
}

TEST_F(TramosProductos, WrappersPassResultsOnAndBroadcastUnitChanges)
{
    Tramo("t", {{0, 0}, {10, 0}});
    // Makes the matching statements fail, so the wrapper has to hand the module's -1 back to its
    // caller.
    db().PonInyectorFallos([](std::string_view sql) { return sql.starts_with("UPDATE TRAMOSPRODUCTOSPOLILINEAS"); });
    EXPECT_EQ(MueveTramosPlano(plano->id, 1, 1), -1);
    db().PonInyectorFallos({});
    EXPECT_EQ(MueveTramosPlano(plano->id, 1, 1), 0);
    VerticeTramo v;
    EXPECT_EQ(PrimerVerticeTramo("t", v), 0);
    // The move subtracts its offset: 0 - 1 = -1. A value of -2 would mean the failed attempt had
    // left its change behind.
    EXPECT_DOUBLE_EQ(v.X, -1.0);

    avisos.clear();
    std::string id;
    // Neither of the two optional values after the plan is given, so creation is refused with -2,
    // yet the notice is still sent.
    EXPECT_EQ(CreaTramo(id, plano->id, std::nullopt, std::nullopt, 4, 1, std::nullopt, 0.0), -2);
    EXPECT_EQ(avisos, (std::vector<std::string>{"relee"}));
    std::string copia;
    EXPECT_EQ(DuplicaTramoDePlano("t", copia, plano->id), 0);
    EXPECT_EQ(avisos.size(), 2u);
    EXPECT_EQ(NumTramosPlano(plano->id), 2);
    const auto* ids = ListaTramosPlano(plano->id);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->size(), 2u);
    EXPECT_EQ(BorraTramoDePlano(plano->id, copia), 0);
    EXPECT_EQ(avisos.size(), 3u);
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

TEST_F(TramosProductos, TheExchangeFileIsRewrittenAfterTheCommitOnly)
{
    std::vector<bool> exportaciones; // whether a transaction was open at each
    ServiciosModulo s;
    s.exportaProductosDbf = [&] {
        exportaciones.push_back(db().EnTransaccion());
        return 0;
    };
    TModuloDatos::PonServicios(s);
    Tramo("t", {{0, 0}, {10, 0}});
    // Storing the strip may itself have triggered exports; only those from here on count.
    exportaciones.clear();

    EXPECT_EQ(modulo.CopiaTramosPlano(plano->id, "OTRO"), 0);
    // One export, made with no transaction open, so it runs after the copy was committed.
    EXPECT_EQ(exportaciones, std::vector<bool>{false});

    db().PonInyectorFallos([](std::string_view sql) { return sql.starts_with("DELETE FROM TRAMOSPRODUCTOS1"); });
    EXPECT_EQ(modulo.BorraTramos(plano->id, ""), -1);
    db().PonInyectorFallos({});
    EXPECT_EQ(exportaciones, std::vector<bool>{false}); // rolled back: the file was not rewritten
    EXPECT_EQ(modulo.CuentaTramosPlano(plano->id), 1);

    EXPECT_EQ(modulo.BorraTramos(plano->id, ""), 0);
    EXPECT_EQ(exportaciones, (std::vector<bool>{false, false}));
}

} // namespace
} // namespace projectdb::prueba
