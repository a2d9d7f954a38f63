// The commissioning panel's window against the drive simulator: real widgets, real mouse events.
#include "online/DlgIO_Test.h"
#include "online/core/tests/IoTestSupport.h"

#include "app/tests/TestApp.h"
#include "foundation/UiText.h"
#include "foundation/tests/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace IoTest;

namespace {

class DlgIO_TestTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnTestApp();
        fnInitAxisTuneDefaults();
    }
    void start(const QStringList& args = {}) {
        ASSERT_TRUE(drive.fnStart(85, args)) << "drivesim did not start";
    }
    void TearDown() override {
        dialog.reset();
        CComPortPaths::stFnClearOverrides();
        fnInitAxisTuneDefaults();
    }
    static void fnSaveShot(QWidget* w, const char* name) {
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/online");
        QDir().mkpath(folder);
        w->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
    template <typename T> T* child(int id) {
        T* c = dialog->findChild<T*>(QString::number(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    CSimDriveLink drive;
    CFlagHost host;
    CRecordingUi ui;
    std::unique_ptr<CDlgIO_Test> dialog;
};

TEST_F(DlgIO_TestTest, JogButtonHeldWithTheMouseMovesTheAxisUntilReleased) {
    start();
    dialog = std::make_unique<CDlgIO_Test>(&drive.device, &host);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(fnWaitUntil([&] { return dialog->fnIsTimerActive(); }));
    EXPECT_EQ(drive.fnReg(0x0502), 12);
    EXPECT_EQ(child<QLineEdit>(kSpeedEdit[0])->text(), "0");
    EXPECT_EQ(child<QComboBox>(ID_AXIS_COMBO)->currentText(), "X Axis");

    // The poller captions the servo buttons; a click switches the servo of axis X on.
    auto* servo = child<QPushButton>(kServoButton[0]);
    ASSERT_TRUE(fnWaitUntil([&] { return servo->text() == fnUiString(62719, "Servo Off"); }));
    QTest::mouseClick(servo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return servo->text() == fnUiString(62718, "Servo On"); }));
    // The timer enables the jog buttons of a switched-on axis.
    auto* fore = child<QPushButton>(kJogFore[0]);
    ASSERT_TRUE(fnWaitUntil([&] { return fore->isEnabled(); }));

    auto* speed = child<QLineEdit>(kSpeedEdit[0]);
    speed->clear();
    QTest::keyClicks(speed, "900");
    QTest::mousePress(fore, Qt::LeftButton);
    std::uint16_t dv[3] = {};
    ASSERT_TRUE(fnWaitUntil(
        [&] { return drive.cmd.fnUploadArea(CDriveCmdSet::AREA_DV, 0, 3, dv) && dv[0] == 0x0009; }));
    EXPECT_EQ(dv[1], 900);
    ASSERT_TRUE(fnWaitUntil([&] { return child<QLineEdit>(ID_JOG_SPEED)->text() == "900"; }));
    QTest::mouseRelease(fore, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil(
        [&] { return drive.cmd.fnUploadArea(CDriveCmdSet::AREA_DV, 0, 1, dv) && dv[0] == 0x0001; }));
    auto* position = child<QPushButton>(ID_POSITION);
    ASSERT_TRUE(fnWaitUntil([&] { return position->text().toInt() > 0; }));
    fnSaveShot(dialog.get(), "commissioning-panel");

    // The gain calculation from the keyboard and the button.
    auto* bandwidth = child<QLineEdit>(ID_BANDWIDTH);
    bandwidth->selectAll();
    QTest::keyClicks(bandwidth, "300");
    QTest::mouseClick(child<QPushButton>(ID_CALCULATE), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(ID_CALC_P2_00)->text(), "471");
    EXPECT_EQ(child<QComboBox>(ID_CALC_P2_49)->currentIndex(), 2);
    EXPECT_EQ(child<QLabel>(ID_GAIN_MAX)->text(), "max=511)");

    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(drive.fnReg(0x0502), 0);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
}

// The servo switched on with the panel's button goes off when the panel goes: by Escape, and when
// the window is destroyed without being closed (its frame went).
TEST_F(DlgIO_TestTest, EscapeAndADestroyedPanelSwitchTheServoOff) {
    start();
    for (const bool bEscape : {true, false}) {
        SCOPED_TRACE(bEscape ? "Escape" : "destroyed");
        dialog = std::make_unique<CDlgIO_Test>(&drive.device, &host);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->fnIsTimerActive(); }, 5000));
        auto* servo = child<QPushButton>(kServoButton[0]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return servo->text() == fnUiString(62719, "Servo Off"); }, 5000));
        QTest::mouseClick(servo, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return servo->text() == fnUiString(62718, "Servo On"); }, 5000));
        std::uint16_t dv0 = 0;
        ASSERT_TRUE(drive.cmd.fnUploadArea(CDriveCmdSet::AREA_DV, 0, 1, &dv0));
        ASSERT_EQ(dv0 & 1, 1);
        if (bEscape) {
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            EXPECT_FALSE(dialog->isVisible());
        }
        dialog.reset();
        ASSERT_TRUE(drive.cmd.fnUploadArea(CDriveCmdSet::AREA_DV, 0, 1, &dv0));
        EXPECT_EQ(dv0 & 1, 0) << "the servo stays on";
        EXPECT_EQ(drive.fnReg(0x0502), 0);
    }
}

