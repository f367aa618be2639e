/*
 * Turns projects and plans into chunked files and back. The Datos functions lay a record out at
 * fixed byte offsets with its texts behind it, and their Lee counterparts read the same offsets;
 * the Convierte functions take the shorter or longer records of older tags. Lists become groups of
 * chunks, written through EscribeGrupo and checked against their length while reading. The file
 * routines walk the top-level chunks, fill in defaults for optional ones that are absent and turn
 * damage into result codes. Both full readers also set the program-wide VersionLeida and consult
 * the setting that admits later versions.
 */
#include "common/FicherosProyecto.h"

#include "common/Binario.h"
#include "common/Cadenas.h"
#include "common/FicherosObjetivos.h"
#include "common/Geometria.h"
#include "common/Identificadores.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace common {

namespace {

// The texts carry no tag or length: the order of the calls is the file format, and the reading
// function must take them in the same order.
void AgregaCadena(std::string& r, std::string_view utf8)
{
    r += plataforma::Utf8A1252(utf8);
    r += '\0';
}

std::string Texto(std::string_view bytes) { return plataforma::A1252Utf8(bytes); }

// The id is cut to kLongitudId, while the field it goes into is kCampoId bytes wide.
void PonId(std::string& r, size_t off, std::string_view id) { PonBytes(r, off, id.substr(0, kLongitudId), kCampoId); }

std::string LeeId(std::string_view r, size_t off) { return IdDeCampo(r.substr(off, kCampoId)); }

// Writes one group: its chunks come from `cuerpo`; -1 when anything failed.
template <class Cuerpo>
int64_t EscribeGrupo(FormEscritura& f, BloqueFichero& padre, std::string_view etiqueta, Cuerpo cuerpo)
{
    auto grupo = f.IniciaGrupo(etiqueta);
    if (!grupo)
        return -1;
    bool bien = cuerpo(*grupo);
    // The group is closed even when its body failed, so that its placeholder length is filled in
    // and the form can go on.
    if (f.TerminaGrupo(*grupo) != 0)
        bien = false;
    // The enclosing block counts the group's tag and length too: two chunks with 130 bytes of data
    // each make 276 bytes of content and add 284 to the parent.
    padre.acumulado += grupo->acumulado + 8;
    return bien ? int64_t{grupo->acumulado} + 8 : -1;
}

int64_t EscribeListaProductos(FormEscritura& f, BloqueFichero& padre, const Lista<ProductoColocado>& l)
{
    // An empty list leaves no group in the file. The 0 counts as success, since the callers look
    // only for negative results.
    if (l.Vacia())
        return 0;
    return EscribeGrupo(f, padre, "SLLU", [&](BloqueFichero& g) {
        bool bien = true;
        for (const ProductoColocado& p : l)
            bien &= f.EscribeBloque(g, "SLum", DatosProductoColocado(p)) >= 0;
        return bien;
    });
}

int64_t EscribeElemento(FormEscritura& f, BloqueFichero& padre, const ElementoPlano& e)
{
    return EscribeGrupo(f, padre, "SREC", [&](BloqueFichero& g) {
        // The description goes first and the points second, the order LeeElemento insists on. A
        // four-point element takes 38 bytes for SRED and 104 for SLPU, so with its own header the
        // SREC group adds 150.
        bool bien = f.EscribeBloque(g, "SRED", DatosElemento(e)) >= 0;
        bien &= EscribeGrupo(f, g, "SLPU", [&](BloqueFichero& puntos) {
            bool ok = true;
            // One buffer serves every point, as each pass overwrites all 16 bytes. An element
            // without points still gets an empty SLPU, which the reader requires.
            std::string r(16, '\0');
            for (const PuntoElemento& q : e.puntos) {
                PonF64(r, 0, q.x);
                PonF64(r, 8, q.y);
                ok &= f.EscribeBloque(puntos, "SPUN", r) >= 0;
            }
            return ok;
        }) >= 0;
        return bien;
    });
}

int64_t EscribeElementos(FormEscritura& f, BloqueFichero& padre, const Lista<ElementoPlano>& l)
{
    // Elements of type ElementoFondoDXF are not stored. A list with nothing else must not leave an
    // empty group, so the test looks for any other type and not for an empty list.
    bool alguno = std::any_of(l.begin(), l.end(), [](const ElementoPlano& e) { return e.tipo != ElementoFondoDXF; });
    if (!alguno)
        return 0;
    return EscribeGrupo(f, padre, "SLRE", [&](BloqueFichero& g) {
        bool bien = true;
        for (const ElementoPlano& e : l)
            if (e.tipo != ElementoFondoDXF)
                bien &= EscribeElemento(f, g, e) >= 0;
        return bien;
    });
}

int64_t EscribePuntosSeguridad(FormEscritura& f, BloqueFichero& padre, const Lista<PuntoSeguridad>& l)
{
    if (l.Vacia())
        return 0;
    return EscribeGrupo(f, padre, "LPTS", [&](BloqueFichero& g) {
        bool bien = true;
        for (const PuntoSeguridad& p : l)
            bien &= f.EscribeBloque(g, "DPTS", DatosPuntoSeguridad(p)) >= 0;
        return bien;
    });
}

// Reads the chunks of a group that holds one kind of record; other tags are
// skipped. False when a chunk cannot be read or decoded.
template <class Acepta>
bool LeeGrupo(FormLectura& f, BloqueFichero& grupo, Acepta acepta)
{
    // Comparing the lengths tells a proper end from damage: when no chunk comes although the group
    // has bytes left, the reading has failed.
    while (grupo.acumulado < grupo.longitud) {
        auto b = f.LeeCabeceraBloque(grupo);
        if (!b)
            return false;
        // The callback answers 0 for a record taken, a positive value for a failure that ends the
        // group and a negative one for a tag it does not know.
        int r = acepta(*b);
        if (r < 0)
            continue;
        if (r > 0)
            return false;
    }
    return true;
}

// For the groups of products: 0 read, 1 failed, -1 skipped.
int LeeProducto(FormLectura& f, BloqueFichero& b, Lista<ProductoColocado>& l)
{
    // The two tags differ only in case and in their layout: "SLum" is the current record, "SLUM"
    // the older one of 52 bytes.
    bool nuevo = b.Es("SLum"), antiguo = b.Es("SLUM");
    if (!nuevo && !antiguo)
        return -1;
    if (f.LeeDatosBloque(b) != 0)
        return 1;
    auto p = nuevo ? LeeProductoColocado(b.datos) : ConvierteProductoAntiguo(b.datos);
    if (!p)
        return 1;
    // Records go into the list as they are read, so after a failure it keeps the ones before the
    // damaged chunk.
    l.InsertaFinalLista(std::make_unique<ProductoColocado>(std::move(*p)));
    return 0;
}

bool LeeListaProductos(FormLectura& f, BloqueFichero& grupo, Lista<ProductoColocado>& l)
{
    return LeeGrupo(f, grupo, [&](BloqueFichero& b) { return LeeProducto(f, b, l); });
}

bool LeePuntosSeguridad(FormLectura& f, BloqueFichero& grupo, Lista<PuntoSeguridad>& l)
{
    return LeeGrupo(f, grupo, [&](BloqueFichero& b) {
        if (!b.Es("DPTS"))
            return -1;
        if (f.LeeDatosBloque(b) != 0)
            return 1;
        auto p = LeePuntoSeguridad(b.datos);
        if (!p)
            return 1;
        l.InsertaFinalLista(std::make_unique<PuntoSeguridad>(std::move(*p)));
        return 0;
    });
}

// The first `N` bytes of a chunk's data, zero past its end.
template <size_t N>
std::string_view Campos(std::string_view datos, std::array<char, N>& r)
{
    // A short chunk reads as if its missing fields were 0: an SPUN of 8 bytes gives its x and a y
    // of 0. The returned view points into `r`, which the caller must keep alive.
    r.fill('\0');
    std::memcpy(r.data(), datos.data(), std::min(N, datos.size()));
    return {r.data(), N};
}

// Walls come by the tens of thousands: their chunks are decoded where the reader holds them.
// Without `conserva` the element is checked the same way and not built (an empty one
// stands for it).
std::unique_ptr<ElementoPlano> LeeElemento(FormLectura& f, BloqueFichero& srec, bool conserva)
{
    auto sred = f.LeeCabeceraBloque(srec);
    if (!sred || !sred->Es("SRED"))
        return nullptr;
    // The view lasts only until the next read of the form, so the fields needed are taken before
    // the SLPU header is asked for.
    const auto datos = f.VistaDatosBloque(*sred);
    if (!datos)
        return nullptr;
    std::array<char, 30> campos;
    const std::string_view r = Campos(*datos, campos);
    auto e = std::make_unique<ElementoPlano>();
    // The point count stored at offset 0 is not used; numPuntos is set below from the points
    // found.
    e->tipo = LeeI16(r, 2);
    e->cerrado = LeeU16(r, 14);
    auto slpu = f.LeeCabeceraBloque(srec);
    if (!slpu || !slpu->Es("SLPU"))
        return nullptr;
    while (slpu->acumulado < slpu->longitud) {
        auto spun = f.LeeCabeceraBloque(*slpu);
        const auto punto = spun && spun->Es("SPUN") ? f.VistaDatosBloque(*spun) : std::nullopt;
        if (!punto)
            return nullptr;
        // The test comes after the point's data was obtained, so a damaged point is found whether
        // or not the element is kept.
        if (!conserva)
            continue;
        std::array<char, 16> xy;
        const std::string_view q = Campos(*punto, xy);
        e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(PuntoElemento{LeeF64(q, 0), LeeF64(q, 8)}));
    }
    if (srec.acumulado < srec.longitud)
        return nullptr; // anything after the points
    // The list keeps every point but the count stops at the largest int16_t: 40000 points give
    // numPuntos 32767 and 32768 entries in pixeles.
    e->numPuntos = static_cast<int16_t>(std::min(e->puntos.NumElementosLista(), 0x7FFF));
    e->pixeles.assign(static_cast<size_t>(e->numPuntos) + 1, PuntoPixel{});
    return e;
}

