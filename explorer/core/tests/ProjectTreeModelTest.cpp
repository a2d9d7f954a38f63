// The project tree without a window: the tree of a project, captions, online texts, drop rules,
// the commands on POUs and tasks and the checks of the dialogs.
#include "explorer/core/ExplorerDialogModels.h"
#include "explorer/core/ProjectOnline.h"
#include "explorer/core/ProjectTreeCommands.h"
#include "explorer/core/ProjectTreeModel.h"
#include "pou/PouList.h"
#include "project/FunTable.h"

#include "ExplorerTestSupport.h"
#include "app/core/tests/LangScript.h"
#include "foundation/tests/RecordingUi.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>

using namespace explorertest;
using stNode = CProjectTreeModel::stNode;

namespace {

// Collects the captions of a node's direct children in row order, so a test can compare one level
// of the tree with a single list; grandchildren are not visited.
QStringList fnCaptions(const stNode* n) {
    QStringList out;
    for (const auto& c : n->children)
        out << c->caption;
    return out;
}

// The same walk as fnCaptions, but it yields each direct child's node kind, so a test can check
// the order of a subtree without depending on caption texts.
std::vector<int> fnKinds(const stNode* n) {
    std::vector<int> out;
    for (const auto& c : n->children)
        out.push_back(c->info.kind);
    return out;
}

// Fixture that pairs one tree model with the command object that acts on it, on top of the
// project, device and task manager that TreeFixture supplies.
class ProjectTree : public TreeFixture {
protected:
    // Builds the tree afresh from the fixture's project. Tests call it again after changing the
    // project, because the nodes show what the project held when they were built.
    void fnBuild() { m_model.fnRebuildTree(m_pProject.get()); }
    CProjectTreeModel m_model;
    // Members are constructed in declaration order, so m_model exists before m_cmd takes a
    // reference to it; swapping the two lines would hand the commands an unconstructed model.
    CProjectTreeCommands m_cmd{m_model};
};

} // namespace

// Builds the tree of the fixture's device and checks the nodes it creates, the handles the model
// keeps to key nodes, the task captions and images, and which nodes start expanded.
TEST_F(ProjectTree, TheDeviceSubtreeInItsOrderWithItsHandlesAndTaskCaptions) {
    // From here on the tester watches every signal of the model and aborts the test on the first
    // inconsistency, including during the rebuild to nothing at the end.
    QAbstractItemModelTester tester(&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Set before the build so that Task_0's caption shows "5ms".
    m_pTm->fnGetTask(0).m_nCycleTime = 5;
    fnBuild();
    ASSERT_NE(m_model.m_hProject, nullptr);
    EXPECT_EQ(m_model.m_hProject->caption, QStringLiteral("Line1"));
    EXPECT_TRUE(m_model.m_hProject->bold);
    // The project node holds one child, the device; everything else hangs below the device.
    ASSERT_EQ(m_model.m_hProject->children.size(), 1u);
    const stNode* dev = m_model.m_hDevice;
    EXPECT_EQ(dev->caption, m_pDev->fnGetName() + QStringLiteral("(VRKA_K-T)"));
    EXPECT_EQ(fnKinds(dev), (std::vector<int>{SUB_DEV_ROOT, DEV_POU, DEV_VAR, DEV_CMT, DEV_SESSION, DEV_CFG,
                                              PR_FAMILY, NODE_TASK, NODE_PRG}));
    // The PR family groups the PR tables, the function tables and the function entries, in that
    // order.
    EXPECT_EQ(fnKinds(m_model.m_hPrFamily), (std::vector<int>{ITEM_PR, FUN_TABLE, FUNCTION_TABLE_FUN}));
    const stNode* tasks = m_model.fnFindKind(NODE_TASK);
    EXPECT_EQ(fnKinds(tasks), (std::vector<int>{NODE_START_ROOT, NODE_TASK_0, NODE_TASK_1, NODE_TASK2,
                                                NODE_TASK_3, NODE_TASK4}));
    // A new device: Task1 to Task3 wait for triggers.
    EXPECT_EQ(
        fnCaptions(tasks),
        (QStringList{QStringLiteral("Initial program [Task_0]"), QStringLiteral("Task_0 [PLC-cyclic 5ms]"),
                     QStringLiteral("Task_1 [Motion-triggered]"), QStringLiteral("Task_2 [Motion-triggered]"),
                     QStringLiteral("Task_3 [Motion-triggered]"),
                     QStringLiteral("Task_background [PLC-background]")}));
    // Task_1 is in trigger mode on a new device and gets the start-task image, while the cyclic
    // Task_0 gets the plain task image; switching Task_1 to cyclic later gives it kTask as well.
    EXPECT_EQ(m_model.m_hTask[1]->image, prjimg::kStartTask);
    EXPECT_EQ(m_model.m_hTask[0]->image, prjimg::kTask);
    EXPECT_EQ(m_model.m_hDevPou->caption, QStringLiteral("Debug POU"));
    // Expanded from the device down, but the PR procedures start collapsed.
    EXPECT_TRUE(m_model.m_hProject->bExpanded);
    EXPECT_TRUE(m_model.m_hTask[0]->bExpanded);
    EXPECT_FALSE(m_model.m_hPrFamily->bExpanded);
    // A rebuild without a project leaves nothing, and no handle.
    m_model.fnRebuildTree(nullptr);
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_model.m_hDevice, nullptr);
    EXPECT_EQ(m_model.m_hTask[4], nullptr);
}

