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
        const int len = m_rx[pos + 1];
        const std::size_t total = static_cast<std::size_t>(len) + 2;
        if (m_rx.size() - pos < total)
            break;
        const std::uint8_t* e = m_rx.data() + pos;
        // Header (start, length, type, count) and the four check bytes need a length of 6 at least.
        const bool sound =
            len >= 6 &&
            e[total - 1] == static_cast<std::uint8_t>(fnCrc32(e, static_cast<std::size_t>(len - 2)) >> 24);
        if (!sound) {
            ++pos;
            continue;
        }
        const int count = e[3];
        // The count must fill the envelope exactly and fit the reply area; anything else is a
        // broken envelope, dropped like one with a bad check.
        if (count == len - 6 && count <= kAreaSize) {
            if (e[2] == 0 && count > 0)
                fnDeliverReply(e + 4, count);
            pos += total;
        } else {
            ++pos;
        }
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
