/*
 * Drives the report options dialog through its boxes and buttons and checks what ends up in
 * INFORME.CFG, in OBSERVACIONES.TXT and in the options held in memory. A test first prepares the
 * saved words, the catalogue, the RTF flag or the current plan and then builds the form, since the
 * form takes its starting state from them. It then clicks and reads the results back. Those inputs
 * are shared by the whole process, so the fixture resets them before and after a test.
 */
#include "reports/formas/TFormConfInforme.h"

#include "common/Configuracion.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosTrabajo.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "reports/informe/OpcionesInforme.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace reports {
namespace {

namespace fs = std::filesystem;

// Builds the expected file content independently of the code that saves it: four bytes per word,
// lowest byte first, in array order. A word of 1 becomes 01 00 00 00. The shift binds tighter than
// the mask, so v >> d & 0xFF picks the byte at bit d.
std::string Bytes(const OpcionesInforme& o)
{
    std::string b;
    for (uint32_t v : o.palabra)
        for (int d = 0; d < 32; d += 8)
            b.push_back(static_cast<char>(v >> d & 0xFF));
    return b;
}

// The fixture gives each test its own folder tree, with the program folder at raiz/prog, so saved
// options and notes cannot leak from one test into another.
class ConfInforme : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::RestableceTextos();
        plataforma::FijaCarpetaPrograma(raiz / "prog");
        // A fatal failure here skips the test body, but TearDown still runs, so its resets must
        // also work after a half-finished SetUp.
        ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
        OpcionesInforme::Restablece();
        PonInformeEnRTF(0);
        mainwindow::LimpiaCatalogoActual();
        common::ReiniciaPlanoActual();
    }
    void TearDown() override
    {
        // The injected writer may be a lambda that refers to a local of the test body. That local
        // is gone by now, so the writer is replaced before anything else could call it.
        InyectaEscrituraInforme({});
        OpcionesInforme::Restablece();
        PonInformeEnRTF(0);
        mainwindow::LimpiaCatalogoActual();
        common::CierraEspacioTrabajo();
        plataforma::FijaCarpetaPrograma({});
    }

    // The working catalogue, installed (its program exists and it is listed) or not.
    void Catalogo(const std::string& id, bool instalado)
    {
        if (instalado) {
            // Being installed takes two things: a program file that can be executed and the three
            // entries that list the id, its program and its description in the configuration.
            const fs::path programa = raiz.Escribe("cat/vuvoriru", "#!/bin/sh\n");
            fs::permissions(programa, fs::perms::owner_all);
            const fs::path ini = common::FicheroConfiguracion();
            plataforma::EscribeCadenaIni(ini, "ONDIX", "CATALOGOS", id);
            plataforma::EscribeCadenaIni(ini, "ONDIX", "PROGCATALOGO_" + id, programa.string());
            plataforma::EscribeCadenaIni(ini, "ONDIX", "DESCRIPCION_" + id, "Catálogo");
        }
        // Done in both cases: a catalogue that is not installed is still the current one, which is
        // the state the last case of the technical sheets test needs.
        mainwindow::PonCatalogoActual(id, "EUR", 2, 1);
    }
    // Writes the file directly, without touching the options in memory. Call it before building
    // the form, which is expected to start from these words.
    void EscribeOpciones(const OpcionesInforme& o) { raiz.Escribe("prog/DATOS/INFORME.CFG", Bytes(o)); }
    std::string LeeOpciones() { return raiz.Lee("prog/DATOS/INFORME.CFG"); }
    fs::path Observaciones() const { return common::ObtenDirTrabajo() / "OBSERVACIONES.TXT"; }

    // Declared first because the two environment variables below take their paths from it. Members
    // are destroyed in reverse order, so the folder also outlives them.
    CarpetaTemporalTest raiz;
    VariableEntorno temp{"TEMP", (raiz.Ruta() / "tmp").c_str()};
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
    GuionDialogos dialogos;
};

