/*
 * Checks which hooks the parser calls, in what order and with what values, using drawings built in
 * memory. Registrador derives from the parser and turns the hooks it overrides into short text
 * lines; Analiza drives the reading, and the lines it leaves in llamadas are then compared with
 * the expected ones, mostly joined into one string by Une. Analiza has to run before llamadas is
 * looked at, and Estado is read again after it, because faults met while reading show up there
 * even when the returned value is 0. A table holds the short drawings; the tests after it take a
 * failed opening, long values, text encoding and unusual group codes.
 */
#include "DibujoDXF.h"
#include "dxf/ParserDXF.h"
#include "plataforma/base/Numeros.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using dxf::prueba::Dibujo;
using dxf::prueba::Flujo;

namespace {

using plataforma::FormatoC;

// Writes every hook call as one short line, to compare with the expected calls.
class Registrador : public dxf::ParserDXF {
public:
    explicit Registrador(const std::string& bytes) : ParserDXF(Flujo(bytes)) {}
    // Kept apart from the constructor above by type alone: a std::string is taken as the bytes of
    // a drawing, a path as the name of a file to open, so a test that wants a file must pass a
    // std::filesystem::path.
    explicit Registrador(const std::filesystem::path& p) : ParserDXF(p) {}

    // Grows in call order and is not cleared between readings, so a test makes a new Registrador
    // for each drawing.
    std::vector<std::string> llamadas;

    int InicioHeader() override { return Anota("IH"); }
    int FinHeader() override { return Anota("FH"); }
    // Name and value are joined as text, without parsing the value: "$EXTMIN" with the groups 10 =
    // 1.5 and 20 = 2 is expected as "$EXTMIN=1.5", the second coordinate not being handed over.
    int VariableHeader(const std::string& n, const std::string& v) override { return Anota(n + "=" + v); }
    int InicioTables() override { return Anota("IT"); }
    int FinTables() override { return Anota("FT"); }
    int Tabla(const std::string& n, const std::string&) override { return Anota("Tabla " + n); }
    int InicioTablaLayer(int n) override { return Anota(FormatoC("ITL %d", n)); }
    int FinTablaLayer(int n) override { return Anota(FormatoC("FTL %d", n)); }
    int Capa(const dxf::RegistroCapa& c) override
    {
        // The quotes make a missing name or line type visible as '', and the colour keeps its
        // sign, so a layer with 62 = -7 is written with -7 and not 7.
        return Anota(FormatoC("Capa '%s' %d %d '%s'", c.nombre.c_str(), c.flags, c.color, c.tipoLinea.c_str()));
    }
    int InicioBlocks() override { return Anota("IB"); }
    int FinBlocks() override { return Anota("FB"); }
    int InicioEntities() override { return Anota("IE"); }
    int FinEntities() override { return Anota("FE"); }
    int Linea(const dxf::RegistroLinea& l) override
    {
        // %g drops trailing zeros, so 1.0 is written as 1 and the expected texts stay short.
        // Coordinates absent from the drawing are expected as 0, and the number after "e" is the
        // extrusion flag, 1 when a group 210 was read.
        return Anota(FormatoC("Linea '%s' %g,%g,%g %g,%g,%g e%d", l.capa.c_str(), l.x1, l.y1, l.z1, l.x2, l.y2, l.z2,
                              l.hayExtrusion));
    }
    int Arco(const dxf::RegistroArco& a) override
    {
        return Anota(FormatoC("Arco '%s' %g,%g r%g %g-%g", a.capa.c_str(), a.x, a.y, a.radio, a.anguloInicial,
                              a.anguloFinal));
    }
    int Circulo(const dxf::RegistroCirculo& c) override
    {
        return Anota(FormatoC("Circulo '%s' %g,%g r%g", c.capa.c_str(), c.x, c.y, c.radio));
    }
    int Punto(const dxf::RegistroPunto& p) override
    {
        return Anota(FormatoC("Punto '%s' %g,%g", p.capa.c_str(), p.x, p.y));
    }
    int InicioPolilinea() override { return Anota("IP"); }
    int Vertice(const dxf::RegistroVertice& v) override
    {
        return Anota(FormatoC("V '%s' %g,%g", v.capa.c_str(), v.x, v.y));
    }
    int FinPolilinea(const dxf::RegistroPolilinea& p, int n) override
    {
        // The layer is written here as well as in the vertices because they can differ: in the
        // table, a POLYLINE on P1 whose SEQEND names P2 ends as "FP 'P2' 2 f1", with 2 vertices
        // and the flags from its group 70.
        return Anota(FormatoC("FP '%s' %d f%u", p.capa.c_str(), n, p.flags));
    }
    int InicioLwPolyline() override { return Anota("ILW"); }
    // Leaves out the layer, which the line from FinLwPolyline shows once for the whole polyline.
    int PuntoLwPolyline(const dxf::RegistroLwPolyline& p) override { return Anota(FormatoC("LW %g,%g", p.x, p.y)); }
    int FinLwPolyline(const dxf::RegistroLwPolyline& p, int n) override
    {
        return Anota(FormatoC("FLW '%s' %d f%u", p.capa.c_str(), n, p.flags));
    }

private:
    // Gives back 0 so that a hook can record its call and return in one expression; all hooks here
    // therefore answer the parser with 0.
    int Anota(std::string s)
    {
        llamadas.push_back(std::move(s));
        return 0;
    }
};

// Ends each call with "|", the last one too, so IE and FE give "IE|FE|" and no calls give an empty
// string. Expected texts written out by hand need that final bar. Comparing one string shows the
// whole sequence when a case fails.
std::string Une(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v)
        s += x + "|";
    return s;
}

