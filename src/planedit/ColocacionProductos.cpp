// Placing, orienting, mounting, moving and deleting products, and giving them another
// catalogue product. Each change goes to the database and the exchange file before the
// plan list, and a refused step leaves the plan, the rows and both counts as they were.
#include "planedit/TFormVenProductos.h"

#include "calculation/Calculo.h"
#include "calculation/ContextoActual.h"
#include "common/EspacioTrabajo.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/CalculoPlano.h"
#include "planedit/PaletaProductos.h"
#include "planedit/base/AreaTrabajo.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "planedit/base/PuntosSeguridad.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/Contadores.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/TramosProductos.h"

#include <QCursor>

#include <cmath>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;
using common::ProductoColocado;
using projectdb::Texto;

namespace {

std::filesystem::path FicheroIntercambio()
{
    return common::ObtenDirTemp() / projectdb::kFicheroReferencias;
}

// The search works on copies, so the placed product keeps its own code and reference whatever
// happens to them. Null means the product base has no such product.
projectdb::Producto* ProductoDe(const ProductoColocado& p)
{
    Texto codigo = p.codigo, referencia = p.referencia;
    return projectdb::BuscaProducto(codigo, referencia);
}

bool Calculable(const ProductoColocado& p)
{
    return projectdb::EsColocadoCalculable(&p);
}

// A missing code is passed as a null pointer rather than as an empty string. IniciaColocacion
// takes 0 to mean there is no coverage to work out.
int TipoCalculoDe(const ProductoColocado& p)
{
    std::string referencia = p.referencia;
    std::optional<std::string> codigo = p.codigo;
    return projectdb::TipoCalculoProducto(codigo ? &*codigo : nullptr, &referencia);
}

// Decides whether a product may be turned or moved between ceiling and wall; like TipoCalculoDe,
// it passes a missing code as null.
bool Orientable(const ProductoColocado& p)
{
    std::string referencia = p.referencia;
    std::optional<std::string> codigo = p.codigo;
    return codigo ? projectdb::EsPuntualProducto(&*codigo, &referencia)
                  : projectdb::EsPuntualProducto(nullptr, &referencia);
}

void Aviso(int id, int titulo, unsigned estilo = plataforma::MB_ICONEXCLAMATION)
{
    plataforma::CajaMensaje(common::TextoPorId(id), common::TextoPorId(titulo), estilo);
}

} // namespace

void TFormVenProductos::AvisoBaseDatos(const std::string& titulo)
{
    // Text 512 is used as a format with two string arguments, the temporary directory and then the
    // database name, so every translation must keep both places in that order.
    const std::string texto =
        plataforma::FormatoC(common::TextoPorId(512).c_str(), common::ObtenDirTemp().string().c_str(),
                             projectdb::kNombreMdbProyecto);
    plataforma::CajaMensaje(texto, titulo, plataforma::MB_ICONEXCLAMATION);
}

void TFormVenProductos::HazActual(ProductoColocado* p)
{
    // copia_ holds the last accepted state of actual_, the one RestauraCopia goes back to, so the
    // two must change together. A null product leaves the old copy in place, which does no harm
    // because RestauraCopia checks actual_ first.
    actual_ = p;
    if (p)
        copia_ = *p;
    // The zone shown is the current product's, worked out once when it becomes current.
    if (p && ObtenPaletaProductos().VerCobertura() && Calculable(*p) && p->alfa == 0 && p->beta == 0)
        CalculaDistanciasCobertura(p->referencia, p->rotulo != 0, p->z, p->alfa, p->beta, 0.0);
}

void TFormVenProductos::CalculaDistanciasCobertura(const std::string& referencia, bool rotulo, double z, double alfa,
                                                   double beta, double gamma)
{
    // The qualifier is needed: without it the name would find this member itself and not the free
    // function that does the work.
    distancias_ = planedit::CalculaDistanciasCobertura(referencia, rotulo, z, alfa, beta, gamma);
}