// Every box with the word it shows.
std::vector<std::pair<QCheckBox*, OpcionesInforme::Palabra>> Casillas(const TFormConfInforme& f)
{
    // The box names do not always match the words: chbNotaQVX goes with NotaPuestaEnMarcha, and
    // chPresupuestoPlano lacks the usual prefix. A new box has to be added here to be covered by
    // the defaults check.
    return {{f.chbCabecera, OpcionesInforme::Cabecera},
            {f.chbNotaAdicional, OpcionesInforme::NotaAdicional},
            {f.chbListadoPlanos, OpcionesInforme::ListadoPlanos},
            {f.chbObservaciones, OpcionesInforme::Observaciones},
            {f.chbDatosCalculados, OpcionesInforme::DatosCalculados},
            {f.chbDefAngulos, OpcionesInforme::DefAngulos},
            {f.chbNotaQVX, OpcionesInforme::NotaPuestaEnMarcha},
            {f.chbDisenoAlumbrado, OpcionesInforme::DisenoAlumbrado},
            {f.chbPlanoSituacionProductos, OpcionesInforme::SituacionProductos},
            {f.chPresupuestoPlano, OpcionesInforme::PresupuestoPlano},
            {f.chbAntipanico, OpcionesInforme::Antipanico},
            {f.chbPlanoTramas, OpcionesInforme::PlanoTramas},
            {f.chbIsolux, OpcionesInforme::Isolux},
            {f.chbResultadoVolumetrico, OpcionesInforme::ResultadoVolumetrico},
            {f.chbEvacuacion, OpcionesInforme::Evacuacion},
            {f.chbRecorrido, OpcionesInforme::Recorrido},
            {f.chbPuntosSeguridad, OpcionesInforme::PuntosSeguridad},
            {f.chbPresupuestoProy, OpcionesInforme::PresupuestoProyecto},
            {f.chbFichasTecnicas, OpcionesInforme::FichasTecnicas}};
}

// Two forms in a row: the first is changed and cancelled, the second is accepted untouched. The
// second therefore shows both that Cancelar left nothing behind and that accepting without changes
// still writes the complete file.
TEST_F(ConfInforme, FirstRunShowsTheDefaultsAndAceptarWritesThe96Bytes)
{
    const OpcionesInforme defecto = OpcionesInforme::PorDefecto();
    {
        TFormConfInforme f(nullptr);
        EXPECT_EQ(f.windowTitle().toStdString(), common::TextoPorId(636));
        for (const auto& [casilla, palabra] : Casillas(f))
            EXPECT_EQ(casilla->isChecked(), defecto.Activa(palabra)) << casilla->objectName().toStdString();
        EXPECT_TRUE(f.memoObservaciones->toPlainText().isEmpty());
        // Observations are clear: their memo waits.
        EXPECT_FALSE(f.memoObservaciones->isEnabled());
        // Turns the header box away from its default, so that Cancelar has a change to throw away.
        f.chbCabecera->click();
        f.bitbtCancelar->click();
        EXPECT_EQ(f.result(), TFormConfInforme::Cancelado);
    }
    // Cancelar must not even create the files, and the options in memory must still equal the
    // defaults.
    EXPECT_FALSE(fs::exists(FicheroOpcionesInforme()));
    EXPECT_FALSE(fs::exists(Observaciones()));
    EXPECT_EQ(OpcionesInforme::Actual(), defecto);

    TFormConfInforme f(nullptr);
    EXPECT_TRUE(f.chbCabecera->isChecked());
    f.bitbtAceptar->click();
    EXPECT_EQ(f.result(), TFormConfInforme::Aceptado);
    EXPECT_EQ(LeeOpciones(), Bytes(defecto));
    // Accepting an empty memo leaves the note with no content, and no message is raised for it.
    EXPECT_EQ(raiz.Lee(Observaciones()), "");
    EXPECT_TRUE(dialogos->mensajes.empty());
}

