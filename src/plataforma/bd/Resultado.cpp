/*
 * Finds fields and rows in a query result already held in memory. Names are resolved by
 * IndiceCampo, ignoring case; Campo reads from the current row fila_, which Locate moves to a
 * match.
 */
#include "plataforma/bd/Resultado.h"

#include "plataforma/bd/Colacion.h"
#include "plataforma/bd/ErrorBD.h"

namespace plataforma {

// With repeated column names the first one wins.
int Resultado::IndiceCampo(std::string_view nombre) const
{
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (IgualesSinMayusculas(columnas_[i], nombre))
            return static_cast<int>(i);
    return -1;
}

const Valor& Resultado::Campo(std::string_view nombre) const
{
    const int i = IndiceCampo(nombre);
    if (i < 0)
        throw ErrorBD("Campo no encontrado: " + std::string(nombre));
    return Campo(i);
}

const Valor& Resultado::Campo(int indice) const
{
    // Checked first because an empty or finished result has no row to index.
    if (Eof())
        throw ErrorBD("No hay registro actual");
    if (indice < 0 || indice >= NumCampos())
        throw ErrorBD("Campo fuera de rango");
    return filas_[fila_][indice];
}

// Searches from the first row, not the current one; without a match the current row stays as it
// was.
bool Resultado::Locate(std::string_view campo, const Valor& valor, bool sinMayusculas)
{
    const int c = IndiceCampo(campo);
    if (c < 0)
        throw ErrorBD("Campo no encontrado: " + std::string(campo));
    for (size_t f = 0; f < filas_.size(); ++f) {
        const Valor& v = filas_[f][c];
        bool igual;
        // NULL matches only NULL, and a single text value is enough to compare both as text.
        if (v.EsNulo() || valor.EsNulo())
            igual = v.EsNulo() && valor.EsNulo();
        else if (v.EsTexto() || valor.EsTexto())
            igual = sinMayusculas ? IgualesSinMayusculas(v.ComoTexto(), valor.ComoTexto())
                                  : v.ComoTexto() == valor.ComoTexto();
        else
            igual = v.ComoReal() == valor.ComoReal();
        if (igual) {
            fila_ = f;
            return true;
        }
    }
    return false;
}

} // namespace plataforma
