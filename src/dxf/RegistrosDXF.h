#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dxf {

// One group pair of a text drawing: a group code line followed by its value line. The
// value is seen where it was read (or is to be written), until the next pair: a copy of
// every value was a good part of the reading's time.
struct ParDXF {
    int32_t codigo = 0;
    std::string_view valor;
};

// Records handed to the reader's hooks. A group missing from the item leaves its field 0
// (and a text empty); a group given twice leaves the last value.

struct RegistroCapa {
    std::string nombre;     // 2
    int32_t flags = 0;      // 70
    int32_t color = 0;      // 62
    std::string tipoLinea;  // 6
    int32_t subclase = 0;   // 100
};

struct RegistroLinea {
    std::string capa;  // 8
    int32_t color = 0;
    int32_t subclase = 0;
    int32_t grosor = 0;  // 39
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    double extrusionX = 0, extrusionY = 0, extrusionZ = 0;
    int32_t hayExtrusion = 0;  // 1 when group 210 was given
    int32_t espacioPapel = 0;  // 67: 1 in paper space
};

struct RegistroArco {
    std::string capa;
    int32_t color = 0;
    int32_t subclase = 0;
    int32_t grosor = 0;
    double x = 0, y = 0, z = 0;
    double radio = 0;
    double anguloInicial = 0;  // degrees, as in the file
    double anguloFinal = 0;
    int32_t espacioPapel = 0;  // 67: 1 in paper space
};

struct RegistroCirculo {
    std::string capa;
    int32_t color = 0;
    int32_t subclase = 0;
    int32_t grosor = 0;
    double x = 0, y = 0, z = 0;
    double radio = 0;
    int32_t espacioPapel = 0;  // 67: 1 in paper space
};

struct RegistroPunto {
    std::string capa;
    int32_t color = 0;
    int32_t subclase = 0;
    double x = 0, y = 0, z = 0;
    int32_t grosor = 0;
    double angulo = 0;
    int32_t espacioPapel = 0;  // 67: 1 in paper space
};

struct RegistroPolilinea {
    std::string capa;
    int32_t color = 0;
    int32_t subclase = 0;
    double elevacion = 0;  // 30
    int32_t grosor = 0;
    uint32_t flags = 0;  // bit 0: closed
    uint32_t anchoInicial = 0, anchoFinal = 0;
    uint32_t mallaM = 0, mallaN = 0, suavizadoM = 0, suavizadoN = 0;  // 71..74
    uint32_t tipoCurva = 0;                                          // 75
    double extrusionX = 0, extrusionY = 0, extrusionZ = 0;
    int32_t espacioPapel = 0;  // 67: 1 in paper space
};

struct RegistroVertice {
    std::string capa;
    int32_t color = 0;
    int32_t subclase = 0;
    double x = 0, y = 0, z = 0;
    uint32_t anchoInicial = 0, anchoFinal = 0;
    double abombamiento = 0;  // 42
    uint32_t flags = 0;
    double tangente = 0;  // 50
    int32_t espacioPapel = 0;  // 67: 1 in paper space
};

struct RegistroLwPolyline {
    std::string capa;
    int32_t color = 0;
    int32_t subclase = 0;
    int32_t numVertices = 0;  // 90
    uint32_t flags = 0;       // bit 0: closed
    uint32_t anchoConstante = 0;
    int32_t elevacion = 0;  // 38
    int32_t grosor = 0;
    double extrusionX = 0, extrusionY = 0, extrusionZ = 1.0;
    double x = 0, y = 0;  // current vertex
    double anchoInicial = 0, anchoFinal = 0;
    double abombamiento = 0;
    int32_t tipoLinea = 0;     // 6, read and never used
    int32_t espacioPapel = 0;  // 67: 1 in paper space
};

} // namespace dxf
