/*
 * Checks the dialog that asks for another projects folder: which buttons it offers and what it
 * does with the folder picked. The click handler is called directly, without running the dialog,
 * so result() tells whether a choice closed it. A usable folder must reach both the running
 * program and the configuration file.
 */
#include "EntornoPrincipal.h"

#include "mainwindow/TFormLstProys.h"

#include "common/Configuracion.h"
#include "common/FicherosTrabajo.h"
#include "plataforma/base/Ini.h"

#include <QLabel>
#include <QPushButton>

namespace mainwindow::prueba {
namespace {

using DirProyectos = EntornoPrincipal;

TEST_F(DirProyectos, CloseIsOfferedOnlyBeforeTheMainWindowExists)
{
    {
        TFormDirProyNoValidoCambiar d(ventana.get(), "/x", "texto");
        // isVisibleTo is used because the dialog is never shown, and isVisible would be false for
        // every button.
        EXPECT_TRUE(d.bitbtCancelar->isVisibleTo(&d));
        EXPECT_FALSE(d.bitbtCerrar->isVisibleTo(&d));
        EXPECT_EQ(d.lbTexto->text(), "texto");
    }
    // The first dialog's block has ended by now: it was a child of the window, which would
    // otherwise delete a stack object here.
    ventana.reset();
    TFormDirProyNoValidoCambiar d(nullptr, std::nullopt, std::nullopt);
    EXPECT_FALSE(d.bitbtCancelar->isVisibleTo(&d));
    EXPECT_TRUE(d.bitbtCerrar->isVisibleTo(&d));
}

TEST_F(DirProyectos, AnUnusableChoiceIsToldInTheDialogAndAUsableOneIsKept)
{
    const fs::path malo = raiz / "malo", bueno = raiz / "bueno";
    fs::create_directories(malo);
    fs::create_directories(bueno);
    common::InyectaFalloSonda([malo](common::PasoSonda paso, const fs::path& carpeta) {
        return paso == common::PasoSonda::Escritura && carpeta == malo;
    });
    TFormDirProyNoValidoCambiar d(ventana.get(), std::nullopt, std::nullopt);
    dialogos->EligeCarpeta(malo);
    d.bitbtCambiarDirClick();
    EXPECT_EQ(d.result(), 0); // still open
    EXPECT_EQ(d.lbTexto->text().toStdString(), common::TextoConValor(310, malo.string()));
    EXPECT_NE(common::ObtenDirProyectos(), malo);

    dialogos->EligeCarpeta(bueno);
    d.bitbtCambiarDirClick();
    EXPECT_EQ(d.result(), TFormDirProyNoValidoCambiar::Elegido);
    EXPECT_EQ(common::ObtenDirProyectos(), bueno);
    EXPECT_EQ(plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "DIRPROYECTOS", "", 1023),
              bueno.string());
    // The refusal of malo appeared only as text in the dialog, so the confirmation for bueno is
    // the single box.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(157, bueno.string())});

    // A cancelled chooser cancels the dialog.
    TFormDirProyNoValidoCambiar otro(ventana.get(), std::nullopt, std::nullopt);
    dialogos->EligeCarpeta(std::nullopt);
    otro.bitbtCambiarDirClick();
    EXPECT_EQ(otro.result(), TFormDirProyNoValidoCambiar::Cancelado);
}

} // namespace
} // namespace mainwindow::prueba
