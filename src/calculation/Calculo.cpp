#include "calculation/Calculo.h"

#include "calculation/Evaluador.h"
#include "calculation/Iluminancia.h"
#include "calculation/Isolux.h"
#include "calculation/Recorridos.h"
#include "common/Geometria.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace calculation {

namespace {

std::unique_ptr<Trama> gPlano1;
std::unique_ptr<Trama> gPlano2;

const common::Objetivos& ObjetivosDe(const common::Plano& plano)
{
    static const common::Objetivos iniciales = common::ObjetivosIniciales();
    return plano.objetivos ? *plano.objetivos : iniciales;
}

std::int32_t Entrada(double lux)
{
    const double v = std::trunc(100 * lux);
    if (!(v < static_cast<double>(INT32_MAX)))
        return v != v ? kSinValor : INT32_MAX;
    return static_cast<std::int32_t>(v);
}

// The running figures of a grid, folded node by node in node order (the mean depends on it).
void Acumula(Trama& g, double suma, double luxPlano)
{
    EstadisticaTrama& e = g.estadistica;
    if (suma > e.luxMax)
        e.luxMax = suma;
    if (suma < e.luxMinPlano || e.luxMinPlano == -1.0)
        e.luxMinPlano = suma;
    ++g.celdasConValor;
    if (suma >= luxPlano)
        ++g.celdasCubiertas;
    const int n = g.celdasConValor;
    e.luxMedio = (static_cast<double>(n - 1) / n) * e.luxMedio + suma / n;
}

void MuestraProgreso(ContextoCalculo& ctx, double hechos, double total, int alturas, int plano)
{
    if (!ctx.entorno)
        return;
    const double porcentaje = hechos * 100 / (total * alturas) + (plano == 2 ? 50 : 0);
    ctx.entorno->Progreso(plataforma::FormatoC("%4.0lf %% ", porcentaje) + common::TextoPorId(657) + "   " +
                          common::TextoPorId(722));
}

void Termina(ContextoCalculo& ctx)
{
    if (ctx.entorno) {
        ctx.entorno->CursorEspera(false);
        ctx.entorno->LimpiaBarraAyuda();
    }
}

void SinRecursos()
{
    plataforma::CajaMensaje(common::TextoPorId(356), common::TextoPorId(29),
                            plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
}

void Anota(ReferenciasFaltantes& f, const common::ProductoColocado& item, Falta falta)
{
    AgregaReferencia(falta == Falta::kProducto ? f.sinProducto : f.sinFotometria, item.referencia);
}

// Height of the measuring point for a node of this class; false: the node holds no value.
bool AlturaNodo(ClasePixel clase, const Trama& g, const common::Plano& plano, double* z)
{
    if (clase == ClasePixel::kArea) {
        *z = g.altura;
        return true;
    }
    if (clase == ClasePixel::kPedestal) {
        *z = plano.alturaPedestal + g.altura;
        return true;
    }
    return false;
}

// The plain way: node by node, ESC read at every node.
bool NodosUnoAUno(ContextoCalculo& ctx, Trama& g, const Trazador& traz, const Evaluador& ev, int alturas, int plano)
{
    const common::Plano& pl = *ctx.plano;
    const double luxPlano = ObjetivosDe(pl).luxPlano;
    const int total = g.columnas * g.filas;
    const int q = total / 100;
    std::vector<Evaluador::Suceso> sucesos;
    for (int i = 0; i <= total; ++i) {
        const double x = XCelda(g, i), y = YCelda(g, i);
        const int n = CeldaEnPunto(g, x, y);
        const ClasePixel clase = traz.ClaseEnPunto(x, y);
        if (n != 0 && (q == 0 || n % q == 0))
            MuestraProgreso(ctx, n, total, alturas, plano);
        if (CancelaCalculo(ctx))
            return false;
        if (n == 0)
            continue;
        double z = 0;
        if (!AlturaNodo(clase, g, pl, &z)) {
            g.celdas[static_cast<std::size_t>(n)] = kSinValor;
            continue;
        }
        sucesos.clear();
        const double suma = ev.Suma(x, y, z, &sucesos);
        for (const auto& s : sucesos)
            Anota(ctx.faltantes, *ev.Items()[static_cast<std::size_t>(s.item)], s.falta);
        Acumula(g, suma, luxPlano);
        g.celdas[static_cast<std::size_t>(n)] = Entrada(suma);
    }
    return true;
}

// The fast way: blocks of nodes over the cores, then everything folded in node order, so
// that values, statistics and the missing lists come out as node by node.
bool NodosEnParalelo(ContextoCalculo& ctx, Trama& g, const Trazador& traz, const Evaluador& ev, int alturas,
                     int plano)
{
    const common::Plano& pl = *ctx.plano;
    const double luxPlano = ObjetivosDe(pl).luxPlano;
    const int total = g.columnas * g.filas;
    const int numNodos = total + 1;
    enum : std::uint8_t { kNada = 0, kValor, kVacio };
    struct Nodo {
        double suma = 0;
        int n = 0;
        std::uint8_t tipo = kNada;
    };
    std::vector<Nodo> nodos(static_cast<std::size_t>(numNodos));
    // Per worker and item: the first node where the item was found missing.
    struct Primero {
        int nodo = INT_MAX;
        Falta falta = Falta::kNinguna;
    };
    int hilos = ctx.hilos > 0 ? ctx.hilos : static_cast<int>(std::thread::hardware_concurrency());
    hilos = std::clamp(hilos, 1, 64);
    const std::size_t numItems = ev.Items().size();
    std::vector<std::vector<Primero>> primeros(static_cast<std::size_t>(hilos), std::vector<Primero>(numItems));

    constexpr int kBloque = 32;
    const int numBloques = (numNodos + kBloque - 1) / kBloque;
    std::atomic<int> siguiente{0};
    std::atomic<int> hechos{0};
    std::atomic<bool> parar{false};

    auto bloque = [&](int b, std::vector<Primero>& mios, std::vector<Evaluador::Suceso>& sucesos) {
        const int desde = b * kBloque;
        const int hasta = std::min(numNodos, desde + kBloque);
        for (int i = desde; i < hasta; ++i) {
            const double x = XCelda(g, i), y = YCelda(g, i);
            const int n = CeldaEnPunto(g, x, y);
            Nodo& r = nodos[static_cast<std::size_t>(i)];
            r.n = n;
            if (n == 0)
                continue;
            double z = 0;
            if (!AlturaNodo(traz.ClaseEnPunto(x, y), g, pl, &z)) {
                r.tipo = kVacio;
                continue;
            }
            sucesos.clear();
            r.suma = ev.Suma(x, y, z, &sucesos);
            r.tipo = kValor;
            for (const auto& s : sucesos) {
                Primero& p = mios[static_cast<std::size_t>(s.item)];
                if (i < p.nodo)
                    p = {i, s.falta};
            }
        }
        hechos += hasta - desde;
    };
    auto trabaja = [&](int h) {
        std::vector<Evaluador::Suceso> sucesos;
        for (;;) {
            if (parar)
                return;
            const int b = siguiente++;
            if (b >= numBloques)
                return;
            bloque(b, primeros[static_cast<std::size_t>(h)], sucesos);
        }
    };

    std::vector<std::thread> trabajadores;
    for (int h = 1; h < hilos; ++h)
        trabajadores.emplace_back(trabaja, h);
    // This thread works too, and between its blocks shows the progress and reads ESC.
    bool cancelado = false;
    bool escapeLeido = false;
    {
        std::vector<Evaluador::Suceso> sucesos;
        int ultimoPorcentaje = -1;
        for (;;) {
            const int b = siguiente++;
            if (b >= numBloques)
                break;
            bloque(b, primeros[0], sucesos);
            const int h = hechos;
            const int porcentaje = static_cast<int>(100.0 * h / numNodos);
            if (porcentaje != ultimoPorcentaje) {
                ultimoPorcentaje = porcentaje;
                MuestraProgreso(ctx, h, total, alturas, plano);
            }
            escapeLeido = true;
            if (CancelaCalculo(ctx)) {
                cancelado = true;
                parar = true;
                break;
            }
        }
    }
    for (auto& t : trabajadores)
        t.join();
    // The other threads may have taken every block: ESC is still read once, as the plain
    // way reads it at its first node.
    if (!cancelado && !escapeLeido && CancelaCalculo(ctx))
        cancelado = true;
    if (cancelado)
        return false;

    for (const Nodo& r : nodos) {
        if (r.tipo == kValor) {
            Acumula(g, r.suma, luxPlano);
            g.celdas[static_cast<std::size_t>(r.n)] = Entrada(r.suma);
        } else if (r.tipo == kVacio) {
            g.celdas[static_cast<std::size_t>(r.n)] = kSinValor;
        }
    }
    struct Orden {
        int nodo;
        std::size_t item;
        Falta falta;
    };
    std::vector<Orden> orden;
    for (std::size_t it = 0; it < numItems; ++it) {
        Primero p;
        for (const auto& mios : primeros)
            if (mios[it].nodo < p.nodo)
                p = mios[it];
        if (p.nodo != INT_MAX)
            orden.push_back({p.nodo, it, p.falta});
    }
    std::sort(orden.begin(), orden.end(),
              [](const Orden& a, const Orden& b) { return a.nodo != b.nodo ? a.nodo < b.nodo : a.item < b.item; });
    for (const Orden& o : orden)
        Anota(ctx.faltantes, *ev.Items()[o.item], o.falta);
    return true;
}

void CombinaAlturas(ContextoCalculo& ctx)
{
    const EstadisticaTrama& e1 = ctx.plano1->estadistica;
    const EstadisticaTrama& e2 = ctx.plano2->estadistica;
    EstadisticaTrama e = e1;
    e.luxMinPlano = e1.luxMinPlano < e2.luxMinPlano ? e1.luxMinPlano : e2.luxMinPlano;
    e.luxMax = e1.luxMax > e2.luxMax ? e1.luxMax : e2.luxMax;
    ctx.plano->estadistica = e;
    CalculaUniformidadVolumen(*ctx.plano1, *ctx.plano2, ObjetivosDe(*ctx.plano).luxPlano, ctx.plano->estadistica);
}

int CalculaPuntos(ContextoCalculo& ctx, const std::vector<common::PuntoSeguridad*>& puntos)
{
    common::Plano& plano = *ctx.plano;
    if (common::NumElementosTipo(&plano.elementos, common::ElementoArea) == 0)
        return 1;
    std::unique_ptr<Trazador> traz;
    try {
        traz = CreaTrazadorPlano(plano);
    } catch (const std::bad_alloc&) {
        SinRecursos();
        return -1;
    }
    if (!traz)
        return 1;
    ctx.faltantes.Vacia();
    const Evaluador ev(plano, *traz, ctx.carpetas, ctx.rapido);
    std::vector<Evaluador::Suceso> sucesos;
    for (common::PuntoSeguridad* p : puntos) {
        sucesos.clear();
        p->lux = ev.Suma(p->x, p->y, p->h, &sucesos);
        for (const auto& s : sucesos)
            Anota(ctx.faltantes, *ev.Items()[static_cast<std::size_t>(s.item)], s.falta);
    }
    if (ctx.faltantes.Alguna())
        plataforma::CajaMensaje(TextoFaltantes(ctx.faltantes), common::TextoPorId(29), plataforma::MB_OK);
    return 0;
}

} // namespace

bool CreaTramasPrograma()
{
    gPlano1 = CreaTrama();
    gPlano2 = CreaTrama();
    return gPlano1 && gPlano2;
}

void LiberaTramasPrograma()
{
    gPlano1.reset();
    gPlano2.reset();
}

Trama* TramaPlano1()
{
    return gPlano1.get();
}

Trama* TramaPlano2()
{
    return gPlano2.get();
}

Extension ExtensionCalculo(const common::Plano& plano)
{
    if (common::NumElementosCalculo(&plano) <= 0)
        return {};
    double l[4];
    common::LimitesCalculoPlano(&plano, l);
    return {l[0], l[1], l[2], l[3]};
}

namespace {

// The raster is drawn from the plan's extent and figures alone.
struct DibujoTrazador {
    double limites[4] = {};
    std::vector<FiguraPlano> figuras;
};

// Opening a plan and printing it ask for the same raster several times over (the safety
// points, each height's calculation, the product window): the last one drawn is kept and
// copied while the plan's figures stay the same.
struct UltimoTrazador {
    std::mutex cerrojo;
    DibujoTrazador dibujo;
    std::unique_ptr<Trazador> trazador;
};

UltimoTrazador& Ultimo()
{
    static UltimoTrazador u;
    return u;
}

bool Trazable(int tipo)
{
    return tipo == kAreaCalculo || tipo == kObstaculo || tipo == kPedestal || tipo == kPared;
}

FiguraPlano Figura(const common::ElementoPlano& e)
{
    FiguraPlano f{e.tipo, {}};
    for (const common::PuntoElemento& p : e.puntos)
        f.puntos.push_back({p.x, p.y});
    return f;
}

bool MismaFigura(const FiguraPlano& f, const common::ElementoPlano& e)
{
    if (f.tipo != e.tipo)
        return false;
    auto g = f.puntos.begin();
    for (const common::PuntoElemento& p : e.puntos) {
        if (g == f.puntos.end() || g->x != p.x || g->y != p.y)
            return false;
        ++g;
    }
    return g == f.puntos.end();
}

// A figure of the plan that the kept drawing lacks, and how many kept figures come before it.
struct FiguraAnadida {
    std::size_t tras = 0;
    FiguraPlano figura;
};

// Walks the plan's figures against the kept ones: the obstacles and walls the kept drawing
// lacks, as long as every kept one still stands in the plan unchanged and in its order and
// nothing else was added. More than an edit adds (an import) is drawn anew.
class FigurasAnadidas {
public:
    explicit FigurasAnadidas(const std::vector<FiguraPlano>& guardadas)
        : guardadas_(guardadas)
    {
    }

