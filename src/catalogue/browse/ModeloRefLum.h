#pragma once

#include "catalogue/browse/IntercambioRefLum.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace catalogue {

// The exchange grid's model: uses, reference and emergency flux of each row; the rows of
// other catalogues in red.
class ModeloRefLum : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void PonFilas(std::vector<FilaVistaRefLum> filas, std::string identificacion);
    const std::vector<FilaVistaRefLum>& Filas() const { return filas_; }
    // The row of that reference and codes (ignoring case); -1 for none.
    int Busca(const std::string& referencia, const std::string& codigos) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

private:
    std::vector<FilaVistaRefLum> filas_;
    std::string identificacion_;
};

} // namespace catalogue
