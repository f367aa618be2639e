#include "NavegadorArrancado.h"

#include "catalogue/browse/IntercambioRefLum.h"
#include "catalogue/browse/ModeloRefLum.h"
#include "catalogue/browse/ModeloRejilla.h"
#include "catalogue/browse/TAccesorios.h"
#include "catalogue/browse/TEntradaOndix.h"
#include "catalogue/browse/TValorCondicion.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "catalogue/documents/ImpresionPresupuesto.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "catalogue/core/CatalogoBrenhart.h"
#include "common/Textos.h"
#include "gui/SistemaImpresionFalso.h"
#include "plataforma/impresion/PartesPdf.h"
#include "reports/printer/ConfImpresora.h"
#include "reports/printer/ImpresoraGuardada.h"
#include "common/FormatoNumero.h"
#include "gui/TextosCortados.h"
#include "projectdb/ListasDbf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <functional>
#include <set>
#include <fstream>

using namespace catalogue;

namespace {

// The linked browser on the demo catalogue, with an exchange file and Velmo's message window.
class Enlazado : public NavegadorArrancado
{
protected:
    // The grid's cursor on that reference, and the panel loaded as the timer would.
    void Ve(TEntradaOndix& e, const std::string& referencia)
    {
        const plataforma::Resultado& r = e.Modelo()->ObtenResultado();
        const int c = r.IndiceCampo("Referencia");
        for (int f = 0; f < r.NumRegistros(); ++f)
            if (r.En(f, c).ComoTexto() == referencia) {
                e.dbgProductos->setCurrentIndex(e.Modelo()->index(f, 0));
                e.tVerReferenciaTimer();
                return;
            }
        FAIL() << referencia << " is not in the grid";
    }
    // Chooses the accessory whose reference begins so in the modal selection window.
    void Elige(TEntradaOndix& e, const QString& referencia)
    {
        QTimer::singleShot(0, [referencia] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* v = dynamic_cast<TAccesorios*>(w);
                if (!v || !v->isVisible() || v->Modo != "Seleccion")
                    continue;
                auto* m = v->dbgListaAccesorios->model();
                for (int f = 0; f < m->rowCount(); ++f)
                    if (m->index(f, 0).data().toString().startsWith(referencia)) {
                        v->dbgListaAccesorios->setCurrentIndex(m->index(f, 0));
                        v->ComparaYCarga();
                    }
                v->btnSeleccionarClick();
            }
        });
        e.btnAgregarClick();
    }
    std::vector<std::string> Referencias(const TEntradaOndix& e)
    {
        std::vector<std::string> v;
        for (const auto& a : e.Conjunto().Accesorios())
            v.push_back(a.ReferenciaCompleta);
        return v;
    }
    std::vector<std::string> Vista(const TEntradaOndix& e)
    {
        std::vector<std::string> v;
        for (const auto& f : e.ModeloIntercambio()->Filas())
            v.push_back(f.Referencia);
        return v;
    }
    std::string Actual(const TEntradaOndix& e)
    {
        const auto f = e.FilaActualRefLum();
        return f ? f->referencia : std::string("-");
    }
    void SeleccionaRefLum(TEntradaOndix& e, const std::string& referencia)
    {
        const auto& filas = e.ModeloIntercambio()->Filas();
        for (size_t i = 0; i < filas.size(); ++i)
            if (filas[i].Referencia == referencia)
                e.dbgRefLum->setCurrentIndex(e.ModeloIntercambio()->index(static_cast<int>(i), 0));
        ASSERT_EQ(Actual(e), referencia);
    }
    long Relees() const { return std::count(respuestas.begin(), respuestas.end(), "ReleeCatalogo"); }
    std::string Texto(const plataforma::TablaDbf& t, int r, const char* campo)
    {
        return t.TextoONulo(r, t.IndiceCampo(campo)).value_or("");
    }
    double Numero(const plataforma::TablaDbf& t, int r, const char* campo) { return t.Real(r, t.IndiceCampo(campo)); }
    std::string Flujo(double v) { return common::FormateaNumero("#####", v, common::SeparadoresSistema()); }
};

TEST_F(Enlazado, ThePanelFollowsTheCursorOnceTheKeysPause)
{
    EscribeRefLum({});
    TEntradaOndix e;
    e.show();
    ASSERT_GT(e.Modelo()->rowCount(), 5);
    EXPECT_EQ(e.CodProductoPanel(), 0);
    e.dbgProductosEnter();
    EXPECT_EQ(e.CargasPanel(), 1);
    EXPECT_EQ(e.CodProductoPanel(), e.EnteroFila(0, "CodProducto"));
    EXPECT_EQ(e.pcFicha->currentWidget(), e.tsReferencia);
    EXPECT_TRUE(e.tVerReferencia->isActive());

    // Three down presses load nothing; the pause loads the row the cursor stopped on, once.
    e.dbgProductos->setCurrentIndex(e.Modelo()->index(0, 0));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(e.dbgProductos, Qt::Key_Down);
    EXPECT_EQ(e.CargasPanel(), 1);
    EXPECT_TRUE(e.tVerReferencia->isActive());
    e.tVerReferenciaTimer();
    e.tVerReferenciaTimer();
    EXPECT_EQ(e.CargasPanel(), 2);
    EXPECT_EQ(e.CodProductoPanel(), e.EnteroFila(3, "CodProducto"));

    // The sheet: reference with the finish identifiers, finishes, flux, price as a number.
    Ve(e, "NV-100-1");
    EXPECT_TRUE(e.edReferencia->text().startsWith("NV-100-1 ("));
    EXPECT_FALSE(e.findChild<QComboBox*>("cbAcabado1")->isHidden());
    EXPECT_TRUE(e.findChild<QComboBox*>("cbAcabado3")->isHidden());
    EXPECT_FALSE(e.edFlujoEmerg->text().isEmpty());
    EXPECT_FLOAT_EQ(e.Ficha().Precio(), Precio("NV-100-1"));
    EXPECT_FALSE(e.memDescripcion->toPlainText().isEmpty());
    EXPECT_TRUE(e.pcFicha->isTabVisible(e.pcFicha->indexOf(e.tsFotometria)));
    EXPECT_EQ(e.CodigosArticulo(), "1(1,7,0,10,0,0,0,0)");
    e.close();
    EXPECT_FALSE(e.tVerReferencia->isActive());
}

