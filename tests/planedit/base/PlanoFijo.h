/*
 * Empties the current project and plan and gives tests short calls to fill the plan. It works on
 * the shared current plan, not on a copy, so building a second object wipes what the first one
 * added. The helpers that return a pointer hand out an item the plan owns, which the caller must
 * not delete.
 */
#pragma once

#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"

#include <memory>
#include <utility>
#include <vector>

// The current project and plan, emptied, with helpers to fill the plan.
class PlanoFijo {
public:
    PlanoFijo()
    {
        common::ReiniciaProyectoActual();
        common::ReiniciaPlanoActual();
        plano = common::ObtenPlanoActual();
        plano->registrado = 1;
    }

    common::ElementoPlano* Elemento(int tipo, std::vector<std::pair<double, double>> puntos, bool cerrado = true,
                                    common::CapaDXF* capa = nullptr)
    {
        auto e = std::make_unique<common::ElementoPlano>();
        e->tipo = static_cast<int16_t>(tipo);
        e->cerrado = cerrado;
        e->capa = capa;
        for (auto [x, y] : puntos)
            common::InsertaFinalLista(&e->puntos, std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
        // The count is kept beside the list and must match it; appending to the list does not
        // update it here.
        e->numPuntos = static_cast<int16_t>(puntos.size());
        auto* r = e.get();
        common::InsertaFinalLista(&plano->elementos, std::move(e));
        return r;
    }

    // A line of the plan's DXF template, as the import keeps it.
    void LineaPlantilla(const std::vector<std::pair<double, double>>& puntos, bool cerrada,
                        common::CapaDXF* capa = nullptr)
    {
        std::vector<common::PuntoElemento> p;
        for (auto [x, y] : puntos)
            p.push_back({x, y});
        plano->plantilla.Anade(p.data(), p.size(), cerrada, capa);
    }

    // Corners run from (x0, y0) along x first: 2, 2, 12, 12 gives (2,2), (12,2), (12,12), (2,12).
    // The first is not repeated, as the element is marked closed.
    common::ElementoPlano* Rectangulo(int tipo, double x0, double y0, double x1, double y1)
    {
        return Elemento(tipo, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }

    common::CapaDXF* Capa(const char* nombre, bool visible, bool ajena)
    {
        auto c = std::make_unique<common::CapaDXF>();
        c->nombre = nombre;
        c->visible = visible;
        c->ajena = ajena;
        auto* r = c.get();
        common::InsertaFinalLista(&plano->capas, std::move(c));
        return r;
    }

    common::PuntoSeguridad* Punto(int tipo, double x, double y, double lux = -1.0, double objetivo = -1.0)
    {
        auto p = common::CreaPuntoSeguridad(static_cast<char>(tipo), x, y, 1.2);
        // Written after creation, so these arguments win over whatever the new point held.
        p->lux = lux;
        p->objetivo = objetivo;
        auto* r = p.get();
        common::InsertaFinalLista(&plano->puntosSeguridad, std::move(p));
        return r;
    }

    // A mapping set by hand: the corner (xMin, yMax) at pixel (0, 0), y up.
    void Mapeo(double xMin, double yMax, double xMax, double yMin, double escala)
    {
        plano->xMin = xMin;
        plano->yMax = yMax;
        plano->xMax = xMax;
        plano->yMin = yMin;
        // World units per pixel: with 0.1 and xMin 0, x = 12 falls on pixel 120.
        plano->escala = escala;
        plano->origenX = 0;
        plano->origenY = 0;
        plano->signoY = 1;
        common::ActualizaPixelesPlano(plano);
    }

    // Fits the world window into a pixel rectangle and rebuilds the pixel arrays.
    void Ajusta(double xMin, double yMax, double xMax, double yMin, int ancho, int alto)
    {
        plano->xMin = xMin;
        plano->yMax = yMax;
        plano->xMax = xMax;
        plano->yMin = yMin;
        // Works out the mapping for the window just set, so it must run before the pixel arrays
        // are rebuilt from it.
        common::AjustaVentanaPlano(plano, 0, 0, ancho, alto);
        common::ActualizaPixelesPlano(plano);
    }

    common::Plano* plano;
};
