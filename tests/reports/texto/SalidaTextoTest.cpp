/*
 * Checks line breaking, the text cursor, alignment, justification, paragraphs and font selection
 * against a drawing context with fixed measures, so that every expected position can be worked out
 * by hand. ContextoFalso records each text written together with the alignment and justification
 * in force at that moment. The printing functions return the text that did not fit, or nothing
 * when all was written, and leave a cursor that the next call can continue from. That cursor is
 * read through functions without a context argument, so the order of the calls within a test
 * matters.
 */
#include "reports/texto/SalidaTexto.h"
#include "reports/texto/TipoFuente.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace reports;
using namespace plataforma;

namespace {

// Every character 10 units wide (justification added), lines 12 high; records the texts.
class ContextoFalso : public ContextoDibujo {
public:
    struct Escrito {
        int32_t x, y;
        std::string texto;
        unsigned alineacion;
        int32_t extra, cortes;
    };
    std::vector<Escrito> escritos;

    double PuntosPorPulgadaX() const override { return 96; }
    double PuntosPorPulgadaY() const override { return 96; }
    // The figures have empty bodies because only text output is examined here.
    void LineaA(int32_t, int32_t) override {}
    void Polilinea(const std::vector<Punto>&) override {}
    void Poligono(const std::vector<Punto>&) override {}
    void DibujaRectangulo(const Rectangulo&) override {}
    void Elipse(const Rectangulo&) override {}
    void Arco(const Rectangulo&, Punto, Punto) override {}
    void RellenaRectangulo(const Rectangulo&, const Brocha&) override {}
    void RellenaRegion(const Region&, const Brocha&) override {}
    void EnmarcaRegion(const Region&, const Brocha&, int32_t, int32_t) override {}
    void EscribeTexto(int32_t x, int32_t y, std::string_view t) override
    {
        escritos.push_back({x, y, std::string(t), AlineacionTexto(), E().extraJustificacion,
                            E().cortesJustificacion});
    }
    Tamano MideTexto(std::string_view t) const override
    {
        int32_t n = 0;
        for (unsigned char c : t)
            n += (c & 0xC0) != 0x80;
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so "ñ" is 10 wide although it takes
        // two bytes.
        return {n * 10, 12};
    }
    MetricasTexto Metricas() const override { return {12, 12 - descenso, descenso, ' '}; }
    // Can be changed by a test. The ascent is worked out from it, so the line height stays 12 even
    // when the descent is set to 30.
    int32_t descenso = 2;
};

CorteTexto Corte(std::string_view texto, int32_t ancho)
{
    return BuscaCorte(texto, ancho, [&](size_t largo, int32_t limite) {
        int32_t n = 0;
        for (unsigned char c : texto.substr(0, largo))
            n += (c & 0xC0) != 0x80;
        // Lengths are in bytes but widths in characters. The comparison is strict, so a text
        // exactly as wide as the limit does not fit: four characters are 40 wide and fail against
        // 40.
        return n * 10 < limite;
    });
}

} // namespace

TEST(SalidaTexto, BreakingTable)
{
    // The line length and the start of the rest differ by one when the break falls on a blank,
    // which is dropped. In "aaaa bbbb" with 60, five characters fit and the blank at 4 gives 4 and
    // 5. A blank at the start is not used, as it would leave an empty line. At least one character
    // is always taken, or a caller looping over the rest would never finish. For "ñññ ñ" with 25,
    // two characters fit, which are four bytes.
    const struct {
        const char* nombre;
        const char* texto;
        int32_t ancho;
        size_t linea;
        size_t resto;
    } casos[] = {
        {"at the last blank that fits", "aaaa bbbb", 60, 4, 5},
        {"exact fit still breaks", "aaaa", 40, 3, 3},
        {"word wider than the line", "abcdefgh", 35, 3, 3},
        {"two blanks: the first stays", "aa  bb", 35, 3, 4},
        {"blank only at the start", " abcdef", 35, 3, 3},
        {"character wider than the line", "WWW", 5, 1, 1},
        {"no width at all", "WWW", 0, 1, 1},
        {"UTF-8 characters stay whole", "ñññ ñ", 25, 4, 4},
    };
    for (const auto& c : casos) {
        const CorteTexto r = Corte(c.texto, c.ancho);
        EXPECT_EQ(r.largoLinea, c.linea) << c.nombre;
        EXPECT_EQ(r.inicioResto, c.resto) << c.nombre;
    }
}

