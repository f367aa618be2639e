#include "plataforma/impresion/PreparacionQt.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace plataforma {

namespace {

struct PapelCodigo {
    int codigo;
    QPageSize::PageSizeId id;
};

// The paper size codes of the system's settings that our printers know.
constexpr PapelCodigo papeles[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3},
    {9, QPageSize::A4},     {11, QPageSize::A5},   {13, QPageSize::B5},
};

// A paper wider than tall turned to stand taller than wide (Ledger becomes Tabloid); any
// other as it is.
QPageSize PapelVertical(const QPageSize& papel)
{
    const QSizeF s = papel.definitionSize();
    if (!papel.isValid() || s.width() <= s.height())
        return papel;
    return QPageSize(s.transposed(), papel.definitionUnits(), QString(), QPageSize::FuzzyMatch);
}

} // namespace

QPageSize PapelDeCodigo(int codigo, int ancho, int largo)
{
    for (const auto& c : papeles)
        if (c.codigo == codigo)
            return QPageSize(c.id);
    if (ancho > 0 && largo > 0)
        return QPageSize(QSizeF(ancho / 10.0, largo / 10.0), QPageSize::Millimeter);
    return {};
}

int CodigoDePapel(const QPageSize& papel)
{
    for (const auto& c : papeles)
        if (c.id == papel.id())
            return c.codigo;
    return 256;
}

void AplicaAjustes(QPrinter& impresora, const PreparacionImpresora& p)
{
    const QPageSize papel = PapelDeCodigo(p.papel, p.anchoPapel, p.largoPapel);
    // Every document the programs print (reports, sheets, budgets) is laid out on portrait
    // pages at fixed distances from the top: a landscape set-up is printed portrait, a paper
    // wider than tall in its portrait form, and the print dialog offers no orientation.
    impresora.setPageSize(PapelVertical(papel.isValid() ? papel : impresora.pageLayout().pageSize()));
    impresora.setPageOrientation(QPageLayout::Portrait);
    impresora.setCopyCount(std::max(1, p.copias));
    impresora.setCollateCopies(p.intercalar);
    impresora.setColorMode(p.color == 1 ? QPrinter::GrayScale : QPrinter::Color);
    impresora.setDuplex(p.duplex == 2   ? QPrinter::DuplexLongSide
                        : p.duplex == 3 ? QPrinter::DuplexShortSide
                                        : QPrinter::DuplexNone);
}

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
    AplicaAjustes(impresora, p);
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
    const QPageSize papel = impresora.pageLayout().pageSize();
    p.papel = CodigoDePapel(papel);
    const QSizeF mm = papel.size(QPageSize::Millimeter);
    p.anchoPapel = static_cast<int>(std::lround(mm.width() * 10));
    p.largoPapel = static_cast<int>(std::lround(mm.height() * 10));
    p.color = impresora.colorMode() == QPrinter::Color ? 2 : 1;
    p.duplex = impresora.duplex() == QPrinter::DuplexLongSide    ? 2
               : impresora.duplex() == QPrinter::DuplexShortSide ? 3
                                                                 : 1;
    p.intercalar = impresora.collateCopies();
    return p;
}

} // namespace plataforma
