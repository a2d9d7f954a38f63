// The link's standard functions against an independent Modbus implementation (pymodbus).

#include "PeerProcess.h"

#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kPymodbusPort = 63;

struct Framing {
    const char* name;
    QStringList serverArgs; // framing, baud, data bits, parity, stop bits
    int baudIndex;
    int protocolIndex;
    bool cn3;
};

} // namespace

TEST(Pymodbus, StandardFunctionsInRtuAndAscii) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3";
    const QString script = QStringLiteral(MOVIK_FIXTURES "/pymodbus_server.py");
    // A pseudo-terminal carries 8 data bits without parity whatever either end sets, so the
    // server runs without parity; the link's character formats still differ in framing and rate.
    const Framing framings[] = {
        {"RTU 8-N-2", {"rtu", "9600", "8", "N", "2"}, 1, 6, true},
        {"RTU 8-E-1 link", {"rtu", "19200", "8", "N", "1"}, 2, 7, true},
        {"ASCII 7-E-1 link", {"ascii", "9600", "8", "N", "1"}, 1, 1, true},
        {"ASCII 8-N-2 on the CN4 link", {"ascii", "9600", "8", "N", "2"}, 1, 3, false},
    };
    for (const Framing& f : framings) {
        SCOPED_TRACE(f.name);
        CPeerProcess server;
        ASSERT_TRUE(server.fnStart(QStringLiteral("/usr/bin/python3"), QStringList{script} << f.serverArgs));
        CComPortPaths::stFnSetPath(kPymodbusPort, server.fnPath());
        std::unique_ptr<CHCT_COMM> link(f.cn3 ? new CHCT_COMM_NORMAL : new CHCT_COMM);
        ASSERT_EQ(link->fnOpen(kPymodbusPort, f.baudIndex, f.protocolIndex), 1)
            << link->fnGetLastError().toStdString();
        std::uint16_t w[3] = {};
        // pymodbus needs a moment after it printed the path before it listens.
        bool first = false;
        for (int i = 0; i < 20 && !first; ++i)
            first = link->fnReadRegs(1, 5, 3, w);
        ASSERT_TRUE(first) << link->fnGetLastError().toStdString();
        EXPECT_EQ(w[0], 1005);
        EXPECT_EQ(w[2], 1007);
        ASSERT_TRUE(link->fnWriteReg(1, 10, 0x1234)) << link->fnGetLastError().toStdString();
        const std::uint16_t words[4] = {0xA000, 0x0B00, 0x00C0, 0x000D};
        ASSERT_TRUE(link->fnWriteRegs(1, 20, 4, words)) << link->fnGetLastError().toStdString();
        std::uint16_t back[10] = {};
        ASSERT_TRUE(link->fnReadRegs(1, 10, 10, back)) << link->fnGetLastError().toStdString();
        EXPECT_EQ(back[0], 0x1234);
        EXPECT_EQ(back[1], 1011);
        ASSERT_TRUE(link->fnReadRegs(1, 20, 4, back));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(back[i], words[i]);
        link.reset();
        server.fnStop();
    }
    CComPortPaths::stFnClearOverrides();
}

namespace {

// The plain link, its windows scaled down where a test asks, so that a pause of seconds sends as
// many barriers as one of minutes does at the real windows.
class CPymodbusScaledLink : public CHCT_COMM_NORMAL {
public:
    void fnScale(unsigned replyWaitMs, int lateAnswerMs) {
        m_nReplyWait = replyWaitMs;
        m_nLateAnswerMs = lateAnswerMs;
    }
};

// The pymodbus server in RTU framing at 19,200 bit/s and the link open to it, once a read went
// through (pymodbus needs a moment after it printed the path before it listens).
::testing::AssertionResult fnStartRtuPeer(CPeerProcess& server, CHCT_COMM_NORMAL& link) {
    const QString script = QStringLiteral(MOVIK_FIXTURES "/pymodbus_server.py");
    if (!server.fnStart(QStringLiteral("/usr/bin/python3"),
                        QStringList{script, "rtu", "19200", "8", "N", "1"}))
        return ::testing::AssertionFailure() << "pymodbus did not start";
    CComPortPaths::stFnSetPath(kPymodbusPort, server.fnPath());
    if (link.fnOpen(kPymodbusPort, 2, 7) != 1)
        return ::testing::AssertionFailure() << link.fnGetLastError().toStdString();
    std::uint16_t w[3] = {};
    for (int i = 0; i < 20; ++i)
        if (link.fnReadRegs(1, 5, 3, w))
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << link.fnGetLastError().toStdString();
}

} // namespace

