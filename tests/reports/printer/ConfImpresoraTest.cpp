/*
 * Checks a printer set-up, made of a device mode and a set of device names, through its whole
 * life: turned into one line of text, written under a section and key of a settings file, and read
 * back into a ConfImpresora. The same record is converted to and from a QPrinter and the print
 * dialog's PreparacionImpresora. Graba writes what it is handed, while Lee fills the object, so
 * the tests write first and read second. Each settings file sits in a temporary folder, and a fake
 * print service answers where a printer's presence matters.
 */
#include "core/CarpetaTemporalTest.h"
#include "gui/SistemaImpresionFalso.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "reports/printer/ConfImpresora.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

using namespace reports;

namespace {

// Builds the same value on every call, so one call can be written and another serve as the
// expected result. Negative numbers, unsigned values with the top bit set and a bracketed name are
// where a text round trip would most easily lose something.
ModoImpresora Modo()
{
    ModoImpresora m;
    // The line encloses its strings in brackets, so a name holding a bracket pair checks that the
    // reader does not stop at the inner one.
    m.nombreDispositivo = "Laser [planta 2]";
    m.extraControlador = 3;
    m.campos = 0x80000001u; // a 32-bit member with its top bit set
    m.papel = -7;           // a custom size code
    m.largoPapel = 2970;
    m.anchoPapel = 2100;
    m.copias = 2;
    m.calidad = -4;
    m.duplex = 2;
    m.nombreFormulario = "A4";
    m.reservado2 = 0xFFFFFFFFu;
    m.privado.assign(3, 0);
    return m;
}

} // namespace

TEST(ConfImpresora, LineRoundTripsThroughTheSettingsFile)
{
    CarpetaTemporalTest dir;
    const auto ini = dir / "win.ini";
    const NombresImpresora nombres{"CUPS", "Laser [planta 2]", "\\\\servidor\\cola"};
    ConfImpresora escrita;
    // Graba and Lee return 0 on success; the refused reads further down give 1.
    ASSERT_EQ(escrita.Graba("ONDIX", "IMPRESORA", Modo(), nombres, ini), 0);

    ConfImpresora leida;
    ASSERT_EQ(leida.Lee("ONDIX", "IMPRESORA", ini), 0);
    ASSERT_NE(leida.DevMode(), nullptr);
    EXPECT_EQ(*leida.DevMode(), Modo());
    EXPECT_EQ(*leida.DevNames(), nombres);
    // A mode without extra driver data counts 156 bytes, as the plain line in the next test shows;
    // the three extra bytes here make 156 + 3 = 159.
    EXPECT_EQ(leida.DevMode()->TamanoBloque(), 159u);
    EXPECT_EQ(leida.Dispositivo(), "Laser [planta 2]");
    EXPECT_EQ(leida.Salida(), "\\\\servidor\\cola");
}

