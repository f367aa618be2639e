#include "proyecto/EntornoListas.h"
#include "proyecto/CarpetasProyecto.h"
#include "core/HijoEnEspera.h"

#include "common/AutorCarpeta.h"
#include "common/Binario.h"
#include "common/FicheroBloques.h"
#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/ListaProyectos.h"
#include "common/ProyectoActual.h"
#include "common/SondaDirectorio.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/InstanciaUnica.h"
#include "plataforma/bd/BaseDatos.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/Esquema.h"
#include "projectdb/Regenera.h"

#include "core/SinPrivilegios.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <cstdio>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace projectdb::prueba {
namespace {

namespace fs = std::filesystem;

// Project folders written the way the program writes them.
class Proyectos : public EntornoListas
{
protected:
    void SetUp() override
    {
        EntornoListas::SetUp();
        common::PonPermiteVersionPosterior(false);
        common::ReiniciaProyectoActual();
        common::ReiniciaPlanoActual();
        common::PonPathProy(common::ObtenDirProyectos());
        ::prueba::EscribePlantillaBD();
    }
    void TearDown() override
    {
        common::InstalaGrabaPlanoTemporal({});
        common::PonPermiteVersionPosterior(false);
        EntornoListas::TearDown();
    }

    using PlanoEnDisco = ::prueba::PlanoEnDisco;
    // A project folder under the projects folder; returns its path.
    fs::path EscribeProyecto(const std::string& carpeta, const std::vector<PlanoEnDisco>& planos,
                             int noUbicados = 1, bool conProyecto = true)
    {
        return ::prueba::EscribeCarpetaProyecto(common::ObtenDirProyectos(), carpeta, planos, noUbicados, conProyecto);
    }
    // UTILIZADAS of the live record of a reference in a list.
    long UtilizadasLista(const fs::path& lista, const std::string& referencia)
    {
        const plataforma::TablaDbf t = Lee(lista);
        for (int r = 0; r < t.NumRegistros(); ++r)
            if (!t.Borrado(r) && t.Texto(r, 1) == referencia)
                return t.Entero(r, 0);
        return -1;
    }
    // The project "Obra" of `planos` plans open, with a sub-folder the save
    // moves too, its folder kept in `previa` and its name changed to "nueva".
    void AbreObraGrande(size_t planos, const fs::path& previa);
    double UtilizadosVivos(const std::string& referencia)
    {
        return db().Escalar("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = ?", {referencia}).ComoReal();
    }
};

TEST_F(Proyectos, OpenEditSaveAndReopen)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta baja", 2}, {"PLN000002", "Planta alta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    common::Proyecto* p = common::ObtenProyectoActual();
    EXPECT_EQ(p->nombre, "Obra Obra");
    EXPECT_EQ(p->numPlanos, 2);
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 4.0); // 3 placed and 1 not placed
    EXPECT_EQ(UtilizadasLista(RutaReferencias(), "LUM-1"), 4);

    ASSERT_EQ(CargaPlano("PLN000002"), 0);
    common::Plano* plano = common::ObtenPlanoActual();
    EXPECT_EQ(plano->nombre, "Planta alta");
    plano->nombre = "en memoria";
    EXPECT_EQ(CargaPlano("pln000002"), 0); // the current plan: nothing is read
    EXPECT_EQ(plano->nombre, "en memoria");
    plano->descripcion = "cambiada";
    common::MarcaPlanoModificado();
    common::EsperaPlanoTemporal();
    common::Plano temporal;
    ASSERT_EQ(common::LeeFicheroPlano(&temporal, common::ObtenDirTemp() / "PLANO.TMP"), 0);
    EXPECT_EQ(temporal.descripcion, "cambiada");

    dialogos->Responde(plataforma::IDYES);
    EXPECT_EQ(PreguntaGrabarProyecto(), 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "El proyecto \"Obra Obra\" ha sido modificado\n¿ Desea grabarlo antes ?");
    EXPECT_EQ(p->modificado, 0);
    EXPECT_EQ(PreguntaGrabarProyecto(), 0); // nothing modified: nothing asked
    EXPECT_EQ(dialogos->mensajes.size(), 1u);

    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CargaPlano("PLN000002"), 0);
    EXPECT_EQ(common::ObtenPlanoActual()->descripcion, "cambiada");
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 4.0);
}

// A first open copies every plan into the work folder and the rebuild then
// rewrites each plan it registers: the disk is waited on once per plan, so
// that a big project does not wait twice per plan.
TEST_F(Proyectos, AFirstOpenFlushesEachPlanOnce)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 2}, {"PLN000002", "Alta", 1}});
    std::map<std::string, int> flushes; // by plan, its temporary files included
    plataforma::InyectaSincronizacion([&](const fs::path& ruta) {
        std::string nombre = ruta.filename().string();
        if (nombre.starts_with('.')) // a temporary file of the plan
            nombre.erase(0, 1);
        if (nombre.starts_with("PLN"))
            ++flushes[nombre.substr(0, 9)];
        return true;
    });
    const int r = AbreProyecto("Obra");
    plataforma::InyectaSincronizacion({});
    ASSERT_EQ(r, 0);
    EXPECT_EQ(flushes, (std::map<std::string, int>{{"PLN000001", 1}, {"PLN000002", 1}}));
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 2);
    common::Plano planta;
    ASSERT_EQ(common::LeeFicheroPlano(&planta, dir / "PLN000001"), 0);
    EXPECT_EQ(modulo.NumColocadosPlano(planta.id), 2);
    // The rebuild's plan is the one kept (it marks the plans it writes).
    std::string bytes;
    ASSERT_TRUE(plataforma::LeeFichero(common::ObtenDirTrabajo() / "PLN000001", bytes));
    EXPECT_EQ(common::LeeU16(bytes, bytes.find("SDT2") + 8 + 80), 1u);
}

// A plan written into the work folder with the bytes it already holds (the
// current plan written again at a plan switch, a plan the rebuild leaves as
// it was) is left as it is; a change replaces it.
TEST_F(Proyectos, APlanIsRewrittenOnlyWhenItsBytesChange)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    const fs::path f = common::ObtenDirTrabajo() / "PLN000001";
    auto inodo = [&] {
        struct stat st {};
        return ::stat(f.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    common::Plano plano;
    ASSERT_EQ(common::LeePlano(&plano, "PLN000001"), 0);
    ASSERT_EQ(common::GrabaPlanoEnTrabajo(&plano), 0);
    const ino_t antes = inodo();
    ASSERT_EQ(common::GrabaPlanoEnTrabajo(&plano), 0);
    EXPECT_EQ(inodo(), antes);
    plano.descripcion = "otra";
    ASSERT_EQ(common::GrabaPlanoEnTrabajo(&plano), 0);
    EXPECT_NE(inodo(), antes);
    common::Plano leido;
    ASSERT_EQ(common::LeeFicheroPlano(&leido, f), 0);
    EXPECT_EQ(leido.descripcion, "otra");
}

TEST_F(Proyectos, FoldersThatCannotBeOpenedGiveANewProject)
{
    EscribeProyecto("SinProy", {{"PLN000001", "P"}}, 0, false);
    EXPECT_EQ(AbreProyecto("SinProy"), -2);
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 0);
    EXPECT_TRUE(common::ObtenProyectoActual()->carpeta.empty());
    EXPECT_TRUE(fs::exists(common::ObtenDirTrabajo() / "PROY.DAT"));

    EscribeProyecto("Vacia", {}, 0);
    EXPECT_EQ(AbreProyecto("Vacia"), 0);
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 0);
    EXPECT_EQ(common::ObtenProyectoActual()->carpeta, "Vacia");

    EscribeProyecto("Nueva", {{"PLN000001", "P"}, {"PLN000002", "Q", 1, "", true}});
    dialogos->Responde(plataforma::IDNO);
    EXPECT_EQ(AbreProyecto("Nueva"), 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_NE(dialogos->mensajes[0].texto.find("PLN000002"), std::string::npos);
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 0);
    EXPECT_FALSE(fs::exists(common::ObtenDirTrabajo() / "PLN000001"));
}

TEST_F(Proyectos, AStoredFileNameThatDiffersIsCorrectedInTheWorkFolder)
{
    EscribeProyecto("Renombrada", {{"PLN000001", "P", 1, "OTRO"}}, 0);
    ASSERT_EQ(AbreProyecto("Renombrada"), 0);
    common::Plano leido;
    ASSERT_EQ(common::LeeFicheroPlano(&leido, common::ObtenDirTrabajo() / "PLN000001"), 0);
    EXPECT_EQ(leido.fichero, "PLN000001");
}

// The rebuild looks at a plan without building its elements: a plan it writes again keeps
// them, and a plan whose elements are damaged is still reported as unreadable.
TEST_F(Proyectos, TheRebuildKeepsAndChecksThePlansElements)
{
    const fs::path dir = EscribeProyecto("Muros", {{"PLN000001", "P", 1, "OTRO"}, {"PLN000002", "Q", 1}}, 0);
    for (const char* fichero : {"PLN000001", "PLN000002"}) {
        common::Plano p;
        ASSERT_EQ(common::LeeFicheroPlano(&p, dir / fichero), 0);
        for (int i = 0; i < 3; ++i) {
            auto e = std::make_unique<common::ElementoPlano>();
            e->tipo = i == 0 ? common::ElementoArea : common::ElementoMuro;
            for (double x : {0.0, 1.5 + i, 2.0})
                e->puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, -x}));
            e->numPuntos = 3;
            p.elementos.InsertaFinalLista(std::move(e));
        }
        ASSERT_EQ(common::EscribeFicheroPlano(&p, dir / fichero), 0);
    }
    std::string b;
    ASSERT_TRUE(plataforma::LeeFichero(dir / "PLN000002", b));
    const size_t punto = b.find("SPUN");
    ASSERT_NE(punto, std::string::npos);
    b.replace(punto, 4, "SPUX");
    ASSERT_TRUE(plataforma::EscribeFicheroAtomico(dir / "PLN000002", b));

    ASSERT_EQ(AbreProyecto("Muros"), 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Error leyendo el plano:\n Q");
    common::Plano leido;
    ASSERT_EQ(common::LeeFicheroPlano(&leido, common::ObtenDirTrabajo() / "PLN000001"), 0);
    EXPECT_EQ(leido.fichero, "PLN000001");
    ASSERT_EQ(leido.elementos.NumElementosLista(), 3);
    EXPECT_EQ(leido.elementos.UltimoLista()->puntos.UltimoLista()->x, 2.0);
    std::string escrito;
    ASSERT_TRUE(plataforma::LeeFichero(common::ObtenDirTrabajo() / "PLN000001", escrito));
    const common::Plano cabecera = [&] {
        common::Plano c;
        common::LeeCabeceraPlano(escrito.substr(escrito.find("SDT2") + 8), c);
        return c;
    }();
    EXPECT_EQ(std::make_tuple(cabecera.numAreas, cabecera.numObstaculos), std::make_tuple(1, 2));
}

