#pragma once

#include "editors/ladder/LadderLayout.h"

// Text measures of the ladder font; the widget answers from its font metrics. The default
// measures every character as 0.6 of the font height wide and the font height high.
class ILadderTextMetrics {
public:
    virtual ~ILadderTextMetrics() = default;
    virtual int fnTextWidth(const QString& text, int fontH) const;
    virtual int fnTextHeight(int fontH) const { return fontH; }
};

// The text shortened to a width: characters go from the end while it is too wide; when any went,
// the last one left becomes "~".
QString fnFitTextWithTilde(const QString& text, int width, int fontH, const ILadderTextMetrics& m);

// One cell's element, texts and live values as primitives, at the cell's top-left (x, y).
void fnLadderPaintCell(std::vector<STLadderPrim>& out, const CLadder& lad, const STLadderPaintState& s, int x, int y,
                       int row, int off, const ILadderTextMetrics& m);