TEST(ConfImpresora, LineKeepsItsSyntax)
{
    ModoImpresora m;
    m.nombreDispositivo = "PDF";
    m.nombreFormulario = "A4";
    // The layout is fixed: three bracketed names, the mode's device name, 18 numbers, the
    // bracketed form name, then 12 numbers. Fields are found by position, so adding or moving one
    // would make lines already stored unreadable. The 9 in seventh place is the default paper, A4.
    EXPECT_EQ(ConfImpresora::Linea(m, {"", "PDF", "/tmp/a.pdf"}),
              "[],[PDF],[/tmp/a.pdf],[PDF],1025,0,156,0,0,1,9,0,0,100,1,0,0,1,1,0,0,0,[A4],"
              "0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST(ConfImpresora, MissingEmptyAndMalformedLinesAreRefused)
{
    CarpetaTemporalTest dir;
    const auto ini = dir / "win.ini";
    ConfImpresora c;
    // Nothing has been written yet, so the file itself is missing; a key with an empty value gives
    // the same answer.
    EXPECT_EQ(c.Lee("ONDIX", "IMPRESORA", ini), 1);
    plataforma::EscribeCadenaIni(ini, "ONDIX", "IMPRESORA", "");
    EXPECT_EQ(c.Lee("ONDIX", "IMPRESORA", ini), 1);
    EXPECT_EQ(c.DevMode(), nullptr);
    EXPECT_EQ(c.Dispositivo(), std::nullopt);

    // A line known to be good, from which one bad line is cut by dropping its last number. It is
    // read at the end to show that the refusals come from the damage.
    const std::string buena = ConfImpresora::Linea(Modo(), {"a", "b", "c"});
    const std::string malas[] = {
        "[a],[b],[c]",                              // no device mode
        "[a],[b],[c],[d],1,2,3,[A4],1,2,3",         // too few numbers
        "[a],[b,[c],[d]",                           // an unclosed bracket
        buena.substr(0, buena.rfind(',')),          // eleven numbers at the end
        "[a],[b],[c],[d],1,2,3,4,5,6,x,8,9,10,11,12,13,14,15,16,17,18,[A4],1,2,3,4,5,6,7,8,9,10,11,12",
    };
    for (const auto& linea : malas) {
        plataforma::EscribeCadenaIni(ini, "ONDIX", "IMPRESORA", linea);
        EXPECT_EQ(c.Lee("ONDIX", "IMPRESORA", ini), 1) << linea;
        EXPECT_EQ(c.DevNames(), nullptr) << linea;
    }
    plataforma::EscribeCadenaIni(ini, "ONDIX", "IMPRESORA", buena);
    // The section and key are asked for in lower case though stored in capitals: the lookup
    // ignores case.
    EXPECT_EQ(c.Lee("ondix", "impresora", ini), 0);
}

TEST(ConfImpresora, SetUpMapsToAndFromAPrinter)
{
    QPrinter origen(QPrinter::HighResolution);
    origen.setOutputFormat(QPrinter::PdfFormat);
    origen.setOutputFileName("/tmp/informe.pdf");
    origen.setPageSize(QPageSize(QPageSize::A5));
    origen.setPageOrientation(QPageLayout::Landscape);
    origen.setCopyCount(3);
    origen.setColorMode(QPrinter::Color);
    ModoImpresora m;
    NombresImpresora n;
    ConfImpresora::DesdeImpresora(origen, m, n);
    EXPECT_EQ(n.dispositivo, "PDF");
    // Paper goes by the Windows codes, where 11 is A5 and 9 is A4; orientation 2 is landscape.
    EXPECT_EQ(m.papel, 11);
    EXPECT_EQ(m.orientacion, 2);

    CarpetaTemporalTest dir;
    ImpresionFalsa sistema;
    ConfImpresora c;
    c.Graba("ONDIX", "IMPRESORA", m, n, dir / "win.ini");
    ASSERT_EQ(c.Lee("ONDIX", "IMPRESORA", dir / "win.ini"), 0);
    // No printer has been added to the fake service yet. Output to a PDF file counts as available
    // without one.
    EXPECT_EQ(c.EstadoImpresora(), plataforma::EstadoImpresora::Disponible);
    QPrinter destino;
    EXPECT_EQ(c.Aplica(destino), (plataforma::DestinoImpresion{"", "/tmp/informe.pdf"}));
    EXPECT_EQ(destino.pageLayout().pageSize().id(), QPageSize::A5);
    // The set-up keeps its orientation; the pages are printed portrait.
    EXPECT_EQ(destino.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(destino.colorMode(), QPrinter::Color);

    // A printer: the print service tells whether it is there; a service that does not
    // answer tells nothing.
    n.dispositivo = "Impresora que ya no existe";
    // The output still holds the PDF path and the mode still names PDF; just the device in the
    // names has changed. Aplica then gives a printer and no file, so that device name decides
    // which of the two is used.
    c.Graba("ONDIX", "IMPRESORA", m, n, dir / "win.ini");
    ASSERT_EQ(c.Lee("ONDIX", "IMPRESORA", dir / "win.ini"), 0);
    EXPECT_EQ(c.EstadoImpresora(), plataforma::EstadoImpresora::Desaparecida);
    sistema->impresoras.insert(n.dispositivo);
    // The set-up is not read again between these checks: the state is asked of the service at each
    // call, not remembered from Lee.
    EXPECT_EQ(c.EstadoImpresora(), plataforma::EstadoImpresora::Disponible);
    EXPECT_EQ(c.Aplica(destino), (plataforma::DestinoImpresion{n.dispositivo, ""}));
    sistema->responde = false;
    EXPECT_EQ(c.EstadoImpresora(), plataforma::EstadoImpresora::SinServicio);
}

// The print dialog's record and the stored set-up: both programs convert through these.
TEST(ConfImpresora, DialogSetUpConvertsBothWaysAndKeepsTheRest)
{
    const plataforma::PreparacionImpresora casos[] = {
        {"", "/tmp/informe [1].pdf", 2, 3, 9},
        {"Laser planta 2", "", 1, 1, 1, 0, 0, 1, 3, true},
        {"Laser planta 2", "", 1, 1, 256, 1000, 1500, 2, 1, false},
    };
    for (const auto& p : casos) {
        ModoImpresora m;
        NombresImpresora n;
        // Both records start from their defaults, so whatever comes back in Preparacion must have
        // been carried by them.
        ConfImpresora::DesdePreparacion(p, m, n);
        EXPECT_EQ(ConfImpresora::Preparacion(m, n), p);
        EXPECT_EQ(n.dispositivo, p.fichero.empty() ? p.impresora : "PDF");
        EXPECT_EQ(m.nombreDispositivo, n.dispositivo);
    }

    // Over a stored set-up: the dialog starts from all it holds (paper, colour, sides),
    // and its answer is stored whole, the paper chosen included.
    CarpetaTemporalTest dir;
    ModoImpresora guardado = Modo();
    // Replaces the custom code -7 with a standard paper that the dialog's record is expected to
    // show.
    guardado.papel = 1;
    guardado.color = 2;
    ConfImpresora c;
    c.Graba("ONDIX", "IMPRESORA", guardado, {"CUPS", "Laser [planta 2]", ""}, dir / "win.ini");
    ASSERT_EQ(c.Lee("ONDIX", "IMPRESORA", dir / "win.ini"), 0);
    plataforma::PreparacionImpresora inicial = c.Preparacion();
    EXPECT_EQ(inicial.impresora, "Laser [planta 2]");
    EXPECT_EQ(inicial.papel, 1);
    EXPECT_EQ(inicial.color, 2);
    EXPECT_EQ(inicial.duplex, 2);
    EXPECT_EQ(inicial.copias, 2);
    plataforma::PreparacionImpresora elegida{"", "/tmp/hoja.pdf", 2, 1};
    elegida.papel = 11;
    elegida.duplex = 3;
    c.PonPreparacion(elegida);
    // Written and read again, so that the checks below see what the file keeps and not what the
    // object held in memory.
    c.Graba("ONDIX", "IMPRESORA", *c.DevMode(), *c.DevNames(), dir / "win.ini");
    ASSERT_EQ(c.Lee("ONDIX", "IMPRESORA", dir / "win.ini"), 0);
    const ModoImpresora& m = *c.DevMode();
    EXPECT_EQ(*c.DevNames(), (NombresImpresora{"", "PDF", "/tmp/hoja.pdf"}));
    EXPECT_EQ(m.nombreDispositivo, "PDF");
    EXPECT_EQ(m.orientacion, 2);
    EXPECT_EQ(m.copias, 1);
    EXPECT_EQ(m.papel, 11);
    EXPECT_EQ(m.color, 2);
    EXPECT_EQ(m.duplex, 3);
    // The form name follows the paper code: A4 was stored, and choosing paper 11 turns it into A5.
    EXPECT_EQ(m.nombreFormulario, "A5");
    EXPECT_EQ(c.Preparacion(), elegida);
    QPrinter impresora;
    // The sides chosen, 3, travel in the destination beside the file path.
    EXPECT_EQ(c.Aplica(impresora), (plataforma::DestinoImpresion{"", "/tmp/hoja.pdf", 3}));
    EXPECT_EQ(impresora.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(impresora.pageLayout().orientation(), QPageLayout::Portrait);

    // Nothing read: an empty record to start from; a dialog's answer gives a whole set-up.
    ConfImpresora vacia;
    EXPECT_EQ(vacia.Preparacion(), plataforma::PreparacionImpresora{});
    // Zero copies are asked for and one is stored; the paper, left unset, becomes 9, A4.
    vacia.PonPreparacion({"", "/tmp/b.pdf", 1, 0});
    ASSERT_NE(vacia.DevMode(), nullptr);
    EXPECT_EQ(vacia.DevMode()->papel, 9);
    EXPECT_EQ(vacia.DevMode()->copias, 1);
    EXPECT_EQ(vacia.EstadoImpresora(), plataforma::EstadoImpresora::Disponible);
}
