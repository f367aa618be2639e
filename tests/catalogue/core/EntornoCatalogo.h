/*
 * Gives the catalogue's tests their surroundings in two layers. EntornoCatalogo redirects the
 * environment and the program-wide paths into a temporary folder and can generate a demo catalogue
 * there. CatalogoArrancado builds on it: language and database loaded, a fake interface installed
 * and an endpoint that stands in for Velmo and notes its replies. A fixture that overrides SetUp
 * or TearDown of the second layer has to call the base version, since the teardown removes what
 * points into the test object.
 */
#pragma once

#include "GeneradorCatalogo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"

#include <gtest/gtest.h>

// A private program folder, WIN.INI and temporary folder for one test; the catalogue's
// program-wide state is put back at the end.
class EntornoCatalogo : public ::testing::Test
{
protected:
    // The variables are set before the body runs, so whatever looks up WIN.INI or the temporary
    // folder afterwards finds the private ones. They are built from dir, which works because dir
    // is declared before them.
    EntornoCatalogo()
        : windir_("windir", (dir / "win").c_str()), temp_("TEMP", (dir / "tmp").c_str()),
          ejecucion_("XDG_RUNTIME_DIR", (dir / "run").c_str())
    {
        std::filesystem::create_directories(dir / "win");
        std::filesystem::create_directories(dir / "tmp");
        std::filesystem::create_directories(dir / "run");
        // The XDG rules want the runtime folder open to its owner alone.
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(Programa());
        plataforma::FijaCarpetaPrograma(Programa());
        catalogue::FijaRutaPrograma((Programa() / "vuvoriru").string());
        // pais is read at each call, so a test can change or empty it halfway. The function holds
        // this, which is why the destructor has to replace it.
        catalogue::FijaFuentePais([this] { return pais; });
    }
    ~EntornoCatalogo() override
    {
        // The database is closed while its folder still exists: dir, a member, is destroyed only
        // after this body.
        catalogue::ProductosMDB().DataModuleDestroy();
        catalogue::ObtenConfiguracion() = {};
        catalogue::FijaFuentePais({});
        catalogue::FijaRutaPrograma({});
        plataforma::FijaCarpetaPrograma({});
    }

    std::filesystem::path Programa() const { return dir / "prog"; }
    std::filesystem::path WinIni() const { return dir / "win" / "win.ini"; }
    void Genera(const catalogo::Mercado& m = catalogo::MercadoPorDefecto())
    {
        std::string error;
        // ASSERT_TRUE leaves only this function, with a plain return, so Genera has to stay void.
        ASSERT_TRUE(catalogo::GeneraCatalogo(Programa(), m, &error)) << error;
    }

    // Has to stay ahead of the environment members, which use it when built and are destroyed
    // before it.
    CarpetaTemporalTest dir;
    std::optional<std::string> pais = "34";
    GuionDialogos dialogos;

private:
    VariableEntorno windir_;
    VariableEntorno temp_;
    VariableEntorno ejecucion_;
};

#include "catalogue/core/Interfaz.h"
#include "catalogue/core/TextosIdioma.h"
#include "enlace/MensajesCatalogo.h"
#include "enlace/VentanasCatalogo.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bus/Bus.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/ListasDbf.h"

#include "InterfazFalsa.h"

