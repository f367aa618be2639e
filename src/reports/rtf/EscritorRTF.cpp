/*
 * Writes an RTF document piece by piece: each method builds a string of control words and sends it
 * through Escribe, which turns UTF-8 into 1252 bytes for the file. Fonts and colours are added
 * before EscribeCabeceraDocumento writes their tables; page, paragraphs, tables and pictures
 * follow, and CierraDocumento ends and confirms the file. Tab stops, columns, the current font and
 * the page margins are state shared between calls. A flag set after a finished table row or a
 * picture makes a break that comes next write a small paragraph first.
 */
#include "reports/rtf/EscritorRTF.h"

#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/dibujo/Metafichero.h"
#include "plataforma/base/ModuloRecursos.h"
#include "reports/rtf/AlineacionRTF.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace reports {

namespace {

std::string N(long long v)
{
    return std::to_string(v);
}

bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    // The lengths go first, because std::equal reads as many characters of b as a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // tolower needs a value that fits an unsigned char; a plain char above 127 could
               // arrive negative.
               return std::tolower(x) == std::tolower(y);
           });
}

// The style, width and colour words apply to the side named just before them, so each side carries
// its own set: a top border of width 15 in colour 1 gives \brdrt\brdrs\brdrw15\brdrcf1.
std::string PiezaBordes(const std::optional<BordesRTF>& b)
{
    std::string s;
    if (!b)
        return s;
    auto lado = [&](bool on, const char* palabra, int ancho, int color) {
        if (on)
            s += std::string("\\") + palabra + "\\brdrs\\brdrw" + N(ancho) + "\\brdrcf" + N(color);
    };
    lado(b->superior, "brdrt", b->anchoSuperior, b->colorSuperior);
    lado(b->inferior, "brdrb", b->anchoInferior, b->colorInferior);
    lado(b->izquierdo, "brdrl", b->anchoIzquierdo, b->colorIzquierdo);
    lado(b->derecho, "brdrr", b->anchoDerecho, b->colorDerecho);
    return s;
}

const char* PiezaAlineacion(int codigo)
{
    // Only codes 1 to 3 change the word; the vertical codes 4 and 5 align left like 0. The closing
    // blank ends the word, so text can follow at once.
    switch (codigo) {
    case 1: return "\\qc ";
    case 2: return "\\qr ";
    case 3: return "\\qj ";
    default: return "\\ql ";
    }
}

// A control word runs on through letters and digits (a hyphen or digits after the word
// give it a parameter), and a blank that ends it is swallowed: text that starts with any of
// these after a control word needs a blank of its own to end the word.
bool LetraODigito(char c)
{
    // ASCII ranges, whatever the locale: a UTF-8 byte of an accented letter cannot continue a
    // control word.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void AnadeTexto(std::string& s, std::string_view texto)
{
    // After \tx5000 the text 12 would read as \tx500012, so it goes in as \tx5000 12. A piece that
    // already ends in a blank gets no other.
    if (!s.empty() && !texto.empty() && LetraODigito(s.back())
        && (LetraODigito(texto.front()) || texto.front() == '-' || texto.front() == ' '))
        s += ' ';
    s += texto;
}

// `margenSuperior` is the top margin the document's page set-up wrote, none before one.
std::string MarcoImagen(double posx, double posy, double ancho, double alto,
                        std::optional<double> margenSuperior)
{
    // No text beside the picture: the report's texts that follow a picture reach below it
    // by their own spacing, and a word processor would otherwise set them beside a frame
    // narrower than the page (the tramas legend) and push the tables out of place.
    // Under a page set-up the height is given from the sheet's top, as the top margin plus
    // the offset: some word processors measure a margin-relative frame from below the page
    // header instead, which lowers every picture by the header's height and pushes a full
    // page's last lines (the notes under the plan pictures) onto a page of their own.
    const std::string vertical = margenSuperior
        ? "\\pvpg\\posx" + NumeroRTF(posx) + "\\posy" + N(std::llround(*margenSuperior) + std::llround(posy))
        : "\\pvmrg\\posx" + NumeroRTF(posx) + "\\posy" + NumeroRTF(posy);
    // This group stays open: the caller opens the picture's group inside it and EscribeDatosImagen
    // closes both. With a top margin of 1417, an offset of 1134 gives \posy2551.
    return "{\\pard\\plain\\phmrg" + vertical + "\\absw" + NumeroRTF(ancho) + "\\absh" + NumeroRTF(alto)
        + "\\nowrap";
}

// The corners are in centimetres, each 567 twips or 1000 hundredths of a millimetre: from x1 = 2
// to x2 = 12 gives \posx1134, \absw5670 and \picw10000.
std::string ImagenWMF(double x1, double x2, double y1, double y2, std::optional<double> margenSuperior)
{
    // Control-word parameters are integers: a scale of "100.000000" reads as picture data.
    // The picture's size is in hundredths of a millimetre, as for enhanced metafiles: in
    // tenths the picture came out at a tenth of its frame.
    return MarcoImagen(x1 * 567, y1 * 567, std::fabs(x2 - x1) * 567, std::fabs(y2 - y1) * 567, margenSuperior)
        + "{\\pict\\picw" + NumeroRTF(std::fabs(x2 - x1) * 1000) + "\\pich"
        + NumeroRTF(std::fabs(y2 - y1) * 1000) + "\\picscalex100\\picscaley100\\wmetafile2\n";
}

} // namespace

