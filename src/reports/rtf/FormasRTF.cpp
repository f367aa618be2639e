// The catalogue's additions to the writer: page set-up without borders, shapes, pictures
// from files and text boxes.
#include "plataforma/base/EscrituraAtomica.h"
#include "reports/rtf/AlineacionRTF.h"
#include "reports/rtf/EscritorRTF.h"
#include "reports/rtf/MetaficheroColocable.h"

#include <QByteArray>
#include <QBuffer>
#include <QImageReader>

#include <cctype>
#include <cmath>
#include <system_error>

namespace reports {

namespace {

// `blanco` only puts a space after `\sp`; RTF takes that space as the end of the control word, so
// both spellings carry the same property. Propiedad("fLine", "1") gives `{\sp{\sn fLine}{\sv 1}}`.
std::string Propiedad(std::string_view nombre, std::string_view valor, bool blanco = false)
{
    return std::string(blanco ? "{\\sp {\\sn " : "{\\sp{\\sn ") + std::string(nombre) + "}{\\sv "
        + std::string(valor) + "}}";
}

// The alignment word of a text box: none for a name that is not a horizontal alignment
// (CodigoAlineacionRTF gives an unknown name the code of "Izquierda").
std::string PalabraAlineacion(std::optional<std::string_view> nombre)
{
    // No name at all means left aligned, whereas an unknown name gets no alignment word.
    if (!nombre)
        return "\\ql ";
    // The lower-case copy tells a real "Izquierda", in any case, from an unknown name that shares
    // its code. The cast to unsigned char matters because tolower is undefined for negative
    // values, which accented letters can give.
    std::string minusculas(*nombre);
    for (char& c : minusculas)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    switch (CodigoAlineacionRTF(*nombre)) {
    case Izquierda: return minusculas == "izquierda" ? "\\ql " : "";
    case Centro: return "\\qc ";
    case Derecha: return "\\qr ";
    case Justificado: return "\\qj ";
    default: return "";
    }
}

// Density units and dots per inch of a JFIF header; units 0 without one.
struct Densidad {
    int unidades = 0;
    double x = 0, y = 0;
};

// Expects the JFIF segment straight after the JPEG start marker, so its identifier sits at byte 6.
// The explicit length 5 makes the closing zero byte part of the comparison. The size check comes
// first and covers every byte read below.
Densidad DensidadJFIF(std::string_view b)
{
    Densidad d;
    if (b.size() < 20 || b.substr(6, 5) != std::string_view("JFIF\0", 5))
        return d;
    // JPEG stores its 16-bit numbers high byte first: 0x01 0x2C reads as 300.
    auto be16 = [&](size_t pos) {
        return (static_cast<unsigned char>(b[pos]) << 8) | static_cast<unsigned char>(b[pos + 1]);
    };
    d.unidades = static_cast<unsigned char>(b[13]);
    d.x = be16(14);
    d.y = be16(16);
    // Unit 2 is dots per centimetre, turned here into dots per inch: 118 becomes 299.72.
    if (d.unidades == 2) {
        d.x *= 2.54;
        d.y *= 2.54;
    }
    // A density of 0 gives no size to scale to.
    if (d.x <= 0 || d.y <= 0)
        d.unidades = 0;
    return d;
}

} // namespace

int EscritorRTF::PonPaginaSinBordes(double ancho, double alto, double izquierdo, double derecho,
                                    double superior, double inferior, double cabecera, double pie,
                                    bool bordeConCabecera, bool bordeConPie, int primeraPagina)
{
    return PonPagina(ancho, alto, izquierdo, derecho, superior, inferior, cabecera, pie,
                     bordeConCabecera, bordeConPie, primeraPagina, {});
}

// Leaves two groups open, `\shp` and `\shpinst`; content must follow inside them, and CierraForma
// must come after it even when a write failed, or the braces no longer balance.
int EscritorRTF::EscribeForma(double izquierda, double derecha, double arriba, double abajo,
                              double distIzquierda, double distDerecha, double distArriba,
                              double distAbajo, double margenIzquierdo, double margenArriba,
                              double margenDerecho, double margenAbajo, bool linea)
{
    FormaRTF f;
    // Mind the two orders: distances go left, right, top, bottom, but text margins go left, top,
    // right, bottom. All are doubles, so the compiler will not notice a swap.
    PreparaForma(f, izquierda, derecha, arriba, abajo, distIzquierda, distDerecha, distArriba,
                 distAbajo, margenIzquierdo, margenArriba, margenDerecho, margenAbajo, linea);
    std::string s = "{\\shp{\\*\\shpinst\\shpleft" + NumeroRTF(f.izquierda) + "\\shptop"
        + NumeroRTF(f.arriba) + "\\shpright" + NumeroRTF(f.derecha) + "\\shpbottom"
        + NumeroRTF(f.abajo) + "\\shpbxmargin\\shpbymargin\\shpwr2\\shpwrk0";
    s += Propiedad("dxWrapDistLeft", NumeroRTF(f.distanciaIzquierda));
    s += Propiedad("dxWrapDistRight", NumeroRTF(f.distanciaDerecha));
    s += Propiedad("dxWrapDistTop", NumeroRTF(f.distanciaArriba));
    s += Propiedad("dxWrapDistBottom", NumeroRTF(f.distanciaAbajo), true);
    s += Propiedad("dxTextLeft", NumeroRTF(f.margenIzquierdo));
    s += Propiedad("dxTextRight", NumeroRTF(f.margenDerecho));
    s += Propiedad("dyTextTop", NumeroRTF(f.margenArriba), true);
    s += Propiedad("dyTextBottom", NumeroRTF(f.margenAbajo));
    s += Propiedad("fLine", f.linea ? "1" : "0");
    return Escribe(s);
}

int EscritorRTF::CierraForma()
{
    return Escribe("}}");
}

// The file is checked and loaded before the shape is opened, so results 7 and 6 leave the document
// without a half-written shape.
int EscritorRTF::EscribeImagenWMF(const std::filesystem::path& ruta, double izquierda,
                                  double derecha, double arriba, double abajo,
                                  double distIzquierda, double distDerecha, double distArriba,
                                  double distAbajo, bool linea)
{
    // With the error code the query does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    if (ruta.empty() || !std::filesystem::is_regular_file(ruta, ec)) {
        PonEstado(7);
        return 7;
    }
    plataforma::MarcoMetafichero caja;
    auto metafichero = CargaMetaficheroColocable(ruta, &caja);
    // Taken before the second loader runs, since only the placeable loader is given `caja` to
    // fill.
    const bool colocable = metafichero.has_value();
    if (!metafichero)
        metafichero = CargaMetaficheroEstandar(ruta);
    if (!metafichero) {
        PonEstado(6);
        return 6;
    }
    const double w = std::fabs(derecha - izquierda) * 100;
    const double h = std::fabs(abajo - arriba) * 100;
    double picw = w, pich = h;
    const double wm = std::fabs(static_cast<double>(caja.derecha) - caja.izquierda);
    const double hm = std::fabs(static_cast<double>(caja.abajo) - caja.arriba);
    // Fits the picture inside the shape with the proportions of the placeable frame. A shape of 8
    // by 4 gives w 800 and h 400; a square frame has r = 1, and as 2 > 1 the height rules: 400 by
    // 400. Without a usable frame the picture takes the shape's own measures.
    if (colocable && h > 0 && wm > 0 && hm > 0) {
        const double r = wm / hm;
        if (std::fabs(w / h) > r) {
            pich = h;
            picw = h * r;
        } else {
            picw = w;
            pich = w / r;
        }
    }
    int resultado = EscribeForma(izquierda, derecha, arriba, abajo, distIzquierda, distDerecha,
                                 distArriba, distAbajo, 0, 0, 0, 0, linea);
    // The newline after `\wmetafile2` ends the control word; without it the first hexadecimal
    // digits would be read as part of its number.
    const int r = Escribe("{\\sp{\\sn pib}{\\sv {\\pict\\picw" + NumeroRTF(picw) + "\\pich"
                          + NumeroRTF(pich) + "\\wmetafile2\n" + HexadecimalRTF(metafichero->bytes)
                          + "}}}");
    // The latest failure wins over an earlier one, and the shape is closed whatever happened.
    resultado = r ? r : resultado;
    const int c = CierraForma();
    return c ? c : resultado;
}

