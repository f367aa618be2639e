/*
 * Gives a widget the report font and background colour, which its child widgets inherit unless
 * they set their own.
 */
#include "reports/formas/AspectoFormas.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace reports {

void PonAspectoInforme(QWidget* w)
{
    QFont fuente(QStringLiteral("DejaVu Sans"));
    fuente.setPointSize(8);
    w->setFont(fuente);
    // Starts from the current palette to keep its other colours.
    QPalette fondo = w->palette();
    fondo.setColor(QPalette::Window, QColor(220, 224, 226));
    w->setPalette(fondo);
    w->setAutoFillBackground(true);
}

} // namespace reports
