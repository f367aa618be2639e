#include "reports/informe/Informe.h"

#include "../AperturaPrueba.h"
#include "PdfInforme.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace reports;

namespace {

// A project of two plans with observations, a priced catalogue and more products
// than one page holds, one priced 0 and one of another catalogue.
class AperturaImpresa : public AperturaPrueba {
protected:
    void SetUp() override
    {
        AperturaPrueba::SetUp();
        if (HasFatalFailure())
            return;
        Proyecto("Hospital comarcal", "Reforma de la planta baja", "Ana Ruiz", {"Planta baja", "Sotano"});
        reports::GrabaObservaciones("Cuadro {A} en C:\\obra\r\nSegunda linea");
        mainwindow::PonCatalogoActual("EUR_ES_061201_A", "EUR", 2, 1, std::string("Catalogo demo"));
        for (int i = 1; i <= 45; ++i)
            Producto("REF-" + std::to_string(100 + i), i == 7 ? 0.0 : 2.5, "EUR_ES_061201_A", 1);
        Producto("AJENA-1", 4.0, "EUR_FR_061201_B", 1);
        ASSERT_EQ(modulo.CargaBaseProductos(), 0);
    }
};

} // namespace

TEST_F(AperturaImpresa, OpeningAndProductListOnA4WithPagesNumberedWithoutGaps)
{
    const auto pdf = carpeta / "apertura.pdf";
    ImprimePdf(pdf, [](Informe& informe) {
        informe.ImprimePortada();
        informe.ImprimeInformacionAdicional();
        informe.ImprimeListadoPlanos();
        informe.ImprimeProductosProyecto();
    });
    const QString texto = Pdftotext(pdf, "-layout");
    const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
    // Cover, additional information, axes, start-up, plans and two of products.
    ASSERT_EQ(paginas.size(), 7);
    for (int i = 0; i < paginas.size(); ++i) {
        EXPECT_TRUE(paginas[i].contains(QString("Página nº: %1").arg(i + 1))) << i;
        EXPECT_TRUE(paginas[i].contains("Hospital comarcal")) << i;
    }
    EXPECT_TRUE(paginas[0].contains("Proyecto de Iluminación"));
    EXPECT_TRUE(paginas[0].contains("Ana Ruiz"));
    EXPECT_TRUE(paginas[0].contains("Mail:"));
    EXPECT_TRUE(paginas[1].contains("Información adicional"));
    EXPECT_TRUE(paginas[1].contains("Cuadro {A} en C:\\obra"));
    EXPECT_TRUE(paginas[1].contains("Segunda linea"));
    EXPECT_TRUE(paginas[1].contains("Aclaración sobre los datos calculados"));
    EXPECT_TRUE(paginas[2].contains("Definición de ejes y ángulos"));
    // The figure from the language's resource folder: its axis letters.
    EXPECT_TRUE(paginas[2].contains(QRegularExpression(R"(^\s+Z\s*$)", QRegularExpression::MultilineOption)));
    // The Greek labels in the text face, each before its definition.
    EXPECT_TRUE(paginas[2].contains(QRegularExpression(R"(γ\s*:\s+Ángulo que forman)")));
    EXPECT_TRUE(paginas[2].contains(QRegularExpression(R"(β\s*:\s+Autogiro)")));
    EXPECT_TRUE(paginas[3].contains("Puesta en marcha de la instalación"));
    EXPECT_TRUE(paginas[3].contains("\"Puesta en Marcha\""));
    EXPECT_TRUE(paginas[4].contains("1 - Planta baja"));
    EXPECT_TRUE(paginas[4].contains("2 - Sotano"));

    // The product rows in list order over two pages, each page under its heads and notes.
    int siguiente = 101;
    for (int i = 5; i < 7; ++i) {
        EXPECT_TRUE(paginas[i].contains("Relación de productos usados en el proyecto")) << i;
        EXPECT_TRUE(paginas[i].contains("Referencia")) << i;
        EXPECT_TRUE(paginas[i].contains("Nota 1: Catalogo demo")) << i;
        EXPECT_TRUE(paginas[i].contains("(*)")) << i;
        const QRegularExpression fila(R"(REF-(\d+)\s+Brenhart\s+(\S+))");
        for (auto it = fila.globalMatch(paginas[i]); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1).toInt() == siguiente) {
                EXPECT_EQ(m.captured(2), siguiente == 107 ? "N.D." : "2.50") << siguiente;
                ++siguiente;
            }
        }
    }
    EXPECT_EQ(siguiente, 146);
    EXPECT_TRUE(paginas[6].contains(QRegularExpression(R"(AJENA-1\s+Brenhart\s+N\.D\.\s*\*)")));
    // 44 priced rows of 2.50, marked for the prices left out.
    EXPECT_TRUE(paginas[6].contains(QRegularExpression(R"(Precio Total :\s+110\.00\s*\*)")));
}
