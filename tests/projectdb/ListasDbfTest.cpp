/*
 * These tests drive the DBF product list from end to end: its field layout, the check that
 * rebuilds an older structure, the currency version read from it, and the exchange copy that is
 * loaded, indexed, purged, packed and closed. Lists are built on disk under the fixture's root
 * folder, the function under test is called, and the file is then read again from disk, so results
 * are judged by what was written. In the tables, record and field numbers start at 0, with 0 the
 * units, 1 the reference and 6 PRICE. The exchange list has to be open before a purge, and closing
 * it deletes it.
 */
#include "proyecto/EntornoListas.h"

#include "common/Configuracion.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Ini.h"
#include "plataforma/dbase/IndiceDbf.h"

#include <array>
#include <cstdio>
#include <memory>

namespace projectdb::prueba {
namespace {

namespace fs = std::filesystem;
using plataforma::CampoDbf;
using plataforma::TablaDbf;

using ListasDbf = EntornoListas;

// Dumps a table with the external dbfdump tool, so that the layout is checked by code that shares
// nothing with TablaDbf. The tool has to be on the path.
std::string Volcado(const fs::path& f)
{
    std::string salida;
    // The quotes keep a path with spaces in one piece, and 2>&1 puts the tool's own error text
    // into the result, where a failed expectation prints it. pclose runs when the pointer goes,
    // and is not called if popen gave null.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(("dbfdump -h -m '" + f.string() + "' 2>&1").c_str(), "r"), pclose);
    std::array<char, 512> buf{};
    size_t n;
    while (p && (n = fread(buf.data(), 1, buf.size(), p.get())) > 0)
        salida.append(buf.data(), n);
    // Runs of spaces shrink to one, so the expected texts don't depend on how the tool pads its
    // columns: "PRICE:     6.5000" becomes "PRICE: 6.5000". Line ends are kept.
    std::string plegado;
    for (char c : salida)
        if (c != ' ' || plegado.empty() || plegado.back() != ' ')
            plegado += c;
    return plegado;
}

TEST_F(ListasDbf, TheNineteenFieldLayoutRoundTripsAndAnIndependentReaderAgrees)
{
    const fs::path ruta = raiz / "L.DBF";
    auto t = TablaDbf::Crea(ruta, CamposLumpres());
    ASSERT_TRUE(t);
    const int r = t->AnadeEnBlanco();
    // Each column gets a value made from its own number, so a swapped or shifted field shows up.
    // The comparison counts as 1 or 0: PRICE, column 6 with decimals, gets 6.5, while a
    // whole-number column 4 would get 4.
    for (int c = 0; c < t->NumCampos(); ++c) {
        if (t->Campos()[c].tipo == 'C')
            EXPECT_TRUE(t->AsignaTexto(r, c, "Ñu" + std::to_string(c)));
        else
            EXPECT_TRUE(t->AsignaNumero(r, c, c + 0.5 * (t->Campos()[c].decimales > 0)));
    }
    ASSERT_TRUE(t->Guarda());

    TablaDbf l = Lee(ruta);
    ASSERT_EQ(l.Campos(), CamposLumpres());
    for (int c = 0; c < l.NumCampos(); ++c) {
        if (l.Campos()[c].tipo == 'C')
            EXPECT_EQ(l.Texto(0, c), "Ñu" + std::to_string(c));
        else
            EXPECT_DOUBLE_EQ(l.Real(0, c), c + 0.5 * (l.Campos()[c].decimales > 0));
    }

    const std::string v = Volcado(ruta);
    EXPECT_NE(v.find("Field 0: Type=N/Integer, Title=`UTILIZADAS', Width=4, Decimals=0"), std::string::npos) << v;
    EXPECT_NE(v.find("Field 6: Type=N/Double, Title=`PRICE', Width=10, Decimals=4"), std::string::npos) << v;
    EXPECT_NE(v.find("Field 18: Type=N/Integer, Title=`NOUBICADAS', Width=4, Decimals=0"), std::string::npos) << v;
    EXPECT_NE(v.find("PRICE: 6.5000"), std::string::npos) << v;
    // The text is stored with one byte per letter, so Ñ appears in the file as D1. The escape ends
    // at the "u", which is no hexadecimal digit.
    EXPECT_NE(v.find("CODIGOS: \xD1u11"), std::string::npos) << v;
}

TEST_F(ListasDbf, StartUpWritesTheFieldMapForTheCatalogue)
{
    std::string def;
    ASSERT_TRUE(plataforma::LeeFichero(raiz / "prog/DATOS/LUMPRES.DEF", def));
    std::vector<std::string> lineas;
    // A line counts when a line feed ends it, so the count of 19 below also requires one after the
    // last entry.
    for (size_t p = 0, q; (q = def.find('\n', p)) != std::string::npos; p = q + 1)
        lineas.push_back(def.substr(p, q - p));
    ASSERT_EQ(lineas.size(), 19u);
    EXPECT_EQ(lineas[0], "ONDIX.UTILIZADAS");
    EXPECT_EQ(lineas[7], "ONDACAC.FICHTARVE");
    EXPECT_EQ(lineas[18], "ONDIX.NOUBICADAS");
}

TEST_F(ListasDbf, StructureCheckRebuildsOlderListsAndLeavesRightOnesAlone)
{
    struct Caso
    {
        const char* nombre;
        std::vector<CampoDbf> campos;
        // 1 when the list is rebuilt, 0 when it is left as it is.
        int resultado;
    };
    std::vector<CampoDbf> sinNoUbicadas(CamposLumpres().begin(), CamposLumpres().end() - 1);
    std::vector<CampoDbf> priceCorto = CamposLumpres();
    priceCorto[6].decimales = 2;
    std::vector<CampoDbf> conExtra = CamposLumpres();
    // A further field after the expected ones is accepted, so this list keeps its structure and
    // all its records.
    conExtra.push_back({"EXTRA", 'C', 5, 0});
    const Caso casos[] = {
        {"sin NOUBICADAS", sinNoUbicadas, 1},
        {"PRICE N 10 2", priceCorto, 1},
        {"campo de mas", conExtra, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path ruta = raiz / "v" / "LUMPRES.DBF";
        fs::create_directories(ruta.parent_path());
        auto t = TablaDbf::Crea(ruta, c.campos);
        ASSERT_TRUE(t);
        for (const char* ref : {"A-1", "borrada", "B'2"}) {
            const int r = t->AnadeEnBlanco();
            t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), ref);
            t->AsignaNumero(r, t->IndiceCampo("PRICE"), 12.25);
            t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), 3);
        }
        // Marks "borrada", the middle record. A rebuild copies live records alone, which is why
        // two remain below, while the untouched list still counts three.
        t->MarcaBorrado(1);
        ASSERT_TRUE(t->Guarda());
        const std::string antes = t->Bytes();