// A drive that will not leave the mode keeps the panel open while the user wants it.
TEST_F(DlgIO_TestTest, PanelStaysOpenWhenTheModeCannotBeLeft) {
    start();
    dialog = std::make_unique<CDlgIO_Test>(&drive.device, &host);
    dialog->show();
    ASSERT_TRUE(fnWaitUntil([&] { return dialog->fnIsTimerActive(); }));
    // The port is gone: nothing reaches the drive any more.
    drive.link.fnClose(false);
    ui.answers = {true};
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(ui.questions[0].startsWith("Could not leave commissioning mode"));
    EXPECT_TRUE(dialog->fnIsTimerActive());
    ui.answers = {false};
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
}

// A smoothing constant that cannot be read ends the opening: no lamps, no timer, no polling.
TEST_F(DlgIO_TestTest, FailedOpeningLeavesThePanelWithoutLampsOrTimer) {
    start({"--fault", "exception:2", "--fault-function", "3"});
    dialog = std::make_unique<CDlgIO_Test>(&drive.device, &host);
    dialog->show();
    EXPECT_FALSE(dialog->fnInitialise());
    EXPECT_FALSE(dialog->fnIsTimerActive());
    EXPECT_FALSE(child<QWidget>(ID_LAMP_BG)->isVisible());
    EXPECT_FALSE(child<QWidget>(fnOffLamp(0, 0))->isVisible());
    EXPECT_EQ(dialog->fnModel().fnWorkerState(), CIoTestModel::STATE_PARK);
    fnSaveShot(dialog.get(), "commissioning-panel-failed-opening");
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
}