// The drive configuration tool's folder follows what the tool recorded about itself: an existing
// program file and version 2; anything else shows no folder.
TEST_F(ProjectTree, DriveToolFolderOnlyForAnInstalledToolOfItsVersion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file is enough: only the existence of the recorded path matters, as the "program
    // gone" case shows.
    const QString program = dir.filePath(QStringLiteral("VRKASoft.exe"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QSettings key(QStringLiteral("Quorvel Industrial Automation"), QStringLiteral("COMM"));
    // Each case names itself for SCOPED_TRACE, gives the values to record and says whether the
    // tool folder must appear. An empty string means that value is not written at all.
    const struct {
        const char* name;
        QString path;
        QString ver;
        bool bShown;
    } kCases[] = {
        {"installed", program, QStringLiteral("2"), true},
        {"other version", program, QStringLiteral("1"), false},
        {"no version", program, QString(), false},
        {"program gone", dir.filePath(QStringLiteral("Missing.exe")), QStringLiteral("2"), false},
        {"nothing recorded", QString(), QString(), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the group before each case so values written by an earlier case cannot leak into
        // this one.
        key.remove(QStringLiteral("VRKASoft"));
        if (!c.path.isEmpty())
            key.setValue(QStringLiteral("VRKASoft/PATH"), c.path);
        if (!c.ver.isEmpty())
            key.setValue(QStringLiteral("VRKASoft/VER"), c.ver);
        // Flushes the values to the store before the build reads them.
        key.sync();
        fnBuild();
        const stNode* dev = m_model.m_hDevice;
        ASSERT_NE(dev, nullptr);
        ASSERT_FALSE(dev->children.empty());
        const stNode* first = dev->children.front().get();
        // Without the folder, the station root is the device's first child.
        if (!c.bShown) {
            EXPECT_EQ(first->info.kind, SUB_DEV_ROOT);
            continue;
        }
        // Right below the device, before the stations, collapsed, with the five functions.
        ASSERT_EQ(first->info.kind, DEV_VRKASOFT);
        EXPECT_EQ(first->image, prjimg::kTool);
        EXPECT_FALSE(first->bExpanded);
        // The tool folder pushes the station root down to the second row.
        EXPECT_EQ(dev->children[1]->info.kind, SUB_DEV_ROOT);
        EXPECT_EQ(fnKinds(first), (std::vector<int>{DEV_SCOP, DEV_PARA, DEV_E_CAM, DEV_MON, DEV_CAPTURE}));
        std::vector<int> images;
        for (const auto& v : first->children)
            images.push_back(v->image);
        EXPECT_EQ(images, (std::vector<int>{prjimg::kScope, prjimg::kPara, prjimg::kECam, prjimg::kMon,
                                            prjimg::kCapture}));
    }
    // Leaves no recorded tool behind for tests that run later.
    key.remove(QStringLiteral("VRKASoft"));
}

// Covers program captions and images, the check box that follows flag A, the rows a POU may carry
// (a Macro folder, an error-catch handler), and how the same POU shows inside Task0.
TEST_F(ProjectTree, PouCaptionsImagesChecksAndErrorCatchChildren) {
    // Main keeps its default enabled flag, which the tree shows as check 1, and it is bold.
    CPOU_BASE* pMain = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_LD);
    pMain->fnSetDescription(QStringLiteral("conveyor"));
    // Created with two languages; the caption "[PRG,ST]" and the kSt image follow the second one.
    CPOU_BASE* pSt =
        fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Calc"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_ST);
    // Switching the error catch on is what gives Calc its "Calc_ERR_" handler row.
    pSt->fnSetAttrC(1);
    CPOU_BASE* pMsm = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Io"), CPOU_BASE::LANG_MSM);
    // The password changes only the image, to kMsmPwd; clearing flag A unticks the check box.
    pMsm->fnSetPassword(QStringLiteral("pw"));
    pMsm->fnSetAttrA(0);
    fnBuild();
    const stNode* prg = m_model.m_hPrg;
    // A program caption is the name, then kind and language in brackets, then the description in
    // "(* *)" after a space when there is one.
    EXPECT_EQ(fnCaptions(prg), (QStringList{QStringLiteral("Main[PRG,LD] (*conveyor*)"),
                                            QStringLiteral("Calc[PRG,ST]"), QStringLiteral("Io[PRG,MSM]")}));
    EXPECT_EQ(prg->children[0]->image, prjimg::kLadder);
    EXPECT_EQ(prg->children[1]->image, prjimg::kSt);
    EXPECT_EQ(prg->children[2]->image, prjimg::kMsmPwd);
    EXPECT_EQ(prg->children[0]->check, 1);
    EXPECT_EQ(prg->children[2]->check, 0);
    EXPECT_TRUE(prg->children[0]->bold);
    // The ladder POU has its Macro folder; the ST POU with its switch on shows its handler.
    ASSERT_EQ(prg->children[0]->children.size(), 1u);
    EXPECT_EQ(prg->children[0]->children[0]->info.kind, NODE_LAD_MACRO);
    EXPECT_EQ(prg->children[0]->children[0]->caption, QStringLiteral("Macro"));
    ASSERT_EQ(prg->children[1]->children.size(), 1u);
    EXPECT_EQ(prg->children[1]->children[0]->info.kind, PRG_ERR_CATCH_CONTENT);
    EXPECT_EQ(prg->children[1]->children[0]->caption, QStringLiteral("Calc_ERR_"));
    EXPECT_EQ(prg->children[1]->children[0]->image, prjimg::kErrCatch);
    // An MSM program with its error catch off has no child rows.
    EXPECT_TRUE(prg->children[2]->children.empty());

    // The same ladder POU in Task0: only its description part.
    ASSERT_TRUE(
        m_pTm->fnMovePouToList(pMain, nullptr, &m_pTm->fnGetProgramList(), &m_pTm->fnGetTask(0).m_pouList));
    pMain->fnSetKind(CPOU_BASE::KIND_TASK0);
    fnBuild();
    // Row 0 is the Task0 time-out row, so the POU sits at row 1.
    ASSERT_EQ(m_model.m_hTask[0]->children.size(), 2u);
    // Inside a task the caption drops the kind and language brackets and keeps only the name and
    // the description.
    EXPECT_EQ(m_model.m_hTask[0]->children[1]->caption, QStringLiteral("Main (*conveyor*)"));
    EXPECT_EQ(m_model.m_hTask[0]->children[1]->info.kind, TASK_0_POU_ROOT);
    // The POU has left the program list, so the programs show only the other two.
    EXPECT_EQ(fnCaptions(m_model.m_hPrg),
              (QStringList{QStringLiteral("Calc[PRG,ST]"), QStringLiteral("Io[PRG,MSM]")}));
    // The check box is the POU's enabled flag.
    const QModelIndex i = m_model.fnIndexOf(m_model.m_hTask[0]->children[1].get());
    // Unchecking writes 0 to flag A and marks the project modified, and setData reports success.
    EXPECT_TRUE(m_model.setData(i, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(pMain->fnGetAttrA(), 0);
    EXPECT_TRUE(m_pProject->fnIsModified());
    // ...but not while monitoring.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    // Refused while monitoring: setData returns false and flag A keeps its value of 0.
    EXPECT_FALSE(m_model.setData(i, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(pMain->fnGetAttrA(), 0);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    // Names are never edited in place.
    EXPECT_FALSE(m_model.flags(i).testFlag(Qt::ItemIsEditable));
}

// A POU on the launched list of a trigger-mode task shows there as a trigger POU, without a check
// box, and that task accepts no drops.
TEST_F(ProjectTree, TriggerTaskPousHaveNoCheckBoxAndNothingDropsOnThem) {
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Trig"), CPOU_BASE::LANG_LD);
    // Putting the POU on Task_1's launched list is what makes it show as a trigger POU of that
    // task.
    m_pTm->fnGetTask(1).m_launchedList.fnAddTail(pLd);
    fnBuild();
    const stNode* t1 = m_model.m_hTask[1];
    EXPECT_EQ(t1->caption, QStringLiteral("Task_1 [Motion-triggered]"));
    ASSERT_EQ(t1->children.size(), 1u);
    EXPECT_EQ(t1->children[0]->info.kind, TASK_1_TRIG_POU);
    // -1 means no check box at all, unlike 0 (unchecked) and 1 (checked).
    EXPECT_EQ(t1->children[0]->check, -1);
    EXPECT_FALSE(t1->children[0]->bold);
    const stNode* src = m_model.m_hPrg->children[0].get();
    // Neither the trigger task nor its trigger POU accepts the drop, while the cyclic Task0
    // accepts the same source.
    EXPECT_FALSE(m_model.fnCanDropPou(src, t1));
    EXPECT_FALSE(m_model.fnCanDropPou(src, t1->children[0].get()));
    EXPECT_TRUE(m_model.fnCanDropPou(src, m_model.m_hTask[0]));
    // Empties the launched list again so the POU is no longer listed for Task_1.
    m_pTm->fnGetTask(1).m_launchedList.fnRemoveAll();
}

TEST_F(ProjectTree, FunctionAndPrTableCaptions) {
    CFunTableMgr& mgr = m_pDev->fnGetFunTableMgr();
    CFunTable* pFun = mgr.fnCreateFunTable(QStringLiteral("Moves"));
    ASSERT_NE(pFun, nullptr);
    CPOU_BASE* pF = m_pTm->fnNewPou(CPOU_BASE::KIND_FUN_TABLE, QStringLiteral("Home"), CPOU_BASE::LANG_MSM,
                                    CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(pF, nullptr);
    // A null entry takes slot 000 and shows as "NULL"; the real POU lands in slot 001.
    pFun->fnGetEntries().fnAddTail(nullptr);
    pFun->fnGetEntries().fnAddTail(pF);
    // Six rows and four columns show as "#PR=5" and "#Para=3", one less than each, with the
    // function table's name last in the caption.
    ASSERT_NE(mgr.fnCreatePrTable(QStringLiteral("Pr1"), 6, 4, QStringLiteral("Moves")), nullptr);
    fnBuild();
    ASSERT_EQ(m_model.m_hPrRoot->children.size(), 1u);
    EXPECT_EQ(m_model.m_hPrRoot->children[0]->caption, QStringLiteral("Pr1(* #Para=3, #PR=5 , Moves *)"));
    const stNode* table = m_model.m_hFunTable->children[0].get();
    EXPECT_EQ(table->caption, QStringLiteral("Moves"));
    // Each entry caption starts with its slot number padded to three digits; index 7 gives
    // "(007)".
    EXPECT_EQ(fnCaptions(table), (QStringList{QStringLiteral("(000) NULL"), QStringLiteral("(001) Home")}));
    EXPECT_EQ(table->children[0]->image, prjimg::kMsm);
    pF->fnSetDescription(QStringLiteral("go home"));
    pF->fnSetPrVar(QStringLiteral("Speed"));
    // An entry caption puts two spaces before the "(* *)" description; the function caption also
    // puts the PR variable in brackets inside it.
    EXPECT_EQ(CProjectTreeModel::stFnFunEntryCaption(7, pF), QStringLiteral("(007) Home  (*go home*)"));
    EXPECT_EQ(CProjectTreeModel::stFnFunctionCaption(*pF), QStringLiteral("Home  (*go home[Speed]*)"));
    pF->fnSetDescription(QString());
    // Clears the three extra description texts as well, so no text of any kind is left.
    for (int i = 0; i < 3; ++i)
        pF->fnSetDescriptionText(i, QString());
    // With no description, the caption keeps only the bracketed PR variable and loses the two
    // spaces.
    EXPECT_EQ(CProjectTreeModel::stFnFunctionCaption(*pF), QStringLiteral("Home(*[Speed]*)"));
}

// Checks the pure text and lamp helpers of the online view, with no tree or project involved.
TEST(ProjectOnlineRows, SlotTextsLampsScanTimesAndTaskButtons) {
    // Each entry pairs two slot values with the text expected for them.
    const struct {
        int a, b;
        const char* text;
    } pairs[] = {{4, 0, "TB,T0"},   {2, 2, "T2"},    {5, 3, " >>"},   {5, -1, " >>"},
                 {-1, -1, "Error"}, {1, 7, "Error"}, {0, 4, "T0,TB"}, {3, 1, "T3,T1"}};
    // The table reads as follows: 4 shows as TB and other values as Tn, two equal values collapse
    // to one name, a first value of 5 gives " >>" whatever the second is, and values out of range
    // such as -1 or 7 give "Error".
    for (const auto& s : pairs)
        EXPECT_EQ(prjonline::fnSlotText(s.a, s.b), QString::fromLatin1(s.text)) << s.a << "," << s.b;
    // Alarm 0x1A shows as "AL01A", the code in three hex digits, red on yellow; alarm 0 shows "--"
    // on another background.
    const prjonline::stLamp alarm = prjonline::fnAlarmLamp(0x1A);
    EXPECT_EQ(alarm.text, QStringLiteral("AL01A"));
    EXPECT_EQ(alarm.fore, (prjonline::stRgb{255, 0, 0}));
    EXPECT_EQ(alarm.back, (prjonline::stRgb{255, 255, 0}));
    EXPECT_EQ(prjonline::fnAlarmLamp(0).text, QStringLiteral("--"));
    EXPECT_EQ(prjonline::fnAlarmLamp(0).back, (prjonline::stRgb{90, 104, 66}));
    EXPECT_EQ(prjonline::fnServoLamp(true).text, QStringLiteral("ServoOn"));
    EXPECT_EQ(prjonline::fnServoLamp(false).text, QStringLiteral("ServoOff"));
    EXPECT_EQ(prjonline::fnAxisCount(6), 3);
    EXPECT_EQ(prjonline::fnAxisCount(5), 1);
    // Each count stands for 0.02 ms: 11 gives 0.22 and 101 gives 2.02, and the largest 16-bit
    // count, 65535, gives 1310.70.
    EXPECT_EQ(prjonline::fnScanSuffix(11, 101), QStringLiteral("  0.22ms  (MAX:2.02)"));
    EXPECT_EQ(prjonline::fnScanSuffix(0, 65535), QStringLiteral("  0.00ms  (MAX:1310.70)"));
    // Task buttons: images 0-4 status 0, 5-9 below 0, 10-14 above 0 running, 15-19 above 0 idle.
    const struct {
        int task;
        bool mon, run, held;
        int status;
        bool enabled, checked;
        int image;
    } buttons[] = {{2, true, true, false, 0, true, false, 2},   {2, true, false, false, 0, false, false, 2},
                   {1, true, false, false, -3, true, false, 6}, {4, true, true, true, 7, true, true, 14},
                   {3, true, false, true, 7, true, false, 18},  {0, false, true, false, 0, false, false, 0}};
    // Read against the comment above: task 2 with status 0 gives image 2; task 1 with status -3
    // gives 5+1=6; task 4 running with status 7 gives 10+4=14; task 3 idle with status 7 gives
    // 15+3=18. Only the running, held row is checked. When not monitoring, or when idle with
    // status 0, the button is disabled.
    for (const auto& b : buttons) {
        const prjonline::stTaskButton r = prjonline::fnTaskButton(b.task, b.mon, b.run, b.held, b.status);
        EXPECT_EQ(r.bEnabled, b.enabled) << b.task << " " << b.status;
        EXPECT_EQ(r.bChecked, b.checked) << b.task << " " << b.status;
        EXPECT_EQ(r.image, b.image) << b.task << " " << b.status;
    }
}

// The lamps' names, a slot that reads nothing sensible and the task buttons' tips are the
// language tables' texts.
TEST(ProjectOnlineRows, LampSlotAndTaskTextsComeFromTheLanguageTables) {
    // A UI service that renders each language-table text as its id in angle brackets, so the test
    // can see which table entry a function used.
    CNumberedUi ui;
    // Installs the numbered service and keeps the previous one, which is restored at the end so
    // later tests get their own texts back.
    IUiServices* prev = fnSetUiServices(&ui);
    EXPECT_EQ(prjonline::fnServoLamp(true).text, QStringLiteral("<62058>"));
    EXPECT_EQ(prjonline::fnServoLamp(false).text, QStringLiteral("<62059>"));
    EXPECT_EQ(prjonline::fnSlotText(-1, -1), QStringLiteral("<62062>"));
    EXPECT_EQ(prjonline::fnSlotText(1, 7), QStringLiteral("<62062>"));
    // The task names in a slot text are not table texts and stay literal.
    EXPECT_EQ(prjonline::fnSlotText(4, 0), QStringLiteral("TB,T0"));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(prjonline::fnTaskTip(k), QStringLiteral("<62060>%1").arg(k));
    fnSetUiServices(prev);
}

TEST_F(ProjectTree, ScanTimesWhileMonitoringAndTheProgramSize) {
    m_pTm->fnGetTask(0).m_nCycleTime = 2;
    // Task 2 is switched to cyclic with 4 ms so that, unlike trigger-mode Task_1, it gets scan
    // times.
    m_pTm->fnGetTask(2).m_nKind = CTaskBase::MOTION_CYCLIC;
    m_pTm->fnGetTask(2).m_nCycleTime = 4;
    fnBuild();
    // Current and maximum counts for tasks 0 to 4, indexed by task.
    const std::uint16_t cur[5] = {10, 11, 12, 13, 14}, max[5] = {100, 101, 102, 103, 104};
    // With the flag true, a scan suffix is appended to each cyclic or background task: 10 counts
    // give 0.20ms and 100 give 2.00. Trigger-mode Task_1 keeps its plain caption.
    m_model.fnUpdateScanTimes(cur, max, true);
    EXPECT_EQ(m_model.m_hTask[0]->caption, QStringLiteral("Task_0 [PLC-cyclic 2ms]  0.20ms  (MAX:2.00)"));
    EXPECT_EQ(m_model.m_hTask[1]->caption, QStringLiteral("Task_1 [Motion-triggered]"));
    EXPECT_EQ(m_model.m_hTask[2]->caption, QStringLiteral("Task_2 [Motion-cyclic 4ms]  0.24ms  (MAX:2.04)"));
    EXPECT_EQ(m_model.m_hTask[4]->caption,
              QStringLiteral("Task_background [PLC-background]  0.28ms  (MAX:2.08)"));
    // With the flag false the suffix goes and the plain caption returns.
    m_model.fnUpdateScanTimes(cur, max, false);
    EXPECT_EQ(m_model.m_hTask[0]->caption, QStringLiteral("Task_0 [PLC-cyclic 2ms]"));
    m_model.fnShowProgramSize(123);
    // The program size is shown against the size of relay area 0, read back here to build the
    // expected text.
    const int area = m_pDev->fnGetRelayOper().fnGetRelayInfo(0)->fnGetSize();
    EXPECT_EQ(m_model.m_hDevPou->caption,
              QStringLiteral("Debug POU(Program Size:[123 / %1]Words)").arg(area));
    // A rebuild drops the size from the caption again.
    fnBuild();
    EXPECT_EQ(m_model.m_hDevPou->caption, QStringLiteral("Debug POU"));
}

TEST(ExplorerDialogs, NameAndCycleTimeChecks) {
    // Resets the shared core context first, so nothing an earlier test set there affects these
    // checks.
    fnResetCoreContext();
    int v = -1;
    // Zero, a value above 1600, an empty string, non-numeric text and a negative number all give
    // the same range message.
    for (const char* bad : {"0", "1601", "", "abc", "-5"}) {
        EXPECT_EQ(explorerdlg::fnCheckCycleTime(QString::fromLatin1(bad), v),
                  QStringLiteral("Set Cyclic Time(1~1600)msec"))
            << bad;
        // A refused value leaves the output untouched, still -1.
        EXPECT_EQ(v, -1);
    }
    // Both ends of the range, 1 and 1600, are accepted and written to v.
    EXPECT_TRUE(explorerdlg::fnCheckCycleTime(QStringLiteral("1"), v).isEmpty());
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(explorerdlg::fnCheckCycleTime(QStringLiteral("1600"), v).isEmpty());
    EXPECT_EQ(v, 1600);
    // Without the second flag a space passes and "*" is named in the refusal; with it the refusal
    // is generic, and names are held to 15 characters, so the 16 letters A to P fail.
    EXPECT_TRUE(explorerdlg::fnCheckRename(QStringLiteral("a b"), false).isEmpty());
    EXPECT_EQ(explorerdlg::fnCheckRename(QStringLiteral("a*b"), false), QStringLiteral("\"*\" is not allow"));
    EXPECT_EQ(explorerdlg::fnCheckRename(QStringLiteral("a*b"), true), QStringLiteral("Invalid character"));
    EXPECT_EQ(explorerdlg::fnCheckRename(QStringLiteral("ABCDEFGHIJKLMNOP"), true),
              QStringLiteral("Length limit:15"));
    EXPECT_EQ(explorerdlg::fnCheckPouName(QString()), QStringLiteral("Empty content"));
    EXPECT_TRUE(explorerdlg::fnCheckPouName(QStringLiteral("Main")).isEmpty());
    EXPECT_TRUE(explorerdlg::fnCheckDeviceName(QStringLiteral("my drive")).isEmpty());
    EXPECT_EQ(explorerdlg::fnCheckDeviceName(QString()), QStringLiteral("Please enter the Device Name"));
    // The dialogs' refusals are read from the language tables.
    explorertest::CTreeUi numbered;
    numbered.m_bNumbered = true;
    IUiServices* pPrev = fnSetUiServices(&numbered);
    EXPECT_EQ(explorerdlg::fnCheckDeviceName(QString()), QStringLiteral("<62770>"));
    EXPECT_EQ(explorerdlg::fnCheckCycleTime(QStringLiteral("0"), v), QStringLiteral("<62769>"));
    fnSetUiServices(pPrev);
}

TEST_F(ProjectTree, SortAlternatesDescendingThenAscendingAcrossLists) {
    // The sort direction is static state, shared across all lists and flipped by each sort. It is
    // reset here and at the end so the order seen does not depend on other tests.
    CProjectTreeCommands::stFnSortDescending() = false;
    // Mixed-case names show that the comparison goes by character code: lowercase "alpha" sorts
    // after every uppercase name.
    for (const char* n : {"Beta", "alpha", "Gamma", "Delta"})
        fnNew(CPOU_BASE::KIND_PROGRAM, QString::fromLatin1(n), CPOU_BASE::LANG_MSM);
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Zed"), CPOU_BASE::LANG_LD);
    // The macros are added out of order, M1, M3, M2, so sorting the folder has something to
    // change.
    pLd->fnAddLadMacro(QStringLiteral("M1"), QString());
    pLd->fnAddLadMacro(QStringLiteral("M3"), QString());
    pLd->fnAddLadMacro(QStringLiteral("M2"), QString());
    fnBuild();
    // Reads the POU names straight from a project list, not from the tree.
    auto names = [](const CPouList& l) {
        QStringList out;
        for (CPOU_BASE* p : l)
            out << p->fnGetName();
        return out;
    };
    // The flag was false, so this first sort is descending: by character code "alpha" comes first
    // and "Beta" last, and the ladder POU Zed sorts with the others.
    m_cmd.fnSort(m_model.m_hPrg);
    EXPECT_EQ(names(m_pTm->fnGetProgramList()),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Zed"), QStringLiteral("Gamma"),
                           QStringLiteral("Delta"), QStringLiteral("Beta")}));
    // Sorting reorders the project's list itself, so it counts as a change; the tree follows the
    // new order.
    EXPECT_TRUE(m_pProject->fnIsModified());
    EXPECT_EQ(m_model.m_hPrg->children.front()->caption, QStringLiteral("alpha[PRG,MSM]"));
    // Second sort: the flag has flipped, so this one is ascending, the exact reverse of the first.
    m_cmd.fnSort(m_model.m_hPrg);
    EXPECT_EQ(names(m_pTm->fnGetProgramList()),
              (QStringList{QStringLiteral("Beta"), QStringLiteral("Delta"), QStringLiteral("Gamma"),
                           QStringLiteral("Zed"), QStringLiteral("alpha")}));
    // The macro folder continues the same alternation: descending now.
    stNode* folder = m_model.fnFindKind(NODE_LAD_MACRO, m_model.m_hPrg);
    ASSERT_NE(folder, nullptr);
    // The third sort, on a different list, is descending again because the direction is shared.
    m_cmd.fnSort(folder);
    EXPECT_EQ(names(*pLd->fnGetLadMacroList()),
              (QStringList{QStringLiteral("M3"), QStringLiteral("M2"), QStringLiteral("M1")}));
    // Looked up again so the captions are read from the folder as it stands after the sort.
    folder = m_model.fnFindKind(NODE_LAD_MACRO, m_model.m_hPrg);
    EXPECT_EQ(fnCaptions(folder),
              (QStringList{QStringLiteral("M3"), QStringLiteral("M2"), QStringLiteral("M1")}));
    // Leaves the static direction as it was found, for other tests.
    CProjectTreeCommands::stFnSortDescending() = false;
}

// Checks the static drop rule by node kinds alone, for one ladder POU and one MSM POU.
TEST_F(ProjectTree, DropRulesByKindAndLanguage) {
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("L"), CPOU_BASE::LANG_LD);
    CPOU_BASE* pMsm = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("M"), CPOU_BASE::LANG_MSM);
    // Each rule gives the dragged node's kind, the target's kind, and whether a ladder POU and an
    // MSM POU may drop there.
    const struct {
        int source, target;
        bool ld, msm;
    } rules[] = {
        {PRG_ROOT, NODE_START_ROOT, false, true},
        {PRG_ROOT, START_ROOT, false, true},
        {PRG_ROOT, NODE_TASK_0, true, false},
        {PRG_ROOT, TASK_4_POU_ROOT, true, false},
        {PRG_ROOT, NODE_TASK_1, true, true},
        {PRG_ROOT, TASK_3_POU_ROOT, true, true},
        {PRG_ROOT, NODE_PRG, true, true},
        {PRG_ROOT, NODE_LAD_MACRO, false, true},
        {TASK_0_POU_ROOT, NODE_LAD_MACRO, false, false},
        {START_ROOT, NODE_PRG, true, true},
        {LAD_MACRO, NODE_PRG, false, false},
        {API_ITEM, NODE_TASK_0, false, false},
        {PRG_ROOT, DEV_VAR, false, false},
        {PRG_ROOT, NODE_TASK, false, false},
    };
    // The table reads as follows: the initial task and a macro folder take only MSM; Task0 and the
    // background task take only ladder; Task1 to Task3 and the program list take both; a POU of
    // the initial task may go back to the programs. A Task0 POU going to a macro folder is
    // refused, and so are a macro or an API item on the targets listed; a variable node and the
    // task folder take nothing.
    for (const auto& r : rules) {
        // The same kinds are checked once with each POU, because the language alone can change the
        // answer.
        EXPECT_EQ(CProjectTreeModel::stFnCanDropKinds(r.source, r.target, pLd), r.ld)
            << r.source << "->" << r.target;
        EXPECT_EQ(CProjectTreeModel::stFnCanDropKinds(r.source, r.target, pMsm), r.msm)
            << r.source << "->" << r.target;
    }
}

// Walks a drag of a program onto Task0 through the model's Qt drag interface, first while
// monitoring and then offline.
TEST_F(ProjectTree, DroppingAProgramOnTaskZeroMovesItAndRebuildsTheNodes) {
    CPOU_BASE* pA = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("A"), CPOU_BASE::LANG_LD);
    CPOU_BASE* pB = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("B"), CPOU_BASE::LANG_LD);
    fnBuild();
    int changed = 0;
    // Counts structureChanged so the test can prove that only the successful drop announces a
    // change.
    QObject::connect(&m_model, &CProjectTreeModel::structureChanged, [&] { ++changed; });
    stNode* src = m_model.fnFindPouNode(pA, m_model.m_hPrg);
    // The drag data of a POU node carries the POU's name as its text.
    std::unique_ptr<QMimeData> data(m_model.mimeData({m_model.fnIndexOf(src)}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("A"));
    const QModelIndex target = m_model.fnIndexOf(m_model.m_hTask[0]);
    // Row -1 follows Qt's convention for a drop onto the target item itself rather than between
    // its rows.
    EXPECT_TRUE(m_model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, target));
    // While monitoring nothing drops.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    EXPECT_FALSE(m_model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, target));
    // The refused drop leaves the POU a program.
    EXPECT_FALSE(m_model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, target));
    EXPECT_EQ(pA->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    // The same data dropped offline moves the POU: it becomes a Task0 POU at the head of task 0's
    // list, the project is modified and one structure change is reported.
    m_model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, target);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(pA->fnGetKind(), CPOU_BASE::KIND_TASK0);
    EXPECT_EQ(m_pTm->fnGetTask(0).m_pouList.fnGetHead(), pA);
    EXPECT_TRUE(m_pProject->fnIsModified());
    // Rebuilt so that the tree shows the moved POU in Task0.
    fnBuild();
    // Task0 shows its time-out POU first, then its POUs.
    EXPECT_EQ(fnCaptions(m_model.m_hTask[0]), (QStringList{QStringLiteral("T0_TOUT_"), QStringLiteral("A")}));
    EXPECT_EQ(m_model.m_hTask[0]->children[0]->info.kind, TASK_0_TIMEOUT_CONTENT);
    EXPECT_EQ(m_model.m_hTask[0]->children[0]->image, prjimg::kTimeout);
    EXPECT_EQ(fnCaptions(m_model.m_hPrg), QStringList{QStringLiteral("B[PRG,LD]")});
    // Drag data of a node that is gone is refused.
    EXPECT_FALSE(
        m_model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, m_model.fnIndexOf(m_model.m_hPrg)));
    // B dropped on A inside Task0 goes after it.
    stNode* b = m_model.fnFindPouNode(pB, m_model.m_hPrg);
    // Dropping on a POU node inside a task places the dragged POU after that POU in the same task
    // list, although B came from the programs.
    ASSERT_TRUE(m_model.fnMovePouByDrop(b, m_model.fnFindPouNode(pA, m_model.m_hTask[0])));
    EXPECT_EQ(m_pTm->fnGetTask(0).m_pouList.fnGetTail(), pB);
}

