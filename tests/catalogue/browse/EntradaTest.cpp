#include "NavegadorArrancado.h"

#include "catalogue/browse/ModeloRejilla.h"
#include "catalogue/core/Abreviaturas.h"
#include "catalogue/browse/TAccesorios.h"
#include "catalogue/browse/TEntrada.h"
#include "catalogue/browse/TEntradaOndix.h"
#include "catalogue/browse/TValorCondicion.h"
#include "catalogue/documents/AcercaDe.h"
#include "catalogue/documents/Exportacion.h"
#include "catalogue/documents/FichaTecnica.h"
#include "catalogue/documents/Foto.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "core/LimiteEscritura.h"
#include "core/TextoPdf.h"
#include "gui/PdfConTexto.h"
#include "gui/SistemaImpresionFalso.h"
#include "gui/TextosCortados.h"
#include "reports/printer/TrabajoFallido.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

using namespace catalogue;

namespace {

// The demo catalogue started with a fake of the other windows and the value dialog.
class Navegador : public NavegadorArrancado
{
protected:
    // A change to the demo catalogue, which the program opens read-only.
    void Modifica(const std::string& sql)
    {
        catalogue::ProductosMDB().DataModuleDestroy();
        {
            plataforma::BaseDatos db;
            db.Abre(Programa() / "Productos.mdb");
            db.Ejecuta(sql);
        }
        ASSERT_TRUE(catalogue::ProductosMDB().DataModuleCreate());
    }
    std::vector<std::string> Columna(TEntrada& e, const char* campo)
    {
        std::vector<std::string> v;
        const plataforma::Resultado& r = e.Modelo()->ObtenResultado();
        const int c = r.IndiceCampo(campo);
        for (int f = 0; f < r.NumRegistros(); ++f)
            v.push_back(r.En(f, c).ComoTexto());
        return v;
    }
    std::string Actual(TEntrada& e, const char* campo = "Referencia")
    {
        const int f = e.dbgProductos->currentIndex().row();
        return f < 0 ? std::string() : Columna(e, campo).at(f);
    }
    QAction* Item(QMenu* menu, const QString& nombre)
    {
        for (QAction* a : menu->actions()) {
            if (a->objectName() == nombre)
                return a;
            if (QAction* b = a->menu() ? Item(a->menu(), nombre) : nullptr)
                return b;
        }
        return nullptr;
    }
    // Rows added to the selection.
    void Selecciona(TEntrada& e, std::initializer_list<int> filas)
    {
        for (int f : filas)
            e.dbgProductos->selectionModel()->select(e.Modelo()->index(f, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Another fake of the other windows in place of the fixture's.
    template <class Falsa>
    void Instala()
    {
        auto falsa = std::make_unique<Falsa>();
        interfaz = falsa.get();
        InstalaInterfaz(std::move(falsa));
    }
    // Answers the value dialog the next time it is shown.
    void Responde(const QString& texto)
    {
        QTimer::singleShot(0, [this, texto] {
            valor->edValorCondicion->setText(texto);
            valor->btnAcertarValorCondicion->click();
        });
    }
    void Teclea(TEntrada& e, const char* texto)
    {
        for (const char* c = texto; *c; ++c)
            QTest::keyClick(e.edBusqueda, *c);
    }
};

TEST_F(Navegador, StandAloneStartsOnTheDefaultFamilyAndBrowses)
{
    TEntradaCatalogo e;
    e.show();
    // The group item itself, named after its first material type.
    EXPECT_EQ(e.txtTiposArticulo->text(), "Luminarias de emergencia");
    ASSERT_GT(e.Modelo()->rowCount(), 5);
    EXPECT_EQ(e.Modelo()->headerData(0, Qt::Horizontal).toString(), "Referencia");
    const auto refs = Columna(e, "Referencia");
    EXPECT_TRUE(std::is_sorted(refs.begin(), refs.end()));
    EXPECT_EQ(e.cbBuscarPor->currentText(), "Referencia del producto");

    // Family items: a group of several material types has a submenu; equal names form one group.
    QAction* grupo = Item(e.menuProductos, "CTACTM_27_239");
    ASSERT_TRUE(grupo && grupo->menu());
    EXPECT_TRUE(Item(e.menuProductos, "CTACTM_27_240"));
    EXPECT_TRUE(Item(e.popupTiposArticulo, "CTACTMPop_27_240"));
    QAction* balizas90 = Item(e.menuProductos, "CTACTM_90_242");
    QAction* balizas109 = Item(e.menuProductos, "CTACTM_109_244");
    ASSERT_TRUE(balizas90 && balizas109);
    EXPECT_EQ(balizas90->parent(), balizas109->parent());

    // A family picked.
    QAction* proyectores = Item(e.menuProductos, "CTACTM_33_239");
    ASSERT_TRUE(proyectores);
    proyectores->trigger();
    EXPECT_EQ(e.txtTiposArticulo->text(), "Proyectores de emergencia");
    for (const std::string& r : Columna(e, "Referencia"))
        EXPECT_EQ(r.substr(0, 2), "FC");

    // A leaf of a group: "group : material".
    Item(grupo->menu(), "CTACTM_27_239")->trigger();
    EXPECT_EQ(e.txtTiposArticulo->text(), "Luminarias de emergencia : Luminarias");
    EXPECT_EQ(e.lblTiposArticulo->text().toStdString(), EspaciaTexto("Luminarias de emergencia : Luminarias"));

    // Search column by title click: stand-alone order "search,first".
    const int flujo = 4; // Referencia, Descripcion, Funcionamiento, Formato, Flujo
    e.dbg_otcProductos(flujo);
    EXPECT_EQ(e.cbBuscarPor->currentText(), "Flujo en emergencia (lm)");
    EXPECT_EQ(e.Consulta().Ordenacion, "CaracLuminarias.FlujoEmergencia,Productos.Referencia");
    EXPECT_EQ(e.Modelo()->Resaltada(), flujo);
    EXPECT_NE(e.SentenciaActual().find(" Order by CaracLuminarias.FlujoEmergencia,Productos.Referencia"),
              std::string::npos);

    // Numeric search: digits move to the first value not less; a letter is dropped.
    Teclea(e, "1");
    EXPECT_EQ(e.edBusqueda->text(), "1");
    Teclea(e, "25");
    EXPECT_EQ(e.edBusqueda->text(), "125");
    const int fila = e.dbgProductos->currentIndex().row();
    EXPECT_GE(std::stod(Actual(e, "FlujoEmergencia")), 125.0);
    ASSERT_GT(fila, 0);
    EXPECT_LT(std::stod(Columna(e, "FlujoEmergencia")[fila - 1]), 125.0);
    Teclea(e, "x");
    EXPECT_EQ(e.edBusqueda->text(), "125");

    // Text search on the reference, ignoring case; an unmatched character is dropped.
    e.cbBuscarPor->setCurrentIndex(0);
    e.cbBuscarPorChange(0);
    EXPECT_EQ(e.Consulta().Ordenacion, "Productos.Referencia,Productos.Referencia");
    Teclea(e, "st-1");
    EXPECT_EQ(e.edBusqueda->text(), "st-1");
    EXPECT_EQ(Actual(e).substr(0, 4), "ST-1");
    Teclea(e, "Q");
    EXPECT_EQ(e.edBusqueda->text(), "st-1");
}

// The browser on every family, and the small windows, in Spanish and in English: no label,
// button, option, group title or column head shows part of its text.
TEST_F(Navegador, EveryTextShowsWholeOnEveryFamilyInBothLanguages)
{
    std::vector<std::string> cortados;
    auto mira = [&cortados](QWidget& w, const std::string& donde) {
        w.show();
        QApplication::processEvents();
        for (const std::string& c : TextosCortados(w))
            cortados.push_back(donde + ": " + c);
    };
    for (const char* idioma : {"ES", "EN"}) {
        catalogue::CargaIdioma(idioma);
        TEntradaCatalogo e;
        mira(e, idioma);
        for (QAction* a : e.menuProductos->findChildren<QAction*>())
            if (a->objectName().startsWith("CTACTM_") && !a->menu()) {
                a->trigger();
                mira(e, std::string(idioma) + " " + a->objectName().toStdString());
            }
        TfrmAcercaDe acerca;
        mira(acerca, std::string(idioma) + " about");
        TfrmExportacion exportacion;
        mira(exportacion, std::string(idioma) + " export");
        mira(*valor, std::string(idioma) + " value");
    }
    catalogue::CargaIdioma("ES");
    EXPECT_EQ(cortados, std::vector<std::string>{});
}

TEST_F(Navegador, TheRowTitlesMarkTheCurrentRowAndAFamilyStandsOnItsFirst)
{
    TEntradaCatalogo e;
    e.show();
    auto Marcadas = [&e] {
        std::vector<int> r;
        for (int f = 0; f < e.Modelo()->rowCount(); ++f)
            if (e.Modelo()->headerData(f, Qt::Vertical).toString() == QStringLiteral("\u25B6"))
                r.push_back(f);
        return r;
    };
    e.edBusqueda->setFocus();
    Teclea(e, "nv-12");
    const int fila = e.dbgProductos->currentIndex().row();
    ASSERT_GT(fila, 0);
    EXPECT_EQ(Marcadas(), std::vector<int>{fila});
    EXPECT_EQ(e.Modelo()->headerData(fila - 1, Qt::Vertical).toInt(), fila); // the others keep their number
    // Another family stands on its first row, which the sheet command then takes.
    Item(e.menuProductos, "CTACTM_33_239")->trigger();
    EXPECT_EQ(e.dbgProductos->currentIndex().row(), 0);
    EXPECT_EQ(Marcadas(), std::vector<int>{0});
    e.ActionVerFichasTecnicasExecute();
    ASSERT_EQ(FichasAbiertas().size(), 1u);
    EXPECT_EQ(FichasAbiertas()[0]->Nombre(), "FichaCodProducto" + std::to_string(Codigo(Columna(e, "Referencia")[0])));
}

TEST_F(Navegador, FiltersByValueNumberAndText)
{
    TEntradaCatalogo e;
    e.show();
    const int todos = e.Modelo()->rowCount();
    std::unique_ptr<QMenu> menu = e.MenuFiltro();
    ASSERT_TRUE(menu);
    // Columns in view order: Referencia (text), Descripcion (text), Funcionamiento (values)...
    QAction* funcionamiento = Item(menu.get(), "Campo2");
    ASSERT_TRUE(funcionamiento && funcionamiento->menu());
    EXPECT_EQ(funcionamiento->text(), "Modo de funcionamiento  ");
    QAction* permanente = nullptr;
    for (QAction* a : funcionamiento->menu()->actions())
        if (a->text() == "Permanente")
            permanente = a;
    ASSERT_TRUE(permanente);
    e.chbExacto->setChecked(true);
    permanente->trigger();
    ASSERT_EQ(e.lbCondiciones->count(), 1);
    EXPECT_EQ(e.lbCondiciones->item(0)->text(), "Modo de funcionamiento='Permanente'");
    const auto modos = Columna(e, "Funcionamiento");
    EXPECT_LT(static_cast<int>(modos.size()), todos);
    for (const std::string& m : modos)
        EXPECT_EQ(m, "Permanente");

    // Chained: the field with the condition still offers its other values; not chained, all.
    menu = e.MenuFiltro();
    EXPECT_GE(Item(menu.get(), "Campo2")->menu()->actions().size(), 2);

    // A numeric condition through the value dialog; a value that is not wholly a number is said,
    // adds nothing and is asked for again with what was typed.
    menu = e.MenuFiltro();
    QAction* mayor = Item(Item(menu.get(), "Campo4")->menu(), "mayorIgual");
    ASSERT_TRUE(mayor);
    QString otraVez;
    QTimer::singleShot(0, [this, &otraVez] {
        valor->edValorCondicion->setText("1,5x");
        valor->btnAcertarValorCondicion->click();
        QTimer::singleShot(20, [this, &otraVez] {
            otraVez = valor->edValorCondicion->text();
            valor->edValorCondicion->setText("150");
            valor->btnAcertarValorCondicion->click();
        });
    });
    e.ActionSelecionarValorExecute(mayor);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, catalogue::TextoIdioma(222));
    EXPECT_FALSE(dialogos->mensajes[0].texto.empty());
    EXPECT_EQ(otraVez, "1,5x");
    ASSERT_EQ(e.lbCondiciones->count(), 2);
    EXPECT_EQ(e.lbCondiciones->item(1)->text(), "Flujo en emergencia (lm) >= 150");
    for (const std::string& f : Columna(e, "FlujoEmergencia"))
        EXPECT_GE(std::stod(f), 150.0);
    // A cancelled dialog adds nothing.
    QTimer::singleShot(0, [this] { valor->btnCancelarValorCondicion->click(); });
    e.ActionSelecionarValorExecute(mayor);
    EXPECT_EQ(e.lbCondiciones->count(), 2);

    // The first removed: the second stays; clear all gives the family back.
    e.lbCondiciones->setCurrentRow(0);
    e.btnBorrarFiltroClick();
    ASSERT_EQ(e.lbCondiciones->count(), 1);
    EXPECT_EQ(e.Consulta().Filtro, "CaracLuminarias.FlujoEmergencia >= ?");
    e.btnBorrarFiltrosClick();
    EXPECT_EQ(e.Consulta().Filtro, "");
    EXPECT_EQ(e.SentenciaActual().find(" AND  Order"), std::string::npos);
    EXPECT_EQ(e.Modelo()->rowCount(), todos);

    // A family choice starts without conditions.
    Responde("150");
    e.ActionSelecionarValorExecute(Item(Item(e.MenuFiltro().get(), "Campo4")->menu(), "mayorIgual"));
    EXPECT_EQ(e.lbCondiciones->count(), 1);
    e.ActionTodosLosProductosExecute();
    EXPECT_EQ(e.lbCondiciones->count(), 0);
    EXPECT_TRUE(e.Consulta().Filtro.empty());
}

TEST_F(Navegador, TextConditionWithAQuoteMatchesTheStoredText)
{
    Modifica("UPDATE Productos SET Descripcion = 'Nova d''Or' WHERE Referencia = 'NV-100-1'");
    TEntradaCatalogo e;
    e.show();
    std::unique_ptr<QMenu> menu = e.MenuFiltro();
    QAction* contiene = Item(Item(menu.get(), "Campo1")->menu(), "FiltroCadena");
    ASSERT_TRUE(contiene);
    Responde("d'or");
    e.ActionSelecionarValorExecute(contiene);
    EXPECT_EQ(Columna(e, "Referencia"), std::vector<std::string>{"NV-100-1"});
    ASSERT_EQ(e.lbCondiciones->count(), 1);
    EXPECT_EQ(e.lbCondiciones->item(0)->text().toStdString(),
              "Descripción " + catalogue::TextoIdioma(58) + " '...d'or...'");
}

TEST_F(Navegador, ClosingTheLastVisibleBrowserEndsTheProgram)
{
    TEntradaCatalogo catalogo;
    TEntradaOndix ondix;
    catalogo.PonOtra(&ondix);
    ondix.PonOtra(&catalogo);
    catalogo.show();
    ondix.show();
    catalogo.close();
    EXPECT_EQ(fines, 0);
    EXPECT_FALSE(catalogo.isVisible());
    ondix.close();
    EXPECT_EQ(fines, 1);
}

TEST_F(Navegador, LinkedBrowserShowsOnlyProductsForVelmo)
{
    Modifica("UPDATE Productos SET ProyectableEnVelmo_SN = 0 WHERE Referencia = 'NV-100-1'");
    TEntradaOndix e;
    e.show();
    EXPECT_EQ(e.TipoArticuloActual(), 27);
    EXPECT_EQ(e.TipoMaterialActual(), 239);
    const auto refs = Columna(e, "Referencia");
    EXPECT_FALSE(refs.empty());
    EXPECT_EQ(std::count(refs.begin(), refs.end(), "NV-100-1"), 0);
    e.dbg_otcProductos(4);
    EXPECT_EQ(e.Consulta().Ordenacion, "CaracLuminarias.FlujoEmergencia");
    EXPECT_EQ(e.lblColumna->text().toStdString(), catalogue::TextoIdioma(68) + " Flujo en emergencia (lm)");
    e.ActionTodosLosProductosExecute();
    EXPECT_EQ(e.TipoArticuloActual(), 0);
}

TEST_F(Navegador, ProductActionsOpenOneWindowPerProduct)
{
    TEntradaCatalogo e;
    e.show();
    // No selection: the current row is taken.
    e.dbgProductos->setCurrentIndex(e.Modelo()->index(2, 0));
    e.dbgProductos->clearSelection();
    e.ActionVerFichasTecnicasExecute();
    ASSERT_EQ(FichasAbiertas().size(), 1u);
    const std::string nombre = "FichaCodProducto" + std::to_string(Codigo(Columna(e, "Referencia")[2]));
    EXPECT_EQ(FichasAbiertas()[0]->Nombre(), nombre);
    // Three selected, one of them already open.
    Selecciona(e, {0, 2, 4});
    e.ActionVerFichasTecnicasExecute();
    EXPECT_EQ(FichasAbiertas().size(), 3u);
    // One print dialog for the three; cancelled, nothing is printed.
    e.ActionImprimirFichasTecnicasExecute();
    EXPECT_EQ(dialogos->impresoras.size(), 1u);
    plataforma::PreparacionImpresora pdf;
    pdf.fichero = dir / "fichas.pdf";
    dialogos->EligeImpresora(pdf);
    e.ActionImprimirFichasTecnicasExecute();
    EXPECT_EQ(dialogos->impresoras.size(), 2u);
    EXPECT_EQ(std::count_if(interfaz->llamadas.begin(), interfaz->llamadas.end(),
                            [](const std::string& l) { return l.rfind("ImprimeFichaTecnica", 0) == 0; }),
              3);
    // The sheets' jobs: the first in the file chosen, the next ones beside it.
    for (const char* nombre : {"fichas.pdf", "fichas_2.pdf"}) {
        PreparaTrabajoImpresion();
        EXPECT_EQ(DestinoCatalogo().fichero.string(), (dir / nombre).string());
        std::ofstream(dir / nombre) << "%PDF";
    }
    PonImpresoraCatalogo(nullptr);
}

// The catalogue's own print layer behind the fake windows: the sheets are printed.
class InterfazQueImprime : public InterfazFalsa
{
public:
    bool EligeImpresora() override
    {
        InterfazFalsa::EligeImpresora();
        return EligeImpresoraCatalogo();
    }
    void ImprimeFichaTecnica(const DatosFicha& d, const std::vector<ElementoConjunto>& a) override
    {
        InterfazFalsa::ImprimeFichaTecnica(d, a);
        catalogue::ImprimeFichaTecnica(d, a);
    }
};

// The selected rows' sheets printed to a PDF file chosen once land in that file, one page per
// row in the grid's order, and nothing is written beside it; printed again over the file, and
// with numbered files of an earlier print beside it, the same (those files are left as they are).
TEST_F(Navegador, SheetsPrintedToAFileAllLandInThatFileInRowOrder)
{
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const ImpresionFalsa sistema;
    Instala<InterfazQueImprime>();
    TEntradaCatalogo e;
    e.show();
    const std::vector<std::string> referencias = Columna(e, "Referencia");
    Selecciona(e, {4, 0, 2});
    const auto pdf = dir / "multi.pdf";
    const auto anterior = dir / "multi_2.pdf";
    for (const bool conAnteriores : {false, true}) {
        SCOPED_TRACE(conAnteriores ? "over an earlier print" : "first print");
        if (conAnteriores)
            PdfConTexto(anterior, "anterior");
        dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
        e.ActionImprimirFichasTecnicasExecute();
        const QStringList paginas = Pdftotext(pdf, "-layout").split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(paginas.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(paginas[i].contains(QString::fromStdString(referencias[static_cast<size_t>(2 * i)]))) << i;
        std::vector<std::string> ficheros;
        for (const auto& f : std::filesystem::directory_iterator(pdf.parent_path()))
            if (f.path().extension() == ".pdf")
                ficheros.push_back(f.path().filename().string());
        std::sort(ficheros.begin(), ficheros.end());
        const std::vector<std::string> esperados =
            conAnteriores ? std::vector<std::string>{"multi.pdf", "multi_2.pdf"} : std::vector<std::string>{"multi.pdf"};
        EXPECT_EQ(ficheros, esperados);
    }
    EXPECT_TRUE(Pdftotext(anterior, "-layout").contains("anterior"));
    EXPECT_TRUE(dialogos->mensajes.empty());
    PonImpresoraCatalogo(nullptr);
}

// The second of three sheets printed over a file chosen fails as the disk fills: the user is
// told once, the file keeps its bytes, and nothing is left under its name or beside it, nor
// while the message waits (the numbered file of an earlier print stays as it was).
class InterfazQueLlenaElDisco : public InterfazQueImprime
{
public:
    void ImprimeFichaTecnica(const DatosFicha& d, const std::vector<ElementoConjunto>& a) override
    {
        std::optional<LimiteEscritura> lleno;
        if (++hojas == 2)
            lleno.emplace(4096);
        InterfazQueImprime::ImprimeFichaTecnica(d, a);
    }
    int hojas = 0;
};

// Scripted dialogs that note what stands in a folder each time a message waits on the user.
class GuionQueMira : public DialogosGuion
{
public:
    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
    {
        vistos.push_back(mira());
        return DialogosGuion::Mensaje(texto, titulo, estilo);
    }
    std::function<std::map<std::string, std::string>()> mira;
    std::vector<std::map<std::string, std::string>> vistos;
};

TEST_F(Navegador, ASheetFailingHalfWayLeavesTheFileChosenAsItWas)
{
    const ImpresionFalsa sistema;
    Instala<InterfazQueLlenaElDisco>();
    TEntradaCatalogo e;
    e.show();
    Selecciona(e, {4, 0, 2});
    const auto pdf = dir / "multi.pdf";
    PdfConTexto(pdf, "el fichero del usuario");
    PdfConTexto(dir / "multi_2.pdf", "anterior");
    // The files under the chosen name or beside it, hidden ones too, with their bytes.
    const auto Junto = [&] {
        std::map<std::string, std::string> r = ContenidoCarpeta(dir.Ruta());
        std::erase_if(r, [](const auto& f) { return f.first.find("multi") == std::string::npos; });
        return r;
    };
    const auto antes = Junto();
    ASSERT_EQ(antes.size(), 2u);
    auto propio = std::make_unique<GuionQueMira>();
    GuionQueMira& guion = *propio;
    guion.mira = Junto;
    auto fixture = plataforma::InstalaDialogos(std::move(propio));
    guion.EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    e.ActionImprimirFichasTecnicasExecute();
    const auto vistos = guion.vistos;
    const auto mensajes = guion.mensajes;
    plataforma::InstalaDialogos(std::move(fixture));
    const auto despues = Junto();
    EXPECT_TRUE(despues == antes) << despues.size() << " files; multi.pdf "
                                  << (despues.count("multi.pdf") ? despues.at("multi.pdf").size() : 0) << " bytes, was "
                                  << antes.at("multi.pdf").size();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].texto, reports::TextoTrabajoFallido(std::nullopt));
    EXPECT_TRUE(vistos.at(0) == antes) << vistos.at(0).size() << " files while the message waits";
    PonImpresoraCatalogo(nullptr);
}

// --- accessories window ---

class Accesorios : public Navegador
{
protected:
    std::unique_ptr<TAccesorios> Abre(const std::string& referencia)
    {
        auto v = std::make_unique<TAccesorios>("Ac");
        v->CodProductoArticulo = Codigo(referencia);
        v->ReferenciaArticulo = referencia;
        v->FlujoEmergArticulo = 200;
        return v;
    }
    std::vector<std::string> Lista(TAccesorios& v)
    {
        std::vector<std::string> l;
        for (int f = 0; f < v.dbgListaAccesorios->model()->rowCount(); ++f)
            l.push_back(v.dbgListaAccesorios->model()->index(f, 0).data().toString().toStdString());
        return l;
    }
};

TEST_F(Accesorios, ListedOnceByReferenceAndFollowingTheCursor)
{
    // Series 1 (Nova): accessories by series, by operating mode and by format.
    auto v = Abre("NV-100-1");
    ASSERT_TRUE(v->CargaListaAccesorios(0));
    const auto lista = Lista(*v);
    ASSERT_GE(lista.size(), 2u);
    EXPECT_TRUE(std::is_sorted(lista.begin(), lista.end()));
    EXPECT_EQ(std::set<std::string>(lista.begin(), lista.end()).size(), lista.size());
    EXPECT_EQ(v->edRefArticuloConf->text(), "NV-100-1");
    EXPECT_EQ(v->edReferencia->text().left(lista[0].size()).toStdString(), lista[0]);
    EXPECT_GT(v->sgCaracteristicas->rowCount(), 0);
    EXPECT_FALSE(v->btnSeleccionar->isVisibleTo(v.get()));

    // Ten down presses reload once, when the timer fires.
    v->show();
    v->dbgListaAccesorios->setFocus();
    const int cargas = v->CargasFicha();
    const int pasos = std::min<int>(10, static_cast<int>(lista.size()) - 1);
    for (int i = 0; i < pasos; ++i)
        QTest::keyClick(v->dbgListaAccesorios, Qt::Key_Down);
    EXPECT_EQ(v->CargasFicha(), cargas);
    EXPECT_TRUE(v->tVerAccesorio->isActive());
    v->ComparaYCarga(); // the ticks
    v->ComparaYCarga(); // the ticks
    EXPECT_EQ(v->CargasFicha(), cargas + 1);
    EXPECT_EQ(v->edReferencia->text().left(lista[pasos].size()).toStdString(), lista[pasos]);
}

TEST_F(Accesorios, FluxPagesAndPrices)
{
    auto v = Abre("NV-100-1");
    v->FlujoEmergArticulo = 0;
    ASSERT_TRUE(v->CargaListaAccesorios(0));
    EXPECT_FALSE(v->pcFichaAccesorio->isTabVisible(v->pcFichaAccesorio->indexOf(v->tsFotometria)));
    EXPECT_TRUE(v->pcFichaAccesorio->isTabVisible(v->pcFichaAccesorio->indexOf(v->tsTarifa)));

    auto w = Abre("NV-100-1");
    w->FlujoPRedArticulo = 0;
    ObtenConfiguracion().Precios = false;
    w->Modo = "Seleccion";
    ASSERT_TRUE(w->CargaListaAccesorios(0));
    EXPECT_TRUE(w->pcFichaAccesorio->isTabVisible(w->pcFichaAccesorio->indexOf(w->tsFotometria)));
    EXPECT_FALSE(w->edFlujoEmerg->isHidden());
    EXPECT_TRUE(w->edFlujoPRed->isHidden());
    EXPECT_FALSE(w->pcFichaAccesorio->isTabVisible(w->pcFichaAccesorio->indexOf(w->tsTarifa)));
    w->btnSeleccionarClick();
    EXPECT_TRUE(w->Seleccionado);
    EXPECT_EQ(w->PrecioSeleccionado, 0.0f);
    EXPECT_GT(w->CodProductoSeleccionado, 0);
}

TEST_F(Accesorios, FinishesThePrintedSheetAndTheEnlargedPhoto)
{
    auto v = Abre("NV-100-1");
    v->Modo = "Seleccion";
    ASSERT_TRUE(v->CargaListaAccesorios(Codigo("QX-10")));
    EXPECT_EQ(v->edReferencia->text(), "QX-10 (B)");
    auto* color = v->findChild<QComboBox*>("cbAcabado1");
    ASSERT_FALSE(color->isHidden());
    EXPECT_TRUE(v->findChild<QComboBox*>("cbAcabado2")->isHidden());
    // The user's finish: the reference follows, and the choice carries it.
    const int negro = color->findText("Negro");
    ASSERT_GE(negro, 0);
    color->setCurrentIndex(negro);
    emit color->activated(negro);
    EXPECT_EQ(v->edReferencia->text(), "QX-10 (N)");

    // F7: one print dialog, the accessory's sheet on the PDF chosen.
    const auto pdf = dir / "accesorio.pdf";
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    v->show();
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    QTest::keyClick(v->dbgListaAccesorios, Qt::Key_F7);
    EXPECT_EQ(dialogos->impresoras.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    PonImpresoraCatalogo(nullptr);

    // A double click on the photo fills the enlarged-photo window.
    int ampliadas = 0;
    InstalaVerFoto([&](const QPixmap&) { ++ampliadas; });
    QTest::mouseDClick(v->iFoto, Qt::LeftButton);
    InstalaVerFoto({});
    EXPECT_EQ(ampliadas, 1);

    v->btnSeleccionarClick();
    EXPECT_EQ(v->ReferenciaSeleccionada, "QX-10 (N)");
    EXPECT_EQ(v->AcabadosSeleccionados[0], 2);
    EXPECT_EQ(v->CodProductoSeleccionado, Codigo("QX-10"));
}

TEST_F(Accesorios, BothModesHaveTheMenuTheLabelsAndTheListsViewTitles)
{
    Modifica("UPDATE VistasListaFicha SET CortoText = 'Ref. accesorio' "
             "WHERE VistaListaFicha = 'ListaAccesorios' AND Campo = 'Referencia'");
    for (const char* modo : {"Vision", "Seleccion"}) {
        SCOPED_TRACE(modo);
        auto v = Abre("NV-100-1");
        v->Modo = modo;
        ASSERT_TRUE(v->CargaListaAccesorios(Codigo("QX-10")));
        v->show();
        // The list: the view's columns the list statement has, under their short titles.
        QAbstractItemModel* lista = v->dbgListaAccesorios->model();
        ASSERT_EQ(lista->columnCount(), 1);
        EXPECT_EQ(lista->headerData(0, Qt::Horizontal).toString(), "Ref. accesorio");
        EXPECT_EQ(lista->index(v->dbgListaAccesorios->currentIndex().row(), 0).data().toString(), "QX-10");
        // The labels and the photo's hint.
        const std::pair<const char*, int> etiquetas[] = {
            {"lblDescripcion", 237}, {"lblFoto", 239}, {"lblFlujoResultante", 256}, {"lblCPolares", 259}};
        for (const auto& [nombre, texto] : etiquetas) {
            auto* l = v->findChild<QLabel*>(nombre);
            ASSERT_NE(l, nullptr) << nombre;
            EXPECT_EQ(l->text(), Texto(texto)) << nombre;
        }
        EXPECT_EQ(v->iFoto->toolTip(), Texto(238));
        // The menu: print and exit.
        auto* menu = v->menuBar()->findChild<QMenu*>("menuAccesorio");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), Texto(225));
        QStringList textos;
        for (QAction* a : menu->actions())
            textos << (a->isSeparator() ? QString("-") : a->text());
        EXPECT_EQ(textos, QStringList({Texto(226), "-", Texto(227)}));
        const auto pdf = dir / (std::string(modo) + ".pdf");
        dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
        v->findChild<QAction*>("OpImprimirFicha")->trigger();
        EXPECT_TRUE(std::filesystem::exists(pdf));
        v->findChild<QAction*>("OpSalir")->trigger();
        EXPECT_FALSE(v->isVisible());
        EXPECT_FALSE(v->Seleccionado);
    }
    PonImpresoraCatalogo(nullptr);
}

TEST_F(Accesorios, AnArticleWithoutAccessoriesIsToldAndNotShown)
{
    auto v = Abre("NV-100-1");
    v->CodProductoArticulo = 999999;
    EXPECT_FALSE(v->CargaListaAccesorios(0));
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, catalogue::TextoIdioma(266));
}

