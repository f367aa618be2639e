#pragma once

#include "plataforma/bus/Bus.h"

#include <filesystem>
#include <optional>
#include <string_view>

// The bus folder holds, for each endpoint, "<name>.sock" (the listening socket) and
// "<name>.ventana" (class, title and process id), the latter locked with flock while its
// program lives: a lock that can be taken means the program died, and both files go.
namespace plataforma {

struct Publicacion {
    std::filesystem::path socket;
    std::filesystem::path info;
    int fdEscucha = -1;
    int fdBloqueo = -1;
};

std::optional<Publicacion> PublicaVentana(std::string_view clase, std::string_view titulo);
void RetiraVentana(Publicacion& publicacion);

// Removes the files of the endpoint published at `socket` when its program is gone.
void QuitaSiMuerta(const std::filesystem::path& socket);

} // namespace plataforma
