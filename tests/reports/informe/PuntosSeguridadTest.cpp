/*
 * Checks how the safety points of the current plan reach the report: as table rows, as printed
 * pages and as RTF. The fixture resets the global texts, project and plan, the tests add points to
 * that plan with Punto, and the section is then run against a recording context or a file in a
 * temporary folder. Assertions read back the recorded texts and their positions, where y grows
 * upward and ten units make a millimetre.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/PuntosSeguridadInforme.h"

#include "ContextoRegistro.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>
#include <utility>

using namespace reports;

namespace {

// A lux of -1 stands for a result not calculated, and a negative objetivo for a point without an
// objective of its own, which then takes the plan's. The list takes ownership of the point, and
// the rows follow the order of these calls.
void Punto(common::Plano& plano, int tipo, double x, double lux, double objetivo = -1.0)
{
    auto p = std::make_unique<common::PuntoSeguridad>();
    p->tipo = static_cast<int16_t>(tipo);
    p->x = x;
    p->y = 2.5;
    p->h = 1.25;
    p->lux = lux;
    p->objetivo = objetivo;
    plano.puntosSeguridad.InsertaFinalLista(std::move(p));
}

class SeccionPuntos : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::RestableceTextos();
        common::ReiniciaProyectoActual();
        common::ReiniciaPlanoActual();
        common::ObtenProyectoActual()->nombre = "Obra";
        common::ObtenPlanoActual()->nombre = "Planta";
    }
    void TearDown() override
    {
        common::ReiniciaPlanoActual();
        common::ReiniciaProyectoActual();
    }
    // Bound while the fixture is constructed, before SetUp runs, so the tests rely on
    // ReiniciaPlanoActual clearing the same object rather than replacing it.
    common::Plano& plano = *common::ObtenPlanoActual();
};

// The texts of one page frame's footer, in drawing order.
std::vector<std::string> Pies(const ContextoRegistro& dc)
{
    std::vector<std::string> pies;
    for (const auto& t : dc.textos)
        if (t.texto.starts_with("Página nº: "))
            pies.push_back(t.texto);
    return pies;
}

} // namespace

TEST_F(SeccionPuntos, TestPointsLeftOutOthersNumberedWithoutGapsAndObjectivesFallBack)
{
    Punto(plano, common::PuntoBIE, 1, 7.256, 3);
    Punto(plano, common::PuntoPrueba, 2, 1);
    Punto(plano, common::PuntoCuadroElectrico, 3, -1);
    Punto(plano, 1, 4, 0);
    common::Objetivos objetivos;
    // The PuntoPrueba point is dropped before numbering, so the third point becomes row 2 and the
    // fourth row 3. A lux of 0 is a real result and prints as 0.00, while -1 prints as dashes.
    auto filas = FilasPuntosSeguridad(plano, &objetivos);
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].numero, 1);
    EXPECT_EQ(filas[0].resultado, "7.26");
    EXPECT_EQ(filas[0].objetivo, "3.00");
    EXPECT_EQ(filas[1].numero, 2);
    EXPECT_EQ(filas[1].x, 3);
    EXPECT_EQ(filas[1].resultado, "----");
    EXPECT_EQ(filas[1].objetivo, "5.00");
    EXPECT_EQ(filas[2].numero, 3);
    EXPECT_EQ(filas[2].resultado, "0.00");
    // Row 2 has no objective of its own, so once the plan's is negative, or there are no
    // objectives at all, nothing is left to fall back to and the cell shows dashes.
    objetivos.luxPuntosSeguridad = -1;
    EXPECT_EQ(FilasPuntosSeguridad(plano, &objetivos)[1].objetivo, "----");
    EXPECT_EQ(FilasPuntosSeguridad(plano, nullptr)[1].objetivo, "----");
}

TEST_F(SeccionPuntos, OnlyTestPointsGiveTheTitleAndTheNoItemsText)
{
    Punto(plano, common::PuntoPrueba, 2, 1);
    ContextoRegistro dc;
    dc.anchoPorCiento = 45;
    Informe informe(dc, 200, 287);
    informe.ImprimePuntosSeguridad();
    EXPECT_NE(dc.Busca(common::TextoPorId(382)), nullptr);
    EXPECT_EQ(dc.Busca(common::TextoPorId(383)), nullptr);
    EXPECT_EQ(Pies(dc), std::vector<std::string>{"Página nº: 1"});
    // The counter holds the number of the next page, so it reads 2 after a single page.
    EXPECT_EQ(PaginaInforme(), 2);
}

TEST_F(SeccionPuntos, ALongTableContinuesUnderItsHeadWithTheNotesOnEveryPage)
{
    // Types 0, 1 and 2 take turns and all of them get a row, so 45 points must give the numbers 1
    // to 45.
    for (int i = 0; i < 45; ++i)
        Punto(plano, i % 3, i, i);
    ContextoRegistro dc;
    dc.anchoPorCiento = 45;
    Informe informe(dc, 200, 287);
    informe.ImprimePuntosSeguridad();

    const auto pies = Pies(dc);
    ASSERT_GE(pies.size(), 2u);
    for (size_t i = 0; i < pies.size(); ++i)
        EXPECT_EQ(pies[i], "Página nº: " + std::to_string(i + 1));
    const auto cuenta = [&](std::string_view inicio) {
        return std::count_if(dc.textos.begin(), dc.textos.end(),
                             [&](const auto& t) { return t.texto.starts_with(inicio); });
    };
    EXPECT_EQ(cuenta("Nota 1: Medidas"), static_cast<long>(pies.size()));
    EXPECT_EQ(cuenta("Nota 2: "), static_cast<long>(pies.size()));
    // Ten bytes of the note are enough to recognise it, even where the rest wraps onto another
    // line.
    EXPECT_EQ(cuenta("(*) " + common::TextoPorId(388).substr(0, 10)), static_cast<long>(pies.size()));
    EXPECT_EQ(cuenta(common::TextoPorId(385) + "*"), static_cast<long>(pies.size()));

    // Every row once, in order, each number in the first column, above the notes.
    const int32_t limite = informe.RectanguloImprimible().abajo + 200;
    int siguiente = 1;
    // A row number is known by the centre of the first column, x = 425, and by being the next one
    // expected. A missing or misplaced number stops the count there, and the final 46 is not
    // reached.
    for (const auto& t : dc.textos)
        if (t.x == (350 + 500) / 2 && t.texto == std::to_string(siguiente)) {
            EXPECT_GE(t.y, limite - 70);
            ++siguiente;
        }
    EXPECT_EQ(siguiente, 46);
}

TEST_F(SeccionPuntos, NotesOverALongCatalogueNoteRiseWithItAndTheRowsStopAboveThem)
{
    for (int i = 0; i < 45; ++i)
        Punto(plano, i % 3, i, i);
    std::string descripcion = "Tarifa";
    for (int i = 0; i < 16; ++i)
        descripcion += " catalogo";
    std::string& actual = mainwindow::ObtenEstadoCatalogo().descripcion;
    // The catalogue description is global state. It is put back right after printing, ahead of the
    // assertions, so a failed ASSERT cannot leave the long text to later tests.
    const std::string antes = std::exchange(actual, descripcion);
    ContextoRegistro dc;
    dc.anchoPorCiento = 45;
    Informe informe(dc, 200, 287);
    informe.ImprimePuntosSeguridad();
    actual = antes;

    // 158 characters at 13.5 units over 1640: two lines, the first 4 mm over its 6 mm line;
    // the height and regulation notes 4 mm higher too, the rows 7 mm clear of them.
    const int32_t abajo = informe.RectanguloImprimible().abajo;
    std::vector<int32_t> altura, normativa, catalogo;
    // Zero means that no row has been seen yet; positions on the page are negative because y grows
    // upward from its top.
    int32_t filaMasBaja = 0;
    for (const auto& t : dc.textos) {
        if (t.texto.starts_with("(*) "))
            altura.push_back(t.y);
        else if (t.texto.starts_with("Nota 1: Medidas"))
            normativa.push_back(t.y);
        else if (t.texto.starts_with("Nota 2: Tarifa"))
            catalogo.push_back(t.y);
        else if (t.x == (350 + 500) / 2 && t.fuente.alto == -40)
            filaMasBaja = filaMasBaja ? std::min(filaMasBaja, t.y) : t.y;
    }
    ASSERT_GE(catalogo.size(), 2u);
    // With a one-line catalogue note these three would stand at 180, 130 and 60 above the bottom;
    // the extra line adds 40 to each.
    EXPECT_EQ(altura, std::vector<int32_t>(catalogo.size(), abajo + 220));
    EXPECT_EQ(normativa, std::vector<int32_t>(catalogo.size(), abajo + 170));
    EXPECT_EQ(catalogo, std::vector<int32_t>(catalogo.size(), abajo + 100));
    EXPECT_GE(filaMasBaja, abajo + 270 + 40);
}

TEST_F(SeccionPuntos, RtfTablesCarryTheNotesAsOneFootnote)
{
    Punto(plano, common::PuntoBIE, 1.5, -1);
    Punto(plano, common::PuntoPrueba, 2, 1);
    CarpetaTemporalTest dir;
    {
        // The inner block destroys the writer before the file is read back, so the text is
        // complete by then.
        InformeRTF rtf(dir / "p.rtf");
        rtf.IniciaDocumento();
        rtf.EscribeCabecera("Obra", "Planta");
        EXPECT_EQ(rtf.EscribePuntosSeguridad(), 0);
        rtf.TerminaDocumento();
    }
    const std::string doc = dir.Lee("p.rtf");
    EXPECT_NE(doc.find("\\super * {\\footnote"), std::string::npos);
    EXPECT_NE(doc.find("1.50"), std::string::npos);
    EXPECT_NE(doc.find("----"), std::string::npos);
    EXPECT_EQ(doc.find("2.00"), std::string::npos); // the test point
    int nivel = 0;
    // Each RTF group must be closed exactly once; a group left open or closed twice leaves the
    // level off zero.
    for (char c : doc)
        nivel += c == '{' ? 1 : c == '}' ? -1 : 0;
    EXPECT_EQ(nivel, 0);
}
