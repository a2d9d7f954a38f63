#include "link/HCT_COMM_NORMAL.h"

#include "link/ThreadSlot.h"

#include <poll.h>

using namespace frames;

namespace {

QString fnText(const char* t) {
    return QString::fromLatin1(t);
}

const std::uint8_t* fnBytes(const QByteArray& b) {
    return reinterpret_cast<const std::uint8_t*>(b.constData());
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

int CHCT_COMM_NORMAL::fnRtuSync(const QByteArray& request, int expected, QByteArray& reply, int maxReads) {
    const int got = fnSyncExchange(request, expected, reply, maxReads);
    if (got == -1)
        fnSetLastError(fnText(text::kSendingError));
    else if (got == -2)
        fnSetLastError(fnText(text::kReadError));
    return got;
}

bool CHCT_COMM_NORMAL::_fnRtuReadRegs(std::uint8_t st, std::uint16_t reg, int count, std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (fnCountExceeds(count, kMaxReadRegs, text::kReadExceeds))
        return false;
    QByteArray reply;
    const int got =
        fnRtuSync(fnRtuReadRegs(st, reg, static_cast<std::uint16_t>(count)), 2 * count + 5, reply);
    const char* failure = nullptr;
    if (got < 0)
        return fnFailAndPurge(nullptr);
    const std::uint8_t* r = fnBytes(reply);
    if (got == 0)
        failure = text::kReadLengthZero;
    else if (got >= 2 && (r[1] & 0x80))
        failure = text::kNotSupportedNormal;
    else if (got < 3 || r[2] / 2 != count)
        failure = text::kDataNo;
    else if (!fnCrcOk(r, got))
        failure = text::kCrc;
    else if (got != 2 * count + 5)
        failure = text::kLengthError;
    if (failure)
        return fnFailAndPurge(failure);
    fnGetWords(r + 3, count, words);
    return true;
}

bool CHCT_COMM_NORMAL::_fnRtuWriteReg(std::uint8_t st, std::uint16_t reg, std::uint16_t value, bool bWait) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const QByteArray request = fnRtuWriteReg(st, reg, value);
    if (!bWait) {
        fnSyncQuietIfPending();
        m_port.fnPurgeInput();
        const int w = m_port.fnWrite(request.constData(), static_cast<int>(request.size()));
        if (w < 0) {
            fnSetLastError(fnText(text::kSendingError));
            return false;
        }
        m_nBytesSent = static_cast<std::uint32_t>(w);
        return w >= 8; // a short write fails without a text
    }
    QByteArray reply;
    const int got = fnSyncExchange(request, 8, reply);
    if (got == -1) {
        if (m_nBytesSent == 0 || m_nBytesSent >= 8)
            fnSetLastError(fnText(text::kSendingError));
        return false;
    }
    if (got == -2) {
        fnSetLastError(fnText(text::kReadError));
        return false;
    }
    const std::uint8_t* r = fnBytes(reply);
    const char* failure = nullptr;
    if (got == 0)
        failure = text::kReadLengthZero;
    else if (got >= 3 && (r[1] & 0x80))
        failure = r[2] == 0x28 ? text::kPassword : text::kNotSupported;
    else if (!fnCrcOk(r, got))
        failure = text::kCrc;
    if (failure) {
        fnSetLastError(fnText(failure));
        return false;
    }
    return true;
}

bool CHCT_COMM_NORMAL::_fnRtuWriteRegs(std::uint8_t st, std::uint16_t reg, int count,
                                       const std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const QByteArray request = fnRtuWriteRegs(st, reg, count, words);
    QByteArray reply;
    const int got = fnRtuSync(request, 8, reply);
    const char* failure = nullptr;
    if (got >= 0) {
        if (got == 0)
            failure = text::kReadLengthZero;
        else if (!fnCrcOk(fnBytes(reply), got))
            failure = text::kCrc;
        // A sound frame that is not the 8-byte echo is a refusal (an exception reply), not a
        // success.
        else if (got != 8)
            failure = (got >= 2 && (fnBytes(reply)[1] & 0x80)) ? text::kNotSupported : text::kLengthError;
    }
    if (got < 0 || failure) {
        fnSetLastError(fnTransferLog(failure ? fnText(failure) : fnGetLastError(), request, reply, false));
        m_port.fnPurge();
        return false;
    }
    return true;
}

bool CHCT_COMM_NORMAL::_fnRtuReadDevId(std::uint8_t st, std::uint16_t* family, std::uint16_t* series,
                                       std::uint16_t* type) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    QByteArray reply;
    const int got = fnRtuSync(fnRtuReadDevId(st), 11, reply);
    const char* failure = nullptr;
    const std::uint8_t* r = fnBytes(reply);
    if (got >= 0) {
        if (got == 0)
            failure = text::kReadLengthZero;
        else if (got != 11)
            failure = (got >= 2 && (r[1] & 0x80)) ? text::kNotSupported : text::kDataLength;
        else if (r[2] != 6)
            failure = text::kDataNo;
        else if (!fnCrcOk(r, got))
            failure = text::kCrc;
    }
    if (got < 0 || failure)
        return fnFailAndPurge(failure);
    *family = fnGetWord(r + 3);
    *series = fnGetWord(r + 5);
    *type = fnGetWord(r + 7);
    return true;
}

