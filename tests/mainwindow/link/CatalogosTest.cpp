/*
 * Checks how installed catalogues are read from the settings file and the disk, how the list key
 * is rewritten, and how the working catalogue is chosen. A test writes keys with Pon, puts
 * programs on disk with Instala or Programa, calls the code, then compares the returned records
 * with the keys read back through Lee. The settings, program folder, remembered id and installed
 * services outlive a single call, so the fixture gives the tests a temporary folder and resets
 * that shared state around them. The id tests at the end of the alphabet of cases, such as date
 * comparison, work on strings alone and need no fixture.
 */
#include "common/Configuracion.h"
#include "common/Monedas.h"
#include "common/Proyecto.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/link/Catalogos.h"
#include "mainwindow/link/IdCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/ListasDbf.h"

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

namespace fs = std::filesystem;

class Catalogos : public ::testing::Test {
protected:
    // The remembered id is dropped here as well as in TearDown, so a value left by another suite
    // in the same process cannot decide what these tests choose.
    void SetUp() override
    {
        plataforma::FijaCarpetaPrograma(raiz / "velmo");
        common::CopiaTablaMonedas();
        LiberaVersionCatalogoTrabajo();
    }
    void TearDown() override
    {
        // A test may install lambdas that capture its locals by reference; those locals are gone
        // by now, so the services must be replaced before anything else can call them.
        InstalaServiciosCatalogo({});
        LiberaVersionCatalogoTrabajo();
        plataforma::FijaCarpetaPrograma({});
    }

    void Pon(std::string_view seccion, std::string_view clave, std::string_view valor)
    {
        plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), seccion, clave, valor);
    }
    std::string Lee(std::string_view clave, std::string_view seccion = "ONDIX")
    {
        // The default "<absent>" tells a missing key from one that is present but empty, which
        // matters where a test expects the list to be emptied and not deleted.
        return plataforma::LeeCadenaIni(common::FicheroConfiguracion(), seccion, clave, "<absent>", 1023);
    }
    // An executable file at `relativa`; returns its path.
    fs::path Programa(const fs::path& relativa)
    {
        const fs::path p = raiz.Escribe(relativa, "#!/bin/sh\n");
        // This replaces the whole mode, so the file gets its execute bits whatever mode it was
        // created with; without them the program would not count as installed.
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        return p;
    }
    // What is found on disk at the registered path. Instala writes the same keys in all four
    // cases, so only the disk differs.
    enum class EnRuta { Programa, Nada, Carpeta, NoEjecutable };
    // A catalogue program that registered itself in the [ONDIX] per-catalogue keys.
    std::string Instala(const std::string& id, EnRuta en = EnRuta::Programa)
    {
        const fs::path programa = raiz / ("cat_" + id) / "vuvoriru";
        // Escribe and Programa take paths relative to the temporary folder, while the settings key
        // needs the absolute one.
        const fs::path relativa = programa.lexically_relative(raiz.Ruta());
        if (en == EnRuta::Programa)
            Programa(relativa);
        else if (en == EnRuta::Carpeta)
            fs::create_directories(programa);
        else if (en == EnRuta::NoEjecutable)
            raiz.Escribe(relativa, "");
        Pon("ONDIX", "PROGCATALOGO_" + id, programa.string());
        Pon("ONDIX", "DISTLUM_" + id, (raiz / ("cat_" + id) / "ies").string());
        Pon("ONDIX", "DESCRIPCION_" + id, "Catálogo " + id);
        // The currency is the first three letters of the id: "USD_Y_070101" registers USD.
        Pon("ONDIX", "MONEDA_" + id, id.substr(0, 3));
        Pon("ONDIX", "DECIMALES_" + id, "2");
        Pon("ONDIX", "PRECIOSENCATALOGO_" + id, "SI");
        return programa.string();
    }
    std::vector<std::string> Ids(ListaCatalogosInstalados& lista)
    {
        // The ids keep the list's order, so comparing the vectors checks the order as well as the
        // membership.
        std::vector<std::string> ids;
        for (const CatalogoInstalado& c : lista)
            ids.push_back(c.id);
        return ids;
    }

    CarpetaTemporalTest raiz;
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
};

