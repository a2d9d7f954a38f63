// The command set's requests, checked on the requests it makes against a mock link: register and
// parameter access, the catalogue, section sizes, run control, transfers and compares.
#include "link/DriveCmdSet.h"

#include "link/DriveCodes.h"
#include "link/MachineKeySetting.h"
#include "link/tests/DriveCmdSetFake.h"
#include "link/tests/LinkTestSupport.h"

#include "foundation/Clock.h"
#include "foundation/KeySettings.h"
#include "foundation/MsgException.h"
#include "foundation/tests/RecordingUi.h"
#include "model/DevInfo.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using ::testing::_;

namespace {

class CmdSetTest : public ::testing::Test {
protected:
    CNiceLink link;
    CDriveCmdSet cmd;
    // A reference into link, so it binds only after link is constructed. Each test sets registers,
    // queued failures and the failure kind here, then reads the request log back.
    CFakeDrive& drive = link.drive;
    // Runs before each test body, so every request below goes through link to the fake drive.
    // gtest builds a new fixture for each test, so no log or queued failure carries over between
    // tests.
    void SetUp() override { cmd.fnSetLink(&link); }

    // Builds the log line the fake drive records for a write of one register, with both numbers
    // passed through CFakeDrive::hex4. For example, w(0x0502, 1) is the write of 1 to P5-01's
    // register.
    static QString w(std::uint16_t reg, std::uint16_t v) {
        return QStringLiteral("W %1=%2").arg(CFakeDrive::hex4(reg), CFakeDrive::hex4(v));
    }
    // Builds the log line for a read of n consecutive registers. Failure keys below use this same
    // text, or a prefix of it, to pick which request fails.
    static QString r(std::uint16_t reg, int n) {
        return QStringLiteral("R %1 x%2").arg(CFakeDrive::hex4(reg)).arg(n);
    }
};

// The register rule traced from the cases is axis times 0x2000, plus the group's low byte shifted
// up 8, plus twice the index. Group 4, index 9, axis 2 gives 0x4000 + 0x0400 + 0x12 = 0x4412.
// Negative groups wrap, so group -2, index 4 gives 0xFE00 + 0x08 = 0xFE08.
TEST_F(CmdSetTest, ParameterRegistersFollowTheAxisRule) {
    struct Case {
        int group, index, axis;
        std::uint16_t reg;
    } cases[] = {{4, 9, 2, 0x4412},  {3, 6, 1, 0x230C},  {3, 0, 0, 0x0300},  {5, 1, 0, 0x0502},
                 {0, 46, 0, 0x005C}, {-1, 0, 0, 0xFF00}, {-2, 4, 0, 0xFE08}, {-3, 0, 0, 0xFD00}};
    for (const Case& c : cases)
        EXPECT_EQ(CDriveCmdSet::fnParaRegister(c.group, c.index, c.axis), c.reg) << c.group << "-" << c.index;

    // The arguments are group, index, count, buffer, axis. Group 3, index 6, axis 1 is 0x230C,
    // read as two words in one request.
    std::uint16_t out[2];
    ASSERT_TRUE(cmd.fnReadParas(3, 6, 2, out, 1));
    // The arguments are group, index, value, axis. Group 4, index 7 on axis 2 is 0x0400 + 0x0E +
    // 0x4000 = 0x440E.
    ASSERT_TRUE(cmd.fnWritePara(4, 7, 5, 2));
    const std::uint16_t two[2] = {1, 2};
    // Several words go out as one multi-register request carrying every value, not as one W per
    // word. Group 1, index 2, axis 1 gives 0x2104.
    ASSERT_TRUE(cmd.fnWriteParas(1, 2, 2, two, 1));
    EXPECT_EQ(drive.log, QStringList({r(0x230C, 2), w(0x440E, 5), "WN 2104 x2 0001 0002"}));
}

// The last error is overwritten only when a request fails; a later success leaves the old text
// readable. A failure count of 1 makes only the next matching request fail, so the second read
// succeeds.
TEST_F(CmdSetTest, LastErrorIsReplacedByFailuresOnly) {
    drive.failures["R 0300"] = 1;
    std::uint16_t v = 0;
    EXPECT_FALSE(cmd.fnReadParas(3, 0, 1, &v));
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: R 0300 x1");
    EXPECT_TRUE(cmd.fnReadParas(3, 0, 1, &v));
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: R 0300 x1");
}

// Uploads are split into requests of at most ten words. 25 words from 100 (0x64) become 0x64 x10,
// 0x6E x10 and 0x78 x5. Area word i holds i, so out[k] must equal 100 + k.
TEST_F(CmdSetTest, UploadAreaGoesInChunksOfTen) {
    std::vector<std::uint16_t> out(25, 0);
    auto& mem = drive.area(1);
    for (int i = 0; i < 200; ++i)
        mem[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    ASSERT_TRUE(cmd.fnUploadArea(1, 100, 25, out.data()));
    EXPECT_EQ(drive.log, QStringList({"F6 01@0064 x10", "F6 01@006E x10", "F6 01@0078 x5"}));
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[24], 124);

    drive.log.clear();
    // Exactly ten words is one request, and a count of zero makes no request at all.
    ASSERT_TRUE(cmd.fnUploadArea(1, 0, 10, out.data()));
    ASSERT_TRUE(cmd.fnUploadArea(1, 0, 0, out.data()));
    EXPECT_EQ(drive.log, QStringList({"F6 01@0000 x10"}));

    // A failed second chunk: false, and the first chunk's words are in place.
    drive.log.clear();
    // The buffer is zeroed first, so the check on out[10] shows the failed chunk wrote nothing
    // into its part.
    std::fill(out.begin(), out.end(), 0);
    drive.failures["F6 01@006E"] = 1;
    // The upload stops at the failed chunk: two requests are logged, and only words 0 to 9 come
    // from the first one.
    EXPECT_FALSE(cmd.fnUploadArea(1, 100, 25, out.data()));
    EXPECT_EQ(drive.log.size(), 2);
    EXPECT_EQ(out[9], 109);
    EXPECT_EQ(out[10], 0);
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: F6 01@006E x10");
}

TEST_F(CmdSetTest, CatalogueRequests) {
    int normal = 0, hidden = 0, flag = 0;
    // FE02 is read as two words. A first word of 0x040A gives 10 normal groups, 3 hidden and flag
    // 1; 0x020A gives 10, 2 and 0.
    drive.regs[0xFE02] = 0x040A;
    ASSERT_TRUE(cmd.fnReadParaGroupNum(normal, hidden, flag));
    EXPECT_EQ(std::make_tuple(normal, hidden, flag), std::make_tuple(10, 3, 1));
    drive.regs[0xFE02] = 0x020A;
    ASSERT_TRUE(cmd.fnReadParaGroupNum(normal, hidden, flag));
    EXPECT_EQ(std::make_tuple(normal, hidden, flag), std::make_tuple(10, 2, 0));
    EXPECT_EQ(drive.log.last(), r(0xFE02, 2));

    drive.log.clear();
    // The group number goes out as a 16-bit word, so -2 is written to FE04 as 0xFFFE. The capacity
    // is then read from FE06, and 0xFFFF there comes back as -1.
    drive.regs[0xFE06] = 0xFFFF;
    EXPECT_EQ(cmd.fnGetParaGroupCap(-2), -1);
    EXPECT_EQ(drive.log, QStringList({w(0xFE04, 0xFFFE), r(0xFE06, 1)}));

    // The configuration record: address (group << 8) + index, no axis, no factor 2; bit 3 of the
    // attribute lowers words 1 and 5.
    drive.cfg[0xFE05] = {0, 501, 0, 0, 0, 8, 0x0008, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    drive.cfg[0x0203] = {0, 501, 0, 0, 0, 8, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    std::uint16_t rec[16];
    // Group -2, index 5 is address 0xFE05. Its attribute word 6 has bit 3 set, so 501 comes back
    // as 500 and 8 as 7. The record at 0x0203 has that bit clear and comes back unchanged.
    ASSERT_TRUE(cmd.fnReadParaCfg(-2, 5, rec));
    EXPECT_EQ(rec[1], 500);
    EXPECT_EQ(rec[5], 7);
    ASSERT_TRUE(cmd.fnReadParaCfg(2, 3, rec));
    EXPECT_EQ(rec[1], 501);
    EXPECT_EQ(rec[5], 8);

    // Each catalogue read throws its own text, while the last error keeps the link's text of the
    // failed request. The key "F0", used as a prefix, makes the configuration request fail
    // whatever its address.
    drive.failures["R FE02"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnReadParaGroupNum(normal, hidden, flag); }), "ReadParaGroupNum error!");
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: R FE02 x2");
    drive.failures["W FE04"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnGetParaGroupCap(1); }), "GetParaGoupCap write Error!");
    drive.failures["R FE06"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnGetParaGroupCap(1); }), "GetParaGoupCap read Error!");
    drive.failures["F0"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnReadParaCfg(1, 1, rec); }), "ReadParaCfg Error!");
}

