#pragma once

#include "dxf/ParserDXF.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/PuntosPlano.h"

namespace common {
struct Plano;
struct CapaDXF;
} // namespace common

namespace dxf {

// Reads a drawing into a plan as its background template: every LAYER entry becomes a
// layer record of the plan (one per name) and every line, arc, circle and polyline of
// model space a line of the plan's template linked to its layer, coordinates taken as metres.
// Paper space (title blocks, viewport frames at sheet coordinates) stays out.
class OndixDXF : public ParserDXF {
public:
    OndixDXF(const std::filesystem::path& fichero, common::Plano* plano);
    OndixDXF(std::FILE* abierto, common::Plano* plano);
    ~OndixDXF() override;

    int InicioHeader() override;
    int FinHeader() override;
    int VariableHeader(const std::string& nombre, const std::string& valor) override;
    int InicioClasses() override;
    int FinClasses() override;
    int InicioTables() override;
    int FinTables() override;
    int Tabla(const std::string& nombre, const std::string& traza) override;
    int InicioTablaLayer(int anunciadas) override;
    int FinTablaLayer(int leidas) override;
    int Capa(const RegistroCapa& capa) override;
    int InicioBlocks() override;
    int FinBlocks() override;
    int InicioEntities() override;
    int FinEntities() override;
    int Arco(const RegistroArco& arco) override;
    int Circulo(const RegistroCirculo& circulo) override;
    int Linea(const RegistroLinea& linea) override;
    int InicioLwPolyline() override;
    int PuntoLwPolyline(const RegistroLwPolyline& polilinea) override;
    int FinLwPolyline(const RegistroLwPolyline& polilinea, int vertices) override;
    int Punto(const RegistroPunto& punto) override;
    int InicioPolilinea() override;
    int FinPolilinea(const RegistroPolilinea& polilinea, int vertices) override;
    int Vertice(const RegistroVertice& vertice) override;
    int InicioObjects() override;
    int FinObjects() override;

private:
    void AnadeVertice(double x, double y);
    void TerminaPolilinea(const std::string& capa, uint32_t flags);
    void DescartaPolilinea();
    void AnadeLinea(const common::PuntoElemento* puntos, size_t n, bool cerrada, const std::string& capa);
    void AnadeLinea(const std::vector<common::PuntoElemento>& puntos, bool cerrada, const std::string& capa);
    common::CapaDXF* CapaDeNombre(const std::string& nombre);

    // The vertices of the polyline being read.
    std::vector<common::PuntoElemento> vertices_;
    // The points of the arc or circle being added: one buffer for all of them.
    std::vector<common::PuntoElemento> curva_;
    common::Plano* plano_;
    // The plan's layers by name (the list keeps their order): drawings may have many
    // thousands of layers.
    std::unordered_map<std::string, common::CapaDXF*> capas_;
    bool capasIndexadas_ = false;
};

// The import without its dialogs: reads the drawing into the plan and turns the lines of
// the layer "VELMO" into walls. Returns the
// reader's state: -3 cannot be opened, -2 not a drawing (nothing added), -1 read with
// errors (what came before them is kept), 0 read.
int ImportaPlantillaDXF(const std::filesystem::path& fichero, common::Plano* plano);

} // namespace dxf