TEST_F(Catalogos, TheOlderEditionComesFirstAndEachIdOnce)
{
    Programa("antiguo/catalogo");
    // The older edition registers under bare keys with no id suffix; its id EUR_000 is worked out
    // from the price and currency keys.
    Pon("ONDIX", "PROGCATALOGO", (raiz / "antiguo/catalogo").string());
    Pon("ONDIX", "DISTLUM", "/antiguo/ies");
    Pon("ONDIX", "PRECIOSENCATALOGO", "si");
    Pon("ONDIX", "MONEDA", "eur");
    Instala("ABC_X_061001");
    Pon("ONDIX", "CATALOGOS", "EUR_000,ABC_X_061001");

    ListaCatalogosInstalados lista = ListaCatalogos();
    ASSERT_EQ(Ids(lista), (std::vector<std::string>{"EUR_000", "ABC_X_061001"}));
    const CatalogoInstalado& antiguo = *lista.PrimeroLista();
    EXPECT_EQ(antiguo.programa, (raiz / "antiguo/catalogo").string());
    EXPECT_EQ(antiguo.dirDistLum, "/antiguo/ies");
    EXPECT_EQ(antiguo.moneda, "EUR");
    // No DECIMALES key was written, so the 2 does not come from the settings. The lower-case "si"
    // and "eur" are accepted as well.
    EXPECT_EQ(antiguo.decimales, 2);
    EXPECT_EQ(antiguo.precios, 1);
    EXPECT_EQ(antiguo.descripcion, common::TextoPorId(341));
    EXPECT_EQ(Lee("CATALOGOS"), "EUR_000,ABC_X_061001");
    // The search ignores case but needs the whole id, so the prefix "ABC" below finds nothing.
    EXPECT_EQ(BuscaCatalogo(lista, "abc_x_061001"), lista.UltimoLista());
    EXPECT_EQ(BuscaCatalogo(lista, "ABC"), nullptr);
}

TEST_F(Catalogos, TheOlderEditionIdFollowsItsPriceKeys)
{
    Programa("antiguo/catalogo");
    Pon("ONDIX", "PROGCATALOGO", (raiz / "antiguo/catalogo").string());
    const struct {
        const char* precios;   // nullptr: absent
        const char* moneda;
        const char* id;
    } casos[] = {{nullptr, "EUR", "EUR_000"}, {"SI", "", "ESP_000"}, {"SI", "PTS", "ESP_000"}, {"NO", "EUR", "XXX_000"}};
    for (auto c : casos) {
        // Deleting the key first keeps the previous case's value from leaking into a case that
        // wants it absent.
        plataforma::BorraClaveIni(common::FicheroConfiguracion(), "ONDIX", "PRECIOSENCATALOGO");
        if (c.precios)
            Pon("ONDIX", "PRECIOSENCATALOGO", c.precios);
        Pon("ONDIX", "MONEDA", c.moneda);
        // CATALOGOS still holds the id of the previous round. After "EUR_000", the "SI" case with
        // no currency must leave just "ESP_000", so the stale id has to go.
        ListaCatalogosInstalados lista = ListaCatalogos();
        EXPECT_EQ(Ids(lista), std::vector<std::string>{c.id}) << c.id;
        EXPECT_EQ(Lee("CATALOGOS"), c.id);
    }
}

TEST_F(Catalogos, AnUninstalledCatalogueLeavesTheListAndTheKey)
{
    Instala("ABC_X_061001");
    Instala("USD_Y_070101", EnRuta::Nada);
    // Neither a folder nor a file that cannot run is a program.
    Instala("GBP_F_070101", EnRuta::Carpeta);
    Instala("CHF_N_070101", EnRuta::NoEjecutable);
    // Registered the way the catalogue program writes it: in its own section.
    Programa("propia/vuvoriru");
    Pon("ONDIX_EUR_Z_080101", "PROGCATALOGO", (raiz / "propia/vuvoriru").string());
    // Of these six ids two survive. EUR_000 goes too, because no bare PROGCATALOGO key is
    // registered in [ONDIX].
    Pon("ONDIX", "CATALOGOS", "USD_Y_070101,ABC_X_061001,GBP_F_070101,EUR_000,CHF_N_070101,EUR_Z_080101");

    ListaCatalogosInstalados lista = ListaCatalogos();
    EXPECT_EQ(Ids(lista), (std::vector<std::string>{"ABC_X_061001", "EUR_Z_080101"}));
    EXPECT_EQ(Lee("CATALOGOS"), "ABC_X_061001,EUR_Z_080101");

    // Only the programs are deleted; their keys stay, so the empty list below comes from the disk
    // check.
    fs::remove(raiz / "cat_ABC_X_061001/vuvoriru");
    fs::remove(raiz / "propia/vuvoriru");
    lista = ListaCatalogos();
    EXPECT_TRUE(lista.Vacia());
    EXPECT_EQ(Lee("CATALOGOS"), "");
}

