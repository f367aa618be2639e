/*
 * Checks what happens when the product database is opened: the configuration read from it, the
 * announcement written to the INI file for Velmo, and the hiding of prices by country. Each
 * fixture test generates an installation in a temporary folder, alters files, country or settings,
 * and only then starts the module, because the start is where these are read. Results are checked
 * in the configuration, the INI file, the database and the messages shown. Two plain tests cover
 * the helpers that extend the catalogue list and build the price format.
 */
#include "EntornoCatalogo.h"

#include "catalogue/core/Consultas.h"
#include "catalogue/core/TextosIdioma.h"
#include "mainwindow/link/Catalogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bd/BaseDatos.h"

#include <fstream>

using namespace catalogue;
namespace fs = std::filesystem;

namespace {

TEST(CatalogosInstalados, TheIdentifierIsAppendedUnlessAFieldEqualsItIgnoringCase)
{
    // Each case is list, identifier and expected list. Whole fields between commas are compared,
    // and an empty list gets no leading comma.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"", "C", "C"},
        {"A,B", "C", "A,B,C"},
        {"A,B", "B", "A,B"},
        {"A,B", "b", "A,B"},
        // A plain substring test never announced AB beside AB1.
        {"AB1", "AB", "AB1,AB"},
        {"XAB", "AB", "XAB,AB"},
    };
    for (const auto& [lista, id, esperado] : casos)
        EXPECT_EQ(AnadeCatalogo(lista, id), esperado) << lista << " + " << id;
}

TEST(CatalogosInstalados, PriceFormatHasOneZeroPerDecimal)
{
    EXPECT_EQ(FormatoPrecioDe(2), "#,###,000.00");
    // The decimal point stays even with no decimals.
    EXPECT_EQ(FormatoPrecioDe(0), "#,###,000.");
    EXPECT_EQ(FormatoPrecioDe(3), "#,###,000.000");
}

class ProductosMDBTest : public EntornoCatalogo
{
protected:
    std::string Ini(const std::string& seccion, const char* clave)
    {
        // The default separates a missing key from one written empty, which matters where MONEDA
        // is expected to be "".
        return plataforma::LeeCadenaIni(WinIni(), seccion, clave, "<falta>");
    }
    // Turns the messages shown back into text numbers, in the order they appeared, so tests don't
    // depend on the wording. The language must be loaded first, since empty texts are skipped and
    // would otherwise match an empty message. A wording shared by two numbers would yield both.
    std::vector<int> Textos()
    {
        std::vector<int> t;
        for (const auto& m : dialogos->mensajes)
            for (const auto& c : ClavesIdioma())
                if (!TextoIdioma(c.numero).empty() && m.texto == TextoIdioma(c.numero))
                    t.push_back(c.numero);
        return t;
    }
};

TEST_F(ProductosMDBTest, StartAnnouncesTheCatalogueToVelmoWithItsPrices)
{
    Genera();
    // The list already holds an identifier that is the beginning of the new one, EUR_ES_2612
    // against EUR_ES_261201; both must remain in it.
    plataforma::EscribeCadenaIni(WinIni(), "ONDIX", "CATALOGOS", "EUR_ES_2612");
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    const ConfiguracionCatalogo& c = ObtenConfiguracion();
    EXPECT_EQ(c.Identificacion, "EUR_ES_261201");
    EXPECT_EQ(c.VersionBase, "27");
    EXPECT_EQ(c.FechaVersion, "20261201");
    EXPECT_EQ(c.Mercado, "España");
    EXPECT_TRUE(c.Precios);
    EXPECT_EQ(c.MonedaCodigoISO, "EUR");
    EXPECT_EQ(c.MonedaSimbolo, "€");
    EXPECT_EQ(c.MonedaNumeroDecimales, 2);
    EXPECT_EQ(c.FormatoPrecio, "#,###,000.00");
    EXPECT_EQ(c.CodRecursoVosk, 1034);
    EXPECT_EQ(Ini("ONDIX", "CATALOGOS"), "EUR_ES_2612,EUR_ES_261201");
    const std::string s = "ONDIX_EUR_ES_261201";
    EXPECT_EQ(Ini(s, "PROGCATALOGO"), (Programa() / "vuvoriru").string());
    EXPECT_EQ(Ini(s, "DISTLUM"), (Programa() / "DGlobales").string());
    EXPECT_EQ(Ini(s, "VERSION_EXE"), "4.10");
    EXPECT_EQ(Ini(s, "PRECIOSENCATALOGO"), "Si");
    EXPECT_EQ(Ini(s, "MONEDA"), "EUR");
    EXPECT_EQ(Ini(s, "DECIMALES"), "2");
    EXPECT_NE(Ini(s, "DESCRIPCION").find("\"edición de demostración\""), std::string::npos);
    EXPECT_TRUE(dialogos->mensajes.empty());

    // Velmo reads the announcement with its own code.
    std::ofstream(Programa() / "vuvoriru") << "#!/bin/sh\n";
    // The announced program path now leads to a file its owner can execute, before Velmo's reader
    // looks the catalogue up.
    fs::permissions(Programa() / "vuvoriru", fs::perms::owner_all);
    auto visto = mainwindow::LeeCatalogo("EUR_ES_261201");
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->programa, (Programa() / "vuvoriru").string());
    EXPECT_EQ(visto->precios, 1);
    EXPECT_EQ(visto->decimales, 2);
}