// The elements into `l`; without a list they are only checked.
bool LeeElementos(FormLectura& f, BloqueFichero& slre, Lista<ElementoPlano>* l)
{
    // Stricter than LeeGrupo: a tag other than SREC makes the whole group fail instead of being
    // skipped.
    while (slre.acumulado < slre.longitud) {
        auto srec = f.LeeCabeceraBloque(slre);
        if (!srec || !srec->Es("SREC"))
            return false;
        auto e = LeeElemento(f, *srec, l != nullptr);
        if (!e)
            return false;
        if (l)
            l->InsertaFinalLista(std::move(e));
    }
    return true;
}

void Recuenta(Plano& p)
{
    // The counts come from the lists and replace those of the header. A plan read without its
    // elements therefore gets 0 for all but its products until CompletaElementosPlano fills them
    // in.
    auto n = [&](int tipo) { return NumElementosTipo(&p.elementos, tipo); };
    p.numAreas = static_cast<uint16_t>(n(ElementoArea));
    p.numPedestales = static_cast<uint16_t>(n(ElementoPedestal));
    // Walls have no counter of their own and are added to the obstacles.
    p.numObstaculos = static_cast<uint16_t>(n(ElementoObstaculo) + n(ElementoMuro));
    p.numRecorridos = static_cast<uint16_t>(n(ElementoRecorrido));
    p.numProductos = static_cast<uint16_t>(p.productos.NumElementosLista());
}

} // namespace

