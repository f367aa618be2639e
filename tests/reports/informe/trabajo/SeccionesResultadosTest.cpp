#include "../../../calculation/windows/EntornoResultados.h"
#include "../impreso/PdfInforme.h"
#include "EjesConvertidos.h"
#include "TintaEnMarco.h"

#include "reports/informe/InformeRTF.h"
#include "reports/informe/ResultadosInforme.h"
#include "reports/informe/VistasInforme.h"

#include "core/ConversionRTF.h"
#include "gui/ComparaImagenes.h"
#include "common/ModuloIdioma.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"

#include <QImage>
#include <QPushButton>
#include <QRectF>
#include <QRegularExpression>
#include <QTest>

#include <cctype>
#include <cstdlib>
#include <map>

namespace calculation::prueba {
namespace {

constexpr const char* kCatalogo = "Catálogo {2026} \\ demo";

// The rows of the tables of both planes and of the volume, in the texts in effect.
std::vector<std::vector<reports::FilaResultado>> Tablas()
{
    const common::Objetivos o = reports::ObjetivosInforme();
    return {reports::FilasTramas(o, reports::DatosTrama(*TramaPlano1())),
            reports::FilasTramas(o, reports::DatosTrama(*TramaPlano2())),
            reports::FilasVolumen(o, reports::DatosVolumen(*TramaPlano1(), *TramaPlano2()))};
}

// The results plan measured at 0 and 1 m, calculated from the palette, with a maintenance
// factor and a catalogue description that holds RTF's own characters.
class SeccionesResultados : public EntornoResultados {
protected:
    void SetUp() override
    {
        EntornoResultados::SetUp();
        plano->objetivos->factorMantenimiento = 0.8;
        DosAlturas(1.0);
        QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
        ASSERT_TRUE(Valido());
        ASSERT_EQ(NumeroAlturas(plano->objetivos->alturaPlano2), 2);
        mainwindow::PonCatalogoActual("EUR_A_261217", "EUR", 2, 1, kCatalogo);
    }
    void TearDown() override
    {
        mainwindow::LimpiaCatalogoActual();
        EntornoResultados::TearDown();
    }

