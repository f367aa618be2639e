/*
 * Drives the product list's catalogue chooser and buttons against a peer program that stands in
 * for a catalogue and logs what it is asked. Each test installs or alters catalogues, queues the
 * dialog answers, calls the frame's handler, and then compares the messages shown, the peer's log
 * and any files or settings written. The INI file, the current catalogue and the waits are shared
 * state, so SetUp sets them in order and TearDown stops the peers. Mensajes gives only the
 * messages since it was last called, whereas Pedidos rereads the whole log and so accumulates over
 * a test.
 */
#include "ProdPreselPrueba.h"

#include "calculation/windows/TFormDistancias.h"
#include "core/CatalogoPar.h"
#include "core/ParBus.h"
#include "core/TextoPdf.h"
#include "gui/PdfConTexto.h"
#include "gui/SistemaImpresionFalso.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/VentanasCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Ini.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"
#include "reports/printer/ConfImpresora.h"

#include <QComboBox>
#include <QPushButton>

#include <chrono>
#include <thread>

namespace mainwindow::prueba {
namespace {

constexpr const char* kTrabajo = "NUEVO_001";
constexpr const char* kOtro = "OTRO_002";

// The list's catalogue actions with the bus test peer installed as the working catalogue
// (the list's own catalogue) and as another one.
class AccionesCatalogo : public ProdPresel {
protected:
    void SetUp() override
    {
        ProdPresel::SetUp();
        PonEsperasCatalogo({10000, 0, 0, 10 * 60 * 1000, 0, 0});
        // The hook looks up the current catalogue on each call, so a later PonCatalogoActual in a
        // test is seen without installing it again.
        projectdb::TModuloDatos::Servicios().catalogoActual = []() -> projectdb::Texto { return ObtenCatalogoActual(); };
        programa = Instala(kTrabajo);
        PonCatalogoActual(kTrabajo, "EUR", 2, 1, "Catalogo nuevo", programa.string());
        // Comes last because the chooser is filled from the installed catalogues and the current
        // one, both set just above.
        frame->RellenaComboBoxCatalogos();
    }
    void TearDown() override
    {
        ::prueba::MataProgramasDelBus();
        // Replaces the waits set by SetUp or by the test, so they do not carry over to other
        // tests.
        PonEsperasCatalogo({});
        ProdPresel::TearDown();
    }
    // Registers a peer under `id` and returns the path of its program. A title of "-" means the id
    // itself, while an empty title is passed on as empty; an empty description becomes "Catalogo "
    // plus the id. So Instala(kOtro) would give the title OTRO_002 and the description "Catalogo
    // OTRO_002".
    fs::path Instala(const std::string& id, const std::string& titulo = "-", const std::string& descripcion = "")
    {
        return ::prueba::InstalaCatalogoPar(raiz.Ruta(), plataforma::FicheroWinIni(), VELMO_BUS_PEER,
                                            {id, titulo == "-" ? id : titulo, Registro(id), {},
                                             descripcion.empty() ? "Catalogo " + id : descripcion});
    }
    fs::path Registro(const std::string& id) const { return raiz / (id + ".log"); }
    // What the catalogue `id` was asked, without its window's title.
    std::vector<std::string> Pedidos(const std::string& id) const
    {
        // Log lines start with the id and a bar: "NUEVO_001|VerFichaCatalogo|LUM" loses its first
        // 10 characters and is returned as "VerFichaCatalogo|LUM".
        std::vector<std::string> r;
        for (const auto& l : ::prueba::LeeLineas(Registro(id)))
            if (l.rfind(id + "|", 0) == 0 && l.find("AbreVentanaOndix") == std::string::npos)
                r.push_back(l.substr(id.size() + 1));
        return r;
    }
    // Index of the entry with this whole text, whatever its letter case, or -1 when there is none.
    int Entrada(const std::string& texto) const
    {
        return frame->cbCatalogos->findText(QString::fromStdString(texto), Qt::MatchFixedString);
    }

