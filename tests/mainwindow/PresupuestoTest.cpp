/*
 * Checks the ways to export a budget: the menu commands, the tool bar button and the product
 * chooser window. Depending on the working catalogue, the budget is requested over the bus from
 * the catalogue's program or written by Velmo itself as an RTF product list. A peer program plays
 * the catalogue and logs the requests it gets, so a test prepares the peer and the dialog answers,
 * fires a command, and then reads the messages shown and the requests logged. The format dialog
 * and the one for discontinued references are tested on their own too.
 */
#include "EntornoPrincipal.h"

#include "core/CatalogoPar.h"
#include "core/ParBus.h"
#include "mainwindow/TFormFormatoPresu.h"
#include "mainwindow/TFormProdPresel.h"
#include "mainwindow/TFormRefDescatalogadas.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bus/Bus.h"
#include "projectdb/ListasDbf.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

namespace mainwindow::prueba {
namespace {

// Id of the catalogue most tests work with; the format dialog offers all three formats for it once
// it is installed.
constexpr const char* kId = "EUR_X_061001";

// The main window's budget commands, with the bus test peer as the working catalogue.
class Presupuesto : public EntornoPrincipal {
protected:
    void SetUp() override
    {
        EntornoPrincipal::SetUp();
        // The waits and the working catalogue are set through free functions and not in the
        // fixture, so they would outlive the test; TearDown puts both back.
        PonEsperasCatalogo({10000, 0, 0, 10 * 60 * 1000});
        // The slash is there on purpose: the request must carry the name whole, while a file name
        // proposed from it cannot contain one.
        common::ObtenProyectoActual()->nombre = "Obra/Norte";
        common::ObtenProyectoActual()->precioPuntoLuz = 3.5;
    }
    void TearDown() override
    {
        ::prueba::MataProgramasDelBus();
        // By now the peer programs have been stopped. The base teardown comes last, since the
        // peers are installed and keep their logs under its folder.
        LimpiaCatalogoActual();
        PonEsperasCatalogo({});
        EntornoPrincipal::TearDown();
    }
    // The working catalogue is the peer, started when a request needs it.
    void Trabaja(const std::string& id, const std::vector<std::string>& reglas = {})
    {
        // A rule reads "request=behaviour": with "muere" the peer dies when that request arrives.
        // Without rules the requests are answered normally. Calling this again for the same id
        // replaces the rules, as the export test does halfway.
        const auto programa = ::prueba::InstalaCatalogoPar(raiz.Ruta(), plataforma::FicheroWinIni(), VELMO_BUS_PEER,
                                                           {id, id, Registro(id), reglas});
        PonCatalogoActual(id, "EUR", 2, 1, "Catálogo de prueba", programa.string());
    }
    // One log for each id, so that two installed catalogues do not mix their requests.
    fs::path Registro(const std::string& id) const { return raiz / (id + ".log"); }
    // Keeps the log lines for the two budget requests and cuts them after the first bar, so what
    // is left starts with the request's name, as in "Velmo_ExportaPresupuesto|PP=1...". The log
    // goes on growing during a test: later calls return the earlier requests as well.
    std::vector<std::string> Pedidos(const std::string& id = kId) const
    {
        std::vector<std::string> r;
        for (const auto& l : ::prueba::LeeLineas(Registro(id)))
            if (l.find("Presupuesto|") != std::string::npos || l.find("ActualizaReferencia|") != std::string::npos)
                r.push_back(l.substr(l.find('|') + 1));
        return r;
    }
    // Finds the action by object name; trigger() runs its slots before returning, so messages and
    // requests can be read on the next line.
    void Dispara(const char* accion) { ventana->findChild<QAction*>(QString::fromLatin1(accion))->trigger(); }
    // A used product of another catalogue: the budget would not be complete.
    void ProductoDeOtroCatalogo()
    {
        // Two units are in use and the catalogue id in Vuvoriru is not the working one, which is
        // what makes the budget commands ask about the references first.
        modulo.Bd().Ejecuta("INSERT INTO PRODUCTOS (Referencia, TipoDpVelmo, Utilizados, Vuvoriru) "
                            "VALUES ('VIEJA', 0, 2, 'USD_A_050101')");
    }
};

TEST_F(Presupuesto, ExportCommandsAndTheirFailures)
{
    // A catalogue of an older edition cannot export: nothing is sent.
    PonCatalogoActual("EUR_000", "EUR", 2, 1, "Antiguo");
    Dispara("ActExportPresuProyFIEBDC");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(506)});

