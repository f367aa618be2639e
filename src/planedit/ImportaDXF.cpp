#include "planedit/TFormTrabajo.h"

#include "common/DLGFichero.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "dxf/OndixDXF.h"
#include "planedit/CalculoPlano.h"
#include "planedit/TFormDXF.h"
#include "planedit/TFormPalEdicionPlano.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/base/Dialogos.h"

#include <QApplication>

namespace planedit {

namespace {

// The folder of the last import, for the program's lifetime; apart from the export's.
std::string& CarpetaImportacion()
{
    static std::string carpeta;
    return carpeta;
}

// The hourglass while the drawing is read.
struct CursorEspera {
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TFormTrabajo::ImportaDXF()
{
    common::Plano* plano = common::ObtenPlanoActual();
    if (!plano)
        return;
    common::DLGFichero dialogo;
    std::string& carpeta = CarpetaImportacion();
    const std::optional<std::string> fichero =
        dialogo.DialogoAbrir(carpeta.empty() ? nullptr : carpeta.c_str(), common::TextoPorId(206),
                             common::TextoPorId(207).c_str(),
                             plataforma::OFN_HIDEREADONLY | plataforma::OFN_NOCHANGEDIR | plataforma::OFN_PATHMUSTEXIST);
    if (!fichero)
        return;
    carpeta = dialogo.CarpetaInicial();

    int estado;
    {
        const CursorEspera espera;
        estado = dxf::ImportaPlantillaDXF(*fichero, plano);
        // The first edit of the imported walls then finds ready what the edits after it
        // keep: the memory of the plan's copy and the raster of its safety points.
        if (estado != -3 && estado != -2) {
            common::PreparaCopiaTemporal(*plano);
            PreparaTrazadorPlano();
        }
    }
    const std::string& titulo = common::TextoPorId(205);
    switch (estado) {
    case -3:
        plataforma::CajaMensaje(common::TextoPorId(262), titulo, plataforma::MB_ICONEXCLAMATION);
        return;
    case -2:
        plataforma::CajaMensaje(common::TextoPorId(208), titulo, plataforma::MB_ICONEXCLAMATION);
        return;
    case -1:
        plataforma::CajaMensaje(common::TextoPorId(209), titulo, plataforma::MB_ICONEXCLAMATION);
        break;
    default:
        plataforma::CajaMensaje(common::TextoPorId(210), titulo, plataforma::MB_OK);
        break;
    }

    PonVerPlantillaDXF(true);
    if (vista_ == VistaRecintos) {
        palEdicionPlano_->ActivaControlesDXF();
        palEdicionPlano_->MarcaPlantillaDXF(true);
    }
    // The products palette shows the template the same way once it is in place.

    // The walls of "VELMO" and the pixels were done by the import; the view now takes
    // the whole drawing.
    ventanaActual_->VentanaAExtension();
    ventanaActual_->ActualizaVista();

    PonVerRejilla(false);
    palEdicionPlano_->MarcaRejilla(false);
}

void TFormTrabajo::VerCapasDXF()
{
    MuestraVenRecintos();
    MuestraDialogoCapas(this, ventanaActual_, true);
    common::Plano* plano = common::ObtenPlanoActual();
    if (plano && plano->capas.Vacia() && vista_ == VistaRecintos)
        palEdicionPlano_->DesactivaControlesDXF();
}

} // namespace planedit
