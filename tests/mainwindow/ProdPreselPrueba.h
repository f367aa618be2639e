/*
 * Sets up the main window with five products for tests of the project tab's product list. The same
 * products go into two places, the PRODUCTOS table of the live database and the base list held by
 * projectdb, and only then is the frame reloaded. The helpers read and move the grid's current
 * row, so the order in which a test calls them matters.
 */
#pragma once

#include "EntornoPrincipal.h"

#include "mainwindow/TFrameProdPresel.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "projectdb/BaseProductos.h"

#include <QHeaderView>
#include <QTest>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace mainwindow::prueba {

// The real main window with a product list of every kind in its live database.
class ProdPresel : public EntornoPrincipal {
protected:
    void SetUp() override
    {
        EntornoPrincipal::SetUp();
        // Four products belong to this catalogue, the current one; VIEJA is registered under
        // another, so the list also holds a product from elsewhere.
        PonCatalogoActual("NUEVO_001", "EUR", 2, 1, "Catalogo nuevo");
        PonCatalogoDisponible(1);
        Producto("LUM", std::nullopt, 0, 4, 0, 120, "NUEVO_001");
        Producto("LUM", "C1", 0, 2, 0, 90, "NUEVO_001");
        Producto("CAJA", std::nullopt, 1, 3, 3, 0, "NUEVO_001");
        Producto("BAL", "B1", 4, 2, 1, 30, "NUEVO_001");
        Producto("VIEJA", std::nullopt, 3, 0, 0, 60, "OTRO_002");
        auto base = std::make_unique<projectdb::ListaProductosT>();
        // Repeats the five rows above by reference, codes and type; the two must be kept in step
        // when a product is added.
        for (auto [ref, codigos, tipo] : {std::tuple{"LUM", "", 0}, {"LUM", "C1", 0}, {"CAJA", "", 1},
                                          {"BAL", "B1", 4}, {"VIEJA", "", 3}}) {
            auto p = std::make_unique<projectdb::Producto>();
            p->Referencia = ref;
            p->TipoDpVelmo = static_cast<uint16_t>(tipo);
            // A product without codes leaves the field unset, matching the null stored in the
            // database.
            if (*codigos)
                p->Codigos = codigos;
            base->InsertaFinalLista(std::move(p));
        }
        projectdb::PonListaProductos(std::move(base));
        frame = ventana->FrameProdPresel1();
        // Comes last, once both sources are filled, so that the grid shows them.
        ventana->RecargaProductosPresel();
    }
    void TearDown() override
    {
        // The current catalogue is cleared before the base fixture takes down the rest.
        LimpiaCatalogoActual();
        EntornoPrincipal::TearDown();
    }
    // Values are bound as parameters, with nullopt for products without codes. The price is the
    // same, 10, for all of them.
    void Producto(const std::string& ref, const projectdb::Texto& codigos, int tipo, double utilizados,
                  double noUbicados, double lt, const std::string& catalogo)
    {
        modulo.Bd().Ejecuta("INSERT INTO PRODUCTOS (Referencia, Codigos, TipoDpVelmo, Utilizados, NoUbicados, LT, "
                            "Price, Vuvoriru) VALUES (?, ?, ?, ?, ?, ?, 10, ?)",
                            {ref, codigos, tipo, utilizados, noUbicados, lt, catalogo});
    }
    // The grid's rows as "reference/codes", top to bottom.
    std::vector<std::string> Orden() const
    {
        // Calling Codigos() for each row moves the grid's current row, so the last one is current
        // afterwards; call Activa() first if the selection matters.
        std::vector<std::string> r;
        QAbstractItemModel* m = frame->Rejilla()->model();
        for (int f = 0; f < m->rowCount(); ++f)
            r.push_back(m->index(f, TFrameProdPresel::ColumnaDeCampo("REFERENCIA")).data().toString().toStdString() +
                        "/" + Codigos(f));
        return r;
    }
    std::string Codigos(int fila) const
    {
        // ValorFila() reads the current row, so the row has to be selected before asking for its
        // codes.
        frame->Rejilla()->setCurrentIndex(frame->Rejilla()->model()->index(fila, 2));
        return frame->ValorFila("Codigos").value_or("");
    }
    std::string Activa() const
    {
        return frame->ValorFila("Referencia").value_or("") + "/" + frame->ValorFila("Codigos").value_or("");
    }
    void VeA(const std::string& ref, const std::string& codigos) { VeAEn(frame, ref, codigos); }
    // Tries the rows from the top until reference and codes both match, as LUM appears twice. If
    // none does, FAIL() records the failure and only leaves this function; the test goes on with
    // the last row current.
    static void VeAEn(TFrameProdPresel* en, const std::string& ref, const std::string& codigos)
    {
        for (int f = 0; f < en->NumFilas(); ++f) {
            en->Rejilla()->setCurrentIndex(en->Rejilla()->model()->index(f, 2));
            if (en->ValorFila("Referencia").value_or("") + "/" + en->ValorFila("Codigos").value_or("") ==
                ref + "/" + codigos)
                return;
        }
        FAIL() << ref << "/" << codigos;
    }
    void ClickTitulo(const char* campo)
    {
        QHeaderView* h = frame->Rejilla()->horizontalHeader();
        const int c = TFrameProdPresel::ColumnaDeCampo(campo);
        // Clicks the middle of the title, away from the edges where a press would resize the
        // column. The viewport position allows for horizontal scrolling.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }

    // Borrowed from the window in SetUp(), not owned here.
    TFrameProdPresel* frame = nullptr;
};

} // namespace mainwindow::prueba
