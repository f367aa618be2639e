/*
 * Keeps the message texts and the named texts in two tables in memory, each filled from the
 * built-in ones on first use. Lookups scan them in order. A language load overwrites entries in
 * place and adds none, so an entry the module lacks keeps the text it had, even one from an
 * earlier module. A reset swaps in freshly built tables.
 */
#include "common/Textos.h"

#include "common/Cadenas.h"
#include "common/ModuloIdioma.h"
#include "common/TablaTextos.h"
#include "plataforma/base/Texto1252.h"

#include <vector>

namespace common {

namespace {

struct Par {
    int id;
    std::string texto;
};

struct Nombrado {
    std::string nombre;
    std::string texto;
};

std::vector<Par> TablaInicial()
{
    std::vector<Par> t;
    for (const TextoFijo& f : TablaTextosEspanol())
        t.push_back({f.id, f.texto});
    return t;
}

std::vector<Nombrado> NombradosIniciales()
{
    std::vector<Nombrado> n;
    for (const TextoNombrado& f : TablaTextosNombrados())
        n.push_back({f.nombre, f.inicial});
    return n;
}

std::vector<Par>& Tabla()
{
    static std::vector<Par> tabla = TablaInicial();
    return tabla;
}

std::vector<Nombrado>& Nombrados()
{
    static std::vector<Nombrado> nombrados = NombradosIniciales();
    return nombrados;
}

} // namespace

const std::string& TextoPorId(int id)
{
    // Static because a reference is returned: the empty string must outlive the call.
    static const std::string vacio;
    for (const Par& p : Tabla())
        if (p.id == id)
            return p.texto;
    return vacio;
}

std::string TextoConMotivo(int id, const std::string& motivo)
{
    return motivo.empty() ? TextoPorId(id) : TextoPorId(id) + "\n\n" + motivo;
}

std::string ObtenTextoRecurso(std::string_view nombre)
{
    for (const Nombrado& n : Nombrados())
        if (n.nombre == nombre)
            return n.texto;
    return std::string(nombre);
}

void CargaTextos(const ModuloIdioma& modulo)
{
    for (Par& p : Tabla()) {
        std::string texto = modulo.Cadena(p.id);
        // The load buffer of a string holds 255 characters and the NUL.
        texto = plataforma::CortaCaracteres(texto, 255);
        if (!texto.empty())
            p.texto = std::move(texto);
    }
    CargaTextosRecurso(modulo);
}

void CargaTextosRecurso(const ModuloIdioma& modulo)
{
    for (Nombrado& n : Nombrados()) {
        std::string texto;
        if (modulo.Recurso(n.nombre, texto))
            n.texto = std::move(texto);
    }
}

void RestableceTextos()
{
    // The old strings go with the old table, so references got from TextoPorId end here.
    Tabla() = TablaInicial();
    Nombrados() = NombradosIniciales();
}

} // namespace common
