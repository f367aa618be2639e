/*
 * Builds project folders for reports out of simple measures: each plan's size and its numbers of
 * luminaires, beacons, routes and safety points become geometry spread evenly over a rectangle.
 * EscribeObraInforme writes the photometric files, the project, the plans and the product list.
 * The references AREA, RUTA and BAL tie placed items to list records, and the plan number ties a
 * plan to its id. AnadeTramoObra works on the open project's database instead, and finds its plan
 * through that same id.
 */
#include "proyecto/ObraInforme.h"

#include "common/FicherosProyecto.h"
#include "common/Plano.h"
#include "common/Proyecto.h"
#include "plataforma/dbase/TablaDbf.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/BasesProyecto.h"
#include "projectdb/ListasDbf.h"
#include "projectdb/ModuloDatos.h"

#include "GeneradorFotometria.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace fs = std::filesystem;

namespace prueba {

namespace {

void Elemento(common::Plano& p, int tipo, std::vector<std::pair<double, double>> puntos, bool cerrado = true)
{
    auto e = std::make_unique<common::ElementoPlano>();
    e->tipo = static_cast<int16_t>(tipo);
    e->cerrado = cerrado;
    for (auto [x, y] : puntos)
        e->puntos.InsertaFinalLista(std::make_unique<common::PuntoElemento>(common::PuntoElemento{x, y}));
    // The count is kept beside the list and must equal its length.
    e->numPuntos = static_cast<int16_t>(puntos.size());
    p.elementos.InsertaFinalLista(std::move(e));
}

void Colocado(common::Plano& p, const std::string& ref, double x, double y, double z, int n)
{
    auto l = std::make_unique<common::ProductoColocado>();
    l->referencia = ref;
    l->x = x;
    l->y = y;
    l->z = z;
    char id[40];
    std::snprintf(id, sizeof id, "%s%06d", p.id.substr(0, 30).c_str(), n);
    l->id = id;
    p.productos.InsertaFinalLista(std::move(l));
}

common::Plano Plano(const PlanoObra& d, int n)
{
    common::Plano p;
    p.nombre = d.nombre;
    p.fichero = d.fichero;
    p.id = IdPlanoObra(n);
    p.objetivos = common::ObjetivosIniciales();
    p.objetivos->alturaPlano1 = 0.0;
    p.objetivos->alturaPlano2 = d.altura2;
    // Without a positive step the plan keeps the calculation settings it was created with.
    if (d.paso > 0.0) {
        p.confCalculo = common::ConfCalculo{};
        p.confCalculo->paso = d.paso;
    }
    const double w = d.ancho, h = d.alto;
    // The bounds leave one metre around the area: 12 by 8 gives x from -1 to 13 and y from -1 to
    // 9.
    p.xMin = -1.0;
    p.yMax = h + 1.0;
    p.xMax = w + 1.0;
    p.yMin = -1.0;
    Elemento(p, common::ElementoArea, {{0, 0}, {0, h}, {w, h}, {w, 0}});
    // A plan with neither luminaires nor beacons ends here with its area alone, even when d asks
    // for routes or safety points.
    if (d.luminarias == 0 && d.balizas == 0)
        return p;
    // For an area of 12 by 8 the obstacle runs from (4.8, 3.2) to (6, 4).
    Elemento(p, common::ElementoObstaculo, {{w * 0.4, h * 0.4}, {w * 0.4, h * 0.5}, {w * 0.5, h * 0.5}, {w * 0.5, h * 0.4}});
    for (int r = 0; r < d.recorridos; ++r) {
        // Routes divide the height evenly: one route in a height of 8 lies at y = 4, crosses to x
        // = w - 1 and turns up to h - 1. They are open lines, hence the false.
        const double y = h * (r + 1) / (d.recorridos + 1);
        Elemento(p, common::ElementoRecorrido, {{1, y}, {w - 1, y}, {w - 1, h - 1}}, false);
    }
    const int filas = d.luminarias > 6 ? 2 : 1;
    // Rounds up so that the first row takes the odd one: 7 luminaires give two rows, of 4 and 3.
    // With no luminaires this is 0, but the loop that divides by it does not run.
    const int porFila = (d.luminarias + filas - 1) / filas;
    int colocado = 0;
    for (int i = 0; i < d.luminarias; ++i) {
        const int fila = i / porFila, columna = i % porFila;
        // Each luminaire stands in the middle of its share of the row: two in a width of 12 stand
        // at x = 3 and x = 9.
        Colocado(p, i % 2 ? "RUTA" : "AREA", w * (columna + 0.5) / porFila, h * (fila + 1) / (filas + 1), 2.5,
                 ++colocado);
    }
    // The numbering goes on from the luminaires, so items of one plan do not share a number. Three
    // beacons in a width of 12 stand at x = 3, 6 and 9.
    for (int i = 0; i < d.balizas; ++i)
        Colocado(p, "BAL", w * (i + 1) / (d.balizas + 1), 0.5, 0.0, ++colocado);
    for (int i = 0; i < d.puntos; ++i)
        p.puntosSeguridad.InsertaFinalLista(common::CreaPuntoSeguridad(
            char(i % 2 ? common::PuntoCuadroElectrico : common::PuntoBIE), w * (i + 1) / (d.puntos + 1), h * 0.75, 1.2));
    return p;
}

} // namespace

std::string IdPlanoObra(int n)
{
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012d", n);
    return id;
}

int AnadeTramoObra(int n, double ancho, double alto)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    if (!m)
        return -1;
    char tramo[40];
    std::snprintf(tramo, sizeof tramo, "10000000-0000-0000-0000-%012d", n);
    char etiqueta[16];
    std::snprintf(etiqueta, sizeof etiqueta, "T%d", n);
    // The strip goes in before its two vertices, which refer to it by id, and the first failure
    // stops the rest.
    if (m->InsertaTramo(tramo, IdPlanoObra(n), std::nullopt, std::string("BAL"), projectdb::Baliza, 3, std::string(etiqueta), 0.0) != 0
        || m->InsertaVertice(tramo, 0, 1.0, alto - 0.5) != 0 || m->InsertaVertice(tramo, 1, ancho - 1.0, alto - 0.5) != 0)
        return -1;
    // Copied last, so that the work copy holds the strip too; its result is the function's own.
    return projectdb::CopiaBaseTempATrabajo();
}

