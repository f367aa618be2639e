/*
 * Checks the results sections of the report: the logarithmic legend, the table cells, the choice
 * of plane for the volume, and the printed pages. The legend and the pages take their objectives
 * from the global current plan, so the fixture creates that plan and gives the tests a reference
 * to its objectives, which they change before drawing. Drawing goes to recording contexts, and the
 * assertions compare texts, lines, rectangles and greys in tenths of a millimetre. Grids come from
 * TramaPorColumnas, which sets the lux of each column through a function.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/Leyenda.h"
#include "reports/informe/ResultadosInforme.h"

#include "ContextoRegistro.h"
#include "TramaPrueba.h"
#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/dibujo/Reproductor.h"
#include "proyecto/PlanoActualPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace reports;

namespace {

// Also keeps the grey of every rectangle drawn.
class ContextoLeyenda : public ContextoRegistro {
public:
    // Filled once for each rectangle in drawing order, so its first and last entries belong to the
    // first and last steps of the band.
    std::vector<int> grises;
    void DibujaRectangulo(const plataforma::Rectangulo& r) override
    {
        ContextoRegistro::DibujaRectangulo(r);
        // For a grey all colour channels are equal, so the low byte is enough.
        grises.push_back(static_cast<int>(BrochaActual().color & 0xFF));
    }
    // Marks: the x of each label drawn in the mark font, by label.
    std::map<std::string, int32_t> Marcas() const
    {
        // Marks are known by their font height of 20; the unit shares that font and is left out by
        // its text. Two marks with the same label would merge into one entry.
        std::map<std::string, int32_t> m;
        for (const auto& t : textos)
            if (t.fuente.alto == 20 && t.texto != "lx.")
                m[t.texto] = t.x;
        return m;
    }
};

class Resultados : public ::testing::Test {
protected:
    static common::Objetivos& PlanoConObjetivos()
    {
        return PlanoActualPrueba("Planta", "Obra")->objetivos.emplace(common::ObjetivosIniciales());
    }
    void TearDown() override
    {
        common::ReiniciaPlanoActual();
        common::ReiniciaProyectoActual();
    }
    // Initialised during construction, so the plan exists before a test body runs. Code that looks
    // up the current plan sees changes made through this reference, which is valid until TearDown
    // resets the plan.
    common::Objetivos& objetivos = PlanoConObjetivos();
};

std::unique_ptr<ContextoLeyenda> Leyenda(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo)
{
    auto dc = std::make_unique<ContextoLeyenda>();
    DibujaLeyenda(*dc, izquierda, arriba, derecha, abajo);
    return dc;
}

} // namespace

TEST(PosicionLogaritmica, ScaleBetweenItsClampedEnds)
{
    // The position is p0 + (p1 - p0) · log(valor / minimo) / log(maximo / minimo), with the
    // fraction cut off. For 0.5 between 0.2 and 20 the ratio is 0.19897, so 0 to 800 gives 159.18
    // and 159, while 800 to 0 gives 640.8 and 640. A minimum below 0.001 counts as 0.001. A
    // maximum that does not exceed it acts as 0.002: 0.0015 gives log 1.5 / log 2 = 0.585, so 58.
    // Values outside the scale go to its ends.
    struct Caso {
        double valor, minimo, maximo;
        int p0, p1, posicion;
    } casos[] = {
        {0.5, 0.2, 20, 0, 800, 159},   {1, 0.2, 20, 0, 800, 279},      {7.5, 0.2, 20, 0, 800, 629},
        {0.2, 0.2, 20, 0, 800, 0},     {0.1, 0.2, 20, 0, 800, 0},      {20, 0.2, 20, 0, 800, 800},
        {25, 0.2, 20, 0, 800, 800},    {0.5, 0.2, 20, 100, 900, 259},  {0.5, 0.2, 20, 800, 0, 640},
        {0.0005, 0.0, 20, 0, 800, 0},  {0.001, 0.0, 20, 0, 800, 0},    {0.01, -1, 20, 0, 800, 186},
        {0.0015, 0, 0.001, 0, 100, 58}, {0.003, 0, 0, 0, 100, 100},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PosicionLogaritmica(c.valor, c.minimo, c.maximo, c.p0, c.p1), c.posicion)
            << c.valor << " " << c.minimo << " " << c.maximo << " " << c.p0 << " " << c.p1;
}

TEST_F(Resultados, LegendOnThePrintedPage)
{
    // 90 mm wide, y growing upward: S = 800.
    const auto dc = Leyenda(1000, -2000, 1900, -2200);
    // The scale is inset by 50 at both sides, so it starts at 1000 + 50 and is 900 - 100 = 800
    // long.
    const int32_t x = 1050;
    // The plan's initial objective of 0.2 lx opens the scale and is labelled with two decimals;
    // the other marks have fixed labels.
    const std::map<std::string, int32_t> esperadas{
        {"0.20", x},        {"0.5", x + 159}, {"1.0", x + 279}, {"3.0", x + 470}, {"5.0", x + 559},
        {"7.5", x + 629},   {"10", x + 679},  {"15", x + 750},  {"20", x + 800}};
    EXPECT_EQ(dc->Marcas(), esperadas);
    // Labels hang 14 mm below the top, centred on their mark; the marks run 12 to 5 mm below.
    const auto* medio = dc->Busca("0.5");
    ASSERT_NE(medio, nullptr);
    EXPECT_EQ(medio->y, -2140);
    EXPECT_EQ(medio->alineacion, plataforma::TA_CENTER | plataforma::TA_TOP);
    EXPECT_NE(std::find(dc->lineas.begin(), dc->lineas.end(),
                        std::pair<plataforma::Punto, plataforma::Punto>{{x + 159, -2120}, {x + 159, -2050}}),
              dc->lineas.end());
    const auto* unidad = dc->Busca("lx.");
    ASSERT_NE(unidad, nullptr);
    EXPECT_EQ(unidad->x, x + 800 + 30);
    const auto* titulo = dc->Busca("Leyenda:");
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->y, -2000);
    EXPECT_EQ(titulo->fuente.subrayado, 1);
    EXPECT_EQ(titulo->fuente.alto, -30);

    // 1980 band steps from the objective's position to the scale's end, 64 to 255.
    ASSERT_EQ(dc->rectangulos.size(), 1980u);
    EXPECT_EQ(dc->rectangulos.front().izquierda, x);
    EXPECT_EQ(dc->rectangulos.back().derecha, x + 800);
    EXPECT_EQ(dc->rectangulos.front().arriba, -2100);
    EXPECT_EQ(dc->rectangulos.front().abajo, -2050);
    EXPECT_EQ(dc->grises.front(), 64);
    EXPECT_EQ(dc->grises.back(), 255);
    EXPECT_TRUE(std::is_sorted(dc->grises.begin(), dc->grises.end()));
    // The frame runs 5 mm outside the band at both ends.
    EXPECT_EQ(dc->lineas.back(), (std::pair<plataforma::Punto, plataforma::Punto>{{1000, -2050}, {1000, -2100}}));
    // The background mode has to be opaque again after the legend, because whatever is drawn next
    // uses the same context.
    EXPECT_EQ(dc->ModoFondo(), plataforma::OPAQUE);
}

TEST_F(Resultados, LegendOfTheRtfPictureGrowsDownward)
{
    // 9 cm by 2.5 cm, drawn 3 mm inside: S = 740.
    const auto dc = Leyenda(30, 30, 870, 220);
    const int32_t x = 80;
    const std::map<std::string, int32_t> esperadas{
        {"0.20", x},      {"0.5", x + 147}, {"1.0", x + 258}, {"3.0", x + 435}, {"5.0", x + 517},
        {"7.5", x + 582}, {"10", x + 628},  {"15", x + 693},  {"20", x + 740}};
    EXPECT_EQ(dc->Marcas(), esperadas);
    EXPECT_EQ(dc->Busca("0.5")->y, 170);
    EXPECT_EQ(dc->rectangulos.front().arriba, 130);
    EXPECT_EQ(dc->rectangulos.front().abajo, 80);
}

TEST_F(Resultados, LegendAtTheEndsOfTheObjective)
{
    // An objective at the end of the scale leaves its own mark and a single step of the band.
    // Beyond the end, at 25 lx, the mark is held at the right end and no band is drawn.
    objetivos.luxPlano = 20;
    auto dc = Leyenda(0, 0, 900, 200);
    EXPECT_EQ(dc->Marcas(), (std::map<std::string, int32_t>{{"20", 50 + 800}}));
    EXPECT_EQ(dc->rectangulos.size(), 1u);
    objetivos.luxPlano = 25;
    dc = Leyenda(0, 0, 900, 200);
    EXPECT_EQ(dc->Marcas(), (std::map<std::string, int32_t>{{"25", 50 + 800}}));
    EXPECT_TRUE(dc->rectangulos.empty());

    // Below 0.001 lx the first steps sit black at the scale's left end.
    objetivos.luxPlano = 0.0005;
    dc = Leyenda(0, 0, 900, 200);
    EXPECT_EQ(dc->Marcas().at("0.00"), 50);
    EXPECT_EQ(dc->Marcas().at("0.01"), 50 + 186);
    EXPECT_EQ(dc->grises.front(), 0);
    EXPECT_EQ(dc->rectangulos.front().izquierda, 50);
    // From almost zero to 20 lx in steps of 0.01 makes 2000 rectangles.
    EXPECT_EQ(dc->rectangulos.size(), 2000u);
}

TEST_F(Resultados, LegendMarksCloseToTheObjectiveAreLeftOutButNotEachOther)
{
    // The two objectives enclose the limit: on a scale of 800 the 0.5 mark falls 13 units from
    // 0.47 and is dropped, but 22 units from 0.45 and is kept.
    objetivos.luxPlano = 0.47; // 0.5 lies 1.3 mm right of it
    EXPECT_EQ(Leyenda(0, 0, 900, 200)->Marcas().count("0.5"), 0u);
    objetivos.luxPlano = 0.45; // 2.2 mm
    EXPECT_EQ(Leyenda(0, 0, 900, 200)->Marcas().count("0.5"), 1u);
    objetivos.luxPlano = 0.2; // a 10 mm scale: 15 and 20 less than a millimetre apart
    // A width of 200 leaves a scale of 100, where 15 falls at 93 and 20 at 100. Only closeness to
    // the objective removes a mark, so both stay.
    const auto m = Leyenda(0, 0, 200, 200)->Marcas();
    EXPECT_EQ(m.at("15"), 50 + 93);
    EXPECT_EQ(m.at("20"), 50 + 100);
}

TEST_F(Resultados, TableCells)
{
    objetivos.uniformidadPlano = 40;
    objetivos.luxPlano = 0.5;
    objetivos.lumenesM2 = -1;
    DatosResultado d;
    d.uniformidad = 12.34;
    d.lumenesM2 = 3.25;
    d.luxMedio = 1.234;
    d.cubierta = 50;
    d.superficie = 200;
    auto filas = FilasTramas(objetivos, d);
    ASSERT_EQ(filas.size(), 4u);
    // 50 of 200 m² gives 25.0 %. The 3.25 lies exactly between two decimals and rounds to the even
    // digit, 3.2; the blank before it pads the number to four characters. Mean illuminance has no
    // objective, so that cell shows dashes.
    const std::vector<std::vector<std::string>> esperadas{
        {"Uniformidad:", "40.0 mx/mn.", "12.3 mx/mn"},
        {"Superficie cubierta:", "con 0.50 lx. o más", "25.0 % de 200.0 m²"},
        {"Lúmenes / m²:", "----", " 3.2 lm/m²"},
        {"Iluminación media:", "----", "1.23 lx"}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ((std::vector<std::string>{filas[i].etiqueta, filas[i].objetivo, filas[i].resultado}), esperadas[i]);

    // Objectives not given, a uniformity not calculated, an empty grid.
    objetivos.uniformidadPlano = -1;
    // Any negative objective counts as not given, not just -1, whereas 0 is a given value and
    // prints as 0.0.
    objetivos.luxPlano = -0.5;
    objetivos.lumenesM2 = 0;
    d.uniformidad = -1;
    d.cubierta = 0;
    d.superficie = 0;
    filas = FilasTramas(objetivos, d);
    EXPECT_EQ(filas[0].objetivo, "----");
    EXPECT_EQ(filas[0].resultado, "----");
    EXPECT_EQ(filas[1].objetivo, "----");
    // An empty grid has no surface to divide by, so the percentage becomes dashes while the
    // surface still prints, padded to four characters.
    EXPECT_EQ(filas[1].resultado, "---- % de  0.0 m²");
    EXPECT_EQ(filas[2].objetivo, " 0.0 lm/m²");

    // The volume table puts the covered surface first and has no row for mean illuminance.
    const auto volumen = FilasVolumen(objetivos, d);
    ASSERT_EQ(volumen.size(), 3u);
    EXPECT_EQ(volumen[0].etiqueta, "Superficie cubierta:");
    EXPECT_EQ(volumen[0].resultado, "---- % de  0.0 m²");
    EXPECT_EQ(volumen[1].etiqueta, "Uniformidad:");
    EXPECT_EQ(volumen[2].etiqueta, "Lúmenes / m²:");

    objetivos.factorMantenimiento = 0.8;
    EXPECT_EQ(LineaMantenimiento(objetivos), "Factor de Mantenimiento: 0.800");
    // Unlike the objectives, a maintenance factor of -0.5 is still printed; -1 is the value that
    // leaves the line out.
    objetivos.factorMantenimiento = -0.5;
    EXPECT_EQ(LineaMantenimiento(objetivos), "Factor de Mantenimiento: -0.500");
    objetivos.factorMantenimiento = -1;
    EXPECT_EQ(LineaMantenimiento(objetivos), std::nullopt);
}

TEST_F(Resultados, VolumeTakesThePlaneThatCoversLessPlaneOneOnATie)
{
    objetivos.luxPlano = 1;
    // Equal covered areas, plane 1 larger.
    auto t1 = TramaPorColumnas(0, [](int c) { return c < 4 ? 0.5 : 2.0; });
    auto t2 = TramaPorColumnas(1, [](int c) { return c < 4 ? -1.0 : 2.0; });
    const DatosResultado d1 = DatosTrama(*t1);
    const DatosResultado d2 = DatosTrama(*t2);
    ASSERT_GT(d1.cubierta, 0);
    ASSERT_EQ(d1.cubierta, d2.cubierta);
    ASSERT_GT(d1.superficie, d2.superficie);
    // Uniformity and lumens per m² of the volume come from the plan's statistics and not from
    // either grid, so values that no grid would give are planted here.
    common::ObtenEstadisticaPlano()->uniformidadPlano = 7;
    common::ObtenEstadisticaPlano()->lumenesM2 = 3;
    DatosResultado d = DatosVolumen(*t1, *t2);
    EXPECT_EQ(d.superficie, d1.superficie);
    EXPECT_EQ(d.uniformidad, 7);
    EXPECT_EQ(d.lumenesM2, 3);
    // With the arguments swapped the other surface comes back, so on a tie the first argument wins
    // whichever grid it is.
    EXPECT_EQ(DatosVolumen(*t2, *t1).superficie, d2.superficie);
    // Otherwise the plane that covers less.
    auto t3 = TramaPorColumnas(1, [](int c) { return c < 6 ? -1.0 : 2.0; });
    ASSERT_LT(DatosTrama(*t3).cubierta, d1.cubierta);
    EXPECT_EQ(DatosVolumen(*t1, *t3).superficie, DatosTrama(*t3).superficie);
}

namespace {

// Runs one section on a fresh context and a fresh Informe, so page numbers start at 1 again. The
// context is on the heap because the caller reads it after the Informe is gone.
std::unique_ptr<ContextoRegistro> Pagina(const std::function<void(Informe&)>& seccion)
{
    auto dc = std::make_unique<ContextoRegistro>();
    dc->anchoPorCiento = 45;
    Informe informe(*dc, 200, 287);
    seccion(informe);
    return dc;
}

// Gives the height of the first text that begins with inicio. A missing text is recorded as a
// failure and 0 returned, so the test goes on.
int32_t Y(const ContextoRegistro& dc, std::string_view inicio)
{
    for (const auto& t : dc.textos)
        if (t.texto.starts_with(inicio))
            return t.y;
    ADD_FAILURE() << inicio;
    return 0;
}

} // namespace

TEST_F(Resultados, PrintedPagesWithAndWithoutAMaintenanceFactor)
{
    auto t = TramaPorColumnas(0.85, [](int c) { return c * 0.5; });
    std::unique_ptr<ContextoRegistro> tramas[2], isolux[2];
    // Index 0 prints with a maintenance factor and index 1 without, on the same grid, so
    // differences between the two come from that line alone.
    for (int i = 0; i < 2; ++i) {
        objetivos.factorMantenimiento = i == 0 ? 0.8 : -1;
        tramas[i] = Pagina([&](Informe& informe) { informe.ImprimeTramas(t.get()); });
        isolux[i] = Pagina([&](Informe& informe) { informe.ImprimeIsolux(t.get()); });
        for (const auto& dc : {tramas[i].get(), isolux[i].get()}) {
            EXPECT_EQ(dc->Busca("Factor de Mantenimiento: 0.800") != nullptr, i == 0);
            EXPECT_NE(dc->Busca("Resolución del Cálculo: " + plataforma::FormatoC("%.2lf", t->paso) + " m."), nullptr);
            EXPECT_NE(dc->Busca("Página nº: 1"), nullptr);
            EXPECT_GT(Y(*dc, "Nota 1: Medidas"), Y(*dc, "Nota 2: "));
        }
    }
    EXPECT_NE(tramas[0]->Busca("Gráfico de tramas del plano a 0.85 m."), nullptr);
    EXPECT_NE(tramas[0]->Busca("Leyenda:"), nullptr);
    EXPECT_NE(isolux[0]->Busca("Curvas isolux en el plano a 0.85 m."), nullptr);
    EXPECT_EQ(isolux[0]->Busca("Leyenda:"), nullptr);
    // The tramas table moves 5 mm up; the isolux resolution line stays.
    EXPECT_EQ(Y(*tramas[1], "Objetivos") - Y(*tramas[0], "Objetivos"), 50);
    EXPECT_EQ(Y(*tramas[1], "Uniformidad:") - Y(*tramas[0], "Uniformidad:"), 50);
    EXPECT_EQ(Y(*isolux[1], "Resolución"), Y(*isolux[0], "Resolución"));
    // Rows 5 mm apart in the table's order, at their columns.
    const ContextoRegistro& dc = *tramas[0];
    const char* filas[] = {"Uniformidad:", "Superficie cubierta:", "Lúmenes / m²:", "Iluminación media:"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Y(dc, filas[i]), Y(dc, "Objetivos") - 100 - 50 * i) << filas[i];
        EXPECT_EQ(dc.Busca(filas[i])->x, 750) << filas[i];
    }
    EXPECT_EQ(dc.Busca("----")->x, 1100);
}

TEST_F(Resultados, PrintedVolumeOfTheProgramGrids)
{
    // ImprimeResultadoVolumetrico takes no grid and reads the program's two, so these have to
    // exist before the test grids are moved into them. They are freed right after printing, before
    // any check of the page.
    ASSERT_TRUE(calculation::CreaTramasPrograma());
    *calculation::TramaPlano1() = std::move(*TramaPorColumnas(0, [](int c) { return c < 4 ? 0.1 : 2.0; }));
    *calculation::TramaPlano2() = std::move(*TramaPorColumnas(1.75, [](int c) { return c * 0.5; }));
    objetivos.luxPlano = 1;
    common::ObtenEstadisticaPlano()->uniformidadPlano = -1;
    const auto dc = Pagina([](Informe& informe) { informe.ImprimeResultadoVolumetrico(); });
    calculation::LiberaTramasPrograma();
    // The title wraps, 6 mm a line; the head stands 30 mm below its last line.
    std::string titulo;
    int32_t ultima = 0;
    // The title is the text drawn at a height of -60. Its lines are joined with a blank after
    // each, which is why the expected title ends in one.
    for (const auto& t : dc->textos)
        if (t.fuente.alto == -60) {
            titulo += t.texto + " ";
            ultima = t.y;
        }
    EXPECT_EQ(titulo, "RESULTADO DEL ALUMBRADO ANTIPÁNICO EN EL VOLUMEN DE 0.00 m. a 1.75 m. ");
    // The last title line lies below the first, which shows that the title did wrap.
    EXPECT_LT(ultima, Y(*dc, "RESULTADO"));
    const int32_t cabeza = Y(*dc, "Objetivos");
    EXPECT_EQ(cabeza, ultima - 300);
    // The first row hangs 100 below the head and the next ones follow every 60, wider than the 50
    // of the tramas table.
    EXPECT_EQ(Y(*dc, "Superficie cubierta:"), cabeza - 100);
    EXPECT_EQ(Y(*dc, "Uniformidad:"), cabeza - 160);
    EXPECT_EQ(Y(*dc, "Lúmenes / m²:"), cabeza - 220);
    EXPECT_EQ(dc->Busca("con 1.00 lx. o más")->x, 770);
    EXPECT_EQ(dc->Busca("----")->x, 1200) << "uniformity not calculated";
}
