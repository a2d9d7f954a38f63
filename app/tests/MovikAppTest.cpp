/*
 * Runs the application object end to end under GoogleTest with a live Qt main frame. Each fixture
 * test starts a fresh CMovikApp against throwaway profile and file folders, then drives menu
 * actions or application methods. Modal dialogs are answered by a CModalScript that must be armed
 * before the call that shows them. Results are read back from the window caption, the profile's
 * Recent keys and recently used list, the output pane, the library manager and device settings. A
 * few plain tests exercise dialogs and frame widgets without the application, and one launches the
 * built program as a separate process against the same temporary profile.
 */
#include "foundation/UiText.h"
#include "app/DlgLogo.h"
#include "ui/BaseDoc.h"
#include "ui/DlgPrjPwd.h"
#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "app/OutputPane.h"
#include "app/core/OutputList.h"
#include "ui/AppHost.h"
#include "ui/FrameWindow.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "app/RestoreDoc.h"
#include "ui/core/LangMgr.h"
#include "app/core/LangSetting.h"
#include "app/core/Option.h"
#include "taskmgr/BatchBuild.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/ProjectSample.h"
#include "project/DeviceBase.h"
#include "link/ParaMgr.h"
#include "foundation/CoreContext.h"
#include "foundation/FileContainer.h"
#include "foundation/PasswordHash.h"
#include "foundation/Profile.h"
#include "foundation/SafeFile.h"
#include "foundation/Storage.h"
#include "foundation/UtilFunc.h"

#include "ModalScript.h"
#include "TestApp.h"
#include "foundation/tests/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The bare window title when no project is open; an open project appends "(path)[*]" as
// fnCaptionOf builds it, and a new unsaved one appends "(untitled)[*]".
const QString kCaption = QStringLiteral("Movik-");

