/*
 * Drives the plan dialog in its three modes (modify, duplicate, new) against a real project, and
 * checks that the places where a plan is recorded stay in step: its file in the work folder, its
 * row in PLANOS and its entry in the project's plan list. The fixture opens a project and takes a
 * snapshot of those places. A test then fills the boxes, calls the accept handler directly and
 * looks at the dialog's result, the messages and a second snapshot. Refused input must leave the
 * two snapshots equal; accepted input must show up in all the places it concerns.
 */
#include "EntornoPrincipal.h"

#include "mainwindow/TFormInfoPlano.h"

#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "plataforma/base/EscrituraAtomica.h"

#include <QLineEdit>

#include <map>

namespace mainwindow::prueba {
namespace {

// The tests address the plans by these ids: kId1 is the plan listed first in SetUp and kId2 the
// second, so swapping the entries there breaks them.
const std::string kId1 = "00000000-0000-0000-0000-000000000001";
const std::string kId2 = "00000000-0000-0000-0000-000000000002";

// A project of two plans, "Planta baja" (two placed products) in PLN000001 and
// "Planta alta" in PLN000002, open with its lists shown.
class InfoPlano : public EntornoPrincipal {
protected:
    void SetUp() override
    {
        // The order matters: base environment, project on disk, opening it, filling the lists. The
        // snapshot comes last so that it holds the state from which a test starts.
        EntornoPrincipal::SetUp();
        EscribeProyecto("Obra", {{"PLN000001", "Planta baja", 2}, {"PLN000002", "Planta alta", 1}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // project that did not open.
        ASSERT_EQ(projectdb::AbreProyecto("Obra"), 0);
        ventana->CargaPestanaProyecto();
        antes = Estado();
    }

    // Value snapshot of a project. File contents are held as bytes, so a file rewritten with other
    // content makes two states differ even when its name is unchanged.
    struct EstadoObra {
        std::map<std::string, std::string> ficheros; // the work folder's plan files
        std::vector<std::string> filas;              // PLANOS
        std::vector<std::string> lista;              // the project's plan list
        // Being defaulted, the comparison takes in a field added later without further work.
        bool operator==(const EstadoObra&) const = default;
        // GoogleTest finds this friend by argument-dependent lookup when a comparison fails.
        // Contents are printed as byte counts, so two files of equal length look alike in the
        // message even if their bytes differ.
        friend void PrintTo(const EstadoObra& e, std::ostream* os)
        {
            for (const auto& [nombre, bytes] : e.ficheros)
                *os << nombre << " (" << bytes.size() << " bytes) ";
            *os << ::testing::PrintToString(e.filas) << " " << ::testing::PrintToString(e.lista);
        }
    };
    // Reads disk, database and project memory afresh on each call and stores nothing, so it can be
    // called before and after an action and the two results compared.
    EstadoObra Estado()
    {
        EstadoObra e;
        // rfind with position 0 is a starts-with test. "PLN000001", which has no extension, passes
        // by its prefix and "Primera.pln" by its extension. Both tests are case sensitive, and
        // files with other names are left out of the snapshot.
        for (const auto& f : fs::directory_iterator(common::ObtenDirTrabajo()))
            if (f.path().filename().string().rfind("PLN", 0) == 0 || f.path().extension() == ".pln") {
                std::string b;
                plataforma::LeeFichero(f.path(), b);
                e.ficheros[f.path().filename().string()] = b;
            }
        // The fixed order is needed because the rows are compared as a vector: without it the same
        // rows in another order would count as a change.
        auto r = modulo.Bd().Consulta("SELECT IdPlano, NombrePlano, NombreFichPlano, Descripcion FROM PLANOS "
                                      "ORDER BY IdPlano");
        // A NULL description becomes an empty text here, so the snapshot does not tell NULL from
        // "".
        for (r.Primero(); !r.Eof(); r.Siguiente())
            e.filas.push_back(r.Campo(0).ComoTexto() + "|" + r.Campo(1).ComoTexto() + "|" + r.Campo(2).ComoTexto() +
                              "|" + r.Campo(3).ComoTextoONulo().value_or(""));
        // Entries keep the project's own order, so a reordered list also counts as a change.
        for (const common::EntradaPlano& p : common::ObtenProyectoActual()->planos)
            e.lista.push_back(p.nombre + "|" + p.fichero);
        return e;
    }
    // Runs a query that yields one number; the values in p take the place of the question marks in
    // order, which spares the tests any quoting.
    int Cuenta(const std::string& sql, const plataforma::Parametros& p = {})
    {
        return static_cast<int>(modulo.Bd().Escalar(sql, p).ComoEntero());
    }

    // State at the end of SetUp. A test that damages the project on purpose takes it again
    // afterwards, so that it compares with the damaged state.
    EstadoObra antes;
};

TEST_F(InfoPlano, EachModeFillsTheDialogAndProposesAFileName)
{
    TFormInfoPlano modificar(ventana.get(), ModoInfoPlano::Modificar, kId1);
    EXPECT_EQ(modificar.windowTitle().toStdString(), Texto(798));
    EXPECT_EQ(modificar.edNombre->text(), "Planta baja");
    EXPECT_EQ(modificar.edFichero->text(), "PLN000001");

    // Text 807 goes in front of both the name and the file name, so the proposals differ from the
    // source plan's own, which would be refused as taken.
    TFormInfoPlano duplicar(ventana.get(), ModoInfoPlano::Duplicar, kId1);
    EXPECT_EQ(duplicar.windowTitle().toStdString(), Texto(799));
    EXPECT_EQ(duplicar.edNombre->text().toStdString(), Texto(807) + "Planta baja");
    EXPECT_EQ(duplicar.edFichero->text().toStdString(), Texto(807) + "PLN000001");

    // The number is the plan count + 1, two digits below ten.
    TFormInfoPlano nuevo(ventana.get(), ModoInfoPlano::Nuevo, "");
    EXPECT_EQ(nuevo.windowTitle().toStdString(), Texto(800));
    EXPECT_TRUE(nuevo.edNombre->text().isEmpty());
    nuevo.edNombre->setText("Pasillo");
    // The exit handler is called directly because setText moves no focus. With two plans in the
    // project the number is 2 + 1, written "03".
    nuevo.edNombreExit();
    EXPECT_EQ(nuevo.edFichero->text(), "03Pasillo.pln");
    // The count is set by hand, without adding plans, to reach the two-digit case: 9 + 1 gives
    // "10" with no zero in front.
    common::ObtenProyectoActual()->numPlanos = 9;
    // Emptied first, so that the text checked next can come from the second call alone.
    nuevo.edFichero->clear();
    nuevo.edNombreExit();
    EXPECT_EQ(nuevo.edFichero->text(), "10Pasillo.pln");
}

// Texts longer than their boxes open showing their start, as a person reads them.
TEST_F(InfoPlano, LongTextsShowTheirStart)
{
    const std::string largo = "Planta primera, zona de oficinas y pasillos de evacuacion hacia la escalera norte";
    // Written straight to the database, so the boxes get the texts by the dialog's own loading and
    // not by a setText in the test.
    modulo.Bd().Ejecuta("UPDATE planos SET descripcion = ?, observaciones = ? WHERE idPlano = ?", {largo, largo, kId1});
    TFormInfoPlano d(ventana.get(), ModoInfoPlano::Modificar, kId1);
    d.show();
    for (QLineEdit* e : {d.edDescripcion, d.edObservaciones}) {
        ASSERT_EQ(e->text().toStdString(), largo);
        // A precondition of the check below: in a box wide enough for the text the cursor position
        // would prove nothing.
        ASSERT_LT(e->width(), e->fontMetrics().horizontalAdvance(e->text())) << "the text must overflow its box";
        // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its tail.
        // Position 0 therefore has to be set by the dialog after loading.
        EXPECT_EQ(e->cursorPosition(), 0) << e->objectName().toStdString();
    }
}

TEST_F(InfoPlano, ANewPlanGetsItsFileRowAndListEntry)
{
    // No file name is typed: accepting has to propose it by itself, from the number 2 + 1 and the
    // name, which gives "03Sala 'A'.pln".
    TFormInfoPlano d(ventana.get(), ModoInfoPlano::Nuevo, "");
    d.edNombre->setText("Sala 'A'"); // a quote is an ordinary character of the name
    d.edObservaciones->setText("al pie");
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), TFormInfoPlano::Aceptado);
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_TRUE(fs::exists(common::ObtenDirTrabajo() / "03Sala 'A'.pln"));
    // The row is looked up by the id the dialog reports, so this also checks that IdPlanoEditado()
    // names the row just stored. Passed as a parameter, the name needs no escaping of its quotes.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PLANOS WHERE NombrePlano = ? AND IdPlano = ? AND Observaciones = 'al pie'",
                     {"Sala 'A'", d.IdPlanoEditado()}),
              1);
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 3);
    EXPECT_EQ(common::ObtenProyectoActual()->modificado, 1);
    // Reopening the database closed the lists' queries: the next refresh runs them again.
    ventana->ActualizaListas();
    EXPECT_EQ(ventana->FrameLstPlanos1()->NumFilas(), 3);
}

