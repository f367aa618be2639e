/*
 * Checks dBase tables and their indexes, from the bytes on disk to the values read back. Tables
 * from Nueva are used in memory; those from Crea have a path, and Guarda must write them before
 * Abre can read them into a separate object. The fixture gives each test a folder of its own, and
 * column numbers in the tests are positions in the field list. One test also compares against the
 * external program dbfdump, which must be installed for it to pass.
 */
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/dbase/IndiceDbf.h"
#include "plataforma/dbase/TablaDbf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace plataforma;
namespace fs = std::filesystem;

namespace {

class TablaDbfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs apart; the folder is emptied first
        // in case an earlier run left it behind.
        dir_ = fs::temp_directory_path() / ("dbf_" + std::to_string(::getpid()) + "_"
                                            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Tests address these fields as 0, 1 and 2 and count on their widths, so a change here alters the
// expected bytes: a record takes 1 + 4 + 12 + 10 = 27.
const std::vector<CampoDbf> kCampos = {
    {"UNIDADES", 'N', 4, 0},
    {"NOMBRE", 'C', 12, 0},
    {"PRECIO", 'N', 10, 4},
};

// Returns what the command prints until it closes its output, or an empty string if it cannot be
// started. The exit status is not looked at, so callers judge by the text.
std::string Ejecuta(const std::string& orden)
{
    std::string salida;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(orden.c_str(), "r"), pclose);
    if (!p)
        return salida;
    std::array<char, 512> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p.get())) > 0)
        salida.append(buf.data(), n);
    return salida;
}

} // namespace

TEST_F(TablaDbfTest, WritesTheDbaseIIIHeaderAndRecordsAnIndependentReaderReads)
{
    auto t = TablaDbf::Crea(dir_ / "A.DBF", kCampos);
    ASSERT_TRUE(t);
    int r = t->AnadeEnBlanco();
    EXPECT_TRUE(t->AsignaEntero(r, 0, 12));
    EXPECT_TRUE(t->AsignaTexto(r, 1, "Año ñu"));
    EXPECT_TRUE(t->AsignaNumero(r, 2, 3.25));
    r = t->AnadeEnBlanco();
    EXPECT_TRUE(t->AsignaEntero(r, 0, -7));
    t->MarcaBorrado(r);
    ASSERT_TRUE(t->Guarda());

    std::string b;
    ASSERT_TRUE(LeeFichero(dir_ / "A.DBF", b));
    // A 32-byte file header, 32 bytes for each of three fields and one closing byte make 129. With
    // two 27-byte records and the end mark the file has 184 bytes.
    const size_t cabecera = 32 + 3 * 32 + 1;
    const size_t registro = 1 + 4 + 12 + 10;
    ASSERT_EQ(b.size(), cabecera + 2 * registro + 1);
    EXPECT_EQ(b[0], 0x03);
    EXPECT_EQ(static_cast<unsigned char>(b[4]), 2);
    EXPECT_EQ(static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8, cabecera);
    EXPECT_EQ(static_cast<unsigned char>(b[10]), registro);
    // The third field's descriptor starts after the file header and two others, at 96. Within it
    // the name is at 0, the type at 11, the width at 16 and the decimals at 17.
    EXPECT_EQ(b.substr(32 + 64, 7), std::string("PRECIO\0", 7));
    EXPECT_EQ(b[32 + 64 + 11], 'N');
    EXPECT_EQ(b[32 + 64 + 16], 10);
    EXPECT_EQ(b[32 + 64 + 17], 4);
    EXPECT_EQ(b[cabecera - 1], 0x0D);
    EXPECT_EQ(b.back(), 0x1A);
    // The first blank is the mark of a live record. Then come the number right-aligned in 4, the
    // name at one byte per letter padded to 12, and the price right-aligned in 10.
    EXPECT_EQ(b.substr(cabecera, registro), std::string("   12A\xF1o \xF1u          3.2500"));
    EXPECT_EQ(b[cabecera + registro], '*');

    // dbfdump pads its values: runs of blanks are folded into one.
    std::string volcado;
    for (char c : Ejecuta("dbfdump -m '" + (dir_ / "A.DBF").string() + "' 2>&1"))
        if (c != ' ' || volcado.empty() || volcado.back() != ' ')
            volcado += c;
    EXPECT_NE(volcado.find("UNIDADES: 12"), std::string::npos) << volcado;
    EXPECT_NE(volcado.find("NOMBRE: A\xF1o \xF1u"), std::string::npos) << volcado;
    EXPECT_NE(volcado.find("PRECIO: 3.2500"), std::string::npos) << volcado;
    EXPECT_NE(volcado.find("UNIDADES: -7\nNOMBRE: (NULL) \nPRECIO: (NULL)\n(DELETED)"), std::string::npos)
        << volcado;

    auto l = TablaDbf::Abre(dir_ / "A.DBF");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Campos(), kCampos);
    // Deleted records still count here and keep their positions; only NumVivos leaves them out.
    ASSERT_EQ(l->NumRegistros(), 2);
    EXPECT_EQ(l->NumVivos(), 1);
    EXPECT_FALSE(l->Borrado(0));
    EXPECT_TRUE(l->Borrado(1));
    EXPECT_EQ(l->Entero(0, 0), 12);
    EXPECT_EQ(l->Texto(0, 1), "Año ñu");
    EXPECT_DOUBLE_EQ(l->Real(0, 2), 3.25);
}

