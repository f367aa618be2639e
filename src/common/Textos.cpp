#include "common/Textos.h"

#include "common/ModuloIdioma.h"
#include "common/TablaTextos.h"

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

// The load buffer of a string holds 255 characters and the NUL.
void CortaA255Caracteres(std::string& texto)
{
    size_t caracteres = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80)
            continue;
        if (++caracteres > 255) {
            texto.resize(i);
            return;
        }
    }
}

} // namespace

const std::string& TextoPorId(int id)
{
    static const std::string vacio;
    for (const Par& p : Tabla())
        if (p.id == id)
            return p.texto;
    return vacio;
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
        CortaA255Caracteres(texto);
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
    Tabla() = TablaInicial();
    Nombrados() = NombradosIniciales();
}

} // namespace common
