#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "ui/core/LangMgr.h"
#include "app/core/Option.h"
#include "taskmgr/TaskMgr.h"
#include "monitor/WatchRows.h"
#include "taskmgr/tests/ProjectSample.h"
#include "project/DeviceBase.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/SafeFile.h"
#include "foundation/UtilFunc.h"

#include "ModalScript.h"
#include "TestApp.h"

#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

namespace {

void fnSaveJourneyShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/journeys");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// The program that gets killed: run by the recovery test as a child process of this test
// program. It makes a project with unsaved changes, autosaves it the way the frame's timer does,
// says where, and waits to be killed.
TEST(RecoveryChild, EditsAutosavesAndWaits) {
    const QByteArray profile = qgetenv("MOVIK_RECOVERY_CHILD_PROFILE");
    if (profile.isEmpty())
        GTEST_SKIP() << "run by the recovery test only";
    fnTestApp();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromLocal8Bit(profile));
    // The untitled project's autosave goes to the test's data folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    CMovikApp app;
    ASSERT_TRUE(app.InitInstance({}, {false, true}));
    CModalScript script;
    const QString name = qEnvironmentVariable("MOVIK_RECOVERY_CHILD_NAME");
    script.fnClickOk(QStringLiteral("projectName"),
                     name.isEmpty() ? QStringLiteral("Crash%1").arg(QCoreApplication::applicationPid())
                                    : name);
    ASSERT_TRUE(app.OnFileNew());
    CProject* p = app.fnGetProject();
    ASSERT_NE(p, nullptr);
    // A project saved before the edits, under the file the test names.
    const QString file = qEnvironmentVariable("MOVIK_RECOVERY_CHILD_FILE");
    if (!file.isEmpty()) {
        p->fnSetFolder(QFileInfo(file).absolutePath());
        p->fnSetFileName(QFileInfo(file).fileName());
        ASSERT_EQ(app.fnSaveProject(false), 0);
        // Its folder takes no new file from now on (read-only media).
        if (!qEnvironmentVariableIsEmpty("MOVIK_RECOVERY_CHILD_READONLY"))
            fnSetWriteFault(EWriteFaultAt::Create, EROFS, 0, QFileInfo(file).absolutePath());
    }
    auto* tm = static_cast<CTaskMgrBase*>(p->fnGetCurDevice()->fnGetTaskMgr());
    ASSERT_NE(tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Extra"), CPOU_BASE::LANG_ST,
                           CPOU_BASE::LANG_ST, false, nullptr, nullptr),
              nullptr);
    p->fnSetComment(QStringLiteral("unsaved edits 中文"));
    p->fnSetModified(true);
    // The session as the user arranged it: a watch row, the project pane on the right, the
    // library pane closed.
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("speed"), QStringLiteral("DV20"), QStringLiteral("INT")), 1);
    CMainFrame* frame = app.fnGetMainFrame();
    frame->addDockWidget(Qt::RightDockWidgetArea, frame->fnGetPane(CFrameWindow::PANE_PROJECT));
    frame->fnGetPane(CFrameWindow::PANE_API)->hide();
    frame->fnOnAutoSaveTimer();
    std::printf("AUTOSAVED %s\n", qPrintable(p->fnGetAutoSavePath()));
    std::fflush(stdout);
    QEventLoop().exec();
}

namespace {

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        fnTestApp();
        ASSERT_TRUE(m_profile.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
        fnResetCoreContext();
        COption::stFnReset();
        // The same data folder as the child's.
        QStandardPaths::setTestModeEnabled(true);
    }
    void TearDown() override {
        QStandardPaths::setTestModeEnabled(false);
        fnResetCoreContext();
    }

    // Runs the child until it has autosaved, then kills it; the autosave's path.
    QString fnRunAndKillChild(const QString& name = QString(), const QString& file = QString(),
                              bool bReadOnly = false) {
        QProcess child;
        const QString path = fnRunChild(child, name, file, bReadOnly);
        child.kill();
        child.waitForFinished(10000);
        return path;
    }

    // Runs the child until it has autosaved and leaves it running; the autosave's path.
    QString fnRunChild(QProcess& child, const QString& name = QString(), const QString& file = QString(),
                       bool bReadOnly = false) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOVIK_RECOVERY_CHILD_PROFILE"), m_profile.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!name.isEmpty())
            env.insert(QStringLiteral("MOVIK_RECOVERY_CHILD_NAME"), name);
        if (!file.isEmpty())
            env.insert(QStringLiteral("MOVIK_RECOVERY_CHILD_FILE"), file);
        if (bReadOnly)
            env.insert(QStringLiteral("MOVIK_RECOVERY_CHILD_READONLY"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RecoveryChild.EditsAutosavesAndWaits")});
        EXPECT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("AUTOSAVED ") || !out.endsWith('\n')) {
            if (!child.waitForReadyRead(30000))
                break;
            out += child.readAllStandardOutput();
        }
        const int at = out.indexOf("AUTOSAVED ");
        EXPECT_GE(at, 0) << out.constData() << child.readAllStandardError().constData();
        return at < 0 ? QString() : QString::fromLocal8Bit(out.mid(at + 10)).trimmed();
    }

