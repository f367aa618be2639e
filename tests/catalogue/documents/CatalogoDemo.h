/*
 * Builds a complete generated catalogue for one test and takes it down again afterwards. The
 * constructor redirects windir and TEMP into the test's own folder, generates the catalogue under
 * prog, lets the optional adjustment edit Productos.mdb, and sets program folder, path, country
 * and language before opening the product database. The destructor closes that database and resets
 * the shared settings, which would otherwise reach the next test in the process.
 */
#pragma once

#include "GeneradorCatalogo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/bd/BaseDatos.h"

#include <gtest/gtest.h>

#include <functional>

// The demo catalogue in a private program folder, its product database open; `ajuste`
// may change the generated database before it is opened.
class CatalogoDemo : public ::testing::Test
{
protected:
    explicit CatalogoDemo(const std::function<void(plataforma::BaseDatos&)>& ajuste = {})
        : windir_("windir", (dir / "win").c_str()), temp_("TEMP", (dir / "tmp").c_str())
    {
        std::filesystem::create_directories(dir / "win");
        std::filesystem::create_directories(dir / "tmp");
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns from the enclosing function with a
        // value and cannot be used in a constructor.
        EXPECT_TRUE(catalogo::GeneraCatalogo(Programa(), catalogo::MercadoPorDefecto(), &error)) << error;
        if (ajuste) {
            plataforma::BaseDatos db;
            // The block ends this separate connection's life before DataModuleCreate opens the
            // database below.
            db.Abre(Programa() / "Productos.mdb");
            ajuste(db);
        }
        plataforma::FijaCarpetaPrograma(Programa());
        catalogue::FijaRutaPrograma((Programa() / "vuvoriru").string());
        catalogue::FijaFuentePais([] { return std::optional<std::string>("34"); });
        catalogue::CargaIdioma("ES");
        EXPECT_TRUE(catalogue::ProductosMDB().DataModuleCreate());
    }
    ~CatalogoDemo() override
    {
        catalogue::ProductosMDB().DataModuleDestroy();
        catalogue::ObtenConfiguracion() = {};
        catalogue::FijaFuentePais({});
        catalogue::FijaRutaPrograma({});
        plataforma::FijaCarpetaPrograma({});
    }

public:
    static plataforma::BaseDatos& Db() { return catalogue::ProductosMDB().dbProductos(); }
    static int Codigo(const std::string& referencia)
    {
        return static_cast<int>(
            Db().Escalar("SELECT CodProducto FROM Productos WHERE Referencia = ?", {referencia}).ComoEntero());
    }

protected:
    std::filesystem::path Programa() const { return dir / "prog"; }

    // Must stay declared above windir_ and temp_: members are initialised in declaration order,
    // and both build their paths from dir.
    CarpetaTemporalTest dir;
    GuionDialogos dialogos;

private:
    VariableEntorno windir_;
    VariableEntorno temp_;
};