// A forced-output mode the drive refuses says so, and the box and the output buttons show what the
// drive holds: no axis in the mode, no output to force.
TEST_F(DlgIO_TestTest, RefusedForcedOutputsLeaveTheBoxAsTheDriveHoldsIt) {
    // Axis X refuses the forced-output code.
    start({"--fault", "exception:4", "--fault-match", "0602100D0F"});
    dialog = std::make_unique<CDlgIO_Test>(&drive.device, &host);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_TRUE(fnWaitUntil([&] { return dialog->fnIsTimerActive(); }));
    auto* force = child<QCheckBox>(ID_FORCE_DO);
    ASSERT_TRUE(fnWaitUntil([&] { return force->isEnabled(); }));
    QTest::mouseClick(force, Qt::LeftButton, {}, QPoint(8, force->height() / 2));
    ASSERT_TRUE(fnWaitUntil([&] { return !ui.messages.isEmpty(); }));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("Write 0x208 D0F Fail!\nAxis X: ")) << ui.messages[0].toStdString();
    ASSERT_TRUE(fnWaitUntil([&] { return !force->isChecked(); }));
    auto* output = child<QPushButton>(fnOutputButton(0, 0));
    // The panel's timer keeps the outputs disabled.
    auto* timer = dialog->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    QSignalSpy tick(timer, &QTimer::timeout);
    ASSERT_TRUE(tick.wait(5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(output->isEnabled());
    EXPECT_FALSE(force->isChecked());
    ui.messages.clear();
    dialog->reject();
}

// The longest time the window's thread went without handling its events, as a timer of its own
// sees it.
class CGapMeter {
public:
    CGapMeter() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_nLongest = std::max(m_nLongest, now - m_nLast);
            m_nLast = now;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 fnLongest() const { return std::max(m_nLongest, m_clock.elapsed() - m_nLast); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nLast = 0;
    qint64 m_nLongest = 0;
};

// How long the drive keeps a stalled reply back (well beyond the link's bound for a request, 2.3 s,
// so that the request fails with the link's reason after the drive took it even when a loaded
// machine wakes the link late), and the longest gap the window may show meanwhile, with room for
// a loaded machine.
constexpr int kStallMs = 3500;
constexpr qint64 kGapMs = 1500;

class DlgIO_TestStall : public DlgIO_TestTest {
protected:
    // The panel open on a drive that answers the DV0 writes of `value` kStallMs late.
    void open(const char* value) {
        start({"--fault", QStringLiteral("slow:%1").arg(kStallMs), "--fault-match",
               QStringLiteral("F505010000%1").arg(QLatin1String(value))});
        openPanel();
    }
    // The panel open on the started drive, its servo button captioned.
    void openPanel() {
        dialog = std::make_unique<CDlgIO_Test>(&drive.device, &host);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        ASSERT_TRUE(fnWaitUntil([&] { return dialog->fnIsTimerActive(); }));
        servo = child<QPushButton>(kServoButton[0]);
        ASSERT_TRUE(fnWaitUntil([&] { return servo->text() == fnUiString(62719, "Servo Off"); }));
    }
    std::uint16_t dv0() {
        std::uint16_t w = 0xFFFF;
        EXPECT_TRUE(drive.cmd.fnUploadArea(CDriveCmdSet::AREA_DV, 0, 1, &w));
        return w;
    }
    // The one box, a failure of the stalled request in the link's words.
    void expectStallBox(const char* start) {
        ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join('|').toStdString();
        EXPECT_TRUE(
            ui.messages[0].startsWith(QLatin1String(start) + QStringLiteral(" (Comm port read Error !")))
            << ui.messages[0].toStdString();
    }
    // The values written into DV0, in the order the drive took them.
    QStringList dv0Writes() const {
        QStringList out;
        for (const QString& l : drive.fnRequests(QStringLiteral("F5")))
            if (l.mid(2).startsWith(QLatin1String("F505010000")))
                out << l.mid(12, 4);
        return out;
    }
    void closeWhileWaiting(bool bDestroy);
    // The servo of axis X switched on from the panel; its forward jog button once it takes a press.
    void servoOnForJog(QPushButton*& fore) {
        QTest::mouseClick(servo, Qt::LeftButton);
        ASSERT_TRUE(fnWaitUntil([&] { return servo->text() == fnUiString(62718, "Servo On"); }));
        fore = child<QPushButton>(kJogFore[0]);
        ASSERT_TRUE(fnWaitUntil([&] { return fore->isEnabled(); }));
    }
    QPushButton* servo = nullptr;
};

// A click on a drive that stalls: the window goes on answering while the link waits, the failure
// reaches the user as the link's reason, and the write was sent once.
TEST_F(DlgIO_TestStall, AClickOnAStallingDriveLeavesTheWindowAnswering) {
    open("0001");
    CGapMeter gaps;
    QTest::mouseClick(servo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return !dialog->fnModel().fnCommandsBusy(); }));
    EXPECT_LT(gaps.fnLongest(), kGapMs);
    expectStallBox("The servo of axis X could not be switched on");
    EXPECT_EQ(dv0() & 1, 1);
    EXPECT_EQ(dv0Writes(), QStringList({"0001"}));
    ui.messages.clear();
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
}

// A jog press whose write is held back by the drive and its release: both reach the drive, the
// release after the press, and the axis stops; the window answers throughout.
TEST_F(DlgIO_TestStall, AJogReleaseFollowsItsDelayedPressToTheDrive) {
    open("0009");
    QPushButton* fore = nullptr;
    ASSERT_NO_FATAL_FAILURE(servoOnForJog(fore));
    CGapMeter gaps;
    QTest::mousePress(fore, Qt::LeftButton);
    QTest::mouseRelease(fore, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return dv0Writes().size() >= 3 && !dialog->fnModel().fnCommandsBusy(); }));
    EXPECT_LT(gaps.fnLongest(), kGapMs);
    EXPECT_EQ(dv0Writes(), QStringList({"0001", "0009", "0001"}));
    EXPECT_EQ(dv0(), 0x0001);
    expectStallBox("The jog of axis X could not be started");
    ui.messages.clear();
    dialog->reject();
}

