/*
 * Checks the budget requests: the text built for an export or a print, its length limit and the
 * result when the catalogue cannot take it. The export draws on the current project and on the
 * rows of its database, while the print gets its figures as arguments. Both take decimals and the
 * use of prices from the working catalogue. The fixture adds a project database to the catalogue
 * fixture, and the peer's log shows which texts arrived.
 */
#include "EnlaceCatalogoPrueba.h"

#include "common/ProyectoActual.h"
#include "mainwindow/link/PeticionesPresupuesto.h"
#include "projectdb/Esquema.h"
#include "projectdb/ModuloDatos.h"

#include <gtest/gtest.h>

using namespace mainwindow;
using namespace mainwindow::enlaceprueba;

namespace {

// A name of `n` characters of two bytes each: a count of bytes would refuse it too early.
std::string Nombre(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += "ñ";
    return s;
}

// The project's budget data: its name, its price per light point and two signs placed.
class Presupuesto : public EnlaceCatalogo {
protected:
    void SetUp() override
    {
        EnlaceCatalogo::SetUp();
        common::ReiniciaProyectoActual();
        ASSERT_TRUE(modulo_.CambiaDsn(projectdb::kDsnProyecto, (bus_.Carpeta() / projectdb::kNombreMdbProyecto).string()));
        modulo_.AbreConexion();
        for (const auto& t : projectdb::EsquemaProyecto())
            ASSERT_EQ(modulo_.CreaTabla(t.nombre, t.columnas), 0);
        // Signs a and b have Rotulo 1 and c has 0, so the exports below carry NR=2 out of three
        // rows.
        for (const char* id : {"a", "b", "c"})
            modulo_.Bd().Ejecuta("INSERT INTO PRODUCTOSUTILIZADOS (IdColocado, Rotulo) VALUES (?, ?)",
                                 {std::string(id), std::string(id) == "c" ? 0 : 1});
        // Published last, when the tables and rows are in place.
        projectdb::PonModuloDatos(&modulo_);
    }
    void TearDown() override
    {
        // The shared pointer goes first, so nobody can reach the module through it once the
        // connection is closed.
        projectdb::PonModuloDatos(nullptr);
        modulo_.CierraConexion();
        common::ReiniciaProyectoActual();
        EnlaceCatalogo::TearDown();
    }

    // The budget requests the catalogue logged so far.
    std::vector<std::string> Pedidos(const std::string& titulo = kId) const
    {
        std::vector<std::string> r;
        // The ending fits both the export and the print message and skips start, probe and other
        // lines.
        for (const auto& l : ::prueba::LeeLineas(Registro(titulo)))
            if (l.find("Presupuesto|") != std::string::npos)
                r.push_back(l);
        return r;
    }

