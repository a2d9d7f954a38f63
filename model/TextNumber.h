#pragma once

#include <QStringView>

#include <cstdint>

// Number reading with the C library's conventions: leading blanks are skipped, an optional sign
// and the leading digits are read, and reading stops at the first unfit character. These never
// depend on the process locale.

// Base-10 integer; 0 when there are no digits. Values beyond 32 bits saturate.
std::int32_t fnTextToInt(QStringView text);
// Base-10 integer in 64 bits (saturating), for range checks of stored values.
std::int64_t fnTextToInt64(QStringView text);
// Floating number ([sign] digits [. digits] [e [sign] digits]); 0.0 when there is none.
double fnTextToDouble(QStringView text);
// Hexadecimal with an optional "0X"/"0x" prefix. False when no hexadecimal digit follows; values
// beyond 32 bits saturate (pbOverflow, when given, says so).
bool fnHexTextToUInt(QStringView text, std::uint32_t& value, bool* pbOverflow = nullptr);
