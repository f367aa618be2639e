#include "common/ModuloIdioma.h"
#include "common/Textos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "gui/SistemaImpresionFalso.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/IdentidadProceso.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/InstanciaUnica.h"
#include "reports/printer/ConfImpresora.h"
#include "reports/printer/ImpresoraGuardada.h"
#include "reports/printer/TrabajoFallido.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace reports;

namespace {

// A private settings file holding a stored printer, with the print service down and a PDF
// file chosen in the next print dialog.
class ImpresoraGuardadaTest : public ::testing::Test {
protected:
    ImpresoraGuardadaTest() : windir_("windir", (dir / "win").c_str())
    {
        ModoImpresora modo;
        modo.nombreDispositivo = "Laser";
        EXPECT_EQ(ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Laser", ""}), 0);
        guardada = Linea();
        sistema->responde = false;
    }

    static std::string Linea() { return ConfImpresora::LineaGuardada("ONDIX", "IMPRESORA"); }
    // What the catalogue reads under the key.
    static std::optional<std::string> SalidaGuardada()
    {
        ConfImpresora c;
        return c.Lee("ONDIX", "IMPRESORA") == 0 ? c.Salida() : std::nullopt;
    }
    static bool HayNota()
    {
        return plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORAPREVIA", "-") != "-";
    }
    ImpresoraElegida Elige(QPrinter& impresora)
    {
        return EligeImpresoraGuardada(impresora, [this] { ++avisos; });
    }

    CarpetaTemporalTest dir;
    VariableEntorno windir_;
    ImpresionFalsa sistema;
    GuionDialogos dialogos;
    std::filesystem::path pdf = dir / "informe.pdf";
    std::string guardada;
    int avisos = 0;
};

// The settings folders a job's lock is tried in: one that gives locks, and one that gives
// none (a network folder without its lock service), where the job's record tells the
// other program that the job runs.
struct CarpetaAjustes {
    const char* nombre;
    int errorBloqueo; // 0: the lock is taken as usual
};
constexpr CarpetaAjustes kCarpetas[] = {{"with locks", 0}, {"without locks", ENOLCK}};

class ConBloqueos {
public:
    explicit ConBloqueos(int error)
    {
        if (error)
            plataforma::InyectaBloqueo([error](const std::filesystem::path&) { return error; });
    }
    ~ConBloqueos() { plataforma::InyectaBloqueo({}); }
};

// The catalogue finds the file under the key for the job's length and tells the job runs
// (so its own prints keep out of it), and a start of either program in the middle of it
// leaves the file there (the catalogue's budget page lands in the job's file), whatever the
// settings folder gives. With the print service down the stored printer is back at the end;
// with it up the file stays the kept printer.
TEST_F(ImpresoraGuardadaTest, APrintToAFileKeepsItsFileUnderTheKeyForTheJobsLength)
{
    for (const bool responde : {false, true}) {
        for (const CarpetaAjustes& c : kCarpetas) {
            SCOPED_TRACE(std::string(c.nombre) + (responde ? ", service up" : ", service down"));
            const ConBloqueos bloqueos(c.errorBloqueo);
            ModoImpresora modo;
            modo.nombreDispositivo = "Laser";
            ASSERT_EQ(ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Laser", ""}), 0);
            sistema->responde = responde;
            dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
            {
                QPrinter impresora(QPrinter::HighResolution);
                const ImpresoraElegida r = Elige(impresora);
                ASSERT_EQ(r.eleccion, EleccionImpresora::Elegida);
                EXPECT_EQ(r.destino.fichero, pdf);
                EXPECT_EQ(SalidaGuardada(), pdf.string());
                EXPECT_TRUE(TrabajoConFichero());
                ReponImpresoraGuardada(); // the catalogue started by the job
                EXPECT_EQ(SalidaGuardada(), pdf.string());
            }
            EXPECT_FALSE(TrabajoConFichero());
            EXPECT_FALSE(HayNota());
            if (responde) {
                EXPECT_EQ(SalidaGuardada(), pdf.string());
            } else {
                EXPECT_EQ(Linea(), guardada);
            }
        }
    }
    EXPECT_EQ(avisos, 2);
}

// A job's record that does not read as a live process's (a killed job's, a value another
// tool left, one far too long) tells no job runs.
TEST_F(ImpresoraGuardadaTest, ARecordOfNoLiveProcessTellsNoJobRuns)
{
    const ConBloqueos bloqueos(ENOLCK);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(hijo, nullptr, 0), hijo);
    plataforma::IdentidadProceso ido = plataforma::IdentidadPropia();
    ido.proceso = hijo;
    std::string registroIdo = ido.Texto();
    std::replace(registroIdo.begin(), registroIdo.end(), '\n', '|');
    for (const std::string& registro : {registroIdo, std::string("basura"), std::string(20000, 'x')}) {
        SCOPED_TRACE(registro.substr(0, 40));
        plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORATRABAJO", registro);
        EXPECT_FALSE(TrabajoConFichero());
    }
}

// A program killed in the middle of the job: its file stays under the key while it lives,
// and the next start puts the stored printer back, so the next dialog opens on it.
TEST_F(ImpresoraGuardadaTest, AProgramKilledInTheMiddleOfTheJobLeavesTheStoredPrinterToTheNextStart)
{
    for (const CarpetaAjustes& c : kCarpetas) {
        SCOPED_TRACE(c.nombre);
        const ConBloqueos bloqueos(c.errorBloqueo);
        ModoImpresora modo;
        modo.nombreDispositivo = "Laser";
        ASSERT_EQ(ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, {"CUPS", "Laser", ""}), 0);
        dialogos->impresoras.clear();
        dialogos->EligeImpresora(plataforma::PreparacionImpresora{"", pdf, 1, 1});
        QPrinter impresora(QPrinter::HighResolution);
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            const ImpresoraElegida r = Elige(impresora);
            const char listo = r.repone ? 'r' : '-';
            [[maybe_unused]] const ssize_t n = ::write(tubo[1], &listo, 1);
            for (;;)
                ::pause();
        }
        // Never left running, whatever fails.
        struct Hijo {
            pid_t pid;
            ~Hijo()
            {
                if (pid > 0) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, nullptr, 0);
                }
            }
        } vivo{hijo};
        ::close(tubo[1]);
        char listo = 0;
        ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
        ::close(tubo[0]);
        EXPECT_EQ(listo, 'r');
        EXPECT_EQ(SalidaGuardada(), pdf.string());
        ReponImpresoraGuardada(); // the catalogue started by the job
        EXPECT_EQ(SalidaGuardada(), pdf.string());

        ::kill(hijo, SIGKILL);
        ASSERT_EQ(::waitpid(hijo, nullptr, 0), hijo);
        vivo.pid = 0;
        EXPECT_EQ(SalidaGuardada(), pdf.string());
        ReponImpresoraGuardada();
        EXPECT_EQ(Linea(), guardada);
        EXPECT_FALSE(HayNota());

        // A note no start has put back yet: the next print dialog opens on the stored printer.
        plataforma::EscribeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "IMPRESORAPREVIA", guardada);
        ConfImpresora enFichero;
        enFichero.PonPreparacion(plataforma::PreparacionImpresora{"", pdf, 1, 1});
        ASSERT_EQ(enFichero.Graba("ONDIX", "IMPRESORA", *enFichero.DevMode(), *enFichero.DevNames()), 0);
        {
            const ImpresoraElegida r = Elige(impresora);
            ASSERT_EQ(dialogos->impresoras.size(), 1u);
            EXPECT_EQ(dialogos->impresoras[0].impresora, "Laser");
        }
        EXPECT_EQ(Linea(), guardada);
        EXPECT_FALSE(HayNota());
    }
}

