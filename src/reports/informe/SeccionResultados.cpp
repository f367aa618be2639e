/*
 * Prints and writes as RTF the results of a calculation grid (values and isolux curves) and the
 * volumetric result drawn from two grids. Titles, general lines and table rows come from shared
 * helpers, so the paper and RTF forms differ only in layout. On paper, PaginaConImagen opens the
 * page and returns the room for the picture, Tabla draws the rows, and each section adds its notes
 * and closes the page. In RTF, Titulo sets up the font that the rest of the section goes on
 * changing, and a failure flag is passed along by reference. A section whose grid is missing
 * produces nothing.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/Leyenda.h"
#include "reports/informe/ResultadosInforme.h"
#include "reports/informe/SeccionPlano.h"
#include "reports/informe/TextoFormateado.h"
#include "reports/informe/VistasInforme.h"

#include "calculation/Calculo.h"
#include "calculation/Trama.h"
#include "common/Textos.h"
#include "reports/texto/SalidaTexto.h"

#include <algorithm>

using plataforma::Rectangulo;

namespace reports {

namespace {

// Table columns, millimetres from the page's origin: label, objective, objective of the
// covered area (wider), result, end.
struct ColumnasTabla {
    // In whole millimetres and in rising order; Tabla multiplies them by the drawing units per
    // millimetre.
    int32_t etiqueta, objetivo, finObjetivo, resultado, fin;
};
// On the grid page the label may run from 75 to 110 mm, the objective from 110 to 130 (145 for the
// covered area) and the result from 145 to 185.
constexpr ColumnasTabla kColumnasTramas{75, 110, 130, 145, 185};
constexpr ColumnasTabla kColumnasVolumen{45, 77, 105, 120, 155};

// A result page of the current plan: frame, title and the picture's rectangle, from
// 25 mm below the top to `margenMm` above the bottom.
Rectangulo PaginaConImagen(Informe& informe, const std::string& titulo, int32_t margenMm)
{
    const int32_t mm = informe.UnidadesMm();
    const Rectangulo& R = informe.RectanguloImprimible();
    // The page is left open on return: the caller draws into it and must finish with
    // TerminaPagina. The title font is already released.
    informe.NuevaPaginaPlano();
    informe.FuenteTitulo().PonPeso(700);
    informe.FuenteTitulo().Selecciona(informe.Dc());
    ImprimeTextoAlineado(informe.Dc(), R.izquierda, R.arriba - 20 * mm, titulo, R.derecha, 6);
    informe.FuenteTitulo().Libera();
    return {R.izquierda + 5 * mm, R.arriba - 25 * mm, R.derecha - 5 * mm, R.abajo + margenMm * mm};
}

// Head and rows of a table with the body font selected, the head's baseline at y; the
// rows start 10 mm below it, `pasoMm` apart.
void Tabla(Informe& informe, const ColumnasTabla& c, int32_t y, const std::vector<FilaResultado>& filas,
           int32_t pasoMm)
{
    plataforma::ContextoDibujo& dc = informe.Dc();
    const int32_t mm = informe.UnidadesMm();
    // Underlining covers the head only and is switched off before the first row.
    informe.FuenteTexto().PonSubrayado(1);
    ImprimeTextoAlineado(dc, c.etiqueta * mm, y, common::TextoPorId(364), c.resultado * mm, 6);
    ImprimeTextoAlineado(dc, c.resultado * mm, y, common::TextoPorId(365), c.fin * mm, 0);
    informe.FuenteTexto().PonSubrayado(0);
    y -= 10 * mm;
    // Every cell whole: one wider than its column runs on up to the next cell, the result
    // up to the printable edge (or the grid table's end, where that is further).
    const int32_t finResultado = std::max(kColumnasTramas.fin * mm, informe.RectanguloImprimible().derecha);
    for (const FilaResultado& f : filas) {
        // The mean illuminance has no objective: its label takes the room; the covered
        // area's objective is the longest.
        const int32_t finEtiqueta = (f.id == 370 ? c.finObjetivo : c.objetivo) * mm;
        ImprimeCelda(dc, c.etiqueta * mm, y, f.etiqueta, finEtiqueta, finEtiqueta);
        ImprimeCelda(dc, c.objetivo * mm, y, f.objetivo, (f.id == 371 ? c.resultado : c.finObjetivo) * mm,
                     c.resultado * mm);
        ImprimeCelda(dc, c.resultado * mm, y, f.resultado, c.fin * mm, finResultado);
        y -= pasoMm * mm;
    }
}

} // namespace

// ---------------------------------------------------------------- printed

void Informe::ImprimeTramas(calculation::Trama* trama)
{
    // Checked before any page is opened, so a missing grid leaves no blank page in the report.
    if (!trama)
        return;
    const int32_t mm = unidadesMm_;
    const Rectangulo& R = rectangulo_;
    // The 100 mm kept under the picture hold the legend (from 90 down to 70 mm above the bottom
    // edge), the results from 65 mm down, and the notes.
    const Rectangulo imagen = PaginaConImagen(*this, TituloTramas(*trama), 100);
    if (VistasInforme* vistas = ObtenVistasInforme()) {
        vistas->DibujaTramasInforme(dc_, imagen, trama);
        vistas->DibujaEjes(dc_, true);
    }
    const Rectangulo leyenda{R.derecha - 95 * mm, imagen.abajo - 10 * mm, R.derecha - 5 * mm,
                             imagen.abajo - 30 * mm};
    DibujaLeyenda(dc_, leyenda.izquierda, leyenda.arriba, leyenda.derecha, leyenda.abajo);
    ResultadosArea(trama, R.izquierda, leyenda.abajo - 5 * mm, R.derecha, leyenda.abajo - 55 * mm);
    NotaNormativa(1, 13.0 + ElevacionNotaCatalogo());
    ImprimeNota(2, 6.0);
    TerminaPagina();
}

// Stacks the general lines and the table from `arriba` down; the bottom edge plays no part. With a
// maintenance line, the resolution comes 5 mm lower, the table head 12 mm and the first row 22 mm
// below `arriba`; without it everything moves up 5 mm.
void Informe::ResultadosArea(calculation::Trama* trama, int32_t izquierda, int32_t arriba, int32_t derecha,
                             int32_t)
{
    if (!trama)
        return;
    const int32_t mm = unidadesMm_;
    const common::Objetivos objetivos = ObjetivosInforme();
    int32_t y = arriba;
    // Tabla draws with whatever font is selected, so the body font must stay selected until it
    // returns.
    fuenteTexto_.Selecciona(dc_);
    if (const auto linea = LineaMantenimiento(objetivos)) {
        ImprimeTextoAlineado(dc_, izquierda + 5 * mm, y, *linea, derecha, 0);
        y -= 5 * mm;
    }
    ImprimeTextoAlineado(dc_, izquierda + 5 * mm, y, LineaResolucion(*trama), derecha, 0);
    Tabla(*this, kColumnasTramas, y - 7 * mm, FilasTramas(objetivos, DatosTrama(*trama)), 5);
    fuenteTexto_.Libera();
}

void Informe::ImprimeIsolux(calculation::Trama* trama)
{
    if (!trama)
        return;
    const int32_t mm = unidadesMm_;
    const Rectangulo& R = rectangulo_;
    // Without a legend or a table, 50 mm under the picture are enough for two lines of text and
    // the notes.
    const Rectangulo imagen = PaginaConImagen(*this, TituloIsolux(*trama), 50);
    if (VistasInforme* vistas = ObtenVistasInforme()) {
        vistas->DibujaIsoluxInforme(dc_, imagen, trama);
        vistas->DibujaEjes(dc_, true);
    }
    fuenteTexto_.Selecciona(dc_);
    if (const auto linea = LineaMantenimiento(ObjetivosInforme()))
        ImprimeTextoAlineado(dc_, R.izquierda + 5 * mm, imagen.abajo - 5 * mm, *linea, R.derecha - 5 * mm, 0);
    // Fixed at 10 mm below the picture whether or not there is a maintenance line, unlike in
    // ResultadosArea, where the lines close up.
    ImprimeTextoAlineado(dc_, R.izquierda + 5 * mm, imagen.abajo - 10 * mm, LineaResolucion(*trama),
                         R.derecha - 5 * mm, 0);
    fuenteTexto_.Libera();
    // The first note rises by the extra height of the catalogue note below it, which stays at 6
    // mm.
    NotaNormativa(1, 13.0 + ElevacionNotaCatalogo());
    ImprimeNota(2, 6.0);
    TerminaPagina();
}

void Informe::ImprimeResultadoVolumetrico()
{
    calculation::Trama* plano1 = calculation::TramaPlano1();
    calculation::Trama* plano2 = calculation::TramaPlano2();
    // The volume figures compare two planes, so one grid alone is not enough; nothing is printed
    // until both exist.
    if (!plano1 || !plano2)
        return;
    const int32_t mm = unidadesMm_;
    const Rectangulo& R = rectangulo_;
    NuevaPaginaPlano();
    fuenteTitulo_.PonPeso(700);
    fuenteTitulo_.Selecciona(dc_);
    // The title may take several lines. The table is placed from the height that comes back, so
    // that a longer title pushes it down instead of running into it.
    const int32_t y = LineasCentradas(TituloVolumen(*plano1, *plano2), R.izquierda + 15 * mm, R.arriba - 20 * mm,
                                      R.derecha - 15 * mm);
    fuenteTitulo_.Libera();

    fuenteTexto_.Selecciona(dc_);
    Tabla(*this, kColumnasVolumen, y - 30 * mm, FilasVolumen(ObjetivosInforme(), DatosVolumen(*plano1, *plano2)), 6);
    NotaNormativa(1, 13.0 + ElevacionNotaCatalogo());
    ImprimeNota(2, 6.0);
    fuenteTexto_.Libera();
    TerminaPagina();
}

// ---------------------------------------------------------------- RTF

namespace {

std::string E(std::string_view texto) { return EscapaTextoRTF(texto); }

// The section's title in the text face, 20 points bold; the current font is left for the rest.
FuenteRTF& Titulo(InformeRTF& rtf, const std::string& titulo, double sangria, double ancho, int& fallo)
{
    rtf.EligeFuente(kCaraTextoRTF);
    FuenteRTF& fuente = *rtf.FuenteActual();
    fuente.PonTamano(20);
    fuente.PonNegrita(true);
    fallo |= rtf.EscribeParrafo(E(titulo), sangria, ancho, 2.0, 0, "Centro");
    return fuente;
}

// Notes 1 and 2 in 8 points, the first `antes` cm below what precedes it.
void Notas(InformeRTF& rtf, FuenteRTF& fuente, double antes, int& fallo)
{
    fuente.PonTamano(8);
    fallo |= rtf.EscribeParrafo(E(TextoIdConValores(372, {"1"})), 0.5, 0, antes, 0, "Izquierda");
    fallo |= rtf.EscribeParrafo(E(TextoNotaCatalogo(2)), 0.5, 0, 0.2, 0, "Izquierda");
}

// Replaces the current stops instead of adding to them, so going from the head's stops to those of
// the rows takes a single call.
void Tabulaciones(InformeRTF& rtf, std::initializer_list<double> posiciones)
{
    rtf.LimpiaTabulaciones();
    for (double p : posiciones)
        rtf.AnadeTabulacion(p, "Izquierda");
}

// Already escaped and with its \tab words in place; it must not go through E again. It uses two
// stops, while a row uses three.
std::string CabezaTabla()
{
    return "\\tab " + E(common::TextoPorId(364)) + " \\tab " + E(common::TextoPorId(365));
}

} // namespace

int InformeRTF::EscribeTramas(calculation::Trama* trama)
{
    // A missing grid counts as success with nothing written, not as a failure.
    if (!trama)
        return 0;
    const double w = AnchoPapel() - MargenIzquierdo() - MargenDerecho();
    const double h = AltoPapel() - MargenSuperior() - MargenInferior();
    int fallo = 0;
    FuenteRTF& fuente = Titulo(*this, TituloTramas(*trama), 0, 0, fallo);
    fallo |= TerminaParrafo();
    // The picture fills from 4.0 to h - 10 and the legend takes over from there to h - 7.5. With h
    // = 25 that is 4.0 to 15.0 and 15.0 to 17.5. The corners go in as left, top, right, bottom on
    // creation, but as left, right, top, bottom on writing.
    fallo |= EscribeMetaficheroMejorado(CreaMetaficheroTramas(0, 4.0, w - 0.5, h - 10.0, trama), 0, w - 0.5, 4.0,
                                        h - 10.0);
    fallo |= EscribeMetaficheroHandle(CreaMetaficheroLeyenda(this, 7.0, h - 10.0, 16.0, h - 7.5), 7.0, 16.0,
                                      h - 10.0, h - 7.5);

    const common::Objetivos objetivos = ObjetivosInforme();
    fuente.PonTamano(12);
    fuente.PonNegrita(false);
    fallo |= EscribeParrafo(E(LineaMantenimiento(objetivos).value_or("")), 0.5, 0, 2.7, 0, "Izquierda");
    fallo |= EscribeParrafo(E(LineaResolucion(*trama)), 0.5, 0, 0, 0, "Izquierda");
    fallo |= TerminaParrafo();

    Tabulaciones(*this, {8.5, 13.0});
    fuente.PonSubrayado(true);
    fallo |= EscribeLineaTabulada(CabezaTabla(), 0, 0);
    fallo |= TerminaParrafo();
    // The last stop, 13.0, is the same as the head's, so the results stand under their heading;
    // the first stop serves the label, which has none.
    Tabulaciones(*this, {6.0, 9.5, 13.0});
    fuente.PonSubrayado(false);
    for (const FilaResultado& f : FilasTramas(objetivos, DatosTrama(*trama)))
        fallo |= EscribeLineaTabulada(
            "\\tab " + E(f.etiqueta) + "\\tab " + E(f.objetivo) + "\\tab " + E(f.resultado), 0, 0);
    // Cleared so that the table's stops do not carry over into the notes.
    LimpiaTabulaciones();
    Notas(*this, fuente, 1.3, fallo);
    return fallo ? 2 : 0;
}

int InformeRTF::EscribeIsolux(calculation::Trama* trama)
{
    if (!trama)
        return 0;
    const double w = AnchoPapel() - MargenIzquierdo() - MargenDerecho();
    const double h = AltoPapel() - MargenSuperior() - MargenInferior();
    int fallo = 0;
    FuenteRTF& fuente = Titulo(*this, TituloIsolux(*trama), 0, 0, fallo);
    fallo |= TerminaParrafo();
    fallo |= EscribeMetaficheroMejorado(CreaMetaficheroIsolux(0, 4.0, w - 0.5, h - 5.0, trama), 0, w - 0.5, 4.0,
                                        h - 5.0);
    fuente.PonTamano(12);
    fuente.PonNegrita(false);
    // Written even when there is no maintenance line: the blank keeps a paragraph in its place,
    // and the resolution and notes stay where they were.
    fallo |= EscribeParrafo(E(LineaMantenimiento(ObjetivosInforme()).value_or(" ")), 0.5, 0, 0, 0, "Izquierda");
    fallo |= EscribeParrafo(E(LineaResolucion(*trama)), 0.5, 0, 0, 0, "Izquierda");
    Notas(*this, fuente, 2.4, fallo);
    return fallo ? 2 : 0;
}

int InformeRTF::EscribeResultadoVolumetrico()
{
    calculation::Trama* plano1 = calculation::TramaPlano1();
    calculation::Trama* plano2 = calculation::TramaPlano2();
    if (!plano1 || !plano2)
        return 0;
    int fallo = 0;
    // The only title here given an indent and a width of its own; the other two pass 0 for both.
    FuenteRTF& fuente = Titulo(*this, TituloVolumen(*plano1, *plano2), 0.75, 17.25, fallo);
    fuente.PonTamano(12);
    fuente.PonNegrita(false);
    fuente.PonSubrayado(true);
    Tabulaciones(*this, {5.5, 10.0});
    fallo |= EscribeLineaTabulada(CabezaTabla(), 2.5, 0);
    Tabulaciones(*this, {3.0, 6.5, 10.0});
    fuente.PonSubrayado(false);
    // The first row stands 1.0 below the head and the following ones 0.5 apart, so the value drops
    // after the first pass.
    double antes = 1.0;
    for (const FilaResultado& f : FilasVolumen(ObjetivosInforme(), DatosVolumen(*plano1, *plano2))) {
        fallo |= EscribeLineaTabulada(
            "\\tab " + E(f.etiqueta) + " \\tab " + E(f.objetivo) + " \\tab " + E(f.resultado), antes, 0);
        antes = 0.5;
    }
    LimpiaTabulaciones();
    // No picture fills this page, so the large space before the first note is what sends the notes
    // towards its foot.
    Notas(*this, fuente, 14.7, fallo);
    return fallo ? 2 : 0;
}

} // namespace reports
