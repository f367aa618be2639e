// Entry of the window benchmarks: widgets run offscreen, numbers use the C locale as in
// the programs, and no dialog reaches a person (the seam without user interface).
#include "plataforma/base/Numeros.h"
#include "support/Pintados.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    plataforma::FijaLocaleNumerico();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark that measured no paint fails the run.
    return bench::HuboFallos() ? 1 : 0;
}
