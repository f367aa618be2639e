/*
 * Follows a language choice from the program's settings file to the texts, resources and currency
 * names it changes. The fixture gives each test an empty program folder; a test writes .lng
 * modules there, sets the language code and calls InicializaIdioma, or later CambiaIdioma with a
 * row number of the language table. Language, texts and program folder are shared by the whole
 * process, so they are reset before and after each test. Spanish is row 0 and the fallback.
 */
#include "common/Configuracion.h"
#include "common/Idiomas.h"
#include "common/ModuloIdioma.h"
#include "common/Monedas.h"
#include "common/Proyecto.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// A program folder with its own win.ini; language modules are written per test.
class Idiomas : public ::testing::Test {
protected:
    void SetUp() override
    {
        plataforma::FijaCarpetaPrograma(programa.Ruta());
        RestableceTextos();
        ReiniciaIdiomas();
    }
    void TearDown() override
    {
        ReiniciaIdiomas();
        RestableceTextos();
        plataforma::FijaCarpetaPrograma({});
    }

    std::string Idioma() const
    {
        // The default text tells a missing key from one that is present but empty.
        return plataforma::LeeCadenaIni(FicheroConfiguracion(), "ONDIX", "IDIOMA", "<absent>");
    }
    void PonIdioma(const char* v) { plataforma::EscribeCadenaIni(FicheroConfiguracion(), "ONDIX", "IDIOMA", v); }

    CarpetaTemporalTest programa;
    CarpetaTemporalTest windows;
    // Members are built in order of declaration, so windows has to stay above this one, whose
    // initial value is its path.
    VariableEntorno windir{"windir", windows.Ruta().c_str()};
};

TEST_F(Idiomas, SpanishIsUsedAndWrittenBackWhenTheSettingNamesNoAvailableModule)
{
    struct Caso {
        const char* idioma;   // nullptr: key absent
        bool conModulo;
    };
    // The code in the setting is matched by case, so "en" falls back to Spanish although the
    // module is there. The file name of a module, in contrast, is found in any case.
    for (Caso c : {Caso{nullptr, true}, Caso{"", true}, Caso{"en", true}, Caso{"EN", false},
                   Caso{"XX", true}}) {
        // The cases share one fixture, so the loaded language and texts, the settings and the
        // module of the previous case have to be cleared first.
        ReiniciaIdiomas();
        RestableceTextos();
        std::filesystem::remove(FicheroConfiguracion());
        std::filesystem::remove(programa / "velmo_en.lng");
        if (c.conModulo)
            programa.Escribe("velmo_en.lng", "2\tNo Name\n");
        if (c.idioma)
            PonIdioma(c.idioma);
        InicializaIdioma();
        const char* caso = c.idioma ? c.idioma : "(absent)";
        EXPECT_EQ(ObtenIdiomaActual(), 0) << caso;
        EXPECT_EQ(Idioma(), "ES") << caso;
        EXPECT_EQ(TextoPorId(2), "Sin Nombre") << caso;
        // Availability follows the presence of the file, whether or not that language ends up
        // chosen.
        EXPECT_EQ(ObtenTablaIdiomas()[1].disponible, c.conModulo ? 1 : 0) << caso;
        EXPECT_EQ(ObtenTablaIdiomas()[0].disponible, 1) << caso;
    }
}

TEST_F(Idiomas, AnAvailableModuleIsLoadedFoundIgnoringCase)
{
    programa.Escribe("VELMO_EN.LNG", "2\tNo Name\n282\tUSD,$,2,dollar,dollars,US dollars\nNOTATEXTO1\tNote one\n");
    PonIdioma("EN");
    // The currency table is copied before the language is loaded, so that entry 282 of the module
    // can replace the names in its row 2.
    CopiaTablaMonedas();
    InicializaIdioma();
    EXPECT_EQ(ObtenIdiomaActual(), 1);
    EXPECT_EQ(Idioma(), "EN");
    EXPECT_EQ(TextoPorId(2), "No Name");
    // The module has no entry 8, so the Spanish text stays.
    EXPECT_EQ(TextoPorId(8), "Gestor de Proyectos");
    EXPECT_EQ(ObtenTextoRecurso("NOTATEXTO1"), "Note one");
    EXPECT_EQ(TablaMonedas()[2].nombreLargo, "US dollars");
    LiberaMonedas();
    EXPECT_EQ(ModuloRecursosIdioma().Cadena(2), "No Name");
}

TEST_F(Idiomas, ResourcesComeFromTheLanguagesFolderElseTheSpanishOne)
{
    programa.Escribe("velmo_es_recursos/METAEJES", "es");
    programa.Escribe("Velmo_EN_Recursos/metaejes", "en");
    programa.Escribe("velmo_en.lng", "2\tNo Name\n");
    programa.Escribe("velmo_fr.lng", "2\tSans nom\n");
    EXPECT_EQ(RecursosIdioma().Recurso("METAEJES"), "es"); // before any language is chosen
    PonIdioma("EN");
    InicializaIdioma();
    EXPECT_EQ(RecursosIdioma().Recurso("METAEJES"), "en");
    CambiaIdioma(4);
    ASSERT_EQ(Idioma(), "FR");
    // French has a module but no resource folder, so the lookup goes on to the Spanish folder. A
    // name found in neither gives nullopt.
    EXPECT_EQ(RecursosIdioma().Recurso("METAEJES"), "es");
    EXPECT_EQ(RecursosIdioma().Recurso("NOHAY"), std::nullopt);
}

