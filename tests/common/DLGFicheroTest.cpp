/*
 * Runs the open and save dialogs against scripted answers instead of a window. The GuionDialogos
 * holds the answers queued with EligeFichero; a dialog call takes the next one and leaves its
 * request in guion->ficheros at the same position. The tests then compare the request, the
 * returned path and the folder that DLGFichero remembers for the next time.
 */
#include "common/DLGFichero.h"

#include "core/DialogosGuion.h"

#include <gtest/gtest.h>

using namespace common;
using namespace plataforma;

TEST(DLGFichero, SaveDialogThroughTheSeam)
{
    GuionDialogos guion;
    guion->EligeFichero("/home/u/Informes/sub/informe.rtf");
    DLGFichero d;
    // The filter text is made of description and pattern pairs split by '|'; the bar that closes
    // the second pair adds no third filter.
    const auto r = d.DialogoGuardar("/home/u/Informes", "Guardar fichero RTF", "PROYECTO.RTF",
                                    "Ficheros RTF (*.RTF)|*.rtf|Todos los ficheros (*.*)|*.*|");
    EXPECT_EQ(r, "/home/u/Informes/sub/informe.rtf");
    ASSERT_EQ(guion->ficheros.size(), 1u);
    const PeticionFichero& p = guion->ficheros[0];
    EXPECT_EQ(p.tipo, TipoDialogoFichero::Guardar);
    EXPECT_EQ(p.titulo, "Guardar fichero RTF");
    EXPECT_EQ(p.carpetaInicial, "/home/u/Informes");
    EXPECT_EQ(p.nombreInicial, "PROYECTO.RTF");
    EXPECT_TRUE(p.opciones & OFN_OVERWRITEPROMPT);
    ASSERT_EQ(p.filtros.size(), 2u);
    EXPECT_EQ(p.filtros[0].patrones, "*.rtf");
    EXPECT_EQ(p.filtroInicial, 0u);
    // The chosen file's sub-folder, without a trailing '/', is the next initial folder.
    EXPECT_EQ(d.CarpetaInicial(), "/home/u/Informes/sub");
    EXPECT_EQ(d.NombreElegido(), "informe.rtf");
}

TEST(DLGFichero, OpenDialogCancelledAndRootFolder)
{
    GuionDialogos guion;
    guion->EligeFichero(std::nullopt).EligeFichero("/plano.dxf");
    DLGFichero d;
    EXPECT_EQ(d.DialogoAbrir("/datos", "Abrir", nullptr, OFN_FILEMUSTEXIST), std::nullopt);
    EXPECT_EQ(d.CarpetaInicial(), "/datos");
    EXPECT_TRUE(guion->ficheros[0].filtros.empty());
    EXPECT_EQ(guion->ficheros[0].opciones, OFN_FILEMUSTEXIST);

    EXPECT_EQ(d.DialogoAbrir(nullptr, "Abrir", "DXF|*.dxf|", 0), "/plano.dxf");
    EXPECT_FALSE(guion->ficheros[1].carpetaInicial.empty());
    // The folder of "/plano.dxf" is the root itself, so here the '/' at the end has to stay.
    EXPECT_EQ(d.CarpetaInicial(), "/");
}
