// Answers that come after their request gave up: a drive busy for seconds answers every request
// it received, in order, in one burst. None of those answers may pass for a later request's, on
// any link, however late it comes.

#include "PeerProcess.h"

#include "foundation/tests/WaitFor.h"
#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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
    CHeldRun fnReadThroughAHeldQueue(std::unique_ptr<CHCT_COMM>& link, int heldMs, int readMs,
                                     bool bRealWindows) {
        CHeldRun run;
        QStringList args;
        for (int i = 0; i < kOwedRegs; ++i)
            args << QStringLiteral("--reg") << QStringLiteral("%1=%2").arg(0x2000 + i).arg(0x4000 + i);
        args << QStringLiteral("--late-reply") << QStringLiteral("0:%1").arg(heldMs)
             << QStringLiteral("--fault") << QStringLiteral("noreply") << QStringLiteral("--fault-match")
             << QStringLiteral("062000");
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
            EXPECT_TRUE(fnWaitUntil([&] {
                return link->fnReadRegs(kOwedSt, static_cast<std::uint16_t>(0x2000 + i), 1, &value);
            })) << link->fnGetLastError().toStdString();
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
std::vector<int> fnOwedStalls(std::initializer_list<int> scaled) {
    const QByteArray env = qgetenv("MOVIK_OWED_STALLS_MS");
    if (env.isEmpty())
        return scaled;
    std::vector<int> out;
    for (const QByteArray& t : env.split(','))
        out.push_back(t.trimmed().toInt());
    return out;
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

INSTANTIATE_TEST_SUITE_P(Links, OwedAnswerTest, ::testing::ValuesIn(kOwedVariants), fnOwedVariantName);
