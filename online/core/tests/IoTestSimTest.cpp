// The commissioning panel against the drive simulator: the drive's commissioning mode on opening
// and closing, jogging, the jog profile and the gain tuning written into the drive.
#include "online/core/tests/IoTestSupport.h"
#include "foundation/MsgException.h"
#include "foundation/tests/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

using namespace IoTest;

namespace {

class IoTestSim : public ::testing::Test {
protected:
    std::unique_ptr<CPanelOnSim> sim = std::make_unique<CPanelOnSim>();
    void SetUp() override { fnInitAxisTuneDefaults(); }
    void TearDown() override {
        sim.reset();
        fnInitAxisTuneDefaults();
    }
    // A new simulator and panel in place of the old one. The old one goes first: its recording
    // UI services put back the ones that were there before it, which must not undo the new
    // one's (the panel's questions would go to no one).
    void fnFreshSim() {
        sim.reset();
        sim = std::make_unique<CPanelOnSim>();
    }
    void start(const QStringList& args = {}) { ASSERT_TRUE(sim->fnStart(args)) << "drivesim did not start"; }
    CIoTestModel& panel() { return *sim->panel; }
    CPanelControls& c() { return sim->panel->fnControls(); }
    // Servo on for an axis, as the user does it: the caption follows the drive, then the button.
    void servoOn(int axis) {
        sim->fnPoll();
        ASSERT_EQ(c().fnText(kServoButton[axis]), "Servo Off");
        panel().fnServoClick(axis);
        sim->fnPoll();
        ASSERT_EQ(c().fnText(kServoButton[axis]), "Servo On");
    }
};

TEST_F(IoTestSim, OpeningEntersAndClosingLeavesTheCommissioningMode) {
    start({"--reg", "0x4148=33"});
    ASSERT_TRUE(sim->fnOpen());
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();
    const QStringList opening = sim->fnRegisterWrites();
    // Per axis the status monitor selections, then the program stopped and the mode entered.
    for (const char* reg : {"0024", "2024", "4024"}) {
        const QString r = QString::fromLatin1(reg);
        const qsizetype at = opening.indexOf(r + "=0000");
        ASSERT_GE(at, 0) << r.toStdString();
        EXPECT_EQ(opening.value(at + 1), QString(r).replace(2, 2, "26") + "=000F");
        EXPECT_EQ(opening.value(at + 2), QString(r).replace(2, 2, "28") + "=0029");
    }
    EXPECT_EQ(opening.mid(opening.size() - 3).join(' '), "0210=1E5A 0502=0000 0502=000C");
    EXPECT_EQ(sim->drive.fnReg(0x0502), 12);
    // The first axis is shown: its jog profile and its S-curve constant as read at opening.
    EXPECT_EQ(c().fnText(ID_SCURVE), "20");
    EXPECT_EQ(c().fnText(kSpeedEdit[1]), "200");
    EXPECT_EQ(c().fnText(kAlarmText[0]), "No Alarm");

    // The jog profile changes the S-curve constant of axis Z; closing puts back what was read.
    panel().fnAxisChange(2);
    EXPECT_EQ(c().fnText(ID_SCURVE), "33");
    c().fnSetText(ID_SCURVE, "5");
    c().fnSetText(ID_JOG_SPEED, "300");
    panel().fnRampEdited(ID_JOG_SPEED);
    panel().fnJogDownload();
    EXPECT_EQ(sim->ui.messages, QStringList{"Finished!"});
    EXPECT_EQ(sim->drive.fnReg(0x4148), 5);
    EXPECT_EQ(sim->fnDv(3), 300);

    const qsizetype before = sim->fnRegisterWrites().size();
    ASSERT_TRUE(panel().fnClose());
    const QStringList closing = sim->fnRegisterWrites().mid(before);
    EXPECT_EQ(sim->drive.fnReg(0x0148), 20);
    EXPECT_EQ(sim->drive.fnReg(0x4148), 33);
    EXPECT_EQ(closing.mid(closing.size() - 4).join(' '), "0210=1E5A 0502=0000 0502=000E 0502=0000");
    EXPECT_EQ(sim->drive.fnReg(0x0502), 0);
    EXPECT_FALSE(panel().fnIsInCommissioning());
    EXPECT_EQ(sim->host.nSwitches, 0);
}

TEST_F(IoTestSim, ClosingWhileOfflineGoesOnlineForTheRestoreAndBackOffline) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    sim->host.bOnline = false;
    ASSERT_TRUE(panel().fnClose());
    EXPECT_EQ(sim->host.nSwitches, 2);
    EXPECT_FALSE(sim->host.bOnline);
    EXPECT_EQ(sim->drive.fnReg(0x0502), 0);
}

// The servo the panel switched on goes off on every way out: a plain close, and a close after the
// link was lost and came back (the panel goes online for it). A servo that was on before the
// panel opened is left as the user had it.
TEST_F(IoTestSim, ClosingSwitchesOffTheServoThePanelSwitchedOn) {
    for (const bool bLinkLost : {false, true}) {
        SCOPED_TRACE(bLinkLost ? "link lost and back" : "close");
        fnFreshSim();
        start();
        ASSERT_TRUE(sim->fnOpen());
        servoOn(0);
        servoOn(2);
        // The user switches axis Z off again himself: nothing of it is left to do.
        panel().fnServoClick(2);
        sim->fnPoll();
        ASSERT_EQ(sim->fnDv(0) & 0x111, 0x001);
        EXPECT_TRUE(panel().fnServoOnByPanel(0));
        EXPECT_FALSE(panel().fnServoOnByPanel(2));
        if (bLinkLost)
            sim->host.bOnline = false;
        ASSERT_TRUE(panel().fnClose());
        EXPECT_EQ(sim->fnDv(0) & 0x111, 0) << "the servo stays on";
        EXPECT_EQ(sim->drive.fnReg(0x0502), 0);
        EXPECT_TRUE(sim->ui.questions.isEmpty());
        EXPECT_EQ(sim->host.bOnline, !bLinkLost);
    }
    // On before the panel opened: not the panel's to switch off.
    fnFreshSim();
    start();
    ASSERT_TRUE(sim->fnOpen());
    const std::uint16_t on = 0x0010;
    ASSERT_TRUE(sim->drive.cmd.fnWriteDevValue(QStringLiteral("DV0"), &on, QString(), 0, 0, 1));
    ASSERT_TRUE(panel().fnClose());
    EXPECT_EQ(sim->fnDv(0) & 0x0010, 0x0010);
}

// A servo that cannot be switched off keeps the panel open when the user wants it so.
TEST_F(IoTestSim, AServoThatCannotBeSwitchedOffIsSaidAndKeepsThePanel) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    servoOn(1);
    sim->drive.link.fnClose(false);
    sim->ui.answers = {true};
    EXPECT_FALSE(panel().fnClose());
    ASSERT_EQ(sim->ui.questions.size(), 1);
    EXPECT_TRUE(sim->ui.questions[0].startsWith("The servo of axis Y could not be switched off"))
        << sim->ui.questions[0].toStdString();
    EXPECT_TRUE(panel().fnServoOnByPanel(1));
    // The window that goes whatever happens says it and closes.
    EXPECT_TRUE(panel().fnClose(false));
    ASSERT_FALSE(sim->ui.messages.isEmpty());
    EXPECT_TRUE(sim->ui.messages.last().startsWith("The servo of axis Y could not be switched off"))
        << sim->ui.messages.join('|').toStdString();
}

TEST_F(IoTestSim, OpeningStopsAtAnUnreadableSmoothingConstant) {
    start({"--fault", "exception:2", "--fault-function", "3"});
    EXPECT_FALSE(panel().fnInitDrive());
    // Nothing was written: the drive never entered the mode, so closing needs nothing of it.
    EXPECT_TRUE(sim->fnRegisterWrites().isEmpty());
    EXPECT_FALSE(panel().fnIsInCommissioning());
}

