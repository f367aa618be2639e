#pragma once

// The program's surroundings for the window benchmarks that open projects: a program folder
// with DATOS and the template database, a temporary folder, a projects folder and a bus
// folder of their own, scripted dialogs, the project database module and the product base.
#include "common/EspacioTrabajo.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "proyecto/CarpetasProyecto.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

struct ProgramaBench {
    struct EnlaceMudo : projectdb::EnlaceListas {
        void CierraBaseExportacion() override {}
        void AvisaReleerCatalogo() override {}
        void PonAtenderMensajesCatalogo(bool) override {}
        std::string IdCatalogoTrabajo() override { return "EUR_000"; }
    };

    ProgramaBench()
    {
        setenv("TEMP", (raiz / "tmp").c_str(), 1);
        setenv("windir", raiz.Ruta().c_str(), 1);
        setenv("ALLUSERSPROFILE", (raiz / "todos").c_str(), 1);
        setenv("VELMO_BUS_DIR", (raiz / "bus").c_str(), 1);
        plataforma::FijaCarpetaPrograma(raiz / "prog");
        std::filesystem::create_directories(raiz / "prog/DATOS");
        common::InicializaDirectorios();
        ::prueba::EscribePlantillaBD();
        auto guion = std::make_unique<DialogosGuion>();
        dialogos = guion.get();
        plataforma::InstalaDialogos(std::move(guion));
        projectdb::PonModuloDatos(&modulo);
        projectdb::InstalaEnlaceListas(std::make_unique<EnlaceMudo>());
        projectdb::InicializaBaseProductos();
        common::PonPathProy(common::ObtenDirProyectos());
    }
    ~ProgramaBench()
    {
        projectdb::FinalizaBaseProductos();
        projectdb::InstalaEnlaceListas(nullptr);
        projectdb::PonModuloDatos(nullptr);
        modulo.CierraConexion();
        common::CierraEspacioTrabajo();
        plataforma::InstalaDialogos(nullptr);
        // The next run's folder is made in the system's temporary folder.
        unsetenv("TEMP");
    }
    ProgramaBench(const ProgramaBench&) = delete;
    ProgramaBench& operator=(const ProgramaBench&) = delete;

    CarpetaTemporalTest raiz;
    DialogosGuion* dialogos = nullptr;
    projectdb::TModuloDatos modulo;
};
