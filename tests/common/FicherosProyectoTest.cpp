/*
 * Checks that projects and plans survive being written and read, that legacy chunks are converted,
 * and that damaged or newer files give the expected return codes. Builder functions make complete
 * objects in memory; the tests write them to a temporary folder, compare chunk tags or whole
 * files, and read them back field by field. Damage is made by patching bytes at known offsets,
 * which rely on a 12-byte form header followed by chunks with a 4-byte tag and a 4-byte length.
 * The fixture resets the shared objectives path and the flag that allows newer files around each
 * test.
 */
#include "common/FicherosObjetivos.h"
#include "common/FicherosProyecto.h"
#include "common/Geometria.h"

#include "core/BytesBloques.h"
#include "core/CarpetaTemporalTest.h"
#include "core/SinPrivilegios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace common {
namespace {

using namespace std::string_literals;

template <class T, Propiedad P>
std::vector<T> Items(const Lista<T, P>& l)
{
    return {l.begin(), l.end()};
}

uint32_t Longitud(std::string_view bytes, size_t pos);

// Lists the top-level tags in file order. The walk starts after the 12-byte form header and moves
// on by 8 + length, so groups are stepped over whole and their children do not appear. Chunks
// follow one another without padding, even after an odd length.
std::vector<std::string> Etiquetas(std::string_view bytes, size_t desde = 12)
{
    std::vector<std::string> v;
    while (desde + 8 <= bytes.size()) {
        v.emplace_back(bytes.substr(desde, 4));
        desde += 8 + Longitud(bytes, desde + 4);
    }
    return v;
}

uint32_t Longitud(std::string_view bytes, size_t pos)
{
    // The length is little-endian. The bytes go through unsigned char so that values from 0x80 up
    // are not sign-extended, and the top byte is widened to uint32_t before the shift because a
    // shift by 24 could overflow an int.
    return static_cast<unsigned char>(bytes[pos]) | static_cast<unsigned char>(bytes[pos + 1]) << 8 |
           static_cast<unsigned char>(bytes[pos + 2]) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(bytes[pos + 3])) << 24;
}

// Offsets of every chunk header of a well-formed file, groups included.
std::vector<size_t> Cabeceras(std::string_view bytes, size_t desde = 12, size_t hasta = std::string::npos)
{
    // These tags hold further chunks instead of plain data. A new kind of group must be added
    // here, or the damage test will not reach the lengths inside it.
    static const std::vector<std::string_view> grupos = {"SLRE", "SREC", "SLPU", "SLLU", "LPTS"};
    std::vector<size_t> v;
    hasta = std::min(hasta, bytes.size());
    while (desde + 8 <= hasta) {
        v.push_back(desde);
        uint32_t n = Longitud(bytes, desde + 4);
        if (std::find(grupos.begin(), grupos.end(), bytes.substr(desde, 4)) != grupos.end()) {
            // The children begin after the group's own 8-byte header and end with its data. The
            // whole file is passed on, so the offsets returned stay absolute and can be patched
            // directly.
            auto hijos = Cabeceras(bytes, desde + 8, desde + 8 + n);
            v.insert(v.end(), hijos.begin(), hijos.end());
        }
        desde += 8 + n;
    }
    return v;
}

// Gives fields distinct values, so that two of them swapped in the file would show up in a
// comparison. A nullopt code stands for a product without one, which must read back as absent and
// not as an empty string.
ProductoColocado Producto(const char* referencia, std::optional<std::string> codigo)
{
    ProductoColocado p = *CreaProductoColocado();
    p.referencia = referencia;
    p.codigo = std::move(codigo);
    p.x = 1.25;
    p.y = -2.5;
    p.z = 2.7;
    p.alfa = 0.5;
    p.beta = -0.25;
    p.gamma = 3.0;
    p.rotulo = 1;
    p.numSerie = 123456;
    p.tipo = 7;
    p.centralizada = 1;
    return p;
}

void AgregaElemento(Plano& p, int16_t tipo, std::initializer_list<PuntoElemento> puntos, uint16_t cerrado = 1)
{
    auto e = std::make_unique<ElementoPlano>();
    e->tipo = tipo;
    e->cerrado = cerrado;
    for (PuntoElemento q : puntos)
        e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(q));
    // Adding points to the list does not update the count, so it is set by hand to keep the two in
    // agreement.
    e->numPuntos = static_cast<int16_t>(puntos.size());
    p.elementos.InsertaFinalLista(std::move(e));
}

