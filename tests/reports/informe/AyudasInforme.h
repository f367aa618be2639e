#pragma once

#include "ContextoRegistro.h"
#include "core/CarpetaTemporalTest.h"
#include "reports/informe/InformeRTF.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// The texts of the page frames' footers, in drawing order.
inline std::vector<std::string> Pies(const ContextoRegistro& dc)
{
    std::vector<std::string> pies;
    for (const auto& t : dc.textos)
        if (t.texto.starts_with("Página nº: "))
            pies.push_back(t.texto);
    return pies;
}

inline size_t Veces(const std::string& texto, std::string_view trozo)
{
    size_t n = 0;
    for (size_t i = texto.find(trozo); i != std::string::npos; i = texto.find(trozo, i + 1))
        ++n;
    return n;
}

// Group depth at the end of an RTF text, escaped braces left out.
inline int NivelRTF(const std::string& doc)
{
    int nivel = 0;
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] == '\\')
            ++i;
        else
            nivel += doc[i] == '{' ? 1 : doc[i] == '}' ? -1 : 0;
    }
    return nivel;
}

// One section in a document of its own, with the report's opening and page set-up.
inline std::string SeccionRTF(const CarpetaTemporalTest& dir, int (reports::InformeRTF::*seccion)())
{
    {
        reports::InformeRTF rtf(dir / "seccion.rtf");
        rtf.IniciaDocumento();
        rtf.EscribeCabecera("Obra", std::nullopt);
        EXPECT_EQ((rtf.*seccion)(), 0);
        rtf.TerminaDocumento();
    }
    return dir.Lee("seccion.rtf");
}
