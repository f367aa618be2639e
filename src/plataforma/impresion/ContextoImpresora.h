#pragma once

#include "plataforma/dibujo/ContextoPintor.h"

#include <string_view>

class QPrinter;

namespace plataforma {

// A context on a printer (paper or a PDF file), with the print job's steps.
// Device units are the printer's dots; the origin is the printable area's corner.
class ContextoImpresora : public ContextoPintor {
public:
    explicit ContextoImpresora(QPrinter& impresora);
    ~ContextoImpresora() override;

    double PuntosPorPulgadaX() const override;
    double PuntosPorPulgadaY() const override;

    bool IniciaDocumento(std::string_view titulo);
    bool IniciaPagina();
    bool TerminaPagina();
    bool TerminaDocumento();
    // Drops the job: nothing reaches the printer and a PDF file begun is removed.
    void AbortaDocumento();

    // The printable area in device units, from the origin.
    Tamano AreaImprimible() const;

private:
    QPrinter& impresora_;
    int paginas_ = 0;
    bool enPagina_ = false;
};

} // namespace plataforma