// An MSM program dropped on a ladder POU's macro folder is turned into a macro of that POU.
TEST_F(ProjectTree, AProgramDroppedOnAMacroFolderBecomesAMacroWithItsVariables) {
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Owner"), CPOU_BASE::LANG_LD);
    CPOU_BASE* pMsm = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Part"), CPOU_BASE::LANG_MSM);
    // Before the drop, the variable Cnt belongs to Part's own table.
    pMsm->fnGetVarTable()->fnAddVar(false, QStringLiteral("Cnt"), 0, true, QString(), QString(), false,
                                    QStringLiteral("INT"), QString(), QStringLiteral("0"), nullptr, 0, false,
                                    0.0);
    fnBuild();
    stNode* folder = m_model.fnFindKind(NODE_LAD_MACRO, m_model.m_hPrg);
    // The folder of the ladder POU Owner, which the drop rules open to MSM sources.
    ASSERT_TRUE(m_model.fnMovePouByDrop(m_model.fnFindPouNode(pMsm, m_model.m_hPrg), folder));
    EXPECT_EQ(pMsm->fnGetKind(), CPOU_BASE::KIND_LAD_MACRO);
    EXPECT_EQ(pMsm->fnGetOwnerPou(), pLd);
    // After the drop the macro shares its owner's variable table, which now holds Cnt, so the
    // macro's variable stays reachable.
    EXPECT_EQ(pMsm->fnGetVarTable(), pLd->fnGetVarTable());
    EXPECT_NE(pLd->fnGetVarTable()->fnFindVar(QStringLiteral("Cnt")), nullptr);
    // The macro is appended to the owner's macro list and removed from the program list.
    EXPECT_EQ(pLd->fnGetLadMacroList()->fnGetTail(), pMsm);
    EXPECT_EQ(m_pTm->fnGetProgramList().fnFind(pMsm), nullptr);
}

