/*
 * Composes the SQL of the product grid in separate parts, and reads the family menu and the
 * finishes from the database. ConsultaFamilia or ConsultaTodos fills a DatosConsulta with an empty
 * filter, the caller may then set a filter or another order, and ConstruyeConsulta joins the parts
 * into one statement. With enlazado set, the queries also join the photometric distributions and
 * keep only products marked for Velmo. Names of tables and fields are pasted into the text,
 * because a placeholder can stand only for a value, so a view has to pass CompruebaVista before
 * its query is run.
 */
#include "catalogue/browse/ConsultaProductos.h"

#include "catalogue/core/Programa.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/bd/ErrorBD.h"

#include <algorithm>
#include <cctype>

namespace catalogue {

namespace {

bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many bytes of b as a has. Letters
    // are folded byte by byte, so a UTF-8 character of several bytes is not folded as a whole.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed: tolower is undefined for a negative char, which a byte
               // above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Entry 0 always, then every shown entry, then the product's codes and default finishes.
std::string Seleccion(const std::vector<ColumnaVista>& vista, std::string_view codTipoMaterial)
{
    // An empty view makes at(0) throw std::out_of_range. Entry 0 is selected even when its
    // ListaVer is off, because the queries order by it.
    std::string s = vista.at(0).Tabla + "." + vista.at(0).Campo;
    for (size_t i = 1; i < vista.size(); ++i)
        if (vista[i].ListaVer)
            s += ", " + vista[i].Tabla + "." + vista[i].Campo;
    s += ", Productos.CodProducto, Productos.";
    s += codTipoMaterial;
    // Gives CodAcabado1Defecto to CodAcabado8Defecto, the same eight positions that
    // CondicionesDistribucion compares.
    for (int i = 1; i <= 8; ++i)
        s += ", Productos.CodAcabado" + std::to_string(i) + "Defecto ";
    return s;
}

// The distribution row of the default finishes, or one leaving the position open.
std::string CondicionesDistribucion()
{
    std::string s;
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        if (i > 1)
            s += " AND ";
        // For position 1 this gives
        // "(Productos.CodAcabado1Defecto=AcabadosDistribucion.CodAcabado1 OR
        // AcabadosDistribucion.CodAcabado1 Is Null)". The null branch also keeps products with no
        // distribution at all: the outer join fills their AcabadosDistribucion columns with nulls,
        // and a plain equality would drop them.
        s += "(Productos.CodAcabado" + n + "Defecto=AcabadosDistribucion.CodAcabado" + n +
             " OR AcabadosDistribucion.CodAcabado" + n + " Is Null)";
    }
    return s + " AND  Productos.ProyectableEnVelmo_SN=-1 ";
}

} // namespace

// The filter is attached with " AND ", so it needs a non-empty uniones before it to supply the
// "where". The text is built in a local and moved out last, which lets salida be the same string
// as one of the inputs.
void ConstruyeConsulta(const std::string& seleccion, const std::string& tablas, std::string& salida,
                       const std::string& ordenacion, const std::string& filtro, const std::string& uniones)
{
    std::string s = "Select " + seleccion;
    if (!tablas.empty())
        s += " From " + tablas;
    if (!uniones.empty())
        s += " where " + uniones;
    if (!filtro.empty())
        s += " AND " + filtro;
    if (!ordenacion.empty())
        s += " Order by " + ordenacion;
    salida = std::move(s);
}

// Only text is joined here. The values in ParametrosFiltro have to be passed with the statement
// when it is run, in the order of the filter's placeholders.
std::string ConstruyeConsulta(const DatosConsulta& d)
{
    std::string s;
    ConstruyeConsulta(d.Seleccion, d.Tablas, s, d.Ordenacion, d.Filtro, d.Uniones);
    return s;
}

std::string EspaciaTexto(std::string_view texto)
{
    std::string s;
    // A UTF-8 continuation byte has 10 as its top bits, so masking it with 0xC0 gives 0x80. For
    // the bytes 41 C3 B1 a blank follows 41, since C3 starts a new character, none follows C3, and
    // one follows B1 as the last byte. The result therefore ends in a blank, and an empty text
    // stays empty.
    for (size_t i = 0; i < texto.size(); ++i) {
        s += texto[i];
        // A blank after the last byte of each character.
        if (i + 1 == texto.size() || (static_cast<unsigned char>(texto[i + 1]) & 0xC0) != 0x80)
            s += ' ';
    }
    return s;
}