TEST_F(TablaDbfTest, BlankFieldsReadAsOneBlankAndAsNullInTheSqlView)
{
    auto t = TablaDbf::Nueva(kCampos);
    ASSERT_TRUE(t);
    const int r = t->AnadeEnBlanco();
    EXPECT_EQ(t->Texto(r, 1), " ");
    EXPECT_EQ(t->TextoONulo(r, 1), std::nullopt);
    EXPECT_EQ(t->NumeroONulo(r, 0), std::nullopt);
    // Entero gives 0 for a blank field as well as for a stored zero, so telling them apart takes
    // NumeroONulo or EnBlanco.
    EXPECT_EQ(t->Entero(r, 0), 0);

    t->AsignaTexto(r, 1, "  x ");
    // Trailing blanks are dropped as padding, but leading ones belong to the value.
    EXPECT_EQ(t->Texto(r, 1), "  x");
    EXPECT_EQ(t->TextoONulo(r, 1), "  x");
    t->AsignaEntero(r, 0, 0);
    EXPECT_EQ(t->NumeroONulo(r, 0), 0.0);
    EXPECT_EQ(t->TextoONulo(r, 0), "0");
    t->AsignaNulo(r, 0);
    EXPECT_TRUE(t->EnBlanco(r, 0));
}

TEST_F(TablaDbfTest, NumbersAreFormattedInTheCLocaleAndOverflowIsReported)
{
    auto t = TablaDbf::Nueva({{"N4", 'N', 4, 0}, {"N92", 'N', 9, 2}, {"C3", 'C', 3, 0}});
    ASSERT_TRUE(t);
    const int r = t->AnadeEnBlanco();
    struct Caso
    {
        int campo;
        double valor;
        bool cabe;
        const char* crudo;
    };
    // The order matters, as all cases write to the same record: a number that does not fit leaves
    // the previous text, so 10000 still shows "-999" and 1234567 still shows "123456.79". The last
    // case rounds to zero and must lose its minus sign.
    const Caso casos[] = {
        {0, 9999, true, "9999"},   {0, -999, true, "-999"},         {0, 10000, false, "-999"},
        {0, -1000, false, "-999"}, {1, -1.5, true, "    -1.50"},   {1, 123456.789, true, "123456.79"},
        {1, 1234567.0, false, "123456.79"}, {1, -0.001, true, "     0.00"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(t->AsignaNumero(r, c.campo, c.valor), c.cabe) << c.valor;
        EXPECT_EQ(t->TextoCrudo(r, c.campo), c.crudo) << c.valor;
    }
    EXPECT_EQ(t->Entero(r, 1), 0);
    EXPECT_TRUE(t->AsignaTexto(r, 1, " 2.5 "));
    EXPECT_DOUBLE_EQ(t->Real(r, 1), 2.5);
    EXPECT_FALSE(t->AsignaTexto(r, 1, "abc"));
    // Unlike a number, a text that is too long is stored cut to the width, and the false result
    // only reports the loss.
    EXPECT_FALSE(t->AsignaTexto(r, 2, "abcd"));
    EXPECT_EQ(t->TextoCrudo(r, 2), "abc");
    EXPECT_TRUE(t->AsignaTexto(r, 2, "€ü"));
    // Five bytes of UTF-8 become two in the field, one per character as in Windows-1252, and a
    // blank fills the third.
    EXPECT_EQ(t->BytesCampo(r, 2), "\x80\xFC ");
}

TEST_F(TablaDbfTest, FieldsAreFoundIgnoringCaseAndInvalidStructuresAreRefused)
{
    auto t = TablaDbf::Nueva(kCampos);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->IndiceCampo("precio"), 2);
    EXPECT_EQ(t->IndiceCampo("Nombre"), 1);
    EXPECT_EQ(t->IndiceCampo("PRICE"), -1);

    // In turn: no fields, a name of 14 letters, a text width of 255, decimals that leave no digit
    // before the point, a type that is not accepted, and two names that differ only in case.
    const std::vector<std::vector<CampoDbf>> malas = {
        {},
        {{"DEMASIADOLARGO", 'C', 5, 0}},
        {{"A", 'C', 255, 0}},
        {{"A", 'N', 4, 3}},
        {{"A", 'D', 8, 0}},
        {{"A", 'C', 5, 0}, {"a", 'N', 4, 0}},
    };
    for (const auto& m : malas)
        EXPECT_FALSE(TablaDbf::Nueva(m));
}

