// The products palette in the running program: its choice and its placed-products list open
// the preselected-products window installed at start-up, and its sheet button reaches the
// working catalogue.
#include "EntornoArranque.h"

#include "mainwindow/TFormProdPresel.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "mainwindow/TFrameProdPresel.h"
#include "planedit/PaletaProductos.h"
#include "planedit/TFormPaletaProductos.h"
#include "planedit/TFormTrabajo.h"
#include "planedit/TFormVenProductos.h"
#include "projectdb/BaseProductos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace mainwindow::prueba {
namespace {

// Id under which the peer is registered and titled; each log line it writes begins with this id.
constexpr const char* kId = "EUR_A_070101";

// Fixture that adds a running catalogue peer and an open palette to the start environment. SetUp
// goes from peer to program to palette, and TearDown undoes it before the base class drops the
// program folder.
class PaletaPrograma : public EntornoArranque {
protected:
    void SetUp() override
    {
        // Goes first because InstalaCatalogo writes its script under the root folder and its keys
        // into the settings file, both of which the base class prepares.
        EntornoArranque::SetUp();
        catalogo = std::make_unique<::prueba::Proceso>(InstalaCatalogo(kId, "Catálogo A").string(),
                                                       std::vector<std::string>{});
        // The catalogue window has to exist before Arranca, so that the program starts with its
        // catalogue already running.
        ASSERT_TRUE(::prueba::EsperaVentana(kClaseCatalogo, kId));
        ASSERT_TRUE(Arranca());
        // A box left over from the start would stay in the list and upset the tests that later
        // compare it with an exact content.
        ASSERT_TRUE(dialogos->mensajes.empty()) << ::testing::PrintToString(Textos());
        // The name is set so that the placed-products test can look for it in the window title.
        common::ObtenPlanoActual()->nombre = "Sótano";
        common::ObtenPlanoActual()->registrado = 1;
        trabajo = planedit::ObtenFormTrabajo();
        ASSERT_NE(trabajo, nullptr);
        trabajo->MuestraVenProductos();
        paleta = dynamic_cast<planedit::TFormPaletaProductos*>(trabajo->PaletaProductos());
        ASSERT_NE(paleta, nullptr);
        paleta->ActualizaPaleta();
    }
    void TearDown() override
    {
        // The choice is kept outside the fixture, so it is dropped here and the next test begins
        // with none.
        planedit::QuitaProductoElegido();
        programa.reset();
        catalogo.reset();
        ::prueba::MataProgramasDelBus();
        EntornoArranque::TearDown();
    }

    // Clicks the button and looks at the modal window it opens before closing it.
    template <class F>
    void AlAbrir(QAbstractButton* boton, F mira)
    {
        // Tells a click that opened the window from one that opened nothing. Without it the checks
        // in mira could be skipped and the test would still pass.
        bool visto = false;
        // Queued before the click because click() does not return while the modal window is open:
        // the timer fires inside that window's own event loop. The captures by reference hold
        // because this function is still waiting in click() at that moment, and reject() is what
        // lets it go on.
        QTimer::singleShot(0, boton, [&] {
            auto* d = dynamic_cast<TFormProdPresel*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            visto = true;
            mira(*d);
            d->reject();
        });
        boton->click();
        EXPECT_TRUE(visto);
    }

    std::unique_ptr<::prueba::Proceso> catalogo;
    // Borrowed pointers, looked up again by each SetUp; the fixture does not delete them.
    planedit::TFormTrabajo* trabajo = nullptr;
    planedit::TFormPaletaProductos* paleta = nullptr;
};

TEST_F(PaletaPrograma, ChoosingAReferenceOpensThePreselectedProductsOfTheProject)
{
    // With nothing chosen yet the panel shows text 561, which is the state this click starts from.
    ASSERT_EQ(paleta->PanelDibujo->text(), QString::fromStdString(common::TextoPorId(561)));
    AlAbrir(paleta->PanelDibujo, [](TFormProdPresel& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromStdString(common::TextoPorId(526)));
        EXPECT_TRUE(d.FrameProdPresel1()->bitbtUbicar->isVisibleTo(&d));
        // An empty plan id means the list of the whole project; the placed-products button gives
        // the id of the current plan instead.
        EXPECT_TRUE(d.FrameProdPresel1()->ObtenIdPlano().empty());
    });
    // Closed without a choice: nothing chosen and no placing.
    EXPECT_EQ(planedit::ProductoElegido(), nullptr);
    auto* ventana = static_cast<planedit::TFormVenProductos*>(trabajo->VenProductos());
    EXPECT_EQ(ventana->Modo(), planedit::ModoInactivo);
}

