// The frame against the drive simulator: the online switch, the enable rules in the three states,
// the poller, the fatal port event, the failed probes, the download's drive work.
#include "foundation/UiText.h"
#include "app/MainFrame.h"
#include "app/OutputPane.h"
#include "ui/core/LangMgr.h"
#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"
#include "taskmgr/CfgExchange.h"
#include "link/ModbusMaster.h"
#include "foundation/Clock.h"
#include "foundation/MsgException.h"
#include "link/HCT_COMM_BASE.h"
#include "app/DlgNotify.h"
#include "app/DlgCommSet.h"
#include "app/DlgMachineKey.h"
#include "app/StaticText.h"
#include "monitor/TransData.h"
#include "ui/BaseDoc.h"

#include "FrameTestSupport.h"
#include "LoopGaps.h"
#include "foundation/tests/WaitFor.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <array>
#include <vector>

namespace {

// Calls back when a widget of the given name is shown.
class CShowSpy : public QObject {
public:
    CShowSpy(QString name, std::function<void()> seen) : m_name(std::move(name)), m_seen(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    ~CShowSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == m_name)
            m_seen();
        return false;
    }

private:
    QString m_name;
    std::function<void()> m_seen;
};

struct stRule {
    int command;
    bool noProject;
    bool offline;
    bool online;
};

// Enable rules: no project, a project offline, the same project online (program stopped, the
// project needs no build, the model without the burn command).
constexpr stRule kRules[] = {
    {ID_COMPILE, false, true, true},
    {ID_SEARCH, true, true, true},
    {ID_LINK_SETTINGS, true, true, true},
    // Nothing to download before a build has succeeded in this session.
    {ID_DOWNLOAD, false, false, false},
    {ID_RUN_STOP, false, false, true},
    {ID_LADDER_MONITOR, false, false, false},
    // The image transfer dialog opens with a device (the only way to open image files by hand).
    {ID_READ_IMAGE, false, true, true},
    {ID_WRITE_IMAGE, false, true, true},
    {ID_MACHINE_KEY, false, true, true},
    {ID_OPTIONS, true, true, true},
    {ID_ONLINE, false, true, true},
    {ID_DEBUG_MODE, false, true, true},
    {ID_COMPARE, false, false, true},
    {ID_BURN_Q7, false, false, false},
    {ID_VIEW_OUTPUT, true, true, true},
    {ID_DEFAULT_LAYOUT, true, true, true},
    {ID_LANG_CHT, true, true, true},
    {ID_PROJECT_PASSWORD, false, true, true},
    {ID_TWXNET_STATION, false, false, true},
};

} // namespace

TEST_F(FrameTest, EnableRulesOnlineStatusThePollerAndPullingTheDriveAway) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    auto check = [&](const char* state, bool stRule::*column) {
        frame.fnUpdateCommands();
        for (const stRule& r : kRules)
            EXPECT_EQ(fnAction(r.command)->isEnabled(), r.*column) << state << " command " << r.command;
    };
    check("no project", &stRule::noProject);
    EXPECT_FALSE(fnAction(ID_ONLINE)->isChecked());

    fnNewProject();
    check("offline", &stRule::offline);
    EXPECT_FALSE(fnAction(ID_ONLINE)->isChecked());
    // A project that needs a build has neither download nor compare.
    m_app->fnGetProject()->fnSetNeedCompile(true);
    frame.fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_DOWNLOAD)->isEnabled());
    m_app->fnGetProject()->fnSetNeedCompile(false);

    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    EXPECT_FALSE(m_app->fnGetProject()->fnNeedsCompile());
    EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed);
    check("online", &stRule::online);
    EXPECT_TRUE(fnAction(ID_ONLINE)->isChecked());
    EXPECT_EQ(fnStatus(CMainFrame::kStatusPort), fnUiString(62781, "COM%1,Station:%2").arg(4).arg(1));
    EXPECT_EQ(fnStatus(CMainFrame::kStatusRun), QStringLiteral("STOP"));

    // Run: the drive's P5-01 follows, the run flag and the ladder monitor with it; the poller
    // walks the tasks from 1 on.
    std::vector<int> tasks;
    CDriveCmdSet::stFnPollTask() = 0;
    QObject::connect(&frame, &CMainFrame::scanTimesChanged, &frame, [&](int task) { tasks.push_back(task); });
    fnCommand(ID_RUN_STOP);
    frame.fnUpdateCommands();
    EXPECT_TRUE(fnAction(ID_RUN_STOP)->isChecked());
    EXPECT_TRUE(fnAction(ID_LADDER_MONITOR)->isEnabled());
    EXPECT_EQ(fnStatus(CMainFrame::kStatusRun), QStringLiteral("RUN"));
    EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsPolling());
    ASSERT_TRUE(fnWaitUntil([&] { return tasks.size() >= 6; }));
    EXPECT_EQ(std::vector<int>(tasks.begin(), tasks.begin() + 6), (std::vector<int>{1, 2, 3, 4, 0, 1}));
    std::uint16_t p501 = 0;
    ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnReadP5_01(p501));
    EXPECT_EQ(p501, CDriveCmdSet::RUN_RUN);

    // The drive goes away with its port: the next poll fails and the frame goes offline by itself,
    // and says so in the output list and, in short with the whole text as its tip, in the status
    // bar.
    ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive());
    ASSERT_TRUE(fnWaitUntil([&] { return frame.statusBar()->toolTip().startsWith("The port failed"); }))
        << frame.statusBar()->toolTip().toStdString();
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Offline: the port failed"));
    EXPECT_TRUE(frame.fnGetOutputList()->fnCopyText().contains(frame.statusBar()->toolTip()));
    frame.fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_ONLINE)->isChecked());
    EXPECT_FALSE(fnAction(ID_RUN_STOP)->isEnabled());
    EXPECT_EQ(fnStatus(CMainFrame::kStatusRun), QString());
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
}

// A drive that answers the probe and its identity but refuses a version read (with an exception,
// on every try) is online all the same: the identity refresh of going online throws nothing
// through the menu command.
TEST_F(FrameTest, GoingOnlineWithADriveThatRefusesAVersionReadStaysAlive) {
    const struct {
        const char* name;
        const char* match;
    } cases[] = {{"main version", "0300000001"}, {"sub version", "0305000002"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim({QStringLiteral("--fault"), QStringLiteral("exception:4"),
                                QStringLiteral("--fault-match"), QString::fromLatin1(c.match)}));
        fnStart();
        fnNewProject();
        fnCommand(ID_ONLINE);
        EXPECT_TRUE(fnOnline());
        fnCommand(ID_ONLINE);
        EXPECT_FALSE(fnOnline());
    }
}

TEST_F(FrameTest, AFailedProbeSearchesFirstAndReportsTheSecondFailure) {
    // The drive does not answer register reads, so P3-00 never comes back.
    ASSERT_TRUE(
        fnStartSim({QStringLiteral("--fault"), QStringLiteral("noreply"), QStringLiteral("--fault-function"),
                    QStringLiteral("3"), QStringLiteral("--fault-count"), QStringLiteral("1000")}));
    fnStart();
    fnNewProject();
    QList<bool>& searches = fnRefuseLinkSettings();
    CModalScript script;
    fnCommand(ID_ONLINE);
    EXPECT_EQ(searches, QList<bool>{true});
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fnOnline());

    script.fnAnswer(QMessageBox::Ok);
    fnCommand(ID_ONLINE);
    EXPECT_EQ(script.m_messages, QStringList{fnUiString(62778, "Communication:0x300 error!")});
    EXPECT_EQ(searches, QList<bool>{true});
    EXPECT_FALSE(fnOnline());
}

// The station in the settings does not answer, the search finds the drive at station 1: the
// frame names it and asks. Yes goes online to it and keeps it in the profile; No stays offline
// with the settings as they were.
TEST_F(FrameTest, TheSearchAsksBeforeGoingOnlineToAnotherStation) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    const QString portText = QStringLiteral("COM%1 (%2)").arg(kPort).arg(m_sim.fnPath());
    const QString question =
        QStringLiteral("No drive answers as station 5 on %1. The drive found there answers as "
                       "station 1.\nUse station 1?")
            .arg(portText);
    for (const bool bYes : {true, false}) {
        SCOPED_TRACE(bYes ? "Yes" : "No");
        fnDevice()->fnSetStationNo(5);
        ASSERT_EQ(CProfile().value(QStringLiteral("CHCT_COMM/Station")).toString(), QStringLiteral("5"));
        CModalScript script;
        // The link settings dialog searches by itself and asks while it stands open under the
        // question (the question may come before the script has seen the dialog).
        script.m_passBy = [](QWidget* w) { return qobject_cast<CDlgCommSet*>(w) != nullptr; };
        bool bAskedFromTheDialog = false;
        script.fnThen([&](QWidget* w) {
            for (QWidget* top : QApplication::topLevelWidgets())
                bAskedFromTheDialog =
                    bAskedFromTheDialog || (qobject_cast<CDlgCommSet*>(top) && top->isVisible());
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            script.m_messages << box->text();
            QTest::mouseClick(box->button(bYes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        });
        fnCommand(ID_ONLINE);
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(bAskedFromTheDialog);
        EXPECT_EQ(script.m_messages, QStringList{question});
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(fnOnline(), bYes);
        EXPECT_EQ(CProfile().value(QStringLiteral("CHCT_COMM/Station")).toString(), bYes ? "1" : "5");
        EXPECT_EQ(fnDevice()->fnGetStationNo(), bYes ? 1 : 5);
        EXPECT_EQ(CProfile().value(QStringLiteral("CHCT_COMM/ComPortSel")).toInt(), kPort);
        if (bYes) {
            EXPECT_EQ(fnStatus(CMainFrame::kStatusPort), fnUiString(62781, "COM%1,Station:%2").arg(4).arg(1));
            // Offline again for the other answer.
            fnCommand(ID_ONLINE);
            ASSERT_FALSE(fnOnline());
        } else {
            const QString reason = fnUiString(62786, "no drive answered on COM%1 (%2) as station %3");
            EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith(
                fnUiString(34048, "Not online: %1").arg(reason.section(QStringLiteral("%1"), 0, 0))))
                << frame.statusBar()->currentMessage().toStdString();
        }
    }
}