// The second argument is the place of the first byte in the whole data, so pieces encoded one by
// one break their lines as a single run would: at 65536 the first byte ends the line the piece
// before left open.
std::string HexadecimalRTF(std::string_view datos, size_t desde)
{
    static const char digitos[] = "0123456789ABCDEF";
    // Two digits a byte plus an upper bound for the line breaks; the extra one covers a break
    // after a first byte that falls on a multiple of 16. The string is cut to the length used at
    // the end.
    std::string s(datos.size() * 2 + (datos.size() + desde % 16) / 16 + 1, '\0');
    char* p = s.data();
    for (size_t i = 0; i < datos.size(); ++i) {
        const auto b = static_cast<unsigned char>(datos[i]);
        *p++ = digitos[b >> 4];
        *p++ = digitos[b & 15];
        // The first line holds 17 bytes, every further one 16.
        if (const size_t n = desde + i; n != 0 && n % 16 == 0)
            *p++ = '\n';
    }
    s.resize(static_cast<size_t>(p - s.data()));
    return s;
}

std::string NumeroRTF(double valor)
{
    // Halves go away from zero: 283.5 gives 284.
    return N(std::llround(valor));
}

// The result is still UTF-8 and must go out through Escribe; EscribeBytes would leave an accented
// letter as two bytes.
std::string EscapaTextoRTF(std::string_view utf8)
{
    std::string s;
    s.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\\' || c == '{' || c == '}') {
            s += '\\';
            s += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            s += static_cast<char>(c);
            ++i;
            continue;
        }
        // A byte that starts no valid sequence is written as the character the writer
        // gives what it cannot encode; it never takes the byte after it along.
        const size_t inicio = i;
        const char32_t cp = plataforma::SiguienteUtf8(utf8, i);
        unsigned char b = 0;
        // One byte read as U+FFFD marks an invalid byte; a genuine U+FFFD takes three bytes and
        // goes on to the cases below.
        if (cp == 0xFFFD && i - inicio == 1) {
            s += '?';
        } else if (plataforma::CaracterA1252(cp, b)) {
            s.append(utf8.substr(inicio, i - inicio));
        } else if (cp <= 0xFFFF) {
            s += "\\u" + N(static_cast<int16_t>(static_cast<uint16_t>(cp))) + "?";
        } else {
            // Beyond 16 bits the character goes out as a surrogate pair: U+1F600 leaves v =
            // 0xF600, whose halves 0xD83D and 0xDE00 are written as -10179 and -8704.
            const char32_t v = cp - 0x10000;
            s += "\\u" + N(static_cast<int16_t>(static_cast<uint16_t>(0xD800 + (v >> 10)))) + "?";
            s += "\\u" + N(static_cast<int16_t>(static_cast<uint16_t>(0xDC00 + (v & 0x3FF)))) + "?";
        }
    }
    return s;
}

// conFichero_ is set from fichero_, so the class must declare fichero_ before it.
EscritorRTF::EscritorRTF(const std::filesystem::path& ruta)
    : fichero_(std::make_unique<plataforma::EscrituraAtomica>(ruta)), conFichero_(fichero_->Abierta())
{
    // Black and white take numbers 1 and 2 of the colour table, so the first colour added is 3.
    colores_.push_back({0, 0, 0});
    colores_.push_back({255, 255, 255});
}

