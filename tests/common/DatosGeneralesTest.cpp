/*
 * Checks the data that the program shares from start-up on: the author's details, the default
 * objectives, the objective sets and the list of projects. The usual path is to put a file in a
 * temporary tree or let the program write it, change or free what is in memory, load again, and
 * compare the loaded data and the bytes on disk. The data are global, so the fixture frees them
 * and resets the injected reader and the program folder after a test.
 */
#include "common/DatosGenerales.h"
#include "common/FicheroBloques.h"
#include "common/FicherosObjetivos.h"
#include "common/FicherosProyecto.h"
#include "common/EspacioTrabajo.h"
#include "common/ListaProyectos.h"
#include "core/BytesBloques.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraAtomica.h"

#include <gtest/gtest.h>

namespace common {
namespace {

namespace fs = std::filesystem;

// A project folder with its project file; `posterior`: written by a newer version.
void EscribeProyecto(const fs::path& carpeta, const std::string& nombre, bool posterior = false)
{
    Proyecto p;
    NuevoProyecto(&p);
    p.nombre = nombre;
    fs::create_directories(carpeta);
    ASSERT_EQ(EscribeFicheroProyecto(carpeta / "PROY.DAT", &p), 0);
    if (posterior) {
        // The date is overwritten at byte 32: 12 bytes of FORM header, 8 of chunk header, then the
        // record's 4-byte size and its own 8-byte date. The new date has the same 8 characters, so
        // the lengths in the file stay right and the project is refused for its version, not as
        // damaged.
        std::string bytes;
        ASSERT_TRUE(plataforma::LeeFichero(carpeta / "PROY.DAT", bytes));
        // the oldest date that can read it lies after this program's
        ASSERT_TRUE(plataforma::EscribeFicheroAtomico(carpeta / "PROY.DAT", Parchea(bytes, 12 + 8 + 12, "20991231")));
    }
}

// The program folder is set before InicializaDirectorios, and both point into the temporary tree,
// so no test touches the user's own files. ALLUSERSPROFILE is the root of that tree, which puts
// the default projects folder at raiz / "PROYS VELMO".
class DatosGeneralesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plataforma::FijaCarpetaPrograma(raiz / "velmo");
        ASSERT_EQ(InicializaDirectorios(), DirectoriosBien);
    }
    void TearDown() override
    {
        LiberaDatosGenerales();
        InyectaLecturaAutor({});
        CierraEspacioTrabajo();
        plataforma::FijaCarpetaPrograma({});
    }
    std::string Fichero() { return raiz.Lee("velmo/DATOS/ONDIX.CFG"); }

    // Declared before the environment variables because their initialisers take paths from it, and
    // members are built in order of declaration.
    CarpetaTemporalTest raiz;
    VariableEntorno temp{"TEMP", (raiz / "tmp").c_str()};
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
    VariableEntorno todos{"ALLUSERSPROFILE", raiz.Ruta().c_str()};
};

TEST_F(DatosGeneralesTest, FirstStartCreatesTheFolderAndAnEmptyFile)
{
    CargaDatosGenerales();
    const std::string f = Fichero();
    ASSERT_EQ(f.size(), kTamanoFicheroAutor);
    EXPECT_EQ(f.substr(0, 4), "FKWZ");
    // The search starts after the four-byte mark and looks for a byte that is not zero; npos means
    // that empty texts are stored as zeros to the end of the file.
    EXPECT_EQ(f.find_first_not_of('\0', 4), std::string::npos);
    DatosGenerales* d = ObtenDatosGenerales();
    ASSERT_TRUE(d->autor && d->objetivos && d->normativas && d->proyectos);
    EXPECT_EQ(*d->autor, DatosAutor{});
    EXPECT_EQ(*d->objetivos, CopiaObjetivosPorDefecto());
}