// A P1-36 the drive refuses to take back is reported, and the mode is left all the same.
TEST_F(IoTestSim, ClosingLeavesTheModeEvenWhenTheSmoothingConstantIsRefused) {
    start({"--para-protect", "1-36@1"});
    ASSERT_TRUE(sim->fnOpen());
    ASSERT_TRUE(panel().fnClose());
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("P1-36 of axis Y could not be restored"))
        << sim->ui.messages[0].toStdString();
    EXPECT_EQ(sim->fnRegisterWrites().mid(sim->fnRegisterWrites().size() - 2).join(' '),
              "0502=000E 0502=0000");
    EXPECT_FALSE(panel().fnIsInCommissioning());
}

// When the drive will not leave the mode the panel says so and stays open unless the user
// closes it anyway.
TEST_F(IoTestSim, ClosingThatCannotLeaveTheModeKeepsThePanel) {
    start({"--para-protect", "5-1"});
    EXPECT_FALSE(panel().fnInitDrive());
    EXPECT_TRUE(panel().fnIsInCommissioning());
    sim->ui.answers = {true};
    EXPECT_FALSE(panel().fnClose());
    ASSERT_EQ(sim->ui.questions.size(), 1);
    EXPECT_TRUE(sim->ui.questions[0].startsWith("Could not leave commissioning mode"))
        << sim->ui.questions[0].toStdString();
    EXPECT_EQ(panel().fnWorkerState(), CIoTestModel::STATE_POLL);
    sim->ui.answers = {false};
    EXPECT_TRUE(panel().fnClose());
    EXPECT_EQ(sim->ui.questions.size(), 2);
}

TEST_F(IoTestSim, MomentaryJogWritesItsBitOnPressAndClearsItOnRelease) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    servoOn(1);
    c().fnSetText(kSpeedEdit[1], "600");
    const std::int32_t p0 = sim->fnPosition(1);
    panel().fnJogPress(kJogFore[1]);
    EXPECT_EQ(sim->fnDv(0), 0x0010 | 0x0080);
    EXPECT_EQ(sim->fnDv(2), 600);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    panel().fnJogRelease(kJogFore[1]);
    EXPECT_EQ(sim->fnDv(0), 0x0010);
    const std::int32_t p1 = sim->fnPosition(1);
    EXPECT_GT(p1, p0);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(sim->fnPosition(1), p1);
    EXPECT_TRUE(sim->ui.messages.isEmpty());

    // The selected axis's "JOG:" buttons carry no speed: only the bit is written.
    panel().fnAxisChange(1);
    c().fnSetText(kSpeedEdit[1], "900");
    panel().fnJogPress(ID_JOG_BACK_SEL);
    EXPECT_EQ(sim->fnDv(0), 0x0010 | 0x0040);
    EXPECT_EQ(sim->fnDv(2), 600);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    panel().fnJogRelease(ID_JOG_BACK_SEL);
    EXPECT_EQ(sim->fnDv(0), 0x0010);
    EXPECT_LT(sim->fnPosition(1), p1);
}

// One refused release is written again and the axis stops without a word.
TEST_F(IoTestSim, RefusedJogReleaseIsWrittenAgain) {
    start({"--refuse-jog-release", "1"});
    ASSERT_TRUE(sim->fnOpen());
    servoOn(0);
    panel().fnJogPress(kJogBack[0]);
    panel().fnJogRelease(kJogBack[0]);
    EXPECT_EQ(sim->fnDv(0), 0x0001);
    EXPECT_TRUE(sim->ui.messages.isEmpty());
    EXPECT_TRUE(panel().fnIsInCommissioning());
}

// A drive that never takes the release is told to stop, and the user is told.
TEST_F(IoTestSim, JogReleaseThatNeverReachesTheDriveStopsItAndIsReported) {
    start({"--refuse-jog-release", "1000"});
    ASSERT_TRUE(sim->fnOpen());
    servoOn(0);
    panel().fnJogPress(kJogFore[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    panel().fnJogRelease(kJogFore[0]);
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("The jog release (DV0.3) could not be written"))
        << sim->ui.messages[0].toStdString();
    EXPECT_EQ(sim->drive.fnReg(0x0502), 0);
    const std::int32_t p = sim->fnPosition(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sim->fnPosition(0), p);
    EXPECT_FALSE(panel().fnIsInCommissioning());
}

TEST_F(IoTestSim, JogProfileDownloadChecksSpeedAndRamps) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    for (const char* speed : {"5", "3001", "abc"}) {
        sim->ui.messages.clear();
        c().fnSetText(ID_JOG_SPEED, speed);
        c().fnSetCheck(ID_RAMP_CHECK, false);
        panel().fnJogDownload();
        EXPECT_EQ(sim->ui.messages, QStringList{"Speed:6~3000"}) << speed;
        EXPECT_EQ(c().m_nFocusId, ID_JOG_SPEED);
    }
    for (const char* speed : {"6", "3000"}) {
        sim->ui.messages.clear();
        c().fnSetText(ID_JOG_SPEED, speed);
        panel().fnJogDownload();
        EXPECT_EQ(sim->ui.messages, QStringList{"Finished!"}) << speed;
        EXPECT_EQ(sim->fnDv(1), QString(speed).toInt());
        EXPECT_EQ(c().fnText(kSpeedEdit[0]), speed);
    }
    // v = 200, T = 100, S = 20: 26.67 against 40.00, the sign stays black.
    c().fnSetText(ID_JOG_SPEED, "200");
    c().fnSetText(ID_ACCEL, "100");
    c().fnSetText(ID_DECEL, "1000");
    c().fnSetText(ID_SCURVE, "20");
    panel().fnRampEdited(ID_SCURVE);
    EXPECT_EQ(c().fnText(ID_ACTUAL_ACCEL), "26.67");
    EXPECT_EQ(c().fnText(ID_LIMIT_ACCEL), "40.00");
    EXPECT_EQ(c().fnTextColor(ID_SIGN_ACCEL), fnPanelRgb(0, 0, 0));
    EXPECT_EQ(c().fnText(ID_ACTUAL_DECEL), "86.67");
    EXPECT_EQ(c().fnTextColor(ID_SIGN_DECEL), fnPanelRgb(255, 0, 0));
    sim->ui.messages.clear();
    c().fnSetCheck(ID_RAMP_CHECK, true);
    panel().fnJogDownload();
    EXPECT_EQ(sim->ui.messages, QStringList{"實際加速/減速超出範圍,下載失敗"});
    EXPECT_EQ(sim->fnDv(30), 0);
    // Within both limits the profile reaches the drive.
    c().fnSetText(ID_DECEL, "300");
    panel().fnRampEdited(ID_DECEL);
    panel().fnJogDownload();
    EXPECT_EQ(sim->ui.messages.last(), "Finished!");
    EXPECT_EQ(sim->fnDv(24), 100);
    EXPECT_EQ(sim->fnDv(30), 300);
    // A time or S-curve that is no whole number of its register is refused before anything is
    // written, also without the ramp check.
    c().fnSetCheck(ID_RAMP_CHECK, false);
    for (const auto& [id, text] : std::vector<std::pair<int, const char*>>{
             {ID_ACCEL, "12ab"}, {ID_DECEL, "3e2"}, {ID_SCURVE, "70000"}, {ID_SCURVE, "x"}}) {
        const QString before = c().fnText(id);
        c().fnSetText(id, text);
        sim->ui.messages.clear();
        panel().fnJogDownload();
        ASSERT_EQ(sim->ui.messages.size(), 1) << text;
        EXPECT_TRUE(sim->ui.messages[0].startsWith(QString(text) + " is no "))
            << sim->ui.messages[0].toStdString();
        EXPECT_EQ(c().m_nFocusId, id);
        c().fnSetText(id, before);
    }
    EXPECT_EQ(sim->fnDv(24), 100);
    EXPECT_EQ(sim->fnDv(30), 300);
}

