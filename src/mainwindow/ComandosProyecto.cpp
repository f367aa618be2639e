// The project commands of the main window: New, Open, Save, Save as, Delete
// and the choice of a project's folder.
#include "mainwindow/TFormPrincipal.h"

#include "mainwindow/TFormLstProys.h"
#include "mainwindow/TFrameLstPlanos.h"

#include "common/AutorCarpeta.h"
#include "common/CopiasProyecto.h"
#include "common/DatosGenerales.h"
#include "common/EspacioTrabajo.h"
#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/ModuloDatos.h"

namespace fs = std::filesystem;

namespace mainwindow {

namespace {

using plataforma::MB_ICONEXCLAMATION;
using plataforma::MB_ICONQUESTION;
using plataforma::MB_OK;
using plataforma::MB_TOPMOST;
using plataforma::MB_YESNO;

// A titulo of 0 gives an empty title instead of looking up a text.
int Caja(const std::string& texto, int titulo, unsigned estilo)
{
    return plataforma::CajaMensaje(texto, titulo ? common::TextoPorId(titulo) : std::string(), estilo);
}

// The limit counts bytes, not letters; a text of n bytes or fewer comes back whole.
std::string Corta(std::string s, size_t n)
{
    if (s.size() > n)
        s.resize(n);
    return s;
}

// Falls back on the general projects folder while no other path is set. The commands join this
// with the project's carpeta to get its full path.
fs::path PathProy()
{
    return common::ObtenPathProy().value_or(common::ObtenDirProyectos());
}

// The former list is destroyed here, so a pointer to one of its entries must not be kept across
// this call.
void RehaceListaProyectos()
{
    common::ObtenDatosGenerales()->proyectos =
        std::make_unique<common::ListaEntradasProyecto>(common::ListaProyectosDir(PathProy()));
}

// The older catalogue program goes, and a newer one that is not the catalogue in use.
void CierraOtrosCatalogos(const std::string& enUso)
{
    // Messages are ignored while the older program closes, so nothing it sends on its way out is
    // acted on.
    if (HayVentanaCatalogoAntiguo()) {
        PonAtenderMensajesCatalogo(0);
        CierraCatalogoAntiguo();
        PonAtenderMensajesCatalogo(1);
    }
    // A newer catalogue is closed only when enUso has no window of its own; if it has one, nothing
    // is closed here.
    if (!HayVentanaCatalogo(enUso) && HayVentanaCatalogoNuevo())
        CierraCatalogo();
}

// Text 81, two line breaks and text 316 about the folder: the saved copy is not writable.
std::string TextoNoEscribible(const fs::path& dir, size_t limite)
{
    // Only the first text is cut to the limit; the folder's path is added afterwards and stays
    // complete.
    return Corta(common::TextoPorId(81), limite) + "\n\n" + common::TextoConValor(316, dir.string());
}

// A folder that a failed Save as made goes again, so that the next Save as to that name asks
// nothing, but only while it holds no more than a save's own lock and maker files: anything
// else put in it meanwhile keeps it.
void QuitaCarpetaSinGuardar(const fs::path& dir)
{
    // The whole folder is listed before anything is removed, so one foreign entry leaves it
    // untouched. symlink_status does not follow links, so a link bearing one of the two names also
    // counts as foreign.
    std::error_code ec;
    std::vector<fs::path> propios;
    for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if ((nombre != common::kBloqueoCopia && nombre != common::kAutorCarpeta)
            || it->symlink_status(ec).type() != fs::file_type::regular)
            return;
        propios.push_back(it->path());
    }
    // A listing that broke off may have missed an entry, so nothing is removed.
    if (ec)
        return;
    for (const fs::path& f : propios)
        fs::remove(f, ec);
    fs::remove(dir, ec); // refused while anything is in it
}

} // namespace

// Starts a project without a folder. The order matters: the current project is dealt with first,
// then the work folder is emptied, and only then is the catalogue chosen and the new project
// opened. AbrirProClick also ends here when its dialog asks for a new project or the opened one
// has no catalogue.
void TFormPrincipal::NuevoProClick()
{
    CierraBaseExportacionCatalogo();
    // An answer of 1 stops the command while the current project's work files are still there.
    if (projectdb::PreguntaGrabarProyecto() == 1)
        return;
    // From here there is no way back to the former project, so both failures below close the
    // window instead of just returning.
    common::BorraFicherosDir(common::ObtenDirTrabajo());
    const std::unique_ptr<CatalogoInstalado> catalogo = EligeCatalogoTrabajo(UsoEleccionCatalogo::NuevoProyecto);
    if (!catalogo) {
        Caja(common::TextoPorId(20), 0, MB_ICONEXCLAMATION | MB_TOPMOST);
        close();
        return;
    }
    CierraOtrosCatalogos(ObtenVersionCatalogoTrabajo());
    // Attention to catalogue messages is switched off while the project is replaced and must come
    // back on every way out, including the failure that closes the window.
    PonAtenderMensajesCatalogo(0);
    if (projectdb::AbreProyecto(std::nullopt) == -1) {
        Caja(common::TextoPorId(502), 8, MB_ICONEXCLAMATION);
        PonAtenderMensajesCatalogo(1);
        close();
        return;
    }
    PonAtenderMensajesCatalogo(1);
    LimpiaCatalogoActual();
    PonCatalogoActual(catalogo->id, catalogo->moneda, static_cast<short>(catalogo->decimales), catalogo->precios,
                      catalogo->descripcion, catalogo->programa, catalogo->dirDistLum);
    CargaPestanaProyecto();
    MuestraPestanaProyecto();
}

