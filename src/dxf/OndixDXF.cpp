#include "dxf/OndixDXF.h"

#include "common/Geometria.h"
#include "common/Plano.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dxf {

namespace {

const char* const kCapaMuros = "VELMO";
// The most points an element holds, one left for the closing point of a polyline
// that has to be kept in pieces.
constexpr int kMaxPuntosPieza = 32766;

// Drawing angles count modulo a turn; one far outside it is brought back, so that a
// damaged or crafted drawing cannot ask for an arc of millions of points.
double AnguloAcotado(double grados)
{
    return std::fabs(grados) > 720.0 ? std::fmod(grados, 360.0) : grados;
}

} // namespace

OndixDXF::OndixDXF(const std::filesystem::path& fichero, common::Plano* plano) : ParserDXF(fichero), plano_(plano)
{
}

OndixDXF::OndixDXF(std::FILE* abierto, common::Plano* plano) : ParserDXF(abierto), plano_(plano) {}

OndixDXF::~OndixDXF()
{
    // A polyline cut off by a read error stays out of the plan.
    DescartaPolilinea();
}

int OndixDXF::InicioHeader() { return 0; }
int OndixDXF::FinHeader() { return 0; }
int OndixDXF::VariableHeader(const std::string&, const std::string&) { return 0; }
int OndixDXF::InicioClasses() { return 0; }
int OndixDXF::FinClasses() { return 0; }
int OndixDXF::InicioTables() { return 0; }
int OndixDXF::FinTables() { return 0; }
int OndixDXF::Tabla(const std::string&, const std::string&) { return 0; }
int OndixDXF::InicioTablaLayer(int) { return 0; }
int OndixDXF::FinTablaLayer(int) { return 0; }
int OndixDXF::InicioBlocks() { return 0; }
int OndixDXF::FinBlocks() { return 0; }
int OndixDXF::InicioEntities() { return 0; }
int OndixDXF::FinEntities() { return 0; }
int OndixDXF::Punto(const RegistroPunto&) { return 0; }
int OndixDXF::InicioObjects() { return 0; }
int OndixDXF::FinObjects() { return 0; }

int OndixDXF::Capa(const RegistroCapa& r)
{
    if (!plano_ || CapaDeNombre(r.nombre))
        return 0;
    auto capa = std::make_unique<common::CapaDXF>();
    capa->tamano = 4;
    capa->nombre = r.nombre;
    capa->flags = r.flags;
    capa->color = r.color;
    capa->tipoLinea = r.tipoLinea;
    // A negative colour is the drawing's way of switching a layer off.
    capa->visible = r.color >= 0 ? 1 : 0;
    capa->ajena = r.nombre == kCapaMuros ? 0 : 1;
    capas_.emplace(r.nombre, capa.get());
    common::InsertaCapa(&plano_->capas, std::move(capa));
    return 0;
}

// The first layer of the name, as the list's own search finds it.
common::CapaDXF* OndixDXF::CapaDeNombre(const std::string& nombre)
{
    if (!capasIndexadas_) {
        for (common::CapaDXF& c : plano_->capas)
            capas_.emplace(c.nombre, &c);
        capasIndexadas_ = true;
    }
    const auto c = capas_.find(nombre);
    return c == capas_.end() ? nullptr : c->second;
}

void OndixDXF::AnadeLinea(const common::PuntoElemento* puntos, size_t n, bool cerrada, const std::string& capa)
{
    plano_->plantilla.Anade(puntos, n, cerrada, CapaDeNombre(capa));
}

void OndixDXF::AnadeLinea(const std::vector<common::PuntoElemento>& puntos, bool cerrada, const std::string& capa)
{
    AnadeLinea(puntos.data(), puntos.size(), cerrada, capa);
}

int OndixDXF::Linea(const RegistroLinea& r)
{
    if (!plano_ || r.espacioPapel != 0)
        return 0;
    const common::PuntoElemento puntos[] = {{r.x1, r.y1}, {r.x2, r.y2}};
    AnadeLinea(puntos, 2, false, r.capa);
    return 0;
}

int OndixDXF::Arco(const RegistroArco& r)
{
    if (!plano_ || r.espacioPapel != 0)
        return 0;
    common::PuntosArco(curva_, r.x, r.y, r.radio, AnguloAcotado(r.anguloInicial), AnguloAcotado(r.anguloFinal));
    if (!curva_.empty())
        AnadeLinea(curva_, false, r.capa);
    return 0;
}

