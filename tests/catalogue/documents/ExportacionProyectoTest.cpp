/*
 * Runs the project exports from end to end: rows are read from an exchange file, completed from
 * the demo catalogue and written to the salida folder. The fixture writes the sample exchange file
 * and records its path in the ini file, where the export finds it. The tests then call
 * ExportaPorReferencias or ExportaPorPuntosLuz with a parameter text and a file name, and look at
 * the files written. The scripted dialogs supply the save dialog's answers and record the
 * messages.
 */
#include "../core/EntornoCatalogo.h"

#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ExportacionProyecto.h"
#include "plataforma/base/Ini.h"

#include "LectorBc3.h"

using namespace catalogue;
using namespace lectorbc3;

namespace {

// The demo catalogue started on the sample exchange file: rows "NV-100-1 (B, 1H, 230)" (2),
// the same with "+ QX-10" (1), "NV-37" (3) and an unused "NO-EXISTE".
class ExportacionProyectoTest : public EntornoCatalogo
{
protected:
    void SetUp() override
    {
        Genera();
        CargaIdioma("ES");
        ASSERT_TRUE(ProductosMDB().DataModuleCreate());
        ASSERT_TRUE(catalogo::EscribeRefLumEjemplo(RefLum(), false));
        // Has to be written before an export runs, since the export calls are given no path to the
        // exchange file.
        plataforma::EscribeCadenaIni(WinIni(), "ONDIX", "FICHEROEXPORT", RefLum().string());
        // Created empty, so that tests can count what the exports leave in it.
        std::filesystem::create_directories(dir / "salida");
    }
    void TearDown() override { ProductosMDB().CierraBaseRefLum(); }

    std::filesystem::path RefLum() const { return dir / "tmp" / "REFLUM.DBF"; }
    std::vector<Registro> Lee(const std::string& nombre) { return LeeBc3(dir.Lee("salida/" + nombre)); }
};

} // namespace

TEST_F(ExportacionProyectoTest, ByReferencesToTheGivenFile)
{
    const auto fichero = (dir / "salida" / "obra.bc3").string();
    ExportaPorReferencias("PP=0FE=0PL=10.00NR=0PR=Obra", fichero);
    const auto rs = Lee("obra.bc3");
    CompruebaCodigos(rs);
    // Two articles (the first's two rows summed) and the accessory, each a composite.
    const auto hijos = Hijos(rs, "EIE001");
    // Three children with three values each, the quantities at indexes 2, 5 and 8. NV-100-1
    // appears in two rows, 2 + 1 = 3; NV-37 has 3 and the accessory 1.
    ASSERT_EQ(hijos.size(), 9u);
    EXPECT_EQ(hijos[0].substr(0, 2), "PL");
    EXPECT_EQ(hijos[2], "3");
    EXPECT_EQ(hijos[5], "3");
    EXPECT_EQ(hijos[8], "1");
    // Pictures are copied beside the file under the names the graphics records give.
    int copias = 0;
    for (const auto& r : rs) {
        if (r.tipo != "G")
            continue;
        for (const auto& nombre : r.Subcampos(1)) {
            // The separator after the last name yields an empty entry, which names no picture.
            if (nombre.empty())
                continue;
            EXPECT_TRUE(std::filesystem::exists(dir / "salida" / nombre)) << nombre;
            ++copias;
        }
    }
    // Without this the loop would also pass if no graphics record named a picture.
    EXPECT_GT(copias, 0);
}

TEST_F(ExportacionProyectoTest, TextExportAndTheSaveDialog)
{
    // No file given: the dialog proposes the project name; the text export asks before
    // replacing a file, FIEBDC-3 does not. A cancelled dialog writes nothing.
    dialogos->EligeFichero(dir / "salida" / "obra.txt");
    // FE=1 selects the text export and FE=0 the FIEBDC one, which also decides the extension
    // proposed after the project name. Each dialog is answered by the choice queued just before
    // the call.
    ExportaPorReferencias("PP=1FE=1PL=0.00NR=0PR=Obra", "");
    dialogos->EligeFichero(std::nullopt);
    ExportaPorReferencias("PP=1FE=0NR=0PR=Obra", "");
    ASSERT_EQ(dialogos->ficheros.size(), 2u);
    EXPECT_EQ(dialogos->ficheros[0].nombreInicial, "Obra.txt");
    EXPECT_TRUE(dialogos->ficheros[0].opciones & plataforma::OFN_OVERWRITEPROMPT);
    EXPECT_EQ(dialogos->ficheros[1].nombreInicial, "Obra.bc3");
    EXPECT_FALSE(dialogos->ficheros[1].opciones & plataforma::OFN_OVERWRITEPROMPT);
    // Only obra.txt may be there; the cancelled second export adds nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "salida"), {}), 1);

    // The file is in Windows-1252, so it is converted before being compared with the UTF-8
    // language texts.
    const std::string texto = plataforma::A1252Utf8(dir.Lee("salida/obra.txt"));
    EXPECT_EQ(texto.substr(0, texto.find("\r\n")),
              "\"" + TextoIdioma(329) + "\",\"" + TextoIdioma(330) + "\",\"" + TextoIdioma(331)
                  + "\",\"" + TextoIdioma(332) + "\",\"" + TextoIdioma(333) + "\"");
    EXPECT_NE(texto.find("\"3\",\"NV-37\""), std::string::npos) << texto;
    // The closing quote is left out of the search because more text may follow the accessory's
    // reference.
    EXPECT_NE(texto.find("\"1\",\"QX-10"), std::string::npos) << texto;
}

TEST_F(ExportacionProyectoTest, ByLightPointsOnePointPerRowInUse)
{
    ExportaPorPuntosLuz("PP=0FE=0PL=0.00NR=0PR=Obra", (dir / "salida" / "puntos.bc3").string());
    const auto rs = Lee("puntos.bc3");
    CompruebaCodigos(rs);
    // Rows are not merged here: the two NV-100-1 rows stay separate points with quantities 2 and
    // 1, and NV-37 is the third with 3. The unused row gets no point or number.
    EXPECT_EQ(Hijos(rs, "EIE001"), (std::vector<std::string>{"PL0001 ", "1", "2", "PL0002 ", "1",
                                                             "1", "PL0003 ", "1", "3"}));
    EXPECT_EQ(Busca(rs, "C", "PL0002 ")->campos[2],
              TextoIdioma(334) + " NV-100-1 (B, 1H, 230) + QX-10");
    EXPECT_EQ(Hijos(rs, "PL0002 ").size(), 6u); // the article and its accessory
}

TEST_F(ExportacionProyectoTest, NoRowInUse)
{
    auto t = plataforma::TablaDbf::Abre(RefLum());
    ASSERT_TRUE(t);
    // Sets every row's used quantity to 0; the change must be saved, since the export reads the
    // file and not this table.
    for (int r = 0; r < t->NumRegistros(); ++r)
        t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), 0);
    ASSERT_TRUE(t->Guarda());
    ExportaPorReferencias("FE=0PR=Obra", (dir / "salida" / "obra.bc3").string());
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].texto, TextoIdioma(395));
    EXPECT_EQ(dialogos->mensajes[0].titulo, TextoIdioma(392));
    EXPECT_EQ(dialogos->mensajes[0].estilo, plataforma::MB_OK);
    ExportaPorPuntosLuz("PR=Obra", (dir / "salida" / "puntos.bc3").string());
    // The count stays at one: the light-point export also writes nothing, but shows no message of
    // its own.
    EXPECT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "salida"));
}
