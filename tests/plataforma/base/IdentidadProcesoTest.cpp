#include "plataforma/base/IdentidadProceso.h"

#include "core/HijoEnEspera.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plataforma;

namespace {

// A child process named `nombre` that hands its identity back and waits to be killed.
pid_t HijoConNombre(const char* nombre, IdentidadProceso& identidad)
{
    const prueba::HijoLanzado h = prueba::LanzaHijo([nombre] {
        ::prctl(PR_SET_NAME, nombre);
        return IdentidadPropia().Texto();
    });
    if (const auto leida = IdentidadProceso::DeTexto(h.respuesta))
        identidad = *leida;
    return h.pid;
}

// Whether a process is still there is read from the system's process table,
// whatever the process calls itself; once it ended (even before it is reaped)
// or when its id names a later process it is gone; another host or another
// boot of this one cannot be told.
TEST(IdentidadProceso, ALiveProcessIsToldFromOneThatEnded)
{
    for (const char* nombre : {"velmo", "a) b (c) d"}) {
        IdentidadProceso id;
        const pid_t pid = HijoConNombre(nombre, id);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(id.proceso, pid) << nombre;
        EXPECT_EQ(Estado(id), EstadoProceso::Vivo) << nombre;

        IdentidadProceso reutilizado = id;
        ++reutilizado.inicio;
        EXPECT_EQ(Estado(reutilizado), EstadoProceso::Terminado) << nombre;
        IdentidadProceso otraMaquina = id;
        otraMaquina.maquina += "-otra";
        EXPECT_EQ(Estado(otraMaquina), EstadoProceso::Desconocido) << nombre;
        // An earlier boot of this installation is over; of a namesake host it cannot be told.
        IdentidadProceso otroArranque = id;
        otroArranque.arranque = "otro";
        EXPECT_EQ(Estado(otroArranque), id.sistema.empty() ? EstadoProceso::Desconocido : EstadoProceso::Terminado)
            << nombre;
        IdentidadProceso homonima = otroArranque;
        homonima.sistema += "-otra";
        EXPECT_EQ(Estado(homonima), EstadoProceso::Desconocido) << nombre;
        // The same boot seen from another installation (a container of this host) names a
        // process of another process table.
        IdentidadProceso contenedor = id;
        contenedor.sistema += "-contenedor";
        EXPECT_EQ(Estado(contenedor), EstadoProceso::Desconocido) << nombre;
        // A process id of another process-id namespace (a sandbox's) names another process;
        // a record that names none is judged as before.
        IdentidadProceso aislado = id;
        ++aislado.espacio;
        EXPECT_EQ(Estado(aislado), EstadoProceso::Desconocido) << nombre;
        IdentidadProceso sinEspacio = id;
        sinEspacio.espacio = 0;
        EXPECT_EQ(Estado(sinEspacio), EstadoProceso::Vivo) << nombre;

        ::kill(pid, SIGKILL);
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        EXPECT_EQ(Estado(id), EstadoProceso::Terminado) << nombre << " not reaped";
        ::waitpid(pid, nullptr, 0);
        EXPECT_EQ(Estado(id), EstadoProceso::Terminado) << nombre;
    }
}

TEST(IdentidadProceso, OnlyAWholeRecordReadsBack)
{
    const IdentidadProceso id{"maquina", "sistema", "arranque", 42, 1234, 4026531836};
    const auto leida = IdentidadProceso::DeTexto(id.Texto());
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->Texto(), id.Texto());
    // An older record names no process-id namespace.
    const auto anterior = IdentidadProceso::DeTexto("maquina\nsistema\narranque\n42\n1234\n");
    ASSERT_TRUE(anterior);
    EXPECT_EQ(*anterior, (IdentidadProceso{"maquina", "sistema", "arranque", 42, 1234, 0}));
    const std::string texto = id.Texto();
    const std::string malos[] = {
        "", texto.substr(0, texto.size() - 3), "maquina\nsistema\narranque\nx\n1\n", "\nsistema\narranque\n42\n1\n",
        "maquina\nsistema\narranque\n0\n1\n", "maquina\narranque\n42\n1\n", texto + "sobra\n",
        "maquina\nsistema\narranque\n42\n1\nx\n",
    };
    for (const std::string& malo : malos)
        EXPECT_FALSE(IdentidadProceso::DeTexto(malo)) << malo;
}

} // namespace
