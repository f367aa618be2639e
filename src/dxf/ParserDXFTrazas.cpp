// The base reader's hooks: a Spanish trace line on the standard output, or nothing.
#include "dxf/ParserDXF.h"

#include "plataforma/base/Numeros.h"

#include <cstdio>

namespace dxf {

namespace {

// Writes the text as it is, by its length, so a percent sign in a name from the drawing is not
// taken as a format. The result is 0 whatever the write returns.
int Traza(const std::string& texto)
{
    std::fwrite(texto.data(), 1, texto.size(), stdout);
    return 0;
}

} // namespace

// The opening lines of the sections begin with a line break, which leaves a blank line between
// sections in the trace.
int ParserDXF::InicioHeader() { return Traza("\nInicio de Sección HEADER\n"); }
int ParserDXF::FinHeader() { return Traza("Fin de Sección HEADER\n"); }
int ParserDXF::VariableHeader(const std::string& nombre, const std::string& valor)
{
    return Traza(nombre + "=" + valor + "\n");
}
int ParserDXF::InicioClasses() { return Traza("\nInicio de Sección CLASSES\n"); }
int ParserDXF::FinClasses() { return Traza("Fin de Sección CLASSES\n"); }
int ParserDXF::InicioTables() { return Traza("\nInicio de Sección TABLES\n"); }
int ParserDXF::FinTables() { return Traza("Fin de Sección TABLES\n"); }
// The name is not needed: the reader's trace text already contains it, with its line break.
int ParserDXF::Tabla(const std::string&, const std::string& traza) { return Traza(traza); }
// The last character makes the plural: 3 gives "3 capas", while 1 and 0 give "capa" followed by a
// blank. The number is the one announced in the table header.
int ParserDXF::InicioTablaLayer(int anunciadas)
{
    return Traza(plataforma::FormatoC("Tabla LAYER con %d capa%c\n", anunciadas, anunciadas > 1 ? 's' : ' '));
}
// This number is counted from the entries, so a difference from the opening line shows a header
// that does not agree with its table.
int ParserDXF::FinTablaLayer(int leidas)
{
    return Traza(plataforma::FormatoC("Tabla LAYER con %d capa%c\n", leidas, leidas > 1 ? 's' : ' '));
}
// The numbers in brackets are flags, colour and subclass, followed by the line type.
int ParserDXF::Capa(const RegistroCapa& c)
{
    return Traza(plataforma::FormatoC("Capa \"%s\":\t(%d:%d:%d, \"%s\")\n", c.nombre.c_str(), c.flags,
                                      c.color, c.subclase, c.tipoLinea.c_str()));
}
int ParserDXF::InicioBlocks() { return Traza("\nInicio de Sección BLOCKS\n"); }
int ParserDXF::FinBlocks() { return Traza("Fin de Sección BLOCKS\n"); }
int ParserDXF::InicioEntities() { return Traza("\nInicio de Sección ENTITIES\n"); }
int ParserDXF::FinEntities() { return Traza("Fin de Sección ENTITIES\n"); }
// Entity kinds without a record have hooks that print nothing and return 0, so a derived reader
// overrides only what it needs.
int ParserDXF::Entidad3DFace() { return 0; }
int ParserDXF::Entidad3DSolid() { return 0; }
int ParserDXF::EntidadAcadProxy() { return 0; }
// Coordinates are shown with two decimals, so a value such as 0.001 appears as 0.00; the record
// itself keeps its precision. The angles are printed as the record holds them.
int ParserDXF::Arco(const RegistroArco& a)
{
    return Traza(plataforma::FormatoC("Arco (%s): Centro=(%4.2lf,%4.2lf,%4.2lf) (r=%4.2lf,a1=%4.2lf,a2=%4.2lf)\n",
                                      a.capa.c_str(), a.x, a.y, a.z, a.radio, a.anguloInicial, a.anguloFinal));
}
int ParserDXF::EntidadAttdef() { return 0; }
int ParserDXF::EntidadAttrib() { return 0; }
int ParserDXF::EntidadBody() { return 0; }
int ParserDXF::Circulo(const RegistroCirculo& c)
{
    return Traza(plataforma::FormatoC("Círculo (%s): R=%4.2lf (%4.2lf,%4.2lf,%4.2lf)\n", c.capa.c_str(), c.radio,
                                      c.x, c.y, c.z));
}
int ParserDXF::EntidadDimension() { return 0; }
int ParserDXF::EntidadEllipse() { return 0; }
int ParserDXF::EntidadHatch() { return 0; }
int ParserDXF::EntidadImage() { return 0; }
int ParserDXF::EntidadInsert() { return 0; }
int ParserDXF::EntidadLeader() { return 0; }
int ParserDXF::Linea(const RegistroLinea& l)
{
    return Traza(plataforma::FormatoC("Línea (%s): (%4.2lf,%4.2lf,%4.2lf) (%4.2lf,%4.2lf,%4.2lf)\n", l.capa.c_str(),
                                      l.x1, l.y1, l.z1, l.x2, l.y2, l.z2));
}
int ParserDXF::InicioLwPolyline() { return Traza("Comenzamos a crear LWPolyline\n"); }
// Prints only the position; bulge and widths are in the record but are not traced.
int ParserDXF::PuntoLwPolyline(const RegistroLwPolyline& p)
{
    return Traza(plataforma::FormatoC("Punto de la LWPOLYLINE : (%4.2lf,%4.2lf)\n", p.x, p.y));
}
// The layer is named at the end, when the record is complete. The count is that of the vertices
// read, not the number the entity announces.
int ParserDXF::FinLwPolyline(const RegistroLwPolyline& p, int vertices)
{
    return Traza(plataforma::FormatoC("Fin de LwPolyline (en capa %s) de %d puntos\n", p.capa.c_str(), vertices));
}
int ParserDXF::EntidadMline() { return 0; }
int ParserDXF::EntidadMtext() { return 0; }
int ParserDXF::EntidadOleFrame() { return 0; }
int ParserDXF::EntidadOle2Frame() { return 0; }
int ParserDXF::Punto(const RegistroPunto& p)
{
    return Traza(plataforma::FormatoC("Point (%s): (%4.2lf,%4.2lf,%4.2lf) ang:%3.2lf\n", p.capa.c_str(), p.x, p.y,
                                      p.z, p.angulo));
}
int ParserDXF::InicioPolilinea() { return Traza("Comenzamos a crear Polilínea\n"); }
// Comes after the lines that Vertice has printed for the same polyline, and gives their number.
int ParserDXF::FinPolilinea(const RegistroPolilinea& p, int vertices)
{
    return Traza(plataforma::FormatoC("Fin de Polilínea (en capa %s) de %d puntos\n", p.capa.c_str(), vertices));
}
int ParserDXF::EntidadRay() { return 0; }
int ParserDXF::EntidadRegion() { return 0; }
int ParserDXF::EntidadSeqend() { return 0; }
int ParserDXF::EntidadShape() { return 0; }
int ParserDXF::EntidadSolid() { return 0; }
int ParserDXF::EntidadSpline() { return 0; }
int ParserDXF::EntidadText() { return 0; }
int ParserDXF::EntidadTolerance() { return 0; }
int ParserDXF::EntidadTrace() { return 0; }
// Traces one VERTEX with its own layer, which is read separately from that of the polyline.
int ParserDXF::Vertice(const RegistroVertice& v)
{
    return Traza(plataforma::FormatoC("Vértice (%s): (%4.2lf,%4.2lf,%4.2lf)\n", v.capa.c_str(), v.x, v.y, v.z));
}
int ParserDXF::EntidadViewport() { return 0; }
int ParserDXF::EntidadXline() { return 0; }
int ParserDXF::InicioObjects() { return Traza("\nInicio de Sección OBJECTS\n"); }
int ParserDXF::FinObjects() { return Traza("Fin de Sección OBJECTS\n"); }

} // namespace dxf
