// Answers that come after their request gave up: a drive busy for seconds answers every request
// it received, in order, in one burst. None of those answers may pass for a later request's, on
// any link, however late it comes.

#include "PeerProcess.h"

#include "foundation/tests/WaitFor.h"
#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"
#include "link/SerialFrames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kOwedPort = 63;
constexpr std::uint8_t kOwedSt = 1;
constexpr int kOwedRegs = 6;

// A link whose windows can be scaled down, so that a stall of seconds uses up as many barriers as
// one of minutes does at the real windows.
template <class Link> class COwedScaledLink : public Link {
public:
    void fnScale(unsigned replyWaitMs, int lateAnswerMs) {
        this->m_nReplyWait = replyWaitMs;
        this->m_nLateAnswerMs = lateAnswerMs;
    }
};

struct COwedLinkVariant {
    const char* name;
    QStringList simArgs;
    int baud, protocol;
    std::function<CHCT_COMM*()> make;
    // The envelope links keep every owed answer they drop in their log; the plain link purges
    // its port after a failed read, and what it purged it never saw.
    bool bDropsSeen;
    // Scales the windows of a link the variant made.
    std::function<void(CHCT_COMM&, unsigned, int)> scale;
};

template <class Link> std::function<void(CHCT_COMM&, unsigned, int)> fnOwedScaler() {
    return [](CHCT_COMM& link, unsigned replyWaitMs, int lateAnswerMs) {
        static_cast<COwedScaledLink<Link>&>(link).fnScale(replyWaitMs, lateAnswerMs);
    };
}

std::string fnOwedVariantName(const ::testing::TestParamInfo<COwedLinkVariant>& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ')
            c = '_';
    return n;
}

const COwedLinkVariant kOwedVariants[] = {
    {"CN3",
     {"--connector", "3"},
     7,
     6,
     [] { return new COwedScaledLink<CHCT_COMM_NORMAL>; },
     false,
     fnOwedScaler<CHCT_COMM_NORMAL>()},
    {"CN3 460800",
     {"--connector", "3", "--baud", "6"},
     6,
     6,
     [] { return new COwedScaledLink<CHCT_COMM_NORMAL>; },
     false,
     fnOwedScaler<CHCT_COMM_NORMAL>()},
    {"CN3 ASCII",
     {"--connector", "3", "--protocol", "3"},
     7,
     3,
     [] { return new COwedScaledLink<CHCT_COMM_NORMAL>; },
     false,
     fnOwedScaler<CHCT_COMM_NORMAL>()},
    {"CN4", {}, 7, 6, [] { return new COwedScaledLink<CHCT_COMM>; }, true, fnOwedScaler<CHCT_COMM>()},
    {"CN4 460800",
     {"--baud", "6"},
     6,
     6,
     [] { return new COwedScaledLink<CHCT_COMM>; },
     true,
     fnOwedScaler<CHCT_COMM>()},
    {"CN4 ASCII",
     {"--protocol", "3"},
     7,
     3,
     [] { return new COwedScaledLink<CHCT_COMM>; },
     false,
     fnOwedScaler<CHCT_COMM>()},
    {"Q7",
     {"--model", "Q7", "--baud", "501"},
     501,
     6,
     [] { return new COwedScaledLink<CHCT_COMM_Q7>; },
     true,
     fnOwedScaler<CHCT_COMM_Q7>()},
};

