/*
 * Turns the project's budget into an export file, by article references or by light points. Both
 * exports read their parameters first, then gather their rows, and leave before asking for a file
 * when there are none. The destination is settled last, from the given name or a save dialog, so
 * cancelling writes nothing. Texts and catalogue settings are read at the moment of writing and
 * passed along with the rows to the functions that compose the contents.
 */
#include "catalogue/documents/ExportacionProyecto.h"

#include "catalogue/core/CarpetaPresupuesto.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Decodificacion.h"
#include "catalogue/core/Presupuesto.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/DatosExportacion.h"
#include "catalogue/documents/ExportacionPresupuesto.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/dbase/TablaDbf.h"

#include <algorithm>

namespace catalogue {

namespace {

TextosExportacion Textos()
{
    // Matched by position: changing the order of these ids puts the wrong text in the exported
    // file without a compile error.
    return {TextoIdioma(1),   TextoIdioma(329), TextoIdioma(330),
            TextoIdioma(331), TextoIdioma(332), TextoIdioma(333),
            TextoIdioma(334), TextoIdioma(335), TextoIdioma(336)};
}

CatalogoExportacion Catalogo()
{
    const ConfiguracionCatalogo& c = ObtenConfiguracion();
    return {c.Precios, c.MonedaNumeroDecimales, c.VersionBase, c.Mercado, c.FechaVersion};
}

} // namespace

std::optional<std::filesystem::path> FicheroExportacion(const std::string& fichero,
                                                         const std::string& nombre,
                                                         const std::string& extension,
                                                         bool avisaSiExiste)
{
    // A given name skips the dialog, and with it the question before replacing a file, even when
    // `avisaSiExiste` is true.
    if (!fichero.empty())
        return std::filesystem::path(fichero);
    plataforma::PeticionFichero p;
    p.nombreInicial = nombre + extension;
    p.filtros = {{"*" + extension, "*" + extension}};
    p.opciones = avisaSiExiste ? plataforma::OFN_OVERWRITEPROMPT : 0;
    return EligeFicheroPresupuesto(p);
}

void ExportaPorReferencias(std::string_view parametros, const std::string& fichero)
{
    const ParametrosExportacion p = LeeParametrosExportacion(parametros);
    const PresupuestoProyecto presupuesto = LineasPresupuestoProyecto();
    if (presupuesto.articulos.empty()) {
        plataforma::CajaMensaje(TextoIdioma(395), TextoIdioma(392), plataforma::MB_OK);
        return;
    }
    const auto articulos = PreparaLineasExportacion(presupuesto.articulos);
    const auto accesorios = PreparaLineasExportacion(presupuesto.accesorios);
    // FE is held as a character code: FE 1 arrives as '1', not as the number 1, and a plain 0 is
    // the case without FE.
    if (p.fe == 0 || p.fe == '0') {
        if (const auto destino = FicheroExportacion(fichero, p.pr, ".bc3", false))
            EscribeExportacion(*destino,
                               FIEBDCReferencias(articulos, accesorios, p.pl, Catalogo(), Textos()));
    } else if (p.fe == '1') {
        if (const auto destino = FicheroExportacion(fichero, p.pr, ".txt", true))
            EscribeExportacion(*destino, TextoPresupuesto(articulos, accesorios, Catalogo(), Textos(),
                                                          common::SeparadoresSistema()));
    }
}

void ExportaPorPuntosLuz(std::string_view parametros, const std::string& fichero)
{
    const ParametrosExportacion p = LeeParametrosExportacion(parametros);
    const plataforma::TablaDbf tabla = LeeRefLum();
    const int cUtil = tabla.IndiceCampo("UTILIZADAS");
    const int cRef = tabla.IndiceCampo("REFERENCIA");
    const int cPrecio = tabla.IndiceCampo("PRICE");
    std::vector<PuntoLuzExportacion> puntos;
    for (int r = 0; r < tabla.NumRegistros(); ++r) {
        if (tabla.Borrado(r) || tabla.Entero(r, cUtil) == 0)
            continue;
        PuntoLuzExportacion punto;
        punto.Referencia = tabla.TextoONulo(r, cRef).value_or("");
        punto.Utilizadas = static_cast<int>(tabla.Entero(r, cUtil));
        // The price column may be missing from the table; its negative index then gives 0 instead
        // of a read.
        punto.Precio = cPrecio >= 0 ? static_cast<float>(tabla.Real(r, cPrecio)) : 0.0f;
        puntos.push_back(std::move(punto));
    }
    if (puntos.empty())
        return;
    // Byte order, so "B10" goes before "B9", and rows with a null reference, read as "", come
    // first. Being stable, rows with the same reference keep their table order.
    std::stable_sort(puntos.begin(), puntos.end(),
                     [](const auto& a, const auto& b) { return a.Referencia < b.Referencia; });
    for (auto& punto : puntos) {
        // The article goes in first and its accessories after it, in decoded order: a reference
        // with two accessories gives three elements.
        const ReferenciaDecodificada d = DecodificaEnTabla(tabla, punto.Referencia, false);
        punto.Elementos.push_back(ElementoExportacion(d.articulo));
        for (const auto& a : d.accesorios)
            punto.Elementos.push_back(ElementoExportacion(a));
    }
    if (const auto destino = FicheroExportacion(fichero, p.pr, ".bc3", false))
        EscribeExportacion(*destino, FIEBDCPuntosLuz(std::move(puntos), p.pl, Catalogo(), Textos()));
}

} // namespace catalogue
