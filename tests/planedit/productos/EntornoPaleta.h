/*
 * Puts the palette that the work area owns in place of the recording one, so tests can type into
 * its edits and click its buttons while the placement window works on the same plan. The base
 * SetUp has to run first because it creates that work area. Coloca goes through the window, and
 * Fila then reads the stored row, so memory and database can be compared.
 */
#pragma once

#include "EntornoProductos.h"

#include "core/DialogosGuion.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "planedit/EligeProducto.h"
#include "planedit/TFormPaletaProductos.h"
#include "planedit/base/EnganchesPrincipal.h"
#include "projectdb/ModuloDatos.h"

#include <QLineEdit>
#include <QTest>

namespace planedit::prueba {

// The real palette beside the real placement window, over the project fixtures.
class PaletaReal : public EntornoProductos {
protected:
    void SetUp() override
    {
        EntornoProductos::SetUp();
        PonPaletaProductos(nullptr);
        pal = dynamic_cast<TFormPaletaProductos*>(trabajo->PaletaProductos());
        ASSERT_NE(pal, nullptr);
        PonPaletaProductos(pal);
        // These rows come after the base fixture loaded the products, hence the second
        // CargaBaseProductos.
        mas = FilaProducto("SIGNO+KIT+2", "K1", 0, 0);
        otro = FilaProducto("VIEJA", "V1", 0, 0, std::string("OTRO"));
        modulo.CargaBaseProductos();
        mainwindow::PonCatalogoActual("CAT1", "EUR", 2, 1);
        // VIEJA is left out, and it is the one reference ShowsTheChosenProduct expects in red.
        for (const char* c : {"LUM-A", "SOLO", "NOCALC", "BAL", "CENT", "RARO", "SIGNO+KIT+2"})
            db().Ejecuta("UPDATE PRODUCTOS SET Vuvoriru = 'cat1' WHERE Referencia = ?", {std::string(c)});
        modulo.CargaBaseProductos();
    }

    void TearDown() override
    {
        // Tests install hooks that capture their own locals by reference, so the hooks must go
        // before anything else runs.
        PonElectorProductos({});
        Principal().guardarProClick = {};
        mainwindow::LimpiaCatalogoActual();
        db().PonInyectorFallos({});
        EntornoProductos::TearDown();
    }

    // Places a luminaire at (x, y) and adds it to the window's selection.
    common::ProductoColocado* Coloca(double x, double y)
    {
        Elige("LUM-A", "L1", 0);
        common::ProductoColocado* p = ventana->ColocaProducto(Pixel(x, y).x(), Pixel(x, y).y());
        // A refused placement comes back null and is not selected.
        if (p)
            ventana->AnadeSeleccionColocado(p);
        return p;
    }

    double Fila(const char* columna, const common::ProductoColocado& p)
    {
        return db()
            .Escalar(std::string("SELECT ") + columna + " FROM PRODUCTOSUTILIZADOS WHERE IdColocado = ?", {p.id})
            .ComoReal();
    }

    void Escribe(QLineEdit* edit, const QString& texto)
    {
        // Selecting first makes the typed text replace the old, and Return commits it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TFormPaletaProductos* pal = nullptr;
    int mas = 0, otro = 0;
};

} // namespace planedit::prueba
