/*
 * Checks the plan and project records: default values, identifiers, author and catalogue data,
 * layers and deep copies. Elements and template lines point at layers owned by the plan's own
 * list, so removing a layer or copying a plan has to remove, clear or redirect those pointers;
 * much of the checking is about that. Identifiers must be unique among the entries of a list, and
 * a clash is answered by clearing them. The helpers Elemento and NuevaCapa build the pieces that
 * the layer and copy tests attach to a plan.
 */
#include "common/Identificadores.h"
#include "common/Plano.h"
#include "common/Proyecto.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// numPuntos is stored apart from the list of points, so it is set here to agree with it. The layer
// is a plain pointer, and its plan has to outlive the use of it.
std::unique_ptr<ElementoPlano> Elemento(int16_t tipo, CapaDXF* capa, std::initializer_list<PuntoElemento> puntos)
{
    auto e = std::make_unique<ElementoPlano>();
    e->tipo = tipo;
    e->capa = capa;
    for (PuntoElemento p : puntos)
        e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(p));
    e->numPuntos = static_cast<int16_t>(puntos.size());
    return e;
}

CapaDXF* NuevaCapa(Plano& p, const char* nombre)
{
    auto c = std::make_unique<CapaDXF>();
    c->nombre = nombre;
    // Taken before the move, which empties c. The pointer stays good because the list takes over
    // the same heap object.
    CapaDXF* capa = c.get();
    InsertaCapa(&p.capas, std::move(c));
    return capa;
}

TEST(Registros, ANewPlanHasItsDefaultValues)
{
    Plano p;
    // Set beforehand to a value that can be recognised afterwards, to show that NuevoPlano does
    // not touch this field.
    p.signoY = -1;
    NuevoPlano(nullptr, &p);
    EXPECT_EQ(p.tamano, 182);
    EXPECT_EQ(p.nombre, NombrePlanoPorDefecto());
    EXPECT_DOUBLE_EQ(p.escala, 0.02);
    // The tuple runs left, top, right, bottom: a square of 20 by 20 that starts at -1 on both
    // axes.
    EXPECT_EQ(std::make_tuple(p.xMin, p.yMax, p.xMax, p.yMin), std::make_tuple(-1.0, 19.0, 19.0, -1.0));
    EXPECT_EQ(p.alturaTecho, 2.5);
    EXPECT_EQ(p.alturaPedestal, 0.5);
    EXPECT_EQ(p.alturaPuntosSeguridad, 1.2);
    EXPECT_EQ(ObtenPasoCalculo(&p), 1.0 / 3.0);
    EXPECT_EQ(ObtenValoresIsolux(&p), nullptr);
    EXPECT_EQ(p.signoY, -1); // left as it was
    ASSERT_EQ(p.id.size(), 36u);
    // An identifier read from a field padded with two NUL characters must come back as the same 36
    // characters.
    EXPECT_EQ(p.id, IdDeCampo(p.id + std::string(2, '\0')));
    for (char c : p.id)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-') << p.id;
    EXPECT_FALSE(EsResumenPlano(&p));
    ResumenPlano r;
    EXPECT_TRUE(EsResumenPlano(&r));

    ASSERT_TRUE(p.objetivos);
    const Objetivos& o = *p.objetivos;
    EXPECT_EQ(std::vector<double>({o.luxPlano, o.luxPuntosSeguridad, o.luxRecorridos, o.uniformidadPlano, o.lumenesM2,
                                   o.alturaPlano1, o.alturaPlano2, o.factorMantenimiento, o.uniformidadRecorridos}),
              std::vector<double>({0.2, 5.0, 1.0, 40.0, -1.0, 0.0, -1.0, -1.0, 40.0}));
}

