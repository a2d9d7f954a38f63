// The build of a whole device: the device program's frame, the build driver's errors, the size
// check, the function-table addresses, the listing, and the batch build of a folder.

#include "taskmgr/BatchBuild.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "project/FunTable.h"
#include "project/Project.h"
#include "model/WatchList.h"
#include "foundation/CoreContext.h"
#include "foundation/StringListMap.h"
#include "foundation/UiServices.h"
#include "foundation/tests/RecordingUi.h"
#include "ladc/LadToIL.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>

namespace {

using namespace buildsample;

class CBuildOut : public CRecordingUi, public IZqMPOutput {
public:
    // Every line goes into the record in the order it is written; the bool argument is ignored, so
    // the record does not tell one kind of line from another.
    void fnAddLine(const QString& text, bool) override { m_lines.append(text); }
    // Where a double click on the line leads: the device program's lines through the code-line
    // map, as the output pane follows them.
    void fnSetLastLineLink(IZqMPPou* pPou, int line) override {
        // A link always belongs to the most recently added line, so a link that arrives before any
        // line has nothing to attach to and is dropped.
        if (m_lines.isEmpty())
            return;
        CPOU_BASE* pTarget = nullptr;
        // A line of an ordinary POU already carries that POU's own line number, so only the cast
        // is needed; if the POU is not a CPOU_BASE the cast yields null and no link is recorded.
        if (pPou && pPou->fnZqmpKind() != IZqMPPou::kKindDeviceProgram) {
            pTarget = dynamic_cast<CPOU_BASE*>(pPou);
        } else {
            // Device-program lines, and calls with no POU at all, are mapped back to the source
            // POU and its line; an entry without a POU leaves pTarget null, so no link is stored.
            const stCodeLine entry = fnGetCodeLineMap().fnGet(line);
            pTarget = entry.pPou;
            line = entry.nLine;
        }
        // The key is the line's text, so two identical lines share one entry and the later link
        // replaces the earlier; a link reads "<POU name>:<line>", for example "Main:1".
        if (pTarget)
            m_links[m_lines.last()] = QStringLiteral("%1:%2").arg(pTarget->fnGetName()).arg(line);
    }
    // Both records are emptied together, so a link from an earlier build can never be matched to a
    // line of a later one.
    void fnClear() override {
        m_lines.clear();
        m_links.clear();
    }
    // Numbered: the string table answers each id with "<id>", so a test sees which texts came
    // from the language tables.
    QString fnLoadString(int id) override { return m_bNumbered ? QStringLiteral("<%1>").arg(id) : QString(); }
    // When off, fnLoadString gives an empty string, and the expectations below then see the
    // build's built-in English texts instead of "<id>" forms.
    bool m_bNumbered = false;
    QStringList m_lines;
    // Maps an output line's text to where it leads, as "POU:line"; tests read it with operator[],
    // which yields an empty string for a line that has no link.
    std::map<QString, QString> m_links;
};

// Progress double for the task manager: it records each progress step as "percent text", counts
// shows and save prompts, and keeps the outcome of the last finished build.
class CBuildProgressUi : public ITaskMgrUi {
public:
    void fnSetProgress(int percent, const QString& text) override {
        m_steps.append(QStringLiteral("%1 %2").arg(percent).arg(text));
    }
    // Only calls that show the progress are counted, so a hide leaves the count unchanged and the
    // batch check for zero sees no show at all.
    void fnShowProgress(bool bShow) override { m_nShown += bShow ? 1 : 0; }
    // Answers 0 to every save prompt and counts it; the batch build is expected to leave this
    // count at zero.
    int fnSaveBeforeBuild() override {
        ++m_nSaves;
        return 0;
    }
    // The third argument is ignored; m_nSize starts at -1, so a test can tell a reported size of 0
    // from no report at all.
    void fnBuildFinished(bool bSuccess, int size, int) override {
        m_bSuccess = bSuccess;
        m_nSize = size;
    }
    QStringList m_steps;
    int m_nShown = 0;
    int m_nSaves = 0;
    bool m_bSuccess = false;
    int m_nSize = -1;
};

// Each test gets a freshly reset core context, the output and progress doubles installed as the
// global hooks, and a new project "P" whose current device's task manager is borrowed, not owned.
class BuildProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context is reset before anything is installed, so no state from an earlier test can
        // reach this one.
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        fnSetUiServices(&m_out);
        fnSetZqMPOutput(&m_out);
        fnSetTaskMgrUi(&m_progress);
        // The hooks are set before the project is made, so any output from the project and its
        // task manager already reaches the doubles.
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        m_pTm = fnTaskMgr(*m_pDev);
    }
    void TearDown() override {
        // The project is destroyed first, while the context it was created under still exists;
        // resetting the context afterwards leaves nothing for the next test.
        m_pProject.reset();
        fnResetCoreContext();
    }
    // The device program as the debug POU holds it after the last build; its lines are what the
    // assembler compiled.
    const QStringList& fnProgram() const { return m_pTm->fnGetDebugPou()->fnGetMsmLines(); }
    // Snapshots all output lines joined by newlines into m_log, so a failing assertion can print
    // the whole build log.
    bool fnBuild() {
        const bool b = m_pTm->fnBuildProgram();
        m_log = m_out.m_lines.join(QLatin1Char('\n')).toStdString();
        return b;
    }

    CBuildOut m_out;
    CBuildProgressUi m_progress;
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    std::string m_log;
};

// The prefix of the size-failure line and the full text of its message box.
const QString kCompileFailed = QString::fromUtf8("程式編譯失敗");

// indexOf gives -1 when the line is absent, which is why tests compare with GE 0 for present and
// LT 0 for absent.
int fnIndexOf(const QStringList& lines, const QString& line) {
    return static_cast<int>(lines.indexOf(line));
}

// Makes a Structured Text POU whose only statement assigns an undeclared name, so its compile
// fails; null comes back if the task manager refuses the POU.
CPOU_BASE* fnBadSt(CTaskMgrBase& tm, int kind, const QString& name) {
    CPOU_BASE* p = tm.fnNewPou(kind, name, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST, false, nullptr, nullptr);
    if (p)
        p->fnSetStText({QStringLiteral("nothing := 1;")});
    return p;
}

