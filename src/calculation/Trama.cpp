/*
 * Sizes, empties and reads the calculation grids: row-major arrays of lux x 100 whose bounds lie
 * on multiples of the step. A step is first chosen as an index into PasosTrama; PreparaTrama then
 * copies it to paso, derives the bounds and allocates the nodes. Nothing here sets valida to 1:
 * that is left to whoever writes the nodes. Point lookups go through CeldaEnPunto, which answers
 * node 0 for a point outside, so node 0 counts as empty. The minimum and the cell counts share one
 * walk over the cells and are stored in the grid, where the area and uniformity figures pick them
 * up.
 */
#include "calculation/Trama.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace calculation {

// The ascending order matters: EligePasoTrama and AjustaPasoTrama take a higher index for a
// coarser step. Grids copy paso from this table, which lets TramaValida compare doubles for
// equality.
const double PasosTrama[kNumPasosTrama] = {0.01, 0.05, 0.1, 0.2, 0.25, 1.0 / 3.0, 0.5,
                                           1.0,  2.5,  5.0, 10.0, 25.0, 50.0, 100.0};

namespace {

constexpr std::size_t kNodosIniciales = 40960 / sizeof(std::int32_t);

// v in steps; a whole number of steps when v lies on a node but for the rounding of
// the division (8.1 / 0.1 gives 80.99999999999999).
double EnPasos(double v, double s)
{
    const double k = v / s;
    const double n = std::nearbyint(k);
    // The tolerance grows with k as the error of the division does, and stays at 1e-9 for
    // quotients below 1.
    return std::fabs(k - n) <= 1e-9 * std::max(1.0, std::fabs(k)) ? n : k;
}

bool TieneValor(const Trama& t, int nodo)
{
    // An entry of kSinValor gives -100 * 0.01 = -1.0. Node 0 is ruled out before the array is
    // read.
    return nodo != 0 && t.celdas[static_cast<std::size_t>(nodo)] * 0.01 != -1.0;
}

// The walk over the cells shared by the minimum and the counts: every cell whose
// upper right node has a value is handed to f with its mean value.
template <typename F>
void RecorreCeldas(const Trama& t, F&& f)
{
    const double s = t.paso;
    InfoPuntoTrama info;
    // The walk starts one step outside the bounds and then falls on cell centres: with step 1 and
    // ymin -1, y runs -2, -1.5, -0.5, 0.5 and so on.
    double y = t.ymin - s;
    while (y <= t.ymax + s) {
        double x = t.xmin - s;
        while (x <= t.xmax + s) {
            const double v = ValorTramaEnPunto(t, x, y, &info);
            if (TieneValor(t, CeldaEnPunto(t, info.x1, info.y1)))
                f(v);
            // Half a step past the upper node is the centre of the next cell, well away from the
            // nodes, where a rounding could select either neighbour.
            const double siguiente = info.x1 + s / 2;
            if (!(siguiente > x))  // coordinates too large for the step: stop rather than spin
                break;
            x = siguiente;
        }
        // info.y1 is the same along the whole row, so the last cell visited can supply it.
        const double siguiente = info.y1 + s / 2;
        if (!(siguiente > y))
            break;
        y = siguiente;
    }
}

} // namespace

