/*
 * Carries out the catalogue core's window requests. CreaVentanas must come first: it makes the
 * long-lived windows, links the two browsers and installs the callbacks through which other
 * catalogue code shows accessories and photos. Later calls act on those windows, while sheets are
 * made anew for each request, and printing and RTF export pass straight to the catalogue's
 * document functions. The queries and list calls on the linked browser tolerate its absence;
 * showing a browser or using the export window does not.
 */
#include "VentanasVuvoriru.h"

#include "catalogue/browse/TAccesorios.h"
#include "catalogue/core/Arranque.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/DocRTF.h"
#include "catalogue/documents/ExportacionProyecto.h"
#include "catalogue/documents/FichaRTF.h"
#include "catalogue/documents/FichaTecnica.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/documents/ImpresionPresupuesto.h"
#include "catalogue/documents/ImpresoraCatalogo.h"

#include <QApplication>
#include <QLabel>
#include <QShowEvent>

VentanasVuvoriru::VentanasVuvoriru() = default;
VentanasVuvoriru::~VentanasVuvoriru()
{
    // The destructor's body runs before the members are destroyed, so the shared pointer to the
    // value dialog is withdrawn while the dialog still exists.
    catalogue::FijaValorCondicion(nullptr);
}

void VentanasVuvoriru::CreaVentanas()
{
    entradaCatalogo_ = std::make_unique<catalogue::TEntradaCatalogo>();
    entradaOndix_ = std::make_unique<catalogue::TEntradaOndix>();
    // Both browsers have to exist before either can be given the other.
    entradaCatalogo_->PonOtra(entradaOndix_.get());
    entradaOndix_->PonOtra(entradaCatalogo_.get());
    valorCondicion_ = std::make_unique<catalogue::TValorCondicion>();
    catalogue::FijaValorCondicion(valorCondicion_.get());
    foto_ = std::make_unique<catalogue::TFoto>();
    acercaDe_ = std::make_unique<catalogue::TfrmAcercaDe>();
    exportacion_ = std::make_unique<catalogue::TfrmExportacion>();
    // A sheet window's accessories: found again by article and finishes, else opened in
    // view mode; its set page chooses them in selection mode.
    catalogue::InstalaVerAccesorios(&catalogue::MuestraAccesorios);
    catalogue::InstalaEligeAccesorio([](const catalogue::ArticuloAccesorios& a) { return catalogue::EligeAccesorio(a, 0); });
    // One photo window serves for every picture: its content is replaced and the window shown
    // again if it was closed.
    catalogue::InstalaVerFoto([this](const QPixmap& foto) {
        foto_->PonFoto(foto);
        foto_->show();
    });
}

void VentanasVuvoriru::MuestraEntrada(bool enlazado, bool minimizada)
{
    // The two browsers are of different classes, so one branch is cast to the common base to give
    // the conditional a single type.
    catalogue::TEntrada* e = enlazado ? static_cast<catalogue::TEntrada*>(entradaOndix_.get()) : entradaCatalogo_.get();
    if (minimizada)
        e->showMinimized();
    else
        e->show();
}

void VentanasVuvoriru::AbreVentanaOndix()
{
    // The order matters: the browser is first shown out of its hidden or minimized state, then the
    // application's active window is raised, and the browser is raised last so that it ends above
    // that one.
    entradaOndix_->showNormal();
    TraeAplicacionAlFrente();
    entradaOndix_->raise();
    entradaOndix_->activateWindow();
}

void VentanasVuvoriru::CierraVentanaOndix()
{
    entradaOndix_->close();
}

bool VentanasVuvoriru::VentanaOndixVisible() const
{
    // Before CreaVentanas there is no browser, and the answer is false.
    return entradaOndix_ && entradaOndix_->isVisible();
}

void VentanasVuvoriru::CierraRefLum()
{
    if (entradaOndix_)
        entradaOndix_->CierraRefLum();
}