int OndixDXF::Circulo(const RegistroCirculo& r)
{
    if (!plano_ || r.espacioPapel != 0)
        return 0;
    common::PuntosCirculo(curva_, plano_, r.x, r.y, r.x - r.radio, r.y, 0, 0, 0, 0);
    if (!curva_.empty())
        AnadeLinea(curva_, true, r.capa);
    return 0;
}

void OndixDXF::DescartaPolilinea()
{
    vertices_.clear();
}

void OndixDXF::AnadeVertice(double x, double y)
{
    if (plano_)
        vertices_.push_back({x, y});
}

// A polyline longer than a plan element can hold is kept in open pieces, each starting
// where the one before ends; a closed one ends with a last point on its first vertex.
void OndixDXF::TerminaPolilinea(const std::string& capa, uint32_t flags)
{
    const bool cerrada = (flags & 1u) != 0;
    const size_t n = vertices_.size();
    if (n <= static_cast<size_t>(kMaxPuntosPieza)) {
        if (n > 0)
            AnadeLinea(vertices_, cerrada, capa);
    } else {
        std::vector<common::PuntoElemento> pieza;
        for (size_t desde = 0; desde + 1 < n; desde += kMaxPuntosPieza - 1) {
            const size_t hasta = std::min(n, desde + kMaxPuntosPieza);
            pieza.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(desde),
                         vertices_.begin() + static_cast<std::ptrdiff_t>(hasta));
            if (hasta == n && cerrada)
                pieza.push_back(vertices_.front());
            AnadeLinea(pieza, false, capa);
        }
    }
    vertices_.clear();
}

int OndixDXF::InicioLwPolyline()
{
    DescartaPolilinea();
    return 0;
}

int OndixDXF::PuntoLwPolyline(const RegistroLwPolyline& r)
{
    AnadeVertice(r.x, r.y);
    return 0;
}

int OndixDXF::FinLwPolyline(const RegistroLwPolyline& r, int)
{
    // Its group 67 may come after its first vertices: it is judged whole.
    if (r.espacioPapel != 0)
        DescartaPolilinea();
    else
        TerminaPolilinea(r.capa, r.flags);
    return 0;
}

int OndixDXF::InicioPolilinea()
{
    DescartaPolilinea();
    return 0;
}

int OndixDXF::Vertice(const RegistroVertice& r)
{
    AnadeVertice(r.x, r.y);
    return 0;
}

int OndixDXF::FinPolilinea(const RegistroPolilinea& r, int)
{
    if (r.espacioPapel != 0)
        DescartaPolilinea();
    else
        TerminaPolilinea(r.capa, r.flags);
    return 0;
}

int ImportaPlantillaDXF(const std::filesystem::path& fichero, common::Plano* plano)
{
    int estado;
    {
        OndixDXF lector(fichero, plano);
        estado = lector.Estado();
        if (estado != 0)
            return estado;
        // Lines, arcs and polylines give about a point for every 16 to 40 bytes of drawing
        // and a line for every 100 to 300: room for the more is reserved up front. Pages
        // reserved and never written take no memory.
        std::error_code ec;
        if (const auto bytes = std::filesystem::file_size(fichero, ec); !ec && plano) {
            common::PlantillaDXF& t = plano->plantilla;
            t.puntos.reserve(t.puntos.size() + static_cast<size_t>(bytes / 16));
            t.lineas.reserve(t.lineas.size() + static_cast<size_t>(bytes / 100));
        }
        lector.Analiza();
        estado = lector.Estado();
    }
    if (estado == -2 || !plano)
        return estado;
    // The elements the plan had; the walls made below get their pixels as they are made.
    std::vector<common::ElementoPlano*> previos;
    previos.reserve(static_cast<size_t>(plano->elementos.NumElementosLista()));
    for (common::ElementoPlano& e : plano->elementos)
        previos.push_back(&e);
    // The drawing's walls: lines on "VELMO" become wall elements of the plan.
    if (common::BuscaCapa(&plano->capas, kCapaMuros))
        common::BorraCapaConservandoElementos(plano, kCapaMuros);
    // The template's lines get their pixels as they are drawn; the elements here and now.
    for (common::ElementoPlano* e : previos)
        common::ActualizaPixelesElemento(plano, e);
    return estado;
}

} // namespace dxf
