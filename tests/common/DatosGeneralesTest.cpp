#include "common/DatosGenerales.h"
#include "common/EspacioTrabajo.h"
#include "common/ListaProyectos.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraAtomica.h"

#include <gtest/gtest.h>

namespace common {
namespace {

namespace fs = std::filesystem;

// The project file fake: its first line is the project's name; "NEWER" stands
// for a file of a newer program version.
std::optional<std::string> NombreDePrueba(const fs::path& proyDat)
{
    std::string bytes;
    if (!plataforma::LeeFichero(proyDat, bytes) || bytes == "NEWER")
        return std::nullopt;
    return bytes;
}

class DatosGeneralesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plataforma::FijaCarpetaPrograma(raiz / "velmo");
        InstalaLectorNombreProyecto(NombreDePrueba);
        ASSERT_EQ(InicializaDirectorios(), DirectoriosBien);
    }
    void TearDown() override
    {
        LiberaDatosGenerales();
        InstalaServiciosDatosGenerales({});
        InstalaLectorNombreProyecto({});
        CierraEspacioTrabajo();
        plataforma::FijaCarpetaPrograma({});
    }
    std::string Fichero() { return raiz.Lee("velmo/DATOS/ONDIX.CFG"); }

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
    EXPECT_EQ(f.find_first_not_of('\0', 4), std::string::npos);
    DatosGenerales* d = ObtenDatosGenerales();
    ASSERT_TRUE(d->autor && d->objetivos && d->normativas && d->proyectos);
    EXPECT_EQ(*d->autor, DatosAutor{});
    EXPECT_EQ(*d->objetivos, CopiaObjetivosPorDefecto());
}

TEST_F(DatosGeneralesTest, AuthorDataSurviveAWriteAndARead)
{
    DatosAutor a = CreaDatosAutor(std::string(255, 'p').c_str(), "Empresa Ñandú", "C/ Mayor, 1", "Logroño",
                                  "941 000 000", "", "a@b.es");
    CargaDatosGenerales();
    PonAutorPorDefecto(a);
    ASSERT_TRUE(GrabaAutorPorDefecto());
    EXPECT_EQ(*ObtenAutorActual(), a);
    const std::string f = Fichero();
    ASSERT_EQ(f.size(), kTamanoFicheroAutor);
    EXPECT_EQ(f.substr(260, 13), "Empresa \xD1" "and\xFA");   // Windows-1252 in the file
    EXPECT_EQ(f[4 + 255], '\0');

    LiberaDatosGenerales();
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
    raiz.Escribe("velmo/DATOS/ONDIX.CFG", "ABCD and something else");
    CargaDatosGenerales();
    EXPECT_EQ(Fichero(), CodificaAutor(DatosAutor{}));

    DatosAutor a = CreaDatosAutor("Ana", "Luz SL", "", "", "", "", "");
    raiz.Escribe("velmo/DATOS/ONDIX.CFG", CodificaAutor(a));
    InstalaServiciosDatosGenerales({.leeFichero = [](const fs::path&, std::string&) { return false; }});
    LiberaDatosGenerales();
    CargaDatosGenerales();
    EXPECT_EQ(Fichero(), CodificaAutor(a));   // not replaced by empty data
    EXPECT_EQ(*ObtenDatosGenerales()->autor, DatosAutor{});
    EXPECT_EQ(*ObtenAutorActual(), DatosAutor{});

    InstalaServiciosDatosGenerales({});
    LiberaDatosGenerales();
    CargaDatosGenerales();
    EXPECT_EQ(*ObtenDatosGenerales()->autor, a);
}

TEST_F(DatosGeneralesTest, TheProjectListComesFromTheOpenProjectsParentWhenSet)
{
    raiz.Escribe("PROYS VELMO/uno/PROY.DAT", "Uno");
    raiz.Escribe("otros/dos/PROY.DAT", "Dos");
    CargaDatosGenerales();
    ASSERT_EQ(ObtenDatosGenerales()->proyectos->NumElementosLista(), 1);
    EXPECT_EQ(ObtenDatosGenerales()->proyectos->PrimeroLista()->nombre, "Uno");
    PonPathProy(raiz / "otros");
    CargaDatosGenerales();
    ASSERT_EQ(ObtenDatosGenerales()->proyectos->NumElementosLista(), 1);
    EXPECT_EQ(ObtenDatosGenerales()->proyectos->PrimeroLista()->carpeta, "dos");
}

TEST_F(DatosGeneralesTest, ProjectListsAreSortedAndLeaveOutWhatCannotBeOpened)
{
    raiz.Escribe("p/b/PROY.DAT", "Beta");
    raiz.Escribe("p/a2/PROY.DAT", "Alfa");
    raiz.Escribe("p/a1/PROY.DAT", "Alfa");
    raiz.Escribe("p/nuevo/PROY.DAT", "NEWER");
    raiz.Escribe("p/.oculto/PROY.DAT", "Oculto");
    raiz.Escribe("p/vacio/otra.txt", "");
    raiz.Escribe("p/fichero", "Fichero");
    ListaEntradasProyecto lista = ListaProyectosDir(raiz / "p");
    std::vector<std::string> vistos;
    for (const EntradaProyecto& e : lista)
        vistos.push_back(e.nombre + "/" + e.carpeta);
    EXPECT_EQ(vistos, (std::vector<std::string>{"Alfa/a1", "Alfa/a2", "Beta/b"}));
    EXPECT_EQ(lista.BuscaEnLista("Beta"), lista.UltimoLista());
    EXPECT_EQ(lista.BuscaEnLista("beta"), nullptr);

    EXPECT_TRUE(ListaProyectosDir(raiz / "nueva").Vacia());
    EXPECT_TRUE(fs::is_directory(raiz / "nueva"));
}

} // namespace
} // namespace common
