#pragma once

#include <string_view>

// True when an RTF document is one group whose braces balance: no brace escapes the
// escaping, so no text closes the document early or opens a group that is never closed.
// A backslash takes the byte after it along (an escaped brace or backslash, or the first
// letter of a control word).
inline bool GruposEquilibradosRTF(std::string_view doc)
{
    long profundidad = 0;
    bool cerrado = false;
    for (size_t i = 0; i < doc.size(); ++i) {
        const char c = doc[i];
        if (cerrado) {
            if (c != '\n' && c != '\r')
                return false; // something after the document's last brace
        } else if (c == '\\') {
            ++i;
        } else if (c == '{') {
            ++profundidad;
        } else if (c == '}') {
            if (--profundidad < 0)
                return false;
            cerrado = profundidad == 0;
        } else if (profundidad == 0) {
            return false; // text outside the document's group
        }
    }
    return cerrado;
}