TEST_F(ConfInforme, ThePlanVariantHidesItsThreeBoxesAndKeepsTheirWords)
{
    // The two words set to 0 and the one set to 1 belong to the boxes that the plan variant hides.
    // Later steps set those boxes to the opposite state, so a save that copied hidden boxes would
    // show up in the file.
    OpcionesInforme leidas = OpcionesInforme::PorDefecto();
    leidas.palabra[OpcionesInforme::ListadoPlanos] = 0;
    leidas.palabra[OpcionesInforme::PresupuestoProyecto] = 0;
    leidas.palabra[OpcionesInforme::FichasTecnicas] = 1;
    EscribeOpciones(leidas);
    Catalogo("EUR_A_080101", true);

    TFormConfInforme f(nullptr);
    // The plan list was saved as 0, so its group starts closed. Switching to the plan variant
    // ticks that box and opens the group, while the saved word has to stay 0.
    EXPECT_FALSE(f.chbDisenoAlumbrado->isEnabled());
    f.PonInformePlano(true);
    EXPECT_EQ(f.windowTitle().toStdString(), common::TextoPorId(637));
    // Uses isHidden() because the form is never shown: isVisible() would be false for all its
    // widgets, hidden on purpose or not.
    for (QCheckBox* c : {f.chbListadoPlanos, f.chbPresupuestoProy, f.chbFichasTecnicas})
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    // The plan's part of the report is always there, so its boxes may be changed.
    EXPECT_TRUE(f.chbListadoPlanos->isChecked());
    EXPECT_TRUE(f.chbDisenoAlumbrado->isEnabled());
    EXPECT_TRUE(f.chbPlanoSituacionProductos->isEnabled());
    // Both hidden boxes now contradict the words read from the file. Aceptar must write 0 for the
    // project budget and 1 for the sheets, as they were read.
    f.chbPresupuestoProy->setChecked(true);
    f.chbFichasTecnicas->setChecked(false);
    // click() does nothing on a disabled box, so this change also depends on the variant having
    // opened the group.
    f.chbIsolux->click();
    f.bitbtAceptar->click();

    // Expected result: the words as read, with Isolux going from 1 to 0 as the one difference,
    // both in the file and in memory.
    OpcionesInforme esperadas = leidas;
    esperadas.palabra[OpcionesInforme::Isolux] = 0;
    EXPECT_EQ(LeeOpciones(), Bytes(esperadas));
    EXPECT_EQ(OpcionesInforme::Actual(), esperadas);

    // Going to the plan variant and back must restore the title and show the three boxes again, so
    // the switch can be used repeatedly on one form.
    TFormConfInforme g(nullptr);
    g.PonInformePlano(true);
    g.PonInformePlano(false);
    EXPECT_EQ(g.windowTitle().toStdString(), common::TextoPorId(636));
    for (QCheckBox* c : {g.chbListadoPlanos, g.chbPresupuestoProy, g.chbFichasTecnicas})
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
}

TEST_F(ConfInforme, ClearedParentBoxesDisableTheirGroupsAndKeepTheirTicks)
{
    TFormConfInforme f(nullptr);
    // These two boxes are off by default. They are ticked first so that all the boxes below the
    // note start ticked, and the later check that ticks survive has something to prove.
    f.chbObservaciones->click();
    f.chbNotaQVX->click();
    EXPECT_TRUE(f.memoObservaciones->isEnabled());
    const std::vector<QCheckBox*> bajoPlanos{f.chbDisenoAlumbrado, f.chbAntipanico, f.chbEvacuacion,
                                             f.chbPlanoSituacionProductos, f.chPresupuestoPlano, f.chbPlanoTramas,
                                             f.chbIsolux, f.chbResultadoVolumetrico, f.chbRecorrido,
                                             f.chbPuntosSeguridad};
    const std::vector<QCheckBox*> bajoNota{f.chbObservaciones, f.chbDatosCalculados, f.chbDefAngulos, f.chbNotaQVX};
    for (QCheckBox* c : bajoPlanos)
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();

    f.chbListadoPlanos->click();
    f.chbNotaAdicional->click();
    // Closing a group must grey its boxes without clearing them. Otherwise reopening the group, or
    // saving while it is closed, would lose the user's choices.
    for (const auto* grupo : {&bajoPlanos, &bajoNota})
        for (QCheckBox* c : *grupo) {
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
            EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        }
    // The observations box is still ticked here, so the memo has to follow whether that box is
    // enabled as well as its tick.
    EXPECT_FALSE(f.memoObservaciones->isEnabled());

    // A cleared group box closes only its own boxes.
    f.chbListadoPlanos->click();
    // Works because the plan list has just been reopened. This box is itself a parent: clearing it
    // closes the two boxes checked next, while the evacuation route and the product layout stay
    // open.
    f.chbAntipanico->click();
    EXPECT_FALSE(f.chbPlanoTramas->isEnabled());
    EXPECT_FALSE(f.chbResultadoVolumetrico->isEnabled());
    EXPECT_TRUE(f.chbRecorrido->isEnabled());
    EXPECT_TRUE(f.chbPlanoSituacionProductos->isEnabled());
    // Third click on the plan list, which goes 1, 0, 1, 0, so it is saved as cleared with its
    // group closed.
    f.chbListadoPlanos->click();

    f.bitbtAceptar->click();
    // Three parents are saved as 0 and the two boxes ticked at the start as 1. The words of the
    // greyed boxes keep their defaults instead of being saved as 0.
    OpcionesInforme esperadas = OpcionesInforme::PorDefecto();
    esperadas.palabra[OpcionesInforme::ListadoPlanos] = 0;
    esperadas.palabra[OpcionesInforme::NotaAdicional] = 0;
    esperadas.palabra[OpcionesInforme::Antipanico] = 0;
    esperadas.palabra[OpcionesInforme::Observaciones] = 1;
    esperadas.palabra[OpcionesInforme::NotaPuestaEnMarcha] = 1;
    EXPECT_EQ(LeeOpciones(), Bytes(esperadas));
}

