#include "link/HCT_COMM_Q7.h"

#include "foundation/FileContainer.h"
#include "link/ThreadSlot.h"

using namespace frames;

CHCT_COMM_Q7::~CHCT_COMM_Q7() {
    fnShutdownWorker();
}

int CHCT_COMM_Q7::fnOpen(int nPort, int /*nBaudIndex*/, int nProtocolIndex) {
    return CHCT_COMM::fnOpen(nPort, kBaudIndex, nProtocolIndex);
}

bool CHCT_COMM_Q7::fnSetupPort(int nBaudIndex, int nProtocolIndex, int /*nInQueue*/, int /*nOutQueue*/) {
    // A read returns at once with what has arrived at 2 Mbit/s; the reply wait is fixed.
    const int total = nBaudIndex == kBaudIndex ? 0 : fnReadTotalConstant(nBaudIndex);
    return fnSetupPortWith(nBaudIndex, nProtocolIndex, total, 0, 400);
}

namespace {

// Whether a whole envelope starts at pos: its check sound, and its count filling it exactly and
// fitting the reply area (anything else is a broken envelope, dropped like one with a bad check).
bool fnWholeEnvelopeAt(const std::vector<std::uint8_t>& rx, std::size_t pos) {
    if (rx.size() - pos < 2 || rx[pos] != 0xFE)
        return false;
    const int len = rx[pos + 1];
    const std::size_t total = static_cast<std::size_t>(len) + 2;
    // Header (start, length, type, count) and the four check bytes need a length of 6 at least.
    if (len < 6 || rx.size() - pos < total)
        return false;
    const std::uint8_t* e = rx.data() + pos;
    const int count = e[3];
    return e[total - 1] == static_cast<std::uint8_t>(fnCrc32(e, static_cast<std::size_t>(len - 2)) >> 24) &&
           count == len - 6 && count <= kAreaSize;
}

} // namespace

void CHCT_COMM_Q7::fnScanStream(const std::uint8_t* data, int n) {
    m_rx.insert(m_rx.end(), data, data + n);
    std::size_t pos = 0;
    while (pos < m_rx.size()) {
        if (m_rx[pos] != 0xFE) {
            ++pos;
            continue;
        }
        if (m_rx.size() - pos < 2)
            break;
        const std::size_t total = static_cast<std::size_t>(m_rx[pos + 1]) + 2;
        if (m_rx.size() - pos < total) {
            // Bytes of a damaged frame may look like the head of a long envelope: a whole
            // envelope that has come after them shows they are none, and is not held back.
            bool bWholeAfter = false;
            for (std::size_t q = pos + 1; q < m_rx.size() && !bWholeAfter; ++q)
                bWholeAfter = fnWholeEnvelopeAt(m_rx, q);
            if (!bWholeAfter)
                break;
            ++pos;
            continue;
        }
        if (!fnWholeEnvelopeAt(m_rx, pos)) {
            ++pos;
            continue;
        }
        const std::uint8_t* e = m_rx.data() + pos;
        if (e[2] == 0 && e[3] > 0)
            fnDeliverReply(e + 4, e[3]);
        pos += total;
    }
    m_rx.erase(m_rx.begin(), m_rx.begin() + static_cast<std::ptrdiff_t>(pos));
    if (m_rx.size() > static_cast<std::size_t>(kKeepMax))
        m_rx.clear();
}

bool CHCT_COMM_Q7::fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) {
    if (fnIsOpen())
        fnClose(true);
    const CDetectScope detecting(*this);
    if (fnOpen(nPort, kBaudIndex, 6) == 0)
        return fnAutoDetectFailed(fnGetLastError());
    m_nReadRepeats = 1;
    if (fnSetupPort(kBaudIndex, 6, 32768, 32768)) {
        fnStartReaderIfParked();
    } else {
        // One set-up try: reopen and read all the same.
        fnWait3ms();
        fnClose(true);
        if (fnOpen(nPort, kBaudIndex, 6) == 0)
            return fnAutoDetectFailed(fnGetLastError());
    }
    std::uint16_t value = 0;
    if (!fnProbeStation(value))
        return fnAutoDetectFailed(fnGetLastError());
    station = static_cast<std::int16_t>(value);
    nBaudIndex = kBaudIndex;
    nProtocolIndex = 6;
    fnClose(true);
    m_nReadRepeats = 3;
    return true;
}