// The material type is not compared: the join with the family's own tablaCarac narrows the
// products instead. That name must not be empty here, and tipoMaterial is not read.
DatosConsulta ConsultaFamilia(const std::vector<ColumnaVista>& vista, const Familia& familia, bool enlazado)
{
    DatosConsulta d;
    const std::string& t = familia.tablaCarac;
    const std::string tipo = std::to_string(familia.tipoArticulo);
    d.Seleccion = Seleccion(vista, "CodTipoMAterial");
    if (enlazado) {
        // Each join closes one of the eight opening brackets, so adding a join needs one more
        // bracket at the start. The two outer joins come last and keep products that have no
        // distribution.
        d.Tablas = "((((((((Productos    INNER JOIN Modelos ON Productos.CodProducto = Modelos.CodProducto)   "
                   "INNER JOIN Series ON Productos.CodSerie = Series.CodSerie)   INNER JOIN Funcionamientos ON "
                   "Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento)   INNER JOIN Formatos ON  "
                   "Productos.CodFormato=Formatos.CodFormato)   INNER JOIN TiposArticulo ON Series.CodTipoArticulo = "
                   "TiposArticulo.CodTipoArticulo)   INNER JOIN " +
                   t + " ON Productos.CodProducto = " + t +
                   ".CodProducto)   LEFT OUTER JOIN AcabadosDistribucion ON "
                   "Productos.CodProducto=AcabadosDistribucion.CodProducto)   LEFT OUTER JOIN "
                   "DistribucionesFotometricas ON "
                   "AcabadosDistribucion.CodFotometria=DistribucionesFotometricas.CodFotometria)";
        d.Uniones = "TiposArticulo.CodTipoArticulo=" + tipo + " AND " + CondicionesDistribucion();
    } else {
        // Here the tables are only listed and the conditions in Uniones tie them together; leaving
        // one out would multiply the rows. Modelos and the distributions take no part.
        d.Tablas = "Productos, Series, Funcionamientos, Formatos, TiposArticulo, " + t;
        d.Uniones = "Productos.CodProducto = " + t +
                    ".CodProducto AND Productos.CodSerie = Series.CodSerie AND Series.CodTipoArticulo = "
                    "TiposArticulo.CodTipoArticulo AND TiposArticulo.CodTipoArticulo=" +
                    tipo +
                    " AND Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento AND "
                    "Productos.CodFormato=Formatos.CodFormato ";
    }
    d.Ordenacion = vista.at(0).Tabla + "." + vista.at(0).Campo;
    return d;
}

// Funcionamientos, Formatos and the characteristics tables are not joined here, so a view used
// with this query can only name columns of the tables listed below.
DatosConsulta ConsultaTodos(const std::vector<ColumnaVista>& vista, bool enlazado)
{
    DatosConsulta d;
    d.Seleccion = Seleccion(vista, "CodTipoMaterial");
    if (enlazado) {
        d.Tablas = "(((((Productos    INNER JOIN Modelos ON Productos.CodProducto = Modelos.CodProducto)   INNER "
                   "JOIN Series ON Productos.CodSerie = Series.CodSerie)   INNER JOIN TiposArticulo ON "
                   "Series.CodTipoArticulo = TiposArticulo.CodTipoArticulo)   LEFT OUTER JOIN AcabadosDistribucion "
                   "ON Productos.CodProducto=AcabadosDistribucion.CodProducto)   LEFT OUTER JOIN "
                   "DistribucionesFotometricas ON "
                   "AcabadosDistribucion.CodFotometria=DistribucionesFotometricas.CodFotometria)";
        d.Uniones = CondicionesDistribucion();
    } else {
        d.Tablas = "Productos, Series, TiposArticulo";
        d.Uniones = "Productos.CodSerie = Series.CodSerie AND Series.CodTipoArticulo = TiposArticulo.CodTipoArticulo";
    }
    d.Ordenacion = vista.at(0).Tabla + "." + vista.at(0).Campo;
    return d;
}

std::string OrdenBusqueda(const std::vector<ColumnaVista>& vista, const ColumnaVista& columna, bool enlazado)
{
    std::string s = columna.Tabla + "." + columna.Campo;
    // The first view column breaks ties between equal values: column T.B in a view that starts
    // with T.A gives "T.B,T.A". The linked browser orders by the chosen column alone.
    if (!enlazado)
        s += "," + vista.at(0).Tabla + "." + vista.at(0).Campo;
    return s;
}

