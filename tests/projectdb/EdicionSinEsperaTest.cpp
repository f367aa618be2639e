#include "proyecto/CarpetasProyecto.h"
#include "proyecto/EntornoListas.h"

#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/EscrituraFondo.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/Contadores.h"
#include "projectdb/ListasDbf.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace projectdb::prueba {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Holds every flush of a folder or of a file put in place without one until the test lets them go; a flush still held
// after 3 s means the test itself was waiting in it.
class FlushRetenidos {
public:
    FlushRetenidos()
    {
        plataforma::EsperaEscrituras(); // the writer does not read the seam while it changes
        plataforma::InyectaSincronizacion([this](const fs::path& ruta) {
            std::unique_lock l(m_);
            if (!cv_.wait_for(l, 3s, [&] { return sueltos_; }))
                esperados_ = true;
            sincronizados_.insert(ruta);
            return true;
        });
    }
    ~FlushRetenidos()
    {
        Suelta();
        plataforma::EsperaEscrituras();
        plataforma::InyectaSincronizacion({});
    }
    void Suelta()
    {
        std::lock_guard l(m_);
        sueltos_ = true;
        cv_.notify_all();
    }
    // Some flush ran out its time: whoever asked for it waited on the disk.
    bool Esperados()
    {
        std::lock_guard l(m_);
        return esperados_;
    }
    // The folders and files flushed.
    std::set<fs::path> Sincronizados()
    {
        std::lock_guard l(m_);
        return sincronizados_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool sueltos_ = false;
    bool esperados_ = false;
    std::set<fs::path> sincronizados_;
};

// UTILIZADAS of LUM-1 in the exchange base as a reader finds it; -1 none.
long UtilizadasLum1()
{
    const auto t = plataforma::TablaDbf::Abre(RutaReferencias());
    for (int r = 0; t && r < t->NumRegistros(); ++r)
        if (!t->Borrado(r) && t->Texto(r, t->IndiceCampo("REFERENCIA")) == "LUM-1")
            return t->Entero(r, t->IndiceCampo("UTILIZADAS"));
    return -1;
}

// The catalogue's side: what the exchange base holds when it is told to read it.
struct CatalogoLector : EnlaceGrabado {
    std::vector<long>* leidas;
    void AvisaReleerCatalogo() override
    {
        EnlaceGrabado::AvisaReleerCatalogo();
        leidas->push_back(UtilizadasLum1());
    }
};

class EdicionSinEspera : public EntornoListas {
protected:
    void SetUp() override
    {
        EntornoListas::SetUp();
        common::ReiniciaProyectoActual();
        common::ReiniciaPlanoActual();
        common::PonPathProy(common::ObtenDirProyectos());
        ::prueba::EscribePlantillaBD();
        ::prueba::EscribeCarpetaProyecto(common::ObtenDirProyectos(), "Obra", {{"PLN000001", "Planta", 1}});
        ASSERT_EQ(AbreProyecto("Obra"), 0);
        ASSERT_EQ(CargaPlano("PLN000001"), 0);
        auto enlace = std::make_unique<CatalogoLector>();
        enlace->avisos = &avisos;
        enlace->leidas = &leidas;
        InstalaEnlaceListas(std::move(enlace));
    }
    void TearDown() override
    {
        common::InstalaGrabaPlanoTemporal({});
        EntornoListas::TearDown();
    }
    std::string Copia() const
    {
        std::string b;
        plataforma::LeeFichero(common::ObtenDirTemp() / common::kPlanoTemporal, b);
        return b;
    }
    std::vector<long> leidas;
};

// An edit of the plan and a luminaire's count in the exchange base go on while
// the disk is flushed: the catalogue, told at once to read the exchange base,
// finds the new count; the plan's copy and the exchange base reach the disk
// afterwards, and a save waits for them.
TEST_F(EdicionSinEspera, EditsAndCountsGoOnWhileTheDiskIsFlushed)
{
    common::Plano* plano = common::ObtenPlanoActual();
    std::set<fs::path> sincronizados;
    const long antes = UtilizadasLum1();
    ASSERT_GE(antes, 0);
    {
        FlushRetenidos retenidos;
        plano->descripcion = "editada";
        common::MarcaPlanoModificado();
        ASSERT_EQ(SumaUtilizadasDbf(modulo, RutaReferencias(), "LUM-1", 1, std::nullopt), 0);
        ASSERT_EQ(leidas.size(), 1u);
        EXPECT_EQ(leidas[0], antes + 1);
        EXPECT_FALSE(retenidos.Esperados());
        retenidos.Suelta();
        common::EsperaPlanoTemporal();
        common::FormEscritura esperada;
        ASSERT_TRUE(common::FormaFicheroPlano(esperada, *plano));
        EXPECT_EQ(Copia(), esperada.Bytes());
        ASSERT_EQ(GrabaProyecto(), 0);
        EXPECT_FALSE(retenidos.Esperados());
        sincronizados = retenidos.Sincronizados();
    }
    EXPECT_TRUE(sincronizados.count(common::ObtenDirTemp())); // the copy's and the exchange base's folder
    EXPECT_TRUE(sincronizados.count(RutaReferencias()));
    common::Plano leido;
    ASSERT_EQ(common::LeeFicheroPlano(&leido, common::ObtenDirTemp() / common::kPlanoTemporal), 0);
    EXPECT_EQ(leido.descripcion, "editada");
}

// Closing the project, or the program, lets no copy of the plan come back
// after the work folder and PLANO.TMP are gone.
TEST_F(EdicionSinEspera, NoCopyLandsAfterTheWorkspaceIsClosed)
{
    common::ObtenPlanoActual()->descripcion = "al cerrar";
    plataforma::EncargaEscritura([] { std::this_thread::sleep_for(100ms); }); // a slow disk
    common::MarcaPlanoModificado();
    common::CierraEspacioTrabajo();
    plataforma::EsperaEscrituras();
    EXPECT_FALSE(fs::exists(raiz / "tmp" / common::kPlanoTemporal));
}

} // namespace
} // namespace projectdb::prueba
