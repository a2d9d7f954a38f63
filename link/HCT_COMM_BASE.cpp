#include "link/HCT_COMM_BASE.h"

#include "link/ComPortPaths.h"
#include "link/LinkNotify.h"
#include "link/ReplyChecks.h"
#include "link/ThreadSlot.h"
#include "model/DevInfo.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace frames;

namespace {

QString fnText(const char* t) {
    return fnFailureText(t);
}

const std::uint8_t* fnBytes(const QByteArray& b) {
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

} // namespace

CHCT_COMM_BASE::CHCT_COMM_BASE() {
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // The worker is started by the first open: a project's devices each own a link, and most of
    // them are never opened.
}

CHCT_COMM_BASE::~CHCT_COMM_BASE() {
    fnShutdownWorker();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CHCT_COMM_BASE::fnShutdownWorker() {
    if (m_bOpen)
        fnCloseSequence(true);
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> g(m_stateMutex);
        m_nState = kStateEnd;
    }
    m_stateCv.notify_all();
    fnWake();
    m_worker.join();
}

void CHCT_COMM_BASE::fnWorkerMain() {
    for (;;) {
        {
            std::unique_lock<std::mutex> g(m_stateMutex);
            while (m_nState.load() == kStatePark) {
                m_bParked = true;
                m_stateCv.notify_all();
                m_stateCv.wait(g);
            }
            m_bParked = false;
        }
        const std::int32_t s = m_nState.load();
        if (s == kStateEnd)
            return;
        if (s == kStateRun)
            fnReaderLoop();
    }
}

void CHCT_COMM_BASE::fnWake() {
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t w = ::write(m_wakeFd, &one, sizeof one);
    }
}

void CHCT_COMM_BASE::fnDrainWake() {
    if (m_wakeFd >= 0) {
        std::uint64_t v = 0;
        [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &v, sizeof v);
    }
}

void CHCT_COMM_BASE::fnReportFatal() {
    fnPostLinkMessage(WM_COMM_FATAL, 0, 0);
    // The worker enters the reader loop again while the link stays open, so the event repeats
    // until the main window closes the link; space the repeats out.
    std::unique_lock<std::mutex> g(m_stateMutex);
    m_stateCv.wait_for(g, std::chrono::milliseconds(100), [this] { return m_nState.load() != kStateRun; });
}

QString CHCT_COMM_BASE::fnGetLastError() const {
    return m_lastError.fnGet();
}

void CHCT_COMM_BASE::fnSetLastError(const QString& text) {
    m_lastError.fnSet(text);
}

bool CHCT_COMM_BASE::fnFailAndPurge(const char* text) {
    if (text)
        fnSetLastError(fnText(text));
    m_port.fnPurge();
    return false;
}

bool CHCT_COMM_BASE::fnCountExceeds(int count, int max, const char* text) {
    if (count <= max)
        return false;
    fnSetLastError(fnText(text));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Open, set-up, close

int CHCT_COMM_BASE::fnOpenPort(int nPort, int nBaudIndex, int nProtocolIndex, int nInQueue, int nOutQueue) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (m_bOpen) {
        fnSetLastError(fnText(text::kAlreadyOpen));
        return 1;
    }
    if (m_port.fnOpen(CComPortPaths::stFnGetPath(nPort)) != 0) {
        fnSetLastError(fnText(text::kOpenFailed));
        return 0;
    }
    m_bOpen = true;
    if (!fnSetupPort(nBaudIndex, nProtocolIndex, nInQueue, nOutQueue)) {
        // Auto-detection sets the port up again itself (the text of the set-up stays in the last
        // error).
        if (m_bKeepFailedSetup)
            return 1;
        // A port whose set-up failed is of no use: close it and report the failure.
        m_port.fnClose();
        m_bOpen = false;
        return 0;
    }
    m_nReadRepeats = 3;
    fnStartReader();
    return 1;
}

void CHCT_COMM_BASE::fnStartReader() {
    m_port.fnPurge();
    // A freshly set-up port owes nothing to a request of its previous life.
    m_owed.clear();
    m_frames.clear();
    m_plain.clear();
    fnResetReplyScan();
    {
        std::lock_guard<std::mutex> s(m_stateMutex);
        m_nState = kStateRun;
    }
    if (!m_worker.joinable())
        m_worker = std::thread(&CHCT_COMM_BASE::fnWorkerMain, this);
    m_stateCv.notify_all();
}

void CHCT_COMM_BASE::fnStartReaderIfParked() {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (m_bOpen && m_bPortReady && m_nState.load() == kStatePark)
        fnStartReader();
}

