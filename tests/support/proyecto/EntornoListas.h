/*
 * Extends the project database fixture with the folders, environment variables, catalogue link and
 * scripted dialogs that the list code works with. SetUp opens the database first, then sets up the
 * directories, the link and the product base, and TearDown undoes them in reverse. The link
 * appends a word to a shared vector for each notice it gets, so a test can check which came and in
 * what order.
 */
#pragma once

#include "proyecto/BaseProyectoPrueba.h"
#include "common/EspacioTrabajo.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/ListasDbf.h"

#include <string>
#include <vector>

namespace projectdb::prueba {

// The catalogue side of the exchange file, recording what it is told.
struct EnlaceGrabado : EnlaceListas
{
    // Not owned, and used without a null check: it must be set before the first notice arrives.
    std::vector<std::string>* avisos;
    std::string id;
    void CierraBaseExportacion() override { avisos->push_back("cierra"); }
    void AvisaReleerCatalogo() override { avisos->push_back("relee"); }
    void PonAtenderMensajesCatalogo(bool a) override { avisos->push_back(a ? "atiende" : "ignora"); }
    std::string IdCatalogoTrabajo() override { return id; }
};

// A program folder with DATOS, a temporary folder with its work folder, the
// lists' paths set up, the catalogue link recorded and the dialogs scripted.
class EntornoListas : public BaseProyectoPrueba
{
protected:
    void SetUp() override
    {
        BaseProyectoPrueba::SetUp();
        plataforma::FijaCarpetaPrograma(raiz / "prog");
        std::filesystem::create_directories(raiz / "prog/DATOS");
        ASSERT_EQ(common::InicializaDirectorios(), common::DirectoriosBien);
        auto enlace = std::make_unique<EnlaceGrabado>();
        enlace->avisos = &avisos;
        enlace->id = "EUR_000";
        // Taken before the move below hands the link over; it lets a test change the link
        // afterwards and must not be used once the link is uninstalled.
        enlaceActual = enlace.get();
        InstalaEnlaceListas(std::move(enlace));
        InicializaBaseProductos();
    }
    void TearDown() override
    {
        FinalizaBaseProductos();
        InstalaEnlaceListas(nullptr);
        common::CierraEspacioTrabajo();
        BaseProyectoPrueba::TearDown();
    }

    // A list in the layout with one record per entry of (reference, code, used).
    struct Fila
    {
        std::string referencia;
        std::string codigos;
        int utilizadas = 0;
    };
    // Returns nothing because fatal assertions need a void function; a failure leaves this
    // function but not the test that called it.
    static void EscribeLista(const std::filesystem::path& ruta, const std::vector<Fila>& filas)
    {
        auto t = plataforma::TablaDbf::Crea(ruta, CamposLumpres());
        ASSERT_TRUE(t);
        for (const Fila& f : filas) {
            const int r = t->AnadeEnBlanco();
            t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), f.referencia);
            if (!f.codigos.empty())
                t->AsignaTexto(r, t->IndiceCampo("CODIGOS"), f.codigos);
            t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), f.utilizadas);
        }
        ASSERT_TRUE(t->Guarda());
    }
    static plataforma::TablaDbf Lee(const std::filesystem::path& ruta)
    {
        auto t = plataforma::TablaDbf::Abre(ruta);
        // Throws because a function that returns a value cannot use a fatal assertion; the
        // exception fails the test.
        if (!t)
            throw std::runtime_error("no list at " + ruta.string());
        return std::move(*t);
    }

    // Must stay ahead of the three variables below, whose initialisers read its path. They are set
    // while the fixture is constructed, so they are in place when SetUp initialises the
    // directories. This folder is separate from the one that holds the database.
    CarpetaTemporalTest raiz;
    VariableEntorno temp{"TEMP", (raiz.Ruta() / "tmp").c_str()};
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
    VariableEntorno todos{"ALLUSERSPROFILE", (raiz / "todos").c_str()};
    GuionDialogos dialogos;
    std::vector<std::string> avisos;
    EnlaceGrabado* enlaceActual = nullptr;
};

} // namespace projectdb::prueba
