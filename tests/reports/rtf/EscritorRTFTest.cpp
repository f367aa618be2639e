/*
 * Drives the RTF writer and compares the exact bytes it leaves on disk, from the header and page
 * set-up to paragraphs, tabbed lines, tables, breaks and pictures. Most tests hand a lambda to
 * Documento, which runs it on a fresh writer, confirms the document and returns the file. Lengths
 * go in as centimetres and come out as twips, 567 to the centimetre. Calls answer with a code, 0
 * for success, that Estado also reports after a failure. Fonts, colours, tab stops and columns
 * must be added before the calls that use them, and a document reaches its final name only once it
 * is confirmed.
 */
#include "core/CarpetaTemporalTest.h"
#include "core/GruposRTF.h"
#include "core/LimiteEscritura.h"
#include "plataforma/dibujo/Metafichero.h"
#include "plataforma/base/ModuloRecursos.h"
#include "reports/rtf/AlineacionRTF.h"
#include "reports/rtf/RTF.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace reports;

namespace {

// Runs `cuerpo` on a fresh writer and returns the bytes of the file it wrote.
std::string Documento(const std::function<void(RTF&)>& cuerpo)
{
    CarpetaTemporalTest dir;
    {
        // The inner scope ends the writer before the file is read. Confirma has to come first,
        // because a document that was not confirmed never appears under its name. The body need
        // not be a complete RTF document, which lets the tests compare fragments.
        RTF rtf(dir / "doc.rtf");
        EXPECT_EQ(rtf.Estado(), 0);
        cuerpo(rtf);
        rtf.Confirma();
    }
    return dir.Lee("doc.rtf");
}

} // namespace

TEST(EscritorRTF, HeaderWithFontsAndColours)
{
    const auto doc = Documento([](RTF& r) {
        r.AnadeFuente("roman", "Times New Roman");
        r.AnadeFuente("swiss", "Arial");
        // Black and white already hold places 1 and 2, and place 0 is the empty entry before the
        // first semicolon, so the first colour added gets 3. Colours are numbered by position;
        // merging equal ones would shift the numbers that follow.
        EXPECT_EQ(r.AnadeColor(0, 0, 0), 3); // a colour already there is added again
        EXPECT_EQ(r.EscribeCabeceraDocumento(1.0, "ansi"), 0);
    });
    EXPECT_EQ(doc, "{\\rtf1\\ansi\\deff0\n{\\fonttbl\n"
                   "{\\f0\\froman\\fcharset0\\fprq0 Times New Roman;}\n"
                   "{\\f1\\fswiss\\fcharset0\\fprq0 Arial;}\n}\n"
                   "{\\colortbl;\n\\red0\\green0\\blue0;\n\\red255\\green255\\blue255;\n"
                   "\\red0\\green0\\blue0;\n\n}\n");
}

TEST(EscritorRTF, WithoutFontsNoFontTableAndEmptyFontPiece)
{
    const auto doc = Documento([](RTF& r) {
        r.EscribeCabeceraDocumento(1.0, "ansi");
        r.EscribeParrafo("x", 0, 0, 0, 0, "Izquierda");
    });
    // With no font chosen the whole font piece is left out, size and colour included, and the
    // header drops \\deff0 along with the table.
    EXPECT_EQ(doc, "{\\rtf1\\ansi{\\colortbl;\n\\red0\\green0\\blue0;\n"
                   "\\red255\\green255\\blue255;\n\n}\n"
                   "{\\pard\\plain \\li0 \\ri0 \\ql x\\par}\n");
}

