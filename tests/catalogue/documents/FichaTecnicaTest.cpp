/*
 * Runs the product sheet window as a user would: a demo product is loaded, combos, keys and pages
 * are worked, and the outcome is read from widgets looked up by object name, from a printed PDF
 * turned into text, or from the RTF bytes. Print and save dialogs are scripted, so their answer is
 * queued before the action that asks for it. The configuration, the catalogue printer and the
 * accessory chooser are set outside the window, so tests that need them in a given state set them
 * before building it.
 */
#include "CatalogoDemo.h"
#include "catalogue/documents/FichaTecnica.h"
#include "catalogue/documents/ImagenProporcional.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "common/FormatoNumero.h"
#include "plataforma/ui/IconoImpresora.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <fstream>

using namespace catalogue;

namespace {

// The "-" argument sends the text to standard output, which is read once the process ends or 20
// seconds pass. If pdftotext cannot start the result is an empty string, so a search in it fails
// instead of throwing.
std::string TextoPdf(const std::filesystem::path& pdf)
{
    QProcess p;
    p.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

// Reads the material code from the same row that CargaFicha will show, so the two arguments of
// that call agree. The product must exist in the demo database.
std::string Material(int codProducto)
{
    return CatalogoDemo::Db().Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = ?", {codProducto}).ComoTexto();
}

class FichaTecnicaTest : public CatalogoDemo
{
protected:
    // This runs before the destructor of CatalogoDemo, while the members of the base still exist,
    // and also when a test stops early at a failed ASSERT.
    ~FichaTecnicaTest() override { PonImpresoraCatalogo(nullptr); }
};

TEST_F(FichaTecnicaTest, FinishChangedPrintedWithF7AndExportedToRtf)
{
    // QProcess::execute gives -2 when the program cannot be started and -1 when it crashes, so a
    // negative result skips the test before any window is built.
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string ref = Db().Escalar("SELECT Referencia FROM Productos WHERE CodProducto = 1").ComoTexto();
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Material(1), {}, {});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.objectName(), "FichaCodProducto1");
    EXPECT_EQ(w.pcFicha()->currentIndex(), 1);
    auto* referencia = w.findChild<QLineEdit*>("edReferencia");
    EXPECT_EQ(referencia->text().toStdString(), ref + " (B, 1H, 230)");

    // The user picks another colour.
    auto* color = w.findChild<QComboBox*>("cbAcabado1");
    const int gris = color->findText("Gris");
    color->setCurrentIndex(gris);
    // setCurrentIndex called from code does not send activated, which Qt keeps for choices made by
    // the user, so the test sends it to reach the same handler.
    emit color->activated(gris);
    EXPECT_EQ(referencia->text().toStdString(), ref + " (G, 1H, 230)");