bool CHCT_COMM_BASE::fnSetupPortWith(int nBaudIndex, int nProtocolIndex, int nReadTotalMs,
                                     int nReadIntervalMs, unsigned nReplyWait) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const CharFormat format = fnProtocolFormat(nProtocolIndex);
    m_bRtu = frames::fnIsRtu(nProtocolIndex);
    m_port.fnSetReadTimeouts(nReadTotalMs, nReadIntervalMs);
    m_port.fnSetWriteTimeout(800);
    m_nReplyWait = nReplyWait;
    m_port.fnPurge();
    const int err = m_port.fnSetup(fnBaudRate(nBaudIndex), format);
    if (err != 0) {
        m_bPortReady = false;
        fnSetLastError(fnText(text::kDcbSet).arg(err));
        return false;
    }
    m_nBaudIndex = nBaudIndex;
    m_nProtocolIndex = nProtocolIndex;
    m_bPortReady = true;
    // An answer owed from before reaches the port at the old setting and reads as noise; an
    // auto-detection scan sets the port up at each setting it tries, and must not send barriers
    // for the probes that the drive could not hear.
    m_owed.clear();
    m_plain.clear();
    return true;
}

bool CHCT_COMM_BASE::fnCloseSequence(bool bStopMonitor) {
    if (!m_bOpen)
        return true;
    // The monitor reader first: it may be waiting for the lock taken below.
    if (bStopMonitor)
        stThreadSlot::fnStop(stThreadSlot::kMonitorSlot);
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (!m_bOpen)
        return true;
    {
        std::unique_lock<std::mutex> s(m_stateMutex);
        m_nState = kStatePark;
        m_stateCv.notify_all();
        fnWake();
        m_stateCv.wait_for(s, std::chrono::milliseconds(500), [this] { return m_bParked; });
    }
    m_port.fnPurge();
    m_port.fnClose();
    m_bOpen = false;
    m_bPortReady = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Exchanges

namespace {

using Clock = std::chrono::steady_clock;

// Answers owed longer than this (or than a dozen barrier windows of a slow link) are forgotten,
// but only when no barrier can be told apart from the owed answers any more (a drive that has
// answered none of some 75 requests in a row in RTU framing, of a dozen in ASCII): no drive
// answers that late, and the link would otherwise never send a request again.
constexpr int kOwedForgetMs = 30000;
// The block-read barriers: one DV word each (the area code of the block functions).
constexpr std::uint8_t kBarrierDvArea = 1;
constexpr std::uint16_t kBarrierDvWords = 64;
// The owed requests kept at most (the barriers run out before).
constexpr std::size_t kOwedMax = 128;
// Frames the search may queue before the exchange takes them.
constexpr std::size_t kFramesMax = 64;
// Plain bytes kept while no frame can be cut out of them.
constexpr int kPlainKeepMax = 1024;

bool fnIsAsciiFrame(const QByteArray& request) {
    return !request.isEmpty() && request[0] == ':';
}

// Function code and count (words asked or sent) of a request in either framing.
bool fnRequestShape(const QByteArray& request, std::uint8_t& function, int& count) {
    if (fnIsAsciiFrame(request)) {
        std::uint16_t n = 0;
        if (!fnAsciiByte(request, 3, function))
            return false;
        count = function == 0x03 && fnAsciiWord(request, 9, n) ? n : function == 0xF0 ? kMaxCfgWords : 1;
        return true;
    }
    if (request.size() < 4)
        return false;
    const auto* q = fnBytes(request);
    function = q[1];
    switch (function) {
    case 0x03:
    case 0x10:
        count = request.size() >= 6 ? fnGetWord(q + 4) : 0;
        break;
    case 0x67:
        count = 3;
        break;
    case 0xF0:
        count = kMaxCfgWords;
        break;
    case 0xF5:
        count = (q[2] - 3) / 2;
        break;
    case 0xF6:
        count = request.size() >= 7 ? q[6] : 0;
        break;
    default:
        count = 1;
    }
    return true;
}

// The length of the reply that answers the request (its refusal is shorter).
int fnAnswerLength(const QByteArray& request) {
    std::uint8_t function = 0;
    int count = 0;
    if (!fnRequestShape(request, function, count))
        return 0;
    if (fnIsAsciiFrame(request)) // ":", station, function, then the words or the echo, LRC, CR LF
        return function == 0x03 || function == 0xF0 ? 4 * count + 11 : 17;
    return replies::fnExpectedLength(function, count);
}

// Whether two requests may be given the same answer: requests of one function, except reads of
// registers of different counts (their answers differ in length) and block reads of other words
// (their answers echo the area and index). Their refusals do not differ: a refusal is then taken
// for neither.
bool fnMayShareAnAnswer(const QByteArray& a, const QByteArray& b) {
    std::uint8_t fa = 0, fb = 0;
    int na = 0, nb = 0;
    if (!fnRequestShape(a, fa, na) || !fnRequestShape(b, fb, nb))
        return true;
    if (fa != fb)
        return false;
    if (fa == 0x03)
        return na == nb;
    // Block reads: area, index and count.
    if (fa == 0xF6 && !fnIsAsciiFrame(a) && a.size() >= 7 && b.size() >= 7)
        return a.mid(3, 4) == b.mid(3, 4);
    return true;
}

// Where a whole frame shorter than the expected reply ends in the n bytes read for the request:
// an RTU refusal (5 bytes, see replies::fnIsException), or an ASCII frame, which ends with its
// "\r\n". 0 when there is none.
int fnFrameEnd(const QByteArray& request, bool rtu, const std::uint8_t* p, int n) {
    if (rtu)
        return request.size() >= 2 && n >= 5 &&
                       replies::fnIsException(static_cast<std::uint8_t>(request[1]), p, 5)
                   ? 5
                   : 0;
    for (int i = 1; i < n; ++i) {
        if (p[i - 1] == '\r' && p[i] == '\n')
            return i + 1;
    }
    return 0;
}

QString fnHexLine(const QByteArray& frame) {
    if (fnIsAsciiFrame(frame))
        return QString::fromLatin1(frame.trimmed());
    return QString::fromLatin1(frame.toHex(' ').toUpper());
}

} // namespace

void CHCT_COMM_BASE::fnNoteOwed(const QByteArray& request, bool barrier) {
    if (m_owed.size() >= kOwedMax)
        m_owed.erase(m_owed.begin());
    m_owed.push_back(COwed{request, m_nOp, barrier, Clock::now()});
}

QStringList CHCT_COMM_BASE::fnGetDropLog() const {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_dropLog;
}

void CHCT_COMM_BASE::fnNoteDropped(const QByteArray& frame) {
    if (m_dropLog.size() >= kDropLogLines)
        m_dropLog.removeFirst();
    m_dropLog << fnHexLine(frame);
}

int CHCT_COMM_BASE::fnSyncReplyWindowMs(int reads) const {
    return std::max(reads * m_port.fnReadTotalMs(), kAdapterLatencyFloorMs);
}

int CHCT_COMM_BASE::fnExchangeWindowMs() const {
    if (m_bRtu && fnRepliesSearched())
        return static_cast<int>(m_nReplyWait);
    return fnSyncReplyWindowMs(1 + m_nReadRepeats);
}

int CHCT_COMM_BASE::fnBarrierWindowMs() const {
    // The scan of auto-detection tries up to 54 settings, most of which the drive cannot hear: it
    // keeps the short window, or a scan without a drive would take minutes.
    if (m_bKeepFailedSetup)
        return fnExchangeWindowMs();
    return std::max(static_cast<int>(m_nReplyWait), fnExchangeWindowMs());
}

bool CHCT_COMM_BASE::stFnCouldAnswer(const QByteArray& request, const QByteArray& frame) {
    if (request.size() < 4 || frame.size() < 4)
        return false;
    if (fnIsAsciiFrame(request)) {
        std::uint8_t qfc = 0, fc = 0;
        if (frame[0] != ':' || !frame.endsWith("\r\n") || !fnAsciiLrcOk(frame) ||
            !fnAsciiByte(request, 3, qfc) || !fnAsciiByte(frame, 3, fc) ||
            !fnAsciiReplyAnswers(request, frame))
            return false;
        return fc != qfc ? frame.size() == 11 : frame.size() == fnAnswerLength(request);
    }
    const auto* r = fnBytes(frame);
    const int n = static_cast<int>(frame.size());
    if (!fnCrcOk(r, n) || !fnReplyAnswers(request, r, n))
        return false;
    return r[1] != static_cast<std::uint8_t>(request[1]) ? n == 5 : n == fnAnswerLength(request);
}

bool CHCT_COMM_BASE::fnOnlyOwedBy(const QByteArray& frame,
                                  const std::function<bool(const COwed&)>& keep) const {
    return std::none_of(m_owed.begin(), m_owed.end(),
                        [&](const COwed& o) { return !keep(o) && stFnCouldAnswer(o.request, frame); });
}

bool CHCT_COMM_BASE::fnChooseBarrier(const QByteArray& request, QByteArray& barrier) {
    // Harmless reads the drive answers in every state: its identity (RTU only), the first
    // configuration record, the station parameter read as 1 to 10 words, and (RTU only) one of the
    // first 64 DV words, whose answer echoes its index. A refusal is an answer too.
    const bool ascii = fnIsAsciiFrame(request);
    std::uint8_t st = 0;
    if (ascii ? !fnAsciiByte(request, 1, st) : request.isEmpty())
        return false;
    if (!ascii)
        st = static_cast<std::uint8_t>(request[0]);
    std::vector<QByteArray> candidates;
    if (!ascii)
        candidates.push_back(fnRtuReadDevId(st));
    candidates.push_back(ascii ? fnAsciiReadCfg(st, 0) : fnRtuReadCfg(st, 0));
    for (std::uint16_t n = 1; n <= kMaxReadRegs; ++n)
        candidates.push_back(ascii ? fnAsciiReadRegs(st, 0x0300, n) : fnRtuReadRegs(st, 0x0300, n));
    for (std::uint16_t index = 0; !ascii && index < kBarrierDvWords; ++index)
        candidates.push_back(fnRtuUploadChunk(st, kBarrierDvArea, index, 1));
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& c : candidates) {
            if (std::none_of(m_owed.begin(), m_owed.end(),
                             [&](const COwed& o) { return fnMayShareAnAnswer(c, o.request); })) {
                barrier = c;
                return true;
            }
        }
        const auto old =
            Clock::now() - std::chrono::milliseconds(std::max(kOwedForgetMs, 12 * fnBarrierWindowMs()));
        m_owed.erase(std::remove_if(m_owed.begin(), m_owed.end(), [&](const COwed& o) { return o.at < old; }),
                     m_owed.end());
    }
    return false;
}

