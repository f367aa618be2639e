/*
 * Drives the list of preselected products through title clicks, buttons, wheel and keys, both as
 * the frame inside the main window and as the dialog TFormProdPresel, and checks rows, colours,
 * totals, messages and database content. Rows go from PRODUCTOS through the AUXILIAR table, which
 * the frames share, so a test that changes PRODUCTOS by SQL asks for a reload before looking at
 * the grid. A product is known by its reference and codes together, so "LUM/" and "LUM/C1" are
 * different rows; VeA makes one of them current before a button is pressed. Answers to questions
 * are set with Responde before the click, because the click itself runs the dialog, and Mensajes()
 * is read afterwards.
 */
#include "ProdPreselPrueba.h"

#include "common/FormatoNumero.h"
#include "mainwindow/TFormProdPresel.h"
#include "mainwindow/TFrameProdPresel.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "projectdb/BaseProductos.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace mainwindow::prueba {
namespace {

TEST_F(ProdPresel, TheProjectTabShowsTheListSortedByTitleClicks)
{
    // isVisible() is false for every widget whose window is not shown, so without this the check
    // on bitbtUbicar would hold whatever the frame did.
    ventana->show();
    QApplication::processEvents();
    EXPECT_EQ(frame->parentWidget(), Hijo<QWidget>("pnlProdPresel"));
    EXPECT_FALSE(frame->bitbtUbicar->isVisible());
    EXPECT_TRUE(frame->Rejilla()->isColumnHidden(TFrameProdPresel::ColumnaDeCampo("BMILUMINACION")));
    // The starting order is by reference, ascending, with the uncoded LUM ahead of its coded twin.
    // The first title click below relies on this state to turn the order round.
    EXPECT_EQ(Orden(), (std::vector<std::string>{"BAL/B1", "CAJA/", "LUM/", "LUM/C1", "VIEJA/"}));

    ClickTitulo("REFERENCIA"); // already ascending: descending
    EXPECT_EQ(frame->ColumnaOrden(), "REFERENCIA");
    EXPECT_FALSE(frame->OrdenAscendente());
    EXPECT_EQ(Orden().front(), "VIEJA/");
    // A column that was not the sorting one starts ascending, even though REFERENCIA was just left
    // descending.
    ClickTitulo("LT");
    EXPECT_EQ(frame->ColumnaOrden(), "LT");
    EXPECT_TRUE(frame->OrdenAscendente());
    EXPECT_EQ(Orden(), (std::vector<std::string>{"CAJA/", "BAL/B1", "VIEJA/", "LUM/C1", "LUM/"}));
    // This column does not sort, so the click must leave both the column and the direction alone;
    // a frame that only ignored the column name but still flipped the direction would fail the
    // second check.
    ClickTitulo("BMPRODUCTO");
    EXPECT_EQ(frame->ColumnaOrden(), "LT");
    EXPECT_TRUE(frame->OrdenAscendente());

    // The total covers every row; the other catalogue's row counts nothing.
    EXPECT_EQ(frame->lbPrecioTotal->text().toStdString(), TextoPrecioTotal(10 * (4 + 2 + 3 + 2)));
}

// Prices and totals show every decimal of the currency, as the total beneath the grid does;
// an amount under 1 keeps its leading zero.
TEST_F(ProdPresel, AmountsShowTheCurrencysDecimals)
{
    // The expected texts are written with a point and get the system's decimal separator before
    // they are compared. The totals are price times uses: 12.25 x 2 = 24.50, 0.25 x 3 = 0.75, 10 x
    // 4 = 40.00.
    const struct {
        const char* referencia;
        const char* codigos;
        double precio; // times the product's uses
        const char* precioVisto;
        const char* totalVisto;
    } casos[] = {
        {"BAL", "B1", 12.25, "12.25", "24.50"}, // 2 used
        {"CAJA", "", 0.25, "0.25", "0.75"},     // 3 used
        {"LUM", "", 10, "10.00", "40.00"},      // 4 used
    };
    // Both price columns get the same amount, so the result does not depend on which of them the
    // working catalogue reads. The match is by reference alone, so LUM/C1 changes along with LUM.
    for (const auto& c : casos)
        modulo.Bd().Ejecuta("UPDATE PRODUCTOS SET Price = ?, Precio = ? WHERE Referencia = ?",
                            {c.precio, c.precio, std::string(c.referencia)});
    // The grid keeps what its last load read, so the new prices need a reload to be seen.
    ventana->RecargaProductosPresel();
    const QString coma = QString::fromStdString(common::SeparadoresSistema().decimal);
    QAbstractItemModel* m = frame->Rejilla()->model();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia);
        // The row number is taken from the current index after VeA, so the checks do not depend on
        // where the sort puts the product.
        VeA(c.referencia, c.codigos);
        const int f = frame->Rejilla()->currentIndex().row();
        EXPECT_EQ(m->index(f, TFrameProdPresel::ColumnaDeCampo("PRICE")).data().toString().toStdString(),
                  QString::fromLatin1(c.precioVisto).replace(QLatin1Char('.'), coma).toStdString());
        EXPECT_EQ(m->index(f, TFrameProdPresel::ColumnaDeCampo("TOTAL")).data().toString().toStdString(),
                  QString::fromLatin1(c.totalVisto).replace(QLatin1Char('.'), coma).toStdString());
    }
}

