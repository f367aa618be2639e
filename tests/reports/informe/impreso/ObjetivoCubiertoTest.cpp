// The covered share's objective ("con 0.20 lx. o más") stands in a 35 mm column of the
// printed results tables (grids and routes), in the body font, Times 4 mm high: in every
// language the program ships it ends before the results column, even for a two-digit lux.
#include "common/ModuloIdioma.h"
#include "plataforma/dibujo/ContextoDibujo.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <cstdio>

namespace {

// Millimetres the text takes in the printed body font.
double AnchoMm(const std::string& texto)
{
    constexpr int kPixelesPorMm = 100;
    QFont letra(plataforma::FamiliaSustituta("Times New Roman"));
    letra.setKerning(false);
    letra.setPixelSize(4 * kPixelesPorMm);
    return QFontMetricsF(letra).horizontalAdvance(QString::fromStdString(texto)) / kPixelesPorMm;
}

std::string ConLux(const std::string& formato, double lux)
{
    char linea[256];
    std::snprintf(linea, sizeof linea, formato.c_str(), lux);
    return linea;
}

} // namespace

TEST(ObjetivoCubierto, EndsBeforeTheResultsColumnInEveryLanguage)
{
    const auto ingles = common::ModuloFicheroIdioma::Carga(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng");
    ASSERT_TRUE(ingles);
    constexpr double kColumnaMm = 35.0;
    for (const common::ModuloIdioma* idioma : {&common::ModuloPropio(), static_cast<const common::ModuloIdioma*>(ingles.get())}) {
        for (int id : {390, 1025}) {
            for (double lux : {0.2, 10.0}) {
                const std::string texto = ConLux(idioma->Cadena(id), lux);
                EXPECT_LT(AnchoMm(texto), kColumnaMm - 1.0) << id << " \"" << texto << "\"";
            }
        }
    }
}
