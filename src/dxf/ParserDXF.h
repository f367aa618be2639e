#pragma once

#include "dxf/LectorLineasDXF.h"
#include "dxf/RegistrosDXF.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace dxf {

// One-pass reader of a text drawing. It parses the LAYER table and the entities LINE,
// ARC, CIRCLE, POINT, POLYLINE (with VERTEX and SEQEND) and LWPOLYLINE, and hands each
// item to a virtual hook; everything else is passed over. The base hooks only write a
// trace line to the standard output: a derived reader turns the items into its own data.
// Records and texts handed to a hook are valid only during the call.
class ParserDXF {
public:
    explicit ParserDXF(const std::filesystem::path& fichero);
    // Reads an already open stream, which the reader closes (drawings held in memory).
    explicit ParserDXF(std::FILE* abierto);
    virtual ~ParserDXF();

    ParserDXF(const ParserDXF&) = delete;
    ParserDXF& operator=(const ParserDXF&) = delete;

    // -3 no file; -1 the outer structure was not recognised; 0 otherwise (read errors
    // show in Estado).
    int Analiza();
    // -3 the file cannot be opened; 0 no error; -2 nothing could be read as a pair
    // (not a drawing); -1 the drawing has errors.
    int Estado() const;

    virtual int InicioHeader();
    virtual int FinHeader();
    virtual int VariableHeader(const std::string& nombre, const std::string& valor);
    virtual int InicioClasses();
    virtual int FinClasses();
    virtual int InicioTables();
    virtual int FinTables();
    virtual int Tabla(const std::string& nombre, const std::string& traza);
    virtual int InicioTablaLayer(int anunciadas);
    virtual int FinTablaLayer(int leidas);
    virtual int Capa(const RegistroCapa& capa);
    virtual int InicioBlocks();
    virtual int FinBlocks();
    virtual int InicioEntities();
    virtual int FinEntities();
    virtual int Entidad3DFace();
    virtual int Entidad3DSolid();
    virtual int EntidadAcadProxy();
    virtual int Arco(const RegistroArco& arco);
    virtual int EntidadAttdef();
    virtual int EntidadAttrib();
    virtual int EntidadBody();
    virtual int Circulo(const RegistroCirculo& circulo);
    virtual int EntidadDimension();
    virtual int EntidadEllipse();
    virtual int EntidadHatch();
    virtual int EntidadImage();
    virtual int EntidadInsert();
    virtual int EntidadLeader();
    virtual int Linea(const RegistroLinea& linea);
    virtual int InicioLwPolyline();
    virtual int PuntoLwPolyline(const RegistroLwPolyline& polilinea);
    virtual int FinLwPolyline(const RegistroLwPolyline& polilinea, int vertices);
    virtual int EntidadMline();
    virtual int EntidadMtext();
    virtual int EntidadOleFrame();
    virtual int EntidadOle2Frame();
    virtual int Punto(const RegistroPunto& punto);
    virtual int InicioPolilinea();
    virtual int FinPolilinea(const RegistroPolilinea& polilinea, int vertices);
    virtual int EntidadRay();
    virtual int EntidadRegion();
    virtual int EntidadSeqend();
    virtual int EntidadShape();
    virtual int EntidadSolid();
    virtual int EntidadSpline();
    virtual int EntidadText();
    virtual int EntidadTolerance();
    virtual int EntidadTrace();
    virtual int Vertice(const RegistroVertice& vertice);
    virtual int EntidadViewport();
    virtual int EntidadXline();
    virtual int InicioObjects();
    virtual int FinObjects();

protected:
    int LeePar();
    bool EsPar(int32_t codigo, std::string_view texto) const;
    const ParDXF& Par() const { return par_; }

private:
    struct CierraFichero {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void LeeParDeUnoEnUno();
    void PonCodigo(std::string_view linea);
    int SeccionHeader();
    int SeccionClasses();
    int SeccionTables();
    int SeccionBlocks();
    int SeccionEntities();
    int SeccionObjects();
    int SaltaSeccion();
    int LeeVariableHeader();
    int SaltaTabla(const std::string& nombre, const std::string& traza);
    int TablaLayer();
    int EntidadLine();
    int EntidadArc();
    int EntidadCircle();
    int EntidadPoint();
    int EntidadPolyline();
    int EntidadLwPolyline();
    int EntidadVertex();

    // The value as UTF-8 text: drawings of version AC1021 and later hold UTF-8, older
    // ones Windows-1252.
    std::string Texto() const;

    std::unique_ptr<std::FILE, CierraFichero> fichero_;
    LectorLineasDXF lector_;
    std::string lineaCodigo_;    // group-code line of the current pair
    std::string valorAnterior_;  // the value before, while the next pair is read line by line
    ParDXF par_;
    bool finFichero_ = false;
    bool error_ = false;
    long long paresLeidos_ = 0;
    bool textoUtf8_ = false;
};

} // namespace dxf
