/*
 * Answers questions about sheet views, finishes and prices with parameterised queries on the
 * product database. The two view readers share one row loader, which applies the configuration's
 * price setting, so the configuration has to be read before them. The finish functions take code 0
 * as no finish, and read the refusals per product from AcabadosNoValidos. Nothing is cached here:
 * each call queries again. Loading a combo can also show a message to the user.
 */
#include "catalogue/core/Consultas.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"

namespace catalogue {

using plataforma::Resultado;

namespace {

// Copies the rows in the order of the query, cutting the texts to the lengths ColumnaVista states.
// It moves the cursor of the result it is given and leaves it at the end.
std::vector<ColumnaVista> CargaColumnasVista(Resultado& r)
{
    std::vector<ColumnaVista> columnas;
    const bool precios = ObtenConfiguracion().Precios;
    for (r.Primero(); !r.Eof(); r.Siguiente()) {
        ColumnaVista c;
        c.Tabla = plataforma::CortaCaracteres(r.Campo("Tabla").ComoTexto(), 49);
        c.Campo = plataforma::CortaCaracteres(r.Campo("Campo").ComoTexto(), 49);
        c.ListaVer = r.Campo("ListaVer").ComoBooleano();
        c.CortoText = plataforma::CortaCaracteres(r.Campo("CortoText").ComoTexto(), 49);
        c.LargoText = plataforma::CortaCaracteres(r.Campo("LargoText").ComoTexto(), 52);
        c.ListaLong = static_cast<int>(r.Campo("ListaLong").ComoEntero());
        c.ListaFiltro = r.Campo("ListaFiltro").ComoBooleano();
        c.ListaTipoFiltro = static_cast<int>(r.Campo("ListaTipoFiltro").ComoEntero());
        c.FichaCarac = r.Campo("FichaCarac").ComoBooleano();
        c.FichaTarifa = r.Campo("FichaTarifa").ComoBooleano();
        c.FichaLong = static_cast<int>(r.Campo("FichaLong").ComoEntero());
        c.FichaPosX = static_cast<int>(r.Campo("FichaPosX").ComoEntero());
        c.FichaPosY = static_cast<int>(r.Campo("FichaPosY").ComoEntero());
        c.DescripCarac = r.Campo("DescripCarac").ComoBooleano();
        // With prices hidden the column stays in the list and loses only its list and filter
        // flags; FichaTarifa and the sheet positions keep the values of the row.
        if (!precios && plataforma::MayusculasUtf8(c.Campo) == "PRECIO") {
            c.ListaVer = false;
            c.ListaFiltro = false;
        }
        columnas.push_back(std::move(c));
    }
    return columnas;
}

// Positions count from 1, so 3 gives "CodAcabado3Defecto". The name is spliced into the SQL text
// because a column name cannot be bound as a parameter.
std::string Posicion(int n)
{
    return "CodAcabado" + std::to_string(n) + "Defecto";
}

} // namespace

bool LeeVistaTipoMaterial(std::vector<ColumnaVista>& columnas, const std::string& codTipoMaterial,
                          std::string& nombreVista)
{
    Resultado r = Db().Consulta(
        "Select TiposMaterial.CodTipoMaterial, TiposMaterial.TipoMaterial, TiposMaterial.TablaCarac, VistasListaFicha.* "
        "From TiposMaterial, VistasListaFicha Where TiposMaterial.CodTipoMaterial = ? "
        "AND TiposMaterial.TablaCarac = VistasListaFicha.VistaListaFicha Order By VistasListaFicha.Orden",
        {codTipoMaterial});
    // Also reached when the type exists but its TablaCarac names no view with rows, as the join
    // then gives nothing.
    if (r.NumRegistros() == 0)
        return false;
    nombreVista = r.En(0, r.IndiceCampo("TablaCarac")).ComoTexto();
    columnas = CargaColumnasVista(r);
    return true;
}

void LeeVistaListaFicha(std::vector<ColumnaVista>& columnas, const std::string& nombreVista)
{
    Resultado r = Db().Consulta("Select VistasListaFicha.* From VistasListaFicha Where VistasListaFicha.VistaListaFicha = ? "
                                "Order By VistasListaFicha.Orden",
                                {nombreVista});
    // Replaces the caller's columns even when the view has no rows, unlike LeeVistaTipoMaterial,
    // which leaves them alone.
    columnas = CargaColumnasVista(r);
}

std::string BuscaTextoLargoCampo(const std::vector<ColumnaVista>& columnas, std::string_view campo)
{
    for (const auto& c : columnas)
        if (c.Campo == campo)
            return c.LargoText;
    return {};
}

// Builds one subquery per default position, each giving the finish type of that default, and joins
// them with UNION, so a type shared by several positions counts once. The finish passes when its
// own type is among them and AcabadosNoValidos does not list it for the product. codTipoAcabado is
// written only on success.
bool CompruebaAcabadoProducto(int codProducto, int codAcabado, int& codTipoAcabado)
{
    if (codAcabado == 0)
        return false;
    std::string tipos;
    plataforma::Parametros p;
    for (int n = 1; n <= 8; ++n) {
        if (n > 1)
            tipos += " UNION ";
        tipos += "Select Acabados.CodTipoAcabado From Productos INNER JOIN Acabados ON Productos." + Posicion(n) +
                 " = Acabados.CodAcabado Where CodProducto = ? AND Productos." + Posicion(n) + " <> 0 AND Productos." +
                 Posicion(n) + " IS NOT NULL";
        p.push_back(codProducto);
    }
    // Parameters are bound by position: eight times the product for the subqueries, then the
    // finish, then the product again for the refusals, ten in all. Any change to the SQL has to
    // keep this order.
    p.push_back(codAcabado);
    p.push_back(codProducto);
    Resultado r = Db().Consulta("Select Acabados.CodTipoAcabado From (" + tipos + ") CodigosTipoAcabado, Acabados "
                                "Where Acabados.CodAcabado = ? AND Acabados.CodAcabado NOT IN "
                                "(Select CodAcabado From AcabadosNoValidos Where CodProducto = ?) "
                                "AND Acabados.CodTipoAcabado = CodigosTipoAcabado.CodTipoAcabado",
                                p);
    if (r.NumRegistros() == 0)
        return false;
    codTipoAcabado = static_cast<int>(r.En(0, 0).ComoEntero());
    return true;
}

// An unknown product leaves precio untouched. An unknown finish still lets precio be written, with
// the surcharges that were found, though the result is false. A finish given in two positions is
// charged twice: price 100 with a surcharge of 5 in both gives 110.
bool CalculaPrecioConAcabados(int codProducto, const CodigosAcabado& acabados, float& precio)
{
    Resultado r = Db().Consulta("Select CodProducto, Referencia, Precio From Productos where CodProducto = ?", {codProducto});
    if (r.NumRegistros() == 0)
        return false;
    float total = static_cast<float>(r.Campo("Precio").ComoReal());
    bool bien = true;
    for (int acabado : acabados) {
        if (acabado == 0)
            continue;
        // The outer join gives a row even for a finish without surcharges, so no rows at all means
        // that the finish itself does not exist.
        Resultado a = Db().Consulta("Select AcabadosAlteraPrecio.CodProducto, AcabadosAlteraPrecio.AlteraPrecio "
                                    "From Acabados Left Outer Join AcabadosAlteraPrecio "
                                    "On Acabados.CodAcabado = AcabadosAlteraPrecio.CodAcabado Where Acabados.CodAcabado = ?",
                                    {acabado});
        if (a.NumRegistros() == 0) {
            bien = false;
            continue;
        }
        // The rows cover the surcharges of this finish for all products; without one for this
        // product the price stays as it is.
        if (a.Locate("CodProducto", codProducto))
            total += static_cast<float>(a.Campo("AlteraPrecio").ComoReal());
    }
    precio = total;
    return bien;
}

ComboAcabado ConsultaComboAcabado(int codProducto, int codTipoAcabado, int deseado, int defecto)
{
    ComboAcabado c;
    if (defecto == 0)
        return c;
    c.cargado = true;
    Resultado r = Db().Consulta(
        "Select Acabados.CodAcabado, Acabados.Acabado, TiposAcabado.TipoAcabado From Acabados, TiposAcabado "
        "Where Acabados.CodTipoAcabado = ? AND Acabados.CodTipoAcabado = TiposAcabado.CodTipoAcabado "
        "AND Acabados.CodAcabado NOT IN (Select CodAcabado From AcabadosNoValidos Where CodTipoAcabado = ? AND CodProducto = ?) "
        "Order by Acabados.Acabado",
        {codTipoAcabado, codTipoAcabado, codProducto});
    // The type's name comes with the finishes, so it stays empty when the product refuses all of
    // them.
    if (r.NumRegistros() > 0)
        c.tipoAcabado = r.En(0, 2).ComoTexto();
    int elegido = defecto;
    if (deseado != 0) {
        // A wanted finish that is not among the rows falls back to the default and raises the flag
        // for the message below. Locate may move the cursor, which is why the loop that follows
        // starts again with Primero.
        if (r.Locate("CodAcabado", deseado))
            elegido = deseado;
        else
            c.deseadoNoValido = true;
    }
    for (r.Primero(); !r.Eof(); r.Siguiente()) {
        const int cod = static_cast<int>(r.Campo(0).ComoEntero());
        // The size before the append is the index this row will get: with rows 4, 7 and 9 and
        // finish 7 chosen, seleccionado becomes 1.
        if (cod == elegido)
            c.seleccionado = static_cast<int>(c.acabados.size());
        c.acabados.emplace_back(cod, r.Campo(1).ComoTexto());
    }
    // The default can itself be refused for the product; then no row matched, the index stays -1
    // and the code is 0.
    c.codSeleccionado = c.seleccionado >= 0 ? elegido : 0;
    if (c.deseadoNoValido)
        AvisaAcabadoNoValido(c.tipoAcabado);
    return c;
}

void AvisaAcabadoNoValido(const std::string& tipoAcabado)
{
    plataforma::CajaMensaje(tipoAcabado + ": " + TextoIdioma(150), TextoIdioma(149), plataforma::MB_OK);
}

} // namespace catalogue
