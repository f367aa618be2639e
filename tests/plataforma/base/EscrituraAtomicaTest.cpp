/*
 * Checks that files are replaced whole or not at all. A single write goes to a hidden temporary
 * beside the target and takes its name on Confirma; dropped without it, the old bytes remain. A
 * batch holds several confirmed writes back until its own Confirma, which swaps them in together
 * or restores the earlier ones. Cases that depend on folder permissions run without privileges,
 * since root would pass the permission checks.
 */
#include "plataforma/base/EscrituraAtomica.h"

#include "core/CarpetaTemporalTest.h"
#include "core/SinPrivilegios.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

using namespace plataforma;
namespace fs = std::filesystem;

namespace {

// Counts what lies directly in the folder, hidden names included, so a forgotten temporary shows
// up as one entry too many.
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
        // The inner scope matters: the destructor drops the unconfirmed write, and the checks
        // after the block look at what it leaves.
        EscrituraAtomica e(f);
        ASSERT_TRUE(e.Abierta());
        EXPECT_TRUE(e.Escribe("nuevo contenido"));
        EXPECT_EQ(dir.Lee("proy.dat"), "viejo");
    }
    EXPECT_EQ(dir.Lee("proy.dat"), "viejo");
    EXPECT_EQ(Entradas(dir.Ruta()), 1u);
}

// The temporary a write leaves while under way is hidden, a form no plan file name takes;
// a name in the older form is only one a caller may know to be no plan.
TEST(EscrituraAtomica, ItsTemporaryIsAHiddenNameNoPlanFileTakes)
{
    CarpetaTemporalTest dir;
    EscrituraAtomica e(dir / "Sotano.tmpPlanta");
    ASSERT_TRUE(e.Abierta());
    std::vector<std::string> nombres;
    for (const auto& entrada : fs::directory_iterator(dir.Ruta()))
        nombres.push_back(entrada.path().filename().string());
    ASSERT_EQ(nombres.size(), 1u);
    EXPECT_TRUE(nombres[0].starts_with(".Sotano.tmpPlanta.tmp")) << nombres[0];
    EXPECT_TRUE(EsTemporalEscritura(nombres[0]));
    EXPECT_FALSE(EsTemporalEscrituraAntiguo(nombres[0]));

    // The current form needs a leading dot, a name, ".tmp" and exactly six letters or digits:
    // "a1B2c" is one short, "a1B2c-" ends in a dash, and ".tmpa1B2c3" has no name before the
    // suffix. The older form has no leading dot, and "Planta" fits it by having six letters.
    const struct {
        const char* nombre;
        bool temporal, antiguo;
    } casos[] = {
        {"Sotano.tmpPlanta", false, true},
        {"PLN000001.tmpa1B2c3", false, true},
        {".PLN000001.tmpa1B2c3", true, false},
        {".PLN000001.tmpa1B2c", false, false},
        {".PLN000001.tmpa1B2c-", false, false},
        {".tmpa1B2c3", false, false},
        {"03Pasillo.pln", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EsTemporalEscritura(c.nombre), c.temporal) << c.nombre;
        EXPECT_EQ(EsTemporalEscrituraAntiguo(c.nombre), c.antiguo) << c.nombre;
    }
}

TEST(EscrituraAtomica, ConfirmaReplacesAndKeepsPermissions)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir.Escribe("win.ini", "x");
    ::chmod(f.c_str(), 0640);
    // The explicit length of 3 keeps the zero byte; built from the literal alone, the string would
    // stop at "a".
    ASSERT_TRUE(EscribeFicheroAtomico(f, std::string("a\0b", 3)));
    EXPECT_EQ(dir.Lee("win.ini"), std::string("a\0b", 3));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // The new bytes arrive in another file, so the mode of the old one has to be carried over to
    // it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entradas(dir.Ruta()), 1u);
}

TEST(EscrituraAtomica, ALinkStaysALink)
{
    CarpetaTemporalTest dir;
    const fs::path real = dir.Escribe("dotfiles/win.ini", "viejo");
    fs::create_symlink(real, dir / "win.ini");
    // Renaming over the link itself would replace it with a plain file and leave the real one old,
    // so the write has to follow the link to its target.
    ASSERT_TRUE(EscribeFicheroAtomico(dir / "win.ini", "nuevo"));
    EXPECT_TRUE(fs::is_symlink(dir / "win.ini"));
    EXPECT_EQ(dir.Lee("dotfiles/win.ini"), "nuevo");
}