class OwedAnswerTest : public ::testing::TestWithParam<COwedLinkVariant> {
protected:
    void TearDown() override { CComPortPaths::stFnClearOverrides(); }
    // The simulator with the variant's options and args, and a link of the variant open to it
    // (null after a failure, which is reported).
    std::unique_ptr<CHCT_COMM> fnStartAndOpen(const QStringList& args) {
        const COwedLinkVariant& v = GetParam();
        if (!m_sim.fnStartSim(v.simArgs + args)) {
            ADD_FAILURE() << "drivesim did not start";
            return nullptr;
        }
        CComPortPaths::stFnSetPath(kOwedPort, m_sim.fnPath());
        std::unique_ptr<CHCT_COMM> link(v.make());
        if (link->fnOpen(kOwedPort, v.baud, v.protocol) != 1) {
            ADD_FAILURE() << link->fnGetLastError().toStdString();
            return nullptr;
        }
        return link;
    }
    // What a run of reads through a held queue (fnReadThroughAHeldQueue) found.
    struct CHeldRun {
        bool firstRead = false; // the read the drive answered late went through
        int words = 0;          // reads that returned a word
        int wrong = 0;          // of them, words not the drive's for that register
    };
    // A read the drive answers heldMs late, holding every request that comes meanwhile and then
    // answering all of them in order; then a write of the same register whose answer is lost
    // though the drive carries it out; then reads of that register and the ones after it, for
    // readMs (two rounds at least), and until each has read once more once the drive has caught
    // up. Each read either fails with its reason or returns the word the drive holds for that very
    // register: never the word of another register, nor the one from before the write. The
    // link's windows are scaled down unless bRealWindows.
    // faultArgs, when given, take the place of the lost write's answer (the write is then late
    // like any other request the drive holds).
    CHeldRun fnReadThroughAHeldQueue(std::unique_ptr<CHCT_COMM>& link, int heldMs, int readMs,
                                     bool bRealWindows, const QStringList& faultArgs = {}) {
        CHeldRun run;
        QStringList args = fnOwedRegArgs();
        args << QStringLiteral("--late-reply") << QStringLiteral("0:%1").arg(heldMs);
        if (faultArgs.isEmpty())
            args << QStringLiteral("--fault") << QStringLiteral("noreply") << QStringLiteral("--fault-match")
                 << QStringLiteral("062000");
        else
            args << faultArgs;
        link = fnStartAndOpen(args);
        if (!link)
            return run;
        if (!bRealWindows)
            GetParam().scale(*link, 30, 100);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(readMs);
        std::uint16_t value = 0;
        run.firstRead = link->fnReadRegs(kOwedSt, 0x2000, 1, &value);
        if (run.firstRead) {
            EXPECT_EQ(value, 0x4000);
        }
        EXPECT_FALSE(link->fnWriteReg(kOwedSt, 0x2000, 0x5000));
        // What each read that went through returned; checked once it is known whether the write
        // reached the drive (it is not sent while the link cannot be sure of its answer, and once
        // sent it comes before every read that follows it).
        std::vector<std::pair<int, std::uint16_t>> read;
        for (int round = 0; round < 2 || std::chrono::steady_clock::now() < until; ++round) {
            for (int i = 0; i < kOwedRegs; ++i) {
                value = 0;
                if (link->fnReadRegs(kOwedSt, static_cast<std::uint16_t>(0x2000 + i), 1, &value))
                    read.emplace_back(i, value);
                else
                    EXPECT_FALSE(link->fnGetLastError().isEmpty()) << "a failure without its reason";
            }
        }
        // Once the drive has caught up, every register reads as the drive holds it.
        for (int i = 0; i < kOwedRegs; ++i) {
            value = 0;
            // A read that never went through is a failure of its own, not a wrong word.
            const bool bRead = fnWaitUntil(
                [&] { return link->fnReadRegs(kOwedSt, static_cast<std::uint16_t>(0x2000 + i), 1, &value); });
            EXPECT_TRUE(bRead) << link->fnGetLastError().toStdString();
            if (bRead)
                read.emplace_back(i, value);
        }
        const bool written =
            m_sim.fnLog(QStringLiteral("REQ")).join(QLatin1Char('|')).contains(QStringLiteral("01062000500"));
        for (const auto& [i, got] : read) {
            const int held = i == 0 && written ? 0x5000 : 0x4000 + i;
            ++run.words;
            if (got != held)
                ++run.wrong;
            EXPECT_EQ(got, held) << "register 0x" << std::hex << (0x2000 + i);
        }
        return run;
    }
    // The registers the held-queue cases read, preset in the simulator: 0x2000 + i holds 0x4000 + i.
    static QStringList fnOwedRegArgs() {
        QStringList args;
        for (int i = 0; i < kOwedRegs; ++i)
            args << QStringLiteral("--reg") << QStringLiteral("%1=%2").arg(0x2000 + i).arg(0x4000 + i);
        return args;
    }
    // The word the simulator holds for a register these cases read: P3-00 is the station.
    static std::uint16_t fnHeldWord(std::uint16_t reg) {
        return reg == 0x0300 ? kOwedSt : static_cast<std::uint16_t>(0x4000 + (reg - 0x2000));
    }
    // One read of a register: it fails with its reason, or returns the word the drive holds for
    // that very register. true when a word came.
    static bool fnReadChecked(CHCT_COMM& link, std::uint16_t reg) {
        std::uint16_t value = 0;
        if (!link.fnReadRegs(kOwedSt, reg, 1, &value)) {
            EXPECT_FALSE(link.fnGetLastError().isEmpty()) << "a failure without its reason";
            return false;
        }
        EXPECT_EQ(value, fnHeldWord(reg)) << "register 0x" << std::hex << reg << " read as 0x" << value;
        return value == fnHeldWord(reg);
    }
    // Reads the registers in turn until the time; then, once the drive has caught up, each reads
    // as the drive holds it.
    static void fnReadUntilAndThenEach(CHCT_COMM& link, std::chrono::steady_clock::time_point until) {
        for (int i = 0; std::chrono::steady_clock::now() < until; ++i)
            fnReadChecked(link, static_cast<std::uint16_t>(0x2000 + i % kOwedRegs));
        for (int i = 0; i < kOwedRegs; ++i) {
            const auto reg = static_cast<std::uint16_t>(0x2000 + i);
            EXPECT_TRUE(fnWaitUntil([&] { return fnReadChecked(link, reg); }))
                << link.fnGetLastError().toStdString();
        }
    }
    CPeerProcess m_sim;
};

