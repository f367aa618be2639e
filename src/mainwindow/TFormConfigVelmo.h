#pragma once

#include "mainwindow/link/Catalogos.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mainwindow {

class TFrameLstNormativas;

// The defaults for new projects: default catalogue, projects folder, and the places of
// the report cover data and of the objective sets.
class TFormConfigVelmo : public QDialog {
public:
    explicit TFormConfigVelmo(QWidget* owner = nullptr);

    void ActualizaTextos();
    void cbCatalogosChange(int indice);
    void bitbtCambiarDirProyClick();
    void bitbtConfigGeneralClick();
    void bitbtCerrarClick();
    void framObjbitbtModifClick();
    void framObjbitbtAceptarClick();
    void framObjbitbtCancelarClick();
    void frameLstNormativasbitbtBorrarClick();
    // Only one editor at a time: the other editors' buttons follow `si`, the focused one aside.
    void HabilitaBotonesEdicion(bool si);

    QComboBox* cbCatalogos() const { return cbCatalogos_; }
    QLineEdit* edDirProyectos() const { return edDirProyectos_; }
    // Where the cover-data frame and the objective-set list go.
    QWidget* pnlPortada() const { return pnlPortada_; }
    QWidget* pnlDcha() const { return pnlDcha_; }
    TFrameLstNormativas* FrameLstNormativas() const { return frameLstNormativas_; }

private:
    void MuestraDirProyectos();

    ListaCatalogosInstalados catalogos_;
    QLabel* lbDirProyectos_;
    QLineEdit* edDirProyectos_;
    QPushButton* bitbtCambiarDirProy_;
    QLabel* lbCatalogoDef_;
    QComboBox* cbCatalogos_;
    QLabel* lbTitParaProyNuevos_;
    QWidget* pnlPortada_;
    QWidget* shBordeIzdo_;
    QWidget* pnlDcha_;
    TFrameLstNormativas* frameLstNormativas_ = nullptr;
    QPushButton* bitbtConfigGeneral_;
    QPushButton* bitbtCerrar_;
};

} // namespace mainwindow
