/*
 * Sets up the fixed parts of the catalogue's RTF documents on top of the reports::RTF writer:
 * fonts and colours, header, sheet page and closing.
 */
#include "catalogue/documents/DocRTF.h"

namespace catalogue {

DocRTF::DocRTF(const std::filesystem::path& ruta)
    : RTF(ruta)
{
    AnadeFuente("roman", reports::kCaraTextoRTF);
    AnadeFuente("swiss", "Helv");
    AnadeFuente("decor", "Symbol");
    AnadeColor(255, 0, 0);
    AnadeColor(0, 255, 0);
    AnadeColor(0, 0, 255);
}

int DocRTF::IniciaDocumento()
{
    const int cabecera = EscribeCabeceraDocumento(1, "ANSI");
    const int tabulacion = PonTabulacionDefecto(1.0);
    // The header's result takes precedence; the tab setting's counts only when the header gave 0.
    return cabecera ? cabecera : tabulacion;
}

int DocRTF::TerminaDocumento()
{
    return CierraDocumento();
}

int DocRTF::PreparaPaginaFicha()
{
    PonPaginaSinBordes(21.0, 29.7, 1.5, 1.5, 1.0, 1.0, 0, 0, false, false, 1);
    return Estado();
}

} // namespace catalogue