    QTemporaryDir m_profile;
};

} // namespace

TEST_F(Recovery, KilledProgramIsOfferedAtTheNextStartAndRecoversWhatWasAutosaved) {
    const QString autoSave = fnRunAndKillChild();
    ASSERT_FALSE(autoSave.isEmpty());
    ASSERT_TRUE(QFileInfo(autoSave).isFile());
    {
        const std::vector<stAutoSaveEntry> found = CProject::stFnFindOrphanAutoSaves();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].strFile, autoSave);
    }

    CMovikApp app;
    QString expected;
    {
        QString error;
        std::unique_ptr<CProject> saved = CProject::stFnOpenFile(autoSave, error);
        ASSERT_NE(saved, nullptr) << error.toStdString();
        expected = sample::fnDump(*saved);
    }
    EXPECT_TRUE(expected.contains(QStringLiteral("unsaved edits 中文")));
    CModalScript script;
    // The question as the user meets it at the next start, kept as a picture.
    script.fnThen([&script](QWidget* w) {
        fnSaveJourneyShot(w, QStringLiteral("recovery-1-question-at-start"));
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            script.m_messages << box->text();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
    });
    ASSERT_TRUE(app.InitInstance({}, {false, true}));
    EXPECT_EQ(script.m_messages, QStringList{fnLoadString(169)});
    CProject* p = app.fnGetProject();
    ASSERT_NE(p, nullptr);
    fnSaveJourneyShot(app.fnGetMainFrame(), QStringLiteral("recovery-2-project-back"));
    EXPECT_EQ(sample::fnDump(*p), expected);
    // The watch rows and the panes' arrangement come back with it.
    ASSERT_EQ(p->fnGetWatchList().fnItems().size(), 1u);
    EXPECT_EQ(p->fnGetWatchList().fnItems()[0].strAddress, QStringLiteral("DV20"));
    CMainFrame* frame = app.fnGetMainFrame();
    EXPECT_EQ(frame->dockWidgetArea(frame->fnGetPane(CFrameWindow::PANE_PROJECT)), Qt::RightDockWidgetArea);
    EXPECT_TRUE(frame->fnGetPane(CFrameWindow::PANE_API)->isHidden());
    EXPECT_FALSE(frame->fnGetPane(CFrameWindow::PANE_OUTPUT)->isHidden());
    EXPECT_TRUE(p->fnIsModified());
    EXPECT_TRUE(p->fnNeedsCompile());
    // It was never saved: it comes back untitled (its autosave lies in the user's data folder),
    // so the first save asks where it goes.
    EXPECT_TRUE(p->fnGetFileName().isEmpty());
    EXPECT_TRUE(p->fnGetFolder().isEmpty());
    EXPECT_EQ(app.fnGetMainFrame()->windowTitle(), QStringLiteral("Movik-(untitled)[*]"));
    // Recovery is not an open: neither "Recent" nor the recently used list change.
    EXPECT_TRUE(CProfile().value(QStringLiteral("Recent/ProjectName")).toString().isEmpty());
    EXPECT_TRUE(app.fnGetRecentFiles().isEmpty());
    // Until it is saved, the autosave stays: a second crash still finds it.
    // It is this program's now: another one started meanwhile does not offer it.
    EXPECT_TRUE(QFileInfo(autoSave).isFile());
    EXPECT_EQ(p->fnGetAutoSavePath(), autoSave);
    EXPECT_TRUE(CProject::stFnFindOrphanAutoSaves().empty());
}

// A project saved as "Line1" beside another project "Line1.qpf": the recovery is "Line1" again,
// and saving it writes "Line1", never the other project.
TEST_F(Recovery, TheRecoveredProjectKeepsTheNameOfItsFileAndSavesThere) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString other = work.filePath(QStringLiteral("Line1.qpf"));
    {
        fnInstallTaskMgrFactory();
        CProject project(0, QStringLiteral("Other"), QStringLiteral("the other project"));
        project.fnSetFolder(work.path());
        project.fnSetFileName(QStringLiteral("Line1.qpf"));
        ASSERT_EQ(project.fnSaveToFile(false), S_OK);
    }
    fnResetCoreContext();
    const QByteArray otherBytes = [&] {
        QFile f(other);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(otherBytes.isEmpty());
    const QString autoSave = fnRunAndKillChild(QString(), work.filePath(QStringLiteral("Line1")));
    ASSERT_FALSE(autoSave.isEmpty());

    CMovikApp app;
    CModalScript script;
    script.fnAnswer(QMessageBox::Yes);
    ASSERT_TRUE(app.InitInstance({}, {false, true}));
    CProject* p = app.fnGetProject();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fnGetFileName(), QStringLiteral("Line1"));
    EXPECT_EQ(QFileInfo(p->fnGetFolder()).canonicalFilePath(), QFileInfo(work.path()).canonicalFilePath());
    EXPECT_TRUE(p->fnGetComment().contains(QStringLiteral("unsaved edits")));
    ASSERT_EQ(app.fnSaveProject(false), 0);
    QFile mine(work.filePath(QStringLiteral("Line1")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    QFile back(other);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), otherBytes);
    QString error;
    std::unique_ptr<CProject> saved = CProject::stFnOpenFile(work.filePath(QStringLiteral("Line1")), error);
    ASSERT_NE(saved, nullptr) << error.toStdString();
    EXPECT_TRUE(saved->fnGetComment().contains(QStringLiteral("unsaved edits")));
}

