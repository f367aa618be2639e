/*
 * Moves product rows between PRODUCTOS and a dBase list in both directions, compares the two, and
 * drops or empties tables. Synchronising and exporting hold an EnlaceDbf for their whole length;
 * importing and comparing open and close the dBase folder themselves. FilaDbf reads blank fields
 * as NULL and PonValor writes NULL back as blank. When synchronising, rows are matched by code if
 * they have one, otherwise by reference. Functions that may open the SQL connection first note
 * whether it was open, and close it again only if it was not.
 */
#include "projectdb/IntercambioProductos.h"

#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/Contadores.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/Regenera.h"

namespace fs = std::filesystem;
using plataforma::ErrorBD;
using plataforma::Parametros;
using plataforma::Resultado;
using plataforma::TablaDbf;
using plataforma::Valor;

namespace projectdb {

namespace {

// The dBase connection of the data module bound to the list's folder for the
// length of an operation, and given back as it was found.
class EnlaceDbf
{
public:
    // A folder that is already connected wins: only the file name is taken from fichero, and the
    // list of that name in the connected folder is used. Otherwise the folder of fichero is
    // opened, and Ok() tells whether that worked.
    EnlaceDbf(TModuloDatos& m, const fs::path& fichero)
        : m_(m), carpeta_(m.DirectorioDbf()), conectado_(m.DbfConectado())
    {
        if (conectado_) {
            fichero_ = fs::path(carpeta_) / fichero.filename();
            ok_ = true;
        } else {
            ok_ = m_.AbreDirectorioDbf(fichero.string());
            fichero_ = fichero;
        }
    }
    ~EnlaceDbf()
    {
        // Closes when there was no connection at the start or when it now points at another
        // folder. If the old connection is untouched, neither this step nor the next does
        // anything.
        if (!plataforma::IgualesSinMayusculas(m_.DirectorioDbf(), carpeta_) || !conectado_)
            m_.CierraDbf();
        // Binds the original folder again after the close above, or after the operation itself
        // closed the connection.
        if (conectado_ && !m_.DbfConectado())
            m_.AbreDirectorioDbf((fs::path(carpeta_) / fichero_.filename()).string());
    }
    // A copy would run the destructor twice and give the connection back twice.
    EnlaceDbf(const EnlaceDbf&) = delete;
    EnlaceDbf& operator=(const EnlaceDbf&) = delete;

    bool Ok() const { return ok_; }
    const fs::path& Fichero() const { return fichero_; }

private:
    TModuloDatos& m_;
    std::string carpeta_;
    bool conectado_;
    bool ok_ = false;
    fs::path fichero_;
};

// A dBase field of the current row through the SQL view: NULL when blank.
struct FilaDbf
{
    const TablaDbf& t;
    int r;

