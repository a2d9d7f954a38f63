/*
 * Parses, checks, formats and orders device addresses such as "X1.2" or "DV100" against one prefix
 * table whose position is the area kind. fnParseDevAddr is the common parser: it takes the leading
 * non-digit text as the prefix, looks it up, and splits the rest at "." or "," into index and bit.
 * The checking, ordering, range and mask functions all call it on the text they are given.
 * fnCheckDevAddr adds the stricter form test that the parser itself does not make.
 */
#include "model/DevAddr.h"

#include "model/TextNumber.h"

#include <array>

namespace {
// Position in the table is the area kind, so the order has to follow E_DEV_AREA; entry 0 is empty
// and the parser never matches it.
const std::array<QString, DEV_AREA_COUNT>& prefixTable() {
    static const std::array<QString, DEV_AREA_COUNT> table = {
        QString(),
        QStringLiteral("H"),
        QStringLiteral("MV"),
        QStringLiteral("MH"),
        QStringLiteral("X"),
        QStringLiteral("Y"),
        QStringLiteral("DH"),
        QStringLiteral("DV"),
        QStringLiteral("SM"),
        QStringLiteral("T"),
        QStringLiteral("EEEEEEEEE"),
        QStringLiteral("C"),
        QStringLiteral("CU"),
        QStringLiteral("CD"),
        QStringLiteral("K"),
        QStringLiteral("F"),
        QStringLiteral("P"),
        QStringLiteral("NNNNNNNNN"),
        QStringLiteral("I"),
        QStringLiteral("ASCII"),
        QStringLiteral("PLC_STK"),
    };
    return table;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

QString fnGetAreaPrefixText(int nKind) {
    if (nKind < 0 || nKind >= DEV_AREA_COUNT)
        return QString();
    return prefixTable()[static_cast<size_t>(nKind)];
}

bool fnIsWordOnlyArea(int nKind) {
    return nKind == DEV_AREA_T || nKind == DEV_AREA_CU || nKind == DEV_AREA_CD || nKind == DEV_AREA_K;
}

// A "-" ends the prefix too, so "X-1" gives "X"; a text without digits or "-" is returned whole.
QString fnGetAreaPrefix(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isDigit(text[i]) || text[i] == u'-')
            return text.left(i);
    return text;
}

bool fnIsDigitText(const QString& text) {
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

// Example: "dv100" becomes "DV100", prefix "DV" matches kind 7 and there is no separator, so the
// index comes from "100" and the bit is -1; "X1.2" gives kind 4 and splits at the point into index
// text "1" and bit text "2".
stDevAddr fnParseDevAddr(const QString& rawText) {
    const QString text = rawText.toUpper();
    const QString prefix = fnGetAreaPrefix(text);
    stDevAddr a;
    // The search starts at 1, so an empty prefix (a text starting with a digit) leaves kind -1.
    for (int k = 1; k < DEV_AREA_COUNT; ++k) {
        if (prefix == prefixTable()[static_cast<size_t>(k)]) {
            a.nKind = k;
            break;
        }
    }
    if (a.nKind < 0)
        return a;
    const qsizetype start = prefix.size();
    qsizetype p = text.indexOf(u'.');
    if (p < 0)
        p = text.indexOf(u',');
    if (p >= 0) {
        // A separator inside the prefix would have spoilt the prefix match, so p >= start.
        a.nIndex = fnTextToInt(QStringView(text).mid(start, p - start));
        a.nBit = fnTextToInt(QStringView(text).mid(p + 1));
    } else {
        // A bare prefix such as "T" leaves no index text and gets index -1, which fnCheckDevAddr
        // reports as 2.
        a.nBit = -1;
        a.nIndex = start >= text.size() ? -1 : fnTextToInt(QStringView(text).mid(start));
    }
    return a;
}

// Word-only areas drop the bit: (9, 5, any) gives "T5", while (4, 1, 2) gives "X1.2".
QString fnFormatDevAddr(int nKind, int nIndex, int nBit) {
    const QString prefix = fnGetAreaPrefixText(nKind);
    if (fnIsWordOnlyArea(nKind))
        return prefix + QString::number(nIndex);
    return prefix + QString::number(nIndex) + u'.' + QString::number(nBit);
}

// One leading "-" is allowed. A point at the very start (p == 0) leaves no index digits and is
// refused; "12.15" passes, while "12.16" fails the bit limit.
bool fnIsIndexText(const QString& rawText) {
    QString text = rawText;
    if (text.startsWith(u'-'))
        text.remove(0, 1);
    const qsizetype p = text.indexOf(u'.');
    if (p < 0)
        return fnIsDigitText(text);
    if (p <= 0)
        return false;
    const QString bit = text.mid(p + 1);
    return fnIsDigitText(text.left(p)) && fnIsDigitText(bit) && fnTextToInt64(bit) < 16;
}

int fnCheckDevAddr(QString& rawText, bool bWriteBack) {
    if (rawText.isEmpty())
        return 0;
    QString text = rawText.toUpper();
    const stDevAddr a = fnParseDevAddr(text);
    // PLC_STK addresses are accepted as soon as the prefix matches, before any index or bracket
    // test.
    if (a.nKind == DEV_AREA_PLC_STK)
        return 0;
    if (a.nKind == -1 || a.nIndex == -1)
        return 2;
    // Only the first "[" and the next "]" after it count. Example: "X1.2[3]" has digits between
    // them and is cut to "X1.2" for the index test and the write-back; "X1.2[A]" gives 3.
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = open >= 0 ? text.indexOf(u']', open) : -1;
    if (open >= 0 && close > open) {
        if (!fnIsDigitText(text.mid(open + 1, close - open - 1)))
            return 3;
        text.truncate(open);
    }
    // The index test accepts only "." as separator, so "X1,2", which the parser reads, ends here
    // with 3.
    if (!fnIsIndexText(text.mid(fnGetAreaPrefix(text).size())))
        return 3;
    // The caller's text changes only for an address that passed every test.
    if (bWriteBack)
        rawText = text;
    return 0;
}

// An unparsable a is never greater; an unparsable b is smaller than any parsable a.
bool fnDevAddrGreater(const QString& a, const QString& b) {
    const stDevAddr x = fnParseDevAddr(a);
    if (x.nKind < 0)
        return false;
    const stDevAddr y = fnParseDevAddr(b);
    if (y.nKind < 0)
        return true;
    // Areas order by prefix text, not by kind number: "DV" sorts before "H" and "MH" before "X".
    const int c =
        QString::compare(fnGetAreaPrefixText(x.nKind), fnGetAreaPrefixText(y.nKind), Qt::CaseSensitive);
    if (c != 0)
        return c > 0;
    if (x.nIndex != y.nIndex)
        return x.nIndex > y.nIndex;
    // A word address has bit -1 and so sorts before bit 0 of the same index.
    return x.nBit > y.nBit;
}

// A word address such as "X1" has bit -1 and fails the bit test.
bool fnIsXAddrInRange(const QString& text) {
    const stDevAddr a = fnParseDevAddr(text);
    return a.nKind == DEV_AREA_X && a.nIndex >= 0 && a.nIndex <= 2 && a.nBit >= 0 && a.nBit <= 5;
}

int fnGetAreaMaskBit(int nKind) {
    switch (nKind) {
    case DEV_AREA_DV:
        return 0x1;
    case DEV_AREA_DH:
        return 0x2;
    case DEV_AREA_MH:
        return 0x4;
    case DEV_AREA_MV:
        return 0x8;
    case DEV_AREA_X:
        return 0x10;
    case DEV_AREA_Y:
        return 0x20;
    case DEV_AREA_SM:
        return 0x40;
    case DEV_AREA_K:
        return 0x80;
    case DEV_AREA_T:
        return 0x100;
    case DEV_AREA_CU:
        return 0x200;
    case DEV_AREA_CD:
        return 0x400;
    default:
        return 0;
    }
}

bool fnIsAddrKindAllowed(const QString& text, int nMask) {
    const stDevAddr a = fnParseDevAddr(text);
    const bool bWord = a.nBit == -1;
    // This mask is recognised by its exact value before the bit test; under it only word addresses
    // of the listed areas pass.
    if (nMask == ADDR_MASK_WORD_AREAS) {
        switch (a.nKind) {
        case DEV_AREA_DH:
        case DEV_AREA_DV:
        case DEV_AREA_MH:
        case DEV_AREA_CU:
        case DEV_AREA_CD:
        case DEV_AREA_K:
        case DEV_AREA_T:
            return bWord;
        default:
            return false;
        }
    }
    // Kinds without a mask bit, including kind -1 of an unparsable text, give 0 here and are
    // refused. Example: mask 0x10 admits "X1.2" but not the word form "X1".
    if (!(nMask & fnGetAreaMaskBit(a.nKind)))
        return false;
    switch (a.nKind) {
    case DEV_AREA_DH:
    case DEV_AREA_K:
        return true; // either form
    case DEV_AREA_T:
    case DEV_AREA_CU:
    case DEV_AREA_CD:
        return bWord;
    default:
        return !bWord; // DV, MH, MV, X, Y and SM take bit addresses
    }
}