    // Kept so that a test can delete the program and make the catalogue impossible to start.
    fs::path programa;
};

TEST_F(AccionesCatalogo, SwitchingTheWorkingCatalogue)
{
    Instala(kOtro, "-", "Otro 100% seguro");
    frame->RellenaComboBoxCatalogos();
    // The percent sign must reach the chooser unchanged, or the entry is not found and the index
    // is -1.
    const int otro = Entrada("Otro 100% seguro");
    ASSERT_GE(otro, 0);

    // No: the chooser goes back to the working catalogue.
    dialogos->Responde(plataforma::IDNO);
    frame->cbCatalogos->setCurrentIndex(otro);
    // The handler is called directly. The single question expected below also shows that
    // setCurrentIndex does not raise one by itself.
    frame->cbCatalogosChange(otro);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(351)});
    EXPECT_EQ(frame->cbCatalogos->currentText().toStdString(), "Catalogo nuevo");
    EXPECT_TRUE(Pedidos(kOtro).empty());

    // Yes: the project is saved and the chosen catalogue asked to refresh the whole table.
    dialogos->Responde(plataforma::IDYES);
    frame->cbCatalogos->setCurrentIndex(otro);
    frame->cbCatalogosChange(otro);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(351)});
    // Nothing follows the bar when the whole table is meant; a request for one product carries its
    // reference there. The list has one entry, so the refused switch above sent nothing.
    EXPECT_EQ(Pedidos(kOtro), std::vector<std::string>{"Velmo_ActualizaReferencia|"});

    // The working catalogue's own entry asks nothing.
    frame->cbCatalogosChange(Entrada("Catalogo nuevo"));
    EXPECT_TRUE(Mensajes().empty());
}

// The chooser is refilled each time its list opens: a catalogue installed or removed while
// the program runs shows there.
TEST_F(AccionesCatalogo, TheChooserFollowsTheInstalledCataloguesWhenItOpens)
{
    ASSERT_LT(Entrada("Recien llegado"), 0);
    Instala(kOtro, "-", "Recien llegado");
    // No explicit refill is made after Instala, so only opening the list can bring the new entry
    // in. The selected entry must survive that refill.
    frame->cbCatalogos->showPopup();
    frame->cbCatalogos->hidePopup();
    EXPECT_GE(Entrada("Recien llegado"), 0);
    EXPECT_EQ(frame->cbCatalogos->currentText().toStdString(), "Catalogo nuevo");

    // Removal is simulated by rewriting the installed list with the working catalogue alone; the
    // other one's files stay on disk.
    plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "CATALOGOS", kTrabajo);
    frame->cbCatalogos->showPopup();
    frame->cbCatalogos->hidePopup();
    EXPECT_LT(Entrada("Recien llegado"), 0);
}

TEST_F(AccionesCatalogo, ACatalogueThatCannotBeStartedIsNotSwitchedTo)
{
    Instala("MUDO_003", "", "Mudo");
    // The first wait drops from 10000 to 300 so that the start that fails does not hold up the
    // test.
    PonEsperasCatalogo({300, 0, 0, 1000, 0, 0});
    frame->RellenaComboBoxCatalogos();
    dialogos->Responde(plataforma::IDYES);
    frame->cbCatalogosChange(Entrada("Mudo"));
    // The question comes first and the failure message only after the yes.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(351), Texto(349)}));

    // An entry that is not available does nothing either.
    PonCatalogoActual("PERDIDO_004", "EUR", 2, 1, "Perdido");
    frame->RellenaComboBoxCatalogos();
    const int perdido = Entrada("Perdido (" + Texto(352) + ")");
    ASSERT_GE(perdido, 0);
    frame->cbCatalogosChange(perdido);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(AccionesCatalogo, SheetAndReferenceRequests)
{
    VeA("LUM", "C1");
    frame->bitbtVerFichaClick();
    VeA("VIEJA", ""); // of another catalogue, without units: no question
    frame->bitbtActualizarDatosClick();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Pedidos(kTrabajo), (std::vector<std::string>{"VerFichaCatalogo|LUM", "Velmo_ActualizaReferencia|VIEJA"}));

    // Without a catalogue to start: 349 and nothing asked.
    fs::remove(programa);
    ::prueba::MataProgramasDelBus();
    // Waits up to about 3 seconds, in steps of 10 ms, for the killed peer's window to go. Clicking
    // earlier could still find the old window and send it the request.
    for (int t = 0; t < 3000 && HayVentanaCatalogo(kTrabajo); t += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frame->bitbtVerFichaClick();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(349)});
}