TEST_F(FrameTest, APortThatDoesNotOpenAsksForTheSettingsAndTheirOkTriesAgain) {
    ASSERT_TRUE(fnStartSim());
    fnStart();
    fnNewProject();
    CProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), 9);
    CComPortPaths::stFnSetPath(9, m_profile.filePath(QStringLiteral("no-such-port")));
    bool bAccept = false;
    int calls = 0;
    CMainFrame::stFnSetCommSetDialog([&](QWidget*, CDeviceBase&, bool bSearch, QString& station) {
        ++calls;
        EXPECT_FALSE(bSearch);
        if (!bAccept)
            return false;
        // The user picks the drive's port.
        CProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), kPort);
        station = QStringLiteral("1");
        return true;
    });
    CModalScript script;
    fnCommand(ID_ONLINE);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fnOnline());
    EXPECT_TRUE(script.m_unexpected.isEmpty());

    bAccept = true;
    fnCommand(ID_ONLINE);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(fnOnline());
    EXPECT_EQ(fnStatus(CMainFrame::kStatusPort), fnUiString(62781, "COM%1,Station:%2").arg(4).arg(1));
    fnCommand(ID_ONLINE);
    EXPECT_FALSE(fnOnline());
}

// A drive lost during a download: one that stops answering (stopped where it is, as a pulled
// cable leaves it) and one whose port goes (the simulator ended). Each ends the download offline
// with its own words, whichever the link notices first.
class FrameDownloadLossTest : public FrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameDownloadLossTest, DownloadRunsOffTheWindowAndLosingTheDriveEndsItOfflineWithItsReason) {
    const bool bPortGoes = GetParam();
    // Paced at 19200 bit/s the download's words take long enough to pull the drive away.
    ASSERT_TRUE(fnStartSim({QStringLiteral("--pace"), QStringLiteral("--baud"), QStringLiteral("2"),
                            QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CProfile().setValue(QStringLiteral("CHCT_COMM/BaudSel"), 2);
    CManualClock clock;
    IClock* pPrevClock = fnSetClock(&clock);
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnCommand(ID_COMPILE);
    ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile());
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    COutputList* out = frame.fnGetOutputList();
    out->fnClear();
    bool bResponsive = false;
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        // The progress dialog is up while the window keeps handling events and its commands wait.
        auto* progress = qobject_cast<QProgressDialog*>(w);
        ASSERT_NE(progress, nullptr);
        // It is titled and labelled with the command's words from the language tables.
        const QString words = fnMenuWords(fnAction(ID_DOWNLOAD)->text());
        EXPECT_FALSE(words.isEmpty());
        EXPECT_EQ(progress->windowTitle(), words);
        EXPECT_EQ(progress->labelText(), words);
        frame.fnUpdateCommands();
        EXPECT_FALSE(fnAction(ID_ONLINE)->isEnabled());
        EXPECT_FALSE(fnAction(ID_COMPARE)->isEnabled());
        bResponsive = true;
        if (bPortGoes)
            m_sim.fnStop();
        else
            ASSERT_TRUE(m_sim.fnPause());
    });
    // The download's failure message.
    script.fnAnswer(QMessageBox::Ok);
    fnCommand(ID_DOWNLOAD);
    EXPECT_TRUE(bResponsive);
    ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline(); }));
    ASSERT_EQ(script.m_messages.size(), 1);
    EXPECT_FALSE(script.m_messages.first().isEmpty());
    // The failure is in the output pane and nothing says the download was done.
    EXPECT_TRUE(out->fnCopyText().contains(script.m_messages.first())) << out->fnCopyText().toStdString();
    EXPECT_FALSE(out->fnCopyText().contains(fnUiString(62093, "Download completely.")))
        << out->fnCopyText().toStdString();
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched());
    frame.fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_ONLINE)->isChecked());
    // The status bar no longer says "Online", and the output list says why the drive was lost.
    EXPECT_FALSE(frame.statusBar()->currentMessage().startsWith(QStringLiteral("Online")))
        << frame.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith(QStringLiteral("Offline")))
        << frame.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(fnStatus(CMainFrame::kStatusFirmware), QString());
    const QString reason =
        bPortGoes ? QStringLiteral("The port failed") : QStringLiteral("The drive stopped answering");
    EXPECT_TRUE(out->fnCopyText().contains(reason)) << out->fnCopyText().toStdString();
    EXPECT_TRUE(frame.statusBar()->currentMessage().contains(bPortGoes ? QStringLiteral("port")
                                                                       : QStringLiteral("stopped answering")))
        << frame.statusBar()->currentMessage().toStdString();
    fnSetClock(pPrevClock);
}

INSTANTIATE_TEST_SUITE_P(Loss, FrameDownloadLossTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "PortGoes" : "DriveStops");
                         });

TEST_F(FrameTest, ScreenshotsOnlineWithAProjectInEachLanguage) {
    // Chinese texts need a font that has them; without one the pictures would show boxes.
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty());
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty());
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    frame.fnGetOutputList()->fnAddLine(QStringLiteral("Online: COM4, station 1"), false);
    const struct {
        int command;
        const char* name;
        QFontDatabase::WritingSystem script;
        const char* stopped;
    } langs[] = {
        {ID_LANG_ENG, "main-frame-online-en", QFontDatabase::Latin, "STOP"},
        {ID_LANG_CHT, "main-frame-online-cht", QFontDatabase::TraditionalChinese, "停止"},
        {ID_LANG_CHS, "main-frame-online-chs", QFontDatabase::SimplifiedChinese, "停止"},
    };
    for (const auto& l : langs) {
        fnCommand(l.command);
        frame.fnUpdateCommands();
        // Every caption of the language is covered by a font of its script.
        const QString caption = frame.fnGetPane(CMainFrame::PANE_OUTPUT)->windowTitle();
        bool covered = false;
        for (const QString& family : QFontDatabase::families(l.script)) {
            const QFontMetrics m{QFont(family)};
            bool all = true;
            for (QChar ch : caption)
                all = all && m.inFont(ch);
            covered = covered || all;
        }
        EXPECT_TRUE(covered) << caption.toStdString();
        // The status bar's port follows the switch as a fresh start in the language shows it.
        EXPECT_EQ(fnStatus(CMainFrame::kStatusPort).toStdString(),
                  fnUiString(62781, "COM%1,Station:%2").arg(4).arg(1).toStdString())
            << l.name;
        // So does the program's state, in the words of the language.
        EXPECT_EQ(fnStatus(CMainFrame::kStatusRun).toStdString(), l.stopped) << l.name;
        // The bars lay their new texts out before the picture.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        fnSaveFrameShot(&frame, QString::fromLatin1(l.name));
    }
    fnCommand(ID_LANG_ENG);
}

// Another program of the same user asks for a port: a second Movik for another port leaves the
// frame online without a word; for the frame's port (or the drive configuration tool, which
// names none) the frame lets go before the call returns and says in the output pane why it is
// offline.
TEST_F(FrameTest, AnotherProgramAskingForThePortTakesTheFrameOffline) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    CDlgNotify other(nullptr, CMainFrame::stFnGetNotifyFolder());
    ASSERT_TRUE(other.fnListen());
    CPeerProcess otherDrive;
    ASSERT_TRUE(otherDrive.fnStartSim({}));
    COutputList* out = frame.fnGetOutputList();
    const QString taken =
        QStringLiteral("Another program took COM4 (%1). Movik is offline; the values shown are the last "
                       "ones read, not current.")
            .arg(m_sim.fnPath());
    const struct {
        const char* name;
        std::function<int()> ask;
        bool bReleased;
    } cases[] = {
        {"a Movik for another port", [&] { return other.fnAskOthersToReleasePort(otherDrive.fnPath()); },
         false},
        {"a Movik for this port", [&] { return other.fnAskOthersToReleasePort(m_sim.fnPath()); }, true},
        {"the drive configuration tool", [&] { return other.fnSendToOthers(CDlgNotify::CODE_RELEASE_PORT); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!fnOnline())
            fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        auto* link = dynamic_cast<CHCT_COMM_BASE*>(fnDevice()->fnGetLink());
        ASSERT_NE(link, nullptr);
        out->fnClear();
        // The call returns once this frame has handled the request.
        EXPECT_EQ(c.ask(), 1);
        EXPECT_EQ(fnOnline(), !c.bReleased);
        EXPECT_EQ(link->fnIsOpen(), !c.bReleased);
        frame.fnUpdateCommands();
        EXPECT_EQ(fnAction(ID_ONLINE)->isChecked(), !c.bReleased);
        EXPECT_EQ(out->fnCopyText(), c.bReleased ? taken + QStringLiteral("\r\n") : QString());
        if (c.bReleased) {
            EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Offline"));
            EXPECT_EQ(frame.statusBar()->toolTip(), taken);
        }
    }
    // Going online again asks the other program in turn, for this port.
    QStringList asked;
    QObject::connect(&other, &CDlgNotify::releasePortRequested, &other,
                     [&](const QString& port) { asked << port; });
    fnCommand(ID_ONLINE);
    EXPECT_EQ(asked, QStringList{m_sim.fnPath()});
    EXPECT_TRUE(fnOnline());
    // Going offline asks nobody.
    fnCommand(ID_ONLINE);
    EXPECT_FALSE(fnOnline());
    EXPECT_EQ(asked.size(), 1);
}

