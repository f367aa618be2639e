/*
 * Generates the sample catalogue into a temporary folder and checks that its database, pictures,
 * photometric files and language files agree with each other and hold the cases the catalogue
 * program meets. The parameterised tests generate their own copy and run once for each of two
 * markets, so nothing carries over from one test to the next. Database checks open Productos.mdb
 * read-only and count rows, while others read the language files or walk the metafiles' bytes. Two
 * tests measure the printed budget heads with real font metrics. The last test is separate and
 * covers the two layouts of the product reference table.
 */
#include "GeneradorCatalogo.h"

#include "calculation/Fotometria.h"
#include "catalogue/core/TextosIdioma.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/BaseDatos.h"
#include "plataforma/dbase/TablaDbf.h"
#include "plataforma/dibujo/Reproductor.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using plataforma::BaseDatos;

namespace {

int Cuenta(BaseDatos& db, const std::string& sql)
{
    return db.Escalar(sql).ComoEntero();
}

// Inches that a budget head takes in 10-point bold Times, measured at 600 dots per inch.
double PulgadasCabecera(const std::string& texto)
{
    // The tiny image is never drawn on; it only gives the metrics a resolution. Qt takes that in
    // dots per metre, so 600 / 0.0254 is cut to 23622, and dividing the width in dots by 600 gives
    // inches.
    constexpr double kDpp = 600.0;
    QImage lienzo(8, 8, QImage::Format_RGB32);
    lienzo.setDotsPerMeterX(static_cast<int>(kDpp / 0.0254));
    lienzo.setDotsPerMeterY(static_cast<int>(kDpp / 0.0254));
    QFont letra("Times New Roman");
    letra.setPointSize(10);
    letra.setBold(true);
    return QFontMetricsF(letra, &lienzo).horizontalAdvance(QString::fromStdString(texto)) / kDpp;
}

// The parameter chooses the market: true for the default one, false for the United Kingdom.
class GeneradorCatalogoTest : public ::testing::TestWithParam<bool>
{
protected:
    catalogo::Mercado Mercado() const { return GetParam() ? catalogo::MercadoPorDefecto() : catalogo::MercadoReinoUnido(); }
    CarpetaTemporalTest dir;
};

TEST_P(GeneradorCatalogoTest, EveryFileTheDatabaseNamesExistsAndReadsAsItsKind)
{
    std::string error;
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado(), &error)) << error;
    BaseDatos db;
    db.AbreSoloLectura(dir / "Productos.mdb");

    // Looks a stored Windows path up under the catalogue folder without regard to case, as the
    // names in the database may differ in case from those on disk.
    auto Existe = [&](const std::string& relativa) {
        return plataforma::ResuelveSinMayusculas(dir.Ruta() / plataforma::RutaDesdeWindows(relativa)).has_value();
    };
    for (const char* tabla : {"Fotos", "Esquemas"}) {
        auto r = db.Consulta(std::string("SELECT Path, Fichero FROM ") + tabla);
        // An empty table would skip the loop and pass without checking anything.
        ASSERT_GT(r.NumRegistros(), 0);
        for (r.Primero(); !r.Eof(); r.Siguiente()) {
            const std::string ruta = r.Campo(0).ComoTexto() + r.Campo(1).ComoTexto();
            // The stored paths must keep their Windows form, with backslashes; the conversion is
            // left to the reader.
            EXPECT_NE(ruta.find('\\'), std::string::npos) << ruta;
            EXPECT_TRUE(Existe(ruta)) << ruta;
        }
    }
    auto d = db.Consulta("SELECT PathPolar, FicheroPolar, FicheroGlobal FROM DistribucionesFotometricas");
    for (d.Primero(); !d.Eof(); d.Siguiente()) {
        // The polar picture may be null and is then skipped, but the photometric file is required
        // in every row and must validate.
        if (!d.Campo(1).EsNulo())
            EXPECT_TRUE(Existe(d.Campo(0).ComoTexto() + d.Campo(1).ComoTexto())) << d.Campo(1).ComoTexto();
        const auto global = plataforma::ResuelveSinMayusculas(dir / "DGlobales" / d.Campo(2).ComoTexto());
        // Fatal because the next line dereferences the result.
        ASSERT_TRUE(global) << d.Campo(2).ComoTexto();
        EXPECT_EQ(calculation::ValidaFotometria(*global), 0) << *global;
    }
    // Some names differ in case from the files on disk, as on an installation copied from Windows.
    EXPECT_FALSE(fs::exists(dir / "Polares" / "polar_0015.wmf"));
    // This check and the one above can both hold only on a file system that tells case apart.
    EXPECT_TRUE(fs::exists(dir / "Polares" / "POLAR_0015.WMF"));
    EXPECT_TRUE(plataforma::TablaDbf::Abre(dir / "XP_SP_II.dbf").has_value());
}

