/*
 * Covers how the standard folders are found and how Windows paths are matched to real files.
 * Folder lookups take the environment variable first, then defaults under the home or XDG folders,
 * creating some of them on the way. The resolver walks a path component by component without
 * regard to case. Each case works in its own temporary folder, so the results depend on the
 * variables and files set up there.
 */
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Resolutor.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plataforma;
namespace fs = std::filesystem;

TEST(Carpetas, EnvironmentWinsAndTrailingSlashGoes)
{
    CarpetaTemporalTest dir;
    // The slash added here must be gone from the result, and the folder does not exist yet:
    // looking it up has to create it.
    const std::string win = (dir.Ruta() / "win").string() + "/";
    VariableEntorno t("TEMP", "/var/tmp/x//");
    VariableEntorno w("windir", win.c_str());
    VariableEntorno a("ALLUSERSPROFILE", "/srv/todos");
    EXPECT_EQ(CarpetaTemporal(), fs::path("/var/tmp/x"));
    EXPECT_EQ(CarpetaWindows(), dir.Ruta() / "win");
    EXPECT_EQ(FicheroWinIni(), dir.Ruta() / "win/win.ini");
    // win.ini must be writable on a first start, as the Windows folder always existed there.
    EXPECT_TRUE(fs::is_directory(dir.Ruta() / "win"));
    EXPECT_EQ(CarpetaTodosUsuarios(), fs::path("/srv/todos"));
}

TEST(Carpetas, DefaultsFollowXdgAndAreCreatedPrivate)
{
    CarpetaTemporalTest dir;
    VariableEntorno h("HOME", dir.Ruta().c_str());
    VariableEntorno t("TEMP", "");  // empty counts as unset
    VariableEntorno w("windir", nullptr);
    VariableEntorno a("ALLUSERSPROFILE", nullptr);
    VariableEntorno s("XDG_STATE_HOME", nullptr);
    // Set while XDG_STATE_HOME is unset, so one case covers both the XDG variable and the default
    // path under HOME.
    VariableEntorno c("XDG_CONFIG_HOME", (dir.Ruta() / "conf").c_str());

    const fs::path temp = CarpetaTemporal();
    EXPECT_EQ(temp, dir.Ruta() / ".local/state/velmo/temp");
    ASSERT_TRUE(fs::is_directory(temp));
    struct stat st {};
    ASSERT_EQ(::stat(temp.c_str(), &st), 0);
    // Masking with 0777 leaves just the permission bits: the owner has full access, group and
    // others none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    EXPECT_EQ(FicheroWinIni(), dir.Ruta() / "conf/ondix/win.ini");
    EXPECT_TRUE(fs::is_directory(dir.Ruta() / "conf/ondix"));
    EXPECT_EQ(CarpetaTodosUsuarios(), dir.Ruta());
}

TEST(Carpetas, ProgramFolderIsTheExecutablesUnlessSet)
{
    EXPECT_EQ(CarpetaPrograma(), fs::canonical("/proc/self/exe").parent_path());
    FijaCarpetaPrograma("/opt/velmo");
    EXPECT_EQ(CarpetaPrograma(), fs::path("/opt/velmo"));
    // An empty path removes the override, so later tests in the same process see the executable's
    // folder again.
    FijaCarpetaPrograma({});
    EXPECT_EQ(CarpetaPrograma(), fs::canonical("/proc/self/exe").parent_path());
}

TEST(Resolutor, FindsEachComponentIgnoringCase)
{
    CarpetaTemporalTest dir;
    dir.Escribe("DATOS/Fotometrias/Lum01.LDT", "x");
    dir.Escribe("DATOS/LUMPRES.DEF", "x");
    dir.Escribe("datos2/a.txt", "x");
    dir.Escribe("datos2/A.txt", "x");
    struct Caso {
        const char* buscado;
        const char* esperado; // nullptr: not found
    };
    // A.txt sorts before a.txt because 'A' (0x41) is less than 'a' (0x61). A trailing slash or a
    // "." component must not upset the match.
    const Caso casos[] = {
        {"datos/fotometrias/lum01.ldt", "DATOS/Fotometrias/Lum01.LDT"},
        {"DATOS/lumpres.def", "DATOS/LUMPRES.DEF"},
        {"Datos/", "DATOS"},
        {"datos/./LUMPRES.def", "DATOS/LUMPRES.DEF"},
        {"datos2/A.TXT", "datos2/A.txt"},       // several spellings: the first in name order
        {"datos2/a.txt", "datos2/a.txt"},       // the exact one wins
        {"datos/otro.def", nullptr},
        {"nada/lumpres.def", nullptr},
    };
    for (const auto& c : casos) {
        const auto r = ResuelveSinMayusculas(dir.Ruta() / c.buscado);
        if (!c.esperado) {
            EXPECT_FALSE(r) << c.buscado;
            continue;
        }
        ASSERT_TRUE(r) << c.buscado;
        // Canonical paths show that both names reach the same file; the filename check below also
        // demands the spelling on disk, which "Datos/" meets only if its slash is dropped.
        EXPECT_EQ(fs::canonical(*r), fs::canonical(dir.Ruta() / c.esperado)) << c.buscado;
        EXPECT_EQ(r->filename(), fs::path(c.esperado).filename()) << c.buscado;
    }
    // With no match the path comes back as asked, "datos" included, even though DATOS exists, so a
    // caller can still use it for a new file.
    EXPECT_EQ(RutaExistenteOIgual(dir.Ruta() / "datos/NUEVO.DBF"), dir.Ruta() / "datos/NUEVO.DBF");
    EXPECT_EQ(RutaDesdeWindows("DATOS\\Fotometrias\\x.ldt"), fs::path("DATOS/Fotometrias/x.ldt"));
}
