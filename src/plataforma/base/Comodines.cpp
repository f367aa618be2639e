/*
 * Tests a name against a ';' list, stopping at the first pattern that fits. Both sides become
 * lower-case code points first, so '?' takes one whole character, not one UTF-8 byte.
 */
#include "plataforma/base/Comodines.h"

#include "plataforma/base/Texto1252.h"

#include <string>
#include <algorithm>

namespace plataforma {

namespace {

std::u32string Caracteres(std::string_view utf8)
{
    std::u32string r = Utf8ACaracteres(utf8);
    for (char32_t& c : r)
        c = MinusculaLatina(c);
    return r;
}

bool Coincide(const std::u32string& n, const std::u32string& p)
{
    // Iterative match with one back-track point for the last '*'.
    size_t i = 0, j = 0, estrella = std::u32string::npos, marca = 0;
    // On a mismatch the last '*' takes one more character and the match resumes after it: with
    // "abab" and "*ab", the first "ab" uses up the pattern too early, and the retries reach the
    // second.
    while (i < n.size()) {
        if (j < p.size() && (p[j] == U'?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == U'*') {
            estrella = j++;
            marca = i;
        } else if (estrella != std::u32string::npos) {
            j = estrella + 1;
            i = ++marca;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == U'*')
        ++j;
    return j == p.size();
}

} // namespace

bool CoincideComodines(std::string_view nombre, std::string_view patrones)
{
    const std::u32string n = Caracteres(nombre);
    size_t i = 0;
    // An empty piece, as after a final ';', matches nothing.
    while (i <= patrones.size()) {
        const size_t fin = std::min(patrones.find(';', i), patrones.size());
        std::string_view p = patrones.substr(i, fin - i);
        while (!p.empty() && p.front() == ' ')
            p.remove_prefix(1);
        while (!p.empty() && p.back() == ' ')
            p.remove_suffix(1);
        if (p == "*.*" || (!p.empty() && Coincide(n, Caracteres(p))))
            return true;
        i = fin + 1;
    }
    return false;
}

} // namespace plataforma
