/*
 * Checks the shapes, pictures and text boxes that the RTF writer produces, by comparing the bytes
 * of the document with literal markup. Most tests pass a lambda to Documento, which runs it on a
 * new writer in a temporary folder and hands back the result, the state and the file's contents.
 * Apertura supplies the shared start of the expected markup, while Esquema, Colocable and Jpeg
 * build the input pictures in memory. The shapes all use the same 2 cm square, so a difference in
 * the expected text comes from the picture, the text or the distances being tested.
 */
#include "core/CarpetaTemporalTest.h"
#include "core/LimiteEscritura.h"
#include "plataforma/dibujo/GrabadorWMF.h"
#include "reports/rtf/MetaficheroColocable.h"
#include "reports/rtf/RTF.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <functional>

using namespace reports;

namespace {

struct Escrito {
    // The -1 start values match none of the codes expected from Documento (0, 6 and 7), so a field
    // left unset makes a test fail.
    int resultado = -1;
    int estado = -1;
    std::string bytes;
};

// Runs `cuerpo` on a fresh writer; its result, the writer's state and the file's bytes.
Escrito Documento(const std::function<int(RTF&)>& cuerpo)
{
    CarpetaTemporalTest dir;
    Escrito e;
    {
        RTF rtf(dir / "doc.rtf");
        e.resultado = cuerpo(rtf);
        // Read before Confirma, so that it shows the state the body left behind and not an effect
        // of confirming.
        e.estado = rtf.Estado();
        rtf.Confirma();
    }
    // Read only after the inner block has destroyed the writer, when it can no longer hold output
    // back.
    e.bytes = dir.Lee("doc.rtf");
    return e;
}

// The shape opening of the rectangle 1..3 x 2..4 cm without distances or margins.
std::string Apertura(bool linea)
{
    // The \shp and \shpinst groups stay open here, so each expected text has to add two closing
    // braces of its own after its contents.
    return "{\\shp{\\*\\shpinst\\shpleft567\\shptop1134\\shpright1701\\shpbottom2268"
           "\\shpbxmargin\\shpbymargin\\shpwr2\\shpwrk0"
           "{\\sp{\\sn dxWrapDistLeft}{\\sv 0}}{\\sp{\\sn dxWrapDistRight}{\\sv 0}}"
           "{\\sp{\\sn dxWrapDistTop}{\\sv 0}}{\\sp {\\sn dxWrapDistBottom}{\\sv 0}}"
           "{\\sp{\\sn dxTextLeft}{\\sv 0}}{\\sp{\\sn dxTextRight}{\\sv 0}}"
           "{\\sp {\\sn dyTextTop}{\\sv 0}}{\\sp{\\sn dyTextBottom}{\\sv 0}}"
           "{\\sp{\\sn fLine}{\\sv "
        + std::string(linea ? "1" : "0") + "}}";
}

plataforma::Metafichero Esquema()
{
    // The window is 200 x 100, a 2 to 1 ratio. The standard file case still expects 200 x 200,
    // which shows that the drawing's own ratio plays no part in the picture size.
    plataforma::GrabadorWMF wmf;
    wmf.PonModoMapeo(plataforma::MM_ANISOTROPIC);
    wmf.PonExtensionVentana(200, 100);
    wmf.DibujaRectangulo({10, 10, 190, 90});
    return wmf.Termina();
}

std::string U16(int v)
{
    // Low byte first, as metafiles store their words. The cast wraps negative coordinates to two's
    // complement: -5 becomes 0xFFFB and is written as FB FF.
    const auto u = static_cast<uint16_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

std::string Colocable(const std::string& bits, int izq, int arr, int der, int aba)
{
    // Builds the 22-byte placeable header in front of the metafile: key, handle, box, units per
    // inch, reserved bytes and checksum. The checksum field is 0 whatever the box holds, so these
    // tests rely on a loader that accepts that. The explicit length in std::string(4, '\0') is
    // what gets the zero bytes into the string.
    return std::string("\xD7\xCD\xC6\x9A", 4) + U16(0) + U16(izq) + U16(arr) + U16(der) + U16(aba)
        + U16(1440) + std::string(4, '\0') + U16(0) + bits;
}

// A JPEG of 40 x 20 pixels with the density fields set as given.
std::string Jpeg(int unidades, int densidad)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(qRgb(10, 120, 200));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, "JPEG"));
    std::string s = b.toStdString();
    // The fixed offsets below hold only if the encoder put a JFIF segment first, so this is
    // checked before patching. The length 5 makes the comparison include the terminating zero of
    // the identifier.
    EXPECT_EQ(s.substr(6, 5), std::string("JFIF\0", 5));
    s[13] = static_cast<char>(unidades);
    // Horizontal density is at 14 and vertical at 16, both high byte first: 300 is stored as 01
    // 2C. Both get the same value, so the pixels are square.
    for (const size_t pos : {14u, 16u}) {
        s[pos] = static_cast<char>(densidad >> 8);
        s[pos + 1] = static_cast<char>(densidad & 0xFF);
    }
    return s;
}

} // namespace

