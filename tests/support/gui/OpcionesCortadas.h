#pragma once

#include "common/ModuloIdioma.h"
#include "common/Textos.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The radio buttons and check boxes under `ventana` narrower than their text, in Spanish
// and in the English module beside the programs; `rotula` puts the loaded texts on the
// window. The Spanish texts are back in effect on return.
inline std::vector<std::string> OpcionesCortadas(QWidget& ventana, const std::function<void()>& rotula)
{
    std::vector<std::string> cortadas;
    const auto ingles = common::ModuloFicheroIdioma::Carga(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng");
    if (!ingles)
        return {"velmo_en.lng missing"};
    for (const common::ModuloIdioma* idioma : {&common::ModuloPropio(), static_cast<const common::ModuloIdioma*>(ingles.get())}) {
        common::CargaTextos(*idioma);
        rotula();
        for (QAbstractButton* b : ventana.findChildren<QAbstractButton*>())
            if ((qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) && !b->text().isEmpty()
                && b->width() < b->sizeHint().width())
                cortadas.push_back(b->text().toStdString() + " (" + std::to_string(b->width()) + " < "
                                   + std::to_string(b->sizeHint().width()) + ")");
    }
    common::RestableceTextos();
    rotula();
    return cortadas;
}
