// Print jobs through the print system's seam, and the joining of PDF files.
#include "core/CarpetaTemporalTest.h"
#include "core/LimiteEscritura.h"
#include "core/TextoPdf.h"
#include "gui/SistemaImpresionFalso.h"
#include "plataforma/impresion/ContextoImpresora.h"
#include "plataforma/impresion/PartesPdf.h"
#include "plataforma/impresion/PreparacionQt.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <fstream>

using namespace plataforma;
namespace fs = std::filesystem;

namespace {

// One job of one page per text on `destino`; true when it ended well.
bool Imprime(QPrinter& impresora, const DestinoImpresion& destino, const std::vector<std::string>& paginas,
             const std::string& titulo = "prueba")
{
    // Local to the call, so an early return below destroys the context with its job unended.
    ContextoImpresora dc(impresora, destino);
    if (!dc.IniciaDocumento(titulo))
        return false;
    for (const std::string& texto : paginas) {
        if (!dc.IniciaPagina())
            return false;
        FuenteLogica f;
        f.nombre = "Arial";
        f.alto = -200;
        dc.PonFuente(f);
        dc.EscribeTexto(300, 300, texto);
        dc.TerminaPagina();
    }
    return dc.TerminaDocumento();
}

// The text of each page, in order.
std::vector<std::string> Paginas(const fs::path& pdf)
{
    std::vector<std::string> r;
    // pdftotext ends each page with a form feed, so each piece is one page. Pages without text are
    // dropped and do not count in the result.
    for (const QString& p : Pdftotext(pdf, QStringList{}).split(QChar('\f'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            r.push_back(p.trimmed().toStdString());
    return r;
}

} // namespace

TEST(TrabajosImpresion, APrinterJobReachesThePrintSystemWithItsNamePaperAndCopies)
{
    // Not passed to anyone: being alive is enough for the job to reach it, so it has to exist
    // before printing. What is handed over is kept in `trabajos`.
    ImpresionFalsa sistema;
    QPrinter impresora(QPrinter::HighResolution);
    PreparacionImpresora p;
    p.impresora = "Laser";
    p.papel = 1; // Letter
    p.copias = 2;
    p.duplex = 2;
    AplicaAjustes(impresora, p);
    // The destination gives the printer, no path and the copies. Paper and sides are set on the
    // QPrinter alone, so finding them in the job shows that they are read from there.
    ASSERT_TRUE(Imprime(impresora, {"Laser", {}, 2}, {"UNO", "DOS"}, "Velmo: Obra"));
    ASSERT_EQ(sistema->trabajos.size(), 1u);
    const auto& t = sistema->trabajos[0];
    EXPECT_EQ(t.datos.impresora, "Laser");
    EXPECT_EQ(t.datos.titulo, "Velmo: Obra");
    EXPECT_EQ(t.datos.papel, "Letter");
    EXPECT_EQ(t.datos.copias, 2);
    EXPECT_EQ(t.datos.duplex, 2);
    // The pages handed over are Letter sized (612 x 792 points), and no file stays behind.
    EXPECT_NE(t.pdf.find("/MediaBox [0 0 612.000000 792.000000]"), std::string::npos);
    // `t.pdf` holds the bytes and `t.datos.pdf` the path they came from, so the pages can still be
    // checked once the file is gone.
    EXPECT_FALSE(fs::exists(t.datos.pdf));
}

TEST(TrabajosImpresion, AJobThePrintSystemRefusesOrCannotTakeFails)
{
    // `acepta` is false in both rounds; only `responde` changes. Either way the job must report
    // failure and leave nothing in the list.
    for (const bool responde : {true, false}) {
        SCOPED_TRACE(responde);
        ImpresionFalsa sistema;
        sistema->responde = responde;
        sistema->acepta = false;
        QPrinter impresora(QPrinter::HighResolution);
        EXPECT_FALSE(Imprime(impresora, {"Laser", {}}, {"UNO"}));
        EXPECT_TRUE(sistema->trabajos.empty());
    }
}

TEST(TrabajosImpresion, AJobWithNowhereToGoWritesNothing)
{
    CarpetaTemporalTest dir;
    ImpresionFalsa sistema;
    // A stray file with no path given would land in the working directory, so an empty folder
    // takes its place during the job.
    const fs::path antes = fs::current_path();
    fs::current_path(dir.Ruta());
    QPrinter impresora(QPrinter::HighResolution);
    // Neither a printer name nor a path.
    const bool hecho = Imprime(impresora, {}, {"UNO"});
    // Put back at once, since the working directory belongs to the whole process and later tests
    // share it.
    fs::current_path(antes);
    EXPECT_FALSE(hecho);
    EXPECT_TRUE(fs::is_empty(dir.Ruta()));
    EXPECT_TRUE(sistema->trabajos.empty());
}

// The order is the point: the QPrinter has just written to a file, and nothing left set on it may
// turn the second job into another file or touch the first one.
TEST(TrabajosImpresion, AJobAfterAFileJobOnTheSamePrinterReachesThePrinter)
{
    CarpetaTemporalTest dir;
    ImpresionFalsa sistema;
    QPrinter impresora(QPrinter::HighResolution);
    ASSERT_TRUE(Imprime(impresora, {"", dir / "a.pdf"}, {"FICHERO"}));
    ASSERT_TRUE(Imprime(impresora, {"Laser", {}}, {"PAPEL"}));
    EXPECT_EQ(sistema->trabajos.size(), 1u);
    EXPECT_EQ(Paginas(dir / "a.pdf"), std::vector<std::string>{"FICHERO"});
}

TEST(TrabajosImpresion, PartsWrittenBesideAChosenFileJoinItInOrderAndGo)
{
    CarpetaTemporalTest dir;
    QPrinter impresora(QPrinter::HighResolution);
    const fs::path informe = dir / "informe.pdf";
    // Takes the number 2, so the parts below start at informe_3.pdf; it must also survive the
    // join.
    std::ofstream(dir / "informe_2.pdf") << "older, not ours";
    // Built after the older file and before the parts: Nuevas leaves the former out and lists the
    // latter in the order they were written.
    PartesPdf partes(informe);
    ASSERT_TRUE(Imprime(impresora, {"", informe}, {"PORTADA", "PLANO"}));
    // Each free name is asked for once the part before it exists, which is what moves the number
    // on from 3 to 4 and 5.
    ASSERT_TRUE(Imprime(impresora, {"", NombrePdfLibre(informe)}, {"LISTA"}));
    ASSERT_TRUE(Imprime(impresora, {"", NombrePdfLibre(informe)}, {"FICHA A"}));
    ASSERT_TRUE(Imprime(impresora, {"", NombrePdfLibre(informe)}, {"FICHA B"}));
    ASSERT_EQ(partes.Nuevas(), (std::vector<fs::path>{dir / "informe_3.pdf", dir / "informe_4.pdf", dir / "informe_5.pdf"}));
    // With false the two pages already in the file stay in front of the parts; with true, as
    // below, its old content is dropped.
    ASSERT_TRUE(partes.Une(false));
    EXPECT_EQ(Paginas(informe), (std::vector<std::string>{"PORTADA", "PLANO", "LISTA", "FICHA A", "FICHA B"}));
    EXPECT_TRUE(fs::exists(dir / "informe_2.pdf"));
    for (const char* n : {"informe_3.pdf", "informe_4.pdf", "informe_5.pdf"})
        EXPECT_FALSE(fs::exists(dir / n)) << n;

    // Without pages of its own the chosen file is made of the parts alone, whatever was there.
    const fs::path ficha = dir / "ficha.pdf";
    std::ofstream(ficha) << "an old file";
    PartesPdf sola(ficha);
    // ficha.pdf exists, so the free name is ficha_2.pdf.
    ASSERT_TRUE(Imprime(impresora, {"", NombrePdfLibre(ficha)}, {"SOLA"}));
    ASSERT_TRUE(sola.Une(true));
    EXPECT_EQ(Paginas(ficha), std::vector<std::string>{"SOLA"});
    EXPECT_FALSE(fs::exists(dir / "ficha_2.pdf"));

    // A part that is not a PDF leaves everything where it was.
    PartesPdf rota(informe);
    // The name is free again since the join removed that part, so this file counts as a new one.
    std::ofstream(dir / "informe_3.pdf") << "not a pdf";
    EXPECT_FALSE(rota.Une(false));
    EXPECT_TRUE(fs::exists(dir / "informe_3.pdf"));
    EXPECT_EQ(Paginas(informe).size(), 5u);
    // So does a broken part after a whole one, when the parts alone would make the file.
    PartesPdf rotaSola(ficha);
    // The whole part becomes ficha_2.pdf and the broken one ficha_3.pdf: a good part coming first
    // must not change ficha.pdf or disappear.
    ASSERT_TRUE(Imprime(impresora, {"", NombrePdfLibre(ficha)}, {"NUEVA"}));
    std::ofstream(dir / "ficha_3.pdf") << "not a pdf";
    EXPECT_FALSE(rotaSola.Une(true));
    EXPECT_EQ(Paginas(ficha), std::vector<std::string>{"SOLA"});
    EXPECT_TRUE(fs::exists(dir / "ficha_2.pdf"));
    EXPECT_TRUE(fs::exists(dir / "ficha_3.pdf"));
}

// The disk fills while the joined file is written, half way or at its very last byte: the
// file chosen keeps its bytes and nothing is left beside it.
TEST(TrabajosImpresion, AJoinCutShortByAFullDiskLeavesTheFileAsItWas)
{
    CarpetaTemporalTest dir;
    QPrinter impresora(QPrinter::HighResolution);
    const std::vector<fs::path> partes{dir / "a.pdf", dir / "b.pdf"};
    ASSERT_TRUE(Imprime(impresora, {"", partes[0]}, {"UNO"}));
    ASSERT_TRUE(Imprime(impresora, {"", partes[1]}, {"DOS"}));
    ASSERT_TRUE(AnadePaginasPdf(dir / "entero.pdf", partes, true));
    // The same parts are joined again below, so the length of this full join tells where to cut
    // the next.
    const auto entero = fs::file_size(dir / "entero.pdf");
    dir.Escribe("elegido.pdf", "the user's file");
    // Holds both parts, the full join and the chosen file, so a change to any of them or an extra
    // file shows.
    const auto antes = ContenidoCarpeta(dir.Ruta());
    for (const auto limite : {entero / 2, entero - 1}) {
        {
            // Ends with the block, before the folder is read again.
            const LimiteEscritura lleno(limite);
            EXPECT_FALSE(AnadePaginasPdf(dir / "elegido.pdf", partes, true)) << limite;
        }
        const auto despues = ContenidoCarpeta(dir.Ruta());
        // Compared inside EXPECT_TRUE so that a failure prints sizes and not the bytes of whole
        // PDFs.
        EXPECT_TRUE(despues == antes) << limite << ": " << despues.size() << " files, the chosen one of "
                                      << (despues.count("elegido.pdf") ? despues.at("elegido.pdf").size() : 0) << " bytes";
    }
}
