// A commissioning engineer's journey: online with a new machine, the commissioning panel from
// the Online menu, the axis switched on and jogged with the mouse, its gains calculated for a
// bandwidth and written into the drive, which then holds them; closing the panel leaves the
// drive's commissioning mode.

#include "app/tests/FrameTestSupport.h"

#include "ui/FrameCommands.h"
#include "foundation/tests/WaitFor.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "online/DlgIO_Test.h"
#include "online/core/IoTestIds.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

void fnShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/journeys");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

template <class W> W* fnChild(QWidget* w, int id) {
    W* c = w->findChild<W*>(QString::number(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
}

} // namespace

TEST_F(FrameTest, CommissioningJourneyJogsTheAxisAndTunesItsGains) {
    ASSERT_TRUE(fnStartSim());
    fnStart();
    CDlgIO_Test::stFnInstall();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());

    int position = 0;
    std::uint16_t modeInPanel = 0;
    QString gainShown;
    QStringList questions;
    CModalScript script;
    script.m_bPassProgress = true;
    script.fnThen([&](QWidget* w) {
        auto* panel = qobject_cast<CDlgIO_Test*>(w);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(fnWaitUntil([&] { return panel->fnIsTimerActive(); }));
        fnDevice()->fnGetCmdSet()->fnReadParas(5, 1, 1, &modeInPanel, 0);

        // Servo on, then a jog held with the mouse at 900.
        auto* servo = fnChild<QPushButton>(w, IoTest::kServoButton[0]);
        ASSERT_TRUE(fnWaitUntil([&] { return servo->text() == fnUiString(62719, "Servo Off"); }));
        QTest::mouseClick(servo, Qt::LeftButton);
        ASSERT_TRUE(fnWaitUntil([&] { return servo->text() == fnUiString(62718, "Servo On"); }));
        auto* fore = fnChild<QPushButton>(w, IoTest::kJogFore[0]);
        ASSERT_TRUE(fnWaitUntil([&] { return fore->isEnabled(); }));
        auto* speed = fnChild<QLineEdit>(w, IoTest::kSpeedEdit[0]);
        speed->clear();
        QTest::keyClicks(speed, QStringLiteral("900"));
        auto* pos = fnChild<QPushButton>(w, IoTest::ID_POSITION);
        QTest::mousePress(fore, Qt::LeftButton);
        // The axis moves while the button is held, and stops when it is let go.
        EXPECT_TRUE(fnWaitUntil([&] { return pos->text().toInt() > 0; }));
        QTest::mouseRelease(fore, Qt::LeftButton);
        // The release goes to the drive on the panel's worker; the panel takes no other click
        // until it has gone.
        ASSERT_TRUE(fnWaitUntil([&] { return !panel->fnModel().fnCommandsBusy(); }));
        std::uint16_t jog = 0xFFFF;
        ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnUploadArea(CDriveCmdSet::AREA_DV, 0, 1, &jog));
        EXPECT_EQ(jog, 0x0001) << "the jog bit is cleared on release";
        position = pos->text().toInt();

        // The gains for a bandwidth of 300, written into the drive (its questions answered yes).
        auto* bandwidth = fnChild<QLineEdit>(w, IoTest::ID_BANDWIDTH);
        bandwidth->selectAll();
        QTest::keyClicks(bandwidth, QStringLiteral("300"));
        QTest::mouseClick(fnChild<QPushButton>(w, IoTest::ID_CALCULATE), Qt::LeftButton);
        gainShown = fnChild<QLineEdit>(w, IoTest::ID_CALC_P2_00)->text();
        {
            CModalScript answers;
            answers.m_bPassProgress = true;
            for (int i = 0; i < 3; ++i)
                answers.fnAnswer(QMessageBox::Yes);
            // The click returns when the questions are answered and the drive work has ended.
            QTest::mouseClick(fnChild<QPushButton>(w, IoTest::ID_WRITE_PARAS), Qt::LeftButton);
            questions = answers.m_messages;
        }
        fnShot(w, QStringLiteral("commissioning-panel-after-tuning"));
        panel->reject();
    });
    fnCommand(ID_COMMISSIONING);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(modeInPanel, 12);
    EXPECT_GT(position, 0);
    EXPECT_EQ(gainShown, QStringLiteral("471"));
    EXPECT_EQ(questions.value(0), fnUiString(62713, "Download to Drive?"));

    // The drive holds the written gain and left its commissioning mode; the editor is still online.
    std::uint16_t p2_00 = 0, mode = 99;
    ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnReadParas(2, 0, 1, &p2_00, 0));
    EXPECT_EQ(p2_00, 471);
    ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnReadParas(5, 1, 1, &mode, 0));
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(fnOnline());
    CMainFrame::stFnSetCommissioningPanel({});
}
