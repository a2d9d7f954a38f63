// The range slider with real mouse drags, the memory partition and options sheets, the machine
// key dialog, and a download image from the frame into a file and from the file into a drive.

#include "FrameTestSupport.h"
#include "LoopGaps.h"

#include "app/DlgMachineKey.h"
#include "app/DlgUpload.h"
#include "app/CompanionHost.h"
#include "ui/FrameCommands.h"
#include "foundation/UiText.h"
#include "app/OutputPane.h"
#include "ui/core/LangMgr.h"
#include "app/SheetCfg.h"
#include "app/SliderBoth.h"
#include "app/StaticText.h"
#include "assembler/ZqMP.h"
#include "foundation/Clock.h"
#include "foundation/DriveWait.h"
#include "foundation/tests/ShippedFolderTurn.h"
#include "foundation/tests/WaitFor.h"
#include "link/DriveCmdSet.h"
#include "link/ParaMgr.h"
#include "link/tests/SimDriveLink.h"
#include "model/DevInfo.h"
#include "model/RelayOper.h"
#include "project/Project.h"
#include "foundation/UtilFunc.h"
#include "model/DevInfo.h"
#include "pou/PouBase.h"
#include "taskmgr/CfgExchange.h"
#include "taskmgr/tests/ImageSample.h"
#include "ui/WorkRunner.h"
#include "foundation/FileContainer.h"

#include <QTemporaryDir>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace {

void fnDefaultAreas(CRelayOperImple& relay) {
    const std::pair<int, int> sizes[] = {{7, 4096}, {0, 13708}, {6, 4096}, {2, 512}, {4, 256},
                                         {5, 256},  {9, 256},   {12, 128}, {13, 128}};
    for (const auto& [kind, size] : sizes)
        relay.fnGetRelayInfo(kind)->fnAddBound(0, 0, size - 1);
    relay.fnGetRelayInfo(7)->m_nAutoAllocStart = 2048;
    relay.fnGetRelayInfo(6)->m_nAutoAllocStart = 2048;
}

QLineEdit* fnEdit(QWidget* w, int id) {
    return w->findChild<QLineEdit*>(QString::number(id));
}

