// The product symbols of the BLOCKS section: one block for every name an insert of the
// drawing can use, drawn on layer "0" around the block's base point.
#include "dxf/EscritorDXF.h"

#include "projectdb/BaseProductos.h"

namespace dxf {

namespace {

constexpr double kAncho = 0.165;  // half the luminaire outline
constexpr double kAlto = 0.0475;
constexpr double kAlturaTexto = 0.05;

std::vector<PuntoDXF> Rectangulo(double margen)
{
    const double x = kAncho - margen, y = kAlto - margen;
    return {{-x, y}, {x, y}, {x, -y}, {-x, -y}, {-x, y}};
}

// The "REF<n>" part of a block name.
std::string Base(const std::string& nombre)
{
    return nombre.substr(0, nombre.find('_'));
}

int Combina(int a, int b)
{
    return a == 2 || b == 2 ? 2 : (a | b);
}

} // namespace

int EscritorDXF::BloqueSimbolo(const std::string& nombre)
{
    int f = CabeceraBloque(nombre);
    f |= Polilinea(Rectangulo(0), 0, "0", 0);
    if (TieneRot(nombre)) {
        f |= Polilinea(Rectangulo(0.005), 0, "0", 90);
        f |= Polilinea(Rectangulo(0.010), 0, "0", 90);
    }
    if (nombre.find("_ALFAP") != std::string::npos)
        f |= Polilinea({{0, kAlto}, {0, 0.33}}, 0, "0", 0);
    else if (nombre.find("_ALFAN") != std::string::npos)
        f |= Polilinea({{0, -kAlto}, {0, -0.33}}, 0, "0", 0);
    if (!EsCalculado(nombre)) {
        f |= Polilinea({{kAncho, kAlto}, {-kAncho, -kAlto}}, 0, "0", 10);
        f |= Polilinea({{-kAncho, kAlto}, {kAncho, -kAlto}}, 0, "0", 10);
    }
    f |= Texto(0, 0, kAlturaTexto, Base(nombre), "0", 0);
    f |= FinBloque();
    return f ? 1 : 0;
}

int EscritorDXF::BloqueAspa(const std::string& nombre)
{
    int f = CabeceraBloque(nombre);
    f |= Polilinea({{-0.055, -0.055}, {0.055, 0.055}}, 0, "0", 0);
    f |= Polilinea({{-0.055, 0.055}, {0.055, -0.055}}, 0, "0", 0);
    f |= Texto(0, -0.11, kAlturaTexto, Base(nombre), "0", 0);
    f |= FinBloque();
    return f ? 1 : 0;
}

int EscritorDXF::BloqueBaliza(const std::string& nombre)
{
    int f = CabeceraBloque(nombre);
    f |= Circulo(0, 0, 0, 0.05, "0", 0);
    f |= Texto(0, -0.1, kAlturaTexto, Base(nombre), "0", 0);
    f |= FinBloque();
    return f ? 1 : 0;
}

int EscritorDXF::BloquesAlfa(const std::string& nombre)
{
    int f = BloqueSimbolo(AnadeSufijoAlfa(nombre, 1.0));
    f |= BloqueSimbolo(AnadeSufijoAlfa(nombre, -1.0));
    return f ? 1 : 0;
}

int EscritorDXF::BloqueNoCalculado(const std::string& nombre)
{
    return BloqueSimbolo(AnadeSufijoNoCalc(nombre));
}

int EscritorDXF::BloquesLuminaria(const projectdb::Producto* producto, int n)
{
    const std::string base = NombreBloqueRef(producto, n);
    int f = 0;
    // The six without a sign, then the six with it unless the base carries it already.
    for (const std::string& nombre : TieneRot(base) ? std::vector{base} : std::vector{base, AnadeSufijoRot(base)}) {
        f |= BloqueSimbolo(nombre);
        f |= BloquesAlfa(nombre);
        f |= BloqueNoCalculado(nombre);
        f |= BloquesAlfa(AnadeSufijoNoCalc(nombre));
    }
    return f ? 1 : 0;
}

// Placed items of kind 1 and beacons never take part in the calculation and may carry
// a sign of their own: their inserts use the base name with _NOCALCEMER, with or
// without _ROT, so every one of these gets its block.
int EscritorDXF::BloquesSinCalculo(const std::string& base, int (EscritorDXF::*bloque)(const std::string&))
{
    int f = 0;
    for (const std::string& nombre : TieneRot(base) ? std::vector{base} : std::vector{base, AnadeSufijoRot(base)}) {
        f |= (this->*bloque)(nombre);
        f |= (this->*bloque)(AnadeSufijoNoCalc(nombre));
    }
    return f ? 1 : 0;
}

int EscritorDXF::BloquesBaliza(const projectdb::Producto* producto, int n)
{
    return BloquesSinCalculo(NombreBloqueRef(producto, n), &EscritorDXF::BloqueBaliza);
}

int EscritorDXF::BloquesAspa(const projectdb::Producto* producto, int n)
{
    return BloquesSinCalculo(NombreBloqueRef(producto, n), &EscritorDXF::BloqueAspa);
}

int EscritorDXF::EscribeBloquesProductos()
{
    // Items whose product is not in the base use the family numbered 0.
    int r = BloquesLuminaria(nullptr, 0);
    std::unique_ptr<projectdb::ListaProductosT> productos = projectdb::ProductosDelPlano();
    if (!productos)
        return 2;
    int n = 0;
    for (const projectdb::Producto& p : *productos) {
        ++n;
        if (p.Utilizados == 0)
            continue;
        switch (p.TipoDpVelmo & 0xFF) {
        case projectdb::NoUbicable1: r = Combina(r, BloquesAspa(&p, n)); break;
        case projectdb::Baliza: r = Combina(r, BloquesBaliza(&p, n)); break;
        default: r = Combina(r, BloquesLuminaria(&p, n)); break;
        }
    }
    return r;
}

} // namespace dxf
