#include "plataforma/impresion/PreparacionQt.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

namespace plataforma {

void AplicaPreparacion(QPrinter& impresora, const PreparacionImpresora& p)
{
    if (!p.fichero.empty()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(QString::fromStdString(p.fichero.string()));
    } else {
        impresora.setOutputFormat(QPrinter::NativeFormat);
        impresora.setOutputFileName({});
        if (!p.impresora.empty())
            impresora.setPrinterName(QString::fromStdString(p.impresora));
    }
    impresora.setPageOrientation(p.orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    impresora.setCopyCount(std::max(1, p.copias));
}

PreparacionImpresora PreparacionDe(const QPrinter& impresora)
{
    PreparacionImpresora p;
    if (impresora.outputFormat() == QPrinter::PdfFormat)
        p.fichero = impresora.outputFileName().toStdString();
    else
        p.impresora = impresora.printerName().toStdString();
    p.orientacion = impresora.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    p.copias = impresora.copyCount();
    return p;
}

} // namespace plataforma