// A plan with every kind of element, products, safety points and isolux levels.
Plano PlanoCompleto()
{
    Plano p;
    NuevoPlano(nullptr, &p);
    p.nombre = "Planta baja ñ";
    p.descripcion = "Almacén";
    p.fichero = "plano1.dat";
    p.escala = 0.03125;
    p.origenX = -12;
    p.origenY = 340;
    p.alturaTecho = 3.2;
    p.alturaPuntosSeguridad = 1.1;
    p.signoY = 1;
    p.objetivos->nombre = "UNE 23035";
    p.objetivos->alturaPlano2 = 1.0;
    PonValoresIsolux(&p, "0.5 1 2 5");
    // Differs from the step of 1/3 that a plan without a CCAL chunk gets, so losing the chunk
    // would be noticed.
    PonPasoCalculo(&p, 0.25);
    AgregaElemento(p, ElementoArea, {{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    AgregaElemento(p, ElementoArea, {{12, 0}, {14, 0}, {14, 2}});
    AgregaElemento(p, ElementoObstaculo, {{1, 1}, {2, 1}, {2, 2}});
    AgregaElemento(p, ElementoPedestal, {{3, 3}, {4, 3}, {4, 4}});
    AgregaElemento(p, ElementoRecorrido, {{0, 4}, {10, 4}}, 0);
    AgregaElemento(p, ElementoMuro, {{5, 0}, {5, 8}}, 0);
    // Background elements are not written to the file. This one is added last, which lets the
    // tests compare the stored elements in step with this list.
    AgregaElemento(p, ElementoFondoDXF, {{-1, -1}, {20, 20}}, 0);
    p.productos.InsertaFinalLista(std::make_unique<ProductoColocado>(Producto("NOVA N2", "C-100")));
    p.productos.InsertaFinalLista(std::make_unique<ProductoColocado>(Producto("SIN CODIGO", std::nullopt)));
    auto punto = CreaPuntoSeguridad(PuntoCuadroElectrico, 2, 3, 1.5);
    punto->texto = "cuadro general";
    punto->objetivo = 10;
    punto->lux = 12.5;
    p.puntosSeguridad.InsertaFinalLista(std::move(punto));
    p.puntosSeguridad.InsertaFinalLista(CreaPuntoSeguridad(PuntoPrueba, 4, 5, 0.0));
    return p;
}

Proyecto ProyectoCompleto()
{
    Proyecto p;
    NuevoProyecto(&p);
    p.nombre = "Nave €";
    p.descripcion = "descripción";
    p.carpeta = "NAVE1";
    p.numPlanos = 2;
    p.precioPuntoLuz = 99.5;
    p.objetivos->luxPlano = 0.5;
    p.objetivos->nombre = "propios";
    PonCatalogoProyecto(&p, "CAT-2008", "Catálogo 2008", "EUR", 2, 1);
    p.noUbicados.InsertaFinalLista(std::make_unique<ProductoColocado>(Producto("A1", "X")));
    // One product with a code and one without, so that both forms pass through the not-placed
    // list.
    p.noUbicados.InsertaFinalLista(std::make_unique<ProductoColocado>(Producto("B2", std::nullopt)));
    p.autor = CreaDatosAutor("Ana", "Luces SA", "Calle Mayor 1", "Zaragoza", "976", "977", "ana@luces.es");
    return p;
}

class FicherosProyecto : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A plan without its own objectives takes them from this file, so the path must lead to
        // the test folder for the results to be predictable.
        PonFicheroObjetivos(dir / "OBJET.DEF");
        PonPermiteVersionPosterior(false);
    }
    void TearDown() override
    {
        PonFicheroObjetivos({});
        PonPermiteVersionPosterior(false);
    }
    CarpetaTemporalTest dir;
};

TEST_F(FicherosProyecto, AProjectReadsBackAsItWasWritten)
{
    Proyecto p = ProyectoCompleto();
    ASSERT_EQ(EscribeFicheroProyecto(dir / "PROY.DAT", &p), 0);
    // The order of the chunks is part of the check, not just their presence.
    EXPECT_EQ(Etiquetas(dir.Lee("PROY.DAT")), std::vector<std::string>({"VERS", "PDT2", "DOBJ", "ICAT", "SLLU", "AUTR"}));
    Proyecto leido;
    ASSERT_EQ(LeeFicheroProyecto(dir / "PROY.DAT", &leido), 0);
    EXPECT_EQ(leido.nombre, p.nombre);
    EXPECT_EQ(leido.descripcion, p.descripcion);
    EXPECT_EQ(leido.carpeta, p.carpeta);
    EXPECT_EQ(leido.numPlanos, 2);
    EXPECT_EQ(leido.precioPuntoLuz, 99.5);
    EXPECT_EQ(leido.objetivos, p.objetivos);
    EXPECT_EQ(leido.catalogo, p.catalogo);
    EXPECT_EQ(leido.autor, p.autor);
    EXPECT_EQ(Items(leido.noUbicados), Items(p.noUbicados));
    // Reading leaves the project marked as saved and unmodified, whatever it held before it was
    // written.
    EXPECT_EQ(leido.guardado, 1);
    EXPECT_EQ(leido.modificado, 0);
    EXPECT_EQ(TextoVersionLeida(), "VELMO");
}

TEST_F(FicherosProyecto, ABareProjectHasThreeChunksAndEmptyAuthorData)
{
    Proyecto p;
    NuevoProyecto(&p);
    // Without a catalogue or author their chunks are left out, and an empty not-placed list writes
    // no SLLU group either. On reading, the author comes back as an empty record while the
    // catalogue stays absent.
    p.catalogo.reset();
    p.autor.reset();
    ASSERT_EQ(EscribeFicheroProyecto(dir / "PROY.DAT", &p), 0);
    EXPECT_EQ(Etiquetas(dir.Lee("PROY.DAT")), std::vector<std::string>({"VERS", "PDT2", "DOBJ"}));
    Proyecto leido;
    ASSERT_EQ(LeeFicheroProyecto(dir / "PROY.DAT", &leido), 0);
    EXPECT_EQ(leido.autor, DatosAutor{});
    EXPECT_FALSE(leido.catalogo);
    EXPECT_TRUE(leido.noUbicados.Vacia());
}

TEST_F(FicherosProyecto, APlanReadsBackWithItsCountersRecomputed)
{
    Plano p = PlanoCompleto();
    // A wrong count on purpose: the plan has two areas, and 2 is expected after reading because
    // the counters come from the elements read.
    p.numAreas = 9;
    p.modificado = 1;
    ASSERT_EQ(EscribeFicheroPlano(&p, dir / "plano1.dat"), 0);
    EXPECT_EQ(Etiquetas(dir.Lee("plano1.dat")),
              std::vector<std::string>({"VERS", "SDT2", "DOBJ", "CCAL", "SLRE", "SLLU", "LPTS"}));
    Plano leido;
    ASSERT_EQ(LeeFicheroPlano(&leido, dir / "plano1.dat"), 0);
    EXPECT_EQ(leido.nombre, p.nombre);
    EXPECT_EQ(leido.descripcion, p.descripcion);
    EXPECT_EQ(leido.fichero, p.fichero);
    EXPECT_EQ(leido.id, p.id);
    EXPECT_EQ(std::make_tuple(leido.escala, leido.origenX, leido.origenY, leido.alturaTecho, leido.signoY),
              std::make_tuple(p.escala, p.origenX, p.origenY, p.alturaTecho, p.signoY));
    EXPECT_EQ(std::make_tuple(leido.xMin, leido.yMax, leido.xMax, leido.yMin, leido.alturaPuntosSeguridad),
              std::make_tuple(p.xMin, p.yMax, p.xMax, p.yMin, p.alturaPuntosSeguridad));
    EXPECT_EQ(leido.objetivos, p.objetivos);
    EXPECT_EQ(leido.confCalculo, p.confCalculo);
    EXPECT_EQ(Items(leido.productos), Items(p.productos));
    EXPECT_EQ(Items(leido.puntosSeguridad), Items(p.puntosSeguridad));

    ASSERT_EQ(leido.elementos.NumElementosLista(), 6); // the background line is not stored
    // Seven elements were added and six are stored. The missing one is the last, so both lists can
    // be walked side by side.
    auto o = p.elementos.begin();
    for (const ElementoPlano& e : leido.elementos) {
        EXPECT_EQ(e.tipo, o->tipo);
        EXPECT_EQ(e.cerrado, o->cerrado);
        EXPECT_EQ(Items(e.puntos), Items(o->puntos));
        EXPECT_EQ(e.numPuntos, o->numPuntos);
        // The pixel buffer has one entry more than the points, so an element with four points gets
        // five and one without points gets one.
        EXPECT_EQ(e.pixeles.size(), static_cast<size_t>(e.numPuntos) + 1);
        EXPECT_EQ(e.capa, nullptr);
        ++o;
    }
    // The wall counts as an obstacle, which gives 2 obstacles from one of each kind. The modified
    // mark set before writing is gone, and registrado is 1.
    EXPECT_EQ(std::make_tuple(leido.numAreas, leido.numPedestales, leido.numObstaculos, leido.numRecorridos,
                              leido.numProductos, leido.modificado, leido.registrado),
              std::make_tuple(2, 1, 2, 1, 2, 0, 1));
}

// The complete plan with identifiers fixed, so that its bytes can be held against a file,
// and with the counters and flags a plan has when it is read.
Plano PlanoCompletoFijo()
{
    Plano p = PlanoCompleto();
    std::tie(p.numAreas, p.numPedestales, p.numObstaculos, p.numRecorridos, p.numProductos) =
        std::make_tuple(2, 1, 2, 1, 2);
    p.registrado = 1;
    p.id = "0a1b2c3d-0000-4000-8000-00000000c0de";
    int n = 0;
    // New products get their own identifiers, which would change the bytes from run to run. The
    // number added is a single digit, enough for the two products here.
    for (ProductoColocado& q : p.productos)
        q.id = "0a1b2c3d-0000-4000-8000-00000000000" + std::to_string(++n);
    return p;
}

// A plan of `n` walls of 2 to 8 points, written here chunk by chunk as the plan writer
// lays them out; the plan's description is longer than the reader's window.
std::pair<Plano, std::string> PlanoMuros(int n)
{
    Plano p = PlanoCompletoFijo();
    p.elementos.VaciaLista();
    p.productos.VaciaLista();
    p.puntosSeguridad.VaciaLista();
    // Makes the SDT2 chunk longer than one window, so the reader has to put the header together
    // from several reads.
    p.descripcion = std::string(FormLectura::kVentana + 1000, 'd');
    // The walls and the few obstacles share one counter, so it takes all n. The cast limits n to
    // 65535; the 35,000 used below would not fit in a signed 16-bit number.
    std::tie(p.numAreas, p.numPedestales, p.numObstaculos, p.numRecorridos, p.numProductos) =
        std::make_tuple(0, 0, static_cast<uint16_t>(n), 0, 0);
    std::string muros;
    for (int i = 0; i < n; ++i) {
        auto e = std::make_unique<ElementoPlano>();
        // Every 97th element, starting with the first, is a closed obstacle, so the two kinds
        // alternate irregularly with the point counts.
        e->tipo = i % 97 ? ElementoMuro : ElementoObstaculo;
        e->cerrado = i % 97 ? 0 : 1;
        std::string puntos;
        for (int k = 0; k < 2 + i % 7; ++k) {
            // Coordinates are multiples of 1/8, which doubles hold exactly. For i = 9 there are 2
            // + 9 % 7 = 4 points, and the second (k = 1) is at 3.25, -9.125.
            PuntoElemento q{i * 0.25 + k, -0.125 * k - i};
            e->puntos.InsertaFinalLista(std::make_unique<PuntoElemento>(q));
            puntos += Bloque("SPUN", F64LE(q.x) + F64LE(q.y));
        }
        e->numPuntos = static_cast<int16_t>(2 + i % 7);
        // The record adds up to 2 + 2 + 8 + 2 + 2 + 14 = 30 bytes. It is spelled out here instead
        // of being taken from the writer, so a change in the writer's layout makes the comparison
        // fail.
        std::string sred = U16LE(static_cast<uint16_t>(e->numPuntos)) + U16LE(static_cast<uint16_t>(e->tipo)) +
                           std::string(8, '\0') + U16LE(30) + U16LE(e->cerrado) + std::string(14, '\0');
        muros += Bloque("SREC", Bloque("SRED", sred) + Bloque("SLPU", puntos));
        p.elementos.InsertaFinalLista(std::move(e));
    }
    FormEscritura f;
    BloqueFichero form;
    f.AbreFormEscritura("DSAL");
    VersionFichero v = VersionPrograma();
    EscribeVersion(f, form, v);
    // Keeps just the version chunk: the first 12 bytes are the form header, and Form adds its own
    // with the length of the full content.
    std::string cabeza = f.Bytes().substr(12);
    std::string bytes = Form("DSAL", cabeza + Bloque("SDT2", DatosCabeceraPlano(p)) +
                                         Bloque("DOBJ", DatosObjetivos(*p.objetivos)) +
                                         Bloque("CCAL", DatosConfCalculo(*p.confCalculo)) + Bloque("SLRE", muros));
    return {std::move(p), std::move(bytes)};
}

// A plan's bytes are the same written, read back and written again: a plan with every kind
// of item against the file the earlier writer made, and a plan of 35,000 walls (read across
// many windows of the reader, its header longer than one) against its chunks laid out here.
TEST_F(FicherosProyecto, APlanReadBackIsWrittenWithTheSameBytes)
{
    const std::string referencia = dir.Lee(std::filesystem::path(VELMO_TEST_DATA) / "plano_completo.dat");
    ASSERT_FALSE(referencia.empty());
    const Plano completo = PlanoCompletoFijo();
    auto [muros, esperados] = PlanoMuros(35000);
    // Pointers spare a copy of the large plan. The wall plan must stay last, because the checks
    // after the loop read the a.dat it leaves behind.
    for (auto [plano, bytes] : {std::pair{&completo, &referencia}, {&muros, &esperados}}) {
        ASSERT_EQ(EscribeFicheroPlano(plano, dir / "a.dat"), 0);
        // The first write is compared before anything is read, so a mistake in the writer cannot
        // be hidden by a matching one in the reader.
        ASSERT_EQ(dir.Lee("a.dat"), *bytes);
        Plano leido;
        ASSERT_EQ(LeeFicheroPlano(&leido, dir / "a.dat"), 0);
        ASSERT_EQ(EscribeFicheroPlano(&leido, dir / "b.dat"), 0);
        EXPECT_EQ(dir.Lee("b.dat"), *bytes);
    }
    Plano leido;
    ASSERT_EQ(LeeFicheroPlano(&leido, dir / "a.dat"), 0);
    ASSERT_EQ(leido.elementos.NumElementosLista(), 35000);
    EXPECT_EQ(leido.descripcion, muros.descripcion);
    EXPECT_EQ(Items(leido.elementos.UltimoLista()->puntos), Items(muros.elementos.UltimoLista()->puntos));
    // 35000 is above 32767, so a counter read as a signed 16-bit value would come out negative.
    EXPECT_EQ(std::make_tuple(leido.numObstaculos, leido.numAreas), std::make_tuple(35000, 0));
}

TEST_F(FicherosProyecto, PlanEdgeCases)
{
    // only background lines: no SLRE group; an element without points keeps an empty SLPU group
    Plano fondo;
    NuevoPlano(nullptr, &fondo);
    AgregaElemento(fondo, ElementoFondoDXF, {{0, 0}, {1, 1}}, 0);
    ASSERT_EQ(EscribeFicheroPlano(&fondo, dir / "fondo.dat"), 0);
    EXPECT_EQ(Etiquetas(dir.Lee("fondo.dat")), std::vector<std::string>({"VERS", "SDT2", "DOBJ", "CCAL"}));
    Plano leido;
    ASSERT_EQ(LeeFicheroPlano(&leido, dir / "fondo.dat"), 0);
    EXPECT_TRUE(leido.elementos.Vacia());

    // The background line is still in the plan, so the single element read back below is this
    // obstacle.
    AgregaElemento(fondo, ElementoObstaculo, {});
    ASSERT_EQ(EscribeFicheroPlano(&fondo, dir / "vacio.dat"), 0);
    std::string bytes = dir.Lee("vacio.dat");
    EXPECT_NE(bytes.find(Bloque("SLPU", "")), std::string::npos);
    ASSERT_EQ(LeeFicheroPlano(&leido, dir / "vacio.dat"), 0);
    ASSERT_EQ(leido.elementos.NumElementosLista(), 1);
    EXPECT_EQ(leido.elementos.PrimeroLista()->numPuntos, 0);
    EXPECT_EQ(leido.elementos.PrimeroLista()->pixeles.size(), 1u);

    // no DOBJ: the default objectives file; no CCAL: step 1/3 and no isolux levels
    Objetivos porDefecto;
    porDefecto.nombre = "por defecto";
    porDefecto.luxPlano = 0.7;
    ASSERT_EQ(GrabaObjetivosPorDefecto(&porDefecto), 0);
    Plano base = PlanoCompleto();
    std::string cabecera = DatosCabeceraPlano(base);
    // A plan with nothing but its header chunk is accepted, even without a version chunk.
    dir.Escribe("sin.dat", Form("DSAL", Bloque("SDT2", cabecera)));
    ASSERT_EQ(LeeFicheroPlano(&leido, dir / "sin.dat"), 0);
    EXPECT_EQ(leido.objetivos, porDefecto);
    EXPECT_EQ(leido.confCalculo, ConfCalculo{});

    // a header of an older, shorter version: the safety-point height takes 1.5 below 136 bytes
    for (auto [tamano, altura] : {std::pair{130, 1.5}, {136, 1.1}, {182, 1.1}}) {
        // The first word of the header gives its length, and the strings follow right after it.
        // Both are changed together here, and reading "P" at all three sizes shows that the
        // strings are found through that word. The last two NULs are an empty description and file
        // name.
        std::string corta = Parchea(cabecera.substr(0, tamano), 0, U16LE(static_cast<uint16_t>(tamano))) + "P\0\0\0"s;
        dir.Escribe("corta.dat", Form("DSAL", Bloque("SDT2", corta)));
        ASSERT_EQ(LeeFicheroPlano(&leido, dir / "corta.dat"), 0) << tamano;
        EXPECT_EQ(leido.alturaPuntosSeguridad, altura) << tamano;
        EXPECT_EQ(leido.nombre, "P");
        // With these sizes the identifier is empty at 130 and 136 bytes and complete at 182.
        EXPECT_EQ(leido.id, tamano >= 178 ? base.id : tamano > 140 ? base.id.substr(0, tamano - 140) : "");
    }

    // the isolux text is kept only when the chunk length matches it
    std::string ccal = DatosConfCalculo(*base.confCalculo);
    // One byte too many or too few drops the text, but the chunk is still accepted and the step of
    // 0.25 is kept.
    for (auto [datos, texto] : {std::pair{ccal, std::optional<std::string>("0.5 1 2 5")},
                                {ccal + "x", std::nullopt},
                                {ccal.substr(0, ccal.size() - 1), std::nullopt}}) {
        auto c = LeeConfCalculo(datos);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->valoresIsolux, texto);
        EXPECT_EQ(c->paso, 0.25);
    }
}

