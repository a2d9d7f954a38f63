#pragma once

// What every serial link shares: the retry wrappers, the ASCII request bodies, one RTU request
// body per function (the exchange by the way the link reads its replies, the reply searched out
// of the byte stream here; the checks and texts from the reply table, ReplyChecks.h), the port,
// the worker and the lock.
//
// Every exchange runs on the requesting thread, under the link's lock: it writes the request and
// waits for the reply on the port itself. Handing either to another thread would cost each
// request that thread's wake-up, which on a busy machine takes longer than the bytes on the line.
// The worker takes no part in an exchange: at most it watches the open port for going away.

#include "link/ModbusMaster.h"
#include "link/SerialPort.h"
#include "link/ThreadTexts.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CDevInfo;
namespace replies {
struct CWayRule;
}

class CHCT_COMM_BASE : public IModbusMaster {
public:
    static constexpr std::int32_t kStatePark = 0;
    static constexpr std::int32_t kStateRun = 10;
    static constexpr std::int32_t kStateEnd = 20;

    CHCT_COMM_BASE();
    ~CHCT_COMM_BASE() override;
    CHCT_COMM_BASE(const CHCT_COMM_BASE&) = delete;
    CHCT_COMM_BASE& operator=(const CHCT_COMM_BASE&) = delete;

    bool fnWriteReg(std::uint8_t station, std::uint16_t reg, std::uint16_t value) override;
    bool fnWriteRegs(std::uint8_t station, std::uint16_t reg, int count, const std::uint16_t* words) override;
    bool fnReadRegs(std::uint8_t station, std::uint16_t reg, int count, std::uint16_t* words) override;
    bool fnDownloadBlock(std::uint8_t station, std::uint8_t area, int count,
                         const std::uint16_t* words) override;
    bool fnDownloadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                         const std::uint16_t* words) override;
    bool fnSendCommandChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                            const std::uint16_t* words) override;
    bool fnDownloadBlockAt(std::uint8_t station, std::uint8_t area, int count, const std::uint16_t* words,
                           std::uint16_t startIndex) override;
    bool fnUploadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                       std::uint16_t* words) override;
    bool fnReadCfg(std::uint8_t station, std::uint16_t address, int count, std::uint16_t* words) override;
    bool fnReadDevId(std::uint8_t station, std::uint16_t* family, std::uint16_t* series,
                     std::uint16_t* type) override;
    QString fnGetLastError() const override;

    bool fnIsOpen() const { return m_bOpen.load(); }
    bool fnIsRtu() const { return m_bRtu; }
    int fnGetBaudIndex() const { return m_nBaudIndex; }
    int fnGetProtocolIndex() const { return m_nProtocolIndex; }
    std::int32_t fnGetWorkerState() const { return m_nState.load(); }
    int fnGetReadRepeats() const { return m_nReadRepeats; }
    unsigned fnGetReplyWait() const { return m_nReplyWait; }

