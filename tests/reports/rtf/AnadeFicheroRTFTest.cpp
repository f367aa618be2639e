/*
 * Checks that one RTF file is nested inside another by writing it over the destination's last
 * closing brace and adding a new brace after it. The result is 0 on success and negative on
 * failure, when the destination keeps its bytes.
 */
#include "core/CarpetaTemporalTest.h"
#include "reports/rtf/AnadeFicheroRTF.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using reports::AnadeFicheroRTF;

TEST(AnadeFicheroRTF, InsertsBeforeTheLastBrace)
{
    CarpetaTemporalTest dir;
    const auto destino = dir.Escribe("d.rtf", "{\\rtf1 A\n}\n");
    const auto origen = dir.Escribe("o.rtf", "{\\rtf1 B\n}\n");
    ::chmod(origen.c_str(), 0444); // the source is only read
    EXPECT_EQ(AnadeFicheroRTF(destino, origen), 0);
    EXPECT_EQ(dir.Lee("d.rtf"), "{\\rtf1 A\n{\\rtf1 B\n}\n}");
    EXPECT_EQ(dir.Lee("o.rtf"), "{\\rtf1 B\n}\n");
}

TEST(AnadeFicheroRTF, OldBytesBeyondTheNewEndStay)
{
    CarpetaTemporalTest dir;
    const auto destino = dir.Escribe("d.rtf", "{x}\n\n");
    // The new text "{xZ}" takes four bytes of a five-byte file. The file is not shortened, so its
    // fifth byte, a line end, remains.
    EXPECT_EQ(AnadeFicheroRTF(destino, dir.Escribe("o.rtf", "Z")), 0);
    EXPECT_EQ(dir.Lee("d.rtf"), "{xZ}\n");
}

TEST(AnadeFicheroRTF, FailuresLeaveTheDestinationAsItWas)
{
    CarpetaTemporalTest dir;
    const auto sinLlave = dir.Escribe("d.rtf", "sin llave\n");
    const auto origen = dir.Escribe("o.rtf", "{o}");
    // -5 means no closing brace, -1 an empty path and -2 a file that is not there.
    EXPECT_EQ(AnadeFicheroRTF(sinLlave, origen), -5);
    EXPECT_EQ(dir.Lee("d.rtf"), "sin llave\n");
    EXPECT_EQ(AnadeFicheroRTF("", origen), -1);
    EXPECT_EQ(AnadeFicheroRTF(sinLlave, ""), -1);
    EXPECT_EQ(AnadeFicheroRTF(dir / "nohay.rtf", origen), -2);
    const auto bueno = dir.Escribe("b.rtf", "{b}");
    EXPECT_EQ(AnadeFicheroRTF(bueno, dir / "nohay.rtf"), -2);
    EXPECT_EQ(dir.Lee("b.rtf"), "{b}");
}
