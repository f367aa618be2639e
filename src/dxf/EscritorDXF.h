#pragma once

#include "dxf/RegistrosDXF.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {
class EscrituraAtomica;
}
namespace common {
struct ProductoColocado;
}
namespace projectdb {
struct Producto;
}

namespace dxf {

struct PuntoDXF {
    double x = 0, y = 0;
};

// Entity records: the values of each entity in the order their pairs are written.
struct DatosPunto {
    std::string capa;
    int32_t color = 0, espacioPapel = 0, visibilidad = 0;
    double x = 0, y = 0, z = 0;
    int32_t grosor = 0;
    double extrusionX = 0, extrusionY = 0, extrusionZ = 0;
    double angulo = 0;
};

struct DatosPolilinea {
    std::string capa;
    int32_t color = 0, espacioPapel = 0, visibilidad = 0;
    double elevacion = 0;
};

struct DatosVertice {
    std::string capa;
    int32_t color = 0;
    double x = 0, y = 0, z = 0;
};

struct DatosInsercion {
    std::string capa;
    std::string bloque;
    int32_t color = 0;
    double x = 0, y = 0, z = 0;
    double escalaX = 0, escalaY = 0, escalaZ = 0;
    double rotacion = 0;  // degrees
};

struct DatosTexto {
    std::string capa;
    int32_t color = 0;
    double x = 0, y = 0, z = 0;
    double altura = 0;
    std::string texto;
};

struct DatosCirculo {
    std::string capa;
    int32_t color = 0;
    double x = 0, y = 0, z = 0;
    double radio = 0;
};

// Writes one text drawing in one pass: HEADER and CLASSES empty, TABLES with one LAYER
// table, BLOCKS, ENTITIES and EOF. Every line ends with CR LF and texts are written in
// Windows-1252. The base class owns the file, the pairs and the skeleton; the drawing
// primitives (point, polyline, insert, text, circle) write nothing here and are given
// by a derived writer. Write failures are collected: every writer goes on to its end
// and reports 1, and Estado tells the outcome. The file replaces the target only when
// the whole drawing was written.
class EscritorDXF {
public:
    explicit EscritorDXF(const std::filesystem::path& fichero);
    virtual ~EscritorDXF();

    EscritorDXF(const EscritorDXF&) = delete;
    EscritorDXF& operator=(const EscritorDXF&) = delete;

    // -3 the file could not be created; else 0, or 1 when a write failed.
    int Estado() const;
    int EscribeDibujo();

    virtual int Punto(double x, double y, double z, const std::string& capa);
    virtual int Polilinea(const std::vector<PuntoDXF>& puntos, double elevacion, const std::string& capa, int color);
    virtual int Insercion(double x, double y, double z, double escala, double rotacion, const std::string& bloque,
                          const std::string& capa, int color);
    virtual int Texto(double x, double y, double altura, const std::string& texto, const std::string& capa,
                      int color);
    virtual int Circulo(double x, double y, double z, double radio, const std::string& capa, int color);

    void PonPar(ParDXF& par, int codigo, std::string_view valor);
    int EscribePar(const ParDXF& par);
    // Sets the writer's own pair and writes it.
    int Par(int codigo, std::string_view valor);
    int ParEntero(int codigo, int valor);
    int ParReal(int codigo, double valor);

    int InicioSeccion();
    int FinSeccion();
    int InicioTabla();
    int FinTabla();
    int InicioBloque();
    int FinBloque();
    int FinFichero();
    int EscribeSeqend();

    int EscribeHeader();
    int EscribeClasses();
    int EscribeTables();
    int EscribeBlocks();
    int EscribeEntities();

    int EscribeCapa(const std::string& nombre, int color);
    // 0 BLOCK and the pairs that name the block; its entities and FinBloque follow.
    int CabeceraBloque(const std::string& nombre);

    int EscribePoint(const DatosPunto& d);
    int EscribePolyline(const DatosPolilinea& d);
    int EscribeVertex(const DatosVertice& d);
    int EscribeInsert(const DatosInsercion& d);
    int EscribeText(const DatosTexto& d);
    int EscribeCircle(const DatosCirculo& d);

    // The symbols of the safety items.
    int BloquePuntoSeguridad();
    int BloqueCuadroElectrico();

    // Names of the product blocks: "REF<n>", n the product's position in the product
    // base (0 when it is not there), then the suffixes _ROT, _ALFAP or _ALFAN and
    // _NOCALCEMER, always in this order whatever order they are added in.
    std::string NombreBloqueRef(const projectdb::Producto* producto, int n);
    static std::string AnadeSufijoRot(std::string nombre);
    static std::string AnadeSufijoAlfa(std::string nombre, double angulo);
    static std::string AnadeSufijoNoCalc(std::string nombre);
    static bool TieneRot(std::string_view nombre);
    static bool TieneAlfa(std::string_view nombre);
    static bool EsCalculado(std::string_view nombre);
    // None without a product base (or, for a strip, without the project database).
    std::optional<std::string> NombreBloqueProducto(const common::ProductoColocado& colocado);
    std::optional<std::string> NombreBloqueTramo(const std::string& tramo);

    // Product symbols and their families; 0, or 1 when a pair failed.
    int BloqueSimbolo(const std::string& nombre);
    int BloqueAspa(const std::string& nombre);
    int BloqueBaliza(const std::string& nombre);
    int BloquesLuminaria(const projectdb::Producto* producto, int n);
    int BloquesAlfa(const std::string& nombre);
    int BloqueNoCalculado(const std::string& nombre);
    int BloquesBaliza(const projectdb::Producto* producto, int n);
    int BloquesAspa(const projectdb::Producto* producto, int n);

protected:
    // What the sections hold besides the symbols: the entries of the LAYER table and
    // the entities of the drawing, written by the export; nothing in the base writer.
    virtual int EscribeEntradasCapas();
    virtual int EscribeContenidoEntidades();
    // Every product block of the current plan; 0, 1 a block failed, 2 no product list.
    virtual int EscribeBloquesProductos();

    // Writes bytes to the file; false when the write failed.
    virtual bool EscribeBytes(std::string_view bytes);

private:
    bool Vacia();
    int BloquesSinCalculo(const std::string& base, int (EscritorDXF::*bloque)(const std::string&));

    std::unique_ptr<plataforma::EscrituraAtomica> fichero_;
    std::string salida_;  // bytes waiting to be written
    bool salidaFallida_ = false;
    ParDXF par_;
    std::string linea_;
    int error_ = 0;
};

} // namespace dxf
