/*
 * Answers what the product dialogs ask about a product: its base entry, its picture, whether it
 * falls outside the working catalogue, and whether and how its sheet can be opened. The comparison
 * in Descatalogado drives both the red label and the sheet rule, so the two agree. Nothing is kept
 * here: the working catalogue is read again at each call, so a change of catalogue shows at the
 * next question.
 */
#include "planedit/ServiciosProductos.h"

#include "common/EspacioTrabajo.h"
#include "common/Textos.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"

#include <QLabel>

namespace planedit {

// The search gets local copies, so p keeps its code and reference whatever the search does with
// its arguments.
projectdb::Producto* ProductoDe(const common::ProductoColocado& p)
{
    std::optional<std::string> codigo = p.codigo;
    std::optional<std::string> referencia = p.referencia;
    return projectdb::BuscaProducto(codigo, referencia);
}

// Kind 2 is left out. The set must match the cases of EsquemaDeTipo, where a kind without a case
// gets the unknown picture.
bool TipoConEsquema(int tipo)
{
    return tipo == 0 || tipo == 1 || tipo == 3 || tipo == 4 || tipo == 5;
}

QString EsquemaDeTipo(int tipo)
{
    switch (tipo) {
    case 0:
    case 3:
    case 5:
        return QStringLiteral(":/ESQUEMALUMINARIA");
    case 1:
        return QStringLiteral(":/ESQUEMASOLOUBICABLE");
    case 4:
        return QStringLiteral(":/ESQUEMABALIZA");
    default:
        return QStringLiteral(":/ESQUEMADESCONOCIDO");
    }
}

bool Descatalogado(const projectdb::Producto& producto)
{
    // Without a working catalogue no product counts as foreign. Names differing in case alone are
    // the same catalogue.
    const std::string& catalogo = mainwindow::ObtenCatalogoActual();
    return !catalogo.empty() && QString::fromStdString(catalogo).compare(QString::fromStdString(producto.Vuvoriru),
                                                                          Qt::CaseInsensitive) != 0;
}

void ColoreaReferencia(QLabel* etiqueta, const projectdb::Producto* producto, const QString& pista)
{
    const bool rojo = producto && Descatalogado(*producto);
    QPalette p = etiqueta->palette();
    p.setColor(QPalette::WindowText, rojo ? QColor(255, 0, 0) : QColor(0, 0, 0));
    etiqueta->setPalette(p);
    // The empty text clears the hint of a product shown earlier in the same label.
    etiqueta->setToolTip(rojo ? pista : QString());
}

bool FichaDisponible(const projectdb::Producto* producto)
{
    if (!producto)
        return false;
    // Must come before the reading below, which would otherwise judge by an earlier state.
    mainwindow::ActualizaDisponibilidadCatalogo();
    if (!mainwindow::ObtenCatalogoDisponible())
        return false;
    const std::string& catalogo = mainwindow::ObtenCatalogoActual();
    return !mainwindow::EsCatalogoNuevo(catalogo) || !Descatalogado(*producto);
}

void PideFicha(const std::string& referencia)
{
    const auto noAbre = [] {
        plataforma::CajaMensaje(common::TextoPorId(349), common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
    };
    if (!mainwindow::HayVentanaCatalogo(mainwindow::ObtenCatalogoActual())) {
        if (!mainwindow::AseguraCatalogo()) {
            noAbre();
            return;
        }
        // Whatever the wait brings, the window is shown and the request sent afterwards.
        mainwindow::EsperaCatalogoListo(mainwindow::ObtenCatalogoActual(), mainwindow::ObtenEsperasCatalogo().fichaVerMs);
    }
    mainwindow::MuestraVentanaCatalogo();
    // A request nobody answered is a catalogue that could not be reached.
    if (!referencia.empty() && !mainwindow::PideVerFicha(referencia))
        noAbre();
}

void AvisoBaseDatos()
{
    // Text 512 serves as the format, so its translations must keep two string places: directory
    // first, file name second.
    const std::string texto = plataforma::FormatoC(
        common::TextoPorId(512).c_str(), common::ObtenDirTemp().string().c_str(), projectdb::kNombreMdbProyecto);
    plataforma::CajaMensaje(texto, common::TextoPorId(21), plataforma::MB_ICONEXCLAMATION);
}

} // namespace planedit
