#pragma once

// Text services of the assembler's engine on UTF-8 text: blanks as the product's text type
// sees them, and the number texts of the operands.

#include <cstdint>
#include <string>
#include <string_view>

namespace msmasm {

// The text without the white space at either end (blanks, tabs, line ends and the Unicode
// separators).
std::string_view fnTrimmed(std::string_view text);
// The length of the text in UTF-16 code units.
std::size_t fnUtf16Length(std::string_view text);
bool fnIsAscii(std::string_view text);
// The text with its ASCII letters upper-cased.
void fnAsciiUpper(std::string_view text, std::string& out);
bool fnHasAsciiLower(std::string_view text);

// Number texts. "Whole text" means: not empty, and a conversion that skips leading blanks
// reads every further character. The texts are read as the C conversions read them.
bool fnIsNumber(const std::string& text);
bool fnParseDecimal(const std::string& text, std::int32_t& value);
bool fnParseHex(const std::string& text, std::int32_t& value);
bool fnParseDouble(const std::string& text, double& value);
std::int32_t fnParseInt(const std::string& text);
bool fnParseIntStrict(const std::string& text, std::int32_t& value);
bool fnIsIntOutOfRange(const std::string& text);
double fnParseReal(const std::string& text);

} // namespace msmasm