    Valor Texto(const char* campo) const
    {
        // A list without this field reads as NULL, the same as a blank one, so lists with fewer
        // fields can still be read.
        const int c = t.IndiceCampo(campo);
        if (c < 0)
            return {};
        const auto v = t.TextoONulo(r, c);
        return v ? Valor(*v) : Valor();
    }
    Valor Entero(const char* campo) const
    {
        const int c = t.IndiceCampo(campo);
        if (c < 0 || t.EnBlanco(r, c))
            return {};
        return Valor(t.Entero(r, c));
    }
    Valor Real(const char* campo) const
    {
        const int c = t.IndiceCampo(campo);
        if (c < 0 || t.EnBlanco(r, c))
            return {};
        return Valor(t.Real(r, c));
    }
    long EnteroOCero(const char* campo) const { return Entero(campo).ComoEntero(); }
    Valor Calculable() const
    {
        // Only the text "false", in any case, gives false; a blank field, a missing one or any
        // other text counts as true.
        const Valor v = Texto("CALCULABLE");
        return Valor(!(v.EsTexto() && plataforma::IgualesSinMayusculas(v.ComoTexto(), "false")));
    }
    Valor Ubicable() const
    {
        // False just for the value 2; a blank or missing TDPVELMO gives true.
        const Valor v = Entero("TDPVELMO");
        return Valor(!(!v.EsNulo() && v.ComoEntero() == 2));
    }
};

// Collects the row numbers not marked as deleted, in file order. Searches and loops run over this
// list, so a deleted row is neither matched nor copied.
std::vector<int> Vivos(const TablaDbf& t)
{
    std::vector<int> r;
    for (int i = 0; i < t.NumRegistros(); ++i)
        if (!t.Borrado(i))
            r.push_back(i);
    return r;
}

// The first live row whose field equals the value, ignoring case; -1 when none.
int BuscaFila(const TablaDbf& t, const std::vector<int>& vivos, const char* campo, const std::string& valor)
{
    const int c = t.IndiceCampo(campo);
    if (c < 0)
        return -1;
    for (int r : vivos) {
        const auto v = t.TextoONulo(r, c);
        if (v && plataforma::IgualesSinMayusculas(*v, valor))
            return r;
    }
    return -1;
}

// The WHERE of one PRODUCTOS row, by its own reference and code.
std::string DondeFila(const Valor& codigos)
{
    // In SQL "codigos = NULL" is never true, so a row without code needs IS NULL. The first form
    // holds one ? and the second two, which must agree with ClaveFila.
    return codigos.EsNulo() ? " WHERE referencia = ? AND codigos IS NULL" : " WHERE referencia = ? AND codigos = ?";
}

Parametros ClaveFila(const Valor& referencia, const Valor& codigos)
{
    // One value for each ? of DondeFila: the reference alone, or the reference followed by the
    // code.
    if (codigos.EsNulo())
        return {referencia};
    return {referencia, codigos};
}

// Values of the synchronising UPDATE and INSERT, in the order of their columns.
Parametros ValoresSincronizacion(const FilaDbf& f, bool insercion)
{
    // A blank reference is inserted as empty text, while an update stores it as NULL.
    Valor referencia = f.Texto("REFERENCIA");
    if (insercion && referencia.EsNulo())
        referencia = Valor(std::string());
    // These 18 values are bound by position, so their order must equal the column order of both
    // kActualiza and kInserta; a column added to one has to be added to all three.
    return {f.EnteroOCero("UTILIZADAS"), referencia,         f.Texto("FABRICANTE"), f.Texto("CATALOGO"),
            f.Texto("CODIGOS"),          f.Calculable(),     f.Ubicable(),          f.Entero("TDPVELMO"),
            f.Entero("LUMENEMERG"),      f.Entero("LT"),     f.Real("COBERTURA"),   f.Entero("PRECIO"),
            f.Real("PRICE"),             f.Texto("FICHTARVE"), f.Texto("COLOCACION"), f.Real("FLUJOROTUL"),
            f.Entero("CONROTULO"),       f.EnteroOCero("NOUBICADAS")};
}

// Ends without a WHERE: the text of DondeFila must follow, or every product would take the values
// of one row.
constexpr const char* kActualiza =
    "UPDATE productos SET Utilizados = ?, Referencia = ?, Fabricante = ?, Vuvoriru = ?, Codigos = ?, "
    "Calculable = ?, Ubicable = ?, TipoDpVelmo = ?, Lumenemerg = ?, LT = ?, Cobertura = ?, Precio = ?, "
    "Price = ?, FichTarve = ?, Colocacion = ?, FlujoRotulo = ?, ConRotulo = ?, NoUbicados = ?";

// LumenP and FichTarveP are in neither statement, so an update leaves them alone and an insert
// leaves them unset.
constexpr const char* kInserta =
    "INSERT INTO productos (Utilizados, Referencia, Fabricante, Vuvoriru, Codigos, Calculable, Ubicable, "
    "TipoDpVelmo, Lumenemerg, LT, Cobertura, Precio, Price, FichTarve, Colocacion, FlujoRotulo, ConRotulo, "
    "NoUbicados) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Writes a PRODUCTOS value into a dBase field; false when it does not fit.
bool PonValor(TablaDbf& t, int r, const char* campo, const Valor& v, bool entero)
{
    // A field the list does not have counts as written, so a list with fewer fields does not stop
    // an export.
    const int c = t.IndiceCampo(campo);
    if (c < 0)
        return true;
    if (v.EsNulo()) {
        t.AsignaNulo(r, c);
        return true;
    }
    // The field's own type comes before the entero flag: a 'C' field receives text whatever the
    // caller asked for.
    if (t.Campos()[static_cast<size_t>(c)].tipo == 'C')
        return t.AsignaTexto(r, c, v.ComoTexto());
    return entero ? t.AsignaEntero(r, c, v.ComoEntero()) : t.AsignaNumero(r, c, v.ComoReal());
}

// Table names come from the program, never from files: letters, digits and '_'.
bool NombreTabla(const std::string& n)
{
    // A table name cannot be bound as a ? parameter and is joined into the statement, hence this
    // check. "TRAMOSPRODUCTOS1" passes; "1TRAMOS" and "A B" do not.
    if (n.empty() || (n[0] >= '0' && n[0] <= '9'))
        return false;
    for (char c : n)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

} // namespace

void InstalaServiciosListas()
{
    ServiciosModulo& s = TModuloDatos::Servicios();
    s.exportaProductosDbf = [] {
        // Looked up at each call instead of being captured, because the data module may not exist;
        // the answer is then -1.
        TModuloDatos* m = ModuloDatos();
        return m ? ExportaProductosDbf(*m) : -1;
    };
    s.eliminaDuplicadosDbf = [](const std::string& ruta, const Texto& catalogo) {
        return EliminaDuplicadosDbf(ruta, catalogo);
    };
    s.existeReferenciaSinCodigoDbf = [](const std::string& ruta, const std::string& referencia) {
        return ExisteReferenciaSinCodigoDbf(ruta, referencia);
    };
}

fs::path FicheroIntercambio(const TModuloDatos& m)
{
    const char* ruta = m.RutaMdb();
    if (!ruta)
        return {};
    const fs::path carpeta = fs::path(ruta).parent_path();
    // The search covers the whole folder path, not just its last part, and distinguishes case:
    // "/x/PROYTMP3/a" matches, "/x/proytmp3" does not.
    if (carpeta.string().find("PROYTMP") != std::string::npos)
        return carpeta / kFicheroLumpres;
    return carpeta / kFicheroReferencias;
}

bool SincronizaDesdeCatalogo(TModuloDatos& m)
{
    EnlaceDbf enlace(m, FicheroIntercambio(m));
    if (!enlace.Ok())
        return false;
    // Must be read before the first use of Bd(), since Cierre decides by it whether the connection
    // was opened during this call.
    const bool conectada = m.Conectada();
    // Closes the connection on every way out, including the early returns. Declared after enlace,
    // it is destroyed first, so the database is closed before the dBase folder is given back.
    struct Cierre
    {
        TModuloDatos& m;
        bool conectada;
        ~Cierre()
        {
            if (!conectada)
                m.CierraConexion();
        }
    } cierre{m, conectada};

    const std::optional<TablaDbf> t = TablaDbf::Abre(enlace.Fichero());
    if (!t)
        return false;
    const std::vector<int> vivos = Vivos(*t);
    try {
        Resultado productos = m.Bd().Consulta("SELECT * FROM productos");
        for (productos.Primero(); !productos.Eof(); productos.Siguiente()) {
            const Valor codigos = productos.Campo("Codigos");
            const Valor referencia = productos.Campo("Referencia");
            // A product with a code is searched by code alone: if its reference differs in the
            // list, it is still the same product and takes the new reference.
            const int r = codigos.EsNulo() ? BuscaFila(*t, vivos, "REFERENCIA", referencia.ComoTexto())
                                           : BuscaFila(*t, vivos, "CODIGOS", codigos.ComoTexto());
            if (r >= 0) {
                Parametros p = ValoresSincronizacion(FilaDbf{*t, r}, false);
                // The WHERE needs the reference and code the row has now, not those from the list,
                // because the SET part may change the reference. A row with code binds 18 + 2 = 20
                // values, one without 18 + 1 = 19.
                for (const Valor& v : ClaveFila(referencia, codigos))
                    p.push_back(v);
                m.Bd().Ejecuta(std::string(kActualiza) + DondeFila(codigos), p);
            } else {
                // Reached when the list has no live row for this product: what is gone from the
                // list goes from PRODUCTOS too.
                m.Bd().Ejecuta(std::string("DELETE FROM productos") + DondeFila(codigos), ClaveFila(referencia, codigos));
            }
        }
        // Read again because the first pass changed and deleted rows; Locate must search the table
        // as it stands now to tell which list rows are still missing.
        productos = m.Bd().Consulta("SELECT * FROM productos");
        for (int r : vivos) {
            const FilaDbf f{*t, r};
            const Valor codigos = f.Texto("CODIGOS");
            const bool hay = codigos.EsNulo() ? productos.Locate("Referencia", f.Texto("REFERENCIA"))
                                              : productos.Locate("Codigos", codigos);
            if (!hay)
                m.Bd().Ejecuta(kInserta, ValoresSincronizacion(f, true));
        }
    } catch (const ErrorBD&) {
        return false;
    }
    return true;
}

int ExportaProductosDbf(TModuloDatos& m)
{
    EnlaceDbf enlace(m, FicheroIntercambio(m));
    if (!enlace.Ok())
        return -1;
    std::optional<TablaDbf> t = TablaDbf::Abre(enlace.Fichero());
    if (!t)
        return -1;
    // Declared outside the try so that the rows can be used after it.
    Resultado productos;
    try {
        productos = m.Bd().Consulta("SELECT * FROM productos");
    } catch (const ErrorBD&) {
        return -1;
    }
    // The earlier rows stay, marked deleted, until the list is packed; the
    // new content replaces the file in one step.
    for (int r = 0; r < t->NumRegistros(); ++r)
        t->MarcaBorrado(r);
    for (productos.Primero(); !productos.Eof(); productos.Siguiente()) {
        auto c = [&](const char* n) { return productos.Campo(n); };
        // New rows go after the old ones: a list of 3 rows receiving 2 products ends with 5
        // records, the first 3 marked deleted.
        const int r = t->AnadeEnBlanco();
        // Stored as the words "true" and "false", which FilaDbf::Calculable reads back; NULL stays
        // blank and is read back as true.
        const Valor calculable = c("Calculable").EsNulo() ? Valor()
                                 : c("Calculable").ComoBooleano() ? Valor("true")
                                                                  : Valor("false");
        // The chain stops at the first value that does not fit its field, and the export is then
        // given up. Up to the final save the changes are in the table in memory, so the file on
        // disk keeps its content.
        const bool cabe = PonValor(*t, r, "UTILIZADAS", Valor(c("Utilizados").ComoEntero()), true)
                          && PonValor(*t, r, "REFERENCIA", c("Referencia"), false)
                          && PonValor(*t, r, "LUMENEMERG", c("Lumenemerg"), true)
                          && PonValor(*t, r, "LT", c("LT"), true)
                          && PonValor(*t, r, "COBERTURA", c("Cobertura"), true)
                          && PonValor(*t, r, "PRECIO", c("Precio"), true)
                          && PonValor(*t, r, "PRICE", c("Price"), false)
                          && PonValor(*t, r, "FICHTARVE", c("FichTarve"), false)
                          && PonValor(*t, r, "COLOCACION", c("Colocacion"), false)
                          && PonValor(*t, r, "FLUJOROTUL", c("FlujoRotulo"), false)
                          && PonValor(*t, r, "CONROTULO", c("ConRotulo"), true)
                          && PonValor(*t, r, "CODIGOS", c("Codigos"), false)
                          && PonValor(*t, r, "CALCULABLE", calculable, false)
                          && PonValor(*t, r, "CATALOGO", c("Vuvoriru"), false)
                          && PonValor(*t, r, "FABRICANTE", c("Fabricante"), false)
                          && PonValor(*t, r, "TDPVELMO", c("TipoDpVelmo"), true)
                          && PonValor(*t, r, "LUMENP", c("LumenP"), true)
                          && PonValor(*t, r, "FICHTARVEP", c("FichTarveP"), false)
                          && PonValor(*t, r, "NOUBICADAS", Valor(c("NoUbicados").ComoEntero()), true);
        if (!cabe)
            return -1;
    }
    return t->GuardaSinEsperar() ? 0 : -1;
}

bool ImportaProductosDbf(TModuloDatos& m, const fs::path& dbf)
{
    // Noted before AbreConexion, which would make the answer true in any case.
    const bool conectada = m.Conectada();
    m.AbreConexion();
    // The list is read only if its folder could be bound; either failure leaves t empty and is
    // handled in one place below.
    const std::optional<TablaDbf> t = m.AbreDirectorioDbf(dbf.string()) ? TablaDbf::Abre(dbf) : std::nullopt;
    if (!t) {
        m.CierraDbf();
        if (!conectada)
            m.CierraConexion();
        return false;
    }
    // Declared outside the block because the result is needed after the transaction object is
    // gone; the block ends the transaction before the connection is closed.
    bool fallo = false;
    {
        plataforma::Transaccion tr(m.Bd());
        m.Bd().Ejecuta("DELETE FROM productos");
        for (int r : Vivos(*t)) {
            const FilaDbf f{*t, r};
            try {
                // The 17 columns here have their own order, with Referencia fourth and not second,
                // and without NoUbicados, so ValoresSincronizacion cannot supply these values.
                m.Bd().Ejecuta("INSERT INTO productos (Utilizados, Fabricante, Vuvoriru, Referencia, Codigos, "
                               "Calculable, Ubicable, TipoDpVelmo, Lumenemerg, LT, Cobertura, Precio, Price, "
                               "FichTarve, Colocacion, FlujoRotulo, ConRotulo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {f.Entero("UTILIZADAS"), f.Texto("FABRICANTE"), f.Texto("CATALOGO"),
                                f.Texto("REFERENCIA"), f.Texto("CODIGOS"), f.Calculable(), f.Ubicable(),
                                f.Entero("TDPVELMO"), f.Entero("LUMENEMERG"), f.Entero("LT"), f.Entero("COBERTURA"),
                                f.Entero("PRECIO"), f.Real("PRICE"), f.Texto("FICHTARVE"), f.Texto("COLOCACION"),
                                f.Real("FLUJOROTUL"), f.Entero("CONROTULO")});
            } catch (const ErrorBD&) {
                // A failing row is only noted and the loop goes on; one failure is enough to undo
                // everything afterwards, the DELETE included, so the former products come back.
                fallo = true;
            }
        }
        if (fallo)
            tr.Deshace();
        else
            tr.Confirma();
    }
    m.CierraDbf();
    if (!conectada)
        m.CierraConexion();
    return !fallo;
}

bool ComparaConLumpres(TModuloDatos& m)
{
    const char* ruta = m.RutaMdb();
    if (!ruta)
        return false;
    const fs::path lumpres = plataforma::RutaExistenteOIgual(fs::path(ruta).parent_path() / kFicheroLumpres);
    // Noted so that the end of the function closes just what was opened here.
    const bool dbfConectado = m.DbfConectado();
    if (!dbfConectado && !m.AbreDirectorioDbf(lumpres.string()))
        return false;
    const bool conectada = m.Conectada();
    bool igual = false;
    if (const std::optional<TablaDbf> t = TablaDbf::Abre(lumpres)) {
        Resultado productos = m.Bd().Consulta("SELECT referencia FROM productos");
        const std::vector<int> vivos = Vivos(*t);
        // The counts are compared first: 3 live rows against 2 products is false without any
        // search. With equal counts, each live row's reference must be found, and the loop ends at
        // the first one missing.
        igual = static_cast<int>(vivos.size()) == productos.NumRegistros();
        for (size_t i = 0; igual && i < vivos.size(); ++i)
            igual = productos.Locate("Referencia", FilaDbf{*t, vivos[i]}.Texto("REFERENCIA"));
    }
    if (!dbfConectado)
        m.CierraDbf();
    if (!conectada)
        m.CierraConexion();
    return igual;
}

int BorraTablaEnMdb(TModuloDatos& m, const std::string& tabla, const fs::path& mdb)
{
    const char* actual = m.RutaMdb();
    if (!actual || !NombreTabla(tabla))
        return -1;
    try {
        // The paths are compared as text, ignoring case. The live database is changed through its
        // open connection instead of a second one.
        if (plataforma::IgualesSinMayusculas(actual, mdb.string())) {
            // A table that is not there counts as dropped: the result is 0.
            if (m.Bd().ExisteTabla(tabla))
                m.Bd().Ejecuta("DROP TABLE " + tabla);
            return 0;
        }
        // Another copy: a connection of its own, the live one is not disturbed.
        plataforma::BaseDatos otra;
        // A database that cannot be opened gives -1; no drop is attempted.
        if (!otra.AbreExistente(mdb))
            return -1;
        if (otra.ExisteTabla(tabla))
            otra.Ejecuta("DROP TABLE " + tabla);
    } catch (const ErrorBD&) {
        return -1;
    }
    return 0;
}

bool VaciaTabla(TModuloDatos& m, const std::string& tabla)
{
    if (!NombreTabla(tabla))
        return false;
    // The rows go but the table and its index stay. An ErrorBD is not caught here and reaches the
    // caller, so false means a refused name and not a failed statement.
    m.Bd().Ejecuta("DELETE FROM " + tabla);
    return true;
}

} // namespace projectdb
