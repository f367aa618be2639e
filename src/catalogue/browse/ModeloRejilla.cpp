/*
 * Presents chosen columns of a query result under their own titles. PonColumnas ties each grid
 * column to a result column by field name, and data follows that link. The highlighted title and
 * the current row's mark are drawn by headerData from two stored numbers.
 */
#include "catalogue/browse/ModeloRejilla.h"

namespace catalogue {

void ModeloRejilla::PonColumnas(std::vector<Columna> columnas)
{
    beginResetModel();
    columnas_ = std::move(columnas);
    // The link holds for the result present now, so the columns have to be set again after a
    // result with other fields.
    for (Columna& c : columnas_)
        c.indice = ObtenResultado().IndiceCampo(c.campo);
    // The old number could point to a different column in the new list.
    resaltada_ = -1;
    endResetModel();
}

void ModeloRejilla::Resalta(int columna)
{
    resaltada_ = columna;
    // All titles are refreshed, since the former one must lose its colours too. The max avoids a
    // last section of -1 when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

int ModeloRejilla::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant ModeloRejilla::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= columnCount())
        return {};
    const int c = columnas_[indice.column()].indice;
    // The field is not in the result, so its cells stay empty.
    if (c < 0)
        return {};
    return DatoCelda(ObtenResultado().En(indice.row(), c), rol);
}

void ModeloRejilla::PonFilaActual(int fila)
{
    const int antes = actual_;
    actual_ = fila;
    // Both the row left and the row entered are redrawn; the old one may lie beyond a shorter
    // result.
    for (int f : {antes, fila})
        if (f >= 0 && f < rowCount())
            emit headerDataChanged(Qt::Vertical, f, f);
}

QVariant ModeloRejilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Vertical && seccion == actual_ && rol == Qt::DisplayRole)
        return QStringLiteral("\u25B6");
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < columnCount()) {
        if (rol == Qt::DisplayRole)
            return QString::fromStdString(columnas_[seccion].titulo);
        if (seccion == resaltada_ && rol == Qt::ForegroundRole)
            return QColor(Qt::white);
        if (seccion == resaltada_ && rol == Qt::BackgroundRole)
            return QColor(0, 0, 160);
        // Other roles stay empty here: the base class would number the result's columns, not the
        // grid's.
        return {};
    }
    return ModeloResultado::headerData(seccion, orientacion, rol);
}

bool EsTeclaNavegacion(int tecla)
{
    switch (tecla) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace catalogue
