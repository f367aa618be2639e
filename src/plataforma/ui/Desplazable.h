#pragma once

#include <QFrame>
#include <QScrollArea>
#include <QString>

namespace plataforma {

// A frameless scroll area whose content follows its size down to the content's minimum:
// a window made smaller than its layout needs scrolls instead of laying controls one over another.
inline QScrollArea* Desplazable(QWidget* padre, const QString& nombre)
{
    auto* area = new QScrollArea(padre);
    area->setObjectName(nombre);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    return area;
}

} // namespace plataforma
