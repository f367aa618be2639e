/*
 * Reads the productos table into the in-memory product list and works out from the table which
 * catalogue and price column apply. CargaBaseProductos replaces the list on each call, and
 * UsaOtroCatalogo runs it again before it looks at the used products. The currency check and the
 * purge use SQL of their own, so rows purged from the database stay in the loaded list until the
 * next load.
 */
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include "common/Configuracion.h"
#include "common/ProyectoActual.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bd/Colacion.h"

#include <system_error>

using plataforma::IgualesSinMayusculas;
using plataforma::Resultado;

namespace projectdb {

namespace {

bool EsCatalogoLegado(const std::string& id)
{
    return IgualesSinMayusculas(id, "XXX_000") || IgualesSinMayusculas(id, "ESP_000") ||
           IgualesSinMayusculas(id, "EUR_000");
}

// A null turns into one blank, not an empty text; CargaBaseProductos compares Vuvoriru with that
// blank when it picks the price column.
std::string TextoOBlanco(const Resultado& r, const char* campo)
{
    const auto& v = r.Campo(campo);
    return v.EsNulo() ? std::string(" ") : v.ComoTexto();
}

Producto LeeProducto(const Resultado& r)
{
    Producto p;
    p.Referencia = r.Campo("Referencia").ComoTexto();
    p.Lumenemerg = r.Campo("Lumenemerg").ComoReal();
    p.LT = r.Campo("LT").ComoReal();
    p.Cobertura = r.Campo("Cobertura").ComoReal();
    p.FichTarve = r.Campo("FichTarve").ComoTextoONulo();
    p.Utilizados = r.Campo("Utilizados").ComoEntero();
    const auto& colocacion = r.Campo("Colocacion");
    // Null and TECHO, in upper or lower case, give 0; another text gives 1.
    p.enPared = colocacion.EsNulo() || IgualesSinMayusculas(colocacion.ComoTexto(), "TECHO") ? 0 : 1;
    const auto& flujo = r.Campo("FlujoRotulo");
    p.FlujoRotulo = flujo.EsNulo() ? -1.0 : flujo.ComoReal();
    p.ConRotulo = r.Campo("ConRotulo").ComoEntero();
    p.Vuvoriru = TextoOBlanco(r, "Vuvoriru");
    p.Fabricante = TextoOBlanco(r, "Fabricante");
    p.TipoDpVelmo = static_cast<uint16_t>(r.Campo("TipoDpVelmo").ComoEntero());
    p.CodProd = r.Campo("CodProd").ComoEntero();
    p.LumenP = r.Campo("LumenP").ComoReal();
    p.FichTarveP = r.Campo("FichTarveP").ComoTextoONulo();
    p.Codigos = r.Campo("Codigos").ComoTextoONulo();
    p.NoUbicados = r.Campo("NoUbicados").ComoEntero();
    return p;
}

} // namespace

int TModuloDatos::CargaBaseProductos()
{
    PreciosMezclados = 0;
    // The empty list goes in before the file check, so a project without a database ends with an
    // empty list, and the result is still 0.
    PonListaProductos(std::make_unique<ListaProductosT>());
    ListaProductosT* lista = ObtenListaProductos();
    std::error_code ec;
    if (!RutaMdb() || !std::filesystem::exists(RutaMdb(), ec))
        return 0;

    Resultado r = Bd().Consulta("SELECT * FROM productos");
    const char* columnaPrecio = "Price";
    bool conPrecioAnterior = false;
    for (r.Primero(); !r.Eof(); r.Siguiente()) {
        auto p = std::make_unique<Producto>(LeeProducto(r));
        const bool primero = r.Fila() == 0;
        // The first row chooses the column for the whole load: with Vuvoriru null, Price null and
        // Precio 1200, later rows are read from Precio too, even one that has a Price.
        if (primero && p->Vuvoriru == " " && r.Campo("Price").EsNulo() && r.Campo("Precio").ComoReal() != 0.0)
            columnaPrecio = "Precio";
        p->precio = r.Campo(columnaPrecio).ComoReal();
        const bool conPrecio = p->precio != 0.0;
        // Comparing neighbours is enough to find a mix: prices 5, 5, 0 differ at the third row,
        // and the flag then stays at 1.
        if (!primero && conPrecio != conPrecioAnterior)
            PreciosMezclados = 1;
        conPrecioAnterior = conPrecio;
        lista->InsertaFinalLista(std::move(p));
    }
    return 0;
}

bool TModuloDatos::UsaOtroCatalogo(const Texto& catalogo)
{
    if (!catalogo)
        return true;
    // These ids are answered without a load, so the list and PreciosMezclados keep their state.
    if (EsCatalogoLegado(*catalogo))
        return false;
    CargaBaseProductos();
    ListaProductosT* lista = ObtenListaProductos();
    if (!lista)
        return false;
    for (const Producto& p : *lista)
        if (p.Utilizados != 0 && !IgualesSinMayusculas(p.Vuvoriru, *catalogo))
            return true;
    return false;
}

std::string TModuloDatos::MonedaPrecios()
{
    Resultado r = Bd().Consulta("SELECT precio, price FROM PRODUCTOS");
    if (r.NumRegistros() > 0) {
        // The first row speaks for the table, and price is asked before precio: with both non-zero
        // the answer is EUR_000. The ini setting counts only when the table has no rows.
        const auto& price = r.Campo("price");
        const auto& precio = r.Campo("precio");
        if (!price.EsNulo() && price.ComoEntero() != 0)
            return "EUR_000";
        if (!precio.EsNulo() && precio.ComoEntero() != 0)
            return "ESP_000";
        return "XXX_000";
    }
    const std::string enCatalogo =
        plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "PRECIOSENCATALOGO", "NO");
    return IgualesSinMayusculas(enCatalogo, "SI") ? "EUR_000" : "XXX_000";
}

