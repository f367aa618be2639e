#pragma once

#include "common/Plano.h"
#include "plataforma/dibujo/ContextoDibujo.h"
#include "plataforma/dibujo/Region.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace calculation {
class Trazador;
}

namespace planedit {

class ContextoSuperpuesto;

using plataforma::Color;
using plataforma::ContextoDibujo;
using plataforma::Punto;
using plataforma::Rectangulo;

// Colours of the plan drawing.
constexpr Color kNegro = plataforma::ColorRGB(0, 0, 0);
constexpr Color kBlanco = plataforma::ColorRGB(255, 255, 255);
constexpr Color kRojo = plataforma::ColorRGB(255, 0, 0);
constexpr Color kAmarillo = plataforma::ColorRGB(255, 255, 34);
constexpr Color kAzulOscuro = plataforma::ColorRGB(0, 0, 160);
constexpr Color kNaranja = plataforma::ColorRGB(252, 125, 0);
constexpr Color kGrisVentana = plataforma::ColorRGB(192, 192, 192);
// The form's own colour, behind every plan window's drawing.
inline QColor ColorForma()
{
    return QColor(plataforma::RojoDe(kGrisVentana), plataforma::VerdeDe(kGrisVentana), plataforma::AzulDe(kGrisVentana));
}

// The three colours of the illuminance marks.
struct ColoresLux {
    Color noCumple = kRojo;
    Color cumple = plataforma::ColorRGB(128, 255, 255);
    Color fondo = kNegro;
};

// Zoom-window sub-state.
enum EstadoZoomVentana : uint8_t {
    ZoomNinguno = 0,
    ZoomAcercarInicio = 1,  // waiting for the first corner
    ZoomAcercarEsquina = 2, // first corner fixed, rubber rectangle follows
    ZoomAlejarInicio = 3,
    ZoomAlejarEsquina = 4,
};

// Base of the three plan windows: its place on the work area, the fit of the plan
// into it, the raster for pixel tests, the grid rule, the zoom window and the
// shared plan drawing. It paints from a cached image that `Dibuja` builds; the
// exclusive-or figures of a gesture go to an overlay that the paint XORs over the
// cache, so drawing a figure twice removes it exactly.
class TFormVenEdicion : public QWidget {
public:
    // Placed on the work area's plan-window rectangle when one is given.
    explicit TFormVenEdicion(QWidget* padre, const QRect& rectangulo = {});
    ~TFormVenEdicion() override;

    // Refresh after anything that changes the fit (view switch, zoom, origin, scale, deletion).
    virtual void ActualizaVista();
    // The window's picture on any context (screen cache, printer, metafile): drawing only.
    virtual void Dibuja(ContextoDibujo& dc, const Rectangulo& rect);
    // Back to no mode with nothing selected, on a switch to this window's view.
    virtual void Reinicia() {}
    virtual void ActualizaTextos() {}

    // The cache is rebuilt by the next paint, which also empties the overlay.
    void Repinta();
    // Exclusive-or figures drawn outside painting go here (pixels, y down).
    ContextoDibujo& Superposicion();
    const QImage& ImagenCache() const { return cache_; }
    // Draws straight into the cached image and updates only the box (a part of the picture
    // that changes during a gesture); without a cache the next paint draws it all.
    void DibujaEnCache(const std::function<void(ContextoDibujo&)>& dibujo, const QRect& caja);

    void FormResize();
    // The default coordinate readout (panels 0 and 1), at most once per 100 ms.
    void FormMouseMove(int x, int y, unsigned long tiempo);

    // Raster of the current plan for pixel tests: 0 made, 1 not made, 2 plan without elements.
    int CreaTrazador();
    int BorraTrazador();
    calculation::Trazador* Trazador() const { return trazador_.get(); }
    // True when the point lies on a calculation surface, or when there is no raster.
    bool ColorEnTrazador(double x, double y) const;

    double PasoRejilla() const;
    void AjustaVistaVentana();
    void AjustaVistaRect(Rectangulo& rect);
    void ExtensionPlano(double out[4]) const;
    // The current plan's world window becomes its whole extension.
    void VentanaAExtension();
    void ExtensionTotal(double out[4]) const;

    void LogicoADispositivo(const ContextoDibujo& dc);
    void DispositivoALogico(const ContextoDibujo& dc);
    // Union of the calculation areas and pedestals, in the pixel units of the elements.
    std::optional<plataforma::Region> RegionAreasCalculo() const;
    // 3 when there is no region; otherwise the clipping is set and 2 returned.
    int RecortaAreasCalculo(ContextoDibujo& dc) const;
    void LineaGoma(ContextoDibujo& dc, Color color, int rop, int x1, int y1, int x2, int y2) const;
    // Vertices of a beacon strip in pixels of the plan view; -1 without a project database.
    int LeePolilineaTramo(const std::string& tramo, std::vector<Punto>& out) const;

