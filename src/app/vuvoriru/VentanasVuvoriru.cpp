#include "VentanasVuvoriru.h"

#include "catalogue/core/Arranque.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/TextosIdioma.h"

#include <QApplication>
#include <QLabel>
#include <QShowEvent>

VentanasVuvoriru::VentanasVuvoriru() = default;
VentanasVuvoriru::~VentanasVuvoriru()
{
    catalogue::FijaValorCondicion(nullptr);
}

void VentanasVuvoriru::CreaVentanas()
{
    entradaCatalogo_ = std::make_unique<catalogue::TEntradaCatalogo>();
    entradaOndix_ = std::make_unique<catalogue::TEntradaOndix>();
    entradaCatalogo_->PonOtra(entradaOndix_.get());
    entradaOndix_->PonOtra(entradaCatalogo_.get());
    valorCondicion_ = std::make_unique<catalogue::TValorCondicion>();
    catalogue::FijaValorCondicion(valorCondicion_.get());
    foto_ = std::make_unique<catalogue::TFoto>();
    acercaDe_ = std::make_unique<catalogue::TfrmAcercaDe>();
}

void VentanasVuvoriru::MuestraEntrada(bool enlazado, bool minimizada)
{
    catalogue::TEntrada* e = enlazado ? static_cast<catalogue::TEntrada*>(entradaOndix_.get()) : entradaCatalogo_.get();
    if (minimizada)
        e->showMinimized();
    else
        e->show();
}

void VentanasVuvoriru::AbreVentanaOndix()
{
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
    return entradaOndix_ && entradaOndix_->isVisible();
}

void VentanasVuvoriru::CierraRefLum() {}
void VentanasVuvoriru::AbreRefLum() {}

std::optional<catalogue::FilaEntradaOndix> VentanasVuvoriru::FilaActualRefLum() const
{
    return std::nullopt;
}

void VentanasVuvoriru::RelocalizaRefLum(const catalogue::FilaEntradaOndix&) {}

void VentanasVuvoriru::RestauraEntradas()
{
    for (catalogue::TEntrada* e : {static_cast<catalogue::TEntrada*>(entradaOndix_.get()), static_cast<catalogue::TEntrada*>(entradaCatalogo_.get())})
        if (e && e->isMinimized())
            e->showNormal();
}

void VentanasVuvoriru::TraeAplicacionAlFrente()
{
    if (auto* activa = QApplication::activeWindow())
        activa->raise();
}

std::unique_ptr<catalogue::VentanaFicha> VentanasVuvoriru::CreaFicha(const std::string&)
{
    return nullptr;
}

void VentanasVuvoriru::PonImpresora(const reports::ConfImpresora*) {}

void VentanasVuvoriru::ImprimeFichaTecnica(const catalogue::DatosFicha&, const std::vector<catalogue::ElementoConjunto>&) {}

int VentanasVuvoriru::ExportaFichaTecnicaRTF(const catalogue::DatosFicha&, const std::vector<catalogue::ElementoConjunto>&)
{
    return 1;
}

void VentanasVuvoriru::ImprimePresupuesto(const catalogue::ListaPresupuesto&, const catalogue::ListaPresupuesto&,
                                          const std::string&, int)
{
}

int VentanasVuvoriru::ExportaPresupuestoRTF(const catalogue::ListaPresupuesto&, const catalogue::ListaPresupuesto&,
                                            const std::string&, int, const std::string&)
{
    return 1;
}

void VentanasVuvoriru::MuestraExportacion(const std::string&, const std::string&) {}
void VentanasVuvoriru::ExportaPorReferencias(const std::string&, const std::string&) {}
