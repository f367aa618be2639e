#pragma once

#include "planedit/base/TFormVenEdicion.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace planedit {

// Modes of the geometry editor.
enum ModoRecintos : uint8_t {
    ModoReposo = 0,
    ModoPulsado = 1, // left button held in idle
    ModoSeleccionRect = 2, // rubber-band selection
    ModoRectInicio = 3, // rectangle: first corner awaited
    ModoRectEsquina = 4, // rectangle: opposite corner awaited
    ModoCirculoCentro = 5,
    ModoCirculoRadio = 6,
    ModoPoligonoInicio = 7, // polygon or polyline: first vertex awaited
    ModoPoligono = 8, // further vertices
    ModoEscalaInicio = 12,
    ModoEscalaFin = 13,
    ModoOrigen = 14,
    ModoMoverArmado = 15,
    ModoArrastre = 16,
    ModoEdicionVertices = 17,
    ModoArrastreVertice = 18,
    ModoPtoSeguridad = 19,
};

// Work-area commands the editor's keys and menus start; the work area fills them.
struct OrdenesTrabajo {
    std::function<void()> borraSeleccionados;
    std::function<void()> iniciaRutaEvacuacion;
    std::function<void()> colocaPtoSeguridad;
    std::function<void()> colocaCuadroElectrico;
    std::function<void()> colocaPtoTest;
};

// What the editor asks of the plan-editing palette; the work area fills it.
struct PaletaEditor {
    // Frames the palette control of that object name (empty: removes the frame).
    std::function<void(const char* control)> enmarca;
    // Shows the finish button beside the creation button of that object name.
    std::function<void(const char* control)> ponBotonFin;
    std::function<void()> quitaBotonFin;
    std::function<bool()> botonFinVisible;
};

// The plan-editing window (view 1): the user draws areas, obstacles, pedestals, walls and
// routes, places safety items, sets the origin and the scale, zooms and pans, and
// selects, moves, copies and edits what is drawn. One mode byte decides what each mouse
// event does; every gesture acts on the button's release.
class TFormVenRecintos : public TFormVenEdicion {
public:
    explicit TFormVenRecintos(QWidget* padre, const QRect& rectangulo = {});
    ~TFormVenRecintos() override;

    void ActualizaVista() override;
    void Dibuja(ContextoDibujo& dc, const Rectangulo& rect) override;
    void Reinicia() override;
    void ActualizaTextos() override;

    // Creation.
    void IniciaCreacion(char tipo, char forma);
    void IniciaObstaculoLineal() { IniciaCreacion(common::ElementoMuro, 2); }
    void IniciaRecorrido() { IniciaCreacion(common::ElementoRecorrido, 2); }
    // 0 done or nothing to do, -1 no element under construction.
    int TerminaPoligono();

    // Safety items, origin, scale, zoom.
    void IniciaPtoSeguridad(char tipo);
    void IniciaOrigen();
    // Database rows first, in one transaction; false (nothing changed) when they failed.
    bool CambiaOrigen(const double p[2]);
    void IniciaEscala();
    void IniciaZoomVentana();
    void IniciaZoomReduccion();
    void ZoomTodo();
    // Panning by whole metres for an arrow key.
    void Desplaza(int tecla);

    // Moving, copying, vertex editing.
    void IniciaMover();
    void IniciaCopiar();
    void IniciaEdicionVertices(common::ElementoPlano* e);
    void TerminaEdicion();
    common::PuntoElemento* BuscaVertice(Punto p);
    void OlvidaVertice();
    common::ElementoPlano* ElementoEditado() const { return elementoEditado_; }
    common::PuntoElemento* VerticeActual() const { return verticeActual_; }
    // True when the grabbed vertex was removed.
    bool BorraVerticeActual();

    // Finishes an open polygon and clears both selections before a new command.
    void PreparaModo();
    std::string TextoModo() const;
    uint8_t Modo() const { return modo_; }

    // Mouse gestures by button (pixels of this window).
    void PulsaBoton(int x, int y, unsigned long tiempo);
    void PulsaBotonDerecho(int x, int y);
    void SueltaBoton(int x, int y, unsigned long tiempo, bool shift);
    void SueltaBotonDerecho(int x, int y);
    void MuevePuntero(int x, int y, unsigned long tiempo);
    // A key released (not an automatic repeat).
    void SueltaTecla(int tecla, bool shift);

    OrdenesTrabajo& Trabajo() { return trabajo_; }
    PaletaEditor& Paleta() { return paleta_; }
    // The safety-item dialog run modally with this window as owner: its result.
    static std::function<int(QWidget* owner)>& DialogoPtoSeguridad();

