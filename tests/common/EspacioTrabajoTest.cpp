/*
 * Follows the program's folders from start-up to closing: the temporary folder, the work folder
 * PROYTMP inside it, the projects folder, and the last folder used for RTF documents. Start-up
 * probes the folders and returns a code, falling back to a default projects folder when the
 * configured one fails. Some paths are kept both in memory and in VELMOTMP.INI inside the
 * temporary folder, and closing removes both. Failures are produced by a function injected into
 * the probe, which picks the step and, where needed, the folder that fails.
 */
#include "common/Configuracion.h"
#include "common/DocumentoRTF.h"
#include "common/EspacioTrabajo.h"
#include "common/Objetivos.h"
#include "common/SondaDirectorio.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"

#include <gtest/gtest.h>

#include <optional>

namespace common {
namespace {

namespace fs = std::filesystem;

// There is no SetUp on purpose: a test first prepares the environment, the configuration or an
// injected failure and then calls InicializaDirectorios itself, or leaves it out when it is about
// working without start-up.
class EspacioTrabajo : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The injected functions may refer to the test object, for example through raiz, so they
        // have to be dropped before it is destroyed.
        InyectaFalloSonda({});
        CierraEspacioTrabajo();
    }

    // Writes the setting to the configuration file and nothing else; it counts from the next call
    // that reads it, such as InicializaDirectorios or CarpetaInicialDocumentos.
    void PonDirProyectos(const std::string& v)
    {
        plataforma::EscribeCadenaIni(FicheroConfiguracion(), "ONDIX", "DIRPROYECTOS", v);
    }

    CarpetaTemporalTest raiz;
    // The two separators at the end are deliberate: the folders built on TEMP must not carry them
    // along.
    VariableEntorno temp{"TEMP", (raiz.Ruta().string() + "/tmp//").c_str()};
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
    VariableEntorno todos{"ALLUSERSPROFILE", (raiz / "todos").c_str()};
};

TEST_F(EspacioTrabajo, StartUpSetsTheFoldersWithoutDoubledSeparators)
{
    // Objectives with another value are set first, so that the check below proves that start-up
    // puts the initial ones back.
    Objetivos otros;
    otros.luxPlano = 7.0;
    PonObjetivosPorDefecto(&otros);
    EXPECT_EQ(InicializaDirectorios(), DirectoriosBien);
    EXPECT_EQ(ObtenObjetivosPorDefecto(), ObjetivosIniciales());
    // Compared as text because comparing paths goes element by element and takes "a//b" and "a/b"
    // as equal, which would hide a doubled separator.
    EXPECT_EQ(ObtenDirTemp().string(), (raiz / "tmp").string());
    EXPECT_EQ(ObtenDirTrabajo().string(), (raiz / "tmp/PROYTMP").string());
    EXPECT_TRUE(fs::is_directory(ObtenDirTrabajo()));
    // DIRPROYECTOS absent: the default under the all-users folder, created.
    EXPECT_EQ(ObtenDirProyectos(), raiz / "todos/PROYS VELMO");
    EXPECT_TRUE(fs::is_directory(ObtenDirProyectos()));
    EXPECT_TRUE(fs::is_empty(raiz / "tmp/PROYTMP"));   // the probe left nothing behind
}

// The other program's save dialogs start here, without start-up: never in the temporary
// folder, which the user never sees.
TEST_F(EspacioTrabajo, DocumentsStartInTheProjectsFolderElseTheHome)
{
    const struct {
        const char* caso;
        std::optional<const char*> configurada; // under raiz, created when given
        bool porDefecto;                        // the default projects folder exists
        fs::path esperada;
    } casos[] = {
        {"configured", "obras", true, raiz / "obras"},
        {"configured but gone: the default", std::nullopt, true, raiz / "todos/PROYS VELMO"},
        {"none there: the home", std::nullopt, false, plataforma::CarpetaPersonal()},
    };
    for (const auto& c : casos) {
        // The default folder is removed in each round, so it exists just when the case asks for
        // it. A case without a configured folder points the setting to "borrada", which is not
        // created; "obras", left by the first case, therefore has no effect on the later ones.
        fs::remove_all(raiz / "todos");
        if (c.porDefecto)
            fs::create_directories(raiz / "todos/PROYS VELMO");
        if (c.configurada)
            fs::create_directories(raiz / *c.configurada);
        PonDirProyectos((raiz / c.configurada.value_or("borrada")).string());
        EXPECT_EQ(CarpetaInicialDocumentos(), c.esperada) << c.caso;
        EXPECT_NE(CarpetaInicialDocumentos(), plataforma::CarpetaTemporal()) << c.caso;
    }
}