TEST_F(InfoPlano, ADuplicateCarriesTheProductsAndStrips)
{
    // SetUp gives the source plan two used products but no strips, so one is added for the copy to
    // carry.
    modulo.Bd().Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades) VALUES ('T1', ?, 0)",
                        {kId1});
    TFormInfoPlano d(ventana.get(), ModoInfoPlano::Duplicar, kId1);
    d.bitbtAceptarClick();
    ASSERT_EQ(d.result(), TFormInfoPlano::Aceptado) << ::testing::PrintToString(Mensajes());
    const std::string nuevo = d.IdPlanoEditado();
    EXPECT_NE(nuevo, kId1);
    // Two rows under the new id and still two under the old: the products are copied, not moved to
    // the duplicate.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {nuevo}), 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {kId1}), 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?", {nuevo}), 1);
    // Asked of the disk directly, because with text 807 in front the name need not pass the prefix
    // or extension filter of Estado().
    EXPECT_TRUE(fs::exists(common::ObtenDirTrabajo() / (Texto(807) + "PLN000001")));
    EXPECT_EQ(common::ObtenProyectoActual()->numPlanos, 3);
    // The source plan is untouched.
    EXPECT_EQ(Estado().ficheros.at("PLN000001"), antes.ficheros.at("PLN000001"));
}