TEST_F(DatosGeneralesTest, AuthorDataSurviveAWriteAndARead)
{
    // The 255 letters fill the first text completely: it takes bytes 4 to 258, its closing zero is
    // byte 259, and the second text starts at 260.
    DatosAutor a = CreaDatosAutor(std::string(255, 'p').c_str(), "Empresa Ñandú", "C/ Mayor, 1", "Logroño",
                                  "941 000 000", "", "a@b.es");
    CargaDatosGenerales();
    PonAutorPorDefecto(a);
    ASSERT_TRUE(GrabaAutorPorDefecto());
    EXPECT_EQ(*ObtenAutorActual(), a);
    const std::string f = Fichero();
    ASSERT_EQ(f.size(), kTamanoFicheroAutor);
    // Thirteen bytes hold the thirteen letters, one each; in UTF-8 the two accented ones would
    // take two bytes apiece. The literal is split after \xD1 because the 'a' that follows would be
    // read as another hexadecimal digit.
    EXPECT_EQ(f.substr(260, 13), "Empresa \xD1" "and\xFA");   // Windows-1252 in the file
    EXPECT_EQ(f[4 + 255], '\0');

    LiberaDatosGenerales();
    // The current author is emptied as well, so that the values compared below can only have come
    // from the file.
    PonAutorActual("", "", "", "", "", "", "");
    CargaDatosGenerales();
    EXPECT_EQ(*ObtenDatosGenerales()->autor, a);
    EXPECT_EQ(*ObtenAutorActual(), a);

    // A longer text keeps its first 255 bytes.
    PonAutorPorDefecto(CreaDatosAutor(std::string(300, 'x').c_str(), "", "", "", "", "", ""));
    GrabaAutorPorDefecto();
    LiberaDatosGenerales();
    CargaDatosGenerales();
    EXPECT_EQ(ObtenDatosGenerales()->autor->proyectista, std::string(255, 'x'));
}

TEST_F(DatosGeneralesTest, AForeignFileIsReplacedAndAnUnreadableOneKept)
{
    // The first four bytes are not the "FKWZ" mark, so the load writes an empty author over the
    // file.
    raiz.Escribe("velmo/DATOS/ONDIX.CFG", "ABCD and something else");
    CargaDatosGenerales();
    EXPECT_EQ(Fichero(), CodificaAutor(DatosAutor{}));

    DatosAutor a = CreaDatosAutor("Ana", "Luz SL", "", "", "", "", "");
    raiz.Escribe("velmo/DATOS/ONDIX.CFG", CodificaAutor(a));
    // A reader that returns false stands for a file that exists but cannot be read. That has to be
    // told apart from a foreign file: replacing it would lose the author's data for a passing
    // failure.
    InyectaLecturaAutor([](const fs::path&, std::string&) { return false; });
    LiberaDatosGenerales();
    CargaDatosGenerales();
    EXPECT_EQ(Fichero(), CodificaAutor(a));   // not replaced by empty data
    EXPECT_EQ(*ObtenDatosGenerales()->autor, DatosAutor{});
    EXPECT_EQ(*ObtenAutorActual(), DatosAutor{});

    // With the real reader back, the same file gives Ana's data again.
    InyectaLecturaAutor({});
    LiberaDatosGenerales();
    CargaDatosGenerales();
    EXPECT_EQ(*ObtenDatosGenerales()->autor, a);
}

TEST_F(DatosGeneralesTest, TheProjectListComesFromTheOpenProjectsParentWhenSet)
{
    EscribeProyecto(raiz / "PROYS VELMO/uno", "Uno");
    EscribeProyecto(raiz / "otros/dos", "Dos");
    CargaDatosGenerales();
    ASSERT_EQ(ObtenDatosGenerales()->proyectos->NumElementosLista(), 1);
    EXPECT_EQ(ObtenDatosGenerales()->proyectos->PrimeroLista()->nombre, "Uno");
    // Until here no parent folder is set and the list comes from the default projects folder,
    // which holds "Uno". Once it is set, a new load replaces the list instead of adding to it, so
    // the count stays at 1.
    PonPathProy(raiz / "otros");
    CargaDatosGenerales();
    ASSERT_EQ(ObtenDatosGenerales()->proyectos->NumElementosLista(), 1);
    EXPECT_EQ(ObtenDatosGenerales()->proyectos->PrimeroLista()->carpeta, "dos");
}

