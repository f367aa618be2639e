#include "PlanoExportacion.h"

#include "common/ExtensionPlano.h"
#include "dxf/ExportacionDXF.h"
#include "dxf/LectorLineasDXF.h"
#include "dxf/OndixDXF.h"
#include "dxf/ParserDXF.h"
#include "dxf/TextosDXF.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace dxf::prueba {
namespace {

const std::filesystem::path kDatos = VELMO_TEST_DATA;

// The drawing as Debian's ezdxf reads it (tests/dxf/data/vuelca_dxf.py).
QJsonObject LeeConEzdxf(const std::filesystem::path& fichero)
{
    const std::string orden = "/usr/bin/python3 '" + (kDatos / "vuelca_dxf.py").string() + "' '" + fichero.string() + "'";
    std::string salida;
    if (std::FILE* p = popen(orden.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            salida.append(buf, n);
        EXPECT_EQ(pclose(p), 0) << "python3-ezdxf is installed by scripts/install-deps.sh";
    }
    return QJsonDocument::fromJson(QByteArray::fromStdString(salida)).object();
}

std::vector<QJsonObject> Entidades(const QJsonObject& d, const char* tipo, const std::string& capa = {})
{
    std::vector<QJsonObject> r;
    for (const auto& v : d["entidades"].toArray()) {
        const QJsonObject e = v.toObject();
        if (e["tipo"].toString() == tipo && (capa.empty() || e["capa"].toString().toStdString() == capa))
            r.push_back(e);
    }
    return r;
}

std::string S(const QJsonValue& v) { return v.toString().toStdString(); }
double X(const QJsonObject& e) { return e["punto"].toArray()[0].toDouble(); }
double Y(const QJsonObject& e) { return e["punto"].toArray()[1].toDouble(); }

class ExportacionDXFTest : public PlanoExportacion {
protected:
    std::filesystem::path Exporta(calculation::Trama* p1, calculation::Trama* p2, int esperado = 0)
    {
        const auto ruta = carpeta / "plano.dxf";
        ExportacionDXF w(ruta, plano, p1, p2);
        EXPECT_EQ(w.Estado(), 0);
        w.EscribeDibujo();
        EXPECT_EQ(w.Estado(), esperado);
        return ruta;
    }
};

TEST_F(ExportacionDXFTest, WholePlanReadBackByAnIndependentLibrary)
{
    PlanoCompleto();
    const QJsonObject d = LeeConEzdxf(Exporta(&plano1, &plano2));
    ASSERT_FALSE(d.isEmpty());
    EXPECT_TRUE(d["errores"].toArray().isEmpty()) << QJsonDocument(d["errores"].toArray()).toJson().toStdString();

    // Layers in order with their colours; the second isolux plane switched off.
    const std::vector<std::pair<std::string, int>> capas = {
        {"AREAS_DE_CALCULO", 76},         {"REF_PRODUCTOS", 253},
        {"POSICION_PRODUCTOS", 253},      {"PUNTOS_DE_SEGURIDAD", 10},
        {"RECORRIDOS_DE_EVACUACION", 170}, {"CURVAS_ISOLUX_a_0m_y_00cm", 50},
        {"CURVAS_ISOLUX_a_1m_y_00cm", 50}, {"LEYENDA", 255},
        {"POSICION_BALIZAMIENTO", 220},   {"ETIQUETAS_BALIZAMIENTO", 220},
    };
    const QJsonArray leidas = d["capas"].toArray();
    ASSERT_EQ(leidas.size(), static_cast<qsizetype>(capas.size()));
    for (size_t i = 0; i < capas.size(); ++i) {
        const QJsonObject c = leidas[static_cast<qsizetype>(i)].toObject();
        EXPECT_EQ(S(c["nombre"]), capas[i].first);
        EXPECT_EQ(c["color"].toInt(), capas[i].second) << capas[i].first;
        EXPECT_EQ(c["encendida"].toBool(), i != 6) << capas[i].first;
    }

    // Every insert names a block of the BLOCKS section.
    std::set<std::string> bloques;
    for (const auto& b : d["bloques"].toArray())
        bloques.insert(S(b));
    for (const auto& e : Entidades(d, "INSERT"))
        EXPECT_TRUE(bloques.count(S(e["bloque"]))) << S(e["bloque"]);

    // Placed products: gamma = pi turns half a turn more and swaps the alfa mark; pi/2 stays.
    std::map<std::string, QJsonObject> productos;
    for (const auto& e : Entidades(d, "INSERT", "POSICION_PRODUCTOS"))
        productos[S(e["bloque"])] = e;
    ASSERT_TRUE(productos.count("REF1_ALFAN"));
    EXPECT_NEAR(productos["REF1_ALFAN"]["giro"].toDouble(), 360, 1e-6);
    ASSERT_TRUE(productos.count("REF4"));
    EXPECT_NEAR(productos["REF4"]["giro"].toDouble(), 90, 1e-6);
    EXPECT_TRUE(productos.count("REF2_NOCALCEMER"));
    EXPECT_TRUE(productos.count("REF0"));  // the product missing from the base
    EXPECT_EQ(productos.size(), 4u);

    // The beacon on its own layer, its label on the reference layer, both in 220.
    const auto balizas = Entidades(d, "INSERT", "POSICION_BALIZAMIENTO");
    const auto baliza = std::find_if(balizas.begin(), balizas.end(), [](const QJsonObject& e) { return X(e) == 6; });
    ASSERT_NE(baliza, balizas.end());
    EXPECT_EQ(S((*baliza)["bloque"]), "REF3_NOCALCEMER");
    EXPECT_EQ((*baliza)["color"].toInt(), 220);
    bool etiquetaBaliza = false;
    for (const auto& t : Entidades(d, "TEXT", "REF_PRODUCTOS"))
        if (S(t["texto"]) == "BAL" && std::abs(Y(t) - (3 - 0.165 - 0.025)) < 1e-6 && t["color"].toInt() == 220)
            etiquetaBaliza = true;
    EXPECT_TRUE(etiquetaBaliza);

    // The strip of 3 units: symbols at its first, middle and last vertex (midpoint (3, 9)).
    std::vector<std::pair<double, double>> simbolos;
    for (const auto& e : balizas)
        if (X(e) != 6)
            simbolos.emplace_back(X(e), Y(e));
    EXPECT_EQ(simbolos, (std::vector<std::pair<double, double>>{{1, 8}, {3, 9}, {3, 12}}));
    // Its label in two lines, 0.3 and 0.2 above the midpoint and 2.125 left of it, lowered
    // by half their height; then the quantities of both strips.
    const auto etiquetas = Entidades(d, "TEXT", "ETIQUETAS_BALIZAMIENTO");
    ASSERT_EQ(etiquetas.size(), 4u);
    EXPECT_EQ(S(etiquetas[0]["texto"]), std::string(85, 'a'));
    EXPECT_NEAR(X(etiquetas[0]), 3 - 2.125, 1e-6);
    EXPECT_NEAR(Y(etiquetas[0]), 9 + 0.3 - 0.025, 1e-6);
    EXPECT_EQ(S(etiquetas[1]["texto"]), std::string(15, 'b'));
    EXPECT_NEAR(X(etiquetas[1]), 3 - 2.125, 1e-6);
    EXPECT_NEAR(Y(etiquetas[1]), 9 + 0.2 - 0.025, 1e-6);
    EXPECT_EQ(S(etiquetas[2]["texto"]), "Cantidad: 3");
    EXPECT_EQ(S(etiquetas[3]["texto"]), "Cantidad: 0");
    // The empty strip has its line but no symbol.
    EXPECT_EQ(Entidades(d, "POLYLINE", "POSICION_BALIZAMIENTO").size(), 2u);

    // Areas: the closed one gets its first point again, the open one stays; walls are left out.
    const auto areas = Entidades(d, "POLYLINE", "AREAS_DE_CALCULO");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0]["vertices"].toArray().size(), 5);
    EXPECT_EQ(areas[1]["vertices"].toArray().size(), 3);
    // The route and its arrow head.
    EXPECT_EQ(Entidades(d, "POLYLINE", "RECORRIDOS_DE_EVACUACION").size(), 2u);
    // Safety items: the test point gets no insert.
    const auto seguridad = Entidades(d, "INSERT", "PUNTOS_DE_SEGURIDAD");
    ASSERT_EQ(seguridad.size(), 3u);
    EXPECT_EQ(S(seguridad[2]["bloque"]), "CUADRO_ELECTRICO");

