#include "catalogue/documents/LineasTexto.h"
#include "plataforma/dibujo/ContextoPintor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sstream>

using namespace catalogue;

namespace {

using Lineas = std::vector<std::string>;

// Ten units a character (UTF-8 characters, not bytes); counts the measurements.
struct DiezPorCaracter {
    int* medidas = nullptr;
    int32_t operator()(std::string_view s) const
    {
        if (medidas)
            ++*medidas;
        int32_t n = 0;
        for (const char c : s)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10 : 0;
        return n;
    }
};

// The image a context paints on, built before the context.
struct ConImagen {
    QImage imagen{10, 10, QImage::Format_RGB32};
};

// A context that keeps the texts it is asked to write, with their device points.
class ContextoRegistro : private ConImagen, public plataforma::ContextoImagen {
public:
    ContextoRegistro()
        : ContextoImagen(imagen)
    {
    }
    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override
    {
        escritos.push_back({x, y, std::string(texto)});
    }
    struct Escrito {
        int32_t x, y;
        std::string texto;
        friend bool operator==(const Escrito&, const Escrito&) = default;
    };
    std::vector<Escrito> escritos;
};

std::string Palabras(const Lineas& lineas)
{
    std::string s;
    for (const auto& l : lineas) {
        std::istringstream in(l);
        std::string w;
        while (in >> w)
            s += w + " ";
    }
    return s;
}

} // namespace

TEST(PartirTextoEnLineas, CutsAtTheLastBlankThatFits)
{
    const struct {
        const char* texto;
        int32_t ancho;
        Lineas lineas;
    } casos[] = {
        {"uno dos tres", 80, {"uno dos", "tres"}},   // only the first two words fit
        {"uno dos tres", 120, {"uno dos tres"}},     // a text that fits: one line
        {"uno dos", 40, {"uno", "dos"}},             // the blank after the prefix is dropped
        {"uno  dos", 40, {"uno", "dos"}},            // every blank before the cut too
        {"uno dos\t", 40, {"uno", "dos"}},           // and controls at the end
        {"", 50, {""}},                              // an empty text: one empty line
        {"aa bb cc dd", 50, {"aa", "bb", "cc dd"}}, // the last blank of the last prefix measured
        {"ñandú ñu", 60, {"ñandú", "ñu"}},           // characters, not bytes
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(PartirTextoEnLineas(c.texto, c.ancho, DiezPorCaracter{}), c.lineas);
    }
}

TEST(PartirTextoEnLineas, AWordWiderThanTheWidthIsCutAndTheSplitEnds)
{
    // 300 characters without a blank at 100 characters a line.
    const std::string palabra(300, 'x');
    EXPECT_EQ(PartirTextoEnLineas(palabra, 1000, DiezPorCaracter{}),
              (Lineas{std::string(100, 'x'), std::string(100, 'x'), std::string(100, 'x')}));
    // Not even one character fits: one character a line, never none.
    EXPECT_EQ(PartirTextoEnLineas("abc", 5, DiezPorCaracter{}), (Lineas{"a", "b", "c"}));
    // A long word among short ones, and an accented run never split inside a character.
    EXPECT_EQ(PartirTextoEnLineas("ab ccccccc d", 40, DiezPorCaracter{}),
              (Lineas{"ab", "cccc", "ccc", "d"}));
    EXPECT_EQ(PartirTextoEnLineas("ééééé", 20, DiezPorCaracter{}), (Lineas{"éé", "éé", "é"}));
}

TEST(PartirTextoEnLineas, ManyLinesAndEveryWordKept)
{
    std::string texto;
    for (int i = 0; i < 120; ++i)
        texto += "palabra" + std::to_string(i) + (i % 7 ? " " : "  ");
    for (const int32_t ancho : {110, 150, 333, 1000}) {
        SCOPED_TRACE(ancho);
        int medidas = 0;
        const Lineas lineas = PartirTextoEnLineas(texto, ancho, DiezPorCaracter{&medidas});
        EXPECT_EQ(Palabras(lineas), Palabras({texto}));
        for (const auto& l : lineas)
            EXPECT_LE(DiezPorCaracter{}(l), ancho) << l;
        if (ancho == 110) {
            EXPECT_GT(lineas.size(), 100u); // well beyond fifty lines
        }
        // Halving: a line costs about log2 of the rest, not its length.
        EXPECT_LT(medidas, static_cast<int>(lineas.size()) * 14);
    }
}

TEST(PartirTextoEnLineas, MeasuresWithTheContextFont)
{
    ContextoRegistro dc;
    plataforma::FuenteLogica f;
    f.nombre = "Times New Roman";
    f.alto = -40;
    dc.PonFuente(f);
    const std::string texto = "Luminaria de emergencia con autonomía de una hora y piloto testigo";
    const int32_t ancho = dc.MideTexto("Luminaria de emergencia").ancho;
    const Lineas lineas = PartirTextoEnLineas(texto, ancho, dc);
    ASSERT_GT(lineas.size(), 2u);
    EXPECT_EQ(lineas[0], "Luminaria de emergencia");
    for (const auto& l : lineas)
        EXPECT_LE(dc.MideTexto(l).ancho, ancho) << l;
}

TEST(ImprimeLineas, NinetyApartOnTheScaledGrid)
{
    ContextoRegistro dc;
    using E = ContextoRegistro::Escrito;
    EXPECT_EQ(ImprimeLineas(dc, 400, 1000, {"a", "b", "c"}, 1.0f, 1.0f), 1180);
    EXPECT_EQ(dc.escritos, (std::vector<E>{{400, 1000, "a"}, {400, 1090, "b"}, {400, 1180, "c"}}));

    dc.escritos.clear();
    // Scales truncate toward zero: 401 x 0.5 = 200.5 -> 200, 1090 x 0.77 = 839.3 -> 839.
    EXPECT_EQ(ImprimeLineas(dc, 401, 1000, {"", "b"}, 0.5f, 0.77f), 1090);
    EXPECT_EQ(dc.escritos, (std::vector<E>{{200, 770, ""}, {200, 839, "b"}}));

    EXPECT_EQ(ImprimeLineas(dc, 400, 500, {}, 1.0f, 1.0f), 500);
}
