/*
 * Builds DXF text in memory as pairs of group code and value, with nothing random, so equal
 * arguments give equal text. Generador collects the pairs, and the public functions hand its
 * string over once the entities section is closed. GeneraPlantilla and GeneraPlantillaEntidades
 * share one loop and leave the limit they don't use at its type's maximum.
 */
#include "support/GeneradorPlantilla.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace bench {

namespace {

class Generador {
public:
    // Writes one pair on two CRLF lines. to_chars adds no terminator, so the code is appended up
    // to r.ptr.
    void Par(int codigo, std::string_view valor)
    {
        char b[16];
        auto r = std::to_chars(b, b + sizeof b, codigo);
        s_.append(b, r.ptr);
        s_ += "\r\n";
        s_ += valor;
        s_ += "\r\n";
    }
    // to_chars ignores the locale, so the decimal separator is a point on every system: 1.25
    // becomes 1.250000.
    void Real(int codigo, double v)
    {
        char b[64];
        auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
        Par(codigo, std::string_view(b, static_cast<size_t>(r.ptr - b)));
    }
    std::string& Texto() { return s_; }

private:
    std::string s_;
};

// The layer count "8" in the table and the i % 8 in the entity loop must match this length.
const char* const kCapas[] = {"MUROS", "PUERTAS", "VENTANAS", "MOBILIARIO", "COTAS", "VELMO", "PILARES", "OCULTA"};

std::string Genera(size_t bytes, unsigned entidades)
{
    Generador g;
    // Allows 200 bytes an entity, 10,000,000 for 50,000, but no more than bytes. It only saves
    // reallocations; the text can outgrow it.
    g.Texto().reserve(std::min<size_t>(bytes, entidades * 200u) + 4096);
    g.Par(0, "SECTION");
    g.Par(2, "TABLES");
    g.Par(0, "TABLE");
    g.Par(2, "LAYER");
    g.Par(70, "8");
    int color = 1;
    for (const char* c : kCapas) {
        g.Par(0, "LAYER");
        g.Par(2, c);
        g.Par(70, "0");
        // A negative colour turns a DXF layer off: OCULTA, the eighth, gets -8. Only the first
        // letter is tested, so another name with O would be hidden too.
        g.Par(62, std::to_string(c[0] == 'O' ? -color : color));
        g.Par(6, "CONTINUOUS");
        ++color;
    }
    g.Par(0, "ENDTAB");
    g.Par(0, "ENDSEC");
    g.Par(0, "SECTION");
    g.Par(2, "ENTITIES");
    // The size is tested before each entity, so the text can pass bytes by one entity and the
    // closing pairs.
    for (unsigned i = 0; g.Texto().size() < bytes && i < entidades; ++i) {
        const char* capa = kCapas[i % 8];
        // Rows of 1000 entities: i = 2500 lands at x = 365.5, y = 1.034.
        const double x = (i % 1000) * 0.731, y = (i / 1000) * 0.517;
        // As 8 is a multiple of 4, each layer gets a single case: OCULTA (i % 8 = 7) holds nothing
        // but old-style polylines.
        switch (i % 4) {
        case 0:
            g.Par(0, "LINE");
            g.Par(8, capa);
            g.Real(10, x);
            g.Real(20, y);
            g.Real(30, 0);
            g.Real(11, x + 1.25);
            g.Real(21, y + 0.5);
            g.Real(31, 0);
            break;
        case 1:
            g.Par(0, "ARC");
            g.Par(8, capa);
            g.Real(10, x);
            g.Real(20, y);
            g.Real(30, 0);
            g.Real(40, 0.9);
            g.Real(50, 0);
            g.Real(51, 90);
            break;
        case 2:
            g.Par(0, "LWPOLYLINE");
            g.Par(8, capa);
            // The vertex count must equal the loop's 5 passes; flag 70 = 1 closes the polyline.
            g.Par(90, "5");
            g.Par(70, "1");
            for (int k = 0; k < 5; ++k) {
                g.Real(10, x + k * 0.3);
                g.Real(20, y + (k % 2) * 0.2);
            }
            break;
        default:
            g.Par(0, "POLYLINE");
            g.Par(8, capa);
            // 66 = 1 announces VERTEX records, which run until SEQEND.
            g.Par(66, "1");
            g.Par(70, "0");
            for (int k = 0; k < 4; ++k) {
                g.Par(0, "VERTEX");
                g.Par(8, capa);
                g.Real(10, x + k * 0.4);
                g.Real(20, y - k * 0.1);
                g.Real(30, 0);
            }
            g.Par(0, "SEQEND");
            // i = 3, 43, 83 and so on add a circle that the entity limit doesn't count: 1,250 more
            // for 50,000 entities.
            if (i % 40 == 3) {
                g.Par(0, "CIRCLE");
                g.Par(8, capa);
                g.Real(10, x);
                g.Real(20, y);
                g.Real(30, 0);
                g.Real(40, 0.15);
            }
            break;
        }
    }
    g.Par(0, "ENDSEC");
    g.Par(0, "EOF");
    // Texto() returns a reference to a member, so without the move the whole text would be copied.
    return std::move(g.Texto());
}

} // namespace

std::string GeneraPlantilla(size_t bytes)
{
    return Genera(bytes, std::numeric_limits<unsigned>::max());
}

std::string GeneraPlantillaEntidades(unsigned entidades)
{
    return Genera(std::numeric_limits<size_t>::max(), entidades);
}

std::string GeneraPlantillaMuchasCapas(int capas, int lineas)
{
    Generador g;
    g.Par(0, "SECTION");
    g.Par(2, "TABLES");
    g.Par(0, "TABLE");
    g.Par(2, "LAYER");
    g.Par(70, std::to_string(capas));
    auto nombre = [](long i) { return "CAPA_" + std::to_string(i); };
    for (int i = 0; i < capas; ++i) {
        g.Par(0, "LAYER");
        g.Par(2, nombre(i));
        g.Par(70, "0");
        g.Par(62, "7");
        g.Par(6, "CONTINUOUS");
    }
    g.Par(0, "ENDTAB");
    g.Par(0, "ENDSEC");
    g.Par(0, "SECTION");
    g.Par(2, "ENTITIES");
    for (int i = 0; i < lineas; ++i) {
        const double x = (i % 1000) * 0.731, y = (i / 1000) * 0.517;
        g.Par(0, "LINE");
        g.Par(8, nombre(i * 7919L % capas));
        g.Real(10, x);
        g.Real(20, y);
        g.Real(11, x + 1.25);
        g.Real(21, y + 0.5);
    }
    g.Par(0, "ENDSEC");
    g.Par(0, "EOF");
    return std::move(g.Texto());
}

} // namespace bench