TEST_F(DatosGeneralesTest, ProjectListsAreSortedAndLeaveOutWhatCannotBeOpened)
{
    // Three entries can be listed, written out of order on purpose. The others are left out for
    // different reasons: a version too new, a hidden folder, a project file cut after its mark, a
    // folder without a project file, and a plain file.
    EscribeProyecto(raiz / "p/b", "Beta");
    EscribeProyecto(raiz / "p/a2", "Alfa");
    EscribeProyecto(raiz / "p/a1", "Alfa");
    EscribeProyecto(raiz / "p/nuevo", "Nuevo", true);
    EscribeProyecto(raiz / "p/.oculto", "Oculto");
    raiz.Escribe("p/roto/PROY.DAT", "FORM");
    raiz.Escribe("p/vacio/otra.txt", "");
    raiz.Escribe("p/fichero", "Fichero");
    ListaEntradasProyecto lista = ListaProyectosDir(raiz / "p");
    std::vector<std::string> vistos;
    for (const EntradaProyecto& e : lista)
        vistos.push_back(e.nombre + "/" + e.carpeta);
    // The order is by name and then by folder, so the two called "Alfa" come out as a1, a2
    // although a2 was created first.
    EXPECT_EQ(vistos, (std::vector<std::string>{"Alfa/a1", "Alfa/a2", "Beta/b"}));
    EXPECT_EQ(lista.BuscaEnLista("Beta"), lista.UltimoLista());
    // The search tells capitals from small letters.
    EXPECT_EQ(lista.BuscaEnLista("beta"), nullptr);
    // The permission for newer files is put back as it was.
    PonPermiteVersionPosterior(true);
    // Still 3 with newer files permitted: the listing leaves "Nuevo" out whatever the permission
    // says.
    EXPECT_EQ(ListaProyectosDir(raiz / "p").NumElementosLista(), 3);
    EXPECT_TRUE(ObtenPermiteVersionPosterior());
    PonPermiteVersionPosterior(false);

    // Listing a folder that does not exist creates it and gives an empty list.
    EXPECT_TRUE(ListaProyectosDir(raiz / "nueva").Vacia());
    EXPECT_TRUE(fs::is_directory(raiz / "nueva"));
}

TEST_F(DatosGeneralesTest, DefaultObjectivesAreWrittenBackOnlyWhenMissingOrOlder)
{
    const fs::path objet = raiz / "velmo/DATOS/OBJET.DEF";
    // There is no file yet, so the load takes the built-in objectives and writes them out in the
    // FORM container.
    CargaObjetivosPorDefecto();
    EXPECT_EQ(FicheroObjetivos(), objet);
    EXPECT_EQ(raiz.Lee("velmo/DATOS/OBJET.DEF").substr(0, 4), "FORM");
    EXPECT_EQ(ObtenObjetivosPorDefecto(), ObjetivosIniciales());

    Objetivos propios = ObjetivosIniciales();
    propios.nombre = "Propios";
    propios.luxPlano = 0.5;
    ASSERT_EQ(GrabaObjetivosPorDefecto(&propios), 0);
    // A valid file is read back as it stands; the built-in values must not overwrite the user's
    // own.
    CargaObjetivosPorDefecto();
    EXPECT_EQ(ObtenObjetivosPorDefecto(), propios);

    // The flat file of older versions is converted.
    std::string plano = "Antiguos";
    // The padding with zeros brings the text to 306 bytes. The name is read from the front, and
    // after the load the file on disk begins with "FORM".
    plano.resize(306, '\0');
    raiz.Escribe("velmo/DATOS/OBJET.DEF", plano);
    CargaObjetivosPorDefecto();
    EXPECT_EQ(ObtenObjetivosPorDefecto().nombre, "Antiguos");
    EXPECT_EQ(raiz.Lee("velmo/DATOS/OBJET.DEF").substr(0, 4), "FORM");

    // A damaged file: built-in values, the bytes stay for the user.
    const std::string danado = raiz.Lee("velmo/DATOS/OBJET.DEF").substr(0, 20);
    // The 20 bytes kept still begin with "FORM", so they count as a broken container and not as
    // the flat layout, which would be converted and written over.
    raiz.Escribe("velmo/DATOS/OBJET.DEF", danado);
    CargaObjetivosPorDefecto();
    EXPECT_EQ(ObtenObjetivosPorDefecto(), ObjetivosIniciales());
    EXPECT_EQ(raiz.Lee("velmo/DATOS/OBJET.DEF"), danado);
}

TEST_F(DatosGeneralesTest, TheObjectiveSetsComeFromTheirFile)
{
    CargaDatosGenerales();
    ASSERT_TRUE(ObtenDatosGenerales()->normativas);
    // Without a file the list exists but is empty, so callers get a list to insert into and not a
    // null pointer.
    EXPECT_TRUE(ObtenDatosGenerales()->normativas->Vacia());
    Objetivos norma = ObjetivosIniciales();
    norma.nombre = "Norma A";
    ASSERT_EQ(InsertaNormativa(ObtenDatosGenerales()->normativas.get(), std::make_unique<Objetivos>(norma)), 0);
    // The insertion has already reached the disk, as the new load finds the set without any
    // separate save; exactly one entry also shows that loading twice does not double it.
    CargaDatosGenerales();
    ASSERT_EQ(ObtenDatosGenerales()->normativas->NumElementosLista(), 1);
    EXPECT_EQ(ObtenDatosGenerales()->normativas->PrimeroLista()->nombre, "Norma A");
    EXPECT_TRUE(fs::exists(raiz / "velmo/DATOS/LSTNORM_V3.DEF"));
}

} // namespace
} // namespace common