// ---- record layouts

std::string DatosCabeceraProyecto(const Proyecto& p)
{
    // Offsets not set below stay 0 in the file. The objectives are not part of this record; they
    // travel in a DOBJ chunk.
    std::string r(kTamanoProyecto, '\0');
    PonU16(r, 0, kTamanoProyecto);
    PonU16(r, 14, p.numPlanos);
    PonU16(r, 20, p.modificado);
    PonU16(r, 22, p.guardado);
    PonF64(r, 24, p.precioPuntoLuz);
    AgregaCadena(r, p.nombre);
    AgregaCadena(r, p.descripcion);
    AgregaCadena(r, p.carpeta);
    return r;
}

int LeeCabeceraProyecto(std::string_view datos, Proyecto& p)
{
    // The texts begin where the stored record ends, which need not be kTamanoProyecto, so both the
    // record and the texts are located with the stored size.
    const size_t guardado = TamanoGuardado(datos);
    std::string r = RegistroLeido(datos, kTamanoProyecto, guardado);
    LiberaProyecto(&p);
    p.tamano = kTamanoProyecto;
    p.numPlanos = LeeU16(r, 14);
    p.modificado = LeeU16(r, 20);
    p.guardado = LeeU16(r, 22);
    p.precioPuntoLuz = LeeF64(r, 24);
    CadenasTrasRegistro s(datos, guardado);
    p.nombre = Texto(s.Siguiente());
    p.descripcion = Texto(s.Siguiente());
    p.carpeta = Texto(s.Siguiente());
    return 0;
}

int ConvierteProyectoAntiguo(std::string_view datos, Proyecto& p)
{
    std::string r = RegistroLeido(datos, 84, 84);
    LiberaProyecto(&p);
    p.tamano = kTamanoProyecto;
    p.numPlanos = LeeU16(r, 12);
    // The older record carries the objectives itself, from offset 18 to 67. They are completed
    // like a legacy set, and a DOBJ chunk later in the file replaces them.
    Objetivos o;
    o.luxPlano = LeeF64(r, 18);
    o.luxPuntosSeguridad = LeeF64(r, 26);
    o.luxRecorridos = LeeF64(r, 34);
    o.uniformidadPlano = LeeF64(r, 42);
    o.lumenesM2 = LeeF64(r, 50);
    o.alturaPlano1 = LeeF64(r, 58);
    o.reservadoObjetivos = LeeU16(r, 66);
    CompletaObjetivosAntiguos(o);
    p.objetivos = o;
    p.modificado = LeeU16(r, 68);
    p.guardado = LeeU16(r, 70);
    p.precioPuntoLuz = LeeF64(r, 72);
    CadenasTrasRegistro s(datos, 84);
    p.nombre = Texto(s.Siguiente());
    p.descripcion = Texto(s.Siguiente());
    p.carpeta = Texto(s.Siguiente());
    return 0;
}

std::string DatosReferenciaCatalogo(const ReferenciaCatalogo& c)
{
    std::string r(18, '\0');
    PonU16(r, 0, 18);
    PonBytes(r, 6, c.moneda, 4);
    PonU16(r, 10, c.decimales);
    r[12] = static_cast<char>(c.precios);
    AgregaCadena(r, c.id);
    AgregaCadena(r, c.descripcion);
    return r;
}

std::optional<ReferenciaCatalogo> LeeReferenciaCatalogo(std::string_view datos)
{
    std::string r = RegistroLeido(datos, 18, datos.size());
    ReferenciaCatalogo c;
    std::string_view moneda(r.data() + 6, 4);
    // The currency is cut at its first NUL; one of four characters fills the field and has none.
    c.moneda = std::string(moneda.substr(0, moneda.find('\0')));
    c.decimales = LeeU16(r, 10);
    c.precios = static_cast<uint8_t>(r[12]);
    CadenasTrasRegistro s(datos, 18);
    c.id = Texto(s.Siguiente());
    c.descripcion = Texto(s.Siguiente());
    return c;
}

std::string DatosDatosAutor(const DatosAutor& a)
{
    std::string r(30, '\0');
    PonU16(r, 0, 30);
    // The record holds nothing but its own size; the data are these seven texts, and LeeDatosAutor
    // lists the members in the same order.
    for (const std::string* s : {&a.proyectista, &a.empresa, &a.direccion, &a.localidad, &a.telefono, &a.fax, &a.mail})
        AgregaCadena(r, *s);
    return r;
}