// The panel takes a hexadecimal value by the same rule as the watch list: the pattern of the
// field's type, no wider than the type.
TEST_F(IoTestSim, HexValuesAreTheTypesPatternAndNoWider) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    c().fnSetCheck(ID_RAMP_CHECK, false);
    c().fnSetText(ID_JOG_SPEED, "0x12C");
    c().fnSetText(ID_ACCEL, "0x64");
    c().fnSetText(ID_DECEL, "0x0000012C");
    c().fnSetText(ID_SCURVE, "0x14");
    panel().fnRampEdited(ID_JOG_SPEED);
    EXPECT_EQ(c().fnText(ID_ACTUAL_ACCEL), "30.00");
    EXPECT_EQ(c().fnText(ID_LIMIT_ACCEL), "60.00");
    panel().fnJogDownload();
    EXPECT_EQ(sim->ui.messages, QStringList{"Finished!"});
    EXPECT_EQ(sim->fnDv(1), 300);
    EXPECT_EQ(sim->fnDv(24), 100);
    EXPECT_EQ(sim->fnDv(30), 300);
    EXPECT_EQ(sim->drive.fnReg(0x0148), 20);
    // Wider than its type: refused with the reason, nothing written.
    for (const auto& [id, text, type, digits] : std::vector<std::tuple<int, const char*, const char*, int>>{
             {ID_ACCEL, "0x100000064", "DINT", 8}, {ID_SCURVE, "0x00014", "INT", 4}}) {
        const QString before = c().fnText(id);
        c().fnSetText(id, text);
        sim->ui.messages.clear();
        panel().fnJogDownload();
        EXPECT_EQ(sim->ui.messages,
                  QStringList{QStringLiteral("%1 is too wide for %2: type 0x and at most %3 "
                                             "hexadecimal digits.")
                                  .arg(QLatin1String(text), QLatin1String(type))
                                  .arg(digits)});
        EXPECT_EQ(c().m_nFocusId, id);
        c().fnSetText(id, before);
    }
    EXPECT_EQ(sim->fnDv(24), 100);
    // The dwell of the positioning test: 0xFFFF is the INT -1 the drive gets, 0x10000 is refused.
    c().fnSetText(ID_DWELL, "0x10000");
    sim->ui.messages.clear();
    panel().fnStartStopTest();
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("0x10000 is too wide for INT"))
        << sim->ui.messages[0].toStdString();
    EXPECT_EQ(sim->fnDv(10), 0);
    c().fnSetText(ID_DWELL, "0x1F4");
    panel().fnStartStopTest();
    EXPECT_EQ(sim->fnDv(4), 500);
}

TEST_F(IoTestSim, PollerShowsInputsAlarmsPositionAndTaughtPoints) {
    start({"--reg", "0x2002=42", "--reg", "0x040C=0"});
    ASSERT_TRUE(sim->fnOpen());
    EXPECT_EQ(c().fnText(kAlarmText[1]), "AL02A");
    EXPECT_EQ(c().fnTextColor(kAlarmText[1]), fnPanelRgb(255, 0, 0));
    // The same alarm again does not rewrite the text; clearing it shows "No Alarm" once.
    c().fnSetText(kAlarmText[1], "kept");
    sim->fnPoll();
    EXPECT_EQ(c().fnText(kAlarmText[1]), "kept");
    panel().fnAlarmReset(1);
    sim->fnPoll();
    EXPECT_EQ(c().fnText(kAlarmText[1]), "No Alarm");

    const std::uint16_t word = 0x0005;
    ASSERT_TRUE(sim->drive.cmd.fnWriteDevValue("X2", &word, QString(), 0, 0, 1));
    sim->fnPoll();
    EXPECT_TRUE(c().fnVisible(fnOnLamp(2, 0)));
    EXPECT_FALSE(c().fnVisible(fnOffLamp(2, 0)));
    EXPECT_FALSE(c().fnVisible(fnOnLamp(2, 1)));
    EXPECT_TRUE(c().fnVisible(fnOffLamp(2, 1)));
    EXPECT_TRUE(c().fnVisible(fnOnLamp(2, 2)));
    EXPECT_EQ(c().fnText(ID_INERTIA_EST), "3.5");

    servoOn(0);
    c().fnSetText(kSpeedEdit[0], "600");
    panel().fnJogPress(kJogFore[0]);
    // The axis has moved off 0 before it is released, so that a taught point shows.
    ASSERT_TRUE(fnWaitUntil([&] { return sim->fnPosition(0) != 0; }));
    panel().fnJogRelease(kJogFore[0]);
    panel().fnTeach(2);
    sim->fnPoll();
    const QString pos = c().fnText(ID_POSITION);
    EXPECT_NE(pos, "0");
    EXPECT_EQ(c().fnText(ID_POINT_2), pos);
    EXPECT_EQ(c().fnText(ID_POINT_1), "0");

    // The timer's enable rules follow servo, test and the forced-output box.
    panel().fnOnTimer();
    EXPECT_TRUE(c().fnEnabled(ID_JOG_FORE_SEL));
    EXPECT_FALSE(c().fnEnabled(kJogFore[1]));
    EXPECT_FALSE(c().fnEnabled(fnOutputButton(0, 0)));
    panel().fnForceOutputs(true);
    EXPECT_TRUE(c().fnEnabled(fnOutputButton(0, 0)));
    EXPECT_TRUE(panel().fnOutputClick(0, 1));
    sim->fnPoll();
    EXPECT_EQ(c().fnGet(fnOutputButton(0, 1)).backColor, CIoTestModel::kOnBack);
    EXPECT_EQ(c().fnGet(fnOutputButton(0, 0)).backColor, CIoTestModel::kOffBack);
    sim->host.bOnline = false;
    panel().fnOnTimer();
    EXPECT_EQ(c().fnText(ID_ONLINE), "Offline");
    EXPECT_FALSE(c().fnEnabled(ID_AXIS_COMBO));
    sim->host.bOnline = true;
}

TEST_F(IoTestSim, GainsWrittenAfterConfirmationAndReadBack) {
    start({"--reg", "0x0240=21"});
    ASSERT_TRUE(sim->fnOpen());
    c().fnSetText(ID_BANDWIDTH, "100");
    c().fnSetText(ID_INERTIA, "4.0");
    c().fnSetText(ID_STIFFNESS, "0.5");
    panel().fnTuneCalculate();

    // "No" to the download leaves the drive alone.
    sim->ui.answers = {false};
    const qsizetype before = sim->fnRegisterWrites().size();
    panel().fnTuneWrite();
    EXPECT_EQ(sim->ui.questions, QStringList{"Download to Drive?"});
    EXPECT_EQ(sim->fnRegisterWrites().size(), before);

    // P2-32 = 21: the manual tuning mode is asked for and set (20) before the gains go out.
    sim->ui.questions.clear();
    sim->ui.answers = {true, true};
    panel().fnTuneWrite();
    ASSERT_EQ(sim->ui.questions.size(), 2);
    EXPECT_EQ(sim->ui.questions[1],
              "Turn Servo OFF before change Mode!\nReady to Change to Manual Tuning Mode?");
    EXPECT_EQ(sim->drive.fnReg(0x0240), 20);
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();
    EXPECT_EQ(sim->drive.fnReg(0x014A), 40);
    EXPECT_EQ(sim->drive.fnReg(0x0200), 157);
    EXPECT_EQ(sim->drive.fnReg(0x0204), 50);
    EXPECT_EQ(sim->drive.fnReg(0x0208), 628);
    EXPECT_EQ(sim->drive.fnReg(0x020C), 50);
    EXPECT_EQ(sim->drive.fnReg(0x0232), 16);
    EXPECT_EQ(sim->drive.fnReg(0x0234), 50);
    EXPECT_EQ(sim->drive.fnReg(0x0262), 15);
    EXPECT_EQ(sim->drive.fnReg(0x022E), 1000);
    EXPECT_EQ(sim->drive.fnReg(0x0256), 1000);
    EXPECT_EQ(c().fnText(ID_DRIVE_P1_37), "4.0");
    EXPECT_EQ(c().fnText(ID_DRIVE_P2_04), "628");
    EXPECT_EQ(c().fnSel(ID_DRIVE_P2_49), 15);
    EXPECT_EQ(c().fnText(ID_DRIVE_BW), "100");

    // P2-32 = 20 needs no question; with P2-47 at 1 the notches 2 and 3 stay as they are.
    sim->ui.questions.clear();
    c().fnSetSel(ID_P2_47, 1);
    panel().fnP2_47Changed();
    EXPECT_FALSE(c().fnEnabled(ID_CALC_NOTCH + 2));
    EXPECT_FALSE(c().fnChecked(ID_CHECK_NOTCH + 2));
    c().fnSetText(ID_CALC_NOTCH + 0, "500");
    c().fnSetText(ID_CALC_NOTCH + 2, "700");
    panel().fnTuneWrite();
    EXPECT_EQ(sim->ui.questions, QStringList{"Download to Drive?"});
    EXPECT_EQ(sim->drive.fnReg(0x025E), 1);
    EXPECT_EQ(sim->drive.fnReg(0x022E), 500);
    EXPECT_EQ(sim->drive.fnReg(0x0256), 1000);

    // A notch out of range stops before the question, with its text selected.
    sim->ui.questions.clear();
    c().fnSetText(ID_CALC_NOTCH + 1, "33");
    panel().fnTuneWrite();
    EXPECT_EQ(sim->ui.messages, QStringList{"P2-24 range error!"});
    EXPECT_TRUE(sim->ui.questions.isEmpty());
    EXPECT_EQ(c().m_nFocusId, ID_CALC_NOTCH + 1);
    EXPECT_TRUE(c().m_bSelectAll);
}