    QMenu* menuRec;
    QAction* menuRecEditar;
    QAction* menuRecMover;
    QAction* menuRecCopiar;
    QAction* menuRecBorrar;
    QMenu* menuPtoSeg;
    QAction* menuPtoSegEditar;
    QAction* menuPtoSegBorrar;
    QMenu* menuRecEdi;
    QAction* menuRecEdiBorraPunto;
    QAction* menuRecEdiTerminar;
    // The menu the last right click popped up (none when it showed none).
    QMenu* MenuEmergente() const { return menuEmergente_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // Selection (click and rectangle) and the right button.
    void SeleccionClic(int x, int y, bool corto, bool shift);
    void SeleccionRectangulo(int x, int y, bool shift);
    void ArrastraPtoDesdeReposo(common::PuntoSeguridad* p, int x, int y);
    void FinSinSeleccion();

    // Creation.
    void PrimerPunto(int x, int y);
    void CreaElemento(int x, int y);
    void PrimerVertice(int x, int y);
    void SiguienteVertice(int x, int y);
    void QuitaVertice(int x, int y);
    void CancelaCreacion(int x, int y);
    // After an element entered the plan: modified, grids, origin rule for an area.
    void ElementoNuevo(const common::ElementoPlano* e, bool invalida);
    // The end of a two-point gesture at the release pixel.
    void FinGesto(int x, int y, bool recalcula);

    // Safety items, origin, scale, zoom.
    void ColocaPtoSeguridad(int x, int y);
    void OrigenEn(int x, int y);
    void PuntoEscala(int x, int y);
    void MueveZoom(int x, int y);
    void CancelaZoomVentana(int x, int y);
    void ReglaOrigen();
    // The plan's window := its extent.

    // Moving and vertex editing.
    void Arma(bool copia);
    void EmpiezaArrastre(int x, int y);
    void MueveArrastre(int x, int y);
    void TerminaArrastre(int x, int y);
    void CancelaArrastre();
    void AgarraVertice(int x, int y);
    void MueveVertice(int x, int y);
    void SueltaVertice(int x, int y);
    void DevuelveVertice();
    void DejaElementoEditado();
    // Ends the edit when its element left the plan.
    void CompruebaElementoEditado();
    void DibujaElementoEditado(ContextoDibujo& dc) const;
    void DibujaVertice(ContextoDibujo& dc, const common::PuntoElemento* v) const;
    void DibujaVerticeArrastre(ContextoDibujo& dc) const;
    void OlvidaEdicion();

    // Rubber figures on the overlay.
    // The zoom window while one is drawn, else the figure of the mode (or that one alone).
    void DibujaGoma(ContextoDibujo& dc, bool figuraModo = false) const;
    void DibujaContorno(ContextoDibujo& dc) const;
    std::vector<Punto> ContornoDe() const;

    // Status bar helpers.
    void Aviso(int id);
    void Aviso(const std::string& texto);
    void LimpiaBarra();
    void PanelesXY(int x, int y);
    void QuitaMarco();
    void Enmarca(const char* control);
    void MuestraMenu(QMenu* menu, int x, int y);
    void DespuesDePintar();

    Punto Pixel(const double p[2]) const;

    uint8_t modo_ = ModoReposo;
    uint8_t forma_ = 0;
    double zoomInicio_[2] {};
    double zoomActual_[2] {};
    Punto zoomPixelInicio_ {};
    Punto zoomPixelActual_ {};
    double puntoInicio_[2] {};
    double puntoActual_[2] {};
    Punto pixelInicio_ {};
    Punto pixelActual_ {};
    uint8_t tipoElemento_ = 0;
    bool midiendo_ = false;
    bool copiar_ = false;
    std::vector<Punto> contornoArrastre_;
    bool contornoEsPunto_ = false;
    bool contornoAbierto_ = false;
    unsigned long tiempoPulsacion_ = 0;
    bool dobleClic_ = false;
    common::ElementoPlano* elementoEditado_ = nullptr;
    common::PuntoElemento* verticeActual_ = nullptr;
    common::PuntoElemento* verticeSiguiente_ = nullptr;
    common::PuntoElemento* verticeAnterior_ = nullptr;
    double verticeAgarrado_[2] {}; // where the dragged vertex was when grabbed
    uint8_t tipoPuntoSeguridad_ = 0;

    Punto puntero_ {};
    bool pintandoPantalla_ = false;
    bool pintado_ = false;
    QMenu* menuEmergente_ = nullptr;
    OrdenesTrabajo trabajo_;
    PaletaEditor paleta_;
};

} // namespace planedit