EscritorRTF::~EscritorRTF()
{
    // Only the open table is ended here; the file is confirmed by Confirma or CierraDocumento
    // alone.
    if (tabla_)
        TerminaTabla();
}

int EscritorRTF::Estado() const
{
    // A file that did not open reads 1 whatever came later. Otherwise this is the last error
    // stored: 2 a failed write, 3 a cell number out of range, 4 no table, 5 no tab stops. Later
    // successes do not clear it.
    return conFichero_ ? estado_ : 1;
}

bool EscritorRTF::Confirma()
{
    if (!fichero_)
        return false;
    const bool puesto = fichero_->Confirma();
    if (!puesto)
        estado_ = 2;
    // The file is let go whatever the result, so a second call returns false and later writes fail
    // with 2.
    fichero_.reset();
    return puesto;
}

int EscritorRTF::CierraDocumento()
{
    // Ends the group that EscribeCabeceraDocumento opened, so all inner groups must be closed by
    // now. Confirma runs even if this write failed, and either failure gives 2.
    const int cierre = CierraGrupo();
    return Confirma() && cierre == 0 ? 0 : 2;
}

int EscritorRTF::Escribe(std::string_view trozo)
{
    return EscribeBytes(plataforma::Utf8A1252(trozo));
}

int EscritorRTF::EscribeBytes(std::string_view bytes)
{
    // Cleared at each write, so a method that sets this flag must do it after its last piece.
    cierraAntesDeSalto_ = false;
    if (!fichero_ || !fichero_->Escribe(bytes)) {
        estado_ = 2;
        return 2;
    }
    return 0;
}

std::string EscritorRTF::PiezaFuente() const
{
    if (!fuenteActual_)
        return {};
    const FuenteRTF& f = *fuenteActual_;
    // \fs counts half points, so a size of 20 is 10 points. Each word of the piece ends in a
    // blank, so text can follow directly.
    std::string s = "\\f" + N(f.Numero()) + " \\fs" + N(f.Tamano()) + " \\cf" + N(f.Color()) + " ";
    // Type 0 underlines words only and type 1 runs on through the blanks; other types write
    // nothing.
    if (f.Subrayado() && f.TipoSubrayado() == 0)
        s += "\\ulw ";
    else if (f.Subrayado() && f.TipoSubrayado() == 1)
        s += "\\ul ";
    if (f.Negrita())
        s += "\\b ";
    if (f.Cursiva())
        s += "\\i ";
    return s;
}

int EscritorRTF::AnadeFuente(std::string_view familia, std::string_view nombre)
{
    // A font's number is its place in the list, so the first one added is 0, the default that
    // \deff0 names.
    fuentes_.emplace_back(static_cast<uint32_t>(fuentes_.size()), familia, nombre);
    return 1;
}

bool EscritorRTF::EligeFuente(std::string_view nombre)
{
    for (const auto& f : fuentes_) {
        if (IgualSinMayusculas(f.Nombre(), nombre)) {
            // The font is built anew from number, family and name, so size, colour and style go
            // back to their initial values at each choice. An unknown name leaves the current font
            // as it was.
            fuenteActual_.emplace(f.Numero(), f.Familia(), f.Nombre());
            return true;
        }
    }
    return false;
}

int EscritorRTF::AnadeColor(uint32_t rojo, uint32_t verde, uint32_t azul)
{
    colores_.push_back({rojo, verde, azul});
    // The size after adding is the new colour's number, counted from 1. Repeated colours are kept,
    // and EligeColor finds the first of them.
    return static_cast<int>(colores_.size());
}

int EscritorRTF::EligeColor(uint32_t rojo, uint32_t verde, uint32_t azul) const
{
    for (size_t i = 0; i < colores_.size(); ++i) {
        const auto& c = colores_[i];
        if (c.rojo == rojo && c.verde == verde && c.azul == azul)
            return static_cast<int>(i + 1);
    }
    // Number 0 is the automatic colour, so a colour that was not added falls back to it.
    return 0;
}

