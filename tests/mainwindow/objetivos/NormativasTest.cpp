/*
 * Drives the set list frame through its own widgets and compares what it shows with the stored
 * list in the shared general data. The fixture stores three sets out of order and opens the frame
 * on UNE; its helpers read the shown lines, the stored names and the ticked line. A GuionDialogos
 * collects the messages, and a question needs its answer queued before the click that raises it.
 */
#include "NormativasPrueba.h"

#include "common/FicherosTrabajo.h"
#include "mainwindow/objetivos/TFrameLstNormativas.h"
#include "plataforma/base/Numeros.h"

#include "core/DialogosGuion.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace mainwindow {
namespace {

// The set list on three sets.
class ListaNormativas : public NormativasPrueba {
protected:
    void SetUp() override
    {
        // An ASSERT inside PonNormativas only leaves that function; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(PonNormativas({"UNE", "CTE", "ALFA"}));
        lista = std::make_unique<TFrameLstNormativas>(nullptr);
        lista->Inicializa("UNE", DestinoNuevos);
    }
    void TearDown() override
    {
        // The frame goes first, while the lists it was filled from still exist; the base then
        // frees them.
        lista.reset();
        NormativasPrueba::TearDown();
    }
    QStringList Lineas() const
    {
        QStringList l;
        for (int i = 0; i < lista->chlstBxPredefinidos->count(); ++i)
            l << lista->chlstBxPredefinidos->item(i)->text();
        return l;
    }
    std::vector<std::string> Guardadas() const
    {
        std::vector<std::string> n;
        for (const common::Objetivos& o : *datos->normativas)
            n.push_back(o.nombre);
        return n;
    }
    // Gives the first ticked line from the top, or an empty string when no line is ticked.
    QString Marcada() const
    {
        for (int i = 0; i < lista->chlstBxPredefinidos->count(); ++i)
            if (lista->chlstBxPredefinidos->item(i)->checkState() == Qt::Checked)
                return lista->chlstBxPredefinidos->item(i)->text();
        return {};
    }
    // Setting the current row in code sends no mouse press, so the handler is called by hand. A
    // name not in the list gives row -1, which leaves no line current.
    void Selecciona(const QString& nombre)
    {
        lista->chlstBxPredefinidos->setCurrentRow(Lineas().indexOf(nombre));
        lista->chlstBxPredefinidosMouseDown();
    }

    std::unique_ptr<TFrameLstNormativas> lista;
};

TEST_F(ListaNormativas, SortedWithTheSetForNewProjectsTicked)
{
    EXPECT_EQ(Lineas(), (QStringList{"ALFA", "CTE", "UNE"}));
    EXPECT_EQ(lista->chlstBxPredefinidos->currentItem()->text(), "UNE");
    EXPECT_EQ(Marcada(), "CTE");
    EXPECT_EQ(lista->framObj->edNombre->text(), "UNE");
}

TEST_F(ListaNormativas, NamesAreCheckedAndACaseOnlyRenameIsNoDuplicate)
{
    // The script lives through the whole test, so its message count runs on: 1, 2 and 3 for the
    // refusals, still 3 once a name is accepted.
    GuionDialogos guion;
    Selecciona("UNE");
    lista->framObj->bitbtModif->click();
    lista->framObj->edNombre->setText("");
    lista->framObj->bitbtAceptar->click();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, common::TextoPorId(969));
    // Equals ALFA but for case, and ALFA is another set, so it is refused; "une" further down
    // equals only the set being edited.
    lista->framObj->edNombre->setText("alfa");
    lista->framObj->bitbtAceptar->click();
    ASSERT_EQ(guion->mensajes.size(), 2u);
    EXPECT_EQ(guion->mensajes[1].texto, common::TextoPorId(970));
    EXPECT_FALSE(lista->chlstBxPredefinidos->isEnabled()) << "still editing";
    // Of the three Polish letters only the accented o has a place in Windows-1252; the message
    // names the first one that has none.
    lista->framObj->edNombre->setText(QString::fromUtf8("UNE \u0141\u00f3d\u017a")); // the files hold Windows-1252
    lista->framObj->bitbtAceptar->click();
    ASSERT_EQ(guion->mensajes.size(), 3u);
    EXPECT_EQ(guion->mensajes[2].texto, common::TextoConValor(1189, "\u0141"));
    EXPECT_FALSE(lista->chlstBxPredefinidos->isEnabled()) << "still editing";

