#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"

#include <map>
#include <string>
#include <unordered_map>
#include <variant>

namespace plataforma {

// Little-endian record bytes.
class BytesLE {
public:
    void U16(uint32_t v);
    void I16(int32_t v);
    void U32(uint32_t v);
    void I32(int32_t v);
    void Bytes(std::string_view b) { s_.append(b); }
    void PonU32(size_t pos, uint32_t v);
    size_t Tamano() const { return s_.size(); }
    const std::string& Texto() const { return s_; }
    std::string& Texto() { return s_; }

private:
    std::string s_;
};

// What the metafile recorders share: a context at 96 dots per inch that records
// instead of painting. Pens, brushes and fonts become objects created once per value
// and selected on each change; fills and frames of rectangles and regions become
// polygons; a clipping region becomes its bounding rectangle.
class Grabador : public ContextoDibujo {
public:
    double PuntosPorPulgadaX() const override { return 96.0; }
    double PuntosPorPulgadaY() const override { return 96.0; }

    Pluma PonPluma(const Pluma& p) override;
    Brocha PonBrocha(const Brocha& b) override;
    FuenteLogica PonFuente(const FuenteLogica& f) override;
    void RellenaRectangulo(const Rectangulo& r, const Brocha& b) override;
    void RellenaRegion(const Region& region, const Brocha& b) override;
    void SeleccionaRecorte(const Region* region) override;

protected:
    using Objeto = std::variant<Pluma, Brocha, FuenteLogica>;
    // Index of the object with this value, creating it first when new.
    uint32_t IndiceObjeto(const Objeto& o);
    size_t NumeroObjetos() const { return objetos_.size(); }

    virtual void CreaObjeto(const Objeto& o, uint32_t indice) = 0;
    virtual void SeleccionaObjeto(uint32_t indice) = 0;
    virtual void RecorteRectangulo(const Rectangulo& r) = 0;
    // Back to no clipping. A standard metafile has no record for it: nothing is written.
    virtual void QuitaRecorte() {}

    // Device bounds of what was drawn (for the header of enhanced metafiles).
    void Incluye(Punto logico);
    void Incluye(const std::vector<Punto>& logicos);
    // The whole box of a text written at (x, y) with the current font and alignment.
    void IncluyeTexto(int32_t x, int32_t y, std::string_view texto);
    bool HayLimites() const { return hayLimites_; }
    const Rectangulo& Limites() const { return limites_; }
    // Advance of each character of a text in logical units, justification included.
    std::vector<int32_t> Avances(const std::u16string& texto) const;
    uint32_t PrimerIndice() const { return primerIndice_; }
    void PonPrimerIndice(uint32_t i) { primerIndice_ = i; }

private:
    void IncluyeDispositivo(Punto d);

    std::vector<Objeto> objetos_;
    // Positions in objetos_ by a key of some of the value's fields: a drawing of a few
    // hundred greys looked through all of them for each pen and brush.
    std::unordered_multimap<uint64_t, size_t> posiciones_;
    uint32_t primerIndice_ = 0;
    bool hayLimites_ = false;
    Rectangulo limites_;
};

} // namespace plataforma