int EscritorRTF::EscribeImagenJPEG(const std::filesystem::path& ruta, double izquierda,
                                   double derecha, double arriba, double abajo,
                                   double distIzquierda, double distDerecha, double distArriba,
                                   double distAbajo, bool linea)
{
    if (ruta.empty()) {
        PonEstado(7);
        return 7;
    }
    // Read only: a picture installed without write permission is still a picture.
    std::string datos;
    if (!plataforma::LeeFichero(ruta, datos) || datos.empty()) {
        PonEstado(6);
        return 6;
    }
    // fromRawData does not copy, so `datos` must stay alive and unchanged while the reader uses
    // the buffer.
    QByteArray bytes = QByteArray::fromRawData(datos.data(), static_cast<qsizetype>(datos.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer, "jpeg");
    const QSize tamano = lector.size();
    if (!tamano.isValid() || tamano.isEmpty()) {
        PonEstado(6);
        return 6;
    }
    const double imgW = tamano.width(), imgH = tamano.height();
    const Densidad d = DensidadJFIF(datos);

    std::string cabecera = "{\\sp{\\sn pib}{\\sv {\\pict \\picw" + NumeroRTF(imgW) + "\\pich"
        + NumeroRTF(imgH);
    // Treats the shape's measures as centimetres, converts them to points and then to pixels at
    // the file's density. At 300 dots per inch, 10 cm is 283.5 points, or 1181.25 pixels. A 2000
    // by 1000 picture in a 10 by 10 shape is limited by its width, giving 1181.25 by 590.625 and a
    // scale of 59 both ways.
    if (d.unidades != 0) {
        const double pw = std::fabs(derecha - izquierda) * 10 * 56.7 * 0.05;
        const double ph = std::fabs(abajo - arriba) * 10 * 56.7 * 0.05;
        const double xw = d.x * pw / 72, xh = d.y * ph / 72;
        const double ri = std::fabs(imgW / imgH);
        double ancho, alto;
        if (xh > 0 && std::fabs(xw / xh) > ri) {
            alto = xh;
            ancho = xh * ri;
        } else {
            ancho = xw;
            alto = xw / ri;
        }
        // Control-word parameters are integers: decimals would spill into the picture data.
        cabecera += "\\picscalex" + NumeroRTF(ancho / imgW * 100) + "\\picscaley"
            + NumeroRTF(alto / imgH * 100);
    }
    // The newline separates the control word from the data, whose leading hexadecimal letters
    // would otherwise extend its name.
    cabecera += "\\jpegblip\n";

    int resultado = EscribeForma(izquierda, derecha, arriba, abajo, distIzquierda, distDerecha,
                                 distArriba, distAbajo, 0, 0, 0, 0, linea);
    const int r = Escribe(cabecera + HexadecimalRTF(datos) + "}}}");
    resultado = r ? r : resultado;
    const int c = CierraForma();
    return c ? c : resultado;
}

int EscritorRTF::EscribeCuadroTexto(double izquierda, double arriba, double derecha, double abajo,
                                    double distIzquierda, double distDerecha, double distArriba,
                                    double distAbajo, double margenIzquierdo, double margenArriba,
                                    double margenDerecho, double margenAbajo, bool linea,
                                    std::optional<std::string_view> alineacion, TextoRTF texto)
{
    // This method takes left, top, right, bottom, while EscribeForma wants left, right, top,
    // bottom.
    int resultado = EscribeForma(izquierda, derecha, arriba, abajo, distIzquierda, distDerecha,
                                 distArriba, distAbajo, margenIzquierdo, margenArriba,
                                 margenDerecho, margenAbajo, linea);
    // `\pard\plain` resets paragraph and character formatting, so the font and the alignment have
    // to come after it.
    std::string s = "{\\shptxt \\pard\\plain " + PiezaFuente() + PalabraAlineacion(alineacion);
    if (texto)
        s += *texto;
    // Closes only the `\shptxt` group; a box without text is still written, with an empty body.
    s += "}";
    const int r = Escribe(s);
    resultado = r ? r : resultado;
    const int c = CierraForma();
    return c ? c : resultado;
}

} // namespace reports
