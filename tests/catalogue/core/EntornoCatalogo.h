#pragma once

#include "GeneradorCatalogo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"

#include <gtest/gtest.h>

// A private program folder, WIN.INI and temporary folder for one test; the catalogue's
// program-wide state is put back at the end.
class EntornoCatalogo : public ::testing::Test
{
protected:
    EntornoCatalogo()
        : windir_("windir", (dir / "win").c_str()), temp_("TEMP", (dir / "tmp").c_str()),
          ejecucion_("XDG_RUNTIME_DIR", (dir / "run").c_str())
    {
        std::filesystem::create_directories(dir / "win");
        std::filesystem::create_directories(dir / "tmp");
        std::filesystem::create_directories(dir / "run");
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(Programa());
        plataforma::FijaCarpetaPrograma(Programa());
        catalogue::FijaRutaPrograma((Programa() / "vuvoriru").string());
        catalogue::FijaFuentePais([this] { return pais; });
    }
    ~EntornoCatalogo() override
    {
        catalogue::ProductosMDB().DataModuleDestroy();
        catalogue::ObtenConfiguracion() = {};
        catalogue::FijaFuentePais({});
        catalogue::FijaRutaPrograma({});
        plataforma::FijaCarpetaPrograma({});
    }

    std::filesystem::path Programa() const { return dir / "prog"; }
    std::filesystem::path WinIni() const { return dir / "win" / "win.ini"; }
    void Genera(const catalogo::Mercado& m = catalogo::MercadoPorDefecto())
    {
        std::string error;
        ASSERT_TRUE(catalogo::GeneraCatalogo(Programa(), m, &error)) << error;
    }

    CarpetaTemporalTest dir;
    std::optional<std::string> pais = "34";
    GuionDialogos dialogos;

private:
    VariableEntorno windir_;
    VariableEntorno temp_;
    VariableEntorno ejecucion_;
};
