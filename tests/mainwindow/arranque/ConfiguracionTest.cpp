/*
 * Checks the settings form, its technical page and the form for a missing catalogue against the
 * configuration file and the state in memory. Tests start the program through Arranque(), which
 * drops the start-up messages, then build a form, press its buttons or call its handlers, and
 * compare widgets, keys and project data. Catalogues and language files that the start must find
 * are put in place before it. Folder faults are injected, and page requests are caught by a
 * receiver inside the test.
 */
#include "EntornoArranque.h"

#include "common/Proyecto.h"
#include "mainwindow/TFormCatalogoNoDisponible.h"
#include "mainwindow/TFormConfigVelmo.h"
#include "mainwindow/TFormCongifGeneral.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/objetivos/TFrameLstNormativas.h"
#include "mainwindow/objetivos/TFrameObj.h"
#include "common/DatosGenerales.h"
#include "reports/formas/TFramePortadaInforme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include <functional>
#include <utility>

namespace mainwindow::prueba {

// Receives the pages the program asks the desktop to open.
class Navegador : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> abiertas;
public slots:
    // Called by name through QDesktopServices::setUrlHandler(), so it has to remain a slot that
    // takes a single QUrl.
    void Abre(const QUrl& url) { abiertas.push_back(url); }
};

namespace {

constexpr const char* kA = "EUR_A_070101";
constexpr const char* kB = "USD_B_080101";

class Configuracion : public EntornoArranque {
protected:
    // Starts the program and forgets the boxes it showed, so that tests can count their own
    // messages from zero. A failed start leaves this helper but not the calling test.
    void Arranque()
    {
        ASSERT_TRUE(Arranca());
        dialogos->mensajes.clear();
    }
};

TEST_F(Configuracion, DefaultCatalogueComboListsTheCataloguesFromTheLast)
{
    InstalaCatalogo(kA, "Catálogo A");
    InstalaCatalogo(kB, "Catálogo B");
    Clave("VERSION_CATALOGO_TRABAJO", kA);
    Arranque();
    TFormConfigVelmo f;
    QComboBox* combo = f.cbCatalogos();
    // Newest first: B, installed last, has index 0 and A index 1. The current index is 1 because
    // the key names A.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Catálogo B");
    EXPECT_EQ(combo->itemText(1).toStdString(), "Catálogo A");
    EXPECT_EQ(combo->currentIndex(), 1);

    // The default already: nothing is written.
    const std::string ini = raiz.Lee("win/win.ini");
    // Choosing the catalogue that is already the default must not rewrite the file, so its whole
    // text is compared.
    f.cbCatalogosChange(1);
    EXPECT_EQ(raiz.Lee("win/win.ini"), ini);

    // Another: remembered for new projects; the open project and the link keep theirs.
    f.cbCatalogosChange(0);
    EXPECT_EQ(Clave("VERSION_CATALOGO_TRABAJO"), kB);
    EXPECT_EQ(common::ObtenCatalogoTrabajo()->id, kB);
    EXPECT_EQ(ObtenCatalogoActual(), kA);
    EXPECT_EQ(common::ObtenProyectoActual()->catalogo->id, kA);
}

TEST_F(Configuracion, WithoutCataloguesTheComboSaysNotAvailableAndChangesNothing)
{
    Arranque();
    TFormConfigVelmo f;
    // The single entry is a notice and not a catalogue, yet it has index 0 like a real one.
    // Choosing it must not be taken for a catalogue.
    ASSERT_EQ(f.cbCatalogos()->count(), 1);
    EXPECT_EQ(f.cbCatalogos()->itemText(0).toStdString(), common::TextoPorId(352));
    const std::string ini = raiz.Lee("win/win.ini");
    f.cbCatalogosChange(0);
    EXPECT_EQ(raiz.Lee("win/win.ini"), ini);
}

TEST_F(Configuracion, EditingAnObjectiveSetDisablesTheOtherEditButtonsUntilItEnds)
{
    Arranque();
    TFormConfigVelmo f;
    TFrameLstNormativas* l = f.FrameLstNormativas();
    // The buttons that could begin a second change while one is open; they go off and on together.
    const std::vector<QPushButton*> otros{l->framObj->bitbtModif, l->bitbtNuevo, l->bitbtBorrar};
    // Gathers the three states in one vector, so a failure prints them side by side.
    auto habilitados = [&] {
        std::vector<bool> v;
        for (QPushButton* b : otros)
            v.push_back(b->isEnabled());
        return v;
    };
    const std::vector<bool> todos(3, true), ninguno(3, false);
    ASSERT_EQ(habilitados(), todos);

    l->framObj->bitbtModif->click();
    EXPECT_EQ(habilitados(), ninguno);

    // A set without a name is refused and its edit stays open.
    l->framObj->edNombre->clear();
    l->framObj->bitbtAceptar->click();
    // The refusal shows one box. The edit goes on, with Aceptar still enabled and the other
    // buttons still off.
    EXPECT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_TRUE(l->framObj->bitbtAceptar->isEnabled());
    EXPECT_EQ(habilitados(), ninguno);

    l->framObj->bitbtCancelar->click();
    EXPECT_EQ(habilitados(), todos);
}

TEST_F(Configuracion, TheCoverFrameEditsTheDefaultsForNewProjects)
{
    Arranque();
    // Set before the form is built, whose cover frame shows these data from the start.
    common::PonAutorPorDefecto(common::CreaDatosAutor("Ana", "Luces SA", "", "", "", "", ""));
    TFormConfigVelmo f;
    // Needed for the checks of isVisible(), which in Qt is true only while the ancestors are shown
    // as well.
    f.show();
    reports::TFramePortadaInforme* portada = f.FramePortadaInforme();
    EXPECT_EQ(portada->edEmpresa->text(), QStringLiteral("Luces SA"));
    TFrameLstNormativas* l = f.FrameLstNormativas();
    const std::vector<QPushButton*> otros{l->framObj->bitbtModif, l->bitbtNuevo, l->bitbtBorrar};

    portada->bitbtModif->click();
    // The highlight marks the cover as being edited and lasts as long as the edit does.
    EXPECT_TRUE(f.shBordeIzdo()->isVisible());
    for (QPushButton* b : otros)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    portada->edEmpresa->setText(QStringLiteral("Otra SL"));
    // Cancelling puts back the stored company and releases the other buttons.
    portada->bitbtCancelar->click();
    EXPECT_EQ(portada->edEmpresa->text(), QStringLiteral("Luces SA"));
    EXPECT_FALSE(f.shBordeIzdo()->isVisible());
    for (QPushButton* b : otros)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // Editing an objective set leaves the cover's Modificar off.
    l->framObj->bitbtModif->click();
    // The lock works in both directions: an open edit of an objective set also keeps the cover
    // from being edited.
    EXPECT_FALSE(portada->bitbtModif->isEnabled());
    l->framObj->bitbtCancelar->click();
    EXPECT_TRUE(portada->bitbtModif->isEnabled());

    portada->bitbtModif->click();
    portada->edEmpresa->setText(QStringLiteral("Otra SL"));
    portada->bitbtAceptar->click();
    EXPECT_TRUE(portada->bitbtModif->isVisible());
    for (QPushButton* b : otros)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    common::DatosAutor leido;
    // Read back from the file and not from the form, to show that the change was written. The
    // author's name, which was not edited, must survive the rewriting.
    ASSERT_TRUE(common::DecodificaAutor(raiz.Lee(common::FicheroAutorPorDefecto()), leido));
    EXPECT_EQ(leido.empresa, "Otra SL");
    EXPECT_EQ(leido.proyectista, "Ana");
    // A project made now takes its author data from the new defaults.
    common::ReiniciaProyectoActual();
    EXPECT_EQ(common::ObtenProyectoActual()->autor->empresa, "Otra SL");
    EXPECT_TRUE(dialogos->mensajes.empty());
}

TEST_F(Configuracion, TheCoverHighlightFramesTheCoverWholeWhileTheFormChanges)
{
    Arranque();
    TFormConfigVelmo f;
    f.show();
    reports::TFramePortadaInforme* portada = f.FramePortadaInforme();
    QWidget* borde = f.shBordeIzdo();
    portada->bitbtModif->click();
    // Each step moves or grows the cover frame after the highlight was placed.
    const std::vector<std::pair<const char*, std::function<void()>>> pasos{
        {"edit buttons shown", [] {}},
        {"form grown", [&] { f.resize(f.width() + 200, f.height() + 120); }},
        {"form shrunk back", [&] { f.resize(f.minimumSizeHint()); }},
    };
    for (const auto& [nombre, paso] : pasos) {
        paso();
        // Layout changes are applied through events, so these have to be handled before the
        // positions are measured.
        QCoreApplication::processEvents();
        // Three pixels beyond the cover on every side: a cover at (10, 10) of 100 by 50 needs a
        // highlight at (7, 7) of 106 by 56.
        EXPECT_EQ(borde->geometry(), portada->geometry().adjusted(-3, -3, 3, 3)) << nombre;
        // A child widget is clipped to its parent, so a highlight that reached outside would lose
        // part of its border.
        EXPECT_TRUE(borde->parentWidget()->rect().contains(borde->geometry())) << nombre;
    }
    portada->bitbtCancelar->click();
    EXPECT_TRUE(borde->isHidden());
}

// Every box of the objective set shows whole in the form as it first opens.
TEST_F(Configuracion, TheObjectiveSetShowsWhole)
{
    Arranque();
    TFormConfigVelmo f;
    f.show();
    QCoreApplication::processEvents();
    TFrameObj* obj = f.FrameLstNormativas()->framObj;
    for (QWidget* w : obj->findChildren<QWidget*>()) {
        // Widgets hidden on purpose have no place to check. Visibility is asked relative to the
        // form, not to the screen.
        if (!w->isVisibleTo(&f))
            continue;
        // Children hold positions relative to their own parent, so the corner is translated into
        // the form's coordinates before comparing.
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        EXPECT_TRUE(f.rect().contains(r)) << w->objectName().toStdString() << " runs out of the form";
    }
}

TEST_F(Configuracion, ProjectsFolderChange)
{
    Arranque();
    TFormConfigVelmo f;
    const std::string anterior = (raiz / "proys").string();
    ASSERT_EQ(f.edDirProyectos()->text().toStdString(), anterior);
    fs::create_directories(raiz / "nuevos");

    // Not writable: the invalid-folder dialog with 310; nothing changes.
    common::InyectaFalloSonda([&](common::PasoSonda paso, const fs::path& c) {
        return paso == common::PasoSonda::Escritura && c == raiz / "nuevos";
    });
    dialogos->EligeCarpeta(raiz / "nuevos");
    // The button pressed in the invalid-folder dialog; giving up there must leave the previous
    // folder in force.
    respuestasDirProy = {"bitbtCancelar"};
    f.bitbtCambiarDirProyClick();
    EXPECT_EQ(textosDirProy, std::vector<std::string>{common::TextoConValor(310, (raiz / "nuevos").string())});
    EXPECT_EQ(f.edDirProyectos()->text().toStdString(), anterior);
    EXPECT_EQ(Clave("DIRPROYECTOS"), anterior);
    EXPECT_EQ(common::ObtenDirProyectos(), raiz / "proys");

    // Usable: the projects folder, written, and told.
    common::InyectaFalloSonda({});
    dialogos->EligeCarpeta(raiz / "nuevos");
    f.bitbtCambiarDirProyClick();
    // The dialog refused above counts as the first. The second opens at `proys`, since the failed
    // attempt changed nothing.
    ASSERT_EQ(dialogos->carpetas.size(), 2u);
    EXPECT_EQ(dialogos->carpetas[1].titulo, common::TextoPorId(152));
    EXPECT_EQ(dialogos->carpetas[1].inicial, raiz / "proys");
    EXPECT_EQ(Clave("DIRPROYECTOS"), (raiz / "nuevos").string());
    EXPECT_EQ(common::ObtenDirProyectos(), raiz / "nuevos");
    EXPECT_EQ(f.edDirProyectos()->text().toStdString(), (raiz / "nuevos").string());
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoConValor(157, (raiz / "nuevos").string()));

