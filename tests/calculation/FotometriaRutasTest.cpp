#include "calculation/Cobertura.h"
#include "calculation/Fotometria.h"

#include "calculo/EscenaCalculo.h"
#include "GeneradorFotometria.h"
#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace calculation;

// A folder, an empty name (which resolves to the DATOS/FOTO folder itself) and a pipe are
// refused as files that cannot be opened: no exception, no blocking open.
TEST(Fotometria, PathsThatAreNoFileCannotBeOpened)
{
    CarpetaTemporalTest dir;
    std::filesystem::create_directory(dir / "CARPETA.FOT");
    ASSERT_EQ(::mkfifo((dir / "TUBO.FOT").c_str(), 0600), 0);
    CarpetasFotometria carpetas;
    carpetas.datosFoto = dir.Ruta();
    const struct {
        const char* caso;
        std::filesystem::path ruta;
    } casos[] = {
        {"empty path", {}},
        {"empty name", *RutaDistribucionLuminosa("", carpetas)},
        {"folder", *RutaDistribucionLuminosa("carpeta.fot", carpetas)},
        {"pipe", dir / "TUBO.FOT"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ValidaFotometria(c.ruta), 2) << c.caso;
        EXPECT_FALSE(AbreFotometria(c.ruta)) << c.caso;
        EXPECT_EQ(FotometriaMemoria::Carga(c.ruta).Estado(), 2) << c.caso;
    }
}

TEST(Cobertura, PhotometricNameThatIsNoFileGivesItsCode)
{
    EscenaCalculo e;
    std::filesystem::create_directory(e.dir / "CARPETA.FOT");
    for (const char* fichero : {"", "CARPETA.FOT"}) {
        projectdb::Producto& p = e.Producto("P", 625, fichero);
        ConsultaCobertura q;
        q.producto = &p;
        q.alturaMontaje = 2.5;
        q.alturaPlano = 0;
        q.luxMinimo = 0.1;
        q.carpetas = e.ctx.carpetas;
        EXPECT_EQ(DistanciaCoberturaX(q), kCoberturaSinFotometria) << fichero;
        EXPECT_EQ(SeparacionMaxima(q, 'y', 1), kCoberturaSinFotometria) << fichero;
    }
}

namespace {

double PorC(double c)
{
    return 1000 + c;
}

fotometria::Paralelo Paralelo(int desde, int hasta, double paso)
{
    fotometria::Paralelo p{fotometria::PasoRadianes(paso), {}};
    for (int c = desde; c <= hasta; c += static_cast<int>(paso))
        p.valores.push_back(PorC(c));
    return p;
}

// A pole, a parallel at 45 degrees and the equator; the two last hold these points.
fotometria::Distribucion Tres(fotometria::Paralelo medio, fotometria::Paralelo ecuador)
{
    fotometria::Distribucion d;
    d.puntosEcuador = static_cast<int>(ecuador.valores.size()) - 1;
    d.pasoParalelosRadianes = fotometria::PasoRadianes(45);
    d.paralelos = {{fotometria::PasoRadianes(90), {PorC(0)}}, std::move(medio), std::move(ecuador)};
    return d;
}

} // namespace

// Between parallels whose points hold the same value at each C, a query at a measured C
// returns that value, also where the scan wraps around past the last point.
TEST(Fotometria, MeasuredPointBetweenParallelsAtTheEndsOfAParallel)
{
    CarpetaTemporalTest dir;
    const auto corto = Tres(Paralelo(-175, 175, 5), Paralelo(-175, 175, 5));
    const auto completo = Tres(Paralelo(-180, 180, 5), Paralelo(-180, 180, 5));
    // The same full parallels with both ends holding the +180 value.
    auto mismosExtremos = completo;
    for (auto& p : {&mismosExtremos.paralelos[1], &mismosExtremos.paralelos[2]})
        p->valores.front() = p->valores.back();
    auto f = AbreFotometria(dir.Escribe("CORTO.FOT", fotometria::Serializa(corto)));
    auto g = AbreFotometria(dir.Escribe("COMPLETO.FOT", fotometria::Serializa(completo)));
    auto h = AbreFotometria(dir.Escribe("EXTREMOS.FOT", fotometria::Serializa(mismosExtremos)));
    ASSERT_TRUE(f && g && h);
    const struct {
        double gamma, c, esperado;
    } casos[] = {
        {60, 175, PorC(175)}, {60, -175, PorC(-175)}, {75, 175, PorC(175)}, {60, 170, PorC(170)},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ValorFotometria(*f, c.gamma, c.c), c.esperado) << c.gamma << " " << c.c;
    for (double gamma : {30.0, 60.0})
        EXPECT_EQ(ValorFotometria(*g, gamma, 180), ValorFotometria(*h, gamma, 180)) << gamma;
    // Past the last point, C = 180 on the short parallels lies midway between 175 and -175.
    EXPECT_DOUBLE_EQ(ValorFotometria(*f, 60, 180), (PorC(175) + PorC(-175)) / 2);
}
