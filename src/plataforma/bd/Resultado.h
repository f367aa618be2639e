#pragma once

#include "plataforma/bd/Valor.h"

#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// The whole result of a SELECT, read at once, with a cursor on one row.
// Fields are found by name ignoring case; the first column of that name wins.
class Resultado
{
public:
    Resultado() = default;
    Resultado(std::vector<std::string> columnas, std::vector<std::vector<Valor>> filas)
        : columnas_(std::move(columnas)), filas_(std::move(filas))
    {
    }

    int NumRegistros() const { return static_cast<int>(filas_.size()); }
    int NumCampos() const { return static_cast<int>(columnas_.size()); }
    const std::string& NombreCampo(int i) const { return columnas_.at(i); }
    // -1 when the result has no such field.
    int IndiceCampo(std::string_view nombre) const;

    // Cursor: Eof is true past the last row (and on an empty result).
    void Primero() { fila_ = 0; }
    void Siguiente()
    {
        if (fila_ < filas_.size())
            ++fila_;
    }
    bool Eof() const { return fila_ >= filas_.size(); }
    int Fila() const { return static_cast<int>(fila_); }
    void IrA(int fila) { fila_ = fila < 0 ? 0 : static_cast<size_t>(fila); }

    // Field of the current row; throws ErrorBD for an unknown field or past the end.
    const Valor& Campo(std::string_view nombre) const;
    const Valor& Campo(int indice) const;
    const Valor& En(int fila, int columna) const { return filas_.at(fila).at(columna); }

    // Moves the cursor to the first row whose field equals the value (texts compared
    // ignoring case when asked); the cursor stays where it was when none does.
    bool Locate(std::string_view campo, const Valor& valor, bool sinMayusculas = true);

private:
    std::vector<std::string> columnas_;
    std::vector<std::vector<Valor>> filas_;
    size_t fila_ = 0;
};

} // namespace plataforma
