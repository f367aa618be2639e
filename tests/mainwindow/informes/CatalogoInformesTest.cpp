// The project reports whose product list the working catalogue makes: the bus test peer
// stands for it, logging what it is asked and answering as the rules say.
#include "EntornoInformes.h"

#include "common/EspacioTrabajo.h"
#include "core/CatalogoPar.h"
#include "gui/PdfConTexto.h"
#include "gui/SistemaImpresionFalso.h"
#include "mainwindow/VentanaMensajes.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/MensajesCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bus/Bus.h"

#include <fstream>

#include <signal.h>
#include <unistd.h>

namespace mainwindow::prueba {
namespace {

using P = reports::OpcionesInforme;

class InformesCatalogo : public EntornoInformes {
protected:
    void SetUp() override
    {
        EntornoInformes::SetUp();
        RegistraMensajesCatalogo();
        InstalaServiciosVentanaMensajes({.rutaUltimoRTF = [] { return common::RutaUltimoRTF(); }});
        ASSERT_TRUE(CreaVentanaMensajes());
        PonAtenderMensajesCatalogo(1);
        PonEsperasCatalogo({10000, 0, 0, 10 * 60 * 1000});
        InstalaCargaProductosUsados([] {
            return std::optional<std::vector<ProductoUsado>>({{"AREA", 2}, {"RUTA", 2}});
        });
    }
    void TearDown() override
    {
        // The catalogues started here are ours: ended by their process id.
        for (const auto& v : plataforma::ListaVentanas())
            if (v.pid > 0 && v.pid != getpid())
                kill(v.pid, SIGKILL);
        InstalaCargaProductosUsados({});
        DestruyeVentanaMensajes();
        InstalaServiciosVentanaMensajes({});
        LimpiaCatalogoActual();
        PonEsperasCatalogo({});
        EntornoInformes::TearDown();
    }

    // The peer installed as catalogue `id` and made the working one; it publishes a window
    // with that title (an empty one: the program ends at once).
    void Catalogo(const std::string& id, const std::vector<std::string>& reglas = {}, std::optional<std::string> titulo = {})
    {
        registro = raiz / (id + ".log");
        const fs::path programa = ::prueba::InstalaCatalogoPar(
            raiz / "catalogos", plataforma::FicheroWinIni(), VELMO_BUS_PEER,
            {id, titulo.value_or(id), registro, reglas, "Catálogo de prueba", 30000});
        PonCatalogoActual(id, "EUR", 2, 1, "Catálogo de prueba", programa.string());
    }
    std::string Registro() const
    {
        std::string r;
        plataforma::LeeFichero(registro, r);
        return r;
    }

    // The project RTF with the options given, into `rtf` (the question 447 answered No); its text.
    std::string ExportaProyecto(std::initializer_list<size_t> opciones, const fs::path& rtf)
    {
        Opciones(opciones);
        RespondeOpciones(true);
        dialogos->Responde(plataforma::IDNO);
        dialogos->EligeFichero(rtf);
        Accion("ActExportInformeProyRTF")->trigger();
        std::string documento;
        EXPECT_TRUE(plataforma::LeeFichero(rtf, documento));
        return documento;
    }

    fs::path registro;
};

TEST_F(InformesCatalogo, TheProductListAloneIsPrintedByTheCatalogueFromPageOne)
{
    Catalogo("EUR_X_061001");
    Opciones({P::PresupuestoProyecto});
    RespondeOpciones(true);
    ImprimeEn(raiz / "obra.pdf");
    dialogos->Responde(plataforma::IDNO);
    Accion("ActImprProy")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(447)});
    // No job of our own; the catalogue takes page 1.
    EXPECT_FALSE(fs::exists(raiz / "obra.pdf"));
    EXPECT_NE(Registro().find("|Velmo_ImprimePresupuesto|NP=1PL="), std::string::npos) << Registro();
}