TEST_F(EspacioTrabajo, AProjectsFolderThatFailsTheProbeGivesWayToTheDefault)
{
    fs::create_directories(raiz / "solo lectura");
    PonDirProyectos((raiz / "solo lectura").string());
    // The folder can really be written to; the failure is limited to its own write step, so the
    // probes of the default folder go through.
    InyectaFalloSonda([&](PasoSonda paso, const fs::path& c) {
        return paso == PasoSonda::Escritura && c == raiz / "solo lectura";
    });
    EXPECT_EQ(InicializaDirectorios(), DirectoriosProyectosPorDefecto);
    EXPECT_EQ(ObtenDirProyectos(), raiz / "todos/PROYS VELMO");
    EXPECT_FALSE(fs::exists(ObtenDirTrabajo()));   // skipped after a failed projects folder

    InyectaFalloSonda({});
    // The setting is written again so that this second start-up does not depend on what the
    // fallback left in the configuration.
    PonDirProyectos((raiz / "solo lectura").string());
    EXPECT_EQ(InicializaDirectorios(), DirectoriosBien);
    EXPECT_EQ(ObtenDirProyectos(), raiz / "solo lectura");
}

TEST_F(EspacioTrabajo, StartUpCodesForTheTemporaryAndWorkFolders)
{
    InyectaFalloSonda([&](PasoSonda paso, const fs::path& c) {
        return paso == PasoSonda::CreaCarpeta && c == raiz / "tmp";
    });
    EXPECT_EQ(InicializaDirectorios(), DirectoriosTemporalInvalido);

    InyectaFalloSonda({});
    // A plain file takes the name of the work folder, so the folder cannot be created although the
    // temporary one is good.
    raiz.Escribe("tmp/PROYTMP", "a file where the work folder goes");
    EXPECT_EQ(InicializaDirectorios(), DirectoriosSinTrabajo);

    raiz.Escribe("archivo", "x");
    // A path below a plain file cannot be created by any user, so this failure needs no injection
    // and does not depend on permissions.
    VariableEntorno otroTemp{"TEMP", (raiz / "archivo/sub").c_str()};
    EXPECT_EQ(InicializaDirectorios(), DirectoriosSinTemporal);
}

TEST_F(EspacioTrabajo, ChangingTheProjectsFolderKeepsThePreviousOneOnFailure)
{
    ASSERT_EQ(InicializaDirectorios(), DirectoriosBien);
    const fs::path antes = ObtenDirProyectos();
    raiz.Escribe("un fichero", "x");
    // The codes are those of the probe: 4 when the path is not a folder, 1 when it does not exist.
    // In both cases the previous folder stays in force.
    EXPECT_EQ(CambiaDirProyectos(raiz / "un fichero"), 4);
    EXPECT_EQ(CambiaDirProyectos(raiz / "no existe"), 1);
    EXPECT_EQ(ObtenDirProyectos(), antes);
    fs::create_directories(raiz / "otra");
    EXPECT_EQ(CambiaDirProyectos(raiz / "otra"), 0);
    EXPECT_EQ(ObtenDirProyectos(), raiz / "otra");
    EXPECT_EQ(ValidaDirectorio(), 0);
}

TEST_F(EspacioTrabajo, TheProbeReportsTheFirstStepThatFails)
{
    // Pairs each step with the code it gives. Several steps share 3, because failing to create,
    // write or delete the trial file means the same to the caller as having no write permission; a
    // new step needs its pair here.
    const std::pair<PasoSonda, int> casos[] = {
        {PasoSonda::Existe, 1},       {PasoSonda::Lectura, 2},       {PasoSonda::Escritura, 3},
        {PasoSonda::EsCarpeta, 4},    {PasoSonda::NombreUnico, -1},  {PasoSonda::CreaFichero, 3},
        {PasoSonda::EscribeFichero, 3}, {PasoSonda::BorraFichero, 3}, {PasoSonda::CreaCarpeta, 5},
        {PasoSonda::BorraCarpeta, 6},
    };
    const fs::path carpeta = raiz / "sondeada";
    fs::create_directories(carpeta);
    for (auto [paso, codigo] : casos) {
        InyectaFalloSonda([paso](PasoSonda p, const fs::path&) { return p == paso; });
        EXPECT_EQ(CompruebaDirectorio(carpeta), codigo) << static_cast<int>(paso);
        // Holds even when the step made to fail is the deletion of the trial file or folder: the
        // probe must not leave its remains in a user's folder.
        EXPECT_TRUE(fs::is_empty(carpeta)) << static_cast<int>(paso);
    }
    InyectaFalloSonda({});
    EXPECT_EQ(CompruebaDirectorio(carpeta), 0);
    EXPECT_TRUE(fs::is_empty(carpeta));
}

