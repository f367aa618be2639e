/*
 * Checks the printed product sheet in two ways. The layout tests print onto a PaginaGrabadora,
 * which records texts, images and metafiles, and compare contents, order and coordinates with the
 * demo database. The later tests go through the catalogue's current printer set-up, which
 * PonImpresoraCatalogo and EligeImpresoraCatalogo change and which the ImprimeFichaTecnica
 * overload without a page uses. An answer has to be queued in dialogos before the call that opens
 * the dialog. The set-up outlives a single print, so the order in which a test changes it matters.
 */
#include "CatalogoDemo.h"
#include "PaginaGrabadora.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ImpresionPresupuesto.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "common/Textos.h"
#include "gui/SistemaImpresionFalso.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/dibujo/Reproductor.h"
#include "reports/printer/ConfImpresora.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <fstream>

using namespace catalogue;

namespace {

// The material type is read from the product's own row, so it cannot disagree with codProducto;
// the fields not set here keep their defaults.
DatosFicha Ficha(int codProducto, const CodigosAcabado& acabados)
{
    DatosFicha d;
    d.CodProducto = codProducto;
    d.CodTipoMaterial = static_cast<int>(
        CatalogoDemo::Db().Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = ?", {codProducto}).ComoEntero());
    d.CodAcabado = acabados;
    return d;
}

// The column is picked by name from the fetched row, because an SQL parameter can stand for a
// value but not for a column.
std::string Campo(int codProducto, const std::string& campo)
{
    return CatalogoDemo::Db().Consulta("SELECT * FROM Productos WHERE CodProducto = ?", {codProducto}).Campo(campo).ComoTexto();
}

class ImpresionFichaTest : public CatalogoDemo
{
};

TEST_F(ImpresionFichaTest, ArticleSheetReferenceWithIdentifiersFinishesAndTitle)
{
    const int nv37 = Codigo("NV-37");
    struct Caso {
        int producto;
        CodigosAcabado acabados;
        std::string referencia;
        std::vector<std::string> acabadosImpresos;
    };
    const std::string ref1 = Campo(1, "Referencia");
    // A code of 0 means no finish in that position. The third case prints three finishes but only
    // two identifiers: the colour adds none to the reference and still gets its line.
    const Caso casos[] = {
        // Positions 3 and 7 only.
        {nv37, {0, 0, 5, 0, 0, 0, 12, 0}, "NV-37 (O,M)", {"Difusor: Opal", "Superficie: Mate"}},
        // An empty identifier keeps its place; a null one is left out.
        {nv37, {0, 0, 6, 0, 0, 0, 13, 0}, "NV-37 (,BR)", {"Difusor: Transparente", "Superficie: Brillo"}},
        {1, {4, 7, 0, 10, 0, 0, 0, 0}, ref1 + " (1H,230)", {"Color: Plata", "Autonomía: 1 hora", "Tensión: 230 V"}},
        // No finish shown: the heading stands alone.
        {Codigo("KM-01"), {}, "KM-01", {}},
    };
    for (const Caso& c : casos) {
        // A fresh page for each case, so that the job count and the text positions start from
        // zero.
        PaginaGrabadora p;
        ImprimeFichaTecnica(p, Ficha(c.producto, c.acabados), {});
        ASSERT_EQ(p.trabajos, 1) << c.referencia;
        const auto& titulo = p.Con(TextoIdioma(285));
        EXPECT_EQ(titulo.x, 1700);
        EXPECT_EQ(titulo.y, 70);
        EXPECT_EQ(titulo.alto, -117); // 14 points at 600 dots per inch
        // The reference is taken by place, not by search: it has to be the second text written.
        const auto& ref = p.textos.at(1);
        EXPECT_EQ(ref.texto, "Referencia del producto : " + c.referencia);
        EXPECT_EQ(ref.x, 300);
        EXPECT_EQ(ref.y, 300);
        EXPECT_EQ(ref.peso, 700);
        // 9 points at 600 dots per inch: 9 x 600 / 72 = 75, negative like the title's height.
        EXPECT_EQ(ref.alto, -75);
        const auto& cabecera = p.Con(TextoIdioma(116));
        size_t i = 0;
        // The comparison is by address, so it relies on Con returning an element of p.textos
        // itself and not a copy.
        while (&p.textos[i] != &cabecera)
            ++i;
        // The finishes must follow the heading with no other text between them, each 90 lower than
        // the text before. With an empty list, as for KM-01, nothing is compared here.
        for (const auto& a : c.acabadosImpresos) {
            ++i;
            ASSERT_LT(i, p.textos.size());
            EXPECT_EQ(p.textos[i].texto, a);
            EXPECT_EQ(p.textos[i].x, 400);
            EXPECT_EQ(p.textos[i].y, p.textos[i - 1].y + 90);
        }
        // The 9 extra characters are the blank and the eight letters of the name; whatever the
        // line prints after them is not compared.
        EXPECT_EQ(p.Con(TextoIdioma(108)).texto.substr(0, TextoIdioma(108).size() + 9), TextoIdioma(108) + " Brenhart");
    }
}

TEST_F(ImpresionFichaTest, BothDescriptionRules)
{
    // Odd products add their descriptions, even ones do not.
    for (int producto : {1, 2}) {
        PaginaGrabadora p;
        ImprimeFichaTecnica(p, Ficha(producto, {1, 7, 0, 10, 0, 0, 0, 0}), {});
        const auto& encabezado = p.Con(TextoIdioma(112));
        const auto& descripcion = p.Con(Campo(producto, "Descripcion"));
        const auto& catalogo = p.Con(Campo(producto, "DescripcionPorCatalogo"));
        // Product 1's description is indented to 400, like the finishes; product 2's starts at the
        // margin of 300.
        EXPECT_EQ(descripcion.x, producto == 1 ? 400 : 300);
        EXPECT_EQ(catalogo.x, 400);
        EXPECT_EQ(catalogo.y, descripcion.y + 90);
        // Suma: the format's and the operating mode's descriptions come first.
        EXPECT_EQ(descripcion.y, encabezado.y + (producto == 1 ? 3 * 90 : 90));
    }
}

TEST_F(ImpresionFichaTest, SetWithAnUnpricedAccessoryAndTheSetFlux)
{
    ElementoConjunto qx;
    qx.ReferenciaCompleta = "QX-20 (B)";
    qx.CodProducto = Codigo("QX-20");
    qx.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
    ElementoConjunto falta = qx;
    falta.ReferenciaCompleta = "QX-20 (Z)";
    // No price is found for finish 99, which makes this second accessory the unpriced one; product
    // and remaining fields equal those of qx.
    falta.CodAcabado = {99, 0, 0, 0, 0, 0, 0, 0};

    PaginaGrabadora p;
    ImprimeFichaTecnica(p, Ficha(1, {1, 7, 0, 10, 0, 0, 0, 0}), {qx, falta});
    ASSERT_EQ(p.trabajos, 1);
    EXPECT_TRUE(p.Hay(TextoIdioma(286)));
    const std::string ref1 = Campo(1, "Referencia");
    const auto& conjunto = p.Con(ref1 + " (B,1H,230) + QX-20 (B) + QX-20 (Z)");
    EXPECT_EQ(conjunto.y, 300);
    // The references start 50 units after the end of their label, which itself starts at 300, so
    // the expected position follows the label's measured width.
    EXPECT_EQ(conjunto.x, 300 + p.MideTexto(TextoIdioma(292)).ancho + 50);
    const auto& sinPrecio = p.Con("QX-20 (Z) (" + TextoIdioma(299) + ")");
    EXPECT_EQ(sinPrecio.x, 400);
    EXPECT_EQ(sinPrecio.peso, 700);
    EXPECT_TRUE(p.Hay(TextoIdioma(298))); // the priced accessory's descriptions end with it
    EXPECT_TRUE(p.Con(TextoIdioma(295)).subrayado);
    // The demo's first tariff column is the price.
    size_t i = 0;
    // This search needs the exact text, while Con also accepts a part of one; the index is kept
    // because the next text is checked by place.
    while (p.textos[i].texto != TextoIdioma(295))
        ++i;
    EXPECT_EQ(p.textos.at(i + 1).texto, "Precio de tarifa: " + TextoIdioma(300));
    // The set flux through both signs' factors, after the photometry heading.
    while (p.textos[i].texto != TextoIdioma(296))
        ++i;
    // Code 7 is the second finish passed for product 1 above, hence CodAcabado2. The index i was
    // not reset before the second search, so the photometry heading must come after the price
    // heading.
    const double flujo = Db().Escalar("SELECT Flujo FROM AcabadosFlujo WHERE CodProducto = 1 AND CodAcabado2 = 7").ComoReal();
    // Both accessories reduce the flux, the unpriced one too: 100 would print as 100 x 0.8 x 0.8 =
    // 64. The product is taken in float, since a double could round to another digit.
    EXPECT_EQ(p.textos.at(i + 1).texto,
              TextoIdioma(119) +
                  common::FormateaNumero("#,###", static_cast<float>(flujo) * 0.8f * 0.8f, common::SeparadoresSistema()));
    EXPECT_TRUE(p.Hay(TextoIdioma(297)));
}

TEST_F(ImpresionFichaTest, TwoMatchingFluxRowsPrintNothing)
{
    PaginaGrabadora p;
    ImprimeFichaTecnica(p, Ficha(Codigo("NV-DOBLE"), {1, 7, 0, 10, 0, 0, 0, 0}), {});
    // No job may even be opened, so the ambiguous flux has to be noticed before printing starts,
    // not halfway down the page.
    EXPECT_EQ(p.trabajos, 0);
    EXPECT_TRUE(p.textos.empty());
}

TEST_F(ImpresionFichaTest, SchemeAtTheColumnTopThenPhotoAndCurve)
{
    PaginaGrabadora p;
    ImprimeFichaTecnica(p, Ficha(2, {1, 7, 0, 10, 0, 0, 0, 0}), {});
    // The count is asserted because the first entry is read below; the scheme has to be drawn
    // before the curve.
    ASSERT_EQ(p.metaficheros.size(), 2u); // scheme and polar curve
    const plataforma::Resultado e = Db().Consulta(
        "SELECT Esquemas.Path, Esquemas.Fichero FROM Productos JOIN Formatos ON Productos.CodFormato = Formatos.CodFormato "
        "JOIN Esquemas ON Formatos.CodEsquema = Esquemas.CodEsquema WHERE CodProducto = 2");
    // The scheme file is read whole, in binary, to get the picture's own frame; the expected
    // height depends on its proportions.
    std::ifstream in(RutaImagenCatalogo(e.Campo("Path"), e.Campo("Fichero")), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto marco = plataforma::MarcoMetaficheroWMF(bytes);
    ASSERT_TRUE(marco);
    const auto& m = marco->marco;
    // The page recorded the transformation the picture was played with; mapping the frame through
    // it gives the rectangle covered on the sheet.
    const QRectF r = p.metaficheros[0].mapRect(QRectF(m.izquierda, m.arriba, m.derecha - m.izquierda, m.abajo - m.arriba));
    // The scheme fills the column from 2725 to 4550, which is 1825 wide, and its height follows in
    // proportion: a frame of 2000 x 1000 gives 1000 x 1825 / 2000 = 912, truncated. The long long
    // keeps the multiplication from overflowing.
    const int alto = static_cast<int>(static_cast<long long>(std::abs(m.abajo - m.arriba)) * 1825 / std::abs(m.derecha - m.izquierda));
    EXPECT_NEAR(r.left(), 2725, 1);
    EXPECT_NEAR(r.right(), 4550, 1);
    EXPECT_NEAR(r.top(), p.Con(TextoIdioma(111)).y, 1);
    EXPECT_NEAR(r.height(), alto, 1);
    ASSERT_EQ(p.imagenes.size(), 1u);
    // The photo stands at least 200 below the scheme; the 1 taken off allows for rounding in the
    // mapped rectangle.
    EXPECT_GT(p.imagenes[0].arriba, r.bottom() + 200 - 1);
    EXPECT_GT(p.Con(TextoIdioma(287)).y, p.imagenes[0].abajo);
}

// Product 1 without scheme, its photo 2000 x 1000 pixels.
class ImpresionFichaSinEsquema : public CatalogoDemo
{
protected:
    // The callback changes the demo data before any sheet is printed. Its updates reach the rows
    // product 1 points to, so other products sharing that format or photo see them too.
    ImpresionFichaSinEsquema()
        : CatalogoDemo([this](plataforma::BaseDatos& db) {
              db.Ejecuta("UPDATE Formatos SET CodEsquema = NULL WHERE CodFormato = (SELECT CodFormato FROM Productos "
                         "WHERE CodProducto = 1)");
              db.Ejecuta("UPDATE Fotos SET Fichero = 'ancha.jpg' WHERE CodFoto = (SELECT CodFoto FROM Productos WHERE "
                         "CodProducto = 1)");
              const plataforma::Resultado f =
                  db.Consulta("SELECT Path FROM Fotos WHERE CodFoto = (SELECT CodFoto FROM Productos WHERE CodProducto = 1)");
              // Twice as wide as high, so that the width of the column decides the printed size.
              QImage ancha(2000, 1000, QImage::Format_RGB32);
              ancha.fill(Qt::darkGreen);
              const auto carpeta = Programa() / plataforma::RutaDesdeWindows(f.Campo("Path").ComoTexto());
              // QImage::save does not create folders, so the photo's folder has to exist first.
              std::filesystem::create_directories(carpeta);
              ancha.save(QString::fromStdString((carpeta / "ancha.jpg").string()), "JPG");
          })
    {
    }
};

TEST_F(ImpresionFichaSinEsquema, ThePhotoStands200BelowTheTextAnd912High)
{
    PaginaGrabadora p;
    ImprimeFichaTecnica(p, Ficha(1, {1, 7, 0, 10, 0, 0, 0, 0}), {});
    ASSERT_EQ(p.imagenes.size(), 1u);
    const auto& foto = p.imagenes[0];
    // The last line of the text column comes right before the photo's caption.
    const std::string titulo =
        Db().Escalar("SELECT Titulo FROM Fotos WHERE CodFoto = (SELECT CodFoto FROM Productos WHERE CodProducto = 1)").ComoTexto();
    size_t i = 0;
    // The search is bounded and the two assertions after it matter: i must be a valid index, and i
    // - 1 as well, for the text just before the caption.
    while (i < p.textos.size() && p.textos[i].texto != titulo)
        ++i;
    ASSERT_LT(i, p.textos.size());
    ASSERT_GT(i, 0u);
    EXPECT_EQ(foto.arriba, p.textos[i - 1].y + 200);
    // The full column width of 1825 at half the height: 1825 x 1000 / 2000 = 912.5, truncated to
    // 912.
    EXPECT_EQ(foto.abajo - foto.arriba, 912);
    EXPECT_EQ(foto.izquierda, 2725);
    EXPECT_EQ(foto.derecha, 4550);
    EXPECT_EQ(p.textos[i].y, foto.abajo + 50);
    EXPECT_EQ(p.textos[i].x, 2725);
}

TEST_F(ImpresionFichaTest, PrintedToAPdfTheSheetReadsBack)
{
    // QProcess::execute returns a negative value when the program cannot be started or crashes;
    // the exit code of pdftotext itself does not matter here.
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const auto pdf = dir / "ficha.pdf";
    // The answer is queued first; EligeImpresoraCatalogo then takes it as the user's choice.
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    ASSERT_TRUE(EligeImpresoraCatalogo());
    ImprimeFichaTecnica(Ficha(Codigo("NV-37"), {0, 0, 5, 0, 0, 0, 12, 0}), {});
    ASSERT_TRUE(std::filesystem::exists(pdf));
    QProcess texto;
    // With -bbox each word comes with its box in points, and the final dash sends the result to
    // standard output.
    texto.start("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(texto.waitForFinished(20000));
    const QString html = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(html.contains(">(O,M)</word>")) << html.toStdString();
    EXPECT_TRUE(html.contains(">Opal</word>"));
    // The texts of the scheme and the curve print at the size their pictures give them, near
    // the sheet's own 10 points, not in a font the pictures never chose.
    for (const char* palabra : {"mm", "cd/klm"}) {
        // Captures xMin, yMin and yMax of each word; the height is yMax less yMin.
        static const QRegularExpression caja(R"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="[^"]+" yMax="([^"]+)">)re");
        // Stays 0 when the word is not found, which fails the lower bound below.
        double alto = 0;
        for (auto it = caja.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // The "<" after the word makes it match whole. Only words beyond 300 points count: the
            // pictures' column starts at 2725 units, and 2725 x 72 / 600 = 327 points.
            if (html.mid(m.capturedEnd(), QString(palabra).size() + 1) == QString(palabra) + "<"
                && m.captured(1).toDouble() > 300)
                alto = m.captured(3).toDouble() - m.captured(2).toDouble();
        }
        EXPECT_GT(alto, 5) << palabra;
        EXPECT_LT(alto, 16) << palabra;
    }
    // A second job on the same set-up never replaces the first file.
    ImprimeFichaTecnica(Ficha(Codigo("NV-37"), {0, 0, 5, 0, 0, 0, 12, 0}), {});
    EXPECT_TRUE(std::filesystem::exists(dir / "ficha_2.pdf"));
    // Drops the PDF set-up so that later tests do not print with it.
    PonImpresoraCatalogo(nullptr);
}

// Velmo's PDF set-up never prints over Velmo's file; the print dialog starts from that
// set-up, and the file the user chooses in it is the one written.
TEST_F(ImpresionFichaTest, VelmosPdfSetUpPrintsBesideItsFileAndTheDialogsChoiceAsChosen)
{
    const auto informe = dir / "informe.pdf";
    std::ofstream(informe) << "%PDF";
    reports::ConfImpresora velmo;
    velmo.PonPreparacion(plataforma::PreparacionImpresora{"", informe, 1, 1});
    PonImpresoraCatalogo(&velmo);
    PreparaTrabajoImpresion();
    // informe.pdf already exists, so preparing the job moves the destination to the next numbered
    // name.
    EXPECT_EQ(DestinoCatalogo().fichero.string(), (dir / "informe_2.pdf").string());
    // With this file present too, neither name is free any longer when the dialog's choice comes.
    std::ofstream(dir / "informe_2.pdf") << "%PDF";

    const auto elegido = dir / "elegido.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", elegido, 1, 1});
    ASSERT_TRUE(EligeImpresoraCatalogo());
    ASSERT_FALSE(dialogos->impresoras.empty());
    // The dialog is offered the set-up's own file, not the numbered name derived from it for the
    // job.
    EXPECT_EQ(dialogos->impresoras.back().fichero, informe);
    PreparaTrabajoImpresion();
    EXPECT_EQ(DestinoCatalogo().fichero.string(), elegido.string());
    // velmo ends with this test and its address was handed over, so the set-up is taken back
    // first.
    PonImpresoraCatalogo(nullptr);
}

// The catalogue's own print with the print service down: the dialog opens after saying so,
// and a PDF file chosen there is printed; a PDF set-up asks the service nothing.
TEST_F(ImpresionFichaTest, WithThePrintServiceDownTheDialogSaysSoAndPrintsToTheFileChosen)
{
    ImpresionFalsa sistema;
    sistema->responde = false;
    reports::ConfImpresora velmo;
    velmo.PonPreparacion(plataforma::PreparacionImpresora{"Laser", "", 1, 1, 1});
    ASSERT_TRUE(PonImpresoraCatalogo(&velmo));
    const auto pdf = dir / "ficha.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    ASSERT_TRUE(EligeImpresoraCatalogo());
    // One message, and the dialog still opens, starting from the printer that did not answer.
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(1186));
    ASSERT_EQ(dialogos->impresoras.size(), 1u);
    EXPECT_EQ(dialogos->impresoras[0].impresora, "Laser");
    ImprimeFichaTecnica(Ficha(Codigo("NV-37"), {0, 0, 5, 0, 0, 0, 12, 0}), {});
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Printing to the file added no message: the count is still the one from choosing the printer.
    EXPECT_EQ(dialogos->mensajes.size(), 1u);

