/*
 * Opens the editing dialogs for placed products, beacon strips, safety items and unplaced units,
 * types into them, and compares what is stored afterwards with what was there before. The fixtures
 * create an object, select it and open the dialog on that selection, so the selection has to exist
 * before the dialog is built. Accepted input must reach the object and, for products and strips,
 * the database and the usage counts. Refused input or a failed write must raise a message and
 * leave the old values, which the tests provoke with bad texts and with an injector that makes
 * chosen SQL statements fail.
 */
#include "EntornoPaleta.h"

#include "common/Objetivos.h"
#include "planedit/TFormEdPtoSeguridad.h"
#include "planedit/TFormEdTramo.h"
#include "planedit/TFormEdiProd.h"
#include "planedit/TFormModifUsadas.h"
#include "planedit/base/PuntosSeguridad.h"
#include "projectdb/TramosProductos.h"

#include "gui/OpcionesCortadas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace planedit::prueba {
namespace {

// Compares the bytes and not the values, so it also tells 0.0 from -0.0, which the == operator
// takes as equal.
bool MismosBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Types into the edit (replacing its text) and presses a key there.
void Teclea(QLineEdit* edit, const QString& texto, Qt::Key tecla = Qt::Key_Return)
{
    edit->setFocus();
    edit->selectAll();
    // Typing an empty string sends no keys and would leave the selected old text in place, so an
    // empty text is entered by deleting the selection with Backspace.
    if (texto.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, tecla);
}

// Tests call Actual first, because the click in it selects the product that the dialog from Abre
// then edits.
class DialogoProducto : public PaletaReal {
protected:
    // A wall luminaire whose values do not survive being shown with two decimals,
    // made the window's current product.
    common::ProductoColocado* Actual()
    {
        // The x is 2.333..., which two decimals show as 2.33. A dialog that read its own text back
        // would therefore change the value.
        common::ProductoColocado* p = Coloca(1.0 / 3.0 + 2, 2);
        if (!p)
            return nullptr;
        p->alfa = common::AlfaPared;
        p->gamma = 0.123456789;
        p->z = 2.345678;
        // The fields were changed in memory, so the row is brought into line before a test
        // compares the two.
        EXPECT_EQ(modulo.ActualizaColocado(p, plano), 1);
        Clic(Pixel(p->x, p->y));
        EXPECT_EQ(ventana->ColocadoSeleccionado(), p);
        return p;
    }
    // The dialog is shown without a modal loop, so the test keeps control and can read result and
    // visibility after each key. It is made the active window because keyboard focus depends on
    // that.
    std::unique_ptr<TFormEdiProd> Abre()
    {
        auto d = std::make_unique<TFormEdiProd>(panel.get(), ventana);
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }
};

TEST_F(DialogoProducto, EveryTextShowsWholeInBothLanguages)
{
    ASSERT_NE(Actual(), nullptr);
    // A factory is handed over instead of a finished dialog, so the widget is built inside the
    // check.
    EXPECT_EQ(TextosCortadosAlCrear([this] { return std::unique_ptr<QWidget>(std::make_unique<TFormEdiProd>(panel.get(), ventana)); }),
              std::vector<std::string>{});
}

TEST_F(DialogoProducto, AnUnchangedAcceptKeepsEveryValueToTheBit)
{
    common::ProductoColocado* p = Actual();
    ASSERT_NE(p, nullptr);
    // This is a copy and not a reference, since the dialog works on the product that p points to.
    const common::ProductoColocado antes = *p;
    GuionDialogos guion;
    auto d = Abre();
    EXPECT_EQ(d->edAlfa->text(), "90.0");
    QTest::keyClick(d->edX, Qt::Key_Return);
    EXPECT_EQ(d->result(), 1);
    // Values such as z = 2.345678 and gamma = 0.123456789 would show a difference here if the
    // accept stored the rounded texts.
    for (auto [a, b] : {std::pair{p->alfa, antes.alfa}, {p->x, antes.x}, {p->y, antes.y}, {p->z, antes.z},
                        {p->gamma, antes.gamma}, {p->beta, antes.beta}})
        EXPECT_TRUE(MismosBits(a, b));
    EXPECT_EQ(p->alfa, common::AlfaPared);
}

TEST_F(DialogoProducto, TypedDegreesAndTheirRefusal)
{
    common::ProductoColocado* p = Actual();
    ASSERT_NE(p, nullptr);
    // The cases share one product and depend on their order. The two refusals come first and
    // expect the wall angle set by Actual; then 120 degrees is stored as 120 / 57.2957795131,
    // about 2.0944, and typing 90 must give back exactly AlfaPared.
    const struct {
        const char* alfa;
        int resultado;
        double esperado;
        bool aviso;
    } casos[] = {
        {"-5", 0, common::AlfaPared, true},
        {"abc", 0, common::AlfaPared, true},
        {"120", 1, 120 / 57.2957795131, false},
        {"90", 1, common::AlfaPared, false},
        {"0", 1, 0.0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alfa);
        GuionDialogos guion;
        auto d = Abre();
        Teclea(d->edAlfa, c.alfa);
        EXPECT_EQ(d->result(), c.resultado);
        // A refused text leaves the dialog open for correction, while an accepted one closes it.
        EXPECT_EQ(d->isVisible(), c.resultado == 0);
        EXPECT_EQ(p->alfa, c.esperado);
        EXPECT_EQ(Fila("Alfa", *p), projectdb::SeisDecimales(c.esperado));
        ASSERT_EQ(guion->mensajes.size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_EQ(guion->mensajes[0].texto, Texto(434));
            // The cursor must be back in the refused field after the message.
            EXPECT_EQ(d->focusWidget(), d->edAlfa);
        }
    }
}

// A decimal comma is a point; a text that is not wholly a number is said and stores nothing.
TEST_F(DialogoProducto, TypedPositionsTakeACommaAndRefuseWhatIsNoNumber)
{
    common::ProductoColocado* p = Actual();
    ASSERT_NE(p, nullptr);
    // Each case names the edit and the product field through member pointers, so a single loop
    // serves different fields. An empty valor marks a text that must be refused.
    const struct {
        QLineEdit* TFormEdiProd::*edit;
        double common::ProductoColocado::*campo;
        const char* texto;
        std::optional<double> valor;
    } casos[] = {
        {&TFormEdiProd::edZ, &common::ProductoColocado::z, "2,75", 2.75},
        {&TFormEdiProd::edX, &common::ProductoColocado::x, " 1,5 ", 1.5},
        {&TFormEdiProd::edZ, &common::ProductoColocado::z, "0,5x", std::nullopt},
        {&TFormEdiProd::edY, &common::ProductoColocado::y, "abc", std::nullopt},
        {&TFormEdiProd::edGamma, &common::ProductoColocado::gamma, "1 2", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The copy is taken anew in each round because accepted cases change the product: z is
        // already 2.75 when "0,5x" is tried on it.
        const common::ProductoColocado antes = *p;
        GuionDialogos guion;
        auto d = Abre();
        Teclea((*d).*c.edit, c.texto);
        EXPECT_EQ(d->result(), c.valor ? 1 : 0);
        if (c.valor) {
            EXPECT_EQ(p->*c.campo, *c.valor);
            continue;
        }
        EXPECT_EQ(p->*c.campo, antes.*c.campo);
        // The x is compared as well, to show that a refusal in another field does not store part
        // of the dialog.
        EXPECT_EQ(p->x, antes.x);
        ASSERT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(guion->mensajes[0].texto, Texto(common::kTextoNoEsNumero));
        EXPECT_EQ(d->focusWidget(), (*d).*c.edit);
    }
}

TEST_F(DialogoProducto, AReferenceChangeMovesBothCountsAndAFailureMovesNothing)
{
    common::ProductoColocado* p = Actual();
    ASSERT_NE(p, nullptr);
    PonElectorProductos([](const PeticionEleccion& e) {
        EXPECT_EQ(e.restriccion, RestriccionEleccion::Ubicables);
        return ProductoEscogido{true, std::string("N1"), std::string("NOCALC")};
    });
    {
        // Refused by the database: product, row and counts as they were, the dialog open.
        db().PonInyectorFallos(
            [](std::string_view sql) { return sql.find("UPDATE PRODUCTOSUTILIZADOS") != std::string_view::npos; });
        GuionDialogos guion;
        const common::ProductoColocado antes = *p;
        auto d = Abre();
        d->btCambiarRef->click();
        // The label shows the new reference straight away, but the product itself takes it only
        // when the dialog is accepted.
        EXPECT_EQ(d->lbRef->text(), "NOCALC");
        Teclea(d->edX, "7");
        // The injector is lifted here because the second half of the test needs the same UPDATE to
        // succeed.
        db().PonInyectorFallos({});
        EXPECT_TRUE(d->isVisible());
        // The whole product is compared, so neither the new reference nor the typed x of 7 may
        // remain in memory after the failed write.
        EXPECT_EQ(*p, antes);
        EXPECT_DOUBLE_EQ(Fila("CoordenadaX", *p), projectdb::SeisDecimales(antes.x));
        EXPECT_EQ(Utilizados(lum), 1);
        EXPECT_EQ(Utilizados(nocalc), 0);
        EXPECT_EQ(Utilizadas("LUM-A"), 1);
        EXPECT_EQ(Utilizadas("NOCALC"), 0);
        EXPECT_FALSE(guion->mensajes.empty());
    }
    GuionDialogos guion;
    auto d = Abre();
    d->btCambiarRef->click();
    QTest::keyClick(d->edX, Qt::Key_Return);
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(p->referencia, "NOCALC");
    // The single unit in use moves from one product to the other: LUM-A goes from 1 to 0 and
    // NOCALC from 0 to 1, both in the product base and in the palette's figures.
    EXPECT_EQ(Utilizados(lum), 0);
    EXPECT_EQ(Utilizados(nocalc), 1);
    EXPECT_EQ(Utilizadas("LUM-A"), 0);
    EXPECT_EQ(Utilizadas("NOCALC"), 1);
}

TEST_F(DialogoProducto, AFailedWriteRestoresTheProduct)
{
    common::ProductoColocado* p = Actual();
    ASSERT_NE(p, nullptr);
    // The copy is needed because the dialog has to put the product back after the refused UPDATE,
    // and the comparison below covers all that its == operator looks at.
    const common::ProductoColocado antes = *p;
    db().PonInyectorFallos(
        [](std::string_view sql) { return sql.find("UPDATE PRODUCTOSUTILIZADOS") != std::string_view::npos; });
    GuionDialogos guion;
    auto d = Abre();
    d->edY->setText("5");
    d->BitBtnAceptar->click();
    db().PonInyectorFallos({});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(*p, antes);
    ASSERT_EQ(guion->mensajes.size(), 1u);
    // The text is searched for the project database's file name, so the rest of the wording may
    // vary.
    EXPECT_NE(guion->mensajes[0].texto.find(projectdb::kNombreMdbProyecto), std::string::npos);
}

// Strips of beacons selected on the plan.
class DialogoTramo : public PaletaReal {
protected:
    // Creates a strip of B1 beacons at height 2.5 and adds it to the selection. Calling it twice
    // leaves both strips selected, which the test of several strips relies on.
    std::string Tramo(int unidades, const projectdb::Texto& nota)
    {
        std::string id;
        EXPECT_EQ(projectdb::CreaTramo(id, plano->id, std::string("B1"), std::string("BAL"), 4, unidades, nota, 2.5),
                  0);
        projectdb::CambiaSeleccionTramo(id);
        return id;
    }
    // The strip selection is reached through free functions and not through the fixture, so it is
    // released here before the base fixture is torn down, and does not carry over to the next
    // test.
    void TearDown() override
    {
        projectdb::LiberaSeleccionTramos();
        PaletaReal::TearDown();
    }
};

TEST_F(DialogoTramo, WritesEverySelectedStrip)
{
    const std::string a = Tramo(4, std::nullopt);
    const std::string b = Tramo(6, std::string("Pasillo"));
    Elige("BAL", "B1", 4);
    pal->MarcaTramo(true);
    pal->PonUnidadesTramo(6);
    GuionDialogos guion;
    TFormEdTramo d(panel.get());
    d.MuestraTramo();
    d.show();
    EXPECT_EQ(d.edCantidad->text(), "6");
    EXPECT_TRUE(d.chbNota->isChecked());
    EXPECT_EQ(d.edNota->text(), "Pasillo");
    // The box is checked at this point, so the click unchecks it and the accept removes the note
    // from both strips.
    d.chbNota->click();
    // The fraction is cut off and not rounded: 7.9 becomes 7, and the edit shows the 7 as well.
    Teclea(d.edCantidad, "7.9");
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.edCantidad->text(), "7");
    for (const std::string& t : {a, b}) {
        EXPECT_EQ(modulo.UnidadesTramo(t), 7);
        EXPECT_EQ(modulo.EtiquetaTramo(t), std::nullopt);
    }
    // Two strips of 7 units each make 14.
    EXPECT_EQ(Utilizados(baliza), 14);
}

TEST_F(DialogoTramo, RefusedCountsAndWritesLeaveTheStripsAsTheyWere)
{
    const std::string a = Tramo(4, std::string("Nota"));
    Elige("BAL", "B1", 4);
    // The last case has to stay last because it changes the strip. There the units are written as
    // 9 and only the statement with the note fails, so the dialog still closes with 1 and the note
    // survives. In the other cases the strip keeps its 4 units.
    const struct {
        const char* cantidad;
        const char* falla; // statement refused, none
        int resultado;
        int mensaje;
        int unidades;
        bool nota;
    } casos[] = {
        {"-1", nullptr, 0, 1118, 4, true},
        {"x", nullptr, 0, 1118, 4, true},
        {"9", "UPDATE TRAMOSPRODUCTOS1", 0, 512, 4, true},
        {"9", "Etiqueta", 1, 512, 9, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cantidad) + (c.falla ? c.falla : ""));
        if (c.falla)
            db().PonInyectorFallos([f = std::string(c.falla)](std::string_view sql) {
                return sql.find(f) != std::string_view::npos;
            });
        GuionDialogos guion;
        TFormEdTramo d(panel.get());
        d.MuestraTramo();
        d.show();
        QApplication::setActiveWindow(&d);
        d.chbNota->click(); // the note would be cleared
        Teclea(d.edCantidad, c.cantidad);
        db().PonInyectorFallos({});
        EXPECT_EQ(d.result(), c.resultado);
        EXPECT_EQ(modulo.UnidadesTramo(a), c.unidades);
        EXPECT_EQ(modulo.EtiquetaTramo(a).has_value(), c.nota);
        ASSERT_EQ(guion->mensajes.size(), 1u);
        // Only the first twenty characters are compared, so whatever follows them in the message
        // is left open.
        EXPECT_EQ(guion->mensajes[0].texto.substr(0, 20), Texto(c.mensaje).substr(0, 20));
        if (c.resultado == 0) {
            EXPECT_EQ(d.focusWidget(), c.mensaje == 1118 ? d.edCantidad : d.focusWidget());
        }
    }
}

