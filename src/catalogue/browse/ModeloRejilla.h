#pragma once

#include "plataforma/ui/ModeloResultado.h"

#include <QColor>

#include <string>
#include <vector>

namespace catalogue {

// The product grid's model: only the view's shown columns, with their short titles; one
// title may be highlighted (white on dark blue). The row titles mark the current row, so
// that a search typed in the search field shows where it stopped.
class ModeloRejilla : public plataforma::ModeloResultado
{
public:
    using ModeloResultado::ModeloResultado;

    struct Columna {
        std::string campo;
        std::string titulo;
        int indice = -1; // in the result
    };
    void PonColumnas(std::vector<Columna> columnas);
    const std::vector<Columna>& Columnas() const { return columnas_; }
    void Resalta(int columna);
    int Resaltada() const { return resaltada_; }
    // The result's column of a grid column.
    int IndiceResultado(int columna) const { return columnas_.at(columna).indice; }
    // The grid's current row, marked in the row titles (-1: none).
    void PonFilaActual(int fila);

    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

private:
    std::vector<Columna> columnas_;
    int resaltada_ = -1;
    int actual_ = -1;
};

// Up, Down, Home, End, Page Up, Page Down: the keys after which a sheet that follows a
// grid's cursor waits for a pause.
bool EsTeclaNavegacion(int tecla);

} // namespace catalogue