TEST_F(Accesorios, TheBrowserReusesAWindowByProductAndFinishes)
{
    TEntradaCatalogo e;
    e.show();
    e.dbgProductos->setCurrentIndex(e.Modelo()->index(0, 0));
    e.dbgProductos->clearSelection();
    e.ActionVerAccesoriosExecute();
    ASSERT_EQ(AccesoriosAbiertos().size(), 1u);
    EXPECT_EQ(AccesoriosAbiertos()[0]->Nombre().rfind("Ac" + std::to_string(Codigo(Columna(e, "Referencia")[0])), 0), 0u);
    EXPECT_TRUE(AccesoriosAbiertos()[0]->Visible());
    e.dbgProductos->clearSelection();
    e.ActionVerAccesoriosExecute();
    EXPECT_EQ(AccesoriosAbiertos().size(), 1u);
}

// The product sheet of the first product of each material type, and of an article with a
// set, on each of its pages; the accessories window of an article, browsing and choosing; the
// enlarged photo; in Spanish and in English: every text shows whole.
TEST_F(Accesorios, TheSheetsTheAccessoriesAndThePhotoShowEveryTextWholeInBothLanguages)
{
    std::vector<std::string> cortados;
    auto mira = [&cortados](QWidget& w, const std::string& donde) {
        w.show();
        for (const std::string& c : TextosCortadosEnCadaPagina(w))
            cortados.push_back(donde + ": " + c);
    };
    const plataforma::Resultado primeros = catalogue::ProductosMDB().dbProductos().Consulta(
        "SELECT MIN(CodProducto), CodTipoMaterial FROM Productos GROUP BY CodTipoMaterial");
    ASSERT_GT(primeros.NumRegistros(), 1);
    ElementoConjunto qx;
    qx.ReferenciaCompleta = "QX-10 (B)";
    qx.CodProducto = Codigo("QX-10");
    qx.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
    for (const char* idioma : {"ES", "EN"}) {
        catalogue::CargaIdioma(idioma);
        for (int f = 0; f < primeros.NumRegistros(); ++f) {
            const int producto = static_cast<int>(primeros.En(f, 0).ComoEntero());
            TFichaTecnica w("FichaCodProducto" + std::to_string(producto));
            w.CargaFicha(producto, primeros.En(f, 1).ComoTexto(), {}, {});
            mira(w, std::string(idioma) + " sheet " + std::to_string(producto));
        }
        const int nova = Codigo("NV-100-1");
        TFichaTecnica conjunto("FichaCodProducto" + std::to_string(nova));
        conjunto.CargaFicha(nova, catalogue::ProductosMDB().dbProductos()
                                      .Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = ?", {nova})
                                      .ComoTexto(),
                            {}, {qx});
        mira(conjunto, std::string(idioma) + " sheet with a set");
        for (const char* modo : {"Vision", "Seleccion"}) {
            auto v = Abre("NV-100-1");
            v->FlujoPRedArticulo = 300;
            v->Modo = modo;
            ASSERT_TRUE(v->CargaListaAccesorios(0));
            mira(*v, std::string(idioma) + " accessories " + modo);
            // Every page's tab in view at once, none behind scroll arrows.
            const QTabBar* pestanas = v->pcFichaAccesorio->tabBar();
            for (int p = 0; p < pestanas->count(); ++p)
                if (pestanas->isTabVisible(p) && !pestanas->rect().contains(pestanas->tabRect(p)))
                    cortados.push_back(std::string(idioma) + " accessories " + modo + ": tab \"" +
                                       pestanas->tabText(p).toStdString() + "\" out of view");
        }
        TFoto foto;
        QPixmap imagen(120, 90);
        imagen.fill(Qt::red);
        foto.PonFoto(imagen);
        mira(foto, std::string(idioma) + " photo");
    }
    catalogue::CargaIdioma("ES");
    EXPECT_EQ(cortados, std::vector<std::string>{});
}

