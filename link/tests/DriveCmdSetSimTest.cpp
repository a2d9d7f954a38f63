// The command set end to end: through the real link (connector CN4, RTU) to the drive simulator on
// a pseudo-terminal, one simulator per test, stopped by its process id.
#include "link/DriveCmdSet.h"
#include "link/DriveCodes.h"
#include "link/ParaMgr.h"
#include "link/tests/DriveCmdSetFake.h"
#include "link/tests/LinkTestSupport.h"
#include "link/tests/PeerProcess.h"
#include "link/tests/SimDriveLink.h"

#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"

#include "foundation/MsgException.h"
#include "foundation/UtilFunc.h"
#include "model/DevInfo.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Station number handed to the link calls made directly on the simulator's link.
constexpr std::uint8_t kSt = 1;

class CmdSetSimTest : public ::testing::Test {
protected:
    // A fresh simulator for each test; a test needing a different one replaces it.
    std::unique_ptr<CSimDriveLink> drive = std::make_unique<CSimDriveLink>();
    // Bound to the first simulator's command set: once drive is replaced, this reference names a
    // destroyed object, so code after a replacement must use drive->cmd.
    CDriveCmdSet& cmd = drive->cmd;
    // Starts the simulator with extra command-line options; a failed start ends this helper
    // through ASSERT_TRUE.
    void start(const QStringList& args = {}) {
        ASSERT_TRUE(drive->fnStart(81, args)) << "drivesim did not start";
    }
    // The simulator is destroyed before the port path overrides are cleared, so the next test
    // starts with neither.
    void TearDown() override {
        drive.reset();
        CComPortPaths::stFnClearOverrides();
    }
};

// ---- registers, hidden block, section sizes

TEST_F(CmdSetSimTest, ParametersOfOtherAxesAndTheHiddenLock) {
    start();
    // The expected registers fit axis × 0x2000 + group × 0x100 + 2 × number: axis 1, P3-06 gives
    // 0x2000 + 0x300 + 12 = 0x230C; axis 2, P4-09 gives 0x4000 + 0x400 + 18 = 0x4412.
    ASSERT_TRUE(cmd.fnWritePara(3, 6, 0x0015, 1));
    ASSERT_TRUE(cmd.fnWritePara(4, 9, 0x0005, 2));
    EXPECT_EQ(drive->fnReg(0x230C), 0x0015);
    EXPECT_EQ(drive->fnReg(0x4412), 0x0005);
    std::uint16_t two[2];
    ASSERT_TRUE(cmd.fnReadParas(3, 6, 2, two, 1));
    EXPECT_EQ(two[0], 0x0015);

    // The section registers answer only while the hidden parameters are open.
    EXPECT_EQ(thrown([&] { cmd.fnWriteSectionDV_Size(5); }), "Write Sessoin_DV size error!");
    // A failed section access leaves the link's own error as the command set's last error.
    EXPECT_EQ(cmd.fnGetLastError(), cmd.fnGetLinkError());
    EXPECT_FALSE(cmd.fnGetLastError().isEmpty());
    // Every section access below depends on the block opened here.
    cmd.fnEnableHiddenParas();
    cmd.fnWriteSectionDV_Size(12);
    cmd.fnWriteSectionP_Size(40);
    cmd.fnWriteSectionDH_Size(0x10);
    cmd.fnWriteSectionMV_Size(0x11);
    cmd.fnWriteSectionX_Size(3);
    cmd.fnWriteSectionY_Size(3);
    cmd.fnWriteSectionTC_Size(256 + 128 + 128);
    cmd.fnWriteActualDV_Size(12);
    cmd.fnWriteActualAutoDV_Size(7);
    cmd.fnWriteAutoDV_StartAddr(300);
    cmd.fnWriteFAT_TableVersion(CDriveCmdSet::FAT_TABLE_VERSION);
    cmd.fnWriteSectionT_Size(256);
    // 0xFFFF reads back below as -1, so the TU size read treats the register as a signed 16-bit
    // value.
    cmd.fnWriteSectionTU_Size(0xFFFF);
    EXPECT_EQ(cmd.fnReadSectionDV_Size(), 12);
    EXPECT_EQ(cmd.fnReadSectionP_Size(), 40);
    EXPECT_EQ(cmd.fnReadSectionTUD_Size(), 512);
    EXPECT_EQ(cmd.fnReadAutoDV_StartAddr(), 300);
    // FAT_TABLE_VERSION is expected to read back as 0x0101.
    EXPECT_EQ(cmd.fnReadFAT_TableVersion(), 0x0101);
    EXPECT_EQ(cmd.fnReadSectionTU_Size(), -1);

    int normal = 0, hidden = 0, flag = 0;
    ASSERT_TRUE(cmd.fnReadParaGroupNum(normal, hidden, flag));
    EXPECT_EQ(std::make_tuple(normal, hidden, flag), std::make_tuple(6, 2, 1));
    EXPECT_EQ(cmd.fnGetParaGroupCap(-2), 45);
    EXPECT_EQ(cmd.fnGetParaGroupCap(3), 40);

    // Restoring P2-08 closes the hidden block again, so the same section read now throws.
    cmd.fnRestoreP2_08();
    EXPECT_EQ(thrown([&] { cmd.fnReadSectionDV_Size(); }), "ReadSectionDV_Size size error!");
}

