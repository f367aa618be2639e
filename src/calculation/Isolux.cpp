/*
 * Traces lines of equal lux over a calculated grid and keeps the lists of levels to draw.
 * PreparaIsolux must copy the grid's extent and lux range first; TrazaIsolux then hands out the
 * curves of a level one call at a time, tracing them on first request. Tracing scans the lattice
 * edges for a crossing and follows it from cell to cell in both directions. Finished curves stay
 * in the grid's isolux table until BorraIsolux empties it. The custom level list is separate,
 * module-wide state.
 */
#include "calculation/Isolux.h"

#include "calculation/Trama.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace calculation {

namespace {

// Without a value no custom list has been built, which differs from a list built from an empty
// text: that one holds just the closing 0.0.
std::optional<std::vector<double>> gValoresPropios;

// Lattice nodes are kept as indices: a node's coordinates always come from its index, as the
// grid's own do, so that adding steps never drifts a border node off the grid.
struct Nodo {
    int i, j;
    bool operator==(const Nodo&) const = default;
};

struct Reticula {
    double xmin, ymin, paso;
    int nx, ny;
    std::vector<char> marcas;
    // Each node's lux, looked up once a level: every node is asked for by several edges.
    std::vector<double> luces;

    PuntoXY Punto(Nodo n) const { return {xmin + n.i * paso, ymin + n.j * paso}; }
    bool Dentro(Nodo n) const { return n.i >= 0 && n.j >= 0 && n.i < nx && n.j < ny; }
    std::size_t Indice(Nodo n) const { return static_cast<std::size_t>(n.i) * ny + n.j; }
    void LeeLuces(const Trama& t)
    {
        luces.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const PuntoXY p = Punto({i, j});
                luces[Indice({i, j})] = LuxEnNodo(t, p.x, p.y);
            }
    }
    // The walk can step one node off the lattice, where luces has no entry; such nodes are asked
    // of the grid directly.
    double Lux(const Trama& t, Nodo n) const
    {
        if (Dentro(n))
            return luces[Indice(n)];
        const PuntoXY p = Punto(n);
        return LuxEnNodo(t, p.x, p.y);
    }
};

// Finds where the level crosses the edge from np to nq, looking one way only: np must be at or
// above the level and nq below it. Callers therefore pass the brighter node first. A lux of -1
// marks a node without a value; beside one, a crossing exists only if the other node lies exactly
// on the level.
std::optional<PuntoXY> CruceArista(const Trama& t, const Reticula& r, Nodo np, Nodo nq, double nivel)
{
    const PuntoXY p = r.Punto(np), q = r.Punto(nq);
    const double lp = r.Lux(t, np);
    const double lq = r.Lux(t, nq);
    if (lp == lq)
        return std::nullopt;
    if (lp == -1 && lq == nivel)
        return q;
    if (lq == -1 && lp == nivel)
        return p;
    // Without this test -1 would pass for a very dark node and be interpolated.
    if (lp == -1 || lq == -1)
        return std::nullopt;
    if (!(lp >= nivel && lq < nivel))
        return std::nullopt;
    // With lp = 8, lq = 4 and level 5, f = -3 / -4 = 0.75, three quarters of the way from p to q.
    const double f = (nivel - lp) / (lq - lp);
    return PuntoXY{p.x + f * (q.x - p.x), p.y + f * (q.y - p.y)};
}

// The start edge (first pair) does not count, so that a closed curve can come back to it.
bool AristaRecorrida(const std::vector<Nodo>& aristas, Nodo p, Nodo q)
{
    for (std::size_t k = 2; k + 1 < aristas.size(); k += 2)
        if (aristas[k] == p && aristas[k + 1] == q)
            return true;
    return false;
}

