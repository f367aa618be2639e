/*
 * Checks what the running program does when a catalogue program reports back: a reference that
 * could not be refreshed, a reread exchange table, a whole refreshed table or a finished budget.
 * Messages come either from a bus peer, whose rules make it reply to a request, or from a direct
 * call to ProcVentanaMensajes. The outcome is read from the scripted message boxes, the exchange
 * table, the product database and the current catalogue. Each test installs just the services it
 * wants to observe, and TearDown empties them again.
 */
#include "EntornoArranque.h"

#include "mainwindow/VentanaMensajes.h"
#include "mainwindow/link/DifusionesCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

namespace mainwindow::prueba {
namespace {

// InstalaCatalogo stores the first three characters of an id as MONEDA, so these two give EUR and
// USD.
constexpr const char* kA = "EUR_A_070101";
constexpr const char* kB = "USD_B_080101";

// Velmo started with catalogue A installed and working; catalogue programs are bus peers.
class VentanaMensajes : public EntornoArranque {
protected:
    void SetUp() override
    {
        EntornoArranque::SetUp();
        // The rule makes the peer answer Velmo_AbreVentanaOndix by sending
        // Velmo_ReferenciaNoActualizada with the text REF-7 to VentanaOndix. Tests that need the
        // catalogue window call Lanza with the path kept here.
        programaA = InstalaCatalogo(kA, "Catálogo A", {"Velmo_AbreVentanaOndix=envia:VentanaOndix:Velmo_ReferenciaNoActualizada:REF-7"});
        ASSERT_TRUE(Arranca());
        // The tests rely on A being current: they check that it stays so, or that B replaces it.
        ASSERT_EQ(ObtenCatalogoActual(), kA);
    }
    void TearDown() override
    {
        // The installed lambdas refer to locals of the test body, which are gone by now. They are
        // removed before the base class closes the program, so nothing handled while it closes can
        // call them.
        InstalaServiciosVentanaMensajes({});
        EntornoArranque::TearDown();
    }
    // Starts a catalogue program and waits for its window.
    void Lanza(const fs::path& programa, const std::string& id)
    {
        // Held by the fixture and not by a local, so the process object outlives this call and
        // lasts until the test object is destroyed.
        procesos.push_back(std::make_unique<::prueba::Proceso>(programa.string(), std::vector<std::string>{}));
        ASSERT_TRUE(::prueba::EsperaVentana(kClaseCatalogo, id));
    }
    // A new record of the exchange file, as the catalogue writes it.
    void AnadeReferencia(const std::string& referencia)
    {
        auto t = plataforma::TablaDbf::Abre(projectdb::RutaReferencias());
        ASSERT_TRUE(t);
        const int r = t->AnadeEnBlanco();
        t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), referencia);
        ASSERT_TRUE(t->Guarda());
    }
    // Counts rows in the database, while NumProductos counts the list in memory; a reread has to
    // bring both up to date.
    int FilasProducto(const std::string& referencia)
    {
        return projectdb::ModuloDatos()
            ->Bd()
            .Escalar("SELECT COUNT(*) FROM PRODUCTOS WHERE Referencia = ?", {referencia})
            .ComoEntero();
    }
    int NumProductos()
    {
        const auto* l = projectdb::ObtenListaProductos();
        // A list that does not exist counts as empty.
        return l ? l->NumElementosLista() : 0;
    }

    fs::path programaA;
    std::vector<std::unique_ptr<::prueba::Proceso>> procesos;
};