// A drive that stops answering for a while during a jog: the poller parks and the panel says so in
// its line, naming its Online button. The servo button of the jogged axis stays enabled (the timer
// enables it while the device is online), and once the drive answers again a click switches the
// servo off in the drive, the poller still parked.
TEST_F(DlgIO_TestStall, AfterAStallDuringAJogTheServoButtonSwitchesTheServoOff) {
    start();
    openPanel();
    QPushButton* fore = nullptr;
    ASSERT_NO_FATAL_FAILURE(servoOnForJog(fore));
    auto* notice = child<QLabel>(ID_POLL_NOTICE);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().isEmpty());
    QTest::mousePress(fore, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return dv0Writes().contains("0009"); }));
    // The drive stops while the axis jogs: the poller's reads fail and it parks.
    ASSERT_TRUE(drive.sim.fnPause());
    CIoTestModel& model = dialog->fnModel();
    const bool bParked = fnWaitUntil(
        [&] { return model.fnWorkerState() == CIoTestModel::STATE_PARK && !notice->text().isEmpty(); });
    drive.sim.fnResume();
    ASSERT_TRUE(bParked);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->text().contains('\n')) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains(child<QPushButton>(IoTest::ID_ONLINE)->text()))
        << notice->text().toStdString();
    // The servo captions drop with the lamps: no button shows a state the panel no longer reads,
    // and a click on any of them switches off.
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(child<QPushButton>(kServoButton[a])->text().toStdString(), "") << a;
    // The release stops the axis.
    QTest::mouseRelease(fore, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return !model.fnCommandsBusy() && dv0Writes().endsWith("0001"); }));
    ASSERT_TRUE(drive.cmd.fnIsServoOn(0));
    // The timer has run since: the servo button is as it enables it.
    auto* timer = dialog->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    QSignalSpy tick(timer, &QTimer::timeout);
    ASSERT_TRUE(tick.wait(5000));
    QCoreApplication::processEvents();
    ASSERT_TRUE(servo->isEnabled());
    QTest::mouseClick(servo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return dv0Writes().endsWith("0000") && !model.fnCommandsBusy(); }));
    EXPECT_EQ(dv0(), 0);
    EXPECT_FALSE(drive.cmd.fnIsServoOn(0));
    EXPECT_FALSE(model.fnServoOnByPanel(0));
    // The poller is still parked and its line still says so.
    EXPECT_EQ(model.fnWorkerState(), CIoTestModel::STATE_PARK);
    EXPECT_FALSE(notice->text().isEmpty());
    fnSaveShot(dialog.get(), "commissioning-panel-stopped-reading");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
}

// The panel closed while a command waits for the drive: it closes once the drive has answered (the
// window answering meanwhile), the jog release still goes out and a click queued behind it does
// not, the servo the panel switched on goes off and the drive leaves its commissioning mode; a
// panel destroyed meanwhile does the same.
TEST_F(DlgIO_TestStall, ClosingWhileACommandWaitsForTheDriveEndsCleanly) {
    closeWhileWaiting(false);
}

TEST_F(DlgIO_TestStall, DestroyingWhileACommandWaitsForTheDriveEndsCleanly) {
    closeWhileWaiting(true);
}

void DlgIO_TestStall::closeWhileWaiting(bool bDestroy) {
    open("0009");
    QPushButton* fore = nullptr;
    ASSERT_NO_FATAL_FAILURE(servoOnForJog(fore));
    CGapMeter gaps;
    QTest::mousePress(fore, Qt::LeftButton);
    QTest::mouseRelease(fore, Qt::LeftButton);
    // The press has reached the drive, whose reply is held back.
    ASSERT_TRUE(fnWaitUntil([&] { return dv0Writes().contains("0009"); }));
    // The direction of axis Y, asked for behind the release: dropped by the close.
    auto* reverse = child<QCheckBox>(kReverseBox[1]);
    QTest::mouseClick(reverse, Qt::LeftButton, {}, QPoint(8, reverse->height() / 2));
    if (bDestroy) {
        dialog.reset();
    } else {
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << "closed before the drive answered";
        ASSERT_TRUE(fnWaitUntil([&] { return !dialog->isVisible(); }));
        EXPECT_LT(gaps.fnLongest(), kGapMs);
        dialog.reset();
    }
    EXPECT_EQ(dv0Writes(), QStringList({"0001", "0009", "0001", "0000"}));
    EXPECT_EQ(dv0(), 0);
    EXPECT_EQ(drive.fnReg(0x0502), 0);
    expectStallBox("The jog of axis X could not be started");
}

} // namespace