    // Legend 2 m right of and below the content; its rows in upper case.
    double caja[4];
    common::ExtensionTotal(plano, caja);
    const auto leyenda = Entidades(d, "TEXT", "LEYENDA");
    ASSERT_FALSE(leyenda.empty());
    EXPECT_EQ(S(leyenda[0]["texto"]), "LEYENDA");
    EXPECT_NEAR(X(leyenda[0]), caja[2] + 2, 1e-6);
    EXPECT_NEAR(Y(leyenda[0]), caja[3] - 2 - 0.0475, 1e-6);
    std::vector<std::string> filas;
    for (const auto& t : leyenda)
        filas.push_back(S(t["texto"]));
    EXPECT_EQ(filas, (std::vector<std::string>{"LEYENDA", "PUNTO DE SEGURIDAD", "CUADRO ELéCTRICO",
                                               "RECORRIDO DE EVACUACIÓN", "TRAMO DE BALIZAMIENTO", "LUM-A", "ASPA",
                                               "BAL", "CEN"}));

    // Isolux labels "%.1lf"; the plane objective (a listed level) once in 151, the route
    // objective (not listed) added in 151.
    for (const char* capa : {"CURVAS_ISOLUX_a_0m_y_00cm", "CURVAS_ISOLUX_a_1m_y_00cm"}) {
        std::map<std::string, std::set<int>> colores;
        std::map<std::string, int> veces;
        for (const auto& t : Entidades(d, "TEXT", capa)) {
            colores[S(t["texto"])].insert(t["color"].toInt());
            ++veces[S(t["texto"])];
        }
        EXPECT_EQ(colores["1.0"], std::set<int>{151}) << capa;
        EXPECT_EQ(veces["1.0"], 1) << capa;
        EXPECT_EQ(colores["3.0"], std::set<int>{151}) << capa;
        EXPECT_EQ(colores["5.0"], std::set<int>{50}) << capa;
        EXPECT_EQ(colores.count("0.1"), 0u) << capa;  // below the grid's values: no curve
        EXPECT_FALSE(Entidades(d, "POLYLINE", capa).empty());
    }
}

