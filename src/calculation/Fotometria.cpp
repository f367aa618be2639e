#include "calculation/Fotometria.h"

#include "plataforma/base/Resolutor.h"

#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <numbers>

namespace calculation {

namespace {

constexpr double kPi = std::numbers::pi;
// Steps stored in radians rarely convert back to whole degrees exactly: the last parallel
// may land a hair under 90.
constexpr double kToleranciaEcuador = 1e-9;

std::uint64_t LittleEndian(const unsigned char* b, int n)
{
    std::uint64_t v = 0;
    for (int k = n - 1; k >= 0; --k)
        v = (v << 8) | b[k];
    return v;
}

// Reads straight from the stream, as the file is walked on every lookup.
class LectorFichero {
public:
    LectorFichero(std::FILE* f, long tamano) : f_(f), tamano_(tamano) {}
    long Tamano() const { return tamano_; }
    bool I16(long off, int& v) const
    {
        unsigned char b[2];
        if (!Lee(off, b, 2))
            return false;
        v = static_cast<std::int16_t>(LittleEndian(b, 2));
        return true;
    }
    bool F64(long off, double& v) const
    {
        unsigned char b[8];
        if (!Lee(off, b, 8))
            return false;
        v = std::bit_cast<double>(LittleEndian(b, 8));
        return true;
    }

private:
    bool Lee(long off, unsigned char* b, std::size_t n) const
    {
        return std::fseek(f_, off, SEEK_SET) == 0 && std::fread(b, 1, n, f_) == n;
    }
    std::FILE* f_;
    long tamano_;
};

class LectorMemoria {
public:
    explicit LectorMemoria(const std::vector<unsigned char>& b) : b_(b) {}
    long Tamano() const { return static_cast<long>(b_.size()); }
    bool I16(long off, int& v) const
    {
        if (off < 0 || off + 2 > Tamano())
            return false;
        v = static_cast<std::int16_t>(LittleEndian(b_.data() + off, 2));
        return true;
    }
    bool F64(long off, double& v) const
    {
        if (off < 0 || off + 8 > Tamano())
            return false;
        v = std::bit_cast<double>(LittleEndian(b_.data() + off, 8));
        return true;
    }

private:
    const std::vector<unsigned char>& b_;
};

bool PasoValido(double s)
{
    return std::isfinite(s) && s > 0;
}

// The chain of blocks must end exactly at the end of the file with a last parallel of
// E + 1 points. Besides, the file is refused when a lookup could not end or would read
// past its blocks: no block, a count below 1, an even count, a single point off the pole,
// a step that is not a positive finite number, parallels that stop short of 90 degrees.
template <typename Lector>
int Valida(const Lector& l)
{
    int e = 0;
    double pasoParalelos = 0;
    if (!l.I16(kFotoPuntosEcuador, e) || !l.F64(kFotoPasoParalelos, pasoParalelos))
        return 1;
    if (!PasoValido(pasoParalelos))
        return 1;
    long off = kFotoBloques;
    int paralelos = 0;
    int ultimo = 0;
    while (off < l.Tamano()) {
        int n = 0;
        double s = 0;
        if (!l.I16(off, n) || !l.F64(off + 2, s))
            return 1;
        if (n < 1 || n % 2 == 0 || (n == 1 && paralelos > 0) || (n > 1 && !PasoValido(s)))
            return 1;
        off += 2 + 8L * (n + 1);
        ultimo = n;
        ++paralelos;
    }
    if (paralelos == 0 || off != l.Tamano() || ultimo != e + 1)
        return 1;
    const double dp = pasoParalelos * 180 / kPi;
    if (!((paralelos - 1) * dp >= 90 - kToleranciaEcuador))
        return 1;
    return 0;
}

struct Hueco {
    double valor = 0;
    double v = 0;  // vertical distance, radians
    double h = 0;  // horizontal distance, radians
    double d = 0;
    bool participa = true;
};

template <typename Lector>
void LeeParalelo(const Lector& l, long bloque, double c, Hueco& a, Hueco& b, bool esInferior,
                 bool* ultimoEn180)
{
    int n = 0;
    double s = 0;
    l.I16(bloque, n);
    l.F64(bloque + 2, s);
    const long valores = bloque + 10;
    const double sd = s * 180 / kPi;
    const int m0 = -(n / 2);
    if (ultimoEn180)
        *ultimoEn180 = std::fabs((n / 2) * sd) == 180;
    if (n == 1) {
        l.F64(valores, a.valor);
        b.valor = a.valor;
        a.h = 0;
        b.h = (esInferior && a.v == 0) ? 1.0 : 0;
        return;
    }
    int i = m0;
    int p = 1;
    while (p <= n && !(i * sd > c)) {
        ++i;
        ++p;
    }
    if (a.v == 0 && std::fabs(c) == 180)
        p = 1;
    if (p == 1 || p == n + 1) {
        l.F64(valores, a.valor);
        l.F64(valores + 8L * (n - 1), b.valor);
        a.h = std::fabs(c - m0 * sd) * kPi / 180;
        b.h = std::fabs(c - (n / 2) * sd) * kPi / 180;
        if (a.h > kPi)
            a.h = 2 * kPi - a.h;
        if (b.h > kPi)
            b.h = 2 * kPi - b.h;
    } else {
        l.F64(valores + 8L * (p - 2), a.valor);
        l.F64(valores + 8L * (p - 1), b.valor);
        a.h = std::fabs(c - (i - 1) * sd) * kPi / 180;
        b.h = std::fabs(c - i * sd) * kPi / 180;
    }
    // A query right on a measured point between parallels takes that point's value in
    // both slots. After a wrap-around the first slot holds the first point: the point at
    // (i - 1) x s is then the last one, in the second slot (C at or past the last point),
    // or not in the parallel at all (C before the first point).
    if ((i - 1) * sd == c && a.v != 0) {
        if (p != 1 && p != n + 1) {
            b.valor = a.valor;
            b.h = a.h;
        } else if (p == n + 1) {
            a.valor = b.valor;
            a.h = b.h;
        }
    }
}

template <typename Lector>
double Valor(const Lector& l, double gamma, double c)
{
    if (gamma > 90 && gamma < 90.01)
        gamma = 90;
    if (c > 180)
        c -= 360;
    else if (c < -180)
        c += 360;
    if (!(gamma >= 0 && gamma <= 90) || !std::isfinite(c))
        return -1.0;
    double r = 0, paso = 0;
    l.F64(kFotoDistancia, r);
    l.F64(kFotoPasoParalelos, paso);
    const double dp = paso * 180 / kPi;

    // Upper parallel k: the first at or above gamma, never the pole, and the last one when
    // gamma lies past it (a step that converts to a hair under its degrees).
    int k = 1;
    long inferior = kFotoBloques;
    int n0 = 0;
    l.I16(inferior, n0);
    long superior = inferior + 2 + 8L * (n0 + 1);
    while (!(k * dp >= gamma)) {
        int n = 0;
        l.I16(superior, n);
        const long siguiente = superior + 2 + 8L * (n + 1);
        if (siguiente >= l.Tamano())
            break;
        inferior = superior;
        superior = siguiente;
        ++k;
    }

    Hueco h[4];
    h[0].v = h[1].v = std::fabs(gamma - (k - 1) * dp) * kPi / 180;
    h[2].v = h[3].v = std::fabs(gamma - k * dp) * kPi / 180;
    bool ultimoEn180 = false;
    LeeParalelo(l, inferior, c, h[0], h[1], true, nullptr);
    LeeParalelo(l, superior, c, h[2], h[3], false, &ultimoEn180);
    for (Hueco& x : h)
        x.d = r * std::sqrt(x.v * x.v + x.h * x.h);
    if (k * dp == gamma) {
        for (int s = 0; s < 2; ++s) {
            h[s].d = 1.0;
            h[s].valor = 0;
            h[s].participa = false;
        }
    }
    if (ultimoEn180 && std::fabs(c) == 180) {
        h[2].valor = (h[2].valor + h[3].valor) / 2;
        h[3].valor = 0;
        h[3].d = 1.0;
        h[3].participa = false;
    }
    // A slot right on a measured point carries the whole weight; taking it directly also
    // settles two slots at distance 0, where the weights are undefined.
    for (const Hueco& x : h)
        if (x.participa && x.d == 0)
            return x.valor;
    double suma = 0, pesos = 0;
    for (int s = 0; s < 4; ++s) {
        if (!h[s].participa)
            continue;
        double p = 1;
        for (int o = 0; o < 4; ++o)
            if (o != s)
                p *= h[o].d;
        const double w = p / (h[s].d + p);
        suma += w * h[s].valor;
        pesos += w;
    }
    return pesos != 0 ? suma / pesos : 0.0;
}

bool EsRegular(const struct stat& st)
{
    return S_ISREG(st.st_mode);
}

// Opens a regular file for binary reading. A folder opens too on Linux (an empty name
// resolves to DATOS/FOTO itself) and only fails, or throws in a stream, when read; a pipe
// would block the open: both are refused like a file that cannot be opened.
std::FILE* AbreRegular(const std::filesystem::path& ruta)
{
    struct stat st {};
    if (ruta.empty() || ::stat(ruta.c_str(), &st) != 0 || !EsRegular(st))
        return nullptr;
    std::FILE* f = std::fopen(ruta.c_str(), "rb");
    if (!f)
        return nullptr;
    if (::fstat(::fileno(f), &st) != 0 || !EsRegular(st)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

long TamanoFichero(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(f);
}

// Files that come from Windows are found whatever the case of their names.
std::optional<std::filesystem::path> Existente(const std::filesystem::path& p)
{
    return plataforma::ResuelveSinMayusculas(p);
}

} // namespace

std::optional<std::filesystem::path> RutaDistribucionLuminosa(const char* nombre, const CarpetasFotometria& c)
{
    if (!nombre)
        return std::nullopt;
    if (c.distlumProyecto)
        if (auto r = Existente(*c.distlumProyecto / nombre))
            return r;
    if (c.catalogo && !c.catalogo->empty())
        if (auto r = Existente(*c.catalogo / nombre))
            return r;
    return plataforma::RutaExistenteOIgual(c.datosFoto / nombre);
}

int ValidaFotometria(const std::filesystem::path& ruta)
{
    std::FILE* f = AbreRegular(ruta);
    if (!f)
        return 2;
    const long tamano = TamanoFichero(f);
    const int r = tamano < 0 ? 1 : Valida(LectorFichero(f, tamano));
    std::fclose(f);
    return r;
}

Fotometria::Fotometria(std::FILE* f, std::filesystem::path ruta, long tamano)
    : fichero_(f), ruta_(std::move(ruta)), tamano_(tamano)
{
}

Fotometria::~Fotometria()
{
    if (fichero_)
        std::fclose(fichero_);
}

std::unique_ptr<Fotometria> AbreFotometria(const std::filesystem::path& ruta)
{
    if (ValidaFotometria(ruta) != 0)
        return nullptr;
    std::FILE* f = AbreRegular(ruta);
    if (!f)
        return nullptr;
    const long tamano = TamanoFichero(f);
    if (tamano < 0) {
        std::fclose(f);
        return nullptr;
    }
    return std::make_unique<Fotometria>(f, ruta, tamano);
}

double ValorFotometria(Fotometria& f, double gamma, double c)
{
    return Valor(LectorFichero(f.Fichero(), f.Tamano()), gamma, c);
}

FotometriaMemoria FotometriaMemoria::Carga(const std::filesystem::path& ruta)
{
    FotometriaMemoria m;
    std::FILE* f = AbreRegular(ruta);
    if (!f)
        return m;
    unsigned char bloque[65536];
    std::size_t n = 0;
    while ((n = std::fread(bloque, 1, sizeof bloque, f)) > 0)
        m.bytes_.insert(m.bytes_.end(), bloque, bloque + n);
    const bool error = std::ferror(f) != 0;
    std::fclose(f);
    m.estado_ = error ? 1 : Valida(LectorMemoria(m.bytes_));
    return m;
}

double FotometriaMemoria::Valor(double gamma, double c) const
{
    if (estado_ != 0)
        return -1.0;
    return calculation::Valor(LectorMemoria(bytes_), gamma, c);
}

} // namespace calculation
