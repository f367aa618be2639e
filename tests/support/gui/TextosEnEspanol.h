#pragma once

#include "common/TablaTextos.h"
#include "common/Textos.h"
#include "gui/TextosCortados.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace prueba_textos {

// The Spanish text of the message table that `texto` shows although the texts in effect say
// otherwise: the whole text, or a part of it when that part is a phrase of its own (a
// composed entry such as "Catálogo (No disponible)"). Empty when there is none.
inline std::string EspanolQueQueda(const QString& texto)
{
    const std::string t = SinAtajo(texto).toStdString();
    if (t.empty())
        return {};
    for (const common::TextoFijo& f : common::TablaTextosEspanol()) {
        const std::string espanol = f.texto;
        if (espanol.empty() || common::TextoPorId(f.id) == espanol)
            continue;
        if (t == espanol || (espanol.size() >= 8 && espanol.find(' ') != std::string::npos &&
                             t.find(espanol) != std::string::npos))
            return espanol;
    }
    return {};
}

} // namespace prueba_textos

// The texts under `raiz` shown now that are still the Spanish ones of the message table while
// another language is in effect: labels, buttons, group titles, tabs, the entries of drop-down
// lists, the column heads of grids and every hint. Each line names the control. The controls
// named in `datos` show the user's data (a project named in Spanish keeps its name).
inline std::vector<std::string> TextosEnEspanol(QWidget& raiz, const std::vector<QString>& datos = {})
{
    using namespace prueba_textos;
    std::vector<std::string> quedan;
    auto anota = [&quedan, &datos](const QWidget* w, const QString& texto, const char* que) {
        if (std::find(datos.begin(), datos.end(), w->objectName()) != datos.end())
            return;
        if (const std::string e = EspanolQueQueda(texto); !e.empty())
            quedan.push_back(NombreControl(w) + " " + que + " \"" + texto.toStdString() + "\"");
    };
    for (QWidget* w : raiz.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&raiz))
            continue;
        anota(w, w->toolTip(), "hint");
        if (const auto* l = qobject_cast<const QLabel*>(w))
            anota(w, l->text(), "text");
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            anota(w, b->text(), "text");
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            anota(w, g->title(), "title");
        else if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                anota(w, c->itemText(i), "entry");
        else if (const auto* t = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) {
                anota(w, t->tabText(i), "tab");
                anota(w, t->tabToolTip(i), "tab hint");
            }
        else if (const auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model())
            for (int s = 0; s < v->model()->columnCount(); ++s)
                anota(w, v->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString(), "head");
    }
    return quedan;
}
