#pragma once

#include <QWidget>

class QFrame;

namespace planedit {

// Base of the three tool palettes: the refresh from the current plan and the frame
// around the control whose command runs.
class TFormPaletaControl : public QWidget {
public:
    explicit TFormPaletaControl(QWidget* padre);
    ~TFormPaletaControl() override;

    // Refreshes the controls from the current plan; the work area calls it on every
    // switch to the palette's view.
    virtual void ActualizaPaleta() {}
    virtual void ActualizaTextos() {}

    // Frames the control: one pixel left of and above it, three wider and higher, under it.
    void PonBorde(QWidget* control);
    void QuitaBorde();

    QFrame* Borde() const { return shBorde_; }

private:
    QFrame* shBorde_;
};

} // namespace planedit