    // Every cell of the tables, as the sections print them.
    std::vector<std::string> Celdas()
    {
        std::vector<std::string> celdas;
        for (const auto& tabla : Tablas())
            for (const auto& f : tabla) {
                celdas.push_back(f.objetivo);
                celdas.push_back(f.resultado);
            }
        return celdas;
    }
    // The result pages printed (both planes' tramas and isolux, the volume), one text a page.
    static QStringList PaginasImpresas(const std::filesystem::path& pdf)
    {
        ImprimePdf(pdf, [](reports::Informe& informe) {
            PonModoVisualizacion(ModoTramas);
            informe.ImprimeTramas(TramaPlano1());
            informe.ImprimeTramas(TramaPlano2());
            PonModoVisualizacion(ModoIsolux);
            informe.ImprimeIsolux(TramaPlano1());
            informe.ImprimeIsolux(TramaPlano2());
            informe.ImprimeResultadoVolumetrico();
        });
        return Pdftotext(pdf, "-layout").split('\f', Qt::SkipEmptyParts);
    }
};

// Blanks left out: pdftotext spaces and breaks a text as the layout goes.
std::string SinBlancos(std::string texto)
{
    std::erase_if(texto, [](unsigned char c) { return std::isspace(c); });
    return texto;
}
std::string SinBlancos(const QString& texto) { return SinBlancos(texto.toStdString()); }

// The tables' rows in order under their head on the grids' pages and the volume's, each
// cell whole, as worked out from the grids.
void FilasEnteras(const QStringList& paginas)
{
    const auto tablas = Tablas();
    for (size_t i = 0; i < tablas.size(); ++i) {
        const int pagina = i < 2 ? static_cast<int>(i) : 4;
        ASSERT_GT(paginas.size(), pagina);
        const std::string texto = SinBlancos(paginas[pagina]);
        size_t desde = texto.find(SinBlancos(common::TextoPorId(364) + common::TextoPorId(365)));
        ASSERT_NE(desde, std::string::npos) << pagina << "\n" << texto;
        for (const reports::FilaResultado& f : tablas[i]) {
            for (const std::string& celda : {f.etiqueta, f.objetivo, f.resultado}) {
                const std::string parte = SinBlancos(celda);
                const size_t en = texto.find(parte, desde);
                EXPECT_NE(en, std::string::npos) << pagina << ": " << celda << "\n" << texto;
                desde = en == std::string::npos ? desde : en + parte.size();
            }
        }
    }
}

} // namespace

TEST_F(SeccionesResultados, PrintedPagesOfBothPlanesAndTheVolume)
{
    CarpetaTemporalTest dir;
    const QStringList paginas = PaginasImpresas(dir / "resultados.pdf");
    ASSERT_EQ(paginas.size(), 5);
    const char* titulos[] = {"Gráficodetramasdelplanoa0.00m.", "Gráficodetramasdelplanoa1.00m.",
                             "Curvasisoluxenelplanoa0.00m.", "Curvasisoluxenelplanoa1.00m.",
                             "RESULTADODELALUMBRADOANTIPÁNICOENELVOLUMENDE0.00m.a1.00m."};
    for (int i = 0; i < 5; ++i) {
        const std::string pagina = SinBlancos(paginas[i]);
        EXPECT_NE(pagina.find(titulos[i]), std::string::npos) << i << "\n" << pagina;
        EXPECT_NE(pagina.find("Páginanº:" + std::to_string(i + 1)), std::string::npos) << i;
        EXPECT_NE(pagina.find("Plantabaja"), std::string::npos) << i;
        EXPECT_NE(pagina.find("Nota1:Medidasefectuadas"), std::string::npos) << i;
        EXPECT_NE(pagina.find(SinBlancos(std::string("Nota 2: ") + kCatalogo)), std::string::npos) << i;
        EXPECT_EQ(pagina.find("Leyenda:") != std::string::npos, i < 2) << i;
        EXPECT_EQ(pagina.find("FactordeMantenimiento:0.800") != std::string::npos, i < 4) << i;
        EXPECT_EQ(pagina.find("ResolucióndelCálculo:") != std::string::npos, i < 4) << i;
        EXPECT_EQ(pagina.find("Y(m.)") != std::string::npos, i < 4) << i << ": the axes";
    }
    // The legend's marks for the default objective of 0.2 lx.
    EXPECT_NE(SinBlancos(paginas[0]).find("0.200.51.03.05.07.5101520lx."), std::string::npos) << paginas[0].toStdString();

    FilasEnteras(paginas);
}

// Every cell of the tables printed whole in both languages: the uniformity objective with its
// unit, the covered area's result with its area's.
TEST_F(SeccionesResultados, PrintedTablesKeepEveryCellWholeInBothLanguages)
{
    plano->objetivos->uniformidadPlano = 40.0;
    QTest::mouseClick(paleta->bitbtCalcular, Qt::LeftButton);
    ASSERT_TRUE(Valido());
    const auto ingles = common::ModuloFicheroIdioma::Carga(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng");
    ASSERT_TRUE(ingles);
    CarpetaTemporalTest dir;
    for (const common::ModuloIdioma* idioma : {&common::ModuloPropio(), static_cast<const common::ModuloIdioma*>(ingles.get())}) {
        common::CargaTextos(*idioma);
        SCOPED_TRACE(common::TextoPorId(364));
        const QStringList paginas = PaginasImpresas(dir / "resultados.pdf");
        ASSERT_EQ(paginas.size(), 5);
        FilasEnteras(paginas);
        EXPECT_NE(SinBlancos(paginas[0]).find("40.0mx/mn."), std::string::npos) << paginas[0].toStdString();
    }
    common::RestableceTextos();
}
TEST_F(SeccionesResultados, EachPlanPictureRecordedPlaysLikeTheDirectDrawing)
{
    reports::VistasInforme* vistas = reports::ObtenVistasInforme();
    ASSERT_NE(vistas, nullptr);
    reports::InformeRTF rtf(escena->dir / "imagenes.rtf");
    // The RTF tramas picture: 17.5 by 12.7 cm, at 0.4 pixels a tenth of a millimetre.
    const double x1 = 0, y1 = 4.0, x2 = 17.5, y2 = 16.7;
    const reports::RectangulosImagen r = reports::RectangulosMetafichero(x1, y1, x2, y2);
    const int ancho = 700, alto = 508;
    for (int vista = 0; vista < 2; ++vista) {
        for (Trama* trama : {TramaPlano1(), TramaPlano2()}) {
            QImage directa(ancho, alto, QImage::Format_RGB32);
            directa.fill(Qt::white);
            {
                plataforma::ContextoImagen dc(directa);
                dc.PonModoMapeo(plataforma::MM_ANISOTROPIC);
                dc.PonExtensionVentana(r.completo.derecha, r.completo.abajo);
                dc.PonExtensionVista(ancho, alto);
                if (vista == 0)
                    vistas->DibujaTramasInforme(dc, r.interior, trama);
                else
                    vistas->DibujaIsoluxInforme(dc, r.interior, trama);
                plataforma::Rectangulo interior = r.interior;
                vistas->AjustaVistaRect(interior);
                vistas->DibujaEjes(dc, true);
                vistas->ActualizaVista();
            }
            const plataforma::MetaficheroMejorado emf = vista == 0 ? rtf.CreaMetaficheroTramas(x1, y1, x2, y2, trama)
                                                                   : rtf.CreaMetaficheroIsolux(x1, y1, x2, y2, trama);
            TintaDentroDelMarco(emf);
            // Played on its frame (hundredths of a millimetre, 0.04 pixels each).
            const plataforma::MarcoMetafichero f = emf.Marco();
            QImage reproducida(ancho, alto, QImage::Format_RGB32);
            reproducida.fill(Qt::white);
            {
                plataforma::ContextoImagen dc(reproducida);
                ASSERT_TRUE(plataforma::ReproduceMetaficheroMejorado(
                    dc, emf, {f.izquierda / 25, f.arriba / 25, f.derecha / 25, f.abajo / 25}));
            }
            // Every pixel, the texts' smoothed edges and the frame under the cells included,
            // has its colour in the other picture within one pixel.
            ASSERT_TRUE(Tinta(directa).isValid());
            EXPECT_EQ(PixelesSinPareja(directa, reproducida), 0) << vista << " " << trama->altura;
            EXPECT_EQ(PixelesSinPareja(reproducida, directa), 0) << vista << " " << trama->altura;
        }
    }
}

TEST_F(SeccionesResultados, RtfSectionsReadBackByTheWordProcessor)
{
    CarpetaTemporalTest dir;
    const auto rtf = dir / "resultados.rtf";
    {
        reports::InformeRTF informe(rtf);
        EXPECT_EQ(informe.IniciaDocumento(), 0);
        EXPECT_EQ(informe.EscribeCabecera("Hospital", "Planta baja"), 0);
        PonModoVisualizacion(ModoTramas);
        EXPECT_EQ(informe.EscribeTramas(TramaPlano1()), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeTramas(TramaPlano2()), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        PonModoVisualizacion(ModoIsolux);
        EXPECT_EQ(informe.EscribeIsolux(TramaPlano1()), 0);
        EXPECT_EQ(informe.SaltoPagina(), 0);
        EXPECT_EQ(informe.EscribeResultadoVolumetrico(), 0);
        EXPECT_EQ(informe.TerminaDocumento(), 0);
    }
    const auto pdf = ConvierteRTFaPDF(rtf);
    ASSERT_FALSE(pdf.empty());
    const QStringList paginas = Pdftotext(pdf, "-layout").split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 4);
    const std::string todo = SinBlancos(paginas.join(""));
    for (const std::string& parte :
         {std::string("Gráficodetramasdelplanoa0.00m."), std::string("Gráficodetramasdelplanoa1.00m."),
          std::string("Curvasisoluxenelplanoa0.00m."), std::string("RESULTADODELALUMBRADOANTIPÁNICOENELVOLUMEN"),
          std::string("Leyenda:"), std::string("FactordeMantenimiento:0.800"), std::string("ResolucióndelCálculo:"),
          std::string("ObjetivosResultados"), std::string("Proyecto:Hospital"), std::string("Plano:Plantabaja"),
          SinBlancos(std::string("Nota 2: ") + kCatalogo), std::string("Nota1:Medidasefectuadas")})
        EXPECT_NE(todo.find(parte), std::string::npos) << parte << "\n" << todo;
    for (const std::string& celda : Celdas())
        EXPECT_NE(todo.find(SinBlancos(celda)), std::string::npos) << celda;
    // One picture a plan view, each with its axis titles inside its frame; the legend's marks.
    int ejes = 0;
    for (size_t en = todo.find("Y(m.)"); en != std::string::npos; en = todo.find("Y(m.)", en + 1))
        ++ejes;
    EXPECT_EQ(ejes, 3);
    EXPECT_EQ(TitulosEjesEnImagenes(dir.Lee("resultados.rtf"), Pdftotext(pdf, "-bbox")), 6);
    for (const char* marcas : {"0.20", "0.51.03.0", "5.07.5101520lx."})
        EXPECT_NE(todo.find(marcas), std::string::npos) << marcas << "\n" << todo;

    // The first page's words where the word processor set them (points from the sheet's
    // top left; the margins are 1.5 cm). The texts after the pictures come below the
    // legend, whose frame is narrower than the page, not beside it, and the table keeps
    // its rows under its head at the tab stops.
    const QString cajas = Pdftotext(pdf, "-bbox");
    const QString primera = cajas.left(cajas.indexOf("</page>"));
    std::multimap<std::string, QPointF> palabras;
    const QRegularExpression palabra(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = palabra.globalMatch(primera); it.hasNext();) {
        const auto m = it.next();
        palabras.emplace(m.captured(3).toStdString(), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    auto en = [&](const std::string& texto) {
        const auto it = palabras.find(texto);
        EXPECT_NE(it, palabras.end()) << texto << "\n" << primera.toStdString();
        return it == palabras.end() ? QPointF(-1000, -1000) : it->second;
    };
    auto cm = [](double v) { return (1.5 + v) * 72.0 / 2.54; };
    const QRectF leyenda(QPointF(cm(7.0), cm(26.7 - 10.0)), QPointF(cm(16.0), cm(26.7 - 7.5)));
    EXPECT_TRUE(leyenda.contains(en("Leyenda:"))) << en("Leyenda:").x() << " " << en("Leyenda:").y();
    const QPointF factor = en("Factor"), valor = en("0.800"), resolucion = en("Resolución");
    // At the frame's foot at the highest (the twips round the frame's edge).
    EXPECT_GT(factor.y(), leyenda.bottom() - 1.0);
    EXPECT_NEAR(factor.x(), cm(0.5), 1.0);
    EXPECT_NEAR(valor.y(), factor.y(), 1.0) << "the maintenance line stays whole";
    EXPECT_GT(resolucion.y(), factor.y());
    const QPointF objetivos = en("Objetivos"), uniformidad = en("Uniformidad:");
    EXPECT_GT(objetivos.y(), resolucion.y());
    EXPECT_NEAR(objetivos.x(), cm(8.5), 1.0);
    EXPECT_GT(uniformidad.y(), objetivos.y());
    EXPECT_NEAR(uniformidad.x(), cm(6.0), 1.0);
}

} // namespace calculation::prueba