// The demo catalogue started, a fake of the windows, an exchange file and Velmo's message
// window that records the replies by name.
class CatalogoArrancado : public EntornoCatalogo
{
protected:
    void SetUp() override
    {
        // The files come first, since the language and the database are read from them. WIN.INI
        // only names the exchange file here; the file does not exist until EscribeRefLum writes
        // it.
        Genera();
        catalogue::CargaIdioma("ES");
        ASSERT_TRUE(catalogue::ProductosMDB().DataModuleCreate());
        auto falsa = std::make_unique<InterfazFalsa>();
        interfaz = falsa.get();
        catalogue::InstalaInterfaz(std::move(falsa));
        plataforma::EscribeCadenaIni(WinIni(), "ONDIX", "FICHEROEXPORT", RefLum().string());
        const enlace::MensajesCatalogo& m = enlace::ObtenMensajesCatalogo();
        const std::pair<unsigned, const char*> nombres[] = {
            {m.presupuestoRTFOk, "Velmo_PresupuestoRTF_OK"}, {m.presupuestoRTFError, "Velmo_PresupuestoRTF_ERROR"},
            {m.referenciaActualizada, "Velmo_ReferenciaActualizada"}, {m.referenciaNoActualizada, "Velmo_ReferenciaNoActualizada"},
            {m.baseActualizada, "Velmo_BaseActualizada"}, {m.baseNoActualizada, "Velmo_BaseNoActualizada"},
            {m.releeCatalogo, "ReleeCatalogo"}};
        // The table is captured by value because it is local to SetUp, while messages arrive
        // during the test. An id that is not in the table is ignored, and a reply with a text is
        // stored as its name, a blank and the text.
        velmo = std::make_unique<plataforma::Extremo>(enlace::kClaseVentanaOndix, enlace::kTituloVentanaMensajes,
                                                      [this, nombres](unsigned mensaje, const std::string& texto) {
                                                          for (const auto& [id, nombre] : nombres)
                                                              if (id == mensaje)
                                                                  respuestas.push_back(nombre + (texto.empty() ? "" : " " + texto));
                                                      });
    }
    void TearDown() override
    {
        // respuestas is declared after velmo and would be destroyed before it, so the endpoint is
        // closed here, while its callback still has a vector to write to.
        velmo.reset();
        catalogue::InstalaInterfaz(nullptr);
    }

    std::filesystem::path RefLum() const { return dir / "tmp" / "REFLUM.DBF"; }

    struct Fila {
        std::string referencia;
        // Without a value the field is left blank, which is how a row without codes is made.
        std::optional<std::string> codigos;
        int utilizadas = 1;
        double flujoRotul = 0;
    };
    // The exchange file in Velmo's layout, or in the older one without its last columns.
    void EscribeRefLum(const std::vector<Fila>& filas, bool antiguo = false)
    {
        std::vector<plataforma::CampoDbf> campos;
        for (const auto& c : projectdb::CamposLumpres())
            if (!antiguo || (c.nombre != "LUMENP" && c.nombre != "FICHTARVEP" && c.nombre != "TDPVELMO"))
                campos.push_back(c);
        auto t = plataforma::TablaDbf::Crea(RefLum(), campos);
        ASSERT_TRUE(t);
        // Fields are found by name, so the rows come out right in either layout.
        for (const Fila& f : filas) {
            const int r = t->AnadeEnBlanco();
            t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), f.utilizadas);
            t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), f.referencia);
            if (f.codigos)
                t->AsignaTexto(r, t->IndiceCampo("CODIGOS"), *f.codigos);
            t->AsignaNumero(r, t->IndiceCampo("FLUJOROTUL"), f.flujoRotul);
        }
        ASSERT_TRUE(t->Guarda());
    }
    // The result is used unchecked, so the exchange file must already be there.
    plataforma::TablaDbf LeeRefLum() const { return *plataforma::TablaDbf::Abre(RefLum()); }
    double Precio(const std::string& referencia)
    {
        // Reads the price from the generated database, so the tests need not repeat the demo
        // figures. The module must be open.
        return catalogue::ProductosMDB().dbProductos().Escalar("SELECT Precio FROM Productos WHERE Referencia = ?", {referencia}).ComoReal();
    }
    int Codigo(const std::string& referencia)
    {
        return catalogue::ProductosMDB().dbProductos().Escalar("SELECT CodProducto FROM Productos WHERE Referencia = ?", {referencia}).ComoEntero();
    }

    // Not owned: the installed interface is held elsewhere, and the pointer is no longer valid
    // once TearDown has removed it.
    InterfazFalsa* interfaz = nullptr;
    std::unique_ptr<plataforma::Extremo> velmo;
    std::vector<std::string> respuestas;
};