// A search and a change of family move the cursor while the grid is out of focus: the panel
// follows the row once it rests, and the arrow passes the highlighted row, also at once.
TEST_F(Enlazado, TheArrowPassesTheHighlightedArticleWhateverMovedTheCursor)
{
    EscribeRefLum({});
    TEntradaOndix e;
    e.show();
    Ve(e, "NV-100-1");
    auto referenciaActual = [&e] {
        const plataforma::Resultado& r = e.Modelo()->ObtenResultado();
        return r.En(e.dbgProductos->currentIndex().row(), r.IndiceCampo("Referencia")).ComoTexto();
    };
    auto codigoActual = [&e] { return e.EnteroFila(e.dbgProductos->currentIndex().row(), "CodProducto"); };

    // From the grid to the search box, as the user goes: the grid's own timer stops.
    e.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    e.dbgProductos->setFocus();
    e.edBusqueda->setFocus();
    ASSERT_FALSE(e.tVerReferencia->isActive());
    for (const char* c = "NV-245"; *c; ++c)
        QTest::keyClick(e.edBusqueda, *c);
    ASSERT_EQ(referenciaActual().substr(0, 6), "NV-245");
    QTest::qWaitFor([&] { return e.CodProductoPanel() == codigoActual(); }, 3000);
    EXPECT_EQ(e.CodProductoPanel(), codigoActual());
    EXPECT_TRUE(e.edReferencia->text().startsWith(QString::fromStdString(referenciaActual())));
    // Out of the grid the timer makes its one step and rests.
    EXPECT_FALSE(e.tVerReferencia->isActive());
    e.btnPasarReferencia->click();
    EXPECT_EQ(Texto(LeeRefLum(), 0, "REFERENCIA").substr(0, 6), "NV-245");

    // Another family from the Productos menu, and the arrow before the pause is over.
    for (QAction* a : e.findChildren<QAction*>())
        if (a->objectName().startsWith("CTACTM_") && !a->objectName().contains("_27_") && !a->menu()) {
            e.ActionMenuProductosExecute(a);
            if (e.Modelo()->rowCount() > 0)
                break;
        }
    ASSERT_GT(e.Modelo()->rowCount(), 0);
    const std::string primera = referenciaActual();
    ASSERT_NE(primera.substr(0, 6), "NV-245");
    e.btnPasarReferencia->click();
    const plataforma::TablaDbf t = LeeRefLum();
    ASSERT_EQ(t.NumVivos(), 2);
    EXPECT_EQ(Texto(t, 1, "REFERENCIA").substr(0, primera.size()), primera);
    EXPECT_EQ(e.CodProductoPanel(), codigoActual());
}

TEST_F(Enlazado, AnUnreadablePhotoBeepsAndHiddenPricesPassNoPrice)
{
    const plataforma::Resultado foto = ProductosMDB().dbProductos().Consulta(
        "SELECT Fotos.Path, Fotos.Fichero FROM Productos, Fotos WHERE Productos.CodFoto = Fotos.CodFoto AND "
        "Productos.Referencia = 'NV-100-1'");
    ASSERT_EQ(foto.NumRegistros(), 1);
    {
        std::ofstream f(RutaImagenCatalogo(foto.En(0, 0), foto.En(0, 1)), std::ios::binary | std::ios::trunc);
        f << "no es un JPEG";
    }
    ObtenConfiguracion().Precios = false;
    EscribeRefLum({});
    TEntradaOndix e;
    e.show();
    Ve(e, "NV-100-1");
    EXPECT_TRUE(e.iFoto->isHidden());
    EXPECT_EQ(dialogos->pitidos.size(), 1u);
    // The rest of the sheet is there; no tariff, no set price.
    EXPECT_FALSE(e.edFlujoEmerg->text().isEmpty());
    EXPECT_FALSE(e.pcFicha->isTabVisible(e.pcFicha->indexOf(e.tsTarifa)));
    EXPECT_TRUE(e.edConjuntoPrecio->isHidden());
    EXPECT_EQ(e.PrecioConjunto(), 0.0f);
    e.PasaARefLum(false);
    EXPECT_EQ(Numero(LeeRefLum(), 0, "PRICE"), 0);
    // The next article with a photo shows it again.
    e.ActionTodosLosProductosExecute();
    Ve(e, "ST-160-1");
    EXPECT_FALSE(e.iFoto->isHidden());
}

