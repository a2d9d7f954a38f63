#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of the property list grid without its window: how its sort compares two texts, how
// a number cell reads, clamps and steps its value, how a tree cell's option text builds its
// tree, where next and previous lead, how colour and IP address cells read and write their
// texts, and where an image cell puts its image and its text.

namespace varedit {

// Negative, zero or positive as a sorts before, with or after b (ascending): as integers when
// both begin with a decimal integer other than 0, otherwise by the codes of their characters.
int fnGridCompareTexts(const QString& a, const QString& b);

// A number cell's editor settings ("min|max|step|decimals").
struct stGridNumber {
    double dMin = 0.0;
    double dMax = 100.0;
    double dStep = 1.0;
    int nDecimals = 0;
    // Takes the option text when all four values read; otherwise keeps the settings it has.
    bool fnLoad(const QString& option);
    // The text read as a number, clamped, written with "%g" with decimals, "%d" without.
    QString fnNormalise(const QString& text) const;
    // The typed number plus nIncrement steps, clamped, rounded to the decimals, then normalised.
    QString fnStep(const QString& text, int nIncrement) const;
};

// One entry of a tree cell's option text: "key=label~image~selected image~data".
struct stGridTreeEntry {
    QString strKey;
    QString strLabel;
    int nImage = 0;
    int nSelImage = 0;
    int nData = 0;
    int nParent = -1; // index of the entry whose key is this key without its last character
};
// The entries in key order with their parents.
QList<stGridTreeEntry> fnParseGridTree(const QString& option);

// The cell that next (previous) leads to from (row, col), skipping cells for which isReadOnly
// holds, except that next stops at (0, 0) and previous at the last cell.
struct stGridCell {
    int nRow = 0;
    int nCol = 0;
    bool operator==(const stGridCell&) const = default;
};
stGridCell fnGridNext(stGridCell from, int nRows, int nCols, const std::function<bool(int, int)>& isReadOnly);
stGridCell fnGridPrev(stGridCell from, int nRows, int nCols, const std::function<bool(int, int)>& isReadOnly);

// --- colour cells: the text is the colour as a decimal number, red in the low byte ---------------
struct stGridRgb {
    int nRed = 0;
    int nGreen = 0;
    int nBlue = 0;
    bool operator==(const stGridRgb&) const = default;
};
// The colour of a cell text (its leading decimal number, as atoi reads it; 0 is black).
stGridRgb fnGridColourOf(const QString& text);
// The cell text of a colour.
QString fnGridColourText(const stGridRgb& rgb);
// What the cell shows beside its swatch and its tooltip: "RGB(r, g, b)".
QString fnGridColourLabel(const QString& text);

// --- IP address cells: the text "a.b.c.d", the option text the address as one number ------------
// The address with the first number in the high byte; false for a text that is not four numbers
// from 0 to 255 separated by dots.
bool fnGridParseIp(const QString& text, quint32& address);
QString fnGridIpText(quint32 address);
// A change of an IP address cell: when the typed text is an address other than the cell's, the new
// cell text and option text (and true); otherwise nothing changes.
struct stGridIpChange {
    quint32 nOld = 0;
    quint32 nNew = 0;
    QString strText;
    QString strOption;
};
bool fnGridIpCommit(const QString& cellText, const QString& typed, stGridIpChange& change);

// --- image and text cells ------------------------------------------------------------------------
// The column format bits that place a cell's image.
enum E_GRID_IMAGE_FORMAT : quint32 {
    GRID_IMAGE_OFFSET_LEFT = 0x10000,
    GRID_IMAGE_OFFSET_TOP = 0x20000,
    GRID_IMAGE_RIGHT = 0x40000,
    GRID_IMAGE_OFFSET_BOTTOM = 0x80000,
};
// Where the image and the text of an image cell go in the cell: the image against the right edge
// with its bit, else at the left edge (moved in by the offset with its bit); moved in from the
// top or the bottom with their bits, else in the middle; the text takes the rest of the width
// beside the image. An empty image size leaves the whole cell to the text.
struct stGridImagePlace {
    QRect image;
    QRect text;
};
stGridImagePlace fnGridPlaceImage(const QRect& cell, const QSize& image, quint32 format);
// The offset the format bits move an image in by, in pixels.
inline constexpr int kGridImageOffset = 2;

} // namespace varedit