// Each size or address value has one register: the write is one W and the read one R of a single
// word. A read of 0xFFFF comes back as -1. A failed write or read throws the text listed for that
// register. The TC write and the TUD read share register 0xFE4C.
TEST_F(CmdSetTest, SectionSizesOneRequestEachWithTheirTexts) {
    using W = void (CDriveCmdSet::*)(std::uint16_t);
    using R = int (CDriveCmdSet::*)();
    struct Case {
        std::uint16_t reg;
        W write;
        R read;
        const char* writeText;
        const char* readText;
    } cases[] = {
        {0xFE08, &CDriveCmdSet::fnWriteSectionDV_Size, &CDriveCmdSet::fnReadSectionDV_Size,
         "Write Sessoin_DV size error!", "ReadSectionDV_Size size error!"},
        {0xFE0A, &CDriveCmdSet::fnWriteSectionP_Size, &CDriveCmdSet::fnReadSectionP_Size,
         "Write Programe size error!", "ReadSectionP_Size error!"},
        {0xFE0C, &CDriveCmdSet::fnWriteSectionDH_Size, &CDriveCmdSet::fnReadSectionDH_Size,
         "Write Sessoin_DH size error!", "Read Sessoin_DH size error!"},
        {0xFE0E, &CDriveCmdSet::fnWriteSectionMV_Size, &CDriveCmdSet::fnReadSectionMV_Size,
         "Write Sessoin_MV size error!", "Read Sessoin_MV size error!"},
        {0xFE10, &CDriveCmdSet::fnWriteSectionX_Size, &CDriveCmdSet::fnReadSectionX_Size,
         "Write Sessoin_X size error!", "ReadSectionX_Size size error!"},
        {0xFE12, &CDriveCmdSet::fnWriteSectionY_Size, &CDriveCmdSet::fnReadSectionY_Size,
         "Write Sessoin_Y size error!", "ReadSectionY_Size size error!"},
        {0xFE4C, &CDriveCmdSet::fnWriteSectionTC_Size, &CDriveCmdSet::fnReadSectionTUD_Size,
         "Write Sessoin_TC size error!", "ReadSectionTUD_Size size error!"},
        {0xFE4E, &CDriveCmdSet::fnWriteActualDV_Size, &CDriveCmdSet::fnReadActualDV_Size,
         "Write ActualDV size error!", "ReadActualDV_Size size error!"},
        {0xFE50, &CDriveCmdSet::fnWriteSectionT_Size, &CDriveCmdSet::fnReadSectionT_Size,
         "Write Sessoin_T size error!", "ReadSectionT_Size size error!"},
        {0xFE52, &CDriveCmdSet::fnWriteSectionTU_Size, &CDriveCmdSet::fnReadSectionTU_Size,
         "Write T+CU size error!", "ReadSectionTU_Size size error!"},
        {0xFE54, &CDriveCmdSet::fnWriteAutoDV_StartAddr, &CDriveCmdSet::fnReadAutoDV_StartAddr,
         "Write AutoDV_StartAddr error!", "ReadAutoDV_StartAddr error!"},
        {0xFE56, &CDriveCmdSet::fnWriteActualAutoDV_Size, &CDriveCmdSet::fnReadActualAutoDV_Size,
         "Write Actual Auto DV size error!", "Read Actual Auto DV size error!"},
        {0xFE58, &CDriveCmdSet::fnWriteFAT_TableVersion, &CDriveCmdSet::fnReadFAT_TableVersion,
         "Write FAT Version error!", "ReadFAT_TableVersion error!"},
    };
    // SCOPED_TRACE names the case by its write text. The log is cleared so each case's two
    // requests are compared on their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeText);
        drive.log.clear();
        (cmd.*c.write)(0x1234);
        EXPECT_EQ((cmd.*c.read)(), 0x1234);
        EXPECT_EQ(drive.log, QStringList({w(c.reg, 0x1234), r(c.reg, 1)}));
        // Overwrites the stored value to show that the read maps the all-ones word to -1.
        drive.regs[c.reg] = 0xFFFF;
        EXPECT_EQ((cmd.*c.read)(), -1);

        // The key is the whole request text, value 7 included, so only this write fails, and its
        // text becomes the last error.
        drive.failures[w(c.reg, 7)] = 1;
        EXPECT_EQ(thrown([&] { (cmd.*c.write)(7); }), c.writeText);
        EXPECT_EQ(cmd.fnGetLastError(), "link failed: " + w(c.reg, 7));
        drive.failures[r(c.reg, 1)] = 1;
        EXPECT_EQ(thrown([&] { (cmd.*c.read)(); }), c.readText);
    }
}

