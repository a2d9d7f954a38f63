// The motion network registry over a drive command set on the in-memory drive, and its cancel
// against the drive simulator.

#include "DriveCmdSetFake.h"

#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "link/DriveCmdSet.h"
#include "link/TwxNetMgr.h"
#include "link/tests/SimDriveLink.h"
#include "link/tests/TwxNetRequests.h"

#include "foundation/tests/RecordingUi.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr std::uint16_t kNetState = 0x0340; // P3-32
constexpr std::uint16_t kSlot0 = 0x0342;    // P3-33: low word found, high word held by the drive

class CProvider : public ICmdImpl {
public:
    CDriveCmdSet* pCmd = nullptr;
    CDriveCmdSet* fnGetCmdSet() override { return pCmd; }
};

class CNoProject : public IOpenProject {
public:
    void fnSetModified(bool) override {}
    void fnSetNeedCompile(bool) override {}
};

class TwxNetMgrTest : public ::testing::Test {
protected:
    CNiceLink link;
    CFakeDrive& drive = link.drive;
    CDriveCmdSet cmd;
    CProvider provider;
    CNoProject project;
    CManualClock clock;

    void SetUp() override {
        fnResetCoreContext();
        fnSetClock(&clock);
        cmd.fnSetLink(&link);
        cmd.fnSetTwxWaits(10, 10, 10);
        provider.pCmd = &cmd;
        CTWXNET_MGR::stFnGetInstance().fnSetCmdProvider(&provider);
    }
    void TearDown() override { fnResetCoreContext(); }
    void fnGoOnline() {
        fnSetOpenProject(&project);
        CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    }
    void fnSetSlot(int slot, int found, int held) {
        drive.regs[static_cast<std::size_t>(kSlot0 + 2 * slot)] = static_cast<std::uint16_t>(found);
        drive.regs[static_cast<std::size_t>(kSlot0 + 2 * slot + 1)] = static_cast<std::uint16_t>(held);
    }
};

} // namespace

TEST_F(TwxNetMgrTest, FreshRegistry) {
    CTWXNET_MGR& mgr = CTWXNET_MGR::stFnGetInstance();
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(mgr.fnGetSlotText(n), QStringLiteral("%1Offline").arg(n + 1));
        EXPECT_EQ(mgr.fnGetSlot(n).m_nIndex, n);
        EXPECT_EQ(mgr.fnGetSlot(n).fnGetCmdProvider(), &provider);
        EXPECT_FALSE(mgr.fnIsSlotOnline(n));
    }
    EXPECT_TRUE(mgr.fnIsAllMatched());
    EXPECT_TRUE(mgr.m_bScanComplete);
    EXPECT_FALSE(mgr.m_bChangePending);
    EXPECT_FALSE(mgr.m_bNetRunning);
    EXPECT_EQ(mgr.fnGetSlotText(6), QString());
    // A reset of the process-wide state gives a fresh registry.
    mgr.fnGetSlot(0).m_strFound = QStringLiteral("K-T Slave");
    fnResetCoreContext();
    EXPECT_EQ(CTWXNET_MGR::stFnGetInstance().fnGetSlotText(0), QStringLiteral("1Offline"));
}

TEST_F(TwxNetMgrTest, SlotCaptions) {
    CTWXNET_MGR& mgr = CTWXNET_MGR::stFnGetInstance();
    const QString off = CTWX_Device::kOffLine;
    const struct {
        QString configured, found, caption;
        bool matched;
    } cases[] = {
        {off, off, QStringLiteral("3Offline"), true},
        {off, QStringLiteral("K-T Slave"), QStringLiteral("[3]K-T Slave(New Device)"), false},
        {QStringLiteral("K-T Slave"), off, QStringLiteral("[3]K-T Slave(Offline)"), false},
        {QStringLiteral("K-T Slave"), QStringLiteral("VRK-TWX-XQ32AB"),
         QStringLiteral("[3]K-T Slave(New Device:VRK-TWX-XQ32AB)"), false},
        {QStringLiteral("VRK-TWX-XQ32AB"), QStringLiteral("VRK-TWX-XQ32AB"),
         QStringLiteral("[3]VRK-TWX-XQ32AB"), true},
    };
    // The captions in the language tables' words: the drive's model names stay.
    const QString unknown = fnTwxDeviceTypeName(-1);
    const struct {
        QString configured, found, caption;
    } numbered[] = {
        {off, off, QStringLiteral("<62862>")},
        {off, unknown, QStringLiteral("<62863>")},
        {QStringLiteral("K-T Slave"), off, QStringLiteral("<62864>")},
        {QStringLiteral("K-T Slave"), unknown, QStringLiteral("<62865>")},
        {unknown, unknown, QStringLiteral("[3]<62861>")},
    };
    {
        CNumberedUi ui;
        IUiServices* prev = fnSetUiServices(&ui);
        for (const auto& c : numbered) {
            SCOPED_TRACE(c.caption.toStdString());
            mgr.fnGetSlot(2).m_strConfigured = c.configured;
            mgr.fnGetSlot(2).m_strFound = c.found;
            EXPECT_EQ(mgr.fnGetSlotText(2), c.caption);
        }
        fnSetUiServices(prev);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        mgr.fnGetSlot(2).m_strConfigured = c.configured;
        mgr.fnGetSlot(2).m_strFound = c.found;
        EXPECT_EQ(mgr.fnGetSlotText(2), c.caption);
        EXPECT_EQ(mgr.fnIsAllMatched(), c.matched);
        // Online only while the network runs, and never for a slot with nothing in it.
        mgr.m_bNetRunning = false;
        EXPECT_FALSE(mgr.fnIsSlotOnline(2));
        mgr.m_bNetRunning = true;
        EXPECT_EQ(mgr.fnIsSlotOnline(2), !(c.configured == off && c.found == off));
    }
}

