/*
 * Holds the state of a drawing surface (mapping, pen, brush, font, clip, text settings) in e_ and
 * works out coordinates and text sizes from it. A logical point loses the window origin, is
 * scaled, gains the viewport origin and then passes through e_.ajuste. Fonts and text measures use
 * the same scales, so they follow the mapping. Guarda and Restaura stack whole copies of e_.
 * Outlines and groups of lines are handed on to Polilinea.
 */
#include "plataforma/dibujo/ContextoDibujo.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace plataforma {

namespace {

// Sizes are compared first because std::equal reads as many characters of b as a has. The lambda
// takes unsigned char since std::tolower is undefined for negative values.
bool Igual(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

int32_t Redondea(double v)
{
    // Kept well inside an int: a picture's far coordinates then still give rectangles whose
    // sizes fit (a value that is no number counts as 0).
    constexpr double kLimite = 1 << 28;
    // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int32_t>(std::lround(std::isnan(v) ? 0.0 : std::clamp(v, -kLimite, kLimite)));
}

} // namespace

// Names are compared without regard to case. One that is not listed goes to Qt unchanged, and an
// empty one gets the sans face.
QString FamiliaSustituta(std::string_view nombre)
{
    // Metric-compatible faces stand for the faces the system names.
    if (Igual(nombre, "Times New Roman") || Igual(nombre, "Times") || Igual(nombre, "Tms Rmn")
        || Igual(nombre, "Symbol"))
        return QStringLiteral("Liberation Serif");
    if (Igual(nombre, "Arial") || Igual(nombre, "Helvetica") || Igual(nombre, "MS Sans Serif"))
        return QStringLiteral("Liberation Sans");
    if (Igual(nombre, "Courier New") || Igual(nombre, "Courier"))
        return QStringLiteral("Liberation Mono");
    if (Igual(nombre, "Verdana"))
        return QStringLiteral("DejaVu Sans");
    if (nombre.empty())
        return QStringLiteral("Liberation Sans");
    return QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size()));
}

ContextoDibujo::ContextoDibujo()
{
    e_.fuente.nombre = "Arial";
}

ContextoDibujo::~ContextoDibujo() = default;

int ContextoDibujo::PonModoMapeo(int modo)
{
    const int antes = e_.modo;
    e_.modo = modo;
    return antes;
}

Punto ContextoDibujo::PonOrigenVentana(int32_t x, int32_t y)
{
    const Punto antes = e_.origenVentana;
    e_.origenVentana = {x, y};
    return antes;
}

// A zero in either extent leaves both as they were, since EscalaX and EscalaY divide by them. The
// previous extent is returned in either case.
Tamano ContextoDibujo::PonExtensionVentana(int32_t ancho, int32_t alto)
{
    const Tamano antes = e_.extVentana;
    if (ancho != 0 && alto != 0)
        e_.extVentana = {ancho, alto};
    return antes;
}

Punto ContextoDibujo::PonOrigenVista(int32_t x, int32_t y)
{
    const Punto antes = e_.origenVista;
    e_.origenVista = {x, y};
    return antes;
}

// Zeros are ignored here too: they would make a scale of 0, by which DispositivoALogico divides.
Tamano ContextoDibujo::PonExtensionVista(int32_t ancho, int32_t alto)
{
    const Tamano antes = e_.extVista;
    if (ancho != 0 && alto != 0)
        e_.extVista = {ancho, alto};
    return antes;
}

double ContextoDibujo::EscalaX() const
{
    switch (e_.modo) {
    // The logical unit is a tenth of a millimetre, 254 to the inch: at 96 dots per inch one unit
    // is about 0.378 pixels.
    case MM_LOMETRIC: return PuntosPorPulgadaX() / 254.0;
    case MM_ANISOTROPIC: return static_cast<double>(e_.extVista.ancho) / e_.extVentana.ancho;
    default: return 1.0;
    }
}

double ContextoDibujo::EscalaY() const
{
    switch (e_.modo) {
    // Negative because y grows upwards in this mode and downwards on the device.
    case MM_LOMETRIC: return -PuntosPorPulgadaY() / 254.0;
    case MM_ANISOTROPIC: return static_cast<double>(e_.extVista.alto) / e_.extVentana.alto;
    default: return 1.0;
    }
}