TEST_F(DialogoTramo, PaletteUnitsAndReferenceChangeOnSelectedStrips)
{
    const std::string a = Tramo(4, std::nullopt);
    Elige("BAL", "B1", 4);
    pal->MarcaTramo(true);
    GuionDialogos guion;
    // Units typed in the palette are cut off in the same way as in the dialog, so 3.7 becomes 3,
    // and the beacon's usage count follows from 4 to 3.
    Escribe(pal->edTramoUnidades, "3.7");
    EXPECT_EQ(modulo.UnidadesTramo(a), 3);
    EXPECT_EQ(Utilizados(baliza), 3);

    // A refused change is reported and changes nothing.
    db().PonInyectorFallos([](std::string_view sql) { return sql.find("UPDATE TRAMOSPRODUCTOS1") != std::string_view::npos; });
    Escribe(pal->edTramoUnidades, "5");
    db().PonInyectorFallos({});
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(modulo.UnidadesTramo(a), 3);

    // A reference change keeps the strip's units.
    const int otra = FilaProducto("BAL2", "B2", 0, 4);
    // The BAL2 row was added after the module had been set up, so the product base is loaded again
    // before the change asks for it.
    modulo.CargaBaseProductos();
    PonElectorProductos([](const PeticionEleccion& e) {
        EXPECT_EQ(e.restriccion, RestriccionEleccion::Balizas);
        return ProductoEscogido{true, std::string("B2"), std::string("BAL2")};
    });
    pal->btCambiarRef->click();
    EXPECT_EQ(modulo.UnidadesTramo(a), 3);
    // The strip's three units leave the old beacon's count and appear under the new one, so the
    // total in use stays the same.
    EXPECT_EQ(Utilizados(baliza), 0);
    EXPECT_EQ(Utilizados(otra), 3);
    EXPECT_EQ(ProductoElegido()->referencia, "BAL2");
}