// The message of a frame that gave its port up, in each language.
TEST_F(FrameTest, TheFrameThatGivesItsPortUpSaysSoInEachLanguage) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    CDlgNotify other(nullptr, CMainFrame::stFnGetNotifyFolder());
    ASSERT_TRUE(other.fnListen());
    const struct {
        int command;
        const char* start;
    } langs[] = {{ID_LANG_ENG, "Another program took COM4 ("},
                 {ID_LANG_CHT, "另一個程式取用了 COM4 ("},
                 {ID_LANG_CHS, "另一个程序取用了 COM4 ("}};
    for (const auto& l : langs) {
        SCOPED_TRACE(l.start);
        fnCommand(l.command);
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        EXPECT_EQ(other.fnAskOthersToReleasePort(m_sim.fnPath()), 1);
        EXPECT_FALSE(fnOnline());
        COutputList* out = frame.fnGetOutputList();
        const QString line = out->fnGetLine(out->fnGetCount() - 1);
        EXPECT_TRUE(line.startsWith(QString::fromUtf8(l.start))) << line.toStdString();
        EXPECT_TRUE(line.contains(m_sim.fnPath())) << line.toStdString();
    }
    fnCommand(ID_LANG_ENG);
}

TEST_F(FrameTest, LinkSettingsFromTheMenuOpensTheDialogAndCancelChangesNothing) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    const QString before = fnStatus(CMainFrame::kStatusPort);
    QString title;
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        title = w->metaObject()->className();
        qobject_cast<QDialog*>(w)->reject();
    });
    fnCommand(ID_LINK_SETTINGS);
    EXPECT_EQ(title, QStringLiteral("CDlgCommSet"));
    EXPECT_EQ(fnStatus(CMainFrame::kStatusPort), before);
    EXPECT_FALSE(fnOnline());
    Q_UNUSED(frame);
}

TEST_F(FrameTest, CompileDownloadAndCompareFromTheMenus) {
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    // The download's verification pause passes on the test's clock.
    CManualClock clock;
    IClock* pPrevClock = fnSetClock(&clock);
    CMainFrame& frame = fnStart();
    fnNewProject();
    m_app->fnGetProject()->fnSetNeedCompile(true);
    frame.fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_DOWNLOAD)->isEnabled());
    const COutputList* out = frame.fnGetOutputList();
    fnCommand(ID_COMPILE);
    ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile()) << out->fnCopyText().toStdString();

    // Download goes online by itself, then runs behind its progress dialog.
    // A fast download may end before the script's next look, so the dialog is seen as it shows.
    CModalScript script;
    script.m_bPassProgress = true;
    bool bSawProgress = false;
    CShowSpy spy(QStringLiteral("driveWorkProgress"), [&] { bSawProgress = true; });
    fnCommand(ID_DOWNLOAD);
    EXPECT_TRUE(bSawProgress);
    EXPECT_TRUE(fnOnline());
    ASSERT_GT(out->fnGetCount(), 0);
    EXPECT_EQ(out->fnGetLine(out->fnGetCount() - 1), fnUiString(62093, "Download completely."))
        << out->fnCopyText().toStdString();
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();

    script.fnAnswer(QMessageBox::Ok);
    fnCommand(ID_COMPARE);
    EXPECT_EQ(script.m_messages, QStringList{QStringLiteral("Match.")});
    // The answer keeps its English words in every language.
    const struct {
        int command;
        const char* match;
        const char* mismatch;
    } langs[] = {
        {ID_LANG_CHT, "Match.", "It is unmatched!"},
        {ID_LANG_CHS, "Match.", "It is unmatched!"},
        {ID_LANG_ENG, "Match.", "It is unmatched!"},
    };
    for (const auto& l : langs) {
        fnCommand(l.command);
        script.fnAnswer(QMessageBox::Ok);
        fnCommand(ID_COMPARE);
        EXPECT_EQ(script.m_messages.last().toStdString(), l.match);
    }
    // Another program in the drive: no match.
    std::vector<std::uint16_t> other(8, 0x5A5A);
    ASSERT_NO_THROW(fnDevice()->fnGetCmdSet()->fnDownloadProgram(static_cast<int>(other.size()), other.data(),
                                                                 QString()));
    for (const auto& l : langs) {
        fnCommand(l.command);
        script.fnAnswer(QMessageBox::Ok);
        fnCommand(ID_COMPARE);
        EXPECT_EQ(script.m_messages.last().toStdString(), l.mismatch);
    }
    fnSetClock(pPrevClock);
    // A drive that does not answer was not found to differ: it is said not to have been read, in
    // the link's words.
    ASSERT_TRUE(m_sim.fnPause());
    script.fnAnswer(QMessageBox::Ok);
    fnCommand(ID_COMPARE);
    m_sim.fnResume();
    const QString unread =
        fnUiString(64420, "Error! The drive could not be read to compare it with the project (%1).");
    ASSERT_FALSE(script.m_messages.isEmpty());
    EXPECT_TRUE(script.m_messages.last().startsWith(unread.left(unread.indexOf(QStringLiteral("%1")))))
        << script.m_messages.last().toStdString();
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
}

// The build-and-match message builds like the compile command and keeps its result: a failed
// build after a good one takes Download away.
TEST_F(FrameTest, TheBuildAndMatchMessageKeepsWhetherItsBuildFailed) {
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnCommand(ID_COMPILE);
    ASSERT_FALSE(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed);
    frame.fnUpdateCommands();
    ASSERT_TRUE(fnAction(ID_DOWNLOAD)->isEnabled());
    for (const bool bBuilds : {false, true}) {
        CMainFrame::stFnSetBuildProgram([bBuilds](CDeviceBase&) { return bBuilds; });
        EXPECT_EQ(frame.fnSendMessage(WM_BUILD_AND_MATCH, 0, 0), bBuilds ? 1 : 0);
        EXPECT_EQ(CToolbarStatus::stFnGetInstance()->m_bLastBuildFailed.load(), !bBuilds);
        EXPECT_EQ(fnAction(ID_DOWNLOAD)->isEnabled(), bBuilds);
    }
    CMainFrame::stFnSetBuildProgram({});
}

namespace {

// A ladder window as the frame sees it: a child frame whose view holds a slot of the monitor.
class CLadderWindowStandIn : public CBaseFrame {
public:
    CLadderWindowStandIn() : m_slot([] {}) {}
    int fnGetLadderMonitorSlot() const override { return m_slot.fnGetId(); }
    CMonitorViewSlot m_slot;
};

} // namespace

