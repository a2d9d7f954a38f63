// The program started with a folder: it builds every project in it, writes the report and ends by
// itself, with no display.

#include "taskmgr/TaskMgr.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"
#include "pou/PouBase.h"
#include "model/VariableTable.h"

#include "TestApp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A project whose program builds, or one whose task-2 program does not compile.
// A further edit may spoil the project in another way.
void fnWriteProject(const QString& folder, const QString& fileName, bool bGood,
                    const std::function<void(CProject&)>& edit = {}) {
    fnTestApp();
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    {
        CProject project(0, QStringLiteral("Batch"), QString());
        auto* tm = static_cast<CTaskMgrBase*>(project.fnGetCurDevice()->fnGetTaskMgr());
        tm->fnGetTask(2).m_nKind = CTaskBase::MOTION_CYCLIC;
        CPOU_BASE* p = tm->fnNewPou(CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Cam"), CPOU_BASE::LANG_MSM,
                                    CPOU_BASE::LANG_ST, false, nullptr, nullptr);
        if (bGood)
            p->fnGetVarTable()->fnAddVar(false, QStringLiteral("x"), CVarType::VT_VAR, true, QString(),
                                         QString(), false, QStringLiteral("INT"), QString(), QString(),
                                         nullptr, 0, false, 0.0);
        p->fnSetStText({QStringLiteral("x := x + 1;")});
        if (edit)
            edit(project);
        project.fnSetFolder(folder);
        project.fnSetFileName(fileName);
        ASSERT_EQ(project.fnSaveToFile(false), S_OK);
    }
    fnResetCoreContext();
}

// Runs the program on a folder with a profile of its own; its exit code and terminal output.
int fnRunBatch(const QString& folder, const QString& profileFolder, QString& out, QString* pErr = nullptr) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profileFolder);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(MOVIK_BINARY_DIR "/app/Movik"), {folder});
    EXPECT_TRUE(proc.waitForStarted(10000));
    // It ends by itself; the limit only keeps a hanging program from blocking the test run.
    EXPECT_TRUE(proc.waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    out = QString::fromLocal8Bit(proc.readAllStandardOutput());
    if (pErr)
        *pErr = QString::fromLocal8Bit(proc.readAllStandardError());
    return proc.exitCode();
}

QString fnProfileFile(const QString& profileFolder) {
    return QDir(profileFolder).filePath(QStringLiteral("Quorvel Industrial Automation/Movik.conf"));
}

TEST(BatchRun, ProgramBuildsAFolderWritesTheReportAndEnds) {
    QTemporaryDir dir;
    QTemporaryDir profile;
    ASSERT_TRUE(dir.isValid() && profile.isValid());
    fnWriteProject(dir.path(), QStringLiteral("good.qpf"), true);
    fnWriteProject(dir.path(), QStringLiteral("bad.qpf"), false);
    // The user's last project and recently used list: a batch run leaves them as they were.
    {
        QSettings user(fnProfileFile(profile.path()), QSettings::IniFormat);
        user.setValue(QStringLiteral("Recent/ProjectPath"), QStringLiteral("/home/user/work"));
        user.setValue(QStringLiteral("Recent/ProjectName"), QStringLiteral("Line.qpf"));
        user.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/home/user/work/Line.qpf"));
    }

    QString out;
    // A project that did not build: scripts see it in the exit code.
    EXPECT_EQ(fnRunBatch(dir.path(), profile.path(), out), 1);
    // The terminal follows the run: each project, the build's steps, each result, and why a
    // project failed.
    const QStringList lines = out.split(QLatin1Char('\n'));
    for (const QString& line :
         {QStringLiteral("Compile %1/good.qpf ...").arg(dir.path()), QStringLiteral("  Compile Task2 POU..."),
          QStringLiteral("[OK]%1/good.qpf").arg(dir.path()),
          QStringLiteral("[FAIL]%1/bad.qpf").arg(dir.path())})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << out.toStdString();
    const int fail = lines.indexOf(QStringLiteral("[FAIL]%1/bad.qpf").arg(dir.path()));
    ASSERT_GE(fail, 0);
    ASSERT_LT(fail + 1, lines.size());
    EXPECT_TRUE(lines[fail + 1].startsWith(QStringLiteral("    ")) && lines[fail + 1].trimmed().size() > 3)
        << out.toStdString();

    QFile report(dir.filePath(QStringLiteral("report.txt")));
    // A batch run shows no window: its report and terminal output are what the user keeps.
    const QString artefacts = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/journeys");
    QDir().mkpath(artefacts);
    QFile::remove(artefacts + QStringLiteral("/batch-report.txt"));
    QFile::copy(report.fileName(), artefacts + QStringLiteral("/batch-report.txt"));
    QFile terminal(artefacts + QStringLiteral("/batch-terminal.txt"));
    if (terminal.open(QIODevice::WriteOnly | QIODevice::Truncate))
        terminal.write(out.toUtf8());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray bytes = report.readAll();
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, QStringLiteral("[FAIL]%1/bad.qpf\r\n\r\n[OK]%1/good.qpf\r\n").arg(dir.path()));

    QSettings user(fnProfileFile(profile.path()), QSettings::IniFormat);
    EXPECT_EQ(user.value(QStringLiteral("Recent/ProjectPath")).toString(), QStringLiteral("/home/user/work"));
    EXPECT_EQ(user.value(QStringLiteral("Recent/ProjectName")).toString(), QStringLiteral("Line.qpf"));
    EXPECT_EQ(user.value(QStringLiteral("Recent File List/File1")).toString(),
              QStringLiteral("/home/user/work/Line.qpf"));
    EXPECT_FALSE(user.contains(QStringLiteral("Recent File List/File2")));
}

