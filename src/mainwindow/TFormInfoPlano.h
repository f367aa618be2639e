#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {

enum class ModoInfoPlano : int { Modificar = 0, Duplicar = 1, Nuevo = 2 };

// The record of a plan (name, description, file name, observations) in one
// of three modes: modify the plan, duplicate it, or create a new one. OK
// renames or creates the plan file in the work folder and writes PLANOS,
// keeping the work copy of the database and the project's plan list in step.
class TFormInfoPlano : public QDialog {
public:
    static constexpr int Aceptado = 1;
    static constexpr int Cancelado = 2;

    TFormInfoPlano(QWidget* parent, ModoInfoPlano modo, std::string idPlano);

    // After OK: the plan modified, or the plan created by a duplicate or a new.
    const std::string& IdPlanoEditado() const { return idPlanoEditado_; }
    // 0 valid, -1 empty name, -2 the name of another plan.
    int CompruebaNombre();

    void edNombreExit();
    void bitbtAceptarClick();

    QLineEdit* edNombre = nullptr;
    QLineEdit* edDescripcion = nullptr;
    QLineEdit* edFichero = nullptr;
    QLineEdit* edObservaciones = nullptr;
    QPushButton* bitbtAceptar = nullptr;
    QPushButton* bitbtCancelar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool Modifica(const std::string& viejo, const std::string& nuevo);
    bool Duplica(const std::string& viejo, const std::string& nuevo);
    bool Crea(const std::string& nuevo);
    void FicheroRechazado(int id, const std::string& valor);
    void FalloBaseDatos();

    ModoInfoPlano modo_;
    std::string idPlanoEditado_;
};

} // namespace mainwindow
