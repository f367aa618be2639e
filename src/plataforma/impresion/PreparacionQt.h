#pragma once

#include "plataforma/base/Dialogos.h"

class QPrinter;

namespace plataforma {

// The print dialog's set-up applied to a printer (a file makes it a PDF printer), and
// read back from one.
void AplicaPreparacion(QPrinter& impresora, const PreparacionImpresora& p);
PreparacionImpresora PreparacionDe(const QPrinter& impresora);

} // namespace plataforma
