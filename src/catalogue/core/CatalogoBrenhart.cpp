#include "catalogue/core/CatalogoBrenhart.h"

#include "catalogue/core/CarpetaPresupuesto.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/Decodificacion.h"
#include "catalogue/core/Presupuesto.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/Refresco.h"
#include "catalogue/core/TextosIdioma.h"
#include "enlace/VentanasCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "reports/printer/ConfImpresora.h"
#include "reports/printer/ImpresoraGuardada.h"

#include <QCoreApplication>
#include <QTimer>

#include <stdexcept>

namespace catalogue {

namespace {

bool Minimizado()
{
    return qgetenv("VELMO_CATALOGO_MINIMIZADO") == "1";
}

// The article of a reference, with the finishes its product accepts (the others its
// defaults), its accessories, and the product row; nothing after the message of an
// unknown reference.
struct ArticuloPedido {
    DatosFicha datos;
    std::vector<ElementoConjunto> accesorios;
};

std::optional<ArticuloPedido> ArticuloDeReferencia(const std::string& referencia)
{
    ReferenciaDecodificada d = DecodificaReferencia(referencia, false);
    plataforma::Resultado p =
        ProductosMDB().dbProductos().Consulta("Select * From Productos Where Referencia = ?", {d.articulo.Referencia});
    if (p.NumRegistros() == 0) {
        plataforma::CajaMensaje(TextoIdioma(390), TextoIdioma(388), plataforma::MB_OK);
        return std::nullopt;
    }
    ArticuloPedido a;
    a.datos.CodProducto = static_cast<int>(p.Campo("CodProducto").ComoEntero());
    a.datos.CodTipoMaterial = static_cast<int>(p.Campo("CodTipoMaterial").ComoEntero());
    for (int n = 0; n < 8; ++n) {
        const int defecto = static_cast<int>(p.Campo("CodAcabado" + std::to_string(n + 1) + "Defecto").ComoEntero());
        int tipo = 0;
        const int pedido = d.articulo.CodAcabado[n];
        const bool vale = d.articulo.CodProducto != 0 && pedido != 0 && CompruebaAcabadoProducto(d.articulo.CodProducto, pedido, tipo);
        a.datos.CodAcabado[n] = vale ? pedido : defecto;
    }
    if (d.articulo.CodProducto != 0)
        a.accesorios = std::move(d.accesorios);
    return a;
}

// [ONDIX] IMPRESORA unless the print service says its printer is gone, else the default
// printer, else the one the user chooses. A stored printer that the service does not
// answer for: Velmo's requests go to it as Velmo chose (the refusal is reported); a print
// of the catalogue's own says so and opens the print dialog, where a PDF file can be
// chosen, as its other print commands do. While Velmo prints to a PDF file, a print of the
// catalogue's own is a job of its own with its own dialog, never a part of Velmo's file.
// False: nothing to print on.
bool PonImpresoraVelmo(OrigenImpresion origen)
{
    reports::ReponImpresoraGuardada();
    reports::ConfImpresora conf;
    if (origen == OrigenImpresion::Catalogo && reports::TrabajoConFichero()) {
        const std::optional<reports::ConfImpresora> fuera = reports::ImpresoraFueraDelTrabajo();
        return Interfaz().EligeImpresoraDesde(fuera ? &*fuera : nullptr);
    }
    const auto estado =
        conf.Lee("ONDIX", "IMPRESORA") == 0 ? conf.EstadoImpresora() : plataforma::EstadoImpresora::Desaparecida;
    if (!Interfaz().PonImpresora(estado != plataforma::EstadoImpresora::Desaparecida ? &conf : nullptr))
        return false;
    if (origen == OrigenImpresion::Catalogo && estado == plataforma::EstadoImpresora::SinServicio)
        return Interfaz().EligeImpresora();
    return true;
}

// The single digit after a marker; -1 when the text has no such marker.
int Digito(const std::string& texto, const char* marcador)
{
    const size_t i = texto.find(marcador);
    if (i == std::string::npos)
        return -1;
    const size_t p = i + 3;
    if (p >= texto.size() || texto[p] < '0' || texto[p] > '9')
        throw std::invalid_argument(std::string("'") + (p < texto.size() ? texto.substr(p, 1) : "") +
                                    "' no es un valor entero válido");
    return texto[p] - '0';
}

} // namespace

TCatalogoBrenhart::TCatalogoBrenhart(QObject* padre) : QObject(padre)
{
    enlace::RegistraMensajesCatalogo();
    extremo_ = std::make_unique<plataforma::Extremo>(
        enlace::kClaseCatalogo, ObtenConfiguracion().Identificacion,
        [this](unsigned mensaje, const std::string& texto) {
            // Velmo goes on as soon as a request of its is served: the start-up's last step
            // (the browser shown) comes first, whichever the loop picks up first.
            Protegido([this] { TimerAbreCatalogoTimer(); });
            Protegido([&] { ProcesaMensajes(mensaje, texto); });
        });
    QTimer::singleShot(1, this, [this] { Protegido([this] { TimerAbreCatalogoTimer(); }); });
}

TCatalogoBrenhart::~TCatalogoBrenhart() = default;

bool TCatalogoBrenhart::Publicada() const
{
    return extremo_ && extremo_->Publicado();
}

void TCatalogoBrenhart::TimerAbreCatalogoTimer()
{
    if (entradaMostrada_)
        return;
    entradaMostrada_ = true;
    if (!cerrada_)
        Interfaz().MuestraEntrada(ModoEnlazado(), Minimizado());
}

void TCatalogoBrenhart::Cierra()
{
    if (cerrada_)
        return;
    cerrada_ = true;
    extremo_.reset();
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void TCatalogoBrenhart::ProcesaMensajes(unsigned mensaje, const std::string& texto)
{
    const enlace::MensajesCatalogo& m = enlace::ObtenMensajesCatalogo();
    // An empty text is the atom 0: the handlers that need a text do not run.
    const bool hayTexto = !texto.empty();
    if (mensaje == m.releeCatalogo) {
        Interfaz().CierraRefLum();
        Interfaz().AbreRefLum();
    } else if (mensaje == m.cierraBaseExportacion) {
        Interfaz().CierraRefLum();
    } else if (mensaje == m.cierraOndix) {
        Cierra();
    } else if (mensaje == m.verFichaCatalogo) {
        if (hayTexto)
            VerFichaReferencia(texto);
    } else if (mensaje == m.imprimeFichaCatalogo) {
        if (hayTexto)
            ImprimeFichaReferencia(texto);
    } else if (mensaje == m.exportaFichaRTF) {
        if (hayTexto)
            ExportaFichaReferenciaRTF(texto);
    } else if (mensaje == m.imprimePresupuesto) {
        if (hayTexto)
            ImprimePresupuestoProyecto(texto);
    } else if (mensaje == m.exportaPresupuesto) {
        if (hayTexto)
            ExportaPresupuestoProyecto(texto);
    } else if (mensaje == m.actualizaReferencia) {
        ActualizaRefLum(hayTexto ? std::optional<std::string>(texto) : std::nullopt);
    } else if (mensaje == m.abreVentanaOndix) {
        Interfaz().AbreVentanaOndix();
    } else if (mensaje == m.cierraVentanaOndix) {
        Interfaz().CierraVentanaOndix();
    } else if (mensaje == m.cierraCatalogo) {
        Cierra();
    }
}

void TCatalogoBrenhart::VerFichaReferencia(const std::string& referencia)
{
    const auto a = ArticuloDeReferencia(referencia);
    if (!a)
        return;
    const std::string nombre = "FichaCodProducto" + std::to_string(a->datos.CodProducto);
    // Found again by name after every step that may show a dialog: a request handled
    // meanwhile may have purged the list.
    auto Busca = [&]() -> VentanaFicha* {
        for (const auto& f : FichasAbiertas())
            if (f->Nombre() == nombre)
                return f.get();
        return nullptr;
    };
    const std::string material = std::to_string(a->datos.CodTipoMaterial);
    if (VentanaFicha* f = Busca()) {
        f->Muestra();
        f->CargaFicha(a->datos.CodProducto, material, a->datos.CodAcabado, a->accesorios);
        if (VentanaFicha* g = Busca())
            g->Restaura();
    } else {
        auto nueva = Interfaz().CreaFicha(nombre);
        if (!nueva)
            return;
        FichasAbiertas().push_back(std::move(nueva));
        FichasAbiertas().back()->CargaFicha(a->datos.CodProducto, material, a->datos.CodAcabado, a->accesorios);
        if (VentanaFicha* g = Busca())
            g->Muestra();
    }
    Interfaz().TraeAplicacionAlFrente();
    if (VentanaFicha* f = Busca())
        f->AlFrente();
}

void TCatalogoBrenhart::ImprimeFichaReferencia(const std::string& referencia)
{
    const auto a = ArticuloDeReferencia(referencia);
    if (!a)
        return;
    if (PonImpresoraVelmo(OrigenImpresion::Velmo))
        Interfaz().ImprimeFichaTecnica(a->datos, a->accesorios);
}

void TCatalogoBrenhart::ExportaFichaReferenciaRTF(const std::string& referencia)
{
    const auto a = ArticuloDeReferencia(referencia);
    if (!a)
        return;
    if (Interfaz().ExportaFichaTecnicaRTF(a->datos, a->accesorios) != 0)
        plataforma::CajaMensaje(TextoIdioma(340), TextoIdioma(1), plataforma::MB_OK | plataforma::MB_TOPMOST);
}

void TCatalogoBrenhart::ImprimePresupuestoProyecto(const std::string& parametros, OrigenImpresion origen)
{
    const PresupuestoProyecto p = LineasPresupuestoProyecto();
    if (PonImpresoraVelmo(origen))
        Interfaz().ImprimePresupuesto(p.articulos, p.accesorios, parametros, p.total);
}

void TCatalogoBrenhart::ExportaPresupuestoProyecto(const std::string& parametros)
{
    const int fe = Digito(parametros, "FE=");
    std::string fichero;
    const size_t pp = parametros.find("PP=");
    if (pp != std::string::npos && parametros.compare(pp + 3, 1, "1") == 0) {
        plataforma::PeticionFichero peticion;
        const size_t pr = parametros.find("PR=");
        const std::string nombre = pr == std::string::npos ? "Velmo" : parametros.substr(pr + 3);
        const char* extension = fe == 0 ? ".bc3" : fe == 1 ? ".txt" : fe == 2 ? ".rtf" : nullptr;
        if (extension) {
            peticion.nombreInicial = nombre + extension;
            // The file's own type, as the export dialog offers it, rather than every file.
            peticion.filtros = {{std::string("*") + extension, std::string("*") + extension}};
        }
        const auto elegido = EligeFicheroPresupuesto(peticion);
        if (!elegido)
            return;
        fichero = elegido->string();
    }
    if (fe == -1 || fe == 0)
        Interfaz().MuestraExportacion(parametros, fichero);
    else if (fe == 1)
        Interfaz().ExportaPorReferencias(parametros, fichero);
    else if (fe == 2)
        ExportaPresupuestoProyectoRTF(parametros, fichero);
}

void TCatalogoBrenhart::ExportaPresupuestoProyectoRTF(const std::string& parametros, const std::string& fichero)
{
    const PresupuestoProyecto p = LineasPresupuestoProyecto();
    const int resultado = Interfaz().ExportaPresupuestoRTF(p.articulos, p.accesorios, parametros, p.total, fichero);
    const enlace::MensajesCatalogo& m = enlace::ObtenMensajesCatalogo();
    if (fichero.empty())
        EnviaMensaje(resultado == 0 ? m.presupuestoRTFOk : m.presupuestoRTFError);
    else if (resultado != 0)
        plataforma::CajaMensaje(TextoIdioma(354), TextoIdioma(353), plataforma::MB_OK);
}

void TCatalogoBrenhart::EnviaMensaje(unsigned mensaje, const std::optional<std::string>& texto)
{
    const auto destino = plataforma::BuscaVentana(enlace::kClaseVentanaOndix);
    if (!destino)
        return;
    plataforma::OpcionesEnvio opciones;
    opciones.abortarSiColgada = true;
    plataforma::EnviaMensaje(*destino, mensaje, texto.value_or(std::string()), opciones);
}

} // namespace catalogue
