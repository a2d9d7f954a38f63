#include "assembler/core/MsmAsmText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <locale.h>
#include <stdlib.h>

namespace msmasm {

namespace {

// The code point that starts at p (at most n bytes); its length in *pLen. A malformed
// sequence reads as one byte of U+FFFD.
char32_t fnDecode(const unsigned char* p, std::size_t n, int* pLen) {
    const unsigned char c = p[0];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || static_cast<std::size_t>(len) > n) {
        *pLen = 1;
        return 0xFFFD;
    }
    char32_t u = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            *pLen = 1;
            return 0xFFFD;
        }
        u = (u << 6) | (p[i] & 0x3F);
    }
    *pLen = len;
    return u;
}

// White space as the product's text type has it: the C blanks and line ends, U+0085 and the
// Unicode separators (Zs, Zl, Zp).
bool fnIsSpace(char32_t u) {
    if (u == 0x20 || (u >= 0x09 && u <= 0x0D))
        return true;
    if (u < 0x80)
        return false;
    return u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 ||
           u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

bool fnStartsWith0x(const std::string& text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

double fnCStrToDouble(const char* text, char** pEnd) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text, pEnd, cLocale);
}

// Reads an unsigned integer as a 32-bit strtoul does: leading blanks and one sign are taken, a
// minus negates the value modulo 2^32, and a magnitude beyond 32 bits reads as 0xFFFFFFFF.
std::uint32_t fnReadUnsigned32(const char* text, int base, const char** pEnd) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    *pEnd = text;
    if (*p == '+' || *p == '-' || *p == ' ' || (*p >= '\t' && *p <= '\r'))
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, &end, base);
    if (end == p)
        return 0;
    *pEnd = end;
    if (errno == ERANGE || magnitude > 0xFFFFFFFFULL)
        return 0xFFFFFFFFu;
    const auto v = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - v : v;
}

// A text of an optional minus and one to nine decimal digits, the most common operand value:
// its value without a conversion (each conversion below reads such a text to the same value).
bool fnSmallDecimal(const std::string& text, std::int32_t& value) {
    const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t n = text.size() - from;
    if (n == 0 || n > 9)
        return false;
    std::int32_t v = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = from ? -v : v;
    return true;
}

std::int32_t fnClamp32(long long v) {
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(v);
}

} // namespace

std::string_view fnTrimmed(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // Most texts start and end with a printable ASCII character: nothing to trim.
    if (text.empty() ||
        (p[0] > 0x20 && p[0] < 0x80 && p[text.size() - 1] > 0x20 && p[text.size() - 1] < 0x80))
        return text;
    std::size_t from = 0, to = text.size();
    while (from < to) {
        if (p[from] < 0x80) {
            if (!fnIsSpace(p[from]))
                break;
            ++from;
            continue;
        }
        int len = 1;
        if (!fnIsSpace(fnDecode(p + from, to - from, &len)))
            break;
        from += static_cast<std::size_t>(len);
    }
    while (to > from) {
        if (p[to - 1] < 0x80) {
            if (!fnIsSpace(p[to - 1]))
                break;
            --to;
            continue;
        }
        // The start of the last sequence: back over at most three continuation bytes.
        std::size_t start = to - 1;
        while (start > from && to - start < 4 && (p[start] & 0xC0) == 0x80)
            --start;
        int len = 1;
        const char32_t u = fnDecode(p + start, to - start, &len);
        if (start + static_cast<std::size_t>(len) != to || !fnIsSpace(u))
            break;
        to = start;
    }
    return text.substr(from, to - from);
}

std::size_t fnUtf16Length(std::string_view text) {
    std::size_t n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        int len = 1;
        const char32_t u = p[i] < 0x80 ? p[i] : fnDecode(p + i, text.size() - i, &len);
        n += u > 0xFFFF ? 2 : 1;
        i += static_cast<std::size_t>(len);
    }
    return n;
}

bool fnIsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

void fnAsciiUpper(std::string_view text, std::string& out) {
    out.assign(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

bool fnHasAsciiLower(std::string_view text) {
    for (char c : text)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

// --- number texts -------------------------------------------------------------------------

bool fnParseDecimal(const std::string& text, std::int32_t& value) {
    if (fnSmallDecimal(text, value))
        return true;
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0')
        return false;
    value = fnClamp32(v);
    return true;
}

bool fnParseHex(const std::string& text, std::int32_t& value) {
    if (text.empty())
        return false;
    const char* end = nullptr;
    const std::uint32_t v = fnReadUnsigned32(text.c_str(), 16, &end);
    if (end == text.c_str() || *end != '\0')
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool fnParseDouble(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = fnCStrToDouble(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0')
        return false;
    value = v;
    return true;
}

bool fnIsNumber(const std::string& text) {
    // Names are by far the most common operands: a first character that no conversion
    // accepts settles it without converting.
    if (text.empty())
        return false;
    const char first = text[0];
    if (!((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.' || first == ' ' ||
          first == '\t'))
        return false;
    bool hasHexLetter = false;
    for (char c : text) {
        if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
            hasHexLetter = true;
            break;
        }
    }
    if (hasHexLetter && !(text.size() > 1 && fnStartsWith0x(text)))
        return false;
    std::int32_t i;
    double d;
    return fnParseDecimal(text, i) || fnParseHex(text, i) || fnParseDouble(text, d);
}

std::int32_t fnParseInt(const std::string& text) {
    if (std::int32_t v = 0; fnSmallDecimal(text, v))
        return v;
    if (fnStartsWith0x(text))
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::strtoull(text.c_str(), nullptr, 16)));
    return static_cast<std::int32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

bool fnParseIntStrict(const std::string& text, std::int32_t& value) {
    if (fnSmallDecimal(text, value))
        return true;
    const char* end = nullptr;
    value = static_cast<std::int32_t>(fnReadUnsigned32(text.c_str(), fnStartsWith0x(text) ? 16 : 10, &end));
    return *end == '\0';
}

bool fnIsIntOutOfRange(const std::string& text) {
    if (std::int32_t v = 0; fnSmallDecimal(text, v))
        return false;
    if (fnStartsWith0x(text))
        return fnUtf16Length(text) > 10;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return errno == ERANGE || v > INT_MAX || v < INT_MIN;
}

double fnParseReal(const std::string& text) {
    return fnCStrToDouble(text.c_str(), nullptr);
}

} // namespace msmasm
