#pragma once

#include "mainwindow/link/Catalogos.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace reports {
class TFramePortadaInforme;
}

namespace mainwindow {

class TFrameLstNormativas;

// The defaults for new projects: default catalogue, projects folder, the report cover
// data and the objective sets.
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
    void FramePortadaInformebitbtModifClick();
    void framePortadaInformebitbtAceptarClick();
    void framePortadaInformebitbtCancelarClick();
    // Only one editor at a time: the other editors' buttons follow `si`, the focused one aside.
    void HabilitaBotonesEdicion(bool si);

    QComboBox* cbCatalogos() const { return cbCatalogos_; }
    QLineEdit* edDirProyectos() const { return edDirProyectos_; }
    reports::TFramePortadaInforme* FramePortadaInforme() const { return framePortadaInforme_; }
    QWidget* shBordeIzdo() const { return shBordeIzdo_; }
    QWidget* pnlDcha() const { return pnlDcha_; }
    TFrameLstNormativas* FrameLstNormativas() const { return frameLstNormativas_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MuestraDirProyectos();
    // The highlight 3 pixels outside the cover frame on every side.
    void ColocaBordeIzdo();

    ListaCatalogosInstalados catalogos_;
    QLabel* lbDirProyectos_;
    QLineEdit* edDirProyectos_;
    QPushButton* bitbtCambiarDirProy_;
    QLabel* lbCatalogoDef_;
    QComboBox* cbCatalogos_;
    QLabel* lbTitParaProyNuevos_;
    reports::TFramePortadaInforme* framePortadaInforme_;
    QWidget* shBordeIzdo_;
    QWidget* pnlDcha_;
    TFrameLstNormativas* frameLstNormativas_ = nullptr;
    QPushButton* bitbtConfigGeneral_;
    QPushButton* bitbtCerrar_;
};

} // namespace mainwindow
