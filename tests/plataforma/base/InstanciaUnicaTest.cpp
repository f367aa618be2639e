/*
 * Checks a lock, named and kept in a folder, that tells a program whether another instance is
 * running. The main test needs a holder in another process, so a forked child takes the lock,
 * reports through a pipe and sleeps until it is killed. The other tests cover a lock that cannot
 * be opened and one kept by the process itself.
 */
#include "plataforma/base/InstanciaUnica.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace plataforma;

namespace {

// A child process that takes the lock, says so through a pipe and waits to be killed.
pid_t HijoQueRetiene(const std::filesystem::path& carpeta, const char* nombre)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        // Lives until the child is killed, since the loop below never ends and no destructor runs.
        InstanciaUnica i(nombre, carpeta);
        const char c = i.Tomada() ? 'T' : 'N';
        (void)!::write(tubo[1], &c, 1);
        for (;;)
            ::pause();
    }
    ::close(tubo[1]);
    char c = 0;
    const bool ok = ::read(tubo[0], &c, 1) == 1 && c == 'T';
    ::close(tubo[0]);
    // After a failed fork pid is -1, and kill(-1) would signal every process this user may signal.
    if (!ok && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace

TEST(InstanciaUnica, SecondHolderRefusedAndKilledHoldersLockIsFree)
{
    CarpetaTemporalTest dir;
    const pid_t hijo = HijoQueRetiene(dir.Ruta(), "MUTEX_VELMO");
    ASSERT_GT(hijo, 0);
    {
        InstanciaUnica segunda("MUTEX_VELMO", dir.Ruta());
        EXPECT_FALSE(segunda.Tomada());
        EXPECT_TRUE(segunda.OtroEnEjecucion());
        InstanciaUnica otroNombre("SemaforoCatalogo", dir.Ruta());
        EXPECT_TRUE(otroNombre.Tomada());
    }
    ASSERT_EQ(::kill(hijo, SIGKILL), 0);
    // Waiting makes sure the holder is gone before the lock is tried again.
    ASSERT_EQ(::waitpid(hijo, nullptr, 0), hijo);

    InstanciaUnica tercera("MUTEX_VELMO", dir.Ruta());
    EXPECT_TRUE(tercera.Tomada());
    EXPECT_FALSE(tercera.OtroEnEjecucion());
}

TEST(InstanciaUnica, UnopenableLockLetsTheProgramRun)
{
    InstanciaUnica i("x", "/nonexistent/velmo");
    EXPECT_FALSE(i.Tomada());
    EXPECT_FALSE(i.OtroEnEjecucion());
}

TEST(InstanciaUnica, YaEnEjecucionKeepsTheLockForTheProcess)
{
    CarpetaTemporalTest dir;
    VariableEntorno r("XDG_RUNTIME_DIR", dir.Ruta().c_str());
    EXPECT_FALSE(YaEnEjecucion("MUTEX_VELMO"));
    EXPECT_FALSE(YaEnEjecucion("MUTEX_VELMO")); // the owner asking again is not refused
    // A second object is refused even inside the process that holds the lock.
    InstanciaUnica otra("MUTEX_VELMO");
    EXPECT_TRUE(otra.OtroEnEjecucion());
}
