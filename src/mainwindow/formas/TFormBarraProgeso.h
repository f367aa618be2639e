#pragma once

#include "projectdb/Regenera.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace mainwindow {

// The progress window of long operations. Callers set the bar's range and step
// themselves, or use it through projectdb::BarraProgreso.
class TFormBarraProgeso : public QDialog, public projectdb::BarraProgreso {
public:
    explicit TFormBarraProgeso(QWidget* owner);

    // One step of the bar per unit of work, from 0 to `maximo`; shows the window.
    void Muestra(int maximo) override;
    // Label text, one step further, painted at once.
    void Avanza(const std::string& texto) override;

    QProgressBar* ProgressBar1;
    QLabel* Label1;
};

// Makes the database layers show this window for their long work (owned by the
// active window).
void InstalaBarraProgresoVentana();

} // namespace mainwindow