TEST_F(CmdSetSimTest, GuardedOperationRelocksAfterAFailure) {
    start();
    // Something fails while the hidden block is open: the drive is locked again afterwards.
    EXPECT_EQ(thrown([&] {
                  // The guard opens the hidden block; the throw from fnReadParaCfg skips
                  // fnRestore, so the relock checked below can only come from the guard's
                  // destruction during unwinding.
                  CHiddenParaUnlock unlock(cmd);
                  cmd.fnWriteSectionDV_Size(3);
                  std::uint16_t rec[16];
                  cmd.fnReadParaCfg(-2, 200, rec); // no such parameter
                  unlock.fnRestore();
              }),
              "ReadParaCfg Error!");
    EXPECT_EQ(thrown([&] { cmd.fnReadSectionDV_Size(); }), "ReadSectionDV_Size size error!");
}

// ---- run control and burn

TEST_F(CmdSetSimTest, RunStopAndBurn) {
    // A burn delay of 100 against the 2000 ms wait limit set below leaves the wait room to see the
    // done bit.
    start({"--burn-delay", "100"});
    std::uint16_t p501 = 9;
    ASSERT_TRUE(cmd.fnRunProgram(true));
    ASSERT_TRUE(cmd.fnReadP5_01(p501));
    EXPECT_EQ(p501, 1);
    ASSERT_TRUE(cmd.fnRunProgram(false));
    ASSERT_TRUE(cmd.fnReadP5_01(p501));
    EXPECT_EQ(p501, 0);

    // The first value is the wait's limit in milliseconds, as BurnWaitTimesOut shows.
    cmd.fnSetBurnWait(2000, 20);
    cmd.fnPrepareBurn();
    cmd.fnEnterUserProgMode();
    cmd.fnSetDebugMode(true);
    ASSERT_TRUE(cmd.fnRunProgram(false));
    // True only when the done bit was seen: the limit gives false.
    EXPECT_TRUE(cmd.fnWaitBurnDone());

    ASSERT_TRUE(cmd.fnSendP5_01Cmd12());
    ASSERT_TRUE(cmd.fnReadP5_01(p501));
    EXPECT_EQ(p501, 12);
    ASSERT_TRUE(cmd.fnSendP5_01Cmd14());
    ASSERT_TRUE(cmd.fnReadP5_01(p501));
    EXPECT_EQ(p501, 0);
}

TEST_F(CmdSetSimTest, BurnWaitTimesOut) {
    // The simulator never reports the burn done, so only the limit can end the wait.
    start({"--burn-never"});
    cmd.fnSetBurnWait(300, 20);
    ASSERT_TRUE(cmd.fnRunProgram(false));
    cmd.fnPrepareBurn();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(cmd.fnWaitBurnDone());
    // The wait gives up no earlier than its 300 ms limit.
    EXPECT_GE(t.elapsed(), 300);
}

// A drive that writes its memory for 3 s after the stop answers nothing meanwhile: the wait reads
// on through the reads that got nothing at all and ends true once the drive shows the burn done.
TEST_F(CmdSetSimTest, BurnWaitReadsOnThroughADriveBusyAfterTheStop) {
    start({"--burn-delay", "0", "--burn-busy", "3000"});
    ASSERT_TRUE(cmd.fnRunProgram(false));
    cmd.fnPrepareBurn();
    ASSERT_TRUE(cmd.fnRunProgram(false));
    EXPECT_TRUE(cmd.fnWaitBurnDone());
    // The busy drive left its first reads unanswered.
    const QStringList reads = drive->fnRequests(QStringLiteral("03")).filter(QStringLiteral("010305040001"));
    // The requests are filtered down to the one read the wait repeats; more than one shows it read
    // again after reads that got nothing.
    EXPECT_GT(reads.size(), 1);
}

// ---- program and data areas