TEST_F(PaletaPrograma, PlacedProductsAreShownWithoutAnythingToChooseOrChange)
{
    AlAbrir(paleta->bitbtUbicadosPlano, [](TFormProdPresel& d) {
        TFrameProdPresel* f = d.FrameProdPresel1();
        EXPECT_EQ(f->ObtenIdPlano(), common::ObtenPlanoActual()->id);
        EXPECT_TRUE(f->SoloUbicables());
        // indexOf gives -1 when the text is missing, so the plan name may stand anywhere in the
        // title.
        EXPECT_NE(d.windowTitle().indexOf(QString::fromUtf8("Sótano")), -1);
        // Ticked but hidden: the filter is in force and the user has no box with which to lift it.
        EXPECT_TRUE(f->checkOcultarNoUtilizados->isChecked());
        EXPECT_FALSE(f->checkOcultarNoUtilizados->isVisibleTo(&d));
        // The element type is spelled out because the buttons are handled through their common
        // base, QWidget. The object name in the failure text tells which one was visible.
        for (QWidget* w : std::initializer_list<QWidget*>{f->bibtGuardarPreseleccionados, f->bitbtAnadir,
                                                          f->bitbtUbicar, f->bitbtActualizarDatos,
                                                          f->bitbtModifCantidad, f->bitbtnBorrarProd,
                                                          f->bitbtBorrarNoUsadas, d.bitbtExportarPresu})
            EXPECT_FALSE(w->isVisibleTo(&d)) << w->objectName().toStdString();
        EXPECT_FALSE(f->cbCatalogos->isEnabled());
        EXPECT_TRUE(d.bitbtCerrar->isVisibleTo(&d));
    });
    EXPECT_EQ(planedit::ProductoElegido(), nullptr);
}

TEST_F(PaletaPrograma, TheSheetButtonAsksTheWorkingCatalogue)
{
    auto producto = std::make_unique<projectdb::Producto>();
    // The list entry and the chosen product carry the same reference, and Vuvoriru holds the id of
    // the catalogue whose log is read below.
    producto->Referencia = "LUM 7+KIT";
    producto->Vuvoriru = kId;
    // The list takes ownership, so producto is null from here on.
    common::InsertaFinalLista(projectdb::ObtenListaProductos(), std::move(producto));
    common::ProductoColocado elegido;
    elegido.referencia = "LUM 7+KIT";
    planedit::PonProductoElegido(elegido);
    ASSERT_TRUE(paleta->bitbtVerFicha->isEnabled());

    paleta->bitbtVerFicha->click();
    EXPECT_TRUE(dialogos->mensajes.empty()) << ::testing::PrintToString(Textos());
    const auto registro = ::prueba::LeeLineas(Registro(kId));
    // The peer logs id, message and text separated by bars. The expected line is
    // EUR_A_070101|VerFichaCatalogo|LUM 7+KIT, so the space and the plus sign must arrive
    // unchanged.
    EXPECT_NE(std::find(registro.begin(), registro.end(), std::string(kId) + "|VerFichaCatalogo|LUM 7+KIT"),
              registro.end())
        << ::testing::PrintToString(registro);

    // A catalogue that went is started again; one that cannot be started is told.
    catalogo.reset();
    // Ending the peer takes its window away and deleting the script takes away the means to start
    // it again. The second click can then only end in box 349, and comparing the whole list also
    // proves that no other box came with it.
    fs::remove(raiz / ("cat " + std::string(kId)) / "catalogo.sh");
    paleta->bitbtVerFicha->click();
    ASSERT_EQ(Textos(), std::vector<std::string>{common::TextoPorId(349)});
}

} // namespace
} // namespace mainwindow::prueba
