#pragma once

#include <QComboBox>

#include <functional>

namespace plataforma {

// A combo box that runs a handler each time its list opens, before the list shows, so the
// handler can refill it.
class ComboDesplegable : public QComboBox {
public:
    using QComboBox::QComboBox;

    std::function<void()> alDesplegar;

    void showPopup() override
    {
        if (alDesplegar)
            alDesplegar();
        QComboBox::showPopup();
    }
};

} // namespace plataforma