TEST_F(ProdPresel, TheActiveRowSurvivesAReload)
{
    struct Caso {
        const char* ref;
        const char* codigos;
    };
    // Coded and uncoded twins: each comes back to itself, whichever sorts first.
    for (const Caso& c : {Caso{"LUM", ""}, Caso{"LUM", "C1"}, Caso{"BAL", "B1"}}) {
        // The two columns order the rows differently: ascending, the uncoded LUM is fifth by LT
        // and third by REFERENCIA. Keeping the row number instead of the product key would
        // therefore land on another product.
        for (const char* columna : {"LT", "REFERENCIA"}) {
            SCOPED_TRACE(std::string(c.ref) + "/" + c.codigos + " by " + columna);
            VeA(c.ref, c.codigos);
            frame->dbgProductosTitleClick(TFrameProdPresel::ColumnaDeCampo(columna));
            EXPECT_EQ(Activa(), std::string(c.ref) + "/" + c.codigos);
        }
    }
}

TEST_F(ProdPresel, TheWheelMovesOneRowAndEnterDoesNothing)
{
    ventana->show();
    QTableView* rejilla = frame->Rejilla();
    rejilla->setFocus();
    // selectRow also makes the row current. From row 1 the two turns down end on row 3 and the
    // turn up on row 2, all inside the five rows, so no step is cut short by the end of the list.
    rejilla->selectRow(1);
    // One notch of a usual wheel is 120, so these are one notch and eight. Both must move a single
    // row: the size of the turn does not count, only its direction.
    for (const int delta : {-120, -960}) {
        const int antes = rejilla->currentIndex().row();
        QWheelEvent e(QPointF(10, 10), rejilla->mapToGlobal(QPoint(10, 10)), {}, QPoint(0, delta), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
        // A scroll area takes wheel events through its viewport, so the event is sent there and
        // not to the table itself.
        QApplication::sendEvent(rejilla->viewport(), &e);
        EXPECT_EQ(rejilla->currentIndex().row(), antes + 1);
    }
    QWheelEvent arriba(QPointF(10, 10), rejilla->mapToGlobal(QPoint(10, 10)), {}, QPoint(0, 480), Qt::NoButton, {},
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(rejilla->viewport(), &arriba);
    EXPECT_EQ(rejilla->currentIndex().row(), 2);

    // The check on the row matters because a table may take Enter as a move or an edit; here it
    // must neither move nor raise a message.
    QTest::keyClick(rejilla, Qt::Key_Return);
    EXPECT_EQ(rejilla->currentIndex().row(), 2);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(ProdPresel, ButtonsFollowTheRow)
{
    struct Caso {
        const char* ref;
        const char* codigos;
        bool ubicar, cobertura, modifCantidad, ficha, actualizar;
    };
    // The rows differ so that no two buttons can share one rule by accident: CAJA cannot be placed
    // but its quantity can be changed, BAL allows both, and VIEJA can be placed but offers an
    // update in place of its sheet.
    const std::vector<Caso> casos = {
        {"LUM", "", true, true, false, true, false},
        {"CAJA", "", false, false, true, true, false},
        {"BAL", "B1", true, false, true, true, false},    // a beacon with units not placed
        {"VIEJA", "", true, false, false, false, true},   // of another catalogue
    };
    // The chooser's refill found no installed catalogue: say it is running.
    PonCatalogoDisponible(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ref);
        VeA(c.ref, c.codigos);
        EXPECT_EQ(frame->bitbtUbicar->isEnabled(), c.ubicar);
        EXPECT_EQ(frame->bitbtVerCobertura->isEnabled(), c.cobertura);
        EXPECT_EQ(frame->bitbtModifCantidad->isEnabled(), c.modifCantidad);
        EXPECT_EQ(frame->bitbtVerFicha->isEnabled(), c.ficha);
        EXPECT_EQ(frame->bitbtImprimirFicha->isEnabled(), c.ficha);
        EXPECT_EQ(frame->bitbtActualizarDatos->isEnabled(), c.actualizar);
        EXPECT_TRUE(frame->bitbtBorrarNoUsadas->isEnabled());
    }
    // An unavailable catalogue disables the sheets on a row change.
    PonCatalogoDisponible(0);
    // The loop left VIEJA current, so this is a real change of row. LUM had its sheet enabled
    // above, which leaves the catalogue's state as the cause of the difference.
    VeA("LUM", "");
    EXPECT_FALSE(frame->bitbtVerFicha->isEnabled());

    // With no rows there is no product to act on, so the buttons that need one go off, including
    // bitbtBorrarNoUsadas, which stayed on for every row above. Adding is still possible.
    modulo.Bd().Ejecuta("DELETE FROM PRODUCTOS");
    ventana->RecargaProductosPresel();
    EXPECT_EQ(frame->NumFilas(), 0);
    for (QPushButton* b : {frame->bitbtUbicar, frame->bitbtVerCobertura, frame->bitbtModifCantidad, frame->bitbtVerFicha,
                           frame->bitbtImprimirFicha, frame->bitbtActualizarDatos, frame->bitbtnBorrarProd,
                           frame->bitbtBorrarNoUsadas})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(frame->bitbtAnadir->isEnabled());
}

TEST_F(ProdPresel, UbicarChoosesOnlyPlaceableProducts)
{
    VeA("CAJA", "");
    // The slot is called directly because click() does nothing on a disabled button, and this one
    // is disabled for CAJA. The slot has to refuse the product by itself.
    frame->bitbtUbicarClick();
    EXPECT_FALSE(frame->ObtenRefUbicar());
    VeA("BAL", "B1");
    frame->bitbtUbicarClick();
    EXPECT_EQ(frame->ObtenRefUbicar(), "BAL");
    EXPECT_EQ(frame->ObtenCodigosUbicar(), "B1");
    // A refused product does not clear the earlier choice: BAL stays chosen after CAJA is turned
    // down.
    VeA("CAJA", "");
    frame->bitbtUbicarClick();
    EXPECT_EQ(frame->ObtenRefUbicar(), "BAL");
}

TEST_F(ProdPresel, RowsOfAnotherCatalogueAreRedAndUnplaceableCountsWhite)
{
    QAbstractItemModel* m = frame->Rejilla()->model();
    const int noUbicados = TFrameProdPresel::ColumnaDeCampo("NOUBICADOS");
    auto fila = [&](const std::string& ref, const std::string& codigos) {
        VeA(ref, codigos);
        return frame->Rejilla()->currentIndex().row();
    };
    // A role without a colour converts to an invalid QColor, which equals neither black nor white,
    // so black and white here mean that the model really gives them.
    const auto color = [&](int f, int c, int rol) { return m->index(f, c).data(rol).value<QColor>(); };
    EXPECT_EQ(color(fila("VIEJA", ""), 0, Qt::ForegroundRole), QColor(255, 0, 0));
    EXPECT_EQ(color(fila("LUM", ""), 0, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_EQ(color(fila("CAJA", ""), noUbicados, Qt::BackgroundRole), QColor(Qt::white));
    EXPECT_EQ(color(fila("BAL", "B1"), noUbicados, Qt::BackgroundRole), QColor(Qt::white));
    // LUM gets no background at all, leaving the cell to the view. The two white cells above
    // belong to products whose quantity button is enabled in ButtonsFollowTheRow; LUM's is not.
    EXPECT_FALSE(m->index(fila("LUM", ""), noUbicados).data(Qt::BackgroundRole).isValid());
    // Under a legacy working catalogue nothing is red.
    PonCatalogoActual("EUR_000", "EUR", 2, 1);
    // Only the working catalogue has changed; this is the same PRODUCTOS row that was red above.
    EXPECT_EQ(color(fila("VIEJA", ""), 0, Qt::ForegroundRole), QColor(Qt::black));
}

TEST_F(ProdPresel, AFilteredListLeavesTheTableForTheMainWindowToRebuild)
{
    // A second frame works on the same AUXILIAR table as the main window's. Its filter asks for
    // beacons only, which leaves BAL/B1, so one row.
    TFrameProdPresel filtrado;
    filtrado.PonFiltro(true, false, true, "");
    filtrado.CargaProductos();
    EXPECT_EQ(filtrado.NumFilas(), 1);
    // The filtered rows must not stay in the shared table, where they could pass for the whole
    // project's list. It is left empty as the sign that it has to be filled again.
    EXPECT_EQ(modulo.Bd().Escalar("SELECT COUNT(*) FROM AUXILIAR").ComoEntero(), 0);
    EXPECT_EQ(frame->NumFilas(), 5); // what it read stays shown

    ventana->ActualizaListas();
    EXPECT_EQ(modulo.Bd().Escalar("SELECT COUNT(*) FROM AUXILIAR").ComoEntero(), 5);
    EXPECT_EQ(frame->NumFilas(), 5);
}

TEST_F(ProdPresel, TheChooserHoldsTheWorkingCatalogueWhenNoneIsInstalled)
{
    // The count is asserted because itemText(0) and the choice of entry 0 mean nothing on an empty
    // chooser.
    ASSERT_EQ(frame->cbCatalogos->count(), 1);
    EXPECT_EQ(frame->cbCatalogos->itemText(0).toStdString(), "Catalogo nuevo (" + Texto(352) + ")");
    // The entry is the catalogue already in use, so choosing it must pass without a message.
    frame->cbCatalogosChange(0);
    EXPECT_TRUE(Mensajes().empty());
}

} // namespace
} // namespace mainwindow::prueba

namespace mainwindow::prueba {
namespace {

using VentanaProdPresel = ProdPresel;

TEST_F(VentanaProdPresel, APlanHidesTheProjectControlsAndBeaconsAlsoTheTotal)
{
    struct Caso {
        bool ubicables, balizas;
        const char* plano;
        bool exportar, noUbicados, total;
        int filas;
    };
    // A plan name also switches the filter on, through the second constructor argument. The five
    // products become four when only placeable ones are asked for, since CAJA drops out, and one
    // when only beacons are, BAL/B1.
    for (const Caso& c : {Caso{false, false, "", true, true, true, 5}, Caso{true, false, "P1", false, false, true, 4},
                          Caso{false, true, "P1", false, false, false, 1}}) {
        SCOPED_TRACE(c.plano + std::to_string(c.balizas));
        TFormProdPresel v(ventana.get(), c.plano[0] != 0, c.ubicables, c.balizas, c.plano);
        // The window registers itself on construction. It is destroyed at the end of each pass, so
        // the pointer must be null again after the loop.
        EXPECT_EQ(FormProdPreselActual(), &v);
        TFrameProdPresel* f = v.FrameProdPresel1();
        // The window is never shown here, so isVisible() would be false throughout; isVisibleTo
        // asks whether the control would appear if the window did.
        EXPECT_EQ(v.bitbtExportarPresu->isVisibleTo(&v), c.exportar);
        EXPECT_EQ(f->bibtGuardarPreseleccionados->isVisibleTo(&v), c.exportar);
        EXPECT_EQ(!f->Rejilla()->isColumnHidden(TFrameProdPresel::ColumnaDeCampo("NOUBICADOS")), c.noUbicados);
        EXPECT_EQ(f->lbPrecioTotal->isVisibleTo(&v), c.total);
        EXPECT_EQ(f->NumFilas(), c.filas);
    }
    EXPECT_EQ(FormProdPreselActual(), nullptr);
}

TEST_F(VentanaProdPresel, UbicarClosesWithTheChoiceAndEscapeCancels)
{
    {
        TFormProdPresel v(ventana.get(), true, true, false, "P1");
        TFrameProdPresel* f = v.FrameProdPresel1();
        // open() returns at once, unlike exec(), so the test can go on to press keys and buttons
        // while the dialog is up.
        v.open();
        EXPECT_EQ(f->NumFilas(), 4); // kinds 0, 3 and 4 only
        VeAEn(f, "LUM", "C1");
        QTest::keyClick(f->Rejilla(), Qt::Key_Return); // Enter chooses nothing
        EXPECT_TRUE(v.isVisible());
        ASSERT_TRUE(f->bitbtUbicar->isEnabled());
        // The click closes the dialog but does not destroy it, so the choice can still be read
        // from it afterwards, as a caller must do.
        f->bitbtUbicar->click();
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(v.result(), QDialog::Accepted);
        EXPECT_EQ(v.ObtenRefUbicar(), "LUM");
        EXPECT_EQ(v.ObtenCodigosUbicar(), "C1");
    }
    // The inner block has already destroyed the first window, so this one starts without a choice
    // and must still have none after Escape.
    TFormProdPresel v(ventana.get(), false, false, false, "");
    v.open();
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), QDialog::Rejected);
    EXPECT_FALSE(v.ObtenRefUbicar());
}

TEST_F(VentanaProdPresel, TheMainWindowRefreshesTheOpenWindow)
{
    TFormProdPresel v(ventana.get(), false, false, false, "");
    modulo.Bd().Ejecuta("INSERT INTO PRODUCTOS (Referencia, TipoDpVelmo, Utilizados) VALUES ('NUEVA', 0, 1)");
    // One call has to refresh both lists, the tab's and the open window's: five products plus
    // NUEVA make six in each.
    ventana->RecargaProductosPresel();
    EXPECT_EQ(v.FrameProdPresel1()->NumFilas(), 6);
    EXPECT_EQ(frame->NumFilas(), 6);
}

} // namespace
} // namespace mainwindow::prueba

