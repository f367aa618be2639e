#pragma once

class QWidget;

namespace reports {

// The report windows' look: Verdana 8 (DejaVu Sans here) on RGB 220, 224, 226.
void PonAspectoInforme(QWidget* w);

} // namespace reports
