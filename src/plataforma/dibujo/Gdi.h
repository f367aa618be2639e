#pragma once

#include <cstdint>
#include <string>

// The values of the drawing layer, with the codes the system's drawing code passes.
namespace plataforma {

// A colour as 0x00BBGGRR; all bits set means "leave as it is" where a caller passes it.
using Color = uint32_t;
constexpr Color ColorRGB(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16);
}
constexpr unsigned RojoDe(Color c) { return c & 0xff; }
constexpr unsigned VerdeDe(Color c) { return (c >> 8) & 0xff; }
constexpr unsigned AzulDe(Color c) { return (c >> 16) & 0xff; }
constexpr Color ColorNinguno = 0xffffffffu;

struct Punto {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Punto&, const Punto&) = default;
};

struct Rectangulo {
    int32_t izquierda = 0;
    int32_t arriba = 0;
    int32_t derecha = 0;
    int32_t abajo = 0;
    friend bool operator==(const Rectangulo&, const Rectangulo&) = default;
};

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;      // 0.1 mm, y up
constexpr int MM_ANISOTROPIC = 8;   // window and viewport given

// Mix modes of pens and brushes.
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

// Text alignment flags: horizontal (left 0, right 2, centre 6) plus vertical (top 0, bottom 8, baseline 24).
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Pen and brush styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;

// A pen: width in logical units (0 and 1 draw one device pixel).
struct Pluma {
    int estilo = PS_SOLID;
    int32_t ancho = 1;
    Color color = 0;
    friend bool operator==(const Pluma&, const Pluma&) = default;
};

struct Brocha {
    int estilo = BS_SOLID;
    Color color = ColorRGB(255, 255, 255);
    friend bool operator==(const Brocha&, const Brocha&) = default;
};

// A font described as the Windows LOGFONT record: a negative height asks for that
// character height, a positive one for that cell height, 0 for a default size.
struct FuenteLogica {
    int32_t alto = 0;
    int32_t ancho = 0;
    int32_t escape = 0;
    int32_t orientacion = 0;
    int32_t peso = 400;
    uint8_t cursiva = 0;
    uint8_t subrayado = 0;
    uint8_t tachado = 0;
    uint8_t juegoCaracteres = 0;
    uint8_t precisionSalida = 0;
    uint8_t precisionRecorte = 0;
    uint8_t calidad = 0;
    uint8_t pasoYFamilia = 0;
    std::string nombre; // at most 31 characters
    friend bool operator==(const FuenteLogica&, const FuenteLogica&) = default;
};

// Text metrics in logical units.
struct MetricasTexto {
    int32_t alto = 0;
    int32_t ascenso = 0;
    int32_t descenso = 0;
    char caracterCorte = ' ';
};

struct Tamano {
    int32_t ancho = 0;
    int32_t alto = 0;
};

} // namespace plataforma