#include "projectdb/IntercambioProductos.h"

#include <fstream>

namespace mainwindow::prueba {
namespace {

using BorradoProdPresel = ProdPresel;

// The not-placed items of a product key.
int NoUbicados(const std::string& ref, const std::optional<std::string>& codigos)
{
    // Each match adds 1, since the comparison yields a bool. An absent code equals only another
    // absent code, so asking with nullopt never counts the items of K1.
    int n = 0;
    // The list keeps its own position between PrimeroLista and SiguienteLista, so nothing inside
    // the loop may walk the same list.
    auto& lista = common::ObtenProyectoActual()->noUbicados;
    for (common::ProductoColocado* p = lista.PrimeroLista(); p; p = lista.SiguienteLista())
        n += p->referencia == ref && p->codigo == codigos;
    return n;
}

TEST_F(BorradoProdPresel, DeletingAProductTakesOnlyItsOwnItems)
{
    // Items not placed of CAJA and of its coded twin.
    Producto("CAJA", "K1", 1, 2, 2, 0, "NUEVO_001");
    ventana->RecargaProductosPresel();
    // Three items without a code and two with K1, all under one reference: a deletion that matched
    // by reference alone would take five instead of three.
    for (const std::optional<std::string>& codigos : {std::optional<std::string>{}, {}, {}, {"K1"}, {"K1"}}) {
        auto p = common::CreaProductoColocado();
        p->referencia = "CAJA";
        p->codigo = codigos;
        p->tipo = 1;
        common::InsertaProductoNoUbicado(std::move(p));
    }
    ASSERT_EQ(projectdb::ExportaProductosDbf(modulo), 0);
    // Counts by reference whatever the codes, so LUM and CAJA start at 2, the product and its
    // coded twin.
    auto filas = [&](const char* ref) {
        return modulo.Bd().Escalar("SELECT COUNT(*) FROM PRODUCTOS WHERE Referencia = ?", {ref}).ComoEntero();
    };

    // A product that can be placed and has units is refused with a message, not a question, so no
    // answer is set beforehand.
    VeA("LUM", ""); // placeable with units
    frame->bitbtnBorrarProd->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(557)});
    EXPECT_EQ(filas("LUM"), 2);

