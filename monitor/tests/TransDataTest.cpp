// The live-value registries: keys and look-ups, the reading of timers and counters, the view slots
// with their snapshots, and the watch registry.

#include "monitor/TransData.h"

#include "foundation/CoreContext.h"
#include "link/DriveCmdSet.h"
#include "link/tests/DriveCmdSetFake.h"
#include "foundation/tests/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using ::testing::_;

constexpr int kAreaTc = 6;
constexpr int kAreaDv = 1;

struct CCmdProvider : ICmdImpl, IDrivePlcInfo {
    CDriveCmdSet* pCmd = nullptr;
    CDriveCmdSet* fnGetCmdSet() override { return pCmd; }
    int fnGetTimerCount() override { return 256; }
    int fnGetCounterCount() override { return 128; }
};

class TransDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        m_cmd.fnSetLink(&m_link);
        m_cmd.fnSetPlcInfo(&m_provider);
        m_provider.pCmd = &m_cmd;
        m_reg.fnSetCmdProvider(&m_provider);
    }
    void TearDown() override { fnResetCoreContext(); }

    std::vector<std::uint16_t>& fnArea(int code) { return m_link.drive.area(code); }

    CNiceLink m_link;
    CDriveCmdSet m_cmd;
    CCmdProvider m_provider;
    CTransData m_reg;
};

