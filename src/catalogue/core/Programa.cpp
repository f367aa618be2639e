/*
 * Keeps two pieces of process-wide state, the program's path and the linked-mode flag, and works
 * out the program's folder, its files, the language code and the numbers inside menu item names.
 * The path fills itself in on first read unless FijaRutaPrograma has already set one.
 * ArgumentosEnlazado only reports what it finds: the flag changes through PonModoEnlazado alone.
 */
#include "catalogue/core/Programa.h"

#include "common/Configuracion.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Resolutor.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

namespace catalogue {

namespace {

std::string ruta;
bool enlazado = false;

int EnteroEstricto(std::string_view texto, std::string_view nombre)
{
    long valor = 0;
    // The extractors pass an empty text for a name without the underscores they need, so a badly
    // shaped name and a bad number end in the same exception.
    if (texto.empty() || !plataforma::LeeEnteroC(texto, valor))
        throw std::invalid_argument("'" + std::string(nombre) + "' no es un nombre de familia válido");
    return static_cast<int>(valor);
}

} // namespace

const std::string& RutaPrograma()
{
    if (ruta.empty())
        ruta = RutaEjecutable();
    return ruta;
}

void FijaRutaPrograma(std::string r)
{
    // The Windows buffer held 399 characters.
    if (r.size() > 399)
        r.resize(399);
    ruta = std::move(r);
}

std::string RutaEjecutable()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::filesystem::path CarpetaPrograma()
{
    return plataforma::CarpetaPrograma();
}

std::filesystem::path FicheroPrograma(std::string_view nombre)
{
    return plataforma::RutaExistenteOIgual(CarpetaPrograma() / std::string(nombre));
}

bool ModoEnlazado()
{
    return enlazado;
}

void PonModoEnlazado(bool e)
{
    enlazado = e;
}

bool ArgumentosEnlazado(const std::vector<std::string>& argumentos)
{
    bool resultado = false;
    for (std::string a : argumentos) {
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
        if (a == "ondix")
            resultado = true;
    }
    return resultado;
}

std::string CodigoIdiomaInicial()
{
    std::string codigo = plataforma::LeeCadenaIni(FicheroPrograma(kFicheroCfg), "General", "IDIOMA_PROGRAMA", "", 399);
    // An empty value counts as missing, so a key that is present but blank also falls through to
    // the next source.
    if (codigo.empty())
        codigo = plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "IDIOMA", "", 399);
    if (codigo.empty())
        codigo = "ES";
    return codigo;
}

int ExtraeTipoArticulo(std::string_view nombre)
{
    const size_t primero = nombre.find('_');
    const size_t ultimo = nombre.rfind('_');
    if (primero == std::string_view::npos || ultimo <= primero)
        return EnteroEstricto({}, nombre);
    // In "CTACTM_3_12" the underscores sit at 6 and 8, so substr(7, 1) gives "3";
    // ExtraeTipoMaterial takes substr(9), "12".
    return EnteroEstricto(nombre.substr(primero + 1, ultimo - primero - 1), nombre);
}

int ExtraeTipoMaterial(std::string_view nombre)
{
    const size_t ultimo = nombre.rfind('_');
    if (ultimo == std::string_view::npos)
        return EnteroEstricto({}, nombre);
    return EnteroEstricto(nombre.substr(ultimo + 1), nombre);
}

} // namespace catalogue
