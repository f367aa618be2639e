// The main window's texts from the message table and its language menu.
#include "mainwindow/TFormPrincipal.h"

#include "mainwindow/objetivos/TFrameObj.h"
#include "mainwindow/TFrameLstPlanos.h"
#include "mainwindow/TFrameProdPresel.h"

#include "common/Idiomas.h"
#include "reports/formas/TFramePortadaInforme.h"
#include "planedit/TFormTrabajo.h"
#include "common/Textos.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <cstdio>

namespace mainwindow {

namespace {

QString T(int id)
{
    return QString::fromStdString(common::TextoPorId(id));
}

// Takes the first type that fits; a group box keeps its text as a title, so it needs its own call.
// A null pointer or an object of another type is left alone, since qobject_cast gives null for it.
void PonTexto(QObject* o, const QString& texto)
{
    if (auto* a = qobject_cast<QAction*>(o))
        a->setText(texto);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(texto);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(texto);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(texto);
}

void PonPista(QObject* o, const QString& texto)
{
    // QAction is not a QWidget, so it needs its own branch; it also gets the text as status tip.
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(texto);
        a->setStatusTip(texto);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setToolTip(texto);
    }
}

} // namespace

void TFormPrincipal::ActualizaTextos()
{
    for (const EntradaTexto& e : textos_) {
        const QString texto = T(e.id);
        switch (e.destino) {
        case Destino::Texto: PonTexto(e.objeto, texto); break;
        case Destino::Pista: PonPista(e.objeto, texto); break;
        case Destino::TextoYPista:
            PonTexto(e.objeto, texto);
            PonPista(e.objeto, texto);
            break;
        case Destino::TituloPestana:
            // The tab is found by its page widget, so entries with this target must hold a page of
            // pestanas_, not a tab number.
            pestanas_->setTabText(pestanas_->indexOf(static_cast<QWidget*>(e.objeto)), texto);
            break;
        }
    }
    frameLstPlanos1_->ActualizaTextos();
    frameLstPlanos2_->ActualizaTextos();
    framePortadaInforme1_->ActualizaTextos();
    frameObjProy_->ActualizaTextos();
    // This has to come after the frame's own update, so that no title set there remains.
    frameObjProy_->gbObjetivos->setTitle(QString());
    frameProdPresel1_->ActualizaTextos();
    ActualizaPistaDesplegar();
    // The folder's hint of a project never saved is a text of the table.
    RefrescaCarpetaIdentif();
    trabajo_->ActualizaTextos();
}

void TFormPrincipal::ConstruyeMenuIdiomas()
{
    // Every rebuild starts from an empty menu, otherwise the languages would be listed twice.
    mnuIdiomas_->clear();
    const auto& tabla = common::ObtenTablaIdiomas();
    const int actual = common::ObtenIdiomaActual();
    for (size_t i = 0; i < tabla.size(); ++i) {
        QAction* a = mnuIdiomas_->addAction(QString::fromStdString(tabla[i].nombre));
        // The object name carries the index in the language table; accionEligeIdiomaExecute reads
        // it back from there.
        a->setObjectName(QStringLiteral("idioma%1").arg(i));
        a->setCheckable(true);
        a->setChecked(static_cast<int>(i) == actual);
        // An unavailable language still gets its action, but hidden and disabled.
        a->setEnabled(tabla[i].disponible != 0);
        a->setVisible(tabla[i].disponible != 0);
        connect(a, &QAction::triggered, this, [this, a] { accionEligeIdiomaExecute(a); });
    }
}

void TFormPrincipal::accionEligeIdiomaExecute(QAction* item)
{
    int i = 0;
    char resto = 0;
    // The extra %c catches trailing characters: "idioma2" converts one value and is accepted,
    // "idioma2x" converts two and is refused, as is a name without a number.
    if (!item || std::sscanf(item->objectName().toLatin1().constData(), "idioma%d%c", &i, &resto) != 1)
        return;
    // The language changes first, because the tick in the menu and all the texts are read from the
    // new state. The rebuild clears the menu, so item must not be used after it.
    common::CambiaIdioma(i);
    ConstruyeMenuIdiomas();
    ActualizaTextos();
}

} // namespace mainwindow