TEST_F(Proyectos, AProjectLeftInTheWorkFolderIsRecovered)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CargaPlano("PLN000001"), 0);
    common::ObtenPlanoActual()->descripcion = "sin guardar";
    common::MarcaPlanoModificado();

    // The program dies here, killed too between a write's temporary file and
    // its rename: the next run finds the work folder as it was.
    const fs::path trabajo = common::ObtenDirTrabajo();
    fs::copy_file(RutaBaseTemp(), trabajo / "proyectoVelmo.mdb.tmpa1B2c3");
    common::ReiniciaProyectoActual();
    common::ReiniciaPlanoActual();
    EXPECT_TRUE(common::HayProyectoTemporal());
    EXPECT_EQ(RecuperaProyectoTemporal(), 0);
    EXPECT_EQ(common::ObtenProyectoActual()->nombre, "Obra Obra");
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 1);
    EXPECT_EQ(common::ObtenPlanoActual()->descripcion, "sin guardar");
    EXPECT_EQ(common::ObtenPlanoActual()->registrado, 1);
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 2.0);
    EXPECT_FALSE(fs::exists(trabajo / "proyectoVelmo.mdb.tmpa1B2c3"));
    // Nor does the temporary of a write still under way go into the project.
    plataforma::EscribeFicheroAtomico(trabajo / ".PRESUPUESTO.RTF.tmpZz9Yx8", "a medias");
    const fs::path dir = common::ObtenDirProyectos() / "Obra";
    ASSERT_EQ(CopiaProyectoADir(dir), 0);
    const auto guardado = ContenidoCarpeta(dir);
    EXPECT_EQ(guardado.count(".PRESUPUESTO.RTF.tmpZz9Yx8") + guardado.count("proyectoVelmo.mdb.tmpa1B2c3"), 0u);
    EXPECT_EQ(guardado.count("PROY.DAT"), 1u);

    fs::remove(RutaBaseTemp());
    EXPECT_EQ(RecuperaProyectoTemporal(), 5);
}

// A write of the plan's copy killed half way leaves its temporary in the temporary folder:
// a recovery, an open and the program's end remove it, and nothing else there: another
// file's temporary (the catalogue may be writing the exchange base) and a link named like
// ours stay, and so does the file the link names.
TEST_F(Proyectos, ALeftOverOfTheWriteOfThePlansCopyIsTidiedFromTheTemporaryFolder)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CargaPlano("PLN000001"), 0);
    const fs::path temp = common::ObtenDirTemp();
    const fs::path resto = temp / ".PLANO.TMP.tmpa1B2c3";
    const fs::path ajeno = temp / ".REFLUM.DBF.tmpa1B2c3";
    const fs::path enlace = temp / ".PLANO.TMP.tmpZz9Yx8";
    const fs::path delUsuario = common::ObtenDirProyectos() / "notas.txt";
    ASSERT_TRUE(plataforma::EscribeFicheroAtomico(delUsuario, "del usuario"));
    const struct {
        const char* cuando;
        std::function<void()> hace;
    } casos[] = {
        {"recovery",
         [] {
             common::ReiniciaProyectoActual();
             common::ReiniciaPlanoActual();
             EXPECT_EQ(RecuperaProyectoTemporal(), 0);
         }},
        {"open", [] { EXPECT_EQ(AbreProyecto("Obra"), 0); }},
        {"end", [] { common::CierraEspacioTrabajo(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuando);
        ASSERT_TRUE(plataforma::EscribeFicheroAtomico(resto, "a medias"));
        ASSERT_TRUE(plataforma::EscribeFicheroAtomico(ajeno, "a medias"));
        fs::create_symlink(delUsuario, enlace);
        c.hace();
        std::error_code ec;
        EXPECT_FALSE(fs::exists(fs::symlink_status(resto, ec)));
        EXPECT_TRUE(fs::exists(ajeno));
        EXPECT_TRUE(fs::is_symlink(enlace));
        std::string texto;
        EXPECT_TRUE(plataforma::LeeFichero(delUsuario, texto));
        EXPECT_EQ(texto, "del usuario");
        fs::remove(ajeno, ec);
        fs::remove(enlace, ec);
    }
}

// A plan file may be named as the temporaries of older versions were ("NAME.tmp" and six
// letters or digits): it is saved, opened and recovered as any plan, while such a name
// that no plan has is still taken for a left-over at recovery.
TEST_F(Proyectos, APlanNamedLikeATemporaryIsSavedAndRecovered)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}, {"Sotano.tmpPlanta", "Sotano", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 2);
    ASSERT_EQ(CargaPlano("Sotano.tmpPlanta"), 0);
    common::ObtenPlanoActual()->descripcion = "cambiada";
    common::MarcaPlanoModificado();
    ASSERT_EQ(GrabaProyecto(), 0);
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 2);
    ASSERT_EQ(CopiaProyectoADir(dir), 0);
    EXPECT_EQ(ContenidoCarpeta(dir).count("Sotano.tmpPlanta"), 1u);

    const fs::path trabajo = common::ObtenDirTrabajo();
    plataforma::EscribeFicheroAtomico(trabajo / "PROY.DAT.tmpa1B2c3", "a medias");
    common::ReiniciaProyectoActual();
    common::ReiniciaPlanoActual();
    ASSERT_EQ(RecuperaProyectoTemporal(), 0);
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 2);
    EXPECT_TRUE(fs::exists(trabajo / "Sotano.tmpPlanta"));
    EXPECT_FALSE(fs::exists(trabajo / "PROY.DAT.tmpa1B2c3"));

    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CargaPlano("Sotano.tmpPlanta"), 0);
    EXPECT_EQ(common::ObtenPlanoActual()->descripcion, "cambiada");
}

TEST_F(Proyectos, AFailedSaveKeepsThePreviousSaveByteForByte)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    fs::create_directories(dir / "fotos");
    plataforma::EscribeFicheroAtomico(dir / "fotos" / "a.jpg", "jpeg");
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CopiaProyectoADir(dir), 0);
    EXPECT_TRUE(fs::exists(dir / "fotos" / "a.jpg")); // sub-folders stay with the project
    const auto antes = ContenidoCarpeta(dir);

    common::ObtenProyectoActual()->nombre = "otro nombre";
    fs::remove(RutaReferencias()); // the copy of the product list fails
    EXPECT_EQ(CopiaProyectoADir(dir), 1);
    EXPECT_EQ(ContenidoCarpeta(dir), antes);
    size_t hermanas = 0;
    for (const auto& e : fs::directory_iterator(dir.parent_path()))
        hermanas += e.path().filename().string().starts_with(".Obra");
    EXPECT_EQ(hermanas, 0u);
}

TEST_F(Proyectos, SavingANeverSavedProjectAsksForAFolder)
{
    ASSERT_EQ(AbreProyecto(std::nullopt), 0);
    common::ObtenProyectoActual()->modificado = 1;
    dialogos->Responde(plataforma::IDYES).EligeCarpeta(std::nullopt);
    EXPECT_EQ(PreguntaGrabarProyecto(), 1);

    const fs::path elegida = raiz / "otros" / "Nuevo";
    fs::create_directories(elegida);
    dialogos->Responde(plataforma::IDYES).EligeCarpeta(elegida);
    EXPECT_EQ(PreguntaGrabarProyecto(), 0);
    EXPECT_EQ(common::ObtenProyectoActual()->carpeta, "Nuevo");
    EXPECT_TRUE(fs::exists(elegida / "PROY.DAT"));
    EXPECT_TRUE(fs::exists(elegida / "LUMPRES.DBF"));
    EXPECT_TRUE(fs::exists(elegida / "proyectoVelmo.mdb"));
}

TEST_F(Proyectos, RebuildRecountsAndRestoresItsBackupOnFailure)
{
    // Two not placed, three placed on one plan and a strip of four.
    const fs::path origen = EscribeProyecto("Cuenta", {{"PLN000001", "Planta", 3}}, 2);
    ASSERT_EQ(AbreProyecto("Cuenta"), 0);
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 5.0);
    const std::string plano = "00000000-0000-0000-0000-000000000001";
    db().Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpVelmo) "
                 "VALUES ('t1', ?, 4, NULL, 'LUM-1', 4)",
                 {plano});
    modulo.CierraConexion();
    ASSERT_EQ(CopiaBaseTempATrabajo(), 0);

    ASSERT_EQ(ConectaBaseProyecto(modulo, RutaBaseTrabajo()), 0);
    ASSERT_TRUE(modulo.AbreDirectorioDbf((common::ObtenDirTrabajo() / "LUMPRES.DBF").string()));
    EXPECT_EQ(RegeneraProyecto(modulo), 1);
    EXPECT_FALSE(fs::exists(common::ObtenDirTrabajo() / "proyectoVelmo_AUX.mdb"));
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 9.0);
    EXPECT_EQ(db().Escalar("SELECT NoUbicados FROM PRODUCTOS WHERE Referencia = 'LUM-1'").ComoEntero(), 2);
    EXPECT_EQ(UtilizadasLista(common::ObtenDirTrabajo() / "LUMPRES.DBF", "LUM-1"), 9);

    db().Ejecuta("UPDATE PRODUCTOS SET Utilizados = 77");
    modulo.CierraConexion();
    std::string antes;
    ASSERT_TRUE(plataforma::LeeFichero(RutaBaseTrabajo(), antes));
    db().PonInyectorFallos([](std::string_view sql) { return sql.find("NoUbicados = NoUbicados +") != std::string::npos; });
    EXPECT_EQ(RegeneraProyecto(modulo), -1);
    db().PonInyectorFallos({});
    std::string despues;
    ASSERT_TRUE(plataforma::LeeFichero(RutaBaseTrabajo(), despues));
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 77.0);
    modulo.CierraDbf();
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

using BasesCopias = Proyectos;

