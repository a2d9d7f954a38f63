#pragma once

#include "link/HCT_COMM.h"

// The link of the drive's connector CN3: plain Modbus RTU or ASCII, every reply read on the
// calling thread under the link's lock. Its worker only sleeps.
class CHCT_COMM_NORMAL : public CHCT_COMM {
public:
    CHCT_COMM_NORMAL() = default;
    // The link over another wire than a serial port of its own (a stand-in of the tests).
    explicit CHCT_COMM_NORMAL(std::unique_ptr<CSerialPort> port) : CHCT_COMM(std::move(port)) {}
    ~CHCT_COMM_NORMAL() override;

    bool fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) override;

protected:
    int fnReplyWay() const override;
    // The synchronous exchange: write (refused: "Comm port Sending Error !"), then read the
    // expected bytes with the read repeats.
    bool fnRtuExchange(const QByteArray& request, int expected, const replies::CWayRule& rule,
                       QByteArray& reply, QString& failure) override;
    bool fnRtuSendOnly(const QByteArray& request) override;
    bool fnRepliesSearched() const override { return false; }
    void fnReaderLoop() override;
};