TEST_F(TablaDbfTest, PackRemovesTheDeletedRecords)
{
    auto t = TablaDbf::Crea(dir_ / "P.DBF", kCampos);
    ASSERT_TRUE(t);
    for (int i = 0; i < 4; ++i)
        t->AsignaEntero(t->AnadeEnBlanco(), 0, i);
    // Marking moves nothing, so 2 still means the third record here. Empaqueta renumbers: the old
    // 1 and 3 become 0 and 1.
    t->MarcaBorrado(0);
    t->MarcaBorrado(2);
    t->Empaqueta();
    ASSERT_TRUE(t->Guarda());
    auto l = TablaDbf::Abre(dir_ / "P.DBF");
    ASSERT_TRUE(l);
    ASSERT_EQ(l->NumRegistros(), 2);
    EXPECT_EQ(l->Entero(0, 0), 1);
    EXPECT_EQ(l->Entero(1, 0), 3);
}

TEST_F(TablaDbfTest, MissingDamagedShortAndLongFilesAreNotOpened)
{
    EXPECT_FALSE(TablaDbf::Abre(dir_ / "NO.DBF"));
    EXPECT_TRUE(EscribeFicheroAtomico(dir_ / "X.DBF", "no es una tabla"));
    EXPECT_FALSE(TablaDbf::Abre(dir_ / "X.DBF"));

    auto t = TablaDbf::Crea(dir_ / "C.DBF", kCampos);
    ASSERT_TRUE(t);
    for (int i = 0; i < 3; ++i)
        t->AsignaEntero(t->AnadeEnBlanco(), 0, i);
    const std::string bien = t->Bytes();
    std::string sinMarca = bien;
    sinMarca.pop_back();
    std::string millon = bien;
    // A header that claims a million records.
    millon[4] = '\x40';
    // Bytes 4 to 7 hold the record count, lowest byte first: 0x0F4240 is 1000000, and byte 7 is
    // already zero.
    millon[5] = '\x42';
    millon[6] = '\x0F';
    std::string mal = bien;
    // A record length that does not match the fields.
    mal[10] = 5;
    const size_t registro = t->LongitudRegistro();
    // Only the end mark may be absent. Cutting 10 bytes takes the mark and 9 bytes of the last
    // record; cutting the mark and one whole record leaves two complete records, refused because
    // the header still says three.
    const struct {
        const char* caso;
        std::string bytes;
        int registros; // -1: refused
    } casos[] = {
        {"whole", bien, 3},
        {"without the end mark", sinMarca, 3},
        {"cut inside the third record", bien.substr(0, bien.size() - 10), -1},
        {"cut after the second record", bien.substr(0, bien.size() - 1 - registro), -1},
        {"a million records declared", millon, -1},
        {"a record more than declared", sinMarca + sinMarca.substr(sinMarca.size() - registro) + "\x1A", -1},
        {"bytes after the end mark", bien + "xx", -1},
        {"a record length that does not match the fields", mal, -1},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(EscribeFicheroAtomico(dir_ / "C.DBF", c.bytes));
        auto l = TablaDbf::Abre(dir_ / "C.DBF");
        EXPECT_EQ(l ? l->NumRegistros() : -1, c.registros) << c.caso;
    }
}

