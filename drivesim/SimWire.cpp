/*
 * Computes the simulated drive's checksums and builds its frames: a CRC-16 for RTU frames, an LRC
 * for ASCII frames, hex encoding and decoding, a CRC-32, and two reply envelopes. asciiFrame
 * builds on hex and lrc, crc16Ok and appendCrc16 share crc16, and wrapQ7 uses crc32. Every
 * function works only on its arguments; none keeps state between calls.
 */
#include "drivesim/SimWire.h"

#include <cstdio>

namespace simwire {

// Each byte is XORed into the low byte, then eight right shifts follow, each XORing in 0xA001 when
// the bit shifted out was 1. Empty input returns 0xFFFF.
std::uint16_t crc16(const std::uint8_t* p, std::size_t n) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

void appendCrc16(Bytes& frame) {
    const std::uint16_t c = crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(c & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(c >> 8));
}

bool crc16Ok(const Bytes& frame) {
    // At least one byte besides the two CRC bytes is required.
    if (frame.size() < 3)
        return false;
    const std::size_t n = frame.size() - 2;
    const std::uint16_t c = crc16(frame.data(), n);
    // The low byte is compared first, in the same order appendCrc16 writes it.
    return frame[n] == (c & 0xFF) && frame[n + 1] == (c >> 8);
}

std::uint8_t lrc(const std::uint8_t* p, std::size_t n) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum = static_cast<std::uint8_t>(sum + p[i]);
    // Negating the 8-bit sum makes the body plus the LRC add up to 0 modulo 256; for example,
    // bytes 01 03 sum to 04, giving an LRC of FC.
    return static_cast<std::uint8_t>(-sum);
}

std::string asciiFrame(const Bytes& body) {
    std::string s = ":";
    s += hex(body.data(), body.size());
    char buf[4];
    // The buffer holds two hex digits plus the terminating NUL.
    std::snprintf(buf, sizeof buf, "%02X", lrc(body.data(), body.size()));
    s += buf;
    s += "\r\n";
    return s;
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// On failure, out keeps the bytes decoded before the bad pair. The odd-length check comes before
// the loop so that text[i + 1] is always in range.
bool asciiDecode(const std::string& text, Bytes& out) {
    out.clear();
    if (text.size() % 2)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return true;
}

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    // The final inversion means empty input yields 0.
    return ~crc;
}

Bytes wrapCn4(std::uint8_t type, const Bytes& data) {
    Bytes e;
    e.push_back(0xFE);
    // The length counts the data plus the type, fold and sum bytes, but not 0xFE or the length
    // byte itself; for example, 2 data bytes give length 5 in a 7-byte envelope.
    e.push_back(static_cast<std::uint8_t>(data.size() + 3));
    e.push_back(type);
    e.insert(e.end(), data.begin(), data.end());
    std::uint8_t fold = 0xFF;
    std::uint8_t sum = 0;
    // Both checks start at the type byte (index 2). The fold check XORs in each byte and then
    // shifts right once.
    for (std::size_t i = 2; i < e.size(); ++i) {
        fold = static_cast<std::uint8_t>((fold ^ e[i]) >> 1);
        sum = static_cast<std::uint8_t>(sum + e[i]);
    }
    e.push_back(fold);
    e.push_back(sum);
    return e;
}

Bytes wrapQ7(std::uint8_t type, const Bytes& data) {
    Bytes e;
    e.reserve(data.size() + 8);
    e.push_back(0xFE);
    // The length counts the data plus the type, the count and the four CRC bytes; the count byte
    // repeats the data size.
    e.push_back(static_cast<std::uint8_t>(data.size() + 6));
    e.push_back(type);
    e.push_back(static_cast<std::uint8_t>(data.size()));
    e.insert(e.end(), data.begin(), data.end());
    // The CRC covers every byte so far, including 0xFE and the length byte.
    const std::uint32_t c = crc32(e.data(), e.size());
    for (int i = 0; i < 4; ++i)
        e.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    return e;
}

std::string hex(const std::uint8_t* p, std::size_t n) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // The high nibble is written first, in upper case.
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

} // namespace simwire