    // F7 from wherever the focus is prints the article on the chosen PDF.
    const auto pdf = dir / "ficha.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    color->setFocus();
    // The key goes to the combo that has the focus, not to the window, and with Shift held, so the
    // shortcut must work from a child widget and with that modifier.
    QTest::keyClick(color, Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string texto = TextoPdf(pdf);
    // The printed reference has no spaces after its commas, "(G,1H,230)", while the edit box shows
    // "(G, 1H, 230)". The G also proves that the new finish, not the loaded one, was printed.
    EXPECT_NE(texto.find("(G,1H,230)"), std::string::npos) << texto;
    EXPECT_NE(texto.find(TextoIdioma(285)), std::string::npos);

    // F8 with an empty set prints the article's sheet too, while its button is disabled.
    EXPECT_FALSE(w.menuImprimirFichaTecnicaConjunto()->isEnabled());
    // A second file name is needed: with the first one, the existence check would pass on the PDF
    // that F7 left behind.
    const auto pdf8 = dir / "conjunto.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf8, 1, 1});
    QTest::keyClick(&w, Qt::Key_F8);
    ASSERT_TRUE(std::filesystem::exists(pdf8));
    EXPECT_NE(TextoPdf(pdf8).find(TextoIdioma(285)), std::string::npos);

    // The article as RTF, in the file the save dialog gives.
    const auto rtf = dir / "ficha.rtf";
    dialogos->EligeFichero(rtf);
    w.ExportaArticuloRTF();
    // One entry proves that the two prints before did not ask for a file name through the save
    // dialog.
    ASSERT_EQ(dialogos->ficheros.size(), 1u);
    EXPECT_EQ(dialogos->ficheros[0].nombreInicial, ref + " (G,1H,230).rtf");
    std::ifstream in(rtf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find(ref + " (G,1H,230)"), std::string::npos);
    EXPECT_EQ(bytes.substr(0, 5), "{\\rtf");
}

TEST_F(FichaTecnicaTest, ReloadKeepsTheCaptionAndTheHeightRuleSwitchesAbove700)
{
    TFichaTecnica w("FichaCodProducto2");
    const std::string ref = Db().Escalar("SELECT Referencia FROM Productos WHERE CodProducto = 2").ComoTexto();
    // Loading three times into one window shows that the caption is built afresh each time. Were
    // the reference appended to the current title, it would appear three times.
    for (int i = 0; i < 3; ++i)
        w.CargaFicha(2, Material(2), {}, {});
    EXPECT_EQ(w.windowTitle().toStdString(), TextoIdioma(90) + " " + ref);
    w.show();
    // The heights 700 and 701 are the two sides of the limit: at 700 the group is exactly 260
    // high, and one pixel more must already give another height.
    w.resize(800, 700);
    QApplication::processEvents();
    EXPECT_EQ(w.gbFotometria()->height(), 260);
    w.resize(800, 701);
    QApplication::processEvents();
    // The exact height above the limit is left open; it only has to differ from 260 and stay over
    // 200, so the group neither keeps the fixed size nor collapses.
    EXPECT_NE(w.gbFotometria()->height(), 260);
    EXPECT_GT(w.gbFotometria()->height(), 200);

    // Closing only hides.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Visible());
}

TEST_F(FichaTecnicaTest, TheSetGridsReferenceColumnTakesTheWidthThePriceLeavesBeforeTheSetPageIsShown)
{
    for (const bool precios : {true, false}) {
        // Set before the window is built and loaded, so that the column widths are worked out with
        // this value from the start.
        ObtenConfiguracion().Precios = precios;
        TFichaTecnica w("FichaCodProducto1");
        w.CargaFicha(1, Material(1), {}, {});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto* g = w.findChild<QTableWidget*>("sgConjuntoAccesorios");
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->columnWidth(1), precios ? 75 : 0);
        // The reference column gets the table's width less the frame on both sides, the price
        // column and one more pixel. In a table 300 wide with a frame of 1, that is 300 - 2 - 75 -
        // 1 = 222 with prices and 297 without. The set page has not been opened yet, so the widths
        // cannot depend on its being shown.
        EXPECT_EQ(g->columnWidth(0), g->width() - 2 * g->frameWidth() - g->columnWidth(1) - 1) << precios;
    }
}

TEST_F(FichaTecnicaTest, TheFluxLabelsShowTheirWholeTextBeforeTheirBoxes)
{
    // The first products of the demo with both fluxes.
    int vistas = 0;
    // Stops after two products that show both labels, or after product 12. The final check on the
    // count keeps the test from passing when no product qualified.
    for (int producto = 1; producto <= 12 && vistas < 2; ++producto) {
        TFichaTecnica w("FichaCodProducto" + std::to_string(producto));
        w.CargaFicha(producto, Material(producto), {}, {});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto* emergencia = w.findChild<QLabel*>("lblFlujoEmerg");
        auto* red = w.findChild<QLabel*>("lblFlujoPRed");
        ASSERT_TRUE(emergencia && red);
        // isHidden tells whether the label itself was hidden, even when it lies on a page that is
        // not the current one; isVisible would be false there too and would skip valid products.
        if (emergencia->isHidden() || red->isHidden())
            continue;
        ++vistas;
        for (const char* nombre : {"FlujoEmerg", "FlujoPRed"}) {
            auto* etiqueta = w.findChild<QLabel*>(QString("lbl") + nombre);
            auto* caja = w.findChild<QLineEdit*>(QString("ed") + nombre);
            ASSERT_NE(caja, nullptr);
            EXPECT_GE(etiqueta->width(), etiqueta->fontMetrics().horizontalAdvance(etiqueta->text())) << nombre;
            // QRect::right() is the last pixel inside the rectangle, so a label at x 50 and 40
            // wide ends at 89 and its box may start at 90 at the earliest.
            EXPECT_GT(caja->x(), etiqueta->geometry().right()) << nombre;
        }
    }
    EXPECT_EQ(vistas, 2);
}