std::vector<GrupoFamilias> LeeFamilias(plataforma::BaseDatos& db, bool enlazado)
{
    // Modelos is joined in both modes, so a family whose products have no model does not appear.
    // The linked browser also leaves out families without a product marked for Velmo.
    const std::string sql =
        std::string("Select distinct TiposArticulo.CodTipoArticulo, TiposArticulo.TipoArticulo, "
                    "TiposMaterial.CodTipoMaterial, TiposMaterial.TipoMaterial, TiposMaterial.TablaCarac From "
                    "Productos, Series, TiposArticulo, TiposMaterial, Modelos ") +
        (enlazado ? " " : "") +
        "Where Productos.CodSerie = Series.CodSerie AND Series.CodTipoArticulo = TiposArticulo.CodTipoArticulo AND "
        "Productos.CodTipoMaterial = TiposMaterial.CodTipoMaterial AND Productos.CodProducto=Modelos.CodProducto " +
        (enlazado ? "AND Productos.ProyectableEnVelmo_SN=-1 " : "") +
        "Order by TiposArticulo.TipoArticulo, TiposMaterial.TipoMaterial ";
    plataforma::Resultado r = db.Consulta(sql);
    std::vector<GrupoFamilias> grupos;
    // Fields are read by position, so this order has to follow the Select list above.
    for (r.Primero(); !r.Eof(); r.Siguiente()) {
        FilaFamilia f{static_cast<int>(r.Campo(0).ComoEntero()), r.Campo(1).ComoTexto(),
                      static_cast<int>(r.Campo(2).ComoEntero()), r.Campo(3).ComoTexto(), r.Campo(4).ComoTexto()};
        // Comparing with the last group is enough because the statement orders by this text. Two
        // codes with the same text share a group. front() is valid since a new group receives its
        // row at once.
        if (grupos.empty() || grupos.back().front().tipoArticulo != f.tipoArticulo) // by text, not by code
            grupos.emplace_back();
        grupos.back().push_back(std::move(f));
    }
    return grupos;
}

// Codes 3 and 7 give "CTACTM_3_7". btnInformaReferenciaClick composes the menu form of this name
// itself to find an entry again, so both have to change together.
std::string NombreFamilia(const FilaFamilia& f, bool popup)
{
    return std::string(popup ? "CTACTMPop_" : "CTACTM_") + std::to_string(f.codTipoArticulo) + "_" +
           std::to_string(f.codTipoMaterial);
}

bool ExisteTablaBD(plataforma::BaseDatos& db, std::string_view tabla)
{
    const auto tablas = db.Tablas();
    return std::any_of(tablas.begin(), tablas.end(), [&](const std::string& t) { return IgualSinMayusculas(t, tabla); });
}

bool ExisteTablaCampo(plataforma::BaseDatos& db, std::string_view tabla, std::string_view campo)
{
    // The table is checked first, so that columns are asked only of a table that exists.
    if (!ExisteTablaBD(db, tabla))
        return false;
    const auto columnas = db.Columnas(tabla);
    return std::any_of(columnas.begin(), columnas.end(),
                       [&](const std::string& c) { return IgualSinMayusculas(c, campo); });
}

void CompruebaVista(plataforma::BaseDatos& db, const std::vector<ColumnaVista>& vista, std::string_view tablaCarac)
{
    // An empty name skips this check, as for all products, which have no characteristics table.
    if (!tablaCarac.empty() && !ExisteTablaBD(db, tablaCarac))
        throw plataforma::ErrorBD("No existe la tabla " + std::string(tablaCarac));
    // Hidden entries are checked too, since entry 0 reaches the SQL whether shown or not.
    for (const ColumnaVista& c : vista)
        if (!ExisteTablaCampo(db, c.Tabla, c.Campo))
            throw plataforma::ErrorBD("No existe el campo " + c.Tabla + "." + c.Campo);
}

std::string CondicionAcabados(const CodigosAcabado& acabados)
{
    std::string s;
    for (size_t i = 0; i < acabados.size(); ++i)
        if (acabados[i] != 0) {
            // Fields count from 1 and the array from 0: finishes {0, 12} give " AND
            // (CodAcabado2=12 OR CodAcabado2 IS Null)". The text starts with AND, so it must
            // follow another condition.
            const std::string n = std::to_string(i + 1), c = std::to_string(acabados[i]);
            s += " AND (CodAcabado" + n + "=" + c + " OR CodAcabado" + n + " IS Null)";
        }
    return s;
}

std::string ReferenciaConAcabados(plataforma::BaseDatos& db, const std::string& referencia,
                                  const CodigosAcabado& acabados)
{
    std::string ids;
    for (int acabado : acabados) {
        if (acabado == 0)
            continue;
        // A finish without an identifier is left out of the list. Identifiers A and B turn
        // reference R into "R (A, B)"; btnInformaReferenciaClick cuts at that bracket to get R
        // back.
        const std::string id = db.Escalar("Select IdEnReferencia From Acabados Where CodAcabado=?", {acabado}).ComoTexto();
        if (!id.empty())
            ids += (ids.empty() ? "" : ", ") + id;
    }
    return ids.empty() ? referencia : referencia + " (" + ids + ")";
}

std::string FicheroImagen(std::string_view path, std::string_view fichero)
{
    // The two texts are joined with nothing between them, so path has to bring its own final
    // separator.
    return plataforma::RutaExistenteOIgual(CarpetaPrograma() / plataforma::RutaDesdeWindows(std::string(path) + std::string(fichero)))
        .string();
}

} // namespace catalogue
