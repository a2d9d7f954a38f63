/*
 * CMockLink owns a CFakeDrive and, in its constructor, makes each data method's default action the
 * matching drive method, so any call a test leaves alone reads or changes the drive's memory and
 * adds a line to its log. Every drive method builds its log line first and hands it to fnFails,
 * which records it and decides from the failures table whether to refuse; memory is touched only
 * when it does not. A refused request leaves its text in lastError and failureKind in lastFailure,
 * which the mock reports through fnGetLastError and fnLastFailure. Block downloads go through the
 * drive's own chunk method in frames of at most five words, each also kept in frames.
 */
#pragma once

// A GoogleMock link whose default actions run a small in-memory drive: registers, block areas and
// configuration records, a log of every request as text, and failures injected by request
// pattern. Tests check the log, set expectations of their own, or both.

#include "link/ModbusMaster.h"
#include "foundation/tests/QtPrinters.h"

#include <gmock/gmock.h>

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <ostream>
#include <vector>

class CFakeDrive {
public:
    // Holding registers, one word for each 16-bit address; every index used is a uint16, so any
    // address is in range, and all start at zero.
    std::vector<std::uint16_t> regs = std::vector<std::uint16_t>(0x10000, 0);
    // Block areas by area code, each created on first use by area() as 65536 zero words.
    std::map<int, std::vector<std::uint16_t>> areas;
    // Configuration records by address; readCfg uses operator[], so an unknown address both adds
    // and yields a record of 16 zeros.
    std::map<std::uint16_t, std::array<std::uint16_t, 16>> cfg;
    // The three values readDevId hands out, in this order.
    std::array<std::uint16_t, 3> identity{3, 6, 5};
    // Every request in order, e.g. "W 0210=1E5A", "WN 0340 x2", "R 0502 x1", "F5 07@0000 x5", "F6 07@0000
    // x2", "F0 FE05", "ID".
    QStringList log;
    // A request whose log line starts with one of these fails (each entry fails that many times;
    // -1 = always).
    std::map<QString, int> failures;
    // What an injected failure is: an answer the drive refused or damaged, or (kUnanswered) a
    // request that got nothing at all.
    IModbusMaster::EFailure failureKind = IModbusMaster::kAnswered;
    // Set from failureKind on each injected failure and not reset by a request that succeeds, so
    // it tells the kind of the last failure, not of the last request.
    IModbusMaster::EFailure lastFailure = IModbusMaster::kAnswered;
    // Text of the last refusal: the failing log line after "link failed: ", or the readRegs size
    // message.
    QString lastError;
    // Each area write is also kept as its frames' words, for comparing frames.
    std::vector<std::vector<std::uint16_t>> frames;

    // Fills the area with 65536 zeros the first time a code is used, so an index masked to 16 bits
    // always falls inside it.
    std::vector<std::uint16_t>& area(int code) {
        auto& a = areas[code];
        if (a.empty())
            a.assign(0x10000, 0);
        return a;
    }

    // Logs the line, then looks for an entry whose key starts the line and whose count is not
    // zero. Entries are tried in the map's key order and the first match wins; a positive count
    // drops by one, so {"W 0210", 2} fails two writes to 0x0210 and lets the third through, while
    // a negative count never changes and fails every time. A spent entry at zero is skipped, so a
    // later matching entry can still act.
    bool fnFails(const QString& line) {
        log << line;
        for (auto& [prefix, n] : failures) {
            if (n != 0 && line.startsWith(prefix)) {
                if (n > 0)
                    --n;
                lastError = QStringLiteral("link failed: ") + line;
                lastFailure = failureKind;
                return true;
            }
        }
        return false;
    }

