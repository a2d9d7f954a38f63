// A project file open in one program is not opened unasked by a second one: the second offers it
// read-only (or not at all), and a project open read-only is never saved over the other's file.

#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "foundation/CoreContext.h"
#include "foundation/UiText.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "ui/FrameCommands.h"
#include "ui/core/LangMgr.h"

#include "ModalScript.h"
#include "TestApp.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// The first program: opens the project file the test names, says so and waits to be killed.
TEST(ProjectLockChild, OpensAndWaits) {
    // The child test runs only when the parent puts the file path in the environment; run as an
    // ordinary test, the variable is empty and the test skips.
    const QString file = qEnvironmentVariable("MOVIK_LOCK_CHILD_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "run by the lock test only";
    fnTestApp();
    // The child keeps its settings in a profile folder of its own, apart from the parent's
    // m_profile, so only the project file is shared between the two programs.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       qEnvironmentVariable("MOVIK_LOCK_CHILD_PROFILE"));
    QStandardPaths::setTestModeEnabled(true);
    CMovikApp app;
    ASSERT_TRUE(app.InitInstance({}, {false, true}));
    ASSERT_TRUE(app.fnOpenProject(QFileInfo(file).absolutePath(), QFileInfo(file).fileName(), true));
    // fnStartChild waits for this exact line on the child's stdout. The flush matters because
    // stdout into a pipe is buffered and would otherwise not arrive while the child waits.
    std::printf("OPENED\n");
    std::fflush(stdout);
    // This loop never returns. The child holds the project open until the parent kills it, either
    // late in the test or in TearDown.
    QEventLoop().exec();
}

namespace {

// An unreadable or missing file gives an empty array. Comparing against m_saved therefore shows
// both that the file is still there and that it was not rewritten.
QByteArray fnRead(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ProjectLock : public ::testing::Test {
protected:
    void SetUp() override {
        fnTestApp();
        ASSERT_TRUE(m_profile.isValid() && m_work.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profile.path());
        QStandardPaths::setTestModeEnabled(true);
        // The context is reset before and after the project is written, and the project is
        // destroyed with its block first. The test then starts with no project loaded, only the
        // file on disk.
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        {
            CProject project(0, QStringLiteral("Shared"), QStringLiteral("as saved"));
            project.fnSetFolder(m_work.path());
            project.fnSetFileName(QStringLiteral("Shared.qpf"));
            ASSERT_EQ(project.fnSaveToFile(false), S_OK);
        }
        fnResetCoreContext();
        // These bytes are the reference that every later step compares the shared file against.
        m_saved = fnRead(fnFile());
        ASSERT_FALSE(m_saved.isEmpty());
    }
    void TearDown() override {
        // A failed assertion ends the test before its own kill. Killing here keeps the child from
        // outliving the test.
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished(10000);
        }
        QStandardPaths::setTestModeEnabled(false);
        fnResetCoreContext();
    }
    QString fnFile() const { return m_work.filePath(QStringLiteral("Shared.qpf")); }

    // Starts this same test program, filtered to the child test, with the shared file, a separate
    // profile and the offscreen platform. It then returns only once the child has opened the file.
    void fnStartChild() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOVIK_LOCK_CHILD_FILE"), fnFile());
        env.insert(QStringLiteral("MOVIK_LOCK_CHILD_PROFILE"), m_childProfile.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_child.setProcessEnvironment(env);
        m_child.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ProjectLockChild.*")});
        ASSERT_TRUE(m_child.waitForStarted(10000));
        QByteArray out;
        // Output may arrive in several pieces, so it is gathered until the marker appears. A
        // 30-second silence ends the loop, and the assertion then reports stdout and stderr.
        while (!out.contains("OPENED\n")) {
            if (!m_child.waitForReadyRead(30000))
                break;
            out += m_child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("OPENED\n"))
            << out.constData() << m_child.readAllStandardError().constData();
    }

    QTemporaryDir m_profile, m_childProfile, m_work;
    QByteArray m_saved;
    QProcess m_child;
};

TEST_F(ProjectLock, ASecondProgramOffersReadOnlyOrNothingAndNeverSavesOverTheFirst) {
    fnStartChild();
    CMovikApp app;
    ASSERT_TRUE(app.InitInstance({}, {false, true}));
    // Each refusal below must name this process ID as the holder of the file.
    const QString pid = QString::number(m_child.processId());
    {
        // Cancel: nothing opens, and the question said who holds the file.
        CModalScript script;
        script.fnAnswer(QMessageBox::Cancel);
        EXPECT_FALSE(app.fnOpenProject(m_work.path(), QStringLiteral("Shared.qpf"), true));
        ASSERT_EQ(script.m_messages.size(), 1);
        EXPECT_TRUE(script.m_messages[0].contains(QDir::toNativeSeparators(fnFile())));
        EXPECT_TRUE(script.m_messages[0].contains(pid)) << script.m_messages[0].toStdString();
        // Only the fixed text before the string's first %1 is compared, because the rest carries
        // the substituted path and ID.
        EXPECT_TRUE(
            script.m_messages[0].startsWith(fnUiString(34741, "").section(QStringLiteral("%1"), 0, 0)));
        EXPECT_TRUE(script.m_unexpected.isEmpty());
        EXPECT_EQ(app.fnGetProject(), nullptr);
    }
    {
        // Read-only: it opens, and a save offers another name instead; No saves nothing.
        CModalScript script;
        // Yes accepts the read-only offer. No declines the other-name offer that the save raises
        // afterwards.
        script.fnAnswer(QMessageBox::Yes).fnAnswer(QMessageBox::No);
        ASSERT_TRUE(app.fnOpenProject(m_work.path(), QStringLiteral("Shared.qpf"), true));
        CProject* p = app.fnGetProject();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->fnIsReadOnly());
        // The caption says so, in each language.
        CMainFrame* frame = app.fnGetMainFrame();
        ASSERT_NE(frame, nullptr);
        // The language shown now is kept, so it can be restored after the caption has been checked
        // in all three languages.
        const int shown = CLangMgr::stFnGetInstance().fnGetLang();
        for (const auto& [id, mark] :
             {std::pair{ID_LANG_ENG, "Shared.qpf) [read-only]"}, std::pair{ID_LANG_CHT, "Shared.qpf) [唯讀]"},
              std::pair{ID_LANG_CHS, "Shared.qpf) [只读]"}}) {
            frame->fnOnMenuCommand(id);
            EXPECT_TRUE(frame->windowTitle().contains(QString::fromUtf8(mark)))
                << frame->windowTitle().toStdString();
        }
        frame->fnOnMenuCommand(shown == CLangMgr::LANG_ENG   ? ID_LANG_ENG
                               : shown == CLangMgr::LANG_CHT ? ID_LANG_CHT
                                                             : ID_LANG_CHS);
        p->fnSetComment(QStringLiteral("changed in the second program"));
        p->fnSetModified(true);
        // 2 is what this declined save returns, against 0 for the completed save further down. The
        // project stays modified and the file is untouched.
        EXPECT_EQ(app.fnSaveProject(false), 2);
        ASSERT_EQ(script.m_messages.size(), 2);
        EXPECT_EQ(script.m_messages[1], fnUiString(34742, "").arg(QDir::toNativeSeparators(fnFile())));
        EXPECT_TRUE(p->fnIsModified());
        EXPECT_EQ(fnRead(fnFile()), m_saved);
    }
    {
        // Writing the file directly is refused too, with the reason.
        CModalScript script;
        script.fnAnswer(QMessageBox::Ok);
        // Saving through the project itself bypasses the application's offer, yet it is still
        // refused, after one message the script acknowledges with Ok.
        EXPECT_EQ(app.fnGetProject()->fnSaveToFile(false), E_ACCESSDENIED);
        ASSERT_EQ(script.m_messages.size(), 1);
        EXPECT_TRUE(script.m_messages[0].contains(pid));
        EXPECT_EQ(fnRead(fnFile()), m_saved);
    }
    {
        // Save As elsewhere: the project is its own again, and holds the new file.
        const QString other = m_work.filePath(QStringLiteral("Mine.qpf"));
        CModalScript script;
        // Yes accepts saving under another name, and the file dialog is then given Mine.qpf.
        script.fnAnswer(QMessageBox::Yes).fnChooseFile(other);
        EXPECT_EQ(app.fnSaveProject(false), 0);
        CProject* p = app.fnGetProject();
        EXPECT_FALSE(p->fnIsReadOnly());
        EXPECT_TRUE(p->fnHoldsFileLock());
        EXPECT_EQ(p->fnGetFileName(), QStringLiteral("Mine.qpf"));
        // The caption loses the read-only mark and shows the new file name, followed by Qt's
        // window-modified placeholder.
        EXPECT_TRUE(app.fnGetMainFrame()->windowTitle().contains(QStringLiteral("Mine.qpf)[*]")))
            << app.fnGetMainFrame()->windowTitle().toStdString();
        EXPECT_TRUE(QFileInfo(other).isFile());
        EXPECT_EQ(fnRead(fnFile()), m_saved);
    }
    {
        // ... and Save As onto the first program's file is refused.
        CModalScript again;
        // (the file dialog's own question whether to replace a file is not this test's)
        again
            .fnThen([this](QWidget* w) {
                auto* dlg = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dlg, nullptr);
                // Without this option the dialog would ask its own replace question, which the
                // script does not expect.
                dlg->setOption(QFileDialog::DontConfirmOverwrite);
                dlg->selectFile(fnFile());
                // The name field is looked up by its object name and filled as well, when the
                // dialog has one.
                if (auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(fnFile()).fileName());
                QMetaObject::invokeMethod(dlg, "accept");
            })
            .fnAnswer(QMessageBox::Ok);
        // Saving onto a file the other program holds is refused, and the open project keeps
        // Mine.qpf.
        EXPECT_EQ(app.fnSaveProjectAs(), E_ACCESSDENIED);
        ASSERT_EQ(again.m_messages.size(), 1);
        EXPECT_TRUE(again.m_messages[0].contains(pid)) << again.m_messages[0].toStdString();
        EXPECT_EQ(fnRead(fnFile()), m_saved);
    }
    {
        // From the recently used list: the same question; Cancel keeps the entry.
        ASSERT_TRUE(app.fnGetRecentFiles().contains(fnFile()));
        // OnOpenRecentFile takes the entry's position in the list, not its path.
        const int n = static_cast<int>(app.fnGetRecentFiles().indexOf(fnFile()));
        CModalScript script;
        script.fnAnswer(QMessageBox::Cancel);
        app.OnOpenRecentFile(n);
        ASSERT_EQ(script.m_messages.size(), 1);
        EXPECT_TRUE(script.m_messages[0].contains(pid));
        EXPECT_TRUE(app.fnGetRecentFiles().contains(fnFile()));
        EXPECT_EQ(app.fnGetProject()->fnGetFileName(), QStringLiteral("Mine.qpf"));
    }
    // Once the first program is gone (even killed), the file opens as usual, without a question.
    m_child.kill();
    // Waiting for the child to finish makes sure it is gone before the reopen, so the lock it held
    // no longer counts.
    m_child.waitForFinished(10000);
    CModalScript script;
    ASSERT_TRUE(app.fnOpenProject(m_work.path(), QStringLiteral("Shared.qpf"), true));
    // Any modal box that appears here and was not scripted is collected in m_unexpected, and is
    // printed if the check fails.
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(app.fnGetProject()->fnIsReadOnly());
    EXPECT_TRUE(app.fnGetProject()->fnHoldsFileLock());
}
