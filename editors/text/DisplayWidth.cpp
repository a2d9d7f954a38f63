/*
 * Measures text in display columns one UTF-16 unit at a time and converts between unit counts and
 * columns. The column tests walk a running width until it reaches the column asked about.
 * fnIsPrintableAt stands apart: it judges whether the unit or surrogate pair at an index is
 * printable.
 */
#include "editors/text/DisplayWidth.h"

#include "foundation/TextWidth.h"

int fnGetCharWidth(QChar ch) {
    // Nothing below U+1100 is wide; most text of the editors is ASCII.
    const char16_t u = ch.unicode();
    if (u < 0x1100)
        return 1;
    // From U+1100 on, a unit that the half-width test accepts takes one column and any other unit
    // takes two.
    return fnIsHalfWidthChar(u) ? 1 : 2;
}

int fnGetDisplayWidth(QStringView text) {
    int w = 0;
    for (QChar ch : text)
        w += fnGetCharWidth(ch);
    return w;
}

int fnGetWidthOfChars(QStringView text, int n) {
    if (n < 0)
        return -1;
    const qsizetype len = text.size();
    const qsizetype have = n < len ? n : len;
    int w = fnGetDisplayWidth(text.left(have));
    // Units past the end add one column each. For "a" plus one wide unit and n = 4, have is 2, the
    // measured width is 3 and the result is 5.
    return w + static_cast<int>(n - have);
}

int fnGetCharCountForWidth(QStringView text, int w) {
    if (w < 0)
        return -1;
    if (w == 0 || text.isEmpty())
        return 0;
    int sum = 0;
    const qsizetype len = text.size();
    for (qsizetype i = 0; i < len; ++i) {
        sum += fnGetCharWidth(text[i]);
        if (sum >= w)
            return static_cast<int>(i + 1);
    }
    // A wide unit that the target column falls into is counted whole: one wide unit with w = 1
    // gives 1. Past the end each missing column counts as one unit, so "ab" with w = 5 gives 2 + 3
    // = 5.
    return static_cast<int>(len) + (w - sum);
}

bool fnIsInsideWideChar(QStringView text, int col) {
    if (col <= 0 || text.isEmpty())
        return false;
    int sum = 0;
    for (QChar ch : text) {
        const int before = sum;
        sum += fnGetCharWidth(ch);
        // For a wide unit over columns 0 and 1, col 1 gives before 0 and sum 2, so true. Col 2
        // reaches sum 2 and returns false.
        if (before < col && sum > col)
            return true;
        if (sum >= col)
            return false;
    }
    return false;
}

bool fnIsWideCharAtColumnEnd(QStringView text, int col) {
    if (col <= 0 || text.isEmpty())
        return false;
    int sum = 0;
    for (QChar ch : text) {
        const int w = fnGetCharWidth(ch);
        sum += w;
        if (sum == col)
            return w == 2;
        if (sum > col)
            return false;
    }
    return false;
}

bool fnIsWideCharAtColumn(QStringView text, int col) {
    if (col < 0 || text.isEmpty())
        return false;
    int sum = 0;
    for (QChar ch : text) {
        const int w = fnGetCharWidth(ch);
        sum += w;
        // The first unit whose end passes col is the one covering it. Col 0 of a leading wide unit
        // gives sum 2, so true.
        if (sum > col)
            return w == 2;
    }
    return false;
}

bool fnIsPrintableAt(QStringView text, qsizetype i, int& len) {
    len = 1;
    const QChar ch = text[i];
    // A pair counts only when its low half lies inside the text. A lone surrogate is not printable
    // and keeps len at 1. The index i must be valid, since text[i] is read unchecked.
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        len = 2;
        return QChar::isPrint(QChar::surrogateToUcs4(ch, text[i + 1]));
    }
    if (ch.isSurrogate())
        return false;
    return ch.isPrint();
}