// Message 1515 makes the current device's ladder monitor read the open ladder windows
// activated last, two of them at most, whatever other view took a slot in between; without a
// project it does nothing.
TEST_F(FrameTest, TheLadderMonitorResetReadsTheLadderWindowsActivatedLast) {
    CMainFrame& frame = fnStart();
    CTransData* registry = CTransData::stFnGetInstance();
    QMdiArea* area = frame.fnGetMdiArea();
    // Three ladder windows, activated in the order 2, 0, 1: windows 0 and 1 are the two
    // activated last.
    auto fnOpenWindows = [area] {
        std::vector<CLadderWindowStandIn*> windows;
        for (int i = 0; i < 3; ++i) {
            auto* w = new CLadderWindowStandIn;
            area->addSubWindow(w);
            w->show();
            windows.push_back(w);
        }
        for (int i : {2, 0, 1})
            area->setActiveSubWindow(windows[static_cast<size_t>(i)]);
        return windows;
    };
    using Pair = std::array<CTransData::ViewId, 2>;
    {
        const std::vector<CLadderWindowStandIn*> windows = fnOpenWindows();
        // A view that is no ladder window took both slots of the monitor meanwhile.
        CMonitorViewSlot other([] {});
        CMonitorViewSlot another([] {});
        const Pair before = registry->fnGetActiveViews();
        EXPECT_EQ(frame.fnSendMessage(WM_RESET_LADDER_MONITOR, 0, 0), 0);
        EXPECT_EQ(registry->fnGetActiveViews(), before) << "no project: nothing changes";
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fnNewProject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<CLadderWindowStandIn*> windows = fnOpenWindows();
    CMonitorViewSlot other([] {});
    CMonitorViewSlot another([] {});
    EXPECT_EQ(frame.fnSendMessage(WM_RESET_LADDER_MONITOR, 0, 0), 0);
    EXPECT_EQ(registry->fnGetActiveViews(),
              (Pair{windows[0]->m_slot.fnGetId(), windows[1]->m_slot.fnGetId()}));
    // The next view activated takes the place of the older of the two.
    windows[2]->m_slot.fnActivate();
    EXPECT_EQ(registry->fnGetActiveViews(),
              (Pair{windows[2]->m_slot.fnGetId(), windows[1]->m_slot.fnGetId()}));
    // A closed ladder window is read no more; the others are, the one activated last second.
    windows[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    area->setActiveSubWindow(windows[2]);
    frame.fnSendMessage(WM_RESET_LADDER_MONITOR, 0, 0);
    EXPECT_EQ(registry->fnGetActiveViews(),
              (Pair{windows[0]->m_slot.fnGetId(), windows[2]->m_slot.fnGetId()}));
    area->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// While a download image is ready the image transfer owns the drive: the poller's cycle sends
// nothing; once the image is no longer ready the cycle reads the drive again.
TEST_F(FrameTest, ThePollerLeavesTheDriveAloneWhileAnImageIsReady) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    // The cycles run here, one at a time, instead of on the poller's thread.
    stThreadSlot::fnStop(stThreadSlot::kPollerSlot);
    const auto requests = [&] { return m_sim.fnLog(QStringLiteral("REQ")).size(); };
    CCfgExchange& image = *CCfgExchange::stFnGetInstance();
    image.m_bReady = true;
    const auto before = requests();
    EXPECT_EQ(frame.fnPollCycle(), 0);
    // A request the cycle sent would have been answered, and so logged, before it returned.
    EXPECT_EQ(requests(), before);
    image.m_bReady = false;
    EXPECT_EQ(frame.fnPollCycle(), 0);
    EXPECT_TRUE(fnWaitUntil([&] { return requests() > before; }));
    EXPECT_TRUE(fnOnline());
}

namespace {

// The width the status bar leaves its message: up to its first permanent pane.
int fnMessageRoom(CMainFrame& frame) {
    int right = frame.statusBar()->width() - 12;
    for (int i = 0; i < CMainFrame::kStatusPaneCount; ++i)
        if (QLabel* pane = frame.fnGetStatusPane(i); i != 1 && pane->isVisible())
            right = std::min(right, pane->x() - 2);
    return right - 6;
}

// The row of the output list's last line that is not a frame of a failed exchange ("CMD : ...",
// "IN  : ..."): the frame's word on the lost drive.
int fnLastMessageRow(const COutputList* out) {
    int row = out->fnGetCount() - 1;
    while (row > 0 && (out->fnGetLine(row).startsWith(QStringLiteral("CMD :")) ||
                       out->fnGetLine(row).startsWith(QStringLiteral("IN  :"))))
        --row;
    return row;
}

const QRegularExpression kFirmwareText(QStringLiteral("^ Firmware version:V\\d+_Sub\\d+$"));

} // namespace

// Online the firmware pane names the drive's firmware; every way offline empties it and leaves
// a status bar that says offline, never the "Online" of the period that ended.
TEST_F(FrameTest, EveryWayOfflineLeavesAStatusThatSaysOffline) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    const QString offline = QStringLiteral("Offline");
    const struct {
        const char* name;
        std::function<void()> act;
        QString status;
    } ways[] = {
        {"the online command", [&] { fnCommand(ID_ONLINE); }, offline},
        {"another program takes the port",
         [&] {
             CDlgNotify other(nullptr, CMainFrame::stFnGetNotifyFolder());
             ASSERT_TRUE(other.fnListen());
             EXPECT_EQ(other.fnAskOthersToReleasePort(m_sim.fnPath()), 1);
         },
         offline},
        {"the drive lost with its port",
         [&] {
             ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive());
             ASSERT_TRUE(fnStartSim());
         },
         QStringLiteral("Offline: the port failed")},
        {"the drive silent",
         [&] {
             ASSERT_TRUE(m_sim.fnPause());
             ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline(); }));
             ASSERT_TRUE(fnStartSim());
         },
         QStringLiteral("Offline: the drive stopped answering")},
        {"closing the project", [&] { ASSERT_TRUE(m_app->fnCloseProjectAndLibraries()); }, offline},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith(QStringLiteral("Online: ")));
        EXPECT_TRUE(kFirmwareText.match(fnStatus(CMainFrame::kStatusFirmware)).hasMatch())
            << fnStatus(CMainFrame::kStatusFirmware).toStdString();
        ASSERT_NO_FATAL_FAILURE(way.act());
        EXPECT_FALSE(fnOnline());
        EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), way.status.toStdString());
        EXPECT_EQ(fnStatus(CMainFrame::kStatusFirmware), QString());
    }
}

// The progress dialog of a command's drive work is titled and labelled with the command's words
// as the menu of each language shows them, without the mnemonic ("下載(&D)" titles it 下載).
TEST_F(FrameTest, DriveWorkIsTitledWithTheCommandsWordsWithoutItsMnemonicInEachLanguage) {
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnCommand(ID_COMPILE);
    ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile());
    const struct {
        int command;
        const char* words;
    } langs[] = {{ID_LANG_ENG, "Download"}, {ID_LANG_CHT, "下載"}, {ID_LANG_CHS, "下载"}};
    for (const auto& l : langs) {
        SCOPED_TRACE(l.words);
        fnCommand(l.command);
        // Paced, the download lasts until the drive is pulled away.
        ASSERT_TRUE(fnStartSim({QStringLiteral("--pace"), QStringLiteral("--baud"), QStringLiteral("2"),
                                QStringLiteral("--burn-delay"), QStringLiteral("0")}));
        CProfile().setValue(QStringLiteral("CHCT_COMM/BaudSel"), 2);
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        QStringList seen;
        CModalScript script;
        script.fnThen([&](QWidget* w) {
            if (auto* progress = qobject_cast<QProgressDialog*>(w))
                seen << progress->windowTitle() << progress->labelText();
            m_sim.fnStop();
        });
        script.fnAnswer(QMessageBox::Ok); // the download's failure
        fnCommand(ID_DOWNLOAD);
        ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline() && script.fnPending() == 0; }));
        EXPECT_EQ(seen.join(u'|').toStdString(), std::string(l.words) + '|' + l.words);
        frame.fnUpdateCommands();
    }
    fnCommand(ID_LANG_ENG);
}

// The firmware pane names the drive's firmware in the language the user picks.
TEST_F(FrameTest, TheFirmwarePaneFollowsTheLanguage) {
    ASSERT_TRUE(fnStartSim());
    fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    const QString version = fnStatus(CMainFrame::kStatusFirmware).section(QLatin1Char(':'), 1);
    EXPECT_TRUE(version.startsWith(QLatin1Char('V'))) << version.toStdString();
    fnCommand(ID_LANG_CHT);
    EXPECT_EQ(fnStatus(CMainFrame::kStatusFirmware), QStringLiteral(" 韌體版本:") + version);
    fnCommand(ID_LANG_CHS);
    EXPECT_EQ(fnStatus(CMainFrame::kStatusFirmware), QStringLiteral(" 固件版本:") + version);
    fnCommand(ID_LANG_ENG);
    EXPECT_EQ(fnStatus(CMainFrame::kStatusFirmware), QStringLiteral(" Firmware version:") + version);
}

// A lost drive is told where a user reads it: the whole reason in the output list, which comes
// forward on its build tab, and a status text that shows whole in each language, the reason as
// its tip; the next message takes the tip away.
TEST_F(FrameTest, TheLostDriveIsToldInTheOutputListAndInAStatusThatShowsWhole) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    frame.resize(1280, 800);
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    frame.fnGetDockOutput()->fnGetTabs()->setCurrentIndex(CDockOutput::TAB_NEWS);
    frame.fnGetPane(CMainFrame::PANE_OUTPUT)->hide();
    // The drive stops answering (its port stays).
    ASSERT_TRUE(m_sim.fnPause());
    ASSERT_TRUE(fnWaitUntil([&] { return !frame.statusBar()->toolTip().isEmpty(); }));
    const QString reason = frame.statusBar()->toolTip();
    EXPECT_TRUE(reason.startsWith(QStringLiteral("The drive stopped answering ("))) << reason.toStdString();
    EXPECT_TRUE(reason.endsWith(QStringLiteral("not current."))) << reason.toStdString();
    COutputList* out = frame.fnGetOutputList();
    ASSERT_GT(out->fnGetCount(), 0);
    EXPECT_EQ(out->fnGetLine(fnLastMessageRow(out)), reason);
    QApplication::processEvents();
    EXPECT_TRUE(frame.fnGetPane(CMainFrame::PANE_OUTPUT)->isVisible());
    EXPECT_EQ(frame.fnGetDockOutput()->fnGetTabs()->currentIndex(), CDockOutput::TAB_BUILD);
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Offline: the drive stopped answering"));
    fnSaveFrameShot(&frame, QStringLiteral("main-frame-drive-lost"));

    for (int lang : {ID_LANG_ENG, ID_LANG_CHT, ID_LANG_CHS}) {
        fnCommand(lang);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        // Each of the short texts: the drive stopped answering, refused, the port failed.
        for (const QString& text : {fnUiString(60480, "Offline: the drive stopped answering"),
                                    fnUiString(60482, "Offline: the drive refused a request"),
                                    fnUiString(60484, "Offline: the port failed")})
            EXPECT_LE(frame.statusBar()->fontMetrics().horizontalAdvance(text), fnMessageRoom(frame))
                << lang << " " << text.toStdString();
    }
    fnCommand(ID_LANG_ENG);
    // Going online again says so, without the old reason as its tip.
    ASSERT_TRUE(fnStartSim());
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith(QStringLiteral("Online: ")));
    EXPECT_EQ(frame.statusBar()->toolTip(), QString());
}

// The monitor going off clears the frame's scan times and has them redrawn, whether the program
// is stopped or the drive is lost; the next run starts from nothing instead of the old times.
TEST_F(FrameTest, TheMonitorGoingOffClearsTheScanTimes) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    auto cleared = [&] {
        for (int i = 0; i < CMainFrame::kTaskCount; ++i)
            if (frame.m_scanCur[static_cast<size_t>(i)] != 0 || frame.m_scanMax[static_cast<size_t>(i)] != 0)
                return false;
        return true;
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"the program stopped", [&] { fnCommand(ID_RUN_STOP); }},
        {"the drive lost", [&] { ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        if (!fnOnline())
            fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        fnCommand(ID_RUN_STOP);
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
        // The simulator's task 0 takes 10 now, 100 at most.
        ASSERT_TRUE(fnWaitUntil([&] { return frame.m_scanMax[0] == 100; }));
        int redrawn = 0;
        const QMetaObject::Connection c =
            QObject::connect(&frame, &CMainFrame::scanTimesChanged, &frame, [&] { ++redrawn; });
        ASSERT_NO_FATAL_FAILURE(way.act());
        EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
        EXPECT_TRUE(cleared());
        EXPECT_GE(redrawn, 1);
        QObject::disconnect(c);
    }
}