CHCT_COMM_BASE::ESettle CHCT_COMM_BASE::fnSettleOwed(const QByteArray& request, QByteArray& late) {
    late.clear();
    if (m_owed.empty())
        return ESettle::Clear;
    // No request goes out while answers are owed, so the barriers owed are the newest entries,
    // each of a shape of its own. Each request sends one barrier; its later tries wait for that
    // barrier's answer rather than send another (the drive may have lost a barrier, so the next
    // request does not rely on an earlier one's).
    const auto newest =
        std::find_if(m_owed.rbegin(), m_owed.rend(), [](const COwed& o) { return o.barrier; });
    auto deadline = Clock::now() + std::chrono::milliseconds(fnBarrierWindowMs());
    if (newest == m_owed.rend() || newest->op != m_nOp) {
        QByteArray barrier;
        if (fnChooseBarrier(request, barrier)) {
            const int w = m_port.fnWrite(barrier.constData(), static_cast<int>(barrier.size()));
            if (w > 0)
                fnNoteOwed(barrier, true);
            deadline = m_port.fnTransmitEnd(static_cast<int>(barrier.size())) +
                       std::chrono::milliseconds(fnBarrierWindowMs());
        }
    }
    const bool tried = std::any_of(m_owed.begin(), m_owed.end(),
                                   [&](const COwed& o) { return !o.barrier && o.op == m_nOp; });
    // Erases the owed requests up to the barrier: they have had their answers, or never will.
    // True when nothing is owed then.
    auto settleThrough = [this](const QByteArray& barrier) {
        const auto at = std::find_if(m_owed.begin(), m_owed.end(),
                                     [&](const COwed& o) { return o.barrier && o.request == barrier; });
        if (at != m_owed.end())
            m_owed.erase(m_owed.begin(), at + 1);
        if (!m_owed.empty())
            return false;
        m_plain.clear();
        return true;
    };
    // A refusal names no request. One that the newest barrier of its function may have been given
    // settles that barrier once as many refusals have come as there are owed requests that may
    // have been given them, or else when the wait ends (a peer that knows only the standard
    // functions answers no other barrier; a barrier it refuses is one whose registers it lacks).
    // A refusal carries no word: had it been an earlier request's after all, the barrier's own,
    // still to come, can only make a later request fail as refused, never give it a word.
    QByteArray refusedBarrier;
    int refusals = 0;
    QByteArray frame;
    while (fnNextFrame(deadline, frame) == 1) {
        // The answer to an owed barrier, which no other owed request could have been given: every
        // request before that barrier has had its answer, or never will.
        const auto answered = std::find_if(m_owed.begin(), m_owed.end(), [&](const COwed& o) {
            return o.barrier && stFnCouldAnswer(o.request, frame) &&
                   fnOnlyOwedBy(frame, [&](const COwed& other) { return other.request == o.request; });
        });
        if (answered != m_owed.end()) {
            if (settleThrough(answered->request))
                return late.isEmpty() ? ESettle::Clear : ESettle::Late;
            continue;
        }
        // The answer to an earlier try of this very request, which no other owed request could
        // have been given.
        if (tried && late.isEmpty() && stFnCouldAnswer(request, frame) &&
            fnOnlyOwedBy(frame, [&](const COwed& o) { return !o.barrier && o.op == m_nOp; })) {
            late = frame;
            continue;
        }
        const bool refusal = frame.size() == (m_bRtu ? 5 : 11);
        const auto barrier = std::find_if(m_owed.rbegin(), m_owed.rend(), [&](const COwed& o) {
            return o.barrier && stFnCouldAnswer(o.request, frame);
        });
        if (refusal && barrier != m_owed.rend()) {
            refusedBarrier = barrier->request;
            const auto sharing = std::count_if(m_owed.begin(), barrier.base(), [&](const COwed& o) {
                return stFnCouldAnswer(o.request, frame);
            });
            if (++refusals >= sharing) {
                if (settleThrough(refusedBarrier))
                    return late.isEmpty() ? ESettle::Clear : ESettle::Late;
                refusedBarrier.clear();
                refusals = 0;
            }
            continue;
        }
        fnNoteDropped(frame);
    }
    if (!refusedBarrier.isEmpty() && settleThrough(refusedBarrier))
        return late.isEmpty() ? ESettle::Clear : ESettle::Late;
    return late.isEmpty() ? ESettle::Failed : ESettle::Late;
}

