#pragma once

#include <QWidget>

#include <array>
#include <string>

namespace planedit {

// The work area's status bar: five readout cells of 70 pixels, each wider where its text
// needs it (the coordinates of a large drawing), and the prompt of the current operation,
// which stands on yellow right of the help icon.
class BarraAyuda : public QWidget {
public:
    static constexpr int kPaneles = 6;
    static constexpr int kAnchoPanel = 70;
    static constexpr int kAlto = 16;

    explicit BarraAyuda(QWidget* padre);

    void PonTexto(int panel, const std::string& texto);
    const std::string& Texto(int panel) const;
    void Limpia();
    // Left edge of a readout cell, and of the prompt cell (kPaneles - 1).
    int InicioPanel(int panel) const;
    int InicioAviso() const { return InicioPanel(kPaneles - 1); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static QFont Fuente();
    int AnchoPanel(int panel) const;

    std::array<std::string, kPaneles> textos_;
};

} // namespace planedit
