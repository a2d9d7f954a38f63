/*
 * Implements the MSM line services declared in MsmText.h: splitting a line into its four fields,
 * removing block comments, qualifying labels with a prefix, and reading the task number of a
 * CALL_API line. The number helpers first turn the QString into 8-bit text with fnToLocal, then
 * pass it to the matching msmasm conversion, so the editors read numbers exactly as the assembler
 * engine does. fnSplitMsmLine calls fnTrimBlanksAfterComma first, and fnIsMsmLineOfInst is built
 * on fnSplitMsmLine.
 */
#include "assembler/MsmText.h"

#include "assembler/core/MsmAsmText.h"

#include "foundation/UtilFunc.h"

#include <string>

namespace {

// The number texts are read by the assembler engine's conversions, which work on 8-bit text:
// operands are ASCII, and any other character (one '?' per UTF-16 unit, so lengths stay those
// of the text) simply fails to read.
std::string fnToLocal(const QString& text) {
    // Every position starts as '?' and only ASCII units overwrite it, so "1é" becomes "1?" and
    // keeps its length of 2.
    std::string out(static_cast<std::size_t>(text.size()), '?');
    for (qsizetype i = 0; i < text.size(); ++i)
        if (const char16_t u = text[i].unicode(); u < 0x80)
            out[static_cast<std::size_t>(i)] = static_cast<char>(u);
    return out;
}

} // namespace

void fnTrimBlanksAfterComma(QString& line) {
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return;
    qsizetype end = comma + 1;
    while (end < line.size() && line[end] == u' ')
        ++end;
    // Blanks after the comma are only removed when text follows them: "MOV A,  B" becomes "MOV
    // A,B", while "MOV A,  " stays unchanged.
    if (end > comma + 1 && end < line.size())
        line.remove(comma + 1, end - comma - 1);
}

bool fnSplitMsmLine(const QString& lineIn, QString* pFields) {
    if (!pFields)
        return false;
    for (int i = 0; i < 4; ++i)
        pFields[i].clear();
    QString line = lineIn;
    // Tokens are split at blanks only, so this trimming is what keeps "A, B" as a single operand
    // token.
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
    // A line that begins with a blank has no label, so its first token goes to the instruction
    // field. " MOV A,B" gives "", "MOV", "A,B", "". Tokens after the third each overwrite field 3,
    // so only the last one remains.
    int field = (!line.isEmpty() && line[0] != u' ') ? 0 : 1;
    for (const QString& tok : tokens) {
        if (field < 3)
            pFields[field++] = tok;
        else
            pFields[3] = tok;
    }
    // The text after the first ';' replaces any extra token that was left in field 3.
    if (hasComment)
        pFields[3] = comment;
    return true;
}

bool fnIsMsmLineOfInst(const QString& line, const QString& mnemonic) {
    QString fields[4];
    fnSplitMsmLine(line, fields);
    // Only the field is upper-cased, so the caller must pass the mnemonic in upper case for it to
    // match.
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
        // The search for the close starts after the "(*", so "(*)" does not close itself. Without
        // a close, everything from the open to the end is dropped.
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
        // A line that starts with a blank or a ';' carries no label.
        if (!line.isEmpty() && line[0] != u' ' && line[0] != u';') {
            // With prefix "P", the line "P: X" counts as already qualified, but "PX MOV" becomes
            // "P:PX MOV".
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
        // A LAUNCH line whose reference has no ':' names a task label, and that label is left as
        // it is.
        if (colon < 0 && line.contains(QLatin1String(" LAUNCH")))
            continue;
        // With prefix "P", "JMP $L1" becomes "JMP $P:L1".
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
    // The check needs at least one character after ")@T".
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
    return msmasm::fnParseDecimal(fnToLocal(text), value);
}

bool fnParseHex(const QString& text, std::int32_t& value) {
    return msmasm::fnParseHex(fnToLocal(text), value);
}

bool fnParseDouble(const QString& text, double& value) {
    return msmasm::fnParseDouble(fnToLocal(text), value);
}

bool fnIsNumber(const QString& text) {
    // Names are by far the most common operands: a first character that no conversion accepts
    // settles it before any conversion.
    if (text.isEmpty())
        return false;
    // Leading blanks and tabs pass this test because the engine's conversions skip leading blanks.
    const char16_t first = text[0].unicode();
    if (!((first >= u'0' && first <= u'9') || first == u'-' || first == u'+' || first == u'.' ||
          first == u' ' || first == u'\t'))
        return false;
    return msmasm::fnIsNumber(fnToLocal(text));
}

std::int32_t fnParseInt(const QString& text) {
    return msmasm::fnParseInt(fnToLocal(text));
}

bool fnParseIntStrict(const QString& text, std::int32_t& value) {
    return msmasm::fnParseIntStrict(fnToLocal(text), value);
}

bool fnIsIntOutOfRange(const QString& text) {
    return msmasm::fnIsIntOutOfRange(fnToLocal(text));
}

double fnParseReal(const QString& text) {
    return msmasm::fnParseReal(fnToLocal(text));
}
