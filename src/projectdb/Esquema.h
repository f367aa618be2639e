#pragma once

#include <string>
#include <vector>

namespace projectdb {

// One column of a table definition. Types are those of the stored schema:
// "TEXT", "COUNTER", "SINGLE", "DOUBLE", "LONG", "BIT".
struct DefColumna
{
    const char* nombre;
    const char* tipo;
    unsigned tamano = 0;     // TEXT only
    bool noNulo = false;     // NOT NULL
    bool indexado = false;   // only the first indexed column of a table gets an index
};

struct DefTabla
{
    const char* nombre;
    std::vector<DefColumna> columnas;
};

// The tables of a project database, in order.
const std::vector<DefTabla>& EsquemaProyecto();
const DefTabla* TablaEsquema(const std::string& nombre);

// The CREATE TABLE / CREATE INDEX statements of a table on the engine: a counter is an
// integer key that keeps explicit values, text columns compare ignoring case, and the
// index is named after its table and column (index names are global to a database).
std::string SentenciaCreaTabla(const std::string& tabla, const std::vector<DefColumna>& columnas);
// Empty when no column is indexed.
std::string SentenciaCreaIndice(const std::string& tabla, const std::vector<DefColumna>& columnas);

// Writes a project database with every table of the schema and no rows (the template
// beside the programs). The file appears whole or not at all; false when it cannot be made.
bool CreaBaseProyectoVacia(const std::string& ruta);

} // namespace projectdb
