#include "CatalogoDemo.h"
#include "PaginaGrabadora.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "common/FormatoNumero.h"

using namespace catalogue;

namespace {

// The accessories' format without its scheme.
class ImpresionAccesorioTest : public CatalogoDemo
{
protected:
    ImpresionAccesorioTest()
        : CatalogoDemo([](plataforma::BaseDatos& db) {
              db.Ejecuta("UPDATE Formatos SET CodEsquema = NULL WHERE Formato = 'AC-F1'");
          })
    {
    }
    DatosFicha Accesorio(const std::string& referencia, int codFotometria)
    {
        DatosFicha d;
        d.Referencia = "NV-100-1 (B, 1H, 230)";
        d.CodFotometria = codFotometria;
        d.FlujoEmerg = 1000;
        d.FlujoPRed = 2000;
        d.CodProducto = Codigo(referencia);
        d.CodTipoMaterial = 250;
        d.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
        return d;
    }
};

TEST_F(ImpresionAccesorioTest, ArticleFluxThroughTheFactorCurveAndPhotoAt840)
{
    PaginaGrabadora p;
    ImprimeFichaAccesorio(p, Accesorio("DF-12", 12));
    ASSERT_EQ(p.trabajos, 1);
    EXPECT_EQ(p.Con(TextoIdioma(302)).x, 1700);
    EXPECT_EQ(p.Con(TextoIdioma(302)).y, 100);
    const auto& articulo = p.Con(TextoIdioma(303) + " NV-100-1 (B, 1H, 230)");
    EXPECT_EQ(articulo.y, 400);
    const auto& accesorio = p.Con(TextoIdioma(304) + " DF-12 (B)");
    EXPECT_EQ(accesorio.y, 550);
    EXPECT_EQ(accesorio.peso, 700);
    const auto sep = common::SeparadoresSistema();
    EXPECT_TRUE(p.Hay(TextoIdioma(257) + common::NumeroComoTexto(1000 * 0.8, sep)));
    EXPECT_TRUE(p.Hay(TextoIdioma(258) + common::NumeroComoTexto(2000 * 0.8, sep)));
    // The demo catalogue's labels end in their separator: the value never sticks to them.
    EXPECT_TRUE(p.Hay("Flujo en emergencia: " + common::NumeroComoTexto(1000 * 0.8, sep)));
    EXPECT_TRUE(p.Hay("Flujo en presencia de red: " + common::NumeroComoTexto(2000 * 0.8, sep)));
    // The curve of the distribution the accessory leads to, full width under its label.
    ASSERT_EQ(p.metaficheros.size(), 1u);
    // Without a scheme the photo stands at 640 + 200.
    ASSERT_EQ(p.imagenes.size(), 1u);
    EXPECT_EQ(p.imagenes[0].arriba, 840);
    EXPECT_EQ(p.imagenes[0].izquierda, 3150);
    EXPECT_EQ(p.imagenes[0].derecha, 4550);
}

TEST_F(ImpresionAccesorioTest, AnArticleWithoutFluxOrCurveHasNoPhotometry)
{
    DatosFicha d = Accesorio("KM-01", 40); // distribution 40 has no polar picture
    d.FlujoEmerg = 0;
    d.FlujoPRed = 0;
    PaginaGrabadora p;
    ImprimeFichaAccesorio(p, d);
    ASSERT_EQ(p.trabajos, 1);
    EXPECT_FALSE(p.Hay(TextoIdioma(255)));
    EXPECT_TRUE(p.metaficheros.empty());
}

} // namespace
