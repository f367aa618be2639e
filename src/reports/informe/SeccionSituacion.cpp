/*
 * Lays out the placement of a plan's products as printed pages and as RTF, both from the rows and
 * observations that LeeDatos returns. Each output puts the plan picture first, then the tables of
 * point products, beacons and strips, leaving out those without rows. The printed path measures a
 * row before drawing it, breaks pages itself and hands the baseline y from step to step, with y
 * decreasing down the page. The RTF path writes tables of fixed column widths and gathers its
 * write failures into one result.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/SeccionPlano.h"
#include "reports/informe/SituacionInforme.h"
#include "reports/informe/TextoFormateado.h"
#include "reports/informe/VistasInforme.h"

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Numeros.h"
#include "projectdb/ModuloDatos.h"
#include "reports/texto/SalidaTexto.h"

#include <algorithm>
#include <cmath>

using plataforma::ContextoDibujo;
using plataforma::Rectangulo;

namespace reports {

namespace {

// Column edges of the printed tables, in tenths of a millimetre from the page's left edge.
enum : int32_t { C0 = 200, C1 = 300, C2 = 800, C3 = 1000, C4 = 1120, C5 = 1240, C6 = 1360,
                 C7 = 1460, C8 = 1560, C9 = 1660, C10 = 1810 };

struct DatosSituacion {
    TablasSituacion tablas;
    std::optional<std::string> observaciones;
};

// The rows and the observations of the current plan; a database error passes on.
DatosSituacion LeeDatos()
{
    DatosSituacion d;
    const common::Plano* plano = common::ObtenPlanoActual();
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    // Without a plan or a data module the caller gets empty tables and no observations, so the
    // section still prints its title.
    if (!plano || !m)
        return d;
    d.tablas = LeeTablasSituacion(m->Bd(), plano->id);
    d.observaciones = m->ObservacionesPlano(plano);
    return d;
}

// The plan's height over its width; nothing for a window with no width.
std::optional<double> Proporcion()
{
    const common::Plano* p = common::ObtenPlanoActual();
    // The negated comparison also refuses a NaN width. A window 40 wide and 20 high gives 0.5,
    // which the callers multiply by the picture's width to get its height.
    if (!p || !(p->xMax - p->xMin > 0))
        return std::nullopt;
    return (p->yMax - p->yMin) / (p->xMax - p->xMin);
}

// Brace lists fill these members by position, so their order must stay.
struct Celda {
    std::string texto;
    int32_t izquierda, derecha, alineacion;
};

void Celdas(ContextoDibujo& dc, int32_t y, std::initializer_list<Celda> celdas)
{
    for (const Celda& c : celdas)
        ImprimeTextoAlineado(dc, c.izquierda, y, c.texto, c.derecha, c.alineacion);
}

std::string T(int id) { return common::TextoPorId(id); }
std::string Coordenada(double v) { return plataforma::FormatoC("%4.2lf", v); }
std::string Grados(double v) { return plataforma::FormatoC("%3.0lf", v); }

// The body font, regular and not underlined.
void Texto(Informe& informe)
{
    TipoFuente& f = informe.FuenteTexto();
    // Titles and notes release this font, so it is selected again on demand and callers need not
    // track its state.
    if (!f.Seleccionada())
        f.Selecciona(informe.Dc());
    f.PonPeso(400);
    f.PonSubrayado(0);
}

// A head's first line, bold and underlined, 10 mm below the baseline; its baseline.
int32_t PrimeraLineaCabeza(Informe& informe, int32_t y, std::initializer_list<Celda> celdas)
{
    Texto(informe);
    TipoFuente& f = informe.FuenteTexto();
    f.PonPeso(700);
    f.PonSubrayado(1);
    y -= 10 * informe.UnidadesMm();
    Celdas(informe.Dc(), y, celdas);
    // Put back before returning, so that the x, y, h line two of the heads add comes out regular.
    f.PonPeso(400);
    f.PonSubrayado(0);
    return y;
}

// The reference from x 300, further lines 7 mm lower; the baseline of the other columns:
// its last line when that ends by x 800, else the line after it.
int32_t Referencia(ContextoDibujo& dc, int32_t y, std::string_view referencia, int32_t mm)
{
    RestoTexto resto = referencia;
    int32_t k = 0;
    // `resto` holds what did not fit. At least one line is printed, even for an empty reference,
    // and k ends as the number of lines.
    for (int32_t linea = y;; linea -= 7 * mm) {
        resto = ImprimeTextoAlineado(dc, C1, linea, *resto, C10, 0);
        ++k;
        if (!resto)
            break;
    }
    // The cursor still stands at the end of the last line, so nothing may print before this test.
    // With two lines, a short last one gives y - 7 mm, shared with the other columns; one running
    // past x 800 gives y - 14 mm.
    return CursorTextoX() <= C2 ? y - 7 * mm * (k - 1) : y - 7 * mm * k;
}

} // namespace

// T(139) spans C3 to C9, over the six sub-columns of the second line. The head takes 17 mm (10 +
// 7) and hands its last baseline back through r.arriba, from which `cabeza` places the first row.
void Informe::CabeceraTablaLuminarias(Rectangulo& r)
{
    int32_t y = PrimeraLineaCabeza(*this, r.arriba,
                                   {{T(131), C0, C1, 6}, {T(133), C1, C2, 0}, {T(134), C2, C4, 0},
                                    {T(139), C3, C9, 6}, {T(220), C9, C10, 6}});
    y -= 7 * unidadesMm_;
    Celdas(dc_, y, {{"x", C3, C4, 6}, {"y", C4, C5, 6}, {"h", C5, C6, 6},
                    {"γ", C6, C7, 6}, {"α", C7, C8, 6}, {"β", C8, C9, 6}});
    r.arriba = y;
}

// Also 17 mm deep, but without angles, so the coordinates sit between C4 and C7; the beacon rows
// must use the same edges.
void Informe::CabeceraTablaBalizas(Rectangulo& r)
{
    int32_t y = PrimeraLineaCabeza(*this, r.arriba,
                                   {{T(131), C0, C1, 6}, {T(133), C1, C2, 0}, {T(134), C2, C4, 0},
                                    {T(139), C4, C7, 6}});
    y -= 7 * unidadesMm_;
    Celdas(dc_, y, {{"x", C4, C5, 6}, {"y", C5, C6, 6}, {"h", C6, C7, 6}});
    r.arriba = y;
}

// A single line, so r.arriba falls by 10 mm instead of 17.
void Informe::CabeceraTablaTramos(Rectangulo& r)
{
    r.arriba = PrimeraLineaCabeza(*this, r.arriba,
                                  {{T(131), C0, C1, 6}, {T(133), C1, C2, 0}, {T(134), C2, C4, 0},
                                   {T(1156), C3, C5, 6}, {T(1157), C5, C7, 6}, {T(1158), C7, C10, 6}});
}

void Informe::ImprimeSituacionProductos()
{
    const int32_t mm = unidadesMm_;
    const DatosSituacion datos = LeeDatos();
    const std::optional<std::string>& observaciones = datos.observaciones;
    const std::string proyecto = NombreProyectoInforme();
    const std::optional<std::string> plano = NombrePlanoInforme();
    const std::string notaCatalogo =
        TextoNotaCatalogo(1);
    // Observations of several lines lift their note's first line by the extra lines, so
    // the catalogue note below stays clear, and rise with a catalogue note of several
    // lines; the rows leave room for them.
    const int32_t extraObservaciones =
        observaciones ? std::max(0, LineasNota(TextoIdConValores(452, {"1", *observaciones})) - 1) : 0;
    const double elevacion = ElevacionNotaCatalogo();

    // The page rectangle less 5 mm at top and bottom; arriba is the larger value, hence the signs.
    Rectangulo A = rectangulo_;
    A.arriba -= 5 * mm;
    A.abajo += 5 * mm;
    int32_t y = A.arriba;

    auto soltarTexto = [&] {
        if (fuenteTexto_.Seleccionada())
            fuenteTexto_.Libera();
    };
    auto notas = [&] {
        soltarTexto();
        int n = 0;
        // Numbers count what is printed: with observations the catalogue note is 2, without them
        // 1. Observations of three lines have extraObservaciones 2, which lifts their note from 10
        // to 16 mm, plus elevacion.
        if (observaciones)
            ImprimeNotaTexto(++n, 10.0 + 3.0 * extraObservaciones + elevacion, observaciones);
        ImprimeNota(++n, 6.0);
    };
    // Leaves y on the title's own baseline, so the next step must add its own distance.
    auto titulo = [&](int id) {
        soltarTexto();
        fuenteTitulo_.PonPeso(700);
        fuenteTitulo_.Selecciona(dc_);
        y -= 15 * mm;
        ImprimeTextoAlineado(dc_, A.izquierda, y, T(id), A.derecha, 6);
        fuenteTitulo_.Libera();
    };
    // One rule for the three tables: the head starts from y, writes its last baseline to r.arriba,
    // and the first row goes 7 mm below. r is a copy, so A keeps its top for later pages.
    auto cabeza = [&](void (Informe::*cabecera)(Rectangulo&)) {
        Rectangulo r = A;
        r.arriba = y;
        (this->*cabecera)(r);
        y = r.arriba - 7 * mm;
    };
    // The count depends on the font, so the body font is put in place before measuring.
    auto lineas = [&](std::string_view texto, int32_t izquierda, int32_t derecha) {
        Texto(*this);
        return LineasTexto(dc_, izquierda, texto, derecha);
    };
    // Ends the page when the row's lines and the titles still due do not fit above A's bottom.
    auto saltaSiNoCabe = [&](int32_t lineasFila, int32_t tituloMm) {
        // A row of 4 lines with no title due and one extra line of observations needs 7 * 4 + 3 =
        // 31 mm above A.abajo. Otherwise the notes go on the page being closed, y returns to the
        // top, and true tells the caller to print the head again.
        if (y - 7 * mm * lineasFila - tituloMm * mm - 3 * mm * extraObservaciones >= A.abajo)
            return false;
        notas();
        TerminaPagina();
        NuevaPagina(proyecto, plano);
        y = A.arriba;
        return true;
    };

    NuevaPagina(proyecto, plano);
    titulo(140);
    // The picture starts 10 mm below the title, 5 mm in from each side. A width of 1600 units at a
    // proportion of 0.5 reaches 800 units down.
    Rectangulo P{A.izquierda + 5 * mm, y - 10 * mm, A.derecha - 5 * mm, 0};
    const std::optional<double> proporcion = Proporcion();
    P.abajo = proporcion ? P.arriba - static_cast<int32_t>((P.derecha - P.izquierda) * *proporcion)
                         : A.abajo + 5 * mm;
    // A plan too tall for the page is made to end 5 mm above the bottom; the width stays, so the
    // rectangle no longer has the plan's shape.
    if (P.abajo < A.abajo)
        P.abajo = A.abajo + 5 * mm;
    if (VistasInforme* vistas = ObtenVistasInforme()) {
        vistas->DibujaSituacionProductos(dc_, P);
        vistas->DibujaTramosInforme(dc_, P);
        // The axes belong to the last fit, so the fit runs just before DibujaEjes. It gets a copy
        // because it may change the rectangle, and the tables start from P.abajo.
        Rectangulo ejes = P;
        vistas->AjustaVistaRect(ejes);
        vistas->DibujaEjes(dc_, true);
    }
    y = P.abajo;

    const TablasSituacion& t = datos.tablas;
    // Height of a row in lines of 7 mm: a one-line reference with a two-line catalogue note counts
    // 1 + 2 + 1 = 4, that is 28 mm.
    auto lineasPuntual = [&](const FilaSituacion& f) {
        return lineas(f.referencia, C1, C10) +
               lineas(notaCatalogo, rectangulo_.izquierda + 30, rectangulo_.derecha - 30) + 1;
    };
    if (!t.puntuales.empty()) {
        // The title, the heads and the first row by the rows' own room test (39 mm down
        // to the row), or the table starts on the next page: heads left at the foot would
        // lie under the notes that a long catalogue description lifts.
        if (y - 39 * mm - 7 * mm * lineasPuntual(t.puntuales.front()) - 3 * mm * extraObservaciones < A.abajo) {
            TerminaPagina();
            NuevaPagina(proyecto, plano);
            y = A.arriba - 15 * mm;
        }
        titulo(141);
        cabeza(&Informe::CabeceraTablaLuminarias);
        for (const FilaSituacion& f : t.puntuales) {
            if (saltaSiNoCabe(lineasPuntual(f), 0))
                cabeza(&Informe::CabeceraTablaLuminarias);
            Texto(*this);
            ImprimeTextoAlineado(dc_, C0, y, std::to_string(f.numero), C1, 6);
            // From here y is the baseline for the remaining columns, while the number stays on the
            // row's first line.
            y = Referencia(dc_, y, f.referencia, mm);
            Celdas(dc_, y, {{f.fabricante, C2, C3, 0}, {Coordenada(f.x), C3, C4, 6},
                            {Coordenada(f.y), C4, C5, 6}, {Coordenada(f.z), C5, C6, 6}});
            if (f.angulos)
                Celdas(dc_, y, {{Grados((*f.angulos)[0]), C6, C7, 6}, {Grados((*f.angulos)[1]), C7, C8, 6},
                                {Grados((*f.angulos)[2]), C8, C9, 6}});
            if (f.rotulo)
                ImprimeTextoAlineado(dc_, C9, y, T(221), C10, 6);
            y -= 7 * mm;
        }
    }

    bool titulo1154 = false;
    // Title 1154 once, before whichever of the beacon and strip tables comes first.
    auto titulos = [&](int id) {
        if (!titulo1154)
            titulo(1154);
        titulo1154 = true;
        titulo(id);
    };
    for (size_t i = 0; i < t.balizas.size(); ++i) {
        const FilaSituacion& f = t.balizas[i];
        const int32_t l = lineas(f.referencia, C1, C10) +
                          lineas(notaCatalogo, rectangulo_.izquierda + 30, rectangulo_.derecha - 30) + 1;
        // Tested before the titles, so that a first beacon that does not fit takes titles and head
        // along to the new page. Later rows pass 0, having no title due.
        const bool nueva = saltaSiNoCabe(l, i > 0 ? 0 : titulo1154 ? 29 : 51);
        if (i == 0)
            titulos(1155);
        if (i == 0 || nueva)
            cabeza(&Informe::CabeceraTablaBalizas);
        Texto(*this);
        ImprimeTextoAlineado(dc_, C0, y, std::to_string(f.numero), C1, 6);
        y = Referencia(dc_, y, f.referencia, mm);
        Celdas(dc_, y, {{f.fabricante, C2, C3, 0}, {Coordenada(f.x), C4, C5, 6},
                        {Coordenada(f.y), C5, C6, 6}, {Coordenada(f.z), C6, C7, 6}});
        y -= 7 * mm;
    }

    for (size_t i = 0; i < t.tramos.size(); ++i) {
        const FilaSituacion& f = t.tramos[i];
        const int32_t nR = lineas(f.referencia, C1, C10);
        const int32_t nE = f.etiqueta ? lineas(*f.etiqueta, C7, C10) : 1;
        // The label starts on the baseline Referencia returns, so when both have several lines one
        // is shared: a reference of 2 and a label of 3 count 4. If either has a single line, the
        // other sets the height.
        const int32_t filas = nR <= 1 && nE <= 1 ? 1 : nE <= 1 ? nR : nR <= 1 ? nE : nR + nE - 1;
        const bool nueva = saltaSiNoCabe(filas + lineas(notaCatalogo, C1, C10) + 1,
                                         i > 0 ? 0 : titulo1154 ? 29 : 36);
        if (i == 0)
            titulos(1153);
        if (i == 0 || nueva)
            cabeza(&Informe::CabeceraTablaTramos);
        Texto(*this);
        ImprimeTextoAlineado(dc_, C0, y, std::to_string(f.numero), C1, 6);
        y = Referencia(dc_, y, f.referencia, mm);
        Celdas(dc_, y, {{f.fabricante, C2, C3, 0}, {plataforma::FormatoC("%.2lf", f.z), C3, C5, 6},
                        {std::to_string(f.unidades), C5, C7, 6}});
        int32_t j = 0;
        if (f.etiqueta) {
            RestoTexto resto = std::string_view(*f.etiqueta);
            for (int32_t linea = y; resto; linea -= 5 * mm, ++j)
                resto = ImprimeTextoAlineado(dc_, C7, linea, *resto, C10, 0);
        }
        // Label lines are 5 mm apart: three of them give 5 * 2 + 7 = 17 mm, while one line or no
        // label gives 7.
        y -= (5 * std::max(j - 1, 0) + 7) * mm;
    }

    // saltaSiNoCabe prints the notes when it closes a page; the page still open at the end gets
    // them here.
    notas();
    TerminaPagina();
}

// Goes on after a failed write: the results gathered in `fallo` make the return value 2 if one was
// not zero, else 0.
int InformeRTF::EscribeSituacionProductos()
{
    const DatosSituacion datos = LeeDatos();
    const TablasSituacion& t = datos.tablas;
    int fallo = 0;
    auto E = [](int id) { return EscapaTextoRTF(common::TextoPorId(id)); };
    // Asked for at each use because EligeFuente changes the current font; for the same reason
    // `tamano` must follow EligeFuente.
    auto fuente = [this]() -> FuenteRTF& { return *FuenteActual(); };
    auto tamano = [&](int puntos, bool negrita, bool subrayado) {
        fuente().PonTamano(puntos);
        fuente().PonNegrita(negrita);
        fuente().PonSubrayado(subrayado);
    };
    const int blanco = EligeColor(255, 255, 255);
    struct Columna {
        const char* vertical;
        const char* horizontal;
        double ancho;
    };
    // Columns are declared before the table starts, and `cierra` clears them so that the next
    // table does not inherit them. Close one table before opening another.
    auto tabla = [&](std::initializer_list<Columna> columnas) {
        for (const Columna& c : columnas)
            AnadeColumna(c.vertical, c.horizontal, c.ancho);
        fallo |= IniciaTabla(blanco, "Izquierda");
    };
    auto cierra = [&] {
        LimpiaColumnas();
        TerminaTabla();
    };
    // Cells are numbered from 1 by their place in the list; later calls with higher numbers may
    // complete the row, as the Greek letters do.
    auto cabecera = [&](std::initializer_list<TextoRTF> celdas) {
        int i = 0;
        for (const TextoRTF& c : celdas)
            fallo |= EscribeCeldaCabecera(++i, c);
    };
    auto vacia = [&](size_t n) {
        for (size_t i = 1; i <= n; ++i)
            fallo |= EscribeCeldaCabecera(static_cast<int>(i), std::nullopt);
    };
    auto fila = [&](std::initializer_list<TextoRTF> celdas) {
        int i = 0;
        for (const TextoRTF& c : celdas)
            fallo |= EscribeCelda(++i, c);
    };
    // Carries the catalogue description as a footnote into each table that uses this heading, in
    // place of the printed page's note.
    const std::string referencia =
        E(133) + NotaPie(EscapaTextoRTF(mainwindow::ObtenDescripcionCatalogoActual()));
    auto titulo = [&](int id, double antes) { fallo |= EscribeParrafo(E(id), 0, 0, antes, 0, "Centro"); };

    EligeFuente(kCaraTextoRTF);
    tamano(20, true, false);
    titulo(140, 1.5);

    // Here y grows downwards, unlike on the printed page. With sides at 0.5 and 16.5 and a
    // proportion of 0.55, the height is trunc(8.8) = 8 and the bottom 11.0. `limite` caps the
    // bottom and also serves when there is no proportion.
    const double izquierda = 0.5, arriba = 3.0;
    const double derecha = AnchoPapel() - MargenIzquierdo() - MargenDerecho() - 0.5;
    const double limite = AltoPapel() - MargenSuperior() - MargenInferior() - 1.0;
    const std::optional<double> proporcion = Proporcion();
    double abajo = proporcion ? arriba + std::trunc((derecha - izquierda) * *proporcion) : limite;
    if (limite < abajo)
        abajo = limite;
    const plataforma::MetaficheroMejorado imagen = CreaMetaficheroSituacion(izquierda, arriba, derecha, abajo);
    // Mind the argument order: the picture is created with left, top, right, bottom but written
    // with left, right, top, bottom.
    fallo |= EscribeMetaficheroMejorado(imagen, izquierda, derecha, arriba, abajo);

    if (datos.observaciones) {
        tamano(12, false, false);
        fallo |= EscribeParrafo(E(1026) + NotaPie(EscapaTextoRTF(*datos.observaciones)), 0.5, 0, 0, 0,
                                "Izquierda");
    }

    std::vector<std::string> c;
    // The cells of a row, escaped where they come from the project or the catalogue.
    auto comunes = [&](const FilaSituacion& f) {
        // Drops the previous row's cells. Each table then appends its own in column order, and the
        // total must match its columns: 3 + 3 + 3 + 1 = 10 for point products, 3 + 3 = 6 for
        // beacons and strips.
        c = {std::to_string(f.numero), EscapaTextoRTF(f.referencia), EscapaTextoRTF(f.fabricante)};
    };
    if (!t.puntuales.empty()) {
        tamano(20, true, false);
        titulo(141, 0);
        tamano(12, true, true);
        tabla({{"Centro", "Derecha", 1.2}, {"Centro", "Izquierda", 3.5}, {"Centro", "Izquierda", 3.0},
               {"Centro", "Centro", 9.0}, {"Arriba", "Izquierda", 1.5}});
        vacia(5);
        cabecera({E(131), referencia, E(134), E(139), E(220)});
        vacia(5);
        cierra();
        // Serves both the letters row and the data, so that they line up. The widths add up to
        // 18.2 as in the heading table, and the first three (1.2 + 4.0 + 2.5) to the 7.7 of the
        // units table.
        const std::initializer_list<Columna> datosPuntuales = {
            {"Arriba", "Derecha", 1.2}, {"Arriba", "Izquierda", 4.0}, {"Arriba", "Izquierda", 2.5},
            {"Arriba", "Centro", 1.5},  {"Arriba", "Centro", 1.5},    {"Arriba", "Centro", 1.5},
            {"Arriba", "Centro", 1.5},  {"Arriba", "Centro", 1.5},    {"Arriba", "Centro", 1.5},
            {"Arriba", "Izquierda", 1.5}};
        tamano(12, true, false);
        tabla(datosPuntuales);
        cabecera({" ", " ", " ", "x", "y", "h"});
        // In the Symbol font g, a and b show as gamma, alpha and beta. Size and weight are set
        // again for it, and the text font must return before words are written.
        EligeFuente("Symbol");
        tamano(12, true, false);
        for (int i = 7; const char* letra : {"g", "a", "b", " "})
            fallo |= EscribeCeldaCabecera(i++, letra);
        cierra();
        EligeFuente(kCaraTextoRTF);
        tamano(10, false, false);
        tabla({{"Centro", "Centro", 7.7}, {"Centro", "Centro", 4.5}, {"Centro", "Centro", 4.5},
               {"Centro", "Centro", 1.5}});
        cabecera({" ", "(m.)", "( º )", " "});
        cabecera({" ", " ", " ", " "});
        cierra();
        tamano(12, false, false);
        tabla(datosPuntuales);
        for (const FilaSituacion& f : t.puntuales) {
            comunes(f);
            for (double v : {f.x, f.y, f.z})
                c.push_back(plataforma::FormatoC("%.2lf", v));
            // Rows without angles still add three empty cells, or the text that follows would land
            // in the wrong column.
            for (int i = 0; i < 3; ++i)
                c.push_back(f.angulos ? Grados((*f.angulos)[i]) : std::string());
            c.push_back(f.rotulo ? E(221) : std::string());
            for (size_t i = 0; i < c.size(); ++i)
                fallo |= EscribeCelda(static_cast<int>(i + 1), c[i]);
            fila({" ", " ", " ", " ", " ", " ", " ", " ", " ", " "});
        }
        cierra();
    }

    bool titulo1154 = false;
    // Leaves the font at title size, so each caller sets the text size again before its table.
    auto titulos = [&](int id) {
        tamano(20, true, false);
        if (!titulo1154)
            titulo(1154, 1.0);
        titulo1154 = true;
        titulo(id, 1.0);
    };
    if (!t.balizas.empty()) {
        titulos(1155);
        tamano(12, true, true);
        tabla({{"Centro", "Derecha", 1.2}, {"Centro", "Izquierda", 8.5}, {"Centro", "Izquierda", 3.0},
               {"Centro", "Centro", 4.5}});
        vacia(4);
        cabecera({E(131), referencia, E(134), E(139)});
        vacia(4);
        cierra();
        // Widths total 17.2 in each beacon table; 1.2 + 9.0 + 2.5 is the 12.7 left before the
        // units.
        const std::initializer_list<Columna> datosBalizas = {
            {"Arriba", "Derecha", 1.2}, {"Arriba", "Izquierda", 9.0}, {"Arriba", "Izquierda", 2.5},
            {"Arriba", "Centro", 1.5},  {"Arriba", "Centro", 1.5},    {"Arriba", "Centro", 1.5}};
        tamano(12, true, false);
        tabla(datosBalizas);
        cabecera({" ", " ", " ", "x", "y", "h"});
        cierra();
        EligeFuente(kCaraTextoRTF);
        tamano(10, false, false);
        tabla({{"Centro", "Centro", 12.7}, {"Centro", "Centro", 4.5}});
        cabecera({" ", "(m.)"});
        cabecera({" ", " "});
        cierra();
        tamano(12, false, false);
        tabla(datosBalizas);
        for (const FilaSituacion& f : t.balizas) {
            comunes(f);
            for (double v : {f.x, f.y, f.z})
                c.push_back(plataforma::FormatoC("%.2lf", v));
            for (size_t i = 0; i < c.size(); ++i)
                fallo |= EscribeCelda(static_cast<int>(i + 1), c[i]);
            fila({" ", " ", " ", " ", " ", " "});
        }
        cierra();
    }

    if (!t.tramos.empty()) {
        titulos(1153);
        tamano(12, true, true);
        tabla({{"Centro", "Derecha", 1.2}, {"Centro", "Izquierda", 3.5}, {"Centro", "Izquierda", 3.0},
               {"Centro", "Centro", 2.0}, {"Centro", "Centro", 2.0}, {"Arriba", "Centro", 6.5}});
        vacia(6);
        cabecera({E(131), referencia, E(134), E(1156), E(1157), E(1158)});
        vacia(6);
        cierra();
        tamano(12, false, false);
        tabla({{"Arriba", "Derecha", 1.2}, {"Arriba", "Izquierda", 4.0}, {"Arriba", "Izquierda", 2.5},
               {"Arriba", "Centro", 2.0}, {"Arriba", "Centro", 2.0}, {"Arriba", "Izquierda", 6.5}});
        for (const FilaSituacion& f : t.tramos) {
            comunes(f);
            c.push_back(plataforma::FormatoC("%.2lf", f.z));
            c.push_back(std::to_string(f.unidades));
            c.push_back(f.etiqueta ? EscapaTextoRTF(*f.etiqueta) : std::string());
            for (size_t i = 0; i < c.size(); ++i)
                fallo |= EscribeCelda(static_cast<int>(i + 1), c[i]);
            // The gap between strips is a blank row at half the text size; 12 returns at once
            // because the next row is written with the current font.
            fuente().PonTamano(6);
            cabecera({" ", " ", " ", " ", " ", " "});
            fuente().PonTamano(12);
        }
        cierra();
    }
    return fallo ? 2 : 0;
}

} // namespace reports
