/*
 * Adds up the light that a plan's items give at a point. In the fast way the constructor resolves
 * each item's product, flux, orientation and photometric data, and Aporte then only reads them; in
 * the plain way Aporte passes everything to IluminanciaLuminaria. Items and raster are referred
 * to, not copied, so plan and raster must outlive the evaluator.
 */
#include "calculation/Evaluador.h"

#include "calculation/LuzLuminaria.h"
#include "projectdb/BaseProductos.h"

namespace calculation {

struct Evaluador::Preparado {
    Falta falta = Falta::kNinguna;
    double flujo = 0;
    const FotometriaMemoria* foto = nullptr;
    detalle::Orientacion orientacion{};
};

// Defined here because destroying preparados_ needs the complete Preparado type.
Evaluador::~Evaluador() = default;

Evaluador::Evaluador(const common::Plano& plano, const Trazador& trazador, const CarpetasFotometria& carpetas,
                     bool rapido)
    : trazador_(trazador),
      carpetas_(carpetas),
      factorMantenimiento_(plano.objetivos ? plano.objetivos->factorMantenimiento : -1.0),
      rapido_(rapido),
      items_(ItemsCalculables(plano))
{
    if (!rapido_)
        return;
    // Shares its index with items_: entry i describes item i.
    preparados_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const common::ProductoColocado& item = *items_[i];
        Preparado& p = preparados_[i];
        p.orientacion = detalle::OrientacionDe(item.alfa, item.beta, item.gamma);
        std::optional<std::string> codigo = item.codigo;
        std::optional<std::string> referencia = item.referencia;
        const projectdb::Producto* producto = projectdb::BuscaProducto(codigo, referencia);
        if (!producto) {
            p.falta = Falta::kProducto;
            continue;
        }
        p.flujo = FlujoItem(*producto, item, factorMantenimiento_);
        const auto ruta = producto->FichTarve ? RutaDistribucionLuminosa(producto->FichTarve->c_str(), carpetas_)
                                              : std::nullopt;
        if (!ruta) {
            p.falta = Falta::kFotometria;
            continue;
        }
        // Items with the same path share one load, and a failed load is kept too, so it is not
        // retried. The map owns the data through pointers, so p.foto stays valid as entries are
        // added.
        auto& foto = fotometrias_[*ruta];
        if (!foto)
            foto = std::make_unique<FotometriaMemoria>(FotometriaMemoria::Carga(*ruta));
        if (foto->Estado() != 0)
            p.falta = Falta::kFotometria;
        else
            p.foto = foto.get();
    }
}

double Evaluador::Aporte(std::size_t i, double x, double y, double z, Falta* falta) const
{
    const common::ProductoColocado& item = *items_[i];
    if (!rapido_)
        return IluminanciaLuminaria(x, y, z, item, trazador_, factorMantenimiento_, carpetas_, falta);
    *falta = Falta::kNinguna;
    // Visibility comes before the missing references: an item that does not see the point adds 0
    // and reports nothing, even if its product was not found.
    if (!trazador_.HayVisibilidadRapida(x, y, item.x, item.y))
        return 0.0;
    const Preparado& p = preparados_[i];
    if (p.falta != Falta::kNinguna) {
        *falta = p.falta;
        return 0.0;
    }
    return detalle::Luz(x, y, z, item, p.orientacion, p.flujo,
                        [&p](double g, double c) { return p.foto->Valor(g, c); });
}

double Evaluador::Suma(double x, double y, double z, std::vector<Suceso>* sucesos) const
{
    double suma = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Falta falta = Falta::kNinguna;
        // Adding in item order matters, since another order could round to a different double.
        suma += Aporte(i, x, y, z, &falta);
        if (falta != Falta::kNinguna && sucesos)
            sucesos->push_back({static_cast<int>(i), falta});
    }
    return suma;
}

} // namespace calculation
