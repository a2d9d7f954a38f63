/*
 * Hand-written scanners that read a number from the start of a text in the C library's way,
 * without the locale. None of them fails hard: they saturate on overflow and fall back to 0, 0.0
 * or false. Each one first skips the C blanks and stops at the first character that does not fit.
 */
#include "model/TextNumber.h"

#include <QByteArray>

#include <limits>

namespace {
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}
bool isNumberDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype skipBlanks(QStringView t, qsizetype i) {
    while (i < t.size() && isBlank(t[i]))
        ++i;
    return i;
}
} // namespace

std::int64_t fnTextToInt64(QStringView t) {
    qsizetype i = skipBlanks(t, 0);
    bool neg = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        neg = t[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the minimum value is reachable.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t v = 0;
    bool over = false;
    for (; i < t.size() && isNumberDigit(t[i]); ++i) {
        const int d = t[i].unicode() - u'0';
        if (!over) {
            // Overflow is checked before computing v*10-d: because division truncates, (kMin + d)
            // / 10 is the smallest v that still fits. Digits after an overflow are consumed but
            // ignored.
            if (v < (kMin + d) / 10)
                over = true;
            else
                v = v * 10 - d;
        }
    }
    if (over)
        return neg ? kMin : std::numeric_limits<std::int64_t>::max();
    if (neg)
        return v;
    // Negating the minimum would overflow. For example, "9223372036854775808" reaches kMin without
    // a sign and saturates to the maximum, while with a minus sign it is returned as it is.
    return v == kMin ? std::numeric_limits<std::int64_t>::max() : -v;
}

std::int32_t fnTextToInt(QStringView t) {
    const std::int64_t v = fnTextToInt64(t);
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double fnTextToDouble(QStringView t) {
    qsizetype i = skipBlanks(t, 0);
    const qsizetype start = i;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    qsizetype nDigits = 0;
    while (i < t.size() && isNumberDigit(t[i])) {
        ++i;
        ++nDigits;
    }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && isNumberDigit(t[i])) {
            ++i;
            ++nDigits;
        }
    }
    // Only mantissa digits count: "-.5" reads as -0.5, while "." or "e5" give 0.0.
    if (nDigits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+'))
            ++j;
        // An exponent belongs to the number only when a digit follows it, so "2e" and "2e+" both
        // read as 2.
        if (j < t.size() && isNumberDigit(t[j])) {
            while (j < t.size() && isNumberDigit(t[j]))
                ++j;
            end = j;
        }
    }
    // QByteArray::toDouble is locale independent; the text is plain ASCII by construction.
    return t.mid(start, end - start).toLatin1().toDouble();
}

bool fnHexTextToUInt(QStringView t, std::uint32_t& value, bool* pbOverflow) {
    qsizetype i = skipBlanks(t, 0);
    // The prefix is skipped only as a pair, so "0x" alone leaves no digits and returns false,
    // while "0" reads as 0. No sign is accepted.
    if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X'))
        i += 2;
    std::uint64_t v = 0;
    bool any = false;
    bool over = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            break;
        any = true;
        v = v * 16 + static_cast<std::uint64_t>(d);
        // Clamping at every step keeps v inside 64 bits. For example, nine F digits give
        // 0xFFFFFFFF with the overflow flag set.
        if (v > 0xFFFFFFFFull) {
            over = true;
            v = 0xFFFFFFFFull;
        }
    }
    // pbOverflow is written even when no digit was found, but value changes only on success.
    if (pbOverflow)
        *pbOverflow = over;
    if (!any)
        return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}
