#pragma once

#include "common/Plano.h"

#include <QString>

#include <optional>
#include <string>

class QLabel;

namespace projectdb {
struct Producto;
}

namespace planedit {

// The product base entry of a placed or chosen product; null when there is none.
projectdb::Producto* ProductoDe(const common::ProductoColocado& p);

// The resource picture of a product kind.
QString EsquemaDeTipo(int tipo);
// Whether the kind has a picture of its own (0, 1, 3, 4, 5).
bool TipoConEsquema(int tipo);

// Whether the product belongs to another catalogue than the working one (none: never).
bool Descatalogado(const projectdb::Producto& producto);
// The reference label in red with the hint when the product is of another catalogue,
// else in black without hint.
void ColoreaReferencia(QLabel* etiqueta, const projectdb::Producto* producto, const QString& pista);
// The sheet button's rule in the product dialogs: a product, a catalogue program
// available and, for a new-style working catalogue, the product in it.
bool FichaDisponible(const projectdb::Producto* producto);
// Brings the working catalogue up (starting it and waiting when it has no window) and asks
// for the reference's sheet; message 349 when the catalogue cannot be started.
void PideFicha(const std::string& referencia);

// Message 512 with the project database's place.
void AvisoBaseDatos();

} // namespace planedit