TEST_F(CmdSetSimTest, AreasRoundTripAndCompare) {
    start();
    // DV 12 words, DH 7, auto-DV 7 placed at 300, code 37 and MH 128, each filled with its own
    // pattern so a misplaced word shows.
    std::vector<std::uint16_t> dv(12), dh(7), autoDv(7), code(37), mh(128);
    for (int i = 0; i < 128; ++i) {
        if (i < 12)
            dv[i] = static_cast<std::uint16_t>(0x100 + i);
        if (i < 7) {
            dh[i] = static_cast<std::uint16_t>(0x200 + i);
            autoDv[i] = static_cast<std::uint16_t>(0x300 + i);
        }
        if (i < 37)
            code[i] = static_cast<std::uint16_t>(0xA000 + 17 * i);
        mh[i] = static_cast<std::uint16_t>(i);
    }
    cmd.fnDownloadDV(12, dv.data());
    cmd.fnDownloadDH(7, dh.data());
    cmd.fnDownloadAutoDV(7, autoDv.data(), 300);
    cmd.fnDownloadMH(0, mh.data());
    cmd.fnDownloadProgram(37, code.data(), QString());
    // Area codes as the simulator holds them: DH 0, DV 1, MH 2, program 7; auto-DV shares area 1
    // at offset 300.
    EXPECT_EQ(drive->fnArea(1, 0, 12), dv);
    EXPECT_EQ(drive->fnArea(0, 0, 7), dh);
    EXPECT_EQ(drive->fnArea(1, 300, 7), autoDv);
    EXPECT_EQ(drive->fnArea(2, 0, 128), mh);
    EXPECT_EQ(drive->fnArea(7, 0, 37), code);
    // Frames of 5 words at 0, 5, 10 for the 12 DV words; auto-DV at 300 and 305.
    const QStringList blocks = drive->fnRequests("F5");
    // DV takes three frames and DH two, so the auto-DV frames are the sixth and seventh, indexes 5
    // and 6.
    ASSERT_GE(blocks.size(), 5);
    EXPECT_TRUE(blocks[0].startsWith("01F50D010000"));
    EXPECT_TRUE(blocks[1].startsWith("01F50D010005"));
    EXPECT_TRUE(blocks[2].startsWith("01F50701000A"));
    EXPECT_TRUE(blocks[5].startsWith("01F50D01012C"));
    EXPECT_TRUE(blocks[6].startsWith("01F507010131"));

    std::uint16_t last[2];
    // Reads two code words from 35, so both come from inside the 37 downloaded.
    ASSERT_TRUE(cmd.fnReadCodeWords(35, last));
    EXPECT_EQ(last[0], code[35]);

    // The compares use the actual sizes, which are written only with the hidden block open;
    // fnRestore closes it at the end.
    CHiddenParaUnlock unlock(cmd);
    cmd.fnWriteActualDV_Size(12);
    cmd.fnWriteActualAutoDV_Size(7);
    cmd.fnWriteSectionP_Size(37);
    EXPECT_TRUE(cmd.fnCompareDV(12, dv.data()));
    EXPECT_TRUE(cmd.fnCompareAutoDV(7, autoDv.data(), 300));
    EXPECT_TRUE(cmd.fnCompareProgram(37, code.data()));
    std::vector<std::uint16_t> other = code;
    other[36] ^= 1; // a checksum word: not compared here
    EXPECT_TRUE(cmd.fnCompareProgram(37, other.data()));
    other[10] ^= 1;
    // Word 10 lies in the compared range, so a single flipped bit fails the compare.
    EXPECT_FALSE(cmd.fnCompareProgram(37, other.data()));
    dv[11] ^= 1;
    EXPECT_FALSE(cmd.fnCompareDV(12, dv.data()));
    EXPECT_FALSE(cmd.fnCompareDV(13, dv.data()));
    unlock.fnRestore();
}

// A block read of 600 DH words whose drive is busy once for a second and a half, on either
// connector: the late reply is its chunk's own, and every word is the drive's.
TEST_F(CmdSetSimTest, ABlockReadWhoseDriveIsBusyOnceReadsEveryWord) {
    // Each pass replaces the simulator, so the read goes through drive->cmd and not the fixture's
    // cmd reference.
    for (const char* connector : {"4", "3"}) {
        SCOPED_TRACE(std::string("CN") + connector);
        drive = std::make_unique<CSimDriveLink>();
        // The 151st request is a chunk in the middle of the read, after the 120 writes.
        start({"--connector", connector, "--late-reply", "150:1500"});
        std::vector<std::uint16_t> dh(600);
        for (int i = 0; i < 600; ++i)
            dh[i] = static_cast<std::uint16_t>(0x7000 + 3 * i);
        // 600 words in chunks of five are 120 writes, sent straight to the link so the command set
        // takes no part until the read.
        for (int at = 0; at < 600; at += 5)
            ASSERT_TRUE(
                drive->fnLink().fnDownloadChunk(kSt, 0, static_cast<std::uint16_t>(at), 5, dh.data() + at));
        const int before = static_cast<int>(drive->fnRequests().size());
        ASSERT_TRUE(before < 150 && before + 60 > 150) << "the late reply must fall into the read";
        std::vector<std::uint16_t> back(600);
        EXPECT_TRUE(drive->cmd.fnUploadArea(0, 0, 600, back.data()))
            << drive->cmd.fnGetLastError().toStdString();
        // All 600 words matching shows the late reply was not taken as the answer to a later
        // chunk.
        EXPECT_EQ(back, dh);
    }
}

TEST_F(CmdSetSimTest, ScrambledProgramReadsBackPlain) {
    // The simulator unscrambles with this key.
    start({"--machine-key", "ABCD1234"});
    std::vector<std::uint16_t> code(23);
    for (int i = 0; i < 23; ++i)
        code[i] = static_cast<std::uint16_t>(i * 0x1111);
    cmd.fnDownloadProgram(23, code.data(), QStringLiteral("ABCD1234"));
    // The area holds the plain code, yet the first frame does not carry its first five words, 0,
    // 0x1111, 0x2222, 0x3333, 0x4444, as hex text.
    EXPECT_EQ(drive->fnArea(7, 0, 23), code);
    // What travelled was not the plain code.
    EXPECT_FALSE(drive->fnRequests("F5").first().contains("00001111222233334444"));

    // A new key through the key record (current key, new key); programs then go with the new key.
    std::uint16_t record[10];
    // The ten-word record: five words made from the current key, then five from the new one.
    ASSERT_TRUE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("ABCD1234"), record));
    ASSERT_TRUE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("K9x7"), record + 5));
    ASSERT_TRUE(cmd.fnWriteMachineKey(record));
    // Replaying the same record fails: its first half still names the old key.
    EXPECT_FALSE(cmd.fnWriteMachineKey(record)) << "the old key no longer matches";
    // New content, so the check after the second download cannot pass on what the area already
    // holds.
    for (auto& w : code)
        w ^= 0x5A5A;
    cmd.fnDownloadProgram(23, code.data(), QStringLiteral("K9x7"));
    EXPECT_EQ(drive->fnArea(7, 0, 23), code);
}