TEST_F(Catalogos, NothingRegisteredLeavesTheSettingsUntouched)
{
    ListaCatalogosInstalados lista = ListaCatalogos();
    EXPECT_TRUE(lista.Vacia());
    // Listing with nothing registered must not even create the settings file.
    EXPECT_FALSE(fs::exists(common::FicheroConfiguracion()));
}

TEST_F(Catalogos, OneCatalogueIsReadFromOneSetOfKeys)
{
    const std::string programa = Instala("ABC_X_061001");
    // Untidy values on purpose: the leading number 3 is taken from the text, and "ABCD" below is
    // cut to "ABC".
    Pon("ONDIX", "DECIMALES_ABC_X_061001", "3 decimales");
    Pon("ONDIX", "MONEDA_ABC_X_061001", "ABCD");
    Pon("ONDIX", "PRECIOSENCATALOGO_ABC_X_061001", "si");
    // The section form too, with other values: the [ONDIX] keys win here.
    Pon("ONDIX_ABC_X_061001", "PROGCATALOGO", "/otro/programa");
    Pon("ONDIX_ABC_X_061001", "DESCRIPCION", "Sección");

    auto c = LeeCatalogo("ABC_X_061001");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->programa, programa);
    EXPECT_EQ(c->descripcion, "Catálogo ABC_X_061001");
    EXPECT_EQ(c->moneda, "ABC");
    EXPECT_EQ(c->decimales, 3);
    EXPECT_EQ(c->precios, 1);
    // Single values look at the section first.
    EXPECT_EQ(ProgramaCatalogo("ABC_X_061001"), "/otro/programa");
    EXPECT_EQ(DescripcionCatalogo("ABC_X_061001"), "Sección");
    // The section has no DISTLUM key, so the lookup falls back to the suffixed key in [ONDIX].
    EXPECT_EQ(DirDistLumCatalogo("ABC_X_061001"), (raiz / "cat_ABC_X_061001/ies").string());

    // Registered by section alone and with only a program: the description falls back to a stock
    // text, and decimals and prices to 0.
    Pon("ONDIX_GBP_S_090101", "PROGCATALOGO", "/gbp/vuvoriru");
    auto s = LeeCatalogo("GBP_S_090101");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->programa, "/gbp/vuvoriru");
    EXPECT_EQ(s->descripcion, common::TextoPorId(342));
    EXPECT_EQ(s->decimales, 0);
    EXPECT_EQ(s->precios, 0);
    EXPECT_EQ(DescripcionCatalogo("GBP_S_090101"), common::TextoPorId(342));

    EXPECT_EQ(LeeCatalogo("NADA_X_000000"), nullptr);
}

TEST_F(Catalogos, ARecordFromTheIdAlone)
{
    const struct {
        const char* id;
        const char* moneda;
        int decimales;
        int precios;
    } casos[] = {
        {"XXX_000", "   ", 0, 0}, {"esp_000", "ESP", 0, 1},     {"EUR_000", "EUR", 2, 1},
        {"USD_A_070101", "USD", 2, 1}, {"XXX_A_070101", "   ", 0, 0}, {"xxx_A_070101", "   ", 0, 0},
        {"JPN_A_070101", "JPN", 0, 1},
    };
    for (auto c : casos) {
        auto r = CatalogoDesdeId(c.id);
        ASSERT_TRUE(r);
        // The id keeps the caller's spelling, while the currency is upper-cased: "esp_000" gives
        // ESP. An XXX prefix gives three spaces and no prices.
        EXPECT_EQ(r->id, c.id);
        EXPECT_EQ(r->moneda, c.moneda) << c.id;
        EXPECT_EQ(r->decimales, c.decimales) << c.id;
        EXPECT_EQ(r->precios, c.precios) << c.id;
    }
    EXPECT_EQ(CatalogoDesdeId("XXX_000")->descripcion, common::TextoPorId(339));
    EXPECT_EQ(CatalogoDesdeId("ESP_000")->descripcion, common::TextoPorId(340));
    Pon("ONDIX", "PROGCATALOGO", "/antiguo");
    // The program comes from the bare key although no such file exists; building a record from an
    // id does not check the disk.
    EXPECT_EQ(CatalogoDesdeId("ESP_000")->programa, "/antiguo");
}

