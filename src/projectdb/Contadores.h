#pragma once

#include "projectdb/ModuloDatos.h"

#include <filesystem>

namespace common {
struct Proyecto;
}

namespace projectdb {

// Usage counters of the project's products: UTILIZADAS and NOUBICADAS of a
// dBase list named by its path, Utilizados and NoUbicados of PRODUCTOS.
// A product row is found by its code when one is given, otherwise by its
// reference among the rows without code. A missing list file is no error:
// nothing changes and the result is 0.

// Results: 0 done; -1 no path or reference; -1 the file could not be changed.
int SumaUtilizadasDbf(TModuloDatos& m, const std::filesystem::path& ruta, const Texto& referencia, int n,
                      const Texto& codigos);
// 0 done; -1 wrong argument; -2 the file cannot be opened; -3 the stored count
// was smaller than n (it becomes 0); -4 the file could not be changed.
int RestaUtilizadasDbf(TModuloDatos& m, const std::filesystem::path& ruta, const Texto& referencia, int n,
                       const Texto& codigos);
// 0 / -1 wrong argument / -2 cannot be opened / -3 not changed.
int FijaUtilizadasDbf(TModuloDatos& m, const std::filesystem::path& ruta, const Texto& referencia, int n,
                      const Texto& codigos);
int PasaNoUbicadasDbf(TModuloDatos& m, const std::filesystem::path& ruta, const Texto& referencia, int n,
                      const Texto& codigos);
// 0 / -3 wrong argument / -1 cannot be opened / -2 not changed.
int BorraReferenciaDbf(TModuloDatos& m, const std::filesystem::path& ruta, const Texto& codigos,
                       const Texto& referencia);
// 0 / -3 no path / -2 cannot be opened / -1 not changed.
int BorraNoUtilizadasDbf(TModuloDatos& m, const std::filesystem::path& ruta);

// A live row of that reference without code in the list.
bool ExisteReferenciaSinCodigoDbf(const std::filesystem::path& ruta, const std::string& referencia);

// The not-placed rule: n added to both counts, the not-placed one never below 0
// (taking away more than are not placed takes away only those).
struct Contadores
{
    long utilizados;
    long noUbicados;
};
Contadores CambiaNoUbicadosRegla(long utilizados, std::optional<long> noUbicados, int n);

// On PRODUCTOS.
int FijaUtilizados(TModuloDatos& m, const Texto& referencia, const Texto& codigos, int n);
// 0 / -1 neither given / -2 reading failed / -3 update failed.
int CambiaNoUbicados(TModuloDatos& m, const Texto& referencia, const Texto& codigos, int n);

// The full recount of a rebuild: 1 changed, 0 nothing, -1 failed.
int AnulaContadores(TModuloDatos& m);
int SumaNoUbicados(TModuloDatos& m, const common::Proyecto* proyecto);
int RecuentaUbicados(TModuloDatos& m);
int SumaUnidadesTramos(TModuloDatos& m);
// 0 done, -1 some row could not be made or completed.
int CompruebaProductosTramos(TModuloDatos& m);
int InsertaProductoTramo(TModuloDatos& m, const Texto& codigos, const Texto& referencia, int tipo);
int ActualizaTiposTramos(TModuloDatos& m);

} // namespace projectdb