TEST_F(FicherosProyecto, LegacyChunksAreConverted)
{
    // PDAT: 84 bytes with six objectives, then name, description, folder
    std::string pdat(84, '\0');
    // The patches land on the fields checked below: 12 is the number of plans, 18 to 65 the six
    // objectives, 66 their reserved word and 72 the price per light point.
    pdat = Parchea(pdat, 12, U16LE(3));
    for (int i = 0; i < 6; ++i)
        pdat = Parchea(pdat, 18 + 8 * i, F64LE(1.0 + i));
    pdat = Parchea(pdat, 66, U16LE(7));
    pdat = Parchea(pdat, 68, U16LE(1));
    pdat = Parchea(pdat, 70, U16LE(1));
    pdat = Parchea(pdat, 72, F64LE(12.5));
    pdat += "Viejo\0desc\0CARP\0"s;
    dir.Escribe("PROY.DAT", Form("DPRO", Bloque("PDAT", pdat) +
                                             Bloque("SLLU", Bloque("SLUM", std::string(4, '\0') + F64LE(1) + F64LE(2) +
                                                                                   F64LE(3) + F64LE(4) + F64LE(5) +
                                                                                   F64LE(6) + "REF VIEJA\0"s))));
    Proyecto p;
    ASSERT_EQ(LeeFicheroProyecto(dir / "PROY.DAT", &p), 0);
    EXPECT_EQ(std::make_tuple(p.nombre, p.descripcion, p.carpeta, p.numPlanos, p.precioPuntoLuz),
              std::make_tuple("Viejo"s, "desc"s, "CARP"s, 3, 12.5));
    ASSERT_TRUE(p.objetivos);
    Objetivos o = *p.objetivos;
    // The fourth value, 4, also fills uniformidadRecorridos, and the two values that the six do
    // not cover become -1.
    EXPECT_EQ(std::vector<double>({o.luxPlano, o.luxPuntosSeguridad, o.luxRecorridos, o.uniformidadPlano, o.lumenesM2,
                                   o.alturaPlano1, o.alturaPlano2, o.factorMantenimiento, o.uniformidadRecorridos}),
              std::vector<double>({1, 2, 3, 4, 5, 6, -1, -1, 4}));
    EXPECT_EQ(o.reservadoObjetivos, 7);
    EXPECT_EQ(o.nombre, "");
    ASSERT_EQ(p.noUbicados.NumElementosLista(), 1);
    // The old product chunk holds 4 bytes, six doubles and the reference. Position and angles take
    // the doubles in order, so x is 1 and gamma is 6; the label flag, identifier and code, which
    // it lacks, come out as 0, empty and absent.
    ProductoColocado viejo = *p.noUbicados.PrimeroLista();
    EXPECT_EQ(std::make_tuple(viejo.tamano, viejo.referencia, viejo.x, viejo.gamma, viejo.rotulo, viejo.id),
              std::make_tuple(118, "REF VIEJA"s, 1.0, 6.0, 0, ""s));
    EXPECT_FALSE(viejo.codigo);

    // SDAT: 224 bytes, strings at 224, no identifier
    std::string sdat(224, '\0');
    sdat = Parchea(sdat, 134, F64LE(0.05));
    // Stored as FFFD, so the origin has to be read as a signed word to give -3.
    sdat = Parchea(sdat, 142, U16LE(static_cast<uint16_t>(-3)));
    sdat = Parchea(sdat, 146, F64LE(4.0));
    sdat = Parchea(sdat, 182, U16LE(5)); // stored counters are recounted
    // The limits are stored as xMin, yMax, xMax, yMin, not as two minimum and maximum pairs.
    sdat = Parchea(sdat, 192, F64LE(-2) + F64LE(30) + F64LE(40) + F64LE(-5));
    // Name, description and file name; the second NUL in a row is the empty description.
    sdat += "Antiguo\0\0viejo.dat\0"s;
    dir.Escribe("viejo.dat", Form("DSAL", Bloque("SDAT", sdat)));
    Plano plano;
    ASSERT_EQ(LeeFicheroPlano(&plano, dir / "viejo.dat"), 0);
    EXPECT_EQ(std::make_tuple(plano.nombre, plano.fichero, plano.id, plano.escala, plano.origenX, plano.alturaTecho),
              std::make_tuple("Antiguo"s, "viejo.dat"s, ""s, 0.05, -3, 4.0));
    EXPECT_EQ(std::make_tuple(plano.xMin, plano.yMax, plano.xMax, plano.yMin), std::make_tuple(-2.0, 30.0, 40.0, -5.0));
    EXPECT_EQ(plano.numAreas, 0);
}