// A strip of 6 beacons clicked on the plan, while the palette's units box holds what the
// last strip drawn (4) or a single beacon (nothing) left there: the palette shows the
// strip's own count, first vertex and height, and its dialog, opened from the palette and
// accepted with only a note added, leaves the strip with its 6 beacons everywhere.
TEST_F(DialogoTramo, ASelectedStripShowsItsOwnCountAndANoteLeavesIt)
{
    // The beacons' count as each rewrite of the exchange file takes it.
    std::vector<double> intercambio;
    // The service stands in for the real export and notes the beacon count at the moment of each
    // call. Returning 0 lets the calling operation go on.
    projectdb::TModuloDatos::PonServicios({.exportaProductosDbf = [&] {
        intercambio.push_back(Utilizados(baliza));
        return 0;
    }});
    std::string seis;
    ASSERT_EQ(projectdb::CreaTramo(seis, plano->id, std::string("B1"), std::string("BAL"), 4, 6, std::nullopt, 2.5), 0);
    ASSERT_EQ(modulo.InsertaVertice(seis, -1, 2, 3), 0);
    // Passing -1 puts the vertex after the existing ones: (2, 3) stays the first, which is the
    // position the palette shows further down.
    ASSERT_EQ(modulo.InsertaVertice(seis, -1, 8, 3), 0);
    // Creating the strip and adding its two vertices must cause a single export, and that one must
    // already see 6 beacons.
    ASSERT_EQ(intercambio, std::vector<double>{6});
    for (const char* caja : {"4", ""}) {
        SCOPED_TRACE(std::string("box held \"") + caja + "\"");
        Elige("BAL", "B1", 4);
        pal->MarcaTramo(true);
        pal->edTramoUnidades->setText(QString::fromLatin1(caja));
        Clic(Pixel(1, 6)); // empty ground: nothing selected
        // The point (5, 3) lies on the segment from (2, 3) to (8, 3), so the click hits the strip
        // between its vertices.
        Clic(Pixel(5, 3));
        ASSERT_EQ(projectdb::PrimerTramoSeleccionado(), seis);
        EXPECT_EQ(pal->edTramoUnidades->text().toStdString(), "6");
        EXPECT_EQ(pal->edX->text().toStdString(), "2.00");
        EXPECT_EQ(pal->edY->text().toStdString(), "3.00");
        EXPECT_EQ(pal->EdAltura->text().toStdString(), "2.50");

        GuionDialogos guion;
        QString mostrado;
        // EditarTramoUbicado blocks in the modal dialog, so the work on it is queued beforehand
        // and runs from inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TFormEdTramo*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no strip dialog";
                return;
            }
            mostrado = d->edCantidad->text();
            // In the second round the note already exists and the box starts checked, so an
            // unconditional click would clear it.
            if (!d->chbNota->isChecked())
                d->chbNota->click();
            d->edNota->setText(QStringLiteral("Pasillo"));
            d->bitbtAceptar->click();
            // If the accept was refused, the dialog is closed here, as otherwise its loop would
            // not end and the test would hang.
            if (d->isVisible())
                d->reject();
        });
        pal->EditarTramoUbicado();
        EXPECT_EQ(mostrado.toStdString(), "6");
        EXPECT_TRUE(guion->mensajes.empty());
        EXPECT_EQ(modulo.UnidadesTramo(seis), 6);
        EXPECT_EQ(modulo.EtiquetaTramo(seis), std::optional<std::string>("Pasillo"));
        EXPECT_EQ(Utilizados(baliza), 6);
        // The last export must carry 6 too, even though the box held 4 or nothing before the strip
        // was clicked.
        EXPECT_EQ(intercambio.back(), 6);
        EXPECT_EQ(pal->edTramoUnidades->text().toStdString(), "6");
    }
}

