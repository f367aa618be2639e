#pragma once

#include "calculation/Fotometria.h"
#include "calculation/Iluminancia.h"
#include "calculation/Trazador.h"
#include "common/Plano.h"

#include <map>
#include <memory>
#include <vector>

namespace calculation {

// Sums the light of the calculable items of a plan at a point. The plain way repeats the
// lookups of every item at every point; the fast way does them once (one product lookup
// per item, each photometric file read once into memory) and gives the same doubles.
// The fast way is safe to call from several threads at once.
class Evaluador {
public:
    struct Suceso {
        int item;
        Falta falta;
    };

    Evaluador(const common::Plano& plano, const Trazador& trazador, const CarpetasFotometria& carpetas, bool rapido);

    // Missing references met at this point go to *sucesos in item order.
    double Suma(double x, double y, double z, std::vector<Suceso>* sucesos) const;

    const std::vector<const common::ProductoColocado*>& Items() const { return items_; }
    bool Rapido() const { return rapido_; }

private:
    struct Preparado;
    double Aporte(std::size_t i, double x, double y, double z, Falta* falta) const;

    const Trazador& trazador_;
    CarpetasFotometria carpetas_;
    double factorMantenimiento_;
    bool rapido_;
    std::vector<const common::ProductoColocado*> items_;
    std::vector<Preparado> preparados_;
    std::map<std::filesystem::path, std::unique_ptr<FotometriaMemoria>> fotometrias_;

public:
    ~Evaluador();
};

} // namespace calculation