int EscritorRTF::EscribeCabeceraDocumento(double version, std::string_view juegoCaracteres)
{
    // This group stays open until CierraDocumento. A font or colour added after this call gets a
    // number that the tables do not define.
    std::string s = "{\\rtf" + NumeroRTF(version) + "\\" + std::string(juegoCaracteres);
    if (!fuentes_.empty()) {
        s += "\\deff0\n{\\fonttbl\n";
        for (const auto& f : fuentes_)
            s += "{\\f" + N(f.Numero()) + "\\f" + f.Familia() + "\\fcharset" + N(f.JuegoCaracteres())
                + "\\fprq" + N(f.Paso()) + " " + f.Nombre() + ";}\n";
        s += "}\n";
    }
    Escribe(s);
    if (!colores_.empty()) {
        // The lone semicolon is entry 0, left empty; it makes the first listed colour number 1, as
        // EligeColor counts.
        s = "{\\colortbl;\n";
        for (const auto& c : colores_)
            s += "\\red" + N(c.rojo) + "\\green" + N(c.verde) + "\\blue" + N(c.azul) + ";\n";
        Escribe(s);
        CierraGrupo();
    }
    // Gives the stored state, so an error from before this call shows here too.
    return Estado();
}

int EscritorRTF::PonTabulacionDefecto(double valor)
{
    MedidaRTF m;
    ConvierteMedida(m, valor);
    return Escribe("\\deftab" + NumeroRTF(m.valor));
}

int EscritorRTF::PonPagina(double ancho, double alto, double izquierdo, double derecho,
                           double superior, double inferior, double cabecera, double pie,
                           bool bordeConCabecera, bool bordeConPie, int primeraPagina,
                           const BordesRTF& bordes)
{
    int resultado = 0;
    PaginaRTF p;
    PreparaPagina(p, ancho, alto, izquierdo, derecho, superior, inferior, cabecera, pie,
                  bordeConCabecera, bordeConPie, primeraPagina);
    if (bordes.AlgunLado()) {
        p.bordes.emplace();
        PreparaBordes(*p.bordes, bordes);
    }
    // Later calls rely on these values, picture frames on the top margin among them. They are
    // stored before the write and stand even if it fails.
    anchoPapel_ = p.ancho;
    altoPapel_ = p.alto;
    margenIzquierdo_ = p.izquierdo;
    margenDerecho_ = p.derecho;
    margenSuperior_ = p.superior;
    margenInferior_ = p.inferior;
    paginaEscrita_ = true;

    std::string s = "\\paperw" + NumeroRTF(p.ancho) + "\\paperh" + NumeroRTF(p.alto) + "\n"
        + "\\margl" + NumeroRTF(p.izquierdo) + "\\margr" + NumeroRTF(p.derecho) + "\\margt"
        + NumeroRTF(p.superior) + "\\margb" + NumeroRTF(p.inferior) + "\n" + "\\headery"
        + NumeroRTF(p.cabecera) + "\\footery" + NumeroRTF(p.pie) + "\\ftnbj\\ftnrstpg";
    // Numbering starts at 1 by itself; a first page of 5 adds \pgnrestart\pgnstarts5.
    if (p.primeraPagina != 1)
        s += "\\pgnrestart\\pgnstarts" + N(p.primeraPagina);
    s += "\n";
    if (p.bordes) {
        const BordesRTF& b = *p.bordes;
        if (p.bordeConCabecera)
            s += "\\pgbrdrhead";
        if (p.bordeConPie)
            s += "\\pgbrdrfoot";
        auto lado = [&](bool on, const char* palabra, int w, int c) {
            if (on)
                s += std::string("\\") + palabra + "\\brdrs\\brdrw" + N(w) + "\\brdrcf" + N(c);
        };
        lado(b.superior, "pgbrdrt", b.anchoSuperior, b.colorSuperior);
        lado(b.inferior, "pgbrdrb", b.anchoInferior, b.colorInferior);
        lado(b.izquierdo, "pgbrdrl", b.anchoIzquierdo, b.colorIzquierdo);
        lado(b.derecho, "pgbrdrr", b.anchoDerecho, b.colorDerecho);
        s += "\n";
    }
    const int r = Escribe(s);
    return r ? r : resultado;
}

