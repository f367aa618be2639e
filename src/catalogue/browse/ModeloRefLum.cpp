/*
 * Shows a snapshot of the exchange file's rows in a table view. PonFilas replaces the rows
 * together with the catalogue's own identification, which data compares with each row to choose
 * its colour. The model never reads the file, so its owner has to load the rows again after a
 * change.
 */
#include "catalogue/browse/ModeloRefLum.h"

#include "catalogue/core/TextosIdioma.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Texto1252.h"

#include <QBrush>

namespace catalogue {

void ModeloRefLum::PonFilas(std::vector<FilaVistaRefLum> filas, std::string identificacion)
{
    // The reset makes views drop their indexes, so the current row has to be set again afterwards.
    beginResetModel();
    filas_ = std::move(filas);
    identificacion_ = std::move(identificacion);
    endResetModel();
}

int ModeloRefLum::Busca(const std::string& referencia, const std::string& codigos) const
{
    for (size_t i = 0; i < filas_.size(); ++i)
        if (plataforma::IgualesSinMayusculas(filas_[i].Referencia, referencia) &&
            plataforma::IgualesSinMayusculas(filas_[i].Codigos, codigos))
            return static_cast<int>(i);
    return -1;
}

int ModeloRefLum::rowCount(const QModelIndex& padre) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloRefLum::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : 3;
}

QVariant ModeloRefLum::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= rowCount())
        return {};
    const FilaVistaRefLum& f = filas_[static_cast<size_t>(indice.row())];
    // Black for this catalogue's rows, red for the others, including those with no catalogue.
    if (rol == Qt::ForegroundRole)
        return QBrush(f.Catalogo == identificacion_ ? Qt::black : Qt::red);
    if (rol == Qt::BackgroundRole)
        return QBrush(Qt::white);
    if (rol != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case 0:
        return QString::number(f.Utilizadas);
    case 1:
        return QString::fromStdString(f.Referencia);
    // Column 2, the flux, written with the system's separators.
    default:
        return QString::fromStdString(common::NumeroComoTexto(f.LumenEmerg, common::SeparadoresSistema()));
    }
}

QVariant ModeloRefLum::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion > 2)
        return {};
    // Columns 0, 1 and 2 take texts 213, 214 and 215.
    return QString::fromStdString(TextoIdioma(213 + seccion));
}

} // namespace catalogue