// Run control writes RUN_CONTROL_CODE to 0x0210 before each write to P5-01 (0x0502): 1 to run, 0
// to stop.
TEST_F(CmdSetTest, RunControlSequences) {
    const std::uint16_t run = DriveCodes::RUN_CONTROL_CODE;
    cmd.fnRunProgram(true);
    cmd.fnRunProgram(false);
    EXPECT_EQ(drive.log, QStringList({w(0x0210, run), w(0x0502, 1), w(0x0210, run), w(0x0502, 0)}));

    drive.log.clear();
    // Command 14 is sent as a stop, then 0, 14 and 0 again, all written to P5-01 in that order.
    ASSERT_TRUE(cmd.fnSendP5_01Cmd14());
    EXPECT_EQ(drive.log, QStringList({w(0x0210, run), w(0x0502, 0), w(0x0502, 14), w(0x0502, 0)}));
    // Writing 14 fails: 0 is not written.
    drive.log.clear();
    drive.failures[w(0x0502, 14)] = 1;
    EXPECT_FALSE(cmd.fnSendP5_01Cmd14());
    EXPECT_EQ(drive.log.last(), w(0x0502, 14));
    // The stop throws: false, 12 never written, the thrown text dropped.
    drive.log.clear();
    drive.failures[w(0x0210, run)] = 1;
    EXPECT_FALSE(cmd.fnSendP5_01Cmd12());
    EXPECT_EQ(drive.log, QStringList({w(0x0210, run)}));
    // The previous call used up the queued failure, so this time the stop succeeds and 12 is the
    // last write.
    ASSERT_TRUE(cmd.fnSendP5_01Cmd12());
    EXPECT_EQ(drive.log.last(), w(0x0502, 12));

    // Each step of a run throws its own text. A failed control-code write reads as the
    // hidden-parameter unlock's text, and a failed P5-01 write has its own text. The last error
    // still holds the link's request text.
    drive.failures[w(0x0210, run)] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnRunProgram(true); }), "Enable Hidden Paras fail!");
    drive.failures[w(0x0502, 1)] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnRunProgram(true); }), "501 Run fail!");
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: " + w(0x0502, 1));

    // In these cases fnReadP5_01 does not throw. It returns false and stores the failed step's own
    // text as the last error, not the link's text.
    std::uint16_t p501 = 0;
    drive.regs[0x0502] = 1;
    ASSERT_TRUE(cmd.fnReadP5_01(p501));
    EXPECT_EQ(p501, 1);
    drive.failures[w(0x0210, run)] = 1;
    EXPECT_FALSE(cmd.fnReadP5_01(p501));
    EXPECT_EQ(cmd.fnGetLastError(), "Enable Hidden Paras fail!");
    drive.failures[r(0x0502, 1)] = 1;
    EXPECT_FALSE(cmd.fnReadP5_01(p501));
    EXPECT_EQ(cmd.fnGetLastError(), "Read P5_01 error");

    // Each of these is a single write: P5-01 = 2 to prepare a burn, 0x0504 = 1 for user program
    // mode, 0x023C = 9 or 0xFFF7 for debug on or off, and P3-08 (0x0310) = 0.
    drive.log.clear();
    cmd.fnPrepareBurn();
    cmd.fnEnterUserProgMode();
    cmd.fnSetDebugMode(true);
    cmd.fnSetDebugMode(false);
    cmd.fnClearP3_08();
    EXPECT_EQ(drive.log,
              QStringList({w(0x0502, 2), w(0x0504, 1), w(0x023C, 9), w(0x023C, 0xFFF7), w(0x0310, 0)}));
    // These prefix keys fail whichever value is written to that register.
    drive.failures["W 0502"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnPrepareBurn(); }), "Enable P5-01 2 error!");
    drive.failures["W 0504"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnEnterUserProgMode(); }), "Enable EnterUserProgMode fail!");
    drive.failures["W 023C"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnSetDebugMode(true); }), "Set debug mode error!");
    {
        // The debug mode's failure is the language tables' text.
        CNumberedUi ui;
        IUiServices* prev = fnSetUiServices(&ui);
        drive.failures["W 023C"] = 1;
        EXPECT_EQ(thrown([&] { cmd.fnSetDebugMode(true); }), "<62090>");
        fnSetUiServices(prev);
    }
    drive.failures["W 0310"] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnClearP3_08(); }), "P3_08 Error!");
}

// Enabling hidden parameters writes the two unlock codes to P2-08 (0x0210). Restoring it writes 0
// and then the second code again.
TEST_F(CmdSetTest, HiddenParametersAndP3_08) {
    cmd.fnEnableHiddenParas();
    cmd.fnRestoreP2_08();
    EXPECT_EQ(drive.log, QStringList({w(0x0210, DriveCodes::UNLOCK_FIRST_CODE),
                                      w(0x0210, DriveCodes::UNLOCK_SECOND_CODE), w(0x0210, 0),
                                      w(0x0210, DriveCodes::UNLOCK_SECOND_CODE)}));
    drive.failures[w(0x0210, DriveCodes::UNLOCK_SECOND_CODE)] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnEnableHiddenParas(); }), "Enable Hidden Paras fail!");
    drive.failures[w(0x0210, 0)] = 1;
    // The restore's two writes have different texts. A failed write of 0 gives a fixed text; a
    // failed write of the second code gives a text that starts with the value in hex.
    EXPECT_EQ(thrown([&] { cmd.fnRestoreP2_08(); }), "P2-08 set 0 fail!");
    drive.failures[w(0x0210, DriveCodes::UNLOCK_SECOND_CODE)] = 1;
    EXPECT_TRUE(thrown([&] { cmd.fnRestoreP2_08(); }).startsWith("P2-08 set 0x"));

    // P3-08 pair: no write while the low word is 0; otherwise both words 0 in one request.
    drive.log.clear();
    // Only the high word (0x0311) is non-zero, so the pair counts as clear and nothing is written.
    // Once the low word 0x0310 is 3, both words are zeroed in one WN request.
    drive.regs[0x0311] = 5;
    ASSERT_TRUE(cmd.fnClearP3_08Pair());
    drive.regs[0x0310] = 3;
    ASSERT_TRUE(cmd.fnClearP3_08Pair());
    EXPECT_EQ(drive.log, QStringList({r(0x0310, 2), r(0x0310, 2), "WN 0310 x2 0000 0000"}));

    std::uint16_t v = 0;
    // P3-00 is register 0x0300 by the rule above (group 3, index 0).
    drive.regs[0x0300] = 9;
    ASSERT_TRUE(cmd.fnReadP3_00(v));
    EXPECT_EQ(v, 9);
}

