#pragma once

#include "mainwindow/objetivos/TFrameObj.h"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace mainwindow {

// The predefined objective sets: created, changed, deleted, ticked as the set for new
// projects and chosen; the selected set is shown in an objectives frame.
class TFrameLstNormativas : public QWidget {
public:
    explicit TFrameLstNormativas(QWidget* padre);

    void Inicializa(const std::string& nombre, DestinoObjetivos destino);
    void ActualizaTextos();
    void CargaLista(const std::string& nombre);
    const std::optional<std::string>& NormativaSeleccionada() const { return nombreSeleccionado_; }
    void PonBorde(QWidget* control);
    void QuitaBorde();

    void chlstBxPredefinidosMouseDown();
    void chlstBxPredefinidosClickCheck();
    void bitbtNuevoClick();
    void bitbtBorrarClick();
    void bitbtSeleccionarClick();
    void framObjbitbtModifClick();
    void framObjbitbtAceptarClick();
    void framObjbitbtCancelarClick();

    QLabel* lbTitulo;
    QLabel* lbLeyenda;
    QListWidget* chlstBxPredefinidos;
    QPushButton* bitbtSeleccionar;
    QPushButton* bitbtNuevo;
    QPushButton* bitbtBorrar;
    TFrameObj* framObj;
    QFrame* shBorde;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void Vincula();
    void Habilita(bool si);
    std::string Seleccionado() const;
    static common::Objetivos Blanco(double factor);

    common::Objetivos seleccion_;
    DestinoObjetivos destino_ = DestinoNuevos;
    bool nueva_ = false;
    std::optional<std::string> nombreSeleccionado_;
    bool rellenando_ = false;
};

// The set list in a dialog for choosing one: result 1 with a set chosen, 2 closed.
class TFormSelObjPredef : public QDialog {
public:
    TFormSelObjPredef(QWidget* owner, DestinoObjetivos destino, const std::string& nombre);
    TFrameLstNormativas* framNormativas;
    QPushButton* bitbtCerrar;
};

} // namespace mainwindow
