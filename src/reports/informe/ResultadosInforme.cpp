/*
 * Turns the figures of a calculated grid and the plan's objectives into the texts that the report
 * tables and titles show. Figures are first gathered into a plain record, for one grid or for the
 * volume between two, and the row builders then format that record beside the objectives. A
 * negative objective means it was not given and prints as dashes.
 */
#include "reports/informe/ResultadosInforme.h"

#include "calculation/Trama.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Numeros.h"
#include "reports/informe/TextoFormateado.h"

namespace reports {

namespace {

constexpr const char* kSinValor = "----";

using plataforma::FormatoC;

// Zero counts as a given value and prints as a number.
std::string ObjetivoUniformidad(double v) { return v >= 0 ? FormatoC("%.1lf mx/mn.", v) : kSinValor; }
// A negative figure was not calculated.
std::string ResultadoUniformidad(double v) { return v >= 0 ? FormatoC("%.1lf mx/mn", v) : kSinValor; }
std::string ObjetivoCubierta(double lux)
{
    return lux >= 0 ? TextoIdConValores(390, {FormatoC("%.2lf", lux)}) : kSinValor;
}
// With 50 m² covered out of 80 the share is 62.5. Without a surface the dashes take the place of
// the number, which also avoids a division by zero.
std::string ResultadoCubierta(const DatosResultado& d)
{
    // An empty grid has no share to give.
    const std::string porcentaje = d.superficie > 0 ? FormatoC("%4.1lf", 100.0 * d.cubierta / d.superficie) : kSinValor;
    return porcentaje + " % " + common::TextoPorId(389) + FormatoC(" %4.1lf m²", d.superficie);
}
std::string Lumenes(double v) { return FormatoC("%4.1lf lm/m²", v); }
std::string ObjetivoLumenes(double v) { return v >= 0 ? Lumenes(v) : kSinValor; }

FilaResultado Fila(int id, std::string objetivo, std::string resultado)
{
    return {id, common::TextoPorId(id), std::move(objetivo), std::move(resultado)};
}

calculation::Extension VentanaPlano()
{
    const common::Plano* p = common::ObtenPlanoActual();
    // The upper edge, yMax, goes in before the lower one.
    return p ? calculation::Extension{p->xMin, p->yMax, p->xMax, p->yMin} : calculation::Extension{};
}

} // namespace

common::Objetivos ObjetivosInforme()
{
    if (const common::Objetivos* o = common::ObtenObjetivosPlano())
        return *o;
    common::Objetivos o;
    // The maintenance factor is not set here and keeps the default of its type.
    o.luxPlano = o.luxPuntosSeguridad = o.luxRecorridos = o.uniformidadPlano = o.lumenesM2 = -1.0;
    o.uniformidadRecorridos = -1.0;
    return o;
}

DatosResultado DatosTrama(calculation::Trama& t)
{
    // Without an objective this is -1, and it is passed on as such to both area functions.
    const double lux = ObjetivosInforme().luxPlano;
    DatosResultado d;
    d.uniformidad = t.estadistica.uniformidadPlano;
    d.lumenesM2 = t.estadistica.lumenesM2;
    d.luxMedio = t.estadistica.luxMedio;
    d.superficie = calculation::SuperficieTrama(t, lux, VentanaPlano());
    d.cubierta = calculation::SuperficieCubiertaTrama(t, lux);
    return d;
}

DatosResultado DatosVolumen(calculation::Trama& plano1, calculation::Trama& plano2)
{
    const DatosResultado d1 = DatosTrama(plano1);
    const DatosResultado d2 = DatosTrama(plano2);
    // The planes are compared by covered square metres, not by share: 40 against 55 takes plane 1.
    // Covered area and surface come from the same plane, so the percentage in the table stays
    // consistent.
    DatosResultado d = d1.cubierta <= d2.cubierta ? d1 : d2;
    const common::EstadisticaTrama* e = common::ObtenEstadisticaPlano();
    // These replace the chosen plane's own figures, as the volume is judged by the plan's
    // statistics. The mean is cleared because FilasVolumen does not print it.
    d.uniformidad = e ? e->uniformidadPlano : -1.0;
    d.lumenesM2 = e ? e->lumenesM2 : -1.0;
    d.luxMedio = -1.0;
    return d;
}

std::vector<FilaResultado> FilasTramas(const common::Objetivos& o, const DatosResultado& d)
{
    // The mean illuminance has no objective to be set against, so its cell holds the dashes.
    return {Fila(368, ObjetivoUniformidad(o.uniformidadPlano), ResultadoUniformidad(d.uniformidad)),
            Fila(371, ObjetivoCubierta(o.luxPlano), ResultadoCubierta(d)),
            Fila(369, ObjetivoLumenes(o.lumenesM2), Lumenes(d.lumenesM2)),
            Fila(370, kSinValor, FormatoC("%4.2lf lx", d.luxMedio))};
}

std::vector<FilaResultado> FilasVolumen(const common::Objetivos& o, const DatosResultado& d)
{
    return {Fila(371, ObjetivoCubierta(o.luxPlano), ResultadoCubierta(d)),
            Fila(368, ObjetivoUniformidad(o.uniformidadPlano), ResultadoUniformidad(d.uniformidad)),
            Fila(369, ObjetivoLumenes(o.lumenesM2), Lumenes(d.lumenesM2))};
}

std::optional<std::string> LineaMantenimiento(const common::Objetivos& o)
{
    // -1 is exact in binary, so the plain comparison is reliable; a factor of 0.8 prints as 0.800.
    if (o.factorMantenimiento == -1.0)
        return std::nullopt;
    return TextoIdConValores(362, {FormatoC("%.3lf", o.factorMantenimiento)});
}

std::string LineaResolucion(const calculation::Trama& t)
{
    return TextoIdConValores(363, {FormatoC("%.2lf", t.paso)});
}

std::string TituloTramas(const calculation::Trama& t)
{
    return TextoIdConValores(142, {FormatoC("%.2lf", t.altura)});
}

std::string TituloIsolux(const calculation::Trama& t)
{
    return TextoIdConValores(143, {FormatoC("%.2lf", t.altura)});
}

std::string TituloVolumen(const calculation::Trama& plano1, const calculation::Trama& plano2)
{
    // The heights fill the message in parameter order, plane 1 first.
    return TextoIdConValores(373, {FormatoC("%.2lf", plano1.altura), FormatoC("%.2lf", plano2.altura)});
}

} // namespace reports
