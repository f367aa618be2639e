#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace mainwindow {

// The version box (Help > Versión).
class TFormAcercaDeVelmo : public QDialog {
public:
    explicit TFormAcercaDeVelmo(QWidget* owner);
    void ActualizaTextos();

    QLabel* Image1;
    QLabel* lbTitVersion;
    QLabel* lbVersion;
    QLabel* lbDesarrollo;
    QLabel* lbDerechos;
    QPushButton* bitbtCerrar;
};

// The maker's box with its address, numbers, web page and mail link.
class TFormAcercaDeBrenhart : public QDialog {
public:
    explicit TFormAcercaDeBrenhart(QWidget* owner);
    void ActualizaTextos();
    void lbWebClick();
    void lbMailClick();

    QLabel* Image1;
    QLabel* lbLeyenda;
    QLabel* lbDireccion1;
    QLabel* lbDireccion2;
    QLabel* lbDireccion3;
    QLabel* lbTitTel;
    QLabel* lbTel;
    QLabel* lbTitFax;
    QLabel* lbFax;
    QLabel* lbTitWeb;
    QLabel* lbWeb;
    QLabel* lbTitMail;
    QLabel* lbMail;
    QPushButton* bitbtCerrar;
};

} // namespace mainwindow
