#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace mainwindow {

// The project uses references of different catalogues: delete the unused ones that the
// working catalogue does not price, or ignore them (not asked again while ignored).
// Ends with 1 after a deletion, 5 when ignored.
class TFormRefDescatalogadas : public QDialog {
public:
    explicit TFormRefDescatalogadas(QWidget* owner);

    void FormCreate();
    void btBorrarClick();
    void btIgnorarClick();

    QLabel* lbTexto = nullptr;
    QPushButton* btBorrar = nullptr;
    QPushButton* btIgnorar = nullptr;
};

} // namespace mainwindow