TEST_P(GeneradorCatalogoTest, ViewsNameRealColumnsAndSheetJoinsFindEveryModel)
{
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado()));
    BaseDatos db;
    db.AbreSoloLectura(dir / "Productos.mdb");
    auto v = db.Consulta("SELECT VistaListaFicha, Tabla, Campo, ListaTipoFiltro FROM VistasListaFicha");
    std::set<long> tiposFiltro;
    for (v.Primero(); !v.Eof(); v.Siguiente()) {
        // Looks for the view's column among the real columns of its table, ignoring case. An
        // unknown table or a misspelt column leaves this false.
        bool hay = false;
        for (const auto& c : db.Columnas(v.Campo(1).ComoTexto()))
            hay = hay || plataforma::IgualesSinMayusculas(c, v.Campo(2).ComoTexto());
        EXPECT_TRUE(hay) << v.Campo(0).ComoTexto() << ": " << v.Campo(1).ComoTexto() << "." << v.Campo(2).ComoTexto();
        tiposFiltro.insert(v.Campo(3).ComoEntero());
    }
    // Compared as a set, so each of the three filter types must appear and no other may.
    EXPECT_EQ(tiposFiltro, (std::set<long>{0, 1, 2}));
    EXPECT_GT(Cuenta(db, "SELECT count(*) FROM VistasListaFicha WHERE VistaListaFicha = 'todoslosproductos'"), 0);
    EXPECT_GT(Cuenta(db, "SELECT count(*) FROM VistasListaFicha WHERE VistaListaFicha = 'ListaAccesorios'"), 0);
    // TablaCarac is used as the name of a view, so each value needs at least one row in
    // VistasListaFicha.
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM TiposMaterial WHERE TablaCarac NOT IN (SELECT VistaListaFicha FROM VistasListaFicha)"), 0);

    // The sheet statements join every default finish, unused positions included.
    std::string desde = "Productos";
    // Each turn wraps the previous text in brackets and joins one more alias. After k = 1 it reads
    // (Productos INNER JOIN Acabados AS A1 ON Productos.CodAcabado1Defecto = A1.CodAcabado), and
    // after k = 8 a product is joined to eight finishes.
    for (int k = 1; k <= 8; ++k)
        desde = "(" + desde + " INNER JOIN Acabados AS A" + std::to_string(k) + " ON Productos.CodAcabado" +
                std::to_string(k) + "Defecto = A" + std::to_string(k) + ".CodAcabado)";
    // An inner join loses a product whose finish is missing and repeats one whose finish code is
    // duplicated, and either changes the count. Unused positions hold 0, so Acabados needs a row
    // with code 0 as well.
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM " + desde), Cuenta(db, "SELECT count(*) FROM Productos"));
    EXPECT_GE(Cuenta(db, "SELECT count(*) FROM Productos"), 250);
}

TEST_P(GeneradorCatalogoTest, MaterialViewsHoldWhatTheSheetsReadByNameAndPriceTheirFirstTariffColumn)
{
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado()));
    BaseDatos db;
    db.AbreSoloLectura(dir / "Productos.mdb");
    auto t = db.Consulta("SELECT TablaCarac FROM TiposMaterial");
    ASSERT_GT(t.NumRegistros(), 0);
    for (t.Primero(); !t.Eof(); t.Siguiente()) {
        const std::string vista = t.Campo(0).ComoTexto();
        // The sheet window's labels and the printed maker line name these columns.
        for (const char* campo : {"Referencia", "Serie", "TipoArticulo", "Precio"})
            EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM VistasListaFicha WHERE VistaListaFicha = '" + vista +
                                     "' AND Campo = '" + campo + "' AND LargoText <> ''"),
                      1)
                << vista << "." << campo;
        // The sheets write the price with finishes into the first tariff row.
        auto primera = db.Consulta("SELECT Campo FROM VistasListaFicha WHERE VistaListaFicha = '" + vista +
                                   "' AND FichaTarifa <> 0 ORDER BY Orden");
        ASSERT_GT(primera.NumRegistros(), 0) << vista;
        // Ordered by Orden, the first record is the first tariff row of the sheet.
        EXPECT_EQ(primera.Campo(0).ComoTexto(), "Precio") << vista;
    }
}

