#pragma once

// Checksums and frame helpers of the simulated drive. Written on their own, apart from the
// tool's link code, so that a fault in one cannot hide the same fault in the other.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simwire {

using Bytes = std::vector<std::uint8_t>;

// Modbus CRC-16 (reflected polynomial 0xA001, start 0xFFFF).
std::uint16_t crc16(const std::uint8_t* p, std::size_t n);
// Appends the CRC-16, low byte first.
void appendCrc16(Bytes& frame);
bool crc16Ok(const Bytes& frame);

// Modbus ASCII LRC: two's complement of the 8-bit sum.
std::uint8_t lrc(const std::uint8_t* p, std::size_t n);

// ":" + upper-case hex of the bytes + LRC + "\r\n".
std::string asciiFrame(const Bytes& body);
// Decodes the text between ":" and "\r\n" (LRC included) into bytes; false on a bad digit
// or an odd digit count. The LRC byte is the last byte of the result.
bool asciiDecode(const std::string& text, Bytes& out);

// IEEE 802.3 CRC-32 (reflected 0xEDB88320, start and final XOR 0xFFFFFFFF).
std::uint32_t crc32(const std::uint8_t* p, std::size_t n);

// The reply envelope of connector CN4: 0xFE, length, type, data, fold check, sum check.
Bytes wrapCn4(std::uint8_t type, const Bytes& data);
// The reply envelope of the Q7 drive: 0xFE, length, type, count, data, CRC-32 (low byte first).
Bytes wrapQ7(std::uint8_t type, const Bytes& data);

std::string hex(const std::uint8_t* p, std::size_t n);
inline std::string hex(const Bytes& b) {
    return hex(b.data(), b.size());
}

} // namespace simwire