QPointF ContextoDibujo::LogicoADispositivoF(double x, double y) const
{
    // With window origin 10, viewport origin 5, window extent 100 and viewport extent 200, x = 30
    // gives (30 - 10) * 2 + 5 = 45.
    const double dx = (x - e_.origenVentana.x) * EscalaX() + e_.origenVista.x;
    const double dy = (y - e_.origenVentana.y) * EscalaY() + e_.origenVista.y;
    // Kept to a 64th of a pixel (the text engine's own step): a point a metafile player
    // reaches through two scalings then lands where the direct drawing puts it, not a
    // rounding error to one side of a pixel's or a glyph position's edge.
    const QPointF d = e_.ajuste.type() == QTransform::TxNone ? QPointF(dx, dy) : e_.ajuste.map(QPointF(dx, dy));
    return {std::round(d.x() * 64.0) / 64.0, std::round(d.y() * 64.0) / 64.0};
}

Punto ContextoDibujo::LogicoADispositivo(Punto p) const
{
    const QPointF d = LogicoADispositivoF(p.x, p.y);
    return {Redondea(d.x()), Redondea(d.y())};
}

Punto ContextoDibujo::DispositivoALogico(Punto p) const
{
    // Undoes the steps of LogicoADispositivoF in reverse order, so the adjustment goes first.
    const QPointF d = e_.ajuste.inverted().map(QPointF(p.x, p.y));
    return {Redondea((d.x() - e_.origenVista.x) / EscalaX() + e_.origenVentana.x),
            Redondea((d.y() - e_.origenVista.y) / EscalaY() + e_.origenVentana.y)};
}

QPainterPath ContextoDibujo::CaminoDispositivo(const QPainterPath& logico) const
{
    const double sx = EscalaX(), sy = EscalaY();
    // The same mapping as LogicoADispositivoF in one matrix, without its rounding to 64ths. The
    // offset is viewport origin minus scaled window origin: 5 - 10 * 2 = -15, and 30 * 2 - 15 = 45
    // again. Qt applies the left factor of a product first, so t must stand before e_.ajuste.
    const QTransform t(sx, 0, 0, sy, e_.origenVista.x - e_.origenVentana.x * sx,
                       e_.origenVista.y - e_.origenVentana.y * sy);
    return (t * e_.ajuste).map(logico);
}

// Returns the level, counted from 1, that Restaura accepts. When the stack is full it returns 0
// and only counts the save, so that the matching Restaura(-1) does not take off an older one.
int ContextoDibujo::Guarda()
{
    if (pila_.size() >= kMaxNivelesGuardados) {
        ++ignorados_;
        return 0;
    }
    pila_.push_back(e_);
    return static_cast<int>(pila_.size());
}

bool ContextoDibujo::Restaura(int nivel)
{
    // Going back over saves that were ignored restores nothing for them.
    const int64_t atras = nivel < 0 ? -static_cast<int64_t>(nivel) : 0;
    // A step back that stays within the ignored saves uses up their count and leaves the state
    // alone.
    if (atras > 0 && atras <= ignorados_) {
        ignorados_ -= static_cast<int>(atras);
        return true;
    }
    const int64_t n = static_cast<int64_t>(pila_.size());
    // With 5 saves held and 2 ignored, -3 uses up the 2 ignored ones and gives 5 - (3 - 2) + 1 =
    // 5, the newest held. A positive level is taken as it is, and 0 fails the range test below.
    const int64_t destino = nivel < 0 ? n - (atras - ignorados_) + 1 : nivel;
    if (destino < 1 || destino > n)
        return false;
    ignorados_ = 0;
    e_ = pila_[static_cast<size_t>(destino - 1)];
    // Drops the restored level and those above it: going to 3 out of 5 leaves 2.
    pila_.resize(static_cast<size_t>(destino - 1));
    EstadoRestaurado();
    return true;
}

// This and the setters below return the previous value, so a caller can put it back afterwards.
Pluma ContextoDibujo::PonPluma(const Pluma& p)
{
    return std::exchange(e_.pluma, p);
}

