/*
 * Shows a warning with a single OK button that names the folder, taking its wording from the text
 * table.
 */
#include "reports/formas/AvisoCarpeta.h"

#include "common/FicherosTrabajo.h"
#include "common/Textos.h"
#include "plataforma/base/Dialogos.h"

namespace reports {

void AvisaCarpetaNoEscrita(const std::filesystem::path& carpeta)
{
    plataforma::CajaMensaje(common::TextoConValor(316, carpeta.string()), common::TextoPorId(21),
                            plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION);
}

} // namespace reports