TEST(FormasRTF, ShapeOpeningInTwipsAndEnglishMetricUnits)
{
    const auto e = Documento([](RTF& r) {
        // The argument orders differ. The rectangle goes left, right, top, bottom, and so do the
        // wrap distances (1.0, 2.0, 0, 0.5), but the text margins go left, top, right, bottom:
        // 0.25, 0.5, 1.0, 0 give 90000, 180000, 360000 and 0. The bottom distance of 0.5 is
        // 180022.5 and rounds to 180023.
        const int a = r.EscribeForma(1, 3, 2, 4, 1.0, 2.0, 0, 0.5, 0.25, 0.5, 1.0, 0, false);
        return a + r.CierraForma();
    });
    EXPECT_EQ(e.resultado, 0);
    // Wrap distances at 360045 a centimetre, text margins at 360000; halves away from zero.
    EXPECT_EQ(e.bytes,
              "{\\shp{\\*\\shpinst\\shpleft567\\shptop1134\\shpright1701\\shpbottom2268"
              "\\shpbxmargin\\shpbymargin\\shpwr2\\shpwrk0"
              "{\\sp{\\sn dxWrapDistLeft}{\\sv 360045}}{\\sp{\\sn dxWrapDistRight}{\\sv 720090}}"
              "{\\sp{\\sn dxWrapDistTop}{\\sv 0}}{\\sp {\\sn dxWrapDistBottom}{\\sv 180023}}"
              "{\\sp{\\sn dxTextLeft}{\\sv 90000}}{\\sp{\\sn dxTextRight}{\\sv 360000}}"
              "{\\sp {\\sn dyTextTop}{\\sv 180000}}{\\sp{\\sn dyTextBottom}{\\sv 0}}"
              "{\\sp{\\sn fLine}{\\sv 0}}}}");
}

