/*
 * Opens the product database, loads the catalogue's configuration from it and announces the
 * catalogue in the shared INI file. DataModuleCreate runs the steps in order: dBase probe,
 * database, configuration. When the price rule refuses the user's country or code, queries move to
 * an in-memory copy with the prices set to zero. The exchange folder is separate state, taken and
 * released on request.
 */
#include "catalogue/core/ProductosMDB.h"

#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Instalacion.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "common/Configuracion.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/dbase/TablaDbf.h"

#include <stdexcept>
#include <system_error>

namespace catalogue {

namespace fs = std::filesystem;
using plataforma::Resultado;

namespace {

void Mensaje(int texto, int titulo)
{
    plataforma::CajaMensaje(TextoIdioma(texto), TextoIdioma(titulo), plataforma::MB_OK);
}

void EscribeWinIni(const std::string& seccion, const char* clave, const std::string& valor)
{
    plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), seccion, clave, valor);
}

// The first row whose Parametro begins with the name, ignoring case; -1 when none.
int FilaParametro(const Resultado& r, std::string_view nombre)
{
    const int campo = r.IndiceCampo("Parametro");
    if (campo < 0)
        return -1;
    for (int i = 0; i < r.NumRegistros(); ++i) {
        const std::string p = r.En(i, campo).ComoTexto();
        // The match is by prefix and the first row wins, so a longer parameter name placed earlier
        // would be taken for the one sought.
        if (p.size() >= nombre.size() && plataforma::IgualesSinMayusculas(std::string_view(p).substr(0, nombre.size()), nombre))
            return i;
    }
    return -1;
}

} // namespace

TProductosMDB& ProductosMDB()
{
    static TProductosMDB modulo;
    return modulo;
}

bool TProductosMDB::DataModuleCreate()
{
    CompruebaDriverDbf();
    // The configuration is read only once the database is open. A failure of either step ends in
    // this general message, after the specific one if the database was the cause.
    if (CreaDSNProductos() && LeeConfiguracion())
        return true;
    Mensaje(385, 384);
    return false;
}

void TProductosMDB::DataModuleDestroy()
{
    CierraBaseRefLum();
    memoria_.Cierra();
    fichero_.Cierra();
    // Clearing the flag makes dbProductos() point to the file again, ready for another start.
    enMemoria_ = false;
}

bool TProductosMDB::CompruebaDriverDbf()
{
    const fs::path dbf = FicheroPrograma("XP_SP_II.dbf");
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!fs::is_regular_file(dbf, ec)) {
        Mensaje(387, 386);
        return true;
    }
    if (!plataforma::TablaDbf::Abre(dbf))
        throw std::runtime_error("No se puede leer la tabla dBase " + dbf.string());
    return true;
}

bool TProductosMDB::CreaDSNProductos()
{
    const fs::path mdb = FicheroPrograma("Productos.mdb");
    std::error_code ec;
    if (!fs::is_regular_file(mdb, ec)) {
        Mensaje(389, 388);
        return false;
    }
    try {
        // A copy left from an earlier start is dropped first, or dbProductos() would go on
        // answering from it.
        memoria_.Cierra();
        enMemoria_ = false;
        fichero_.AbreSoloLectura(mdb);
        // SQLite opens a file without reading it, so this first query is what reveals one that is
        // not a database.
        fichero_.Escalar("SELECT count(*) FROM sqlite_master");
    } catch (const std::exception&) {
        fichero_.Cierra();
        Mensaje(383, 382);
        return false;
    }
    return true;
}

