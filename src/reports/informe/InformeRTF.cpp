/*
 * Prepares the RTF report around its sections and records the plan pictures that go into them. The
 * constructor fills the font and colour tables, then the document is opened, given its page set-up
 * with header and footer, and closed at the end. Each picture method hands a drawing function to
 * one shared recorder routine, which sets the frame and the mapping, runs the function and
 * finishes the metafile. The pictures are drawn by the program's installed views, whose fit is
 * changed for the recording and refreshed afterwards.
 */
#include "reports/informe/InformeRTF.h"

#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/dibujo/GrabadorEMF.h"
#include "reports/informe/VistasInforme.h"

#include <cmath>

using plataforma::ContextoDibujo;
using plataforma::MetaficheroMejorado;
using plataforma::Rectangulo;

namespace reports {

namespace {

// Header texts: the message-table label and the name, joined by one blank.
std::string Etiqueta(int id, std::string_view nombre)
{
    return EscapaTextoRTF(common::TextoPorId(id)) + " " + EscapaTextoRTF(nombre);
}

// One thickness figure serves the page frame, the header line and the footer line, so they match;
// `lados` switches both sides together.
BordesRTF Bordes(bool superior, bool inferior, bool lados, int color)
{
    return BordesRTF::Lados(superior, inferior, lados, 10, color);
}

// Records one picture: `dibuja` draws into the recorder's drawing area with the installed
// views, which then go back to their own fit.
template <class F>
MetaficheroMejorado Graba(double x1, double y1, double x2, double y2, F dibuja)
{
    VistasInforme* vistas = ObtenVistasInforme();
    if (!vistas)
        return {};
    const RectangulosImagen r = RectangulosMetafichero(x1, y1, x2, y2);
    // The metafile frame is given in hundredths of a millimetre, the drawing rectangles in tenths:
    // a width of 16 cm gives 16000 here and 1600 in `r.completo`.
    plataforma::GrabadorEMF grabador(plataforma::MarcoMetafichero{
        0, 0, static_cast<int32_t>(std::fabs(x2 - x1) * 1000),
        static_cast<int32_t>(std::fabs(y2 - y1) * 1000)});
    // Set before `dibuja` runs, because `r.interior` is in this mode's units, with y growing
    // upward.
    grabador.PonModoMapeo(plataforma::MM_LOMETRIC);
    dibuja(*vistas, grabador, r.interior);
    // Axis labels wider than the room around the drawing area stay in the picture.
    grabador.AmpliaMarcoALoDibujado();
    MetaficheroMejorado m = grabador.Termina();
    // Comes after the recording, as the drawing may have left the shared views fitted to the
    // picture's rectangle.
    vistas->ActualizaVista();
    return m;
}

// The axes at the drawing's own fit, as on the printed page: they measure the plan drawn
// in the drawing area, and their labels fall in the room between it and the frame.
void Ejes(VistasInforme& vistas, ContextoDibujo& dc, Rectangulo interior)
{
    // DibujaEjes gets no rectangle, so the fit has to be in place before it is called.
    vistas.AjustaVistaRect(interior);
    vistas.DibujaEjes(dc, true);
}

} // namespace

RectangulosImagen RectangulosMetafichero(double x1, double y1, double x2, double y2)
{
    // The sign makes the bottom zero or negative whichever corner comes first: y1 = 2, y2 = 10
    // gives -1 * 8 * 100 = -800, and y1 = 10, y2 = 2 gives 1 * -8 * 100 = -800. With a width of 16
    // cm the inner rectangle is then 50, -50, 1550, -750. A frame needs more than 1 cm each way,
    // or the inner edges meet or cross.
    const double s = y2 - y1 >= 0 ? -1.0 : 1.0;
    RectangulosImagen r;
    r.completo = {0, 0, static_cast<int32_t>(std::fabs(x2 - x1) * 100),
                  static_cast<int32_t>(s * (y2 - y1) * 100)};
    r.interior = {50, -50, r.completo.derecha - 50, r.completo.abajo + 50};
    return r;
}

InformeRTF::InformeRTF(const std::filesystem::path& ruta) : RTF(ruta)
{
    // RTF keeps these tables in the document's header, so the entries are made before
    // IniciaDocumento writes it.
    AnadeFuente("roman", kCaraTextoRTF);
    AnadeFuente("swiss", "Helv");
    AnadeFuente("decor", "Symbol");
    AnadeColor(255, 0, 0);
}

int InformeRTF::IniciaDocumento()
{
    // Both calls are made before the test, so the tab setting is also tried after a failed header.
    const int a = EscribeCabeceraDocumento(1.0, "ANSI");
    const int b = PonTabulacionDefecto(1.0);
    return a || b ? 2 : 0;
}

int InformeRTF::TerminaDocumento()
{
    return CierraDocumento();
}

int InformeRTF::EscribeCabecera(std::string_view proyecto, std::optional<std::string_view> plano)
{
    EligeFuente(kCaraTextoRTF);
    // Size and italic are set on the current font; EscribePortada turns the italic off again for
    // its own text.
    if (FuenteRTF* f = FuenteActual()) {
        f->PonTamano(8);
        f->PonCursiva(true);
    }
    const int negro = EligeColor(0, 0, 0);
    // A4 in centimetres. The results are gathered with |=, so a failed step does not stop the next
    // ones and a failure in one of them ends as 2.
    int fallo = PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, true, true, 1,
                          Bordes(true, true, true, negro));
    const std::string izquierda = Etiqueta(116, proyecto);
    const std::string derecha = plano ? Etiqueta(117, *plano) : std::string();
    // The header has its line below and the footer its line above, so both face the body of the
    // page.
    fallo |= EscribeCabeceraPagina(izquierda, std::nullopt, derecha, false, "",
                                   Bordes(false, true, false, negro));
    const std::string pie = EscapaTextoRTF(common::TextoPorId(451));
    fallo |= EscribePiePagina(std::nullopt, pie, std::nullopt, true, "Centro",
                              Bordes(true, false, false, negro));
    return fallo ? 2 : 0;
}