    // In the request FE is the format (0 FIEBDC, 1 text, 2 RTF), PL the project's precioPuntoLuz
    // with two decimals, so 3.5 goes as 3.50, and PR the project's name.
    Trabaja(kId, {"Velmo_ExportaPresupuesto=sale"});
    Dispara("ActExportPresuProyTEXTO");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Pedidos(), std::vector<std::string>{"Velmo_ExportaPresupuesto|PP=1FE=1PL=3.50NR=0PR=Obra/Norte"});
    // The catalogue went after the first budget and its program now dies on the request.
    fs::remove(Registro(kId));
    // The peer is installed again with another rule, and its old log was removed first so that it
    // starts empty.
    Trabaja(kId, {"Velmo_ExportaPresupuesto=muere"});
    Dispara("ActExportPresuProyFIEBDC");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(338)});

    // A name too long for the request.
    common::ObtenProyectoActual()->nombre = std::string(240, 'n');
    // The name travels whole after PR=, so 240 letters take the request over its length limit and
    // the message comes in its place.
    Dispara("ActExportPresuProyFIEBDC");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(20)});
}

// Reports and budgets wait for the printer or the catalogue without serving the window: from
// the menu bar they start once the menu has closed and the window was painted without it.
TEST_F(Presupuesto, MenuReportsAndBudgetsStartWithTheMenuClosedAndTheWindowRepainted)
{
    // With this catalogue the budget commands that need its program end at once in a message, so
    // no peer is needed: that message is the first dialog the test waits for.
    PonCatalogoActual("EUR_000", "EUR", 2, 1, "Antiguo");
    ventana->show();
    // A window that is not exposed gets no paint events, and the count below would stay at zero.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    // Counts the paint events of widgets inside the main window. An open menu is a top-level
    // window of its own, so its painting is not counted. Returning false lets the event go on to
    // its widget.
    struct Pintura : QObject {
        QWidget* ventana = nullptr;
        int veces = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == ventana)
                ++veces;
            return false;
        }
    } pintura;
    pintura.ventana = ventana.get();
    qApp->installEventFilter(&pintura);
    // What the window looked like when the command showed its first dialog.
    struct Espia : DialogosGuion {
        // Passes the answers on to the scripted dialogs, but first notes how things stood at the
        // moment of the call. The commands can open with a message, a file dialog or the printer
        // dialog, so all three are overridden.
        Pintura* pintura = nullptr;
        std::vector<std::pair<bool, int>> vistos; // a menu still open, paints since the choice
        void Ve() { vistos.emplace_back(QApplication::activePopupWidget() != nullptr, pintura->veces); }
        int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
        {
            Ve();
            return DialogosGuion::Mensaje(texto, titulo, estilo);
        }
        std::optional<fs::path> Fichero(const plataforma::PeticionFichero& p) override
        {
            Ve();
            return DialogosGuion::Fichero(p);
        }
        std::optional<plataforma::PreparacionImpresora> Impresora(const plataforma::PreparacionImpresora& p) override
        {
            Ve();
            return DialogosGuion::Impresora(p);
        }
    };
    // InstalaDialogos takes ownership, so a plain pointer is kept for reading the notes. It is
    // good until the former dialogs go back in at the end.
    auto propio = std::make_unique<Espia>();
    Espia* espia = propio.get();
    espia->pintura = &pintura;
    auto anterior = plataforma::InstalaDialogos(std::move(propio));

    // The reports first ask their options in a window of their own: it is closed as seen.
    QTimer opciones;
    opciones.setInterval(5);
    // A modal dialog blocks the code that opened it but runs an event loop of its own, in which
    // this timer still fires. It can therefore note the state and close the dialog from inside.
    QObject::connect(&opciones, &QTimer::timeout, [espia] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            espia->Ve();
            d->reject();
        }
    });
    opciones.start();

    QMenu* archivo = ventana->findChild<QMenu*>(QStringLiteral("menuArchivo"));
    QMenu* presu = ventana->findChild<QMenu*>(QStringLiteral("ExportPresu"));
    ASSERT_TRUE(archivo && presu);
    for (const char* nombre : {"ImprInforme", "ExportInformeRTF", "ExportPresuFIEBDC", "ExportPresuTEXTO", "ExportPresuRTF"}) {
        SCOPED_TRACE(nombre);
        espia->vistos.clear();
        // Chosen with the keyboard as a person would, through the submenu for the budgets.
        archivo->popup(ventana->mapToGlobal(QPoint(20, 20)));
        QMenu* menu = archivo;
        QAction* item = archivo->findChild<QAction*>(QString::fromLatin1(nombre));
        // The budget commands are reached as a user would reach them: the submenu's entry is made
        // active and the right arrow opens it. The choice is then made in the submenu, not in the
        // File menu.
        if (!item) {
            archivo->setActiveAction(presu->menuAction());
            QTest::keyClick(archivo, Qt::Key_Right);
            menu = presu;
            item = presu->findChild<QAction*>(QString::fromLatin1(nombre));
        }
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        menu->setActiveAction(item);
        // Set to zero just before the choice, so that the paints made while the menu was opening
        // do not count.
        pintura.veces = 0;
        QTest::keyClick(menu, Qt::Key_Return);
        // The command starts some time after the key press, so the event loop is run until the
        // first dialog has been noted or the wait runs out.
        QTRY_VERIFY(!espia->vistos.empty());
        // The first dialog is the one that matters: by then the menu must be gone and the window
        // painted at least once without it.
        EXPECT_FALSE(espia->vistos.front().first) << "menu still open";
        EXPECT_GT(espia->vistos.front().second, 0) << "window not painted";
    }
    qApp->removeEventFilter(&pintura);
    // Puts the fixture's dialogs back and destroys the spy, so espia must not be used from here
    // on.
    plataforma::InstalaDialogos(std::move(anterior));
}

