#include "link/HCT_COMM_NORMAL.h"

#include "link/ReplyChecks.h"
#include "link/ThreadSlot.h"

#include <poll.h>

using namespace frames;

namespace {

QString fnNormalText(const char* t) {
    return fnFailureText(t);
}

} // namespace

CHCT_COMM_NORMAL::~CHCT_COMM_NORMAL() {
    fnShutdownWorker();
}

void CHCT_COMM_NORMAL::fnReaderLoop() {
    // Every exchange runs on the requesting thread; the worker only sleeps until it is parked
    // (a state change wakes it at once).
    while (fnReaderShouldRun()) {
        pollfd pf{fnWakeFd(), POLLIN, 0};
        ::poll(&pf, 1, 1000);
        fnDrainWake();
    }
}

int CHCT_COMM_NORMAL::fnReplyWay() const {
    return replies::PLAIN;
}

bool CHCT_COMM_NORMAL::fnRtuExchange(const QByteArray& request, int expected, const replies::CWayRule& rule,
                                     QByteArray& reply, QString& failure) {
    const int got = fnSyncExchange(request, expected, reply, rule.reads);
    if (got == -1) {
        const bool shortWrite = m_nBytesSent > 0 && m_nBytesSent < static_cast<std::uint32_t>(request.size());
        failure = rule.silentShortWrite && shortWrite ? QString() : fnNormalText(text::kSendingError);
        return fnPortFailed(nullptr);
    }
    if (got == -2) {
        // The port itself failed: the drive is not said to be silent.
        failure = fnNormalText(text::kReadError);
        return fnPortFailed(nullptr);
    }
    return true;
}

bool CHCT_COMM_NORMAL::fnRtuSendOnly(const QByteArray& request) {
    const int w = m_port.fnWrite(request.constData(), static_cast<int>(request.size()));
    if (w < 0) {
        fnSetLastError(fnNormalText(text::kSendingError));
        return false;
    }
    m_nBytesSent = static_cast<std::uint32_t>(w);
    if (w > 0)
        fnNoteSentUnanswered(request);
    return w >= request.size(); // a short write fails without a text
}

bool CHCT_COMM_NORMAL::fnAutoDetect(int nPort, int& station, int& nBaudIndex, int& nProtocolIndex) {
    if (fnIsOpen())
        fnClose(true);
    // A port whose set-up fails stays open for the scan, which sets it up again.
    const CDetectScope detecting(*this);
    std::uint16_t value = 0;
    auto succeed = [&](int baud, int protocol) {
        station = static_cast<std::int16_t>(value);
        nBaudIndex = baud;
        nProtocolIndex = protocol;
        fnClose(true);
        m_nReadRepeats = 3;
        return true;
    };
    // The saved settings first.
    if (fnOpen(nPort, nBaudIndex, nProtocolIndex) != 0 && fnProbeStation(value))
        return succeed(nBaudIndex, nProtocolIndex);
    // Then the link's defaults: while the port is still open this read runs at the settings it
    // already has.
    if (fnOpen(nPort, 7, 6) != 0 && fnProbeStation(value))
        return succeed(fnGetBaudIndex(), fnGetProtocolIndex());
    if (!fnIsOpen())
        return fnAutoDetectFailed(fnGetLastError());
    m_nReadRepeats = 1;
    for (int protocol = 0; protocol <= 8; ++protocol) {
        for (int baud = 0; baud <= 5; ++baud) {
            if (!fnSetupPort(baud, protocol, 12000, 4096)) {
                fnWait3ms();
                fnClose(true);
                fnOpen(nPort, baud, protocol);
                return fnAutoDetectFailed(fnNormalText(text::kDcbError));
            }
            // A find is read a second time: an answer that came late at an earlier setting (the
            // drive slow to answer the probe that reached it) arrives while the scan is at
            // another, and a register read's answer does not tell which probe it answers. The
            // second read goes out once the line has fallen quiet, and only the drive that hears
            // this setting answers it.
            if (fnProbeStation(value) && fnProbeStation(value))
                return succeed(baud, protocol);
        }
    }
    return fnAutoDetectFailed(fnGetLastError());
}