// The listing and the code words of the last build, as the golden fixture holds them.
QString fnListingText(CTaskMgrBase& tm) {
    // The listing's lines come first, then a line with the code-word count, then the words, so a
    // change in length alone already alters the text.
    QStringList out = tm.fnGetListingPou()->fnGetMsmLines();
    CZqMP* pAsm = CZqMP::stFnGetInstance();
    out.append(QStringLiteral("; %1 code words").arg(pAsm->fnGetCodeLength()));
    QStringList row;
    for (int i = 0; i < pAsm->fnGetCodeLength(); ++i) {
        // Each word is written as four upper-case hex digits, sixteen to a row; for example 17
        // words give one full row and a second row with one word.
        row.append(QString::asprintf("%04X", pAsm->fnGetCodeBuffer()[i]));
        if (row.size() == 16) {
            out.append(row.join(QLatin1Char(' ')));
            row.clear();
        }
    }
    // Flushes a last, partly filled row; with an exact multiple of 16 words no empty row is added.
    if (!row.isEmpty())
        out.append(row.join(QLatin1Char(' ')));
    // The trailing newline matches the golden file exactly as it is written.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// MOVIK_SOURCE_DIR is pasted into the literal at compile time, so the fixtures are read from the
// source tree, not from the build folder.
const QString kBuildFixtures = QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures");

// For several mixes of task kinds, the program always opens with the same set-up block, launches
// only the cyclic tasks among 1 to 3, and then starts the initial task.
TEST_F(BuildProgramTest, TaskSetUpOpensTheProgramAndLaunchesOnlyCyclicTasks) {
    const QStringList setUp = {
        QString::fromUtf8(" ;##########利用TASK_0作Task的初始化設定##########"),
        QString::fromUtf8("    SET_BTASK 0x04,TASK_0   ;設定Task_0轉讓的Task為TASK_4"),
        QString::fromUtf8("    SET_BTASK 0x00,TASK_1   ;設定Task_1轉讓的Task為TASK_0"),
        QString::fromUtf8("    SET_BTASK 0x00,TASK_2   ;設定Task_2轉讓的Task為TASK_0"),
        QString::fromUtf8("    SET_BTASK 0x00,TASK_3   ;設定Task_3轉讓的Task為TASK_0"),
        QString::fromUtf8("    SET_BTASK 0x04,TASK_4   ;設定Task_4轉讓的Task為TASK_4本身, 表示沒有設定轉讓"),
        QString(),
        QString::fromUtf8(
            "    LAUNCH    $T4_BEGIN_,S0_T4 ;Launch Task_4的程式進入點以及先借佔Slot0時槽，目的: "
            "將背景Task_4的cpuFLAG.Bits.Run設起來"),
        QString::fromUtf8(
            "    SET_SLOT 0x01,TASK_0 ; 預設Task_0佔Slot0, Slot1, Slot2, Slot3 (再將Slot0時槽還給Task_0)"),
    };
    // Short names keep the case table below readable: S is soft trigger, C is cyclic, F is free
    // running.
    const int S = CTaskBase::MOTION_SOFT_TRIGGER, C = CTaskBase::MOTION_CYCLIC, F = CTaskBase::PLC_FREE_RUN;
    const struct {
        int kinds[4]; // tasks 1 to 4
        QStringList launches;
    } cases[] = {
        // Task 4 is launched whatever its kind: free running, or a soft trigger whose entry ends
        // its run at once.
        {{S, S, S, F}, {}},
        {{S, S, S, S}, {}},
        {{S, C, S, F}, {QStringLiteral("    LAUNCH    $T2_BEGIN_,S2_T2")}},
        {{C, F, C, C},
         {QStringLiteral("    LAUNCH    $T1_BEGIN_,S1_T1"),
          QStringLiteral("    LAUNCH    $T3_BEGIN_,S3_T3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launches.join(QLatin1Char('|')).toStdString());
        // The same task manager is rebuilt for every case, so all four kinds are overwritten each
        // time and nothing carries over from the previous case.
        for (int n = 1; n <= 4; ++n)
            m_pTm->fnGetTask(n).m_nKind = c.kinds[n - 1];
        ASSERT_TRUE(fnBuild()) << m_log;
        // The set-up block does not depend on the kinds and must match line for line.
        EXPECT_EQ(fnProgram().mid(0, setUp.size()), setUp);
        // The launches follow the set-up directly; the initial task comes next.
        EXPECT_EQ(fnProgram().mid(setUp.size(), c.launches.size()), c.launches);
        // The index is set-up length plus launch count; for {C, F, C, C} that is 9 + 2 = 11, the
        // line that opens task 0's part.
        EXPECT_EQ(fnProgram().value(setUp.size() + c.launches.size()),
                  QString::fromUtf8(" ;##########TASK_0執行使用者上電只跑一次的程式##########"));
        // A soft-trigger task has no frame at all.
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(fnProgram().contains(QStringLiteral("T%1_BEGIN_:    SAMP 0").arg(n)),
                      c.kinds[n - 1] == C);
        // Task 4's entry is a bare END only when it is a soft trigger; that is the entry its
        // launch ends at once.
        EXPECT_EQ(fnProgram().contains(QStringLiteral("T4_BEGIN_:    END")), c.kinds[3] == S);
    }
}

// A ladder macro whose operand does not fit its instruction is refused by the build with the
// message the macro gets when it is compiled by itself.
TEST_F(BuildProgramTest, MacroOfTheWrongDataTypeIsRefused) {
    // A global DINT, the operand that does not fit the macro's word-sized load below.
    fnVar(*m_pDev->fnGetGlobalVarTable(), QStringLiteral("big"), QStringLiteral("DINT"));
    // A ladder POU built with the sample helper in task 0, the host of the macro.
    CPOU_BASE* ladder = fnLadder(*m_pTm, CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), 1);
    CPOU_BASE* macro = ladder->fnAddLadMacro(QStringLiteral("MT"), QString());
    ASSERT_NE(macro, nullptr);
    macro->fnSetMsmText({QStringLiteral(" LACCW big")});
    // A rung names its macro by the ladder's string-map id, so the name is registered first and
    // its id is used in the rung text.
    const int name =
        ladder->fnGetLadder()->fnGetStringMap()->fnAddString(QStringLiteral("MT"), 0, -1, 1, false);
    fnFillLadder(*ladder->fnGetLadder(), QStringLiteral("X0.5 [MACRO:%1").arg(name), 2);
    EXPECT_FALSE(fnBuild());
    // The message carries the macro's name in brackets, as it would when the macro is compiled on
    // its own.
    EXPECT_TRUE(m_out.m_lines.contains(QStringLiteral("[MT]Data Type is error: big"))) << m_log;
}

// The ladder's own check leaves the targets of launches and qualified jumps to the whole program;
// when the program does not define them either, its assembly refuses the lines. Each message
// leads back to where its line came from: the ladder's row, or the line of the macro a row calls.
TEST_F(BuildProgramTest, RefusedLinesOfALadderLeadToItsRowsAndMacroLines) {
    // A ladder POU created directly in ladder language, so its rows come only from fnFillLadder
    // below.
    CPOU_BASE* ladder = m_pTm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), CPOU_BASE::LANG_LD,
                                        CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    ASSERT_NE(ladder, nullptr);
    CPOU_BASE* macro = ladder->fnAddLadMacro(QStringLiteral("MT"), QString());
    ASSERT_NE(macro, nullptr);
    // The jump to the undefined "$Elsewhere:L1" is the macro's third line; its expected link
    // "MT:2" shows that macro lines are counted from zero.
    macro->fnSetMsmText({QStringLiteral(" LACCW 1"), QStringLiteral(" SALW DV3"),
                         QStringLiteral(" P_JMP $Elsewhere:L1,ALWS"), QStringLiteral(" LACCW 2")});
    const int name =
        ladder->fnGetLadder()->fnGetStringMap()->fnAddString(QStringLiteral("MT"), 0, -1, 1, false);
    // Both triggers aim at names that nothing in the device defines, so only the whole program's
    // assembly can refuse them.
    const int ghost = ladder->fnAddTrigger(1, QStringLiteral("Ghost"), 3, false);
    const int phantom = ladder->fnAddTrigger(2, QStringLiteral("Phantom"), 3, false);
    ASSERT_GE(ghost, 0);
    ASSERT_GE(phantom, 0);
    // Rows are counted from zero: the Ghost trigger is row 1 and the Phantom trigger is row 5,
    // matching the links "Main:1" and "Main:5".
    fnFillLadder(*ladder->fnGetLadder(), QStringLiteral("X0.0 (Y0.0)\n"
                                                        "X0.1 [TRIGGER:%1\n"
                                                        "X0.2 /X0.3 (Y0.2)\n"
                                                        "X0.3 [MACRO:%2\n"
                                                        "X0.4 (Y0.4)\n"
                                                        "X0.5 [TRIGGER:%3")
                                             .arg(ghost)
                                             .arg(name)
                                             .arg(phantom));
    EXPECT_FALSE(fnBuild());
    const struct {
        const char* target;
        const char* link;
    } cases[] = {{"Ghost", "Main:1"}, {"Elsewhere:L1", "MT:2"}, {"Phantom", "Main:5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const QString target = QStringLiteral("(%1)").arg(QLatin1String(c.target));
        QString message;
        // If several lines mention a target, the last one is kept, which is the one the assembler
        // wrote.
        for (const QString& line : m_out.m_lines)
            if (line.contains(target))
                message = line;
        ASSERT_FALSE(message.isEmpty()) << m_log;
        // operator[] gives an empty string for a line without a link, so a missing link fails as a
        // mismatch instead of crashing.
        EXPECT_EQ(m_out.m_links[message], QString::fromLatin1(c.link)) << message.toStdString();
    }
}

// Locals named like the code's registers and conditions build: the code's own "PUSH ACC,1",
// "*SP[0]" and ",GT" stay what they are, the user's references become the locals.
TEST_F(BuildProgramTest, LocalsNamedLikeRegistersAndConditionsBuild) {
    const QStringList names = {QStringLiteral("acc"), QStringLiteral("sp"), QStringLiteral("gt"),
                               QStringLiteral("off"), QStringLiteral("z")};
    // One Structured Text POU and one MSM POU, each with locals named like a register, a stack
    // pointer and conditions, so both compile paths are checked.
    CPOU_BASE* st = m_pTm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Q"), CPOU_BASE::LANG_MSM,
                                    CPOU_BASE::LANG_ST, false, nullptr, nullptr);
    CPOU_BASE* msm = m_pTm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("R"), CPOU_BASE::LANG_MSM,
                                     CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    for (const QString& n : names) {
        fnVar(*st->fnGetVarTable(), n, QStringLiteral("INT"));
        fnVar(*msm->fnGetVarTable(), n, QStringLiteral("INT"));
    }
    // The FOR loop makes the ST compiler emit its own stack use and a GT condition jump, while the
    // user's code uses the same names as variables.
    st->fnSetStText({QStringLiteral("FOR acc := 1 TO 10 DO"), QStringLiteral("    sp := sp + acc * gt;"),
                     QStringLiteral("END_FOR;"), QStringLiteral("IF sp > off THEN z := 1; END_IF;")});
    // Besides the locals, the MSM text uses the register "ACC" and the condition "Z" as code
    // words, so the build has to tell the two uses apart.
    msm->fnSetMsmText({QStringLiteral("TOP: LACCW acc"), QStringLiteral(" ADDW sp"),
                       QStringLiteral(" PUSH ACC,1"), QStringLiteral(" SALW gt"),
                       QStringLiteral(" POP ACC,1"), QStringLiteral(" SALW z"), QStringLiteral(" LACCW off"),
                       QStringLiteral(" JMP_C $TOP,Z")});
    ASSERT_TRUE(fnBuild()) << m_log;
    const QString program = fnProgram().join(QLatin1Char('\n'));
    // The build writes each instruction between two blanks.
    EXPECT_TRUE(program.contains(QStringLiteral(" PUSH  ACC,1"))) << program.toStdString();
    EXPECT_TRUE(program.contains(QStringLiteral(" CMPW  *SP[0]")));
    // "__N0" is a label the ST compiler makes; its ",GT" stays a condition even though a local gt
    // exists.
    EXPECT_TRUE(program.contains(QStringLiteral(" JMP_C  $Q:__N0,GT")));
    EXPECT_TRUE(program.contains(QStringLiteral(" JMP_C  $R:TOP,Z")));
    // A user's reference to a local is qualified with its POU's name, as "R:off".
    EXPECT_TRUE(program.contains(QStringLiteral(" LACCW  R:off")));
    // No code word was mistaken for a local: a qualified name never appears as an operand before
    // or after a comma or after "*".
    for (const QString& n : names)
        EXPECT_FALSE(program.contains(QStringLiteral("Q:%1,").arg(n)) ||
                     program.contains(QStringLiteral(",Q:%1").arg(n)) ||
                     program.contains(QStringLiteral("*Q:%1").arg(n)))
            << n.toStdString();
}

TEST_F(BuildProgramTest, CyclicFrameEndsByWhetherTheTaskHasALadder) {
    CTaskBase& task2 = m_pTm->fnGetTask(2);
    task2.m_nKind = CTaskBase::MOTION_CYCLIC;
    // A cycle time of 7 is expected to appear as the operand of the frame's second SAMP.
    task2.m_nCycleTime = 7;
    fnMsm(*m_pTm, CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Text"), 1);
    // With task 0's time-out check off, neither the jump to its handler nor the handler block may
    // appear.
    m_pTm->fnGetTask(0).m_nTimeoutCheck = 0;
    ASSERT_TRUE(fnBuild()) << m_log;
    QStringList p = fnProgram();
    // The task's frame starts here; the lines checked after it are taken relative to this index.
    int begin = fnIndexOf(p, QStringLiteral("T2_BEGIN_:    SAMP 0"));
    ASSERT_GE(begin, 0);
    EXPECT_EQ(p.value(begin + 1), QStringLiteral("T2_BEGIN_CYCLE_:    SAMP 7"));
    // The line right after the cyclic SAMP jumps to the time-out handler on carry.
    EXPECT_EQ(p.value(begin + 2), QStringLiteral("    JMP_C $T2_TOUT_,CA"));
    EXPECT_GE(fnIndexOf(p, QStringLiteral("    JMP_C $T2_BEGIN_CYCLE_,UNC")), 0);
    EXPECT_LT(fnIndexOf(p, QString::fromUtf8("T2_END_:    PLC_END 1 ;跳回PLC_BEGIN")), 0);
    // Task 0 without its time-out check: no jump to the handler and no handler block.
    EXPECT_LT(fnIndexOf(p, QStringLiteral("    JMP_C $T0_TOUT_,CA  ;Sampling period is too short if CARRY")),
              0);
    EXPECT_LT(fnIndexOf(p, QStringLiteral("T0_TOUT_:   ERR_CATCH $NULL")), 0);

    // One ladder POU, even a disabled one, makes it a PLC frame.
    fnLadder(*m_pTm, CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Off"), 2)->fnSetAttrA(0);
    ASSERT_TRUE(fnBuild()) << m_log;
    p = fnProgram();
    begin = fnIndexOf(p, QStringLiteral("T2_BEGIN_:    SAMP 0"));
    EXPECT_EQ(p.value(begin + 1), QStringLiteral("    PLC_BEGIN 0"));
    EXPECT_GE(fnIndexOf(p, QString::fromUtf8("T2_END_:    PLC_END 1 ;跳回PLC_BEGIN")), 0);
    EXPECT_LT(fnIndexOf(p, QStringLiteral("    JMP_C $T2_BEGIN_CYCLE_,UNC")), 0);
    EXPECT_LT(fnIndexOf(p, QString::fromUtf8(" ;======Task2程式:Off[LADDER]======")), 0);
}

TEST_F(BuildProgramTest, LabelLinesTieEachPouToItsErrorHandler) {
    m_pTm->fnGetTask(2).m_nKind = CTaskBase::MOTION_CYCLIC;
    // The trailing true gives Own its own error handler; Plain, without one, is tied to its task's
    // handler "$T2_ERR_", and the ladder Rungs to "$NULL".
    fnMsm(*m_pTm, CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Own"), 1, true);
    fnMsm(*m_pTm, CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Plain"), 2);
    fnLadder(*m_pTm, CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Rungs"), 3);
    fnMsm(*m_pTm, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Guarded"), 4, true);
    // Idle and Resting are disabled; the cases below show that only the program is dropped.
    fnMsm(*m_pTm, CPOU_BASE::KIND_PROGRAM, QStringLiteral("Idle"), 5)->fnSetAttrA(0);
    fnMsm(*m_pTm, CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("Resting"), 6)->fnSetAttrA(0);
    ASSERT_TRUE(fnBuild()) << m_log;
    const QStringList p = fnProgram();
    const struct {
        const char* line;
        bool bPresent;
    } cases[] = {
        {"Own: ERR_CATCH  $Own_ERR_", true},
        {"Plain: ERR_CATCH  $T2_ERR_", true},
        {"Rungs: ERR_CATCH  $NULL", true},
        {"Own_ERR_: ERR_CATCH $NULL", true},
        {"Guarded: ERR_CATCH  $Guarded_ERR_", true},
        {"Guarded_ERR_: ERR_CATCH $NULL", true},
        // A disabled program is left out whole; a disabled function-table function is not.
        {" ;======Program程式:Idle[MSM]======", false},
        {"Idle: ERR_CATCH $NULL ", false},
        {" ;======Function Table程式:Resting[MSM]======", true},
        {"Resting:", true},
    };
    // Each expected line is compared whole, so a difference in spacing counts as a mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(p.contains(QString::fromUtf8(c.line)), c.bPresent) << c.line;
}

TEST_F(BuildProgramTest, AFailingSectionEndsTheBuildWithItsText) {
    const struct {
        int kind;
        const char* text;
    } cases[] = {
        {CPOU_BASE::KIND_INIT, "Init_Pou Compile Error"},
        {CPOU_BASE::KIND_TASK0, "Task0 Compile Error"},
        {CPOU_BASE::KIND_TASK0 + 2, "Task2 Compile Error"},
        {CPOU_BASE::KIND_TASK0 + 4, "Task4 Compile Error"},
        {CPOU_BASE::KIND_PROGRAM, "Programs Compile Error"},
        {CPOU_BASE::KIND_FUN_TABLE, "Function table function Compile Error"},
        {CPOU_BASE::KIND_MACRO, "Programs Compile Error"},
    };
    // Task 2 is made cyclic so that a task-2 POU takes part in the build and its section's failure
    // can be reported.
    m_pTm->fnGetTask(2).m_nKind = CTaskBase::MOTION_CYCLIC;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new bad POU is added for every case, while the previous one was disabled at the end of
        // its iteration, so each build has exactly one failing section; the macro kind is reported
        // as Programs.
        CPOU_BASE* pBad = fnBadSt(*m_pTm, c.kind, QStringLiteral("Bad%1").arg(n++));
        ASSERT_NE(pBad, nullptr);
        // The flag is set before each build, so seeing it still set afterwards proves that the
        // failure kept it, not an earlier state.
        m_pProject->fnSetNeedCompile(true);
        m_out.m_messages.clear();
        EXPECT_FALSE(fnBuild());
        // The section's text is the last line written, so the build stops at that section.
        EXPECT_EQ(m_out.m_lines.value(m_out.m_lines.size() - 1), QString::fromUtf8(c.text)) << m_log;
        EXPECT_TRUE(m_pProject->fnNeedsCompile());
        EXPECT_TRUE(m_pTm->fnHasBuildError());
        EXPECT_FALSE(m_progress.m_bSuccess);
        // A failed section reports a size of 0 to the progress UI.
        EXPECT_EQ(m_progress.m_nSize, 0);
        // A section's failure is told in the Build list only.
        EXPECT_TRUE(m_out.m_messages.isEmpty());
        // Disabled, it no longer counts (a disabled function-table function is still emitted).
        if (c.kind == CPOU_BASE::KIND_FUN_TABLE) {
            fnVar(*pBad->fnGetVarTable(), QStringLiteral("x"), QStringLiteral("INT"));
            pBad->fnSetStText({QStringLiteral("x := 1;")});
        }
        pBad->fnSetAttrA(0);
    }
    // With every bad POU disabled the build succeeds, and both the build-error flag and the need
    // to compile are cleared.
    ASSERT_TRUE(fnBuild()) << m_log;
    EXPECT_FALSE(m_pTm->fnHasBuildError());
    EXPECT_FALSE(m_pProject->fnNeedsCompile());
}

// The build's steps and a section's failure are told in the language tables' texts.
TEST_F(BuildProgramTest, StepsAndASectionsFailureAreTheLanguageTablesTexts) {
    m_out.m_bNumbered = true;
    EXPECT_TRUE(fnBuild()) << m_log;
    // Every step's text is a table id except the second, "......", and the closing step is
    // reported with 1000 as its percent.
    EXPECT_EQ(m_progress.m_steps,
              QStringList({"5 <62654>", "10 ......", "15 <62655>", "20 <62655>", "30 <62655>", "40 <62655>",
                           "50 <62655>", "60 <62656>", "70 <62657>", "80 <62658>", "1000 <62660>"}));
    ASSERT_NE(fnBadSt(*m_pTm, CPOU_BASE::KIND_INIT, QStringLiteral("Bad")), nullptr);
    m_pProject->fnSetNeedCompile(true);
    EXPECT_FALSE(fnBuild());
    // An Init section failure ends with its table text as the last line, as the numbered form
    // shows.
    EXPECT_EQ(m_out.m_lines.value(m_out.m_lines.size() - 1), QStringLiteral("<62614>")) << m_log;
    m_out.m_bNumbered = false;
}

// A fixed address beyond its area ends the build at the addresses: the variable's message, the
// program's output line and the build's own message, each in the chosen language.
TEST_F(BuildProgramTest, AnAddressOutsideItsAreaEndsTheBuildWithTheTablesTexts) {
    CPOU_BASE* p = fnMsm(*m_pTm, CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), 1);
    // A fixed address given in the variable's declaration, expected to lie beyond its area, so
    // address allocation fails.
    fnVar(*p->fnGetVarTable(), QStringLiteral("far"), QStringLiteral("DINT"), QStringLiteral("DV8191"));
    for (const bool bNumbered : {false, true}) {
        SCOPED_TRACE(bNumbered);
        m_out.m_bNumbered = bNumbered;
        m_out.m_messages.clear();
        // Both lines and links are cleared, so each pass looks only at its own build's output.
        m_out.fnClear();
        EXPECT_FALSE(fnBuild());
        // Two message boxes in this order: the variable's own message, then the build's allocation
        // failure.
        EXPECT_EQ(m_out.m_messages, bNumbered
                                        ? QStringList({QStringLiteral("<62600>"), QStringLiteral("<62096>")})
                                        : QStringList({QStringLiteral("Address range[far:DV8191] is error!"),
                                                       QStringLiteral("Allocate Var Addr fail!")}));
        EXPECT_TRUE(
            m_out.m_lines.contains(bNumbered ? QStringLiteral("<62097>") : QStringLiteral("Address error!")))
            << m_log;
    }
}

TEST_F(BuildProgramTest, AProgramAsLongAsAreaZeroBuildsOneWordMoreDoesNot) {
    // The sample device is built once to learn its code length, which then sets the program area's
    // size exactly.
    fnFillDevice(*m_pDev);
    ASSERT_TRUE(fnBuild()) << m_log;
    const int length = CZqMP::stFnGetInstance()->fnGetCodeLength();
    // Area DEV_AREA_NONE is the program area whose size the build checks against the code length.
    CRelayInfo* pArea0 = m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_NONE);

    // Bounds 0 to length-1 give a size of exactly length words; with length 500, for example, that
    // is 0..499 and a size of 500, which still fits.
    ASSERT_TRUE(pArea0->fnSetBound(0, 0, length - 1));
    ASSERT_EQ(pArea0->fnGetSize(), length);
    m_pProject->fnSetNeedCompile(true);
    EXPECT_TRUE(fnBuild()) << m_log;
    EXPECT_FALSE(m_pProject->fnNeedsCompile());
    EXPECT_EQ(m_progress.m_nSize, length);

    // One word fewer: the area now holds length-1 words, one short of the program.
    ASSERT_TRUE(pArea0->fnSetBound(0, 0, length - 2));
    m_pProject->fnSetNeedCompile(true);
    m_out.m_messages.clear();
    EXPECT_FALSE(fnBuild());
    // One result: the failure with the length and the limit, not the assembler's success first.
    EXPECT_EQ(m_out.m_lines,
              QStringList{kCompileFailed + QStringLiteral("Program size is exceeded! (%1 words; the program "
                                                          "area holds %2 words)")
                                               .arg(length)
                                               .arg(length - 1)})
        << m_log;
    EXPECT_TRUE(m_pProject->fnNeedsCompile());
    // The project tree shows the real length; the message box says the program did not compile.
    EXPECT_EQ(m_progress.m_nSize, length);
    EXPECT_EQ(m_out.m_messages, QStringList{kCompileFailed});
    // Each part of the line is the language tables'.
    m_out.m_bNumbered = true;
    EXPECT_FALSE(fnBuild());
    m_out.m_bNumbered = false;
    EXPECT_EQ(m_out.m_lines, QStringList{QStringLiteral("<167><62659><60002>")}) << m_log;
}

// Each refused line of a POU leads back to that POU and line, whichever check refused it.
TEST_F(BuildProgramTest, EveryErrorOfAPouLineLinksToThatLine) {
    struct {
        int kind;
        const char* pou;
        const char* bad;
        const char* message;
    } const cases[] = {
        {CPOU_BASE::KIND_TASK0, "Prog", " COUNT cnt", "Error command: COUNT"},
        {CPOU_BASE::KIND_TASK0, "Prog", " ADDW", "No Parameter !"},
        {CPOU_BASE::KIND_INIT, "InitMsm", " LACCW big", "[InitMsm]Data Type is error: big"},
    };
    // Each case starts from a fresh fixture, so the name "Prog" can be reused and no bad line from
    // the previous case remains.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        TearDown();
        SetUp();
        fnVar(*m_pDev->fnGetGlobalVarTable(), QStringLiteral("big"), QStringLiteral("DINT"));
        // The sample MSM text is valid, so only the inserted line can be refused.
        CPOU_BASE* pou = fnMsm(*m_pTm, c.kind, QString::fromLatin1(c.pou), 1);
        QStringList text = pou->fnGetMsmLines();
        // The bad line goes in at index 2, and the expected link "POU:2" shows that POU lines are
        // counted from zero.
        text.insert(2, QString::fromLatin1(c.bad));
        pou->fnSetMsmText(text);
        EXPECT_FALSE(fnBuild());
        QString line;
        for (const QString& l : m_out.m_lines)
            if (l.contains(QString::fromLatin1(c.message)))
                line = l;
        ASSERT_FALSE(line.isEmpty()) << m_log;
        // The message has to lead to the inserted line, whichever check refused it: an unknown
        // command, a missing operand or a data type.
        EXPECT_EQ(m_out.m_links[line], QStringLiteral("%1:2").arg(QString::fromLatin1(c.pou))) << m_log;
    }
}

TEST_F(BuildProgramTest, SharedRoutinesComeOnceAndServeEveryKindOfPou) {
    // Copies in task POUs, in programs and in a function-table function: the routines are needed
    // by all and taken once.
    fnFillDevice(*m_pDev, 2);
    // A function-table function with the copying code joins the device's copies, so every kind of
    // POU needs the shared routine.
    fnSt(*m_pTm, CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("FunCopy"), 1, true);
    ASSERT_TRUE(fnBuild()) << m_log;
    const QStringList ext = m_pTm->fnGetStExtLines();
    // The copy routine's label line appears exactly once, however many POUs need it.
    EXPECT_EQ(ext.filter(QRegularExpression(QStringLiteral("^ST:__C_CPY "))).size(), 1);
    // The routines occupy the slice [start, end) of the program and match the task manager's own
    // list line for line.
    EXPECT_EQ(fnProgram().mid(CTaskMgrBase::stFnGetStExtStart(),
                              CTaskMgrBase::stFnGetStExtEnd() - CTaskMgrBase::stFnGetStExtStart()),
              ext);
    // The slice ends at the program's last line, so the routines are appended after everything
    // else.
    EXPECT_EQ(CTaskMgrBase::stFnGetStExtEnd(), fnProgram().size());

    // Only a program copies arrays: its routines are there all the same.
    CProject other(0, QStringLiteral("Q"), QString());
    CTaskMgrBase& tm = *fnTaskMgr(*other.fnGetCurDevice());
    fnSt(tm, CPOU_BASE::KIND_PROGRAM, QStringLiteral("OnlyHere"), 1, true);
    ASSERT_TRUE(tm.fnBuildProgram()) << m_out.m_lines.join(QLatin1Char('\n')).toStdString();
    // The copy routine is the first of the routines, even though only a program needs it.
    EXPECT_TRUE(tm.fnGetStExtLines().value(0).startsWith(QStringLiteral("ST:__C_CPY ")));

    // A build without Structured Text takes none of the earlier build's routines.
    tm.fnFindPouByName(QStringLiteral("OnlyHere"))->fnSetAttrA(0);
    ASSERT_TRUE(tm.fnBuildProgram());
    EXPECT_TRUE(tm.fnGetStExtLines().isEmpty());
}

TEST_F(BuildProgramTest, FunctionTablesGetTheCodeAddressesOfTheirEntries) {
    fnFillDevice(*m_pDev);
    ASSERT_TRUE(fnBuild()) << m_log;
    const QStringList& p = fnProgram();
    // Code addresses count from the start of the program area, so the area's base is added to each
    // one.
    const int base = m_pDev->fnGetAreaBase(DEV_AREA_NONE, false);
    // Finds the label's line and takes the first following line that has a code address (nCodeAddr
    // not negative), because label lines carry none; with base 0x1000 and address 0x20 it gives
    // "0x1020".
    auto fnAddressAfter = [&](const QString& label) {
        const int line = fnIndexOf(p, label);
        EXPECT_GE(line, 0) << label.toStdString();
        int addr = -1;
        for (int i = line + 1; addr < 0 && i < p.size(); ++i)
            addr = CZqMP::stFnGetInstance()->fnGetLineInfo(i).nCodeAddr;
        return QString::asprintf("0x%04X", base + addr);
    };
    // The function table's initial value is the comma-separated list of its entries' addresses,
    // written by the build.
    const CVariableTableBase::Var_UserDB* pVar =
        m_pDev->fnGetGlobalVarTable()->fnFindVarExact(QStringLiteral("FT"));
    ASSERT_NE(pVar, nullptr);
    // The empty entry runs into NULL_POU.
    EXPECT_EQ(
        pVar->strInitValue.split(QLatin1Char(',')),
        QStringList({fnAddressAfter(QStringLiteral("FunA:")), fnAddressAfter(QStringLiteral("NULL_POU:")),
                     fnAddressAfter(QStringLiteral("FunB:"))}));
}

TEST_F(BuildProgramTest, ListingShowsAddressesAndSourcesExceptProtectedOnes) {
    fnFillDevice(*m_pDev);
    // A password-protected POU keeps its source out of the listing.
    m_pTm->fnFindPouByName(QStringLiteral("Sub0"))->fnSetPassword(QStringLiteral("secret"));
    ASSERT_TRUE(fnBuild()) << m_log;
    const QStringList listing = m_pTm->fnGetListingPou()->fnGetMsmLines();
    // The listing has exactly one line for each program line, so the two can be read side by side.
    ASSERT_EQ(listing.size(), fnProgram().size());
    // The first program line has neither a code address nor a source.
    EXPECT_EQ(listing.value(0), QStringLiteral("[------]???"));
    EXPECT_TRUE(listing.filter(QStringLiteral("[Sub0]")).isEmpty());
    EXPECT_FALSE(listing.filter(QStringLiteral("[Move0]")).isEmpty());
    // Every line starts with a bracketed four-digit hex address, or with dashes when it has no
    // code.
    const QRegularExpression form(QStringLiteral("^\\[(------|0x[0-9A-F]{4})\\]"));
    for (const QString& line : listing)
        EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
}

TEST_F(BuildProgramTest, WatchEntriesFollowTheirVariablesAfterABuild) {
    fnFillDevice(*m_pDev);
    // Every entry starts out on this stale address; only the entries that resolve to a variable
    // should move away from it.
    const MonitorItem stale{QString(), QStringLiteral("DV9"), QStringLiteral("DINT"), -1, 0, 1};
    const struct {
        const char* name;
        bool bMoves;     // the entry gets the variable's address (advanced by index elements)
        const char* var; // POU and variable it follows
        int index;
    } cases[] = {
        {"[Prog0]a[3]", true, "Prog0.a", 3},
        {"[Prog0] b ", true, "Prog0.b", 0},
        {"speed", true, ".speed", 0},
        {"speed[2]", true, ".speed", 2},
        {"[Nowhere]a[3]", false, "", 0},
        {"[Prog0a[3]", false, "", 0},
        {"ghost", false, "", 0},
        {"speed.member", false, "", 0},
    };
    // Entries are appended after anything already in the watch list; the index i below matches
    // cases only because the list holds no earlier entries.
    for (const auto& c : cases)
        m_pProject->fnGetWatchList().fnItems().push_back(
            {QString::fromLatin1(c.name), stale.strAddress, stale.strType, -1, 0, 1});
    ASSERT_TRUE(fnBuild()) << m_log;
    const std::vector<MonitorItem>& items = m_pProject->fnGetWatchList().fnItems();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Unresolvable names keep their stale address: an unknown POU, a missing bracket, an
        // unknown variable, or a member path.
        if (!c.bMoves) {
            EXPECT_EQ(items[i].strAddress, stale.strAddress);
            continue;
        }
        const QString where = QString::fromLatin1(c.var);
        // "Prog0.a" splits into POU "Prog0" and variable "a"; ".speed" gives an empty POU, which
        // means the global table.
        const QString pou = where.section(QLatin1Char('.'), 0, 0);
        CVariableTableBase* pTable =
            pou.isEmpty() ? m_pDev->fnGetGlobalVarTable() : m_pTm->fnFindPouByName(pou)->fnGetVarTable();
        const QString address = pTable->fnFindVarExact(where.section(QLatin1Char('.'), 1))->strAddress;
        ASSERT_TRUE(address.startsWith(QStringLiteral("DV"))) << address.toStdString();
        // The index is added to the word address: a variable at DV100 with index 3, for example,
        // expects DV103.
        EXPECT_EQ(items[i].strAddress, QStringLiteral("DV%1").arg(address.mid(2).toInt() + c.index));
        // Every entry that moved also takes the type "INT".
        EXPECT_EQ(items[i].strType, QStringLiteral("INT"));
    }
}

TEST_F(BuildProgramTest, PrObjectsAreConfiguredInTheInitialTask) {
    fnFillDevice(*m_pDev);
    CFunTableMgr& mgr = m_pDev->fnGetFunTableMgr();
    // A Pr table named "PR" with its function table "PFT"; the expected arguments below include 3,
    // 2 and both table names.
    mgr.fnCreatePrTable(QStringLiteral("PR"), 2, 3, QStringLiteral("PFT"));
    // Brings the global variables in line with the tables, so "#PR" and "#PFT" have variables
    // behind them when the call is assembled.
    mgr.fnSyncGlobalVars();
    ASSERT_TRUE(fnBuild()) << m_log;
    const QString header = QString::fromUtf8(" ;##########Pr物件配置##########");
    const QStringList p = fnProgram();
    const int at = fnIndexOf(p, header);
    ASSERT_GE(at, 0);
    // The configuration call, expanded: its arguments are the sizes, the entry count and the
    // two tables.
    const QStringList call = p.mid(at + 1, fnIndexOf(p, QStringLiteral("    PLC_END 0")) - at - 1);
    for (const char* line : {" ARG_INW 3", " ARG_INW 2", " ARG_INW #PR", " ARG_INW #PFT"})
        EXPECT_TRUE(call.contains(QString::fromLatin1(line))) << line << "\n"
                                                              << call.join(QLatin1Char('\n')).toStdString();
}

// The fixture project: ladder, MSM and Structured Text POUs in several tasks. Its file and its
// listing are checked in; MOVIK_UPDATE_FIXTURES=1 writes both anew from the sample.
TEST_F(BuildProgramTest, FixtureProjectBuildsIntoTheGoldenListingEveryTime) {
    const QString qpf = kBuildFixtures + QStringLiteral("/Sample.qpf");
    const QString golden = kBuildFixtures + QStringLiteral("/Sample.listing.txt");
    fnFillDevice(*m_pDev, 2);
    m_pTm->fnGetTask(3).m_nKind = CTaskBase::MOTION_CYCLIC;
    fnLadder(*m_pTm, CPOU_BASE::KIND_TASK0 + 3, QStringLiteral("Spindle"), 9);
    ASSERT_TRUE(fnBuild()) << m_log;
    const QString fromSample = fnListingText(*m_pTm);
    // With MOVIK_UPDATE_FIXTURES set, the project file and the golden listing are rewritten from
    // this build; the comparison below still runs against what was written.
    if (qEnvironmentVariableIsSet("MOVIK_UPDATE_FIXTURES")) {
        QDir().mkpath(kBuildFixtures);
        m_pProject->fnSetFolder(kBuildFixtures);
        m_pProject->fnSetFileName(QStringLiteral("Sample.qpf"));
        // Saving has to succeed, or the runs below would reopen an older project file.
        ASSERT_EQ(m_pProject->fnSaveToFile(false), S_OK);
        QFile f(golden);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fromSample.toUtf8());
    }
    QFile f(golden);
    // Without the golden file the test stops here, naming the missing path.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing " << golden.toStdString();
    const QString expected = QString::fromUtf8(f.readAll());
    EXPECT_EQ(fromSample, expected);
    // The built project is dropped before the file is reopened, so only the file's content can
    // drive the runs below.
    m_pProject.reset();

    // The project file builds into the same words, again and again.
    for (int run = 0; run < 2; ++run) {
        QString error;
        // Opening fills error on failure, and the assertion prints it.
        std::unique_ptr<CProject> pOpened = CProject::stFnOpenFile(qpf, error);
        ASSERT_TRUE(pOpened) << error.toStdString();
        CTaskMgrBase& tm = *fnTaskMgr(*pOpened->fnGetCurDevice());
        ASSERT_TRUE(tm.fnBuildProgram()) << m_out.m_lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(fnListingText(tm), expected);
    }
}

// --- the work POUs' editors ----------------------------------------------------------------------

namespace {

// A frame that writes what the build does with it into one line of words.
class CLoggingFrame : public IPouFrame {
public:
    // Only activation, text, editor state, formatting and closing are logged; the title and the
    // marks are ignored.
    void fnActivate() override { m_log.append(QStringLiteral("activate")); }
    void fnSetTitle(const QString&) override {}
    void fnSetText(const QString& text) override {
        m_text = text;
        // Texts are logged by kind: an empty text, a listing whose lines begin with a bracketed
        // address, or program text.
        m_log.append(text.isEmpty()                      ? QStringLiteral("text:empty")
                     : text.startsWith(QLatin1Char('[')) ? QStringLiteral("text:addresses")
                                                         : QStringLiteral("text:program"));
    }
    // The compile of the device program takes its text from the editor.
    QStringList fnGetLines() override { return m_text.split(QLatin1Char('\n')); }
    void fnShowMarks(const std::vector<_MarkLineInfo>&) override {}
    // The editor state appears as "state:<n>"; the expectations below use 0 after success and 1
    // after failure.
    void fnSetMsmEditorState(int state) override { m_log.append(QStringLiteral("state:%1").arg(state)); }
    void fnFormatMinSpace() override { m_log.append(QStringLiteral("format")); }
    void fnDetachAndClose() override { m_log.append(QStringLiteral("close")); }
    QString m_text;
    QStringList m_log;
};

class CLoggingHost : public IPouEditorHost {
public:
    // Each call records the language and the owning POU and creates a new frame that the host
    // keeps alive; the three vectors stay index-aligned.
    IPouFrame* fnCreatePouFrame(CPOU_BASE* pPou, int langValue) override {
        m_langs.push_back(langValue);
        m_frames.push_back(std::make_unique<CLoggingFrame>());
        m_owners.push_back(pPou);
        return m_frames.back().get();
    }
    // Always refuses the password, so no frame is opened through a password prompt.
    bool fnAskPouPassword(CPOU_BASE*) override { return false; }
    // Every frame ever opened for the POU, its words one after another.
    QStringList fnLogOf(const CPOU_BASE* pPou) const {
        // Gathers the logs of all frames of one POU in the order they were created, so a close
        // followed by a reopen shows both frames' words.
        QStringList log;
        for (size_t i = 0; i < m_frames.size(); ++i)
            if (m_owners[i] == pPou)
                log += m_frames[i]->m_log;
        return log;
    }
    // Empties the logs but keeps the frames, so later logs hold only what the build does.
    void fnClearLogs() {
        for (auto& f : m_frames)
            f->m_log.clear();
    }
    std::vector<int> m_langs;
    std::vector<std::unique_ptr<CLoggingFrame>> m_frames;
    // The owner of the frame at the same index in m_frames; it is only compared, never
    // dereferenced.
    std::vector<const CPOU_BASE*> m_owners;
};

} // namespace

// In SuperUser mode the device program is shown in its own read-only editor without a caret,
// emptied, formatted, loaded with its code addresses and activated; otherwise its editor closes
// and the listing's shows the outcome. Both work POUs keep the outcome as their editor state.
TEST_F(BuildProgramTest, TheWorkPousEditorsFollowTheModeAndShowTheOutcome) {
    const struct {
        const char* name;
        bool bSuperUser;
        bool bBad;
        bool bProgramOpen; // the device program's editor open before the build
        bool bListingOpen;
        QStringList program; // what the build does with the device program's editors
        QStringList listing;
    } cases[] = {
        {"SuperUser, success, nothing open",
         true,
         false,
         false,
         false,
         {"text:empty", "state:0", "activate", // the frame opens
          "state:0", "text:empty", "text:program", "format", "text:addresses", "state:0", "activate"},
         {}},
        {"SuperUser, failure, program open",
         true,
         true,
         true,
         false,
         {"text:empty", "state:0", "text:empty", "state:1", "activate"},
         {}},
        {"normal, success, both open",
         false,
         false,
         true,
         true,
         {"text:empty", "close"},
         {"text:addresses", "state:0"}},
        {"normal, failure, listing open", false, true, false, true, {}, {"state:1"}},
    };
    // Every case makes a new project, which replaces and destroys the previous one, so frames and
    // editor states start afresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        m_pTm = fnTaskMgr(*m_pDev);
        CLoggingHost host;
        // The host is installed before any frame is opened, so every frame of this case is a
        // logging frame.
        CPOU_BASE::stFnSetEditorHost(&host);
        fnSetSuperUserMode(c.bSuperUser);
        if (c.bBad)
            fnBadSt(*m_pTm, CPOU_BASE::KIND_TASK0, QStringLiteral("Bad"));
        CPOU_BASE* pProgram = m_pTm->fnGetDebugPou();
        CPOU_BASE* pListing = m_pTm->fnGetListingPou();
        if (c.bProgramOpen)
            pProgram->fnOpenFrame();
        if (c.bListingOpen)
            pListing->fnOpenFrame();
        // The words logged while opening frames before the build are cleared, so only the build's
        // own actions are compared.
        host.fnClearLogs();

        EXPECT_EQ(fnBuild(), !c.bBad) << m_log;
        EXPECT_EQ(host.fnLogOf(pProgram), c.program);
        EXPECT_EQ(host.fnLogOf(pListing), c.listing);
        // Every frame the host created is an MSM editor, whatever the POU is.
        for (int lang : host.m_langs)
            EXPECT_EQ(lang, CPOU_BASE::LANG_MSM);
        // After the build only SuperUser mode keeps a frame on the device program; the listing's
        // frame exists only if it was open before.
        EXPECT_EQ(pProgram->fnGetFrame() != nullptr, c.bSuperUser);
        EXPECT_EQ(pListing->fnGetFrame() != nullptr, c.bListingOpen);
        EXPECT_EQ(pProgram->fnGetEditorState(), c.bBad ? 1 : 0);
        EXPECT_EQ(pListing->fnGetEditorState(), c.bBad ? 1 : 0);

        // The project is released before the host is removed and the mode restored, so the next
        // case and the next test start without this case's globals.
        m_pProject.reset();
        CPOU_BASE::stFnSetEditorHost(nullptr);
        fnSetSuperUserMode(false);
    }
}

// --- batch build ---------------------------------------------------------------------------------

class BatchBuildTest : public BuildProgramTest {
protected:
    // Batch tests start without the fixture's project; each project is written to disk and built
    // from its file.
    void SetUp() override {
        BuildProgramTest::SetUp();
        m_pProject.reset();
        // Every project file goes into this temporary folder.
        ASSERT_TRUE(m_dir.isValid());
    }
    // A project file that builds, or one whose task-2 program does not compile.
    void fnWriteProject(const QString& folder, const QString& fileName, bool bGood) {
        ASSERT_TRUE(QDir().mkpath(folder));
        CProject project(0, QStringLiteral("Batch"), QString());
        CTaskMgrBase& tm = *fnTaskMgr(*project.fnGetCurDevice());
        // The sample content is filled in before the bad POU is added, so the bad project differs
        // only by that failing task-2 POU.
        fnFillDevice(*project.fnGetCurDevice());
        if (!bGood)
            fnBadSt(tm, CPOU_BASE::KIND_TASK0 + 2, QStringLiteral("Broken"));
        project.fnSetFolder(folder);
        project.fnSetFileName(fileName);
        // The file is written before the local project is destroyed at the end of the function.
        ASSERT_EQ(project.fnSaveToFile(false), S_OK);
    }
    QTemporaryDir m_dir;
};

// Encodes text as UTF-16 little-endian with the byte-order mark FF FE; each code unit is written
// low byte then high, so 'A' (0x41) becomes 41 00.
QByteArray fnUtf16Le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

TEST_F(BatchBuildTest, ReportListsFailedThenBuiltProjectsSubFoldersDepthFirst) {
    const QString root = m_dir.path();
    fnWriteProject(root, QStringLiteral("a.qpf"), true);
    fnWriteProject(root, QStringLiteral("b.qpf"), false);
    fnWriteProject(root + QStringLiteral("/m"), QStringLiteral("c.qpf"), true);
    // The extension is matched without regard to case, so "n.QpF" counts as a project.
    fnWriteProject(root, QStringLiteral("n.QpF"), true);
    // Only the extension: no project name.
    fnWriteProject(root, QStringLiteral(".qpf"), true);
    // A file that is not a project is ignored by the scan.
    QFile(root + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
    // The bytes of a.qpf before the batch run, for proving that the batch build never saves a
    // project.
    const QByteArray before = [&] {
        QFile f(root + QStringLiteral("/a.qpf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    CBatchBuild& batch = *CBatchBuild::stFnGetInstance();
    EXPECT_FALSE(fnIsBatchMode());
    // The scan counts four projects, a, b, m/c and n, leaving out ".qpf", and turns batch mode on.
    EXPECT_EQ(batch.fnScanFolder(root), 4);
    EXPECT_TRUE(fnIsBatchMode());
    m_out.m_messages.clear();
    m_progress.m_nSaves = 0;
    batch.fnBuildAll();
    EXPECT_TRUE(batch.fnWriteReport());
    EXPECT_EQ(batch.fnGetFailedCount(), 1);

    // Paths as this system writes them, so a line can be copied to open the project.
    QFile report(root + QStringLiteral("/report.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // Failures come first, then an empty line, then the built projects in the order a, m/c, n,
    // with m/c before n; each line ends in CRLF.
    EXPECT_EQ(report.readAll(), fnUtf16Le(QStringLiteral("[FAIL]%1/b.qpf\r\n"
                                                         "\r\n"
                                                         "[OK]%1/a.qpf\r\n"
                                                         "[OK]%1/m/c.qpf\r\n"
                                                         "[OK]%1/n.QpF\r\n")
                                              .arg(root)));
    // The failed item keeps why, for the terminal.
    for (const CBuildItem& item : batch.fnGetItems())
        EXPECT_EQ(item.strReason.isEmpty(), item.strResult == QStringLiteral("OK"))
            << item.strFileName.toStdString();
    // The failed build says why in the Build list; nothing asked, nothing saved.
    EXPECT_TRUE(m_out.m_messages.isEmpty());
    // No save prompt and no progress display during a batch run.
    EXPECT_EQ(m_progress.m_nSaves, 0);
    EXPECT_EQ(m_progress.m_nShown, 0);
    QFile again(root + QStringLiteral("/a.qpf"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The project file is unchanged, byte for byte.
    EXPECT_EQ(again.readAll(), before);
}

// The batch build's words for the user come from the language tables; the report file keeps its
// own words.
TEST_F(BatchBuildTest, TitlesAndReasonsAreTheLanguageTablesTexts) {
    // A host that refuses to open any project, so every item fails; the titles it is given are
    // recorded.
    class CRefusingHost : public IBatchBuildHost {
    public:
        bool fnOpenProject(const QString&, const QString&) override { return false; }
        void fnSetTitle(const QString& text) override { m_titles.append(text); }
        QStringList m_titles;
    } host;
    const QString root = m_dir.path();
    fnWriteProject(root, QStringLiteral("a.qpf"), true);
    fnWriteProject(root, QStringLiteral("b.qpf"), true);
    CBatchBuild& batch = *CBatchBuild::stFnGetInstance();
    batch.fnSetHost(&host);
    // Both written projects are found, so each gets one title.
    ASSERT_EQ(batch.fnScanFolder(root), 2);
    m_out.m_bNumbered = true;
    batch.fnBuildAll();
    EXPECT_TRUE(batch.fnWriteReport());
    m_out.m_bNumbered = false;
    batch.fnSetHost(nullptr);
    // One title per project, each from the language tables.
    EXPECT_EQ(host.m_titles, (QStringList{QStringLiteral("<62850>"), QStringLiteral("<62850>")}));
    for (const CBuildItem& item : batch.fnGetItems())
        EXPECT_EQ(item.strReason, QStringLiteral("<62853>")) << item.strFileName.toStdString();
    QFile report(root + QStringLiteral("/report.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The report's own words stay "[FAIL]", and there is nothing after the separator line because
    // no project built.
    EXPECT_EQ(report.readAll(),
              fnUtf16Le(QStringLiteral("[FAIL]%1/a.qpf\r\n[FAIL]%1/b.qpf\r\n\r\n").arg(root)));
}

TEST_F(BatchBuildTest, AFolderWithoutProjectsLeavesBatchModeOff) {
    QFile(m_dir.path() + QStringLiteral("/readme.txt")).open(QIODevice::WriteOnly);
    // A folder without projects, a folder that does not exist and an empty path all find nothing
    // and leave batch mode off.
    for (const QString& folder : {m_dir.path(), m_dir.path() + QStringLiteral("/missing"), QString()}) {
        EXPECT_EQ(CBatchBuild::stFnGetInstance()->fnScanFolder(folder), 0) << folder.toStdString();
        EXPECT_FALSE(fnIsBatchMode());
    }
    // With nothing scanned no report is written.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/report.txt")));
}

} // namespace

// A Structured Text POU whose code alone passes the assembler's limit on the device program is
// refused by name, with its size and the limit, before the rest of the build.
TEST_F(BuildProgramTest, AStPouTooLongForTheProgramIsRefusedByNameWithItsSizeAndTheLimit) {
    CPOU_BASE* p = m_pTm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Big"), CPOU_BASE::LANG_MSM,
                                   CPOU_BASE::LANG_ST, false, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    fnVar(*p->fnGetVarTable(), QStringLiteral("x"), QStringLiteral("INT"));
    QStringList lines;
    // The test relies on each statement compiling to more than one program line, so half of
    // kMaxLines statements are enough to pass the limit.
    for (int i = 0; i < CZqMP::kMaxLines / 2; ++i)
        lines << QStringLiteral("x := x + %1;").arg(i % 1000);
    p->fnSetStText(lines);
    EXPECT_FALSE(fnBuild());
    // Exactly one line names the POU, gives its size and ends with the limit.
    const QStringList named = m_out.m_lines.filter(QStringLiteral("Big: the program is too long: "));
    ASSERT_EQ(named.size(), 1) << m_log;
    EXPECT_TRUE(named.first().endsWith(QStringLiteral("at most %1 lines allowed.").arg(CZqMP::kMaxLines)))
        << m_log;
    // The refusal ends the build as a Programs section failure, the last line written.
    EXPECT_EQ(m_out.m_lines.value(m_out.m_lines.size() - 1), QStringLiteral("Programs Compile Error"))
        << m_log;
    // The assembler was never reached.
    EXPECT_TRUE(m_out.m_lines.filter(QStringLiteral("Compiling...DebugPou")).isEmpty()) << m_log;
}