    // Upper-case hex padded to four or two digits: 0x1e5a gives "1E5A", 7 gives "07".
    static QString hex4(unsigned v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper(); }
    static QString hex2(unsigned v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

    bool writeReg(std::uint8_t, std::uint16_t reg, std::uint16_t value) {
        if (fnFails(QStringLiteral("W %1=%2").arg(hex4(reg), hex4(value))))
            return false;
        regs[reg] = value;
        return true;
    }
    // The log line carries every word after the count, e.g. "WN 0340 x2 0001 0002", so a failure
    // entry can match on the address alone or on the values too. Addresses wrap past 0xFFFF
    // through the uint16 cast.
    bool writeRegs(std::uint8_t, std::uint16_t reg, int count, const std::uint16_t* w) {
        QString line = QStringLiteral("WN %1 x%2").arg(hex4(reg)).arg(count);
        for (int i = 0; i < count; ++i)
            line += QLatin1Char(' ') + hex4(w[i]);
        if (fnFails(line))
            return false;
        for (int i = 0; i < count; ++i)
            regs[static_cast<std::uint16_t>(reg + i)] = w[i];
        return true;
    }
    bool readRegs(std::uint8_t, std::uint16_t reg, int count, std::uint16_t* w) {
        // More than ten words is refused before logging: the request leaves no log line and
        // lastFailure keeps its old value.
        if (count > 10) {
            lastError = QStringLiteral("Read Exceeds MAX Data no. !");
            return false;
        }
        if (fnFails(QStringLiteral("R %1 x%2").arg(hex4(reg)).arg(count)))
            return false;
        for (int i = 0; i < count; ++i)
            w[i] = regs[static_cast<std::uint16_t>(reg + i)];
        return true;
    }
    // A failing chunk is neither stored in its area nor added to frames; the index wraps within
    // the 65536-word area.
    bool downloadChunk(std::uint8_t, std::uint8_t a, std::uint16_t index, int count, const std::uint16_t* w) {
        if (fnFails(QStringLiteral("F5 %1@%2 x%3").arg(hex2(a), hex4(index)).arg(count)))
            return false;
        frames.emplace_back(w, w + count);
        auto& mem = area(a);
        for (int i = 0; i < count; ++i)
            mem[static_cast<std::size_t>(index + i) & 0xFFFF] = w[i];
        return true;
    }
    // Splits count words into chunks of five from start: 12 words at 0 go as 0 x5, 5 x5, 10 x2. It
    // calls downloadChunk on the drive itself, so these chunks never pass through the mock's
    // fnDownloadChunk and expectations on that method do not see them. The first failing chunk
    // ends the loop with the chunks before it already stored; a count of zero sends nothing and
    // returns true.
    bool downloadBlockAt(std::uint8_t st, std::uint8_t a, int count, const std::uint16_t* w,
                         std::uint16_t start) {
        for (int done = 0; done < count; done += 5) {
            const int n = count - done < 5 ? count - done : 5;
            if (!downloadChunk(st, a, static_cast<std::uint16_t>(start + done), n, w + done))
                return false;
        }
        return true;
    }
    bool uploadChunk(std::uint8_t, std::uint8_t a, std::uint16_t index, int count, std::uint16_t* w) {
        if (fnFails(QStringLiteral("F6 %1@%2 x%3").arg(hex2(a), hex4(index)).arg(count)))
            return false;
        auto& mem = area(a);
        for (int i = 0; i < count; ++i)
            w[i] = mem[static_cast<std::size_t>(index + i) & 0xFFFF];
        return true;
    }
    // The log line holds only the address, not the count, so a failure entry cannot tell reads of
    // one record apart by length.
    bool readCfg(std::uint8_t, std::uint16_t address, int count, std::uint16_t* w) {
        if (fnFails(QStringLiteral("F0 %1").arg(hex4(address))))
            return false;
        const auto rec = cfg[address];
        for (int i = 0; i < count; ++i)
            w[i] = rec[static_cast<std::size_t>(i)];
        return true;
    }
    bool readDevId(std::uint8_t, std::uint16_t* f, std::uint16_t* s, std::uint16_t* t) {
        if (fnFails(QStringLiteral("ID")))
            return false;
        *f = identity[0];
        *s = identity[1];
        *t = identity[2];
        return true;
    }
};

class CMockLink : public IModbusMaster {
public:
    MOCK_METHOD(bool, fnWriteReg, (std::uint8_t, std::uint16_t, std::uint16_t), (override));
    MOCK_METHOD(bool, fnWriteRegs, (std::uint8_t, std::uint16_t, int, const std::uint16_t*), (override));
    MOCK_METHOD(bool, fnReadRegs, (std::uint8_t, std::uint16_t, int, std::uint16_t*), (override));
    MOCK_METHOD(bool, fnDownloadBlock, (std::uint8_t, std::uint8_t, int, const std::uint16_t*), (override));
    MOCK_METHOD(bool, fnDownloadChunk, (std::uint8_t, std::uint8_t, std::uint16_t, int, const std::uint16_t*),
                (override));
    MOCK_METHOD(bool, fnDownloadBlockAt,
                (std::uint8_t, std::uint8_t, int, const std::uint16_t*, std::uint16_t), (override));
    MOCK_METHOD(bool, fnUploadChunk, (std::uint8_t, std::uint8_t, std::uint16_t, int, std::uint16_t*),
                (override));
    MOCK_METHOD(bool, fnReadCfg, (std::uint8_t, std::uint16_t, int, std::uint16_t*), (override));
    MOCK_METHOD(bool, fnReadDevId, (std::uint8_t, std::uint16_t*, std::uint16_t*, std::uint16_t*),
                (override));
    MOCK_METHOD(QString, fnGetLastError, (), (const, override));
    MOCK_METHOD(int, fnOpen, (int, int, int), (override));
    MOCK_METHOD(bool, fnClose, (bool), (override));
    MOCK_METHOD(bool, fnAutoDetect, (int, int&, int&, int&), (override));
    MOCK_METHOD(bool, fnSetupPort, (int, int, int, int), (override));