TEST_F(BasesCopias, EachCopyIsReachedWithoutDisturbingTheLiveOne)
{
    ASSERT_EQ(AbreProyecto(std::nullopt), 0);
    const std::string viva = modulo.RutaMdb();
    EXPECT_EQ(viva, RutaBaseTemp().string());
    // The first new project of a catalogue version made its template.
    const fs::path plantilla = raiz / "prog/DATOS/EUR_000/proyectoVelmo.mdb";
    EXPECT_TRUE(fs::exists(plantilla));

    std::string mayusculas = viva;
    for (char& c : mayusculas)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ConectaBaseProyecto(modulo, mayusculas), 0);
    EXPECT_EQ(modulo.RutaMdb(), viva);

    FilaProducto("P", std::nullopt, 3);
    modulo.CierraConexion();
    ASSERT_EQ(CopiaBaseTempATrabajo(), 0);
    modulo.AbreConexion();
    EXPECT_TRUE(MonedaBaseProyecto(modulo, RutaBaseTrabajo()).has_value());
    EXPECT_EQ(MonedaBaseProyecto(modulo, raiz / "no.mdb"), std::nullopt);
    EXPECT_EQ(FijaUtilizadosEnBase(modulo, RutaBaseTrabajo(), std::nullopt, "P", 8), 0);
    EXPECT_EQ(FijaUtilizadosEnBase(modulo, raiz / "no.mdb", std::nullopt, "P", 8), -2);
    EXPECT_EQ(FijaUtilizadosEnBase(modulo, RutaBaseTrabajo(), std::nullopt, std::nullopt, 8), -1);
    EXPECT_EQ(modulo.RutaMdb(), viva);
    EXPECT_TRUE(modulo.Conectada());
    EXPECT_EQ(UtilizadosVivos("P"), 3.0);
    {
        ConexionCopia trabajo(modulo, RutaBaseTrabajo());
        ASSERT_TRUE(trabajo);
        EXPECT_EQ(trabajo->Bd().Escalar("SELECT Utilizados FROM PRODUCTOS WHERE Referencia = 'P'").ComoReal(), 8.0);
    }
    EXPECT_TRUE(fs::exists(RutaBaseTrabajo())); // a connection to a copy deletes nothing when it goes
    EXPECT_EQ(CambiaNoUbicadosEnBase(modulo, RutaBaseTrabajo(), 0, std::nullopt, "P"), -1);
    EXPECT_EQ(BorraNoUtilizadosEnBase(modulo, {}), -1);

    // A second new project reuses the catalogue template.
    plataforma::EscribeFicheroAtomico(plantilla.parent_path() / "marca", "x");
    const auto t0 = fs::last_write_time(plantilla);
    ASSERT_EQ(AbreProyecto(std::nullopt), 0);
    EXPECT_EQ(fs::last_write_time(plantilla), t0);
}

TEST_F(BasesCopias, OpeningAFolderNeedsItsProductListAndCopiesTheTemplateWhenItLacksADatabase)
{
    const fs::path proyecto = EscribeProyecto("Obra", {}, 0);
    fs::remove(proyecto / "LUMPRES.DBF");
    EXPECT_EQ(AbreBaseDatosProyecto(modulo, proyecto), -1);

    const fs::path dir = common::ObtenDirTrabajo();
    ASSERT_EQ(common::CopiaDirectorio(EscribeProyecto("Obra", {}, 0), dir), 0);
    fs::remove(dir / "proyectoVelmo.mdb");
    EXPECT_EQ(AbreBaseDatosProyecto(modulo, dir), 1);
    EXPECT_TRUE(fs::exists(dir / "proyectoVelmo.mdb"));
    EXPECT_FALSE(modulo.DbfConectado());
}

TEST_F(BasesCopias, RebuildingAnotherFolderLeavesTheWorkFolderProjectAlone)
{
    EscribeProyecto("Actual", {}, 0);
    ASSERT_EQ(AbreProyecto("Actual"), 0);
    std::string antes;
    ASSERT_TRUE(plataforma::LeeFichero(common::ObtenDirTrabajo() / "PROY.DAT", antes));
    // Its not-placed product is missing from its list, which makes the rebuild
    // write its record; whatever the rebuild answers, that record stays its own.
    const fs::path otra = EscribeProyecto("Otra", {}, 1);
    EscribeLista(otra / "LUMPRES.DBF", {});
    AbreBaseDatosProyecto(modulo, otra);
    std::string despues;
    ASSERT_TRUE(plataforma::LeeFichero(common::ObtenDirTrabajo() / "PROY.DAT", despues));
    EXPECT_EQ(despues, antes);
}

TEST_F(BasesCopias, AProductIsDeletedFromBothListsThatExist)
{
    const fs::path trabajo = common::ObtenDirTrabajo() / "LUMPRES.DBF";
    EscribeLista(trabajo, {{"A", "", 0}, {"B", "", 0}});
    EXPECT_EQ(BorraReferenciaEnDbf(modulo, std::nullopt, "A"), 0);
    EXPECT_EQ(Lee(trabajo).NumVivos(), 1);
    EscribeLista(RutaReferencias(), {{"B", "", 0}});
    EXPECT_EQ(BorraReferenciaEnDbf(modulo, std::nullopt, "B"), 0);
    EXPECT_EQ(Lee(trabajo).NumVivos(), 0);
    EXPECT_EQ(Lee(RutaReferencias()).NumVivos(), 0);
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

TEST_F(Proyectos, AWriteWhoseDatabaseCopyFailsIsReportedAsFailed)
{
    ASSERT_EQ(AbreProyecto(std::nullopt), 0);
    ASSERT_EQ(common::ObtenPlanoActual()->registrado, 0);
    EXPECT_EQ(GrabaProyecto(), 0);
    modulo.CierraConexion();
    fs::remove(RutaBaseTemp());
    EXPECT_EQ(GrabaProyecto(), -1);
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

// The rebuild writes in one transaction: a statement that fails halfway through the
// plans, or the commit itself, leaves the database and the product list as they were.
TEST_F(Proyectos, ARebuildThatFailsHalfwayLeavesTheDatabaseAndListAsTheyWere)
{
    EscribeProyecto("Obra", {{"PLN000001", "A", 3}, {"PLN000002", "B", 3}, {"PLN000003", "C", 3}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    modulo.CierraConexion();
    ASSERT_EQ(CopiaBaseTempATrabajo(), 0);
    ASSERT_EQ(ConectaBaseProyecto(modulo, RutaBaseTrabajo()), 0);
    const fs::path lista = common::ObtenDirTrabajo() / "LUMPRES.DBF";
    for (const char* falla : {"INSERT INTO PRODUCTOSUTILIZADOS", "COMMIT"}) {
        SCOPED_TRACE(falla);
        // As on a first open: every placed product is written again.
        db().Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS");
        db().Ejecuta("UPDATE PRODUCTOS SET Utilizados = 77");
        modulo.CierraConexion();
        std::string antes, listaAntes;
        ASSERT_TRUE(plataforma::LeeFichero(RutaBaseTrabajo(), antes));
        ASSERT_TRUE(plataforma::LeeFichero(lista, listaAntes));

        int inserciones = 0;
        db().PonInyectorFallos([&](std::string_view sql) {
            // The fifth row: the second plan's, after the first plan's went in.
            return sql.starts_with(falla) && (sql[0] == 'C' || ++inserciones == 5);
        });
        ASSERT_TRUE(modulo.AbreDirectorioDbf(lista.string()));
        EXPECT_EQ(RegeneraProyecto(modulo), -1);
        EXPECT_FALSE(modulo.Conectada());
        modulo.CierraDbf();
        db().PonInyectorFallos({});
        std::string despues, listaDespues;
        ASSERT_TRUE(plataforma::LeeFichero(RutaBaseTrabajo(), despues));
        ASSERT_TRUE(plataforma::LeeFichero(lista, listaDespues));
        EXPECT_EQ(despues, antes);
        EXPECT_EQ(listaDespues, listaAntes);
        EXPECT_FALSE(fs::exists(common::ObtenDirTrabajo() / "proyectoVelmo_AUX.mdb"));
        EXPECT_EQ(db().Escalar("SELECT count(*) FROM PRODUCTOSUTILIZADOS").ComoEntero(), 0);
        EXPECT_EQ(UtilizadosVivos("LUM-1"), 77.0);
    }
    // Without a failure the same rebuild writes every row and recounts.
    ASSERT_TRUE(modulo.AbreDirectorioDbf(lista.string()));
    EXPECT_EQ(RegeneraProyecto(modulo), 1);
    modulo.CierraDbf();
    EXPECT_EQ(db().Escalar("SELECT count(*) FROM PRODUCTOSUTILIZADOS").ComoEntero(), 9);
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 10.0);
    EXPECT_EQ(UtilizadasLista(lista, "LUM-1"), 10);
}

TEST_F(Proyectos, ARebuildFailureIsNotUndoneByALaterChange)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}, {"PLN000002", "Alta", 1}, {"PLN000003", "Cubierta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    // Two plans that cannot be read: each is still named after the failure.
    for (const char* f : {"PLN000002", "PLN000003"}) {
        std::string b;
        ASSERT_TRUE(plataforma::LeeFichero(common::ObtenDirTrabajo() / f, b));
        const size_t grupo = b.find("SLLU");
        ASSERT_NE(grupo, std::string::npos);
        b.replace(grupo + 4, 4, "\x7f\x7f\x7f\x7f");
        ASSERT_TRUE(plataforma::EscribeFicheroAtomico(common::ObtenDirTrabajo() / f, b));
    }
    modulo.CierraConexion();
    ASSERT_EQ(CopiaBaseTempATrabajo(), 0);
    ASSERT_EQ(ConectaBaseProyecto(modulo, RutaBaseTrabajo()), 0);
    // An unreadable product list fails the first steps; a not-placed product
    // missing from the table would then report a change.
    db().Ejecuta("DELETE FROM PRODUCTOS");
    modulo.CierraConexion();
    ASSERT_TRUE(plataforma::EscribeFicheroAtomico(common::ObtenDirTrabajo() / "LUMPRES.DBF", "rota"));
    std::string antes;
    ASSERT_TRUE(plataforma::LeeFichero(RutaBaseTrabajo(), antes));

    ASSERT_TRUE(modulo.AbreDirectorioDbf((common::ObtenDirTrabajo() / "LUMPRES.DBF").string()));
    dialogos->mensajes.clear();
    EXPECT_EQ(RegeneraProyecto(modulo), -1);
    modulo.CierraDbf();
    std::vector<std::string> textos;
    for (const auto& m : dialogos->mensajes)
        textos.push_back(m.texto);
    std::sort(textos.begin(), textos.end());
    EXPECT_EQ(textos, (std::vector<std::string>{"Error leyendo el plano:\n Alta", "Error leyendo el plano:\n Cubierta"}));
    std::string despues;
    ASSERT_TRUE(plataforma::LeeFichero(RutaBaseTrabajo(), despues));
    EXPECT_EQ(despues, antes);
    EXPECT_FALSE(fs::exists(common::ObtenDirTrabajo() / "proyectoVelmo_AUX.mdb"));
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

TEST_F(Proyectos, AnUnreadablePlanIsReportedAndTheOthersAreHandled)
{
    struct Barra : BarraProgreso
    {
        std::vector<std::string>* textos;
        int* maximo;
        void Muestra(int m) override { *maximo = m; }
        void Avanza(const std::string& t) override { textos->push_back(t); }
    };
    std::vector<std::string> textos;
    int maximo = -1;
    InstalaBarraProgreso([&] {
        auto b = std::make_unique<Barra>();
        b->textos = &textos;
        b->maximo = &maximo;
        return b;
    });
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta baja", 2}, {"PLN000002", "Planta alta", 3}});
    std::string b;
    ASSERT_TRUE(plataforma::LeeFichero(dir / "PLN000002", b));
    // The placed products' group claims more than the file holds.
    const size_t grupo = b.find("SLLU");
    ASSERT_NE(grupo, std::string::npos);
    b.replace(grupo + 4, 4, "\x7f\x7f\x7f\x7f");
    ASSERT_TRUE(plataforma::EscribeFicheroAtomico(dir / "PLN000002", b));

    EXPECT_EQ(AbreProyecto("Obra"), 0);
    InstalaBarraProgreso({});
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Error leyendo el plano:\n Planta alta");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Gestor de Proyectos");
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 3.0); // two placed on the readable plan, one not placed
    EXPECT_EQ(maximo, 2);
    ASSERT_EQ(textos.size(), 3u); // the opening's own step, then one per plan
    EXPECT_EQ(textos[2], "Regenerando Datos del Plano:\n\n\" Planta alta \"");
}

// A plan file damaged in the project folder after a save, however it is damaged,
// is named when the project opens and stays a plan of the project through the
// next save: in PROY.DAT's count, in PLANOS with its placed products, and in the folder.
TEST_F(Proyectos, APlanThatCannotBeReadIsNamedAndKeptBySaves)
{
    struct Caso
    {
        const char* nombre;
        std::string (*dana)(std::string);
    };
    const Caso casos[] = {
        {"an empty file", [](std::string) { return std::string(); }},
        {"a form length that does not match the size", [](std::string b) { return b.substr(0, b.size() - 40); }},
        {"a damaged body",
         [](std::string b) {
             b.replace(b.find("SLLU") + 4, 4, "\x7f\x7f\x7f\x7f");
             return b;
         }},
    };
    const std::string idAlta = "00000000-0000-0000-0000-000000000002";
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string carpeta = "Obra" + std::to_string(++n);
        const fs::path dir =
            EscribeProyecto(carpeta, {{"PLN000001", "Planta baja", 2}, {"PLN000002", "Planta alta", 3}});
        ASSERT_EQ(AbreProyecto(carpeta), 0);
        ASSERT_EQ(GrabaProyecto(), 0);
        ASSERT_EQ(CopiaProyectoADir(dir), 0); // PLANOS of the folder now records both plans
        std::string b;
        ASSERT_TRUE(plataforma::LeeFichero(dir / "PLN000002", b));
        const std::string danado = c.dana(b);
        ASSERT_TRUE(plataforma::EscribeFicheroAtomico(dir / "PLN000002", danado));
        dialogos->mensajes.clear();

        ASSERT_EQ(AbreProyecto(carpeta), 0);
        std::vector<std::string> mensajes;
        for (const auto& m : dialogos->mensajes)
            mensajes.push_back(m.texto);
        EXPECT_EQ(mensajes, std::vector<std::string>{"Error leyendo el plano:\n Planta alta"});
        EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 2);

        ASSERT_EQ(GrabaProyecto(), 0);
        ASSERT_EQ(CopiaProyectoADir(dir), 0);
        common::Proyecto salvado;
        ASSERT_EQ(common::LeeFicheroProyecto(dir / "PROY.DAT", &salvado), 0);
        EXPECT_EQ(salvado.numPlanos, 2);
        std::string despues;
        ASSERT_TRUE(plataforma::LeeFichero(dir / "PLN000002", despues));
        EXPECT_EQ(despues, danado);
        plataforma::BaseDatos bd;
        bd.Abre(dir / "proyectoVelmo.mdb");
        EXPECT_EQ(bd.Escalar("SELECT NombrePlano FROM PLANOS WHERE IdPlano = ?", {idAlta}).ComoTexto(), "Planta alta");
        EXPECT_EQ(bd.Escalar("SELECT count(*) FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {idAlta}).ComoEntero(), 3);
    }
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

TEST_F(Proyectos, DeletingPlansMovesTheCurrentPlanOn)
{
    int invalidaciones = 0;
    ServiciosApertura s;
    s.invalidaTramas = [&] { ++invalidaciones; };
    InstalaServiciosApertura(s);
    EscribeProyecto("Obra", {{"PLN000001", "A", 2}, {"PLN000002", "B", 1}}, 0);
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CargaPlano("PLN000001"), 0);
    const std::string idA = common::ObtenPlanoActual()->id;

    EXPECT_EQ(BorraPlano("no-existe"), -1);
    EXPECT_EQ(BorraPlano(idA), 0);
    EXPECT_EQ(common::ObtenPlanoActual()->nombre, "B");
    EXPECT_EQ(invalidaciones, 1);
    EXPECT_FALSE(fs::exists(common::ObtenDirTrabajo() / "PLN000001"));
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 1);
    EXPECT_EQ(UtilizadosVivos("LUM-1"), 1.0);
    EXPECT_EQ(UtilizadasLista(RutaReferencias(), "LUM-1"), 1);

    EXPECT_EQ(BorraPlano(common::ObtenPlanoActual()->id), 0);
    EXPECT_EQ(common::ObtenPlanoActual()->registrado, 0);
    EXPECT_TRUE(common::ObtenPlanoActual()->fichero.empty());
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 0);
    InstalaServiciosApertura({});
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>; // not placed: reference, code

