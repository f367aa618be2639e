#pragma once

#include <gtest/gtest.h>

#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <string>
#include <vector>

// The axis titles ("X (m.)", "Y (m.)") of a report converted by the word processor, where
// it set them (`cajas`: the words' boxes, as pdftotext -bbox gives them), checked against
// the plan pictures' frames of the RTF text: a word processor clips a picture to its frame,
// so a title outside it is not shown (pdftotext still reads it). The two titles of a
// picture come one after the other on its page and lie inside one frame. The number of
// titles found.
inline int TitulosEjesEnImagenes(const std::string& rtf, const QString& cajas)
{
    // Frames in points from the sheet's top left: x from the 1.5 cm left margin, y from the sheet.
    std::vector<QRectF> marcos;
    const QRegularExpression marco(
        R"(\\phmrg\\pvpg\\posx(\d+)\\posy(\d+)\\absw(\d+)\\absh(\d+)\\nowrap\{\\pict \\emfblip)");
    for (auto it = marco.globalMatch(QString::fromStdString(rtf)); it.hasNext();) {
        const auto m = it.next();
        marcos.emplace_back((850.5 + m.captured(1).toDouble()) / 20, m.captured(2).toDouble() / 20,
                            m.captured(3).toDouble() / 20, m.captured(4).toDouble() / 20);
    }
    const QRegularExpression palabra(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int titulos = 0;
    for (const QString& pagina : cajas.split("</page>")) {
        std::vector<std::pair<QString, QRectF>> palabras;
        for (auto it = palabra.globalMatch(pagina); it.hasNext();) {
            const auto m = it.next();
            palabras.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        std::vector<QRectF> deLaPagina;
        for (size_t i = 0; i + 1 < palabras.size(); ++i)
            if ((palabras[i].first == "X" || palabras[i].first == "Y") && palabras[i + 1].first == "(m.)")
                deLaPagina.push_back(palabras[i].second.united(palabras[i + 1].second));
        titulos += static_cast<int>(deLaPagina.size());
        EXPECT_EQ(deLaPagina.size() % 2, 0u) << "both titles of every picture";
        for (size_t i = 0; i + 1 < deLaPagina.size(); i += 2) {
            const QRectF ambos = deLaPagina[i].united(deLaPagina[i + 1]);
            bool dentro = false;
            for (const QRectF& m : marcos)
                dentro = dentro || m.adjusted(-1, -1, 1, 1).contains(ambos);
            EXPECT_TRUE(dentro) << "titles at " << deLaPagina[i].left() << ", " << deLaPagina[i].top() << " and "
                                << deLaPagina[i + 1].left() << ", " << deLaPagina[i + 1].top()
                                << " pt, outside every picture frame";
        }
    }
    return titulos;
}
