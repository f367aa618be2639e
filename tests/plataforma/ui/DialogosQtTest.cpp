/*
 * Opens real Qt dialogs and checks what they show and what DialogosQt returns. Mensaje and
 * Impresora block until their dialog is closed, so a test first sets a timer that will answer,
 * then makes the call, and finally checks the result and what the timer noted. Other tests prepare
 * a QPrintDialog themselves and look at which widgets stay visible and what they say. The language
 * set by PonTraduccionQt outlives the test that sets it.
 */
#include "plataforma/ui/DialogosQt.h"

#include "plataforma/base/TraduccionQt.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace plataforma;

namespace {

// What a box showed while it was open, as it can no longer be asked once Mensaje returns. The
// buttons are kept as hexadecimal standard codes in `botones` and by their labels in `textos`.
struct CajaVista {
    QString texto, titulo;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QStringList botones;
    QStringList textos;
    bool encima = false;
    Qt::TextFormat formato = Qt::AutoText;
};

// Answers the next message box by pressing the button `boton`, after noting what it shows.
void PulsaEnCaja(QMessageBox::StandardButton boton, CajaVista& vista, int intentos = 200)
{
    // The timer fires inside the event loop that the modal box runs. While no box is visible the
    // function sets itself again with one try less: 201 looks 10 ms apart, some two seconds, and
    // then it gives up. `vista` is held by reference and must outlive the last try.
    QTimer::singleShot(10, [boton, &vista, intentos] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* caja = qobject_cast<QMessageBox*>(w);
            if (!caja || !caja->isVisible())
                continue;
            // Everything is noted before the click, which closes the box.
            vista.texto = caja->text();
            vista.titulo = caja->windowTitle();
            vista.icono = caja->icon();
            vista.formato = caja->textFormat();
            vista.encima = caja->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            for (QAbstractButton* b : caja->buttons())
                vista.botones << QString::number(caja->standardButton(b), 16);
            for (QAbstractButton* b : caja->buttons())
                vista.textos << b->text();
            // A button the box lacks, NoButton included, gives null; rejecting the box then lets
            // the blocked call return.
            if (QAbstractButton* b = caja->button(boton))
                b->click();
            else
                caja->reject();
            return;
        }
        if (intentos > 0)
            PulsaEnCaja(boton, vista, intentos - 1);
    });
}

} // namespace

TEST(DialogosQt, MessageBoxShowsStyleAndReturnsTheButtonPressed)
{
    DialogosQt d;
    struct Caso {
        unsigned estilo;
        QMessageBox::StandardButton pulsa;
        int esperado;
        QMessageBox::Icon icono;
        int botones;
    };
    // Each row joins a button set with an icon flag, except the last, which has no icon and asks
    // to stay on top. The final number counts the buttons: Yes, No and Cancel make 3.
    const Caso casos[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question, 3},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Cancel, IDCANCEL, QMessageBox::Warning, 2},
        {MB_OK | MB_ICONHAND, QMessageBox::Ok, IDOK, QMessageBox::Critical, 1},
        {MB_RETRYCANCEL | MB_ICONASTERISK, QMessageBox::Retry, IDRETRY, QMessageBox::Information, 2},
        {MB_YESNO | MB_TOPMOST, QMessageBox::Yes, IDYES, QMessageBox::NoIcon, 2},
    };
    for (const auto& c : casos) {
        // New for each row, because the button lists are appended to and would carry over.
        CajaVista vista;
        PulsaEnCaja(c.pulsa, vista);
        EXPECT_EQ(d.Mensaje("<b>Texto</b> \xC3\xB1", "T\xC3\xADtulo", c.estilo), c.esperado) << std::hex << c.estilo;
        EXPECT_EQ(vista.texto, QString::fromUtf8("<b>Texto</b> \xC3\xB1"));
        // Under Qt's default AutoText the <b> tags would be taken for markup and vanish; the
        // message has to appear letter by letter.
        EXPECT_EQ(vista.formato, Qt::PlainText);
        EXPECT_EQ(vista.titulo, QString::fromUtf8("T\xC3\xADtulo"));
        EXPECT_EQ(vista.icono, c.icono);
        EXPECT_EQ(vista.botones.size(), c.botones);
        EXPECT_EQ(vista.encima, (c.estilo & MB_TOPMOST) != 0);
    }
}

