/*
 * Writes drawing calls as the records of an enhanced metafile. State setters append a record and
 * then call the base, whose mapping, position and saved levels later calls read; figures first
 * widen the device bounds and then append theirs. Objects arrive through CreaObjeto and
 * SeleccionaObjeto when a pen, brush or font is set. The records collect in registros_, and
 * Termina puts the header in front once sizes, counts and bounds are known, so it has to come
 * last.
 */
#include "plataforma/dibujo/GrabadorEMF.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace plataforma {

namespace emf {
// Record type numbers of the EMF format. EOF_ has its underscore because EOF is a macro of the C
// library.
constexpr uint32_t HEADER = 1, POLYGON = 3, POLYLINE = 4, SETWINDOWEXTEX = 9,
                   SETWINDOWORGEX = 10, SETVIEWPORTEXTEX = 11, SETVIEWPORTORGEX = 12, EOF_ = 14,
                   SETMAPMODE = 17, SETBKMODE = 18, SETPOLYFILLMODE = 19, SETROP2 = 20,
                   SETTEXTALIGN = 22, SETTEXTCOLOR = 24, SETBKCOLOR = 25, MOVETOEX = 27,
                   INTERSECTCLIPRECT = 30, SAVEDC = 33, RESTOREDC = 34, SELECTOBJECT = 37,
                   CREATEPEN = 38, CREATEBRUSHINDIRECT = 39, ELLIPSE = 42, RECTANGLE = 43,
                   ARC = 45, LINETO = 54, EXTSELECTCLIPRGN = 75, EXTCREATEFONTINDIRECTW = 82,
                   EXTTEXTOUTW = 84;
constexpr int32_t RGN_COPY = 5;
}

// Without a frame, Termina derives one from the drawn bounds. The first index has to be set before
// any object is created, because IndiceObjeto adds it to the position in the table.
GrabadorEMF::GrabadorEMF(std::optional<MarcoMetafichero> marco)
    : marco_(marco)
{
    // Index 0 stands for the metafile itself.
    PonPrimerIndice(1);
}

void GrabadorEMF::Registro(uint32_t tipo, const BytesLE& parametros)
{
    // The size counts the type and size fields too: a MOVETOEX with two coordinates takes 8 + 8 =
    // 16 bytes. A player steps from record to record by this size.
    registros_.U32(tipo);
    registros_.U32(8 + static_cast<uint32_t>(parametros.Tamano()));
    registros_.Bytes(parametros.Texto());
    ++numeroRegistros_;
}

void GrabadorEMF::Registro(uint32_t tipo, std::initializer_list<int32_t> parametros)
{
    BytesLE p;
    for (const int32_t v : parametros)
        p.I32(v);
    Registro(tipo, p);
}

// Bounds include their last pixel, hence the + 1 on the right and bottom: pixels 0 to 95 give 0 to
// 2540, exactly one inch. With nothing drawn the result is the frame of the single pixel at the
// origin.
MarcoMetafichero GrabadorEMF::MarcoDibujado() const
{
    const Rectangulo b = HayLimites() ? Limites() : Rectangulo{};
    // 96 dots per inch: 2540 / 96 hundredths of a millimetre a pixel.
    constexpr double cmmPorPixel = 2540.0 / 96.0;
    return {static_cast<int32_t>(std::lround(b.izquierda * cmmPorPixel)),
            static_cast<int32_t>(std::lround(b.arriba * cmmPorPixel)),
            static_cast<int32_t>(std::lround((b.derecha + 1) * cmmPorPixel)),
            static_cast<int32_t>(std::lround((b.abajo + 1) * cmmPorPixel))};
}

// Joins the given frame with the drawn one, so it only grows. Figures drawn after this call do not
// widen it unless it is called again. With nothing drawn the frame stays as it was, even if
// absent.
void GrabadorEMF::AmpliaMarcoALoDibujado()
{
    if (!HayLimites())
        return;
    const MarcoMetafichero d = MarcoDibujado();
    if (!marco_) {
        marco_ = d;
        return;
    }
    MarcoMetafichero& m = *marco_;
    m = {std::min(m.izquierda, d.izquierda), std::min(m.arriba, d.arriba), std::max(m.derecha, d.derecha),
         std::max(m.abajo, d.abajo)};
}