    lista->framObj->edNombre->setText("une");
    lista->framObj->bitbtAceptar->click();
    EXPECT_EQ(guion->mensajes.size(), 3u);
    EXPECT_EQ(Guardadas(), (std::vector<std::string>{"CTE", "ALFA", "une"})) << "moved to the end of the stored list";
    EXPECT_EQ(Lineas(), (QStringList{"ALFA", "CTE", "une"}));
    EXPECT_TRUE(lista->chlstBxPredefinidos->isEnabled());
}

TEST_F(ListaNormativas, AnEditedSetIsFramedAndItsGroupKeepsItsOwnColours)
{
    Selecciona("UNE");
    // Taken with the same set selected, so that only the edit mode differs between the two images.
    const QImage antes = lista->grab().toImage();
    lista->framObj->bitbtModif->click();
    const QImage editando = lista->grab().toImage();
    const QRect g = lista->framObj->geometry();
    const QColor naranja(255, 86, 30);
    for (const QPoint p : {QPoint(g.left() - 2, g.center().y()), QPoint(g.center().x(), g.top() - 2),
                           QPoint(g.right() + 2, g.center().y()), QPoint(g.center().x(), g.bottom() + 2)})
        EXPECT_EQ(editando.pixelColor(p), naranja) << p.x() << "," << p.y();
    // Inside the group only the edit mode changes things: no pixel turns orange.
    int naranjas = 0;
    // A pixel counts only if it was not orange before, so orange already drawn inside the group
    // does not fail the test.
    for (int y = g.top() + 1; y < g.bottom(); ++y)
        for (int x = g.left() + 1; x < g.right(); ++x)
            naranjas += editando.pixelColor(x, y) == naranja && antes.pixelColor(x, y) != naranja;
    EXPECT_EQ(naranjas, 0);
    lista->framObj->bitbtCancelar->click();
    EXPECT_NE(lista->grab().toImage().pixelColor(g.left() - 2, g.center().y()), naranja);
}

TEST_F(ListaNormativas, DeletingTheTickedFirstAndOnlySets)
{
    GuionDialogos guion;
    Selecciona("CTE");
    lista->bitbtBorrar->click();
    ASSERT_EQ(guion->mensajes.size(), 1u);
    EXPECT_EQ(guion->mensajes[0].texto, plataforma::FormatoC(common::TextoPorId(972).c_str(), "CTE"));
    EXPECT_EQ(Lineas().size(), 3);

    Selecciona("ALFA");
    guion->Responde(plataforma::IDYES);
    lista->bitbtBorrar->click();
    EXPECT_EQ(Lineas(), (QStringList{"CTE", "UNE"}));
    EXPECT_EQ(lista->framObj->edNombre->text(), "CTE") << "the new first set";

    // Tick UNE, then delete the others: the only set left is deleted too.
    Selecciona("UNE");
    // Moves the tick from CTE to UNE, which frees CTE for deletion below.
    lista->chlstBxPredefinidos->currentItem()->setCheckState(Qt::Checked);
    EXPECT_EQ(Marcada(), "UNE");
    EXPECT_EQ(common::LeeFicheroObjetivos().nombre, "UNE") << "ticking rewrites the defaults file";
    Selecciona("CTE");
    guion->Responde(plataforma::IDYES);
    lista->bitbtBorrar->click();
    // No set is called "otro", so after the reload UNE is no longer the set for new projects and
    // may be deleted.
    datos->objetivos->nombre = "otro";
    lista->CargaLista("UNE");
    guion->Responde(plataforma::IDYES);
    lista->bitbtBorrar->click();
    EXPECT_TRUE(Lineas().isEmpty());
    EXPECT_TRUE(lista->framObj->edNombre->text().isEmpty()) << "a blank record";
    EXPECT_EQ(lista->framObj->edAltura2->text(), "");
}

} // namespace
} // namespace mainwindow
