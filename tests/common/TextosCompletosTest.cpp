// The texts the program ships: every id of the message table has a Spanish text
// and an English one, they fit the 255-byte load buffer in Windows-1252, and a
// translation keeps the printf placeholders of the original. The English
// module is read where the build installs it, beside the programs.
#include "common/ModuloIdioma.h"
#include "common/TablaTextos.h"
#include "plataforma/base/Texto1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

namespace common {
namespace {

const std::filesystem::path kIngles = std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng";

// Ids without a text in any language.
const std::set<int> kVacios = {267, 756, 865, 876, 877, 958, 1112};

std::vector<int> IdsDeLaTabla()
{
    const std::pair<int, int> tramos[] = {{1, 11},    {13, 14},   {16, 110},  {116, 158},
                                          {200, 226}, {257, 274}, {300, 489}, {500, 667},
                                          {670, 700}, {710, 924}, {926, 1075}, {1100, 1189}};
    std::vector<int> ids;
    for (auto [a, b] : tramos)
        for (int i = a; i <= b; ++i)
            ids.push_back(i);
    return ids;
}

std::vector<std::string> Marcadores(const std::string& texto)
{
    static const std::regex marca(R"(%[-+ #0]*[0-9*]*(\.[0-9*]+)?(hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGaAcspn%])");
    std::vector<std::string> r;
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), marca); it != std::sregex_iterator(); ++it)
        r.push_back(it->str());
    return r;
}

// Bytes in Windows-1252; -1 when some character has no byte there.
long Bytes1252(const std::string& texto)
{
    std::string b = plataforma::Utf8A1252(texto);
    if (std::count(b.begin(), b.end(), '?') != std::count(texto.begin(), texto.end(), '?'))
        return -1;
    return static_cast<long>(b.size());
}

TEST(TextosCompletos, TheBuiltInTableHoldsEveryIdOnceButTheDoubledOne)
{
    std::vector<int> vistos;
    for (const TextoFijo& t : TablaTextosEspanol())
        vistos.push_back(t.id);
    EXPECT_EQ(vistos.size(), 1041u);
    EXPECT_EQ(std::count(vistos.begin(), vistos.end(), 626), 2);
    std::sort(vistos.begin(), vistos.end());
    vistos.erase(std::unique(vistos.begin(), vistos.end()), vistos.end());
    EXPECT_EQ(vistos, IdsDeLaTabla());
}

TEST(TextosCompletos, SpanishAndEnglishCoverEveryIdWithMatchingPlaceholders)
{
    auto ingles = ModuloFicheroIdioma::Carga(kIngles);
    ASSERT_TRUE(ingles) << kIngles;
    const ModuloIdioma& espanol = ModuloPropio();
    for (int id : IdsDeLaTabla()) {
        const std::string es = espanol.Cadena(id);
        const std::string en = ingles->Cadena(id);
        if (kVacios.count(id)) {
            EXPECT_EQ(es, "") << id;
            EXPECT_EQ(en, "") << id;
            continue;
        }
        EXPECT_NE(es, "") << id;
        EXPECT_NE(en, "") << id;
        for (const std::string* t : {&es, &en}) {
            long n = Bytes1252(*t);
            EXPECT_GE(n, 0) << id << ": " << *t;
            EXPECT_LE(n, 255) << id << ": " << *t;
        }
        EXPECT_EQ(Marcadores(en), Marcadores(es)) << id << ": " << en;
    }
    for (int id = 280; id <= 286; ++id) {
        const std::string fila = ingles->Cadena(id);
        EXPECT_EQ(std::count(fila.begin(), fila.end(), ','), 5) << id;
        EXPECT_EQ(fila.substr(0, 4), espanol.Cadena(id).substr(0, 4)) << id;
    }
}

TEST(TextosCompletos, EveryNamedTextHasItsSpanishAndEnglishText)
{
    auto ingles = ModuloFicheroIdioma::Carga(kIngles);
    ASSERT_TRUE(ingles);
    EXPECT_EQ(TablaTextosNombrados().size(), 12u);
    for (const TextoNombrado& n : TablaTextosNombrados()) {
        std::string es, en;
        EXPECT_TRUE(ModuloPropio().Recurso(n.nombre, es)) << n.nombre;
        EXPECT_TRUE(ingles->Recurso(n.nombre, en)) << n.nombre;
        EXPECT_FALSE(es.empty() || en.empty()) << n.nombre;
        EXPECT_GE(Bytes1252(en), 0) << n.nombre;
    }
}

// Window class and title the catalogue is found by: never translated.
TEST(TextosCompletos, CatalogueWindowNamesAreTheSameInEveryLanguage)
{
    auto ingles = ModuloFicheroIdioma::Carga(kIngles);
    ASSERT_TRUE(ingles);
    for (int id : {16, 17, 343})
        EXPECT_EQ(ingles->Cadena(id), ModuloPropio().Cadena(id)) << id;
}

} // namespace
} // namespace common