TEST_P(GeneradorCatalogoTest, FluxTextsThatTheSheetsFollowWithTheValueEndInASeparator)
{
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado()));
    for (const char* codigo : {"ES", "EN"}) {
        const fs::path f = dir / catalogue::NombreFicheroIdioma(codigo);
        // The article and set sheet's, and the printed accessory sheet's.
        for (const auto& [seccion, clave] :
             {std::pair{"Ficha_Tecnica", "FICHA_PC_TS_LBL_FLUJOEMERG"}, std::pair{"Ficha_Tecnica", "FICHA_PC_TS_LBL_FLUJOPRED"},
              std::pair{"Accesorios", "ACCESORIOS_PC_TS_LBL_FLUJOEMERG"}, std::pair{"Accesorios", "ACCESORIOS_PC_TS_LBL_FLUJOPRED"}}) {
            const std::string texto = plataforma::LeeCadenaIni(f, seccion, clave, "");
            // A missing key reads as the empty default. Stopping here also keeps size() - 2 below
            // from wrapping round.
            ASSERT_GE(texto.size(), 2u) << codigo << " " << clave;
            EXPECT_EQ(texto.substr(texto.size() - 2), ": ") << codigo << " " << clave;
        }
    }
}

TEST_P(GeneradorCatalogoTest, HoldsTheCasesTheCatalogueMustCopeWith)
{
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado()));
    BaseDatos db;
    db.AbreSoloLectura(dir / "Productos.mdb");
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM Configuracion"), 12);
    EXPECT_EQ(db.Escalar("SELECT Valor FROM Configuracion WHERE Parametro = 'IDENTIFICACION'").ComoTexto(),
              Mercado().identificacion);
    // Default family, a family of several material types, two article types with one name.
    const std::string familia = "SELECT count(*) FROM Productos, Series, Modelos WHERE Productos.CodSerie = Series.CodSerie "
                                "AND Productos.CodProducto = Modelos.CodProducto AND Series.CodTipoArticulo = 27";
    // The same article type must hold models of both material types, 239 here and 240 in the next
    // check; the join with Modelos leaves out products without a model.
    EXPECT_GT(Cuenta(db, familia + " AND Productos.CodTipoMaterial = 239"), 0);
    EXPECT_GT(Cuenta(db, familia + " AND Productos.CodTipoMaterial = 240"), 0);
    // Two rows share this name, so code that looks an article type up by name alone would meet
    // both.
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM TiposArticulo WHERE TipoArticulo = 'balizas'"), 2);
    for (int tipo : {169, 90, 109})
        EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM TiposArticulo WHERE CodTipoArticulo = " + std::to_string(tipo)), 1);
    for (int dispositivo : {0, 1, 2, 3, 4, 5})
        EXPECT_GT(Cuenta(db, "SELECT count(*) FROM Productos WHERE CodTipoDispositivoVelmo = " + std::to_string(dispositivo)), 0);
    // Exactly one product without a model, the case that joins with Modelos drop.
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM Productos WHERE CodProducto NOT IN (SELECT CodProducto FROM Modelos)"), 1);
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM Productos WHERE ProyectableEnVelmo_SN = 0"), 1);
    // A product whose finishes sit in positions 3 and 7 while 1, 2 and 4 are empty, so code cannot
    // take the used positions to be consecutive.
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM Productos WHERE CodAcabado3Defecto <> 0 AND CodAcabado7Defecto <> 0 AND "
                         "CodAcabado1Defecto = 0 AND CodAcabado2Defecto = 0 AND CodAcabado4Defecto = 0"),
              1);
    // Null and empty are separate cases: one finish has no IDEnReferencia at all and another has
    // an empty one. The second count leaves out code 0, which marks an unused position.
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM Acabados WHERE IDEnReferencia IS NULL"), 1);
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM Acabados WHERE IDEnReferencia = '' AND CodAcabado <> 0"), 1);
    EXPECT_GT(Cuenta(db, "SELECT count(*) FROM AcabadosNoValidos"), 0);
    EXPECT_GT(Cuenta(db, "SELECT count(*) FROM AcabadosCombiNoValidas"), 0);
    // At least one product's own default finish changes its price, so the price with finishes
    // differs from a plain lookup even before the user picks anything.
    EXPECT_GT(Cuenta(db, "SELECT count(*) FROM AcabadosAlteraPrecio a, Productos p WHERE a.CodProducto = p.CodProducto "
                         "AND a.CodAcabado = p.CodAcabado1Defecto"),
              0);
    // A double quote and an accented letter in one description, to exercise quoting and character
    // conversion together.
    EXPECT_GT(Cuenta(db, "SELECT count(*) FROM Productos WHERE Descripcion LIKE '%\"%' AND Descripcion LIKE '%ó%'"), 0);
    // Distribution chain 12 -> 15 -> 20 through two diffusers.
    EXPECT_EQ(Cuenta(db, "SELECT count(*) FROM AccesoriosAlteraDistribucion a, AccesoriosAlteraDistribucion b "
                         "WHERE a.CodFotometriaInicial = 12 AND a.CodFotometriaFinal = 15 AND b.CodFotometriaInicial = 15 "
                         "AND b.CodFotometriaFinal = 20"),
              1);
    // Sign accessories with flux factors, applying through each of the five tables.
    EXPECT_GE(Cuenta(db, "SELECT count(*) FROM Productos p, AccesoriosAlteraFlujo f WHERE p.CodProducto = f.CodProducto "
                         "AND (p.Referencia LIKE 'QX%' OR p.Referencia LIKE 'ZV%')"),
              2);
    EXPECT_GT(Cuenta(db, "SELECT count(*) FROM Productos WHERE Referencia LIKE 'JWD%'"), 0);
    // The five tables are five ways for an accessory to apply; none may be empty, or that way
    // would go untested.
    for (const char* t : {"AccesoriosArticulos", "AccesoriosFormatos", "AccesoriosFuncionamientos", "AccesoriosSeries",
                          "AccesoriosTiposArticulo"})
        EXPECT_GT(Cuenta(db, std::string("SELECT count(*) FROM ") + t), 0) << t;
}

