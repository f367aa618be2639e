/*
 * Guards how metafiles become pixels. One test generates the demo catalogue, renders each of its
 * metafiles through the catalogue's loader and directly through the player, and compares sizes and
 * digests with a recorded table. The other builds a tiny metafile by hand, word by word, to check
 * that the loader limits the image size a file can ask for.
 */
#include "GeneradorCatalogo.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>

#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives the size and the first 16 hex digits of a SHA-1 over the pixels, as in "400x253
// bfb4cd297010792b". Having the size in front makes a change of dimensions readable in a failure.
std::string Huella(const QImage& imagen)
{
    // One common format, four bytes a pixel, so the digest depends on the colours and not on the
    // format the image came in.
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Rows are added one at a time, with just width * 4 bytes each, so padding at the end of a row
    // could not enter the digest.
    for (int y = 0; y < img.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4));
    return QString::number(img.width()).toStdString() + "x" + QString::number(img.height()).toStdString() + " "
        + h.result().toHex().left(16).toStdString();
}

} // namespace

// The schemes and polar curves of the demo catalogue, as the sheet window shows them (stretched
// into 400 pixels) and played where they were drawn: the pixels they played before lines were
// drawn from the players' own clipped primitives, with the fonts the dependencies install.
TEST(ImagenMetafichero, DemoCataloguePicturesPlayAsBefore)
{
    CarpetaTemporalTest dir;
    std::string error;
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir / "prog", catalogo::MercadoPorDefecto(), &error)) << error;
    std::map<std::string, std::string> huellas;
    for (const auto& e : fs::recursive_directory_iterator(dir / "prog")) {
        // The extension is compared in lower case because the catalogue also holds
        // "POLAR_0015.WMF". The cast to unsigned char is needed since tolower is undefined for
        // negative values.
        std::string ext = e.path().extension().string();
        for (auto& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".wmf")
            continue;
        // The key is relative to the generated folder and uses forward slashes, so it matches the
        // table wherever the temporary folder lies.
        const std::string nombre = fs::relative(e.path(), dir / "prog").generic_string();
        const auto estirada = catalogue::CargaImagenCatalogo(e.path());
        ASSERT_TRUE(estirada) << nombre;
        std::ifstream f(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << f.rdbuf();
        // The background is filled first, as a new QImage is uninitialised and whatever the
        // drawing leaves uncovered would make the digest vary between runs.
        QImage directa(500, 500, QImage::Format_RGB32);
        directa.fill(Qt::white);
        {
            // The context lives in its own block so that it is destroyed, and drawing on the image
            // is over, before the digest reads the pixels.
            plataforma::ContextoImagen dc(directa);
            ASSERT_TRUE(plataforma::ReproduceMetafichero(dc, plataforma::Metafichero{bytes.str()})) << nombre;
        }
        // The loader's image comes first and the direct one second, the order used in the table
        // below.
        huellas[nombre] = Huella(*estirada) + " " + Huella(directa);
    }
    // Size and pixel digest stretched into 400 pixels, then played where drawn.
    const std::map<std::string, std::string> antes = {
        {"Esquemas/esquema_1.wmf", "400x253 bfb4cd297010792b 500x500 dd9f952c733fd99b"},
        {"Esquemas/esquema_10.wmf", "400x316 605045a611df269a 500x500 f2675708b2207580"},
        {"Esquemas/esquema_11.wmf", "400x280 2ec76a49202d052c 500x500 39d4793e4c0c6c80"},
        {"Esquemas/esquema_12.wmf", "400x188 a016f7527a864e34 500x500 6aac409991cb2ac5"},
        {"Esquemas/esquema_13.wmf", "400x180 b2aa24a65082a2f2 500x500 5d4584448a7352ff"},
        {"Esquemas/esquema_14.wmf", "400x175 c3c163c020317428 500x500 0157f130d524ca85"},
        {"Esquemas/esquema_15.wmf", "400x283 7ac91d00a97c2e78 500x500 0031c6ab73d8ec36"},
        {"Esquemas/esquema_16.wmf", "400x253 bfb4cd297010792b 500x500 dd9f952c733fd99b"},
        {"Esquemas/esquema_17.wmf", "400x233 14ee8c8475ec2000 500x500 d7dd81692ca0fc94"},
        {"Esquemas/esquema_18.wmf", "400x161 599d33eb3c34174d 500x500 122217651e6b3d03"},
        {"Esquemas/esquema_19.wmf", "400x158 a688eaa6dc9f3a25 500x500 3882f43c5e036878"},
        {"Esquemas/esquema_2.wmf", "400x233 14ee8c8475ec2000 500x500 d7dd81692ca0fc94"},
        {"Esquemas/esquema_20.wmf", "400x350 1ec83b2c6508c4b2 500x500 cbc28d1da0540a0f"},
        {"Esquemas/esquema_21.wmf", "400x226 0be120c20a5c8e15 500x500 884e773a0d5b4a61"},
        {"Esquemas/esquema_22.wmf", "400x211 1bec245bdcde1119 500x500 9e4fcd6de74dc75c"},
        {"Esquemas/esquema_23.wmf", "400x200 4c0e23e27322a3ff 500x500 9ff23d7eb353afcd"},
        {"Esquemas/esquema_24.wmf", "400x141 713e5fdf9f7f9eda 500x500 90512824b70bcc02"},
        {"Esquemas/esquema_25.wmf", "400x316 605045a611df269a 500x500 f2675708b2207580"},
        {"Esquemas/esquema_26.wmf", "400x280 2ec76a49202d052c 500x500 39d4793e4c0c6c80"},
        {"Esquemas/esquema_27.wmf", "400x188 a016f7527a864e34 500x500 6aac409991cb2ac5"},
        {"Esquemas/esquema_28.wmf", "400x180 b2aa24a65082a2f2 500x500 5d4584448a7352ff"},
        {"Esquemas/esquema_29.wmf", "400x175 c3c163c020317428 500x500 0157f130d524ca85"},
        {"Esquemas/esquema_3.wmf", "400x161 599d33eb3c34174d 500x500 122217651e6b3d03"},
        {"Esquemas/esquema_4.wmf", "400x158 a688eaa6dc9f3a25 500x500 3882f43c5e036878"},
        {"Esquemas/esquema_5.wmf", "400x350 1ec83b2c6508c4b2 500x500 cbc28d1da0540a0f"},
        {"Esquemas/esquema_6.wmf", "400x226 0be120c20a5c8e15 500x500 884e773a0d5b4a61"},
        {"Esquemas/esquema_7.wmf", "400x211 1bec245bdcde1119 500x500 9e4fcd6de74dc75c"},
        {"Esquemas/esquema_8.wmf", "400x200 4c0e23e27322a3ff 500x500 9ff23d7eb353afcd"},
        {"Esquemas/esquema_9.wmf", "400x141 713e5fdf9f7f9eda 500x500 90512824b70bcc02"},
        {"Polares/POLAR_0015.WMF", "400x400 89815c48785a411c 500x500 143fce830bc4c81b"},
        {"Polares/polar_0001.wmf", "400x400 7a999985cf09321f 500x500 de9ea506abccaf3e"},
        {"Polares/polar_0002.wmf", "400x400 89815c48785a411c 500x500 143fce830bc4c81b"},
        {"Polares/polar_0003.wmf", "400x400 89815c48785a411c 500x500 143fce830bc4c81b"},
        {"Polares/polar_0004.wmf", "400x400 7a999985cf09321f 500x500 de9ea506abccaf3e"},
        {"Polares/polar_0005.wmf", "400x400 7a999985cf09321f 500x500 de9ea506abccaf3e"},
        {"Polares/polar_0012.wmf", "400x400 7a999985cf09321f 500x500 de9ea506abccaf3e"},
        {"Polares/polar_0020.wmf", "400x400 0d9950321c665213 500x500 c4feb9f5b2db4fce"},
        {"Polares/polar_0030.wmf", "400x400 0d9950321c665213 500x500 c4feb9f5b2db4fce"},
    };
    // Comparing whole maps also fails when a picture is missing or a new one appears, not only
    // when pixels change. An intended change in drawing or fonts needs new values here.
    EXPECT_EQ(huellas, antes);
}