    VeA("CAJA", "");
    dialogos->Responde(plataforma::IDNO);
    frame->bitbtnBorrarProd->click();
    // Mensajes() gives only what was shown since its last call: text 557 from the refusal above is
    // no longer there.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(770)});
    EXPECT_EQ(filas("CAJA"), 2);

    VeA("CAJA", "");
    dialogos->Responde(plataforma::IDYES);
    frame->bitbtnBorrarProd->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(770)});
    // The coded twin keeps its row and its items.
    EXPECT_EQ(filas("CAJA"), 1);
    EXPECT_EQ(modulo.Bd().Escalar("SELECT COUNT(*) FROM PRODUCTOS WHERE Codigos = 'K1'").ComoEntero(), 1);
    EXPECT_EQ(NoUbicados("CAJA", std::nullopt), 0);
    EXPECT_EQ(NoUbicados("CAJA", "K1"), 2);
    EXPECT_EQ(frame->NumFilas(), 5);
    // The row must leave AUXILIAR as well as PRODUCTOS, leaving just the twin there.
    EXPECT_EQ(modulo.Bd().Escalar("SELECT COUNT(*) FROM AUXILIAR WHERE Referencia = 'CAJA'").ComoEntero(), 1);

    VeA("CAJA", "K1");
    dialogos->Responde(plataforma::IDYES);
    frame->bitbtnBorrarProd->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(770)});
    EXPECT_EQ(filas("CAJA"), 0);
    EXPECT_EQ(NoUbicados("CAJA", "K1"), 0);
    EXPECT_EQ(frame->NumFilas(), 4);
}

