#pragma once

#include "common/Lista.h"
#include "common/Plano.h"
#include "planedit/CoberturaProductos.h"
#include "planedit/base/TFormVenEdicion.h"
#include "projectdb/ModuloDatos.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QAction;

namespace planedit {

using SeleccionProductos = common::ListaAjena<common::ProductoColocado>;

// The modes of the product placement window.
enum ModoProductos : uint8_t {
    ModoInactivo = 0,
    ModoBotonPulsado = 1,        // left button held, gesture not yet decided
    ModoMoviendo = 2,       // dragging products (and selected strips)
    ModoColocando = 3,
    ModoOrientacion = 4,    // armed
    ModoOrientando = 5,     // button held
    ModoMultiple = 6,       // two or more items selected
    ModoMoviendoPto = 7,    // dragging a safety item
    ModoGoma = 8,           // rubber-band selection
    ModoTramoInicio = 9,    // first vertex of a new strip
    ModoTramoVertices = 10, // following vertices
    ModoMoviendoTramo = 11,
    ModoDuplicandoTramo = 12,
    ModoEditandoTramo = 13,
    ModoArrastrandoVertice = 14,
};

// Colours of the placement window.
constexpr Color kVerdePedestal = plataforma::ColorRGB(0, 128, 0);
constexpr Color kAzulRuta = plataforma::ColorRGB(0, 0, 255);
constexpr Color kGris = plataforma::ColorRGB(130, 130, 130);
constexpr Color kGrisClaro = plataforma::ColorRGB(192, 192, 192);
constexpr Color kAzulOrientacion = plataforma::ColorRGB(0, 128, 255);
constexpr Color kMagentaTramo = plataforma::ColorRGB(250, 20, 231);
constexpr Color kVerdeRotulo = plataforma::ColorRGB(0, 128, 0);
// The selection yellow with its lowest red bit flipped: what a selected symbol is
// drawn with in exclusive-or, by moves and repaints alike.
constexpr Color kAmarilloXor = plataforma::ColorRGB(254, 255, 34);

// The view-2 plan window: places, orients, moves and deletes catalogue products,
// draws and edits beacon strips and moves the plan's safety items.
class TFormVenProductos : public TFormVenEdicion {
public:
    explicit TFormVenProductos(QWidget* padre, const QRect& rectangulo = {});
    ~TFormVenProductos() override;

    void ActualizaVista() override;
    void Dibuja(ContextoDibujo& dc, const Rectangulo& rect) override;
    void Reinicia() override { ReiniciaModo(); }
    void ActualizaTextos() override;

    // ---- modes and mouse
    uint8_t Modo() const { return modo_; }
    std::string TextoModo();
    void ReiniciaModo();
    void IniciaZoomVentana();
    void ZoomTotal();
    void AjustaVentanaMundo(double out[4]) const;
    void MuestraPista(const std::string& texto);
    void OcultaPista();
    QLabel* Pista() const { return pista_; }

    void PulsaBoton(int x, int y);
    void PulsaBotonDerecho(int x, int y);
    void SueltaBoton(int x, int y);
    void SueltaBotonDerecho(int x, int y);
    void MueveRaton(int x, int y, bool botonIzquierdo);
    void PulsaTecla(int tecla);

    // ---- products
    void ColocaProductoElegido();
    void IniciaColocacion();
    common::ProductoColocado* ColocaProducto(int px, int py);
    void IniciaOrientacion();
    void PonEnTecho();
    void PonEnPared();
    void PonSeleccionadosEnTecho();
    void PonSeleccionadosEnPared();
    int PonColocadoEnTecho(common::ProductoColocado* p);
    int PonColocadoEnPared(common::ProductoColocado* p);
    void BorraSeleccionados();
    int BorraProductoColocado(common::ProductoColocado* p);
    int CambiaReferenciaColocado(common::ProductoColocado* p, const projectdb::Texto& codigos,
                                 const projectdb::Texto& referencia);
    int CambiaReferenciaSeleccionados(const projectdb::Texto& codigos, const projectdb::Texto& referencia);
    void CambiaConexionCentral();

    // ---- coverage of the product in hand
    void CalculaDistanciasCobertura(const std::string& referencia, bool rotulo, double z, double alfa, double beta,
                                    double gamma);
    const DistanciasCobertura& Distancias() const { return distancias_; }
    // The palette's coverage box changed.
    void CambiaVerCobertura(bool ver);
    // The palette's coverage-distance command for the current product.
    void MuestraDistanciasCobertura();

    // ---- selection
    common::ProductoColocado* ColocadoSeleccionado() const { return actual_; }
    bool HayColocadoSeleccionado() const { return actual_ != nullptr; }
    SeleccionProductos& SeleccionColocados() { return seleccion_; }
    int NumSeleccionMultiple() const;
    int NumSeleccionados() const;
    int CambiaSeleccionColocado(common::ProductoColocado* p);
    int AnadeSeleccionColocado(common::ProductoColocado* p);
    void VaciaSeleccionColocados();
    void VaciaSeleccion();
    void DeseleccionaColocado();
    static bool ColocadoEnRect(const double* caja, const common::ProductoColocado* p);
    void SeleccionaColocadosRect(const double caja[4]);
    void AmpliaSeleccionColocadosRect(const double caja[4]);
    double DistanciaPixelColocado(int px, int py, const common::ProductoColocado& p) const;
    common::ProductoColocado* ColocadoCercano(int px, int py) const;