// Extends the curve cell by cell from the last edge in aristas. lado picks the cell to enter: 0
// towards higher indices, 1 towards lower. The cell's other three edges are tried in fixed order,
// each written bright node first, and the first new crossing wins. No edge is taken twice apart
// from the start edge, so the walk ends.
void AvanzaCurvaIsolux(const Trama& t, const Reticula& r, std::vector<Nodo>& aristas,
                       std::vector<PuntoXY>& polilinea, int lado, double nivel)
{
    struct Candidata {
        Nodo p, q;
        int lado;
    };
    for (;;) {
        const Nodo a = aristas[aristas.size() - 2];
        const Nodo b = aristas[aristas.size() - 1];
        Candidata c[3];
        if (a.i != b.i) {
            const int d = lado == 0 ? 1 : -1;
            const Nodo ao{a.i, a.j + d}, bo{b.i, b.j + d};
            // Leaving through the edge at b means moving away from a. From a = (3,2), b = (4,2)
            // and lado 0, this is edge (4,3)-(4,2), and the walk goes on towards higher i, lado 0.
            c[0] = {bo, b, a.i > b.i ? 1 : 0};
            c[1] = {ao, bo, lado};
            c[2] = {a, ao, a.i > b.i ? 0 : 1};
        } else if (a.j != b.j) {
            const int d = lado == 0 ? 1 : -1;
            const Nodo ao{a.i + d, a.j}, bo{b.i + d, b.j};
            c[0] = {bo, b, a.j > b.j ? 1 : 0};
            c[1] = {ao, bo, lado};
            c[2] = {a, ao, a.j > b.j ? 0 : 1};
        } else {
            return;
        }
        bool avanza = false;
        for (const Candidata& k : c) {
            const auto x = CruceArista(t, r, k.p, k.q, nivel);
            if (!x || AristaRecorrida(aristas, k.p, k.q))
                continue;
            polilinea.push_back(*x);
            aristas.push_back(k.p);
            aristas.push_back(k.q);
            lado = k.lado;
            avanza = true;
            break;
        }
        if (!avanza)
            return;
    }
}

// Walks from the start edge to both sides and joins the halves into one stored curve. aristas is
// shared by the two walks, so the second cannot retrace the first. If neither walk moves, nothing
// is stored.
void SigueCurvaIsolux(Trama& t, Reticula& r, Nodo p, Nodo q, PuntoXY x, double nivel)
{
    CurvasIsolux& c = t.isolux;
    std::vector<Nodo> aristas;
    std::optional<std::size_t> guardada;
    for (int lado = 0; lado < 2; ++lado) {
        aristas.push_back(p);
        aristas.push_back(q);
        std::vector<PuntoXY> polilinea{x};
        AvanzaCurvaIsolux(t, r, aristas, polilinea, lado, nivel);
        if (polilinea.size() < 2)
            continue;
        if (!guardada) {
            c.tabla.push_back({nivel, std::move(polilinea)});
            guardada = c.tabla.size() - 1;
        } else {
            // The stored curve then runs from the far end of this walk, through x, to the other end.
            auto& destino = c.tabla[*guardada].polilinea;
            for (std::size_t k = 1; k < polilinea.size(); ++k)
                destino.insert(destino.begin(), polilinea[k]);
        }
    }
    // An empty neighbour one step below the lower border counts as index 0.
    for (const Nodo& n : aristas) {
        const int i = std::max(n.i, 0), j = std::max(n.j, 0);
        // Nodes beyond the upper border have no mark. The marks keep the scan in TrazaNivelIsolux
        // from starting the same curve again.
        if (i < r.nx && j < r.ny)
            r.marcas[static_cast<std::size_t>(i) * r.ny + j] = 1;
    }
}

void TrazaNivelIsolux(Trama& t, double nivel)
{
    const CurvasIsolux& c = t.isolux;
    // The + 2 covers both end nodes and one more step beyond the maximum: 0 to 10 with step 1
    // gives 12 nodes, 0 to 11.
    Reticula r{c.xmin, c.ymin, c.paso,
               static_cast<int>(Redondea((c.xmax - c.xmin) / c.paso)) + 2,
               static_cast<int>(Redondea((c.ymax - c.ymin) / c.paso)) + 2, {}, {}};
    if (r.nx <= 0 || r.ny <= 0)
        return;
    r.marcas.assign(static_cast<std::size_t>(r.nx) * static_cast<std::size_t>(r.ny), 0);
    r.LeeLuces(t);
    auto marca = [&r](Nodo n) { return r.marcas[r.Indice(n)] != 0; };
    auto lux = [&](Nodo n) { return r.Lux(t, n); };
    auto prueba = [&](Nodo a, Nodo b) {
        if (marca(a) && marca(b))
            return;
        // CruceArista only sees a fall from a to b, so the brighter node goes first.
        if (lux(a) < lux(b))
            std::swap(a, b);
        if (const auto x = CruceArista(t, r, a, b, nivel))
            SigueCurvaIsolux(t, r, a, b, *x, nivel);
    };
    for (int i = 0; i < r.nx; ++i) {
        for (int j = 0; j < r.ny; ++j) {
            if (i < r.nx - 1)
                prueba({i, j}, {i + 1, j});
            if (j < r.ny - 1)
                prueba({i, j}, {i, j + 1});
        }
    }
}