TEST(SalidaTexto, PrintedTextMovesTheCursor)
{
    ContextoFalso dc;
    // Fits: written whole, the cursor right after it.
    EXPECT_FALSE(ImprimeTexto(dc, 100, 50, "abc", 200));
    EXPECT_EQ(CursorTextoX(), 130);
    EXPECT_EQ(CursorTextoY(), 50);
    EXPECT_EQ(dc.escritos.back().alineacion, TA_BASELINE | TA_LEFT);
    // Exactly as wide as the room: broken, the cursor on the next line.
    const auto resto = ImprimeTexto(dc, -1, -1, "ab cd", 180);
    ASSERT_TRUE(resto);
    EXPECT_EQ(*resto, "cd");
    EXPECT_EQ(dc.escritos.back().texto, "ab");
    EXPECT_EQ(dc.escritos.back().x, 130);
    EXPECT_EQ(CursorTextoX(), 0);
    EXPECT_EQ(CursorTextoY(), 62);
    // y grows upwards in the metric mode: the next line lies below.
    dc.PonModoMapeo(MM_LOMETRIC);
    ImprimeTexto(dc, 0, 500, "ab cd", 50);
    EXPECT_EQ(CursorTextoY(), 488);
    NuevaLineaTexto(dc);
    EXPECT_EQ(CursorTextoY(), 476);
    EXPECT_EQ(dc.AlineacionTexto(), TA_LEFT | TA_TOP); // the context as it was
}

TEST(SalidaTexto, AlignedTextLeavesTheCursorByAlignment)
{
    ContextoFalso dc;
    // Right alignment draws from the right edge and leaves the cursor at the start of the text,
    // 300 - 30 = 270, on the same line. Centring moves on to the next line instead, and left
    // alignment leaves the cursor after the text.
    EXPECT_FALSE(ImprimeTextoAlineado(dc, 100, 40, "abc", 300, 2));
    EXPECT_EQ(dc.escritos.back().x, 300);
    EXPECT_EQ(dc.escritos.back().alineacion, TA_BASELINE | TA_RIGHT);
    EXPECT_EQ(CursorTextoX(), 270);
    EXPECT_EQ(CursorTextoY(), 40);

    EXPECT_FALSE(ImprimeTextoAlineado(dc, 100, 40, "abc", 301, 6));
    EXPECT_EQ(dc.escritos.back().x, 200); // 100 + 201 / 2
    EXPECT_EQ(CursorTextoX(), 0);
    EXPECT_EQ(CursorTextoY(), 52);

    EXPECT_FALSE(ImprimeTextoAlineado(dc, 100, 40, "abc", 300, 0));
    EXPECT_EQ(CursorTextoX(), 130);

    // The room is 60 and the text 70 wide. Once a text is broken the cursor goes to the next line,
    // even with right alignment.
    const auto resto = ImprimeTextoAlineado(dc, 100, 40, "abc def", 160, 2);
    ASSERT_TRUE(resto);
    EXPECT_EQ(*resto, "def");
    EXPECT_EQ(dc.escritos.back().texto, "abc");
    EXPECT_EQ(CursorTextoY(), 52);
}

TEST(SalidaTexto, JustifiedLinesSpreadTheRoomOverTheBlanks)
{
    ContextoFalso dc;
    EXPECT_FALSE(ImprimeTextoJustificado(dc, 0, 20, "abcd", 40)); // equal fits here
    // From 10 to 120 there is room for 110. "ab cd ef" takes 80, so the remaining 30 are shared
    // between its two blanks.
    const auto resto = ImprimeTextoJustificado(dc, 10, 20, "ab cd ef ghij", 120);
    ASSERT_TRUE(resto);
    EXPECT_EQ(*resto, "ghij");
    const auto& e = dc.escritos.back();
    EXPECT_EQ(e.texto, "ab cd ef");
    EXPECT_EQ(e.extra, 110 - 80);
    EXPECT_EQ(e.cortes, 2);
    EXPECT_EQ(CursorTextoX(), 10); // the next line starts at the same x
    EXPECT_EQ(CursorTextoY(), 32);
}

TEST(SalidaTexto, ParagraphStopsWhenTheBoxIsFull)
{
    ContextoFalso dc;
    const auto todo = ImprimeParrafo(dc, "aa bb cc dd", {0, 0, 55, 200}, 0);
    EXPECT_FALSE(todo);
    ASSERT_EQ(dc.escritos.size(), 2u);
    EXPECT_EQ(dc.escritos[0].texto, "aa bb");
    EXPECT_EQ(dc.escritos[0].y, 12);
    EXPECT_EQ(dc.escritos[1].texto, "cc dd");
    EXPECT_EQ(dc.escritos[1].y, 24);

    dc.escritos.clear();
    const auto resto = ImprimeParrafo(dc, "aa bb cc dd", {0, 0, 55, 10}, 0);
    ASSERT_TRUE(resto);
    EXPECT_EQ(*resto, "cc dd");
    EXPECT_EQ(dc.escritos.size(), 1u);
    EXPECT_FALSE(ImprimeParrafo(dc, std::nullopt, {0, 0, 55, 10}, 0));
}

