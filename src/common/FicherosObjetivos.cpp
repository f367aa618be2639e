/*
 * Converts objective sets to and from their DOBJ chunk and keeps them in two files, one with the
 * default set and one with the list of named sets. LeeFicheroObjetivos and CargaNormativas try the
 * chunked form first and can fall back on flat files of fixed records, which
 * CompletaObjetivosAntiguos then completes. The file paths are shared by the whole program through
 * Rutas. InsertaNormativa and BorraNormativa change the caller's list first and then rewrite the
 * whole file from it, so the list passed in must hold all the sets.
 */
#include "common/FicherosObjetivos.h"

#include "common/Binario.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"

#include <cstdio>
#include <fstream>

namespace common {

namespace {

// 4 leading bytes, six doubles and a 16-bit word: 4 + 48 + 2 = 54.
constexpr size_t kTamanoObjetivosAntiguo = 54;

// An empty path means the default place under DATOS, so setting an empty one brings the default
// back.
struct RutasObjetivos {
    std::filesystem::path objetivos;
    std::filesystem::path normativas;
    std::filesystem::path antiguas;
};

RutasObjetivos& Rutas()
{
    static RutasObjetivos r;
    return r;
}

std::filesystem::path EnDatos(const char* nombre) { return plataforma::CarpetaPrograma() / "DATOS" / nombre; }

// The six values from luxPlano to alturaPlano1 and the reserved word.
void LeeValoresAntiguos(std::string_view r, size_t off, Objetivos& o)
{
    // Takes 50 bytes from `off`, six doubles and a word. The same run sits at offset 4 of both
    // chunk records and at 256 of the flat files, behind the name.
    o.luxPlano = LeeF64(r, off);
    o.luxPuntosSeguridad = LeeF64(r, off + 8);
    o.luxRecorridos = LeeF64(r, off + 16);
    o.uniformidadPlano = LeeF64(r, off + 24);
    o.lumenesM2 = LeeF64(r, off + 32);
    o.alturaPlano1 = LeeF64(r, off + 40);
    o.reservadoObjetivos = LeeU16(r, off + 48);
}

std::string Nombre256(std::string_view r)
{
    std::string_view n = r.substr(0, std::min<size_t>(256, r.size()));
    // Without a NUL, find gives npos and the whole field is the name, so a name may fill all 256
    // bytes.
    return plataforma::A1252Utf8(n.substr(0, n.find('\0')));
}

// What a file begins with: only a file that is not a form is legacy flat data.
bool EmpiezaPorForm(const std::filesystem::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    char c[4] = {};
    // A missing file or one shorter than 4 bytes also counts as no form, which lets
    // LeeFicheroObjetivos go on to the flat reading.
    return f.read(c, 4) && std::string_view(c, 4) == "FORM";
}

bool LeeTodo(const std::filesystem::path& ruta, std::string& bytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec))
        return false;
    return plataforma::LeeFichero(ruta, bytes);
}

} // namespace

std::string DatosObjetivos(const Objetivos& o)
{
    // Starts as zeros, so the bytes no field covers, such as the first four, are written as 0. The
    // name follows the record in code page 1252 with its NUL: five characters make a chunk of 88 +
    // 5 + 1 = 94 bytes.
    std::string r(kTamanoObjetivos, '\0');
    PonF64(r, 4, o.luxPlano);
    PonF64(r, 12, o.luxPuntosSeguridad);
    PonF64(r, 20, o.luxRecorridos);
    PonF64(r, 28, o.uniformidadPlano);
    PonF64(r, 36, o.lumenesM2);
    PonF64(r, 44, o.alturaPlano1);
    PonU16(r, 52, o.reservadoObjetivos);
    PonBytes(r, 54, std::string_view(o.tipoObjetivos.data(), 8), 8);
    PonU16(r, 62, o.tamanoObjetivos);
    PonF64(r, 64, o.alturaPlano2);
    PonF64(r, 72, o.factorMantenimiento);
    PonF64(r, 80, o.uniformidadRecorridos);
    r += plataforma::Utf8A1252(o.nombre);
    r += '\0';
    return r;
}

int64_t EscribeObjetivos(FormEscritura& f, BloqueFichero& padre, const Objetivos& o)
{
    return f.EscribeBloque(padre, "DOBJ", DatosObjetivos(o));
}