TEST(EscritorRTF, ColoursAndFontsAreFoundAsThePartSays)
{
    CarpetaTemporalTest dir;
    RTF r(dir / "c.rtf");
    // The result is the colour's place in the table, and 0 means that it is not there.
    EXPECT_EQ(r.EligeColor(0, 0, 0), 1);
    EXPECT_EQ(r.EligeColor(255, 255, 255), 2);
    EXPECT_EQ(r.EligeColor(1, 2, 3), 0);
    EXPECT_FALSE(r.EligeFuente("Tms Rmn")); // no font ever added
    r.AnadeFuente("roman", "Tms Rmn");
    ASSERT_TRUE(r.EligeFuente("tms rmn"));
    r.FuenteActual()->PonTamano(10);
    r.FuenteActual()->PonNegrita(true);
    r.FuenteActual()->PonColor(3);
    // Choosing a font again, even the current one, puts its attributes back to their defaults:
    // size 24 in half-points (12 pt), colour 1, no bold. Settings must therefore be made after the
    // choice. The name keeps the spelling it was added with, whatever case was asked for.
    ASSERT_TRUE(r.EligeFuente("TMS RMN"));
    const FuenteRTF& f = *r.FuenteActual();
    EXPECT_EQ(f.Nombre(), "Tms Rmn");
    EXPECT_EQ(f.Tamano(), 24u);
    EXPECT_EQ(f.Color(), 1u);
    EXPECT_FALSE(f.Negrita());
    // A failed search returns false and leaves the earlier font current.
    EXPECT_FALSE(r.EligeFuente("Arial"));
    EXPECT_EQ(r.FuenteActual()->Nombre(), "Tms Rmn");
}

TEST(EscritorRTF, PageSetUpInTwipsWithHalvesRoundedAwayFromZero)
{
    const auto doc = Documento([](RTF& r) {
        r.PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 0.5, 0.5, true, true, 1);
        // The width is kept in centimetres as given; rounding to twips happens in the text
        // written.
        EXPECT_NEAR(r.AnchoPapel(), 21.0, 1e-9);
        BordesRTF b;
        // Sides that are not switched on write nothing. Each one written has its own width and
        // colour number.
        b.superior = b.derecho = true;
        b.anchoSuperior = 10;
        b.colorSuperior = 1;
        b.anchoDerecho = 20;
        b.colorDerecho = 3;
        r.PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 0.5, 0.5, false, true, 3, b);
    });
    // 1.5 cm is 850.5 twips and gives 851, 0.5 cm is 283.5 and gives 284, and 29.7 cm is 16839.9
    // and gives 16840. The second call, with its first flag off and a start at 3, is the one that
    // writes the words restarting the page numbers.
    EXPECT_EQ(doc, "\\paperw11907\\paperh16840\n\\margl851\\margr851\\margt851\\margb851\n"
                   "\\headery284\\footery284\\ftnbj\\ftnrstpg\n"
                   "\\paperw11907\\paperh16840\n\\margl851\\margr851\\margt851\\margb851\n"
                   "\\headery284\\footery284\\ftnbj\\ftnrstpg\\pgnrestart\\pgnstarts3\n"
                   "\\pgbrdrfoot\\pgbrdrt\\brdrs\\brdrw10\\brdrcf1"
                   "\\pgbrdrr\\brdrs\\brdrw20\\brdrcf3\n");
}

TEST(EscritorRTF, HeaderAndFooterTabsFollowTheTextWidth)
{
    const auto doc = Documento([](RTF& r) {
        // Default page: T = 8505 twips, the centre tab at 3969.
        r.EscribeCabeceraPagina(std::nullopt, std::nullopt, std::nullopt, false, "Centro");
        // The header above was written before any font existed and so carries no font piece; the
        // footer, written after the choice, does.
        r.AnadeFuente("swiss", "Arial");
        r.EligeFuente("Arial");
        // The last two arguments ask for the page number and say where it goes, in any case of
        // letters. Here its field takes the centre place, where no text was given.
        r.EscribePiePagina("izq", std::nullopt, "der", true, "centro");
    });
    // The text is 15 cm wide, and the stops fall at 0.5, 7 and 14.5 cm: 14.5 x 567 = 8221.5,
    // written as 8222. A missing text still writes its \\tab, or the texts after it would move to
    // the wrong stop.
    EXPECT_EQ(doc, "\n{\\header \\pard\\plain\\tx284\\tqc\\tx3969\\tqr\\tx8222 "
                   "\\tab \\tab \\tab \\par\n}\n"
                   "\n{\\footer \\pard\\plain\\tx284\\tqc\\tx3969\\tqr\\tx8222 "
                   "\\f0 \\fs24 \\cf1 \\tab izq \\tab {\\field {\\*\\fldinst {PAGE}}{\\fldrslt}}"
                   "\\tab der \\par\n}\n");
}

