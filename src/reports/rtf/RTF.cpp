/*
 * Fills records with the caller's values, converted from centimetres to twips or, for a shape's
 * distances and margins, to EMU. The records belong to the caller, and whatever an operation does
 * not set keeps its former value. Borders are cleared here for pages, headers and paragraphs, and
 * so have to be set after the matching call. Table cells come from the columns held by the base
 * writer.
 */
#include "reports/rtf/RTF.h"

#include "reports/rtf/AlineacionRTF.h"

namespace reports {

namespace {

// An inch is 1440 twips, so a centimetre is 566.93, rounded here to 567.
constexpr double twipsPorCm = 567.0;
// Wrap distances of a shape use a slightly different factor from its text margins.
constexpr double emuDistanciaPorCm = 360045.0;
constexpr double emuMargenPorCm = 360000.0;

// The record gets a string of its own, as the view may not outlive the call; an absent text stays
// absent and does not become empty.
std::optional<std::string> Copia(TextoRTF t)
{
    return t ? std::optional<std::string>(std::string(*t)) : std::nullopt;
}

} // namespace

void RTF::ConvierteMedida(MedidaRTF& medida, double valor)
{
    medida.valor = valor * twipsPorCm;
    medida.tipo = 0;
}

void RTF::PreparaPagina(PaginaRTF& p, double ancho, double alto, double izquierdo, double derecho,
                        double superior, double inferior, double cabecera, double pie,
                        bool bordeConCabecera, bool bordeConPie, int primeraPagina)
{
    p.ancho = ancho * twipsPorCm;
    p.alto = alto * twipsPorCm;
    p.izquierdo = izquierdo * twipsPorCm;
    p.derecho = derecho * twipsPorCm;
    p.superior = superior * twipsPorCm;
    p.inferior = inferior * twipsPorCm;
    p.cabecera = cabecera * twipsPorCm;
    p.pie = pie * twipsPorCm;
    p.bordeConCabecera = bordeConCabecera;
    p.bordeConPie = bordeConPie;
    p.primeraPagina = primeraPagina;
    p.bordes.reset();
}

void RTF::PreparaCabecera(CabeceraRTF& c, int tipo, TextoRTF izquierda, TextoRTF centro,
                          TextoRTF derecha, bool conNumero, std::string_view alineacionNumero)
{
    c.tipo = static_cast<int16_t>(tipo);
    c.izquierda = Copia(izquierda);
    c.centro = Copia(centro);
    c.derecha = Copia(derecha);
    c.conNumero = conNumero;
    // Without a number the record keeps its former position.
    if (conNumero)
        c.posicionNumero = static_cast<uint16_t>(CodigoAlineacionRTF(alineacionNumero));
    c.bordes.reset();
}

void RTF::PreparaParrafo(ParrafoRTF& p, double sangria, double ancho, double antes,
                         double despues, std::string_view alineacion, TextoRTF texto)
{
    p.sangria = sangria * twipsPorCm;
    p.ancho = ancho * twipsPorCm;
    p.antes = antes * twipsPorCm;
    p.despues = despues * twipsPorCm;
    p.texto = Copia(texto);
    // Borders and tab stops of an earlier paragraph would otherwise carry over when the record is
    // used again.
    p.bordes.reset();
    p.tabulaciones.clear();
    p.alineacion = static_cast<uint16_t>(CodigoAlineacionRTF(alineacion));
}

void RTF::PreparaBordes(BordesRTF& destino, const BordesRTF& origen)
{
    destino = origen;
}

// Returns 0 when the cells are made, 3 without columns and 4 without a table. On 3 the cells are
// emptied but colour and alignment keep their old values.
int RTF::PreparaTabla(TablaRTF* tabla, int colorBorde, std::string_view alineacionFila)
{
    if (!tabla)
        return 4;
    const auto& columnas = Columnas();
    if (columnas.empty()) {
        tabla->celdas.clear();
        tabla->numeroCeldas = 0;
        return 3;
    }
    tabla->colorBorde = colorBorde;
    tabla->alineacion = CodigoAlineacionRTF(alineacionFila);
    tabla->numeroCeldas = static_cast<int32_t>(columnas.size());
    tabla->celdas.clear();
    for (const auto& c : columnas)
        tabla->celdas.push_back({c.horizontal, c.vertical, c.ancho * twipsPorCm});
    return 0;
}

void RTF::LiberaTabla(TablaRTF& tabla)
{
    tabla.celdas.clear();
    tabla.numeroCeldas = 0;
}

void RTF::ConvierteMedidaTipo(MedidaRTF& medida, int tipo, double valor)
{
    medida.valor = valor * twipsPorCm;
    // Only the low byte is kept, with its sign: 2 stays 2 and 255 becomes -1.
    medida.tipo = static_cast<int16_t>(static_cast<int8_t>(tipo));
}

void RTF::PreparaForma(FormaRTF& f, double izquierda, double derecha, double arriba,
                       double abajo, double distIzquierda, double distDerecha, double distArriba,
                       double distAbajo, double margenIzquierdo, double margenArriba,
                       double margenDerecho, double margenAbajo, bool linea)
{
    f.izquierda = izquierda * twipsPorCm;
    f.derecha = derecha * twipsPorCm;
    f.arriba = arriba * twipsPorCm;
    f.abajo = abajo * twipsPorCm;
    // One centimetre gives 360045 here and 360000 in the margins below, so the two factors are not
    // interchangeable.
    f.distanciaIzquierda = distIzquierda * emuDistanciaPorCm;
    f.distanciaDerecha = distDerecha * emuDistanciaPorCm;
    f.distanciaArriba = distArriba * emuDistanciaPorCm;
    f.distanciaAbajo = distAbajo * emuDistanciaPorCm;
    f.linea = linea;
    f.margenIzquierdo = margenIzquierdo * emuMargenPorCm;
    f.margenArriba = margenArriba * emuMargenPorCm;
    f.margenDerecho = margenDerecho * emuMargenPorCm;
    f.margenAbajo = margenAbajo * emuMargenPorCm;
}

} // namespace reports
