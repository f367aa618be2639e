/*
 * Reports the illuminance results along each route of the current plan, as printed pages and as
 * RTF. Both outputs walk the routes from 1 to n, show a plan view and a graph, and print a table
 * whose cells come from Celdas, which asks the calculation for the figures, and
 * CalculaCeldasRecorrido, which turns them into text. Datos supplies the general lines on height,
 * resolution and maintenance. A negative figure stands for "no value" throughout and appears as
 * dashes. Without routes there is one title and a message.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/RecorridosInforme.h"
#include "reports/informe/ResultadosInforme.h"
#include "reports/informe/SeccionPlano.h"
#include "reports/informe/TextoFormateado.h"
#include "reports/informe/VistasInforme.h"

#include "calculation/Recorridos.h"
#include "calculation/Trama.h"
#include "common/Geometria.h"
#include "common/Objetivos.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Numeros.h"
#include "reports/texto/SalidaTexto.h"

#include <algorithm>

using plataforma::Rectangulo;

namespace reports {

namespace {

constexpr const char* kSinValor = "----";

// The format is applied only to values from 0 up, so -1 from a missing grid or an unset objective
// becomes dashes, while a real 0 is printed.
std::string Valor(const char* formato, double v)
{
    return v < 0 ? kSinValor : plataforma::FormatoC(formato, v);
}

// No plan counts as no routes, which sends both outputs to their message page.
int NumRecorridos()
{
    common::Plano* plano = common::ObtenPlanoActual();
    return plano ? common::NumElementosTipo(&plano->elementos, common::ElementoRecorrido) : 0;
}

// The route's figures on the plane-1 grid; -1 each without a grid.
CeldasRecorrido Celdas(int recorrido, const calculation::Trama* trama)
{
    const common::Plano* plano = common::ObtenPlanoActual();
    double minimo = -1, maximo = -1, uniformidad = -1, cubierto = -1;
    if (plano && trama) {
        minimo = calculation::LuxMinRecorrido(*trama, *trama, *plano, recorrido);
        maximo = calculation::LuxMaxRecorrido(*trama, *trama, *plano, recorrido);
        uniformidad = calculation::UniformidadRecorrido(*trama, *trama, *plano, recorrido);
        cubierto = calculation::CubiertoRecorrido(*trama, *trama, *plano, recorrido);
    }
    // Also called when there is no grid: the objectives are still filled in, and only the measured
    // cells become dashes.
    return CalculaCeldasRecorrido(ObjetivosInforme(), minimo, maximo, uniformidad, cubierto);
}

struct DatosCalculo {
    std::string altura, resolucion;
    std::optional<std::string> mantenimiento;
};

// Without a grid, height and resolution read "0.00 m." rather than dashes.
DatosCalculo Datos(const calculation::Trama* trama)
{
    DatosCalculo d;
    d.altura = plataforma::FormatoC("%.2lf m.", trama ? trama->altura : 0.0);
    d.resolucion = plataforma::FormatoC("%.2lf m.", trama ? trama->paso : 0.0);
    const double factor = ObjetivosInforme().factorMantenimiento;
    // Exactly -1.0 marks an unset factor. The optional then stays empty, and each output decides
    // what to do with the line.
    if (factor != -1.0)
        d.mantenimiento = plataforma::FormatoC("%.3lf", factor);
    return d;
}

std::string Nota1() { return TextoIdConValores(372, {"1"}); }

} // namespace

// Pure conversion from figures to cell text, with no access to plan or grid. objetivoCubierto and
// cubierto are filled together or not at all, so callers test the first and may then dereference
// both.
CeldasRecorrido CalculaCeldasRecorrido(const common::Objetivos& o, double minimo, double maximo,
                                       double uniformidad, double cubierto)
{
    CeldasRecorrido c;
    c.objetivoUniformidad = Valor("%.1lf mx/mn", o.uniformidadRecorridos);
    c.uniformidad = Valor("%.1lf mx/mn", uniformidad);
    c.objetivoMinimo = Valor("%.2lf lx.", o.luxRecorridos);
    c.minimo = Valor("%.2lf lx.", minimo);
    c.maximo = Valor("%.2lf lx.", maximo);
    // The covered share is measured against the lux objective, so without one the row has no
    // meaning and both cells stay empty. With an objective of 1 and a minimum of 0, a covered
    // figure of 0 reads "0.0 %"; with a minimum of -1 it reads as dashes.
    if (o.luxRecorridos >= 0) {
        c.objetivoCubierto = TextoIdConValores(1025, {plataforma::FormatoC("%.2lf", o.luxRecorridos)});
        // Without a sampled value no length is covered or uncovered.
        c.cubierto = minimo < 0 ? std::string(kSinValor) : Valor("%.1lf %%", cubierto);
    }
    return c;
}

// Draws the data lines and the table downwards from `arriba` and returns the baseline of the last
// row, which the caller needs to place the notes. Only the top edge places the block; the columns
// stand at fixed millimetres from the page's origin.
int32_t Informe::ResultadosRecorrido(int32_t, int32_t arriba, int32_t, int32_t, int recorrido,
                                     calculation::Trama* trama)
{
    const int32_t mm = unidadesMm_;
    const DatosCalculo d = Datos(trama);
    const CeldasRecorrido c = Celdas(recorrido, trama);
    // Selected before the first line because linea measures its labels with the font that is
    // current in dc_.
    fuenteTexto_.Selecciona(dc_);
    fuenteTexto_.PonPeso(400);
    fuenteTexto_.PonSubrayado(0);
    int32_t y = arriba;
    // Values drawn whole from 75 mm, or a blank after a label that reaches that far.
    auto linea = [&](int id, const std::string& valor) {
        const std::string& etiqueta = common::TextoPorId(id);
        // A label 60 mm wide, blank included, ends at 85 mm, so its value starts there instead of
        // at 75 mm.
        const int32_t x = std::max(75 * mm, 25 * mm + dc_.MideTexto(etiqueta + " ").ancho);
        ImprimeTextoAlineado(dc_, 25 * mm, y, etiqueta, x, 0);
        ImprimeTextoAlineado(dc_, x, y, valor, x, 0);
    };
    linea(374, d.altura);
    y -= 5 * mm;
    linea(377, d.resolucion);
    if (d.mantenimiento) {
        y -= 5 * mm;
        linea(376, *d.mantenimiento);
    }
    y -= 5 * mm;
    fuenteTexto_.PonSubrayado(1);
    ImprimeTextoAlineado(dc_, 75 * mm, y, common::TextoPorId(364), 145 * mm, 6);
    ImprimeTextoAlineado(dc_, 145 * mm, y, common::TextoPorId(365), 175 * mm, 6);
    fuenteTexto_.PonSubrayado(0);
    y -= 7 * mm;
    // Every cell whole, running on up to the next one (the result up to the printable edge).
    const int32_t finResultado = std::max(175 * mm, rectangulo_.derecha);
    // Draws at the current y and then steps down 5 mm. `limite` is the objective column's end in
    // millimetres: 145 as a rule, 150 for the longer text of the covered share.
    auto fila = [&](int id, const std::string& objetivo, const std::string& resultado, int32_t limite) {
        ImprimeCelda(dc_, 75 * mm, y, common::TextoPorId(id), 115 * mm, 115 * mm);
        ImprimeCelda(dc_, 115 * mm, y, objetivo, limite * mm, 150 * mm);
        ImprimeCelda(dc_, 150 * mm, y, resultado, 175 * mm, finResultado);
        y -= 5 * mm;
    };
    fila(375, c.objetivoUniformidad, c.uniformidad, 145);
    fila(366, c.objetivoMinimo, c.minimo, 145);
    fila(367, kSinValor, c.maximo, 145);
    if (c.objetivoCubierto)
        fila(1024, *c.objetivoCubierto, *c.cubierto, 150);
    fuenteTexto_.Libera();
    // fila has already stepped past the last row, so the 5 mm are given back. From -210 mm, with
    // maintenance and four rows, the head is at -225, the rows run from -232 to -247, and -247 mm
    // is returned.
    return y + 5 * mm;
}

void Informe::ImprimeRecorridos(calculation::Trama* trama)
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& R = rectangulo_;
    const std::string proyecto = NombreProyectoInforme();
    const std::optional<std::string> plano = NombrePlanoInforme();
    // Opens a page and leaves the title font selected for the caller to release. The weight is set
    // each time, as the message page changes it to normal afterwards.
    auto titulo = [&] {
        NuevaPagina(proyecto, plano);
        fuenteTitulo_.PonPeso(700);
        fuenteTitulo_.Selecciona(dc_);
        ImprimeTextoAlineado(dc_, R.izquierda, R.arriba - 20 * mm, common::TextoPorId(144), R.derecha, 6);
    };
    const int n = NumRecorridos();
    if (n == 0) {
        titulo();
        fuenteTitulo_.PonPeso(400);
        ImprimeTextoAlineado(dc_, R.izquierda, (R.arriba + R.abajo) / 2, common::TextoPorId(147), R.derecha, 6);
        fuenteTitulo_.Libera();
        TerminaPagina();
        return;
    }
    for (int r = 1; r <= n; ++r) {
        titulo();
        fuenteTitulo_.Libera();
        if (VistasInforme* vistas = ObtenVistasInforme()) {
            vistas->DibujaRecorridosInforme(
                dc_, {R.izquierda + 5 * mm, R.arriba - 30 * mm, R.derecha - 5 * mm, R.arriba - 110 * mm}, r);
            // The graph and the results below are placed from the page's origin, whereas the plan
            // view hangs from R.arriba; moving the top margin shifts only the view and the title.
            vistas->DibujaGraficoRecorrido(dc_, {R.izquierda + 10 * mm, -135 * mm, R.derecha - 10 * mm, -205 * mm},
                                           trama, r);
        }
        const int32_t fin = ResultadosRecorrido(R.izquierda, -210 * mm, R.derecha, -245 * mm, r, trama);
        // A long catalogue description lifts the notes into the table on a short page.
        const double notas = 13.0 + ElevacionNotaCatalogo();
        // Needs the table's real end, so it must come after ResultadosRecorrido and before the
        // first note is drawn.
        PasaNotasSiNoCaben(fin, notas);
        NotaNormativa(1, notas);
        ImprimeNota(2, 6.0);
        TerminaPagina();
    }
}

int InformeRTF::EscribeRecorridos(calculation::Trama* trama)
{
    int fallo = 0;
    auto E = [](int id) { return EscapaTextoRTF(common::TextoPorId(id)); };
    EligeFuente(kCaraTextoRTF);
    FuenteRTF& fuente = *FuenteActual();
    const int n = NumRecorridos();
    fuente.PonTamano(20);
    fuente.PonNegrita(true);
    if (n == 0) {
        fallo |= EscribeParrafo(E(144), 0, 0, 2.0, 0.5, "Centro");
        fuente.PonNegrita(false);
        fallo |= EscribeParrafo(E(147), 0, 0, 3.0, 0, "Centro");
        return fallo ? 2 : 0;
    }
    const double w = AnchoPapel() - MargenIzquierdo() - MargenDerecho();
    // The same for every route, so taken once; the cells depend on the route and are worked out
    // inside the loop.
    const DatosCalculo d = Datos(trama);
    // Only adds stops to those already set. Each group of lines must therefore end with
    // LimpiaTabulaciones, or its stops would mix with the next group's.
    auto tabulaciones = [&](std::initializer_list<double> posiciones) {
        for (double p : posiciones)
            AnadeTabulacion(p, "Izquierda");
    };
    // Takes text that is ready for RTF: the caller escapes the values and leaves the \tab words
    // alone.
    auto linea = [&](const std::string& texto, double antes, double despues) {
        fallo |= EscribeLineaTabulada(texto, antes, despues);
    };
    for (int r = 1; r <= n; ++r) {
        // Set again for each route, because the notes of the previous one leave the font at 8
        // points and not bold.
        fuente.PonTamano(20);
        fuente.PonNegrita(true);
        fallo |= EscribeParrafo(E(144), 0, 0, 2.0, 0.5, "Centro");
        const plataforma::MetaficheroMejorado plano = CreaMetaficheroRecorrido(0, 4.0, w, 12.0, r);
        fallo |= EscribeMetaficheroMejorado(plano, 0, w, 4.0, 12.0);
        const plataforma::MetaficheroMejorado grafico = CreaMetaficheroGraficoRecorrido(0, 12.5, w, 19.5, r, trama);
        fallo |= EscribeMetaficheroMejorado(grafico, 0, w, 12.5, 19.5);

        fallo |= TerminaParrafo();
        tabulaciones({1.0, 6.0});
        fuente.PonTamano(12);
        fuente.PonNegrita(false);
        auto dato = [&](int id, const std::string& valor) {
            linea("\\tab " + E(id) + " \\tab " + EscapaTextoRTF(valor), 0, 0);
        };
        dato(374, d.altura);
        dato(377, d.resolucion);
        if (d.mantenimiento)
            dato(376, *d.mantenimiento);
        else
            fallo |= TerminaParrafo();
        LimpiaTabulaciones();

        // The two headings use the last two stops of the rows (10.5 and 14.0), so they stand over
        // the objective and the result; the row label at 6.0 has no heading.
        tabulaciones({10.5, 14.0});
        fuente.PonSubrayado(true);
        linea("\\tab " + E(364) + " \\tab " + E(365), 0, 0.2);
        fuente.PonSubrayado(false);
        LimpiaTabulaciones();

        const CeldasRecorrido c = Celdas(r, trama);
        tabulaciones({6.0, 10.5, 14.0});
        auto fila = [&](int id, const std::string& objetivo, const std::string& resultado) {
            linea("\\tab " + E(id) + " \\tab " + EscapaTextoRTF(objetivo) + " \\tab " + EscapaTextoRTF(resultado), 0,
                  0);
        };
        fila(375, c.objetivoUniformidad, c.uniformidad);
        fila(366, c.objetivoMinimo, c.minimo);
        fila(367, kSinValor, c.maximo);
        if (c.objetivoCubierto)
            fila(1024, *c.objetivoCubierto, *c.cubierto);
        LimpiaTabulaciones();

        fuente.PonTamano(8);
        fallo |= EscribeParrafo(EscapaTextoRTF(Nota1()), 0.5, 0, 0.8, 0, "Izquierda");
        fallo |= EscribeParrafo(EscapaTextoRTF(TextoNotaCatalogo(2)), 0.5, 0, 0, 0, "Izquierda");
        // The break goes between routes only: three routes give two breaks and no blank page at
        // the end.
        if (r < n)
            fallo |= SaltoPagina();
    }
    return fallo ? 2 : 0;
}

} // namespace reports
