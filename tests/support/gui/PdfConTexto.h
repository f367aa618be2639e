#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <filesystem>

// A one-page PDF holding a text, as another program's print job would leave it.
inline void PdfConTexto(const std::filesystem::path& pdf, const QString& texto)
{
    QPdfWriter w(QString::fromStdString(pdf.string()));
    QPainter p(&w);
    QFont f = p.font();
    f.setPointSize(20);
    p.setFont(f);
    p.drawText(500, 1000, texto);
}