TEST(DialogosQt, TheBoxButtonsSpeakTheProgramsLanguage)
{
    // Without this catalogue the Spanish rows could only fail.
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm"))
        GTEST_SKIP() << "Qt's Spanish translation is not installed";
    DialogosQt d;
    struct Caso {
        const char* idioma;
        bool traducido;
        const char* cancelar;
    };
    // Only a plain code names a file; English and languages Qt lacks keep Qt's English.
    for (Caso c : {Caso{"ES", true, "Cancelar"}, Caso{"EN", false, "Cancel"}, Caso{"es", true, "Cancelar"},
                   Caso{"EU", false, "Cancel"}, Caso{"../translations/qtbase_es", false, "Cancel"},
                   Caso{"", false, "Cancel"}}) {
        // The language carries over from row to row, so EN after ES must take the Spanish away
        // again, or the button would still read Cancelar. ES and es must give the same result.
        EXPECT_EQ(PonTraduccionQt(c.idioma), c.traducido) << c.idioma;
        CajaVista vista;
        PulsaEnCaja(QMessageBox::Cancel, vista);
        EXPECT_EQ(d.Mensaje("Texto", "T", MB_OKCANCEL), IDCANCEL);
        EXPECT_TRUE(vista.textos.contains(QString::fromUtf8(c.cancelar))) << c.idioma << " " << vista.textos.join('|').toStdString();
    }
}

TEST(DialogosQt, ClosingABoxWithCancelAnswersCancel)
{
    DialogosQt d;
    CajaVista vista;
    PulsaEnCaja(QMessageBox::NoButton, vista); // rejected: as Escape
    // Leaving a box with Yes, No and Cancel without pressing any must not pass for No.
    EXPECT_EQ(d.Mensaje("x", "y", MB_YESNOCANCEL), IDCANCEL);
}

TEST(DialogosQt, FiltersMatchBothLetterCases)
{
    // Windows filters alternate description and pattern between bars; the closing bar adds no
    // third filter. Letters of a pattern become pairs, *.rtf giving *.[rR][tT][fF], while the
    // description stays as it is. *.* turns into *, which also takes names without a dot.
    const QStringList f = FiltrosQt(FiltrosDesdeWindows("Ficheros RTF (*.RTF)|*.rtf|Todos los ficheros (*.*)|*.*|"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0], QStringLiteral("Ficheros RTF (*.RTF) (*.[rR][tT][fF])"));
    EXPECT_EQ(f[1], QStringLiteral("Todos los ficheros (*.*) (*)"));

    CarpetaTemporalTest dir;
    dir.Escribe("A.RTF", "");
    dir.Escribe("b.rtf", "");
    dir.Escribe("c.txt", "");
    // Contains the extension but does not end in it, so it must not be found.
    dir.Escribe("d.Rtf.bak", "");
    const QDir q(QString::fromStdString(dir.Ruta().string()));
    // CaseSensitive leaves the matching of both cases to the pattern: without it QDir would find
    // A.RTF even with a plain *.rtf.
    QStringList hallados = q.entryList({PatronAmbosCasos(QStringLiteral("*.rtf"))},
                                       QDir::Files | QDir::CaseSensitive, QDir::Name);
    EXPECT_EQ(hallados, (QStringList{QStringLiteral("A.RTF"), QStringLiteral("b.rtf")}));
}

TEST(DialogosQt, ThePrintDialogOffersNoPageChoiceThatIsNotHonoured)
{
    QPrinter impresora;
    QPrintDialog d(&impresora);
    plataforma::OfreceSoloLoQueSeCumple(d);
    d.show();
    QCoreApplication::processEvents();
    // Opening the options shows the range group again, unless it is kept hidden.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text().contains(">>"))
            b->click();
    // Lets whatever the clicks set in motion finish before visibility is read.
    QCoreApplication::processEvents();
    // Range, pages, current page, selection and page set, and the reverse order.
    for (const char* nombre : {"printRange", "pagesRadioButton", "printCurrentPage", "printSelection", "pageSetCombo",
                               "reverse"}) {
        const QWidget* w = d.findChild<QWidget*>(QLatin1String(nombre));
        // The names belong to widgets inside Qt's own dialog. One that is missing has to fail here
        // and not pass for hidden.
        ASSERT_TRUE(w) << nombre;
        // isVisibleTo looks at whether the widget or a parent below the dialog was hidden, whether
        // or not the dialog itself is on screen.
        EXPECT_FALSE(w->isVisibleTo(&d)) << nombre;
    }
    d.reject();
}

TEST(DialogosQt, ThePrintDialogOpensOnTheSetUpsFileAndPaperAndGivesThemBack)
{
    PreparacionImpresora inicial;
    inicial.fichero = "/tmp/carta.pdf";
    inicial.papel = 1; // Letter
    inicial.orientacion = 2;
    // Accepts the dialog untouched, so what comes back is what it opened with.
    QTimer::singleShot(200, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->accept();
    });
    const auto elegida = DialogosQt().Impresora(inicial);
    // Empty would mean that the dialog was cancelled.
    ASSERT_TRUE(elegida);
    EXPECT_EQ(elegida->fichero, inicial.fichero);
    EXPECT_EQ(elegida->papel, 1);
    // Pages are printed portrait: a landscape set-up comes back as what reaches the job.
    EXPECT_EQ(elegida->orientacion, 1);
}

