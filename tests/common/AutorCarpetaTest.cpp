#include "common/AutorCarpeta.h"
#include "common/ListaProyectos.h"
#include "core/CarpetaTemporalTest.h"
#include "core/HijoEnEspera.h"
#include "plataforma/base/InstanciaUnica.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace common {
namespace {

namespace fs = std::filesystem;

// Runs `trabajo` in a child given 10 s and 256 MB more than this process holds:
// what it hands back, or "" when it was stopped (a read that blocks or swells).
std::string EnHijoLimitado(const std::function<std::string()>& trabajo)
{
    long paginas = 0;
    std::ifstream("/proc/self/statm") >> paginas;
    const rlim_t memoria = static_cast<rlim_t>(paginas) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
    const prueba::HijoLanzado h = prueba::LanzaHijo(
        [&] {
            const rlimit limite{memoria, memoria};
            ::setrlimit(RLIMIT_AS, &limite);
            ::alarm(10);
            // Out of memory is a stopped read too; nothing goes back to the tests.
            try {
                return trabajo();
            } catch (...) {
                return std::string();
            }
        },
        false);
    if (h.pid > 0)
        ::waitpid(h.pid, nullptr, 0);
    return h.respuesta;
}

// The record of a process of this host that has ended.
std::string RegistroDeProcesoTerminado()
{
    const prueba::HijoLanzado h = prueba::LanzaHijo([] { return plataforma::IdentidadPropia().Texto(); }, false);
    if (h.pid > 0)
        ::waitpid(h.pid, nullptr, 0);
    return h.respuesta;
}

// How a folder's maker is judged: "live", and whether a tidy-up may take it
// now and an hour on. A maker that cannot be told reads "0 0 1"; a gone one "0 1 1".
std::string Juicio(const fs::path& carpeta)
{
    std::string r = std::to_string(CarpetaDeProgramaVivo(carpeta)) + " " + std::to_string(CarpetaAbandonada(carpeta));
    const auto luego = std::chrono::system_clock::now() + kEdadCarpetaAbandonada + std::chrono::minutes(1);
    InyectaRelojCarpetas([luego] { return luego; });
    r += " " + std::to_string(CarpetaAbandonada(carpeta));
    InyectaRelojCarpetas({});
    return r;
}

// Anyone may put something else than a maker record under `.autor`, in a
// save's copy or in a folder named like the folder probe's: a pipe, a link to a
// device or to a file outside, a huge file. The project list (read here
// without locks, where only the maker file keeps a copy) and every judgement
// come back at once, leave the folder, and tell a maker that cannot be told.
// Neither does a pipe under the name of another file that list reads open
// (a copy's list of files, a project file, a copy's lock file) stop it.
TEST(AutorCarpeta, AMakerFileThatIsNoPlainSmallFileIsAMakerThatCannotBeTold)
{
    CarpetaTemporalTest raiz;
    const fs::path proys = raiz / "proyectos";
    const std::string terminado = RegistroDeProcesoTerminado();
    ASSERT_TRUE(plataforma::IdentidadProceso::DeTexto(terminado)) << terminado;
    const fs::path fuera = raiz.Escribe("fuera.txt", terminado);
    // A record of that gone process, its process id padded to 1 MB with zeros.
    std::string enorme = terminado;
    const size_t pid = enorme.find('\n', enorme.find('\n', enorme.find('\n') + 1) + 1) + 1;
    enorme.insert(pid, std::string(1 << 20, '0'));
    ASSERT_TRUE(plataforma::IdentidadProceso::DeTexto(enorme));

    auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0) << p; };
    struct Caso {
        const char* nombre;
        std::function<void(const fs::path&)> pon; // puts it under the name given
        const char* fichero;                       // the name, in the folder
        const char* carpeta;                       // under the projects folder
        const char* juicio;                        // of the folder, or "" for none
        bool queda = true;                         // the folder is left
    };
    const Caso casos[] = {
        {"pipe, copy", fifo, ".autor", ".Obra.nuevaAAAAAA", "0 0 1"},
        {"pipe, probe", fifo, ".autor", "TEMPXab12CD", "0 0 1"},
        {"link to a device, copy", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, ".autor",
         ".Obra.nuevaAAAAAA", "0 0 1"},
        {"link to a device, probe", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, ".autor",
         "TEMPXab12CD", "0 0 1"},
        {"link to a gone program's record outside, copy", [&](const fs::path& p) { fs::create_symlink(fuera, p); },
         ".autor", ".Obra.nuevaAAAAAA", "0 0 1"},
        {"link to a gone program's record outside, probe", [&](const fs::path& p) { fs::create_symlink(fuera, p); },
         ".autor", "TEMPXab12CD", "0 0 1"},
        {"1 MB record, copy", [&](const fs::path& p) { std::ofstream(p) << enorme; }, ".autor", ".Obra.nuevaAAAAAA",
         "0 0 1"},
        {"1 MB record, probe", [&](const fs::path& p) { std::ofstream(p) << enorme; }, ".autor", "TEMPXab12CD",
         "0 0 1"},
        // A copy left inside the project by a gone program, its list of files a pipe.
        {"pipe as a copy's list", fifo, ".ficheros", "Obra/.nuevaBBBBBB", ""},
        {"pipe as a project file", fifo, "PROY.DAT", "Obra", ""},
        // A gone program's copy whose lock file is a pipe is tidied all the same.
        {"pipe as a copy's lock file", fifo, ".bloqueo", ".Obra.nuevaAAAAAA", "", false},
    };
    for (const Caso& c : casos) {
        fs::remove_all(proys);
        const fs::path carpeta = proys / c.carpeta;
        fs::create_directories(carpeta);
        if (std::string(c.fichero) != ".autor")
            std::ofstream(carpeta / ".autor") << terminado;
        // A project folder beside the copies, so that a copy taken goes.
        if (std::string(c.fichero) != "PROY.DAT")
            raiz.Escribe("proyectos/Obra/PROY.DAT", "");
        c.pon(carpeta / c.fichero);

        const std::string r = EnHijoLimitado([&] {
            plataforma::InyectaBloqueo([](const fs::path&) { return ENOLCK; });
            const ListaEntradasProyecto lista = ListaProyectosDir(proys);
            std::string s = "listed " + std::to_string(lista.NumElementosLista());
            if (*c.juicio)
                s += ", " + Juicio(carpeta);
            return s;
        });
        EXPECT_EQ(r, "listed 0" + std::string(*c.juicio ? ", " : "") + c.juicio) << c.nombre;
        EXPECT_EQ(fs::exists(fs::symlink_status(carpeta / c.fichero)), c.queda) << c.nombre;
        EXPECT_EQ(raiz.Lee("fuera.txt"), terminado) << c.nombre;
    }
}

