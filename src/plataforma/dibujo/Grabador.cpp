/*
 * Gathers what a metafile recorder needs while a drawing is made: little-endian bytes, a table of
 * pens, brushes and fonts, and the device bounds of the figures. Setting a pen, brush or font
 * looks its value up, has the derived class create it if new and select it by index, then updates
 * the base state. Region fills pass through the same setters and end as polygons. Bounds and text
 * measures read the mapping, font and alignment of the base state, so that state must keep step
 * with what is recorded.
 */
#include "plataforma/dibujo/Grabador.h"

#include <QFontMetricsF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace plataforma {

void BytesLE::U16(uint32_t v)
{
    // Bits above the low 16 are dropped: 0x12345 is stored as 45 23.
    s_ += static_cast<char>(v & 0xff);
    s_ += static_cast<char>((v >> 8) & 0xff);
}

void BytesLE::I16(int32_t v)
{
    // Out of range values stick at the limit instead of wrapping: 40000 becomes 32767. Negatives
    // keep their two's complement bits: -5 is stored as FB FF.
    U16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))));
}

void BytesLE::U32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s_ += static_cast<char>((v >> (8 * i)) & 0xff);
}

void BytesLE::I32(int32_t v)
{
    U32(static_cast<uint32_t>(v));
}

void BytesLE::PonU32(size_t pos, uint32_t v)
{
    // Overwrites in place and does not lengthen the string, so pos + 4 must not exceed Tamano().
    for (int i = 0; i < 4; ++i)
        s_[pos + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

uint32_t Grabador::IndiceObjeto(const Objeto& o)
{
    // Equal values give equal keys; the values themselves decide.
    const uint64_t clave = std::visit(
        [&o](const auto& v) -> uint64_t {
            using T = std::decay_t<decltype(v)>;
            uint64_t k = static_cast<uint64_t>(o.index()) << 56;
            if constexpr (std::is_same_v<T, Pluma>)
                return k ^ (static_cast<uint64_t>(static_cast<uint32_t>(v.estilo)) << 40)
                    ^ (static_cast<uint64_t>(static_cast<uint32_t>(v.ancho)) << 24) ^ v.color;
            else if constexpr (std::is_same_v<T, Brocha>)
                return k ^ (static_cast<uint64_t>(static_cast<uint32_t>(v.estilo)) << 32) ^ v.color;
            else
                return k ^ (static_cast<uint64_t>(static_cast<uint32_t>(v.alto)) << 16) ^ static_cast<uint32_t>(v.peso);
        },
        o);
    // Different values may share a key: two fonts that differ only in name do, and the comparison
    // tells them apart.
    const auto [desde, hasta] = posiciones_.equal_range(clave);
    for (auto it = desde; it != hasta; ++it)
        if (objetos_[it->second] == o)
            return primerIndice_ + static_cast<uint32_t>(it->second);
    posiciones_.emplace(clave, objetos_.size());
    // The position in the table fixes the index: with a first index of 1, the third object gets 3.
    objetos_.push_back(o);
    const uint32_t indice = primerIndice_ + static_cast<uint32_t>(objetos_.size() - 1);
    CreaObjeto(o, indice);
    return indice;
}

Pluma Grabador::PonPluma(const Pluma& p)
{
    SeleccionaObjeto(IndiceObjeto(p));
    return ContextoDibujo::PonPluma(p);
}

Brocha Grabador::PonBrocha(const Brocha& b)
{
    SeleccionaObjeto(IndiceObjeto(b));
    return ContextoDibujo::PonBrocha(b);
}

FuenteLogica Grabador::PonFuente(const FuenteLogica& f)
{
    SeleccionaObjeto(IndiceObjeto(f));
    return ContextoDibujo::PonFuente(f);
}

void Grabador::RellenaRectangulo(const Rectangulo& r, const Brocha& b)
{
    RellenaRegion(Region::Rectangular(r), b);
}

void Grabador::RellenaRegion(const Region& region, const Brocha& b)
{
    if (b.estilo == BS_NULL)
        return;
    // The fill changes pen, brush, mix and fill mode, so the caller's state is saved around it.
    // The null pen keeps outlines from being drawn.
    Guarda();
    PonPluma({PS_NULL, 0, 0});
    PonBrocha(b);
    PonRop2(R2_COPYPEN);
    PonRellenoPoligono(ALTERNATE);
    for (const auto& p : region.Poligonos())
        Poligono(p);
    Restaura(-1);
}

void Grabador::SeleccionaRecorte(const Region* region)
{
    ContextoDibujo::SeleccionaRecorte(region);
    // A region replaces the one before it, and none takes clipping away.
    QuitaRecorte();
    if (!region)
        return;
    // Rounded outwards so that no part of the region is cut off: 2.3 to 7.1 becomes 2 to 8.
    const QRectF r = region->Camino().boundingRect();
    RecorteRectangulo({static_cast<int32_t>(std::floor(r.left())),
                       static_cast<int32_t>(std::floor(r.top())),
                       static_cast<int32_t>(std::ceil(r.right())),
                       static_cast<int32_t>(std::ceil(r.bottom()))});
}

void Grabador::Incluye(Punto logico) { IncluyeDispositivo(LogicoADispositivo(logico)); }

void Grabador::IncluyeDispositivo(Punto d)
{
    // The first point sets all four edges; merging it with the zero rectangle would pull the
    // origin into the bounds.
    if (!hayLimites_) {
        limites_ = {d.x, d.y, d.x, d.y};
        hayLimites_ = true;
        return;
    }
    limites_.izquierda = std::min(limites_.izquierda, d.x);
    limites_.arriba = std::min(limites_.arriba, d.y);
    limites_.derecha = std::max(limites_.derecha, d.x);
    limites_.abajo = std::max(limites_.abajo, d.y);
}

void Grabador::Incluye(const std::vector<Punto>& logicos)
{
    for (const auto& p : logicos)
        Incluye(p);
}

void Grabador::IncluyeTexto(int32_t x, int32_t y, std::string_view texto)
{
    const QPointF p = LogicoADispositivoF(x, y);
    const QFontMetricsF m(FuenteDispositivo());
    const double ancho = AnchoDispositivo(texto);
    const unsigned a = AlineacionTexto();
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it is compared whole and first.
    // TA_BASELINE (24) and TA_BOTTOM (8) need the same order below.
    double x0 = p.x();
    if ((a & TA_CENTER) == TA_CENTER)
        x0 -= ancho / 2;
    else if (a & TA_RIGHT)
        x0 -= ancho;
    double y0 = p.y();
    if ((a & TA_BASELINE) == TA_BASELINE)
        y0 -= m.ascent();
    else if (a & TA_BOTTOM)
        y0 -= m.ascent() + m.descent();
    QRectF caja(x0, y0, ancho, m.ascent() + m.descent());
    // A turned text turns about its reference point.
    if (FuenteActual().escape != 0)
        caja = QTransform()
                   .translate(p.x(), p.y())
                   .rotate(-FuenteActual().escape / 10.0)
                   .translate(-p.x(), -p.y())
                   .mapRect(caja);
    IncluyeDispositivo(
        {static_cast<int32_t>(std::floor(caja.left())), static_cast<int32_t>(std::floor(caja.top()))});
    IncluyeDispositivo(
        {static_cast<int32_t>(std::ceil(caja.right())), static_cast<int32_t>(std::ceil(caja.bottom()))});
}

std::vector<int32_t> Grabador::Avances(const std::u16string& texto) const
{
    std::vector<int32_t> dx;
    dx.reserve(texto.size());
    // Prefixes are measured and the previous width subtracted, so rounding errors do not add up:
    // widths 7, 13, 20 give 7, 6, 7.
    int32_t antes = 0;
    for (size_t i = 1; i <= texto.size(); ++i) {
        const QString q = QString::fromStdU16String(texto.substr(0, i));
        const int32_t hasta = MideTexto(q.toStdString()).ancho;
        dx.push_back(hasta - antes);
        antes = hasta;
    }
    return dx;
}

} // namespace plataforma