TEST(IdCatalogo, EditionDatesCompareAsTwoDigitNumbers)
{
    const struct {
        const char* id;
        const char* fecha;
        bool mayorIgual;
    } casos[] = {
        {"EUR_X_061001", "061001", true},   {"EUR_X_060930", "061001", false},
        {"EUR_X_061002_B", "061001", true}, {"EUR_X_071001", "061001", true},
        {"EUR_X_991231", "061001", true},   {"EUR_X_000101", "991231", false},
        {"EUR_000", "000000", false},       {"eur_000", "000000", false},
        {"EUR_X", "061001", false},         {"EUR_X_0610", "061001", false},
        {"EUR_X_06A001", "061001", false},  {"EUR_X_061001", "0610", false},
        {"EUR__061001", "061001", true},
    };
    // The date is the third part of the id, and later parts are ignored. Years compare as plain
    // numbers with no century, so 99 is above 06 and 00 is below 99. A missing or malformed date
    // on either side gives false, while an empty second part is accepted.
    for (auto c : casos)
        EXPECT_EQ(VersionCatalogoMayorIgual(c.id, c.fecha), c.mayorIgual) << c.id << " " << c.fecha;
    EXPECT_FALSE(EsCatalogoNuevo("Esp_000"));
    EXPECT_TRUE(EsCatalogoNuevo("ESP_001"));
}

TEST_F(Catalogos, RemovingAnIdRewritesTheKeyInOrder)
{
    Pon("ONDIX", "CATALOGOS", "A_1_000001,b_2_000002,a_1_000001,C_3_000003");
    // One call removes both "A_1_000001" and "a_1_000001", since case is ignored; the remaining
    // ids keep their order and spelling.
    QuitaCatalogo("A_1_000001");
    EXPECT_EQ(Lee("CATALOGOS"), "b_2_000002,C_3_000003");
    QuitaCatalogo("B_2_000002");
    QuitaCatalogo("c_3_000003");
    EXPECT_EQ(Lee("CATALOGOS"), "");
}

TEST_F(Catalogos, TheRememberedCatalogueIsWrittenOnlyWhenItChanges)
{
    Pon("ONDIX", "VERSION_CATALOGO_TRABAJO", "ABC_X_061001");
    LeeVersionCatalogoTrabajo();
    EXPECT_EQ(ObtenVersionCatalogoTrabajo(), "ABC_X_061001");
    // Changing the key behind the remembered value makes any write visible: the same id in other
    // case must leave this text alone.
    Pon("ONDIX", "VERSION_CATALOGO_TRABAJO", "written elsewhere");
    GrabaCatalogoTrabajo("abc_x_061001");
    EXPECT_EQ(Lee("VERSION_CATALOGO_TRABAJO"), "written elsewhere");
    GrabaCatalogoTrabajo("EUR_Y_070101");
    EXPECT_EQ(Lee("VERSION_CATALOGO_TRABAJO"), "EUR_Y_070101");
    EXPECT_EQ(ObtenVersionCatalogoTrabajo(), "EUR_Y_070101");
}

TEST_F(Catalogos, TheChoiceTakesTheRememberedOrTheLastInstalled)
{
    Instala("ABC_X_061001");
    Instala("USD_Y_070101");
    Pon("ONDIX", "CATALOGOS", "ABC_X_061001,USD_Y_070101");
    // A marker that is no installed id, so the checks can tell whether a choice replaced the
    // working catalogue.
    common::PonCatalogoTrabajo("NONE", "", "", 0, 0);
    auto puesto = [] { return common::ObtenCatalogoTrabajo()->id; };

    Pon("ONDIX", "VERSION_CATALOGO_TRABAJO", "abc_x_061001");
    LeeVersionCatalogoTrabajo();
    EXPECT_EQ(EligeCatalogoTrabajo(UsoEleccionCatalogo::NuevoProyecto)->id, "ABC_X_061001");
    EXPECT_EQ(puesto(), "NONE");   // same as remembered: nothing to do for a new project
    EXPECT_EQ(EligeCatalogoTrabajo(UsoEleccionCatalogo::Arranque)->id, "ABC_X_061001");
    EXPECT_EQ(puesto(), "ABC_X_061001");
    EXPECT_EQ(common::ObtenCatalogoTrabajo()->descripcion, "Catálogo ABC_X_061001");
    EXPECT_EQ(common::ObtenCatalogoTrabajo()->moneda, "ABC");
    EXPECT_EQ(common::ObtenCatalogoTrabajo()->decimales, 2);
    EXPECT_EQ(common::ObtenCatalogoTrabajo()->precios, 1);
    // The match ignored case, and the key keeps its old spelling because the id did not change.
    EXPECT_EQ(Lee("VERSION_CATALOGO_TRABAJO"), "abc_x_061001");

    // The remembered id is not installed, so the last in the list is taken. This time even a new
    // project sets the working catalogue and rewrites the key.
    GrabaCatalogoTrabajo("GONE_Z_000000");
    EXPECT_EQ(EligeCatalogoTrabajo(UsoEleccionCatalogo::NuevoProyecto)->id, "USD_Y_070101");
    EXPECT_EQ(puesto(), "USD_Y_070101");
    EXPECT_EQ(Lee("VERSION_CATALOGO_TRABAJO"), "USD_Y_070101");
}

