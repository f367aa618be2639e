#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/SituacionInforme.h"

#include "ContextoRegistro.h"
#include "PlanoSituacionPrueba.h"
#include "VistasGrabadas.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/bd/ErrorBD.h"

#include <algorithm>

using namespace reports;
using plataforma::Rectangulo;

namespace {

// A plan in a project database with a product base: point products of three kinds (one
// of them not in the base), two beacons and two strips whose first vertices share x.
class SituacionTest : public PlanoSituacionPrueba {
protected:
    void SetUp() override
    {
        PlanoSituacionPrueba::SetUp();
        Producto("LUM", "L1", 0, "FARSU", 0);
        Producto("SEN", "S1", 1, "Otra", 1);
        Producto("BAL", "B1", 4, "Farsu", 0);
        Colocado("c1", "LUM  ", "L1", 0, 5, 1, 2.5, 1.5707963268, 0, 0, 0);
        Colocado("c2", "SEN", "S1", 1, 1, 1, 2.5, 0, 0, 0, 0);
        Colocado("c3", "LUM", "L1", 0, 2, 3, 2.5, 0, 0.7853981634, 0, 1);
        Colocado("c4", "NOBASE", std::nullopt, 3, 0, 0, 3, 0, 0, 0, 0);
        Colocado("c0", "LUM", "L1", 0, 2, 3, 2.5, 0, 0, 0, 0);
        Colocado("b2", "BAL", "B1", 4, 7, 2, 0.5, 0, 0, 0, 0);
        Colocado("b1", "BAL", "B1", 4, 3, 9, 0.5, 0, 0, 0, 0);
        Tramo("t1", "BAL", "B1", "Salida {norte}\\este", 4, 4, 6);
        Tramo("t2", "BAL ", "B1", std::nullopt, 4, 4, 2);
    }

