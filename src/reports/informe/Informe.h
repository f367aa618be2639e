#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"
#include "reports/texto/TipoFuente.h"

#include <optional>
#include <string>
#include <string_view>

namespace plataforma {
class ContextoImpresora;
}
namespace calculation {
struct Trama;
}

namespace reports {

struct ListaProductosInforme;

// The number of the next report page; an Informe starts it at 1 and every page frame
// takes it and moves it on, so numbers run on across sections and plans of a job.
int& PaginaInforme();

// The manufacturer shown in a product row: a stored "Farsu" (any capitals) as stored,
// the maker's name otherwise.
std::string NombreFabricante(std::optional<std::string_view> fabricante);

// One printed report: the page context in MM_LOMETRIC (0.1 mm, y up, origin at the
// printable area's corner), the working rectangle 15 mm inside the printable area,
// the two fonts the sections share (a weight one section sets carries over) and the
// page frame and foot notes.
class Informe {
public:
    explicit Informe(plataforma::ContextoImpresora& impresora);
    // A report on any context (a recording one) with a printable area of that size;
    // pages only set the mapping mode. An area smaller than the sections' layout needs is
    // drawn on reduced: the report then works on a larger area of the same shape.
    Informe(plataforma::ContextoDibujo& dc, int32_t anchoMm, int32_t altoMm);
    ~Informe();
    Informe(const Informe&) = delete;
    Informe& operator=(const Informe&) = delete;

    plataforma::ContextoDibujo& Dc() { return dc_; }
    int32_t UnidadesMm() const { return unidadesMm_; }
    int32_t AnchoMm() const { return anchoMm_; }
    int32_t AltoMm() const { return altoMm_; }
    const plataforma::Rectangulo& RectanguloImprimible() const { return rectangulo_; }
    TipoFuente& FuenteTexto() { return fuenteTexto_; }
    TipoFuente& FuenteTitulo() { return fuenteTitulo_; }

    // Starts a page on the printer (when there is one) and sets MM_LOMETRIC again.
    void IniciaPagina();
    void TerminaPagina();
    // IniciaPagina and the frame with the next page number (which moves on).
    void NuevaPagina(std::string_view proyecto, std::optional<std::string_view> plano);
    // NuevaPagina with the current project and plan.
    void NuevaPaginaPlano();

    void MarcoPagina(std::string_view proyecto, std::optional<std::string_view> plano, int pagina);
    // Foot notes, first baseline `mm` above the rectangle's bottom, further lines below;
    // the catalogue note's last line stands there, its first one higher.
    void NotaPrecio(double mm);
    void ImprimeNota(int numero, double mm);
    // How far the catalogue note's first line rises (millimetres): notes above it on a
    // page rise as much.
    double ElevacionNotaCatalogo();
    void NotaNormativa(int numero, double mm);
    void ImprimeNotaTexto(int numero, double mm, std::optional<std::string_view> texto);
    // Lines a foot note of that text prints at the notes' width.
    int32_t LineasNota(std::string_view texto);
    // Ends the page and starts the next, with the current project and plan, when body text
    // down to baseline `y` would reach foot notes whose highest first line stands `mm` above
    // the rectangle's bottom: the notes then stand alone on the next page.
    void PasaNotasSiNoCaben(int32_t y, double mm);

    // The current plan's safety points and electrical panels: picture and table.
    void ImprimePuntosSeguridad();
    // The table head from r's top down; r's top is left at its last baseline.
    void TablaPuntosSeguridad(plataforma::Rectangulo& r, const int32_t columnas[7]);
    void NotaAlturaPuntoSeguridad(double mm);

    // Opening of the report: the cover, the additional information (then the axes page
    // and the start-up text as the options ask), the list of plans.
    void ImprimePortada();
    void ImprimeInformacionAdicional();
    void ImprimeDefinicionEjes();
    void ImprimeListadoPlanos();
    void ImprimePuestaEnMarcha();

    // Product lists of the project and of the current plan.
    void ImprimeProductosProyecto();
    void ImprimeProductosPlano();
    // One row with its baseline at y; the lines the reference took (at least 1).
    int32_t ImprimeLineaProducto(int32_t y, int32_t cantidad, std::string_view referencia,
                                 std::string_view fabricante, double importe);
    // The project list printed by the working catalogue from the next page number, which
    // the report then skips: 0 when the catalogue took the request, -1 otherwise.
    int ImprimePresupuestoCatalogo();
    // The technical sheets printed by the working catalogue; message 146 when it fails.
    void ImprimeFichasTecnicas();

    // The current plan's products: picture, then the luminaire, beacon and strip tables
    // numbered as the picture. A database error passes to the caller.
    void ImprimeSituacionProductos();
    // Table heads from r's top (the baseline) down; r's top is left at their last line.
    void CabeceraTablaLuminarias(plataforma::Rectangulo& r);
    void CabeceraTablaBalizas(plataforma::Rectangulo& r);
    void CabeceraTablaTramos(plataforma::Rectangulo& r);

    // The current plan's evacuation routes on the plane-1 grid, a page each.
    void ImprimeRecorridos(calculation::Trama* trama);
    // The table of a route from `arriba`; the baseline of its last row.
    int32_t ResultadosRecorrido(int32_t izquierda, int32_t arriba, int32_t derecha, int32_t abajo,
                                int recorrido, calculation::Trama* trama);

    // Calculation results of the current plan: one page each.
    void ImprimeTramas(calculation::Trama* trama);
    void ImprimeIsolux(calculation::Trama* trama);
    void ImprimeResultadoVolumetrico();
    // Calculation data and objectives against results of a grid, from the rectangle's top.
    void ResultadosArea(calculation::Trama* trama, int32_t izquierda, int32_t arriba, int32_t derecha,
                        int32_t abajo);

private:
    void ImprimeProductos(ListaProductosInforme& lista);

    // The text centred line after line, 6 mm apart, from baseline y; the last line's baseline.
    int32_t LineasCentradas(std::string_view texto, int32_t izquierda, int32_t y, int32_t derecha);
    void Nota(const std::string& texto, double mm, int32_t pasoMm);
    // The reduction onto a small printable area, on the context's own fit.
    void PonEscala();

    plataforma::ContextoDibujo& dc_;
    plataforma::ContextoImpresora* impresora_ = nullptr;
    int32_t unidadesMm_ = 10;
    int32_t anchoMm_ = 0;
    int32_t altoMm_ = 0;
    double escala_ = 1.0;
    QTransform ajusteBase_;
    plataforma::Rectangulo rectangulo_;
    TipoFuente fuenteTitulo_;
    TipoFuente fuenteTexto_;
    // Column edges of the product rows, set by each product list from the rectangle's left.
    int32_t columnasProducto_[6] = {};
};

} // namespace reports
