#pragma once

#include <QLabel>

namespace catalogue {

// A picture drawn as large as its frame allows without distortion, centred in it (the
// sheet's stretched, proportional, centred images). The label keeps the picture as given,
// so that what it shows elsewhere (the photo window) is the whole picture.
class ImagenProporcional : public QLabel
{
public:
    explicit ImagenProporcional(QWidget* padre = nullptr);

    // Where the picture is drawn inside the frame; empty without a picture.
    QRect Destino() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

} // namespace catalogue
