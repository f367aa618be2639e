#pragma once

#include "mainwindow/TFormPrincipal.h"
#include "mainwindow/TFrameLstPlanos.h"

#include "common/EspacioTrabajo.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/SondaDirectorio.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"
#include "projectdb/AperturaProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"
#include "proyecto/CarpetasProyecto.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace mainwindow::prueba {

namespace fs = std::filesystem;

// The exchange-file turns as the program takes them, over the catalogue link.
struct EnlacePrueba : projectdb::EnlaceListas {
    void CierraBaseExportacion() override {}
    void AvisaReleerCatalogo() override {}
    void PonAtenderMensajesCatalogo(bool) override {}
    std::string IdCatalogoTrabajo() override { return "EUR_000"; }
};

// A program folder with DATOS and the template database, a temporary folder
// with its work folder, a projects folder, a bus folder of its own, scripted
// dialogs, a new project open and the real main window over it.
class EntornoPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::RestableceTextos();
        plataforma::FijaCarpetaPrograma(raiz / "prog");
        fs::create_directories(raiz / "prog/DATOS");
        ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
        ::prueba::EscribePlantillaBD();
        projectdb::TModuloDatos::PonServicios({});
        projectdb::PonModuloDatos(&modulo);
        projectdb::InstalaEnlaceListas(std::make_unique<EnlacePrueba>());
        projectdb::InicializaBaseProductos();
        common::ReiniciaProyectoActual();
        common::ReiniciaPlanoActual();
        common::PonPathProy(common::ObtenDirProyectos());
        ASSERT_EQ(projectdb::AbreProyecto(std::nullopt), 0);
        ventana = std::make_unique<TFormPrincipal>();
        ventana->resize(1000, 700);
    }
    void TearDown() override
    {
        ventana.reset();
        common::InyectaFalloSonda({});
        projectdb::FinalizaBaseProductos();
        projectdb::InstalaEnlaceListas(nullptr);
        projectdb::PonModuloDatos(nullptr);
        modulo.CierraConexion();
        common::CierraEspacioTrabajo();
    }

    // A project folder under the projects folder.
    fs::path EscribeProyecto(const std::string& carpeta, const std::vector<::prueba::PlanoEnDisco>& planos)
    {
        return ::prueba::EscribeCarpetaProyecto(common::ObtenDirProyectos(), carpeta, planos);
    }
    template <typename T>
    T* Hijo(const char* nombre) const
    {
        T* w = ventana->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    // Acts on the next modal dialog of type T once it runs (its own event loop).
    template <typename T>
    static void AlAbrir(std::function<void(T&)> accion)
    {
        auto intento = std::make_shared<std::function<void()>>();
        *intento = [accion, intento] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && dynamic_cast<T*>(d))
                accion(*dynamic_cast<T*>(d));
            else
                QTimer::singleShot(5, *intento);
        };
        QTimer::singleShot(0, *intento);
    }
    static std::string Texto(int id) { return common::TextoPorId(id); }
    // The texts of the boxes shown so far, and forget them.
    std::vector<std::string> Mensajes()
    {
        std::vector<std::string> r;
        for (const auto& m : dialogos->mensajes)
            r.push_back(m.texto);
        dialogos->mensajes.clear();
        return r;
    }

    CarpetaTemporalTest raiz;
    VariableEntorno temp{"TEMP", (raiz.Ruta() / "tmp").c_str()};
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
    VariableEntorno todos{"ALLUSERSPROFILE", (raiz / "todos").c_str()};
    VariableEntorno bus{"VELMO_BUS_DIR", (raiz / "bus").c_str()};
    GuionDialogos dialogos;
    projectdb::TModuloDatos modulo;
    std::unique_ptr<TFormPrincipal> ventana;
};

} // namespace mainwindow::prueba
