/*
 * Prints text on a drawing context line by line, measured in the context's current font. One
 * cursor, shared by all contexts, holds the position for the next print; -1 as a coordinate means
 * going on from there, and -1 as the right limit means the context's margin. The plain, aligned
 * and justified routines write a single line and return the rest, or nothing when all is printed,
 * and the caller prints that rest with another call, as ImprimeParrafo does. BuscaCorte holds the
 * break rule and gets its measuring as a function.
 */
#include "reports/texto/SalidaTexto.h"

#include <algorithm>
#include <cstdlib>

namespace reports {

using plataforma::MM_TEXT;

namespace {

struct Cursor {
    int32_t x = 0;
    int32_t y = 0;
    // Height of the last text printed. NuevaLineaTexto moves by it, so before any print it stays
    // on the same line.
    int32_t altoUltimaLinea = 0;
};

Cursor& ElCursor()
{
    static Cursor c;
    return c;
}

int32_t Abajo(const ContextoDibujo& dc, int32_t alto)
{
    // In the other mapping modes y grows upwards, so a step down is negative.
    return dc.ModoMapeo() == MM_TEXT ? alto : -alto;
}

int32_t InicioLinea(const ContextoDibujo& dc)
{
    return dc.Margenes().izquierdo == -1 ? 0 : dc.Margenes().izquierdo;
}

bool InicioCaracter(std::string_view t, size_t i)
{
    // UTF-8 continuation bytes have the top bits 10. The end counts as a start, which stops the
    // loop in SiguienteCaracter.
    return i >= t.size() || (static_cast<unsigned char>(t[i]) & 0xC0) != 0x80;
}

size_t SiguienteCaracter(std::string_view t, size_t i)
{
    ++i;
    while (!InicioCaracter(t, i))
        ++i;
    return i;
}

// Saves the context, sets a baseline alignment, and restores it when done.
class Marco {
public:
    Marco(ContextoDibujo& dc, unsigned horizontal)
        : dc_(dc)
    {
        dc_.Guarda();
        dc_.PonAlineacionTexto(plataforma::TA_BASELINE | horizontal);
    }
    ~Marco() { dc_.Restaura(-1); }

private:
    ContextoDibujo& dc_;
};

// A given coordinate also moves the cursor. If the margin is itself -1, derecha stays -1 and the
// line has no limit.
void Resuelve(const ContextoDibujo& dc, int32_t& x, int32_t& y, int32_t& derecha)
{
    Cursor& c = ElCursor();
    if (x == -1)
        x = c.x;
    else
        c.x = x;
    if (y == -1)
        y = c.y;
    else
        c.y = y;
    if (derecha == -1)
        derecha = dc.Margenes().derecho;
}

CorteTexto Corte(const ContextoDibujo& dc, std::string_view texto, int32_t ancho)
{
    return BuscaCorte(texto, ancho, [&](size_t largo, int32_t limite) {
        return CabeTexto(dc, texto, largo, limite);
    });
}

// Nothing left counts as all printed, so that a caller's loop always ends.
RestoTexto Resto(std::string_view texto, const CorteTexto& c)
{
    if (c.inicioResto >= texto.size())
        return std::nullopt;
    return texto.substr(c.inicioResto);
}

} // namespace

int32_t AltoTexto(const ContextoDibujo& dc)
{
    return dc.Metricas().alto;
}

int32_t AscensoTexto(const ContextoDibujo& dc)
{
    return dc.Metricas().ascenso;
}

int32_t DescensoTexto(const ContextoDibujo& dc)
{
    return dc.Metricas().descenso;
}

uint32_t TamanoTexto(const ContextoDibujo& dc, std::string_view texto)
{
    const auto t = dc.MideTexto(texto);
    if (t.ancho < 0 || t.alto < 0)
        return 0;
    return (static_cast<uint32_t>(t.ancho) & 0xffff) | (static_cast<uint32_t>(t.alto) << 16);
}

bool CabeTexto(const ContextoDibujo& dc, std::string_view texto, size_t largo, int32_t limite)
{
    // The comparison is strict: a prefix exactly as wide as the limit does not fit.
    return static_cast<int32_t>(TamanoTexto(dc, texto.substr(0, largo)) & 0xffff) < limite;
}

bool EsSeparadorTexto(unsigned char c)
{
    return c == 0 || c == ' ';
}

int32_t LineasTexto(const ContextoDibujo& dc, int32_t izquierda, std::string_view texto,
                    int32_t derecha)
{
    const int32_t w = derecha - izquierda;
    if (w <= 0)
        return 0;
    const int32_t ancho = static_cast<int32_t>(TamanoTexto(dc, texto) & 0xffff);
    // Rounds up, by width alone: 250 in a column of 100 gives 3. Word breaks are not considered.
    return ancho / w + (ancho % w ? 1 : 0);
}

int32_t LineasImpresas(const ContextoDibujo& dc, int32_t izquierda, std::string_view texto,
                       int32_t derecha)
{
    const int32_t w = derecha - izquierda;
    int32_t n = 1;
    // Walks the text with the same breaks as ImprimeTexto, without printing. A zero width counts
    // as one line.
    for (RestoTexto resto = texto; w != 0 && dc.MideTexto(*resto).ancho >= w; ++n)
        if (!(resto = Resto(*resto, Corte(dc, *resto, w))))
            break;
    return n;
}

CorteTexto BuscaCorte(std::string_view texto, int32_t ancho,
                      const std::function<bool(size_t, int32_t)>& cabe)
{
    // Character boundaries, so that a UTF-8 character is never split.
    std::vector<size_t> limites{0};
    for (size_t i = 0; i < texto.size(); i = SiguienteCaracter(texto, i))
        limites.push_back(SiguienteCaracter(texto, i));
    // The first prefix that does not fit, the last one when all but the whole text fit.
    // A longer prefix is never narrower, so halving finds it with a few measures of the
    // text instead of one per character.
    size_t n = 0;
    // With characters 10 wide and a limit of 35, "uno dos" gives n = 4: 30 fits and 40 does not.
    // The blank at 3 then ends the line, "uno", and the rest starts at 4.
    for (size_t fin = limites.size() - 1; n < fin;) {
        const size_t medio = n + (fin - n) / 2;
        if (cabe(limites[medio], ancho))
            n = medio + 1;
        else
            fin = medio;
    }
    // The search never measures the whole text, so n may have stopped there unproved.
    if (cabe(limites[n], ancho))
        n = limites.size(); // everything fits (callers only ask when it does not)
    // The prefix of n - 1 characters fits; look back for a blank above position 0.
    const long ultimo = static_cast<long>(limites.size()) - 2; // the last character
    // p stops at 1: a break at a leading blank would give an empty line.
    for (long p = std::min(static_cast<long>(n) - 1, ultimo); p >= 1; --p) {
        if (EsSeparadorTexto(static_cast<unsigned char>(texto[limites[p]])))
            return {limites[p], limites[p] + 1};
    }
    // Cut inside the word, but a line always takes at least one character, so
    // that a character wider than the line cannot make the caller loop forever.
    const size_t k = std::max<size_t>(n, 2) - 1;
    // The min matters for an empty text, whose only boundary is 0.
    const size_t fin = limites[std::min(k, limites.size() - 1)];
    return {fin, fin};
}

void PonMargenesTexto(ContextoDibujo& dc, int32_t izquierdo, int32_t derecho, int32_t superior,
                      int32_t inferior)
{
    dc.Margenes() = {izquierdo, derecho, superior, inferior};
}

int32_t CursorTextoX()
{
    return ElCursor().x;
}

int32_t CursorTextoY()
{
    return ElCursor().y;
}

void NuevaLineaTexto(const ContextoDibujo& dc)
{
    Cursor& c = ElCursor();
    c.x = InicioLinea(dc);
    c.y += Abajo(dc, c.altoUltimaLinea);
}

RestoTexto ImprimeTexto(ContextoDibujo& dc, int32_t x, int32_t y, std::string_view texto,
                        int32_t derecha)
{
    Resuelve(dc, x, y, derecha);
    Marco marco(dc, plataforma::TA_LEFT);
    const auto t = dc.MideTexto(texto);
    Cursor& c = ElCursor();
    c.altoUltimaLinea = t.alto;
    const int32_t w = derecha - x;
    if (derecha == -1 || t.ancho < w) {
        dc.EscribeTexto(x, y, texto);
        c.x = x + t.ancho;
        c.y = y;
        return std::nullopt;
    }
    // The rest goes on at the left margin, not at x, one line lower.
    c.x = InicioLinea(dc);
    c.y = y + Abajo(dc, t.alto);
    const CorteTexto corte = Corte(dc, texto, w);
    dc.EscribeTexto(x, y, texto.substr(0, corte.largoLinea));
    return Resto(texto, corte);
}

RestoTexto ImprimeTextoAlineado(ContextoDibujo& dc, int32_t x, int32_t y, std::string_view texto,
                                int32_t derecha, int32_t alineacion)
{
    Resuelve(dc, x, y, derecha);
    // Without a right limit there is nothing to align against, so the text goes out from the left.
    // x and y are resolved already; if one is -1, the cursor holds the same value.
    if (derecha == -1)
        return ImprimeTexto(dc, x, y, texto, -1);
    const unsigned horizontal = alineacion == 2 ? plataforma::TA_RIGHT
        : alineacion == 6                       ? plataforma::TA_CENTER
                                                : plataforma::TA_LEFT;
    Marco marco(dc, horizontal);
    const auto t = dc.MideTexto(texto);
    Cursor& c = ElCursor();
    c.altoUltimaLinea = t.alto;
    c.x = InicioLinea(dc);
    c.y = y + Abajo(dc, t.alto);
    const int32_t w = derecha - x;
    // The context's text alignment does the shifting: for centring between 100 and 300 the
    // reference point is 200.
    const int32_t xEscritura = alineacion == 2 ? derecha : alineacion == 6 ? x + w / 2 : x;
    if (w == 0 || t.ancho < w) {
        dc.EscribeTexto(xEscritura, y, texto);
        // After right-aligned text the cursor stands at its left edge; after centred text it stays
        // at the start of the next line, as set above.
        if (alineacion == 2) {
            c.x = derecha - t.ancho;
            c.y = y;
        } else if (alineacion != 6) {
            c.x = x + t.ancho;
            c.y = y;
        }
        return std::nullopt;
    }
    const CorteTexto corte = Corte(dc, texto, w);
    dc.EscribeTexto(xEscritura, y, texto.substr(0, corte.largoLinea));
    return Resto(texto, corte);
}

void ImprimeCelda(ContextoDibujo& dc, int32_t x, int32_t y, std::string_view texto, int32_t limite,
                  int32_t hasta)
{
    const int32_t ancho = dc.MideTexto(texto).ancho;
    if (ancho < limite - x || ancho < hasta - x) {
        ImprimeTextoAlineado(dc, x, y, texto, std::max(limite, hasta), 0);
        return;
    }
    // Characters narrowed in proportion: the width follows the font's average character
    // width, so one trial width gives the one that fits.
    dc.Guarda();
    plataforma::FuenteLogica f = dc.FuenteActual();
    // For a height of 40 the trial is 20. If the text then measures 300 and 150 are free, 0.98 *
    // 150 / 300 is 0.49 and the width becomes 9.
    const int32_t prueba = std::max<int32_t>(std::abs(f.alto) / 2, 10);
    f.ancho = prueba;
    dc.PonFuente(f);
    const int32_t anchoPrueba = dc.MideTexto(texto).ancho;
    if (anchoPrueba > 0) {
        const double cabe = 0.98 * (hasta - x) / anchoPrueba;
        f.ancho = std::max<int32_t>(1, static_cast<int32_t>(prueba * cabe));
        dc.PonFuente(f);
    }
    ImprimeTextoAlineado(dc, x, y, texto, x, 0); // a column of no width takes the whole text
    dc.Restaura(-1);
}

RestoTexto ImprimeTextoJustificado(ContextoDibujo& dc, int32_t x, int32_t y,
                                   std::string_view texto, int32_t derecha)
{
    Resuelve(dc, x, y, derecha);
    Marco marco(dc, plataforma::TA_LEFT);
    const auto t = dc.MideTexto(texto);
    Cursor& c = ElCursor();
    c.altoUltimaLinea = t.alto;
    const int32_t w = derecha - x;
    // Here a text exactly as wide as the column counts as fitting. The last line of a paragraph
    // ends up in this branch and is not stretched.
    if (derecha == -1 || w == 0 || t.ancho <= w) {
        dc.EscribeTexto(x, y, texto);
        c.x = x + t.ancho;
        c.y = y;
        return std::nullopt;
    }
    c.x = x;
    c.y = y + Abajo(dc, t.alto);
    const CorteTexto corte = Corte(dc, texto, w);
    const std::string_view linea = texto.substr(0, corte.largoLinea);
    const int32_t anchoLinea = dc.MideTexto(linea).ancho;
    const auto cortes = std::count(linea.begin(), linea.end(), dc.Metricas().caracterCorte);
    // In a column of 500, a line of 470 with three blanks has 30 to share, 10 for each. A line
    // without blanks stays short.
    if (cortes > 0)
        dc.PonJustificacionTexto(w - anchoLinea, static_cast<int32_t>(cortes));
    dc.EscribeTexto(x, y, linea);
    dc.PonJustificacionTexto(0, 0);
    return Resto(texto, corte);
}

// Prints justified lines until the text or the box runs out and returns what is left, so that the
// caller can go on elsewhere.
RestoTexto ImprimeParrafo(ContextoDibujo& dc, std::optional<std::string_view> texto,
                          const plataforma::Rectangulo& caja, int32_t altoLinea)
{
    if (!texto)
        return std::nullopt;
    const int32_t h = altoLinea != 0 ? altoLinea : AltoTexto(dc);
    const int32_t abajo = Abajo(dc, h);
    const int32_t descenso = DescensoTexto(dc);
    int32_t base = caja.arriba + abajo;
    RestoTexto resto = texto;
    // The box is tested after each line, so at least one is printed even in a low box. From 100
    // down to 165, with lines of 20 and a descent of 4, baselines 120, 140 and 160 are printed;
    // 180 + 4 passes 165.
    while (resto) {
        resto = ImprimeTextoJustificado(dc, caja.izquierda, base, *resto, caja.derecha);
        base += abajo;
        // The absolute values serve both y down and y up with negative coordinates; the
        // descent goes below the baseline either way.
        if (std::abs(base) + descenso >= std::abs(caja.abajo))
            break;
    }
    return resto;
}

} // namespace reports