int EscritorRTF::EscribeCabeceraPagina(TextoRTF izquierda, TextoRTF centro, TextoRTF derecha,
                                       bool conNumero, std::string_view alineacionNumero,
                                       const BordesRTF& bordes)
{
    return EscribeCabeceraOPie(0, izquierda, centro, derecha, conNumero, alineacionNumero, bordes);
}

int EscritorRTF::EscribePiePagina(TextoRTF izquierda, TextoRTF centro, TextoRTF derecha,
                                  bool conNumero, std::string_view alineacionNumero,
                                  const BordesRTF& bordes)
{
    return EscribeCabeceraOPie(1, izquierda, centro, derecha, conNumero, alineacionNumero, bordes);
}

int EscritorRTF::EscribeCabeceraOPie(int tipo, TextoRTF izquierda, TextoRTF centro,
                                     TextoRTF derecha, bool conNumero,
                                     std::string_view alineacionNumero, const BordesRTF& bordes)
{
    CabeceraRTF c;
    PreparaCabecera(c, tipo, izquierda, centro, derecha, conNumero, alineacionNumero);
    if (bordes.AlgunLado()) {
        c.bordes.emplace();
        PreparaBordes(*c.bordes, bordes);
    }
    const double t = AnchoTexto();
    std::string s = c.tipo == 0 ? "\n{\\header \\pard\\plain" : "\n{\\footer \\pard\\plain";
    if (c.bordes)
        s += PiezaBordes(c.bordes) + "\n";
    // Three stops, one for each text. With a text width of 9072 they fall at 284, 4253 (half of
    // 9072 - 567, rounded) and 8789.
    s += "\\tx" + NumeroRTF(283.5) + "\\tqc\\tx" + NumeroRTF((t - 567) * 0.5) + "\\tqr\\tx"
        + NumeroRTF(t - 283.5) + " ";
    s += PiezaFuente();
    const char* campo = "{\\field {\\*\\fldinst {PAGE}}{\\fldrslt}}";
    const std::optional<std::string>* textos[3] = {&c.izquierda, &c.centro, &c.derecha};
    for (int i = 0; i < 3; ++i) {
        // The tab is written even when its text is missing, so that the next text still lands on
        // its own stop. The page number follows the text of its position; a position beyond 2
        // prints none.
        s += "\\tab ";
        if (*textos[i])
            s += **textos[i] + " ";
        if (c.conNumero && c.posicionNumero == i)
            s += campo;
    }
    s += "\\par\n}\n";
    return Escribe(s);
}

int EscritorRTF::EscribeParrafo(TextoRTF texto, double sangria, double ancho, double antes,
                                double despues, std::string_view alineacion)
{
    return EscribeParrafoConBordes(texto, sangria, ancho, antes, despues, alineacion, {});
}

int EscritorRTF::EscribeParrafoConBordes(TextoRTF texto, double sangria, double ancho,
                                         double antes, double despues,
                                         std::string_view alineacion, const BordesRTF& bordes)
{
    ParrafoRTF p;
    PreparaParrafo(p, sangria, ancho, antes, despues, alineacion, texto);
    if (bordes.AlgunLado()) {
        p.bordes.emplace();
        PreparaBordes(*p.bordes, bordes);
    }
    // \pard and \plain clear what earlier pieces set, so borders, spacing and font must come after
    // them. The braces keep these settings from whatever follows.
    std::string s = "{\\pard\\plain " + PiezaBordes(p.bordes);
    if (p.antes > 0)
        s += "\\sb" + NumeroRTF(p.antes) + " ";
    if (p.despues > 0)
        s += "\\sa" + NumeroRTF(p.despues) + " ";
    s += "\\li" + NumeroRTF(p.sangria) + " ";
    // A width of 0 means the full text width. Otherwise the width counts from the left margin, not
    // from the indent: 6000 in a text width of 9072 gives \ri3072.
    s += "\\ri" + NumeroRTF(p.ancho == 0 ? 0.0 : AnchoTexto() - p.ancho) + " ";
    s += PiezaFuente();
    s += PiezaAlineacion(p.alineacion);
    if (p.texto)
        s += *p.texto;
    s += "\\par}\n";
    return Escribe(s);
}

int EscritorRTF::AnadeTabulacion(double posicion, std::string_view alineacion)
{
    // Stops add up and serve every tabulated line until LimpiaTabulaciones; an unknown alignment
    // name gives a left stop.
    tabulaciones_.push_back({posicion, static_cast<uint16_t>(CodigoAlineacionRTF(alineacion))});
    return 0;
}

