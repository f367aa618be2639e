#include "reports/informe/Informe.h"

#include "../AperturaPrueba.h"
#include "../TramaPrueba.h"
#include "../VistasGrabadas.h"
#include "PdfInforme.h"
#include "calculation/Calculo.h"
#include "gui/ComparaImagenes.h"
#include "common/ModuloIdioma.h"
#include "common/Objetivos.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/impresion/ContextoImpresora.h"
#include "reports/informe/SeccionPlano.h"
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
#include <optional>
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

// The words of each page of a PDF file.
std::vector<std::vector<PalabraPdf>> PalabrasPaginas(const std::filesystem::path& pdf)
{
    static const QRegularExpression palabra(
        R"re(<word xMin="[^"]+" yMin="([^"]+)" xMax="[^"]+" yMax="([^"]+)">([^<]*)</word>)re");
    std::vector<std::vector<PalabraPdf>> r;
    for (const QString& pagina : Pdftotext(pdf, "-bbox").split("<page ").mid(1)) {
        r.emplace_back();
        for (auto it = palabra.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            r.back().push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
    }
    return r;
}

std::vector<PalabraPdf> PalabrasPrimeraPagina(const std::filesystem::path& pdf)
{
    auto paginas = PalabrasPaginas(pdf);
    return paginas.empty() ? std::vector<PalabraPdf>{} : paginas.front();
}

// The top of a page's notes, the highest word that begins one ("Nota", "Note"); none
// on a page without notes.
std::optional<double> ArribaNotas(const std::vector<PalabraPdf>& pagina, const QString& nota)
{
    std::optional<double> r;
    for (const PalabraPdf& p : pagina)
        if (p.texto == nota)
            r = std::min(r.value_or(1e9), p.arriba);
    return r;
}

// Prints report pages through the printer a stored set-up of that paper gives (portrait).
void ImprimeEnPapel(const std::filesystem::path& pdf, const Papel& papel,
                    const std::function<void(Informe&)>& paginas)
{
    QPrinter impresora(QPrinter::HighResolution);
    plataforma::ContextoImpresora dc(impresora, AplicaPreparacion(impresora, pdf, papel, 1));
    ASSERT_TRUE(dc.IniciaDocumento("informe"));
    {
        Informe informe(dc);
        paginas(informe);
    }
    ASSERT_TRUE(dc.TerminaDocumento());
}

// A catalogue description of 389 characters, three lines of a foot note.
const std::string kDescripcionLarga =
    "Catalogo general de alumbrado de emergencia, tarifa de precios de venta al publico con las "
    "referencias vigentes, los rotulos de senalizacion, las balizas de pasillo o escalera, los "
    "equipos autonomos con telemando, los accesorios de montaje en techo, pared o empotrados; "
    "los precios no incluyen los impuestos ni portes, pueden cambiar sin previo aviso "
    "durante todo el periodo de su vigencia";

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

// The notes at the foot of a page stand below its table whatever the catalogue description's
// length, on every paper and in both languages: the routes table's last row ("Longitud
// cubierta") and the situation table's heads ("x y h γ α β") and rows end above the page's
// first note, which goes to the next page where the page has no room for it; no note is lost.
TEST_F(PapelInforme, TheNotesStandBelowTheirTablesOnEveryPaper)
{
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(kDescripcionLarga.size(), 389u);
    const auto ingles = common::ModuloFicheroIdioma::Carga(std::filesystem::path(VELMO_BIN_DIR) / "velmo_en.lng");
    ASSERT_TRUE(ingles);
    // With a maintenance factor the routes table has its longest form.
    common::ObtenPlanoActual()->objetivos->factorMantenimiento = 0.8;
    const std::pair<const char*, const char*> idiomas[] = {{"es", "Nota"}, {"en", "Note"}};
    for (const auto& [idioma, nota] : idiomas) {
        if (std::string(idioma) == "en")
            common::CargaTextos(*ingles);
        const QString fila = common::TextoPorId(1024).substr(common::TextoPorId(1024).rfind(' ') + 1).c_str();
        for (const std::string& descripcion : {std::string("Catalogo demo"), kDescripcionLarga}) {
            mainwindow::PonCatalogoActual("EUR_ES_061201_A", "EUR", 2, 1, descripcion);
            for (const Papel& papel : kPapeles) {
                SCOPED_TRACE(std::string(idioma) + ", " + papel.nombre + ", description of " +
                             std::to_string(descripcion.size()) + " characters");
                const auto pdf = carpeta / "notas.pdf";
                ImprimeEnPapel(pdf, papel, [&](Informe& i) {
                    if (papel.codigo != 256) // the custom papers are wider
                        EXPECT_EQ(i.LineasNota(TextoNotaCatalogo(2)), descripcion.size() > 100 ? 3 : 1);
                    i.ImprimeRecorridos(calculation::TramaPlano1());
                });
                int notas = 0;
                for (const auto& pagina : PalabrasPaginas(pdf)) {
                    const auto arriba = ArribaNotas(pagina, nota);
                    notas += static_cast<int>(std::count_if(pagina.begin(), pagina.end(),
                                                            [&](const PalabraPdf& p) { return p.texto == nota; }));
                    const auto etiqueta = std::find_if(pagina.begin(), pagina.end(),
                                                       [&](const PalabraPdf& p) { return p.texto == fila; });
                    if (etiqueta == pagina.end() || !arriba)
                        continue;
                    double finFila = 0;
                    for (const PalabraPdf& p : pagina)
                        if (std::abs(p.arriba - etiqueta->arriba) < 1.0)
                            finFila = std::max(finFila, p.abajo);
                    EXPECT_LT(finFila, *arriba) << "routes";
                }
                EXPECT_EQ(notas, 4) << "two notes for each of the two routes";

                // The plan's picture ends at every height near the foot of the first page.
                for (double alto = 15; alto <= 23; alto += 1) {
                    SCOPED_TRACE("plan " + std::to_string(alto) + " m high");
                    common::ObtenPlanoActual()->yMax = alto;
                    ImprimeEnPapel(pdf, papel, [](Informe& i) { i.ImprimeSituacionProductos(); });
                    for (const auto& pagina : PalabrasPaginas(pdf)) {
                        const auto arriba = ArribaNotas(pagina, nota);
                        if (!arriba)
                            continue;
                        for (const PalabraPdf& p : pagina)
                            if (p.texto == "x" || p.texto == "y" || p.texto == "h" || p.texto == "γ" ||
                                p.texto.startsWith("REF-"))
                                EXPECT_LT(p.abajo, *arriba) << "situation: " << p.texto.toStdString();
                    }
                }
                common::ObtenPlanoActual()->yMax = 10;
            }
        }
    }
    common::RestableceTextos();
}