// What the landed reader makes of the same drawing.
class Contador : public ParserDXF {
public:
    using ParserDXF::ParserDXF;
    std::map<std::string, int> colores;
    std::map<std::string, std::vector<int>> polilineas;
    int Capa(const RegistroCapa& c) override
    {
        colores[c.nombre] = c.color;
        return 0;
    }
    int FinPolilinea(const RegistroPolilinea& p, int vertices) override
    {
        polilineas[p.capa].push_back(vertices);
        return 0;
    }
    int Vertice(const RegistroVertice&) override { return 0; }
};

TEST_F(ExportacionDXFTest, LandedReaderAndTemplateImportReadItBack)
{
    PlanoCompleto();
    const auto ruta = Exporta(&plano1, &plano2);
    const QJsonObject d = LeeConEzdxf(ruta);
    Contador c(ruta);
    c.Analiza();
    ASSERT_EQ(c.Estado(), 0);
    for (const auto& v : d["capas"].toArray())
        EXPECT_EQ(c.colores[S(v.toObject()["nombre"])], v.toObject()["color"].toInt() * (v.toObject()["encendida"].toBool() ? 1 : -1));
    EXPECT_EQ(c.colores.size(), static_cast<size_t>(d["capas"].toArray().size()));
    std::map<std::string, std::vector<int>> polilineas;
    for (const auto& e : Entidades(d, "POLYLINE"))
        polilineas[S(e["capa"])].push_back(static_cast<int>(e["vertices"].toArray().size()));
    EXPECT_EQ(c.polilineas, polilineas);
    // The reader passes inserts and texts over: its line reader counts them.
    std::map<std::string, int> cuenta;
    {
        std::FILE* f = std::fopen(ruta.c_str(), "rb");
        ASSERT_TRUE(f);
        LectorLineasDXF lector(f);
        std::string_view codigo, valor;
        bool entidades = false;
        while (lector.Lee(codigo)) {
            const std::string c0(codigo);
            if (!lector.Lee(valor))
                break;
            entidades = entidades ? !(c0 == " 0" && valor == "ENDSEC") : (c0 == " 2" && valor == "ENTITIES");
            if (entidades && c0 == " 0")
                ++cuenta[std::string(valor)];
        }
        std::fclose(f);
    }
    EXPECT_EQ(cuenta["INSERT"], static_cast<int>(Entidades(d, "INSERT").size()));
    EXPECT_EQ(cuenta["TEXT"], static_cast<int>(Entidades(d, "TEXT").size()));
    EXPECT_EQ(cuenta["POLYLINE"], static_cast<int>(Entidades(d, "POLYLINE").size()));

    // Imported as a template the areas come back as lines at the same coordinates.
    common::Plano otro;
    ASSERT_EQ(ImportaPlantillaDXF(ruta, &otro), 0);
    std::set<std::pair<double, double>> puntos;
    int lineas = 0;
    for (const common::LineaPlantilla& l : otro.plantilla.lineas)
        if (l.capa && l.capa->nombre == "AREAS_DE_CALCULO") {
            ++lineas;
            for (uint32_t i = 0; i < l.numPuntos; ++i)
                puntos.insert({otro.plantilla.Puntos(l)[i].x, otro.plantilla.Puntos(l)[i].y});
        }
    EXPECT_GT(lineas, 0);
    EXPECT_EQ(puntos, (std::set<std::pair<double, double>>{
                          {0, 0}, {10, 0}, {10, 10}, {0, 10}, {12, 0}, {14, 0}, {14, 3}}));
}

