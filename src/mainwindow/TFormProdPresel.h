#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;

namespace mainwindow {

class TFrameProdPresel;

// The modal chooser of a product of the project's list, to place it or to give a
// placed product or a strip another reference. Closes with OK once a product is chosen.
class TFormProdPresel : public QDialog {
public:
    TFormProdPresel(QWidget* owner, bool filtrar, bool soloUbicables, bool soloBalizas, const std::string& idPlano);
    ~TFormProdPresel() override;

    const std::optional<std::string>& ObtenRefUbicar() const;
    const std::optional<std::string>& ObtenCodigosUbicar() const;
    void ActualizaTextos();

    TFrameProdPresel* FrameProdPresel1() const { return frame_; }
    QGroupBox* GBLeyenda = nullptr;
    QLabel* LbProductoIluminacionOK = nullptr;
    QLabel* LbProductoIluminacionNO = nullptr;
    QLabel* LbProductoIluminacionOKNO = nullptr;
    QLabel* LbLeyendaDescatalogada = nullptr;
    QPushButton* bitbtExportarPresu = nullptr;
    QPushButton* bitbtCerrar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int resultado) override;

private:
    TFrameProdPresel* frame_ = nullptr;
    bool porPlano_ = false;
};

// The chooser window while it exists (the main window refreshes its list through it).
TFormProdPresel* FormProdPreselActual();

} // namespace mainwindow