TEST(SalidaTexto, ParagraphLinesStayInTheBoxWhicheverWayYGrows)
{
    const struct {
        int32_t modo, arriba, abajo, signo;
    } casos[] = {{MM_TEXT, 100, 400, 1}, {MM_LOMETRIC, -100, -400, -1}};
    for (const auto& c : casos) {
        ContextoFalso dc;
        dc.descenso = 30;
        dc.PonModoMapeo(c.modo);
        // The width of 25 holds one two-letter word per line, so six lines use up "aa" to "ff".
        // The large descent matters: a baseline at 380 would itself lie inside a box that ends at
        // 400.
        const auto resto = ImprimeParrafo(dc, "aa bb cc dd ee ff gg hh ii jj kk ll", {0, c.arriba, 25, c.abajo}, 40);
        ASSERT_TRUE(resto) << c.modo;
        EXPECT_EQ(*resto, "gg hh ii jj kk ll") << c.modo;
        // Baselines 40 apart from 40 below the top; the next one (380 + 30 of descent) would overrun.
        std::vector<int32_t> bases;
        for (const auto& e : dc.escritos)
            bases.push_back(e.y);
        EXPECT_EQ(bases, (std::vector<int32_t>{140 * c.signo, 180 * c.signo, 220 * c.signo, 260 * c.signo,
                                               300 * c.signo, 340 * c.signo}))
            << c.modo;
    }
}

TEST(SalidaTexto, MarginsBelongToTheirContext)
{
    ContextoFalso corte, informe;
    // A right limit of -1 in the calls below stands for the context's own margin. The left margin
    // of 5 shows only after a break, when the cursor returns to it.
    PonMargenesTexto(corte, 5, 40, 0, 100);
    // The other context has no right margin: its text goes whole.
    EXPECT_FALSE(ImprimeTexto(informe, 0, 10, "abcdefgh", -1));
    const auto resto = ImprimeTexto(corte, 0, 10, "abcdefgh", -1);
    ASSERT_TRUE(resto);
    EXPECT_EQ(CursorTextoX(), 5);
    NuevaLineaTexto(informe);
    EXPECT_EQ(CursorTextoX(), 0);
}

TEST(SalidaTexto, NarrowRoomStillEndsTheLoop)
{
    ContextoFalso dc;
    RestoTexto resto = std::string_view("WWWW");
    int lineas = 0;
    // The limit of ten passes makes a break that takes no characters show up as a failed count
    // instead of an endless loop.
    while (resto && lineas < 10) {
        resto = ImprimeTexto(dc, 0, -1, *resto, 5);
        ++lineas;
    }
    EXPECT_EQ(lineas, 4);
}

TEST(SalidaTexto, MeasuresAndLineCounts)
{
    ContextoFalso dc;
    // The height is in the high 16 bits and the width in the low ones.
    EXPECT_EQ(TamanoTexto(dc, "abc"), (12u << 16) | 30u);
    // Only the first two characters are measured. They are 20 wide, which fits in 21 but not in
    // 20.
    EXPECT_TRUE(CabeTexto(dc, "abcdef", 2, 21));
    EXPECT_FALSE(CabeTexto(dc, "abcdef", 2, 20));
    // An exact fill counts as full lines here: a width of 250 over 100 needs three lines, and 200
    // needs two.
    EXPECT_EQ(LineasTexto(dc, 0, std::string(25, 'x'), 100), 3);
    EXPECT_EQ(LineasTexto(dc, 0, std::string(20, 'x'), 100), 2);
    EXPECT_TRUE(EsSeparadorTexto(' '));
    EXPECT_TRUE(EsSeparadorTexto(0));
    EXPECT_FALSE(EsSeparadorTexto('-'));
}

TEST(TipoFuente, WeightStyleAndSelection)
{
    ContextoFalso dc;
    const FuenteLogica inicial = dc.FuenteActual();
    TipoFuente f("Arial", -40, 0);
    EXPECT_EQ(f.Descripcion().calidad, 2);
    EXPECT_EQ(f.Descripcion().pasoYFamilia, 18);
    // Weights above the range are cut to 900, while a negative one is ignored and leaves the
    // previous weight in place.
    f.PonPeso(1000);
    EXPECT_EQ(f.Descripcion().peso, 900);
    f.PonPeso(-5);
    EXPECT_EQ(f.Descripcion().peso, 900);
    EXPECT_EQ(dc.FuenteActual(), inicial); // not selected: no context touched
    f.Selecciona(dc);
    EXPECT_EQ(dc.FuenteActual().nombre, "Arial");
    // Once the font is selected, changes reach the context at once, without selecting it again.
    // Libera gives the context back the font it had before.
    f.PonPeso(700);
    f.PonCursiva(1);
    EXPECT_EQ(dc.FuenteActual().peso, 700);
    EXPECT_EQ(dc.FuenteActual().cursiva, 1);
    f.PonColores(ColorRGB(1, 2, 3), ColorNinguno, -1);
    EXPECT_EQ(dc.ColorTexto(), ColorRGB(1, 2, 3));
    EXPECT_EQ(dc.ColorFondo(), ColorRGB(255, 255, 255));
    f.Libera();
    EXPECT_EQ(dc.FuenteActual(), inicial);
    TipoFuente larga(std::string(40, 'x'));
    // Windows font descriptions hold 32 characters for the face name including the terminator, so
    // 31 remain.
    EXPECT_EQ(larga.Descripcion().nombre.size(), 31u);
    EXPECT_EQ(larga.Descripcion().nombre, std::string(31, 'x'));
}
