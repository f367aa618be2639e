/*
 * Prints the report's opening sections one at a time, on paper and as RTF, and checks the result.
 * The paper side draws into ContextoRegistro, which records each text with its position and font
 * in drawing order, so the tests can check coordinates, sequence and page footers. The RTF side
 * returns a section as a string, which is searched for escapes and control words. Both take their
 * content from the current project and from the stored options, observations and language, so
 * these have to be set before printing. Coordinates are tenths of a millimetre and y grows
 * upwards.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/OpcionesInforme.h"

#include "AyudasInforme.h"
#include "ContextoRegistro.h"
#include "common/EspacioTrabajo.h"
#include "common/Idiomas.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "common/Configuracion.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace reports;
using P = OpcionesInforme;

namespace {

// The project has a name with braces and a description but no author or plans. Tests add what they
// need, and TearDown resets the shared state.
class Apertura : public ::testing::Test {
protected:
    void SetUp() override
    {
        plataforma::FijaCarpetaPrograma(dir / "prog");
        ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
        common::RestableceTextos();
        common::InicializaIdioma();
        common::ReiniciaProyectoActual();
        OpcionesInforme::Restablece();
        common::Proyecto& p = *common::ObtenProyectoActual();
        p.nombre = "Obra {1}";
        p.descripcion = "Edificio de oficinas";
    }
    void TearDown() override
    {
        // Removes the note while the folders are still set. The program folder is cleared last for
        // the same reason.
        reports::GrabaObservaciones(std::nullopt);
        OpcionesInforme::Restablece();
        common::ReiniciaProyectoActual();
        common::ReiniciaIdiomas();
        common::RestableceTextos();
        plataforma::FijaCarpetaPrograma({});
    }
    // Starts from a default-constructed value and not from PorDefecto(), then switches on the
    // words given. The order of the list has no effect.
    static void Palabras(std::initializer_list<P::Palabra> activas)
    {
        OpcionesInforme o;
        for (P::Palabra p : activas)
            o.palabra[p] = 1;
        OpcionesInforme::Graba(o);
    }
    // Appends to the current project and numbers from 1 on each call. A test that calls it in a
    // loop has to reset the project first, or the plan names would repeat.
    static void Planos(int n)
    {
        for (int i = 1; i <= n; ++i) {
            auto e = std::make_unique<common::Plano>();
            e->nombre = "Plano " + std::to_string(i);
            common::ObtenProyectoActual()->planos.InsertaFinalLista(std::move(e));
        }
    }
    // Pages are counted by their footers, which must read 1, 2, 3 and so on, so a skipped or
    // repeated page number fails. The assertion leaves just this helper; the calling test goes on.
    static void PiesSinHuecos(const ContextoRegistro& dc, size_t paginas)
    {
        const auto pies = Pies(dc);
        ASSERT_EQ(pies.size(), paginas);
        for (size_t i = 0; i < pies.size(); ++i)
            EXPECT_EQ(pies[i], "Página nº: " + std::to_string(i + 1));
    }

    CarpetaTemporalTest dir;
    VariableEntorno temp{"TEMP", (dir / "tmp").c_str()};
    VariableEntorno windir{"windir", dir.Ruta().c_str()};
};


} // namespace

TEST_F(Apertura, CoverHasEveryLabelAlsoWithoutAuthorAndCutsALongDescription)
{
    // One short word and one of 2000 letters without a space, so the text has to be broken inside
    // a word and then cut.
    common::ObtenProyectoActual()->descripcion = std::string(60, 'x') + " " + std::string(2000, 'y');
    ContextoRegistro dc;
    dc.anchoPorCiento = 40;
    Informe informe(dc, 200, 287);
    informe.ImprimePortada();
    for (int id : {119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 924})
        EXPECT_NE(dc.Busca(common::TextoPorId(id)), nullptr) << id;
    // The name contains {1}, which must be printed as it stands and not be taken as a place to
    // insert a value.
    EXPECT_NE(dc.Busca("Obra {1}"), nullptr);
    // The description stays inside its 30 mm box below the label's line.
    const auto* etiqueta = dc.Busca(common::TextoPorId(122));
    ASSERT_NE(etiqueta, nullptr);
    int lineas = 0;
    for (const auto& t : dc.textos)
        if (t.texto.find("yyyy") != std::string::npos) {
            ++lineas;
            // 30 mm are 300 units and y falls down the page, so the lowest line allowed is 300
            // below the label.
            EXPECT_GE(t.y, etiqueta->y - 300);
        }
    // At least two lines show that the long word was wrapped; at most six show that the rest was
    // cut instead of running on.
    EXPECT_GE(lineas, 2);
    EXPECT_LE(lineas, 6);
    PiesSinHuecos(dc, 1);
}

TEST_F(Apertura, AdditionalInformationTitleAndEntriesFollowTheWords)
{
    struct Caso {
        std::initializer_list<P::Palabra> palabras;
        int32_t bajadaMm;
        std::vector<int> entradas;
        size_t paginas;
    };
    // The title sits 30 mm below the top edge when observations are chosen and 50 mm otherwise.
    // The axes and the start-up note each bring a second page. The third case gives its words in
    // reverse, yet 149 is expected before 792: the list has its own order.
    const Caso casos[] = {
        {{P::Observaciones, P::DatosCalculados}, 30, {665, 149}, 1},
        {{P::DefAngulos}, 50, {150}, 2},
        {{P::NotaPuestaEnMarcha, P::DatosCalculados}, 50, {149, 792}, 2},
    };
    for (const Caso& c : casos) {
        Palabras(c.palabras);
        ContextoRegistro dc;
        dc.anchoPorCiento = 40;
        Informe informe(dc, 200, 287);
        informe.ImprimeInformacionAdicional();
        const auto* titulo = dc.Busca(common::TextoPorId(148));
        ASSERT_NE(titulo, nullptr);
        EXPECT_EQ(titulo->y, informe.RectanguloImprimible().arriba - c.bajadaMm * 10);
        std::vector<int> entradas;
        for (const auto& t : dc.textos)
            for (int id : {665, 149, 150, 792})
                if (t.texto == "- " + common::TextoPorId(id))
                    entradas.push_back(id);
        EXPECT_EQ(entradas, c.entradas);
        PiesSinHuecos(dc, c.paginas);
    }
}

TEST_F(Apertura, LongObservationsGoOnOnANewPageAndTheNoteFollowsThem)
{
    std::string texto;
    // Forty lines are too many for the first page. The braces check that the text is printed
    // unchanged.
    for (int i = 1; i <= 40; ++i)
        texto += "Linea " + std::to_string(i) + " de {obs}\r\n";
    reports::GrabaObservaciones(texto);
    Palabras({P::Observaciones, P::DatosCalculados});
    ContextoRegistro dc;
    dc.anchoPorCiento = 40;
    Informe informe(dc, 200, 287);
    informe.ImprimeInformacionAdicional();
    PiesSinHuecos(dc, 2);

    // The reference line is 20 mm above the bottom of the printable area, and the check below
    // allows 5 mm less, so no line may run into the footer.
    const int32_t fondo = informe.RectanguloImprimible().abajo + 200;
    int siguiente = 1;
    bool nota = false;
    for (const auto& t : dc.textos) {
        // Advances just when the expected line turns up, so a lost or misplaced line stops the
        // count before 41. Until then the note must not have appeared.
        if (t.texto == "Linea " + std::to_string(siguiente) + " de {obs}") {
            EXPECT_FALSE(nota);
            ++siguiente;
        }
        nota = nota || t.texto == common::TextoPorId(149);
        if (t.texto.starts_with("Linea") || t.texto == common::TextoPorId(149))
            EXPECT_GE(t.y, fondo - 50) << t.texto;
    }
    EXPECT_EQ(siguiente, 41);
    EXPECT_TRUE(nota);
    // The note is on the second page, after the last line.
    const auto pie2 = std::find_if(dc.textos.begin(), dc.textos.end(),
                                   [](const auto& t) { return t.texto == "Página nº: 2"; });
    const auto titulo = std::find_if(dc.textos.begin(), dc.textos.end(),
                                     [](const auto& t) { return t.texto == common::TextoPorId(149); });
    EXPECT_LT(pie2, titulo);
}

TEST_F(Apertura, AxesPageLabelsTheThreeDefinitionsWithGreekLetters)
{
    ContextoRegistro dc;
    dc.anchoPorCiento = 40;
    Informe informe(dc, 200, 287);
    informe.ImprimeDefinicionEjes();
    EXPECT_NE(dc.Busca(common::TextoPorId(150)), nullptr);
    const auto* gamma = dc.Busca("γ :");
    const auto* alfa = dc.Busca("α :");
    const auto* beta = dc.Busca("β :");
    // A missing label would be a null pointer, so the test stops before reading positions.
    ASSERT_TRUE(gamma && alfa && beta);
    // A larger y is higher up, so the order down the page is γ, α, β.
    EXPECT_GT(gamma->y, alfa->y);
    EXPECT_GT(alfa->y, beta->y);
    EXPECT_EQ(gamma->fuente.peso, 700);
    // The definition starts on the label's baseline.
    const auto texto = std::find_if(dc.textos.begin(), dc.textos.end(), [&](const auto& t) {
        return t.y == gamma->y && t.texto != "γ :";
    });
    EXPECT_NE(texto, dc.textos.end());
    PiesSinHuecos(dc, 1);
}

TEST_F(Apertura, PlanListContinuesOnNewPagesWithoutAnEmptyOne)
{
    // 26 lines fill the first page exactly.
    for (int n : {3, 26, 27}) {
        // Planos appends, so without this reset the second round would hold 29 plans with repeated
        // names.
        common::ReiniciaProyectoActual();
        Planos(n);
        ContextoRegistro dc;
        dc.anchoPorCiento = 40;
        Informe informe(dc, 200, 287);
        informe.ImprimeListadoPlanos();
        int siguiente = 1;
        for (const auto& t : dc.textos)
            if (t.texto == std::to_string(siguiente) + " - Plano " + std::to_string(siguiente))
                ++siguiente;
        // The counter starts at 1 and moves on with each plan line found in order, so it must end
        // one past the last plan.
        EXPECT_EQ(siguiente, n + 1);
        // Every page holds at least one plan line.
        const auto pies = Pies(dc);
        EXPECT_EQ(pies.size(), n == 27 ? 2u : 1u);
        EXPECT_TRUE(dc.textos.back().texto.starts_with("Página") ||
                    dc.textos.back().texto.find(" - Plano ") != std::string::npos);
    }
}

TEST_F(Apertura, RtfCoverAndListsEscapeTheProjectsTexts)
{
    common::Proyecto& p = *common::ObtenProyectoActual();
    p.autor = common::DatosAutor{};
    // A backslash and braces are control characters in RTF. In the file the backslash must be
    // doubled and each brace preceded by one, so Obra {1} is written as Obra \{1\}.
    p.autor->proyectista = "Ana \\ Ruiz";
    p.autor->mail = "ana@obra}";
    Planos(2);
    // Takes a pointer to the method to run, so one section is written and examined without the
    // rest of the report.
    const std::string portada = SeccionRTF(dir, &InformeRTF::EscribePortada);
    EXPECT_NE(portada.find("Proyecto :  \\b0 Obra \\{1\\}"), std::string::npos);
    EXPECT_NE(portada.find("Ana \\\\ Ruiz"), std::string::npos);
    EXPECT_NE(portada.find("Mail: \\b0 ana@obra\\}"), std::string::npos);
    EXPECT_EQ(NivelRTF(portada), 0);

    const std::string planos = SeccionRTF(dir, &InformeRTF::EscribeListadoPlanos);
    EXPECT_NE(planos.find("1 - Plano 1"), std::string::npos);
    EXPECT_NE(planos.find("2 - Plano 2"), std::string::npos);
}

TEST_F(Apertura, RtfAdditionalInformationWritesTheChosenParts)
{
    reports::GrabaObservaciones("Uno {a}\r\nDos \\b");
    Palabras({P::Observaciones, P::DefAngulos, P::NotaPuestaEnMarcha});
    const std::string doc = SeccionRTF(dir, &InformeRTF::EscribeInformacionAdicional);
    EXPECT_NE(doc.find("Uno \\{a\\}"), std::string::npos);
    EXPECT_NE(doc.find("Dos \\\\b"), std::string::npos);
    // The calculated data were not chosen, so their explanation must be missing. Its first 20
    // bytes are enough to recognise it.
    EXPECT_EQ(doc.find(common::ObtenTextoRecurso("NOTATEXTO1").substr(0, 20)), std::string::npos);
    // The RTF text holds the Latin letter g where the printed page records γ.
    EXPECT_NE(doc.find("g :"), std::string::npos);
    EXPECT_NE(doc.find("{\\page}"), std::string::npos);
    // The start-up lead-in: the quoted term in red, then black again.
    EXPECT_NE(doc.find("\\cf3 \"Puesta en Marcha\"\\cf1 "), std::string::npos);
    EXPECT_EQ(NivelRTF(doc), 0);

    // Without an observations text the part is left out, title and all.
    reports::GrabaObservaciones(std::nullopt);
    const std::string sin = SeccionRTF(dir, &InformeRTF::EscribeInformacionAdicional);
    // The word is still switched on, so the entry stays in the list although there is no note to
    // print. A second match would be the title of an empty part.
    EXPECT_EQ(Veces(sin, common::TextoPorId(665)), 1u); // only its list entry
}

TEST_F(Apertura, StartUpLeadInIsRedFromItsFirstQuote)
{
    struct Caso {
        const char* entrada;
        const char* esperado; // the lead-in paragraph's text
    };
    // Without quotes there is no colour at all. With one quote, red runs from it to the end of the
    // text. With two, red ends after the closing quote. In the last case the first space after
    // \cf1 ends the control word and the second belongs to the text, hence the two spaces.
    const Caso casos[] = {
        {"Sin comillas: ", "Sin comillas: \\par"},
        {"Una \"sola", "Una \\cf3 \"sola\\cf1 \\par"},
        {"El \"Servicio\" {todo}", "El \\cf3 \"Servicio\"\\cf1  \\{todo\\}\\par"},
    };
    for (const Caso& c : casos) {
        // The lead-in of another language module.
        common::ReiniciaIdiomas();
        // Each round rewrites the module with its own lead-in. The languages are reset before this
        // and loaded again afterwards, because otherwise the text of the previous round could
        // still be in use.
        dir.Escribe("prog/velmo_en.lng", std::string("2\tNo Name\nTIT_QVX_PARRAFO1\t") + c.entrada + "\n");
        plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "IDIOMA", "EN");
        common::InicializaIdioma();
        const std::string doc = SeccionRTF(dir, &InformeRTF::EscribePuestaEnMarcha);
        EXPECT_NE(doc.find(c.esperado), std::string::npos) << c.entrada;
    }
}
