#include "dxf/LectorLineasDXF.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace dxf::prueba {
namespace {

struct CierraFichero {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The lines of a text as the reader must give them, found the plain way.
std::vector<std::string> Lineas(std::string_view t)
{
    if (t.starts_with("\xEF\xBB\xBF"))
        t.remove_prefix(3);
    std::vector<std::string> r;
    size_t i = 0;
    while (i < t.size()) {
        size_t k = i;
        while (k < t.size() && t[k] != '\n' && t[k] != '\r')
            ++k;
        r.emplace_back(t.substr(i, std::min(k - i, LectorLineasDXF::kLimiteLinea)));
        i = k + (k < t.size() && t[k] == '\r' && k + 1 < t.size() && t[k + 1] == '\n' ? 2 : 1);
    }
    return r;
}

TEST(LectorLineasDXF, GivesTheLinesOfAnyMixOfLineEndsWhereverTheBufferEdgesFall)
{
    // Short lines with every kind of end, now and then a line over the limit or across
    // the whole buffer, read by pairs and one by one in turn: each read gives the next
    // line of the plain split, CR LF split across the buffer's refills included.
    std::mt19937 azar(20261217);
    for (int fichero = 0; fichero < 12; ++fichero) {
        std::string texto = fichero % 3 == 0 ? "\xEF\xBB\xBF" : "";
        const char* fines[] = {"\r\n", "\n", "\r", "\r\n", "\r\n"};
        while (texto.size() < 300'000) {
            const unsigned tipo = azar() % 1000;
            const size_t largo = tipo == 0 ? 70'000 : tipo < 4 ? 4094 + azar() % 3 : azar() % 14;
            for (size_t i = 0; i < largo; ++i)
                texto += static_cast<char>('A' + azar() % 26);
            texto += fines[fichero % 2 == 0 ? azar() % 5 : 0];
        }
        if (fichero % 4 == 1)
            texto += "sin fin";
        else if (fichero % 4 == 2)
            texto += "\r";

        std::unique_ptr<std::FILE, CierraFichero> f(std::tmpfile());
        ASSERT_TRUE(f);
        std::fwrite(texto.data(), 1, texto.size(), f.get());
        std::rewind(f.get());
        LectorLineasDXF lector(f.get());
        const std::vector<std::string> esperadas = Lineas(texto);
        size_t n = 0;
        std::string_view a, b;
        while (n < esperadas.size()) {
            if (azar() % 4 != 0 && lector.LeeDos(a, b)) {
                ASSERT_LT(n + 1, esperadas.size()) << fichero;
                ASSERT_EQ(a, esperadas[n]) << fichero << " line " << n;
                ASSERT_EQ(b, esperadas[n + 1]) << fichero << " line " << n + 1;
                n += 2;
            } else {
                ASSERT_TRUE(lector.Lee(a)) << fichero << " line " << n;
                ASSERT_EQ(a, esperadas[n]) << fichero << " line " << n;
                ++n;
            }
        }
        EXPECT_FALSE(lector.LeeDos(a, b)) << fichero;
        EXPECT_FALSE(lector.Lee(a)) << fichero;
    }
}

TEST(LectorLineasDXF, LineFillingAWholeReadUpToItsCR)
{
    // 65535 characters and a CR fill the 64 KiB a read takes, as the file's first line or as
    // the first line of the second read; the reader must read on to see whether an LF follows.
    for (const std::string_view fin : {"\r\n", "\r"}) {
        for (const std::string& antes : {std::string(), std::string(65535, 'P') + "\n"}) {
            const std::string texto = antes + std::string(65535, 'L') + std::string(fin) + "despues" +
                                      std::string(fin) + "fin";
            std::unique_ptr<std::FILE, CierraFichero> f(std::tmpfile());
            ASSERT_TRUE(f);
            std::fwrite(texto.data(), 1, texto.size(), f.get());
            std::rewind(f.get());
            LectorLineasDXF lector(f.get());
            std::string_view l;
            for (const std::string& esperada : Lineas(texto)) {
                ASSERT_TRUE(lector.Lee(l)) << antes.size() << " " << fin.size();
                EXPECT_EQ(l, esperada) << antes.size() << " " << fin.size();
            }
            EXPECT_FALSE(lector.Lee(l));
        }
    }
}

} // namespace
} // namespace dxf::prueba