Brocha ContextoDibujo::PonBrocha(const Brocha& b)
{
    return std::exchange(e_.brocha, b);
}

FuenteLogica ContextoDibujo::PonFuente(const FuenteLogica& f)
{
    return std::exchange(e_.fuente, f);
}

int ContextoDibujo::PonRop2(int rop)
{
    return std::exchange(e_.rop2, rop);
}

Color ContextoDibujo::PonColorTexto(Color c)
{
    return std::exchange(e_.colorTexto, c);
}

Color ContextoDibujo::PonColorFondo(Color c)
{
    return std::exchange(e_.colorFondo, c);
}

int ContextoDibujo::PonModoFondo(int modo)
{
    return std::exchange(e_.modoFondo, modo);
}

unsigned ContextoDibujo::PonAlineacionTexto(unsigned alineacion)
{
    return std::exchange(e_.alineacion, alineacion);
}

int ContextoDibujo::PonRellenoPoligono(int modo)
{
    return std::exchange(e_.rellenoPoligono, modo);
}

// No breaks turns justification off and clears both values; AnchoDispositivo divides by the number
// of breaks only when it is above 0.
void ContextoDibujo::PonJustificacionTexto(int32_t extra, int32_t cortes)
{
    e_.extraJustificacion = cortes > 0 ? extra : 0;
    e_.cortesJustificacion = cortes > 0 ? cortes : 0;
}

void ContextoDibujo::SeleccionaRecorte(const Region* region)
{
    // The region is converted with the mapping in force now, so later changes of origin or extent
    // do not move the clip. A null region removes it.
    if (region)
        e_.recorte = CaminoDispositivo(region->Camino());
    else
        e_.recorte.reset();
}

void ContextoDibujo::EnmarcaRegion(const Region& region, const Brocha& b, int32_t ancho,
                                   int32_t alto)
{
    if (b.estilo == BS_NULL)
        return;
    // The pen and raster operation set below are temporary; the restore at the end brings back the
    // caller's.
    Guarda();
    // Widths come from the picture: the most negative one has no int magnitude.
    const int64_t grosor = std::max(std::llabs(ancho), std::llabs(alto));
    // A width of -2147483648 has magnitude 2147483648 and is limited to 2147483647.
    PonPluma({PS_SOLID, static_cast<int32_t>(std::min<int64_t>(grosor, std::numeric_limits<int32_t>::max())), b.color});
    PonRop2(R2_COPYPEN);
    for (auto p : region.Contornos()) {
        // Repeating the first point closes the outline. front() needs a contour with at least one
        // point.
        p.push_back(p.front());
        Polilinea(p);
    }
    Restaura(-1);
}

void ContextoDibujo::EstiraImagen(const QImage&, const Rectangulo&) {}

void ContextoDibujo::MueveA(int32_t x, int32_t y)
{
    e_.posicion = {x, y};
}

QFont ContextoDibujo::FuenteDispositivo() const
{
    // These are the scales CreaFuenteDispositivo works from. If it comes to depend on another
    // value, that value must join this key, or an outdated font would be returned.
    const std::array<double, 5> escalas{EscalaX(), EscalaY(), e_.ajuste.m11(), e_.ajuste.m22(), PuntosPorPulgadaY()};
    if (!fuenteHecha_ || !(fuenteHecha_->logica == e_.fuente) || fuenteHecha_->escalas != escalas)
        fuenteHecha_ = FuenteHecha{e_.fuente, escalas, CreaFuenteDispositivo()};
    return fuenteHecha_->fuente;
}