    // Cancelled: nothing.
    f.bitbtCambiarDirProyClick();
    // Still the one message of the successful change: no folder was queued this time, so the
    // chooser comes back without a choice.
    EXPECT_EQ(dialogos->mensajes.size(), 1u);
}

TEST_F(Configuracion, TechnicalPageShowsTheKeysAndTheWorkingCatalogue)
{
    InstalaCatalogo(kA, "Catálogo A");
    Arranque();
    {
        // Built in a block of its own, so that this form is gone before the keys and folders
        // change. The form below is built anew and reads them again.
        TFormCongifGeneral f;
        EXPECT_EQ(f.Valor("lbDirTemporal")->text().toStdString(), (raiz / "tmp").string());
        EXPECT_EQ(f.Valor("lbVersCatalogo")->text().toStdString(), kA);
        EXPECT_EQ(f.Valor("lbPreciosCatalogo")->text().toStdString(), common::TextoPorId(353));
        EXPECT_EQ(f.Valor("lbDistLum")->text().toStdString(), (raiz / ("cat " + std::string(kA)) / "DISTLUM").string());
        EXPECT_EQ(f.Valor("lbProgCatalogo")->text().toStdString(), ProgramaCatalogo(kA));
        EXPECT_TRUE(f.Valor("lbPreciosCatalogo")->toolTip().isEmpty());
        EXPECT_EQ(f.Valor("lbUbicacion")->toolTip(), f.Valor("lbUbicacion")->text());
    }
    // A missing key, a missing distribution folder, a missing catalogue program.
    plataforma::BorraClaveIni(common::FicheroConfiguracion(), kSeccionOndix, "DIRTEMP");
    // One removal covers two cases, because the distribution folder and the catalogue's program
    // both go missing with it. The former falls back to the program's DATOS/FOTO, the latter to a
    // text.
    fs::remove_all(raiz / ("cat " + std::string(kA)));
    TFormCongifGeneral f;
    EXPECT_EQ(f.Valor("lbDirTemporal")->text().toStdString(), common::TextoPorId(274));
    EXPECT_EQ(f.Valor("lbDistLum")->text().toStdString(), (raiz / "prog/DATOS/FOTO").string());
    EXPECT_EQ(f.Valor("lbProgCatalogo")->text().toStdString(), common::TextoPorId(352));
}