// Returns null when memory runs out, so the caller has to test the pointer.
std::unique_ptr<Trama> CreaTrama()
{
    try {
        auto t = std::make_unique<Trama>();
        // columnas and filas are still 0 here, so CeldaEnPunto answers node 0 until PreparaTrama
        // has sized the grid.
        t->celdas.assign(kNodosIniciales, kSinValor);
        return t;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void InvalidaTrama(Trama& t)
{
    // The nodes stay in memory; clearing the flag is what makes PreparaTrama refill them instead
    // of returning early.
    t.valida = 0;
    BorraIsolux(t.isolux);
}

bool TramaValida(const Trama& t)
{
    // Changing indicePaso alone is enough to make a grid invalid, because paso still holds the
    // step its nodes were sized with.
    return t.valida == 1 && t.indicePaso >= 0 && t.indicePaso < kNumPasosTrama &&
           t.paso == PasosTrama[t.indicePaso];
}

int NumeroAlturas(double alturaPlano2)
{
    return alturaPlano2 == -1.0 ? 1 : 2;
}

bool CalculoValido(const Trama& plano1, const Trama& plano2, int alturas)
{
    return TramaValida(plano1) && (alturas == 1 || TramaValida(plano2));
}

double EligePasoTrama(Trama& t, const Extension& e)
{
    // fino is the first step whose estimated node count fits, grueso the coarsest that still gives
    // more than 100 nodes, or fino if none does. For 10 x 10 m, 0.05 needs 202 * 202 = 40804 nodes
    // and is too fine, 0.1 needs 10404 and fits, 1.0 gives 144 and 2.5 gives 36: the range is 0.1
    // to 1.0.
    int fino = -1;
    int grueso = -1;
    for (int i = 0; i < kNumPasosTrama; ++i) {
        const double s = PasosTrama[i];
        // In doubles: a plan drawn in millimetres would wrap a 32-bit product.
        const double c = std::trunc(std::fabs((e.xMax - e.xMin) / s)) + 2;
        const double r = std::trunc(std::fabs((e.yMax - e.yMin) / s)) + 2;
        const bool cabe = c * r <= static_cast<double>(kMaxNodosEstimados);
        if (!cabe)
            continue;
        if (fino == -1)
            fino = grueso = i;
        if (c * r > 100)
            grueso = i;
    }
    t.indicePasoMinimo = fino;
    t.indicePasoMaximo = grueso;
    // An index already inside the range is kept, otherwise it moves to the nearer end. paso is not
    // touched here; PreparaTrama brings it into line.
    if (fino == -1)
        t.indicePaso = -1;
    else if (t.indicePaso < fino)
        t.indicePaso = fino;
    else if (t.indicePaso > grueso)
        t.indicePaso = grueso;
    return t.indicePaso == -1 ? -1.0 : PasosTrama[t.indicePaso];
}

void AjustaPasoTrama(Trama& t, double q)
{
    // Both limits are -1 when EligePasoTrama found no step that fits; the table must not be
    // indexed then.
    if (t.indicePasoMinimo == -1 && t.indicePasoMaximo == -1) {
        t.paso = -1.0;
        t.indicePaso = -1;
        return;
    }
    const int fino = t.indicePasoMinimo;
    const int grueso = t.indicePasoMaximo;
    int i;
    if (PasosTrama[fino] > q) {
        i = fino;
    } else if (PasosTrama[grueso] < q) {
        i = grueso;
    } else {
        // Going finer first and coarser afterwards ends on the smallest allowed step not below q,
        // whatever the starting index. With a range of 0.1 to 1.0 and q = 0.3 it passes 0.25 and
        // stops at 1/3.
        i = t.indicePaso < fino ? fino : (t.indicePaso > grueso ? grueso : t.indicePaso);
        while (PasosTrama[i] > q && i > fino)
            --i;
        while (PasosTrama[i] < q && i < grueso)
            ++i;
    }
    t.indicePaso = i;
    t.paso = PasosTrama[i];
}

bool CambiaResolucion(Trama& plano1, Trama& plano2, int k)
{
    if (k < 0)
        return false;
    // k counts from the finest allowed step: with indicePasoMinimo 2, k = 3 asks for index 5.
    const int objetivo = plano1.indicePasoMinimo + k;
    if (plano1.indicePaso == objetivo)
        return false;
    int i = objetivo;
    if (i > plano1.indicePasoMaximo)
        i = plano1.indicePasoMaximo;
    if (i < plano1.indicePasoMinimo)
        i = plano1.indicePasoMinimo;
    // Both planes take the same index, limited by the range of plane 1. paso keeps its old value
    // until PreparaTrama runs for each grid.
    plano1.indicePaso = i;
    plano2.indicePaso = i;
    return true;
}

void LimitesTrama(Trama& t, const Extension& e)
{
    // An edge on a node stands one step inside the bounds, on every side: a node computed
    // a rounding off the edge still falls inside them, and the corner of a room is never
    // node 0, which is not computed. So a room covers the same cells wherever it is drawn.
    const double s = t.paso;
    // Needs t.paso to be set already. With step 0.1, edges at 0 and 8.1 give bounds -0.1 and 8.2,
    // while an edge at 0.25, between nodes, gives 0.2 as lower or 0.3 as upper bound.
    auto bajo = [s](double v) { return s * (std::ceil(EnPasos(v, s)) - 1); };
    auto alto = [s](double v) { return s * (std::floor(EnPasos(v, s)) + 1); };
    t.xmin = bajo(e.xMin);
    t.ymin = bajo(e.yMin);
    t.xmax = alto(e.xMax);
    t.ymax = alto(e.yMax);
}

int PreparaTrama(Trama& t, const Extension& e, bool* pasoCambiado)
{
    if (pasoCambiado)
        *pasoCambiado = false;
    if (t.indicePaso < 0 || t.indicePaso >= kNumPasosTrama)
        return 2;
    // A valid grid keeps its nodes and results; going on would overwrite them with kSinValor.
    if (TramaValida(t))
        return 0;
    if (t.paso != PasosTrama[t.indicePaso] && pasoCambiado)
        *pasoCambiado = true;
    t.paso = PasosTrama[t.indicePaso];
    LimitesTrama(t, e);
    // Bounds -0.1 and 8.2 with step 0.1 are 83 steps apart, hence 84 nodes plus one spare column:
    // 85.
    const double c = std::trunc(std::fabs(EnPasos(t.xmax - t.xmin, t.paso))) + 2;
    const double r = std::trunc(std::fabs(EnPasos(t.ymax - t.ymin, t.paso))) + 2;
    // Written as a negation so that a NaN size is refused too, before the conversion to int.
    if (!(c * r <= static_cast<double>(kMaxNodosTrama))) {
        t.celdas = {};
        t.columnas = t.filas = 0;
        return 1;
    }
    t.columnas = static_cast<int>(c);
    t.filas = static_cast<int>(r);
    try {
        // Cells no calculation writes must read as empty, not as stale values.
        t.celdas.assign(static_cast<std::size_t>(t.columnas) * static_cast<std::size_t>(t.filas), kSinValor);
    } catch (const std::bad_alloc&) {
        t.celdas = {};
        return 1;
    }
    return 0;
}

Extension ExtensionTrama(const Trama& t)
{
    return {t.xmin, t.ymax, t.xmax, t.ymin};
}

double XCelda(const Trama& t, int nodo)
{
    return (nodo % t.columnas) * t.paso + t.xmin;
}

double YCelda(const Trama& t, int nodo)
{
    return (nodo / t.columnas) * t.paso + t.ymin;
}

int CeldaEnPunto(const Trama& t, double x, double y)
{
    if (x < t.xmin || x > t.xmax || y < t.ymin || y > t.ymax)
        return 0;
    const double columna = Redondea((x - t.xmin) / t.paso);
    const double fila = Redondea((y - t.ymin) / t.paso);
    // With 85 columns, row 2 and column 3 give node 2 * 85 + 3 = 173. The range is tested while
    // still a double, so the cast cannot overflow.
    const double nodo = fila * t.columnas + columna;
    const double total = static_cast<double>(t.columnas) * t.filas;
    if (!(nodo >= 0 && nodo < total))
        return 0;
    return static_cast<int>(nodo);
}

double ValorTramaEnPunto(const Trama& t, double x, double y, InfoPuntoTrama* info)
{
    if (t.paso < 1e-7)
        return 0.0;
    const double s = t.paso;
    InfoPuntoTrama r;
    // Node coordinates at or below the value, and above it.
    auto rodea = [s](double v, double& v0, double& v1) {
        // trunc rounds towards zero, so values not above zero need the extra -1 to get their lower
        // node: with step 1, 2.5 lies between 2 and 3, and -2.5 between -3 and -2.
        v0 = v > 0 ? s * std::trunc(v / s) : s * std::trunc(v / s - 1);
        v1 = v > 0 ? s * std::trunc(v / s + 1) : s * std::trunc(v / s);
    };
    rodea(x, r.x0, r.x1);
    rodea(y, r.y0, r.y1);
    r.paso = s;
    r.lux = 0;
    if (!t.celdas.empty()) {
        const double xs[4] = {r.x0, r.x1, r.x0, r.x1};
        const double ys[4] = {r.y0, r.y0, r.y1, r.y1};
        double suma = 0;
        int cuenta = 0;
        for (int k = 0; k < 4; ++k) {
            const int n = CeldaEnPunto(t, xs[k], ys[k]);
            // Corners outside the grid or without a value are left out of the mean rather than
            // counted as 0, so corners of 4, 6 and two empty ones give 5.
            if (TieneValor(t, n)) {
                suma += t.celdas[static_cast<std::size_t>(n)] * 0.01;
                ++cuenta;
            }
        }
        if (cuenta > 0)
            r.lux = suma / cuenta;
        r.nodosConValor = cuenta;
    }
    if (info)
        *info = r;
    return r.lux;
}

double LuxEnNodo(const Trama& t, double x, double y)
{
    if (t.celdas.empty())
        return -1.0;
    // No interpolation here. A point outside reads node 0, which gives -1.0 as long as that node
    // keeps kSinValor.
    return 0.01 * t.celdas[static_cast<std::size_t>(CeldaEnPunto(t, x, y))];
}

double MinimoTrama(Trama& t)
{
    if (t.paso < 1e-7 || t.celdas.empty()) {
        t.estadistica.luxMinPlano = 0;
        return 0;
    }
    // The lowest cell, however bright the plane; 0 when no cell holds a value.
    double m = 0;
    bool alguna = false;
    RecorreCeldas(t, [&](double v) {
        if (!alguna || v < m)
            m = v;
        alguna = true;
    });
    t.estadistica.luxMinPlano = m;
    return m;
}

double CuentaCeldasTrama(Trama& t, double luxPlano)
{
    if (t.paso < 1e-7 || t.celdas.empty())
        return 0;
    // The counters restart at each count, and celdasCubiertas holds for the luxPlano of the latest
    // call.
    t.celdasConValor = 0;
    t.celdasCubiertas = 0;
    RecorreCeldas(t, [&](double v) {
        ++t.celdasConValor;
        if (v >= luxPlano)
            ++t.celdasCubiertas;
    });
    return t.celdasConValor;
}

double SuperficieTrama(Trama& t, double luxPlano, const Extension& v)
{
    if (!TramaValida(t))
        return (v.xMax - v.xMin) * (v.yMax - v.yMin);
    CuentaCeldasTrama(t, luxPlano);
    // Each counted cell stands for one square of the grid: 120 cells at step 0.5 make 30 square
    // metres.
    return t.celdasConValor * t.paso * t.paso;
}

double SuperficieCubiertaTrama(Trama& t, double luxPlano)
{
    if (!TramaValida(t))
        return 0;
    CuentaCeldasTrama(t, luxPlano);
    return t.celdasCubiertas * t.paso * t.paso;
}

double RelacionUniformidad(double mayor, double menor)
{
    if (menor == 0)
        return mayor == 0 ? 1.0 : 999.0;
    return mayor / menor;
}

double Uniformidad(double luxMin, double luxMax, double luxPlano)
{
    // The objective limits how low the divisor can go: maximum 50 and objective 1 give 50 for a
    // minimum of 0.5, but 25 for a minimum of 2.
    return RelacionUniformidad(luxMax, luxMin > luxPlano ? luxMin : luxPlano);
}

void CalculaUniformidadTrama(Trama& t, double luxPlano, int alturas, EstadisticaTrama* plan)
{
    if (t.valida == 0)
        return;
    // Reads luxMinPlano as MinimoTrama left it, so the minimum has to be worked out before this.
    t.estadistica.uniformidadPlano = Uniformidad(t.estadistica.luxMinPlano, t.estadistica.luxMax, luxPlano);
    if (alturas == 1 && plan)
        plan->uniformidadPlano = t.estadistica.uniformidadPlano;
}

void CalculaUniformidadVolumen(const Trama& plano1, const Trama& plano2, double luxPlano,
                               EstadisticaTrama& plan)
{
    if (!TramaValida(plano1) || !TramaValida(plano2))
        return;
    // Uses the minimum and maximum already in the plan's block, not those of the two grids.
    plan.uniformidadPlano = Uniformidad(plan.luxMinPlano, plan.luxMax, luxPlano);
}

} // namespace calculation