TEST_F(InfoPlano, ModifyRenamesTheFileAndKeepsEverythingInStep)
{
    TFormInfoPlano d(ventana.get(), ModoInfoPlano::Modificar, kId2);
    d.edNombre->setText("Planta primera");
    d.edFichero->setText("Primera.pln");
    d.bitbtAceptarClick();
    ASSERT_EQ(d.result(), TFormInfoPlano::Aceptado);
    const EstadoObra e = Estado();
    // The file must have moved: finding the new name is not enough, since a copy would leave the
    // old one behind.
    EXPECT_FALSE(e.ficheros.contains("PLN000002"));
    EXPECT_TRUE(e.ficheros.contains("Primera.pln"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PLANOS WHERE IdPlano = ? AND NombreFichPlano = 'Primera.pln' "
                     "AND NombrePlano = 'Planta primera'",
                     {kId2}),
              1);
    // The plan file carries its own file name and the plan's name inside, so renaming it on disk
    // would not be enough. Both are read back to show that the contents were rewritten as well.
    common::Plano leido;
    ASSERT_EQ(common::LeeFicheroPlano(&leido, common::ObtenDirTrabajo() / "Primera.pln"), 0);
    EXPECT_EQ(leido.fichero, "Primera.pln");
    EXPECT_EQ(leido.nombre, "Planta primera");
    // The entry in the project's list takes the new file name while still holding the former plan
    // name at this point.
    EXPECT_NE(std::find(e.lista.begin(), e.lista.end(), "Planta alta|Primera.pln"), e.lista.end());
}

TEST_F(InfoPlano, ALetterCaseChangeAloneStoresNothingNew)
{
    // Name and file name differ from the stored ones in letter case alone, so both keep their
    // stored spelling. The description, changed in the same go, must still be saved.
    TFormInfoPlano d(ventana.get(), ModoInfoPlano::Modificar, kId1);
    d.edNombre->setText("PLANTA BAJA");
    d.edFichero->setText("pln000001");
    d.edDescripcion->setText("nueva");
    d.bitbtAceptarClick();
    ASSERT_EQ(d.result(), TFormInfoPlano::Aceptado);
    const EstadoObra e = Estado();
    EXPECT_TRUE(e.ficheros.contains("PLN000001"));
    EXPECT_FALSE(e.ficheros.contains("pln000001"));
    // COLLATE BINARY forces a case-sensitive comparison whatever collation the columns have;
    // without it "PLANTA BAJA" might match too and the check would say nothing.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PLANOS WHERE NombrePlano = 'Planta baja' COLLATE BINARY "
                     "AND NombreFichPlano = 'PLN000001' COLLATE BINARY AND Descripcion = 'nueva'"),
              1);
}

// Refusals leave the dialog open and nothing changed.
struct Rechazo {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* caso;
    ModoInfoPlano modo;
    const char* nombre;
    const char* fichero;
    // Number of the expected text. With a null valor it is taken as it stands, otherwise valor is
    // put into it.
    int mensaje;
    // For message 1189 the value is not the whole name but the first character that does not fit,
    // such as the Ł of "Łódz.pln".
    const char* valor; // the message's value: the file name typed
};

