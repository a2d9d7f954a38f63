#include "app/MainFrame.h"
#include "app/MovikApp.h"
#include "ui/core/LangMgr.h"
#include "app/core/Option.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/ProjectSample.h"
#include "project/DeviceBase.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"

#include "ModalScript.h"
#include "TestApp.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    script.fnClickOk(QStringLiteral("projectName"),
                     QStringLiteral("Crash%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(app.OnFileNew());
    CProject* p = app.fnGetProject();
    ASSERT_NE(p, nullptr);
    auto* tm = static_cast<CTaskMgrBase*>(p->fnGetCurDevice()->fnGetTaskMgr());
    ASSERT_NE(tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Extra"), CPOU_BASE::LANG_ST,
                           CPOU_BASE::LANG_ST, false, nullptr, nullptr),
              nullptr);
    p->fnSetComment(QStringLiteral("unsaved edits 中文"));
    p->fnSetModified(true);
    app.fnGetMainFrame()->fnOnAutoSaveTimer();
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
    QString fnRunAndKillChild() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MOVIK_RECOVERY_CHILD_PROFILE"), m_profile.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
        child.kill();
        child.waitForFinished(10000);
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
    EXPECT_EQ(CProfile().value(QStringLiteral("Option/AutoSaveFilePath")).toString(), autoSave);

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
    EXPECT_TRUE(QFileInfo(autoSave).isFile());
    EXPECT_EQ(COption::stFnGetAutoSaveFilePath(), autoSave);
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