void EscritorRTF::LimpiaTabulaciones()
{
    tabulaciones_.clear();
}

int EscritorRTF::EscribeLineaTabulada(TextoRTF texto, double antes, double despues)
{
    return EscribeLinea(texto, antes, despues, {});
}

int EscritorRTF::EscribeLineaTabuladaConBordes(TextoRTF texto, double antes, double despues,
                                               const BordesRTF& bordes)
{
    return EscribeLinea(texto, antes, despues, bordes);
}

int EscritorRTF::EscribeLinea(TextoRTF texto, double antes, double despues,
                              const BordesRTF& bordes)
{
    int resultado = 0;
    ParrafoRTF p;
    PreparaParrafo(p, 0, 0, antes, despues, "Izquierda", texto);
    // A line without stops is still written. It stores and returns 5, unless the write fails, when
    // 2 is returned.
    if (tabulaciones_.empty()) {
        estado_ = 5;
        resultado = 5;
    }
    for (const auto& t : tabulaciones_) {
        MedidaRTF m;
        ConvierteMedidaTipo(m, static_cast<int8_t>(t.alineacion), t.posicion);
        p.tabulaciones.push_back(m);
    }
    if (bordes.AlgunLado()) {
        p.bordes.emplace();
        PreparaBordes(*p.bordes, bordes);
    }
    std::string s = "\\pard\\plain" + PiezaBordes(p.bordes);
    if (p.antes > 0)
        s += "\\sb" + NumeroRTF(p.antes) + " ";
    if (p.despues > 0)
        s += "\\sa" + NumeroRTF(p.despues) + " ";
    for (const auto& m : p.tabulaciones) {
        // The kind must come just before its \tx; a left stop has no kind word.
        if (m.tipo == 1)
            s += "\\tqc";
        else if (m.tipo == 2)
            s += "\\tqr";
        s += "\\tx" + NumeroRTF(m.valor);
    }
    s += PiezaFuente();
    if (p.texto)
        AnadeTexto(s, *p.texto);
    // No blank ends this word, so the next piece must start with a backslash, a brace or a line
    // break, as this class's own pieces do.
    s += "\\par";
    const int r = Escribe(s);
    return r ? r : resultado;
}

int EscritorRTF::AnadeColumna(std::string_view vertical, std::string_view horizontal,
                              double ancho)
{
    // The arguments come vertical first but are stored horizontal first; both are text, so a swap
    // would compile.
    columnas_.push_back({static_cast<uint16_t>(CodigoAlineacionRTF(horizontal)),
                         static_cast<uint16_t>(CodigoAlineacionRTF(vertical)), ancho});
    return 0;
}

void EscritorRTF::LimpiaColumnas()
{
    columnas_.clear();
}

int EscritorRTF::IniciaTabla(int colorBorde, std::string_view alineacionFila)
{
    // The previous table goes even when there are no columns for a new one; cells written then
    // return 4.
    TerminaTabla();
    if (columnas_.empty())
        return 3;
    tabla_.emplace();
    return PreparaTabla(&*tabla_, colorBorde, alineacionFila);
}

void EscritorRTF::TerminaTabla()
{
    if (!tabla_)
        return;
    // Nothing is written to the document: each row closes its own group with its last cell.
    LiberaTabla(*tabla_);
    tabla_.reset();
}

int EscritorRTF::EscribeCelda(int numero, TextoRTF texto)
{
    return EscribeCeldaTabla(numero, texto, false);
}

int EscritorRTF::EscribeCeldaCabecera(int numero, TextoRTF texto)
{
    return EscribeCeldaTabla(numero, texto, true);
}