        EXPECT_EQ(CompruebaEstructuraBase(ruta), c.resultado);
        TablaDbf l = Lee(ruta);
        EXPECT_FALSE(fs::exists(raiz / "v" / "LUMPRES.TMP"));
        if (c.resultado == 0) {
            EXPECT_EQ(l.NumRegistros(), 3);
            continue;
        }
        EXPECT_EQ(l.Campos(), CamposLumpres());
        ASSERT_EQ(l.NumRegistros(), 2);
        EXPECT_EQ(l.Texto(0, 1), "A-1");
        EXPECT_EQ(l.Texto(1, 1), "B'2");
        // The raw text fills the field's width of 10: seven characters of number with four
        // decimals, after three spaces. The value written with two decimals has been laid out
        // again.
        EXPECT_EQ(l.TextoCrudo(1, 6), "   12.2500");
        EXPECT_EQ(l.Entero(1, 0), 3);
        // Nothing was ever put in NOUBICADAS, and the rebuild leaves it blank instead of writing a
        // zero.
        EXPECT_TRUE(l.EnBlanco(0, 18));
    }

    EXPECT_EQ(CompruebaEstructuraBase(raiz / "nueva" / "LUMPRES.DBF"), -1); // no folder: cannot even be made
    fs::create_directories(raiz / "nueva");
    // With its folder there, a missing list is created empty and reported as 0, the same answer as
    // for a sound one.
    EXPECT_EQ(CompruebaEstructuraBase(raiz / "nueva" / "LUMPRES.DBF"), 0);
    EXPECT_EQ(Lee(raiz / "nueva" / "LUMPRES.DBF").Campos(), CamposLumpres());
    ASSERT_TRUE(plataforma::EscribeFicheroAtomico(raiz / "nueva" / "ROTA.DBF", "no es una lista"));
    // A file that is no table is refused and keeps its bytes; it is not replaced by an empty list.
    EXPECT_EQ(CompruebaEstructuraBase(raiz / "nueva" / "ROTA.DBF"), -1);
    std::string rota;
    ASSERT_TRUE(plataforma::LeeFichero(raiz / "nueva" / "ROTA.DBF", rota));
    EXPECT_EQ(rota, "no es una lista");
}

