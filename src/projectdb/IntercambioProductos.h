#pragma once

#include "projectdb/ModuloDatos.h"

#include <filesystem>
#include <string>

namespace projectdb {

// The project's product list between PRODUCTOS and a dBase list in the
// LUMPRES layout: the exchange file of the live database, or the LUMPRES.DBF
// beside a work copy.

// The dBase list of the project database the data source points at: in a
// work folder (a path with PROYTMP) its LUMPRES.DBF, else REFLUM.DBF beside it.
std::filesystem::path FicheroIntercambio(const TModuloDatos& m);

// Start-up: the data module reaches the dBase lists through this layer (the
// exchange file rewritten by the strip operations, duplicate removal and the
// uncoded-reference test on a list).
void InstalaServiciosListas();

// PRODUCTOS takes the state of the exchange file; true when every statement ran.
bool SincronizaDesdeCatalogo(TModuloDatos& m);
// The exchange file takes the state of PRODUCTOS, written whole in one step;
// 0, or -1 with the file left as it was.
int ExportaProductosDbf(TModuloDatos& m);
// Every PRODUCTOS row replaced by the rows of the list, all or nothing.
bool ImportaProductosDbf(TModuloDatos& m, const std::filesystem::path& dbf);
// The list beside the project database and PRODUCTOS hold the same references.
bool ComparaConLumpres(TModuloDatos& m);
// Drops a table of the project database at that path (the live one or another
// copy, through a connection of its own); 0 / -1.
int BorraTablaEnMdb(TModuloDatos& m, const std::string& tabla, const std::filesystem::path& mdb);
// Empties a table; false when the name is not a plain table name.
bool VaciaTabla(TModuloDatos& m, const std::string& tabla);

} // namespace projectdb
