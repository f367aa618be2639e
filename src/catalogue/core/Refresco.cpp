/*
 * Recomputes rows of the exchange table from the product database: fluxes, price, photometric
 * files and sign factor. ActualizaRefLum walks the table, decodes each wanted reference into an
 * article and its accessories, lets RecalculaArticulo fill a FilaRefLum and then passes that same
 * row through RecalculaAccesorio for each accessory in turn. An accessory builds on what the step
 * before left: flux is multiplied, price is added to, distribution codes are swapped. Escribe
 * copies a row into the table only when all its steps succeeded.
 */
#include "catalogue/core/Refresco.h"

#include "catalogue/core/CatalogoBrenhart.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/core/ProductosMDB.h"
#include "enlace/MensajesCatalogo.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/dbase/TablaDbf.h"

#include <stdexcept>

namespace catalogue {

using plataforma::Parametros;
using plataforma::Resultado;

namespace {

// One condition per finish above 0: the article's also accept 0 in the table.
std::string Condiciones(const CodigosAcabado& acabados, bool articulo, Parametros& p)
{
    // Columns count from 1 and finishes from 0: with finishes {5, 0, 7} and the rest 0, the text
    // tests CodAcabado1 and CodAcabado3, and p gains 5 and 7. Placeholders are positional, so this
    // text must follow the caller's own "?" marks, whose values are already in p. A Null column
    // accepts any finish.
    std::string s;
    for (int n = 0; n < 8; ++n) {
        if (acabados[n] <= 0)
            continue;
        const std::string c = "CodAcabado" + std::to_string(n + 1);
        s += " AND (" + c + " = ? OR " + c + " IS Null" + (articulo ? " OR " + c + " = 0)" : ")");
        p.push_back(acabados[n]);
    }
    return s;
}

Resultado Producto(const std::string& referencia, bool conSerie)
{
    // conSerie adds the join that brings CodTipoArticulo, which RellenaArticulo reads. The outer
    // joins keep a product whose format or series has no row.
    return Db().Consulta(std::string("Select Productos.*, Formatos.ColocacionInicial") + (conSerie ? ", Series.CodTipoArticulo" : "") +
                             " From (Productos LEFT OUTER JOIN Formatos on Productos.CodFormato = Formatos.CodFormato)" +
                             (conSerie ? " LEFT OUTER JOIN Series on Productos.CodSerie = Series.CodSerie" : "") +
                             " where Productos.Referencia = ?",
                         {referencia});
}

bool AcabadosAceptados(const ElementoConjunto& e)
{
    // Slots at 0 or below hold no finish to check, so an element without finishes passes.
    for (int a : e.CodAcabado) {
        int tipo = 0;
        if (a > 0 && !CompruebaAcabadoProducto(e.CodProducto, a, tipo))
            return false;
    }
    return true;
}

// The rest of an article's row once its finishes are settled (steps 2.2 to 2.6).
void RellenaArticulo(const ElementoConjunto& articulo, const Resultado& p, FilaRefLum& fila, int& codEmergencia,
                     int& codRed, bool conCodigos)
{
    CalculaFlujo(articulo, fila.LumenEmerg, fila.LumenP);
    fila.LT = fila.LumenEmerg;
    fila.Precio = 0;
    const float precio = static_cast<float>(p.Campo("Precio").ComoReal());
    // A row with codes gets the finish supplements, or 0 when Precios is off; a row without codes
    // takes the bare product price.
    if (conCodigos)
        fila.Price = ObtenConfiguracion().Precios ? CalculaPrecio(articulo, precio) : 0;
    else
        fila.Price = precio;
    fila.Cobertura = 0;
    fila.FlujoRotul = FactorFlujoRotulo(articulo.CodProducto, static_cast<int>(p.Campo("CodFormato").ComoEntero()),
                                        static_cast<int>(p.Campo("CodTipoArticulo").ComoEntero()),
                                        static_cast<int>(p.Campo("CodSerie").ComoEntero()),
                                        static_cast<int>(p.Campo("CodFuncionamiento").ComoEntero()));
    CargaDistribucion(articulo, codEmergencia, codRed, fila.FichTarve, fila.FichTarveP);
    fila.Colocacion = p.Campo("ColocacionInicial").ComoTexto();
    // Velmo can calculate with it when it has an emergency flux and an emergency distribution.
    fila.Calculable = fila.LumenEmerg > 0 && !fila.FichTarve.empty();
    fila.Vuvoriru = ObtenConfiguracion().Identificacion;
    fila.TDPVelmo = static_cast<int>(p.Campo("CodTipoDispositivoVelmo").ComoEntero());
}

void Numero(plataforma::TablaDbf& t, int fila, const char* columna, double valor)
{
    // A column the table lacks is skipped silently, but a number that does not fit throws and ends
    // the whole update in ActualizaRefLum's catch.
    const int c = t.IndiceCampo(columna);
    if (c >= 0 && !t.AsignaNumero(fila, c, valor))
        throw std::runtime_error(std::string("El valor no cabe en ") + columna);
}

void Texto(plataforma::TablaDbf& t, int fila, const char* columna, const std::string& valor)
{
    const int c = t.IndiceCampo(columna);
    if (c >= 0)
        t.AsignaTexto(fila, c, valor);
}

void Escribe(plataforma::TablaDbf& t, int r, const FilaRefLum& f)
{
    Numero(t, r, "LUMENEMERG", f.LumenEmerg);
    Numero(t, r, "LT", f.LT);
    Numero(t, r, "PRECIO", f.Precio);
    Numero(t, r, "COBERTURA", f.Cobertura);
    Texto(t, r, "FICHTARVE", f.FichTarve);
    Texto(t, r, "COLOCACION", f.Colocacion);
    // A -1 already stored in FLUJOROTUL is kept, so the old value has to be read before anything
    // is written over it.
    const int cFlujo = t.IndiceCampo("FLUJOROTUL");
    if (cFlujo >= 0 && t.Real(r, cFlujo) != -1)
        Numero(t, r, "FLUJOROTUL", f.FlujoRotul);
    Numero(t, r, "PRICE", f.Price);
    Texto(t, r, "CODIGOS", f.Codigos);
    Texto(t, r, "CALCULABLE", f.Calculable ? "true" : "false");
    Texto(t, r, "CATALOGO", ObtenConfiguracion().Identificacion);
    Numero(t, r, "TDPVELMO", f.TDPVelmo);
    Numero(t, r, "LUMENP", f.LumenP);
    Texto(t, r, "FICHTARVEP", f.FichTarveP);
    // The test uses REFERENCIA as stored in the row, not f. It comes after the factor is written,
    // so that -1 has the last word when ConRotulo accepts the reference.
    const bool rotulo = ConRotulo(t.TextoONulo(r, t.IndiceCampo("REFERENCIA")).value_or(""));
    Numero(t, r, "CONROTULO", rotulo ? 1 : 0);
    if (rotulo)
        Numero(t, r, "FLUJOROTUL", -1);
}

} // namespace

bool RecalculaArticulo(ElementoConjunto& articulo, FilaRefLum& fila, int& codEmergencia, int& codRed)
{
    // Taken before the else branch fills in CodProducto, because it also tells RellenaArticulo
    // which price rule applies.
    const bool conCodigos = articulo.CodProducto != 0;
    Resultado p = Producto(conCodigos ? articulo.Referencia : fila.Referencia, true);
    if (p.NumRegistros() == 0)
        return false;
    if (conCodigos) {
        // Refused finishes give way to the product's defaults only when Referencia equals
        // ReferenciaCompleta; when the two differ the row fails and is not written.
        if (!AcabadosAceptados(articulo)) {
            if (articulo.Referencia != articulo.ReferenciaCompleta)
                return false;
            PonAcabadosPorDefecto(articulo);
        }
    } else {
        articulo.ReferenciaCompleta = articulo.Referencia;
        articulo.CodProducto = static_cast<int>(p.Campo("CodProducto").ComoEntero());
        // For product 12 with a first default of 3 and the rest 0, this builds
        // "12(3,0,0,0,0,0,0,0)".
        std::string codigos = std::to_string(articulo.CodProducto) + "(";
        for (int n = 0; n < 8; ++n) {
            articulo.CodAcabado[n] = static_cast<int>(p.Campo("CodAcabado" + std::to_string(n + 1) + "Defecto").ComoEntero());
            codigos += std::to_string(articulo.CodAcabado[n]) + (n < 7 ? "," : ")");
        }
        fila.Codigos = codigos;
    }
    RellenaArticulo(articulo, p, fila, codEmergencia, codRed, conCodigos);
    return true;
}

bool RecalculaAccesorio(const ElementoConjunto& accesorio, FilaRefLum& fila, int& codEmergencia, int& codRed)
{
    Resultado p = Producto(accesorio.Referencia, false);
    // Both refusals here and the one below come before fila is touched, so a failed accessory
    // leaves flux, price and distribution as the step before had them.
    if (p.NumRegistros() == 0 || accesorio.CodProducto == 0)
        return false;
    if (!AcabadosAceptados(accesorio))
        return false;
    FactorFlujoAccesorio(accesorio, fila.LumenEmerg, fila.LumenP);
    fila.LT = fila.LumenEmerg;
    // fila.Price is the running total: with 100 so far, an accessory at 20 and a finish supplement
    // of 5, it becomes 125.
    fila.Price = CalculaPrecio(accesorio, static_cast<float>(p.Campo("Precio").ComoReal()) + fila.Price);
    DistribucionConAccesorio(accesorio, codEmergencia, codRed, fila.FichTarve, fila.FichTarveP);
    return true;
}

void PonAcabadosPorDefecto(ElementoConjunto& elemento)
{
    // The product is looked up by Referencia, not by CodProducto; if it is not found, the finishes
    // stay as they were.
    Resultado p = Db().Consulta("Select * From Productos where Referencia = ?", {elemento.Referencia});
    if (p.NumRegistros() == 0)
        return;
    for (int n = 0; n < 8; ++n)
        elemento.CodAcabado[n] = static_cast<int>(p.Campo("CodAcabado" + std::to_string(n + 1) + "Defecto").ComoEntero());
}

float CalculaPrecio(const ElementoConjunto& elemento, float base)
{
    float precio = base;
    for (int a : elemento.CodAcabado) {
        if (a <= 0)
            continue;
        // AlteraPrecio is an amount added to the price, not a factor. A finish without a row here
        // leaves the price alone.
        Resultado r = Db().Consulta("Select AlteraPrecio From AcabadosAlteraPrecio Where CodProducto = ? AND CodAcabado = ?",
                                    {elemento.CodProducto, a});
        if (r.NumRegistros() > 0)
            precio += static_cast<float>(r.En(0, 0).ComoReal());
    }
    return precio;
}

void CalculaFlujo(const ElementoConjunto& elemento, float& emergencia, float& red)
{
    Parametros p = {elemento.CodProducto};
    const std::string condiciones = Condiciones(elemento.CodAcabado, true, p);
    Resultado r = Db().Consulta("Select Flujo, FlujoConRed From AcabadosFlujo Where AcabadosFlujo.CodProducto = ?" + condiciones, p);
    // Both fluxes need exactly one matching row. No match, or several because Null and 0 columns
    // accept more than one combination, gives 0, and a 0 emergency flux keeps the article from
    // being Calculable.
    emergencia = r.NumRegistros() == 1 ? static_cast<float>(r.En(0, 0).ComoReal()) : 0;
    red = r.NumRegistros() == 1 ? static_cast<float>(r.En(0, 1).ComoReal()) : 0;
}

void FactorFlujoAccesorio(const ElementoConjunto& accesorio, float& emergencia, float& red)
{
    if (emergencia == 0 && red == 0)
        return;
    Parametros p = {accesorio.CodProducto};
    const std::string condiciones = Condiciones(accesorio.CodAcabado, false, p);
    Resultado r = Db().Consulta("Select Factor From AccesoriosAlteraFlujo Where AccesoriosAlteraFlujo.CodProducto = ?" + condiciones, p);
    // Without a single match the fluxes stay as they are, as if the factor were 1. With a factor
    // of 0.5, a flux of 200 becomes 100.
    if (r.NumRegistros() != 1)
        return;
    const float factor = static_cast<float>(r.En(0, 0).ComoReal());
    emergencia *= factor;
    red *= factor;
}

void CargaDistribucion(const ElementoConjunto& elemento, int& codEmergencia, int& codRed, std::string& ficheroEmergencia,
                       std::string& ficheroRed)
{
    // Runs the same query for either code column. The column name is joined into the SQL because a
    // placeholder can stand only for a value.
    auto Una = [&](const char* columna, int& codigo, std::string& fichero) {
        Parametros p = {elemento.CodProducto};
        const std::string condiciones = Condiciones(elemento.CodAcabado, true, p);
        Resultado r = Db().Consulta(
            std::string("Select DistribucionesFotometricas.CodFotometria, DistribucionesFotometricas.FicheroPolar, "
                        "DistribucionesFotometricas.FicheroGlobal From AcabadosDistribucion, DistribucionesFotometricas "
                        "Where AcabadosDistribucion.") +
                columna + " = DistribucionesFotometricas.CodFotometria AND CodProducto = ?" + condiciones,
            p);
        // FicheroPolar only decides whether the distribution counts; the name handed back is
        // FicheroGlobal. Otherwise the file name is cleared while codigo keeps the value it came
        // in with, which is 0 for a row started by ActualizaRefLum.
        if (r.NumRegistros() == 1 && !r.En(0, 1).EsNulo()) {
            codigo = static_cast<int>(r.En(0, 0).ComoEntero());
            fichero = r.En(0, 2).ComoTexto();
        } else {
            fichero.clear();
        }
    };
    Una("CodFotometria", codEmergencia, ficheroEmergencia);
    Una("CodFotometriaConRed", codRed, ficheroRed);
}

void DistribucionConAccesorio(const ElementoConjunto& accesorio, int& codEmergencia, int& codRed,
                              std::string& ficheroEmergencia, std::string& ficheroRed)
{
    auto Una = [&](int& codigo, std::string& fichero) {
        // codigo is both input and output: it is matched with CodFotometriaInicial and replaced by
        // the final code. If one accessory turns 10 into 14, the next one looks up 14, so the
        // order of the accessories matters.
        Parametros p = {codigo, accesorio.CodProducto};
        const std::string condiciones = Condiciones(accesorio.CodAcabado, false, p);
        Resultado r = Db().Consulta(
            "Select DistribucionesFotometricas.CodFotometria, DistribucionesFotometricas.FicheroGlobal "
            "From AccesoriosAlteraDistribucion, DistribucionesFotometricas "
            "Where AccesoriosAlteraDistribucion.CodFotometriaInicial = ? "
            "AND AccesoriosAlteraDistribucion.CodFotometriaFinal = DistribucionesFotometricas.CodFotometria AND CodProducto = ?" +
                condiciones,
            p);
        if (r.NumRegistros() == 1) {
            codigo = static_cast<int>(r.En(0, 0).ComoEntero());
            fichero = r.En(0, 1).ComoTexto();
            return;
        }
        // This accessory does not change the distribution: the code stays and its file name is
        // read again, ending empty if the code has no row.
        Resultado d = Db().Consulta("Select FicheroGlobal From DistribucionesFotometricas Where CodFotometria = ?", {codigo});
        fichero = d.NumRegistros() == 1 ? d.En(0, 0).ComoTexto() : std::string();
    };
    Una(codEmergencia, ficheroEmergencia);
    Una(codRed, ficheroRed);
}

// The values follow the order of the unions in the query, not that of the parameters:
// codFuncionamiento goes third and codTipoArticulo last.
float FactorFlujoRotulo(int codProducto, int codFormato, int codTipoArticulo, int codSerie, int codFuncionamiento)
{
    // The first sign accessory in descending reference order gives the factor.
    Resultado r = Db().Consulta(
        "Select AccesoriosAlteraFlujo.Factor From (Select CodAccesorio From AccesoriosArticulos Where CodArticulo = ? "
        "union Select CodAccesorio From AccesoriosFormatos Where CodFormato = ? "
        "union Select CodAccesorio From AccesoriosFuncionamientos Where CodFuncionamiento = ? "
        "union Select CodAccesorio From AccesoriosSeries Where CodSerie = ? "
        "union Select CodAccesorio From AccesoriosTiposArticulo Where CodTipoArticulo = ?) Accesorios, Productos, "
        "AccesoriosAlteraFlujo Where Accesorios.CodAccesorio = Productos.CodProducto "
        "AND (Productos.Referencia Like 'QX%' OR Productos.Referencia Like 'ZV%') "
        "AND Accesorios.CodAccesorio = AccesoriosAlteraFlujo.CodProducto Order By Productos.Referencia Desc",
        {codProducto, codFormato, codFuncionamiento, codSerie, codTipoArticulo});
    // -1 tells that no sign accessory with a factor was found; it is the same value that Escribe
    // preserves in FLUJOROTUL.
    return r.NumRegistros() == 0 ? -1.0f : static_cast<float>(r.En(0, 0).ComoReal());
}

void ActualizaRefLum(const std::optional<std::string>& referencia)
{
    const enlace::MensajesCatalogo& m = enlace::ObtenMensajesCatalogo();
    // Declared outside the try so that the catch can still reach the table and save the rows
    // already written.
    std::optional<plataforma::TablaDbf> tabla;
    bool escrita = false;
    bool resultado = false;
    try {
        tabla.emplace(LeeRefLum());
        plataforma::TablaDbf& t = *tabla;
        const int cRef = t.IndiceCampo("REFERENCIA");
        const IndiceRefLum indice(t);
        for (int r = 0; r < t.NumRegistros(); ++r) {
            if (t.Borrado(r))
                continue;
            const std::string texto = t.TextoONulo(r, cRef).value_or("");
            if (referencia && !plataforma::IgualesSinMayusculas(Recorta(texto), Recorta(*referencia)))
                continue;
            ReferenciaDecodificada d = DecodificaEnTabla(t, texto, true, &indice);
            // Without a decoded row, work starts from a blank one holding just the reference,
            // which RecalculaArticulo needs for its lookup when CodProducto is 0.
            FilaRefLum fila = d.fila.value_or(FilaRefLum{});
            if (!d.fila)
                fila.Referencia = texto;
            // The codes start at 0 for each row, so one row's distribution cannot pass into the
            // next.
            int codEmergencia = 0;
            int codRed = 0;
            // Reset for each row, so an earlier success cannot get a failing row written. If no
            // row matches, it stays false and the answer is referenciaNoActualizada.
            resultado = false;
            if (RecalculaArticulo(d.articulo, fila, codEmergencia, codRed)) {
                resultado = true;
                for (const auto& a : d.accesorios)
                    if (!RecalculaAccesorio(a, fila, codEmergencia, codRed))
                        resultado = false;
            }
            // One failed accessory is enough to leave the whole row unwritten: the loop goes on
            // with the others, but nothing in it sets resultado back to true.
            if (resultado) {
                Escribe(t, r, fila);
                escrita = true;
            }
        }
        // The file is replaced once, before Velmo hears of it.
        if (escrita && !t.Guarda())
            throw std::runtime_error("No se puede escribir " + t.Fichero().string());
        if (escrita && HayInterfaz() && Interfaz().VentanaOndixVisible())
            if (auto actual = Interfaz().FilaActualRefLum())
                Interfaz().RelocalizaRefLum(*actual);
    } catch (const std::exception&) {
        // Rows written before the exception are not dropped: a save is tried here, and the answer
        // still reports failure.
        if (escrita && tabla)
            tabla->Guarda();
        if (referencia)
            TCatalogoBrenhart::EnviaMensaje(m.referenciaNoActualizada, *referencia);
        else
            TCatalogoBrenhart::EnviaMensaje(m.baseNoActualizada);
        return;
    }
    if (!referencia)
        TCatalogoBrenhart::EnviaMensaje(m.baseActualizada);
    else if (resultado)
        TCatalogoBrenhart::EnviaMensaje(m.referenciaActualizada);
    else
        TCatalogoBrenhart::EnviaMensaje(m.referenciaNoActualizada, *referencia);
}

} // namespace catalogue