std::optional<Objetivos> LeeObjetivos(std::string_view datos)
{
    std::string r = RegistroLeido(datos, kTamanoObjetivos, datos.size());
    Objetivos o;
    LeeValoresAntiguos(r, 4, o);
    std::string_view antiguo = CadenasTrasRegistro(datos, kTamanoObjetivosAntiguo).Siguiente();
    // The older layout is known by its length alone: 54 bytes, the name and its NUL must fill the
    // chunk exactly, 60 bytes for a five-letter name. A current chunk of 94 bytes would pass only
    // if the text found at offset 54 were 39 bytes long.
    if (datos.size() >= kTamanoObjetivosAntiguo && datos.size() == antiguo.size() + kTamanoObjetivosAntiguo + 1) {
        o.nombre = plataforma::A1252Utf8(antiguo);
        CompletaObjetivosAntiguos(o);
        return o;
    }
    std::memcpy(o.tipoObjetivos.data(), r.data() + 54, 8);
    o.tamanoObjetivos = LeeU16(r, 62);
    o.alturaPlano2 = LeeF64(r, 64);
    o.factorMantenimiento = LeeF64(r, 72);
    o.uniformidadRecorridos = LeeF64(r, 80);
    o.nombre = plataforma::A1252Utf8(CadenasTrasRegistro(datos, kTamanoObjetivos).Siguiente());
    return o;
}

const std::filesystem::path& PonFicheroObjetivos(const std::filesystem::path& ruta)
{
    return Rutas().objetivos = ruta;
}
const std::filesystem::path& PonFicheroNormativas(const std::filesystem::path& ruta)
{
    return Rutas().normativas = ruta;
}
const std::filesystem::path& PonFicheroNormativasAntiguas(const std::filesystem::path& ruta)
{
    return Rutas().antiguas = ruta;
}
std::filesystem::path FicheroObjetivos()
{
    return Rutas().objetivos.empty() ? EnDatos("OBJET.DEF") : Rutas().objetivos;
}
std::filesystem::path FicheroNormativas()
{
    return Rutas().normativas.empty() ? EnDatos("LSTNORM_V3.DEF") : Rutas().normativas;
}
std::filesystem::path FicheroNormativasAntiguas()
{
    return Rutas().antiguas.empty() ? EnDatos("LSTNORM.DEF") : Rutas().antiguas;
}

Objetivos LeeFicheroObjetivos()
{
    std::filesystem::path ruta = FicheroObjetivos();
    std::optional<Objetivos> leido;
    FormLectura f;
    BloqueFichero form;
    if (f.AbreFormLectura("FOBJ", ruta, form) == 0) {
        while (auto b = f.LeeCabeceraBloque(form)) {
            if (b->Es("DOBJ") && f.LeeDatosBloque(*b) == 0) {
                if (auto o = LeeObjetivos(b->datos))
                    leido = std::move(o);
            }
        }
        f.CierraFormLectura();
    }
    // A form without a usable DOBJ is not read as flat data, since its tags would be taken for a
    // name and values; it gives the built-in set.
    if (!leido && !EmpiezaPorForm(ruta))
        leido = LeeObjetivosAntiguos();
    return leido ? *leido : ObjetivosIniciales();
}

std::optional<Objetivos> LeeObjetivosAntiguos()
{
    std::filesystem::path ruta = FicheroObjetivos();
    std::error_code ec;
    if (!std::filesystem::exists(ruta, ec))
        return ObjetivosIniciales();
    std::string bytes;
    if (!LeeTodo(ruta, bytes))
        return std::nullopt;
    Objetivos o;
    o.nombre = Nombre256(bytes);
    // The values end at 256 + 50 = 306. From 256 to 305 bytes they are cut and nothing is
    // returned; below 256 the name is dropped too and the six values are read from a zeroed
    // record.
    if (bytes.size() >= 256) {
        if (bytes.size() < 306)
            return std::nullopt;
        LeeValoresAntiguos(bytes, 256, o);
    } else {
        o.nombre.clear();
        LeeValoresAntiguos(std::string(306, '\0'), 256, o);
    }
    CompletaObjetivosAntiguos(o);
    return o;
}

int GrabaObjetivosPorDefecto(const Objetivos* o)
{
    if (!o)
        return 1;
    FormEscritura f;
    BloqueFichero form;
    if (f.AbreFormEscritura("FOBJ", FicheroObjetivos()) != 0)
        return 1;
    bool fallo = EscribeObjetivos(f, form, *o) < 0;
    // The length field counts the 4 bytes of the form type besides the chunks. One DOBJ with 94
    // bytes of data makes acumulado 102, the length 106 and the file 114 bytes.
    int cierre = f.CierraFormEscritura(form.acumulado + 4);
    return fallo ? 2 : cierre;
}