// Types into an edit and moves the focus on, as a user leaving the edit does.
void fnType(QWidget* w, int id, const QString& text) {
    QLineEdit* e = fnEdit(w, id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

TEST(SliderBothWidget, InitialisesOnItsFirstPaintAndReportsDrags) {
    fnTestApp();
    QWidget host;
    host.resize(300, 60);
    auto* slider = new CSliderBoth(&host, 324, 27, 10, 27 + 228); // one pixel a unit
    CSliderBothModel& m = slider->fnModel();
    m.m_nMax = 200;
    m.m_nStep = 10;
    m.m_nMinGap = 20;
    m.m_nInitLower = 50;
    m.m_nInitUpper = 120;
    QSignalSpy commands(slider, &CSliderBoth::command);
    QSignalSpy presses(slider, &CSliderBoth::pressed);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(fnWaitUntil([&] { return m.fnIsInitialised(); }));
    EXPECT_EQ(m.fnLower(), 50);
    EXPECT_EQ(slider->fnLowerThumb()->geometry().right() + 1, 15 + 50);
    EXPECT_EQ(slider->fnUpperThumb()->x(), 14 + 120);
    EXPECT_EQ(commands.count(), 0) << "initialising reports nothing";

    CSliderBothBtn* lower = slider->fnLowerThumb();
    QTest::mousePress(lower, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(presses.count(), 1);
    QMouseEvent move(QEvent::MouseMove, QPointF(5 + 100, 5), lower->mapToGlobal(QPointF(105, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lower, &move);
    ASSERT_TRUE(fnWaitUntil([&] { return commands.count() >= 1; }));
    EXPECT_EQ(m.fnLower(), 100) << "the gap of 20 below the upper value stops it";
    QTest::mouseRelease(lower, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(fnWaitUntil([&] { return commands.count() >= 2; })) << "the drag end changed the values";
    EXPECT_EQ(commands.last().at(0).toInt(), 324);
    // A press and release without a move reports nothing at its end.
    const int before = commands.count();
    QTest::mousePress(lower, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(lower, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(commands.count(), before);
    fnSaveFrameShot(&host, QStringLiteral("range-slider"));
}

TEST(PartitionSheet, TypedValuesFollowTheRulesAndOkStoresThem) {
    fnTestApp();
    fnResetCoreContext();
    CRelayOperImple relay;
    fnDefaultAreas(relay);
    CSheetCfg_VRK_K sheet(&relay);
    sheet.resize(520, 480);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    CPageCfgSession* page = sheet.fnPage();
    EXPECT_EQ(fnEdit(page, 1267)->text(), QStringLiteral("4096")); // DH
    fnType(page, 1265, QStringLiteral("1000"));                    // DV below 1024: ignored
    EXPECT_EQ(fnEdit(page, 1265)->text(), QStringLiteral("4096"));
    fnType(page, 1266, QStringLiteral("1024")); // P at its minimum
    EXPECT_EQ(fnEdit(page, 1267)->text(), QStringLiteral("16780"));
    fnType(page, 1267, QStringLiteral("4097")); // an odd DH rounds down
    EXPECT_EQ(fnEdit(page, 1267)->text(), QStringLiteral("4096"));
    EXPECT_EQ(fnEdit(page, 1266)->text(), QStringLiteral("13708"));
    // Enter on the page belongs to the page: the sheet stays open.
    fnEdit(page, 1268)->setFocus();
    QTest::keyClick(fnEdit(page, 1268), Qt::Key_Return);
    QTest::keyClick(fnEdit(page, 1268), Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible());
    fnType(page, 1268, QStringLiteral("600")); // MV
    EXPECT_EQ(fnEdit(page, 1269)->text(), QStringLiteral("168"));
    ASSERT_TRUE(
        fnWaitUntil([&] { return page->fnSlider(CCfgSessionModel::G_BITS)->fnModel().fnIsInitialised(); }));
    EXPECT_EQ(page->fnSlider(CCfgSessionModel::G_BITS)->fnModel().fnLower(), 600);
    fnSaveFrameShot(&sheet, QStringLiteral("memory-partition"));
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(relay.fnGetRelayInfo(2)->fnGetSize(), 600);
    EXPECT_EQ(relay.fnGetRelayInfo(4)->fnGetSize(), 168);
}

TEST(PartitionSheet, OkWhileTheProgramRunsStoresNothing) {
    fnTestApp();
    fnResetCoreContext();
    CProject project(0, QStringLiteral("P"), QString());
    project.fnSetModified(false);
    project.fnSetNeedCompile(false);
    fnSetOpenProject(&project);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    CRelayOperImple relay;
    fnDefaultAreas(relay);
    CSheetCfg_VRK_K sheet(&relay);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    fnType(sheet.fnPage(), 1268, QStringLiteral("600"));
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(relay.fnGetRelayInfo(2)->fnGetSize(), 512);
    EXPECT_FALSE(project.fnIsModified());
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(relay.fnGetRelayInfo(2)->fnGetSize(), 600);
    EXPECT_TRUE(project.fnIsModified());
    EXPECT_TRUE(project.fnNeedsCompile());
    fnSetOpenProject(nullptr);
    fnResetCoreContext();
}

TEST_F(FrameTest, OptionsSheetChangesAtOnceAndOkWritesTheProfile) {
    CMainFrame& frame = fnStart();
    COption::stFnGetInstance().m_bLadderPreviewMsm = true;
    CModalScript script;
    script.fnThen([](QWidget* w) {
        auto* box = w->findChild<QCheckBox*>(QStringLiteral("1502"));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("1576"))->isVisible())
            << "the optimisation is not offered";
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(COption::stFnGetInstance().m_bLadderPreviewMsm) << "a click takes effect at once";
        QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    fnCommand(ID_OPTIONS);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(CProfile().value(QStringLiteral("Option/LadderPreviewMSM")).toInt(), 0);
    Q_UNUSED(frame);
}

TEST(MachineKeyDialog, SavesTheKeyAfterTheCurrentOneAndShowsFailuresInRed) {
    fnTestApp();
    fnResetCoreContext();
    CDlgMachineKey dlg(nullptr, QStringLiteral("VRKA_K-T"), QString(), QString());
    QString answer = QStringLiteral("0000");
    dlg.m_fnAskCurrentKey = [&] { return answer; };
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* message = dlg.findChild<CStaticText*>(QStringLiteral("1218"));
    auto* save = dlg.findChild<QPushButton*>(QStringLiteral("1038"));
    QTest::keyClicks(fnEdit(&dlg, 1031), QStringLiteral("K1234"));
    QTest::keyClicks(fnEdit(&dlg, 1221), QStringLiteral("K1235"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(message->text(), QString::fromUtf8("密碼不一致"));
    EXPECT_EQ(message->m_clrText, QColor(255, 0, 0));
    EXPECT_TRUE(fnEdit(&dlg, 1031)->hasFocus());
    fnEdit(&dlg, 1221)->clear();
    QTest::keyClicks(fnEdit(&dlg, 1221), QStringLiteral("K1234"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(message->text(), QStringLiteral("Error!")) << "the current key was wrong";
    answer.clear(); // the default key
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(message->text(), QStringLiteral("Saved!"));
    EXPECT_EQ(message->m_clrText, QColor(0, 0, 255));
    EXPECT_EQ(dlg.fnModel().fnKey(), QStringLiteral("K1234"));
    // An axis entry: its fixed key, no download button, masked edits even with the box ticked.
    auto* part = dlg.findChild<QComboBox*>(QStringLiteral("1582"));
    dlg.findChild<QCheckBox*>(QStringLiteral("1300"))->setChecked(true);
    EXPECT_EQ(fnEdit(&dlg, 1252)->echoMode(), QLineEdit::Normal);
    part->setCurrentIndex(3);
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("1474"))->isVisible());
    EXPECT_FALSE(fnEdit(&dlg, 1031)->isEnabled());
    EXPECT_EQ(fnEdit(&dlg, 1031)->text(), CMachineKeyModel::stFnAxisKey(3));
    EXPECT_EQ(fnEdit(&dlg, 1252)->echoMode(), QLineEdit::Password);
    fnSaveFrameShot(&dlg, QStringLiteral("machine-key"));
}

// The download image of a project: written from the frame into a file after the program is in
// the drive, then through the transfer dialog from the file into a drive holding another program.
TEST_F(FrameTest, DownloadImageFromTheFrameIntoAFileAndFromTheFileIntoTheDrive) {
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CManualClock clock;
    IClock* pPrevClock = fnSetClock(&clock);
    fnStart();
    fnNewProject();
    m_app->fnGetProject()->fnSetNeedCompile(true);
    fnCommand(ID_COMPILE);
    {
        CModalScript script;
        script.m_bPassProgress = true;
        fnCommand(ID_DOWNLOAD);
        ASSERT_TRUE(fnOnline());
    }
    const QString image = m_profile.filePath(QStringLiteral("Machine.zq2"));
    QStringList lines;
    {
        CModalScript script;
        script.m_bPassProgress = true;
        script.fnClickOk(); // what the image holds: everything
        script.fnChooseFile(image);
        script.fnThen([&](QWidget* w) {
            auto* dlg = qobject_cast<CDlgUpload*>(w);
            ASSERT_NE(dlg, nullptr);
            // The read ends in its report, and a good one in the save to the file. Polled from
            // the event loop: the step may run nested in the build the read starts with.
            CModalScript::fnCloseWhen(
                dlg,
                [dlg] {
                    return dlg->fnState() == ImageTransfer::ST_SAVING ||
                           dlg->fnLines().contains(fnUiString(62689, "Fail!")) ||
                           dlg->fnLines().contains(QStringLiteral("Error! Project is not match! "));
                },
                [&lines, dlg] {
                    lines = dlg->fnLines();
                    fnSaveFrameShot(dlg, QStringLiteral("image-read"));
                });
        });
        fnCommand(ID_WRITE_IMAGE);
        EXPECT_EQ(script.fnPending(), 0) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(QFile::exists(image)) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Read data from DUT...")))
        << lines.join(QLatin1Char('|')).toStdString();
    const QString done = fnUiString(ImageTransfer::IDS_DONE, "完成");
    EXPECT_TRUE(lines.contains(done)) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& l) { return l.startsWith("Program size: "); }));

    // Another program in the drive; the image goes back in through the interactive dialog.
    std::vector<std::uint16_t> other(8, 0x5A5A);
    ASSERT_NO_THROW(fnDevice()->fnGetCmdSet()->fnDownloadProgram(static_cast<int>(other.size()), other.data(),
                                                                 QString()));
    {
        CModalScript script;
        script.m_bPassProgress = true;
        script.fnThen([&](QWidget* w) {
            auto* dlg = qobject_cast<CDlgUpload*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_FALSE(dlg->findChild<QAction*>(QStringLiteral("cmd33644"))->isEnabled())
                << "nothing to write yet";
            CModalScript boxes; // a refused file is said in a box
            if (!dlg->fnOpenImageFile(image)) {
                ADD_FAILURE() << dlg->fnLines().join(QLatin1Char('|')).toStdString() << " "
                              << boxes.m_unexpected.join(QLatin1Char('|')).toStdString();
                dlg->close();
                return;
            }
            EXPECT_TRUE(dlg->findChild<QAction*>(QStringLiteral("cmd33644"))->isEnabled());
            dlg->m_fnDownloadOptions = [](CCfgExchange& img) {
                img.m_bWriteSizes = img.m_bWriteProgramDv = img.m_bWriteDh = img.m_bWriteMh = true;
                img.m_bWriteParas = false;
                return true;
            };
            const bool bStarted = dlg->fnStartWriteToDrive();
            EXPECT_TRUE(bStarted) << dlg->fnLines().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(fnWaitUntil([&] { return !dlg->fnIsWorking(); }));
            lines = dlg->fnLines();
            fnSaveFrameShot(dlg, QStringLiteral("image-write"));
            dlg->close();
        });
        fnCommand(ID_READ_IMAGE);
        EXPECT_EQ(script.fnPending(), 0);
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Write data to DUT...")))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(fnUiString(62697, "Burning and verifying...")));
    EXPECT_EQ(lines.last(), done) << lines.join(QLatin1Char('|')).toStdString();
    CModalScript script;
    script.m_bPassProgress = true;
    script.fnAnswer(QMessageBox::Ok);
    fnCommand(ID_COMPARE);
    EXPECT_EQ(script.m_messages, QStringList{QStringLiteral("Match.")});
    fnSetClock(pPrevClock);
}

// An image with the parameters goes online first and reads the parameter set again when the
// set in hand is another firmware's, so the image holds the parameters of the drive it reads.
TEST_F(FrameTest, ImageWithParametersReadsTheParameterSetOfTheConnectedDrive) {
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    fnStart();
    fnNewProject();
    fnCommand(ID_COMPILE);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    CDeviceBase& device = *fnDevice();
    ASSERT_TRUE(device.fnRefreshDriveParaInfo({}));
    ASSERT_TRUE(CDeviceBase::stFnParaSetFitsDrive(device.fnGetParaMgr(), device.fnGetConnectedDevInfo()));
    // The set in hand is an older firmware's; the editor is offline.
    device.fnGetParaMgr().m_devInfo.m_nVersion2 += 1;
    fnCommand(ID_ONLINE);
    ASSERT_FALSE(fnOnline());

    const QString image = m_profile.filePath(QStringLiteral("Params.zq2"));
    bool bOnlineWhenShown = false;
    bool bEnded = false;
    {
        CModalScript script;
        script.m_bPassProgress = true;
        script.fnClickOk(); // everything, the parameters included
        script.fnChooseFile(image);
        script.fnThen([&](QWidget* w) {
            auto* dlg = qobject_cast<CDlgUpload*>(w);
            ASSERT_NE(dlg, nullptr);
            bOnlineWhenShown = fnOnline();
            // Polled from the event loop: the step may run nested in the build the read starts with.
            CModalScript::fnCloseWhen(
                dlg, [dlg] { return !dlg->fnIsWorking() && !dlg->fnLines().isEmpty(); },
                [&bEnded, dlg] { bEnded = !dlg->fnIsWorking(); });
        });
        fnCommand(ID_WRITE_IMAGE);
        EXPECT_EQ(script.fnPending(), 0);
    }
    EXPECT_TRUE(bOnlineWhenShown);
    EXPECT_TRUE(bEnded);
    EXPECT_TRUE(CDeviceBase::stFnParaSetFitsDrive(device.fnGetParaMgr(), device.fnGetConnectedDevInfo()))
        << "the parameters of another firmware went into the image";
}

// A parameter set read again for an image whose closing of the hidden parameters the drive
// refuses tells the user at once that they may have been left open.
TEST_F(FrameTest, ParameterSetReadThatMayLeaveTheHiddenParametersOpenSaysSo) {
    // The requests that close the hidden parameters (P2-08 = 0) while going online are counted
    // first, so that the drive refuses the next ones: every try of the parameter read's.
    auto locks = [&] {
        int n = 0;
        for (const QString& hex : m_sim.fnLog(QStringLiteral("REQ")))
            n += hex.mid(2).startsWith(QLatin1String("0602100000"), Qt::CaseInsensitive) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    fnStart();
    fnNewProject();
    fnCommand(ID_COMPILE);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    const int lockedGoingOnline = locks();
    fnCommand(ID_ONLINE);
    ASSERT_FALSE(fnOnline());
    m_sim.fnStop();
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0"), QStringLiteral("--fault"),
                            QStringLiteral("exception:2"), QStringLiteral("--fault-match"),
                            QStringLiteral("0602100000"), QStringLiteral("--fault-skip"),
                            QString::number(lockedGoingOnline), QStringLiteral("--fault-count"),
                            QStringLiteral("3")}));
    fnDevice()->fnGetParaMgr().fnFreeTables();

    const QString note = fnUiString(64293, "The drive's hidden parameters may have been left open.");
    QStringList boxes;
    {
        CModalScript script;
        script.m_bPassProgress = true;
        script.fnClickOk(); // everything, the parameters included
        script.fnChooseFile(m_profile.filePath(QStringLiteral("Open.zq2")));
        // The box (before the fix: none) and then the image dialog.
        const CModalScript::Step step = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boxes << box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            } else if (auto* dlg = qobject_cast<CDlgUpload*>(w)) {
                // Closed once it has said how its read went (it starts a moment after the dialog
                // shows); the image is another matter.
                CModalScript::fnCloseWhen(
                    dlg, [dlg] { return !dlg->fnIsWorking() && !dlg->fnLines().isEmpty(); }, [] {});
            }
        };
        script.fnThen(step).fnThen(step);
        fnCommand(ID_WRITE_IMAGE);
        EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join('|').toStdString();
    }
    ASSERT_EQ(boxes.size(), 1) << "no word of the hidden parameters";
    EXPECT_TRUE(boxes[0].startsWith(QLatin1String("P2-08 set 0 fail!"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QLatin1Char('\n') + note)) << boxes[0].toStdString();
}

// The help pages of a device show its model's help folders: the interface language's, or the
// Traditional Chinese ones where the language has none.
TEST_F(FrameTest, HelpPagesShowTheDeviceHelpFoldersWithTheTraditionalChineseFallback) {
    fnStart();
    CModalScript script;
    script.fnClickOk();
    // The folders are made before the project, whose device sets the home pages.
    const QString model = fnGetSeriesModelName(0);
    const QString help = fnGetAppFilePath(QStringLiteral("HELP/") + model);
    const CShippedFolderTurn turn(help);
    ASSERT_TRUE(turn.fnIsTaken());
    const struct {
        const char* folder;
        const char* page;
    } pages[] = {{"CMD/CHT", "CommandIndex"}, {"Parameter/CHT", "M_ParameterContent"}};
    for (const auto& p : pages) {
        const QString folder = help + QLatin1Char('/') + QLatin1String(p.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + QLatin1Char('/') + QLatin1String(p.page) + QStringLiteral(".htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><a name=\"HOME\"></a><p>CHT</p></body></html>");
    }
    CPOU_BASE::stFnSetUiLanguage(0);
    ASSERT_TRUE(m_app->OnFileNew());
    ASSERT_EQ(fnDevice()->fnGetSeriesModelName(), model);
    CDockOutput* pane = fnFrame().fnGetDockOutput();
    EXPECT_EQ(pane->fnGetHelpPage(CDockOutput::TAB_HELP)->fnShownTarget(),
              help + QStringLiteral("/CMD/CHT/CommandIndex.htm#HOME"));
    EXPECT_EQ(pane->fnGetHelpPage(CDockOutput::TAB_PARA_HELP)->fnShownTarget(),
              help + QStringLiteral("/Parameter/CHT/M_ParameterContent.htm#HOME"));
    EXPECT_EQ(fnDevice()->fnGetCmdHelpPath(), help + QStringLiteral("/CMD/CHT"));
}

namespace {

// The frame and the device as the image dialog sees them, over a simulated drive: online, and
// running when the frame has started the program.
class CSimUploadHost : public IUploadHost {
public:
    explicit CSimUploadHost(CDriveCmdSet& cmd) : m_cmd(cmd) {}
    bool fnIsOnline() override { return true; }
    void fnGoOnline() override {}
    bool fnIsProgramRunning() override { return m_bFrameRuns; }
    void fnStopProgram() override {
        ++m_nStops;
        m_cmd.fnRunProgram(false);
        m_bFrameRuns = false;
    }
    bool fnCompareQuiet() override { return true; }
    bool fnBuild() override { return true; }
    bool fnIsDriveProgramMatched(std::optional<QString>*) override { return true; }

    CDriveCmdSet& m_cmd;
    bool m_bFrameRuns = false;
    int m_nStops = 0;
};

// Questions answered as the test says, and recorded with the message boxes.
class CAnsweringUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_messages << text; }
    bool fnAskYesNo(const QString& text, bool) override {
        m_questions << text;
        return m_bAnswer;
    }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        path.clear();
        return false;
    }
    QStringList m_messages;
    QStringList m_questions;
    bool m_bAnswer = false;
};

} // namespace

// Reading a running drive into an image stops its program: the dialog asks first (whether the
// frame knows that the program runs or only the drive tells), No reads nothing and leaves it
// running, Yes says in the list that it was stopped. A drive that stops answering during the read
// is said to have stopped, with the step, before "Fail!".
TEST(ImageDialog, ReadingARunningDriveAsksFirstAndALostDriveIsSaid) {
    fnTestApp();
    const struct {
        const char* name;
        bool bDriveRuns;
        bool bFrameKnows;
        bool bAnswer;
        QStringList faults;
        bool bRead;
        std::uint16_t p5_01After;
    } cases[] = {
        {"running, No", true, true, false, {}, false, 1},
        {"running, Yes", true, true, true, {}, true, 0},
        {"running unknown to the frame, No", true, false, false, {}, false, 1},
        {"running unknown to the frame, Yes", true, false, true, {}, true, 0},
        {"stopped", false, false, false, {}, true, 0},
        {"gone while reading MH",
         false,
         false,
         false,
         {"--fault", "vanish", "--fault-match", "F60402"},
         false,
         0},
    };
    int port = 120;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimDriveLink drive;
        ASSERT_TRUE(drive.fnStart(port++, QStringList{"--burn-delay", "0"} + c.faults));
        ASSERT_TRUE(drive.cmd.fnRunProgram(c.bDriveRuns));
        CAnsweringUi ui;
        ui.m_bAnswer = c.bAnswer;
        IUiServices* pPrevUi = fnSetUiServices(&ui);
        CSimUploadHost host(drive.cmd);
        host.m_bFrameRuns = c.bDriveRuns && c.bFrameKnows;
        CParaMgr paras;
        CCfgExchange image;
        image.fnSetSources(&drive.device, nullptr, nullptr, &paras);
        image.m_bHasProgramDv = image.m_bHasParas = 0;
        image.m_bHasDh = image.m_bHasMh = 1;
        CDevInfo identity;
        {
            CDlgUpload dlg(&host, QString(), QString(), image, identity, &paras, QString());
            const bool bStarted = dlg.fnStartReadFromDrive();
            EXPECT_TRUE(fnWaitUntil([&] { return !dlg.fnIsWorking(); }));
            const QStringList lines = dlg.fnLines();
            const std::string shown = lines.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(ui.m_questions.size(), c.bDriveRuns ? 1 : 0) << shown;
            if (!ui.m_questions.isEmpty()) {
                EXPECT_TRUE(ui.m_questions[0].contains(QStringLiteral("stops the PLC program")));
            }
            // A start that ended at once is a No to a program the frame knew to run; otherwise the
            // dialog was at work (the drive asked) until it had read or said why not.
            EXPECT_EQ(bStarted, !(c.bFrameKnows && c.bDriveRuns && !c.bAnswer)) << shown;
            EXPECT_EQ(lines.contains(QStringLiteral("Read data from DUT...")), c.bRead || !c.faults.isEmpty())
                << shown;
            EXPECT_EQ(image.m_bReady.load(), c.bRead) << shown;
            EXPECT_EQ(lines.contains(QStringLiteral("Nothing was read: the PLC program keeps running.")),
                      c.bDriveRuns && !c.bAnswer)
                << shown;
            EXPECT_EQ(lines.contains(QStringLiteral("The PLC program was stopped (P5-01 0).")),
                      c.bDriveRuns && c.bAnswer)
                << shown;
            EXPECT_EQ(host.m_nStops, c.bFrameKnows && c.bAnswer ? 1 : 0);
            if (!c.faults.isEmpty()) {
                ASSERT_GE(lines.size(), 2) << shown;
                // The port went while the hidden parameters were open: closing them failed too.
                EXPECT_EQ(
                    lines[lines.size() - 2],
                    QStringLiteral("The port failed during the image read, while reading the MH words.\n"
                                   "The drive's hidden parameters may have been left open."))
                    << shown;
                EXPECT_EQ(lines.last(), QStringLiteral("Fail!"));
                fnSetUiServices(pPrevUi);
                continue;
            }
        }
        fnSetUiServices(pPrevUi);
        std::uint16_t p5_01 = 0xFFFF;
        ASSERT_TRUE(drive.cmd.fnReadP5_01(p5_01));
        EXPECT_EQ(p5_01, c.p5_01After);
    }
    CComPortPaths::stFnClearOverrides();
}

namespace {

// A frame whose quiet comparison finds no match, and whose drive answers the program comparison
// as the test says, before and after the build (unread: the link's words on the failed read).
class CComparingUploadHost : public IUploadHost {
public:
    struct stAnswer {
        bool bMatched;
        std::optional<QString> unread;
    };
    bool fnIsOnline() override { return true; }
    void fnGoOnline() override {}
    bool fnIsProgramRunning() override { return false; }
    void fnStopProgram() override {}
    bool fnCompareQuiet() override { return false; }
    bool fnBuild() override {
        ++m_nBuilds;
        return m_bBuilds;
    }
    bool fnIsDriveProgramMatched(std::optional<QString>* pUnread) override {
        const stAnswer& a = m_answers[std::min<std::size_t>(m_nAsked++, m_answers.size() - 1)];
        *pUnread = a.unread;
        return a.bMatched;
    }
    std::vector<stAnswer> m_answers;
    bool m_bBuilds = true;
    int m_nBuilds = 0;
    std::atomic<std::size_t> m_nAsked{0};
};

} // namespace

// An image with the program starts with the drive's comparison with the project. A drive that
// could not be read is said to be so in the link's words (its first line, without the frames of
// the exchange), and nothing is built for it; a drive that was read and differs has the project
// built and compared again, and still differing it is said not to match, with what to do.
TEST(ImageDialog, ADriveThatCouldNotBeComparedIsSaidSoAndNotBuiltFor) {
    fnTestApp();
    using Answer = CComparingUploadHost::stAnswer;
    const QString linkWords = QStringLiteral("Comm port read Error !");
    const QString unreadLine =
        fnUiString(64420, "Error! The drive could not be read to compare it with the project (%1).")
            .arg(linkWords);
    const QString notMatch = QStringLiteral("Error! Project is not match! ");
    const QString downloadFirst =
        fnUiString(63671, "Download the project into the drive first, then write the download image again.");
    const struct {
        const char* name;
        std::vector<Answer> answers;
        bool bBuilds;
        QStringList lines;
        int builds;
    } cases[] = {
        {"unread before the build",
         {{false, linkWords + QStringLiteral("\nCMD : 01 F6 04 07 00 19 02\n")}},
         true,
         {unreadLine},
         0},
        {"read, differs, unread after the build",
         {{false, std::nullopt}, {false, linkWords}},
         true,
         {QStringLiteral("Compile..."), unreadLine},
         1},
        {"read, differs after the build",
         {{false, std::nullopt}},
         true,
         {QStringLiteral("Compile..."), notMatch, downloadFirst},
         1},
        {"read, the build fails",
         {{false, std::nullopt}},
         false,
         {QStringLiteral("Compile..."), QStringLiteral("Compile...FAIL!")},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAnsweringUi ui;
        IUiServices* pPrevUi = fnSetUiServices(&ui);
        CComparingUploadHost host;
        host.m_answers = c.answers;
        host.m_bBuilds = c.bBuilds;
        CParaMgr paras;
        CCfgExchange image;
        image.fnSetSources(nullptr, nullptr, nullptr, &paras);
        image.m_bHasProgramDv = 1;
        CDevInfo identity;
        {
            CDlgUpload dlg(&host, QString(), QString(), image, identity, &paras, QString());
            dlg.fnStartReadFromDrive();
            EXPECT_TRUE(fnWaitUntil([&] { return !dlg.fnIsWorking(); }));
            EXPECT_EQ(dlg.fnLines(), c.lines) << dlg.fnLines().join('|').toStdString();
            EXPECT_TRUE(
                dlg.findChild<QAction*>(QStringLiteral("cmd%1").arg(CDlgUpload::ID_READ))->isEnabled());
        }
        EXPECT_EQ(host.m_nBuilds, c.builds);
        EXPECT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join('|').toStdString();
        fnSetUiServices(pPrevUi);
    }
}

// Writing an image stops a running program: the dialog asks first also when only the drive tells
// that the program runs; No writes nothing and leaves it running.
TEST(ImageDialog, WritingIntoADriveWhoseProgramRunsAsksFirst) {
    fnTestApp();
    for (const bool bYes : {false, true}) {
        SCOPED_TRACE(bYes ? "Yes" : "No");
        CSimDriveLink drive;
        ASSERT_TRUE(drive.fnStart(bYes ? 131 : 130, {"--burn-delay", "0"}));
        ASSERT_TRUE(drive.cmd.fnRunProgram(true));
        CAnsweringUi ui;
        ui.m_bAnswer = bYes;
        IUiServices* pPrevUi = fnSetUiServices(&ui);
        CSimUploadHost host(drive.cmd); // the frame does not know that the program runs
        CParaMgr paras;
        CCfgExchange image;
        image.fnSetSources(&drive.device, nullptr, nullptr, &paras);
        CDevInfo identity;
        {
            CDlgUpload dlg(&host, QString(), QString(), image, identity, &paras, QString());
            image.m_mh.assign(CCfgExchange::kMhWords, 7);
            image.m_bHasMh = 1;
            image.m_bReady = true;
            dlg.m_fnDownloadOptions = [](CCfgExchange& img) {
                img.m_bWriteSizes = img.m_bWriteProgramDv = img.m_bWriteDh = img.m_bWriteParas = false;
                img.m_bWriteMh = true;
                return true;
            };
            EXPECT_TRUE(dlg.fnStartWriteToDrive()) << "the drive is asked whether its program runs";
            EXPECT_TRUE(fnWaitUntil([&] { return !dlg.fnIsWorking(); }));
            ASSERT_EQ(ui.m_questions.size(), 1);
            EXPECT_EQ(dlg.fnLines().contains(QStringLiteral("Write data to DUT...")), bYes);
        }
        fnSetUiServices(pPrevUi);
        std::uint16_t p5_01 = 0xFFFF;
        ASSERT_TRUE(drive.cmd.fnReadP5_01(p5_01));
        EXPECT_EQ(p5_01, bYes ? 0 : 1);
        EXPECT_EQ(drive.fnArea(CDriveCmdSet::AREA_MH, 0, 1)[0], bYes ? 7 : 0);
    }
    CComPortPaths::stFnClearOverrides();
}

// An image that contradicts itself (its MH count lost bit 7 of its first byte while its content
// still says it holds MH words) is refused when it is opened, and the image opened before it goes
// with it. A write the image cannot make is refused before the first request reaches the drive:
// the running program is not stopped for it either.
TEST(ImageDialog, ARefusedImageOrWriteLeavesTheDriveAsItWas) {
    fnTestApp();
    CSimDriveLink drive;
    ASSERT_TRUE(drive.fnStart(132, {"--burn-delay", "0"}));
    ASSERT_TRUE(drive.cmd.fnRunProgram(true));
    CAnsweringUi ui;
    ui.m_bAnswer = true;
    IUiServices* pPrevUi = fnSetUiServices(&ui);
    CSimUploadHost host(drive.cmd);
    host.m_bFrameRuns = true;
    CParaMgr paras;
    CCfgExchange image;
    image.fnSetSources(&drive.device, nullptr, nullptr, &paras);
    CDevInfo identity;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.zq2"));
    const QString b = dir.filePath(QStringLiteral("b.zq2"));
    const QString noMh = dir.filePath(QStringLiteral("nomh.zq2"));
    {
        CCfgExchange made;
        sample::fnFillImage(made);
        made.fnSetSources(nullptr, nullptr, nullptr, &paras);
        ASSERT_TRUE(fnSaveImageFile(made, a, identity));
        CStoragePtr root = CStorage::fnCreateRoot();
        ASSERT_EQ(made.fnSave(root.get()), S_OK);
        QByteArray mh;
        ASSERT_EQ(root->fnReadStream(QStringLiteral("MH"), mh), S_OK);
        mh[0] = static_cast<char>(mh[0] ^ 0x80);
        ASSERT_EQ(root->fnWriteStream(QStringLiteral("MH"), mh), S_OK);
        ASSERT_EQ(fnSaveStorageFile(b, FK_IMAGE, *root), CR_OK);
        made.m_bHasMh = 0;
        made.m_mh.clear();
        ASSERT_TRUE(fnSaveImageFile(made, noMh, identity));
    }
    {
        CDlgUpload dlg(&host, QString(), QString(), image, identity, &paras, QString());
        QAction* write = dlg.findChild<QAction*>(QStringLiteral("cmd33644"));
        ASSERT_TRUE(dlg.fnOpenImageFile(a)) << ui.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dlg.fnOpenImageFile(b));
        ASSERT_EQ(ui.m_messages.size(), 1);
        EXPECT_TRUE(
            ui.m_messages[0].contains(QStringLiteral("says it holds MH words, but its MH count is 0")))
            << ui.m_messages[0].toStdString();
        EXPECT_FALSE(image.m_bReady);
        EXPECT_TRUE(image.m_mh.empty());
        EXPECT_FALSE(write->isEnabled());

        // An image without MH words, MH chosen all the same.
        ASSERT_TRUE(dlg.fnOpenImageFile(noMh));
        EXPECT_TRUE(write->isEnabled());
        dlg.m_fnDownloadOptions = [](CCfgExchange& img) {
            img.m_bWriteSizes = img.m_bWriteProgramDv = img.m_bWriteDh = img.m_bWriteParas = false;
            img.m_bWriteMh = true;
            return true;
        };
        ui.m_messages.clear();
        const qsizetype before = drive.fnRequests().size();
        dlg.fnStartWriteToDrive();
        EXPECT_TRUE(fnWaitUntil([&] { return !dlg.fnIsWorking(); }));
        EXPECT_EQ(ui.m_messages, QStringList{QStringLiteral("The image holds no MH words to write.")});
        EXPECT_FALSE(dlg.fnLines().contains(QStringLiteral("Write data to DUT...")));
        QStringList writes;
        for (const QString& r : drive.fnRequests().mid(before))
            if (r.mid(2, 2) == QLatin1String("06") || r.mid(2, 2) == QLatin1String("10") ||
                r.mid(2, 2).toUpper() == QLatin1String("F5"))
                writes << r;
        EXPECT_EQ(writes, QStringList());
        EXPECT_EQ(host.m_nStops, 0);
    }
    fnSetUiServices(pPrevUi);
    std::uint16_t p5_01 = 0xFFFF;
    ASSERT_TRUE(drive.cmd.fnReadP5_01(p5_01));
    EXPECT_EQ(p5_01, 1);
    CComPortPaths::stFnClearOverrides();
}

// A drive that fails while the write of an image with parameters is checked (it stops answering,
// as a pulled cable or a stopped simulator; it answers every request with an exception; it
// vanishes) refuses the write with its reason: no crash, nothing written, the dialog ready again.
// A drive that refuses is still answering: it is said to have refused, not to have stopped.
TEST(ImageDialog, AWriteCheckedAgainstAFailingDriveIsRefusedWithItsReason) {
    fnTestApp();
    const struct {
        const char* name;
        QStringList faults;
        bool bStop;
        const char* starts;
    } cases[] = {
        {"stops answering", {}, true, "The drive stopped answering while the write was checked ("},
        {"answers with an exception",
         {"--fault", "exception:4"},
         false,
         "The drive refused the check before the write ("},
        {"vanishes: its port is gone",
         {"--fault", "vanish"},
         false,
         "The port failed while the write was checked ("},
    };
    int port = 133;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimDriveLink drive;
        ASSERT_TRUE(drive.fnStart(port++, QStringList{"--burn-delay", "0"} + c.faults));
        CAnsweringUi ui;
        ui.m_bAnswer = true;
        IUiServices* pPrevUi = fnSetUiServices(&ui);
        CSimUploadHost host(drive.cmd);
        CParaMgr paras;
        sample::fnFillParas(paras);
        paras.m_devInfo.m_nFamily = 3;
        paras.m_devInfo.m_nSeries = 6;
        paras.m_devInfo.m_nType = 5;
        CCfgExchange image;
        image.fnSetSources(&drive.device, nullptr, nullptr, &paras);
        CDevInfo identity;
        {
            CDlgUpload dlg(&host, QString(), QString(), image, identity, &paras, QString());
            sample::fnFillImage(image);
            image.m_bHasParas = 1;
            image.m_bReady = true;
            dlg.m_fnDownloadOptions = [](CCfgExchange& img) {
                img.m_bWriteSizes = img.m_bWriteProgramDv = img.m_bWriteDh = img.m_bWriteMh = true;
                img.m_bWriteParas = true;
                return true;
            };
            if (c.bStop) {
                ASSERT_TRUE(drive.sim.fnPause());
            }
            // The check waits for the drive on the dialog's worker; the dialog is ready again once
            // it has refused the write.
            EXPECT_TRUE(dlg.fnStartWriteToDrive());
            EXPECT_TRUE(fnWaitUntil([&] { return !dlg.fnIsWorking(); }));
            if (c.bStop)
                drive.sim.fnResume();
            ASSERT_EQ(ui.m_messages.size(), 1);
            EXPECT_TRUE(ui.m_messages[0].startsWith(QString::fromLatin1(c.starts)))
                << ui.m_messages[0].toStdString();
            EXPECT_TRUE(ui.m_messages[0].endsWith(QStringLiteral("Nothing was written.")));
            EXPECT_FALSE(dlg.fnLines().contains(QStringLiteral("Write data to DUT...")));
        }
        fnSetUiServices(pPrevUi);
        // Nothing but the key of the run-control read before the question reached the drive.
        QStringList writes;
        for (const QString& r : drive.fnRequests()) {
            const QString fc = r.mid(2, 2).toUpper();
            if ((fc == QLatin1String("06") && r.mid(4, 4) != QLatin1String("0210")) ||
                fc == QLatin1String("10") || fc == QLatin1String("F5"))
                writes << r;
        }
        EXPECT_EQ(writes, QStringList());
    }
    CComPortPaths::stFnClearOverrides();
}

// The write options touch the drive only when the DH question needs the drive's DH size: a
// Cancel, or a choice with the program, sends no request (reading the sizes opens and closes the
// hidden parameters, which are writes).
TEST(ImageDialog, TheWriteOptionsAskTheDriveOnlyForTheDhQuestion) {
    fnTestApp();
    CSimDriveLink drive;
    ASSERT_TRUE(drive.fnStart(140, {"--burn-delay", "0"}));
    CAnsweringUi ui;
    IUiServices* pPrevUi = fnSetUiServices(&ui);
    CParaMgr paras;
    CCfgExchange image;
    image.fnSetSources(&drive.device, nullptr, nullptr, &paras);
    sample::fnFillImage(image);
    image.m_bHasProgramDv = image.m_bHasDh = image.m_bHasMh = 1;
    const struct {
        const char* name;
        bool bOk;
        bool bProgram;
        bool bRequests;
    } cases[] = {
        {"Cancel", false, true, false},
        {"OK with the program", true, true, false},
        {"OK with DH alone", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = drive.fnRequests().size();
        {
            CDlgDownloadOpt dlg(image);
            dlg.findChild<QCheckBox*>(QStringLiteral("1327"))->setChecked(c.bProgram);
            if (c.bOk)
                dlg.accept();
            else
                dlg.reject();
        }
        EXPECT_EQ(drive.fnRequests().size() > before, c.bRequests)
            << drive.fnRequests().mid(before).join(QLatin1Char('|')).toStdString();
    }
    fnSetUiServices(pPrevUi);
    CComPortPaths::stFnClearOverrides();
}

namespace {

// The drive waited for as the frame waits for it: on this thread the work runs on a worker while
// this thread's events go on; on any other thread it runs where it is called.
class CWaitOffThisThread {
public:
    CWaitOffThisThread() {
        m_prev = fnSetDriveWait([this](const std::function<void()>& work) {
            if (QThread::currentThread() != m_owner.thread()) {
                work();
                return;
            }
            CWorkRunner runner(&m_owner);
            QEventLoop loop;
            bool bDone = false;
            runner.fnStart(
                [&work] {
                    work();
                    return true;
                },
                [&](bool) {
                    bDone = true;
                    loop.quit();
                });
            if (!bDone)
                loop.exec();
        });
    }
    ~CWaitOffThisThread() { fnSetDriveWait(std::move(m_prev)); }
    CWaitOffThisThread(const CWaitOffThisThread&) = delete;
    CWaitOffThisThread& operator=(const CWaitOffThisThread&) = delete;

private:
    QWidget m_owner;
    DriveWait m_prev;
};

} // namespace

// What the image dialog asks the drive before its worker starts (whether the program runs, the
// program's stop, the check of the drive before a write, the drive's sizes for the DH question)
// is waited for off the window's thread: while the drive answers one of them late the window
// keeps answering, and the dialog goes on as it does with a drive that answers at once (the
// questions on the window's thread between).
TEST(ImageDialog, TheDialogKeepsTheWindowAnsweringWhileTheDriveAnswersLate) {
    fnTestApp();
    enum Step { READ, WRITE, CHECK, SIZES };
    const struct {
        const char* name;
        Step step;
        const char* late; // the request answered late: its function code and first data bytes
        bool bYes;
    } cases[] = {
        {"reading: whether the program runs", READ, "030502", false},
        {"reading: the program's stop", READ, "0605020000", true},
        {"writing: whether the program runs", WRITE, "030502", false},
        {"writing: the check of the drive's identity", CHECK, "67", false},
        {"the write options: the drive's sizes", SIZES, "03FE08", false},
    };
    // Long beside the bound on the window's gaps; the link waits for it, or gives up, after 2 s
    // at the least.
    constexpr int kLateMs = 3000;
    int port = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimDriveLink drive;
        ASSERT_TRUE(drive.fnStart(port++, {QStringLiteral("--burn-delay"), QStringLiteral("0"),
                                           QStringLiteral("--fault"), QStringLiteral("slow:%1").arg(kLateMs),
                                           QStringLiteral("--fault-match"), QString::fromLatin1(c.late),
                                           QStringLiteral("--fault-count"), QStringLiteral("1")}));
        // Running without the frame knowing: the dialog asks the drive.
        ASSERT_TRUE(drive.cmd.fnRunProgram(c.step == READ || c.step == WRITE));
        CAnsweringUi ui;
        ui.m_bAnswer = c.bYes;
        IUiServices* pPrevUi = fnSetUiServices(&ui);
        CSimUploadHost host(drive.cmd);
        CParaMgr paras;
        CCfgExchange image;
        image.fnSetSources(&drive.device, nullptr, nullptr, &paras);
        CDevInfo identity;
        {
            const CWaitOffThisThread wait;
            CDlgUpload dlg(&host, QString(), QString(), image, identity, &paras, QString());
            bool bFinished = false;
            QObject::connect(&dlg, &CDlgUpload::workFinished, &dlg, [&] { bFinished = true; });
            bool bOptionsAsked = false;
            // The last step of the dialog's sequence has been reached.
            std::function<bool()> ended = [] { return true; };
            QElapsedTimer took;
            took.start();
            const CLoopGaps gaps;
            // What the window runs meanwhile may itself wait, in an event loop of its own, for the
            // dialog (a step of a script, a question of another window): it does not hold the
            // dialog's sequence up.
            bool bNestedEnded = false;
            if (c.step != SIZES)
                QTimer::singleShot(0, &dlg, [&] { bNestedEnded = fnWaitUntil([&] { return ended(); }); });
            switch (c.step) {
            case READ:
                image.m_bHasProgramDv = image.m_bHasParas = 0;
                image.m_bHasDh = image.m_bHasMh = 1;
                ended = [&] {
                    const QStringList lines = dlg.fnLines();
                    return bFinished || lines.contains(QStringLiteral("Fail!")) ||
                           lines.contains(QStringLiteral("Nothing was read: the PLC program keeps running."));
                };
                EXPECT_TRUE(dlg.fnStartReadFromDrive()) << "the dialog waits for the drive";
                break;
            case WRITE:
                image.m_mh.assign(CCfgExchange::kMhWords, 7);
                image.m_bHasMh = 1;
                image.m_bReady = true;
                // Cancelled at the options, whatever the drive answered: nothing is written.
                dlg.m_fnDownloadOptions = [&](CCfgExchange&) {
                    bOptionsAsked = true;
                    return false;
                };
                ended = [&] { return bOptionsAsked; };
                EXPECT_TRUE(dlg.fnStartWriteToDrive()) << "the dialog waits for the drive";
                break;
            case CHECK:
                // Parameters of another family: the check refuses them, or the drive's late
                // answer, and nothing is written either way.
                sample::fnFillParas(paras);
                paras.m_devInfo.m_nFamily = 7;
                paras.m_devInfo.m_nSeries = 6;
                sample::fnFillImage(image);
                image.m_bHasParas = 1;
                image.m_bReady = true;
                dlg.m_fnDownloadOptions = [](CCfgExchange& img) {
                    img.m_bWriteSizes = img.m_bWriteProgramDv = img.m_bWriteDh = img.m_bWriteMh = false;
                    img.m_bWriteParas = true;
                    return true;
                };
                ended = [&] { return !ui.m_messages.isEmpty(); };
                EXPECT_TRUE(dlg.fnStartWriteToDrive()) << "the dialog waits for the drive";
                break;
            case SIZES: {
                sample::fnFillImage(image);
                image.m_bHasProgramDv = image.m_bHasDh = image.m_bHasMh = 1;
                CDlgDownloadOpt options(image, &dlg);
                options.findChild<QCheckBox*>(QStringLiteral("1327"))->setChecked(false);
                options.accept();
                break;
            }
            }
            EXPECT_TRUE(fnWaitUntil([&] { return ended() && !dlg.fnIsWorking(); }));
            if (c.step != SIZES) {
                EXPECT_TRUE(fnWaitUntil([&] { return bNestedEnded; })) << "a wait run meanwhile held it up";
            }
            EXPECT_LT(gaps.fnLongestMs(), 1500);
            EXPECT_GE(took.elapsed(), 1700) << "the late request was not one the dialog waited for";
            const QStringList lines = dlg.fnLines();
            const std::string shown = lines.join('|').toStdString();
            const bool bRead = lines.contains(QStringLiteral("Read data from DUT..."));
            if (c.step == READ) {
                // A stop answered after the link has given up on it is the link's failure.
                EXPECT_TRUE(c.bYes ? bRead || lines.last() == QLatin1String("Fail!") : !bRead) << shown;
                EXPECT_EQ(lines.contains(QStringLiteral("The PLC program was stopped (P5-01 0).")), bRead)
                    << shown;
            }
            EXPECT_FALSE(lines.contains(QStringLiteral("Write data to DUT..."))) << shown;
            // The question whether to stop the program came between the waits (a write asks it
            // only when the drive has said that its program runs).
            if (c.step == READ) {
                EXPECT_EQ(ui.m_questions.size(), 1) << ui.m_questions.join('|').toStdString();
            } else if (c.step == WRITE) {
                EXPECT_LE(ui.m_questions.size(), 1) << ui.m_questions.join('|').toStdString();
                EXPECT_TRUE(bOptionsAsked);
            }
            EXPECT_EQ(ui.m_messages.size(), c.step == CHECK ? 1 : 0) << ui.m_messages.join('|').toStdString();
        }
        fnSetUiServices(pPrevUi);
        // The drive as the dialog left it, once the link has what the drive still owed it.
        std::uint16_t p5_01 = 0xFFFF;
        ASSERT_TRUE(fnWaitUntil([&] { return drive.cmd.fnReadP5_01(p5_01); }));
        EXPECT_EQ(p5_01, c.step == SIZES || c.step == CHECK || c.bYes ? 0 : 1);
    }
    CComPortPaths::stFnClearOverrides();
}

// The write options read the drive's sizes with the hidden parameters open. When closing them
// again fails, the user is told in a box, with the failure, that they may have been left open;
// a size read that fails while closing them goes through leaves the DH question to compare as
// before, without a box.
TEST(ImageDialog, TheWriteOptionsSayWhenTheSizeReadMayHaveLeftTheHiddenParametersOpen) {
    fnTestApp();
    const struct {
        const char* name;
        const char* refused; // requests the drive refuses: function code and first data bytes
        bool bMayBeOpen;
    } cases[] = {
        {"closing them refused", "0602100000", true},
        {"a size refused, closed again", "03FE08", false},
    };
    const QString note = fnUiString(64293, "The drive's hidden parameters may have been left open.");
    int port = 160;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimDriveLink drive;
        ASSERT_TRUE(drive.fnStart(port++, {QStringLiteral("--burn-delay"), QStringLiteral("0"),
                                           QStringLiteral("--fault"), QStringLiteral("exception:2"),
                                           QStringLiteral("--fault-match"), QString::fromLatin1(c.refused)}));
        CAnsweringUi ui;
        ui.m_bAnswer = true;
        IUiServices* pPrevUi = fnSetUiServices(&ui);
        CParaMgr paras;
        CCfgExchange image;
        image.fnSetSources(&drive.device, nullptr, nullptr, &paras);
        sample::fnFillImage(image);
        image.m_bHasProgramDv = image.m_bHasDh = image.m_bHasMh = 1;
        {
            CDlgDownloadOpt options(image);
            options.findChild<QCheckBox*>(QStringLiteral("1327"))->setChecked(false);
            options.accept();
            EXPECT_EQ(options.result(), QDialog::Accepted);
        }
        fnSetUiServices(pPrevUi);
        EXPECT_EQ(drive.cmd.fnHiddenMayBeOpen(), c.bMayBeOpen);
        if (c.bMayBeOpen) {
            ASSERT_EQ(ui.m_messages.size(), 1) << "no word of the hidden parameters";
            EXPECT_TRUE(ui.m_messages[0].endsWith(QLatin1Char('\n') + note))
                << ui.m_messages[0].toStdString();
            EXPECT_GT(ui.m_messages[0].size(), note.size() + 1) << "the failure itself is not said";
        } else {
            EXPECT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join('|').toStdString();
        }
        EXPECT_TRUE(image.m_bWriteDh);
    }
    CComPortPaths::stFnClearOverrides();
}

// A help page shows its home page, follows a new target unless KEEP is ticked, and its home
// button goes back to the index.
TEST(OutputHelpPage, FollowsTargetsUnlessKeptAndGoesHome) {
    fnTestApp();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("CMD"));
    QDir().mkpath(folder);
    for (const char* name : {"CommandIndex", "LD"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".htm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<html><body><a name=\"HOME\"></a><p>") + name + "</p></body></html>");
    }
    COutputHelp page;
    page.resize(400, 200);
    page.show();
    page.fnSetHomePage(COutputHelpModel::PAGE_COMMANDS, folder, QStringLiteral("CommandIndex"));
    EXPECT_TRUE(page.fnShownTarget().endsWith(QStringLiteral("CommandIndex.htm#HOME")));
    EXPECT_TRUE(page.fnGetBrowser()->toPlainText().contains(QStringLiteral("CommandIndex")));
    page.fnGetKeepBox()->setChecked(true);
    page.fnShowPage(QStringLiteral("LD"), QString());
    page.fnSetFollowState(COutputHelpModel::FOLLOW_RUNNING);
    // A few follow steps pass while the page is kept.
    QTimer* follow = nullptr;
    for (QTimer* t : page.findChildren<QTimer*>())
        if (t->interval() == 10)
            follow = t;
    ASSERT_NE(follow, nullptr);
    QSignalSpy steps(follow, &QTimer::timeout);
    ASSERT_TRUE(fnWaitUntil([&] { return steps.count() >= 3; }));
    EXPECT_TRUE(page.fnShownTarget().endsWith(QStringLiteral("CommandIndex.htm#HOME"))) << "kept";
    page.fnGetKeepBox()->setChecked(false);
    ASSERT_TRUE(fnWaitUntil([&] { return page.fnShownTarget().endsWith(QStringLiteral("LD.htm#HOME")); }));
    EXPECT_TRUE(page.fnGetBrowser()->toPlainText().contains(QStringLiteral("LD")));
    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("1038")), Qt::LeftButton);
    EXPECT_TRUE(page.fnShownTarget().endsWith(QStringLiteral("CommandIndex.htm#HOME")));
}

