/*
 * Prints small documents to PDF through ContextoImpresora and examines the result from outside:
 * words and boxes as pdftotext reports them, colours as pdftoppm renders them, and the bytes left
 * in the folder. The tests drive the context in one order: start the document, start a page, draw,
 * finish. The context lives in an inner block, so that it is destroyed before the output is looked
 * at.
 */
#include "core/CarpetaTemporalTest.h"
#include "core/LimiteEscritura.h"
#include "core/TextoPdf.h"
#include "plataforma/impresion/ContextoImpresora.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <string>

using namespace plataforma;

namespace {

// Edges of a word with y growing down the page, so yMax is its lower edge.
struct Caja {
    double xMin, yMin, xMax, yMax;
};

// The words of a PDF with their boxes in points from the page's top-left corner.
std::map<std::string, Caja> Palabras(const std::filesystem::path& pdf)
{
    // With -bbox the output is markup with one element per word and its four edges as attributes;
    // the expression below depends on their order.
    const QString html = Pdftotext(pdf, "-bbox");
    std::map<std::string, Caja> palabras;
    const QRegularExpression re(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Keyed by the text alone: a word printed twice keeps its last box, so look up only words
        // that occur once.
        palabras[m.captured(5).toStdString()] = {m.captured(1).toDouble(), m.captured(2).toDouble(),
                                                 m.captured(3).toDouble(), m.captured(4).toDouble()};
    }
    return palabras;
}

// A PDF printer whose page origin is the paper's corner.
void PaginaEntera(QPrinter& impresora, const std::filesystem::path& pdf)
{
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(QString::fromStdString(pdf.string()));
    // Without this the origin would move in by the margins, and the millimetre checks would be off
    // by as much.
    impresora.setFullPage(true);
}

} // namespace

TEST(ContextoImpresora, MetricTextIsUprightOnPaper)
{
    CarpetaTemporalTest dir;
    const auto pdf = dir / "pagina.pdf";
    QPrinter impresora(QPrinter::HighResolution);
    PaginaEntera(impresora, pdf);
    {
        ContextoImpresora dc(impresora, {"", pdf});
        ASSERT_TRUE(dc.IniciaDocumento("prueba"));
        ASSERT_TRUE(dc.IniciaPagina());
        // A unit is 0.1 mm and y grows upwards, so places down the page have a negative y: (200,
        // -300) is 20 mm from the left and 30 mm from the top.
        dc.PonModoMapeo(MM_LOMETRIC);
        FuenteLogica f;
        f.nombre = "Arial";
        f.alto = -50; // 5 mm characters
        dc.PonFuente(f);
        dc.PonAlineacionTexto(TA_BASELINE);
        dc.EscribeTexto(200, -300, "ARRIBA");
        dc.EscribeTexto(200, -600, "ABAJO");
        dc.PonPluma({PS_SOLID, 5, 0});
        dc.MueveA(200, -650);
        dc.LineaA(1000, -650);
        EXPECT_TRUE(dc.TerminaPagina());
        ASSERT_TRUE(dc.IniciaPagina());
        dc.EscribeTexto(200, -300, "SEGUNDA");
        // The second page is still open here: ending the document must succeed all the same and
        // keep its text.
        ASSERT_TRUE(dc.TerminaDocumento());
    }
    const auto palabras = Palabras(pdf);
    ASSERT_TRUE(palabras.count("ARRIBA")) << "pdftotext found no text";
    // PDF counts 72 points to the inch of 25.4 mm, about 2.83 to the millimetre.
    const double mm = 72.0 / 25.4;
    const Caja arriba = palabras.at("ARRIBA");
    const Caja abajo = palabras.at("ABAJO");
    EXPECT_NEAR(arriba.xMin, 20 * mm, 1.0);
    // Baseline 30 mm from the top: the box reaches one descent (about 1 mm) below it
    // and the letters stand above it.
    EXPECT_NEAR(arriba.yMax, 31 * mm, 1.5);
    // The box spans ascent and descent, about 1.15 times the character height: 5 mm is 14.2
    // points, so some 16.3.
    EXPECT_NEAR(arriba.yMax - arriba.yMin, 5 * mm * 1.15, 3.0);
    // The baselines are 300 units apart, 30 mm or 85 points. With y turned over the difference
    // would be negative.
    EXPECT_NEAR(abajo.yMax - arriba.yMax, 30 * mm, 1.0);
    EXPECT_TRUE(palabras.count("SEGUNDA"));
}