// Schemes and polar curves: the frame (placeable box or first window) is the window the
// records draw in, and every text is written in a font the picture selected, sized in the
// picture's own units, so that it keeps its size on the printed sheet.
TEST_P(GeneradorCatalogoTest, MetafilesFrameTheirDrawingAndWriteTextsInArial)
{
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado()));
    // Counts the files with a placeable header and those without one. Both must turn up by the
    // end, since the frame is found differently in each.
    int colocables = 0, sinCabecera = 0;
    for (const char* carpeta : {"Esquemas", "Polares"}) {
        for (const auto& e : fs::directory_iterator(dir / carpeta)) {
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path(), std::ios::binary);
            const std::string b((std::istreambuf_iterator<char>(in)), {});
            const auto marco = plataforma::MarcoMetaficheroWMF(b);
            ASSERT_TRUE(marco);
            (marco->unidadesPorPulgada ? colocables : sinCabecera)++;
            // Reads two bytes, low one first. The casts to uint8_t keep a byte above 0x7F from
            // turning negative and spoiling the high bits: EC FF gives 0xFFEC, which I16 turns
            // into -20.
            auto U16 = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(b[i]) | static_cast<uint8_t>(b[i + 1]) << 8); };
            auto I16 = [&](size_t i) { return static_cast<int16_t>(U16(i)); };
            // The records: after the placeable header (22 bytes) and the metafile header (18).
            std::optional<std::pair<int, int>> ventana;
            std::optional<std::string> fuente;
            int altoFuente = 0, textos = 0;
            // Goes on while the six bytes that open a record, its size and function, are still
            // within the file.
            for (size_t pos = (marco->unidadesPorPulgada ? 22 : 0) + 18; pos + 6 <= b.size();) {
                // The size is counted in 16-bit words and includes those six bytes, so a sound
                // record has at least 3. A smaller size would barely move the position, or not at
                // all, so it ends the walk just as function 0 does.
                const size_t palabras = U16(pos) | static_cast<size_t>(U16(pos + 2)) << 16;
                const unsigned funcion = U16(pos + 4);
                if (palabras < 3 || funcion == 0)
                    break;
                // Only the first window counts. The record stores the height before the width, so
                // the pair is read back to front to give width, height.
                if (funcion == 0x020C && !ventana)
                    ventana = std::pair{I16(pos + 8), I16(pos + 6)};
                // Remembers the latest font: its height is the first value, and its face name
                // starts 18 bytes further on and ends at the first zero byte.
                if (funcion == 0x02FB) {
                    altoFuente = I16(pos + 6);
                    fuente = std::string(b.c_str() + pos + 6 + 18);
                }
                if (funcion == 0x0521 || funcion == 0x0A32) {
                    ++textos;
                    // An empty optional is not equal to any string, so a text written before a
                    // font was defined fails as well.
                    EXPECT_EQ(fuente, "Arial");
                }
                // Words to bytes: a record of 5 words moves on by 10 bytes.
                pos += palabras * 2;
            }
            ASSERT_TRUE(ventana);
            const auto& m = marco->marco;
            EXPECT_EQ(std::pair(m.derecha - m.izquierda, m.abajo - m.arriba), *ventana);
            // The height is negative, which in a metafile font means the height of the characters
            // rather than of the line cell. A window of 1000 by 600 needs -1000 / 20 = -50.
            EXPECT_EQ(altoFuente, -std::max(ventana->first, ventana->second) / 20);
            EXPECT_EQ(textos, 1);
        }
    }
    EXPECT_GT(colocables, 0);
    EXPECT_GT(sinCabecera, 0);
}

