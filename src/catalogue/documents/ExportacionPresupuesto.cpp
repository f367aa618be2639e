/*
 * Turns prepared export lines into the text of a FIEBDC-3 file or of a quoted, comma-separated
 * one. The builders work in memory and return an Exportacion, whose pictures are still to be
 * copied; EscribeExportacion alone touches the disk. Both FIEBDC builders first give codes to the
 * lines that lack one, then collect their records through Registros, which writes the version
 * record on construction and hands over the result in Termina.
 */
#include "catalogue/documents/ExportacionPresupuesto.h"

#include "common/Ficheros.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"

#include <algorithm>
#include <system_error>

namespace catalogue {

namespace {

constexpr std::string_view kFin = "\r\n";

// FIEBDC-3 has no escapes: a record, field or subfield mark inside a text would split it.
std::string Campo(std::string_view texto)
{
    std::string s(texto);
    for (char& c : s)
        if (c == '~' || c == '|' || c == '\\')
            c = ' ';
    return s;
}

std::string Importe(double valor)
{
    return plataforma::FormatoC("%.2f", valor);
}

// "%7.2f" without its leading blanks.
std::string ImporteManoObra(float pl)
{
    const std::string s = plataforma::FormatoC("%7.2f", static_cast<double>(pl));
    return s.substr(s.find_first_not_of(' '));
}

// The date of the catalogue's edition: day, month and year, the year in four digits by
// references and in two by light points. The stored date is "yymmdd" or "yyyymmdd": its
// last six digits are taken.
std::string Fecha(const std::string& fecha, bool cuatroCifras)
{
    // "20040315" becomes "040315" and gives "15032004" with four digits or "150304" with two. A
    // shorter date is filled with zeros on the right, so the substr calls below stay in range.
    std::string f = fecha.size() > 6 ? fecha.substr(fecha.size() - 6) : fecha;
    f.resize(6, '0');
    return f.substr(4, 2) + f.substr(2, 2) + (cuatroCifras ? "20" : "") + f.substr(0, 2);
}

// The cleaned name serves both the graphics record and the copied file, so the two agree.
std::string NombreFichero(const std::filesystem::path& ruta)
{
    return Campo(ruta.filename().string());
}

// Takes pointers so that the codes land in the caller's lines, with one counter across all lists.
// It must run before any record is written, since a code appears both in a breakdown and in the
// item's own records. Lines that have a code do not advance the counter.
void AsignaCodigosViejos(std::vector<LineaExportacion*> lineas)
{
    int contador = 0;
    for (LineaExportacion* l : lineas)
        if (l->Codigo.empty())
            l->Codigo = "old" + std::to_string(++contador);
}

// Collects the records of one file. It keeps a reference to the catalogue, which must outlive it.
class Registros {
public:
    Registros(const CatalogoExportacion& catalogo, const TextosExportacion& textos,
              bool cuatroCifras)
        : catalogo_(catalogo)
        , fecha_(Fecha(catalogo.fechaVersion, cuatroCifras))
    {
        Linea("~V|BRENHART S.A.|FIEBDC-3/2004|" + Campo(textos.titulo) + " 4.10."
              + Campo(catalogo.versionBase) + " " + Campo(catalogo.mercado) + "||ANSI|");
    }

    void Linea(const std::string& registro) { e_.texto += registro + std::string(kFin); }

    // Only the code and the summary are cleaned of marks; unit, price and type are written as
    // given, so callers must pass literals or formatted numbers.
    void Concepto(const std::string& codigo, std::string_view unidad, const std::string& resumen,
                  const std::string& precio, std::string_view tipo)
    {
        Linea("~C|" + Campo(codigo) + "|" + std::string(unidad) + "|" + Campo(resumen) + "|"
              + precio + "|" + fecha_ + "|" + std::string(tipo) + "|");
    }

    std::string Precio(float valor) const { return catalogo_.precios ? Importe(valor) : "0.00"; }

    // Item, text and graphics records of a line, and the copies of its pictures.
    void Elemento(const LineaExportacion& l)
    {
        Concepto(l.Codigo, "ud", l.TipoArticuloSingular + " " + l.ReferenciaCompleta,
            Precio(l.PrecioUnitario), "3");
        Linea("~T|" + Campo(l.Codigo) + "|" + Campo(l.Descripcion) + "|");
        std::string ficheros;
        // The schema goes before the photo, each name followed by a backslash. A line without
        // pictures still gets its graphics record, with an empty field.
        for (const auto* ruta : {&l.RutaEsquema, &l.RutaFoto}) {
            if (ruta->empty())
                continue;
            const std::string nombre = NombreFichero(*ruta);
            ficheros += nombre + "\\";
            e_.copias.push_back({*ruta, nombre});
        }
        Linea("~G|" + Campo(l.Codigo) + "|" + ficheros + "|");
    }

