/*
 * Serves a result set held in memory to Qt's table views, one record per row and one field per
 * column. PonResultado replaces the whole set; the other methods read it when a view asks, and
 * DatoCelda turns each value into what a role needs.
 */
#include "plataforma/ui/ModeloResultado.h"

namespace plataforma {

void ModeloResultado::PonResultado(Resultado resultado)
{
    // The swap sits between the two reset calls so that views drop their old indexes and counts.
    beginResetModel();
    resultado_ = std::move(resultado);
    endResetModel();
}

int ModeloResultado::rowCount(const QModelIndex& padre) const
{
    // Cells have no children in a table, so a valid parent has no rows.
    return padre.isValid() ? 0 : resultado_.NumRegistros();
}

int ModeloResultado::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : resultado_.NumCampos();
}

QVariant ModeloResultado::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= columnCount())
        return {};
    return DatoCelda(resultado_.En(indice.row(), indice.column()), rol);
}

QVariant ModeloResultado::DatoCelda(const Valor& v, int rol)
{
    if (rol == Qt::DisplayRole) {
        if (v.EsNulo())
            return {};
        // Numbers stay numeric in the variant instead of becoming text.
        if (v.EsEntero())
            return QVariant::fromValue(static_cast<qlonglong>(v.ComoEntero()));
        if (v.EsReal())
            return v.ComoReal();
        return QString::fromStdString(v.ComoTexto());
    }
    if (rol == Qt::TextAlignmentRole && (v.EsEntero() || v.EsReal()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloResultado::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (rol != Qt::DisplayRole)
        return {};
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < resultado_.NumCampos())
        return QString::fromStdString(resultado_.NombreCampo(seccion));
    // Rows are numbered from 1: section 0 shows 1.
    if (orientacion == Qt::Vertical)
        return seccion + 1;
    return {};
}

} // namespace plataforma
