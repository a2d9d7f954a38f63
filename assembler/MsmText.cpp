#include "assembler/MsmText.h"

#include "foundation/UtilFunc.h"

#include <QByteArray>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The C conversions work on 8-bit text; operands are ASCII, anything else simply fails to read.
QByteArray fnToLocal(const QString& text) {
    return text.toLatin1();
}

bool fnStartsWith0x(const QString& text) {
    return text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X');
}

// Reads an unsigned integer as a 32-bit strtoul does: leading blanks and one sign are taken, a
// minus negates the value modulo 2^32, and a magnitude beyond 32 bits reads as 0xFFFFFFFF
// (a 64-bit conversion would instead keep only its low 32 bits, so that 0x100000000 read as 0).
std::uint32_t fnReadUnsigned32(const char* text, int base, const char** pEnd) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    *pEnd = text;
    if (*p == '+' || *p == '-' || *p == ' ' || (*p >= '\t' && *p <= '\r'))
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, &end, base);
    if (end == p)
        return 0;
    *pEnd = end;
    if (errno == ERANGE || magnitude > 0xFFFFFFFFULL)
        return 0xFFFFFFFFu;
    const auto v = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - v : v;
}

std::int32_t fnClamp32(long long v) {
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(v);
}

} // namespace

void fnTrimBlanksAfterComma(QString& line) {
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return;
    qsizetype end = comma + 1;
    while (end < line.size() && line[end] == u' ')
        ++end;
    if (end > comma + 1 && end < line.size())
        line.remove(comma + 1, end - comma - 1);
}

bool fnSplitMsmLine(const QString& lineIn, QString* pFields) {
    if (!pFields)
        return false;
    for (int i = 0; i < 4; ++i)
        pFields[i].clear();
    QString line = lineIn;
    fnTrimBlanksAfterComma(line);
    QString comment;
    bool hasComment = false;
    const qsizetype semi = line.indexOf(u';');
    if (semi >= 0) {
        comment = line.mid(semi + 1);
        hasComment = true;
        line.truncate(semi);
    }
    const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
    int field = (!line.isEmpty() && line[0] != u' ') ? 0 : 1;
    for (const QString& tok : tokens) {
        if (field < 3)
            pFields[field++] = tok;
        else
            pFields[3] = tok;
    }
    if (hasComment)
        pFields[3] = comment;
    return true;
}

bool fnIsMsmLineOfInst(const QString& line, const QString& mnemonic) {
    QString fields[4];
    fnSplitMsmLine(line, fields);
    return fields[1].toUpper() == mnemonic;
}

QString fnRemoveBlockComments(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("(*"), pos);
        if (open < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        const qsizetype close = text.indexOf(QLatin1String("*)"), open + 2);
        if (close < 0)
            break;
        pos = close + 2;
    }
    return out;
}

void fnQualifyLabels(QStringList& lines, const QString& prefix, QChar separator) {
    const QString head = prefix + separator;
    for (QString& line : lines) {
        if (!line.isEmpty() && line[0] != u' ' && line[0] != u';') {
            const bool done = line.startsWith(prefix) && line.size() > prefix.size() &&
                              (line[prefix.size()] == u' ' || line[prefix.size()] == u':');
            if (!done)
                line.prepend(head);
        }
        const qsizetype dollar = line.indexOf(u'$');
        if (dollar < 0)
            continue;
        const QStringView rest = QStringView(line).mid(dollar + 1);
        const qsizetype colon = rest.indexOf(u':');
        const qsizetype semi = rest.indexOf(u';');
        if (colon >= 0 && (semi < 0 || colon < semi))
            continue;
        if (colon < 0 && line.contains(QLatin1String(" LAUNCH")))
            continue;
        line.insert(dollar + 1, head);
    }
}

QString fnGetTextAfterComma(const QString& operands) {
    const qsizetype comma = operands.indexOf(u',');
    return comma < 0 ? QString() : operands.mid(comma + 1);
}

int fnGetCallApiTaskNo(const QString& lineIn) {
    QString line = lineIn;
    const qsizetype semi = line.indexOf(u';');
    if (semi >= 0)
        line.truncate(semi);
    if (!line.contains(QLatin1String("CALL_API")))
        return -1;
    const qsizetype at = line.indexOf(QLatin1String(")@T"));
    if (at < 0 || at + 3 >= line.size())
        return -1;
    // As the call expansion reads it: a character that is no digit counts as task 0.
    const QChar c = line[at + 3];
    if (c < u'0' || c > u'9')
        return 0;
    return c.unicode() - u'0';
}

// --- number texts -------------------------------------------------------------------------

bool fnParseDecimal(const QString& text, std::int32_t& value) {
    const QByteArray b = fnToLocal(text);
    if (b.isEmpty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(b.constData(), &end, 10);
    if (end == b.constData() || *end != '\0')
        return false;
    value = fnClamp32(v);
    return true;
}

bool fnParseHex(const QString& text, std::int32_t& value) {
    const QByteArray b = fnToLocal(text);
    if (b.isEmpty())
        return false;
    const char* end = nullptr;
    const std::uint32_t v = fnReadUnsigned32(b.constData(), 16, &end);
    if (end == b.constData() || *end != '\0')
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool fnParseDouble(const QString& text, double& value) {
    const QByteArray b = fnToLocal(text);
    if (b.isEmpty())
        return false;
    char* end = nullptr;
    const double v = fnCStrToDouble(b.constData(), &end);
    if (end == b.constData() || *end != '\0')
        return false;
    value = v;
    return true;
}

bool fnIsNumber(const QString& text) {
    // Names are by far the most common operands: a first character that no conversion
    // accepts settles it without converting.
    if (text.isEmpty())
        return false;
    const char16_t first = text[0].unicode();
    if (!((first >= u'0' && first <= u'9') || first == u'-' || first == u'+' || first == u'.' ||
          first == u' ' || first == u'\t'))
        return false;
    bool hasHexLetter = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')) {
            hasHexLetter = true;
            break;
        }
    }
    if (hasHexLetter && !(text.size() > 1 && fnStartsWith0x(text)))
        return false;
    std::int32_t i;
    double d;
    return fnParseDecimal(text, i) || fnParseHex(text, i) || fnParseDouble(text, d);
}

std::int32_t fnParseInt(const QString& text) {
    const QByteArray b = fnToLocal(text);
    if (fnStartsWith0x(text))
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::strtoull(b.constData(), nullptr, 16)));
    return static_cast<std::int32_t>(std::strtoll(b.constData(), nullptr, 10));
}

bool fnParseIntStrict(const QString& text, std::int32_t& value) {
    const QByteArray b = fnToLocal(text);
    const char* end = nullptr;
    value = static_cast<std::int32_t>(fnReadUnsigned32(b.constData(), fnStartsWith0x(text) ? 16 : 10, &end));
    return *end == '\0';
}

bool fnIsIntOutOfRange(const QString& text) {
    if (fnStartsWith0x(text))
        return text.size() > 10;
    const QByteArray b = fnToLocal(text);
    errno = 0;
    const long long v = std::strtoll(b.constData(), nullptr, 10);
    return errno == ERANGE || v > INT_MAX || v < INT_MIN;
}

double fnParseReal(const QString& text) {
    const QByteArray b = fnToLocal(text);
    return fnCStrToDouble(b.constData(), nullptr);
}