TEST_F(Presupuesto, ReferencesOfAnotherCatalogueAreOfferedARefresh)
{
    ProductoDeOtroCatalogo();
    Trabaja(kId, {"Velmo_ActualizaReferencia=muere"});
    // The answer is queued before the command, which asks its question and ends within the call.
    // Cancel means that no request leaves at all.
    dialogos->Responde(plataforma::IDCANCEL);
    Dispara("ActExportPresuProyFIEBDC");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(447)});
    EXPECT_TRUE(Pedidos().empty());

    // No goes on with the budget and leaves the references as they are.
    dialogos->Responde(plataforma::IDNO);
    Dispara("ActExportPresuProyFIEBDC");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(447)});
    EXPECT_EQ(Pedidos(), std::vector<std::string>{"Velmo_ExportaPresupuesto|PP=1FE=0PL=3.50NR=0PR=Obra/Norte"});

    // Yes: the catalogue dies on the refresh, so there is no budget.
    dialogos->Responde(plataforma::IDYES);
    Dispara("ActExportPresuProyFIEBDC");
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(447), Texto(349)}));
    // The log holds the request from the No round and now the refresh. A third entry would mean
    // that the budget was sent although the refresh had failed.
    EXPECT_EQ(Pedidos().size(), 2u);
    EXPECT_EQ(Pedidos().back(), "Velmo_ActualizaReferencia|");
}