TEST_F(ListasDbf, CurrencyVersionComesFromTheFirstLiveRecordOrTheSetting)
{
    struct Caso
    {
        const char* nombre;
        bool conPrice;
        std::optional<double> price, precio;
        bool borradoPrimero;
        // No live record. Together with borradoPrimero the file still holds one record, marked
        // deleted.
        bool vacia;
        const char* ajuste;
        const char* version;
    };
    // A live record decides by the field it has filled: PRICE gives EUR_000, PRECIO gives ESP_000,
    // neither gives XXX_000, whatever the setting. With no live record the setting decides: "SI"
    // in either case gives EUR_000 if the list has a PRICE field and ESP_000 if not, and "NO"
    // gives XXX_000. In the last two rows the deleted record holds 1500, so reading it by mistake
    // would show as ESP_000.
    const Caso casos[] = {
        {"price", true, 10.5, std::nullopt, false, false, "NO", "EUR_000"},
        {"precio 1500", true, std::nullopt, 1500, false, false, "NO", "ESP_000"},
        {"sin precios", true, std::nullopt, std::nullopt, false, false, "SI", "XXX_000"},
        {"vacia si", true, std::nullopt, std::nullopt, false, true, "si", "EUR_000"},
        {"vacia no", true, std::nullopt, std::nullopt, false, true, "NO", "XXX_000"},
        {"sin PRICE precio", false, std::nullopt, 1500, false, false, "NO", "ESP_000"},
        {"sin PRICE vacia si", false, std::nullopt, std::nullopt, false, true, "SI", "ESP_000"},
        {"primera borrada", true, std::nullopt, 1500, true, true, "NO", "XXX_000"},
        {"primera borrada y otra", true, std::nullopt, 1500, true, false, "NO", "XXX_000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "PRECIOSENCATALOGO", c.ajuste);
        std::vector<CampoDbf> campos = CamposLumpres();
        if (!c.conPrice)
            campos.erase(campos.begin() + 6);
        auto t = TablaDbf::Crea(raiz / "V.DBF", campos);
        ASSERT_TRUE(t);
        if (!c.vacia || c.borradoPrimero) {
            const int r = t->AnadeEnBlanco();
            if (c.price)
                t->AsignaNumero(r, t->IndiceCampo("PRICE"), *c.price);
            if (c.precio)
                t->AsignaNumero(r, t->IndiceCampo("PRECIO"), *c.precio);
            if (c.borradoPrimero) {
                t->MarcaBorrado(r);
                // The second record is live but blank, so it yields no currency.
                if (!c.vacia)
                    t->AnadeEnBlanco();
            }
        }
        ASSERT_TRUE(t->Guarda());
        EXPECT_EQ(VersionBaseProductos(raiz / "V.DBF"), c.version);
    }
    EXPECT_EQ(VersionBaseProductos(raiz / "NO.DBF"), std::nullopt);
}

TEST_F(ListasDbf, ReloadMakesTheExchangeFileACopyOfTheProjectListInTurns)
{
    const fs::path trabajo = common::ObtenDirTrabajo() / "LUMPRES.DBF";
    EXPECT_EQ(RecargaReferencias(), 0);
    EXPECT_TRUE(fs::exists(trabajo));
    EXPECT_EQ(Lee(RutaReferencias()).NumRegistros(), 0);
    EXPECT_TRUE(ReferenciasAbiertas());
    // The order matters: users of the list are told to close and ignore it before the file is
    // replaced, and to reread and attend to it afterwards.
    EXPECT_EQ(avisos, (std::vector<std::string>{"cierra", "ignora", "relee", "atiende"}));

    EscribeLista(trabajo, {{"B", "", 1}, {"A", "c1", 0}});
    EXPECT_EQ(RecargaReferencias(), 0);
    TablaDbf t = Lee(RutaReferencias());
    EXPECT_EQ(t.NumRegistros(), 2);
    auto indice = plataforma::IndiceDbf::Abre(RutaIndiceReferencias(), t);
    ASSERT_TRUE(indice);
    // Record numbers in key order: "A" is record 1 and "B" record 0. By code the order turns
    // round, as the empty code of record 0 sorts before "c1".
    EXPECT_EQ(indice->Busca("REFERENCIA")->registros, (std::vector<int>{1, 0}));
    EXPECT_EQ(indice->Busca("CODIGOS")->registros, (std::vector<int>{0, 1}));

    EXPECT_EQ(CierraReferencias(), 0);
    EXPECT_FALSE(fs::exists(RutaReferencias()));
    EXPECT_FALSE(fs::exists(RutaIndiceReferencias()));
    // Closing removed the file and its index, so there is nothing to open until the next reload.
    EXPECT_EQ(AbreReferencias(), 1);
    EXPECT_FALSE(ReferenciasAbiertas());
}

TEST_F(ListasDbf, NewProjectsStartWithTheCatalogueVersionListAndBadIdentifiersAreRefused)
{
    fs::create_directories(raiz / "prog/DATOS/EUR_000");
    EscribeLista(raiz / "prog/DATOS/EUR_000/LUMPRES.DBF", {{"P1", "", 2}});
    EXPECT_EQ(PreparaBaseVersion(), 0);
    EXPECT_EQ(Lee(RutaReferencias()).Texto(0, 1), "P1");
    EXPECT_EQ(GuardaReferenciasEnTrabajo(), 0);
    EXPECT_EQ(Lee(common::ObtenDirTrabajo() / "LUMPRES.DBF").Texto(0, 1), "P1");

    // The identifier becomes a folder name under DATOS, so separators, spaces and an empty text
    // are refused. "../fuera" would otherwise lead to prog/fuera, checked below.
    for (const char* malo : {"../fuera", "EUR 000", "", "a/b"}) {
        enlaceActual->id = malo;
        EXPECT_EQ(PreparaBaseVersion(), -1) << malo;
    }
    EXPECT_FALSE(fs::exists(raiz / "prog/fuera"));
    EXPECT_TRUE(IdCatalogoValido("EUR_120301_X"));

    EXPECT_EQ(CopiaReferenciasADirectorio(raiz / "no existe"), -1);
    // A single message also shows that the four refusals above were silent.
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "Error copiando el fichero");
    EXPECT_EQ(dialogos->mensajes[0].Icono(), plataforma::MB_ICONEXCLAMATION);
}