Items NoUbicados(const common::Proyecto& p)
{
    Items v;
    for (const common::ProductoColocado& item : p.noUbicados)
        v.emplace_back(item.referencia, item.codigo.value_or(""));
    return v;
}

// Whatever the rebuild finds while a project opens, the project that comes up
// and is saved afterwards is the opened one, never the one open before.
TEST_F(Proyectos, OpeningShowsAndSavesTheOpenedProjectWhateverTheRebuildFinds)
{
    const Items tres = {{"LUM-1", ""}, {"LUM-1", ""}, {"LUM-1", ""}};
    struct Caso
    {
        const char* nombre;
        Items noUbicados;
        std::vector<Fila> lista;   // the project's product list
        Items esperados;           // not placed once opened; empty: the open is refused
        bool tramo = false;        // a strip of a product the list lacks
        bool danado = false;       // the second not-placed chunk is damaged
        bool posterior = false;    // a plan of a newer version, answered Yes
    };
    const Caso casos[] = {
        {"a not-placed reference missing from the list", {{"LUM-1", ""}, {"NUEVA", ""}, {"LUM-1", ""}},
         {{"LUM-1", "", 0}}, {{"LUM-1", ""}, {"NUEVA", ""}, {"LUM-1", ""}}},
        {"an uncoded reference that the list codes", tres, {{"LUM-1", "C1", 0}},
         {{"LUM-1", "C1"}, {"LUM-1", "C1"}, {"LUM-1", "C1"}}},
        {"a strip product missing", tres, {{"LUM-1", "", 0}}, tres, true},
        {"a damaged not-placed group", tres, {{"LUM-1", "", 0}}, {}, false, true},
        {"a plan of a newer version answered Yes", tres, {{"LUM-1", "", 0}}, tres, false, false, true},
    };
    const std::string idPlano = "00000000-0000-0000-0000-000000000001";
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribeProyecto("Anterior", {{"PLN000001", "Previa", 1}}, 0);
        ASSERT_EQ(AbreProyecto("Anterior"), 0);
        ASSERT_EQ(common::ObtenProyectoActual()->nombre, "Obra Anterior");

        const std::string carpeta = "Abierta" + std::to_string(++n);
        const fs::path dir = EscribeProyecto(carpeta, {{"PLN000001", "Planta", 1, "", c.posterior}}, 0);
        common::Proyecto p;
        p.nombre = "Obra abierta";
        p.carpeta = carpeta;
        p.objetivos = common::ObjetivosIniciales();
        p.objetivos->luxPlano = 7.5;
        p.autor = common::CreaDatosAutor("Ana", "Luces SL", "", "", "", "", "");
        for (const auto& [referencia, codigo] : c.noUbicados) {
            auto item = std::make_unique<common::ProductoColocado>();
            item->referencia = referencia;
            if (!codigo.empty())
                item->codigo = codigo;
            p.noUbicados.InsertaFinalLista(std::move(item));
        }
        ASSERT_EQ(common::EscribeFicheroProyecto(dir / "PROY.DAT", &p), 0);
        if (c.danado) {
            std::string b;
            ASSERT_TRUE(plataforma::LeeFichero(dir / "PROY.DAT", b));
            const size_t segundo = b.find("SLum", b.find("SLum", b.find("SLLU")) + 1);
            ASSERT_NE(segundo, std::string::npos);
            b.replace(segundo + 4, 4, std::string("\x88\x13\0\0", 4)); // it claims more than its group holds
            ASSERT_TRUE(plataforma::EscribeFicheroAtomico(dir / "PROY.DAT", b));
        }
        EscribeLista(dir / "LUMPRES.DBF", c.lista);
        if (c.tramo) {
            ASSERT_TRUE(fs::copy_file(RutaPlantillaBD(), dir / "proyectoVelmo.mdb"));
            plataforma::BaseDatos b;
            b.Abre(dir / "proyectoVelmo.mdb");
            b.Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, TDpVelmo) "
                      "VALUES ('t1', ?, 2, NULL, 'BAL-9', 4)",
                      {idPlano});
        }
        if (c.posterior)
            dialogos->Responde(plataforma::IDYES);
        const auto guardado = ContenidoCarpeta(dir);

        const int r = AbreProyecto(carpeta);
        const common::Proyecto* actual = common::ObtenProyectoActual();
        if (c.esperados.empty()) {
            EXPECT_EQ(r, -2);
            EXPECT_EQ(actual->nombre, common::NombreProyectoPorDefecto());
            EXPECT_TRUE(actual->noUbicados.Vacia());
            EXPECT_EQ(ContenidoCarpeta(dir), guardado);
            continue;
        }
        ASSERT_EQ(r, 0);
        EXPECT_EQ(actual->nombre, "Obra abierta");
        EXPECT_EQ(NoUbicados(*actual), c.esperados);
        ASSERT_TRUE(actual->autor && actual->objetivos);
        EXPECT_EQ(actual->autor->proyectista, "Ana");
        EXPECT_EQ(actual->objetivos->luxPlano, 7.5);

        ASSERT_EQ(GrabaProyecto(), 0);
        ASSERT_EQ(CopiaProyectoADir(dir), 0);
        common::Proyecto salvado;
        ASSERT_EQ(common::LeeFicheroProyecto(dir / "PROY.DAT", &salvado), 0);
        EXPECT_EQ(salvado.nombre, "Obra abierta");
        EXPECT_EQ(NoUbicados(salvado), c.esperados);
        ASSERT_TRUE(salvado.autor);
        EXPECT_EQ(salvado.autor->proyectista, "Ana");
    }
}

} // namespace
} // namespace projectdb::prueba

