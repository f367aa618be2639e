#pragma once

#include "common/Lista.h"
#include "plataforma/bd/BaseDatos.h"
#include "projectdb/Esquema.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common {
struct EntradaPlano;
struct Plano;
struct ProductoColocado;
struct Proyecto;
} // namespace common

namespace projectdb {

// A text that may be missing (SQL NULL, a product without code...).
using Texto = std::optional<std::string>;

// Name of the project database file and of the data source that points at it.
inline constexpr const char* kNombreMdbProyecto = "proyectoVelmo.mdb";
inline constexpr const char* kDsnProyecto = "ODBCBrenhartVelmo";

// The registration of the project database's data source: here only the path it
// points at, split into file name and folder, and whether it is registered.
class ODBCmdb
{
public:
    ODBCmdb(std::string dsn, std::string ruta);
    int Registra();
    int Elimina();
    const std::string& Ruta() const { return ruta_; }
    const std::string& Fichero() const { return fichero_; }
    const std::string& Directorio() const { return directorio_; }
    bool EstaRegistrado() const { return registrado_; }
    // "DSN=..\0DBQ=..\0DEFAULTDIR=..\0DESCRIPTION=..\0\0", as the installer took it.
    const std::string& Atributos() const { return atributos_; }

private:
    std::string dsn_, ruta_, fichero_, directorio_, atributos_;
    bool registrado_ = false;
};

struct VerticeTramo
{
    double X = 0.0;
    double Y = 0.0;
};

// Services of the layers above, installed at start-up (tests install fakes).
struct ServiciosModulo
{
    // Rewrites the product exchange file from PRODUCTOS: 0 done, -1 failed.
    std::function<int()> exportaProductosDbf = {};
    // Identifier of the working catalogue; nothing when there is none.
    std::function<Texto()> catalogoActual = {};
    // Sets (true) or clears the state that ignores discontinued references.
    std::function<void(bool)> ignorarRefDescatalogadas = {};
    // The same operations on a dBase product list, installed by the dBase layer:
    // duplicate removal on the file (the result codes of EliminaDuplicados) and the
    // count of the uncoded rows of a reference in a file of the bound dBase folder.
    std::function<int(const std::string& rutaDbf, const Texto& catalogo)> eliminaDuplicadosDbf = {};
    std::function<bool(const std::string& rutaDbf, const std::string& referencia)> existeReferenciaSinCodigoDbf = {};
    // A new GUID in its 36-character text form; nothing when none can be made.
    // Unset: the program's own identifiers.
    std::function<Texto()> nuevoId = {};
};

// The project database data module: the connection to the live project database,
// the data source bookkeeping and every operation on the project tables.
// Operations marked "handled" turn a database error into their result; the others
// let plataforma::ErrorBD reach the caller.
class TModuloDatos
{
public:
    TModuloDatos();
    ~TModuloDatos();
    TModuloDatos(const TModuloDatos&) = delete;
    TModuloDatos& operator=(const TModuloDatos&) = delete;

    static void PonServicios(ServiciosModulo servicios);
    static ServiciosModulo& Servicios();

    // --- connection and data source
    void DataModuleCreate() {}
    bool AbreDirectorioDbf(const std::string& rutaDbf);
    bool CierraDbf();
    const std::string& DirectorioDbf() const { return dirLumpres_; }
    bool DbfConectado() const { return lumpresConectado_; }
    bool CambiaDsn(const std::string& dsn, const std::string& rutaMdb);
    bool BorraDsn();
    const char* RutaMdb() const;
    bool DsnRegistrado() const;
    bool AbreConexion();
    bool CierraConexion();
    bool Conectada() const { return db_.Abierta(); }
    // The connection, connected through the data source when it is not.
    plataforma::BaseDatos& Bd();

    // --- schema
    int CreaTabla(const std::string& tabla, const std::vector<DefColumna>& columnas);
    int ActualizaEsquema();
    bool CreaPlantilla(const std::filesystem::path& carpeta);

