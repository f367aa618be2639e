/*
 * Builds the program's long-lived objects and hooks and takes them down in a fixed order. The
 * constructor installs what start-up needs, Arranca creates the windows only after a complete
 * start-up, and Termina undoes both. The hooks look up the main window through FormPrincipal()
 * when they are called, so they have to be removed before the window goes. The start-up result
 * kept in fin_ also decides how much Termina has to close.
 */
#include "mainwindow/ProgramaVelmo.h"

#include "common/EspacioTrabajo.h"
#include "mainwindow/ServiciosPrograma.h"
#include "mainwindow/TFormCatalogoNoDisponible.h"
#include "mainwindow/TFormLstProys.h"
#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/TFormProdPresel.h"
#include "mainwindow/TFormRefDescatalogadas.h"
#include "mainwindow/TFrameProdPresel.h"
#include "mainwindow/VentanaMensajes.h"
#include "planedit/EligeProducto.h"
#include "projectdb/ModuloDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace mainwindow {

namespace {

// The list of the products placed on the plan: the used ones only, and no button that
// chooses, adds, updates or deletes.
void SoloUbicados(TFormProdPresel& d)
{
    TFrameProdPresel* f = d.FrameProdPresel1();
    // Checked before it is hidden, so the filter stays on and the user cannot lift it.
    f->checkOcultarNoUtilizados->setChecked(true);
    f->checkOcultarNoUtilizados->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{f->bibtGuardarPreseleccionados, f->bitbtAnadir, f->bitbtUbicar,
                                                      f->bitbtActualizarDatos, f->bitbtModifCantidad,
                                                      f->bitbtnBorrarProd, f->bitbtBorrarNoUsadas, d.bitbtExportarPresu})
        w->hide();
    f->cbCatalogos->setEnabled(false);
}

} // namespace

ProgramaVelmo::ProgramaVelmo() : modulo_(std::make_unique<projectdb::TModuloDatos>())
{
    projectdb::PonModuloDatos(modulo_.get());
    InstalaServiciosPrograma();
    // Start-up can ask about the projects folder before there is a main window, so this dialog is
    // installed here and not in Arranca.
    InstalaServiciosArranque({[](const std::string& texto, const std::filesystem::path& carpeta) {
        TFormDirProyNoValidoCambiar d(FormPrincipal(), carpeta.string(), texto);
        return d.exec();
    }});
}

ProgramaVelmo::~ProgramaVelmo()
{
    // Covers a run that never reached Termina; after an earlier call terminado_ makes this one do
    // nothing.
    Termina();
}

bool ProgramaVelmo::Arranca()
{
    fin_ = InicializaPrograma();
    if (fin_ != FinArranque::Completo)
        return false;
    principal_ = std::make_unique<TFormPrincipal>();
    catalogoNoDisponible_ = std::make_unique<TFormCatalogoNoDisponible>(principal_.get());
    principal_->showMaximized();
    // The products palette and the placement dialogs choose through the preselected list.
    planedit::PonElectorProductos([](const planedit::PeticionEleccion& p) {
        using planedit::RestriccionEleccion;
        // The restriction travels as three flags: Ninguna gives false, false, false, and Balizas
        // gives true, false, true.
        TFormProdPresel d(FormPrincipal(), p.restriccion != RestriccionEleccion::Ninguna,
                          p.restriccion == RestriccionEleccion::Ubicables,
                          p.restriccion == RestriccionEleccion::Balizas, p.plano);
        if (p.soloConsulta)
            SoloUbicados(d);
        // The codes are returned even when the dialog is cancelled, so the caller has to look at
        // the accepted flag first.
        const bool aceptado = d.exec() == 1;
        return planedit::ProductoEscogido{aceptado, d.ObtenCodigosUbicar(), d.ObtenRefUbicar()};
    });
    InstalaServiciosVentanaMensajes({.actualizaListas = [] { FormPrincipal()->ActualizaListas(); },
                                     .recargaProductosPresel = [] { FormPrincipal()->RecargaProductosPresel(); },
                                     .refDescatalogadas = [] {
                                         TFormRefDescatalogadas d(FormPrincipal());
                                         d.exec();
                                     },
                                     .vaciaTablaAuxiliar = [] { FormPrincipal()->FrameProdPresel1()->VaciaTablaAuxiliar(); },
                                     .rutaUltimoRTF = [] { return common::RutaUltimoRTF(); }});
    // Created after its services are installed, so its first message already finds them.
    CreaVentanaMensajes();
    ArranqueTerminado();
    return true;
}

void ProgramaVelmo::Termina()
{
    if (terminado_)
        return;
    terminado_ = true;
    // The hooks go first, since they use the main window deleted below.
    InstalaServiciosVentanaMensajes({});
    planedit::PonElectorProductos({});
    // The form is a Qt child of the main window and also belongs to a unique_ptr. Deleted first,
    // it leaves its parent; in the other order it would be deleted twice.
    catalogoNoDisponible_.reset();
    principal_.reset();
    // Termina is also the initial value of fin_, so a run without Arranca skips the shut-down
    // sequence too.
    if (fin_ != FinArranque::Termina)
        FinalizaPrograma();
    if (ConservaTrabajoPrevio() && modulo_) {
        // The data module deletes the database it points at when it goes: a crashed run's
        // live database stays for the next start.
        modulo_->CierraConexion();
        modulo_->CambiaDsn(projectdb::kDsnProyecto, "");
    }
    // Cleared before the module is destroyed, so nobody can fetch a dangling pointer through
    // ModuloDatos().
    projectdb::PonModuloDatos(nullptr);
    modulo_.reset();
}

} // namespace mainwindow
