#pragma once

#include "reports/rtf/EscritorRTF.h"

namespace reports {

// The documents' text face, under the name every word processor and font set knows the
// Times face by: an old face name that a machine lacks is replaced by a wider face, and
// the pages no longer break where they do on paper.
inline constexpr const char* kCaraTextoRTF = "Times New Roman";

// The RTF writer whose callers measure in centimetres (567 twips each) and name
// alignments by their Spanish words.
class RTF : public EscritorRTF {
public:
    using EscritorRTF::EscritorRTF;

protected:
    void ConvierteMedida(MedidaRTF& medida, double valor) override;
    void PreparaPagina(PaginaRTF& pagina, double ancho, double alto, double izquierdo,
                       double derecho, double superior, double inferior, double cabecera,
                       double pie, bool bordeConCabecera, bool bordeConPie,
                       int primeraPagina) override;
    void PreparaCabecera(CabeceraRTF& cabecera, int tipo, TextoRTF izquierda, TextoRTF centro,
                         TextoRTF derecha, bool conNumero,
                         std::string_view alineacionNumero) override;
    void PreparaParrafo(ParrafoRTF& parrafo, double sangria, double ancho, double antes,
                        double despues, std::string_view alineacion, TextoRTF texto) override;
    void PreparaBordes(BordesRTF& destino, const BordesRTF& origen) override;
    int PreparaTabla(TablaRTF* tabla, int colorBorde, std::string_view alineacionFila) override;
    void LiberaTabla(TablaRTF& tabla) override;
    void ConvierteMedidaTipo(MedidaRTF& medida, int tipo, double valor) override;
    void PreparaForma(FormaRTF& forma, double izquierda, double derecha, double arriba,
                      double abajo, double distIzquierda, double distDerecha, double distArriba,
                      double distAbajo, double margenIzquierdo, double margenArriba,
                      double margenDerecho, double margenAbajo, bool linea) override;
};

} // namespace reports
