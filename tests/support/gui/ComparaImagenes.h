#pragma once

#include <QImage>
#include <QRect>

#include <utility>

// Comparisons of drawn images shared by the drawing tests.

inline bool Negro(const QImage& img, int x, int y)
{
    return img.pixel(x, y) == qRgb(0, 0, 0);
}

// Pixels not painted white, as a bounding box.
inline QRect Tinta(const QImage& img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Pixels not painted white inside `dentro`, and outside it.
inline std::pair<int, int> TintaDentroYFuera(const QImage& img, const QRect& dentro)
{
    std::pair<int, int> n{0, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                ++(dentro.contains(x, y) ? n.first : n.second);
    return n;
}

// Every pixel of `a` whose colour `b` lacks within one pixel around it.
inline int PixelesSinPareja(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool hay = false;
            for (int dy = -1; dy <= 1 && !hay; ++dy)
                for (int dx = -1; dx <= 1 && !hay; ++dx)
                    hay = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
            n += hay ? 0 : 1;
        }
    }
    return n;
}