int CHCT_COMM_BASE::fnNextFrame(Clock::time_point deadline, QByteArray& frame) {
    const bool searched = m_bRtu && fnRepliesSearched();
    std::uint8_t buf[512];
    for (;;) {
        if (searched ? fnTakeFrame(frame) : fnCutPlainFrame(frame))
            return 1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int r = m_port.fnReadAvailable(buf, static_cast<int>(sizeof buf),
                                             left > 0 ? static_cast<int>(left) : 0, -1);
        if (r > 0) {
            if (searched)
                fnScanReply(buf, r);
            else
                m_plain.append(reinterpret_cast<const char*>(buf), r);
            continue;
        }
        if (r < 0)
            return -1;
        if (left <= 0)
            return 0;
    }
}

bool CHCT_COMM_BASE::fnCutPlainFrame(QByteArray& frame) {
    if (!m_bRtu) {
        const qsizetype start = m_plain.indexOf(':');
        if (start < 0) {
            m_plain.clear();
            return false;
        }
        const qsizetype end = m_plain.indexOf("\r\n", start);
        if (end < 0) {
            m_plain.remove(0, start);
            if (m_plain.size() > kPlainKeepMax)
                m_plain.clear();
            return false;
        }
        frame = m_plain.mid(start, end + 2 - start);
        m_plain.remove(0, end + 2);
        return true;
    }
    // Plain RTU frames have no marks: a frame is a run of bytes of a length that an owed request
    // is answered with (or a refusal's 5) whose CRC is sound. The first such run is taken.
    std::vector<int> lengths{5};
    for (const COwed& o : m_owed)
        lengths.push_back(fnAnswerLength(o.request));
    const int n = static_cast<int>(m_plain.size());
    const auto* p = fnBytes(m_plain);
    for (int at = 0; at + 5 <= n; ++at) {
        for (const int len : lengths) {
            if (len >= 5 && at + len <= n && fnCrcOk(p + at, len)) {
                frame = m_plain.mid(at, len);
                m_plain.remove(0, at + len);
                return true;
            }
        }
    }
    const int longest = *std::max_element(lengths.begin(), lengths.end());
    if (n >= longest)
        m_plain.remove(0, n - (longest - 1));
    return false;
}

