#pragma once

// Qt skips repaint() of a window that was shown but never exposed, so a window benchmark
// that does not wait for exposure times the view update alone. These helpers put a window
// on show and count the paints it receives, so that a benchmark whose paint did not run
// fails instead of reporting the time of nothing.
#include <benchmark/benchmark.h>

#include <QObject>

#include <cstdint>

class QWidget;

namespace bench {

// Shows the window and waits until it is exposed; a window that never is fails the program.
void MuestraExpuesta(QWidget& ventana);

// Counts the paint events the window receives from its making on.
class CuentaPintados : public QObject {
public:
    explicit CuentaPintados(QWidget& ventana);
    int64_t Pintados() const { return pintados_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int64_t pintados_ = 0;
};

// The paint count as the benchmark's counter; fewer than `minimo` paints is an error of the
// benchmark and of the whole run (its exit status).
void ExigePintados(benchmark::State& state, const CuentaPintados& cuenta, int64_t minimo);

// Whether a check above failed in this run.
bool HuboFallos();

} // namespace bench
