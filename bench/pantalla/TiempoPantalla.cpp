// The time a user waits in the real programs, from an action to the picture on screen,
// under an X server (Xvfb). The screen, or a zone of it, is read over shared memory about
// every millisecond from just before the action; the figure is the time until it last
// changed before staying still for the quiet time, or (--primero) until it first changed.
//
//   tiempo_pantalla [--zona x,y,w,h] [--quieto ms] [--max ms] [--primero]
//                   [--tecla NAME [--sujeta ms]] [--clic x,y] [--sonda x,y --zona-sonda x,y,w,h]
//                   [-- program args...]
//
// The action is a key pressed and released after --sujeta ms (as a person's finger), a
// click, or a program started (the program is left running). With --sonda, once the zone
// first changed the pointer moves there, and the time until the probe's zone changes (the
// program answered the move: it no longer works for the action) is given as listo_ms.
// Prints one line:
//   ms=<time> primero_ms=<first change> cambios=<changes seen> sin_cambio=<0|1> listo_ms=<ms> pid=<program>
#include "support/PantallaX.h"

#include <X11/extensions/XTest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;

double Ms(Reloj::time_point desde, Reloj::time_point hasta)
{
    return std::chrono::duration<double, std::milli>(hasta - desde).count();
}

[[noreturn]] void Uso()
{
    std::fprintf(stderr, "usage: tiempo_pantalla [--zona x,y,w,h] [--quieto ms] [--max ms] [--primero] "
                         "[--tecla NAME [--sujeta ms]] [--clic x,y] [-- program args...]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    int zona[4] = { 0, 0, 0, 0 };
    double quieto = 700, maximo = 10000, sujeta = 80;
    bool primero = false;
    std::string tecla;
    int clic[2] = { -1, -1 };
    int sonda[2] = { -1, -1 };
    int zonaSonda[4] = { 0, 0, 0, 0 };
    std::vector<char*> programa;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto valor = [&] { return i + 1 < argc ? argv[++i] : (Uso(), nullptr); };
        if (a == "--zona" && std::sscanf(valor(), "%d,%d,%d,%d", &zona[0], &zona[1], &zona[2], &zona[3]) == 4) {
        } else if (a == "--quieto")
            quieto = std::atof(valor());
        else if (a == "--max")
            maximo = std::atof(valor());
        else if (a == "--sujeta")
            sujeta = std::atof(valor());
        else if (a == "--primero")
            primero = true;
        else if (a == "--tecla")
            tecla = valor();
        else if (a == "--clic" && std::sscanf(valor(), "%d,%d", &clic[0], &clic[1]) == 2) {
        } else if (a == "--sonda" && std::sscanf(valor(), "%d,%d", &sonda[0], &sonda[1]) == 2) {
        } else if (a == "--zona-sonda"
                   && std::sscanf(valor(), "%d,%d,%d,%d", &zonaSonda[0], &zonaSonda[1], &zonaSonda[2], &zonaSonda[3]) == 4) {
        } else if (a == "--") {
            programa.assign(argv + i + 1, argv + argc);
            break;
        } else
            Uso();
    }
    if (tecla.empty() && clic[0] < 0 && programa.empty())
        Uso();
    programa.push_back(nullptr);

    Display* d = XOpenDisplay(nullptr);
    if (!d || !XShmQueryExtension(d)) {
        std::fprintf(stderr, "tiempo_pantalla: no X display with shared memory\n");
        return 2;
    }
    bench::PantallaX pantalla(d, zona[0], zona[1], zona[2], zona[3]);
    pantalla.Cambia();
    const bool conSonda = sonda[0] >= 0 && zonaSonda[2] > 0 && zonaSonda[3] > 0;
    bench::PantallaX pantallaSonda(d, zonaSonda[0], zonaSonda[1], conSonda ? zonaSonda[2] : 1, conSonda ? zonaSonda[3] : 1);
    pantallaSonda.Cambia();

    const KeyCode codigo = tecla.empty() ? 0 : XKeysymToKeycode(d, XStringToKeysym(tecla.c_str()));
    if (!tecla.empty() && codigo == 0) {
        std::fprintf(stderr, "tiempo_pantalla: no key %s\n", tecla.c_str());
        return 2;
    }
    if (clic[0] >= 0) {
        XTestFakeMotionEvent(d, -1, clic[0], clic[1], CurrentTime);
        XSync(d, False);
    }

    const Reloj::time_point inicio = Reloj::now();
    pid_t pid = 0;
    if (codigo) {
        XTestFakeKeyEvent(d, codigo, True, CurrentTime);
        XFlush(d);
    }
    if (clic[0] >= 0) {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, 20);
        XFlush(d);
    }
    if (programa.size() > 1 && posix_spawnp(&pid, programa[0], nullptr, nullptr, programa.data(), environ) != 0) {
        std::perror("tiempo_pantalla");
        return 2;
    }

    bool suelta = codigo != 0;
    Reloj::time_point primerCambio {}, ultimoCambio {}, listo {};
    int cambios = 0;
    bool sondeando = false;
    for (;;) {
        const Reloj::time_point ahora = Reloj::now();
        if (sondeando && pantallaSonda.Cambia()) {
            listo = ahora;
            sondeando = false;
        }
        if (suelta && Ms(inicio, ahora) >= sujeta) {
            XTestFakeKeyEvent(d, codigo, False, CurrentTime);
            XFlush(d);
            suelta = false;
        }
        if (pantalla.Cambia()) {
            if (cambios++ == 0) {
                primerCambio = ahora;
                if (conSonda) {
                    XTestFakeMotionEvent(d, -1, sonda[0], sonda[1], CurrentTime);
                    XFlush(d);
                    sondeando = true;
                }
            }
            ultimoCambio = ahora;
            if (primero)
                break;
        }
        if (Ms(inicio, ahora) > maximo || (cambios > 0 && !suelta && !sondeando && Ms(ultimoCambio, ahora) > quieto))
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (suelta) {
        XTestFakeKeyEvent(d, codigo, False, CurrentTime);
        XFlush(d);
    }
    if (pid > 0)
        waitpid(pid, nullptr, WNOHANG);
    std::printf("ms=%.1f primero_ms=%.1f cambios=%d sin_cambio=%d listo_ms=%.1f pid=%d\n",
                cambios ? Ms(inicio, primero ? primerCambio : ultimoCambio) : -1.0,
                cambios ? Ms(inicio, primerCambio) : -1.0, cambios, cambios == 0,
                listo == Reloj::time_point {} ? -1.0 : Ms(inicio, listo), static_cast<int>(pid));
    // The display closes with the program, after the shared memory is let go.
    return cambios ? 0 : 1;
}
