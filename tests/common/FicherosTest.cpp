/*
 * Copies, pattern deletions and tree deletions run against real files, and the disk is read back
 * to judge the outcome. Each test owns a fresh CarpetaTemporalTest, writes its inputs with
 * Escribe, calls the functions under test, then compares contents with Lee or presence with
 * fs::exists. Return codes are checked along with the contents: success is 0, a failed single-file
 * copy gives -1 and a failed folder operation gives 1.
 */
#include "common/Ficheros.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

using namespace common;
namespace fs = std::filesystem;

TEST(Ficheros, CopiesWholeFilesOfAnySize)
{
    CarpetaTemporalTest dir;
    std::string grande;
    // The result is 128017 bytes: two full runs of 64000 and a rest of 17. Since 7 is odd, i * 7
    // passes through all 256 byte values, zero and line ends included, so a copy that stopped at a
    // zero byte or translated line ends would differ.
    for (int i = 0; i < 2 * 64000 + 17; ++i)
        grande += static_cast<char>(i * 7);
    struct Caso {
        const char* nombre;
        std::string bytes;
    };
    const Caso casos[] = {{"vacio.dat", ""}, {"corto.dat", "abc"}, {"tres_piezas.dat", grande}};
    for (const auto& c : casos) {
        const fs::path o = dir.Escribe(c.nombre, c.bytes);
        // From the second case on, copia.dat and copia2.dat already exist, so the copies also have
        // to replace older, shorter contents.
        EXPECT_EQ(CopiaFichero(o, dir / "copia.dat"), 0) << c.nombre;
        EXPECT_EQ(dir.Lee("copia.dat"), c.bytes) << c.nombre;
        EXPECT_EQ(CopiaFicheroCompartido(o, dir / "copia2.dat"), 0) << c.nombre;
        EXPECT_EQ(dir.Lee("copia2.dat"), c.bytes) << c.nombre;
    }
}

TEST(Ficheros, FailedCopyLeavesTheDestinationAsItWas)
{
    CarpetaTemporalTest dir;
    dir.Escribe("destino.dat", "bueno");
    EXPECT_EQ(CopiaFichero(dir / "no_existe.dat", dir / "destino.dat"), -1);
    EXPECT_EQ(CopiaFichero(dir.Ruta(), dir / "destino.dat"), -1); // a folder is not a file
    EXPECT_EQ(dir.Lee("destino.dat"), "bueno");
    // The missing parent folder "no" is not created for the caller; the copy fails instead.
    EXPECT_EQ(CopiaFichero(dir / "destino.dat", dir / "no" / "x.dat"), -1);
    // Copying a file onto itself keeps it.
    EXPECT_EQ(CopiaFichero(dir / "destino.dat", dir / "destino.dat"), 0);
    EXPECT_EQ(dir.Lee("destino.dat"), "bueno");
}

TEST(Ficheros, CopyFolderAndTree)
{
    CarpetaTemporalTest dir;
    dir.Escribe("o/a.pln", "A");
    dir.Escribe("o/LEEME", "L");
    dir.Escribe("o/sub/b.pln", "B");
    dir.Escribe("o/sub/sub2/c.pln", "C");

    EXPECT_EQ(CopiaDirectorio(dir / "o", dir / "d"), 0);
    EXPECT_EQ(dir.Lee("d/a.pln"), "A");
    EXPECT_EQ(dir.Lee("d/LEEME"), "L");
    EXPECT_FALSE(fs::exists(dir / "d/sub")); // sub-folders are not copied

    EXPECT_EQ(CopiaArbolDirectorio(dir / "o", dir / "t"), 0);
    EXPECT_EQ(dir.Lee("t/sub/sub2/c.pln"), "C");

    // A destination inside the source is not copied into itself.
    EXPECT_EQ(CopiaArbolDirectorio(dir / "o", dir / "o/copia"), 0);
    EXPECT_EQ(dir.Lee("o/copia/sub/b.pln"), "B");
    EXPECT_FALSE(fs::exists(dir / "o/copia/copia"));

    // The missing source has to be noticed before the destination is created, or an empty d2 would
    // be left behind.
    EXPECT_EQ(CopiaDirectorio(dir / "no", dir / "d2"), 1);
    EXPECT_FALSE(fs::exists(dir / "d2"));
    EXPECT_EQ(CopiaDirectorio(dir / "o", dir / "falta/d3"), 1); // only the last level is created
}

// One file of the folder cannot be put in place (a folder holds its name):
// none is, and no temporary file is left.
TEST(Ficheros, AFolderCopyThatFailsOnOneFileChangesNone)
{
    CarpetaTemporalTest dir;
    for (const char* f : {"o/PLN1", "o/PLN2", "o/PLN3"})
        dir.Escribe(f, "nuevo");
    dir.Escribe("d/PLN1", "viejo");
    fs::create_directories(dir / "d/PLN2/dentro");
    EXPECT_EQ(CopiaDirectorio(dir / "o", dir / "d"), 1);
    EXPECT_EQ(dir.Lee("d/PLN1"), "viejo");
    EXPECT_TRUE(fs::exists(dir / "d/PLN2/dentro"));
    EXPECT_FALSE(fs::exists(dir / "d/PLN3"));
    // Two entries remain, the old PLN1 file and the PLN2 folder; a leftover temporary file would
    // make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "d"), fs::directory_iterator()), 2);
}

TEST(Ficheros, Deletions)
{
    CarpetaTemporalTest dir;
    dir.Escribe("w/a.tmp", "");
    dir.Escribe("w/B.TMP", "");
    dir.Escribe("w/c.pln", "");
    dir.Escribe("w/sub/d.tmp", "");
    dir.Escribe("fuera/e.pln", "");
    fs::create_directory_symlink(dir / "fuera", dir / "w/enlace");

    EXPECT_EQ(BorraFicherosPatron(dir / "w/*.tmp"), 0);
    EXPECT_FALSE(fs::exists(dir / "w/a.tmp"));
    EXPECT_FALSE(fs::exists(dir / "w/B.TMP")); // wildcards ignore case
    EXPECT_TRUE(fs::exists(dir / "w/c.pln"));
    EXPECT_TRUE(fs::exists(dir / "w/sub/d.tmp"));
    // A pattern with no match counts as success, unlike the missing folder given to
    // BorraFicherosDir below, which yields 1.
    EXPECT_EQ(BorraFicherosPatron(dir / "w/*.nada"), 0);

    EXPECT_EQ(BorraFicherosDir(dir / "w"), 0);
    EXPECT_FALSE(fs::exists(dir / "w/c.pln"));
    EXPECT_TRUE(fs::exists(dir / "w/sub/d.tmp"));
    EXPECT_EQ(BorraFicherosDir(dir / "no"), 1);

    EXPECT_EQ(BorraArbolDirectorio(dir / "w"), 0);
    EXPECT_FALSE(fs::exists(dir / "w"));
    EXPECT_TRUE(fs::exists(dir / "fuera/e.pln")); // a link is removed, not followed
    EXPECT_EQ(BorraArbolDirectorio(dir / "w"), 1);
}