namespace projectdb::prueba {
namespace {

TEST_F(Proyectos, OnlyAPlanWrittenByThisProgramKeepsItsPlacedRows)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 2}}, 0);
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    const fs::path fichero = common::ObtenDirTrabajo() / "PLN000001";
    common::Plano plano;
    ASSERT_EQ(common::LeeFicheroPlano(&plano, fichero), 0);
    for (const auto& [texto, sincroniza] : {std::pair{"VELMO", false}, {"VELMO 2", true}, {"velmo", true}}) {
        common::PonTextoVersion(texto);
        ASSERT_EQ(common::EscribeFicheroPlano(&plano, fichero), 0);
        common::PonTextoVersion("VELMO");
        common::Plano leido;
        ASSERT_EQ(common::LeeFicheroPlano(&leido, fichero), 0);
        common::Lista<common::EntradaPlano> planos = common::ListaPlanosTrabajo();
        EXPECT_EQ(PlanoNecesitaSincronizar(modulo, &planos, &leido), sincroniza) << texto;
    }
}

TEST_F(Proyectos, ASaveKeepsTheModesOfTheFolderAndItsFiles)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CopiaProyectoADir(dir), 0);
    ::chmod(dir.c_str(), 02775);
    ::chmod((dir / "PROY.DAT").c_str(), 0664);
    ::chown(dir.c_str(), static_cast<uid_t>(-1), 65534); // a group the user belongs to when not root
    fs::remove(dir / "LUMPRES.DBF");                      // a file the save adds again
    common::ObtenProyectoActual()->nombre = "otro nombre";
    ASSERT_EQ(CopiaProyectoADir(dir), 0);

    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 02775u);
    if (::geteuid() == 0) {
        EXPECT_EQ(st.st_gid, 65534u);
    }
    ASSERT_EQ(::stat((dir / "PROY.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    ASSERT_EQ(::stat((dir / "LUMPRES.DBF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~plataforma::MascaraCreacion());
    common::Proyecto leido;
    ASSERT_EQ(common::LeeFicheroProyecto(dir / "PROY.DAT", &leido), 0);
    EXPECT_EQ(leido.nombre, "otro nombre");

    // A first save makes a folder with the usual mode, not a private one.
    const fs::path nueva = dir.parent_path() / "Nueva";
    ASSERT_EQ(CopiaProyectoADir(nueva), 0);
    ASSERT_EQ(::stat(nueva.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0777u & ~plataforma::MascaraCreacion());
}

// The projects folder may be shared read-only while each project folder is
// the user's: the save then replaces the files one by one.
TEST_F(Proyectos, ASaveWorksWhereTheParentFolderIsNotWritable)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}, {"PLN000002", "Alta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    ASSERT_EQ(CopiaProyectoADir(dir), 0);
    ::chmod(dir.c_str(), 0775);
    ::chmod((dir / "PROY.DAT").c_str(), 0660);
    plataforma::EscribeFicheroAtomico(dir / "sobra.txt", "de otra vez");
    const auto antes = ContenidoCarpeta(dir);
    const fs::path padre = dir.parent_path();
    const fs::path referencias = RutaReferencias();
    const fs::path aparte = raiz / "REFLUM.aparte";
    modulo.CierraConexion();
    auto guarda = [&](const std::string& nombre) {
        return EjecutaSinPrivilegios(
            [&] {
                common::ObtenProyectoActual()->nombre = nombre;
                ::chmod(padre.c_str(), 0555);
                const int r = CopiaProyectoADir(dir);
                ::chmod(padre.c_str(), 0755);
                return r;
            },
            raiz.Ruta());
    };

    // A save that fails keeps the previous one as it was.
    fs::rename(referencias, aparte);
    EXPECT_EQ(guarda("fallida"), 1);
    fs::rename(aparte, referencias);
    EXPECT_EQ(ContenidoCarpeta(dir), antes);

    EXPECT_EQ(guarda("sin carpeta padre"), 0);
    common::Proyecto leido;
    ASSERT_EQ(common::LeeFicheroProyecto(dir / "PROY.DAT", &leido), 0);
    EXPECT_EQ(leido.nombre, "sin carpeta padre");
    const auto despues = ContenidoCarpeta(dir);
    std::vector<std::string> nombres;
    for (const auto& [nombre, bytes] : despues)
        nombres.push_back(nombre);
    EXPECT_EQ(nombres, (std::vector<std::string>{"LUMPRES.DBF", "PLN000001", "PLN000002", "PROY.DAT",
                                                 "proyectoVelmo.mdb"}));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0775u);
    ASSERT_EQ(::stat((dir / "PROY.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
}

struct Muerte {};

// The hidden folders beside the project folders.
std::vector<std::string> Ocultas(const fs::path& dir)
{
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with('.'))
            r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

fs::file_time_type HaceUnaHora()
{
    return fs::file_time_type::clock::now() - std::chrono::hours(1);
}

std::string NombreEn(const fs::path& dir)
{
    return common::LeeNombreProyecto(dir / "PROY.DAT").value_or("");
}

// A save stopped after each of its renames, as a kill would stop it, where the
// file system swaps two folders in one step and where it cannot: the project
// folder holds the previous save or the new one (the two-rename road alone has
// an instant without it), and the next read of the project list or save of the
// project leaves the folder whole with its sub-folders and nothing beside it.
TEST_F(Proyectos, ASaveKilledAtAnyInstantLeavesTheProjectWhole)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    const fs::path proys = common::ObtenDirProyectos();
    const fs::path dir = proys / "Obra";
    fs::create_directories(dir / "fotos");
    plataforma::EscribeFicheroAtomico(dir / "fotos" / "a.jpg", "jpeg");
    const fs::path previa = raiz / "previa";
    fs::copy(dir, previa, fs::copy_options::recursive);
    const auto antes = ContenidoCarpeta(dir);
    common::ObtenProyectoActual()->nombre = "nueva";

    struct Caso {
        bool primera;      // the folder does not exist yet
        bool intercambio;  // the file system swaps folders
        int hechos;        // renames done before the kill
        std::string tras;  // project in the folder after the kill ("" none)
    };
    const Caso casos[] = {
        {false, true, 0, "Obra Obra"}, {false, true, 1, "Obra Obra"},   {false, true, 2, "nueva"},
        {false, false, 0, "Obra Obra"}, {false, false, 1, "Obra Obra"}, {false, false, 2, ""},
        {false, false, 3, "nueva"},     {true, true, 0, ""},            {true, true, 1, "nueva"},
    };
    for (const Caso& c : casos) {
        for (const bool porLista : {true, false}) {
            const std::string texto = std::to_string(c.primera) + std::to_string(c.intercambio)
                                      + std::to_string(c.hechos) + (porLista ? " list" : " save");
            for (const auto& e : fs::directory_iterator(proys))
                fs::remove_all(e.path());
            if (!c.primera) {
                fs::copy(previa, dir, fs::copy_options::recursive);
                fs::last_write_time(dir / "PROY.DAT", HaceUnaHora());
            }
            int hechos = 0;
            InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
                if (modo == RENAME_EXCHANGE && !c.intercambio)
                    return EINVAL;
                if (hechos == c.hechos)
                    throw Muerte{};
                ++hechos;
                const int r = ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo);
                if (hechos == c.hechos && r == 0)
                    throw Muerte{};
                return r == 0 ? 0 : errno;
            });
            EXPECT_THROW(CopiaProyectoADir(dir), Muerte) << texto;
            InyectaRenombreCarpetas({});
            EXPECT_EQ(NombreEn(dir), c.tras) << texto;
            if (c.tras == "Obra Obra" && c.hechos == 0) {
                EXPECT_EQ(ContenidoCarpeta(dir), antes) << texto;
            }

            dialogos->mensajes.clear();
            std::string despues;
            if (porLista) {
                common::ListaEntradasProyecto lista = common::ListaProyectosDir(proys);
                despues = c.tras.empty() ? "nueva" : c.tras;
                ASSERT_EQ(lista.NumElementosLista(), 1) << texto;
                EXPECT_EQ(dialogos->mensajes.size(), c.tras.empty() ? 1u : 0u) << texto;
                if (c.tras.empty() && !dialogos->mensajes.empty()) {
                    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoConValor(1185, "nueva (Obra)"));
                }
            } else {
                ASSERT_EQ(CopiaProyectoADir(dir), 0) << texto;
                despues = "nueva";
            }
            EXPECT_EQ(NombreEn(dir), despues) << texto;
            EXPECT_EQ(Ocultas(proys), std::vector<std::string>{}) << texto;
            EXPECT_EQ(fs::exists(dir / "fotos" / "a.jpg"), !c.primera) << texto;
        }
    }
}

