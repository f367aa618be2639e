/*
 * Builds a read-only dialog of titles and values. The constructor gathers the values into a local
 * table, from the configuration file and from the catalogue link state, and turns each table row
 * into a title label and a value label on a grid. The values are read once, at construction, so an
 * open dialog does not follow later changes. The value labels are also kept in valores_, where
 * Valor finds them by object name; the dialog owns them as their Qt parent.
 */
#include "mainwindow/TFormCongifGeneral.h"

#include "common/Configuracion.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <filesystem>

namespace mainwindow {

namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// A value that may not fit: its hint (the whole value) shows only when the text is wider
// than the label.
class EtiquetaValor : public QLabel {
public:
    using QLabel::QLabel;
    // A text exactly as wide as the contents area counts as fitting: in 320 pixels, a text of 320
    // gets no hint and one of 321 does.
    bool TextoDesborda() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

protected:
    bool event(QEvent* e) override
    {
        // hideText takes away a hint still on screen from another label, which would otherwise
        // stay while the pointer rests on a value that fits.
        if (e->type() == QEvent::ToolTip && !TextoDesborda()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        return QLabel::event(e);
    }
};

std::string Clave(const char* clave)
{
    return plataforma::LeeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, clave, common::TextoPorId(274),
                                    1023);
}

std::string DistribucionLuminosa()
{
    // The catalogue's own folder counts only if it is set and exists; otherwise DATOS/FOTO under
    // the program folder is shown, without checking that it exists. The error_code overload makes
    // an unreadable path count as no folder instead of throwing.
    const std::string& dir = ObtenDirDistLumCatalogoActual();
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_directory(dir, ec))
        return dir;
    return (plataforma::CarpetaPrograma() / "DATOS" / "FOTO").string();
}

std::string VersionCatalogo()
{
    // The mark " (*)" needs both conditions: no catalogue set in the project and discontinued
    // references being ignored. An id "X" then shows as "X (*)".
    const std::string& id = ObtenCatalogoActual();
    if (!common::ObtenProyectoActual()->catalogo && ObtenIgnorarRefDescatalogadas())
        return id + " (*)";
    return id;
}

} // namespace

TFormCongifGeneral::TFormCongifGeneral(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCongifGeneral"));
    setWindowTitle(Q(common::TextoPorId(778)));
    // Must come before the table, whose lbProgCatalogo row chooses between the program and text
    // 352 by ObtenCatalogoDisponible.
    ActualizaDisponibilidadCatalogo();

    struct Fila {
        const char* nombre;
        int titulo;
        std::string valor;
        bool pista;
    };
    const Fila filas[] = {
        {"lbUbicacion", 779, Clave("PROGONDIX"), true},
        {"lbVersion", 780, Clave("VERSION"), true},
        {"lbDirProg", 781, Clave("DIRONDIX"), true},
        {"lbDirProy", 782, Clave("DIRPROYECTOS"), true},
        {"lbDirTemporal", 783, Clave("DIRTEMP"), true},
        {"lbFichDefinicion", 784, Clave("FICHERODEF"), true},
        {"lbFichExportacion", 785, Clave("FICHEROEXPORT"), true},
        {"lbProgCatalogo", 786,
         ObtenCatalogoDisponible() ? ObtenProgramaCatalogoActual() : common::TextoPorId(352), true},
        {"lbDistLum", 787, DistribucionLuminosa(), true},
        {"lbPreciosCatalogo", 788, common::TextoPorId(ObtenPreciosCatalogoActual() ? 353 : 354), false},
        {"lbIdioma", 789, Clave("IDIOMA"), true},
        {"lbVersCatalogo", 790, VersionCatalogo(), true},
    };
    auto* rejilla = new QGridLayout;
    int fila = 0;
    for (const Fila& f : filas) {
        auto* titulo = new QLabel(Q(common::TextoPorId(f.titulo)), this);
        // Skips the leading "lb" of the row's name, so "lbUbicacion" gives the title label
        // "lbTitUbicacion". Row names must therefore keep that prefix.
        titulo->setObjectName(QStringLiteral("lbTit") + QString::fromLatin1(f.nombre + 2));
        auto* valor = new EtiquetaValor(Q(f.valor), this);
        valor->setObjectName(QString::fromLatin1(f.nombre));
        // Equal minimum and maximum fix the width, so a long path overflows its label and gets the
        // hint instead of widening the dialog.
        valor->setMinimumWidth(320);
        valor->setMaximumWidth(320);
        if (f.pista)
            valor->setToolTip(valor->text());
        rejilla->addWidget(titulo, fila, 0);
        rejilla->addWidget(valor, fila, 1);
        valores_.push_back(valor);
        ++fila;
    }
    auto* BitBtn1 = new QPushButton(QStringLiteral("&Cerrar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(BitBtn1);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addLayout(abajo);
}

void TFormCongifGeneral::BitBtn1Click()
{
    reject();
}

QLabel* TFormCongifGeneral::Valor(const char* nombre) const
{
    // The match is exact and covers value labels only: a title name such as "lbTitVersion" or an
    // unknown one gives nullptr, which the caller has to check.
    for (QLabel* l : valores_)
        if (l->objectName() == QLatin1String(nombre))
            return l;
    return nullptr;
}

} // namespace mainwindow
