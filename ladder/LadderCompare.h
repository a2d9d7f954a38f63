#pragma once

#include <QString>

// The operators of a compare box. A compare head keeps its comparison in two forms: bytes 3-4
// hold the instruction index of the comparison's LD form (69 "LD=" ... 92 "DLD>=", 105 "LD&" ...
// 110 "DLD^"), which the compiler and the operand masks read; bytes 5-6 hold the editor's
// operator number 0 to 17, by which the view draws the operator. This table is the one place
// that ties the two together.

inline constexpr int kCompareOperatorCount = 18;

// The comparisons' blocks of the instruction table: the arithmetic ones (word, then double word,
// each in its LD, AND and OR forms), then the bitwise ones.
inline constexpr int kInstCompareFirst = 69;
inline constexpr int kInstCompareLast = 104;
inline constexpr int kInstBitCompareFirst = 105;
inline constexpr int kInstBitCompareLast = 122;

// Forms of a comparison as a condition: load, and, or.
enum E_COMPARE_FORM { CMP_FORM_LD = 0, CMP_FORM_AND = 1, CMP_FORM_OR = 2 };

// The operator text of an operator number ("=", ">", ... "D&", "D|"); "" outside 0 to 17.
QString fnGetCompareOperatorText(int op);
// The instruction index of the LD form of an operator number; -1 outside 0 to 17.
int fnGetCompareInstId(int op);
// The operator number of an instruction index of any form (LD, AND or OR); -1 when the index is
// no comparison.
int fnGetCompareOperator(int instId);
// The instruction index of the comparison in the given form (LD, AND, OR); -1 when the index is
// no comparison or the form is unknown.
int fnGetCompareFormInstId(int instId, int form);
// Whether the comparison is one of the twelve arithmetic ones (=, >, <, <>, <=, >=, word or
// double word), the only ones the ladder compiler turns into code.
bool fnIsArithmeticCompare(int instId);
