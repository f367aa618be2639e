#pragma once

#include "plataforma/dibujo/Gdi.h"
#include "plataforma/dibujo/Region.h"

#include <QFont>
#include <QPointF>
#include <QTransform>

class QImage;

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace plataforma {

// A device context: the drawing state (mapping mode, pen, brush, font, colours,
// alignment, mix mode, clipping) and the drawing calls, in logical units. The
// targets (an image, a printer, the metafile recorders) derive from it; one
// drawing routine serves all of them. Texts are UTF-8.
class ContextoDibujo {
public:
    ContextoDibujo();
    virtual ~ContextoDibujo();
    ContextoDibujo(const ContextoDibujo&) = delete;
    ContextoDibujo& operator=(const ContextoDibujo&) = delete;

    // Device resolution in dots per inch.
    virtual double PuntosPorPulgadaX() const = 0;
    virtual double PuntosPorPulgadaY() const = 0;

    // Mapping. Each setter returns the previous value.
    virtual int PonModoMapeo(int modo);
    int ModoMapeo() const { return e_.modo; }
    virtual Punto PonOrigenVentana(int32_t x, int32_t y);
    virtual Tamano PonExtensionVentana(int32_t ancho, int32_t alto);
    virtual Punto PonOrigenVista(int32_t x, int32_t y);
    virtual Tamano PonExtensionVista(int32_t ancho, int32_t alto);
    Punto LogicoADispositivo(Punto p) const;
    Punto DispositivoALogico(Punto p) const;
    QPointF LogicoADispositivoF(double x, double y) const;
    // Device units per logical unit along each axis (negative when the axis flips).
    double EscalaX() const;
    double EscalaY() const;

    // Save and restore of the whole state; Restaura(-1) goes back one level,
    // a positive level to the state saved under it. A picture may ask for any
    // number of levels: past kMaxNivelesGuardados a save is ignored (0), and so
    // is the restore that matches it.
    static constexpr int kMaxNivelesGuardados = 4096;
    virtual int Guarda();
    virtual bool Restaura(int nivel = -1);
    int NivelesGuardados() const { return static_cast<int>(pila_.size()); }

    virtual Pluma PonPluma(const Pluma& p);
    virtual Brocha PonBrocha(const Brocha& b);
    virtual FuenteLogica PonFuente(const FuenteLogica& f);
    virtual int PonRop2(int rop);
    virtual Color PonColorTexto(Color c);
    virtual Color PonColorFondo(Color c);
    virtual int PonModoFondo(int modo);
    virtual unsigned PonAlineacionTexto(unsigned alineacion);
    virtual int PonRellenoPoligono(int modo);
    // Spreads `extra` logical units over the next texts' `cortes` break characters; 0, 0 resets.
    virtual void PonJustificacionTexto(int32_t extra, int32_t cortes);
    // Clips later drawing to the region (logical units now); null removes the clipping.
    virtual void SeleccionaRecorte(const Region* region);

    const Pluma& PlumaActual() const { return e_.pluma; }
    const Brocha& BrochaActual() const { return e_.brocha; }
    const FuenteLogica& FuenteActual() const { return e_.fuente; }
    int Rop2() const { return e_.rop2; }
    Color ColorTexto() const { return e_.colorTexto; }
    Color ColorFondo() const { return e_.colorFondo; }
    int ModoFondo() const { return e_.modoFondo; }
    unsigned AlineacionTexto() const { return e_.alineacion; }
    Punto Posicion() const { return e_.posicion; }

    // Drawing. Lines exclude their end point; rectangles and ellipses exclude
    // their right and bottom edges, as the system's drawing code expects.
    virtual void MueveA(int32_t x, int32_t y);
    virtual void LineaA(int32_t x, int32_t y) = 0;
    virtual void Polilinea(const std::vector<Punto>& puntos) = 0;
    // Several polylines with one pen: `cuentas` points each, one after another in `puntos`
    // (the system's PolyPolyline). Each is drawn as Polilinea draws it.
    virtual void Polilineas(const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas);
    virtual void Poligono(const std::vector<Punto>& puntos) = 0;
    virtual void DibujaRectangulo(const Rectangulo& r) = 0;
    virtual void Elipse(const Rectangulo& r) = 0;
    // Counter-clockwise from the radial through `inicio` to the one through `fin`; the same
    // point twice draws the whole ellipse.
    virtual void Arco(const Rectangulo& r, Punto inicio, Punto fin) = 0;
    // Fills with the brush whatever the mix mode.
    virtual void RellenaRectangulo(const Rectangulo& r, const Brocha& b) = 0;
    virtual void RellenaRegion(const Region& region, const Brocha& b) = 0;
    // The region's outlines as closed lines with a pen of the brush's colour, `ancho` or
    // `alto` logical units wide: each target draws them as its own lines, so a recorded
    // frame plays back where the direct drawing puts it.
    virtual void EnmarcaRegion(const Region& region, const Brocha& b, int32_t ancho,
                               int32_t alto);
    // The text at (x, y) with the alignment reference point; upright in every mapping mode.
    virtual void EscribeTexto(int32_t x, int32_t y, std::string_view texto) = 0;
    // The image stretched to fill the rectangle (logical units: device units in MM_TEXT).
    // The metafile recorders leave it out.
    virtual void EstiraImagen(const QImage& imagen, const Rectangulo& destino);

    // Measures with the selected font, in logical units (justification included).
    virtual Tamano MideTexto(std::string_view texto) const;
    virtual MetricasTexto Metricas() const;

    // Text margins of the callers that write on this context (-1 = not set); they are
    // not part of the saved state.
    struct MargenesTexto {
        int32_t izquierdo = -1;
        int32_t derecho = -1;
        int32_t superior = -1;
        int32_t inferior = -1;
    };
    MargenesTexto& Margenes() { return margenes_; }
    const MargenesTexto& Margenes() const { return margenes_; }

    // An extra device transform applied after the mapping (metafile players use it).
    void PonAjusteDispositivo(const QTransform& t) { e_.ajuste = t; }
    const QTransform& AjusteDispositivo() const { return e_.ajuste; }

protected:
    // Each line of a set of polylines (`cuentas` points each, one after another), as its
    // first and past-the-end point; a count beyond the points ends at the last.
    static void RecorreLineas(const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas,
                              const std::function<void(const Punto*, const Punto*)>& linea);
    struct Estado {
        int modo = MM_TEXT;
        Punto origenVentana{0, 0};
        Tamano extVentana{1, 1};
        Punto origenVista{0, 0};
        Tamano extVista{1, 1};
        Pluma pluma;
        Brocha brocha;
        FuenteLogica fuente;
        Color colorTexto = 0;
        Color colorFondo = ColorRGB(255, 255, 255);
        int modoFondo = OPAQUE;
        unsigned alineacion = TA_LEFT | TA_TOP;
        int rop2 = R2_COPYPEN;
        int rellenoPoligono = ALTERNATE;
        Punto posicion{0, 0};
        int32_t extraJustificacion = 0;
        int32_t cortesJustificacion = 0;
        std::optional<QPainterPath> recorte; // device units
        QTransform ajuste;
    };

    const Estado& E() const { return e_; }
    Estado& E() { return e_; }
    // Called after Restaura so that a target can re-apply what it keeps itself.
    virtual void EstadoRestaurado() {}

    // The selected font at the device's size, and the text's device width.
    QFont FuenteDispositivo() const;
    double AnchoDispositivo(std::string_view texto) const;
    QPainterPath CaminoDispositivo(const QPainterPath& logico) const;

private:
    QFont CreaFuenteDispositivo() const;

    Estado e_;
    std::vector<Estado> pila_;
    int ignorados_ = 0; // saves past the deepest level, still to be matched by restores
    MargenesTexto margenes_;
    // The last device font and what it was made from: a report measures and writes its
    // texts many times in few fonts, and a new QFont looks its face up again each time.
    struct FuenteHecha {
        FuenteLogica logica;
        std::array<double, 5> escalas{}; // x, y, the fit's x and y, dots per inch
        QFont fuente;
    };
    mutable std::optional<FuenteHecha> fuenteHecha_;
};

// The face a LOGFONT face name stands for on this system.
QString FamiliaSustituta(std::string_view nombre);

} // namespace plataforma