// Inherits the whole fixture, so each row of the table starts from its own freshly opened project.
class RechazosInfoPlano : public InfoPlano, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(RechazosInfoPlano, LeavesTheDialogOpenAndNothingChanged)
{
    const Rechazo& r = GetParam();
    // A new plan has no id to start from; the other two modes act on "Planta baja", which is why
    // that name in the table means the plan's own.
    TFormInfoPlano d(ventana.get(), r.modo, r.modo == ModoInfoPlano::Nuevo ? "" : kId1);
    d.edNombre->setText(QString::fromUtf8(r.nombre));
    d.edFichero->setText(QString::fromUtf8(r.fichero));
    d.bitbtAceptarClick();
    // Zero is the result of a QDialog that nothing has closed yet.
    EXPECT_EQ(d.result(), 0);
    const std::string esperado = r.valor ? common::TextoConValor(r.mensaje, r.valor) : Texto(r.mensaje);
    // Exactly one message is expected, so the checks must stop at the first one that fails.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{esperado});
    EXPECT_EQ(Estado(), antes);
    // "../x.pln" would land in the parent of the work folder, where the snapshot does not look.
    EXPECT_FALSE(fs::exists(common::ObtenDirTrabajo().parent_path() / "x.pln"));
}

// Clashes are found without regard to letter case: "planta ALTA" meets "Planta alta" and
// "pln000002" meets PLN000002. A file already there gives 421 with its name when renaming, but 810
// when duplicating or creating. In Modificar a plan may keep its own name, so those rows get past
// the name check and fail on the file; in Duplicar the same name counts as taken.
INSTANTIATE_TEST_SUITE_P(
    Casos, RechazosInfoPlano,
    ::testing::Values(
        Rechazo{"empty_name", ModoInfoPlano::Nuevo, "", "a.pln", 808, nullptr},
        Rechazo{"another_plans_name", ModoInfoPlano::Modificar, "planta ALTA", "PLN000001", 809, nullptr},
        Rechazo{"own_name_other_mode", ModoInfoPlano::Duplicar, "Planta baja", "b.pln", 809, nullptr},
        Rechazo{"rename_onto_other_file", ModoInfoPlano::Modificar, "Planta baja", "PLN000002", 421, "PLN000002"},
        Rechazo{"rename_onto_other_file_any_case", ModoInfoPlano::Modificar, "Planta baja", "pln000002", 421,
                "pln000002"},
        Rechazo{"duplicate_onto_file", ModoInfoPlano::Duplicar, "Copia", "pln000002", 810, nullptr},
        Rechazo{"new_onto_file", ModoInfoPlano::Nuevo, "Nuevo", "PLN000002", 810, nullptr},
        Rechazo{"slash_modify", ModoInfoPlano::Modificar, "Planta baja", "a/b.pln", 422, "a/b.pln"},
        Rechazo{"backslash_modify", ModoInfoPlano::Modificar, "Planta baja", "a\\b.pln", 422, "a\\b.pln"},
        Rechazo{"parent_duplicate", ModoInfoPlano::Duplicar, "Copia", "../x.pln", 422, "../x.pln"},
        Rechazo{"parent_new", ModoInfoPlano::Nuevo, "Nuevo", "../x.pln", 422, "../x.pln"},
        Rechazo{"hidden_new", ModoInfoPlano::Nuevo, "Nuevo", ".x.pln", 422, ".x.pln"},
        Rechazo{"dots_new", ModoInfoPlano::Nuevo, "Nuevo", "..", 422, ".."},
        // The plan file holds Windows-1252, where the en dash and é are and Ł and ź are not.
        Rechazo{"name_outside_1252_modify", ModoInfoPlano::Modificar, "Level 2 \u2013 Caf\u00e9 \u0141\u00f3d\u017a",
                "PLN000001", 1189, "\u0141"},
        Rechazo{"name_outside_1252_new", ModoInfoPlano::Nuevo, "Planta \u017a", "", 1189, "\u017a"},
        Rechazo{"file_outside_1252_duplicate", ModoInfoPlano::Duplicar, "Copia", "\u0141odz.pln", 1189, "\u0141"}),
    [](const auto& info) { return std::string(info.param.caso); });