std::optional<DatosAutor> LeeDatosAutor(std::string_view datos)
{
    DatosAutor a;
    CadenasTrasRegistro s(datos, 30);
    for (std::string* c : {&a.proyectista, &a.empresa, &a.direccion, &a.localidad, &a.telefono, &a.fax, &a.mail})
        *c = Texto(s.Siguiente());
    return a;
}

std::string DatosProductoColocado(const ProductoColocado& p)
{
    std::string r(118, '\0');
    PonU16(r, 0, 118);
    PonF64(r, 6, p.x);
    PonF64(r, 14, p.y);
    PonF64(r, 22, p.z);
    PonF64(r, 30, p.alfa);
    PonF64(r, 38, p.beta);
    PonF64(r, 46, p.gamma);
    PonI16(r, 54, p.rotulo);
    PonI32(r, 56, p.numSerie);
    PonU16(r, 72, p.tipo);
    PonId(r, 74, p.id);
    PonU16(r, 116, p.centralizada);
    AgregaCadena(r, p.referencia);
    // A missing code is written as an empty text, and LeeProductoColocado turns an empty one back
    // into no code, so the two cases are one in the file.
    AgregaCadena(r, p.codigo ? *p.codigo : std::string());
    return r;
}

std::optional<ProductoColocado> LeeProductoColocado(std::string_view datos)
{
    const size_t guardado = TamanoGuardado(datos);
    std::string r = RegistroLeido(datos, 118, guardado);
    ProductoColocado p;
    p.x = LeeF64(r, 6);
    p.y = LeeF64(r, 14);
    p.z = LeeF64(r, 22);
    p.alfa = LeeF64(r, 30);
    p.beta = LeeF64(r, 38);
    p.gamma = LeeF64(r, 46);
    p.rotulo = LeeI16(r, 54);
    p.numSerie = LeeI32(r, 56);
    p.tipo = LeeU16(r, 72);
    p.id = LeeId(r, 74);
    p.centralizada = LeeU16(r, 116);
    CadenasTrasRegistro s(datos, guardado);
    p.referencia = Texto(s.Siguiente());
    // Trailing blanks go before the emptiness test below, so a code made only of blanks also
    // counts as none.
    QuitaBlancosFinales(p.referencia);
    std::string codigo = Texto(s.Siguiente());
    QuitaBlancosFinales(codigo);
    if (!codigo.empty())
        p.codigo = std::move(codigo);
    return p;
}

std::optional<ProductoColocado> ConvierteProductoAntiguo(std::string_view datos)
{
    std::string r = RegistroLeido(datos, 52, 52);
    // The older record has only the position, the angles and the reference; the other members keep
    // the values of a new ProductoColocado.
    ProductoColocado p;
    p.x = LeeF64(r, 4);
    p.y = LeeF64(r, 12);
    p.z = LeeF64(r, 20);
    p.alfa = LeeF64(r, 28);
    p.beta = LeeF64(r, 36);
    p.gamma = LeeF64(r, 44);
    p.referencia = Texto(CadenasTrasRegistro(datos, 52).Siguiente());
    return p;
}

std::string DatosCabeceraPlano(const Plano& p)
{
    std::string r(kTamanoPlano, '\0');
    PonU16(r, 0, kTamanoPlano);
    PonU16(r, 14, p.numProductos);
    PonU16(r, 16, p.numRecorridos);
    PonF64(r, 26, p.escala);
    PonI16(r, 34, p.origenX);
    PonI16(r, 36, p.origenY);
    PonF64(r, 38, p.alturaTecho);
    PonF64(r, 46, p.alturaPedestal);
    PonF64(r, 54, p.reservadoPlano);
    PonU16(r, 74, p.numAreas);
    PonU16(r, 76, p.numPedestales);
    PonU16(r, 78, p.numObstaculos);
    PonU16(r, 80, p.modificado);
    PonU16(r, 82, p.registrado);
    // The limits are stored as xMin, yMax, xMax, yMin and not axis by axis; LeeCabeceraPlano and
    // the older layout use the same order.
    PonF64(r, 84, p.xMin);
    PonF64(r, 92, p.yMax);
    PonF64(r, 100, p.xMax);
    PonF64(r, 108, p.yMin);
    PonF64(r, 128, p.alturaPuntosSeguridad);
    PonU32(r, 136, p.reservadoPlano2);
    PonId(r, 140, p.id);
    PonI32(r, 178, p.signoY);
    AgregaCadena(r, p.nombre);
    AgregaCadena(r, p.descripcion);
    AgregaCadena(r, p.fichero);
    return r;
}

