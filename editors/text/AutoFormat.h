#pragma once

#include <QString>
#include <QStringList>

// Re-spacing of MSM text: a line is "[label] instruction [operand ...] [; comment]", fields
// separated by blanks. Columns are display columns.

// The fields of one line as character ranges [start, end); a missing field is 0, 0.
struct stFormatFields {
    int start[3] = {0, 0, 0};
    int end[3] = {0, 0, 0};
    bool fnHas(int f) const { return end[f] > start[f]; }
};
stFormatFields fnFormatCutFields(const QString& line);

struct stFormatWidths {
    int nWidestLabel = 0;
    int nWidestInstruction = 0;
    int nRightmostInstructionCol = 0;
};
stFormatWidths fnFormatCollectWidths(const QStringList& lines);

// Moves every instruction to column instCol and every first operand to column operandCol (a
// target of 0 or less leaves that field where it is), never onto the field in front of it.
void fnFormatAlignColumns(QStringList& lines, int instCol, int operandCol);
// One blank between the first word and the rest; an indented line keeps one leading blank.
void fnFormatMinSpacing(QStringList& lines);