QFont ContextoDibujo::CreaFuenteDispositivo() const
{
    const FuenteLogica& l = e_.fuente;
    QFont f(FamiliaSustituta(l.nombre));
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    const double sy = std::fabs(EscalaY() * e_.ajuste.m22());
    double px;
    if (l.alto < 0) {
        // A negative height is the character height itself: -12 at a scale of 2 gives 24 pixels.
        px = -static_cast<double>(l.alto) * sy;
    } else if (l.alto > 0) {
        // A positive height is the cell (ascent + descent): find the character height for it.
        QFont ref(f);
        // Measured at a large size to get the ratio of cell to character height: if the cell is
        // 1150 for 1000 pixels, a height of 23 at scale 1 gives 20 pixels.
        ref.setPixelSize(1000);
        const QFontMetricsF m(ref);
        const double celda = m.ascent() + m.descent();
        px = celda > 0 ? l.alto * sy * 1000.0 / celda : l.alto * sy;
    } else {
        // Height 0 means 12 points, 16 pixels at 96 dots per inch; the mapping scale plays no part
        // in it.
        px = 12.0 * PuntosPorPulgadaY() / 72.0 * std::fabs(e_.ajuste.m22());
    }
    // Qt requires a pixel size above 0, so very small text stays at 1.
    f.setPixelSize(std::max(1, Redondea(px)));
    const int peso = l.peso <= 0 ? 400 : std::min(1000, l.peso);
    f.setWeight(static_cast<QFont::Weight>(peso));
    f.setItalic(l.cursiva != 0);
    f.setUnderline(l.subrayado != 0);
    f.setStrikeOut(l.tachado != 0);
    if (l.ancho != 0) {
        // Size, weight and slant must be set by now, since they affect the average width. The
        // stretch is a percentage: a wanted width of 6 against an average of 8 gives 75.
        const double media = QFontMetricsF(f).averageCharWidth();
        const double quiere = std::fabs(l.ancho * EscalaX() * e_.ajuste.m11());
        if (media > 0)
            f.setStretch(std::clamp(Redondea(quiere / media * 100.0), 1, 4000));
    }
    return f;
}

double ContextoDibujo::AnchoDispositivo(std::string_view texto) const
{
    const QFontMetricsF m(FuenteDispositivo());
    const QString s = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    double ancho = m.horizontalAdvance(s);
    if (e_.cortesJustificacion > 0) {
        const auto cortes = std::count(texto.begin(), texto.end(), ' ');
        const double extra = e_.extraJustificacion * std::fabs(EscalaX() * e_.ajuste.m11());
        // The extra is shared among the declared breaks: 12 over 4 breaks adds 6 to a text with 2
        // blanks. Blanks beyond the declared number add nothing more.
        ancho += extra * std::min<double>(cortes, e_.cortesJustificacion) / e_.cortesJustificacion;
    }
    return ancho;
}

Tamano ContextoDibujo::MideTexto(std::string_view texto) const
{
    const double sx = std::fabs(EscalaX() * e_.ajuste.m11());
    return {Redondea(AnchoDispositivo(texto) / sx), Metricas().alto};
}

MetricasTexto ContextoDibujo::Metricas() const
{
    const QFontMetricsF m(FuenteDispositivo());
    const double sy = std::fabs(EscalaY() * e_.ajuste.m22());
    const int32_t asc = Redondea(m.ascent());
    const int32_t desc = Redondea(m.descent());
    MetricasTexto r;
    r.ascenso = Redondea(asc / sy);
    r.descenso = Redondea(desc / sy);
    // Ascent and descent are rounded to whole pixels before scaling, and the height comes from
    // their sum, so it may differ from the two results added up: 15 and 5 pixels at scale 2 give 8
    // and 3 but a height of 10.
    r.alto = Redondea((asc + desc) / sy);
    r.caracterCorte = ' ';
    return r;
}

// Each call gets a half-open range of the points. A negative count is taken as 0 and one too large
// is cut: 5 points with counts 3 and 4 give lines of 3 and 2. Points beyond the counts are not
// visited.
void ContextoDibujo::RecorreLineas(const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas,
                                  const std::function<void(const Punto*, const Punto*)>& linea)
{
    size_t i = 0;
    for (const int32_t n : cuentas) {
        const size_t fin = std::min(puntos.size(), i + static_cast<size_t>(std::max(n, 0)));
        linea(puntos.data() + i, puntos.data() + fin);
        i = fin;
    }
}

void ContextoDibujo::Polilineas(const std::vector<Punto>& puntos, const std::vector<int32_t>& cuentas)
{
    // One buffer serves all the lines, so its storage is reused from call to call.
    std::vector<Punto> una;
    RecorreLineas(puntos, cuentas, [&](const Punto* desde, const Punto* hasta) {
        una.assign(desde, hasta);
        Polilinea(una);
    });
}

} // namespace plataforma