TEST_F(Idiomas, AnUnreadableModuleFallsBackToSpanish)
{
    programa.Escribe("velmo_de.lng", "this line has no tab\n");
    PonIdioma("DE");
    InicializaIdioma();
    EXPECT_EQ(ObtenIdiomaActual(), 0);
    EXPECT_EQ(Idioma(), "ES");
    // The row remains available after the failed load, because only the file's existence counts.
    EXPECT_EQ(ObtenTablaIdiomas()[3].disponible, 1);

    std::vector<std::pair<int, int>> marcas;
    InstalaAvisosIdioma({.marcaMenu = [&](int a, int n) { marcas.emplace_back(a, n); }});
    CambiaIdioma(3);
    EXPECT_EQ(ObtenIdiomaActual(), 0);
    EXPECT_EQ(Idioma(), "ES");
    // The menu mark moves to row 3 before the module is read, and the failure moves it back to 0.
    EXPECT_EQ(marcas, (std::vector<std::pair<int, int>>{{0, 3}, {3, 0}}));
}

TEST_F(Idiomas, SwitchingKeepsTheTextsANewModuleLacks)
{
    programa.Escribe("velmo_en.lng", "2\tNo Name\n21\tERROR!\n626\tBad value\n");
    programa.Escribe("velmo_fr.lng", "2\tSans nom\n");
    InicializaIdioma();
    std::vector<std::string> avisos;
    InstalaAvisosIdioma({
        .marcaMenu = [&](int a, int n) { avisos.push_back("menu " + std::to_string(a) + ">" + std::to_string(n)); },
        .cierraAyuda = [&](const std::filesystem::path& p) { avisos.push_back("ayuda " + p.filename().string()); },
        .repintaTrabajo = [&] { avisos.push_back("repinta"); },
    });

    EXPECT_EQ(CambiaIdioma(1), 0);
    EXPECT_EQ(ObtenIdiomaActual(), 1);
    EXPECT_EQ(Idioma(), "EN");
    // The order is part of the check: menu mark, help window, then repaint. The help path passed
    // is that of the new language.
    EXPECT_EQ(avisos, (std::vector<std::string>{"menu 0>1", "ayuda velmo_en.html", "repinta"}));
    EXPECT_EQ(NombreProyectoPorDefecto(), "No Name");
    EXPECT_EQ(NombrePlanoPorDefecto(), "No Name");

    CambiaIdioma(4);
    EXPECT_EQ(ObtenIdiomaActual(), 4);
    EXPECT_EQ(TextoPorId(2), "Sans nom");
    EXPECT_EQ(TextoPorId(626), "Bad value");   // French lacks it: English stays
    EXPECT_EQ(FicheroAyudaIdioma().filename(), "velmo_fr.html");

    CambiaIdioma(0);
    EXPECT_EQ(Idioma(), "ES");
    // Returning to Spanish has to restore texts from both earlier modules, including the English
    // ones that French left in place.
    EXPECT_EQ(TextoPorId(626), "Valor incorrecto.\nTiene que ser un valor numérico y mayor que 0.");
    EXPECT_EQ(TextoPorId(21), "ERROR");
    EXPECT_EQ(NombreProyectoPorDefecto(), "Sin Nombre");
}

TEST_F(Idiomas, ChoosingTheCurrentOrAnUnavailableLanguageChangesNothing)
{
    programa.Escribe("velmo_en.lng", "2\tNo Name\n");
    InicializaIdioma();
    int avisos = 0;
    InstalaAvisosIdioma({.repintaTrabajo = [&] { ++avisos; }});
    // Row 0 is already current, 3 and 22 have no module here, and 23 and -1 lie outside the table.
    // The return value is 0 as for a real switch, so only the state shows that nothing happened.
    for (int indice : {0, 3, 22, 23, -1}) {
        EXPECT_EQ(CambiaIdioma(indice), 0);
        EXPECT_EQ(ObtenIdiomaActual(), 0) << indice;
    }
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(Idioma(), "ES");
    EXPECT_EQ(TextoPorId(2), "Sin Nombre");
}

TEST_F(Idiomas, TheTableHas23RowsWithTheirFiles)
{
    const auto& tabla = ObtenTablaIdiomas();
    ASSERT_EQ(tabla.size(), 23u);
    EXPECT_EQ(tabla[0].codigo, "ES");
    EXPECT_EQ(tabla[4].nombre, "Français");
    EXPECT_EQ(tabla[22].codigo, "TR");
    EXPECT_EQ(tabla[22].biblioteca, "velmo_tr.lng");
    EXPECT_EQ(tabla[22].ayuda, "velmo_tr.html");
    // Until a language is initialised the index is -1, and the help path still has to resolve, to
    // the Spanish file.
    EXPECT_EQ(ObtenIdiomaActual(), -1);
    EXPECT_EQ(FicheroAyudaIdioma(), programa / "velmo_es.html");
}

} // namespace
} // namespace common
