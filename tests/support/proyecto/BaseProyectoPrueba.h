/*
 * Gives each test a new project database in a temporary folder, opened through a data module that
 * is also installed as the program's current one. SetUp points the module at the file, opens it
 * and creates the tables before installing it, and TearDown uninstalls it before closing. The row
 * helpers run SQL through the module's own connection, so a test can prepare and check data beside
 * the code it exercises.
 */
#pragma once

#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace projectdb::prueba {

// A project database file with the whole schema in a folder of its own, reached
// through a data module as the program reaches the live one.
class BaseProyectoPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        carpeta = temporal.Ruta();
        mdb = carpeta / kNombreMdbProyecto;
        ASSERT_TRUE(modulo.CambiaDsn(kDsnProyecto, mdb.string()));
        modulo.AbreConexion();
        // A failed assertion leaves SetUp here, before the module is installed, and TearDown still
        // runs.
        for (const auto& t : EsquemaProyecto())
            ASSERT_EQ(modulo.CreaTabla(t.nombre, t.columnas), 0);
        TModuloDatos::PonServicios({});
        PonModuloDatos(&modulo);
    }
    void TearDown() override
    {
        // Cleared first because the module is a member of the fixture and dies with it.
        PonModuloDatos(nullptr);
        TModuloDatos::PonServicios({});
        LiberaListaProductos();
        modulo.CierraConexion();
    }

    plataforma::BaseDatos& db() { return modulo.Bd(); }

    // A PRODUCTOS row; returns its CodProd.
    int FilaProducto(const Texto& referencia, const Texto& codigos, double utilizados = 0, int tipo = 0,
                 const Texto& catalogo = std::nullopt)
    {
        db().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, Utilizados, TipoDpVelmo, Vuvoriru) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {referencia, codigos, utilizados, tipo, catalogo});
        // The highest CodProd is the new row's as long as keys are handed out in rising order.
        return db().Escalar("SELECT max(CodProd) FROM PRODUCTOS").ComoEntero();
    }
    double Utilizados(int codProd)
    {
        return db().Escalar("SELECT Utilizados FROM PRODUCTOS WHERE CodProd = ?", {codProd}).ComoReal();
    }
    int Cuenta(const std::string& sql, const plataforma::Parametros& p = {})
    {
        return db().Escalar(sql, p).ComoEntero();
    }

    // Declared before modulo, so destroyed after it: the folder outlives the module whose file
    // lies in it.
    CarpetaTemporalTest temporal;
    std::filesystem::path carpeta;
    std::filesystem::path mdb;
    TModuloDatos modulo;
};

} // namespace projectdb::prueba