void TFormVenProductos::CambiaVerCobertura(bool ver)
{
    const ProductoColocado* elegido = ProductoElegido();
    // In the other modes, such as a drag, the switch is ignored here: no distances are worked out
    // and nothing is repainted.
    if (!elegido || (modo_ != ModoInactivo && modo_ != ModoColocando && modo_ != ModoOrientacion))
        return;
    // Distances are refreshed only when the zone is switched on, and with all angles 0, whatever
    // the tilt of the chosen product.
    if (ver && projectdb::EsColocadoCalculable(elegido))
        CalculaDistanciasCobertura(elegido->referencia, elegido->rotulo != 0, elegido->z, 0.0, 0.0, 0.0);
    Repinta();
}

void TFormVenProductos::MuestraDistanciasCobertura()
{
    if (actual_)
        ObtenPaletaProductos().DistanciaCobertura();
}

void TFormVenProductos::RestauraCopia()
{
    // The whole record is overwritten, not just the field that failed, so accepted changes must
    // have been copied to copia_ beforehand.
    if (actual_)
        *actual_ = copia_;
}

// ---------------------------------------------------------------- placing

// A multiple selection gives way to placing; true when the window is idle.
bool TFormVenProductos::ReposoParaColocar()
{
    // Only a multiple selection is given up for placing. In any other busy mode the method changes
    // nothing and returns false, and the callers stop there.
    if (modo_ == ModoMultiple) {
        if (NumSeleccionMultiple() >= 2)
            VaciaSeleccionColocados();
        modo_ = ModoInactivo;
        Limpia();
        Repinta();
    }
    return modo_ == ModoInactivo;
}

// A chosen product that left the product base is no choice any more.
static bool ElegidoEnBase()
{
    // Callers must have checked that something is chosen, since the pointer is dereferenced
    // without a test.
    if (ProductoDe(*ProductoElegido()))
        return true;
    QuitaProductoElegido();
    ObtenPaletaProductos().ActualizaPaleta();
    ObtenPaletaProductos().MarcaUbicacion(false, true);
    return false;
}

void TFormVenProductos::ColocaProductoElegido()
{
    if (!ReposoParaColocar())
        return;
    PaletaProductos& paleta = ObtenPaletaProductos();
    const ProductoColocado* elegido = ProductoElegido();
    // With nothing chosen, this call ends at the palette's chooser; IniciaColocacion, in contrast,
    // goes on if the chooser leaves a choice.
    if (!elegido) {
        paleta.EligeProducto();
        return;
    }
    if (!ElegidoEnBase())
        return;
    // Only this kind of product can be placed either singly or as a span, so the others skip the
    // question.
    if (!projectdb::EsBaliza(elegido->tipo)) {
        IniciaColocacion();
        return;
    }
    const std::optional<ModoUbicacion> modo = paleta.PreguntaModoUbicacion();
    // No answer means the user backed out: the focus returns to the window and no mode is started.
    if (!modo) {
        setFocus();
        return;
    }
    if (modo->tramo)
        paleta.MarcaTramo(true);
    else
        paleta.MarcaIndependiente(true);
    if (modo->tramo)
        IniciaTramo();
    else
        IniciaColocacion();
}

