#pragma once

#include <cstddef>
#include <cstdint>

// Fixed values that the tool and the drive must agree on and that nothing else fixes: the codes
// written into P2-08 and the filler of the machine-key block. Defined once here; the command set,
// the key dialog and the drive simulator all take them from this header.
namespace DriveCodes {

// P2-08 (register 0x0210) codes. Each is non-zero and differs from the others.
inline constexpr std::uint16_t RUN_CONTROL_CODE = 0x1E5A;   // run control (P5-01) accessible
inline constexpr std::uint16_t UNLOCK_FIRST_CODE = 0x3C69;  // hidden parameters, first of the pair
inline constexpr std::uint16_t UNLOCK_SECOND_CODE = 0x5A17; // hidden parameters, second of the pair
inline constexpr std::uint16_t IDENTITY_CODE = 0x7B2D;      // extra version word of series-8 drives

// The machine key block: 10 bytes, the key's narrow characters followed by a filler that gives
// each byte position after the text its own value. A 10-byte key has no filler.
inline constexpr std::size_t KEY_BLOCK_BYTES = 10;
inline constexpr std::size_t KEY_BLOCK_WORDS = 5;
inline constexpr std::uint8_t KEY_FILLER[KEY_BLOCK_BYTES] = {0xA7, 0x3E, 0xC5, 0x58, 0x91,
                                                             0x2B, 0xD4, 0x6F, 0x0C, 0xB9};

// The default machine key: the key of a new drive and what an empty key stands for; a program
// sent with it goes unscrambled. The tool reads it through a setting with this default
// (MachineKeySetting.h); the simulator takes it as its starting key.
inline constexpr const char* DEFAULT_MACHINE_KEY = "5821";

// Builds the five key words (little-endian byte pairs) from the key's narrow bytes. False, with
// the words untouched, when the key is longer than the block.
inline bool fnMakeKeyBlock(const char* key, std::size_t length, std::uint16_t words[KEY_BLOCK_WORDS]) {
    if (length > KEY_BLOCK_BYTES)
        return false;
    std::uint8_t bytes[KEY_BLOCK_BYTES];
    for (std::size_t i = 0; i < KEY_BLOCK_BYTES; ++i)
        bytes[i] = i < length ? static_cast<std::uint8_t>(key[i]) : KEY_FILLER[i];
    for (std::size_t i = 0; i < KEY_BLOCK_WORDS; ++i)
        words[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return true;
}

} // namespace DriveCodes