TEST_F(ExportacionDXFTest, WithoutValidCalculationNoIsoluxLayers)
{
    PlanoCompleto();
    calculation::InvalidaTrama(plano2);
    const QJsonObject d = LeeConEzdxf(Exporta(&plano1, &plano2));
    EXPECT_EQ(d["capas"].toArray().size(), 8);
    for (const auto& v : d["entidades"].toArray())
        EXPECT_EQ(S(v.toObject()["capa"]).rfind("CURVAS_ISOLUX", 0), std::string::npos);

    // One measuring plane: 9 layers.
    plano->objetivos->alturaPlano2 = -1.0;
    EXPECT_EQ(LeeConEzdxf(Exporta(&plano1, &plano2))["capas"].toArray().size(), 9);
}

TEST(NombreCapaIsolux, HeightCutTowardZeroInCentimetres)
{
    common::RestableceTextos();
    const std::vector<std::pair<double, std::string>> casos = {
        {0, "CURVAS_ISOLUX_a_0m_y_00cm"},
        {1.5, "CURVAS_ISOLUX_a_1m_y_50cm"},
        {1.15, "CURVAS_ISOLUX_a_1m_y_14cm"},  // 114.99999999999999
        {0.85, "CURVAS_ISOLUX_a_0m_y_85cm"},
        {12.3, "CURVAS_ISOLUX_a_12m_y_30cm"},
    };
    for (const auto& [altura, nombre] : casos)
        EXPECT_EQ(ExportacionDXF::NombreCapaIsolux(altura), nombre) << altura;
}

TEST(GiroProducto, HalfTurnBetweenNinetyAndTwoSeventyDegreesSwapsTheAlfaMark)
{
    const double pi = std::numbers::pi;
    struct Caso {
        double gamma, alfa;
        const char* nombre;
        double giro;
        const char* resultado;
    };
    const std::vector<Caso> casos = {
        {pi, 1, "REF1_ALFAP", 2 * pi, "REF1_ALFAN"},
        {pi, 1, "REF1_ALFAN", 2 * pi, "REF1_ALFAP"},
        {pi, 0, "REF1", 2 * pi, "REF1"},                 // alfa 0: nothing to swap
        {-pi, 1, "REF1_ROT_ALFAP", 0, "REF1_ROT_ALFAN"},  // |gamma| counts
        {pi / 2, 1, "REF1_ALFAP", pi / 2, "REF1_ALFAP"},  // the bounds stay as they are
        {3 * pi / 2 + 1e-9, 1, "REF1_ALFAP", 3 * pi / 2 + 1e-9, "REF1_ALFAP"},
        {0.1, 1, "REF1_ALFAN", 0.1, "REF1_ALFAN"},
    };
    for (const auto& c : casos) {
        std::string nombre = c.nombre;
        EXPECT_NEAR(ExportacionDXF::GiroProducto(c.gamma, c.alfa, nombre), c.giro, 1e-12) << c.gamma;
        EXPECT_EQ(nombre, c.resultado) << c.gamma << " " << c.nombre;
    }
}