namespace {

// A desktop where the drive configuration tool is already running.
class CRunningToolDesktop : public ICompanionDesktop {
public:
    std::uintptr_t fnFindWindow(int kind) override { return kind == 0 ? 77 : 0; }
    bool fnIsWindow(std::uintptr_t w) override { return w == 77; }
    bool fnStartProgram(const QString&, const QStringList&) override { return false; }
    int fnSendMessage(std::uintptr_t, int code, std::intptr_t) override {
        m_codes << code;
        return 0;
    }
    void fnSetParent(std::uintptr_t, std::uintptr_t host) override { m_parents << (host != 0); }
    void fnWaitForWindow(int, int) override {}
    QList<int> m_codes;
    QList<bool> m_parents;
};

} // namespace

// Two functions of the drive tool share one host window; closing it tells the tool and gives
// its window back.
// A drive that does not hold the project gives no image: the transfer window says so and what to
// do about it, and no file is written.
TEST_F(FrameTest, DownloadImageOfADriveWithoutTheProjectSaysToDownloadFirst) {
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CManualClock clock;
    IClock* pPrevClock = fnSetClock(&clock);
    fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    const QString image = m_profile.filePath(QStringLiteral("Other.zq2"));
    QStringList lines;
    {
        CModalScript script;
        script.m_bPassProgress = true;
        script.fnClickOk();
        script.fnChooseFile(image);
        script.fnThen([&](QWidget* w) {
            auto* dlg = qobject_cast<CDlgUpload*>(w);
            ASSERT_NE(dlg, nullptr);
            // Closed whatever the wait gave, so that a failure does not leave the window open.
            CModalScript::fnCloseWhen(
                dlg,
                [dlg] {
                    return dlg->fnLines().contains(QStringLiteral("Error! Project is not match! ")) ||
                           dlg->fnState() == ImageTransfer::ST_SAVING;
                },
                [&lines, dlg] { lines = dlg->fnLines(); });
        });
        fnCommand(ID_WRITE_IMAGE);
        EXPECT_EQ(script.fnPending(), 0) << lines.join(QLatin1Char('|')).toStdString();
    }
    const qsizetype at = lines.indexOf(QStringLiteral("Error! Project is not match! "));
    ASSERT_GE(at, 0) << lines.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(lines.size(), at + 1) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.at(at + 1), fnUiString(63671, "Download the project into the drive first, then write the "
                                                  "download image again."));
    EXPECT_FALSE(QFile::exists(image));
    fnSetClock(pPrevClock);
}

