#pragma once

#include "plataforma/base/Dialogos.h"

#include <QPageSize>

class QPrinter;

namespace plataforma {

// The print dialog's set-up applied to a printer (a file makes it a PDF printer), and
// read back from one.
void AplicaPreparacion(QPrinter& impresora, const PreparacionImpresora& p);
PreparacionImpresora PreparacionDe(const QPrinter& impresora);
// Only the page and copy settings: paper, copies, colour, sides; the pages are portrait
// whatever orientation the set-up keeps, on a wide paper's portrait form.
void AplicaAjustes(QPrinter& impresora, const PreparacionImpresora& p);

// The paper of a size code (a size of its own from its width and length in tenths of a
// millimetre); invalid when neither says one.
QPageSize PapelDeCodigo(int codigo, int ancho, int largo);
// The size code of a paper: 256 for one the codes do not name.
int CodigoDePapel(const QPageSize& papel);

} // namespace plataforma