void TFormVenProductos::IniciaColocacion()
{
    const Plano* plano = ObtenPlanoActual();
    if (!plano)
        return;
    // Read before anything else, because choosing a product below may take the pointer elsewhere;
    // the placing starts from where it was at the call.
    const QPoint puntero = mapFromGlobal(QCursor::pos());
    // Checked again for callers that start here directly. After ColocaProductoElegido the window
    // is already idle and the call has no further effect.
    if (!ReposoParaColocar())
        return;
    PaletaProductos& paleta = ObtenPaletaProductos();
    if (!ProductoElegido()) {
        paleta.EligeProducto();
        if (!ProductoElegido())
            return;
    }
    if (!ElegidoEnBase())
        return;
    // A reference to the choice itself, so the position written below belongs to the chosen
    // product and not to a copy.
    ProductoColocado& elegido = *Eleccion().producto;
    elegido.x = common::PixelAMundoX(plano, puntero.x());
    elegido.y = common::PixelAMundoY(plano, puntero.y());
    if (paleta.VerCobertura() && TipoCalculoDe(elegido) != 0)
        CalculaDistanciasCobertura(elegido.referencia, elegido.rotulo != 0, elegido.z, 0.0, 0.0, 0.0);
    // With a current product, placing shows the distance from it to the pointer. From (1, 2) to
    // (4, 6) the hint reads 5.00 m. Both ends are kept in metres and in pixels.
    if (actual_) {
        x0_ = actual_->x;
        y0_ = actual_->y;
        x1_ = elegido.x;
        y1_ = elegido.y;
        pix0_ = {common::MundoAPixelX(plano, x0_), common::MundoAPixelY(plano, y0_)};
        pix1_ = {puntero.x(), puntero.y()};
        MuestraPista(plataforma::FormatoC("%.2lf m.", std::hypot(x1_ - x0_, y1_ - y0_)));
    }
    modo_ = ModoColocando;
    repintadoColocando_ = false;
    paleta.MarcaUbicacion(true, true);
    PonAvisoId(69);
    paleta.ActivaTramo(false);
    setFocus();
    // The paint draws the duplication line of mode 3.
    Repinta();
}

void TFormVenProductos::ColocaEn(int x, int y)
{
    // On a refusal the mode stays as it was, so the user can try another spot without starting
    // again.
    ProductoColocado* nuevo = ColocaProducto(x, y);
    if (!nuevo)
        return;
    Plano* plano = ObtenPlanoActual();
    plano->numProductos = static_cast<uint16_t>(plano->productos.NumElementosLista());
    // The former current product leaves the selection but stays in the plan; the new one then
    // takes its place in both roles.
    if (actual_) {
        seleccion_.QuitaDeLista(actual_);
        actual_ = nullptr;
    }
    HazActual(nuevo);
    AnadeSeleccionColocado(nuevo);
    modo_ = ModoInactivo;
    PonAvisoId(72);
    PaletaProductos& paleta = ObtenPaletaProductos();
    paleta.MarcaUbicacion(false, true);
    PonProductoElegido(*nuevo);
    paleta.ActivaTramo(false);
    // A wall product needs a direction, so turning starts at once. This has to follow HazActual,
    // because IniciaOrientacion works on actual_, and the change to the idle mode, which would
    // otherwise cancel it.
    if (Orientable(*nuevo) && nuevo->alfa == common::AlfaPared)
        IniciaOrientacion();
    common::MarcaPlanoModificado();
    RecargaProductosPresel();
    // Products that take no part in the calculation leave the grids and safety points valid.
    if (Calculable(*nuevo))
        RecalculaPlano();
    Repinta();
}

