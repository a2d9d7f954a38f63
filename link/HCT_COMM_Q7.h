#pragma once

#include "link/HCT_COMM.h"

// The link of the Q7 drive model: always 2 Mbit/s, replies in the 0xFE envelope with a CRC-32
// check byte, scanned out of the byte stream the requesting thread reads.
class CHCT_COMM_Q7 : public CHCT_COMM {
public:
    static constexpr int kBaudIndex = 501;

    CHCT_COMM_Q7() = default;
    // The link over another wire than a serial port of its own (a stand-in of the tests).
    explicit CHCT_COMM_Q7(std::unique_ptr<CSerialPort> port) : CHCT_COMM(std::move(port)) {}
    ~CHCT_COMM_Q7() override;

    // The baud index argument is ignored: always 2 Mbit/s.
    int fnOpen(int nPort, int nBaudIndex, int nProtocolIndex) override;
    bool fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) override;
    bool fnSetupPort(int nBaudIndex, int nProtocolIndex, int nInQueue, int nOutQueue) override;

    // Scans raw bytes for envelopes; public for the tests of the scan.
    void fnScanStream(const std::uint8_t* data, int n);

    // What the scan keeps of an incomplete envelope, at most.
    static constexpr int kKeepMax = 25000;

protected:
    void fnScanReply(const std::uint8_t* data, int n) override { fnScanStream(data, n); }
};
