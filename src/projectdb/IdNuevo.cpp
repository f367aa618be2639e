#include "projectdb/IdNuevo.h"

#include "projectdb/ModuloDatos.h"

#include <random>

namespace projectdb {

std::optional<std::string> NuevoId()
{
    if (const auto& servicio = TModuloDatos::Servicios().nuevoId)
        return servicio();
    static std::mt19937_64 generador{std::random_device{}()};
    std::uniform_int_distribution<int> cifra(0, 15);
    static const char hex[] = "0123456789ABCDEF";
    std::string id;
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            id += '-';
        else if (i == 14)
            id += '4';
        else if (i == 19)
            id += hex[8 + cifra(generador) % 4];
        else
            id += hex[cifra(generador)];
    }
    return id;
}

} // namespace projectdb
