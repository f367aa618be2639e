#pragma once

#include "common/Lista.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mainwindow {

// One installed catalogue, as the catalogue program registers itself in the
// shared initialization file when it runs.
struct CatalogoInstalado {
    std::string programa;     // path of the catalogue program
    std::string dirDistLum;   // folder of its luminous distribution files
    std::string id;
    std::string descripcion;
    std::string moneda;       // currency code, "   " when none
    int decimales = 0;
    int precios = 0;          // 1 when the catalogue has prices
};

using ListaCatalogosInstalados = common::Lista<CatalogoInstalado>;

// The installed catalogues whose program exists: the older edition first when
// its program is there, then the ids of CATALOGOS in order. CATALOGOS is
// rewritten without the ids whose program has gone.
ListaCatalogosInstalados ListaCatalogos();

// One newer catalogue from its keys (the per-catalogue keys of [ONDIX] first,
// else its own section); nothing when neither names a program.
std::unique_ptr<CatalogoInstalado> LeeCatalogo(std::string_view id);

// First item whose id equals `id` ignoring case.
CatalogoInstalado* BuscaCatalogo(ListaCatalogosInstalados& lista, std::string_view id);

// Rewrites CATALOGOS without every field equal to `id` ignoring case.
void QuitaCatalogo(std::string_view id);

// Single values: for a newer id its own section first, then the per-catalogue
// key of [ONDIX]; for an older edition the plain key of [ONDIX].
std::string ProgramaCatalogo(std::string_view id);
std::string DirDistLumCatalogo(std::string_view id);
std::string DescripcionCatalogo(std::string_view id);

// A record made from the id alone, without the installed list.
std::unique_ptr<CatalogoInstalado> CatalogoDesdeId(std::string_view id);

// Settings keys, for the catalogue program's side and for tests.
inline constexpr const char* kSeccionOndix = "ONDIX";
std::string SeccionCatalogo(std::string_view id);   // "ONDIX_<id>"

} // namespace mainwindow