int LeeCabeceraPlano(std::string_view datos, Plano& p)
{
    const size_t guardado = TamanoGuardado(datos);
    std::string r = RegistroLeido(datos, kTamanoPlano, guardado);
    p.tamano = kTamanoPlano;
    p.numProductos = LeeU16(r, 14);
    p.numRecorridos = LeeU16(r, 16);
    p.escala = LeeF64(r, 26);
    p.origenX = LeeI16(r, 34);
    p.origenY = LeeI16(r, 36);
    p.alturaTecho = LeeF64(r, 38);
    p.alturaPedestal = LeeF64(r, 46);
    p.reservadoPlano = LeeF64(r, 54);
    p.numAreas = LeeU16(r, 74);
    p.numPedestales = LeeU16(r, 76);
    p.numObstaculos = LeeU16(r, 78);
    p.modificado = LeeU16(r, 80);
    p.registrado = LeeU16(r, 82);
    p.xMin = LeeF64(r, 84);
    p.yMax = LeeF64(r, 92);
    p.xMax = LeeF64(r, 100);
    p.yMin = LeeF64(r, 108);
    // The field takes bytes 128 to 135, so a stored record below 136 bytes does not have it whole
    // and gets 1.5 instead of a 0 or a cut value.
    p.alturaPuntosSeguridad = guardado < 136 ? 1.5 : LeeF64(r, 128);
    p.reservadoPlano2 = LeeU32(r, 136);
    p.id = LeeId(r, 140);
    p.signoY = LeeI32(r, 178);
    CadenasTrasRegistro s(datos, guardado);
    p.nombre = Texto(s.Siguiente());
    p.descripcion = Texto(s.Siguiente());
    p.fichero = Texto(s.Siguiente());
    return 0;
}

int ConviertePlanoAntiguo(std::string_view datos, Plano& p)
{
    // The record is 224 bytes whatever the chunk says, and the texts start right behind it. The
    // fields from escala to yMin keep the spacing of the current header, 108 bytes further on.
    std::string r = RegistroLeido(datos, 224, 224);
    p.tamano = kTamanoPlano;
    p.numProductos = LeeU16(r, 12);
    p.numRecorridos = LeeU16(r, 14);
    p.escala = LeeF64(r, 134);
    p.origenX = LeeI16(r, 142);
    p.origenY = LeeI16(r, 144);
    p.alturaTecho = LeeF64(r, 146);
    p.alturaPedestal = LeeF64(r, 154);
    p.reservadoPlano = LeeF64(r, 162);
    p.numAreas = LeeU16(r, 182);
    p.numPedestales = LeeU16(r, 184);
    p.numObstaculos = LeeU16(r, 186);
    p.modificado = LeeU16(r, 188);
    p.registrado = LeeU16(r, 190);
    p.xMin = LeeF64(r, 192);
    p.yMax = LeeF64(r, 200);
    p.xMax = LeeF64(r, 208);
    p.yMin = LeeF64(r, 216);
    // the header of older versions had no height for safety points
    p.alturaPuntosSeguridad = 1.5;
    p.reservadoPlano2 = 0;
    // An older plan has no identifier, so the id is left empty.
    p.id.clear();
    p.signoY = 0;
    CadenasTrasRegistro s(datos, 224);
    p.nombre = Texto(s.Siguiente());
    p.descripcion = Texto(s.Siguiente());
    p.fichero = Texto(s.Siguiente());
    return 0;
}

std::string DatosConfCalculo(const ConfCalculo& c)
{
    std::string r(14, '\0');
    PonU16(r, 0, 14);
    PonF64(r, 2, c.paso);
    AgregaCadena(r, c.valoresIsolux ? *c.valoresIsolux : std::string());
    return r;
}

std::optional<ConfCalculo> LeeConfCalculo(std::string_view datos)
{
    std::string r = RegistroLeido(datos, 14, datos.size());
    ConfCalculo c;
    c.paso = LeeF64(r, 2);
    // With 14 in the record's first word, a six-character text needs a chunk of exactly 14 + 6 + 1
    // = 21 bytes. Otherwise valoresIsolux keeps what a new ConfCalculo has.
    std::string_view texto = CadenasTrasRegistro(datos, 14).Siguiente();
    // the text is trusted only when the chunk is exactly record + text + NUL
    if (!texto.empty() && LeeU16(r, 0) + texto.size() + 1 == datos.size())
        c.valoresIsolux = Texto(texto);
    return c;
}

std::string DatosElemento(const ElementoPlano& e)
{
    std::string r(30, '\0');
    PonI16(r, 0, e.numPuntos);
    PonI16(r, 2, e.tipo);
    // The size of this record is at offset 12; the first word holds the point count, unlike the
    // records that begin with their size.
    PonU16(r, 12, 30);
    PonU16(r, 14, e.cerrado);
    return r;
}

std::string DatosPuntoSeguridad(const PuntoSeguridad& p)
{
    std::string r(48, '\0');
    PonU16(r, 0, 48);
    PonI16(r, 2, p.tipo);
    PonF64(r, 4, p.x);
    PonF64(r, 12, p.y);
    PonF64(r, 20, p.h);
    PonF64(r, 28, p.objetivo);
    PonF64(r, 36, p.lux);
    AgregaCadena(r, p.texto ? *p.texto : std::string());
    return r;
}

std::optional<PuntoSeguridad> LeePuntoSeguridad(std::string_view datos)
{
    const size_t guardado = TamanoGuardado(datos);
    std::string r = RegistroLeido(datos, 48, guardado);
    PuntoSeguridad p;
    p.tipo = LeeI16(r, 2);
    p.x = LeeF64(r, 4);
    p.y = LeeF64(r, 12);
    p.h = LeeF64(r, 20);
    p.objetivo = LeeF64(r, 28);
    p.lux = LeeF64(r, 36);
    std::string texto = Texto(CadenasTrasRegistro(datos, guardado).Siguiente());
    // DatosPuntoSeguridad writes an empty text when there is none, so an empty one leaves p.texto
    // as it was.
    if (!texto.empty())
        p.texto = std::move(texto);
    return p;
}

