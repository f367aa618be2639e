/*
 * Turns drawing calls into the bytes of a 16-bit Windows metafile. State calls write their record
 * and then hand the same values to the Grabador base, so that its state follows the stream. The
 * constructor lays down a header with its sizes at zero; Registro appends each record and notes
 * the longest; Termina closes the stream and fills the header in. Coordinates go out as given,
 * since the mapping is recorded too.
 */
#include "plataforma/dibujo/GrabadorWMF.h"

#include "plataforma/base/Texto1252.h"

#include <QString>

namespace plataforma {

namespace wmf {
constexpr uint16_t SETBKCOLOR = 0x0201, SETBKMODE = 0x0102, SETMAPMODE = 0x0103,
                   SETROP2 = 0x0104, SETPOLYFILLMODE = 0x0106, SETTEXTALIGN = 0x012E,
                   SETTEXTCOLOR = 0x0209, SETWINDOWORG = 0x020B, SETWINDOWEXT = 0x020C,
                   SETVIEWPORTORG = 0x020D, SETVIEWPORTEXT = 0x020E, LINETO = 0x0213,
                   MOVETO = 0x0214, SAVEDC = 0x001E, RESTOREDC = 0x0127,
                   INTERSECTCLIPRECT = 0x0416, ELLIPSE = 0x0418, RECTANGLE = 0x041B,
                   ARC = 0x0817, POLYGON = 0x0324, POLYLINE = 0x0325, EXTTEXTOUT = 0x0A32,
                   SELECTOBJECT = 0x012D, CREATEPENINDIRECT = 0x02FA,
                   CREATEFONTINDIRECT = 0x02FB, CREATEBRUSHINDIRECT = 0x02FC;
}

GrabadorWMF::GrabadorWMF()
{
    // Header: type (memory), header words, version 3.0, size and maxima filled at the end.
    datos_.U16(1);
    // The header takes 9 words, 18 bytes: 2 + 2 + 2 + 4 + 2 + 4 + 2. Termina patches it by byte
    // offset, so the width and order of these fields must stay.
    datos_.U16(9);
    datos_.U16(0x0300);
    datos_.U32(0);
    datos_.U16(0);
    datos_.U32(0);
    datos_.U16(0);
}

void GrabadorWMF::Registro(uint16_t funcion, const BytesLE& parametros)
{
    BytesLE p = parametros;
    if (p.Tamano() % 2)
        p.Bytes(std::string_view("\0", 1));
    // The length counts 16-bit words and includes the 3 of the record's head (4 bytes of length, 2
    // of function): LINETO with two parameters takes 3 + 2 = 5.
    const uint32_t palabras = 3 + static_cast<uint32_t>(p.Tamano() / 2);
    datos_.U32(palabras);
    datos_.U16(funcion);
    datos_.Bytes(p.Texto());
    mayorRegistro_ = std::max(mayorRegistro_, palabras);
}

void GrabadorWMF::Registro(uint16_t funcion, std::initializer_list<int32_t> parametros)
{
    BytesLE p;
    for (const int32_t v : parametros)
        p.I16(v);
    Registro(funcion, p);
}

Metafichero GrabadorWMF::Termina()
{
    // The closing record goes in before the size is taken, so the total counts it.
    Registro(0x0000, BytesLE{});
    Metafichero m{datos_.Texto()};
    BytesLE tam;
    tam.U32(static_cast<uint32_t>(m.bytes.size() / 2));
    m.bytes.replace(6, 4, tam.Texto());
    tam = {};
    tam.U16(static_cast<uint32_t>(NumeroObjetos()));
    tam.U32(mayorRegistro_);
    // Bytes 10 to 15 hold the number of objects, which the player uses to size its table, and the
    // longest record in words. The last header word stays 0.
    m.bytes.replace(10, 6, tam.Texto());
    return m;
}

// Parameters of records run backwards: y before x, bottom before top.
int GrabadorWMF::PonModoMapeo(int modo)
{
    Registro(wmf::SETMAPMODE, {modo});
    return Grabador::PonModoMapeo(modo);
}

Punto GrabadorWMF::PonOrigenVentana(int32_t x, int32_t y)
{
    Registro(wmf::SETWINDOWORG, {y, x});
    return Grabador::PonOrigenVentana(x, y);
}

Tamano GrabadorWMF::PonExtensionVentana(int32_t ancho, int32_t alto)
{
    Registro(wmf::SETWINDOWEXT, {alto, ancho});
    return Grabador::PonExtensionVentana(ancho, alto);
}

Punto GrabadorWMF::PonOrigenVista(int32_t x, int32_t y)
{
    Registro(wmf::SETVIEWPORTORG, {y, x});
    return Grabador::PonOrigenVista(x, y);
}

Tamano GrabadorWMF::PonExtensionVista(int32_t ancho, int32_t alto)
{
    Registro(wmf::SETVIEWPORTEXT, {alto, ancho});
    return Grabador::PonExtensionVista(ancho, alto);
}

int GrabadorWMF::Guarda()
{
    Registro(wmf::SAVEDC, {});
    return Grabador::Guarda();
}

// A positive level becomes a distance back from the current one: if NivelesGuardados() gives 3,
// level 2 is written as 2 - 3 - 1 = -2. Negative levels are relative already. The record is
// computed before the base class restores, since that changes the count.
bool GrabadorWMF::Restaura(int nivel)
{
    // The record holds the level relative to the current one, as a player with its own
    // saved states before the picture's needs it.
    Registro(wmf::RESTOREDC, {nivel > 0 ? nivel - NivelesGuardados() - 1 : nivel});
    return Grabador::Restaura(nivel);
}

int GrabadorWMF::PonRop2(int rop)
{
    Registro(wmf::SETROP2, {rop, 0});
    return Grabador::PonRop2(rop);
}

Color GrabadorWMF::PonColorTexto(Color c)
{
    // A colour takes 32 bits, so it can't go through the list form of Registro, which writes one
    // 16-bit value per item.
    BytesLE p;
    p.U32(c);
    Registro(wmf::SETTEXTCOLOR, p);
    return Grabador::PonColorTexto(c);
}

Color GrabadorWMF::PonColorFondo(Color c)
{
    BytesLE p;
    p.U32(c);
    Registro(wmf::SETBKCOLOR, p);
    return Grabador::PonColorFondo(c);
}

int GrabadorWMF::PonModoFondo(int modo)
{
    Registro(wmf::SETBKMODE, {modo, 0});
    return Grabador::PonModoFondo(modo);
}

unsigned GrabadorWMF::PonAlineacionTexto(unsigned alineacion)
{
    Registro(wmf::SETTEXTALIGN, {static_cast<int32_t>(alineacion), 0});
    return Grabador::PonAlineacionTexto(alineacion);
}

int GrabadorWMF::PonRellenoPoligono(int modo)
{
    Registro(wmf::SETPOLYFILLMODE, {modo, 0});
    return Grabador::PonRellenoPoligono(modo);
}

void GrabadorWMF::MueveA(int32_t x, int32_t y)
{
    Registro(wmf::MOVETO, {y, x});
    Grabador::MueveA(x, y);
}

void GrabadorWMF::LineaA(int32_t x, int32_t y)
{
    Incluye(Posicion());
    Incluye(Punto{x, y});
    Registro(wmf::LINETO, {y, x});
    // The qualified call moves the base class's position without writing a MOVETO record; the
    // start point had to be included before this.
    Grabador::MueveA(x, y);
}

// Shared by polylines and polygons: a count, then the points with x before y, unlike the
// single-point records. Three points give 2 + 3 * 4 = 14 bytes, a record of 3 + 7 = 10 words.
void GrabadorWMF::Puntos(uint16_t funcion, const std::vector<Punto>& puntos)
{
    Incluye(puntos);
    BytesLE p;
    p.I16(static_cast<int32_t>(puntos.size()));
    for (const auto& q : puntos) {
        p.I16(q.x);
        p.I16(q.y);
    }
    Registro(funcion, p);
}

void GrabadorWMF::Polilinea(const std::vector<Punto>& puntos)
{
    Puntos(wmf::POLYLINE, puntos);
}

void GrabadorWMF::Poligono(const std::vector<Punto>& puntos)
{
    Puntos(wmf::POLYGON, puntos);
}

void GrabadorWMF::DibujaRectangulo(const Rectangulo& r)
{
    Incluye({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    Registro(wmf::RECTANGLE, {r.abajo, r.derecha, r.arriba, r.izquierda});
}

void GrabadorWMF::Elipse(const Rectangulo& r)
{
    Incluye({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    Registro(wmf::ELLIPSE, {r.abajo, r.derecha, r.arriba, r.izquierda});
}

void GrabadorWMF::Arco(const Rectangulo& r, Punto inicio, Punto fin)
{
    Incluye({{r.izquierda, r.arriba}, {r.derecha, r.abajo}});
    // The whole parameter list runs backwards, so the end point precedes the start. Swapping the
    // two would draw the complementary arc.
    Registro(wmf::ARC, {fin.y, fin.x, inicio.y, inicio.x, r.abajo, r.derecha, r.arriba,
                        r.izquierda});
}

void GrabadorWMF::EscribeTexto(int32_t x, int32_t y, std::string_view texto)
{
    const std::string bytes = Utf8A1252(texto);
    if (bytes.empty())
        return;
    Incluye(Punto{x, y});
    // Advances only for justified text, which needs them: some readers scale them
    // differently from the text itself.
    std::vector<int32_t> dx;
    if (E().cortesJustificacion > 0)
        dx = Avances(QString::fromStdString(A1252Utf8(bytes)).toStdU16String());
    BytesLE p;
    p.I16(y);
    p.I16(x);
    p.I16(static_cast<int32_t>(bytes.size()));
    p.U16(0);
    p.Bytes(bytes);
    // The advances must start on a word boundary: a text of 5 bytes gets one zero byte here. The
    // padding in Registro comes too late for that.
    if (bytes.size() % 2)
        p.Bytes(std::string_view("\0", 1));
    for (const int32_t d : dx)
        p.I16(d);
    Registro(wmf::EXTTEXTOUT, p);
}

// The index is left out because creation records carry none: the reader numbers the objects
// itself, so they have to be written in the sequence in which the base class hands out its
// indices.
void GrabadorWMF::CreaObjeto(const Objeto& o, uint32_t)
{
    BytesLE p;
    if (const auto* pl = std::get_if<Pluma>(&o)) {
        p.U16(static_cast<uint32_t>(pl->estilo));
        p.I16(pl->ancho);
        p.I16(0);
        p.U32(pl->color);
        Registro(wmf::CREATEPENINDIRECT, p);
    } else if (const auto* b = std::get_if<Brocha>(&o)) {
        p.U16(static_cast<uint32_t>(b->estilo));
        p.U32(b->color);
        p.U16(0);
        Registro(wmf::CREATEBRUSHINDIRECT, p);
    } else {
        const auto& f = std::get<FuenteLogica>(o);
        p.I16(f.alto);
        p.I16(f.ancho);
        p.I16(f.escape);
        p.I16(f.orientacion);
        p.I16(f.peso);
        for (uint8_t v : {f.cursiva, f.subrayado, f.tachado, f.juegoCaracteres,
                          f.precisionSalida, f.precisionRecorte, f.calidad, f.pasoYFamilia})
            p.Bytes(std::string(1, static_cast<char>(v)));
        // At most 31 bytes of the name are kept, so the 32-byte field always ends in a zero.
        std::string cara = Utf8A1252(f.nombre).substr(0, 31);
        cara.resize(32, '\0');
        p.Bytes(cara);
        Registro(wmf::CREATEFONTINDIRECT, p);
    }
}

void GrabadorWMF::SeleccionaObjeto(uint32_t indice)
{
    Registro(wmf::SELECTOBJECT, {static_cast<int32_t>(indice)});
}

void GrabadorWMF::RecorteRectangulo(const Rectangulo& r)
{
    Registro(wmf::INTERSECTCLIPRECT, {r.abajo, r.derecha, r.arriba, r.izquierda});
}

} // namespace plataforma
