/*
 * Checks the RTF report writer from both ends: the text it leaves on disk and the metafile
 * pictures it creates. Document tests write through a callback, close the writer and search the
 * resulting string. Picture tests install recording views in a program-wide slot, then compare the
 * calls and rectangles those views received. The slot is cleared after each picture test, and the
 * last test relies on finding it empty.
 */
#include "reports/informe/InformeRTF.h"
#include "reports/informe/VistasInforme.h"
#include "VistasGrabadas.h"

#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/dibujo/GrabadorEMF.h"

#include <gtest/gtest.h>

#include <functional>

using namespace reports;
using plataforma::ContextoDibujo;
using plataforma::Rectangulo;

namespace {

// Runs the callback on a fresh writer and returns the finished file's text. The callback has to
// start and end the document itself.
std::string Documento(const std::function<void(InformeRTF&)>& cuerpo)
{
    CarpetaTemporalTest dir;
    {
        // The writer lives in an inner scope so that it is destroyed, and its file closed, before
        // the text is read back.
        InformeRTF rtf(dir / "informe.rtf");
        EXPECT_EQ(rtf.Estado(), 0);
        cuerpo(rtf);
    }
    return dir.Lee("informe.rtf");
}

// The views are installed by address, so they must be taken out again before the fixture's members
// are destroyed. The folder is declared before the writer because the writer's path is built from
// it.
class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override { InstalaVistasInforme(&vistas); }
    void TearDown() override { InstalaVistasInforme(nullptr); }
    VistasGrabadas vistas;
    CarpetaTemporalTest dir;
    InformeRTF rtf{dir / "p.rtf"};
};

} // namespace