fs::path EscribeObraInforme(const fs::path& dir, const std::string& carpeta, const std::string& nombre,
                            const std::vector<PlanoObra>& planos, const fs::path& fotometrias)
{
    fs::create_directories(fotometrias);
    fotometria::Escribe(fotometrias / "AREA.FOT", fotometria::AreaAbierta(5));
    fotometria::Escribe(fotometrias / "RUTA.FOT", fotometria::Recorrido(15));
    const fs::path obra = dir / carpeta;
    fs::create_directories(obra);
    common::Proyecto proyecto;
    proyecto.nombre = nombre;
    proyecto.carpeta = carpeta;
    EXPECT_EQ(common::EscribeFicheroProyecto(obra / "PROY.DAT", &proyecto), 0);
    int n = 0;
    for (const PlanoObra& d : planos) {
        // Counts from 1 in the order of the vector, which is the n that IdPlanoObra and
        // AnadeTramoObra expect.
        const common::Plano p = Plano(d, ++n);
        EXPECT_EQ(common::EscribeFicheroPlano(&p, obra / p.fichero), 0);
    }
    auto t = plataforma::TablaDbf::Crea(obra / "LUMPRES.DBF", projectdb::CamposLumpres());
    EXPECT_TRUE(t);
    if (!t)
        return obra;
    struct Fila {
        const char* referencia;
        int lumenes;
        const char* fotometria;
        int tipo;
    };
    // These references are the ones Plano places. BAL has no photometric file, so its FICHTARVE
    // stays blank and its lumens are 0.
    for (const Fila& f : {Fila{"AREA", 200, "AREA.FOT", 0}, Fila{"RUTA", 150, "RUTA.FOT", 0}, Fila{"BAL", 0, "", 4}}) {
        const int r = t->AnadeEnBlanco();
        t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), f.referencia);
        if (*f.fotometria)
            t->AsignaTexto(r, t->IndiceCampo("FICHTARVE"), f.fotometria);
        t->AsignaEntero(r, t->IndiceCampo("LT"), f.lumenes);
        t->AsignaEntero(r, t->IndiceCampo("LUMENEMERG"), f.lumenes);
        t->AsignaEntero(r, t->IndiceCampo("TDPVELMO"), f.tipo);
        t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), 1);
    }
    EXPECT_TRUE(t->Guarda());
    return obra;
}

} // namespace prueba