// Only a copy that holds every file of its save is put back; an unfinished one
// is removed once the folder holds its project, kept while it does not.
TEST_F(Proyectos, TheProjectListPutsBackTheNewestCompleteCopy)
{
    const fs::path proys = common::ObtenDirProyectos();
    auto copia = [&](const std::string& nombre, const std::string& proyecto, bool acabada) {
        ::prueba::EscribeCarpetaProyecto(raiz / "hechas", proyecto, {{"PLN000001", "P"}});
        fs::rename(raiz / "hechas" / proyecto, proys / nombre);
        if (!acabada)
            plataforma::EscribeFicheroAtomico(proys / nombre / ".incompleta", "");
    };
    copia(".Obra.viejaAAAAAA", "vieja", true);
    copia(".Obra.nuevaBBBBBB", "nueva", true);
    copia(".Obra.nuevaCCCCCC", "a medias", false);
    fs::last_write_time(proys / ".Obra.viejaAAAAAA/PROY.DAT", HaceUnaHora());
    copia(".Sola.nuevaDDDDDD", "sola a medias", false);
    copia(".Otra.nuevaEEEEEE", "otra a medias", false);
    EscribeProyecto("Otra", {});
    fs::create_directories(proys / ".Ajena"); // not a copy of a save

    common::ListaEntradasProyecto lista = common::ListaProyectosDir(proys);
    std::vector<std::string> carpetas;
    for (const common::EntradaProyecto& e : lista)
        carpetas.push_back(e.carpeta);
    std::sort(carpetas.begin(), carpetas.end());
    EXPECT_EQ(carpetas, (std::vector<std::string>{"Obra", "Otra"}));
    EXPECT_EQ(NombreEn(proys / "Obra"), "Obra nueva");
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoConValor(1185, "Obra nueva (Obra)"));
    EXPECT_EQ(Ocultas(proys), (std::vector<std::string>{".Ajena", ".Sola.nuevaDDDDDD"}));
}


// A work folder of `n` plans: the opened project's plan copied under other names.
void MultiplicaPlanos(int n)
{
    const fs::path trabajo = common::ObtenDirTrabajo();
    for (int i = 2; i <= n; ++i) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "PLN%06d", i);
        fs::copy_file(trabajo / "PLN000001", trabajo / nombre);
    }
}

size_t Planos(const fs::path& dir)
{
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().starts_with("PLN");
    return n;
}

size_t Ficheros(const fs::path& dir)
{
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec))
        n += it->is_regular_file(ec);
    return n;
}

void Proyectos::AbreObraGrande(size_t planos, const fs::path& previa)
{
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    MultiplicaPlanos(static_cast<int>(planos));
    const fs::path dir = common::ObtenDirProyectos() / "Obra";
    fs::create_directories(dir / "fotos");
    fs::copy(dir, previa, fs::copy_options::recursive);
    common::ObtenProyectoActual()->nombre = "nueva";
}

// Reads the project list of `proys` in another process, as a second program
// sharing the projects folder would, and waits until it ended or until the
// save's copy `copia` lost a file to it.
pid_t LeeListaEnOtroProceso(const fs::path& proys, const fs::path& copia)
{
    const size_t antes = Ficheros(copia);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        common::ListaProyectosDir(proys);
        ::_exit(0);
    }
    while (hijo > 0 && ::waitpid(hijo, nullptr, WNOHANG) == 0)
        if (Ficheros(copia) < antes)
            return hijo; // the save goes on while the reader is still at work
    return 0;
}

// A save of a 200-plan project while a second program reads the same projects
// folder's list, before each rename of the save, where the file system swaps
// folders and where it cannot: the save either holds every plan or fails with
// the project as it was.
TEST_F(Proyectos, ASaveWhileAnotherProgramReadsTheListKeepsEveryPlanOrFails)
{
    constexpr size_t kPlanos = 200;
    const fs::path previa = raiz / "previa";
    ASSERT_NO_FATAL_FAILURE(AbreObraGrande(kPlanos, previa));
    const fs::path proys = common::ObtenDirProyectos();
    const fs::path dir = proys / "Obra";

    for (const bool intercambio : {true, false}) {
        for (int lector = 0; lector < 3; ++lector) {
            const std::string texto = std::to_string(intercambio) + std::to_string(lector);
            for (const auto& e : fs::directory_iterator(proys))
                fs::remove_all(e.path());
            fs::copy(previa, dir, fs::copy_options::recursive);
            fs::last_write_time(dir / "PROY.DAT", HaceUnaHora());
            const auto antes = ContenidoCarpeta(dir);
            int hechos = 0;
            InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
                if (modo == RENAME_EXCHANGE && !intercambio)
                    return EINVAL;
                const fs::path copia = origen.filename().string().starts_with(".Obra.nueva") ? origen : destino;
                const pid_t hijo = hechos++ == lector ? LeeListaEnOtroProceso(proys, copia) : 0;
                const int r = ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo);
                const int error = errno;
                if (hijo > 0)
                    ::waitpid(hijo, nullptr, 0);
                return r == 0 ? 0 : error;
            });
            const int r = CopiaProyectoADir(dir);
            InyectaRenombreCarpetas({});
            if (r == 0) {
                EXPECT_EQ(NombreEn(dir), "nueva") << texto;
                EXPECT_EQ(Planos(dir), kPlanos) << texto;
                EXPECT_FALSE(fs::exists(dir / ".bloqueo")) << texto;
            } else {
                EXPECT_TRUE(ContenidoCarpeta(dir) == antes) << texto; // 200 files: no dump of them
            }
        }
    }
}

// Where the projects folder takes no new entry the save makes its copy inside
// the project folder: killed at a move of its files, the next save, list read
// or Open of that very folder (browsed to, with no list read) finishes putting
// them in place and leaves nothing hidden inside, and Open takes the new save
// alone, never the mix.
TEST_F(Proyectos, ACopyLeftInsideTheProjectFolderIsTidiedUp)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}, {"PLN000002", "Alta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    const fs::path padre = dir.parent_path();
    const fs::path previa = raiz / "previa";
    fs::copy(dir, previa);
    plataforma::EscribeFicheroAtomico(previa / "sobra.txt", "de otra vez");
    modulo.CierraConexion();
    const std::vector<std::string> guardados = {"LUMPRES.DBF", "PLN000001", "PLN000002", "PROY.DAT", "proyectoVelmo.mdb"};
    auto nombres = [&] {
        std::vector<std::string> v;
        for (const auto& [nombre, bytes] : ContenidoCarpeta(dir))
            v.push_back(nombre);
        return v;
    };
    // A save as a user who cannot write in the projects folder, stopped at
    // its move number `muerte` (none: never).
    auto guarda = [&](const std::string& nombre, int muerte) {
        return EjecutaSinPrivilegios(
            [&] {
                common::ObtenProyectoActual()->nombre = nombre;
                int hechos = 0;
                InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
                    if (hechos++ == muerte)
                        throw Muerte{};
                    return ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo) == 0 ? 0 : errno;
                });
                ::chmod(padre.c_str(), 0555);
                int r = 2;
                try {
                    r = CopiaProyectoADir(dir);
                } catch (const Muerte&) {
                }
                ::chmod(padre.c_str(), 0755);
                InyectaRenombreCarpetas({});
                return r;
            },
            raiz.Ruta());
    };
    const fs::path trabajo = common::ObtenDirTrabajo();
    for (const int muerte : {0, 2, 4}) {
        for (const std::string tras : {"list", "open", "save"}) {
            const std::string texto = std::to_string(muerte) + " " + tras;
            fs::remove_all(dir);
            fs::copy(previa, dir);
            ASSERT_EQ(guarda("nueva", muerte), 2) << texto;
            EXPECT_EQ(Ocultas(dir).size(), 1u) << texto;
            if (tras == "list") {
                common::ListaProyectosDir(padre);
                EXPECT_EQ(NombreEn(dir), "nueva") << texto;
            } else if (tras == "open") {
                ASSERT_EQ(AbreProyecto("Obra"), 0) << texto;
                EXPECT_EQ(NombreEn(dir), "nueva") << texto;
                EXPECT_EQ(NombreEn(trabajo), "nueva") << texto;
                EXPECT_EQ(ContenidoCarpeta(trabajo).count("sobra.txt"), 0u) << texto;
                modulo.CierraConexion();
            } else {
                ASSERT_EQ(guarda("otra", -1), 0) << texto;
                EXPECT_EQ(NombreEn(dir), "otra") << texto;
            }
            EXPECT_EQ(Ocultas(dir), std::vector<std::string>{}) << texto;
            EXPECT_EQ(nombres(), guardados) << texto;
        }
    }
}

// The list of a copy left inside the project folder is a file anyone who can
// write in the folder can write. One that names anything but a plain file
// right in the copy (a path up or down, "." or "..", an absolute path, a name
// cut by a NUL, a link) is no list: the list read keeps the copy and moves
// nothing, so the files outside the project folder stay byte for byte where
// they were and the project stays whole. A sound list is put in place, and
// removing what the save lacks removes a link of the folder, never its file.
TEST_F(Proyectos, ACopyInsideWhoseListLeadsOutOfItMovesNothing)
{
    const fs::path proys = common::ObtenDirProyectos();
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    const fs::path previa = raiz / "previa";
    fs::copy(dir, previa);
    const fs::path fuera = raiz / "fuera";
    const fs::path copia = dir / ".nuevaBBBBBB";
    // Every entry under the projects folder and `fuera` but the copy's own:
    // a link's target, a folder, or a file's size and hash.
    auto estado = [&] {
        std::map<std::string, std::string> m;
        for (const fs::path& base : {proys, fuera})
            for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
                if (it->path() == copia) {
                    it.disable_recursion_pending();
                    continue;
                }
                std::string b = "folder";
                if (it->is_symlink()) {
                    b = "link " + fs::read_symlink(it->path()).string();
                } else if (it->is_regular_file()) {
                    plataforma::LeeFichero(it->path(), b);
                    b = std::to_string(b.size()) + " bytes " + std::to_string(std::hash<std::string>{}(b));
                }
                m[it->path().lexically_relative(raiz.Ruta()).string()] = b;
            }
        return m;
    };
    std::string completa;
    for (const auto& [nombre, bytes] : ContenidoCarpeta(previa))
        completa += nombre + "\n";
    struct Caso {
        std::string lista;
        bool queda = true; // the copy is kept, as no list
    };
    const Caso casos[] = {
        {"../PROY.DAT\n"},
        {"sub/x\n"},
        {"..\n"},
        {".\n"},
        {(fuera / "x").string() + "\n"},
        {std::string("PROY.DAT\0/x\n", 12)},
        {"PLN000001\nenlazado\n"},
        {".autor\n"},
        {completa, false},
    };
    for (const Caso& c : casos) {
        const std::string texto = "list " + c.lista;
        fs::remove_all(fuera);
        fs::remove_all(proys);
        fs::create_directories(proys);
        fs::copy(previa, dir);
        fs::copy(previa, copia);
        fs::create_directories(fuera);
        plataforma::EscribeFicheroAtomico(fuera / "x", "de fuera");
        // A folder of the project that leads out, and one of the copy beside a link.
        fs::create_directory_symlink(fuera, dir / "sub");
        fs::create_directories(copia / "sub");
        plataforma::EscribeFicheroAtomico(copia / "sub/x", "de la copia");
        fs::create_symlink(fuera / "x", copia / "enlazado");
        fs::create_symlink(fuera / "x", dir / "enlace");
        plataforma::EscribeFicheroAtomico(copia / ".autor", "");
        plataforma::EscribeFicheroAtomico(copia / ".ficheros", c.lista);
        const auto antes = estado();

        common::ListaProyectosDir(proys);
        EXPECT_EQ(fs::exists(copia), c.queda) << texto;
        EXPECT_EQ(ContenidoCarpeta(fuera), (std::map<std::string, std::string>{{"x", "de fuera"}})) << texto;
        if (c.queda) {
            EXPECT_EQ(estado(), antes) << texto;
            std::string lista;
            plataforma::LeeFichero(copia / ".ficheros", lista);
            EXPECT_EQ(lista, c.lista) << texto;
        } else {
            EXPECT_EQ(Ocultas(dir), std::vector<std::string>{}) << texto;
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "enlace"))) << texto;
            EXPECT_EQ(NombreEn(dir), NombreEn(previa)) << texto;
        }
    }
}