// A job aborted (a cancel), dropped unended or whose disk filled half way never stands
// under the file chosen: an earlier file keeps its bytes, none appears where there was
// none, and nothing is left beside it. Only a finished job replaces the file.
TEST(ContextoImpresora, OnlyAFinishedJobReplacesTheFileChosen)
{
    // `fin` runs with the pages drawn and the context still alive; where it does nothing, the
    // context's destructor has to deal with the unended job.
    struct Caso {
        const char* nombre;
        std::function<void(ContextoImpresora&)> fin;
        bool reemplaza;
    } casos[] = {
        {"aborted", [](ContextoImpresora& dc) { dc.AbortaDocumento(); }, false},
        {"dropped unended", [](ContextoImpresora&) {}, false},
        {"disk full half way",
         [](ContextoImpresora& dc) {
             // Scoped to this lambda, so the limit covers the end of the job.
             LimiteEscritura lleno(3000);
             EXPECT_FALSE(dc.TerminaDocumento());
         },
         false},
        {"finished", [](ContextoImpresora& dc) { EXPECT_TRUE(dc.TerminaDocumento()); }, true},
    };
    for (const Caso& c : casos) {
        for (const bool habia : {true, false}) {
            SCOPED_TRACE(std::string(c.nombre) + (habia ? ", over an earlier file" : ", no file before"));
            CarpetaTemporalTest dir;
            const auto pdf = dir / "informe.pdf";
            if (habia)
                dir.Escribe("informe.pdf", "%PDF-1.4 the report printed last week");
            QPrinter impresora(QPrinter::HighResolution);
            {
                ContextoImpresora dc(impresora, {"", pdf});
                ASSERT_TRUE(dc.IniciaDocumento("prueba"));
                FuenteLogica f;
                f.nombre = "Arial";
                f.alto = -60;
                // Forty lines a page, from y = 300 to 300 + 100 * 39 = 4200, make a report too
                // long for the 3000 bytes allowed above.
                for (int pagina = 0; pagina < 3; ++pagina) {
                    ASSERT_TRUE(dc.IniciaPagina());
                    dc.PonFuente(f);
                    for (int linea = 0; linea < 40; ++linea)
                        dc.EscribeTexto(200, 300 + 100 * linea, "PAGINA " + std::to_string(pagina) + " LINEA " + std::to_string(linea));
                    EXPECT_TRUE(dc.TerminaPagina());
                }
                c.fin(dc);
            }
            // Read once the context is gone, so that whatever its destructor leaves behind counts
            // too.
            const auto carpeta = ContenidoCarpeta(dir.Ruta());
            if (c.reemplaza) {
                ASSERT_EQ(carpeta.size(), 1u);
                EXPECT_TRUE(Pdftotext(pdf, QStringList{}).contains("PAGINA 2 LINEA 39"));
            } else if (habia) {
                // The map goes from name to bytes, so one comparison covers the old content and
                // stray files.
                EXPECT_EQ(carpeta, (std::map<std::string, std::string>{
                                       {"informe.pdf", "%PDF-1.4 the report printed last week"}}));
            } else {
                EXPECT_EQ(carpeta.size(), 0u) << carpeta.begin()->first;
            }
            // The printer still names the file chosen, for whoever keeps its set-up.
            EXPECT_EQ(impresora.outputFileName().toStdString(), pdf.string());
        }
    }
}

// The rectangle spans 20 to 100 mm across and 20 to 60 mm down. The 2 mm pen is centred on the
// edge, so the left outline covers 19 to 21 mm, half of it over the fill.
TEST(ContextoImpresora, AWideOutlineStaysOverTheFillOnPaper)
{
    CarpetaTemporalTest dir;
    const auto pdf = dir / "rectangulo.pdf";
    QPrinter impresora(QPrinter::HighResolution);
    PaginaEntera(impresora, pdf);
    {
        ContextoImpresora dc(impresora, {"", pdf});
        ASSERT_TRUE(dc.IniciaDocumento("prueba"));
        ASSERT_TRUE(dc.IniciaPagina());
        dc.PonModoMapeo(MM_LOMETRIC);
        dc.PonPluma({PS_SOLID, 20, ColorRGB(255, 0, 0)}); // 2 mm
        dc.PonBrocha({BS_SOLID, ColorRGB(0, 0, 255)});
        dc.DibujaRectangulo({200, -200, 1000, -600});
        ASSERT_TRUE(dc.TerminaDocumento());
    }
    QProcess p;
    // With -singlefile no page number is added to the name, so the image is exactly pagina.png.
    p.start("pdftoppm", {"-png", "-r", "100", "-singlefile", QString::fromStdString(pdf.string()),
                         QString::fromStdString((dir / "pagina").string())});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage img(QString::fromStdString((dir / "pagina.png").string()));
    ASSERT_FALSE(img.isNull());
    // Millimetres to pixels at 100 to the inch: 21.5 mm falls on pixel 84, while the outline ends
    // at 21 mm, near pixel 82.7.
    const auto pixel = [&](double xMm, double yMm) {
        return img.pixelColor(static_cast<int>(xMm * 100 / 25.4), static_cast<int>(yMm * 100 / 25.4)).rgb();
    };
    EXPECT_EQ(pixel(60, 40), qRgb(0, 0, 255));  // inside
    EXPECT_EQ(pixel(20, 40), qRgb(255, 0, 0));  // on the left edge
    EXPECT_EQ(pixel(60, 60), qRgb(255, 0, 0));  // on the bottom edge
    EXPECT_EQ(pixel(60, 21.5), qRgb(0, 0, 255)); // just inside the outline
    // 5 mm left of the rectangle and 4 mm clear of its outline: bare paper.
    EXPECT_EQ(pixel(15, 40), qRgb(255, 255, 255));
}
