#pragma once

#include "common/ListaProyectos.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace mainwindow {

// The projects found in a folder: pick one (11), nothing (12), or ask for a
// new project (13). Explorar picks a project folder elsewhere; the go-to
// button lists the projects folder.
class TFormLstProys : public QDialog {
public:
    static constexpr int Abrir = 11;
    static constexpr int Nada = 12;
    static constexpr int Nuevo = 13;

    TFormLstProys(QWidget* parent, common::ListaEntradasProyecto* lista, const std::string& etiqueta,
                  const std::string& titulo, bool ocultarNuevo);

    const std::optional<std::string>& NombreElegido() const { return nombreElegido_; }
    const common::EntradaProyecto* ElementoElegido() const { return elementoElegido_; }
    const std::optional<std::filesystem::path>& DirectorioElegido() const { return directorioElegido_; }
    // The folder whose projects are listed.
    std::string Ubicacion() const;

    void TomaSeleccion();
    void bitbtAceptarClick();
    void bitbtDirProysClick();
    void bitbtExplorarClick();

    QListWidget* lbxProys = nullptr;
    QLabel* lbUbicacion = nullptr;
    QPushButton* bitbtAceptar = nullptr;
    QPushButton* bitbtCancelar = nullptr;
    QPushButton* bitbtExplorar = nullptr;
    QPushButton* bitbtProyNuevo = nullptr;
    QPushButton* bitbtDirProys = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Llena(bool seleccionaPrimera);

    common::ListaEntradasProyecto* lista_;
    std::optional<std::string> nombreElegido_;
    const common::EntradaProyecto* elementoElegido_ = nullptr;
    std::optional<std::filesystem::path> directorioElegido_;
};

// The projects folder is missing or unusable: choose another (1), cancel (2)
// or close the program (3). Before the main window exists only closing and
// choosing are offered.
class TFormDirProyNoValidoCambiar : public QDialog {
public:
    static constexpr int Elegido = 1;
    static constexpr int Cancelado = 2;
    static constexpr int Cerrar = 3;

    TFormDirProyNoValidoCambiar(QWidget* parent, const std::optional<std::string>& directorio,
                                const std::optional<std::string>& texto);

    void bitbtCambiarDirClick();
    const std::string& Directorio() const { return directorio_; }

    QLabel* lbTexto = nullptr;
    QPushButton* bitbtCambiarDir = nullptr;
    QPushButton* bitbtCerrar = nullptr;
    QPushButton* bitbtCancelar = nullptr;

private:
    std::string texto_;
    std::string directorio_;
};

// The message for a code of CompruebaDirectorio about the projects folder.
std::string TextoDirectorioNoValido(int codigo, const std::string& directorio);

} // namespace mainwindow