// A list of files left in the project folder itself (a colleague's, or one
// that came with a folder handed over), whatever it names, is never taken for
// the list of the save's copy: a save made inside the folder puts every file
// of the save in place, and the folder holds no list afterwards.
TEST_F(Proyectos, AListInTheProjectFolderIsNotTheSavesList)
{
    for (const std::string nombre : {"PROY.DAT", "../PROY.DAT"}) {
        const std::string lista = nombre + "\n";
        fs::remove_all(common::ObtenDirProyectos() / "Obra");
        const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}, {"PLN000002", "Alta", 1}});
        const fs::path padre = dir.parent_path();
        plataforma::EscribeFicheroAtomico(dir / ".ficheros", lista);
        ASSERT_EQ(AbreProyecto("Obra"), 0) << lista;
        modulo.CierraConexion();
        const int r = EjecutaSinPrivilegios(
            [&] {
                common::ObtenProyectoActual()->nombre = "nueva " + nombre;
                ::chmod(padre.c_str(), 0555);
                const int r = CopiaProyectoADir(dir);
                ::chmod(padre.c_str(), 0755);
                return r;
            },
            raiz.Ruta());
        EXPECT_EQ(r, 0) << lista;
        EXPECT_EQ(NombreEn(dir), "nueva " + nombre) << lista;
        std::vector<std::string> nombres;
        for (const auto& [nombre, bytes] : ContenidoCarpeta(dir))
            nombres.push_back(nombre);
        EXPECT_EQ(nombres, (std::vector<std::string>{"LUMPRES.DBF", "PLN000001", "PLN000002", "PROY.DAT",
                                                     "proyectoVelmo.mdb"}))
            << lista;
    }
}

// Names another process of this host as the maker of `carpeta`, as another
// program would; that process ends at once, or (`vivo`) lives until the
// returned object goes.
class FirmaAjena
{
public:
    FirmaAjena(const fs::path& carpeta, bool vivo)
        : hijo_(::prueba::LanzaHijo(
                    [&carpeta] {
                        common::FirmaCarpeta(carpeta);
                        return std::string("1");
                    },
                    vivo)
                    .pid)
    {
        if (!vivo)
            Termina();
    }
    ~FirmaAjena() { Termina(); }
    FirmaAjena(const FirmaAjena&) = delete;
    FirmaAjena& operator=(const FirmaAjena&) = delete;

private:
    void Termina()
    {
        if (hijo_ <= 0)
            return;
        ::kill(hijo_, SIGKILL);
        ::waitpid(hijo_, nullptr, 0);
        hijo_ = 0;
    }
    pid_t hijo_ = 0;
};

// A file system that gives no locks (a network folder without its lock
// service) is no reason to refuse a save: it goes on without the lock, tidies
// what a kill left beside the folder, and still refuses to swap in a copy that
// lost a file meanwhile. A lock another program holds stops the save as ever.
// No way out leaves the save's own copy behind.
TEST_F(Proyectos, ASaveGoesOnWhereTheFileSystemGivesNoLocks)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    fs::create_directories(dir / "fotos"); // its move into the copy is where a file goes missing
    const fs::path proys = dir.parent_path();
    const fs::path previa = raiz / "previa";
    fs::copy(dir, previa, fs::copy_options::recursive);
    const auto antes = ContenidoCarpeta(dir);
    common::ObtenProyectoActual()->nombre = "nueva";
    const std::string sobrante = ".Obra.nuevaZZZZZZ";

    struct Caso {
        int error;      // what the lock answers
        bool pierde;    // the copy loses a file before its swap
        int resultado;
        std::string tras;                 // the project in the folder afterwards
        std::vector<std::string> ocultas; // beside the folder afterwards
    };
    const Caso casos[] = {
        {ENOLCK, false, 0, "nueva", {}},
        {EOPNOTSUPP, false, 0, "nueva", {}},
        {ENOSYS, false, 0, "nueva", {}},
        {ENOLCK, true, 1, "Obra Obra", {}},
        {EWOULDBLOCK, false, 1, "Obra Obra", {sobrante}},
    };
    for (const Caso& c : casos) {
        const std::string texto = std::to_string(c.error) + (c.pierde ? " lost" : "");
        for (const auto& e : fs::directory_iterator(proys))
            fs::remove_all(e.path());
        fs::copy(previa, dir, fs::copy_options::recursive);
        fs::create_directories(proys / sobrante); // an unfinished copy a kill left
        plataforma::EscribeFicheroAtomico(proys / sobrante / ".incompleta", "");
        const FirmaAjena autor(proys / sobrante, false);
        plataforma::InyectaBloqueo([&](const fs::path&) { return c.error; });
        InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
            if (c.pierde && origen == dir / "fotos")
                fs::remove(destino.parent_path() / "PROY.DAT");
            return ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo) == 0 ? 0 : errno;
        });
        const int r = CopiaProyectoADir(dir);
        InyectaRenombreCarpetas({});
        plataforma::InyectaBloqueo({});
        EXPECT_EQ(r, c.resultado) << texto;
        EXPECT_EQ(NombreEn(dir), c.tras) << texto;
        if (r != 0) {
            EXPECT_EQ(ContenidoCarpeta(dir), antes) << texto;
        }
        EXPECT_EQ(Ocultas(proys), c.ocultas) << texto;
        EXPECT_EQ(Ocultas(dir), std::vector<std::string>{}) << texto;
    }
}

// Without locks, a second program's list read (which tidies the projects
// folder) right before a save's swap, where the file system swaps folders and
// where it cannot: the save's copy is left alone and the save holds every
// plan. A copy that loses a file at that instant all the same is not left as
// the project: the previous save goes back, byte for byte, and the save fails.
TEST_F(Proyectos, WithoutLocksATidyUpJustBeforeTheSwapNeverGutsTheSave)
{
    constexpr size_t kPlanos = 200;
    const fs::path previa = raiz / "previa";
    ASSERT_NO_FATAL_FAILURE(AbreObraGrande(kPlanos, previa));
    const fs::path proys = common::ObtenDirProyectos();
    const fs::path dir = proys / "Obra";

    for (const bool intercambio : {true, false}) {
        for (const bool pierde : {false, true}) {
            const std::string texto = std::to_string(intercambio) + (pierde ? " lost" : " list read");
            for (const auto& e : fs::directory_iterator(proys))
                fs::remove_all(e.path());
            fs::copy(previa, dir, fs::copy_options::recursive);
            fs::last_write_time(dir / "PROY.DAT", HaceUnaHora());
            const auto antes = ContenidoCarpeta(dir);
            plataforma::InyectaBloqueo([](const fs::path&) { return ENOLCK; });
            InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
                if (modo == RENAME_EXCHANGE && !intercambio)
                    return EINVAL;
                pid_t hijo = 0;
                if (origen.filename().string().starts_with(".Obra.nueva") && destino == dir) {
                    if (pierde)
                        fs::remove(origen / "PLN000107");
                    else
                        hijo = LeeListaEnOtroProceso(proys, origen);
                }
                const int r = ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo);
                const int error = errno;
                if (hijo > 0)
                    ::waitpid(hijo, nullptr, 0);
                return r == 0 ? 0 : error;
            });
            const int r = CopiaProyectoADir(dir);
            InyectaRenombreCarpetas({});
            plataforma::InyectaBloqueo({});
            if (pierde) {
                EXPECT_NE(r, 0) << texto;
                EXPECT_TRUE(ContenidoCarpeta(dir) == antes) << texto; // 200 files: no dump of them
            } else {
                EXPECT_EQ(r, 0) << texto;
                EXPECT_EQ(NombreEn(dir), "nueva") << texto;
                EXPECT_EQ(Planos(dir), kPlanos) << texto;
            }
            EXPECT_TRUE(fs::is_directory(dir / "fotos")) << texto;
            EXPECT_EQ(Ocultas(proys), std::vector<std::string>{}) << texto;
            EXPECT_EQ(Ocultas(dir), std::vector<std::string>{}) << texto;
        }
    }
}

