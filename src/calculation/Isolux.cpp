#include "calculation/Isolux.h"

#include "calculation/Trama.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace calculation {

namespace {

std::optional<std::vector<double>> gValoresPropios;

struct Reticula {
    double xmin, ymin, paso;
    int nx, ny;
    std::vector<char> marcas;
};

std::optional<PuntoXY> CruceArista(const Trama& t, PuntoXY p, PuntoXY q, double nivel)
{
    const double lp = LuxEnNodo(t, p.x, p.y);
    const double lq = LuxEnNodo(t, q.x, q.y);
    if (lp == lq)
        return std::nullopt;
    if (lp == -1 && lq == nivel)
        return q;
    if (lq == -1 && lp == nivel)
        return p;
    if (lp == -1 || lq == -1)
        return std::nullopt;
    if (!(lp >= nivel && lq < nivel))
        return std::nullopt;
    const double f = (nivel - lp) / (lq - lp);
    return PuntoXY{p.x + f * (q.x - p.x), p.y + f * (q.y - p.y)};
}

bool Igual(PuntoXY a, PuntoXY b)
{
    return std::fabs(a.x - b.x) <= 1e-9 && std::fabs(a.y - b.y) <= 1e-9;
}

// The start edge (first pair) does not count, so that a closed curve can come back to it.
bool AristaRecorrida(const std::vector<PuntoXY>& aristas, PuntoXY p, PuntoXY q)
{
    for (std::size_t k = 2; k + 1 < aristas.size(); k += 2)
        if (Igual(aristas[k], p) && Igual(aristas[k + 1], q))
            return true;
    return false;
}

void AvanzaCurvaIsolux(const Trama& t, double paso, std::vector<PuntoXY>& aristas,
                       std::vector<PuntoXY>& polilinea, int lado, double nivel)
{
    struct Candidata {
        PuntoXY p, q;
        int lado;
    };
    for (;;) {
        const PuntoXY a = aristas[aristas.size() - 2];
        const PuntoXY b = aristas[aristas.size() - 1];
        Candidata c[3];
        if (std::fabs(a.x - b.x) > 1e-9) {
            const double dy = lado == 0 ? paso : -paso;
            const PuntoXY ao{a.x, a.y + dy}, bo{b.x, b.y + dy};
            c[0] = {bo, b, a.x > b.x ? 1 : 0};
            c[1] = {ao, bo, lado};
            c[2] = {a, ao, a.x > b.x ? 0 : 1};
        } else if (std::fabs(b.y - a.y) > 1e-9) {
            const double dx = lado == 0 ? paso : -paso;
            const PuntoXY ao{a.x + dx, a.y}, bo{b.x + dx, b.y};
            c[0] = {bo, b, a.y > b.y ? 1 : 0};
            c[1] = {ao, bo, lado};
            c[2] = {a, ao, a.y > b.y ? 0 : 1};
        } else {
            return;
        }
        bool avanza = false;
        for (const Candidata& k : c) {
            const auto x = CruceArista(t, k.p, k.q, nivel);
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

void SigueCurvaIsolux(Trama& t, Reticula& r, PuntoXY p, PuntoXY q, PuntoXY x, double nivel)
{
    CurvasIsolux& c = t.isolux;
    std::vector<PuntoXY> aristas;
    std::optional<std::size_t> guardada;
    for (int lado = 0; lado < 2; ++lado) {
        aristas.push_back(p);
        aristas.push_back(q);
        std::vector<PuntoXY> polilinea{x};
        AvanzaCurvaIsolux(t, r.paso, aristas, polilinea, lado, nivel);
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
    for (const PuntoXY& a : aristas) {
        const long i = static_cast<long>((a.x - r.xmin) / r.paso + 1e-9);
        const long j = static_cast<long>((a.y - r.ymin) / r.paso + 1e-9);
        if (i >= 0 && i < r.nx && j >= 0 && j < r.ny)
            r.marcas[static_cast<std::size_t>(i * r.ny + j)] = 1;
    }
}

void TrazaNivelIsolux(Trama& t, double nivel)
{
    const CurvasIsolux& c = t.isolux;
    Reticula r{c.xmin, c.ymin, c.paso,
               static_cast<int>(Redondea((c.xmax - c.xmin) / c.paso)) + 2,
               static_cast<int>(Redondea((c.ymax - c.ymin) / c.paso)) + 2, {}};
    if (r.nx <= 0 || r.ny <= 0)
        return;
    r.marcas.assign(static_cast<std::size_t>(r.nx) * static_cast<std::size_t>(r.ny), 0);
    auto marca = [&r](int i, int j) { return r.marcas[static_cast<std::size_t>(i) * r.ny + j] != 0; };
    auto nodo = [&r](int i, int j) { return PuntoXY{r.xmin + i * r.paso, r.ymin + j * r.paso}; };
    auto prueba = [&](int i0, int j0, int i1, int j1) {
        if (marca(i0, j0) && marca(i1, j1))
            return;
        PuntoXY a = nodo(i0, j0), b = nodo(i1, j1);
        if (LuxEnNodo(t, a.x, a.y) < LuxEnNodo(t, b.x, b.y))
            std::swap(a, b);
        if (const auto x = CruceArista(t, a, b, nivel))
            SigueCurvaIsolux(t, r, a, b, *x, nivel);
    };
    for (int i = 0; i < r.nx; ++i) {
        for (int j = 0; j < r.ny; ++j) {
            if (i < r.nx - 1)
                prueba(i, j, i + 1, j);
            if (j < r.ny - 1)
                prueba(i, j, i, j + 1);
        }
    }
}

// "%lf" on one field: leading blanks skipped, the longest number read, else 0.0.
double LeeCampo(std::string_view campo)
{
    std::size_t k = 0;
    while (k < campo.size() && (campo[k] == ' ' || campo[k] == '\t' || campo[k] == '\n' || campo[k] == '\r'))
        ++k;
    if (k < campo.size() && campo[k] == '+')
        ++k;
    double v = 0.0;
    const auto r = std::from_chars(campo.data() + k, campo.data() + campo.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

} // namespace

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

const std::vector<double>* ValoresIsoluxPlano(const char* textoIsoluxPlano)
{
    if (!textoIsoluxPlano)
        return &ValoresIsoluxDefecto();
    return gValoresPropios ? &*gValoresPropios : nullptr;
}

int IndiceValorIsolux(double lux)
{
    const auto& v = ValoresIsoluxDefecto();
    int i = 0;
    while (v[static_cast<std::size_t>(i)] != 0.0 && v[static_cast<std::size_t>(i)] < lux)
        ++i;
    return i;
}

} // namespace calculation
