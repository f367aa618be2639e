#pragma once

#include "plataforma/dibujo/Gdi.h"
#include "plataforma/dibujo/Metafichero.h"
#include "reports/rtf/RTF.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace calculation {
struct Trama;
}

namespace reports {

struct ListaProductosInforme;

// The RTF report: its font table (the text face, Helv, Symbol) and red as colour 3, the
// document's opening and closing, the A4 page set-up with its framed header and footer,
// and the plan pictures of the sections. Sections write at the current position.
class InformeRTF : public RTF {
public:
    explicit InformeRTF(const std::filesystem::path& ruta);

    // 0, or 2 when a write failed.
    int IniciaDocumento();
    // Closes the document and puts it under its name when every byte of it was written;
    // a report cancelled or failed half way is not ended, and leaves the file named as it was.
    int TerminaDocumento();
    // Page set-up, header (project, and plan when given) and footer with the page number.
    int EscribeCabecera(std::string_view proyecto, std::optional<std::string_view> plano);

    // Plan views recorded for a frame from (x1, y1) to (x2, y2) in centimetres, drawn by
    // the installed views 5 mm inside the frame with their axes at the same fit; empty
    // without views. The picture's frame grows to hold any label that still reaches out
    // of it. The section places the picture at the same coordinates.
    plataforma::MetaficheroMejorado CreaMetaficheroTramas(double x1, double y1, double x2, double y2,
                                                          calculation::Trama* trama);
    plataforma::MetaficheroMejorado CreaMetaficheroIsolux(double x1, double y1, double x2, double y2,
                                                          calculation::Trama* trama);
    plataforma::MetaficheroMejorado CreaMetaficheroRecorrido(double x1, double y1, double x2, double y2,
                                                             int recorrido);
    plataforma::MetaficheroMejorado CreaMetaficheroGraficoRecorrido(double x1, double y1, double x2,
                                                                    double y2, int recorrido,
                                                                    calculation::Trama* trama);
    plataforma::MetaficheroMejorado CreaMetaficheroPuntosSeguridad(double x1, double y1, double x2,
                                                                   double y2);
    plataforma::MetaficheroMejorado CreaMetaficheroSituacion(double x1, double y1, double x2, double y2);

    // Sections; 0, or 2 when a write failed.
    int EscribePuntosSeguridad();
    int EscribePortada();
    int EscribeInformacionAdicional();
    int EscribeListadoPlanos();
    int EscribePuestaEnMarcha();
    int EscribeProductosProyecto();
    int EscribeProductosPlano();
    int EscribeTramas(calculation::Trama* trama);
    int EscribeIsolux(calculation::Trama* trama);
    int EscribeResultadoVolumetrico();

    // A database error passes to the caller.
    int EscribeSituacionProductos();
    int EscribeRecorridos(calculation::Trama* trama);

private:
    int EscribeProductos(ListaProductosInforme& lista);
};

// The whole frame F and the drawing area I, 5 mm inside it, of a picture frame from
// (x1, y1) to (x2, y2) in centimetres, in MM_LOMETRIC units (y up, so F's bottom is negative).
struct RectangulosImagen {
    plataforma::Rectangulo completo;
    plataforma::Rectangulo interior;
};
RectangulosImagen RectangulosMetafichero(double x1, double y1, double x2, double y2);

} // namespace reports
