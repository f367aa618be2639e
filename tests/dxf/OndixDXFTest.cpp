#include "DibujoDXF.h"
#include "dxf/OndixDXF.h"

#include "common/Geometria.h"
#include "common/Plano.h"
#include "plataforma/base/Numeros.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using dxf::prueba::Dibujo;
using plataforma::FormatoC;

namespace {

const std::filesystem::path kDatos = VELMO_TEST_DATA;

// One line per layer, per element and per template line, in list order.
std::vector<std::string> Describe(common::Plano& p)
{
    std::vector<std::string> d;
    for (const auto& c : p.capas)
        d.push_back(FormatoC("capa %s c%d v%d a%d '%s'", c.nombre.c_str(), c.color, c.visible, c.ajena,
                             c.tipoLinea.c_str()));
    for (const auto& e : p.elementos) {
        const auto* primero = const_cast<common::Lista<common::PuntoElemento>&>(e.puntos).PrimeroLista();
        d.push_back(FormatoC("tipo %d n%d c%d capa %s (%g,%g)", e.tipo, e.numPuntos, e.cerrado,
                             e.capa ? e.capa->nombre.c_str() : "-", primero ? primero->x : -1,
                             primero ? primero->y : -1));
    }
    for (const auto& l : p.plantilla.lineas) {
        const common::PuntoElemento* q = p.plantilla.Puntos(l);
        d.push_back(FormatoC("tipo 6 n%u c%d capa %s (%g,%g)", l.numPuntos, l.cerrada,
                             l.capa ? l.capa->nombre.c_str() : "-", q->x, q->y));
    }
    return d;
}

// Imports a drawing held in memory, as the import command does.
int Importa(const std::string& bytes, common::Plano& plano)
{
    dxf::OndixDXF lector(dxf::prueba::Flujo(bytes), &plano);
    lector.Analiza();
    return lector.Estado();
}

std::string Entidades(std::initializer_list<std::string_view> pares)
{
    return Dibujo({"0", "SECTION", "2", "ENTITIES"}) + Dibujo(pares) + Dibujo({"0", "ENDSEC", "0", "EOF"});
}

TEST(OndixDXF, TemplateBecomesBackgroundLayersAndWalls)
{
    common::Plano plano;
    ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_r12.dxf", &plano), 0);
    // The template keeps the items in the order read. "VELMO" is gone and its lines are
    // walls; a line on a layer not in the table has none; the arc from 350 to 15 degrees
    // has three segments, the circle 37 points.
    const std::vector<std::string> esperado = {
        "capa 0 c7 v1 a1 'CONTINUOUS'",
        "capa MUROS c7 v1 a1 'CONTINUOUS'",
        "capa Puertas c3 v1 a1 'CONTINUOUS'",
        "capa OCULTA c-5 v0 a1 'CONTINUOUS'",
        "tipo 4 n2 c0 capa - (0,0)",
        "tipo 4 n2 c0 capa - (12,0)",
        "tipo 6 n2 c0 capa - (1,1)",
        "tipo 6 n4 c0 capa Puertas (5.88633,-0.156283)",
        "tipo 6 n37 c1 capa OCULTA (6.3,4)",
        "tipo 6 n4 c1 capa MUROS (0,0)",
    };
    EXPECT_EQ(Describe(plano), esperado);
    // Pixel positions are made for every element, closed by a copy of the first.
    for (const auto& e : plano.elementos)
        EXPECT_EQ(e.pixeles.size(), static_cast<size_t>(e.numPuntos) + 1);
}

TEST(OndixDXF, NewerDrawingImportsTheSameAsTheOldOne)
{
    // Handles, owners, subclass markers, CLASSES, OBJECTS and a thumbnail; LF line ends;
    // a closed LWPOLYLINE with a bulge in place of the POLYLINE.
    common::Plano r12, r2000;
    ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_r12.dxf", &r12), 0);
    ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_r2000.dxf", &r2000), 0);
    EXPECT_EQ(Describe(r2000), Describe(r12));
}

TEST(OndixDXF, DrawingOfAnotherProgramImportsTheSameAsTheOldOne)
{
    // The same drawing with a byte-order mark, CR line ends, a text of 5,000 characters
    // and a title-block line in paper space.
    common::Plano r12, otro;
    ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_r12.dxf", &r12), 0);
    ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_otros_programas.dxf", &otro), 0);
    EXPECT_EQ(Describe(otro), Describe(r12));
}

TEST(OndixDXF, SecondImportKeepsOneLayerPerName)
{
    common::Plano plano;
    ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_r12.dxf", &plano), 0);
    common::BuscaCapa(&plano.capas, "OCULTA")->visible = 1;  // shown in the layers dialog
    const size_t elementos = Describe(plano).size() - 4;
    ASSERT_EQ(dxf::ImportaPlantillaDXF(kDatos / "plantilla_r12.dxf", &plano), 0);
    EXPECT_EQ(Describe(plano).size() - 4, 2 * elementos);
    EXPECT_EQ(common::NumElementosLista(&plano.capas), 4);
    EXPECT_EQ(common::BuscaCapa(&plano.capas, "OCULTA")->visible, 1);
}

TEST(OndixDXF, ItemsAndTheirElements)
{
    struct Caso {
        const char* nombre;
        std::string dibujo;
        std::vector<std::string> plano;
    };
    const std::vector<Caso> casos = {
        {"a layer named like the walls' in other letter case is an ordinary layer",
         Dibujo({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "Velmo", "62", "1",
                 "0", "LAYER", "2", "VELMO", "62", "2", "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}),
         {"capa Velmo c1 v1 a1 ''", "capa VELMO c2 v1 a0 ''"}},
        {"an open LWPOLYLINE and a single-vertex one",
         Entidades({"0", "LWPOLYLINE", "8", "L", "70", "0", "10", "1", "20", "1", "10", "2", "20", "2", "10", "3",
                    "20", "1", "0", "LWPOLYLINE", "8", "L", "70", "1", "10", "7", "20", "7"}),
         {"tipo 6 n3 c0 capa - (1,1)", "tipo 6 n1 c1 capa - (7,7)"}},
        {"an arc or circle too small gives nothing; points, texts and inserts neither",
         Entidades({"0", "CIRCLE", "10", "1", "20", "1", "40", "0.0005", "0", "ARC", "40", "0", "0", "POINT", "10",
                    "1", "0", "TEXT", "1", "x", "0", "INSERT", "2", "B"}),
         {}},
        {"an arc whose ends meet sweeps nothing: its points stand on one spot",
         Entidades({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "90", "51", "90"}),
         {"tipo 6 n3 c0 capa - (6.12323e-17,1)"}},
        {"an end angle far beyond a turn counts modulo the turn: 280 degrees, 29 segments",
         Entidades({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "0", "51", "1e9"}),
         {"tipo 6 n30 c0 capa - (1,0)"}},
        {"a polyline cut off by a read error stays out of the plan",
         Dibujo({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1", "20", "1", "0", "POLYLINE", "0", "VERTEX",
                 "10", "1", "0", "VERTEX", "10"}),
         {"tipo 6 n2 c0 capa - (1,1)"}},
    };
    for (const auto& c : casos) {
        common::Plano plano;
        Importa(c.dibujo, plano);
        EXPECT_EQ(Describe(plano), c.plano) << c.nombre;
        EXPECT_FALSE(common::ElementoEnConstruccion()) << c.nombre;
    }
}

TEST(OndixDXF, FailedImportsLeaveThePlanAlone)
{
    common::Plano plano;
    EXPECT_EQ(dxf::ImportaPlantillaDXF("/nonexistent/plano.dxf", &plano), -3);
    const auto noDxf = std::filesystem::temp_directory_path() / "velmo_no_dxf.txt";
    {
        std::FILE* f = std::fopen(noDxf.c_str(), "wb");
        std::fputs("Esto no es un dibujo\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(dxf::ImportaPlantillaDXF(noDxf, &plano), -2);
    std::filesystem::remove(noDxf);
    EXPECT_TRUE(Describe(plano).empty());
}

} // namespace

namespace {

TEST(OndixDXF, PolylineLongerThanAnElementComesInPieces)
{
    // An element holds at most 32767 points: a longer polyline is kept in open pieces,
    // each starting where the one before ends, the last closed onto the first vertex.
    std::string d = Dibujo({"0", "SECTION", "2", "ENTITIES", "0", "LWPOLYLINE", "8", "CURVAS", "70", "1"});
    const int n = 70000;
    for (int i = 0; i < n; ++i)
        d += Dibujo({"10", std::to_string(i), "20", std::to_string(i % 7)});
    d += Dibujo({"0", "ENDSEC", "0", "EOF"});
    common::Plano plano;
    EXPECT_EQ(Importa(d, plano), 0);
    std::multiset<int> puntos;
    for (const auto& l : plano.plantilla.lineas) {
        puntos.insert(static_cast<int>(l.numPuntos));
        EXPECT_EQ(l.cerrada, 0);
    }
    EXPECT_EQ(puntos, (std::multiset<int>{32766, 32766, n - 2 * 32765 + 1}));
    // Together the pieces hold every vertex once, the joins twice, and the closing point.
    double suma = 0;
    for (const auto& p : plano.plantilla.puntos)
        suma += p.x;
    const double vertices = static_cast<double>(n) * (n - 1) / 2;
    EXPECT_EQ(suma, vertices + 32765 + 65530 + 0);
    EXPECT_FALSE(common::ElementoEnConstruccion());
}

} // namespace

namespace {

// The paper-space flag of every item the bare reader hands over, in order.
class EspacioDeItems : public dxf::ParserDXF {
public:
    explicit EspacioDeItems(const std::string& bytes) : ParserDXF(dxf::prueba::Flujo(bytes)) {}
    std::vector<int> espacios;
    int InicioEntities() override { return 0; }
    int FinEntities() override { return 0; }
    int Linea(const dxf::RegistroLinea& r) override { return Anota(r.espacioPapel); }
    int Arco(const dxf::RegistroArco& r) override { return Anota(r.espacioPapel); }
    int Circulo(const dxf::RegistroCirculo& r) override { return Anota(r.espacioPapel); }
    int Punto(const dxf::RegistroPunto& r) override { return Anota(r.espacioPapel); }
    int InicioLwPolyline() override { return 0; }
    int PuntoLwPolyline(const dxf::RegistroLwPolyline&) override { return 0; }
    int FinLwPolyline(const dxf::RegistroLwPolyline& r, int) override { return Anota(r.espacioPapel); }
    int InicioPolilinea() override { return 0; }
    int Vertice(const dxf::RegistroVertice& r) override { return Anota(r.espacioPapel); }
    int FinPolilinea(const dxf::RegistroPolilinea& r, int) override { return Anota(r.espacioPapel); }

private:
    int Anota(int e)
    {
        espacios.push_back(e);
        return 0;
    }
};

} // namespace

// Title blocks and viewport frames drawn in paper space lie at sheet coordinates: the
// reader reports them, the template keeps model space only.
TEST(OndixDXF, PaperSpaceStaysOutOfThePlan)
{
    const std::string dibujo = Entidades({
        "0", "LINE", "8", "A", "10", "0", "20", "0", "11", "1", "21", "0",
        "0", "LINE", "8", "CAJETIN", "67", "1", "10", "100", "20", "100", "11", "200", "21", "100",
        "0", "ARC", "8", "CAJETIN", "67", "1", "10", "5", "20", "5", "40", "1", "50", "0", "51", "90",
        "0", "CIRCLE", "8", "CAJETIN", "67", "1", "10", "5", "20", "5", "40", "1",
        "0", "POINT", "8", "CAJETIN", "67", "1", "10", "5", "20", "5",
        "0", "LWPOLYLINE", "8", "CAJETIN", "90", "2", "10", "0", "20", "0", "10", "297", "20", "0", "67", "1",
        "0", "POLYLINE", "8", "CAJETIN", "67", "1", "66", "1", "0", "VERTEX", "67", "1", "10", "0", "20", "0",
        "0", "VERTEX", "67", "1", "10", "0", "20", "210", "0", "SEQEND",
        "0", "LINE", "8", "B", "67", "0", "10", "2", "20", "2", "11", "3", "21", "2",
    });
    EspacioDeItems lector(dibujo);
    lector.Analiza();
    EXPECT_EQ(lector.espacios, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1, 0}));

    common::Plano plano;
    ASSERT_EQ(Importa(dibujo, plano), 0);
    EXPECT_EQ(Describe(plano), (std::vector<std::string>{"tipo 6 n2 c0 capa - (0,0)", "tipo 6 n2 c0 capa - (2,2)"}));
}