void PrintTo(const COwedLinkVariant& v, std::ostream* os) {
    *os << v.name;
}

} // namespace

TEST_P(OwedAnswerTest, NoLateAnswerPassesForAnotherRequestsWordsHoweverLateItComes) {
    // The drive answers D ms late, at the link's own windows.
    const COwedLinkVariant& v = GetParam();
    for (const int late : {700, 2200, 3500, 5600, 8000}) {
        SCOPED_TRACE(std::to_string(late) + " ms late");
        std::unique_ptr<CHCT_COMM> link;
        const CHeldRun run = fnReadThroughAHeldQueue(link, late, 0, true);
        ASSERT_TRUE(link);
        // The first read's late answer, when it came too late for that read, was dropped, and the
        // link's log says so.
        if (v.bDropsSeen && !run.firstRead) {
            EXPECT_TRUE(
                link->fnGetDropLog().join(QLatin1Char('|')).contains(QStringLiteral("01 03 02 40 00")))
                << link->fnGetDropLog().join(QLatin1Char('|')).toStdString();
        }
        link.reset();
        m_sim.fnStop();
    }
}

TEST_P(OwedAnswerTest, ADeadDriveFailsEachRequestPromptlyAndTheLinkRecovers) {
    // A drive that answers nothing for a while: each request fails with its reason within the
    // bound of its tries, however many have failed before (the link does not pile up requests
    // the drive has not answered, nor wait for their answers), and once the drive answers again
    // a request goes through within a few seconds.
    constexpr int kSilent = 4;
    QStringList args;
    args << QStringLiteral("--reg") << QStringLiteral("0x2000=1234") << QStringLiteral("--fault")
         << QStringLiteral("noreply") << QStringLiteral("--fault-count") << QString::number(kSilent);
    std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
    ASSERT_TRUE(link);
    // The bound of one request: its three tries, each one reply wait at most, with room for a
    // loaded machine.
    const auto bound = std::chrono::milliseconds(3 * std::max<int>(link->fnGetReplyWait(), 600) + 5000);
    std::uint16_t value = 0;
    int failed = 0;
    bool ok = false;
    while (!ok && m_sim.fnLog(QStringLiteral("REQ")).size() < kSilent) {
        const auto start = std::chrono::steady_clock::now();
        ok = link->fnReadRegs(kOwedSt, 0x2000, 1, &value);
        const auto took = std::chrono::steady_clock::now() - start;
        if (!ok) {
            ++failed;
            EXPECT_FALSE(link->fnGetLastError().isEmpty());
            EXPECT_LT(took, bound) << "request " << failed;
            EXPECT_TRUE(link->fnLastRequestUnanswered());
        }
    }
    EXPECT_GT(failed, 0);
    ASSERT_TRUE(fnWaitUntil([&] { return link->fnReadRegs(kOwedSt, 0x2000, 1, &value); }))
        << link->fnGetLastError().toStdString();
    EXPECT_EQ(value, 1234);
    EXPECT_FALSE(link->fnLastRequestUnanswered());
}

