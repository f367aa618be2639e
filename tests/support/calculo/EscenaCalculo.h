/*
 * Builds a complete calculation scenario on disk and in memory, then runs it. The constructor
 * writes the photometric files, installs the product list and points the context at the plan and
 * the two grids. Tests then add outlines and luminaires to the plan and call Calcula, which sizes,
 * prepares and computes one grid. The product list is reached through free functions rather than
 * held by the scene, so the destructor has to release it. A second class stands in for the
 * calculation's surroundings, logging what it is told and simulating Escape.
 */
#pragma once

#include "calculation/Calculo.h"
#include "common/Plano.h"
#include "projectdb/BaseProductos.h"

#include "GeneradorFotometria.h"
#include "core/CarpetaTemporalTest.h"

#include <memory>
#include <string>
#include <vector>

// A plan, a product base, photometric files and the two grids, ready to calculate.
class EscenaCalculo {
public:
    EscenaCalculo()
    {
        fotometria::Escribe(dir / "UNIF.FOT", fotometria::Uniforme(100, 5));
        fotometria::Escribe(dir / "AREA.FOT", fotometria::AreaAbierta(5));
        fotometria::Escribe(dir / "RUTA.FOT", fotometria::Recorrido(15));
        // Must come before the first Producto call, which appends to the installed list.
        projectdb::PonListaProductos(std::make_unique<projectdb::ListaProductosT>());
        Producto("UNI", 1000, "UNIF.FOT");
        Producto("AREA", 200, "AREA.FOT");
        Producto("RUTA", 150, "RUTA.FOT");
        // ROTO names a file that is not written above, while SINFOTO has no file name at all: two
        // different ways of lacking photometry.
        Producto("ROTO", 100, "NOEXISTE.FOT");
        Producto("SINFOTO", 100, std::nullopt);
        t1 = calculation::CreaTrama();
        t2 = calculation::CreaTrama();
        plano.objetivos = common::ObjetivosIniciales();
        // The context holds plain pointers into this object, so the grids must exist by now and
        // the context must not be used after the scene is gone.
        ctx.plano = &plano;
        ctx.plano1 = t1.get();
        ctx.plano2 = t2.get();
        // Products carry bare file names, so this has to be the folder the files were written to.
        ctx.carpetas.datosFoto = dir.Ruta();
    }
    ~EscenaCalculo() { projectdb::LiberaListaProductos(); }

    // Appends a product whose LT and Lumenemerg both take `lt`. The list owns it, and the returned
    // reference lets a test alter it while the list lives.
    projectdb::Producto& Producto(const std::string& ref, double lt, std::optional<std::string> fichero)
    {
        auto p = std::make_unique<projectdb::Producto>();
        p->Referencia = ref;
        p->LT = lt;
        p->Lumenemerg = lt;
        p->FichTarve = std::move(fichero);
        auto* r = p.get();
        common::InsertaFinalLista(projectdb::ObtenListaProductos(), std::move(p));
        return *r;
    }

    void Elemento(int tipo, std::vector<std::pair<double, double>> puntos, bool cerrado = true)
    {
        auto e = std::make_unique<common::ElementoPlano>();
        e->tipo = static_cast<int16_t>(tipo);
        e->cerrado = cerrado;
        for (auto [x, y] : puntos)
            common::InsertaFinalLista(&e->puntos, std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
        // The count is kept by hand beside the list and must match it; it is 16 bits wide, so at
        // most 32767 points fit.
        e->numPuntos = static_cast<int16_t>(puntos.size());
        common::InsertaFinalLista(&plano.elementos, std::move(e));
    }
    void Rectangulo(int tipo, double x0, double y0, double x1, double y1)
    {
        // Corners go round the perimeter: 0, 0, 4, 3 gives (0,0), (0,3), (4,3), (4,0). The last
        // side comes from the default `cerrado`, not from a repeated first point.
        Elemento(tipo, {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
    }

    common::ProductoColocado& Luminaria(const std::string& ref, double x, double y, double z, double alfa = 0,
                                        double beta = 0, double gamma = 0)
    {
        auto p = std::make_unique<common::ProductoColocado>();
        p->referencia = ref;
        p->x = x;
        p->y = y;
        p->z = z;
        p->alfa = alfa;
        p->beta = beta;
        p->gamma = gamma;
        auto* r = p.get();
        common::InsertaFinalLista(&plano.productos, std::move(p));
        return *r;
    }

    // Sizes the grid at the step and computes it.
    int Calcula(calculation::Trama& g, int numPlano, double paso)
    {
        // The extent is taken from the plan as it stands, so outlines and luminaires must be added
        // before this call. The requested step is applied afterwards, on the grid already fitted
        // to that extent.
        calculation::EligePasoTrama(g, calculation::ExtensionCalculo(plano));
        calculation::AjustaPasoTrama(g, paso);
        // A failed preparation gives -2 and nothing is computed; otherwise the caller gets the
        // calculation's own result.
        if (calculation::PreparaTramaPlano(ctx, g) != 0)
            return -2;
        return calculation::CalculaTramas(ctx, g, numPlano);
    }

    // Members are destroyed in reverse order, so the context goes before the plan and grids it
    // points to, and the folder goes last.
    CarpetaTemporalTest dir;
    common::Plano plano;
    std::unique_ptr<calculation::Trama> t1, t2;
    calculation::ContextoCalculo ctx;
};

// Records what the calculation shows and feeds it key presses.
class EntornoPrueba : public calculation::EntornoCalculo {
public:
    void Progreso(const std::string& t) override { progreso.push_back(t); }
    void LimpiaBarraAyuda() override { ++limpiezas; }
    // Escape is seen on one poll only: with 3, polls 1 and 2 return false, the third true and the
    // fourth false again. The default -1 is never met by a counter climbing from 0.
    bool TeclaEscape() override { return ++lecturas == escapeEnLectura; }
    void CursorEspera(bool activo) override { cursor = activo; }

    std::vector<std::string> progreso;
    int limpiezas = 0;
    int lecturas = 0;
    int escapeEnLectura = -1;
    bool cursor = false;
};