// The last two fields are separate because the value Analiza returns and the status afterwards can
// differ: a drawing cut off inside an entity gives 0 and -1, and a text that is no drawing gives
// -1 and -2.
struct Caso {
    const char* nombre;
    std::string dibujo;
    std::vector<std::string> llamadas;
    int analiza;
    int estado;
};

// Entities section around the given pairs.
std::string Entidades(std::initializer_list<std::string_view> pares, std::string_view fin = "\r\n")
{
    // The same line end goes to all three pieces, so the whole drawing uses one kind. The case
    // with mixed ends has to join its pieces itself.
    std::string s = Dibujo({"0", "SECTION", "2", "ENTITIES"}, fin);
    s += Dibujo(pares, fin);
    s += Dibujo({"0", "ENDSEC", "0", "EOF"}, fin);
    return s;
}

// A complete drawing, EOF included, so it can only be the last piece when joined to others. Put
// after a byte-order mark or an unknown section, its LINE shows that the reader found its place
// again.
const std::string kLineaEnCapaA = Entidades({"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3", "21", "4"});

// An entity is handed over when the next 0 group shows that it is complete. With LINE A, LINE B
// and then a lone 10, the second 0 releases A, while B never gets its closing 0 and is dropped; FE
// is not called either, as no ENDSEC was reached. A VERTEX follows the same rule, so a POLYLINE
// cut off in its first vertex leaves just IE and IP.
TEST(ParserDXF, HandsEachItemToItsHook)
{
    // Repeated groups overwrite: 10 = 5 followed by 10 = 6 gives x 6, while 10 = 7 followed by the
    // unreadable "x7" keeps 7. In an LWPOLYLINE a new 10 starts another vertex instead, and y
    // carries over: 0,0 then 5,1 then a lone 10 = 9 gives the points 0,0, 5,1 and 9,1.
    const std::vector<Caso> casos = {
        {"empty LAYER table calls no layer hook",
         Dibujo({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "0", "0", "ENDTAB", "0", "ENDSEC",
                 "0", "EOF"}),
         {"IT", "FT"}, 0, 0},
        {"LAYER entries, the second without name and line type",
         Dibujo({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2", "0", "LAYER", "2", "MUROS",
                 "70", "64", "62", "-7", "6", "CONTINUOUS", "0", "LAYER", "62", "3", "0", "ENDTAB", "0", "ENDSEC",
                 "0", "EOF"}),
         {"IT", "ITL 2", "Capa 'MUROS' 64 -7 'CONTINUOUS'", "Capa '' 0 3 ''", "FTL 2", "FT"}, 0, 0},
        {"passed-over tables: one without entries calls no Tabla",
         Dibujo({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "70", "0", "0", "ENDTAB", "0", "TABLE",
                 "2", "STYLE", "70", "1", "0", "STYLE", "2", "STANDARD", "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}),
         {"IT", "Tabla STYLE", "FT"}, 0, 0},
        {"header variables, only the first value group of a point",
         Dibujo({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9", "$EXTMIN", "10", "1.5", "20",
                 "2", "0", "ENDSEC", "0", "EOF"}),
         {"IH", "$ACADVER=AC1009", "$EXTMIN=1.5", "FH"}, 0, 0},
        {"LINE without z, 210 alone sets the extrusion flag, no layer gives the empty name",
         Entidades({"0", "LINE", "10", "1", "20", "2", "11", "3", "21", "4", "210", "0", "0", "LINE", "8", "A", "10",
                    "5", "10", "6"}),
         {"IE", "Linea '' 1,2,0 3,4,0 e1", "Linea 'A' 6,0,0 0,0,0 e0", "FE"}, 0, 0},
        {"a value that does not parse leaves the field",
         Entidades({"0", "CIRCLE", "8", "C", "10", "7", "10", "x7", "20", "-1.25e1", "40", " 2"}),
         {"IE", "Circulo 'C' 7,-12.5 r2", "FE"}, 0, 0},
        {"ARC and POINT", Entidades({"0", "ARC", "8", "0", "10", "1", "20", "1", "40", "2", "50", "350", "51", "15",
                                     "0", "POINT", "8", "P", "10", "3", "20", "4"}),
         {"IE", "Arco '0' 1,1 r2 350-15", "Punto 'P' 3,4", "FE"}, 0, 0},
        {"LWPOLYLINE: a missing last 20 keeps the y of the vertex before",
         Entidades({"0", "LWPOLYLINE", "8", "L", "90", "3", "70", "1", "10", "0", "20", "0", "10", "5", "20", "1",
                    "10", "9"}),
         {"IE", "ILW", "LW 0,0", "LW 5,1", "LW 9,1", "FLW 'L' 3 f1", "FE"}, 0, 0},
        {"LWPOLYLINE without vertices", Entidades({"0", "LWPOLYLINE", "8", "L", "90", "0"}),
         {"IE", "ILW", "FLW 'L' 0 f0", "FE"}, 0, 0},
        {"POLYLINE takes the layer of its SEQEND",
         Entidades({"0", "POLYLINE", "8", "P1", "66", "1", "70", "1", "0", "VERTEX", "8", "P1", "10", "1", "20", "2",
                    "0", "VERTEX", "10", "3", "20", "4", "0", "SEQEND", "8", "P2", "0", "LINE", "8", "A"}),
         {"IE", "IP", "V 'P1' 1,2", "V '' 3,4", "FP 'P2' 2 f1", "Linea 'A' 0,0,0 0,0,0 e0", "FE"}, 0, 0},
        {"999 between sections is skipped, inside an entity it changes nothing",
         "999\r\nhecho a mano\r\n" +
             Entidades({"0", "LINE", "8", "A", "999", "0", "10", "1", "20", "2", "11", "3", "21", "4"}),
         {"IE", "Linea 'A' 1,2,0 3,4,0 e0", "FE"}, 0, 0},
        {"blanks before a group code", Entidades({"  0", "LINE", "  8", "A", " 10", "1", "\t20", "2"}),
         {"IE", "Linea 'A' 1,2,0 0,0,0 e0", "FE"}, 0, 0},
        {"other entities and BLOCKS are passed over",
         Dibujo({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0", "LINE", "8", "X", "0", "ENDBLK", "0",
                 "ENDSEC"}) +
             Entidades({"0", "INSERT", "2", "B", "10", "1", "0", "TEXT", "1", "hola", "0", "LINE", "8", "A"}),
         {"IB", "FB", "IE", "Linea 'A' 0,0,0 0,0,0 e0", "FE"}, 0, 0},
        {"no EOF: everything handed over, then an error",
         Dibujo({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "A", "0", "ENDSEC"}),
         {"IE", "Linea 'A' 0,0,0 0,0,0 e0", "FE"}, -1, -1},
        {"cut off inside an entity: the entity is dropped",
         Dibujo({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "A", "0", "LINE", "8", "B", "10"}),
         {"IE", "Linea 'A' 0,0,0 0,0,0 e0"}, 0, -1},
        {"cut off inside a POLYLINE reaches no end hook",
         Dibujo({"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "8", "P", "0", "VERTEX", "10", "1"}),
         {"IE", "IP"}, 0, -1},
        {"a group-code line without a number is an error",
         Entidades({"0", "LINE", "8", "A", "x", "1", "0", "LINE", "8", "B"}), {"IE"}, 0, -1},
        {"a comment as the last pair, without EOF, ends the reading",
         Dibujo({"999", "999"}), {}, -1, -1},
        {"not a drawing at all", "Hola\r\nmundo\r\n", {}, -1, -2},
        {"a pair out of place between sections is an error",
         Dibujo({"0", "LINE"}) + kLineaEnCapaA, {}, -1, -1},
        // Faults mended: these imported nothing or half the drawing while reporting success.
        {"lines ended by LF alone", Entidades({"0", "LINE", "8", "A", "10", "1", "20", "2"}, "\n"),
         {"IE", "Linea 'A' 1,2,0 0,0,0 e0", "FE"}, 0, 0},
        {"a UTF-8 byte-order mark before the first pair", "\xEF\xBB\xBF" + kLineaEnCapaA,
         {"IE", "Linea 'A' 1,2,0 3,4,0 e0", "FE"}, 0, 0},
        {"lines ended by CR alone", Entidades({"0", "LINE", "8", "A", "10", "1", "20", "2"}, "\r"),
         {"IE", "Linea 'A' 1,2,0 0,0,0 e0", "FE"}, 0, 0},
        {"line ends mixed", Dibujo({"0", "SECTION", "2", "ENTITIES"}, "\r") + Dibujo({"0", "LINE", "8", "A"}, "\n") +
                                Dibujo({"10", "1", "0", "ENDSEC", "0", "EOF"}),
         {"IE", "Linea 'A' 1,0,0 0,0,0 e0", "FE"}, 0, 0},
        {"an unknown section is passed over up to its ENDSEC",
         Dibujo({"0", "SECTION", "2", "THUMBNAILIMAGE", "90", "3", "310", "0A0B0C", "0", "ENDSEC", "0", "SECTION", "2",
                 "ACDSDATA", "0", "ACDSRECORD", "0", "ENDSEC"}) +
             kLineaEnCapaA,
         {"IE", "Linea 'A' 1,2,0 3,4,0 e0", "FE"}, 0, 0},
    };
    for (const auto& c : casos) {
        Registrador r(c.dibujo);
        // Holds for the broken drawings too, since their faults are found by Analiza and not on
        // construction. Being an ASSERT, it ends the whole table at the first case that fails
        // here, whereas the checks below let the remaining cases run.
        ASSERT_EQ(r.Estado(), 0) << c.nombre;
        // Must come before the two checks below: this call fills llamadas and settles the final
        // status.
        EXPECT_EQ(r.Analiza(), c.analiza) << c.nombre;
        EXPECT_EQ(Une(r.llamadas), Une(c.llamadas)) << c.nombre;
        EXPECT_EQ(r.Estado(), c.estado) << c.nombre;
    }
}

TEST(ParserDXF, FileThatCannotBeOpenedIsReportedAndReadsNothing)
{
    // The explicit path picks the constructor that opens a file; the same text as a std::string
    // would be read as the contents of a drawing.
    Registrador r(std::filesystem::path("/nonexistent/dir/plano.dxf"));
    EXPECT_EQ(r.Estado(), -3);
    // The status from the failed opening comes back unchanged, and no hook runs, not even one that
    // starts a section.
    EXPECT_EQ(r.Analiza(), -3);
    EXPECT_TRUE(r.llamadas.empty());
}

TEST(ParserDXF, LongValueLines)
{
    // A value keeps at most 4095 characters; the rest of a longer line is passed over and
    // the pairs after it stay in step, also for lines longer than the reader's buffer and
    // for line ends that fall on its edge. The 37 bytes before the value with CR LF (30 with
    // CR) put its CR last in the first 64 KiB read at 65498 (65505) characters, and last in
    // the second, a read that filled the whole buffer with the value, at 131034 (131041).
    for (const char* fin : {"\r\n", "\n", "\r"}) {
        // 4095 is the longest value kept whole and 4096 the first to lose a character. For the
        // edge sizes, 37 + 65498 = 65535, so with CR LF the CR is byte 65536 and its LF opens the
        // next read; with CR alone, 30 + 65505 gives the same place and no LF follows.
        for (size_t largo : {4095u, 4096u, 65498u, 65505u, 131034u, 131041u, 200000u}) {
            // The list holds views, and the long value is a temporary that lives until the end of
            // this declaration, long enough for Entidades to copy it into the drawing.
            Registrador r(Entidades({"0", "LINE", "8", std::string(largo, 'N'), "10", "1", "0", "LINE", "8", "B"}, fin));
            EXPECT_EQ(r.Analiza(), 0) << largo;
            // x = 1 and the layer B come from pairs after the long value: had the rest of it been
            // taken for a new line, codes and values would have changed places and these would be
            // lost.
            EXPECT_EQ(Une(r.llamadas), "IE|Linea '" + std::string(std::min<size_t>(largo, 4095), 'N') +
                                           "' 1,0,0 0,0,0 e0|Linea 'B' 0,0,0 0,0,0 e0|FE|")
                << largo << " " << testing::PrintToString(std::string(fin));
            EXPECT_EQ(r.Estado(), 0) << largo;
        }
    }
    // A TEXT of 4,096 characters no longer loses the drawing after it.
    Registrador texto(Entidades({"0", "TEXT", "1", std::string(4096, 'T'), "0", "LINE", "8", "A"}));
    EXPECT_EQ(texto.Analiza(), 0);
    // TEXT has no hook here, so the LINE behind it is the proof that reading went on.
    EXPECT_EQ(Une(texto.llamadas), "IE|Linea 'A' 0,0,0 0,0,0 e0|FE|");
}

// The literal is split after \xED because a hex escape takes in all hex digits that follow, and
// the next letter, a, is one of them.
TEST(ParserDXF, LayerNamesAreConvertedToUtf8ByDrawingVersion)
{
    // Older drawings hold Windows-1252; from AC1021 on they hold UTF-8.
    const std::string antiguo = Dibujo({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2",
                                        "Tabiquer\xED" "a", "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"});
    Registrador r1(antiguo);
    r1.Analiza();
    // Index 2 is the layer, after the calls for the start of TABLES and of the LAYER table. This
    // drawing has no HEADER, and without a version its names are converted as Windows-1252.
    EXPECT_EQ(r1.llamadas[2], "Capa 'Tabiquería' 0 0 ''");

    // HEADER stands before ENTITIES so that the version is known by the time the layer name is
    // read; converting this name again would garble its í, already two bytes in UTF-8.
    const std::string nuevo = Dibujo({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1027", "0", "ENDSEC"}) +
                              Entidades({"0", "LINE", "8", "Tabiquería"});
    Registrador r2(nuevo);
    r2.Analiza();
    // Index 4 follows three header calls, IH, the version and FH, and then IE.
    EXPECT_EQ(r2.llamadas[4], "Linea 'Tabiquería' 0,0,0 0,0,0 e0");
}

TEST(ParserDXF, GroupCodesWithBlanksSignsAndLongNumbers)
{
    // Codes right-aligned with blanks, signed or longer than usual are read as numbers;
    // one that is not a number is an error.
    Registrador r(Entidades({"  0", "LINE", " 10", "1.5", "+20", "2.5", "0000000011", "3", "0", "LINE", "8", "A"}));
    EXPECT_EQ(r.Analiza(), 0);
    // The codes were read as 10, 20 and 11, which fill x1, y1 and x2; y2 was not given and stays
    // 0.
    EXPECT_EQ(Une(r.llamadas), "IE|Linea '' 1.5,2.5,0 3,0,0 e0|Linea 'A' 0,0,0 0,0,0 e0|FE|");
    Registrador mal(Entidades({"0", "LINE", "x1", "1"}));
    mal.Analiza();
    // The status is what tells: as the table shows for a code line without a number, Analiza can
    // still return 0 in this situation.
    EXPECT_EQ(mal.Estado(), -1);
}

} // namespace