bool TProductosMDB::LeeConfiguracion()
{
    ConfiguracionCatalogo& c = ObtenConfiguracion();
    // Starts from the defaults, so no value of an earlier reading survives when its row is absent.
    c = ConfiguracionCatalogo{};
    Resultado r = dbProductos().Consulta("Select * From Configuracion ");
    const int id = FilaParametro(r, "Identificacion");
    // Without an identification there is no section name to write under: start-up goes on with the
    // default configuration and nothing is announced.
    if (id < 0)
        return true;
    const int valor = r.IndiceCampo("Valor");
    auto Valor = [&](int fila) { return r.En(fila, valor).ComoTexto(); };
    c.Identificacion = plataforma::CortaCaracteres(Valor(id), 255);

    const std::string lista = plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "CATALOGOS", "", 998);
    EscribeWinIni("ONDIX", "CATALOGOS", AnadeCatalogo(lista, c.Identificacion));
    // An identification "ABC" gives the section "ONDIX_ABC", which the writes below share.
    const std::string seccion = "ONDIX_" + c.Identificacion;
    EscribeWinIni(seccion, "PROGCATALOGO", RutaPrograma());
    EscribeWinIni(seccion, "DISTLUM", (CarpetaPrograma() / "DGlobales").string());
    EscribeWinIni(seccion, "VERSION_EXE", kVersionPrograma);

    if (int f = FilaParametro(r, "VersionBase"); f >= 0)
        c.VersionBase = plataforma::CortaCaracteres(Valor(f), 2);
    if (int f = FilaParametro(r, "FechaVersion"); f >= 0)
        c.FechaVersion = plataforma::CortaCaracteres(Valor(f), 8);
    if (int f = FilaParametro(r, "Mercado"); f >= 0)
        c.Mercado = plataforma::CortaCaracteres(Valor(f), 255);
    if (int f = FilaParametro(r, "Descripcion"); f >= 0) {
        c.Descripcion = plataforma::CortaCaracteres(Valor(f), 255);
        EscribeWinIni(seccion, "DESCRIPCION", c.Descripcion);
    }

    const Instalacion instalacion = LeeInstalacion(FicheroPrograma(kFicheroCfg));
    // The locale decides first and the installation's default only fills its absence. With
    // neither, or without the CodRecursoVosk row, the reading fails, though the values above are
    // already stored and announced.
    std::optional<std::string> pais = PaisUsuario();
    if (!pais && !instalacion.paisPorDefecto.empty())
        pais = instalacion.paisPorDefecto;
    const int vosk = FilaParametro(r, "CodRecursoVosk");
    if (!pais || vosk < 0)
        return false;
    c.CodRecursoVosk = static_cast<int>(plataforma::ValorEnteroC(Valor(vosk)));

    if (PreciosPermitidos(instalacion, plataforma::CortaCaracteres(*pais, 5), c.CodRecursoVosk)) {
        if (int f = FilaParametro(r, "Precios"); f >= 0) {
            // Any text but "Si", in whatever case, leaves prices off, while the INI file receives
            // the text as it stands in the database.
            c.Precios = plataforma::IgualesSinMayusculas(Valor(f), "Si");
            EscribeWinIni(seccion, "PRECIOSENCATALOGO", Valor(f));
        }
        if (int f = FilaParametro(r, "MonedaCodigoISO"); f >= 0) {
            c.MonedaCodigoISO = plataforma::CortaCaracteres(Valor(f), 3);
            EscribeWinIni(seccion, "MONEDA", c.MonedaCodigoISO);
        }
        if (int f = FilaParametro(r, "MonedaNumeroDecimales"); f >= 0) {
            c.MonedaNumeroDecimales = static_cast<int>(plataforma::ValorEnteroC(Valor(f)));
            EscribeWinIni(seccion, "DECIMALES", Valor(f));
            // The price format follows from the decimals, so both have to change together.
            c.FormatoPrecio = FormatoPrecioDe(c.MonedaNumeroDecimales);
        }
        if (int f = FilaParametro(r, "MonedaSimbolo"); f >= 0)
            c.MonedaSimbolo = plataforma::CortaCaracteres(Valor(f), 3);
        return true;
    }

    // From here dbProductos() returns the copy. A reference obtained from it before this call
    // still leads to the installed file with its prices.
    OcultaPrecios();
    c.Precios = false;
    c.MonedaCodigoISO.clear();
    c.MonedaSimbolo.clear();
    c.MonedaNumeroDecimales = 0;
    c.FormatoPrecio = FormatoPrecioDe(0);
    // Written even though prices are off, so that values announced by an earlier run with prices
    // do not remain in the section.
    EscribeWinIni(seccion, "PRECIOSENCATALOGO", "No");
    EscribeWinIni(seccion, "MONEDA", c.MonedaCodigoISO);
    EscribeWinIni(seccion, "DECIMALES", "0");
    return true;
}

void TProductosMDB::OcultaPrecios()
{
    // The installed file stays as it is: the run works on a private copy.
    memoria_.AbreCopiaEnMemoria(fichero_);
    enMemoria_ = true;
    plataforma::BaseDatos& bd = memoria_;
    bd.Ejecuta("Update Productos SET Precio=0 ");
    bd.Ejecuta("Update AcabadosAlteraPrecio SET AlteraPrecio=0 ");
    // The price field is also taken out of the lists of the sheet views, where it would show as
    // zero.
    bd.Ejecuta("Update VistasListaFicha SET ListaVer=0,ListaFiltro=0 Where Campo='Precio'");
    Resultado r = bd.Consulta("Select Parametro From Configuracion ");
    const std::pair<const char*, plataforma::Valor> cambios[] = {
        {"Precios", "No"}, {"MonedaCodigoISO", ""}, {"MonedaNombre", ""},
        {"MonedaNumeroDecimales", 0}, {"MonedaSimbolo", ""}, {"MonedaAbreviatura", ""}};
    // The configuration rows in the copy are blanked too, so a later query of them agrees with the
    // values in memory.
    for (const auto& [nombre, valor] : cambios) {
        const int f = FilaParametro(r, nombre);
        // The update uses the name as stored in the row found, since the search ignores case and
        // accepts a longer name, while the SQL comparison needs the exact text.
        if (f >= 0)
            bd.Ejecuta("Update Configuracion SET Valor=? Where Parametro=?", {valor, r.En(f, 0)});
    }
}

bool TProductosMDB::AbreBaseRefLum()
{
    // A folder already taken is kept, so a change of FICHEROEXPORT is noticed only after
    // CierraBaseRefLum.
    if (refLum_)
        return true;
    const std::string ruta =
        plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "FICHEROEXPORT", "", 2047);
    std::error_code ec;
    const fs::path fichero = plataforma::RutaExistenteOIgual(plataforma::RutaDesdeWindows(ruta));
    if (ruta.empty() || !fs::is_regular_file(fichero, ec)) {
        Mensaje(393, 392);
        return false;
    }
    // The configured file has to exist, but only its folder is kept: FicheroRefLum puts its own
    // fixed file name there.
    refLum_ = fichero.parent_path();
    return true;
}

bool TProductosMDB::CierraBaseRefLum()
{
    refLum_.reset();
    return true;
}

fs::path TProductosMDB::FicheroRefLum() const
{
    // With no folder taken the path is the bare file name, relative to the current directory, so
    // AbreBaseRefLum has to succeed first.
    return plataforma::RutaExistenteOIgual(refLum_.value_or(fs::path()) / "REFLUM.DBF");
}

} // namespace catalogue