TEST_F(IoTestSim, RefusedGainWriteSaysDownloadFail) {
    start({"--para-protect", "2-4"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnTuneCalculate();
    sim->ui.answers = {true};
    panel().fnTuneWrite();
    EXPECT_EQ(sim->ui.messages, QStringList{"Download Fail!"});
    // What was written before the failure stays in the drive.
    EXPECT_EQ(sim->drive.fnReg(0x0200), 157);
}

// The estimated inertia ratio becomes the settings; P1-37 goes to the drive only after the same
// confirmation as the other gains.
TEST_F(IoTestSim, TakenOverInertiaReachesTheDriveOnlyAfterConfirmation) {
    start({"--reg", "0x014A=77"});
    ASSERT_TRUE(sim->fnOpen());
    ASSERT_EQ(c().fnText(ID_INERTIA_EST), "3.5");
    sim->ui.answers = {false};
    panel().fnTuneTakeInertia();
    EXPECT_EQ(c().fnText(ID_INERTIA), "3.5");
    EXPECT_EQ(c().fnText(ID_BANDWIDTH), "66");
    EXPECT_EQ(c().fnText(ID_CALC_P2_00), "103");
    EXPECT_EQ(sim->ui.questions, QStringList{"Download to Drive?"});
    EXPECT_EQ(sim->drive.fnReg(0x014A), 77);
    sim->ui.answers = {true};
    panel().fnTuneTakeInertia();
    EXPECT_EQ(sim->drive.fnReg(0x014A), 35);
}

TEST_F(IoTestSim, AxisChangeKeepsEachAxisOwnSettingsAndCopiesDriveValues) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    c().fnSetText(ID_BANDWIDTH, "300");
    panel().fnTuneCalculate();
    EXPECT_EQ(c().fnSel(ID_CALC_P2_49), 2);
    panel().fnAxisChange(1);
    EXPECT_EQ(c().fnText(ID_BANDWIDTH), "100");
    EXPECT_EQ(c().fnText(ID_CALC_P2_00), "0");
    panel().fnAxisChange(0);
    EXPECT_EQ(c().fnText(ID_BANDWIDTH), "300");
    EXPECT_EQ(c().fnText(ID_CALC_P2_00), "471");
    // The drive's column into the calculated one.
    ASSERT_TRUE(sim->drive.cmd.fnWritePara(2, 0, 222, 0));
    ASSERT_TRUE(sim->drive.cmd.fnWritePara(2, 23, 600, 0));
    ASSERT_TRUE(panel().fnTuneReadDrive());
    panel().fnTuneCopyDrive();
    EXPECT_EQ(c().fnText(ID_CALC_P2_00), "222");
    EXPECT_EQ(c().fnText(ID_CALC_NOTCH), "600");
    EXPECT_EQ(fnGetAxisTuneTable()[0].P2_23, 600);
}

} // namespace

namespace {

TEST_F(IoTestSim, PositioningTestStartsAndStops) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    panel().fnAxisChange(2);
    c().fnSetText(ID_DWELL, "500");
    panel().fnStartStopTest();
    EXPECT_EQ(sim->fnDv(6), 500);
    EXPECT_EQ(sim->fnDv(10), 0x0100);
    sim->fnPoll();
    EXPECT_EQ(c().fnText(ID_START), "Stop");
    panel().fnOnTimer();
    EXPECT_FALSE(c().fnEnabled(ID_JOG_DOWNLOAD));
    panel().fnStartStopTest();
    EXPECT_EQ(sim->fnDv(10), 0);
    sim->fnPoll();
    EXPECT_EQ(c().fnText(ID_START), "Start");
}

// A teach command the drive refuses says so, and the points shown are the drive's. A teach bit
// that could be set but not cleared is named: the drive would take the next rising edge from it.
TEST_F(IoTestSim, RefusedTeachSaysWhatFailedAndShowsTheDrivesPoints) {
    // Every write of DV10 alone is refused.
    start({"--fault", "exception:4", "--fault-match", "F50501000A"});
    ASSERT_TRUE(sim->fnOpen());
    servoOn(0);
    c().fnSetText(kSpeedEdit[0], "600");
    panel().fnJogPress(kJogFore[0]);
    // The axis has moved off 0 before it is released, so that a taught point shows.
    ASSERT_TRUE(fnWaitUntil([&] { return sim->fnPosition(0) != 0; }));
    panel().fnJogRelease(kJogFore[0]);
    ASSERT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join("|").toStdString();
    panel().fnTeach(1);
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("Teaching point 1 of axis X failed ("))
        << sim->ui.messages[0].toStdString();
    EXPECT_FALSE(sim->ui.messages[0].contains("still on"));
    EXPECT_EQ(c().fnText(ID_POINT_1), "0");
    EXPECT_EQ(sim->fnDv(12), 0);

    // The set reaches the drive, the clear does not.
    fnFreshSim();
    start({"--fault", "exception:4", "--fault-match", "F50501000A", "--fault-skip", "1"});
    ASSERT_TRUE(sim->fnOpen());
    servoOn(0);
    c().fnSetText(kSpeedEdit[0], "600");
    panel().fnJogPress(kJogFore[0]);
    // The axis has moved off 0 before it is released, so that a taught point shows.
    ASSERT_TRUE(fnWaitUntil([&] { return sim->fnPosition(0) != 0; }));
    panel().fnJogRelease(kJogFore[0]);
    panel().fnTeach(2);
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("Teaching point 2 of axis X failed ("))
        << sim->ui.messages[0].toStdString();
    EXPECT_TRUE(sim->ui.messages[0].endsWith("\nThe teach command DV10.1 is still on in the drive."))
        << sim->ui.messages[0].toStdString();
    // The point the drive took is shown at once, without waiting for the poller.
    EXPECT_NE(c().fnText(ID_POINT_2), "0");
    EXPECT_EQ(c().fnText(ID_POINT_2),
              QString::number(static_cast<std::int32_t>(sim->fnDv(18) | (sim->fnDv(19) << 16))));
}

