/*
 * Exports the fixture's plan by clicking the palette's button, with scripted dialogs standing in
 * for the user, then inspects the messages shown and the text of the written file. Answers and the
 * chosen file must be queued before Exporta, because the whole export runs inside the click. Layer
 * names counted in the file tell whether isolux curves were written, and Valido tells whether a
 * calculation took place.
 */
#include "EntornoResultados.h"

#include "core/CarpetaTemporalTest.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace calculation::prueba {
namespace {

// The DXF export from the results palette's button.
class ExportaDXF : public EntornoResultados {
protected:
    void SetUp() override
    {
        EntornoResultados::SetUp();
        // Just a path: nothing is created, so a file found there later came from the export.
        ruta = carpeta.Ruta() / "plano.dxf";
    }

    void Exporta() { QTest::mouseClick(paleta->bitbtExportarDXF, Qt::LeftButton); }
    // Binary mode keeps the CR LF pairs that the searched patterns contain. A file that cannot be
    // opened reads as an empty string.
    std::string Escrito() const
    {
        std::ifstream f(ruta, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static int Veces(const std::string& s, const std::string& que)
    {
        int n = 0;
        // The search resumes one character on, so matches may share a line break:
        // "\r\nUNI\r\nUNI\r\n" holds "\r\nUNI\r\n" twice.
        for (size_t i = s.find(que); i != std::string::npos; i = s.find(que, i + 1))
            ++n;
        return n;
    }

    CarpetaTemporalTest carpeta;
    std::filesystem::path ruta;
};

TEST_F(ExportaDXF, AnsweringNoWritesTheDrawingWithoutIsolux)
{
    // The slash cannot stand in a file name, so the proposed name below has a dash in its place.
    plano->nombre = "Planta 1/B";
    GuionDialogos guion;
    guion->Responde(plataforma::IDNO).EligeFichero(ruta);
    Exporta();

    ASSERT_EQ(guion->mensajes.size(), 2u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(336));
    EXPECT_EQ(guion->mensajes[0].titulo, "Exportador de Datos");
    EXPECT_EQ(guion->mensajes[0].Botones(), plataforma::MB_YESNOCANCEL);
    ASSERT_EQ(guion->ficheros.size(), 1u);
    EXPECT_EQ(guion->ficheros[0].titulo, "Guardar fichero DXF");
    EXPECT_EQ(guion->ficheros[0].nombreInicial, "Planta 1-B.dxf");
    EXPECT_EQ(guion->mensajes[1].texto, "Los resultados se han exportado a formato .DXF correctamente.");
    EXPECT_EQ(guion->mensajes[1].titulo, "Exportador de Datos");
    // Answering No exports without calculating, so the grids stay without a valid result.
    EXPECT_FALSE(Valido());

    const std::string dxf = Escrito();
    EXPECT_EQ(Veces(dxf, "\r\nLAYER\r\n"), 1 + 8);  // the table's name, then its entries
    EXPECT_EQ(Veces(dxf, "CURVAS_ISOLUX"), 0);
    EXPECT_EQ(Veces(dxf, "\r\nAREAS_DE_CALCULO\r\n"), 1 + 1 + 5);  // entry, polyline and its 4 + 1 vertices
    EXPECT_EQ(Veces(dxf, "\r\nUNI\r\n"), 2 + 1);  // two labels and the legend row
    EXPECT_TRUE(dxf.ends_with("\r\nEOF\r\n"));

    // The next export starts in the folder of this one.
    guion->Responde(plataforma::IDNO);
    Exporta();
    ASSERT_EQ(guion->ficheros.size(), 2u);
    EXPECT_EQ(guion->ficheros[1].carpetaInicial, carpeta.Ruta());
}

TEST_F(ExportaDXF, CancelWritesNothingAndOpensNoDialog)
{
    GuionDialogos guion;
    guion->Responde(plataforma::IDCANCEL);
    Exporta();
    EXPECT_EQ(guion->mensajes.size(), 1u);
    EXPECT_TRUE(guion->ficheros.empty());
    EXPECT_FALSE(std::filesystem::exists(ruta));
    EXPECT_FALSE(Valido());
}

TEST_F(ExportaDXF, YesWithTheCalculationStoppedExportsWithoutIsolux)
{
    GuionDialogos guion;
    // The first Yes asks for the isolux curves, the second confirms stopping the calculation.
    guion->Responde(plataforma::IDYES).Responde(plataforma::IDYES).EligeFichero(ruta);
    // Posted rather than sent: the key waits in the queue until the running calculation processes
    // events, since Exporta does not return before the end. The queue takes ownership of the
    // event, hence the new.
    QCoreApplication::postEvent(ventana, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Exporta();
    ASSERT_EQ(guion->mensajes.size(), 4u);
    EXPECT_EQ(guion->mensajes[1].texto, common::TextoPorId(30));
    EXPECT_EQ(guion->mensajes[2].texto, "Las Curvas Isolux no se exportarán porque ha cancelado el cálculo.");
    EXPECT_EQ(guion->mensajes[2].Botones(), plataforma::MB_OK);
    EXPECT_EQ(guion->mensajes[3].texto, common::TextoPorId(333));
    // The view has moved from the grid mode set in SetUp to isolux, even though the calculation
    // was stopped.
    EXPECT_EQ(ObtenModoVisualizacion(), ModoIsolux);
    EXPECT_EQ(Veces(Escrito(), "CURVAS_ISOLUX"), 0);
}

TEST_F(ExportaDXF, YesCalculatesAndTheIsoluxLayerTakesTheHeightCutTowardZero)
{
    // The double nearest 1.15 lies slightly below it, so the centimetres come out as 14.99... and
    // are cut to 14, where rounding would give 15.
    plano->objetivos->alturaPlano1 = 1.15;
    // SetUp prepared the grids for a height of 0, so they are prepared again for the new one.
    Prepara();
    GuionDialogos guion;
    guion->Responde(plataforma::IDYES).EligeFichero(ruta);
    Exporta();
    EXPECT_TRUE(Valido());
    ASSERT_EQ(guion->mensajes.size(), 2u);
    EXPECT_EQ(guion->mensajes[1].texto, common::TextoPorId(333));
    const std::string dxf = Escrito();
    // In DXF, group code 2 names the layer in its table entry and code 8 places an entity on a
    // layer, so the two counts separate definition from use.
    EXPECT_EQ(Veces(dxf, "\r\n 2\r\nCURVAS_ISOLUX_a_1m_y_14cm\r\n"), 1);  // its layer entry
    EXPECT_GT(Veces(dxf, "\r\n 8\r\nCURVAS_ISOLUX_a_1m_y_14cm\r\n"), 0);  // curves on it

    // Valid now: no question.
    guion->EligeFichero(ruta);
    Exporta();
    // One more than before: the closing notice alone.
    EXPECT_EQ(guion->mensajes.size(), 3u);
}

TEST_F(ExportaDXF, TargetInAMissingFolderFails)
{
    GuionDialogos guion;
    // The folder "no" does not exist, and the export must fail without creating it.
    guion->Responde(plataforma::IDNO).EligeFichero(carpeta.Ruta() / "no" / "plano.dxf");
    Exporta();
    ASSERT_EQ(guion->mensajes.size(), 2u);
    EXPECT_EQ(guion->mensajes[1].texto, "No ha sido posible exportar los resultados a formato .DXF.");
    EXPECT_EQ(guion->mensajes[1].Icono(), plataforma::MB_ICONEXCLAMATION);
    EXPECT_FALSE(std::filesystem::exists(carpeta.Ruta() / "no"));
}

} // namespace
} // namespace calculation::prueba