// A project on read-only media: its autosave lay in the user's data, and the recovery brings the
// project back under its own file name and folder.
TEST_F(Recovery, AProjectOnReadOnlyMediaIsRecoveredUnderItsOwnFileName) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString file = work.filePath(QStringLiteral("Line1.qpf"));
    const QString autoSave = fnRunAndKillChild(QString(), file, true);
    ASSERT_FALSE(autoSave.isEmpty());
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".~qpf")),
              QStringList());

    CMovikApp app;
    CModalScript script;
    script.fnAnswer(QMessageBox::Yes);
    ASSERT_TRUE(app.InitInstance({}, {false, true}));
    // The autosave lay in the user's data (the program's names are set now).
    EXPECT_EQ(QFileInfo(autoSave).absolutePath(), QFileInfo(fnGetUserAutoSaveFolder()).absoluteFilePath());
    CProject* p = app.fnGetProject();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fnGetFileName(), QStringLiteral("Line1.qpf"));
    EXPECT_EQ(QFileInfo(p->fnGetFolder()).canonicalFilePath(), QFileInfo(work.path()).canonicalFilePath());
    EXPECT_TRUE(p->fnGetComment().contains(QStringLiteral("unsaved edits")));
    EXPECT_TRUE(p->fnIsModified());
    EXPECT_EQ(p->fnGetAutoSavePath(), autoSave);
}

// Two programs, each with a never-saved "Project1": each keeps its own autosave. One that runs is
// not offered to a third; once both are gone, each is offered in turn.
TEST_F(Recovery, TwoProgramsWithTheSameProjectNameKeepTheirOwnAutosaves) {
    QProcess first;
    const QString a = fnRunChild(first, QStringLiteral("Project1"));
    const QString b = fnRunAndKillChild(QStringLiteral("Project1"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).isFile());
    EXPECT_TRUE(QFileInfo(b).isFile());
    // The first program still runs: only the second's autosave is offered.
    {
        CMovikApp app;
        const std::vector<stAutoSaveEntry> found = CProject::stFnFindOrphanAutoSaves();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].strFile, b);
    }
    first.kill();
    first.waitForFinished(10000);
    QStringList recovered;
    for (int start = 0; start < 3; ++start) {
        CMovikApp app;
        CModalScript script;
        script.fnAnswer(QMessageBox::Yes);
        ASSERT_TRUE(app.InitInstance({}, {false, true}));
        if (start == 2) {
            EXPECT_TRUE(script.m_messages.isEmpty());
            break;
        }
        ASSERT_NE(app.fnGetProject(), nullptr);
        EXPECT_EQ(app.fnGetProject()->fnGetName(), QStringLiteral("Project1"));
        recovered << app.fnGetProject()->fnGetAutoSavePath();
        // Closed without saving: the recovered edits are dropped with the project.
        app.fnGetProject()->fnSetModified(false);
    }
    recovered.sort();
    QStringList both{a, b};
    both.sort();
    EXPECT_EQ(recovered, both);
}

TEST_F(Recovery, DecliningDeletesTheAutosaveSoTheQuestionDoesNotComeBack) {
    const QString autoSave = fnRunAndKillChild();
    ASSERT_TRUE(QFileInfo(autoSave).isFile());
    {
        CMovikApp app;
        CModalScript script;
        script.fnAnswer(QMessageBox::No);
        ASSERT_TRUE(app.InitInstance({}, {false, true}));
        EXPECT_EQ(script.m_messages.size(), 1);
        EXPECT_EQ(app.fnGetProject(), nullptr);
    }
    EXPECT_FALSE(QFileInfo(autoSave).exists());
    CMovikApp app;
    CModalScript script;
    ASSERT_TRUE(app.InitInstance({}, {false, true}));
    EXPECT_TRUE(script.m_unexpected.isEmpty());
    EXPECT_EQ(app.fnGetProject(), nullptr);
}
