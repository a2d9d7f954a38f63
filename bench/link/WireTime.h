#pragma once

// The ideal wire time of a block transfer: every byte of every frame at the bits of one
// character, and the RTU silent interval of 3.5 characters after each frame (request and reply).
// Nothing real can beat it, so measured time over it is at least 1 and ideal over measured at
// most 1.

#include <algorithm>

namespace wiretime {

// Bits of one character: start, data, parity, stop.
inline double fnBitsPerChar(int dataBits, bool parity, int stopBits) {
    return 1.0 + dataBits + (parity ? 1.0 : 0.0) + stopBits;
}

// A block write (0xF5) of words in frames of five: the request of 8 + 2n bytes and the 8-byte
// reply, on connector CN4 inside its envelope (start, length, type, reply, two check bytes).
inline double fnBlockWriteSeconds(int words, bool cn4, double bitsPerChar, double bitRate) {
    const double replyBytes = cn4 ? 2.0 + 1.0 + 8.0 + 2.0 : 8.0;
    double chars = 0;
    for (int done = 0; done < words; done += 5) {
        const int n = std::min(5, words - done);
        chars += 8.0 + 2.0 * n + replyBytes + 2 * 3.5;
    }
    return chars * bitsPerChar / bitRate;
}

// Block reads (0xF6) of the given word counts, one request each: the 9-byte request and the
// reply of 8 + 2n bytes, on connector CN4 inside its envelope.
template <typename Counts>
double fnBlockReadSeconds(const Counts& wordsPerRead, bool cn4, double bitsPerChar, double bitRate) {
    double chars = 0;
    for (int n : wordsPerRead)
        chars += 9.0 + 8.0 + 2.0 * n + (cn4 ? 2.0 + 1.0 + 2.0 : 0.0) + 2 * 3.5;
    return chars * bitsPerChar / bitRate;
}

} // namespace wiretime