TEST_F(Catalogos, WithNothingInstalledTheOlderProductBaseOrNoPrices)
{
    GuionDialogos dialogos;
    int copias = 0;
    std::vector<fs::path> contadas;
    InstalaServiciosCatalogo({
        .numReferenciasBase = [&](const fs::path& p) {
            contadas.push_back(p);
            // Bases under ESP_000 report no records and others report 3, whatever the files
            // contain; the copy reports failure with -1.
            return p.parent_path().filename() == "ESP_000" ? 0 : 3;
        },
        .copiaBaseAVersion = [&] { ++copias; return -1; },
    });

    // No older base and the copy fails: the message, then no prices.
    EXPECT_EQ(EligeCatalogoTrabajo(UsoEleccionCatalogo::Arranque)->id, "XXX_000");
    EXPECT_EQ(copias, 1);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(320));
    EXPECT_EQ(dialogos->mensajes[0].titulo, common::TextoPorId(21));
    EXPECT_TRUE(dialogos->mensajes[0].estilo & plataforma::MB_TOPMOST);
    EXPECT_EQ(dialogos->mensajes[0].Icono(), plataforma::MB_ICONEXCLAMATION);

    // The defaults form neither copies nor tells.
    EXPECT_EQ(EligeCatalogoTrabajo(UsoEleccionCatalogo::Configuracion)->id, "XXX_000");
    EXPECT_EQ(copias, 1);
    EXPECT_EQ(dialogos->mensajes.size(), 1u);

    // An older base with records is found by its folder; FOTO, hidden folders,
    // files and bases without records are not.
    const fs::path datos = plataforma::CarpetaPrograma() / "DATOS";
    for (const char* f : {"FOTO/LUMPRES.DBF", "XXX_000/LUMPRES.DBF", "ESP_000/lumpres.dbf", ".oculta/LUMPRES.DBF", "AAA"})
        raiz.Escribe((datos / f).lexically_relative(raiz.Ruta()), "x");
    contadas.clear();
    EXPECT_EQ(BuscaCarpetaCatalogoAntiguo(), "XXX_000");
    // The counted paths show that ESP_000 was tried first and passed over for its 0 records, and
    // that its lower-case file name was matched. FOTO, the hidden folder and the plain file AAA
    // were never counted.
    EXPECT_EQ(contadas, (std::vector<fs::path>{datos / "ESP_000/lumpres.dbf", datos / "XXX_000/LUMPRES.DBF"}));
    fs::remove_all(datos / "XXX_000");
    raiz.Escribe((datos / "EUR_000/LUMPRES.DBF").lexically_relative(raiz.Ruta()), "x");
    auto elegido = EligeCatalogoTrabajo(UsoEleccionCatalogo::Arranque);
    EXPECT_EQ(elegido->id, "EUR_000");
    EXPECT_EQ(elegido->moneda, "EUR");
    EXPECT_EQ(Lee("VERSION_CATALOGO_TRABAJO"), "EUR_000");
    // Still 1: finding an older base with records makes the copy unnecessary.
    EXPECT_EQ(copias, 1);
}

TEST_F(Catalogos, TheOlderProductBaseIsFoundByItsLiveRecords)
{
    const fs::path datos = plataforma::CarpetaPrograma() / "DATOS";
    fs::create_directories(datos / "ESP_000");
    fs::create_directories(datos / "EUR_000");
    ASSERT_TRUE(projectdb::CreaListaVacia(datos / "ESP_000/LUMPRES.DBF"));
    ASSERT_TRUE(projectdb::CreaListaVacia(datos / "EUR_000/LUMPRES.DBF"));
    // No services are installed here, so the real tables are counted; two valid but empty ones
    // yield no folder.
    EXPECT_EQ(BuscaCarpetaCatalogoAntiguo(), std::nullopt);
    auto lista = plataforma::TablaDbf::Abre(datos / "EUR_000/LUMPRES.DBF");
    ASSERT_TRUE(lista);
    // One blank record is enough to count. It must be saved first, because the search reads the
    // file and not this open table.
    lista->AnadeEnBlanco();
    ASSERT_TRUE(lista->Guarda());
    EXPECT_EQ(BuscaCarpetaCatalogoAntiguo(), "EUR_000");
}

} // namespace
} // namespace mainwindow