// The printer's properties keep the paper, which the set-up keeps; the margins, pages per
// sheet, orientation (pages are printed portrait), job options and the queue's own options
// never reach the job.
TEST(DialogosQt, ThePrintersPropertiesOfferOnlyWhatReachesTheJob)
{
    // The flags start at the opposite of what is expected, so a properties dialog that never
    // opened fails the checks.
    struct Vista {
        QStringList pestanas;
        bool margenes = true, paginasPorHoja = true, papel = false;
        QStringList orientaciones;
    } vista;
    // Two modal dialogs are nested here. This timer runs inside the print dialog and sets a second
    // one for the properties dialog before opening it.
    QTimer::singleShot(200, [&vista] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        auto* propiedades = d->findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_TRUE(propiedades);
        QTimer::singleShot(200, [&vista, d] {
            auto* p = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // When the properties did not open, the active dialog is still `d`: it is only closed,
            // and the starting values make the test fail instead of hang.
            if (p && p != d) {
                if (auto* t = p->findChild<QTabWidget*>(QStringLiteral("tabs")))
                    for (int i = 0; i < t->count(); ++i)
                        if (t->isTabVisible(i))
                            vista.pestanas << t->widget(i)->objectName();
                vista.margenes = p->findChild<QWidget*>(QStringLiteral("topMargin"))->isVisibleTo(p);
                vista.paginasPorHoja = p->findChild<QWidget*>(QStringLiteral("pagesPerSheetCombo"))->isVisibleTo(p);
                vista.papel = p->findChild<QWidget*>(QStringLiteral("pageSizeCombo"))->isVisibleTo(p);
                for (const char* nombre : {"portrait", "landscape", "reverseLandscape", "reversePortrait"}) {
                    const auto* o = p->findChild<QWidget*>(QLatin1String(nombre));
                    // A button that cannot be found is noted like a visible one, so a changed name
                    // does not pass for hidden.
                    if (!o || o->isVisibleTo(p))
                        vista.orientaciones << QLatin1String(nombre);
                }
                // The inner dialog goes first; rejecting the print dialog after it makes Impresora
                // return empty, as the first check expects.
                p->reject();
            }
            d->reject();
        });
        // Blocks until the properties dialog closes, so the timer that closes it has to be set
        // already.
        propiedades->click();
    });
    EXPECT_FALSE(DialogosQt().Impresora(PreparacionImpresora{}));
    EXPECT_EQ(vista.pestanas, QStringList{QStringLiteral("tabPage")});
    EXPECT_FALSE(vista.margenes);
    EXPECT_FALSE(vista.paginasPorHoja);
    EXPECT_TRUE(vista.papel);
    EXPECT_TRUE(vista.orientaciones.isEmpty()) << vista.orientaciones.join(' ').toStdString();
}

// The sides group, which reaches the job, speaks the program's language even where the
// printer's driver names it (in English) whenever the printer changes.
TEST(DialogosQt, TheSidesChoiceKeepsQtsTranslatedNames)
{
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_es.qm"))
        GTEST_SKIP() << "Qt's Spanish translation is not installed";
    ASSERT_TRUE(PonTraduccionQt("ES"));
    QPrinter impresora;
    QPrintDialog d(&impresora);
    plataforma::OfreceSoloLoQueSeCumple(d);
    auto* grupo = d.findChild<QGroupBox*>(QStringLiteral("duplex"));
    ASSERT_TRUE(grupo);
    // Reads the labels afresh at each call, so the same check serves before and after the change.
    auto textos = [grupo] {
        QStringList r{grupo->title()};
        for (const char* nombre : {"noDuplex", "duplexLong", "duplexShort"})
            r << grupo->findChild<QAbstractButton*>(QLatin1String(nombre))->text();
        return r;
    };
    const QStringList espanol{QStringLiteral("Impresión a doble cara"), QStringLiteral("Ninguno"),
                              QStringLiteral("Lado largo"), QStringLiteral("Lado corto")};
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(textos(), espanol);
    // As a driver's texts come in with a printer.
    grupo->setTitle(QStringLiteral("Double Sided Printing"));
    grupo->findChild<QAbstractButton*>(QStringLiteral("duplexLong"))->setText(QStringLiteral("Long side binding"));
    // Sends the signal of a printer change by hand, with no second printer needed. Whatever
    // answers it has to put back the title and the label overwritten above.
    emit d.findChild<QComboBox*>(QStringLiteral("printers"))->currentIndexChanged(0);
    EXPECT_EQ(textos(), espanol);
    d.reject();
    // Leaves Qt's English for the tests that follow in the same process.
    PonTraduccionQt("EN");
}