TEST_F(VentanaMensajes, RefreshFailureOfOneReferenceIsReportedOnlyWhileAccepting)
{
    Lanza(programaA, kA);
    const auto catalogo = plataforma::BuscaVentana(kClaseCatalogo, kA);
    ASSERT_TRUE(catalogo);
    int listas = 0;
    InstalaServiciosVentanaMensajes({.actualizaListas = [&] { ++listas; }});

    PonAtenderMensajesCatalogo(0);
    // The message is still delivered while attending is off; what must be missing is its effect,
    // both the box and the reload of the lists.
    EXPECT_EQ(plataforma::EnviaMensaje(*catalogo, ObtenMensajesCatalogo().abreVentanaOndix),
              plataforma::ResultadoEnvio::Entregado);
    EXPECT_TRUE(dialogos->mensajes.empty());
    EXPECT_EQ(listas, 0);

    // The reply nests in the request and is handled before it returns.
    PonAtenderMensajesCatalogo(1);
    plataforma::EnviaMensaje(*catalogo, ObtenMensajesCatalogo().abreVentanaOndix);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    // REF-7 comes from the rule given in SetUp, which shows that the text made the whole trip
    // through the peer.
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoConValor(323, "REF-7"));
    EXPECT_EQ(dialogos->mensajes[0].titulo, common::TextoPorId(76));
    // Only the topmost bit is compared, so the other style flags are free to change.
    EXPECT_EQ(dialogos->mensajes[0].estilo & plataforma::MB_TOPMOST, plataforma::MB_TOPMOST);
    EXPECT_EQ(listas, 1);

    // Without a text: an empty reference.
    ProcVentanaMensajes(ObtenMensajesCatalogo().referenciaNoActualizada, "");
    EXPECT_EQ(dialogos->mensajes.back().texto, common::TextoConValor(323, ""));
}

TEST_F(VentanaMensajes, OwnRereadBroadcastTakesTheExchangeTableIn)
{
    int presel = 0;
    InstalaServiciosVentanaMensajes({.recargaProductosPresel = [&] { ++presel; }});
    AnadeReferencia("LUM-9");
    AnadeReferencia("BORRADA");
    int vivos = 0;
    {
        // The inner block closes this table object before the broadcast makes the program work on
        // the same file.
        auto t = plataforma::TablaDbf::Abre(projectdb::RutaReferencias());
        // Records count from 0, so this is the one added last, BORRADA. Marking leaves it in the
        // file, which is why the live count is taken separately.
        t->MarcaBorrado(t->NumRegistros() - 1);
        ASSERT_TRUE(t->Guarda());
        vivos = t->NumVivos();
    }
    // Taken after the records are in the exchange table but before the reread. Of the two, only
    // LUM-9 may raise the count, hence antes + 1 below.
    const int antes = NumProductos();
    // Cleared so that a value other than 0 afterwards can only come from taking the table in.
    common::ObtenPlanoActual()->modificado = 0;

    AvisaReleerCatalogo();
    EXPECT_EQ(plataforma::TablaDbf::Abre(projectdb::RutaReferencias())->NumRegistros(), vivos); // packed
    EXPECT_EQ(FilasProducto("LUM-9"), 1);
    EXPECT_EQ(FilasProducto("BORRADA"), 0);
    EXPECT_EQ(NumProductos(), antes + 1);
    EXPECT_NE(common::ObtenPlanoActual()->modificado, 0);
    EXPECT_EQ(presel, 1);
    EXPECT_TRUE(dialogos->mensajes.empty());
}

TEST_F(VentanaMensajes, WholeTableRefreshFromAnUninstalledCatalogueRestoresTheExchangeTable)
{
    // The whole file is kept from before the foreign record is added, so the comparison below
    // demands the earlier content byte for byte.
    const std::string antes = raiz.Lee("tmp/REFLUM.DBF");
    ::prueba::Proceso ajeno(VELMO_BUS_PEER, {"--clase", kClaseCatalogo, "--titulo", "GBP_Z_090101", "--vida-ms", "30000"});
    ASSERT_TRUE(::prueba::EsperaVentana(kClaseCatalogo, "GBP_Z_090101"));
    AnadeReferencia("DE-OTRO");

    ProcVentanaMensajes(ObtenMensajesCatalogo().baseActualizada, "");
    ASSERT_FALSE(dialogos->mensajes.empty());
    EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoPorId(324));
    EXPECT_EQ(raiz.Lee("tmp/REFLUM.DBF"), antes);
    EXPECT_EQ(FilasProducto("DE-OTRO"), 0);
    // The refusal must leave A in place in both spots that hold it, the current catalogue and the
    // project.
    EXPECT_EQ(ObtenCatalogoActual(), kA);
    EXPECT_EQ(common::ObtenProyectoActual()->catalogo->id, kA);
}