TEST_F(ListasDbf, PurgeDropsUnusedRecordsWithoutAPriceOfTheWorkingCurrency)
{
    bool ignorar = false;
    std::optional<std::string> actual = "EUR_000";
    ServiciosModulo s;
    // Captured by reference, so changing the variable later switches the catalogue without
    // installing the services again.
    s.catalogoActual = [&] { return actual; };
    s.ignorarRefDescatalogadas = [&](bool v) { ignorar = v; };
    TModuloDatos::PonServicios(s);
    PonListaProductos(std::make_unique<ListaProductosT>());

    // Writes three records afresh for each purge: unused without a price, used without a price,
    // and unused with a PRICE of 5. An ASSERT in here leaves the lambda, not the test.
    auto prepara = [&] {
        EscribeLista(RutaReferencias(), {{"sin precio libre", "", 0}, {"sin precio usada", "", 2}, {"con precio", "", 0}});
        TablaDbf t = Lee(RutaReferencias());
        t.AsignaNumero(2, t.IndiceCampo("PRICE"), 5.0);
        ASSERT_TRUE(t.Guarda());
        ASSERT_EQ(AbreReferencias(), 0);
    };
    prepara();
    EXPECT_EQ(BorraReferenciasNoDisponibles(), 0);
    TablaDbf t = Lee(RutaReferencias());
    ASSERT_EQ(t.NumRegistros(), 2);
    EXPECT_EQ(t.Texto(0, 1), "sin precio usada");
    EXPECT_TRUE(ignorar);

    // Under this catalogue version the same list loses nothing, and the flag for discontinued
    // references is set back to false.
    actual = "EUR_120301";
    prepara();
    EXPECT_EQ(BorraReferenciasNoDisponibles(), 0);
    EXPECT_EQ(Lee(RutaReferencias()).NumRegistros(), 3);
    EXPECT_FALSE(ignorar);

    CierraReferencias();
    EXPECT_EQ(BorraReferenciasNoDisponibles(), -1);
}

