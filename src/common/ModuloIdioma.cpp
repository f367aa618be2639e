/*
 * Answers text lookups from two sources behind one interface: tables built into the program, and
 * maps filled from a language file. Loading reads the whole file and passes it to the parser,
 * which cuts it into lines, undoes the escapes and stores each text by number or by name. One
 * malformed line discards everything read so far, so a caller gets a complete module or null.
 */
#include "common/ModuloIdioma.h"

#include "common/TablaTextos.h"

#include "plataforma/base/EscrituraAtomica.h"

#include <charconv>

namespace common {

namespace {

class ModuloEspanol : public ModuloIdioma {
public:
    std::string Cadena(int id) const override
    {
        for (const TextoFijo& t : TablaTextosEspanol())
            if (t.id == id)
                return t.texto;
        // Reached only when the first table lacks the id, so the first table wins when both have
        // it.
        for (const TextoFijo& t : CadenasExtraEspanol())
            if (t.id == id)
                return t.texto;
        return {};
    }

    bool Recurso(std::string_view nombre, std::string& texto) const override
    {
        for (const TextoNombrado& t : TablaTextosNombrados())
            if (nombre == t.nombre) {
                // Written only on a match: after a false result the caller's text is as it was.
                texto = t.texto;
                return true;
            }
        return false;
    }
};

} // namespace

const ModuloIdioma& ModuloPropio()
{
    static const ModuloEspanol modulo;
    return modulo;
}

std::string DesescapaTextoIdioma(std::string_view texto)
{
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        char c = texto[i];
        // A backslash that ends the text has nothing to escape and is kept. "C:\dir" also stays
        // whole, but "C:\new" turns its "\n" into a line break.
        if (c == '\\' && i + 1 < texto.size()) {
            char s = texto[i + 1];
            if (s == 'n' || s == 't' || s == '\\' || s == '"') {
                r += s == 'n' ? '\n' : s == 't' ? '\t' : s;
                // The escaped character is consumed too; otherwise the second backslash of "\\n"
                // would start a new escape and give a line break.
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

std::string EscapaTextoIdioma(std::string_view texto)
{
    std::string r;
    r.reserve(texto.size());
    for (char c : texto) {
        switch (c) {
        case '\n': r += "\\n"; break;
        case '\t': r += "\\t"; break;
        // Doubling the backslash keeps the round trip exact: a backslash followed by the letter n
        // must not read back as a line break.
        case '\\': r += "\\\\"; break;
        case '"': r += "\\\""; break;
        default: r += c;
        }
    }
    return r;
}

std::string ModuloFicheroIdioma::Cadena(int id) const
{
    auto it = cadenas_.find(id);
    return it == cadenas_.end() ? std::string() : it->second;
}

bool ModuloFicheroIdioma::Recurso(std::string_view nombre, std::string& texto) const
{
    auto it = recursos_.find(nombre);
    if (it == recursos_.end())
        return false;
    texto = it->second;
    return true;
}

std::unique_ptr<ModuloFicheroIdioma> ModuloFicheroIdioma::Carga(const std::filesystem::path& fichero)
{
    std::string contenido;
    if (!plataforma::LeeFichero(fichero, contenido))
        return nullptr;
    return Interpreta(contenido);
}

std::unique_ptr<ModuloFicheroIdioma> ModuloFicheroIdioma::Interpreta(std::string_view contenido)
{
    auto modulo = std::make_unique<ModuloFicheroIdioma>();
    size_t pos = 0;
    while (pos < contenido.size()) {
        size_t fin = contenido.find('\n', pos);
        if (fin == std::string_view::npos)
            fin = contenido.size();
        std::string_view linea = contenido.substr(pos, fin - pos);
        // After a last line without a line break this lies past the end, which stops the loop.
        pos = fin + 1;
        if (!linea.empty() && linea.back() == '\r')
            linea.remove_suffix(1);
        if (linea.empty() || linea.front() == '#')
            continue;
        size_t tab = linea.find('\t');
        // An empty key is refused here, which also makes the front() below valid.
        if (tab == std::string_view::npos || tab == 0)
            return nullptr;
        std::string_view clave = linea.substr(0, tab);
        std::string texto = DesescapaTextoIdioma(linea.substr(tab + 1));
        if (clave.front() >= '0' && clave.front() <= '9') {
            int id = 0;
            auto [p, ec] = std::from_chars(clave.data(), clave.data() + clave.size(), id);
            // The whole key must be a number that fits: "12a" stops at the "a" and fails, as does
            // an overflow. "-5" never gets here, since its first character makes it a name.
            if (ec != std::errc() || p != clave.data() + clave.size())
                return nullptr;
            // A repeated id or name replaces the earlier text.
            modulo->cadenas_[id] = std::move(texto);
        } else {
            modulo->recursos_[std::string(clave)] = std::move(texto);
        }
    }
    return modulo;
}

} // namespace common
