#include "core/CarpetaTemporalTest.h"
#include "reports/printer/ConfImpresora.h"

#include <gtest/gtest.h>

using namespace reports;

// A PDF output under a folder of any script, and names long enough to take the line past
// a thousand characters, come back whole: the set-up is never cut.
TEST(ConfImpresora, AnyPathAndAnyLengthComeBackWhole)
{
    const std::string largo(1200, 'x');
    const struct {
        const char* caso;
        NombresImpresora nombres;
    } casos[] = {
        {"Latin-1", {"", "PDF", "/home/José/Informes año/plano.pdf"}},
        {"Cyrillic", {"", "PDF", "/home/Пользователь/Отчёты/план.pdf"}},
        {"CJK", {"", "PDF", "/home/用户/报告/平面图.pdf"}},
        {"long", {"CUPS", "Laser", "/srv/" + largo + "/plano.pdf"}},
    };
    CarpetaTemporalTest dir;
    const auto ini = dir / "win.ini";
    for (const auto& c : casos) {
        ModoImpresora modo;
        modo.nombreDispositivo = c.nombres.dispositivo;
        modo.nombreFormulario = "A4";
        ASSERT_EQ(ConfImpresora().Graba("ONDIX", "IMPRESORA", modo, c.nombres, ini), 0) << c.caso;
        ConfImpresora leida;
        ASSERT_EQ(leida.Lee("ONDIX", "IMPRESORA", ini), 0) << c.caso;
        EXPECT_EQ(*leida.DevNames(), c.nombres) << c.caso;
        EXPECT_EQ(*leida.DevMode(), modo) << c.caso;
    }
}