MetaficheroMejorado GrabadorEMF::Termina()
{
    // The closing record goes in before the header is built, so that the total size and record
    // count include it. Its last value repeats its own size, 8 + 12 = 20 bytes. A second call
    // would append another closing record.
    Registro(emf::EOF_, {0, 16, 20});
    const Rectangulo b = HayLimites() ? Limites() : Rectangulo{};
    // A given frame wins even where the drawing goes past it; AmpliaMarcoALoDibujado must run
    // earlier to avoid that.
    const MarcoMetafichero marco = marco_.value_or(MarcoDibujado());
    // Must equal the bytes written to h below, as it is also part of the file size; adding or
    // removing a field means changing it.
    constexpr uint32_t tamCabecera = 108;
    BytesLE h;
    h.U32(emf::HEADER);
    h.U32(tamCabecera);
    for (int32_t v : {b.izquierda, b.arriba, b.derecha, b.abajo})
        h.I32(v);
    for (int32_t v : {marco.izquierda, marco.arriba, marco.derecha, marco.abajo})
        h.I32(v);
    h.U32(0x464D4520); // " EMF"
    h.U32(0x10000);
    h.U32(tamCabecera + static_cast<uint32_t>(registros_.Tamano()));
    // The header is a record too but did not go through Registro, hence the + 1.
    h.U32(numeroRegistros_ + 1);
    // Index 0, the metafile itself, counts as a handle.
    h.U16(static_cast<uint32_t>(NumeroObjetos() + 1));
    h.U16(0);
    h.U32(0); // no description
    h.U32(0);
    h.U32(0); // no palette
    // Reference device: 1000 x 1000 pixels at 96 dots per inch.
    h.I32(1000);
    h.I32(1000);
    // The same width in millimetres, 1000 * 25.4 / 96 = 264.58 rounded up, and in micrometres at
    // the end of the header.
    h.I32(265);
    h.I32(265);
    h.U32(0); // no pixel format
    h.U32(0);
    h.U32(0); // not OpenGL
    h.I32(264583);
    h.I32(264583);
    return MetaficheroMejorado{h.Texto() + registros_.Texto()};
}

int GrabadorEMF::PonModoMapeo(int modo)
{
    Registro(emf::SETMAPMODE, {modo});
    return Grabador::PonModoMapeo(modo);
}

Punto GrabadorEMF::PonOrigenVentana(int32_t x, int32_t y)
{
    Registro(emf::SETWINDOWORGEX, {x, y});
    return Grabador::PonOrigenVentana(x, y);
}

Tamano GrabadorEMF::PonExtensionVentana(int32_t ancho, int32_t alto)
{
    Registro(emf::SETWINDOWEXTEX, {ancho, alto});
    return Grabador::PonExtensionVentana(ancho, alto);
}

Punto GrabadorEMF::PonOrigenVista(int32_t x, int32_t y)
{
    Registro(emf::SETVIEWPORTORGEX, {x, y});
    return Grabador::PonOrigenVista(x, y);
}

Tamano GrabadorEMF::PonExtensionVista(int32_t ancho, int32_t alto)
{
    Registro(emf::SETVIEWPORTEXTEX, {ancho, alto});
    return Grabador::PonExtensionVista(ancho, alto);
}

int GrabadorEMF::Guarda()
{
    Registro(emf::SAVEDC, {});
    return Grabador::Guarda();
}

// A positive level is absolute, a negative one already relative. With three levels saved, going
// back to level 2 writes 2 - 3 - 1 = -2, which undoes levels 3 and 2. The count is read before the
// base call, which may change it.
bool GrabadorEMF::Restaura(int nivel)
{
    // The record holds the level relative to the current one, as a player with its own
    // saved states before the picture's needs it.
    Registro(emf::RESTOREDC, {nivel > 0 ? nivel - NivelesGuardados() - 1 : nivel});
    return Grabador::Restaura(nivel);
}

