/*
 * Declares the viewer of a product's coverage figures and the three functions that create, find
 * and delete its single instance. A caller gets the viewer from FormDistancias, runs
 * CalculaReferencia or CalculaLuminaria, and may then call AvisaErrores to report what went wrong.
 * The widgets are public members, parented to the dialog or to its group boxes, so Qt deletes them
 * along with it.
 */
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QFrame;

namespace common {
struct Objetivos;
struct ProductoColocado;
}
namespace projectdb {
struct Producto;
}

namespace calculation {

// The coverage figures of one product over a plan-view scheme, with the parameters used;
// the parameters can be changed and the figures recomputed. One viewer at a time.
class TFormDistancias : public QDialog {
public:
    TFormDistancias(QWidget* owner, std::optional<std::string> referencia, std::optional<std::string> codigo);

    // With carga the fields are refilled from the product and the plan; without it the values
    // already in them are used.
    void CalculaReferencia(std::optional<std::string> codigo, std::optional<std::string> referencia, bool carga);
    void CalculaLuminaria(const common::ProductoColocado* item);
    // Reports on the latest computation only, as each one starts by clearing the flags.
    bool AvisaErrores();
    void ModoEdicion(bool edicion);
    void GuardaParametros();
    void RestauraParametros();

    void bitbtModificarClick();
    void bitbtAceptarClick();
    void bitbtCancelarClick();
    void bitbtCerrarClick();

    QGroupBox* gbObjetivos;
    QGroupBox* gbColocacion;
    QRadioButton* rbTecho;
    QRadioButton* rbPared;
    QLabel* lbAltura;
    QLineEdit* edAltura;
    QLabel* lbPlanoMedida;
    QLineEdit* edPlanoMedida;
    QLabel* lbLxMin;
    QLineEdit* edLxMin;
    QLabel* lbUnifor;
    QLineEdit* edUnif;
    QLabel* lbFacMan;
    QLineEdit* edFacMan;
    QLabel* lbFacManValores;
    QGroupBox* gbDistancias;
    QLabel* lbdx1;
    QLabel* lbdy1;
    QLabel* lbdx2;
    QLabel* lbdy2;
    QLabel* lbValorSuperficie;
    QLabel* lbSuperficie;
    QLabel* lbVista;
    QLabel* imgEsquema;
    QFrame* shBorde;
    QPushButton* bitbtModificar;
    QPushButton* bitbtAceptar;
    QPushButton* bitbtCancelar;
    QPushButton* bitbtCerrar;
    QLabel* lbTitRef;
    QLabel* lbRef;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The input of one computation, also used as the copy that Cancelar restores. Below zero, lux,
    // unif and factor mean not given. CalculaLuminaria fills it by position, so the member order
    // matters.
    struct Parametros {
        bool techo = true;
        double altura = 0.0, plano = 0.0, lux = -1.0, unif = -1.0, factor = -1.0;
    };
    void Esquema(bool techo, bool colocada);
    void Calcula(const Parametros& p, double alfa, double beta, bool rotulo, bool colocada);
    bool CompruebaEdit(QLineEdit* edit);
    bool Refusa(QLineEdit* edit, int mensaje, int titulo);
    bool Refusa(QLineEdit* edit, const std::string& texto, int titulo);
    void LlenaObjetivos(const common::Objetivos& obj);
    projectdb::Producto* MuestraProducto(std::optional<std::string> codigo, std::optional<std::string> referencia);

    std::optional<std::string> referencia_, codigo_;
    Parametros guardados_;
    bool sinFotometria_ = false, sinLuxMin_ = false, alturasIguales_ = false;
    // True while Refusa shows its message; the focus and activation events that the message causes
    // are then ignored.
    bool comprobando_ = false;
    // The product last found, always a projectdb::Producto and not owned.
    const void* producto_ = nullptr;
};

// The program's one viewer, made on first use.
TFormDistancias* FormDistancias(QWidget* owner);
// The viewer when there is one.
TFormDistancias* ObtenFormDistancias();
// Deletes the viewer (every switch of the work area's view).
void BorraFormDistancias();

} // namespace calculation