TEST_F(ProjectTree, NewPouCommandsCreateSelectAndRefuseAUsedName) {
    fnBuild();
    int selected = 0;
    // Counts only select requests whose index maps to a real node.
    QObject::connect(&m_model, &CProjectTreeModel::selectRequested,
                     [&](const QModelIndex& i) { selected += m_model.fnNodeOf(i) != nullptr; });
    // A new MSM program under the programs node is a program with its error catch on. It is
    // selected, appended last with its description, and the project needs compiling.
    CPOU_BASE* pNew = m_cmd.fnCreatePou(m_model.m_hPrg, CProjectTreeCommands::ID_NEW_MSM,
                                        QStringLiteral("Prog1"), QStringLiteral("first"));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_EQ(pNew->fnGetAttrC(), 1);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(m_model.m_hPrg->children.back()->caption, QStringLiteral("Prog1[PRG,MSM] (*first*)"));
    EXPECT_TRUE(m_pProject->fnNeedsCompile());
    // The same command under Task0 makes a Task0 ladder POU with its error catch off, appended as
    // the task's last row.
    CPOU_BASE* pLd = m_cmd.fnCreatePou(m_model.m_hTask[0], CProjectTreeCommands::ID_NEW_LD,
                                       QStringLiteral("Lad"), QString());
    ASSERT_NE(pLd, nullptr);
    EXPECT_EQ(pLd->fnGetKind(), CPOU_BASE::KIND_TASK0);
    EXPECT_EQ(pLd->fnGetAttrC(), 0);
    EXPECT_EQ(m_model.m_hTask[0]->children.back()->info.pObject, pLd);
    // Cleared so only the message of the next call is seen.
    m_ui.m_shown.clear();
    // "prog1" differs from "Prog1" only in case, yet it is refused as a used name and no POU is
    // made.
    EXPECT_EQ(m_cmd.fnCreatePou(m_model.m_hPrg, CProjectTreeCommands::ID_NEW_MSM, QStringLiteral("prog1"),
                                QString()),
              nullptr);
    EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("Name already used")});
    int kind = -1;
    // A variable node is no place for a new POU, so no target is given.
    EXPECT_FALSE(m_cmd.fnNewPouTarget(m_model.fnFindKind(DEV_VAR), kind));
    // A macro of the ladder POU.
    stNode* folder = m_model.fnFindKind(NODE_LAD_MACRO, m_model.m_hTask[0]);
    CPOU_BASE* pMacro =
        m_cmd.fnNewLadMacro(folder, CProjectTreeCommands::ID_NEW_MACRO_MSM, QStringLiteral("Mac"), QString());
    ASSERT_NE(pMacro, nullptr);
    // Looked up again to read the folder's rows after the macro was added.
    folder = m_model.fnFindKind(NODE_LAD_MACRO, m_model.m_hTask[0]);
    EXPECT_EQ(fnCaptions(folder), QStringList{QStringLiteral("Mac")});
}

