#pragma once

#include "plataforma/bd/Resultado.h"

#include <QAbstractTableModel>

namespace plataforma {

// Read-only table model over a materialised result set, for the data-aware grids.
// Column headers are the field names; NULL shows as an empty cell.
class ModeloResultado : public QAbstractTableModel
{
public:
    explicit ModeloResultado(QObject* padre = nullptr) : QAbstractTableModel(padre) {}

    void PonResultado(Resultado resultado);
    const Resultado& ObtenResultado() const { return resultado_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

    // What a grid cell shows of a value for a role (numbers right-aligned).
    static QVariant DatoCelda(const Valor& v, int rol);

private:
    Resultado resultado_;
};

} // namespace plataforma
