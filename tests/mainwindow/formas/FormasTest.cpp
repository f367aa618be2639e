/*
 * Exercises the progress window and the two about boxes on their real widgets. The progress bar is
 * reached through projectdb, which makes it from an installed factory: the test installs the
 * window's factory, makes one bar and uninstalls the factory again. The maker's box is clicked
 * while the test's own URL handlers are in place, and its labels are compared with the text table
 * and the maker's data.
 */
#include "mainwindow/formas/AcercaDe.h"
#include "mainwindow/formas/DatosFabricante.h"
#include "mainwindow/formas/TFormBarraProgeso.h"

#include "common/Textos.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace mainwindow;

TEST(FormBarraProgeso, AdvancesOneStepPerUnitUpToItsMaximum)
{
    projectdb::InstalaBarraProgreso(nullptr);
    EXPECT_EQ(projectdb::CreaBarraProgreso(), nullptr);
    InstalaBarraProgresoVentana();
    std::unique_ptr<projectdb::BarraProgreso> barra = projectdb::CreaBarraProgreso();
    // `barra` keeps the ownership; `f` is a second view of the same object, as a window.
    auto* f = dynamic_cast<TFormBarraProgeso*>(barra.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "VELMO");

    barra->Muestra(2);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ProgressBar1->value(), 0);
    barra->Avanza("uno");
    barra->Avanza("dos");
    // A third step on a maximum of 2 changes the label but leaves the value at 2.
    barra->Avanza("tres");
    EXPECT_EQ(f->ProgressBar1->value(), 2);
    EXPECT_EQ(f->Label1->text(), "tres");
    projectdb::InstalaBarraProgreso(nullptr);
}

// Records the addresses the about box asks the desktop to open.
class Enlaces : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertos;
public slots:
    // Called by name through Qt's meta-object system, so it has to stay a slot called "Abre" in a
    // Q_OBJECT class.
    void Abre(const QUrl& url) { abiertos.append(url); }
};

TEST(FormAcercaDe, MakersBoxShowsItsDataAndOpensWebAndMail)
{
    common::RestableceTextos();
    Enlaces enlaces;
    for (const char* esquema : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(esquema, &enlaces, "Abre");

    TFormAcercaDeBrenhart f(nullptr);
    const DatosFabricante& d = ObtenDatosFabricante();
    EXPECT_EQ(f.lbDireccion1->text(), QString::fromStdString(common::TextoPorId(843)));
    EXPECT_EQ(f.lbTel->text(), QString::fromStdString(d.telefono));
    EXPECT_EQ(f.lbMail->toolTip(), "enviar un mensaje");
    f.show();
    QTest::mouseClick(f.lbWeb, Qt::LeftButton);
    QTest::mouseClick(f.lbMail, Qt::LeftButton);
    ASSERT_EQ(enlaces.abiertos.size(), 2);
    EXPECT_EQ(enlaces.abiertos[0], QUrl(QString::fromStdString(d.web)));
    EXPECT_EQ(enlaces.abiertos[1].scheme(), "mailto");
    EXPECT_EQ(enlaces.abiertos[1].path(), QString::fromStdString(d.mail));

    QTest::mouseClick(f.bitbtCerrar, Qt::LeftButton);
    EXPECT_EQ(f.result(), 1);
    // The handlers point at the local `enlaces`, so they are removed before it is destroyed.
    for (const char* esquema : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(esquema);
}

TEST(FormAcercaDe, VersionBoxTakesItsTextsFromTheTable)
{
    common::RestableceTextos();
    TFormAcercaDeVelmo f(nullptr);
    EXPECT_EQ(f.lbVersion->text(), QString::fromStdString(common::TextoPorId(103)));
    EXPECT_EQ(f.bitbtCerrar->text(), "Cerrar");
}

#include "FormasTest.moc"