TEST_F(ConfInforme, TheMemoShowsTheNoteAndOnlyTextIsStored)
{
    // The file holds one byte per character, ED for í, with CR LF line ends. The memo must show
    // the accent and plain line feeds, and leave the braces and the backslash untouched.
    raiz.Escribe(Observaciones(), "L\xEDnea {1}\r\nC:\\x");
    {
        TFormConfInforme f(nullptr);
        EXPECT_EQ(f.memoObservaciones->toPlainText().toStdString(), "Línea {1}\nC:\\x");
        f.memoObservaciones->setPlainText(QStringLiteral("Año\n\nfin"));
        f.bitbtAceptar->click();
    }
    // The way back: ñ becomes the single byte F1 and each line feed becomes CR LF, so the blank
    // line in the middle is kept as two pairs.
    EXPECT_EQ(raiz.Lee(Observaciones()), "A\xF1o\r\n\r\nfin");

    TFormConfInforme f(nullptr);
    // A memo with nothing but line breaks counts as no note: the file exists but is empty, and
    // reading it gives nullopt, not an empty text.
    f.memoObservaciones->setPlainText(QStringLiteral("\n\n\r\n"));
    f.bitbtAceptar->click();
    EXPECT_TRUE(fs::exists(Observaciones()));
    EXPECT_EQ(raiz.Lee(Observaciones()), "");
    EXPECT_EQ(LeeObservaciones(), std::nullopt);
}

TEST_F(ConfInforme, TechnicalSheetsFollowTheCatalogueAndTheTarget)
{
    struct Caso {
        const char* nombre;
        uint8_t rtf;
        const char* id;
        bool instalado;
        bool habilitada;
    };
    // The sheets box needs an installed catalogue, and for RTF also a recent enough edition. The
    // ids ending in 060514 and 060515 are neighbours, so the second and third cases pin the exact
    // edge: the first greys the box and the next one allows it.
    const Caso casos[] = {
        {"printed, older edition", 0, "EUR_A_060514", true, true},
        {"RTF, older edition", 1, "EUR_A_060514", true, false},
        {"RTF, edition with the budget", 1, "EUR_A_060515", true, true},
        {"printed, catalogue not installed", 0, "EUR_A_080101", false, false},
    };
    OpcionesInforme leidas = OpcionesInforme::PorDefecto();
    leidas.palabra[OpcionesInforme::FichasTecnicas] = 1;
    EscribeOpciones(leidas);
    for (const Caso& c : casos) {
        Catalogo(c.id, c.instalado);
        // Catalogue and target are set before the form is built, so its initial state already has
        // to reflect them.
        PonInformeEnRTF(c.rtf);
        TFormConfInforme f(nullptr);
        EXPECT_EQ(f.chbFichasTecnicas->isEnabled(), c.habilitada) << c.nombre;
        // The saved word is 1, and the tick must stay even where the box is greyed.
        EXPECT_TRUE(f.chbFichasTecnicas->isChecked()) << c.nombre;
        // Other changes leave the sheets as the catalogue put them.
        f.chbListadoPlanos->click();
        EXPECT_EQ(f.chbFichasTecnicas->isEnabled(), c.habilitada) << c.nombre;
        mainwindow::LimpiaCatalogoActual();
        // Drops the catalogue entries, so that the next case starts with none listed.
        fs::remove(common::FicheroConfiguracion());
    }
}