TEST_F(CmdSetSimTest, EmptyAndDefaultKeySendTheSameFrames) {
    start();
    std::vector<std::uint16_t> code = {1, 2, 3, 4, 5, 6, 7};
    cmd.fnDownloadProgram(7, code.data(), QString());
    cmd.fnDownloadProgram(7, code.data(), QStringLiteral("5821"));
    const QStringList frames = drive->fnRequests("F5");
    // Seven words go as frames of 5 and 2, so two downloads make four frames.
    ASSERT_EQ(frames.size(), 4);
    // The two downloads' frame pairs are equal.
    EXPECT_EQ(frames.mid(0, 2), frames.mid(2, 2));
    EXPECT_EQ(drive->fnArea(7, 0, 7), code);
}

// ---- identity, versions, status, inputs, motion network

TEST_F(CmdSetSimTest, IdentityVersionsAndFirmwareCheck) {
    start({"--model", "K-T"});
    CDevInfo info;
    ASSERT_TRUE(cmd.fnReadDevIdentity(info));
    EXPECT_EQ(info.m_nFamily, 3);
    EXPECT_EQ(info.m_nSeries, 6);
    EXPECT_EQ(info.m_nType, 5);
    EXPECT_EQ(info.m_nVersion1, 3006);
    EXPECT_EQ(info.m_nVersion2, 2);
    EXPECT_EQ(cmd.fnGetFirmwareVersionText(), "V3006_Sub2");

    // Each case sets the drive's versions and expects the check to pass or throw this text: 3005
    // passes only from sub 1, while 1799 and 2005 fail even with sub 9, 2005 with a type message.
    struct Case {
        std::uint16_t main;
        std::uint32_t sub;
        const char* text; // null: accepted
    } cases[] = {
        {3006, 0, nullptr},
        {3005, 1, nullptr},
        {3005, 0, "Please update the firmware version to v3005_Sub1 or the later version!"},
        {1799, 9, "Please update the firmware version to v3005_Sub1 or the later version!"},
        {2005, 9, "Not support VRKA-K type !"},
    };
    for (const Case& c : cases) {
        // The main version goes to register 0x0000 and the 32-bit sub version to 0x0500 and
        // 0x0501, low word first.
        ASSERT_TRUE(drive->link.fnWriteReg(kSt, 0x0000, c.main));
        const std::uint16_t sub[2] = {static_cast<std::uint16_t>(c.sub),
                                      static_cast<std::uint16_t>(c.sub >> 16)};
        ASSERT_TRUE(drive->link.fnWriteRegs(kSt, 0x0500, 2, sub));
        if (c.text)
            EXPECT_EQ(thrown([&] { cmd.fnCheckFirmwareVersion(); }), c.text) << c.main;
        else
            EXPECT_NO_THROW(cmd.fnCheckFirmwareVersion()) << c.main;
    }
    const std::uint16_t sub[2] = {static_cast<std::uint16_t>(1234567 & 0xFFFF),
                                  static_cast<std::uint16_t>(1234567 >> 16)};
    ASSERT_TRUE(drive->link.fnWriteRegs(kSt, 0x0500, 2, sub));
    ASSERT_TRUE(drive->link.fnWriteReg(kSt, 0x0000, 3005));
    // 1234567 is 0x0012D687, stored as 0xD687 then 0x0012; the text shows 34567, its last five
    // decimal digits.
    EXPECT_EQ(cmd.fnGetFirmwareVersionText(), "V3005_Sub34567");
}

TEST_F(CmdSetSimTest, AlarmsServoOutputsAndForcing) {
    // Presets read below as axis 1's alarm word, axis 2's servo state, axis 0's Y outputs, and
    // P3-06 of axis 1 with bit 3 set.
    start({"--reg", "0x2002=0x0123", "--reg", "0x405C=2", "--reg", "0x0412=5", "--reg", "0x230C=0x0008"});
    EXPECT_EQ(cmd.fnReadAlarmNum(1), 0x0123);
    EXPECT_TRUE(cmd.fnIsServoOn(2));
    EXPECT_FALSE(cmd.fnIsServoOn(0));
    bool y0 = false, y1 = true, y2 = false;
    // 0x0412 = 5 = binary 101 gives Y0 and Y2 on and Y1 off.
    cmd.fnGetIoOnOffY(0, y0, y1, y2);
    EXPECT_TRUE(y0);
    EXPECT_FALSE(y1);
    EXPECT_TRUE(y2);

    // X1.3 with bit 3 of P3-06 already set on axis 1: only P4-07 of axis 1 is written.
    ASSERT_TRUE(cmd.fnForceInput(QStringLiteral("X1.3"), true));
    const QStringList writes = drive->fnRequests("06");
    ASSERT_EQ(writes.size(), 1);
    // 0x240E is P4-07 of axis 1 by the same layout: 0x2000 + 0x400 + 14.
    EXPECT_TRUE(writes[0].startsWith("0106240E0008")) << writes[0].toStdString();
    EXPECT_EQ(drive->fnReg(0x240E), 0x0008);
    ASSERT_TRUE(cmd.fnForceInput(QStringLiteral("X0.1"), true));
    // X0.1 sets bit 1, value 2, in P3-06 of axis 0 at 0x030C; turning it off leaves 0 in P4-07 at
    // 0x040E.
    EXPECT_EQ(drive->fnReg(0x030C), 0x0002);
    ASSERT_TRUE(cmd.fnForceInput(QStringLiteral("X0.1"), false));
    EXPECT_EQ(drive->fnReg(0x040E), 0x0000);
    const int before = static_cast<int>(drive->fnRequests().size());
    EXPECT_FALSE(cmd.fnForceInput(QStringLiteral("X3.1"), true));
    EXPECT_EQ(static_cast<int>(drive->fnRequests().size()), before);
    // Releasing an input clears its P3-06 bit: 0x0008 on axis 1 and 0x0002 on axis 0 both go back
    // to 0.
    ASSERT_TRUE(cmd.fnReleaseForcedInput(QStringLiteral("X1.3")));
    EXPECT_EQ(drive->fnReg(0x230C), 0);
    ASSERT_TRUE(cmd.fnReleaseAllForcedInputs());
    EXPECT_EQ(drive->fnReg(0x030C), 0);
}