TEST_F(AccionesCatalogo, PrintingASheetKeepsThePrinterTheCatalogueUses)
{
    const fs::path pdf = raiz / "ficha.pdf";
    VeA("LUM", "");
    // An empty printer name with a path stands for choosing to print to that file.
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
    frame->bitbtImprimirFichaClick();
    EXPECT_EQ(Pedidos(kTrabajo), std::vector<std::string>{"ImprimeFichaCatalogo|LUM"});
    reports::ConfImpresora conf;
    ASSERT_EQ(conf.Lee("ONDIX", "IMPRESORA"), 0);
    EXPECT_EQ(conf.Salida(), pdf.string());

    // Cancelled: nothing printed.
    dialogos->EligeImpresora(std::nullopt);
    frame->bitbtImprimirFichaClick();
    // The log still holds the first request, so a count of 1 means the cancelled dialog added
    // none.
    EXPECT_EQ(Pedidos(kTrabajo).size(), 1u);

    // A kept printer that is gone: 331, the set-up forgotten, no dialog and nothing printed.
    ImpresionFalsa sistema;
    reports::ModoImpresora modo;
    modo.nombreDispositivo = "Ya no existe";
    conf.Graba("ONDIX", "IMPRESORA", modo, {"winspool", "Ya no existe", "LPT9:"});
    const auto dialogosAntes = dialogos->impresoras.size();
    frame->bitbtImprimirFichaClick();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(331)});
    // The default "x" tells a missing key from an emptied one: the key must be there with no
    // value.
    EXPECT_EQ(plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", "x"), "");
    EXPECT_EQ(dialogos->impresoras.size(), dialogosAntes);
    EXPECT_EQ(Pedidos(kTrabajo).size(), 1u);
}

TEST_F(AccionesCatalogo, ASheetPrintedToAChosenFileIsWrittenToThatFile)
{
    // The catalogue prints beside the chosen file, as it does for every job of Velmo's.
    const fs::path hecha = raiz / "hecha.pdf";
    // This finished PDF is what the peer will "print": its scripted answer copies it to
    // ficha_2.pdf, next to the chosen ficha.pdf.
    PdfConTexto(hecha, "FICHA LUM");
    const fs::path ficha = raiz / "ficha.pdf";
    ::prueba::InstalaCatalogoPar(raiz.Ruta(), plataforma::FicheroWinIni(), VELMO_BUS_PEER,
                                 {kTrabajo, kTrabajo, Registro(kTrabajo),
                                  {"ImprimeFichaCatalogo=copia:" + hecha.string() + ":" + (raiz / "ficha_2.pdf").string()},
                                  "Catalogo nuevo"});
    VeA("LUM", "");
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", ficha, 1, 1});
    frame->bitbtImprimirFichaClick();
    EXPECT_EQ(Pedidos(kTrabajo), std::vector<std::string>{"ImprimeFichaCatalogo|LUM"});
    EXPECT_NE(Pdftotext(ficha, QStringList{}).indexOf("FICHA LUM"), -1);
    // The text must be in the chosen file and the neighbour gone, so the result has to be moved to
    // the chosen name and not just copied.
    EXPECT_FALSE(fs::exists(raiz / "ficha_2.pdf"));
    EXPECT_TRUE(Mensajes().empty());
}

// With the print service down the dialog still opens: the catalogue finds the file chosen
// under the key while it prints (it prints beside it), and the stored printer is back after.
TEST_F(AccionesCatalogo, WithThePrintServiceDownASheetGoesToTheFileChosenAndTheStoredPrinterStays)
{
    ImpresionFalsa sistema;
    sistema->responde = false;
    reports::ModoImpresora modo;
    ASSERT_EQ(reports::ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Laser", ""}), 0);
    // The raw stored text is kept, so the last check compares the whole setting and not only the
    // printer's name.
    const std::string guardada = plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", "");
    const fs::path hecha = raiz / "hecha.pdf";
    PdfConTexto(hecha, "FICHA LUM");
    const fs::path ficha = raiz / "ficha.pdf";
    // The peer's two copies are scripted in order: first the INI file as it stands during the
    // request, then the PDF. Reading the INI after the click would only show the restored printer.
    const fs::path vista = raiz / "vista.ini"; // the settings as the catalogue read them
    ::prueba::InstalaCatalogoPar(raiz.Ruta(), plataforma::FicheroWinIni(), VELMO_BUS_PEER,
                                 {kTrabajo, kTrabajo, Registro(kTrabajo),
                                  {"ImprimeFichaCatalogo=copia:" + plataforma::FicheroWinIni().string() + ":" +
                                   vista.string() + ";copia:" + hecha.string() + ":" + (raiz / "ficha_2.pdf").string()},
                                  "Catalogo nuevo"});
    VeA("LUM", "");
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", ficha, 1, 1});
    frame->bitbtImprimirFichaClick();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(1186)});
    ASSERT_EQ(dialogos->impresoras.size(), 1u);
    // The dialog is offered the stored printer even though the print service does not answer.
    EXPECT_EQ(dialogos->impresoras[0].impresora, "Laser");
    EXPECT_EQ(Pedidos(kTrabajo), std::vector<std::string>{"ImprimeFichaCatalogo|LUM"});
    reports::ConfImpresora leida;
    // The third argument makes this read the snapshot instead of the live INI file.
    ASSERT_EQ(leida.Lee("ONDIX", "IMPRESORA", vista), 0);
    EXPECT_EQ(leida.Salida(), ficha.string());
    EXPECT_NE(Pdftotext(ficha, QStringList{}).indexOf("FICHA LUM"), -1);
    EXPECT_EQ(plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORA", "?"), guardada);
}