// A file said written lasts a power cut: its folder is flushed once the new
// bytes are in place under its name, and a folder that cannot be flushed
// fails the write.
TEST(EscrituraAtomica, ConfirmaFlushesTheFolderAfterTheRename)
{
    CarpetaTemporalTest dir;
    const fs::path f = dir.Escribe("opciones.ini", "viejo");
    std::vector<std::pair<fs::path, std::string>> vistas; // folder flushed, what the file then held
    bool puede = true;
    InyectaSincronizacion([&](const fs::path& carpeta) {
        std::string bytes;
        // Reading the target from inside the hook shows the order: it already holds the new bytes
        // when the folder is flushed.
        LeeFichero(f, bytes);
        vistas.emplace_back(carpeta, bytes);
        return puede;
    });
    const bool escrito = EscribeFicheroAtomico(f, "nuevo");
    puede = false;
    const bool sinFlush = EscribeFicheroAtomico(f, "otro");
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    InyectaSincronizacion({});
    EXPECT_TRUE(escrito);
    EXPECT_FALSE(sinFlush);
    // The second write is reported as failed although "otro" is already in place: false here means
    // not known to be durable, not unchanged.
    EXPECT_EQ(vistas, (std::vector<std::pair<fs::path, std::string>>{{dir.Ruta(), "nuevo"}, {dir.Ruta(), "otro"}}));
}

TEST(EscrituraAtomica, MissingFolderFailsWithoutCreatingAnything)
{
    CarpetaTemporalTest dir;
    EXPECT_FALSE(EscribeFicheroAtomico(dir / "no" / "f.dat", "x"));
    EXPECT_FALSE(fs::exists(dir / "no"));
    // A failed read must leave the caller's string alone, not empty it.
    std::string bytes = "sin tocar";
    EXPECT_FALSE(LeeFichero(dir / "no" / "f.dat", bytes));
    EXPECT_EQ(bytes, "sin tocar");
}

TEST(EscrituraAtomica, PermissionsDecideAsForAPlainWrite)
{
    // The callback tells the shared permission check how far it got: 0 written, 1 not opened, 2
    // failed after opening.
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
            // The file is created inside the unprivileged run, so that user owns it and can still
            // write to it once its folder is read-only. No temporary can then be made beside it,
            // which forces the write in place.
            const fs::path f = base / "carpeta" / "win.ini";
            if (!EscribeFicheroAtomico(f, "contenido anterior, más largo que el nuevo"))
                return 1;
            ::chmod((base / "carpeta").c_str(), 0555);
            {
                // The old text is longer than "a medias", so getting it back takes both the
                // overwritten start and the lost tail.
                EscrituraAtomica e(f);
                if (!e.Abierta() || !e.Escribe("a medias"))
                    return 2;
            }
            std::string bytes;
            // Each failed check sets its own bit, so the result tells which ones failed; 1 and 2
            // mean the setup itself did not work.
            int fallos = 0;
            if (!LeeFichero(f, bytes) || bytes != "contenido anterior, más largo que el nuevo")
                fallos |= 4;
            // TEMP points to this folder, so a saved copy left behind after the restore would be
            // counted here.
            if (Entradas(base / "tmp") != 0)
                fallos |= 8;
            ::chmod((base / "carpeta").c_str(), 0755);
            return fallos;
        },
        raiz.Ruta());
    EXPECT_EQ(r, 0);
}

namespace {

// Adds one finished write to the batch. Confirma here just hands the file over, and the target
// changes when the batch is confirmed. Opening is not checked apart: for a missing folder the
// result is simply false.
bool Escribe(LoteEscrituras& lote, const fs::path& f, std::string_view bytes)
{
    EscrituraAtomica e(f, &lote);
    return e.Escribe(bytes) && e.Confirma();
}

} // namespace