TEST_F(VentanaMensajes, WholeTableRefreshIsCreditedToTheCatalogueAsked)
{
    Lanza(programaA, kA);
    // B's rule answers the refresh request with Velmo_BaseActualizada, a message whose handling
    // has to find out which catalogue it belongs to.
    Lanza(InstalaCatalogo(kB, "Catálogo B", {"Velmo_ActualizaReferencia=envia:VentanaOndix:Velmo_BaseActualizada"}),
          kB);
    // The first catalogue window found is A's; B is the one asked.
    ASSERT_EQ(IdCatalogoEnEjecucion(), kA);
    // The product lists are reloaded once the change is made, so they show B.
    std::vector<std::string> recargas;
    InstalaServiciosVentanaMensajes({.recargaProductosPresel = [&] { recargas.push_back(ObtenCatalogoActual()); }});

    // With nullopt no single reference is named, so the request covers the whole table.
    EXPECT_EQ(ActualizaReferenciaCatalogo(std::nullopt, kB), 0);
    EXPECT_TRUE(dialogos->mensajes.empty()) << ::testing::PrintToString(Textos());
    EXPECT_EQ(ObtenCatalogoActual(), kB);
    EXPECT_EQ(recargas, std::vector<std::string>{kB});
    EXPECT_EQ(ObtenDescripcionCatalogoActual(), "Catálogo B");
    EXPECT_EQ(common::ObtenProyectoActual()->catalogo->id, kB);
    // With the request over, the answer falls back to the first window found, which is A, although
    // B is now the current catalogue.
    EXPECT_EQ(IdCatalogoQueResponde(), kA); // none in progress any more
}

TEST_F(VentanaMensajes, SilentBudgetIsMergedIntoTheReport)
{
    struct Caso {
        const char* documento;
        int mensaje;
        // Whether the budget file is still there afterwards; a file that stays also means that the
        // report received nothing.
        bool presupuestoQueda;
    };
    // The first report has its closing brace, so the budget is merged, box 436 appears and the
    // budget file goes. The second lacks it, so box 442 appears and the budget file stays.
    const Caso casos[] = {
        {"{\\rtf1 informe}", 436, false},
        {"{\\rtf1 informe sin cierre", 442, true},
    };
    const fs::path informe = raiz / "informe.rtf";
    InstalaServiciosVentanaMensajes({.rutaUltimoRTF = [&] { return informe; }});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        raiz.Escribe("informe.rtf", c.documento);
        const fs::path presupuesto = common::ObtenDirTrabajo() / "PRESUPUESTO.RTF";
        // Written on every pass because the first case uses the file up. Escribe takes a path
        // relative to the root folder, hence the conversion.
        raiz.Escribe(presupuesto.lexically_relative(raiz.Ruta()), "{\\rtf1 presupuesto}");
        // Clears the box of the previous case, so that the size of 1 below counts this pass alone.
        dialogos->mensajes.clear();

        ProcVentanaMensajes(ObtenMensajesCatalogo().presupuestoRTFOk, "");
        ASSERT_EQ(dialogos->mensajes.size(), 1u);
        EXPECT_EQ(dialogos->mensajes[0].texto, common::TextoConValor(c.mensaje, informe.string()));
        EXPECT_EQ(Existe(presupuesto), c.presupuestoQueda);
        // Neither report contains the word presupuesto, so finding it proves that the budget's
        // text was merged in.
        EXPECT_EQ(raiz.Lee("informe.rtf").find("presupuesto") != std::string::npos, !c.presupuestoQueda);
    }
}

} // namespace
} // namespace mainwindow::prueba