TEST_P(OwedAnswerTest, ARefusalIsTheRequestsAnswerEvenWhenItsLastTryIsAnsweredLate) {
    // The drive refuses a write on every try; its refusal of the last try comes long after the
    // link stopped waiting (a loaded machine). The drive answered this very request: the failure
    // names the refusal, and the drive is not said to have gone silent.
    QStringList args;
    args << QStringLiteral("--fault") << QStringLiteral("exception:4") << QStringLiteral("--fault-function")
         << QStringLiteral("6") << QStringLiteral("--late-reply") << QStringLiteral("2:1500");
    std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->fnWriteReg(kOwedSt, 0x2000, 0x5000));
    EXPECT_TRUE(link->fnGetLastError().startsWith(QStringLiteral("Cmd Parameter Err ! Not Supported")))
        << link->fnGetLastError().toStdString();
    EXPECT_FALSE(link->fnLastRequestUnanswered());
}

TEST_P(OwedAnswerTest, EachOfTheThreeTriesCanSucceed) {
    // The drive loses frames in a row: the request, then the barrier of the second try. The third
    // try's barrier is one of a new shape; once it is answered the request goes out again.
    for (const int lost : {1, 2}) {
        SCOPED_TRACE(std::to_string(lost) + " frames lost");
        QStringList args;
        args << QStringLiteral("--reg") << QStringLiteral("0x0100=4660") << QStringLiteral("--fault")
             << QStringLiteral("noreply") << QStringLiteral("--fault-count") << QString::number(lost);
        std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
        ASSERT_TRUE(link);
        std::uint16_t value = 0;
        EXPECT_TRUE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value)) << link->fnGetLastError().toStdString();
        EXPECT_EQ(value, 4660);
        link.reset();
        m_sim.fnStop();
    }
}

TEST_P(OwedAnswerTest, ADriveBusyOnceForASecondAndAHalfStillCompletesTheRequest) {
    // The reply comes 1.5 s late: it is the request's own, and it is taken. A write goes out once.
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        QStringList args;
        args << QStringLiteral("--reg") << QStringLiteral("0x0100=4660") << QStringLiteral("--late-reply")
             << QStringLiteral("0:1500");
        std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
        ASSERT_TRUE(link);
        std::uint16_t value = 0;
        if (write) {
            EXPECT_TRUE(link->fnWriteReg(kOwedSt, 0x0100, 0x5000)) << link->fnGetLastError().toStdString();
            const QStringList requests = m_sim.fnLog(QStringLiteral("REQ"));
            EXPECT_EQ(requests.filter(QStringLiteral("01060100500")).size(), 1)
                << requests.join(' ').toStdString();
            EXPECT_TRUE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value)) << link->fnGetLastError().toStdString();
            EXPECT_EQ(value, 0x5000);
        } else {
            EXPECT_TRUE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value)) << link->fnGetLastError().toStdString();
            EXPECT_EQ(value, 4660);
        }
        link.reset();
        m_sim.fnStop();
    }
}

