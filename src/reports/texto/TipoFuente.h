#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <string_view>

namespace reports {

// A font described field by field, selected into a context and released again.
class TipoFuente {
public:
    // Proof quality and the given sizes.
    TipoFuente(std::string_view nombre, int32_t alto, int32_t ancho);
    explicit TipoFuente(std::string_view nombre);
    ~TipoFuente();
    TipoFuente(const TipoFuente&) = delete;
    TipoFuente& operator=(const TipoFuente&) = delete;

    void PonValoresDefecto();
    void Selecciona(plataforma::ContextoDibujo& dc);
    void Libera();
    void PonPeso(int32_t peso);
    void PonCursiva(uint8_t cursiva);
    void PonSubrayado(uint8_t subrayado);
    // Each value applies unless it has all bits set.
    void PonColores(plataforma::Color texto, plataforma::Color fondo, int32_t modoFondo);

    const plataforma::FuenteLogica& Descripcion() const { return lf_; }
    bool Seleccionada() const { return seleccionada_; }

private:
    void Reselecciona();

    plataforma::FuenteLogica lf_;
    bool seleccionada_ = false;
    plataforma::FuenteLogica anterior_;
    plataforma::ContextoDibujo* dc_ = nullptr;
};

} // namespace reports
