#include "FichaRTFDemo.h"
#include "common/Configuracion.h"
#include "plataforma/base/Ini.h"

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

} // namespace