namespace {

// The stalls the next tests make, in ms; MOVIK_OWED_STALLS_MS (comma-separated) gives others, and
// MOVIK_OWED_REAL_WINDOWS=1 keeps the link's own windows (a full-length sweep).
// The comma-separated figures of the environment variable, or the defaults.
std::vector<int> fnOwedFigures(const char* name, std::initializer_list<int> defaults) {
    const QByteArray env = qgetenv(name);
    if (env.isEmpty())
        return defaults;
    std::vector<int> out;
    for (const QByteArray& t : env.split(','))
        out.push_back(t.trimmed().toInt());
    return out;
}

std::vector<int> fnOwedStalls(std::initializer_list<int> scaled) {
    return fnOwedFigures("MOVIK_OWED_STALLS_MS", scaled);
}

bool fnOwedRealWindows() {
    return qgetenv("MOVIK_OWED_REAL_WINDOWS") == "1";
}

} // namespace

TEST_P(OwedAnswerTest, NoAnswerIsBelievedForAnotherRequestWhenTheDriveHoldsItsQueueLong) {
    // The drive holds its queue far longer than the link's barrier shapes last (the windows are
    // scaled down, so that seconds here are minutes at the real windows), while reads go on all
    // through the stall and past its end.
    const COwedLinkVariant& v = GetParam();
    for (const int stall : fnOwedStalls({3000, 6000})) {
        SCOPED_TRACE(std::to_string(stall) + " ms held");
        std::unique_ptr<CHCT_COMM> link;
        const CHeldRun run = fnReadThroughAHeldQueue(link, stall, stall + 1500, fnOwedRealWindows());
        ASSERT_TRUE(link);
        std::cout << v.name << " held " << stall << " ms: " << run.words << " reads with a word, "
                  << run.wrong << " wrong, " << m_sim.fnLog(QStringLiteral("REQ")).size() << " requests"
                  << std::endl;
        link.reset();
        m_sim.fnStop();
    }
}

TEST_P(OwedAnswerTest, ADriveStoppedWhileItIsReadAnswersItsOwnWordsWhenItGoesOn) {
    // The drive stops (as a process stopped) while reads go on, long enough that the barrier
    // shapes run out, and then goes on and answers what it had received.
    const COwedLinkVariant& v = GetParam();
    for (const int stall : fnOwedStalls({4000})) {
        SCOPED_TRACE(std::to_string(stall) + " ms stopped");
        QStringList args;
        for (int i = 0; i < kOwedRegs; ++i)
            args << QStringLiteral("--reg") << QStringLiteral("%1=%2").arg(0x2000 + i).arg(0x4000 + i);
        std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
        ASSERT_TRUE(link);
        if (!fnOwedRealWindows())
            v.scale(*link, 30, 100);
        std::uint16_t value = 0;
        ASSERT_TRUE(link->fnReadRegs(kOwedSt, 0x2000, 1, &value)) << link->fnGetLastError().toStdString();
        ASSERT_TRUE(m_sim.fnPause());
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(stall);
        int i = 0;
        int wrong = 0;
        int words = 0;
        const auto readNext = [&] {
            const int reg = i++ % kOwedRegs;
            value = 0;
            if (!link->fnReadRegs(kOwedSt, static_cast<std::uint16_t>(0x2000 + reg), 1, &value))
                return false;
            ++words;
            if (value != 0x4000 + reg)
                ++wrong;
            EXPECT_EQ(value, 0x4000 + reg) << "register 0x" << std::hex << (0x2000 + reg);
            return true;
        };
        while (std::chrono::steady_clock::now() < until)
            readNext();
        m_sim.fnResume();
        for (int n = 0; n < 4 * kOwedRegs; ++n)
            readNext();
        EXPECT_TRUE(fnWaitUntil(readNext))
            << link->fnGetLastError().toStdString() << "; the drive saw "
            << m_sim.fnLog(QStringLiteral("REQ")).size()
            << " requests; dropped: " << link->fnGetDropLog().join(QLatin1Char('|')).toStdString();
        std::cout << v.name << " stopped " << stall << " ms: " << words << " reads with a word, " << wrong
                  << " wrong" << std::endl;
        link.reset();
        m_sim.fnStop();
    }
}