TEST_F(FicherosProyecto, NewerFilesFollowTheAllowFlag)
{
    Plano p = PlanoCompleto();
    ASSERT_EQ(EscribeFicheroPlano(&p, dir / "nuevo.dat"), 0);
    Proyecto proyecto = ProyectoCompleto();
    ASSERT_EQ(EscribeFicheroProyecto(dir / "PROY.DAT", &proyecto), 0);
    // the oldest readable date lies after this program's
    for (const char* f : {"nuevo.dat", "PROY.DAT"})
        dir.Escribe(f, Parchea(dir.Lee(f), 12 + 8 + 12, "20991231"));

    Plano leido;
    leido.nombre = "sin tocar";
    Proyecto pl;
    // Refused with 1, and the plan passed in is left untouched. A project refused for the same
    // reason returns 5.
    EXPECT_EQ(LeeFicheroPlano(&leido, dir / "nuevo.dat"), 1);
    EXPECT_EQ(leido.nombre, "sin tocar");
    EXPECT_EQ(LeeFicheroProyecto(dir / "PROY.DAT", &pl), 5);
    PonPermiteVersionPosterior(true);
    // With the flag set, a plan is loaded but still returns 5 to tell that it is newer, whereas a
    // project returns plain 0. The same number therefore means refused for one and loaded for the
    // other.
    EXPECT_EQ(LeeFicheroPlano(&leido, dir / "nuevo.dat"), 5);
    EXPECT_EQ(leido.nombre, p.nombre);
    EXPECT_EQ(LeeFicheroProyecto(dir / "PROY.DAT", &pl), 0);
    EXPECT_EQ(LeeNombreProyecto(dir / "PROY.DAT"), std::nullopt); // the folder scan never reads newer ones
    EXPECT_TRUE(ObtenPermiteVersionPosterior());
    dir.Escribe("PROY.DAT", Parchea(dir.Lee("PROY.DAT"), 12 + 8 + 12, "20080214"));
    EXPECT_EQ(LeeNombreProyecto(dir / "PROY.DAT"), proyecto.nombre);
}

