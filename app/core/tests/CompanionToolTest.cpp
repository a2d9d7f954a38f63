// The companion launcher: captions, command lines, the tool's settings file and the launch
// rules, over a stand-in desktop and a stand-in program.

#include "app/core/CompanionTool.h"
#include "foundation/KeySettings.h"

#include "ProfileTest.h"
#include "foundation/tests/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

class CStandInDesktop : public ICompanionDesktop {
public:
    std::uintptr_t fnFindWindow(int kind) override { return m_bStarted || m_bRunning ? 100 + kind : 0; }
    bool fnIsWindow(std::uintptr_t w) override { return w != 0 && (m_bStarted || m_bRunning); }
    bool fnStartProgram(const QString& path, const QStringList& args) override {
        // A start is recorded as "path|arg|arg", e.g. "…/VRKASoft|Exe=Movik|Fun=11".
        m_starts << path + QLatin1Char('|') + args.join(QLatin1Char('|'));
        m_bStarted = true;
        return true;
    }
    int fnSendMessage(std::uintptr_t w, int code, std::intptr_t p) override {
        // A message is recorded as "handle:code:param".
        m_messages << QStringLiteral("%1:%2:%3").arg(w).arg(code).arg(p);
        return 0;
    }
    void fnSetParent(std::uintptr_t w, std::uintptr_t host) override {
        m_parents << QStringLiteral("%1>%2").arg(w).arg(host);
    }
    // Returns at once, so launches here never wait.
    void fnWaitForWindow(int, int) override {}

    bool m_bRunning = false;
    bool m_bStarted = false;
    QStringList m_starts, m_messages, m_parents;
};

// Ends a started stand-in by its process id and waits until the launcher sees it gone.
void fnStopTool(CCompanionTool& tool) {
    // The tool's handle is used as the process id to signal; 0 means nothing was started.
    const std::uintptr_t pid = tool.fnWindow();
    if (!pid)
        return;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // Waits until the current desktop no longer reports that handle as a window.
    EXPECT_TRUE(fnWaitUntil([&] { return !fnGetCompanionDesktop()->fnIsWindow(pid); }));
}

QString fnRead(const QString& path) {
    QFile f(path);
    // An unreadable file gives "", so the polling waits below just try again.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace

class CompanionTest : public ProfileTest {};

TEST_F(CompanionTest, CaptionsAndCommandLines) {
    // An id without a caption gives the text "Unknow" as spelled.
    EXPECT_EQ(CToolFunName::stFnGetCaption(11), QString::fromUtf8("示波器"));
    EXPECT_EQ(CToolFunName::stFnGetCaption(13), QStringLiteral("E-CAM"));
    EXPECT_EQ(CToolFunName::stFnGetCaption(10), QStringLiteral("Unknow"));
    EXPECT_EQ(CCompanionTool::stFnBuildCmdLine(QStringLiteral("9"), 0), (QStringList{"Exe=Movik", "Fun=9"}));
    EXPECT_TRUE(CCompanionTool::stFnBuildCmdLine(QStringLiteral("9"), 1).isEmpty())
        << "the panel editor has none";
    EXPECT_TRUE(CCompanionTool::stFnGetExePath(5).isEmpty());
}

TEST_F(CompanionTest, LaunchWritesTheSettingsOnlyWhenItStartsTheTool) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("VRKASoft"));
    QFile(program).open(QIODevice::WriteOnly);
    // The launcher reads the program path from the "COMM" settings.
    QSettings(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("COMM"))
        .setValue(QStringLiteral("VRKASoft/PATH"), program);
    // ComPortSel 4 is expected in the ini as Port=3, and Station as Sta=0x01.
    CProfile().setValue(QStringLiteral("CHCT_COMM/ComPortSel"), 4);
    CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), QStringLiteral("0x01"));
    const QString ini = dir.filePath(QStringLiteral("VRKA_SOFT.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // CRLF lines with a Global section and a section for another model, both of which the
        // launch must keep.
        f.write("[Global]\r\nLangSW=0\r\nOther=keep\r\n[DevQ7]\r\nPort=9\r\n");
    }
    CStandInDesktop desktop;
    ICompanionDesktop* prev = fnSetCompanionDesktop(&desktop);
    CCompanionTool tool(CCompanionTool::KIND_DRIVE_TOOL);
    // The expected LangSW=2 comes from the first value of this pair.
    tool.fnLaunch(QStringLiteral("11"), {2, 0});
    ASSERT_EQ(desktop.m_starts, QStringList{program + QStringLiteral("|Exe=Movik|Fun=11")});
    EXPECT_EQ(tool.fnWindow(), 100u);
    const QString text = fnRead(ini);
    EXPECT_TRUE(text.contains(QStringLiteral("LangSW=2\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Other=keep\r\n"))) << "the tool's other settings stay";
    EXPECT_TRUE(text.contains(QStringLiteral("[DevK-T]\r\nPort=3\r\nSta=0x01\r\nProtocol=6\r\nBaud=401\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[DevQ7]\r\nPort=9")))
        << "another model's section is left alone";
    // Found again: never restarted, its settings not rewritten.
    QFile::remove(ini);
    tool.fnLaunch(QStringLiteral("13"), {2, 0});
    EXPECT_EQ(desktop.m_starts.size(), 1);
    EXPECT_FALSE(QFile::exists(ini));
    // Embedding happens once; messages reach the window; detaching tells it code 3 first.
    tool.fnEmbed(7);
    tool.fnEmbed(7);
    EXPECT_EQ(desktop.m_parents, QStringList{"100>7"});
    EXPECT_EQ(tool.fnSend(13, 7), 0);
    // Detaching sends code 3 and then moves the window back to parent 0.
    tool.fnDetach();
    EXPECT_EQ(desktop.m_messages, (QStringList{"100:13:7", "100:3:0"}));
    EXPECT_EQ(desktop.m_parents.last(), QStringLiteral("100>0"));
    EXPECT_FALSE(tool.fnIsEmbedded());
    fnSetCompanionDesktop(prev);
}

