#include "dxf/OndixDXF.h"

#include "common/Geometria.h"
#include "common/Plano.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

const std::filesystem::path kDatos = VELMO_TEST_DATA;

// What a full pixel pass over the plan gives for one element.
std::vector<common::PuntoPixel> PixelesFrescos(const common::Plano& plano, const common::ElementoPlano& e)
{
    common::ElementoPlano copia;
    copia.numPuntos = e.numPuntos;
    for (const auto& q : e.puntos)
        copia.puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(q));
    common::ActualizaPixelesElemento(&plano, &copia);
    return copia.pixeles;
}

// The import leaves every element, those read and those the plan had, with the pixels
// of the plan's current view.
TEST(PixelesImportaDXF, EveryElementEndsWithThePixelsOfTheCurrentView)
{
    common::Plano plano;
    plano.escala = 0.037;
    plano.origenX = 13;
    plano.origenY = 410;
    plano.signoY = -1;
    plano.xMin = -3.5;
    plano.yMax = 11.0;
    auto previo = common::CreaElementoRectangulo(&plano, common::ElementoObstaculo, 1, 1, 4, 3);
    previo->pixeles.assign(previo->pixeles.size(), common::PuntoPixel{-7, -7}); // out of date
    plano.elementos.InsertaFinalLista(std::move(previo));

    for (int importacion = 0; importacion < 2; ++importacion) {
        ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_r12.dxf", &plano), 0);
        int n = 0;
        for (const auto& e : plano.elementos) {
            EXPECT_EQ(e.pixeles, PixelesFrescos(plano, e)) << "element " << n;
            ++n;
        }
        // The drawing's two walls are elements; its other lines stay in the template.
        EXPECT_EQ(n, 1 + 2 * (importacion + 1));
        EXPECT_EQ(plano.plantilla.lineas.size(), 4u * (importacion + 1));
        // The second import finds the first one's elements out of date.
        for (auto& e : plano.elementos)
            e.pixeles.assign(e.pixeles.size(), common::PuntoPixel{5, 5});
        plano.origenX = 40;
    }
}

} // namespace