protected:
    // The body that the link's worker runs while the link is open.
    virtual void fnReaderLoop() = 0;

    // The RTU bodies, one per function.
    virtual bool _fnRtuReadRegs(std::uint8_t st, std::uint16_t reg, int count, std::uint16_t* words);
    virtual bool _fnRtuWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value, bool bWait);
    virtual bool _fnRtuWriteRegs(std::uint8_t st, std::uint16_t reg, int count, const std::uint16_t* words);
    // 0x67 into the three identity words of a record (family, series, type).
    virtual bool _fnRtuReadDevIdRec(std::uint8_t st, CDevInfo& info);
    virtual bool _fnRtuReadDevId(std::uint8_t st, std::uint16_t* family, std::uint16_t* series,
                                 std::uint16_t* type);
    virtual bool _fnRtuReadCfg(std::uint8_t st, std::uint16_t address, int count, std::uint16_t* words);
    virtual bool _fnRtuDownloadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                                     const std::uint16_t* words);
    virtual bool _fnRtuUploadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                                   std::uint16_t* words);

    // The way the link reads RTU replies (replies::ENVELOPE or replies::PLAIN): which texts and
    // failure rules of the reply table apply.
    virtual int fnReplyWay() const { return 0; }
    // Sends an RTU request and gives back the bytes that came for it: the reply searched out of
    // the stream here (fnScanReply), the plain frame in the plain link. false with the failure
    // text (possibly empty) when the exchange itself failed.
    virtual bool fnRtuExchange(const QByteArray& request, int expected, const replies::CWayRule& rule,
                               QByteArray& reply, QString& failure);
    // Sends an RTU request without waiting for its reply.
    virtual bool fnRtuSendOnly(const QByteArray& request);
    // One RTU request of count words: the exchange, the checks of the reply table and what a
    // failure leaves (text, transfer log, purge), all under the lock.
    bool fnRtuRequest(const QByteArray& request, int count, QByteArray& reply);

    bool _fnAsciiReadRegs(std::uint8_t st, std::uint16_t reg, int count, std::uint16_t* words);
    bool _fnAsciiWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value);
    bool _fnAsciiWriteRegs(std::uint8_t st, std::uint16_t reg, int count, const std::uint16_t* words);
    bool _fnAsciiReadCfg(std::uint8_t st, std::uint16_t address, int count, std::uint16_t* words);

    void fnSetLastError(const QString& text);
    // A failed body: the text (a null one leaves the last error as it is), the port purged.
    // Always false.
    bool fnFailAndPurge(const char* text);
    // true, with the text as the last error, when a read asks for more than max words.
    bool fnCountExceeds(int count, int max, const char* text);

    // Opens the port of the COM number and sets it up; the open step shared by the links.
    int fnOpenPort(int nPort, int nBaudIndex, int nProtocolIndex, int nInQueue, int nOutQueue);
    // While it lives, an open whose set-up fails keeps the port open without starting the reader
    // and reports 1: auto-detection retries the set-up itself. Otherwise such an open closes the
    // port again and fails.
    struct CDetectScope {
        explicit CDetectScope(CHCT_COMM_BASE& link) : m_link(link) { m_link.m_bKeepFailedSetup = true; }
        ~CDetectScope() { m_link.m_bKeepFailedSetup = false; }
        CDetectScope(const CDetectScope&) = delete;
        CDetectScope& operator=(const CDetectScope&) = delete;
        CHCT_COMM_BASE& m_link;
    };
    // Auto-detection after a set-up that succeeded on a port opened with a failed one: the reader
    // starts now.
    void fnStartReaderIfParked();
    // Port set-up shared by the links; the Q7 link passes its own reply wait and read time-outs.
    bool fnSetupPortWith(int nBaudIndex, int nProtocolIndex, int nReadTotalMs, int nReadIntervalMs,
                         unsigned nReplyWait);
    // Closes the port and parks the worker (the close sequence).
    bool fnCloseSequence(bool bStopMonitor);

    // Sends the request and reads the port until the reply search (fnScanReply) has delivered
    // the reply that answers it (a reply to another request is dropped); the reply is copied
    // out. false with the send text when the write fails, or with noReplyText when no answer
    // comes.
    bool fnScanExchange(const QByteArray& request, const char* noReplyText, QByteArray& reply);
    // The link's reply search: takes bytes as they come from the port and delivers a complete
    // reply through fnDeliverReply.
    virtual void fnScanReply(const std::uint8_t* /*data*/, int /*n*/) {}
    // Forgets what the reply search has gathered (a new request is on its way).
    virtual void fnResetReplyScan() {}
    // What the search delivered last (the reply area).
    int fnReplyLength() const { return m_nReplyLength.load(std::memory_order_acquire); }
    QByteArray fnReplyBytes() const;
    // Copies a reply into the reply area.
    void fnDeliverReply(const std::uint8_t* data, int n);
    // Writes on the calling thread and reads the expected count with the read repeats; used by
    // the ASCII bodies and the synchronous link. A reply that does not answer the request is
    // dropped as if nothing came. Result: bytes read, or -1 after a refused write (bytes sent in
    // m_nBytesSent), or -2 after a read error.
    int fnSyncExchange(const QByteArray& request, int expected, QByteArray& reply, int maxReads = 0);
    // Before a synchronous write: after a time-out, the quiet wait on the calling thread.
    void fnSyncQuietIfPending();
    // How long the line must stay quiet after a time-out before a synchronous exchange sends its
    // next request: the longest reply time the link allows (its reply wait, which the envelope
    // links give every reply). A synchronous exchange gives up on its reply far sooner (its read
    // window), yet the drive's answer may still come until then, and a register read's answer
    // names no register: a quiet of one read window let a late answer to an earlier read pass for
    // the next read's (the value from before a write that came between).
    int fnOwedAnswerWindowMs() const;
    // After a time-out, whatever arrives is read and dropped until the line has stayed quiet for
    // windowMs (see fnNoteTimeOut). When take is given, it sees each piece that arrives; once it
    // reports the answer found, the wait ends and returns true.
    using LateTake = std::function<bool(const std::uint8_t* data, int n)>;
    bool fnQuietIfPending(int windowMs, const LateTake& take = LateTake());
    // The quiet wait ends after this many windows even when the line never falls quiet.
    static constexpr int kQuietWindowsAtMost = 4;
    // A try that follows a time-out of the same request (see fnNoteTimeOut).
    bool fnIsRetryOf(const QByteArray& request) const { return m_bRetry && request == m_timedOutRequest; }
    // How long a synchronous exchange of that many reads waits for its reply, counted from the
    // end of the request's transmission: the reads' time-outs, but never less than a USB serial
    // adapter needs to pass a reply on (its latency timer is 16 ms by default).
    int fnSyncReplyWindowMs(int reads) const;
    static constexpr int kAdapterLatencyFloorMs = 50;

    // Stops the worker for good; the destructor of each concrete link calls it first, while its
    // members still exist.
    void fnShutdownWorker();
    // The reader loop ends when the worker is told to park or end.
    bool fnReaderShouldRun() const { return m_nState.load() == kStateRun; }
    // A fatal port error: tell the main window.
    void fnReportFatal();
    // The descriptor that wakes the worker's wait for input (a request, a state change).
    int fnWakeFd() const { return m_wakeFd; }
    void fnWake();
    void fnDrainWake();

    CSerialPort m_port;
    std::atomic<bool> m_bOpen{false};
    std::atomic<bool> m_bRtu{true};
    std::atomic<bool> m_bPortReady{false}; // the last set-up succeeded
    bool m_bKeepFailedSetup = false;       // see CDetectScope
    int m_nBaudIndex = 7;
    int m_nProtocolIndex = 6;

    std::atomic<std::int32_t> m_nState{kStatePark};
    std::uint32_t m_nBytesSent = 0;
    std::uint8_t m_reply[frames::kAreaSize] = {};
    std::atomic<int> m_nReplyLength{0};

    int m_nReadRepeats = 3;
    const int m_nTries = 3;
    unsigned m_nReplyWait = 2100;

    mutable std::recursive_mutex m_lock;