// A placeable frame one unit wide and 30000 tall asked for an image of 400 x 12 million
// pixels (gigabytes) before a single record was played.
TEST(ImagenMetafichero, AFrameFromOutsideCannotAskForAHugeImage)
{
    CarpetaTemporalTest dir;
    std::string b;
    // Appends a 16-bit word with the low byte first, as metafiles store it: 30000, which is
    // 0x7530, becomes the bytes 30 75.
    const auto Palabra = [&](int v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>((v >> 8) & 0xFF);
    };
    // Placeable header: key, handle, frame 0,0 - 1,30000, 1440 units an inch, reserved, checksum.
    const int cabecera[] = {0xCDD7, 0x9AC6, 0, 0, 0, 1, 30000, 1440, 0, 0};
    // The checksum is the XOR of the ten header words. Here 0xCDD7 ^ 0x9AC6 = 0x5711, then with 1,
    // 30000 and 1440 it becomes 0x5710, 0x2220 and 0x2780. It is computed as the words are
    // written, so the frame can be changed without breaking it.
    int suma = 0;
    for (int v : cabecera) {
        Palabra(v);
        suma ^= v;
    }
    Palabra(suma);
    // Standard header (9 words) and the end record.
    for (int v : {1, 9, 0x0300, 21, 0, 0, 3, 0, 0})
        Palabra(v);
    // The end record is three words long: its size, 3, as a 32-bit number in two words, and
    // function 0. With no drawing records before it, only the frame decides the size of the image.
    for (int v : {3, 0, 0})
        Palabra(v);
    const fs::path fichero = dir / "alto.wmf";
    std::ofstream(fichero, std::ios::binary) << b;
    const auto imagen = catalogue::CargaImagenCatalogo(fichero);
    // The file is not refused: an image is still returned, only with its height limited.
    ASSERT_TRUE(imagen);
    EXPECT_EQ(imagen->width(), 400);
    // Keeping the ratio at 400 wide would need 400 * 30000 = 12,000,000 rows. The height stops at
    // 1600, four times the width.
    EXPECT_EQ(imagen->height(), 1600);
}
