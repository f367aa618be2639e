#include "common/CopiasProyecto.h"

#include "common/AutorCarpeta.h"
#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/Proyecto.h"
#include "common/SondaDirectorio.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/LecturaAjena.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace common {

namespace {

constexpr size_t kAzar = 6; // the characters mkdtemp puts in place of XXXXXX
// A copy's list of names: far more than the plans a project holds.
constexpr size_t kTamanoMaximoLista = 16 << 20;

// The project folder a hidden copy belongs to; empty when the name is no copy's.
std::string CarpetaDeCopia(std::string_view nombre)
{
    if (nombre.size() <= 1 + kAzar || nombre.front() != '.')
        return {};
    const std::string_view resto = nombre.substr(1, nombre.size() - 1 - kAzar);
    for (const std::string_view sufijo : {kSufijoCopiaNueva, kSufijoCopiaVieja})
        if (resto.size() > sufijo.size() && resto.ends_with(sufijo))
            return std::string(resto.substr(0, resto.size() - sufijo.size()));
    return {};
}

// The copies beside the folders of `padre`, by the name of their folder.
std::map<std::string, std::vector<fs::path>> CopiasEn(const fs::path& padre)
{
    std::map<std::string, std::vector<fs::path>> copias;
    std::error_code ec;
    for (fs::directory_iterator it(padre, ec), fin; !ec && it != fin; it.increment(ec))
        if (std::string c = CarpetaDeCopia(it->path().filename().string()); !c.empty() && EsCarpetaReal(*it))
            copias[std::move(c)].push_back(it->path());
    return copias;
}

bool EsCopiaInterior(std::string_view nombre)
{
    const std::string_view prefijo = kSufijoCopiaNueva;
    return nombre.size() == prefijo.size() + kAzar && nombre.starts_with(prefijo);
}

bool EsFicheroDeControl(std::string_view nombre)
{
    return nombre == kMarcaCopiaIncompleta || nombre == kBloqueoCopia || nombre == kListaCopia
           || nombre == kAutorCarpeta;
}

// A name a copy's list may give: a file right in the copy that a save wrote,
// never one that leads elsewhere nor one of the copy's own control files.
bool EsNombreDeLista(std::string_view nombre)
{
    return !nombre.empty() && nombre != "." && nombre != ".." && nombre.find('/') == std::string_view::npos
           && nombre.find('\0') == std::string_view::npos && !EsFicheroDeControl(nombre);
}

std::vector<std::string> Lineas(const std::string& texto)
{
    std::vector<std::string> r;
    size_t i = 0;
    while (i < texto.size()) {
        const size_t fin = std::min(texto.find('\n', i), texto.size());
        if (fin > i)
            r.emplace_back(texto.substr(i, fin - i));
        i = fin + 1;
    }
    return r;
}

bool TieneProyecto(const fs::path& dir)
{
    std::error_code ec;
    return fs::is_regular_file(dir / NombreFicheroProyecto(), ec);
}

// When the copy holds every file of its save: the time its project file was
// written, which tells the newest save.
std::optional<fs::file_time_type> CopiaCompleta(const fs::path& copia)
{
    std::error_code ec;
    if (fs::exists(copia / kMarcaCopiaIncompleta, ec) || !LeeNombreProyecto(copia / NombreFicheroProyecto()))
        return std::nullopt;
    const fs::file_time_type t = fs::last_write_time(copia / NombreFicheroProyecto(), ec);
    return ec ? std::nullopt : std::optional(t);
}

// A save moves the project's sub-folders into its new copy before the swap:
// those the folder lacks go back before the copy is removed.
void Quita(const fs::path& copia, const fs::path& dir)
{
    std::error_code ec;
    std::vector<fs::path> subcarpetas;
    for (fs::directory_iterator it(copia, ec), fin; !ec && it != fin; it.increment(ec))
        if (EsCarpetaReal(*it))
            subcarpetas.push_back(it->path());
    for (const fs::path& s : subcarpetas)
        if (!fs::exists(fs::symlink_status(dir / s.filename(), ec)))
            std::rename(s.c_str(), (dir / s.filename()).c_str());
    BorraArbolDirectorio(copia);
}

} // namespace

fs::path PlantillaCopiaProyecto(const fs::path& dir, const char* sufijo)
{
    return dir.parent_path() / ("." + dir.filename().string() + sufijo + std::string(kAzar, 'X'));
}

fs::path PlantillaCopiaInterior(const fs::path& dir)
{
    return dir / (kSufijoCopiaNueva + std::string(kAzar, 'X'));
}

