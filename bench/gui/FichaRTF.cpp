// The technical sheet of a set as an RTF document on the demo catalogue: the sheet query,
// three pictures (polar curve, photo, scheme) embedded and the file written.
#include "catalogue/documents/FichaRTF.h"
#include "support/CatalogoAbierto.h"

#include <benchmark/benchmark.h>

namespace {

void FichaConjuntoRTF(benchmark::State& state)
{
    CarpetaTemporalTest dir;
    CatalogoAbierto catalogo(dir.Ruta());
    if (!catalogo.error.empty()) {
        state.SkipWithError(catalogo.error.c_str());
        return;
    }
    auto& db = CatalogoAbierto::Db();
    catalogue::DatosFicha d;
    d.CodProducto = 2;
    d.CodTipoMaterial = static_cast<int>(db.Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = 2").ComoEntero());
    d.CodAcabado = {1, 7, 0, 10, 0, 0, 0, 0};
    catalogue::ElementoConjunto qx;
    qx.ReferenciaCompleta = "QX-20 (B)";
    qx.CodProducto = static_cast<int>(db.Escalar("SELECT CodProducto FROM Productos WHERE Referencia = 'QX-20'").ComoEntero());
    qx.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        catalogo.dialogos->EligeFichero(dir / "conjunto.rtf");
        if (catalogue::ExportaFichaTecnicaRTF(d, {qx}) != 0) {
            state.SkipWithError("the sheet was not written");
            break;
        }
    }
}
BENCHMARK(FichaConjuntoRTF)->Unit(benchmark::kMillisecond);

} // namespace