TEST_F(TablaDbfTest, CopyByNameMigratesBetweenStructures)
{
    // Compared with the new table, EXTRA has no counterpart, UNIDADES is text instead of a number
    // and differs in case, and PRICE has fewer decimals.
    auto viejo = TablaDbf::Nueva({{"NOMBRE", 'C', 20, 0}, {"PRICE", 'N', 10, 2}, {"EXTRA", 'C', 3, 0},
                                   {"UNIDADES", 'C', 6, 0}});
    ASSERT_TRUE(viejo);
    int r = viejo->AnadeEnBlanco();
    viejo->AsignaTexto(r, 0, "un nombre largo");
    viejo->AsignaNumero(r, 1, 12.5);
    viejo->AsignaTexto(r, 2, "zz");
    viejo->AsignaTexto(r, 3, " 42");
    r = viejo->AnadeEnBlanco();
    viejo->AsignaTexto(r, 0, "borrado");
    viejo->MarcaBorrado(r);
    r = viejo->AnadeEnBlanco();
    viejo->AsignaTexto(r, 0, "sin precio");

    auto nuevo = TablaDbf::Nueva({{"unidades", 'N', 4, 0}, {"NOMBRE", 'C', 8, 0}, {"PRICE", 'N', 10, 4}});
    ASSERT_TRUE(nuevo);
    // False reports that some value lost data, but the copy still goes through to the last record.
    // The deleted record is skipped, so "sin precio" lands at 1.
    EXPECT_FALSE(CopiaRegistrosPorNombre(*viejo, *nuevo)); // the name is cut to 8
    ASSERT_EQ(nuevo->NumRegistros(), 2);
    EXPECT_EQ(nuevo->Entero(0, 0), 42);
    EXPECT_EQ(nuevo->Texto(0, 1), "un nombr");
    EXPECT_EQ(nuevo->TextoCrudo(0, 2), "   12.5000");
    EXPECT_EQ(nuevo->Texto(1, 1), "sin prec");
    // A blank source stays blank rather than turning into a zero.
    EXPECT_TRUE(nuevo->EnBlanco(1, 2));
    EXPECT_TRUE(nuevo->EnBlanco(1, 0));
}

TEST_F(TablaDbfTest, IndexOrdersLiveRecordsByKeyAndIsRefusedWhenStale)
{
    auto t = TablaDbf::Crea(dir_ / "R.DBF", kCampos);
    ASSERT_TRUE(t);
    for (const char* n : {"b", "a", "c", "a"})
        t->AsignaTexto(t->AnadeEnBlanco(), 1, n);
    t->AsignaEntero(0, 0, 5);
    t->MarcaBorrado(2);
    // The third tag names a field the table lacks; it is left out and the other two are still
    // built.
    const auto i = IndiceDbf::Construye(*t, {{"NOMBRE", "NOMBRE"}, {"UNI", "UNIDADES"}, {"NADA", "NOHAY"}});
    ASSERT_EQ(i.Etiquetas().size(), 2u);
    ASSERT_TRUE(i.Busca("nombre"));
    // Equal keys keep record order, so the two "a" give 1 and 3 before the "b" at 0. Record 2 is
    // deleted and does not appear.
    EXPECT_EQ(i.Busca("nombre")->registros, (std::vector<int>{1, 3, 0}));
    // Records 1 and 3 have no number, and blanks sort before the 5 of record 0.
    EXPECT_EQ(i.Busca("UNI")->registros, (std::vector<int>{1, 3, 0}));
    EXPECT_FALSE(i.Busca("NADA"));

    ASSERT_TRUE(i.Guarda(dir_ / "R.NDX"));
    auto l = IndiceDbf::Abre(dir_ / "R.NDX", *t);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Busca("NOMBRE")->registros, (std::vector<int>{1, 3, 0}));

    t->AnadeEnBlanco();
    // The saved index was built for four records; a fifth makes it stale.
    EXPECT_FALSE(IndiceDbf::Abre(dir_ / "R.NDX", *t));
    std::string b = i.Bytes();
    b.pop_back();
    ASSERT_TRUE(EscribeFicheroAtomico(dir_ / "R.NDX", b));
    // Packing drops the deleted record and brings the count back to four, as when the index was
    // built. A matching count is not enough for a file that lacks its last byte.
    t->Empaqueta();
    EXPECT_FALSE(IndiceDbf::Abre(dir_ / "R.NDX", *t));
    EXPECT_FALSE(IndiceDbf::Abre(dir_ / "NO.NDX", *t));
}
