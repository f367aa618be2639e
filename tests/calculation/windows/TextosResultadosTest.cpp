#include "EntornoResultados.h"

#include "calculation/windows/TFormDistancias.h"
#include "calculation/windows/TFormResul.h"

#include "gui/OpcionesCortadas.h"

#include <QRadioButton>
#include <QTest>

namespace calculation::prueba {
namespace {

using TextosResultados = EntornoResultados;

// The results palette and window in every view, the summary with its figures and the
// coverage viewer on a product, shown and being edited, in Spanish and in English: no label,
// button, option, group title or column head shows part of its text.
TEST_F(TextosResultados, EveryTextShowsWholeInBothLanguages)
{
    DosAlturas(1.0);
    QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
    ASSERT_TRUE(Valido());
    std::vector<std::string> cortados;
    auto anota = [&cortados](const std::string& donde, const std::vector<std::string>& de) {
        for (const std::string& c : de)
            cortados.push_back(donde + ": " + c);
    };
    for (QRadioButton* vista : {paleta->rbTramas, paleta->rbIsolux, paleta->rbCortes, paleta->rbRecorridos}) {
        QTest::mouseClick(vista, Qt::LeftButton);
        const std::string donde = vista->objectName().toStdString();
        anota("palette " + donde, OpcionesCortadas(*paleta, [this] { paleta->ActualizaTextos(); }));
        anota("window " + donde, OpcionesCortadas(*ventana, [this] { ventana->ActualizaTextos(); }));
    }
    anota("summary", TextosCortadosAlCrear([] { return std::unique_ptr<QWidget>(std::make_unique<TFormResul>(nullptr)); }));
    for (const bool edicion : {false, true})
        anota(edicion ? "coverage edited" : "coverage", TextosCortadosAlCrear([this, edicion] {
                  auto d = std::make_unique<TFormDistancias>(panel.get(), std::nullopt, std::nullopt);
                  d->CalculaReferencia(std::nullopt, std::string("UNI"), true);
                  d->ModoEdicion(edicion);
                  return std::unique_ptr<QWidget>(std::move(d));
              }));
    EXPECT_EQ(cortados, std::vector<std::string>{});
}

} // namespace
} // namespace calculation::prueba
