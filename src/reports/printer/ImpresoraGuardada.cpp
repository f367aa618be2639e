#include "reports/printer/ImpresoraGuardada.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "reports/printer/ConfImpresora.h"

#include <QPrinter>

namespace reports {

ImpresoraElegida EligeImpresoraGuardada(QPrinter& impresora)
{
    ConfImpresora conf;
    if (conf.Lee("ONDIX", "IMPRESORA") == 0) {
        switch (conf.EstadoImpresora()) {
        case plataforma::EstadoImpresora::Desaparecida:
            plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", "");
            return {EleccionImpresora::Desaparecida, {}};
        case plataforma::EstadoImpresora::SinServicio:
            return {EleccionImpresora::SinServicio, {}};
        case plataforma::EstadoImpresora::Disponible:
            break;
        }
    } else {
        conf.PonImpresora(impresora);
    }
    const auto elegida = plataforma::DialogosActuales().Impresora(conf.Preparacion());
    if (!elegida)
        return {EleccionImpresora::Cancelada, {}};
    conf.PonPreparacion(*elegida);
    plataforma::DestinoImpresion destino = conf.Aplica(impresora);
    conf.Graba("ONDIX", "IMPRESORA", *conf.DevMode(), *conf.DevNames());
    return {EleccionImpresora::Elegida, std::move(destino)};
}

} // namespace reports