TEST_F(BorradoProdPresel, AFailedSaveFirstChangesNothing)
{
    ASSERT_EQ(projectdb::ExportaProductosDbf(modulo), 0);
    const fs::path trabajo = common::ObtenDirTrabajo();
    // A plain file takes the place of the work folder, so nothing can be written below that path
    // and the save that precedes the deletion fails.
    fs::remove_all(trabajo);
    { std::ofstream(trabajo) << "no folder"; }
    VeA("CAJA", "");
    dialogos->Responde(plataforma::IDYES);
    frame->bitbtnBorrarProd->click();
    const std::vector<std::string> mensajes = Mensajes(); // the save tells its own failure first
    // front() and back() need at least one element; asking for two also makes sure that the
    // question and the final failure text are separate messages.
    ASSERT_GE(mensajes.size(), 2u);
    EXPECT_EQ(mensajes.front(), Texto(770));
    EXPECT_EQ(mensajes.back(), Texto(87));
    // The user had answered yes, yet the row stays in the table and in the list, because the
    // failed save stops the deletion before it begins.
    EXPECT_EQ(modulo.Bd().Escalar("SELECT COUNT(*) FROM PRODUCTOS WHERE Referencia = 'CAJA'").ComoEntero(), 1);
    EXPECT_EQ(frame->NumFilas(), 5);
    // The file has to go first: a folder cannot be created under a name that a file holds.
    fs::remove(trabajo);
    fs::create_directories(trabajo);
}

TEST_F(BorradoProdPresel, DeletingTheUnusedAsksOnlyWhenThereAreSome)
{
    ASSERT_EQ(projectdb::ExportaProductosDbf(modulo), 0);
    dialogos->Responde(plataforma::IDYES);
    frame->bitbtBorrarNoUsadas->click();
    // The question appears once for the whole set, not once per product. One of the five rows had
    // no uses, so four remain.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(556)});
    EXPECT_EQ(modulo.Bd().Escalar("SELECT COUNT(*) FROM PRODUCTOS WHERE Utilizados = 0").ComoEntero(), 0);
    EXPECT_EQ(frame->NumFilas(), 4);

    // Nothing unused is left, so the same button must not even ask.
    frame->bitbtBorrarNoUsadas->click();
    EXPECT_TRUE(Mensajes().empty());
}

} // namespace
} // namespace mainwindow::prueba
