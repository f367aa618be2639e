/*
 * Checks the catalogue's start-up: linked mode from the arguments, the choice and loading of the
 * language, the lists of open windows, and whole runs of EjecutaCatalogo. The language and run
 * tests stand on the EntornoCatalogo fixture, which gives each one a private program folder and
 * WIN.INI. The window lists and the installed interface are program-wide, so tests that fill them
 * must empty them before returning. In the linked run the test acts from timers inside the
 * program's own event loop, while the second start is played against a lock the test already
 * holds.
 */
#include "EntornoCatalogo.h"

#include "catalogue/core/Interfaz.h"
#include "catalogue/core/TextosIdioma.h"
#include "common/ModuloIdioma.h"
#include "common/Textos.h"
#include "plataforma/base/Ini.h"

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>

#include <map>
#include <stdexcept>

using namespace catalogue;

namespace {

TEST(ArgumentosCatalogo, OnlyOndixAsAWholeArgumentInAnyCaseSetsLinkedMode)
{
    // The word counts wherever it stands, the first element included, while "ondix2" and "-ondix"
    // show that only the bare word will do. An empty list gives false.
    const std::pair<std::vector<std::string>, bool> casos[] = {
        {{"/opt/vuvoriru", "ONDIX"}, true}, {{"/opt/vuvoriru", "Ondix"}, true}, {{"ondix"}, true},
        {{"/opt/vuvoriru", "x", "ondix"}, true}, {{"/opt/vuvoriru", "ondix2"}, false},
        {{"/opt/vuvoriru", "-ondix"}, false}, {{"/opt/vuvoriru"}, false}, {{}, false},
    };
    // back() is undefined on an empty vector, hence the check for the last case.
    for (const auto& [argumentos, enlazado] : casos)
        EXPECT_EQ(ArgumentosEnlazado(argumentos), enlazado) << (argumentos.empty() ? "" : argumentos.back());
}

TEST(FamiliasCatalogo, TypesComeOutOfTheMenuItemNameOrTheConversionFails)
{
    // The numbers vary in length (27 and 239, 5 and 12, 123 and 4), so reading them at fixed
    // positions could not pass.
    EXPECT_EQ(ExtraeTipoArticulo("CTACTM_27_239"), 27);
    EXPECT_EQ(ExtraeTipoMaterial("CTACTM_27_239"), 239);
    EXPECT_EQ(ExtraeTipoArticulo("CTACTM_5_12"), 5);
    EXPECT_EQ(ExtraeTipoMaterial("CTACTM_5_12"), 12);
    EXPECT_EQ(ExtraeTipoArticulo("CTACTM_123_4"), 123);
    EXPECT_EQ(ExtraeTipoMaterial("CTACTM_123_4"), 4);
    EXPECT_EQ(ExtraeTipoArticulo("CTACTMPop_31_243"), 31);
    // The comma expression runs both extractions and passes when either one throws: "CTACTM_27_"
    // has a good article type and lacks only the material type.
    for (const char* malo : {"CTACTM_x_239", "CTACTM_27_", "CTACTM", "CTACTM_27"})
        EXPECT_THROW((ExtraeTipoArticulo(malo), ExtraeTipoMaterial(malo)), std::invalid_argument) << malo;
}

class IdiomaCatalogo : public EntornoCatalogo
{
};

TEST_F(IdiomaCatalogo, TheProgramsSettingWinsThenVelmosThenSpanish)
{
    // The sources are emptied from the highest priority down, so each check sees the next one take
    // over: EN from the program's file, PT from WIN.INI, then ES.
    const auto cfg = Programa() / kFicheroCfg;
    plataforma::EscribeCadenaIni(cfg, "General", "IDIOMA_PROGRAMA", "EN");
    plataforma::EscribeCadenaIni(WinIni(), "ONDIX", "IDIOMA", "PT");
    EXPECT_EQ(CodigoIdiomaInicial(), "EN");
    plataforma::EscribeCadenaIni(cfg, "General", "IDIOMA_PROGRAMA", "");
    EXPECT_EQ(CodigoIdiomaInicial(), "PT");
    plataforma::EscribeCadenaIni(WinIni(), "ONDIX", "IDIOMA", "");
    EXPECT_EQ(CodigoIdiomaInicial(), "ES");
    // A missing file must count the same as an empty setting.
    std::filesystem::remove(cfg);
    EXPECT_EQ(CodigoIdiomaInicial(), "ES");
}

TEST_F(IdiomaCatalogo, TextsFillTheirNumbersAndAMissingFileLeavesThemEmpty)
{
    // The language files have to exist before CargaIdioma, which otherwise reports a missing file
    // as it does for XX below.
    Genera();
    CargaIdioma("EN");
    EXPECT_EQ(TextoIdioma(1), plataforma::LeeCadenaIni(Programa() / "Idioma_EN.ini", "Entrada_Catalogo", "FRM_CATALOGO_TITULO", ""));
    EXPECT_EQ(TextoIdioma(1), "Brenhart product catalogue");
    EXPECT_EQ(TextoIdioma(211), "The reference is already in the project's list");
    // A message of two lines, its break written "\n" in the one-line value.
    EXPECT_EQ(TextoIdioma(222), "Incorrect value.\nIt must be a number.");
    // Numbers with no text behind them, the negative one included, answer with an empty string and
    // raise no dialog.
    for (int vacio : {0, 2, 151, 399, 400, -1})
        EXPECT_EQ(TextoIdioma(vacio), "") << vacio;
    EXPECT_TRUE(dialogos->mensajes.empty());

    // A failed load does not keep the English texts: one message with an OK button appears and
    // each number of ClavesIdioma reads empty.
    CargaIdioma("XX");
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, "File not found: " + (Programa() / "Idioma_XX.ini").string());
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Brenhart");
    EXPECT_EQ(dialogos->mensajes[0].Botones(), plataforma::MB_OK);
    for (const auto& c : ClavesIdioma())
        EXPECT_EQ(TextoIdioma(c.numero), "") << c.numero;