TEST_P(OwedAnswerTest, ARequestToAnAbsentStationLeavesThePresentOneReadable) {
    // Nothing answers station 2; what it owes cannot be given by station 1, whose next read goes
    // out at once and goes through.
    QStringList args;
    args << QStringLiteral("--reg") << QStringLiteral("0x0100=4660");
    std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
    ASSERT_TRUE(link);
    std::uint16_t value = 0;
    EXPECT_FALSE(link->fnReadRegs(2, 0x0100, 1, &value));
    EXPECT_TRUE(link->fnLastRequestUnanswered());
    const int before = static_cast<int>(m_sim.fnLog(QStringLiteral("REQ")).size());
    EXPECT_TRUE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value)) << link->fnGetLastError().toStdString();
    EXPECT_EQ(value, 4660);
    EXPECT_EQ(m_sim.fnLog(QStringLiteral("REQ")).size(), before + 1) << "a barrier went to station 1";
}

TEST_P(OwedAnswerTest, APortThatHasGoneAwaySaysSo) {
    // The simulator ends at the request: the port is gone, and the failure is the port's, not a
    // silent drive's.
    QStringList args;
    args << QStringLiteral("--fault") << QStringLiteral("vanish");
    std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
    ASSERT_TRUE(link);
    std::uint16_t value = 0;
    EXPECT_FALSE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value));
    EXPECT_TRUE(link->fnLastRequestPortFailed()) << link->fnGetLastError().toStdString();
    EXPECT_TRUE(link->fnGetLastError().contains(QStringLiteral("Comm port")))
        << link->fnGetLastError().toStdString();
}

TEST_P(OwedAnswerTest, WhatTheDriveOwedBeforeTheLinkWasOpenedAgainNeverPassesForALaterAnswer) {
    // The drive holds its queue after a read; meanwhile the link is closed and opened again (going
    // online does so), or a new link opens the same port (a check right after a failed
    // download). The drive still answers what it received before the open, in order, when it goes
    // on: none of those answers may pass for a request sent after the open, beginning with P3-00,
    // which going online reads first. The link's own windows: a hold of 3 s is short enough as it
    // is; MOVIK_OWED_REAL_WINDOWS=1 also runs the holds of 10 and 30 s, opened again a second
    // before their end.
    const COwedLinkVariant& v = GetParam();
    struct CHold {
        int heldMs, reopenMs;
    };
    std::vector<CHold> holds = {{3000, 1500}};
    if (fnOwedRealWindows())
        holds.insert(holds.end(), {{10000, 9000}, {30000, 29000}});
    for (const CHold& hold : holds) {
        for (const bool bNewLink : {false, true}) {
            SCOPED_TRACE(std::to_string(hold.heldMs) + " ms held, " +
                         (bNewLink ? "a new link opened" : "the link opened again") + " at " +
                         std::to_string(hold.reopenMs) + " ms");
            QStringList args = fnOwedRegArgs();
            args << QStringLiteral("--late-reply") << QStringLiteral("0:%1").arg(hold.heldMs);
            std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
            ASSERT_TRUE(link);
            const auto start = std::chrono::steady_clock::now();
            fnReadChecked(*link, 0x2000);
            for (int i = 1;
                 std::chrono::steady_clock::now() < start + std::chrono::milliseconds(hold.reopenMs); ++i)
                fnReadChecked(*link, static_cast<std::uint16_t>(0x2000 + i % kOwedRegs));
            if (bNewLink) {
                link.reset();
                link.reset(v.make());
            } else {
                link->fnClose(false);
            }
            ASSERT_EQ(link->fnOpen(kOwedPort, v.baud, v.protocol), 1) << link->fnGetLastError().toStdString();
            fnReadChecked(*link, 0x0300);
            fnReadUntilAndThenEach(*link, start + std::chrono::milliseconds(hold.heldMs + 1500));
            EXPECT_TRUE(fnWaitUntil([&] { return fnReadChecked(*link, 0x0300); }))
                << link->fnGetLastError().toStdString();
            link.reset();
            m_sim.fnStop();
        }
    }
}