TEST_F(CompanionTest, AMissingProgramStartsNothingAndMessagesGoNowhere) {
    QSettings(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("COMM"))
        .setValue(QStringLiteral("VRKASoft/PATH"), QStringLiteral("/nonexistent/VRKASoft"));
    CStandInDesktop desktop;
    ICompanionDesktop* prev = fnSetCompanionDesktop(&desktop);
    CCompanionTool tool(CCompanionTool::KIND_DRIVE_TOOL);
    // The path does not exist, so there is nothing to start.
    tool.fnLaunch(QStringLiteral("9"), {});
    EXPECT_TRUE(desktop.m_starts.isEmpty());
    // Without a window, a send returns 1.
    EXPECT_EQ(tool.fnSend(9, 1), 1) << "no window: 1 without effect";
    fnSetCompanionDesktop(prev);
}

TEST_F(CompanionTest, TheStartedProgramGetsItsArgumentsAsTheyAre) {
    // A stand-in program of our own records what it was given; no shell reads the arguments.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    const QString program = dir.filePath(QStringLiteral("VRKASoft"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The record appears whole: written beside it, then moved into place.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                               "mv '%1.part' '%1'\n")
                    .arg(out)
                    .toUtf8());
    }
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSettings(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("COMM"))
        .setValue(QStringLiteral("VRKASoft/PATH"), program);
    CCompanionTool tool(CCompanionTool::KIND_DRIVE_TOOL);
    // The shell characters must reach the program as part of one argument, unexpanded.
    tool.fnLaunch(QStringLiteral("9; rm -rf $HOME"), {});
    ASSERT_TRUE(fnWaitUntil([&] { return QFile::exists(out); }));
    // Each argument is written as one line, so the whole argument list can be compared.
    EXPECT_EQ(fnRead(out), QStringLiteral("Exe=Movik\nFun=9; rm -rf $HOME\n"));
    fnStopTool(tool);
}

// One copy per tool: the next function goes to the running copy as its command line's words,
// on its standard input; only when that copy has ended is the tool started again.
TEST_F(CompanionTest, TheRunningCopyTakesTheNextFunction) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("log.txt"));
    const QString program = dir.filePath(QStringLiteral("VRKASoft"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script appends "start" with its arguments, then each line it reads from standard
        // input.
        f.write(QStringLiteral("#!/bin/sh\nprintf 'start %s\\n' \"$*\" >> '%1'\n"
                               "while IFS= read -r line; do printf '%s\\n' \"$line\" >> '%1'; done\n")
                    .arg(out)
                    .toUtf8());
    }
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSettings(QString::fromLatin1(kSettingsOrganisation), QStringLiteral("COMM"))
        .setValue(QStringLiteral("VRKASoft/PATH"), program);
    CCompanionTool tool(CCompanionTool::KIND_DRIVE_TOOL);
    tool.fnLaunch(QStringLiteral("11"), {});
    // The handle is set as soon as this launch starts the copy.
    ASSERT_NE(tool.fnWindow(), 0u) << "the started copy is the tool's";
    ASSERT_TRUE(fnWaitUntil([&] { return fnRead(out).contains(QLatin1String("start")); }));
    // Its host view closed: the holder forgets it, and the next function finds the copy again.
    tool.fnForget();
    tool.fnLaunch(QStringLiteral("13"), {});
    ASSERT_NE(tool.fnWindow(), 0u);
    EXPECT_EQ(tool.fnSend(13, 0), 0);
    // Code 6 returns 1 on this path.
    EXPECT_EQ(tool.fnSend(6, 0), 1) << "a size has no way to the tool here";
    ASSERT_TRUE(fnWaitUntil([&] { return fnRead(out).contains(QLatin1String("Fun=13")); }));
    // One start line only: the second function arrived as an input line, not as a new start.
    EXPECT_EQ(fnRead(out), QStringLiteral("start Exe=Movik Fun=11\nExe=Movik Fun=13\n"));

    // Once the copy is stopped and forgotten, the next launch starts a new copy, which logs its
    // own start line.
    fnStopTool(tool);
    tool.fnForget();
    tool.fnLaunch(QStringLiteral("15"), {});
    ASSERT_TRUE(fnWaitUntil([&] { return fnRead(out).contains(QLatin1String("start Exe=Movik Fun=15")); }));
    fnStopTool(tool);
}
