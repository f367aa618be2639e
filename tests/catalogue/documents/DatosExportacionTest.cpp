/*
 * Checks how catalogue elements and budget lines become export lines. The fixture generates the
 * catalogue and opens its database; PorDefecto then builds an element from a product row, and
 * ElementoExportacion turns it into code, description and picture paths. Expected values are
 * mostly read back from the same database through Escalar, so the tests follow the generated data
 * instead of repeating it. The last test goes through PreparaLineasExportacion, which takes a
 * whole budget list.
 */
#include "../core/EntornoCatalogo.h"

#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/DatosExportacion.h"

using namespace catalogue;

namespace {

// The demo catalogue started, without windows.
class DatosExportacionTest : public EntornoCatalogo
{
protected:
    void SetUp() override
    {
        Genera();
        CargaIdioma("ES");
        ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    }

    // Returns the result standing on its first row. A missing reference is recorded as a failure
    // but does not stop the caller, so the message names the reference.
    plataforma::Resultado Producto(const std::string& referencia)
    {
        auto r = ProductosMDB().dbProductos().Consulta(
            "SELECT * FROM Productos WHERE Referencia = ?", {referencia});
        EXPECT_FALSE(r.Eof()) << referencia;
        return r;
    }

    // The element of a product with its default finishes.
    ElementoConjunto PorDefecto(const std::string& referencia)
    {
        const auto r = Producto(referencia);
        ElementoConjunto e;
        e.Referencia = referencia;
        e.ReferenciaCompleta = referencia;
        e.CodProducto = static_cast<int>(r.Campo("CodProducto").ComoEntero());
        // Columns are numbered from 1 and the array from 0: CodAcabado1Defecto goes to index 0 and
        // CodAcabado8Defecto to index 7.
        for (int i = 0; i < 8; ++i)
            e.CodAcabado[i] = static_cast<int>(
                r.Campo("CodAcabado" + std::to_string(i + 1) + "Defecto").ComoEntero());
        return e;
    }

    // Gives the first value of a query as text, so codes and names can be joined directly into
    // expected strings.
    std::string Escalar(const std::string& sql, const plataforma::Parametros& p)
    {
        return ProductosMDB().dbProductos().Escalar(sql, p).ComoTexto();
    }
};

} // namespace

TEST_F(DatosExportacionTest, ArticleWithFinishes)
{
    const ElementoConjunto e = PorDefecto("NV-37"); // finishes on positions 3 and 7 only
    // Positions 3 and 7 are indexes 2 and 6. Both must hold a finish, or the expected code and
    // description below would be built from a lookup of finish 0.
    ASSERT_NE(e.CodAcabado[2], 0);
    ASSERT_NE(e.CodAcabado[6], 0);
    const LineaExportacion l = ElementoExportacion(e);

    const std::string base = Escalar("SELECT CodigoVelmoBase FROM Productos WHERE CodProducto = ?",
                                     {e.CodProducto});
    auto id = [&](int acabado) {
        return Escalar("SELECT IdAcabadoVelmo FROM Acabados WHERE CodAcabado = ?", {acabado});
    };
    // The code is the base code, one hyphen, and the finish identifiers run together in position
    // order with nothing between them.
    EXPECT_EQ(l.Codigo, base + "-" + id(e.CodAcabado[2]) + id(e.CodAcabado[6]));
    EXPECT_TRUE(l.EnCatalogo);
    EXPECT_EQ(l.Cantidad, 1);
    EXPECT_FALSE(l.TipoArticuloSingular.empty());
    EXPECT_NE(l.CodTipoMaterial, 0);
    // Pictures found on disk in the program folder.
    EXPECT_TRUE(std::filesystem::exists(l.RutaFoto)) << l.RutaFoto;
    EXPECT_TRUE(l.RutaEsquema.empty() || std::filesystem::exists(l.RutaEsquema)) << l.RutaEsquema;
    // The description: the finishes in position order and the flux of its single flux row.
    ASSERT_FALSE(l.Descripcion.empty());
    // Builds the text of one finish as the description writes it: type, colon, name and full stop.
    auto acabado = [&](int cod) {
        return Escalar("SELECT TiposAcabado.TipoAcabado || ': ' || Acabados.Acabado || '.' FROM "
                       "Acabados, TiposAcabado WHERE Acabados.CodTipoAcabado = "
                       "TiposAcabado.CodTipoAcabado AND CodAcabado = ?",
                       {cod});
    };
    // The leading space belongs to the search, so each finish has to be set apart from whatever
    // precedes it.
    const size_t tres = l.Descripcion.find(" " + acabado(e.CodAcabado[2]));
    const size_t siete = l.Descripcion.find(" " + acabado(e.CodAcabado[6]));
    EXPECT_NE(tres, std::string::npos) << l.Descripcion;
    EXPECT_NE(siete, std::string::npos) << l.Descripcion;
    // npos is the largest size_t, so this comparison alone would also pass with the second finish
    // missing; the two checks above rule that out.
    EXPECT_LT(tres, siete);
    EXPECT_NE(l.Descripcion.find(" " + TextoIdioma(136) + " 250."), std::string::npos)
        << l.Descripcion;
}