TEST_F(Configuracion, DownloadPageInTheLanguageOfTheSettings)
{
    Arranque();
    // Setting and expected parameter: "fr" shows that case is ignored, while a language without a
    // page of its own ("DE") and an empty setting both give ES.
    const std::pair<const char*, const char*> casos[] = {{"fr", "FR"}, {"EN", "EN"}, {"DE", "ES"}, {"", "ES"}};
    for (const auto& [idioma, valor] : casos) {
        Clave("IDIOMA", idioma);
        const QUrl url = TFormCatalogoNoDisponible::PaginaDescarga();
        EXPECT_EQ(url.toString().toStdString(),
                  "http://" + common::TextoPorId(1180) + "/programas/descargacatalogo.asp?idioma=" + valor);
    }

    // A click on the address opens it.
    Navegador navegador;
    // Takes over the http scheme, so that the click reaches the receiver and no browser is opened.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &navegador, "Abre");
    Clave("IDIOMA", "fr");
    TFormCatalogoNoDisponible f;
    f.show();
    QLabel* web = f.findChild<QLabel*>(QStringLiteral("lbWeb"));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->text().toStdString(), common::TextoPorId(1180));
    const QPointF centro(web->width() / 2.0, web->height() / 2.0);
    // Just the release is sent, at the centre of the label. The held buttons are none, since at a
    // release Qt no longer counts the released one.
    QMouseEvent suelta(QEvent::MouseButtonRelease, centro, web->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(web, &suelta);
    // The receiver is local to this test, so the registration must not outlast it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // The event was sent directly and handled before sendEvent() returned, so the address can be
    // checked without waiting.
    ASSERT_EQ(navegador.abiertas.size(), 1u);
    EXPECT_TRUE(navegador.abiertas[0].toString().endsWith(QStringLiteral("idioma=FR")));
}