TEST(LoteEscrituras, ConfirmaPutsEveryFileInPlaceWhole)
{
    CarpetaTemporalTest dir;
    const fs::path viejo = dir.Escribe("PLN1", "viejo");
    ::chmod(viejo.c_str(), 0640);
    LoteEscrituras lote;
    ASSERT_TRUE(Escribe(lote, viejo, "nuevo 1"));
    ASSERT_TRUE(Escribe(lote, dir / "PLN2", "nuevo 2"));
    // Nothing is in place before the batch is.
    EXPECT_EQ(dir.Lee("PLN1"), "viejo");
    EXPECT_FALSE(fs::exists(dir / "PLN2"));
    ASSERT_TRUE(lote.Confirma());
    EXPECT_EQ(dir.Lee("PLN1"), "nuevo 1");
    EXPECT_EQ(dir.Lee("PLN2"), "nuevo 2");
    struct stat st {};
    ASSERT_EQ(::stat(viejo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // PLN1 and PLN2 and nothing else: both temporaries have become the targets.
    EXPECT_EQ(Entradas(dir.Ruta()), 2u);
}

// One write of the batch goes wrong between good ones: no target changes and no
// temporary file stays, whether the batch is confirmed or dropped.
TEST(LoteEscrituras, AFailedWriteLeavesEveryTargetAsItWas)
{
    struct Caso {
        const char* nombre;
        // The step that goes wrong; it runs between two good writes, so the batch must remember a
        // failure that later successes do not cancel.
        std::function<void(LoteEscrituras&, const fs::path&)> malo;
        bool confirma;
    };
    const Caso casos[] = {
        {"missing folder", [](LoteEscrituras& l, const fs::path& d) { EXPECT_FALSE(Escribe(l, d / "no" / "x", "y")); },
         true},
        {"left unconfirmed",
         [](LoteEscrituras& l, const fs::path& d) {
             // Goes out of scope without Confirma when the lambda returns, and that alone must
             // make the whole batch fail.
             EscrituraAtomica e(d / "PLN3", &l);
             EXPECT_TRUE(e.Escribe("a medias"));
         },
         true},
        {"batch dropped", [](LoteEscrituras& l, const fs::path& d) { EXPECT_TRUE(Escribe(l, d / "PLN3", "z")); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaTemporalTest dir;
        dir.Escribe("PLN1", "viejo 1");
        dir.Escribe("PLN3", "viejo 3");
        {
            // The batch ends with this block; in the dropped case its destructor is what discards
            // the pending files.
            LoteEscrituras lote;
            EXPECT_TRUE(Escribe(lote, dir / "PLN1", "nuevo 1"));
            c.malo(lote, dir.Ruta());
            EXPECT_TRUE(Escribe(lote, dir / "PLN2", "nuevo 2"));
            if (c.confirma) {
                EXPECT_FALSE(lote.Confirma());
            }
        }
        EXPECT_EQ(dir.Lee("PLN1"), "viejo 1");
        EXPECT_EQ(dir.Lee("PLN3"), "viejo 3");
        EXPECT_FALSE(fs::exists(dir / "PLN2"));
        // The two files written at the start: PLN2 never appeared and no temporary remains.
        EXPECT_EQ(Entradas(dir.Ruta()), 2u);
    }
}

// The last file cannot be renamed into its folder: the ones already swapped in
// go back, so every target keeps its old bytes.
TEST(LoteEscrituras, AFailedRenameSwapsTheEarlierFilesBack)
{
    CarpetaTemporalTest raiz;
    const fs::path a = raiz / "caso" / "a";
    const fs::path b = raiz / "caso" / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    const int r = EjecutaSinPrivilegios(
        [&] {
            if (!EscribeFicheroAtomico(a / "PLN1", "viejo 1") || !EscribeFicheroAtomico(b / "PLN3", "viejo 3"))
                return 1;
            int fallos = 0;
            {
                LoteEscrituras lote;
                // All three are written while both folders are writable, so their temporaries
                // exist. Folder b is made read-only only afterwards, and the failure comes at the
                // swap, with PLN3 last in line.
                if (!Escribe(lote, a / "PLN1", "nuevo 1") || !Escribe(lote, a / "PLN2", "nuevo 2")
                    || !Escribe(lote, b / "PLN3", "nuevo 3"))
                    return 2;
                ::chmod(b.c_str(), 0555);
                if (lote.Confirma())
                    fallos |= 4;
            }
            ::chmod(b.c_str(), 0755);
            std::string uno;
            std::string tres;
            if (!LeeFichero(a / "PLN1", uno) || uno != "viejo 1" || !LeeFichero(b / "PLN3", tres) || tres != "viejo 3")
                fallos |= 8;
            // One entry means that PLN2, which had no old version to go back to, was removed
            // again, and that no temporary or saved copy stayed.
            if (Entradas(a) != 1)
                fallos |= 16;
            return fallos;
        },
        raiz.Ruta());
    EXPECT_EQ(r, 0);
}
