#pragma once

// The calculation's program-wide services as the design program installs them (grids,
// photometry folder, calculation surroundings, the plan opening's calculation step), for
// the window benchmarks that open, calculate and report plans; removed on leaving.
#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "planedit/EntornoCalculoTrabajo.h"
#include "planedit/base/Seleccion.h"
#include "projectdb/AperturaProyecto.h"

#include <filesystem>
#include <memory>
#include <string>

struct ServiciosCalculoBench {
    explicit ServiciosCalculoBench(const std::filesystem::path& fotometrias)
    {
        calculation::CreaTramasPrograma();
        const std::string carpeta = fotometrias.string();
        calculation::InstalaCarpetaCatalogo([carpeta] { return carpeta; });
        calculation::InstalaEntornoCalculo(std::make_unique<planedit::EntornoCalculoTrabajo>());
        projectdb::ServiciosApertura apertura;
        apertura.preparaCalculoPlano = [] {
            planedit::OlvidaPlanoActual();
            calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
            calculation::PreparaCalculoPlano(ctx);
        };
        projectdb::InstalaServiciosApertura(apertura);
    }
    ~ServiciosCalculoBench()
    {
        projectdb::InstalaServiciosApertura({});
        calculation::InstalaEntornoCalculo(nullptr);
        calculation::InstalaCarpetaCatalogo(nullptr);
        calculation::LiberaTramasPrograma();
    }
    ServiciosCalculoBench(const ServiciosCalculoBench&) = delete;
    ServiciosCalculoBench& operator=(const ServiciosCalculoBench&) = delete;
};