TEST_F(CmdSetSimTest, MotionNetwork) {
    start({"--reg", "0x034C=7", "--reg", "0x034D=0xFFFF", "--reg", "0x0340=0x3000"});
    cmd.fnSetTwxWaits(50, 10, 10);
    QString found, stored;
    ASSERT_TRUE(cmd.fnReadTwxSlotTypes(5, found, stored));
    EXPECT_EQ(found, "K-T Slave");
    EXPECT_EQ(stored, "Unknow Device");
    EXPECT_FALSE(cmd.fnReadTwxSlotTypes(6, found, stored));
    // Station 3 comes from the 0x3000 preset at 0x0340.
    EXPECT_EQ(cmd.fnReadTwxNetStation(), 3);
    ASSERT_TRUE(cmd.fnSetTwxNetStation(9));
    EXPECT_EQ(cmd.fnReadTwxNetStation(), 9);
    EXPECT_FALSE(cmd.fnSetTwxNetStation(16));

    bool finished = false, running = false;
    // Command 0 starts the network, 2 rescans and reports finished, 1 stops it; the station set
    // before survives all three.
    ASSERT_TRUE(cmd.fnTwxNetCommand(0, finished, running));
    EXPECT_TRUE(running);
    EXPECT_TRUE(cmd.fnIsTwxNetRunning());
    ASSERT_TRUE(cmd.fnTwxNetCommand(2, finished, running));
    EXPECT_TRUE(finished);
    ASSERT_TRUE(cmd.fnTwxNetCommand(1, finished, running));
    EXPECT_FALSE(running);
    EXPECT_EQ(cmd.fnReadTwxNetStation(), 9);
}

TEST_F(CmdSetSimTest, MotionNetworkRescanNeverFinishing) {
    // The rescan never finishes: the command still succeeds, and finished is cleared from the true
    // it started with.
    start({"--twx-stuck"});
    cmd.fnSetTwxWaits(50, 10, 10);
    bool finished = true, running = false;
    ASSERT_TRUE(cmd.fnTwxNetCommand(2, finished, running));
    EXPECT_FALSE(finished);
}

// ---- task debugging

