#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reports {

// A text that may be absent ("none"), as opposed to an empty one.
using TextoRTF = std::optional<std::string_view>;

// The records that the writer's virtual operations fill and its constructs read.
// Measures are in twips unless said otherwise.

struct MedidaRTF {
    double valor = 0;
    int16_t tipo = 0; // an alignment code for tab stops, 0 for plain measures
};

// Sides in the order top, bottom, left, right; widths in twips, colours as colour-table indexes.
struct BordesRTF {
    bool superior = false, inferior = false, izquierdo = false, derecho = false;
    int32_t anchoSuperior = 0, anchoInferior = 0, anchoIzquierdo = 0, anchoDerecho = 0;
    int32_t colorSuperior = 0, colorInferior = 0, colorIzquierdo = 0, colorDerecho = 0;

    bool AlgunLado() const { return superior || inferior || izquierdo || derecho; }

    // The sides named (left and right together), all of one width and colour.
    static BordesRTF Lados(bool superior, bool inferior, bool lados, int32_t ancho, int32_t color)
    {
        BordesRTF b;
        b.superior = superior;
        b.inferior = inferior;
        b.izquierdo = b.derecho = lados;
        b.anchoSuperior = b.anchoInferior = b.anchoIzquierdo = b.anchoDerecho = ancho;
        b.colorSuperior = b.colorInferior = b.colorIzquierdo = b.colorDerecho = color;
        return b;
    }
};

struct PaginaRTF {
    double ancho = 0, alto = 0, izquierdo = 0, derecho = 0, superior = 0, inferior = 0;
    double cabecera = 0, pie = 0;
    bool bordeConCabecera = false;
    bool bordeConPie = false;
    int32_t primeraPagina = 1;
    std::optional<BordesRTF> bordes;
};

struct CabeceraRTF {
    int16_t tipo = 0; // 0 header, 1 footer
    std::optional<std::string> izquierda, centro, derecha;
    bool conNumero = false;
    uint16_t posicionNumero = 0; // 0 after the left text, 1 after the centre, 2 after the right
    std::optional<BordesRTF> bordes;
};

struct ParrafoRTF {
    double sangria = 0;
    double ancho = 0; // from the left margin; 0 = up to the right margin
    double antes = 0;
    double despues = 0;
    uint16_t alineacion = 0;
    std::optional<std::string> texto;
    std::optional<BordesRTF> bordes;
    std::vector<MedidaRTF> tabulaciones;
};

struct TabulacionRTF {
    double posicion = 0; // caller's unit
    uint16_t alineacion = 0;
};

struct ColumnaRTF {
    uint16_t horizontal = 0;
    uint16_t vertical = 0;
    double ancho = 0; // caller's unit
};

struct CeldaRTF {
    uint16_t horizontal = 0;
    uint16_t vertical = 0;
    double ancho = 0;
};

struct TablaRTF {
    int32_t colorBorde = 0;
    int32_t alineacion = 0;
    // Empty while numeroCeldas is not: the cells could not be made.
    std::vector<CeldaRTF> celdas;
    int32_t numeroCeldas = 0;
};

// A drawing shape (the catalogue's documents): rectangle in twips, distances and margins in EMU.
struct FormaRTF {
    double izquierda = 0, derecha = 0, arriba = 0, abajo = 0;
    double distanciaIzquierda = 0, distanciaDerecha = 0, distanciaArriba = 0, distanciaAbajo = 0;
    bool linea = false;
    double margenIzquierdo = 0, margenArriba = 0, margenDerecho = 0, margenAbajo = 0;
};

struct ColorRTF {
    uint32_t rojo = 0, verde = 0, azul = 0;
};

} // namespace reports
