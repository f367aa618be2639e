#include "reports/informe/Informe.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/VistasInforme.h"

#include "../PlanoSituacionPrueba.h"
#include "../impreso/PdfInforme.h"
#include "EjesConvertidos.h"
#include "TintaEnMarco.h"
#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "calculation/Visualizacion.h"
#include "calculation/windows/TFormPaletaResultados.h"
#include "calculo/EscenaCalculo.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "core/ConversionRTF.h"
#include "gui/ComparaImagenes.h"
#include "planedit/EntornoCalculoTrabajo.h"
#include "planedit/TFormTrabajo.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"
#include "projectdb/TramosProductos.h"

#include <QApplication>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cctype>

using namespace reports;
using plataforma::Rectangulo;

namespace {

const char* const kEtiqueta = "Salida de emergencia {norte} \\ escalera principal del edificio";

// A registered plan in the real work area: a 10 x 6 m calculation area with a route in
// it and one outside it, calculated at two heights; two luminaires and a sign of the
// product base and one product missing from it, two beacons, two strips whose first
// vertices share x (one with a label of three lines) and observations with braces and a
// backslash.
class SeccionesTrabajo : public PlanoSituacionPrueba {
protected:
    void SetUp() override
    {
        PlanoSituacionPrueba::SetUp();
        escena = std::make_unique<EscenaCalculo>();
        const std::string carpeta = escena->dir.Ruta().string();
        calculation::InstalaCarpetaCatalogo([carpeta] { return carpeta; });
        Producto("SEN", "S1", 1, 1);
        Producto("BAL", "B1", 4, 0);

        plano->nombre = "Planta baja";
        plano->id = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
        plano->registrado = 1;
        plano->objetivos = common::ObjetivosIniciales();
        plano->objetivos->alturaPlano1 = 0.0;
        plano->objetivos->alturaPlano2 = 1.0;
        ASSERT_EQ(common::InsertaElementoPlano(common::CreaElementoRectangulo(plano, 0, 0, 0, 10, 6)), 0);
        Recorrido({{1, 1}, {9, 1}});
        Recorrido({{14, 8}, {18, 8}});
        Pone("c1", "UNI", std::nullopt, 0, 2, 3);
        Pone("c2", "UNI", std::nullopt, 0, 8, 3);
        Pone("c3", "SEN", "S1", 1, 5, 5);
        Colocado("c4", "FALTA", std::nullopt, 0, 1, 5);
        Pone("b1", "BAL", "B1", 4, 7, 2);
        Pone("b2", "BAL", "B1", 4, 3, 4);
        Tramo(9, 5, kEtiqueta);
        Tramo(9, 2, std::nullopt);
        db().Ejecuta("INSERT INTO PLANOS (IdPlano, NombrePlano, Observaciones) VALUES (?, ?, ?)",
                     {plano->id, plano->nombre, std::string("Ver {anexo} \\ 2")});

        ASSERT_TRUE(calculation::CreaTramasPrograma());
        anterior_ = calculation::InstalaEntornoCalculo(std::make_unique<planedit::EntornoCalculoTrabajo>());
        calculation::PonModoVisualizacion(calculation::ModoTramas);
        calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
        calculation::PreparaCalculoPlano(ctx);
        panel = std::make_unique<QWidget>();
        panel->resize(900, 640);
        trabajo = new planedit::TFormTrabajo(panel.get());
        panel->show();
        QApplication::setActiveWindow(panel.get());
        trabajo->MuestraVenResultados();
        auto* paleta = dynamic_cast<calculation::TFormPaletaResultados*>(trabajo->PaletaResultados());
        ASSERT_NE(paleta, nullptr);
        QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
        ASSERT_TRUE(calculation::TramaValida(*calculation::TramaPlano1()));
        ASSERT_TRUE(calculation::TramaValida(*calculation::TramaPlano2()));
    }
    void TearDown() override
    {
        panel.reset();
        calculation::InstalaEntornoCalculo(std::move(anterior_));
        calculation::InstalaCarpetaCatalogo(nullptr);
        calculation::LiberaTramasPrograma();
        PlanoSituacionPrueba::TearDown();
        escena.reset();
    }