TEST_F(CmdSetSimTest, TaskDebugObjects) {
    start({"--run-state", "0x1234,0x5678,0x0010"});
    int first[4], second[4];
    bool flag = false;
    // Each preset word splits into four 4-bit values, 0x1234 into 1, 2, 3, 4; the third word sets
    // the flag.
    ASSERT_TRUE(cmd.fnReadRunState(first, second, flag));
    EXPECT_EQ(std::vector<int>(first, first + 4), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(second, second + 4), std::vector<int>({5, 6, 7, 8}));
    EXPECT_TRUE(flag);

    // Hold and release task 2: the hold state of the poll cycle's task shows it.
    CDriveCmdSet::stFnPollTask() = 2;
    std::uint16_t hold[2];
    ASSERT_TRUE(cmd.fnHoldTask(2));
    ASSERT_TRUE(cmd.fnReadTaskHoldState(0, hold));
    EXPECT_TRUE(hold[1] & 4);
    ASSERT_TRUE(cmd.fnReleaseTask(2));
    ASSERT_TRUE(cmd.fnReadTaskHoldState(0, hold));
    EXPECT_FALSE(hold[1] & 4);
    QStringList f5 = drive->fnRequests("F5");
    ASSERT_EQ(f5.size(), 2);
    // The hold frame carries bit 4, 1 << 2 for task 2, and the release frame 0xFFFB, that bit's
    // complement.
    EXPECT_TRUE(f5[0].startsWith("01F505631C020004"));
    EXPECT_TRUE(f5[1].startsWith("01F505641C02FFFB"));
    CDriveCmdSet::stFnPollTask() = 0;

    // Scan times: resetting task 4 reads at 0x0110 and clears only its maximum.
    std::uint16_t now[5], max[5];
    cmd.fnReadTaskScanTimes(now, max);
    // Current and maximum differ before the reset, so their equality after it shows the reset took
    // effect.
    EXPECT_NE(max[4], now[4]);
    ASSERT_TRUE(cmd.fnResetTaskMaxScanTime(4));
    EXPECT_TRUE(drive->fnRequests("F6").last().startsWith("01F604670110"));
    std::uint16_t now2[5], max2[5];
    cmd.fnReadTaskScanTimes(now2, max2);
    EXPECT_EQ(max2[4], now2[4]);
    // Task 0's maximum is untouched by resetting task 4.
    EXPECT_EQ(max2[0], max[0]);

    // Registers from text, the stack value texts, status, monitor block, breakpoint, versions.
    ASSERT_TRUE(cmd.fnWriteCpuRegText(1, QStringLiteral("0x1f"), true));
    EXPECT_EQ(drive->fnArea(0x65, 0x0E01, 3), std::vector<std::uint16_t>({0x001F, 0, 0}));
    ASSERT_TRUE(cmd.fnWriteCpuRegText(1, QStringLiteral("12"), false));
    EXPECT_EQ(drive->fnArea(0x65, 0x0E01, 3), std::vector<std::uint16_t>({12, 0, 0}));
    ASSERT_TRUE(cmd.fnWriteCpuRegText(1, QStringLiteral("12"), true));
    const REAL48 twelve = fnDoubleToReal48(12.0);
    EXPECT_EQ(drive->fnArea(0x65, 0x0E01, 3),
              std::vector<std::uint16_t>({twelve.w[0], twelve.w[1], twelve.w[2]}));
    const int sent = static_cast<int>(drive->fnRequests().size());
    // Bad hex text throws, upper-cased in the message, before any request is sent.
    EXPECT_EQ(thrown([&] { cmd.fnWriteCpuRegText(1, QStringLiteral("0xg1"), false); }),
              "0XG1 Not a Correct  Hex Value!");
    EXPECT_EQ(static_cast<int>(drive->fnRequests().size()), sent);
    // The index fits 0x22 × 0x100 + 3 = 0x2203; the 32-bit value goes low word first.
    cmd.fnWriteCpuReg(3, 0x22, 2, 0x12345678);
    EXPECT_EQ(drive->fnArea(0x65, 0x2203, 2), std::vector<std::uint16_t>({0x5678, 0x1234}));

    const std::uint16_t stack[3] = {0x0000, 0x4000, 0xFFE2};
    // Stack words at 0x0502, which fits 5 × 0x100 + 2; the last argument picks the form: 3 reads
    // three words as REAL48 (1.0), 2 reads two words low first (0x40000000), 1 reads one word (0),
    // 4 gives empty text.
    ASSERT_TRUE(drive->link.fnDownloadChunk(kSt, 0x62, 0x0502, 3, stack));
    EXPECT_EQ(cmd.fnFormatTaskStackValue(2, 5, 3), QString::asprintf("%21.10f", 1.0));
    EXPECT_EQ(cmd.fnFormatTaskStackValue(2, 5, 2), QString::number(0x40000000));
    EXPECT_EQ(cmd.fnFormatTaskStackValue(2, 5, 1), "0");
    EXPECT_TRUE(cmd.fnFormatTaskStackValue(2, 5, 4).isEmpty());

    EXPECT_EQ(cmd.fnReadTaskStatus(3), 0x0103);
    std::uint16_t block[30];
    ASSERT_TRUE(cmd.fnReadMonitorBlock(1, block));
    EXPECT_EQ(block[0], 0x0010);
    EXPECT_EQ(block[10], 0x0A10);
    EXPECT_EQ(block[29], 0x1419);
    ASSERT_TRUE(cmd.fnSetBreakpoint(true, 0x0123));
    EXPECT_EQ(cmd.fnReadObjectVersion(5), 6);
    cmd.fnTaskSingleStep(0);
    cmd.fnTaskStepOver(0);
    // Single step ORs 2 and step over ORs 16 into task 0's control word.
    f5 = drive->fnRequests("F5");
    ASSERT_GE(f5.size(), 2);
    EXPECT_TRUE(f5[f5.size() - 2].startsWith("01F505631C000002")) << f5[f5.size() - 2].toStdString();
    EXPECT_TRUE(f5.last().startsWith("01F505631C000010")) << f5.last().toStdString();
}

// ---- device operands