    // Zoom window.
    uint8_t EstadoZoom() const { return estadoZoom_; }
    void IniciaZoom(bool alejar);
    // A button release while a zoom window is under way; false when the state is 0
    // (the release belongs to the window's own mode).
    bool SueltaBotonZoom(Punto p, const std::string& avisoModo);
    // Releases the capture, removes the palette's frame, state 0; the window erases its
    // rubber rectangle first.
    void CancelaZoom();
    Punto EsquinaZoom() const { return esquinaZoom_; }

    // Title strip: "project : plan", or "project : " while the plan is not registered.
    void PonTituloPlano() const;

    const Rectangulo& RectCliente() const { return rectCliente_; }
    int Ancho() const { return ancho_; }
    int Alto() const { return alto_; }
    int DireccionY() const { return direccionY_; }
    // A window that fits the plan into a rectangle of its own takes that rectangle's direction.
    void PonDireccionY(int direccion) { direccionY_ = direccion; }
    double EspaciadoRejilla() const { return pasoRejilla_; }

    // Shared plan drawing.
    void DibujaElemento(ContextoDibujo& dc, const common::ElementoPlano* e, int grosor, int rop,
                        bool relleno, Color color) const;
    void DibujaElementosTipo(ContextoDibujo& dc, int tipo, bool soloPropia, bool relleno,
                             Color color) const;
    void DibujaAreasCalculo(ContextoDibujo& dc) const;
    void ContornoAreasCalculo(ContextoDibujo& dc) const;
    bool PuntaFlechaPixeles(std::array<Punto, 3>& out, const common::ElementoPlano* ruta,
                            int longitud) const;
    bool PuntaFlechaMundo(std::array<common::PuntoElemento, 3>& out,
                          const common::ElementoPlano* ruta, double longitud) const;
    std::array<Punto, 5> MarcaPtoSeguridad(int tamano, const common::PuntoSeguridad& p) const;
    void DibujaMarcaLlena(ContextoDibujo& dc, Color color, const common::PuntoSeguridad& p,
                          int tamano) const;
    void DibujaMarcaCuadro(ContextoDibujo& dc, Color color, const common::PuntoSeguridad& p,
                           int tamano) const;
    void DibujaPtoSeguridad(ContextoDibujo& dc, const common::PuntoSeguridad& p) const;
    void DibujaPtoSeguridadSel(ContextoDibujo& dc, const common::PuntoSeguridad& p) const;
    void DibujaPtoSeguridadLux(ContextoDibujo& dc, const common::PuntoSeguridad& p,
                               const ColoresLux& colores) const;
    void DibujaPtoSeguridadLuxSel(ContextoDibujo& dc, const common::PuntoSeguridad& p,
                                  const ColoresLux& colores) const;
    // 0 when it drew nothing.
    int DibujaPtosSeguridadInforme(ContextoDibujo& dc, const ColoresLux& colores) const;
    void DibujaPtoSeguridadNumerado(ContextoDibujo& dc, const common::PuntoSeguridad& p,
                                    const ColoresLux& colores, int numero) const;
    void DibujaEjes(ContextoDibujo& dc, bool grande) const;
    // The box the axes' texts take, drawn as they stand now; nothing is drawn.
    Rectangulo CajaEjes(ContextoDibujo& dc, bool grande) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void PreparaSuperposicion();
    void DibujaPtoSeguridadMarcado(ContextoDibujo& dc, const common::PuntoSeguridad& p,
                                   Color marca, Color rotulo, Color rotuloPrueba) const;
    void DibujaLux(ContextoDibujo& dc, const common::PuntoSeguridad& p, const ColoresLux& c) const;
    void Ejes(ContextoDibujo& dc, bool grande, Rectangulo* caja) const;

    Rectangulo rectCliente_{};
    int ancho_ = 0;
    int alto_ = 0;
    int direccionY_ = 1;
    double pasoRejilla_ = 25.0;
    std::unique_ptr<calculation::Trazador> trazador_;
    uint8_t estadoZoom_ = ZoomNinguno;
    Punto esquinaZoom_{};

    QImage cache_;
    bool cacheValida_ = false;
    QImage superpuesta_;
    std::unique_ptr<ContextoSuperpuesto> dcSuperpuesto_;
    bool hayFiguras_ = false;
};

// Whether a coordinate readout at this event time is due (more than 100 ms since the last
// one, one value for the whole program); a due readout keeps the time.
bool TocaLectura(unsigned long tiempo);

// The opposite corner of a zoom window kept to the window's proportions: its y is the first
// corner's y plus |dx| x alto / ancho, truncated, in the direction the pointer moved.
Punto EsquinaZoomCorregida(Punto primera, Punto puntero, int ancho, int alto);

// The world window after a zoom-window drag from `primera` to `puntero` in a window of
// `ancho` x `alto` pixels with client rectangle `cliente`: the second corner's y follows the
// window's proportions. Nothing (nullopt) when the corrected rectangle has no width or height.
std::optional<std::array<double, 4>> VentanaZoom(const common::Plano& plano, Punto primera,
                                                 Punto puntero, int ancho, int alto,
                                                 const Rectangulo& cliente, bool alejar);

} // namespace planedit