    CFakeDrive drive;

    // Not mocked: it answers with the drive's last injected failure kind.
    EFailure fnLastFailure() const override { return drive.lastFailure; }

    // drive is constructed before this body runs, so the actions bound to &drive are valid for as
    // long as this mock lives. fnOpen, fnClose, fnAutoDetect and fnSetupPort get no default action
    // here and so return gmock's default value for their type unless a test sets one.
    CMockLink() {
        using ::testing::_;
        using ::testing::Invoke;
        ON_CALL(*this, fnWriteReg(_, _, _)).WillByDefault(Invoke(&drive, &CFakeDrive::writeReg));
        ON_CALL(*this, fnWriteRegs(_, _, _, _)).WillByDefault(Invoke(&drive, &CFakeDrive::writeRegs));
        ON_CALL(*this, fnReadRegs(_, _, _, _)).WillByDefault(Invoke(&drive, &CFakeDrive::readRegs));
        ON_CALL(*this, fnDownloadChunk(_, _, _, _, _))
            .WillByDefault(Invoke(&drive, &CFakeDrive::downloadChunk));
        ON_CALL(*this, fnDownloadBlockAt(_, _, _, _, _))
            .WillByDefault(Invoke(&drive, &CFakeDrive::downloadBlockAt));
        // The plain block download is the positioned one starting at index 0.
        ON_CALL(*this, fnDownloadBlock(_, _, _, _))
            .WillByDefault([this](std::uint8_t st, std::uint8_t a, int n, const std::uint16_t* w) {
                return drive.downloadBlockAt(st, a, n, w, 0);
            });
        ON_CALL(*this, fnUploadChunk(_, _, _, _, _)).WillByDefault(Invoke(&drive, &CFakeDrive::uploadChunk));
        ON_CALL(*this, fnReadCfg(_, _, _, _)).WillByDefault(Invoke(&drive, &CFakeDrive::readCfg));
        ON_CALL(*this, fnReadDevId(_, _, _, _)).WillByDefault(Invoke(&drive, &CFakeDrive::readDevId));
        ON_CALL(*this, fnGetLastError()).WillByDefault([this] { return drive.lastError; });
    }
};

using CNiceLink = ::testing::NiceMock<CMockLink>;