// The safety item dialog over a selected item of the plan.
class DialogoPunto : public PaletaReal {
protected:
    // Puts a safety item at (3, 3) into the plan and selects it. The list takes ownership, so the
    // raw pointer is taken before the move and stays usable as long as the list keeps the item.
    common::PuntoSeguridad* Punto(int16_t tipo, double objetivo)
    {
        auto p = std::make_unique<common::PuntoSeguridad>();
        p->tipo = tipo;
        p->x = 3;
        p->y = 3;
        p->h = 1.2;
        p->objetivo = objetivo;
        common::PuntoSeguridad* punto = p.get();
        plano->puntosSeguridad.InsertaFinalLista(std::move(p));
        SeleccionaPtoSeguridad(punto);
        return punto;
    }
    // The dialog on the selected item, shown and active.
    std::unique_ptr<TFormEdPtoSeguridad> Abre()
    {
        auto d = std::make_unique<TFormEdPtoSeguridad>(panel.get());
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }
    // Deselects before the base fixture is torn down, so that the selection does not outlive the
    // item it refers to.
    void TearDown() override
    {
        DeseleccionaPtosSeguridad();
        PaletaReal::TearDown();
    }
};

TEST_F(DialogoPunto, RefusesBadValues)
{
    common::PuntoSeguridad* p = Punto(common::PuntoBIE, 7);
    const common::PuntoSeguridad antes = *p;
    // Positions may be negative but must be numbers, and they answer with 1066. Height and minimum
    // lux must not be negative, and they answer with 1067.
    const struct {
        const char* edit;
        const char* texto;
        int mensaje;
    } casos[] = {{"edX", "abc", 1066}, {"edY", "", 1066}, {"edH", "-1", 1067}, {"edLxMin", "-2", 1067}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edit);
        GuionDialogos guion;
        auto dialogo = Abre();
        TFormEdPtoSeguridad& d = *dialogo;
        auto* edit = d.findChild<QLineEdit*>(c.edit);
        Teclea(edit, c.texto, Qt::Key_Tab);
        ASSERT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(guion->mensajes[0].texto, Texto(c.mensaje));
        EXPECT_EQ(guion->mensajes[0].titulo, Texto(21));
        EXPECT_EQ(d.focusWidget(), edit);
        EXPECT_TRUE(d.ValorErroneo());
        // Escape has to work while the field still holds the bad text: the dialog ends with 2 and
        // does not raise a second message.
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(d.result(), 2);
        EXPECT_EQ(guion->mensajes.size(), 1u);
        EXPECT_EQ(p->x, antes.x);
        EXPECT_EQ(p->h, antes.h);
        EXPECT_EQ(p->objetivo, antes.objetivo);
    }
}