    void Producto(const std::string& ref, const std::string& cod, uint16_t tipo, const std::string& fabricante,
                  int rotulo)
    {
        auto p = std::make_unique<projectdb::Producto>();
        p->Referencia = ref;
        p->Codigos = cod;
        p->TipoDpVelmo = tipo;
        p->Fabricante = fabricante;
        p->ConRotulo = rotulo;
        common::InsertaFinalLista(projectdb::ObtenListaProductos(), std::move(p));
    }
    void Tramo(const std::string& id, const std::string& ref, const std::string& cod, const projectdb::Texto& etiqueta,
               int unidades, double x, double y)
    {
        db().Ejecuta("INSERT INTO TRAMOSPRODUCTOS1 (CodTramoProducto, CodPlano, Unidades, codRef, nombreRef, "
                     "TDpVelmo, Etiqueta, Z) VALUES (?, ?, ?, ?, ?, 4, ?, 2.2)",
                     {id, plano->id, unidades, cod, ref, etiqueta});
        db().Ejecuta("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y) VALUES (?, 0, ?, ?)",
                     {id, x, y});
        // A later vertex further left must not decide the order.
        db().Ejecuta("INSERT INTO TRAMOSPRODUCTOSPOLILINEAS (CodTramoProducto, Orden, X, Y) VALUES (?, 1, -9, -9)",
                     {id});
    }
    void Observaciones(const std::string& texto)
    {
        db().Ejecuta("INSERT INTO PLANOS (IdPlano, NombrePlano, Observaciones) VALUES (?, ?, ?)",
                     {plano->id, plano->nombre, texto});
    }
    std::string Rtf()
    {
        {
            InformeRTF rtf(temporal / "s.rtf");
            rtf.IniciaDocumento();
            rtf.EscribeCabecera("Hospital", "Planta baja");
            EXPECT_EQ(rtf.EscribeSituacionProductos(), 0);
            rtf.TerminaDocumento();
        }
        return temporal.Lee("s.rtf");
    }
};

TEST_F(SituacionTest, RowsAreNumberedInThePicturesOrderWithWhatEachShows)
{
    const TablasSituacion t = LeeTablasSituacion(db(), plano->id);
    struct Esperada {
        int numero;
        std::string referencia, fabricante;
        bool angulos, rotulo;
    };
    // Kind, x, y, then the id for the two at the same place; the reference lost its blanks.
    const std::vector<Esperada> puntuales = {
        {1, "LUM", "FARSU", true, false},   // c0 (2, 3)
        {2, "LUM", "FARSU", true, true},    // c3 (2, 3), sign stored
        {3, "LUM", "FARSU", true, false},   // c1 (5, 1)
        {4, "SEN", "Brenhart", false, true}, // kind 1: no angles, the product's own sign
        {5, "NOBASE", "Brenhart", false, false},
    };
    ASSERT_EQ(t.puntuales.size(), puntuales.size());
    for (size_t i = 0; i < puntuales.size(); ++i) {
        SCOPED_TRACE(i);
        const FilaSituacion& f = t.puntuales[i];
        EXPECT_EQ(f.numero, puntuales[i].numero);
        EXPECT_EQ(f.referencia, puntuales[i].referencia);
        EXPECT_EQ(f.fabricante, puntuales[i].fabricante);
        EXPECT_EQ(f.angulos.has_value(), puntuales[i].angulos);
        EXPECT_EQ(f.rotulo, puntuales[i].rotulo);
    }
    EXPECT_NEAR((*t.puntuales[1].angulos)[1], 45.0, 1e-6);
    EXPECT_NEAR((*t.puntuales[2].angulos)[0], 90.0, 1e-6);
    EXPECT_DOUBLE_EQ(t.puntuales[2].x, 5.0);

    ASSERT_EQ(t.balizas.size(), 2u);
    EXPECT_EQ(t.balizas[0].numero, 6);
    EXPECT_DOUBLE_EQ(t.balizas[0].x, 3.0);
    EXPECT_EQ(t.balizas[1].numero, 7);
    EXPECT_EQ(t.balizas[1].fabricante, "Farsu");

    // Strips by their first vertex: same x, so by y.
    ASSERT_EQ(t.tramos.size(), 2u);
    EXPECT_EQ(t.tramos[0].numero, 8);
    EXPECT_EQ(t.tramos[0].referencia, "BAL");
    EXPECT_FALSE(t.tramos[0].etiqueta);
    EXPECT_EQ(t.tramos[1].numero, 9);
    EXPECT_EQ(t.tramos[1].unidades, 4);
    EXPECT_DOUBLE_EQ(t.tramos[1].z, 2.2);
    EXPECT_EQ(t.tramos[1].etiqueta, "Salida {norte}\\este");
}

TEST_F(SituacionTest, ADatabaseErrorReachesTheCaller)
{
    db().Ejecuta("DROP TABLE TRAMOSPRODUCTOS1");
    ContextoRegistro dc;
    Informe informe(dc, 210, 297);
    EXPECT_THROW(informe.ImprimeSituacionProductos(), plataforma::ErrorBD);
    InformeRTF rtf(temporal / "e.rtf");
    EXPECT_THROW(rtf.EscribeSituacionProductos(), plataforma::ErrorBD);
}

TEST_F(SituacionTest, RtfEscapesOutsideTextsAndCarriesTheNotesAsFootnotes)
{
    Colocado("c9", "REF {X} \\1", std::nullopt, 0, 9, 9, 1, 0, 0, 0, 0);
    Observaciones("Ver {anexo} \\ 2");
    const std::string doc = Rtf();
    for (const char* t : {"REF \\{X\\} \\\\1", "Salida \\{norte\\}\\\\este", "Ver \\{anexo\\} \\\\ 2",
                          "Tarifa \\{2026\\} \\\\ A"})
        EXPECT_NE(doc.find(t), std::string::npos) << t;
    // The observations' footnote on "Nota", the catalogue's on each "Referencia" head.
    EXPECT_NE(doc.find("Nota\\chftn {\\footnote"), std::string::npos);
    size_t n = 0;
    for (size_t p = doc.find("Referencia\\chftn {\\footnote"); p != std::string::npos;
         p = doc.find("Referencia\\chftn {\\footnote", p + 1))
        ++n;
    EXPECT_EQ(n, 3u);
    // The beacon group's title once, before the beacons.
    const size_t balizamiento = doc.find("Situaci\xF3n del Balizamiento");
    EXPECT_LT(balizamiento, doc.find("Balizas Independientes"));
    EXPECT_EQ(doc.find("Situaci\xF3n del Balizamiento", balizamiento + 1), std::string::npos);
    EXPECT_LT(doc.find("Balizas Independientes"), doc.find("Tramos de Balizamiento"));
    int nivel = 0;
    for (size_t i = 0; i < doc.size(); ++i)
        if (doc[i] == '\\')
            ++i;
        else
            nivel += doc[i] == '{' ? 1 : doc[i] == '}' ? -1 : 0;
    EXPECT_EQ(nivel, 0);
}

// The luminaire table's six heading rows are header rows, which a word processor repeats at
// the top of each page the table runs on; its data rows are not.
TEST_F(SituacionTest, RtfLuminaireHeadingRowsAreHeaderRows)
{
    const std::string doc = Rtf();
    const size_t inicio = doc.find("Situaci\xF3n de las Luminarias");
    const size_t fin = doc.find("Balizas Independientes");
    ASSERT_LT(inicio, fin);
    std::vector<bool> cabeceras;
    for (size_t p = doc.find("\\trowd", inicio); p < fin; p = doc.find("\\trowd", p + 1))
        cabeceras.push_back(doc.compare(doc.find("\\trkeep", p) + 7, 7, "\\trhdr\n") == 0);
    ASSERT_EQ(cabeceras.size(), 6u + 2 * 5);
    EXPECT_EQ(std::count(cabeceras.begin(), cabeceras.begin() + 6, true), 6);
    EXPECT_EQ(std::count(cabeceras.begin() + 6, cabeceras.end(), true), 0);
}

TEST_F(SituacionTest, OnlyStripsFollowThePictureWithBothTitles)
{
    db().Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS");
    const std::string doc = Rtf();
    EXPECT_EQ(doc.find("Situaci\xF3n de las Luminarias"), std::string::npos);
    EXPECT_EQ(doc.find("Balizas Independientes"), std::string::npos);
    EXPECT_LT(doc.find("Situaci\xF3n del Balizamiento"), doc.find("Tramos de Balizamiento"));
    EXPECT_NE(doc.find("Tramos de Balizamiento"), std::string::npos);
}

// The printed section on a recording context, with recorded views.
class SituacionImpresaTest : public SituacionTest {
protected:
    void SetUp() override
    {
        SituacionTest::SetUp();
        InstalaVistasInforme(&vistas);
    }
    void TearDown() override
    {
        InstalaVistasInforme(nullptr);
        SituacionTest::TearDown();
    }
    void Imprime()
    {
        Informe informe(dc, 210, 297);
        R = informe.RectanguloImprimible();
        informe.ImprimeSituacionProductos();
    }
    Rectangulo Imagen() const
    {
        auto it = std::find(vistas.llamadas.begin(), vistas.llamadas.end(), "DibujaSituacionProductos");
        return vistas.rectangulos.at(it - vistas.llamadas.begin());
    }
    VistasGrabadas vistas;
    ContextoRegistro dc;
    Rectangulo R;
};

TEST_F(SituacionImpresaTest, PictureKeepsThePlansShapeOrTakesTheTallestFrame)
{
    Imprime();
    const Rectangulo p = Imagen();
    // A's top, 15 mm for the title, 10 mm more; half as tall as wide.
    EXPECT_EQ(p.arriba, R.arriba - 50 - 150 - 100);
    EXPECT_EQ(p.arriba - p.abajo, (p.derecha - p.izquierda) / 2);
    EXPECT_EQ(vistas.llamadas[1], "DibujaTramosInforme");

    for (double ancho : {0.0, -1.0}) {
        SCOPED_TRACE(ancho);
        plano->xMax = plano->xMin + ancho;
        vistas.llamadas.clear();
        vistas.rectangulos.clear();
        Imprime();
        EXPECT_EQ(Imagen().abajo, R.abajo + 50 + 50);
    }
}

TEST_F(SituacionImpresaTest, RtfPictureIsWholeCentimetresTallOrTheTallestFrame)
{
    auto alto = [&] {
        vistas.llamadas.clear();
        vistas.rectangulos.clear();
        InformeRTF rtf(temporal / "t.rtf");
        rtf.IniciaDocumento();
        rtf.EscribeCabecera("Hospital", "Planta baja");
        rtf.EscribeSituacionProductos();
        // The drawing 5 mm inside the frame.
        return -Imagen().abajo + 50;
    };
    // 17 cm wide, half as tall: 8.5 cm, truncated.
    EXPECT_EQ(alto(), 800);
    // From 3 cm down to 1 cm short of the writable 26.7 cm (the page measures come back
    // from whole twips).
    plano->xMax = plano->xMin;
    EXPECT_NEAR(alto(), 2270, 1);
}

TEST_F(SituacionImpresaTest, LongObservationsLiftTheirNoteAboveTheCatalogueNote)
{
    std::string largas;
    for (int i = 0; i < 12; ++i)
        largas += "observacion ";
    Observaciones(largas);
    Imprime();
    std::vector<int32_t> observaciones, catalogo;
    for (const auto& t : dc.textos) {
        if (t.texto.starts_with("Nota 1: observacion"))
            observaciones.push_back(t.y);
        if (t.texto.starts_with("Nota 2: Tarifa"))
            catalogo.push_back(t.y);
    }
    // One note of each on every page; the observations' first line lifted by its two
    // further lines, the last one where a one-line note stands, 4 mm above the other note.
    ASSERT_FALSE(catalogo.empty());
    EXPECT_EQ(observaciones.size(), catalogo.size());
    for (int32_t y : catalogo)
        EXPECT_EQ(y, R.abajo + 60);
    for (int32_t y : observaciones)
        EXPECT_EQ(y, R.abajo + 160);
    int32_t masBaja = 0;
    for (const auto& t : dc.textos)
        if (t.texto.starts_with("observacion") && t.y < R.abajo + 200)
            masBaja = masBaja ? std::min(masBaja, t.y) : t.y;
    EXPECT_EQ(masBaja, R.abajo + 100);
}

TEST_F(SituacionImpresaTest, ALongCatalogueNoteRisesAboveTheFooterWithTheNoteOverIt)
{
    std::string descripcion = "Tarifa";
    for (int i = 0; i < 8; ++i)
        descripcion += " catalogo";
    mainwindow::ObtenEstadoCatalogo().descripcion = descripcion;
    Observaciones("observacion breve");
    Imprime();
    // 86 characters at 30 units over 1740: two lines, the last one on its 6 mm line; the
    // page number's band below stays free and the observations stand 4 mm above.
    std::vector<int32_t> catalogo, observaciones;
    for (const auto& t : dc.textos) {
        if (t.texto.starts_with("Nota 2: Tarifa") || t.texto.starts_with("catalogo"))
            catalogo.push_back(t.y);
        if (t.texto.starts_with("Nota 1: observacion"))
            observaciones.push_back(t.y);
        if (t.fuente.alto == -30)
            EXPECT_GE(t.y, R.abajo + 60) << t.texto;
    }
    ASSERT_FALSE(observaciones.empty());
    ASSERT_EQ(catalogo.size(), 2 * observaciones.size());
    for (size_t i = 0; i < catalogo.size(); i += 2) {
        EXPECT_EQ(catalogo[i], R.abajo + 100);
        EXPECT_EQ(catalogo[i + 1], R.abajo + 60);
    }
    for (int32_t y : observaciones)
        EXPECT_EQ(y, R.abajo + 140);
}

TEST_F(SituacionImpresaTest, RowsShowTheirColumnsOnTheReferencesLastLine)
{
    Colocado("c8", std::string(70, 'R'), std::nullopt, 5, 9, 9, 1, 0, 0, 0, 0);
    Imprime();
    // The strip's label, wrapped in its column, shares the baseline of its quantity, printed just before it.
    const auto etiqueta = std::find_if(dc.textos.begin(), dc.textos.end(),
                                       [](const auto& t) { return t.texto == "Salida"; });
    ASSERT_NE(etiqueta, dc.textos.end());
    EXPECT_EQ((etiqueta - 1)->texto, "4");
    EXPECT_EQ((etiqueta - 1)->y, etiqueta->y);
    // A reference past x 800 pushes the manufacturer one line below its last line.
    std::vector<const ContextoRegistro::Texto*> largas;
    for (const auto& t : dc.textos)
        if (t.texto.starts_with("RRR"))
            largas.push_back(&t);
    ASSERT_GE(largas.size(), 1u);
    const ContextoRegistro::Texto* ultima = largas.back();
    const auto siguiente = std::find_if(dc.textos.begin(), dc.textos.end(),
                                        [&](const auto& t) { return &t == ultima; }) + 1;
    // (Cut to its column by the recording context's wide letters.)
    EXPECT_TRUE(siguiente->texto.starts_with("Bren"));
    EXPECT_EQ(siguiente->y, ultima->y - 70);
    // The Greek letters of the head in the text font.
    EXPECT_NE(dc.Busca("γ"), nullptr);
}

} // namespace