namespace {

// Whether the simulator has received a request whose function code and data start with hex.
bool fnSimGot(const CPeerProcess& sim, const QString& hex) {
    const QStringList requests = sim.fnLog(QStringLiteral("REQ"));
    return std::any_of(requests.begin(), requests.end(),
                       [&](const QString& r) { return r.mid(2).startsWith(hex, Qt::CaseInsensitive); });
}

// The run-state read (block read of object 0x69): only the poller asks for it.
const QString kRunStateRead = QStringLiteral("F60469000003");
// The first ten words of task 0's register record, which the poller reads only while the register
// pane refreshes.
const QString kRegisterRead = QStringLiteral("F6046500000A");
// The alarm number of axis 0 (P0-01), which the poller reads while the program runs.
const QString kAlarmRead = QStringLiteral("0300020001");
// A one-word block read of DV100, which only the monitor reader asks for here.
const QString kDv100Read = QStringLiteral("F60401006401");

CHCT_COMM_BASE* fnLinkOf(CDeviceBase* d) {
    return dynamic_cast<CHCT_COMM_BASE*>(d->fnGetLink());
}

} // namespace

// Going offline never waits for a drive request a worker has out: the device is offline and the
// status says so at once, while the request (against a drive that does not answer it, at the
// slowest bit rate, whose reply wait is over five seconds a try) is still out and keeps the link
// from closing. The link closes once the request is over.
TEST_F(FrameTest, GoingOfflineDoesNotWaitForAWorkersRequest) {
    const struct {
        const char* name;
        QString request;
    } cases[] = {{"the poller's", kRegisterRead}, {"the monitor reader's", kDv100Read}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim({QStringLiteral("--baud"), QStringLiteral("0"), QStringLiteral("--fault"),
                                QStringLiteral("noreply"), QStringLiteral("--fault-match"), c.request}));
        CProfile().setValue(QStringLiteral("CHCT_COMM/BaudSel"), 0);
        CMainFrame& frame = fnStart();
        fnNewProject();
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        fnCommand(ID_RUN_STOP);
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsPolling());
        // Now the request goes out: the register pane's refresh, or a ladder window's operand.
        CMonitorViewSlot view([] {});
        if (c.request == kRegisterRead)
            CToolbarStatus::stFnGetInstance()->m_bRegisterRefresh = true;
        else
            view.fnSetOperands({{QStringLiteral("DV100"), QStringLiteral("INT")}});
        ASSERT_TRUE(fnWaitUntil([&] { return fnSimGot(m_sim, c.request); }));

        fnCommand(ID_ONLINE);
        EXPECT_FALSE(fnOnline());
        EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Offline"));
        EXPECT_TRUE(fnLinkOf(fnDevice())->fnIsOpen()) << "the window waited for the request";
        // The drive goes away: the request ends, and with it the close.
        m_sim.fnStop();
        EXPECT_TRUE(fnWaitUntil([&] { return !fnLinkOf(fnDevice())->fnIsOpen(); }));
        EXPECT_FALSE(fnOnline());
    }
}

// A request of the monitor reader that gets no answer takes the device offline as one of the
// poller's own does: a drive that stops answering is never passed by in silence while the poller
// waits for the link.
TEST_F(FrameTest, AMonitorReadWithoutAnswerTakesTheDeviceOffline) {
    ASSERT_TRUE(fnStartSim(
        {QStringLiteral("--fault"), QStringLiteral("noreply"), QStringLiteral("--fault-match"), kDv100Read}));
    CMainFrame& frame = fnStart();
    fnNewProject();
    CMonitorViewSlot view([] {});
    view.fnSetOperands({{QStringLiteral("DV100"), QStringLiteral("INT")}});
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    fnCommand(ID_RUN_STOP);
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsPolling());
    ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline(); }));
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Offline: the drive stopped answering"));
    EXPECT_TRUE(frame.statusBar()->toolTip().startsWith(QStringLiteral("The drive stopped answering (")))
        << frame.statusBar()->toolTip().toStdString();
}

// The offline message follows what the poller's failed request got: a drive that refuses (an
// exception reply) is said to refuse, with the link's text; one that does not answer, to have
// stopped answering; a port that goes away, to have failed, with the port's own text whichever
// request was out. The reason is the link's first line: the message (the status bar's tip) and
// the output pane's line are one line, the whole sentence, and the frames of the failed exchange
// follow it on lines of their own.
TEST_F(FrameTest, TheOfflineMessageSaysWhetherTheDriveRefusedOrStoppedAnswering) {
    const QString portText = QStringLiteral("(Comm port (read Error|Sending Error|Sending Failed) !)");
    const struct {
        const char* name;
        const char* fault;
        QString request;
        // The program runs first (the poller reads the alarms only then).
        bool bRun;
        QString status;
        // The sentence up to its reason's end, as a pattern.
        QString message;
        bool bFrames;
    } cases[] = {
        {"a refused run-state read", "exception:4", kRunStateRead, false,
         QStringLiteral("Offline: the drive refused a request"),
         QRegularExpression::escape(
             QStringLiteral("The drive refused a request (Upload Err ! Not Supported !)")),
         true},
        {"a refused P0-00 read", "exception:4", QStringLiteral("0300000001"), false,
         QStringLiteral("Offline: the drive refused a request"),
         QRegularExpression::escape(
             QStringLiteral("The drive refused a request (Cmd Parameter Err ! Not Supported !)")),
         false},
        {"a run-state read without answer", "noreply", kRunStateRead, false,
         QStringLiteral("Offline: the drive stopped answering"),
         QRegularExpression::escape(QStringLiteral("The drive stopped answering (Comm port read Error !)")),
         true},
        {"the port gone at the run-state read", "vanish", kRunStateRead, false,
         QStringLiteral("Offline: the port failed"), QStringLiteral("The port failed \\(%1\\)").arg(portText),
         true},
        {"the port gone at the alarm read", "vanish", kAlarmRead, true,
         QStringLiteral("Offline: the port failed"), QStringLiteral("The port failed \\(%1\\)").arg(portText),
         false},
    };
    const QString tail = QRegularExpression::escape(
        QStringLiteral(". Movik is offline; the values shown are the last ones read, not current."));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim({QStringLiteral("--fault"), QString::fromLatin1(c.fault),
                                QStringLiteral("--fault-match"), c.request}));
        CMainFrame& frame = fnStart();
        fnNewProject();
        fnCommand(ID_ONLINE);
        if (c.bRun) {
            ASSERT_TRUE(fnOnline());
            fnCommand(ID_RUN_STOP);
        }
        ASSERT_TRUE(fnWaitUntil([&] { return !frame.statusBar()->toolTip().isEmpty(); }));
        EXPECT_FALSE(fnOnline());
        EXPECT_EQ(frame.statusBar()->currentMessage(), c.status);
        const QString message = frame.statusBar()->toolTip();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("\\A%1%2\\z").arg(c.message, tail)).match(message).hasMatch())
            << message.toStdString();
        // The output pane's line is the message; only the exchange's frames come after it.
        const COutputList* out = frame.fnGetOutputList();
        const int at = fnLastMessageRow(out);
        ASSERT_GE(at, 0);
        EXPECT_EQ(out->fnGetLine(at), message);
        EXPECT_EQ(out->fnGetCount() - 1 - at > 0, c.bFrames) << out->fnCopyText().toStdString();
        for (int i = at; i < out->fnGetCount(); ++i)
            EXPECT_FALSE(out->fnGetLine(i).contains(QLatin1Char('\n'))) << out->fnGetLine(i).toStdString();
    }
}

// Going online to a drive that does not answer never holds the window up while the probe waits
// out its tries: the window keeps answering and says meanwhile that it is going online, with a
// busy cursor; a second F5 then starts nothing. The outcome stays what it was: the link settings'
// search after the first failure, "Communication:0x300 error!" after the second.
TEST_F(FrameTest, GoingOnlineToASilentDriveKeepsTheWindowAnswering) {
    const struct {
        const char* name;
        bool bStallFirst;
    } cases[] = {{"drive silent from the start", false}, {"drive silent after a stall", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim());
        CMainFrame& frame = fnStart();
        fnNewProject();
        if (c.bStallFirst) {
            fnCommand(ID_ONLINE);
            ASSERT_TRUE(fnOnline());
        }
        ASSERT_TRUE(m_sim.fnPause());
        // The stall takes the device offline by itself.
        ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline(); }));
        QList<bool>& searches = fnRefuseLinkSettings();
        CModalScript script;
        // While the probe waits: what the window shows, and a second F5 (once per attempt).
        int attempt = 0;
        QList<int> seenWaiting;
        CLoopGaps gaps([&] {
            const QCursor* cursor = QApplication::overrideCursor();
            if (!cursor || cursor->shape() != Qt::BusyCursor || seenWaiting.contains(attempt))
                return;
            seenWaiting << attempt;
            EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith(QStringLiteral("Going online: COM4")))
                << frame.statusBar()->currentMessage().toStdString();
            fnKey(Qt::Key_F5);
        });
        fnKey(Qt::Key_F5);
        EXPECT_EQ(searches, QList<bool>{true});
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(fnOnline());

        attempt = 1;
        script.fnAnswer(QMessageBox::Ok);
        fnKey(Qt::Key_F5);
        EXPECT_EQ(script.m_messages, QStringList{fnUiString(62778, "Communication:0x300 error!")});
        EXPECT_EQ(searches, QList<bool>{true});
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(fnOnline());
        EXPECT_EQ(seenWaiting, (QList<int>{0, 1}));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_LT(gaps.fnLongestMs(), 1500);
        CMainFrame::stFnSetCommSetDialog({});
    }
}

