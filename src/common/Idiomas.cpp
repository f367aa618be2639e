/*
 * Keeps one program-wide table of languages and the row in use, and loads that row's texts,
 * currency names and Qt translation. The choice travels through the configuration file:
 * CambiaIdioma writes the new code there and runs InicializaIdioma again, which reads it back,
 * checks which module files exist and falls back to the first row when the chosen one does not
 * load. The help and resource queries read the same state and use the first row until a language
 * has been chosen.
 */
#include "common/Idiomas.h"

#include "common/Configuracion.h"
#include "common/ModuloIdioma.h"
#include "common/Monedas.h"
#include "common/Proyecto.h"
#include "common/Textos.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/base/TraduccionQt.h"

namespace common {

namespace {

struct FilaFija {
    const char* codigo;
    const char* nombre;
};

const FilaFija kFilas[] = {
    {"ES", "Español"},   {"EN", "English"},    {"EU", "Euskara"},  {"DE", "Deutsch"},
    {"FR", "Français"},  {"IT", "Italiano"},   {"NL", "Nederlands"}, {"DA", "Dansk"},
    {"CA", "Català"},    {"GL", "Galego"},     {"CS", "Czech"},    {"FI", "Suomi"},
    {"HU", "Magyar"},    {"NO", "Norsk"},      {"PL", "Polski"},   {"PT", "Portugues"},
    {"RO", "Romanian"},  {"SK", "Slovak"},     {"SL", "Slovensky"}, {"HR", "Hrvatski"},
    {"SR", "Servian"},   {"SV", "Svenska"},    {"TR", "Turkish"},
};

std::vector<Idioma> TablaInicial()
{
    std::vector<Idioma> tabla;
    for (const FilaFija& f : kFilas) {
        std::string base = "velmo_";
        // Lowers A to Z only, so codes must be upper-case ASCII: "EN" gives "velmo_en.lng" and
        // "velmo_en.html".
        for (const char* c = f.codigo; *c; ++c)
            base += static_cast<char>(*c - 'A' + 'a');
        tabla.push_back({f.codigo, f.nombre, base + ".lng", base + ".html", 1, nullptr});
    }
    return tabla;
}

struct Estado {
    std::vector<Idioma> tabla = TablaInicial();
    // An index into tabla once set; code that may run earlier must map -1 to row 0 before
    // indexing.
    int actual = -1;
    AvisosIdioma avisos;
};

Estado& Global()
{
    static Estado estado;
    return estado;
}

std::shared_ptr<const ModuloIdioma> ModuloPrograma()
{
    // The program's own module lives as long as the program: no ownership.
    return std::shared_ptr<const ModuloIdioma>(&ModuloPropio(), [](const ModuloIdioma*) {});
}

// An empty result means the row's module file was not found, which is what marks a language
// unavailable.
std::optional<std::filesystem::path> FicheroDeFila(const Idioma& fila)
{
    return plataforma::ResuelveSinMayusculas(plataforma::CarpetaPrograma() / fila.biblioteca);
}

void EscribeIdioma(const char* codigo)
{
    plataforma::EscribeCadenaIni(FicheroConfiguracion(), "ONDIX", "IDIOMA", codigo);
}

} // namespace

const std::vector<Idioma>& ObtenTablaIdiomas() { return Global().tabla; }

int ObtenIdiomaActual() { return Global().actual; }

void InicializaIdioma()
{
    Estado& e = Global();
    const auto ini = FicheroConfiguracion();
    std::string valor = plataforma::LeeCadenaIni(ini, "ONDIX", "IDIOMA", "", 255);
    if (valor.empty()) {
        EscribeIdioma("ES");
        valor = plataforma::LeeCadenaIni(ini, "ONDIX", "IDIOMA", "", 255);
    }
    // The first row is never compared: "ES" is what no other row matches.
    for (size_t i = 1; i < e.tabla.size(); ++i) {
        Idioma& fila = e.tabla[i];
        // An exact match, case included, unlike the one in CargaTextosCodigo.
        if (fila.codigo == valor)
            e.actual = static_cast<int>(i);
        fila.disponible = FicheroDeFila(fila) ? 1 : 0;
    }
    // On a later call an unmatched code keeps the row already in use, so row 0 is taken here only
    // when none was set.
    if (e.actual < 0)
        e.actual = 0;

    Idioma& fila = e.tabla[e.actual];
    if (e.actual != 0 && fila.disponible && !fila.modulo) {
        if (auto fichero = FicheroDeFila(fila))
            fila.modulo = ModuloFicheroIdioma::Carga(*fichero);
    }
    // Row 0 passes here too, so a setting such as "XX" that matched no row at start-up is
    // rewritten as "ES". After this block the row in use has a module, which the dereference below
    // relies on.
    if (e.actual == 0 || !fila.disponible || !fila.modulo) {
        e.actual = 0;
        e.tabla[0].modulo = ModuloPrograma();
        EscribeIdioma("ES");
    }

    const ModuloIdioma& modulo = *e.tabla[e.actual].modulo;
    CargaTextos(modulo);
    CargaMonedas(modulo);
    plataforma::PonTraduccionQt(e.tabla[e.actual].codigo);
}

int CambiaIdioma(int indice)
{
    Estado& e = Global();
    if (indice < 0 || indice >= static_cast<int>(e.tabla.size()) || indice == e.actual ||
        !e.tabla[indice].disponible)
        return 0;
    if (e.avisos.marcaMenu)
        e.avisos.marcaMenu(e.actual, indice);
    EscribeIdioma(e.tabla[indice].codigo.c_str());
    // Needed for a switch to row 0: InicializaIdioma never matches "ES" and would otherwise stay
    // on the old row. It also makes FicheroAyudaIdioma below give the new language's page.
    e.actual = indice;
    if (e.avisos.cierraAyuda)
        e.avisos.cierraAyuda(FicheroAyudaIdioma());
    InicializaIdioma();
    // A module that would not load left Spanish in place: the menu follows.
    if (e.actual != indice && e.avisos.marcaMenu)
        e.avisos.marcaMenu(indice, e.actual);
    if (e.avisos.repintaTrabajo)
        e.avisos.repintaTrabajo();
    // New projects and plans are named in the new language.
    PonNombresPorDefecto(TextoPorId(2), TextoPorId(2));
    return 0;
}

void CargaTextosCodigo(std::string_view codigo)
{
    // Comes first so that an unknown code, or a module that does not load, still leaves the
    // built-in texts and not those of an earlier language.
    RestableceTextos();
    for (const Idioma& fila : Global().tabla) {
        if (!plataforma::IgualesSinMayusculas(fila.codigo, codigo))
            continue;
        if (const auto fichero = FicheroDeFila(fila))
            if (const auto modulo = ModuloFicheroIdioma::Carga(*fichero))
                CargaTextos(*modulo);
        return;
    }
}

// The row in use is kept, but its module pointer becomes null, and ModuloRecursosIdioma then
// answers with the program's own module.
void LiberaIdiomas()
{
    Estado& e = Global();
    for (size_t i = 1; i < e.tabla.size(); ++i)
        e.tabla[i].modulo.reset();
}

std::filesystem::path FicheroAyudaIdioma()
{
    const Estado& e = Global();
    const Idioma& fila = e.tabla[e.actual < 0 ? 0 : e.actual];
    const auto ruta = plataforma::CarpetaPrograma() / fila.ayuda;
    // When nothing is found the plain path is returned, so callers get a path in either case.
    return plataforma::ResuelveSinMayusculas(ruta).value_or(ruta);
}

const ModuloIdioma& ModuloRecursosIdioma()
{
    const Estado& e = Global();
    if (e.actual < 0 || !e.tabla[e.actual].modulo)
        return ModuloPropio();
    return *e.tabla[e.actual].modulo;
}

plataforma::ModuloRecursos RecursosIdioma()
{
    const Estado& e = Global();
    auto carpeta = [](const Idioma& fila) {
        // "velmo_en.lng" gives the folder "velmo_en_recursos".
        return plataforma::CarpetaPrograma() /
               (std::filesystem::path(fila.biblioteca).stem().string() + "_recursos");
    };
    const auto propia = plataforma::ResuelveSinMayusculas(carpeta(e.tabla[e.actual < 0 ? 0 : e.actual]));
    std::error_code ec;
    // The error_code overload makes a failed check count as no folder instead of throwing.
    if (propia && std::filesystem::is_directory(*propia, ec))
        return plataforma::ModuloRecursos(*propia);
    return plataforma::ModuloRecursos(plataforma::ResuelveSinMayusculas(carpeta(e.tabla[0]))
                                          .value_or(carpeta(e.tabla[0])));
}

void InstalaAvisosIdioma(AvisosIdioma avisos) { Global().avisos = std::move(avisos); }

void ReiniciaIdiomas()
{
    // Drops the installed callbacks along with the table and its modules, so InstalaAvisosIdioma
    // has to be called again.
    Global() = Estado{};
    plataforma::PonTraduccionQt("");
}

} // namespace common