// CHiddenParaUnlock unlocks in its constructor. It relocks either through fnRestore or, when the
// scope is left by an exception, by itself. Each relock is a write of 0 and then the second code
// to 0x0210.
TEST_F(CmdSetTest, UnlockGuardRelocksOnEveryWayOut) {
    // A failure in the middle of the guarded operation: the drive is locked again, the failure
    // reaches the caller with its own last error.
    drive.failures[r(0xFE08, 1)] = 1;
    const QString text = thrown([&] {
        CHiddenParaUnlock unlock(cmd);
        cmd.fnReadSectionDV_Size();
        unlock.fnRestore();
    });
    // The relock's own requests succeed, so they replace neither the thrown text nor the last
    // error.
    EXPECT_EQ(text, "ReadSectionDV_Size size error!");
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: " + r(0xFE08, 1));
    ASSERT_GE(drive.log.size(), 2);
    EXPECT_EQ(drive.log.mid(drive.log.size() - 2),
              QStringList({w(0x0210, 0), w(0x0210, DriveCodes::UNLOCK_SECOND_CODE)}));

    // The unlock itself fails after its first code: closed again before the failure is reported.
    drive.log.clear();
    drive.failures[w(0x0210, DriveCodes::UNLOCK_SECOND_CODE)] = 1;
    EXPECT_EQ(thrown([&] { CHiddenParaUnlock unlock(cmd); }), "Enable Hidden Paras fail!");
    // Entries 0 and 1 are the first code and the failed second code; entry 2 is the write of 0
    // that starts the relock.
    EXPECT_EQ(drive.log.mid(2, 1), QStringList({w(0x0210, 0)}));

    // Success: closed once, by the explicit restore.
    drive.log.clear();
    {
        CHiddenParaUnlock unlock(cmd);
        unlock.fnRestore();
    }
    // Two unlock writes plus two restore writes: once fnRestore has run, leaving the scope writes
    // nothing more.
    EXPECT_EQ(drive.log.size(), 4);
}

// fnSetBurnWait(150, 10) is checked on the manual clock, and done is bit 0x1000 of register
// 0x0504. The figures below fit a 150 ms limit polled every 10 ms: 16 polls reach 160 ms, the
// first check past the limit.
TEST_F(CmdSetTest, BurnWait) {
    // The wait runs on a clock of the test's own: the limit passes without waiting for it.
    CManualClock clock;
    fnSetClock(&clock);
    cmd.fnSetBurnWait(150, 10);
    drive.regs[0x0504] = 0x1000;
    // The done bit is already set, so a single read and a single sleep end the wait with true.
    EXPECT_TRUE(cmd.fnWaitBurnDone());
    EXPECT_EQ(drive.log, QStringList({r(0x0504, 1)}));
    EXPECT_EQ(clock.fnGetSleepCount(), 1);

    // Never done, and failing reads in between: false after the limit, the link's text kept.
    drive.regs[0x0504] = 0x0FFF;
    drive.failures[r(0x0504, 1)] = 2;
    drive.log.clear();
    const std::int64_t start = clock.fnNowMs();
    EXPECT_FALSE(cmd.fnWaitBurnDone());
    // Elapsed time is read off the manual clock: past 150 ms, and at most one 10 ms poll beyond
    // it.
    EXPECT_GT(clock.fnNowMs() - start, 150);
    EXPECT_LE(clock.fnNowMs() - start, 160) << "one poll past the limit at most";
    EXPECT_GT(drive.log.size(), 5);
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: " + r(0x0504, 1));

    // A failed read does not end the wait, whatever it got (a refused or damaged answer, or
    // nothing at all: a drive writing its memory may answer nothing for seconds); the done bit
    // seen after it does.
    for (const IModbusMaster::EFailure kind : {IModbusMaster::kAnswered, IModbusMaster::kUnanswered}) {
        // After three failed reads of either kind, the fourth read sees the done bit and ends the
        // wait with true.
        SCOPED_TRACE(kind);
        drive.failureKind = kind;
        drive.regs[0x0504] = 0x1000;
        drive.failures[r(0x0504, 1)] = 3;
        drive.log.clear();
        EXPECT_TRUE(cmd.fnWaitBurnDone());
        EXPECT_EQ(drive.log, QStringList(4, r(0x0504, 1)));
    }

    // Nothing at all, ever: false at the limit, not before, with the link's text and its kind.
    drive.failures[r(0x0504, 1)] = -1;
    drive.log.clear();
    const std::int64_t silentStart = clock.fnNowMs();
    EXPECT_FALSE(cmd.fnWaitBurnDone());
    // Exactly 160 ms and 16 reads: the wait gives up on the first check past the limit, not
    // earlier.
    EXPECT_EQ(clock.fnNowMs() - silentStart, 160);
    EXPECT_EQ(drive.log.size(), 16);
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: " + r(0x0504, 1));
    // failureKind is still kUnanswered from the loop's last pass, so the final failure counts as
    // unanswered.
    EXPECT_TRUE(cmd.fnLastFailureUnanswered());
    // Drops the manual clock, which is local to this test, before it goes out of scope.
    fnSetClock(nullptr);
}