TEST_F(Configuracion, CatalogueUnavailableFormAppearsInTheLanguageInUse)
{
    fs::copy_file(fs::path(VELMO_BIN_DIR) / "velmo_en.lng", raiz / "prog/velmo_en.lng");
    Arranque();
    // Kept to prove further down that the change of language took effect; without it, the title
    // could match in the old language.
    const std::string espanol = common::TextoPorId(1178);
    const auto& tabla = common::ObtenTablaIdiomas();
    // CambiaIdioma() takes a position in the table, so English is looked up by code instead of
    // assuming its place.
    const auto en = std::find_if(tabla.begin(), tabla.end(), [](const common::Idioma& i) { return i.codigo == "EN"; });
    ASSERT_NE(en, tabla.end());
    common::CambiaIdioma(static_cast<int>(en - tabla.begin()));
    ASSERT_NE(common::TextoPorId(1178), espanol);

    TFormCatalogoNoDisponible* f = programa->CatalogoNoDisponible();
    // The form was built during the start, before the language changed, so showing it has to bring
    // its texts up to date.
    f->show();
    EXPECT_EQ(f->windowTitle().toStdString(), common::TextoPorId(1178));
    f->hide();
}

} // namespace
} // namespace mainwindow::prueba

#include "ConfiguracionTest.moc"
