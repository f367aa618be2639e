#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace common {
struct Plano;
}

namespace planedit {

// The DXF layers of a plan: a tick shows or hides a layer's lines in the plan windows at
// once; the ticked layers can become walls, the unticked ones can be deleted with their
// lines. Every change is applied to the plan at once.
class TFormDXF : public QDialog {
public:
    explicit TFormDXF(QWidget* owner);

    // Nothing with a null plan. The flags show select-all, deselect-all, to-walls, delete.
    void MuestraCapas(common::Plano* plano, bool seleccionar, bool deseleccionar, bool obstaculos, bool borrar);

    QPushButton* bitbtCerrar;
    QListWidget* chLiBoxCapas;
    QPushButton* btObstaculos;
    QPushButton* btBorrar;
    QLabel* lbNota;
    QPushButton* btSeleccionarTodas;
    QPushButton* btDeseleccionarTodas;

private:
    void FormCreate();
    void RellenaListaCapas();
    void chLiBoxCapasClick(QListWidgetItem* item);
    void MarcaTodas(int visible);
    void btObstaculosClick();
    void btBorrarClick();
    // The layers shown; the to-walls and delete buttons follow them.
    int NumVisibles() const;
    void ActualizaBotonesCapas();
    void ActualizaPlano();

    common::Plano* plano_ = nullptr;
};

// The dialog on the current plan, modal, at the bottom right of the plan window `ventana`
// (screen coordinates); `todos` false shows the selection buttons only.
void MuestraDialogoCapas(QWidget* owner, const QWidget* ventana, bool todos);

} // namespace planedit