// An image read from the toolbar compares the drive with the project first. A drive that answers
// and holds the project is read; one holding another program is said not to match, with what to
// do; one that stops answering while it is compared is said not to have been read, in the link's
// words, and not to hold another program (downloading again would not help), while the frame's
// sentence on the lost drive stays in the output list and the status bar's tip.
TEST_F(FrameTest, AnImageReadOfADriveThatCannotBeReadSaysSoAndNotThatTheProjectDiffers) {
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CMainFrame& frame = fnStart();
    fnNewProject();
    m_app->fnGetProject()->fnSetNeedCompile(true);
    fnCommand(ID_COMPILE);
    // The project downloaded into the drive (its burn waits on the test's clock), asking nothing.
    auto download = [&] {
        CManualClock clock;
        IClock* pPrevClock = fnSetClock(&clock);
        CModalScript script;
        script.m_bPassProgress = true;
        fnCommand(ID_DOWNLOAD);
        fnSetClock(pPrevClock);
        return script.m_unexpected;
    };
    EXPECT_TRUE(download().isEmpty());
    ASSERT_TRUE(fnOnline());
    const QString notMatch = QStringLiteral("Error! Project is not match! ");
    const QString downloadFirst =
        fnUiString(63671, "Download the project into the drive first, then write the download image again.");
    const QString unreadText =
        fnUiString(64420, "Error! The drive could not be read to compare it with the project (%1).");
    const QString unreadStart = unreadText.left(unreadText.indexOf(QStringLiteral("%1")));
    const QString done = fnUiString(ImageTransfer::IDS_DONE, "完成");
    // A drive that stalls does so at the comparison's first request (it stops), or answers one of
    // its last requests, a section size read, too late (and goes on answering the others).
    enum Drive { ANSWERS, STOPPED, OTHER_PROGRAM, LATE_SIZE };
    const struct {
        const char* name;
        Drive drive;
    } cases[] = {{"the drive answers", ANSWERS},
                 {"the drive stopped", STOPPED},
                 {"another program", OTHER_PROGRAM},
                 {"a section size answered too late", LATE_SIZE}};
    // Going online again asks nothing: a failure fails the test rather than wait for the link
    // settings.
    fnRefuseLinkSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.drive == LATE_SIZE) {
            // A drive whose DH size read (which the download does not make) is answered past the
            // link's bound, holding the project's program.
            fnCommand(ID_ONLINE);
            ASSERT_FALSE(fnOnline());
            m_sim.fnStop();
            ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0"),
                                    QStringLiteral("--fault"), QStringLiteral("slow:3000"),
                                    QStringLiteral("--fault-match"), QStringLiteral("03FE0C")}));
            const QStringList asked = download();
            ASSERT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
        }
        if (!fnOnline()) {
            fnCommand(ID_ONLINE);
            ASSERT_TRUE(fnOnline());
        }
        if (c.drive == OTHER_PROGRAM) {
            // As long as the project's, so that its checksum words are others too.
            const int n = CZqMP::stFnGetInstance()->fnGetCodeLength();
            const std::vector<std::uint16_t> other(static_cast<std::size_t>(n), 0x5A5A);
            ASSERT_NO_THROW(fnDevice()->fnGetCmdSet()->fnDownloadProgram(n, other.data(), QString()));
        }
        QStringList lines;
        {
            // The window answers while the comparison waits for the drive.
            CLoopGaps gaps;
            CModalScript script;
            script.m_bPassProgress = true;
            script.fnThen([&](QWidget* w) {
                auto* dlg = qobject_cast<CDlgUpload*>(w);
                ASSERT_NE(dlg, nullptr);
                if (c.drive == STOPPED) {
                    ASSERT_TRUE(m_sim.fnPause());
                }
                // Clicked as the user clicks it, once the step has returned.
                QTimer::singleShot(0, dlg, [dlg] {
                    auto* bar = dlg->findChild<QToolBar*>(QStringLiteral("448"));
                    QTest::mouseClick(bar->widgetForAction(dlg->findChild<QAction*>(
                                          QStringLiteral("cmd%1").arg(CDlgUpload::ID_READ))),
                                      Qt::LeftButton);
                });
                // The stopped drive stays stopped until the frame has found it gone too.
                CModalScript::fnCloseWhen(
                    dlg,
                    [&, dlg] {
                        const QStringList now = dlg->fnLines();
                        const bool bEnded = !dlg->fnIsWorking() &&
                                            (now.contains(done) || now.contains(notMatch) ||
                                             now.contains(fnUiString(62689, "Fail!")) ||
                                             std::any_of(now.begin(), now.end(), [&](const QString& l) {
                                                 return l.startsWith(unreadStart);
                                             }));
                        return bEnded && (c.drive != STOPPED || !fnOnline());
                    },
                    [&lines, dlg] { lines = dlg->fnLines(); });
            });
            fnCommand(ID_READ_IMAGE);
            EXPECT_EQ(script.fnPending(), 0);
            EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join('|').toStdString();
            EXPECT_LT(gaps.fnLongestMs(), 1500);
        }
        // The stopped drive is replaced by one that answers (the next case puts its own program
        // into it).
        if (c.drive == STOPPED) {
            m_sim.fnStop();
            ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
        }
        const std::string shown = lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines.contains(done), c.drive == ANSWERS) << shown;
        EXPECT_EQ(lines.contains(notMatch), c.drive == OTHER_PROGRAM) << shown;
        EXPECT_EQ(lines.contains(downloadFirst), c.drive == OTHER_PROGRAM) << shown;
        const QStringList unread = lines.filter(QRegularExpression(
            QStringLiteral("^") + QRegularExpression::escape(unreadStart) + QStringLiteral("[^\n]+\\)\\.$")));
        const bool bUnread = c.drive == STOPPED || c.drive == LATE_SIZE;
        EXPECT_EQ(unread.size(), bUnread ? 1 : 0) << shown;
        if (!bUnread)
            continue;
        EXPECT_FALSE(lines.contains(QStringLiteral("Read data from DUT..."))) << shown;
        if (c.drive != STOPPED)
            continue;
        // The frame's sentence on the lost drive is where the user reads it.
        ASSERT_FALSE(fnOnline());
        const QString tip = frame.statusBar()->toolTip();
        EXPECT_TRUE(tip.startsWith(QStringLiteral("The drive stopped answering ("))) << tip.toStdString();
        EXPECT_TRUE(frame.fnGetOutputList()->fnCopyText().contains(tip))
            << frame.fnGetOutputList()->fnCopyText().toStdString();
    }
}