// Copies the chosen product to the pixel given and enters it in the exchange file, the database
// and the plan. Null means refused; on success the pointer refers to a product the plan owns.
ProductoColocado* TFormVenProductos::ColocaProducto(int px, int py)
{
    Plano* plano = ObtenPlanoActual();
    const ProductoColocado* elegido = ProductoElegido();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    if (!plano || !elegido || !modulo)
        return nullptr;
    const double x = common::PixelAMundoX(plano, px);
    const double y = common::PixelAMundoY(plano, py);
    // The spot is tested only for products that count in the calculation and only when there is a
    // raster to ask. This comes before any write, so a refusal here has nothing to undo.
    if (Trazador() && Calculable(*elegido) && !ColorEnTrazador(x, y)) {
        plataforma::Pitido(plataforma::MB_ICONASTERISK);
        Aviso(68, 67);
        return nullptr;
    }
    std::unique_ptr<ProductoColocado> nuevo = common::CreaProductoColocado();
    if (!nuevo)
        return nullptr;
    // The copy of the chosen product overwrites every field, so the fresh identifier is saved
    // first and put back afterwards; without this the new product would share the identifier of
    // the chosen one.
    const std::string id = nuevo->id;
    *nuevo = *elegido;
    nuevo->x = x;
    nuevo->y = y;
    nuevo->id = id;

    // The exchange file first, then the database in a transaction confirmed only when
    // the plan takes the product too; a count raised in the file is lowered again.
    const std::filesystem::path dbf = FicheroIntercambio();
    const bool dbfHecho = projectdb::SumaUtilizadasDbf(*modulo, dbf, nuevo->referencia, 1, nuevo->codigo) == 0;
    projectdb::TransaccionOperacion t(modulo->Bd());
    const bool bdHecha = dbfHecho && modulo->InsertaColocado(nuevo.get(), plano) == 0;
    if (!dbfHecho || !bdHecha) {
        // Only a count that was really raised is lowered; if the file refused, the database was
        // not tried at all.
        if (dbfHecho)
            projectdb::RestaUtilizadasDbf(*modulo, dbf, nuevo->referencia, 1, nuevo->codigo);
        plataforma::Pitido(plataforma::MB_ICONHAND);
        Aviso(75, 67);
        return nullptr;
    }
    // Taken before the ownership moves to the plan, because the unique_ptr is empty from then on
    // and the caller needs the pointer.
    ProductoColocado* p = nuevo.get();
    if (common::InsertaProductoPlano(std::move(nuevo)) != 0) {
        projectdb::RestaUtilizadasDbf(*modulo, dbf, p->referencia, 1, p->codigo);
        return nullptr;
    }
    // Confirmed last, once the plan has accepted the product, so the row cannot outlive a refused
    // insertion.
    t.Confirma();
    return p;
}

// ---------------------------------------------------------------- orientation

void TFormVenProductos::IniciaOrientacion()
{
    if (!actual_)
        return;
    if (Orientable(*actual_)) {
        modo_ = ModoOrientacion;
        PonAvisoId(70);
        // The paint shows the current product in the orientation colour in mode 4.
        Repinta();
    } else {
        // The mode is left alone for a product that cannot be turned; only the prompt goes back to
        // the resting one.
        Aviso(478, 21);
        PonAvisoId(72);
    }
}

void TFormVenProductos::FinOrientacion()
{
    Plano* plano = ObtenPlanoActual();
    // The capture is dropped first, since a failure below opens a message box that needs the
    // mouse.
    releaseMouse();
    if (actual_ && plano) {
        projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
        // Here 1 means success, while InsertaColocado and BorraColocado report it with 0; mixing
        // them up would reverse the error handling.
        if (!modulo || modulo->ActualizaColocado(actual_, plano) != 1) {
            RestauraCopia();
            AvisoBaseDatos(common::TextoPorId(21));
        } else {
            // The copy moves forward only after the row is written, so a later refusal returns to
            // this direction.
            copia_ = *actual_;
            if (Calculable(*actual_))
                RecalculaPlano();
            plano->modificado = 1;
        }
    }
    modo_ = ModoInactivo;
    Limpia();
    PonAvisoId(72);
    Repinta();
}

// ---------------------------------------------------------------- ceiling and wall

// The product's alfa written at once; the former one back when the row refuses it.
static int EscribeAlfa(ProductoColocado* p, double alfa)
{
    Plano* plano = ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    // The row is written from the product itself, so memory has to change first and the old angle
    // is kept for a refusal. copia_ is not touched here: callers that change actual_ update it.
    const double antes = p->alfa;
    p->alfa = alfa;
    if (!plano || !modulo || modulo->ActualizaColocado(p, plano) != 1) {
        p->alfa = antes;
        return -1;
    }
    plano->modificado = 1;
    return 0;
}

void TFormVenProductos::PonEnTecho()
{
    if (actual_ && actual_->alfa != 0.0) {
        if (EscribeAlfa(actual_, 0.0) == 0) {
            copia_ = *actual_;
            RecalculaPlano();
        } else {
            RestauraCopia();
            AvisoBaseDatos(common::TextoPorId(21));
        }
        // The choice follows the current product after success and after refusal alike, with
        // whatever mounting it ended up with.
        PonProductoElegido(*actual_);
    }
    Repinta();
}

