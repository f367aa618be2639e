#include "core/CarpetaTemporalTest.h"
#include "plataforma/dibujo/GrabadorEMF.h"
#include "plataforma/dibujo/GrabadorWMF.h"
#include "reports/rtf/RTF.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cctype>
#include <vector>

using namespace reports;
using namespace plataforma;

namespace {

// A small picture with a frame and a word of its own.
template <class Grabador>
void Dibujo(Grabador& g, const char* palabra)
{
    g.PonPluma({PS_SOLID, 0, ColorRGB(0, 0, 0)});
    g.PonBrocha({BS_SOLID, ColorRGB(230, 230, 255)});
    g.DibujaRectangulo({0, 0, 300, 150});
    g.Elipse({20, 20, 120, 120});
    FuenteLogica f;
    f.nombre = "Arial";
    f.alto = -30;
    g.PonFuente(f);
    g.PonModoFondo(TRANSPARENT);
    g.PonAlineacionTexto(TA_BASELINE);
    g.EscribeTexto(140, 90, palabra);
}

void Documento(const std::filesystem::path& ruta)
{
    RTF r(ruta);
    ASSERT_EQ(r.Estado(), 0);
    r.AnadeFuente("roman", "Times New Roman");
    r.AnadeFuente("swiss", "Arial");
    r.AnadeColor(200, 0, 0);
    r.EscribeCabeceraDocumento(1.0, "ansi");
    r.PonTabulacionDefecto(1.25);
    BordesRTF marco;
    marco.superior = marco.inferior = marco.izquierdo = marco.derecho = true;
    marco.anchoSuperior = marco.anchoInferior = marco.anchoIzquierdo = marco.anchoDerecho = 10;
    marco.colorSuperior = marco.colorInferior = marco.colorIzquierdo = marco.colorDerecho = 1;
    r.PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 0.7, 0.7, true, true, 1, marco);
    r.EligeFuente("Arial");
    r.FuenteActual()->PonTamano(9);
    r.EscribeCabeceraPagina("Cabecera", std::nullopt, std::nullopt, true, "Derecha");
    r.EscribePiePagina(std::nullopt, "Piedepagina", std::nullopt, false, "");
    r.EligeFuente("Times New Roman");
    r.FuenteActual()->PonNegrita(true);
    r.EscribeParrafo(EscapaTextoRTF("Informe {de} prueba Señalización"), 0, 0, 0.2, 0.2, "Centro");
    r.EligeFuente("Times New Roman");
    const std::string nota = EscritorRTF::NotaPie("Notadelpie");
    r.EscribeParrafo("Texto con nota" + nota, 1.0, 12.0, 0, 0, "Justificado");
    r.AnadeTabulacion(4.0, "Izquierda");
    r.AnadeTabulacion(10.0, "Derecha");
    r.EscribeLineaTabulada("Tabulado\\tab Columna\\tab Final", 0.1, 0.1);
    r.LimpiaTabulaciones();
    r.AnadeColumna("Centro", "Izquierda", 4.0);
    r.AnadeColumna("Arriba", "Derecha", 3.0);
    r.IniciaTabla(1, "Centro");
    r.EscribeCeldaCabecera(1, "Producto");
    r.EscribeCeldaCabecera(2, "Cantidad");
    r.EscribeCelda(1, "Luminaria");
    r.EscribeCelda(2, "12");
    r.TerminaTabla();
    r.LimpiaColumnas();
    r.SaltoPagina();
    GrabadorWMF wmf;
    wmf.PonModoMapeo(MM_ANISOTROPIC);
    wmf.PonOrigenVentana(0, 0);
    wmf.PonExtensionVentana(300, 150);
    Dibujo(wmf, "Dibujowmf");
    r.EscribeMetaficheroHandle(wmf.Termina(), 2.0, 8.0, 3.0, 6.0);
    GrabadorEMF emf;
    Dibujo(emf, "Dibujoemf");
    r.EscribeMetaficheroMejorado(emf.Termina(), 2.0, 8.0, 8.0, 11.0);
    r.SaltoSeccion();
    r.EscribeParrafo("Cierre", 0, 0, 0, 0, "");
    r.CierraDocumento();
    EXPECT_EQ(r.Estado(), 0);
}