TEST(TextosDXF, PiecesCountCharactersAndNeverSplitOne)
{
    const std::string e = "\xC3\xA9";  // é
    EXPECT_EQ(TrozosTexto("", 85, 3), std::vector<std::string>{});
    EXPECT_EQ(TrozosTexto("abc", 2, 3), (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(TrozosTexto("ab", 2, 3), (std::vector<std::string>{"ab"}));
    EXPECT_EQ(TrozosTexto("a" + e + e + "b", 2, 3), (std::vector<std::string>{"a" + e, e + "b"}));
    EXPECT_EQ(TrozosTexto("abcdefg", 2, 3), (std::vector<std::string>{"ab", "cd", "ef"}));  // 255 at most
    EXPECT_EQ(CaracteresUtf8("a" + e), 2u);
    EXPECT_EQ(MayusculasAZ("cuadro el" + e + "ctrico 1"), "CUADRO EL" + e + "CTRICO 1");
}

// Records the primitives the content writers call.
class Registro : public ExportacionDXF {
public:
    using ExportacionDXF::ExportacionDXF;
    struct Llamada {
        char tipo;  // P polyline, I insert, T text
        std::string capa, texto;  // texto: the block of an insert, the text of a text
        double x = 0, y = 0;
        size_t vertices = 0;
        int color = 0;
    };
    std::vector<Llamada> llamadas;
    int Polilinea(const std::vector<PuntoDXF>& p, double, const std::string& capa, int color) override
    {
        llamadas.push_back({'P', capa, {}, p.empty() ? 0 : p[0].x, p.empty() ? 0 : p[0].y, p.size(), color});
        return 0;
    }
    int Insercion(double x, double y, double, double, double, const std::string& b, const std::string& capa,
                  int color) override
    {
        llamadas.push_back({'I', capa, b, x, y, 0, color});
        return 0;
    }
    int Texto(double x, double y, double, const std::string& t, const std::string& capa, int color) override
    {
        llamadas.push_back({'T', capa, t, x, y, 0, color});
        return 0;
    }
    std::string Tipos() const
    {
        std::string s;
        for (const auto& l : llamadas)
            s += l.tipo;
        return s;
    }
};

TEST_F(ExportacionDXFTest, StripsWithoutVerticesOrBlockName)
{
    Tramo("VACIO", 2, std::nullopt, {});
    Tramo("UNO", 2, std::string("x"), {{4, 4}});
    Registro w(carpeta / "r.dxf", plano, nullptr, nullptr);
    // No vertex: nothing written, and no failure.
    EXPECT_EQ(w.EscribeTramo("VACIO"), 0);
    EXPECT_TRUE(w.llamadas.empty());
    // One vertex is its own midpoint: line, symbol, symbol, reference, label, quantity, symbol.
    EXPECT_EQ(w.EscribeTramo("UNO"), 0);
    EXPECT_EQ(w.Tipos(), "PIITTTI");
    for (const auto& l : w.llamadas)
        if (l.tipo == 'I') {
            EXPECT_EQ(std::make_pair(l.x, l.y), std::make_pair(4.0, 4.0));
        }

    // Without a product base no block name: line and labels without symbols, a failure.
    projectdb::LiberaListaProductos();
    w.llamadas.clear();
    EXPECT_EQ(w.EscribeTramo("UNO"), 1);
    EXPECT_EQ(w.Tipos(), "PTTT");
    // The placed products stop at the first one.
    Colocado("LUM-A", std::string("A1"), 0, 1, 1, 0, 0);
    w.llamadas.clear();
    EXPECT_EQ(w.EscribeProductos(), 1);
    EXPECT_TRUE(w.llamadas.empty());
}

TEST_F(ExportacionDXFTest, IsoluxLevelsFromThePlansTextWhenNotReadYet)
{
    PlanoCompleto();
    common::PonValoresIsolux(plano, "2,4");
    calculation::LiberaValoresIsolux();
    Registro w(carpeta / "r.dxf", plano, &plano1, &plano2);
    EXPECT_EQ(w.EscribeIsolux(), 0);
    std::set<std::pair<std::string, int>> rotulos;
    for (const auto& l : w.llamadas)
        if (l.tipo == 'T')
            rotulos.insert({l.texto, l.color});
    EXPECT_EQ(rotulos, (std::set<std::pair<std::string, int>>{{"2.0", 50}, {"4.0", 50}, {"1.0", 151}, {"3.0", 151}}));
}

// Each plane's curves stand at that plane's height. An objective that is not among the
// levels is drawn once on each plane, with one label, when the plane and the routes ask for
// the same value.
TEST_F(ExportacionDXFTest, IsoluxCurvesAtTheirPlanesHeightAndASharedObjectiveOnce)
{
    PlanoCompleto();
    Calculada(plano2, 2.4);
    plano->objetivos->alturaPlano2 = 2.4;
    plano->objetivos->luxPlano = 3;
    plano->objetivos->luxRecorridos = 3;
    const QJsonObject d = LeeConEzdxf(Exporta(&plano1, &plano2));
    const struct {
        const char* capa;
        double altura;
    } planos[] = {{"CURVAS_ISOLUX_a_0m_y_00cm", 0}, {"CURVAS_ISOLUX_a_2m_y_40cm", 2.4}};
    for (const auto& p : planos) {
        SCOPED_TRACE(p.capa);
        const auto curvas = Entidades(d, "POLYLINE", p.capa);
        ASSERT_FALSE(curvas.empty());
        int objetivo = 0;
        for (const auto& c : curvas) {
            EXPECT_NEAR(c["elevacion"].toDouble(), p.altura, 1e-9);
            objetivo += c["color"].toInt() == 151 ? 1 : 0;
        }
        EXPECT_EQ(objetivo, 1);  // 20 / (1 + r^2) = 3 lx: one ring of radius 2.38 m
        int rotulos = 0;
        for (const auto& t : Entidades(d, "TEXT", p.capa))
            if (S(t["texto"]) == "3.0") {
                ++rotulos;
                EXPECT_EQ(t["color"].toInt(), 151);
            }
        EXPECT_EQ(rotulos, 1);
    }
}

// Fails one write once the BLOCKS section has begun; records every byte it is given.
class FalloEnBloques : public ExportacionDXF {
public:
    using ExportacionDXF::ExportacionDXF;
    std::string intentado;

protected:
    bool EscribeBytes(std::string_view b) override
    {
        intentado += b;
        if (!fallado_ && intentado.find("BLOCKS") != std::string::npos) {
            fallado_ = true;
            return false;
        }
        return ExportacionDXF::EscribeBytes(b);
    }

private:
    bool fallado_ = false;
};

TEST_F(ExportacionDXFTest, FailedWriteGoesOnAndLeavesAnEarlierFileAlone)
{
    PlanoCompleto();
    const auto ruta = carpeta / "plano.dxf";
    std::ofstream(ruta) << "anterior";
    FalloEnBloques w(ruta, plano, &plano1, &plano2);
    w.EscribeDibujo();
    EXPECT_EQ(w.Estado(), 1);
    EXPECT_NE(w.intentado.find("ENTITIES"), std::string::npos);
    EXPECT_NE(w.intentado.find("\r\nEOF\r\n"), std::string::npos);
    std::ifstream f(ruta);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "anterior");

    ExportacionDXF sinCarpeta(carpeta / "no" / "plano.dxf", plano, &plano1, &plano2);
    EXPECT_EQ(sinCarpeta.Estado(), -3);
    EXPECT_FALSE(std::filesystem::exists(carpeta / "no"));
}

// One area, one product, one route, no calculation: the bytes as reviewed.
TEST_F(ExportacionDXFTest, SmallPlanMatchesItsReviewedBytes)
{
    Elemento(common::ElementoArea, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true);
    Colocado("LUM-A", std::string("A1"), projectdb::LuminariaCalculada, 2, 1.5, 0, 0);
    Elemento(common::ElementoRecorrido, {{0.5, 0.5}, {3.5, 0.5}}, false);
    const auto ruta = Exporta(nullptr, nullptr);
    std::ifstream a(ruta, std::ios::binary), b(kDatos / "exportacion_minima.dxf", std::ios::binary);
    const std::string escrito(std::istreambuf_iterator<char>(a), {}), esperado(std::istreambuf_iterator<char>(b), {});
    if (const char* destino = std::getenv("VELMO_ESCRIBE_REFERENCIA"))
        std::ofstream(destino, std::ios::binary) << escrito;
    const auto diferencia = std::mismatch(escrito.begin(), escrito.end(), esperado.begin(), esperado.end());
    EXPECT_TRUE(diferencia.first == escrito.end() && diferencia.second == esperado.end())
        << "first difference at byte " << (diferencia.first - escrito.begin()) << " of " << escrito.size() << ": \""
        << escrito.substr(static_cast<size_t>(diferencia.first - escrito.begin()), 60) << "\"";
}

} // namespace
} // namespace dxf::prueba