void TFormVenProductos::PonEnPared()
{
    // A product already on a wall is left as it is, and turning does not start again.
    if (!actual_ || actual_->alfa == common::AlfaPared)
        return;
    // Written at once, as for a selection: the row never lags behind the memory.
    if (EscribeAlfa(actual_, common::AlfaPared) != 0) {
        RestauraCopia();
        AvisoBaseDatos(common::TextoPorId(21));
        Repinta();
        return;
    }
    // Updated before the turning starts: if FinOrientacion cannot write the direction, it goes
    // back to the wall mounting, which the row already has, and not to the ceiling.
    copia_ = *actual_;
    RecalculaPlano();
    PonProductoElegido(*actual_);
    IniciaOrientacion();
    Repinta();
}

// One orientable product to the ceiling (0) or to a wall: -1 when its row refused it.
int TFormVenProductos::PonColocadoEnAlfa(ProductoColocado* p, double alfa)
{
    // Null, a product that cannot be turned and one already at that angle all count as success and
    // return 0 without touching the database.
    int r = 0;
    if (p && Orientable(*p) && p->alfa != alfa) {
        r = EscribeAlfa(p, alfa);
        if (r != 0)
            AvisoBaseDatos(common::TextoPorId(21));
        else
            RecalculaPlano();
    }
    Repinta();
    return r;
}

int TFormVenProductos::PonColocadoEnTecho(ProductoColocado* p)
{
    return PonColocadoEnAlfa(p, 0.0);
}

int TFormVenProductos::PonColocadoEnPared(ProductoColocado* p)
{
    return PonColocadoEnAlfa(p, common::AlfaPared);
}

void TFormVenProductos::PonSeleccionadosEnAlfa(double alfa)
{
    // Each product is written on its own, so one refused row shows its message and the loop still
    // goes on to the rest.
    for (ProductoColocado& p : seleccion_)
        PonColocadoEnAlfa(&p, alfa);
    // The current product may have been among them, and PonColocadoEnAlfa does not update the
    // copy. Left stale, it would bring back the old angle at the next RestauraCopia.
    if (actual_)
        copia_ = *actual_;
    Repinta();
}

void TFormVenProductos::PonSeleccionadosEnTecho()
{
    PonSeleccionadosEnAlfa(0.0);
}

void TFormVenProductos::PonSeleccionadosEnPared()
{
    PonSeleccionadosEnAlfa(common::AlfaPared);
}

void TFormVenProductos::CambiaConexionCentral()
{
    Plano* plano = ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    if (!actual_ || actual_->tipo != projectdb::LuminariaCentralizada || !plano)
        return;
    actual_->centralizada = actual_->centralizada ? 0 : 1;
    // A missing data module takes the same path as a refused row, so the flag is turned back in
    // both cases.
    if (modulo && modulo->ActualizaColocado(actual_, plano) == 1) {
        copia_ = *actual_;
        PonProductoElegido(*actual_);
        RecalculaPlano();
        plano->modificado = 1;
        Repinta();
        repaint();
    } else {
        // Toggling a second time restores a flag of 0 or 1, as in 1, 0, 1.
        actual_->centralizada = actual_->centralizada ? 0 : 1;
        AvisoBaseDatos(common::TextoPorId(21));
    }
}

// ---------------------------------------------------------------- end of a move

