#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// Stands for a resource module of the program (the language modules): a folder
// whose files are the resources, each named as its resource ("METAEJES"),
// found ignoring case.
class ModuloRecursos {
public:
    explicit ModuloRecursos(std::filesystem::path carpeta);

    // The bytes of the resource, or nothing when the module has no such resource.
    std::optional<std::string> Recurso(std::string_view nombre) const;

private:
    std::filesystem::path carpeta_;
};

} // namespace plataforma
