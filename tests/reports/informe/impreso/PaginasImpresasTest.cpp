/*
 * Prints a plan's safety section to a PDF and reads the text back, so the checks run on what
 * reaches the page. The layout text serves to count rows across pages and to look for the heads
 * and notes on each one. The word boxes of a second reading give the position of the plan name.
 */
#include "reports/informe/Informe.h"

#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "proyecto/PlanoActualPrueba.h"
#include "PdfInforme.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <regex>

using namespace reports;

namespace {

// Prints the current plan's safety section.
void ImprimeSeccion(const std::filesystem::path& pdf)
{
    ImprimePdf(pdf, [](Informe& informe) {
        // A4 is 595 x 842 points here: whole millimetres, truncated.
        EXPECT_EQ(informe.AnchoMm(), 209);
        EXPECT_EQ(informe.AltoMm(), 297);
        informe.ImprimePuntosSeguridad();
    });
}

} // namespace

TEST(PaginasImpresas, SafetyTableOverThreePagesLosesNoRow)
{
    common::Plano& plano = *PlanoActualPrueba("Planta primera", "Hospital comarcal");
    for (int i = 0; i < 50; ++i) {
        auto p = std::make_unique<common::PuntoSeguridad>();
        // The types run 0 to 3 in turn. Type 3 falls on i = 3, 7, ... 47, which is 12 items, so 38
        // rows are left to number and the counter ends at 39.
        p->tipo = static_cast<int16_t>(i % 4);
        p->x = 100 + i;
        p->y = 3;
        // Only the first item has a negative lux.
        p->lux = i == 0 ? -1 : i;
        plano.puntosSeguridad.InsertaFinalLista(std::move(p));
    }
    CarpetaTemporalTest dir;
    ImprimeSeccion(dir / "puntos.pdf");

    const QString texto = Pdftotext(dir / "puntos.pdf", "-layout");
    const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    int siguiente = 1;
    for (int i = 0; i < paginas.size(); ++i) {
        const QString& pagina = paginas[i];
        // A blank page is passed over but still counts in i, which gives the expected page number.
        if (pagina.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(pagina.contains(QString("Página nº: %1").arg(i + 1))) << i;
        EXPECT_TRUE(pagina.contains("Planta primera")) << i;
        EXPECT_TRUE(pagina.contains("Nota 1: Medidas")) << i;
        EXPECT_TRUE(pagina.contains("Nota 2:")) << i;
        EXPECT_TRUE(pagina.contains("Coordenadas")) << i;
        // Rows: the number, then x with two decimals.
        const QRegularExpression fila(R"(^\s*(\d+)\s+(\d+\.\d\d)\s)", QRegularExpression::MultilineOption);
        for (auto it = fila.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            // Only the next expected number moves the counter, so one lost row stops it for good
            // and the final count fails.
            if (m.captured(1).toInt() == siguiente)
                ++siguiente;
        }
    }
    // 50 items less the 12 test points.
    EXPECT_EQ(siguiente, 39);
    EXPECT_TRUE(texto.contains("----"));

    // The plan name ends 5 mm inside the frame's right edge: 209 - 15 - 5 mm from the left.
    const QString cajas = Pdftotext(dir / "puntos.pdf", "-bbox");
    const QRegularExpression primera(R"re(xMax="([\d.]+)"[^>]*>primera</word>)re");
    const auto m = primera.match(cajas);
    ASSERT_TRUE(m.hasMatch());
    // 189 mm is about 535.7 points, at 72 to the inch.
    EXPECT_NEAR(m.captured(1).toDouble(), 189 / 25.4 * 72, 1.0);
}