// Tabbed lines written before any font is chosen: their text follows the control words.
void DocumentoSinFuente(const std::filesystem::path& ruta)
{
    RTF r(ruta);
    ASSERT_EQ(r.Estado(), 0);
    r.EscribeCabeceraDocumento(1.0, "ansi");
    r.PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 0.7, 0.7, false, false, 1);
    r.EscribeLineaTabulada("Textotraslapalabra", 0, 0);  // no tab stop yet: state 5
    r.AnadeTabulacion(2.0, "Izquierda");
    r.EscribeLineaTabulada("9876tabulado", 0, 0);
    r.CierraDocumento();
    EXPECT_EQ(r.Estado(), 5);
}

// The catalogue's shapes: a placeable metafile, a JPEG and a text box, each in a
// rectangle of its own measured from the margins (1.5 cm left, 1 cm top).
void DocumentoFormas(const std::filesystem::path& ruta)
{
    const auto carpeta = ruta.parent_path();
    GrabadorWMF wmf;
    wmf.PonModoMapeo(MM_ANISOTROPIC);
    wmf.PonOrigenVentana(0, 0);
    wmf.PonExtensionVentana(300, 150);
    Dibujo(wmf, "Esquemawmf");
    // The placeable header: key, handle, box 0,0,300,150, 96 units an inch, reserved, checksum.
    const std::string cabecera("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x2C\x01\x96\0\x60\0\0\0\0\0\0\0", 22);
    std::ofstream(carpeta / "esquema.wmf", std::ios::binary) << cabecera << wmf.Termina().bytes;
    QImage foto(400, 200, QImage::Format_RGB32);
    foto.fill(Qt::red);
    QPainter(&foto).fillRect(0, 0, 200, 100, Qt::blue);
    ASSERT_TRUE(foto.save(QString::fromStdString((carpeta / "foto.jpg").string()), "JPEG"));

    RTF r(ruta);
    ASSERT_EQ(r.Estado(), 0);
    r.AnadeFuente("roman", "Tms Rmn");
    r.EscribeCabeceraDocumento(1.0, "ANSI");
    r.PonPaginaSinBordes(21.0, 29.7, 1.5, 1.5, 1.0, 1.0, 0, 0, false, false, 1);
    r.EligeFuente("Tms Rmn");
    r.EscribeParrafo("Formas", 0, 0, 0, 0, "Izquierda");
    EXPECT_EQ(r.EscribeImagenWMF(carpeta / "esquema.wmf", 1, 9, 1, 5, 0, 0, 0, 0, true), 0);
    EXPECT_EQ(r.EscribeImagenJPEG(carpeta / "foto.jpg", 10, 18, 1, 5, 0, 0, 0, 0, false), 0);
    EXPECT_EQ(r.EscribeCuadroTexto(10, 7, 18, 11, 0, 0, 0, 0, 0.1, 0.1, 0.1, 0.1, true, "Centro",
                                   "Cuadrodetexto"),
              0);
    r.CierraDocumento();
    EXPECT_EQ(r.Estado(), 0);
}

// Texts with bytes that are no UTF-8 (an old catalogue's description): each such byte is a
// '?', and the braces and the backslash after them stay text.
const char* const kTextoAjeno = "Antes\xC3}Medio\xC3{Luego\xC3\\par Fin\xC1\xBB" "Cola\xE2\x82";

void DocumentoBytesAjenos(const std::filesystem::path& ruta)
{
    RTF r(ruta);
    ASSERT_EQ(r.Estado(), 0);
    r.AnadeFuente("roman", "Times New Roman");
    r.EscribeCabeceraDocumento(1.0, "ansi");
    r.EligeFuente("Times New Roman");
    r.EscribeParrafo(EscapaTextoRTF(kTextoAjeno), 0, 0, 0, 0, "");
    r.EscribeParrafo("Ultimo", 0, 0, 0, 0, "");
    r.CierraDocumento();
    EXPECT_EQ(r.Estado(), 0);
}

