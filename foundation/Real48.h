#pragma once

#include <cstdint>

// The drive's 48-bit real: a signed 32-bit mantissa (word 0 low, word 1 high) and a signed
// 16-bit exponent; value = mantissa * 2^exponent.
struct REAL48 {
    std::uint16_t w[3] = {0, 0, 0};

    std::int32_t fnMantissa() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(w[0]) |
                                         (static_cast<std::uint32_t>(w[1]) << 16));
    }
    std::int16_t fnExponent() const { return static_cast<std::int16_t>(w[2]); }
    bool operator==(const REAL48& o) const { return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2]; }
};
