#include "reports/informe/Informe.h"

#include "../AperturaPrueba.h"
#include "../TramaPrueba.h"
#include "../VistasGrabadas.h"
#include "PdfInforme.h"
#include "calculation/Calculo.h"
#include "gui/ComparaImagenes.h"
#include "common/Objetivos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/impresion/ContextoImpresora.h"
#include "reports/printer/ConfImpresora.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

using namespace reports;

namespace {

// A project whose every section has pages to print: a full cover, observations, two plans
// and a product list over two pages; its current plan with placed products over two pages of
// tables, two routes, safety points, grids on both planes and drawn (recorded) views.
class PapelInforme : public AperturaPrueba {
protected:
    void SetUp() override
    {
        AperturaPrueba::SetUp();
        if (HasFatalFailure())
            return;
        Proyecto("Hospital comarcal",
                 "Reforma de la planta baja y del sotano, con el alumbrado de emergencia de las escaleras, "
                 "los pasillos, las salas de espera y los quirofanos",
                 "Ana Ruiz", {"Planta baja", "Sotano"});
        common::DatosAutor& autor = *common::ObtenProyectoActual()->autor;
        autor.empresa = "Ingenieria del Norte";
        autor.direccion = "Calle Mayor 1";
        autor.localidad = "Burgos";
        autor.telefono = "947 000 000";
        autor.fax = "947 000 001";
        autor.mail = "ana@norte.es";
        reports::GrabaObservaciones("Cuadro A en la entrada\r\nSegunda linea");
        mainwindow::PonCatalogoActual("EUR_ES_061201_A", "EUR", 2, 1, std::string("Catalogo demo"));
        for (int i = 1; i <= 45; ++i)
            Producto("REF-" + std::to_string(100 + i), 2.5, "EUR_ES_061201_A", 2);
        ASSERT_EQ(modulo.CargaBaseProductos(), 0);

        common::ReiniciaPlanoActual();
        common::Plano& plano = *common::ObtenPlanoActual();
        plano.nombre = "Planta baja";
        plano.id = "PLANO-1";
        plano.xMax = 20;
        plano.yMax = 10;
        plano.objetivos = common::ObjetivosIniciales();
        plano.objetivos->luxRecorridos = 1;
        for (int i = 0; i < 40; ++i) {
            db().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, IdPlano, CoordenadaX, CoordenadaY, "
                         "CoordenadaZ, Gamma, Alfa, Beta, Rotulo, TDpVelmo, Ref) "
                         "VALUES (?, ?, ?, 1, 2.5, 0, 0, 0, 0, ?, ?)",
                         {"c" + std::to_string(i), plano.id, i * 0.5, i < 30 ? 0 : 4, "REF-" + std::to_string(101 + i)});
            auto colocado = std::make_unique<common::ProductoColocado>();
            colocado->referencia = "REF-" + std::to_string(101 + i);
            plano.productos.InsertaFinalLista(std::move(colocado));
        }
        for (int r = 0; r < 2; ++r) {
            auto e = std::make_unique<common::ElementoPlano>();
            e->tipo = common::ElementoRecorrido;
            for (double x : {0.0, 15.0})
                common::InsertaFinalLista(&e->puntos,
                                          std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, 2.0 + r}));
            e->numPuntos = 2;
            common::InsertaFinalLista(&plano.elementos, std::move(e));
        }
        for (int i = 0; i < 12; ++i) {
            auto p = std::make_unique<common::PuntoSeguridad>();
            p->tipo = static_cast<int16_t>(i % 3);
            p->x = i;
            p->y = 3;
            p->lux = i;
            plano.puntosSeguridad.InsertaFinalLista(std::move(p));
        }
        ASSERT_TRUE(calculation::CreaTramasPrograma());
        *calculation::TramaPlano1() = std::move(*TramaPorColumnas(0, [](int c) { return c * 0.5; }));
        *calculation::TramaPlano2() = std::move(*TramaPorColumnas(1.75, [](int c) { return 1 + c * 0.25; }));
        InstalaVistasInforme(&vistas);
    }
    void TearDown() override
    {
        InstalaVistasInforme(nullptr);
        calculation::LiberaTramasPrograma();
        common::ReiniciaPlanoActual();
        AperturaPrueba::TearDown();
    }

    // Every section of a report, in report order, each on pages of its own.
    static std::vector<std::pair<const char*, std::function<void(Informe&)>>> Secciones()
    {
        calculation::Trama* t = calculation::TramaPlano1();
        return {
            {"cover", [](Informe& i) { i.ImprimePortada(); }},
            {"additional information, axes, start-up", [](Informe& i) { i.ImprimeInformacionAdicional(); }},
            {"plans", [](Informe& i) { i.ImprimeListadoPlanos(); }},
            {"situation", [](Informe& i) { i.ImprimeSituacionProductos(); }},
            {"grid", [t](Informe& i) { i.ImprimeTramas(t); }},
            {"isolux", [t](Informe& i) { i.ImprimeIsolux(t); }},
            {"volume", [](Informe& i) { i.ImprimeResultadoVolumetrico(); }},
            {"routes", [t](Informe& i) { i.ImprimeRecorridos(t); }},
            {"safety points", [](Informe& i) { i.ImprimePuntosSeguridad(); }},
            {"plan products", [](Informe& i) { i.ImprimeProductosPlano(); }},
            {"project products", [](Informe& i) { i.ImprimeProductosProyecto(); }},
        };
    }

    VistasGrabadas vistas;
};

