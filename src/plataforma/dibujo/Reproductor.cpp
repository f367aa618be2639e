/*
 * Plays metafiles into a ContextoDibujo by walking their records and making the matching calls.
 * The 16-bit format goes through Reproduce, either with the mapping in the file or stretched from
 * its frame onto a rectangle; the enhanced format has its own loop and is always fitted to a
 * rectangle. Both read through Lector, keep a table of created objects, and bracket the play with
 * Guarda and Restaura so that the caller's state comes back. Records without a case are passed
 * over by their length.
 */
#include "plataforma/dibujo/Reproductor.h"

#include "plataforma/base/Texto1252.h"
#include "plataforma/dibujo/TablaObjetosWMF.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <map>
#include <variant>

namespace plataforma {

namespace {

using Objeto = std::variant<Pluma, Brocha, FuenteLogica>;

// Little-endian cursor over the bytes from inicio to fin. A number that doesn't fit reads as 0 and
// moves the cursor to the end, so what follows reads as 0 too and callers need no check per field.
// With the bytes 01 02 03 left, U32 takes 0x0201 as its low half, finds one byte for the high half
// and returns 0x0201.
class Lector {
public:
    Lector(std::string_view b, size_t inicio, size_t fin)
        : b_(b)
        , pos_(inicio)
        , fin_(std::min(fin, b.size()))
    {
    }
    bool Queda(size_t n) const { return pos_ + n <= fin_; }
    // The bytes left (none when the start given lies past the end).
    size_t Resto() const { return pos_ < fin_ ? fin_ - pos_ : 0; }
    uint32_t U16()
    {
        if (!Queda(2)) {
            pos_ = fin_;
            return 0;
        }
        const uint32_t v = static_cast<unsigned char>(b_[pos_])
            | (static_cast<unsigned char>(b_[pos_ + 1]) << 8);
        pos_ += 2;
        return v;
    }
    int32_t I16() { return static_cast<int16_t>(static_cast<uint16_t>(U16())); }
    uint32_t U32()
    {
        // The low half is read in a statement of its own: inside one expression the order of the
        // two reads would not be fixed.
        const uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint8_t U8()
    {
        if (!Queda(1)) {
            pos_ = fin_;
            return 0;
        }
        return static_cast<unsigned char>(b_[pos_++]);
    }
    std::string_view Bytes(size_t n)
    {
        n = std::min(n, Resto());
        if (n == 0)
            return {};
        const auto s = b_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    void Salta(size_t n) { pos_ = std::min(fin_, pos_ + n); }
    size_t Posicion() const { return pos_; }

private:
    std::string_view b_;
    size_t pos_;
    size_t fin_;
};

void Selecciona(ContextoDibujo& dc, const Objeto& o)
{
    if (const auto* p = std::get_if<Pluma>(&o))
        dc.PonPluma(*p);
    else if (const auto* b = std::get_if<Brocha>(&o))
        dc.PonBrocha(*b);
    else
        dc.PonFuente(std::get<FuenteLogica>(o));
}

// The text with the advances the recorder measured: what they add to the natural
// width is spread over the blanks, as the justification that produced it.
void Texto(ContextoDibujo& dc, int32_t x, int32_t y, const std::string& utf8,
           const std::vector<int32_t>& dx)
{
    int64_t total = 0;
    for (const int32_t d : dx)
        total += d;
    const int32_t natural = dc.MideTexto(utf8).ancho;
    const auto blancos = static_cast<int32_t>(std::count(utf8.begin(), utf8.end(), ' '));
    // A text with 2 blanks and a natural width of 100 whose advances add up to 112 gets 12 extra
    // units over those 2 blanks. Without blanks, or when the total is no wider than the text, it
    // is written plainly. The justification goes back to 0 afterwards so that later texts are not
    // stretched.
    const bool justifica = !dx.empty() && blancos > 0 && total > natural;
    // Advances that add up beyond what a text can take stop at the largest extra width.
    if (justifica)
        dc.PonJustificacionTexto(static_cast<int32_t>(std::min<int64_t>(total - natural, INT32_MAX)), blancos);
    dc.EscribeTexto(x, y, utf8);
    if (justifica)
        dc.PonJustificacionTexto(0, 0);
}

// A LOGFONT: 16-bit fields and a Windows-1252 face in the old format, 32-bit
// fields and a UTF-16 face in the enhanced one.
FuenteLogica LeeFuente(Lector& l, bool mejorado)
{
    FuenteLogica f;
    for (int32_t* v : {&f.alto, &f.ancho, &f.escape, &f.orientacion, &f.peso})
        *v = mejorado ? l.I32() : l.I16();
    for (uint8_t* v : {&f.cursiva, &f.subrayado, &f.tachado, &f.juegoCaracteres,
                       &f.precisionSalida, &f.precisionRecorte, &f.calidad, &f.pasoYFamilia})
        *v = l.U8();
    if (mejorado) {
        std::u16string cara;
        for (int k = 0; k < 32; ++k)
            cara += static_cast<char16_t>(l.U16());
        // Cut at the first zero; a face that fills all 32 units has none, and find then gives
        // npos, which keeps it whole.
        cara = cara.substr(0, cara.find(u'\0'));
        f.nombre = QString::fromStdU16String(cara).toStdString();
    } else {
        std::string cara(l.Bytes(32));
        f.nombre = A1252Utf8(cara.substr(0, cara.find('\0')));
    }
    return f;
}

Rectangulo Rect(Lector& l)
{
    Rectangulo r;
    r.izquierda = l.I32();
    r.arriba = l.I32();
    r.derecha = l.I32();
    r.abajo = l.I32();
    return r;
}

} // namespace

// Accepts the placeable key with room for its 22-byte header and the 18-byte standard one, or a
// standard header of 9 words with a known type and version. Fields can be read before the length
// is tested because Lector gives 0 on short input.
bool EsMetafichero(std::string_view b)
{
    Lector l(b, 0, b.size());
    if (l.U32() == 0x9AC6CDD7u)
        return b.size() >= 22 + 18;
    Lector h(b, 0, b.size());
    const uint32_t tipo = h.U16();
    const uint32_t palabras = h.U16();
    const uint32_t version = h.U16();
    return b.size() >= 18 && (tipo == 1 || tipo == 2) && palabras == 9
        && (version == 0x0300 || version == 0x0100);
}

namespace {

constexpr uint32_t kClaveColocable = 0x9AC6CDD7u;

// The offset of the first record: after the standard header, and the placeable one first.
size_t InicioRegistros(std::string_view b)
{
    return (Lector(b, 0, 4).U32() == kClaveColocable ? 22 : 0) + 18;
}

// The size of the object table the header asks for; a header that counts
// none (some writers leave it empty) gets the most an index can name.
size_t LimiteObjetos(std::string_view b)
{
    // The count lies 10 bytes into the standard header, so at 10 or, after a placeable header, at
    // 32; GrabadorWMF::Termina writes it there.
    const uint32_t n = Lector(b, InicioRegistros(b) - 18 + 10, b.size()).U16();
    return n > 0 ? n : TablaObjetosWMF<Objeto>::kMaximo;
}

// Plays the records; a stretched play leaves out the records that set the mapping, which
// the frame stands for.
void Reproduce(ContextoDibujo& dc, std::string_view b, bool estirado)
{
    const size_t inicio = InicioRegistros(b);
    const int nivel = dc.Guarda();
    TablaObjetosWMF<Objeto> objetos(LimiteObjetos(b));
    size_t pos = inicio;
    while (pos + 6 <= b.size()) {
        Lector cab(b, pos, b.size());
        // Held in 64 bits so that doubling a huge length doesn't wrap round.
        const uint64_t palabras = cab.U32();
        const uint32_t funcion = cab.U16();
        // Function 0 closes the file. A length under 3 words can't cover the record's head, and a
        // length of 0 would keep the loop on the same record.
        if (palabras < 3 || funcion == 0)
            break;
        const size_t fin = pos + palabras * 2;
        Lector l(b, pos + 6, fin);
        // Moved on before anything is played, so a case may leave parameters unread and the skip
        // below still reaches the next record.
        pos = fin;
        // Mapping mode, and the window and viewport origins and extents. In a stretched play the
        // caller's transform already takes frame units to the device, and these would be applied
        // on top of it.
        const bool mapeo = funcion == 0x0103 || (funcion >= 0x020B && funcion <= 0x020E);
        if (estirado && mapeo)
            continue;
        switch (funcion) {
        case 0x0103: dc.PonModoMapeo(l.I16()); break;
        // y is stored before x, so it is read into a local first and x inside the call. Two reads
        // as arguments of one call would have no fixed order.
        case 0x020B: { const int y = l.I16(); dc.PonOrigenVentana(l.I16(), y); break; }
        case 0x020C: { const int y = l.I16(); dc.PonExtensionVentana(l.I16(), y); break; }
        case 0x020D: { const int y = l.I16(); dc.PonOrigenVista(l.I16(), y); break; }
        case 0x020E: { const int y = l.I16(); dc.PonExtensionVista(l.I16(), y); break; }
        case 0x001E: dc.Guarda(); break;
        case 0x0127: dc.Restaura(l.I16()); break;
        case 0x0102: dc.PonModoFondo(l.I16()); break;
        case 0x0104: dc.PonRop2(l.I16()); break;
        case 0x0106: dc.PonRellenoPoligono(l.I16()); break;
        case 0x012E: dc.PonAlineacionTexto(l.U16()); break;
        case 0x0209: dc.PonColorTexto(l.U32()); break;
        case 0x0201: dc.PonColorFondo(l.U32()); break;
        case 0x0214: { const int y = l.I16(); dc.MueveA(l.I16(), y); break; }
        case 0x0213: { const int y = l.I16(); dc.LineaA(l.I16(), y); break; }
        case 0x0325:
        case 0x0324: {
            std::vector<Punto> pts(static_cast<size_t>(std::max(0, l.I16())));
            for (auto& p : pts) {
                p.x = l.I16();
                p.y = l.I16();
            }
            if (funcion == 0x0325)
                dc.Polilinea(pts);
            else
                dc.Poligono(pts);
            break;
        }
        case 0x041B:
        case 0x0418: {
            Rectangulo r;
            r.abajo = l.I16();
            r.derecha = l.I16();
            r.arriba = l.I16();
            r.izquierda = l.I16();
            if (funcion == 0x041B)
                dc.DibujaRectangulo(r);
            else
                dc.Elipse(r);
            break;
        }
        case 0x0817: {
            Punto fin, ini;
            fin.y = l.I16();
            fin.x = l.I16();
            ini.y = l.I16();
            ini.x = l.I16();
            Rectangulo r;
            r.abajo = l.I16();
            r.derecha = l.I16();
            r.arriba = l.I16();
            r.izquierda = l.I16();
            dc.Arco(r, ini, fin);
            break;
        }
        case 0x0416: {
            Rectangulo r;
            r.abajo = l.I16();
            r.derecha = l.I16();
            r.arriba = l.I16();
            r.izquierda = l.I16();
            const Region region = Region::Rectangular(r);
            dc.SeleccionaRecorte(&region);
            break;
        }
        case 0x0A32: {
            const int32_t y = l.I16();
            const int32_t x = l.I16();
            const auto n = static_cast<size_t>(std::max(0, l.I16()));
            const uint32_t opciones = l.U16();
            // Either flag (opaque 0x0002, clipped 0x0004) means that a rectangle of four 16-bit
            // values sits before the text; it is not used, but has to be stepped over.
            if (opciones & 0x0006)
                l.Salta(8);
            const std::string bytes(l.Bytes(n));
            if (n % 2)
                l.Salta(1);
            std::vector<int32_t> dx;
            // The advances are optional: a record that ends after the text leaves dx empty, and
            // Texto then writes it at its natural width.
            while (dx.size() < n && l.Queda(2))
                dx.push_back(l.I16());
            Texto(dc, x, y, A1252Utf8(bytes), dx);
            break;
        }
        case 0x02FA: {
            Pluma p;
            p.estilo = static_cast<int>(l.U16());
            p.ancho = l.I16();
            l.I16();
            p.color = l.U32();
            objetos.Crea(p);
            break;
        }
        case 0x02FC: {
            Brocha br;
            br.estilo = static_cast<int>(l.U16());
            br.color = l.U32();
            objetos.Crea(br);
            break;
        }
        case 0x02FB: objetos.Crea(LeeFuente(l, false)); break;
        case 0x012D:
            if (const Objeto* o = objetos.En(l.U16()))
                Selecciona(dc, *o);
            break;
        case 0x01F0: objetos.Borra(l.U16()); break;
        default:
            break;
        }
    }
    dc.Restaura(nivel);
}

} // namespace

bool ReproduceMetafichero(ContextoDibujo& dc, const Metafichero& metafichero)
{
    if (!EsMetafichero(metafichero.bytes))
        return false;
    Reproduce(dc, metafichero.bytes, false);
    return true;
}

// Finds the frame in the file's logical units. A placeable header states it along with the units
// per inch; otherwise it comes from the first window origin and extent among the records, and
// unidadesPorPulgada keeps its default.
std::optional<MarcoWMF> MarcoMetaficheroWMF(std::string_view b)
{
    if (!EsMetafichero(b))
        return std::nullopt;
    MarcoWMF m;
    Lector h(b, 0, b.size());
    if (h.U32() == kClaveColocable) {
        h.U16();
        m.marco.izquierda = h.I16();
        m.marco.arriba = h.I16();
        m.marco.derecha = h.I16();
        m.marco.abajo = h.I16();
        m.unidadesPorPulgada = static_cast<int>(h.U16());
        return m;
    }
    // A standard file: the window its records set first.
    bool hayOrigen = false, hayExtension = false;
    int32_t ox = 0, oy = 0, ancho = 0, alto = 0;
    size_t pos = InicioRegistros(b);
    while (pos + 6 <= b.size() && !(hayOrigen && hayExtension)) {
        Lector cab(b, pos, b.size());
        const uint64_t palabras = cab.U32();
        const uint32_t funcion = cab.U16();
        if (palabras < 3 || funcion == 0)
            break;
        Lector l(b, pos + 6, pos + palabras * 2);
        pos += palabras * 2;
        if (funcion == 0x020B && !hayOrigen) {
            oy = l.I16();
            ox = l.I16();
            hayOrigen = true;
        } else if (funcion == 0x020C && !hayExtension) {
            alto = l.I16();
            ancho = l.I16();
            hayExtension = true;
        }
    }
    // A missing origin stays at (0, 0), but without an extent, or with a zero one, there is
    // nothing to scale by.
    if (!hayExtension || ancho == 0 || alto == 0)
        return std::nullopt;
    // Origin (100, 50) and extent 400 by 300 give the frame 100, 50, 500, 350. A negative extent
    // keeps its sign, so abajo can be less than arriba, and the stretched play scales by the
    // signed size.
    m.marco = {ox, oy, ox + ancho, oy + alto};
    return m;
}

bool ReproduceMetaficheroEstirado(ContextoDibujo& dc, const Metafichero& metafichero,
                                  const Rectangulo& destino)
{
    const auto marco = MarcoMetaficheroWMF(metafichero.bytes);
    if (!marco)
        return false;
    const MarcoMetafichero& f = marco->marco;
    const double ancho = static_cast<double>(f.derecha) - f.izquierda;
    const double alto = static_cast<double>(f.abajo) - f.arriba;
    if (ancho == 0 || alto == 0)
        return false;
    // Taken with the caller's mapping, so before the mode and origins below are changed.
    const QPointF d0 = dc.LogicoADispositivoF(destino.izquierda, destino.arriba);
    const QPointF d1 = dc.LogicoADispositivoF(destino.derecha, destino.abajo);
    // With a frame from 100 to 500 and a destination from 20 to 220 in device units, sx = 200 /
    // 400 = 0.5 and the shift is 20 - 100 * 0.5 = -30: 100 lands on 20 and 500 on 220.
    const double sx = (d1.x() - d0.x()) / ancho;
    const double sy = (d1.y() - d0.y()) / alto;
    const int nivel = dc.Guarda();
    dc.PonModoMapeo(MM_TEXT);
    dc.PonOrigenVentana(0, 0);
    dc.PonOrigenVista(0, 0);
    dc.PonAjusteDispositivo(
        QTransform(sx, 0, 0, sy, d0.x() - f.izquierda * sx, d0.y() - f.arriba * sy));
    Reproduce(dc, metafichero.bytes, true);
    dc.Restaura(nivel);
    return true;
}

// Fits the picture to destino by way of the reference device in its header: the frame is converted
// to that device's pixels, a transform takes those pixels to the destination, and the records are
// played in reference pixels. Returns false, with nothing drawn, when the header is not recognised
// or the frame has no width or height.
bool ReproduceMetaficheroMejorado(ContextoDibujo& dc, const MetaficheroMejorado& metafichero,
                                  const Rectangulo& destino)
{
    const std::string_view b = metafichero.bytes;
    Lector h(b, 0, b.size());
    if (b.size() < 88 || h.U32() != 1)
        return false;
    const uint32_t tamCabecera = h.U32();
    h.Salta(16);
    const Rectangulo marco = Rect(h);
    // These 32 bytes lead from the end of the frame, at offset 40, to the device's size in pixels,
    // at 72.
    h.Salta(4 + 4 + 4 + 4 + 2 + 2 + 4 + 4 + 4);
    const int32_t pxX = h.I32(), pxY = h.I32();
    double mmX = h.I32(), mmY = h.I32();
    // The size in micrometres, where the header has it, is the exact one: whole
    // millimetres would shift what lies far from the origin by part of a pixel.
    if (tamCabecera >= 108) {
        h.Salta(12);
        const int32_t umX = h.I32(), umY = h.I32();
        if (umX > 0 && umY > 0) {
            mmX = umX / 1000.0;
            mmY = umY / 1000.0;
        }
    }
    // Pixels per millimetre of the reference device, or 96 dots per inch when the header gives no
    // size. 1920 pixels over 508 mm make 3.78, so a frame edge at 2540 (25.4 mm) falls at pixel
    // 96.
    const double porMmX = mmX > 0 ? pxX / mmX : 96.0 / 25.4;
    const double porMmY = mmY > 0 ? pxY / mmY : 96.0 / 25.4;
    // The frame on the reference device, mapped onto the destination on this device.
    const QRectF ref(QPointF(marco.izquierda * porMmX / 100.0, marco.arriba * porMmY / 100.0),
                     QPointF(marco.derecha * porMmX / 100.0, marco.abajo * porMmY / 100.0));
    const QPointF d0 = dc.LogicoADispositivoF(destino.izquierda, destino.arriba);
    const QPointF d1 = dc.LogicoADispositivoF(destino.derecha, destino.abajo);
    if (ref.width() == 0 || ref.height() == 0)
        return false;
    const double sx = (d1.x() - d0.x()) / ref.width();
    const double sy = (d1.y() - d0.y()) / ref.height();
    const QTransform ajuste(sx, 0, 0, sy, d0.x() - ref.left() * sx, d0.y() - ref.top() * sy);

    const int nivel = dc.Guarda();
    dc.PonModoMapeo(MM_TEXT);
    dc.PonOrigenVentana(0, 0);
    dc.PonOrigenVista(0, 0);
    dc.PonAjusteDispositivo(ajuste);
    // The records' metric mode is played on the reference device's resolution.
    const double dpiX = porMmX * 25.4, dpiY = porMmY * 25.4;
    int modo = MM_TEXT;
    auto ponModo = [&](int m) {
        // Remembers the mode the picture asked for, not the one given to dc: after MM_LOMETRIC dc
        // is anisotropic, but extent records must still be ignored.
        modo = m;
        if (m == MM_LOMETRIC) {
            dc.PonModoMapeo(MM_ANISOTROPIC);
            // 2540 tenths of a millimetre are 10 inches, so they span ten times the dpi: 960
            // pixels at 96 dpi, or 0.378 per unit. The vertical extent is negative because y grows
            // upwards in the metric modes.
            dc.PonExtensionVentana(2540, 2540);
            dc.PonExtensionVista(static_cast<int32_t>(std::lround(dpiX * 10)),
                                 -static_cast<int32_t>(std::lround(dpiY * 10)));
        } else {
            dc.PonModoMapeo(m);
        }
    };
    // The records themselves carry the indices, which may be sparse, hence a map and not the slot
    // table of the 16-bit format.
    std::map<uint32_t, Objeto> objetos;
    size_t pos = tamCabecera;
    while (pos + 8 <= b.size()) {
        Lector cab(b, pos, b.size());
        const uint32_t tipo = cab.U32();
        const uint32_t tam = cab.U32();
        // Enhanced records are measured in bytes, head included, in multiples of 4. Any other
        // length ends the play, since the next record could not be found.
        if (tam < 8 || tam % 4)
            break;
        Lector l(b, pos + 8, pos + tam);
        const size_t inicioRegistro = pos;
        pos += tam;
        if (tipo == 14)
            break;
        switch (tipo) {
        case 17: ponModo(l.I32()); break;
        // Extents are taken only while the picture's own mode is MM_ANISOTROPIC; after MM_LOMETRIC
        // they would overwrite the scale set by ponModo.
        case 9: { const int x = l.I32(); if (modo == MM_ANISOTROPIC) dc.PonExtensionVentana(x, l.I32()); break; }
        case 10: { const int x = l.I32(); dc.PonOrigenVentana(x, l.I32()); break; }
        case 11: { const int x = l.I32(); if (modo == MM_ANISOTROPIC) dc.PonExtensionVista(x, l.I32()); break; }
        case 12: { const int x = l.I32(); dc.PonOrigenVista(x, l.I32()); break; }
        case 33: dc.Guarda(); break;
        case 34: dc.Restaura(l.I32()); break;
        case 18: dc.PonModoFondo(l.I32()); break;
        case 19: dc.PonRellenoPoligono(l.I32()); break;
        case 20: dc.PonRop2(l.I32()); break;
        case 22: dc.PonAlineacionTexto(l.U32()); break;
        case 24: dc.PonColorTexto(l.U32()); break;
        case 25: dc.PonColorFondo(l.U32()); break;
        case 27: { const int x = l.I32(); dc.MueveA(x, l.I32()); break; }
        case 54: { const int x = l.I32(); dc.LineaA(x, l.I32()); break; }
        case 3:
        case 4: {
            l.Salta(16);
            // As many points as the record holds, whatever count it claims.
            std::vector<Punto> pts(std::min<size_t>(l.U32(), l.Resto() / 8));
            for (auto& p : pts) {
                p.x = l.I32();
                p.y = l.I32();
            }
            if (tipo == 4)
                dc.Polilinea(pts);
            else
                dc.Poligono(pts);
            break;
        }
        case 43: dc.DibujaRectangulo(Rect(l)); break;
        case 42: dc.Elipse(Rect(l)); break;
        case 45: {
            const Rectangulo r = Rect(l);
            Punto a, z;
            a.x = l.I32();
            a.y = l.I32();
            z.x = l.I32();
            z.y = l.I32();
            dc.Arco(r, a, z);
            break;
        }
        case 30: {
            const Region region = Region::Rectangular(Rect(l));
            dc.SeleccionaRecorte(&region);
            break;
        }
        case 75: {
            // A region given as data is not played; RGN_COPY without one is no clipping.
            const uint32_t datos = l.U32();
            if (datos == 0 && l.I32() == 5)
                dc.SeleccionaRecorte(nullptr);
            break;
        }
        case 84: {
            l.Salta(16 + 12);
            const int32_t x = l.I32();
            const int32_t y = l.I32();
            const uint32_t n = l.U32();
            const uint32_t offTexto = l.U32();
            l.Salta(4 + 16);
            const uint32_t offDx = l.U32();
            // Text and advances are found by offset from the record's start, so each gets its own
            // reader, limited to this record. The loops stop at its end even when n asks for more
            // characters.
            Lector t(b, inicioRegistro + offTexto, inicioRegistro + tam);
            std::u16string u;
            for (uint32_t i = 0; i < n && t.Queda(2); ++i)
                u += static_cast<char16_t>(t.U16());
            std::vector<int32_t> dx;
            if (offDx) {
                Lector d(b, inicioRegistro + offDx, inicioRegistro + tam);
                for (uint32_t i = 0; i < n && d.Queda(4); ++i)
                    dx.push_back(d.I32());
            }
            Texto(dc, x, y, QString::fromStdU16String(u).toStdString(), dx);
            break;
        }
        case 38: {
            const uint32_t i = l.U32();
            Pluma p;
            p.estilo = static_cast<int>(l.U32());
            p.ancho = l.I32();
            l.I32();
            p.color = l.U32();
            objetos[i] = p;
            break;
        }
        case 39: {
            const uint32_t i = l.U32();
            Brocha br;
            br.estilo = static_cast<int>(l.U32());
            br.color = l.U32();
            objetos[i] = br;
            break;
        }
        case 82: {
            const uint32_t i = l.U32();
            objetos[i] = LeeFuente(l, true);
            break;
        }
        case 37: {
            const uint32_t i = l.U32();
            // Objects created by the picture are looked up first. An index not in the map may be a
            // stock object, marked by its high bit; those without a branch here leave the
            // selection as it is.
            if (const auto it = objetos.find(i); it != objetos.end())
                Selecciona(dc, it->second);
            else if (i == 0x80000005u) // NULL_BRUSH
                dc.PonBrocha({BS_NULL, 0});
            else if (i == 0x80000008u) // NULL_PEN
                dc.PonPluma({PS_NULL, 0, 0});
            break;
        }
        case 40: objetos.erase(l.U32()); break;
        default: break;
        }
    }
    // Undoes the mapping and the transform set above, together with the state the records changed.
    dc.Restaura(nivel);
    return true;
}

} // namespace plataforma
