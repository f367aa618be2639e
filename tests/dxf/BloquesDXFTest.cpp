/*
 * Checks that the block names chosen for placed products agree with the blocks the drawing
 * defines. The fixture fills the global product base and the current plan, NombreBloqueProducto
 * derives a name from both the placed item and the base, and EscribeBlocks must define that name
 * exactly once. Output is caught in memory and split back into code and value pairs, so the checks
 * look at names and colours and not at raw bytes. Both globals are set up before a test and
 * cleared after it.
 */
#include "core/CarpetaTemporalTest.h"
#include "dxf/DXFVelmo.h"

#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "projectdb/BaseProductos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using dxf::EscritorDXF;

// Collects the output in memory and opens the protected EscribeBloquesProductos to the tests.
class Capturador : public dxf::DXFVelmo {
public:
    explicit Capturador(const std::filesystem::path& p) : DXFVelmo(p) {}
    std::string bytes;
    using DXFVelmo::EscribeBloquesProductos;

    // The pairs written, code and value.
    std::vector<std::pair<int, std::string>> Pares() const
    {
        std::vector<std::pair<int, std::string>> pares;
        size_t i = 0;
        while (i < bytes.size()) {
            // A pair is two lines, both ended by CRLF, the last one included. For " 0\r\nEOF\r\n"
            // a is 2, b is 7, the pair is (0, "EOF") and i becomes 9, the end. stoi skips the
            // blank in front of the code.
            const size_t a = bytes.find("\r\n", i);
            const size_t b = bytes.find("\r\n", a + 2);
            pares.emplace_back(std::stoi(bytes.substr(i, a - i)), bytes.substr(a + 2, b - a - 2));
            i = b + 2;
        }
        return pares;
    }
    std::vector<std::string> Bloques() const
    {
        std::vector<std::string> nombres;
        const auto pares = Pares();
        // The name is two pairs after BLOCK, so the bound keeps k + 2 inside the vector.
        for (size_t k = 0; k + 2 < pares.size(); ++k)
            if (pares[k] == std::pair<int, std::string>{0, "BLOCK"})
                nombres.push_back(pares[k + 2].second);  // after 8 "0"
        return nombres;
    }

protected:
    bool EscribeBytes(std::string_view b) override
    {
        // Nothing is passed on to the base class; answering true makes the write count as done.
        bytes += b;
        return true;
    }
};

// A product of the base. Without a value in codigo it has no code, which differs from having an
// empty one.
projectdb::Producto Producto(const char* ref, std::optional<std::string> codigo, uint16_t tipo, int conRotulo = 0)
{
    projectdb::Producto p;
    p.Referencia = ref;
    p.Codigos = std::move(codigo);
    p.TipoDpVelmo = tipo;
    p.ConRotulo = conRotulo;
    return p;
}

// The placed counterpart of Producto: it carries its own angle and sign mark, and finds its
// product through reference and code.
common::ProductoColocado Colocado(const char* ref, std::optional<std::string> codigo, uint16_t tipo, double alfa,
                                  int16_t rotulo = 0)
{
    common::ProductoColocado c;
    c.referencia = ref;
    c.codigo = std::move(codigo);
    c.tipo = tipo;
    c.alfa = alfa;
    c.rotulo = rotulo;
    return c;
}

