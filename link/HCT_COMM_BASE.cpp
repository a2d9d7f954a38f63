#include "link/HCT_COMM_BASE.h"

#include "link/ComPortPaths.h"
#include "link/LinkNotify.h"
#include "link/ReplyChecks.h"
#include "link/ThreadSlot.h"
#include "model/DevInfo.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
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

CHCT_COMM_BASE::CHCT_COMM_BASE() : CHCT_COMM_BASE(std::make_unique<CSerialPort>()) {}

CHCT_COMM_BASE::CHCT_COMM_BASE(std::unique_ptr<CSerialPort> port)
    : m_pPortOwned(std::move(port)), m_port(*m_pPortOwned) {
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

void CHCT_COMM_BASE::fnSetCleanUp(bool bOn) {
    std::lock_guard<std::mutex> g(m_cleanUpMutex);
    const std::thread::id self = std::this_thread::get_id();
    if (bOn) {
        if (m_nCleanUpDepth == 0 || m_cleanUpThread != self)
            m_nCleanUpDepth = 0;
        m_cleanUpThread = self;
        ++m_nCleanUpDepth;
    } else if (m_cleanUpThread == self && m_nCleanUpDepth > 0 && --m_nCleanUpDepth == 0) {
        m_cleanUpThread = std::thread::id();
    }
}

bool CHCT_COMM_BASE::fnInCleanUp() const {
    std::lock_guard<std::mutex> g(m_cleanUpMutex);
    return m_nCleanUpDepth > 0 && m_cleanUpThread == std::this_thread::get_id();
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
    m_strPortPath = CComPortPaths::stFnGetPath(nPort);
    if (m_port.fnOpen(m_strPortPath) != 0) {
        fnSetLastError(fnText(text::kOpenFailed));
        return 0;
    }
    m_bOpen = true;
    fnRestoreOwed();
    if (!fnSetupPort(nBaudIndex, nProtocolIndex, nInQueue, nOutQueue)) {
        // Auto-detection sets the port up again itself (the text of the set-up stays in the last
        // error).
        if (m_bKeepFailedSetup)
            return 1;
        // A port whose set-up failed is of no use: close it and report the failure.
        fnSaveOwed();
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
    // What the drive owes was taken back by the open (fnRestoreOwed).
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
    // What is owed stays owed at another setting: on a real line an answer sent at the old one
    // arrives as noise and the next barrier settles it, but a line that passes bytes whatever the
    // setting (a pseudo-terminal, some adapters) delivers it whole. The last barrier is not
    // waited for: its answer may have been dropped, or may never come whole.
    m_plain.clear();
    m_schedule.fnForgetLastBarriers();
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
    fnSaveOwed();
    m_port.fnPurge();
    m_port.fnClose();
    m_bOpen = false;
    m_bPortReady = false;
    return true;
}

namespace {

// What the drives behind each port still owe while no link has the port open
// (CHCT_COMM_BASE::fnSaveOwed).
struct COwedStoreEntry {
    COwedAnswers owed;
    bool bOwnFunctions = false;
    CTrySchedule stations;
};
std::mutex g_owedStoreMutex;
std::map<QString, COwedStoreEntry>& fnOwedStore() {
    // Never destroyed: a link that lives as long as the program closes after static objects go.
    static auto* store = new std::map<QString, COwedStoreEntry>;
    return *store;
}

} // namespace

void CHCT_COMM_BASE::fnSaveOwed() {
    std::lock_guard<std::mutex> g(g_owedStoreMutex);
    auto& store = fnOwedStore();
    if (m_owed.fnEmpty()) {
        store.erase(m_strPortPath);
    } else {
        store[m_strPortPath] = COwedStoreEntry{m_owed, m_bOwnFunctionsAnswered, m_schedule};
    }
    m_owed.fnClear();
}

void CHCT_COMM_BASE::fnRestoreOwed() {
    std::lock_guard<std::mutex> g(g_owedStoreMutex);
    auto& store = fnOwedStore();
    const auto it = store.find(m_strPortPath);
    if (it == store.end()) {
        m_owed.fnClear();
        m_bOwnFunctionsAnswered = false;
        m_schedule.fnForgetStations();
        return;
    }
    m_owed = std::move(it->second.owed);
    m_bOwnFunctionsAnswered = it->second.bOwnFunctions;
    m_schedule.fnTakeStationsOf(it->second.stations);
    store.erase(it);
}

void CHCT_COMM_BASE::stFnForgetOwedAnswers(const QString& path) {
    std::lock_guard<std::mutex> g(g_owedStoreMutex);
    auto& store = fnOwedStore();
    if (path.isEmpty())
        store.clear();
    else
        store.erase(path);
}

// ---------------------------------------------------------------------------------------------
// Exchanges

namespace {

using Clock = std::chrono::steady_clock;

// Frames the search may queue before the exchange takes them.
constexpr std::size_t kFramesMax = 64;
// Plain bytes kept while no frame can be cut out of them.
constexpr int kPlainKeepMax = 1024;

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

// Whether the frame is an answer (or a refusal) of one of the drive's own functions, which a
// peer that knows only the standard functions never sends.
bool fnIsOwnFunctionFrame(const QByteArray& frame) {
    std::uint8_t fc = 0;
    if (fnIsAsciiFrame(frame)) {
        if (!fnAsciiByte(frame, 3, fc))
            return false;
    } else if (frame.size() >= 2) {
        fc = static_cast<std::uint8_t>(frame[1]);
    }
    switch (fc & 0x7F) {
    case 0x67:
    case 0x70: // 0xF0
    case 0x75: // 0xF5
    case 0x76: // 0xF6
        return true;
    default:
        return false;
    }
}

} // namespace

void CHCT_COMM_BASE::fnNoteOwed(const QByteArray& request) {
    m_owed.fnNoteRequest(request, m_nOp);
}

void CHCT_COMM_BASE::fnNoteAnswerSeen(const QByteArray& frame) {
    if (fnIsOwnFunctionFrame(frame))
        m_bOwnFunctionsAnswered = true;
}

QStringList CHCT_COMM_BASE::fnGetDropLog() const {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    return m_dropLog;
}

void CHCT_COMM_BASE::fnNoteDropped(const QByteArray& frame) {
    if (m_dropLog.size() >= kDropLogLines)
        m_dropLog.removeFirst();
    m_dropLog << fnFrameLine(frame);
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
    // The request's own window and two barrier windows together wait at least the late-answer
    // time, so a drive busy once for a while still has its answer taken; never shorter than the
    // longest reply time the link allows (its reply wait).
    return std::max({static_cast<int>(m_nReplyWait), fnExchangeWindowMs(),
                     (m_nLateAnswerMs - fnExchangeWindowMs() + 1) / 2});
}

int CHCT_COMM_BASE::fnQuietWindowMs() const {
    // A drive answering its queue sends its answers one right after another; a busy computer may
    // still hold one back for a while before the link reads it.
    constexpr int kQuietFloorMs = 250;
    return std::max(static_cast<int>(m_nReplyWait), kQuietFloorMs);
}

CTrySchedule::CWindows CHCT_COMM_BASE::fnScheduleWindows() const {
    CTrySchedule::CWindows w;
    w.replyMs = fnExchangeWindowMs();
    w.barrierMs = fnBarrierWindowMs();
    w.quietMs = fnQuietWindowMs();
    w.lateAnswerMs = m_nLateAnswerMs;
    // The request and two barriers on the wire, at the longest a frame can be (an ASCII frame of
    // a whole reply area).
    constexpr int kTriesChars = 3 * (2 * kAreaSize + 8);
    w.transmitMs = static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(m_port.fnTransmitEnd(kTriesChars) - m_port.fnNow())
            .count());
    return w;
}

int CHCT_COMM_BASE::fnRequestBoundMs() {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    m_schedule.fnSetWindows(fnScheduleWindows());
    return m_schedule.fnBoundMs();
}

void CHCT_COMM_BASE::fnBeginRequest(std::uint8_t station) {
    m_nOpStation = station;
    m_schedule.fnSetWindows(fnScheduleWindows());
    m_schedule.fnBegin(m_port.fnNow(), station, fnInCleanUp());
}

CHCT_COMM_BASE::ESettle CHCT_COMM_BASE::fnSettleOwed(const QByteArray& request, QByteArray& late) {
    late.clear();
    if (m_owed.fnMayGoOut(request))
        return ESettle::Clear;
    m_owed.fnStartTry();
    Clock::time_point waitEnd{};
    // A frame read while the station owes answers: Late when it is the request's own answer, in
    // late; Clear when the request may go out after it; otherwise the try goes on (Failed).
    const auto take = [&](const QByteArray& frame) {
        const COwedAnswers::EFrame kind = m_owed.fnTakeFrame(frame, m_nOp);
        if (kind != COwedAnswers::EFrame::Noise) {
            fnNoteAnswerSeen(frame);
            const auto now = m_port.fnNow();
            if (kind == COwedAnswers::EFrame::Own)
                m_schedule.fnNoteOwnAnswer(now);
            fnNoteStationHeard(frame);
            // The drive is answering what it owes: the try waits on for the rest as long as the
            // station's pace says, rather than add a barrier to a backlog it is answering.
            if (m_schedule.fnStationOf(fnFrameStation(frame)))
                waitEnd = m_schedule.fnWaitOnAnswer(now, waitEnd);
        }
        if (kind == COwedAnswers::EFrame::Own) {
            // The request's own answer, in late: it is done, whatever is still owed.
            late = frame;
            return ESettle::Late;
        }
        fnNoteDropped(frame);
        if (m_owed.fnMayGoOut(request)) {
            m_plain.clear();
            return ESettle::Clear;
        }
        return ESettle::Failed;
    };
    // What the line already holds first: an answer that came while no request waited for it
    // settles what it answers, so that the try sends a barrier only for what is still owed (and
    // a drive answering at a slow pace is not sent one it then takes a pace to answer). A port
    // that fails shows it on the try's own write and reads below.
    QByteArray frame;
    for (;;) {
        if (fnNextFrame(m_port.fnNow(), frame) <= 0)
            break;
        if (const ESettle taken = take(frame); taken != ESettle::Failed)
            return taken;
    }
    // The try's barrier: while the station's last barrier is still on its way (sent, or the
    // station answering, within its pace), the try waits for it; otherwise it sends a barrier of
    // its own, so that a barrier the drive lost costs one try, and a drive answering slowly is
    // never sent barriers faster than it answers them. Every wait ends with the request's bound.
    QByteArray barrier;
    if (m_schedule.fnWaitForLastBarrier(m_port.fnNow()) && m_owed.fnTrailingBarrier(request, barrier)) {
        m_owed.fnAdoptBarrier(barrier);
        waitEnd = m_schedule.fnBarrierWaitEnd(m_port.fnNow());
    } else if (m_owed.fnChooseBarrier(request, m_bOwnFunctionsAnswered, barrier)) {
        const int w = m_port.fnWrite(barrier.constData(), static_cast<int>(barrier.size()));
        if (w < 0)
            return ESettle::PortSendFailed;
        const auto sentEnd = m_port.fnTransmitEnd(static_cast<int>(barrier.size()));
        if (w > 0) {
            m_owed.fnNoteBarrier(barrier, m_nOp);
            m_schedule.fnNoteBarrierSent(sentEnd);
        }
        waitEnd = m_schedule.fnBarrierWaitEnd(sentEnd);
    } else {
        waitEnd = m_schedule.fnBarrierWaitEnd(m_port.fnNow());
    }
    auto quietEnd = waitEnd;
    for (;;) {
        const int r = fnNextFrame(m_owed.fnBarrierAnswered() ? m_schedule.fnClamp(quietEnd) : waitEnd, frame);
        if (r < 0)
            return ESettle::PortReadFailed;
        if (r == 0) {
            if (m_owed.fnBarrierAnswered() && m_port.fnNow() >= quietEnd) {
                // The quiet line only lets the request go out: what is still owed keeps every
                // frame that could be its answer from passing for the request's.
                m_owed.fnLineQuiet();
                if (m_owed.fnMayGoOut(request))
                    return ESettle::Clear;
            }
            if (m_port.fnNow() >= waitEnd)
                break;
            continue;
        }
        if (const ESettle taken = take(frame); taken != ESettle::Failed)
            return taken;
        if (m_owed.fnBarrierAnswered()) {
            quietEnd = m_schedule.fnQuietEnd(m_port.fnNow());
            waitEnd = std::max(waitEnd, m_schedule.fnClamp(quietEnd));
        }
    }
    return ESettle::Failed;
}

void CHCT_COMM_BASE::fnNoteStationHeard(const QByteArray& frame) {
    // Settled already: what the station still owes was sent before this answer.
    m_schedule.fnNoteHeard(fnFrameStation(frame), m_port.fnNow(), m_owed.fnOwesAny(frame));
}

int CHCT_COMM_BASE::fnAwaitOwnAnswer(const QByteArray& request, Clock::time_point deadline,
                                     QByteArray& reply) {
    // The request is owed from the moment it went out: a frame is its answer only when nothing
    // else the station may still answer could have been given that frame.
    fnNoteOwed(request);
    QByteArray frame;
    int got = 0;
    while ((got = fnNextFrame(deadline, frame)) == 1) {
        const COwedAnswers::EFrame kind = m_owed.fnTakeFrame(frame, m_nOp);
        if (kind == COwedAnswers::EFrame::Own)
            m_schedule.fnNoteOwnAnswer(m_port.fnNow());
        if (kind != COwedAnswers::EFrame::Noise) {
            fnNoteAnswerSeen(frame);
            fnNoteStationHeard(frame);
        }
        if (kind == COwedAnswers::EFrame::Own) {
            reply = frame;
            return 1;
        }
        fnNoteDropped(frame);
    }
    return got < 0 ? -1 : 0;
}

int CHCT_COMM_BASE::fnNextFrame(Clock::time_point deadline, QByteArray& frame) {
    const bool searched = m_bRtu && fnRepliesSearched();
    std::uint8_t buf[512];
    for (;;) {
        if (searched ? fnTakeFrame(frame) : fnCutPlainFrame(frame))
            return 1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - m_port.fnNow()).count();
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
    // is answered with (or a refusal's 5) whose CRC is sound and that could answer something owed. The
    // first such run is taken.
    const std::vector<int> lengths = m_owed.fnAnswerLengths();
    const int n = static_cast<int>(m_plain.size());
    const auto* p = fnBytes(m_plain);
    for (int at = 0; at + 5 <= n; ++at) {
        for (const int len : lengths) {
            if (len >= 5 && at + len <= n && fnCrcOk(p + at, len) &&
                m_owed.fnCouldAnswerAny(m_plain.mid(at, len))) {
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
    case ESettle::PortSendFailed:
        return fnPortFailed(text::kSendFailed);
    case ESettle::PortReadFailed:
        return fnPortFailed(text::kReadError);
    case ESettle::Clear:
        break;
    }
    if (!m_schedule.fnRoomToSend(m_port.fnNow())) {
        // Its answer could not come within the request's bound: sent now, it would only add to
        // what the station owes.
        fnSetLastError(fnText(noReplyText));
        return false;
    }
    const bool owesAny = m_owed.fnOwesAny(request);
    if (!fnScanSend(request))
        return fnPortFailed(nullptr);
    m_schedule.fnNoteRequestSent(m_port.fnNow());
    const auto deadline = m_schedule.fnReplyEnd(m_port.fnNow());
    if (owesAny) {
        const int got = fnAwaitOwnAnswer(request, deadline, reply);
        if (got > 0)
            return true;
        if (got < 0)
            return fnPortFailed(text::kReadError);
        fnSetLastError(fnText(noReplyText));
        return false;
    }
    QByteArray frame;
    int got = 0;
    while ((got = fnNextFrame(deadline, frame)) == 1) {
        if (fnReplyAnswers(request, fnBytes(frame), static_cast<int>(frame.size()))) {
            m_schedule.fnNoteOwnAnswer(m_port.fnNow());
            fnNoteStationHeard(frame);
            reply = frame;
            return true;
        }
        // Nothing is owed by this station: a frame that answers another request is another
        // station's late answer (that station answers again), or noise.
        if (m_owed.fnTakeFrame(frame, m_nOp) != COwedAnswers::EFrame::Noise) {
            fnNoteAnswerSeen(frame);
            fnNoteStationHeard(frame);
        }
        fnNoteDropped(frame);
    }
    fnNoteOwed(request);
    if (got < 0)
        return fnPortFailed(text::kReadError);
    fnSetLastError(fnText(noReplyText));
    return false;
}

bool CHCT_COMM_BASE::fnPortFailed(const char* text) {
    if (text)
        fnSetLastError(fnText(text));
    m_bPortFailed = true;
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
    case ESettle::PortSendFailed:
        m_nBytesSent = 0;
        return -1;
    case ESettle::PortReadFailed:
        return -2;
    case ESettle::Clear:
        break;
    }
    if (!m_schedule.fnRoomToSend(m_port.fnNow()))
        return 0;
    const bool owesAny = m_owed.fnOwesAny(request);
    // Nothing is owed by this station but what a quiet line let pass: whatever arrived before
    // this request is noise.
    m_port.fnPurgeInput();
    m_plain.clear();
    const int w = m_port.fnWrite(request.constData(), static_cast<int>(request.size()));
    m_nBytesSent = w > 0 ? static_cast<std::uint32_t>(w) : 0;
    if (w < request.size()) {
        // Part of it may have gone out.
        if (w > 0)
            fnNoteOwed(request);
        return -1;
    }
    // The reply is waited for from the end of the request's transmission: the write returns
    // once the bytes are queued, and a slow bit rate keeps them on the wire a while.
    const int reads = maxReads > 0 ? maxReads : 1 + m_nReadRepeats;
    const auto sentEnd = m_port.fnTransmitEnd(static_cast<int>(request.size()));
    m_schedule.fnNoteRequestSent(sentEnd);
    const auto deadline = std::min(std::max(sentEnd + std::chrono::milliseconds(fnSyncReplyWindowMs(reads)),
                                            m_schedule.fnReplyEnd(sentEnd)),
                                   m_schedule.fnEnd());
    if (owesAny) {
        const int got = fnAwaitOwnAnswer(request, deadline, reply);
        if (got <= 0)
            reply.clear();
        return got > 0 ? static_cast<int>(reply.size()) : got < 0 ? -2 : 0;
    }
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
        fnNoteOwed(request);
    if (!answers) {
        reply.clear();
        return 0;
    }
    // Only a whole frame is the station's answer: a time-out (nothing, or part of a frame, which
    // the reply check has nothing against) says nothing of its pace, nor that it answers.
    if (whole) {
        m_schedule.fnNoteOwnAnswer(m_port.fnNow());
        fnNoteStationHeard(reply);
    }
    return got;
}

// ---------------------------------------------------------------------------------------------
// Retry wrappers

template <class Body> bool CHCT_COMM_BASE::fnTry(std::uint8_t station, Body body) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const COpScope op(*this);
    fnBeginRequest(station);
    bool ok = false;
    // A try that got an answer (a refusal, a damaged reply) names the failure even when a later
    // try got nothing in time: the drive answered this request. A port that failed says so.
    QString answered;
    bool bAnswered = false;
    while (!ok && m_schedule.fnNextTry(m_port.fnNow())) {
        ok = body();
        // A port that failed is not tried again: its failure is the port's, whatever is owed.
        if (!ok && fnLastFailure() == kPortFailed)
            return false;
        if (!ok && fnLastFailure() == kAnswered) {
            bAnswered = true;
            answered = fnGetLastError();
        }
    }
    if (!ok && bAnswered && fnLastFailure() == kUnanswered) {
        fnSetLastError(answered);
        fnSetFailureKind(kAnswered);
    }
    m_schedule.fnFinish(!ok && fnLastFailure() == kUnanswered);
    return ok;
}

bool CHCT_COMM_BASE::fnWriteReg(std::uint8_t station, std::uint16_t reg, std::uint16_t value) {
    return fnTry(station, [&] {
        return m_bRtu ? _fnRtuWriteReg(station, reg, value, true) : _fnAsciiWriteReg(station, reg, value);
    });
}

bool CHCT_COMM_BASE::fnWriteRegs(std::uint8_t station, std::uint16_t reg, int count,
                                 const std::uint16_t* words) {
    return fnTry(station, [&] {
        return m_bRtu ? _fnRtuWriteRegs(station, reg, count, words)
                      : _fnAsciiWriteRegs(station, reg, count, words);
    });
}

bool CHCT_COMM_BASE::fnReadRegs(std::uint8_t station, std::uint16_t reg, int count, std::uint16_t* words) {
    return fnTry(station, [&] {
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
    return fnTry(station, [&] { return _fnRtuDownloadChunk(station, area, index, count, words); });
}

bool CHCT_COMM_BASE::fnSendCommandChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index,
                                        int count, const std::uint16_t* words) {
    if (!m_bRtu) {
        fnSetLastError(fnText(text::kAsciiBlock));
        return false;
    }
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const COpScope op(*this);
    fnBeginRequest(station);
    m_schedule.fnNextTry(m_port.fnNow());
    const bool ok = _fnRtuDownloadChunk(station, area, index, count, words);
    m_schedule.fnFinish(!ok && fnLastFailure() == kUnanswered);
    return ok;
}

bool CHCT_COMM_BASE::fnUploadChunk(std::uint8_t station, std::uint8_t area, std::uint16_t index, int count,
                                   std::uint16_t* words) {
    if (!m_bRtu) {
        fnSetLastError(fnText(text::kAsciiBlock));
        return false;
    }
    return fnTry(station, [&] { return _fnRtuUploadChunk(station, area, index, count, words); });
}

bool CHCT_COMM_BASE::fnReadCfg(std::uint8_t station, std::uint16_t address, int count, std::uint16_t* words) {
    return fnTry(station, [&] {
        return m_bRtu ? _fnRtuReadCfg(station, address, count, words)
                      : _fnAsciiReadCfg(station, address, count, words);
    });
}

bool CHCT_COMM_BASE::fnReadDevId(std::uint8_t station, std::uint16_t* family, std::uint16_t* series,
                                 std::uint16_t* type) {
    if (!m_bRtu)
        return false;
    return fnTry(station, [&] { return _fnRtuReadDevId(station, family, series, type); });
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
    fnNoteOwed(request);
    return true;
}

bool CHCT_COMM_BASE::fnRtuRequest(const QByteArray& request, int count, QByteArray& reply) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const auto function = static_cast<std::uint8_t>(request[1]);
    const replies::CWayRule& rule = replies::fnRule(function).way[fnReplyWay()];
    const QString before = rule.keepLastError ? fnGetLastError() : QString();
    QString failure;
    m_bPortFailed = false;
    bool ok = fnRtuExchange(request, replies::fnExpectedLength(function, count), rule, reply, failure);
    // A refusal or a damaged reply is an answer; only nothing at all is none.
    fnSetFailureKind(m_bPortFailed ? kPortFailed : !ok || reply.isEmpty() ? kUnanswered : kAnswered);
    if (!reply.isEmpty())
        fnNoteAnswerSeen(reply);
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
    fnSetFailureKind(got < 0 ? kPortFailed : got == 0 ? kUnanswered : kAnswered);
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
    fnSetFailureKind(got < 0 ? kPortFailed : got == 0 ? kUnanswered : kAnswered);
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
