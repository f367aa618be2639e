#pragma once

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace plataforma {

// Widens each column of a grid that is narrower than its title in bold with the sort mark
// beside it, in the language now loaded; wider columns keep their width.
inline void AnchoParaTitulos(QTableView* rejilla, int marcaOrden)
{
    QHeaderView* cabecera = rejilla->horizontalHeader();
    const QAbstractItemModel* modelo = rejilla->model();
    if (!modelo)
        return;
    const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
    for (int c = 0; c < modelo->columnCount(); ++c) {
        const QVariant fuente = modelo->headerData(c, Qt::Horizontal, Qt::FontRole);
        QFont f = fuente.canConvert<QFont>() ? fuente.value<QFont>() : cabecera->font();
        f.setBold(true);
        const QString titulo = modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int ancho = QFontMetrics(f).horizontalAdvance(titulo) + margen + marcaOrden;
        if (!titulo.isEmpty() && cabecera->sectionSize(c) < ancho)
            rejilla->setColumnWidth(c, ancho);
    }
}

// A grid never shorter than its head and the given number of rows.
inline void AltoParaFilas(QTableView* rejilla, int filas)
{
    // The head may have no sections yet: its height follows from its font.
    const QHeaderView* cabecera = rejilla->horizontalHeader();
    const int alto = std::max(cabecera->sizeHint().height(),
                              QFontMetrics(cabecera->font()).height()
                                  + 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera) + 2);
    rejilla->setMinimumHeight(alto + filas * rejilla->verticalHeader()->defaultSectionSize() + 2 * rejilla->frameWidth());
}

} // namespace plataforma