    void Producto(const std::string& ref, const std::string& cod, uint16_t tipo, int rotulo)
    {
        projectdb::Producto& p = escena->Producto(ref, 100, std::nullopt);
        p.Codigos = cod;
        p.TipoDpVelmo = tipo;
        p.ConRotulo = rotulo;
    }
    // A placed item on the plan and in the database.
    void Pone(const std::string& id, const std::string& ref, const projectdb::Texto& cod, uint16_t tipo, double x,
              double y)
    {
        auto p = std::make_unique<common::ProductoColocado>();
        p->id = id;
        p->referencia = ref;
        p->codigo = cod;
        p->tipo = tipo;
        p->x = x;
        p->y = y;
        p->z = 2.5;
        common::InsertaFinalLista(&plano->productos, std::move(p));
        Colocado(id, ref, cod, tipo, x, y);
    }
    void Recorrido(std::vector<std::pair<double, double>> puntos)
    {
        auto e = std::make_unique<common::ElementoPlano>();
        e->tipo = common::ElementoRecorrido;
        e->cerrado = 0;
        for (auto [x, y] : puntos)
            common::InsertaFinalLista(&e->puntos, std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
        e->numPuntos = static_cast<int16_t>(puntos.size());
        ASSERT_EQ(common::InsertaElementoPlano(std::move(e)), 0);
    }
    void Tramo(double x, double y, const projectdb::Texto& etiqueta)
    {
        std::string id;
        ASSERT_EQ(projectdb::CreaTramo(id, plano->id, std::string("B1"), std::string("BAL"), 4, 3, etiqueta, 2.5), 0);
        ASSERT_EQ(modulo.InsertaVertice(id, -1, x, y), 0);
        ASSERT_EQ(modulo.InsertaVertice(id, -1, x - 2, y + 0.5), 0);
    }

    std::unique_ptr<EscenaCalculo> escena;
    std::unique_ptr<QWidget> panel;
    planedit::TFormTrabajo* trabajo = nullptr;

private:
    std::unique_ptr<calculation::EntornoCalculo> anterior_;
};

TEST_F(SeccionesTrabajo, PrintedPagesHoldRowsNotesAndDashesWithPagesInARow)
{
    const auto pdf = temporal / "informe.pdf";
    ImprimePdf(pdf, [&](Informe& informe) {
        trabajo->MuestraVenProductos();
        informe.ImprimeSituacionProductos();
        trabajo->MuestraVenResultados();
        informe.ImprimeRecorridos(calculation::TramaPlano1());
    });
    const QString texto = Pdftotext(pdf, "-layout");
    const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3);

    // Page numbers in a row; the situation pages carry both notes, the route pages theirs.
    int recorridos = 0;
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        const QString& p = paginas[i];
        EXPECT_TRUE(p.contains(QString("Página nº: %1").arg(i + 1)));
        if (p.contains("Recorridos de Evacuación")) {
            ++recorridos;
            EXPECT_TRUE(p.contains("Nota 1: Medidas"));
            EXPECT_TRUE(p.contains("Nota 2: Tarifa {2026} \\ A"));
        } else {
            EXPECT_TRUE(p.contains("Nota 1: Ver {anexo} \\ 2"));
            EXPECT_TRUE(p.contains("Nota 2: Tarifa {2026} \\ A"));
        }
    }
    EXPECT_EQ(recorridos, 2);

    for (const char* t : {"Plano de situación de Productos", "Situación de las Luminarias", "Situación del Balizamiento",
                          "Balizas Independientes", "Tramos de Balizamiento"})
        EXPECT_TRUE(texto.contains(t)) << t;
    // Rows in the picture's order: kind, x, y; beacons by x; strips by their first vertex.
    const QRegularExpression fila(R"(^\s*(\d)\s+(UNI|SEN|FALTA|BAL)\s)", QRegularExpression::MultilineOption);
    QStringList orden;
    for (auto it = fila.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        orden << m.captured(1) + m.captured(2);
    }
    EXPECT_EQ(orden, (QStringList{"1FALTA", "2UNI", "3UNI", "4SEN", "5BAL", "6BAL", "7BAL", "8BAL"}));
    const QRegularExpression senal(R"(^\s*4\s+SEN\s.*Rót\s*$)", QRegularExpression::MultilineOption);
    EXPECT_TRUE(senal.match(texto).hasMatch()) << texto.toStdString();
    // The label's three lines under one another.
    EXPECT_TRUE(texto.contains("escalera"));

