#pragma once

#include <QWidget>

#include <array>
#include <string>

namespace planedit {

// The work area's status bar: five readout cells of 70 pixels and the prompt of
// the current operation, which stands on yellow right of the help icon.
class BarraAyuda : public QWidget {
public:
    static constexpr int kPaneles = 6;
    static constexpr int kAnchoPanel = 70;
    static constexpr int kAlto = 16;

    explicit BarraAyuda(QWidget* padre);

    void PonTexto(int panel, const std::string& texto);
    const std::string& Texto(int panel) const;
    void Limpia();
    // Left edge of the prompt cell.
    int InicioAviso() const { return (kPaneles - 1) * kAnchoPanel; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::array<std::string, kPaneles> textos_;
};

} // namespace planedit