// Covers the delete command on a program, on an error-catch handler row, on a macro and on a Task0
// POU.
TEST_F(ProjectTree, DeleteAsksFirstAndLeavesNoNodeOfTheDeletedPou) {
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Ld"), CPOU_BASE::LANG_LD);
    pLd->fnAddLadMacro(QStringLiteral("Mac"), QString());
    ASSERT_TRUE(
        m_pTm->fnMovePouToList(pLd, nullptr, &m_pTm->fnGetProgramList(), &m_pTm->fnGetTask(0).m_pouList));
    pLd->fnSetKind(CPOU_BASE::KIND_TASK0);
    CPOU_BASE* pPrg = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("P"), CPOU_BASE::LANG_MSM);
    pPrg->fnSetAttrC(1);
    fnBuild();
    m_ui.m_shown.clear();
    // Cancel changes nothing.
    m_ui.m_answers = {false};
    // Numbered texts make the question show as its table id, checked below.
    m_ui.m_bNumbered = true;
    EXPECT_FALSE(m_cmd.fnDelete(m_model.fnFindPouNode(pPrg, m_model.m_hPrg)));
    m_ui.m_bNumbered = false;
    EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("<61298>")});
    // The program is still listed after the refusal.
    EXPECT_NE(m_pTm->fnGetProgramList().fnFind(pPrg), nullptr);
    // The error-catch child: its switch goes off without a question.
    stNode* err = m_model.fnFindKind(PRG_ERR_CATCH_CONTENT);
    ASSERT_NE(err, nullptr);
    EXPECT_TRUE(m_cmd.fnDelete(err));
    // Deleting the handler row only turns P's switch off; the row disappears from the tree.
    EXPECT_EQ(pPrg->fnGetAttrC(), 0);
    EXPECT_EQ(m_model.fnFindKind(PRG_ERR_CATCH_CONTENT), nullptr);
    // The macro of the Task0 POU goes; no node of it remains.
    stNode* mac = m_model.fnFindKind(LAD_MACRO);
    ASSERT_NE(mac, nullptr);
    // Kept so the macro can be searched for again after its removal.
    CPOU_BASE* pMac = mac->info.pObject;
    m_cmd.fnRemoveMacro(mac);
    EXPECT_EQ(m_model.fnFindPouNode(pMac), nullptr);
    EXPECT_EQ(pLd->fnGetLadMacroList()->fnGetCount(), 0);
    // The Task0 POU with its question answered OK.
    m_ui.m_answers = {true};
    // Deleting Ld removes it from the tree and from the task manager, and marks the project
    // modified.
    EXPECT_TRUE(m_cmd.fnDelete(m_model.fnFindPouNode(pLd)));
    EXPECT_EQ(m_model.fnFindPouNode(pLd), nullptr);
    EXPECT_EQ(m_pTm->fnFindPouByName(QStringLiteral("Ld")), nullptr);
    EXPECT_TRUE(m_pProject->fnIsModified());
}

