/*
 * Works on UTF-8 byte by byte: case changes touch only the ASCII letters, and characters are
 * counted or cut by finding the bytes that start one.
 */
#include "dxf/TextosDXF.h"

namespace dxf {

namespace {
char Minuscula(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool IgualesSinMayusculas(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Minuscula(a[i]) != Minuscula(b[i]))
            return false;
    return true;
}

size_t CaracteresUtf8(std::string_view texto)
{
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the others counts characters: a
    // two-byte "ñ" counts once.
    for (unsigned char c : texto)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::vector<std::string> TrozosTexto(std::string_view texto, size_t n, size_t maximo)
{
    std::vector<std::string> trozos;
    size_t inicio = 0, caracteres = 0;
    // The index goes one past the end so that the last piece is closed too: "abcde" with n = 2 is
    // cut at 2, 4 and 5 into "ab", "cd" and "e".
    for (size_t i = 0; i <= texto.size() && trozos.size() < maximo; ++i) {
        const bool principio = i == texto.size() || (static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80;
        if (!principio)
            continue;
        if (caracteres == n || (i == texto.size() && caracteres > 0)) {
            trozos.emplace_back(texto.substr(inicio, i - inicio));
            inicio = i;
            caracteres = 0;
        }
        ++caracteres;
    }
    return trozos;
}

std::string MayusculasAZ(std::string texto)
{
    for (char& c : texto)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

} // namespace dxf