TEST(EscritorRTF, ParagraphPieces)
{
    const auto doc = Documento([](RTF& r) {
        r.AnadeFuente("swiss", "Arial");
        r.EligeFuente("Arial");
        // A reference to the writer's current font: changes made through it show in the next
        // paragraph written.
        FuenteRTF& f = *r.FuenteActual();
        f.PonSubrayado(true);
        f.PonCursiva(true);
        // The -1 for the space after writes no \\sa word, just as 0 does for the space before.
        r.EscribeParrafo("a", 1.0, 0, 0, -1, "Derecha");
        f.PonSubrayado(false);
        f.PonNegrita(true);
        BordesRTF b;
        b.inferior = true;
        b.anchoInferior = 15;
        b.colorInferior = 1;
        // The right limit is a position measured from the left of the text, not an indent: 10 cm
        // of a 15 cm width leaves 5 cm, \\ri2835. A limit of 0 stands for the full width and gives
        // \\ri0, as in the paragraph above.
        r.EscribeParrafoConBordes("b", 0, 10.0, 0.2, 0.3, "justificado", b);
        r.TerminaParrafo();
    });
    EXPECT_EQ(doc, "{\\pard\\plain \\li567 \\ri0 \\f0 \\fs24 \\cf1 \\ulw \\i \\qr a\\par}\n"
                   "{\\pard\\plain \\brdrb\\brdrs\\brdrw15\\brdrcf1\\sb113 \\sa170 \\li0 \\ri2835 "
                   "\\f0 \\fs24 \\cf1 \\b \\i \\qj b\\par}\n"
                   "\\pard\\f0 \\fs24 \\cf1 \\b \\i \\par");
}

TEST(EscritorRTF, TabbedLinesNeedTabStops)
{
    CarpetaTemporalTest dir;
    {
        RTF r(dir / "t.rtf");
        // Without tab stops the call answers 5, yet the line is still written, as the file shows.
        // This code does not prevent the document from being confirmed at the end.
        EXPECT_EQ(r.EscribeLineaTabulada("a", 0, 0), 5);
        EXPECT_EQ(r.Estado(), 5);
        r.AnadeTabulacion(1.0, "Izquierda");
        r.AnadeTabulacion(2.0, "CENTRO");
        r.AnadeTabulacion(3.0, "Derecha");
        // "Abajo" is no tab alignment, so this stop is written like a left one, with no alignment
        // word before its \\tx.
        r.AnadeTabulacion(4.0, "Abajo");
        EXPECT_EQ(r.EscribeLineaTabulada("b\\tab c", 0.1, 0), 0);
        // The stops belong to the writer and not to one line; they stay in force until they are
        // cleared.
        r.LimpiaTabulaciones();
        EXPECT_EQ(r.EscribeLineaTabulada("d", 0, 0), 5);
        EXPECT_TRUE(r.Confirma());
    }
    EXPECT_EQ(dir.Lee("t.rtf"), "\\pard\\plain a\\par"
                                "\\pard\\plain\\sb57 \\tx567\\tqc\\tx1134\\tqr\\tx1701\\tx2268 b\\tab c\\par"
                                "\\pard\\plain d\\par");
}

TEST(EscritorRTF, TextAfterAControlWordDoesNotContinueIt)
{
    // Without a current font the text follows "\\plain" or a tab stop's "\\txN" directly.
    const struct {
        const char* texto;
        bool tabulacion;
        const char* bytes;
    } casos[] = {
        {"Texto", false, "\\pard\\plain Texto\\par"},
        {"9 lx", true, "\\pard\\plain\\tx1134 9 lx\\par"},
        {"-5", true, "\\pard\\plain\\tx1134 -5\\par"},
        {" dos", false, "\\pard\\plain  dos\\par"},  // the blank that ends the word is swallowed
        {"\\tab x", true, "\\pard\\plain\\tx1134\\tab x\\par"},
        {"{\\b x}", false, "\\pard\\plain{\\b x}\\par"},
        {"\xc3\xa9", false, "\\pard\\plain\xe9\\par"},
    };
    for (const auto& c : casos) {
        const auto doc = Documento([&](RTF& r) {
            if (c.tabulacion)
                r.AnadeTabulacion(2.0, "Izquierda");
            r.EscribeLineaTabulada(c.texto, 0, 0);
        });
        // A blank is put in where the text could be read as part of the word before it: "9 lx"
        // straight after \\tx1134 would become \\tx11349. Text starting with a backslash, a brace
        // or an accented letter ends the word by itself and gets no blank.
        EXPECT_EQ(doc, c.bytes) << c.texto;
    }
    // A font piece ends with its own blank.
    const auto conFuente = Documento([](RTF& r) {
        r.AnadeFuente("swiss", "Arial");
        r.EligeFuente("Arial");
        r.AnadeTabulacion(2.0, "Izquierda");
        r.EscribeLineaTabulada("Texto", 0, 0);
    });
    EXPECT_EQ(conFuente, "\\pard\\plain\\tx1134\\f0 \\fs24 \\cf1 Texto\\par");
}

