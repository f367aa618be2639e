/*
 * Checks the dialog layer without opening a window. Style flags are turned into buttons and a
 * default answer, and Windows filter strings into pairs of description and pattern. A script
 * object then stands in for the user: it hands out prepared answers and records each request until
 * it goes out of scope.
 */
#include "plataforma/base/Dialogos.h"

#include "core/DialogosGuion.h"

#include <gtest/gtest.h>

using namespace plataforma;

TEST(Dialogos, ButtonsAndDefaultAnswers)
{
    EXPECT_EQ(BotonesDeEstilo(MB_OK | MB_ICONEXCLAMATION), std::vector<int>{IDOK});
    EXPECT_EQ(BotonesDeEstilo(MB_YESNOCANCEL), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(RespuestaPorDefecto(MB_YESNO | MB_ICONQUESTION), IDYES);
    // The default button picks by position: the second of Yes and No is No.
    EXPECT_EQ(RespuestaPorDefecto(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(RespuestaPorDefecto(MB_OKCANCEL | MB_DEFBUTTON3), IDOK); // out of range: the first
}

TEST(Dialogos, WindowsFiltersBecomePairs)
{
    using V = std::vector<FiltroFichero>;
    EXPECT_EQ(FiltrosDesdeWindows("Ficheros RTF (*.RTF)|*.rtf|Todos los ficheros (*.*)|*.*|"),
              (V{{"Ficheros RTF (*.RTF)", "*.rtf"}, {"Todos los ficheros (*.*)", "*.*"}}));
    // The last character is the separator, whatever it is.
    EXPECT_EQ(FiltrosDesdeWindows("DXF#*.dxf;*.DXF#"), (V{{"DXF", "*.dxf;*.DXF"}}));
    // The empty field between the two bars ends the list, so "Otros" is dropped.
    EXPECT_EQ(FiltrosDesdeWindows("Planos|*.pln||Otros|*.x|"), (V{{"Planos", "*.pln"}}));
    EXPECT_TRUE(FiltrosDesdeWindows("").empty());
}

TEST(Dialogos, ScriptedSeamRecordsAndAnswers)
{
    {
        GuionDialogos guion;
        // One message answer and one file are queued. The second message therefore falls back to
        // its default, IDOK, and the second file request gets nullopt.
        guion->Responde(IDNO).EligeFichero("/tmp/a.rtf");
        EXPECT_EQ(CajaMensaje("¿Desea grabarlo?", "Gestor", MB_YESNO | MB_ICONQUESTION), IDNO);
        EXPECT_EQ(CajaMensaje("Hecho", "", MB_OK), IDOK);
        Pitido(MB_ICONHAND);
        PeticionFichero p;
        p.tipo = TipoDialogoFichero::Guardar;
        p.titulo = "Guardar fichero RTF";
        EXPECT_EQ(DialogosActuales().Fichero(p), std::filesystem::path("/tmp/a.rtf"));
        EXPECT_EQ(DialogosActuales().Fichero(p), std::nullopt);

        ASSERT_EQ(guion->mensajes.size(), 2u);
        // Requests are kept in the order they were made, with the style split into its icon and
        // button parts.
        EXPECT_EQ(guion->mensajes[0].texto, "¿Desea grabarlo?");
        EXPECT_EQ(guion->mensajes[0].titulo, "Gestor");
        EXPECT_EQ(guion->mensajes[0].Icono(), MB_ICONQUESTION);
        EXPECT_EQ(guion->mensajes[0].Botones(), MB_YESNO);
        EXPECT_EQ(guion->pitidos, std::vector<unsigned>{MB_ICONHAND});
        ASSERT_EQ(guion->ficheros.size(), 2u);
        EXPECT_EQ(guion->ficheros[0].titulo, "Guardar fichero RTF");
    }
    // Without a script installed the seam takes the default answer.
    EXPECT_EQ(CajaMensaje("x", "y", MB_YESNO | MB_DEFBUTTON2), IDNO);
}
