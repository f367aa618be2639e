/*
 * Changes the number of units not placed of one product through the product grid's dialog and
 * checks that the database tables, the exchange file and the in-memory item list still agree. The
 * fixture prepares a saved project with known items, Cambia() drives the dialog, Estado()
 * condenses the stores into one string, and Avisos() hands over the announcements heard on the
 * bus. The tests cover an accepted change, a refused text, an exchange file that cannot be written
 * after the save, and a save that fails first.
 */
#include "ProdPreselPrueba.h"

#include "common/ProyectoActual.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/bus/MensajesRegistrados.h"
#include "plataforma/dbase/TablaDbf.h"
#include "planedit/TFormModifUsadas.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <fstream>

namespace mainwindow::prueba {
namespace {

// The units not placed of a product, changed through the grid on a saved project whose
// exchange file and live database have copies in the work folder; the catalogue's
// re-read announcements are recorded from the bus.
class UnidadesProdPresel : public ProdPresel {
protected:
    void SetUp() override
    {
        // Goes first: the items, the export and the save below work on the project, module and
        // window that the base fixture supplies.
        ProdPresel::SetUp();
        RegistraMensajesCatalogo();
        // An end point with a window class and title of its own listens on the bus. Messages are
        // kept by name, so tests compare readable strings instead of registered numbers.
        anuncios = std::make_unique<plataforma::Extremo>("TCatalogoBrenhart", "EUR_Z_070101",
                                                         [this](unsigned m, const std::string&) {
                                                             avisos.push_back(plataforma::NombreMensaje(m));
                                                         });
        // CAJA (kind 1) holds 3 units, all of them items not placed.
        for (int i = 0; i < 3; ++i)
            Item("CAJA", std::nullopt, 1);
        // Same reference but with a code, so Estado() leaves it out of its queries and its item
        // count. It shows that a change to CAJA without a code leaves its neighbour alone.
        Item("CAJA", "K9", 1); // another product's item
        ASSERT_EQ(projectdb::ExportaProductosDbf(modulo), 0);
        ASSERT_EQ(projectdb::GrabaProyecto(), 0);
        // The items were inserted directly into the project, so the grid has to be read again
        // before a test can select CAJA in it.
        ventana->RecargaProductosPresel();
    }
    void TearDown() override
    {
        // The end point's callback writes into `avisos`, which is declared after it and would be
        // destroyed before it. Dropping the end point here keeps a late message from reaching a
        // dead vector.
        anuncios.reset();
        ProdPresel::TearDown();
    }
    static void Item(const std::string& ref, const std::optional<std::string>& codigos, uint16_t tipo)
    {
        auto p = common::CreaProductoColocado();
        p->referencia = ref;
        p->codigo = codigos;
        p->tipo = tipo;
        common::InsertaProductoNoUbicado(std::move(p));
    }
    // Units of CAJA in every store: PRODUCTOS, REFLUM.DBF and AUXILIAR as "used/not placed",
    // then the items not placed (all of kind 1).
    std::string Estado()
    {
        // One row as "used/not placed", or "-" when the table has no such row. A product that
        // stays with zero units therefore reads "0/0", not "-".
        auto base = [&](const char* tabla) {
            const auto r = modulo.Bd().Consulta(std::string("SELECT Utilizados, NoUbicados FROM ") + tabla +
                                                " WHERE Referencia = 'CAJA' AND Codigos IS NULL");
            return r.NumRegistros() ? plataforma::FormatoC("%g/%g", r.Campo("Utilizados").ComoReal(),
                                                           r.Campo("NoUbicados").ComoReal())
                                    : std::string("-");
        };
        std::string dbf = "-";
        // The file is opened again at every call, so the text tells what is on disk now. Records
        // marked as deleted remain physically in a DBF file and have to be skipped. An absent file
        // or row leaves "-".
        if (auto t = plataforma::TablaDbf::Abre(common::ObtenDirTemp() / projectdb::kFicheroReferencias))
            for (int r = 0; r < t->NumRegistros(); ++r)
                if (!t->Borrado(r) && t->Texto(r, t->IndiceCampo("REFERENCIA")) == "CAJA")
                    dbf = plataforma::FormatoC("%g/%g", t->Real(r, t->IndiceCampo("UTILIZADAS")),
                                               t->Real(r, t->IndiceCampo("NOUBICADAS")));
        int items = 0;
        // Starts true, so an empty list gives a plain "0" without the suffix about the kind.
        bool tipo1 = true;
        for (const common::ProductoColocado& p : common::ObtenProyectoActual()->noUbicados)
            if (p.referencia == "CAJA" && !p.codigo) {
                ++items;
                tipo1 = tipo1 && p.tipo == 1;
            }
        return base("PRODUCTOS") + " " + dbf + " " + base("AUXILIAR") + " " + std::to_string(items) +
               (tipo1 ? "" : " (other kind)");
    }
    // Changes CAJA's units not placed through the dialog: `texto` typed, then Enter.
    void Cambia(const std::string& texto)
    {
        // The button acts on the grid's current row, so CAJA is selected first.
        VeA("CAJA", "");
        // Has to be set up before the click below, which is what opens the dialog.
        AlAbrir<planedit::TFormModifUsadas>([texto](planedit::TFormModifUsadas& d) {
            d.edUsadas->setText(QString::fromStdString(texto));
            QTest::keyClick(&d, Qt::Key_Return);
        });
        frame->bitbtModifCantidad->click();
    }
    std::vector<std::string> Avisos()
    {
        // Hands over the list and empties it, so every check sees just the announcements since the
        // previous one.
        auto r = avisos;
        avisos.clear();
        return r;
    }

