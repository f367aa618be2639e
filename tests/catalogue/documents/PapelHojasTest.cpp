#include "CatalogoDemo.h"
#include "LineaPresupuestoPrueba.h"
#include "PaginaGrabadora.h"
#include "catalogue/documents/HojaImpresion.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/documents/ImpresionPresupuesto.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "gui/ComparaImagenes.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "reports/printer/ConfImpresora.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <string>

using namespace catalogue;

namespace {

constexpr double kPixelesPorMm = 2.0;
constexpr double kBordeMm = 150; // blank around the sheet, where whatever strays shows

// A picture's context that notes where each text put its ink.
class ContextoTintaTextos : public plataforma::ContextoImagen
{
public:
    explicit ContextoTintaTextos(QImage& imagen) : ContextoImagen(imagen), imagen_(imagen) {}

    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override
    {
        const QImage antes = imagen_.copy();
        ContextoImagen::EscribeTexto(x, y, texto);
        QRect tinta;
        for (int j = 0; j < imagen_.height(); ++j)
            for (int i = 0; i < imagen_.width(); ++i)
                if (imagen_.pixel(i, j) != antes.pixel(i, j))
                    tinta |= QRect(i, j, 1, 1);
        textos.emplace_back(std::string(texto), tinta);
    }

    std::vector<std::pair<std::string, QRect>> textos;

private:
    QImage& imagen_;
};

// A sheet of paper drawn on a picture with a wide blank border around it; the printable
// area stands where the printer has it.
class PaginaImagen : public PaginaImpresion
{
public:
    PaginaImagen(const QRectF& hojaMm, const QRectF& imprimibleMm)
        : imagen_(static_cast<int>((hojaMm.width() + 2 * kBordeMm) * kPixelesPorMm),
                  static_cast<int>((hojaMm.height() + 2 * kBordeMm) * kPixelesPorMm), QImage::Format_RGB32),
          hoja_(static_cast<int>(kBordeMm * kPixelesPorMm), static_cast<int>(kBordeMm * kPixelesPorMm),
                static_cast<int>(hojaMm.width() * kPixelesPorMm), static_cast<int>(hojaMm.height() * kPixelesPorMm)),
          imprimible_{static_cast<int32_t>(imprimibleMm.width() * kPixelesPorMm),
                      static_cast<int32_t>(imprimibleMm.height() * kPixelesPorMm)}
    {
        imagen_.setDotsPerMeterX(static_cast<int>(kPixelesPorMm * 1000));
        imagen_.setDotsPerMeterY(static_cast<int>(kPixelesPorMm * 1000));
        imagen_.fill(Qt::white);
        dc_.emplace(imagen_);
        dc_->PonAjusteDispositivo(QTransform::fromTranslate((kBordeMm + imprimibleMm.left()) * kPixelesPorMm,
                                                            (kBordeMm + imprimibleMm.top()) * kPixelesPorMm));
    }

    plataforma::ContextoDibujo& Contexto() override { return *dc_; }
    plataforma::Tamano Tamano() const override { return imprimible_; }
    bool IniciaTrabajo(const std::string&) override { return true; }
    void TerminaTrabajo() override
    {
        textos_ = std::move(dc_->textos);
        dc_.reset();
    }