TEST_F(ConfInforme, TheVolumetricResultNeedsTheSecondHeightInThePlanVariant)
{
    common::Objetivos objetivos;
    // A negative height stands for a plan without a second height.
    objetivos.alturaPlano2 = -1.0;
    common::ObtenPlanoActual()->objetivos = objetivos;
    const QString sinAltura = QString::fromStdString(common::TextoPorId(1173));
    const QString todos = QString::fromStdString(common::TextoPorId(1174));

    TFormConfInforme f(nullptr);
    // Outside the plan variant the missing height does not matter: the box is open and the hint is
    // text 1174.
    EXPECT_TRUE(f.chbResultadoVolumetrico->isEnabled());
    EXPECT_EQ(f.pnlResultVolum->toolTip(), todos);
    f.PonInformePlano(true);
    // With the parent cleared, the box is closed for that reason and shows no hint. Ticking the
    // parent again leaves the height as the one obstacle, and text 1173 explains it.
    f.chbAntipanico->click();
    EXPECT_FALSE(f.chbResultadoVolumetrico->isEnabled());
    EXPECT_TRUE(f.pnlResultVolum->toolTip().isEmpty());
    f.chbAntipanico->click();
    EXPECT_FALSE(f.chbResultadoVolumetrico->isEnabled());
    EXPECT_TRUE(f.chbResultadoVolumetrico->isChecked());
    EXPECT_EQ(f.pnlResultVolum->toolTip(), sinAltura);

    common::ObtenPlanoActual()->objetivos->alturaPlano2 = 2.5;
    // The height was changed behind the form's back. Two clicks make the form work out the box
    // again and leave the parent ticked as before.
    f.chbAntipanico->click();
    f.chbAntipanico->click();
    EXPECT_TRUE(f.chbResultadoVolumetrico->isEnabled());
    EXPECT_TRUE(f.pnlResultVolum->toolTip().isEmpty());
}

TEST_F(ConfInforme, AnUnwritableFileIsToldAndTheChoiceStillServes)
{
    struct Caso {
        const char* fichero;
        fs::path carpeta;
    };
    // Built inside the test because both folders depend on the directories that SetUp prepares.
    const Caso casos[] = {{"INFORME.CFG", FicheroOpcionesInforme().parent_path()},
                          {"OBSERVACIONES.TXT", common::ObtenDirTrabajo()}};
    for (const Caso& c : casos) {
        // The previous round left the header off in memory. Without this reset the click below
        // would turn it on again and the last check would fail.
        OpcionesInforme::Restablece();
        // Returning false reports a failed write for the file under test, while the other file is
        // reported as written. That is why exactly one message is expected.
        InyectaEscrituraInforme([&c](const fs::path& f, std::string_view) { return f.filename() != c.fichero; });
        TFormConfInforme f(nullptr);
        f.chbCabecera->click();
        f.memoObservaciones->setPlainText(QStringLiteral("nota"));
        f.bitbtAceptar->click();
        EXPECT_EQ(f.result(), TFormConfInforme::Aceptado) << c.fichero;
        ASSERT_EQ(dialogos->mensajes.size(), 1u) << c.fichero;
        const auto& m = dialogos->mensajes[0];
        // The message names the folder and not the file, so the two cases give different texts.
        EXPECT_EQ(m.texto, common::TextoConValor(316, c.carpeta.string())) << c.fichero;
        EXPECT_EQ(m.titulo, common::TextoPorId(21));
        EXPECT_EQ(m.Icono(), plataforma::MB_ICONEXCLAMATION);
        // The write failed, yet the form was accepted and the header is off in memory, so a report
        // printed now would follow the choice.
        EXPECT_FALSE(OpcionesInforme::Actual().Activa(OpcionesInforme::Cabecera)) << c.fichero;
        // Emptied so that the next round can expect exactly one message again. The reference m is
        // no longer valid after this.
        dialogos->mensajes.clear();
    }
}

} // namespace
} // namespace reports
