/*
 * Checks how a reference text and its string of codes become an article with accessories, first
 * from plain texts and then from rows of the exchange file. Both are split at the plus signs and
 * matched piece by piece: the first piece is the article, the others are accessories. Article
 * codes are read leniently and accessory codes strictly, so the same slip gives a zero in one
 * place and an exception in the other.
 */
#include "EntornoCatalogo.h"

#include "catalogue/core/Decodificacion.h"

using namespace catalogue;

namespace {

TEST(Decodificacion, RowsSplitIntoTheArticleAndItsAccessories)
{
    // accesorios and productosAccesorios run in parallel: entry i of each describes the same
    // accessory.
    struct Caso {
        const char* referencia;
        const char* codigos;
        const char* refArticulo;
        const char* completa;
        int producto;
        CodigosAcabado acabados;
        std::vector<std::pair<std::string, CodigosAcabado>> accesorios; // reference, finishes
        std::vector<int> productosAccesorios;
    };
    // A short list is filled differently on each side: the article's 17(3,5) becomes 3, 5 and six
    // zeros, while the accessory's 40(7) becomes eight sevens.
    const Caso casos[] = {
        {"A1 (N, B)", "17(3,5,0,0,0,0,0,0)", "A1", "A1 (N, B)", 17, {3, 5, 0, 0, 0, 0, 0, 0}, {}, {}},
        {"A1 + K2 + K3", "17(0,0,0,0,0,0,0,0)+40(1,0,0,0,0,0,0,0)+41(2,0,0,0,0,0,0,0)", "A1", "A1", 17, {},
         {{"K2", {1, 0, 0, 0, 0, 0, 0, 0}}, {"K3", {2, 0, 0, 0, 0, 0, 0, 0}}}, {40, 41}},
        {"A1 + K2 (M)", "17(0,0,0,0,0,0,0,0)+40(7)", "A1", "A1", 17, {}, {{"K2", {7, 7, 7, 7, 7, 7, 7, 7}}}, {40}},
        {"A1", "17(3,5)", "A1", "A1", 17, {3, 5, 0, 0, 0, 0, 0, 0}, {}, {}},
        // A shorter accessory list repeats its last code; a missing ")" ends at the end of the text.
        {"A1 + K2", "17(3,5+40(1,2", "A1", "A1", 17, {3, 5, 0, 0, 0, 0, 0, 0}, {{"K2", {1, 2, 2, 2, 2, 2, 2, 2}}}, {40}},
        // Nine codes: the first eight count.
        {"A1 + K2", "17(1,2,3,4,5,6,7,8,9)+40(1,2,3,4,5,6,7,8,9)", "A1", "A1", 17, {1, 2, 3, 4, 5, 6, 7, 8},
         {{"K2", {1, 2, 3, 4, 5, 6, 7, 8}}}, {40}},
        // One reference piece for two accessories: the last piece is taken again.
        {"A1 + K2", "17()+40(1)+41(2)", "A1", "A1", 17, {}, {{"K2", {1, 1, 1, 1, 1, 1, 1, 1}}, {"K2", {2, 2, 2, 2, 2, 2, 2, 2}}}, {40, 41}},
        // Article codes are read leniently.
        {"A1", "x7(3a,b)", "A1", "A1", 0, {3, 0, 0, 0, 0, 0, 0, 0}, {}, {}},
    };
    for (const Caso& c : casos) {
        const ReferenciaDecodificada d = DecodificaTextos(c.referencia, std::string(c.codigos));
        SCOPED_TRACE(c.codigos);
        EXPECT_EQ(d.articulo.Referencia, c.refArticulo);
        EXPECT_EQ(d.articulo.ReferenciaCompleta, c.completa);
        EXPECT_EQ(d.articulo.CodProducto, c.producto);
        EXPECT_EQ(d.articulo.CodAcabado, c.acabados);
        // The loop indexes both lists by position, so a difference in length has to stop the test
        // first.
        ASSERT_EQ(d.accesorios.size(), c.accesorios.size());
        for (size_t i = 0; i < d.accesorios.size(); ++i) {
            EXPECT_EQ(d.accesorios[i].Referencia, c.accesorios[i].first);
            EXPECT_EQ(d.accesorios[i].CodAcabado, c.accesorios[i].second);
            EXPECT_EQ(d.accesorios[i].CodProducto, c.productosAccesorios[i]);
        }
    }
    // No codes: the reference text alone.
    const ReferenciaDecodificada sin = DecodificaTextos("  A1 (N) + K2 ", std::nullopt);
    // The outer blanks go, the finishes stay only in the complete reference, and K2 yields no
    // accessory because there are no codes for it.
    EXPECT_EQ(sin.articulo.Referencia, "A1");
    EXPECT_EQ(sin.articulo.ReferenciaCompleta, "A1 (N)");
    EXPECT_EQ(sin.articulo.CodProducto, 0);
    EXPECT_TRUE(sin.accesorios.empty());
}

TEST(Decodificacion, AccessoryCodesAreStrict)
{
    // Each text is faulty only in its accessory: a letter before the product, an empty code, an
    // empty list, no product number and a letter after a code. The article forms x7(3a,b) and 17()
    // above pass without an exception.
    for (const char* codigos : {"17(0)+x40(1)", "17(0)+40(1,,2)", "17(0)+40()", "17(0)+(1)", "17(0)+40(1a)"})
        EXPECT_THROW(DecodificaTextos("A1 + K2", std::string(codigos)), std::invalid_argument) << codigos;
}

class DecodificacionRefLum : public CatalogoArrancado
{
};

TEST_F(DecodificacionRefLum, TheRowIsFoundByItsTrimmedReferenceAndCopiedWithTheColumnsItHas)
{
    // The row is stored in lower case and sought in upper case with blanks around it. The older
    // layout lacks LUMENP, FICHTARVEP and TDPVELMO, so the copy holds 0, an empty text and 0 for
    // them.
    EscribeRefLum({{"nv-100-1 (B, 1H, 230)", "1(1,7,0,10,0,0,0,0)", 4, -1}, {"NV-37", std::nullopt, 2}}, true);
    ReferenciaDecodificada d = DecodificaReferencia("  NV-100-1 (B, 1H, 230) ", true);
    EXPECT_EQ(d.articulo.CodProducto, 1);
    EXPECT_EQ(d.articulo.Referencia, "NV-100-1");
    ASSERT_TRUE(d.fila);
    EXPECT_EQ(d.fila->Utilizadas, 4);
    EXPECT_EQ(d.fila->FlujoRotul, -1);
    EXPECT_EQ(d.fila->Codigos, "1(1,7,0,10,0,0,0,0)");
    EXPECT_EQ(d.fila->LumenP, 0);
    EXPECT_EQ(d.fila->FichTarveP, "");
    EXPECT_EQ(d.fila->TDPVelmo, 0);
    // Without a row: from the text alone, no copy.
    d = DecodificaReferencia("OTRA (N) + QX-10", true);
    EXPECT_EQ(d.articulo.Referencia, "OTRA");
    EXPECT_EQ(d.articulo.CodProducto, 0);
    EXPECT_FALSE(d.fila);
    // Without codes in the row.
    d = DecodificaReferencia("NV-37", false);
    EXPECT_EQ(d.articulo.CodProducto, 0);

    std::filesystem::remove(RefLum());
    // The open table has to be closed too, so that the next search must open the file, which is
    // now gone.
    ProductosMDB().CierraBaseRefLum();
    EXPECT_THROW(DecodificaReferencia("NV-37", false), std::runtime_error);
    ASSERT_FALSE(dialogos->mensajes.empty());
    EXPECT_EQ(dialogos->mensajes.back().texto, TextoIdioma(393));
}

} // namespace