int GrabadorEMF::PonRop2(int rop)
{
    Registro(emf::SETROP2, {rop});
    return Grabador::PonRop2(rop);
}

Color GrabadorEMF::PonColorTexto(Color c)
{
    Registro(emf::SETTEXTCOLOR, {static_cast<int32_t>(c)});
    return Grabador::PonColorTexto(c);
}

Color GrabadorEMF::PonColorFondo(Color c)
{
    Registro(emf::SETBKCOLOR, {static_cast<int32_t>(c)});
    return Grabador::PonColorFondo(c);
}

int GrabadorEMF::PonModoFondo(int modo)
{
    Registro(emf::SETBKMODE, {modo});
    return Grabador::PonModoFondo(modo);
}

unsigned GrabadorEMF::PonAlineacionTexto(unsigned alineacion)
{
    Registro(emf::SETTEXTALIGN, {static_cast<int32_t>(alineacion)});
    return Grabador::PonAlineacionTexto(alineacion);
}

int GrabadorEMF::PonRellenoPoligono(int modo)
{
    Registro(emf::SETPOLYFILLMODE, {modo});
    return Grabador::PonRellenoPoligono(modo);
}

void GrabadorEMF::MueveA(int32_t x, int32_t y)
{
    Registro(emf::MOVETOEX, {x, y});
    Grabador::MueveA(x, y);
}

void GrabadorEMF::LineaA(int32_t x, int32_t y)
{
    // MueveA does not touch the bounds, so the start of the line is added here along with its end.
    Incluye(Posicion());
    Incluye(Punto{x, y});
    Registro(emf::LINETO, {x, y});
    // The base version is named on purpose: LINETO already moves the player's position, and the
    // own MueveA would write a needless MOVETOEX.
    Grabador::MueveA(x, y);
}

// Shared body of polylines and polygons: bounds, count, then the points as 32-bit logical
// coordinates. Incluye comes first so that the bounds written already cover this figure.
void GrabadorEMF::Puntos(uint32_t tipo, const std::vector<Punto>& puntos)
{
    Incluye(puntos);
    BytesLE p;
    const Rectangulo b = Limites();
    for (int32_t v : {b.izquierda, b.arriba, b.derecha, b.abajo})
        p.I32(v);
    p.U32(static_cast<uint32_t>(puntos.size()));
    for (const auto& q : puntos) {
        p.I32(q.x);
        p.I32(q.y);
    }
    Registro(tipo, p);
}

void GrabadorEMF::Polilinea(const std::vector<Punto>& puntos)
{
    Puntos(emf::POLYLINE, puntos);
}

void GrabadorEMF::Poligono(const std::vector<Punto>& puntos)
{
    Puntos(emf::POLYGON, puntos);
}