// The positioning test's start and stop say when the drive refuses them, and the Start/Stop button
// shows what the drive does; a dwell that is no INT is not sent.
TEST_F(IoTestSim, RefusedPositioningTestSaysWhatFailedAndShowsTheDrivesState) {
    // The first write of DV10 alone (the start) is taken, every later one refused.
    start({"--fault", "exception:4", "--fault-match", "F50501000A", "--fault-skip", "1"});
    ASSERT_TRUE(sim->fnOpen());
    for (const char* dwell : {"5oo", "70000", "", "1.5"}) {
        c().fnSetText(ID_DWELL, dwell);
        panel().fnStartStopTest();
        ASSERT_EQ(sim->ui.messages.size(), 1) << dwell;
        EXPECT_TRUE(sim->ui.messages[0].contains("is no INT value")) << sim->ui.messages[0].toStdString();
        sim->ui.messages.clear();
    }
    EXPECT_EQ(sim->fnDv(4), 0);
    EXPECT_EQ(sim->fnDv(10), 0);
    c().fnSetText(ID_DWELL, "300");
    panel().fnStartStopTest();
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join("|").toStdString();
    EXPECT_EQ(c().fnText(ID_START), "Stop");
    panel().fnStartStopTest();
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("Stopping the positioning test of axis X failed ("))
        << sim->ui.messages[0].toStdString();
    EXPECT_EQ(sim->fnDv(10), 0x0004);
    EXPECT_EQ(c().fnText(ID_START), "Stop");

    // A start the drive refuses.
    fnFreshSim();
    start({"--fault", "exception:4", "--fault-match", "F50501000A"});
    ASSERT_TRUE(sim->fnOpen());
    c().fnSetText(ID_DWELL, "300");
    panel().fnStartStopTest();
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("Starting the positioning test of axis X failed ("))
        << sim->ui.messages[0].toStdString();
    EXPECT_EQ(c().fnText(ID_START), "Start");
}

