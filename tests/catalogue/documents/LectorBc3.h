/*
 * Reads a BC3 export back for the tests. LeeBc3 turns the bytes into records and reports format
 * errors as GoogleTest expectations, so it has to run inside a test; CompruebaCodigos then checks
 * the references between records, and Busca and Hijos pick out single ones.
 */
#pragma once

#include "plataforma/base/Texto1252.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lectorbc3 {

// A FIEBDC-3 reader written from the format's rules: records start with "~" and a tag,
// fields are separated by "|" and the record ends with "|" and CR LF; a field's subfields
// are separated by "\"; the bytes are Windows-1252.
struct Registro {
    std::string tipo;
    std::vector<std::string> campos;
    std::vector<std::string> Subcampos(size_t i) const
    {
        // Starts with one empty subfield, so a closing "\" leaves an empty one at the end:
        // "A\1\2\" gives four.
        std::vector<std::string> s(1);
        for (const char c : campos.at(i)) {
            if (c == '\\')
                s.emplace_back();
            else
                s.back() += c;
        }
        return s;
    }
};

inline std::vector<Registro> LeeBc3(const std::string& bytes)
{
    const std::string texto = plataforma::A1252Utf8(bytes);
    for (size_t i = texto.find('\n'); i != std::string::npos; i = texto.find('\n', i + 1))
        EXPECT_TRUE(i > 0 && texto[i - 1] == '\r') << "a line not ended by CR LF at " << i;
    std::vector<Registro> registros;
    EXPECT_EQ(texto.substr(0, 1), "~");
    size_t pos = 1;
    while (pos < texto.size()) {
        // For the last record find returns npos, and the minimum turns it into the end of the
        // text.
        const size_t fin = std::min(texto.find('~', pos), texto.size());
        std::string cuerpo = texto.substr(pos, fin - pos);
        EXPECT_GE(cuerpo.size(), 3u);
        EXPECT_EQ(cuerpo.substr(cuerpo.size() - 3), "|\r\n") << cuerpo;
        // The closing bar goes too; otherwise it would add an empty field to each record.
        cuerpo.resize(cuerpo.size() - 3);
        Registro r;
        const size_t barra = cuerpo.find('|');
        r.tipo = cuerpo.substr(0, barra);
        // "C|A|m2" gives the tag C and the fields A and m2; without a further bar, substr takes
        // the rest.
        for (size_t p = barra + 1;;) {
            const size_t q = cuerpo.find('|', p);
            r.campos.push_back(cuerpo.substr(p, q - p));
            if (q == std::string::npos)
                break;
            p = q + 1;
        }
        registros.push_back(r);
        pos = fin + 1;
    }
    return registros;
}

// Every code has its item record, none is empty, every child and every text or graphics
// record names an item.
inline void CompruebaCodigos(const std::vector<Registro>& registros)
{
    // The codes are collected in a first pass, so a record may name an item that comes later in
    // the file.
    std::set<std::string> conceptos;
    for (const auto& r : registros)
        if (r.tipo == "C") {
            EXPECT_FALSE(r.campos.at(0).empty());
            conceptos.insert(r.campos[0]);
        }
    for (const auto& r : registros) {
        if (r.tipo == "D") {
            EXPECT_TRUE(conceptos.count(r.campos.at(0))) << r.campos[0];
            const auto hijos = r.Subcampos(1);
            // Each child takes three subfields and the closing "\" adds an empty one: two children
            // give 7, and 7 % 3 = 1.
            ASSERT_EQ(hijos.size() % 3, 1u);
            for (size_t i = 0; i + 1 < hijos.size(); i += 3)
                EXPECT_TRUE(conceptos.count(hijos[i])) << "child " << hijos[i];
        }
        if (r.tipo == "T" || r.tipo == "G") {
            EXPECT_TRUE(conceptos.count(r.campos.at(0))) << r.tipo << " " << r.campos[0];
        }
    }
}

// Returns the first match as a pointer into rs, valid only while that vector is alive and
// unchanged.
inline const Registro* Busca(const std::vector<Registro>& rs, std::string_view tipo,
                      std::string_view codigo)
{
    for (const auto& r : rs)
        if (r.tipo == tipo && !r.campos.empty() && r.campos[0] == codigo)
            return &r;
    return nullptr;
}

inline std::vector<std::string> Hijos(const std::vector<Registro>& rs, std::string_view codigo)
{
    const Registro* d = Busca(rs, "D", codigo);
    if (!d)
        return {};
    auto h = d->Subcampos(1);
    // Drops the empty subfield after the closing "\"; the result still holds three entries for
    // each child.
    h.pop_back();
    return h;
}

} // namespace lectorbc3