bool CHCT_COMM_BASE::fnScanSend(const QByteArray& request) {
    // Whatever arrived before this request (nothing is owed now) must not pass for its reply: the
    // input is dropped, and so is what the search gathered before it.
    m_port.fnPurgeInput();
    fnResetReplyScan();
    m_frames.clear();
    const int w = m_port.fnWrite(request.constData(), static_cast<int>(request.size()));
    if (w < 0) {
        fnSetLastError(fnText(text::kSendFailed));
        return false;
    }
    m_nBytesSent = static_cast<std::uint32_t>(w);
    return true;
}

bool CHCT_COMM_BASE::fnScanReady() {
    if (m_bOpen && m_bPortReady && m_nState.load() == kStateRun)
        return true;
    fnSetLastError(fnText(text::kSendFailed));
    return false;
}

bool CHCT_COMM_BASE::fnScanExchange(const QByteArray& request, const char* noReplyText, QByteArray& reply) {
    reply.clear();
    const CReplyWaitScope waiting;
    if (!fnScanReady())
        return false;
    switch (fnSettleOwed(request, reply)) {
    case ESettle::Late:
        return true;
    case ESettle::Failed:
        fnSetLastError(fnText(noReplyText));
        return false;
    case ESettle::Clear:
        break;
    }
    if (!fnScanSend(request))
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_nReplyWait);
    QByteArray frame;
    int got = 0;
    while ((got = fnNextFrame(deadline, frame)) == 1) {
        if (fnReplyAnswers(request, fnBytes(frame), static_cast<int>(frame.size()))) {
            reply = frame;
            return true;
        }
        // Nothing is owed: a frame that answers another request is noise.
        fnNoteDropped(frame);
    }
    // Nothing came in time, or the port failed (the worker reports a port that has gone).
    fnNoteOwed(request, false);
    fnSetLastError(fnText(noReplyText));
    return false;
}

void CHCT_COMM_BASE::fnDeliverReply(const std::uint8_t* data, int n) {
    if (n <= 0 || n > kAreaSize)
        return;
    if (m_frames.size() >= kFramesMax)
        m_frames.pop_front();
    m_frames.emplace_back(reinterpret_cast<const char*>(data), n);
}

bool CHCT_COMM_BASE::fnTakeFrame(QByteArray& frame) {
    if (m_frames.empty())
        return false;
    frame = std::move(m_frames.front());
    m_frames.pop_front();
    return true;
}