struct Papel {
    const char* nombre;
    int codigo;            // the set-up's paper size code
    int ancho = 0, largo = 0; // a size of its own (code 256), in tenths of a millimetre
};
// A4 and Letter, a sheet smaller than the pages are made for, and papers wider than tall.
constexpr Papel kPapeles[] = {
    {"A4", 9}, {"Letter", 1}, {"A5", 11}, {"Ledger", 256, 4318, 2794}, {"wide", 256, 4000, 3000}};

// The printer a stored set-up of that paper and orientation prints on, to a PDF file.
plataforma::DestinoImpresion AplicaPreparacion(QPrinter& impresora, const std::filesystem::path& pdf,
                                               const Papel& papel, int orientacion)
{
    ConfImpresora conf;
    plataforma::PreparacionImpresora p;
    p.fichero = pdf;
    p.papel = papel.codigo;
    p.anchoPapel = papel.ancho;
    p.largoPapel = papel.largo;
    p.orientacion = orientacion;
    conf.PonPreparacion(p);
    return conf.Aplica(impresora);
}

} // namespace

// Whatever orientation a stored set-up holds, the report is laid out on the page its printer
// gives, and every section draws all it has (texts, frames, pictures) on the sheet: nothing
// past the paper's edges. Each section's pages are drawn, one over another, on a picture of
// the sheet with a wide blank border around it, where whatever strays shows.
TEST_F(PapelInforme, EverySectionStaysOnTheSheetInEitherOrientation)
{
    constexpr double kPixelesPorMm = 2.0;
    constexpr int kBorde = 200; // millimetres around the sheet
    for (const Papel& papel : kPapeles)
        for (const int orientacion : {1, 2}) {
            SCOPED_TRACE(std::string(papel.nombre) + (orientacion == 2 ? " landscape" : " portrait"));
            QPrinter impresora(QPrinter::HighResolution);
            const auto destino = AplicaPreparacion(impresora, carpeta / "informe.pdf", papel, orientacion);
            const QPageLayout pagina = impresora.pageLayout();
            const QRectF hoja = pagina.fullRect(QPageLayout::Millimeter);
            const QRectF imprimible = pagina.paintRect(QPageLayout::Millimeter);
            EXPECT_LT(hoja.width(), hoja.height()) << "the report's pages are portrait";
            // The printable area in whole millimetres, as the printed report takes it.
            const plataforma::ContextoImpresora impreso(impresora, destino);
            const auto area = impreso.AreaImprimible();
            const auto anchoMm = static_cast<int32_t>(area.ancho * 25.4 / impreso.PuntosPorPulgadaX());
            const auto altoMm = static_cast<int32_t>(area.alto * 25.4 / impreso.PuntosPorPulgadaY());
            const QRect sobreHoja(static_cast<int>(kBorde * kPixelesPorMm), static_cast<int>(kBorde * kPixelesPorMm),
                                  static_cast<int>(hoja.width() * kPixelesPorMm),
                                  static_cast<int>(hoja.height() * kPixelesPorMm));
            for (const auto& [nombre, seccion] : Secciones()) {
                SCOPED_TRACE(nombre);
                QImage im(static_cast<int>((hoja.width() + 2 * kBorde) * kPixelesPorMm),
                          static_cast<int>((hoja.height() + 2 * kBorde) * kPixelesPorMm), QImage::Format_RGB32);
                im.setDotsPerMeterX(static_cast<int>(kPixelesPorMm * 1000));
                im.setDotsPerMeterY(static_cast<int>(kPixelesPorMm * 1000));
                im.fill(Qt::white);
                {
                    plataforma::ContextoImagen dc(im);
                    dc.PonAjusteDispositivo(QTransform::fromTranslate((kBorde + imprimible.left()) * kPixelesPorMm,
                                                                      (kBorde + imprimible.top()) * kPixelesPorMm));
                    Informe informe(dc, anchoMm, altoMm);
                    seccion(informe);
                }
                const auto [dentro, fuera] = TintaDentroYFuera(im, sobreHoja);
                EXPECT_GT(dentro, 0);
                EXPECT_EQ(fuera, 0);
            }
        }
}