    // The current set-up is now the PDF chosen above, so this time the dialog opens without the
    // warning although the service is still down.
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    ASSERT_TRUE(EligeImpresoraCatalogo());
    EXPECT_EQ(dialogos->mensajes.size(), 1u);
    PonImpresoraCatalogo(nullptr);
}

// Each set-up starts afresh: after a print to a PDF file, Velmo's printer set-up sends the
// sheets and the budget to that printer, with the paper stored and under the program's name
// for the job; a job the printer refuses is reported.
TEST_F(ImpresionFichaTest, APrintAfterAPrintToAFileReachesThePrinterUnderItsName)
{
    ImpresionFalsa sistema;
    const auto fichas = dir / "fichas.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", fichas, 1, 1});
    ASSERT_TRUE(EligeImpresoraCatalogo());
    const DatosFicha ficha = Ficha(Codigo("NV-37"), {0, 0, 5, 0, 0, 0, 12, 0});
    ImprimeFichaTecnica(ficha, {});
    ASSERT_TRUE(std::filesystem::exists(fichas));

    reports::ConfImpresora velmo;
    velmo.PonPreparacion(plataforma::PreparacionImpresora{"Laser", "", 1, 1, 1});
    ASSERT_TRUE(PonImpresoraCatalogo(&velmo));
    ImprimeFichaTecnica(ficha, {});
    ImprimePresupuesto({}, {}, "NP=1PL=0.00PR=Obra", 0);
    // Just the sheet and the budget: the earlier print to the file never reached the print system.
    ASSERT_EQ(sistema->trabajos.size(), 2u);
    EXPECT_EQ(sistema->trabajos[0].datos.impresora, "Laser");
    EXPECT_EQ(sistema->trabajos[0].datos.titulo, "Vuvoriru: NV-37 (O,M)");
    EXPECT_EQ(sistema->trabajos[0].datos.papel, "Letter");
    EXPECT_EQ(sistema->trabajos[1].datos.titulo, "Vuvoriru: " + TextoIdioma(310));
    // Had the file destination survived the new set-up, the second sheet would have been written
    // under this numbered name.
    EXPECT_FALSE(std::filesystem::exists(dir / "fichas_2.pdf"));
    EXPECT_TRUE(dialogos->mensajes.empty());

    sistema->acepta = false;
    ImprimePresupuesto({}, {}, "NP=1PL=0.00PR=Obra", 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    // The reason given by the print system follows the general text after a blank line.
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(108) + "\n\nnot accepting jobs");
    // The refused budget is not added to the two jobs already accepted.
    EXPECT_EQ(sistema->trabajos.size(), 2u);
}

