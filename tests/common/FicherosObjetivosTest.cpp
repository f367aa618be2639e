/*
 * Pins down the byte layout of objective sets in the default file and in the set list, and how
 * legacy records are converted. The helpers build legacy bytes by hand, the loading functions read
 * them, and EsperaAntiguo checks the converted values. The fixture points three shared paths at a
 * temporary folder before a test and clears them afterwards. The checks cover return codes, list
 * order in memory and the bytes left on disk after a failed write.
 */
#include "common/FicherosObjetivos.h"

#include "core/BytesBloques.h"
#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

namespace common {
namespace {

using namespace std::string_literals;

// Ends each name with ";" so that an empty list gives "" and a set without a name still shows as a
// lone ";".
std::string Nombres(const Lista<Objetivos>& l)
{
    std::string s;
    for (const Objetivos& o : l)
        s += o.nombre + ";";
    return s;
}

// A legacy record: 256-byte name, the six values, the reserved word, padding.
std::string RegistroAntiguo(const std::string& nombre, double base, size_t tamano)
{
    // The name may take at most 256 bytes and tamano must be at least 306 (256 + 6 * 8 + 2): both
    // subtractions are unsigned and would wrap.
    std::string r = nombre + std::string(256 - nombre.size(), '\0');
    for (int i = 0; i < 6; ++i)
        r += F64LE(base + i);
    r += U16LE(9);
    return r + std::string(tamano - r.size(), '\0');
}

// Here the values come first: 4 zero bytes, six doubles up to offset 52, the reserved word, then
// the NUL-terminated name from offset 54.
std::string DobjAntiguo(const std::string& nombre, double base)
{
    std::string r(4, '\0');
    for (int i = 0; i < 6; ++i)
        r += F64LE(base + i);
    return r + U16LE(3) + nombre + '\0';
}

// With base 1.0 the stored values are 1 to 6. The two fields that legacy data lacks become -1, and
// uniformidadRecorridos takes the value of uniformidadPlano, here 4.
void EsperaAntiguo(const Objetivos& o, double base)
{
    EXPECT_EQ(std::vector<double>({o.luxPlano, o.luxPuntosSeguridad, o.luxRecorridos, o.uniformidadPlano, o.lumenesM2,
                                   o.alturaPlano1, o.alturaPlano2, o.factorMantenimiento, o.uniformidadRecorridos}),
              std::vector<double>({base, base + 1, base + 2, base + 3, base + 4, base + 5, -1, -1, base + 3}));
    EXPECT_EQ(o.tamanoObjetivos, 88);
    EXPECT_EQ(std::string(o.tipoObjetivos.data()), "ObjDef");
}

class FicherosObjetivos : public ::testing::Test {
protected:
    void SetUp() override
    {
        PonFicheroObjetivos(dir / "OBJET.DEF");
        PonFicheroNormativas(dir / "LSTNORM_V3.DEF");
        PonFicheroNormativasAntiguas(dir / "LSTNORM.DEF");
    }
    void TearDown() override
    {
        PonFicheroObjetivos({});
        PonFicheroNormativas({});
        PonFicheroNormativasAntiguas({});
    }
    CarpetaTemporalTest dir;
};

TEST_F(FicherosObjetivos, BothFormsOfTheChunk)
{
    Objetivos o;
    o.nombre = "Norma ñ";
    o.luxPlano = 0.5;
    o.alturaPlano2 = 1.0;
    o.factorMantenimiento = 0.8;
    o.uniformidadRecorridos = 20;
    std::string datos = DatosObjetivos(o);
    // The fixed part takes 88 bytes and the name 8 more: ñ is stored as the single byte F1, and a
    // NUL ends the text.
    ASSERT_EQ(datos.size(), 88u + 8);
    EXPECT_EQ(datos.substr(54, 10), "ObjDef\0\0"s + U16LE(88));
    EXPECT_EQ(datos.substr(88), "Norma \xF1\0"s);
    EXPECT_EQ(LeeObjetivos(datos), o);

    auto antiguo = LeeObjetivos(DobjAntiguo("Vieja", 1.0));
    ASSERT_TRUE(antiguo);
    EXPECT_EQ(antiguo->nombre, "Vieja");
    EsperaAntiguo(*antiguo, 1.0);
    EXPECT_EQ(antiguo->reservadoObjetivos, 3);
}

TEST_F(FicherosObjetivos, DefaultObjectivesFileAndItsFallbacks)
{
    EXPECT_EQ(LeeFicheroObjetivos(), ObjetivosIniciales()); // no file

    Objetivos a, b;
    a.nombre = "primero";
    b.nombre = "segundo";
    b.luxPlano = 2.0;
    // The OTRO chunk is passed over, and of the two DOBJ chunks the last one wins.
    dir.Escribe("OBJET.DEF", Form("FOBJ", Bloque("DOBJ", DatosObjetivos(a)) + Bloque("OTRO", "x") +
                                              Bloque("DOBJ", DatosObjetivos(b))));
    EXPECT_EQ(LeeFicheroObjetivos(), b);

    ASSERT_EQ(GrabaObjetivosPorDefecto(&a), 0);
    EXPECT_EQ(dir.Lee("OBJET.DEF"), Form("FOBJ", Bloque("DOBJ", DatosObjetivos(a))));
    EXPECT_EQ(LeeFicheroObjetivos(), a);

    // the flat file of older versions
    dir.Escribe("OBJET.DEF", RegistroAntiguo("Plana", 3.0, 306));
    Objetivos plano = LeeFicheroObjetivos();
    EXPECT_EQ(plano.nombre, "Plana");
    EsperaAntiguo(plano, 3.0);
    dir.Escribe("OBJET.DEF", "corto");
    Objetivos corto = LeeFicheroObjetivos();
    EXPECT_EQ(corto.nombre, "");
    EXPECT_EQ(corto.luxPlano, 0.0);
    EXPECT_EQ(corto.alturaPlano2, -1.0);
    // 300 bytes end inside the sixth value (offsets 296 to 303) and give the initial objectives,
    // whereas the 5 bytes above gave an empty name and zero lux.
    dir.Escribe("OBJET.DEF", RegistroAntiguo("Plana", 3.0, 306).substr(0, 300));
    EXPECT_EQ(LeeFicheroObjetivos(), ObjetivosIniciales());

    // a damaged form is not read as flat data, and is left as it was
    std::string danado = Parchea(Form("FOBJ", Bloque("DOBJ", DatosObjetivos(a))), 16, U32LE(5000));
    dir.Escribe("OBJET.DEF", danado);
    EXPECT_EQ(LeeFicheroObjetivos(), ObjetivosIniciales());
    EXPECT_EQ(dir.Lee("OBJET.DEF"), danado);
}

TEST_F(FicherosObjetivos, TheSetListIsConvertedOnlyWhenItIsMissing)
{
    Lista<Objetivos> vacia = CargaNormativas();
    EXPECT_TRUE(vacia.Vacia());
    // With neither list on disk, loading writes an empty form whose length, 4, covers just the
    // type NORM.
    EXPECT_EQ(dir.Lee("LSTNORM_V3.DEF"), "FORM\x04\0\0\0NORM"s);

    // 616 bytes hold exactly two records of 308, 700 leave 84 bytes over that are ignored, and 300
    // are less than one record.
    for (auto [tamano, sets] : {std::pair{616u, 2}, {700u, 2}, {300u, 0}}) {
        // Otherwise the list saved in the previous round would be loaded and the legacy file
        // ignored.
        std::filesystem::remove(dir / "LSTNORM_V3.DEF");
        std::string antiguo = RegistroAntiguo("UNO", 1.0, 308) + RegistroAntiguo("DOS", 10.0, 308);
        antiguo.resize(tamano, '\0');
        dir.Escribe("LSTNORM.DEF", antiguo);
        Lista<Objetivos> l = CargaNormativas();
        ASSERT_EQ(l.NumElementosLista(), sets) << tamano;
        if (sets) {
            EXPECT_EQ(Nombres(l), "UNO;DOS;");
            EsperaAntiguo(*l.EnesimoLista(2), 10.0);
        }
        auto convertida = LeeFicheroNormativas(dir / "LSTNORM_V3.DEF");
        ASSERT_TRUE(convertida);
        EXPECT_EQ(Nombres(*convertida), Nombres(l));
    }

    // an existing list that cannot be read is never replaced by the legacy one
    dir.Escribe("LSTNORM_V3.DEF", "FORM roto");
    Lista<Objetivos> l = CargaNormativas();
    EXPECT_EQ(l.NumElementosLista(), 0);
    EXPECT_EQ(dir.Lee("LSTNORM_V3.DEF"), "FORM roto");
}

TEST_F(FicherosObjetivos, InsertingAndRemovingSetsRewritesTheList)
{
    Lista<Objetivos> l = CargaNormativas();
    for (const char* n : {"UNE", "otra", "une", "ultima"}) {
        auto o = std::make_unique<Objetivos>();
        o->nombre = n;
        o->tamanoObjetivos = 0; // set again when written
        ASSERT_EQ(InsertaNormativa(&l, std::move(o)), 0);
    }
    EXPECT_EQ(Nombres(*LeeFicheroNormativas(dir / "LSTNORM_V3.DEF")), "UNE;otra;une;ultima;");
    EXPECT_EQ(l.PrimeroLista()->tamanoObjetivos, 88);

    // Names match without regard to case and duplicates go together, so both "UNE" and "une" are
    // removed.
    EXPECT_EQ(BorraNormativa(&l, "Une"), 0);
    EXPECT_EQ(Nombres(l), "otra;ultima;");
    EXPECT_EQ(Nombres(*LeeFicheroNormativas(dir / "LSTNORM_V3.DEF")), "otra;ultima;");
    EXPECT_EQ(BorraNormativa(&l, "ninguna"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "LSTNORM_V3.DEF.tmp"));

    // the temporary file cannot be written: the list file keeps its content
    std::string antes = dir.Lee("LSTNORM_V3.DEF");
    // A file below this path makes the .tmp name a directory, which cannot be opened for writing.
    dir.Escribe("LSTNORM_V3.DEF.tmp/bloqueo", "");
    auto nueva = std::make_unique<Objetivos>();
    nueva->nombre = "nueva";
    // After a failed write an insertion returns 2 and keeps the new set in memory, while a removal
    // returns -1 and puts the set back at the end of the list.
    EXPECT_EQ(InsertaNormativa(&l, std::move(nueva)), 2);
    EXPECT_EQ(Nombres(l), "otra;ultima;nueva;");
    EXPECT_EQ(BorraNormativa(&l, "otra"), -1);
    EXPECT_EQ(Nombres(l), "ultima;nueva;otra;");
    EXPECT_EQ(dir.Lee("LSTNORM_V3.DEF"), antes);
    EXPECT_EQ(InsertaNormativa(nullptr, std::make_unique<Objetivos>()), -1);
}

} // namespace
} // namespace common