int CHCT_COMM_BASE::fnSyncExchange(const QByteArray& request, int expected, QByteArray& reply, int maxReads) {
    reply.clear();
    const CReplyWaitScope waiting;
    switch (fnSettleOwed(request, reply)) {
    case ESettle::Late:
        return static_cast<int>(reply.size());
    case ESettle::Failed:
        return 0;
    case ESettle::Clear:
        break;
    }
    // Nothing is owed: whatever arrived before this request is noise.
    m_port.fnPurgeInput();
    m_plain.clear();
    const int w = m_port.fnWrite(request.constData(), static_cast<int>(request.size()));
    m_nBytesSent = w > 0 ? static_cast<std::uint32_t>(w) : 0;
    if (w < request.size()) {
        // Part of it may have gone out.
        if (w > 0)
            fnNoteOwed(request, false);
        return -1;
    }
    // The reply is waited for from the end of the request's transmission: the write returns
    // once the bytes are queued, and a slow bit rate keeps them on the wire a while.
    const int reads = maxReads > 0 ? maxReads : 1 + m_nReadRepeats;
    const auto deadline = m_port.fnTransmitEnd(static_cast<int>(request.size())) +
                          std::chrono::milliseconds(fnSyncReplyWindowMs(reads));
    const bool rtu = m_bRtu;
    reply.resize(expected);
    int got = m_port.fnReadUntil(reply.data(), expected, deadline, [&](const std::uint8_t* p, int n) {
        return fnFrameEnd(request, rtu, p, n) > 0;
    });
    if (got < 0) {
        reply.resize(0);
        return -2;
    }
    // A refusal is shorter than the reply asked for: the frame ends where it ends, and it is
    // not waited for to grow to the full length.
    if (const int end = fnFrameEnd(request, rtu, fnBytes(reply), got); end > 0)
        got = end;
    reply.resize(got);
    const bool answers =
        rtu ? fnReplyAnswers(request, reinterpret_cast<const std::uint8_t*>(reply.constData()), got)
            : fnAsciiReplyAnswers(request, reply);
    // A whole frame that is not the expected length (a refusal) ends the reply; anything shorter
    // is a time-out, and the drive may still be sending.
    const bool whole =
        got == expected ||
        (rtu ? got >= 4 && fnCrcOk(reinterpret_cast<const std::uint8_t*>(reply.constData()), got)
             : reply.endsWith("\r\n"));
    if (!answers || !whole)
        fnNoteOwed(request, false);
    if (!answers) {
        reply.clear();
        return 0;
    }
    return got;
}

// ---------------------------------------------------------------------------------------------
// Retry wrappers

template <class Body> bool CHCT_COMM_BASE::fnTry(Body body) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const COpScope op(*this);
    bool ok = false;
    // A try that got an answer (a refusal, a damaged reply) names the failure even when a later
    // try got nothing in time: the drive answered this request.
    QString answered;
    bool bAnswered = false;
    for (int i = 0; i < m_nTries && !ok; ++i) {
        ok = body();
        if (!ok && !m_lastError.fnGetFlag()) {
            bAnswered = true;
            answered = fnGetLastError();
        }
    }
    if (!ok && bAnswered && m_lastError.fnGetFlag()) {
        fnSetLastError(answered);
        fnSetUnanswered(false);
    }
    return ok;
}

bool CHCT_COMM_BASE::fnWriteReg(std::uint8_t station, std::uint16_t reg, std::uint16_t value) {
    return fnTry([&] {
        return m_bRtu ? _fnRtuWriteReg(station, reg, value, true) : _fnAsciiWriteReg(station, reg, value);
    });
}

bool CHCT_COMM_BASE::fnWriteRegs(std::uint8_t station, std::uint16_t reg, int count,
                                 const std::uint16_t* words) {
    return fnTry([&] {
        return m_bRtu ? _fnRtuWriteRegs(station, reg, count, words)
                      : _fnAsciiWriteRegs(station, reg, count, words);
    });
}

bool CHCT_COMM_BASE::fnReadRegs(std::uint8_t station, std::uint16_t reg, int count, std::uint16_t* words) {
    return fnTry([&] {
        return m_bRtu ? _fnRtuReadRegs(station, reg, count, words)
                      : _fnAsciiReadRegs(station, reg, count, words);
    });
}

bool CHCT_COMM_BASE::fnDownloadBlock(std::uint8_t station, std::uint8_t area, int count,
                                     const std::uint16_t* words) {
    return fnDownloadBlockAt(station, area, count, words, 0);
}

bool CHCT_COMM_BASE::fnDownloadBlockAt(std::uint8_t station, std::uint8_t area, int count,
                                       const std::uint16_t* words, std::uint16_t startIndex) {
    for (int done = 0; done < count; done += kBlockFrameWords) {
        const int n = std::min(kBlockFrameWords, count - done);
        if (!fnDownloadChunk(station, area, static_cast<std::uint16_t>(startIndex + done), n, words + done))
            return false;
    }
    return true;
}

bool CHCT_COMM_BASE::fnDownloadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                                     const std::uint16_t* words) {
    if (!m_bRtu) {
        // The block functions exist in RTU framing only; sending nothing and reporting success
        // would lose the data without a word.
        fnSetLastError(fnText(text::kAsciiBlock));
        return false;
    }
    return fnTry([&] { return _fnRtuDownloadChunk(station, area, index, count, words); });
}

bool CHCT_COMM_BASE::fnSendCommandChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index,
                                        int count, const std::uint16_t* words) {
    if (!m_bRtu) {
        fnSetLastError(fnText(text::kAsciiBlock));
        return false;
    }
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const COpScope op(*this);
    return _fnRtuDownloadChunk(station, area, index, count, words);
}

bool CHCT_COMM_BASE::fnUploadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                                   std::uint16_t* words) {
    if (!m_bRtu) {
        fnSetLastError(fnText(text::kAsciiBlock));
        return false;
    }
    return fnTry([&] { return _fnRtuUploadChunk(station, area, index, count, words); });
}

bool CHCT_COMM_BASE::fnReadCfg(std::uint8_t station, std::uint16_t address, int count, std::uint16_t* words) {
    return fnTry([&] {
        return m_bRtu ? _fnRtuReadCfg(station, address, count, words)
                      : _fnAsciiReadCfg(station, address, count, words);
    });
}