    // The route outside every area has no sampled value; the other one has.
    const QRegularExpression sinValor(R"(lx\. mínimos:\s+1\.00 lx\.\s+----)");
    const QRegularExpression conValor(R"(lx\. mínimos:\s+1\.00 lx\.\s+\d+\.\d\d lx\.)");
    const QString rutas = paginas.filter("Recorridos de Evacuación").join('\f');
    EXPECT_EQ(rutas.count(sinValor), 1) << rutas.toStdString();
    EXPECT_EQ(rutas.count(conValor), 1);
    const QRegularExpression maximo(R"(lx\. máximos:\s+----\s+----)");
    EXPECT_EQ(rutas.count(maximo), 1);
}

// The area's outline whole at its lower-left corner, where the origin mark stands: on paper
// the mark is no white line across it.
TEST_F(SeccionesTrabajo, PrintedSituationInksTheOutlineAtTheOrigin)
{
    const auto pdf = temporal / "situacion.pdf";
    // Along the bottom and the left edge from the corner, 0.4 m each way, in tenths of a
    // millimetre from the sheet's upper-left corner.
    std::vector<QPoint> borde;
    ImprimePdf(pdf, [&](Informe& informe) {
        trabajo->MuestraVenProductos();
        informe.ImprimeSituacionProductos();
        for (int i = 0; i <= 8; ++i)
            for (auto [x, y] : {std::pair{0.05 * i, 0.0}, std::pair{0.0, 0.05 * i}})
                borde.emplace_back(common::MundoAPixelX(plano, x), -common::MundoAPixelY(plano, y));
    });
    // 508 dots per inch: two pixels a tenth of a millimetre; no smoothing, so a thin line
    // is one whole black pixel.
    QProcess p;
    p.start("pdftoppm", {"-r", "508", "-aa", "no", "-aaVector", "no", "-png", "-f", "1", "-l", "1", "-singlefile",
                         QString::fromStdString(pdf.string()), QString::fromStdString((temporal / "hoja").string())});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage hoja(QString::fromStdString((temporal / "hoja.png").string()));
    ASSERT_FALSE(hoja.isNull());
    auto tinta = [&](QPoint c) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (qGray(hoja.pixel(2 * c.x() + dx, 2 * c.y() + dy)) < 128)
                    return true;
        return false;
    };
    ASSERT_EQ(borde.size(), 18u);
    for (const QPoint& c : borde)
        EXPECT_TRUE(tinta(c)) << c.x() << "," << c.y();
}

