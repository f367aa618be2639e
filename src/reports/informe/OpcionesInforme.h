#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace reports {

// The report's 24 option flags, kept program-wide and in DATOS/INFORME.CFG beside
// the program (96 bytes, each word little-endian), so a report starts from the last choice.
struct OpcionesInforme {
    static constexpr size_t kPalabras = 24;
    static constexpr size_t kTamanoFichero = kPalabras * 4;

    enum Palabra : size_t {
        Cabecera = 0, NotaAdicional = 1, ListadoPlanos = 2, PlanoTramas = 3, Isolux = 4,
        Recorrido = 5, PresupuestoPlano = 7, SituacionProductos = 8, PresupuestoProyecto = 11,
        FichasTecnicas = 12, CopiaSituacion1 = 13, CopiaSituacion2 = 14,
        ResultadoVolumetrico = 15, PuntosSeguridad = 16, DisenoAlumbrado = 17,
        Antipanico = 18, Evacuacion = 19, Observaciones = 20, DatosCalculados = 21,
        DefAngulos = 22, NotaPuestaEnMarcha = 23
    };

    std::array<uint32_t, kPalabras> palabra{};

    bool operator==(const OpcionesInforme&) const = default;
    bool Activa(Palabra p) const { return palabra[p] != 0; }

    static OpcionesInforme PorDefecto();
    // The program-wide copy.
    static OpcionesInforme Actual();
    // Reads the file into the program-wide copy and the record. A missing file gives
    // 24 zero words and leaves the program-wide copy as it was; a short one is read as
    // far as it goes, words 13 and 14 copy word 8 and 15 to 23 come from the
    // program-wide copy. Returns the record.
    static OpcionesInforme Carga(OpcionesInforme& registro);
    // Replaces the file whole and makes the record the program-wide copy, also when
    // the file cannot be written; true when it was written.
    static bool Graba(OpcionesInforme registro);
    // Back to the defaults (start of a run, of a test).
    static void Restablece();
};

std::filesystem::path FicheroOpcionesInforme();

// The target of the report being prepared, for the whole run: 0 printed, 1 RTF. The
// report commands set it first; the options dialog reads it.
uint8_t InformeEnRTF();
void PonInformeEnRTF(uint8_t rtf);

// The observations note of the open project: OBSERVACIONES.TXT in the work folder,
// Windows-1252 on disk. No text leaves the file empty; false when it was not written.
bool GrabaObservaciones(std::optional<std::string_view> texto);
// Nothing when the file is missing, unreadable or empty.
std::optional<std::string> LeeObservaciones();

// Tests make the writes of INFORME.CFG and OBSERVACIONES.TXT fail (tests may run as
// root): the function writes in place of the plain write; an empty one puts it back.
using EscrituraInforme = std::function<bool(const std::filesystem::path&, std::string_view)>;
void InyectaEscrituraInforme(EscrituraInforme escribe);

} // namespace reports