    void Visita(const common::ElementoPlano& e)
    {
        if (!valida_ || !Trazable(e.tipo))
            return;
        if (i_ < guardadas_.size() && MismaFigura(guardadas_[i_], e))
            ++i_;
        else if ((e.tipo == kObstaculo || e.tipo == kPared) && nuevas_.size() < kMaxNuevas)
            nuevas_.push_back({i_, Figura(e)});
        else
            valida_ = false;
    }
    // The added figures, or nothing when the kept raster cannot serve.
    std::vector<FiguraAnadida>* Nuevas() { return valida_ && i_ == guardadas_.size() ? &nuevas_ : nullptr; }

private:
    static constexpr std::size_t kMaxNuevas = 64;
    const std::vector<FiguraPlano>& guardadas_;
    bool valida_ = true;
    std::size_t i_ = 0;
    std::vector<FiguraAnadida> nuevas_;
};

// The kept figures with the added ones in their places: the plan's own order, so that the
// next edit finds them again.
std::vector<FiguraPlano> Intercala(std::vector<FiguraPlano>& guardadas, std::vector<FiguraAnadida>& nuevas)
{
    std::vector<FiguraPlano> todas;
    todas.reserve(guardadas.size() + nuevas.size());
    std::size_t i = 0;
    for (FiguraAnadida& n : nuevas) {
        for (; i < n.tras; ++i)
            todas.push_back(std::move(guardadas[i]));
        todas.push_back(std::move(n.figura));
    }
    for (; i < guardadas.size(); ++i)
        todas.push_back(std::move(guardadas[i]));
    return todas;
}

} // namespace

std::unique_ptr<Trazador> CreaTrazadorPlano(const common::Plano& plano)
{
    if (common::NumElementosCalculo(&plano) <= 0)
        return nullptr;
    UltimoTrazador& u = Ultimo();
    const std::lock_guard<std::mutex> cierre(u.cerrojo);
    // An edit that only adds obstacles or walls (the usual one on a plan of many walls) draws
    // just those over the kept raster instead of the whole plan again: they paint over every
    // other zone, so where they stand in the plan's order makes no difference. The plan is
    // walked once for its extent and against the kept figures.
    DibujoTrazador d;
    FigurasAnadidas anadidas(u.dibujo.figuras);
    common::LimitesCalculoPlano(&plano, d.limites, [&anadidas](const common::ElementoPlano& e) { anadidas.Visita(e); });
    std::vector<FiguraAnadida>* nuevas = anadidas.Nuevas();
    if (u.trazador && nuevas && std::equal(std::begin(d.limites), std::end(d.limites), std::begin(u.dibujo.limites))) {
        if (!nuevas->empty()) {
            std::vector<FiguraPlano> figuras;
            for (const FiguraAnadida& n : *nuevas)
                figuras.push_back(n.figura);
            try {
                u.trazador->DibujaPlano(figuras);
                u.dibujo.figuras = Intercala(u.dibujo.figuras, *nuevas);
            } catch (...) {
                // Half drawn or half kept: the next request draws the whole plan.
                u.trazador.reset();
                u.dibujo = {};
                throw;
            }
        }
        return std::make_unique<Trazador>(*u.trazador);
    }
    for (const common::ElementoPlano& e : plano.elementos)
        if (Trazable(e.tipo))
            d.figuras.push_back(Figura(e));
    u.trazador.reset();
    auto t = std::make_unique<Trazador>(Extension{d.limites[0], d.limites[1], d.limites[2], d.limites[3]});
    t->DibujaPlano(d.figuras);
    u.trazador = std::move(t);
    u.dibujo = std::move(d);
    return std::make_unique<Trazador>(*u.trazador);
}

int PreparaTramaPlano(ContextoCalculo& ctx, Trama& g)
{
    double l[4];
    common::LimitesCalculoPlano(ctx.plano, l);
    bool cambiado = false;
    const int r = PreparaTrama(g, Extension{l[0], l[1], l[2], l[3]}, &cambiado);
    if (cambiado) {
        common::PonPasoCalculo(ctx.plano, PasosTrama[g.indicePaso]);
        ctx.plano->modificado = 1;
    }
    return r;
}

bool CancelaCalculo(ContextoCalculo& ctx)
{
    if (!ctx.entorno || !ctx.entorno->TeclaEscape())
        return false;
    if (plataforma::CajaMensaje(common::TextoPorId(30), common::TextoPorId(29), plataforma::MB_YESNO) !=
        plataforma::IDYES)
        return false;
    if (ctx.plano1)
        InvalidaTrama(*ctx.plano1);
    if (ctx.plano2)
        InvalidaTrama(*ctx.plano2);
    return true;
}

int CalculaTramas(ContextoCalculo& ctx, Trama& g, int plano)
{
    if (g.celdas.empty())
        return -1;
    common::Plano& pl = *ctx.plano;
    const common::Objetivos& obj = ObjetivosDe(pl);
    const int alturas = NumeroAlturas(obj.alturaPlano2);
    std::unique_ptr<Trazador> traz;
    try {
        traz = CreaTrazadorPlano(pl);
    } catch (const std::bad_alloc&) {
        if (ctx.entorno)
            ctx.entorno->LimpiaBarraAyuda();
        SinRecursos();
        return 1;
    }
    if (!traz)
        return 1;

    EstadisticaTrama& e = g.estadistica;
    e.luxMinPlano = e.luxMinPuntosSeguridad = e.luxMinRecorridos = -1.0;
    e.uniformidadPlano = e.lumenesM2 = e.uniformidadRecorridos = -1.0;
    e.luxMax = e.luxMedio = e.flujoTotal = 0;
    g.celdasConValor = g.celdasCubiertas = 0;
    ctx.faltantes.Vacia();
    if (ctx.entorno)
        ctx.entorno->CursorEspera(true);

    const Evaluador ev(pl, *traz, ctx.carpetas, ctx.rapido);
    const bool hecho = ctx.rapido ? NodosEnParalelo(ctx, g, *traz, ev, alturas, plano)
                                  : NodosUnoAUno(ctx, g, *traz, ev, alturas, plano);
    Termina(ctx);
    if (!hecho)
        return 1;
    if (g.celdasConValor != 0) {
        g.valida = 1;
        g.paso = PasosTrama[g.indicePaso];
    }

    MinimoTrama(g);
    CalculaUniformidadTrama(g, obj.luxPlano, alturas, &pl.estadistica);
    e.flujoTotal = FlujoTotalLuminarias(pl);
    e.lumenesM2 = e.flujoTotal / SuperficieTrama(g, obj.luxPlano, Extension{pl.xMin, pl.yMax, pl.xMax, pl.yMin});
    const Trama& p1 = ctx.plano1 ? *ctx.plano1 : g;
    e.luxMinRecorridos = LuxMinRecorridos(p1, p1, pl);
    e.uniformidadRecorridos = UniformidadRecorridos(p1, p1, pl);

    // With two heights the plan's figures combine both planes: recombined whenever both are
    // valid, so that computing one plane alone does not leave them stale.
    if (alturas == 1 && plano == 1)
        pl.estadistica = e;
    else if (alturas == 2 && ctx.plano1 && ctx.plano2 && TramaValida(*ctx.plano1) && TramaValida(*ctx.plano2))
        CombinaAlturas(ctx);

    PreparaIsolux(g);
    if (ctx.faltantes.Alguna() && plano == alturas)
        plataforma::CajaMensaje(TextoFaltantes(ctx.faltantes), common::TextoPorId(29), plataforma::MB_OK);
    return 0;
}

void InvalidaPuntosSeguridad(common::Plano& plano)
{
    for (common::PuntoSeguridad& p : plano.puntosSeguridad)
        p.lux = -1.0;
}

int CalculaPuntoSeguridad(ContextoCalculo& ctx, common::PuntoSeguridad* p)
{
    if (!p)
        return 0;
    p->lux = -1.0;
    return CalculaPuntos(ctx, {p});
}

int CalculaPuntosSeguridad(ContextoCalculo& ctx)
{
    common::Plano& plano = *ctx.plano;
    if (common::NumElementosLista(&plano.puntosSeguridad) <= 0)
        return 0;
    InvalidaPuntosSeguridad(plano);
    std::vector<common::PuntoSeguridad*> puntos;
    for (common::PuntoSeguridad& p : plano.puntosSeguridad)
        puntos.push_back(&p);
    return CalculaPuntos(ctx, puntos);
}

int PreparaCalculoPlano(ContextoCalculo& ctx)
{
    common::Plano& plano = *ctx.plano;
    const std::string* texto = common::ObtenValoresIsolux(&plano);
    const std::optional<std::string> isolux = texto ? std::optional<std::string>(*texto) : std::nullopt;
    const double paso = common::ObtenPasoCalculo(&plano);
    Trama& p1 = *ctx.plano1;
    Trama& p2 = *ctx.plano2;
    InvalidaTrama(p1);
    InvalidaTrama(p2);
    p1.altura = ObjetivosDe(plano).alturaPlano1;
    p2.altura = ObjetivosDe(plano).alturaPlano2;
    LiberaValoresIsolux();
    if (isolux)
        LeeValoresIsolux(isolux->c_str());
    const Extension ext = ExtensionCalculo(plano);
    EligePasoTrama(p1, ext);
    EligePasoTrama(p2, ext);
    AjustaPasoTrama(p1, paso);
    AjustaPasoTrama(p2, paso);
    if (p1.paso != paso)
        common::PonPasoCalculo(&plano, p1.paso);
    return CalculaPuntosSeguridad(ctx);
}

} // namespace calculation