TEST_F(Enlazado, ASetComposedPassedShownAndLoadedBack)
{
    EscribeRefLum({});
    TEntradaOndix e;
    e.show();
    Ve(e, "NV-100-1");
    EXPECT_FALSE(e.ActionImprimirConjunto->isEnabled());
    EXPECT_FALSE(e.btnPasarConjunto->isEnabled());
    Elige(e, "KM-01");
    Elige(e, "DF-01");
    Elige(e, "JWD-01");
    Elige(e, "DF-01"); // already there: ignored
    const auto refs = Referencias(e);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0].substr(0, 5), "DF-01");
    EXPECT_EQ(refs[1].substr(0, 6), "JWD-01");
    EXPECT_EQ(refs[2].substr(0, 5), "KM-01");
    EXPECT_TRUE(e.ActionImprimirConjunto->isEnabled());
    EXPECT_TRUE(e.btnPasarConjunto->isEnabled());
    // One row per accessory and an empty one after them.
    EXPECT_EQ(e.sgConjuntoAccesorios->rowCount(), 4);
    EXPECT_EQ(e.sgConjuntoAccesorios->item(2, 0)->text().toStdString(), refs[2]);
    EXPECT_EQ(e.sgConjuntoAccesorios->item(3, 0), nullptr);
    const std::string referencia = e.edReferencia->text().toStdString() + " + " + refs[0] + " + " + refs[1] + " + " + refs[2];
    EXPECT_EQ(e.edReferenciaConjunto->text().toStdString(), referencia);
    EXPECT_EQ(e.CodigosConjunto(), "1(1,7,0,10,0,0,0,0)+908(1,0,0,0,0,0,0,0)+904(1,0,0,0,0,0,0,0)+909(1,0,0,0,0,0,0,0)");
    // DF-01 alone alters the flux; the price adds every accessory's.
    const double flujo = e.Ficha().FlujoEmerg() * 0.95;
    EXPECT_EQ(e.edConjuntoFlujoEmerg->text().toStdString(), Flujo(flujo));
    EXPECT_FLOAT_EQ(e.PrecioConjunto(), 52.5f + 8.0f + 4.0f + 11.0f);
    EXPECT_FALSE(e.iConjuntoCPolar->isHidden());
    EXPECT_TRUE(e.pcFicha->isTabVisible(e.pcFicha->indexOf(e.tsFotometriaConjunto)));

    // The article passed twice gives one row and one announcement; then the set.
    e.PasaARefLum(false);
    e.PasaARefLum(false);
    EXPECT_EQ(Relees(), 1);
    e.PasaARefLum(true);
    EXPECT_EQ(Relees(), 2);
    ASSERT_EQ(Vista(e).size(), 2u);
    EXPECT_EQ(Actual(e), referencia);
    EXPECT_EQ(e.ModeloIntercambio()->data(e.ModeloIntercambio()->index(1, 1), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::black));
    {
        const plataforma::TablaDbf t = LeeRefLum();
        ASSERT_EQ(t.NumRegistros(), 2);
        EXPECT_EQ(Texto(t, 1, "REFERENCIA"), referencia);
        EXPECT_EQ(Texto(t, 1, "CODIGOS"), e.CodigosConjunto());
        EXPECT_EQ(Texto(t, 1, "CATALOGO"), ObtenConfiguracion().Identificacion);
        EXPECT_EQ(Texto(t, 1, "FABRICANTE"), "Brenhart");
        EXPECT_EQ(Texto(t, 1, "CALCULABLE"), "true");
        EXPECT_NEAR(Numero(t, 1, "PRICE"), 75.5, 1e-4);
        EXPECT_NEAR(Numero(t, 1, "LUMENEMERG"), std::round(flujo), 0.5);
        EXPECT_EQ(Numero(t, 1, "FLUJOROTUL"), -1);
        EXPECT_EQ(Numero(t, 1, "CONROTULO"), 1); // "+ JWD-01"
        EXPECT_EQ(Numero(t, 0, "CONROTULO"), 0);
        // DF-01 leads the article's distribution 1 to 2.
        EXPECT_EQ(Texto(t, 0, "FICHTARVE"), "BRH0001.DAT");
        EXPECT_EQ(Texto(t, 1, "FICHTARVE"), "BRH0002.DAT");
        EXPECT_EQ(Texto(t, 1, "FICHTARVEP"), "0");
    }
    // Velmo's readers and dbfdump read it back.
    EXPECT_EQ(projectdb::NumReferenciasBase(RefLum()), 2);
    EXPECT_EQ(projectdb::CompruebaEstructuraBase(RefLum()), 0);
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(("dbfdump -m '" + RefLum().string() + "' 2>&1").c_str(), "r"), pclose);
    std::string volcado;
    for (int c; p && (c = fgetc(p.get())) != EOF;)
        volcado += static_cast<char>(c);
    EXPECT_NE(volcado.find("909(1,0,0,0,0,0,0,0)"), std::string::npos) << volcado;

    // Removing one, then all.
    e.sgConjuntoAccesorios->setCurrentCell(1, 0);
    e.btnBorrarClick();
    EXPECT_EQ(Referencias(e).size(), 2u);
    e.sgConjuntoAccesorios->setCurrentCell(2, 0); // the empty row: nothing
    e.btnBorrarClick();
    EXPECT_EQ(Referencias(e).size(), 2u);
    e.btnBorrarTodosClick();
    EXPECT_TRUE(e.Conjunto().Vacio());
    EXPECT_FALSE(e.ActionExportarConjuntoRTF->isEnabled());
    EXPECT_EQ(e.edReferenciaConjunto->text(), e.edReferencia->text());

    // The set's row loaded back elsewhere in the grid: article and accessories again.
    Ve(e, "NV-245-1");
    SeleccionaRefLum(e, referencia);
    e.btnInformaReferenciaClick();
    EXPECT_EQ(e.CodProductoPanel(), 1);
    EXPECT_EQ(Referencias(e), refs);
    EXPECT_EQ(e.CodigosConjunto(), Texto(LeeRefLum(), 1, "CODIGOS"));
    EXPECT_TRUE(e.btnPasarConjunto->isEnabled());
    EXPECT_TRUE(dialogos->mensajes.empty());

    // F8 prints the set, through one print dialog.
    plataforma::PreparacionImpresora pdf;
    pdf.fichero = dir / "conjunto.pdf";
    dialogos->EligeImpresora(pdf);
    e.ActionImprimirConjuntoExecute();
    PreparaTrabajoImpresion();
    EXPECT_EQ(DestinoCatalogo().fichero.string(), pdf.fichero.string());
    PonImpresoraCatalogo(nullptr);
}

