/*
 * Keeps the working list of references, a dBase file with its index in the temporary folder, and
 * copies it to and from the work folder and the catalogue folders under DATOS. One shared Estado
 * holds the paths, the open flag and the installed EnlaceListas. InicializaBaseProductos must run
 * first, as it sets the paths the other functions use; FinalizaBaseProductos deletes the two
 * temporary files and clears them. No table object is kept between calls: a function that edits a
 * list opens it from disk, changes it in memory and saves it. The index is rebuilt from the table
 * after rows have been removed.
 */
#include "projectdb/ListasDbf.h"

#include "common/Configuracion.h"
#include "common/EspacioTrabajo.h"
#include "common/Ficheros.h"
#include "common/Textos.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/dbase/IndiceDbf.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

namespace fs = std::filesystem;
using plataforma::CampoDbf;
using plataforma::IndiceDbf;
using plataforma::TablaDbf;

namespace projectdb {

namespace {

// The order here is the field order of a new list. Entry i belongs to entry i of kFormas, so both
// must keep the same 19 entries in the same order.
const std::vector<OrigenCampo> kOrigen = {
    {"ONDIX", "UTILIZADAS"},  {"BLOAUTO", "REFERENCIA"}, {"BLOAUTO", "LUMENEMERG"}, {"BLOAUTO", "LT"},
    {"BLOAUTO", "COBERTURA"}, {"BLOAUTO", "PRECIO"},     {"BLOAUTO", "PRICE"},      {"ONDACAC", "FICHTARVE"},
    {"FORMATOS", "COLOCACION"}, {"FORMATOS", "FLUJOROTUL"}, {"FORMATOS", "CONROTULO"}, {"BLOAUTO", "CODIGOS"},
    {"BLOAUTO", "CALCULABLE"}, {"BLOAUTO", "CATALOGO"},  {"BLOAUTO", "FABRICANTE"}, {"BLOAUTO", "TDPVELMO"},
    {"BLOAUTO", "LUMENP"},    {"ONDACAC", "FICHTARVEP"}, {"ONDIX", "NOUBICADAS"},
};

// Type, length and decimals of each field, in the order of kOrigen.
struct Forma
{
    char tipo;
    int longitud;
    int decimales;
};
// The seventh entry, {'N', 10, 4}, is that of PRICE: ten characters in all, four of them decimals.
const Forma kFormas[] = {
    {'N', 4, 0},   {'C', 254, 0}, {'N', 5, 0},   {'N', 5, 0},   {'N', 6, 0}, {'N', 6, 0}, {'N', 10, 4},
    {'C', 254, 0}, {'C', 10, 0},  {'N', 9, 2},   {'N', 4, 0},   {'C', 254, 0}, {'C', 254, 0}, {'C', 254, 0},
    {'C', 254, 0}, {'N', 5, 0},   {'N', 5, 0},   {'C', 254, 0}, {'N', 4, 0},
};

// OrdenReferencias takes the first entry by position, so REFERENCIA must stay in front.
const std::vector<IndiceDbf::DescEtiqueta> kEtiquetas = {{"REFERENCIA", "REFERENCIA"}, {"CODIGOS", "CODIGOS"}};

// Stands in until a real link is installed, so the pointer in Estado is not null and callers need
// no test. Its empty catalogue id is refused by IdCatalogoValido, which makes PreparaBaseVersion
// return -1.
class EnlaceNulo : public EnlaceListas
{
public:
    void CierraBaseExportacion() override {}
    void AvisaReleerCatalogo() override {}
    void PonAtenderMensajesCatalogo(bool) override {}
    std::string IdCatalogoTrabajo() override { return {}; }
};

struct Estado
{
    std::unique_ptr<EnlaceListas> enlace = std::make_unique<EnlaceNulo>();
    fs::path carpetaVersion, baseVersion, referencias, indice;
    bool abierta = false;
};

Estado& E()
{
    // Created at the first use, so it does not depend on the order in which global objects are
    // built.
    static Estado e;
    return e;
}

void MensajeProductos(int id)
{
    plataforma::CajaMensaje(common::TextoPorId(id), common::TextoPorId(22),
                            plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
}

int Borra(const fs::path& f)
{
    std::error_code ec;
    // remove answers false both on an error and when there was no file, so -1 covers a file
    // already gone.
    return fs::remove(f, ec) ? 0 : -1;
}

bool Existe(const fs::path& f)
{
    std::error_code ec;
    return fs::exists(f, ec);
}

// Copy between list files, with message 24 on failure.
int CopiaLista(const fs::path& origen, const fs::path& destino)
{
    if (common::CopiaFicheroCompartido(origen, destino) == 0)
        return 0;
    MensajeProductos(24);
    return -1;
}

bool ReconstruyeIndice(const TablaDbf& tabla)
{
    return IndiceDbf::Construye(tabla, kEtiquetas).Guarda(E().indice);
}

// Sets both paths together, so the list path always lies in the catalogue folder of the same id.
void FijaRutasVersion(const std::string& id)
{
    E().carpetaVersion = CarpetaDatos() / id;
    E().baseVersion = E().carpetaVersion / kFicheroLumpres;
}

bool CreaCarpeta(const fs::path& carpeta)
{
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    // create_directories answers false for a folder that already exists, so the result comes from
    // looking at the folder itself.
    return fs::is_directory(carpeta, ec);
}

} // namespace

void InstalaEnlaceListas(std::unique_ptr<EnlaceListas> enlace)
{
    // A null pointer brings back EnlaceNulo, keeping the rule that a link is present.
    E().enlace = enlace ? std::move(enlace) : std::make_unique<EnlaceNulo>();
}

std::string IdCatalogoTrabajo()
{
    return E().enlace->IdCatalogoTrabajo();
}

void AvisaReleerCatalogo()
{
    E().enlace->AvisaReleerCatalogo();
}

void AvisaReleerSinAtender()
{
    // Attention to catalogue messages is off just while the notice is sent, and is on afterwards
    // whatever it was before.
    E().enlace->PonAtenderMensajesCatalogo(false);
    E().enlace->AvisaReleerCatalogo();
    E().enlace->PonAtenderMensajesCatalogo(true);
}

const std::vector<OrigenCampo>& OrigenCamposLumpres()
{
    return kOrigen;
}

const std::vector<CampoDbf>& CamposLumpres()
{
    // Joins kOrigen and kFormas once, at the first call; later calls return the same vector.
    static const std::vector<CampoDbf> campos = [] {
        std::vector<CampoDbf> c;
        for (size_t i = 0; i < kOrigen.size(); ++i)
            c.push_back({kOrigen[i].campo, kFormas[i].tipo, kFormas[i].longitud, kFormas[i].decimales});
        return c;
    }();
    return campos;
}

// The id becomes a folder name under DATOS, so separators, dots and spaces are refused: "EUR_000"
// passes, "EUR/000" does not.
bool IdCatalogoValido(std::string_view id)
{
    if (id.empty())
        return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

fs::path CarpetaDatos()
{
    return plataforma::RutaExistenteOIgual(plataforma::CarpetaPrograma() / "DATOS");
}

void InicializaTablasBase()
{
    CamposLumpres();
}

bool CreaListaVacia(const fs::path& ruta)
{
    return TablaDbf::Crea(ruta, CamposLumpres()).has_value();
}

void InicializaBaseProductos()
{
    const std::string id = IdCatalogoTrabajo();
    // Without a valid id the folder part is empty, and the version list is the one lying directly
    // in DATOS.
    FijaRutasVersion(IdCatalogoValido(id) ? id : std::string());
    E().referencias = common::ObtenDirTemp() / kFicheroReferencias;
    E().indice = common::ObtenDirTemp() / kIndiceReferencias;

    std::string def;
    // Writes one line per field in the order of kOrigen, the first being "ONDIX.UTILIZADAS".
    for (const OrigenCampo& o : kOrigen)
        def += std::string(o.tabla) + "." + o.campo + "\n";
    plataforma::EscribeFicheroAtomico(CarpetaDatos() / kFicheroDefLumpres, def);
}

void FinalizaBaseProductos()
{
    E().abierta = false;
    // The files are deleted before the paths are cleared, since the paths are needed to find them.
    // The tests for empty let this run without a preceding initialisation, or twice.
    if (!E().indice.empty())
        Borra(E().indice);
    if (!E().referencias.empty())
        Borra(E().referencias);
    E().carpetaVersion.clear();
    E().baseVersion.clear();
    E().referencias.clear();
    E().indice.clear();
}

const fs::path& RutaReferencias()
{
    return E().referencias;
}

const fs::path& RutaIndiceReferencias()
{
    return E().indice;
}

const fs::path& RutaBaseVersion()
{
    return E().baseVersion;
}

bool ReferenciasAbiertas()
{
    return E().abierta;
}

int AbreReferencias()
{
    // The table lives just for this call, long enough to build the index; what remains "open"
    // afterwards is the flag. A list that cannot be opened gives 1 and leaves the flag as it was.
    std::optional<TablaDbf> t = TablaDbf::Abre(E().referencias);
    if (!t)
        return 1;
    // The catalogue program edits rows without touching the index: it is
    // built again at every opening.
    ReconstruyeIndice(*t);
    E().abierta = true;
    return 0;
}

// Closing deletes the temporary list, so changes to be kept must be copied out first, for example
// with GuardaReferenciasEnTrabajo. The result is that of deleting the list; a missing index does
// not count.
int CierraReferencias()
{
    E().abierta = false;
    Borra(E().indice);
    return Borra(E().referencias);
}

int CopiaReferenciasADirectorio(const fs::path& carpeta)
{
    return CopiaLista(E().referencias, carpeta / kFicheroLumpres);
}

int GuardaReferenciasEnTrabajo()
{
    return CopiaReferenciasADirectorio(common::ObtenDirTrabajo());
}

int RecargaReferencias()
{
    // The export base is closed before the files it may be using are deleted and replaced.
    E().enlace->CierraBaseExportacion();
    CierraReferencias();
    const fs::path trabajo = common::ObtenDirTrabajo() / kFicheroLumpres;
    // A work folder without a list gets an empty one; 1 means it could not be made, while 2 below
    // means the copy failed.
    if (!Existe(trabajo) && !CreaListaVacia(trabajo))
        return 1;
    if (common::CopiaFicheroCompartido(trabajo, E().referencias) != 0)
        return 2;
    // Opened before the notice, so that the index has been rebuilt when the catalogue is told to
    // read again.
    AbreReferencias();
    AvisaReleerSinAtender();
    return 0;
}

int PreparaBaseVersion()
{
    const std::string id = IdCatalogoTrabajo();
    if (!IdCatalogoValido(id))
        return -1;
    FijaRutasVersion(id);
    if (!CreaCarpeta(E().carpetaVersion))
        return -1;
    if (!Existe(E().baseVersion))
        CreaListaVacia(E().baseVersion);
    // The structure is brought up to date before the copy, so that the temporary list starts with
    // the present fields.
    CompruebaEstructuraBase(E().baseVersion);
    return CopiaLista(E().baseVersion, E().referencias);
}

int CompruebaEstructuraBase(const fs::path& ruta)
{
    if (!Existe(ruta))
        CreaListaVacia(ruta);
    std::optional<TablaDbf> vieja = TablaDbf::Abre(ruta);
    if (!vieja)
        return -1;
    bool igual = true;
    // Fields are looked up by name, so another order or extra fields do not count as a difference.
    // A REFERENCIA of length 50 instead of 254 does, and the list is rebuilt.
    for (const CampoDbf& c : CamposLumpres()) {
        const int i = vieja->IndiceCampo(c.nombre);
        if (i < 0 || vieja->Campos()[static_cast<size_t>(i)].tipo != c.tipo
            || vieja->Campos()[static_cast<size_t>(i)].longitud != c.longitud
            || vieja->Campos()[static_cast<size_t>(i)].decimales != c.decimales) {
            igual = false;
            break;
        }
    }
    if (igual)
        return 0;
    // The new list is built whole and replaces the old one in one step, so a
    // failure leaves the old list where it was.
    std::optional<TablaDbf> nueva = TablaDbf::Nueva(CamposLumpres());
    CopiaRegistrosPorNombre(*vieja, *nueva);
    nueva->PonFichero(ruta);
    // 1 tells that the list was rebuilt, 0 above that it already had the right fields, -1 that it
    // could not be opened or saved.
    return nueva->Guarda() ? 1 : -1;
}

bool CompruebaEstructuraBaseTrabajo()
{
    E().abierta = false;
    // True just for a rebuilt list; an unchanged one and a failure both give false.
    return CompruebaEstructuraBase(common::ObtenDirTrabajo() / kFicheroLumpres) == 1;
}

std::optional<std::string> VersionBaseProductos(const fs::path& ruta)
{
    std::optional<TablaDbf> t = TablaDbf::Abre(ruta);
    if (!t)
        return std::nullopt;
    // The first row not marked deleted stands for the whole list: its price fields decide the
    // version.
    int primero = -1;
    for (int r = 0; r < t->NumRegistros() && primero < 0; ++r)
        if (!t->Borrado(r))
            primero = r;
    const int price = t->IndiceCampo("PRICE");
    const int precio = t->IndiceCampo("PRECIO");
    const bool priceSet = price >= 0 && primero >= 0 && !t->EnBlanco(primero, price);
    const bool precioSet = precio >= 0 && primero >= 0 && !t->EnBlanco(primero, precio);
    const bool vivos = t->NumVivos() > 0;
    const bool enCatalogo = plataforma::IgualesSinMayusculas(
        plataforma::LeeCadenaIni(common::FicheroConfiguracion(), "ONDIX", "PRECIOSENCATALOGO", "NO"), "SI");
    // PRICE is tested first, so a row with both prices filled is "EUR_000". With live rows but
    // neither price the result is "XXX_000". An empty list goes by the setting PRECIOSENCATALOGO:
    // without "SI" it is "XXX_000", with it the presence of the field PRICE chooses between the
    // last two.
    if (priceSet)
        return "EUR_000";
    if (precioSet)
        return "ESP_000";
    if (vivos || !enCatalogo)
        return "XXX_000";
    return price >= 0 ? "EUR_000" : "ESP_000";
}

int BorraReferenciasNoDisponibles()
{
    if (!E().abierta)
        return -1;
    if (!ObtenListaProductos())
        return 0;
    // The version given by the installed service comes first; the list is examined only when there
    // is none.
    std::optional<std::string> version;
    if (const auto& actual = TModuloDatos::Servicios().catalogoActual)
        version = actual();
    if (!version)
        version = VersionBaseProductos(E().referencias);
    std::optional<TablaDbf> t = TablaDbf::Abre(E().referencias);
    if (!version || !t)
        return -1;
    const int price = t->IndiceCampo("PRICE");
    const int precio = t->IndiceCampo("PRECIO");
    const int utilizadas = t->IndiceCampo("UTILIZADAS");
    // A field the list does not have counts as blank in every row.
    auto blanco = [&](int r, int campo) { return campo < 0 || t->EnBlanco(r, campo); };
    bool quedan = false;
    for (int r : OrdenReferencias(*t)) {
        // A row is unavailable when the price of the current version is blank: under "ESP_000" a
        // row with PRICE but no PRECIO is. Under "XXX_000" it is the reverse, and either price
        // filled makes it so. With any other version no row is removed.
        bool falta = false;
        if (plataforma::IgualesSinMayusculas(*version, "EUR_000"))
            falta = blanco(r, price);
        else if (plataforma::IgualesSinMayusculas(*version, "ESP_000"))
            falta = blanco(r, precio);
        else if (plataforma::IgualesSinMayusculas(*version, "XXX_000"))
            falta = !blanco(r, precio) || !blanco(r, price);
        if (!falta)
            continue;
        // Rows with units in use stay in the list although unavailable, and quedan reports them to
        // the service below.
        if (utilizadas >= 0 && t->Entero(r, utilizadas) != 0)
            quedan = true;
        else
            t->MarcaBorrado(r);
    }
    if (const auto& ignora = TModuloDatos::Servicios().ignorarRefDescatalogadas)
        ignora(quedan);
    // Packing removes the marked rows and shifts the numbers of those behind them, so it has to
    // follow the loop; the index is then rebuilt with the new numbers.
    t->Empaqueta();
    if (!t->Guarda())
        return -1;
    ReconstruyeIndice(*t);
    return 0;
}

int CompactaReferencias()
{
    std::optional<TablaDbf> t = TablaDbf::Abre(E().referencias);
    if (t) {
        t->Empaqueta();
        // The index is rebuilt only after a successful save, so that it describes the list on
        // disk. Failing at any step leads to message 25 and the result 1.
        if (t->Guarda() && ReconstruyeIndice(*t))
            return 0;
    }
    MensajeProductos(25);
    return 1;
}

int GuardaPreseleccionVersion()
{
    std::optional<std::string> id;
    if (const auto& actual = TModuloDatos::Servicios().catalogoActual)
        id = actual();
    // Without a valid id there is no folder to save into, so nothing is copied.
    if (!id || !IdCatalogoValido(*id))
        return 1;
    FijaRutasVersion(*id);
    CreaCarpeta(E().carpetaVersion);
    CopiaLista(E().referencias, E().baseVersion);
    std::optional<TablaDbf> version = TablaDbf::Abre(E().baseVersion);
    if (!version)
        return 1;
    // The answer is that of closing the list: without a product base the
    // units stay as they are and nothing is left to write.
    const bool conBase = ObtenListaProductos() != nullptr;
    const int anuladas = AnulaUtilizadasBase(&*version);
    return conBase ? anuladas : 0;
}

int NumReferenciasBase(const fs::path& ruta)
{
    std::optional<TablaDbf> t = TablaDbf::Abre(ruta);
    // -1 means the list cannot be opened, which keeps it apart from 0, a list without live rows.
    return t ? t->NumVivos() : -1;
}

int AnulaUtilizadasBase(TablaDbf* tabla)
{
    if (!tabla || !ObtenListaProductos())
        return 1;
    const int campo = tabla->IndiceCampo("UTILIZADAS");
    if (campo >= 0)
        for (int r = 0; r < tabla->NumRegistros(); ++r)
            tabla->AsignaEntero(r, campo, 0);
    return tabla->Guarda() ? 0 : 1;
}

int CopiaBaseAVersion()
{
    const fs::path antigua = CarpetaDatos() / kFicheroLumpres;
    // Covers a list that is missing as well as one without live rows: neither is worth copying.
    if (NumReferenciasBase(antigua) <= 0)
        return 1;
    const std::optional<std::string> version = VersionBaseProductos(antigua);
    if (!version)
        return 1;
    // The folder takes its name from the version found, such as DATOS/EUR_000; the old list stays
    // where it is.
    const fs::path carpeta = CarpetaDatos() / *version;
    if (!CreaCarpeta(carpeta))
        return 1;
    return common::CopiaFichero(antigua, carpeta / kFicheroLumpres) == 0 ? 0 : 1;
}

std::vector<int> OrdenReferencias(const TablaDbf& tabla)
{
    // Builds the REFERENCIA order in memory from the table as given, without reading or writing
    // the index file, so it holds even when that file is out of date. The row numbers stop being
    // valid once the table is packed.
    const IndiceDbf indice = IndiceDbf::Construye(tabla, {kEtiquetas[0]});
    if (indice.Etiquetas().empty())
        return {};
    return indice.Etiquetas()[0].registros;
}

} // namespace projectdb
