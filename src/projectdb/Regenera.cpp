#include "projectdb/Regenera.h"

#include "common/EspacioTrabajo.h"
#include "common/FicheroBloques.h"
#include "common/Ficheros.h"
#include "common/FicherosProyecto.h"
#include "common/FicherosTrabajo.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/BaseDatos.h"
#include "plataforma/bd/ErrorBD.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/Contadores.h"
#include "projectdb/IntercambioProductos.h"
#include "projectdb/ListasDbf.h"

#include <map>

namespace fs = std::filesystem;
using plataforma::TablaDbf;

namespace projectdb {

namespace {

std::function<std::unique_ptr<BarraProgreso>()>& Fabrica()
{
    static std::function<std::unique_ptr<BarraProgreso>()> f;
    return f;
}

// Result of a rebuild: a failure stays a failure whatever a later step reports.
struct Estado
{
    bool fallo = false;
    bool cambio = false;
    void Anota(int r)
    {
        if (r == -1)
            fallo = true;
        else if (r == 1)
            cambio = true;
    }
    int Resultado() const { return fallo ? -1 : (cambio ? 1 : 0); }
};

// Every live product row of a plan item has its PRODUCTOS row.
void CompruebaProductosPlano(TModuloDatos& m, common::Plano& plano, Estado& e)
{
    for (common::ProductoColocado& item : plano.productos) {
        const Texto referencia = item.referencia;
        bool hecho = false;
        bool ok = true;
        if (item.codigo) {
            if (!m.ExisteCodigo(item.codigo)) {
                hecho = true;
                ok = m.ExisteReferenciaSinCodigo("productos", referencia) ? m.AsignaCodigo(referencia, item.codigo)
                                                                            : m.InsertaProducto(&item);
            }
        } else if (!m.ExisteReferencia(referencia)) {
            hecho = true;
            ok = m.InsertaProducto(&item);
        }
        if (!hecho)
            continue;
        if (!ok) {
            e.Anota(-1);
            continue;
        }
        e.Anota(1);
        if (m.ActualizaColocado(&item, &plano) == 1) {
            plano.modificado = 1;
        } else {
            e.Anota(-1);
        }
    }
}

void RegeneraPlano(TModuloDatos& m, const fs::path& carpeta, common::Lista<common::EntradaPlano>& planos,
                   const common::EntradaPlano& entrada, plataforma::LoteEscrituras& lote, Estado& e)
{
    // Its walls only matter if the plan is written again: they are read then.
    common::Plano plano;
    bool conElementos = false;
    const int leido = common::LeeFicheroPlanoSinElementos(&plano, carpeta / entrada.fichero, &conElementos);
    if (leido != 0 && leido != 5) {
        plataforma::CajaMensaje(common::TextoConValor(517, entrada.nombre), common::TextoPorId(8),
                                plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
        e.Anota(1);
        return;
    }
    if (plano.fichero != entrada.fichero || leido == 5) {
        plano.fichero = entrada.fichero;
        plano.modificado = 1;
    }
    if (PlanoNecesitaSincronizar(m, &planos, &plano)) {
        const int r = m.SincronizaPlano(&plano);
        e.Anota(r);
        if (r != -1)
            plano.modificado = 1;
    }
    CompruebaProductosPlano(m, plano, e);
    if (!e.fallo && plano.modificado) {
        if ((conElementos && common::CompletaElementosPlano(&plano, carpeta / entrada.fichero) != 0)
            || common::GrabaPlanoEnTrabajo(&plano, &lote) != 0) {
            e.Anota(-1);
        } else {
            e.Anota(1);
            plano.modificado = 0;
        }
    }
}

// Groups live rows by a key read ignoring case; blank keys are left out.
std::map<std::string, std::vector<int>> Grupos(const TablaDbf& t, int campo, const std::vector<int>& filas)
{
    std::map<std::string, std::vector<int>> g;
    for (int r : filas)
        if (const auto v = t.TextoONulo(r, campo))
            g[plataforma::MinusculasUtf8(*v)].push_back(r);
    return g;
}

} // namespace

void InstalaBarraProgreso(std::function<std::unique_ptr<BarraProgreso>()> fabrica)
{
    Fabrica() = std::move(fabrica);
}

std::unique_ptr<BarraProgreso> CreaBarraProgreso()
{
    return Fabrica() ? Fabrica()() : nullptr;
}

bool PlanoNecesitaSincronizar(TModuloDatos& m, common::Lista<common::EntradaPlano>* planos, common::Plano* plano)
{
    if (m.RegistraPlano(planos, plano) == 1)
        return true;
    if (common::TextoVersionLeida() != "VELMO")
        return true;
    if (m.NumColocadosPlano(plano->id) != plano->productos.NumElementosLista())
        return true;
    return !m.PlanoSinHuerfanos(plano->id);
}

int EliminaDuplicadosDbf(const fs::path& ruta, const Texto& catalogo)
{
    std::optional<TablaDbf> t = TablaDbf::Abre(ruta);
    if (!t)
        return -1;
    const int ref = t->IndiceCampo("REFERENCIA");
    const int cod = t->IndiceCampo("CODIGOS");
    const int cat = t->IndiceCampo("CATALOGO");
    if (ref < 0 || cod < 0)
        return 0;
    auto vivos = [&](bool conCodigo) {
        std::vector<int> f;
        for (int r = 0; r < t->NumRegistros(); ++r)
            if (!t->Borrado(r) && t->EnBlanco(r, cod) != conCodigo)
                f.push_back(r);
        return f;
    };
    auto delCatalogo = [&](int r) {
        const auto c = cat < 0 ? std::nullopt : t->TextoONulo(r, cat);
        return c && catalogo && plataforma::IgualesSinMayusculas(*c, *catalogo);
    };
    int resultado = 0;
    // By reference among the rows without code, then by code.
    for (const auto& [campo, conCodigo] : {std::pair{ref, false}, std::pair{cod, true}}) {
        for (const auto& [clave, filas] : Grupos(*t, campo, vivos(conCodigo))) {
            if (filas.size() < 2)
                continue;
            bool hayDelCatalogo = false;
            for (int r : filas)
                hayDelCatalogo = hayDelCatalogo || delCatalogo(r);
            for (size_t i = 0; i < filas.size(); ++i)
                if (hayDelCatalogo ? !delCatalogo(filas[i]) : i > 0)
                    t->MarcaBorrado(filas[i]);
            resultado = 1;
        }
    }
    // A reference that has coded rows keeps only those.
    std::vector<int> todas = vivos(false);
    for (int r : vivos(true))
        todas.push_back(r);
    for (const auto& [clave, filas] : Grupos(*t, ref, todas)) {
        bool hayCodigo = false;
        for (int r : filas)
            hayCodigo = hayCodigo || !t->EnBlanco(r, cod);
        if (filas.size() < 2 || !hayCodigo)
            continue;
        for (int r : filas)
            if (t->EnBlanco(r, cod))
                t->MarcaBorrado(r);
        resultado = 1;
    }
    if (resultado == 1 && !t->Guarda())
        return -1;
    return resultado;
}

int RegeneraProyecto(TModuloDatos& m)
{
    const char* rutaMdb = m.RutaMdb();
    if (!rutaMdb)
        return -1;
    const fs::path mdb = rutaMdb;
    const fs::path carpeta = mdb.parent_path();
    common::Proyecto proyecto;
    // A damaged not-placed group is a failed read: the counters would be
    // rebuilt from part of the list.
    if (common::LeeFicheroProyecto(carpeta / common::kFicheroProyecto, &proyecto) != 0)
        return -1;
    m.CierraConexion();
    const fs::path copia = carpeta / (mdb.stem().string() + "_AUX" + mdb.extension().string());
    if (common::CopiaFichero(mdb, copia) != 0)
        return -1;

    Estado e;
    const Texto catalogo = proyecto.catalogo ? Texto(proyecto.catalogo->id) : std::nullopt;
    common::Lista<common::EntradaPlano> planos;
    std::unique_ptr<BarraProgreso> barra;
    try {
        e.Anota(EliminaDuplicadosDbf(carpeta / kFicheroLumpres, catalogo));
        e.Anota(m.EliminaDuplicados(mdb.string(), catalogo));
        m.AbreConexion();
        // One transaction for the whole rebuild: a statement at a time would lock and
        // journal the file for each. What fails is undone with the backup below.
        plataforma::Transaccion transaccion(m.Bd());
        if (!SincronizaDesdeCatalogo(m))
            e.Anota(-1);
        m.CargaBaseProductos();

        // The record written is the folder's own, whatever project is current,
        // and only into the work folder.
        auto grabaProyecto = [&] {
            std::error_code ec;
            if (fs::equivalent(carpeta, common::ObtenDirTrabajo(), ec))
                common::EscribeFicheroProyecto(carpeta / common::kFicheroProyecto, &proyecto);
        };
        const int noUbicados = m.CompruebaProductosNoUbicados(&proyecto);
        e.Anota(noUbicados);
        if (noUbicados == 1)
            grabaProyecto();
        int tramos = -1;
        if (noUbicados != -1) {
            tramos = CompruebaProductosTramos(m);
            e.Anota(tramos);
        }
        // An earlier failure still lets every plan be visited, so that each
        // unreadable one is named.
        if (tramos != -1) {
            planos = m.ListaPlanos(carpeta);
            barra = CreaBarraProgreso();
            if (barra)
                barra->Muestra(planos.NumElementosLista());
            // The plans rewritten go to disk together, at the cost of one
            // flush; one that fails leaves them all as they were.
            plataforma::LoteEscrituras lote;
            for (const common::EntradaPlano& entrada : planos) {
                if (barra)
                    barra->Avanza(common::TextoConValor(513, entrada.nombre));
                RegeneraPlano(m, carpeta, planos, entrada, lote, e);
            }
            if (!lote.Confirma())
                e.Anota(-1);
        }
        if (!e.fallo)
            e.Anota(m.BorraPlanosAusentes(&planos));
        if (!e.fallo) {
            const int r = m.ActualizaListaNoUbicados(&proyecto);
            e.Anota(r);
            if (r == 1)
                grabaProyecto();
        }
        if (!e.fallo)
            e.Anota(ActualizaTiposTramos(m));
        if (!e.fallo)
            e.Anota(AnulaContadores(m) == 0 ? 1 : -1);
        if (!e.fallo)
            e.Anota(SumaNoUbicados(m, &proyecto));
        if (!e.fallo)
            e.Anota(RecuentaUbicados(m));
        if (!e.fallo)
            e.Anota(SumaUnidadesTramos(m));
        // The exchange file is written from committed rows.
        if (!e.fallo)
            transaccion.Confirma();
        if (!e.fallo && ExportaProductosDbf(m) != 0)
            e.Anota(-1);
    } catch (const plataforma::ErrorBD&) {
        e.Anota(-1);
    }
    barra.reset();
    m.CierraConexion();
    std::error_code ec;
    if (e.fallo) {
        // The database goes back to what it was before the rebuild.
        fs::rename(copia, mdb, ec);
    } else {
        fs::remove(copia, ec);
    }
    return e.Resultado();
}

} // namespace projectdb
