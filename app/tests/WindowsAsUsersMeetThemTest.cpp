// The windows as a user meets them: what shows when a dialog opens, what the first save
// proposes, what the menus offer, what a refused OK says, what a screen reader can name.

#include "FrameTestSupport.h"

#include "app/DlgMachineKey.h"
#include "app/DlgUpload.h"
#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "app/SheetCfg.h"
#include "app/TaskMgrUi.h"
#include "foundation/CompanionPaths.h"
#include "foundation/OpenProject.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "model/DevInfo.h"
#include "model/RelayOper.h"
#include "project/Project.h"
#include "taskmgr/CfgExchange.h"
#include "ui/core/LangMgr.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

// Pictures of what the screen shows, for a person to look at.
void fnSaveShot(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/app");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What the desktop shows of a window right now (its last flushed picture), not a fresh render.
QImage fnScreenImage(QWidget* w) {
    return w->screen()->grabWindow(w->winId()).toImage();
}

// How many pixels of an image differ from its top-left one: an empty window has none.
int fnInkedPixels(const QImage& image) {
    if (image.isNull())
        return 0;
    const QRgb back = image.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != back;
    return n;
}

class CFakeUploadHost : public IUploadHost {
public:
    bool fnIsOnline() override { return false; }
    void fnGoOnline() override {}
    bool fnIsProgramRunning() override { return false; }
    void fnStopProgram() override {}
    bool fnCompareQuiet() override { return false; }
    bool fnBuild() override { return false; }
    bool fnIsDriveProgramMatched(std::optional<QString>*) override { return false; }
};

// Message boxes of the core folders, remembered.
class CWalkRecordingUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_messages << text; }
    bool fnAskYesNo(const QString&, bool bDefault) override { return bDefault; }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        path.clear();
        return false;
    }
    QStringList m_messages;
};

// The project pane as far as the frame asks it to scan the motion network.
class CCountingPane : public IProjectPane {
public:
    void fnRebuildTree() override {}
    void fnShowProgramSize(int) override {}
    void fnStartTwxNetScan() override { ++m_nScans; }
    int m_nScans = 0;
};

QString fnAccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

// The image transfer dialog opens with its four commands on the screen, and they answer a click.
TEST(ImageTransferDialog, OpensWithItsToolbarShownAndUsable) {
    fnTestApp();
    fnResetCoreContext();
    CFakeUploadHost host;
    CCfgExchange image;
    CDevInfo info;
    CDlgUpload dlg(&host, QStringLiteral("K-T"), QString(), image, info, nullptr, QString());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* bar = dlg.findChild<QToolBar*>(QStringLiteral("448"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 10) << "the toolbar is a blank strip";
    for (int id : {CDlgUpload::ID_OPEN, CDlgUpload::ID_SAVE, CDlgUpload::ID_READ, CDlgUpload::ID_WRITE}) {
        QAction* a = dlg.findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
        ASSERT_NE(a, nullptr) << id;
        QWidget* button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->isVisible()) << id;
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << id;
    }
    fnSaveShot(dlg.grab().toImage(), QStringLiteral("image-transfer-opened"));
    // A click on "open" reaches its command: the file dialog comes.
    CModalScript script;
    bool bAsked = false;
    script.fnThen([&](QWidget* w) {
        bAsked = qobject_cast<QFileDialog*>(w) != nullptr;
        QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    });
    QWidget* open =
        bar->widgetForAction(dlg.findChild<QAction*>(QStringLiteral("cmd%1").arg(CDlgUpload::ID_OPEN)));
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_TRUE(bAsked);
    fnResetCoreContext();
}

