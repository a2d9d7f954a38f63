#pragma once

#include "link/HCT_COMM_BASE.h"

#include <vector>

// The link of the drive's connector CN4: requests as plain RTU frames, replies wrapped in the
// 0xFE envelope with its fold and sum check, hunted out of the bytes the requesting thread reads.
// The worker watches the open port for going away.
class CHCT_COMM : public CHCT_COMM_BASE {
public:
    CHCT_COMM() = default;
    // The link over another wire than a serial port of its own (a stand-in of the tests).
    explicit CHCT_COMM(std::unique_ptr<CSerialPort> port) : CHCT_COMM_BASE(std::move(port)) {}
    ~CHCT_COMM() override;

    int fnOpen(int nPort, int nBaudIndex, int nProtocolIndex) override;
    bool fnClose(bool bStopMonitor) override;
    bool fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) override;
    bool fnSetupPort(int nBaudIndex, int nProtocolIndex, int nInQueue, int nOutQueue) override;

    // Takes raw bytes from the port into the envelope hunt; a complete type-0 envelope becomes
    // the reply. Public for the tests of the hunt.
    void fnHuntEnvelopes(const std::uint8_t* data, int n);

protected:
    void fnReaderLoop() override;
    void fnScanReply(const std::uint8_t* data, int n) override { fnHuntEnvelopes(data, n); }
    void fnResetReplyScan() override { m_rx.clear(); }
    // Fails an auto-detection: the text, the link closed.
    bool fnAutoDetectFailed(const QString& stepText);
    // The probe of auto-detection: P3-00 of the wildcard station 255, which answers with the
    // drive's station number.
    bool fnProbeStation(std::uint16_t& value);
    // A read error code that means the port is gone.
    static bool stFnIsFatalError(int err);
    std::vector<std::uint8_t> m_rx; // what the reply search has gathered (under the link's lock)
};
