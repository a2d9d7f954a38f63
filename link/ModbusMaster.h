#pragma once

#include <QString>

#include <cstdint>

// The link through which everything reaches one drive: the standard Modbus register functions
// (0x03, 0x06, 0x10) and the drive's own functions (0x67 identity, 0xF0 configuration read,
// 0xF5 block write, 0xF6 block read).
//
// Failure convention: every request returns false on failure and leaves the failure text in
// fnGetLastError() (see the texts in SerialFrames.h), with these exceptions: a failed block read
// leaves the last error as it was; a block write of an envelope link (successful or not) and a
// failed write of registers in RTU framing leave a transfer log ("CMD : ...", "IN  : ...").
// In ASCII framing the block functions refuse with a text and send nothing, and the identity
// read fails without changing the last error.
//
// The last error is kept per calling thread: a thread reads the text of its own last failure,
// never one that another thread's request left on the same link.
//
// Each request holds the link's lock for its whole exchange (up to three tries), so requests
// from several threads never interleave on the wire. Sequences of requests are not atomic. A
// reply is taken only when it answers the request just sent (station, function code, and the
// register and value or count of a write echo); after a time-out, a reply is taken only when no
// earlier request could have been given it (see link/README.md, "After a time-out"), so a late
// answer never passes for a later request's.
//
// Limits the caller keeps: a read of registers at most 10 words, a configuration read at most
// 16 words (both are refused with a text otherwise); a write of registers at most 45 words in
// RTU framing and 19 in ASCII framing; a single block chunk at most 46 words.
class IModbusMaster {
public:
    // Process-wide event numbers of the link (kept as the window message numbers).
    static constexpr int WM_COMM_FATAL = 1485;

    virtual ~IModbusMaster() = default;

    // 0x06: writes one register and waits for the echo.
    virtual bool fnWriteReg(std::uint8_t station, std::uint16_t reg, std::uint16_t value) = 0;
    // 0x10: writes count registers from words.
    virtual bool fnWriteRegs(std::uint8_t station, std::uint16_t reg, int count,
                             const std::uint16_t* words) = 0;
    // 0x03: reads count (1..10) registers into words.
    virtual bool fnReadRegs(std::uint8_t station, std::uint16_t reg, int count, std::uint16_t* words) = 0;
    // 0xF5 in frames of 5 words at indexes 0, 5, 10, ...; stops at the first failed frame.
    virtual bool fnDownloadBlock(std::uint8_t station, std::uint8_t area, int count,
                                 const std::uint16_t* words) = 0;
    // 0xF5: one frame of count words at the word index.
    virtual bool fnDownloadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                                 const std::uint16_t* words) = 0;
    // 0xF5 of a command that acts on the drive (a step): sent exactly once. A lost reply is not
    // answered by sending it again, as the drive may have done it; the caller reads the drive's
    // state back. Links that never repeat a request need not override it.
    virtual bool fnSendCommandChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                                    const std::uint16_t* words) {
        return fnDownloadChunk(station, area, index, count, words);
    }
    // As fnDownloadBlock with the indexes counted from startIndex.
    virtual bool fnDownloadBlockAt(std::uint8_t station, std::uint8_t area, int count,
                                   const std::uint16_t* words, std::uint16_t startIndex) = 0;
    // 0xF6: one read of count words at the word index.
    virtual bool fnUploadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                               std::uint16_t* words) = 0;
    // 0xF0: asks for 16 configuration words at the address and returns the first count (<= 16).
    virtual bool fnReadCfg(std::uint8_t station, std::uint16_t address, int count, std::uint16_t* words) = 0;
    // 0x67: the three identity words (family, series, type).
    virtual bool fnReadDevId(std::uint8_t station, std::uint16_t* family, std::uint16_t* series,
                             std::uint16_t* type) = 0;
    virtual QString fnGetLastError() const = 0;
    // What the last failed request of the calling thread got: an answer (a refusal, or a reply
    // that failed its checks: a drive that refuses is still answering), nothing at all from the
    // drive (no reply in time), or nothing because the port itself failed.
    enum EFailure { kAnswered = 0, kUnanswered = 1, kPortFailed = 2 };
    virtual EFailure fnLastFailure() const { return kAnswered; }
    bool fnLastRequestUnanswered() const { return fnLastFailure() == kUnanswered; }
    bool fnLastRequestPortFailed() const { return fnLastFailure() == kPortFailed; }

    // Opens COM port number nPort (mapped to a device path, see ComPortPaths.h) with a baud index
    // and a protocol index. 0 when the port cannot be opened, otherwise 1.
    virtual int fnOpen(int nPort, int nBaudIndex, int nProtocolIndex) = 0;
    // Closes the port; with bStopMonitor first stops the monitor reader (`stThreadSlot::kMonitorSlot`). True.
    virtual bool fnClose(bool bStopMonitor) = 0;
    // Finds the drive on the port: station out, baud and protocol indexes in/out. Always leaves
    // the link closed.
    virtual bool fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) = 0;
    // Sets bit rate, character format, queues and time-outs of the open port.
    virtual bool fnSetupPort(int nBaudIndex, int nProtocolIndex, int nInQueue, int nOutQueue) = 0;

    // While on (for the calling thread), each request is a clean-up that closes what a failed
    // operation opened (the hidden parameters locked again): it gets all its tries, and waits
    // for the answers the drive still owes up to the late-answer time, even right after a
    // request that got nothing at all.
    virtual void fnSetCleanUp(bool /*bOn*/) {}
};

// The requests of a clean-up, for the scope's life (IModbusMaster::fnSetCleanUp).
class CLinkCleanUpScope {
public:
    explicit CLinkCleanUpScope(IModbusMaster* pLink) : m_pLink(pLink) {
        if (m_pLink)
            m_pLink->fnSetCleanUp(true);
    }
    ~CLinkCleanUpScope() {
        if (m_pLink)
            m_pLink->fnSetCleanUp(false);
    }
    CLinkCleanUpScope(const CLinkCleanUpScope&) = delete;
    CLinkCleanUpScope& operator=(const CLinkCleanUpScope&) = delete;

private:
    IModbusMaster* m_pLink;
};