TEST_F(DatosExportacionTest, TwoMatchingFluxRowsGiveNoDescription)
{
    // Only the description is lost when the flux is ambiguous: the article still counts as being
    // in the catalogue and keeps its code.
    const LineaExportacion l = ElementoExportacion(PorDefecto("NV-DOBLE"));
    EXPECT_TRUE(l.EnCatalogo);
    EXPECT_FALSE(l.Codigo.empty());
    EXPECT_EQ(l.Descripcion, "");
}

TEST_F(DatosExportacionTest, ArticleWithoutFinishesAndOneOutsideTheCatalogue)
{
    ElementoConjunto sinAcabados = PorDefecto("NV-37");
    // Clears all eight positions but keeps the product code, so the export code must be the bare
    // base code without the hyphen that would introduce finishes.
    sinAcabados.CodAcabado = {};
    const LineaExportacion l = ElementoExportacion(sinAcabados);
    EXPECT_EQ(l.Codigo, Escalar("SELECT CodigoVelmoBase FROM Productos WHERE CodProducto = ?",
                                {sinAcabados.CodProducto}));
    EXPECT_EQ(l.Codigo.find('-'), std::string::npos);

    ElementoConjunto fuera;
    fuera.Referencia = "NO-EXISTE";
    fuera.ReferenciaCompleta = "NO-EXISTE (X)";
    // No product has this code. A finish is set as well, to show that it yields neither a code nor
    // a description when the product is not found.
    fuera.CodProducto = 999999;
    fuera.CodAcabado[0] = 1;
    const LineaExportacion nada = ElementoExportacion(fuera);
    EXPECT_FALSE(nada.EnCatalogo);
    EXPECT_EQ(nada.PrecioUnitario, 0);
    EXPECT_EQ(nada.Codigo, "");
    EXPECT_EQ(nada.Descripcion, "");
    EXPECT_EQ(nada.TipoArticuloSingular, "");
    EXPECT_TRUE(nada.RutaFoto.empty());
    EXPECT_TRUE(nada.RutaEsquema.empty());
}

TEST_F(DatosExportacionTest, SignsCarryTheProductDescription)
{
    // ORDER BY with LIMIT 1 picks the lowest product code of this article type, so the same
    // product is tested on each run.
    const std::string referencia = Escalar(
        "SELECT Productos.Referencia FROM Productos JOIN Series ON Productos.CodSerie = "
        "Series.CodSerie WHERE Series.CodTipoArticulo = 169 ORDER BY CodProducto LIMIT 1",
        {});
    ASSERT_FALSE(referencia.empty());
    const LineaExportacion l = ElementoExportacion(PorDefecto(referencia));
    const std::string descripcion = Producto(referencia).Campo("Descripcion").ComoTexto();
    ASSERT_FALSE(l.Descripcion.empty());
    // The product's own description is looked for inside the exported one, after a space, because
    // it need not be the whole text.
    EXPECT_NE(l.Descripcion.find(" " + descripcion), std::string::npos) << l.Descripcion;
}

TEST_F(DatosExportacionTest, BudgetLinesKeepTheirOrderQuantitiesAndPrices)
{
    ListaPresupuesto lista;
    for (const char* referencia : {"NV-37", "NV-DOBLE"}) {
        LineaPresupuesto p;
        const ElementoConjunto e = PorDefecto(referencia);
        p.Referencia = e.Referencia;
        // The key differs from the plain reference on purpose: the export line must take its full
        // reference from here, giving \"NV-37 (A)\", while Referencia stays \"NV-37\".
        p.Clave = e.ReferenciaCompleta + " (A)";
        p.CodProducto = e.CodProducto;
        p.CodAcabado = e.CodAcabado;
        p.Cantidad = 7;
        p.EnCatalogo = true;
        // 12.5 is exactly representable as a float, so the exact comparison below is valid.
        p.PrecioUnitario = 12.5f;
        lista.push_back(p);
    }
    const auto lineas = PreparaLineasExportacion(lista);
    ASSERT_EQ(lineas.size(), 2u);
    EXPECT_EQ(lineas[0].ReferenciaCompleta, "NV-37 (A)");
    EXPECT_EQ(lineas[1].Referencia, "NV-DOBLE");
    EXPECT_EQ(lineas[1].Cantidad, 7);
    EXPECT_EQ(lineas[1].PrecioUnitario, 12.5f);
    EXPECT_FALSE(lineas[0].Descripcion.empty());
    EXPECT_TRUE(PreparaLineasExportacion({}).empty());
}
