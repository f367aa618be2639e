/*
 * Gives the tests a registered plan, a visible panel with a TFormTrabajo inside it and the
 * calculation grids, and takes them down again in a fixed order. The helpers put elements and
 * safety points into the plan and hand back plain pointers for the test to select or compare.
 * Derived fixtures must run this SetUp before their own steps.
 */
#pragma once

#include "calculation/Calculo.h"
#include "common/Geometria.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "proyecto/PlanoActualPrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

namespace planedit::prueba {

// A work area in a bare panel of 800 x 600 on a registered plan of its own, with the
// program-wide grids.
class EntornoTrabajo : public ::testing::Test {
protected:
    void SetUp() override
    {
        plano = PlanoActualPrueba("Planta baja");
        plano->id = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
        plano->registrado = 1;
        plano->modificado = 0;
        ASSERT_TRUE(calculation::CreaTramasPrograma());
        panel = std::make_unique<QWidget>();
        panel->setObjectName("pnlTrabajo");
        panel->setWindowTitle("Planta baja");
        panel->resize(800, 600);
        // The panel is the parent and deletes the work area with itself, so this pointer is not
        // freed separately and must not be used once `panel` is reset.
        trabajo = new TFormTrabajo(panel.get());
        panel->show();
        QApplication::setActiveWindow(panel.get());
        // The palettes' scroll bars settle in posted events, as under the program's loop.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The panel goes before the grids and the plan, so the work area is destroyed while both
        // still exist.
        OlvidaPlanoActual();
        panel.reset();
        calculation::LiberaTramasPrograma();
        common::ReiniciaPlanoActual();
    }

    common::ElementoPlano* Rectangulo(int tipo, double x1, double y1, double x2, double y2)
    {
        auto e = common::CreaElementoRectangulo(plano, char(tipo), x1, y1, x2, y2);
        // Taken before the move: ownership passes to the insert call, and the pointer is good only
        // until the element is deleted from the plan.
        common::ElementoPlano* p = e.get();
        EXPECT_EQ(common::InsertaElementoPlano(std::move(e)), 0);
        return p;
    }

    common::PuntoSeguridad* Punto(int tipo, double x, double y)
    {
        auto s = common::CreaPuntoSeguridad(char(tipo), x, y, 1.2);
        common::PuntoSeguridad* p = s.get();
        EXPECT_EQ(common::InsertaPuntoSeguridadPlano(std::move(s)), 0);
        return p;
    }

    // Not owned here. Tests go on using this pointer after ReiniciaPlanoActual, setting again the
    // fields they need.
    common::Plano* plano = nullptr;
    std::unique_ptr<QWidget> panel;
    TFormTrabajo* trabajo = nullptr;
};

} // namespace planedit::prueba
