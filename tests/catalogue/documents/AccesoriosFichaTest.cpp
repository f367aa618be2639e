#include "catalogue/documents/AccesoriosFicha.h"
#include "core/CarpetaTemporalTest.h"
#include "plataforma/bd/BaseDatos.h"

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

const common::SeparadoresNumero kPunto{",", "."};

// The three tables the set routines read, keyed by product and eight finishes (null = any).
struct Productos : ::testing::Test {
    CarpetaTemporalTest dir;
    plataforma::BaseDatos db;

    void SetUp() override
    {
        db.Abre(dir / "Productos.mdb");
        std::string acabados;
        for (int i = 1; i <= 8; ++i)
            acabados += ", CodAcabado" + std::to_string(i) + " INTEGER";
        db.Ejecuta("CREATE TABLE AccesoriosAlteraFlujo (CodProducto INTEGER" + acabados
                   + ", Factor REAL)");
        db.Ejecuta("CREATE TABLE AccesoriosAlteraDistribucion (CodProducto INTEGER" + acabados
                   + ", CodFotometriaInicial INTEGER, CodFotometriaFinal INTEGER)");
        db.Ejecuta("CREATE TABLE DistribucionesFotometricas (CodFotometria INTEGER PRIMARY KEY, "
                   "Identificacion TEXT, PathPolar TEXT, FicheroPolar TEXT, FicheroGlobal TEXT)");
    }

    void Factor(int producto, int acabado2, double factor)
    {
        db.Ejecuta("INSERT INTO AccesoriosAlteraFlujo (CodProducto, CodAcabado2, Factor) "
                   "VALUES (?, ?, ?)",
                   {producto, acabado2 ? plataforma::Valor(acabado2) : plataforma::Valor(), factor});
    }
    void Cambio(int producto, int acabado2, int inicial, int final)
    {
        db.Ejecuta("INSERT INTO AccesoriosAlteraDistribucion (CodProducto, CodAcabado2, "
                   "CodFotometriaInicial, CodFotometriaFinal) VALUES (?, ?, ?, ?)",
                   {producto, acabado2 ? plataforma::Valor(acabado2) : plataforma::Valor(), inicial,
                    final});
    }
};

ElementoConjunto Accesorio(int producto, int acabado2 = 0)
{
    ElementoConjunto a;
    a.CodProducto = producto;
    a.CodAcabado[1] = acabado2;
    return a;
}

} // namespace

TEST_F(Productos, SetFluxMultipliesTheSingleMatchingFactors)
{
    Factor(100, 0, 0.5);  // any finish
    Factor(200, 7, 0.8);  // finish 7 at position 2 only
    Factor(200, 9, 0.1);
    Factor(300, 0, 0.5);  // two matching rows: no factor
    Factor(300, 0, 0.25);
    EXPECT_EQ(FlujoConAccesorios(db, 1000, {Accesorio(100), Accesorio(200, 7)}, kPunto), "400");
    EXPECT_EQ(FlujoConAccesorios(db, 1000, {Accesorio(300), Accesorio(400)}, kPunto), "1,000");
    EXPECT_EQ(FlujoConAccesorios(db, 1500, {}, kPunto), "1,500");
    EXPECT_EQ(FlujoConAccesorios(db, 1500, {}, {".", ","}), "1.500");
    EXPECT_EQ(FlujoConAccesorios(db, 0, {Accesorio(100)}, kPunto), "0");
    // An accessory without finishes matches the rows of every finish: two rows here.
    EXPECT_EQ(FlujoConAccesorios(db, 1000, {Accesorio(200)}, kPunto), "1,000");
}

TEST_F(Productos, PolarCurveFollowsTheChainOfDistributions)
{
    db.Ejecuta("INSERT INTO DistribucionesFotometricas VALUES (12, 'A', 'DGlobales\\', 'a.wmf', '')");
    db.Ejecuta("INSERT INTO DistribucionesFotometricas VALUES (20, 'C', 'DGlobales\\', 'c.wmf', '')");
    db.Ejecuta("INSERT INTO DistribucionesFotometricas VALUES (21, 'D', 'DGlobales\\', NULL, '')");
    Cambio(100, 0, 12, 15);
    Cambio(200, 3, 15, 20);
    Cambio(200, 4, 15, 21);
    // Each accessory starts from where the one before led: 12 -> 15 -> 20.
    EXPECT_EQ(PolarConAccesorios(db, 12, {Accesorio(100), Accesorio(200, 3)}), "DGlobales\\c.wmf");
    // In the other order the second finds no row for 12 and the first leads to 15, which
    // has no curve.
    EXPECT_EQ(PolarConAccesorios(db, 12, {Accesorio(200, 3), Accesorio(100)}), "0");
    EXPECT_EQ(PolarConAccesorios(db, 12, {}), "DGlobales\\a.wmf");
    EXPECT_EQ(PolarConAccesorios(db, 12, {Accesorio(100), Accesorio(200, 4)}), "0"); // no file
    EXPECT_EQ(PolarConAccesorios(db, 0, {Accesorio(100)}), "0");
}
