#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plataforma {
struct PeticionFichero;
}

namespace common {

// The common file dialogs, through the dialog seam. One object per dialog
// use, owned by the caller; it remembers the folder of the last chosen file.
class DLGFichero {
public:
    // Save dialog with overwrite prompt, opened in `carpetaInicial` (the user's
    // home folder when null) and proposing `nombrePorDefecto`. `filtro` is in the
    // Windows form "desc|pattern|...|" (its last character is the separator).
    // The chosen path, nothing when cancelled.
    std::optional<std::string> DialogoGuardar(const char* carpetaInicial, std::string_view titulo,
                                              std::string_view nombrePorDefecto, std::string_view filtro);
    // Open dialog for an existing file; `filtro` null shows every file;
    // `opciones` are OFN_ flags.
    std::optional<std::string> DialogoAbrir(const char* carpetaInicial, std::string_view titulo,
                                            const char* filtro, unsigned opciones);
    // The chosen path's folder becomes the initial folder.
    void GuardaDirectorio();

    const std::string& CarpetaInicial() const { return carpetaInicial_; }
    const std::string& Elegido() const { return elegido_; }
    // Name of the chosen file without its folder.
    const std::string& NombreElegido() const { return nombreElegido_; }

private:
    std::optional<std::string> Ejecuta(const plataforma::PeticionFichero& peticion);

    std::string carpetaInicial_;
    std::string elegido_;
    std::string nombreElegido_;
};

} // namespace common
