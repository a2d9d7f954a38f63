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
