/*
 * Re-spaces lines that are split into label, instruction and first operand, looking only at the
 * text before a semicolon. fnFormatCutFields finds each field's character range.
 * fnFormatCollectWidths measures, over all lines, the widest label, the widest instruction and the
 * rightmost display column at which an instruction starts. fnFormatAlignColumns raises the
 * requested columns by those widths, then adds or removes blanks in front of each instruction and
 * operand. fnFormatMinSpacing instead collapses the blanks after the first word to one.
 */
#include "editors/text/AutoFormat.h"

#include "editors/text/DisplayWidth.h"

#include <algorithm>

stFormatFields fnFormatCutFields(const QString& line) {
    stFormatFields f;
    const qsizetype semi = line.indexOf(u';');
    // A line that starts with a semicolon gets a limit of 0 and so has no fields.
    const int limit = static_cast<int>(semi < 0 ? line.size() : semi);
    int i = 0;
    auto word = [&](int field) {
        while (i < limit && line[i] == u' ')
            ++i;
        if (i >= limit)
            return false;
        f.start[field] = i;
        while (i < limit && line[i] != u' ')
            ++i;
        f.end[field] = i;
        return true;
    };
    // Only a line whose first character is not a blank has a label; for "L1  LD X ;c" the label is
    // [0,2), the instruction [4,6) and the operand [7,8).
    if (limit > 0 && line[0] != u' ') {
        f.start[0] = 0;
        while (i < limit && line[i] != u' ')
            ++i;
        f.end[0] = i;
    }
    if (word(1))
        word(2);
    return f;
}

stFormatWidths fnFormatCollectWidths(const QStringList& lines) {
    stFormatWidths w;
    for (const QString& line : lines) {
        const stFormatFields f = fnFormatCutFields(line);
        const QStringView v(line);
        if (f.fnHas(0))
            w.nWidestLabel =
                std::max(w.nWidestLabel, fnGetDisplayWidth(v.mid(f.start[0], f.end[0] - f.start[0])));
        if (f.fnHas(1)) {
            w.nWidestInstruction =
                std::max(w.nWidestInstruction, fnGetDisplayWidth(v.mid(f.start[1], f.end[1] - f.start[1])));
            w.nRightmostInstructionCol =
                std::max(w.nRightmostInstructionCol, fnGetDisplayWidth(v.left(f.start[1])));
        }
    }
    return w;
}

namespace {
// Puts the text at index `at` (display column `col`) into column `target` by adding or removing
// blanks in front of it; returns the change in characters.
int fnMoveTo(QString& line, int at, int col, int target) {
    if (target >= col) {
        line.insert(at, QString(target - col, u' '));
        return target - col;
    }
    line.remove(at - (col - target), col - target);
    return -(col - target);
}
} // namespace

void fnFormatAlignColumns(QStringList& lines, int instCol, int operandCol) {
    const stFormatWidths w = fnFormatCollectWidths(lines);
    int I = instCol, P = operandCol;
    if (I > 0) {
        // Worked case: instCol 4 with a widest label of 6 gives I = 7, then operandCol 8 with a
        // widest instruction of 3 gives P = max(8, 7 + 3 + 1) = 11.
        I = std::max(I, w.nWidestLabel + 1);
        if (P > 0)
            P = std::max(P, I + w.nWidestInstruction + 1);
    } else if (P > 0) {
        P = std::max(P, w.nRightmostInstructionCol + w.nWidestInstruction + 1);
    }
    if (I <= 0 && P <= 0)
        return;
    for (QString& line : lines) {
        stFormatFields f = fnFormatCutFields(line);
        if (!f.fnHas(1))
            continue;
        if (I > 0) {
            const int c = fnGetDisplayWidth(QStringView(line).left(f.start[1]));
            const int delta = fnMoveTo(line, f.start[1], c, I);
            // Moving the instruction shifts every later character, so the operand's range follows
            // by the same delta before its column is measured.
            f.start[2] += delta;
            f.end[2] += delta;
        }
        if (f.fnHas(2) && P > 0) {
            const int d = fnGetDisplayWidth(QStringView(line).left(f.start[2]));
            fnMoveTo(line, f.start[2], d, P);
        }
    }
}

void fnFormatMinSpacing(QStringList& lines) {
    for (QString& line : lines) {
        if (!line.isEmpty() && line[0] == u' ') {
            line = QLatin1Char(' ') + line.trimmed();
            continue;
        }
        const QString t = line.trimmed();
        const qsizetype blank = t.indexOf(u' ');
        line = blank < 0 ? t : t.left(blank + 1) + t.mid(blank + 1).trimmed();
    }
}