// Family 3, series 6, type 5 is refused before any request is made. With series 7, type 0 the burn
// writes the control code, then 0 and 4 to P5-01.
TEST_F(CmdSetTest, BurnOnQ7Only) {
    CDevInfo info;
    info.m_nFamily = 3;
    info.m_nSeries = 6;
    info.m_nType = 5;
    // The command set keeps this pointer; info lives until the end of the test, past every call
    // below.
    cmd.fnSetDevInfo(&info);
    EXPECT_EQ(thrown([&] { cmd.fnBurnActionForQ7(); }), "BurnActionForQ7 Only!");
    EXPECT_TRUE(drive.log.isEmpty());
    info.m_nSeries = 7;
    info.m_nType = 0;
    cmd.fnBurnActionForQ7();
    EXPECT_EQ(drive.log, QStringList({w(0x0210, DriveCodes::RUN_CONTROL_CODE), w(0x0502, 0), w(0x0502, 4)}));
    drive.failures[w(0x0502, 4)] = 1;
    EXPECT_EQ(thrown([&] { cmd.fnBurnActionForQ7(); }), "Enable P5-01 4 error!");
}

// Downloads are split into frames of at most five words. 12 DV words go to area 1 at 0, 5 and 10.
// Auto DV words start at 300 (0x12C), so 7 words become 0x12C x5 and 0x131 x2.
TEST_F(CmdSetTest, AreaDownloadsInFramesOfFive) {
    std::vector<std::uint16_t> words(128);
    for (int i = 0; i < 128; ++i)
        words[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i + 1);
    cmd.fnDownloadDV(12, words.data());
    EXPECT_EQ(drive.log, QStringList({"F5 01@0000 x5", "F5 01@0005 x5", "F5 01@000A x2"}));
    drive.log.clear();
    cmd.fnDownloadAutoDV(7, words.data(), 300);
    EXPECT_EQ(drive.log, QStringList({"F5 01@012C x5", "F5 01@0131 x2"}));
    drive.log.clear();
    // DH goes to area 0 and MH to area 2. With 3 as its first argument, the MH download still
    // sends 128 words: 25 full frames and 3 more at 0x7D (125).
    cmd.fnDownloadDH(3, words.data());
    EXPECT_EQ(drive.log, QStringList({"F5 00@0000 x3"}));
    drive.log.clear();
    cmd.fnDownloadMH(3, words.data());
    EXPECT_EQ(drive.log.size(), 26);
    EXPECT_EQ(drive.log.last(), "F5 02@007D x3");

    struct Case {
        std::function<void()> f;
        const char* text;
    } cases[] = {
        {[&] { cmd.fnDownloadDV(12, words.data()); }, "Fail to download DV content!"},
        {[&] { cmd.fnDownloadAutoDV(7, words.data(), 300); }, "Fail to download Auto DV content!"},
        {[&] { cmd.fnDownloadDH(3, words.data()); }, "Fail to download DH content!"},
        {[&] { cmd.fnDownloadMH(3, words.data()); }, "Fail to download MH content!"},
        {[&] { cmd.fnDownloadProgram(8, words.data(), QString()); }, "Fail to download Programe content!"},
    };
    // The fail count of 1 is set again for each case. Each download throws its own text, and the
    // last error keeps the link's text of the failed F5 request.
    for (const Case& c : cases) {
        drive.failures["F5"] = 1;
        EXPECT_EQ(thrown(c.f), c.text);
        EXPECT_TRUE(cmd.fnGetLastError().startsWith("link failed: F5"));
    }
}

// An empty key and the default key both send the code plainly. So the two frame lists match, and
// the first frame is the first five code words unchanged.
TEST_F(CmdSetTest, ProgramScrambleFollowsTheKey) {
    const std::vector<std::uint16_t> code = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x0000};
    const int n = static_cast<int>(code.size());
    cmd.fnDownloadProgram(n, code.data(), QString());
    const auto plainFrames = drive.frames;
    drive.frames.clear();
    cmd.fnDownloadProgram(n, code.data(), QStringLiteral("5821"));
    EXPECT_EQ(drive.frames, plainFrames);
    EXPECT_EQ(plainFrames.front(), std::vector<std::uint16_t>(code.begin(), code.begin() + 5));

    drive.frames.clear();
    // With any other key, the frames joined together equal fnScrambleCode applied over the key
    // block made from that key.
    cmd.fnDownloadProgram(n, code.data(), QStringLiteral("ABCD"));
    std::uint16_t key[5];
    ASSERT_TRUE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("ABCD"), key));
    std::vector<std::uint16_t> expected(code.size());
    CDriveCmdSet::fnScrambleCode(key, n, code.data(), expected.data());
    std::vector<std::uint16_t> sent;
    for (const auto& f : drive.frames)
        sent.insert(sent.end(), f.begin(), f.end());
    EXPECT_EQ(sent, expected);
    EXPECT_NE(sent, code);

    // A key that does not fit the 10-byte block (or is not ASCII) is refused before any request.
    drive.log.clear();
    EXPECT_FALSE(
        thrown([&] { cmd.fnDownloadProgram(n, code.data(), QStringLiteral("ABCDEFGHIJK")); }).isEmpty());
    EXPECT_FALSE(
        thrown([&] { cmd.fnDownloadProgram(n, code.data(), QStringLiteral("密碼1234")); }).isEmpty());
    EXPECT_TRUE(drive.log.isEmpty());
}

// Key text is packed two bytes per word, low byte first, so "AB" becomes 0x4241. Bytes past the
// end of the text come from DriveCodes::KEY_FILLER at the same positions, so "ABCD" takes filler
// bytes 4 to 9 for words 2 to 4.
TEST(CmdSetScramble, KeyBlockAndScrambleExamples) {
    std::uint16_t k[5];
    ASSERT_TRUE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("ABCD"), k));
    EXPECT_EQ(k[0], 0x4241);
    EXPECT_EQ(k[1], 0x4443);
    EXPECT_EQ(k[2], DriveCodes::KEY_FILLER[4] | (DriveCodes::KEY_FILLER[5] << 8));
    EXPECT_EQ(k[4], DriveCodes::KEY_FILLER[8] | (DriveCodes::KEY_FILLER[9] << 8));
    // Ten characters fill the block exactly, so word 4 holds '8' and '9'; an eleventh character is
    // refused.
    ASSERT_TRUE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("0123456789"), k));
    EXPECT_EQ(k[4], '8' | ('9' << 8));
    EXPECT_FALSE(CDriveCmdSet::fnMakeKeyBlock(QStringLiteral("0123456789A"), k));

    // k0 = 7: the first selector is 2, so out[0] = (k2 + 0) XOR k3; the second selector is out[0] mod 5.
    const std::uint16_t key[5] = {7, 0x1001, 0x2002, 0x3003, 0x4004};
    const std::uint16_t in[2] = {0, 0};
    std::uint16_t out[2];
    // With zero input, out[0] = 0x2002 XOR 0x3003 = 0x1001 = 4097. Since 4097 mod 5 = 2, out[1] is
    // again key[2] XOR key[3] = 0x1001.
    CDriveCmdSet::fnScrambleCode(key, 2, in, out);
    EXPECT_EQ(out[0], 0x2002 ^ 0x3003);
    const int s = out[0] % 5;
    EXPECT_EQ(out[1], static_cast<std::uint16_t>(key[s] ^ key[(s + 1) % 5]));
}