plataforma::InstanciaUnica BloqueaCopia(const fs::path& copia)
{
    // Readable and writable as the folder's other files are, so that a
    // copy left by a kill can be tidied by another user of a shared folder.
    return plataforma::InstanciaUnica::EnFichero(copia / kBloqueoCopia, 0666);
}

bool CopiaLibre(const plataforma::InstanciaUnica& bloqueo)
{
    return bloqueo.Tomada() || bloqueo.SinBloqueos();
}

std::optional<plataforma::InstanciaUnica> TomaCopiaSobrante(const fs::path& copia)
{
    // A live save's copy does not even get a lock file: the save removing
    // it would find the folder no longer empty.
    if (CarpetaDeProgramaVivo(copia))
        return std::nullopt;
    std::error_code ec;
    const bool teniaBloqueo = fs::exists(fs::symlink_status(copia / kBloqueoCopia, ec));
    // Read before the lock file changes the folder.
    const auto cambio = UltimoCambioCarpeta(copia);
    plataforma::InstanciaUnica bloqueo = BloqueaCopia(copia);
    if (bloqueo.Tomada())
        return bloqueo;
    if (!bloqueo.SinBloqueos())
        return std::nullopt;
    if (!teniaBloqueo)
        FechaBloqueoHecho(copia / kBloqueoCopia, cambio);
    if (CarpetaAbandonada(copia))
        return bloqueo;
    return std::nullopt;
}

void QuitaCopiaPropia(const fs::path& copia)
{
    std::error_code ec;
    for (int intento = 0; intento < 3 && fs::exists(fs::symlink_status(copia, ec)); ++intento) {
        std::vector<fs::path> entradas;
        for (fs::directory_iterator it(copia, ec), fin; !ec && it != fin; it.increment(ec))
            if (it->path().filename() != kAutorCarpeta)
                entradas.push_back(it->path());
        for (const fs::path& e : entradas)
            fs::remove_all(e, ec);
        fs::remove(copia / kAutorCarpeta, ec);
        fs::remove(copia, ec);
    }
}

void QuitaMarcasCopia(const fs::path& carpeta)
{
    std::error_code ec;
    fs::remove(carpeta / kBloqueoCopia, ec);
    fs::remove(carpeta / kAutorCarpeta, ec);
    // Else a save made inside the folder would take it for its own list.
    fs::remove(carpeta / kListaCopia, ec);
}

std::vector<std::string> FicherosDeCopia(const fs::path& copia)
{
    std::vector<std::string> nombres;
    std::error_code ec;
    for (fs::directory_iterator it(copia, ec), fin; !ec && it != fin; it.increment(ec))
        if (std::string n = it->path().filename().string();
            !EsFicheroDeControl(n) && !plataforma::EsTemporalEscritura(n) && it->is_regular_file(ec))
            nombres.push_back(std::move(n));
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

bool PonCopiaInteriorEnSitio(const fs::path& copia, const fs::path& dir,
                             const std::function<int(const fs::path&, const fs::path&)>& renombra)
{
    const fs::path lista = copia / kListaCopia;
    std::string texto;
    std::error_code ec;
    // Read as another program's (a pipe or a huge file under its name is no
    // list); only a missing list is made anew.
    if (!plataforma::LeeFicheroAjeno(lista, texto, kTamanoMaximoLista)) {
        if (fs::exists(fs::symlink_status(lista, ec)))
            return false;
        texto.clear();
        for (const std::string& n : FicherosDeCopia(copia))
            texto += n + "\n";
        if (!plataforma::EscribeFicheroAtomico(lista, texto))
            return false;
    }
    const std::vector<std::string> nombres = Lineas(texto);
    // Anyone who can write in the folder can write the list: one that names
    // anything but a plain file of the copy (one moved already is gone from
    // it) is no list, and nothing is moved.
    for (const std::string& n : nombres) {
        if (!EsNombreDeLista(n))
            return false;
        const fs::file_status st = fs::symlink_status(copia / n, ec);
        if (fs::exists(st) && !fs::is_regular_file(st))
            return false;
    }
    // Those already moved by an earlier attempt are in place.
    for (const std::string& n : nombres)
        if (fs::exists(fs::symlink_status(copia / n, ec)) && renombra(copia / n, dir / n) != 0)
            return false;
    std::vector<fs::path> sobran;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec))
        if (it->is_regular_file(ec)
            && std::find(nombres.begin(), nombres.end(), it->path().filename().string()) == nombres.end())
            sobran.push_back(it->path());
    for (const fs::path& p : sobran)
        fs::remove(p, ec);
    return true;
}