TEST_F(ProductosMDBTest, PricesWrittenInLowerCaseStillCountAndAreWrittenAsStored)
{
    // The country is set to go with the British data, so the prices are not hidden.
    pais = "44";
    Genera(catalogo::MercadoReinoUnido());
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    EXPECT_TRUE(ObtenConfiguracion().Precios);
    // The stored "si" counts as yes for Precios yet reaches the INI file in its own lower case,
    // not as "Si".
    EXPECT_EQ(Ini("ONDIX_GBP_UK_261201", "PRECIOSENCATALOGO"), "si");
    EXPECT_EQ(ObtenConfiguracion().FormatoPrecio, "#,###,000.");
    EXPECT_EQ(ObtenConfiguracion().MonedaSimbolo, "£");
}

TEST_F(ProductosMDBTest, ForeignCountryHidesEveryPriceOnAPrivateCopyAndTheInstalledFileStaysAsItWas)
{
    Genera();
    // Content and date are taken before the start and compared after the module is closed, so a
    // write made at any point in between would show.
    const std::string antes = dir.Lee("prog/Productos.mdb");
    const auto fecha = fs::last_write_time(Programa() / "Productos.mdb");
    pais = "49";
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    const ConfiguracionCatalogo& c = ObtenConfiguracion();
    EXPECT_FALSE(c.Precios);
    EXPECT_EQ(c.MonedaCodigoISO, "");
    EXPECT_EQ(c.MonedaSimbolo, "");
    EXPECT_EQ(c.MonedaNumeroDecimales, 0);
    EXPECT_EQ(c.FormatoPrecio, "#,###,000.");
    EXPECT_EQ(Ini("ONDIX_EUR_ES_261201", "PRECIOSENCATALOGO"), "No");
    EXPECT_EQ(Ini("ONDIX_EUR_ES_261201", "MONEDA"), "");
    EXPECT_EQ(Ini("ONDIX_EUR_ES_261201", "DECIMALES"), "0");
    // This connection shows the module's working data, where prices, surcharges and the price
    // column are switched off; the installed file is compared separately below.
    auto& db = ProductosMDB().dbProductos();
    EXPECT_EQ(db.Escalar("SELECT count(*) FROM Productos WHERE Precio <> 0").ComoEntero(), 0);
    EXPECT_EQ(db.Escalar("SELECT count(*) FROM AcabadosAlteraPrecio WHERE AlteraPrecio <> 0").ComoEntero(), 0);
    EXPECT_EQ(db.Escalar("SELECT count(*) FROM VistasListaFicha WHERE Campo = 'precio' AND (ListaVer <> 0 OR ListaFiltro <> 0)").ComoEntero(), 0);
    EXPECT_EQ(db.Escalar("SELECT Valor FROM Configuracion WHERE Parametro = 'Precios'").ComoTexto(), "No");
    std::vector<ColumnaVista> columnas;
    LeeVistaListaFicha(columnas, "TodosLosProductos");
    // The price column must not have both flags on, and every other column must have both.
    for (const auto& c : columnas)
        EXPECT_EQ(c.ListaVer && c.ListaFiltro, c.Campo != "Precio") << c.Campo;
    EXPECT_EQ(db.Escalar("SELECT Valor FROM Configuracion WHERE Parametro = 'MonedaNumeroDecimales'").ComoTexto(), "0");
    ProductosMDB().DataModuleDestroy();
    EXPECT_EQ(dir.Lee("prog/Productos.mdb"), antes);
    EXPECT_EQ(fs::last_write_time(Programa() / "Productos.mdb"), fecha);

    // The next start in an allowed country shows them again.
    pais = "34";
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    EXPECT_TRUE(ObtenConfiguracion().Precios);
    // A lower bound, enough to show that the prices are back without fixing their exact number.
    EXPECT_GT(ProductosMDB().dbProductos().Escalar("SELECT count(*) FROM Productos WHERE Precio <> 0").ComoEntero(), 250);
    EXPECT_EQ(Ini("ONDIX_EUR_ES_261201", "PRECIOSENCATALOGO"), "Si");
}

