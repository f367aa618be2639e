/*
 * Checks the objectives zone of the project tab through the main window: the change between
 * viewing and editing, what reaches the project, and how an open zone locks the others. Edits stay
 * in the boxes until Aceptar stores them, and Cancelar fills the boxes again from the project. The
 * tab has to be loaded before its zones are used.
 */
#include "EntornoPrincipal.h"

#include "common/ProyectoActual.h"
#include "mainwindow/objetivos/TFrameObj.h"
#include "plataforma/base/Numeros.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace mainwindow::prueba {
namespace {

using ObjetivosProyecto = EntornoPrincipal;

TEST_F(ObjetivosProyecto, TheZoneEditsTheProjectsObjectives)
{
    common::Proyecto* p = common::ObtenProyectoActual();
    // The objectives are optional and are dereferenced below, so the test stops here without them.
    ASSERT_TRUE(p->objetivos.has_value());
    ventana->CargaPestanaProyecto();
    ventana->show();
    TFrameObj* f = ventana->FrameObjProy();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->edLxRecorrido->isReadOnly()) << "view mode at rest";
    EXPECT_TRUE(f->edNombre->isHidden());

    f->bitbtModif->click();
    EXPECT_FALSE(f->edLxRecorrido->isReadOnly());
    f->edLxRecorrido->setText("4");
    f->bitbtCancelar->click();
    // Cancelling brings back the project's value with two decimals, so the typed 4 has reached
    // neither box nor project.
    EXPECT_EQ(f->edLxRecorrido->text().toStdString(), plataforma::FormatoC("%.2f", p->objetivos->luxRecorridos));
    EXPECT_TRUE(f->edLxRecorrido->isReadOnly());

    f->bitbtModif->click();
    f->edLxRecorrido->setText("4");
    f->bitbtAceptar->click();
    EXPECT_EQ(p->objetivos->luxRecorridos, 4.0);
    EXPECT_TRUE(f->edLxRecorrido->isReadOnly());
    EXPECT_TRUE(f->bitbtModif->isVisible());
}

TEST_F(ObjetivosProyecto, EditingTheObjectivesLocksTheOtherZonesAndSaving)
{
    ventana->CargaPestanaProyecto();
    ventana->show();
    TFrameObj* f = ventana->FrameObjProy();
    auto* modifIdentif = Hijo<QPushButton>("pnlIdentifProybitbtModif");

    f->bitbtModif->click();
    EXPECT_TRUE(ventana->HayZonaActivadaEnPestanaProyecto());
    EXPECT_FALSE(modifIdentif->isEnabled());
    // Saving with a zone open is refused with a message, since the edits are not yet in the
    // project.
    ventana->GuardarProClick();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(863)});
    f->bitbtCancelar->click();
    EXPECT_FALSE(ventana->HayZonaActivadaEnPestanaProyecto());
    EXPECT_TRUE(modifIdentif->isEnabled());

    // And the other way round: the identification zone being edited disables the objectives' Modificar.
    modifIdentif->click();
    EXPECT_FALSE(f->bitbtModif->isEnabled());
    Hijo<QPushButton>("pnlIdentifProybitbtCancelar")->click();
    EXPECT_TRUE(f->bitbtModif->isEnabled());
}

TEST_F(ObjetivosProyecto, EveryBoxOfTheZoneShowsWhole)
{
    ventana->CargaPestanaProyecto();
    ventana->show();
    TFrameObj* f = ventana->FrameObjProy();
    ASSERT_NE(f, nullptr);
    QWidget* zona = f->parentWidget();
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(zona))
            continue;
        // Boxes can sit inside other panels, so their corner is translated to the zone's
        // coordinates before the rectangles are compared.
        const QRect r(w->mapTo(zona, QPoint(0, 0)), w->size());
        EXPECT_TRUE(zona->rect().contains(r)) << w->objectName().toStdString() << " runs out of the zone";
    }
}

} // namespace
} // namespace mainwindow::prueba