// Products not in use that the working catalogue does not price. Besides the placed
// ones, products counted in use (strips, not-placed items) are kept too.
int TModuloDatos::PurgaProductosSinPrecio()
{
    if (!ObtenListaProductos())
        return 0;
    const auto& servicios = Servicios();
    const Texto catalogo = servicios.catalogoActual ? servicios.catalogoActual() : std::nullopt;
    // Stays null for another catalogue, and then nothing is deleted. For XXX_000 the test is
    // turned round and picks rows that do have a price; its brackets hold the OR together once the
    // AND conditions follow.
    const char* sinPrecio = nullptr;
    if (catalogo && IgualesSinMayusculas(*catalogo, "EUR_000"))
        sinPrecio = "PRICE IS NULL";
    else if (catalogo && IgualesSinMayusculas(*catalogo, "ESP_000"))
        sinPrecio = "PRECIO IS NULL";
    else if (catalogo && IgualesSinMayusculas(*catalogo, "XXX_000"))
        sinPrecio = "(PRECIO IS NOT NULL OR PRICE IS NOT NULL)";

    bool quedan = false;
    if (sinPrecio) {
        const int borrados = Bd().Ejecuta(std::string("DELETE FROM productos WHERE ") + sinPrecio +
                                          " AND (utilizados IS NULL OR utilizados = 0) AND NOT EXISTS "
                                          "(SELECT codProd FROM productosutilizados WHERE "
                                          "productos.codProd = productosutilizados.codProd)");
        if (borrados > 0)
            common::ObtenPlanoActual()->modificado = 1;
        // Asked after the delete, so it finds the rows that were kept because they are in use.
        quedan = db_.Consulta(std::string("SELECT codProd FROM productos WHERE ") + sinPrecio).NumRegistros() > 0;
    }
    if (servicios.ignorarRefDescatalogadas)
        servicios.ignorarRefDescatalogadas(quedan);
    return 0;
}

} // namespace projectdb
