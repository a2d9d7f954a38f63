// The CPU register texts and value parsing, the PC search over the line records, the debugging
// commands' texts and the communication log.

#include "monitor/CpuRegs.h"
#include "monitor/TaskDebug.h"
#include "monitor/tests/MonitorSimSupport.h"

#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/RecordingUi.h"
#include "link/DriveCmdSet.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace monitortest;

CpuRegBlock fnBlock(std::initializer_list<std::pair<int, std::uint16_t>> words) {
    CpuRegBlock b{};
    for (const auto& [i, w] : words)
        b[static_cast<std::size_t>(i)] = w;
    return b;
}

TEST(CpuRegsTest, RegisterTextsInBothForms) {
    EXPECT_EQ(fnStLetters(0x0010, 0), QStringLiteral("Z "));
    EXPECT_EQ(fnStLetters(0x0000, 0), QStringLiteral("P "));
    EXPECT_EQ(fnStLetters(0x0408, 0), QStringLiteral("V C P "));
    EXPECT_EQ(fnStLetters(0x0020, 1), QStringLiteral("N ER "));

    CCpuRegModel m;
    const struct {
        int reg;
        CpuRegBlock block;
        const char* text;
    } opened[] = {
        {CPU_ST, fnBlock({{26, 0x0010}}), "Z "},
        {CPU_ST, fnBlock({{26, 0x0408}}), "V C P "},
        {CPU_PC, fnBlock({{18, 0x1234}}), "0x1234"},
        {CPU_XAR1, fnBlock({{2, 0x0002}, {3, 0x8000}}), "0x80000002"},
        {CPU_FLAG, fnBlock({{27, 0x0011}}), "Run F "},
        {CPU_FLAG, fnBlock({{27, 0x0000}}), "Stp L "},
        {CPU_SW, fnBlock({{28, 0x0005}}), "End Hld "},
        {CPU_SW, fnBlock({{28, 0x0000}}), "  "},
        {CPU_PLC_STK, fnBlock({{24, 1}}), "ON  "},
        {CPU_ACC, fnBlock({{14, 0x0001}, {15, 0x0002}, {16, 0xFFFF}}), "0x00020001  0xFFFF"},
        {CPU_ERR, fnBlock({{13, 0x1234}}), ""},
    };
    for (const auto& c : opened) {
        if (c.reg != CPU_ERR) {
            EXPECT_EQ(m.fnFormat(c.reg, c.block), QLatin1String(c.text)) << fnCpuRegDef(c.reg).name;
        }
    }
    // ERR shows its text whatever the flag.
    const CpuRegBlock err = fnBlock({{13, 0x1234}});
    const QString errText = m.fnFormat(CPU_ERR, err);
    EXPECT_TRUE(errText.startsWith(QStringLiteral("(0x1234)"))) << errText.toStdString();

    m.fnSetAllDisplayFlags(true, err);
    EXPECT_EQ(m.fnFormat(CPU_ERR, err), errText);
    EXPECT_EQ(m.fnFormat(CPU_PC, fnBlock({{18, 0x1234}})), QStringLiteral("4660"));
    EXPECT_EQ(m.fnFormat(CPU_XAR1, fnBlock({{2, 0xFFFE}, {3, 0xFFFF}})), QStringLiteral("-2"));
    // ACC: a real number in real mode (FLAG bit 4), else the 32-bit value.
    const CpuRegBlock acc = fnBlock({{14, 5}, {15, 0}, {16, 0xFFFF}, {27, 0x10}});
    EXPECT_EQ(m.fnFormat(CPU_ACC, acc).trimmed(), QStringLiteral("2.5000000000"));
    EXPECT_EQ(m.fnFormat(CPU_ACC, fnBlock({{14, 5}, {16, 0xFFFF}})), QStringLiteral("5"));
    m.fnSetAllDisplayFlags(false, acc);
    EXPECT_EQ(m.fnFormat(CPU_ST, fnBlock({{26, 0x0408}})), QStringLiteral("0x0408"));

    // Unchanged since the previous refresh, register by register.
    CCpuRegModel r;
    r.fnReformat(fnBlock({{18, 1}, {19, 5}}));
    EXPECT_FALSE(r.fnIsUnchanged(CPU_PC));
    r.fnReformat(fnBlock({{18, 2}, {19, 5}}));
    EXPECT_FALSE(r.fnIsUnchanged(CPU_PC));
    EXPECT_TRUE(r.fnIsUnchanged(CPU_RPC));
    r.fnFlipDisplayFlag(CPU_PC, fnBlock({{18, 2}}));
    EXPECT_EQ(r.fnText(CPU_PC), QStringLiteral("2"));
}

