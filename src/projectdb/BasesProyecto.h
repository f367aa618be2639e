#pragma once

#include "projectdb/ModuloDatos.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace common {
struct Plano;
}

namespace projectdb {

// The copies of the project database: the template in DATOS, one template per
// catalogue version under DATOS, the live copy in the temporary folder, the
// work copy in the work folder and the project's own copy. All SQL of an open
// project runs on the live copy; work on another copy goes through a
// connection of its own, so the live one is never disturbed.

std::filesystem::path RutaPlantillaBD();
std::filesystem::path RutaBaseTemp();
std::filesystem::path RutaBaseTrabajo();

// A connection to one copy of the project database: the program's data
// module when the path is the one it points at, otherwise a module of its own.
class ConexionCopia
{
public:
    ConexionCopia(TModuloDatos& vivo, const std::filesystem::path& ruta);
    ~ConexionCopia();
    ConexionCopia(const ConexionCopia&) = delete;
    ConexionCopia& operator=(const ConexionCopia&) = delete;
    // Nothing when the file does not exist.
    TModuloDatos* operator->() { return modulo_; }
    TModuloDatos& operator*() { return *modulo_; }
    explicit operator bool() const { return modulo_ != nullptr; }

private:
    std::unique_ptr<TModuloDatos> propio_;
    TModuloDatos* modulo_ = nullptr;
};

bool ExistePlantillaBD();
int CopiaPlantillaBD(const std::filesystem::path& destino);
int CopiaBaseTrabajoATemp();
int CopiaBaseTempATrabajo();
int PreparaPlantillaCatalogo(TModuloDatos& m);
int CopiaPlantillaCatalogoATemp(TModuloDatos& m);
int CreaPlantillaCatalogo(TModuloDatos& m);

int ConectaBaseProyecto(TModuloDatos& m, const std::filesystem::path& mdb);
int QuitaDsnProyecto(TModuloDatos& m);
int AbreBaseProyecto(TModuloDatos& m);
int CierraBaseProyecto(TModuloDatos& m);
int BorraBaseTemp(TModuloDatos& m);
int ReconectaBaseTemp(TModuloDatos& m);
int RestauraBaseDesdeTrabajo(TModuloDatos& m);
int AbreBaseDatosProyecto(TModuloDatos& m, const std::filesystem::path& carpeta);

int GrabaFilaPlano(TModuloDatos& m, const common::Plano* plano, const Texto& observaciones);
int BorraReferenciaEnDbf(TModuloDatos& m, const Texto& codigos, const Texto& referencia);
int BorraProductoPorCodigoEnBases(TModuloDatos& m, const Texto& codigos, const Texto& referencia);
int BorraProductoEnBases(TModuloDatos& m, const Texto& codigos, const Texto& referencia);
std::optional<std::string> MonedaBaseProyecto(TModuloDatos& m, const std::filesystem::path& mdb);
int DepuraProductosSinPrecio(TModuloDatos& m);
// 0 done; -1 bad argument; -2 the copy cannot be reached; -3 the operation failed.
int FijaUtilizadosEnBase(TModuloDatos& m, const std::filesystem::path& mdb, const Texto& codigos,
                         const Texto& referencia, int n);
int CambiaNoUbicadosEnBase(TModuloDatos& m, const std::filesystem::path& mdb, int n, const Texto& codigos,
                           const Texto& referencia);
int BorraNoUtilizadosEnBase(TModuloDatos& m, const std::filesystem::path& mdb);

} // namespace projectdb
