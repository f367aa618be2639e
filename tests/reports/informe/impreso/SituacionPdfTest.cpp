/*
 * Prints the situation section with enough products to fill several pages and checks that its
 * tables carry on without losing a row. The fixture places the products, the section goes to a
 * PDF, and the rows are read back from its layout text in page order.
 */
#include "reports/informe/Informe.h"

#include "../PlanoSituacionPrueba.h"
#include "PdfInforme.h"

#include <QRegularExpression>

using namespace reports;

namespace {

class SituacionPdf : public PlanoSituacionPrueba {
protected:
    QString Imprime()
    {
        const std::filesystem::path pdf = temporal / "situacion.pdf";
        ImprimePdf(pdf, [](Informe& informe) { informe.ImprimeSituacionProductos(); });
        return Pdftotext(pdf, "-layout");
    }
};

TEST_F(SituacionPdf, TablesRunOnOverPagesUnderTheirHeadsAndLoseNoRow)
{
    for (int i = 1; i <= 45; ++i)
        Colocado("c" + std::to_string(i), "REF-" + std::to_string(i), std::nullopt, 0, i, 0, 2.5, 0, 0, 0, i % 2);
    // These have another kind and go on with x from 46 to 70, so number and reference stay equal
    // across both tables.
    for (int i = 46; i <= 70; ++i)
        Colocado("c" + std::to_string(i), "REF-" + std::to_string(i), std::nullopt, 4, i, 0);
    const QStringList paginas = Imprime().split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3);
    int siguiente = 1;
    const QRegularExpression fila(R"(^\s*(\d+)\s+REF-(\d+)\s)", QRegularExpression::MultilineOption);
    for (int i = 0; i < paginas.size(); ++i) {
        const QString& pagina = paginas[i];
        if (pagina.trimmed().isEmpty())
            continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(pagina.contains(QString("Página nº: %1").arg(i + 1)));
        EXPECT_TRUE(pagina.contains("Nota 1: Tarifa {2026} \\ A"));
        if (i > 0)
            EXPECT_TRUE(pagina.contains("Referencia"));
        for (auto it = fila.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            // Numbered in order: by kind, then x.
            EXPECT_EQ(m.captured(1).toInt(), siguiente);
            EXPECT_EQ(m.captured(2).toInt(), siguiente);
            // Taking up from the number just read makes a gap fail once, not again on every later
            // row.
            siguiente = m.captured(1).toInt() + 1;
        }
    }
    // The loop can't notice rows missing at the end; 45 + 25 = 70 products must leave 71 here.
    EXPECT_EQ(siguiente, 71);
    const QString todo = paginas.join('\f');
    EXPECT_TRUE(todo.contains("Plano de situación de Productos"));
    EXPECT_TRUE(todo.contains("Situación de las Luminarias"));
    // The second table's title comes once, however many pages it takes.
    EXPECT_EQ(todo.count("Situación del Balizamiento"), 1);
    EXPECT_TRUE(todo.contains("Rót"));
}

} // namespace
