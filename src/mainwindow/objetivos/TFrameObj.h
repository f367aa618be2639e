#pragma once

#include "common/Objetivos.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {

// What an objectives editor works on.
enum DestinoObjetivos : uint8_t {
    DestinoPlano = 0,
    DestinoProyecto = 1,
    DestinoNuevos = 2,  // the objectives of new projects
};

// The first predefined set of that name, ignoring case; null when none.
common::Objetivos* BuscaNormativa(const std::string& nombre);

// The product window recomputes the coverage of the product chosen in its palette when the
// maintenance factor changes under it; the placement window installs it.
void PonRecalculoCobertura(std::function<void()> recalculo);
// The main window binds its project objectives frame again when the sets change, so its set
// combo lists them; it installs how.
void PonReasignacionObjetivosProyecto(std::function<void()> reasigna);
void ReasignaObjetivosProyecto();

// The editor of one set of lighting objectives. It edits a working copy: nothing reaches the
// bound record, the plan, the project or a file until the host calls an apply operation.
class TFrameObj : public QWidget {
public:
    explicit TFrameObj(QWidget* padre);

    void AsignaObjetivos(common::Objetivos* registro, DestinoObjetivos destino);
    void MuestraObjetivos(const common::Objetivos* o);
    void LeeObjetivos();
    void PonModoEdicion(bool edicion);
    void ActualizaTextos();

    // The check of leaving an edit, run on every value edit: false at the first refusal
    // (message shown, focus back to that edit).
    bool CompruebaValores();

    void AplicaObjetivos();
    void AplicaObjetivosProyecto();
    void GuardaPorDefecto();
    void GuardaNormativa();

    bool CoincideConNormativa(const std::string& nombre) const;
    void MarcaPersonalizada();

    void bitbtModifClick();
    void bitbtAceptarClick();
    void bitbtCancelarClick();
    void bitbtDefectoClick();
    void bitbtPredefinidosClick();
    void cbNormativasChange(int indice);
    void chbAltura2Click();

    const common::Objetivos& Trabajo() const { return trabajo_; }
    DestinoObjetivos Destino() const { return destino_; }

    QGroupBox* gbObjetivos;
    QLabel* lbNormativa;
    QComboBox* cbNormativas;
    QLabel* lbNombre;
    QLineEdit* edNombre;
    QLabel* lbEvacuacion;
    QLabel* lbLxRecorrido;
    QLineEdit* edLxRecorrido;
    QLabel* lbUnifRecorrido;
    QLineEdit* edUnifRecorrido;
    QLabel* lbLxPSeguridad;
    QLineEdit* edLxPSeguridad;
    QLabel* lbAntipanico;
    QLabel* lbLxPlano;
    QLineEdit* edLxPlano;
    QLabel* lbUnifPlano;
    QLineEdit* edUnifPlano;
    QLabel* lbLumM2;
    QLineEdit* edLumM2;
    QLabel* lbAltura1;
    QLineEdit* edAltura1;
    QCheckBox* chbAltura2;
    QGroupBox* gbAltura2;
    QLabel* lbAltura2;
    QLineEdit* edAltura2;
    QLabel* lbFacMan;
    QLineEdit* edFacMan;
    QLabel* lbFacManValores;
    QPushButton* bitbtModif;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;
    QPushButton* bitbtDefecto;
    QPushButton* bitbtPredefinidos;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // The nine value edits with their fields and formats.
    struct Campo {
        QLineEdit* edit;
        double common::Objetivos::*valor;
        const char* formato;
    };
    std::array<Campo, 9> Campos() const;
    bool CompruebaEdit(QLineEdit* edit);
    void PonColor(QWidget* w, bool blanco);
    void EscribeRegistro();

    common::Objetivos* destino_registro_ = nullptr;
    common::Objetivos trabajo_;
    DestinoObjetivos destino_ = DestinoPlano;
    bool comprobando_ = false;
};

} // namespace mainwindow