// The options dialogs of the image paths have no title of their own: each carries the words of
// the command that opens it, in every language, and so a name a screen reader can say.
TEST(ImageTransferDialog, OptionsDialogsAreTitledWithTheWordsOfTheirCommands) {
    fnTestApp();
    fnResetCoreContext();
    // The texts come from the language tables, as the program's own services give them.
    struct CTableUi : CWalkRecordingUi {
        QString fnLoadString(int id) override { return ::fnLoadString(id); }
    } ui;
    IUiServices* pPrevUi = fnSetUiServices(&ui);
    CLangMgr& lang = CLangMgr::stFnGetInstance();
    const int before = lang.fnGetLang();
    QSet<QString> writeTexts;
    CFakeUploadHost host;
    CCfgExchange image;
    CDevInfo info;
    for (int code : {CLangMgr::LANG_ENG, CLangMgr::LANG_CHT, CLangMgr::LANG_CHS}) {
        SCOPED_TRACE(code);
        lang.fnSetLang(code);
        // Write configuration: the image transfer dialog's toolbar command.
        CDlgUpload transfer(&host, QString(), QString(), image, info, nullptr, QString());
        const QString write = fnMenuWords(
            transfer.findChild<QAction*>(QStringLiteral("cmd%1").arg(CDlgUpload::ID_WRITE))->text());
        ASSERT_FALSE(write.isEmpty());
        writeTexts.insert(write);
        CDlgDownloadOpt writeOptions(image);
        EXPECT_EQ(writeOptions.windowTitle(), write);
        EXPECT_EQ(fnAccessibleName(&writeOptions), write);
        // Write download image: the device's menu command.
        const QString make = fnMenuWords(fnUiString(ID_WRITE_IMAGE, "&Write download image..."));
        ASSERT_FALSE(make.isEmpty());
        CDlgUploadOpt imageOptions(image);
        EXPECT_EQ(imageOptions.windowTitle(), make);
        EXPECT_EQ(fnAccessibleName(&imageOptions), make);
    }
    lang.fnSetLang(before);
    fnSetUiServices(pPrevUi);
    EXPECT_EQ(writeTexts.size(), 3) << "each language has words of its own";
    fnResetCoreContext();
}

// The first save of a new project proposes its name in the user's documents folder, and the
// saved project is in the recently used list at once.
TEST_F(FrameTest, FirstSaveProposesTheProjectsNameAndListsItAtOnce) {
    // A home of its own, whose documents folder does not exist yet.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    struct stRestore {
        QByteArray value;
        ~stRestore() { qputenv("HOME", value); }
    } restore{oldHome};
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    fnStart();
    fnNewProject();
    QString folder, name;
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        folder = dlg->directory().absolutePath();
        if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name = edit->text();
        fnSaveFrameShot(dlg, QStringLiteral("first-save-proposal"));
        // The user takes the proposal.
        QMetaObject::invokeMethod(dlg, "accept");
    });
    EXPECT_EQ(m_app->fnSaveProject(false), 0);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(folder, QDir(documents).absolutePath());
    EXPECT_EQ(name, QStringLiteral("Project1.qpf"));
    const QString path = QDir(documents).filePath(QStringLiteral("Project1.qpf"));
    EXPECT_TRUE(QFileInfo(path).isFile());
    auto* recent = fnFrame().findChild<QMenu*>(QStringLiteral("recentMenu"));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_TRUE(recent->actions()[0]->text().endsWith(QDir::toNativeSeparators(path)));
}

// The build's progress window is on the screen with its text while the build still runs on the
// window's thread (nothing else gets to paint it then).
TEST_F(FrameTest, BuildProgressShowsOnTheScreenBeforeTheWorkGoesOn) {
    fnStart();
    CAppTaskUi* ui = m_app->fnGetTaskUi();
    ASSERT_NE(ui, nullptr);
    ui->fnShowProgress(true);
    ui->fnSetProgress(40, QStringLiteral("Compile Task0 POU..."));
    // No event is processed from here on, as during a build.
    CDlgProgress* dlg = ui->fnGetProgressDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->windowHandle(), nullptr);
    EXPECT_TRUE(dlg->windowHandle()->isExposed());
    const QImage shown = fnScreenImage(dlg);
    fnSaveShot(shown, QStringLiteral("build-progress-on-screen"));
    EXPECT_GT(fnInkedPixels(shown), 50) << "the window shows nothing";
    ui->fnShowProgress(false);
}

// OK on the partition sheet while the drive runs the program changes nothing and says why.
TEST(PartitionSheet, OkWhileTheProgramRunsSaysWhy) {
    fnTestApp();
    fnResetCoreContext();
    CWalkRecordingUi recording;
    IUiServices* pPrev = fnSetUiServices(&recording);
    CProject project(0, QStringLiteral("P"), QString());
    fnSetOpenProject(&project);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    CRelayOperImple relay;
    relay.fnGetRelayInfo(2)->fnAddBound(0, 0, 511);
    CSheetCfg_VRK_K sheet(&relay);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(sheet.isVisible());
    ASSERT_EQ(recording.m_messages.size(), 1);
    EXPECT_TRUE(recording.m_messages[0].contains(QStringLiteral("runs")))
        << recording.m_messages[0].toStdString();
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    fnSetOpenProject(nullptr);
    fnSetUiServices(pPrev);
    fnResetCoreContext();
}