TEST(Registros, APlanCopiesTheProjectObjectivesAndNotesAreNeverCopied)
{
    Proyecto proyecto;
    NuevoProyecto(&proyecto);
    proyecto.objetivos->luxPlano = 1.5;
    proyecto.objetivos->nombre = "UNE";
    Plano p;
    NuevoPlano(&proyecto, &p);
    EXPECT_EQ(*p.objetivos, *proyecto.objetivos);
    // The plan holds its own copy of the objectives, so this change must leave the project's 1.5
    // alone.
    p.objetivos->luxPlano = 3.0;
    EXPECT_EQ(proyecto.objetivos->luxPlano, 1.5);

    // A plain copy of the record, given a note and a lux value so that the copy made below has
    // something to drop: the text goes missing and lux returns to -1, while the type is kept.
    PuntoSeguridad punto = *CreaPuntoSeguridad(PuntoExtintor, 1, 2, 1.2);
    punto.texto = "junto a la puerta";
    punto.lux = 7.5;
    auto copia = CopiaPuntoSeguridad(&punto);
    EXPECT_FALSE(copia->texto);
    EXPECT_EQ(copia->lux, -1.0);
    EXPECT_EQ(copia->tipo, PuntoExtintor);
    EXPECT_EQ(CopiaPuntoSeguridad(nullptr), nullptr);
}

// An entry with the plan's own file name is its summary and not a rival, so sharing an identifier
// with it is allowed.
TEST(Registros, PlanIdentifiersClashWithOtherFilesOnly)
{
    Lista<EntradaPlano> planos = CreaListaPlanos();
    auto propio = std::make_unique<ResumenPlano>();
    propio->fichero = "plano1.dat";
    propio->id = "viejo";
    auto otro = std::make_unique<ResumenPlano>();
    otro->fichero = "plano2.dat";
    otro->id = std::string(36, 'b');
    // Plain pointers kept for the checks, since ownership passes to the list just below.
    ResumenPlano* resumen = propio.get();
    ResumenPlano* ajeno = otro.get();
    planos.InsertaFinalLista(std::move(propio));
    planos.InsertaFinalLista(std::move(otro));

    Plano p;
    p.fichero = "plano1.dat";
    EXPECT_EQ(PonIdPlano(&planos, &p, std::string(36, 'a')), 0);
    EXPECT_EQ(p.id, std::string(36, 'a'));
    EXPECT_EQ(resumen->id, p.id); // its own summary gets the identifier

    // The first 36 characters equal the identifier of plano2.dat and the extra "xx" does not
    // prevent the clash. The result is -1, and the plan, its summary and the other entry all lose
    // their identifiers.
    EXPECT_EQ(PonIdPlano(&planos, &p, std::string(36, 'b') + "xx"), -1);
    EXPECT_EQ(p.id, "");
    EXPECT_EQ(ajeno->id, "");
    EXPECT_EQ(resumen->id, "");

    EXPECT_EQ(NuevoIdPlano(&planos, &p), 0);
    EXPECT_EQ(p.id.size(), 36u);
    // Two generated identifiers must differ.
    EXPECT_NE(p.id, NuevoIdentificador());

    // Re-registering the plan under its own identifier keeps it (the id passed is the plan's own text).
    const std::string suyo = p.id;
    EXPECT_EQ(PonIdPlano(&planos, &p, p.id), 0);
    EXPECT_EQ(p.id, suyo);
    EXPECT_EQ(resumen->id, suyo);

    Lista<ProductoColocado> productos = CreaListaProductos();
    auto a = CreaProductoColocado();
    auto b = CreaProductoColocado();
    // Copied now because a is moved into the list before the value is used.
    std::string idA = a->id;
    ProductoColocado* pb = b.get();
    productos.InsertaFinalLista(std::move(a));
    productos.InsertaFinalLista(std::move(b));
    EXPECT_EQ(PonIdProductoColocado(&productos, pb, pb->id), 0); // itself is no clash
    // Here the identifier belongs to another product, so the call fails with -1 and pb is left
    // with an empty one.
    EXPECT_EQ(PonIdProductoColocado(&productos, pb, idA), -1);
    EXPECT_EQ(pb->id, "");
}

