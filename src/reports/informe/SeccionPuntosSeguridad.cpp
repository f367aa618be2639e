/*
 * Produces the safety-points section twice over, drawn on pages through Informe and written as RTF
 * through InformeRTF. Both outputs take their rows from FilasPuntosSeguridad, which turns the
 * plan's points into ready text, so a missing value reads the same in either. The printed path
 * draws title, picture and table head, then opens further pages as the rows use up the room, and
 * puts the notes on each page before closing it. The RTF path gathers failures in one flag and
 * carries on. With no rows, both give a title and a message in place of picture and table.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/PuntosSeguridadInforme.h"
#include "reports/informe/SeccionPlano.h"
#include "reports/informe/TextoFormateado.h"
#include "reports/informe/VistasInforme.h"

#include "common/Objetivos.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Numeros.h"
#include "reports/texto/SalidaTexto.h"

using plataforma::Rectangulo;

namespace reports {

namespace {

constexpr const char* kSinValor = "----";
// Seven edges bound six columns: cell i runs from kColumnas[i] to kColumnas[i + 1]. They go to the
// drawing calls as they stand, while the vertical distances are multiplied by unidadesMm_.
constexpr int32_t kColumnas[7] = {350, 500, 650, 800, 1000, 1200, 1400};

// Coordinates come straight here, so a negative x prints as a number; the test for a missing value
// is made by the caller, and only for lux figures.
std::string Dos(double v) { return plataforma::FormatoC("%.2lf", v); }

// A missing plan and a plan without points to list both give an empty vector, so the callers need
// a single test for the "nothing to show" page.
std::vector<FilaPuntoSeguridad> FilasActuales()
{
    const common::Plano* plano = common::ObtenPlanoActual();
    return plano ? FilasPuntosSeguridad(*plano, common::ObtenObjetivosPlano())
                 : std::vector<FilaPuntoSeguridad>{};
}

} // namespace

std::vector<FilaPuntoSeguridad> FilasPuntosSeguridad(const common::Plano& plano,
                                                     const common::Objetivos* objetivos)
{
    std::vector<FilaPuntoSeguridad> filas;
    // A negative objective means "none", so -1 stands in when there are no objectives at all and
    // the choice below needs no null test.
    const double delPlano = objetivos ? objetivos->luxPuntosSeguridad : -1.0;
    for (const common::PuntoSeguridad& p : plano.puntosSeguridad) {
        if (p.tipo == common::PuntoPrueba)
            continue;
        FilaPuntoSeguridad f;
        // Numbered from the rows already kept, not from the position in the plan: if the second of
        // three points is a PuntoPrueba, the others are still 1 and 2.
        f.numero = static_cast<int>(filas.size()) + 1;
        f.x = p.x;
        f.y = p.y;
        f.h = p.h;
        f.resultado = p.lux < 0 ? kSinValor : Dos(p.lux);
        // The point's own objective wins, then the plan's, then the dashes. With -1 on the point
        // and 5 on the plan the cell reads "5.00"; an objective of 0 counts as set and reads
        // "0.00".
        f.objetivo = p.objetivo >= 0 ? Dos(p.objetivo) : delPlano >= 0 ? Dos(delPlano) : kSinValor;
        filas.push_back(std::move(f));
    }
    return filas;
}

void Informe::NotaAlturaPuntoSeguridad(double mm)
{
    // The "(*)" answers the asterisk that TablaPuntosSeguridad appends to the heading of the
    // result column.
    Nota(RellenaTexto("(*) %s", {common::TextoPorId(388)}), mm, 3);
}

// Draws the three-line table head from r.arriba downwards and hands back in r.arriba the baseline
// of its last line, 12 mm lower (5 + 7). The heading over c[1] to c[4] spans the x, y and h
// columns.
void Informe::TablaPuntosSeguridad(Rectangulo& r, const int32_t c[7])
{
    const int32_t mm = unidadesMm_;
    int32_t y = r.arriba;
    fuenteTexto_.Selecciona(dc_);
    fuenteTexto_.PonPeso(700);
    fuenteTexto_.PonSubrayado(1);
    ImprimeTextoAlineado(dc_, c[0], y, common::TextoPorId(131), c[1], 6);
    ImprimeTextoAlineado(dc_, c[1], y, common::TextoPorId(139), c[4], 6);
    ImprimeTextoAlineado(dc_, c[4], y, common::TextoPorId(385) + "*", c[5], 6);
    ImprimeTextoAlineado(dc_, c[5], y, common::TextoPorId(386), c[6], 6);
    y -= 5 * mm;
    fuenteTexto_.PonPeso(400);
    fuenteTexto_.PonSubrayado(0);
    ImprimeTextoAlineado(dc_, c[1], y, "(m.)", c[4], 6);
    ImprimeTextoAlineado(dc_, c[4], y, "(lx.)", c[5], 6);
    ImprimeTextoAlineado(dc_, c[5], y, "(lx.)", c[6], 6);
    fuenteTexto_.PonPeso(700);
    y -= 7 * mm;
    ImprimeTextoAlineado(dc_, c[1], y, "x", c[2], 6);
    ImprimeTextoAlineado(dc_, c[2], y, "y", c[3], 6);
    ImprimeTextoAlineado(dc_, c[3], y, "h", c[4], 6);
    fuenteTexto_.Libera();
    r.arriba = y;
}

void Informe::ImprimePuntosSeguridad()
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& R = rectangulo_;
    const std::string proyecto = NombreProyectoInforme();
    const std::optional<std::string> plano = NombrePlanoInforme();
    const std::vector<FilaPuntoSeguridad> filas = FilasActuales();

    NuevaPagina(proyecto, plano);
    fuenteTitulo_.PonPeso(700);
    fuenteTitulo_.Selecciona(dc_);
    int32_t y = R.arriba - 20 * mm;
    const std::string titulo = common::TextoPorId(381).substr(0, 1023);
    y = LineasCentradas(titulo, R.izquierda + 20 * mm, y, R.derecha - 20 * mm);
    if (filas.empty()) {
        fuenteTitulo_.PonPeso(400);
        // A text wider than the page goes on below rather than losing its end.
        LineasCentradas(common::TextoPorId(382), R.izquierda, y - 50 * mm, R.derecha);
        fuenteTitulo_.Libera();
        TerminaPagina();
        return;
    }

    const Rectangulo imagen{R.izquierda + 5 * mm, R.arriba - 30 * mm, R.derecha - 5 * mm,
                            R.arriba - 110 * mm};
    if (VistasInforme* vistas = ObtenVistasInforme())
        vistas->DibujaPuntosSeguridadInforme(dc_, imagen);
    y = imagen.abajo - 30 * mm;
    ImprimeTextoAlineado(dc_, R.izquierda, y, common::TextoPorId(383), R.derecha, 6);
    fuenteTitulo_.Libera();

    auto cabeza = [&](int32_t arriba) {
        // A copy, because TablaPuntosSeguridad moves the top edge of the rectangle it is given and
        // R refers to the member shared by the whole report.
        Rectangulo t = R;
        t.arriba = arriba;
        TablaPuntosSeguridad(t, kColumnas);
        // The head leaves the body font bold and released, so it is set to normal weight and
        // selected again before any row is drawn.
        fuenteTexto_.PonPeso(400);
        fuenteTexto_.Selecciona(dc_);
        // The head takes 12 mm and 5 mm more are left here. With a further 7 mm before each row, a
        // head at 20 mm below the top puts the first row at 44 mm.
        return t.arriba - 5 * mm;
    };
    // The notes above a catalogue note of several lines rise with it; the rows leave room.
    const double elevacion = ElevacionNotaCatalogo();
    auto notas = [&] {
        NotaAlturaPuntoSeguridad(18.0 + elevacion);
        NotaNormativa(1, 13.0 + elevacion);
        ImprimeNota(2, 6.0);
    };
    y = cabeza(y - 15 * mm);
    for (const FilaPuntoSeguridad& f : filas) {
        // y is still the previous baseline; the new row would stand 7 mm lower, and another 7 mm
        // is kept beneath it. Without elevation a row is therefore drawn only if its baseline is
        // at least 27 mm above the bottom edge, clear of the notes that start at 18 mm.
        if (y - 14 * mm < R.abajo + 20 * mm + static_cast<int32_t>(elevacion * mm)) {
            fuenteTexto_.Libera();
            // The notes belong to the page being left, so they must be drawn before TerminaPagina;
            // the new page then repeats the table head.
            notas();
            TerminaPagina();
            NuevaPagina(proyecto, plano);
            y = cabeza(R.arriba - 20 * mm);
        }
        y -= 7 * mm;
        const std::string celdas[6] = {std::to_string(f.numero), Dos(f.x), Dos(f.y), Dos(f.h),
                                       f.resultado, f.objetivo};
        for (int i = 0; i < 6; ++i)
            ImprimeTextoAlineado(dc_, kColumnas[i], y, celdas[i], kColumnas[i + 1], 6);
    }
    fuenteTexto_.Libera();
    notas();
    TerminaPagina();
}

// Returns 0 on success and 2 if any of the collected writes failed; a failure does not stop the
// remaining ones.
int InformeRTF::EscribePuntosSeguridad()
{
    int fallo = 0;
    auto T = [](int id) { return EscapaTextoRTF(common::TextoPorId(id)); };
    EligeFuente(kCaraTextoRTF);
    FuenteRTF* fuente = FuenteActual();
    fuente->PonTamano(20);
    fuente->PonNegrita(true);
    fallo |= EscribeParrafo(T(381), 0, 0, 2.0, 0.5, "Centro");
    const std::vector<FilaPuntoSeguridad> filas = FilasActuales();
    if (filas.empty()) {
        fuente->PonNegrita(false);
        fallo |= EscribeParrafo(T(382), 0, 0, 3.0, 0, "Centro");
        return fallo ? 2 : 0;
    }

    const double w = AnchoPapel() - MargenIzquierdo() - MargenDerecho();
    const plataforma::MetaficheroMejorado imagen = CreaMetaficheroPuntosSeguridad(0, 5.0, w, 13.0);
    // The edges go in a different order here: the picture is created with left, top, right,
    // bottom, but written with left, right, top, bottom.
    fallo |= EscribeMetaficheroMejorado(imagen, 0, w, 5.0, 13.0);
    fallo |= EscribeParrafo(T(383), 0, 0, 0.5, 0.5, "Centro");
    fallo |= TerminaParrafo();

    const int blanco = EligeColor(255, 255, 255);
    AnadeColumna("Arriba", "Derecha", 3.0);
    AnadeColumna("Arriba", "Centro", 4.5);
    AnadeColumna("Arriba", "Centro", 2.5);
    AnadeColumna("Arriba", "Centro", 2.5);
    fallo |= IniciaTabla(blanco, "Izquierda");
    fuente->PonTamano(12);
    fuente->PonNegrita(true);
    fuente->PonSubrayado(true);
    for (int i = 1; i <= 4; ++i)
        fallo |= EscribeCeldaCabecera(i, std::nullopt);
    // Each text is escaped on its own and the \par words are joined in afterwards; escaping the
    // whole string would turn the paragraph breaks into visible text.
    const std::string notas =
        T(388) + " \\par \\par " +
        EscapaTextoRTF(TextoIdConValores(372, {"1"})) + " \\par \\par " +
        EscapaTextoRTF(TextoNotaCatalogo(2));
    fallo |= EscribeCeldaCabecera(1, T(131));
    fallo |= EscribeCeldaCabecera(2, T(139));
    fallo |= EscribeCeldaCabecera(3, T(385) + NotaPieAsterisco(notas));
    fallo |= EscribeCeldaCabecera(4, T(386));
    fuente->PonTamano(10);
    fuente->PonNegrita(false);
    fuente->PonSubrayado(false);
    fallo |= EscribeCeldaCabecera(1, " ");
    fallo |= EscribeCeldaCabecera(2, "(m.)");
    fallo |= EscribeCeldaCabecera(3, "(lx.)");
    fallo |= EscribeCeldaCabecera(4, "(lx.)");
    for (int i = 1; i <= 4; ++i)
        fallo |= EscribeCeldaCabecera(i, " ");
    LimpiaColumnas();
    TerminaTabla();

    // A second table, since the rows need six columns where the headings had four. The three 1.5
    // columns add up to the 4.5 of the heading above them, so both tables are 12.5 wide and their
    // edges line up.
    AnadeColumna("Centro", "Derecha", 3.0);
    for (int i = 0; i < 3; ++i)
        AnadeColumna("Centro", "Centro", 1.5);
    AnadeColumna("Centro", "Centro", 2.5);
    AnadeColumna("Centro", "Centro", 2.5);
    fallo |= IniciaTabla(blanco, "Izquierda");
    fuente->PonNegrita(true);
    fuente->PonTamano(12);
    const char* cabeza[6] = {" ", "x", "y", "h", " ", " "};
    for (int i = 0; i < 6; ++i)
        fallo |= EscribeCeldaCabecera(i + 1, cabeza[i]);
    for (int i = 1; i <= 6; ++i)
        fallo |= EscribeCeldaCabecera(i, " ");
    fuente->PonNegrita(false);
    for (const FilaPuntoSeguridad& f : filas) {
        const std::string celdas[6] = {std::to_string(f.numero), Dos(f.x), Dos(f.y), Dos(f.h),
                                       f.resultado, f.objetivo};
        for (int i = 0; i < 6; ++i)
            fallo |= EscribeCelda(i + 1, celdas[i]);
        for (int i = 1; i <= 6; ++i)
            fallo |= EscribeCelda(i, " ");
    }
    LimpiaColumnas();
    TerminaTabla();
    return fallo ? 2 : 0;
}

} // namespace reports
