#include "pou/MsmBuildText.h"

#include "assembler/MsmText.h"

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Characters that make a name part of a longer word when they stand before it. A name after
// '*' is a register read through its pointer form ("*SP[3]"), never a variable.
bool isWordBefore(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'.' || c == u'$' || c == u'*';
}

// Characters that make a name part of a longer word when they follow it.
bool isWordAfter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u':';
}

// Position of the first whole occurrence of the search text in [from, to), or -1.
qsizetype findWhole(const QString& line, qsizetype from, qsizetype to, const QString& search,
                    Qt::CaseSensitivity cs = Qt::CaseInsensitive) {
    if (search.isEmpty())
        return -1;
    // A leading sigil is part of the text to find; the word boundary is checked on the name.
    const bool sigil = search[0] == u'@' || search[0] == u'#';
    qsizetype at = from;
    while (at < to) {
        const qsizetype hit = line.indexOf(search, at, cs);
        if (hit < 0 || hit + search.size() > to)
            return -1;
        const qsizetype nameStart = sigil ? hit + 1 : hit;
        const qsizetype end = hit + search.size();
        const bool startOk = sigil || nameStart == 0 || !isWordBefore(line[nameStart - 1]);
        const bool endOk = end >= line.size() || !isWordAfter(line[end]);
        if (startOk && endOk)
            return hit;
        at = hit + 1;
    }
    return -1;
}

} // namespace

void fnGetOperandField(const QString& line, qsizetype& start, qsizetype& end) {
    qsizetype semi = line.indexOf(u';');
    if (semi < 0)
        semi = line.size();
    qsizetype i = 0;
    if (i < semi && !isBlank(line[i]))
        while (i < semi && !isBlank(line[i]))
            ++i;
    while (i < semi && isBlank(line[i]))
        ++i;
    while (i < semi && !isBlank(line[i]))
        ++i;
    while (i < semi && isBlank(line[i]))
        ++i;
    start = i;
    end = semi;
}

int fnReplaceWholeOperand(QString& line, qsizetype from, qsizetype to, const QString& search,
                          const QString& replacement, Qt::CaseSensitivity cs) {
    int count = 0;
    qsizetype at = from;
    while (true) {
        const qsizetype hit = findWhole(line, at, to, search, cs);
        if (hit < 0)
            return count;
        line.replace(hit, search.size(), replacement);
        to += replacement.size() - search.size();
        at = hit + replacement.size();
        ++count;
    }
}

int fnReplaceOperandInLine(QString& line, const QString& search, const QString& replacement) {
    qsizetype start = 0;
    qsizetype end = 0;
    fnGetOperandField(line, start, end);
    return fnReplaceWholeOperand(line, start, end, search, replacement);
}

bool fnHasWholeOperand(const QString& line, const QString& search) {
    qsizetype start = 0;
    qsizetype end = 0;
    fnGetOperandField(line, start, end);
    return findWhole(line, start, end, search) >= 0;
}

void fnQualifyOperands(QStringList& lines, const QString& varName, const QString& prefix) {
    if (varName.isEmpty())
        return;
    const QString qualified = prefix + u':' + varName;
    for (QString& line : lines) {
        qsizetype start = 0;
        qsizetype end = 0;
        fnGetOperandField(line, start, end);
        if (start >= end)
            continue;
        // The assembler reads the text after an instruction's last ',' as its second operand: a
        // number or one of the instruction's own words (a condition, a slot), never a variable.
        // The arguments of a call line are all variables.
        if (!fnIsMsmLineOfInst(line, QStringLiteral("CALL_API")) &&
            !fnIsMsmLineOfInst(line, QStringLiteral("CALL_OBJ_FUN"))) {
            const qsizetype comma = line.lastIndexOf(u',', end - 1);
            if (comma >= start)
                end = comma;
        }
        // Names are matched as the assembler looks them up, case and all: "ACC" of the code is
        // the register even where the POU has a variable "acc".
        fnReplaceWholeOperand(line, start, end, varName, qualified, Qt::CaseSensitive);
    }
}

void fnShiftStackRefs(QStringList& lines, int n) {
    if (n == 0)
        return;
    const QLatin1String marker("*SP[");
    for (QString& line : lines) {
        // Only the first stack operand of a line moves: it is the instruction's first operand,
        // the only one that may name memory (the assembler takes a number or one of the
        // instruction's own words after the ',').
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            continue;
        const qsizetype numStart = at + marker.size();
        const qsizetype close = line.indexOf(u']', numStart);
        if (close < 0)
            continue;
        bool ok = false;
        const int value = QStringView(line).mid(numStart, close - numStart).toInt(&ok);
        if (ok)
            line.replace(numStart, close - numStart, QString::number(value + n));
    }
}

bool fnCallHasArgName(const QString& line, const QString& name) {
    return fnHasWholeOperand(line, name);
}

int fnSplitCallArgs(QString& line, const QString& search, const QString& replacement) {
    if (!fnIsMsmLineOfInst(line, QStringLiteral("CALL_API")) &&
        !fnIsMsmLineOfInst(line, QStringLiteral("CALL_OBJ_FUN")))
        return 0;
    const qsizetype open = line.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : line.indexOf(u')', open);
    if (close < 0)
        return 0;
    return fnReplaceWholeOperand(line, open + 1, close, search, replacement);
}
