#include "CatalogoDemo.h"
#include "LineaPresupuestoPrueba.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/documents/ImpresionPresupuesto.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "reports/printer/ConfImpresora.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <string>

using namespace catalogue;

namespace {

class PapelHojas : public CatalogoDemo
{
protected:
    // The article sheet of the demo's NV-37, with a finish.
    static DatosFicha Ficha()
    {
        DatosFicha d;
        d.CodProducto = Codigo("NV-37");
        d.CodTipoMaterial = static_cast<int>(
            Db().Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = ?", {d.CodProducto}).ComoEntero());
        d.CodAcabado = {0, 0, 5, 0, 0, 0, 12, 0};
        return d;
    }
};

// Page boxes and word boxes (points) of a PDF file.
struct Cajas {
    std::vector<QSizeF> paginas;
    std::vector<std::pair<QString, QRectF>> palabras; // with the size of their page
};

Cajas LeeCajas(const std::filesystem::path& pdf)
{
    Cajas c;
    QProcess p;
    p.start("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
    EXPECT_TRUE(p.waitForFinished(20000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression caja(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    for (auto it = caja.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            c.paginas.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
        else
            c.palabras.emplace_back(m.captured(7), QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                                          QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())));
    }
    return c;
}

} // namespace

// Velmo's set-up in either orientation: the sheet and the budget come out on portrait
// pages of the paper stored, every word on the sheet.
TEST_F(PapelHojas, SheetAndBudgetPrintPortraitOnA4AndLetterWhateverTheOrientation)
{
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const ListaPresupuesto articulos = {Linea("NV-100-1 (B)", 2, 50.0f), Linea("VIEJA-1", 1, 0, false)};
    const ListaPresupuesto accesorios = {Linea("QX-10 (B)", 3, 6.5f)};
    const struct {
        int papel;
        QSizeF puntos;
    } papeles[] = {{9, {595.3, 841.9}}, {1, {612, 792}}};
    for (const auto& papel : papeles)
        for (const int orientacion : {1, 2}) {
            SCOPED_TRACE(std::to_string(papel.papel) + (orientacion == 2 ? " landscape" : " portrait"));
            const auto carpeta = dir / (std::to_string(papel.papel) + "-" + std::to_string(orientacion));
            std::filesystem::create_directories(carpeta);
            plataforma::PreparacionImpresora p;
            p.fichero = carpeta / "hoja.pdf";
            p.papel = papel.papel;
            p.orientacion = orientacion;
            reports::ConfImpresora velmo;
            velmo.PonPreparacion(p);
            ASSERT_TRUE(PonImpresoraCatalogo(&velmo));
            ImprimeFichaTecnica(Ficha(), {});
            ImprimePresupuesto(articulos, accesorios, "NP=4PL=10NR=3PR=Obra", 2);
            int documentos = 0;
            for (const auto& f : std::filesystem::directory_iterator(carpeta)) {
                SCOPED_TRACE(f.path().filename().string());
                ++documentos;
                const Cajas c = LeeCajas(f.path());
                ASSERT_EQ(c.paginas.size(), 1u);
                EXPECT_NEAR(c.paginas[0].width(), papel.puntos.width(), 1);
                EXPECT_NEAR(c.paginas[0].height(), papel.puntos.height(), 1);
                const QRectF hoja(QPointF(0, 0), c.paginas[0]);
                EXPECT_GT(c.palabras.size(), 10u);
                for (const auto& [palabra, r] : c.palabras)
                    EXPECT_TRUE(hoja.contains(r)) << palabra.toStdString();
            }
            EXPECT_EQ(documentos, 2);
        }
    PonImpresoraCatalogo(nullptr);
}