TEST_F(AccionesCatalogo, KeepingTheListForNewProjects)
{
    ASSERT_EQ(projectdb::ExportaProductosDbf(modulo), 0);
    VeA("CAJA", "");
    frame->bibtGuardarPreseleccionadosClick();
    EXPECT_TRUE(Mensajes().empty());
    const fs::path datos = raiz / "prog/DATOS" / kTrabajo;
    {
        // A second module opens the saved template by itself; it is closed and its DSN removed
        // before the scope ends, so the list checks below start without it.
        projectdb::TModuloDatos plantilla;
        ASSERT_TRUE(plantilla.CambiaDsn("PlantillaPrueba", (datos / projectdb::kNombreMdbProyecto).string()));
        plantilla.AbreConexion();
        EXPECT_EQ(plantilla.Bd().Escalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'AUXILIAR'").ComoEntero(), 0);
        // Checked before the sum because SQL gives NULL for a SUM over no rows; with 5 rows, a sum
        // of 0 means the units used were cleared.
        EXPECT_EQ(plantilla.Bd().Escalar("SELECT COUNT(*) FROM PRODUCTOS").ComoEntero(), 5);
        EXPECT_EQ(plantilla.Bd().Escalar("SELECT SUM(Utilizados) FROM PRODUCTOS").ComoReal(), 0);
        plantilla.CierraConexion();
        plantilla.BorraDsn();
    }
    auto lista = plataforma::TablaDbf::Abre(datos / "LUMPRES.DBF");
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->NumVivos(), 5);
    // Goes over every record, while NumVivos above counts only the live ones.
    for (int r = 0; r < lista->NumRegistros(); ++r)
        EXPECT_EQ(lista->Real(r, lista->IndiceCampo("UTILIZADAS")), 0);
    // Saving the list must leave the selected row where it was.
    EXPECT_EQ(Activa(), "CAJA/");

    // A working catalogue whose folder cannot be made: 512 naming it.
    PonCatalogoActual("MAL ID", "EUR", 2, 1, "Malo");
    frame->bibtGuardarPreseleccionadosClick();
    // The message takes the parent folder and the catalogue id, in that order.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{plataforma::FormatoC(Texto(512).c_str(), "DATOS", "MAL ID")});
}

TEST_F(AccionesCatalogo, TheShownCoverageViewerGoesOnARowWithoutEmergencyLighting)
{
    VeA("LUM", "");
    calculation::FormDistancias(ventana.get())->show();
    QAbstractItemModel* filas = frame->Rejilla()->model();
    // The column is found by field name, so the test does not depend on the order of the grid's
    // columns.
    const int columna = TFrameProdPresel::ColumnaDeCampo("REFERENCIA");
    for (int f = 0; f < filas->rowCount(); ++f)
        if (filas->index(f, columna).data().toString() == "CAJA")
            frame->Rejilla()->setCurrentIndex(filas->index(f, columna));
    // Moving to CAJA must close the open viewer and give message 710 with its reference. If the
    // loop found no such row, the viewer would still be open and this check would fail.
    EXPECT_EQ(calculation::ObtenFormDistancias(), nullptr);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{plataforma::FormatoC(Texto(710).c_str(), "CAJA")});
    VeA("LUM", ""); // no viewer: nothing to follow
    EXPECT_TRUE(Mensajes().empty());
}

} // namespace
} // namespace mainwindow::prueba
