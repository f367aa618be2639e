/*
 * Runs a callback's report pages through a real printer context into a PDF that tests can read
 * back.
 */
#pragma once

#include "reports/informe/Informe.h"

#include "core/TextoPdf.h"
#include "plataforma/impresion/ContextoImpresora.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <filesystem>
#include <functional>

// Prints report pages on A4 paper, the whole sheet printable, into a PDF file.
inline void ImprimePdf(const std::filesystem::path& pdf, const std::function<void(reports::Informe&)>& paginas)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(QString::fromStdString(pdf.string()));
    impresora.setPageSize(QPageSize(QPageSize::A4));
    impresora.setFullPage(true);
    plataforma::ContextoImpresora dc(impresora, {"", pdf});
    // A failed assertion leaves only this function: the caller goes on, without the pages.
    ASSERT_TRUE(dc.IniciaDocumento("informe"));
    reports::Informe informe(dc);
    // The pages must be drawn between the start and end of the document.
    paginas(informe);
    dc.TerminaDocumento();
}