void TFormVenProductos::FinMovimiento(int x, int y)
{
    Plano* plano = ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    x1_ = common::PixelAMundoX(plano, x);
    y1_ = common::PixelAMundoY(plano, y);
    // The shift is measured from where the drag began, and the same dx and dy serve the spans and
    // the other selected products.
    const double dx = x1_ - x0_, dy = y1_ - y0_;
    if (modulo && projectdb::NumTramosSeleccionados() > 0)
        modulo->DesplazaTramos(projectdb::ObtenSeleccionTramos(), dx, dy);
    bool calcula = false, bienColocados = true, falla = false;
    if (actual_ && modulo) {
        // The way back is taken from copia_, the last accepted position, rather than from the
        // product being changed.
        const double antesX = copia_.x, antesY = copia_.y;
        // In a span move the product keeps its offset from the pointer; otherwise it lands exactly
        // on it. Dragged from 2 to 5, a product at 2.3 ends at 5.3 in the first case and at 5 in
        // the second.
        if (modo_ == ModoMoviendoTramo) {
            actual_->x += dx;
            actual_->y += dy;
        } else {
            actual_->x = x1_;
            actual_->y = y1_;
        }
        if (modulo->ActualizaColocado(actual_, plano) != 1) {
            actual_->x = antesX;
            actual_->y = antesY;
            AvisoBaseDatos(common::TextoPorId(21));
            falla = true;
        } else if (Calculable(*actual_)) {
            calcula = true;
            bienColocados = ColorEnTrazador(actual_->x, actual_->y);
        }
    }
    // The rest of the selection follows only if the current product was written, so a refusal
    // there does not split the group.
    if (!falla && NumSeleccionMultiple() >= 2 && modulo) {
        for (ProductoColocado& q : seleccion_) {
            ProductoColocado* p = &q;
            // Already moved above; a second shift would put it twice as far.
            if (p == actual_)
                continue;
            p->x += dx;
            p->y += dy;
            if (modulo->ActualizaColocado(p, plano) != 1) {
                // Only the refused product goes back. Those written before it keep their new
                // place, and the loop ends so the message appears once.
                p->x -= dx;
                p->y -= dy;
                AvisoBaseDatos(common::TextoPorId(21));
                break;
            }
            if (Calculable(*p)) {
                calcula = true;
                // Once one product stands badly the answer stays false, so a group gives a single
                // warning.
                if (bienColocados)
                    bienColocados = ColorEnTrazador(p->x, p->y);
            }
        }
    }
    // Done once after all the moves, as a recalculation per product would repeat the work for
    // positions about to change.
    if (calcula)
        RecalculaPlano();
    // This is only a warning: the move stands. It must come before the selection is emptied,
    // because the count decides which text is shown.
    if (!bienColocados)
        Aviso(NumSeleccionMultiple() >= 2 ? 656 : 68, 67);
    VaciaSeleccion();
    FinArrastre();
}

void TFormVenProductos::FinMovimientoPto(int x, int y)
{
    Plano* plano = ObtenPlanoActual();
    x1_ = common::PixelAMundoX(plano, x);
    y1_ = common::PixelAMundoY(plano, y);
    MuevePtoSeleccionado(x1_ - x0_, y1_ - y0_);
    if (common::PuntoSeguridad* p = PtoSeguridadSeleccionado()) {
        calculation::ContextoCalculo ctx = calculation::ContextoPlanoActual();
        // Moving a point leaves the products' light as it was, so only this point is worked out
        // again and the grids stay valid.
        calculation::CalculaPuntoSeguridad(ctx, p);
        // As with products, the warning does not undo the move; the point's type picks the text.
        if (Trazador() && !ColorEnTrazador(p->x, p->y))
            Aviso(p->tipo == 3 ? 475 : p->tipo == 2 ? 476 : 392, 22);
    }
    // Kept until here because p was obtained through the selection.
    DeseleccionaPtosSeguridad();
    FinArrastre();
}

// Every drag ends the same way: plan modified, outline freed, idle, capture released.
void TFormVenProductos::FinArrastre()
{
    // The flag is set even if the drag left everything in its old place.
    if (Plano* plano = ObtenPlanoActual())
        plano->modificado = 1;
    contorno_.clear();
    Limpia();
    modo_ = ModoInactivo;
    releaseMouse();
    Repinta();
}

// ---------------------------------------------------------------- deleting

