// The linked browser's sheet panel loading the heaviest demo article with a set of two
// accessories: the sheet query, eight finish lists, flux, both curves, the set's values
// and two pictures. It must be there as soon as the 350 ms pause ends (< 100 ms).
#include "catalogue/browse/TEntradaOndix.h"
#include "catalogue/core/Programa.h"
#include "catalogue/documents/AccesoriosFicha.h"
#include "support/CatalogoAbierto.h"

#include <benchmark/benchmark.h>

namespace {

void CargaPanelFicha(benchmark::State& state)
{
    CarpetaTemporalTest dir;
    catalogue::FijaRutaPrograma((dir / "prog" / "vuvoriru").string());
    CatalogoAbierto catalogo(dir.Ruta());
    if (!catalogo.error.empty()) {
        state.SkipWithError(catalogo.error.c_str());
        return;
    }
    auto& db = CatalogoAbierto::Db();
    // The article with the most finish positions, a photo and two accessories or more.
    std::string posiciones;
    for (int k = 1; k <= 8; ++k)
        posiciones += std::string(k > 1 ? " + " : "") + "(CodAcabado" + std::to_string(k) + "Defecto <> 0)";
    const plataforma::Resultado r = db.Consulta(
        "SELECT CodProducto, CodTipoMaterial FROM Productos WHERE ProyectableEnVelmo_SN = -1 AND CodFoto IS NOT NULL "
        "ORDER BY " + posiciones + " DESC, CodProducto");
    int producto = 0;
    std::string material;
    plataforma::Resultado aplicables;
    for (int f = 0; f < r.NumRegistros() && producto == 0; ++f) {
        aplicables = catalogue::AccesoriosAplicables(db, static_cast<int>(r.En(f, 0).ComoEntero()));
        if (aplicables.NumRegistros() >= 2) {
            producto = static_cast<int>(r.En(f, 0).ComoEntero());
            material = r.En(f, 1).ComoTexto();
        }
    }
    if (producto == 0) {
        state.SkipWithError("no article");
        return;
    }
    {
        catalogue::TEntradaOndix e;
        e.CargaFicha(producto, material);
        // Two accessories that apply to it stay through every reload.
        for (int i = 0; i < 2; ++i)
            e.Conjunto().AnadeAlFinal({aplicables.En(i, 0).ComoTexto() + " (B)",
                                       static_cast<int>(aplicables.En(i, 1).ComoEntero()), {1}, 1.0f});
        for (auto _ : state)
            e.CargaFicha(producto, material);
        state.counters["producto"] = producto;
        state.counters["accesorios"] = static_cast<double>(e.Conjunto().Accesorios().size());
    }
    catalogue::FijaRutaPrograma({});
}
BENCHMARK(CargaPanelFicha)->Unit(benchmark::kMillisecond);

} // namespace
