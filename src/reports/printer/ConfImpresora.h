#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

#include "plataforma/impresion/ContextoImpresora.h"
#include "plataforma/impresion/SistemaImpresion.h"

namespace plataforma {
struct PreparacionImpresora;
}

namespace reports {

// The printer names of a set-up: driver, device (the printer) and output (port or file).
struct NombresImpresora {
    std::string controlador;
    std::string dispositivo;
    std::string salida;
    bool operator==(const NombresImpresora&) const = default;
};

// The device-mode settings of a set-up, member by member as the line keeps them.
struct ModoImpresora {
    std::string nombreDispositivo; // at most 31 characters
    uint16_t versionFormato = 0x0401;
    uint16_t versionControlador = 0;
    uint16_t tamano = 156;
    uint16_t extraControlador = 0;
    uint32_t campos = 0;
    int16_t orientacion = 1; // 1 portrait, 2 landscape
    int16_t papel = 9;       // paper size code (9 = A4)
    int16_t largoPapel = 0;  // tenths of a millimetre
    int16_t anchoPapel = 0;
    int16_t escala = 100;
    int16_t copias = 1;
    int16_t bandeja = 0;
    int16_t calidad = 0;     // resolution in dots per inch when positive
    int16_t color = 1;       // 1 monochrome, 2 colour
    int16_t duplex = 1;      // 1 simplex, 2 long edge, 3 short edge
    int16_t resolucionY = 0;
    int16_t opcionTT = 0;
    int16_t intercalar = 0;
    std::string nombreFormulario; // at most 31 characters
    uint16_t pixelesLogicos = 0;
    uint32_t bitsPorPixel = 0, anchoPixeles = 0, altoPixeles = 0, opcionesPantalla = 0,
             frecuencia = 0, metodoICM = 0, intentoICM = 0, tipoSoporte = 0, tipoTramado = 0,
             reservado1 = 0, reservado2 = 0;
    // The driver's private bytes: not kept in the line, zero after reading.
    std::vector<uint8_t> privado;

    // Size of the block the system kept: 156 bytes and the driver's private ones.
    size_t TamanoBloque() const { return 156 + extraControlador; }
    bool operator==(const ModoImpresora&) const = default;
};

// A printer set-up kept as one line of text (the [ONDIX] IMPRESORA key): written after a
// confirmed print dialog, read before the next one and by the catalogue program.
class ConfImpresora {
public:
    // 0 written, 1 the line could not be written. Without a file, the shared settings file.
    int Graba(std::string_view seccion, std::string_view clave, const ModoImpresora& modo,
              const NombresImpresora& nombres,
              const std::optional<std::filesystem::path>& fichero = std::nullopt);
    // 0 when the record holds the set-up; 1 when the key is missing or empty or the line
    // is malformed.
    int Lee(std::string_view seccion, std::string_view clave,
            const std::optional<std::filesystem::path>& fichero = std::nullopt);

    // Each present only when the set-up was read whole.
    const ModoImpresora* DevMode() const { return completa_ ? &modo_ : nullptr; }
    const NombresImpresora* DevNames() const { return completa_ ? &nombres_ : nullptr; }
    std::optional<std::string> Controlador() const;
    std::optional<std::string> Dispositivo() const;
    std::optional<std::string> Salida() const;

    // The kept line as it stands, whole; empty when the key is missing. Without a file,
    // the shared settings file.
    static std::string LineaGuardada(std::string_view seccion, std::string_view clave,
                                     const std::optional<std::filesystem::path>& fichero = std::nullopt);

    // The line and its reading, on their own.
    static std::string Linea(const ModoImpresora& modo, const NombresImpresora& nombres);
    static bool LeeLinea(std::string_view linea, ModoImpresora& modo, NombresImpresora& nombres);

    // What the print system says of the set-up's printer (a PDF file always is there), so
    // that a stale set-up is found before a print dialog opens.
    plataforma::EstadoImpresora EstadoImpresora() const;
    // The set-up as the print dialog of the seam takes it (an empty one when none was
    // read), and the dialog's answer put over it: printer or PDF file, paper, orientation,
    // copies, colour, sides and collation.
    plataforma::PreparacionImpresora Preparacion() const;
    void PonPreparacion(const plataforma::PreparacionImpresora& p);
    static plataforma::PreparacionImpresora Preparacion(const ModoImpresora& modo,
                                                        const NombresImpresora& nombres);
    static void DesdePreparacion(const plataforma::PreparacionImpresora& p, ModoImpresora& modo,
                                 NombresImpresora& nombres);
    // The set-up's page settings put on a printer, and where its jobs go (nowhere when no
    // set-up was read); and the set-up taken from a printer.
    plataforma::DestinoImpresion Aplica(QPrinter& impresora) const;
    void PonImpresora(const QPrinter& impresora);
    static void DesdeImpresora(const QPrinter& impresora, ModoImpresora& modo,
                               NombresImpresora& nombres);

private:
    bool completa_ = false;
    ModoImpresora modo_;
    NombresImpresora nombres_;
};

} // namespace reports