    // --- products
    bool ExisteReferencia(const Texto& referencia);
    bool ExisteCodigo(const Texto& codigos);
    bool ExisteReferenciaSinCodigo(const std::string& tabla, const Texto& referencia);
    Texto CodigosDeReferencia(const Texto& referencia);
    bool InsertaProducto(const common::ProductoColocado* item);
    bool AsignaCodigo(const Texto& referencia, const Texto& codigos);
    bool IncrementaUtilizados(const Texto& codigos, const Texto& referencia, int n);
    int DecrementaUtilizados(const Texto& codigos, const Texto& referencia, int n);
    bool BorraProducto(Texto codigos, Texto referencia);
    bool BorraProductoPorCodigo(const Texto& codigos, const Texto& referencia);
    int BorraProductosNoUtilizados();
    int EliminaDuplicados(const Texto& ruta, const Texto& catalogo);
    int CompruebaProductosNoUbicados(common::Proyecto* proyecto);
    int ActualizaListaNoUbicados(common::Proyecto* proyecto);

    // --- placed products
    int InsertaColocado(const common::ProductoColocado* item, const common::Plano* plano);
    int ActualizaColocado(const common::ProductoColocado* item, const common::Plano* plano);
    int CambiaProductoColocado(common::ProductoColocado* item, const common::Plano* plano, const Texto& codigos,
                               const Texto& referencia);
    int BorraColocado(const common::ProductoColocado* item, const common::Plano* plano);
    int EscalaPlano(const common::Plano* plano, double f);
    int DesplazaPlano(const common::Plano* plano, double dx, double dy);
    bool ExisteColocado(const std::string& id, const common::Plano* plano);
    std::vector<std::string> ColocadosEnPosicion(const common::ProductoColocado* item, const common::Plano* plano);
    int CargaColocados(common::Plano* plano);
    int ActualizaDatosProducto(common::Plano* plano);
    int SincronizaPlano(common::Plano* plano);
    int DepuraColocados(common::Lista<common::ProductoColocado>* items, const common::Plano* plano);
    int NumRotulosProyecto();
    int NumRotulosPlano(const common::Plano* plano);
    int NumColocadosPlano(const std::string& idPlano);
    int UnidadesTramosPlano(const std::string& idPlano);
    int NumProductosPlano(const std::string& idPlano);
    bool PlanoSinHuerfanos(const std::string& idPlano);

    // --- plans
    bool InsertaPlano(const common::Plano* plano, const Texto& observaciones);
    bool ModificaPlano(const common::Plano* plano, const Texto& observaciones);
    bool InsertaPlanoCabecera(const common::Plano* plano, const Texto& observaciones);
    Texto ObservacionesPlano(const common::Plano* plano);
    std::vector<std::string> IdsPlanoPorFichero(const common::Plano* plano);
    bool BorraPlanoPorId(const std::string& idPlano);
    bool BorraPlanoPorFichero(const std::string& idPlano, const Texto& fichero, bool conProductos);
    int RegistraPlano(common::Lista<common::EntradaPlano>* planos, common::Plano* plano);
    int BorraPlanosAusentes(common::Lista<common::EntradaPlano>* planos);
    // The plans of the folder of this database: its plan files, and the files of
    // PLANOS rows that do not open as plans (common::ListaPlanosDir).
    common::Lista<common::EntradaPlano> ListaPlanos(const std::filesystem::path& carpeta);