// An A4 document in Times New Roman of `puntos` points, framed pages with a header.
void InicioPaginado(RTF& r, int puntos)
{
    r.AnadeFuente("roman", "Times New Roman");
    r.EscribeCabeceraDocumento(1.0, "ansi");
    r.PonPagina(21.0, 29.7, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, true, true, 1);
    r.EligeFuente("Times New Roman");
    r.FuenteActual()->PonTamano(puntos);
}

// A table of two columns, the first `ancho` cm wide, and `filas` rows with these cells;
// a page break after it.
void TablaConSalto(RTF& r, double ancho, int filas, const std::function<std::string(int)>& primera,
                   const std::function<std::string(int)>& segunda)
{
    r.AnadeColumna("Arriba", "Izquierda", ancho);
    r.AnadeColumna("Arriba", "Derecha", 2.0);
    r.IniciaTabla(1, "Izquierda");
    for (int i = 0; i < filas; ++i) {
        r.EscribeCelda(1, primera(i));
        r.EscribeCelda(2, segunda(i));
    }
    r.TerminaTabla();
    r.LimpiaColumnas();
    r.SaltoPagina();
}

// Tables of 46 to 60 rows, each from a page's top and followed by a page break and a
// closing word alone on its page: one of them fills its page to the bottom.
void DocumentoTablasLlenas(const std::filesystem::path& ruta)
{
    RTF r(ruta);
    ASSERT_EQ(r.Estado(), 0);
    InicioPaginado(r, 8);
    r.EscribeCabeceraPagina("Cabecera", std::nullopt, std::nullopt, false, "");
    r.EscribePiePagina(std::nullopt, "Pie", std::nullopt, true, "Centro");
    for (int filas = 46; filas <= 60; ++filas) {
        r.EligeFuente("Times New Roman");
        TablaConSalto(r, 3.0, filas, [](int) { return "Fila"; }, [](int i) { return std::to_string(i); });
        r.EscribeParrafo("Tras" + std::to_string(filas), 0, 0, 0, 0, "");
        r.SaltoPagina();
    }
    r.CierraDocumento();
    EXPECT_EQ(r.Estado(), 0);
}

// Rows of several lines (a reference that wraps in its narrow cell) running over pages,
// twice, the second table one line lower: some row meets a page's end.
void DocumentoFilasLargas(const std::filesystem::path& ruta)
{
    RTF r(ruta);
    ASSERT_EQ(r.Estado(), 0);
    InicioPaginado(r, 10);
    for (int tabla = 0; tabla < 2; ++tabla) {
        for (int linea = 0; linea <= tabla; ++linea)
            r.EscribeParrafo("Antes", 0, 0, 0, 0, "");
        TablaConSalto(
            r, 1.5, 40,
            [tabla](int i) {
                const std::string n = std::to_string(100 * tabla + i + 100);
                return "Ini" + n + " (B, 1H, 230) Fin" + n;
            },
            [](int) { return "1"; });
    }
    r.CierraDocumento();
    EXPECT_EQ(r.Estado(), 0);
}

std::string Ejecuta(const QString& programa, const QStringList& args,
                    const QProcessEnvironment& entorno, int segundos)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, args);
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << programa.toStdString() << " did not end in " << segundos << " s";
    }
    return p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
}

std::string SinBlancos(std::string texto)
{
    // Blanks and line breaks left out: a picture's text may come out letter by letter.
    std::erase_if(texto, [](unsigned char c) { return std::isspace(c); });
    return texto;
}

} // namespace

