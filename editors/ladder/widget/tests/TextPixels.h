#pragma once

// Counts the pixels of text drawn in a colour. Text is antialiased, and how many of its pixels
// carry the exact colour depends on the font that the machine's font configuration picks for a
// family, on its hinting and on its antialiasing (grey or sub-pixel): a pixel counts when it
// lies nearer the text's colour than each of the other colours around it (the background, the
// lines), which a glyph's core does whatever the font.

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <initializer_list>

inline int fnTextPixels(const QImage& img, QColor text, std::initializer_list<QColor> others,
                        QRect area = QRect()) {
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            bool nearest = true;
            for (const QColor& o : others)
                nearest = nearest && distance(c, text) < distance(c, o);
            n += nearest;
        }
    return n;
}
