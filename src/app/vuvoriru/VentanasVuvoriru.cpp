#include "VentanasVuvoriru.h"

#include "catalogue/core/Arranque.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/TextosIdioma.h"

#include <QApplication>
#include <QLabel>
#include <QShowEvent>

// A browser: its class's endpoint lives while the window is visible.
class VentanasVuvoriru::Entrada : public QMainWindow
{
public:
    Entrada(std::string clase, int titulo) : clase_(std::move(clase))
    {
        setObjectName(QString::fromStdString(clase_));
        setWindowTitle(QString::fromStdString(catalogue::TextoIdioma(titulo)));
        auto* etiqueta = new QLabel(QString::fromStdString(catalogue::ObtenConfiguracion().Descripcion), this);
        etiqueta->setAlignment(Qt::AlignCenter);
        setCentralWidget(etiqueta);
        resize(900, 600);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QMainWindow::showEvent(e);
        if (!extremo_)
            extremo_ = catalogue::PublicaEntrada(clase_, [this] {
                if (isMinimized())
                    showNormal();
                raise();
                activateWindow();
            });
    }
    void hideEvent(QHideEvent* e) override
    {
        QMainWindow::hideEvent(e);
        if (!isMinimized())
            extremo_.reset();
    }

private:
    std::string clase_;
    std::unique_ptr<plataforma::Extremo> extremo_;
};

VentanasVuvoriru::VentanasVuvoriru() = default;
VentanasVuvoriru::~VentanasVuvoriru() = default;

void VentanasVuvoriru::CreaVentanas()
{
    entradaCatalogo_ = std::make_unique<Entrada>(catalogue::kClaseEntradaCatalogo, 1);
    entradaOndix_ = std::make_unique<Entrada>(catalogue::kClaseEntradaOndix, 165);
    foto_ = std::make_unique<catalogue::TFoto>();
    acercaDe_ = std::make_unique<catalogue::TfrmAcercaDe>();
}

void VentanasVuvoriru::MuestraEntrada(bool enlazado, bool minimizada)
{
    Entrada* e = enlazado ? entradaOndix_.get() : entradaCatalogo_.get();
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
    for (Entrada* e : {entradaOndix_.get(), entradaCatalogo_.get()})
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
