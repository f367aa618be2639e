#include "common/EspacioTrabajo.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/EscrituraFondo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <set>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// A forked child leaves what it inherited of its parent's writer (the parent's
// thread waited on it) instead of freeing it: no leak of the program's own.
namespace {
bool sinBuscarFugas = false;
}
extern "C" int __lsan_is_turned_off()
{
    return sinBuscarFugas ? 1 : 0;
}
#define SIN_BUSCAR_FUGAS() (sinBuscarFugas = true)
#else
#define SIN_BUSCAR_FUGAS() ((void)0)
#endif

namespace common {
namespace {

namespace fs = std::filesystem;

class CopiaTemporalPlano : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InicializaDirectorios(), DirectoriosBien);
        ReiniciaProyectoActual();
        ReiniciaPlanoActual();
    }
    void TearDown() override
    {
        plataforma::InyectaSincronizacion({});
        InstalaGrabaPlanoTemporal({});
        CierraEspacioTrabajo();
        ReiniciaPlanoActual();
    }
    // Walls of two points, as an imported drawing leaves them.
    static void AnadeMuros(int n)
    {
        Plano* plano = ObtenPlanoActual();
        for (int i = 0; i < n; ++i) {
            auto e = std::make_unique<ElementoPlano>();
            e->tipo = ElementoMuro;
            e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(PuntoElemento{i * 0.1, 0.0}));
            e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(PuntoElemento{i * 0.1, 3.0}));
            e->numPuntos = 2;
            plano->elementos.InsertaFinalLista(std::move(e));
        }
    }
    fs::path Copia() const { return ObtenDirTemp() / kPlanoTemporal; }
    static std::string Bytes(const Plano& plano)
    {
        FormEscritura f;
        EXPECT_TRUE(FormaFicheroPlano(f, plano));
        return f.Bytes();
    }
    std::string BytesCopia() const
    {
        std::string b;
        plataforma::LeeFichero(Copia(), b);
        return b;
    }

    CarpetaTemporalTest raiz;
    VariableEntorno temp{"TEMP", (raiz.Ruta() / "tmp").c_str()};
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
    VariableEntorno todos{"ALLUSERSPROFILE", (raiz / "todos").c_str()};
};

// Edits faster than the disk: after each one the copy holds that edit or the
// one before it, whole, never an older one; once the writer is done it holds
// the last.
TEST_F(CopiaTemporalPlano, ABurstOfEditsLeavesTheLastPlanAndNeverOneOlderThanTheEditBefore)
{
    InstalaGrabaPlanoTemporal(EncargaPlanoActualTemporal);
    AnadeMuros(2000);
    plataforma::InyectaSincronizacion([](const fs::path&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    });
    Plano* plano = ObtenPlanoActual();
    ASSERT_EQ(GrabaPlanoActualTemporal(), 0);
    std::string anterior = BytesCopia();
    for (int i = 0; i < 20; ++i) {
        plano->descripcion = "edicion " + std::to_string(i);
        MarcaPlanoModificado();
        const std::string esta = Bytes(*plano);
        const std::string hay = BytesCopia();
        EXPECT_TRUE(hay == esta || hay == anterior) << "edit " << i;
        anterior = esta;
    }
    EsperaPlanoTemporal();
    EXPECT_EQ(BytesCopia(), anterior);
    Plano leido;
    ASSERT_EQ(LeeFicheroPlano(&leido, Copia()), 0);
    EXPECT_EQ(leido.descripcion, "edicion 19");
    EXPECT_EQ(leido.elementos.NumElementosLista(), 2000);
}

// A program killed while the copy of a plan of 35,000 walls is on its way, at
// the flush that follows its rename (through the write seam) and at times
// spread over the whole write: the copy is the one before or the new one, whole.
TEST_F(CopiaTemporalPlano, AKillAtAnyPointOfTheWriteLeavesThePreviousCopyOrTheNewOne)
{
    AnadeMuros(35000);
    Plano* plano = ObtenPlanoActual();
    plano->descripcion = "anterior";
    ASSERT_EQ(GrabaPlanoActualTemporal(), 0);
    const std::string anterior = BytesCopia();
    plano->descripcion = "nueva";
    const std::string nueva = Bytes(*plano);
    ASSERT_NE(anterior, nueva);
    // The children start from a writer with nothing at work.
    plataforma::EsperaEscrituras();

    std::set<std::string> vistas;
    const auto mata = [&](bool enSincronizacion, std::chrono::microseconds tras) {
        ASSERT_TRUE(plataforma::EscribeFicheroAtomico(Copia(), anterior));
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            if (enSincronizacion)
                plataforma::InyectaSincronizacion([](const fs::path&) { return ::raise(SIGKILL) == 0; });
            EncargaPlanoActualTemporal();
            EsperaPlanoTemporal();
            ::_exit(0);
        }
        ASSERT_GT(hijo, 0);
        if (!enSincronizacion) {
            std::this_thread::sleep_for(tras);
            ::kill(hijo, SIGKILL);
        }
        int estado = 0;
        ::waitpid(hijo, &estado, 0);
        const std::string hay = BytesCopia();
        const std::string cual = hay == anterior ? "anterior" : hay == nueva ? "nueva" : "rota";
        EXPECT_NE(cual, "rota") << (enSincronizacion ? "at the flush" : std::to_string(tras.count()) + " us");
        if (enSincronizacion) {
            EXPECT_EQ(cual, "nueva");
        }
        vistas.insert(cual);
    };
    mata(true, {});
    for (int us = 0; us <= 800000; us = us ? us * 3 / 2 : 500)
        mata(false, std::chrono::microseconds(us));
    EXPECT_TRUE(vistas.count("anterior"));
}

// The program ending through exit() (the display lost) with a copy of the plan still on its
// way: the memory the copy came from lasts until the writer has run it, the program ends
// cleanly and the copy is whole.
TEST_F(CopiaTemporalPlano, AnExitWithACopyOnItsWayEndsCleanlyWithTheCopyWhole)
{
    AnadeMuros(35000);
    Plano* plano = ObtenPlanoActual();
    ASSERT_EQ(GrabaPlanoActualTemporal(), 0);
    plano->descripcion = "al salir";
    const std::string nueva = Bytes(*plano);
    plataforma::EsperaEscrituras();
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        SIN_BUSCAR_FUGAS();
        // A first copy fills the kept memory; the second is still on its way at the end.
        EncargaPlanoActualTemporal();
        EsperaPlanoTemporal();
        plataforma::InyectaSincronizacion([](const fs::path&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        });
        plano->descripcion = "al salir";
        EncargaPlanoActualTemporal();
        std::exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado;
    EXPECT_EQ(BytesCopia(), nueva);
}

} // namespace
} // namespace common