TEST(FormasRTF, MetafilePictureSizeFollowsTheFrame)
{
    const std::string bits = Esquema().bytes;
    // The five braces close, from the inside out, \pict, \sv, \sp, \shpinst and \shp.
    const std::string datos = HexadecimalRTF(bits) + "}}}}}";
    // The 2 cm sides count as 200 units. A 200 x 100 frame scaled to a width of 200 is 100 high; a
    // 100 x 400 frame scaled to a height of 200 is 50 wide. The ratio comes from the header's box,
    // since all three cases share the same drawing.
    struct Caso {
        const char* nombre;
        std::string fichero;
        const char* pict;
    } casos[] = {
        // A 2 x 2 cm shape: a frame wider than the shape fills its width.
        {"wider", Colocable(bits, 0, 0, 200, 100), "{\\pict\\picw200\\pich100\\wmetafile2\n"},
        // A narrower frame fills its height.
        {"narrower", Colocable(bits, 0, 0, 100, 400), "{\\pict\\picw50\\pich200\\wmetafile2\n"},
        // A standard file takes the shape's size.
        {"standard", bits, "{\\pict\\picw200\\pich200\\wmetafile2\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporalTest dir;
        const auto ruta = dir.Escribe("e.wmf", c.fichero);
        const auto e = Documento([&](RTF& r) {
            return r.EscribeImagenWMF(ruta, 1, 3, 2, 4, 0, 0, 0, 0, true);
        });
        EXPECT_EQ(e.resultado, 0);
        // The picture's bytes are the standard metafile, without the placeable header.
        EXPECT_EQ(e.bytes, Apertura(true) + "{\\sp{\\sn pib}{\\sv " + c.pict + datos);
    }
}

TEST(FormasRTF, PictureFilesThatCannotBeUsedLeaveNoTrace)
{
    CarpetaTemporalTest dir;
    const std::string bits = Esquema().bytes;
    // The placeable header's metafile claims more words than the file holds.
    std::string corto = Colocable(bits, 0, 0, 200, 100);
    // Drops one 16-bit word from the end, leaving the header and the size it declares untouched.
    corto.resize(corto.size() - 2);
    struct Caso {
        const char* nombre;
        std::filesystem::path ruta;
        bool jpeg;
        // A missing file gives 7 for a metafile but 6 for a JPEG, where 7 is kept for an empty
        // name. Callers that tell the codes apart depend on this difference.
        int codigo;
    } casos[] = {
        {"no name", "", false, 7},
        {"missing", dir / "nohay.wmf", false, 7},
        {"not a metafile", dir.Escribe("texto.wmf", "no es un metafichero, solo texto"), false, 6},
        {"short placeable", dir.Escribe("corto.wmf", corto), false, 6},
        {"jpeg no name", "", true, 7},
        {"jpeg missing", dir / "nohay.jpg", true, 6},
        {"jpeg undecodable", dir.Escribe("malo.jpg", "\xFF\xD8 no es jpeg"), true, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto e = Documento([&](RTF& r) {
            return c.jpeg ? r.EscribeImagenJPEG(c.ruta, 1, 3, 2, 4, 0, 0, 0, 0, false)
                          : r.EscribeImagenWMF(c.ruta, 1, 3, 2, 4, 0, 0, 0, 0, false);
        });
        EXPECT_EQ(e.resultado, c.codigo);
        EXPECT_EQ(e.estado, c.codigo);
        // Even the shape opening must be absent, so the picture has to be loaded and accepted
        // before anything is written.
        EXPECT_EQ(e.bytes, "");
    }
    EXPECT_FALSE(CargaMetaficheroColocable(dir / "corto.wmf"));
}

TEST(FormasRTF, PlaceableFileGivesItsBoundingBox)
{
    CarpetaTemporalTest dir;
    const std::string bits = Esquema().bytes;
    plataforma::MarcoMetafichero caja;
    // The box is odd on purpose: a negative left checks the sign, and a bottom of -20 under a top
    // of 10 checks that the loader does not reorder the edges. The trailing "resto" must not reach
    // the bytes returned.
    const auto m = CargaMetaficheroColocable(
        dir.Escribe("c.wmf", Colocable(bits, -5, 10, 300, -20) + "resto"), &caja);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->bytes, bits); // cut to the size its header gives
    EXPECT_EQ(caja.izquierda, -5);
    EXPECT_EQ(caja.arriba, 10);
    EXPECT_EQ(caja.derecha, 300);
    EXPECT_EQ(caja.abajo, -20);
    // Each loader refuses the other's format, so a caller can try one after the other. The two
    // lines below reuse the files already written in this folder.
    EXPECT_FALSE(CargaMetaficheroColocable(dir.Escribe("s.wmf", bits)));
    EXPECT_TRUE(CargaMetaficheroEstandar(dir / "s.wmf"));
    EXPECT_FALSE(CargaMetaficheroEstandar(dir / "c.wmf"));
}

TEST(FormasRTF, JpegScaleFromItsDensity)
{
    // At 72 dots per inch, 2 cm hold about 56.7 dots; over 40 pixels that is 141.7 per cent,
    // written as 142. The width decides, because the 20 pixels of height would allow twice as
    // much. With units 0 the density has no physical unit, so no scale is written.
    struct Caso {
        const char* nombre;
        int unidades;
        int densidad;
        const char* pict;
    } casos[] = {
        // 100 dots per centimetre are 254 per inch: 2 cm hold 200 dots, the 40 x 20
        // picture fits the width at 500 per cent; the scales are whole numbers.
        {"units 2", 2, 100, "{\\pict \\picw40\\pich20\\picscalex500\\picscaley500\\jpegblip\n"},
        {"units 1", 1, 72, "{\\pict \\picw40\\pich20\\picscalex142\\picscaley142\\jpegblip\n"},
        {"units 0", 0, 300, "{\\pict \\picw40\\pich20\\jpegblip\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporalTest dir;
        const std::string jpeg = Jpeg(c.unidades, c.densidad);
        const auto ruta = dir.Escribe("f.jpg", jpeg);
        const auto e = Documento([&](RTF& r) {
            return r.EscribeImagenJPEG(ruta, 1, 3, 2, 4, 0, 0, 0, 0, false);
        });
        EXPECT_EQ(e.resultado, 0);
        EXPECT_EQ(e.bytes, Apertura(false) + "{\\sp{\\sn pib}{\\sv " + c.pict
                      + HexadecimalRTF(jpeg) + "}}}}}");
    }
}

TEST(FormasRTF, JpegWithoutJfifHeaderHasNoScale)
{
    CarpetaTemporalTest dir;
    std::string jpeg = Jpeg(1, 300);
    // Same length as the text it replaces, so the density bytes stay where they were. They still
    // say 300 per inch and must be ignored without the JFIF identifier.
    jpeg.replace(6, 4, "Exif");
    const auto ruta = dir.Escribe("f.jpg", jpeg);
    const auto e = Documento([&](RTF& r) {
        return r.EscribeImagenJPEG(ruta, 1, 3, 2, 4, 0, 0, 0, 0, false);
    });
    EXPECT_EQ(e.resultado, 0);
    EXPECT_NE(e.bytes.find("{\\pict \\picw40\\pich20\\jpegblip\n"), std::string::npos);
}

TEST(FormasRTF, TextBoxAlignmentAndFont)
{
    // Alignment names match in either case, a missing one means left, and an unknown one writes no
    // code at all. A missing text leaves out the alignment as well, whereas an empty text keeps
    // it: "Derecha" with "" still gives \qr.
    struct Caso {
        std::optional<std::string_view> alineacion;
        TextoRTF texto;
        const char* cuerpo;
    } casos[] = {
        {"Arriba", std::nullopt, ""},
        {std::nullopt, "Texto", "\\ql Texto"},
        {"IZQUIERDA", "a", "\\ql a"},
        {"centro", "b", "\\qc b"},
        {"Derecha", "", "\\qr "},
        {"Justificado", "c", "\\qj c"},
        {"Otra", "d", "d"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alineacion ? std::string(*c.alineacion) : "none");
        const auto e = Documento([&](RTF& r) {
            r.AnadeFuente("roman", "Tms Rmn");
            r.EligeFuente("Tms Rmn");
            // Rectangle given left, top, right, bottom.
            return r.EscribeCuadroTexto(1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, true, c.alineacion,
                                        c.texto);
        });
        EXPECT_EQ(e.resultado, 0);
        EXPECT_EQ(e.bytes, Apertura(true) + "{\\shptxt \\pard\\plain \\f0 \\fs24 \\cf1 " + c.cuerpo
                      + "}}}");
    }
}

TEST(FormasRTF, ContinuousUnderlineAndFailedWrites)
{
    FuenteRTF f(0, "roman", "Tms Rmn");
    f.PonSubrayadoContinuo(true);
    EXPECT_TRUE(f.Subrayado());
    // The underline type doubles as the switch: 1 is continuous and -1 is none.
    EXPECT_EQ(f.TipoSubrayado(), 1);
    f.PonSubrayadoContinuo(false);
    EXPECT_FALSE(f.Subrayado());
    EXPECT_EQ(f.TipoSubrayado(), -1);

    const auto e = Documento([](RTF& r) {
        r.AnadeFuente("roman", "Tms Rmn");
        r.EligeFuente("Tms Rmn");
        r.FuenteActual()->PonSubrayadoContinuo(true);
        return r.EscribeParrafo("x", 0, 0, 0, 0, "Izquierda");
    });
    EXPECT_NE(e.bytes.find("\\cf1 \\ul \\ql x"), std::string::npos);

    CarpetaTemporalTest dir;
    RTF lleno(dir / "lleno.rtf");
    // Declared after the writer, so the limit starts once the writer exists and ends before the
    // writer is destroyed. The failed write must show both in the return value and in the state
    // that stays behind.
    LimiteEscritura sinSitio(0);
    EXPECT_EQ(lleno.EscribeCuadroTexto(1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, false, {}, "t"), 2);
    EXPECT_EQ(lleno.Estado(), 2);
}