TEST_F(Enlazado, SheetAndBudgetCommandsWorkOnThePanelAndTheExchangeFile)
{
    EscribeRefLum({{"NV-100-1 (B, 1H, 230)", "1(1,7,0,10,0,0,0,0)", 2}});
    TEntradaOndix e;
    e.show();
    Ve(e, "NV-100-1");
    // The panel's article, whatever rows the grid has selected.
    for (int f : {3, 4})
        e.dbgProductos->selectionModel()->select(e.Modelo()->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", dir / "ficha.pdf", 1, 1});
    e.ActionImprimirFichasTecnicasExecute();
    e.ActionExportarFichasTecnicasRTFExecute();
    auto Llamada = [this](const std::string& texto) {
        return std::count_if(interfaz->llamadas.begin(), interfaz->llamadas.end(),
                             [&](const std::string& l) { return l.find(texto) != std::string::npos; });
    };
    EXPECT_EQ(Llamada("ImprimeFichaTecnica 1 0"), 1);
    EXPECT_EQ(Llamada("ExportaFichaTecnicaRTF 1 0"), 1);

    // The budget of the rows in use, with the fixed parameter texts.
    e.ActionImprimirPresupuestoExecute();
    EXPECT_EQ(Llamada("ImprimePresupuesto"), 1);
    EXPECT_EQ(Llamada(" NP=1PL=0.00PR= "), 1);
    e.sbExportarFIEClick();
    EXPECT_EQ(Llamada("PP=0FE=0PR=VelmoFIEBDC-3"), 1);
    e.sbExportarTXTClick();
    EXPECT_EQ(Llamada("PP=0FE=1PR=VelmoFIEBDC-3"), 1);
    dialogos->EligeFichero(dir / "presupuesto.rtf");
    e.sbExportarRTFClick();
    EXPECT_EQ(Llamada("ExportaPresupuestoRTF"), 1);
    EXPECT_EQ(Llamada("PP=1FE=2PL=35.60NR=3PR=VelmoPresupuesto"), 1);
}

// The catalogue's own printer layer behind the fake windows: the print seam and the dialogs
// decide where the budget goes.
class InterfazConImpresora : public InterfazFalsa
{
public:
    bool PonImpresora(const reports::ConfImpresora* conf) override
    {
        InterfazFalsa::PonImpresora(conf);
        return PonImpresoraCatalogo(conf);
    }
    bool EligeImpresora() override
    {
        InterfazFalsa::EligeImpresora();
        return EligeImpresoraCatalogo();
    }
    bool EligeImpresoraDesde(const reports::ConfImpresora* conf) override
    {
        InterfazFalsa::EligeImpresoraDesde(conf);
        return EligeImpresoraCatalogoDesde(conf);
    }
    void ImprimePresupuesto(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                            const std::string& parametros, int total) override
    {
        InterfazFalsa::ImprimePresupuesto(articulos, accesorios, parametros, total);
        catalogue::ImprimePresupuesto(articulos, accesorios, parametros, total);
    }
};

// With Velmo's stored printer and the print service down, the browser's budget says so and
// opens the print dialog on that printer, where a PDF file is chosen (cancelled: nothing is
// printed); the stored printer stays. Velmo's own request goes where Velmo chose, and a job
// not taken says why in the interface's language.
TEST_F(Enlazado, WithThePrintServiceDownTheBudgetSaysSoAndPrintsToTheFileChosen)
{
    EscribeRefLum({{"NV-100-1 (B, 1H, 230)", "1(1,7,0,10,0,0,0,0)", 2}});
    auto conImpresora = std::make_unique<InterfazConImpresora>();
    interfaz = conImpresora.get();
    InstalaInterfaz(std::move(conImpresora));
    reports::ModoImpresora modo;
    modo.nombreDispositivo = "Laser";
    ASSERT_EQ(reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Laser", ""}), 0);
    const std::string guardada = reports::ConfImpresora::LineaGuardada("ONDIX", "IMPRESORA");
    ImpresionFalsa sistema;
    sistema->responde = false;
    TEntradaOndix e;
    e.show();

    const auto pdf = dir / "presupuesto.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    e.ActionImprimirPresupuestoExecute();
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(1186));
    ASSERT_EQ(dialogos->impresoras.size(), 1u);
    EXPECT_EQ(dialogos->impresoras[0].impresora, "Laser");
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(reports::ConfImpresora::LineaGuardada("ONDIX", "IMPRESORA"), guardada);

    dialogos->EligeImpresora(std::nullopt);
    e.ActionImprimirPresupuestoExecute();
    EXPECT_EQ(dialogos->mensajes.size(), 2u);
    EXPECT_EQ(dialogos->impresoras.size(), 2u);
    EXPECT_EQ(std::count(interfaz->llamadas.begin(), interfaz->llamadas.end(), "EligeImpresora"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "presupuesto_2.pdf"));

    const struct {
        bool responde;
        const char* motivo;
    } casos[] = {
        {false, "El servicio de impresión no responde."},
        {true, "El servicio de impresión no ha aceptado el trabajo."},
    };
    for (const auto& c : casos) {
        sistema->responde = c.responde;
        sistema->acepta = false;
        sistema->motivoRechazo.clear();
        dialogos->mensajes.clear();
        TCatalogoBrenhart::ImprimePresupuestoProyecto("NP=3PL=0.00PR=Obra");
        ASSERT_EQ(dialogos->mensajes.size(), 1u) << c.motivo;
        EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(108) + "\n\n" + c.motivo);
    }
    EXPECT_EQ(dialogos->impresoras.size(), 2u);
    EXPECT_TRUE(sistema->trabajos.empty());
    PonImpresoraCatalogo(nullptr);
}