TEST_F(ProductosMDBTest, ALocaleWithoutCountryTakesTheInstallationsAndAnUnknownOneEndsTheStart)
{
    Genera();
    CargaIdioma("ES");
    // No country in the locale: the start falls back on PAIS_POR_DEFECTO and the prices stay
    // visible.
    pais = std::nullopt;
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    EXPECT_TRUE(ObtenConfiguracion().Precios);
    ProductosMDB().DataModuleDestroy();

    // With the default emptied too there is no country left to decide by, so the start fails with
    // text 385.
    plataforma::EscribeCadenaIni(Programa() / kFicheroCfg, "Mercado", "PAIS_POR_DEFECTO", "");
    EXPECT_FALSE(ProductosMDB().DataModuleCreate());
    EXPECT_EQ(Textos(), (std::vector<int>{385}));
}

TEST_F(ProductosMDBTest, MissingFilesAreReportedWithTheirTexts)
{
    Genera();
    CargaIdioma("ES");
    fs::remove(Programa() / "XP_SP_II.dbf");
    fs::remove(Programa() / "Productos.mdb");
    EXPECT_FALSE(ProductosMDB().DataModuleCreate());
    // Two files are missing, yet three messages come, and their order is part of the check.
    EXPECT_EQ(Textos(), (std::vector<int>{387, 389, 385}));
    EXPECT_EQ(dialogos->mensajes[1].titulo, TextoIdioma(388));
    // The failed start must not leave a new, empty database where the missing one was.
    EXPECT_FALSE(fs::exists(Programa() / "Productos.mdb"));
    EXPECT_EQ(ObtenConfiguracion().Identificacion, "");
}

TEST_F(ProductosMDBTest, WithoutAnIdentificationRowNothingIsReadNorWritten)
{
    Genera();
    {
        plataforma::BaseDatos db;
        db.Abre(Programa() / "Productos.mdb");
        db.Ejecuta("DELETE FROM Configuracion WHERE Parametro = 'Identificacion'");
    }
    // The start still succeeds, but the configuration stays empty and the INI file is not even
    // created.
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    EXPECT_EQ(ObtenConfiguracion().Identificacion, "");
    EXPECT_EQ(ObtenConfiguracion().Mercado, "");
    EXPECT_FALSE(fs::exists(WinIni()));
}

TEST_F(ProductosMDBTest, LongValuesAreCutToTheirRoomAndParametersAreFoundByTheirBeginning)
{
    Genera();
    {
        plataforma::BaseDatos db;
        db.Abre(Programa() / "Productos.mdb");
        // VersionBase keeps two characters, "12345" becoming "12", and MonedaSimbolo three, "EURO"
        // becoming "EUR".
        db.Ejecuta("UPDATE Configuracion SET Valor = ? WHERE Parametro = 'VersionBase'", {"12345"});
        db.Ejecuta("UPDATE Configuracion SET Valor = ? WHERE Parametro = 'MonedaSimbolo'", {"EURO"});
        // Still found as Mercado, because only the beginning of the name is compared and case is
        // ignored.
        db.Ejecuta("UPDATE Configuracion SET Parametro = 'MERCADO_NOMBRE' WHERE Parametro = 'Mercado'");
    }
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    EXPECT_EQ(ObtenConfiguracion().VersionBase, "12");
    EXPECT_EQ(ObtenConfiguracion().MonedaSimbolo, "EUR");
    EXPECT_EQ(ObtenConfiguracion().Mercado, "España");
}

TEST_F(ProductosMDBTest, TheExchangeFolderComesFromVelmosSettingAndAMissingFileIsReported)
{
    Genera();
    CargaIdioma("ES");
    // Nothing has put an exchange file in place yet, so opening fails with text 393.
    EXPECT_FALSE(ProductosMDB().AbreBaseRefLum());
    EXPECT_EQ(Textos(), (std::vector<int>{393}));
    ASSERT_TRUE(catalogo::EscribeRefLumEjemplo(dir / "tmp" / "REFLUM.DBF", false));
    // The setting spells the file name in another case than the one on disk; the file is found all
    // the same, and FicheroRefLum gives the name as it is on disk.
    plataforma::EscribeCadenaIni(WinIni(), "ONDIX", "FICHEROEXPORT", (dir / "tmp" / "RefLum.dbf").string());
    EXPECT_TRUE(ProductosMDB().AbreBaseRefLum());
    EXPECT_EQ(ProductosMDB().FicheroRefLum(), dir / "tmp" / "REFLUM.DBF");
    EXPECT_TRUE(ProductosMDB().CierraBaseRefLum());
    EXPECT_FALSE(ProductosMDB().RefLumAbierta());
}

} // namespace
