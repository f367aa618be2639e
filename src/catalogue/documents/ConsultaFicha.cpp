/*
 * Builds the SQL for a product sheet and turns the row it returns into the texts and prices the
 * sheet shows. ConsultaFichaImpresa comes first: it joins the view's columns, finishes, pictures
 * and light data into a single row, which the other functions then read by column name. Columns
 * for finishes exist only for positions with a code, numbered from 1, so the readers must be given
 * the same finishes as the query. For sets, flux and polar file go through the accessory functions
 * instead of being taken straight from the row.
 */
#include "catalogue/documents/ConsultaFicha.h"

#include "catalogue/documents/AccesoriosFicha.h"
#include "catalogue/documents/ImagenCatalogo.h"

#include <algorithm>
#include <cctype>

namespace catalogue {

namespace {

// Table and column names come from the views: only plain names reach the SQL.
bool NombreSimple(const std::string& s)
{
    // Dots, spaces, quotes and the empty string are refused, since these names are pasted into the
    // SQL and cannot be bound as parameters. The unsigned char matters: isalnum is undefined for
    // negative values, which accented letters can give.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

} // namespace

bool VistaValida(const std::vector<ColumnaVista>& columnas, const std::string& vista)
{
    // Refusing an empty list here is also what lets the query builder use columnas[0] without a
    // check.
    if (columnas.empty() || !NombreSimple(vista))
        return false;
    return std::all_of(columnas.begin(), columnas.end(),
                       [](const ColumnaVista& c) { return NombreSimple(c.Tabla) && NombreSimple(c.Campo); });
}

std::vector<int> PosicionesAcabado(const DatosFicha& datos)
{
    std::vector<int> posiciones;
    // Positions count from 0 but column names from 1: codes 5, 0, 7 and then zeros give positions
    // 0 and 2, that is CodAcabado1 and CodAcabado3.
    for (int i = 0; i < 8; ++i)
        if (datos.CodAcabado[i] != 0)
            posiciones.push_back(i);
    return posiciones;
}

bool ConsultaFichaImpresa(plataforma::BaseDatos& db, const DatosFicha& datos, const std::vector<ColumnaVista>& columnas,
                          const std::string& vista, plataforma::Resultado& fila)
{
    if (!VistaValida(columnas, vista))
        return false;
    const std::vector<int> posiciones = PosicionesAcabado(datos);
    plataforma::Parametros p;

    // R: the finishes shown, one row.
    std::string r;
    // Without finishes there are no subqueries to select from, so the single row is taken from
    // Productos itself.
    if (posiciones.empty()) {
        r = "Select CodProducto from Productos where CodProducto=?";
        p.emplace_back(datos.CodProducto);
    } else {
        // The product code travels as a constant column, because the later joins with surcharges
        // and Productos need it.
        r = "Select ? As CodProducto ";
        p.emplace_back(datos.CodProducto);
        for (int i : posiciones) {
            const std::string n = std::to_string(i + 1);
            r += ", Acabado" + n + ".TipoAcabado" + n + ", Acabado" + n + ".CodAcabado" + n + ", Acabado" + n +
                 ".Acabado" + n + ", Acabado" + n + ".IDEnReferencia" + n;
        }
        r += " From ";
        bool primera = true;
        // Each finish is a subquery of its own, named Acabado1, Acabado3 and so on. They are
        // combined by commas with no join condition, so a finish code that is not found leaves the
        // whole query without rows.
        for (int i : posiciones) {
            const std::string n = std::to_string(i + 1);
            r += std::string(primera ? "" : ",") + " (Select TiposAcabado.TipoAcabado As TipoAcabado" + n +
                 ", Acabados.CodAcabado As CodAcabado" + n + ", Acabados.Acabado As Acabado" + n +
                 ", Acabados.IDEnReferencia As IDEnReferencia" + n +
                 " From Acabados, TiposAcabado Where Acabados.CodTipoAcabado=TiposAcabado.CodTipoAcabado and "
                 "Acabados.CodAcabado = ? ) Acabado" + n;
            p.emplace_back(datos.CodAcabado[i]);
            primera = false;
        }
    }
    // S: R with each finish's surcharge for the product.
    std::string s = "Select AcabadosSinPrecio.CodProducto ";
    for (int i : posiciones) {
        const std::string n = std::to_string(i + 1);
        s += ", AcabadosSinPrecio.TipoAcabado" + n + ", AcabadosSinPrecio.CodAcabado" + n + ", AcabadosSinPrecio.Acabado" +
             n + ", AcabadosSinPrecio.IDEnReferencia" + n + ", Precio" + n + ".AlteraPrecio As AlteraPrecio" + n;
    }
    s += " From (" + r + ") AcabadosSinPrecio ";
    // The outer join keeps a finish that has no surcharge for this product; its AlteraPrecio is
    // then null.
    for (int i : posiciones) {
        const std::string n = std::to_string(i + 1);
        s += "LEFT OUTER JOIN AcabadosAlteraPrecio Precio" + n + " ON AcabadosSinPrecio.CodAcabado" + n + " = Precio" + n +
             ".CodAcabado AND AcabadosSinPrecio.CodProducto = Precio" + n + ".CodProducto ";
    }

    std::string q = "Select " + columnas[0].Tabla + "." + columnas[0].Campo;
    for (size_t k = 1; k < columnas.size(); ++k)
        q += ", " + columnas[k].Tabla + "." + columnas[k].Campo;
    q += ", Productos.CodProducto, Productos.CodTipoMaterial, Productos.CodSerie ";
    for (int i : posiciones) {
        const std::string n = std::to_string(i + 1);
        q += ", Acabados.TipoAcabado" + n + " , Acabados.CodAcabado" + n + " , Acabados.Acabado" + n +
             " , Acabados.IDEnReferencia" + n + " , Acabados.AlteraPrecio" + n + " ";
    }
    q += ", TiposArticulo.Descripcion As DescripTipoArticulo , Funcionamientos.Descripcion As DescripFuncionamiento , "
         "Formatos.Descripcion As DescripFormato , Productos.DescripcionSuma_SN , Productos.descripcion As "
         "DescripProducto , Productos.DescripcionPorCatalogo As DescripProducCatalogo "
         ", Fotos.Path As FPath, Esquemas.Path As EPath , FotosFormatos.Path As FFPath , EsquemasFormatos.Path As EFPath "
         ", Fotos.Fichero As FFichero, Esquemas.Fichero As EFichero , FotosFormatos.Fichero As FFFichero , "
         "EsquemasFormatos.Fichero As EFFichero "
         ", Fotos.Titulo As FTitulo, Esquemas.Titulo As ETitulo , FotosFormatos.Titulo As FFTitulo , "
         "EsquemasFormatos.Titulo As EFTitulo "
         ", AcabadosFlujo.Flujo, AcabadosFlujo.FlujoConRed "
         ", AcabadosDistribucion.CodFotometria, DistribucionesFotometricas.PathPolar, "
         "DistribucionesFotometricas.FicheroPolar ";
    // View, series, article type and product group are inner joins, so a product lacking one of
    // them gives no row. Pictures, format, operating mode and light data are outer joins and come
    // as null when missing.
    q += " From (" + s + ") Acabados INNER JOIN Productos ON Acabados.CodProducto = Productos.CodProducto INNER JOIN " +
         vista + " ON Productos.CodProducto = " + vista +
         ".CodProducto INNER JOIN Series ON Productos.CodSerie=Series.CodSerie INNER JOIN TiposArticulo ON "
         "Series.CodTipoArticulo=TiposArticulo.CodTipoArticulo INNER JOIN GruposProducto ON Productos.CodGrupoProducto "
         "= GruposProducto.CodGrupoProducto "
         "LEFT OUTER JOIN Fotos ON Productos.CodFoto=Fotos.CodFoto LEFT OUTER JOIN Esquemas ON "
         "Productos.CodEsquema=Esquemas.CodEsquema LEFT OUTER JOIN Funcionamientos ON "
         "Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento LEFT OUTER JOIN Formatos ON "
         "Productos.CodFormato=Formatos.CodFormato LEFT OUTER JOIN Fotos FotosFormatos ON "
         "Formatos.CodFoto=FotosFormatos.CodFoto LEFT OUTER JOIN Esquemas EsquemasFormatos ON "
         "Formatos.CodEsquema=EsquemasFormatos.CodEsquema LEFT OUTER JOIN AcabadosFlujo ON "
         "Productos.CodProducto=AcabadosFlujo.CodProducto LEFT OUTER JOIN AcabadosDistribucion ON "
         "Productos.CodProducto=AcabadosDistribucion.CodProducto LEFT OUTER JOIN DistribucionesFotometricas ON "
         "AcabadosDistribucion.CodFotometria=DistribucionesFotometricas.CodFotometria ";
    q += " Where Productos.CodProducto =? ";
    // The product code is bound a second time because plain "?" are filled in text order: the
    // inner query's product, the finishes, then this one. Product 42 with finishes 5 and 7 binds
    // 42, 5, 7, 42.
    p.emplace_back(datos.CodProducto);
    // A null column fits any finish, which also keeps a product with no flux or distribution rows
    // at all. If it has such rows but none fits, the product drops out; if several fit, there is
    // more than one row. Either way the function returns false.
    for (const char* tabla : {"AcabadosFlujo", "AcabadosDistribucion"}) {
        for (int i : posiciones) {
            const std::string n = std::to_string(i + 1);
            q += std::string(" AND (") + tabla + ".CodAcabado" + n + "= Acabados.CodAcabado" + n + " OR " + tabla +
                 ".CodAcabado" + n + " IS Null)";
        }
    }
    // The caller's result is replaced here even when the function goes on to return false, so it
    // must not be used without checking the return value.
    fila = db.Consulta(q, p);
    if (fila.NumRegistros() != 1)
        return false;
    fila.Primero();
    return true;
}

plataforma::Resultado ValoresVista(plataforma::BaseDatos& db, const std::vector<ColumnaVista>& columnas,
                                   const std::string& vista, int codProducto)
{
    // An invalid view is answered with a default-constructed result and no query is run.
    if (!VistaValida(columnas, vista))
        return {};
    std::string q = "Select ";
    for (size_t k = 0; k < columnas.size(); ++k)
        q += (k ? ", " : "") + columnas[k].Tabla + "." + columnas[k].Campo;
    // Only the view's own table is required. The others are left joins, so a product without a
    // series or format still gives its row, with nulls in those columns.
    q += " From Productos INNER JOIN " + vista + " ON Productos.CodProducto = " + vista +
         ".CodProducto LEFT JOIN Series ON Productos.CodSerie=Series.CodSerie LEFT JOIN TiposArticulo ON "
         "Series.CodTipoArticulo=TiposArticulo.CodTipoArticulo LEFT JOIN GruposProducto ON "
         "Productos.CodGrupoProducto = GruposProducto.CodGrupoProducto LEFT JOIN Funcionamientos ON "
         "Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento LEFT JOIN Formatos ON "
         "Productos.CodFormato=Formatos.CodFormato Where Productos.CodProducto = ?";
    return db.Consulta(q, {codProducto});
}

std::string ReferenciaFichaImpresa(const plataforma::Resultado& fila, const CodigosAcabado& acabados)
{
    std::string ids;
    bool alguno = false;
    for (int i = 0; i < 8; ++i) {
        // This test must come before the field is read, since the query selects IDEnReferencia
        // only for positions with a finish.
        if (acabados[i] == 0)
            continue;
        const plataforma::Valor& v = fila.Campo("IDEnReferencia" + std::to_string(i + 1));
        if (v.EsNulo())
            continue;
        ids += (alguno ? "," : "") + v.ComoTexto();
        alguno = true;
    }
    const std::string referencia = fila.Campo("Referencia").ComoTexto();
    // When no finish contributes an identifier, the reference stands alone, without empty
    // brackets.
    return alguno ? referencia + " (" + ids + ")" : referencia;
}

std::string TextoFichaImpresa(const plataforma::Resultado& fila, const std::string& campo)
{
    // A negative index means the row has no such column. Checking it first lets callers ask for
    // columns that depend on the view.
    return fila.IndiceCampo(campo) < 0 ? std::string() : TextoCampo(fila.Campo(campo));
}

std::vector<std::string> LineasCaracteristicas(const plataforma::Resultado& fila, const std::vector<ColumnaVista>& columnas)
{
    std::vector<std::string> lineas;
    // Lines follow the view's column order, and a column without a value still gets its line, with
    // nothing after the colon when its text is empty.
    for (const auto& c : columnas)
        if (c.FichaCarac)
            lineas.push_back(c.LargoText + ": " + TextoFichaImpresa(fila, c.Campo));
    return lineas;
}

std::vector<std::string> LineasAcabados(const plataforma::Resultado& fila, const DatosFicha& datos)
{
    std::vector<std::string> lineas;
    for (int i : PosicionesAcabado(datos)) {
        const std::string n = std::to_string(i + 1);
        lineas.push_back(TextoFichaImpresa(fila, "TipoAcabado" + n) + ": " + TextoFichaImpresa(fila, "Acabado" + n));
    }
    return lineas;
}

std::vector<FlujoFicha> FlujosFicha(plataforma::BaseDatos& db, const plataforma::Resultado& fila,
                                    const std::vector<ElementoConjunto>& accesorios)
{
    std::vector<FlujoFicha> flujos;
    for (const auto& [campo, texto] : {std::pair{"Flujo", 119}, std::pair{"FlujoConRed", 120}}) {
        const plataforma::Valor& v = fila.Campo(campo);
        // Null is tested before the value is converted. A flux that is null, blank or 0 gets no
        // entry, so the result holds from zero to two items.
        if (v.EsNulo() || TextoCampo(v).empty() || v.ComoEntero() == 0)
            continue;
        // Without accessories the field's own text is shown; with them, the value is taken as an
        // integer, multiplied by the factors and formatted with the system's separators.
        flujos.push_back({texto, accesorios.empty() ? TextoCampo(v)
                                                    : FlujoConAccesorios(db, static_cast<float>(v.ComoEntero()),
                                                                         accesorios, common::SeparadoresSistema())});
    }
    return flujos;
}

std::string PolarFicha(plataforma::BaseDatos& db, const plataforma::Resultado& fila,
                       const std::vector<ElementoConjunto>& accesorios)
{
    if (accesorios.empty())
        return TextoFichaImpresa(fila, "PathPolar") + TextoFichaImpresa(fila, "FicheroPolar");
    // Here the answer can be "0", the sign of PolarConAccesorios for no file, whereas the branch
    // above gives an empty string when the row lacks both columns.
    return PolarConAccesorios(db, static_cast<int>(fila.Campo("CodFotometria").ComoEntero()), accesorios);
}

float PrecioFichaImpresa(const plataforma::Resultado& fila, const std::string& campo, const CodigosAcabado& acabados,
                         const std::vector<float>& accesorios)
{
    float precio = static_cast<float>(fila.Campo(campo).ComoReal());
    // Surcharges are amounts to add, not factors: a price of 100 with a surcharge of 12.5 and an
    // accessory of 20 gives 132.5. Positions without a finish are skipped because the row has no
    // AlteraPrecio column for them.
    for (int i = 0; i < 8; ++i)
        if (acabados[i] != 0)
            precio += static_cast<float>(fila.Campo("AlteraPrecio" + std::to_string(i + 1)).ComoReal());
    for (float p : accesorios)
        precio += p;
    return precio;
}

AccesorioFicha LeeAccesorioFicha(plataforma::BaseDatos& db, const ElementoConjunto& a)
{
    AccesorioFicha r;
    float precio = 0;
    // On failure the accessory is returned with no price and no descriptions, and Productos is not
    // queried.
    if (!CalculaPrecioConAcabados(a.CodProducto, a.CodAcabado, precio))
        return r;
    r.precio = precio;
    const plataforma::Resultado d = db.Consulta(
        "Select Descripcion, DescripcionPorCatalogo, DescripcionSuma_SN  From Productos  Where Productos.CodProducto = ?",
        {a.CodProducto});
    // The price is already stored at this point, so an accessory can come back with a price and
    // describe still false.
    if (d.NumRegistros() == 0 || d.Campo("DescripcionSuma_SN").ComoEntero() != 0)
        return r;
    r.describe = true;
    r.descripcion = d.Campo("Descripcion").ComoTexto();
    r.descripcionCatalogo = d.Campo("DescripcionPorCatalogo").ComoTexto();
    return r;
}

std::vector<std::string> LineasDescripcion(const plataforma::Resultado& fila)
{
    std::vector<std::string> lineas;
    // Only -1 selects the added-up form. Null parts are left out together with their separator
    // line: format "F", no operating mode and product "P" give "F", " ", "P", " ".
    if (fila.Campo("DescripcionSuma_SN").ComoEntero() == -1) {
        for (const char* campo : {"DescripFormato", "DescripFuncionamiento", "DescripProducto"})
            if (!fila.Campo(campo).EsNulo())
                lineas.insert(lineas.end(), {fila.Campo(campo).ComoTexto(), " "});
    } else if (!fila.Campo("DescripProducto").EsNulo()) {
        lineas.insert(lineas.end(), {fila.Campo("DescripProducto").ComoTexto(), " "});
    }
    lineas.push_back(fila.Campo("DescripProduCatalogo").ComoTexto());
    return lineas;
}

} // namespace catalogue