int EscritorRTF::EscribeCeldaTabla(int numero, TextoRTF texto, bool cabecera)
{
    if (!tabla_ || tabla_->celdas.empty()) {
        estado_ = 4;
        return 4;
    }
    const TablaRTF& t = *tabla_;
    // Cells count from 1, and nothing of a cell out of range is written.
    if (numero < 1 || numero > t.numeroCeldas || numero > static_cast<int>(t.celdas.size())) {
        estado_ = 3;
        return 3;
    }
    int resultado = 0;
    // A failed piece does not stop the rest; its code is kept and returned at the end.
    auto escribe = [&](const std::string& s) {
        if (const int r = Escribe(s))
            resultado = r;
    };
    const std::string color = N(t.colorBorde);
    // The first cell writes the definition of the whole row and the last one closes it, so a row
    // needs its cells written from 1 to the last in order. The header mark is read here only.
    if (numero == 1) {
        std::string s = "{\\pard\\plain\\trowd\\trgaph70 ";
        s += t.alineacion == 1 ? "\\trqc" : t.alineacion == 2 ? "\\trqr" : "\\trql";
        // A row whose cells wrap stays whole on its page: a word processor would otherwise
        // carry its last lines over a page break as if they were a row of their own.
        s += "\\trkeep";
        if (cabecera)
            s += "\\trhdr\n";
        for (const char* w : {"trbrdrt", "trbrdrb", "trbrdrl", "trbrdrr", "trbrdrv", "trbrdrh"})
            s += std::string("\\") + w + "\\brdrs\\brdrw15\\brdrcf" + color + "\n";
        escribe(s);
        double borde = 0;
        for (int i = 0; i < t.numeroCeldas; ++i) {
            const CeldaRTF& c = t.celdas[i];
            s.clear();
            for (const char* w : {"clbrdrt", "clbrdrb", "clbrdrl", "clbrdrr"})
                s += std::string("\\") + w + "\\brdrs\\brdrw15\\brdrcf" + color + "\n";
            s += c.vertical == 1 ? "\\clvertalc" : c.vertical == 5 ? "\\clvertalb" : "\\clvertalt";
            // \cellx is the right edge from the row's start, not a width. The sum is kept
            // unrounded so that errors do not build up: three columns of 1000.4 end at 1000, 2001
            // and 3001.
            borde += c.ancho;
            s += "\\cellx" + NumeroRTF(borde) + "\n";
            escribe(s);
        }
        escribe("\\intbl\\cgrid ");
    }
    // A cell without text still gets its \cell below, because the row needs one for each \cellx.
    if (texto) {
        std::string s = "\\plain";
        s += PiezaAlineacion(t.celdas[numero - 1].horizontal);
        s += PiezaFuente();
        s += *texto;
        escribe(s);
    }
    escribe("\\cell ");
    if (numero == t.numeroCeldas) {
        escribe("\\row}\n");
        // Set after the last write, which would have cleared it.
        cierraAntesDeSalto_ = true;
    }
    return resultado;
}

int EscritorRTF::TerminaParrafo()
{
    // \pard drops the tab stops that a tabulated line leaves in force, as that line has no group
    // of its own.
    return Escribe("\\pard" + PiezaFuente() + "\\par");
}

int EscritorRTF::SaltoPagina()
{
    return Salto("{\\page}");
}

int EscritorRTF::SaltoSeccion()
{
    return Salto("{\\sect}");
}

int EscritorRTF::Salto(std::string_view salto)
{
    // A frame belongs to the paragraph after it, so a break right after a frame would carry
    // the frame to the next page; and a word processor drops a break right after a table.
    // A plain paragraph on the old page first keeps both in place. It is a point high: a
    // full line did not fit under a table that filled its page and, alone on the next page
    // before the break, left that page empty.
    std::string s = cierraAntesDeSalto_ ? "{\\pard\\plain\\fs2\\sl-20\\slmult0\\par}" : "";
    s += salto;
    // This write clears the flag, so a second break straight after gets no small paragraph.
    return Escribe(s);
}

int EscritorRTF::CierraGrupo()
{
    // The line break before the brace ends any control word left open by the piece before.
    return Escribe("\n}\n");
}

std::string EscritorRTF::NotaPie(std::string_view texto)
{
    // Returned, not written: the note goes inside the text of a paragraph or cell. \chftn numbers
    // it automatically, in the text and in the note alike. The text goes in as it is, so it must
    // be escaped already.
    return "\\chftn {\\footnote\\pard\\plain{\\chftn}\\fs20 " + std::string(texto) + "}";
}

std::string EscritorRTF::NotaPieAsterisco(std::string_view texto)
{
    // The asterisk is fixed text in both places, so this note shows no automatic number.
    return "\\super * {\\footnote\\pard\\plain{\\super *}\\fs20 " + std::string(texto) + "}";
}

