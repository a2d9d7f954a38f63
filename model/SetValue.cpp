/*
 * Converts the text a user types for a row into the words written to the drive, chosen by the
 * row's type name: BOOL, INT, DINT, REAL48 or, for an empty type, one raw word. fnParseSetValue
 * picks the form with fnKindOf and checks the text with fnParseBool, fnParseWholeNumber or a
 * regular expression. It then fills stSetValue low word first and sets nWords. On refusal it gives
 * false and, when asked, a message; any other type name is refused.
 */
#include "model/SetValue.h"

#include "foundation/Real48.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
enum E_KIND { KIND_RAW, KIND_BOOL, KIND_INT, KIND_DINT, KIND_REAL48, KIND_OTHER };
// Names are matched exactly and case-sensitively; an empty name means a raw word.
E_KIND fnKindOf(const QString& type) {
    if (type.isEmpty())
        return KIND_RAW;
    if (type == QLatin1String("BOOL"))
        return KIND_BOOL;
    if (type == QLatin1String("INT"))
        return KIND_INT;
    if (type == QLatin1String("DINT"))
        return KIND_DINT;
    if (type == QLatin1String("REAL48"))
        return KIND_REAL48;
    return KIND_OTHER;
}
} // namespace

bool fnParseBool(const QString& text, bool& bValue) {
    // Surrounding spaces and case are ignored, so " on " gives true.
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("ON") || t == QLatin1String("1")) {
        bValue = true;
        return true;
    }
    if (t == QLatin1String("FALSE") || t == QLatin1String("OFF") || t == QLatin1String("0")) {
        bValue = false;
        return true;
    }
    return false;
}

bool fnIsHexText(const QString& text) {
    const QString t = text.trimmed();
    // Only the prefix is tested, so "0xZZ" counts as hex here and is refused later by
    // fnParseWholeNumber.
    return t.startsWith(QLatin1String("0X"), Qt::CaseInsensitive);
}

bool fnHexTooWide(const QString& text, int hexDigits) {
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9A-Fa-f]+)$"));
    const QRegularExpressionMatch m = hex.match(text.trimmed());
    // Malformed hex does not match and so is never too wide; it fails later as a bad value.
    return m.hasMatch() && m.capturedLength(1) > hexDigits;
}

QString fnHexTooWideText(const QString& text, const QString& type, int hexDigits) {
    return fnUiString(63750, "%1 is too wide for %2: type 0x and at most %3 hexadecimal digits.")
        .arg(text.trimmed(), type)
        .arg(hexDigits);
}

// Passing hexDigits 0 refuses every hex text, since a match has at least one digit. Nineteen
// digits can exceed long long; toLongLong then fails and ok stays false. value may be written even
// when the result is false.
bool fnParseWholeNumber(const QString& text, long long min, long long max, int hexDigits, long long& value) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,19}$"));
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9A-Fa-f]+)$"));
    const QString t = text.trimmed();
    bool ok = false;
    if (const QRegularExpressionMatch m = hex.match(t); m.hasMatch()) {
        if (m.capturedLength(1) > hexDigits)
            return false;
        value = m.captured(1).toLongLong(&ok, 16);
    } else if (whole.match(t).hasMatch())
        value = t.toLongLong(&ok, 10);
    return ok && value >= min && value <= max;
}