// An edited register value is taken only when it is exactly a value of the register's words;
// nothing is cut to fit or read up to the first character that is no digit.
TEST(CpuRegsTest, EditedValues) {
    const QString hexError = QStringLiteral(" Not a Correct  Hex Value!");
    const struct {
        const char* text;
        int words;
        bool ok;
        std::uint32_t value;
    } cases[] = {
        {"0x1234", 1, true, 0x1234},
        {"4660", 1, true, 0x1234},
        {"0X1234", 1, true, 0x1234},
        {"0x12345", 1, false, 0},
        {"0x12345", 2, true, 0x12345},
        {"-1", 2, true, 0xFFFFFFFF},
        {"-1", 1, true, 0xFFFF},
        {"0x1G", 1, false, 0},
        {"0XZZ", 1, false, 0},
        {"0x", 2, false, 0},
        {"65535", 1, true, 0xFFFF},
        {"65536", 1, false, 0},
        {"-32769", 1, false, 0},
        {"4294967295", 2, true, 0xFFFFFFFF},
        {"4294967296", 2, false, 0},
        {"abc", 1, false, 0},
        {"12abc", 2, false, 0},
        {"1.5", 2, false, 0},
        {"", 1, false, 0},
        {"0x123456789", 2, false, 0},
        {"0x0FFFF", 1, false, 0},
        {"0xFFFF", 1, true, 0xFFFF},
        {"0xFFFFFFFF", 2, true, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        std::uint32_t v = 0;
        QString error;
        EXPECT_EQ(CCpuRegModel::stFnParseValue(QString::fromLatin1(c.text), c.words, v, error), c.ok)
            << c.text;
        const int digits = c.words == 1 ? 4 : 8;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        } else if (QString::fromLatin1(c.text).startsWith(QLatin1String("0x"), Qt::CaseInsensitive) &&
                   QString::fromLatin1(c.text).size() > 2 + digits) {
            // Wider than the register: refused as such, never cut.
            EXPECT_EQ(error,
                      QStringLiteral("%1 is too wide for a register of %2 words: type 0x and at most %3 "
                                     "hexadecimal digits.")
                          .arg(QString::fromLatin1(c.text))
                          .arg(c.words)
                          .arg(digits))
                << c.text;
        } else if (QString::fromLatin1(c.text).startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
            EXPECT_EQ(error, QString::fromLatin1(c.text) + hexError);
        } else {
            EXPECT_EQ(error,
                      QStringLiteral("%1 is no value of %2 words: type a whole number from %3 to %4, or 0x "
                                     "and up to %5 hexadecimal digits.")
                          .arg(QString::fromLatin1(c.text))
                          .arg(c.words)
                          .arg(c.words == 1 ? -32768LL : -2147483648LL)
                          .arg(c.words == 1 ? 65535LL : 4294967295LL)
                          .arg(c.words == 1 ? 4 : 8))
                << c.text;
        }
    }
    // ACC takes a whole number of 32 bits: the drive makes a real of it itself.
    QString error;
    for (const char* text : {"12", "-2147483648", "0xFFFFFFFF"})
        EXPECT_TRUE(CCpuRegModel::stFnCheckAccText(QString::fromLatin1(text), error)) << text;
    for (const char* text : {"2.5", "abc", "4294967295", "1e3", ""})
        EXPECT_FALSE(CCpuRegModel::stFnCheckAccText(QString::fromLatin1(text), error)) << text;
}