TEST_F(TransDataTest, SameOperandAndTypeIsOneRequestAnotherTypeIsTwo) {
    std::lock_guard<std::mutex> g(m_reg.fnMutex());
    CMonitorInfo* a = m_reg.fnAddMonitor(QStringLiteral("DV10"), QStringLiteral("INT"));
    CMonitorInfo* b = m_reg.fnAddMonitor(QStringLiteral("DV10"), QStringLiteral("INT"));
    CMonitorInfo* c = m_reg.fnAddMonitor(QStringLiteral("DV10"), QStringLiteral("DINT"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(m_reg.fnGetRequests().size(), 2u);
}

// Both sides of a look-up are normalised: an operand registered in lower case or with blanks is
// found again, whatever form the painter asks with.
TEST_F(TransDataTest, LookUpNormalisesBothSides) {
    std::lock_guard<std::mutex> g(m_reg.fnMutex());
    CMonitorInfo* p = m_reg.fnAddMonitor(QStringLiteral(" mv3.2 "), QStringLiteral("BOOL"));
    EXPECT_EQ(m_reg.fnFind(QStringLiteral("MV3.2"), QStringLiteral("BOOL")), p);
    EXPECT_EQ(m_reg.fnFind(QStringLiteral("mv3.2"), QStringLiteral("BOOL")), p);
    EXPECT_EQ(m_reg.fnAddMonitor(QStringLiteral("MV3.2"), QStringLiteral("BOOL")), p);
    EXPECT_EQ(m_reg.fnFind(QStringLiteral("MV3.2"), QStringLiteral("INT")), nullptr);
    EXPECT_EQ(m_reg.fnGetRequests().size(), 1u);
}

TEST_F(TransDataTest, TimerAndCounterOperandsReadTheirCountAndContact) {
    // T3: words 6 and 7 of the timer-and-counter area; CU0 behind the 256 timers.
    fnArea(kAreaTc)[6] = 0x8123;
    fnArea(kAreaTc)[7] = 0x8000;
    fnArea(kAreaTc)[512] = 0x8005;
    fnArea(kAreaTc)[513] = 0x0000;
    fnArea(kAreaDv)[4] = 0xFFFE;
    std::lock_guard<std::mutex> g(m_reg.fnMutex());
    CMonitorInfo* tDint = m_reg.fnAddMonitor(QStringLiteral("T3"), QStringLiteral("DINT"));
    CMonitorInfo* tBool = m_reg.fnAddMonitor(QStringLiteral("T3"), QStringLiteral("BOOL"));
    CMonitorInfo* cDint = m_reg.fnAddMonitor(QStringLiteral("CU0"), QStringLiteral("DINT"));
    CMonitorInfo* cBool = m_reg.fnAddMonitor(QStringLiteral("CU0"), QStringLiteral("BOOL"));
    CMonitorInfo* dv = m_reg.fnAddMonitor(QStringLiteral("DV4"), QStringLiteral("INT"));
    ASSERT_TRUE(m_reg.fnReadAll());
    EXPECT_EQ(tDint->fnGetUDint(), 0x0123u);
    EXPECT_TRUE(tBool->fnGetBool());
    EXPECT_EQ(cDint->fnGetUDint(), 0x8005u); // a counter keeps bit 15
    EXPECT_FALSE(cBool->fnGetBool());
    EXPECT_EQ(dv->fnGetInt(), -2);
    EXPECT_TRUE(dv->m_bValid);
}

// A counter asked for as INT has no reading: the pass ends there and the requests after it keep
// the values of the previous cycle.
TEST_F(TransDataTest, CounterAsIntEndsThePassEarly) {
    fnArea(kAreaDv)[1] = 7;
    std::lock_guard<std::mutex> g(m_reg.fnMutex());
    CMonitorInfo* before = m_reg.fnAddMonitor(QStringLiteral("DV0"), QStringLiteral("INT"));
    m_reg.fnAddMonitor(QStringLiteral("CD1"), QStringLiteral("INT"));
    CMonitorInfo* after = m_reg.fnAddMonitor(QStringLiteral("DV1"), QStringLiteral("INT"));
    fnArea(kAreaDv)[0] = 11;
    EXPECT_FALSE(m_reg.fnReadAll());
    EXPECT_EQ(before->fnGetInt(), 11);
    EXPECT_FALSE(after->m_bValid);
    EXPECT_EQ(after->fnGetInt(), 0);
}

// A failed read of an ordinary operand keeps its old value and the pass goes on.
TEST_F(TransDataTest, FailedOrdinaryReadKeepsTheValueAndGoesOn) {
    fnArea(kAreaDv)[2] = 5;
    fnArea(kAreaDv)[30] = 6;
    std::lock_guard<std::mutex> g(m_reg.fnMutex());
    CMonitorInfo* a = m_reg.fnAddMonitor(QStringLiteral("DV2"), QStringLiteral("INT"));
    CMonitorInfo* b = m_reg.fnAddMonitor(QStringLiteral("DV30"), QStringLiteral("INT"));
    ASSERT_TRUE(m_reg.fnReadAll());
    fnArea(kAreaDv)[2] = 50;
    fnArea(kAreaDv)[30] = 60;
    m_link.drive.failures[QStringLiteral("F6 01@0002")] = 1;
    EXPECT_TRUE(m_reg.fnReadAll());
    EXPECT_EQ(a->fnGetInt(), 5);
    EXPECT_EQ(b->fnGetInt(), 60);
}

// Operands near each other are read together: 50 words of DV in five requests of ten, a timer
// with them in its own area; the values are each operand's.
TEST_F(TransDataTest, NearbyOperandsShareBlockReads) {
    for (int i = 0; i < 50; ++i)
        fnArea(kAreaDv)[static_cast<size_t>(i)] = static_cast<std::uint16_t>(100 + i);
    fnArea(kAreaDv)[60] = 0x5678;
    fnArea(kAreaDv)[61] = 0x1234;
    fnArea(kAreaTc)[0] = 0x8009;
    std::lock_guard<std::mutex> g(m_reg.fnMutex());
    for (int i = 0; i < 50; ++i)
        m_reg.fnAddMonitor(QStringLiteral("DV%1").arg(i), QStringLiteral("INT"));
    CMonitorInfo* dint = m_reg.fnAddMonitor(QStringLiteral("DV60"), QStringLiteral("DINT"));
    CMonitorInfo* bit = m_reg.fnAddMonitor(QStringLiteral("DV49.2"), QStringLiteral("BOOL"));
    CMonitorInfo* timer = m_reg.fnAddMonitor(QStringLiteral("T0"), QStringLiteral("DINT"));
    m_link.drive.log.clear();
    ASSERT_TRUE(m_reg.fnReadAll());
    EXPECT_EQ(m_link.drive.log,
              (QStringList{"F6 01@0000 x10", "F6 01@000A x10", "F6 01@0014 x10", "F6 01@001E x10",
                           "F6 01@0028 x10", "F6 01@003C x2", "F6 06@0000 x2"}));
    for (int i = 0; i < 50; ++i) {
        const CMonitorInfo* p = m_reg.fnFind(QStringLiteral("DV%1").arg(i), QStringLiteral("INT"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->fnGetInt(), 100 + i);
    }
    EXPECT_EQ(dint->fnGetDint(), 0x12345678);
    EXPECT_EQ(bit->fnGetBool(), ((100 + 49) >> 2) & 1);
    EXPECT_EQ(timer->fnGetUDint(), 9u);
}

// A view tells its operands, the cycle reads them for the two views activated last, and the view
// reads them back from its snapshot. A closed view is never told again.
TEST_F(TransDataTest, ViewsGetSnapshotsOfTheirOperands) {
    fnArea(kAreaDv)[8] = 42;
    std::atomic<int> told1{0}, told2{0}, told3{0};
    const auto v1 = m_reg.fnOpenView([&] { ++told1; });
    const auto v2 = m_reg.fnOpenView([&] { ++told2; });
    m_reg.fnSetViewOperands(v1, {{QStringLiteral("dv8"), QStringLiteral("INT")}});
    m_reg.fnSetViewOperands(v2, {{QStringLiteral("DV8"), QStringLiteral("INT")},
                                 {QStringLiteral("DV9"), QStringLiteral("DINT")}});
    ASSERT_TRUE(m_reg.fnRunCycle());
    EXPECT_EQ(told1, 1);
    EXPECT_EQ(told2, 1);
    EXPECT_EQ(m_reg.fnGetRequests().size(), 2u);
    const CMonitorSnapshot s1 = m_reg.fnSnapshot(v1);
    ASSERT_NE(s1.fnFind(QStringLiteral("DV8"), QStringLiteral("INT")), nullptr);
    EXPECT_EQ(s1.fnFind(QStringLiteral("DV8"), QStringLiteral("INT"))->fnGetInt(), 42);
    EXPECT_EQ(s1.fnFind(QStringLiteral("DV9"), QStringLiteral("DINT")), nullptr);

    // A third view takes the place of the one activated first; an invisible view is read but not told.
    const auto v3 = m_reg.fnOpenView([&] { ++told3; });
    m_reg.fnSetViewOperands(v3, {{QStringLiteral("DV1"), QStringLiteral("INT")}});
    m_reg.fnSetViewVisible(v2, false);
    ASSERT_TRUE(m_reg.fnRunCycle());
    EXPECT_EQ(told1, 1);
    EXPECT_EQ(told2, 1);
    EXPECT_EQ(told3, 1);

    m_reg.fnCloseView(v3);
    ASSERT_TRUE(m_reg.fnRunCycle());
    EXPECT_EQ(told3, 1);
    EXPECT_TRUE(m_reg.fnSnapshot(v3).fnIsEmpty());
}

// The slot a view keeps as a member: gone with the view.
TEST_F(TransDataTest, ViewSlotClosesWithItsView) {
    fnArea(kAreaDv)[3] = 9;
    std::atomic<int> told{0};
    {
        CMonitorViewSlot slot([&] { ++told; }, &m_reg);
        slot.fnSetOperands({{QStringLiteral("DV3"), QStringLiteral("INT")}});
        ASSERT_TRUE(m_reg.fnRunCycle());
        ASSERT_NE(slot.fnSnapshot().fnFind(QStringLiteral("DV3"), QStringLiteral("INT")), nullptr);
        EXPECT_EQ(slot.fnSnapshot().fnFind(QStringLiteral("DV3"), QStringLiteral("INT"))->fnGetInt(), 9);
    }
    ASSERT_TRUE(m_reg.fnRunCycle());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(m_reg.fnGetRequests().empty());
}

// A cycle that waits for the drive holds no lock a view needs: a view that paints (it tells its
// operands, takes its snapshot) and a stop that drops the values go on while the request is out;
// the cycle keeps its values once the request is answered.
TEST_F(TransDataTest, ACycleWaitingForTheDriveHoldsNoLockOfTheViews) {
    fnArea(kAreaDv)[8] = 42;
    std::mutex m;
    std::condition_variable cv;
    bool bInside = false, bOpen = false;
    ON_CALL(m_link, fnUploadChunk(_, _, _, _, _))
        .WillByDefault([&](std::uint8_t st, std::uint8_t a, std::uint16_t i, int n, std::uint16_t* w) {
            {
                std::unique_lock<std::mutex> g(m);
                bInside = true;
                cv.notify_all();
                cv.wait_for(g, std::chrono::milliseconds(testwait::kBoundMs), [&] { return bOpen; });
            }
            return m_link.drive.uploadChunk(st, a, i, n, w);
        });
    std::atomic<int> told{0};
    const auto view = m_reg.fnOpenView([&] { ++told; });
    m_reg.fnSetViewOperands(view, {{QStringLiteral("DV8"), QStringLiteral("INT")}});
    std::atomic<bool> bCycleOk{false};
    std::thread cycle([&] { bCycleOk = m_reg.fnRunCycle(); });
    {
        std::unique_lock<std::mutex> g(m);
        ASSERT_TRUE(cv.wait_for(g, std::chrono::milliseconds(testwait::kBoundMs), [&] { return bInside; }));
    }
    // What the window does meanwhile, on a thread of its own so that a wait shows as a state.
    std::atomic<bool> bViewDone{false};
    std::thread window([&] {
        m_reg.fnSetViewOperands(view, {{QStringLiteral("DV8"), QStringLiteral("INT")}});
        m_reg.fnSnapshot(view);
        m_reg.fnDropValues();
        bViewDone = true;
    });
    const bool bWindowWentOn = fnWaitUntil([&] { return bViewDone.load(); });
    {
        std::lock_guard<std::mutex> g(m);
        bOpen = true;
    }
    cv.notify_all();
    window.join();
    cycle.join();
    EXPECT_TRUE(bWindowWentOn) << "the window waited for the drive request";
    EXPECT_TRUE(bCycleOk);
    ASSERT_NE(m_reg.fnSnapshot(view).fnFind(QStringLiteral("DV8"), QStringLiteral("INT")), nullptr);
    EXPECT_EQ(m_reg.fnSnapshot(view).fnFind(QStringLiteral("DV8"), QStringLiteral("INT"))->fnGetInt(), 42);
    EXPECT_EQ(told, 1);
    m_reg.fnCloseView(view);
}

// A block read that gets no answer at all ends the cycle there: the blocks after it are not asked
// for (each would wait out its tries), the cycle keeps nothing, the views keep the values they had
// and the failure is handed out. A refusal is an answer: the cycle goes on past it.
TEST_F(TransDataTest, ABlockWithoutAnswerEndsTheCycleAndKeepsTheValues) {
    struct CSilentLink : CNiceLink {
        bool bSilent = false;
        EFailure fnLastFailure() const override { return bSilent ? kUnanswered : kAnswered; }
    } link;
    m_cmd.fnSetLink(&link);
    link.drive.area(kAreaDv)[8] = 42;
    link.drive.area(kAreaDv)[500] = 7;
    const auto view = m_reg.fnOpenView([] {});
    m_reg.fnSetViewOperands(view, {{QStringLiteral("DV8"), QStringLiteral("INT")},
                                   {QStringLiteral("DV500"), QStringLiteral("INT")}});
    auto value = [&](const char* name) {
        const CMonitorSnapshot snap = m_reg.fnSnapshot(view);
        const CMonitorInfo* p = snap.fnFind(QLatin1String(name), QStringLiteral("INT"));
        return p ? p->fnGetInt() : -1;
    };
    ASSERT_TRUE(m_reg.fnRunCycle());
    ASSERT_EQ(value("DV8"), 42);
    ASSERT_EQ(value("DV500"), 7);

    link.drive.area(kAreaDv)[500] = 70;
    link.drive.failures[QStringLiteral("F6 01@0008")] = -1;
    link.drive.log.clear();
    CDriveCmdSet::CFailure failure;
    // Refused: the other block is read all the same.
    EXPECT_TRUE(m_reg.fnRunCycle(&failure));
    EXPECT_FALSE(failure.unanswered);
    EXPECT_EQ(link.drive.log, (QStringList{"F6 01@0008 x1", "F6 01@01F4 x1"}));
    EXPECT_EQ(value("DV500"), 70);

    link.bSilent = true;
    link.drive.area(kAreaDv)[500] = 700;
    link.drive.log.clear();
    EXPECT_FALSE(m_reg.fnRunCycle(&failure));
    EXPECT_TRUE(failure.unanswered);
    EXPECT_EQ(failure.text, QStringLiteral("link failed: F6 01@0008 x1"));
    EXPECT_EQ(link.drive.log, QStringList{"F6 01@0008 x1"});
    EXPECT_EQ(value("DV500"), 70);
    m_reg.fnCloseView(view);
    m_cmd.fnSetLink(&m_link);
}

TEST_F(TransDataTest, WatchRowsWithTheSameKeysShareOneRequest) {
    CTransDataWatch* w = CTransDataWatch::stFnGetInstance();
    std::lock_guard<std::mutex> g(w->fnMutex());
    CMonitorInfoWatch* a = w->fnAddMonitor(QStringLiteral("dv1"), QStringLiteral("INT"), QStringLiteral("G"),
                                           1, QStringLiteral("5"));
    CMonitorInfoWatch* b = w->fnAddMonitor(QStringLiteral("DV1"), QStringLiteral("INT"), QStringLiteral("G"),
                                           1, QStringLiteral("6"));
    CMonitorInfoWatch* hex = w->fnAddMonitor(QStringLiteral("DV1"), QStringLiteral("INT"),
                                             QStringLiteral("G"), 0, QStringLiteral("0x0005"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->m_strValue, QStringLiteral("5"));
    EXPECT_NE(a, hex);
    EXPECT_TRUE(w->fnRemove(hex));
    EXPECT_FALSE(w->fnRemove(hex));
    EXPECT_EQ(w->fnGetRequests().size(), 1u);
}

} // namespace