// Every error-catch handler row: its Delete entry runs the delete, which switches the error catch
// of the handler's POU off (the initial task's row deletes the handler after the question); the
// Task0 row's switch is its POU's switch.
TEST_F(ProjectTree, TheEntriesOfEveryErrorCatchRowActOnTheHandlersPou) {
    // One row per error-catch kind: the list its POU is moved into, the kind the POU is given
    // there, and the POU made for it.
    struct stRow {
        int kind;
        CPouList* list; // the list the POU is moved into; null: it stays a program
        int pouKind;
        CPOU_BASE* pPou = nullptr;
    };
    std::vector<stRow> rows{
        {START_ERR_CATCH_CONTENT, &m_pTm->fnGetInitList(), CPOU_BASE::KIND_INIT},
        {TASK_0_ERR_CATCH_CONTENT, &m_pTm->fnGetTask(0).m_pouList, CPOU_BASE::KIND_TASK0},
        {TASK_1_ERR_CATCH_CONTENT, &m_pTm->fnGetTask(1).m_pouList, CPOU_BASE::KIND_TASK0 + 1},
        {TASK_2_ERR_CATCH_CONTENT, &m_pTm->fnGetTask(2).m_pouList, CPOU_BASE::KIND_TASK0 + 2},
        {TASK_3_ERR_CATCH_CONTENT, &m_pTm->fnGetTask(3).m_pouList, CPOU_BASE::KIND_TASK0 + 3},
        {TASK_4_ERR_CATCH_CONTENT, &m_pTm->fnGetTask(4).m_pouList, CPOU_BASE::KIND_TASK0 + 4},
        {PRG_ERR_CATCH_CONTENT, nullptr, CPOU_BASE::KIND_PROGRAM}};
    // Tasks 1 to 3 are made cyclic so that they list their own POUs; in trigger mode they show
    // launched POUs instead, as an earlier test shows.
    for (int t = 1; t <= 3; ++t)
        m_pTm->fnGetTask(t).m_nKind = CTaskBase::MOTION_CYCLIC;
    for (stRow& r : rows) {
        // Each POU is named after its row kind so that every name is unique.
        r.pPou = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("P%1").arg(r.kind), CPOU_BASE::LANG_MSM);
        ASSERT_NE(r.pPou, nullptr);
        // The switch is on for every POU, so each one gets its handler row.
        r.pPou->fnSetAttrC(1);
        if (r.list) {
            ASSERT_TRUE(m_pTm->fnMovePouToList(r.pPou, nullptr, &m_pTm->fnGetProgramList(), r.list));
            // As in the other tests, moving between lists leaves the kind unchanged, so it is set
            // here.
            r.pPou->fnSetKind(r.pouKind);
        }
    }
    fnBuild();
    for (const stRow& r : rows) {
        SCOPED_TRACE(r.kind);
        stNode* row = m_model.fnFindKind(r.kind);
        ASSERT_NE(row, nullptr);
        // A handler row's object is the handler, whose owner is the POU made for that row.
        ASSERT_NE(row->info.pObject, nullptr);
        EXPECT_EQ(row->info.pObject->fnGetOwnerPou(), r.pPou);
        const auto menu = m_cmd.fnContextMenu(row);
        // Every handler row offers exactly one entry, and it is enabled.
        ASSERT_EQ(menu.size(), 1u);
        const CProjectTreeCommands::stMenuItem& entry = menu.front();
        EXPECT_FALSE(entry.bDisabled);
        if (r.kind == TASK_0_ERR_CATCH_CONTENT) {
            // The switch, checked as its POU's is, turns the POU's error catch off.
            EXPECT_EQ(entry.id, CProjectTreeCommands::ID_ERR_CATCH);
            EXPECT_TRUE(entry.bCheckable);
            EXPECT_TRUE(entry.bChecked);
            // Toggles a switch that is on, so it goes off and the handler row disappears.
            m_cmd.fnToggleErrCatch(row);
        } else {
            EXPECT_EQ(entry.id, CProjectTreeCommands::ID_DELETE);
            EXPECT_FALSE(entry.bCheckable);
            // Reset for each row so that the check on the initial task's question sees only that
            // row's texts.
            m_ui.m_shown.clear();
            m_ui.m_answers = {true};
            m_ui.m_bNumbered = true;
            EXPECT_TRUE(m_cmd.fnDelete(row));
            m_ui.m_bNumbered = false;
        }
        // Whichever entry was used, the row is gone from the tree.
        EXPECT_EQ(m_model.fnFindKind(r.kind), nullptr);
        if (r.kind == START_ERR_CATCH_CONTENT) {
            // The initial task's row deletes the handler itself, after the question.
            EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("<61298>")});
            EXPECT_EQ(r.pPou->fnGetErrCatchList()->fnGetCount(), 0);
        } else {
            EXPECT_EQ(r.pPou->fnGetAttrC(), 0);
            EXPECT_EQ(r.pPou->fnGetErrCatchList()->fnGetCount(), 1); // the handler itself stays
        }
    }
}