// A product base and a current plan with an item of every kind of name.
class BloquesDXF : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The place in this list, counted from 1, becomes the number in the block name: LUM A
        // gives REF1 and LUM B gives REF4.
        auto base = std::make_unique<projectdb::ListaProductosT>();
        for (auto p : {Producto("LUM A", "ab12", 5, 1), Producto("BAL", std::nullopt, 4),
                       Producto("ASPA", "X1", 1), Producto("LUM B", std::nullopt, 0)})
            base->InsertaFinalLista(std::make_unique<projectdb::Producto>(p));
        projectdb::PonListaProductos(std::move(base));
        // The plan is emptied before the cases go in, so items from an earlier test cannot add
        // blocks.
        common::ReiniciaPlanoActual();
        for (const auto& [colocado, nombre] : kCasos) {
            plano.productos.InsertaFinalLista(std::make_unique<common::ProductoColocado>(colocado));
            (void)nombre;
        }
    }
    void TearDown() override
    {
        projectdb::LiberaListaProductos();
        common::ReiniciaPlanoActual();
    }

    CarpetaTemporalTest dir;
    // Bound when the fixture is built, before SetUp resets the plan, so it relies on the reset
    // keeping the same Plano object.
    common::Plano& plano = *common::ObtenPlanoActual();
    // Placed products with the block name expected for them. Codes match whatever their letter
    // case: "AB12" finds "ab12" and "x1" finds "X1". The first case has no sign of its own, and
    // its _ROT comes from the base product.
    const std::vector<std::pair<common::ProductoColocado, std::string>> kCasos = {
        // Sign by the product base, negative sine, a central-supply luminaire without supply.
        {Colocado("LUM A", "AB12", 5, -std::numbers::pi / 2), "REF1_ROT_ALFAN_NOCALCEMER"},
        // Beacons never take part in the calculation, with or without a sign.
        {Colocado("BAL", std::nullopt, 4, 0), "REF2_NOCALCEMER"},
        {Colocado("BAL", std::nullopt, 4, 0, 1), "REF2_ROT_NOCALCEMER"},
        {Colocado("ASPA", "x1", 1, 0), "REF3_NOCALCEMER"},
        {Colocado("ASPA", "x1", 1, 0, 1), "REF3_ROT_NOCALCEMER"},
        // sin(pi) is about 1.2e-16, above 0.
        {Colocado("LUM B", std::nullopt, 0, std::numbers::pi), "REF4_ALFAP"},
        {Colocado("LUM B", std::nullopt, 0, 0, 1), "REF4_ROT"},
        {Colocado("DESCONOCIDA", std::nullopt, 3, 0), "REF0_NOCALCEMER"},
        // A code that matches no product: no fall-back to the reference.
        {Colocado("LUM B", "zz9", 0, 0.5), "REF0"},
    };
};

TEST_F(BloquesDXF, PlacedProductNames)
{
    Capturador w(dir / "x.dxf");
    for (const auto& [colocado, nombre] : kCasos)
        EXPECT_EQ(w.NombreBloqueProducto(colocado).value_or("(none)"), nombre) << colocado.referencia;
}

TEST_F(BloquesDXF, SuffixesStandInTheirOrderWhateverOrderTheyAreAddedIn)
{
    using Paso = std::string (*)(std::string);
    const Paso rot = &EscritorDXF::AnadeSufijoRot;
    const Paso alfa = [](std::string n) { return EscritorDXF::AnadeSufijoAlfa(std::move(n), -0.3); };
    const Paso noCalc = &EscritorDXF::AnadeSufijoNoCalc;
    std::vector<Paso> pasos = {rot, alfa, noCalc};
    // next_permutation stops after the last order, so starting from the sorted one visits all six.
    std::sort(pasos.begin(), pasos.end());
    do {
        std::string nombre = "REF12";
        for (Paso p : pasos)
            nombre = p(nombre);
        // Each at most once.
        for (Paso p : pasos)
            nombre = p(nombre);
        EXPECT_EQ(nombre, "REF12_ROT_ALFAN_NOCALCEMER");
    } while (std::next_permutation(pasos.begin(), pasos.end()));
    // Zero has no sign and adds no mark; a positive angle such as 1.0 adds _ALFAP.
    EXPECT_EQ(EscritorDXF::AnadeSufijoAlfa("REF1_ROT", 0.0), "REF1_ROT");
    EXPECT_EQ(EscritorDXF::AnadeSufijoAlfa("REF1_ROT", 1.0), "REF1_ROT_ALFAP");
}