TEST_P(GeneradorCatalogoTest, LanguageFilesHoldEveryKeyInWindows1252AndTheSameSeedGivesTheSameFiles)
{
    // Two separate runs with the same market, whose chosen files must then match in contents.
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir / "a", Mercado()));
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir / "b", Mercado()));
    for (const char* nombre : {"Productos.mdb", "Idioma_ES.ini", "Idioma_EN.ini", "Vuvoriru.cfg", "DGlobales/BRH0012.DAT"})
        EXPECT_EQ(dir.Lee(fs::path("a") / nombre), dir.Lee(fs::path("b") / nombre)) << nombre;
    for (const char* codigo : {"ES", "EN"}) {
        const fs::path f = dir / "a" / catalogue::NombreFicheroIdioma(codigo);
        int llenas = 0;
        // Keys that are missing or blank are not counted, so a single lost text lowers the total
        // and fails the check.
        for (const auto& c : catalogue::ClavesIdioma())
            llenas += !plataforma::LeeCadenaIni(f, c.seccion, c.clave, "", 999).empty();
        EXPECT_EQ(llenas, 251) << codigo;
        // Each of the three filter texts starts with its operator in two characters; the equals
        // sign is filled up with a space.
        EXPECT_EQ(plataforma::LeeCadenaIni(f, "Entrada_Catalogo", "MNU_POPUP_FILTRO_NUMERICO_MENORIGUAL", "").substr(0, 2), "<=");
        EXPECT_EQ(plataforma::LeeCadenaIni(f, "Entrada_Catalogo", "MNU_POPUP_FILTRO_NUMERICO_IGUAL", "").substr(0, 2), "= ");
        EXPECT_EQ(plataforma::LeeCadenaIni(f, "Entrada_Catalogo", "MNU_POPUP_FILTRO_NUMERICO_MAYORIGUAL", "").substr(0, 2), ">=");
    }
    // Windows-1252 on disk: "Catálogo" is one byte per letter.
    EXPECT_NE(dir.Lee("a/Idioma_ES.ini").find("Cat\xE1logo"), std::string::npos);
}

// The printed budget sets its column heads at fixed places of the printable width, 4646
// units across, in 10-point bold Times: each head of the language files ends about a
// millimetre (20 units) before the next column or the frame starts, on the narrower
// printable width of a printer that keeps 6.35 mm margins on A4 (the units shrink, the
// letters do not).
TEST_P(GeneradorCatalogoTest, PrintedBudgetHeadsEndBeforeTheNextColumn)
{
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado()));
    // The printable width is 210 - 12.7 = 197.3 mm, or about 7.77 inches, which gives about 598
    // units per inch.
    const double unidadesPorPulgada = 4646.0 / ((210.0 - 2 * 6.35) / 25.4);
    const std::string moneda = " (" + Mercado().simbolo + ")";
    // Each entry holds a key, the text added behind the head, where its column starts and where
    // the next one starts, in units of the printable width.
    const struct {
        const char* clave;
        std::string tras;
        int desde, hasta;
    } cabeceras[] = {{"IMPRIMIR_PRESUPUESTO_CANTIDAD", "", 450, 680},
                     {"IMPRIMIR_PRESUPUESTO_REFERENCIA", "", 680, 2800},
                     {"IMPRIMIR_PRESUPUESTO_FABRICANTE", "", 2800, 3200},
                     {"IMPRIMIR_PRESUPUESTO_PRECIO_UNIDAD", moneda, 3200, 3750},
                     {"IMPRIMIR_PRESUPUESTO_PRECIO_LINEA", moneda, 3750, 4280}};
    for (const char* codigo : {"ES", "EN"}) {
        const fs::path f = dir / catalogue::NombreFicheroIdioma(codigo);
        for (const auto& c : cabeceras) {
            const std::string texto =
                plataforma::LeeCadenaIni(f, "Imprimir", c.clave, "") + c.tras;
            // The letters have a fixed size in inches, so a narrower page, with more units to the
            // inch, makes a head take more units.
            const double ancho = PulgadasCabecera(texto) * unidadesPorPulgada;
            // The quantity head starts at 450 and must end before 660, which leaves it 210 units,
            // about 0.35 inches.
            EXPECT_LT(c.desde + ancho, c.hasta - 20) << codigo << " \"" << texto << "\"";
        }
    }
}

