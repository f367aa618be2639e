#include "planedit/PaletaProductos.h"

#include "projectdb/TramosProductos.h"

namespace planedit {

namespace {

// Its answers are the ones that start nothing: unchecked, disabled, zero units, and for the
// placement question the same empty answer as a dialog not closed with OK.
class PaletaNula final : public PaletaProductos {
public:
    void MuestraProducto(const common::ProductoColocado&) override {}
    void MarcaTramo(bool) override {}
    void ActivaTramo(bool) override {}
    void ActivaIndependiente(bool) override {}
    void MarcaIndependiente(bool) override {}
    void MarcaUbicacion(bool, bool) override {}
    void MuestraFin(bool) override {}
    int LeeUnidadesTramo() override { return 0; }
    void PonUnidadesTramo(int) override {}
    void PonCoordX(double) override {}
    void PonCoordY(double) override {}
    bool VerCobertura() const override { return false; }
    bool CoberturaActiva() const override { return false; }
    void PonVerCobertura(bool) override {}
    bool DistanciaCoberturaActiva() const override { return false; }
    bool Centralizada() const override { return false; }
    void EditarProductoUbicado() override {}
    void EditarTramoUbicado() override {}
    void VerFicha() override {}
    void DistanciaCobertura() override {}
    void EligeProducto() override {}
    void ActualizaPaleta() override {}
    std::optional<ModoUbicacion> PreguntaModoUbicacion() override { return std::nullopt; }
};

PaletaNula paletaNula;
PaletaProductos* paletaActual = nullptr;
EleccionProductos eleccion;

} // namespace

PaletaProductos& ObtenPaletaProductos()
{
    return paletaActual ? *paletaActual : paletaNula;
}

// The palette is not owned here. It must pass null before it is destroyed, or the next call would
// reach a dead object.
void PonPaletaProductos(PaletaProductos* paleta)
{
    paletaActual = paleta;
}

bool HayPaletaProductos()
{
    return paletaActual != nullptr;
}

EleccionProductos& Eleccion()
{
    return eleccion;
}

// The pointer leads into the shared choice, so it stops being valid when the choice is cleared.
const common::ProductoColocado* ProductoElegido()
{
    return eleccion.producto ? &*eleccion.producto : nullptr;
}

void PonProductoElegido(const common::ProductoColocado& producto)
{
    eleccion.producto = producto;
    ObtenPaletaProductos().ActualizaPaleta();
}

void QuitaProductoElegido()
{
    eleccion.producto.reset();
    eleccion.tramo.clear();
}

void PonTramoElegido(const std::string& tramo)
{
    // A strip without a product clears the whole choice, so no earlier product stays on show under
    // the wrong strip.
    projectdb::Producto* p = projectdb::ProductoDeTramo(tramo);
    if (!p) {
        QuitaProductoElegido();
        ObtenPaletaProductos().ActualizaPaleta();
        return;
    }
    eleccion.tramo = tramo;
    common::ProductoColocado elegido;
    elegido.referencia = p->Referencia;
    elegido.codigo = p->Codigos;
    elegido.tipo = p->TipoDpVelmo;
    elegido.rotulo = p->ConRotulo != 0 ? 1 : 0;
    // The palette's position boxes show where the strip starts.
    if (projectdb::VerticeTramo v; projectdb::PrimerVerticeTramo(tramo, v) == 0) {
        elegido.x = v.X;
        elegido.y = v.Y;
    }
    elegido.z = projectdb::ObtenAlturaTramo(tramo);
    // Stored before the refresh below, and the units are set after it.
    eleccion.producto = elegido;
    PaletaProductos& paleta = ObtenPaletaProductos();
    paleta.ActualizaPaleta();
    // The units box holds the strip's own count, which a later edit of the strip reads.
    if (projectdb::TModuloDatos* m = projectdb::ModuloDatos())
        paleta.PonUnidadesTramo(m->UnidadesTramo(tramo));
}

} // namespace planedit