// The catalogue prints its list and sheets into files beside the PDF file chosen; the report
// the user gets is that one file, the catalogue's pages after the report's own, in order.
TEST_F(InformesCatalogo, AReportPrintedToAPdfFileIsOneDocumentWithTheCataloguesPagesInOrder)
{
    const fs::path salida = raiz / "salida";
    fs::create_directories(salida);
    std::ofstream(salida / "obra_2.pdf") << "an older file, not this report's";
    PdfConTexto(raiz / "lista.pdf", "LISTA DEL CATALOGO");
    PdfConTexto(raiz / "ficha.pdf", "FICHA DEL CATALOGO");
    Catalogo("EUR_X_061001",
             {"Velmo_ImprimePresupuesto=copia:" + (raiz / "lista.pdf").string() + ":" + (salida / "obra_3.pdf").string(),
              "ImprimeFichaCatalogo=copia:" + (raiz / "ficha.pdf").string() + ":" + (salida / "obra_4.pdf").string()});
    Opciones({P::Cabecera, P::PresupuestoProyecto, P::FichasTecnicas});
    RespondeOpciones(true);
    ImprimeEn(salida / "obra.pdf");
    dialogos->Responde(plataforma::IDNO);
    Accion("ActImprProy")->trigger();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Texto(447)});
    const std::string texto = TextoPdf(salida / "obra.pdf");
    const size_t lista = texto.find("LISTA DEL CATALOGO");
    const size_t ficha = texto.find("FICHA DEL CATALOGO");
    ASSERT_NE(lista, std::string::npos) << texto;
    ASSERT_NE(ficha, std::string::npos) << texto;
    EXPECT_GT(lista, 0u);
    EXPECT_LT(lista, ficha);
    EXPECT_EQ(CampoInfo(salida / "obra.pdf", "Pages"), "3");
    EXPECT_FALSE(fs::exists(salida / "obra_3.pdf"));
    EXPECT_FALSE(fs::exists(salida / "obra_4.pdf"));
    EXPECT_TRUE(fs::exists(salida / "obra_2.pdf"));
}

TEST_F(InformesCatalogo, ACatalogueThatCannotStartLeavesTheListToVelmoAndLeavesTheInstalledList)
{
    Catalogo("EUR_X_061001", {}, "");
    PonEsperasCatalogo({1000, 0, 0, 10 * 60 * 1000}); // its window never comes
    Opciones({P::PresupuestoProyecto});
    RespondeOpciones(true);
    ImprimeEn(raiz / "obra.pdf");
    dialogos->Responde(plataforma::IDNO);
    Accion("ActImprProy")->trigger();
    EXPECT_NE(TextoPdf(raiz / "obra.pdf").find("Relación de productos usados en el proyecto"), std::string::npos);
    EXPECT_EQ(ObtenCatalogoDisponible(), 0);
    EXPECT_EQ(plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "CATALOGOS", "?"), "");
}

TEST_F(InformesCatalogo, AfterTheReportTheCatalogueNumbersTheListOnAndPrintsTheSheetsUnlessAPlanFailed)
{
    Catalogo("EUR_X_061001");
    for (bool cancela : {false, true}) {
        SCOPED_TRACE(cancela);
        const fs::path pdf = raiz / (cancela ? "cancelado.pdf" : "obra.pdf");
        Opciones({P::Cabecera, P::ListadoPlanos, P::Evacuacion, P::PuntosSeguridad, P::PresupuestoProyecto,
                  P::FichasTecnicas});
        RespondeOpciones(true);
        ImprimeEn(pdf);
        dialogos->Responde(plataforma::IDNO);
        if (cancela) {
            calculo->cancela = "Planta primera";
            dialogos->Responde(plataforma::IDYES);
        }
        fs::remove(registro);
        Accion("ActImprProy")->trigger();
        Mensajes();
        const std::string r = Registro();
        if (cancela) {
            EXPECT_FALSE(fs::exists(pdf));
            EXPECT_EQ(r.find("Velmo_ImprimePresupuesto"), std::string::npos) << r;
            EXPECT_EQ(r.find("ImprimeFichaCatalogo"), std::string::npos) << r;
            continue;
        }
        // The report's pages, then the catalogue's list from the next number, then the sheets.
        const std::string paginas = CampoInfo(pdf, "Pages");
        ASSERT_FALSE(paginas.empty());
        const size_t lista = r.find("|Velmo_ImprimePresupuesto|NP=" + std::to_string(std::stoi(paginas) + 1) + "PL=");
        EXPECT_NE(lista, std::string::npos) << r;
        EXPECT_GT(r.find("|ImprimeFichaCatalogo|"), lista) << r;
    }
}