    projectdb::TModuloDatos modulo_;
};

TEST_F(Presupuesto, ExportTextsAsTheCatalogueReceivesThem)
{
    const auto programa = Instala(kId, kId);
    const std::string pr = std::string(kId) + "|Velmo_ExportaPresupuesto|";
    // The fixed part takes 23 characters, which leaves 232 for the name and makes exactly 255. In
    // bytes the name alone is 464, so this case passes only if characters are counted.
    const std::string cabe = Nombre(255 - std::string("PP=1FE=0PL=12.75NR=2PR=").size());
    // The price 12.75 shows the rounding: 13 with no decimals, and 12.750000 without prices, where
    // the catalogue's decimals are ignored. A silent export turns PP to 0.
    struct Caso {
        const char* nombre;
        int precios;
        short decimales;
        bool silencioso;
        char fe;
        std::string proyecto;
        int resultado;
        std::string texto; // empty: nothing sent
    } casos[] = {
        {"prices, 2 decimals, FIEBDC", 1, 2, false, 0, "Obra", 0, "PP=1FE=0PL=12.75NR=2PR=Obra"},
        {"prices, 0 decimals, text", 1, 0, false, 1, "Obra", 0, "PP=1FE=1PL=13NR=2PR=Obra"},
        {"without prices: six decimals", 0, 2, false, 2, "Obra", 0, "PP=1FE=2PL=12.750000NR=2PR=Obra"},
        {"silent RTF", 1, 2, true, 2, "Obra", 0, "PP=0FE=2PL=12.75NR=2PR=Obra"},
        {"a name with % stays plain", 1, 2, false, 0, "100% %s%d", 0, "PP=1FE=0PL=12.75NR=2PR=100% %s%d"},
        {"255 characters", 1, 2, false, 0, cabe, 0, "PP=1FE=0PL=12.75NR=2PR=" + cabe},
        {"256 characters", 1, 2, false, 0, cabe + "x", -2, ""},
    };
    for (const auto& c : casos) {
        PonCatalogoActual(kId, "EUR", c.decimales, c.precios, "Catálogo de prueba", programa.string());
        common::ObtenProyectoActual()->nombre = c.proyecto;
        common::ObtenProyectoActual()->precioPuntoLuz = 12.75;
        // The log grows from case to case, so a new request shows as one more line than before.
        const auto antes = Pedidos().size();
        // The format is a char holding the number itself, not a digit, and appears as a number
        // after FE=. A text that is too long gives -2, apart from the -1 of a catalogue that
        // fails.
        EXPECT_EQ(PideExportacionPresupuesto(c.fe, c.silencioso), c.resultado) << c.nombre;
        const auto pedidos = Pedidos();
        if (c.texto.empty()) {
            EXPECT_EQ(pedidos.size(), antes) << c.nombre;
            // No export text remains in the state, not even that of the case before.
            EXPECT_EQ(ObtenEstadoCatalogo().textoExportacion, "") << c.nombre;
        } else {
            ASSERT_EQ(pedidos.size(), antes + 1) << c.nombre;
            EXPECT_EQ(pedidos.back(), pr + c.texto) << c.nombre;
            EXPECT_EQ(ObtenEstadoCatalogo().textoExportacion, c.texto) << c.nombre;
        }
    }
}

TEST_F(Presupuesto, PrintTextsCarryThePageOnlyWithPrices)
{
    const auto programa = Instala(kId, kId);
    const std::string pr = std::string(kId) + "|Velmo_ImprimePresupuesto|";
    // NP appears only with prices. In the last case the 19 characters before the name and its 240
    // make 259, over the limit, and here the result is -1 rather than -2.
    struct Caso {
        const char* nombre;
        int precios;
        short decimales;
        std::string proyecto;
        int resultado;
        std::string texto;
    } casos[] = {
        {"prices, 2 decimals", 1, 2, "Obra", 0, "NP=7PL=12.75NR=3PR=Obra"},
        {"prices, 0 decimals", 1, 0, "Obra", 0, "NP=7PL=13NR=3PR=Obra"},
        {"without prices", 0, 2, "Obra", 0, "PL=12.750000NR=3PR=Obra"},
        {"too long", 1, 2, Nombre(240), -1, ""},
    };
    for (const auto& c : casos) {
        PonCatalogoActual(kId, "EUR", c.decimales, c.precios, "Catálogo de prueba", programa.string());
        const auto antes = Pedidos().size();
        // Page, price, count and name are arguments, so NR is 3 here whatever the database rows
        // say.
        EXPECT_EQ(PideImpresionPresupuesto(7, 12.75, 3, c.proyecto), c.resultado) << c.nombre;
        const auto pedidos = Pedidos();
        if (c.texto.empty()) {
            EXPECT_EQ(pedidos.size(), antes) << c.nombre;
        } else {
            ASSERT_EQ(pedidos.size(), antes + 1) << c.nombre;
            EXPECT_EQ(pedidos.back(), pr + c.texto) << c.nombre;
            EXPECT_EQ(ObtenEstadoCatalogo().textoImpresion, c.texto) << c.nombre;
        }
    }
}

TEST_F(Presupuesto, ACatalogueThatDiesOnTheRequestHasNotMadeTheBudget)
{
    // The peer logs a request before it dies of it, so the line is there although the call fails.
    HazTrabajo(kId, Instala(kId, kId, {"Velmo_ExportaPresupuesto=muere", "Velmo_ImprimePresupuesto=muere"}));
    common::ObtenProyectoActual()->nombre = "Obra";
    EXPECT_EQ(PideExportacionPresupuesto(0, false), -1);
    // PL is 0.00 because the project was reset and no price per light point was set.
    EXPECT_EQ(Pedidos(), std::vector<std::string>{std::string(kId) + "|Velmo_ExportaPresupuesto|PP=1FE=0PL=0.00NR=2PR=Obra"});
    // Gone, or started again and dying on the print too.
    EXPECT_EQ(PideImpresionPresupuesto(1, 0, 0, "Obra"), -1);
}

TEST_F(Presupuesto, NothingIsSentWithoutACatalogueToStart)
{
    // No working catalogue has been set, so there is nothing to start.
    EXPECT_EQ(PideExportacionPresupuesto(0, false), -1);
    EXPECT_EQ(PideImpresionPresupuesto(1, 0, 0, "Obra"), -1);
    // An installed catalogue whose program will not start.
    HazTrabajo(kId, Instala(kId, ""));
    // No window will come from this program, so a short wait keeps the failure quick.
    PonEsperasCatalogo({300, 0, 0, 1000});
    EXPECT_EQ(PideExportacionPresupuesto(0, false), -1);
    // The failed start has marked the catalogue unavailable.
    EXPECT_EQ(ObtenCatalogoDisponible(), 0);
}

} // namespace