void TFormVenProductos::BorraSeleccionados()
{
    if (modo_ == ModoMoviendo)
        return;
    const int n = NumSeleccionados();
    if (n == 0)
        return;
    if (plataforma::CajaMensaje(common::TextoPorId(n == 1 ? 655 : 654), common::TextoPorId(22),
                                plataforma::MB_YESNO | plataforma::MB_ICONQUESTION) == plataforma::IDNO)
        return;
    Plano* plano = ObtenPlanoActual();
    bool borrado = false, calcula = false, falla = false;
    auto borra = [&](ProductoColocado* p) {
        // Taken out of the selection before the plan drops the product, so seleccion_ does not
        // keep a pointer to it. It also shortens the list the loop below runs on.
        seleccion_.QuitaDeLista(p);
        // Asked before the deletion, because the product must not be read afterwards; the later
        // comparison with actual_ uses the address alone.
        const bool calculable = Calculable(*p);
        if (BorraProductoColocado(p) != 0) {
            falla = true;
            return;
        }
        borrado = true;
        calcula |= calculable;
        // Clearing it also keeps the step after the loop from deleting the same product twice.
        if (p == actual_)
            actual_ = nullptr;
    };
    if (modo_ == ModoMultiple && NumSeleccionMultiple() >= 2)
        while (!falla && !seleccion_.Vacia())
            borra(seleccion_.PrimeroLista());
    if (!falla && actual_)
        borra(actual_);
    // Spans come last and are skipped if a product could not be deleted.
    while (!falla && projectdb::NumTramosSeleccionados() > 0) {
        const std::string tramo = projectdb::PrimerTramoSeleccionado();
        if (projectdb::BorraTramoDePlano(plano->id, tramo) != 0) {
            AvisoBaseDatos(common::TextoPorId(21));
            break;
        }
        borrado = true;
        // Toggles the deleted span out of the selection; without it the loop would get the same
        // span again.
        projectdb::CambiaSeleccionTramo(tramo);
    }
    // With nothing deleted the plan is not marked and the mode stays. After a partial failure the
    // steps below still run, for what did go.
    if (!borrado)
        return;
    common::MarcaPlanoModificado();
    if (calcula)
        RecalculaPlano();
    modo_ = ModoInactivo;
    Limpia();
    RecargaProductosPresel();
    Repinta();
}

int TFormVenProductos::BorraProductoColocado(ProductoColocado* p)
{
    Plano* plano = ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    if (!plano || !p || !plano->productos.EstaEnLista(p) || !modulo)
        return 0;
    const std::filesystem::path dbf = FicheroIntercambio();
    const int resta = projectdb::RestaUtilizadasDbf(*modulo, dbf, p->referencia, 1, p->codigo);
    // Only -1 stops the deletion. Any other nonzero result goes on without a lowered count, which
    // is why the undo steps below ask for resta == 0.
    if (resta == -1) {
        plataforma::Pitido(plataforma::MB_ICONHAND);
        Aviso(71, 67);
        return -1;
    }
    int r = 0;
    projectdb::TransaccionOperacion t(modulo->Bd());
    int borrado;
    try {
        borrado = modulo->BorraColocado(p, plano);
    } catch (const plataforma::ErrorBD&) {
        // An exception skips the normal undo, so the file's count is raised here before the error
        // travels on; the transaction was not confirmed.
        if (resta == 0)
            projectdb::SumaUtilizadasDbf(*modulo, dbf, p->referencia, 1, p->codigo);
        throw;
    }
    if (borrado != 0) {
        // The count lowered in the file goes back up.
        if (resta == 0)
            projectdb::SumaUtilizadasDbf(*modulo, dbf, p->referencia, 1, p->codigo);
        plataforma::Pitido(plataforma::MB_ICONHAND);
        AvisoBaseDatos(common::TextoPorId(21));
        r = -1;
    } else {
        // The row goes first and the list entry last, so a refused deletion leaves the product in
        // the plan.
        t.Confirma();
        plano->productos.QuitaDeLista(p);
    }
    // Taken from the list itself rather than decremented, so it is right after a refusal too.
    plano->numProductos = static_cast<uint16_t>(plano->productos.NumElementosLista());
    return r;
}