// Escape leaves the value dialog as Cancelar does, also with a value that is not a number
// typed and said once: no condition, no message again.
TEST_F(Navegador, EscapeLeavesTheValueDialogAsCancelDoes)
{
    TEntradaCatalogo e;
    e.show();
    const auto menu = e.MenuFiltro();
    QAction* mayor = Item(Item(menu.get(), "Campo4")->menu(), "mayorIgual");
    ASSERT_TRUE(mayor);
    const int antes = e.lbCondiciones->count();
    bool atrapado = false;
    QTimer::singleShot(0, &e, [&] {
        QTest::keyClicks(valor->edValorCondicion, "1,5x");
        QTest::keyClick(valor->edValorCondicion, Qt::Key_Return);
        QTimer::singleShot(20, &e, [&] {
            QTest::keyClick(valor->edValorCondicion, Qt::Key_Escape);
            // Shown once more: the box kept the user in.
            QTimer::singleShot(100, &e, [&] {
                if (valor->isVisible()) {
                    atrapado = true;
                    valor->btnCancelarValorCondicion->click();
                }
            });
        });
    });
    e.ActionSelecionarValorExecute(mayor);
    EXPECT_FALSE(atrapado);
    EXPECT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(e.lbCondiciones->count(), antes);
    EXPECT_EQ(valor->edValorCondicion->text(), "");
}

TEST_F(Navegador, ValueDialog)
{
    valor->edValorCondicion->setText("x");
    QTimer::singleShot(0, [this] { QTest::keyClick(valor->edValorCondicion, Qt::Key_Return); });
    EXPECT_EQ(valor->exec(), QDialog::Accepted);
    EXPECT_EQ(valor->edValorCondicion->text(), "x");
    QTimer::singleShot(0, [this] { valor->btnCancelarValorCondicion->click(); });
    valor->exec();
    EXPECT_EQ(valor->edValorCondicion->text(), "");
    EXPECT_EQ(valor->size(), QSize(283, 149));
    EXPECT_EQ(valor->minimumSize(), valor->maximumSize());
}

} // namespace
