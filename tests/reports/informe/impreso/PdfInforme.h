#pragma once

#include "reports/informe/Informe.h"

#include "plataforma/impresion/ContextoImpresora.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>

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
    plataforma::ContextoImpresora dc(impresora);
    ASSERT_TRUE(dc.IniciaDocumento("informe"));
    reports::Informe informe(dc);
    paginas(informe);
    dc.TerminaDocumento();
}

// The PDF's text by pdftotext in that mode ("-layout", "-bbox").
inline QString Pdftotext(const std::filesystem::path& pdf, const QString& modo)
{
    QProcess p;
    p.start("pdftotext", {modo, QString::fromStdString(pdf.string()), "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}
