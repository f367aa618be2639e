/*
 * Puts the reason for a failed print job into message 108: two causes have messages of their own,
 * any other uses the reason text it carries.
 */
#include "reports/printer/TrabajoFallido.h"

#include "common/Textos.h"

namespace reports {

std::string TextoTrabajoFallido(const std::optional<plataforma::FalloImpresion>& fallo)
{
    using Causa = plataforma::FalloImpresion::Causa;
    // Stays empty when there is no failure record.
    std::string motivo;
    if (fallo)
        motivo = fallo->causa == Causa::SinServicio ? common::TextoPorId(1187)
                 : fallo->causa == Causa::Rechazado ? common::TextoPorId(1188)
                                                    : fallo->motivo;
    return common::TextoConMotivo(108, motivo);
}

} // namespace reports
