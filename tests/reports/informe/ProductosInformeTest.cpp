/*
 * Checks the product list in its printed and RTF forms, together with the budget, data sheet and
 * catalogue outputs around it. A test inserts rows in the project database, loads them into the
 * product base in memory, then prints on a recording context or writes a document and searches the
 * result. The current catalogue decides whether prices appear and which rows count as unavailable.
 * Catalogue, plan, project and page counter are program-wide, so the fixture or the test sets them
 * first.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/PresupuestoRTF.h"
#include "reports/informe/TextoFormateado.h"

#include "AyudasInforme.h"
#include "ContextoRegistro.h"
#include "common/Monedas.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/DialogosGuion.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "proyecto/BaseProyectoPrueba.h"
#include "proyecto/PlanoActualPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace reports;
using projectdb::prueba::BaseProyectoPrueba;

namespace {

// The current catalogue and the default one for inserted products. A product of another catalogue
// loses its price in the list, so giving a different id makes an unavailable row.
constexpr const char* kCatalogo = "EUR_ES_061201_A";

// Starts each test with a current plan, a project name with braces in it and a priced catalogue.
// Rows added with Producto do not reach the lists until Carga has run.
class ListaProductos : public BaseProyectoPrueba {
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        PlanoActualPrueba("Planta", "Obra {norte}");
        Catalogo(kCatalogo, 1);
    }
    void TearDown() override
    {
        mainwindow::LimpiaCatalogoActual();
        common::ReiniciaPlanoActual();
        common::ReiniciaProyectoActual();
        BaseProyectoPrueba::TearDown();
    }
    // With precios at 0 the list is printed without price columns, total or price note.
    static void Catalogo(const char* id, int precios)
    {
        mainwindow::PonCatalogoActual(id, "EUR", 2, precios, std::string("Catálogo demo"));
    }
    // Adds a row to the database with its unit price and the number used in the project. It must
    // come before Carga.
    void Producto(const std::string& referencia, int utilizados, double precio,
                  const std::string& catalogo = kCatalogo, const char* fabricante = "Brenhart")
    {
        db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Utilizados, Price, Vuvoriru, Fabricante) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {referencia, utilizados, precio, catalogo, std::string(fabricante)});
    }
    // Adds n placed items marked as signs, which the list groups in one row. The ids start again
    // at r0 on each call, so empty the table before calling it twice.
    void Rotulos(int n)
    {
        for (int i = 0; i < n; ++i)
            db().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, CodProd, IdPlano, Rotulo) "
                         "VALUES (?, 1, 'p', 1)",
                         {"r" + std::to_string(i)});
    }
    // Loads the database rows into memory. A failed ASSERT here ends just this helper, not the
    // test that called it.
    void Carga() { ASSERT_EQ(modulo.CargaBaseProductos(), 0); }

    // The list printed on a recording context, A4 less the margins.
    static void Imprime(ContextoRegistro& dc, bool proyecto = true)
    {
        // Narrow characters, 40% of the height, let ordinary texts fit their columns on one line.
        dc.anchoPorCiento = 40;
        Informe informe(dc, 200, 287);
        if (proyecto)
            informe.ImprimeProductosProyecto();
        else
            informe.ImprimeProductosPlano();
    }
    // Counts texts by their beginning, so notes that run on over further lines count once.
    static long Cuenta(const ContextoRegistro& dc, std::string_view inicio)
    {
        return std::count_if(dc.textos.begin(), dc.textos.end(),
                             [&](const auto& t) { return t.texto.starts_with(inicio); });
    }
};

// The price heading as printed: text 135 with the euro's name filled in.
std::string Precio()
{
    return reports::TextoIdConValores(135, {common::TextoMoneda("EUR")});
}

} // namespace

TEST_F(ListaProductos, PricedListMarksUnavailablePricesAndLeavesThemOutOfTheTotal)
{
    Producto("LUM-A", 2, 10.0);
    Producto("LUM-B", 1, 0.0);
    Producto("OTRA-C", 3, 5.0, "EUR_FR_061201_B", "FARSU");
    Producto("SIN-USO", 0, 7.0);
    Rotulos(1);
    Carga();
    ContextoRegistro dc;
    Imprime(dc);

    std::vector<std::string> referencias;
    for (const auto& t : dc.textos)
        if (t.texto == "LUM-A" || t.texto == "LUM-B" || t.texto == "OTRA-C" || t.texto == "SIN-USO")
            referencias.push_back(t.texto);
    // The product with no units used has no row, and the others keep their order.
    EXPECT_EQ(referencias, (std::vector<std::string>{"LUM-A", "LUM-B", "OTRA-C"}));
    // Two units at 10.00.
    ASSERT_NE(dc.Busca("20.00"), nullptr);
    EXPECT_EQ(dc.Busca("15.00"), nullptr);       // the other catalogue's price is gone
    // LUM-B has no price, OTRA-C belongs to another catalogue and the sign row has none to show.
    EXPECT_EQ(Cuenta(dc, "N.D."), 3);             // B, C and the sign row
    EXPECT_NE(dc.Busca("FARSU"), nullptr);
    EXPECT_EQ(Cuenta(dc, "Brenhart"), 2);
    // One sign takes text 222; several take 223, as the variants below show.
    EXPECT_NE(dc.Busca(common::TextoPorId(222)), nullptr);
    EXPECT_NE(dc.Busca(Precio()), nullptr);
    // The total line: the sum of the priced rows, marked.
    const auto* total = dc.Busca(common::TextoPorId(138));
    ASSERT_NE(total, nullptr);
    // The amount 20.00 is also on LUM-A's row, so the total's is found by its height on the page.
    const auto importe = std::find_if(dc.textos.begin(), dc.textos.end(), [&](const auto& t) {
        return t.y == total->y && t.texto == "20.00";
    });
    EXPECT_NE(importe, dc.textos.end());
    EXPECT_EQ(Cuenta(dc, "(*) "), 1);
    EXPECT_EQ(Cuenta(dc, "Nota 1: Catálogo demo"), 1);
    // The price rule left its 0 in the product base in memory.
    for (const auto& p : *projectdb::ObtenListaProductos())
        if (p.Referencia == "OTRA-C")
            EXPECT_EQ(p.precio, 0.0);
}

TEST_F(ListaProductos, CatalogueVariants)
{
    // One catalogue set-up and what must appear under it: the price heading, the total line and
    // the note on unavailable prices.
    struct Caso {
        const char* nombre;
        const char* catalogo;
        int precios;
        int rotulos;
        bool cabezaPrecio, total, notaPrecio;
        const char* otroImporte; // the other catalogue's row: its amount, or N.D.
        int rotulo;             // text of the sign row, 0 for none
    };
    // Under the id "EUR_000" a row of another catalogue keeps its price, 3 * 5.00 = 15.00, and no
    // price note is needed. In the last case the unpriced signs are what bring the note.
    const Caso casos[] = {
        {"without prices", kCatalogo, 0, 0, false, false, false, nullptr, 0},
        {"legacy id keeps prices", "EUR_000", 1, 0, true, true, false, "15.00", 0},
        {"two signs, same catalogue", kCatalogo, 1, 2, true, true, true, nullptr, 223},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so both tables are emptied first; otherwise rows would add
        // up and the sign ids would repeat.
        db().Ejecuta("DELETE FROM PRODUCTOS");
        db().Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS");
        Catalogo(c.catalogo, c.precios);
        Producto("LUM-A", 2, 10.0, c.catalogo);
        if (c.otroImporte)
            Producto("OTRA-C", 3, 5.0, "EUR_FR_061201_B");
        Rotulos(c.rotulos);
        Carga();
        ContextoRegistro dc;
    Imprime(dc);
        EXPECT_EQ(dc.Busca(Precio()) != nullptr, c.cabezaPrecio);
        EXPECT_EQ(dc.Busca(common::TextoPorId(138)) != nullptr, c.total);
        EXPECT_EQ(Cuenta(dc, "(*) "), c.notaPrecio ? 1 : 0);
        EXPECT_EQ(Cuenta(dc, "Nota 1: Catálogo demo"), 1);
        if (c.otroImporte)
            EXPECT_NE(dc.Busca(c.otroImporte), nullptr);
        if (c.rotulo)
            EXPECT_NE(dc.Busca(common::TextoPorId(c.rotulo)), nullptr);
        // Without prices nothing is unavailable either, so the mark must not appear.
        if (!c.precios)
            EXPECT_EQ(Cuenta(dc, "N.D."), 0);
    }
}

// Only a list without any product stops after its heads; products that are all unused
// still leave the catalogue note under the heads, with the catalogue unavailable too.
TEST_F(ListaProductos, AListStopsAfterItsHeadsOnlyWhenItHoldsNoProduct)
{
    // Set once for the four passes, and cleared with the catalogue in TearDown.
    mainwindow::PonCatalogoDisponible(0);
    for (const bool conProducto : {false, true})
        for (const bool proyecto : {true, false}) {
            SCOPED_TRACE(std::string(conProducto ? "all unused" : "no product") + (proyecto ? ", project" : ", plan"));
            db().Ejecuta("DELETE FROM PRODUCTOS");
            if (conProducto)
                Producto("SIN-USO", 0, 7.0);
            Carga();
            // The counter is program-wide and the previous pass left it at 2.
            PaginaInforme() = 1;
            ContextoRegistro dc;
            Imprime(dc, proyecto);
            // Text 129 heads the project list and 130 the plan list.
            EXPECT_NE(dc.Busca(common::TextoPorId(proyecto ? 129 : 130)), nullptr);
            EXPECT_NE(dc.Busca(common::TextoPorId(133)), nullptr);
            EXPECT_EQ(dc.Busca("SIN-USO"), nullptr);
            EXPECT_EQ(Cuenta(dc, "Nota 1: Catálogo demo"), conProducto ? 1 : 0);
            // A product base with rows gets its total line even when none of them is printed.
            EXPECT_EQ(dc.Busca(common::TextoPorId(138)) != nullptr, conProducto);
            EXPECT_EQ(Pies(dc), std::vector<std::string>{"Página nº: 1"});
            EXPECT_EQ(PaginaInforme(), 2);
        }
}

TEST_F(ListaProductos, PlanListCountsThePlanItemsAndNamesThePlan)
{
    // The 9 units are the project's count. The plan list must ignore them and count placed items
    // instead, so LUM-A, with none placed, disappears.
    Producto("LUM-A", 9, 10.0);
    Producto("LUM-B", 9, 4.0);
    Carga();
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_unique<common::ProductoColocado>();
        item->referencia = "LUM-B";
        // The plan takes ownership of the item, so it must not be used after this line.
        common::ObtenPlanoActual()->productos.InsertaFinalLista(std::move(item));
    }
    ContextoRegistro dc;
    Imprime(dc, false);
    EXPECT_EQ(dc.Busca("LUM-A"), nullptr);
    EXPECT_NE(dc.Busca("LUM-B"), nullptr);
    // Two placed items at 4.00 make 8.00; the quantity is padded with blanks on the left.
    EXPECT_NE(dc.Busca("  2"), nullptr);
    EXPECT_NE(dc.Busca("8.00"), nullptr);
    EXPECT_NE(dc.Busca("Planta"), nullptr);
}

TEST_F(ListaProductos, ALongReferenceTakesLinesAndPushesTheNextRowDown)
{
    const std::string larga = "REFERENCIA MUY LARGA CON MUCHAS PALABRAS QUE NO CABEN EN SU COLUMNA";
    Producto(larga, 1, 1.0);
    Producto("CORTA", 1, 1.0);
    Carga();
    ContextoRegistro dc;
    dc.anchoPorCiento = 40;
    Informe informe(dc, 200, 287);
    informe.ImprimeProductosProyecto();
    // The reference column from its head down: the long one's lines 5 mm apart, then
    // the next row 7 mm below its last line.
    const int32_t x = informe.RectanguloImprimible().izquierda + 270;
    std::vector<int32_t> ys;
    bool cabeza = false;
    for (const auto& t : dc.textos) {
        // Texts above the column's heading may share its x, so collecting starts once the heading
        // has been drawn.
        cabeza = cabeza || t.texto == common::TextoPorId(133);
        if (cabeza && t.x == x && t.texto != common::TextoPorId(133))
            ys.push_back(t.y);
    }
    // At least two lines of the long reference and then the short one, or there would be nothing
    // to compare.
    ASSERT_GE(ys.size(), 3u);
    // Stops before the last entry, which belongs to the next row and has its own distance.
    for (size_t i = 1; i + 1 < ys.size(); ++i)
        EXPECT_EQ(ys[i], ys[i - 1] - 50);
    EXPECT_EQ(ys.back(), ys[ys.size() - 2] - 70);
    const auto corta = std::find_if(dc.textos.begin(), dc.textos.end(),
                                    [&](const auto& t) { return t.x == x && t.y == ys.back(); });
    EXPECT_EQ(corta->texto, "CORTA");
}

TEST_F(ListaProductos, ALongListContinuesUnderItsHeadsAndLosesNoRow)
{
    // Quantities 1 to 60 at 1.00 each add up to 60 * 61 / 2 = 1830, so a row lost or repeated at a
    // page break also shows in the total.
    for (int i = 1; i <= 60; ++i)
        Producto("R" + std::to_string(1000 + i), i, 1.0);
    Rotulos(3);
    Carga();
    ContextoRegistro dc;
    Imprime(dc);
    const auto pies = Pies(dc);
    // The list must really have been split, or the checks per page would prove nothing.
    ASSERT_GE(pies.size(), 2u);
    for (size_t i = 0; i < pies.size(); ++i)
        EXPECT_EQ(pies[i], "Página nº: " + std::to_string(i + 1));
    // The heading and both notes are repeated on each page, so there are as many as footers.
    EXPECT_EQ(Cuenta(dc, common::TextoPorId(129)), static_cast<long>(pies.size()));
    EXPECT_EQ(Cuenta(dc, "Nota 1: "), static_cast<long>(pies.size()));
    EXPECT_EQ(Cuenta(dc, "(*) "), static_cast<long>(pies.size()));
    int siguiente = 1001;
    // Moves on only when the expected reference turns up, so a missing or misplaced row stops the
    // count before 1061.
    for (const auto& t : dc.textos)
        if (t.texto == "R" + std::to_string(siguiente)) {
            // The frame's bottom is (15 - 287) * 10 = -2720, and rows have to stay more than 13 mm
            // above it.
            EXPECT_GT(t.y, (15 - 287) * 10 + 130); // above the catalogue note
            ++siguiente;
        }
    EXPECT_EQ(siguiente, 1061);
    EXPECT_NE(dc.Busca("1830.00"), nullptr);
}

TEST_F(ListaProductos, RtfListEscapesItsTextsAndNotesTheFirstUnavailablePrice)
{
    Producto("R{1}\\x", 2, 3.5);
    Producto("SIN-PRECIO", 1, 0.0);
    Producto("OTRA", 1, 0.0, "EUR_FR_061201_B");
    Rotulos(2);
    Carga();
    Catalogo(kCatalogo, 1);
    // Changed after Catalogo, which sets its own description and would overwrite this one.
    mainwindow::ObtenEstadoCatalogo().descripcion = "Demo {x}";
    const std::string doc = SeccionRTF(temporal, &InformeRTF::EscribeProductosProyecto);
    // The expected text is R\{1\}\\x: each brace and the backslash gain a backslash.
    EXPECT_NE(doc.find("R\\{1\\}\\\\x"), std::string::npos);
    // In RTF the catalogue note is a real footnote, attached to the reference heading, and its
    // text is escaped too.
    EXPECT_NE(doc.find("Referencia\\chftn {\\footnote\\pard\\plain{\\chftn}\\fs20 Demo \\{x\\}}"),
              std::string::npos);
    // The note on unavailable prices is written once, at the first such row; later ones carry just
    // the mark.
    EXPECT_EQ(Veces(doc, "{\\footnote\\pard\\plain{\\super *}"), 1u);
    EXPECT_EQ(Veces(doc, "N.D. \\super *"), 3u); // both unpriced products and the signs
    // Two units at 3.50. The total is marked as well, because it leaves the unavailable prices
    // out.
    EXPECT_NE(doc.find("7.00 \\super *"), std::string::npos);
    EXPECT_NE(doc.find("tulos gen"), std::string::npos);
    EXPECT_NE(doc.find("__________"), std::string::npos);
    // Needs a count that skips escaped braces, as the reference and the description both contain
    // them.
    EXPECT_EQ(NivelRTF(doc), 0);
}

TEST_F(ListaProductos, RtfWithoutPricesHasABlankPriceHeadAndNoTotal)
{
    Producto("LUM-A", 2, 3.5);
    Carga();
    Catalogo(kCatalogo, 0);
    const std::string doc = SeccionRTF(temporal, &InformeRTF::EscribeProductosPlano);
    // The product is used in the project but not placed on the plan, so the plan's section has no
    // row for it.
    EXPECT_EQ(doc.find("LUM-A"), std::string::npos); // nothing placed on the plan
    EXPECT_EQ(doc.find("Precio"), std::string::npos);
    EXPECT_EQ(doc.find("__________"), std::string::npos);
    const std::string proyecto = SeccionRTF(temporal, &InformeRTF::EscribeProductosProyecto);
    // The project's section does show the quantity, while its amount, 2 * 3.50 = 7.00, and the
    // mark for missing prices stay out.
    EXPECT_NE(proyecto.find("   2"), std::string::npos);
    EXPECT_EQ(proyecto.find("7.00"), std::string::npos);
    EXPECT_EQ(proyecto.find("N.D."), std::string::npos);
}

TEST_F(ListaProductos, ProjectBudgetDocumentHoldsTheHeaderAndTheList)
{
    Producto("LUM-A", 2, 3.5);
    Carga();
    EXPECT_EQ(EscribePresupuestoProyectoRTF(carpeta / "presupuesto.rtf"), 0);
    const std::string doc = temporal.Lee("presupuesto.rtf");
    EXPECT_NE(doc.find("Obra \\{norte\\}"), std::string::npos);
    EXPECT_NE(doc.find("LUM-A"), std::string::npos);
    // Trailing line breaks are passed over: the last real character must close the document's
    // outer group.
    EXPECT_EQ(doc[doc.find_last_not_of("\r\n")], '}');
    // The folder does not exist, so the file cannot be created and the result is 2.
    EXPECT_EQ(EscribePresupuestoProyectoRTF(carpeta / "no" / "existe.rtf"), 2);
}

TEST_F(ListaProductos, SheetsTheCatalogueCannotPrintGiveMessage146)
{
    VariableEntorno windir{"windir", carpeta.c_str()};
    // Created before printing so that the message lands in its list, where the test can read it.
    GuionDialogos dialogos;
    mainwindow::PonCatalogoActual(kCatalogo, "EUR", 2, 1, std::string("Demo"), std::string(""));
    ContextoRegistro dc;
    Informe informe(dc, 200, 287);
    informe.ImprimeFichasTecnicas();
    // One message for the whole request, and no exception or return value for the caller to check.
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(146));
    EXPECT_EQ(dialogos->mensajes[0].titulo, common::TextoPorId(110));
    EXPECT_EQ(dialogos->mensajes[0].estilo, plataforma::MB_OK | plataforma::MB_TOPMOST);
}

TEST_F(ListaProductos, CatalogueListTakesOnePageNumberEvenWhenItFails)
{
    VariableEntorno windir{"windir", carpeta.c_str()};
    mainwindow::LimpiaCatalogoActual();
    ContextoRegistro dc;
    Informe informe(dc, 200, 287);
    PaginaInforme() = 5;
    // Without a current catalogue the printing fails with -1, yet the page number is used up, so
    // what follows is numbered as if the list had printed.
    EXPECT_EQ(informe.ImprimePresupuestoCatalogo(), -1);
    EXPECT_EQ(PaginaInforme(), 6);
}
