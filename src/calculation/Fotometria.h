#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace calculation {

// Layout of a photometric file (little-endian, packed): 512 bytes of text, the sensor
// distance, the equator's point count E, the step between parallels in radians, three
// fields not interpreted, then one block per parallel {i16 n, f64 step in radians, f64[n]}.
// Values are intensities per 1000 lm; the last parallel holds E + 1 points.
inline constexpr long kFotoDistancia = 512;
inline constexpr long kFotoPuntosEcuador = 520;
inline constexpr long kFotoPasoParalelos = 522;
inline constexpr long kFotoBloques = 542;

// Full path of a photometric file: the project's DISTLUM folder when the project has been
// saved and holds it, else the working catalogue's folder when it holds it, else DATOS/FOTO.
struct CarpetasFotometria {
    std::optional<std::filesystem::path> distlumProyecto;
    std::optional<std::filesystem::path> catalogo;
    std::filesystem::path datosFoto;
};
std::optional<std::filesystem::path> RutaDistribucionLuminosa(const char* nombre, const CarpetasFotometria& carpetas);

// 0 well formed, 1 bad structure, 2 the file cannot be opened.
int ValidaFotometria(const std::filesystem::path& ruta);

// An open photometric file: every value is read from the file when it is asked for.
class Fotometria {
public:
    Fotometria(std::FILE* f, std::filesystem::path ruta, long tamano);
    ~Fotometria();
    Fotometria(const Fotometria&) = delete;
    Fotometria& operator=(const Fotometria&) = delete;
    std::FILE* Fichero() const { return fichero_; }
    long Tamano() const { return tamano_; }
    const std::filesystem::path& Ruta() const { return ruta_; }

private:
    std::FILE* fichero_;
    std::filesystem::path ruta_;
    long tamano_;
};

// nullptr unless the file validates.
std::unique_ptr<Fotometria> AbreFotometria(const std::filesystem::path& ruta);
// Interpolated intensity per 1000 lm at (gamma, C) in degrees; -1.0 outside 0 to 90 degrees.
double ValorFotometria(Fotometria& f, double gamma, double c);

// The same file read once into memory: the same verdict and the same doubles as above.
class FotometriaMemoria {
public:
    static FotometriaMemoria Carga(const std::filesystem::path& ruta);
    // The verdict ValidaFotometria gives for the file.
    int Estado() const { return estado_; }
    double Valor(double gamma, double c) const;

private:
    std::vector<unsigned char> bytes_;
    int estado_ = 2;
};

} // namespace calculation