namespace {

// A word of a PDF page as pdftotext places it, in points from the page's top.
struct PalabraPdf {
    QString texto;
    double arriba, abajo;
};

std::vector<PalabraPdf> PalabrasPrimeraPagina(const std::filesystem::path& pdf)
{
    static const QRegularExpression palabra(
        R"re(<word xMin="[^"]+" yMin="([^"]+)" xMax="[^"]+" yMax="([^"]+)">([^<]*)</word>)re");
    std::vector<PalabraPdf> r;
    const QString html = Pdftotext(pdf, QStringList{"-bbox", "-f", "1", "-l", "1"});
    for (auto it = palabra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        r.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return r;
}

} // namespace

// The routes page prints its table at fixed distances from the top and its notes above the
// bottom of the frame: on every paper the table's last row ("Longitud cubierta") ends above
// the first note, as printed through the printer the stored set-up gives.
TEST_F(PapelInforme, TheRoutesNotesStandBelowTheTable)
{
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    // With a maintenance factor the table has its longest form.
    common::ObtenPlanoActual()->objetivos->factorMantenimiento = 0.8;
    for (const Papel& papel : kPapeles) {
        SCOPED_TRACE(papel.nombre);
        const auto pdf = carpeta / (std::string(papel.nombre) + ".pdf");
        QPrinter impresora(QPrinter::HighResolution);
        plataforma::ContextoImpresora dc(impresora, AplicaPreparacion(impresora, pdf, papel, 1));
        ASSERT_TRUE(dc.IniciaDocumento("recorridos"));
        {
            Informe informe(dc);
            informe.ImprimeRecorridos(calculation::TramaPlano1());
        }
        ASSERT_TRUE(dc.TerminaDocumento());
        const QRectF hoja = impresora.pageLayout().fullRect();
        EXPECT_LT(hoja.width(), hoja.height());
        const std::vector<PalabraPdf> palabras = PalabrasPrimeraPagina(pdf);
        const auto fila = std::find_if(palabras.begin(), palabras.end(),
                                       [](const PalabraPdf& p) { return p.texto == "cubierta:"; });
        ASSERT_NE(fila, palabras.end());
        double finFila = 0;
        double nota = 1e9;
        for (const PalabraPdf& p : palabras) {
            if (std::abs(p.arriba - fila->arriba) < 1.0)
                finFila = std::max(finFila, p.abajo);
            if (p.texto == "Nota")
                nota = std::min(nota, p.arriba);
        }
        EXPECT_LT(finFila, nota);
    }
}