// The image dialog's build (1501) compares the built program with the drive's: that comparison is
// waited for off the window's thread, so a drive that stops answering then does not hold the
// window for the link's bound; the build still counts as done.
TEST_F(FrameTest, TheBuildOfTheImageDialogKeepsTheWindowAnsweringWhileTheDriveIsSlow) {
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CMainFrame& frame = fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    fnRefuseLinkSettings();
    ASSERT_TRUE(m_sim.fnPause());
    CModalScript script;
    CLoopGaps gaps;
    const std::intptr_t built = frame.fnSendMessage(WM_BUILD_AND_MATCH, 0, 0);
    const qint64 longest = gaps.fnLongestMs();
    m_sim.fnStop();
    EXPECT_EQ(built, 1);
    EXPECT_LT(longest, 1500);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
}

TEST_F(FrameTest, DriveToolFunctionsShareTheirHostWindow) {
    CMainFrame& frame = fnStart();
    fnNewProject();
    CRunningToolDesktop desktop;
    ICompanionDesktop* prev = fnSetCompanionDesktop(&desktop);
    CCompanionHost& host = CCompanionHost::stFnGetInstance();
    QMdiSubWindow* first = host.fnOpenDriveToolFunction(*fnDevice(), 11, frame.fnGetMdiArea());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), CToolFunName::stFnGetCaption(11)); // "Scope" in English
    QMdiSubWindow* second = host.fnOpenDriveToolFunction(*fnDevice(), 13, frame.fnGetMdiArea());
    EXPECT_EQ(second, first) << "the host window is reused";
    EXPECT_EQ(second->windowTitle(), QStringLiteral("E-CAM"));
    EXPECT_EQ(desktop.m_parents, QList<bool>{true}) << "embedded once";
    EXPECT_TRUE(desktop.m_codes.contains(11));
    EXPECT_TRUE(desktop.m_codes.contains(13));
    desktop.m_codes.clear();
    delete first;
    EXPECT_EQ(desktop.m_codes, (QList<int>{14, 3})) << "function 13 closed, then the window is given back";
    EXPECT_EQ(host.fnHostFrame(fnDevice(), 0), nullptr);
    host.fnForgetAll();
    fnSetCompanionDesktop(prev);
}