namespace {

// The drive's requests as its log has them, without the station byte.
QStringList fnSimRequests(const CPeerProcess& sim) {
    QStringList requests = sim.fnLog(QStringLiteral("REQ"));
    for (QString& r : requests)
        r = r.mid(2).toUpper();
    return requests;
}

// The index of the first request that starts with these bytes, -1 when none.
int fnFirstRequest(const QStringList& requests, const QString& hex) {
    for (int i = 0; i < requests.size(); ++i)
        if (requests[i].startsWith(hex, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The write of P2-08 that opens run control, the first request of the P5-01 read.
const QString kRunControlWrite = QStringLiteral("0602101E5A");

} // namespace

// Going online waits for each of its requests off the window's thread. Whichever request the drive
// answers late, from the probe to the poller's first, the window keeps answering while it waits and
// says all the while that it is going online, with the busy cursor. The outcome is the link's: the
// answer in time, or a failure told as going online tells it (a stall beyond a request's patience).
TEST_F(FrameTest, GoingOnlineKeepsTheWindowAnsweringWhicheverRequestTheDriveStalls) {
    // The requests of going online to a drive that answers at once, up to the poller's first (the
    // one before its first run-state read, which only the poller asks for). Those before the P5-01
    // read come in a fixed order; the poller, started before it, may come between its requests.
    ASSERT_TRUE(fnStartSim());
    fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_TRUE(fnWaitUntil([&] { return fnSimGot(m_sim, kRunStateRead); }));
    const QStringList healthy = fnSimRequests(m_sim);
    const int last = fnFirstRequest(healthy, kRunStateRead) - 1;
    const int beforePoller = fnFirstRequest(healthy, kRunControlWrite) - 1;
    // The probe, the P3-08 pair, the online state's requests and the identity come before the
    // P5-01 read.
    ASSERT_GE(beforePoller, 7) << healthy.join(QLatin1Char(' ')).toStdString();
    ASSERT_GT(last, beforePoller);

    // Long beside the bound on the window's gaps; the link waits for it, or gives up, after 2 s at
    // the least.
    constexpr int kStallMs = 3000;
    for (int k = 0; k <= last; ++k) {
        SCOPED_TRACE(QStringLiteral("request %1 of %2, late: %3")
                         .arg(k)
                         .arg(last)
                         .arg(k < healthy.size() ? healthy[k] : QString())
                         .toStdString());
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(
            fnStartSim({QStringLiteral("--late-reply"), QStringLiteral("%1:%2").arg(k).arg(kStallMs)}));
        CMainFrame& frame = fnStart();
        fnNewProject();
        QList<bool>& searches = fnRefuseLinkSettings();
        CModalScript script;
        bool bPressed = false;
        bool bAsked = false;
        int notBusy = 0;
        QStringList statuses;
        CLoopGaps gaps([&] {
            // A box of a failure has the user's cursor and the failure in the status bar, and so
            // has the window from the moment the failure is said, just before its box.
            if (QApplication::activeModalWidget() ||
                frame.statusBar()->currentMessage().startsWith(QStringLiteral("Not online: ")))
                bAsked = true;
            if (!bPressed || bAsked)
                return;
            const QCursor* cursor = QApplication::overrideCursor();
            if (!cursor || cursor->shape() != Qt::BusyCursor)
                ++notBusy;
            const QString status = frame.statusBar()->currentMessage();
            if (!status.startsWith(QStringLiteral("Going online: COM4")) && !statuses.contains(status))
                statuses << status;
        });
        QElapsedTimer took;
        took.start();
        bPressed = true;
        fnKey(Qt::Key_F5);
        bPressed = false;
        EXPECT_LT(gaps.fnLongestMs(), 1500);
        // The window waited for the stall, longer than the bound on its gaps.
        if (k <= beforePoller) {
            EXPECT_GE(took.elapsed(), 1700) << "the drive's stall was not one of going online";
        }
        EXPECT_EQ(notBusy, 0);
        EXPECT_TRUE(statuses.isEmpty()) << statuses.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Online, or not with a word on why: the search after the probe, a box, or the poller's
        // lost drive (it runs before the P5-01 read).
        const QString status = frame.statusBar()->currentMessage();
        if (fnOnline()) {
            EXPECT_TRUE(status.startsWith(QStringLiteral("Online: COM4"))) << status.toStdString();
            EXPECT_TRUE(searches.isEmpty());
            EXPECT_TRUE(script.m_unexpected.isEmpty())
                << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(status.startsWith(QStringLiteral("Not online: ")) ||
                        status.startsWith(QStringLiteral("Offline: ")))
                << status.toStdString();
            EXPECT_LE(searches.size() + script.m_unexpected.size(), 1);
        }
        CMainFrame::stFnSetCommSetDialog({});
    }
}

// Once going online has failed, the status bar says so before a box or the link settings ask the
// user anything, with the user's own cursor: it never says "Going online" while nothing goes on.
// When the drive's hidden parameters may have been left open, the failure says so too.
TEST_F(FrameTest, AFailedGoingOnlineSaysNotOnlineBeforeItAsksTheUser) {
    const QString notOnline = QStringLiteral("Not online: ");
    const QString hiddenNote = QStringLiteral("The drive's hidden parameters may have been left open.");
    const struct {
        const char* name;
        QStringList sim;
        // The port does not open; the hidden parameters were left open before.
        bool bNoPort;
        bool bHiddenLeftOpen;
        // The first F5's link settings search (the probe's first failure), then the box of a
        // second F5; or the box alone; or the link settings alone.
        bool bSearch;
        QString box;
        QString reason;
    } cases[] = {
        {"a drive that does not answer the probe",
         {QStringLiteral("--fault"), QStringLiteral("noreply"), QStringLiteral("--fault-function"),
          QStringLiteral("3"), QStringLiteral("--fault-count"), QStringLiteral("1000")},
         false,
         false,
         true,
         QStringLiteral("Communication:0x300 error!"),
         QStringLiteral("no drive answered on COM4")},
        {"a port that does not open", {}, true, false, false, QString(), QStringLiteral("COM9 (")},
        {"a drive that refuses run control",
         {QStringLiteral("--fault"), QStringLiteral("exception:4"), QStringLiteral("--fault-match"),
          QStringLiteral("060210"), QStringLiteral("--fault-count"), QStringLiteral("1000")},
         false,
         false,
         false,
         QStringLiteral("Enable Hidden Paras fail!"),
         QStringLiteral("Enable Hidden Paras fail!")},
        {"the same with the hidden parameters left open",
         {QStringLiteral("--fault"), QStringLiteral("exception:4"), QStringLiteral("--fault-match"),
          QStringLiteral("060210"), QStringLiteral("--fault-count"), QStringLiteral("1000")},
         false,
         true,
         false,
         QStringLiteral("Enable Hidden Paras fail!\n") + hiddenNote,
         QStringLiteral("Enable Hidden Paras fail! ") + hiddenNote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim(c.sim));
        CMainFrame& frame = fnStart();
        fnNewProject();
        if (c.bNoPort) {
            CProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), 9);
            CComPortPaths::stFnSetPath(9, m_profile.filePath(QStringLiteral("no-such-port")));
        }
        CDriveCmdSet* pCmd = fnDevice()->fnGetCmdSet();
        if (c.bHiddenLeftOpen) {
            // An earlier operation opened them, and its lock did not reach the drive.
            IModbusMaster* pLink = fnDevice()->fnGetLink();
            ASSERT_EQ(pLink->fnOpen(kPort, 7, 6), 1);
            EXPECT_THROW(CHiddenParaUnlock unlock(*pCmd), CMsgException);
            pLink->fnClose(false);
            ASSERT_TRUE(pCmd->fnHiddenMayBeOpen());
        }
        // What the window shows while the user is asked.
        QStringList seen;
        auto look = [&](const QString& what) {
            const QCursor* cursor = QApplication::overrideCursor();
            seen << what + QStringLiteral(": ") + frame.statusBar()->currentMessage() +
                        (cursor ? QStringLiteral(" (cursor %1)").arg(cursor->shape()) : QString());
        };
        CMainFrame::stFnSetCommSetDialog([&](QWidget*, CDeviceBase&, bool bSearch, QString&) {
            look(bSearch ? QStringLiteral("search") : QStringLiteral("settings"));
            return false;
        });
        CModalScript script;
        QStringList expected;
        const QString failed = notOnline + c.reason;
        if (c.bSearch || c.bNoPort) {
            fnKey(Qt::Key_F5);
            expected << (c.bSearch ? QStringLiteral("search: ") : QStringLiteral("settings: ")) + failed;
        }
        if (!c.box.isEmpty()) {
            script.fnThen([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                look(box->text());
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            fnKey(Qt::Key_F5);
            expected << c.box + QStringLiteral(": ") + failed;
        }
        EXPECT_FALSE(fnOnline());
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        // The reason is the beginning of the status (the port's and the station's words follow).
        ASSERT_EQ(seen.size(), expected.size()) << seen.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i].startsWith(expected[i]) && !seen[i].contains(QStringLiteral("(cursor")))
                << seen[i].toStdString() << "\n  expected: " << expected[i].toStdString();
        // The outcome stays in the status bar and the output pane, on one line.
        EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith(failed))
            << frame.statusBar()->currentMessage().toStdString();
        const COutputList* out = frame.fnGetOutputList();
        ASSERT_GT(out->fnGetCount(), 0);
        EXPECT_EQ(out->fnGetLine(out->fnGetCount() - 1), frame.statusBar()->currentMessage());
        CMainFrame::stFnSetCommSetDialog({});
    }
}