TEST_F(Presupuesto, TheFormatDialogOffersWhatTheWorkingCatalogueCanDo)
{
    Trabaja(kId);
    ::prueba::InstalaCatalogoPar(raiz.Ruta(), plataforma::FicheroWinIni(), VELMO_BUS_PEER,
                                 {"EUR_V_060101", "EUR_V_060101", Registro("EUR_V_060101")});
    // Two of these ids, kId and EUR_V_060101, are installed. For the uninstalled EUR_W_070101 and
    // EUR_Y_060101 the options stay visible but all except RTF are disabled, and the mark moves to
    // RTF. The last id has no export of its own, so RTF, which Velmo can write, is the single
    // option.
    struct Caso {
        const char* id;
        std::vector<std::string> visibles; // in order down the dialog
        std::vector<std::string> activas;
        const char* marcada;
    } casos[] = {
        {kId, {"rb_FIEBDC", "rb_TEXTO", "rb_RTF"}, {"rb_FIEBDC", "rb_TEXTO", "rb_RTF"}, "rb_FIEBDC"},
        {"EUR_W_070101", {"rb_FIEBDC", "rb_TEXTO", "rb_RTF"}, {"rb_RTF"}, "rb_RTF"}, // not installed
        {"EUR_V_060101", {"rb_FIEBDC_TEXTO", "rb_RTF"}, {"rb_FIEBDC_TEXTO", "rb_RTF"}, "rb_FIEBDC_TEXTO"},
        {"EUR_Y_060101", {"rb_FIEBDC_TEXTO", "rb_RTF"}, {"rb_RTF"}, "rb_RTF"},
        {"XXX_000", {"rb_RTF"}, {"rb_RTF"}, "rb_RTF"},
    };
    for (const Caso& c : casos) {
        PonCatalogoActual(c.id, "EUR", 2, 1, "Catálogo");
        TFormFormatoPresu d(ventana.get());
        // The options are set up by this call and not by the constructor alone, so it has to come
        // before any of them is read.
        d.PreparaOpciones();
        std::vector<std::pair<int, std::string>> visibles;
        std::vector<std::string> activas;
        std::string marcada;
        for (QRadioButton* rb : d.findChildren<QRadioButton*>()) {
            // The dialog is never shown, so isVisible() would be false throughout; isVisibleTo()
            // tells whether the button would appear with it.
            if (!rb->isVisibleTo(&d))
                continue;
            EXPECT_EQ(rb->x(), 8) << c.id;
            // The height goes first in the pair so that sorting puts the buttons in the order seen
            // on screen, whatever order findChildren gives.
            visibles.push_back({rb->y(), rb->objectName().toStdString()});
            if (rb->isEnabled())
                activas.push_back(rb->objectName().toStdString());
            if (rb->isChecked())
                marcada = rb->objectName().toStdString();
        }
        std::sort(visibles.begin(), visibles.end());
        std::vector<std::string> nombres;
        for (size_t i = 0; i < visibles.size(); ++i) {
            nombres.push_back(visibles[i].second);
            // Visible options close up from 40 in steps of 20, so three stand at 40, 60 and 80 and
            // two at 40 and 60: a hidden one leaves no gap.
            EXPECT_EQ(visibles[i].first, 40 + 20 * static_cast<int>(i)) << c.id;
        }
        EXPECT_EQ(nombres, c.visibles) << c.id;
        // Which options are enabled is compared as a set, so both sides are sorted.
        std::sort(activas.begin(), activas.end());
        auto esperadas = c.activas;
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(activas, esperadas) << c.id;
        EXPECT_EQ(marcada, c.marcada) << c.id;
        EXPECT_EQ(d.windowTitle().toStdString(), Texto(519));
    }

    // The choice read after the dialog: each option's format, -1 when cancelled.
    PonCatalogoActual(kId, "EUR", 2, 1, "Catálogo");
    // The empty name stands for leaving by Cancel: its first character is the terminating zero,
    // which sends it to the other branch.
    for (auto [opcion, formato] : {std::pair{"rb_FIEBDC", 0}, {"rb_TEXTO", 1}, {"rb_RTF", 2}, {"", -1}}) {
        TFormFormatoPresu d(ventana.get());
        d.PreparaOpciones();
        if (*opcion) {
            d.findChild<QRadioButton*>(QString::fromLatin1(opcion))->setChecked(true);
            d.bitbtAceptar->click();
        } else {
            d.bitbtCancelar->click();
        }
        EXPECT_EQ(d.FormatoElegido(), formato) << opcion;
    }
}

TEST_F(Presupuesto, TheToolBarButtonExportsInTheChosenFormat)
{
    Trabaja(kId);
    // The action is registered before the click, because the dialog is modal and the click does
    // not return until it has closed.
    AlAbrir<TFormFormatoPresu>([](TFormFormatoPresu& d) {
        d.rb_TEXTO->setChecked(true);
        d.bitbtAceptar->click();
    });
    ventana->findChild<QWidget*>(QStringLiteral("bitbtExportPresu"))->setFocus();
    qobject_cast<QAbstractButton*>(ventana->findChild<QWidget*>(QStringLiteral("bitbtExportPresu")))->click();
    EXPECT_EQ(Pedidos(), std::vector<std::string>{"Velmo_ExportaPresupuesto|PP=1FE=1PL=3.50NR=0PR=Obra/Norte"});
}

TEST_F(Presupuesto, TheChooserWindowExportsTheBudgetToo)
{
    Trabaja(kId);
    TFormProdPresel ventanaLista(ventana.get(), false, false, false, "");
    // A button with no caption: it shows the tool bar's budget picture.
    const QIcon barra = qobject_cast<QAbstractButton*>(ventana->findChild<QWidget*>(QStringLiteral("bitbtExportPresu")))->icon();
    ASSERT_FALSE(ventanaLista.bitbtExportarPresu->icon().isNull());
    // QIcon has no comparison of its own, so both pictures are drawn at the same size and compared
    // by their pixels.
    EXPECT_EQ(ventanaLista.bitbtExportarPresu->icon().pixmap(22).toImage(), barra.pixmap(22).toImage());
    // First round: cancelling the format dialog must send nothing.
    AlAbrir<TFormFormatoPresu>([](TFormFormatoPresu& d) { d.bitbtCancelar->click(); });
    ventanaLista.bitbtExportarPresu->click();
    EXPECT_TRUE(Pedidos().empty());
    // Accepting without choosing takes the option marked at the start, FIEBDC, hence FE=0. The
    // earlier AlAbrir served the earlier dialog, so it is set again.
    AlAbrir<TFormFormatoPresu>([](TFormFormatoPresu& d) { d.bitbtAceptar->click(); });
    ventanaLista.bitbtExportarPresu->click();
    EXPECT_EQ(Pedidos(), std::vector<std::string>{"Velmo_ExportaPresupuesto|PP=1FE=0PL=3.50NR=0PR=Obra/Norte"});
}

