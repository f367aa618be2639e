#include "common/SondaDirectorio.h"

#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace common {

namespace fs = std::filesystem;

namespace {

FalloSonda& Fallo()
{
    static FalloSonda fallo;
    return fallo;
}

bool Falla(PasoSonda paso, const fs::path& carpeta)
{
    return Fallo() && Fallo()(paso, carpeta);
}

// "TEMPXXXXXXX" with its last six X replaced; empty when no free name turns up.
fs::path NombreUnico(const fs::path& carpeta)
{
    static const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 azar{std::random_device{}()};
    std::uniform_int_distribution<int> letra(0, sizeof kLetras - 2);
    for (int intento = 0; intento < 100; ++intento) {
        std::string nombre = "TEMPX";
        for (int i = 0; i < 6; ++i)
            nombre += kLetras[letra(azar)];
        std::error_code ec;
        if (!fs::exists(carpeta / nombre, ec) && !ec)
            return carpeta / nombre;
    }
    return {};
}

} // namespace

void InyectaFalloSonda(FalloSonda fallo) { Fallo() = std::move(fallo); }

int CompruebaDirectorio(const fs::path& carpeta)
{
    std::error_code ec;
    if (!fs::exists(carpeta, ec) || Falla(PasoSonda::Existe, carpeta))
        return 1;
    if (::access(carpeta.c_str(), R_OK) != 0 || Falla(PasoSonda::Lectura, carpeta))
        return 2;
    if (::access(carpeta.c_str(), W_OK) != 0 || Falla(PasoSonda::Escritura, carpeta))
        return 3;
    if (!fs::is_directory(carpeta, ec) || Falla(PasoSonda::EsCarpeta, carpeta))
        return 4;

    const fs::path prueba = Falla(PasoSonda::NombreUnico, carpeta) ? fs::path() : NombreUnico(carpeta);
    if (prueba.empty())
        return -1;

    if (Falla(PasoSonda::CreaFichero, carpeta))
        return 3;
    int fd = ::open(prueba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 3;
    const std::string ruta = prueba.string();
    bool escrito = ::write(fd, ruta.data(), ruta.size()) == static_cast<ssize_t>(ruta.size()) &&
                   !Falla(PasoSonda::EscribeFichero, carpeta);
    escrito = ::close(fd) == 0 && escrito;
    if (!escrito) {
        // Leave nothing behind in the user's folder.
        fs::remove(prueba, ec);
        return 3;
    }
    if (Falla(PasoSonda::BorraFichero, carpeta)) {
        fs::remove(prueba, ec);
        return 3;
    }
    if (!fs::remove(prueba, ec))
        return 3;

    if (Falla(PasoSonda::CreaCarpeta, carpeta) || !fs::create_directory(prueba, ec))
        return 5;
    if (Falla(PasoSonda::BorraCarpeta, carpeta)) {
        fs::remove(prueba, ec);
        return 6;
    }
    if (!fs::remove(prueba, ec))
        return 6;
    return 0;
}

} // namespace common