TEST(BatchRun, ExitCodeIsZeroOnlyWhenAllBuiltAndTheReportWasWritten) {
    QTemporaryDir dir;
    QTemporaryDir profile;
    ASSERT_TRUE(dir.isValid() && profile.isValid());
    fnWriteProject(dir.path(), QStringLiteral("good.qpf"), true);
    QString out, err;
    EXPECT_EQ(fnRunBatch(dir.path(), profile.path(), out, &err), 0) << out.toStdString();
    // The window's captions say where unsaved changes show: Qt has nothing to warn about.
    EXPECT_FALSE(err.contains(QStringLiteral("placeholder"))) << err.toStdString();

    // A folder standing where the report goes: every project built, but there is no report.
    QFile::remove(dir.filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("report.txt"))));
    EXPECT_EQ(fnRunBatch(dir.path(), profile.path(), out), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("could not be written"))) << out.toStdString();
}

// A build that stops at a message (an address outside its area) must not wait for an answer
// nobody can give: the project fails with that message as its reason and the run goes on.
TEST(BatchRun, AProjectStoppedByAMessageFailsWithItsReasonAndTheRunGoesOn) {
    QTemporaryDir dir;
    QTemporaryDir profile;
    ASSERT_TRUE(dir.isValid() && profile.isValid());
    fnWriteProject(dir.path(), QStringLiteral("a_range.qpf"), true, [](CProject& project) {
        project.fnGetCurDevice()->fnGetGlobalVarTable()->fnAddVar(
            false, QStringLiteral("g2_100"), CVarType::VT_VAR, false, QStringLiteral("DV99999"), QString(),
            false, QStringLiteral("INT"), QString(), QString(), nullptr, 0, false, 0.0);
    });
    fnWriteProject(dir.path(), QStringLiteral("b_good.qpf"), true);
    // A project that asks for its password when it opens: nobody is there to give it.
    fnWriteProject(dir.path(), QStringLiteral("c_protected.qpf"), true,
                   [](CProject& project) { project.fnSetPassword(QStringLiteral("secret")); });

    QString out;
    EXPECT_EQ(fnRunBatch(dir.path(), profile.path(), out), 1) << out.toStdString();
    const QStringList lines = out.split(QLatin1Char('\n'));
    const int fail = lines.indexOf(QStringLiteral("[FAIL]%1/a_range.qpf").arg(dir.path()));
    ASSERT_GE(fail, 0) << out.toStdString();
    ASSERT_LT(fail + 1, lines.size());
    EXPECT_TRUE(lines[fail + 1].contains(QStringLiteral("Address range[g2_100:DV99999] is error!")))
        << out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[OK]%1/b_good.qpf").arg(dir.path()))) << out.toStdString();
    const int locked = lines.indexOf(QStringLiteral("[FAIL]%1/c_protected.qpf").arg(dir.path()));
    ASSERT_GE(locked, 0) << out.toStdString();
    ASSERT_LT(locked + 1, lines.size());
    EXPECT_EQ(lines[locked + 1].trimmed(),
              QStringLiteral("The project is protected by a password: it was not opened."))
        << out.toStdString();
    QFile report(dir.filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray bytes = report.readAll();
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text,
              QStringLiteral("[FAIL]%1/a_range.qpf\r\n[FAIL]%1/c_protected.qpf\r\n\r\n[OK]%1/b_good.qpf\r\n")
                  .arg(dir.path()));
}

} // namespace