TEST_F(FicherosProyecto, PlanListsHoldThePlansOfAFolderInNameOrder)
{
    Plano a = PlanoCompleto(), b = PlanoCompleto();
    a.nombre = "Alfa";
    b.nombre = "Beta";
    NuevoIdPlano(nullptr, &b);
    // Written in reverse order, so that the listing cannot come out right just by following the
    // order of creation.
    ASSERT_EQ(EscribeFicheroPlano(&b, dir / "b.dat"), 0);
    ASSERT_EQ(EscribeFicheroPlano(&a, dir / "a.dat"), 0);
    dir.Escribe("b.dat", Parchea(dir.Lee("b.dat"), 12 + 8 + 12, "20991231"));
    Proyecto p;
    NuevoProyecto(&p);
    ASSERT_EQ(EscribeFicheroProyecto(dir / "PROY.DAT", &p), 0);
    dir.Escribe("notas.txt", "no es un plano");
    // A readable plan under a hidden name: it is left out because of its name, as the project and
    // the text file are left out too.
    dir.Escribe(".oculto.dat", dir.Lee("a.dat"));

    Lista<EntradaPlano> planos = ListaPlanosDir(dir.Ruta());
    ASSERT_EQ(planos.NumElementosLista(), 2);
    auto* primero = static_cast<ResumenPlano*>(planos.PrimeroLista());
    // Continues from the position PrimeroLista left, so these two calls have to stay in this
    // order.
    auto* segundo = static_cast<ResumenPlano*>(planos.SiguienteLista());
    ASSERT_TRUE(EsResumenPlano(primero) && EsResumenPlano(segundo));
    EXPECT_EQ(std::make_tuple(primero->nombre, primero->fichero, primero->id, primero->flags),
              std::make_tuple("Alfa"s, "a.dat"s, a.id, 0));
    // The newer plan is listed although the flag forbids loading it, and flags = 1 marks it.
    EXPECT_EQ(std::make_tuple(segundo->nombre, segundo->fichero, segundo->id, segundo->flags),
              std::make_tuple("Beta"s, "b.dat"s, b.id, 1));
    EXPECT_EQ(primero->version.Texto(), "VELMO");
    EXPECT_EQ(planos.BuscaEnLista("Beta"), segundo);
}

