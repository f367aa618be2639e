/*
 * Holds the font state as plain values: the constructor fixes number, family and name, and the
 * setters change size, underline, weight, slant and colour afterwards. Nothing is written out
 * here; a reader takes the values through the getters.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

// One entry of an RTF document's font table, and the writer's current font.
class FuenteRTF {
public:
    FuenteRTF(uint32_t numero, std::string_view familia, std::string_view nombre);

    uint32_t Numero() const { return numero_; }
    const std::string& Familia() const { return familia_; }
    uint32_t JuegoCaracteres() const { return juego_; }
    uint32_t Paso() const { return paso_; }
    const std::string& Nombre() const { return nombre_; }
    uint32_t Tamano() const { return tamano_; } // half points
    uint32_t Color() const { return color_; }
    bool Subrayado() const { return subrayado_; }
    int32_t TipoSubrayado() const { return tipoSubrayado_; } // 0 word, 1 continuous, -1 none
    bool Negrita() const { return negrita_; }
    bool Cursiva() const { return cursiva_; }

    void PonTamano(double puntos);
    // Both underline setters write the same flag and kind, so the last call wins and false in
    // either one removes the underline.
    void PonSubrayado(bool si);
    void PonSubrayadoContinuo(bool si);
    void PonNegrita(bool si) { negrita_ = si; }
    void PonCursiva(bool si) { cursiva_ = si; }
    void PonColor(uint32_t indice) { color_ = indice; }

private:
    uint32_t numero_;
    std::string familia_;
    uint32_t juego_ = 0;
    uint32_t paso_ = 0;
    std::string nombre_;
    // 12 points, until PonTamano is called.
    uint32_t tamano_ = 24;
    uint32_t color_ = 1;
    bool subrayado_ = false;
    int32_t tipoSubrayado_ = 0;
    bool negrita_ = false;
    bool cursiva_ = false;
};

} // namespace reports
