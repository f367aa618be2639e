#include "proyecto/EntornoListas.h"

#include "core/DbfCrudo.h"
#include "projectdb/Contadores.h"

namespace projectdb::prueba {
namespace {

using ContadoresDbf = EntornoListas;

// A counter that another tool left out of range is updated to a value that fits its
// field, or the update is refused and the file stays as it was.
TEST_F(ContadoresDbf, CountersOutOfRangeNeverWriteWhatDoesNotFit)
{
    const struct {
        const char* utilizadas;
        int n;
        int resultado;
        const char* despues;
    } casos[] = {
        {"1e30", 1, -1, "1e30"},
        {"nan", 2, 0, "2"},
        {"inf", 1, 0, "1"},
    };
    const auto ruta = raiz / "L.DBF";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.utilizadas);
        EscribeLista(ruta, {{"REF", "", 0}});
        ASSERT_TRUE(PonCampoCrudoDbf(ruta, 0, 0, c.utilizadas));
        EXPECT_EQ(SumaUtilizadasDbf(modulo, ruta, "REF", c.n, std::nullopt), c.resultado);
        EXPECT_EQ(Lee(ruta).Texto(0, 0), std::string(4 - std::string(c.despues).size(), ' ') + c.despues);
    }
    EscribeLista(ruta, {{"REF", "", 0}});
    ASSERT_TRUE(PonCampoCrudoDbf(ruta, 0, 18, "1e30"));
    EXPECT_EQ(PasaNoUbicadasDbf(modulo, ruta, "REF", 1, std::nullopt), -3);
    EXPECT_EQ(Lee(ruta).Texto(0, 18), "1e30");
}

} // namespace
} // namespace projectdb::prueba
