#pragma once

#include "common/ModuloIdioma.h"
#include "common/Textos.h"
#include "gui/TextosCortados.h"

#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs `cada` with the Spanish texts and then with the English module beside the
// programs loaded; the Spanish texts are back in effect on return.
inline bool EnCadaIdioma(const std::function<void()>& cada)
{
    const auto ingles = common::ModuloFicheroIdioma::Carga(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng");
    if (!ingles)
        return false;
    for (const common::ModuloIdioma* idioma : {&common::ModuloPropio(), static_cast<const common::ModuloIdioma*>(ingles.get())}) {
        common::CargaTextos(*idioma);
        cada();
    }
    common::RestableceTextos();
    return true;
}

// The texts that do not show whole in a window built by `crea` in each language and shown
// at its first size.
inline std::vector<std::string> TextosCortadosAlCrear(const std::function<std::unique_ptr<QWidget>()>& crea)
{
    std::vector<std::string> cortados;
    const bool hay = EnCadaIdioma([&] {
        const std::unique_ptr<QWidget> w = crea();
        w->show();
        QApplication::processEvents();
        for (const std::string& c : TextosCortados(*w))
            cortados.push_back(c);
    });
    return hay ? cortados : std::vector<std::string>{"velmo_en.lng missing"};
}

// The texts under `ventana` that do not show whole (TextosCortados), in Spanish and in the
// English module beside the programs; `rotula` puts the loaded texts on the window. The
// Spanish texts are back in effect on return.
inline std::vector<std::string> OpcionesCortadas(QWidget& ventana, const std::function<void()>& rotula)
{
    std::vector<std::string> cortadas;
    const bool hay = EnCadaIdioma([&] {
        rotula();
        for (const std::string& c : TextosCortados(ventana))
            cortadas.push_back(c);
    });
    rotula();
    return hay ? cortadas : std::vector<std::string>{"velmo_en.lng missing"};
}