// A queue that refuses the report would refuse the catalogue's list and each sheet as well:
// one message gives the print system's reason, and the catalogue is asked for nothing.
TEST_F(InformesCatalogo, AReportTheQueueRefusedIsOneMessageWithTheReasonAndNothingElseIsSent)
{
    ImpresionFalsa sistema;
    sistema->acepta = false;
    Catalogo("EUR_X_061001");
    Opciones({P::Cabecera, P::PresupuestoProyecto, P::FichasTecnicas});
    RespondeOpciones(true);
    dialogos->EligeImpresora(plataforma::PreparacionImpresora{"Laser", "", 1, 1, 1});
    dialogos->Responde(plataforma::IDNO);
    Accion("ActImprProy")->trigger();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(447), Texto(108) + "\n\nnot accepting jobs"}));
    EXPECT_TRUE(sistema->trabajos.empty());
    const std::string r = Registro();
    EXPECT_EQ(r.find("Velmo_ImprimePresupuesto"), std::string::npos) << r;
    EXPECT_EQ(r.find("ImprimeFichaCatalogo"), std::string::npos) << r;
}

TEST_F(InformesCatalogo, ACancelledRtfSaveAsksForNoSheets)
{
    Catalogo("EUR_X_061001");
    Opciones({P::Cabecera, P::FichasTecnicas});
    RespondeOpciones(true);
    dialogos->EligeFichero(std::nullopt);
    Accion("ActExportInformeProyRTF")->trigger();
    EXPECT_EQ(Registro().find("Velmo_ExportaFichaRTF"), std::string::npos) << Registro();

    // Chosen, the document is written and the sheets are asked for after it.
    RespondeOpciones(true);
    dialogos->EligeFichero(raiz / "obra.rtf");
    Accion("ActExportInformeProyRTF")->trigger();
    EXPECT_TRUE(fs::exists(raiz / "obra.rtf"));
    EXPECT_NE(Registro().find("|Velmo_ExportaFichaRTF|"), std::string::npos) << Registro();
}

TEST_F(InformesCatalogo, TheCatalogueBudgetIsMergedBeforeTheDocumentsLastBrace)
{
    const fs::path fijo = raiz / "presupuesto_fijo.rtf";
    ASSERT_TRUE(plataforma::EscribeFicheroAtomico(fijo, "{\\rtf1\\ansi {\\b Presupuesto del catalogo}\\par}"));
    Catalogo("EUR_X_060515",
             {"Velmo_ExportaPresupuesto=copia:" + fijo.string() + ":" +
                  (common::ObtenDirTrabajo() / "PRESUPUESTO.RTF").string() +
                  ";envia:VentanaOndix:Velmo_PresupuestoRTF_OK"});
    const fs::path rtf = raiz / "obra.rtf";
    const std::string documento = ExportaProyecto({P::Cabecera, P::PresupuestoProyecto}, rtf);
    // The success is told by the message window once the budget is in.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(447), common::TextoConValor(436, rtf.string())}));
    EXPECT_NE(Registro().find("|Velmo_ExportaPresupuesto|PP=0FE=2"), std::string::npos) << Registro();
    const size_t presupuesto = documento.find("Presupuesto del catalogo");
    ASSERT_NE(presupuesto, std::string::npos);
    // After the section break that ends the report, and inside the document's last group.
    EXPECT_NE(documento.rfind("\\sect", presupuesto), std::string::npos);
    EXPECT_EQ(documento.find("\\sect", presupuesto), std::string::npos);
    EXPECT_LT(presupuesto, documento.find_last_of('}'));
    EXPECT_FALSE(fs::exists(common::ObtenDirTrabajo() / "PRESUPUESTO.RTF"));
}

TEST_F(InformesCatalogo, AnOlderEditionLeavesTheRtfProductListToVelmo)
{
    Catalogo("EUR_X_060514");
    const fs::path rtf = raiz / "obra.rtf";
    const std::string documento = ExportaProyecto({P::PresupuestoProyecto}, rtf);
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{Texto(447), common::TextoConValor(436, rtf.string())}));
    EXPECT_EQ(Registro().find("Velmo_ExportaPresupuesto"), std::string::npos);
    EXPECT_NE(documento.find("productos usados en el proyecto"), std::string::npos);
}

} // namespace
} // namespace mainwindow::prueba