TEST(EscritorRTF, TableRowsCellsAndFailures)
{
    CarpetaTemporalTest dir;
    {
        RTF r(dir / "t.rtf");
        // 4 means that no table is open.
        EXPECT_EQ(r.EscribeCelda(1, "x"), 4);
        // 3 stands for a column problem: here the table asks for a column that was never added,
        // and below the cells lie outside 1 to 3.
        EXPECT_EQ(r.IniciaTabla(1, "Centro"), 3);
        r.AnadeColumna("Centro", "Izquierda", 2.0);
        r.AnadeColumna("Abajo", "Centro", 3.0);
        // The arguments are vertical alignment, horizontal alignment and width. An unknown
        // vertical name falls back to the top, \\clvertalt.
        r.AnadeColumna("nada", "Derecha", 4.0);
        ASSERT_EQ(r.IniciaTabla(3, "Centro"), 0);
        EXPECT_EQ(r.EscribeCelda(0, "x"), 3);
        EXPECT_EQ(r.EscribeCelda(4, "x"), 3);
        EXPECT_EQ(r.Estado(), 3);
        // One heading cell is enough to make the whole row a heading, \\trhdr, although the other
        // two cells are written with EscribeCelda.
        EXPECT_EQ(r.EscribeCeldaCabecera(1, "A"), 0);
        // A cell without text still writes its \\cell, which keeps the later cells in their own
        // columns.
        EXPECT_EQ(r.EscribeCelda(2, std::nullopt), 0);
        // Writing the last column ends the row by itself, so the next cell in column 1 opens a new
        // one.
        EXPECT_EQ(r.EscribeCelda(3, "C"), 0);
        EXPECT_EQ(r.EscribeCelda(1, "D"), 0);
        EXPECT_EQ(r.EscribeCelda(2, "E"), 0);
        EXPECT_EQ(r.EscribeCelda(3, "F"), 0);
        r.TerminaTabla();
        EXPECT_EQ(r.EscribeCelda(1, "x"), 4);
        EXPECT_TRUE(r.Confirma());
    }
    const std::string brd = "\\brdrs\\brdrw15\\brdrcf3\n";
    // Every row, the head's and the data's, is kept whole on its page.
    std::string cabecera = "{\\pard\\plain\\trowd\\trgaph70 \\trqc\\trkeep\\trhdr\n";
    std::string fila = "{\\pard\\plain\\trowd\\trgaph70 \\trqc\\trkeep";
    for (const char* w : {"trbrdrt", "trbrdrb", "trbrdrl", "trbrdrr", "trbrdrv", "trbrdrh"}) {
        cabecera += std::string("\\") + w + brd;
        fila += std::string("\\") + w + brd;
    }
    std::string celdas;
    const char* vert[] = {"\\clvertalc", "\\clvertalb", "\\clvertalt"};
    // RTF wants each cell's right edge, not its width, so the widths add up: 2, 5 and 9 cm give
    // 1134, 2835 and 5103.
    const char* borde[] = {"1134", "2835", "5103"};
    for (int i = 0; i < 3; ++i) {
        for (const char* w : {"clbrdrt", "clbrdrb", "clbrdrl", "clbrdrr"})
            celdas += std::string("\\") + w + brd;
        celdas += std::string(vert[i]) + "\\cellx" + borde[i] + "\n";
    }
    EXPECT_EQ(dir.Lee("t.rtf"), cabecera + celdas + "\\intbl\\cgrid \\plain\\ql A\\cell \\cell "
                                                  "\\plain\\qr C\\cell \\row}\n" +
                                    fila + celdas + "\\intbl\\cgrid \\plain\\ql D\\cell \\plain\\qc E\\cell "
                                                  "\\plain\\qr F\\cell \\row}\n");
}

