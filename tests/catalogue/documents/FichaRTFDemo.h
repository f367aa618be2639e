/*
 * Adds to the demo catalogue what the RTF sheet tests share: a product description with braces and
 * a backslash, builders for the sheet data and the accessory, and helpers to read a file and count
 * a text in it.
 */
#pragma once

#include "CatalogoDemo.h"
#include "catalogue/documents/FichaRTF.h"

#include <fstream>
#include <string>

// The demo catalogue with product 2's catalogue description holding RTF's own characters,
// for the RTF sheets of that article and of its set with a QX-20 sign accessory.
class FichaRTFDemo : public CatalogoDemo
{
protected:
    FichaRTFDemo()
        : CatalogoDemo([](plataforma::BaseDatos& db) {
              // Runs after the catalogue is generated and before its database is opened for the
              // test.
              db.Ejecuta("UPDATE Productos SET DescripcionPorCatalogo = 'Marco {Opal} con \\ barra' WHERE CodProducto = 2");
          })
    {
        // The last folder used is shared by the whole process, so a previous test's choice is
        // cleared.
        catalogue::UltimoDirectorioFichaRTF().clear();
    }
    static catalogue::DatosFicha Ficha(int cod, const catalogue::CodigosAcabado& a)
    {
        catalogue::DatosFicha d;
        d.CodProducto = cod;
        d.CodTipoMaterial =
            static_cast<int>(Db().Escalar("SELECT CodTipoMaterial FROM Productos WHERE CodProducto = ?", {cod}).ComoEntero());
        d.CodAcabado = a;
        return d;
    }
    static catalogue::ElementoConjunto AccesorioQX()
    {
        catalogue::ElementoConjunto qx;
        qx.ReferenciaCompleta = "QX-20 (B)";
        qx.CodProducto = Codigo("QX-20");
        qx.CodAcabado = {1, 0, 0, 0, 0, 0, 0, 0};
        return qx;
    }
    static std::string Lee(const std::filesystem::path& f)
    {
        // Binary mode keeps line endings exactly as written.
        std::ifstream in(f, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static size_t Cuenta(const std::string& s, const std::string& parte)
    {
        size_t n = 0;
        // The search resumes one character further on, so overlapping matches count too: \"aa\"
        // occurs twice in \"aaa\".
        for (size_t p = s.find(parte); p != std::string::npos; p = s.find(parte, p + 1))
            ++n;
        return n;
    }
};