TEST_F(FichaTecnicaTest, TheMakersLabelShowsWholeBetweenTheReferenceAndTheMakersBox)
{
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Material(1), {}, {});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* etiqueta = w.findChild<QLabel*>("lblFabricante");
    ASSERT_NE(etiqueta, nullptr);
    // The label's own text comes first, then two longer ones set by hand, so the layout has to
    // measure the text in use and cannot rely on a width fixed for one language.
    for (const QString& texto : {etiqueta->text(), QStringLiteral("Manufacturer"), QStringLiteral("Hersteller und Marke")}) {
        etiqueta->setText(texto);
        // A resize to the size the window already has sends no resize event. Going to 701 and back
        // to 700 makes the window lay itself out again with the new text on each pass.
        w.resize(800, 701);
        w.resize(800, 700);
        QApplication::processEvents();
        EXPECT_GE(etiqueta->width(), etiqueta->fontMetrics().horizontalAdvance(texto)) << texto.toStdString();
        EXPECT_LT(etiqueta->geometry().right(), w.findChild<QLineEdit*>("edFabricante")->x()) << texto.toStdString();
        EXPECT_LT(w.findChild<QLineEdit*>("edReferencia")->geometry().right(), etiqueta->x()) << texto.toStdString();
    }
}

TEST_F(FichaTecnicaTest, ThePrintButtonsShowAPrinterAndNoOtherButtonDoes)
{
    TFichaTecnica w("FichaCodProducto1");
    // The icons are compared as rendered pixels, so both sides must be asked for the same size,
    // 24.
    const QImage impresora = plataforma::IconoImpresora().pixmap(24).toImage();
    for (const char* nombre : {"sbVerAccesorios", "sbImprimirFichaTecnica", "sbExportarFichaTecnicaRTF",
                               "sbImprimirFichaTecnicaConjunto", "sbExportarFichaTecnicaConjuntoRTF", "sbSalir"}) {
        auto* b = w.findChild<QToolButton*>(nombre);
        ASSERT_NE(b, nullptr) << nombre;
        // The expected result comes from the name: the two that start with "sbImprimir" must match
        // the printer picture and the other four must differ from it.
        const bool imprime = std::string_view(nombre).starts_with("sbImprimir");
        EXPECT_EQ(b->icon().pixmap(24).toImage() == impresora, imprime) << nombre;
    }
}

TEST_F(FichaTecnicaTest, PricesHiddenHideBothTariffGroups)
{
    ObtenConfiguracion().Precios = false;
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Material(1), {}, {});
    // isHidden can be asked although the window was never shown, since it reflects the explicit
    // hide and not what is on screen.
    EXPECT_TRUE(w.gbTarifa()->isHidden());
    EXPECT_TRUE(w.gbConjuntoTarifa()->isHidden());
}

