// libFuzzer target: the reader must never crash, hang or read out of bounds,
// whatever bytes the drawing holds.
#include "dxf/ParserDXF.h"

#include <cstdint>
#include <cstdio>

namespace {

// Touches every text handed over, without the base reader's trace output.
class Silencioso : public dxf::ParserDXF {
public:
    using ParserDXF::ParserDXF;
    // Sum of the text lengths and counts received; no result depends on it.
    size_t total = 0;

    int InicioHeader() override { return 0; }
    int FinHeader() override { return 0; }
    int VariableHeader(const std::string& n, const std::string& v) override { return Suma(n.size() + v.size()); }
    int InicioTables() override { return 0; }
    int FinTables() override { return 0; }
    int Tabla(const std::string& n, const std::string& t) override { return Suma(n.size() + t.size()); }
    // A negative count becomes a large unsigned value, and the unsigned sum in Suma simply wraps,
    // so odd counts cause no signed overflow here.
    int InicioTablaLayer(int n) override { return Suma(static_cast<size_t>(n)); }
    int FinTablaLayer(int n) override { return Suma(static_cast<size_t>(n)); }
    int Capa(const dxf::RegistroCapa& c) override { return Suma(c.nombre.size() + c.tipoLinea.size()); }
    int InicioBlocks() override { return 0; }
    int FinBlocks() override { return 0; }
    int InicioEntities() override { return 0; }
    int FinEntities() override { return 0; }
    int Arco(const dxf::RegistroArco& a) override { return Suma(a.capa.size()); }
    int Circulo(const dxf::RegistroCirculo& c) override { return Suma(c.capa.size()); }
    int Linea(const dxf::RegistroLinea& l) override { return Suma(l.capa.size()); }
    int InicioLwPolyline() override { return 0; }
    int PuntoLwPolyline(const dxf::RegistroLwPolyline& p) override { return Suma(p.capa.size()); }
    int FinLwPolyline(const dxf::RegistroLwPolyline& p, int n) override { return Suma(p.capa.size() + n); }
    int Punto(const dxf::RegistroPunto& p) override { return Suma(p.capa.size()); }
    int InicioPolilinea() override { return 0; }
    int FinPolilinea(const dxf::RegistroPolilinea& p, int n) override { return Suma(p.capa.size() + n); }
    int Vertice(const dxf::RegistroVertice& v) override { return Suma(v.capa.size()); }

private:
    // Returns 0 so that the callbacks can add and answer in one expression; every callback of this
    // class therefore gives the reader the same answer.
    int Suma(size_t n)
    {
        total += n;
        return 0;
    }
};

} // namespace

// Runs one input from start to end: the bytes are opened as a read-only stream, a new reader is
// built on it, and the parse runs only if the reader starts with state 0. The const_cast is needed
// because fmemopen takes a non-const pointer, though mode "rb" writes nothing to it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam)
{
    // An empty stream cannot be opened in memory: it stands for a missing file.
    std::FILE* f = tam ? fmemopen(const_cast<uint8_t*>(datos), tam, "rb") : nullptr;
    // The reader is local, so no parsing state of its own passes from one input to the next in the
    // same process.
    Silencioso lector(f);
    if (lector.Estado() == 0)
        lector.Analiza();
    // Asked again after the parse so that this call is exercised on whatever state the input left;
    // its value is not used.
    lector.Estado();
    return 0;
}
