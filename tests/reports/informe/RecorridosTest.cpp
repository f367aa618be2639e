/*
 * Checks the evacuation route section, from the text of its table cells to whole printed pages and
 * RTF output. The fixture makes a current plan with initial objectives and installs recording
 * views, so the drawing calls for pictures and graphs are logged with their rectangles instead of
 * being painted. Tests add routes with Recorridos, print through Informe or write through Rtf, and
 * look at the recorded texts, calls and file contents. Most pass no grid, which leaves the routes
 * without samples; the last one builds a grid by hand.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/RecorridosInforme.h"

#include "ContextoRegistro.h"
#include "VistasGrabadas.h"
#include "calculation/Trama.h"
#include "common/ModuloIdioma.h"
#include "common/Objetivos.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "proyecto/PlanoActualPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace reports;

namespace {

TEST(RecorridosInforme, CellsPrintDashesForWhatIsNotGivenOrNotSampled)
{
    common::RestableceTextos();
    common::Objetivos dados;
    dados.luxRecorridos = 1.0;
    dados.uniformidadRecorridos = 40.0;
    common::Objetivos sinObjetivos = dados;
    sinObjetivos.luxRecorridos = -1.0;
    sinObjetivos.uniformidadRecorridos = -1.0;
    // Each case gives the inputs and the seven expected cells. Lux values round to two decimals
    // and the others to one, so 1.234 gives 1.23 and 12.34 gives 12.3.
    const struct {
        const char* caso;
        common::Objetivos objetivos;
        double minimo, maximo, uniformidad, cubierto;
        CeldasRecorrido celdas;
    } casos[] = {
        {"sampled", dados, 1.234, 7.5, 12.34, 87.5,
         {"40.0 mx/mn", "12.3 mx/mn", "1.00 lx.", "1.23 lx.", "7.50 lx.", "con 1.00 lx. o más", "87.5 %"}},
        {"no sample", dados, -1.0, -1.0, -1.0, 0.0,
         {"40.0 mx/mn", "----", "1.00 lx.", "----", "----", "con 1.00 lx. o más", "----"}},
        {"no objectives", sinObjetivos, 2.0, 3.0, 1.5, 50.0,
         {"----", "1.5 mx/mn", "----", "2.00 lx.", "3.00 lx.", std::nullopt, std::nullopt}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Without samples the covered length shows dashes and not 0.0 %, although the input is
        // 0.0. Without a lux objective both coverage cells are nullopt, which is different from
        // dashes: there is no level to measure coverage against.
        const CeldasRecorrido r = CalculaCeldasRecorrido(c.objetivos, c.minimo, c.maximo, c.uniformidad, c.cubierto);
        EXPECT_EQ(r.objetivoUniformidad, c.celdas.objetivoUniformidad);
        EXPECT_EQ(r.uniformidad, c.celdas.uniformidad);
        EXPECT_EQ(r.objetivoMinimo, c.celdas.objetivoMinimo);
        EXPECT_EQ(r.minimo, c.celdas.minimo);
        EXPECT_EQ(r.maximo, c.celdas.maximo);
        EXPECT_EQ(r.objetivoCubierto, c.celdas.objetivoCubierto);
        EXPECT_EQ(r.cubierto, c.celdas.cubierto);
    }
}

// A plan with routes, recorded views and no grid.
class RecorridosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plano = PlanoActualPrueba("Planta {1}");
        plano->objetivos = common::ObjetivosIniciales();
        // The report code keeps a pointer to a member of this fixture, so TearDown has to
        // uninstall it before the fixture is destroyed.
        InstalaVistasInforme(&vistas);
    }
    void TearDown() override
    {
        InstalaVistasInforme(nullptr);
        common::ReiniciaPlanoActual();
    }
    // Route i is a straight line from (0, 1 + i) to (5, 1 + i), so the routes are parallel and one
    // metre apart. numPuntos has to agree with the length of the point list, and the plan takes
    // ownership of the element.
    void Recorridos(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<common::ElementoPlano>();
            e->tipo = common::ElementoRecorrido;
            for (double x : {0.0, 5.0})
                common::InsertaFinalLista(&e->puntos,
                                          std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, 1.0 + i}));
            e->numPuntos = 2;
            common::InsertaFinalLista(&plano->elementos, std::move(e));
        }
    }
    // EXPECT_NE does not stop the test, so a missing text is reported and 0 returned rather than a
    // null pointer followed.
    int32_t Y(std::string_view texto) const
    {
        const auto* t = dc.Busca(texto);
        EXPECT_NE(t, nullptr) << texto;
        return t ? t->y : 0;
    }
    // A null trama means that there is no grid. The writer lives in an inner block so that it is
    // destroyed before the file is read.
    std::string Rtf(calculation::Trama* trama = nullptr)
    {
        {
            InformeRTF rtf(dir / "r.rtf");
            rtf.IniciaDocumento();
            EXPECT_EQ(rtf.EscribeRecorridos(trama), 0);
            rtf.TerminaDocumento();
        }
        return dir.Lee("r.rtf");
    }
    static size_t Cuenta(const std::string& s, std::string_view t)
    {
        size_t n = 0;
        // The search resumes one character after each hit, so overlapping matches count too.
        for (size_t p = s.find(t); p != std::string::npos; p = s.find(t, p + 1))
            ++n;
        return n;
    }

    common::Plano* plano = nullptr;
    VistasGrabadas vistas;
    ContextoRegistro dc;
    CarpetaTemporalTest dir;
};

TEST_F(RecorridosTest, APageForEachRouteWithItsPictureGraphAndTable)
{
    Recorridos(3);
    {
        Informe informe(dc, 210, 297);
        informe.ImprimeRecorridos(nullptr);
        // Three routes fill pages 1 to 3, which leaves the counter at 4.
        EXPECT_EQ(PaginaInforme(), 4);
    }
    const std::vector<std::string> llamadas = {"DibujaRecorridosInforme",   "DibujaGraficoRecorrido",
                                               "DibujaRecorridosInforme 2", "DibujaGraficoRecorrido",
                                               "DibujaRecorridosInforme",   "DibujaGraficoRecorrido"};
    EXPECT_EQ(vistas.llamadas, llamadas);
    // In tenths of a millimetre the picture is 170 by 80 mm, and the graph, 160 by 70 mm, starts
    // 10 mm below it.
    EXPECT_EQ(vistas.rectangulos[0], (plataforma::Rectangulo{200, -450, 1900, -1250}));
    EXPECT_EQ(vistas.rectangulos[1], (plataforma::Rectangulo{250, -1350, 1850, -2050}));
    for (const char* t : {"Página nº: 1", "Página nº: 2", "Página nº: 3"})
        EXPECT_NE(dc.Busca(t), nullptr) << t;
    // No grid: nothing sampled.
    const auto dashes = std::count_if(dc.textos.begin(), dc.textos.end(), [](const auto& t) { return t.texto == "----"; });
    // Five dashes for each route; the unsampled uniformity, minimum, maximum and covered length
    // are among them.
    EXPECT_EQ(dashes, 3 * 5);
    // Without a maintenance factor the table starts 5 mm higher than with one.
    const int32_t sinFactor = Y("Objetivos");
    EXPECT_EQ(sinFactor, -2100 - 100);
    plano->objetivos->factorMantenimiento = 0.8;
    // The context keeps adding to its texts, so those of the first print are dropped; otherwise Y
    // could find the old head line.
    dc.textos.clear();
    {
        Informe informe(dc, 210, 297);
        informe.ImprimeRecorridos(nullptr);
    }
    EXPECT_EQ(Y("Objetivos"), sinFactor - 50);
    EXPECT_NE(dc.Busca("0.800"), nullptr);
}

// The calculation data's values stand at 75 mm, or a blank after a label that reaches
// that far (the English label did in Times New Roman).
TEST_F(RecorridosTest, CalculationDataValuesStandApartFromTheirLabels)
{
    Recorridos(1);
    dc.anchoPorCiento = 41;
    for (const char* etiqueta : {"Altura del plano de medida:", "Height of the measuring plane:"}) {
        SCOPED_TRACE(etiqueta);
        // A language file line is the text's number, a tab and the text. Only text 374 is replaced
        // here, by a shorter and a longer label.
        auto idioma = common::ModuloFicheroIdioma::Interpreta(std::string("374\t") + etiqueta + "\n");
        ASSERT_TRUE(idioma);
        common::CargaTextos(*idioma);
        dc.textos.clear();
        {
            Informe informe(dc, 210, 297);
            informe.ImprimeRecorridos(nullptr);
        }
        // The texts are global, so they are restored before the assertions that can end the test
        // early.
        common::RestableceTextos();
        const auto* e = dc.Busca(etiqueta);
        const auto* v = dc.Busca("0.00 m.");
        ASSERT_TRUE(e && v);
        EXPECT_EQ(v->y, e->y);
        // MideTexto measures in the current font, so the label's own font is selected again before
        // its right end is worked out.
        dc.PonFuente(e->fuente);
        const int32_t fin = e->x + dc.MideTexto(etiqueta).ancho;
        EXPECT_GE(v->x, std::max(750, fin + dc.MideTexto(" ").ancho));
    }
}

TEST_F(RecorridosTest, WithoutRoutesOnePageSaysSoHalfwayDownWithoutNotes)
{
    dc.anchoPorCiento = 50;
    Informe informe(dc, 210, 297);
    informe.ImprimeRecorridos(nullptr);
    const plataforma::Rectangulo& R = informe.RectanguloImprimible();
    EXPECT_EQ(Y("No hay recorridos de evacuación declarados"), (R.arriba + R.abajo) / 2);
    EXPECT_EQ(PaginaInforme(), 2);
    EXPECT_TRUE(std::none_of(dc.textos.begin(), dc.textos.end(),
                             [](const auto& t) { return t.texto.starts_with("Nota"); }));
    EXPECT_TRUE(vistas.llamadas.empty());

    const std::string doc = Rtf();
    // The RTF holds ó as the single byte F3, unlike the UTF-8 texts recorded from the printed
    // page.
    EXPECT_NE(doc.find("No hay recorridos de evacuaci\xF3n declarados"), std::string::npos);
    EXPECT_EQ(Cuenta(doc, "\\page"), 0u);
}

TEST_F(RecorridosTest, RtfStretchesAreSeparatedByPageBreaks)
{
    Recorridos(3);
    const std::string doc = Rtf();
    EXPECT_EQ(Cuenta(doc, "Recorridos de Evacuaci\xF3n"), 3u);
    // Breaks go between routes and not after the last, so three routes give two.
    EXPECT_EQ(Cuenta(doc, "\\page"), 2u);
    EXPECT_EQ(Cuenta(doc, "\\tab ----"), 3u * 5);
    EXPECT_EQ(Cuenta(doc, "\\tab Longitud cubierta: \\tab con 1.00 lx. o m\xE1s \\tab ----"), 3u);
    // The maintenance line's place is an empty paragraph.
    EXPECT_EQ(Cuenta(doc, "Factor de Mantenimiento"), 0u);
    // Picture and graph of each route, each followed by the views' own fit.
    EXPECT_EQ(vistas.llamadas.size(), 3u * 4);
}

// A plan lit at thousands of lux: the route's table gives its own lowest sample and the
// uniformity from it.
TEST_F(RecorridosTest, RtfOfABrightRouteShowsItsTrueMinimum)
{
    Recorridos(1);  // (0, 1) to (5, 1): samples at x = 0 .. 4
    calculation::Trama t;
    t.indicePaso = 7;
    t.paso = 1;
    t.xmax = 12;
    t.ymax = 2;
    t.columnas = 14;
    t.filas = 4;
    // 14 columns by 4 rows at a 1 m step, all without a value at first. The loop leaves out cell 0
    // and the cells beyond xmax, so those keep kSinValor.
    t.celdas.assign(14 * 4, calculation::kSinValor);
    for (int i = 1; i < 14 * 4; ++i)
        if (calculation::XCelda(t, i) <= 12)
            t.celdas[static_cast<size_t>(i)] = static_cast<int32_t>(100 * (4000 - 100 * calculation::XCelda(t, i)));
    t.valida = 1;
    const std::string doc = Rtf(&t);
    // Cells hold hundredths of a lux and fall by 100 lx a metre, so the samples go from 4000 at x
    // = 0 to 3600 at x = 4, and 4000 / 3600 prints as 1.1. A sample at x = 5 would bring the
    // minimum down to 3500. A minimum capped at 1000 lx would show up as 1000.00.
    EXPECT_NE(doc.find("\\tab 3600.00 lx."), std::string::npos);
    EXPECT_NE(doc.find("\\tab 4000.00 lx."), std::string::npos);
    EXPECT_NE(doc.find("\\tab 1.1 mx/mn"), std::string::npos);
    EXPECT_EQ(doc.find("1000.00"), std::string::npos);
}

} // namespace