// Runs in three stages: choose a folder, load it with AbreProyecto, then settle which catalogue it
// works with. A project for which no catalogue can be found does not stay open.
void TFormPrincipal::AbrirProClick()
{
    CierraBaseExportacionCatalogo();
    if (projectdb::PreguntaGrabarProyecto() == 1)
        return;
    RehaceListaProyectos();
    // Carries the choice out of the block as a copy, since the dialog is gone by the time the
    // project loads.
    std::optional<std::string> carpeta;
    {
        TFormLstProys lista(this, common::ObtenDatosGenerales()->proyectos.get(), common::TextoPorId(93),
                            common::TextoPorId(92), false);
        const int r = lista.exec();
        if (r == TFormLstProys::Nuevo) {
            NuevoProClick();
            return;
        }
        if (r != TFormLstProys::Abrir)
            return;
        if (lista.NombreElegido()) {
            // The line chosen, not the first project of that name.
            const common::EntradaProyecto* e = lista.ElementoElegido();
            if (!e)
                return;
            // When the dialog reports a folder as well as a name, the path goes back to the
            // general projects folder, and the entry's carpeta is then taken relative to it.
            if (lista.DirectorioElegido())
                common::PonPathProy(common::ObtenDirProyectos());
            carpeta = e->carpeta;
        } else if (lista.DirectorioElegido()) {
            // A folder picked directly is split in two: /obras/2020/Casa gives carpeta "Casa" and
            // path /obras/2020, which PathProy() / carpeta joins again later.
            const fs::path elegido = *lista.DirectorioElegido();
            carpeta = elegido.filename().string();
            common::PonPathProy(elegido.parent_path());
        } else {
            return;
        }
    }

    PonAtenderMensajesCatalogo(0);
    const int r = projectdb::AbreProyecto(carpeta);
    // These three results show a message and the command goes on with the current project; -1
    // closes the window.
    if (r == -4 || r == -3 || r == -2) {
        Caja(common::TextoConValor(504, *carpeta), 8, MB_ICONEXCLAMATION);
    } else if (r == -1) {
        Caja(common::TextoConValor(503, *carpeta), 8, MB_ICONEXCLAMATION);
        PonAtenderMensajesCatalogo(1);
        close();
        return;
    }
    PonAtenderMensajesCatalogo(1);

    common::Proyecto* p = common::ObtenProyectoActual();
    // Result 3 is the one the save commands treat as a folder that cannot be written, so the user
    // learns of it before working on the project.
    if (!p->carpeta.empty() && common::CompruebaDirectorio(PathProy() / p->carpeta) == 3)
        Caja(common::TextoConValor(319, p->nombre), 8, MB_OK);

    // A project saved without its catalogue takes the one its prices were written in.
    std::unique_ptr<CatalogoInstalado> catalogo;
    if (!p->catalogo) {
        std::optional<std::string> moneda;
        if (projectdb::TModuloDatos* m = projectdb::ModuloDatos())
            moneda = projectdb::MonedaBaseProyecto(*m, common::ObtenDirTemp() / projectdb::kNombreMdbProyecto);
        if (!moneda) {
            Caja(common::TextoPorId(326), 21, MB_ICONEXCLAMATION);
        } else {
            // The project counts as modified only if it really took the catalogue, since it then
            // differs from its saved copy.
            catalogo = CatalogoDesdeId(*moneda);
            if (catalogo && common::PonCatalogoProyecto(p, catalogo->id.c_str(), catalogo->descripcion.c_str(),
                                                        catalogo->moneda, static_cast<uint16_t>(catalogo->decimales),
                                                        catalogo->precios != 0))
                p->modificado = 1;
        }
    }
    // If the project did not take the catalogue found, the details come from that catalogue
    // directly. Otherwise its own reference is used, with the program and the dirDistLum folder
    // looked up by id.
    if (catalogo || p->catalogo) {
        LimpiaCatalogoActual();
        if (!p->catalogo) {
            PonCatalogoActual(catalogo->id, catalogo->moneda, static_cast<short>(catalogo->decimales),
                              catalogo->precios, catalogo->descripcion, catalogo->programa, catalogo->dirDistLum);
        } else {
            const common::ReferenciaCatalogo& c = *p->catalogo;
            PonCatalogoActual(c.id, c.moneda, static_cast<short>(c.decimales), c.precios, c.descripcion,
                              ProgramaCatalogo(c.id), DirDistLumCatalogo(c.id));
        }
        PonAtenderMensajesCatalogo(0);
        AvisaReleerCatalogo();
        PonAtenderMensajesCatalogo(1);
        // Has to follow PonCatalogoActual, because it keeps the catalogue that ObtenCatalogoActual
        // now gives.
        CierraOtrosCatalogos(ObtenCatalogoActual());
        CargaPestanaProyecto();
        MuestraPestanaProyecto();
        return;
    }
    CargaPestanaProyecto();
    MuestraPestanaProyecto();
    Caja(common::TextoConValor(330, p->nombre), 21, MB_ICONEXCLAMATION);
    // Both marks are cleared so that NuevoProClick, which asks about saving, does not start with
    // changes pending on a project being given up.
    p->modificado = 0;
    common::ObtenPlanoActual()->modificado = 0;
    NuevoProClick();
}

