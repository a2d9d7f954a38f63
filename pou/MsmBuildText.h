#pragma once

#include "assembler/MsmText.h"

#include <QString>
#include <QStringList>

// Text helpers with which the build rewrites generated MSM text: local labels, operand forms of
// a POU's variables, stack operands and the arguments of CALL_API and CALL_OBJ_FUN lines.
//
// Names are matched as whole operands: a name matches only where the text before it is no part
// of a longer word (letter, digit, '_', ':', '.', '$') and the text after it is none either
// (letter, digit, '_', ':'), and only in the operand field of a line (after the instruction, up
// to the comment). So IN never matches inside IN1, inside LIB:IN or inside a mnemonic. Names
// match without regard to letter case, as variable names do.

// The position where a line's operand field starts and where it ends (before the ';' comment);
// start == end for a line without operands.
void fnGetOperandField(const QString& line, qsizetype& start, qsizetype& end);

// Replaces every whole occurrence of the search text in [from, to) of the line by the
// replacement. A search text may begin with '@' or '#', which must then stand there as written.
// The number of replacements.
int fnReplaceWholeOperand(QString& line, qsizetype from, qsizetype to, const QString& search,
                          const QString& replacement, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// The same over the line's operand field.
int fnReplaceOperandInLine(QString& line, const QString& search, const QString& replacement);
// Whether the search text stands as a whole operand in the line's operand field.
bool fnHasWholeOperand(const QString& line, const QString& search);

// The labels of a block are made local with fnQualifyLabels (assembler/MsmText.h).
// Rewrites the operand references to one variable of a POU ("V", "@V", "#V") into the form the
// build uses outside that POU ("prefix:V", "@prefix:V", "#prefix:V"). Only the references the
// assembler would resolve to the variable change: the name as written (case and all), in the
// first operand of an instruction or among the arguments of a call line, and never the code's
// own registers, conditions or second operands.
void fnQualifyOperands(QStringList& lines, const QString& varName, const QString& prefix);
// Adds n to the number of the first stack operand "*SP[" number "]" of every line.
void fnShiftStackRefs(QStringList& lines, int n);
// True when the line names the given name as an operand (a leading '@' or '#' is ignored).
bool fnCallHasArgName(const QString& line, const QString& name);
// In a CALL_API or CALL_OBJ_FUN line, replaces the search text by the replacement within the
// argument list between "(" and ")" only. The number of replacements.
int fnSplitCallArgs(QString& line, const QString& search, const QString& replacement);
