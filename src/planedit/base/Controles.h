#pragma once

#include "common/Textos.h"

#include <QLineEdit>
#include <QRect>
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

// The plan's number boxes: no longer than the text buffer behind them.
inline QLineEdit* EditNumero(QWidget* padre, const char* nombre, QRect sitio)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setGeometry(sitio);
    e->setMaxLength(1023);
    return e;
}

} // namespace planedit
