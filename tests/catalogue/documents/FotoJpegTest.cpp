/*
 * Checks that a JPEG counts as a photo only when it is complete, from the byte test up to the
 * sheet. Pictures are encoded in memory, damaged in several ways and passed to each loader, which
 * must agree with the byte test. The last test damages the demo's own photos before the window
 * loads them and follows the effect on screen and in the exported RTF.
 */
#include "CatalogoDemo.h"
#include "catalogue/documents/FichaTecnica.h"
#include "catalogue/documents/FotoJpeg.h"
#include "catalogue/documents/HojaImpresion.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QTest>

#include <fstream>

using namespace catalogue;

namespace {

// The colours vary from pixel to pixel and stay within 0 to 255: the last pixel (119, 79) gives
// 238, 237 and 9401 % 256 = 185. Both encodings are needed because a progressive file stores the
// picture in several scans.
std::string Jpeg(bool progresivo)
{
    QImage imagen(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            imagen.setPixel(x, y, qRgb(2 * x, 3 * y, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setProgressiveScanWrite(progresivo);
    EXPECT_TRUE(escritor.write(imagen));
    return bytes.toStdString();
}

void Escribe(const std::filesystem::path& fichero, const std::string& bytes)
{
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before a loader opens the file.
    std::ofstream(fichero, std::ios::binary | std::ios::trunc) << bytes;
}

class FotoJpegTest : public CatalogoDemo
{
};

TEST_F(FotoJpegTest, OnlyAWholeJpegIsAPhoto)
{
    for (const bool progresivo : {false, true}) {
        SCOPED_TRACE(progresivo);
        const std::string entero = Jpeg(progresivo);
        // A JPEG ends with a two-byte marker, so dropping two bytes removes just that. The last
        // case overwrites the first six bytes, keeping the length, so only the signature is wrong.
        const struct {
            const char* caso;
            std::string bytes;
            bool foto;
        } casos[] = {
            {"whole", entero, true},
            {"with bytes after its end", entero + std::string(16, '\0'), true},
            {"without its end mark", entero.substr(0, entero.size() - 2), false},
            {"cut in the middle of the picture", entero.substr(0, entero.size() / 2), false},
            {"cut inside its headers", entero.substr(0, 40), false},
            {"not a JPEG", "GIF89a" + entero.substr(6), false},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            EXPECT_EQ(JpegEntero(c.bytes), c.foto);
            const auto fichero = dir / "foto.jpg";
            Escribe(fichero, c.bytes);
            EXPECT_EQ(CargaFotoJpeg(fichero).has_value(), c.foto);
            // The printed and RTF sheets read their pictures here.
            EXPECT_EQ(CargaImagenHoja(fichero, TipoImagenHoja::Jpeg).has_value(), c.foto);
            EXPECT_EQ(CargaImagenHoja(fichero, TipoImagenHoja::PorExtension).has_value(), c.foto);
        }
    }
}

TEST_F(FotoJpegTest, AProductPhotoCutShortIsHiddenWithABeepOnScreenAndLeftOutOfTheRtf)
{
    // Every photo of the demo cut to its first half.
    for (const auto& e : std::filesystem::directory_iterator(Programa() / "Fotos")) {
        // The file is read whole and closed before it is rewritten, since opening it for writing
        // empties it.
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        Escribe(e.path(), bytes.substr(0, bytes.size() / 2));
    }
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Db().Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = 1").ComoTexto(), {}, {});
    EXPECT_TRUE(w.iFoto()->isHidden());
    EXPECT_TRUE(w.lblTituloFoto()->text().isEmpty());
    // One load with a damaged photo gives one beep, so the failure is not signalled again for the
    // same picture.
    EXPECT_EQ(dialogos->pitidos.size(), 1u);

    const auto rtf = dir / "ficha.rtf";
    dialogos->EligeFichero(rtf);
    w.ExportaArticuloRTF();
    std::ifstream in(rtf, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(texto.substr(0, 5), "{\\rtf");
    // \jpegblip is the RTF control word that introduces a JPEG picture. Its absence, with the
    // header still in place, shows that the sheet was written without the photo.
    EXPECT_EQ(texto.find("\\jpegblip"), std::string::npos);
}

} // namespace
