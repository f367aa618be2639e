/*
 * Runs the work area's DXF import with scripted dialogs in place of the file chooser and the
 * message boxes. One test follows a readable drawing into walls, template, view flags and visible
 * range; the other tries a file that does not exist and then a cancelled choice. The script must
 * be filled before ImportaDXF is called, and the recorded dialogs are read after it returns.
 */
#include "EntornoTrabajo.h"

#include "core/DialogosGuion.h"
#include "planedit/TFormPalEdicionPlano.h"

#include <QCheckBox>

#include <filesystem>

namespace planedit::prueba {
namespace {

const std::filesystem::path kDatos = VELMO_TEST_DATA;

using ImportaDXF = EntornoTrabajo;

int Cuenta(common::Plano* plano, int tipo)
{
    // Only the DXF background type can also lie in the template store; the other types are counted
    // in the element list alone.
    const int plantilla = tipo == common::ElementoFondoDXF ? static_cast<int>(plano->plantilla.lineas.size()) : 0;
    return common::NumElementosTipo(&plano->elementos, tipo) + plantilla;
}

TEST_F(ImportaDXF, DrawingWithWallsOnVelmoBecomesTheTemplate)
{
    TFormPalEdicionPlano* pal = trabajo->PalEdicionPlano();
    // The grid is switched on in the work area and in the palette's box, so that both can be seen
    // to go off with the import.
    trabajo->PonVerRejilla(true);
    pal->MarcaRejilla(true);
    GuionDialogos guion;
    guion->EligeFichero(kDatos / "muros.dxf");
    trabajo->ImportaDXF();

    ASSERT_EQ(guion->ficheros.size(), 1u);
    EXPECT_EQ(guion->ficheros[0].titulo, "Elija fichero DXF");
    EXPECT_EQ(guion->ficheros[0].opciones, 2060u);
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(210));
    EXPECT_EQ(guion->mensajes[0].titulo, "Importador de Planos");
    EXPECT_EQ(guion->mensajes[0].estilo, plataforma::MB_OK);

    EXPECT_EQ(Cuenta(plano, common::ElementoMuro), 2);
    EXPECT_EQ(Cuenta(plano, common::ElementoFondoDXF), 1);
    // The VELMO layer ends up as the two walls and is not kept as a layer; PLANTA stays for the
    // template.
    EXPECT_EQ(common::BuscaCapa(&plano->capas, "VELMO"), nullptr);
    EXPECT_NE(common::BuscaCapa(&plano->capas, "PLANTA"), nullptr);

    EXPECT_EQ(trabajo->VerPlantillaDXF(), 1u);
    EXPECT_EQ(trabajo->VerRejilla(), 0u);
    EXPECT_TRUE(pal->chbPlantillaDXF->isChecked());
    EXPECT_TRUE(pal->chbPlantillaDXF->isEnabled());
    EXPECT_FALSE(pal->chbGrid->isChecked());
    // The view takes the drawing (0..10 x 0..8) with its margin of 5 % of the width.
    EXPECT_LE(plano->xMin, -0.5 + 1e-9);
    EXPECT_GE(plano->xMax, 10.5 - 1e-9);
    EXPECT_LE(plano->yMin, -0.5 + 1e-9);
    EXPECT_GE(plano->yMax, 8.5 - 1e-9);

    // The next import opens where the last one came from.
    trabajo->ImportaDXF();
    ASSERT_EQ(guion->ficheros.size(), 2u);
    // No second file was scripted, yet the request is still recorded with the folder it would have
    // opened in.
    EXPECT_EQ(guion->ficheros[1].carpetaInicial, kDatos);
}

TEST_F(ImportaDXF, UnreadableFileLeavesThePlanAlone)
{
    // The visible range is kept to show that a failed import does not move the view.
    const double ventana[4] = {plano->xMin, plano->yMax, plano->xMax, plano->yMin};
    GuionDialogos guion;
    guion->EligeFichero(kDatos / "no_existe.dxf");
    trabajo->ImportaDXF();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, "No se puede abrir el fichero DXF");
    EXPECT_EQ(guion->mensajes[0].titulo, "Importador de Planos");
    EXPECT_EQ(guion->mensajes[0].Icono(), plataforma::MB_ICONEXCLAMATION);
    EXPECT_EQ(plano->elementos.NumElementosLista(), 0);
    EXPECT_EQ(plano->capas.NumElementosLista(), 0);
    EXPECT_EQ(trabajo->VerPlantillaDXF(), 0u);
    const double despues[4] = {plano->xMin, plano->yMax, plano->xMax, plano->yMin};
    EXPECT_TRUE(std::equal(ventana, ventana + 4, despues));

    trabajo->ImportaDXF(); // cancelled
    // The count is still the one from the missing file: cancelling adds no message.
    EXPECT_EQ(guion->mensajes.size(), 1u);
}

} // namespace
} // namespace planedit::prueba