TEST_F(Presupuesto, WithoutACatalogueThatWritesItVelmoWritesTheProductList)
{
    // This catalogue cannot write a budget itself, so the RTF comes from Velmo and the user is
    // asked where to put it.
    PonCatalogoActual("XXX_000", "   ", 0, 0, "Sin precios");
    modulo.Bd().Ejecuta("INSERT INTO PRODUCTOS (Referencia, TipoDpVelmo, Utilizados, Vuvoriru) "
                        "VALUES ('REF-PRESU', 0, 2, 'XXX_000')");
    // The row was inserted behind the program's back, so the product base is loaded again before
    // the list is written.
    modulo.CargaBaseProductos();
    const fs::path carpeta = raiz / "documentos";
    fs::create_directories(carpeta);
    dialogos->EligeFichero(carpeta / "presupuesto.rtf");
    Dispara("ActExportPresuProyRTF");
    ASSERT_EQ(dialogos->ficheros.size(), 1u);
    // The slash of "Obra/Norte" becomes a hyphen in the proposed file name, as it would otherwise
    // be read as a folder.
    EXPECT_EQ(dialogos->ficheros[0].nombreInicial, Texto(505) + " Obra-Norte.rtf");
    EXPECT_EQ(dialogos->ficheros[0].titulo, Texto(435));
    EXPECT_EQ(Mensajes(), std::vector<std::string>{plataforma::FormatoC(Texto(436).c_str(),
                                                                         (carpeta / "presupuesto.rtf").c_str())});
    std::ifstream f(carpeta / "presupuesto.rtf");
    const std::string documento((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Starting with the RTF signature shows that it is a real document. The contents must have the
    // used reference and the project's name with its slash kept.
    EXPECT_EQ(documento.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(documento.find("REF-PRESU"), std::string::npos);
    EXPECT_NE(documento.find("Obra/Norte"), std::string::npos);

    // The next dialog opens in that folder; a document that cannot be written is told.
    const fs::path imposible = raiz / "no hay/presupuesto.rtf";
    // The folder "no hay" is never created, so the file cannot be opened for writing.
    dialogos->EligeFichero(imposible);
    Dispara("ActExportPresuProyRTF");
    ASSERT_EQ(dialogos->ficheros.size(), 2u);
    // The folder comes from the first export, which went well.
    EXPECT_EQ(dialogos->ficheros[1].carpetaInicial, carpeta);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{plataforma::FormatoC(Texto(442).c_str(), imposible.c_str())});

    // Cancelled: nothing written, nothing said.
    dialogos->EligeFichero(std::nullopt);
    Dispara("ActExportPresuProyRTF");
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Presupuesto, AnEditionThatWritesTheRtfBudgetIsAskedForIt)
{
    Trabaja(kId);
    Dispara("ActExportPresuProyRTF");
    // No file dialog here: the catalogue's program is asked for the document, with FE=2 for RTF.
    EXPECT_TRUE(dialogos->ficheros.empty());
    EXPECT_EQ(Pedidos(), std::vector<std::string>{"Velmo_ExportaPresupuesto|PP=1FE=2PL=3.50NR=0PR=Obra/Norte"});
}

TEST_F(Presupuesto, DiscontinuedReferencesDialog)
{
    PonCatalogoActual("EUR_000", "EUR", 2, 1, "Antiguo");
    {
        // The inner block destroys this dialog before the second one is opened.
        TFormRefDescatalogadas d(ventana.get());
        EXPECT_EQ(d.windowTitle().toStdString(), Texto(793));
        EXPECT_EQ(d.btBorrar->toolTip().toStdString(), Texto(796));
        d.btIgnorar->click();
        EXPECT_EQ(d.result(), 5);
        // The choice outlives the dialog: it is kept in a setting read through a free function,
        // not in the dialog's result alone.
        EXPECT_EQ(ObtenIgnorarRefDescatalogadas(), 1);
    }
    // Without the exchange file open nothing can be deleted.
    projectdb::CierraReferencias();
    TFormRefDescatalogadas d(ventana.get());
    // Deleting fails with two messages, and the dialog still closes with the delete button's
    // result, 1, which is not the 5 of ignoring.
    d.btBorrar->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(326), Texto(301)}));
    // Leaves the exchange file open again, as the test found it.
    projectdb::AbreReferencias();
}

} // namespace
} // namespace mainwindow::prueba
