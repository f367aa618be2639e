/*
 * Checks that a timed window really painted, by counting its paint events through an event filter.
 * A window never exposed or a count below the minimum sets one flag, which stays set until the
 * process ends and is read through HuboFallos.
 */
#include "support/Pintados.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <string>

namespace bench {

namespace {

bool fallos = false;

} // namespace

void MuestraExpuesta(QWidget& ventana)
{
    ventana.show();
    if (!QTest::qWaitForWindowExposed(ventana.window())) {
        std::fprintf(stderr, "the window was never exposed: nothing it paints would be measured\n");
        fallos = true;
    }
}

CuentaPintados::CuentaPintados(QWidget& ventana)
{
    // Qt drops the filter when this object is destroyed, so counting ends with it.
    ventana.installEventFilter(this);
}

bool CuentaPintados::eventFilter(QObject*, QEvent* evento)
{
    if (evento->type() == QEvent::Paint)
        ++pintados_;
    // Returning true would swallow the event and the window would paint nothing.
    return false;
}

void ExigePintados(benchmark::State& state, const CuentaPintados& cuenta, int64_t minimo)
{
    state.counters["pintados"] = static_cast<double>(cuenta.Pintados());
    if (cuenta.Pintados() >= minimo)
        return;
    fallos = true;
    const std::string texto = "the window painted " + std::to_string(cuenta.Pintados()) + " times, not at least "
                              + std::to_string(minimo) + ": the time measured no paint";
    state.SkipWithError(texto.c_str());
}

bool HuboFallos()
{
    return fallos;
}

} // namespace bench