bool CHCT_COMM_BASE::fnReadDevId(std::uint8_t station, std::uint16_t* family, std::uint16_t* series,
                                 std::uint16_t* type) {
    if (!m_bRtu)
        return false;
    return fnTry([&] { return _fnRtuReadDevId(station, family, series, type); });
}

// ---------------------------------------------------------------------------------------------
// RTU requests: one body per function, the exchange by the way the link reads its replies, the
// checks by the table of the replies.

bool CHCT_COMM_BASE::fnRtuExchange(const QByteArray& request, int /*expected*/, const replies::CWayRule& rule,
                                   QByteArray& reply, QString& failure) {
    if (fnScanExchange(request, rule.noReplyText, reply))
        return true;
    failure = fnGetLastError();
    return false;
}

bool CHCT_COMM_BASE::fnRtuSendOnly(const QByteArray& request) {
    if (!fnScanReady() || !fnScanSend(request))
        return false;
    fnNoteOwed(request, false);
    return true;
}

bool CHCT_COMM_BASE::fnRtuRequest(const QByteArray& request, int count, QByteArray& reply) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const auto function = static_cast<std::uint8_t>(request[1]);
    const replies::CWayRule& rule = replies::fnRule(function).way[fnReplyWay()];
    const QString before = rule.keepLastError ? fnGetLastError() : QString();
    QString failure;
    bool ok = fnRtuExchange(request, replies::fnExpectedLength(function, count), rule, reply, failure);
    // A refusal or a damaged reply is an answer; only nothing at all is none.
    fnSetUnanswered(!ok || reply.isEmpty());
    if (ok)
        ok = replies::fnCheck(rule, function, reply, count, failure);
    if (rule.log == 2 || (rule.log == 1 && !ok))
        failure = fnTransferLog(failure, request, reply, false);
    if (ok) {
        // The log of a block write that went through.
        if (rule.log == 2)
            fnSetLastError(failure);
        return true;
    }
    if (rule.keepLastError)
        fnSetLastError(before);
    else if (!failure.isEmpty())
        fnSetLastError(failure);
    if (rule.purgeOnFailure)
        m_port.fnPurge();
    return false;
}

bool CHCT_COMM_BASE::_fnRtuReadRegs(std::uint8_t st, std::uint16_t reg, int count, std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (fnCountExceeds(count, kMaxReadRegs, text::kReadExceeds))
        return false;
    QByteArray reply;
    if (!fnRtuRequest(fnRtuReadRegs(st, reg, static_cast<std::uint16_t>(count)), count, reply))
        return false;
    fnGetWords(fnBytes(reply) + 3, count, words);
    return true;
}

bool CHCT_COMM_BASE::_fnRtuWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value, bool bWait) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    // Without waiting only the hand-over of the request matters.
    if (!bWait)
        return fnRtuSendOnly(fnRtuWriteReg(st, reg, value));
    QByteArray reply;
    return fnRtuRequest(fnRtuWriteReg(st, reg, value), 1, reply);
}

bool CHCT_COMM_BASE::_fnRtuWriteRegs(std::uint8_t st, std::uint16_t reg, int count,
                                     const std::uint16_t* words) {
    QByteArray reply;
    return fnRtuRequest(fnRtuWriteRegs(st, reg, count, words), count, reply);
}

bool CHCT_COMM_BASE::_fnRtuReadDevIdRec(std::uint8_t st, CDevInfo& info) {
    std::uint16_t family = 0, series = 0, type = 0;
    if (!_fnRtuReadDevId(st, &family, &series, &type))
        return false;
    info.m_nFamily = static_cast<std::int16_t>(family);
    info.m_nSeries = static_cast<std::int16_t>(series);
    info.m_nType = static_cast<std::int16_t>(type);
    return true;
}

bool CHCT_COMM_BASE::_fnRtuReadDevId(std::uint8_t st, std::uint16_t* family, std::uint16_t* series,
                                     std::uint16_t* type) {
    QByteArray reply;
    if (!fnRtuRequest(fnRtuReadDevId(st), 3, reply))
        return false;
    const std::uint8_t* r = fnBytes(reply);
    *family = fnGetWord(r + 3);
    *series = fnGetWord(r + 5);
    *type = fnGetWord(r + 7);
    return true;
}

bool CHCT_COMM_BASE::_fnRtuReadCfg(std::uint8_t st, std::uint16_t address, int count, std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (fnCountExceeds(count, kMaxCfgWords, text::kCfgExceeds))
        return false;
    QByteArray reply;
    if (!fnRtuRequest(fnRtuReadCfg(st, address), count, reply))
        return false;
    fnGetWords(fnBytes(reply) + 3, count, words);
    return true;
}

bool CHCT_COMM_BASE::_fnRtuDownloadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                                         const std::uint16_t* words) {
    QByteArray reply;
    return fnRtuRequest(fnRtuDownloadChunk(st, area, index, count, words), count, reply);
}