// Every text the plan file stores is checked, and the box at fault takes the
// focus; a name the files can hold is stored and read back whole.
TEST_F(InfoPlano, ACharacterTheFilesCannotHoldIsRefusedInTheBoxThatHasIt)
{
    TFormInfoPlano d(ventana.get(), ModoInfoPlano::Modificar, kId1);
    // The Greek gamma has no place in Windows-1252, while the name and file name stay as loaded,
    // so the description is the one box that can be at fault.
    d.edDescripcion->setText(QString::fromUtf8("Zona \u03b3"));
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(1189, "\u03b3")});
    // focusWidget() gives the child on which setFocus was last called, so this works although the
    // dialog is never shown.
    EXPECT_EQ(d.focusWidget(), d.edDescripcion);
    EXPECT_EQ(Estado(), antes);

    // The same dialog goes on after the refusal. The en dash, é, the curly quotes and the euro
    // sign all exist in Windows-1252, so they must survive the way to the file and back to UTF-8.
    const std::string nombre = "Level 2 \u2013 Caf\u00e9";
    d.edNombre->setText(QString::fromStdString(nombre));
    d.edDescripcion->setText(QString::fromUtf8("\u201cZona\u201d \u20ac"));
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), TFormInfoPlano::Aceptado);
    // Reading the messages also empties them: the refusal read above must not turn up again here.
    EXPECT_TRUE(Mensajes().empty());
    common::Plano leido;
    ASSERT_EQ(common::LeeFicheroPlano(&leido, common::ObtenDirTrabajo() / "PLN000001"), 0);
    EXPECT_EQ(leido.nombre, nombre);
    EXPECT_EQ(leido.descripcion, "\u201cZona\u201d \u20ac");
}

TEST_F(InfoPlano, AProposalFromANameWithASlashIsRefusedToo)
{
    TFormInfoPlano d(ventana.get(), ModoInfoPlano::Nuevo, "");
    // Nothing is typed in the file box, so the name refused is the proposed one, "03A/B.pln": a
    // proposal passes the same check as typed text.
    d.edNombre->setText("A/B");
    d.bitbtAceptarClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{common::TextoConValor(422, "03A/B.pln")});
    EXPECT_EQ(Estado(), antes);
}

TEST_F(InfoPlano, AnUnreadablePlanFileKeepsItsName)
{
    plataforma::EscribeFicheroAtomico(common::ObtenDirTrabajo() / "PLN000002", "roto");
    projectdb::GrabaProyecto(); // as the dialog does first: the project's list drops the broken plan
    // Both the broken file and the shortened list differ from what SetUp recorded, so the
    // reference is taken again.
    antes = Estado();
    // Both modes start from an existing plan file and must give up when it cannot be read. A new
    // plan has no source file, so that mode is not in the loop.
    for (const ModoInfoPlano modo : {ModoInfoPlano::Modificar, ModoInfoPlano::Duplicar}) {
        SCOPED_TRACE(static_cast<int>(modo));
        TFormInfoPlano d(ventana.get(), modo, kId2);
        d.edNombre->setText("Otra");
        d.edFichero->setText("Otra.pln");
        d.bitbtAceptarClick();
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(811)});
        EXPECT_EQ(Estado(), antes);
    }
}

// A failing database step is undone whatever the mode, and the dialog closes with Cancel.
TEST_F(InfoPlano, ADatabaseFailureIsToldAndUndoneInEveryMode)
{
    // The injector sees the text of the statements and picks by returning true those that must
    // fail. The match is case sensitive and starts at the first character, so it depends on how
    // the dialog's SQL is spelled.
    modulo.Bd().PonInyectorFallos([](std::string_view sql) {
        return sql.rfind("INSERT INTO PLANOS", 0) == 0 || sql.rfind("UPDATE PLANOS", 0) == 0;
    });
    // Text 512 takes two values. TextoConValor puts in the folder and leaves one "%s", replaced
    // here by the database's name; if none were left, replace would throw.
    const std::string texto512 = [] {
        std::string t = common::TextoConValor(512, common::ObtenDirTemp().string());
        return t.replace(t.find("%s"), 2, projectdb::kNombreMdbProyecto);
    }();
    for (const ModoInfoPlano modo : {ModoInfoPlano::Modificar, ModoInfoPlano::Duplicar, ModoInfoPlano::Nuevo}) {
        SCOPED_TRACE(static_cast<int>(modo));
        TFormInfoPlano d(ventana.get(), modo, modo == ModoInfoPlano::Nuevo ? "" : kId1);
        d.edNombre->setText("Otra");
        d.edFichero->setText("Otra.pln");
        d.bitbtAceptarClick();
        EXPECT_EQ(d.result(), TFormInfoPlano::Cancelado);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{texto512});
        // Equal snapshots mean that the files and the project's list are back as they were, not
        // just the database rows.
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(ventana->FrameLstPlanos1()->NumFilas(), 2);
    }
    // An empty function takes the injector out, so that the fixture's teardown meets no planted
    // failure.
    modulo.Bd().PonInyectorFallos({});
}

} // namespace
} // namespace mainwindow::prueba