// The causes the program words itself are in the user's language; the print service's own
// reason is given as it said it.
TEST(TrabajoFallido, TheCausesAreWordedInTheUsersLanguage)
{
    using Causa = plataforma::FalloImpresion::Causa;
    const struct {
        std::optional<plataforma::FalloImpresion> fallo;
        const char* espanol;
        const char* ingles;
    } casos[] = {
        {std::nullopt, "", ""},
        {plataforma::FalloImpresion{Causa::SinServicio, {}}, "\n\nEl servicio de impresión no responde.",
         "\n\nThe print service does not answer."},
        {plataforma::FalloImpresion{Causa::Rechazado, {}}, "\n\nEl servicio de impresión no ha aceptado el trabajo.",
         "\n\nThe print service did not accept the job."},
        {plataforma::FalloImpresion{Causa::Motivo, "not accepting jobs"}, "\n\nnot accepting jobs",
         "\n\nnot accepting jobs"},
    };
    common::RestableceTextos();
    for (const auto& c : casos)
        EXPECT_EQ(TextoTrabajoFallido(c.fallo), common::TextoPorId(108) + c.espanol);
    const auto ingles = common::ModuloFicheroIdioma::Carga(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng");
    ASSERT_TRUE(ingles);
    common::CargaTextos(*ingles);
    for (const auto& c : casos)
        EXPECT_EQ(TextoTrabajoFallido(c.fallo), common::TextoPorId(108) + c.ingles);
    common::RestableceTextos();
}

} // namespace
