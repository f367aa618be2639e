/*
 * Fills LineaExportacion records from the product database. A line starts with its product and
 * finish codes, and each function then overwrites just its own fields, so the functions share no
 * state beyond the line and the database. PreparaLineasExportacion feeds them budget lines that
 * are already priced, while ElementoExportacion first prices an element by the budget's rule. In
 * both, DescripcionExportacion must come last, because it reads EnCatalogo and CodTipoMaterial as
 * the earlier steps left them.
 */
#include "catalogue/documents/DatosExportacion.h"

#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/Presupuesto.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/bd/BaseDatos.h"

#include <algorithm>
#include <cctype>

namespace catalogue {

namespace {

// A finish code of 0 marks an unused position, here and in the loops below.
bool HayAcabados(const LineaExportacion& l)
{
    return std::any_of(l.CodAcabado.begin(), l.CodAcabado.end(), [](int a) { return a != 0; });
}

std::string Mayusculas(std::string s)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of accented letters can be where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A table or column name from the views, used only when the schema has it.
bool NombreValido(std::string_view nombre)
{
    // Names are pasted into the SQL text, since a table or column cannot be bound as a parameter,
    // so just letters, digits and underscores pass.
    return !nombre.empty() && std::all_of(nombre.begin(), nombre.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}

} // namespace

// Builds one query in which each finish is a one-row subquery named after its position, A1, A2 and
// so on. The subqueries are cross joined with the product, so a single finish code without a row
// empties the whole result and leaves Codigo empty. With codes 12, 0 and 7 in the first positions,
// the columns are Id1 and Id3 and the code ends in "-" followed by those two texts.
void CodigoExportacion(LineaExportacion& l)
{
    std::string sql = "Select Productos.CodigoVelmoBase";
    std::string desde = " From Productos";
    plataforma::Parametros p;
    for (size_t i = 0; i < l.CodAcabado.size(); ++i) {
        if (l.CodAcabado[i] == 0)
            continue;
        const std::string a = "A" + std::to_string(i + 1);
        sql += ", " + a + ".IdAcabadoVelmo As Id" + std::to_string(i + 1);
        desde += ", (Select IdAcabadoVelmo From Acabados Where CodAcabado = ?) " + a;
        p.emplace_back(l.CodAcabado[i]);
    }
    // The product goes last because its placeholder, in the Where, follows those of the subqueries
    // in the From.
    p.emplace_back(l.CodProducto);
    const plataforma::Resultado r =
        Db().Consulta(sql + desde + " Where Productos.CodProducto = ?", p);
    l.Codigo.clear();
    if (r.Eof())
        return;
    std::string codigo = r.Campo("CodigoVelmoBase").ComoTexto();
    // For a text of blanks alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    codigo.erase(codigo.find_last_not_of(' ') + 1);
    if (HayAcabados(l)) {
        codigo += "-";
        for (size_t i = 0; i < l.CodAcabado.size(); ++i)
            if (l.CodAcabado[i] != 0)
                codigo += r.Campo("Id" + std::to_string(i + 1)).ComoTexto();
    }
    l.Codigo = codigo;
}

// Reads the product's pictures and its format's in one query. The joins are outer so that a
// product lacking a picture or a format still gives its row, and Fotos and Esquemas are joined a
// second time under aliases to serve the format.
void RutasFotoEsquema(LineaExportacion& l)
{
    const plataforma::Resultado r = Db().Consulta(
        "Select Fotos.Path As FPath, Fotos.Fichero As FFichero, Esquemas.Path As EPath, "
        "Esquemas.Fichero As EFichero, FotosFormatos.Path As FFPath, "
        "FotosFormatos.Fichero As FFFichero, EsquemasFormatos.Path As EFPath, "
        "EsquemasFormatos.Fichero As EFFichero From Productos "
        "Left Outer Join Fotos On Productos.CodFoto = Fotos.CodFoto "
        "Left Outer Join Esquemas On Productos.CodEsquema = Esquemas.CodEsquema "
        "Left Outer Join Formatos On Productos.CodFormato = Formatos.CodFormato "
        "Left Outer Join Fotos FotosFormatos On Formatos.CodFoto = FotosFormatos.CodFoto "
        "Left Outer Join Esquemas EsquemasFormatos On Formatos.CodEsquema = EsquemasFormatos.CodEsquema "
        "Where Productos.CodProducto = ?",
        {l.CodProducto});
    l.RutaEsquema.clear();
    l.RutaFoto.clear();
    if (r.Eof())
        return;
    // The prefix completes the column alias: "E" reads EPath and EFichero, "EF" reads EFPath and
    // EFFichero. The file name alone decides whether the picture exists, and the first prefix with
    // one wins.
    auto ruta = [&](const char* propio, const char* formato) -> std::filesystem::path {
        for (const std::string prefijo : {propio, formato})
            if (!r.Campo(prefijo + "Fichero").ComoTexto().empty())
                return RutaImagenCatalogo(r.Campo(prefijo + "Path"), r.Campo(prefijo + "Fichero"));
        return {};
    };
    l.RutaEsquema = ruta("E", "EF");
    l.RutaFoto = ruta("F", "FF");
}

// The article type is reached through the series by inner joins, so a product without a series or
// type gives no row and both fields are reset. CodTipoMaterial later selects the view that
// DescripcionExportacion reads.
void TipoArticuloSingular(LineaExportacion& l)
{
    const plataforma::Resultado r = Db().Consulta(
        "Select Productos.CodTipoMaterial, TiposArticulo.TipoArticuloSingular From Productos "
        "Inner Join Series On Productos.CodSerie = Series.CodSerie "
        "Inner Join TiposArticulo On Series.CodTipoArticulo = TiposArticulo.CodTipoArticulo "
        "Where Productos.CodProducto = ?",
        {l.CodProducto});
    l.CodTipoMaterial = r.Eof() ? 0 : static_cast<int>(r.Campo("CodTipoMaterial").ComoEntero());
    l.TipoArticuloSingular = r.Eof() ? "" : r.Campo("TipoArticuloSingular").ComoTexto();
}

void PrecioLineaPresupuesto(LineaExportacion& l)
{
    LineaPresupuesto p;
    p.Referencia = l.Referencia;
    p.Clave = l.ReferenciaCompleta;
    p.CodProducto = l.CodProducto;
    p.CodAcabado = l.CodAcabado;
    // The argument's type picks the budget's overload rather than this function. Clave must hold
    // the full reference, the reverse of the copy in PreparaLineasExportacion.
    catalogue::PrecioLineaPresupuesto(p);
    l.EnCatalogo = p.EnCatalogo;
    l.PrecioUnitario = p.PrecioUnitario;
}

// Assembles the select list, joins and conditions in separate strings, runs them as one query and
// composes the text from its row. Descripcion is cleared first and set at the very end, so an
// early return leaves it empty.
void DescripcionExportacion(LineaExportacion& l)
{
    l.Descripcion.clear();
    if (!l.EnCatalogo)
        return;
    std::vector<ColumnaVista> columnas;
    std::string vista;
    LeeVistaTipoMaterial(columnas, std::to_string(l.CodTipoMaterial), vista);
    plataforma::BaseDatos& db = Db();
    // Without a usable view the description is still made, just without characteristics.
    if (!NombreValido(vista) || !db.ExisteTabla(vista)) {
        vista.clear();
        columnas.clear();
    }
    std::string sql = "Select Productos.Descripcion As DescripProducto, "
                      "TiposArticulo.CodTipoArticulo, TiposArticulo.TipoArticuloSingular, "
                      "AcabadosFlujo.Flujo, Formatos.DescripcionOfertas, "
                      "DistribucionesFotometricas.Identificacion";
    // The position in this list is the number in the column alias, so a column with an invalid
    // name leaves a null to hold its place. If the third of four is invalid, the aliases are
    // Vista0, Vista1 and Vista3, and usadas[3] still matches Vista3.
    std::vector<const ColumnaVista*> usadas;
    for (const auto& c : columnas) {
        if (!NombreValido(c.Tabla) || !NombreValido(c.Campo)) {
            usadas.push_back(nullptr);
            continue;
        }
        sql += ", " + c.Tabla + "." + c.Campo + " As Vista" + std::to_string(usadas.size());
        usadas.push_back(&c);
    }
    plataforma::Parametros p;
    std::string desde = " From Productos";
    // As an inner join, this drops a product that has no row in the view, and its description then
    // stays empty.
    if (!vista.empty())
        desde += " Inner Join " + vista + " On Productos.CodProducto = " + vista + ".CodProducto";
    desde += " Inner Join Series On Productos.CodSerie = Series.CodSerie"
             " Inner Join TiposArticulo On Series.CodTipoArticulo = TiposArticulo.CodTipoArticulo"
             " Inner Join GruposProducto On Productos.CodGrupoProducto = GruposProducto.CodGrupoProducto"
             " Left Outer Join Funcionamientos On Productos.CodFuncionamiento = "
             "Funcionamientos.CodFuncionamiento"
             " Left Outer Join Formatos On Productos.CodFormato = Formatos.CodFormato"
             " Left Outer Join AcabadosFlujo On Productos.CodProducto = AcabadosFlujo.CodProducto"
             " Left Outer Join AcabadosDistribucion On Productos.CodProducto = "
             "AcabadosDistribucion.CodProducto"
             " Left Outer Join DistribucionesFotometricas On AcabadosDistribucion.CodFotometria = "
             "DistribucionesFotometricas.CodFotometria";
    std::string donde = " Where Productos.CodProducto = ?";
    // Kept apart from p because the finish placeholders in the joins come before those in the
    // Where. The lists are joined once both are complete: two finishes give 2 join values, then
    // the product, then 4 condition values.
    plataforma::Parametros pDonde{l.CodProducto};
    for (size_t i = 0; i < l.CodAcabado.size(); ++i) {
        if (l.CodAcabado[i] == 0)
            continue;
        const std::string n = std::to_string(i + 1);
        sql += ", T" + n + ".TipoAcabado As TipoAcabado" + n + ", A" + n + ".Acabado As Acabado" + n
            + ", P" + n + ".AlteraPrecio As AlteraPrecio" + n;
        desde += " Inner Join Acabados A" + n + " On A" + n + ".CodAcabado = ?"
            + " Inner Join TiposAcabado T" + n + " On A" + n + ".CodTipoAcabado = T" + n
            + ".CodTipoAcabado" + " Left Outer Join AcabadosAlteraPrecio P" + n + " On P" + n
            + ".CodAcabado = A" + n + ".CodAcabado And P" + n
            + ".CodProducto = Productos.CodProducto";
        p.emplace_back(l.CodAcabado[i]);
        // Null is accepted both for a product without flux or distribution rows, which the outer
        // joins keep, and for a row that leaves this finish position open.
        donde += " And (AcabadosFlujo.CodAcabado" + n + " = ? Or AcabadosFlujo.CodAcabado" + n
            + " Is Null) And (AcabadosDistribucion.CodAcabado" + n
            + " = ? Or AcabadosDistribucion.CodAcabado" + n + " Is Null)";
        pDonde.emplace_back(l.CodAcabado[i]);
        pDonde.emplace_back(l.CodAcabado[i]);
    }
    p.insert(p.end(), pDonde.begin(), pDonde.end());
    const plataforma::Resultado r = db.Consulta(sql + desde + donde, p);
    // Several matching flux or distribution rows would make the text ambiguous, so they give no
    // description, the same as no row.
    if (r.NumRegistros() != 1)
        return;

    std::string d;
    const plataforma::Valor& ofertas = r.Campo("DescripcionOfertas");
    d = ofertas.EsNulo() ? r.Campo("TipoArticuloSingular").ComoTexto() + "." : ofertas.ComoTexto();
    const long tipo = r.Campo("CodTipoArticulo").ComoEntero();
    if (tipo == 169 || tipo == 90 || tipo == 109)
        d += " " + r.Campo("DescripProducto").ComoTexto();
    // Starts at 1, so the view's first column is selected but never described. Null placeholders
    // and columns not marked DescripCarac are passed over too.
    for (size_t k = 1; k < usadas.size(); ++k) {
        if (!usadas[k] || !usadas[k]->DescripCarac)
            continue;
        const plataforma::Valor& v = r.Campo("Vista" + std::to_string(k));
        const std::string texto = TextoCampo(v);
        // These values mean the characteristic is absent. A column labelled "IP" with value 65
        // adds " IP: 65.", while "No" in any case adds nothing.
        if (v.EsNulo() || texto == "-" || Mayusculas(texto) == "NO" || texto == "0")
            continue;
        d += " " + usadas[k]->LargoText + ": " + texto + ".";
    }
    const plataforma::Valor& flujo = r.Campo("Flujo");
    if (flujo.ComoEntero() != 0 && !TextoCampo(flujo).empty())
        d += " " + TextoIdioma(136) + " " + TextoCampo(flujo) + ".";
    for (size_t i = 0; i < l.CodAcabado.size(); ++i) {
        if (l.CodAcabado[i] == 0)
            continue;
        const std::string n = std::to_string(i + 1);
        // Both columns come from inner joins, so the single row has a type and a finish for each
        // code in use.
        d += " " + r.Campo("TipoAcabado" + n).ComoTexto() + ": " + r.Campo("Acabado" + n).ComoTexto()
            + ".";
    }
    const plataforma::Valor& identificacion = r.Campo("Identificacion");
    if (!identificacion.EsNulo())
        d += " " + TextoIdioma(337) + " " + identificacion.ComoTexto() + ".";
    l.Descripcion = d;
}

// Price and catalogue flag are copied from the budget line, not worked out again. They must be set
// before DescripcionExportacion, which stops at once when EnCatalogo is false.
std::vector<LineaExportacion> PreparaLineasExportacion(const ListaPresupuesto& lineas)
{
    std::vector<LineaExportacion> salida;
    for (const LineaPresupuesto& p : lineas) {
        LineaExportacion l;
        l.Referencia = p.Referencia;
        l.ReferenciaCompleta = p.Clave;
        l.CodProducto = p.CodProducto;
        l.CodAcabado = p.CodAcabado;
        CodigoExportacion(l);
        RutasFotoEsquema(l);
        TipoArticuloSingular(l);
        l.Cantidad = p.Cantidad;
        l.EnCatalogo = p.EnCatalogo;
        l.PrecioUnitario = p.PrecioUnitario;
        DescripcionExportacion(l);
        salida.push_back(std::move(l));
    }
    return salida;
}

LineaExportacion ElementoExportacion(const ElementoConjunto& e)
{
    LineaExportacion l;
    l.Referencia = e.Referencia;
    l.ReferenciaCompleta = e.ReferenciaCompleta;
    l.CodProducto = e.CodProducto;
    l.CodAcabado = e.CodAcabado;
    l.Cantidad = 1;
    // Sets EnCatalogo, which starts as false. Without this call first, the description would stay
    // empty.
    PrecioLineaPresupuesto(l);
    CodigoExportacion(l);
    RutasFotoEsquema(l);
    TipoArticuloSingular(l);
    DescripcionExportacion(l);
    return l;
}

} // namespace catalogue
