#include "reports/printer/ImpresoraGuardada.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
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
    } else {
        conf.PonImpresora(impresora);
    }
    const auto elegida = plataforma::DialogosActuales().Impresora(conf.Preparacion());
    if (!elegida)
        return EleccionImpresora::Cancelada;
    conf.PonPreparacion(*elegida);
    conf.Aplica(impresora);
    conf.Graba("ONDIX", "IMPRESORA", *conf.DevMode(), *conf.DevNames());
    return EleccionImpresora::Elegida;
}

} // namespace reports
