#include "plataforma/base/EscrituraAtomica.h"

#include "core/CarpetaTemporalTest.h"
#include "core/SinPrivilegios.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plataforma;
namespace fs = std::filesystem;

namespace {

size_t Entradas(const fs::path& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace

TEST(EscrituraAtomica, WithoutConfirmaTheOldFileStaysAndNoTemporaryIsLeft)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir.Escribe("proy.dat", "viejo");
    {
        EscrituraAtomica e(f);
        ASSERT_TRUE(e.Abierta());
        EXPECT_TRUE(e.Escribe("nuevo contenido"));
        EXPECT_EQ(dir.Lee("proy.dat"), "viejo");
    }
    EXPECT_EQ(dir.Lee("proy.dat"), "viejo");
    EXPECT_EQ(Entradas(dir.Ruta()), 1u);
}

TEST(EscrituraAtomica, ConfirmaReplacesAndKeepsPermissions)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir.Escribe("win.ini", "x");
    ::chmod(f.c_str(), 0640);
    ASSERT_TRUE(EscribeFicheroAtomico(f, std::string("a\0b", 3)));
    EXPECT_EQ(dir.Lee("win.ini"), std::string("a\0b", 3));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entradas(dir.Ruta()), 1u);
}

TEST(EscrituraAtomica, ALinkStaysALink)
{
    CarpetaTemporalTest dir;
    const fs::path real = dir.Escribe("dotfiles/win.ini", "viejo");
    fs::create_symlink(real, dir / "win.ini");
    ASSERT_TRUE(EscribeFicheroAtomico(dir / "win.ini", "nuevo"));
    EXPECT_TRUE(fs::is_symlink(dir / "win.ini"));
    EXPECT_EQ(dir.Lee("dotfiles/win.ini"), "nuevo");
}

TEST(EscrituraAtomica, MissingFolderFailsWithoutCreatingAnything)
{
    CarpetaTemporalTest dir;
    EXPECT_FALSE(EscribeFicheroAtomico(dir / "no" / "f.dat", "x"));
    EXPECT_FALSE(fs::exists(dir / "no"));
    std::string bytes = "sin tocar";
    EXPECT_FALSE(LeeFichero(dir / "no" / "f.dat", bytes));
    EXPECT_EQ(bytes, "sin tocar");
}

TEST(EscrituraAtomica, PermissionsDecideAsForAPlainWrite)
{
    const std::string fallos = CompruebaPermisosEscritura([](const fs::path& f) {
        EscrituraAtomica e(f);
        if (!e.Abierta())
            return 1;
        return e.Escribe("nuevo") && e.Confirma() ? 0 : 2;
    });
    EXPECT_EQ(fallos, "");
}

TEST(EscrituraAtomica, WrittenInPlaceTheOldBytesComeBackWithoutConfirma)
{
    CarpetaTemporalTest raiz;
    const fs::path base = raiz / "caso";
    fs::create_directories(base / "carpeta");
    fs::create_directories(base / "tmp");
    VariableEntorno temp("TEMP", (base / "tmp").c_str());
    const int r = EjecutaSinPrivilegios(
        [&] {
            const fs::path f = base / "carpeta" / "win.ini";
            if (!EscribeFicheroAtomico(f, "contenido anterior, más largo que el nuevo"))
                return 1;
            ::chmod((base / "carpeta").c_str(), 0555);
            {
                EscrituraAtomica e(f);
                if (!e.Abierta() || !e.Escribe("a medias"))
                    return 2;
            }
            std::string bytes;
            int fallos = 0;
            if (!LeeFichero(f, bytes) || bytes != "contenido anterior, más largo que el nuevo")
                fallos |= 4;
            if (Entradas(base / "tmp") != 0)
                fallos |= 8;
            ::chmod((base / "carpeta").c_str(), 0755);
            return fallos;
        },
        raiz.Ruta());
    EXPECT_EQ(r, 0);
}