bool CHCT_COMM_NORMAL::_fnRtuReadCfg(std::uint8_t st, std::uint16_t address, int count,
                                     std::uint16_t* words) {
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (fnCountExceeds(count, kMaxCfgWords, text::kCfgExceeds))
        return false;
    QByteArray reply;
    const int got = fnRtuSync(fnRtuReadCfg(st, address), 37, reply, 21);
    const char* failure = nullptr;
    const std::uint8_t* r = fnBytes(reply);
    if (got >= 0) {
        if (got == 0)
            failure = text::kReadLengthZeroCfg;
        else if (got != 37)
            failure = text::kReadDataNumber;
        else if (r[2] / 2 != 16)
            failure = text::kCfgDataNo;
        else if (!fnCrcOk(r, got))
            failure = text::kCfgCrc;
    }
    if (got < 0 || failure)
        return fnFailAndPurge(failure);
    fnGetWords(r + 3, count, words);
    return true;
}

bool CHCT_COMM_NORMAL::_fnRtuDownloadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                                           const std::uint16_t* words) {
    // A failed block write leaves the last error as it was.
    std::lock_guard<std::recursive_mutex> g(m_lock);
    const QString before = fnGetLastError();
    QByteArray reply;
    const int got = fnSyncExchange(fnRtuDownloadChunk(st, area, index, count, words), 8, reply);
    const bool ok = got == 8 && fnCrcOk(fnBytes(reply), got) && (fnBytes(reply)[1] & 0x80);
    if (!ok) {
        fnSetLastError(before);
        m_port.fnPurge();
    }
    return ok;
}

bool CHCT_COMM_NORMAL::_fnRtuUploadChunk(std::uint8_t st, std::uint8_t area, std::uint16_t index, int count,
                                         std::uint16_t* words) {
    // A failed block read leaves the last error as it was.
    std::lock_guard<std::recursive_mutex> g(m_lock);
    if (count < 1 || count > kMaxChunkWords)
        return false;
    QByteArray reply;
    const int got = fnSyncExchange(fnRtuUploadChunk(st, area, index, static_cast<std::uint8_t>(count)),
                                   2 * count + 8, reply);
    const std::uint8_t* r = fnBytes(reply);
    if (!fnUploadReplyOk(r, got, count))
        return fnFailAndPurge(nullptr);
    fnGetWords(r + 6, count, words);
    return true;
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
                return fnAutoDetectFailed(fnText(text::kDcbError));
            }
            if (fnProbeStation(value))
                return succeed(baud, protocol);
        }
    }
    return fnAutoDetectFailed(fnGetLastError());
}