    // Only [ERRORES]: 380 to 395 filled, the rest empty; a long value cut to 999 characters.
    const auto soloErrores = Programa() / "Idioma_ER.ini";
    // Each value names its own number, such as E380 for 380, so two keys mixed up would show.
    for (const auto& c : ClavesIdioma())
        if (std::string(c.seccion) == "ERRORES")
            plataforma::EscribeCadenaIni(soloErrores, c.seccion, c.clave, "E" + std::to_string(c.numero));
    // This has to follow the loop, whose E387 it overwrites: 1200 characters go in and the check
    // on 387 below finds 999.
    plataforma::EscribeCadenaIni(soloErrores, "ERRORES", "ERROR_DBF_DRIVER", std::string(1200, 'x'));
    CargaIdioma("ER");
    for (const auto& c : ClavesIdioma()) {
        // The comparison works both ways: a number inside 380 to 395 must have a text, and one
        // outside must have none.
        const bool error = c.numero >= 380 && c.numero <= 395;
        EXPECT_EQ(TextoIdioma(c.numero).empty(), !error) << c.numero;
    }
    EXPECT_EQ(TextoIdioma(380), "E380");
    EXPECT_EQ(TextoIdioma(387).size(), 999u);
}

// The print messages the catalogue takes from Velmo's table follow the catalogue's language,
// whatever language Velmo's table was in.
TEST_F(IdiomaCatalogo, VelmosMessagesSpeakTheCataloguesLanguage)
{
    Genera();
    std::filesystem::copy_file(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng", Programa() / "velmo_en.lng");
    // The same copy is read separately, so the expected English texts do not come from the table
    // under test.
    const auto ingles = common::ModuloFicheroIdioma::Carga(Programa() / "velmo_en.lng");
    ASSERT_TRUE(ingles);
    const int ids[] = {108, 1186, 1187, 1188};
    // The Spanish texts are recorded from the restored table before any switch. The call is
    // repeated at the end because the table is shared by the whole process.
    common::RestableceTextos();
    std::map<int, std::string> espanol;
    for (int id : ids)
        espanol[id] = common::TextoPorId(id);

    CargaIdioma("en");
    for (int id : ids) {
        // The first check ties the text to the English file; the second makes sure it differs from
        // the Spanish one, without which the first would prove no change.
        EXPECT_EQ(common::TextoPorId(id), ingles->Cadena(id)) << id;
        EXPECT_NE(common::TextoPorId(id), espanol[id]) << id;
    }
    CargaIdioma("ES");
    for (int id : ids)
        EXPECT_EQ(common::TextoPorId(id), espanol[id]) << id;
    common::RestableceTextos();
}

TEST_F(IdiomaCatalogo, QtsOwnButtonsSpeakTheCataloguesLanguage)
{
    // Qt's translations belong to the machine's installation, so their absence skips the test and
    // does not fail it.
    if (!std::filesystem::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() + "/qtbase_es.qm"))
        GTEST_SKIP() << "Qt's Spanish translation is not installed";
    // Each call builds a new box, so the text reflects the language loaded at that moment.
    auto cancelar = [] {
        QDialogButtonBox caja(QDialogButtonBox::Cancel);
        return caja.button(QDialogButtonBox::Cancel)->text().toStdString();
    };
    Genera();
    CargaIdioma("ES");
    EXPECT_EQ(cancelar(), "Cancelar");
    CargaIdioma("EN");
    EXPECT_EQ(cancelar(), "Cancel");
    // Spanish is loaded first so that the return to "Cancel" can only come from loading XX; after
    // EN the button would already read that way.
    CargaIdioma("ES");
    CargaIdioma("XX");
    EXPECT_EQ(cancelar(), "Cancel");
}

