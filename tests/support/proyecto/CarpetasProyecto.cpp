/*
 * Writes project folders and the template database to disk through the program's own writers. A
 * project folder gets its project file, then one file per plan, then a product list with a single
 * LUM-1 record. Failed writes are reported as non-fatal test failures, so the folder's path is
 * returned even then. The template is built by running the schema's table and index statements on
 * the file at RutaPlantillaBD.
 */
#include "proyecto/CarpetasProyecto.h"

#include "common/FicherosProyecto.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/bd/BaseDatos.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/Esquema.h"
#include "projectdb/ListasDbf.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace prueba {

fs::path EscribeCarpetaProyecto(const fs::path& raiz, const std::string& carpeta, const std::vector<PlanoEnDisco>& planos,
                                int noUbicados, bool conProyecto)
{
    const fs::path dir = raiz / carpeta;
    fs::create_directories(dir);
    if (conProyecto) {
        common::Proyecto p;
        p.nombre = "Obra " + carpeta;
        p.carpeta = carpeta;
        for (int i = 0; i < noUbicados; ++i) {
            auto item = std::make_unique<common::ProductoColocado>();
            item->referencia = "LUM-1";
            p.noUbicados.InsertaFinalLista(std::move(item));
        }
        EXPECT_EQ(common::EscribeFicheroProyecto(dir / "PROY.DAT", &p), 0);
    }
    int n = 0;
    for (const PlanoEnDisco& d : planos) {
        common::Plano plano;
        plano.nombre = d.nombre;
        // Only the name stored inside changes; the file on disk is still called d.fichero.
        plano.fichero = d.ficheroGuardado.empty() ? d.fichero : d.ficheroGuardado;
        // Identifiers of 36 characters, unique over the whole project however many plans
        // and items it has.
        char id[40];
        std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012d", ++n);
        plano.id = id;
        for (int i = 0; i < d.colocados; ++i) {
            auto item = std::make_unique<common::ProductoColocado>();
            item->referencia = "LUM-1";
            // The fourth group carries the plan and the last one the item: item 0 of plan 1 ends
            // in 0001-000000000000, where plan ids hold 0000 in that group. The remainder keeps
            // the group four digits wide.
            std::snprintf(id, sizeof id, "00000000-0000-0000-%04d-%012d", n % 10000, i);
            item->id = id;
            item->x = i;
            plano.productos.InsertaFinalLista(std::move(item));
        }
        // The count is stored apart from the list and has to match its length.
        plano.numProductos = static_cast<uint16_t>(d.colocados);
        EXPECT_EQ(common::EscribeFicheroPlano(&plano, dir / d.fichero), 0);
        if (d.posterior) {
            // The oldest readable date of the version record moved into the future.
            std::string b;
            EXPECT_TRUE(plataforma::LeeFichero(dir / d.fichero, b));
            const size_t p = b.find("VERS");
            EXPECT_NE(p, std::string::npos);
            // Eight characters replace eight, from byte 20 after the start of the tag, so the file
            // keeps its length and nothing behind the date moves.
            b.replace(p + 8 + 4 + 8, 8, "29991231");
            EXPECT_TRUE(plataforma::EscribeFicheroAtomico(dir / d.fichero, b));
        }
    }
    // Written whatever conProyecto says, so a folder without PROY.DAT still has its list.
    auto t = plataforma::TablaDbf::Crea(dir / "LUMPRES.DBF", projectdb::CamposLumpres());
    EXPECT_TRUE(t);
    if (t) {
        const int r = t->AnadeEnBlanco();
        t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), "LUM-1");
        t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), 0);
        EXPECT_TRUE(t->Guarda());
    }
    return dir;
}

void EscribePlantillaBD()
{
    plataforma::BaseDatos plantilla;
    plantilla.Abre(projectdb::RutaPlantillaBD());
    for (const auto& t : projectdb::EsquemaProyecto()) {
        plantilla.Ejecuta(projectdb::SentenciaCreaTabla(t.nombre, t.columnas));
        // A table without an index gives an empty statement, which is not run.
        if (const std::string i = projectdb::SentenciaCreaIndice(t.nombre, t.columnas); !i.empty())
            plantilla.Ejecuta(i);
    }
}

} // namespace prueba