// The machine key goes out as one write of ten words to area 0x67 at offset 0. A failure returns
// false and keeps the link's text.
TEST_F(CmdSetTest, MachineKeyAndCodeWords) {
    std::uint16_t words[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(cmd.fnWriteMachineKey(words));
    EXPECT_EQ(drive.log, QStringList({"F5 67@0000 x10"}));
    drive.failures["F5 67"] = 1;
    EXPECT_FALSE(cmd.fnWriteMachineKey(words));
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: F5 67@0000 x10");

    // Code words are read two at a time from area 7 at the given offset.
    drive.area(7)[40] = 0xAAAA;
    drive.area(7)[41] = 0xBBBB;
    std::uint16_t two[2];
    ASSERT_TRUE(cmd.fnReadCodeWords(40, two));
    EXPECT_EQ(two[0], 0xAAAA);
    EXPECT_EQ(two[1], 0xBBBB);
}

// A DV compare first reads the drive's length from 0xFE4E. It reads the words, in chunks of ten
// from area 0x63, only when that length equals the count given.
TEST_F(CmdSetTest, CompareRules) {
    std::vector<std::uint16_t> dv(12);
    for (int i = 0; i < 12; ++i)
        dv[static_cast<std::size_t>(i)] = drive.area(0x63)[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(i * 3);
    drive.regs[0xFE4E] = 12;
    EXPECT_TRUE(cmd.fnCompareDV(12, dv.data()));
    EXPECT_EQ(drive.log, QStringList({r(0xFE4E, 1), "F6 63@0000 x10", "F6 63@000A x2"}));

    // The drive one word shorter: false without reading the words.
    drive.log.clear();
    drive.regs[0xFE4E] = 11;
    EXPECT_FALSE(cmd.fnCompareDV(12, dv.data()));
    EXPECT_EQ(drive.log, QStringList({r(0xFE4E, 1)}));

    // Auto-DV of length 0: true without a request. Otherwise its own length register and start.
    drive.log.clear();
    // A length of zero compares equal without asking the drive. Otherwise the length comes from
    // 0xFE56 and the words from the given start, 300 (0x12C).
    EXPECT_TRUE(cmd.fnCompareAutoDV(0, dv.data(), 300));
    EXPECT_TRUE(drive.log.isEmpty());
    drive.regs[0xFE56] = 2;
    drive.area(0x63)[300] = 7;
    drive.area(0x63)[301] = 8;
    const std::uint16_t autoDv[2] = {7, 8};
    EXPECT_TRUE(cmd.fnCompareAutoDV(2, autoDv, 300));
    EXPECT_EQ(drive.log, QStringList({r(0xFE56, 1), "F6 63@012C x2"}));

    // A program that differs only in its checksum words compares equal; a word before them does not.
    std::vector<std::uint16_t> code = {10, 11, 12, 13, 14};
    for (int i = 0; i < 5; ++i)
        drive.area(0x64)[static_cast<std::size_t>(i)] = code[static_cast<std::size_t>(i)];
    drive.regs[0xFE0A] = 5;
    code[3] = 99;
    code[4] = 98;
    drive.log.clear();
    // The program length is read from 0xFE0A, but only the first 5 - 2 = 3 words are fetched, so
    // the changed last two words go unseen.
    EXPECT_TRUE(cmd.fnCompareProgram(5, code.data()));
    EXPECT_EQ(drive.log, QStringList({r(0xFE0A, 1), "F6 64@0000 x3"}));
    code[2] = 0;
    cmd.fnSetLastError("before");
    // A mismatch is not a failure: the result is false and the previous last error stays as it
    // was.
    EXPECT_FALSE(cmd.fnCompareProgram(5, code.data()));
    EXPECT_EQ(cmd.fnGetLastError(), "before");

    drive.failures[r(0xFE0A, 1)] = 1;
    // A failed length read, unlike a mismatch, does replace the last error, with the link's text.
    EXPECT_FALSE(cmd.fnCompareProgram(5, code.data()));
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: " + r(0xFE0A, 1));
}

} // namespace

namespace {

// The main version is register 0x0000. The second version joins 0x0501 as the high word and 0x0500
// as the low word: 0x0001 and 0x0002 give 0x00010002. 0xFD00 is read as signed, so 0xFFFE gives
// -2. IDENTITY_CODE is written to 0x0210 along the way.
TEST_F(CmdSetTest, IdentityOfASeries8Drive) {
    drive.identity = {3, 8, 1};
    drive.regs[0x0000] = 3007;
    drive.regs[0x0500] = 0x0002;
    drive.regs[0x0501] = 0x0001;
    drive.regs[0xFD00] = 0xFFFE;
    CDevInfo info;
    ASSERT_TRUE(cmd.fnReadDevIdentity(info));
    EXPECT_EQ(info.m_nSeries, 8);
    EXPECT_EQ(info.m_nVersion1, 3007);
    EXPECT_EQ(info.m_nVersion2, 0x00010002);
    EXPECT_EQ(info.m_nVersion4, -2);
    EXPECT_TRUE(drive.log.contains(w(0x0210, DriveCodes::IDENTITY_CODE)));

    // The extra version word fails: still true, with the link's text as the last error.
    drive.failures[r(0xFD00, 1)] = 1;
    // Set beforehand to show that the failed 0xFD00 read leaves the field untouched.
    info.m_nVersion4 = 5;
    EXPECT_TRUE(cmd.fnReadDevIdentity(info));
    EXPECT_EQ(info.m_nVersion4, 5);
    EXPECT_EQ(cmd.fnGetLastError(), "link failed: " + r(0xFD00, 1));

    // The identity read fails: the main version is still read, the result is false.
    drive.failures["ID"] = 1;
    // Changed before the call, so a value read despite the failed identity can be told apart from
    // the earlier 3007.
    drive.regs[0x0000] = 3008;
    EXPECT_FALSE(cmd.fnReadDevIdentity(info));
    EXPECT_EQ(info.m_nVersion1, 3008);
    // A drive that answers neither has given its answer: false with the identity read's reason,
    // not a throw for the same failure (a window checking the drive would end the program).
    drive.failures["ID"] = 1;
    drive.failures["R 0000"] = 1;
    drive.regs[0x0000] = 3009;
    // Starts as true, so the check below proves the call itself returned false.
    bool bResult = true;
    EXPECT_NO_THROW(bResult = cmd.fnReadDevIdentity(info));
    EXPECT_FALSE(bResult);
    // The main version read failed too, so the field keeps 3008 from the previous call.
    EXPECT_EQ(info.m_nVersion1, 3008);
    EXPECT_EQ(cmd.fnGetLastError(), QStringLiteral("link failed: ID"));
    // With the identity told, a version that fails still throws its text (the callers catch it).
    drive.failures["R 0000"] = 1;
    // The identity failure was used up above, so only the version read fails and its text is
    // thrown.
    EXPECT_EQ(thrown([&] { cmd.fnReadDevIdentity(info); }), "Fail to get Main Version!");
}

// Each case fails one request once and checks the thrown text; some calls throw their own text,
// others the link's text for that request. The axis rule holds here too: the alarm number on axis
// 2 reads 0x4002, and the servo state on axis 1 reads 0x205C.
TEST_F(CmdSetTest, StatusReadsAndTheirTexts) {
    struct Case {
        std::function<void()> f;
        const char* fail;
        const char* text;
    } cases[] = {
        {[&] { cmd.fnReadAlarmNum(2); }, "R 4002", "Read AlarnNun Error!"},
        {[&] { cmd.fnIsServoOn(1); }, "R 205C", "IsServoOn fail!"},
        {[&] {
             bool a, b, c;
             cmd.fnGetIoOnOffY(0, a, b, c);
         },
         "R 0412", "GetIO_OnOff_Y Error!"},
        {[&] { cmd.fnReadSubVersion(); }, "R 0500", "Fail to get Sub Version!"},
        {[&] { cmd.fnReadTwxNetStation(); }, "R 0340", "ReadTWXNET_Station!"},
        {[&] { cmd.fnIsTwxNetRunning(); }, "R 0340", "Get TWXNET status error!"},
        {[&] { cmd.fnSetTwxNetStation(2); }, "R 0340", "SetTWXNET_Station!"},
        {[&] {
             std::uint16_t a[5], b[5];
             cmd.fnReadTaskScanTimes(a, b);
         },
         "F6 67", "link failed: F6 67@0000 x10"},
        {[&] { cmd.fnReadTaskStatus(1); }, "F6 65", "link failed: F6 65@0D01 x6"},
        {[&] {
             std::uint16_t s[2];
             cmd.fnReadTaskStack(1, 2, 2, s);
         },
         "F6 62", "Fail to Get Task Stack value!"},
        {[&] { cmd.fnReadObjectVersion(3); }, "F6 6A", "Object version checking error!"},
        {[&] { cmd.fnTaskSingleStep(1); }, "F5 63", "link failed: F5 63@1C01 x1"},
        {[&] { cmd.fnWriteCpuReg(1, 3, 1, 7); }, "F5 65", "link failed: F5 65@0301 x1"},
    };
    for (const Case& c : cases) {
        drive.failures[c.fail] = 1;
        EXPECT_EQ(thrown(c.f), c.text) << c.fail;
    }
    // Codes without a name, whether negative or out of range, share one fixed text; 0 has the
    // offline text and 8 a name of its own.
    for (int code : {9, -1, 100})
        EXPECT_EQ(fnTwxDeviceTypeName(code), "Unknow Device");
    EXPECT_EQ(fnTwxDeviceTypeName(0), "OffLine");
    EXPECT_EQ(fnTwxDeviceTypeName(8), "LWP-XIO3232KQ9");
}

// "0xg1" is not a hex number, so the thrown text is the value upper-cased followed by the id. The
// empty log shows nothing was sent.
TEST_F(CmdSetTest, ARefusedRegisterValueSaysWhyInTheLanguageTablesWordsAndSendsNothing) {
    CNumberedUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    EXPECT_EQ(thrown([&] { cmd.fnWriteCpuRegText(1, QStringLiteral("0xg1"), false); }), "0XG1 <62050>");
    EXPECT_TRUE(drive.log.isEmpty()) << drive.log.join(u'|').toStdString();
    fnSetUiServices(prev);
}

// Every failure the command set throws or keeps as its last error reaches the user (message box,
// output pane, log): each is the language tables' text, by its id.
TEST_F(CmdSetTest, EveryFailureTextIsTheLanguageTablesText) {
    std::uint16_t words[8] = {};
    CDevInfo info;
    info.m_nFamily = 3;
    info.m_nSeries = 6;
    info.m_nType = 5;
    // Cases with a null fail throw with no request failing: a device that is not series 7, and
    // main versions 2005 and 3004, each with its own id.
    const struct Case {
        std::function<void()> f;
        const char* fail; // the request that fails; null when nothing has to fail
        const char* text;
    } thrownCases[] = {
        {[&] { cmd.fnWriteSectionMV_Size(1); }, "W FE0E", "<62621>"},
        {[&] { cmd.fnWriteAutoDV_StartAddr(1); }, "W FE54", "<62622>"},
        {[&] { cmd.fnReadSectionMV_Size(); }, "R FE0E", "<62623>"},
        {[&] { cmd.fnReadFAT_TableVersion(); }, "R FE58", "<62624>"},
        {[&] {
             int a, b, c;
             cmd.fnReadParaGroupNum(a, b, c);
         },
         "R FE02", "<62624>"},
        {[&] { cmd.fnGetParaGroupCap(1); }, "W FE04", "<62620>"},
        {[&] { cmd.fnGetParaGroupCap(1); }, "R FE06", "<62620>"},
        {[&] {
             std::uint16_t cfg[CDriveCmdSet::CFG_WORDS];
             cmd.fnReadParaCfg(1, 1, cfg);
         },
         "F0", "<62620>"},
        {[&] { cmd.fnRunProgram(true); }, "W 0210", "<62613>"},
        {[&] { cmd.fnRunProgram(true); }, "W 0502", "<62635>"},
        {[&] { cmd.fnEnableHiddenParas(); }, "W 0210", "<62613>"},
        {[&] { cmd.fnRestoreP2_08(); }, "W 0210", "<62618>"},
        {[&] { cmd.fnPrepareBurn(); }, "W 0502", "<62616>"},
        {[&] { cmd.fnEnterUserProgMode(); }, "W 0504", "<62619>"},
        {[&] { cmd.fnClearP3_08(); }, "W 0310", "<62620>"},
        {[&] { cmd.fnDownloadProgram(8, words, QString()); }, "F5", "<62627>"},
        {[&] { cmd.fnDownloadProgram(8, words, QStringLiteral("ABCDEFGHIJK")); }, nullptr, "<62628>"},
        {[&] { cmd.fnDownloadDV(8, words); }, "F5", "<62629>"},
        {[&] { cmd.fnDownloadMH(8, words); }, "F5", "<62629>"},
        {[&] {
             std::uint16_t stack[2];
             cmd.fnReadTaskStack(1, 2, 2, stack);
         },
         "F6 62", "<62630>"},
        {[&] { cmd.fnReadObjectVersion(3); }, "F6 6A", "<62631>"},
        {[&] { cmd.fnReadSubVersion(); }, "R 0500", "<62632>"},
        {[&] { cmd.fnCheckFirmwareVersion(); }, "R 0000", "<62632>"},
        {[&] { cmd.fnReadAlarmNum(0); }, "R 0002", "<62620>"},
        {[&] { cmd.fnIsServoOn(0); }, "R 005C", "<62635>"},
        {[&] {
             bool a, b, c;
             cmd.fnGetIoOnOffY(0, a, b, c);
         },
         "R 0412", "<62620>"},
        {[&] { cmd.fnIsTwxNetRunning(); }, "R 0340", "<62637>"},
        {[&] { cmd.fnReadTwxNetStation(); }, "R 0340", "<62858>"},
        {[&] { cmd.fnSetTwxNetStation(2); }, "R 0340", "<62859>"},
        {[&] {
             cmd.fnSetDevInfo(&info);
             cmd.fnBurnActionForQ7();
         },
         nullptr, "<62617>"},
        {[&] {
             drive.regs[0x0000] = 2005;
             cmd.fnCheckFirmwareVersion();
         },
         nullptr, "<62633>"},
        {[&] {
             drive.regs[0x0000] = 3004;
             cmd.fnCheckFirmwareVersion();
         },
         nullptr, "<62634>"},
    };
    // Installed after the cases are built and kept for the rest of the test, so every text below,
    // thrown or kept, is an id.
    CNumberedUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    for (const Case& c : thrownCases) {
        SCOPED_TRACE(c.text);
        if (c.fail)
            drive.failures[c.fail] = 1;
        EXPECT_EQ(thrown(c.f), c.text) << (c.fail ? c.fail : "");
    }
    // The pointer to the local info is dropped once the cases that need it are done.
    cmd.fnSetDevInfo(nullptr);

    // The failures kept as the last error.
    std::uint16_t v = 0;
    // These failures are kept as the last error rather than thrown: the unlock failure and the
    // P5-01 read failure each leave their own id.
    drive.failures["W 0210"] = 1;
    EXPECT_FALSE(cmd.fnReadP5_01(v));
    EXPECT_EQ(cmd.fnGetLastError(), "<62613>");
    drive.failures["R 0502"] = 1;
    EXPECT_FALSE(cmd.fnReadP5_01(v));
    EXPECT_EQ(cmd.fnGetLastError(), "<62615>");
    // 16 is refused with its own id even though no failure is queued.
    EXPECT_FALSE(cmd.fnSetTwxNetStation(16));
    EXPECT_EQ(cmd.fnGetLastError(), "<62636>");
    // A command set that was never given a link reports the link error id.
    CDriveCmdSet unlinked;
    EXPECT_EQ(unlinked.fnGetLinkError(), "<62612>");
    fnSetUiServices(prev);
}

// Forced inputs are released axis by axis through group 3, index 6 (0x030C, then 0x230C), each
// with a read and then a write that turns 0x00FF into 0x00C0. The failed read on axis 1 gives
// false and leaves that axis as it was.
TEST_F(CmdSetTest, ReleaseAllForcedInputsStopsAtTheFirstFailure) {
    drive.regs[0x030C] = 0x00FF;
    drive.regs[0x230C] = 0x00FF;
    drive.failures[r(0x230C, 1)] = 1;
    EXPECT_FALSE(cmd.fnReleaseAllForcedInputs());
    EXPECT_EQ(drive.regs[0x030C], 0x00C0); // axis 0 released before axis 1 failed
    EXPECT_EQ(drive.regs[0x230C], 0x00FF);
    EXPECT_EQ(drive.log, QStringList({r(0x030C, 1), w(0x030C, 0x00C0), r(0x230C, 1)}));
}

} // namespace

namespace {

// The default machine key comes from a user setting with a built-in default, and it counts as
// plain, as does the empty key. Storing another value makes that value plain and the built-in one
// not, until the setting is removed.
TEST(MachineKeySetting, TheDefaultKeyIsASettingWithItsDefault) {
    // A private profile for the rest of this process: nothing of the user's is read or changed.
    static QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    EXPECT_EQ(fnGetDefaultMachineKey(), QString::fromLatin1(DriveCodes::DEFAULT_MACHINE_KEY));
    EXPECT_EQ(fnGetDefaultMachineKey(), "5821");
    EXPECT_TRUE(CDriveCmdSet::fnIsPlainKey(QString()));
    EXPECT_TRUE(CDriveCmdSet::fnIsPlainKey("5821"));
    {
        // Scoped so this QSettings is destroyed, writing the change, before the next check reads
        // the setting.
        QSettings s(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
        s.setValue(QString::fromLatin1(kDefaultMachineKeySetting), "7316");
    }
    EXPECT_TRUE(CDriveCmdSet::fnIsPlainKey("7316"));
    EXPECT_FALSE(CDriveCmdSet::fnIsPlainKey("5821"));
    {
        QSettings s(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
        s.remove(QString::fromLatin1(kDefaultMachineKeySetting));
    }
    EXPECT_TRUE(CDriveCmdSet::fnIsPlainKey("5821"));
}

} // namespace