TEST_F(DialogoPunto, Accepts)
{
    const double luxPlano = common::ObtenObjetivosPlano()->luxPuntosSeguridad;
    // Here entrada is the index chosen in the type box and tipoFinal the type stored: index 2
    // gives type 3 and index 1 gives type 2, while an extinguisher left at index 0 keeps its own
    // type. An objetivo of -1 means that the item follows the plan's target. The typed 2,556 is
    // stored as 2.56.
    const struct {
        int16_t tipo;
        int entrada;
        const char* x;
        const char* h;
        const char* lux;
        int16_t tipoFinal;
        double xFinal, hFinal, objetivo;
    } casos[] = {
        {common::PuntoBIE, 0, "2,556", "1,5", "9", common::PuntoBIE, 2.56, 1.5, 9.0},
        {common::PuntoBIE, 0, "-1", "0", nullptr, common::PuntoBIE, -1.0, 0.0, -1.0}, // the plan's own
        {common::PuntoBIE, 2, "4", "1", nullptr, 3, 4.0, 1.0, -1.0},                  // a test point
        {common::PuntoExtintor, 0, "4", "1", "9", common::PuntoExtintor, 4.0, 1.0, 9.0},
        {3, 1, "4", "1", "8", 2, 4.0, 1.0, 8.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.x);
        common::PuntoSeguridad* p = Punto(c.tipo, -1);
        GuionDialogos guion;
        auto dialogo = Abre();
        TFormEdPtoSeguridad& d = *dialogo;
        // In Qt setCurrentIndex does not send activated, which comes from a choice by the user, so
        // the signal is emitted by hand to let the dialog react.
        if (c.entrada != d.cbTipo->currentIndex()) {
            d.cbTipo->setCurrentIndex(c.entrada);
            emit d.cbTipo->activated(c.entrada);
        }
        d.edX->setText(c.x);
        d.edH->setText(c.h);
        if (c.lux)
            d.edLxMin->setText(c.lux);
        else if (c.entrada != 2)
            EXPECT_EQ(d.edLxMin->text(), QString::number(luxPlano, 'f', 2));
        QTest::keyClick(d.edH, Qt::Key_Return);
        EXPECT_EQ(d.result(), 1);
        EXPECT_EQ(p->tipo, c.tipoFinal);
        EXPECT_EQ(p->x, c.xFinal);
        EXPECT_EQ(p->h, c.hFinal);
        EXPECT_EQ(p->objetivo, c.objetivo);
        EXPECT_NE(p->lux, -1.0);
        // The next round selects a new item, so this one is released first and the dialog finds a
        // single selected item.
        DeseleccionaPtosSeguridad();
    }
}

