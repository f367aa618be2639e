#include "catalogue/core/CatalogoBrenhart.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/core/Programa.h"
#include "enlace/VentanasCatalogo.h"

#include <QCoreApplication>
#include <QTimer>

namespace catalogue {

namespace {

bool Minimizado()
{
    return qgetenv("VELMO_CATALOGO_MINIMIZADO") == "1";
}

} // namespace

TCatalogoBrenhart::TCatalogoBrenhart(QObject* padre) : QObject(padre)
{
    enlace::RegistraMensajesCatalogo();
    extremo_ = std::make_unique<plataforma::Extremo>(
        enlace::kClaseCatalogo, ObtenConfiguracion().Identificacion,
        [this](unsigned mensaje, const std::string& texto) { Protegido([&] { ProcesaMensajes(mensaje, texto); }); });
    QTimer::singleShot(1, this, [this] { Protegido([this] { TimerAbreCatalogoTimer(); }); });
}

TCatalogoBrenhart::~TCatalogoBrenhart() = default;

bool TCatalogoBrenhart::Publicada() const
{
    return extremo_ && extremo_->Publicado();
}

void TCatalogoBrenhart::TimerAbreCatalogoTimer()
{
    if (!cerrada_)
        Interfaz().MuestraEntrada(ModoEnlazado(), Minimizado());
}

void TCatalogoBrenhart::Cierra()
{
    if (cerrada_)
        return;
    cerrada_ = true;
    extremo_.reset();
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void TCatalogoBrenhart::ProcesaMensajes(unsigned mensaje, const std::string& /*texto*/)
{
    const enlace::MensajesCatalogo& m = enlace::ObtenMensajesCatalogo();
    if (mensaje == m.releeCatalogo) {
        Interfaz().CierraRefLum();
        Interfaz().AbreRefLum();
    } else if (mensaje == m.cierraBaseExportacion) {
        Interfaz().CierraRefLum();
    } else if (mensaje == m.cierraOndix) {
        Cierra();
    } else if (mensaje == m.abreVentanaOndix) {
        Interfaz().AbreVentanaOndix();
    } else if (mensaje == m.cierraVentanaOndix) {
        Interfaz().CierraVentanaOndix();
    } else if (mensaje == m.cierraCatalogo) {
        Cierra();
    }
}

void TCatalogoBrenhart::EnviaMensaje(unsigned mensaje, const std::optional<std::string>& texto)
{
    const auto destino = plataforma::BuscaVentana(enlace::kClaseVentanaOndix);
    if (!destino)
        return;
    plataforma::OpcionesEnvio opciones;
    opciones.abortarSiColgada = true;
    plataforma::EnviaMensaje(*destino, mensaje, texto.value_or(std::string()), opciones);
}

} // namespace catalogue
