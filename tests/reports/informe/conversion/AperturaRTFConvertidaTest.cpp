/*
 * Checks the RTF report by what a reader would see: it writes the opening sections to disk,
 * converts the file to PDF and searches the extracted text. The fixture first fills the project,
 * catalogue and products with characters that RTF treats as syntax. The document must be finished
 * before it is converted.
 */
#include "reports/informe/InformeRTF.h"

#include "../AperturaPrueba.h"
#include "core/ConversionRTF.h"
#include "core/TextoPdf.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace reports;

namespace {

// Texts with braces and a backslash from the project, the author, the observations,
// the catalogue and a reference.
class AperturaRTF : public AperturaPrueba {
protected:
    void SetUp() override
    {
        AperturaPrueba::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;
        Proyecto("Obra {norte}", "Naves\\talleres", "Ana {Ruiz}", {"Planta {1}"});
        reports::GrabaObservaciones("Cuadro {A} en C:\\obra");
        mainwindow::PonCatalogoActual("EUR_ES_061201_A", "EUR", 2, 1, std::string("Demo {cat}"));
        // Price 2.5 and quantity 3 give the 7.50 looked for in the converted text.
        Producto("LUM-{7}\\b", 2.5, "EUR_ES_061201_A", 3);
        // A price of 0 counts as not available, which brings out the N.D. cell and its footnote.
        Producto("SIN-PRECIO", 0.0, "EUR_ES_061201_A", 3);
        ASSERT_EQ(modulo.CargaBaseProductos(), 0);
    }
};

} // namespace

TEST_F(AperturaRTF, WordProcessorShowsTheSectionsWithTheirTextsLiterally)
{
    const auto rtf = carpeta / "informe.rtf";
    {
        // The inner block destroys the report object before the conversion reads its file.
        InformeRTF informe(rtf);
        ASSERT_EQ(informe.IniciaDocumento(), 0);
        EXPECT_EQ(informe.EscribeCabecera(common::ObtenProyectoActual()->nombre, std::nullopt), 0);
        EXPECT_EQ(informe.EscribePortada(), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeInformacionAdicional(), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeListadoPlanos(), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeProductosProyecto(), 0);
        EXPECT_EQ(informe.TerminaDocumento(), 0);
    }

    const auto pdf = ConvierteRTFaPDF(rtf);
    ASSERT_FALSE(pdf.empty());
    const QString texto = Pdftotext(pdf, "-layout");

    // Header of every page, cover, the additional information's parts.
    EXPECT_GE(texto.count("Proyecto : Obra {norte}"), 5);
    // An unescaped brace would be read as a group mark and disappear from the page, so finding
    // these strings whole shows that the escaping works.
    for (const char* t : {"Proyecto de Iluminación", "Ana {Ruiz}", "Naves\\talleres", "Información adicional",
                          "- Observaciones", "Cuadro {A} en C:\\obra", "Aclaración sobre los datos calculados",
                          "Definición de ejes y ángulos", "Autogiro del aparato",
                          "Puesta en marcha de la instalación", "\"Puesta en Marcha\"",
                          "Listado de Planos del proyecto", "1 - Planta {1}",
                          "Relación de productos usados en el proyecto", "LUM-{7}\\b", "SIN-PRECIO", "Demo {cat}",
                          "Precio Total"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // The axes figure's letters, the amounts, the N.D. cell and its footnote.
    EXPECT_TRUE(texto.contains(QRegularExpression(R"(^\s*Z\s*$)", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(texto.contains("7.50"));
    EXPECT_TRUE(texto.contains(QRegularExpression(R"(N\.D\.\s*\*)")));
    EXPECT_TRUE(texto.contains(QRegularExpression(R"(\*\s*El precio no está disponible)")));
    // Control words showing up as text would mean a backslash was escaped by mistake. The search
    // is for \b0 because the reference LUM-{7}\b rightly shows a plain \b.
    EXPECT_FALSE(texto.contains("\\b0"));
    EXPECT_FALSE(texto.contains("\\cf"));
}
