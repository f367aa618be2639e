/*
 * Writes small RTF documents with DocRTF and compares the resulting file byte for byte, then
 * checks that a path that cannot be created is reported through the state and return codes.
 */
#include "catalogue/documents/DocRTF.h"
#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

using catalogue::DocRTF;

TEST(DocRTF, FontsColoursAndSheetPage)
{
    CarpetaTemporalTest dir;
    {
        // The inner block destroys the document before the file is read back.
        DocRTF doc(dir / "ficha.rtf");
        ASSERT_EQ(doc.Estado(), 0);
        // The result is the colour's place in the colour table counted from 1: black 1, white 2,
        // red 3, green 4, blue 5.
        EXPECT_EQ(doc.EligeColor(255, 0, 0), 3);
        EXPECT_EQ(doc.EligeColor(0, 0, 255), 5);
        // The table holds \"Times New Roman\", so the name is matched without regard to case.
        EXPECT_TRUE(doc.EligeFuente("times new roman"));
        EXPECT_EQ(doc.IniciaDocumento(), 0);
        EXPECT_EQ(doc.PreparaPaginaFicha(), 0);
        EXPECT_EQ(doc.TerminaDocumento(), 0);
    }
    EXPECT_EQ(dir.Lee("ficha.rtf"),
              "{\\rtf1\\ANSI\\deff0\n{\\fonttbl\n"
              "{\\f0\\froman\\fcharset0\\fprq0 Times New Roman;}\n"
              "{\\f1\\fswiss\\fcharset0\\fprq0 Helv;}\n"
              "{\\f2\\fdecor\\fcharset0\\fprq0 Symbol;}\n}\n"
              "{\\colortbl;\n\\red0\\green0\\blue0;\n\\red255\\green255\\blue255;\n"
              "\\red255\\green0\\blue0;\n\\red0\\green255\\blue0;\n\\red0\\green0\\blue255;\n\n}\n"
              "\\deftab567"
              "\\paperw11907\\paperh16840\n\\margl851\\margr851\\margt567\\margb567\n"
              "\\headery0\\footery0\\ftnbj\\ftnrstpg\n"
              "\n}\n");
}

TEST(DocRTF, FileThatCannotBeCreated)
{
    DocRTF doc("/nonexistent-folder/ficha.rtf");
    EXPECT_EQ(doc.Estado(), 1);
    EXPECT_NE(doc.IniciaDocumento(), 0);
}