bool fnParseSetValue(const QString& type, const QString& text, stSetValue& value, QString* pWhy) {
    // Messages quote the caller's untrimmed text, while the checks use the trimmed t.
    auto refuse = [pWhy](const QString& why) {
        if (pWhy)
            *pWhy = why;
        return false;
    };
    const QString t = text.trimmed();
    // value is reset first, so a refused text leaves it empty.
    value = stSetValue();
    switch (fnKindOf(type)) {
    case KIND_BOOL: {
        bool b = false;
        if (!fnParseBool(t, b))
            return refuse(
                fnUiString(60580, "%1 is no BOOL value: type TRUE or FALSE (ON or OFF, 1 or 0).").arg(text));
        value.w[0] = b ? 1 : 0;
        value.nWords = 1;
        return true;
    }
    case KIND_INT:
    case KIND_DINT: {
        // A hexadecimal text is the bit pattern of the type, as the watch list shows it: 0xFFFF is
        // -1 of an INT, 0xFFFFFFFF -1 of a DINT; more digits than the type has are refused.
        const bool bInt = fnKindOf(type) == KIND_INT;
        const int digits = bInt ? 4 : 8;
        const long long lo = bInt ? -32768 : std::numeric_limits<std::int32_t>::min();
        const long long hi = bInt ? 32767 : std::numeric_limits<std::int32_t>::max();
        if (fnHexTooWide(t, digits))
            return refuse(fnHexTooWideText(text, type, digits));
        const bool bHex = fnIsHexText(t);
        long long v = 0;
        // The hex form is checked against the unsigned width of the type and the decimal form
        // against its signed range; the decimal call passes 0 hex digits, so it takes no hex.
        if (bHex ? !fnParseWholeNumber(t, 0, bInt ? 0xFFFFLL : 0xFFFFFFFFLL, digits, v)
                 : !fnParseWholeNumber(t, lo, hi, 0, v))
            return refuse(
                (bInt ? fnUiString(60423, "%1 is no INT value: type a whole number from %2 to %3, or 0x "
                                          "and one to %4 hexadecimal digits.")
                      : fnUiString(60424, "%1 is no DINT value: type a whole number from %2 to %3, or "
                                          "0x and one to %4 hexadecimal digits."))
                    .arg(text)
                    .arg(lo)
                    .arg(hi)
                    .arg(digits));
        // Both forms end as the type's bit pattern.
        const auto u = static_cast<std::uint32_t>(v & 0xFFFFFFFFLL);
        // Example: DINT "-2" gives u 0xFFFFFFFE, w[0] 0xFFFE and w[1] 0xFFFF; INT "0xFFFF" and
        // "-1" both give w[0] 0xFFFF.
        value.w[0] = static_cast<std::uint16_t>(u & 0xFFFF);
        value.w[1] = bInt ? 0 : static_cast<std::uint16_t>(u >> 16);
        value.nWords = bInt ? 1 : 2;
        return true;
    }
    case KIND_REAL48: {
        // Digits with an optional point and exponent: no "nan", "inf" or hexadecimal reals.
        static const QRegularExpression real(
            QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]{1,4})?$"));
        bool ok = real.match(t).hasMatch();
        const double d = ok ? t.toDouble(&ok) : 0.0;
        // A huge exponent such as "1E9999" passes the expression but fails the ok or finiteness
        // test; 0 is the one value allowed below 1 / kReal48Max.
        if (!ok || !std::isfinite(d) || std::fabs(d) > kReal48Max ||
            (d != 0.0 && std::fabs(d) < 1.0 / kReal48Max))
            return refuse(
                fnUiString(60425, "%1 is no REAL48 value: type 0 or a number from %2 to %3 in size, such as "
                                  "2.5 or -1E3.")
                    .arg(text, QStringLiteral("1E-38"), QStringLiteral("1E38")));
        // The three REAL48 words are copied in the order fnDoubleToReal48 gives them.
        const REAL48 r = fnDoubleToReal48(d);
        std::copy(std::begin(r.w), std::end(r.w), value.w);
        value.nWords = 3;
        return true;
    }
    case KIND_RAW: {
        static const QRegularExpression word(QStringLiteral("^(0[xX])?[0-9A-Fa-f]{4}$"));
        if (!word.match(t).hasMatch())
            return refuse(fnUiString(60422, "%1 is no raw word: type four hexadecimal digits, 0000 to FFFF.")
                              .arg(text));
        // right(4) drops an optional "0x", so "0x00FF" and "00FF" both give 255.
        value.w[0] = static_cast<std::uint16_t>(t.right(4).toUInt(nullptr, 16));
        value.nWords = 1;
        return true;
    }
    default:
        return refuse(fnUiString(60426, "A row of type %1 cannot be set.").arg(type));
    }
}
