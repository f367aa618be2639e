/*
 * Asks where to save an RTF document and, once a path is accepted, records it so that the next
 * call opens in the same folder.
 */
#include "common/DocumentoRTF.h"

#include "common/DLGFichero.h"
#include "common/EspacioTrabajo.h"
#include "common/Textos.h"

#include <algorithm>
#include <string>

namespace common {

std::optional<std::filesystem::path> EligeDocumentoRTF(std::string_view nombre)
{
    std::string propuesto(nombre);
    std::replace(propuesto.begin(), propuesto.end(), '/', '-');
    propuesto += ".rtf";
    // Owns the text behind the pointer given to the dialog; left unset, the dialog gets null and
    // opens in the home folder.
    std::optional<std::string> carpeta;
    if (!RutaUltimoRTF().empty())
        carpeta = RutaUltimoRTF().parent_path().string();
    DLGFichero dialogo;
    const auto elegido = dialogo.DialogoGuardar(carpeta ? carpeta->c_str() : nullptr, TextoPorId(435), propuesto,
                                                TextoPorId(443));
    // Cancelling leaves the remembered path and folder unchanged.
    if (!elegido)
        return std::nullopt;
    const std::filesystem::path ruta(*elegido);
    PonRutaUltimoRTF(ruta);
    PonDirectorioRTF(ruta.parent_path());
    return ruta;
}

} // namespace common
