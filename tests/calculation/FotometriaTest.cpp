/*
 * Checks how photometric files are found, validated and read. Most tests build a distribution in
 * memory, serialize it into a temporary folder and load it back, so the expected values come from
 * a formula instead of stored sample files. Two ways of reading are exercised: ValorFotometria on
 * an opened file, and FotometriaMemoria, which must agree with it bit for bit. Both share the
 * status codes 0 for a good file, 1 for malformed content and 2 for one that cannot be opened, and
 * both answer -1 for an angle outside the range.
 */
#include "calculation/Fotometria.h"

#include "core/CarpetaTemporalTest.h"
#include "GeneradorFotometria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace calculation;

namespace {

// Linear in both angles, so linear interpolation reproduces it between samples. It stays positive
// over the sampled range (the lowest possible value is 1000 + 0 - 180 = 820), so a result of -1
// cannot be mistaken for data.
double Campo(double gamma, double c)
{
    return 1000 + 10 * gamma + c;
}

std::filesystem::path Escribe(const CarpetaTemporalTest& dir, const std::string& nombre, const std::string& bytes)
{
    return dir.Escribe(nombre, bytes);
}

std::filesystem::path EscribeDist(const CarpetaTemporalTest& dir, const std::string& nombre,
                                  const fotometria::Distribucion& d)
{
    return Escribe(dir, nombre, fotometria::Serializa(d));
}

// Overwrites two bytes in little-endian order without changing the length. A negative number goes
// in as two's complement: -1 becomes FF FF.
void PonI16(std::string& s, std::size_t off, int v)
{
    s[off] = static_cast<char>(v & 0xFF);
    s[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Copies the bits through an integer, so a NaN can be planted as easily as a number, then writes
// them lowest byte first whatever the host's byte order.
void PonF64(std::string& s, std::size_t off, double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k, u >>= 8)
        s[off + k] = static_cast<char>(u & 0xFF);
}

} // namespace

TEST(Fotometria, LookupCases)
{
    CarpetaTemporalTest dir;
    const auto ruta = EscribeDist(dir, "CAMPO5.FOT", fotometria::Muestrea("field", 5, Campo));
    auto f = AbreFotometria(ruta);
    ASSERT_TRUE(f);
    // Slightly past 90 degrees still reads as the equator; 90.02 in the next check is already too
    // far and gives -1.
    EXPECT_EQ(ValorFotometria(*f, 90.005, 30), ValorFotometria(*f, 90, 30));
    EXPECT_EQ(ValorFotometria(*f, 90.02, 0), -1.0);
    EXPECT_EQ(ValorFotometria(*f, -0.5, 0), -1.0);
    // C is taken modulo a full turn: 200 - 360 = -160 here, and -190 + 360 = 170 below.
    EXPECT_EQ(ValorFotometria(*f, 40, 200), ValorFotometria(*f, 40, -160));
    EXPECT_EQ(ValorFotometria(*f, 40, -190), ValorFotometria(*f, 40, 170));
    // The pole holds a single value, so C must have no influence there, not even at the ends of
    // its range.
    for (double c : {0.0, 37.0, -180.0, 180.0})
        EXPECT_EQ(ValorFotometria(*f, 0, c), Campo(0, 0)) << c;
    EXPECT_EQ(ValorFotometria(*f, 30, 45), Campo(30, 45));
    // On the equator at 180 degrees the two stored ends of the parallel are averaged.
    EXPECT_EQ(ValorFotometria(*f, 90, -180), (Campo(90, -180) + Campo(90, 180)) / 2);
    // Halfway between two points of one parallel: 1305 at C = 5 and 1310 at C = 10 give 1307.5.
    EXPECT_DOUBLE_EQ(ValorFotometria(*f, 30, 7.5), (Campo(30, 5) + Campo(30, 10)) / 2);
    // Between parallels and points the value stays between its neighbours.
    const double v = ValorFotometria(*f, 37, 21);
    // The bounds are the lowest and highest corners of the surrounding cell: 1370 at (35, 20) and
    // 1425 at (40, 25).
    EXPECT_GT(v, Campo(35, 20));
    EXPECT_LT(v, Campo(40, 25));
}

TEST(Fotometria, NeighboursWrapAcross180)
{
    // A pole and an equator whose 71 points run from -175 to 175 every 5 degrees.
    fotometria::Distribucion d;
    // The header count is one less than the number of points: 71 points, 70 intervals.
    d.puntosEcuador = 70;
    d.pasoParalelosRadianes = fotometria::PasoRadianes(90);
    // The pole's 500 lies far below the equator's 825 to 1175, so any weight given to it by
    // mistake in a query at gamma 90 would show.
    d.paralelos.push_back({fotometria::PasoRadianes(90), {500}});
    fotometria::Paralelo ecuador{fotometria::PasoRadianes(5), {}};
    for (int i = -35; i <= 35; ++i)
        ecuador.valores.push_back(1000 + 5 * i);
    d.paralelos.push_back(ecuador);
    CarpetaTemporalTest dir;
    auto f = AbreFotometria(EscribeDist(dir, "ABIERTO.FOT", d));
    ASSERT_TRUE(f);
    // 175 lies 4 degrees away and -175 6 degrees away: weights 0.6 and 0.4.
    EXPECT_NEAR(ValorFotometria(*f, 90, 179), 0.6 * 1175 + 0.4 * 825, 1e-9);
}

TEST(Fotometria, MalformedFilesAreRefusedPromptly)
{
    const std::string buena = fotometria::Serializa(fotometria::Muestrea("x", 15, Campo));
    // Block 0 is the pole: a 2-byte count, an 8-byte step and one 8-byte value. Block 1 therefore
    // starts at 542 + 2 + 16 = 560, and its step sits two bytes further on. Both offsets hold only
    // while the first parallel has a single point.
    const std::size_t bloque0 = 542;
    const std::size_t bloque1 = bloque0 + 2 + 8 * 2;
    // Patches bytes of a copy of the good file, so that a single field contradicts the rest and
    // the good original stays intact for the other cases.
    auto con = [&](auto cambio) {
        std::string s = buena;
        cambio(s);
        return s;
    };
    // Alters the distribution before it is serialized, for faults in its shape, such as a missing
    // equator, that would be awkward to make by patching bytes.
    auto distribucion = [](auto cambio) {
        auto d = fotometria::Muestrea("x", 15, Campo);
        cambio(d);
        return fotometria::Serializa(d);
    };
    const struct {
        const char* nombre;
        std::string bytes;
    } casos[] = {
        {"shorter than 522 bytes", buena.substr(0, 521)},
        {"header only", buena.substr(0, 542)},
        {"equator count is not E + 1", con([](std::string& s) { PonI16(s, 520, 23); })},
        {"block count of -1", con([&](std::string& s) { PonI16(s, bloque0, -1); })},
        {"block count of 0", con([&](std::string& s) { PonI16(s, bloque1, 0); })},
        {"zero step between parallels", con([](std::string& s) { PonF64(s, 522, 0.0); })},
        {"negative step between parallels", con([](std::string& s) { PonF64(s, 522, -0.26); })},
        {"step between parallels not a number", con([](std::string& s) { PonF64(s, 522, std::nan("")); })},
        {"zero step along a parallel", con([&](std::string& s) { PonF64(s, bloque1 + 2, 0.0); })},
        {"truncated last block", buena.substr(0, buena.size() - 8)},
        {"trailing bytes", buena + std::string(3, '\0')},
        {"parallels stop short of 90 degrees", distribucion([](fotometria::Distribucion& d) { d.paralelos.pop_back(); })},
        {"even point count", distribucion([](fotometria::Distribucion& d) { d.paralelos[2].valores.pop_back(); })},
        {"single point off the pole", distribucion([](fotometria::Distribucion& d) { d.paralelos[1].valores = {7}; })},
    };
    CarpetaTemporalTest dir;
    for (const auto& c : casos) {
        const auto ruta = Escribe(dir, "MALO.FOT", c.bytes);
        // The validator, the file reader and the memory loader must all refuse the same bytes;
        // otherwise a file could pass validation and then fail on use, or the reverse.
        EXPECT_EQ(ValidaFotometria(ruta), 1) << c.nombre;
        EXPECT_FALSE(AbreFotometria(ruta)) << c.nombre;
        EXPECT_EQ(FotometriaMemoria::Carga(ruta).Estado(), 1) << c.nombre;
    }
    EXPECT_EQ(ValidaFotometria(dir / "NOEXISTE.FOT"), 2);
    EXPECT_EQ(FotometriaMemoria::Carga(dir / "NOEXISTE.FOT").Estado(), 2);
    // The control case: the unmodified bytes are accepted, so the refusals above come from the
    // change made in each row and not from the base file.
    EXPECT_EQ(ValidaFotometria(Escribe(dir, "BUENO.FOT", buena)), 0);
}

TEST(Fotometria, StepJustUnderItsDegreesReachesTheEquator)
{
    // 15 degrees has no double in radians that converts back exactly: its steps land a hair
    // under, no whole number of them reaches 90, and the last parallel serves as the upper one.
    CarpetaTemporalTest dir;
    const struct {
        double grados;
        bool exacto;
    } casos[] = {{5, true}, {5, false}, {15, true}};
    for (const auto& caso : casos) {
        // Asking for an exact step only succeeds at 5 degrees. For 15 the flag is set too, but the
        // conversion still does not come back to 15, so that row counts as inexact.
        const bool exacto = caso.grados == 5 && caso.exacto;
        const auto d = fotometria::Muestrea("x", caso.grados, Campo, caso.exacto);
        // Confirms the premise before the lookups: if the step's rounding changed, the rows would
        // no longer cover both the exact and the inexact case.
        ASSERT_EQ(d.pasoParalelosRadianes * 180 / 3.141592653589793 == caso.grados, exacto);
        const auto ruta = EscribeDist(dir, "P" + std::to_string(caso.grados) + (caso.exacto ? "E" : "I"), d);
        auto f = AbreFotometria(ruta);
        ASSERT_TRUE(f) << exacto;
        EXPECT_NEAR(ValorFotometria(*f, 90, 30), Campo(90, 30), 1e-6) << exacto;
        // Combines both tolerances: a gamma just past 90 and a last parallel that the steps do not
        // quite reach.
        EXPECT_NEAR(ValorFotometria(*f, 90.005, -30), Campo(90, -30), 1e-6) << exacto;
        EXPECT_NEAR(ValorFotometria(*f, 45, 15), Campo(45, 15), 1e-6) << exacto;
    }
}

TEST(Fotometria, MemoryCopyGivesTheSameDoubles)
{
    CarpetaTemporalTest dir;
    const fotometria::Distribucion dists[] = {fotometria::AreaAbierta(15), fotometria::Recorrido(5),
                                             fotometria::Recorrido(15, false)};
    int n = 0;
    for (const auto& d : dists) {
        const auto ruta = EscribeDist(dir, "F" + std::to_string(n++) + ".FOT", d);
        auto f = AbreFotometria(ruta);
        ASSERT_TRUE(f);
        const FotometriaMemoria m = FotometriaMemoria::Carga(ruta);
        ASSERT_EQ(m.Estado(), 0);
        std::vector<double> a, b;
        // Runs outside the valid range on purpose: gamma from below 0 to above 90 covers the
        // refusals, and C beyond 180 either way covers the wrap-around. That makes 85 x 71 = 6035
        // queries per distribution.
        for (double g = -1; g <= 92; g += 1.1)
            for (double c = -400; c <= 400; c += 11.3) {
                a.push_back(ValorFotometria(*f, g, c));
                b.push_back(m.Valor(g, c));
            }
        // Compares the bits and not the values, so even 0.0 against -0.0 would count as a
        // difference between the two readers.
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
    }
}

TEST(Fotometria, FolderRule)
{
    CarpetaTemporalTest dir;
    dir.Escribe("proy/DISTLUM/A.FOT", "a");
    dir.Escribe("cat/A.FOT", "a");
    dir.Escribe("cat/B.FOT", "b");
    // The folders are searched in this order: project, catalogue, then the general one. A.FOT is
    // in the first two, so the project's copy must win; B.FOT is only in the second.
    CarpetasFotometria c{dir / "proy/DISTLUM", dir / "cat", "DATOS/FOTO"};
    EXPECT_EQ(RutaDistribucionLuminosa("A.FOT", c), dir / "proy/DISTLUM/A.FOT");
    EXPECT_EQ(RutaDistribucionLuminosa("B.FOT", c), dir / "cat/B.FOT");
    EXPECT_EQ(RutaDistribucionLuminosa("b.fot", c), dir / "cat/B.FOT");  // names from Windows
    // The last folder is the fallback: its path is returned although no C.FOT was written, and the
    // failure is left to whoever opens the file.
    EXPECT_EQ(RutaDistribucionLuminosa("C.FOT", c), std::filesystem::path("DATOS/FOTO/C.FOT"));
    EXPECT_FALSE(RutaDistribucionLuminosa(nullptr, c));
    c.distlumProyecto.reset();  // project not saved yet
    EXPECT_EQ(RutaDistribucionLuminosa("A.FOT", c), dir / "cat/A.FOT");
}

TEST(Fotometria, SampleDistributionsAreWellFormedAndPlausible)
{
    CarpetaTemporalTest dir;
    const struct {
        const char* nombre;
        fotometria::Distribucion d;
    } casos[] = {
        {"uniform 15", fotometria::Uniforme(100, 15)}, {"uniform 5", fotometria::Uniforme(100, 5)},
        {"open area 15", fotometria::AreaAbierta(15)}, {"open area 5", fotometria::AreaAbierta(5)},
        {"route 15", fotometria::Recorrido(15)},       {"route 5", fotometria::Recorrido(5)},
    };
    for (const auto& c : casos) {
        const FotometriaMemoria m = FotometriaMemoria::Carga(EscribeDist(dir, "S.FOT", c.d));
        ASSERT_EQ(m.Estado(), 0) << c.nombre;
        EXPECT_GT(m.Valor(0, 0), 0) << c.nombre;
        // Zero is allowed at the equator, but the -1 of a refused lookup is not.
        EXPECT_GE(m.Valor(90, 0), 0) << c.nombre;
        EXPECT_EQ(m.Valor(40, 30), m.Valor(40, -30)) << c.nombre;  // symmetric about C = 0
    }
    const FotometriaMemoria area = FotometriaMemoria::Carga(EscribeDist(dir, "A.FOT", fotometria::AreaAbierta(5)));
    EXPECT_EQ(area.Valor(45, 0), area.Valor(45, 90));  // the same all round
    EXPECT_GT(area.Valor(45, 0), area.Valor(0, 0));    // widest around 45 degrees
    const FotometriaMemoria ruta = FotometriaMemoria::Carga(EscribeDist(dir, "R.FOT", fotometria::Recorrido(5)));
    EXPECT_GT(ruta.Valor(60, 0), 2 * ruta.Valor(60, 90));  // long throw along the route
}