// Signing a folder never writes through what stands under the maker file's
// name: a link to a file of the user's is replaced, the file left byte for
// byte; the record then reads back as this process's.
TEST(AutorCarpeta, SigningReplacesALinkAndLeavesTheFileItNamed)
{
    CarpetaTemporalTest raiz;
    const fs::path fuera = raiz.Escribe("mio.txt", "texto del usuario\n");
    const fs::path carpeta = raiz / "copia";
    fs::create_directories(carpeta);
    fs::create_symlink(fuera, carpeta / ".autor");
    {
        const CarpetaEnCurso enCurso(carpeta);
        ASSERT_TRUE(FirmaCarpeta(carpeta));
        EXPECT_TRUE(CarpetaDeProgramaVivo(carpeta));
    }
    EXPECT_EQ(raiz.Lee("mio.txt"), "texto del usuario\n");
    EXPECT_FALSE(fs::is_symlink(carpeta / ".autor"));
    EXPECT_EQ(plataforma::IdentidadProceso::DeTexto(raiz.Lee("copia/.autor")), plataforma::IdentidadPropia());
}

// A program in a sandbox with a process-id namespace of its own (host name,
// machine and boot id shared, its own /proc) signs a folder and lives on: its
// process id means nothing here, so from outside its maker cannot be told,
// neither live nor gone.
TEST(AutorCarpeta, AMakerInAnotherProcessIdNamespaceCannotBeTold)
{
    CarpetaTemporalTest raiz;
    const fs::path carpeta = raiz / "copia";
    fs::create_directories(carpeta);
    const prueba::HijoLanzado hijo = prueba::LanzaHijo([&carpeta]() -> std::string {
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
            return std::string("unshare: ") + std::strerror(errno);
        int tubo[2];
        if (::pipe(tubo) != 0)
            return "pipe";
        const pid_t nieto = ::fork();
        if (nieto == 0) {
            // Only its own pipe stays open: the test waits for the end of the other.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != tubo[1])
                    ::close(fd);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // As `unshare --pid --fork --mount-proc`: its own /proc, nothing changed outside.
            const bool proc = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                              && ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
            const std::string firma = proc && FirmaCarpeta(carpeta) ? "signed" : "not signed";
            (void)!::write(tubo[1], firma.data(), firma.size());
            ::close(tubo[1]);
            for (;;)
                ::pause();
        }
        ::close(tubo[1]);
        char buf[64] = {};
        const ssize_t n = nieto > 0 ? ::read(tubo[0], buf, sizeof buf - 1) : 0;
        return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0) + " " + std::to_string(nieto);
    });
    ASSERT_GT(hijo.pid, 0);
    const bool negado = hijo.respuesta.starts_with("unshare");
    const std::string juicio = negado ? "" : Juicio(carpeta);
    const auto leida = plataforma::IdentidadProceso::DeTexto(raiz.Lee("copia/.autor"));
    const pid_t nieto = std::atoi(hijo.respuesta.substr(hijo.respuesta.rfind(' ') + 1).c_str());
    if (nieto > 0)
        ::kill(nieto, SIGKILL);
    ::kill(hijo.pid, SIGKILL);
    ::waitpid(hijo.pid, nullptr, 0);
    if (negado)
        GTEST_SKIP() << "no process-id namespace of its own: " << hijo.respuesta;
    ASSERT_TRUE(hijo.respuesta.starts_with("signed ")) << hijo.respuesta;
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->proceso, 1); // pid 1 of its namespace: here, another process
    EXPECT_NE(leida->espacio, plataforma::IdentidadPropia().espacio);
    EXPECT_EQ(juicio, "0 0 1");
}

} // namespace
} // namespace common
