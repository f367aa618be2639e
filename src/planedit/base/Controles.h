#pragma once

#include "common/Textos.h"

#include <QString>
#include <QWidget>

namespace planedit {

// A message of the table for a widget.
inline QString Texto(int id) { return QString::fromStdString(common::TextoPorId(id)); }

// A control placed as the form lays it out.
template <class W> W* Crea(QWidget* padre, const char* nombre, int x, int y, int w, int h)
{
    auto* c = new W(padre);
    c->setObjectName(nombre);
    c->setGeometry(x, y, w, h);
    return c;
}

} // namespace planedit
