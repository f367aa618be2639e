#include "catalogue/core/Arranque.h"

#include "catalogue/core/CatalogoBrenhart.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/InstanciaUnica.h"
#include "plataforma/bus/MensajesRegistrados.h"
#include "reports/printer/ImpresoraGuardada.h"

#include <QCoreApplication>

namespace catalogue {

namespace {

void AlFrenteSegundaInstancia()
{
    plataforma::CajaMensaje(TextoIdioma(380), TextoIdioma(381), plataforma::MB_OK);
    for (const char* clase : {kClaseEntradaCatalogo, kClaseEntradaOndix})
        if (auto v = plataforma::BuscaVentana(clase)) {
            plataforma::OpcionesEnvio opciones;
            opciones.tiempoMs = 2000;
            opciones.abortarSiColgada = true;
            plataforma::EnviaMensaje(*v, MensajeAlFrente(), {}, opciones);
        }
}

} // namespace

unsigned MensajeAlFrente()
{
    return plataforma::RegistraMensaje("Vuvoriru_EntradaAlFrente");
}

std::unique_ptr<plataforma::Extremo> PublicaEntrada(const std::string& clase, std::function<void()> alFrente)
{
    const unsigned mensaje = MensajeAlFrente();
    return std::make_unique<plataforma::Extremo>(clase, clase, [mensaje, alFrente](unsigned m, const std::string&) {
        // Velmo's broadcasts reach this endpoint too: only the hidden main window acts on them.
        if (m == mensaje)
            Protegido(alFrente);
    });
}

bool LeeConfiguracionInicial(const std::vector<std::string>& argumentos)
{
    if (RutaPrograma().empty())
        FijaRutaPrograma(RutaEjecutable());
    CargaIdioma(CodigoIdiomaInicial());
    PonModoEnlazado(ArgumentosEnlazado(argumentos));
    return true;
}

int EjecutaCatalogo(const std::vector<std::string>& argumentos)
{
    LeeConfiguracionInicial(argumentos);
    plataforma::InstanciaUnica mutex(kMutexCatalogo);
    if (mutex.OtroEnEjecucion()) {
        AlFrenteSegundaInstancia();
        return 0;
    }
    // A print to a file that Velmo left under its printer key (ended mid-job).
    reports::ReponImpresoraGuardada();
    TProductosMDB& modulo = ProductosMDB();
    bool seguir = true;
    // A failed dBase probe is shown and start-up goes on without the configuration.
    Protegido([&] { seguir = modulo.DataModuleCreate(); });
    std::unique_ptr<TCatalogoBrenhart> principal;
    if (seguir) {
        Protegido([&] {
            principal = std::make_unique<TCatalogoBrenhart>();
            Interfaz().CreaVentanas();
        });
        if (principal && !principal->Cerrada())
            QCoreApplication::exec();
    }
    // The windows go while Qt is still alive, then the data module.
    FichasAbiertas().clear();
    AccesoriosAbiertos().clear();
    principal.reset();
    modulo.DataModuleDestroy();
    return 0;
}

} // namespace catalogue