// ---- files

int EscribeFicheroProyecto(const std::filesystem::path& ruta, const Proyecto* p)
{
    if (!p)
        return 1;
    FormEscritura f;
    BloqueFichero form;
    if (f.AbreFormEscritura("DPRO", ruta) != 0)
        return 1;
    // A copy, because EscribeVersion takes its record by non-const reference and VersionPrograma
    // returns a const one.
    VersionFichero v = VersionPrograma();
    bool fallo = EscribeVersion(f, form, v) < 0;
    fallo |= f.EscribeBloque(form, "PDT2", DatosCabeceraProyecto(*p)) < 0;
    // A project without objectives of its own gets the current defaults written in, so later
    // changes to the defaults do not reach the saved file.
    fallo |= EscribeObjetivos(f, form, p->objetivos ? *p->objetivos : ObtenObjetivosPorDefecto()) < 0;
    if (p->catalogo)
        fallo |= f.EscribeBloque(form, "ICAT", DatosReferenciaCatalogo(*p->catalogo)) < 0;
    fallo |= EscribeListaProductos(f, form, p->noUbicados) < 0;
    if (p->autor)
        fallo |= f.EscribeBloque(form, "AUTR", DatosDatosAutor(*p->autor)) < 0;
    int cierre = f.CierraFormEscritura(form.acumulado + 4);
    // Failing to store the file outranks a chunk that could not be written: 3 is returned even
    // when both happened.
    if (cierre != 0)
        return 3;
    return fallo ? 2 : 0;
}

int LeeFicheroProyecto(const std::filesystem::path& ruta, Proyecto* out)
{
    if (!out)
        return 1;
    BorraVersionLeida();
    // The unplaced products gather here and move into the project at the end, so a header chunk
    // that comes after them, whose readers call LiberaProyecto, cannot affect them.
    Lista<ProductoColocado> noUbicados = CreaListaProductos();
    FormLectura f;
    BloqueFichero form;
    if (f.AbreFormLectura("DPRO", ruta, form) != 0)
        return 1;
    bool cabecera = false, posterior = false, autor = false, noUbicadosDanados = false;
    while (auto b = f.LeeCabeceraBloque(form)) {
        if (b->Es("PDT2") || b->Es("PDAT")) {
            if (f.LeeDatosBloque(*b) != 0)
                return -1;
            if (b->Es("PDT2"))
                LeeCabeceraProyecto(b->datos, *out);
            else
                ConvierteProyectoAntiguo(b->datos, *out);
            cabecera = true;
            // An author chunk read before the header no longer counts, since the header readers
            // start with LiberaProyecto; unless another follows, an empty author is set at the
            // end.
            autor = false;
        } else if (b->Es("DOBJ")) {
            if (f.LeeDatosBloque(*b) == 0)
                if (auto o = LeeObjetivos(b->datos))
                    out->objetivos = std::move(o);
        } else if (b->Es("ICAT")) {
            if (f.LeeDatosBloque(*b) == 0)
                out->catalogo = LeeReferenciaCatalogo(b->datos);
        } else if (b->Es("VERS")) {
            if (auto v = LeeVersion(f, *b)) {
                VersionLeida() = *v;
                posterior = EsVersionPosterior(*v);
            }
        } else if (b->Es("SLLU")) {
            // Damage inside this group does not stop the project from loading: the products before
            // it are kept and the result tells the caller.
            if (!LeeListaProductos(f, *b, noUbicados))
                noUbicadosDanados = true;
        } else if (b->Es("AUTR")) {
            if (f.LeeDatosBloque(*b) == 0) {
                out->autor = LeeDatosAutor(b->datos);
                autor = out->autor.has_value();
            }
        } else {
            f.SaltaBloque(*b);
        }
    }
    // the top level stopped before its end: a length ran past the file
    bool danado = form.acumulado < form.longitud;
    f.CierraFormLectura();
    // The project is filled in before the result is decided, so after -1 or 5 it holds whatever
    // was read and not its former contents.
    out->noUbicados = std::move(noUbicados);
    if (!autor)
        out->autor = DatosAutor{};
    out->modificado = 0;
    out->guardado = 1;
    // Order matters: damage at the top level hides a missing header, and both hide a later version
    // and lost products.
    if (danado)
        return -1;
    if (!cabecera)
        return 5;
    if (posterior && !ObtenPermiteVersionPosterior())
        return 5;
    return noUbicadosDanados ? kProyectoNoUbicadosDanados : 0;
}

std::optional<std::string> LeeNombreProyecto(const std::filesystem::path& proyDat)
{
    // The setting is shared by the whole program, so it is put back after the read; while it is
    // off, a project of a later version gives no name. VersionLeida is left with what this file
    // held.
    bool permitia = ObtenPermiteVersionPosterior();
    PonPermiteVersionPosterior(false);
    Proyecto p;
    int r = LeeFicheroProyecto(proyDat, &p);
    PonPermiteVersionPosterior(permitia);
    if (r != 0)
        return std::nullopt;
    return p.nombre;
}

