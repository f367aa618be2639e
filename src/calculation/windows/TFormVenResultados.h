#pragma once

#include "calculation/GrisLux.h"
#include "calculation/windows/GrafXY.h"
#include "planedit/base/TFormVenEdicion.h"

#include <memory>

namespace calculation {

struct Trama;

// The cut point of the cuts view, in metres; program-wide, moved only by dragging.
struct PuntoCorteXY {
    double x = 0.0;
    double y = 0.0;
};
PuntoCorteXY& PuntoCorte();


// The plan window of the results view: grid values, isolux curves, X and Y cuts through a
// dragged point, or the routes with the illuminance along the current one. The same drawing
// serves the reports through the entry points below.
class TFormVenResultados : public planedit::TFormVenEdicion {
public:
    explicit TFormVenResultados(QWidget* padre, const QRect& rectangulo = {});
    ~TFormVenResultados() override;

    void ActualizaVista() override;
    void Dibuja(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& rect) override;
    void ActualizaTextos() override {}

    void FormMouseMove(int x, int y, unsigned long tiempo, bool botonIzquierdo);
    void FormMouseDown(int x, int y, Qt::MouseButton boton);
    void FormMouseUp(Qt::MouseButton boton);

    void DibujaCorteX(plataforma::ContextoDibujo& dc, bool etiquetas, Trama* trama,
                      const plataforma::Rectangulo& r) const;
    void DibujaCorteY(plataforma::ContextoDibujo& dc, bool etiquetas, Trama* trama,
                      const plataforma::Rectangulo& r) const;

    // Report pictures: each fits the current plan into the rectangle first.
    void DibujaTramasInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, Trama* trama);
    void DibujaIsoluxInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, Trama* trama);
    void DibujaRecorridosInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, int recorrido);
    void DibujaGraficoRecorrido(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, Trama* trama,
                                int recorrido);
    // 0 without drawing when the plan has no safety point of a calculated kind.
    int DibujaPuntosSeguridadInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r);

    bool Arrastrando() const { return arrastrando_; }
    const plataforma::Rectangulo& RectVista() const { return rectPlano_; }
    const plataforma::Rectangulo& RectGrafico1() const { return rectGrafico1_; }
    const plataforma::Rectangulo& RectGrafico2() const { return rectGrafico2_; }
    int NumRecorridos() const { return numRecorridos_; }
    const GrafXY& GraficoRecorrido() const { return *grafico_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void VistaCompleta();
    void SuperficieInforme(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r);
    void AjustaPlano(const plataforma::Rectangulo& r);
    void AjustaPlanoConEjes(plataforma::ContextoDibujo& dc, plataforma::Rectangulo& vista,
                            const plataforma::Rectangulo& limite);
    void DibujaTramasIsolux(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, Trama* trama);
    void DibujaCortes(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, Trama* trama);
    void DibujaRecorridos(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r, Trama* trama);
    void DibujaRejilla(plataforma::ContextoDibujo& dc, const plataforma::Rectangulo& r) const;
    void DibujaPlanoRecortado(plataforma::ContextoDibujo& dc, Trama* trama) const;
    void DibujaCruzOrigen(plataforma::ContextoDibujo& dc) const;
    void DibujaSuperficies(plataforma::ContextoDibujo& dc) const;
    void DibujaObstaculos(plataforma::ContextoDibujo& dc) const;
    void DibujaTramaGris(plataforma::ContextoDibujo& dc, Trama* trama) const;
    void DibujaLuminarias(plataforma::ContextoDibujo& dc) const;
    void DibujaIsolux(plataforma::ContextoDibujo& dc, plataforma::Color color, Trama* trama, bool informe,
                      plataforma::Color fondo) const;
    void DibujaCurvaIsolux(plataforma::ContextoDibujo& dc, plataforma::Color color, Trama* trama, bool informe,
                           plataforma::Color fondo, double nivel) const;
    void DibujaCorte(plataforma::ContextoDibujo& dc, bool etiquetas, Trama* trama, const plataforma::Rectangulo& r,
                     bool ejeX) const;
    void DibujaCruzCorte(plataforma::ContextoDibujo& dc) const;
    bool CorteEnVista(int px, int py) const;
    void PreparaGraficoRecorrido(GrafXY& g, Trama* trama, int recorrido) const;
    void DibujaNumeroRecorrido(plataforma::ContextoDibujo& dc, const common::ElementoPlano& e, int numero,
                               int desplazamiento) const;
    int CuentaRecorridos();

    std::unique_ptr<GrafXY> grafico_;
    bool arrastrando_ = false;
    plataforma::Rectangulo rectPlano_{}, rectGrafico1_{}, rectGrafico2_{};
    int numRecorridos_ = 0;
};

// The program's one results window; null while there is none.
TFormVenResultados* ObtenVenResultados();

// The grid of the plane the views show (none for another value).
Trama* TramaVisualizada();

} // namespace calculation
