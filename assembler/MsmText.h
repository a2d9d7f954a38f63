#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Text services on MSM lines ("[label] instruction [operands] [; comment]", fields separated by
// blanks only) and the number-text helpers the operand reader shares with the editors.

// Splits a line into label, instruction, operands and comment (an array of four strings).
// Returns false only without an array.
bool fnSplitMsmLine(const QString& line, QString* pFields);
// Removes the blanks that follow the first ',' when text follows them.
void fnTrimBlanksAfterComma(QString& line);
// True when the line's instruction field, upper-cased, is exactly the mnemonic.
bool fnIsMsmLineOfInst(const QString& line, const QString& mnemonic);
// The text without its "(*" ... "*)" comments (no nesting; an unclosed one runs to the end).
QString fnRemoveBlockComments(const QString& text);
// Makes the labels of a block of MSM lines local to a prefix, line by line: a line that starts
// with a label gets the prefix and the separator in front, unless it already begins with the
// prefix followed by a blank or ':'; the "$" reference of a line gets them right after the "$",
// unless it is qualified already (a ':' before any ';') or it is the task label of a LAUNCH line
// (no ':' at all). The build uses ':' as the separator, a library call's lines '_'.
void fnQualifyLabels(QStringList& lines, const QString& prefix, QChar separator = u':');
// The text after the first ',', "" without one.
QString fnGetTextAfterComma(const QString& operands);
// The task number written after ")@T" on a CALL_API line (0 for a character that is no digit);
// -1 for other lines.
int fnGetCallApiTaskNo(const QString& line);

// Number texts. "Whole text" means: not empty, and a conversion that skips leading blanks
// reads every further character.
bool fnIsNumber(const QString& text);
bool fnParseDecimal(const QString& text, std::int32_t& value);
bool fnParseHex(const QString& text, std::int32_t& value);
bool fnParseDouble(const QString& text, double& value);
std::int32_t fnParseInt(const QString& text);
bool fnParseIntStrict(const QString& text, std::int32_t& value);
bool fnIsIntOutOfRange(const QString& text);
double fnParseReal(const QString& text);