    // Pixels with ink on the sheet, and off it.
    std::pair<int, int> Tinta() const { return TintaDentroYFuera(imagen_, hoja_); }
    // The ink of the whole page, and of the first text that reads so (none: an empty box).
    QRect Tinta(const std::string& texto) const
    {
        for (const auto& [t, caja] : textos_)
            if (t == texto)
                return caja;
        ADD_FAILURE() << "no text reads " << texto;
        return {};
    }
    QRect TintaPagina() const { return ::Tinta(imagen_); }

private:
    QImage imagen_;
    QRect hoja_;
    plataforma::Tamano imprimible_;
    std::optional<ContextoTintaTextos> dc_;
    std::vector<std::pair<std::string, QRect>> textos_;
};

class PapelHojas : public CatalogoDemo
{
protected:
    // The article sheet of the demo's NV-37, with a finish.
    static DatosFicha Ficha()
    {
        DatosFicha d;
        d.CodProducto = Codigo("NV-37");
        d.CodTipoMaterial = static_cast<int>(
            Db().Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = ?", {d.CodProducto}).ComoEntero());
        d.CodAcabado = {0, 0, 5, 0, 0, 0, 12, 0};
        return d;
    }
};

// The page sizes (points) of a PDF file.
std::vector<QSizeF> Paginas(const std::filesystem::path& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", QString::fromStdString(pdf.string()), "-"});
    EXPECT_TRUE(p.waitForFinished(20000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pagina(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    std::vector<QSizeF> r;
    for (auto it = pagina.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        r.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return r;
}

} // namespace

// Velmo's set-up in either orientation: the sheet and the budget print on portrait pages of
// the paper stored, and draw all they have on the sheet, A5 as A4 and Letter.
TEST_F(PapelHojas, SheetAndBudgetPrintPortraitAndStayOnTheSheetWhateverTheOrientation)
{
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const ListaPresupuesto articulos = {Linea("NV-100-1 (B)", 2, 50.0f), Linea("VIEJA-1", 1, 0, false)};
    const ListaPresupuesto accesorios = {Linea("QX-10 (B)", 3, 6.5f)};
    const std::function<void(PaginaImpresion*)> documentos[] = {
        [](PaginaImpresion* p) { p ? ImprimeFichaTecnica(*p, Ficha(), {}) : ImprimeFichaTecnica(Ficha(), {}); },
        [&](PaginaImpresion* p) {
            p ? ImprimePresupuesto(*p, articulos, accesorios, "NP=4PL=10NR=3PR=Obra", 2)
              : ImprimePresupuesto(articulos, accesorios, "NP=4PL=10NR=3PR=Obra", 2);
        },
    };
    const struct {
        int papel;
        QSizeF puntos;
    } papeles[] = {{9, {595.3, 841.9}}, {1, {612, 792}}, {11, {419.5, 595.3}}};
    for (const auto& papel : papeles)
        for (const int orientacion : {1, 2}) {
            SCOPED_TRACE(std::to_string(papel.papel) + (orientacion == 2 ? " landscape" : " portrait"));
            const auto carpeta = dir / (std::to_string(papel.papel) + "-" + std::to_string(orientacion));
            std::filesystem::create_directories(carpeta);
            plataforma::PreparacionImpresora p;
            p.fichero = carpeta / "hoja.pdf";
            p.papel = papel.papel;
            p.orientacion = orientacion;
            reports::ConfImpresora velmo;
            velmo.PonPreparacion(p);
            ASSERT_TRUE(PonImpresoraCatalogo(&velmo));
            const QPageLayout pagina = ImpresoraCatalogo().pageLayout();
            for (size_t i = 0; i < std::size(documentos); ++i) {
                SCOPED_TRACE(i == 0 ? "sheet" : "budget");
                PaginaImagen imagen(pagina.fullRect(QPageLayout::Millimeter), pagina.paintRect(QPageLayout::Millimeter));
                documentos[i](&imagen);
                const auto [dentro, fuera] = imagen.Tinta();
                EXPECT_GT(dentro, 0);
                EXPECT_EQ(fuera, 0);
                documentos[i](nullptr);
            }
            int impresos = 0;
            for (const auto& f : std::filesystem::directory_iterator(carpeta)) {
                ++impresos;
                const auto paginas = Paginas(f.path());
                ASSERT_EQ(paginas.size(), 1u) << f.path();
                EXPECT_NEAR(paginas[0].width(), papel.puntos.width(), 1);
                EXPECT_NEAR(paginas[0].height(), papel.puntos.height(), 1);
            }
            EXPECT_EQ(impresos, 2);
        }
    PonImpresoraCatalogo(nullptr);
}

namespace {

// Velmo's set-up of that paper (a code, or 256 and a size in tenths of a millimetre), to a
// PDF file, made the catalogue's printer.
void PonPapel(const std::filesystem::path& pdf, int papel, int ancho = 0, int largo = 0)
{
    plataforma::PreparacionImpresora p;
    p.fichero = pdf;
    p.papel = papel;
    p.anchoPapel = ancho;
    p.largoPapel = largo;
    reports::ConfImpresora velmo;
    velmo.PonPreparacion(p);
    ASSERT_TRUE(PonImpresoraCatalogo(&velmo));
}

} // namespace

// The budget's column heads stand apart and inside the frame on every paper: a sheet smaller
// than the page is made for gets the whole page reduced, type sizes with the positions.
TEST_F(PapelHojas, TheBudgetsColumnHeadsStandApartOnEveryPaper)
{
    const ListaPresupuesto articulos = {Linea("NV-100-1 (B)", 2, 50.0f)};
    const std::string moneda = " (" + ObtenConfiguracion().MonedaSimbolo + ")";
    ASSERT_TRUE(ObtenConfiguracion().Precios);
    for (const int papel : {9, 1, 11}) {
        SCOPED_TRACE(papel);
        PonPapel(dir / "presupuesto.pdf", papel);
        const QPageLayout pagina = ImpresoraCatalogo().pageLayout();
        PaginaImagen imagen(pagina.fullRect(QPageLayout::Millimeter), pagina.paintRect(QPageLayout::Millimeter));
        ImprimePresupuesto(imagen, articulos, {}, "NP=1PR=Obra", 2);
        const QRect cabeceras[] = {imagen.Tinta(TextoIdioma(311)), imagen.Tinta(TextoIdioma(312)),
                                   imagen.Tinta(TextoIdioma(313)), imagen.Tinta(TextoIdioma(314) + moneda),
                                   imagen.Tinta(TextoIdioma(315) + moneda)};
        // The frame is the page's outermost ink, unless a head crosses it.
        const QRect marco = imagen.TintaPagina();
        for (size_t i = 0; i < std::size(cabeceras); ++i) {
            EXPECT_FALSE(cabeceras[i].isEmpty()) << i;
            EXPECT_LT(cabeceras[i].right(), marco.right()) << i;
            for (size_t j = i + 1; j < std::size(cabeceras); ++j)
                EXPECT_FALSE(cabeceras[i].intersects(cabeceras[j])) << i << " and " << j;
        }
    }
    PonImpresoraCatalogo(nullptr);
}

// A paper wider than tall (Ledger, a custom size) is printed in its portrait form, and the
// sheet's pictures are never stretched one way more than the other: its polar curve stays
// round on every paper.
TEST_F(PapelHojas, AWidePaperPrintsPortraitAndThePolarCurveStaysRound)
{
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const struct {
        const char* nombre;
        int papel, ancho, largo;
    } papeles[] = {{"A4", 9, 0, 0}, {"Letter", 1, 0, 0}, {"Ledger", 256, 4318, 2794}, {"wide", 256, 4000, 3000}};
    for (const auto& papel : papeles) {
        SCOPED_TRACE(papel.nombre);
        const auto carpeta = dir / papel.nombre;
        std::filesystem::create_directories(carpeta);
        PonPapel(carpeta / "hoja.pdf", papel.papel, papel.ancho, papel.largo);
        const QPageLayout pagina = ImpresoraCatalogo().pageLayout();
        EXPECT_LT(pagina.fullRect().width(), pagina.fullRect().height());

        // The sheet on the printable area at the grid's own 600 dots per inch.
        PaginaGrabadora grabadora;
        const QRectF area = pagina.paintRect(QPageLayout::Inch);
        grabadora.tamano = {static_cast<int32_t>(area.width() * 600), static_cast<int32_t>(area.height() * 600)};
        ImprimeFichaTecnica(grabadora, Ficha(), {});
        ASSERT_FALSE(grabadora.metaficheros.empty());
        // The curve is the column's last picture: its scales across and down are one.
        const QTransform& curva = grabadora.metaficheros.back();
        EXPECT_NEAR(std::abs(curva.m11()) / std::abs(curva.m22()), 1.0, 0.003);

        // Velmo's set-up prints beside its file.
        ImprimeFichaTecnica(Ficha(), {});
        const auto paginas = Paginas(carpeta / "hoja_2.pdf");
        ASSERT_EQ(paginas.size(), 1u);
        EXPECT_LT(paginas[0].width(), paginas[0].height());
    }
    PonImpresoraCatalogo(nullptr);
}