TEST(EscritorRTF, BreaksAndFootnotes)
{
    const auto doc = Documento([](RTF& r) {
        r.SaltoPagina();
        r.SaltoSeccion();
        r.CierraGrupo();
    });
    // With neither a picture nor a table before them, the breaks stand alone with no paragraph in
    // front.
    EXPECT_EQ(doc, "{\\page}{\\sect}\n}\n");
    // A picture frame belongs to the paragraph after it, and a word processor drops a break
    // right after a table: a break right after either first ends a plain paragraph; the
    // next break does not.
    const struct {
        const char* nombre;
        std::function<void(RTF&)> antes;
        bool pagina;
        const char* fin;
    } casos[] = {
        {"picture, page", [](RTF& r) { r.EscribeMetaficheroHandle({}, 1.0, 3.0, 2.0, 3.0); }, true, "\\par}"},
        {"picture, section", [](RTF& r) { r.EscribeMetaficheroHandle({}, 1.0, 3.0, 2.0, 3.0); }, false,
         "\\par}"},
        {"table row, page",
         [](RTF& r) {
             r.AnadeColumna("", "", 1.0);
             r.IniciaTabla(1, "");
             r.EscribeCelda(1, "x");
         },
         true, "\\row}\n"},
    };
    for (const auto& c : casos) {
        const auto doc = Documento([&](RTF& r) {
            c.antes(r);
            c.pagina ? r.SaltoPagina() : r.SaltoSeccion();
            r.SaltoPagina();
        });
        const std::string salto = c.pagina ? "{\\page}" : "{\\sect}";
        // The added paragraph is made as small as possible so that it barely moves the layout:
        // \\fs2 is a 1 pt letter and \\sl-20 an exact line height of 20 twips, also 1 pt.
        const std::string fin =
            std::string(c.fin) + "{\\pard\\plain\\fs2\\sl-20\\slmult0\\par}" + salto + "{\\page}";
        // Stops a document shorter than the expected ending from making the subtraction below wrap
        // around.
        ASSERT_GE(doc.size(), fin.size()) << c.nombre;
        EXPECT_EQ(doc.substr(doc.size() - fin.size()), fin) << c.nombre;
    }
    // These two return the text of a note for the caller to place inside a paragraph; they need no
    // writer. The first uses the automatic number \\chftn, the second a fixed raised asterisk.
    EXPECT_EQ(EscritorRTF::NotaPie("n"), "\\chftn {\\footnote\\pard\\plain{\\chftn}\\fs20 n}");
    EXPECT_EQ(EscritorRTF::NotaPieAsterisco("n"),
              "\\super * {\\footnote\\pard\\plain{\\super *}\\fs20 n}");
}

TEST(EscritorRTF, PictureDataLinesHold17Then16Bytes)
{
    // The box runs from 1 to 3 cm across and from 2 to 3 cm down. Position and size are in twips,
    // while \\picw and \\pich are in hundredths of a millimetre: 2 cm is 2000.
    const std::string marco = "{\\pard\\plain\\phmrg\\pvmrg\\posx567\\posy1134\\absw1134\\absh567\\nowrap"
                              "{\\pict\\picw2000\\pich1000\\picscalex100\\picscaley100\\wmetafile2\n";
    struct Caso {
        size_t bytes;
        std::string datos;
    } casos[] = {
        {0, ""},
        {17, std::string(34, '0') + "\n"},
        {18, std::string(34, '0') + "\n00"},
        {34, std::string(34, '0') + "\n" + std::string(32, '0') + "\n00"},
    };
    // A line ends after byte i, counted from 0, when i is a positive multiple of 16. Bytes 0 to 16
    // thus fill the first line, 17 in all, and later lines hold 16; 34 bytes split into 17, 16 and
    // 1.
    for (const auto& c : casos) {
        const auto doc = Documento([&](RTF& r) {
            r.EscribeMetaficheroHandle({std::string(c.bytes, '\0')}, 1.0, 3.0, 2.0, 3.0);
        });
        EXPECT_EQ(doc, marco + c.datos + "}\\par}") << c.bytes << " bytes";
    }
    const auto hex = Documento([](RTF& r) {
        r.EscribeMetaficheroHandle({std::string("\x01\xAB\xff", 3)}, 1.0, 3.0, 2.0, 3.0);
    });
    // Digits are upper case, a small byte keeps its leading zero, and bytes above 127 still give
    // exactly two digits.
    EXPECT_NE(hex.find("\n01ABFF}"), std::string::npos);
}