// Saves in two steps: GrabaProyecto brings the work state up to date, then CopiaProyectoADir
// carries it to the project's folder. A failure in the first ends the command; one in the second
// leaves the project marked as modified.
void TFormPrincipal::GuardarProClick()
{
    if (HayZonaActivadaEnPestanaProyecto()) {
        Caja(common::TextoPorId(863), 8, MB_ICONEXCLAMATION);
        return;
    }
    common::Proyecto* p = common::ObtenProyectoActual();
    // A project without a folder goes to Save as before anything is written, since that command
    // does its own GrabaProyecto.
    if (p->carpeta.empty()) {
        GuardarcomoProClick();
        return;
    }
    CierraBaseExportacionCatalogo();
    if (projectdb::GrabaProyecto() != 0) {
        Caja(common::TextoPorId(79), 8, MB_ICONEXCLAMATION);
        return;
    }
    common::ObtenPlanoActual()->modificado = 0;
    // The project's folder is still behind at this point, so the mark stays at 1 until the copy
    // succeeds.
    p->modificado = 1;
    const fs::path ruta = PathProy() / p->carpeta;
    if (common::CompruebaDirectorio(ruta) == 3) {
        Caja(TextoNoEscribible(ruta, 2047), 8, MB_OK);
    } else if (projectdb::CopiaProyectoADir(ruta) == 0) {
        AvisaReleerCatalogo();
        p->guardado = 1;
        p->modificado = 0;
    } else {
        Caja(common::TextoPorId(81), 8, MB_OK);
    }
    // Reached after a failed copy too, so the lists are refreshed whatever the outcome.
    frameLstPlanos1_->SeleccionaPlanoActual();
    frameLstPlanos2_->SeleccionaPlanoActual();
    RehaceListaProyectos();
}

// The work state is written before the folder is asked for. Cancelling the choice therefore leaves
// that state saved and the project marked as modified, and the lists at the end are refreshed all
// the same.
void TFormPrincipal::GuardarcomoProClick()
{
    if (HayZonaActivadaEnPestanaProyecto()) {
        Caja(common::TextoPorId(863), 8, MB_ICONEXCLAMATION);
        return;
    }
    CierraBaseExportacionCatalogo();
    if (projectdb::GrabaProyecto() != 0) {
        Caja(common::TextoPorId(79), 8, MB_ICONEXCLAMATION);
        return;
    }
    common::Proyecto* p = common::ObtenProyectoActual();
    common::ObtenPlanoActual()->modificado = 0;
    p->modificado = 1;
    if (const std::optional<CarpetaElegida> elegida = EligeCarpetaProyecto()) {
        const fs::path& dir = elegida->ruta;
        // Checked before carpeta and the path change, so a folder that cannot be written leaves
        // the project tied to its former one.
        if (common::CompruebaDirectorio(dir) == 3) {
            if (elegida->creada)
                QuitaCarpetaSinGuardar(dir);
            Caja(TextoNoEscribible(dir, 1023), 8, MB_ICONEXCLAMATION);
            return;
        }
        p->carpeta = dir.filename().string();
        common::PonPathProy(Corta(dir.parent_path().string(), 1023));
        if (projectdb::CopiaProyectoADir(dir) == 0) {
            p->guardado = 1;
            p->modificado = 0;
        } else {
            // Only a folder made by this choice is tidied away; one that existed before and that
            // the user agreed to use is left in place.
            if (elegida->creada)
                QuitaCarpetaSinGuardar(dir);
            Caja(common::TextoPorId(81), 8, MB_ICONEXCLAMATION);
        }
        RehaceListaProyectos();
        // The identification zone names the folder from the project's first save on.
        RefrescaCarpetaIdentif();
    }
    AvisaReleerCatalogo();
    frameLstPlanos1_->SeleccionaPlanoActual();
    frameLstPlanos2_->SeleccionaPlanoActual();
    RecargaProductosPresel();
}