// The register flags' names, the refused hexadecimal value and the task that does not run are
// read from the language tables.
TEST(CpuRegsTest, FlagNamesAndRefusalsComeFromTheLanguageTables) {
    CNumberedUi ui;
    IUiServices* prev = fnSetUiServices(&ui);
    CCpuRegModel m;
    const struct {
        int reg;
        std::uint16_t word;
        const char* text;
    } flags[] = {
        {CPU_FLAG, 0x0011, "<62054> F "},
        {CPU_FLAG, 0x0000, "<62055> L "},
        {CPU_SW, 0x0005, "<62056> <62057> "},
        {CPU_SW, 0x0004, " <62057> "},
        {CPU_SW, 0x0000, "  "},
    };
    for (const auto& c : flags)
        EXPECT_EQ(m.fnFormat(c.reg, fnBlock({{fnCpuRegDef(c.reg).nWord, c.word}})), QLatin1String(c.text))
            << fnCpuRegDef(c.reg).name << " " << c.word;
    std::uint32_t v = 0;
    QString error;
    EXPECT_FALSE(CCpuRegModel::stFnParseValue(QStringLiteral("0xZZ"), 1, v, error));
    EXPECT_EQ(error, QStringLiteral("0xZZ <62050>"));
    EXPECT_TRUE(CTaskDebug::stFnTaskNotRun(3).startsWith(QStringLiteral("<62061>")));
    EXPECT_EQ(CTaskDebug::stFnCompileFirst(), QStringLiteral("<62064>"));
    fnSetUiServices(prev);
}

// The PC search walks from the cursor towards the PC's offset; the records run 0 to 20,479.
TEST(TaskDebugSearchTest, PcToLine) {
    // Lines 10, 11 and 13 produced code at 0, 2 and 3; the last line holds code 7.
    std::map<int, int> code = {{10, 0}, {11, 2}, {13, 3}, {CTaskDebug::kLineCount - 1, 7}};
    auto lineCode = [&code](int line) {
        EXPECT_GE(line, 0);
        EXPECT_LT(line, CTaskDebug::kLineCount);
        const auto it = code.find(line);
        return it == code.end() ? -1 : it->second;
    };
    CTaskDebug d;
    const int base = 0x100;
    EXPECT_EQ(d.fnPcToLine(0x102, base, lineCode), 11);
    EXPECT_EQ(d.fnGetCursor(), 11);
    EXPECT_EQ(d.fnGetLastOffset(), 2);
    EXPECT_EQ(d.fnPcToLine(0x103, base, lineCode), 13);
    EXPECT_EQ(d.fnPcToLine(0x100, base, lineCode), 10);
    EXPECT_EQ(d.fnPcToLine(0x107, base, lineCode), CTaskDebug::kLineCount - 1);
    // An offset below the last one that no line holds walks below line 0.
    EXPECT_EQ(d.fnPcToLine(0x101, base, lineCode), -3);
    // A failed search leaves the cursor where it was.
    EXPECT_EQ(d.fnGetCursor(), CTaskDebug::kLineCount - 1);
    d.fnSetCursor(12, 2);
    EXPECT_EQ(d.fnPcToLine(0x105, base, lineCode), -4);
    // A search that stands where another program's search ended walks the wrong way, then finds
    // the line among all of them.
    d.fnSetCursor(13, 0);
    EXPECT_EQ(d.fnPcToLine(0x102, base, lineCode), 11);
    EXPECT_EQ(d.fnGetCursor(), 11);
    d.fnSetCursor(11, 7);
    EXPECT_EQ(d.fnPcToLine(0x103, base, lineCode), 13);
    const struct {
        int cursor;
        int result;
    } cursors[] = {{CTaskDebug::kLineCount, -1}, {CTaskDebug::kLineCount + 5, -1}, {-1, -2}};
    for (const auto& c : cursors) {
        d.fnSetCursor(c.cursor, 0);
        EXPECT_EQ(d.fnPcToLine(0x100, base, lineCode), c.result) << c.cursor;
    }
}

class TaskDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_ui);
        ASSERT_TRUE(m_logDir.isValid());
        CTaskDebug::stFnSetCommLogFolder(m_logDir.path());
        CTaskDebug::stFnCommLog().clear();
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        fnSetOpenProject(m_pProject.get());
        m_pDev = m_pProject->fnGetCurDevice();
    }
    void TearDown() override {
        if (m_pDev && m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        fnSetOpenProject(nullptr);
        m_pProject.reset();
        CTaskDebug::stFnSetCommLogFolder(QString());
        CTaskDebug::stFnCommLog().clear();
        fnResetCoreContext();
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }
    void fnConnect(const QStringList& args = {}) {
        ASSERT_TRUE(fnStartSim(m_sim, args));
        ASSERT_EQ(m_pDev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
        CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    }
    QString fnLogPath() const { return m_logDir.filePath(QStringLiteral("Comm_Log.txt")); }

    CRecordingUi m_ui;
    QTemporaryDir m_logDir;
    CPeerProcess m_sim;
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
};

TEST_F(TaskDebugTest, StepTextsAndTheLog) {
    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    CTaskDebug d;
    // A task that is not held: nothing, not even a message.
    d.fnStepInto(true);
    EXPECT_TRUE(m_ui.m_messages.isEmpty());
    // Held, but the drive holds another program.
    s->m_taskHeld[0] = true;
    s->fnSetProgramMatched(false);
    d.fnStepInto(true);
    EXPECT_EQ(m_ui.m_messages, QStringList{QStringLiteral("Please compile the project!")});
    m_pProject->fnSetNeedCompile(true);
    d.fnStepOver();
    EXPECT_EQ(m_ui.m_messages.last(), QStringLiteral("Please compile the project!"));
    // Nothing failed on the link: no log file, not even an empty one.
    EXPECT_FALSE(QFile::exists(fnLogPath()));
    EXPECT_FALSE(CTaskDebug::stFnSaveCommLog(QStringLiteral("Comm_Log.txt")));
    EXPECT_FALSE(QFile::exists(fnLogPath()));
    s->m_taskHeld[0] = false;
}

// Against the drive: a task that does not run is reported; the PC of a held task that matches
// no line of the program reports the mismatch without a box and writes the log.
TEST_F(TaskDebugTest, HoldButtonAndPcSearchAgainstTheDrive) {
    fnConnect();
    CTaskDebug d;
    d.fnToggleHold(2);
    EXPECT_EQ(m_ui.m_messages, QStringList{QStringLiteral("Task 2 Not Run!")});

    CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
    s->m_nRegSel = 0;
    s->m_taskRunning[0] = true;
    // Nothing was built: no line holds code, the search walks to the end.
    d.fnShowPcLine(false);
    EXPECT_EQ(m_ui.m_messages.size(), 1);
    ASSERT_TRUE(QFile::exists(fnLogPath()));
    QFile f(fnLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Program is not match?\r\n"));
    // A search that walks below the first line says in words what it found, its code kept.
    d.fnSetCursor(5, 0xFFFF);
    d.fnShowPcLine(false);
    ASSERT_EQ(m_ui.m_messages.size(), 2);
    EXPECT_TRUE(m_ui.m_messages[1].startsWith(QStringLiteral("The PC 0x")))
        << m_ui.m_messages[1].toStdString();
    EXPECT_TRUE(m_ui.m_messages[1].contains(
        QStringLiteral(" of task 0 is on no line of the program in the project (Error : Line Idx < 0!)")))
        << m_ui.m_messages[1].toStdString();
    s->m_taskRunning[0] = false;
}

// A single step or step over is sent once, also when its reply is lost: the drive's PC and hold
// bit are read back and the user is told what happened. The simulator's log counts the steps.
TEST_F(TaskDebugTest, AStepWhoseReplyIsLostIsSentOnceAndItsOutcomeIsReadBack) {
    const struct {
        const char* name;
        bool stepOver;
        const char* match; // the step request the drive leaves unanswered
        const char* fault;
        QString message;
        std::uint16_t pc;
    } cases[] = {
        {"single step, reply lost", false, "F505631C000002", "noreply",
         QStringLiteral(
             "The drive did not confirm the step (%1), but did it: task 0 is now at PC 0x0110, held."),
         0x110},
        {"step over, reply lost", true, "F505631C000010", "noreply",
         QStringLiteral(
             "The drive did not confirm the step (%1), but did it: task 0 is now at PC 0x0110, held."),
         0x110},
        {"single step refused", false, "F505631C000002", "exception:4",
         QStringLiteral("The drive did not confirm the step (%1) and did not do it: task 0 is still at PC "
                        "0x0100, held."),
         0x100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        fnConnect({QStringLiteral("--step-path"), QStringLiteral("0=256,272,288"), QStringLiteral("--fault"),
                   QString::fromLatin1(c.fault), QStringLiteral("--fault-match"),
                   QString::fromLatin1(c.match), QStringLiteral("--fault-count"), QStringLiteral("1")});
        CDriveCmdSet* cmd = m_pDev->fnGetCmdSet();
        ASSERT_TRUE(cmd->fnRunProgram(true));
        ASSERT_TRUE(cmd->fnHoldTask(0));
        cmd->fnWriteCpuReg(0, 18, 1, 256);
        CToolbarStatus* s = CToolbarStatus::stFnGetInstance();
        s->m_nRegSel = 0;
        s->m_taskHeld[0] = true;
        s->m_taskRunning[0] = true;
        s->fnSetMonitor(true);
        s->fnSetProgramMatched(true);
        m_pProject->fnSetNeedCompile(false);
        CTaskDebug d;
        ASSERT_TRUE(d.fnReadRegisters());
        ASSERT_EQ(s->m_taskPc[0].load(), 256);

        if (c.stepOver)
            d.fnStepOver();
        else
            d.fnStepInto(true);

        int sent = 0;
        for (const QString& req : m_sim.fnLog(QStringLiteral("REQ")))
            if (req.mid(2).toUpper().startsWith(QString::fromLatin1(c.match)))
                ++sent;
        EXPECT_EQ(sent, 1) << "the step was sent again";
        std::uint16_t block[CToolbarStatus::kMonitorBlockWords] = {};
        ASSERT_TRUE(cmd->fnReadMonitorBlock(0, block));
        EXPECT_EQ(block[18], c.pc);
        // A step that was done shows its line next: with nothing built, no line holds the PC,
        // and the text says so in words besides the search's own code.
        ASSERT_EQ(m_ui.m_messages.size(), c.pc == 0x110 ? 2 : 1)
            << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        if (c.pc == 0x110) {
            EXPECT_TRUE(m_ui.m_messages[1].startsWith(
                QStringLiteral("Task 0 stepped to PC 0x0110, which is on no line of the program in the "
                               "project (Error : Line Idx ")))
                << m_ui.m_messages[1].toStdString();
        }
        // The reason is the link's, the rest says what the drive did.
        const QString shown = m_ui.m_messages[0];
        const qsizetype open = shown.indexOf(QLatin1Char('(')),
                        close =
                            shown.lastIndexOf(QLatin1Char(')'), shown.indexOf(QStringLiteral(": task 0")));
        ASSERT_GT(open, 0);
        ASSERT_GT(close, open);
        EXPECT_EQ(shown, c.message.arg(shown.mid(open + 1, close - open - 1)));
        s->m_taskHeld[0] = s->m_taskRunning[0] = false;
        s->fnSetMonitor(false);
        m_pDev->fnGetLink()->fnClose(false);
        m_sim.fnStop();
    }
}

} // namespace