TEST_F(CmdSetSimTest, OperandReadsAndWrites) {
    start();
    std::vector<std::uint16_t> dv(12);
    for (int i = 0; i < 12; ++i)
        dv[i] = static_cast<std::uint16_t>(0x7000 + i);
    // Twelve DV words at 100 to 111 holding 0x7000 + i, so each read below shows its word by its
    // low digits.
    ASSERT_TRUE(drive->link.fnDownloadChunk(kSt, 1, 100, 12, dv.data()));

    std::uint16_t raw[3];
    std::uint16_t i16 = 0;
    std::uint16_t i32[2] = {};
    double real = 0;
    ASSERT_TRUE(cmd.fnReadDevValue("DV100", raw, "INT", &i16, 0));
    EXPECT_EQ(i16, 0x7000);
    ASSERT_TRUE(cmd.fnReadDevValue("DV100[3]", raw, "INT", &i16, 0));
    EXPECT_EQ(i16, 0x7003);
    // DINT elements are two words: element 3 starts at 100 + 3 × 2 = 106.
    ASSERT_TRUE(cmd.fnReadDevValue("DV100[3]", raw, "ARRAY [5] OF DINT", i32, 0));
    EXPECT_EQ(i32[0], 0x7006);
    EXPECT_EQ(i32[1], 0x7007);
    const REAL48 r = fnDoubleToReal48(-2.5);
    ASSERT_TRUE(drive->link.fnDownloadChunk(kSt, 1, 109, 3, r.w));
    // REAL48 elements are three words: element 3 starts at 100 + 3 × 3 = 109, where -2.5 was
    // stored.
    ASSERT_TRUE(cmd.fnReadDevValue("DV100[3]", raw, "REAL48", &real, 0));
    EXPECT_DOUBLE_EQ(real, -2.5);
    // An empty type with a count of 3 fills raw with the three words from 100.
    ASSERT_TRUE(cmd.fnReadDevValue("DV100", raw, "", nullptr, 3));
    EXPECT_EQ(raw[2], 0x7002);

    // An indexed write reaches the element it names.
    const std::uint16_t v = 0x0BAD;
    ASSERT_TRUE(cmd.fnWriteDevValue("DV100[3]", &v, "INT", 0, 0, 1));
    EXPECT_EQ(drive->fnArea(1, 103, 1)[0], 0x0BAD);
    EXPECT_EQ(drive->fnArea(1, 100, 1)[0], 0x7000);
    // DINT element 2 starts at 104; the value -2 comes from the fourth argument and is stored low
    // word first as 0xFFFE, 0xFFFF.
    ASSERT_TRUE(cmd.fnWriteDevValue("DV100[2]", nullptr, "ARRAY [4] OF DINT", -2, 0, 2));
    EXPECT_EQ(drive->fnArea(1, 104, 2), std::vector<std::uint16_t>({0xFFFE, 0xFFFF}));
    // REAL48 element 1 starts at 100 + 3 = 103.
    ASSERT_TRUE(cmd.fnWriteDevValue("DV100[1]", r.w, "REAL48", 0, 0, 3));
    EXPECT_EQ(drive->fnArea(1, 103, 3), std::vector<std::uint16_t>({r.w[0], r.w[1], r.w[2]}));

    // Timers and counters: two words each, counters behind the 256 timers (and 128 up-counters).
    const std::uint16_t tc[2] = {0x8000, 0};
    // T7's two words start at 7 × 2 = 14; its top bit set reads as BOOL 1.
    ASSERT_TRUE(drive->link.fnDownloadChunk(kSt, 6, 14, 2, tc));
    std::uint8_t state = 0;
    ASSERT_TRUE(cmd.fnReadDevValue("T7", raw, "BOOL", &state, 0));
    EXPECT_EQ(state, 1);
    const std::uint16_t cu = 0x4444;
    ASSERT_TRUE(cmd.fnWriteDevValue("CU5", &cu, "INT", 0, 0, 1));
    // CU5 follows the 256 two-word timers: 512 + 5 × 2 = 522; CD0 also follows the 128
    // up-counters: 512 + 128 × 2 = 768.
    EXPECT_EQ(drive->fnArea(6, 522, 1)[0], 0x4444);
    ASSERT_TRUE(cmd.fnWriteDevValue("CD0", &cu, "INT", 0, 0, 1));
    EXPECT_EQ(drive->fnArea(6, 768, 1)[0], 0x4444);

    // SM bits: one word per bit, 0xFFFF for set.
    ASSERT_TRUE(cmd.fnWriteDevValue("SM3.4", nullptr, "BOOL", 1, 0, 1));
    // SM3.4 is word 3 × 16 + 4 = 52 of area 0x68.
    EXPECT_EQ(drive->fnArea(0x68, 52, 1)[0], 0xFFFF);
    ASSERT_TRUE(cmd.fnReadDevValue("SM3.4", raw, "BOOL", &state, 0));
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(cmd.fnWriteDevValue("SM3.4", nullptr, "BOOL", 0, 0, 1));
    EXPECT_EQ(drive->fnArea(0x68, 52, 1)[0], 0);

    // Y0.2: read, set bit 2, write back.
    const std::uint16_t y = 0x0001;
    ASSERT_TRUE(drive->link.fnDownloadChunk(kSt, 5, 0, 1, &y));
    ASSERT_TRUE(cmd.fnWriteDevValue("Y0.2", nullptr, "BOOL", 1, 0, 1));
    // 0x0001 with bit 2 set is 0x0005.
    EXPECT_EQ(drive->fnArea(5, 0, 1)[0], 0x0005);
    ASSERT_TRUE(cmd.fnWriteAxisMvBit(true, 1));
    EXPECT_EQ(drive->fnArea(3, 20, 1)[0], 0x0001);

    // A BOOL of a whole word is the word's top bit, as it reads; the other bits stay.
    const std::uint16_t dv8 = 0x0101;
    ASSERT_TRUE(drive->link.fnDownloadChunk(kSt, 1, 8, 1, &dv8));
    ASSERT_TRUE(cmd.fnWriteDevValue("DV8", nullptr, "BOOL", 1, 0, 1));
    // 0x0101 with the top bit set is 0x8101; clearing it gives back 0x0101.
    EXPECT_EQ(drive->fnArea(1, 8, 1)[0], 0x8101);
    ASSERT_TRUE(cmd.fnReadDevValue("DV8", raw, "BOOL", &state, 0));
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(cmd.fnWriteDevValue("DV8", nullptr, "BOOL", 0, 0, 1));
    EXPECT_EQ(drive->fnArea(1, 8, 1)[0], 0x0101);

    // Refused before any request.
    const int before = static_cast<int>(drive->fnRequests().size());
    EXPECT_FALSE(cmd.fnReadDevValue("K5", raw, "INT", &i16, 0));
    EXPECT_FALSE(cmd.fnReadDevValue("SM3.4", raw, "INT", &i16, 0));
    EXPECT_FALSE(cmd.fnWriteDevValue("SM3.4", &v, "INT", 0, 0, 1));
    EXPECT_FALSE(cmd.fnWriteDevValue("DV1", &v, "", 0, 0, 2));
    EXPECT_FALSE(cmd.fnWriteAxisMvBit(true, 3));
    EXPECT_FALSE(cmd.fnReadDevValue("SM3", raw, "BOOL", &state, 0)); // an SM operand needs its bit
    EXPECT_FALSE(cmd.fnWriteDevValue("DV", &v, "INT", 0, 0, 1));     // no word number
    EXPECT_TRUE(cmd.fnReadDevValue("DV1", raw, "WORD", &i16, 0));
    // None of these sent a request, the successful WORD read included.
    EXPECT_EQ(static_cast<int>(drive->fnRequests().size()), before);
}

