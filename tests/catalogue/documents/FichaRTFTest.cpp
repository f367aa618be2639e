#include "FichaRTFDemo.h"
#include "LineaPresupuestoPrueba.h"
#include "catalogue/documents/ExportacionPresupuesto.h"
#include "catalogue/documents/DocRTF.h"
#include "common/Configuracion.h"
#include "core/LimiteEscritura.h"
#include "plataforma/base/Ini.h"

#include <functional>
#include <map>

using namespace catalogue;

namespace {

TEST(NombreFichaRTF, ReplacedCharactersAndALongNameCutOnACharacter)
{
    EXPECT_EQ(NombreFichaRTF("X1 + K1 + K2/P"), "X1 + K1 + K2_P.rtf");
    EXPECT_EQ(NombreFichaRTF("a\"b*c:d<e>f?g\\h|i"), "a_b_c_d_e_f_g_h_i.rtf");
    // 250 ASCII bytes, then a two-byte character across the 251-byte limit.
    const std::string largo = std::string(250, 'x') + "ñ" + "yyy";
    const std::string n = NombreFichaRTF(largo);
    EXPECT_EQ(n, std::string(250, 'x') + ".rtf");
    EXPECT_LE(n.size(), 255u);
}

class FichaRTFTest : public FichaRTFDemo
{
};

TEST_F(FichaRTFTest, SetSheetWithCurvePhotoAndSchemeAndEscapedTexts)
{
    const auto rtf = dir / "conjunto.rtf";
    dialogos->EligeFichero(rtf);
    ASSERT_EQ(ExportaFichaTecnicaRTF(Ficha(2, {1, 7, 0, 10, 0, 0, 0, 0}), {AccesorioQX()}), 0);
    ASSERT_EQ(dialogos->ficheros.size(), 1u);
    const std::string ref = Db().Escalar("SELECT Referencia FROM Productos WHERE CodProducto = 2").ComoTexto();
    EXPECT_EQ(dialogos->ficheros[0].nombreInicial, ref + " (B,1H,230) + QX-20 (B).rtf");
    EXPECT_EQ(dialogos->ficheros[0].titulo, TextoIdioma(342));
    const std::string b = Lee(rtf);
    EXPECT_NE(b.find(ref + " (B,1H,230) + QX-20 (B)"), std::string::npos);
    EXPECT_NE(b.find("Marco \\{Opal\\} con \\\\ barra"), std::string::npos);
    EXPECT_NE(b.find(TextoIdioma(348)), std::string::npos);
    // Curve, photo and scheme, each with its caption box.
    EXPECT_EQ(Cuenta(b, "{\\shp{"), 6u) << b.substr(0, 400);
    EXPECT_EQ(Cuenta(b, "\\pict"), 3u);
    EXPECT_EQ(b[b.find_last_not_of("\r\n")], '}');
}

TEST_F(FichaRTFTest, CancelledOrUnwritableAndTheSecondExportOpensInTheFirstsFolder)
{
    const DatosFicha ficha = Ficha(2, {1, 7, 0, 10, 0, 0, 0, 0});
    // Cancelled: nothing written, 0. With no document chosen before, the dialog opened in
    // the user's projects folder, not in the program's temporary one.
    std::filesystem::create_directories(dir / "Proyectos");
    plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "DIRPROYECTOS", (dir / "Proyectos").string());
    EXPECT_EQ(ExportaFichaTecnicaRTF(ficha, {}), 0);
    EXPECT_EQ(dialogos->ficheros.back().carpetaInicial, dir / "Proyectos");
    // A file that cannot be created.
    dialogos->EligeFichero(dir / "no" / "existe" / "x.rtf");
    EXPECT_EQ(ExportaFichaTecnicaRTF(ficha, {}), 1);
    std::filesystem::create_directories(dir / "otra");
    dialogos->EligeFichero(dir / "otra" / "a.rtf");
    EXPECT_EQ(ExportaFichaTecnicaRTF(ficha, {}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "otra" / "a.rtf"));
    ExportaFichaTecnicaRTF(ficha, {});
    EXPECT_EQ(dialogos->ficheros.back().carpetaInicial, dir / "otra");
}

// A document of the catalogue whose disk fills half way over a file the user chose (the
// sheet and the budget in RTF, a budget export) leaves that file byte for byte, with no
// partial or temporary file beside it, and says it failed.
TEST_F(FichaRTFTest, ADiskThatFillsHalfWayLeavesTheFileChosenAsItWas)
{
    const DatosFicha ficha = Ficha(2, {1, 7, 0, 10, 0, 0, 0, 0});
    struct Caso {
        const char* nombre;
        const char* fichero;
        std::function<bool(const std::filesystem::path&)> escribe; // true when it says it was written
    } casos[] = {
        {"sheet RTF", "ficha.rtf",
         [&](const std::filesystem::path& f) {
             dialogos->EligeFichero(f);
             return ExportaFichaTecnicaRTF(ficha, {}) == 0;
         }},
        {"budget RTF", "presupuesto.rtf",
         [](const std::filesystem::path& f) {
             std::string fichero = f.string();
             ListaPresupuesto lineas;
             for (int i = 0; i < 30; ++i)
                 lineas.push_back(Linea("REF-" + std::to_string(i), 1 + i, 10.0f + i));
             return ExportaPresupuestoRTF(lineas, {}, "PL=0NR=0PR=Obra", 30, fichero) == 0;
         }},
        {"budget export", "obra.bc3",
         [](const std::filesystem::path& f) {
             Exportacion e;
             for (int i = 0; i < 200; ++i)
                 e.texto += "~C|REF-" + std::to_string(i) + "|ud|Luminaria de emergencia|10.00|180526|3|\r\n";
             return EscribeExportacion(f, e);
         }},
    };
    const std::string anterior = "the user's file of last week";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto carpeta = dir / "documentos";
        std::filesystem::create_directories(carpeta);
        const auto fichero = carpeta / c.fichero;
        // Whole, the document is larger than the room the disk will have.
        ASSERT_TRUE(c.escribe(fichero));
        ASSERT_GT(std::filesystem::file_size(fichero), 2000u);
        { std::ofstream(fichero, std::ios::binary) << anterior; }
        {
            LimiteEscritura lleno(1000);
            EXPECT_FALSE(c.escribe(fichero));
        }
        std::map<std::string, std::string> hay;
        for (const auto& e : std::filesystem::directory_iterator(carpeta))
            hay[e.path().filename().string()] = Lee(e.path());
        EXPECT_EQ(hay, (std::map<std::string, std::string>{{c.fichero, anterior}}));
        std::filesystem::remove_all(carpeta);
    }
}

} // namespace
