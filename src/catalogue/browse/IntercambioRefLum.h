#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plataforma {
class TablaDbf;
}

namespace catalogue {

// A row of the exchange file as the linked browser's panel shows it.
struct FilaVistaRefLum {
    int Utilizadas = 0;
    std::string Referencia;
    std::string Codigos;
    double LumenEmerg = 0;
    std::string Catalogo; // the CATALOGO column; empty when the file has none
};

// A snapshot of REFLUM.DBF: its live rows ordered by reference. Nothing when the file
// cannot be read.
std::optional<std::vector<FilaVistaRefLum>> LeeVistaRefLum(const std::filesystem::path& fichero);

// The live record whose reference (and codes, when given and the file has them) equal
// these, ignoring case; -1 for none. Rows are never found by their number: Velmo packs
// the file.
int BuscaRegistroRefLum(const plataforma::TablaDbf& t, const std::string& referencia,
                        const std::optional<std::string>& codigos = std::nullopt);

// What an article or a set writes into its row, numbers as kept by the panel.
struct PasoRefLum {
    std::string Referencia;
    std::string Codigos;
    double LumenEmerg = 0;
    double LumenP = 0;
    std::string FichTarve = "0";
    std::string FichTarveP = "0";
    std::string Colocacion;
    double Price = 0;
    bool Calculable = false;
    int TDPVelmo = 0;
};

enum class ResultadoPaso {
    Escrito,   // a new row, or another catalogue's row written over
    Existe,    // the row is this catalogue's already: nothing written
    Rehusado,  // the user kept another catalogue's row in use
    Ilegible,  // the file could not be read whole: nothing written
    Error,     // the file could not be replaced
};

// Passes an article or a set: a new row, or another catalogue's row taken over (asking
// first, through `confirma`, when it is in use). The file is read, changed and replaced
// in one step; fields the file lacks are left out.
ResultadoPaso PasaARefLum(const std::filesystem::path& fichero, const PasoRefLum& paso,
                          const std::string& identificacion, const std::function<bool()>& confirma);

// Deletes the row of that reference and codes when no project item uses it; true when a
// row went.
bool BorraNoUsadaRefLum(const std::filesystem::path& fichero, const std::string& referencia,
                        const std::string& codigos);
// Deletes every unused row; how many went.
int BorraNoUsadasRefLum(const std::filesystem::path& fichero);

} // namespace catalogue
