#pragma once

#include "drivesim/SimDrive.h"
#include "drivesim/SimTermios.h"

#include <cstdio>
#include <string>

// Faults the simulator injects into its replies, for requests number skip .. skip + count - 1
// (counted over the requests addressed to it) and, when function is not negative, only for that
// function code.
struct SimFaults {
    enum Kind { None, NoReply, BadChecksum, Exception, Slow, ShortReply, BadCount } kind = None;
    int exceptionCode = 0;
    int slowMs = 0;
    std::uint64_t skip = 0;
    std::uint64_t count = UINT64_MAX;
    int function = -1;
};

struct SimConfig {
    std::string device;    // empty: open a pseudo-terminal pair
    int baudIndex = 7;     // the drive's configured bit rate
    int protocolIndex = 6; // the drive's configured framing and character format
    bool checkFormat = true;
    bool pace = false;
    SimFaults faults;
    bool envelopeNoise = false;            // a reply envelope of type 1 before each reply
    std::vector<std::uint8_t> replyPrefix; // raw bytes before each reply
    std::string logPath;                   // empty: standard error
};

// Opens the port, prints its path on standard output and serves requests until killed.
int fnSimServe(CSimDrive& drive, const SimConfig& config);
