#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>

// The PDF's text by pdftotext with those options ("-layout", "-bbox", "-f", "2"...).
inline QString Pdftotext(const std::filesystem::path& pdf, const QStringList& opciones)
{
    QProcess p;
    p.start("pdftotext", opciones + QStringList{QString::fromStdString(pdf.string()), "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same in one mode ("-layout", "-bbox").
inline QString Pdftotext(const std::filesystem::path& pdf, const QString& modo)
{
    return Pdftotext(pdf, QStringList{modo});
}
