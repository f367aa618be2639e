/*
 * Gives a product list change an all-or-nothing ending over two stores. A caller saves with
 * GuardaPrimero, edits the live database and the file at RutaIntercambio, then calls
 * ConfirmaCambio or DeshazCambio, and lastly AnunciaCambio. MismaClave and FilaAuxiliarDe pick
 * products by the same rule, one in memory and the other in SQL.
 */
#include "mainwindow/CambiosProdPresel.h"

#include "common/EspacioTrabajo.h"
#include "common/Textos.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

namespace mainwindow {

bool GuardaPrimero()
{
    if (projectdb::GrabaProyecto() == 0)
        return true;
    plataforma::CajaMensaje(common::TextoPorId(87), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
    return false;
}

void AvisoNoModificado(const char* fichero)
{
    plataforma::CajaMensaje(plataforma::FormatoC(common::TextoPorId(480).c_str(), common::ObtenDirTemp().c_str(),
                                                 fichero),
                            common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION | plataforma::MB_TASKMODAL);
}

// The database is closed around the copy so that the file is copied whole and not while in use;
// callers have it open again on return.
void ConfirmaCambio(projectdb::TModuloDatos& m)
{
    projectdb::GuardaReferenciasEnTrabajo();
    projectdb::CierraBaseProyecto(m);
    projectdb::CopiaBaseTempATrabajo();
    projectdb::AbreBaseProyecto(m);
}

void DeshazCambio(projectdb::TModuloDatos& m)
{
    projectdb::RecargaReferencias();
    projectdb::CierraBaseProyecto(m);
    projectdb::RestauraBaseDesdeTrabajo(m);
    projectdb::AbreBaseProyecto(m);
}

void AnunciaCambio()
{
    PonAtenderMensajesCatalogo(0);
    AvisaReleerCatalogo();
    PonAtenderMensajesCatalogo(1);
}

std::filesystem::path RutaIntercambio()
{
    return common::ObtenDirTemp() / projectdb::kFicheroReferencias;
}

bool MismaClave(const std::optional<std::string>& codigos, const std::string& referencia,
                const std::optional<std::string>& otrosCodigos, const std::string& otraReferencia)
{
    // A product with codes never matches one without, even under the same reference. Letter case
    // is ignored, so "A1" matches "a1".
    if (codigos)
        return otrosCodigos && plataforma::IgualesSinMayusculas(*codigos, *otrosCodigos);
    return !otrosCodigos && plataforma::IgualesSinMayusculas(referencia, otraReferencia);
}

FilaAuxiliar FilaAuxiliarDe(const std::optional<std::string>& codigos, const std::string& referencia)
{
    // LIMIT 1 inside the subquery keeps a statement using this condition to one row at most, even
    // when rows repeat the key.
    if (codigos)
        return {"rowid = (SELECT rowid FROM AUXILIAR WHERE Codigos = ?1 LIMIT 1)", {plataforma::Valor(*codigos)}};
    return {"rowid = (SELECT rowid FROM AUXILIAR WHERE Codigos IS NULL AND Referencia = ?1 LIMIT 1)",
            {plataforma::Valor(referencia)}};
}

} // namespace mainwindow
