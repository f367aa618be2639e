/*
 * Builds the state a results test needs and takes it down again. SetUp fills the current plan and
 * points the catalogue at the scene's folder, then installs the calculation environment, prepares
 * the grids and opens the results view in a panel. Tests change the plan through the pointer kept
 * here, call Prepara when a height changes, and read the outcome from the view, the palette or
 * Valido. The plan, the environment and the display settings lie outside the fixture, so TearDown
 * has to hand back what SetUp installed.
 */
#pragma once

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Visualizacion.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "calculation/windows/TFormVenResultados.h"
#include "common/Geometria.h"
#include "common/Proyecto.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/EntornoCalculoTrabajo.h"
#include "planedit/TFormTrabajo.h"

#include "calculo/EscenaCalculo.h"
#include "core/DialogosGuion.h"
#include "proyecto/PlanoActualPrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

namespace calculation::prueba {

// A work area in a bare panel showing the results of a small registered plan: a 10 x 6 m
// area with an obstacle, one route, a safety point and two luminaires whose photometric
// files the catalogue folder holds.
class EntornoResultados : public ::testing::Test {
protected:
    void SetUp() override
    {
        plano = PlanoActualPrueba("Planta baja");
        escena = std::make_unique<EscenaCalculo>();
        const std::string carpeta = escena->dir.Ruta().string();
        // The lambda holds its own copy of the path, so it does not refer back to the scene
        // object.
        InstalaCarpetaCatalogo([carpeta] { return carpeta; });
        plano->registrado = 1;
        plano->objetivos = common::ObjetivosIniciales();
        plano->objetivos->alturaPlano1 = 0.0;
        // A height of -1 means there is no second plane; DosAlturas puts one in.
        plano->objetivos->alturaPlano2 = -1.0;
        Rectangulo(0, 0.0, 0.0, 10.0, 6.0);
        Rectangulo(1, 4.0, 2.0, 5.0, 3.0);
        Recorrido({{1.0, 1.0}, {9.0, 1.0}});
        Luminaria(2.0, 3.0);
        Luminaria(8.0, 3.0);
        auto s = common::CreaPuntoSeguridad(char(common::PuntoBIE), 5.0, 5.0, 1.2);
        ASSERT_EQ(common::InsertaPuntoSeguridadPlano(std::move(s)), 0);

        ASSERT_TRUE(CreaTramasPrograma());
        anterior_ = InstalaEntornoCalculo(std::make_unique<planedit::EntornoCalculoTrabajo>());
        PonModoVisualizacion(ModoTramas);
        PonAlturaVisualizada(1);
        PonVerPuntosSeguridad(1);
        Prepara();
        panel = std::make_unique<QWidget>();
        panel->resize(900, 640);
        // The panel is the parent, so this plain pointer must not be deleted here and dangles once
        // the panel is reset.
        trabajo = new planedit::TFormTrabajo(panel.get());
        panel->show();
        QApplication::setActiveWindow(panel.get());
        trabajo->MuestraVenResultados();
        ventana = dynamic_cast<TFormVenResultados*>(trabajo->VenResultados());
        paleta = dynamic_cast<TFormPaletaResultados*>(trabajo->PaletaResultados());
        // The casts give null if the work area shows another kind of view, which would stop the
        // test here.
        ASSERT_TRUE(ventana && paleta);
    }

    void TearDown() override
    {
        // Roughly the reverse of SetUp: the widgets go first, while the environment, grids and
        // plan they show still exist, and the scene with its folder goes last.
        panel.reset();
        InstalaEntornoCalculo(std::move(anterior_));
        InstalaCarpetaCatalogo(nullptr);
        LiberaTramasPrograma();
        common::ReiniciaPlanoActual();
        escena.reset();
    }

    // What opening the plan does: grids sized from the plan, safety points computed.
    void Prepara()
    {
        ContextoCalculo ctx = ContextoPlanoActual();
        PreparaCalculoPlano(ctx);
    }

    // The grids are prepared again before the palette refreshes, so that it shows the new number
    // of heights.
    void DosAlturas(double h2)
    {
        plano->objetivos->alturaPlano2 = h2;
        Prepara();
        paleta->ActualizaPaleta();
    }

    void Rectangulo(int tipo, double x1, double y1, double x2, double y2)
    {
        ASSERT_EQ(common::InsertaElementoPlano(common::CreaElementoRectangulo(plano, char(tipo), x1, y1, x2, y2)), 0);
    }

    // Adds an open polyline. The point count is stored apart from the list, so both must be filled
    // from the same points.
    void Recorrido(std::vector<std::pair<double, double>> puntos)
    {
        auto e = std::make_unique<common::ElementoPlano>();
        e->tipo = 3;
        e->cerrado = 0;
        for (auto [x, y] : puntos)
            common::InsertaFinalLista(&e->puntos, std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
        e->numPuntos = static_cast<int16_t>(puntos.size());
        ASSERT_EQ(common::InsertaElementoPlano(std::move(e)), 0);
    }

    void Luminaria(double x, double y)
    {
        auto p = std::make_unique<common::ProductoColocado>();
        p->referencia = "UNI";
        p->x = x;
        p->y = y;
        p->z = 2.5;
        common::InsertaFinalLista(&plano->productos, std::move(p));
    }

    // Validity depends on how many heights the plan has; a plan without objectives is judged as
    // having no second height.
    bool Valido() const
    {
        return CalculoValido(*TramaPlano1(), *TramaPlano2(),
                             NumeroAlturas(plano->objetivos ? plano->objetivos->alturaPlano2 : -1.0));
    }

    std::unique_ptr<EscenaCalculo> escena;
    common::Plano* plano = nullptr;
    std::unique_ptr<QWidget> panel;
    planedit::TFormTrabajo* trabajo = nullptr;
    TFormVenResultados* ventana = nullptr;
    TFormPaletaResultados* paleta = nullptr;

private:
    // The environment that was installed before SetUp, kept so TearDown can put it back.
    std::unique_ptr<EntornoCalculo> anterior_;
};

} // namespace calculation::prueba