// A screen reader names the machine key dialog's message line and every field of the partition
// sheet.
TEST(Accessibility, MachineKeyMessageAndPartitionFieldsHaveNames) {
    fnTestApp();
    fnResetCoreContext();
    CDlgMachineKey key(nullptr, QString(), QString(), QString());
    QWidget* message = key.findChild<QWidget*>(QString::number(CDlgMachineKey::IDC_MESSAGE));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(fnAccessibleName(message).isEmpty());
    CRelayOperImple relay;
    CSheetCfg_VRK_K sheet(&relay);
    const QList<QLineEdit*> fields = sheet.fnPage()->findChildren<QLineEdit*>();
    EXPECT_EQ(fields.size(), 11);
    QStringList names;
    for (QLineEdit* e : fields) {
        const QString n = fnAccessibleName(e);
        EXPECT_FALSE(n.isEmpty()) << e->objectName().toStdString();
        names << n;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), fields.size()) << names.join(QLatin1Char('|')).toStdString();
    fnResetCoreContext();
}

// The maker's pages are on the Help menu; the companion programs' paths are settings.
TEST_F(FrameTest, MakerPagesAreOnTheHelpMenuAndCompanionPathsAreSettings) {
    fnStart();
    auto* help = fnFrame().menuBar()->findChild<QMenu*>(QStringLiteral("menuHelp"));
    ASSERT_NE(help, nullptr);
    const QList<QAction*> entries = help->actions();
    for (int id : {ID_PRODUCT_PAGE, ID_SOFTWARE_PAGE}) {
        EXPECT_TRUE(entries.contains(fnAction(id))) << id;
        EXPECT_FALSE(fnAction(id)->text().isEmpty()) << id;
    }
    QTemporaryDir dir;
    const QString tool = dir.filePath(QStringLiteral("VRKASoft.exe"));
    const QString panel = dir.filePath(QStringLiteral("HVQSoft.exe"));
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        auto* tabs = w->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        auto* page = w->findChild<QWidget*>(QStringLiteral("companionPage"));
        ASSERT_NE(page, nullptr);
        tabs->setCurrentWidget(page);
        for (const auto& [name, text] :
             {std::pair{"driveToolPath", tool}, std::pair{"panelEditorPath", panel}}) {
            auto* edit = page->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_FALSE(fnAccessibleName(edit).isEmpty()) << name;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        fnSaveFrameShot(w, QStringLiteral("options-companion-programs"));
        QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    fnCommand(ID_OPTIONS);
    EXPECT_EQ(script.fnPending(), 0);
    EXPECT_EQ(fnGetDriveToolPath(), tool);
    EXPECT_EQ(fnGetPanelEditorPath(), panel);
    fnSetDriveToolPath(QString());
    fnSetPanelEditorPath(QString());
}

// The motion network is scanned whenever the run flag goes on: by Run, and by going online to a
// drive that runs its program.
TEST_F(FrameTest, MotionNetworkIsScannedWhenTheRunFlagGoesOn) {
    ASSERT_TRUE(fnStartSim());
    fnStart();
    fnNewProject();
    CCountingPane pane;
    m_app->fnSetProjectPane(&pane);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    fnCommand(ID_RUN_STOP);
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.m_nScans == 1; }, 10000));
    fnCommand(ID_ONLINE);
    ASSERT_FALSE(fnOnline());
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.m_nScans == 2; }, 10000));
    m_app->fnSetProjectPane(nullptr);
}

// A poll cycle that was reading when the user went offline fails on its closed link, and its
// report may arrive after the user went online again: it belongs to the session that ended and
// takes the new one nothing. A failure of the session that runs still takes the device offline.
TEST_F(FrameTest, AFailureOfAnEndedOnlineSessionLeavesTheNewOneOnline) {
    ASSERT_TRUE(fnStartSim());
    fnStart();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    const unsigned ended = fnFrame().fnGetOnlineSession();
    fnCommand(ID_ONLINE);
    ASSERT_FALSE(fnOnline());
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    fnFrame().fnSendMessage(WM_COMM_FATAL_ERROR, ended, 0);
    EXPECT_TRUE(fnOnline());
    fnFrame().fnSendMessage(WM_COMM_FATAL_ERROR, fnFrame().fnGetOnlineSession(), 0);
    EXPECT_FALSE(fnOnline());
}