// Leaving an edit with Tab writes a typed comma back as a point and checks the value: a
// refused one keeps the focus, an accepted one lets it go on to the next field.
TEST_F(DialogoPunto, TabChecksEachFieldAsItIsLeft)
{
    common::PuntoSeguridad* p = Punto(common::PuntoBIE, 7);
    const common::PuntoSeguridad antes = *p;
    // Commas become points before the check, so even a refused text is shown changed: "1,2,3"
    // stays in the field as "1.2.3". In accepted cases siguiente is the next field, in refused
    // ones the field itself.
    const struct {
        const char* edit;
        const char* texto;
        const char* mostrado;
        int mensaje; // 0: none
        const char* siguiente;
    } casos[] = {
        {"edX", "2,5", "2.5", 0, "edY"},
        {"edY", "-4,25", "-4.25", 0, "edH"},
        {"edH", "1,25", "1.25", 0, "edLxMin"},
        {"edLxMin", "3,5", "3.5", 0, "bitbtAceptar"},
        {"edX", "1,2,3", "1.2.3", 1066, "edX"}, // not wholly a number
        {"edX", "x2", "x2", 1066, "edX"},
        {"edY", "", "", 1066, "edY"},
        {"edH", "-0,5", "-0.5", 1067, "edH"},
        {"edLxMin", "abc", "abc", 1067, "edLxMin"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.texto);
        GuionDialogos guion;
        auto dialogo = Abre();
        TFormEdPtoSeguridad& d = *dialogo;
        auto* edit = d.findChild<QLineEdit*>(c.edit);
        Teclea(edit, c.texto, Qt::Key_Tab);
        EXPECT_EQ(edit->text(), c.mostrado);
        ASSERT_EQ(guion->mensajes.size(), c.mensaje ? 1u : 0u);
        if (c.mensaje) {
            EXPECT_EQ(guion->mensajes[0].texto, Texto(c.mensaje));
            EXPECT_EQ(guion->mensajes[0].titulo, Texto(21));
        }
        ASSERT_NE(d.focusWidget(), nullptr);
        EXPECT_EQ(d.focusWidget()->objectName(), c.siguiente);
        // Escape must also drop values that passed the check, so the accepted "2,5" in edX does
        // not reach the item.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), 2);
        EXPECT_EQ(p->x, antes.x);
        EXPECT_EQ(p->y, antes.y);
        EXPECT_EQ(p->h, antes.h);
        EXPECT_EQ(p->objetivo, antes.objetivo);
    }
}