// The debug mode switch waits for the drive off the window's thread, offline (where it opens the
// port for its write and closes it again) and online: a drive slow to answer leaves the window
// answering, with the busy cursor, and the mode follows once the drive has answered.
TEST_F(FrameTest, TheDebugModeSwitchKeepsTheWindowAnsweringWhileTheDriveIsSlow) {
    // P2-30 = 9: debug mode on. The drive answers it later than the bound on the window's gaps,
    // within the link's patience.
    const QString debugOn = QStringLiteral("06023C0009");
    for (const bool bOnline : {false, true}) {
        SCOPED_TRACE(bOnline ? "online" : "offline");
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim({QStringLiteral("--fault"), QStringLiteral("slow:1700"),
                                QStringLiteral("--fault-match"), debugOn}));
        CMainFrame& frame = fnStart();
        fnNewProject();
        if (bOnline) {
            fnCommand(ID_ONLINE);
            ASSERT_TRUE(fnOnline());
        }
        CModalScript script;
        bool bPressed = false;
        int notBusy = 0;
        CLoopGaps gaps([&] {
            if (!bPressed || QApplication::activeModalWidget())
                return;
            const QCursor* cursor = QApplication::overrideCursor();
            if (!cursor || cursor->shape() != Qt::BusyCursor)
                ++notBusy;
        });
        QElapsedTimer took;
        took.start();
        bPressed = true;
        fnCommand(ID_DEBUG_MODE);
        bPressed = false;
        EXPECT_GE(took.elapsed(), 1600) << "the switch did not wait for the drive";
        EXPECT_LT(gaps.fnLongestMs(), 1500);
        EXPECT_EQ(notBusy, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(fnSimGot(m_sim, debugOn));
        EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsDebugMode());
        EXPECT_EQ(fnOnline(), bOnline);
        EXPECT_EQ(fnLinkOf(fnDevice())->fnIsOpen(), bOnline);
        Q_UNUSED(frame);
    }
}

// Run and stop (F9) wait for the drive off the window's thread: a drive slow to take the new run
// state leaves the window answering, with the busy cursor, and a second F9 meanwhile starts nothing.
// The program runs or stops once the drive has answered; a refusal reaches its box as before.
TEST_F(FrameTest, RunAndStopKeepTheWindowAnsweringWhileTheDriveIsSlow) {
    // P5-01 = 1 runs the program, P5-01 = 0 stops it.
    const QString runWrite = QStringLiteral("0605020001");
    const QString stopWrite = QStringLiteral("0605020000");
    const struct {
        const char* name;
        bool bRun;
        // The drive answers the write late (within the link's patience), or refuses it.
        bool bRefused;
    } cases[] = {{"run", true, false}, {"stop", false, false}, {"run refused", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString write = c.bRun ? runWrite : stopWrite;
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim({QStringLiteral("--fault"),
                                c.bRefused ? QStringLiteral("exception:4") : QStringLiteral("slow:1800"),
                                QStringLiteral("--fault-match"), write}));
        CMainFrame& frame = fnStart();
        fnNewProject();
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        if (!c.bRun) {
            fnCommand(ID_RUN_STOP);
            ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
        }
        const auto fnWrites = [&] {
            const QStringList requests = fnSimRequests(m_sim);
            return std::count_if(requests.begin(), requests.end(),
                                 [&](const QString& r) { return r.startsWith(write); });
        };
        CModalScript script;
        if (c.bRefused)
            script.fnAnswer(QMessageBox::Ok).fnAnswer(QMessageBox::Ok);
        // The user presses F9 again while the drive has the first one's request.
        CPressWatch watch([&] { return !c.bRefused && fnSimGot(m_sim, write); },
                          [&] { QTest::keyClick(frame.windowHandle(), Qt::Key_F9); });
        QElapsedTimer took;
        took.start();
        watch.fnPress([&] { fnKey(Qt::Key_F9); });
        EXPECT_LT(watch.fnLongestMs(), 1500);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        frame.fnUpdateCommands();
        if (c.bRefused) {
            EXPECT_TRUE(std::any_of(script.m_messages.begin(), script.m_messages.end(), [](const QString& m) {
                return m.startsWith(fnUiString(62635, "%1 fail!").arg(QLatin1String("501 Run")));
            })) << script.m_messages.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
            EXPECT_EQ(fnStatus(CMainFrame::kStatusRun), QStringLiteral("STOP"));
            continue;
        }
        EXPECT_TRUE(watch.fnPressedAgain());
        EXPECT_EQ(fnWrites(), 1) << "the second F9 started another run or stop";
        EXPECT_GE(took.elapsed(), 1700) << "the command did not wait for the drive";
        EXPECT_EQ(watch.fnNotBusy(), 0);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(CToolbarStatus::stFnGetInstance()->fnIsMonitoring(), c.bRun);
        EXPECT_EQ(fnAction(ID_RUN_STOP)->isChecked(), c.bRun);
        EXPECT_EQ(fnStatus(CMainFrame::kStatusRun), c.bRun ? QStringLiteral("RUN") : QStringLiteral("STOP"));
        EXPECT_TRUE(fnOnline());
    }
}

// The drive's station on the motion network is written, and read back, off the window's thread: a
// drive slow to take it leaves the window answering with the busy cursor, and a click on the menu
// bar meanwhile opens nothing. The outcome's box follows once the drive has answered.
TEST_F(FrameTest, TheMotionNetworkStationKeepsTheWindowAnsweringWhileTheDriveIsSlow) {
    // The write of P3-32 and P3-33, which hold the station.
    const QString stationWrite = QStringLiteral("1003400002");
    ASSERT_TRUE(fnStartSim({QStringLiteral("--fault"), QStringLiteral("slow:1700"),
                            QStringLiteral("--fault-match"), stationWrite}));
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    CModalScript script;
    script.fnClickOk().fnAnswer(QMessageBox::Ok);
    bool bPressed = false;
    bool bClicked = false;
    bool bMenuOpened = false;
    int notBusy = 0;
    QElapsedTimer took;
    CLoopGaps gaps([&] {
        // While the drive has the write (after the dialog, before the outcome's box).
        if (!bPressed || QApplication::activeModalWidget() || !script.m_messages.isEmpty() ||
            !fnSimGot(m_sim, stationWrite))
            return;
        const QCursor* cursor = QApplication::overrideCursor();
        if (!cursor || cursor->shape() != Qt::BusyCursor) {
            ++notBusy;
            return;
        }
        if (!bClicked) {
            bClicked = true;
            took.start();
            QMenuBar* bar = frame.menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              bar->actionGeometry(bar->actions().constFirst()).center());
            if (QWidget* popup = QApplication::activePopupWidget()) {
                bMenuOpened = true;
                popup->close();
            }
        }
    });
    // Counted from the first tick while the drive has the write.
    bPressed = true;
    fnCommand(ID_TWXNET_STATION);
    bPressed = false;
    EXPECT_TRUE(bClicked);
    EXPECT_FALSE(bMenuOpened);
    EXPECT_GE(took.isValid() ? took.elapsed() : 0, 1400) << "the command did not wait for the drive";
    EXPECT_LT(gaps.fnLongestMs(), 1500);
    EXPECT_EQ(notBusy, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script.m_messages, QStringList{fnLoadString(459)});
    EXPECT_TRUE(fnSimGot(m_sim, stationWrite));
    EXPECT_TRUE(fnOnline());
}

// The burn of a Q7 drive waits for the drive off the window's thread: a drive slow to take it
// leaves the window answering with the busy cursor, and a second press of the command's button
// meanwhile sends nothing. The burn ends as it would at once, without a box; a refusal reaches its
// box as before.
TEST_F(FrameTest, TheQ7BurnKeepsTheWindowAnsweringWhileTheDriveIsSlow) {
    // P5-01 = 4: the burn, the last of the command's writes.
    const QString burnWrite = QStringLiteral("0605020004");
    const struct {
        const char* name;
        // The drive answers the burn late (within the link's patience), or refuses it.
        bool bRefused;
    } cases[] = {{"burn", false}, {"burn refused", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        // The Q7 link runs at 2 Mbit/s whatever the link settings say: so must the drive.
        ASSERT_TRUE(fnStartSim({QStringLiteral("--model"), QStringLiteral("Q7"), QStringLiteral("--baud"),
                                QStringLiteral("501"), QStringLiteral("--fault"),
                                c.bRefused ? QStringLiteral("exception:4") : QStringLiteral("slow:1800"),
                                QStringLiteral("--fault-match"), burnWrite}));
        // A new project of the Q7 model (the model dialog proposes the last one chosen).
        CProfile().setValue(QStringLiteral("Recent/Device"), 1);
        CMainFrame& frame = fnStart();
        fnNewProject();
        ASSERT_EQ(fnDevice()->fnGetModelIndex(), 1);
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline()) << frame.fnGetOutputList()->fnCopyText().toStdString();
        QWidget* button = nullptr;
        for (QToolBar* bar : frame.findChildren<QToolBar*>())
            if (QWidget* w = bar->widgetForAction(fnAction(ID_BURN_Q7)); w && w->isVisible())
                button = w;
        ASSERT_NE(button, nullptr);
        const auto fnBurns = [&] {
            const QStringList requests = fnSimRequests(m_sim);
            return std::count_if(requests.begin(), requests.end(),
                                 [&](const QString& r) { return r.startsWith(burnWrite); });
        };
        CModalScript script;
        if (c.bRefused)
            script.fnAnswer(QMessageBox::Ok);
        // The user presses the button again while the drive has the burn.
        CPressWatch watch([&] { return !c.bRefused && fnSimGot(m_sim, burnWrite); },
                          [&] { QTest::mouseClick(button, Qt::LeftButton); });
        frame.fnUpdateCommands();
        ASSERT_TRUE(button->isEnabled());
        QElapsedTimer took;
        took.start();
        watch.fnPress([&] { QTest::mouseClick(button, Qt::LeftButton); });
        EXPECT_LT(watch.fnLongestMs(), 1500);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(fnOnline());
        if (c.bRefused) {
            EXPECT_EQ(script.fnPending(), 0);
            ASSERT_EQ(script.m_messages.size(), 1);
            EXPECT_TRUE(script.m_messages[0].startsWith(fnUiString(62616, "Enable P5-01 %1 error!").arg(4)))
                << script.m_messages[0].toStdString();
            continue;
        }
        // Counted here only: a refusal's box may be on its way up at a tick after the wait.
        EXPECT_EQ(watch.fnNotBusy(), 0);
        EXPECT_GE(took.elapsed(), 1700) << "the command did not wait for the drive";
        EXPECT_TRUE(watch.fnPressedAgain());
        EXPECT_EQ(fnBurns(), 1) << "the second press sent another burn";
        EXPECT_TRUE(script.m_messages.isEmpty()) << script.m_messages.join(QLatin1Char('|')).toStdString();
    }
}

