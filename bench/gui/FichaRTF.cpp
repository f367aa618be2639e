// The technical sheet of a set as an RTF document on the demo catalogue: the sheet query,
// three pictures (polar curve, photo, scheme) embedded and the file written.
#include "GeneradorCatalogo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/FichaRTF.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"

#include <benchmark/benchmark.h>

namespace {

void FichaConjuntoRTF(benchmark::State& state)
{
    CarpetaTemporalTest dir;
    VariableEntorno windir("windir", dir.Ruta().c_str());
    VariableEntorno temp("TEMP", dir.Ruta().c_str());
    if (!catalogo::GeneraCatalogo(dir / "prog", catalogo::MercadoPorDefecto())) {
        state.SkipWithError("no demo catalogue");
        return;
    }
    plataforma::FijaCarpetaPrograma(dir / "prog");
    catalogue::FijaFuentePais([] { return std::optional<std::string>("34"); });
    catalogue::CargaIdioma("ES");
    GuionDialogos dialogos;
    if (!catalogue::ProductosMDB().DataModuleCreate()) {
        state.SkipWithError("the product database did not open");
        return;
    }
    auto& db = catalogue::ProductosMDB().dbProductos();
    catalogue::DatosFicha d;
    d.CodProducto = 2;
    d.CodTipoMaterial = static_cast<int>(db.Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = 2").ComoEntero());
    d.CodAcabado = {1, 7, 0, 10, 0, 0, 0, 0};
    catalogue::ElementoConjunto qx;
    qx.ReferenciaCompleta = "QX-20 (B)";
    qx.CodProducto = static_cast<int>(db.Escalar("SELECT CodProducto FROM Productos WHERE Referencia = 'QX-20'").ComoEntero());
    qx.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        dialogos->EligeFichero(dir / "conjunto.rtf");
        if (catalogue::ExportaFichaTecnicaRTF(d, {qx}) != 0) {
            state.SkipWithError("the sheet was not written");
            break;
        }
    }
    catalogue::ProductosMDB().DataModuleDestroy();
    catalogue::ObtenConfiguracion() = {};
    catalogue::FijaFuentePais({});
    plataforma::FijaCarpetaPrograma({});
}
BENCHMARK(FichaConjuntoRTF)->Unit(benchmark::kMillisecond);

} // namespace
