#pragma once

#include "drivesim/SimDrive.h"
#include "drivesim/SimTermios.h"

#include <cstdio>
#include <string>

// Faults the simulator injects into its replies, for requests number skip .. skip + count - 1
// (counted over the requests addressed to it) and, when function is not negative, only for that
// function code.
struct SimFaults {
    // Vanish: the drive leaves the line at the request (the port is gone for the tool).
    // OtherArea: a block function's reply names another area (otherArea) than its request.
    enum Kind {
        None,
        NoReply,
        BadChecksum,
        Exception,
        Slow,
        ShortReply,
        BadCount,
        Vanish,
        OtherArea
    } kind = None;
    int exceptionCode = 0;
    int otherArea = 0;
    int slowMs = 0;
    std::uint64_t skip = 0;
    std::uint64_t count = UINT64_MAX;
    int function = -1;
    // The function code and the first data bytes a request must have to be hit (empty: any).
    std::vector<std::uint8_t> match;
};

struct SimConfig {
    std::string device;    // empty: open a pseudo-terminal pair
    int baudIndex = 7;     // the drive's configured bit rate
    int protocolIndex = 6; // the drive's configured framing and character format
    bool checkFormat = true;
    bool pace = false;
    // A fixed delay before each reply, as the latency timer of a USB serial adapter adds (ms).
    int latencyMs = 0;
    // One late reply: the reply to request number lateRequest (0-based, counted like the faults)
    // is sent lateMs late; requests that arrive meanwhile are answered after it, in order, as a
    // drive answers its queue. lateRequest < 0: none.
    long long lateRequest = -1;
    int lateMs = 0;
    SimFaults faults;
    bool envelopeNoise = false;            // a reply envelope of type 1 before each reply
    std::vector<std::uint8_t> replyPrefix; // raw bytes before each reply
    std::string logPath;                   // empty: standard error
};

// Opens the port, prints its path on standard output and serves requests until killed.
int fnSimServe(CSimDrive& drive, const SimConfig& config);