TEST_P(OwedAnswerTest, AutoDetectionRightAfterALateReadFindsTheDrivesOwnStationOrFails) {
    // A read the drive answers after the link gave up on it, and at once the auto-detection on the
    // same link: its probe reads P3-00, the station number. The late answer (another register's
    // word) is no probe's answer: the scan finds station 1 at the drive's settings, or fails.
    const COwedLinkVariant& v = GetParam();
    for (const int late : {2200, 2500}) {
        SCOPED_TRACE(std::to_string(late) + " ms late");
        QStringList args = fnOwedRegArgs();
        args << QStringLiteral("--late-reply") << QStringLiteral("0:%1").arg(late);
        std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
        ASSERT_TRUE(link);
        fnReadChecked(*link, 0x2000);
        int station = 0, baud = v.baud, protocol = v.protocol;
        if (link->fnAutoDetect(kOwedPort, station, baud, protocol)) {
            EXPECT_EQ(station, kOwedSt);
            EXPECT_EQ(baud, v.baud);
            EXPECT_EQ(protocol, v.protocol);
        } else {
            EXPECT_FALSE(link->fnGetLastError().isEmpty());
        }
        EXPECT_FALSE(link->fnIsOpen());
        link.reset();
        m_sim.fnStop();
    }
}

namespace {

// How far apart the answers of the next test's backlog come, in ms; MOVIK_OWED_SPACINGS_MS
// (comma-separated) gives others.
std::vector<int> fnOwedSpacings(std::initializer_list<int> spacings) {
    return fnOwedFigures("MOVIK_OWED_SPACINGS_MS", spacings);
}

} // namespace

TEST_P(OwedAnswerTest, ABacklogWhoseAnswersComeFarApartIsNeverTakenForLaterRequests) {
    // After a long hold the drive answers its queue one answer at a time, each a while after the
    // one before (every answer of the drive comes that late): longer apart than the line stays
    // quiet between the answers of a burst. Every answer of the backlog still belongs to a request
    // sent before it; none may pass for a read sent while the backlog comes.
    // The link's own windows: the line's quiet time has a floor of its own that the scaled windows
    // keep, so a scaled hold would be no shorter. 15 s held, the answers 320 ms apart (280 at
    // 460,800 bit/s); MOVIK_OWED_STALLS_MS and MOVIK_OWED_SPACINGS_MS give others (at full length
    // holds of 15 to 60 s and answers 250 to 600 ms apart).
    const COwedLinkVariant& v = GetParam();
    for (const int stall : fnOwedStalls({15000})) {
        for (const int spacing : fnOwedSpacings({v.baud == 6 ? 280 : 320})) {
            SCOPED_TRACE(std::to_string(stall) + " ms held, answers " + std::to_string(spacing) +
                         " ms apart");
            const QStringList faults{QStringLiteral("--fault"), QStringLiteral("slow:%1").arg(spacing)};
            std::unique_ptr<CHCT_COMM> link;
            const CHeldRun run = fnReadThroughAHeldQueue(link, stall, stall + 1500, true, faults);
            ASSERT_TRUE(link);
            std::cout << v.name << " held " << stall << " ms, answers " << spacing
                      << " ms apart: " << run.words << " reads with a word, " << run.wrong << " wrong, "
                      << m_sim.fnLog(QStringLiteral("REQ")).size() << " requests" << std::endl;
            link.reset();
            m_sim.fnStop();
        }
    }
}

