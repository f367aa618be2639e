/*
 * Gives the drawing primitives their content: each fills entity records, leaving at their defaults
 * the fields it does not set, and has the base writer turn them into pairs. A polyline becomes a
 * run of entities, and a text is moved according to its layer. The result is 0, or 1 when a pair
 * could not be written.
 */
#include "dxf/DXFVelmo.h"

#include "common/Textos.h"
#include "dxf/TextosDXF.h"

namespace dxf {

namespace {

// Compares with the name in the current language, so the caller must take its layer name from the
// same text table.
bool MismaCapa(const std::string& capa, int idTexto)
{
    return IgualesSinMayusculas(capa, common::TextoPorId(idTexto));
}

constexpr int kTextoLeyenda = 432;
constexpr int kTextoEtiquetasBalizamiento = 1160;

} // namespace

int DXFVelmo::Punto(double x, double y, double z, const std::string& capa)
{
    DatosPunto d;
    d.capa = capa;
    d.x = x;
    d.y = y;
    d.z = z;
    d.extrusionZ = 1.0;
    return EscribePoint(d) ? 1 : 0;
}

int DXFVelmo::Polilinea(const std::vector<PuntoDXF>& puntos, double elevacion, const std::string& capa, int color)
{
    DatosPolilinea d;
    d.capa = capa;
    d.color = color;
    d.elevacion = elevacion;
    // Unlike the entity writers, this stops at the first failure and leaves the run unfinished.
    if (EscribePolyline(d))
        return 1;
    DatosVertice v;
    v.capa = capa;
    v.color = color;
    v.z = elevacion;
    for (const auto& p : puntos) {
        v.x = p.x;
        v.y = p.y;
        if (EscribeVertex(v))
            return 1;
    }
    // Closes the vertex list the header announced, and is needed even when there are no points.
    return EscribeSeqend();
}

int DXFVelmo::Insercion(double x, double y, double z, double escala, double rotacion, const std::string& bloque,
                        const std::string& capa, int color)
{
    DatosInsercion d;
    d.capa = capa;
    d.bloque = bloque;
    d.color = color;
    d.x = x;
    d.y = y;
    d.z = z;
    d.escalaX = d.escalaY = d.escalaZ = escala;
    d.rotacion = rotacion;
    return EscribeInsert(d) ? 1 : 0;
}

int DXFVelmo::Texto(double x, double y, double altura, const std::string& texto, const std::string& capa, int color)
{
    // Where the text is centred here, five characters of height 0.05 move it 5 * 0.05 * 0.5 =
    // 0.125 left and 0.025 down. The record's z stays 0.
    DatosTexto d;
    d.capa = capa;
    d.color = color;
    d.altura = altura;
    d.texto = texto;
    if (MismaCapa(capa, kTextoLeyenda)) {
        d.x = x;
        d.y = y - 0.0475;
    } else if (MismaCapa(capa, kTextoEtiquetasBalizamiento)) {
        // Already centred across by the caller.
        d.x = x;
        d.y = y - altura * 0.5;
    } else {
        // Centred on the point, each character taken as wide as the text is high.
        d.x = x - static_cast<double>(CaracteresUtf8(texto)) * altura * 0.5;
        d.y = y - altura * 0.5;
    }
    return EscribeText(d) ? 1 : 0;
}

int DXFVelmo::Circulo(double x, double y, double z, double radio, const std::string& capa, int color)
{
    DatosCirculo d;
    d.capa = capa;
    d.color = color;
    d.x = x;
    d.y = y;
    d.z = z;
    d.radio = radio;
    return EscribeCircle(d) ? 1 : 0;
}

} // namespace dxf
