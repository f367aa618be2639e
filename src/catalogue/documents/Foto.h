#pragma once

#include <QDialog>

class QLabel;
class QPixmap;

namespace catalogue {

// The enlarged product photo ("Foto"): sizes itself to its picture; a double click closes it.
class TFoto : public QDialog
{
public:
    explicit TFoto(QWidget* padre = nullptr);

    // Shows that picture (a copy) and sets the texts; the caller shows the window.
    void PonFoto(const QPixmap& foto);
    void PonTextosIdioma();
    QLabel* iFoto() const { return iFoto_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QLabel* iFoto_;
};

} // namespace catalogue
