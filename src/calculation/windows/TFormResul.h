#pragma once

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QPushButton;

namespace calculation {

// The rows of the results summary, top to bottom.
enum FilaResumen : int {
    FilaLuxRecorridos = 0,
    FilaUniformidadRecorridos,
    FilaLongitudRecorridos,
    FilaPuntosSeguridad,
    FilaSuperficieCubierta,
    FilaUniformidadPlano,
    FilaLumenes,
    kFilasResumen,
};

// Which picture a row's mark shows: none (hidden), met, not met.
enum class Marca { Ninguna, Cumple, NoCumple };

// The current plan's calculation results beside its objectives, row by row, each marked met
// or not. Opening it refreshes the route and safety figures of the stored results.
class TFormResul : public QDialog {
public:
    explicit TFormResul(QWidget* owner);

    void ActualizaTextos();

    struct Fila {
        QLabel* titulo = nullptr;
        QLabel* objetivo = nullptr;
        QLabel* plano = nullptr;
        QLabel* volumen = nullptr;  // only the last three rows
        QLabel* marca = nullptr;
        Marca estado = Marca::Ninguna;
    };
    const Fila& FilaDe(int fila) const { return filas_[static_cast<size_t>(fila)]; }

    QLabel* lbTitParametro;
    QLabel* lbTitObjetivo;
    QLabel* lbTitResulPlano;
    QLabel* lbAlturaPlanoMedida1;
    QLabel* lbTituResulVol;
    QLabel* lbVolumen;
    QLabel* lbTitCumplir;
    QLabel* lbTitSuperficie;
    QLabel* lbSuperficie;
    QLabel* lbTitSupCubierta;
    QLabel* lbSupCubierta;
    QLabel* lbTitIluminacionMedia;
    QLabel* lbIluminacionMedia;
    QLabel* lbTitFactorMantenimiento;
    QLabel* lbFactorMantenimiento;
    QPushButton* bitbtCerrar;

private:
    void Rellena();
    void PonMarca(int fila, Marca m);
    static void PonRojo(QLabel* celda, bool rojo);

    std::array<Fila, kFilasResumen> filas_{};
};

} // namespace calculation