// Without locks, a list read tidies what a save or a folder probe left beside
// a project, inside it or in the projects folder only when the program that
// made it is gone or, where that cannot be told (another host, an older
// program that names none), once nothing in it changed for an hour. A live
// program's copy is neither removed nor put in place, however old.
TEST_F(Proyectos, WithoutLocksOnlyWhatAGoneOrLongIdleProgramLeftIsTidied)
{
    const fs::path proys = common::ObtenDirProyectos();
    const fs::path dir = proys / "Obra";
    enum class Autor { Terminado, Vivo, OtraMaquina, ArranqueAnterior, Ninguno };
    // A host that names its installation tells its own earlier boots apart from a namesake's.
    const bool instalacionConocida = !plataforma::IdentidadPropia().sistema.empty();
    struct Caso {
        const char* nombre;
        std::string carpeta;    // the folder left, under the projects folder
        Autor autor;
        int minutos;            // the clock moved on by
        bool conProyecto = true; // the project folder holds its project
        bool quitada = false;    // gone (or put in place) after the list read
        bool ajeno = false;      // it holds a file of its own
    };
    const std::string copia = ".Obra.nuevaAAAAAA";
    const std::string interior = "Obra/.nuevaBBBBBB";
    const std::string sonda = "Obra/TEMPXab12CD";
    const Caso casos[] = {
        {"copy, gone program of this host", copia, Autor::Terminado, 0, true, true},
        {"copy, live program of this host, 2 h idle", copia, Autor::Vivo, 120},
        {"copy, live program, folder without project", copia, Autor::Vivo, 0, false},
        {"copy, gone program, folder without project", copia, Autor::Terminado, 0, false, true},
        {"copy, another host, 59 min", copia, Autor::OtraMaquina, 59},
        {"copy, another host, 61 min", copia, Autor::OtraMaquina, 61, true, true},
        {"copy, this host before a restart", copia, Autor::ArranqueAnterior, 0, true, instalacionConocida},
        {"copy, no maker, 59 min", copia, Autor::Ninguno, 59},
        {"copy, no maker, 61 min", copia, Autor::Ninguno, 61, true, true},
        {"inside, gone program", interior, Autor::Terminado, 0, true, true},
        {"inside, live program", interior, Autor::Vivo, 0},
        {"probe, gone program", sonda, Autor::Terminado, 0, true, true},
        {"probe, live program", sonda, Autor::Vivo, 0},
        {"probe in the projects folder, no maker, 59 min", "TEMPXzz9876", Autor::Ninguno, 59},
        {"probe in the projects folder, no maker, 61 min", "TEMPXzz9876", Autor::Ninguno, 61, true, true},
        {"probe-like folder with a file, 61 min", sonda, Autor::Ninguno, 61, true, false, true},
    };
    for (const Caso& c : casos) {
        for (const auto& e : fs::directory_iterator(proys))
            fs::remove_all(e.path());
        if (c.conProyecto)
            EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
        const fs::path dejada = proys / c.carpeta;
        if (c.carpeta.find("TEMPX") != std::string::npos) {
            fs::create_directories(dejada);
        } else {
            ::prueba::EscribeCarpetaProyecto(raiz / "hechas", "Dejada", {{"PLN000001", "P"}});
            fs::create_directories(dejada.parent_path());
            fs::rename(raiz / "hechas" / "Dejada", dejada);
        }
        if (c.ajeno)
            plataforma::EscribeFicheroAtomico(dejada / "notas.txt", "mias");
        std::optional<FirmaAjena> autor;
        if (c.autor == Autor::Terminado || c.autor == Autor::Vivo)
            autor.emplace(dejada, c.autor == Autor::Vivo);
        else if (c.autor == Autor::OtraMaquina)
            common::FirmaCarpeta(dejada, {"otra-maquina", "sistema", "arranque", 4321, 99});
        else if (c.autor == Autor::ArranqueAnterior) {
            plataforma::IdentidadProceso antes = plataforma::IdentidadPropia();
            antes.arranque = "arranque-anterior";
            common::FirmaCarpeta(dejada, antes);
        }
        const auto ahora = std::chrono::system_clock::now() + std::chrono::minutes(c.minutos);
        common::InyectaRelojCarpetas([ahora] { return ahora; });
        plataforma::InyectaBloqueo([](const fs::path&) { return ENOLCK; });
        common::ListaProyectosDir(proys);
        plataforma::InyectaBloqueo({});
        common::InyectaRelojCarpetas({});
        EXPECT_EQ(!fs::exists(dejada), c.quitada) << c.nombre;
        if (!c.conProyecto) {
            EXPECT_EQ(NombreEn(dir), c.quitada ? "Obra Dejada" : "") << c.nombre;
        }
    }

    // A probe killed at its folder step: the next list read removes its folder.
    for (const auto& e : fs::directory_iterator(proys))
        fs::remove_all(e.path());
    EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    common::InyectaFalloSonda([](common::PasoSonda paso, const fs::path&) -> bool {
        if (paso == common::PasoSonda::BorraCarpeta)
            throw Muerte{};
        return false;
    });
    EXPECT_THROW(common::CompruebaDirectorio(dir), Muerte);
    common::InyectaFalloSonda({});
    auto sondas = [&] {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_directory())
                r.push_back(e.path().filename().string());
        return r;
    };
    ASSERT_EQ(sondas().size(), 1u);
    common::ListaProyectosDir(proys);
    EXPECT_EQ(sondas(), std::vector<std::string>{});
}

// Without locks, a copy another host left beside a project (an unfinished
// save's copy, or the previous save set aside by a swap or where the folder
// cannot swap, which has no lock file) is tidied by the first list read once
// nothing was done to it for longer than the limit by the real clock, and
// left while younger. The list reads themselves never make it look newer: one
// left at 59 min goes two minutes on.
TEST_F(Proyectos, WithoutLocksACopyOfAnotherHostIsTidiedOnceWhatOthersDidToItIsOld)
{
    const fs::path proys = common::ObtenDirProyectos();
    // Files made long ago: the system sets a change time to now and lets no
    // test set another, so that of the files made here is their modification time.
    std::vector<fs::path> hechos;
    common::InyectaEstadoCarpetas([&](const fs::path& p, struct stat& st) {
        if (::lstat(p.c_str(), &st) != 0)
            return -1;
        if (std::find(hechos.begin(), hechos.end(), p) != hechos.end())
            st.st_ctim = st.st_mtim;
        return 0;
    });
    plataforma::InyectaBloqueo([](const fs::path&) { return ENOLCK; });
    for (const std::string copia : {".Obra.nuevaAAAAAA", ".Obra.viejaAAAAAA"}) {
        for (const int minutos : {59, 61}) {
            const std::string texto = copia + " " + std::to_string(minutos) + " min";
            for (const auto& e : fs::directory_iterator(proys))
                fs::remove_all(e.path());
            EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
            const fs::path dejada = proys / copia;
            ::prueba::EscribeCarpetaProyecto(raiz / "hechas", "Dejada", {{"PLN000001", "P"}});
            fs::rename(raiz / "hechas" / "Dejada", dejada);
            common::FirmaCarpeta(dejada, {"otra-maquina", "sistema", "arranque", 4321, 99});
            const auto hace = fs::file_time_type::clock::now() - std::chrono::minutes(minutos);
            hechos.clear();
            for (const auto& e : fs::directory_iterator(dejada)) {
                fs::last_write_time(e.path(), hace);
                hechos.push_back(e.path());
            }
            fs::last_write_time(dejada, hace);
            hechos.push_back(dejada);

            common::ListaProyectosDir(proys);
            EXPECT_EQ(fs::exists(dejada), minutos < 60) << texto;
            if (fs::exists(dejada)) {
                common::ListaProyectosDir(proys);
                const auto luego = std::chrono::system_clock::now() + std::chrono::minutes(2);
                common::InyectaRelojCarpetas([luego] { return luego; });
                common::ListaProyectosDir(proys);
                common::InyectaRelojCarpetas({});
                EXPECT_FALSE(fs::exists(dejada)) << texto << " two minutes on";
            }
            EXPECT_EQ(NombreEn(proys / "Obra"), "Obra Obra") << texto;
        }
    }
    plataforma::InyectaBloqueo({});
    common::InyectaEstadoCarpetas({});
}

// A project folder that holds `.autor` as a link to a file of the user's (a
// project received as an archive, or a colleague's doing on a shared folder):
// its save, where the folder swaps and where it cannot, succeeds and leaves
// that file byte for byte.
TEST_F(Proyectos, ASaveNeverWritesThroughAMakerFileLinkInTheProjectFolder)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    const fs::path mio = raiz.Escribe("mio.txt", "el texto del usuario\n");
    for (const bool intercambio : {true, false}) {
        fs::remove(dir / ".autor");
        fs::create_symlink(mio, dir / ".autor");
        ASSERT_EQ(AbreProyecto("Obra"), 0) << intercambio;
        common::ObtenProyectoActual()->nombre = intercambio ? "con intercambio" : "sin intercambio";
        InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
            if (modo == RENAME_EXCHANGE && !intercambio)
                return EINVAL;
            return ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo) == 0 ? 0 : errno;
        });
        const int r = CopiaProyectoADir(dir);
        InyectaRenombreCarpetas({});
        modulo.CierraConexion();
        EXPECT_EQ(r, 0) << intercambio;
        EXPECT_EQ(raiz.Lee("mio.txt"), "el texto del usuario\n") << intercambio;
        EXPECT_EQ(NombreEn(dir), intercambio ? "con intercambio" : "sin intercambio");
        EXPECT_EQ(Ocultas(dir.parent_path()), std::vector<std::string>{}) << intercambio;
    }
}

// The project is told saved only once the renames that put it in place are
// on disk: after the last of them the folder it went into is flushed (the
// projects folder for a first save, a swap or two moves; the project folder
// for files put in place one by one).
TEST_F(Proyectos, ASaveIsOnDiskBeforeItIsToldDone)
{
    const fs::path dir = EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
    ASSERT_EQ(AbreProyecto("Obra"), 0);
    const fs::path padre = dir.parent_path();
    modulo.CierraConexion();
    struct Caso {
        const char* nombre;
        bool primera;     // the folder does not exist yet
        bool intercambio; // the file system swaps folders
        bool padreFijo;   // the projects folder takes no new entry
    };
    const Caso casos[] = {
        {"first", true, true, false},
        {"swap", false, true, false},
        {"two moves", false, false, false},
        {"one by one", false, true, true},
    };
    for (const Caso& c : casos) {
        if (c.primera)
            fs::remove_all(dir);
        else if (!fs::exists(dir))
            EscribeProyecto("Obra", {{"PLN000001", "Planta", 1}});
        // 0 saved and flushed, 1 not saved, 3 saved but not flushed after its last rename.
        const int r = EjecutaSinPrivilegios(
            [&] {
                std::vector<std::string> sucesos;
                fs::path ultimo; // the folder of the last rename
                InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
                    if (modo == RENAME_EXCHANGE && !c.intercambio)
                        return EINVAL;
                    ultimo = destino.parent_path();
                    sucesos.push_back("mv");
                    return ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo) == 0 ? 0 : errno;
                });
                plataforma::InyectaSincronizacion([&](const fs::path& carpeta) {
                    sucesos.push_back("sync " + carpeta.string());
                    return true;
                });
                if (c.padreFijo)
                    ::chmod(padre.c_str(), 0555);
                const int guardado = CopiaProyectoADir(dir);
                ::chmod(padre.c_str(), 0755);
                plataforma::InyectaSincronizacion({});
                InyectaRenombreCarpetas({});
                const auto mv = std::find(sucesos.rbegin(), sucesos.rend(), "mv");
                if (guardado != 0 || mv == sucesos.rend())
                    return 1;
                return std::find(sucesos.rbegin(), mv, "sync " + ultimo.string()) != mv ? 0 : 3;
            },
            raiz.Ruta());
        EXPECT_EQ(r, 0) << c.nombre;
        EXPECT_EQ(NombreEn(dir), "Obra Obra") << c.nombre;
    }
}

} // namespace
} // namespace projectdb::prueba
