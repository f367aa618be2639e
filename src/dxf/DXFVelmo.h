#pragma once

#include "dxf/EscritorDXF.h"

namespace dxf {

// The program's drawing writer: each primitive builds its entity with the program's
// fixed values (flags, extrusion, text placement by layer) and writes it.
class DXFVelmo : public EscritorDXF {
public:
    using EscritorDXF::EscritorDXF;

    int Punto(double x, double y, double z, const std::string& capa) override;
    int Polilinea(const std::vector<PuntoDXF>& puntos, double elevacion, const std::string& capa,
                  int color) override;
    int Insercion(double x, double y, double z, double escala, double rotacion, const std::string& bloque,
                  const std::string& capa, int color) override;
    int Texto(double x, double y, double altura, const std::string& texto, const std::string& capa,
              int color) override;
    int Circulo(double x, double y, double z, double radio, const std::string& capa, int color) override;
};

} // namespace dxf