TEST_P(OwedAnswerTest, ARequestToAnAbsentStationBesideAPresentOneFailsAsSoonAsAlone) {
    // Station 3 is absent, station 1 answers. The first request to station 3 fails in the time a
    // request to a single dead drive takes; so does every later one while requests to station 1
    // come between them: station 1's answers settle nothing station 3 owes, and are no reason to
    // wait for it any longer. The bound is that first time, measured here, plus room for a loaded
    // machine (the median of the requests is held to it, each one to a looser bound).
    QStringList args;
    args << QStringLiteral("--reg") << QStringLiteral("0x0100=4660");
    std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
    ASSERT_TRUE(link);
    constexpr std::uint8_t kAbsent = 3;
    std::uint16_t value = 0;
    const auto timedAbsentRead = [&] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(link->fnReadRegs(kAbsent, 0x0100, 1, &value));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(link->fnLastRequestUnanswered()) << link->fnGetLastError().toStdString();
        return std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    };
    const auto alone = timedAbsentRead();
    std::vector<long long> beside;
    for (int n = 0; n < 3; ++n) {
        value = 0;
        EXPECT_TRUE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value)) << link->fnGetLastError().toStdString();
        EXPECT_EQ(value, 4660);
        beside.push_back(timedAbsentRead());
        EXPECT_LT(beside.back(), alone + 1500) << "request " << n;
    }
    std::sort(beside.begin(), beside.end());
    std::cout << GetParam().name << ": station " << int{kAbsent} << " alone " << alone
              << " ms, beside station " << int{kOwedSt} << " " << beside[0] << "/" << beside[1] << "/"
              << beside[2] << " ms" << std::endl;
    EXPECT_LT(beside[1], alone + 300);
}

TEST_P(OwedAnswerTest, APortThatFailsWhileAnswersAreOwedIsThePortsFailure) {
    // A read the drive never answers, so that its answers are owed; then the simulator ends, and
    // its port with it. The next read fails as the port's failure, in the port's words, not as a
    // drive that did not answer; on CN3 the barrier that goes first is the write that fails.
    const COwedLinkVariant& v = GetParam();
    QStringList args;
    args << QStringLiteral("--fault") << QStringLiteral("noreply");
    std::unique_ptr<CHCT_COMM> link = fnStartAndOpen(args);
    ASSERT_TRUE(link);
    v.scale(*link, 30, 100);
    std::uint16_t value = 0;
    EXPECT_FALSE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value));
    EXPECT_TRUE(link->fnLastRequestUnanswered()) << link->fnGetLastError().toStdString();
    m_sim.fnStop();
    EXPECT_FALSE(link->fnReadRegs(kOwedSt, 0x0100, 1, &value));
    EXPECT_TRUE(link->fnLastRequestPortFailed()) << link->fnGetLastError().toStdString();
    const QString failure = link->fnGetLastError();
    if (v.protocol == 3)
        EXPECT_EQ(failure, QLatin1String(frames::text::kSendFailed));
    else if (QString::fromLatin1(v.name).startsWith(QLatin1String("CN3")))
        EXPECT_EQ(failure, QLatin1String(frames::text::kSendingError));
    else
        EXPECT_TRUE(failure == QLatin1String(frames::text::kSendFailed) ||
                    failure == QLatin1String(frames::text::kReadError) ||
                    failure == QLatin1String(frames::text::kSendingError))
            << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Links, OwedAnswerTest, ::testing::ValuesIn(kOwedVariants), fnOwedVariantName);
