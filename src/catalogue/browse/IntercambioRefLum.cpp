/*
 * Reads and changes the DBF file through which the catalogue and Velmo share a project's product
 * list. Each operation opens the file afresh, looks its rows up by content, changes the table
 * object and calls Guarda last, so an early return saves nothing. Columns the file lacks read as
 * empty or 0 and are skipped when writing. Deleted records keep their place in the table, so loops
 * over it have to test Borrado.
 */
#include "catalogue/browse/IntercambioRefLum.h"

#include "catalogue/core/Decodificacion.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/dbase/TablaDbf.h"

#include <algorithm>

namespace catalogue {

namespace {

std::string Texto(const plataforma::TablaDbf& t, int r, const char* campo)
{
    const int c = t.IndiceCampo(campo);
    // A missing column and a null field both give an empty text, so callers cannot tell them
    // apart.
    return c < 0 ? std::string() : t.TextoONulo(r, c).value_or(std::string());
}

long Entero(const plataforma::TablaDbf& t, int r, const char* campo)
{
    const int c = t.IndiceCampo(campo);
    return c < 0 ? 0 : t.Entero(r, c);
}

void PonTexto(plataforma::TablaDbf& t, int r, const char* campo, const std::string& valor)
{
    const int c = t.IndiceCampo(campo);
    if (c >= 0)
        t.AsignaTexto(r, c, valor);
}

// A number the field cannot hold leaves the row unwritten: the caller gives up.
bool PonNumero(plataforma::TablaDbf& t, int r, const char* campo, double valor)
{
    // A missing column counts as success, so a file with fewer columns can still be written.
    const int c = t.IndiceCampo(campo);
    return c < 0 || t.AsignaNumero(r, c, valor);
}

bool Escribe(plataforma::TablaDbf& t, int r, const PasoRefLum& p, const std::string& identificacion)
{
    PonTexto(t, r, "REFERENCIA", p.Referencia);
    PonTexto(t, r, "FICHTARVE", p.FichTarve);
    PonTexto(t, r, "FICHTARVEP", p.FichTarveP);
    PonTexto(t, r, "COLOCACION", p.Colocacion);
    PonTexto(t, r, "CODIGOS", p.Codigos);
    PonTexto(t, r, "CALCULABLE", p.Calculable ? "true" : "false");
    PonTexto(t, r, "CATALOGO", identificacion);
    PonTexto(t, r, "FABRICANTE", "Brenhart");
    // The chain stops at the first number that does not fit, and PasaARefLum then skips Guarda, so
    // the half-filled row is not saved. UTILIZADAS starts again at 0 even in a row taken over, and
    // LT receives the same flux as LUMENEMERG.
    return PonNumero(t, r, "UTILIZADAS", 0) && PonNumero(t, r, "LUMENEMERG", p.LumenEmerg) &&
           PonNumero(t, r, "LUMENP", p.LumenP) && PonNumero(t, r, "LT", p.LumenEmerg) &&
           PonNumero(t, r, "PRECIO", 0) && PonNumero(t, r, "COBERTURA", 0) && PonNumero(t, r, "FLUJOROTUL", -1) &&
           PonNumero(t, r, "PRICE", p.Price) && PonNumero(t, r, "CONROTULO", ConRotulo(p.Referencia) ? 1 : 0) &&
           PonNumero(t, r, "TDPVELMO", p.TDPVelmo);
}

} // namespace

std::optional<std::vector<FilaVistaRefLum>> LeeVistaRefLum(const std::filesystem::path& fichero)
{
    const auto t = plataforma::TablaDbf::Abre(fichero);
    if (!t)
        return std::nullopt;
    std::vector<FilaVistaRefLum> filas;
    const int cLumen = t->IndiceCampo("LUMENEMERG");
    for (int r = 0; r < t->NumRegistros(); ++r) {
        if (t->Borrado(r))
            continue;
        FilaVistaRefLum f;
        f.Utilizadas = static_cast<int>(Entero(*t, r, "UTILIZADAS"));
        f.Referencia = Texto(*t, r, "REFERENCIA");
        f.Codigos = Texto(*t, r, "CODIGOS");
        f.LumenEmerg = cLumen < 0 ? 0 : t->Real(r, cLumen);
        f.Catalogo = Texto(*t, r, "CATALOGO");
        filas.push_back(std::move(f));
    }
    // Rows with equal references keep their file order. The comparison is by bytes and so minds
    // case, unlike the searches.
    std::stable_sort(filas.begin(), filas.end(),
                     [](const FilaVistaRefLum& a, const FilaVistaRefLum& b) { return a.Referencia < b.Referencia; });
    return filas;
}

int BuscaRegistroRefLum(const plataforma::TablaDbf& t, const std::string& referencia,
                        const std::optional<std::string>& codigos)
{
    // Without codes, or in a file without that column, the reference alone decides and the first
    // live match wins.
    const bool conCodigos = codigos && t.IndiceCampo("CODIGOS") >= 0;
    for (int r = 0; r < t.NumRegistros(); ++r) {
        if (t.Borrado(r) || !plataforma::IgualesSinMayusculas(Texto(t, r, "REFERENCIA"), referencia))
            continue;
        if (!conCodigos || plataforma::IgualesSinMayusculas(Texto(t, r, "CODIGOS"), *codigos))
            return r;
    }
    return -1;
}

ResultadoPaso PasaARefLum(const std::filesystem::path& fichero, const PasoRefLum& paso,
                          const std::string& identificacion, const std::function<bool()>& confirma)
{
    auto t = plataforma::TablaDbf::Abre(fichero);
    if (!t)
        return ResultadoPaso::Ilegible;
    // Searched without codes on purpose of the result: a row with the same reference but other
    // codes counts as the same row.
    int r = BuscaRegistroRefLum(*t, paso.Referencia);
    if (r >= 0) {
        // Only another catalogue's row is taken over; without the column, no row is.
        if (t->IndiceCampo("CATALOGO") < 0 || Texto(*t, r, "CATALOGO") == identificacion)
            return ResultadoPaso::Existe;
        // The user is asked only when the row is in use; an empty confirma counts as a refusal.
        if (Entero(*t, r, "UTILIZADAS") >= 1 && !(confirma && confirma()))
            return ResultadoPaso::Rehusado;
    } else {
        r = t->AnadeEnBlanco();
    }
    // Guarda runs only when each number fitted, so either failure gives Error.
    if (!Escribe(*t, r, paso, identificacion) || !t->Guarda())
        return ResultadoPaso::Error;
    return ResultadoPaso::Escrito;
}

bool BorraNoUsadaRefLum(const std::filesystem::path& fichero, const std::string& referencia,
                        const std::string& codigos)
{
    auto t = plataforma::TablaDbf::Abre(fichero);
    if (!t)
        return false;
    const int r = BuscaRegistroRefLum(*t, referencia, codigos);
    // Velmo may have placed it since the panel read the file.
    if (r < 0 || Entero(*t, r, "UTILIZADAS") != 0)
        return false;
    // The record is only marked, so the others keep their numbers in this table and the searches
    // here skip it from now on.
    t->MarcaBorrado(r);
    return t->Guarda();
}

int BorraNoUsadasRefLum(const std::filesystem::path& fichero)
{
    auto t = plataforma::TablaDbf::Abre(fichero);
    if (!t)
        return 0;
    int borradas = 0;
    for (int r = 0; r < t->NumRegistros(); ++r) {
        if (!t->Borrado(r) && Entero(*t, r, "UTILIZADAS") == 0) {
            t->MarcaBorrado(r);
            ++borradas;
        }
    }
    // With nothing marked the file is not rewritten. A failed save also returns 0, since no
    // deletion reached the file.
    return borradas > 0 && t->Guarda() ? borradas : 0;
}

} // namespace catalogue