TEST_F(FichaTecnicaTest, AccessoriesGivenFormTheSetAndAnUnknownOneIsReported)
{
    ElementoConjunto qx;
    qx.ReferenciaCompleta = "QX-10 (B)";
    qx.CodProducto = Codigo("QX-10");
    qx.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
    // The copy differs from the valid accessory only in its reference and its first finish code,
    // 99, so the finish alone decides that it is rejected.
    ElementoConjunto falta = qx;
    falta.ReferenciaCompleta = "QX-10 (Z)";
    falta.CodAcabado = {99, 0, 0, 0, 0, 0, 0, 0};
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Material(1), {}, {qx, falta});
    ASSERT_EQ(w.Conjunto().size(), 1u);
    EXPECT_EQ(w.Conjunto()[0].ReferenciaCompleta, "QX-10 (B)");
    EXPECT_TRUE(w.menuImprimirFichaTecnicaConjunto()->isEnabled());
    // The rejected accessory gives exactly one message, with its full reference after the text,
    // and does not stop the valid one from joining the set.
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, TextoIdioma(391) + ": QX-10 (Z)");
    // A later request without accessories keeps the set.
    w.CargaFicha(1, Material(1), {}, {});
    EXPECT_EQ(w.Conjunto().size(), 1u);
    EXPECT_TRUE(w.menuImprimirFichaTecnicaConjunto()->isEnabled());
}

TEST_F(FichaTecnicaTest, AgregarTakesTheChosenAccessoryAtItsPlaceOnce)
{
    // The chooser will hand these out in order: QX-20, DF-01 and QX-20 again. Once the list is
    // empty it returns nullopt, which stands for a cancelled dialog.
    std::vector<AccesorioConjunto> elecciones = {{"QX-20 (B)", Codigo("QX-20"), {1}, 7.5f},
                                                 {"DF-01 (B)", Codigo("DF-01"), {1}, 8.0f},
                                                 {"QX-20 (B)", Codigo("QX-20"), {1}, 7.5f}};
    std::vector<int> articulos;
    InstalaEligeAccesorio([&](const ArticuloAccesorios& a) -> std::optional<AccesorioConjunto> {
        articulos.push_back(a.CodProductoArticulo);
        if (elecciones.empty())
            return std::nullopt;
        AccesorioConjunto e = elecciones.front();
        elecciones.erase(elecciones.begin());
        return e;
    });
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Material(1), {}, {});
    EXPECT_FALSE(w.menuImprimirFichaTecnicaConjunto()->isEnabled());
    for (int i = 0; i < 4; ++i) // the last one cancelled
        w.AgregaAccesorio();
    // The installed function holds references to elecciones and articulos, which are locals of
    // this test, so it must be removed before they go out of scope.
    InstalaEligeAccesorio({});
    // The chooser was asked four times, each time for article 1, so the repeated choice and the
    // cancelled one did reach it.
    EXPECT_EQ(articulos, std::vector<int>(4, 1));
    ASSERT_EQ(w.Conjunto().size(), 2u);
    // DF-01 was chosen second but stands first, so the set is not kept in the order of choosing,
    // and the repeated QX-20 added no second entry.
    EXPECT_EQ(w.Conjunto()[0].ReferenciaCompleta, "DF-01 (B)");
    EXPECT_EQ(w.Conjunto()[1].ReferenciaCompleta, "QX-20 (B)");
    EXPECT_TRUE(w.menuImprimirFichaTecnicaConjunto()->isEnabled());
}