// The picture recorded into an enhanced metafile and played back, against the same view
// drawn straight onto an image at one pixel per logical unit; nothing of it, the axes'
// labels included, outside its frame.
TEST_F(SeccionesTrabajo, RecordedPicturesMatchTheViewsDrawnStraight)
{
    VistasInforme* vistas = ObtenVistasInforme();
    ASSERT_NE(vistas, nullptr);
    const RectangulosImagen r = RectangulosMetafichero(0, 0, 17.0, 8.0);
    auto directa = [&](const std::function<void(plataforma::ContextoDibujo&)>& dibuja) {
        QImage img(1700, 800, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setDotsPerMeterX(10000);
        img.setDotsPerMeterY(10000);
        {
            plataforma::ContextoImagen dc(img);
            dc.PonModoMapeo(plataforma::MM_LOMETRIC);
            dibuja(dc);
        }
        vistas->ActualizaVista();
        return img;
    };
    // Played on its frame, which a label out of the box would have grown.
    auto reproducida = [&](const plataforma::MetaficheroMejorado& m) {
        QImage img(1700, 800, QImage::Format_RGB32);
        img.fill(Qt::white);
        plataforma::ContextoImagen dc(img);
        const plataforma::MarcoMetafichero f = m.Marco();
        EXPECT_TRUE(plataforma::ReproduceMetaficheroMejorado(
            dc, m, {f.izquierda / 10, f.arriba / 10, f.derecha / 10, f.abajo / 10}));
        return img;
    };
    auto ejes = [&](plataforma::ContextoDibujo& dc) {
        Rectangulo i = r.interior;
        vistas->AjustaVistaRect(i);
        vistas->DibujaEjes(dc, true);
    };
    InformeRTF rtf(temporal / "p.rtf");
    const struct {
        const char* nombre;
        std::function<void()> vista;
        std::function<plataforma::MetaficheroMejorado()> graba;
        std::function<void(plataforma::ContextoDibujo&)> dibuja;
    } casos[] = {
        {"situation", [&] { trabajo->MuestraVenProductos(); },
         [&] { return rtf.CreaMetaficheroSituacion(0, 0, 17.0, 8.0); },
         [&](plataforma::ContextoDibujo& dc) {
             Rectangulo i = r.interior;
             vistas->AjustaVistaRect(i);
             common::ActualizaPixelesPlano(plano);
             vistas->DibujaSituacionProductos(dc, r.interior);
             vistas->DibujaTramosInforme(dc, r.interior);
             ejes(dc);
         }},
        {"route", [&] { trabajo->MuestraVenResultados(); },
         [&] { return rtf.CreaMetaficheroRecorrido(0, 0, 17.0, 8.0, 1); },
         [&](plataforma::ContextoDibujo& dc) {
             vistas->DibujaRecorridosInforme(dc, r.interior, 1);
         }},
        {"route graph", [&] { trabajo->MuestraVenResultados(); },
         [&] { return rtf.CreaMetaficheroGraficoRecorrido(0, 0, 17.0, 8.0, 1, calculation::TramaPlano1()); },
         [&](plataforma::ContextoDibujo& dc) {
             vistas->DibujaGraficoRecorrido(dc, r.interior, calculation::TramaPlano1(), 1);
         }},
        // Last: the fire hose it adds would show in the other pictures.
        {"safety points",
         [&] {
             auto bie = common::CreaPuntoSeguridad(common::PuntoBIE, 4.0, 3.0, 1.2);
             bie->lux = 2.5;
             ASSERT_EQ(common::InsertaPuntoSeguridadPlano(std::move(bie)), 0);
             trabajo->MuestraVenResultados();
         },
         [&] { return rtf.CreaMetaficheroPuntosSeguridad(0, 0, 17.0, 8.0); },
         [&](plataforma::ContextoDibujo& dc) { vistas->DibujaPuntosSeguridadInforme(dc, r.interior); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.vista();
        const QImage a = directa(c.dibuja);
        const plataforma::MetaficheroMejorado m = c.graba();
        TintaDentroDelMarco(m);
        const QImage b = reproducida(m);
        int pixeles = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                pixeles += a.pixel(x, y) != qRgb(255, 255, 255);
        ASSERT_GT(pixeles, 1000);
        // Colour by colour, the glyphs' smoothed edges included.
        EXPECT_EQ(PixelesSinPareja(a, b), 0);
        EXPECT_EQ(PixelesSinPareja(b, a), 0);
    }
}

TEST_F(SeccionesTrabajo, RtfSectionsReadBackByTheWordProcessor)
{
    const auto rtf = temporal / "informe.rtf";
    {
        InformeRTF informe(rtf);
        informe.IniciaDocumento();
        informe.EscribeCabecera("Hospital", plano->nombre);
        trabajo->MuestraVenProductos();
        EXPECT_EQ(informe.EscribeSituacionProductos(), 0);
        informe.SaltoPagina();
        trabajo->MuestraVenResultados();
        EXPECT_EQ(informe.EscribeRecorridos(calculation::TramaPlano1()), 0);
        // Last: the fire hose would show in the other pictures.
        auto bie = common::CreaPuntoSeguridad(common::PuntoBIE, 4.0, 3.0, 1.2);
        bie->lux = 2.5;
        ASSERT_EQ(common::InsertaPuntoSeguridadPlano(std::move(bie)), 0);
        informe.SaltoPagina();
        EXPECT_EQ(informe.EscribePuntosSeguridad(), 0);
        informe.TerminaDocumento();
    }
    const auto pdf = ConvierteRTFaPDF(rtf);
    ASSERT_FALSE(pdf.empty());
    std::string texto = Pdftotext(pdf, "-raw").toStdString();
    std::erase_if(texto, [](unsigned char c) { return std::isspace(c); });
    for (const char* t : {"Planodesituación", "SituacióndelasLuminarias", "BalizasIndependientes",
                          "TramosdeBalizamiento", "RecorridosdeEvacuación", "Proyecto:Hospital", "Plano:Planta",
                          // Cells, the strip label and the footnotes, braces and backslashes literal.
                          "FALTA", "Brenhart", "Rót", "Ver{anexo}\\2", "Tarifa{2026}\\A",
                          "Salidadeemergencia{norte}\\escalera", "Uniform.enrecorrido:", "----"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    // One picture per plan view with its axis titles: the situation, each route and the
    // safety points, the titles inside their pictures' frames.
    size_t ejes = 0;
    for (size_t p = texto.find("X(m.)"); p != std::string::npos; p = texto.find("X(m.)", p + 1))
        ++ejes;
    EXPECT_EQ(ejes, 4u) << texto;
    EXPECT_EQ(TitulosEjesEnImagenes(temporal.Lee("informe.rtf"), Pdftotext(pdf, "-bbox")), 8);
}

} // namespace
