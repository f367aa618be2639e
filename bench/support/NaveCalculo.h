/*
 * Sets up what a calculation needs outside the plan, then fills plans that depend on it. The
 * constructor writes the photometric files to a temporary folder and installs a product list
 * naming them; Llena places luminaires that name those products. The list belongs to projectdb and
 * is released by the destructor, so the object must outlive the calculations on its plans.
 */
#pragma once

// The hall of the calculation benchmarks: 100 m x 50 m, one calculation area, 60 luminaires
// of two kinds at 3 m, objectives on two heights (0 and 1 m), photometric files of its own.
#include "common/Plano.h"
#include "projectdb/BaseProductos.h"

#include "GeneradorFotometria.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>

struct NaveCalculo {
    std::filesystem::path dir;

    NaveCalculo()
    {
        std::random_device rd;
        // The random suffix keeps benchmark processes running at once out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("velmo-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        fotometria::Escribe(dir / "AREA.FOT", fotometria::AreaAbierta(5));
        fotometria::Escribe(dir / "RUTA.FOT", fotometria::Recorrido(5));
        projectdb::PonListaProductos(std::make_unique<projectdb::ListaProductosT>());
        for (auto [ref, lt] : {std::pair{"AREA", 200.0}, std::pair{"RUTA", 150.0}}) {
            auto p = std::make_unique<projectdb::Producto>();
            p->Referencia = ref;
            p->LT = p->Lumenemerg = lt;
            // Must match the file names written above, such as AREA.FOT.
            p->FichTarve = std::string(ref) + ".FOT";
            common::InsertaFinalLista(projectdb::ObtenListaProductos(), std::move(p));
        }
    }
    ~NaveCalculo()
    {
        projectdb::LiberaListaProductos();
        // With an error code, a folder that can't be removed doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    NaveCalculo(const NaveCalculo&) = delete;
    NaveCalculo& operator=(const NaveCalculo&) = delete;

    static void Llena(common::Plano& plano)
    {
        auto area = std::make_unique<common::ElementoPlano>();
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 50.0}, {100.0, 50.0}, {100.0, 0.0}})
            common::InsertaFinalLista(&area->puntos, std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
        // Kept by hand: it must equal the four corners inserted above.
        area->numPuntos = 4;
        area->cerrado = 1;
        common::InsertaFinalLista(&plano.elementos, std::move(area));
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 6; ++j) {
                // The grid stays inside the hall, with x from 5 to 95 and y from 4 to 46. Each
                // column of six has two places where i + j is a multiple of 3, which makes 20 RUTA
                // and 40 AREA.
                auto l = std::make_unique<common::ProductoColocado>();
                l->referencia = (i + j) % 3 == 0 ? "RUTA" : "AREA";
                l->x = 5 + 10 * i;
                l->y = 4 + 8.4 * j;
                l->z = 3;
                // Turns each row further, from 0 to 1.5.
                l->gamma = 0.3 * j;
                common::InsertaFinalLista(&plano.productos, std::move(l));
            }
        plano.objetivos = common::ObjetivosIniciales();
        plano.objetivos->alturaPlano1 = 0.0;
        plano.objetivos->alturaPlano2 = 1.0;
    }
};