// Typed with commas and Tab from field to field, then Enter: x and y are kept to the
// centimetre as every move of a safety item keeps them (exactly half a centimetre rounds
// down), the height as typed.
TEST_F(DialogoPunto, TypedPositionsAreKeptToTheCentimetre)
{
    // With these cases 2.555 goes down to 2.55 and 1.125 to 1.12, while 4.0051 goes to 4.01 and
    // 7.499 to 7.5. The height 1.234 keeps its third decimal.
    const struct {
        const char *x, *y, *h;
        double xFinal, yFinal, hFinal;
    } casos[] = {
        {"2,555", "1,234", "1,234", 2.55, 1.23, 1.234},
        {"1,125", "4,0051", "0", 1.12, 4.01, 0.0},
        {"7,499", "3,996", "2,5", 7.5, 4.0, 2.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.x);
        common::PuntoSeguridad* p = Punto(common::PuntoBIE, 7);
        GuionDialogos guion;
        auto dialogo = Abre();
        TFormEdPtoSeguridad& d = *dialogo;
        Teclea(d.edX, c.x, Qt::Key_Tab);
        for (auto [edit, texto] : {std::pair{d.edY, c.y}, {d.edH, c.h}}) {
            // Focus is not set by the test but must have arrived by Tab, so a broken tab order
            // fails here.
            ASSERT_EQ(d.focusWidget(), edit);
            edit->selectAll();
            QTest::keyClicks(edit, texto);
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        // After the last Tab the focus has moved past the height, and Return has to accept from
        // there with the target of 7 untouched.
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(guion->mensajes.empty());
        EXPECT_EQ(d.result(), 1);
        // The rounded positions are compared with a small tolerance, but the height exactly, since
        // it must not be rounded.
        EXPECT_NEAR(p->x, c.xFinal, 1e-9);
        EXPECT_NEAR(p->y, c.yFinal, 1e-9);
        EXPECT_EQ(p->h, c.hFinal);
        EXPECT_EQ(p->objetivo, 7.0);
        DeseleccionaPtosSeguridad();
    }
}

TEST(UnidadesNoUbicadas, JudgesWhatIsShown)
{
    // This test has no fixture to prepare the texts, so it restores them itself before comparing
    // messages.
    common::RestableceTextos();
    // The eleven digits of "12345678901" leave 123456789 because the edit keeps nine characters,
    // and the value is taken from what it shows. After a refusal, unidades is 0 and not the
    // initial 3.
    const struct {
        const char* texto;
        int resultado;
        double unidades;
    } casos[] = {{"2.9", 1, 2.9}, {"12345678901", 1, 123456789.0}, {"-1", 0, 0.0}, {"abc", 0, 0.0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        GuionDialogos guion;
        TFormModifUsadas d(nullptr, "C", "REF", 3);
        EXPECT_EQ(d.edUsadas->text(), "3");
        d.show();
        Teclea(d.edUsadas, c.texto);
        EXPECT_EQ(d.result(), c.resultado);
        EXPECT_EQ(d.unidades, c.unidades);
        ASSERT_EQ(guion->mensajes.size(), c.resultado == 1 ? 0u : 1u);
        if (c.resultado == 0) {
            EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(774));
            EXPECT_EQ(guion->mensajes[0].titulo, common::TextoPorId(67));
        }
    }
}

} // namespace
} // namespace planedit::prueba