// ---- parameters and parameter files

TEST_F(CmdSetSimTest, ParameterFileCarriesOneDriveToAnother) {
    QTemporaryDir folder;
    start({"--para-seed", "5"});
    // A second simulator, kept as a local and destroyed at the end of the test.
    CSimDriveLink second;
    ASSERT_TRUE(second.fnStart(82, {}));

    CParaMgr source;
    source.fnSetCmdProvider(&drive->device);
    source.fnSetCfgFolder(folder.path());
    ASSERT_EQ(source.fnBuildCfgFromDrive(), S_OK);
    EXPECT_EQ(source.m_nAxisCount, 3);
    EXPECT_EQ(source.m_nNormalGroups, 6);
    // Nine groups, of which the first six are the normal ones checked below.
    EXPECT_EQ(source.fnGetGroupCount(), 9);
    EXPECT_EQ(source.fnFindItem(5, 19)->fnGetDefaultText(), "1500000");
    // The hidden block is closed again.
    EXPECT_THROW(cmd.fnReadSectionDV_Size(), CMsgException);
    ASSERT_TRUE(source.fnUploadAll()) << cmd.fnGetLastError().toStdString();
    ASSERT_EQ(source.fnWriteCfgFile(folder.path(), source.fnGetCfgFileName()), S_OK);
    // The name joins family, series and type as four digits each, 0003, 0006, 0005, with the
    // versions 3006 and 2.
    EXPECT_TRUE(source.fnGetCfgFileName().endsWith("/000300060005_3006_2.PCF"));

    CParaMgr target;
    target.fnSetCmdProvider(&second.device);
    target.fnSetCfgFolder(folder.path());
    target.m_devInfo = source.m_devInfo;
    ASSERT_EQ(target.fnLoadCfgFile(), S_OK);
    EXPECT_EQ(target.fnDownloadAll(), CParaMgr::DL_DONE) << target.fnGetFailedParas().join(",").toStdString();

    CParaMgr check;
    check.fnSetCmdProvider(&second.device);
    check.fnSetCfgFolder(folder.path());
    ASSERT_EQ(check.fnBuildCfgFromDrive(), S_OK);
    ASSERT_TRUE(check.fnUploadAll());
    ASSERT_EQ(check.fnGetGroupCount(), source.fnGetGroupCount());
    int compared = 0;
    for (int g = 0; g < source.fnGetGroupCount(); ++g) {
        ASSERT_EQ(check.m_groups[g].size(), source.m_groups[g].size());
        for (std::size_t i = 0; i < source.m_groups[g].size(); ++i) {
            // The parameters a download writes: the normal groups' settings.
            if (g >= source.m_nNormalGroups || source.m_groups[g][i].fnIsNoDownload())
                continue;
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(check.m_groups[g][i].fnGetValue(a), source.m_groups[g][i].fnGetValue(a))
                    << "P" << source.m_groups[g][i].m_nGroup << "-" << i << " axis " << a;
                ++compared;
            }
        }
    }
    // Over 300 compared values across three axes, so the loop cannot pass on empty groups.
    EXPECT_GT(compared, 300);
}

TEST_F(CmdSetSimTest, ParameterDownloadReportsTheParametersThatFailed) {
    QTemporaryDir folder;
    // With one parameter protected, the download runs on and reports only that one, in the failed
    // list and as a single progress line.
    start({"--para-protect", "1-2@1"});
    CParaMgr mgr;
    mgr.fnSetCmdProvider(&drive->device);
    mgr.fnSetCfgFolder(folder.path());
    ASSERT_EQ(mgr.fnBuildCfgFromDrive(), S_OK);
    CProgressLines progress;
    mgr.m_pProgress = &progress;
    EXPECT_EQ(mgr.fnDownloadAll(), CParaMgr::DL_WRITE_FAILED);
    EXPECT_EQ(mgr.fnGetFailedParas(), QStringList({"y:P1-2"}));
    ASSERT_EQ(progress.lines.size(), 1);
    EXPECT_TRUE(progress.lines[0].startsWith("y:P1-2=")) << progress.lines[0].toStdString();
    EXPECT_TRUE(progress.lines[0].endsWith(" download fail"));
}

TEST_F(CmdSetSimTest, CatalogueFailureClosesTheHiddenBlockAndIsReported) {
    // The fault option below names function 240, which is 0xF0, the code the fake link logs for
    // configuration reads.
    QTemporaryDir folder;
    // The 21st configuration read and all after it fail.
    start({"--fault", "exception:2", "--fault-function", "240", "--fault-skip", "20", "--fault-count",
           "100000"});
    struct Events : IParaProgress {
        QStringList lines;
        void fnOnParaProgress(const QString&) override {}
        void fnOnParaEvent(int w, int l) override { lines << QStringLiteral("%1,%2").arg(w).arg(l); }
    } events;
    CParaMgr mgr;
    mgr.fnSetCmdProvider(&drive->device);
    mgr.fnSetCfgFolder(folder.path());
    mgr.m_pProgress = &events;
    EXPECT_EQ(thrown([&] { mgr.fnBuildCfgFromDrive(); }), "ReadParaCfg Error!");
    EXPECT_EQ(events.lines, QStringList({"0,9"}));
    EXPECT_EQ(mgr.fnGetGroupCount(), 1); // what was read so far
    EXPECT_EQ(thrown([&] { cmd.fnReadSectionDV_Size(); }), "ReadSectionDV_Size size error!");
    // A failed build writes no file to the folder.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