std::optional<Lista<Objetivos>> LeeFicheroNormativas(const std::filesystem::path& ruta)
{
    FormLectura f;
    BloqueFichero form;
    if (f.AbreFormLectura("NORM", ruta, form) != 0)
        return std::nullopt;
    Lista<Objetivos> sets;
    while (auto b = f.LeeCabeceraBloque(form)) {
        // A chunk that cannot be read or has another tag is passed over. A form without sets gives
        // an empty list, not nullopt, so CargaNormativas does not turn to the older file.
        if (!b->Es("DOBJ") || f.LeeDatosBloque(*b) != 0)
            continue;
        if (auto o = LeeObjetivos(b->datos))
            sets.InsertaFinalLista(std::make_unique<Objetivos>(std::move(*o)));
    }
    f.CierraFormLectura();
    return sets;
}

Lista<Objetivos> LeeNormativasAntiguas()
{
    Lista<Objetivos> sets;
    std::string bytes;
    if (!LeeTodo(FicheroNormativasAntiguas(), bytes))
        return sets;
    // Each record is 308 bytes: 256 of name, 50 of values and 2 that are not read. A shorter tail
    // is ignored, so 700 bytes give two sets.
    for (size_t off = 0; off + 308 <= bytes.size(); off += 308) {
        std::string_view r = std::string_view(bytes).substr(off, 308);
        auto o = std::make_unique<Objetivos>();
        o->nombre = Nombre256(r);
        LeeValoresAntiguos(r, 256, *o);
        CompletaObjetivosAntiguos(*o);
        sets.InsertaFinalLista(std::move(o));
    }
    return sets;
}

Lista<Objetivos> CargaNormativas()
{
    std::filesystem::path ruta = FicheroNormativas();
    if (auto sets = LeeFicheroNormativas(ruta))
        return std::move(*sets);
    Lista<Objetivos> antiguas = LeeNormativasAntiguas();
    // Only a missing set list is made from the legacy one: an existing file
    // that could not be read stays for the user to recover.
    std::error_code ec;
    // exists also returns false when the path could not be examined; `!ec` keeps that case from
    // being written over. The sets are returned even if the writing fails.
    if (!std::filesystem::exists(ruta, ec) && !ec)
        EscribeFicheroNormativas(ruta, antiguas);
    return antiguas;
}

int EscribeFicheroNormativas(const std::filesystem::path& ruta, Lista<Objetivos>& sets)
{
    FormEscritura f;
    BloqueFichero form;
    if (f.AbreFormEscritura("NORM", ruta) != 0)
        return -1;
    bool fallo = false;
    for (Objetivos& o : sets) {
        // Changes the caller's sets: the size and type fields are put to the current ones, because
        // the record is written in the current layout whatever the set was read from.
        o.tamanoObjetivos = kTamanoObjetivos;
        o.tipoObjetivos = Objetivos{}.tipoObjetivos;
        fallo |= EscribeObjetivos(f, form, o) < 0;
    }
    int cierre = f.CierraFormEscritura(form.acumulado + 4);
    if (fallo)
        return 2;
    return cierre == 0 ? 0 : 3;
}

namespace {

// The whole list goes to "<list>.tmp" first; only a complete file replaces the list.
bool ReescribeNormativas(Lista<Objetivos>& sets)
{
    std::filesystem::path ruta = FicheroNormativas();
    std::filesystem::path temporal = ruta;
    temporal += ".tmp";
    std::error_code ec;
    if (EscribeFicheroNormativas(temporal, sets) != 0) {
        std::filesystem::remove(temporal, ec);
        return false;
    }
    // The temporary lies in the same folder, so the rename stays within one file system and
    // replaces the list in one step.
    std::filesystem::rename(temporal, ruta, ec);
    if (ec) {
        std::filesystem::remove(temporal, ec);
        return false;
    }
    return true;
}

} // namespace

int InsertaNormativa(Lista<Objetivos>* sets, std::unique_ptr<Objetivos> set)
{
    if (!sets || !set || sets->InsertaFinalLista(std::move(set)) != 0)
        return -1;
    return ReescribeNormativas(*sets) ? 0 : 2;
}

int BorraNormativa(Lista<Objetivos>* sets, std::string_view nombre)
{
    if (!sets)
        return 1;
    bool quitado = false;
    Objetivos* o = sets->PrimeroLista();
    while (o) {
        if (!plataforma::IgualesSinMayusculas(o->nombre, nombre)) {
            o = sets->SiguienteLista();
            continue;
        }
        // Index and count are taken before the removal, after which the following set holds the
        // removed one's place. The file is rewritten for each match, so earlier removals stay when
        // a later one fails.
        int indice = sets->IndiceActualLista();
        int total = sets->NumElementosLista();
        auto fuera = sets->QuitaActualLista();
        if (!ReescribeNormativas(*sets)) {
            sets->InsertaFinalLista(std::move(fuera));
            return -1;
        }
        quitado = true;
        // go on with the set that followed the removed one
        o = indice < total ? sets->EnesimoLista(indice) : nullptr;
    }
    return quitado ? 0 : 1;
}

} // namespace common