// A window of the lists with the state a test gives it.
class VentanaFalsa : public VentanaFicha
{
public:
    VentanaFalsa(std::string nombre, bool visible, bool minimizada, std::vector<std::string>* destruidas)
        : nombre_(std::move(nombre)), visible_(visible), minimizada_(minimizada), destruidas_(destruidas)
    {
    }
    // The vector belongs to the test and must outlive the window, so a window left in a
    // program-wide list would write through a dangling pointer.
    ~VentanaFalsa() override { destruidas_->push_back(nombre_); }
    const std::string& Nombre() const override { return nombre_; }
    bool Visible() const override { return visible_; }
    bool Minimizada() const override { return minimizada_; }
    void CargaFicha(int, const std::string&, const CodigosAcabado&, const std::vector<ElementoConjunto>&) override {}
    void Muestra() override {}
    void Restaura() override {}
    void AlFrente() override {}

private:
    std::string nombre_;
    bool visible_, minimizada_;
    std::vector<std::string>* destruidas_;
};

TEST(VentanasAbiertas, PurgingDestroysTheHiddenWindowsAndKeepsTheOthersInOrder)
{
    std::vector<std::string> destruidas;
    auto& fichas = FichasAbiertas();
    fichas.clear();
    // Two hidden windows in a row: a loop that skipped the element after an erased one would leave
    // B behind.
    fichas.push_back(std::make_unique<VentanaFalsa>("A", false, false, &destruidas));
    fichas.push_back(std::make_unique<VentanaFalsa>("B", false, false, &destruidas));
    fichas.push_back(std::make_unique<VentanaFalsa>("C", true, false, &destruidas));
    PurgaFichasCerradas();
    ASSERT_EQ(fichas.size(), 1u);
    EXPECT_EQ(fichas[0]->Nombre(), "C");
    EXPECT_EQ(destruidas, (std::vector<std::string>{"A", "B"}));

    auto& accesorios = AccesoriosAbiertos();
    accesorios.push_back(std::make_unique<VentanaFalsa>("X", true, false, &destruidas));
    accesorios.push_back(std::make_unique<VentanaFalsa>("Y", false, false, &destruidas));
    // Z is minimized yet still visible, and the purge goes by visibility alone, so it stays.
    accesorios.push_back(std::make_unique<VentanaFalsa>("Z", true, true, &destruidas));
    PurgaAccesoriosCerrados();
    ASSERT_EQ(accesorios.size(), 2u);
    EXPECT_EQ(accesorios[0]->Nombre(), "X");
    EXPECT_EQ(accesorios[1]->Nombre(), "Z");
    // The windows that remain point to the local vector and have to go before it does.
    fichas.clear();
    accesorios.clear();
}

} // namespace

#include "InterfazFalsa.h"

namespace {

TEST(VentanasAbiertas, ARestoreBringsTheBrowsersBackUnlessASheetIsOpenAndNotMinimized)
{
    auto falsa = std::make_unique<InterfazFalsa>();
    // The interface is handed over on the next line, so this plain pointer is how the test reads
    // the calls. It holds until InstalaInterfaz(nullptr).
    InterfazFalsa* f = falsa.get();
    InstalaInterfaz(std::move(falsa));
    std::vector<std::string> destruidas;
    auto& fichas = FichasAbiertas();
    fichas.push_back(std::make_unique<VentanaFalsa>("normal", true, false, &destruidas));
    RestauraVentanasEntrada();
    EXPECT_TRUE(f->llamadas.empty());
    fichas.clear();
    // Neither a minimized sheet nor a hidden one holds the browsers back, so this time one
    // RestauraEntradas is recorded.
    fichas.push_back(std::make_unique<VentanaFalsa>("minimizada", true, true, &destruidas));
    fichas.push_back(std::make_unique<VentanaFalsa>("oculta", false, false, &destruidas));
    RestauraVentanasEntrada();
    EXPECT_EQ(f->llamadas, (std::vector<std::string>{"RestauraEntradas"}));
    // Removing the interface also empties the list of sheets, as the next check shows, and it
    // happens while destruidas still exists.
    InstalaInterfaz(nullptr);
    EXPECT_TRUE(FichasAbiertas().empty());
}

} // namespace

