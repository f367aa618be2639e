/*
 * Holds the one link state that describes the working catalogue and keeps it consistent as
 * catalogues change. A switch updates the project's reference first, then empties the state and
 * fills it again, which also derives the window title, the window class and the availability from
 * the id and the program path. The text getters hand out references into that shared state, so
 * what they show changes with the next switch.
 */
#include "mainwindow/link/EstadoCatalogo.h"

#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Resolutor.h"

#include <filesystem>
#include <unistd.h>

namespace mainwindow {

namespace {

constexpr int kTextoSinDescripcion = 342;

EstadoCatalogo estado;

} // namespace

EstadoCatalogo& ObtenEstadoCatalogo()
{
    return estado;
}

bool ExisteProgramaCatalogo(std::string_view programa)
{
    if (programa.empty())
        return false;
    // Paths written by older catalogue programs may carry Windows separators.
    const auto ruta = plataforma::ResuelveSinMayusculas(plataforma::RutaDesdeWindows(programa));
    // A folder or a file that cannot run would pass for the catalogue and then fail to start.
    std::error_code ec;
    // The order matters: an unresolved path is never dereferenced, and the error_code form makes a
    // file system error count as absent instead of throwing.
    return ruta && std::filesystem::is_regular_file(*ruta, ec) && ::access(ruta->c_str(), X_OK) == 0;
}

void PonCatalogoActual(std::string_view id, std::string_view moneda, short decimales, int precios,
                       std::optional<std::string> descripcion, std::optional<std::string> programa,
                       std::optional<std::string> dirDistLum)
{
    estado.id = std::string(id);
    // Keeps at most three characters: "EURO" becomes "EUR", and a shorter text stays as it is.
    estado.moneda = std::string(moneda.substr(0, 3));
    estado.decimales = decimales;
    estado.precios = precios;
    estado.descripcion = descripcion ? *descripcion : common::TextoPorId(kTextoSinDescripcion);
    estado.programa = programa ? *programa : std::string();
    if (dirDistLum)
        estado.dirDistLum = *dirDistLum;
    // Availability is separate from validity: without a runnable program the state still becomes
    // valid below, with disponible at 0.
    estado.disponible = ExisteProgramaCatalogo(estado.programa) ? 1 : 0;
    // Window lookups use this pair: a newer catalogue is titled with its own id, while the three
    // older ids share one fixed title.
    if (EsCatalogoNuevo(id)) {
        estado.tituloVentana = std::string(id);
        estado.claseVentana = kClaseCatalogo;
    } else {
        estado.tituloVentana = kTituloCatalogoAntiguo;
        estado.claseVentana = kClaseCatalogoAntiguo;
    }
    estado.valido = 1;
    estado.ignorarRefDescatalogadas = 0;
    // Requests kept for the previous catalogue must not outlive it.
    estado.textoReferencia.clear();
    estado.textoImpresion.clear();
    estado.textoExportacion.clear();
}

void LimpiaCatalogoActual()
{
    // The accept flag belongs to the message window, not to a catalogue, so it is carried across
    // the reset.
    const int atender = estado.atenderMensajes;
    estado = EstadoCatalogo{};
    estado.atenderMensajes = atender;
}

int CambiaCatalogoProyecto(std::string_view id, std::string_view descripcion, std::string_view moneda,
                           short decimales, int precios, std::string_view programa, std::string_view dirDistLum)
{
    common::Proyecto* proyecto = common::ObtenProyectoActual();
    // A project without a catalogue reference skips this step and only the working state changes.
    // A refusal returns before the state is touched, so project and state do not drift apart.
    if (proyecto && proyecto->catalogo) {
        // These copies give the null-terminated texts that a string_view does not guarantee.
        const std::string idTexto(id), descripcionTexto(descripcion);
        if (!common::PonCatalogoProyecto(proyecto, idTexto.c_str(), descripcionTexto.c_str(), moneda,
                                         uint16_t(decimales), uint8_t(precios)))
            return 1;
    }
    // The arguments are views that are copied only after this reset, so they must not point into
    // the state being emptied.
    LimpiaCatalogoActual();
    PonCatalogoActual(id, moneda, decimales, precios, std::string(descripcion), std::string(programa),
                      std::string(dirDistLum));
    return 0;
}

const std::string& ObtenCatalogoActual() { return estado.id; }
const std::string& ObtenMonedaCatalogoActual() { return estado.moneda; }
short ObtenDecimalesCatalogoActual() { return estado.decimales; }
const std::string& ObtenDescripcionCatalogoActual() { return estado.descripcion; }
const std::string& ObtenDirDistLumCatalogoActual() { return estado.dirDistLum; }
int ObtenPreciosCatalogoActual() { return estado.precios; }
const std::string& ObtenProgramaCatalogoActual() { return estado.programa; }
int ObtenCatalogoDisponible() { return estado.disponible; }
int ObtenAtenderMensajesCatalogo() { return estado.atenderMensajes; }
int ObtenIgnorarRefDescatalogadas() { return estado.ignorarRefDescatalogadas; }

void PonCatalogoDisponible(int disponible) { estado.disponible = disponible; }
void PonAtenderMensajesCatalogo(int atender) { estado.atenderMensajes = atender; }
void PonIgnorarRefDescatalogadas() { estado.ignorarRefDescatalogadas = 1; }
void QuitaIgnorarRefDescatalogadas() { estado.ignorarRefDescatalogadas = 0; }

void PonProgramaActual(std::string_view programa)
{
    if (estado.valido && !estado.programa.empty())
        estado.programa = std::string(programa);
}

void PonDirDistLumActual(std::string_view dirDistLum)
{
    if (estado.valido)
        estado.dirDistLum = std::string(dirDistLum);
}

void ActualizaDisponibilidadCatalogo()
{
    auto lista = ListaCatalogos();
    const bool instalado = BuscaCatalogo(lista, estado.id) != nullptr;
    // The paths are read again only when availability flips; otherwise they stay as they were.
    if (instalado == (estado.disponible != 0))
        return;
    estado.disponible = instalado ? 1 : 0;
    PonProgramaActual(ProgramaCatalogo(estado.id));
    PonDirDistLumActual(DirDistLumCatalogo(estado.id));
}

} // namespace mainwindow
