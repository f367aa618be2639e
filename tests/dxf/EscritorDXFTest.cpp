/*
 * Checks the DXF writer from single entities up to whole drawings, including writes that fail.
 * Subclasses of DXFVelmo replace its virtual steps: some catch or refuse the bytes in
 * EscribeBytes, another supplies layers and entities for EscribeDibujo to place in their sections.
 * Expected bytes are built line by line with Dibujo, and one drawing goes to disk and comes back
 * through ParserDXF. Estado carries the outcome: 0 for success, 1 after a failed write, -3 when
 * the file cannot be opened for writing.
 */
#include "DibujoDXF.h"
#include "core/CarpetaTemporalTest.h"
#include "core/SinPrivilegios.h"
#include "dxf/DXFVelmo.h"
#include "dxf/ParserDXF.h"
#include "plataforma/base/Numeros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dxf::prueba::Dibujo;

namespace {

// Keeps what the writer writes in memory.
class Capturador : public dxf::DXFVelmo {
public:
    explicit Capturador(const std::filesystem::path& p) : DXFVelmo(p) {}
    std::string bytes;

protected:
    bool EscribeBytes(std::string_view b) override
    {
        // The bytes arrive here already encoded, so the cases can check the Windows-1252 form.
        bytes += b;
        return true;
    }
};

// Compares the bytes exactly, including the blank in front of a group code and the six decimals of
// coordinates.
TEST(EscritorDXF, PairsAndEntitiesInTheirExactForm)
{
    CarpetaTemporalTest dir;
    struct Caso {
        const char* nombre;
        std::function<int(Capturador&)> escribe;
        std::string esperado;
    };
    // Text placement depends on the layer. By default x moves left by half of characters times
    // height: for ABCDE at 0.05 that is 0.125, giving 0.875, and y drops half the height to 0.975.
    // The legend keeps x and drops 0.95 of the height, to 0.9525; beacon labels keep x and drop
    // half. Eléctrico counts 9 characters, so x is -0.45, where counting UTF-8 bytes would give
    // -0.5.
    const std::vector<Caso> casos = {
        {"end of file", [](Capturador& w) { return w.FinFichero(); }, Dibujo({" 0", "EOF"})},
        {"a switched-off layer keeps its negative colour",
         [](Capturador& w) { return w.EscribeCapa("CURVAS", -50); },
         Dibujo({" 0", "LAYER", " 2", "CURVAS", " 70", "64", " 62", "-50", " 6", "CONTINUOUS"})},
        {"polyline of three points",
         [](Capturador& w) {
             // The header carries 0 for x and y and the elevation under 30; the points follow as
             // VERTEX records, and SEQEND closes the list even when it is empty.
             return w.Polilinea({{1, 2}, {3.5, -4}, {0, 0}}, 0, "AREAS_DE_CALCULO", 76);
         },
         Dibujo({" 0", "POLYLINE", " 8", "AREAS_DE_CALCULO", " 62", "76", " 67", "0", " 60", "0", " 66", "1", " 10",
                 "0", " 20", "0", " 30", "0.000000",
                 " 0", "VERTEX", " 8", "AREAS_DE_CALCULO", " 62", "76", " 10", "1.000000", " 20", "2.000000", " 30",
                 "0.000000",
                 " 0", "VERTEX", " 8", "AREAS_DE_CALCULO", " 62", "76", " 10", "3.500000", " 20", "-4.000000", " 30",
                 "0.000000",
                 " 0", "VERTEX", " 8", "AREAS_DE_CALCULO", " 62", "76", " 10", "0.000000", " 20", "0.000000", " 30",
                 "0.000000", " 0", "SEQEND"})},
        {"empty polyline", [](Capturador& w) { return w.Polilinea({}, 1.5, "R", 170); },
         Dibujo({" 0", "POLYLINE", " 8", "R", " 62", "170", " 67", "0", " 60", "0", " 66", "1", " 10", "0", " 20",
                 "0", " 30", "1.500000", " 0", "SEQEND"})},
        {"text centred on its point",
         [](Capturador& w) { return w.Texto(1, 1, 0.05, "ABCDE", "REF_PRODUCTOS", 253); },
         Dibujo({" 0", "TEXT", " 8", "REF_PRODUCTOS", " 62", "253", " 10", "0.875000", " 20", "0.975000", " 30",
                 "0.000000", " 40", "0.050000", " 1", "ABCDE"})},
        {"legend text, the layer in other letter case",
         [](Capturador& w) { return w.Texto(1, 1, 0.05, "ABCDE", "Leyenda", 255); },
         Dibujo({" 0", "TEXT", " 8", "Leyenda", " 62", "255", " 10", "1.000000", " 20", "0.952500", " 30",
                 "0.000000", " 40", "0.050000", " 1", "ABCDE"})},
        {"beacon label text",
         [](Capturador& w) { return w.Texto(1, 1, 0.05, "ABCDE", "ETIQUETAS_BALIZAMIENTO", 220); },
         Dibujo({" 0", "TEXT", " 8", "ETIQUETAS_BALIZAMIENTO", " 62", "220", " 10", "1.000000", " 20", "0.975000",
                 " 30", "0.000000", " 40", "0.050000", " 1", "ABCDE"})},
        {"texts are written in Windows-1252, a character counts once",
         [](Capturador& w) { return w.Texto(0, 0, 0.1, "Eléctrico", "X", 1); },
         Dibujo({" 0", "TEXT", " 8", "X", " 62", "1", " 10", "-0.450000", " 20", "-0.050000", " 30", "0.000000",
                 " 40", "0.100000", " 1", "El\xE9" "ctrico"})},
        {"a line break inside a value cannot split the pair",
         [](Capturador& w) { return w.Par(1, "dos\r\nlineas"); }, Dibujo({" 1", "dos  lineas"})},
        {"insert", [](Capturador& w) { return w.Insercion(1, 2, 3, 1.0, 90, "REF1_ROT", "POSICION_PRODUCTOS", 253); },
         Dibujo({" 0", "INSERT", " 8", "POSICION_PRODUCTOS", " 2", "REF1_ROT", " 62", "253", " 10", "1.000000", " 20",
                 "2.000000", " 30", "3.000000", " 41", "1.000000", " 42", "1.000000", " 43", "1.000000", " 50",
                 "90.000000"})},
        {"circle", [](Capturador& w) { return w.Circulo(0, 0, 0, 0.05, "0", 0); },
         Dibujo({" 0", "CIRCLE", " 8", "0", " 62", "0", " 10", "0.000000", " 20", "0.000000", " 30", "0.000000",
                 " 40", "0.050000"})},
        {"point", [](Capturador& w) { return w.Punto(1, 2, 3, "P"); },
         Dibujo({" 0", "POINT", " 8", "P", " 62", "0", " 67", "0", " 60", "0", " 10", "1.000000", " 20", "2.000000",
                 " 30", "3.000000", " 39", "0", " 210", "0.000000", " 220", "0.000000", " 230", "1.000000", " 50",
                 "0.000000"})},
    };
    for (const auto& c : casos) {
        // A new writer for each case, so bytes holds the output of that case alone.
        Capturador w(dir / "x.dxf");
        EXPECT_EQ(c.escribe(w), 0) << c.nombre;
        EXPECT_EQ(w.bytes, c.esperado) << c.nombre;
    }
}

// A drawing with a little of everything, as the export fills it.
class Contenido : public dxf::DXFVelmo {
public:
    using DXFVelmo::DXFVelmo;

protected:
    // Joined with | and not ||, so a failure in one call does not keep the other from being
    // written.
    int EscribeEntradasCapas() override { return EscribeCapa("AREAS", 76) | EscribeCapa("APAGADA", -50); }
    int EscribeContenidoEntidades() override
    {
        // The first point is repeated at the end to close the triangle, so the reader should count
        // 4 vertices.
        return Polilinea({{0, 0}, {4, 0}, {4, 3}, {0, 0}}, 0, "AREAS", 76) |
               Circulo(1.5, 2.5, 0, 0.5, "APAGADA", 10) | Texto(2, 2, 0.1, "Sala", "AREAS", 76);
    }
};

// Notes layers, vertices, finished polylines and circles as short strings in the order the parser
// reports them, so a whole reading can be compared as one list.
class Lector : public dxf::ParserDXF {
public:
    using ParserDXF::ParserDXF;
    std::vector<std::string> vistos;
    int Capa(const dxf::RegistroCapa& c) override
    {
        // %d keeps the sign of the colour, which is how a switched-off layer shows.
        vistos.push_back(plataforma::FormatoC("Capa %s %d", c.nombre.c_str(), c.color));
        return 0;
    }
    int Vertice(const dxf::RegistroVertice& v) override
    {
        // %g drops trailing zeros: 4.000000 in the file is noted as 4.
        vistos.push_back(plataforma::FormatoC("V %g,%g", v.x, v.y));
        return 0;
    }
    int FinPolilinea(const dxf::RegistroPolilinea& p, int n) override
    {
        vistos.push_back(plataforma::FormatoC("FP %s %d", p.capa.c_str(), n));
        return 0;
    }
    int Circulo(const dxf::RegistroCirculo& c) override
    {
        vistos.push_back(plataforma::FormatoC("C %s %g,%g r%g", c.capa.c_str(), c.x, c.y, c.radio));
        return 0;
    }
    // The section and table callbacks answer 0 and leave no entry in vistos.
    int InicioHeader() override { return 0; }
    int FinHeader() override { return 0; }
    int InicioTables() override { return 0; }
    int FinTables() override { return 0; }
    int InicioTablaLayer(int) override { return 0; }
    int FinTablaLayer(int) override { return 0; }
    int InicioBlocks() override { return 0; }
    int FinBlocks() override { return 0; }
    int InicioEntities() override { return 0; }
    int FinEntities() override { return 0; }
    int InicioPolilinea() override { return 0; }
};

TEST(EscritorDXF, WholeDrawingReadsBackWithOurReader)
{
    CarpetaTemporalTest dir;
    const auto ruta = dir / "plano.dxf";
    {
        // The inner block destroys the writer before the file is read, so the check does not
        // depend on when the writer finishes with the file.
        Contenido w(ruta);
        ASSERT_EQ(w.Estado(), 0);
        EXPECT_EQ(w.EscribeDibujo(), 0);
        EXPECT_EQ(w.Estado(), 0);
    }
    const std::string bytes = dir.Lee("plano.dxf");
    // A prefix test again: HEADER and CLASSES are written empty, and the layer table comes first
    // in TABLES.
    EXPECT_EQ(bytes.rfind(Dibujo({" 0", "SECTION", " 2", "HEADER", " 0", "ENDSEC", " 0", "SECTION", " 2", "CLASSES",
                                  " 0", "ENDSEC", " 0", "SECTION", " 2", "TABLES", " 0", "TABLE", " 2", "LAYER",
                                  " 70", "14"}),
                          0),
              0u);
    EXPECT_TRUE(bytes.ends_with(Dibujo({" 0", "ENDSEC", " 0", "EOF"})));

    Lector r(ruta);
    EXPECT_EQ(r.Analiza(), 0);
    EXPECT_EQ(r.Estado(), 0);
    // The safety symbols' squares sit in BLOCKS, which the reader passes over.
    const std::vector<std::string> esperado = {"Capa AREAS 76", "Capa APAGADA -50", "V 0,0",      "V 4,0", "V 4,3",
                                               "V 0,0",        "FP AREAS 4",       "C APAGADA 1.5,2.5 r0.5"};
    // The text "Sala" has no entry because Lector records no texts.
    EXPECT_EQ(r.vistos, esperado);
}

// Fails the writes from the n-th to the m-th, and keeps what was attempted.
class DiscoLleno : public Contenido {
public:
    // Both bounds count calls of EscribeBytes from 1 and are inclusive: with 60 and 61, call 59
    // succeeds, two fail, and call 62 succeeds again.
    DiscoLleno(const std::filesystem::path& p, int n, int m) : Contenido(p), desde_(n), hasta_(m) {}
    std::string intentado;

protected:
    bool EscribeBytes(std::string_view b) override
    {
        ++escrituras_;
        // Kept before the result is decided, so refused writes are recorded too. Nothing goes on
        // to the base class.
        intentado += b;
        return escrituras_ < desde_ || escrituras_ > hasta_;
    }

private:
    int desde_, hasta_;
    int escrituras_ = 0;
};

TEST(EscritorDXF, FailedWriteGoesOnToTheEndAndKeepsThePreviousFile)
{
    CarpetaTemporalTest dir;
    // The target already exists, which lets the end of the test see whether a failed export
    // touched it.
    const auto ruta = dir.Escribe("plano.dxf", "anterior");
    // Fails inside BLOCKS: the entities and EOF are still attempted.
    DiscoLleno w(ruta, 60, 61);
    ASSERT_EQ(w.Estado(), 0);
    w.EscribeDibujo();
    // Writes succeed again from call 62 on, yet the state stays at 1: a later success does not
    // clear a failure.
    EXPECT_EQ(w.Estado(), 1);
    const auto bloques = w.intentado.find("BLOCKS");
    ASSERT_NE(bloques, std::string::npos);
    // BLOCKS begins in the first half, so more than half of the output was attempted after that
    // point.
    EXPECT_LT(bloques, w.intentado.size() / 2);
    EXPECT_NE(w.intentado.find("ENTITIES"), std::string::npos);
    EXPECT_TRUE(w.intentado.ends_with(Dibujo({" 0", "EOF"})));
    EXPECT_EQ(dir.Lee("plano.dxf"), "anterior");
}

TEST(EscritorDXF, FileThatCannotBeCreated)
{
    // The parent folder does not exist, and the state is already -3 after construction, before
    // anything is written.
    dxf::DXFVelmo w("/nonexistent/dir/plano.dxf");
    EXPECT_EQ(w.Estado(), -3);
}

TEST(EscritorDXF, NoRightToWriteGivesMinusThree)
{
    // The callback tells three outcomes apart: 1 when opening is refused with -3, 0 when the
    // drawing was written, 2 when the file opened but writing failed.
    const std::string fallos = CompruebaPermisosEscritura([](const std::filesystem::path& f) {
        dxf::DXFVelmo w(f);
        if (w.Estado() == -3)
            return 1;
        w.EscribeDibujo();
        return w.Estado() == 0 ? 0 : 2;
    });
    // Comparing with the empty string makes a failing run print what the helper reported.
    EXPECT_EQ(fallos, "");
}

} // namespace
