#include "reports/printer/ImpresoraGuardada.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "reports/printer/ConfImpresora.h"

#include <QPrinter>

namespace reports {

LineaRepuesta::~LineaRepuesta()
{
    plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", linea_);
}

ImpresoraElegida EligeImpresoraGuardada(QPrinter& impresora, const std::function<void()>& sinServicio)
{
    ConfImpresora conf;
    bool servicioCaido = false;
    if (conf.Lee("ONDIX", "IMPRESORA") == 0) {
        switch (conf.EstadoImpresora()) {
        case plataforma::EstadoImpresora::Desaparecida:
            plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", "");
            return {EleccionImpresora::Desaparecida, {}, {}};
        case plataforma::EstadoImpresora::SinServicio:
            servicioCaido = true;
            if (sinServicio)
                sinServicio();
            break;
        case plataforma::EstadoImpresora::Disponible:
            break;
        }
    } else {
        conf.PonImpresora(impresora);
    }
    const auto elegida = plataforma::DialogosActuales().Impresora(conf.Preparacion());
    if (!elegida)
        return {EleccionImpresora::Cancelada, {}, {}};
    ImpresoraElegida r{EleccionImpresora::Elegida, {}, {}};
    if (servicioCaido && !elegida->fichero.empty())
        r.repone = std::make_unique<LineaRepuesta>(ConfImpresora::LineaGuardada("ONDIX", "IMPRESORA"));
    conf.PonPreparacion(*elegida);
    r.destino = conf.Aplica(impresora);
    conf.Graba("ONDIX", "IMPRESORA", *conf.DevMode(), *conf.DevNames());
    return r;
}

} // namespace reports