TEST_F(FicherosProyecto, ADamagedNotPlacedListIsReported)
{
    Proyecto p = ProyectoCompleto();
    ASSERT_EQ(EscribeFicheroProyecto(dir / "PROY.DAT", &p), 0);
    std::string bytes = dir.Lee("PROY.DAT");
    size_t sllu = bytes.find("SLLU");
    // The inner search finds the first product after the group tag, and starting one byte later
    // finds the second.
    size_t segundo = bytes.find("SLum", bytes.find("SLum", sllu) + 1);
    // the second product's chunk claims more than its group holds
    dir.Escribe("PROY.DAT", Parchea(bytes, segundo + 4, U32LE(5000)));
    Proyecto leido;
    EXPECT_EQ(LeeFicheroProyecto(dir / "PROY.DAT", &leido), kProyectoNoUbicadosDanados);
    // The product before the damage is kept. The error code comes with a project that is otherwise
    // filled in, so it does not mean that nothing was read.
    EXPECT_EQ(leido.noUbicados.NumElementosLista(), 1);
    EXPECT_EQ(leido.autor, p.autor); // the chunks after the group are still read
}

TEST_F(FicherosProyecto, AProjectFileTheUserMayNotWriteIsNotStarted)
{
    const Proyecto p = ProyectoCompleto();
    // Results are folded into three values: 0 and 1 pass through, and anything else becomes 2. An
    // empty text from the check means that no case failed.
    const std::string fallos = CompruebaPermisosEscritura([&](const std::filesystem::path& f) {
        const int r = EscribeFicheroProyecto(f, &p);
        return r == 0 ? 0 : (r == 1 ? 1 : 2);
    });
    EXPECT_EQ(fallos, "");
}

