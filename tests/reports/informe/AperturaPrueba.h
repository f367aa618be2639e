#pragma once

#include "reports/informe/OpcionesInforme.h"

#include "common/EspacioTrabajo.h"
#include "common/Idiomas.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "proyecto/BaseProyectoPrueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

// The opening pages' ground: a program folder with the Spanish resources, the work folders,
// the texts and the language loaded, a fresh current project, the observations and the
// options the opening pages print (observations, calculated data, axes, start-up note);
// all put back on leaving. The derived fixture fills the project and the products.
class AperturaPrueba : public projectdb::prueba::BaseProyectoPrueba {
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        std::filesystem::create_directories(carpeta / "prog");
        std::filesystem::copy(std::filesystem::path(VELMO_BIN_DIR) / "velmo_es_recursos",
                              carpeta / "prog" / "velmo_es_recursos");
        plataforma::FijaCarpetaPrograma(carpeta / "prog");
        ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
        common::RestableceTextos();
        common::InicializaIdioma();
        common::ReiniciaProyectoActual();
        using P = reports::OpcionesInforme;
        P o;
        for (P::Palabra w : {P::Observaciones, P::DatosCalculados, P::DefAngulos, P::NotaPuestaEnMarcha})
            o.palabra[w] = 1;
        P::Graba(o);
    }
    void TearDown() override
    {
        reports::GrabaObservaciones(std::nullopt);
        reports::OpcionesInforme::Restablece();
        mainwindow::LimpiaCatalogoActual();
        common::ReiniciaProyectoActual();
        common::ReiniciaIdiomas();
        common::RestableceTextos();
        plataforma::FijaCarpetaPrograma({});
        BaseProyectoPrueba::TearDown();
    }
    // The current project so named and described, by that designer, with plans of those names.
    void Proyecto(const std::string& nombre, const std::string& descripcion, const std::string& proyectista,
                  std::initializer_list<const char*> planos)
    {
        common::Proyecto& p = *common::ObtenProyectoActual();
        p.nombre = nombre;
        p.descripcion = descripcion;
        p.autor = common::DatosAutor{};
        p.autor->proyectista = proyectista;
        for (const char* n : planos) {
            auto plano = std::make_unique<common::Plano>();
            plano->nombre = n;
            p.planos.InsertaFinalLista(std::move(plano));
        }
    }
    void Producto(const std::string& referencia, double precio, const std::string& catalogo, int utilizados)
    {
        db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Utilizados, Price, Vuvoriru, Fabricante) "
                     "VALUES (?, ?, ?, ?, 'Brenhart')",
                     {referencia, utilizados, precio, catalogo});
    }

    VariableEntorno temp{"TEMP", (temporal / "tmp").c_str()};
    VariableEntorno windir{"windir", temporal.Ruta().c_str()};
};
