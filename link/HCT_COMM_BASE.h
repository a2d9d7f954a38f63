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
#include "link/OwedAnswers.h"
#include "link/SerialPort.h"
#include "link/ThreadTexts.h"
#include "link/TrySchedule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
    // The link over another wire than a serial port of its own (a stand-in of the tests).
    explicit CHCT_COMM_BASE(std::unique_ptr<CSerialPort> port);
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
    void fnSetCleanUp(bool bOn) override;
    EFailure fnLastFailure() const override { return static_cast<EFailure>(m_lastError.fnGetFlag()); }
    // What the link dropped as answers owed to earlier requests (and anything else that answered
    // no request), newest last; the most recent kDropLogLines.
    QStringList fnGetDropLog() const;
    static constexpr int kDropLogLines = 64;
    // Forgets what the drives behind the port at the path still owe (all ports for an empty
    // path): another drive, or another stand-in for one, has taken its place.
    static void stFnForgetOwedAnswers(const QString& path = QString());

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
    // The link's reply search: takes bytes as they come from the port and delivers each complete
    // reply through fnDeliverReply.
    virtual void fnScanReply(const std::uint8_t* /*data*/, int /*n*/) {}
    // Forgets what the reply search has gathered (a new request is on its way).
    virtual void fnResetReplyScan() {}
    // Whether the link's RTU replies come out of its reply search (the envelope links) rather
    // than as plain frames read straight from the port.
    virtual bool fnRepliesSearched() const { return true; }
    // Queues a reply the search found; fnTakeFrame takes the oldest.
    void fnDeliverReply(const std::uint8_t* data, int n);
    bool fnTakeFrame(QByteArray& frame);
    // Writes on the calling thread and reads the expected count with the read repeats; used by
    // the ASCII bodies and the synchronous link. A reply that does not answer the request is
    // dropped as if nothing came. Result: bytes read, or -1 after a refused write (bytes sent in
    // m_nBytesSent), or -2 after a read error.
    int fnSyncExchange(const QByteArray& request, int expected, QByteArray& reply, int maxReads = 0);
    // A request sent without waiting for its answer: the answer is owed.
    void fnNoteSentUnanswered(const QByteArray& request) { fnNoteOwed(request); }
    // What the last request of this thread got (IModbusMaster::EFailure).
    void fnSetFailureKind(EFailure kind) { m_lastError.fnSetFlag(kind); }
    // The port itself failed in the exchange under way (its write or its read), with the text (a
    // null one leaves the last error as it is). Always false.
    bool fnPortFailed(const char* text);
    // Whether the port failed in the exchange under way; cleared as each request body begins.
    bool m_bPortFailed = false;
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

    std::unique_ptr<CSerialPort> m_pPortOwned;
    CSerialPort& m_port;
    std::atomic<bool> m_bOpen{false};
    std::atomic<bool> m_bRtu{true};
    std::atomic<bool> m_bPortReady{false}; // the last set-up succeeded
    bool m_bKeepFailedSetup = false;       // see CDetectScope
    int m_nBaudIndex = 7;
    int m_nProtocolIndex = 6;

    std::atomic<std::int32_t> m_nState{kStatePark};
    std::uint32_t m_nBytesSent = 0;

    int m_nReadRepeats = 3;
    unsigned m_nReplyWait = 2100;
    // The tries of a request together wait at least this long for its answer (the request's own
    // reply window and two barrier windows): a drive busy once for a second and a half still has
    // its answer taken.
    int m_nLateAnswerMs = 2000;
    // The most one request holds the link at the present setting (CTrySchedule::fnBoundMs).
    int fnRequestBoundMs();

    mutable std::recursive_mutex m_lock;

