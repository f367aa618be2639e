#pragma once

#include "dxf/ParserDXF.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace common {
struct Plano;
struct CapaDXF;
struct ElementoPlano;
} // namespace common

namespace dxf {

// Reads a drawing into a plan as its background template: every LAYER entry becomes a
// layer record of the plan (one per name) and every line, arc, circle and polyline of
// model space an element of kind 6 linked to its layer, coordinates taken as metres.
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

    // Each element gets its pixel positions as it goes into the plan, while its points
    // are still at hand, instead of in a pass over the whole plan afterwards.
    void PonPixelesAlInsertar(bool si) { pixelesAlInsertar_ = si; }

private:
    void AnadeVertice(double x, double y);
    void TerminaPolilinea(const std::string& capa, uint32_t flags);
    void DescartaPolilinea();
    void InsertaElemento(std::unique_ptr<common::ElementoPlano> e, const std::string& capa,
                         bool conPixeles = false);
    common::CapaDXF* CapaDeNombre(const std::string& nombre);

    int vertices_ = 0;
    // A polyline longer than an element can hold is kept in pieces until its end.
    std::vector<std::unique_ptr<common::ElementoPlano>> piezas_;
    double primeroX_ = 0, primeroY_ = 0;
    common::Plano* plano_;
    // The plan's layers by name (the list keeps their order): drawings may have many
    // thousands of layers.
    std::unordered_map<std::string, common::CapaDXF*> capas_;
    bool capasIndexadas_ = false;
    bool pixelesAlInsertar_ = false;
};

// The import without its dialogs: reads the drawing into the plan, turns the lines of
// the layer "VELMO" into walls and recomputes the plan's pixel positions. Returns the
// reader's state: -3 cannot be opened, -2 not a drawing (nothing added), -1 read with
// errors (what came before them is kept), 0 read.
int ImportaPlantillaDXF(const std::filesystem::path& fichero, common::Plano* plano);

} // namespace dxf
