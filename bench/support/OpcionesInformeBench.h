#pragma once

// The report options dialog, accepted as soon as it runs (the report commands open it
// modally before they start).
#include "reports/formas/TFormConfInforme.h"

#include <QApplication>
#include <QTimer>

inline void AceptaOpcionesInforme()
{
    QTimer::singleShot(0, [] {
        if (auto* d = dynamic_cast<reports::TFormConfInforme*>(QApplication::activeModalWidget()))
            d->bitbtAceptarClick();
        else
            AceptaOpcionesInforme();
    });
}
