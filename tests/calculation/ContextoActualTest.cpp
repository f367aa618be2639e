/*
 * Checks that the context built for the current plan carries the two program grids and takes its
 * photometry folders from the project, the installed catalogue callback and the program folder.
 */
#include "calculation/ContextoActual.h"

#include "common/ProyectoActual.h"
#include "plataforma/base/Carpetas.h"

#include <gtest/gtest.h>

using namespace calculation;

TEST(ContextoActual, CurrentPlanOnTheProgramGrids)
{
    ASSERT_TRUE(CreaTramasPrograma());
    common::ReiniciaProyectoActual();
    InstalaCarpetaCatalogo([] { return std::string("/catalogos/uno/DISTLUM"); });
    const ContextoCalculo ctx = ContextoPlanoActual();
    EXPECT_EQ(ctx.plano, common::ObtenPlanoActual());
    EXPECT_EQ(ctx.plano1, TramaPlano1());
    EXPECT_EQ(ctx.plano2, TramaPlano2());
    EXPECT_NE(ctx.plano1, ctx.plano2);
    EXPECT_TRUE(ctx.rapido);
    EXPECT_FALSE(ctx.carpetas.distlumProyecto);  // a project never saved has no folder yet
    EXPECT_EQ(ctx.carpetas.catalogo, std::filesystem::path("/catalogos/uno/DISTLUM"));
    EXPECT_EQ(ctx.carpetas.datosFoto, plataforma::CarpetaPrograma() / "DATOS" / "FOTO");
    // An empty string from the callback must give no catalogue folder at all, not an empty path.
    InstalaCarpetaCatalogo([] { return std::string(); });
    EXPECT_FALSE(CarpetasFotometriaActuales().catalogo);
    // Clears the callback so that it does not stay installed after this test.
    InstalaCarpetaCatalogo(nullptr);
    LiberaTramasPrograma();
    EXPECT_EQ(TramaPlano1(), nullptr);
}
