#include "reports/printer/ImpresoraGuardada.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/impresion/PreparacionQt.h"
#include "reports/printer/ConfImpresora.h"

#include <QPrinter>

namespace reports {

EleccionImpresora EligeImpresoraGuardada(QPrinter& impresora)
{
    ConfImpresora conf;
    if (conf.Lee("ONDIX", "IMPRESORA") == 0) {
        if (!conf.ImpresoraExiste()) {
            plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", "");
            return EleccionImpresora::Desaparecida;
        }
        conf.Aplica(impresora);
    }
    const auto elegida = plataforma::DialogosActuales().Impresora(plataforma::PreparacionDe(impresora));
    if (!elegida)
        return EleccionImpresora::Cancelada;
    plataforma::AplicaPreparacion(impresora, *elegida);
    ModoImpresora modo;
    NombresImpresora nombres;
    ConfImpresora::DesdeImpresora(impresora, modo, nombres);
    conf.Graba("ONDIX", "IMPRESORA", modo, nombres);
    return EleccionImpresora::Elegida;
}

} // namespace reports
