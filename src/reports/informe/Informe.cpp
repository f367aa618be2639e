#include "reports/informe/Informe.h"

#include "common/Textos.h"
#include "plataforma/impresion/ContextoImpresora.h"
#include "reports/informe/SeccionPlano.h"
#include "reports/informe/TextoFormateado.h"
#include "reports/texto/SalidaTexto.h"

#include <algorithm>
#include <cctype>

using plataforma::ContextoDibujo;
using plataforma::Rectangulo;

namespace reports {

namespace {

constexpr int32_t kMargenMm = 15;
// The sections place their content at fixed distances from the printable area's corner, made
// for A4 sheets: the situation tables reach 181 mm to the right, with the 15 mm margin; the
// routes table ends 248 mm down, and the notes under it start 31 mm above the area's bottom
// edge, which leaves a line between them. A smaller area (Letter's is 272 mm tall) gets the
// same pages reduced to fit.
constexpr double kAnchoDisenoMm = 196;
constexpr double kAltoDisenoMm = 283;
constexpr const char* kFabricantePropio = "Brenhart";
constexpr const char* kFabricanteAjeno = "Farsu";

int32_t Milimetros(int32_t puntos, double ppp) { return static_cast<int32_t>(puntos * 25.4 / ppp); }

} // namespace

int& PaginaInforme()
{
    static int pagina = 1;
    return pagina;
}

std::string NombreFabricante(std::optional<std::string_view> fabricante)
{
    const std::string_view otro = kFabricanteAjeno;
    if (fabricante && std::equal(fabricante->begin(), fabricante->end(), otro.begin(), otro.end(),
                                 [](char a, char b) {
                                     return std::tolower(static_cast<unsigned char>(a)) ==
                                            std::tolower(static_cast<unsigned char>(b));
                                 }))
        return std::string(*fabricante);
    return kFabricantePropio;
}

Informe::Informe(plataforma::ContextoImpresora& impresora)
    : Informe(impresora, Milimetros(impresora.AreaImprimible().ancho, impresora.PuntosPorPulgadaX()),
              Milimetros(impresora.AreaImprimible().alto, impresora.PuntosPorPulgadaY()))
{
    impresora_ = &impresora;
}

Informe::Informe(ContextoDibujo& dc, int32_t anchoMm, int32_t altoMm)
    : dc_(dc), anchoMm_(anchoMm), altoMm_(altoMm),
      escala_(std::min({1.0, anchoMm / kAnchoDisenoMm, altoMm / kAltoDisenoMm})),
      ajusteBase_(dc.AjusteDispositivo()),
      fuenteTitulo_("Times New Roman", -6 * 10, 0), fuenteTexto_("Times New Roman", -4 * 10, 0)
{
    if (escala_ < 1.0 && escala_ > 0.0) {
        anchoMm_ = static_cast<int32_t>(anchoMm / escala_);
        altoMm_ = static_cast<int32_t>(altoMm / escala_);
    }
    PonEscala();
    dc_.PonModoMapeo(plataforma::MM_LOMETRIC);
    dc_.PonModoFondo(plataforma::TRANSPARENT);
    rectangulo_ = {kMargenMm * unidadesMm_, -kMargenMm * unidadesMm_,
                   (anchoMm_ - kMargenMm) * unidadesMm_, (kMargenMm - altoMm_) * unidadesMm_};
    PaginaInforme() = 1;
}

Informe::~Informe() = default;

void Informe::IniciaPagina()
{
    if (impresora_)
        impresora_->IniciaPagina();
    PonEscala();
    dc_.PonModoMapeo(plataforma::MM_LOMETRIC);
}

void Informe::PonEscala()
{
    if (escala_ < 1.0 && escala_ > 0.0)
        dc_.PonAjusteDispositivo(QTransform::fromScale(escala_, escala_) * ajusteBase_);
}

void Informe::TerminaPagina()
{
    if (impresora_)
        impresora_->TerminaPagina();
}

void Informe::NuevaPagina(std::string_view proyecto, std::optional<std::string_view> plano)
{
    IniciaPagina();
    MarcoPagina(proyecto, plano, PaginaInforme()++);
}

void Informe::NuevaPaginaPlano()
{
    const std::optional<std::string> plano = NombrePlanoInforme();
    NuevaPagina(NombreProyectoInforme(), plano ? std::optional<std::string_view>(*plano) : std::nullopt);
}

void Informe::MarcoPagina(std::string_view proyecto, std::optional<std::string_view> plano,
                          int pagina)
{
    const Rectangulo& r = rectangulo_;
    const int32_t banda = 5 * unidadesMm_;
    const int32_t medio = (r.izquierda + r.derecha) / 2;
    TipoFuente fuente("Times New Roman", static_cast<int32_t>(-2.5 * unidadesMm_), 0);
    fuente.PonPeso(700);
    fuente.Selecciona(dc_);

    dc_.DibujaRectangulo(r);
    dc_.MueveA(r.izquierda, r.arriba - banda);
    dc_.LineaA(r.derecha, r.arriba - banda);
    dc_.MueveA(r.izquierda, r.abajo + banda);
    dc_.LineaA(r.derecha, r.abajo + banda);

    const int32_t yh = r.arriba - (banda - AltoTexto(dc_)) / 2 - AscensoTexto(dc_);
    ImprimeTextoAlineado(dc_, r.izquierda + banda, yh, common::TextoPorId(116), r.derecha, 0);
    fuente.PonPeso(300);
    fuente.PonCursiva(1);
    // A name wider than the left half loses what does not fit.
    ImprimeTexto(dc_, -1, -1, proyecto, medio);
    if (plano) {
        ImprimeTextoAlineado(dc_, -1, -1, *plano, r.derecha - banda, 2);
        fuente.PonCursiva(0);
        fuente.PonPeso(700);
        ImprimeTextoAlineado(dc_, medio, CursorTextoY(), common::TextoPorId(117), CursorTextoX(), 2);
    }
    fuente.PonCursiva(0);
    fuente.PonPeso(400);
    // Half the band in whole millimetres: 2 mm above the bottom line.
    ImprimeTextoAlineado(dc_, r.izquierda, r.abajo + 5 / 2 * unidadesMm_,
                         TextoIdConValores(118, {std::to_string(pagina)}), r.derecha, 6);
    fuente.Libera();
}

void Informe::Nota(const std::string& texto, double mm, int32_t pasoMm)
{
    TipoFuente fuente("Times New Roman", -3 * unidadesMm_, 0);
    fuente.Selecciona(dc_);
    const Rectangulo& r = rectangulo_;
    int32_t y = static_cast<int32_t>(r.abajo + unidadesMm_ * mm);
    RestoTexto resto = std::string_view(texto);
    while (resto) {
        resto = ImprimeTextoAlineado(dc_, r.izquierda + 30, y, *resto, r.derecha - 30, 0);
        y -= pasoMm * unidadesMm_;
    }
    fuente.Libera();
}

int32_t Informe::LineasCentradas(std::string_view texto, int32_t izquierda, int32_t y, int32_t derecha)
{
    RestoTexto resto = texto;
    while ((resto = ImprimeTextoAlineado(dc_, izquierda, y, *resto, derecha, 6)))
        y -= 6 * unidadesMm_;
    return y;
}

int32_t Informe::LineasNota(std::string_view texto)
{
    TipoFuente fuente("Times New Roman", -3 * unidadesMm_, 0);
    fuente.Selecciona(dc_);
    const int32_t n = LineasImpresas(dc_, rectangulo_.izquierda + 30, texto, rectangulo_.derecha - 30);
    fuente.Libera();
    return n;
}

void Informe::PasaNotasSiNoCaben(int32_t y, double mm)
{
    // The notes' 3 mm letters, then the body text's descent and a clear millimetre.
    if (y >= rectangulo_.abajo + static_cast<int32_t>(unidadesMm_ * (mm + 3 + 2)))
        return;
    TerminaPagina();
    NuevaPaginaPlano();
}

void Informe::NotaPrecio(double mm)
{
    Nota(RellenaTexto("(*) %s", {common::TextoPorId(360)}), mm, 3);
}

double Informe::ElevacionNotaCatalogo()
{
    return 4.0 * std::max(0, LineasNota(TextoNotaCatalogo(1)) - 1);
}

void Informe::ImprimeNota(int numero, double mm)
{
    // Run down from its line, a long description would overprint the page number in the
    // footer band: its last line stays on its line instead.
    const std::string texto = TextoNotaCatalogo(numero);
    Nota(texto, mm + 4.0 * std::max(0, LineasNota(texto) - 1), 4);
}

void Informe::NotaNormativa(int numero, double mm)
{
    Nota(TextoIdConValores(372, {std::to_string(numero)}), mm, 3);
}

void Informe::ImprimeNotaTexto(int numero, double mm, std::optional<std::string_view> texto)
{
    if (texto)
        Nota(TextoIdConValores(452, {std::to_string(numero), *texto}), mm, 3);
}

} // namespace reports
