#include "common/FicheroBloques.h"

#include "common/Binario.h"
#include "plataforma/base/EscrituraAtomica.h"

#include <cstring>

namespace common {

namespace {

std::string Cabecera(std::string_view etiqueta, uint32_t longitud)
{
    std::string c(8, '\0');
    PonBytes(c, 0, etiqueta, 4);
    PonU32(c, 4, longitud);
    return c;
}

} // namespace

FormEscritura::FormEscritura() = default;
FormEscritura::~FormEscritura() = default;

int FormEscritura::AbreFormEscritura(std::string_view tipo, const std::filesystem::path& ruta,
                                     plataforma::LoteEscrituras* lote)
{
    fichero_ = std::make_unique<plataforma::EscrituraAtomica>(ruta, lote);
    if (!fichero_->Abierta()) {
        fichero_.reset();
        return 1;
    }
    return AbreFormEscritura(tipo);
}

int FormEscritura::AbreFormEscritura(std::string_view tipo)
{
    bytes_ = Cabecera("FORM", 0);
    bytes_.append(Cabecera(tipo, 0), 0, 4);
    abierta_ = true;
    return 0;
}

int64_t FormEscritura::EscribeBloque(BloqueFichero& padre, std::string_view etiqueta, std::string_view datos)
{
    if (!abierta_ || datos.size() > 0xFFFFFFF0u)
        return -1;
    bytes_ += Cabecera(etiqueta, static_cast<uint32_t>(datos.size()));
    bytes_ += datos;
    padre.acumulado += static_cast<uint32_t>(datos.size() + 8);
    return static_cast<int64_t>(datos.size()) + 8;
}

std::optional<BloqueFichero> FormEscritura::IniciaGrupo(std::string_view etiqueta)
{
    if (!abierta_)
        return std::nullopt;
    BloqueFichero g;
    std::memcpy(g.etiqueta.data(), Cabecera(etiqueta, 0).data(), 4);
    g.posicion = bytes_.size() + 4;
    bytes_ += Cabecera(etiqueta, 0);
    return g;
}

int FormEscritura::TerminaGrupo(BloqueFichero& grupo)
{
    if (!abierta_ || grupo.posicion + 4 > bytes_.size())
        return 1;
    PonU32(bytes_, grupo.posicion, grupo.acumulado);
    grupo.longitud = grupo.acumulado;
    return 0;
}

int FormEscritura::CierraFormEscritura(uint32_t longitud)
{
    if (!abierta_)
        return 1;
    abierta_ = false;
    PonU32(bytes_, 4, longitud);
    if (!fichero_)
        return 0;
    bool bien = fichero_->Escribe(bytes_) && fichero_->Confirma();
    fichero_.reset();
    return bien ? 0 : 2;
}

FormLectura::FormLectura() = default;
FormLectura::~FormLectura() = default;

int FormLectura::AbreFormLectura(std::string_view tipo, const std::filesystem::path& ruta, BloqueFichero& form)
{
    fichero_.reset(std::fopen(ruta.c_str(), "rb"));
    danado_ = false;
    if (!fichero_)
        return 1;
    std::error_code ec;
    if (std::filesystem::is_directory(ruta, ec)) {
        fichero_.reset();
        return 1;
    }
    char c[12];
    if (std::fread(c, 1, 12, fichero_.get()) != 12) {
        fichero_.reset();
        return 2;
    }
    std::string_view cab(c, 12);
    uint64_t tamano = std::filesystem::file_size(ruta, ec);
    uint32_t longitud = LeeU32(cab, 4);
    if (ec || cab.substr(0, 4) != "FORM" || cab.substr(8, 4) != tipo.substr(0, 4) || tamano != uint64_t{longitud} + 8) {
        fichero_.reset();
        return 3;
    }
    tamano_ = tamano;
    form = BloqueFichero{};
    std::memcpy(form.etiqueta.data(), c + 8, 4);
    form.longitud = longitud;
    form.acumulado = 4;
    form.posicion = 8;
    return 0;
}

std::optional<BloqueFichero> FormLectura::LeeCabeceraBloque(BloqueFichero& padre)
{
    if (!fichero_ || padre.acumulado >= padre.longitud)
        return std::nullopt;
    uint64_t inicio = padre.posicion + padre.acumulado;
    if (uint64_t{padre.acumulado} + 8 > padre.longitud || inicio + 8 > tamano_) {
        danado_ = true;
        return std::nullopt;
    }
    char c[8];
    if (fseeko(fichero_.get(), static_cast<off_t>(inicio), SEEK_SET) != 0 || std::fread(c, 1, 8, fichero_.get()) != 8) {
        danado_ = true;
        return std::nullopt;
    }
    BloqueFichero b;
    std::memcpy(b.etiqueta.data(), c, 4);
    b.longitud = LeeU32(std::string_view(c, 8), 4);
    b.posicion = inicio + 8;
    uint64_t fin = uint64_t{padre.acumulado} + 8 + b.longitud;
    if (fin > padre.longitud || b.posicion + b.longitud > tamano_) {
        danado_ = true;
        return std::nullopt;
    }
    padre.acumulado = static_cast<uint32_t>(fin);
    return b;
}

int FormLectura::LeeDatosBloque(BloqueFichero& b)
{
    if (!fichero_ || b.posicion + b.longitud > tamano_)
        return 1;
    std::string datos(b.longitud, '\0');
    if (fseeko(fichero_.get(), static_cast<off_t>(b.posicion), SEEK_SET) != 0 ||
        std::fread(datos.data(), 1, datos.size(), fichero_.get()) != datos.size())
        return 1;
    b.datos = std::move(datos);
    return 0;
}

int FormLectura::SaltaBloque(BloqueFichero&) { return fichero_ ? 0 : 1; }

int FormLectura::CierraFormLectura()
{
    if (!fichero_)
        return 1;
    return std::fclose(fichero_.release()) == 0 ? 0 : 1;
}

namespace {

struct EstadoVersiones {
    VersionFichero programa = [] {
        VersionFichero v;
        std::memcpy(v.fecha.data(), "20080214", 8);
        std::memcpy(v.fechaMinima.data(), "20070419", 8);
        std::memcpy(v.texto.data(), "VELMO", 5);
        return v;
    }();
    VersionFichero leida = [] {
        VersionFichero v;
        v.tamano = 0;
        return v;
    }();
    bool permitePosterior = false;
};

EstadoVersiones& Versiones()
{
    static EstadoVersiones e;
    return e;
}

} // namespace

int64_t EscribeVersion(FormEscritura& f, BloqueFichero& padre, VersionFichero& v)
{
    v.tamano = kTamanoVersion;
    std::string r(kTamanoVersion, '\0');
    PonU32(r, 0, v.tamano);
    PonBytes(r, 4, v.Fecha(), 8);
    PonBytes(r, 12, v.FechaMinima(), 8);
    PonBytes(r, 20, std::string_view(v.texto.data(), v.texto.size()), 64);
    r[83] = '\0';
    return f.EscribeBloque(padre, "VERS", r);
}

std::optional<VersionFichero> VersionDeDatos(std::string_view datos)
{
    uint32_t guardado = datos.size() >= 4 ? LeeU32(datos, 0) : static_cast<uint32_t>(datos.size());
    std::string r = RegistroLeido(datos, kTamanoVersion, guardado);
    VersionFichero v;
    std::memcpy(v.fecha.data(), r.data() + 4, 8);
    std::memcpy(v.fechaMinima.data(), r.data() + 12, 8);
    std::memcpy(v.texto.data(), r.data() + 20, 64);
    v.texto[63] = '\0';
    v.tamano = kTamanoVersion;
    return v;
}

std::optional<VersionFichero> LeeVersion(FormLectura& f, BloqueFichero& bloque)
{
    if (f.LeeDatosBloque(bloque) != 0)
        return std::nullopt;
    return VersionDeDatos(bloque.datos);
}

const VersionFichero& VersionPrograma() { return Versiones().programa; }

void PonTextoVersion(std::string_view texto)
{
    auto& t = Versiones().programa.texto;
    t.fill('\0');
    std::memcpy(t.data(), texto.data(), std::min<size_t>(texto.size(), 63));
}

void BorraVersionLeida()
{
    Versiones().leida = VersionFichero{};
    Versiones().leida.tamano = 0;
}

VersionFichero& VersionLeida() { return Versiones().leida; }
std::string TextoVersionLeida() { return Versiones().leida.Texto(); }
bool ObtenPermiteVersionPosterior() { return Versiones().permitePosterior; }
void PonPermiteVersionPosterior(bool permite) { Versiones().permitePosterior = permite; }

bool EsVersionPosterior(const VersionFichero& v)
{
    return std::memcmp(VersionPrograma().fecha.data(), v.fechaMinima.data(), 8) < 0;
}

} // namespace common
