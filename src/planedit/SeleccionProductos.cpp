// What a click, a box or the start of a drag selects in the product placement window,
// the prompts that report it and what the products palette follows of it.
#include "planedit/TFormVenProductos.h"

#include "calculation/Calculo.h"
#include "common/Geometria.h"
#include "common/ProyectoActual.h"
#include "common/Textos.h"
#include "planedit/PaletaProductos.h"
#include "planedit/base/PuntosSeguridad.h"
#include "planedit/base/Seleccion.h"
#include "plataforma/base/Numeros.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/TramosProductos.h"

#include <cmath>

namespace planedit {

using common::ObtenPlanoActual;
using common::Plano;
using common::ProductoColocado;

namespace {

// Decides what clicks, boxes and drags select among placed products, strips and safety items, and
// keeps the notice and the products palette in step. Selected products are held in seleccion_ as
// pointers into the plan, while selected strips are kept by projectdb; NumSeleccionados adds the
// two, and a finished click or box uses that total to choose between idle and multiple mode. Hits
// are tried on products first, then strips. InicioGesto turns the first move into a drag or a box,
// and PaletaFila applies the palette state that goes with each outcome.
bool EsBalizaElegida()
{
    const ProductoColocado* p = ProductoElegido();
    return p && projectdb::EsBaliza(p->tipo);
}

} // namespace

// Counts products only and reports a single one as 0. With one product and three strips selected
// it gives 0, while NumSeleccionados gives 4.
int TFormVenProductos::NumSeleccionMultiple() const
{
    const int n = seleccion_.NumElementosLista();
    return n >= 2 ? n : 0;
}

int TFormVenProductos::NumSeleccionados() const
{
    return seleccion_.NumElementosLista() + projectdb::NumTramosSeleccionados();
}

// Toggles membership and returns 1 if the product was added, 0 if it was taken out.
int TFormVenProductos::CambiaSeleccionColocado(ProductoColocado* p)
{
    if (seleccion_.EstaEnLista(p)) {
        seleccion_.QuitaDeLista(p);
        return 0;
    }
    seleccion_.InsertaFinalLista(p);
    return 1;
}

// Unlike the toggle, it leaves a product that is already in the list where it is, so it can be
// repeated without duplicates. The result is 1 only when something was added.
int TFormVenProductos::AnadeSeleccionColocado(ProductoColocado* p)
{
    if (!p || seleccion_.EstaEnLista(p))
        return 0;
    seleccion_.InsertaFinalLista(p);
    return 1;
}

void TFormVenProductos::VaciaSeleccionColocados()
{
    seleccion_.VaciaLista();
}

void TFormVenProductos::VaciaSeleccion()
{
    seleccion_.VaciaLista();
    // The current product is dropped with the list, so that it does not go on naming something no
    // longer selected.
    actual_ = nullptr;
    projectdb::NuevaSeleccionTramos();
}

void TFormVenProductos::DeseleccionaColocado()
{
    // This relies on actual_ being in the list: the toggle would add it if it were not.
    if (actual_)
        CambiaSeleccionColocado(actual_);
    actual_ = nullptr;
    Limpia();
    modo_ = ModoInactivo;
    ObtenPaletaProductos().ActualizaPaleta();
}

bool TFormVenProductos::ColocadoEnRect(const double* caja, const ProductoColocado* p)
{
    if (!caja || !p)
        return false;
    // The box runs left, top, right, bottom, with top the larger y, and its edges count as inside:
    // in 0, 10, 20, 5 a product at (20, 5) is taken and one at (10, 4) is not.
    return caja[0] <= p->x && p->x <= caja[2] && caja[3] <= p->y && p->y <= caja[1];
}

void TFormVenProductos::SeleccionaColocadosRect(const double caja[4])
{
    seleccion_.VaciaLista();
    actual_ = nullptr;
    // The loop goes by reference because the list stores the addresses of the plan's own products;
    // a copy's address would dangle.
    if (Plano* plano = ObtenPlanoActual())
        for (ProductoColocado& p : plano->productos)
            if (ColocadoEnRect(caja, &p))
                seleccion_.InsertaFinalLista(&p);
}

void TFormVenProductos::AmpliaSeleccionColocadosRect(const double caja[4])
{
    // Going through AnadeSeleccionColocado keeps products that were already selected; a toggle
    // would drop them.
    if (Plano* plano = ObtenPlanoActual())
        for (ProductoColocado& p : plano->productos)
            if (ColocadoEnRect(caja, &p))
                AnadeSeleccionColocado(&p);
}

double TFormVenProductos::DistanciaPixelColocado(int px, int py, const ProductoColocado& p) const
{
    const Plano* plano = ObtenPlanoActual();
    // The distance is measured in pixels, so the reach of a click on screen is the same at any
    // zoom. The plan must exist; ColocadoCercano checks that before calling.
    const double dx = px - common::MundoAPixelX(plano, p.x);
    const double dy = py - common::MundoAPixelY(plano, p.y);
    return std::sqrt(dx * dx + dy * dy);
}

ProductoColocado* TFormVenProductos::ColocadoCercano(int px, int py) const
{
    Plano* plano = ObtenPlanoActual();
    if (!plano)
        return nullptr;
    ProductoColocado* cercano = nullptr;
    double minima = 0.0;
    for (ProductoColocado& p : plano->productos) {
        const double d = DistanciaPixelColocado(px, py, p);
        // The first product is taken whatever its distance, so the initial 0.0 in minima is never
        // compared. On a tie the earlier product stays.
        if (!cercano || d < minima) {
            cercano = &p;
            minima = d;
        }
    }
    // The limit of 15 pixels is inclusive: offsets of 9 and 12 give exactly 15 and hit, while 10
    // and 12 give about 15.6 and miss.
    return cercano && minima <= 15.0 ? cercano : nullptr;
}

// Palette rows of the selection rules: what the chosen product becomes and the states
// of the strip and single-product choices.
void TFormVenProductos::PaletaFila(int fila, const ProductoColocado* p, const std::string& tramo)
{
    PaletaProductos& paleta = ObtenPaletaProductos();
    // Rows 4, 5 and 6 describe a product and row 7 a strip, with opposite marks. Row 5 differs
    // from 4 and 6 in leaving the enabled state of the single-product choice as it was. A null p
    // keeps the product already chosen.
    switch (fila) {
    case 1:
        paleta.ActivaTramo(true);
        paleta.ActivaIndependiente(true);
        break;
    case 2:
        paleta.ActivaTramo(false);
        paleta.ActivaIndependiente(true);
        paleta.MarcaIndependiente(true);
        break;
    case 3:
        paleta.ActivaTramo(EsBalizaElegida());
        paleta.ActivaIndependiente(true);
        break;
    case 4:
    case 6:
        if (p)
            PonProductoElegido(*p);
        paleta.MarcaTramo(false);
        paleta.ActivaTramo(false);
        paleta.ActivaIndependiente(true);
        paleta.MarcaIndependiente(true);
        break;
    case 5:
        if (p)
            PonProductoElegido(*p);
        paleta.MarcaTramo(false);
        paleta.ActivaTramo(false);
        paleta.MarcaIndependiente(true);
        break;
    case 7:
        PonTramoElegido(tramo);
        paleta.MarcaTramo(true);
        paleta.ActivaTramo(true);
        paleta.ActivaIndependiente(false);
        paleta.MarcaIndependiente(false);
        break;
    default:
        break;
    }
}

std::string TFormVenProductos::TramoEnPixel(int x, int y) const
{
    const Plano* plano = ObtenPlanoActual();
    std::string tramo;
    if (plano && projectdb::ModuloDatos())
        projectdb::BuscaTramoEnPunto(plano, common::PixelAMundoX(plano, x), common::PixelAMundoY(plano, y), tramo);
    // An empty name means no strip, whether nothing was hit or there is no plan or project
    // database; callers test only for that.
    return tramo;
}

// Left release in mode 1.
void TFormVenProductos::Clic(int x, int y)
{
    DeseleccionaPtosSeguridad();
    // Without shift the selection is emptied first, so the toggles below simply select; with shift
    // they add or remove the item clicked.
    if (!Modificadores(Qt::ShiftModifier))
        VaciaSeleccion();
    ProductoColocado* producto = ColocadoCercano(x, y);
    std::string tramo;
    if (producto) {
        CambiaSeleccionColocado(producto);
        // The current product is read from the list because it may not be the one clicked: with A
        // and B selected, a shift click on B leaves A.
        if (seleccion_.NumElementosLista() == 1)
            HazActual(seleccion_.PrimeroLista());
        else
            actual_ = nullptr;
    } else if (tramo = TramoEnPixel(x, y); !tramo.empty()) {
        projectdb::CambiaSeleccionTramo(tramo);
    }
    // Safety items are looked for only when no product or strip remains selected, so the two kinds
    // of selection do not mix.
    if (seleccion_.Vacia() && projectdb::NumTramosSeleccionados() == 0)
        if (common::PuntoSeguridad* p = PtoSeguridadEnPixel(x, y))
            SeleccionaPtoSeguridad(p);
    const int n = NumSeleccionados();
    if (n == 0) {
        const common::PuntoSeguridad* p = PtoSeguridadSeleccionado();
        if (!p)
            PonAviso("");
        else
            PonAvisoId(p->tipo == 2 ? 1148 : p->tipo == 3 ? 1149 : 1147);
        // With nothing placed selected, the palette goes back to the rules of the product chosen
        // in it.
        if (const ProductoColocado* elegido = ProductoElegido())
            PaletaFila(projectdb::EsBaliza(elegido->tipo) ? 1 : 2, nullptr, "");
    } else if (n == 1) {
        if (projectdb::NumTramosSeleccionados() == 1) {
            PonAvisoId(1141);
            PaletaFila(7, nullptr, projectdb::PrimerTramoSeleccionado());
        } else {
            PonAvisoId(72);
            if (actual_)
                PaletaFila(4, actual_, "");
        }
    } else {
        PonAvisoCuenta(258, n);
        // With several items the palette follows the one just clicked, even if that click took it
        // out of the selection.
        if (producto)
            PaletaFila(4, producto, "");
        else if (!tramo.empty())
            PaletaFila(7, nullptr, tramo);
    }
    modo_ = n >= 2 ? ModoMultiple : ModoInactivo;
    Repinta();
}

// Left release in mode 6 without a drag.
void TFormVenProductos::ClicMultiple(int x, int y)
{
    if (!Modificadores(Qt::ShiftModifier)) {
        actual_ = nullptr;
        seleccion_.VaciaLista();
        projectdb::NuevaSeleccionTramos();
    }
    if (ProductoColocado* producto = ColocadoCercano(x, y)) {
        const int n = seleccion_.NumElementosLista();
        // After a plain click the list is empty and actual_ is null, so the first half of the test
        // lets the clicked product in.
        if ((n == 0 && !actual_) || n >= 2)
            CambiaSeleccionColocado(producto);
    } else {
        if (const std::string tramo = TramoEnPixel(x, y); !tramo.empty())
            projectdb::CambiaSeleccionTramo(tramo);
    }
    modo_ = NumSeleccionados() >= 2 ? ModoMultiple : ModoInactivo;
    Repinta();
}

// Left release in mode 8.
void TFormVenProductos::Caja(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    x1_ = common::PixelAMundoX(plano, x);
    y1_ = common::PixelAMundoY(plano, y);
    const double caja[4] = {std::min(x0_, x1_), std::max(y0_, y1_), std::max(x0_, x1_), std::min(y0_, y1_)};
    // The strips get the same box in the same order of edges, so both kinds are tested against one
    // area.
    const projectdb::Rectangulo r{caja[0], caja[1], caja[2], caja[3]};
    DeseleccionaPtosSeguridad();
    if (Modificadores(Qt::ShiftModifier)) {
        AmpliaSeleccionColocadosRect(caja);
        projectdb::AmpliaSeleccionTramosRect(plano->id, r);
    } else {
        SeleccionaColocadosRect(caja);
        projectdb::SeleccionaTramosRect(plano->id, r);
    }
    const int n = NumSeleccionados();
    if (n == 0) {
        modo_ = ModoInactivo;
        if (ProductoElegido())
            PaletaFila(3, nullptr, "");
        Limpia();
    } else if (n == 1) {
        modo_ = ModoInactivo;
        if (!seleccion_.Vacia()) {
            // HazActual has to come before PaletaFila, which is handed actual_.
            HazActual(seleccion_.PrimeroLista());
            PaletaFila(5, actual_, "");
            PonAvisoId(72);
        } else {
            actual_ = nullptr;
            PaletaFila(7, nullptr, projectdb::PrimerTramoSeleccionado());
            PonAvisoId(1141);
        }
    } else {
        modo_ = ModoMultiple;
        // In a mixed selection a product takes precedence over the strips for the palette.
        if (!seleccion_.Vacia())
            PaletaFila(5, seleccion_.PrimeroLista(), "");
        else
            PaletaFila(7, nullptr, projectdb::PrimerTramoSeleccionado());
        PonAvisoCuenta(258, n);
    }
    Repinta();
}

// First move in mode 1: the item under the pointer decides the gesture.
void TFormVenProductos::InicioGesto(int x, int y)
{
    const Plano* plano = ObtenPlanoActual();
    pix0_ = pix1_ = {x, y};
    x0_ = x1_ = common::PixelAMundoX(plano, x);
    y0_ = y1_ = common::PixelAMundoY(plano, y);
    DeseleccionaPtosSeguridad();
    const bool shift = Modificadores(Qt::ShiftModifier);
    std::string tramo;
    if (ProductoColocado* producto = ColocadoCercano(x, y)) {
        // Dragging a product that is already selected keeps the rest, so the whole group goes
        // along. An unselected one replaces the selection unless shift is held.
        if (!shift && !seleccion_.EstaEnLista(producto)) {
            seleccion_.VaciaLista();
            projectdb::NuevaSeleccionTramos();
        }
        HazActual(producto);
        AnadeSeleccionColocado(producto);
        grabMouse();
        modo_ = ModoMoviendo;
        const int n = NumSeleccionados();
        if (n == 1) {
            PonAvisoId(73);
            PaletaFila(6, producto, "");
        } else {
            PonAvisoCuenta(1144, n);
        }
        // The dragged product is drawn in exclusive-or from here on.
        Repinta();
    } else if (tramo = TramoEnPixel(x, y); !tramo.empty()) {
        // A strip already selected is toggled off here so that the toggle below puts it back.
        // Either way it ends up selected, and the other items are dropped only when it was
        // unselected and shift is up.
        if (projectdb::TramoSeleccionado(tramo))
            projectdb::CambiaSeleccionTramo(tramo);
        else if (!shift) {
            VaciaSeleccion();
        }
        projectdb::CambiaSeleccionTramo(tramo);
        contorno_.clear();
        LeePolilineaTramo(tramo, contorno_);
        // The project database is present at this point, since TramoEnPixel gives an empty name
        // without it.
        unidadesContorno_ = projectdb::ModuloDatos()->UnidadesTramo(tramo);
        modo_ = ModoMoviendoTramo;
        grabMouse();
        const int n = NumSeleccionados();
        if (n == 1)
            PonAvisoId(1142);
        else
            PonAvisoCuenta(1144, n);
        PaletaFila(7, nullptr, projectdb::PrimerTramoSeleccionado());
        Repinta();
    } else if (common::PuntoSeguridad* p = PtoSeguridadEnPixel(x, y)) {
        VaciaSeleccion();
        // The drag begins only if the item could be selected; otherwise the mode stays as it was.
        if (SeleccionaPtoSeguridad(p)) {
            const auto marca = MarcaPtoSeguridad(8, *p);
            contorno_.assign(marca.begin(), marca.end());
            grabMouse();
            PonAvisoId(328);
            modo_ = ModoMoviendoPto;
        }
        Repinta();
    } else {
        // Nothing was hit, so a selection box begins. Caja later takes its first corner from x0_
        // and y0_, recorded at the top of this method.
        modo_ = ModoGoma;
        Repinta();
    }
}

} // namespace planedit
