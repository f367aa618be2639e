/*
 * Exports the current plan to a DXF file, offering first to calculate it when its results are not
 * valid. Control runs from the validity check through the optional calculation and the save dialog
 * to the writer, whose state picks the closing message. Cancelling the question or the save dialog
 * ends the command before the writer exists.
 */
#include "planedit/TFormTrabajo.h"

#include "calculation/Calculo.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "common/DLGFichero.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "dxf/ExportacionDXF.h"
#include "plataforma/base/Dialogos.h"

#include <algorithm>

namespace planedit {

namespace {

constexpr int kTitulo = 335;

// The folder of the last export, for the program's lifetime; apart from the import's.
std::string& CarpetaExportacion()
{
    static std::string carpeta;
    return carpeta;
}

bool CalculoValidoActual()
{
    return dxf::CalculoValidoPlano(common::ObtenPlanoActual(), calculation::TramaPlano1(), calculation::TramaPlano2());
}

} // namespace

void TFormTrabajo::ExportaDXF()
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return;
    const std::string& titulo = common::TextoPorId(kTitulo);
    if (!CalculoValidoActual()) {
        // Cancel stops the export, No goes on with the results as they are, and Yes calculates
        // first.
        const int r = plataforma::CajaMensaje(common::TextoPorId(336), titulo,
                                              plataforma::MB_YESNOCANCEL | plataforma::MB_ICONQUESTION);
        if (r == plataforma::IDCANCEL)
            return;
        if (r == plataforma::IDYES) {
            MuestraVenResultados();
            if (auto* paleta = dynamic_cast<calculation::TFormPaletaResultados*>(paletaResultados_)) {
                paleta->MuestraIsolux();
                paleta->Calcula();
            }
            // Checked again because the calculation may not have run or finished; the message only
            // informs, and the export continues.
            if (!CalculoValidoActual())
                plataforma::CajaMensaje(common::TextoPorId(337), titulo, plataforma::MB_OK);
        }
    }

    // Works on a copy, so the plan keeps its name. A slash would be read as a folder separator:
    // "Planta 1/2" is proposed as "Planta 1-2.dxf".
    std::string nombre = plano->nombre;
    std::replace(nombre.begin(), nombre.end(), '/', '-');
    common::DLGFichero dialogo;
    std::string& carpeta = CarpetaExportacion();
    const std::optional<std::string> fichero =
        dialogo.DialogoGuardar(carpeta.empty() ? nullptr : carpeta.c_str(), common::TextoPorId(332),
                               nombre + ".dxf", common::TextoPorId(207));
    if (!fichero)
        return;
    // Assigns through the reference to the static, so the next export opens there; a cancelled
    // dialog leaves the folder as it was.
    carpeta = dialogo.CarpetaInicial();

    dxf::ExportacionDXF escritor(*fichero, plano, calculation::TramaPlano1(), calculation::TramaPlano2());
    // The drawing is written only if construction left state 0, and the state is read again
    // afterwards because writing can fail too.
    if (escritor.Estado() == 0)
        escritor.EscribeDibujo();
    if (escritor.Estado() == 0)
        plataforma::CajaMensaje(common::TextoPorId(333), titulo, plataforma::MB_OK);
    else
        plataforma::CajaMensaje(common::TextoPorId(334), titulo, plataforma::MB_ICONEXCLAMATION);
}

} // namespace planedit