// With no set-up and no printer in the system, the print dialog is where the budget goes;
// nothing is written under a name made from nothing, and a file that cannot be written is
// reported.
TEST_F(ImpresionFichaTest, WithNoPrinterThePrintDialogOpensAndAFailureToWriteIsReported)
{
    ImpresionFalsa sistema;
    // The test moves to an empty folder, so that a file written under a relative name would show
    // up there. The working directory belongs to the whole process and has to be put back.
    const auto antes = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "actual");
    std::filesystem::current_path(dir / "actual");
    // An empty answer is the user cancelling the dialog, which leaves the catalogue without a
    // printer and makes the call return false.
    dialogos->EligeImpresora(std::nullopt);
    EXPECT_FALSE(PonImpresoraCatalogo(nullptr));
    EXPECT_EQ(dialogos->impresoras.size(), 1u);

    const auto presupuesto = dir / "presupuesto.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", presupuesto, 1, 1});
    EXPECT_TRUE(PonImpresoraCatalogo(nullptr));
    ImprimePresupuesto({}, {}, "NP=1PL=0.00PR=Obra", 0);
    EXPECT_TRUE(std::filesystem::exists(presupuesto));

    // The folder does not exist, yet the choice is accepted; the failure appears only when the
    // budget is printed.
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", dir / "no existe" / "p.pdf", 1, 1});
    ASSERT_TRUE(EligeImpresoraCatalogo());
    ImprimePresupuesto({}, {}, "NP=1PL=0.00PR=Obra", 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(108));
    std::filesystem::current_path(antes);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "actual"));

    // A printer in the system: it is used without asking.
    sistema->porDefecto = "Laser";
    // Earlier steps have already opened dialogs, so the count is compared with its value here and
    // not with zero.
    const auto dialogosAntes = dialogos->impresoras.size();
    EXPECT_TRUE(PonImpresoraCatalogo(nullptr));
    EXPECT_EQ(dialogos->impresoras.size(), dialogosAntes);
    EXPECT_EQ(DestinoCatalogo(), (plataforma::DestinoImpresion{"Laser", ""}));
}

} // namespace