// A forced-output mode no axis took leaves the box unticked and the outputs disabled; a direction
// or a servo switch the drive refuses says so, and the box shows the drive's direction.
TEST_F(IoTestSim, RefusedForcedOutputsAndServoShowTheDrivesState) {
    // Axis X refuses the forced-output code; the drive refuses the servo-on of axis Y (DV0.4).
    start({"--fault", "exception:4", "--fault-match", "0602100D0F"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnForceOutputs(true);
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("Write 0x208 D0F Fail!\nAxis X: "))
        << sim->ui.messages[0].toStdString();
    panel().fnOnTimer();
    EXPECT_FALSE(c().fnChecked(ID_FORCE_DO));
    for (int a = 0; a < 3; ++a)
        EXPECT_FALSE(c().fnEnabled(fnOutputButton(a, 0))) << a;
    // The direction of axis X (DV0.1) is refused: the box shows the drive's.
    fnFreshSim();
    start({"--fault", "exception:4", "--fault-match", "F5050100000002"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnReverseClick(0, true);
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("The direction of axis X could not be set ("))
        << sim->ui.messages[0].toStdString();
    EXPECT_FALSE(c().fnChecked(kReverseBox[0]));
    fnFreshSim();
    start({"--fault", "exception:4", "--fault-match", "F5050100000010"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnServoClick(1);
    ASSERT_EQ(sim->ui.messages.size(), 1);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("The servo of axis Y could not be switched on ("))
        << sim->ui.messages[0].toStdString();
    EXPECT_EQ(c().fnText(kServoButton[1]), "Servo Off");
}

// A jog speed that is no INT starts no jog and reaches no drive.
TEST_F(IoTestSim, JogWithASpeedThatIsNoNumberIsNotStarted) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    servoOn(0);
    const std::uint16_t speed = sim->fnDv(1);
    for (const char* text : {"abc", "99999", "600x", ""}) {
        c().fnSetText(kSpeedEdit[0], text);
        panel().fnJogPress(kJogFore[0]);
        EXPECT_EQ(sim->fnDv(0), 0x0001) << text;
        ASSERT_EQ(sim->ui.messages.size(), 1) << text;
        EXPECT_TRUE(sim->ui.messages[0].contains("is no INT value")) << sim->ui.messages[0].toStdString();
        sim->ui.messages.clear();
    }
    EXPECT_EQ(sim->fnDv(1), speed);
}

// Button actions that the drive refuses say so in their own words.
TEST_F(IoTestSim, RefusedButtonWritesShowTheirTexts) {
    start({"--para-protect", "4-6@1", "--para-protect", "2-8@2", "--reg", "0x040C=0"});
    ASSERT_TRUE(sim->fnOpen());
    EXPECT_TRUE(panel().fnOutputClick(0, 2));
    EXPECT_EQ(sim->drive.fnReg(0x040C) & 4, 4);
    EXPECT_FALSE(panel().fnOutputClick(1, 0));
    panel().fnForceOutputs(true);
    ASSERT_EQ(sim->ui.messages.size(), 2);
    EXPECT_TRUE(sim->ui.messages[0].startsWith("Write 0x406 Fail!\nAxis Y: "))
        << sim->ui.messages[0].toStdString();
    EXPECT_TRUE(sim->ui.messages[1].startsWith("Write 0x208 D0F Fail!\nAxis Z: "))
        << sim->ui.messages[1].toStdString();
    EXPECT_EQ(sim->drive.fnReg(0x2210), CIoTestModel::kForceOutputsOn);
    // Axes X and Y took the mode, Z did not: the box stays ticked, Z's outputs stay disabled.
    panel().fnOnTimer();
    EXPECT_TRUE(c().fnChecked(ID_FORCE_DO));
    EXPECT_TRUE(c().fnEnabled(fnOutputButton(1, 0)));
    EXPECT_FALSE(c().fnEnabled(fnOutputButton(2, 0)));
    // The same refusals in the language tables' words.
    sim->ui.messages.clear();
    sim->ui.numbered = true;
    EXPECT_FALSE(panel().fnOutputClick(1, 0));
    panel().fnForceOutputs(true);
    sim->ui.numbered = false;
    EXPECT_EQ(sim->ui.messages, (QStringList{"<62092>\n<60586>", "<62601>\n<60586>"}));
}

// A force of an output the drive refuses says what the drive answered, in the link's words; one
// whose reply was lost is done when the drive holds it, and says nothing.
TEST_F(IoTestSim, RefusedOutputForceSaysWhatTheDriveAnswered) {
    // Every write of P4-06 of axis X is refused.
    start({"--fault", "exception:4", "--fault-match", "10040C", "--reg", "0x040C=0"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnForceOutputs(true);
    ASSERT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();
    EXPECT_FALSE(panel().fnOutputClick(0, 0));
    ASSERT_EQ(sim->ui.messages.size(), 1);
    const QString answer = sim->drive.cmd.fnGetLastError();
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_EQ(sim->ui.messages[0], "Write 0x406 Fail!\nAxis X: " + answer);
    EXPECT_EQ(sim->drive.fnReg(0x040C), 0);

    // The reply is lost, the drive took the force: done, nothing to say.
    fnFreshSim();
    start({"--fault", "noreply", "--fault-match", "10040C", "--fault-count", "1", "--reg", "0x040C=0"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnForceOutputs(true);
    EXPECT_TRUE(panel().fnOutputClick(0, 1));
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();
    EXPECT_EQ(sim->drive.fnReg(0x040C), 2);
}

// A drive that stops answering while the panel polls: the poller parks, the input lamps go off and
// the buttons lose their on-colours until a cycle reads the drive again, and the panel's line says
// that it stopped reading the drive (in the link's words) and that its Online button reads it
// again. The controls stay as the timer enables them while the device is online, so the servo the
// panel switched on can be switched off with the poller still parked; the Online button resumes
// the poller and clears the line.
TEST_F(IoTestSim, ALostDriveDropsTheLampsButLeavesTheServoSwitchable) {
    // Output DO1 of axis X is on (P4-09).
    start({"--reg", "0x0412=1"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnForceOutputs(true);
    servoOn(0);
    // Input 2 of axis X is on.
    ASSERT_TRUE(panel().fnControls().fnVisible(fnOffLamp(0, 2)));
    const std::uint16_t in = 0x0004;
    ASSERT_TRUE(sim->drive.cmd.fnWriteDevValue(QStringLiteral("X0"), &in, QString(), 0, 0, 1));
    sim->fnPoll();
    panel().fnOnTimer();
    ASSERT_TRUE(c().fnVisible(fnOnLamp(0, 2)));
    ASSERT_EQ(c().fnGet(fnOutputButton(0, 0)).backColor, CIoTestModel::kOnBack);
    ASSERT_EQ(c().fnGet(kServoButton[0]).backColor, CIoTestModel::kOnBack);
    ASSERT_TRUE(c().fnText(ID_POLL_NOTICE).isEmpty());

    // The port goes away under the panel; the panel is still online as far as the frame knows.
    sim->drive.link.fnClose(false);
    sim->fnPoll();
    EXPECT_TRUE(panel().fnIsLinkLost());
    EXPECT_EQ(panel().fnWorkerState(), CIoTestModel::STATE_PARK);
    const QString why = sim->drive.cmd.fnGetLastError();
    ASSERT_FALSE(why.isEmpty());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after the timer" : "at once");
        // One line, with the first line of the link's reason.
        const QString notice = c().fnText(ID_POLL_NOTICE);
        EXPECT_TRUE(notice.contains(why.section('\n', 0, 0).trimmed())) << notice.toStdString();
        EXPECT_FALSE(notice.contains('\n')) << notice.toStdString();
        EXPECT_TRUE(notice.contains(c().fnText(ID_ONLINE))) << notice.toStdString();
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(c().fnGet(kServoButton[a]).backColor, CIoTestModel::kOffBack) << a;
            for (int n = 0; n < 3; ++n)
                EXPECT_EQ(c().fnGet(fnOutputButton(a, n)).backColor, CIoTestModel::kOffBack) << a << n;
            for (int n = 0; n < 6; ++n) {
                EXPECT_FALSE(c().fnVisible(fnOnLamp(a, n))) << a << n;
                EXPECT_TRUE(c().fnVisible(fnOffLamp(a, n))) << a << n;
            }
        }
        // Enabled as while polling: online, axis X's servo on (as last read), the outputs forced;
        // the jog of axis Y, whose servo is off, is not.
        for (int id : {kServoButton[0], kServoButton[1], kServoButton[2], kReverseBox[0], kAlarmReset[0],
                       kAlarmReset[2], kJogFore[0], kJogBack[0], int(ID_JOG_BACK_SEL), int(ID_JOG_FORE_SEL),
                       int(ID_START), int(ID_TEACH_1), int(ID_JOG_DOWNLOAD), int(ID_AXIS_COMBO),
                       int(ID_WRITE_PARAS), fnOutputButton(0, 0), fnOutputButton(2, 2), int(ID_ONLINE)})
            EXPECT_TRUE(c().fnEnabled(id)) << id;
        EXPECT_FALSE(c().fnEnabled(kJogFore[1]));
        panel().fnOnTimer();
    }
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();

    // The drive answers again; the poller stays parked, the servo button switches the servo off.
    ASSERT_TRUE(sim->drive.fnOpen(83, sim->drive.sim.fnPath()));
    panel().fnOnTimer();
    ASSERT_TRUE(c().fnEnabled(kServoButton[0]));
    panel().fnServoClick(0);
    EXPECT_EQ(sim->fnDv(0) & 1, 0);
    EXPECT_FALSE(sim->drive.cmd.fnIsServoOn(0));
    EXPECT_FALSE(panel().fnServoOnByPanel(0));
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();
    EXPECT_EQ(panel().fnWorkerState(), CIoTestModel::STATE_PARK);
    EXPECT_FALSE(c().fnText(ID_POLL_NOTICE).isEmpty());

    // The Online button twice (offline and online again): the poller resumes, the line goes, and
    // the next cycle shows the drive.
    panel().fnOnlineButton();
    EXPECT_FALSE(c().fnText(ID_POLL_NOTICE).isEmpty());
    panel().fnOnlineButton();
    EXPECT_EQ(panel().fnWorkerState(), CIoTestModel::STATE_POLL);
    EXPECT_TRUE(c().fnText(ID_POLL_NOTICE).isEmpty());
    panel().fnSetWorkerState(CIoTestModel::STATE_PARK);
    sim->fnPoll();
    panel().fnOnTimer();
    EXPECT_FALSE(panel().fnIsLinkLost());
    EXPECT_TRUE(c().fnText(ID_POLL_NOTICE).isEmpty());
    EXPECT_TRUE(c().fnVisible(fnOnLamp(0, 2)));
    EXPECT_EQ(c().fnText(kServoButton[0]), "Servo Off");
    EXPECT_TRUE(c().fnEnabled(fnOutputButton(0, 0)));
    EXPECT_EQ(c().fnGet(fnOutputButton(0, 0)).backColor, CIoTestModel::kOnBack);
}

// Offline (the frame lost the drive, or the user went offline) the panel shows the same: lamps
// dropped, its line saying it stopped reading the drive, and no button that acts on the drive.
TEST_F(IoTestSim, OfflineDropsTheLampsAsALostDriveDoes) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    servoOn(1);
    sim->host.bOnline = false;
    panel().fnOnTimer();
    EXPECT_EQ(c().fnText(ID_ONLINE), "Offline");
    EXPECT_FALSE(c().fnEnabled(kServoButton[1]));
    EXPECT_EQ(c().fnGet(kServoButton[1]).backColor, CIoTestModel::kOffBack);
    const QString notice = c().fnText(ID_POLL_NOTICE);
    EXPECT_TRUE(notice.contains("the drive is offline")) << notice.toStdString();
    EXPECT_TRUE(notice.contains("Offline")) << notice.toStdString();
    // Back online by the panel's button: polled again, enabled again.
    panel().fnOnlineButton();
    EXPECT_TRUE(c().fnText(ID_POLL_NOTICE).isEmpty());
    panel().fnSetWorkerState(CIoTestModel::STATE_PARK);
    sim->fnPoll();
    panel().fnOnTimer();
    EXPECT_TRUE(c().fnEnabled(kServoButton[1]));
    EXPECT_EQ(c().fnText(kServoButton[1]), "Servo On");
}

} // namespace

namespace {

// Every text the panel shows in a box, a question, a progress or one of its own controls is read
// from the language tables: with a table that answers each id with "<id>", each text is the id
// it was read by.
TEST_F(IoTestSim, EveryTextThePanelShowsComesFromTheLanguageTables) {
    struct stCase {
        const char* what;
        QStringList args;
        bool bOpen; // opened as the dialog opens it before the action
        std::deque<bool> answers;
        std::function<void(CPanelOnSim&)> act;
        QStringList messages;
        QStringList questions;
    };
    auto servoOn = [](CPanelOnSim& s, int axis) {
        s.fnPoll();
        s.panel->fnServoClick(axis);
        s.fnPoll();
    };
    auto lostLink = [](CPanelOnSim& s) { s.drive.link.fnClose(false); };
    const stCase cases[] = {
        {"P5-01 unreadable",
         {},
         false,
         {},
         [&](CPanelOnSim& s) {
             ASSERT_TRUE(s.panel->fnInitDrive());
             lostLink(s);
             EXPECT_FALSE(s.panel->fnInitFinish());
         },
         {"<62700>"},
         {}},
        {"reverse refused",
         {},
         true,
         {},
         [&](CPanelOnSim& s) {
             lostLink(s);
             s.panel->fnReverseClick(0, true);
         },
         {"<60593>"},
         {}},
        {"teach refused",
         {},
         true,
         {},
         [&](CPanelOnSim& s) {
             lostLink(s);
             s.panel->fnTeach(1);
         },
         {"<60587>\n<60589>"},
         {}},
        {"positioning test refused",
         {},
         true,
         {},
         [&](CPanelOnSim& s) {
             lostLink(s);
             s.panel->fnStartStopTest();
         },
         {"<60590>\n<60589>"},
         {}},
        {"dwell that is no INT",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetText(ID_DWELL, "x");
             s.panel->fnStartStopTest();
         },
         {"<60423>"},
         {}},
        {"forced outputs refused",
         {},
         true,
         {},
         [&](CPanelOnSim& s) {
             lostLink(s);
             s.panel->fnForceOutputs(true);
         },
         {"<62601>\n<60586>"},
         {}},
        {"jog speed out of range",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetCheck(ID_RAMP_CHECK, false);
             s.panel->fnControls().fnSetText(ID_JOG_SPEED, "3001");
             s.panel->fnJogDownload();
         },
         {"<62702>"},
         {}},
        {"jog profile refused",
         {},
         true,
         {},
         [&](CPanelOnSim& s) {
             s.panel->fnControls().fnSetCheck(ID_RAMP_CHECK, false);
             s.panel->fnControls().fnSetText(ID_JOG_SPEED, "300");
             lostLink(s);
             s.panel->fnJogDownload();
         },
         {"<62701>"},
         {}},
        {"jog profile written",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetCheck(ID_RAMP_CHECK, false);
             s.panel->fnControls().fnSetText(ID_JOG_SPEED, "300");
             s.panel->fnJogDownload();
         },
         {"<61307>"},
         {}},
        {"ramps out of range",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             // v = 200, T = 1000, S = 20: 86.67 against 40.00.
             CPanelControls& c = s.panel->fnControls();
             c.fnSetText(ID_JOG_SPEED, "200");
             c.fnSetText(ID_ACCEL, "100");
             c.fnSetText(ID_DECEL, "1000");
             c.fnSetText(ID_SCURVE, "20");
             s.panel->fnRampEdited(ID_SCURVE);
             s.panel->fnJogDownload();
         },
         {"<200>"},
         {}},
        {"jog release lost, drive stopped",
         {"--refuse-jog-release", "1000"},
         true,
         {},
         [&](CPanelOnSim& s) {
             servoOn(s, 0);
             s.panel->fnJogPress(kJogFore[0]);
             s.panel->fnJogRelease(kJogFore[0]);
         },
         {"<62705>"},
         {}},
        {"jog release lost, stop refused",
         {"--refuse-jog-release", "1000", "--para-protect", "5-1"},
         false,
         {},
         [&](CPanelOnSim& s) {
             EXPECT_FALSE(s.panel->fnInitDrive());
             ASSERT_TRUE(s.panel->fnInitFinish());
             s.panel->fnSetWorkerState(CIoTestModel::STATE_PARK);
             servoOn(s, 0);
             s.panel->fnJogPress(kJogFore[0]);
             s.panel->fnJogRelease(kJogFore[0]);
         },
         {"<62706>"},
         {}},
        {"bandwidth below 1",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetText(ID_BANDWIDTH, "0");
             s.panel->fnTuneCalculate();
         },
         {"<62710>"},
         {}},
        {"bandwidth above 1023",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetText(ID_BANDWIDTH, "1024");
             s.panel->fnTuneCalculate();
         },
         {"<62711>"},
         {}},
        {"stiffness below 0",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetText(ID_STIFFNESS, "-1");
             s.panel->fnTuneCalculate();
         },
         {"<62710>"},
         {}},
        {"stiffness above 20",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetText(ID_STIFFNESS, "21");
             s.panel->fnTuneCalculate();
         },
         {"<62711>"},
         {}},
        {"notch out of range",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetText(ID_CALC_NOTCH + 1, "33");
             s.panel->fnTuneWrite();
         },
         {"<62712>"},
         {}},
        {"gains not written",
         {},
         true,
         {false},
         [](CPanelOnSim& s) { s.panel->fnTuneWrite(); },
         {},
         {"<62713>"}},
        {"tuning mode kept",
         {"--reg", "0x0240=21"},
         true,
         {true, false},
         [](CPanelOnSim& s) { s.panel->fnTuneWrite(); },
         {},
         {"<62713>", "<62715>"}},
        {"gain refused",
         {"--para-protect", "2-4"},
         true,
         {true},
         [](CPanelOnSim& s) {
             s.panel->fnTuneCalculate();
             s.panel->fnTuneWrite();
         },
         {"<62703>"},
         {"<62713>"}},
        {"drive column empty",
         {},
         true,
         {},
         [](CPanelOnSim& s) {
             s.panel->fnControls().fnSetText(ID_DRIVE_P1_37, QString());
             s.panel->fnTuneCopyDrive();
         },
         {"<62704>"},
         {}},
        {"inertia not written",
         {},
         true,
         {false},
         [](CPanelOnSim& s) { s.panel->fnTuneTakeInertia(); },
         {},
         {"<62713>"}},
        {"smoothing constant not restored",
         {"--para-protect", "1-36@1"},
         true,
         {},
         [](CPanelOnSim& s) { EXPECT_TRUE(s.panel->fnClose()); },
         {"<62707>"},
         {}},
        {"mode not left",
         {"--para-protect", "5-1"},
         false,
         {},
         [](CPanelOnSim& s) {
             EXPECT_FALSE(s.panel->fnInitDrive());
             EXPECT_TRUE(s.panel->fnClose(false));
         },
         {"<62708>"},
         {}},
        {"mode not left, panel kept",
         {"--para-protect", "5-1"},
         false,
         {true},
         [](CPanelOnSim& s) {
             EXPECT_FALSE(s.panel->fnInitDrive());
             EXPECT_FALSE(s.panel->fnClose());
             s.panel->fnStopWorker();
         },
         {},
         {"<62708>\n<60441>"}},
    };
    for (const stCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        fnFreshSim();
        sim->ui.numbered = true;
        start(tc.args);
        if (tc.bOpen) {
            ASSERT_TRUE(sim->fnOpen());
        }
        sim->ui.messages.clear();
        sim->ui.answers = tc.answers;
        tc.act(*sim);
        EXPECT_EQ(sim->ui.messages, tc.messages) << sim->ui.messages.join('|').toStdString();
        EXPECT_EQ(sim->ui.questions, tc.questions) << sim->ui.questions.join('|').toStdString();
    }
}