// The machine key is written into the drive off the window's thread: a drive slow to take it leaves
// the window and the key's dialog answering with the busy cursor, and a second click on the
// dialog's download button meanwhile sends nothing. The dialog says "done" once the drive has it.
TEST_F(FrameTest, TheMachineKeyWriteKeepsTheWindowAnsweringWhileTheDriveIsSlow) {
    // The key block: ten words to object 0x67.
    const QString keyWrite = QStringLiteral("F517670000");
    ASSERT_TRUE(fnStartSim(
        {QStringLiteral("--fault"), QStringLiteral("slow:1700"), QStringLiteral("--fault-match"), keyWrite}));
    fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    const auto fnWrites = [&] {
        const QStringList requests = fnSimRequests(m_sim);
        return std::count_if(requests.begin(), requests.end(),
                             [&](const QString& r) { return r.startsWith(keyWrite); });
    };
    qint64 tookMs = 0;
    qint64 longestMs = 0;
    bool bPressedAgain = false;
    int notBusy = 0;
    QString message;
    QColor colour;
    std::unique_ptr<CLoopGaps> gaps;
    CModalScript script;
    // The key's dialog is the active one again once the question has gone.
    QPointer<QWidget> keyDialog;
    script.m_passBy = [&](QWidget* w) { return keyDialog && w == keyDialog; };
    script
        .fnThen([&](QWidget* w) {
            auto* dlg = qobject_cast<CDlgMachineKey*>(w);
            ASSERT_NE(dlg, nullptr);
            keyDialog = dlg;
            QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("1031")), QStringLiteral("K1234"));
            QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("1221")), QStringLiteral("K1234"));
            auto* download = dlg->findChild<QPushButton*>(QStringLiteral("1474"));
            ASSERT_NE(download, nullptr);
            gaps = std::make_unique<CLoopGaps>([&, dlg, download] {
                // While the drive has the write (after the question for the current key).
                if (QApplication::activeModalWidget() != dlg || !fnSimGot(m_sim, keyWrite))
                    return;
                const QCursor* cursor = QApplication::overrideCursor();
                if (!cursor || cursor->shape() != Qt::BusyCursor)
                    ++notBusy;
                if (!bPressedAgain) {
                    bPressedAgain = true;
                    QTest::mouseClick(download, Qt::LeftButton);
                }
            });
            // The click once this step has returned: the question it opens is the script's next.
            QTimer::singleShot(0, dlg, [&, dlg, download] {
                QElapsedTimer took;
                took.start();
                QTest::mouseClick(download, Qt::LeftButton);
                tookMs = took.elapsed();
                longestMs = gaps->fnLongestMs();
                auto* line = dlg->findChild<CStaticText*>(QStringLiteral("1218"));
                message = line ? line->text() : QString();
                colour = line ? line->m_clrText : QColor();
                dlg->reject();
            });
        })
        // The current key: the default one the question proposes.
        .fnClickOk();
    fnCommand(ID_MACHINE_KEY);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(tookMs, 1600) << "the write did not wait for the drive";
    EXPECT_LT(longestMs, 1500);
    EXPECT_EQ(notBusy, 0);
    EXPECT_TRUE(bPressedAgain);
    EXPECT_EQ(fnWrites(), 1) << "the second click sent the key again";
    EXPECT_EQ(message, CMachineKeyModel::stFnText(CMachineKeyModel::IDS_DONE, "完成"));
    EXPECT_EQ(colour, QColor(0, 0, 255));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(fnOnline());
}

// F5 pressed at the main window while "Communication:0x300 error!" is up, then OK: the box gives
// the keyboard back to the main window, which is the active window again, so F5 (as the window
// system delivers it, to the window that has the keyboard) goes online once the drive answers.
TEST_F(FrameTest, F5PressedAtTheWindowUnderABoxLeavesF5Working) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    fnNewProject();
    ASSERT_TRUE(m_sim.fnPause());
    CMainFrame::stFnSetCommSetDialog([](QWidget*, CDeviceBase&, bool, QString&) { return false; });
    // The first failure searches (the dialog is cancelled), the second one says so in a box.
    fnKey(Qt::Key_F5);
    ASSERT_FALSE(fnOnline());
    QWindow* window = frame.windowHandle();
    ASSERT_NE(window, nullptr);
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        script.m_messages << box->text();
        // The user tries again at the main window: the box holds the input, nothing starts.
        QTest::keyClick(window, Qt::Key_F5);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    fnKey(Qt::Key_F5);
    EXPECT_EQ(script.m_messages, QStringList{fnUiString(62778, "Communication:0x300 error!")});
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(fnOnline());
    EXPECT_TRUE(fnWaitUntil([&] { return QApplication::activeWindow() == &frame; }));
    m_sim.fnResume();
    QTest::keyClick(window, Qt::Key_F5);
    EXPECT_TRUE(fnWaitUntil([&] { return fnOnline(); }));
    CMainFrame::stFnSetCommSetDialog({});
}

// A line that tells the link's state is in view when it is written, below many older lines and
// with the list scrolled back to its top (or the pane hidden): going online and its failure, the
// drive that stops answering, the port that fails.
TEST_F(FrameTest, TheNewestLineOnTheLinkIsInViewOfTheOutputPane) {
    ASSERT_TRUE(fnStartSim());
    CMainFrame& frame = fnStart();
    frame.resize(1024, 700);
    fnNewProject();
    CMainFrame::stFnSetCommSetDialog([](QWidget*, CDeviceBase&, bool, QString&) { return false; });
    COutputList* out = frame.fnGetOutputList();
    auto* view = frame.findChild<COutputListView*>(QStringLiteral("buildList"));
    ASSERT_NE(view, nullptr);
    int filled = 0;
    // Lines enough to fill the list many times over, then the list back at its top.
    auto fnFill = [&](bool bHidePane) {
        frame.fnGetPane(CMainFrame::PANE_OUTPUT)->show();
        frame.fnGetDockOutput()->fnGetTabs()->setCurrentIndex(CDockOutput::TAB_BUILD);
        for (int i = 0; i < 200; ++i)
            out->fnAddLine(QStringLiteral("older line %1").arg(++filled), false);
        QApplication::processEvents();
        view->scrollToTop();
        if (bHidePane)
            frame.fnGetPane(CMainFrame::PANE_OUTPUT)->hide();
    };
    // The last line that starts with the text, once it is there.
    auto fnRowOf = [&](const QString& start) {
        int row = -1;
        fnWaitUntil([&] {
            for (row = out->fnGetCount() - 1; row >= 0 && !out->fnGetLine(row).startsWith(start);)
                --row;
            return row >= 0;
        });
        return row;
    };
    auto fnInView = [&](int row) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        return view->isVisible() && view->viewport()->rect().contains(r);
    };
    {
        SCOPED_TRACE("online");
        fnFill(false);
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        const int row = fnRowOf(QStringLiteral("Online: COM4"));
        ASSERT_GE(row, 0);
        EXPECT_TRUE(fnInView(row)) << row;
    }
    {
        SCOPED_TRACE("the drive stops answering, the pane hidden");
        fnFill(true);
        ASSERT_TRUE(m_sim.fnPause());
        const int row = fnRowOf(QStringLiteral("The drive stopped answering ("));
        ASSERT_GE(row, 0);
        EXPECT_TRUE(fnInView(row)) << row;
    }
    {
        SCOPED_TRACE("the port fails");
        m_sim.fnResume();
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        fnFill(false);
        m_sim.fnStop();
        const int row = fnRowOf(QStringLiteral("The port failed ("));
        ASSERT_GE(row, 0);
        EXPECT_TRUE(fnInView(row)) << row;
    }
    {
        SCOPED_TRACE("going online fails");
        fnFill(false);
        fnCommand(ID_ONLINE);
        ASSERT_FALSE(fnOnline());
        const int row = fnRowOf(QStringLiteral("Not online: "));
        ASSERT_GE(row, 0);
        EXPECT_TRUE(fnInView(row)) << row;
    }
    CMainFrame::stFnSetCommSetDialog({});
}
