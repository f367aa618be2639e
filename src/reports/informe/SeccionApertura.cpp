/*
 * Produces the report's opening sections for both targets: cover, additional information, axis
 * definitions, list of plans and commissioning note. The printed versions place text by hand, with
 * y falling down the page, and each opens and ends its own pages. The RTF versions write
 * paragraphs in sequence, let the document flow and gather failures into one result. Both take
 * their texts from the same helpers, so labels, order and chosen parts agree between them.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/OpcionesInforme.h"

#include "common/Cadenas.h"
#include "common/Idiomas.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "plataforma/base/Numeros.h"
#include "reports/texto/DibujoGDI.h"
#include "reports/texto/SalidaTexto.h"

#include <string>
#include <vector>

using plataforma::Rectangulo;

namespace reports {

namespace {

constexpr const char* kTipoLetra = "Times New Roman";
using P = OpcionesInforme;

// T and R give plain text for drawing, E gives text already escaped for RTF. What comes from R has
// to be escaped by the RTF sections themselves.
std::string T(int id) { return common::TextoPorId(id); }
std::string E(int id) { return EscapaTextoRTF(common::TextoPorId(id)); }
std::string R(const char* nombre) { return common::ObtenTextoRecurso(nombre); }

const common::Proyecto* Proyecto() { return common::ObtenProyectoActual(); }
std::string NombreProyecto() { return Proyecto() ? Proyecto()->nombre : std::string(); }

// The lines of a text, separated by line feeds.
std::vector<std::string> Lineas(std::string_view texto)
{
    // Fields count from 1. One that cannot be extracted becomes an empty line, so blank lines keep
    // their place in the text.
    std::vector<std::string> lineas;
    const int n = common::NumeroCampos(texto, "\n");
    for (int i = 1; i <= n; ++i)
        lineas.push_back(common::ExtraeCampo(texto, "\n", i).value_or(""));
    return lineas;
}

// The observations with their carriage returns removed; nothing without a text.
std::optional<std::string> Observaciones()
{
    std::optional<std::string> texto = LeeObservaciones();
    // Lineas splits at line feeds alone, so a text with CR LF endings would otherwise keep a stray
    // carriage return on each line.
    if (texto)
        *texto = common::QuitaCaracter(*texto, '\r');
    return texto;
}

// A text cut around its first quoted stretch (both quotes in it); with one quote only
// the stretch runs to the end.
struct Comillas {
    std::string_view antes, entre, despues;
};
// For a "b" c the quotes are at 2 and 4, so the middle part takes 4 - 2 + 1 = 3 characters. The
// parts are views into the caller's text, which must outlive them.
Comillas PartesComillas(std::string_view t)
{
    const size_t a = t.find('"');
    if (a == std::string_view::npos)
        return {t, {}, {}};
    const size_t b = t.find('"', a + 1);
    if (b == std::string_view::npos)
        return {t.substr(0, a), t.substr(a), {}};
    return {t.substr(0, a), t.substr(a, b - a + 1), t.substr(b + 1)};
}

// The author's nine cover lines as label id and value.
std::vector<std::pair<int, std::string>> DatosPortada()
{
    const common::Proyecto* p = Proyecto();
    // A missing project or author gives empty values instead of fewer rows. Callers rely on this,
    // as they take rows 0, 1 and 2 by index and loop over the rest.
    const common::DatosAutor autor = p && p->autor ? *p->autor : common::DatosAutor{};
    return {{121, p ? p->nombre : ""},       {122, p ? p->descripcion : ""}, {123, autor.proyectista},
            {124, autor.empresa},            {125, autor.direccion},          {126, autor.localidad},
            {127, autor.telefono},           {128, autor.fax},                {924, autor.mail}};
}

// The additional information's parts in order, as option word and title text.
std::vector<std::pair<P::Palabra, int>> PartesAdicionales(const OpcionesInforme& o)
{
    std::vector<std::pair<P::Palabra, int>> partes;
    // The order here is the order of the contents list. The sections test the same options again
    // one by one for the bodies, so a new part needs an entry here and a body in both versions.
    for (auto [palabra, titulo] : {std::pair{P::Observaciones, 665}, std::pair{P::DatosCalculados, 149},
                                   std::pair{P::DefAngulos, 150}, std::pair{P::NotaPuestaEnMarcha, 792}})
        if (o.Activa(palabra))
            partes.emplace_back(palabra, titulo);
    return partes;
}

// Writes the text between the limits, then its rest again and again at the cursor's y.
void BucleLineas(ContextoDibujo& dc, int32_t izquierda, int32_t y, std::string_view texto,
                 int32_t derecha, int32_t alineacion)
{
    // The return value is the text that did not fit on the line, or nothing at the end. There is
    // no page check here, so this suits short texts such as titles.
    RestoTexto resto = ImprimeTextoAlineado(dc, izquierda, y, texto, derecha, alineacion);
    while (resto)
        resto = ImprimeTextoAlineado(dc, izquierda, CursorTextoY(), *resto, derecha, alineacion);
}

} // namespace

void Informe::ImprimePortada()
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& r = rectangulo_;
    NuevaPagina(NombreProyecto(), std::nullopt);
    TipoFuente a(kTipoLetra, 10 * mm, 0);
    TipoFuente b(kTipoLetra, -6 * mm, 0);
    a.PonPeso(700);
    a.Selecciona(dc_);
    // Offsets are taken away because y grows upward. The steps of this page add up to 230 mm below
    // the top: 60, 10, 40, 15 and 45, then six lines of 10.
    int32_t y = r.arriba - 60 * mm;
    ImprimeTextoAlineado(dc_, r.izquierda, y, T(119), r.derecha, 6);
    y -= 10 * mm;
    ImprimeTextoAlineado(dc_, r.izquierda, y, T(120), r.derecha, 6);
    a.Libera();

    b.Selecciona(dc_);
    const int32_t x = r.izquierda + 20 * mm;
    // Takes y by reference, so each call prints at the height set just before it. The weight
    // changes on the selected font, bold for the label and normal for the value.
    auto par = [&](int etiqueta, const std::string& valor) {
        b.PonPeso(700);
        ImprimeTexto(dc_, x, y, T(etiqueta), r.derecha);
        b.PonPeso(400);
        ImprimeTexto(dc_, -1, -1, valor, r.derecha);
    };
    const auto datos = DatosPortada();
    y -= 40 * mm;
    par(datos[0].first, datos[0].second);
    y -= 15 * mm;
    b.PonPeso(700);
    // The label goes first, because the description's box starts at the x where the label leaves
    // the cursor.
    ImprimeTexto(dc_, x, y, T(datos[1].first), r.derecha);
    b.PonPeso(400);
    // Lines beyond the 30 mm box are left out.
    ImprimeParrafo(dc_, datos[1].second,
                   {CursorTextoX(), y + AltoTexto(dc_), r.derecha - 5 * mm, y - 30 * mm}, 0);
    // Clears the 30 mm box of the description and leaves 15 mm below it.
    y -= 45 * mm;
    par(datos[2].first, datos[2].second);
    for (size_t i = 3; i < datos.size(); ++i) {
        y -= 10 * mm;
        par(datos[i].first, datos[i].second);
    }
    b.Libera();
    TerminaPagina();
}

void Informe::ImprimeInformacionAdicional()
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& r = rectangulo_;
    const std::string proyecto = NombreProyecto();
    // A copy, so the contents list and the bodies below work from the same set of options.
    const OpcionesInforme o = OpcionesInforme::Actual();
    NuevaPagina(proyecto, std::nullopt);

    TipoFuente titulo(kTipoLetra, -9 * mm, 0);
    titulo.Selecciona(dc_);
    // With both the observations and the calculation notes on the page, everything starts 20 mm
    // higher to make room for them.
    int32_t y = r.arriba -
                (o.Activa(P::Observaciones) && o.Activa(P::DatosCalculados) ? 30 : 50) * mm;
    ImprimeTextoAlineado(dc_, r.izquierda, y, T(148), r.derecha, 6);
    titulo.Libera();

    fuenteTexto_.Selecciona(dc_);
    y -= 15 * mm;
    // A contents list of the chosen parts at 7 mm each, so four parts push what follows down by 28
    // mm.
    for (const auto& [palabra, texto] : PartesAdicionales(o)) {
        ImprimeTextoAlineado(dc_, r.izquierda + 50 * mm, y, "- " + T(texto), r.derecha, 0);
        y -= 7 * mm;
    }
    fuenteTexto_.Libera();

    // The top is left at 0 because the code below uses the sides and the bottom alone. The bottom
    // stays 20 mm above the frame's.
    const Rectangulo area{r.izquierda + 20 * mm, 0, r.derecha - 20 * mm, r.abajo + 20 * mm};
    y -= 20 * mm;
    // Observations longer than the page go on on another page of the project, and so
    // does the note after them when it no longer fits below them.
    auto siguientePagina = [&] {
        // The open page is ended before the next begins. y is the section's own variable, so the
        // caller goes on writing from the new position.
        TerminaPagina();
        NuevaPagina(proyecto, std::nullopt);
        y = r.arriba - 20 * mm;
    };

    if (o.Activa(P::Observaciones)) {
        fuenteTitulo_.PonPeso(700);
        fuenteTitulo_.Selecciona(dc_);
        BucleLineas(dc_, area.izquierda, y, T(665), area.derecha, 6);
        y = CursorTextoY();
        fuenteTitulo_.Libera();
        if (const std::optional<std::string> texto = Observaciones()) {
            fuenteTexto_.Selecciona(dc_);
            for (const std::string& linea : Lineas(*texto)) {
                y -= 5 * mm;
                // Holds a value even for an empty line, so the loop runs at least once and a blank
                // line still moves y down. The rest is a view into `linea`.
                RestoTexto resto = std::string_view(linea);
                for (bool primera = true; resto; primera = false) {
                    if (!primera)
                        y = CursorTextoY();
                    // Checked before each printed piece, so a long line can break across pages and
                    // its rest goes on at the new y.
                    if (y < area.abajo)
                        siguientePagina();
                    resto = ImprimeTextoAlineado(dc_, area.izquierda, y, *resto, area.derecha, 0);
                }
                y = CursorTextoY();
            }
            fuenteTexto_.Libera();
        }
    }

    if (o.Activa(P::DatosCalculados)) {
        const std::string nota1 = R("NOTATEXTO1");
        const std::string nota2 = R("NOTATEXTO2");
        y -= (o.Activa(P::Observaciones) ? 15 : 30) * mm;
        // After observations of unknown length the room has to be measured. The font is selected
        // first because line count and text height depend on it.
        if (o.Activa(P::Observaciones)) {
            fuenteTexto_.Selecciona(dc_);
            const int32_t lineas = LineasTexto(dc_, area.izquierda, nota1, area.derecha) +
                                   LineasTexto(dc_, area.izquierda, nota2, area.derecha) + 4;
            const int32_t alto = lineas * AltoTexto(dc_);
            fuenteTexto_.Libera();
            // The notes move to a new page whole instead of being split: with 12 and 8 lines plus
            // 4 spare ones at a height of 42, they need 24 * 42 = 1008 units above the bottom.
            if (y - alto < area.abajo) {
                siguientePagina();
                y -= 15 * mm;
            }
        }
        fuenteTitulo_.Selecciona(dc_);
        BucleLineas(dc_, area.izquierda, y, T(149), area.derecha, 6);
        NuevaLineaTexto(dc_);
        fuenteTitulo_.Libera();
        fuenteTexto_.Selecciona(dc_);
        ImprimeParrafo(dc_, nota1, {area.izquierda, CursorTextoY(), area.derecha, area.abajo}, 0);
        NuevaLineaTexto(dc_);
        ImprimeParrafo(dc_, nota2, {area.izquierda, CursorTextoY(), area.derecha, area.abajo}, 0);
        fuenteTexto_.Libera();
    }
    // Ended before the two calls below, since each of them opens a page of its own.
    TerminaPagina();

    if (o.Activa(P::DefAngulos))
        ImprimeDefinicionEjes();
    if (o.Activa(P::NotaPuestaEnMarcha))
        ImprimePuestaEnMarcha();
}

void Informe::ImprimeDefinicionEjes()
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& r = rectangulo_;
    NuevaPagina(NombreProyecto(), std::nullopt);
    fuenteTitulo_.Selecciona(dc_);
    int32_t y = r.arriba - 40 * mm;
    ImprimeTextoAlineado(dc_, r.izquierda, y, T(150), r.derecha, 6);
    fuenteTitulo_.Libera();

    // Centres a figure 83 mm wide: in a frame of 180 mm each side keeps 48.5 mm. The figure is 110
    // mm high, from 20 to 130 mm below the title.
    const int32_t d = ((r.derecha - r.izquierda) - 83 * mm) / 2;
    const Rectangulo figura{r.izquierda + d, y - 20 * mm, r.derecha - d, y - 130 * mm};
    DibujaMetafileRecurso(common::RecursosIdioma(), dc_, figura, "METAEJES");

    y = figura.abajo - 15 * mm;
    const int32_t etiquetaDerecha = r.izquierda + 25 * mm;
    const Rectangulo columna{r.izquierda + 35 * mm, 0, r.derecha - 20 * mm, r.abajo};
    // The Greek letters in the text face: the symbol face holds no Greek here.
    TipoFuente simbolo(kTipoLetra, -4 * mm, 0);
    const std::pair<const char*, const char*> definiciones[] = {
        {"TXT_DEF_GAMMA", "γ :"}, {"TXT_DEF_ALFA", "α :"}, {"TXT_DEF_BETA", "β :"}};
    // The definition is printed before its letter, and the cursor's y is saved in between, because
    // printing the letter back at the row's y moves the cursor. The next row starts 5 mm below the
    // end of the definition, however many lines it took.
    for (const auto& [recurso, letra] : definiciones) {
        fuenteTexto_.Selecciona(dc_);
        ImprimeParrafo(dc_, R(recurso), {columna.izquierda, y + AltoTexto(dc_), columna.derecha, columna.abajo}, 0);
        NuevaLineaTexto(dc_);
        const int32_t siguiente = CursorTextoY();
        // Released before the letter's font is selected; the two fonts take turns on the same
        // context.
        fuenteTexto_.Libera();
        simbolo.PonPeso(700);
        simbolo.Selecciona(dc_);
        ImprimeTextoAlineado(dc_, r.izquierda, y, letra, etiquetaDerecha, 2);
        simbolo.Libera();
        y = siguiente - 5 * mm;
    }
    TerminaPagina();
}

void Informe::ImprimeListadoPlanos()
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& r = rectangulo_;
    const std::string proyecto = NombreProyecto();
    NuevaPagina(proyecto, std::nullopt);
    fuenteTitulo_.PonPeso(700);
    fuenteTitulo_.Selecciona(dc_);
    int32_t y = r.arriba - 40 * mm;
    ImprimeTextoAlineado(dc_, r.izquierda, y, T(145), r.derecha, 6);
    fuenteTitulo_.Libera();

    y -= 32 * mm;
    const int32_t x = r.izquierda + 20 * mm;
    fuenteTexto_.Selecciona(dc_);
    // Counts on across page breaks. A row moves y by 7 mm but needs 10 mm of room: in a frame 267
    // mm high the first page, starting at 72 mm, holds 27 plans and a later one, starting at 10
    // mm, holds 36.
    int numero = 0;
    if (const common::Proyecto* p = Proyecto())
        for (const common::EntradaPlano& plano : p->planos) {
            // A full page is ended when another plan comes, never leaving an empty page.
            if (numero > 0 && y - 10 * mm < r.abajo) {
                TerminaPagina();
                NuevaPagina(proyecto, std::nullopt);
                y = r.arriba - 10 * mm;
            }
            ImprimeTextoAlineado(dc_, x, y, plataforma::FormatoC("%d - ", ++numero) + plano.nombre, r.derecha, 0);
            y -= 7 * mm;
        }
    fuenteTexto_.Libera();
    TerminaPagina();
}

void Informe::ImprimePuestaEnMarcha()
{
    const int32_t mm = unidadesMm_;
    const Rectangulo& r = rectangulo_;
    NuevaPagina(NombreProyecto(), std::nullopt);
    const int32_t x1 = r.izquierda + 15 * mm;
    const int32_t x2 = r.derecha - 15 * mm;
    // Below the frame's foot band nothing more is written.
    const int32_t fondo = r.abajo + 10 * mm;
    int32_t y = r.arriba - 40 * mm;
    fuenteTitulo_.Selecciona(dc_);
    ImprimeTextoAlineado(dc_, x1, y, T(792), x2, 6);
    fuenteTitulo_.Libera();

    fuenteTexto_.Selecciona(dc_);
    y -= 15 * mm;
    // Has to stay alive while the three parts are used, because they are views into it.
    const std::string entrada = R("TIT_QVX_PARRAFO1");
    const Comillas c = PartesComillas(entrada);
    ImprimeTextoAlineado(dc_, x1, y, c.antes, x2, 0);
    // The low 16 bits of the measured size serve as the width, so the next part starts where this
    // one ends on the same line.
    int32_t x = x1 + static_cast<int32_t>(TamanoTexto(dc_, c.antes) & 0xFFFF);
    if (!c.entre.empty()) {
        // The previous colour is kept and put back before the text after the quotes is printed.
        const plataforma::Color anterior = dc_.PonColorTexto(plataforma::ColorRGB(255, 0, 0));
        ImprimeTextoAlineado(dc_, x, y, c.entre, x2, 0);
        dc_.PonColorTexto(anterior);
        x += static_cast<int32_t>(TamanoTexto(dc_, c.entre) & 0xFFFF);
        if (!c.despues.empty())
            ImprimeTextoAlineado(dc_, x, y, c.despues, x2, 0);
    }
    // Prints line by line from the shared y. Once y is below `fondo` nothing more is printed, here
    // or in later calls, because from then on y can only fall.
    auto lineas = [&](const std::string& texto) {
        for (const std::string& linea : Lineas(texto)) {
            y -= 5 * mm;
            RestoTexto resto = std::string_view(linea);
            while (resto && y >= fondo) {
                resto = ImprimeTextoAlineado(dc_, x1, y, *resto, x2, 0);
                y = CursorTextoY();
            }
        }
    };
    auto rojo = [&](const std::string& texto) {
        const plataforma::Color anterior = dc_.PonColorTexto(plataforma::ColorRGB(255, 0, 0));
        lineas(texto);
        dc_.PonColorTexto(anterior);
    };
    lineas(R("TXT_QVX_PARRAFO11"));
    // This font is shared with the other sections, so the weight goes back to 400 as soon as the
    // bold paragraph is done.
    fuenteTexto_.PonPeso(700);
    lineas(R("TXT_QVX_PARRAFO12"));
    fuenteTexto_.PonPeso(400);
    y -= 8 * mm;
    rojo(R("TIT_QVX_PARRAFO2"));
    lineas(R("TXT_QVX_PARRAFO2"));
    y -= 8 * mm;
    rojo(R("TIT_QVX_PARRAFO3"));
    lineas(R("TXT_QVX_PARRAFO3"));
    fuenteTexto_.Libera();
    TerminaPagina();
}

int InformeRTF::EscribePortada()
{
    int fallo = 0;
    if (!FuenteActual())
        EligeFuente(kCaraTextoRTF);
    FuenteRTF* f = FuenteActual();
    // Set on the current font and in force until changed. The italic has to be cleared because
    // EscribeCabecera turns it on.
    f->PonTamano(28);
    f->PonNegrita(true);
    f->PonCursiva(false);
    fallo |= EscribeParrafo(E(119), 0, 0, 5.0, 0, "Centro");
    fallo |= EscribeParrafo(E(120), 0, 0, 0, 0, "Centro");
    const auto datos = DatosPortada();
    // The label takes its bold from the font, and \b0 switches it off for the value. The control
    // word is added outside the escaping, which would turn it into visible text; the blank after
    // it ends the word and is not printed.
    auto par = [&](size_t i, double antes) {
        return EscribeParrafo(E(datos[i].first) + " \\b0 " + EscapaTextoRTF(datos[i].second), 2.0, 0,
                              antes, 0, "Izquierda");
    };
    f->PonTamano(18);
    fallo |= par(0, 3.5);
    f->PonTamano(12);
    fallo |= TerminaParrafo();
    f->PonTamano(18);
    fallo |= par(1, 0);
    fallo |= par(2, 3.0);
    for (size_t i = 3; i < datos.size(); ++i) {
        // The empty paragraph at the smaller size is the spacer between two lines; the size must
        // go back to 18 before the next one is written.
        f->PonTamano(12);
        fallo |= TerminaParrafo();
        f->PonTamano(18);
        fallo |= par(i, 0);
    }
    return fallo ? 2 : 0;
}

int InformeRTF::EscribeInformacionAdicional()
{
    int fallo = 0;
    if (!FuenteActual())
        EligeFuente(kCaraTextoRTF);
    FuenteRTF* f = FuenteActual();
    const OpcionesInforme o = OpcionesInforme::Actual();
    f->PonTamano(24);
    f->PonCursiva(false);
    f->PonNegrita(true);
    fallo |= EscribeParrafo(E(148), 0, 0, 3.0, 0.5, "Centro");
    f->PonTamano(12);
    f->PonNegrita(false);
    for (const auto& [palabra, texto] : PartesAdicionales(o))
        fallo |= EscribeParrafo("- " + E(texto), 5.0, 0, 0.5, 0, "Izquierda");

    // Leaves the size at 12, so the body that follows needs no setting of its own.
    auto titulo = [&](int id, double antes) {
        FuenteActual()->PonTamano(16);
        fallo |= EscribeParrafo(E(id), 0, 0, antes, 0, "Centro");
        fallo |= TerminaParrafo();
        FuenteActual()->PonTamano(12);
    };
    // Here the title depends on there being a text, whereas the printed version shows it whenever
    // the option is on.
    if (o.Activa(P::Observaciones))
        if (const std::optional<std::string> texto = Observaciones()) {
            titulo(665, 1.5);
            for (const std::string& linea : Lineas(*texto))
                fallo |= EscribeParrafo(EscapaTextoRTF(linea), 2.0, 0, 0, 0, "Izquierda");
        }
    if (o.Activa(P::DatosCalculados)) {
        titulo(149, 1.0);
        fallo |= EscribeParrafo(EscapaTextoRTF(R("NOTATEXTO1")), 2.0, 16.0, 0, 0, "Justificado");
        fallo |= TerminaParrafo();
        fallo |= EscribeParrafo(EscapaTextoRTF(R("NOTATEXTO2")), 2.0, 16.0, 0, 0, "Justificado");
    }
    if (o.Activa(P::DefAngulos)) {
        fallo |= SaltoPagina();
        FuenteActual()->PonTamano(16);
        fallo |= EscribeParrafo(E(150), 0, 0, 3.0, 0, "Centro");
        // The figure stands from 7.5 to 16.82 cm down, and the empty paragraph after it takes that
        // height plus 4 cm: 9.32 + 4 = 13.32. Change the figure's limits and that sum together.
        fallo |= EscribeMetafichero(common::RecursosIdioma(), "METAEJES", 5.0, 12.0, 7.5, 16.82);
        // An empty paragraph carries the flow below the positioned figure.
        fallo |= EscribeParrafo("", 0, 0, (16.82 - 7.5) + 4.0, 0, "Izquierda");
        fallo |= TerminaParrafo();
        // The columns are declared before the table is begun; the cells below refer to them as 1
        // and 2.
        AnadeColumna("Arriba", "Centro", 3.0);
        AnadeColumna("Arriba", "Justificado", 13.0);
        fallo |= IniciaTabla(EligeColor(255, 255, 255), "Centro");
        // In the Symbol face the letters g, a and b show as gamma, alpha and beta, so plain
        // letters are enough here.
        const std::pair<const char*, const char*> definiciones[] = {
            {"g :", "TXT_DEF_GAMMA"}, {"a :", "TXT_DEF_ALFA"}, {"b :", "TXT_DEF_BETA"}};
        bool primera = true;
        for (const auto& [letra, recurso] : definiciones) {
            // A row of blanks separates two definitions, and none goes before the first.
            if (!primera) {
                fallo |= EscribeCelda(1, " ");
                fallo |= EscribeCelda(2, " ");
            }
            primera = false;
            // The cells alternate between two faces. Size and weight belong to the font just
            // chosen, so the size is set again after each change.
            EligeFuente("Symbol");
            FuenteActual()->PonNegrita(true);
            FuenteActual()->PonTamano(12);
            fallo |= EscribeCelda(1, letra);
            EligeFuente(kCaraTextoRTF);
            FuenteActual()->PonTamano(12);
            fallo |= EscribeCelda(2, EscapaTextoRTF(R(recurso)));
        }
        LimpiaColumnas();
        TerminaTabla();
    }
    if (o.Activa(P::NotaPuestaEnMarcha)) {
        // EscribePuestaEnMarcha does not start a page by itself, so the break is made here.
        fallo |= SaltoPagina();
        fallo |= EscribePuestaEnMarcha();
    }
    return fallo ? 2 : 0;
}

int InformeRTF::EscribeListadoPlanos()
{
    int fallo = 0;
    // Chosen outright, as an earlier section may have left another face current.
    EligeFuente(kCaraTextoRTF);
    FuenteRTF* f = FuenteActual();
    f->PonTamano(20);
    f->PonNegrita(true);
    fallo |= EscribeParrafo(E(145), 0, 0, 3.5, 2.5, "Centro");
    f->PonTamano(12);
    f->PonNegrita(false);
    int numero = 0;
    // No page check is needed, as the document flows by itself. The number is plain digits, so the
    // plan's name alone is escaped.
    if (const common::Proyecto* p = Proyecto())
        for (const common::EntradaPlano& plano : p->planos)
            fallo |= EscribeParrafo(plataforma::FormatoC("%d - ", ++numero) + EscapaTextoRTF(plano.nombre),
                                    2.0, 0, 0, 0.5, "Izquierda");
    return fallo ? 2 : 0;
}

int InformeRTF::EscribePuestaEnMarcha()
{
    int fallo = 0;
    EligeFuente(kCaraTextoRTF);
    FuenteRTF* f = FuenteActual();
    f->PonTamano(16);
    f->PonCursiva(false);
    f->PonNegrita(false);
    fallo |= TerminaParrafo();
    fallo |= TerminaParrafo();
    // The text width left after the 0.5 cm indent: on A4 with side margins of 1.5 cm it is 21 -
    // 1.5 - 1.5 - 0.5 = 17.5 cm.
    const double w = AnchoPapel() - MargenIzquierdo() - MargenDerecho() - 0.5;
    // Expects text that is already escaped, so that colour changes can be passed in it; `lineas`
    // escapes each line before the call.
    auto parrafo = [&](const std::string& texto) {
        fallo |= EscribeParrafo(texto, 0.5, w, 0, 0, "Izquierda");
    };
    auto lineas = [&](const std::string& texto) {
        for (const std::string& linea : Lineas(texto))
            parrafo(EscapaTextoRTF(linea));
    };
    fallo |= EscribeParrafo(E(792), 0, 0, 0, 0, "Centro");
    f->PonTamano(12);
    for (int i = 0; i < 3; ++i)
        fallo |= TerminaParrafo();

    const int rojo = EligeColor(255, 0, 0);
    const int negro = EligeColor(0, 0, 0);
    const std::string entrada = R("TIT_QVX_PARRAFO1");
    const Comillas c = PartesComillas(entrada);
    // Built as one paragraph, with the colour switched inside it around the quoted part. The parts
    // are escaped one by one, so the \cf control words between them stay intact.
    std::string primera = EscapaTextoRTF(c.antes);
    if (!c.entre.empty())
        primera += plataforma::FormatoC("\\cf%d ", rojo) + EscapaTextoRTF(c.entre) +
                   plataforma::FormatoC("\\cf%d ", negro) + EscapaTextoRTF(c.despues);
    parrafo(primera);
    lineas(R("TXT_QVX_PARRAFO11"));
    f->PonNegrita(true);
    lineas(R("TXT_QVX_PARRAFO12"));
    f->PonNegrita(false);
    fallo |= TerminaParrafo();
    // Colours the heading paragraph alone; black has to be set again before the body is written.
    f->PonColor(rojo);
    parrafo(EscapaTextoRTF(R("TIT_QVX_PARRAFO2")));
    f->PonColor(negro);
    lineas(R("TXT_QVX_PARRAFO2"));
    fallo |= TerminaParrafo();
    f->PonColor(rojo);
    parrafo(EscapaTextoRTF(R("TIT_QVX_PARRAFO3")));
    f->PonColor(negro);
    lineas(R("TXT_QVX_PARRAFO3"));
    return fallo ? 2 : 0;
}

} // namespace reports
