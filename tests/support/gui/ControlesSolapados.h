#pragma once

#include "gui/TextosCortados.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>

#include <string>
#include <vector>

namespace prueba_controles {

// What a user sees or works: buttons, edits, lists, groups, texts and tab strips.
inline bool EsControl(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty() || !l->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w)) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabBar*>(w);
}

// A part of a compound control (a grid's heads, a combo's line, a tab strip's arrows) is
// that control's own business.
inline bool DentroDeCompuesto(const QWidget* w, const QWidget* raiz)
{
    for (const QWidget* p = w->parentWidget(); p && p != raiz; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QTextEdit*>(p))
            return true;
    return false;
}

// A control inside a folded panel (a strip narrower than a splitter's handle) shows nothing.
inline bool EnPanelPlegado(const QWidget* w, const QWidget* raiz)
{
    for (const QWidget* p = w->parentWidget(); p && p != raiz; p = p->parentWidget())
        if (p->width() < 8)
            return true;
    return false;
}

// The scroll area whose viewport `w` is, or null.
inline const QScrollArea* AreaDeVista(const QWidget* w)
{
    const auto* area = w->parentWidget() ? qobject_cast<const QScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w ? area : nullptr;
}

// The visible controls under `raiz`, each with the part of it on screen (in `raiz`'s
// coordinates): cut by every ancestor.
struct ControlVisto {
    const QWidget* w;
    QRect visto;
};

inline std::vector<ControlVisto> ControlesVistos(const QWidget& raiz)
{
    std::vector<ControlVisto> vistos;
    for (const QWidget* w : raiz.findChildren<QWidget*>()) {
        if (!EsControl(w) || !w->isVisibleTo(&raiz) || w->isWindow() || DentroDeCompuesto(w, &raiz) ||
            EnPanelPlegado(w, &raiz))
            continue;
        QRect visto(w->mapTo(&raiz, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != &raiz; p = p->parentWidget())
            visto &= QRect(p->mapTo(&raiz, QPoint(0, 0)), p->size());
        if (!visto.isEmpty())
            vistos.push_back({w, visto});
    }
    return vistos;
}

inline bool Ancestro(const QWidget* a, const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

} // namespace prueba_controles

// The pairs of controls under `raiz`, as it is laid out now, drawn one over the other
// (neither holding the other).
inline std::vector<std::string> ControlesSolapados(const QWidget& raiz)
{
    using namespace prueba_controles;
    const std::vector<ControlVisto> vistos = ControlesVistos(raiz);
    std::vector<std::string> solapados;
    for (size_t i = 0; i < vistos.size(); ++i)
        for (size_t j = i + 1; j < vistos.size(); ++j) {
            const ControlVisto& a = vistos[i];
            const ControlVisto& b = vistos[j];
            if (Ancestro(a.w, b.w) || Ancestro(b.w, a.w) || !a.visto.intersects(b.visto))
                continue;
            solapados.push_back(prueba_textos::NombreControl(a.w) + " over " + prueba_textos::NombreControl(b.w));
        }
    return solapados;
}

// The controls under `raiz` that lie partly beyond an edge of a parent where no scroll
// bar can bring them into view: a command there cannot be reached whole.
inline std::vector<std::string> ControlesFueraDeVista(const QWidget& raiz)
{
    using namespace prueba_controles;
    std::vector<std::string> fuera;
    for (const QWidget* w : raiz.findChildren<QWidget*>()) {
        if (!EsControl(w) || !w->isVisibleTo(&raiz) || w->isWindow() || DentroDeCompuesto(w, &raiz) ||
            EnPanelPlegado(w, &raiz))
            continue;
        QRect r(w->mapTo(&raiz, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect a(p->mapTo(&raiz, QPoint(0, 0)), p->size());
            if (const QScrollArea* area = AreaDeVista(p)) {
                // A scroll bar brings any part into view along its direction.
                if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                    r = QRect(a.left(), r.top(), a.width(), r.height());
                if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                    r = QRect(r.left(), a.top(), r.width(), a.height());
            }
            if (!a.contains(r)) {
                fuera.push_back(prueba_textos::NombreControl(w) + " beyond " + prueba_textos::NombreControl(p));
                break;
            }
            if (p == &raiz)
                break;
        }
    }
    return fuera;
}