// A large plan's picture goes out in pieces: its digits and line breaks are those of the
// whole, across every piece boundary.
TEST(EscritorRTF, ALargePictureIsWrittenAsOneWhole)
{
    // The length is no multiple of 16: the last line break follows byte 200000, and two more bytes
    // come after it. The varied values make a lost, repeated or swapped piece show up.
    std::string bytes(200003, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 3);
    std::string esperado;
    static const char digitos[] = "0123456789ABCDEF";
    for (size_t i = 0; i < bytes.size(); ++i) {
        esperado += digitos[static_cast<unsigned char>(bytes[i]) >> 4];
        esperado += digitos[static_cast<unsigned char>(bytes[i]) & 15];
        if (i != 0 && i % 16 == 0)
            esperado += '\n';
    }
    const auto doc = Documento([&](RTF& r) { r.EscribeMetaficheroHandle({bytes}, 1.0, 3.0, 2.0, 3.0); });
    const size_t inicio = doc.find("\\wmetafile2\n");
    ASSERT_NE(inicio, std::string::npos);
    // Skips the 12 characters of the marker itself, its line end included.
    EXPECT_EQ(doc.substr(inicio + 12), esperado + "}\\par}");
}

TEST(EscritorRTF, ResourcePicturesComeFromTheModuleFolder)
{
    CarpetaTemporalTest dir;
    dir.Escribe("modulo/MetaEjes", "\x12\x34");
    plataforma::ModuloRecursos modulo(dir / "modulo");
    const auto doc = Documento([&](RTF& r) {
        // The file is called MetaEjes and is found under METAEJES, so resource names ignore case.
        // A name that is not found still writes its frame, with no data in it.
        r.EscribeMetafichero(modulo, "METAEJES", 0, 1, 0, 1);
        r.EscribeMetafichero(modulo, "NOHAY", 0, 1, 0, 1);
    });
    const std::string marco = "{\\pard\\plain\\phmrg\\pvmrg\\posx0\\posy0\\absw567\\absh567\\nowrap"
                              "{\\pict\\picw1000\\pich1000\\picscalex100\\picscaley100\\wmetafile2\n";
    EXPECT_EQ(doc, marco + "1234}\\par}" + marco + "}\\par}");
}

TEST(EscritorRTF, EnhancedPictureKeepsTheFrameProportions)
{
    // A header record whose frame is 2000 x 1000 hundredths of a millimetre.
    std::string emf(88, '\0');
    // Type 1 marks the header record of an enhanced metafile. The frame's right and bottom edges
    // are 32-bit little-endian numbers at offsets 32 and 36; left and top stay 0.
    emf[0] = 1;
    emf[32] = static_cast<char>(2000 & 0xff);
    emf[33] = static_cast<char>(2000 >> 8);
    emf[36] = static_cast<char>(1000 & 0xff);
    emf[37] = static_cast<char>(1000 >> 8);
    const auto doc = Documento([&](RTF& r) {
        // The vertical limits come in descending order: the frame is placed at the first, 6 cm,
        // and its height is the distance between them, 4 cm.
        r.EscribeMetaficheroMejorado({emf}, 1.0, 5.0, 6.0, 2.0); // a 4 x 4 cm box
    });
    // The frame keeps the full 4 x 4 cm box, but the picture inside follows its own 2 to 1 shape:
    // 4000 wide and 2000 high.
    EXPECT_EQ(doc.substr(0, doc.find('\n') + 1),
              "{\\pard\\plain\\phmrg\\pvmrg\\posx567\\posy3402\\absw2268\\absh2268\\nowrap"
              "{\\pict \\emfblip\\picw4000\\pich2000\n");
}

