/*
 * Manages the copies of the project database: the templates in the data folder, the temporary copy
 * and the one in the work folder. Some functions only copy files between those places, while
 * others point the given data module at one copy, open it, close it or reload its products. Work
 * on a copy that may not be the live one goes through ConexionCopia, and most database errors are
 * turned into result codes by Protege. A restore closes and deletes the temporary copy, copies the
 * work one over it and reconnects, in that order.
 */
#include "projectdb/BasesProyecto.h"

#include "common/EspacioTrabajo.h"
#include "common/Ficheros.h"
#include "common/Plano.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/Contadores.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/Regenera.h"

namespace fs = std::filesystem;

namespace projectdb {

namespace {

// The error_code overload makes an unreadable path count as absent instead of throwing.
bool Existe(const fs::path& f)
{
    std::error_code ec;
    return fs::exists(f, ec);
}

// Compares the path texts without regard to case; a null path, from a module with no database,
// matches nothing.
bool MismaRuta(const char* a, const fs::path& b)
{
    return a && plataforma::IgualesSinMayusculas(a, b.string());
}

// A database step whose error becomes a failed result.
template <class F>
int Protege(F&& f)
{
    // Only ErrorBD is caught; any other exception goes on to the caller.
    try {
        return f();
    } catch (const plataforma::ErrorBD&) {
        return -1;
    }
}

} // namespace

fs::path RutaPlantillaBD()
{
    return CarpetaDatos() / kNombreMdbProyecto;
}

fs::path RutaBaseTemp()
{
    return common::ObtenDirTemp() / kNombreMdbProyecto;
}

fs::path RutaBaseTrabajo()
{
    return common::ObtenDirTrabajo() / kNombreMdbProyecto;
}

// Borrows the live module when it already points at this file, and otherwise opens a module of its
// own. If the file is missing or cannot be registered, modulo_ is not set, so callers must test
// the object before using it.
ConexionCopia::ConexionCopia(TModuloDatos& vivo, const fs::path& ruta)
{
    if (!Existe(ruta))
        return;
    if (MismaRuta(vivo.RutaMdb(), ruta)) {
        modulo_ = &vivo;
        return;
    }
    propio_ = std::make_unique<TModuloDatos>();
    if (propio_->CambiaDsn(kDsnProyecto, ruta.string()))
        modulo_ = propio_.get();
}

ConexionCopia::~ConexionCopia()
{
    // A borrowed live module is left as it was, still connected.
    if (!propio_)
        return;
    propio_->CierraConexion();
    // The data module deletes the file it points at when it goes (the live
    // copy at exit): this one is pointed at nothing first.
    propio_->CambiaDsn(kDsnProyecto, std::string());
}

bool ExistePlantillaBD()
{
    return Existe(RutaPlantillaBD());
}

int CopiaPlantillaBD(const fs::path& destino)
{
    return common::CopiaFichero(RutaPlantillaBD(), destino) == 0 ? 0 : 1;
}

int CopiaBaseTrabajoATemp()
{
    return common::CopiaFichero(RutaBaseTrabajo(), RutaBaseTemp()) == 0 ? 0 : 1;
}

int CopiaBaseTempATrabajo()
{
    return common::CopiaFichero(RutaBaseTemp(), RutaBaseTrabajo()) == 0 ? 0 : -1;
}

// Brings the template of the work catalogue up to date: it is created from the general template if
// missing, its schema is updated, and the products are imported again only when ComparaConLumpres
// finds they do not match. A module opened here is closed on return, before
// CopiaPlantillaCatalogoATemp copies the file.
int PreparaPlantillaCatalogo(TModuloDatos& m)
{
    const std::string id = IdCatalogoTrabajo();
    if (!IdCatalogoValido(id))
        return -1;
    const fs::path carpeta = CarpetaDatos() / id;
    const fs::path plantilla = carpeta / kNombreMdbProyecto;
    if (!Existe(plantilla) && CopiaPlantillaBD(plantilla) != 0)
        return -1;
    ConexionCopia copia(m, plantilla);
    if (!copia)
        return -1;
    return Protege([&] {
        if (copia->ActualizaEsquema() == -1)
            return -1;
        if (!ComparaConLumpres(*copia)
            && !ImportaProductosDbf(*copia,
                                    plataforma::RutaExistenteOIgual(carpeta / kFicheroLumpres)))
            return -1;
        return 0;
    });
}

int CopiaPlantillaCatalogoATemp(TModuloDatos& m)
{
    if (PreparaPlantillaCatalogo(m) != 0)
        return -1;
    const fs::path plantilla = CarpetaDatos() / IdCatalogoTrabajo() / kNombreMdbProyecto;
    return common::CopiaFichero(plantilla, RutaBaseTemp()) == 0 ? 0 : -1;
}

int CreaPlantillaCatalogo(TModuloDatos& m)
{
    const auto& actual = TModuloDatos::Servicios().catalogoActual;
    // The service may not be installed; the id is then missing and the result is -1.
    const Texto id = actual ? actual() : std::nullopt;
    if (!id || !IdCatalogoValido(*id))
        return -1;
    const fs::path carpeta = CarpetaDatos() / *id;
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    return Protege([&] { return m.CreaPlantilla(carpeta) ? 0 : -1; });
}

// Only changes which file the module is registered for; opening is left to AbreBaseProyecto. A
// registration for another file is closed and removed first, and one already on this file is kept,
// along with its connection.
int ConectaBaseProyecto(TModuloDatos& m, const fs::path& mdb)
{
    if (m.DsnRegistrado() && !MismaRuta(m.RutaMdb(), mdb)) {
        m.CierraConexion();
        if (!m.BorraDsn())
            return -1;
    }
    if (!m.DsnRegistrado() && !m.CambiaDsn(kDsnProyecto, mdb.string()))
        return -1;
    return 0;
}

int QuitaDsnProyecto(TModuloDatos& m)
{
    return m.BorraDsn() ? 0 : -1;
}

int AbreBaseProyecto(TModuloDatos& m)
{
    if (!m.RutaMdb() || !Existe(m.RutaMdb()))
        return -1;
    return Protege([&] { return m.AbreConexion() ? 0 : -1; });
}

int CierraBaseProyecto(TModuloDatos& m)
{
    m.CierraConexion();
    return 0;
}

// The module is pointed at the temporary copy and closed before the file is removed, and the
// products are reloaded afterwards. A failed step sets the result to -1 but does not stop the
// later ones.
int BorraBaseTemp(TModuloDatos& m)
{
    int r = ConectaBaseProyecto(m, RutaBaseTemp());
    m.CierraConexion();
    if (Existe(RutaBaseTemp())) {
        std::error_code ec;
        if (!fs::remove(RutaBaseTemp(), ec))
            r = -1;
    }
    if (Protege([&] { return m.CargaBaseProductos(); }) == -1)
        r = -1;
    return r;
}

int ReconectaBaseTemp(TModuloDatos& m)
{
    int r = ConectaBaseProyecto(m, RutaBaseTemp());
    if (AbreBaseProyecto(m) != 0)
        r = -1;
    if (Protege([&] { return m.CargaBaseProductos(); }) == -1)
        r = -1;
    return r;
}

int RestauraBaseDesdeTrabajo(TModuloDatos& m)
{
    // The copy needs the temporary file closed, so it comes after BorraBaseTemp and before the
    // reconnection. All three steps run even if one fails.
    int r = BorraBaseTemp(m);
    if (CopiaBaseTrabajoATemp() != 0)
        r = -1;
    if (ReconectaBaseTemp(m) != 0)
        r = -1;
    return r;
}

int AbreBaseDatosProyecto(TModuloDatos& m, const fs::path& carpeta)
{
    if (carpeta.empty())
        return -1;
    CompruebaEstructuraBaseTrabajo();
    const fs::path mdb = carpeta / kNombreMdbProyecto;
    // A project folder without a database gets a fresh one from the general template.
    if (!Existe(mdb) && CopiaPlantillaBD(mdb) != 0)
        return -1;
    if (!m.AbreDirectorioDbf((carpeta / kFicheroLumpres).string()))
        return -1;
    // Stays -1 unless both the connection and the schema update succeed; from then on the result
    // is that of RegeneraProyecto.
    int r = -1;
    if (ConectaBaseProyecto(m, mdb) == 0 && Protege([&] { return m.ActualizaEsquema(); }) != -1)
        r = RegeneraProyecto(m);
    m.CierraDbf();
    return r;
}

int GrabaFilaPlano(TModuloDatos& m, const common::Plano* plano, const Texto& observaciones)
{
    if (!plano)
        return -1;
    return Protege([&] {
        // The plan's registrado flag decides between changing its existing row and inserting a new
        // one.
        const bool ok = plano->registrado ? m.ModificaPlano(plano, observaciones) : m.InsertaPlano(plano, observaciones);
        return ok ? 0 : -1;
    });
}

int BorraReferenciaEnDbf(TModuloDatos& m, const Texto& codigos, const Texto& referencia)
{
    // A list that does not exist is skipped and counts as done. The first failure ends the loop,
    // so the work folder's list is then left untouched.
    for (const fs::path& lista : {RutaReferencias(), common::ObtenDirTrabajo() / kFicheroLumpres})
        if (Existe(lista) && BorraReferenciaDbf(m, lista, codigos, referencia) != 0)
            return -1;
    return 0;
}

namespace {

// One product deletion in the live database and then in the work copy.
template <class F>
int BorraEnBases(TModuloDatos& m, const Texto& codigos, const Texto& referencia, F borra)
{
    if (!codigos && !referencia)
        return -1;
    // A failure in the live database does not stop the deletion in the work copy; either failure
    // gives -1.
    int r = Protege([&] { return borra(m) ? 0 : -1; });
    ConexionCopia trabajo(m, RutaBaseTrabajo());
    if (!trabajo || Protege([&] { return borra(*trabajo) ? 0 : -1; }) != 0)
        r = -1;
    return r;
}

// The common frame of the counter operations on one copy.
template <class F>
int EnCopia(TModuloDatos& m, const fs::path& mdb, F operacion)
{
    ConexionCopia copia(m, mdb);
    if (!copia)
        return -2;
    return Protege([&] { return operacion(*copia); }) == 0 ? 0 : -3;
}

} // namespace

int BorraProductoPorCodigoEnBases(TModuloDatos& m, const Texto& codigos, const Texto& referencia)
{
    return BorraEnBases(m, codigos, referencia,
                        [&](TModuloDatos& b) { return b.BorraProductoPorCodigo(codigos, referencia); });
}

int BorraProductoEnBases(TModuloDatos& m, const Texto& codigos, const Texto& referencia)
{
    return BorraEnBases(m, codigos, referencia, [&](TModuloDatos& b) { return b.BorraProducto(codigos, referencia); });
}

std::optional<std::string> MonedaBaseProyecto(TModuloDatos& m, const fs::path& mdb)
{
    ConexionCopia copia(m, mdb);
    if (!copia)
        return std::nullopt;
    // Protege yields only an int, so the error is caught here; a copy that cannot be opened and a
    // failed query both give no currency.
    try {
        return copia->MonedaPrecios();
    } catch (const plataforma::ErrorBD&) {
        return std::nullopt;
    }
}

int DepuraProductosSinPrecio(TModuloDatos& m)
{
    const int r = Protege([&] { return m.PurgaProductosSinPrecio(); });
    // The products are reloaded even after a failed purge, and the outcome of the reload does not
    // affect the result. Product pointers obtained earlier must not be used after this call.
    Protege([&] { return m.CargaBaseProductos(); });
    return r == -1 ? -1 : 0;
}

int FijaUtilizadosEnBase(TModuloDatos& m, const fs::path& mdb, const Texto& codigos, const Texto& referencia, int n)
{
    if (!codigos && !referencia)
        return -1;
    // FijaUtilizados and CambiaNoUbicados take the reference before the code, the reverse of the
    // order used here; both are the same type, so the compiler would not notice a swap.
    return EnCopia(m, mdb, [&](TModuloDatos& b) { return FijaUtilizados(b, referencia, codigos, n); });
}

int CambiaNoUbicadosEnBase(TModuloDatos& m, const fs::path& mdb, int n, const Texto& codigos, const Texto& referencia)
{
    // A change of zero is refused with -1 before any database is opened.
    if (mdb.empty() || n == 0)
        return -1;
    return EnCopia(m, mdb, [&](TModuloDatos& b) { return CambiaNoUbicados(b, referencia, codigos, n); });
}

int BorraNoUtilizadosEnBase(TModuloDatos& m, const fs::path& mdb)
{
    if (mdb.empty())
        return -1;
    return EnCopia(m, mdb, [&](TModuloDatos& b) { return b.BorraProductosNoUtilizados(); });
}

} // namespace projectdb
