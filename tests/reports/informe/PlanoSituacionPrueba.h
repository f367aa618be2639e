/*
 * Prepares the data that tests of a plan's situation report start from: a project database, a
 * current plan with known limits, a catalogue description and a product list. The plan and
 * catalogue are program-wide, so the fixture resets them when a test ends. Placed products are
 * added straight to the database under the plan's id.
 */
#pragma once

#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "proyecto/BaseProyectoPrueba.h"
#include "proyecto/PlanoActualPrueba.h"

#include <string>

// The current plan "Planta baja" (20 x 10 m) of project "Hospital" in a project database,
// an empty product base and the working catalogue's description.
class PlanoSituacionPrueba : public projectdb::prueba::BaseProyectoPrueba {
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        plano = PlanoActualPrueba("Planta baja");
        plano->id = "PLANO-1";
        plano->xMin = 0;
        plano->xMax = 20;
        plano->yMin = 0;
        plano->yMax = 10;
        // Braces and a backslash are RTF syntax, so the description also shows whether a text is
        // escaped.
        mainwindow::ObtenEstadoCatalogo().descripcion = "Tarifa {2026} \\ A";
        projectdb::PonListaProductos(std::make_unique<projectdb::ListaProductosT>());
    }
    void TearDown() override
    {
        mainwindow::LimpiaCatalogoActual();
        common::ReiniciaPlanoActual();
        BaseProyectoPrueba::TearDown();
    }

    // Inserts one placed product on the plan. The arguments are not in column order: ref, given
    // second, goes to Ref, while cod goes to CodRef and tipo to TDpVelmo. Each id should be new
    // within a test.
    void Colocado(const std::string& id, const std::string& ref, const projectdb::Texto& cod, int tipo, double x,
                  double y, double z = 2.5, double gamma = 0, double alfa = 0, double beta = 0, int rotulo = 0)
    {
        db().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CoordenadaX, CoordenadaY, CoordenadaZ, "
                     "Gamma, Alfa, Beta, Rotulo, CodRef, TDpVelmo, Ref) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, plano->id, x, y, z, gamma, alfa, beta, rotulo, cod, tipo, ref});
    }

    // Set in SetUp and not owned here; use it only until TearDown resets the current plan.
    common::Plano* plano = nullptr;
};
