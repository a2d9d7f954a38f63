#pragma once

// What the simulated drive reads of a serial port's settings, and the character formats and
// bit rates it can be configured with.

#include <cstdint>

struct SimCharFormat {
    bool rtu = true;
    int dataBits = 8;
    // 0 none, 1 odd, 2 even
    int parity = 0;
    int stopBits = 2;
};

// The drive's own tables: protocol index -> framing and character format, baud index -> bit/s.
SimCharFormat fnSimProtocolFormat(int protocolIndex);
std::uint32_t fnSimBaudRate(int baudIndex);

struct SimPortSettings {
    bool ok = false;
    std::uint32_t bitRate = 0;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
};

// Reads the port's current bit rate and character format (custom rates included).
SimPortSettings fnSimReadPortSettings(int fd);
// Puts the port into raw mode with the given rate and format (used on the simulator's own side
// of a pseudo-terminal before any client configures it).
bool fnSimSetPortSettings(int fd, std::uint32_t bitRate, const SimCharFormat& format);