void VentanasVuvoriru::AbreRefLum()
{
    if (entradaOndix_)
        entradaOndix_->AbreRefLum();
}

std::optional<catalogue::FilaEntradaOndix> VentanasVuvoriru::FilaActualRefLum() const
{
    // An empty result also covers the time before the browser exists.
    return entradaOndix_ ? entradaOndix_->FilaActualRefLum() : std::nullopt;
}

void VentanasVuvoriru::RelocalizaRefLum(const catalogue::FilaEntradaOndix& fila)
{
    if (entradaOndix_)
        entradaOndix_->RelocalizaRefLum(fila);
}

void VentanasVuvoriru::RestauraEntradas()
{
    // Browsers that are not minimized are left alone. showNormal itself causes a window state
    // change, so this test also makes a repeated call harmless for a browser already restored.
    for (catalogue::TEntrada* e : {static_cast<catalogue::TEntrada*>(entradaOndix_.get()), static_cast<catalogue::TEntrada*>(entradaCatalogo_.get())})
        if (e && e->isMinimized())
            e->showNormal();
}

void VentanasVuvoriru::TraeAplicacionAlFrente()
{
    // Qt gives no active window when none of the application's windows has the focus; nothing is
    // raised then.
    if (auto* activa = QApplication::activeWindow())
        activa->raise();
}

std::unique_ptr<catalogue::VentanaFicha> VentanasVuvoriru::CreaFicha(const std::string& nombre)
{
    return std::make_unique<catalogue::TFichaTecnica>(nombre);
}

bool VentanasVuvoriru::PonImpresora(const reports::ConfImpresora* conf)
{
    return catalogue::PonImpresoraCatalogo(conf);
}

bool VentanasVuvoriru::EligeImpresora()
{
    return catalogue::EligeImpresoraCatalogo();
}

bool VentanasVuvoriru::EligeImpresoraDesde(const reports::ConfImpresora* conf)
{
    return catalogue::EligeImpresoraCatalogoDesde(conf);
}

void VentanasVuvoriru::ImprimeFichaTecnica(const catalogue::DatosFicha& datos,
                                           const std::vector<catalogue::ElementoConjunto>& accesorios)
{
    catalogue::ImprimeFichaTecnica(datos, accesorios);
}

int VentanasVuvoriru::ExportaFichaTecnicaRTF(const catalogue::DatosFicha& datos,
                                             const std::vector<catalogue::ElementoConjunto>& accesorios)
{
    return catalogue::ExportaFichaTecnicaRTF(datos, accesorios);
}

void VentanasVuvoriru::ImprimePresupuesto(const catalogue::ListaPresupuesto& articulos,
                                          const catalogue::ListaPresupuesto& accesorios, const std::string& parametros,
                                          int total)
{
    catalogue::ImprimePresupuesto(articulos, accesorios, parametros, total);
}

int VentanasVuvoriru::ExportaPresupuestoRTF(const catalogue::ListaPresupuesto& articulos,
                                            const catalogue::ListaPresupuesto& accesorios, const std::string& parametros,
                                            int total, const std::string& fichero)
{
    // The exporter works on a copy of the file name, so whatever it does to it cannot reach the
    // caller's string.
    std::string destino = fichero;
    return catalogue::ExportaPresupuestoRTF(articulos, accesorios, parametros, total, destino);
}

void VentanasVuvoriru::MuestraExportacion(const std::string& parametros, const std::string& fichero)
{
    exportacion_->Muestra(parametros, fichero);
}

void VentanasVuvoriru::ExportaPorReferencias(const std::string& parametros, const std::string& fichero)
{
    // The export window receives the same parameters and file without being asked to show itself,
    // so its fields agree with the export that runs next.
    exportacion_->Parametros = parametros;
    exportacion_->Fichero = fichero;
    catalogue::ExportaPorReferencias(parametros, fichero);
}
