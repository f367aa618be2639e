// libFuzzer target: whatever bytes a product description or a project text holds, once
// escaped it stays text: the document the writer makes keeps its braces balanced.
#include "core/GruposRTF.h"
#include "reports/rtf/RTF.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam)
{
    // Built once per process and reused by each run. The process number keeps parallel fuzzing
    // processes from overwriting each other's document.
    static const std::filesystem::path ruta =
        std::filesystem::temp_directory_path() / ("fuzz_escritor_rtf_" + std::to_string(getpid()) + ".rtf");
    const std::string texto = reports::EscapaTextoRTF(std::string_view(reinterpret_cast<const char*>(datos), tam));
    {
        reports::RTF r(ruta);
        r.AnadeFuente("swiss", "Arial");
        r.EscribeCabeceraDocumento(1.0, "ansi");
        r.EligeFuente("Arial");
        r.EscribeCabeceraPagina(texto, std::nullopt, texto, true, "Derecha");
        // The note's markup and the \tab below are joined on after escaping; passed through the
        // escape, their backslashes and braces would turn into plain text.
        r.EscribeParrafo(texto + reports::EscritorRTF::NotaPie(texto), 0, 0, 0, 0, "");
        r.AnadeTabulacion(2, "Izquierda");
        r.EscribeLineaTabulada("\\tab " + texto, 0, 0);
        r.AnadeColumna("Arriba", "Izquierda", 5);
        r.IniciaTabla(1, "Centro");
        r.EscribeCelda(1, texto);
        r.TerminaTabla();
        r.CierraDocumento();
    }
    std::ifstream f(ruta, std::ios::binary);
    const std::string doc((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The check covers the whole document, so one stray brace from any of the calls above is
    // enough to fail. Aborting is how libFuzzer learns that this input broke the rule.
    if (!GruposEquilibradosRTF(doc))
        std::abort();
    return 0;
}
