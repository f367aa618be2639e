/*
 * Checks how the report options and the observations text are saved and loaded. Options are 24
 * words of 32 bits kept both in a file and in a program-wide copy, and loading combines the two
 * according to how long the file is. The fixture points the program folder at a temporary one and
 * resets the copy before and after each test. Observations go to the work folder, which their test
 * opens and closes itself.
 */
#include "reports/informe/OpcionesInforme.h"

#include "common/EspacioTrabajo.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/base/Carpetas.h"

#include <gtest/gtest.h>

using reports::OpcionesInforme;

namespace {

// Builds file contents byte by byte, lowest byte first, so the result does not depend on the
// machine's byte order: 5 becomes 05 00 00 00.
std::string Palabras(std::initializer_list<uint32_t> valores)
{
    std::string b;
    for (uint32_t v : valores)
        for (int d = 0; d < 32; d += 8)
            b.push_back(static_cast<char>(v >> d & 0xFF));
    return b;
}

class OpcionesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plataforma::FijaCarpetaPrograma(carpeta / "prog");
        OpcionesInforme::Restablece();
    }
    // Both the options copy and the program folder are program-wide, so they are reset here or the
    // next test would start with them.
    void TearDown() override
    {
        OpcionesInforme::Restablece();
        plataforma::FijaCarpetaPrograma({});
    }
    CarpetaTemporalTest carpeta;
};

} // namespace

TEST_F(OpcionesTest, MissingFileGivesZerosAndKeepsTheProgramWideCopy)
{
    OpcionesInforme elegidas = OpcionesInforme::PorDefecto();
    elegidas.palabra[OpcionesInforme::FichasTecnicas] = 1;
    // The choice stays program-wide even when the file cannot be written.
    OpcionesInforme::Graba(elegidas);
    std::filesystem::remove(reports::FicheroOpcionesInforme());

    OpcionesInforme leidas;
    // Filled with a value no option should keep, to show that loading overwrites every word even
    // when there is no file.
    leidas.palabra.fill(7);
    EXPECT_EQ(OpcionesInforme::Carga(leidas), OpcionesInforme{});
    EXPECT_EQ(leidas, OpcionesInforme{});
    // A missing file gives zeros to the caller but leaves the program-wide copy as it was saved.
    EXPECT_EQ(OpcionesInforme::Actual(), elegidas);
    EXPECT_TRUE(std::filesystem::is_directory(carpeta / "prog/DATOS"));
}

TEST_F(OpcionesTest, DefaultsLeaveSheetsObservationsAndStartUpTextClear)
{
    const OpcionesInforme d = OpcionesInforme::PorDefecto();
    for (size_t i = 0; i < OpcionesInforme::kPalabras; ++i) {
        // These six words start at 0 and the other eighteen at 1.
        const bool clara = i == 6 || i == 9 || i == 10 || i == 12 || i == 20 || i == 23;
        EXPECT_EQ(d.palabra[i], clara ? 0u : 1u) << "word " << i;
    }
}

TEST_F(OpcionesTest, ShortFileCopiesWord8AndTakesTheRestFromTheProgramWideCopy)
{
    OpcionesInforme previas = OpcionesInforme::PorDefecto();
    // Words 20 and 21 are set against their defaults, so the result shows whether the tail comes
    // from the saved copy or from the defaults.
    previas.palabra[20] = 1;
    previas.palabra[21] = 0;
    ASSERT_TRUE(OpcionesInforme::Graba(previas));
    // 52 bytes: words 0 to 12, word 8 clear and word 11 with another value.
    carpeta.Escribe("prog/DATOS/INFORME.CFG", Palabras({1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 5, 1}));

    OpcionesInforme r;
    OpcionesInforme::Carga(r);
    // Words 0 to 12 come from the file. Words 13 and 14 take word 8, here 0, although the saved
    // copy has 1 in both. Words 15 to 23 come from the saved copy, with 20 and 21 swapped as
    // above.
    const std::array<uint32_t, 24> esperadas = {1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 5, 1,
                                               0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0};
    EXPECT_EQ(r.palabra, esperadas);
    EXPECT_EQ(OpcionesInforme::Actual(), r);

    // A file cut inside word 1 keeps what it reached of it.
    carpeta.Escribe("prog/DATOS/INFORME.CFG", std::string("\x01\x00\x00\x00\x02", 5));
    OpcionesInforme::Carga(r);
    EXPECT_EQ(r.palabra[0], 1u);
    // Of word 1 just the lowest byte, 2, was in the file; its other bytes count as zero.
    EXPECT_EQ(r.palabra[1], 2u);
    EXPECT_EQ(r.palabra[8], 0u);
    EXPECT_EQ(r.palabra[13], 0u);
    EXPECT_EQ(r.palabra[20], 1u);
}

TEST_F(OpcionesTest, WholeFileRoundTripsLittleEndian)
{
    OpcionesInforme o;
    for (size_t i = 0; i < OpcionesInforme::kPalabras; ++i)
        o.palabra[i] = static_cast<uint32_t>(i % 2 + (i == 23 ? 0x01020300 : 0));
    ASSERT_TRUE(OpcionesInforme::Graba(o));
    const std::string bytes = carpeta.Lee("prog/DATOS/INFORME.CFG");
    // 24 words of 4 bytes; the last one starts at byte 92.
    ASSERT_EQ(bytes.size(), 96u);
    EXPECT_EQ(bytes.substr(92), std::string("\x01\x03\x02\x01", 4));
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x01\x00\x00\x00", 4));

    // Empties the program-wide copy, so the values compared below can come from nowhere but the
    // file.
    OpcionesInforme::Restablece();
    OpcionesInforme r;
    OpcionesInforme::Carga(r);
    EXPECT_EQ(r, o);
    EXPECT_EQ(OpcionesInforme::Actual(), o);
}

TEST_F(OpcionesTest, ObservationsFollowTheWorkFolderInWindows1252)
{
    // The work folder is created under TEMP, which is redirected before the directories are
    // initialised.
    VariableEntorno temp("TEMP", (carpeta / "tmp").c_str());
    ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
    EXPECT_EQ(reports::LeeObservaciones(), std::nullopt);

    reports::GrabaObservaciones("Año {1}\r\nC:\\x");
    // On disk ñ is the single byte F1, while callers pass and receive UTF-8. Line breaks, braces
    // and backslashes go through unchanged.
    EXPECT_EQ(carpeta.Lee(common::ObtenDirTrabajo() / "OBSERVACIONES.TXT"), "A\xF1o {1}\r\nC:\\x");
    EXPECT_EQ(reports::LeeObservaciones(), "Año {1}\r\nC:\\x");

    // Saving no text still leaves a file, and that file reads back as no observations.
    reports::GrabaObservaciones(std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(common::ObtenDirTrabajo() / "OBSERVACIONES.TXT"));
    EXPECT_EQ(reports::LeeObservaciones(), std::nullopt);
    // The workspace is closed while TEMP and the temporary folder are still in place.
    common::CierraEspacioTrabajo();
}
