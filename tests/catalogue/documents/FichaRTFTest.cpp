#include "CatalogoDemo.h"
#include "catalogue/documents/FichaRTF.h"

#include <fstream>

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

std::string Lee(const std::filesystem::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

size_t Cuenta(const std::string& s, const std::string& parte)
{
    size_t n = 0;
    for (size_t p = s.find(parte); p != std::string::npos; p = s.find(parte, p + 1))
        ++n;
    return n;
}

// Product 2's catalogue description holds RTF's own characters.
class FichaRTFTest : public CatalogoDemo
{
protected:
    FichaRTFTest()
        : CatalogoDemo([](plataforma::BaseDatos& db) {
              db.Ejecuta("UPDATE Productos SET DescripcionPorCatalogo = 'Marco {Opal} con \\ barra' WHERE CodProducto = 2");
          })
    {
        UltimoDirectorioFichaRTF().clear();
    }
    DatosFicha Ficha(int cod, const CodigosAcabado& a)
    {
        DatosFicha d;
        d.CodProducto = cod;
        d.CodTipoMaterial =
            static_cast<int>(Db().Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = ?", {cod}).ComoEntero());
        d.CodAcabado = a;
        return d;
    }
};

TEST_F(FichaRTFTest, SetSheetWithCurvePhotoAndSchemeAndEscapedTexts)
{
    ElementoConjunto qx;
    qx.ReferenciaCompleta = "QX-20 (B)";
    qx.CodProducto = Codigo("QX-20");
    qx.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
    const auto rtf = dir / "conjunto.rtf";
    dialogos->EligeFichero(rtf);
    ASSERT_EQ(ExportaFichaTecnicaRTF(Ficha(2, {1, 7, 0, 10, 0, 0, 0, 0}), {qx}), 0);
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
    // Cancelled: nothing written, 0.
    EXPECT_EQ(ExportaFichaTecnicaRTF(ficha, {}), 0);
    EXPECT_EQ(dialogos->ficheros.back().carpetaInicial, plataforma::CarpetaTemporal());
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