    // --- beacon strips
    int InsertaTramo(const std::string& tramo, const std::string& plano, const Texto& codRef, const Texto& nombreRef,
                     int tipo, int unidades, const Texto& etiqueta, double z);
    int CopiaTramosPlano(const std::string& origen, const std::string& destino);
    int DuplicaTramo(const std::string& tramo, std::string& nuevoId, const std::string& plano);
    int BorraTramos(const std::string& plano, const std::string& tramo);
    int ModificaTramo(const std::string& plano, const std::string& tramo, const Texto& codRef,
                      const Texto& nombreRef, int unidades);
    int ModificaTramos(const std::string& plano, const std::vector<std::string>& tramos, const Texto& codRef,
                       const Texto& nombreRef, int unidades);
    int FijaEtiqueta(const std::string& tramo, const Texto& etiqueta);
    int FijaEtiquetas(const std::vector<std::string>& tramos, const Texto& etiqueta);
    int FijaAlturaTramo(const std::string& tramo, double z);
    int CuentaTramosPlano(const std::string& plano);
    Texto EtiquetaTramo(const std::string& tramo);
    Texto CodRefTramo(const std::string& tramo);
    Texto NombreRefTramo(const std::string& tramo);
    int UnidadesTramo(const std::string& tramo);
    double AlturaTramo(const std::string& tramo);
    int InsertaVertice(const std::string& tramo, int posicion, double x, double y);
    int BorraVertice(const std::string& tramo, int posicion);
    int FijaVertice(const std::string& tramo, int posicion, double x, double y);
    int NumVertices(const std::string& tramo);
    int Vertice(const std::string& tramo, int posicion, VerticeTramo& v);
    int Polilinea(const std::string& tramo, std::vector<VerticeTramo>& vertices);
    int DesplazaTramo(const std::string& tramo, double dx, double dy);
    int DesplazaTramos(const std::vector<std::string>* tramos, double dx, double dy);
    int AlineaTramos(const std::vector<std::string>* tramos, char eje, double valor);
    int DesplazaTramosPlano(const std::string& plano, double dx, double dy);
    int EscalaTramosPlano(const std::string& plano, double f);
    int LimitesTramosPlano(const std::string& plano, std::array<double, 4>& limites);
    int SumaUnidadesTramo(const std::string& plano, const std::string& tramo);
    int RestaUnidadesTramo(const std::string& plano, const std::string& tramo);

    // --- product base loading and prices
    int CargaBaseProductos();
    bool UsaOtroCatalogo(const Texto& catalogo);
    std::string MonedaPrecios();
    int PurgaProductosSinPrecio();

private:
    int CambiaUnidadesTramo(const std::string& plano, const std::string& tramo, int signo);
    void RestaColocadosDePlano(const std::string& idPlano);
    void BorraColocadosDePlano(const std::string& idPlano);
    int InsertaFilaPlano(const common::Plano* plano, const Texto& observaciones);

    plataforma::BaseDatos db_;
    std::unique_ptr<ODBCmdb> odbc_;
    std::string dirLumpres_;
    bool lumpresConectado_ = false;
};

// The program-wide module: created at start-up before the main window.
TModuloDatos* ModuloDatos();
void PonModuloDatos(TModuloDatos* modulo);

// A real rounded to the six decimals that stored coordinates and angles keep.
double SeisDecimales(double v);

// Transaction of one operation: begun unless the caller already holds one, in which
// case the statements belong to the caller's transaction and the caller ends it.
class TransaccionOperacion
{
public:
    explicit TransaccionOperacion(plataforma::BaseDatos& db) : db_(db)
    {
        if (!db_.EnTransaccion()) {
            db_.IniciaTransaccion();
            propia_ = true;
        }
    }
    ~TransaccionOperacion()
    {
        if (propia_ && !hecha_ && db_.EnTransaccion()) {
            try {
                db_.Deshace();
            } catch (...) {
            }
        }
    }
    TransaccionOperacion(const TransaccionOperacion&) = delete;
    TransaccionOperacion& operator=(const TransaccionOperacion&) = delete;
    void Confirma()
    {
        if (propia_ && !hecha_)
            db_.Confirma();
        hecha_ = true;
    }

private:
    plataforma::BaseDatos& db_;
    bool propia_ = false;
    bool hecha_ = false;
};

} // namespace projectdb
