// Two designers on one projects folder whose file system gives no locks: this process
// saves a 200-plan project through the main window's Save while a second process, with
// a work folder of its own, starts, opens, deletes or saves in turn (the library calls
// of those commands: the folder probe and the project list read at start; the list read
// and Open of its own project; the list read and the deletion of a project; the save of
// its own 20-plan project and the list read that ends it).
// Argument 0: the other's command starts at a random instant of the save (the save's
// usual length measured first); 1: it runs whole at the instant before the swap.
// Argument 1: the file system swaps folders in one step (1) or not (0).
// Every save must end whole (its 200 plans, its own name and observations, nothing of
// another save) or with a message and the previous save as it was; the counters give how
// many of each, the other's failures, and the runs after which hidden folders were left in
// the projects folder. Each run is printed on standard error.
#include "mainwindow/TFormPrincipal.h"

#include "common/CopiasProyecto.h"
#include "common/EspacioTrabajo.h"
#include "common/FicherosProyecto.h"
#include "common/ListaProyectos.h"
#include "common/ProyectoActual.h"
#include "common/SondaDirectorio.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/InstanciaUnica.h"
#include "projectdb/AperturaProyecto.h"
#include "support/ProgramaBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

enum Accion { kArranque, kAbrir, kBorrar, kGuardar, kNumAcciones };
const char* const kNombresAcciones[] = {"start", "open", "delete", "save"};

int SinBloqueos(const fs::path&) { return ENOLCK; }

std::vector<::prueba::PlanoEnDisco> Planos(int n)
{
    std::vector<::prueba::PlanoEnDisco> planos;
    for (int i = 1; i <= n; ++i) {
        char fichero[16];
        std::snprintf(fichero, sizeof fichero, "PLN%06d", i);
        planos.push_back({fichero, "Planta " + std::to_string(i), 30});
    }
    return planos;
}

long Microsegundos(Reloj::duration d)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