int EscritorRTF::EscribeDatosImagen(std::string_view cabecera, std::string_view datos)
{
    int r = Escribe(cabecera);
    // The picture of a large plan is megabytes: its digits go out a piece at a time
    // (ASCII already) instead of in copies of the whole.
    constexpr size_t kPieza = 1 << 16;
    // The first failure ends the loop and the closing braces are left out. The piece size is a
    // multiple of 16, and passing i keeps the line breaks continuous.
    for (size_t i = 0; r == 0 && i < datos.size(); i += kPieza)
        r = EscribeBytes(HexadecimalRTF(datos.substr(i, kPieza), i));
    if (r == 0)
        r = Escribe("}\\par}");
    // The writes above clear the flag, so it is set last.
    cierraAntesDeSalto_ = true;
    return r;
}

int EscritorRTF::EscribeMetafichero(const plataforma::ModuloRecursos& modulo,
                                    std::string_view recurso, double x1, double x2, double y1,
                                    double y2)
{
    // A resource that is not found gives an empty picture in its frame, not an error.
    const auto datos = modulo.Recurso(recurso);
    return EscribeDatosImagen(ImagenWMF(x1, x2, y1, y2, MargenSuperiorEscrito()), datos ? *datos : std::string());
}

int EscritorRTF::EscribeMetaficheroHandle(const plataforma::Metafichero& metafichero, double x1,
                                          double x2, double y1, double y2)
{
    return EscribeDatosImagen(ImagenWMF(x1, x2, y1, y2, MargenSuperiorEscrito()), metafichero.bytes);
}

int EscritorRTF::EscribeMetaficheroMejorado(const plataforma::MetaficheroMejorado& metafichero,
                                            double x1, double x2, double y1, double y2)
{
    const auto marco = metafichero.Marco();
    const double w = std::fabs(x2 - x1) * 1000;
    const double h = std::fabs(y2 - y1) * 1000;
    // Taken as doubles, so the difference cannot overflow an integer.
    const double mw = std::fabs(static_cast<double>(marco.derecha) - marco.izquierda);
    const double mh = std::fabs(static_cast<double>(marco.abajo) - marco.arriba);
    double ancho = w, alto = h;
    if (mw > 0 && mh > 0) {
        // The picture keeps the frame's proportions inside the box.
        const double r = mw / mh;
        // A box of 10 by 5 cm (10000 by 5000) is wider than a frame of 8000 by 6000, so the height
        // stays 5000 and the width becomes 6667. A box of no height takes the other branch, which
        // avoids dividing by zero.
        if (h > 0 && w / h >= r) {
            ancho = h * r;
        } else {
            alto = w / r;
        }
    }
    // The outer frame keeps the whole box; only \picw and \pich carry the fitted size.
    const std::string cabecera = MarcoImagen(std::fabs(x1) * 567, std::fabs(y1) * 567,
                                             std::fabs(x2 - x1) * 567, std::fabs(y1 - y2) * 567, MargenSuperiorEscrito())
        + "{\\pict \\emfblip\\picw" + NumeroRTF(ancho) + "\\pich" + NumeroRTF(alto) + "\n";
    return EscribeDatosImagen(cabecera, metafichero.bytes);
}

void EscritorRTF::ConvierteMedida(MedidaRTF&, double) {}
void EscritorRTF::PreparaPagina(PaginaRTF&, double, double, double, double, double, double, double,
                                double, bool, bool, int)
{
}
void EscritorRTF::PreparaCabecera(CabeceraRTF&, int, TextoRTF, TextoRTF, TextoRTF, bool,
                                  std::string_view)
{
}
void EscritorRTF::PreparaParrafo(ParrafoRTF&, double, double, double, double, std::string_view,
                                 TextoRTF)
{
}
void EscritorRTF::PreparaBordes(BordesRTF&, const BordesRTF&) {}
int EscritorRTF::PreparaTabla(TablaRTF*, int, std::string_view)
{
    return 0;
}
void EscritorRTF::LiberaTabla(TablaRTF&) {}
void EscritorRTF::ConvierteMedidaTipo(MedidaRTF&, int, double) {}
void EscritorRTF::PreparaForma(FormaRTF&, double, double, double, double, double, double, double,
                               double, double, double, double, double, bool)
{
}

} // namespace reports
