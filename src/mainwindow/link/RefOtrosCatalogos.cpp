/*
 * Asks the user what to do before a budget when the project uses products of another catalogue.
 * The data module decides whether the question appears; without one the caller simply goes on.
 */
#include "mainwindow/link/RefOtrosCatalogos.h"

#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "projectdb/ModuloDatos.h"

#include <optional>

namespace mainwindow {

bool ConfirmaRefOtrosCatalogos(int titulo)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    const std::string id = ObtenCatalogoActual();
    // Without a working catalogue every used product counts as of another one.
    if (!m || !m->UsaOtroCatalogo(id.empty() ? std::nullopt : projectdb::Texto(id)))
        return true;
    using namespace plataforma;
    const int r = CajaMensaje(common::TextoPorId(447), common::TextoPorId(titulo),
                              MB_YESNOCANCEL | MB_ICONQUESTION | MB_TOPMOST);
    if (r == IDCANCEL)
        return false;
    // Passing no reference asks for the whole table. Answering No skips the refresh and goes on
    // with the table as it is.
    if (r == IDYES && ActualizaReferenciaCatalogo(std::nullopt, id) == 2) {
        CajaMensaje(common::TextoPorId(349), common::TextoPorId(21), MB_ICONEXCLAMATION | MB_TOPMOST);
        return false;
    }
    return true;
}

} // namespace mainwindow