// Every cut of a sample file and every length set to a huge value is refused
// without crashing or allocating what the file does not hold.
TEST_F(FicherosProyecto, DamagedFilesAreRefused)
{
    // small samples with one item of each group
    Plano p;
    // Kept small because the loops below read the file again for nearly every byte it holds.
    NuevoPlano(nullptr, &p);
    AgregaElemento(p, ElementoMuro, {{0, 0}, {1, 1}}, 0);
    p.productos.InsertaFinalLista(std::make_unique<ProductoColocado>(Producto("R", "C")));
    p.puntosSeguridad.InsertaFinalLista(CreaPuntoSeguridad(PuntoBIE, 1, 1, 1));
    Proyecto proyecto;
    NuevoProyecto(&proyecto);
    proyecto.noUbicados.InsertaFinalLista(std::make_unique<ProductoColocado>(Producto("R", "C")));
    proyecto.autor = CreaDatosAutor("A", "", "", "", "", "", "");
    ASSERT_EQ(EscribeFicheroPlano(&p, dir / "p.dat"), 0);
    ASSERT_EQ(EscribeFicheroProyecto(dir / "PROY.DAT", &proyecto), 0);
    const std::string plano = dir.Lee("p.dat"), proy = dir.Lee("PROY.DAT");
    // a new file each time: rewriting one in place makes the file system flush it
    auto escribe = [&](const std::string& bytes) {
        std::filesystem::remove(dir / "x.dat");
        return dir.Escribe("x.dat", bytes);
    };
    auto leePlano = [&](const std::string& bytes) {
        Plano l;
        return LeeFicheroPlano(&l, escribe(bytes));
    };
    auto leeProyecto = [&](const std::string& bytes) {
        Proyecto l;
        return LeeFicheroProyecto(escribe(bytes), &l);
    };
    for (size_t n = 0; n < plano.size(); ++n) {
        std::string cortado = plano.substr(0, n);
        int r = leePlano(cortado);
        // Below 12 bytes there is not even a complete form header, which gives 2. From there on
        // the form length disagrees with the file size, which gives 3.
        EXPECT_EQ(r, n < 12 ? 2 : 3) << n;
        if (n >= 12) {
            // the length field made to agree: the chunks themselves must be checked
            r = leePlano(Parchea(cortado, 4, U32LE(static_cast<uint32_t>(n - 8))));
            EXPECT_TRUE(r == 0 || r == 1) << n;
        }
    }
    for (size_t n = 12; n < proy.size(); ++n) {
        int r = leeProyecto(Parchea(proy.substr(0, n), 4, U32LE(static_cast<uint32_t>(n - 8))));
        // Here 0 is allowed for the same reason, and a cut inside the not-placed group may give
        // its own code.
        EXPECT_TRUE(r == 0 || r == -1 || r == 5 || r == kProyectoNoUbicadosDanados) << n;
    }
    // every chunk length in turn set to huge values
    for (const std::string* muestra : {&plano, &proy}) {
        bool esPlano = muestra == &plano;
        for (size_t pos : Cabeceras(*muestra)) {
            // The first value is -1 when taken as signed and wraps to 7 when 8 is added in 32
            // bits. The second stays positive and does not wrap, so it must be caught by comparing
            // it with the bytes that are left.
            for (uint32_t enorme : {0xFFFFFFFFu, 0x7FFFFFF0u}) {
                std::string roto = Parchea(*muestra, pos + 4, U32LE(enorme));
                int r = esPlano ? leePlano(roto) : leeProyecto(roto);
                // The exact code depends on which chunk is hit; what matters is that no oversized
                // length, at the top level or inside a group, is taken as a good file.
                EXPECT_NE(r, 0) << pos << " " << muestra->substr(pos, 4);
            }
        }
    }
}

} // namespace
} // namespace common