// Pictures of the results, for a person to look at, in the build folder.
void fnSaveShot(QWidget* w, const QString& name) {
    // The folder comes from the build's MOVIK_BINARY_DIR; mkpath creates any missing levels and
    // does nothing if they exist, and a failed save is ignored, so a picture never fails a test.
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/app");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A fresh CProfile on each call reads what the application wrote to the settings redirected in
// SetUp; a missing key gives an empty string through QVariant::toString.
QString fnProfileValue(const QString& key) {
    return CProfile().value(key).toString();
}

// Fixture giving each test its own settings profile and project folder, and at most one live
// application held in m_app.
class MovikApp : public ::testing::Test {
protected:
    // Both temporary folders must exist before settings are redirected; setPath points user-scope
    // native settings into m_profile so each test starts from an empty profile, and the core
    // context and options are reset so nothing carries over from the previous test.
    void SetUp() override {
        fnTestApp();
        ASSERT_TRUE(m_profile.isValid());
        ASSERT_TRUE(m_files.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
        fnResetCoreContext();
        COption::stFnReset();
    }
    // The application goes first, then the shared context is cleared, the reverse of how a test
    // builds them.
    void TearDown() override {
        m_app.reset();
        fnResetCoreContext();
    }

    // Any previous application is destroyed before the next is made, so two never live at once;
    // start failure is an EXPECT, not an ASSERT, so the caller still gets a reference to inspect.
    CMovikApp& fnStart(const QStringList& args = {}) {
        m_app.reset();
        m_app = std::make_unique<CMovikApp>();
        EXPECT_TRUE(m_app->InitInstance(args, {false, true}));
        return *m_app;
    }
    // Dereferences without a check: valid only after fnStart.
    CMainFrame& fnFrame() { return *m_app->fnGetMainFrame(); }
    // Looks the action up by object name; a missing name gives null and callers trigger it
    // directly.
    QAction* fnAction(const char* name) { return fnFrame().findChild<QAction*>(QLatin1String(name)); }
    // Only builds the path inside the temporary folder; the file need not exist.
    QString fnPath(const QString& name) const { return m_files.filePath(name); }
    // The caption of an open project; "[*]" is where the desktop shows the unsaved-changes mark.
    QString fnCaptionOf(const QString& path) const { return kCaption + QStringLiteral("(%1)[*]").arg(path); }

    // A project file on disk made by the commands themselves: new, then save as.
    QString fnMakeProjectFile(const QString& name) {
        // Two answers queued in the order the dialogs appear: OK on the new-project dialog, then
        // the file name in the save dialog; fnPending of 0 proves both were used. The project
        // stays open afterwards.
        CModalScript script;
        script.fnClickOk().fnChooseFile(fnPath(name));
        EXPECT_TRUE(m_app->OnFileNew());
        m_app->OnFileSaveAs();
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(QFileInfo(fnPath(name)).isFile());
        return fnPath(name);
    }
    // Same, with a password and a retry limit.
    QString fnMakeProtectedFile(const QString& name, const QString& password, int limit) {
        // Password and limit are set between new and save as, so the file written carries them;
        // the file answer is queued after OnFileNew has used the OK answer.
        CModalScript script;
        script.fnClickOk();
        EXPECT_TRUE(m_app->OnFileNew());
        m_app->fnGetProject()->fnSetPassword(password);
        m_app->fnGetProject()->fnSetPasswordRetryLimit(limit);
        script.fnChooseFile(fnPath(name));
        m_app->OnFileSaveAs();
        return fnPath(name);
    }

    QTemporaryDir m_profile;
    QTemporaryDir m_files;
    std::unique_ptr<CMovikApp> m_app;
};

} // namespace

// --- the project commands ---------------------------------------------------------------------

TEST_F(MovikApp, NewSaveAsCloseAndReopenFromTheRecentList) {
    // No arguments and an empty profile: no project opens, so the caption is bare and the save-as
    // and close actions are disabled.
    fnStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
    EXPECT_EQ(fnFrame().windowTitle(), kCaption);
    EXPECT_FALSE(fnAction("fileSaveAs")->isEnabled());
    EXPECT_FALSE(fnAction("fileClose")->isEnabled());

    // New: the project dialog proposes "Project1"; the project gets its first ladder POU in task 4.
    CModalScript script;
    // fnThen runs its callback on the next dialog shown; here it reads the proposed name before
    // pressing OK.
    QString proposed;
    script.fnThen([&](QWidget* w) {
        proposed = w->findChild<QLineEdit*>(QStringLiteral("projectName"))->text();
        QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    fnAction("fileNew")->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Project1"));
    CProject* pProject = m_app->fnGetProject();
    ASSERT_NE(pProject, nullptr);
    EXPECT_TRUE(pProject->fnIsModified());
    EXPECT_TRUE(pProject->fnNeedsCompile());
    EXPECT_EQ(fnFrame().windowTitle(), kCaption + QStringLiteral("(untitled)[*]"));
    // The cast relies on the device's task manager being a CTaskMgrBase.
    auto* pTaskMgr = static_cast<CTaskMgrBase*>(pProject->fnGetCurDevice()->fnGetTaskMgr());
    CPOU_BASE* pPou = pTaskMgr->fnFindPouByName(QStringLiteral("BK_PLC_1"));
    ASSERT_NE(pPou, nullptr);
    EXPECT_EQ(pPou->fnGetKind(), CPOU_BASE::KIND_TASK0 + 4);
    EXPECT_EQ(pPou->fnGetLang(), CPOU_BASE::LANG_LD);
    // Its editor is not in this program yet: nothing opens and the output list says so.
    EXPECT_TRUE(fnFrame().fnGetMdiArea()->subWindowList().isEmpty());
    // The editor message is checked as the last line of the output list, so it must be the most
    // recent thing written there.
    const COutputList* out = fnFrame().fnGetOutputList();
    ASSERT_GT(out->fnGetCount(), 0);
    EXPECT_EQ(out->fnGetLine(out->fnGetCount() - 1),
              QStringLiteral("The ladder editor is not available in this version."));
    EXPECT_TRUE(fnAction("fileSaveAs")->isEnabled());

    // Save on a project never saved asks for the name; cancelling keeps it modified.
    script.fnThen([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Per this test, fnSaveProject answers 2 when the name dialog is cancelled, and the project
    // keeps its modified flag.
    EXPECT_EQ(m_app->fnSaveProject(false), 2);
    EXPECT_TRUE(pProject->fnIsModified());

    // Save As: the file, the caption, "Recent", and the recently used list at once.
    const QString path = fnPath(QStringLiteral("Line1.qpf"));
    // The chosen name has no extension, yet Line1.qpf is what appears on disk: the save adds
    // ".qpf".
    script.fnChooseFile(fnPath(QStringLiteral("Line1")));
    fnAction("fileSaveAs")->trigger();
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(pProject->fnIsModified());
    EXPECT_EQ(fnFrame().windowTitle(), fnCaptionOf(path));
    // Recent/ProjectPath holds the folder only and Recent/ProjectName the file name, so both must
    // be read together to rebuild the path.
    EXPECT_EQ(fnProfileValue(QStringLiteral("Recent/ProjectPath")), m_files.path());
    EXPECT_EQ(fnProfileValue(QStringLiteral("Recent/ProjectName")), QStringLiteral("Line1.qpf"));
    EXPECT_EQ(fnProfileValue(QStringLiteral("Recent/LastIsOK")), QStringLiteral("YES"));
    EXPECT_EQ(m_app->fnGetRecentFiles(), QStringList{path});
    fnSaveShot(&fnFrame(), QStringLiteral("saved-project"));

    // Close with changes: Cancel keeps the project, No closes it without saving.
    pProject->fnSetModified(true);
    // fnAnswer queues the button for the next message box; m_messages records the text of each box
    // answered, which is checked after both closes.
    script.fnAnswer(QMessageBox::Cancel);
    fnAction("fileClose")->trigger();
    EXPECT_EQ(m_app->fnGetProject(), pProject);
    script.fnAnswer(QMessageBox::No);
    fnAction("fileClose")->trigger();
    EXPECT_EQ(m_app->fnGetProject(), nullptr);
    EXPECT_EQ(script.m_messages, QStringList({QStringLiteral("Save Current Project?"),
                                              QStringLiteral("Save Current Project?")}));
    EXPECT_EQ(fnFrame().windowTitle(), kCaption);

    // Open through the dialog puts it on the recently used list; closing and picking the entry
    // from the menu opens it again.
    script.fnChooseFile(path);
    // Opening the same path again leaves a single entry on the recently used list rather than a
    // duplicate.
    fnAction("fileOpen")->trigger();
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    EXPECT_FALSE(m_app->fnGetProject()->fnIsModified());
    EXPECT_EQ(m_app->fnGetRecentFiles(), QStringList{path});
    fnAction("fileClose")->trigger();
    ASSERT_EQ(m_app->fnGetProject(), nullptr);
    // One menu action per list entry; its data carries ID_FILE_MRU_FILE1, the command id of the
    // first entry.
    auto* recent = fnFrame().findChild<QMenu*>(QStringLiteral("recentMenu"));
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->data().toInt(), ID_FILE_MRU_FILE1);
    recent->actions()[0]->trigger();
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    // The name comes from inside the file ("Project1"), not from the file name Line1.qpf.
    EXPECT_EQ(m_app->fnGetProject()->fnGetName(), QStringLiteral("Project1"));
    EXPECT_NE(m_app->fnGetProject()->fnGetCurDevice()->fnGetTaskMgr(), nullptr);
    EXPECT_EQ(fnFrame().windowTitle(), fnCaptionOf(path));
    EXPECT_EQ(fnProfileValue(QStringLiteral("Recent/ProjectName")), QStringLiteral("Line1.qpf"));
    // m_unexpected collects any dialog that appeared with nothing queued for it; joining them
    // gives a readable failure message.
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    fnSaveShot(&fnFrame(), QStringLiteral("reopened-from-recent"));
}

// Eleven projects are made and opened in order, P0 to P10, to overflow a list that holds ten.
TEST_F(MovikApp, RecentListKeepsTenNewestFirstAndDropsAnEntryThatFailsToOpen) {
    fnStart();
    QStringList paths;
    // Each call leaves its project open; the next call's new project replaces it.
    for (int i = 0; i < 11; ++i)
        paths << fnMakeProjectFile(QStringLiteral("P%1.qpf").arg(i));
    // fnSplitPath gives folder and file name separately, the form fnOpenProject takes.
    for (const QString& p : paths) {
        QString folder, name;
        ASSERT_TRUE(fnSplitPath(p, folder, name));
        ASSERT_TRUE(m_app->fnOpenProject(folder, name, true));
    }
    QStringList expected;
    // Eleven opens and ten kept: the expected list is P10 down to P1, newest first, with P0 pushed
    // off the end.
    for (int i = 10; i >= 1; --i)
        expected << paths[i];
    EXPECT_EQ(m_app->fnGetRecentFiles(), expected);

    // The newest entry's file disappears: the open fails, says why, and the entry goes.
    QFile::remove(paths[10]);
    // One OK is queued for the single failure message.
    CModalScript script;
    script.fnAnswer(QMessageBox::Ok);
    // Entry 0 is P10, whose file was just removed, so this open must fail.
    m_app->OnOpenRecentFile(0);
    EXPECT_EQ(m_app->fnGetProject(), nullptr);
    EXPECT_EQ(script.m_messages.size(), 1);
    // Only the failed entry goes: nine entries remain, P9 down to P1.
    EXPECT_EQ(m_app->fnGetRecentFiles(), expected.mid(1));
    // "Recent" already names the failed file.
    EXPECT_EQ(fnProfileValue(QStringLiteral("Recent/ProjectName")), QStringLiteral("P10.qpf"));
}

// Projects are told apart by the container's kind, not the extension: an empty compound file
// wrapped as FK_IMAGE and as FK_API_LIBRARY is refused the same way, even under the project
// extension ".qpf".
TEST_F(MovikApp, AnotherKindOfFileIsNotAProject) {
    fnStart();
    CStoragePtr root = CStorage::fnCreateRoot();
    QByteArray compound, image;
    ASSERT_TRUE(fnSucceeded(root->fnSaveToMemory(compound)));
    // A download image (block in front) and a library (block behind, another kind).
    ASSERT_EQ(fnEncodeContainer(FK_IMAGE, compound, image), CR_OK);
    // fnWriteFileSafely reports success as S_OK, while fnEncodeContainer uses CR_OK.
    ASSERT_EQ(fnWriteFileSafely(fnPath(QStringLiteral("Axis.zq2")), image), S_OK);
    QByteArray library;
    ASSERT_EQ(fnEncodeContainer(FK_API_LIBRARY, compound, library), CR_OK);
    ASSERT_EQ(fnWriteFileSafely(fnPath(QStringLiteral("Lib.qpf")), library), S_OK);
    for (const QString& name : {QStringLiteral("Axis.zq2"), QStringLiteral("Lib.qpf")}) {
        CModalScript script;
        script.fnAnswer(QMessageBox::Ok);
        // Each refusal shows exactly one message, opens nothing and leaves the caption bare.
        EXPECT_FALSE(m_app->fnOpenProject(m_files.path(), name, true));
        EXPECT_EQ(script.m_messages, QStringList{CProject::stFnUnsupportedFileText()}) << name.toStdString();
        EXPECT_EQ(m_app->fnGetProject(), nullptr);
        EXPECT_EQ(fnFrame().windowTitle(), kCaption);
    }
}

// Here the container kind is FK_PROJECT, so the outer check passes; the compound file inside holds
// only a zero-filled "Version" stream, and reading it fails with the CR_CONTENT_ERROR text.
TEST_F(MovikApp, AProjectFileWithDamagedContentGivesTheContentError) {
    fnStart();
    // The project's container around a compound file that holds no project.
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(root->fnWriteStream(QStringLiteral("Version"), QByteArray(16, '\0')), S_OK);
    QByteArray compound, file;
    ASSERT_TRUE(fnSucceeded(root->fnSaveToMemory(compound)));
    ASSERT_EQ(fnEncodeContainer(FK_PROJECT, compound, file), CR_OK);
    ASSERT_EQ(fnWriteFileSafely(fnPath(QStringLiteral("Damaged.qpf")), file), S_OK);
    CModalScript script;
    script.fnAnswer(QMessageBox::Ok);
    EXPECT_FALSE(m_app->fnOpenProject(m_files.path(), QStringLiteral("Damaged.qpf"), true));
    EXPECT_EQ(script.m_messages, QStringList{fnGetContainerResultText(CR_CONTENT_ERROR)});
    EXPECT_EQ(m_app->fnGetProject(), nullptr);
    // What is damaged is on the output list.
    const COutputList* out = fnFrame().fnGetOutputList();
    // The detail goes to the output list as its last line, behind a fixed prefix the test matches.
    ASSERT_GT(out->fnGetCount(), 0);
    EXPECT_TRUE(
        out->fnGetLine(out->fnGetCount() - 1).startsWith(QStringLiteral("The project could not be read: ")))
        << out->fnGetLine(out->fnGetCount() - 1).toStdString();
}

// --- start-up -----------------------------------------------------------------------------------

TEST_F(MovikApp, CommandLineProjectPathOpensIt) {
    // The first start exists only to make the file; the second start restarts with the path as its
    // argument and opens it.
    fnStart();
    const QString path = fnMakeProjectFile(QStringLiteral("Cmd.QPF"));
    fnStart({path});
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    // The upper-case ".QPF" extension is accepted and the file name is kept exactly as given.
    EXPECT_EQ(m_app->fnGetProject()->fnGetFileName(), QStringLiteral("Cmd.QPF"));
    EXPECT_EQ(fnFrame().windowTitle(), fnCaptionOf(path));
}

TEST_F(MovikApp, StartReopensTheLastProjectUnlessItsLastOpenDidNotFinish) {
    fnStart();
    // A fresh profile: no project.
    EXPECT_EQ(m_app->fnGetProject(), nullptr);
    const QString path = fnMakeProjectFile(QStringLiteral("Last.qpf"));
    // Destroying the application ends the first run while the profile folder, and so the Recent
    // keys, stay for the next start.
    m_app.reset();

    // No arguments: the start reopens the project named by Recent/ProjectPath and
    // Recent/ProjectName.
    fnStart();
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    EXPECT_EQ(fnFrame().windowTitle(), fnCaptionOf(path));
    EXPECT_EQ(fnProfileValue(QStringLiteral("Recent/LastIsOK")), QStringLiteral("YES"));
    m_app.reset();

    // "NO" reads as an open that never finished; the next start then opens nothing and leaves the
    // value "NO" untouched.
    CProfile().setValue(QStringLiteral("Recent/LastIsOK"), QStringLiteral("NO"));
    fnStart();
    EXPECT_EQ(m_app->fnGetProject(), nullptr);
    EXPECT_EQ(fnFrame().windowTitle(), kCaption);
    EXPECT_EQ(fnProfileValue(QStringLiteral("Recent/LastIsOK")), QStringLiteral("NO"));
}

namespace {
// IBatchBuild installed through fnSetBatchBuild that records its calls: fnScanFolder answers the
// fixed m_nFound and logs the folder, fnBuildAll logs "build" and notes whether a CDlgLogo is
// visible at that moment, fnWriteReport logs "report" and succeeds.
class CFakeBatch : public IBatchBuild {
public:
    explicit CFakeBatch(int found) : m_nFound(found) {}
    int fnScanFolder(const QString& folder) override {
        m_folders << folder;
        return m_nFound;
    }
    void fnBuildAll() override {
        m_steps << QStringLiteral("build");
        // |= keeps the flag once any visible logo has been seen among the top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets())
            m_bLogoShown |= qobject_cast<CDlgLogo*>(w) && w->isVisible();
    }
    bool fnWriteReport() override {
        m_steps << QStringLiteral("report");
        return true;
    }
    int m_nFound;
    QStringList m_folders, m_steps;
    bool m_bLogoShown = false;
};
} // namespace

// A batch build does not wait the logo out before it starts: it builds while the logo shows, and
// the logo still shows for its time.
TEST_F(MovikApp, TheBatchBuildRunsWhileTheLogoShows) {
    // Found count 1, so the folder argument starts a batch build.
    CFakeBatch batch(1);
    fnStart();
    m_app.reset();
    // Installed only after the earlier application is gone, so only the instance started below
    // uses it.
    fnSetBatchBuild(&batch);
    QElapsedTimer clock;
    clock.start();
    m_app = std::make_unique<CMovikApp>();
    // The logo is requested here (first flag true), unlike fnStart's {false, true}.
    ASSERT_TRUE(m_app->InitInstance({m_files.path()}, {true, true}));
    EXPECT_TRUE(batch.m_bLogoShown);
    EXPECT_EQ(batch.m_steps, QStringList({QStringLiteral("build"), QStringLiteral("report")}));
    // InitInstance returns only after the logo's full time, with 50 ms of slack for timer
    // granularity.
    EXPECT_GE(clock.elapsed(), CDlgLogo::SHOW_MS - 50);
    // By the time InitInstance returns no logo window is still visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<CDlgLogo*>(w) && w->isVisible());
    QPointer<CMainFrame> frame = &fnFrame();
    // After the batch work the frame hides itself; fnWaitUntil polls until it does.
    EXPECT_TRUE(fnWaitUntil([&] { return !frame->isVisible(); }));
    // Cleared so later starts use the program's own batch build.
    fnSetBatchBuild(nullptr);
}

// Two arguments, a folder then "second": only the first reaches fnScanFolder, and a found count of
// 2 starts batch mode with a minimized frame.
TEST_F(MovikApp, FolderArgumentGoesToTheBatchBuild) {
    CFakeBatch batch(2);
    fnStart();
    fnSetBatchBuild(&batch);
    const QString folder = m_files.path();
    fnStart({folder, QStringLiteral("second")});
    EXPECT_EQ(batch.m_folders, QStringList{folder});
    EXPECT_TRUE(m_app->fnIsBatchMode());
    EXPECT_TRUE(fnFrame().isMinimized());
    EXPECT_EQ(batch.m_steps, QStringList({QStringLiteral("build"), QStringLiteral("report")}));
    // The window closes by itself through the normal path.
    QPointer<CMainFrame> frame = &fnFrame();
    EXPECT_TRUE(fnWaitUntil([&] { return !frame->isVisible(); }));
    fnSetBatchBuild(nullptr);
}

TEST_F(MovikApp, ArgumentsWithoutProjectsStartNormally) {
    // A bare file name has no folder: it is a folder for the batch build, which finds nothing.
    CFakeBatch batch(0);
    fnStart();
    fnSetBatchBuild(&batch);
    CModalScript script;
    script.fnAnswer(QMessageBox::Ok);
    // "Bare.qpf" has no folder part and does not exist, so it goes to the batch scan as a folder
    // and finds nothing.
    fnStart({QStringLiteral("Bare.qpf")});
    EXPECT_EQ(batch.m_folders, QStringList{QStringLiteral("Bare.qpf")});
    // It names nothing there: the start says so.
    ASSERT_EQ(script.m_messages.size(), 1);
    // One message, recognised by "does not exist" in its text; no build steps run and the frame
    // stays visible.
    EXPECT_TRUE(script.m_messages[0].contains(QStringLiteral("does not exist")));
    EXPECT_FALSE(m_app->fnIsBatchMode());
    EXPECT_TRUE(batch.m_steps.isEmpty());
    EXPECT_TRUE(fnFrame().isVisible());
    fnSetBatchBuild(nullptr);

    // The program's own batch build: a folder without project files starts normally.
    const QString empty = m_files.filePath(QStringLiteral("nothing"));
    // With no batch build installed, the program's own scans this folder, which holds no project
    // files.
    ASSERT_TRUE(QDir().mkpath(empty));
    fnStart({empty});
    EXPECT_FALSE(m_app->fnIsBatchMode());
    // Both the application's flag and the global fnIsBatchMode stay false.
    EXPECT_FALSE(fnIsBatchMode());
    EXPECT_TRUE(fnFrame().isVisible());
}

// --- passwords ------------------------------------------------------------------------------------

TEST_F(MovikApp, ProtectedProjectAsksAndRefusesAfterTheLimit) {
    // Retry limit 3 on a saved protected project, then the project is closed so the open below
    // starts from nothing.
    fnStart();
    const QString path = fnMakeProtectedFile(QStringLiteral("Locked.qpf"), QStringLiteral("s3cret"), 3);
    m_app->fnOnCloseProject();
    ASSERT_EQ(m_app->fnGetProject(), nullptr);

    QStringList statuses;
    bool bStillOpen = true;
    CModalScript script;
    // Runs when the password dialog appears: records the status text first, then after each of
    // three wrong entries; selectAll makes each new entry replace the previous text.
    script.fnThen([&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("password"));
        auto* status = w->findChild<QLabel*>(QStringLiteral("status"));
        statuses << status->text();
        for (int i = 0; i < 3; ++i) {
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("wrong%1").arg(i));
            QTest::keyClick(edit, Qt::Key_Return);
            statuses << status->text();
        }
        bStillOpen = w->isVisible();
    });
    EXPECT_FALSE(m_app->fnOpenProject(m_files.path(), QStringLiteral("Locked.qpf"), true));
    // The status is empty at first and counts "Retry:n/3"; after the third miss the dialog closes
    // on its own and the open returns false.
    EXPECT_EQ(statuses, QStringList({QString(), QStringLiteral("Retry:1/3"), QStringLiteral("Retry:2/3"),
                                     QStringLiteral("Retry:3/3")}));
    EXPECT_FALSE(bStillOpen);
    EXPECT_EQ(m_app->fnGetProject(), nullptr);
    // The refusal was the dialog's own answer; no second message follows.
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();

    // fnClickOk with a field name and text fills the "password" line edit before pressing OK.
    script.fnClickOk(QStringLiteral("password"), QStringLiteral("s3cret"));
    EXPECT_TRUE(m_app->fnOpenProject(m_files.path(), QStringLiteral("Locked.qpf"), true));
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    EXPECT_EQ(fnFrame().windowTitle(), fnCaptionOf(path));
}

// A limit of 0 means no limit: the status shows "Retry:n" with no total and the dialog stays open
// however many times the entry fails.
TEST(ProjectPasswordDialogs, EntryWithoutLimitCountsOn) {
    fnTestApp();
    CDlgPrjPwdInput dlg(QStringLiteral("abcd"), 0);
    dlg.show();
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("password"));
    for (int i = 1; i <= 5; ++i) {
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("status"))->text(),
                  QStringLiteral("Retry:%1").arg(i));
        EXPECT_TRUE(dlg.isVisible());
        // After each miss the whole text is left selected, so the next typing replaces it.
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("abcd"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(ProjectPasswordDialogs, OldPasswordMustMatchExactly) {
    fnTestApp();
    // fnPasswordField builds the stored form of "Abcd" that the dialog compares against.
    CDlgPrjPWD_OLD dlg(fnPasswordField(QStringLiteral("Abcd")));
    dlg.show();
    auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("password"));
    CModalScript script;
    script.fnAnswer(QMessageBox::Ok);
    // Differs only in case: refused with string 243, the field is emptied and the dialog stays
    // open.
    QTest::keyClicks(edit, QStringLiteral("abcd"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(script.m_messages, QStringList{fnLoadString(243)});
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClicks(edit, QStringLiteral("Abcd"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Accepted passwords are empty or 4 to 16 characters: lengths 3 and 17 are refused with string
// 59393, a confirm that differs with string 243, and lengths 4, 16 and 0 pass.
TEST_F(MovikApp, PasswordSettingRulesForLengthAndLimit) {
    fnStart();
    CModalScript script;
    script.fnClickOk();
    ASSERT_TRUE(m_app->OnFileNew());
    CProject* p = m_app->fnGetProject();
    struct Case {
        const char* password;
        const char* confirm;
        int message; // the string id of the refusal; 0: accepted
    };
    const Case cases[] = {
        {"abc", "abc", 59393}, {"abcdefghijklmnopq", "abcdefghijklmnopq", 59393}, {"abcd", "abce", 243},
        {"abcd", "abcd", 0},   {"abcdefghijklmnop", "abcdefghijklmnop", 0},       {"", "", 0},
    };
    for (const Case& c : cases) {
        // Cleared per case so the modified check reflects only this dialog's answer.
        p->fnSetModified(false);
        CDlgPrjPwdSetting dlg(p);
        dlg.show();
        auto* pw = dlg.findChild<QLineEdit*>(QStringLiteral("password"));
        auto* cf = dlg.findChild<QLineEdit*>(QStringLiteral("confirm"));
        pw->clear();
        cf->clear();
        QTest::keyClicks(pw, QString::fromUtf8(c.password));
        QTest::keyClicks(cf, QString::fromUtf8(c.confirm));
        // An answer is queued only when a refusal is expected; otherwise a message box would land
        // in m_unexpected.
        if (c.message)
            script.fnAnswer(QMessageBox::Ok);
        QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (c.message) {
            EXPECT_EQ(script.m_messages.last(), fnLoadString(c.message)) << c.password;
            EXPECT_TRUE(dlg.isVisible()) << c.password;
            EXPECT_FALSE(p->fnIsModified());
        } else {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.password;
            EXPECT_TRUE(p->fnCheckPassword(QString::fromUtf8(c.password)));
            // An empty entry leaves no stored password; any other accepted entry is stored.
            EXPECT_EQ(p->fnGetPassword().isEmpty(), !*c.password);
            EXPECT_TRUE(p->fnIsModified());
        }
    }

    // The limit: ticking the box offers "3"; unticked means unlimited. An untouched password
    // stays as it was.
    p->fnSetPassword(QStringLiteral("keep1"));
    // 0 here means unlimited, so the limit box starts unticked and the count is hidden.
    p->fnSetPasswordRetryLimit(0);
    CDlgPrjPwdSetting dlg(p);
    dlg.show();
    auto* limit = dlg.findChild<QCheckBox*>(QStringLiteral("limit"));
    auto* count = dlg.findChild<QComboBox*>(QStringLiteral("limitCount"));
    EXPECT_FALSE(count->isVisible());
    // Clicked five pixels from the left edge, on the check box indicator, to tick it.
    QTest::mouseClick(limit, Qt::LeftButton, {}, QPoint(5, limit->height() / 2));
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->currentText(), QStringLiteral("3"));
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // OK with both password fields untouched stores the limit 3 and keeps "keep1".
    EXPECT_EQ(p->fnGetPasswordRetryLimit(), 3);
    EXPECT_TRUE(p->fnCheckPassword(QStringLiteral("keep1")));

    // While the drive program runs the change is stored without marking the project.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    // The monitor flag lives in the CToolbarStatus singleton; while set, OK is accepted but the
    // project stays unmodified.
    p->fnSetModified(false);
    CDlgPrjPwdSetting running(p);
    running.show();
    QTest::mouseClick(running.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(running.result(), QDialog::Accepted);
    EXPECT_FALSE(p->fnIsModified());
    // Reset because the singleton outlives this test.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
}

// --- templates, windows and keys --------------------------------------------------------------------

TEST_F(MovikApp, TemplatesByKindAndLanguage) {
    // Templates exist for types 2 to 8 and 10, each reporting its own type; 0, 1, 9 and 11 give
    // null.
    fnStart();
    const int registered[] = {2, 3, 4, 5, 6, 7, 8, 10};
    for (int type : registered) {
        ASSERT_NE(m_app->fnGetDocTemplate(type), nullptr) << type;
        EXPECT_EQ(m_app->fnGetDocTemplate(type)->fnGetType(), type);
    }
    for (int type : {0, 1, 9, 11})
        EXPECT_EQ(m_app->fnGetDocTemplate(type), nullptr) << type;
    // POU languages map to templates: LD to DOC_POU_LD, MSM to DOC_POU_IL, ST to DOC_POU_ST, and
    // language 3 to none.
    EXPECT_EQ(m_app->fnGetPouDocTemplate(CPOU_BASE::LANG_LD), m_app->fnGetDocTemplate(DOC_POU_LD));
    EXPECT_EQ(m_app->fnGetPouDocTemplate(CPOU_BASE::LANG_MSM), m_app->fnGetDocTemplate(DOC_POU_IL));
    EXPECT_EQ(m_app->fnGetPouDocTemplate(CPOU_BASE::LANG_ST), m_app->fnGetDocTemplate(DOC_POU_ST));
    EXPECT_EQ(m_app->fnGetPouDocTemplate(3), nullptr);
    // Opening the DOC_GVAR template with no document gives no window.
    EXPECT_EQ(m_app->fnGetDocTemplate(DOC_GVAR)->fnOpenDocument(fnFrame().fnGetMdiArea(), nullptr), nullptr);
}

// The windows below the application name neither the application nor its frame: they reach both
// through the host the application installs, which goes with it.
TEST_F(MovikApp, WindowsReachTheFrameThroughTheHostTheApplicationInstalls) {
    // SetUp makes no application, so no host is installed yet.
    EXPECT_EQ(fnGetAppHost(), nullptr);
    fnStart();
    IAppHost* host = fnGetAppHost();
    // The host is the application object itself.
    ASSERT_EQ(host, static_cast<IAppHost*>(m_app.get()));
    CFrameWindow* frame = host->fnGetMainFrame();
    ASSERT_EQ(frame, static_cast<CFrameWindow*>(&fnFrame()));
    EXPECT_EQ(host->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_IL));

    // The output pane as the windows reach it: build list, search page, instruction help.
    CDockOutput* dock = fnFrame().fnGetDockOutput();
    IOutputPane* out = frame->fnGetOutputPane();
    ASSERT_EQ(out, static_cast<IOutputPane*>(dock));
    // Switched to the news tab first so that the move to the build tab is visible.
    dock->fnGetTabs()->setCurrentIndex(CDockOutput::TAB_NEWS);
    out->fnShowBuildTab();
    EXPECT_EQ(dock->fnGetTabs()->currentIndex(), static_cast<int>(CDockOutput::TAB_BUILD));
    out->fnSearchText(QStringLiteral("DV30"));
    EXPECT_EQ(dock->fnGetSearch()->fnGetEdit()->text(), QStringLiteral("DV30"));
    out->fnShowOutputHelpTab();
    EXPECT_EQ(dock->fnGetTabs()->currentIndex(), static_cast<int>(CDockOutput::TAB_HELP));
    // A line is added first so the clear has something to remove, proving fnClearOutput reaches
    // this list.
    fnFrame().fnGetOutputList()->fnAddLine(QStringLiteral("line"), false);
    frame->fnClearOutput();
    EXPECT_EQ(fnFrame().fnGetOutputList()->fnGetCount(), 0);

    m_app.reset();
    // Destroying the application takes its host away again.
    EXPECT_EQ(fnGetAppHost(), nullptr);
}

TEST_F(MovikApp, RestoreFormsTabsAndAltKeys) {
    fnStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
    QMdiArea* area = fnFrame().fnGetMdiArea();
    CDocTemplate* t = m_app->fnGetDocTemplate(DOC_RESTORE);
    // Two restore documents opened without a document object; the frame tracks the newest as its
    // restore form.
    QMdiSubWindow* first = t->fnOpenDocument(area, nullptr);
    QMdiSubWindow* second = t->fnOpenDocument(area, nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(fnFrame().fnGetRestoreForm(), second);
    auto* view = static_cast<CRestoreFrame*>(second)->fnGetView();
    // At 500 by 100 the layout is fixed: a path field 360 wide at x 10, the open button right
    // after it at x 370 (10 + 360), and the second row 30 below at y 40.
    view->resize(500, 100);
    EXPECT_EQ(view->fnGetPathField(0)->geometry(), QRect(10, 10, 360, 30));
    EXPECT_EQ(view->fnGetOpenButton()->geometry(), QRect(370, 10, 60, 30));
    EXPECT_EQ(view->fnGetPathField(1)->geometry(), QRect(10, 40, 360, 30));
    fnSaveShot(&fnFrame(), QStringLiteral("restore-forms"));

    EXPECT_EQ(area->activeSubWindow(), second);
    // Keys go to the focused widget, or the frame if nothing has focus; Alt+Left steps to the
    // previous sub-window and stops at the first.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &fnFrame(), Qt::Key_Left,
                    Qt::AltModifier);
    EXPECT_EQ(area->activeSubWindow(), first);
    // Alt+Left on the first tab stays there.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &fnFrame(), Qt::Key_Left,
                    Qt::AltModifier);
    EXPECT_EQ(area->activeSubWindow(), first);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &fnFrame(), Qt::Key_Right,
                    Qt::AltModifier);
    EXPECT_EQ(area->activeSubWindow(), second);
    // Alt+Delete closes the active form; the window is deleted later, so posted deletions are
    // flushed before counting.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &fnFrame(), Qt::Key_Delete,
                    Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(fnFrame().fnGetRestoreForm(), nullptr);
}

// A CBaseFrame closes even with a modified document and asks nothing: no answer is queued and
// m_unexpected stays empty.
TEST(BaseFrame, ClosesWithoutAskingAndSplitterReportsTheRelease) {
    fnTestApp();
    QMdiArea area;
    auto* frame = new CBaseFrame;
    auto* doc = new CBaseDoc(nullptr, frame);
    doc->fnSetModifiedFlag(true);
    area.addSubWindow(frame);
    area.show();
    frame->show();
    CModalScript script;
    QPointer<CBaseFrame> guard(frame);
    EXPECT_TRUE(frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer turns null once the deferred deletion has run, proving the frame was destroyed.
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(script.m_unexpected.isEmpty());

    // The splitter signals a release only for the left button: one press and release counts 1, and
    // a right-button release adds nothing.
    CSplitCtrl split(Qt::Vertical);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.resize(200, 200);
    split.show();
    int released = 0;
    QObject::connect(&split, &CSplitCtrl::splitBarReleased, [&] { ++released; });
    QSplitterHandle* handle = split.handle(1);
    QTest::mousePress(handle, Qt::LeftButton);
    QTest::mouseRelease(handle, Qt::LeftButton);
    QTest::mouseRelease(handle, Qt::RightButton);
    EXPECT_EQ(released, 1);
}

TEST_F(MovikApp, HelpFileFollowsTheLanguageAndFallsBackToTraditionalChinese) {
    fnStart();
    // Under the test setup the help file resolves to CHT_Version.pdf beside the program.
    EXPECT_EQ(CMovikApp::fnGetHelpPdfName(), fnGetAppFilePath(QStringLiteral("CHT_Version.pdf")));
}

// The program itself: no project on a fresh profile; the next start reopens the last project
// (a successful open puts it first on the recently used list of the profile).
TEST_F(MovikApp, ProgramStartsEmptyThenWithTheLastProject) {
    fnStart();
    const QString path = fnMakeProjectFile(QStringLiteral("Run.qpf"));
    m_app.reset();
    // The program's settings file inside the temporary profile; removing it makes the first run
    // start from a fresh profile although fnMakeProjectFile just wrote there.
    const QString conf = m_profile.filePath(QStringLiteral("Quorvel Industrial Automation/Movik.conf"));
    QFile::remove(conf);
    auto fnRun = [&](bool bExpectProject) {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Offscreen needs no display; XDG_CONFIG_HOME points the child's settings at the same
        // temporary profile.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile.path());
        proc.setProcessEnvironment(env);
        proc.start(QStringLiteral(MOVIK_BINARY_DIR "/app/Movik"), {});
        ASSERT_TRUE(proc.waitForStarted(10000));
        // First entry of the recently used list in the child's settings file, read fresh each
        // call.
        auto fnFirstRecent = [&] {
            return QSettings(conf, QSettings::IniFormat)
                .value(QStringLiteral("Recent File List/File1"))
                .toString();
        };
        // "PATH" is the last thing start-up writes before the window: then the open is done too.
        const QString comm = m_profile.filePath(QStringLiteral("Quorvel Industrial Automation/COMM.conf"));
        // COMM.conf appearing marks the end of start-up in the child.
        EXPECT_TRUE(fnWaitUntil([&] { return QFileInfo(comm).isFile(); }));
        if (bExpectProject) {
            EXPECT_TRUE(fnWaitUntil([&] { return fnFirstRecent() == path; }));
        }
        // The child must still be running when checked; otherwise its error output is printed.
        EXPECT_EQ(proc.state(), QProcess::Running) << proc.readAllStandardError().constData();
        proc.terminate();
        proc.waitForFinished(10000);
        // Only after termination is the list checked to be empty, so nothing written late is
        // missed.
        if (!bExpectProject) {
            EXPECT_TRUE(fnFirstRecent().isEmpty());
        }
    };
    fnRun(false);
    {
        // Scoped so QSettings writes the file on destruction, before the second run reads it.
        QSettings s(conf, QSettings::IniFormat);
        s.setValue(QStringLiteral("Recent/ProjectPath"), m_files.path());
        s.setValue(QStringLiteral("Recent/ProjectName"), QStringLiteral("Run.qpf"));
    }
    fnRun(true);
}

// --- libraries around opening, new and closing ----------------------------------------------------

namespace {
// A library of the device libraries in edit mode with a change not yet written.
CAPI_Lib* fnAddEditedLibrary(const QString& folder) {
    // Empties the device library list first, so the new "EDITED" library with its "General"
    // folder, in edit mode and modified, is the only one there.
    CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
    pLibs->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE).fnDeleteAll();
    auto* pLib = new CAPI_Lib(CDevInfo(), folder, QStringLiteral("EDITED"));
    CAPI_Folder* pFolder = nullptr;
    pLib->fnGetOrAddFolder(QStringLiteral("General"), pFolder);
    pLib->fnSetEditMode(true);
    pLib->fnSetModified(true);
    pLibs->fnGetLibList(CAPI_Mgr::LIB_TYPE_DEVICE).fnAddTail(pLib);
    return pLib;
}
} // namespace

// Opening a project reads its device's libraries again: edits still open are offered first, and
// Cancel keeps them and opens nothing.
TEST_F(MovikApp, OpeningAProjectOffersUnsavedLibraryEditsFirst) {
    // Cases cover Cancel and No through the open dialog and through the recently used list, and
    // Yes through the open dialog.
    fnStart();
    const QString path = fnMakeProjectFile(QStringLiteral("Line1.qpf"));
    fnAction("fileClose")->trigger();
    ASSERT_EQ(m_app->fnGetProject(), nullptr);
    const QString libFolder = fnPath(QStringLiteral("libs"));
    const QString libFile = libFolder + QStringLiteral("/EDITED");
    struct {
        const char* how;
        QMessageBox::StandardButton answer;
        bool bOpens;
        bool bWritten;
    } const kCases[] = {
        {"open", QMessageBox::Cancel, false, false}, {"recent", QMessageBox::Cancel, false, false},
        {"open", QMessageBox::No, true, false},      {"recent", QMessageBox::No, true, false},
        {"open", QMessageBox::Yes, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(static_cast<int>(c.answer)));
        // Removed each time so the file's presence reflects only this case's answer.
        QFile::remove(libFile);
        CAPI_Lib* pLib = fnAddEditedLibrary(libFolder);
        CModalScript script;
        if (QLatin1String(c.how) == QLatin1String("open")) {
            // Through the dialog, the file is chosen first and then the library question is
            // answered.
            script.fnChooseFile(path).fnAnswer(c.answer);
            fnAction("fileOpen")->trigger();
        } else {
            ASSERT_EQ(m_app->fnGetRecentFiles().value(0), path);
            script.fnAnswer(c.answer);
            m_app->OnOpenRecentFile(0);
        }
        EXPECT_EQ(script.fnPending(), 0);
        // Exactly one question per open, string 61315 with its fallback text, and nothing left
        // pending.
        EXPECT_EQ(script.m_messages, QStringList{fnUiString(61315, "Save All API Library?")});
        EXPECT_EQ(m_app->fnGetProject() != nullptr, c.bOpens);
        // Yes writes the library to "libs/EDITED"; No opens without writing; Cancel opens nothing.
        EXPECT_EQ(QFileInfo(libFile).isFile(), c.bWritten);
        if (!c.bOpens) {
            // The edits are still there to be saved.
            EXPECT_EQ(CAPI_Mgr::stFnGetInstance()->fnFindLib(QStringLiteral("EDITED"), 0), pLib);
            EXPECT_TRUE(pLib->fnIsModified());
        }
        // An open project is closed unmodified, which keeps it first on the list for the next
        // "recent" case; if the list is empty, the project is opened once with list 0 emptied so
        // no question is asked, then closed.
        if (m_app->fnGetProject()) {
            // The recently used list keeps the project first for the next case.
            m_app->fnGetProject()->fnSetModified(false);
            fnAction("fileClose")->trigger();
        } else if (m_app->fnGetRecentFiles().isEmpty()) {
            script.fnChooseFile(path);
            CAPI_Mgr::stFnGetInstance()->fnGetLibList(0).fnDeleteAll();
            fnAction("fileOpen")->trigger();
            fnAction("fileClose")->trigger();
        }
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    CAPI_Mgr::stFnGetInstance()->fnGetLibList(0).fnDeleteAll();
}

// The check groups belong to the open project: closing it, opening another and the new-project
// command empty them and refill the library pane's group nodes; the new-project command also
// empties the search list and the clipboard.
TEST_F(MovikApp, ClosingTheProjectEmptiesItsLibraryListsAndTheNewCommandTheSearchAndClipboard) {
    // refills counts calls to the context's apiCheckGroupsRefresh hook; inside it, lists 3 and 4
    // must already be empty, so emptying comes before refilling.
    fnStart();
    const QString path = fnMakeProjectFile(QStringLiteral("Line1.qpf"));
    int refills = 0;
    fnGetCoreContext().apiCheckGroupsRefresh = [&] {
        ++refills;
        EXPECT_TRUE(CAPI_Mgr::stFnGetInstance()->fnGetLibList(3).fnIsEmpty());
        EXPECT_TRUE(CAPI_Mgr::stFnGetInstance()->fnGetLibList(4).fnIsEmpty());
    };
    // Puts one library in each of lists 3 and 4 and records one used API, all of which each action
    // must clear.
    const auto fnFillCheckGroups = [] {
        CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
        CAPI_Lib* p = nullptr;
        pLibs->fnGetOrAddLib(QStringLiteral("LIB*"), p, 3);
        pLibs->fnGetOrAddLib(QStringLiteral("GONE"), p, 4);
        pLibs->fnAddUsedApi(QStringLiteral("LIB"), QStringLiteral("FN"));
    };
    struct {
        const char* what;
        std::function<void()> action;
    } const kCases[] = {
        {"close", [&] { fnAction("fileClose")->trigger(); }},
        {"open",
         [&] {
             CModalScript script;
             script.fnChooseFile(path);
             fnAction("fileOpen")->trigger();
             EXPECT_NE(m_app->fnGetProject(), nullptr);
         }},
        {"new",
         [&] {
             CModalScript script;
             script.fnClickOk();
             EXPECT_TRUE(m_app->OnFileNew());
         }},
    };
    // Each case first makes sure a project is open and unmodified, so its action asks no save
    // question.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        if (!m_app->fnGetProject()) {
            CModalScript script;
            script.fnChooseFile(path);
            fnAction("fileOpen")->trigger();
        }
        ASSERT_NE(m_app->fnGetProject(), nullptr);
        m_app->fnGetProject()->fnSetModified(false);
        fnFillCheckGroups();
        refills = 0;
        c.action();
        EXPECT_GE(refills, 1);
        CAPI_Mgr* pLibs = CAPI_Mgr::stFnGetInstance();
        EXPECT_TRUE(pLibs->fnGetLibList(3).fnIsEmpty());
        EXPECT_TRUE(pLibs->fnGetLibList(4).fnIsEmpty());
        EXPECT_EQ(pLibs->fnFindUsedApi(QStringLiteral("LIB"), QStringLiteral("FN")), nullptr);
    }

    // The new-project command: the search list and the clipboard start empty too.
    COutputSearch* pSearch = fnFrame().fnGetDockOutput()->fnGetSearch();
    // A search line and clipboard text placed before the new command must both be gone after it.
    pSearch->fnGetList()->fnAddLine(QStringLiteral("Main(3): LD MV0.0"), false);
    QGuiApplication::clipboard()->setText(QStringLiteral("copied before"));
    m_app->fnGetProject()->fnSetModified(false);
    CModalScript script;
    script.fnClickOk();
    ASSERT_TRUE(m_app->OnFileNew());
    EXPECT_EQ(pSearch->fnGetList()->fnGetCount(), 0);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // The hook captures refills by reference, so it is removed before the test ends.
    fnGetCoreContext().apiCheckGroupsRefresh = nullptr;
}

// The output pane shows its news when the program starts and whenever a project opens.
TEST_F(MovikApp, OutputPaneTurnsToTheNewsAtStartAndOnOpen) {
    fnStart();
    QTabWidget* tabs = fnFrame().fnGetDockOutput()->fnGetTabs();
    // The news tab is current at start; switching to build first shows that opening turns it back.
    EXPECT_EQ(tabs->currentIndex(), CDockOutput::TAB_NEWS);
    const QString path = fnMakeProjectFile(QStringLiteral("Line1.qpf"));
    tabs->setCurrentIndex(CDockOutput::TAB_BUILD);
    CModalScript script;
    script.fnChooseFile(path);
    fnAction("fileOpen")->trigger();
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    EXPECT_EQ(tabs->currentIndex(), CDockOutput::TAB_NEWS);
}

// A device made by the new-project command or read from a file takes its parameter descriptions
// and monitor items from the language settings file of the active language.
TEST_F(MovikApp, DevicesReadTheirLanguageSettingsWhenMadeAndWhenLoaded) {
    fnStart();
    const QString path = fnMakeProjectFile(QStringLiteral("Line1.qpf"));
    // Checks the language setting attached to the current device against the file it names.
    const auto fnCheck = [&](const char* when) {
        SCOPED_TRACE(when);
        CDeviceBase* pDevice = m_app->fnGetProject()->fnGetCurDevice();
        const CLangSetting* pSetting = m_app->fnGetLangSetting(pDevice);
        ASSERT_NE(pSetting, nullptr);
        const QString model = pDevice->fnGetSeriesModelName();
        EXPECT_EQ(pSetting->fnGetModel(), model);
        EXPECT_EQ(pSetting->fnGetPath(), pDevice->fnGetLangSettingPath());
        // What the file says, read plainly: the lines of a section.
        QFile file(pDevice->fnGetLangSettingPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Finds the line "[name]" and collects the trimmed, non-empty lines up to the next line
        // starting with "["; a missing section gives an empty list.
        const auto fnSection = [&](const QString& name) {
            QStringList lines;
            qsizetype at = -1;
            for (qsizetype i = 0; i < all.size() && at < 0; ++i)
                if (all[i].trimmed() == QLatin1Char('[') + name + QLatin1Char(']'))
                    at = i;
            for (qsizetype i = at + 1; at >= 0 && i < all.size() && !all[i].startsWith(QLatin1Char('[')); ++i)
                if (!all[i].trimmed().isEmpty())
                    lines << all[i].trimmed();
            return lines;
        };
        // No parameter file ships with the program: the device is given one group of two
        // parameters, as a drive's file would, and reads its settings again.
        const QStringList paras = fnSection(model + QStringLiteral("_PARA")).filter(QStringLiteral("P0-01="));
        ASSERT_EQ(paras.size(), 1);
        std::vector<std::vector<CParaItem>>& groups = pDevice->fnGetParaMgr().m_groups;
        // Copied and restored so the device keeps its own groups after the test's one group of
        // two.
        const auto kept = groups;
        groups.assign(1, std::vector<CParaItem>(2));
        m_app->fnDeviceReady(*pDevice);
        // P0-01's text lands in group 0, item 1.
        EXPECT_EQ(groups[0][1].m_strComment, paras[0].mid(6));
        groups = kept;
        // Fetched again after fnDeviceReady instead of reusing the earlier pointer.
        pSetting = m_app->fnGetLangSetting(pDevice);
        const qsizetype items = fnSection(model + QStringLiteral("_Mon_Item")).size();
        EXPECT_GT(items, 0);
        // The setting holds one entry per line of the "_Mon_Item" section.
        EXPECT_EQ(pSetting->fnGetCount(), items);
    };
    fnCheck("new");
    fnAction("fileClose")->trigger();
    // With no project the lookup for no device gives null.
    EXPECT_EQ(m_app->fnGetLangSetting(nullptr), nullptr);
    CModalScript script;
    script.fnChooseFile(path);
    fnAction("fileOpen")->trigger();
    ASSERT_NE(m_app->fnGetProject(), nullptr);
    fnCheck("loaded");
}
