/*
 * Builds the list of installed catalogues from the configuration and looks up their single values.
 * A newer catalogue keeps its values either in [ONDIX], under keys ending in its id, or in a
 * section of its own; an older edition uses the plain keys of [ONDIX]. ListaCatalogos keeps the
 * entries whose program exists and writes the shortened list back, so reading it also cleans it.
 * CatalogoDesdeId works the other way round, making a description from an id whether or not it is
 * installed.
 */
#include "mainwindow/link/Catalogos.h"

#include "common/Configuracion.h"
#include "common/Monedas.h"
#include "common/Textos.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/IdCatalogo.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/base/Texto1252.h"

#include <functional>
#include <vector>

namespace mainwindow {

namespace {

constexpr size_t kLimite = 1023;
constexpr int kTextoSinDescripcion = 342;

std::string Lee(std::string_view seccion, std::string_view clave, std::string_view porDefecto = "")
{
    return plataforma::LeeCadenaIni(common::FicheroConfiguracion(), seccion, clave, porDefecto, kLimite);
}

// Joins with an underscore: "MONEDA" and "USD_003" give "MONEDA_USD_003". Section names are formed
// the same way.
std::string ClaveDe(std::string_view clave, std::string_view id)
{
    return std::string(clave) + "_" + std::string(id);
}

// The fields of a ","-separated text: none for an empty text, empty fields kept.
std::vector<std::string> Campos(const std::string& texto)
{
    std::vector<std::string> campos;
    if (texto.empty())
        return campos;
    size_t inicio = 0;
    for (;;) {
        size_t coma = texto.find(',', inicio);
        // "A,,B" gives "A", "" and "B". At the last field `coma` is npos, and the oversized count
        // makes substr take the rest of the text.
        campos.push_back(texto.substr(inicio, coma - inicio));
        if (coma == std::string::npos)
            return campos;
        inicio = coma + 1;
    }
}

std::string Une(const std::vector<std::string>& campos)
{
    std::string r;
    for (size_t i = 0; i < campos.size(); ++i) {
        if (i > 0)
            r += ',';
        r += campos[i];
    }
    return r;
}

bool EsSi(const std::string& valor) { return plataforma::IgualesSinMayusculas(valor, "SI"); }

// Writes only on a change, so that listing the catalogues does not touch the file each time.
void EscribeCatalogos(const std::string& texto)
{
    if (Lee(kSeccionOndix, "CATALOGOS") != texto)
        plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, "CATALOGOS", texto);
}

// The id of the older edition whose program is registered with the plain keys.
std::string IdCatalogoAntiguo()
{
    // A missing key counts as SI, that is, with prices. After that, a currency other than EUR, or
    // none, means the peseta edition.
    if (!EsSi(Lee(kSeccionOndix, "PRECIOSENCATALOGO", "SI")))
        return kIdSinPrecios;
    return plataforma::IgualesSinMayusculas(Lee(kSeccionOndix, "MONEDA"), "EUR") ? kIdEuros : kIdPesetas;
}

// The single value of a key: own section, then [ONDIX] "<key>_<id>"; the plain
// key for an older edition. The default applies to the last key tried.
std::string ValorCatalogo(std::string_view id, std::string_view clave, std::string_view porDefecto = "")
{
    if (!EsCatalogoNuevo(id))
        return Lee(kSeccionOndix, clave, porDefecto);
    // An empty value counts as absent. The fallback is decided key by key, so the program may come
    // from one place and the description from the other, whereas LeeCatalogo takes all its values
    // from one.
    std::string v = Lee(SeccionCatalogo(id), clave);
    if (v.empty())
        v = Lee(kSeccionOndix, ClaveDe(clave, id), porDefecto);
    return v;
}

} // namespace

std::string SeccionCatalogo(std::string_view id) { return ClaveDe(kSeccionOndix, id); }

ListaCatalogosInstalados ListaCatalogos()
{
    ListaCatalogosInstalados lista;
    const std::vector<std::string> campos = Campos(Lee(kSeccionOndix, "CATALOGOS"));
    const std::string programaAntiguo = Lee(kSeccionOndix, "PROGCATALOGO");
    // With nothing registered it returns before the write at the end.
    if (programaAntiguo.empty() && campos.empty())
        return lista;

    std::vector<std::string> quedan;
    if (ExisteProgramaCatalogo(programaAntiguo)) {
        auto antiguo = CatalogoDesdeId(IdCatalogoAntiguo());
        antiguo->programa = programaAntiguo;
        antiguo->dirDistLum = Lee(kSeccionOndix, "DISTLUM");
        // The id is noted before the move, which leaves `antiguo` null.
        quedan.push_back(antiguo->id);
        lista.InsertaFinalLista(std::move(antiguo));
    }
    // Ids of older editions in the list are skipped: such an edition enters only through its plain
    // program key above, so it cannot appear twice.
    for (const std::string& id : campos) {
        if (!EsCatalogoNuevo(id))
            continue;
        std::string programa = Lee(kSeccionOndix, ClaveDe("PROGCATALOGO", id));
        if (programa.empty())
            programa = Lee(SeccionCatalogo(id), "PROGCATALOGO");
        if (!ExisteProgramaCatalogo(programa))
            continue;
        if (auto catalogo = LeeCatalogo(id)) {
            lista.InsertaFinalLista(std::move(catalogo));
            quedan.push_back(id);
        }
    }
    // The entries that were dropped leave the stored list too: "A,B" becomes "A" when the program
    // of B is gone. The older edition's id, if present, goes first. The dropped catalogue's other
    // keys stay.
    EscribeCatalogos(Une(quedan));
    return lista;
}