TEST_F(TwxNetMgrTest, ScanNeedsAnOpenProjectOnline) {
    CTWXNET_MGR& mgr = CTWXNET_MGR::stFnGetInstance();
    drive.regs[kNetState] = 1;
    EXPECT_FALSE(mgr.fnScan());
    fnSetOpenProject(&project);
    EXPECT_FALSE(mgr.fnScan());
    EXPECT_TRUE(drive.log.isEmpty());
    fnGoOnline();
    CTWXNET_MGR::stFnGetInstance().fnSetCmdProvider(nullptr);
    EXPECT_FALSE(mgr.fnScan());
    // Nothing was scanned: the station node shows the failed scan, not an earlier picture.
    EXPECT_FALSE(mgr.m_bScanComplete);
}

TEST_F(TwxNetMgrTest, ScanOfARunningNetworkReadsEverySlot) {
    fnGoOnline();
    CTWXNET_MGR& mgr = CTWXNET_MGR::stFnGetInstance();
    drive.regs[kNetState] = 1;
    fnSetSlot(0, 7, 7);      // the same device held and found
    fnSetSlot(1, 0, 7);      // held, nothing found
    fnSetSlot(4, 2, 0xFFFF); // found, the drive holds an unknown code
    ASSERT_TRUE(mgr.fnScan());
    EXPECT_TRUE(mgr.m_bNetRunning);
    // The in-memory drive never finishes the rescan request.
    EXPECT_FALSE(mgr.m_bScanComplete);
    EXPECT_EQ(mgr.fnGetSlotText(0), QStringLiteral("[1]K-T Slave"));
    EXPECT_EQ(mgr.fnGetSlotText(1), QStringLiteral("[2]K-T Slave(Offline)"));
    EXPECT_EQ(mgr.fnGetSlotText(2), QStringLiteral("3Offline"));
    EXPECT_EQ(mgr.fnGetSlotText(4), QStringLiteral("[5]Unknow Device(New Device:VRK-TWX-XQ32AB)"));
    EXPECT_FALSE(mgr.fnIsAllMatched());
    EXPECT_TRUE(mgr.fnIsSlotOnline(0));
    EXPECT_FALSE(mgr.fnIsSlotOnline(2));
    // The slots were read in order after the rescan request.
    QStringList slotReads;
    for (const QString& line : drive.log)
        if (line.startsWith(QLatin1String("R 034")) && line != QLatin1String("R 0340 x2"))
            slotReads << line;
    EXPECT_EQ(slotReads,
              QStringList({"R 0342 x2", "R 0344 x2", "R 0346 x2", "R 0348 x2", "R 034A x2", "R 034C x2"}));
}

TEST_F(TwxNetMgrTest, ScanOfAStoppedNetworkKeepsTheSlots) {
    fnGoOnline();
    CTWXNET_MGR& mgr = CTWXNET_MGR::stFnGetInstance();
    mgr.fnGetSlot(3).m_strConfigured = QStringLiteral("K-T Slave");
    mgr.m_bNetRunning = true;
    drive.regs[kNetState] = 0;
    ASSERT_TRUE(mgr.fnScan());
    EXPECT_FALSE(mgr.m_bNetRunning);
    EXPECT_EQ(mgr.fnGetSlotText(3), QStringLiteral("[4]K-T Slave(Offline)"));
    for (int n = 0; n < 6; ++n)
        EXPECT_FALSE(mgr.fnIsSlotOnline(n));
    EXPECT_EQ(drive.log, QStringList({"R 0340 x2"}));
}