private:
    // Runs a request body up to three times under the link's lock, which the whole request holds
    // so that no other thread's exchange comes between its tries, as long as its schedule allows
    // (m_schedule).
    template <class Body> bool fnTry(std::uint8_t station, Body body);
    // A request begins: its stamp and its schedule.
    void fnBeginRequest(std::uint8_t station);
    // Writes the request, the gathered bytes of the reply search and the input before it
    // dropped; false with the send text when the write fails.
    bool fnScanSend(const QByteArray& request);
    // The port is open, set up and read by the link; otherwise the send text.
    bool fnScanReady();
    // The ASCII read of replyWords words, of which the first count are taken: a sound refusal
    // fails with refusalText; the check of the function digit only where the request has it.
    bool _fnAsciiReadWords(const QByteArray& request, int replyWords, const char* refusalText,
                           bool bCheckException, int count, std::uint16_t* words);
    // The ASCII write echo; bPasswordText tells an exception 0x28 apart as the password text.
    bool _fnAsciiWriteCheck(const QByteArray& request, bool bPasswordText);

    void fnWorkerMain();
    // Clears the exchange state and sets the worker running the reader loop.
    void fnStartReader();

    // The answers owed after a time-out, and the rule the exchanges keep about them
    // (link/README.md, "After a time-out"). All under the link's lock.
    enum class ESettle { Clear, Late, Failed, PortSendFailed, PortReadFailed };
    void fnNoteOwed(const QByteArray& request);
    // Before a request goes out while its station owes answers: the try's barrier and the frames
    // up to the point where nothing is owed. Clear when the request may go out; Late when an
    // earlier try's own answer came (in late); Failed when the line did not clear in the try's
    // window and no late answer came; PortSendFailed or PortReadFailed when the port failed.
    ESettle fnSettleOwed(const QByteArray& request, QByteArray& late);
    // After a request went out while its station may still answer entries presumed answered
    // (COwedAnswers::fnLineQuiet): reads frames until the deadline and takes the first one that
    // only the request could have been given. 1 with the reply, 0 on time-out (the request stays
    // owed), -1 when the port failed.
    int fnAwaitOwnAnswer(const QByteArray& request, std::chrono::steady_clock::time_point deadline,
                         QByteArray& reply);
    // A frame that answered a request: whether the peer knows the drive's own functions.
    void fnNoteAnswerSeen(const QByteArray& frame);
    // A frame that answered a request of its station: the station is not silent.
    void fnNoteStationHeard(const QByteArray& frame);
    // The next whole frame before the deadline: 1, 0 on time-out, -1 when the port failed.
    int fnNextFrame(std::chrono::steady_clock::time_point deadline, QByteArray& frame);
    // Cuts the first frame out of the plain bytes gathered (ASCII by its ":" and CR LF; plain RTU
    // by the lengths the owed requests are answered with and a sound CRC).
    bool fnCutPlainFrame(QByteArray& frame);
    void fnNoteDropped(const QByteArray& frame);
    // How long one exchange waits for its reply: the reply wait of the envelope links, the read
    // repeats of the synchronous exchanges.
    int fnExchangeWindowMs() const;
    // How long a try waits for its barrier's answer (and the late answer of the request).
    int fnBarrierWindowMs() const;
    // How long the line must stay quiet after a barrier's answer before the backlog is over.
    int fnQuietWindowMs() const;
    // The windows of the schedule at the link's setting.
    CTrySchedule::CWindows fnScheduleWindows() const;
    COwedAnswers m_owed;
    // When each try of the request under way begins, waits and gives up; what the stations have
    // shown of their pace and their silence.
    CTrySchedule m_schedule;
    // A frame of the drive's own functions has come since the port was set up: barriers of those
    // functions are answered by this peer.
    bool m_bOwnFunctionsAnswered = false;
    // The station of the request under way (fnTry).
    std::uint8_t m_nOpStation = 0;
    // What is owed survives a close and an open of the same port: the drive does not know that
    // the port was reopened, and answers what it received all the same. Saved under the port's
    // path by the close, taken back by the open.
    void fnSaveOwed();
    void fnRestoreOwed();
    QString m_strPortPath;
    std::uint64_t m_nOp = 0; // the request under way (fnTry)
    // Requests so far, in every link of the process: what is owed outlives the link object that
    // sent it (a new link on the same port takes it over), so no two requests share a stamp.
    static inline std::atomic<std::uint64_t> s_nOpCount{0};
    // A request (all its tries) under way: its stamp while it lives.
    struct COpScope {
        explicit COpScope(CHCT_COMM_BASE& link) : m_link(link), m_outer(link.m_nOp) {
            link.m_nOp = ++s_nOpCount;
        }
        ~COpScope() { m_link.m_nOp = m_outer; }
        COpScope(const COpScope&) = delete;
        COpScope& operator=(const COpScope&) = delete;
        CHCT_COMM_BASE& m_link;
        std::uint64_t m_outer;
    };
    std::deque<QByteArray> m_frames; // replies the search found, oldest first
    QByteArray m_plain;              // plain bytes not yet cut into frames
    QStringList m_dropLog;

    CThreadTexts m_lastError;
    // The thread whose requests are a clean-up (fnSetCleanUp), and how deep its scopes go.
    mutable std::mutex m_cleanUpMutex;
    std::thread::id m_cleanUpThread;
    int m_nCleanUpDepth = 0;
    bool fnInCleanUp() const;

    std::thread m_worker;
    std::mutex m_stateMutex;
    std::condition_variable m_stateCv;
    bool m_bParked = true;
    int m_wakeFd = -1;
};
