#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of the property list grid without its window: how its sort compares two texts, how
// a number cell reads, clamps and steps its value, how a tree cell's option text builds its
// tree, and where next and previous lead.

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

} // namespace varedit