TEST_F(EspacioTrabajo, NothingIsLeftAfterClosing)
{
    ASSERT_EQ(InicializaDirectorios(), DirectoriosBien);
    raiz.Escribe("tmp/PROYTMP/PROY.DAT", "x");
    raiz.Escribe("tmp/PROYTMP/PLN000001", "x");
    raiz.Escribe("tmp/PLANO.TMP", "x");
    // A file that is not the program's own, to show that closing deletes by name and does not
    // empty the temporary folder.
    raiz.Escribe("tmp/otro.txt", "x");
    PonPathProy(raiz / "proyectos");
    PonDirectorioRTF(raiz / "rtf");
    PonRutaUltimoRTF(raiz / "rtf/informe.rtf");
    EXPECT_TRUE(HayProyectoTemporal());
    EXPECT_TRUE(fs::exists(raiz / "tmp/VELMOTMP.INI"));

    CierraEspacioTrabajo();
    EXPECT_FALSE(fs::exists(raiz / "tmp/PROYTMP"));
    EXPECT_FALSE(fs::exists(raiz / "tmp/PLANO.TMP"));
    EXPECT_FALSE(fs::exists(raiz / "tmp/VELMOTMP.INI"));
    EXPECT_TRUE(fs::exists(raiz / "tmp/otro.txt"));
    EXPECT_FALSE(ObtenPathProy());
    EXPECT_FALSE(ObtenDirectorioRTF());
    EXPECT_TRUE(RutaUltimoRTF().empty());
}

TEST_F(EspacioTrabajo, TheProjectsParentFolderSurvivesInTheTemporaryIni)
{
    ASSERT_EQ(InicializaDirectorios(), DirectoriosBien);
    EXPECT_FALSE(ObtenPathProy());
    EXPECT_EQ(LeePathProy(), fs::path());
    PonPathProy(raiz / "mis proyectos");
    PonDirectorioRTF(raiz / "rtf");
    // Forgets the value in memory but leaves it in the ini file. LeePathProy then reads it from
    // there and also puts it back in memory, which is why ObtenPathProy has a value again
    // afterwards.
    LiberaPathProy();
    EXPECT_FALSE(ObtenPathProy());
    EXPECT_EQ(LeePathProy(), raiz / "mis proyectos");
    EXPECT_EQ(*ObtenPathProy(), raiz / "mis proyectos");
    EXPECT_EQ(plataforma::LeeCadenaIni(raiz / "tmp/VELMOTMP.INI", "DIRECTORIOS", "DIRECTORIO_RTF", ""),
              (raiz / "rtf").string());
    EXPECT_FALSE(HayProyectoTemporal());
}

TEST_F(EspacioTrabajo, AnRtfDocumentChosenOpensTheNextSaveDialogInItsFolder)
{
    ASSERT_EQ(InicializaDirectorios(), DirectoriosBien);
    RestableceTextos();
    GuionDialogos guion;
    // One answer for each of the two dialogs: a document, then a cancel.
    guion->EligeFichero(raiz / "Informes/a.rtf").EligeFichero(std::nullopt);

    EXPECT_EQ(EligeDocumentoRTF("Obra 3/4"), raiz / "Informes/a.rtf");
    EXPECT_EQ(RutaUltimoRTF(), raiz / "Informes/a.rtf");
    EXPECT_EQ(ObtenDirectorioRTF(), raiz / "Informes");
    EXPECT_EQ(plataforma::LeeCadenaIni(raiz / "tmp/VELMOTMP.INI", "DIRECTORIOS", "DIRECTORIO_RTF", "", 300),
              (raiz / "Informes").string());
    const plataforma::PeticionFichero& primera = guion->ficheros.at(0);
    EXPECT_EQ(primera.titulo, "Guardar fichero RTF");
    // The '/' of the project's name becomes '-', as it would otherwise be taken for a folder
    // separator.
    EXPECT_EQ(primera.nombreInicial, "Obra 3-4.rtf");
    EXPECT_EQ(primera.carpetaInicial, plataforma::CarpetaPersonal());
    ASSERT_EQ(primera.filtros.size(), 2u);
    EXPECT_EQ(primera.filtros[0].patrones, "*.rtf");

    // Cancelled: nothing chosen, the last document stays.
    EXPECT_EQ(EligeDocumentoRTF("Planta"), std::nullopt);
    // The second dialog opened in the folder of the first document; its cancel changes neither
    // that folder nor the last document.
    EXPECT_EQ(guion->ficheros.at(1).carpetaInicial, raiz / "Informes");
    EXPECT_EQ(RutaUltimoRTF(), raiz / "Informes/a.rtf");
}

} // namespace
} // namespace common
