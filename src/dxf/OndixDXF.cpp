#include "dxf/OndixDXF.h"

#include "common/Geometria.h"
#include "common/Plano.h"

#include <cmath>
#include <vector>

namespace dxf {

namespace {

constexpr char kFondoDXF = common::ElementoFondoDXF;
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

// `conPixeles`: the element was made with its pixel positions on this plan.
void OndixDXF::InsertaElemento(std::unique_ptr<common::ElementoPlano> e, const std::string& capa, bool conPixeles)
{
    if (!e)
        return;
    e->capa = CapaDeNombre(capa);
    if (pixelesAlInsertar_ && !conPixeles)
        common::ActualizaPixelesElemento(plano_, e.get());
    common::InsertaTrasActualLista(&plano_->elementos, std::move(e));
}

int OndixDXF::Linea(const RegistroLinea& r)
{
    if (!plano_ || r.espacioPapel != 0 || common::IniciaElementoEnConstruccion(kFondoDXF, r.x1, r.y1, 0, 0) != 0)
        return 0;
    common::AgregaPuntoEnConstruccion(r.x2, r.y2, 0, 0);
    auto e = common::TerminaElementoEnConstruccion();
    if (e)
        e->cerrado = 0;
    InsertaElemento(std::move(e), r.capa);
    return 0;
}

int OndixDXF::Arco(const RegistroArco& r)
{
    if (!plano_ || r.espacioPapel != 0)
        return 0;
    auto e = common::CreaElementoArco(plano_, kFondoDXF, r.x, r.y, r.radio, AnguloAcotado(r.anguloInicial),
                                      AnguloAcotado(r.anguloFinal));
    if (e)
        e->cerrado = 0;
    InsertaElemento(std::move(e), r.capa, true);
    return 0;
}

int OndixDXF::Circulo(const RegistroCirculo& r)
{
    if (!plano_ || r.espacioPapel != 0)
        return 0;
    auto e = common::CreaElementoCirculo(plano_, kFondoDXF, r.x, r.y, r.x - r.radio, r.y, 0, 0, 0, 0);
    if (e)
        e->cerrado = 1;
    InsertaElemento(std::move(e), r.capa, true);
    return 0;
}

void OndixDXF::DescartaPolilinea()
{
    if (vertices_ > 0)
        common::TerminaElementoEnConstruccion();
    vertices_ = 0;
    piezas_.clear();
}

void OndixDXF::AnadeVertice(double x, double y)
{
    if (!plano_)
        return;
    if (vertices_ == kMaxPuntosPieza) {
        // The piece is full: the next one starts where it ends.
        piezas_.push_back(common::TerminaElementoEnConstruccion());
        vertices_ = 0;
        const auto& ultimo = *piezas_.back()->puntos.UltimoLista();
        if (common::IniciaElementoEnConstruccion(kFondoDXF, ultimo.x, ultimo.y, 0, 0) == 0)
            vertices_ = 1;
    }
    if (vertices_ == 0) {
        if (piezas_.empty()) {
            primeroX_ = x;
            primeroY_ = y;
        }
        if (common::IniciaElementoEnConstruccion(kFondoDXF, x, y, 0, 0) == 0)
            vertices_ = 1;
    } else if (common::AgregaPuntoEnConstruccion(x, y, 0, 0) == 0) {
        ++vertices_;
    }
}

void OndixDXF::TerminaPolilinea(const std::string& capa, uint32_t flags)
{
    const bool cerrada = (flags & 1u) != 0;
    if (vertices_ > 0) {
        // A polyline in pieces is closed by a last point on its first one.
        if (cerrada && !piezas_.empty())
            common::AgregaPuntoEnConstruccion(primeroX_, primeroY_, 0, 0);
        piezas_.push_back(common::TerminaElementoEnConstruccion());
    }
    vertices_ = 0;
    const bool enPiezas = piezas_.size() > 1;
    for (auto& e : piezas_) {
        if (e)
            e->cerrado = cerrada && !enPiezas ? 1 : 0;
        InsertaElemento(std::move(e), capa);
    }
    piezas_.clear();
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
    // The plan's view does not change while reading: the new elements get their pixels
    // as they come in, and only those the plan already had are brought up to date here.
    std::vector<common::ElementoPlano*> previos;
    if (plano)
        for (common::ElementoPlano& e : plano->elementos)
            previos.push_back(&e);
    {
        OndixDXF lector(fichero, plano);
        estado = lector.Estado();
        if (estado != 0)
            return estado;
        lector.PonPixelesAlInsertar(true);
        lector.Analiza();
        estado = lector.Estado();
    }
    if (estado == -2 || !plano)
        return estado;
    // The drawing's walls: lines on "VELMO" become wall elements of the plan.
    if (common::BuscaCapa(&plano->capas, kCapaMuros))
        common::BorraCapaConservandoElementos(plano, kCapaMuros);
    for (common::ElementoPlano* e : previos)
        common::ActualizaPixelesElemento(plano, e);
    return estado;
}

} // namespace dxf
