#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace plataforma {

// What the print system answers about a printer.
enum class EstadoImpresora {
    Disponible,
    Desaparecida, // the service answers that it has no such printer
    SinServicio,  // the service does not answer
};

// A finished document handed to a printer: a PDF file and the settings the printer applies.
struct TrabajoImpresion {
    std::string impresora;
    std::filesystem::path pdf;
    std::string titulo;
    int copias = 1;
    bool intercalar = false;
    int duplex = 1;      // 1 one side, 2 long edge, 3 short edge
    std::string papel;   // the paper's name for the printer ("A4", "Letter"...); empty: its own
    bool color = true;
};

// Why the print system did not take a job. The programs word the causes themselves in the
// user's language; only the service's own reason comes as it said it.
struct FalloImpresion {
    enum class Causa {
        SinServicio, // the service did not answer
        Rechazado,   // the service refused the job without a reason
        Motivo,      // the service's own reason, in `motivo`
    };
    Causa causa = Causa::Rechazado;
    std::string motivo;
};

// The seam to the print system: the programs use the system's own (CUPS), tests a fake.
class SistemaImpresion {
public:
    virtual ~SistemaImpresion() = default;
    virtual EstadoImpresora Consulta(const std::string& impresora) = 0;
    // The default printer's name; empty when there is none or the service does not answer.
    virtual std::string PorDefecto() = 0;
    // True when the service took the job; otherwise the job is lost and `fallo` says why.
    virtual bool Envia(const TrabajoImpresion& trabajo, FalloImpresion& fallo) = 0;
};

// Installs a print system and returns the one there before (the system's own at first).
std::unique_ptr<SistemaImpresion> InstalaSistemaImpresion(std::unique_ptr<SistemaImpresion> sistema);
SistemaImpresion& SistemaImpresionActual();

} // namespace plataforma