TEST(InformeRTF, EmptyDocumentHasItsFontsColoursAndDefaultTab)
{
    const std::string doc = Documento([](InformeRTF& r) {
        EXPECT_EQ(r.IniciaDocumento(), 0);
        EXPECT_EQ(r.TerminaDocumento(), 0);
    });
    EXPECT_TRUE(doc.starts_with("{\\rtf1\\ANSI\\deff0")) << doc;
    EXPECT_NE(doc.find("{\\f0\\froman\\fcharset0\\fprq0 Times New Roman;}\n"
                       "{\\f1\\fswiss\\fcharset0\\fprq0 Helv;}\n"
                       "{\\f2\\fdecor\\fcharset0\\fprq0 Symbol;}"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("\\red0\\green0\\blue0;\n\\red255\\green255\\blue255;\n\\red255\\green0\\blue0;"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("\\deftab567"), std::string::npos) << doc;
    // The last character may be a line break; the closing brace is then the one before it.
    EXPECT_EQ(doc.back() == '\n' ? doc[doc.size() - 2] : doc.back(), '}');
    int nivel = 0;
    // Counts every brace without skipping escaped ones, which suits a document with no names or
    // other texts in it.
    for (char c : doc)
        nivel += c == '{' ? 1 : c == '}' ? -1 : 0;
    EXPECT_EQ(nivel, 0);
}

TEST(InformeRTF, SectionHeaderJoinsLabelsAndEscapedNames)
{
    // The labels searched for below come from the program's text table, so it is put back to its
    // initial state first.
    common::RestableceTextos();
    const std::string conPlano = Documento([](InformeRTF& r) {
        r.IniciaDocumento();
        EXPECT_EQ(r.EscribeCabecera("Obra {1}", "Planta \\ baja"), 0);
        // The header leaves its own font selected: Times New Roman, italic, size 16.
        EXPECT_EQ(r.FuenteActual()->Nombre(), "Times New Roman");
        EXPECT_TRUE(r.FuenteActual()->Cursiva());
        EXPECT_EQ(r.FuenteActual()->Tamano(), 16u);
        r.TerminaDocumento();
    });
    // Braces and backslashes are RTF syntax, so those in the names must come out with a backslash
    // before them or they would open groups and commands.
    EXPECT_NE(conPlano.find(" Proyecto :  Obra \\{1\\}"), std::string::npos) << conPlano;
    EXPECT_NE(conPlano.find("Plano :  Planta \\\\ baja"), std::string::npos) << conPlano;
    // The paper size is A4 in twips, 1440 to the inch: 210 mm is about 11907.
    EXPECT_NE(conPlano.find("\\paperw11907\\paperh16840"), std::string::npos) << conPlano;
    EXPECT_NE(conPlano.find("\\fldinst {PAGE}"), std::string::npos) << conPlano;
    // The document holds single Windows-1252 bytes, E1 for á and BA for º, not their UTF-8 pairs.
    EXPECT_NE(conPlano.find("P\xE1gina n\xBA: "), std::string::npos) << conPlano;

    const std::string sinPlano = Documento([](InformeRTF& r) {
        r.IniciaDocumento();
        r.EscribeCabecera("Obra", std::nullopt);
        r.TerminaDocumento();
    });
    // Without a plan name the label goes too, not just the name.
    EXPECT_EQ(sinPlano.find("Plano : "), std::string::npos) << sinPlano;
}

TEST(InformeRTF, PictureRectanglesAreTheFrameAndFiveMmInside)
{
    // Corners are in centimetres and the result in tenths of a millimetre from the box's own top
    // left corner, with y negative downwards. From 1.5 to 19.5 is 18 cm, so 1800; from 20 to 8 is
    // 12 cm, so -1200. The inner rectangle loses 50 on each side.
    const auto abajo = RectangulosMetafichero(1.5, 20.0, 19.5, 8.0);
    EXPECT_EQ(abajo.completo, (Rectangulo{0, 0, 1800, -1200}));
    EXPECT_EQ(abajo.interior, (Rectangulo{50, -50, 1750, -1150}));
    // Given bottom-up, the same picture.
    const auto arriba = RectangulosMetafichero(1.5, 8.0, 19.5, 20.0);
    EXPECT_EQ(arriba.completo, abajo.completo);
    EXPECT_EQ(arriba.interior, abajo.interior);
}

TEST_F(PicturesTest, EachPictureDrawsAndFitsItsAxesInside)
{
    // Each case pairs a picture with the exact sequence of view calls it must make. Order matters:
    // the view is fitted before the axes are drawn, and ActualizaVista comes last.
    const struct {
        const char* nombre;
        std::function<plataforma::MetaficheroMejorado()> crea;
        std::vector<std::string> llamadas;
    } casos[] = {
        {"tramas", [&] { return rtf.CreaMetaficheroTramas(1, 10, 19, 2, nullptr); },
         {"DibujaTramasInforme", "AjustaVistaRect", "DibujaEjes", "ActualizaVista"}},
        {"isolux", [&] { return rtf.CreaMetaficheroIsolux(1, 10, 19, 2, nullptr); },
         {"DibujaIsoluxInforme", "AjustaVistaRect", "DibujaEjes", "ActualizaVista"}},
        {"route", [&] { return rtf.CreaMetaficheroRecorrido(1, 10, 19, 2, 2); },
         {"DibujaRecorridosInforme 2", "ActualizaVista"}},
        {"route graph", [&] { return rtf.CreaMetaficheroGraficoRecorrido(1, 10, 19, 2, 0, nullptr); },
         {"DibujaGraficoRecorrido", "ActualizaVista"}},
        {"safety points", [&] { return rtf.CreaMetaficheroPuntosSeguridad(1, 10, 19, 2); },
         {"DibujaPuntosSeguridadInforme", "ActualizaVista"}},
        {"situation", [&] { return rtf.CreaMetaficheroSituacion(1, 10, 19, 2); },
         {"AjustaVistaRect", "DibujaSituacionProductos", "DibujaTramosInforme", "AjustaVistaRect",
          "DibujaEjes", "ActualizaVista"}},
    };
    // The box from (1, 10) to (19, 2) is 18 by 8 cm, so 1800 by -800, less 50 on each side.
    const Rectangulo interior{50, -50, 1750, -750};
    for (const auto& c : casos) {
        // The views are shared by the cases, so the record is emptied or a case would see the
        // calls of the one before.
        vistas.llamadas.clear();
        vistas.rectangulos.clear();
        const auto m = c.crea();
        EXPECT_EQ(vistas.llamadas, c.llamadas) << c.nombre;
        // Nothing drawn outside the frame: it stays the box's.
        const auto marco = m.Marco();
        EXPECT_EQ(marco.izquierda, 0) << c.nombre;
        EXPECT_EQ(marco.arriba, 0) << c.nombre;
        // A metafile's frame is in hundredths of a millimetre: 18 cm is 18000 and 8 cm is 8000.
        EXPECT_EQ(marco.derecha, 18000) << c.nombre;
        EXPECT_EQ(marco.abajo, 8000) << c.nombre;
        // The drawing and the axes' fit, both in the inner rectangle: the axes measure the
        // plan as drawn and keep their labels in the room around it.
        EXPECT_EQ(vistas.rectangulos, std::vector<Rectangulo>(vistas.rectangulos.size(), interior)) << c.nombre;
    }
}

TEST(InformeRTF, WithoutViewsAPictureIsEmpty)
{
    CarpetaTemporalTest dir;
    InformeRTF rtf(dir / "v.rtf");
    // No views are installed here, and the result is a metafile without bytes rather than a
    // failure.
    EXPECT_TRUE(rtf.CreaMetaficheroSituacion(1, 10, 19, 2).bytes.empty());
}