// ---------------------------------------------------------------- another product

int TFormVenProductos::CambiaReferenciaColocado(ProductoColocado* p, const Texto& codigos, const Texto& referencia)
{
    Plano* plano = ObtenPlanoActual();
    projectdb::TModuloDatos* modulo = projectdb::ModuloDatos();
    // The search gets copies; the steps below pass on the code and reference exactly as the caller
    // gave them.
    Texto c = codigos, r = referencia;
    if (!p || !plano || !modulo || !projectdb::BuscaProducto(c, r))
        return -1;
    const std::filesystem::path dbf = FicheroIntercambio();
    // The undo steps need the former code and reference, which can no longer be relied on in p
    // once the change has been tried.
    const ProductoColocado antes = *p;
    // Stricter than deleting: any nonzero result ends the change here, before anything else has
    // been written.
    if (const int resta = projectdb::RestaUtilizadasDbf(*modulo, dbf, antes.referencia, 1, antes.codigo); resta != 0) {
        static constexpr const char* kTextos[] = {
            "Error decrementando cuenta.Parámetro incorrecto",
            "Error decrementando cuenta.Error abriendo la base de datos",
            "Error decrementando cuenta.El núm. a decrementar es mayor que el núm. almacenado",
            "Error decrementando cuenta.Error modificando la base de datos",
        };
        // The code becomes an index into the four texts: -1 gives 0, -3 gives 2, and anything
        // below -4 stays on the last one.
        const int i = std::clamp(-resta, 1, 4) - 1;
        plataforma::CajaMensaje(kTextos[i], "", plataforma::MB_OK);
        return -1;
    }
    const std::string nuevaRef = referencia.value_or("");
    if (projectdb::SumaUtilizadasDbf(*modulo, dbf, nuevaRef, 1, codigos) != 0) {
        // The old product's count was already lowered, so it goes back up before leaving.
        projectdb::SumaUtilizadasDbf(*modulo, dbf, antes.referencia, 1, antes.codigo);
        Aviso(56, 49);
        return -1;
    }
    if (modulo->CambiaProductoColocado(p, plano, codigos, referencia) != 1) {
        // Both counts were changed by now, so both are undone: the new product loses one and the
        // old one regains it.
        projectdb::RestaUtilizadasDbf(*modulo, dbf, nuevaRef, 1, codigos);
        projectdb::SumaUtilizadasDbf(*modulo, dbf, antes.referencia, 1, antes.codigo);
        AvisoBaseDatos(common::TextoPorId(49));
        return -1;
    }
    // The copy must carry the new product, or a later RestauraCopia would bring the old one back
    // in memory alone.
    if (p == actual_)
        copia_ = *p;
    common::MarcaPlanoModificado();
    InvalidaTramasPlano();
    // With a selection, the safety points wait: CambiaReferenciaSeleccionados recalculates them
    // once after its loop and not for each product.
    if (seleccion_.Vacia())
        RecalculaPtosSeguridad();
    RecargaProductosPresel();
    return 0;
}

int TFormVenProductos::CambiaReferenciaSeleccionados(const Texto& codigos, const Texto& referencia)
{
    Texto c = codigos, r = referencia;
    // Looked up before the loop, so an unknown product is refused without touching any of the
    // selection.
    if (!projectdb::BuscaProducto(c, r))
        return -1;
    bool alguno = false, falla = false;
    // EnesimoLista is called with positions from 1 up to the count, not from 0.
    for (int i = 1; i <= seleccion_.NumElementosLista(); ++i) {
        if (CambiaReferenciaColocado(seleccion_.EnesimoLista(i), codigos, referencia) != 0) {
            falla = true;
            break;
        }
        alguno = true;
    }
    // Products changed before a refusal keep their new reference, so the plan is marked and
    // recalculated even when the result is -1.
    if (alguno) {
        common::MarcaPlanoModificado();
        RecalculaPlano();
        RecargaProductosPresel();
    }
    return falla ? -1 : 0;
}

} // namespace planedit