bool CHCT_COMM_BASE::_fnRtuUploadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                                       std::uint16_t* words) {
    // A failed block read leaves the last error as it was.
    if (count < 1 || count > kMaxChunkWords)
        return false;
    QByteArray reply;
    if (!fnRtuRequest(fnRtuUploadChunk(st, area, index, static_cast<std::uint8_t>(count)), count, reply))
        return false;
    fnGetWords(fnBytes(reply) + 6, count, words);
    return true;
}

// ---------------------------------------------------------------------------------------------
// ASCII bodies (every link)

namespace {

// The checks shared by the ASCII replies: what came, the start character. Returns the failure
// text or null.
const char* fnAsciiCommon(int got, const QByteArray& reply) {
    if (got == -1)
        return text::kSendFailed;
    if (got == -2)
        return text::kReadError;
    if (got == 0)
        return text::kNoResponse;
    if (reply[0] != ':')
        return text::kStx;
    return nullptr;
}

// An exception reply: the function code with its top bit set.
bool fnAsciiException(const QByteArray& reply) {
    return reply.size() > 3 && reply[3] >= '8';
}

// A sound refusal of the request: station, the function code with bit 7 flipped (the drive's own
// functions clear it), the exception code and a sound LRC, 11 characters. The exception code in
// code.
bool fnAsciiRefusal(const QByteArray& request, const QByteArray& reply, std::uint8_t& code) {
    std::uint8_t qfc = 0, fc = 0;
    return reply.size() == 11 && reply[0] == ':' && reply.endsWith("\r\n") && fnAsciiByte(request, 3, qfc) &&
           fnAsciiByte(reply, 3, fc) && fc == (qfc ^ 0x80) && fnAsciiByte(reply, 5, code) &&
           fnAsciiLrcOk(reply);
}

} // namespace

bool CHCT_COMM_BASE::_fnAsciiReadWords(const QByteArray& request, int replyWords, const char* refusalText,
                                       bool bCheckException, int count, std::uint16_t* words) {
    const int expected = 4 * replyWords + 11;
    QByteArray reply;
    const int got = fnSyncExchange(request, expected, reply);
    fnSetUnanswered(got <= 0);
    const char* failure = fnAsciiCommon(got, reply);
    std::uint8_t bc = 0;
    if (!failure && fnAsciiRefusal(request, reply, bc))
        failure = refusalText;
    else if (!failure && bCheckException && fnAsciiException(reply))
        failure = text::kNotSupported;
    else if (!failure && (!fnAsciiByte(reply, 5, bc) || bc / 2 != replyWords))
        failure = text::kDataNo;
    else if (!failure && !fnAsciiLrcOk(reply))
        failure = text::kLrc;
    else if (!failure && reply.size() != expected)
        failure = text::kLengthError;
    for (int i = 0; i < count && !failure; ++i) {
        if (!fnAsciiWord(reply, 7 + 4 * i, words[i]))
            failure = text::kLrc;
    }
    if (failure)
        return fnFailAndPurge(failure);
    return true;
}

bool CHCT_COMM_BASE::_fnAsciiWriteCheck(const QByteArray& request, bool bPasswordText) {
    QByteArray reply;
    const int got = fnSyncExchange(request, 17, reply);
    fnSetUnanswered(got <= 0);
    const char* failure = fnAsciiCommon(got, reply);
    std::uint8_t refused = 0;
    if (!failure && fnAsciiRefusal(request, reply, refused))
        failure = bPasswordText && refused == 0x28 ? text::kPassword : text::kNotSupported;
    else if (!failure && fnAsciiException(reply)) {
        std::uint8_t code = 0;
        failure = (bPasswordText && fnAsciiByte(reply, 5, code) && code == 0x28) ? text::kPassword
                                                                                 : text::kNotSupported;
    } else if (!failure && !fnAsciiLrcOk(reply))
        failure = text::kLrc;
    if (failure)
        return fnFailAndPurge(failure);
    return true;
}

bool CHCT_COMM_BASE::_fnAsciiReadRegs(std::uint8_t st, std::uint16_t reg, int count, std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (fnCountExceeds(count, kMaxReadRegs, text::kReadExceeds))
        return false;
    return _fnAsciiReadWords(fnAsciiReadRegs(st, reg, static_cast<std::uint16_t>(count)), count,
                             text::kNotSupported, true, count, words);
}

bool CHCT_COMM_BASE::_fnAsciiWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return _fnAsciiWriteCheck(fnAsciiWriteReg(st, reg, value), true);
}

bool CHCT_COMM_BASE::_fnAsciiWriteRegs(std::uint8_t st, std::uint16_t reg, int count,
                                       const std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return _fnAsciiWriteCheck(fnAsciiWriteRegs(st, reg, count, words), false);
}

bool CHCT_COMM_BASE::_fnAsciiReadCfg(std::uint8_t st, std::uint16_t address, int count,
                                     std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (fnCountExceeds(count, kMaxCfgWords, text::kCfgExceeds))
        return false;
    // The record always has 16 words; the first count are taken.
    return _fnAsciiReadWords(fnAsciiReadCfg(st, address), 16, text::kCfgError5, false, count, words);
}
