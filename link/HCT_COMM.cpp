#include "link/HCT_COMM.h"

#include "link/ThreadSlot.h"

#include <cerrno>
#include <poll.h>

using namespace frames;

namespace {
constexpr int kHuntRestart = 110;
constexpr int kEnvelopeMaxLength = 100;

// Whether a whole envelope with sound checks starts at pos.
bool fnSoundEnvelopeAt(const std::vector<std::uint8_t>& rx, std::size_t pos) {
    if (rx.size() - pos < 2 || rx[pos] != 0xFE)
        return false;
    const int len = rx[pos + 1];
    if (len > kEnvelopeMaxLength || len < 3 || rx.size() - pos < static_cast<std::size_t>(2 + len))
        return false;
    const std::uint8_t* e = rx.data() + pos + 2;
    const int body = len - 2;
    return e[body] == fnEnvelopeFold(e, body) && e[body + 1] == fnEnvelopeSum(e, body);
}
} // namespace

CHCT_COMM::~CHCT_COMM() {
    fnShutdownWorker();
}

int CHCT_COMM::fnOpen(int nPort, int nBaudIndex, int nProtocolIndex) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (!m_bOpen)
        m_rx.clear();
    return fnOpenPort(nPort, nBaudIndex, nProtocolIndex, 12000, 4096);
}

bool CHCT_COMM::fnClose(bool bStopMonitor) {
    return fnCloseSequence(bStopMonitor);
}

bool CHCT_COMM::fnSetupPort(int nBaudIndex, int nProtocolIndex, int /*nInQueue*/, int /*nOutQueue*/) {
    // The kernel sizes the queues of a terminal itself.
    const int total = fnReadTotalConstant(nBaudIndex);
    return fnSetupPortWith(nBaudIndex, nProtocolIndex, total, 100, 60u * static_cast<unsigned>(total));
}

bool CHCT_COMM::stFnIsFatalError(int err) {
    switch (err) {
    case EBADF:
    case EIO:
    case ENXIO:
    case ENODEV:
    case EINVAL:
    case ENOENT:
    case EPIPE:
        return true;
    default:
        return false;
    }
}

void CHCT_COMM::fnReaderLoop() {
    while (fnReaderShouldRun()) {
        if (!m_bRtu || !m_bPortReady) {
            // The port is watched in RTU framing once it is set up; a state change wakes the wait
            // at once.
            pollfd pf{fnWakeFd(), POLLIN, 0};
            ::poll(&pf, 1, 1000);
            fnDrainWake();
            continue;
        }
        const int r = m_port.fnWaitGone(1000, fnWakeFd());
        fnDrainWake();
        if (r < 0 && stFnIsFatalError(-r)) {
            fnReportFatal();
            return;
        }
    }
}

void CHCT_COMM::fnHuntEnvelopes(const std::uint8_t* data, int n) {
    m_rx.insert(m_rx.end(), data, data + n);
    std::size_t pos = 0;
    for (;;) {
        while (pos < m_rx.size() && m_rx[pos] != 0xFE)
            ++pos;
        if (m_rx.size() - pos < 2)
            break;
        const int len = m_rx[pos + 1];
        if (len == 0xFE) { // the second 0xFE is the next candidate
            pos += 1;
            continue;
        }
        // Only lengths up to 100 start an envelope; below 3 there is no room for the type and
        // the two check bytes.
        if (len > kEnvelopeMaxLength || len < 3) {
            pos += 2;
            continue;
        }
        if (m_rx.size() - pos < static_cast<std::size_t>(2 + len)) {
            // Bytes of a damaged frame may look like the head of a long envelope: a sound envelope
            // that has come whole after them shows they are none, and is not held back.
            bool bSoundAfter = false;
            for (std::size_t q = pos + 1; q < m_rx.size() && !bSoundAfter; ++q)
                bSoundAfter = fnSoundEnvelopeAt(m_rx, q);
            if (!bSoundAfter)
                break;
            pos += 1;
            continue;
        }
        const std::uint8_t* e = m_rx.data() + pos + 2; // type, data, A, B
        const int body = len - 2;                      // type and data
        if (e[body] == fnEnvelopeFold(e, body) && e[body + 1] == fnEnvelopeSum(e, body) && e[0] == 0 &&
            body > 1)
            fnDeliverReply(e + 1, body - 1);
        pos += static_cast<std::size_t>(2 + len);
    }
    m_rx.erase(m_rx.begin(), m_rx.begin() + static_cast<std::ptrdiff_t>(pos));
    if (m_rx.size() > static_cast<std::size_t>(kHuntRestart))
        m_rx.clear();
}

bool CHCT_COMM::fnProbeStation(std::uint16_t& value) {
    constexpr std::uint8_t kWildcardStation = 255;
    constexpr std::uint16_t kProbeRegister = 0x0300;
    return fnReadRegs(kWildcardStation, kProbeRegister, 1, &value);
}

bool CHCT_COMM::fnAutoDetectFailed(const QString& stepText) {
    fnSetLastError(fnFailureText(text::kAutoDetectFailed) + QStringLiteral("\n\n") + stepText);
    fnClose(true);
    m_nReadRepeats = 3;
    return false;
}

bool CHCT_COMM::fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) {
    if (fnIsOpen())
        fnClose(true);
    // A failed set-up is retried below, so only a port that cannot be opened ends it here.
    const CDetectScope detecting(*this);
    if (fnOpen(nPort, 7, 6) == 0)
        return fnAutoDetectFailed(fnGetLastError());
    m_nReadRepeats = 1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (fnSetupPort(7, 6, 12000, 4096)) {
            fnStartReaderIfParked();
            std::uint16_t value = 0;
            if (!fnProbeStation(value))
                return fnAutoDetectFailed(fnGetLastError());
            station = static_cast<std::int16_t>(value);
            nBaudIndex = 7;
            nProtocolIndex = 6;
            fnClose(true);
            m_nReadRepeats = 3;
            return true;
        }
        fnWait3ms();
        fnClose(true);
        fnOpen(nPort, 7, 6);
    }
    return fnAutoDetectFailed(fnFailureText(text::kDcbError));
}
