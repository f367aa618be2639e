/*
 * Stands in for a drawing device in the report tests and keeps what is drawn in vectors instead of
 * painting it. Texts, rectangles and lines go to the three public lists in drawing order, and
 * tests read positions, fonts and strings back from there. Measures are computed from the selected
 * font, so the expected coordinates can be worked out by hand. Curves, polygons and regions leave
 * no trace.
 */
#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <string>
#include <vector>

// Records what is drawn, in logical units. Every character is as wide as the
// font is high (or the given percentage of it), lines are the font's height:
// measures follow the selected font.
class ContextoRegistro : public plataforma::ContextoDibujo {
public:
    // One text as drawn, with the alignment and font that were selected at that moment. Later font
    // changes do not alter it.
    struct Texto {
        int32_t x, y;
        std::string texto;
        unsigned alineacion;
        plataforma::FuenteLogica fuente;
    };
    std::vector<Texto> textos;
    std::vector<plataforma::Rectangulo> rectangulos;
    std::vector<std::pair<plataforma::Punto, plataforma::Punto>> lineas;
    // Width of a character as a percentage of the font's height. Lower it before printing when
    // texts must fit narrow columns: at 40, a font 25 high gives 10 units a character.
    int32_t anchoPorCiento = 100;

    // 254 dots to the inch is 10 to the millimetre, so a dot matches the tenth of a millimetre of
    // the MM_LOMETRIC mode.
    double PuntosPorPulgadaX() const override { return 254; }
    double PuntosPorPulgadaY() const override { return 254; }
    void LineaA(int32_t x, int32_t y) override
    {
        // The start is the current position, so it must be stored before MueveA changes it.
        lineas.push_back({Posicion(), {x, y}});
        MueveA(x, y);
    }
    void Polilinea(const std::vector<plataforma::Punto>&) override {}
    void Poligono(const std::vector<plataforma::Punto>&) override {}
    void DibujaRectangulo(const plataforma::Rectangulo& r) override { rectangulos.push_back(r); }
    void Elipse(const plataforma::Rectangulo&) override {}
    void Arco(const plataforma::Rectangulo&, plataforma::Punto, plataforma::Punto) override {}
    void RellenaRectangulo(const plataforma::Rectangulo& r, const plataforma::Brocha&) override
    {
        // Filled rectangles share the list with outlined ones, so a test that counts rectangles
        // counts both.
        rectangulos.push_back(r);
    }
    void RellenaRegion(const plataforma::Region&, const plataforma::Brocha&) override {}
    void EnmarcaRegion(const plataforma::Region&, const plataforma::Brocha&, int32_t, int32_t) override {}
    void EscribeTexto(int32_t x, int32_t y, std::string_view t) override
    {
        textos.push_back({x, y, std::string(t), AlineacionTexto(), FuenteActual()});
    }
    // A negative height is the character height itself; zero or a positive one falls back to 10.
    int32_t Alto() const { return FuenteActual().alto < 0 ? -FuenteActual().alto : 10; }
    plataforma::Tamano MideTexto(std::string_view t) const override
    {
        int32_t n = 0;
        // Counts UTF-8 characters rather than bytes by passing over continuation bytes (10xxxxxx):
        // "nº" is three bytes but two characters.
        for (unsigned char c : t)
            n += (c & 0xC0) != 0x80;
        return {n * Alto() * anchoPorCiento / 100, Alto()};
    }
    plataforma::MetricasTexto Metricas() const override
    {
        // Ascent is four fifths of the height, rounded down, and descent is the rest, so the two
        // add up to the height: 25 gives 20 and 5.
        return {Alto(), Alto() * 4 / 5, Alto() - Alto() * 4 / 5, ' '};
    }

    // Returns the first text equal to the whole string, or null. The pointer goes into the vector,
    // so drawing more text or clearing the list can invalidate it.
    const Texto* Busca(std::string_view texto) const
    {
        for (const auto& t : textos)
            if (t.texto == texto)
                return &t;
        return nullptr;
    }
};