#include "catalogue/core/Arranque.h"
#include "enlace/MensajesCatalogo.h"
#include "enlace/VentanasCatalogo.h"
#include "plataforma/base/InstanciaUnica.h"
#include "plataforma/bus/Bus.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Unlike CatalogoArrancado, this fixture loads no language and opens no database beforehand;
// EjecutaCatalogo starts from the generated files alone.
class EjecucionCatalogo : public EntornoCatalogo
{
protected:
    void SetUp() override
    {
        Genera();
        auto falsa = std::make_unique<InterfazFalsa>();
        interfaz = falsa.get();
        InstalaInterfaz(std::move(falsa));
    }
    void TearDown() override { InstalaInterfaz(nullptr); }
    InterfazFalsa* interfaz = nullptr;
};

TEST_F(EjecucionCatalogo, LinkedStartShowsTheLinkedBrowserMinimizedAndEndsWhenVelmoClosesIt)
{
    VariableEntorno minimizado("VELMO_CATALOGO_MINIMIZADO", "1");
    bool visto = false;
    // Velmo, once the catalogue's window and browser are there, asks it to close.
    QTimer sondeo;
    // Fires every 20 ms inside the program's event loop. It waits for the window on the bus and
    // for both calls, CreaVentanas and MuestraEntrada, and stops itself before sending so that the
    // close goes out once.
    QObject::connect(&sondeo, &QTimer::timeout, [&] {
        auto v = plataforma::BuscaVentana(enlace::kClaseCatalogo, "EUR_ES_261201");
        if (v && interfaz->llamadas.size() == 2) {
            visto = true;
            sondeo.stop();
            plataforma::EnviaMensaje(*v, enlace::ObtenMensajesCatalogo().cierraCatalogo);
        }
    });
    sondeo.start(20);
    // Keeps a run that never closes from hanging: after ten seconds the loop ends with 1 and the
    // check for 0 fails.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(EjecutaCatalogo({"/opt/vuvoriru", "ONDIX"}), 0);
    // Tells an end brought about by the close message from a start that returned 0 by itself.
    EXPECT_TRUE(visto);
    EXPECT_TRUE(ModoEnlazado());
    EXPECT_EQ(interfaz->llamadas, (std::vector<std::string>{"CreaVentanas", "MuestraEntrada ondix minimizada"}));
    EXPECT_FALSE(plataforma::BuscaVentana(enlace::kClaseCatalogo).has_value());
    EXPECT_EQ(plataforma::LeeCadenaIni(WinIni(), "ONDIX", "CATALOGOS", ""), "EUR_ES_261201");
    // The lock went with the run.
    EXPECT_FALSE(plataforma::InstanciaUnica(kMutexCatalogo).OtroEnEjecucion());
}

TEST_F(EjecucionCatalogo, ASecondStartBringsTheVisibleBrowserForwardAndChangesNothingElse)
{
    CargaIdioma("ES");
    // Holding the lock here plays the part of the first instance, so the start below finds it
    // taken.
    plataforma::InstanciaUnica primera(kMutexCatalogo);
    ASSERT_TRUE(primera.Tomada());
    int alFrente = 0;
    // Only the linked browser of the first instance is visible.
    auto ondix = PublicaEntrada(kClaseEntradaOndix, [&] { ++alFrente; });
    EXPECT_EQ(EjecutaCatalogo({"/opt/vuvoriru", "ondix"}), 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, TextoIdioma(380));
    EXPECT_EQ(dialogos->mensajes[0].titulo, TextoIdioma(381));
    EXPECT_EQ(alFrente, 1);
    // The second start creates no window and does not even write WIN.INI, where a full linked run
    // records its name under CATALOGOS.
    EXPECT_TRUE(interfaz->llamadas.empty());
    EXPECT_FALSE(std::filesystem::exists(WinIni()));
    // Velmo's broadcasts reach a browser's endpoint without effect.
    plataforma::DifundeMensaje(enlace::ObtenMensajesCatalogo().cierraOndix);
    EXPECT_EQ(alFrente, 1);
}

} // namespace