// The panel's own controls and the titles of its drive work.
TEST_F(IoTestSim, ThePanelsControlsAndProgressAreInTheLanguageTablesWords) {
    sim->ui.numbered = true;
    start({"--reg", "0x0240=20"});
    ASSERT_TRUE(panel().fnInitDrive());
    EXPECT_EQ(c().fnText(ID_INERTIA_EST), "<62723>");
    EXPECT_EQ(c().fnText(ID_START), "<62720>");
    EXPECT_EQ(c().fnText(ID_ONLINE), "<62721>");
    EXPECT_EQ(c().fnText(kAlarmText[2]), "<62717>");
    EXPECT_EQ(c().fnGet(ID_AXIS_COMBO).items, QStringList(3, "<62722>"));
    const QStringList modes = c().fnGet(ID_P2_47).items;
    EXPECT_EQ(modes, (QStringList{"<201>", "<202>", "<203>"}));
    ASSERT_TRUE(panel().fnInitFinish());
    panel().fnSetWorkerState(CIoTestModel::STATE_PARK);
    sim->fnPoll();
    EXPECT_EQ(c().fnText(kServoButton[0]), "<62719>");
    // The servo switches on by its caption in the table's words.
    panel().fnServoClick(0);
    sim->fnPoll();
    EXPECT_EQ(c().fnText(kServoButton[0]), "<62718>");
    EXPECT_TRUE(panel().fnServoOnByPanel(0));
    panel().fnAxisChange(1);
    c().fnSetText(ID_DWELL, "500");
    panel().fnStartStopTest();
    sim->fnPoll();
    EXPECT_EQ(c().fnText(ID_START), "<34058>");
    panel().fnTuneCalculate();
    EXPECT_EQ(c().fnText(ID_GAIN_MAX), "<62724>");
    sim->host.bOnline = false;
    panel().fnOnTimer();
    EXPECT_EQ(c().fnText(ID_ONLINE), "<60463>");
    EXPECT_EQ(c().fnText(ID_POLL_NOTICE), "<64440>");
    sim->host.bOnline = true;
    ASSERT_TRUE(panel().fnTuneReadDrive());
    sim->ui.answers = {true};
    panel().fnTuneWrite();
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();
    QStringList titles = sim->host.titles;
    titles.removeDuplicates();
    EXPECT_EQ(titles, (QStringList{"<61242>", "<61247>", "<62714>"}));
}

} // namespace