TEST_F(ListasDbf, PackRemovesDeletedRecordsAndRebuildsTheIndex)
{
    EscribeLista(RutaReferencias(), {{"B", "", 0}, {"A", "", 0}, {"C", "", 0}});
    ASSERT_EQ(AbreReferencias(), 0);
    TablaDbf t = Lee(RutaReferencias());
    t.MarcaBorrado(1);
    ASSERT_TRUE(t.Guarda());
    // The count skips deleted records, so it is already 2 while the file still holds three.
    EXPECT_EQ(NumReferenciasBase(RutaReferencias()), 2);
    EXPECT_EQ(CompactaReferencias(), 0);
    t = Lee(RutaReferencias());
    EXPECT_EQ(t.NumRegistros(), 2);
    auto indice = plataforma::IndiceDbf::Abre(RutaIndiceReferencias(), t);
    ASSERT_TRUE(indice);
    // Packing renumbers: "C" moves from record 2 to 1, so an index kept from before would point
    // past the end.
    EXPECT_EQ(indice->Busca("REFERENCIA")->registros, (std::vector<int>{0, 1}));
    EXPECT_EQ(NumReferenciasBase(raiz / "no.dbf"), -1);
}

TEST_F(ListasDbf, PreselectionKeepsTheListWithoutItsUnits)
{
    ServiciosModulo s;
    s.catalogoActual = [] { return std::optional<std::string>("ESP_000"); };
    TModuloDatos::PonServicios(s);
    PonListaProductos(std::make_unique<ListaProductosT>());
    EscribeLista(RutaReferencias(), {{"X", "", 4}});
    EXPECT_EQ(GuardaPreseleccionVersion(), 0);
    TablaDbf v = Lee(raiz / "prog/DATOS/ESP_000/LUMPRES.DBF");
    ASSERT_EQ(v.NumRegistros(), 1);
    EXPECT_EQ(v.Texto(0, 1), "X");
    EXPECT_EQ(v.Entero(0, 0), 0);
    // The units are cleared in the catalogue's copy; the open project's list keeps its 4.
    EXPECT_EQ(Lee(RutaReferencias()).Entero(0, 0), 4);

    // Without a product base the list is kept with its units, and that is no failure.
    LiberaListaProductos();
    EXPECT_EQ(GuardaPreseleccionVersion(), 0);
    EXPECT_EQ(Lee(raiz / "prog/DATOS/ESP_000/LUMPRES.DBF").Entero(0, 0), 4);
}

} // namespace
} // namespace projectdb::prueba