// "%lf" on one field: leading blanks skipped, the longest number read, else 0.0.
double LeeCampo(std::string_view campo)
{
    std::size_t k = 0;
    while (k < campo.size() && (campo[k] == ' ' || campo[k] == '\t' || campo[k] == '\n' || campo[k] == '\r'))
        ++k;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    if (k < campo.size() && campo[k] == '+')
        ++k;
    double v = 0.0;
    const auto r = std::from_chars(campo.data() + k, campo.data() + campo.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

} // namespace

// Call it again whenever the grid is recalculated: stored curves belong to the old values, and the
// limits here are copies.
int PreparaIsolux(Trama& t)
{
    CurvasIsolux& c = t.isolux;
    BorraIsolux(c);
    c.xmin = t.xmin;
    c.ymin = t.ymin;
    c.xmax = t.xmax;
    c.ymax = t.ymax;
    c.paso = t.paso;
    c.luxMax = t.estadistica.luxMax;
    c.luxMin = t.estadistica.luxMinPlano;
    c.preparada = 1;
    return 0;
}

void BorraIsolux(CurvasIsolux& c)
{
    c.tabla.clear();
    c.preparada = 0;
}

// The returned pointer reaches into c.tabla, so tracing another level, which may grow the table,
// can invalidate it. Levels are matched by exact equality. A level that yields no curve leaves no
// entry and is traced anew on each call.
const std::vector<PuntoXY>* TrazaIsolux(Trama& t, double nivel)
{
    CurvasIsolux& c = t.isolux;
    if (nivel <= c.luxMin || nivel >= c.luxMax || c.preparada == 0 || !(c.paso > 0))
        return nullptr;
    auto buscaNivel = [&c, nivel]() -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < c.tabla.size(); ++k)
            if (c.tabla[k].nivel == nivel)
                return k;
        return std::nullopt;
    };
    auto k = buscaNivel();
    if (!k) {
        TrazaNivelIsolux(t, nivel);
        k = buscaNivel();
    }
    // k is the level's first entry and cursor the number already handed out. With entries 3 and 4
    // of one level, the calls return 3, 4, then nullptr with the cursor back at 0.
    if (k && *k + c.cursor < c.tabla.size() && c.tabla[*k + c.cursor].nivel == nivel) {
        return &c.tabla[*k + c.cursor++].polilinea;
    }
    c.cursor = 0;
    return nullptr;
}

const std::vector<double>& ValoresIsoluxDefecto()
{
    static const std::vector<double> valores = {0.1, 0.2, 0.5, 0.75, 1, 2.5, 5, 7.5, 10, 12, 15, 17.5, 20, 0.0};
    return valores;
}

int LeeValoresIsolux(const char* texto)
{
    if (!texto)
        return -1;
    std::vector<std::string_view> campos;
    const std::string_view t(texto);
    if (!t.empty()) {
        std::size_t inicio = 0;
        for (;;) {
            const std::size_t coma = t.find(',', inicio);
            campos.push_back(t.substr(inicio, coma == std::string_view::npos ? std::string_view::npos : coma - inicio));
            if (coma == std::string_view::npos)
                break;
            inicio = coma + 1;
        }
    }
    // The extra element is the closing 0.0: "1,2.5" becomes {1, 2.5, 0}.
    std::vector<double> valores(campos.size() + 1, 0.0);
    for (std::size_t n = 0; n < campos.size(); ++n)
        valores[n] = LeeCampo(campos[n]);
    gValoresPropios = std::move(valores);
    return 0;
}

void LiberaValoresIsolux()
{
    gValoresPropios.reset();
}

// The text only selects between the lists; its content is not compared, so the custom list is that
// of the last LeeValoresIsolux call.
const std::vector<double>* ValoresIsoluxPlano(const char* textoIsoluxPlano)
{
    if (!textoIsoluxPlano)
        return &ValoresIsoluxDefecto();
    return gValoresPropios ? &*gValoresPropios : nullptr;
}

// Index of the first default level not below lux: 3 gives 6, the level 5. Above 20 it is 13, the
// closing 0.0.
int IndiceValorIsolux(double lux)
{
    const auto& v = ValoresIsoluxDefecto();
    int i = 0;
    while (v[static_cast<std::size_t>(i)] != 0.0 && v[static_cast<std::size_t>(i)] < lux)
        ++i;
    return i;
}

} // namespace calculation