namespace {

// The chunks of a plan into an open form; false when one could not be written.
bool FormaPlano(FormEscritura& f, BloqueFichero& form, const Plano& p)
{
    // The version goes first and the header second: ListaPlanosDir looks no further than these two
    // chunks for a plan's name and id.
    VersionFichero v = VersionPrograma();
    bool fallo = EscribeVersion(f, form, v) < 0;
    fallo |= f.EscribeBloque(form, "SDT2", DatosCabeceraPlano(p)) < 0;
    // A plan without objectives or calculation settings is written with initial ones, so these two
    // chunks are in the file of every plan.
    fallo |= EscribeObjetivos(f, form, p.objetivos ? *p.objetivos : ObjetivosIniciales()) < 0;
    fallo |= f.EscribeBloque(form, "CCAL", DatosConfCalculo(p.confCalculo ? *p.confCalculo : CreaConfCalculo())) < 0;
    fallo |= EscribeElementos(f, form, p.elementos) < 0;
    fallo |= EscribeListaProductos(f, form, p.productos) < 0;
    fallo |= EscribePuntosSeguridad(f, form, p.puntosSeguridad) < 0;
    return !fallo;
}

bool TieneBytes(const std::filesystem::path& ruta, const std::string& bytes)
{
    std::error_code ec;
    std::string hay;
    // Comparing sizes first spares reading a file that cannot match. For a missing file `ec` is
    // set and the answer is false.
    return std::filesystem::file_size(ruta, ec) == bytes.size() && !ec && plataforma::LeeFichero(ruta, hay)
           && hay == bytes;
}

} // namespace

int EscribeFicheroPlano(const Plano* p, const std::filesystem::path& ruta, plataforma::LoteEscrituras* lote)
{
    if (!p)
        return 1;
    FormEscritura f;
    BloqueFichero form;
    if (f.AbreFormEscritura("DSAL", ruta, lote) != 0)
        return 1;
    const bool fallo = !FormaPlano(f, form, *p);
    // The form is closed even if a chunk failed, with the length of what was counted; a failed
    // close gives 3 before the 2 for a failed chunk.
    int cierre = f.CierraFormEscritura(form.acumulado + 4);
    if (cierre != 0)
        return 3;
    return fallo ? 2 : 0;
}

bool FormaFicheroPlano(FormEscritura& f, const Plano& p)
{
    BloqueFichero form;
    // Without a path the form stays in memory, and after a true result the caller takes it from
    // f.Bytes().
    f.AbreFormEscritura("DSAL");
    return FormaPlano(f, form, p) && f.CierraFormEscritura(form.acumulado + 4) == 0;
}

int ActualizaFicheroPlano(const Plano* p, const std::filesystem::path& ruta, plataforma::LoteEscrituras* lote)
{
    if (!p)
        return 1;
    FormEscritura f;
    // The whole plan is built in memory to be compared with the file. If that fails, it is written
    // the ordinary way without comparing.
    if (!FormaFicheroPlano(f, *p))
        return EscribeFicheroPlano(p, ruta, lote);
    // A file that already has these bytes is not touched and does not join the batch; the result
    // is still 0.
    if (TieneBytes(ruta, f.Bytes()))
        return 0;
    plataforma::EscrituraAtomica salida(ruta, lote);
    if (!salida.Abierta())
        return 1;
    return salida.Escribe(f.Bytes()) && salida.Confirma() ? 0 : 3;
}

namespace {

int LeePlanoDeFichero(Plano* out, const std::filesystem::path& ruta, bool elementos, bool* conElementos = nullptr)
{
    if (!out)
        return 1;
    // Everything is read into a working plan that replaces `out` only at the end, so a failed read
    // leaves the caller's plan as it was.
    Plano trabajo;
    BorraVersionLeida();
    FormLectura f;
    BloqueFichero form;
    // The codes 1 to 3 of the opening reach the caller unchanged.
    if (int r = f.AbreFormLectura("DSAL", ruta, form); r != 0)
        return r;
    int resultado = 0;
    bool cabecera = false;
    std::optional<Objetivos> objetivos;
    std::optional<ConfCalculo> conf;
    while (auto b = f.LeeCabeceraBloque(form)) {
        if (b->Es("VERS")) {
            if (auto v = LeeVersion(f, *b)) {
                VersionLeida() = *v;
                if (EsVersionPosterior(*v)) {
                    // A plan of a later version is refused with 1, or read with 5 when the setting
                    // admits it. The 5 does not replace an earlier 1, but damage found afterwards
                    // does replace the 5.
                    if (!ObtenPermiteVersionPosterior())
                        resultado = 1;
                    else if (resultado == 0)
                        resultado = 5;
                }
            }
        } else if (b->Es("SDT2") || b->Es("SDAT")) {
            if (f.LeeDatosBloque(*b) != 0) {
                resultado = 1;
                continue;
            }
            if (b->Es("SDT2"))
                LeeCabeceraPlano(b->datos, trabajo);
            else
                ConviertePlanoAntiguo(b->datos, trabajo);
            cabecera = true;
        } else if (b->Es("DOBJ")) {
            if (f.LeeDatosBloque(*b) == 0)
                if (auto o = LeeObjetivos(b->datos))
                    objetivos = std::move(o);
        } else if (b->Es("CCAL")) {
            if (f.LeeDatosBloque(*b) == 0)
                conf = LeeConfCalculo(b->datos);
        } else if (b->Es("SLRE")) {
            // Set from the group's length before its contents are checked, so it can be true even
            // when the read ends in failure.
            if (conElementos && b->longitud > 0)
                *conElementos = true;
            // Without `elementos` the group is still walked and checked, so a plan with damaged
            // elements is refused by both readers alike.
            if (!LeeElementos(f, *b, elementos ? &trabajo.elementos : nullptr))
                resultado = 1;
        } else if (b->Es("SLLU")) {
            if (!LeeListaProductos(f, *b, trabajo.productos))
                resultado = 1;
        } else if (b->Es("LPTS")) {
            if (!LeePuntosSeguridad(f, *b, trabajo.puntosSeguridad))
                resultado = 1;
        } else {
            f.SaltaBloque(*b);
        }
    }
    // A length that runs past the file ends the loop just as the normal end does; only this flag
    // tells them apart.
    if (f.Danado())
        resultado = 1;
    f.CierraFormLectura();
    if (!cabecera || resultado == 1)
        return 1;
    // A plan without a readable DOBJ takes the default objectives from their file, not the
    // built-in ones that FormaPlano writes.
    trabajo.objetivos = objetivos ? std::move(objetivos) : LeeFicheroObjetivos();
    trabajo.confCalculo = conf ? std::move(conf) : CreaConfCalculo();
    trabajo.estadistica = EstadisticaTrama{};
    Recuenta(trabajo);
    trabajo.modificado = 0;
    trabajo.registrado = 1;
    *out = std::move(trabajo);
    return resultado;
}

} // namespace

