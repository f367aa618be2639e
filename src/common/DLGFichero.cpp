/*
 * Runs the open and save file dialogs and remembers their outcome in the object. Both entry points
 * set the starting folder and the chosen names, build a request and hand it to a common step that
 * shows the dialog. Only an accepted choice then replaces the names and moves the remembered
 * folder to the chosen file's own.
 */
#include "common/DLGFichero.h"

#include "common/Rutas.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"

namespace common {

std::optional<std::string> DLGFichero::Ejecuta(const plataforma::PeticionFichero& peticion)
{
    const auto r = plataforma::DialogosActuales().Fichero(peticion);
    // On cancel the members keep what the caller set: the default name after a save dialog, empty
    // names after an open one.
    if (!r)
        return std::nullopt;
    elegido_ = r->string();
    nombreElegido_ = ExtraeNombreFichero(elegido_);
    // Must follow the assignment of elegido_, from which it takes the folder.
    GuardaDirectorio();
    return elegido_;
}

std::optional<std::string> DLGFichero::DialogoGuardar(const char* carpetaInicial, std::string_view titulo,
                                                      std::string_view nombrePorDefecto,
                                                      std::string_view filtro)
{
    // A null folder means the personal folder, not the one remembered from an earlier choice.
    carpetaInicial_ = carpetaInicial ? std::string(carpetaInicial) : plataforma::CarpetaPersonal().string();
    elegido_ = nombrePorDefecto;
    nombreElegido_ = nombrePorDefecto;
    plataforma::PeticionFichero p;
    p.tipo = plataforma::TipoDialogoFichero::Guardar;
    p.titulo = titulo;
    p.carpetaInicial = carpetaInicial_;
    p.nombreInicial = nombrePorDefecto;
    p.filtros = plataforma::FiltrosDesdeWindows(filtro);
    p.opciones = plataforma::OFN_OVERWRITEPROMPT | plataforma::OFN_SHOWHELP;
    return Ejecuta(p);
}

std::optional<std::string> DLGFichero::DialogoAbrir(const char* carpetaInicial, std::string_view titulo,
                                                    const char* filtro, unsigned opciones)
{
    carpetaInicial_ = carpetaInicial ? std::string(carpetaInicial) : plataforma::CarpetaPersonal().string();
    elegido_.clear();
    nombreElegido_.clear();
    plataforma::PeticionFichero p;
    p.tipo = plataforma::TipoDialogoFichero::Abrir;
    p.titulo = titulo;
    p.carpetaInicial = carpetaInicial_;
    if (filtro)
        p.filtros = plataforma::FiltrosDesdeWindows(filtro);
    p.opciones = opciones;
    return Ejecuta(p);
}

void DLGFichero::GuardaDirectorio()
{
    // "/a/b.txt" leaves "/a"; a name without a slash leaves the folder unchanged.
    const size_t barra = elegido_.rfind('/');
    if (barra == std::string::npos)
        return;
    // A file in the root folder leaves the root itself.
    carpetaInicial_ = elegido_.substr(0, barra == 0 ? 1 : barra);
}

} // namespace common
