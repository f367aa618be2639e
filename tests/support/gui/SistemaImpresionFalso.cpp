/*
 * Plays the print system for tests, answering from fields the test sets and keeping the jobs it
 * accepts. A scoped guard installs it and holds on to the system it replaced. The guard's raw
 * pointer lets the test steer the fake after ownership has moved away.
 */
#include "gui/SistemaImpresionFalso.h"

#include <fstream>
#include <iterator>

plataforma::EstadoImpresora SistemaImpresionFalso::Consulta(const std::string& impresora)
{
    if (!responde)
        return plataforma::EstadoImpresora::SinServicio;
    return impresoras.count(impresora) ? plataforma::EstadoImpresora::Disponible
                                       : plataforma::EstadoImpresora::Desaparecida;
}

std::string SistemaImpresionFalso::PorDefecto()
{
    return responde ? porDefecto : std::string();
}

bool SistemaImpresionFalso::Envia(const plataforma::TrabajoImpresion& trabajo, plataforma::FalloImpresion& fallo)
{
    using Causa = plataforma::FalloImpresion::Causa;
    if (!responde) {
        fallo = {Causa::SinServicio, {}};
        return false;
    }
    // The reasons as the print system words them, or none.
    if (!acepta || !impresoras.count(trabajo.impresora)) {
        // A refusing queue is checked first, so its reason wins even for an unknown printer.
        const std::string motivo = !acepta ? motivoRechazo : "no such printer";
        fallo = {motivo.empty() ? Causa::Rechazado : Causa::Motivo, motivo};
        return false;
    }
    std::ifstream f(trabajo.pdf, std::ios::binary);
    // The bytes are copied now, so the record does not depend on the PDF file remaining.
    trabajos.push_back({trabajo, std::string(std::istreambuf_iterator<char>(f), {})});
    return true;
}

ImpresionFalsa::ImpresionFalsa()
{
    auto f = std::make_unique<SistemaImpresionFalso>();
    // Taken before the move, which leaves `f` empty.
    falso_ = f.get();
    anterior_ = plataforma::InstalaSistemaImpresion(std::move(f));
}

ImpresionFalsa::~ImpresionFalsa()
{
    plataforma::InstalaSistemaImpresion(std::move(anterior_));
}