// The second program: a process of its own, told what to do over a pipe.
class Colega {
public:
    explicit Colega(const fs::path& proys)
    {
        int orden[2];
        int respuesta[2];
        if (::pipe(orden) != 0 || ::pipe(respuesta) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(orden[1]);
            ::close(respuesta[0]);
            Ejecuta(proys, orden[0], respuesta[1]);
        }
        ::close(orden[0]);
        ::close(respuesta[1]);
        orden_ = orden[1];
        respuesta_ = respuesta[0];
        Espera(); // ready
    }
    ~Colega()
    {
        ::close(orden_);
        ::close(respuesta_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    Colega(const Colega&) = delete;
    Colega& operator=(const Colega&) = delete;

    void Pide(Accion accion, long retrasoUs)
    {
        const std::string linea = std::to_string(accion) + " " + std::to_string(retrasoUs) + "\n";
        [[maybe_unused]] const ssize_t n = ::write(orden_, linea.data(), linea.size());
    }
    // The command's code (0 done) and its length in microseconds.
    std::pair<int, long> Espera()
    {
        std::string linea;
        char c = 0;
        while (::read(respuesta_, &c, 1) == 1 && c != '\n')
            linea += c;
        int codigo = -99;
        long us = 0;
        std::sscanf(linea.c_str(), "%d %ld", &codigo, &us);
        return {codigo, us};
    }

private:
    [[noreturn]] static void Ejecuta(const fs::path& proys, int orden, int respuesta)
    {
        {
            ProgramaBench programa;
            common::CambiaDirProyectos(proys);
            common::PonPathProy(proys);
            plataforma::InyectaBloqueo(SinBloqueos);
            projectdb::AbreProyecto("Otra");
            auto responde = [&](int codigo, long us) {
                const std::string linea = std::to_string(codigo) + " " + std::to_string(us) + "\n";
                [[maybe_unused]] const ssize_t n = ::write(respuesta, linea.data(), linea.size());
            };
            responde(0, 0);
            std::string linea;
            char c = 0;
            while (::read(orden, &c, 1) == 1) {
                if (c != '\n') {
                    linea += c;
                    continue;
                }
                int accion = 0;
                long retraso = 0;
                std::sscanf(linea.c_str(), "%d %ld", &accion, &retraso);
                linea.clear();
                ::usleep(static_cast<useconds_t>(retraso));
                const Reloj::time_point t0 = Reloj::now();
                int codigo = 0;
                switch (accion) {
                case kArranque:
                    codigo = common::CompruebaDirectorio(proys);
                    common::ListaProyectosDir(proys);
                    break;
                case kAbrir:
                    common::ListaProyectosDir(proys);
                    codigo = projectdb::AbreProyecto("Otra");
                    break;
                case kBorrar:
                    common::ListaProyectosDir(proys);
                    codigo = common::BorraDirectorio(proys / "Borrable");
                    break;
                case kGuardar:
                    common::ObtenProyectoActual()->modificado = 1;
                    codigo = projectdb::GrabaProyecto();
                    if (codigo == 0 && common::CompruebaDirectorio(proys / "Otra") == 3)
                        codigo = 3;
                    if (codigo == 0)
                        codigo = projectdb::CopiaProyectoADir(proys / "Otra");
                    common::ListaProyectosDir(proys);
                    break;
                default:
                    break;
                }
                responde(codigo, Microsegundos(Reloj::now() - t0));
            }
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int orden_ = -1;
    int respuesta_ = -1;
};

std::string Lee(const fs::path& f)
{
    std::string s;
    plataforma::LeeFichero(f, s);
    return s;
}

void BM_GuardarConColegaSinBloqueos(benchmark::State& state)
{
    const bool antesDelCambio = state.range(0) == 1;
    const bool intercambio = state.range(1) == 1;
    CarpetaTemporalTest compartida;
    const fs::path proys = compartida / "PROYS";
    ::prueba::EscribeCarpetaProyecto(proys, "Otra", Planos(20));
    Colega colega(proys);

    ProgramaBench programa;
    common::CambiaDirProyectos(proys);
    common::PonPathProy(proys);
    plataforma::InyectaBloqueo(SinBloqueos);
    const fs::path dir = ::prueba::EscribeCarpetaProyecto(proys, "Obra", Planos(200));
    projectdb::AbreProyecto("Obra");
    mainwindow::TFormPrincipal ventana;
    const fs::path trabajo = common::ObtenDirTrabajo();

    int generacion = 0;
    // One save of the main window; true when it was told done.
    auto guarda = [&] {
        ++generacion;
        const std::string nombre = "gen " + std::to_string(generacion);
        common::ObtenProyectoActual()->nombre = nombre;
        common::ObtenProyectoActual()->modificado = 1;
        plataforma::EscribeFicheroAtomico(trabajo / "OBSERVACIONES.TXT", nombre);
        programa.dialogos->mensajes.clear();
        ventana.GuardarProClick();
        return common::ObtenProyectoActual()->modificado == 0 && programa.dialogos->mensajes.empty();
    };
    // The save's usual length.
    std::vector<long> solas;
    for (int i = 0; i < 3; ++i) {
        const Reloj::time_point t0 = Reloj::now();
        guarda();
        solas.push_back(Microsegundos(Reloj::now() - t0));
    }
    std::sort(solas.begin(), solas.end());
    const long duracion = solas[1];

    std::mt19937 azar(51);
    std::uniform_int_distribution<long> instante(0, duracion);
    Accion accion = kArranque;
    std::pair<int, long> respuesta;
    projectdb::InyectaRenombreCarpetas([&](const fs::path& origen, const fs::path& destino, unsigned modo) {
        if (modo == RENAME_EXCHANGE && !intercambio)
            return EINVAL;
        if (antesDelCambio && destino == dir && origen.filename().string().starts_with(".Obra.nueva")) {
            colega.Pide(accion, 0);
            respuesta = colega.Espera();
        }
        return ::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), modo) == 0 ? 0 : errno;
    });

    int enteros = 0, fallidos = 0, danados = 0, fallosColega = 0, sobrantes = 0, corrida = 0;
    for (auto _ : state) {
        accion = static_cast<Accion>(corrida % kNumAcciones);
        if (accion == kBorrar)
            ::prueba::EscribeCarpetaProyecto(proys, "Borrable", Planos(1));
        const auto previa = ContenidoCarpeta(dir);
        std::vector<std::string> esperados = common::FicherosDeCopia(trabajo);
        const long retraso = antesDelCambio ? 0 : instante(azar);
        if (!antesDelCambio)
            colega.Pide(accion, retraso);
        const Reloj::time_point t0 = Reloj::now();
        const bool guardado = guarda();
        const long us = Microsegundos(Reloj::now() - t0);
        state.SetIterationTime(static_cast<double>(us) / 1e6);
        if (!antesDelCambio)
            respuesta = colega.Espera();

        esperados.push_back("LUMPRES.DBF");
        esperados.push_back("OBSERVACIONES.TXT");
        std::sort(esperados.begin(), esperados.end());
        esperados.erase(std::unique(esperados.begin(), esperados.end()), esperados.end());
        const std::string nombre = "gen " + std::to_string(generacion);
        const bool entero = common::LeeNombreProyecto(dir / common::NombreFicheroProyecto()).value_or("") == nombre
                            && Lee(dir / "OBSERVACIONES.TXT") == nombre && common::FicherosDeCopia(dir) == esperados;
        const char* resultado = "DAMAGED";
        if (guardado && entero) {
            ++enteros;
            resultado = "whole";
        } else if (!guardado && ContenidoCarpeta(dir) == previa) {
            ++fallidos;
            resultado = "failed, previous save kept";
        } else {
            ++danados;
            if (!guardado && entero)
                resultado = "DAMAGED: told failed, yet the new save is in place";
            else if (guardado)
                resultado = "DAMAGED: told done, not whole";
        }
        fallosColega += respuesta.first != 0;
        size_t ocultas = 0;
        std::string nombresOcultas;
        for (const auto& e : fs::directory_iterator(proys))
            if (e.path().filename().string().starts_with('.')) {
                ++ocultas;
                nombresOcultas += " " + e.path().filename().string();
            }
        sobrantes += ocultas != 0;
        std::fprintf(stderr, "%s %s run %2d: other %-6s at %4ld ms (%4ld ms, code %d); save %4ld ms: %s, %zu plans%s\n",
                     antesDelCambio ? "before-swap" : "anywhere", intercambio ? "swap" : "two-moves", corrida + 1,
                     kNombresAcciones[accion], retraso / 1000, respuesta.second / 1000, respuesta.first, us / 1000,
                     resultado,
                     static_cast<size_t>(std::count_if(fs::directory_iterator(dir), fs::directory_iterator(),
                                                       [](const fs::directory_entry& e) {
                                                           return e.path().filename().string().starts_with("PLN");
                                                       })),
                     ocultas ? (", hidden folders left:" + nombresOcultas).c_str() : "");
        ++corrida;
    }
    projectdb::InyectaRenombreCarpetas({});
    plataforma::InyectaBloqueo({});
    state.counters["whole"] = enteros;
    state.counters["failed_kept"] = fallidos;
    state.counters["damaged"] = danados;
    state.counters["other_failed"] = fallosColega;
    state.counters["left_over"] = sobrantes;
    state.counters["alone_ms"] = static_cast<double>(duracion) / 1000;
}
BENCHMARK(BM_GuardarConColegaSinBloqueos)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);

} // namespace