int LeeFicheroPlano(Plano* out, const std::filesystem::path& ruta)
{
    return LeePlanoDeFichero(out, ruta, true);
}

int LeeFicheroPlanoSinElementos(Plano* out, const std::filesystem::path& ruta, bool* conElementos)
{
    // Cleared first, so the caller has a defined answer even when the file cannot be opened.
    if (conElementos)
        *conElementos = false;
    return LeePlanoDeFichero(out, ruta, false, conElementos);
}

int CompletaElementosPlano(Plano* plano, const std::filesystem::path& ruta)
{
    Plano completo;
    const int r = LeeFicheroPlano(&completo, ruta);
    // 5 is a plan of a later version that was admitted and read whole, so its elements are used
    // and the result becomes 0.
    if (r != 0 && r != 5)
        return r;
    // Only the elements and the four counts that depend on them are replaced; the plan's other
    // data stay as the caller has them. `plano` must not be null.
    plano->elementos = std::move(completo.elementos);
    plano->numAreas = completo.numAreas;
    plano->numPedestales = completo.numPedestales;
    plano->numObstaculos = completo.numObstaculos;
    plano->numRecorridos = completo.numRecorridos;
    return 0;
}

Lista<EntradaPlano> ListaPlanosDir(const std::filesystem::path& carpeta, std::span<const PlanRegistrado> registrados)
{
    Lista<EntradaPlano> planos = CreaListaPlanos();
    std::vector<std::filesystem::path> ficheros;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(carpeta, ec)) {
        std::string nombre = e.path().filename().string();
        std::error_code ec2;
        // Hidden names hold no plan: the atomic writes' temporaries take one.
        if (!e.is_regular_file(ec2) || nombre.empty() || nombre[0] == '.' || nombre == NombreFicheroProyecto())
            continue;
        ficheros.push_back(e.path());
    }
    // A directory is listed in no particular order; sorting by path gives the same list on each
    // call.
    std::sort(ficheros.begin(), ficheros.end());
    for (const auto& ruta : ficheros) {
        FormLectura f;
        BloqueFichero form;
        auto r = std::make_unique<ResumenPlano>();
        bool leido = false;
        if (f.AbreFormLectura("DSAL", ruta, form) == 0) {
            auto b = f.LeeCabeceraBloque(form);
            if (b && b->Es("VERS")) {
                if (auto v = LeeVersion(f, *b)) {
                    r->version = *v;
                    // A plan of a later version is still listed, with this flag, whatever the
                    // setting for later versions says.
                    if (EsVersionPosterior(*v))
                        r->flags |= kPlanoPosterior;
                }
                // The version chunk is optional: when it is there the header is expected right
                // after it, otherwise the chunk already read must be the header.
                b = f.LeeCabeceraBloque(form);
            }
            if (b && (b->Es("SDT2") || b->Es("SDAT")) && f.LeeDatosBloque(*b) == 0) {
                Plano p;
                if (b->Es("SDT2"))
                    LeeCabeceraPlano(b->datos, p);
                else
                    ConviertePlanoAntiguo(b->datos, p);
                r->nombre = p.nombre;
                r->id = p.id;
                leido = true;
            }
            f.CierraFormLectura();
        }
        r->fichero = ruta.filename().string();
        if (!leido) {
            // Only the database tells a damaged plan from any other file.
            const auto registrado = std::find_if(registrados.begin(), registrados.end(),
                                                 [&](const PlanRegistrado& p) { return p.fichero == r->fichero; });
            if (registrado == registrados.end())
                continue;
            // Starts from a fresh summary, so a version or flag taken from the damaged file does
            // not stay.
            r = std::make_unique<ResumenPlano>();
            r->fichero = registrado->fichero;
            // A registered plan without a name shows its file name instead.
            r->nombre = registrado->nombre.empty() ? registrado->fichero : registrado->nombre;
            r->id = registrado->id;
            r->flags = kPlanoIlegible;
        }
        planos.InsertaFinalLista(std::move(r));
    }
    return planos;
}

} // namespace common