TEST_F(BloquesDXF, EveryNameAnInsertCanUseHasItsBlockOnce)
{
    Capturador w(dir / "x.dxf");
    EXPECT_EQ(w.EscribeBlocks(), 0);
    const auto bloques = w.Bloques();
    const std::set<std::string> unicos(bloques.begin(), bloques.end());
    // A set drops repeats, so equal sizes mean that no block is defined twice.
    EXPECT_EQ(unicos.size(), bloques.size());
    for (const auto& [colocado, nombre] : kCasos)
        EXPECT_TRUE(unicos.count(nombre)) << nombre;
    std::map<std::string, int> porFamilia;
    // The family is the name up to its first underscore: REF1_ROT_ALFAN counts for REF1 and
    // PUNTO_DE_SEGURIDAD for PUNTO. A bare REF4 has none and is taken whole. The twelve variants
    // are 2 for the sign, times 3 for no alfa, P or N, times 2 for the calculation mark.
    for (const auto& b : bloques)
        ++porFamilia[b.substr(0, b.find('_'))];
    // Twelve luminaire variants, six when the base name carries the sign already; four
    // for beacons and crosses (with and without sign, not calculated or not).
    const std::map<std::string, int> esperado = {{"CUADRO", 1}, {"PUNTO", 1}, {"REF0", 12}, {"REF1", 6},
                                                 {"REF2", 4},   {"REF3", 4},  {"REF4", 12}};
    EXPECT_EQ(porFamilia, esperado);
    EXPECT_EQ(bloques[0], "PUNTO_DE_SEGURIDAD");
    EXPECT_EQ(bloques[1], "CUADRO_ELECTRICO");
}

TEST_F(BloquesDXF, ProductsNotUsedInThePlanGetNoBlocks)
{
    // The base still holds its four products; with no item placed, none of them gets a family.
    plano.productos = common::Lista<common::ProductoColocado>();
    Capturador w(dir / "x.dxf");
    EXPECT_EQ(w.EscribeBloquesProductos(), 0);
    EXPECT_EQ(w.Bloques().size(), 12u);  // the family numbered 0 only
}

TEST_F(BloquesDXF, SymbolMarksFollowTheName)
{
    struct Caso {
        std::string nombre;
        std::vector<std::string> colores;  // of the polylines, in order
    };
    // REF2_ALFAN shows that the alfa mark adds one polyline in colour 0. The long name has that
    // one as well, plus a pair in 90 and a pair in 10.
    for (const Caso& c : std::vector<Caso>{{"REF7", {"0"}},
                                           {"REF1_ROT_ALFAP_NOCALCEMER", {"0", "90", "90", "0", "10", "10"}},
                                           {"REF2_ALFAN", {"0", "0"}}}) {
        Capturador w(dir / "x.dxf");
        EXPECT_EQ(w.BloqueSimbolo(c.nombre), 0);
        const auto pares = w.Pares();
        std::vector<std::string> colores;
        std::string texto;
        for (size_t k = 0; k < pares.size(); ++k) {
            // The colour is the second pair after POLYLINE, behind the layer.
            if (pares[k] == std::pair<int, std::string>{0, "POLYLINE"} && k + 2 < pares.size())
                colores.push_back(pares[k + 2].second);
            // Code 1 carries the text of the symbol. A value of one blank is passed over so that
            // it cannot replace the label.
            if (pares[k].first == 1 && pares[k].second != " ")
                texto = pares[k].second;
        }
        EXPECT_EQ(colores, c.colores) << c.nombre;
        // The label shows the family alone, without the suffixes.
        EXPECT_EQ(texto, c.nombre.substr(0, c.nombre.find('_'))) << c.nombre;
        EXPECT_EQ(pares.back(), (std::pair<int, std::string>{0, "ENDBLK"}));
    }
}

TEST_F(BloquesDXF, NoProductBaseGivesNoName)
{
    projectdb::LiberaListaProductos();
    Capturador w(dir / "x.dxf");
    // A missing base is not the same as an unknown product: the latter is named REF0, while here
    // there is no name at all.
    EXPECT_FALSE(w.NombreBloqueProducto(kCasos[0].first));
    EXPECT_FALSE(w.NombreBloqueTramo("tramo"));
    // The family numbered 0 is written all the same, so inserts of unknown products find it.
    EXPECT_EQ(w.EscribeBloquesProductos(), 0);
    EXPECT_EQ(w.Bloques().size(), 12u);
}

} // namespace
