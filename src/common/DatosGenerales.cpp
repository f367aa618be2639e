/*
 * Keeps one block of program defaults in static storage and converts its author data to and from a
 * file of fixed layout. CargaDatosGenerales is the main path: it reads and decodes the author
 * file, then fills the block, or falls back to CreaDatosGenerales followed by
 * GrabaAutorPorDefecto. The block's objectives are a copy taken while loading, so a set installed
 * later by CargaObjetivosPorDefecto shows there only after a reload. LiberaDatosGenerales empties
 * the members but the block itself stays at the same address.
 */
#include "common/DatosGenerales.h"

#include "common/EspacioTrabajo.h"
#include "common/FicherosObjetivos.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"

#include <array>

namespace common {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagia = "FKWZ";
constexpr size_t kCampo = 256;

DatosGenerales& Global()
{
    static DatosGenerales d;
    return d;
}

std::function<bool(const fs::path&, std::string&)>& LecturaAutor()
{
    static std::function<bool(const fs::path&, std::string&)> lee;
    return lee;
}

// The order here is the order of the fields in the file, for writing and reading alike; changing
// it makes existing files decode into the wrong texts. The pointers refer into `a` and last only
// as long as it does.
std::array<std::string*, 7> Campos(DatosAutor& a)
{
    return {&a.proyectista, &a.empresa, &a.direccion, &a.localidad, &a.telefono, &a.fax, &a.mail};
}

void PonAutorActualDe(DatosAutor& a)
{
    PonAutorActual(a.proyectista.c_str(), a.empresa.c_str(), a.direccion.c_str(), a.localidad.c_str(),
                   a.telefono.c_str(), a.fax.c_str(), a.mail.c_str());
}

bool LeeFicheroAutor(const fs::path& fichero, std::string& bytes)
{
    if (LecturaAutor())
        return LecturaAutor()(fichero, bytes);
    return plataforma::LeeFichero(fichero, bytes);
}

// The objective sets and the projects found, the last two members of the block.
void CargaListas()
{
    DatosGenerales& d = Global();
    d.normativas = std::make_unique<Lista<Objetivos>>(CargaNormativas());
    // LeePathProy leaves an engaged but empty path when the INI key is missing, so both tests are
    // needed before falling back to the projects folder.
    const std::optional<fs::path>& pathProy = ObtenPathProy();
    d.proyectos = std::make_unique<ListaEntradasProyecto>(
        ListaProyectosDir(pathProy && !pathProy->empty() ? *pathProy : ObtenDirProyectos()));
}

} // namespace

DatosGenerales* ObtenDatosGenerales() { return &Global(); }

void InyectaLecturaAutor(std::function<bool(const fs::path&, std::string&)> lee) { LecturaAutor() = std::move(lee); }

fs::path FicheroAutorPorDefecto() { return plataforma::CarpetaPrograma() / "DATOS" / "ONDIX.CFG"; }

std::string CodificaAutor(const DatosAutor& autor)
{
    std::string bytes(kMagia);
    // Campos hands out non-const pointers, hence the copy of a const argument.
    DatosAutor copia = autor;
    for (const std::string* campo : Campos(copia)) {
        // The cut comes after the conversion, when a character is one byte, so it cannot split
        // one. Padding back to 256 then leaves at least one NUL: a text of 300 bytes keeps 255, a
        // text of 5 gets 251 NULs.
        std::string texto = plataforma::Utf8A1252(*campo).substr(0, kCampo - 1);
        texto.resize(kCampo, '\0');
        bytes += texto;
    }
    return bytes;
}

bool DecodificaAutor(std::string_view bytes, DatosAutor& autor)
{
    if (!bytes.starts_with(kMagia))
        return false;
    // Cleared only once the magic matches, so a false result leaves the caller's data untouched.
    autor = DatosAutor{};
    size_t posicion = kMagia.size();
    for (std::string* campo : Campos(autor)) {
        // A short file is accepted. With 300 bytes the first field takes bytes 4 to 259, the
        // second the 40 that remain, and the other five come out empty. A field without a NUL is
        // taken whole.
        std::string_view resto = posicion < bytes.size() ? bytes.substr(posicion, kCampo) : std::string_view();
        *campo = plataforma::A1252Utf8(resto.substr(0, resto.find('\0')));
        posicion += kCampo;
    }
    return true;
}

void CargaDatosGenerales()
{
    std::error_code ec;
    const fs::path fichero = FicheroAutorPorDefecto();
    fs::create_directories(fichero.parent_path(), ec);

    std::string bytes;
    DatosAutor autor;
    const bool existe = fs::exists(fichero, ec);
    const bool leido = existe && LeeFicheroAutor(fichero, bytes);
    // Decoding is tried only after a successful read; a failed read must not count as a foreign
    // file, or the file would be overwritten with empty texts.
    if (!existe || (leido && !DecodificaAutor(bytes, autor))) {
        CreaDatosGenerales();
        GrabaAutorPorDefecto();
        return;
    }
    // A file that exists but cannot be read now keeps its data for a later run.
    DatosGenerales& d = Global();
    d.autor = std::make_unique<DatosAutor>(leido ? autor : DatosAutor{});
    PonAutorActualDe(*d.autor);
    d.objetivos = std::make_unique<Objetivos>(CopiaObjetivosPorDefecto());
    CargaListas();
}

void CreaDatosGenerales()
{
    DatosGenerales& d = Global();
    d.autor = std::make_unique<DatosAutor>();
    CargaListas();
    d.objetivos = std::make_unique<Objetivos>(CopiaObjetivosPorDefecto());
}

// The author data are handed on even when the write fails, so the running program uses them either
// way.
bool GrabaAutorPorDefecto()
{
    DatosGenerales& d = Global();
    if (!d.autor)
        d.autor = std::make_unique<DatosAutor>();
    const bool escrito = plataforma::EscribeFicheroAtomico(FicheroAutorPorDefecto(), CodificaAutor(*d.autor));
    PonAutorActualDe(*d.autor);
    return escrito;
}

// Changes only the block in memory; the file and the data for new projects follow at the next
// GrabaAutorPorDefecto.
void PonAutorPorDefecto(const DatosAutor& datos) { Global().autor = std::make_unique<DatosAutor>(datos); }

void LiberaDatosGenerales() { Global() = DatosGenerales{}; }

void CargaObjetivosPorDefecto()
{
    const fs::path fichero = PonFicheroObjetivos(plataforma::CarpetaPrograma() / "DATOS" / "OBJET.DEF");
    std::error_code ec;
    fs::create_directories(fichero.parent_path(), ec);
    const bool existe = fs::exists(fichero, ec);
    std::string bytes;
    // False also for a file that cannot be read, which is why the write below asks
    // LeeObjetivosAntiguos as well.
    const bool forma = existe && plataforma::LeeFichero(fichero, bytes) && bytes.starts_with("FORM");
    const Objetivos objetivos = LeeFicheroObjetivos();
    // Only a missing file or a readable one of the older flat form is written
    // back; a damaged file keeps the user's bytes.
    if (!existe || (!forma && LeeObjetivosAntiguos()))
        GrabaObjetivosPorDefecto(&objetivos);
    PonObjetivosPorDefecto(&objetivos);
}

} // namespace common