TEST_F(FichaTecnicaTest, TheSetPageShowsTheArticleAsItIsWhenItIsShown)
{
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Material(1), {}, {});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* tarifa = w.findChild<QTableWidget*>("sgTarifa");
    auto* conjunto = w.findChild<QTableWidget*>("sgConjuntoTarifa");
    ASSERT_NE(conjunto, nullptr);
    const std::string moneda = " " + ObtenConfiguracion().MonedaSimbolo;
    // Zero is written with the configured price format and the system's separators, so the
    // comparison holds whatever decimals or separators are in use.
    const std::string cero = common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, 0, common::SeparadoresSistema());
    // An unset cell has a null item, so it reads as empty text instead of being dereferenced.
    auto Celda = [](QTableWidget* t, int fila) { return t->item(fila, 1) ? t->item(fila, 1)->text().toStdString() : ""; };
    // With no accessory in the set, row 0 and row 2 both carry the article's price and row 1
    // carries zero. The price passed in has no currency symbol, because sgTarifa shows it without
    // one.
    auto Comprueba = [&](const std::string& precio) {
        EXPECT_EQ(Celda(conjunto, 0), precio + moneda);
        EXPECT_EQ(Celda(conjunto, 1), cero + moneda);
        EXPECT_EQ(Celda(conjunto, 2), precio + moneda);
    };
    w.pcFicha()->setCurrentIndex(2);
    Comprueba(Celda(tarifa, 0));

    // A finish with a surcharge on the finishes page; the set page follows when shown.
    w.pcFicha()->setCurrentIndex(1);
    const std::string antes = Celda(tarifa, 0);
    auto* color = w.findChild<QComboBox*>("cbAcabado1");
    const int gris = color->findText("Gris");
    color->setCurrentIndex(gris);
    emit color->activated(gris);
    // The price must really have changed; otherwise the check after returning to the set page
    // would also pass with the old price still in the grid.
    ASSERT_NE(Celda(tarifa, 0), antes);
    w.pcFicha()->setCurrentIndex(2);
    Comprueba(Celda(tarifa, 0));
    EXPECT_EQ(w.findChild<QLineEdit*>("edReferencia")->text(),
              w.findChild<QLineEdit*>("edReferenciaConjunto")->text());
}

} // namespace

// The curve, scheme and photo as large as their frames allow, undistorted and centred, and
// the metafiles' drawings spread over their pictures rather than in a corner of them.
TEST_F(FichaTecnicaTest, PicturesFillTheirFramesProportionallyAndCentred)
{
    TFichaTecnica w("FichaCodProducto1");
    w.CargaFicha(1, Material(1), {}, {});
    w.resize(760, 820);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct {
        const char* nombre;
        double ocupado; // least share of the picture's width and height its drawing covers
    } casos[] = {{"iCPolar", 0.7}, {"iEsquema", 0.75}, {"iFoto", 0.99}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* imagen = w.findChild<ImagenProporcional*>(c.nombre);
        ASSERT_NE(imagen, nullptr);
        ASSERT_TRUE(imagen->isVisible());
        const QImage original = imagen->pixmap().toImage();
        ASSERT_FALSE(original.isNull());
        const QRect marco = imagen->contentsRect();
        const QRect destino = imagen->Destino();
        // A frame of fair size keeps the tolerances below meaningful: one pixel of rounding in a
        // tiny frame would shift the ratio by more than 0.02.
        ASSERT_GT(marco.width(), 100);
        // One side meets the frame, the other is centred, the ratio is the picture's.
        EXPECT_TRUE(destino.width() == marco.width() || destino.height() == marco.height())
            << destino.width() << "x" << destino.height() << " in " << marco.width() << "x" << marco.height();
        // When the space left over is odd the two margins cannot be equal, so the centres may lie
        // one pixel apart.
        EXPECT_LE(std::abs(destino.center().x() - marco.center().x()), 1);
        EXPECT_LE(std::abs(destino.center().y() - marco.center().y()), 1);
        EXPECT_NEAR(static_cast<double>(destino.width()) / destino.height(),
                    static_cast<double>(original.width()) / original.height(), 0.02);
        // What is drawn in the picture (the metafile's strokes, the photo's background).
        QRect dibujo;
        // Each pixel that is not pure white widens the rectangle, which starts null, so it ends as
        // the bounding box of the drawing. For iCPolar, a picture 400 wide needs a box at least
        // 0.7 * 400 = 280 wide.
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x)
                if (original.pixelColor(x, y) != QColor(Qt::white))
                    dibujo |= QRect(x, y, 1, 1);
        EXPECT_GE(dibujo.width(), c.ocupado * original.width()) << dibujo.width() << " of " << original.width();
        EXPECT_GE(dibujo.height(), c.ocupado * original.height()) << dibujo.height() << " of " << original.height();
    }
}