TEST(EscritorRTF, UnderAPageSetUpPicturesStandFromTheSheetsTopAtTheMarginPlusTheirOffset)
{
    // The report's 1.5 cm top margin is written as 851 twips; a frame 4 cm below it stands
    // 851 + 2268 twips from the sheet's top, whichever picture it holds.
    std::string emf(88, '\0');
    emf[0] = 1;
    emf[32] = emf[36] = 100;
    struct Caso {
        const char* nombre;
        std::function<void(RTF&)> imagen;
    } casos[] = {
        {"enhanced", [&](RTF& r) { r.EscribeMetaficheroMejorado({emf}, 1.0, 3.0, 4.0, 6.0); }},
        {"standard", [](RTF& r) { r.EscribeMetaficheroHandle({"\x12"}, 1.0, 3.0, 4.0, 6.0); }},
        {"resource", [](RTF& r) { r.EscribeMetafichero(plataforma::ModuloRecursos("."), "NOHAY", 1.0, 3.0, 4.0, 6.0); }},
    };
    for (const Caso& c : casos) {
        const auto doc = Documento([&](RTF& r) {
            // The page set-up must precede the picture. Without one, as in the tests above, frames
            // are placed from the margin with \\pvmrg.
            r.PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, true, true, 1);
            c.imagen(r);
        });
        EXPECT_NE(doc.find("\\margt851"), std::string::npos) << c.nombre;
        // Just the vertical reference changes to the page, \\pvpg. Across, the frame still counts
        // from the margin, so 1 cm stays 567 with no margin added.
        EXPECT_NE(doc.find("{\\pard\\plain\\phmrg\\pvpg\\posx567\\posy3119\\absw1134\\absh1134\\nowrap{\\pict"),
                  std::string::npos)
            << c.nombre << "\n" << doc;
        EXPECT_EQ(doc.find("\\pvmrg"), std::string::npos) << c.nombre;
    }
}

TEST(EscritorRTF, TextsAreWrittenInWindows1252AndEscapedOnRequest)
{
    const auto doc = Documento([](RTF& r) { r.EscribeParrafo("Señal €", 0, 0, 0, 0, ""); });
    // The literal is split because the "a" after \\xF1 would otherwise be read as another
    // hexadecimal digit.
    EXPECT_NE(doc.find("Se\xF1" "al \x80"), std::string::npos);

    const struct {
        const char* entrada;
        const char* salida;
    } casos[] = {
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"Señal", "Señal"},
        {"γ=1", "\\u947?=1"},
        {"\xE2\x80\x94", "\xE2\x80\x94"}, // the em dash exists in Windows-1252
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
        {"\\par", "\\\\par"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EscapaTextoRTF(c.entrada), c.salida) << c.entrada;
}

// Bytes that are no UTF-8 (a product description from an old catalogue) each become the
// writer's '?', and never carry a brace or a backslash past the escaping.
TEST(EscritorRTF, BytesThatAreNoUtf8BecomeQuestionMarksAndTheDocumentStaysBalanced)
{
    const struct {
        std::string entrada;
        const char* salida;
    } casos[] = {
        {"a\xC3}b", "a?\\}b"},
        {"a\xC3{b", "a?\\{b"},
        {"a\xC3\\par b", "a?\\\\par b"},
        {"a\xE2\x82}", "a??\\}"},
        {"fin\xE2\x82", "fin??"},
        {"fin\xF0", "fin?"},
        {"\x80}", "?\\}"},
        {"\xC1\xBB\xC1\xBD", "????"},          // overlong '{' and '}'
        {"\xE0\x81\x9C", "???"},                // overlong backslash
        {"\xC0\x80", "??"},
        {"\xED\xB0\x80", "???"},                // a lone surrogate
        {std::string("a\xF4\x90\x80\x80", 5), "a????"}, // beyond U+10FFFF
    };
    for (const auto& c : casos) {
        // Each bad byte gives one '?', and the character after it is handled on its own. Were
        // \\xC3 to take the next byte along with it, the '}' in the first case would go out
        // unescaped.
        EXPECT_EQ(EscapaTextoRTF(c.entrada), c.salida) << c.entrada;
        const auto doc = Documento([&](RTF& r) {
            // The header opens a group and CierraGrupo closes it, so the balance check runs on a
            // whole document, where one stray brace is enough to fail it.
            r.EscribeCabeceraDocumento(1.0, "ansi");
            r.EscribeParrafo(EscapaTextoRTF(c.entrada), 0, 0, 0, 0, "");
            r.CierraGrupo();
        });
        EXPECT_TRUE(GruposEquilibradosRTF(doc)) << c.entrada << "\n" << doc;
    }
}