TEST(Registros, AuthorAndCatalogueReferences)
{
    // Null arguments give the same record as a default-constructed one.
    DatosAutor vacio = CreaDatosAutor(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(vacio, DatosAutor{});
    EXPECT_EQ(vacio.tamano, 30);

    Proyecto p;
    ASSERT_NE(PonCatalogoProyecto(&p, "CAT1", "Catálogo", "EUR", 2, 1), nullptr);
    // A null identifier is refused with null, and the catalogue set just before stays in place.
    EXPECT_EQ(PonCatalogoProyecto(&p, nullptr, "otro", "ESP", 0, 0), nullptr);
    EXPECT_EQ(p.catalogo->id, "CAT1");
    EXPECT_EQ(p.catalogo->moneda, "EUR");

    // Author and working catalogue are global, and NuevoProyecto copies them into the new project;
    // the null company arrives as an empty string.
    PonAutorActual("Ana", nullptr, "Calle 1", nullptr, nullptr, nullptr, "a@b.es");
    PonCatalogoTrabajo("CAT2", "Trabajo", "EUR", 2, 1);
    Proyecto nuevo;
    NuevoProyecto(&nuevo);
    EXPECT_EQ(nuevo.autor->proyectista, "Ana");
    EXPECT_EQ(nuevo.autor->empresa, "");
    EXPECT_EQ(nuevo.catalogo->id, "CAT2");
    EXPECT_EQ(nuevo.nombre, NombreProyectoPorDefecto());
    EXPECT_EQ(PonDatosAutorProyecto(&nuevo, nullptr), -1);
    // Clears the global author so that Ana does not reach projects created by later tests.
    PonAutorActual(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(Registros, RemovingALayerRemovesOrKeepsItsElements)
{
    // Both ways of removing a layer run on the same plan: two elements on FONDO, one on OTRA, one
    // without a layer, and a template line on each layer.
    for (bool conservar : {false, true}) {
        Plano p;
        NuevoPlano(nullptr, &p);
        CapaDXF* fondo = NuevaCapa(p, "FONDO");
        CapaDXF* otra = NuevaCapa(p, "OTRA");
        p.elementos.InsertaFinalLista(Elemento(ElementoFondoDXF, fondo, {{0, 0}, {1, 1}}));
        p.elementos.InsertaFinalLista(Elemento(ElementoFondoDXF, fondo, {{2, 2}, {3, 3}}));
        p.elementos.InsertaFinalLista(Elemento(ElementoFondoDXF, otra, {{4, 4}, {5, 5}}));
        p.elementos.InsertaFinalLista(Elemento(ElementoArea, nullptr, {{0, 0}, {1, 0}, {1, 1}}));
        // The count passed to Anade decides how much is used: FONDO's line takes the three points
        // and OTRA's the first two, five in the template altogether.
        const PuntoElemento linea[] = {{6, 6}, {7, 7}, {8, 6}};
        p.plantilla.Anade(linea, 3, false, fondo);
        p.plantilla.Anade(linea, 2, true, otra);

        // names are compared exactly
        if (conservar)
            BorraCapaConservandoElementos(&p, "fondo");
        else
            BorraCapaYElementos(&p, "fondo");
        // The lower-case name matches no layer, so the four elements and both layers are still
        // there.
        EXPECT_EQ(p.elementos.NumElementosLista(), 4);
        EXPECT_EQ(p.capas.NumElementosLista(), 2);

        if (conservar)
            BorraCapaConservandoElementos(&p, "FONDO");
        else
            BorraCapaYElementos(&p, "FONDO");
        EXPECT_EQ(BuscaCapa(&p.capas, "FONDO"), nullptr);
        EXPECT_EQ(BuscaCapa(&p.capas, "OTRA"), otra);
        std::vector<int> tipos;
        for (const ElementoPlano& e : p.elementos) {
            tipos.push_back(e.tipo);
            // The removed layer no longer exists, so an element still pointing at it would hold a
            // dangling pointer.
            EXPECT_TRUE(e.capa == nullptr || e.capa == otra);
        }
        if (conservar) {
            // The template's line comes out as a wall of its own, in pixels of the plan, after
            // the current element (the first).
            EXPECT_EQ(tipos, std::vector<int>({ElementoMuro, ElementoMuro, ElementoMuro, ElementoFondoDXF, ElementoArea}));
            // The first wall is the former FONDO element with its two points; the second, with
            // three points ending at x 8, is the template line. That makes five elements out of
            // four.
            EXPECT_EQ(p.elementos.PrimeroLista()->puntos.NumElementosLista(), 2);
            ElementoPlano* muro = p.elementos.EnesimoLista(2);
            EXPECT_EQ(muro->numPuntos, 3);
            EXPECT_EQ(muro->puntos.UltimoLista()->x, 8);
            EXPECT_EQ(muro->pixeles.size(), 4u);
        } else {
            // FONDO's two elements are gone; the one on OTRA and the one without a layer remain.
            EXPECT_EQ(tipos, std::vector<int>({ElementoFondoDXF, ElementoArea}));
        }
        // In both modes the template keeps OTRA's line alone, and its points drop from five to
        // two.
        ASSERT_EQ(p.plantilla.lineas.size(), 1u);
        EXPECT_EQ(p.plantilla.lineas[0].capa, otra);
        EXPECT_EQ(p.plantilla.puntos.size(), 2u);
    }
}

TEST(Registros, APlanCopyIsDeepAndLinksItsOwnLayers)
{
    Plano p;
    NuevoPlano(nullptr, &p);
    p.nombre = "Planta";
    CapaDXF* capa = NuevaCapa(p, "MUROS");
    p.elementos.InsertaFinalLista(Elemento(ElementoFondoDXF, capa, {{0, 0}, {1, 1}}));
    p.elementos.InsertaFinalLista(Elemento(ElementoArea, nullptr, {{0, 0}}));
    const PuntoElemento linea[] = {{0, 0}, {1, 1}};
    p.plantilla.Anade(linea, 2, false, capa);
    p.plantilla.Anade(linea, 2, false, nullptr);

    Plano copia = p;
    ASSERT_EQ(copia.plantilla.lineas.size(), 2u);
    // A copied pointer would still lead to the layer of p; the copy has to find the matching layer
    // in its own list. A null layer stays null.
    EXPECT_EQ(copia.plantilla.lineas[0].capa, copia.capas.PrimeroLista());
    EXPECT_EQ(copia.plantilla.lineas[1].capa, nullptr);
    ElementoPlano* e = copia.elementos.PrimeroLista();
    ASSERT_NE(e->capa, nullptr);
    EXPECT_NE(e->capa, capa);
    EXPECT_EQ(e->capa, copia.capas.PrimeroLista());
    EXPECT_EQ(copia.elementos.EnesimoLista(2)->capa, nullptr);

    Lista<EntradaPlano> planos = CreaListaPlanos();
    // The list holds entries through their base type, so copying it must reproduce a whole plan
    // and not a sliced base or a summary.
    planos.InsertaFinalLista(std::make_unique<Plano>(p));
    Lista<EntradaPlano> otra = planos;
    EntradaPlano* hallado = otra.BuscaEnLista("Planta");
    ASSERT_NE(hallado, nullptr);
    EXPECT_FALSE(EsResumenPlano(hallado));
    EXPECT_EQ(otra.BuscaEnLista("planta"), nullptr);
    // The cast relies on the entry being a full plan, which is what was inserted above. Its
    // element must point at its own layer after two successive copies.
    const Plano& copiado = static_cast<const Plano&>(*hallado);
    EXPECT_EQ(copiado.elementos.begin()->capa, &*copiado.capas.begin());
}

} // namespace
} // namespace common
