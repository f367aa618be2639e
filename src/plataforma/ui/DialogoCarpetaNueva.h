#pragma once

#include "plataforma/base/Dialogos.h"

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace plataforma {

// "Choose or create a folder": a tree of the folders (hidden ones left out)
// and a box for the name of a new folder in the one selected. It creates
// nothing and never changes the current folder.
class DialogoCarpetaNueva : public QDialog {
public:
    DialogoCarpetaNueva(const PeticionCarpetaNueva& peticion, QWidget* parent = nullptr);

    CarpetaNueva Eleccion() const;

    QTreeView* arbol = nullptr;
    QLineEdit* edNombre = nullptr;

private:
    QFileSystemModel* modelo_ = nullptr;
};

} // namespace plataforma