// The documents through a word processor: one conversion, so the suite stays fast.
TEST(DocumentoRTF, WordProcessorReadsEveryConstructOnItsPage)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(soffice.isEmpty()) << "soffice is installed by scripts/install-deps.sh";
    CarpetaTemporalTest dir;
    const auto rtf = dir / "informe.rtf";
    const auto sinFuente = dir / "sinfuente.rtf";
    const auto formas = dir / "formas.rtf";
    const auto tablas = dir / "tablas.rtf";
    const auto ajenos = dir / "ajenos.rtf";
    const auto filas = dir / "filas.rtf";
    Documento(rtf);
    DocumentoFilasLargas(filas);
    DocumentoBytesAjenos(ajenos);
    DocumentoTablasLlenas(tablas);
    DocumentoSinFuente(sinFuente);
    DocumentoFormas(formas);

    // A profile and a home of its own, so that no other instance or setting interferes.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("HOME", QString::fromStdString((dir / "home").string()));
    std::filesystem::create_directories(dir / "home");
    const QString perfil = "-env:UserInstallation=file://" + QString::fromStdString((dir / "perfil").string());
    const auto salida = Ejecuta(soffice,
                                {perfil, "--headless", "--norestore", "--convert-to", "pdf",
                                 "--outdir", QString::fromStdString(dir.Ruta().string()),
                                 QString::fromStdString(rtf.string()),
                                 QString::fromStdString(sinFuente.string()),
                                 QString::fromStdString(formas.string()),
                                 QString::fromStdString(tablas.string()),
                                 QString::fromStdString(ajenos.string()),
                                 QString::fromStdString(filas.string())},
                                entorno, 240);
    const auto pdf = dir / "informe.pdf";
    const auto pdfSinFuente = dir / "sinfuente.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << salida;
    ASSERT_TRUE(std::filesystem::exists(pdfSinFuente)) << salida;

    auto pagina = [&](const std::filesystem::path& fichero, int n) {
        const QString numero = QString::number(n);
        return SinBlancos(Ejecuta("pdftotext", {"-f", numero, "-l", numero,
                                                QString::fromStdString(fichero.string()), "-"},
                                  entorno, 60));
    };
    // The page break ends page 1; the section break after the second picture ends page 2.
    const struct {
        int numero;
        std::vector<const char*> dentro, fuera;
    } paginas[] = {
        {1,
         {"Informe{de}pruebaSeñalización", "Cabecera", "Piedepagina", "Textoconnota", "Notadelpie",
          "Tabulado", "Columna", "Final", "Producto", "Cantidad", "Luminaria", "12"},
         {"Dibujowmf", "Dibujoemf", "Cierre"}},
        {2, {"Cabecera", "Piedepagina", "Dibujowmf", "Dibujoemf"}, {"Luminaria", "Cierre"}},
        {3, {"Cabecera", "Piedepagina", "Cierre"}, {"Dibujowmf", "Dibujoemf"}},
    };
    for (const auto& p : paginas) {
        const std::string texto = pagina(pdf, p.numero);
        for (const char* palabra : p.dentro)
            EXPECT_NE(texto.find(palabra), std::string::npos) << "page " << p.numero << ": " << palabra << "\n" << texto;
        for (const char* palabra : p.fuera)
            EXPECT_EQ(texto.find(palabra), std::string::npos) << "page " << p.numero << ": " << palabra << "\n" << texto;
        // The picture data stay data: no stray number of a scale control word.
        EXPECT_EQ(texto.find("100.000000"), std::string::npos);
    }
    // No text is swallowed into a control word.
    const std::string texto = pagina(pdfSinFuente, 1);
    for (const char* palabra : {"Textotraslapalabra", "9876tabulado"})
        EXPECT_NE(texto.find(palabra), std::string::npos) << palabra << "\n" << texto;

    ASSERT_TRUE(std::filesystem::exists(dir / "ajenos.pdf")) << salida;
    EXPECT_EQ(pagina(dir / "ajenos.pdf", 1), "Antes?}Medio?{Luego?\\parFin??Cola??Ultimo");

    // Shapes: the metafile's word inside its rectangle, the text inside its box, and the
    // JPEG filling its rectangle (its blue quarter at the top left). Points: cm x 72 / 2.54.
    const auto pdfFormas = dir / "formas.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdfFormas)) << salida;
    const std::string cajas =
        Ejecuta("pdftotext", {"-bbox", QString::fromStdString(pdfFormas.string()), "-"},
                entorno, 60);
    auto caja = [&](const std::string& palabra) {
        const size_t fin = cajas.find(">" + palabra + "<");
        EXPECT_NE(fin, std::string::npos) << palabra << "\n" << cajas;
        const size_t inicio = cajas.rfind("<word", fin);
        // pdftotext writes a decimal point whatever the locale: read it with QString, not scanf.
        static const QRegularExpression patron(
            R"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)")re");
        const auto m = patron.match(QString::fromStdString(cajas.substr(inicio, fin - inicio)));
        EXPECT_TRUE(m.hasMatch()) << cajas.substr(inicio, fin - inicio);
        return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    };
    auto puntos = [](double izq, double arr, double der, double aba) {
        const double k = 72 / 2.54;
        return QRectF(QPointF((1.5 + izq) * k, (1 + arr) * k),
                      QPointF((1.5 + der) * k, (1 + aba) * k));
    };
    // The word starts at 140 of the metafile's 300 units across its 8 cm.
    const QRectF esquema = puntos(1, 1, 9, 5);
    EXPECT_NEAR(caja("Esquemawmf").left(), esquema.left() + esquema.width() * 140 / 300, 3)
        << cajas;
    EXPECT_TRUE(esquema.contains(caja("Esquemawmf").topLeft())) << cajas;
    EXPECT_TRUE(puntos(10, 7, 18, 11).contains(caja("Cuadrodetexto")));
    Ejecuta("pdftoppm", {"-r", "72", "-png", "-f", "1", "-l", "1",
                         QString::fromStdString(pdfFormas.string()),
                         QString::fromStdString((dir / "formas").string())},
            entorno, 60);
    QImage pagina1(QString::fromStdString((dir / "formas-1.png").string()));
    ASSERT_FALSE(pagina1.isNull());
    const QRectF foto = puntos(10, 1, 18, 5);
    auto color = [&](double fx, double fy) {
        return QColor(pagina1.pixel(static_cast<int>(foto.left() + fx * foto.width()),
                                    static_cast<int>(foto.top() + fy * foto.height())));
    };
    EXPECT_GT(color(0.2, 0.2).blue(), 200);
    EXPECT_GT(color(0.8, 0.8).red(), 200);
    EXPECT_GT(color(0.96, 0.96).red(), 200);
    EXPECT_LT(color(0.96, 0.96).blue(), 80);
    const QPoint fuera(static_cast<int>(foto.right() + 6), static_cast<int>(foto.center().y()));
    EXPECT_EQ(QColor(pagina1.pixel(fuera)), QColor(Qt::white));

    // Tables that fill their page: no page is left with only its header and footer, and
    // every closing word stands on a page of its own.
    const auto pdfTablas = dir / "tablas.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdfTablas)) << salida;
    const std::string paginasTablas =
        Ejecuta("pdftotext", {QString::fromStdString(pdfTablas.string()), "-"}, entorno, 60);
    int tras = 0;
    size_t desde = 0;
    for (size_t fin = paginasTablas.find('\f'); fin != std::string::npos;
         desde = fin + 1, fin = paginasTablas.find('\f', desde)) {
        const std::string texto = SinBlancos(paginasTablas.substr(desde, fin - desde));
        const bool fila = texto.find("Fila") != std::string::npos;
        const bool cierre = texto.find("Tras") != std::string::npos;
        EXPECT_TRUE(fila || cierre) << "a page with nothing on it: " << texto;
        EXPECT_FALSE(fila && cierre) << texto;
        tras += cierre;
    }
    EXPECT_EQ(tras, 15);

    // A row is never torn: its first and its last line on one page, and the rows do run
    // over pages.
    const auto pdfFilas = dir / "filas.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdfFilas)) << salida;
    const QStringList paginasFilas =
        QString::fromStdString(Ejecuta("pdftotext", {QString::fromStdString(pdfFilas.string()), "-"}, entorno, 60))
            .split('\f', Qt::SkipEmptyParts);
    EXPECT_GE(paginasFilas.size(), 4);
    for (int tabla = 0; tabla < 2; ++tabla) {
        for (int i = 0; i < 40; ++i) {
            const QString n = QString::number(100 * tabla + i + 100);
            int juntas = 0;
            for (const QString& p : paginasFilas)
                juntas += p.contains("Ini" + n) && p.contains("Fin" + n);
            EXPECT_EQ(juntas, 1) << "row " << n.toStdString();
        }
    }
}