TEST_F(TwxNetMgrTest, FailuresOnTheWay) {
    const struct {
        const char* name;
        const char* failing;
        bool scan;
    } cases[] = {
        // The state read throws inside the command set: the scan fails.
        {"state read", "R 0340", false},
        // The rescan request is written back with the request bits.
        {"rescan request", "WN 0340", false},
        // A failed slot read ends the slot reads but not the scan.
        {"slot read", "R 0346", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnResetCoreContext();
        fnSetClock(&clock);
        CTWXNET_MGR::stFnGetInstance().fnSetCmdProvider(&provider);
        fnGoOnline();
        drive.log.clear();
        drive.failures.clear();
        drive.regs[kNetState] = 1;
        fnSetSlot(0, 7, 7);
        fnSetSlot(1, 7, 7);
        fnSetSlot(2, 7, 7);
        drive.failures[QString::fromLatin1(c.failing)] = -1;
        CTWXNET_MGR& mgr = CTWXNET_MGR::stFnGetInstance();
        mgr.m_bScanComplete = true;
        EXPECT_EQ(mgr.fnScan(), c.scan);
        // A failed scan leaves the registry not valid (the in-memory drive never finishes the
        // rescan request either, so a scan that got through is not valid here as well).
        EXPECT_FALSE(mgr.m_bScanComplete);
        EXPECT_FALSE(mgr.m_bScanCancelled);
        if (c.scan) {
            EXPECT_EQ(mgr.fnGetSlotText(1), QStringLiteral("[2]K-T Slave"));
            EXPECT_EQ(mgr.fnGetSlotText(2), QStringLiteral("3Offline"));
            EXPECT_FALSE(mgr.fnReadAllSlots());
        }
    }
}

// ---- cancel between stations, against the drive simulator

namespace {

class TwxNetSimTest : public ::testing::Test {
protected:
    CSimDriveLink drive;
    CNoProject project;

    void SetUp() override {
        fnResetCoreContext();
        // The network runs; slot 0 holds and finds a K-T Slave, slot 1 a VRK-TWX-XQ32AB.
        ASSERT_TRUE(drive.fnStart(82, {"--reg", "0x0340=1", "--reg", "0x0342=7", "--reg", "0x0343=7", "--reg",
                                       "0x0344=2", "--reg", "0x0345=2"}))
            << "drivesim did not start";
        drive.cmd.fnSetTwxWaits(50, 10, 10);
        CTWXNET_MGR::stFnGetInstance().fnSetCmdProvider(&drive.device);
        fnSetOpenProject(&project);
        CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    }
    void TearDown() override {
        fnResetCoreContext();
        CComPortPaths::stFnClearOverrides();
    }
    QStringList fnSlotReads() const { return fnTwxSlotReads(drive.fnRequests()); }
};

} // namespace

TEST_F(TwxNetSimTest, ACancelStopsTheScanBeforeTheNextStation) {
    const QString marked = QStringLiteral("VRK-TWX-XQ64CD");
    const struct {
        const char* name;
        int cancelAfterSlot; // -1: before the scan starts, 6: never
        QStringList reads;
    } cases[] = {
        {"after the first station", 0, {"0"}},
        {"after the fifth station", 4, {"0", "1", "2", "3", "4"}},
        {"before the scan", -1, {}},
        {"never", 6, {"0", "1", "2", "3", "4", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTWXNET_MGR& mgr = CTWXNET_MGR::stFnGetInstance();
        // What an earlier scan left: slot 1 marked, a re-save asked for.
        for (int n = 0; n < 6; ++n)
            mgr.fnGetSlot(n).m_strFound = mgr.fnGetSlot(n).m_strConfigured = CTWX_Device::kOffLine;
        mgr.fnGetSlot(1).m_strFound = mgr.fnGetSlot(1).m_strConfigured = marked;
        mgr.m_bScanComplete = true;
        mgr.m_bChangePending = true;
        const int before = static_cast<int>(drive.fnRequests().size());
        const qsizetype readsBefore = fnSlotReads().size();
        std::atomic<bool> cancel{c.cancelAfterSlot < 0};
        QList<int> seen;
        mgr.fnSetSlotReadObserver([&](int slot) {
            seen << slot;
            if (slot == c.cancelAfterSlot)
                cancel = true;
        });
        const bool bWhole = c.cancelAfterSlot == 6;
        EXPECT_EQ(mgr.fnScan(&cancel), bWhole);
        mgr.fnSetSlotReadObserver({});
        EXPECT_EQ(fnSlotReads().mid(readsBefore), c.reads);
        EXPECT_EQ(seen.size(), c.reads.size());
        // A cancelled scan is never taken for a whole one, and drops the pending re-save.
        EXPECT_EQ(mgr.m_bScanCancelled, !bWhole);
        EXPECT_EQ(mgr.m_bScanComplete, bWhole);
        EXPECT_EQ(mgr.m_bChangePending, bWhole);
        if (c.cancelAfterSlot < 0) {
            EXPECT_EQ(static_cast<int>(drive.fnRequests().size()), before) << "not a single request";
        }
        // The slots read before the cancel carry the drive's types; the next was never asked.
        if (!c.reads.isEmpty()) {
            EXPECT_EQ(mgr.fnGetSlotText(0), QStringLiteral("[1]K-T Slave"));
        }
        EXPECT_EQ(mgr.fnGetSlotText(1), c.reads.size() > 1 ? QStringLiteral("[2]VRK-TWX-XQ32AB")
                                                           : QStringLiteral("[2]%1").arg(marked));
    }
}
