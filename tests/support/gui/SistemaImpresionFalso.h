#pragma once

#include "plataforma/impresion/SistemaImpresion.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// A print system for tests: the printers it knows, whether it answers, whether it takes
// jobs; every job it took is recorded with the PDF it was handed.
class SistemaImpresionFalso : public plataforma::SistemaImpresion {
public:
    struct Trabajo {
        plataforma::TrabajoImpresion datos;
        std::string pdf; // the bytes handed over
    };

    std::set<std::string> impresoras{"Laser"};
    std::string porDefecto;
    bool responde = true; // false: the service is down
    bool acepta = true;   // false: the queue refuses jobs
    std::string motivoRechazo = "not accepting jobs"; // empty: refused without a reason
    std::vector<Trabajo> trabajos;

    plataforma::EstadoImpresora Consulta(const std::string& impresora) override;
    std::string PorDefecto() override;
    bool Envia(const plataforma::TrabajoImpresion& trabajo, plataforma::FalloImpresion& fallo) override;
};

// Installs a SistemaImpresionFalso for the scope of the object and puts back the one
// that was there before.
class ImpresionFalsa {
public:
    ImpresionFalsa();
    ~ImpresionFalsa();
    ImpresionFalsa(const ImpresionFalsa&) = delete;
    ImpresionFalsa& operator=(const ImpresionFalsa&) = delete;

    SistemaImpresionFalso* operator->() { return falso_; }
    SistemaImpresionFalso& operator*() { return *falso_; }

private:
    SistemaImpresionFalso* falso_;
    std::unique_ptr<plataforma::SistemaImpresion> anterior_;
};