    std::unique_ptr<plataforma::Extremo> anuncios;
    std::vector<std::string> avisos;
};

TEST_F(UnidadesProdPresel, TheUnitsNotPlacedChangeInEveryStore)
{
    // The three items from SetUp(), seen alike in the four stores before anything is changed.
    EXPECT_EQ(Estado(), "3/3 3/3 3/3 3");
    Cambia("5");
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Estado(), "5/5 5/5 5/5 5");
    EXPECT_EQ(Avisos(), std::vector<std::string>{"ReleeCatalogo"});
    EXPECT_EQ(Activa(), "CAJA/");
    // Read from the displayed cell of the current row: the grid must have been refreshed and still
    // stand on CAJA.
    EXPECT_EQ(frame->Rejilla()->model()->index(frame->Rejilla()->currentIndex().row(),
                                               TFrameProdPresel::ColumnaDeCampo("NOUBICADOS")).data().toString(),
              "5");

    Cambia("0");
    // The product keeps its rows with zero units; had they been removed, Estado() would give "-".
    EXPECT_EQ(Estado(), "0/0 0/0 0/0 0");
    EXPECT_EQ(common::ObtenProyectoActual()->noUbicados.NumElementosLista(), 1); // the other product's item
    EXPECT_EQ(Avisos(), std::vector<std::string>{"ReleeCatalogo"});

    // The same number, or less than a whole unit more: nothing saved, changed or announced.
    const auto trabajo = common::ObtenDirTrabajo() / projectdb::kNombreMdbProyecto;
    // Taken after the last real change, so an equal time at the end means that the work copy of
    // the database was not written again.
    const auto antes = fs::last_write_time(trabajo);
    Cambia("0");
    // Written with a decimal comma: half a unit above 0 does not reach a whole unit, so the count
    // stays 0.
    Cambia("0,5");
    EXPECT_EQ(Estado(), "0/0 0/0 0/0 0");
    EXPECT_TRUE(Avisos().empty());
    EXPECT_EQ(fs::last_write_time(trabajo), antes);
}

TEST_F(UnidadesProdPresel, ADoubleClickOnTheCountOpensTheDialogThatRefusesText)
{
    VeA("CAJA", "");
    QTableView* rejilla = frame->Rejilla();
    const QModelIndex celda = rejilla->model()->index(rejilla->currentIndex().row(),
                                                      TFrameProdPresel::ColumnaDeCampo("NOUBICADOS"));
    rejilla->setCurrentIndex(celda);
    bool rechazado = false;
    AlAbrir<planedit::TFormModifUsadas>([&](planedit::TFormModifUsadas& d) {
        d.edUsadas->setText("abc");
        QTest::keyClick(&d, Qt::Key_Return);
        // Sampled between the two Enter keys: the dialog must still be open after "abc", and the
        // same dialog then accepts "4".
        rechazado = d.isVisible();
        d.edUsadas->setText("4");
        QTest::keyClick(&d, Qt::Key_Return);
    });
    ventana->show();
    // Emits the grid's signal directly, in place of a real double click with the mouse.
    rejilla->doubleClicked(celda);
    EXPECT_TRUE(rechazado);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(774)});
    EXPECT_EQ(Estado(), "4/4 4/4 4/4 4");
}

TEST_F(UnidadesProdPresel, AnExchangeFileThatCannotBeWrittenRestoresTheWorkCopies)
{
    const fs::path intercambio = common::ObtenDirTemp() / projectdb::kFicheroReferencias;
    projectdb::CierraReferencias();
    fs::remove(intercambio);
    // A folder under the file's own name makes opening it for writing fail, without depending on
    // file permissions. The references are closed beforehand so that the file can be replaced.
    fs::create_directory(intercambio);
    Cambia("5");
    // The save first tells that it could not copy the folder, and goes on.
    const auto mensajes = Mensajes();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back(), plataforma::FormatoC(Texto(480).c_str(), common::ObtenDirTemp().c_str(),
                                                    projectdb::kFicheroReferencias));
    // Text 87 is what a failed save ends with, as the next test shows; its absence tells that the
    // save was passed and the failure came later.
    EXPECT_EQ(std::count(mensajes.begin(), mensajes.end(), Texto(87)), 0);
    EXPECT_EQ(Avisos(), std::vector<std::string>{"ReleeCatalogo"});
    // The database is the work folder's again, and so is the exchange file.
    fs::remove_all(intercambio);
    EXPECT_EQ(modulo.Bd().Escalar("SELECT NoUbicados FROM PRODUCTOS WHERE Referencia = 'CAJA'").ComoReal(), 3);
    // The three items of CAJA plus the one with code K9: the list in memory was not changed
    // either.
    EXPECT_EQ(common::ObtenProyectoActual()->noUbicados.NumElementosLista(), 4);
}

TEST_F(UnidadesProdPresel, AFailedSaveFirstChangesNothing)
{
    const fs::path trabajo = common::ObtenDirTrabajo();
    fs::remove_all(trabajo);
    { std::ofstream(trabajo) << "no folder"; }
    Cambia("5");
    const auto mensajes = Mensajes();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back(), Texto(87));
    EXPECT_EQ(Estado(), "3/3 3/3 3/3 3");
    EXPECT_TRUE(Avisos().empty());
    // Puts a folder back in place of the file, so that the clean-up finds the usual layout.
    fs::remove(trabajo);
    fs::create_directories(trabajo);
}

} // namespace
} // namespace mainwindow::prueba
