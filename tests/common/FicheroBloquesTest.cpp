/*
 * Checks the chunk container that the program's files use and the version record stored in it. A
 * file is "FORM", a 4-byte length and a 4-byte type, followed by chunks of a 4-byte name, a 4-byte
 * length and their data; a group is a chunk that holds chunks. Writing goes from opening the form
 * through its chunks and groups to closing it with the total length, while a BloqueFichero per
 * level adds up the bytes. Reading passes the parent block to get the next header, so lengths are
 * checked against that parent.
 */
#include "common/FicheroBloques.h"

#include "core/BytesBloques.h"
#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace common {
namespace {

using namespace std::string_literals;

TEST(FicheroBloques, WrittenBytesFollowTheContainerLayout)
{
    FormEscritura vacio;
    BloqueFichero form;
    vacio.AbreFormEscritura("DPRO");
    // The length passed leaves out "FORM" and the length itself but counts the 4 bytes of the
    // type, so an empty form has length 4.
    ASSERT_EQ(vacio.CierraFormEscritura(form.acumulado + 4), 0);
    EXPECT_EQ(vacio.Bytes(), "FORM\x04\0\0\0DPRO"s);

    FormEscritura f;
    BloqueFichero raiz;
    f.AbreFormEscritura("DSAL");
    // Returns the bytes written, 8 of header and 3 of data, and adds them to the parent's count.
    EXPECT_EQ(f.EscribeBloque(raiz, "ODD1", "abc"), 11);
    auto g = f.IniciaGrupo("GRUP");
    ASSERT_TRUE(g);
    f.EscribeBloque(*g, "DIEZ", std::string(10, 'x'));
    f.EscribeBloque(*g, "CERO", "");
    f.EscribeBloque(*g, "SIET", std::string(7, 'y'));
    ASSERT_EQ(f.TerminaGrupo(*g), 0);
    // The three chunks take 18, 8 and 15 bytes with their headers.
    EXPECT_EQ(g->longitud, 41u);
    // Closing a group does not add it to its parent; the caller does, with 8 more for the group's
    // header. Here the root reaches 11 + 49 = 60, and the form is closed with 64. Without this
    // step the length in the file would be too short.
    raiz.acumulado += g->acumulado + 8;
    ASSERT_EQ(f.CierraFormEscritura(raiz.acumulado + 4), 0);
    std::string esperado = Form("DSAL", Bloque("ODD1", "abc") +
                                            Bloque("GRUP", Bloque("DIEZ", std::string(10, 'x')) + Bloque("CERO", "") +
                                                               Bloque("SIET", std::string(7, 'y'))));
    EXPECT_EQ(f.Bytes(), esperado);
    EXPECT_EQ(f.Bytes().substr(23, 4), "GRUP"); // no padding after the odd chunk
}

TEST(FicheroBloques, FormsThatDoNotMatchAreRefusedBeforeAnyChunk)
{
    CarpetaTemporalTest dir;
    std::string bueno = Form("DSAL", Bloque("ODD1", "abc"));
    struct Caso {
        const char* nombre;
        std::string bytes;
        int resultado;
    };
    // The result is 2 when the file is shorter than the 12-byte header, and 3 when the mark, the
    // type or the length does not match. One byte too many is refused just like one too few.
    const Caso casos[] = {
        {"bueno", bueno, 0},
        {"un byte de mas", bueno + "x", 3},
        {"uno de menos", bueno.substr(0, bueno.size() - 1), 3},
        {"otro tipo", Form("DPRO", Bloque("ODD1", "abc")), 3},
        {"sin FORM", Parchea(bueno, 0, "MROF"), 3},
        {"corto", bueno.substr(0, 11), 2},
        {"vacio", "", 2},
    };
    for (const Caso& c : casos) {
        FormLectura f;
        BloqueFichero form;
        EXPECT_EQ(f.AbreFormLectura("DSAL", dir.Escribe(c.nombre, c.bytes), form), c.resultado) << c.nombre;
    }
    FormLectura f;
    BloqueFichero form;
    EXPECT_EQ(f.AbreFormLectura("DSAL", dir / "no existe", form), 1);
    // A folder gives the same result as a missing file.
    EXPECT_EQ(f.AbreFormLectura("DSAL", dir.Ruta(), form), 1);
}

TEST(FicheroBloques, LengthsPastTheirParentEndTheReading)
{
    CarpetaTemporalTest dir;
    std::string grupo = Bloque("GRUP", Bloque("HIJO", "12345") + Bloque("OTRO", "x"));
    std::string bytes = Form("DSAL", grupo + Bloque("FIN1", "z"));

    // the child claims more than its group holds, though the file has the bytes
    std::string hijoLargo = Parchea(bytes, 12 + 8 + 4, U32LE(15));
    // Byte 24 is the child's length, after 12 bytes of form header, 8 of group header and the
    // child's 4-letter name. The group holds 13 + 9 = 22 bytes, so 14 remain after the child's
    // header and the 15 claimed are one too many.
    FormLectura f;
    BloqueFichero form;
    ASSERT_EQ(f.AbreFormLectura("DSAL", dir.Escribe("a", hijoLargo), form), 0);
    auto g = f.LeeCabeceraBloque(form);
    ASSERT_TRUE(g && g->Es("GRUP"));
    EXPECT_FALSE(f.LeeCabeceraBloque(*g));
    EXPECT_TRUE(f.Danado());
    // the enclosing level goes on after the group
    auto fin = f.LeeCabeceraBloque(form);
    ASSERT_TRUE(fin && fin->Es("FIN1"));
    ASSERT_EQ(f.LeeDatosBloque(*fin), 0);
    EXPECT_EQ(fin->datos, "z");
    EXPECT_FALSE(f.LeeCabeceraBloque(form));

    // Lengths close to the 32-bit limit catch a check done by adding: 0xFFFFFFF8 plus the 8 bytes
    // of header wraps round to 0 and would seem to fit. The value 100 is a plain excess, as the
    // form has 31 bytes left.
    for (uint32_t enorme : {0xFFFFFFFFu, 0xFFFFFFF8u, 0x7FFFFFFFu, 100u}) {
        FormLectura l;
        ASSERT_EQ(l.AbreFormLectura("DSAL", dir.Escribe("b", Parchea(bytes, 16, U32LE(enorme))), form), 0);
        EXPECT_FALSE(l.LeeCabeceraBloque(form)) << enorme;
        EXPECT_TRUE(l.Danado());
    }
}

// Chunks across the reader's window: one longer than it, one that starts in one window and
// ends in the next, many small ones; each read as a copy and as a view gives the same bytes.
TEST(FicheroBloques, ChunksReadAcrossTheWindowKeepTheirBytes)
{
    CarpetaTemporalTest dir;
    std::vector<std::string> datos = {std::string(FormLectura::kVentana + 5, 'L'),
                                      std::string(FormLectura::kVentana - 100, 'a'), std::string(300, 'b')};
    // The lengths run from 0 to 22, so empty chunks are read too, and headers fall at many
    // different positions in the window.
    for (int i = 0; i < 20000; ++i)
        datos.push_back(std::string(static_cast<size_t>(i % 23), static_cast<char>('c' + i % 20)));
    std::string bloques;
    for (const std::string& d : datos)
        bloques += Bloque("DATO", d);
    const auto ruta = dir.Escribe("f", Form("DSAL", bloques));
    FormLectura f;
    BloqueFichero form;
    ASSERT_EQ(f.AbreFormLectura("DSAL", ruta, form), 0);
    for (size_t i = 0; i < datos.size(); ++i) {
        auto b = f.LeeCabeceraBloque(form);
        ASSERT_TRUE(b) << i;
        const auto vista = f.VistaDatosBloque(*b);
        ASSERT_TRUE(vista) << i;
        ASSERT_EQ(*vista, datos[i]) << i;
        // Taking the view does not use up the chunk: its data can still be read as a copy
        // afterwards.
        ASSERT_EQ(f.LeeDatosBloque(*b), 0);
        ASSERT_EQ(b->datos, datos[i]) << i;
    }
    EXPECT_FALSE(f.LeeCabeceraBloque(form));
    EXPECT_FALSE(f.Danado());
}

TEST(FicheroBloques, VersionRecordAndTheNewerFileRule)
{
    FormEscritura f;
    BloqueFichero form;
    f.AbreFormEscritura("DPRO");
    VersionFichero v = VersionPrograma();
    // A wrong size on purpose: the writer stores the real 84 whatever the field says. The 92
    // returned are those 84 and the chunk header.
    v.tamano = 3;
    EXPECT_EQ(EscribeVersion(f, form, v), 92);
    std::string datos = f.Bytes().substr(20);
    ASSERT_EQ(datos.size(), 84u);
    EXPECT_EQ(datos.substr(0, 20), U32LE(84) + "2008021420070419");
    EXPECT_EQ(datos.substr(20, 6), "VELMO\0"s);

    // A record of 20 bytes ends after its size and two dates. The text behind it must be ignored,
    // and in memory the record takes the full size of 84 with an empty text.
    std::string corto = U32LE(20) + "20010101" + "20000101" + "TEXTO QUE NO CUENTA";
    auto leida = VersionDeDatos(corto);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->tamano, 84u);
    EXPECT_EQ(leida->Fecha(), "20010101");
    EXPECT_EQ(leida->FechaMinima(), "20000101");
    EXPECT_EQ(leida->Texto(), "");

    VersionFichero otra = VersionPrograma();
    // The program's own date is 20080214. A file that needs just that date can still be read; one
    // that needs the day after counts as newer.
    std::memcpy(otra.fechaMinima.data(), "20080214", 8);
    EXPECT_FALSE(EsVersionPosterior(otra));
    std::memcpy(otra.fechaMinima.data(), "20080215", 8);
    EXPECT_TRUE(EsVersionPosterior(otra));

    // The text field has 64 bytes and the last is kept for the closing zero, so 63 letters remain.
    // The text is global, hence its return to "VELMO" for the tests that follow.
    PonTextoVersion(std::string(80, 'x'));
    EXPECT_EQ(VersionPrograma().Texto(), std::string(63, 'x'));
    PonTextoVersion("VELMO");
}

} // namespace
} // namespace common
