#pragma once

// Helpers of the two-process bus tests: a private bus folder, the test peer program
// started and stopped by its process id, and its log.
#include "plataforma/bus/Bus.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace prueba {

// A fresh folder for the test, removed afterwards.
class CarpetaPrueba {
public:
    CarpetaPrueba()
    {
        std::string plantilla = (std::filesystem::temp_directory_path() / "velmo-prueba-XXXXXX").string();
        if (mkdtemp(plantilla.data()))
            ruta_ = plantilla;
    }
    ~CarpetaPrueba()
    {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    const std::filesystem::path& Ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

// Points the bus of this process and of the programs it starts at a folder of its own.
class BusPrivado {
public:
    BusPrivado()
    {
        const char* v = std::getenv("VELMO_BUS_DIR");
        if (v)
            anterior_ = v;
        setenv("VELMO_BUS_DIR", (carpeta_.Ruta() / "bus").c_str(), 1);
    }
    ~BusPrivado()
    {
        if (anterior_)
            setenv("VELMO_BUS_DIR", anterior_->c_str(), 1);
        else
            unsetenv("VELMO_BUS_DIR");
    }
    std::filesystem::path Bus() const { return carpeta_.Ruta() / "bus"; }
    std::filesystem::path Carpeta() const { return carpeta_.Ruta(); }

private:
    CarpetaPrueba carpeta_;
    std::optional<std::string> anterior_;
};

// Waits (bounded) for an endpoint to be published.
inline std::optional<plataforma::VentanaBus> EsperaVentana(const std::string& clase, const std::string& titulo,
                                                           int maximoMs = 10000)
{
    for (int t = 0; t < maximoMs; t += 10) {
        if (auto v = plataforma::BuscaVentana(clase, titulo))
            return v;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A program started for the test and killed (by its id) when the test ends.
class Proceso {
public:
    Proceso(const std::string& programa, const std::vector<std::string>& argumentos)
    {
        std::vector<std::string> todos{programa};
        todos.insert(todos.end(), argumentos.begin(), argumentos.end());
        std::vector<char*> argv;
        for (auto& a : todos)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, programa.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
    }
    ~Proceso() { Mata(); }
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;

    pid_t Pid() const { return pid_; }
    void Mata()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};

// The programs a test's requests started publish on its private bus: end them by their id.
inline void MataProgramasDelBus()
{
    for (const auto& v : plataforma::ListaVentanas())
        if (v.pid > 0 && v.pid != getpid())
            kill(v.pid, SIGKILL);
}

inline std::vector<std::string> LeeLineas(const std::filesystem::path& fichero)
{
    std::vector<std::string> lineas;
    std::ifstream in(fichero);
    std::string l;
    while (std::getline(in, l))
        lineas.push_back(l);
    return lineas;
}

} // namespace prueba