namespace {

// The positioning test's start is done when the drive acknowledged it, even when the drive shows
// the test stopped at once (that is told, not a failure); only a start without an answer is judged
// by what the drive does, and a dwell without an answer by what the drive holds.
TEST_F(IoTestSim, AnAcknowledgedStartIsDoneAndALostOneCountsByTheDrive) {
    const struct {
        const char* name;
        QStringList args;
        QString message; // the one message shown, or empty for none
        const char* button;
        std::uint16_t dv10;
    } cases[] = {
        {"the program stops it",
         {"--keep-word", "1:10"},
         "TRUE was written into DV10.2; the drive now holds FALSE.",
         "Start",
         0x0000},
        {"the start's reply lost", {"--fault", "noreply", "--fault-match", "F50501000A"}, "", "Stop", 0x0004},
        {"the dwell's reply lost", {"--fault", "noreply", "--fault-match", "F505010004"}, "", "Stop", 0x0004},
        {"lost and not taken",
         {"--fault", "noreply", "--fault-match", "F50501000A", "--keep-word", "1:10"},
         "Starting the positioning test of axis X failed (",
         "Start",
         0x0000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        fnFreshSim();
        start(k.args);
        ASSERT_TRUE(sim->fnOpen());
        c().fnSetText(ID_DWELL, "300");
        panel().fnStartStopTest();
        if (k.message.isEmpty()) {
            EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join("|").toStdString();
        } else {
            ASSERT_EQ(sim->ui.messages.size(), 1);
            EXPECT_TRUE(sim->ui.messages[0].startsWith(k.message)) << sim->ui.messages[0].toStdString();
        }
        EXPECT_EQ(c().fnText(ID_START), k.button);
        EXPECT_EQ(sim->fnDv(4), 300);
        EXPECT_EQ(sim->fnDv(10), k.dv10);
    }
}

// A teach pulse whose clear has no answer is done when the drive holds the bit cleared.
TEST_F(IoTestSim, ATeachWhoseClearReplyIsLostCountsByTheBitTheDriveHolds) {
    // The first write of DV10 alone (the set) is answered, the later ones are carried out unanswered.
    start({"--fault", "noreply", "--fault-match", "F50501000A", "--fault-skip", "1"});
    ASSERT_TRUE(sim->fnOpen());
    panel().fnTeach(1);
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join("|").toStdString();
    EXPECT_EQ(sim->fnDv(10), 0);
}

} // namespace

namespace {

// The panel's drive commands run on its worker in the order they came. A command that has not
// started is dropped when the drive is lost (or the panel closes), all but a jog release, which
// stops the axis and is always sent after what came before it.
TEST_F(IoTestSim, QueuedCommandsRunInOrderAndOnlyAJogReleaseOutlivesADrop) {
    start();
    ASSERT_TRUE(sim->fnOpen());
    servoOn(0);
    c().fnSetText(kSpeedEdit[0], "300");
    // A command of the test's own holds the worker until the others are queued behind it.
    std::mutex gateLock;
    std::condition_variable gateOpened;
    bool bGate = false;
    std::atomic<bool> bStarted{false};
    panel().fnQueue([&] {
        bStarted = true;
        std::unique_lock<std::mutex> lock(gateLock);
        gateOpened.wait(lock, [&] { return bGate; });
    });
    ASSERT_TRUE(fnWaitUntil([&] { return bStarted.load(); }));
    const qsizetype before = sim->drive.fnRequests().size();
    panel().fnQueue([this] { panel().fnJogPress(kJogFore[0]); });
    panel().fnQueue([this] { panel().fnJogRelease(kJogFore[0]); }, CIoTestModel::ECommand::kMustSend);
    panel().fnQueue([this] { panel().fnOutputClick(0, 0); });
    panel().fnQueue([this] { panel().fnJogRelease(kJogBack[0]); }, CIoTestModel::ECommand::kMustSend);
    EXPECT_TRUE(panel().fnCommandsBusy());
    // The drive is lost: the press and the output's force are not sent, the releases are.
    panel().fnOnMessage(WM_IO_PARK, CIoTestModel::kLinkLost, 0);
    {
        std::lock_guard<std::mutex> lock(gateLock);
        bGate = true;
    }
    gateOpened.notify_all();
    ASSERT_TRUE(fnWaitUntil([&] { return !panel().fnCommandsBusy(); }));
    const QStringList sent = sim->drive.fnRequests().mid(before);
    QStringList dv0;
    for (const QString& l : sent) {
        EXPECT_FALSE(l.mid(2).startsWith("100406")) << "an output was forced: " << l.toStdString();
        if (l.mid(2).startsWith("F505010000"))
            dv0 << l.mid(12, 4);
    }
    // Both releases (DV0.3 and DV0.2 cleared), the servo bit kept; no press.
    EXPECT_EQ(dv0, QStringList({"0001", "0001"})) << sent.join(' ').toStdString();
    EXPECT_EQ(sim->fnDv(0), 0x0001);
    EXPECT_EQ(sim->fnDv(1), 0) << "the press's speed was written";

    // Without a drop the press and its release go in order, both.
    panel().fnQueue([this] { panel().fnJogPress(kJogFore[0]); });
    panel().fnQueue([this] { panel().fnJogRelease(kJogFore[0]); }, CIoTestModel::ECommand::kMustSend);
    ASSERT_TRUE(fnWaitUntil([&] { return !panel().fnCommandsBusy(); }));
    dv0.clear();
    for (const QString& l : sim->drive.fnRequests().mid(before + sent.size()))
        if (l.mid(2).startsWith("F505010000"))
            dv0 << l.mid(12, 4);
    EXPECT_EQ(dv0, QStringList({"0009", "0001"}));
    EXPECT_EQ(sim->fnDv(1), 300);
    panel().fnTakeResults();
    EXPECT_TRUE(sim->ui.messages.isEmpty()) << sim->ui.messages.join('|').toStdString();
}

// A command's failure reaches the user as its reason, on the thread that takes the results, never
// on the worker; a command that throws ends as a box, the worker going on.
TEST_F(IoTestSim, ACommandsBoxesWaitForTheWindowAndAThrowIsABox) {
    start({"--fault", "exception:4", "--fault-match", "F5050100000001"});
    ASSERT_TRUE(sim->fnOpen());
    sim->fnPoll();
    panel().fnQueue([this] { panel().fnServoClick(0); });
    panel().fnQueue([] { throw CMsgException(QStringLiteral("Comm port read Error !")); });
    ASSERT_TRUE(fnWaitUntil([&] { return !panel().fnCommandsBusy(); }));
    EXPECT_TRUE(sim->ui.messages.isEmpty());
    panel().fnTakeResults();
    ASSERT_EQ(sim->ui.messages.size(), 2) << sim->ui.messages.join('|').toStdString();
    EXPECT_TRUE(sim->ui.messages[0].startsWith("The servo of axis X could not be switched on ("))
        << sim->ui.messages[0].toStdString();
    EXPECT_EQ(sim->ui.messages[1], "Comm port read Error !");
}

} // namespace
