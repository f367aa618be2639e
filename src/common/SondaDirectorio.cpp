/*
 * Finds out whether a folder can really be used by making and removing a file, and then a folder,
 * inside it. CompruebaDirectorio runs the steps in order and returns a code for the first that
 * fails, or 0. A function installed with InyectaFalloSonda can make a chosen step fail, and the
 * cleanup on those paths still runs.
 */
#include "common/SondaDirectorio.h"

#include "common/AutorCarpeta.h"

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
    // With no function installed no step is made to fail; otherwise a true result counts as a
    // failure of that step.
    return Fallo() && Fallo()(paso, carpeta);
}

constexpr std::string_view kPrefijo = "TEMPX";
constexpr std::string_view kLetras = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// NombreUnico builds names from this length, the prefix and the letters, and EsNombreSonda
// recognises them by the same three, so changing one also changes which leftovers are recognised.
constexpr size_t kAzar = 6;

// The probe's folder goes with its maker's file.
bool QuitaCarpeta(const fs::path& prueba)
{
    std::error_code ec;
    // The file has to go first, because fs::remove does not delete a folder that still has
    // something in it. Its own result does not matter; the folder's removal decides.
    fs::remove(prueba / kAutorCarpeta, ec);
    return fs::remove(prueba, ec);
}

// "TEMPXXXXXXX" with its last six X replaced; empty when no free name turns up.
fs::path NombreUnico(const fs::path& carpeta)
{
    static std::mt19937 azar{std::random_device{}()};
    std::uniform_int_distribution<size_t> letra(0, kLetras.size() - 1);
    for (int intento = 0; intento < 100; ++intento) {
        std::string nombre(kPrefijo);
        for (size_t i = 0; i < kAzar; ++i)
            nombre += kLetras[letra(azar)];
        std::error_code ec;
        // A failed look-up counts as taken, so an unreadable folder ends in an empty path after
        // 100 tries instead of an unchecked name.
        if (!fs::exists(carpeta / nombre, ec) && !ec)
            return carpeta / nombre;
    }
    return {};
}

} // namespace

bool EsNombreSonda(std::string_view nombre)
{
    return nombre.size() == kPrefijo.size() + kAzar && nombre.starts_with(kPrefijo)
           && nombre.find_first_not_of(kLetras, kPrefijo.size()) == std::string_view::npos;
}

void InyectaFalloSonda(FalloSonda fallo) { Fallo() = std::move(fallo); }

// Codes: 1 the folder does not exist, 2 no read access, 3 no write access or a failed file step, 4
// not a folder, -1 no free name, 5 the test folder could not be made, 6 it could not be removed.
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

    // Asked before the file is opened, so this return has nothing to clean up.
    if (Falla(PasoSonda::CreaFichero, carpeta))
        return 3;
    int fd = ::open(prueba.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 3;
    const std::string ruta = prueba.string();
    bool escrito = ::write(fd, ruta.data(), ruta.size()) == static_cast<ssize_t>(ruta.size()) &&
                   !Falla(PasoSonda::EscribeFichero, carpeta);
    // close comes first in the condition so that the descriptor is released even after a failed
    // write; an error on closing also counts as a failed write.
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
    // The test folder takes the same name next, so the file must be gone by then.
    if (!fs::remove(prueba, ec))
        return 3;

    if (Falla(PasoSonda::CreaCarpeta, carpeta) || !fs::create_directory(prueba, ec))
        return 5;
    // Named, so that what a kill before its removal leaves is tidied.
    const CarpetaEnCurso enCurso(prueba);
    FirmaCarpeta(prueba);
    if (Falla(PasoSonda::BorraCarpeta, carpeta)) {
        // An injected failure still removes the folder, so only the returned code differs from a
        // normal run.
        QuitaCarpeta(prueba);
        return 6;
    }
    return QuitaCarpeta(prueba) ? 0 : 6;
}

} // namespace common