namespace {

// The folders right in `dir` whose names `es` takes, found before any is touched.
std::vector<fs::path> CarpetasDe(const fs::path& dir, bool (*es)(std::string_view))
{
    std::vector<fs::path> r;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec))
        if (es(it->path().filename().string()) && EsCarpetaReal(*it))
            r.push_back(it->path());
    return r;
}

// The copies inside `dir`: one whose files were being put in place is
// finished, one that had not begun goes.
void RecogeCopiasInteriores(const fs::path& dir)
{
    std::error_code ec;
    for (const fs::path& c : CarpetasDe(dir, EsCopiaInterior)) {
        const std::optional<plataforma::InstanciaUnica> bloqueo = TomaCopiaSobrante(c);
        if (!bloqueo)
            continue;
        if (fs::exists(c / kListaCopia, ec)
            && !PonCopiaInteriorEnSitio(c, dir, [](const fs::path& o, const fs::path& d) {
                   return std::rename(o.c_str(), d.c_str()) == 0 ? 0 : 1;
               }))
            continue;
        BorraArbolDirectorio(c);
    }
}

// The folder probe's folders a kill left in `dir`: empty but for their maker's name.
void RecogeSondas(const fs::path& dir)
{
    std::error_code ec;
    for (const fs::path& s : CarpetasDe(dir, EsNombreSonda)) {
        bool vacia = true;
        for (fs::directory_iterator it(s, ec), fin; !ec && it != fin; it.increment(ec))
            vacia = vacia && it->path().filename() == kAutorCarpeta;
        if (ec || !vacia || !CarpetaAbandonada(s))
            continue;
        fs::remove(s / kAutorCarpeta, ec);
        fs::remove(s, ec);
    }
}

CopiasSobrantes Recoge(const fs::path& dir, std::vector<fs::path> copias)
{
    RecogeSondas(dir);
    RecogeCopiasInteriores(dir);
    if (copias.empty())
        return CopiasSobrantes::Ninguna;
    // Each copy is touched only under its lock, held until it is gone or in place.
    std::vector<fs::path> libres;
    std::vector<plataforma::InstanciaUnica> bloqueos;
    for (fs::path& c : copias)
        if (std::optional<plataforma::InstanciaUnica> b = TomaCopiaSobrante(c)) {
            libres.push_back(std::move(c));
            bloqueos.push_back(std::move(*b));
        }
    CopiasSobrantes r = CopiasSobrantes::Quitadas;
    std::optional<size_t> repuesta;
    if (!TieneProyecto(dir)) {
        fs::file_time_type hora;
        for (size_t i = 0; i < libres.size(); ++i)
            if (const auto t = CopiaCompleta(libres[i]); t && (!repuesta || *t > hora)) {
                repuesta = i;
                hora = *t;
            }
        // A rename takes the place of a missing or empty folder, never of one with files.
        if (!repuesta || std::rename(libres[*repuesta].c_str(), dir.c_str()) != 0)
            return CopiasSobrantes::Retenidas;
        QuitaMarcasCopia(dir);
        r = CopiasSobrantes::Repuesta;
    }
    for (size_t i = 0; i < libres.size(); ++i)
        if (i != repuesta)
            Quita(libres[i], dir);
    return r;
}

} // namespace

CopiasSobrantes RecogeCopiasSobrantes(const fs::path& dir)
{
    std::map<std::string, std::vector<fs::path>> copias = CopiasEn(dir.parent_path());
    return Recoge(dir, std::move(copias[dir.filename().string()]));
}

std::vector<std::string> RecogeCopiasSobrantesDir(const fs::path& dirProyectos)
{
    RecogeSondas(dirProyectos);
    std::map<std::string, std::vector<fs::path>> copias = CopiasEn(dirProyectos);
    // Every project folder may hold copies of its own.
    std::error_code ec;
    for (fs::directory_iterator it(dirProyectos, ec), fin; !ec && it != fin; it.increment(ec))
        if (std::string c = it->path().filename().string(); !c.starts_with('.') && EsCarpetaReal(*it))
            copias[std::move(c)];
    std::vector<std::string> repuestas;
    for (auto& [c, suyas] : copias)
        if (Recoge(dirProyectos / c, std::move(suyas)) == CopiasSobrantes::Repuesta)
            repuestas.push_back(c);
    return repuestas;
}

} // namespace common
