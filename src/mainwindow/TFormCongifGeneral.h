#pragma once

#include <QDialog>

#include <vector>

class QLabel;

namespace mainwindow {

// Read-only page of the technical settings: the start-up keys of [ONDIX] and the working
// catalogue of the link state.
class TFormCongifGeneral : public QDialog {
public:
    explicit TFormCongifGeneral(QWidget* owner = nullptr);

    void BitBtn1Click();

    // The value label of a row, by its name ("lbUbicacion", "lbVersion", ...).
    QLabel* Valor(const char* nombre) const;

private:
    std::vector<QLabel*> valores_;
};

} // namespace mainwindow