TEST(Pymodbus, AStandardPeerLeftOwingAnAnswerIsReadAgain) {
    // A peer that knows only the standard functions is held up while a read waits (a busy
    // computer): the read fails, and the peer answers it after the link gave up. The barrier
    // that must come before the next request is then one the peer can answer: it ignores the
    // drive's own functions, and refuses a read of registers it lacks. Such a refusal settles the
    // barrier, and a read goes through again within a few requests.
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3";
    CPeerProcess server;
    CHCT_COMM_NORMAL link;
    ASSERT_TRUE(fnStartRtuPeer(server, link));
    std::uint16_t w[3] = {};
    ASSERT_TRUE(server.fnPause());
    EXPECT_FALSE(link.fnReadRegs(1, 5, 3, w));
    server.fnResume();
    bool ok = false;
    int requests = 0;
    while (!ok && requests < 5) {
        ++requests;
        w[0] = 0;
        ok = link.fnReadRegs(1, 6, 3, w);
    }
    EXPECT_TRUE(ok) << requests << " requests: " << link.fnGetLastError().toStdString();
    EXPECT_EQ(w[0], 1006);
    server.fnStop();
    CComPortPaths::stFnClearOverrides();
}

TEST(Pymodbus, AStandardPeerPausedWhileReadsGoOnIsReadAgainAtOnce) {
    // The peer is stopped while reads go on, long enough that every barrier it can answer (the
    // standard read; it ignores the drive's own functions, and refuses registers it lacks) is
    // owed; then it goes on and answers what it had received. The first or second read after
    // that goes through, with the peer's own word.
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3";
    CPeerProcess server;
    CPymodbusScaledLink link;
    ASSERT_TRUE(fnStartRtuPeer(server, link));
    std::uint16_t w[3] = {};
    // MOVIK_OWED_STALLS_MS (its first figure) pauses the peer for that long instead, and
    // MOVIK_OWED_REAL_WINDOWS=1 keeps the link's own windows (a full-length run).
    const int pauseMs = qEnvironmentVariableIsSet("MOVIK_OWED_STALLS_MS")
                            ? qEnvironmentVariable("MOVIK_OWED_STALLS_MS").split(QLatin1Char(','))[0].toInt()
                            : 3000;
    if (qEnvironmentVariable("MOVIK_OWED_REAL_WINDOWS") != QLatin1String("1"))
        link.fnScale(40, 120);
    ASSERT_TRUE(server.fnPause());
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(pauseMs);
    int failed = 0;
    while (std::chrono::steady_clock::now() < until) {
        EXPECT_FALSE(link.fnReadRegs(1, 5, 3, w));
        ++failed;
    }
    server.fnResume();
    bool ok = false;
    int requests = 0;
    while (!ok && requests < 2) {
        ++requests;
        w[0] = 0;
        ok = link.fnReadRegs(1, 6, 3, w);
    }
    EXPECT_TRUE(ok) << failed << " reads failed during the pause; " << requests
                    << " after it: " << link.fnGetLastError().toStdString();
    EXPECT_EQ(w[0], 1006);
    server.fnStop();
    CComPortPaths::stFnClearOverrides();
}