private:
    // Runs a request body up to three times under the link's lock, which the whole request holds
    // so that no other thread's exchange comes between its tries.
    template <class Body> bool fnTry(Body body);
    // Writes the request, the gathered bytes of the reply search and the input before it
    // dropped; false with the send text when the write fails.
    bool fnScanSend(const QByteArray& request);
    // Before a try of a request whose last try timed out: the quiet wait, in which a late answer
    // to that request is taken (the reply search of the link, or a plain frame of the expected
    // length). true with the reply when it came; the request is then not sent again.
    bool fnScanLateAnswer(const QByteArray& request, QByteArray& reply);
    bool fnSyncLateAnswer(const QByteArray& request, int expected, QByteArray& reply);
    // The ASCII read of replyWords words, of which the first count are taken: a sound refusal
    // fails with refusalText; the check of the function digit only where the request has it.
    bool _fnAsciiReadWords(const QByteArray& request, int replyWords, const char* refusalText,
                           bool bCheckException, int count, std::uint16_t* words);
    // The ASCII write echo; bPasswordText tells an exception 0x28 apart as the password text.
    bool _fnAsciiWriteCheck(const QByteArray& request, bool bPasswordText);

    void fnWorkerMain();
    // Clears the exchange state and sets the worker running the reader loop.
    void fnStartReader();

    // After a time-out the drive may still answer, and answer its queued requests one after
    // another; a plain read reply does not tell which read it answers. So before the next try or
    // request whatever arrives is dropped until the line has stayed quiet for a whole read
    // window. The next try of the request that timed out is the exception: an answer to that
    // request arriving in the quiet wait is its answer, late (the drive slow to answer, the
    // computer slow to wake the link), and is taken; the request is not sent again, so a write
    // reaches the drive once. A request that was sent again after a time-out may be answered
    // twice (the first answer late, after the quiet window): the reply that came is taken, and
    // the line is left to fall quiet again before the next request, so the second answer cannot
    // pass for its reply. All guarded by the link's lock.
    void fnNoteTimeOut(const QByteArray& request);
    // A reply came: when answers may still be owed, the next request waits for the quiet.
    void fnNoteReplyTaken();
    bool m_bQuietPending = false;
    bool m_bRepliesOwed = false;
    std::chrono::steady_clock::time_point m_timeOutAt;
    QByteArray m_timedOutRequest; // the request of the last time-out
    bool m_bRetry = false;        // a try after the first of a request (fnTry)

    CThreadTexts m_lastError;

    std::thread m_worker;
    std::mutex m_stateMutex;
    std::condition_variable m_stateCv;
    bool m_bParked = true;
    int m_wakeFd = -1;
};