// While Velmo prints to a PDF file (its job waiting at a question), the browser's budget is a
// job of its own: its own dialog, started from the printer kept outside Velmo's job, and
// nothing printed beside Velmo's file for Velmo to join. Once Velmo's job ends, the budget
// goes to the kept set-up as before.
TEST_F(Enlazado, TheBudgetPrintedDuringVelmosPrintToAFileIsAJobOfItsOwn)
{
    EscribeRefLum({{"NV-100-1 (B, 1H, 230)", "1(1,7,0,10,0,0,0,0)", 2}});
    auto conImpresora = std::make_unique<InterfazConImpresora>();
    interfaz = conImpresora.get();
    InstalaInterfaz(std::move(conImpresora));
    ImpresionFalsa sistema;
    sistema->porDefecto = "Laser";
    TEntradaOndix e;
    e.show();
    const struct {
        bool responde;            // the print service, while Velmo chooses its file
        const char* inicio;       // the printer the browser's dialog starts on
    } casos[] = {{true, "Laser"}, {false, "Oficina"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        sistema->impresoras = {"Laser", "Oficina"};
        reports::ModoImpresora modo;
        modo.nombreDispositivo = "Oficina";
        ASSERT_EQ(reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Oficina", ""}), 0);
        dialogos->impresoras.clear();
        interfaz->llamadas.clear();
        const auto informe = dir / (std::string("informe_") + (c.responde ? "1" : "2") + ".pdf");
        const auto propio = dir / (std::string("presupuesto_") + (c.responde ? "1" : "2") + ".pdf");
        {
            sistema->responde = c.responde;
            QPrinter impresora(QPrinter::HighResolution);
            dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", informe, 1, 1});
            const reports::ImpresoraElegida trabajo = reports::EligeImpresoraGuardada(impresora, {});
            ASSERT_EQ(trabajo.eleccion, reports::EleccionImpresora::Elegida);
            plataforma::PartesPdf partes(informe);
            sistema->responde = true;

            dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", propio, 1, 1});
            e.ActionImprimirPresupuestoExecute();
            ASSERT_EQ(dialogos->impresoras.size(), 2u);
            EXPECT_EQ(dialogos->impresoras[1].impresora, c.inicio);
            EXPECT_TRUE(dialogos->impresoras[1].fichero.empty());
            EXPECT_TRUE(std::filesystem::exists(propio));
            EXPECT_EQ(partes.Nuevas(), std::vector<std::filesystem::path>{});
        }
        // Velmo's job over: its file is the kept printer (service up) or the one before is back.
        e.ActionImprimirPresupuestoExecute();
        EXPECT_EQ(dialogos->impresoras.size(), 2u);
        EXPECT_EQ(std::count(interfaz->llamadas.begin(), interfaz->llamadas.end(), "EligeImpresora"), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "informe_1_2.pdf"));
    EXPECT_EQ(sistema->trabajos.size(), 1u);
    PonImpresoraCatalogo(nullptr);
}

// Velmo's request leaves its PDF file as the catalogue's set-up; while Velmo's job still
// writes that file, a print command of the catalogue's own opens its dialog on the printer
// kept outside the job (the default printer, the key holding the file), and a dialog
// cancelled leaves the set-up as it was.
TEST_F(Enlazado, TheCataloguesOwnPrintDialogDuringVelmosPrintToAFileStartsOutsideItsFile)
{
    ImpresionFalsa sistema;
    sistema->porDefecto = "Laser";
    sistema->impresoras = {"Laser", "Oficina"};
    reports::ModoImpresora modo;
    modo.nombreDispositivo = "Oficina";
    ASSERT_EQ(reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Oficina", ""}), 0);
    const auto informe = dir / "informe.pdf";
    {
        QPrinter impresora(QPrinter::HighResolution);
        dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", informe, 1, 1});
        const reports::ImpresoraElegida trabajo = reports::EligeImpresoraGuardada(impresora, {});
        ASSERT_EQ(trabajo.eleccion, reports::EleccionImpresora::Elegida);
        reports::ConfImpresora deVelmo;
        ASSERT_EQ(deVelmo.Lee("ONDIX", "IMPRESORA"), 0);
        ASSERT_TRUE(PonImpresoraCatalogo(&deVelmo));
        ASSERT_EQ(DestinoCatalogo().fichero, informe);

        dialogos->impresoras.clear();
        EXPECT_FALSE(EligeImpresoraCatalogo());
        EXPECT_FALSE(EligeImpresoraCatalogoDesde(nullptr));
        ASSERT_EQ(dialogos->impresoras.size(), 2u);
        EXPECT_EQ(dialogos->impresoras[0].impresora, "Laser");
        EXPECT_TRUE(dialogos->impresoras[0].fichero.empty());
        EXPECT_EQ(DestinoCatalogo().fichero, informe);
    }
    PonImpresoraCatalogo(nullptr);
}

TEST_F(Enlazado, AnotherCataloguesRowIsTakenOverOnlyWhenUnusedOrConfirmed)
{
    TEntradaOndix e;
    // Rows of another catalogue (no identifier) draw red.
    EscribeRefLum({{"NV-100-1 (B, 1H, 230)", "1(1,7,0,10,0,0,0,0)", 0}, {"NV-245-1 (B, 1H, 230)", "2(1,7,0,10,0,0,0,0)", 2}});
    e.show();
    ASSERT_EQ(Vista(e).size(), 2u);
    EXPECT_EQ(e.ModeloIntercambio()->data(e.ModeloIntercambio()->index(0, 1), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    Ve(e, "NV-100-1");
    ASSERT_EQ(e.edReferencia->text(), "NV-100-1 (B, 1H, 230)");
    e.PasaARefLum(false);
    EXPECT_TRUE(dialogos->mensajes.empty());
    EXPECT_EQ(Relees(), 1);
    EXPECT_EQ(Texto(LeeRefLum(), 0, "CATALOGO"), ObtenConfiguracion().Identificacion);
    EXPECT_EQ(LeeRefLum().NumVivos(), 2);

    Ve(e, "NV-245-1");
    dialogos->Responde(plataforma::IDNO);
    e.PasaARefLum(false);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, TextoIdioma(211));
    EXPECT_EQ(Texto(LeeRefLum(), 1, "CATALOGO"), "");
    EXPECT_EQ(Relees(), 1);
    dialogos->Responde(plataforma::IDYES);
    e.PasaARefLum(false);
    EXPECT_EQ(Texto(LeeRefLum(), 1, "CATALOGO"), ObtenConfiguracion().Identificacion);
    EXPECT_EQ(Numero(LeeRefLum(), 1, "UTILIZADAS"), 0);
    EXPECT_EQ(Relees(), 2);
}

TEST_F(Enlazado, DeletingUnusedRowsAlwaysAnnouncesAndKeepsACursor)
{
    EscribeRefLum({{"A", "1(0)", 0}, {"B", "2(0)", 0}, {"C", "3(0)", 2}, {"D", "4(0)", 0}});
    TEntradaOndix e;
    e.show();
    ASSERT_EQ(Vista(e), (std::vector<std::string>{"A", "B", "C", "D"}));
    // The last row goes: the cursor on the one before it.
    SeleccionaRefLum(e, "D");
    e.btnBorrarNoUsadaClick();
    EXPECT_EQ(Vista(e), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Actual(e), "C");
    // A row in use stays, and Velmo hears of it all the same.
    e.btnBorrarNoUsadaClick();
    EXPECT_EQ(Vista(e).size(), 3u);
    EXPECT_EQ(Relees(), 2);
    SeleccionaRefLum(e, "A");
    e.btnBorrarNoUsadaClick();
    EXPECT_EQ(Actual(e), "B");
    e.btnBorrarNoUsadasClick();
    EXPECT_EQ(Vista(e), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Relees(), 4);
    EXPECT_EQ(LeeRefLum().NumVivos(), 1);

    EscribeRefLum({{"Solo", "1(0)", 0}});
    e.AbreRefLum();
    e.btnBorrarNoUsadaClick();
    EXPECT_TRUE(Vista(e).empty());
    EXPECT_FALSE(e.FilaActualRefLum());
    EXPECT_EQ(Relees(), 5);
}

TEST_F(Enlazado, LoadingARowBackSelectsItsFinishesAndRebuildsItsSet)
{
    EscribeRefLum({{"NV-100-1 (N) + KM-01 (B)", "1(2,7,0,10,0,0,0,0)+909(1,0,0,0,0,0,0,0)", 1},
                   {"NV-100-1 + KM-04 (B) + DF-01", "1(1,7)+912(1,0,0,0,0,0,0,0)+9x(", 1},
                   {"ZZ-1 (B)", "777(1,0,0,0,0,0,0,0)", 1}});
    TEntradaOndix e;
    e.show();
    Ve(e, "NV-245-1");
    SeleccionaRefLum(e, "NV-100-1 (N) + KM-01 (B)");
    e.btnInformaReferenciaClick();
    EXPECT_EQ(e.CodProductoPanel(), 1);
    EXPECT_EQ(e.CodigosArticulo(), "1(2,7,0,10,0,0,0,0)");
    EXPECT_TRUE(e.edReferencia->text().startsWith("NV-100-1 (N"));
    EXPECT_EQ(e.findChild<QComboBox*>("cbAcabado1")->currentData().toInt(), 2);
    ASSERT_EQ(e.Conjunto().Accesorios().size(), 1u);
    EXPECT_EQ(e.Conjunto().Accesorios()[0].ReferenciaCompleta, "KM-01 (B)");
    EXPECT_EQ(e.Conjunto().Accesorios()[0].CodProducto, 909);
    EXPECT_EQ(e.Conjunto().Accesorios()[0].CodAcabado[0], 1);
    // The restored finish gives the article its surcharge, as a user's choice would.
    EXPECT_FLOAT_EQ(e.Ficha().Precio(), 52.5f + 3.5f);
    EXPECT_TRUE(dialogos->mensajes.empty());

    // A codes text cut short: the accessory before the unreadable piece stays.
    SeleccionaRefLum(e, "NV-100-1 + KM-04 (B) + DF-01");
    e.btnInformaReferenciaClick();
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, TextoIdioma(391) + ": DF-01");
    ASSERT_EQ(e.Conjunto().Accesorios().size(), 1u);
    EXPECT_EQ(e.Conjunto().Accesorios()[0].CodProducto, 912);

    // An article the catalogue lacks: told, and the grid stays where it was.
    const int fila = e.dbgProductos->currentIndex().row();
    SeleccionaRefLum(e, "ZZ-1 (B)");
    e.btnInformaReferenciaClick();
    ASSERT_EQ(dialogos->mensajes.size(), 2u);
    EXPECT_EQ(dialogos->mensajes[1].texto, TextoIdioma(390));
    EXPECT_EQ(e.dbgProductos->currentIndex().row(), fila);
}

TEST_F(Enlazado, AtItsFirstSizeEveryToolButtonHeadingAndFamilyIsThereToRead)
{
    EscribeRefLum({});
    TEntradaOndix e;
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    // Every tool button is on a bar, none in the "more" menu of a bar too short for it.
    const auto barras = e.findChildren<QToolBar*>();
    ASSERT_FALSE(barras.empty());
    for (QToolBar* barra : barras)
        for (QAction* a : barra->actions())
            if (!a->isSeparator())
                EXPECT_TRUE(barra->widgetForAction(a)->isVisible()) << a->objectName().toStdString();
    // On a laptop's screen the window stands within the screen's free area, as wide as it
    // was drawn.
    const QRect libre = e.screen()->availableGeometry();
    ASSERT_LT(libre.height(), 760) << "the browser's tests run on a 1280 x 720 screen";
    EXPECT_LE(e.height(), libre.height());
    EXPECT_EQ(e.width(), 1000);
    // The exchange grid's headings are whole, the reference has its 281 pixels and the
    // three columns are all in view.
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(e.dbgRefLum->columnWidth(c), e.dbgRefLum->horizontalHeader()->sectionSizeHint(c)) << c;
    EXPECT_GE(e.dbgRefLum->columnWidth(1), 281);
    EXPECT_LE(e.dbgRefLum->columnWidth(0) + e.dbgRefLum->columnWidth(1) + e.dbgRefLum->columnWidth(2),
              e.dbgRefLum->viewport()->width());
    // No family menu holds two items of the same caption.
    std::function<void(QMenu*)> Revisa = [&](QMenu* menu) {
        std::set<QString> vistos;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            EXPECT_TRUE(vistos.insert(a->text()).second) << menu->title().toStdString() << ": " << a->text().toStdString();
            if (a->menu())
                Revisa(a->menu());
        }
    };
    Revisa(e.menuProductos);
}

// The linked browser with an exchange row and an article with a set, on each page of its
// panel, in Spanish and in English: every text shows whole.
TEST_F(Enlazado, EveryTextShowsWholeOnEveryPageInBothLanguages)
{
    EscribeRefLum({{"NV-100-1 (B, 1H, 230)", std::nullopt, 2, 100}});
    std::vector<std::string> cortados;
    for (const char* idioma : {"ES", "EN"}) {
        catalogue::CargaIdioma(idioma);
        TEntradaOndix e;
        e.show();
        Ve(e, "NV-100-1");
        Elige(e, "KM-01");
        ASSERT_EQ(Referencias(e).size(), 1u);
        for (const std::string& c : TextosCortadosEnCadaPagina(e))
            cortados.push_back(std::string(idioma) + ": " + c);
    }
    catalogue::CargaIdioma("ES");
    EXPECT_EQ(cortados, std::vector<std::string>{});
}

TEST_F(Enlazado, WithoutAnExchangeFileEachCommandOfThePanelSaysSoAndDoesNothing)
{
    TEntradaOndix e;
    e.show();
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, TextoIdioma(393));
    EXPECT_EQ(e.ModeloIntercambio()->rowCount(), 0);
    Ve(e, "NV-100-1");
    const std::function<void()> ordenes[] = {
        [&] { e.btnPasarReferencia->click(); },
        [&] { e.btnBorrarNoUsadas->click(); },
        [&] { e.btnInformaReferencia->click(); },
        [&] { e.ActionImprimirPresupuestoExecute(); },
        [&] { e.sbExportarFIEClick(); },
        [&] { e.sbExportarTXTClick(); },
        [&] { e.sbExportarRTFClick(); },
    };
    for (size_t i = 0; i < std::size(ordenes); ++i) {
        ordenes[i]();
        ASSERT_EQ(dialogos->mensajes.size(), i + 2) << i;
        EXPECT_EQ(dialogos->mensajes.back().texto, TextoIdioma(393)) << i;
        EXPECT_EQ(dialogos->mensajes.back().titulo, TextoIdioma(392)) << i;
    }
    EXPECT_FALSE(std::filesystem::exists(RefLum()));
    EXPECT_EQ(std::count_if(interfaz->llamadas.begin(), interfaz->llamadas.end(),
                            [](const std::string& l) { return l.find("Presupuesto") != std::string::npos; }),
              0);
    EXPECT_EQ(Relees(), 0);

    // Once Velmo has made the file, the arrow passes the article.
    EscribeRefLum({});
    e.btnPasarReferencia->click();
    EXPECT_EQ(dialogos->mensajes.size(), std::size(ordenes) + 1);
    EXPECT_EQ(LeeRefLum().NumVivos(), 1);
    EXPECT_EQ(Relees(), 1);
}

TEST_F(Enlazado, AnExchangeFileCutShortIsRefusedAndNeverWrittenOver)
{
    EscribeRefLum({{"A", "1(0)", 0}, {"B", "2(0)", 0}});
    std::string bytes;
    {
        std::ifstream in(RefLum(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header still declares two rows; the file ends inside the second.
    bytes.resize(bytes.size() - 10);
    {
        std::ofstream out(RefLum(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const std::string leer = "No se puede leer " + RefLum().string();
    TEntradaOndix e;
    e.show();
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, leer);
    EXPECT_EQ(e.ModeloIntercambio()->rowCount(), 0);
    Ve(e, "NV-100-1");
    e.btnPasarReferencia->click();
    ASSERT_EQ(dialogos->mensajes.size(), 2u);
    EXPECT_EQ(dialogos->mensajes[1].texto, leer);
    e.btnBorrarNoUsadas->click();
    ASSERT_EQ(dialogos->mensajes.size(), 3u);
    EXPECT_EQ(dialogos->mensajes[2].texto, leer);
    std::ifstream in(RefLum(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    EXPECT_EQ(Relees(), 0);
}

// --- the exchange file's rows ---

class FicheroRefLum : public EntornoCatalogo
{
protected:
    std::filesystem::path Fichero() const { return dir / "REFLUM.DBF"; }
    void Crea(bool conCatalogo = true)
    {
        std::vector<plataforma::CampoDbf> campos;
        for (const auto& c : projectdb::CamposLumpres())
            if (conCatalogo || c.nombre != "CATALOGO")
                campos.push_back(c);
        ASSERT_TRUE(plataforma::TablaDbf::Crea(Fichero(), campos));
    }
    PasoRefLum Paso(const std::string& referencia)
    {
        PasoRefLum p;
        p.Referencia = referencia;
        p.Codigos = "1(1,0,0,0,0,0,0,0)";
        p.LumenEmerg = 1234.4;
        p.Price = 1234.5f;
        return p;
    }
};

TEST_F(FicheroRefLum, SignedSetsAndTheCatalogueColumn)
{
    Crea();
    const std::pair<const char*, int> casos[] = {
        {"NV-1 + QX-10", 1}, {"NV-2 + ZV-10 (B)", 1}, {"NV-3 (B) + JWD-01", 1}, {"NV-4 QX-10", 0}, {"NV-5 +QX-10", 0}};
    for (const auto& [referencia, rotulo] : casos)
        EXPECT_EQ(PasaARefLum(Fichero(), Paso(referencia), "EUR_1", {}), ResultadoPaso::Escrito) << referencia;
    const auto t = plataforma::TablaDbf::Abre(Fichero());
    for (int r = 0; r < t->NumRegistros(); ++r)
        EXPECT_EQ(t->Entero(r, t->IndiceCampo("CONROTULO")), casos[r].second) << casos[r].first;
    EXPECT_NEAR(t->Real(0, t->IndiceCampo("PRICE")), 1234.5, 1e-4);
    EXPECT_EQ(t->Entero(0, t->IndiceCampo("LUMENEMERG")), 1234);

    // The same reference in another case is this catalogue's row already.
    EXPECT_EQ(PasaARefLum(Fichero(), Paso("nv-1 + qx-10"), "EUR_1", {}), ResultadoPaso::Existe);
    // Another catalogue's unused row is taken over without a question.
    EXPECT_EQ(PasaARefLum(Fichero(), Paso("NV-1 + QX-10"), "EUR_2", [] { ADD_FAILURE(); return false; }),
              ResultadoPaso::Escrito);

    // Without the catalogue column no existing row is written over.
    Crea(false);
    EXPECT_EQ(PasaARefLum(Fichero(), Paso("A"), "EUR_1", {}), ResultadoPaso::Escrito);
    EXPECT_EQ(PasaARefLum(Fichero(), Paso("A"), "EUR_2", [] { return true; }), ResultadoPaso::Existe);
    EXPECT_EQ(plataforma::TablaDbf::Abre(Fichero())->NumVivos(), 1);
}

} // namespace
