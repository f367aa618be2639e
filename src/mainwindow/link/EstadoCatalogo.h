#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow {

// The link state of the working catalogue, one for the whole program. The texts of the
// last requests are kept until the next request of the same kind or LimpiaCatalogoActual.
struct EstadoCatalogo {
    std::string tituloVentana;  // the id for a newer catalogue, the older program's title otherwise
    std::string claseVentana;
    int valido = 0;             // 1 while it describes a working catalogue
    int atenderMensajes = 0;    // accept flag of the hidden message window
    std::string textoReferencia;  // last single-sheet request or reference refresh
    std::string textoImpresion;   // last budget print request
    std::string textoExportacion; // last budget export request
    int ignorarRefDescatalogadas = 0;
    int disponible = 0;         // 1: the catalogue program exists and may be started
    std::string programa;
    std::string dirDistLum;
    std::string id;
    std::string descripcion;
    std::string moneda;         // three letters, "   " when none
    short decimales = 0;
    int precios = 0;
    std::vector<std::string> textosLote; // the last batch of sheet requests
};

EstadoCatalogo& ObtenEstadoCatalogo();

// Fills the state; a missing description becomes the "not available" text, a missing
// program "", a missing distribution folder leaves the one there was.
void PonCatalogoActual(std::string_view id, std::string_view moneda, short decimales, int precios,
                       std::optional<std::string> descripcion = std::nullopt,
                       std::optional<std::string> programa = std::nullopt,
                       std::optional<std::string> dirDistLum = std::nullopt);
// Empties everything but the accept flag.
void LimpiaCatalogoActual();

// Makes the catalogue the current project's (when it has a catalogue reference) and the
// working one. 1 when the project's reference could not be replaced (nothing changed), else 0.
int CambiaCatalogoProyecto(std::string_view id, std::string_view descripcion, std::string_view moneda,
                           short decimales, int precios, std::string_view programa, std::string_view dirDistLum);

const std::string& ObtenCatalogoActual();
const std::string& ObtenMonedaCatalogoActual();
short ObtenDecimalesCatalogoActual();
const std::string& ObtenDescripcionCatalogoActual();
const std::string& ObtenDirDistLumCatalogoActual();
int ObtenPreciosCatalogoActual();
const std::string& ObtenProgramaCatalogoActual();
int ObtenCatalogoDisponible();
int ObtenAtenderMensajesCatalogo();
int ObtenIgnorarRefDescatalogadas();

void PonCatalogoDisponible(int disponible);
void PonAtenderMensajesCatalogo(int atender);
void PonIgnorarRefDescatalogadas();
void QuitaIgnorarRefDescatalogadas();
// Replace the path only while the state is valid (the program also only when one is set).
void PonProgramaActual(std::string_view programa);
void PonDirDistLumActual(std::string_view dirDistLum);

// Brings `disponible` and the paths in line with the installed catalogues.
void ActualizaDisponibilidadCatalogo();

// True when the catalogue program at that path exists as a file that can run.
bool ExisteProgramaCatalogo(std::string_view programa);

} // namespace mainwindow