TEST_F(FrameTest, WindowManagerActivatesAndClosesEditorWindows) {
    CMainFrame& frame = fnStart();
    QMdiArea* area = frame.fnGetMdiArea();
    for (const char* title : {"One", "Two", "Three"}) {
        auto* w = area->addSubWindow(new QWidget);
        w->setWindowTitle(QString::fromLatin1(title));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    EXPECT_EQ(frame.fnGetAction(ID_WINDOW_MANAGER)->text(), fnLoadString(132));
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("windows"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        list->clearSelection();
        list->item(1)->setSelected(true);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("closeWindows")), Qt::LeftButton);
        ASSERT_TRUE(fnWaitUntil([&] { return list->count() == 2; }));
        list->setCurrentRow(0);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("activate")), Qt::LeftButton);
    });
    fnCommand(ID_WINDOW_MANAGER);
    EXPECT_EQ(script.fnPending(), 0);
    ASSERT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(area->activeSubWindow()->windowTitle(), QStringLiteral("One"));
}

TEST_F(FrameTest, AnApplicationLookIsAppliedCheckedAndKept) {
    CMainFrame& frame = fnStart();
    const QPalette before = QApplication::palette();
    fnCommand(ID_LOOK_FIRST + 6);
    EXPECT_EQ(frame.fnGetApplicationLook(), ID_LOOK_FIRST + 6);
    frame.fnUpdateCommands();
    EXPECT_TRUE(fnAction(ID_LOOK_FIRST + 6)->isChecked());
    EXPECT_FALSE(fnAction(ID_LOOK_DEFAULT)->isChecked());
    EXPECT_EQ(CProfile().value(QStringLiteral("ApplicationLook")).toInt(), ID_LOOK_FIRST + 6);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x353535));
    fnSaveFrameShot(&frame, QStringLiteral("look-black"));
    // The other tests keep the desktop's look.
    QApplication::setPalette(before);
}
