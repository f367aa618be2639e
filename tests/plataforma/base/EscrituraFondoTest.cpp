#include "plataforma/base/EscrituraFondo.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace plataforma;

// A program that ends while the writer still holds tasks (a copy of the plan, a flush put
// off) has every one of them done before it is gone: none is dropped.
TEST(EscrituraFondo, TheProgramsEndStillDoesEveryTaskHandedOver)
{
    CarpetaTemporalTest dir;
    const std::filesystem::path ultima = dir / "ultima";
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        EncargaEscritura([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
        EncargaEscritura([ultima] { std::ofstream(ultima) << "hecha"; });
        std::exit(0); // the writer ends with the program's static objects
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    std::string texto;
    std::ifstream(ultima) >> texto;
    EXPECT_EQ(texto, "hecha");
}
