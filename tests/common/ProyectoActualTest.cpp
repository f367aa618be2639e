/*
 * Checks the current project and plan, which are global state reached through accessor functions.
 * Tests that change them reset them first, because values left by an earlier test would otherwise
 * show through. The checks cover the modified flag and its temporary writer, insertion relative to
 * the list cursor, the statistics and objectives blocks, and plan lookup by exact name.
 */
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(ProyectoActual, EditsMarkThePlanAndRewriteItsTemporaryCopy)
{
    int escrituras = 0;
    // The comma expression counts the call and then returns 0 as the writer's result.
    InstalaGrabaPlanoTemporal([&] { return ++escrituras, 0; });
    ReiniciaProyectoActual();
    ReiniciaPlanoActual();
    Plano* plano = ObtenPlanoActual();
    EXPECT_EQ(plano->modificado, 0);
    MarcaPlanoModificado();
    EXPECT_EQ(plano->modificado, 1);
    EXPECT_EQ(escrituras, 1);
    // Also needed for cleanup: the installed lambda refers to a local counter that is gone when
    // the test ends.
    InstalaGrabaPlanoTemporal({});
    MarcaPlanoModificado();   // without a writer the flag still goes up
    EXPECT_EQ(escrituras, 1);
}

TEST(ProyectoActual, InsertionsGoAfterTheCurrentNode)
{
    ReiniciaProyectoActual();
    ReiniciaPlanoActual();
    for (double x : {1.0, 2.0, 3.0}) {
        auto p = std::make_unique<PuntoSeguridad>();
        p->x = x;
        ASSERT_EQ(ObtenPlanoActual()->puntosSeguridad.InsertaFinalLista(std::move(p)), 0);
    }
    // The insertion below takes its place from this cursor: with 2.0 current, 9.0 lands between
    // 2.0 and 3.0.
    ObtenPlanoActual()->puntosSeguridad.EnesimoLista(2);
    auto nuevo = std::make_unique<PuntoSeguridad>();
    nuevo->x = 9.0;
    ASSERT_EQ(InsertaPuntoSeguridadPlano(std::move(nuevo)), 0);
    std::vector<double> xs;
    for (const PuntoSeguridad& p : ObtenPlanoActual()->puntosSeguridad)
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<double>{1.0, 2.0, 9.0, 3.0}));
    EXPECT_EQ(InsertaElementoPlano(nullptr), 1);

    EXPECT_EQ(InsertaProductoNoUbicado(std::make_unique<ProductoColocado>()), 0);
    EXPECT_EQ(ObtenProyectoActual()->noUbicados.NumElementosLista(), 1);
    // The unplaced products belong to the project, so resetting it empties them and brings back
    // the default name.
    ReiniciaProyectoActual();
    EXPECT_EQ(ObtenProyectoActual()->noUbicados.NumElementosLista(), 0);
    EXPECT_EQ(ObtenProyectoActual()->nombre, NombreProyectoPorDefecto());
}

TEST(ProyectoActual, TheStatisticsBlockIsCopiedWhole)
{
    ReiniciaPlanoActual();
    EstadisticaTrama e{1, 2, 3, 4, 5, 6, 7, 8, 9};
    PonEstadisticaPlano(e);
    EXPECT_EQ(*ObtenEstadisticaPlano(), e);
    // Compares addresses, not values: the accessor gives the plan's own block and not a copy.
    EXPECT_EQ(ObtenEstadisticaPlano(), &ObtenPlanoActual()->estadistica);
    ASSERT_NE(ObtenObjetivosPlano(), nullptr);
    EXPECT_EQ(ObtenObjetivosPlano(), &*ObtenPlanoActual()->objetivos);
}

} // namespace
} // namespace common

namespace common {
namespace {

TEST(ProyectoActual, PlanNamesDifferingOnlyInCaseAreTwoPlans)
{
    Lista<EntradaPlano> planos(ComparaNombrePlano);
    for (const char* nombre : {"planta", "Planta"}) {
        auto r = std::make_unique<ResumenPlano>();
        r->nombre = nombre;
        r->fichero = std::string("PLN_") + nombre;
        planos.InsertaFinalLista(std::move(r));
    }
    ASSERT_NE(planos.BuscaEnLista("Planta"), nullptr);
    EXPECT_EQ(planos.BuscaEnLista("Planta")->fichero, "PLN_Planta");
    // A third spelling matches neither entry, so the search does not fall back to ignoring case.
    EXPECT_EQ(planos.BuscaEnLista("PLANTA"), nullptr);
}

} // namespace
} // namespace common
