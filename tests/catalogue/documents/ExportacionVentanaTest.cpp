/*
 * Operates the export window with simulated clicks and checks the files it produces. Muestra
 * receives the parameter text and the destination, the radio buttons choose the kind of export,
 * and the accept button runs it and hides the window. One window object is used throughout,
 * because the test also checks that the last choice survives between showings.
 */
#include "../core/EntornoCatalogo.h"

#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/Exportacion.h"
#include "plataforma/base/Ini.h"

#include "LectorBc3.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace catalogue;
using namespace lectorbc3;

namespace {

class ExportacionVentanaTest : public EntornoCatalogo
{
protected:
    void SetUp() override
    {
        Genera();
        CargaIdioma("ES");
        ASSERT_TRUE(ProductosMDB().DataModuleCreate());
        ASSERT_TRUE(catalogo::EscribeRefLumEjemplo(dir / "tmp" / "REFLUM.DBF", false));
        // The export started by the window takes the path of its exchange file from this ini
        // entry.
        plataforma::EscribeCadenaIni(WinIni(), "ONDIX", "FICHEROEXPORT",
                                     (dir / "tmp" / "REFLUM.DBF").string());
    }
    void TearDown() override { ProductosMDB().CierraBaseRefLum(); }
};

} // namespace

TEST_F(ExportacionVentanaTest, EachChoiceExportsAndTheChoiceIsKept)
{
    TfrmExportacion ventana;
    EXPECT_EQ(ventana.windowTitle().toStdString(), TextoIdioma(322));
    EXPECT_EQ(ventana.lblExportacion->text().toStdString(), TextoIdioma(323));
    EXPECT_EQ(ventana.rbFIEBDCPuntosLuz->text().toStdString(), TextoIdioma(325));
    EXPECT_EQ(ventana.btnAceptar->text().toStdString(), TextoIdioma(370));
    // The export by references is the initial choice, so the first export below needs no click on
    // a radio button.
    EXPECT_TRUE(ventana.rbFIEBDCReferencias->isChecked());
    EXPECT_FALSE(ventana.isModal());

    const auto referencias = dir / "referencias.bc3";
    ventana.Muestra("PP=0FE=0NR=0PR=Obra", referencias.string());
    ASSERT_TRUE(ventana.isVisible());
    QTest::mouseClick(ventana.btnAceptar, Qt::LeftButton);
    EXPECT_FALSE(ventana.isVisible());
    const auto rs = LeeBc3(dir.Lee("referencias.bc3"));
    CompruebaCodigos(rs);
    // PL0001 with its trailing space is a light-point code, so its absence here and presence in
    // the next file tell the two kinds of export apart.
    EXPECT_FALSE(Busca(rs, "C", "PL0001 "));

    const auto puntos = dir / "puntos.bc3";
    ventana.Muestra("PP=0FE=0NR=0PR=Obra", puntos.string());
    QTest::mouseClick(ventana.rbFIEBDCPuntosLuz, Qt::LeftButton);
    QTest::mouseClick(ventana.btnAceptar, Qt::LeftButton);
    EXPECT_TRUE(Busca(LeeBc3(dir.Lee("puntos.bc3")), "C", "PL0001 "));

    // Shown again: the last choice stands; Cancel writes nothing.
    ventana.Muestra("PP=0FE=0NR=0PR=Obra", (dir / "nada.bc3").string());
    EXPECT_TRUE(ventana.rbFIEBDCPuntosLuz->isChecked());
    // The destination was already given to Muestra, so the missing file shows that cancelling
    // skips the export.
    QTest::mouseClick(ventana.btnCancelar, Qt::LeftButton);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_FALSE(std::filesystem::exists(dir / "nada.bc3"));
}