TEST(EscritorRTF, AlignmentNamesIgnoreCase)
{
    // Unknown names, the empty one and incomplete ones such as "Centr" give 0: the whole name has
    // to match, but not its case.
    EXPECT_EQ(CodigoAlineacionRTF("centro"), 1);
    EXPECT_EQ(CodigoAlineacionRTF("CENTRO"), 1);
    EXPECT_EQ(CodigoAlineacionRTF("Abajo"), 5);
    EXPECT_EQ(CodigoAlineacionRTF(""), 0);
    EXPECT_EQ(CodigoAlineacionRTF("Centr"), 0);
    EXPECT_EQ(NumeroRTF(29.7 * 567), "16840");
    // Halves go away from zero on the negative side too, giving -1 and not 0.
    EXPECT_EQ(NumeroRTF(-0.5), "-1");
}

TEST(EscritorRTF, FileThatCannotBeCreated)
{
    // The constructor reports a file it cannot create through Estado, as 1, so callers have to
    // check it before writing.
    RTF r("/nonexistent-folder/doc.rtf");
    EXPECT_EQ(r.Estado(), 1);
}

TEST(EscritorRTF, FailedWriteIsKeptInTheState)
{
    CarpetaTemporalTest dir;
    RTF r(dir / "doc.rtf");
    ASSERT_EQ(r.Estado(), 0);
    // Set after the writer is built, because creating the file must succeed for the failure to
    // fall on the paragraph.
    LimiteEscritura lleno(0); // every write fails: no space left
    EXPECT_EQ(r.EscribeParrafo("a", 0, 0, 0, 0, ""), 2);
    EXPECT_EQ(r.Estado(), 2);
    EXPECT_EQ(r.CierraGrupo(), 2);
    // A failed write, code 2, stays in the state through later calls, so a caller may check once
    // at the end.
    EXPECT_EQ(r.Estado(), 2);
}

// A document given up half way (the user cancelled) or one whose disk filled never stands
// under the name chosen: the file there keeps its bytes and
// no other file is left beside it. Only a whole document replaces it.
TEST(EscritorRTF, OnlyAWholeDocumentReplacesTheFileChosen)
{
    const std::string anterior = "{\\rtf1 the report written last week}";
    // The text alone passes 8,000 bytes, several times the 2000-byte limit used in the full-disk
    // case.
    auto cuerpo = [](RTF& r) {
        r.EscribeCabeceraDocumento(1.0, "ansi");
        for (int i = 0; i < 200; ++i)
            r.EscribeParrafo("Una linea del informe que ocupa su sitio " + std::to_string(i), 0, 0, 0, 0, "");
    };
    struct Caso {
        const char* nombre;
        // CierraGrupo only writes the closing brace, and the old file stays. CierraDocumento ends
        // the document and puts it under the chosen name, answering 2 if a write failed.
        std::function<void(RTF&)> fin;
        bool reemplaza;
    } casos[] = {
        {"cancelled: not ended", [](RTF&) {}, false},
        {"cancelled after the closing brace", [](RTF& r) { r.CierraGrupo(); }, false},
        {"disk full half way",
         [](RTF& r) {
             LimiteEscritura lleno(2000);
             r.EscribeParrafo("otra", 0, 0, 0, 0, "");
             EXPECT_EQ(r.CierraDocumento(), 2);
         },
         false},
        {"whole", [](RTF& r) { EXPECT_EQ(r.CierraDocumento(), 0); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporalTest dir;
        dir.Escribe("informe.rtf", anterior);
        {
            // The writer has to be gone before the folder is listed, so that whatever it leaves
            // behind for an unfinished document is seen.
            RTF r(dir / "informe.rtf");
            ASSERT_EQ(r.Estado(), 0);
            cuerpo(r);
            c.fin(r);
        }
        const auto carpeta = ContenidoCarpeta(dir.Ruta());
        if (c.reemplaza) {
            ASSERT_EQ(carpeta.size(), 1u);
            // The old text has no \\ansi after \\rtf1, so this start can come only from the new
            // document.
            EXPECT_TRUE(carpeta.at("informe.rtf").starts_with("{\\rtf1\\ansi"));
            EXPECT_TRUE(carpeta.at("informe.rtf").ends_with("}\n"));
        } else {
            // Comparing the whole folder checks two things at once: the old bytes are intact and
            // no second file is left.
            EXPECT_EQ(carpeta, (std::map<std::string, std::string>{{"informe.rtf", anterior}}));
        }
    }
}