void GrabadorEMF::DibujaRectangulo(const Rectangulo& r)
{
    // Two opposite corners are enough, whichever way the axes run, because the bounds take minimum
    // and maximum after mapping.
    Incluye({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    Registro(emf::RECTANGLE, {r.izquierda, r.arriba, r.derecha, r.abajo});
}

void GrabadorEMF::Elipse(const Rectangulo& r)
{
    Incluye({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    Registro(emf::ELLIPSE, {r.izquierda, r.arriba, r.derecha, r.abajo});
}

void GrabadorEMF::Arco(const Rectangulo& r, Punto inicio, Punto fin)
{
    // Takes the box of the whole ellipse, so the bounds can be larger than the visible arc.
    Incluye({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    Registro(emf::ARC, {r.izquierda, r.arriba, r.derecha, r.abajo, inicio.x, inicio.y, fin.x,
                        fin.y});
}

void GrabadorEMF::EscribeTexto(int32_t x, int32_t y, std::string_view texto)
{
    const std::u16string u = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()))
                                 .toStdU16String();
    // Empty text leaves neither a record nor a trace in the bounds.
    if (u.empty())
        return;
    IncluyeTexto(x, y, texto);
    const auto dx = Avances(u);
    const Rectangulo b = Limites();
    BytesLE p;
    for (int32_t v : {b.izquierda, b.arriba, b.derecha, b.abajo})
        p.I32(v);
    p.U32(1); // compatible graphics mode
    p.U32(0x3F800000); // scales 1.0f
    p.U32(0x3F800000);
    // EMRTEXT: reference point, characters, string offset, options, rectangle, advances offset.
    const uint32_t inicioTexto = 8 + 16 + 12 + 40;
    // Rounded up to a multiple of 4 so that the advances are aligned: 3 characters take 6 bytes,
    // padded to 8, and the advances start at 84.
    const uint32_t bytesTexto = static_cast<uint32_t>((u.size() * 2 + 3) / 4 * 4);
    p.I32(x);
    p.I32(y);
    p.U32(static_cast<uint32_t>(u.size()));
    p.U32(inicioTexto);
    p.U32(0);
    for (int i = 0; i < 4; ++i)
        p.I32(0);
    p.U32(inicioTexto + bytesTexto);
    for (const char16_t c : u)
        p.U16(c);
    // Writes the padding counted in bytesTexto; without it the advances of an odd-length text
    // would sit two bytes before their offset.
    if (u.size() % 2)
        p.U16(0);
    // One advance per UTF-16 unit, matching the character count above.
    for (const int32_t d : dx)
        p.I32(d);
    Registro(emf::EXTTEXTOUTW, p);
}

void GrabadorEMF::CreaObjeto(const Objeto& o, uint32_t indice)
{
    BytesLE p;
    p.U32(indice);
    if (const auto* pl = std::get_if<Pluma>(&o)) {
        p.U32(static_cast<uint32_t>(pl->estilo));
        p.I32(pl->ancho);
        // The pen width is stored as a point, of which only x is used.
        p.I32(0);
        p.U32(pl->color);
        Registro(emf::CREATEPEN, p);
    } else if (const auto* b = std::get_if<Brocha>(&o)) {
        p.U32(static_cast<uint32_t>(b->estilo));
        p.U32(b->color);
        p.U32(0);
        Registro(emf::CREATEBRUSHINDIRECT, p);
    } else {
        const auto& f = std::get<FuenteLogica>(o);
        for (int32_t v : {f.alto, f.ancho, f.escape, f.orientacion, f.peso})
            p.I32(v);
        for (uint8_t v : {f.cursiva, f.subrayado, f.tachado, f.juegoCaracteres,
                          f.precisionSalida, f.precisionRecorte, f.calidad, f.pasoYFamilia})
            p.Bytes(std::string(1, static_cast<char>(v)));
        // Cut to 31 units and filled with zeros to 32, so the fixed-size name field always ends in
        // a zero.
        std::u16string cara = QString::fromStdString(f.nombre).toStdU16String().substr(0, 31);
        cara.resize(32, u'\0');
        for (const char16_t c : cara)
            p.U16(c);
        Registro(emf::EXTCREATEFONTINDIRECTW, p);
    }
}

void GrabadorEMF::SeleccionaObjeto(uint32_t indice)
{
    Registro(emf::SELECTOBJECT, {static_cast<int32_t>(indice)});
}

void GrabadorEMF::QuitaRecorte()
{
    // No region data with RGN_COPY: the default clipping.
    Registro(emf::EXTSELECTCLIPRGN, {0, emf::RGN_COPY});
}

void GrabadorEMF::RecorteRectangulo(const Rectangulo& r)
{
    // Can only narrow the current clipping, which is why SeleccionaRecorte calls QuitaRecorte
    // first.
    Registro(emf::INTERSECTCLIPRECT, {r.izquierda, r.arriba, r.derecha, r.abajo});
}

} // namespace plataforma
