#pragma once

// The one check of a value typed for the drive, whatever window it is typed in: a text is taken
// only when it is exactly a value of its type and inside its range, and a refusal names the
// text, the type and the range (from the language tables).

#include <QString>

#include <cstdint>

// A set value checked against its type: what goes into the drive.
struct stSetValue {
    // The words of the value, low word first: BOOL 0 or 1 in word 0, INT one word, DINT two,
    // REAL48 three, a raw word one.
    std::uint16_t w[3] = {0, 0, 0};
    int nWords = 0;
    std::int32_t fnDint() const {
        return static_cast<std::int32_t>(w[0] | (static_cast<std::uint32_t>(w[1]) << 16));
    }
};
// The one check of a value typed for the drive, whatever window it is typed in. The text must be
// exactly a value of the type ("BOOL", "INT", "DINT", "REAL48", or empty for one raw word) and
// inside its range: BOOL takes TRUE, FALSE, ON, OFF, 1 and 0 in any case; INT and DINT a whole
// decimal number, or "0x" and at most as many hexadecimal digits as the type has (4 for INT, 8 for
// DINT) standing for the type's bit pattern, as the watch list shows it (0xFFFF is -1 of an INT); a
// hexadecimal text wider than its type is refused as such; REAL48 a finite number of at most kReal48Max in
// size; a raw word four hexadecimal digits (0X may lead). Anything else is refused, and pWhy says the text,
// the type and its range.
inline constexpr double kReal48Max = 1e38;
bool fnParseSetValue(const QString& type, const QString& text, stSetValue& value, QString* pWhy = nullptr);
// A whole number as typed: decimal with an optional sign or, with hexDigits above 0, "0X" (any
// case) and one to hexDigits hexadecimal digits, standing for the value of its digits; nothing
// else may come with it. False when the text is none or its value lies outside min..max.
bool fnParseWholeNumber(const QString& text, long long min, long long max, int hexDigits, long long& value);
// Whether a text is a "0X" number (any case), which stands for a bit pattern.
bool fnIsHexText(const QString& text);
// Whether a text is "0X" with more than hexDigits hexadecimal digits: wider than the value it is
// typed for, which is refused, never cut.
bool fnHexTooWide(const QString& text, int hexDigits);
// The refusal of such a text: what it was typed for (a type, a register) and how many digits fit.
QString fnHexTooWideText(const QString& text, const QString& what, int hexDigits);
// The texts of a BOOL the check takes.
bool fnParseBool(const QString& text, bool& bValue);