MetaficheroMejorado InformeRTF::CreaMetaficheroTramas(double x1, double y1, double x2, double y2,
                                                      calculation::Trama* trama)
{
    // The function runs before Graba returns, so capturing the parameters by reference holds. The
    // axes come last and lie over the filled grid.
    return Graba(x1, y1, x2, y2, [&](VistasInforme& v, ContextoDibujo& dc, const Rectangulo& i) {
        v.DibujaTramasInforme(dc, i, trama);
        Ejes(v, dc, i);
    });
}

MetaficheroMejorado InformeRTF::CreaMetaficheroIsolux(double x1, double y1, double x2, double y2,
                                                      calculation::Trama* trama)
{
    return Graba(x1, y1, x2, y2, [&](VistasInforme& v, ContextoDibujo& dc, const Rectangulo& i) {
        v.DibujaIsoluxInforme(dc, i, trama);
        Ejes(v, dc, i);
    });
}

MetaficheroMejorado InformeRTF::CreaMetaficheroRecorrido(double x1, double y1, double x2, double y2,
                                                         int recorrido)
{
    // The route view draws its own axes: a second set would stand on top of them.
    return Graba(x1, y1, x2, y2, [&](VistasInforme& v, ContextoDibujo& dc, const Rectangulo& i) {
        v.DibujaRecorridosInforme(dc, i, recorrido);
    });
}

MetaficheroMejorado InformeRTF::CreaMetaficheroGraficoRecorrido(double x1, double y1, double x2,
                                                                double y2, int recorrido,
                                                                calculation::Trama* trama)
{
    return Graba(x1, y1, x2, y2, [&](VistasInforme& v, ContextoDibujo& dc, const Rectangulo& i) {
        // The view takes the grid before the route, the reverse of this method's own parameters.
        v.DibujaGraficoRecorrido(dc, i, trama, recorrido);
    });
}

MetaficheroMejorado InformeRTF::CreaMetaficheroPuntosSeguridad(double x1, double y1, double x2,
                                                               double y2)
{
    return Graba(x1, y1, x2, y2, [&](VistasInforme& v, ContextoDibujo& dc, const Rectangulo& i) {
        v.DibujaPuntosSeguridadInforme(dc, i);
    });
}

MetaficheroMejorado InformeRTF::CreaMetaficheroSituacion(double x1, double y1, double x2, double y2)
{
    return Graba(x1, y1, x2, y2, [&](VistasInforme& v, ContextoDibujo& dc, const Rectangulo& i) {
        // The fit works on a copy, so the drawing calls below get the rectangle just as Graba
        // computed it.
        Rectangulo ajuste = i;
        v.AjustaVistaRect(ajuste);
        // Keep the order: fit, then the plan's pixel data, then the drawing that relies on both.
        common::ActualizaPixelesPlano(common::ObtenPlanoActual());
        v.DibujaSituacionProductos(dc, i);
        v.DibujaTramosInforme(dc, i);
        Ejes(v, dc, i);
    });
}

} // namespace reports
