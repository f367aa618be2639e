/*
 * Produces the drawing as pairs of lines, a code and its value. Each pair passes through
 * EscribePar into a buffer, which goes to the file in large pieces; EscribeDibujo runs the
 * sections in order, empties the buffer and confirms the file. Writers made of several pairs join
 * the results with |=, so one failure does not stop the rest, and reduce them to 0 or 1. Once the
 * file refuses a write, all later pairs fail as well.
 */
#include "dxf/EscritorDXF.h"

#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"

namespace dxf {

namespace {

// Counted in bytes after the conversion, without the CR LF.
constexpr size_t kValorMaximo = 1022;
// A threshold, not a limit: the piece that reaches it is already in the buffer when this is
// written out.
constexpr size_t kVaciado = 64 * 1024;

} // namespace

EscritorDXF::EscritorDXF(const std::filesystem::path& fichero)
    : fichero_(std::make_unique<plataforma::EscrituraAtomica>(fichero))
{
    // From here on a null fichero_ means that the file could not be created: Estado gives -3 and
    // every write fails.
    if (!fichero_->Abierta())
        fichero_.reset();
}

// Defined here because the header only declares EscrituraAtomica, and unique_ptr needs the whole
// type to delete it.
EscritorDXF::~EscritorDXF() = default;

int EscritorDXF::Estado() const
{
    return fichero_ ? error_ : -3;
}

bool EscritorDXF::EscribeBytes(std::string_view bytes)
{
    if (!fichero_ || salidaFallida_)
        return false;
    salida_ += bytes;
    if (salida_.size() >= kVaciado)
        return Vacia();
    return true;
}

bool EscritorDXF::Vacia()
{
    if (!fichero_ || salidaFallida_)
        return false;
    if (!salida_.empty() && !fichero_->Escribe(salida_))
        salidaFallida_ = true;
    // Cleared after a failure too: nothing is tried again, and the flag keeps later bytes from
    // following a gap.
    salida_.clear();
    return !salidaFallida_;
}

void EscritorDXF::PonPar(ParDXF& par, int codigo, std::string_view valor)
{
    par.codigo = codigo;
    par.valor = valor;
}

int EscritorDXF::EscribePar(const ParDXF& par)
{
    // Code 0 with the value SECTION gives the lines " 0" and "SECTION".
    linea_ = plataforma::FormatoC(" %d\r\n", par.codigo);
    if (!EscribeBytes(linea_))
        return 1;
    // A line end inside a value would break the pairing of the whole file.
    std::string valor = plataforma::Utf8A1252(par.valor);
    for (char& c : valor)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Cut after the conversion, when each character is one byte, so none can be split.
    if (valor.size() > kValorMaximo)
        valor.resize(kValorMaximo);
    linea_ = std::move(valor);
    linea_ += "\r\n";
    return EscribeBytes(linea_) ? 0 : 1;
}

int EscritorDXF::Par(int codigo, std::string_view valor)
{
    PonPar(par_, codigo, valor);
    return EscribePar(par_);
}

int EscritorDXF::ParEntero(int codigo, int valor)
{
    return Par(codigo, plataforma::FormatoC("%d", valor));
}

int EscritorDXF::ParReal(int codigo, double valor)
{
    // Six decimals are kept: 57.2957795131 is written as 57.295780.
    return Par(codigo, plataforma::FormatoC("%lf", valor));
}

int EscritorDXF::InicioSeccion() { return Par(0, "SECTION"); }
int EscritorDXF::FinSeccion() { return Par(0, "ENDSEC"); }
int EscritorDXF::InicioTabla() { return Par(0, "TABLE"); }
int EscritorDXF::FinTabla() { return Par(0, "ENDTAB"); }
int EscritorDXF::InicioBloque() { return Par(0, "BLOCK"); }
int EscritorDXF::FinBloque() { return Par(0, "ENDBLK"); }
int EscritorDXF::FinFichero() { return Par(0, "EOF"); }
int EscritorDXF::EscribeSeqend() { return Par(0, "SEQEND"); }

int EscritorDXF::EscribeDibujo()
{
    int r = 0;
    // All the steps run whatever the earlier ones gave. r ends as the result of the last one, so
    // the outcome of the whole drawing has to be read from Estado.
    for (int (EscritorDXF::*paso)() : {&EscritorDXF::EscribeHeader, &EscritorDXF::EscribeClasses,
                                       &EscritorDXF::EscribeTables, &EscritorDXF::EscribeBlocks,
                                       &EscritorDXF::EscribeEntities, &EscritorDXF::FinFichero}) {
        r = (this->*paso)();
        if (r != 0)
            error_ = 1;
    }
    // Vacia must come first, so that the last bytes are in the file before it is confirmed. An
    // earlier error skips Confirma, and the target is not replaced.
    if (!Vacia() || (error_ == 0 && fichero_ && !fichero_->Confirma()))
        error_ = 1;
    return r;
}

int EscritorDXF::EscribeHeader()
{
    int f = InicioSeccion();
    f |= Par(2, "HEADER");
    f |= FinSeccion();
    return f ? 1 : 0;
}

int EscritorDXF::EscribeClasses()
{
    int f = InicioSeccion();
    f |= Par(2, "CLASSES");
    f |= FinSeccion();
    return f ? 1 : 0;
}

int EscritorDXF::EscribeTables()
{
    int f = InicioSeccion();
    f |= Par(2, "TABLES");
    f |= InicioTabla();
    f |= Par(2, "LAYER");
    // The most entries the table may hold, not how many follow.
    f |= Par(70, "14");
    // The entries must fall between the table's name and its ENDTAB.
    f |= EscribeEntradasCapas();
    f |= FinTabla();
    f |= FinSeccion();
    return f ? 1 : 0;
}

int EscritorDXF::EscribeBlocks()
{
    int f = InicioSeccion();
    f |= Par(2, "BLOCKS");
    f |= BloquePuntoSeguridad();
    f |= BloqueCuadroElectrico();
    f |= EscribeBloquesProductos();
    f |= FinSeccion();
    // The 2 that means no product list becomes 1 here, like any other failure.
    return f ? 1 : 0;
}

int EscritorDXF::EscribeEntities()
{
    int f = InicioSeccion();
    f |= Par(2, "ENTITIES");
    f |= EscribeContenidoEntidades();
    f |= FinSeccion();
    return f ? 1 : 0;
}

// The base hooks report success, so the skeleton can be written without any content.
int EscritorDXF::EscribeEntradasCapas() { return 0; }
int EscritorDXF::EscribeContenidoEntidades() { return 0; }

int EscritorDXF::EscribeCapa(const std::string& nombre, int color)
{
    int f = Par(0, "LAYER");
    f |= Par(2, nombre);
    f |= Par(70, "64");
    f |= ParEntero(62, color);
    f |= Par(6, "CONTINUOUS");
    return f ? 1 : 0;
}

int EscritorDXF::CabeceraBloque(const std::string& nombre)
{
    int f = InicioBloque();
    f |= Par(8, "0");
    f |= Par(2, nombre);
    f |= Par(70, "0");
    // The base point is the origin, so symbols drawn around (0, 0) land centred on the point of
    // their insert.
    f |= Par(10, "0.0");
    f |= Par(20, "0.0");
    f |= Par(30, "0.0");
    f |= Par(3, nombre);
    f |= Par(1, " ");
    return f ? 1 : 0;
}

int EscritorDXF::EscribePoint(const DatosPunto& d)
{
    int f = Par(0, "POINT");
    f |= Par(8, d.capa);
    f |= ParEntero(62, d.color);
    f |= ParEntero(67, d.espacioPapel);
    f |= ParEntero(60, d.visibilidad);
    f |= ParReal(10, d.x);
    f |= ParReal(20, d.y);
    f |= ParReal(30, d.z);
    f |= ParEntero(39, d.grosor);
    f |= ParReal(210, d.extrusionX);
    f |= ParReal(220, d.extrusionY);
    f |= ParReal(230, d.extrusionZ);
    f |= ParReal(50, d.angulo);
    return f ? 1 : 0;
}

int EscritorDXF::EscribePolyline(const DatosPolilinea& d)
{
    int f = Par(0, "POLYLINE");
    f |= Par(8, d.capa);
    f |= ParEntero(62, d.color);
    f |= ParEntero(67, d.espacioPapel);
    f |= ParEntero(60, d.visibilidad);
    f |= Par(66, "1");  // vertices follow
    // Only the elevation counts in this point; x and y come with each vertex.
    f |= Par(10, "0");
    f |= Par(20, "0");
    f |= ParReal(30, d.elevacion);
    return f ? 1 : 0;
}

int EscritorDXF::EscribeVertex(const DatosVertice& d)
{
    int f = Par(0, "VERTEX");
    f |= Par(8, d.capa);
    f |= ParEntero(62, d.color);
    f |= ParReal(10, d.x);
    f |= ParReal(20, d.y);
    f |= ParReal(30, d.z);
    return f ? 1 : 0;
}

int EscritorDXF::EscribeInsert(const DatosInsercion& d)
{
    int f = Par(0, "INSERT");
    f |= Par(8, d.capa);
    f |= Par(2, d.bloque);
    f |= ParEntero(62, d.color);
    f |= ParReal(10, d.x);
    f |= ParReal(20, d.y);
    f |= ParReal(30, d.z);
    f |= ParReal(41, d.escalaX);
    f |= ParReal(42, d.escalaY);
    f |= ParReal(43, d.escalaZ);
    f |= ParReal(50, d.rotacion);
    return f ? 1 : 0;
}

int EscritorDXF::EscribeText(const DatosTexto& d)
{
    // No alignment pair is written, so the point is the left end of the baseline; any centring
    // must already be in x and y.
    int f = Par(0, "TEXT");
    f |= Par(8, d.capa);
    f |= ParEntero(62, d.color);
    f |= ParReal(10, d.x);
    f |= ParReal(20, d.y);
    f |= ParReal(30, d.z);
    f |= ParReal(40, d.altura);
    f |= Par(1, d.texto);
    return f ? 1 : 0;
}

int EscritorDXF::EscribeCircle(const DatosCirculo& d)
{
    int f = Par(0, "CIRCLE");
    f |= Par(8, d.capa);
    f |= ParEntero(62, d.color);
    f |= ParReal(10, d.x);
    f |= ParReal(20, d.y);
    f |= ParReal(30, d.z);
    f |= ParReal(40, d.radio);
    return f ? 1 : 0;
}

// These also return 0, so with the base writer alone a block has its header and its end but no
// entities.
int EscritorDXF::Punto(double, double, double, const std::string&) { return 0; }
int EscritorDXF::Polilinea(const std::vector<PuntoDXF>&, double, const std::string&, int) { return 0; }
int EscritorDXF::Insercion(double, double, double, double, double, const std::string&, const std::string&, int)
{
    return 0;
}
int EscritorDXF::Texto(double, double, double, const std::string&, const std::string&, int) { return 0; }
int EscritorDXF::Circulo(double, double, double, double, const std::string&, int) { return 0; }

} // namespace dxf