void TFormPrincipal::BorrarProClick()
{
    RehaceListaProyectos();
    TFormLstProys lista(this, common::ObtenDatosGenerales()->proyectos.get(), common::TextoPorId(93),
                        common::TextoPorId(94), true);
    // Any result other than Abrir ends the command with nothing deleted.
    if (lista.exec() != TFormLstProys::Abrir)
        return;
    if (lista.NombreElegido()) {
        // The line chosen, whose text names its folder when another project has its name.
        const common::EntradaProyecto* e = lista.ElementoElegido();
        if (!e
            || Caja(common::TextoConValor(305, *lista.NombreElegido()), 8, MB_YESNO | MB_ICONQUESTION)
                   != plataforma::IDYES)
            return;
        // The path comes from the dialog's own location and the entry's carpeta, not from the name
        // shown, which two projects may share.
        common::BorraDirectorio(fs::path(lista.Ubicacion()) / e->carpeta);
    } else if (lista.DirectorioElegido()) {
        const fs::path dir = *lista.DirectorioElegido();
        if (Caja(common::TextoConValor(305, dir.string()), 8, MB_YESNO | MB_ICONQUESTION) == plataforma::IDYES)
            common::BorraDirectorio(dir);
    }
}

// Drops the creada mark, so a caller that may need to remove a newly made folder has to use
// EligeCarpetaProyecto.
std::optional<fs::path> TFormPrincipal::ElegirCrearDir()
{
    if (std::optional<CarpetaElegida> elegida = EligeCarpetaProyecto())
        return std::move(elegida->ruta);
    return std::nullopt;
}

// Asks until the user cancels or a folder is settled: an existing one that was confirmed, or one
// just created. Everything else goes round and shows the dialog again. The creada mark tells the
// caller whether the folder was made here and may be removed after a failed save.
std::optional<TFormPrincipal::CarpetaElegida> TFormPrincipal::EligeCarpetaProyecto()
{
    for (;;) {
        const common::Proyecto* p = common::ObtenProyectoActual();
        plataforma::PeticionCarpetaNueva peticion;
        peticion.titulo = common::TextoPorId(449);
        peticion.etiquetaCarpetas = common::TextoPorId(154);
        peticion.etiquetaNombre = common::TextoPorId(411);
        // Proposes the folder the project already has, or its name while it has none.
        peticion.nombre = p->carpeta.empty() ? p->nombre : p->carpeta;
        peticion.aceptar = common::TextoPorId(155);
        peticion.cancelar = common::TextoPorId(156);
        peticion.inicial = PathProy();
        const auto eleccion = plataforma::DialogosActuales().EligeCreaCarpeta(peticion);
        if (!eleccion)
            return std::nullopt;
        // A name that is not one folder inside the chosen one, or that the project
        // lists would skip, cannot be a project's folder.
        const std::string& nombre = eleccion->nombre;
        // An empty name means the chosen folder itself. Of the others, ".casa" and "obras/casa"
        // are refused, while "casa.1" passes.
        const bool nombreValido = nombre.empty() || (nombre.front() != '.' && nombre.find('/') == std::string::npos);
        const fs::path ruta = nombre.empty() ? eleccion->carpeta : eleccion->carpeta / nombre;
        std::error_code ec;
        // The link itself is looked at, not its target, so even a broken link counts as existing
        // and needs the user's consent. Answering no asks for another folder.
        if (nombreValido && fs::exists(fs::symlink_status(ruta, ec))) {
            if (Caja(common::TextoConValor(448, ruta.string()), 8, MB_YESNO | MB_ICONQUESTION) == plataforma::IDYES)
                return CarpetaElegida{ruta, false};
            continue;
        }
        // Only the last level is created, so a missing parent is a failure. create_directory also
        // returns false, with no error, for a directory that appeared since the check, which then
        // is not taken as created here.
        if (nombreValido && fs::create_directory(ruta, ec) && !ec)
            return CarpetaElegida{ruta, true};
        // Invalid names and failed creations share this message, and the loop then asks again.
        Caja(common::TextoConValor(315, ruta.string()), 8, MB_ICONEXCLAMATION);
    }
}

} // namespace mainwindow
