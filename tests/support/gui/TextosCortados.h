#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace prueba_textos {

inline QString SinAtajo(QString t)
{
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return t;
}

inline int AnchoTexto(const QFont& fuente, const QString& texto)
{
    int ancho = 0;
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        ancho = std::max(ancho, QFontMetrics(fuente).horizontalAdvance(linea));
    return ancho;
}

// A control by its object name, or by its class when it has none.
inline std::string NombreControl(const QWidget* w)
{
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString();
}

inline std::string Nombre(const QWidget* w, const QString& texto, int ancho, int necesario)
{
    return NombreControl(w) + " \"" + texto.toStdString() + "\" (" + std::to_string(ancho) + " < "
           + std::to_string(necesario) + ")";
}

inline std::string NombreTapado(const QWidget* w, const QString& texto, const std::string& encima)
{
    return NombreControl(w) + " \"" + texto.toStdString() + "\" under " + encima;
}

// A text that cannot be whole shows its whole in the tooltip.
inline bool EnPista(const QString& pista, const QString& texto)
{
    return !texto.isEmpty() && pista.contains(texto);
}

// The name of a sibling shown over the part `zona` (in the parent's coordinates) of `w`, or
// an empty text: a text under another control is cut as well.
inline std::string Tapado(const QWidget* w, const QRect& zona)
{
    const QWidget* padre = w->parentWidget();
    if (!padre)
        return {};
    const QObjectList& hermanos = padre->children();
    for (qsizetype i = hermanos.indexOf(const_cast<QWidget*>(w)) + 1; i < hermanos.size(); ++i) {
        const auto* h = qobject_cast<const QWidget*>(hermanos[i]);
        if (h && h->isVisible() && !h->isWindow() && h->geometry().intersects(zona))
            return NombreControl(h);
    }
    return {};
}

// Whether part of `zona` (in the parent's coordinates) of `w` is not on screen: cut by the
// edge of a parent or covered by another control.
inline bool Recortado(const QWidget* w, const QRect& zona)
{
    return !(QRegion(zona.translated(-w->pos())) - w->visibleRegion()).isEmpty();
}

// Where a line of `ancho` pixels stands inside `caja` with that alignment, one line high.
inline QRect ZonaTexto(const QWidget* w, Qt::Alignment alineacion, int ancho, const QRect& caja)
{
    const QRect r = QStyle::alignedRect(w->layoutDirection(), alineacion, QSize(ancho, w->fontMetrics().height()), caja);
    return r.translated(w->pos());
}

} // namespace prueba_textos

