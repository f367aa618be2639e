#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace common {

// A set of lighting objectives (each plan and project owns one; also each
// predefined set and the program-wide defaults). -1.0 means not given.
// Default-constructed it holds the built-in values.
struct Objetivos {
    std::string nombre;
    double luxPlano = 0.2;
    double luxPuntosSeguridad = 5.0;
    double luxRecorridos = 1.0;
    double uniformidadPlano = 40.0;
    double lumenesM2 = -1.0;
    double alturaPlano1 = 0.0;
    uint16_t reservadoObjetivos = 0;
    std::array<char, 8> tipoObjetivos = {'O', 'b', 'j', 'D', 'e', 'f', 0, 0};
    uint16_t tamanoObjetivos = 88;
    double alturaPlano2 = -1.0;        // exactly -1.0: one measuring plane
    double factorMantenimiento = -1.0; // exactly -1.0: no factor
    double uniformidadRecorridos = 40.0;

    bool operator==(const Objetivos&) const = default;
};

constexpr uint16_t kTamanoObjetivos = 88;

Objetivos ObjetivosIniciales();
// A copy of a set, or nothing for nothing.
std::optional<Objetivos> CopiaObjetivos(const Objetivos* o);
// Replaces the name by a copy ("" for null); -1 for a null field.
int PonNombreObjetivos(std::string* campo, const char* nombre);

// Sets of older versions carry only the first values: the rest take these.
void CompletaObjetivosAntiguos(Objetivos& o);

// The program-wide default objectives given to every new project (the
// built-in values until set).
const Objetivos& PonObjetivosPorDefecto(const Objetivos* o);
const Objetivos& ObtenObjetivosPorDefecto();
Objetivos CopiaObjetivosPorDefecto();

} // namespace common