    // ---- symbols
    void DibujaProductos(ContextoDibujo& dc, int tipo) const;
    void DibujaDesconocidos(ContextoDibujo& dc) const;
    void DibujaSimbolo(ContextoDibujo& dc, const common::ProductoColocado& p, int rop, Color color) const;
    void DibujaSimboloEstado(ContextoDibujo& dc, const common::ProductoColocado& p, int rop, bool actual) const;
    void BorraSimbolo(ContextoDibujo& dc, const common::ProductoColocado& p) const;
    void MueveSimbolo(ContextoDibujo& dc, int x, int y);
    void OrientaLuminaria(ContextoDibujo& dc, common::ProductoColocado& p, bool fino, int x, int y);

    // ---- beacon strips
    void IniciaTramo();
    void TerminaTramo();
    void SeleccionaTramo();
    void DuplicaTramo();
    void EditaFormaTramo();
    void DibujaTramos(ContextoDibujo& dc, Color color) const;
    void DibujaBalizasTramo(ContextoDibujo& dc, int rop, Color color, int unidades,
                            const std::vector<Punto>& puntos) const;
    void DibujaVerticeArrastrado(ContextoDibujo& dc, const projectdb::VerticeTramo* v) const;

    // The popup menus, published for the work area's texts and for tests.
    QMenu* menLumCalc;
    QMenu* menuLumNOCalc;
    QMenu* menuBaliza;
    QMenu* menuSoloUbicable;
    QMenu* menuLumCentralizable;
    QMenu* menuDpDesconocido;
    QMenu* menuPtoSeg;
    QMenu* menuTramo;
    QMenu* menuTramoEdi;
    // The menu the last right press opened, null when none.
    QMenu* MenuAbierto() const { return menuAbierto_; }
    // The menu of a placed product's own kind, prepared from the palette.
    QMenu* MenuDeColocado(const common::ProductoColocado& p);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // mode steps
    void InicioGesto(int x, int y);
    void Clic(int x, int y);
    void ClicMultiple(int x, int y);
    void Caja(int x, int y);
    void FinMovimiento(int x, int y);
    void FinMovimientoPto(int x, int y);
    void DobleClic(int x, int y);
    void ColocaEn(int x, int y);
    void FinOrientacion();
    void PrimerVertice(int x, int y);
    void SiguienteVertice(int x, int y);
    void QuitaVertice(int x, int y);
    void CreaDuplicado(int x, int y);
    void CancelaPorModo(int x, int y);
    void SalidaMultiple();

    // helpers
    void PonVentanaMundo();
    bool EditaPtoSeguridad();
    void FinArrastre();
    int PonColocadoEnAlfa(common::ProductoColocado* p, double alfa);
    void PonSeleccionadosEnAlfa(double alfa);
    bool ReposoParaColocar();
    void PonAviso(const std::string& texto);
    void PonAviso(std::function<std::string()> texto);
    void PonAvisoId(int id);
    void PonAvisoCuenta(int id, int n);
    void Limpia();
    void HazActual(common::ProductoColocado* p);
    void RestauraCopia();
    void AvisoBaseDatos(const std::string& titulo);
    void PaletaFila(int fila, const common::ProductoColocado* p, const std::string& tramo);
    void DibujaFiguraGesto(ContextoDibujo& dc) const;
    void DibujaGomaZoom(ContextoDibujo& dc) const;
    bool ConCobertura(const common::ProductoColocado* p) const;
    void DibujaCoberturaDe(ContextoDibujo& dc, const common::ProductoColocado& p) const;
    void SigueCobertura(ContextoDibujo& dc, const common::ProductoColocado& p,
                        const std::function<void()>& cambio) const;
    void DibujaFondo();
    void DibujaLuminaria(ContextoDibujo& dc, const common::ProductoColocado& p, int rop, Color color,
                         bool borra) const;
    void DibujaTramo(ContextoDibujo& dc, int rop, Color color, const std::string& id,
                     const std::vector<Punto>& puntos, int unidades) const;
    void DibujaTramoEditado(ContextoDibujo& dc, Color color, int rop) const;
    std::vector<Punto> ContornoDesplazado(int x, int y) const;
    // The strip within 15 pixels of the pixel, empty for none.
    std::string TramoEnPixel(int x, int y) const;
    bool Modificadores(Qt::KeyboardModifier m) const { return (mods_ & m) != 0; }
    void CreaMenus();
    void AbreMenu(QMenu* menu, int x, int y);

    uint8_t modo_ = ModoInactivo;
    common::ProductoColocado* actual_ = nullptr;
    common::ProductoColocado copia_{};
    SeleccionProductos seleccion_;
    uint32_t dobleClic_ = 0;
    double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    Punto pix0_{}, pix1_{};
    std::vector<Punto> contorno_;
    int unidadesContorno_ = 0;
    DistanciasCobertura distancias_;
    QLabel* pista_ = nullptr;
    std::string ultimoTexto_;
    Qt::KeyboardModifiers mods_{};
    QMenu* menuAbierto_ = nullptr;
    int ultimoPixel_[2] = {-100000, -100000};
    bool repintadoColocando_ = false;
    Punto esquinaZoomActual_{};

    // The plan background (grid, elements, template) as last drawn, rebuilt only when
    // the view, the size or the template flag changes.
    QImage fondo_;
    bool fondoValido_ = false;
    uint32_t fondoPlantilla_ = 0;
};

// The turn towards the pointer (px, py) of a product at (x, y): whole steps of 5 degrees,
// of 1 with the fine flag, half a step rounding down; 0 with the pointer on the product.
double GammaHacia(double x, double y, double px, double py, bool fino);
// An angle in degrees as that turn: rounded to 5 (or 1) degrees, then to radians.
double GammaDeGrados(double grados, bool fino);

} // namespace planedit