// The RTF budget's heads stand in table cells of fixed widths, 10-point bold Times, with a gap
// of 70 twips on each side: a head wider than that breaks inside its word.
TEST_P(GeneradorCatalogoTest, RtfBudgetHeadsFitTheirCells)
{
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir.Ruta(), Mercado()));
    const std::string moneda = " (" + Mercado().simbolo + ")";
    // The widths are those of the table cells in centimetres; the price heads carry the currency,
    // so they are measured with it.
    const struct {
        const char* clave;
        std::string tras;
        double cm;
    } cabeceras[] = {{"EXPORTAR_RTF_PRESUPUESTO_CANTIDAD", "", 1.2},
                     {"EXPORTAR_RTF_PRESUPUESTO_FABRICANTE", "", 2.5},
                     {"EXPORTAR_RTF_PRESUPUESTO_PRECIO_UNIDAD", moneda, 3.0},
                     {"EXPORTAR_RTF_PRESUPUESTO_PRECIO_LINEA", moneda, 3.0}};
    for (const char* codigo : {"ES", "EN"}) {
        const fs::path f = dir / catalogue::NombreFicheroIdioma(codigo);
        for (const auto& c : cabeceras) {
            const std::string texto = plataforma::LeeCadenaIni(f, "ExportarRTF", c.clave, "") + c.tras;
            // 1440 twips make an inch.
            const double ancho = PulgadasCabecera(texto) * 1440;
            // 567 twips make a centimetre, so the 1.2 cm cell holds 680.4 - 140 = 540.4 twips of
            // text, about 0.375 inches.
            EXPECT_LT(ancho, c.cm * 567 - 2 * 70) << codigo << " \"" << texto << "\"";
        }
    }
}

// Bool() supplies false and true, so each TEST_P above runs for both markets.
INSTANTIATE_TEST_SUITE_P(Mercados, GeneradorCatalogoTest, ::testing::Bool());

// Takes no market, so it is a plain test outside the parameterised suite. The second argument of
// the writer selects the older layout.
TEST(RefLumEjemplo, BothLayoutsAreReadableAndTheOlderLacksTheNewerColumns)
{
    CarpetaTemporalTest dir;
    ASSERT_TRUE(catalogo::EscribeRefLumEjemplo(dir / "REFLUM.DBF", false));
    ASSERT_TRUE(catalogo::EscribeRefLumEjemplo(dir / "ANTIGUO.DBF", true));
    auto nueva = plataforma::TablaDbf::Abre(dir / "REFLUM.DBF");
    auto antigua = plataforma::TablaDbf::Abre(dir / "ANTIGUO.DBF");
    // Fatal because both tables are dereferenced from here on.
    ASSERT_TRUE(nueva && antigua);
    EXPECT_EQ(nueva->NumCampos(), 19);
    // These columns mark the newer layout. A column that is absent gives -1, so a reader can tell
    // the two layouts apart by looking for them.
    for (const char* c : {"LUMENP", "FICHTARVEP", "TDPVELMO", "CATALOGO"}) {
        EXPECT_GE(nueva->IndiceCampo(c), 0) << c;
        EXPECT_EQ(antigua->IndiceCampo(c), -1) << c;
    }
    // The layouts differ in columns, not in the number of records.
    EXPECT_EQ(nueva->NumRegistros(), antigua->NumRegistros());
    EXPECT_EQ(nueva->Texto(1, nueva->IndiceCampo("REFERENCIA")), "NV-100-1 (B, 1H, 230) + QX-10");
}

} // namespace
