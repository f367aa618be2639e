#pragma once

#include "common/Proyecto.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

// The report cover's author data: designer, company and contact, shown read-only until
// Modificar. The frame keeps its own copy of the record; its host decides where an
// accepted change goes (the open project or the defaults for new projects) by calling
// one of the two store operations. The buttons run the frame's own handlers until the
// host takes them over.
class TFramePortadaInforme : public QWidget {
public:
    explicit TFramePortadaInforme(QWidget* owner);

    void ActualizaTextos();
    void MuestraPortada(const common::DatosAutor& datos);
    void bitbtModifClick();
    void bitbtAceptarClick();
    void bitbtCancelarClick();
    // The edits into the current project, which is marked modified.
    void GrabaPortadaProyecto();
    // The edits become the author data of new projects and DATOS/ONDIX.CFG is written;
    // a folder that cannot take it is told. False when it was not written.
    bool GrabaPortadaDefecto();
    // False, with message 1189 and the focus on the box, when a box holds a character
    // the files (project files, DATOS/ONDIX.CFG) cannot store.
    bool TextosGuardables();

    bool EnEdicion() const;
    const std::optional<common::DatosAutor>& Portada() const { return autor_; }

    QLabel* lbProyectista;
    QLineEdit* edProyectista;
    QLabel* lbEmpresa;
    QLineEdit* edEmpresa;
    QLabel* lbDireccion;
    QLineEdit* edDireccion;
    QLabel* lbLocalidad;
    QLineEdit* edLocalidad;
    QLabel* lbTelefono;
    QLineEdit* edTelefono;
    QLabel* lbFax;
    QLineEdit* edFax;
    QLabel* lbMail;
    QLineEdit* edMail;
    QPushButton* bitbtModif;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;

private:
    void Edicion(bool si);
    void TomaEdiciones();
    void Muestra();

    std::optional<common::DatosAutor> autor_;
};

} // namespace reports
