#pragma once

#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/impresion/SistemaImpresion.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QPrinter;

namespace plataforma {

// Where a job goes: a PDF file when one is named, else a printer of the print system.
struct DestinoImpresion {
    std::string impresora;
    std::filesystem::path fichero;
    int duplex = 1; // the printer's sides (1 one, 2 long edge, 3 short edge): a PDF page does not keep them
    bool operator==(const DestinoImpresion&) const = default;
};

class EscrituraAtomica;

// A context on a printer (paper or a PDF file), with the print job's steps. The pages are
// laid out as PDF with the printer's page settings; a job for a printer is handed to the
// print system when it ends, and a job for a file replaces the file only then (until then
// its pages stand beside it under a temporary name). Device units are the printer's dots;
// the origin is the printable area's corner.
class ContextoImpresora : public ContextoPintor {
public:
    ContextoImpresora(QPrinter& impresora, DestinoImpresion destino);
    ~ContextoImpresora() override;

    double PuntosPorPulgadaX() const override;
    double PuntosPorPulgadaY() const override;

    // Where the next job goes.
    void PonDestino(DestinoImpresion destino) { destino_ = std::move(destino); }
    // False when the job has nowhere to go or its file cannot be written.
    bool IniciaDocumento(std::string_view titulo);
    bool IniciaPagina();
    bool TerminaPagina();
    // False when the file was not written or the print system refused the job.
    bool TerminaDocumento();
    // Drops the job: nothing reaches the printer and a PDF file named keeps what it held.
    void AbortaDocumento();

    // The printable area in device units, from the origin.
    Tamano AreaImprimible() const;
    // Why the print system did not take the last job; none when it failed before.
    const std::optional<FalloImpresion>& Fallo() const { return fallo_; }

private:
    void QuitaTemporal();
    void SueltaSalida();

    QPrinter& impresora_;
    DestinoImpresion destino_;
    std::string titulo_;
    std::filesystem::path temporal_; // the pages of a printer job before they are handed over
    std::unique_ptr<EscrituraAtomica> salida_; // the pages of a file job before they replace the file
    std::optional<FalloImpresion> fallo_;
    int paginas_ = 0;
    bool enPagina_ = false;
};

} // namespace plataforma