// Returns null when neither place names a program. The program key decides the source for all the
// other values, even those missing there, which then take their defaults.
std::unique_ptr<CatalogoInstalado> LeeCatalogo(std::string_view id)
{
    // Either every value comes from the per-catalogue keys of [ONDIX], or every
    // one from the catalogue's own section.
    std::function<std::string(std::string_view, std::string_view)> valor;
    const std::string seccion = SeccionCatalogo(id);
    // The lambdas hold `id` and `seccion` by reference, so `valor` must not outlive this call.
    if (!Lee(kSeccionOndix, ClaveDe("PROGCATALOGO", id)).empty())
        valor = [&](std::string_view clave, std::string_view d) { return Lee(kSeccionOndix, ClaveDe(clave, id), d); };
    else if (!Lee(seccion, "PROGCATALOGO").empty())
        valor = [&](std::string_view clave, std::string_view d) { return Lee(seccion, clave, d); };
    else
        return nullptr;

    auto c = std::make_unique<CatalogoInstalado>();
    c->id = id;
    c->descripcion = valor("DESCRIPCION", common::TextoPorId(kTextoSinDescripcion));
    c->moneda = valor("MONEDA", "").substr(0, 3);
    c->decimales = static_cast<int>(plataforma::ValorEnteroC(valor("DECIMALES", "")));
    c->precios = EsSi(valor("PRECIOSENCATALOGO", "")) ? 1 : 0;
    c->programa = valor("PROGCATALOGO", "");
    c->dirDistLum = valor("DISTLUM", "");
    return c;
}

// The result points into `lista`, which keeps ownership; copy the entry if it must outlast the
// list. The first match wins, and null means not found.
CatalogoInstalado* BuscaCatalogo(ListaCatalogosInstalados& lista, std::string_view id)
{
    for (CatalogoInstalado& c : lista)
        if (plataforma::IgualesSinMayusculas(c.id, id))
            return &c;
    return nullptr;
}

// Removes every entry equal to the id, ignoring case, and leaves the catalogue's own keys alone.
// Removing the last one writes an empty list.
void QuitaCatalogo(std::string_view id)
{
    std::vector<std::string> quedan;
    for (const std::string& campo : Campos(Lee(kSeccionOndix, "CATALOGOS")))
        if (!plataforma::IgualesSinMayusculas(campo, id))
            quedan.push_back(campo);
    plataforma::EscribeCadenaIni(common::FicheroConfiguracion(), kSeccionOndix, "CATALOGOS", Une(quedan));
}

std::string ProgramaCatalogo(std::string_view id) { return ValorCatalogo(id, "PROGCATALOGO"); }

std::string DirDistLumCatalogo(std::string_view id) { return ValorCatalogo(id, "DISTLUM"); }

std::string DescripcionCatalogo(std::string_view id)
{
    return ValorCatalogo(id, "DESCRIPCION", common::TextoPorId(kTextoSinDescripcion));
}

// The three ids of older editions have fixed currency, prices and text. For others the first three
// letters are the currency: "USD_003" gives "USD", the decimals of that currency and prices, while
// "XXX_003" gives a blank currency and leaves decimals and prices at their initial values.
std::unique_ptr<CatalogoInstalado> CatalogoDesdeId(std::string_view id)
{
    auto c = std::make_unique<CatalogoInstalado>();
    c->id = id;
    if (plataforma::IgualesSinMayusculas(id, kIdSinPrecios)) {
        c->moneda = "   ";
        c->descripcion = common::TextoPorId(339);
    } else if (plataforma::IgualesSinMayusculas(id, kIdPesetas)) {
        c->moneda = "ESP";
        c->precios = 1;
        c->descripcion = common::TextoPorId(340);
    } else if (plataforma::IgualesSinMayusculas(id, kIdEuros)) {
        c->moneda = "EUR";
        c->decimales = 2;
        c->precios = 1;
        c->descripcion = common::TextoPorId(341);
    } else {
        const std::string moneda(id.substr(0, 3));
        if (!plataforma::IgualesSinMayusculas(moneda, "XXX")) {
            c->moneda = moneda;
            c->decimales = common::DecimalesMoneda(moneda);
            c->precios = 1;
        } else {
            c->moneda = "   ";
        }
        // Falls back to the general text when the configuration has no description for this id.
        c->descripcion = DescripcionCatalogo(id);
    }
    // Read for older and newer ids alike, and possibly empty, because nothing here checks that the
    // program exists.
    c->programa = ProgramaCatalogo(id);
    c->dirDistLum = DirDistLumCatalogo(id);
    return c;
}

} // namespace mainwindow