    // Moves the collected export out, so it must be the last call on the object.
    Exportacion Termina() { return std::move(e_); }

private:
    const CatalogoExportacion& catalogo_;
    std::string fecha_;
    Exportacion e_;
};

std::string Entrecomillado(std::string_view texto)
{
    std::string s = "\"";
    for (const char c : texto) {
        s += c;
        if (c == '"')
            s += '"';
    }
    return s + "\"";
}

} // namespace

// For "FE=1PL=12.5NR=3PR=Casa PL=9" this gives fe '1', pl 12.5 and pr "Casa PL=9": the second
// "PL=" belongs to the name and is not searched.
ParametrosExportacion LeeParametrosExportacion(std::string_view parametros)
{
    ParametrosExportacion p;
    // The project name runs to the end: the other markers are looked for before it.
    const size_t pr = parametros.find("PR=");
    if (pr != std::string_view::npos)
        p.pr = std::string(parametros.substr(pr + 3));
    // Without "PR=" pr is npos, and the whole text is searched.
    const std::string_view valores = parametros.substr(0, pr);
    if (const size_t fe = valores.find("FE=");
        fe != std::string_view::npos && fe + 3 < valores.size())
        p.fe = valores[fe + 3];
    if (const size_t pl = valores.find("PL="); pl != std::string_view::npos) {
        const std::string_view resto = valores.substr(pl + 3);
        p.pl = static_cast<float>(plataforma::ValorRealC(resto.substr(0, resto.find("NR="))));
    }
    return p;
}

// Writes the chapter EIE001 with its breakdown, then the records of each line. With pl above 0, an
// article of code A1 and quantity 3 is listed as PLA1 with quantity 3, and PLA1 is broken down
// into one OELEC01 and one A1. Accessories are listed under their own codes in either case.
Exportacion FIEBDCReferencias(std::vector<LineaExportacion> articulos,
    std::vector<LineaExportacion> accesorios, float pl, const CatalogoExportacion& catalogo,
    const TextosExportacion& textos)
{
    std::vector<LineaExportacion*> todas;
    for (auto* lista : {&articulos, &accesorios})
        for (auto& l : *lista)
            todas.push_back(&l);
    AsignaCodigosViejos(todas);

    const bool compuesto = pl > 0;
    Registros r(catalogo, textos, true);
    r.Linea("~C|EIE001||" + Campo(textos.partida) + "|0||0|");
    std::string capitulo = "~D|EIE001|";
    for (const auto& a : articulos)
        capitulo += (compuesto ? "PL" : "") + Campo(a.Codigo) + "\\1\\"
            + std::to_string(a.Cantidad) + "\\";
    for (const auto& a : accesorios)
        capitulo += Campo(a.Codigo) + "\\1\\" + std::to_string(a.Cantidad) + "\\";
    r.Linea(capitulo + "|");

    for (const auto& a : articulos) {
        if (compuesto) {
            // Concepto cleans the joined code, which gives the same text as "PL" before the
            // cleaned code in the chapter, so the records refer to each other.
            r.Concepto("PL" + a.Codigo, "ud",
                textos.puntoLuz + " " + a.TipoArticuloSingular + " " + a.ReferenciaCompleta,
                r.Precio(a.PrecioUnitario + pl), "3");
            r.Linea("~D|PL" + Campo(a.Codigo) + "|OELEC01\\1\\1\\" + Campo(a.Codigo) + "\\1\\1\\|");
            r.Concepto("OELEC01", "ud", textos.manoObra, ImporteManoObra(pl), "1");
        }
        r.Elemento(a);
    }
    for (const auto& a : accesorios)
        r.Elemento(a);
    return r.Termina();
}

// Points are coded by position, from 1. Each gets an item, a breakdown into its elements plus
// labour when pl is above 0, and a text, followed by the records of the elements themselves.
Exportacion FIEBDCPuntosLuz(std::vector<PuntoLuzExportacion> puntos, float pl,
    const CatalogoExportacion& catalogo, const TextosExportacion& textos)
{
    std::vector<LineaExportacion*> todas;
    for (auto& p : puntos)
        for (auto& l : p.Elementos)
            todas.push_back(&l);
    AsignaCodigosViejos(todas);

    const bool compuesto = pl > 0;
    // The first point is "PL0001 ", with a trailing blank; taking it from here each time keeps the
    // chapter, item, breakdown and text records matched.
    auto codigo = [](size_t n) { return plataforma::FormatoC("PL%04d ", static_cast<int>(n)); };
    Registros r(catalogo, textos, false);
    r.Linea("~C|EIE001|u|" + Campo(textos.partida) + "|0||0|");
    std::string capitulo = "~D|EIE001|";
    for (size_t n = 1; n <= puntos.size(); ++n)
        capitulo += codigo(n) + "\\1\\" + std::to_string(puntos[n - 1].Utilizadas) + "\\";
    r.Linea(capitulo + "|");

    for (size_t n = 1; n <= puntos.size(); ++n) {
        const PuntoLuzExportacion& p = puntos[n - 1];
        // With a point at 40 and pl at 12.5, the price is 52.50 with prices on and 12.50 with them
        // off; without pl it is 40.00 or 0.00. Importe is used below because Precio would also
        // turn the labour into 0.00 when prices are off.
        float precio = catalogo.precios ? p.Precio : 0.0f;
        if (compuesto)
            precio = catalogo.precios ? p.Precio + pl : pl;
        r.Concepto(codigo(n), "ud", textos.puntoLuz + " " + p.Referencia, Importe(precio), "3");
        std::string descompuesto = "~D|" + codigo(n) + "|";
        for (const auto& e : p.Elementos)
            descompuesto += Campo(e.Codigo) + "\\1\\1\\";
        if (compuesto)
            descompuesto += "OMDOPM01\\1\\1\\";
        r.Linea(descompuesto + "|");
        // One text for the whole point: for each element its reference, its description and a
        // blank line.
        std::string texto = "~T|" + codigo(n) + "|";
        for (const auto& e : p.Elementos)
            texto += Campo(e.ReferenciaCompleta) + std::string(kFin) + Campo(e.Descripcion)
                + std::string(kFin) + std::string(kFin);
        r.Linea(texto + "|");
        for (const auto& e : p.Elementos)
            r.Elemento(e);
        if (compuesto)
            r.Concepto("OMDOPM01", "ud", textos.manoObra, ImporteManoObra(pl), "1");
    }
    return r.Termina();
}

Exportacion TextoPresupuesto(const std::vector<LineaExportacion>& articulos,
    const std::vector<LineaExportacion>& accesorios, const CatalogoExportacion& catalogo,
    const TextosExportacion& textos, const common::SeparadoresNumero& separadores)
{
    // Two decimals give "#,###,###.00"; a negative count is taken as 0.
    const std::string patron
        = "#,###,###." + std::string(static_cast<size_t>(std::max(0, catalogo.decimales)), '0');
    auto linea = [&](std::vector<std::string> campos) {
        std::string s;
        for (size_t i = 0; i < campos.size(); ++i)
            s += (i ? "," : "") + Entrecomillado(campos[i]);
        return s + std::string(kFin);
    };
    Exportacion e;
    std::vector<std::string> cabecera = {textos.cantidad, textos.referencia, textos.descripcion};
    // The header and the rows test the same flag, so both have five fields with prices and three
    // without.
    if (catalogo.precios) {
        cabecera.push_back(textos.precioUd);
        cabecera.push_back(textos.totalLinea);
    }
    e.texto += linea(cabecera);
    for (const auto* lista : {&articulos, &accesorios}) {
        for (const auto& l : *lista) {
            std::vector<std::string> campos
                = {std::to_string(l.Cantidad), l.ReferenciaCompleta, l.Descripcion};
            if (catalogo.precios) {
                // The total uses the unit price as stored, before formatting rounds it.
                const float total = static_cast<float>(l.Cantidad) * l.PrecioUnitario;
                campos.push_back(common::FormateaNumero(patron, l.PrecioUnitario, separadores));
                campos.push_back(common::FormateaNumero(patron, total, separadores));
            }
            e.texto += linea(campos);
        }
    }
    return e;
}

// The text is converted and written first; if that fails, no picture is copied.
bool EscribeExportacion(const std::filesystem::path& fichero, const Exportacion& exportacion)
{
    if (!plataforma::EscribeFicheroAtomico(fichero, plataforma::Utf8A1252(exportacion.texto)))
        return false;
    const std::filesystem::path carpeta = fichero.parent_path();
    for (const auto& c : exportacion.copias) {
        const std::filesystem::path destino = carpeta / c.nombre;
        std::error_code ec;
        // When the export goes into the pictures' own folder, source and target are one file and
        // the copy is skipped. If the target does not exist yet, the error goes to ec, the result
        // is false and the copy goes ahead.
        if (std::filesystem::equivalent(c.origen, destino, ec))
            continue;
        // The result is not looked at, so a picture that fails to copy does not change the return
        // value.
        common::CopiaFicheroCompartido(c.origen, destino);
    }
    return true;
}

} // namespace catalogue
