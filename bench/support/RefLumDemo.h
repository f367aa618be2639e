/*
 * Fills a new table with luminaire rows built from the product database and saves it; zero is
 * returned when the table cannot be created or saved.
 */
#pragma once

#include "plataforma/bd/BaseDatos.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/ListasDbf.h"

#include <filesystem>
#include <string>

// An exchange file of `filas` rows in use on the demo catalogue's first series, every
// third with a sign accessory; the number of rows written.
inline int EscribeRefLumDemo(plataforma::BaseDatos& db, const std::filesystem::path& fichero, int filas)
{
    auto tabla = plataforma::TablaDbf::Crea(fichero, projectdb::CamposLumpres());
    if (!tabla)
        return 0;
    auto productos = db.Consulta(
        "SELECT Referencia, CodProducto, CodAcabado1Defecto, CodAcabado2Defecto, CodAcabado4Defecto FROM Productos "
        "WHERE CodSerie < 10 ORDER BY CodProducto");
    for (int r = 0; r < filas; ++r) {
        // Products are taken in turn and start again when they run out: with 4 products, row 5
        // takes product 1. The query must return at least one.
        productos.IrA(r % productos.NumRegistros());
        tabla->AnadeEnBlanco();
        std::string ref = productos.Campo(0).ComoTexto();
        // Eight values follow the product code: product 12 with finishes 1, 2 and 3 gives
        // 12(1,2,0,3,0,0,0,0).
        std::string codigos = productos.Campo(1).ComoTexto() + "(" + productos.Campo(2).ComoTexto() + "," +
                              productos.Campo(3).ComoTexto() + ",0," + productos.Campo(4).ComoTexto() + ",0,0,0,0)";
        if (r % 3 == 0) {
            ref += " + QX-10";
            codigos += "+901(1,0,0,0,0,0,0,0)";
        }
        tabla->AsignaEntero(r, tabla->IndiceCampo("UTILIZADAS"), 1);
        tabla->AsignaTexto(r, tabla->IndiceCampo("REFERENCIA"), ref);
        tabla->AsignaTexto(r, tabla->IndiceCampo("CODIGOS"), codigos);
    }
    return tabla->Guarda() ? tabla->NumRegistros() : 0;
}