TEST_F(ProjectTree, TaskSwitchesCycleTimeAndTheTriggerModeSwitch) {
    fnBuild();
    // Error catch on a Task0 POU inverts like on the others.
    CPOU_BASE* pMsm = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Txt"), CPOU_BASE::LANG_MSM);
    fnBuild();
    stNode* n = m_model.fnFindPouNode(pMsm, m_model.m_hPrg);
    // A fresh MSM program has its error catch off, so the toggle turns it on and the handler row
    // appears without another build.
    EXPECT_FALSE(m_cmd.fnIsChecked(CProjectTreeCommands::ID_ERR_CATCH, n));
    m_cmd.fnToggleErrCatch(n);
    EXPECT_EQ(pMsm->fnGetAttrC(), 1);
    EXPECT_NE(m_model.fnFindKind(PRG_ERR_CATCH_CONTENT), nullptr);

    // One toggle turns Task0's time-out check to 0 and its I/O refresh to 1.
    m_cmd.fnToggleTimeout(m_model.m_hTask[0]);
    EXPECT_EQ(m_pTm->fnGetTask(0).m_nTimeoutCheck, 0);
    m_cmd.fnToggleIoRefresh(m_model.m_hTask[0]);
    EXPECT_EQ(m_pTm->fnGetTask(0).m_nIoRefresh, 1);
    EXPECT_TRUE(m_cmd.fnIsChecked(CProjectTreeCommands::ID_IO_REFRESH, m_model.m_hTask[0]));

    int ms = 0;
    // Task0 is cyclic, so it reports a cycle time.
    EXPECT_TRUE(m_cmd.fnGetCycleTime(m_model.m_hTask[0], ms));
    // Setting 8 ms updates the caption without a rebuild.
    m_cmd.fnSetCycleTime(m_model.m_hTask[0], 8);
    EXPECT_EQ(m_model.m_hTask[0]->caption, QStringLiteral("Task_0 [PLC-cyclic 8ms]"));
    // A task in trigger mode takes no cycle time; its menu shows separators in place of the
    // cycle time and time-out entries and a disabled new-POU submenu.
    EXPECT_FALSE(m_cmd.fnGetCycleTime(m_model.m_hTask[1], ms));
    auto menu = m_cmd.fnContextMenu(m_model.m_hTask[1]);
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(menu.front().bDisabled);
    for (const auto& m : menu) {
        EXPECT_NE(m.id, CProjectTreeCommands::ID_CYCLE_TIME);
        EXPECT_NE(m.id, CProjectTreeCommands::ID_TIMEOUT);
        // The trigger switch entry's text as this fixture's UI returns it.
        if (m.id == CProjectTreeCommands::ID_TRIGGER_SWITCH) {
            EXPECT_EQ(m.text, QStringLiteral("S163"));
        }
    }
    // Switch to cyclic: nothing is launched, so the mode changes.
    m_cmd.fnSwitchTriggerMode(m_model.m_hTask[1]);
    EXPECT_EQ(m_pTm->fnGetTask(1).m_nKind, CTaskBase::MOTION_CYCLIC);
    EXPECT_EQ(m_model.m_hTask[1]->image, prjimg::kTask);
    menu = m_cmd.fnContextMenu(m_model.m_hTask[1]);
    EXPECT_FALSE(menu.front().bDisabled);
    bool bCycle = false;
    // Once the task is cyclic, the cycle time entry returns with the task's current cycle time in
    // its text.
    for (const auto& m : menu)
        bCycle = bCycle || (m.id == CProjectTreeCommands::ID_CYCLE_TIME &&
                            m.text == QStringLiteral("S144:%1(ms)").arg(m_pTm->fnGetTask(1).m_nCycleTime));
    EXPECT_TRUE(bCycle);
    // And back: its POUs become programs.
    CPOU_BASE* pT1 = m_cmd.fnCreatePou(m_model.m_hTask[1], CProjectTreeCommands::ID_NEW_MSM,
                                       QStringLiteral("InT1"), QString());
    ASSERT_NE(pT1, nullptr);
    // A POU made in Task_1 gets the kind KIND_TASK0 + 1, one more than for Task0.
    EXPECT_EQ(pT1->fnGetKind(), CPOU_BASE::KIND_TASK0 + 1);
    // Back to trigger mode: the task's POUs turn into programs and its list is emptied.
    m_cmd.fnSwitchTriggerMode(m_model.m_hTask[1]);
    EXPECT_EQ(m_pTm->fnGetTask(1).m_nKind, CTaskBase::MOTION_SOFT_TRIGGER);
    EXPECT_EQ(pT1->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_TRUE(m_pTm->fnGetTask(1).m_pouList.fnIsEmpty());
    // A launched POU keeps the mode and says so.
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Launcher"), CPOU_BASE::LANG_LD);
    // Launcher's trigger entry 1 names InT1, which counts as a POU launched for Task_1 and so
    // blocks the switch.
    pLd->fnTrigger(1) = stTriggerEntry{1, QStringLiteral("InT1"), 0};
    fnBuild();
    // Refused: the mode stays and the message names the launched POU.
    m_cmd.fnSwitchTriggerMode(m_model.m_hTask[1]);
    EXPECT_EQ(m_pTm->fnGetTask(1).m_nKind, CTaskBase::MOTION_SOFT_TRIGGER);
    EXPECT_EQ(m_ui.m_shown.last(), QStringLiteral("\"InT1\" is launched for the task"));
    // In the language tables' words.
    m_ui.m_bNumbered = true;
    m_cmd.fnSwitchTriggerMode(m_model.m_hTask[1]);
    m_ui.m_bNumbered = false;
    EXPECT_EQ(m_ui.m_shown.last(), QStringLiteral("<62735>"));
    m_pTm->fnDetachTaskPouLists();
}

TEST_F(ProjectTree, ContextMenusHideStructuredTextAndFollowTheOnlineState) {
    fnBuild();
    // The first entry of each of these menus is the new-POU submenu; it must have entries, and
    // none of them may be for ST.
    for (int kind : {FUNCTION_TABLE_FUN, NODE_START_ROOT, NODE_PRG}) {
        const auto menu = m_cmd.fnContextMenu(m_model.fnFindKind(kind));
        ASSERT_FALSE(menu.empty());
        for (const auto& m : menu.front().sub)
            EXPECT_NE(m.id, CProjectTreeCommands::ID_NEW_ST) << kind;
        EXPECT_FALSE(menu.front().sub.empty());
    }
    EXPECT_TRUE(m_cmd.fnIsEnabled(CProjectTreeCommands::ID_NEW_LD, m_model.m_hPrg));
    // Checked without monitoring switched on in this test: resetting a maximum scan time is not
    // offered, while new ladder POU, sort and tool mount are.
    EXPECT_FALSE(m_cmd.fnIsEnabled(CProjectTreeCommands::ID_RESET_MAX_SCAN0, m_model.m_hTask[0]));
    EXPECT_TRUE(m_cmd.fnIsEnabled(CProjectTreeCommands::ID_SORT, m_model.m_hPrg));
    EXPECT_TRUE(m_cmd.fnIsEnabled(CProjectTreeCommands::ID_TOOL_MOUNT, m_model.m_hPrg));
}

TEST_F(ProjectTree, TheErrorCatchSwitchOfAPouIsNotCalledDeleteInAnyLanguage) {
    CPOU_BASE* pMsm = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Io"), CPOU_BASE::LANG_MSM);
    fnBuild();
    // Switches the error catch on, so the rebuild gives the POU a handler row.
    m_cmd.fnToggleErrCatch(m_model.fnFindPouNode(pMsm, m_model.m_hPrg));
    fnBuild();
    // Every entry's text names its string id, so the tables tell what each entry reads.
    m_ui.m_bNumbered = true;
    // The three language tables read from their files, one per language.
    const LangScript::stTable tables[] = {LangScript::fnReadTable(LangScript::fnTablePath(LangScript::ENG)),
                                          LangScript::fnReadTable(LangScript::fnTablePath(LangScript::CHT)),
                                          LangScript::fnReadTable(LangScript::fnTablePath(LangScript::CHS))};
    // Turns "<62058>" into 62058 by cutting off the first and last characters.
    auto textId = [](const QString& numbered) { return numbered.mid(1, numbered.size() - 2).toInt(); };
    const stNode* nodes[] = {m_model.fnFindPouNode(pMsm, m_model.m_hPrg),
                             m_model.fnFindKind(PRG_ERR_CATCH_CONTENT)};
    ASSERT_NE(nodes[0], nullptr);
    ASSERT_NE(nodes[1], nullptr);
    // The POU's switch and its delete entry; the handler's node deletes the handler.
    int switchId = 0, deleteId = 0;
    // Collects the string ids behind the POU's switch entry and its delete entry.
    for (const auto& m : m_cmd.fnContextMenu(nodes[0])) {
        if (m.id == CProjectTreeCommands::ID_ERR_CATCH) {
            EXPECT_TRUE(m.bCheckable);
            switchId = textId(m.text);
        }
        if (m.id == CProjectTreeCommands::ID_DELETE)
            deleteId = textId(m.text);
    }
    ASSERT_GT(switchId, 0);
    ASSERT_GT(deleteId, 0);
    // In every language the switch needs a text that differs from the delete text and from the
    // table text whose id equals the command id ID_ERR_CATCH.
    for (const LangScript::stTable& t : tables) {
        ASSERT_TRUE(t.bRead);
        const QString label = t.texts.value(switchId);
        EXPECT_FALSE(label.isEmpty()) << switchId;
        EXPECT_NE(label, t.texts.value(deleteId)) << label.toStdString();
        EXPECT_NE(label, t.texts.value(CProjectTreeCommands::ID_ERR_CATCH)) << label.toStdString();
    }
    // The English text is pinned exactly.
    EXPECT_EQ(tables[0].texts.value(switchId), QStringLiteral("Enable error catch"));
}

TEST_F(ProjectTree, TaskProgramDialogAssignsByLanguageAndOnlyOkWritesBack) {
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Main"), CPOU_BASE::LANG_LD);
    CPOU_BASE* pMsm = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Txt"), CPOU_BASE::LANG_MSM);
    // Tasks 1 and 3 are cyclic and Task 2 stays in trigger mode, so the dialog lists every task
    // except Task 2.
    m_pTm->fnGetTask(1).m_nKind = CTaskBase::MOTION_CYCLIC;
    m_pTm->fnGetTask(3).m_nKind = CTaskBase::MOTION_CYCLIC;
    {
        // The dialog model lives only in this block; leaving the block without fnApply is the
        // Cancel case.
        CTaskProgModel dlg(*m_pTm);
        // Task2 waits for triggers: initial, Task0, Task1, Task3, background.
        std::vector<int> ids;
        for (const auto& e : dlg.fnGetEntries())
            ids.push_back(e.taskId);
        // taskId 0 is the initial task and taskId n+1 is task n, so the missing 3 is Task 2.
        EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 4, 5}));
        // fnAssign takes a row of fnGetEntries, not a task id; each task keeps only the POUs of
        // the language it accepts.
        dlg.fnAssign(0, {pLd, pMsm}); // the initial task takes the text only
        dlg.fnAssign(1, {pLd, pMsm}); // Task0 takes the ladder only
        EXPECT_EQ(dlg.fnTaskLines(0), QStringList{QStringLiteral("Txt")});
        EXPECT_EQ(dlg.fnTaskLines(1), QStringList{QStringLiteral("Main")});
        // Each assigned POU shows as its name, its language in brackets and its task's short name.
        EXPECT_EQ(dlg.fnProgramLines(),
                  (QStringList{QStringLiteral("Main[LD]-Task0"), QStringLiteral("Txt[MSM]-START")}));
        // Assigned once only.
        dlg.fnAssign(4, {pLd});
        EXPECT_TRUE(dlg.fnTaskLines(4).isEmpty());
        // A move with no selection is refused with the dialog's message.
        EXPECT_EQ(dlg.fnMove(1, {}, true), QStringLiteral("Please select one item only!"));
        // Cancel: nothing changed.
    }
    EXPECT_EQ(pLd->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_TRUE(m_pTm->fnGetTask(0).m_pouList.fnIsEmpty());
    CTaskProgModel dlg(*m_pTm);
    // Row 4 is taskId 5, task 4's list; row 3 is taskId 4, Task 3's list.
    dlg.fnAssign(4, {pLd});
    dlg.fnAssign(3, {pMsm});
    // Only fnApply writes back: the kinds change and each POU heads its task's list.
    dlg.fnApply();
    EXPECT_EQ(pLd->fnGetKind(), 5);
    EXPECT_EQ(m_pTm->fnGetTask(4).m_pouList.fnGetHead(), pLd);
    EXPECT_EQ(pMsm->fnGetKind(), 4);
    EXPECT_EQ(m_pTm->fnGetTask(3).m_pouList.fnGetHead(), pMsm);
    EXPECT_EQ(m_pTm->fnGetProgramList().fnGetCount(), 2);
    // A new dialog model starts from the applied state; removing Main from row 4 and applying
    // makes it a program again.
    CTaskProgModel again(*m_pTm);
    again.fnRemove(4, {pLd});
    again.fnApply();
    EXPECT_EQ(pLd->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_TRUE(m_pTm->fnGetTask(4).m_pouList.fnIsEmpty());
}

TEST_F(ProjectTree, DragDataForALadderViewNamesTheApiMacroOrProgram) {
    CPOU_BASE* pLd = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Owner"), CPOU_BASE::LANG_LD);
    pLd->fnAddLadMacro(QStringLiteral("Mac"), QString());
    CPOU_BASE* pTxt = fnNew(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Txt"), CPOU_BASE::LANG_MSM);
    fnBuild();
    // Builds the drag data of a node and decodes it the way a ladder view would.
    auto drag = [this](stNode* n) {
        std::unique_ptr<QMimeData> data(m_model.mimeData({m_model.fnIndexOf(n)}));
        return CProjectTreeModel::stFnDecodeDrag(data.get());
    };
    // An API item passes its name to the ladder view (not an empty element).
    stNode* api = m_model.fnFindKind(DEV_VAR);
    // A variable node is turned into an API item for this check and given a file name, then set
    // back to its own kind afterwards.
    api->info.kind = API_ITEM;
    api->info.fileName = QStringLiteral("MC_MoveAbs");
    // For an API item the drop carries its file name as the name.
    const auto apiDrop = CProjectTreeModel::stFnLadderDropFor(drag(api), QStringLiteral("Owner"));
    EXPECT_EQ(apiDrop.action, CProjectTreeModel::LADDER_DROP_API);
    EXPECT_EQ(apiDrop.name, QStringLiteral("MC_MoveAbs"));
    api->info.kind = DEV_VAR;
    // A macro only on its owner's view.
    stNode* mac = m_model.fnFindKind(LAD_MACRO);
    ASSERT_NE(mac, nullptr);
    // A macro drops only on the view of the POU named as its owner.
    EXPECT_EQ(CProjectTreeModel::stFnLadderDropFor(drag(mac), QStringLiteral("Owner")).action,
              CProjectTreeModel::LADDER_DROP_MACRO);
    EXPECT_EQ(CProjectTreeModel::stFnLadderDropFor(drag(mac), QStringLiteral("Other")).action,
              CProjectTreeModel::LADDER_DROP_NONE);
    // A textual program opens the task launch for its name; a ladder program does nothing.
    const auto launch =
        CProjectTreeModel::stFnLadderDropFor(drag(m_model.fnFindPouNode(pTxt, m_model.m_hPrg)), QString());
    EXPECT_EQ(launch.action, CProjectTreeModel::LADDER_DROP_TASK_LAUNCH);
    EXPECT_EQ(launch.name, QStringLiteral("Txt"));
    EXPECT_EQ(
        CProjectTreeModel::stFnLadderDropFor(drag(m_model.fnFindPouNode(pLd, m_model.m_hPrg)), QString())
            .action,
        CProjectTreeModel::LADDER_DROP_NONE);
    // Drag data from anywhere else decodes to kind -1.
    QMimeData other;
    other.setText(QStringLiteral("x"));
    EXPECT_EQ(CProjectTreeModel::stFnDecodeDrag(&other).kind, -1);
}

TEST_F(ProjectTree, ThePrWatchWalksTheTableByRowsAndTheDeleteRefillsTheFolders) {
    CFunTableMgr& mgr = m_pDev->fnGetFunTableMgr();
    // 3 rows of 2 columns: 2 PRs with 1 parameter each.
    CPrTable* pTable = mgr.fnCreatePrTable(QStringLiteral("Pr"), 3, 2, QStringLiteral("Pr_tbl"));
    ASSERT_NE(pTable, nullptr);
    // Generates the table's variables, among them Pr and Pr_idx, which are looked up next.
    pTable->fnGenPrProcedure();
    CVariableTableBase& globals = *m_pDev->fnGetGlobalVarTable();
    // The addresses are set by hand so the watch rows' addresses are known in advance.
    globals.fnFindVar(QStringLiteral("Pr"))->strAddress = QStringLiteral("DV100");
    globals.fnFindVar(QStringLiteral("Pr_idx"))->strAddress = QStringLiteral("DV90");
    const std::vector<MonitorItem> items = CProjectTreeCommands::stFnPrWatchItems(*pTable, globals);
    QStringList lines;
    for (const MonitorItem& m : items)
        lines << QStringLiteral("%1|%2|%3").arg(m.strComment, m.strAddress, m.strType);
    // The addresses count from Pr at DV100: the current PR is at DV101, and PR n starts at 100+4n,
    // so DV104 and DV108, with its next PR one word on and its DINT parameter two words on. The
    // FunNo rows name Pr[2] and Pr[4], the same offsets counted in two-word elements.
    EXPECT_EQ(
        lines,
        (QStringList{
            QStringLiteral("Pr_idx|DV90|INT"), QStringLiteral("Current PR = ?|DV101|INT"),
            QStringLiteral("PR#01, FunNo, Pr[2]|DV104|INT"), QStringLiteral("PR#01, Next PR = ?|DV105|INT"),
            QStringLiteral("PR#01, Para_1|DV106|DINT"), QStringLiteral("PR#02, FunNo, Pr[4]|DV108|INT"),
            QStringLiteral("PR#02, Next PR = ?|DV109|INT"), QStringLiteral("PR#02, Para_1|DV110|DINT")}));
    fnBuild();
    ASSERT_EQ(m_model.m_hPrRoot->children.size(), 1u);
    // The watch rows are saved with the project: adding them is a change to save (and autosave).
    m_pProject->fnSetModified(false);
    // Eight rows are added: the index, the current PR and three for each of the two PRs.
    EXPECT_EQ(m_cmd.fnWatchPrTable(m_model.m_hPrRoot->children[0].get()), 8);
    EXPECT_EQ(m_pProject->fnGetWatchList().fnItems().size(), 8u);
    EXPECT_TRUE(m_pProject->fnIsModified());
    // Deleting the table empties the PR folder, and the manager no longer finds the table.
    EXPECT_TRUE(m_cmd.fnDeletePrTable(m_model.m_hPrRoot->children[0].get()));
    EXPECT_TRUE(m_model.m_hPrRoot->children.empty());
    EXPECT_EQ(mgr.fnFindPrTable(QStringLiteral("Pr")), nullptr);
}

// Deleting a PR table asks first, as deleting a function table does; No keeps the table, its
// variables and the project as they were.
TEST_F(ProjectTree, DeletingAPrTableAsksFirst) {
    CFunTableMgr& mgr = m_pDev->fnGetFunTableMgr();
    CPrTable* pTable = mgr.fnCreatePrTable(QStringLiteral("Pr"), 3, 2, QStringLiteral("Pr_tbl"));
    ASSERT_NE(pTable, nullptr);
    pTable->fnGenPrProcedure();
    // The sync creates the global variables Pr, Pr_idx and Pr_obj, which are checked next.
    mgr.fnSyncGlobalVars();
    CVariableTableBase& globals = *m_pDev->fnGetGlobalVarTable();
    const QStringList generated{QStringLiteral("Pr"), QStringLiteral("Pr_idx"), QStringLiteral("Pr_obj")};
    for (const QString& name : generated)
        ASSERT_NE(globals.fnFindVar(name), nullptr) << name.toStdString();
    fnBuild();
    ASSERT_EQ(m_model.m_hPrRoot->children.size(), 1u);
    // Both flags are cleared so the test can prove that the refused delete changes neither of
    // them.
    m_pProject->fnSetModified(false);
    m_pProject->fnSetNeedCompile(false);

    m_ui.m_shown.clear();
    // The delete question is answered with false, meaning No.
    m_ui.m_answers = {false};
    EXPECT_FALSE(m_cmd.fnDeletePrTable(m_model.m_hPrRoot->children[0].get()));
    EXPECT_EQ(m_ui.m_shown, QStringList{QStringLiteral("Ok to delete the item?")});
    EXPECT_EQ(mgr.fnFindPrTable(QStringLiteral("Pr")), pTable);
    for (const QString& name : generated)
        EXPECT_NE(globals.fnFindVar(name), nullptr) << name.toStdString();
    ASSERT_EQ(m_model.m_hPrRoot->children.size(), 1u);
    // The node still points to the same table.
    EXPECT_EQ(m_model.m_hPrRoot->children[0]->info.pPrTable, pTable);
    EXPECT_FALSE(m_pProject->fnIsModified());
    EXPECT_FALSE(m_pProject->fnNeedsCompile());

    m_ui.m_answers = {true};
    EXPECT_TRUE(m_cmd.fnDeletePrTable(m_model.m_hPrRoot->children[0].get()));
    // The second attempt asks the same question again, so two questions are shown in all.
    EXPECT_EQ(m_ui.m_shown, (QStringList{QStringLiteral("Ok to delete the item?"),
                                         QStringLiteral("Ok to delete the item?")}));
    EXPECT_EQ(mgr.fnFindPrTable(QStringLiteral("Pr")), nullptr);
    // The Yes answer also removes the variables generated for the table.
    for (const QString& name : generated)
        EXPECT_EQ(globals.fnFindVar(name), nullptr) << name.toStdString();
    EXPECT_TRUE(m_model.m_hPrRoot->children.empty());
    EXPECT_TRUE(m_pProject->fnIsModified());
}
