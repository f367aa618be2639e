/*
 * Counts the living PintadoAplazado objects and, when the last one ends, asks each window noted
 * meanwhile for one update.
 */
#include "planedit/base/PintadoAplazado.h"

#include "planedit/base/TFormVenEdicion.h"

#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace planedit {

namespace {

int aplazamientos = 0;

// The windows that were asked to paint while painting was put off.
std::vector<QPointer<TFormVenEdicion>>& Aplazadas()
{
    static std::vector<QPointer<TFormVenEdicion>> ventanas;
    return ventanas;
}

} // namespace

PintadoAplazado::PintadoAplazado()
{
    ++aplazamientos;
}

PintadoAplazado::~PintadoAplazado()
{
    if (--aplazamientos > 0)
        return;
    // The list is emptied before any update, so windows noted from then on start a new one.
    // QPointer turns null when its window is destroyed, and such entries are skipped.
    const std::vector<QPointer<TFormVenEdicion>> ventanas = std::exchange(Aplazadas(), {});
    for (const QPointer<TFormVenEdicion>& v : ventanas)
        if (v)
            v->update();
}

bool PintadoAplazado::Activo()
{
    return aplazamientos > 0;
}

void PintadoAplazado::Anota(TFormVenEdicion& ventana)
{
    std::vector<QPointer<TFormVenEdicion>>& v = Aplazadas();
    if (std::find(v.begin(), v.end(), &ventana) == v.end())
        v.emplace_back(&ventana);
}

} // namespace planedit