// The texts under `raiz`, as it is laid out now, that do not show whole: labels, buttons,
// check boxes, radio buttons, group titles and the column heads of grids. A text cut on
// purpose shows its whole in its tooltip.
inline std::vector<std::string> TextosCortados(QWidget& raiz)
{
    using namespace prueba_textos;
    std::vector<std::string> cortados;
    // A widget inside a folded panel (a strip a few pixels wide) shows nothing at all.
    auto visible = [&raiz](const QWidget* w) {
        if (!w->isVisibleTo(&raiz) || w->visibleRegion().isEmpty())
            return false;
        for (const QWidget* p = w; p && p != &raiz; p = p->parentWidget())
            if (p->width() <= 8)
                return false;
        return true;
    };

    for (const QLabel* l : raiz.findChildren<QLabel*>()) {
        if (!visible(l) || l->text().isEmpty() || !l->pixmap().isNull() || EnPista(l->toolTip(), l->text()))
            continue;
        const QString texto = l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()) ? QString() : l->text();
        if (texto.isEmpty())
            continue;
        const QRect cr = l->contentsRect();
        const int margen = l->margin() * 2 + std::max(l->indent(), 0);
        if (l->wordWrap()) {
            const int alto = l->heightForWidth(l->width());
            if (alto > l->height())
                cortados.push_back(Nombre(l, texto, l->height(), alto) + " high");
            // A short line of a text given in lines is not broken in two.
            for (const QString& linea : texto.contains(QLatin1Char('\n')) ? texto.split(QLatin1Char('\n')) : QStringList()) {
                const int ancho = AnchoTexto(l->font(), linea) + margen;
                if (ancho <= 400 && cr.width() < ancho)
                    cortados.push_back(Nombre(l, linea, cr.width(), ancho) + " broken");
            }
        } else {
            const int necesario = AnchoTexto(l->font(), texto) + margen;
            if (cr.width() < necesario)
                cortados.push_back(Nombre(l, texto, cr.width(), necesario));
            else if (!texto.contains(QLatin1Char('\n'))) {
                const QRect zona = ZonaTexto(l, QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
                                             necesario - margen, cr.adjusted(l->margin(), 0, -l->margin(), 0));
                if (const std::string encima = Tapado(l, zona); !encima.empty())
                    cortados.push_back(NombreTapado(l, texto, encima));
                else if (Recortado(l, zona))
                    cortados.push_back(NombreTapado(l, texto, "the edge of its parent"));
            }
        }
    }

    for (const QAbstractButton* b : raiz.findChildren<QAbstractButton*>()) {
        if (!visible(b) || b->text().isEmpty() || EnPista(b->toolTip(), SinAtajo(b->text())))
            continue;
        const bool opcion = qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b);
        int necesario = 0;
        if (opcion) {
            necesario = b->sizeHint().width();
        } else {
            const auto* t = qobject_cast<const QToolButton*>(b);
            if (t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            const int marco = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            necesario = AnchoTexto(b->font(), SinAtajo(b->text())) + icono + 2 * marco + 2;
        }
        if (b->width() < necesario)
            cortados.push_back(Nombre(b, SinAtajo(b->text()), b->width(), necesario));
        else {
            const QRect zona = ZonaTexto(b, opcion ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, necesario, b->rect());
            if (const std::string encima = opcion ? Tapado(b, zona) : std::string(); !encima.empty())
                cortados.push_back(NombreTapado(b, SinAtajo(b->text()), encima));
            else if (Recortado(b, zona))
                cortados.push_back(NombreTapado(b, SinAtajo(b->text()), "the edge of its parent or another control"));
        }
    }

    for (const QGroupBox* g : raiz.findChildren<QGroupBox*>()) {
        if (!visible(g) || g->title().isEmpty())
            continue;
        QFont f = g->font();
        const int necesario = AnchoTexto(f, SinAtajo(g->title())) + 12 + (g->isCheckable() ? 20 : 0);
        if (g->width() < necesario)
            cortados.push_back(Nombre(g, SinAtajo(g->title()), g->width(), necesario));
    }

    for (const QAbstractItemView* v : raiz.findChildren<QAbstractItemView*>()) {
        const QHeaderView* h = nullptr;
        if (const auto* t = qobject_cast<const QTableView*>(v))
            h = t->horizontalHeader();
        else if (const auto* t = qobject_cast<const QTreeView*>(v))
            h = t->header();
        if (!visible(v) || !h || h->isHidden() || !v->model())
            continue;
        const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
                continue;
            const QString texto = v->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
            if (texto.isEmpty() || EnPista(v->model()->headerData(s, Qt::Horizontal, Qt::ToolTipRole).toString(), texto))
                continue;
            const QVariant fuente = v->model()->headerData(s, Qt::Horizontal, Qt::FontRole);
            const QFont f = fuente.canConvert<QFont>() ? fuente.value<QFont>() : h->font();
            const int necesario = AnchoTexto(f, texto) + margen;
            if (h->sectionSize(s) < necesario)
                cortados.push_back(Nombre(v, texto, h->sectionSize(s), necesario) + " head");
        }
    }

    // The captions of tabs; a bar of the style's own pads each caption as the style asks.
    for (const QTabBar* t : raiz.findChildren<QTabBar*>()) {
        if (!visible(t))
            continue;
        const bool vertical = t->shape() == QTabBar::RoundedWest || t->shape() == QTabBar::RoundedEast ||
                              t->shape() == QTabBar::TriangularWest || t->shape() == QTabBar::TriangularEast;
        const int relleno = typeid(*t) == typeid(QTabBar) ? t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t) : 0;
        for (int i = 0; i < t->count(); ++i) {
            const QString texto = SinAtajo(t->tabText(i));
            if (!t->isTabVisible(i) || texto.isEmpty() || EnPista(t->tabToolTip(i), texto))
                continue;
            const int icono = t->tabIcon(i).isNull() ? 0 : t->iconSize().width() + 4;
            const int necesario = AnchoTexto(t->font(), texto) + icono + relleno;
            const QRect r = t->tabRect(i);
            if ((vertical ? r.height() : r.width()) < necesario)
                cortados.push_back(Nombre(t, texto, vertical ? r.height() : r.width(), necesario) + " tab");
        }
    }
    return cortados;
}

// TextosCortados on every page of every tab widget under `raiz` in turn, each text once;
// the pages shown before are shown again on return.
inline std::vector<std::string> TextosCortadosEnCadaPagina(QWidget& raiz)
{
    std::vector<std::string> cortados;
    auto anota = [&] {
        QApplication::processEvents();
        for (std::string& c : TextosCortados(raiz))
            if (std::find(cortados.begin(), cortados.end(), c) == cortados.end())
                cortados.push_back(std::move(c));
    };
    anota();
    for (QTabWidget* pestanas : raiz.findChildren<QTabWidget*>()) {
        const int antes = pestanas->currentIndex();
        for (int p = 0; p < pestanas->count(); ++p)
            if (pestanas->isTabVisible(p) && p != antes) {
                pestanas->setCurrentIndex(p);
                anota();
            }
        pestanas->setCurrentIndex(antes);
    }
    QApplication::processEvents();
    return cortados;
}
