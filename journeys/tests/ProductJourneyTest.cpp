// A machine builder's whole journey in the editor, from an empty desktop to a running drive and
// back: a new project; a global variable; Task1 made cyclic with a ladder program typed from the
// keyboard (contacts, a timer, coils) that uses a local variable, an MSM routine that calls a
// library API and a Structured Text program; build, download and run; the timer counting in the
// monitored ladder; a breakpoint that holds the task, a step and the release; the comparison;
// then saved, closed and opened again unchanged. The main window is kept as a picture in each of
// the three languages.

#include "foundation/UiText.h"
#include "app/tests/FrameTestSupport.h"

#include "ui/DocTemplate.h"
#include "ui/FrameCommands.h"
#include "ui/core/LangMgr.h"
#include "assembler/ZqMP.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/variables/GVarFrame.h"
#include "editors/variables/VarView.h"
#include "explorer/DockProject.h"
#include "foundation/tests/WaitFor.h"
#include "monitor/CpuRegs.h"
#include "monitor/widget/DockCpuReg.h"
#include "pou/MsmCallText.h"
#include "pou/ApiLib.h"
#include "pou/ApiMgr.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/ProjectSample.h"

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>
#include <optional>

namespace {

using stNode = CProjectTreeModel::stNode;

const QString kProductShots = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/journeys");

void fnProductShot(QWidget* w, const QString& name) {
    QDir().mkpath(kProductShots);
    w->grab().save(kProductShots + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Types into an edit of a dialog and leaves it, as a user does.
void fnTypeInto(QWidget* dlg, const char* id, const QString& text) {
    auto* e = dlg->findChild<QLineEdit*>(QLatin1String(id));
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

// The variable definition dialog: name, address, type and initial value, then OK.
CModalScript::Step fnDeclare(const QString& name, const QString& address, const QString& type,
                             const QString& init) {
    return [=](QWidget* dlg) {
        fnTypeInto(dlg, "1026", name);
        fnTypeInto(dlg, "1027", address);
        fnTypeInto(dlg, "1317", type);
        fnTypeInto(dlg, "1007", init);
        if (auto* autoClose = dlg->findChild<QCheckBox*>(QStringLiteral("1271"));
            autoClose && !autoClose->isChecked())
            QTest::mouseClick(autoClose, Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    };
}

// What a project file keeps of a project: its dump without the MSM text a build makes of each
// ladder program (the build makes it again; the file does not hold it) and without the empty
// line an editor leaves at the end of a text.
QString fnStoredContent(CProject& project) {
    QStringList kept;
    bool bLadder = false;
    for (const QString& line : sample::fnDump(project).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" pou ")))
            bLadder = line.contains(QLatin1String(" lang 2/2 "));
        if (bLadder && line.contains(QLatin1String("  msm ")))
            continue;
        if (line.endsWith(QLatin1String("  msm ")) || line.endsWith(QLatin1String("  st ")))
            continue;
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

class ProductJourney : public FrameTest {
protected:
    void TearDown() override {
        m_pPane = nullptr;
        FrameTest::TearDown();
    }
    // The application as its main starts it: the editors, the frame, then the project pane.
    void fnStartProduct() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        fnInstallLadderPouEditor(m_app->fnGetDocTemplate(DOC_POU_LD));
        ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        m_pPane = fnInstallProjectPane(*m_app);
        fnInstallDebugPanes(*m_app);
        fnFrame().fnGetPane(CMainFrame::PANE_PROJECT)->show();
        fnFrame().fnGetPane(CMainFrame::PANE_CPU_REG)->show();
        fnFrame().resize(1400, 900);
    }
    CProjectTreeModel& fnTree() { return m_pPane->fnGetModel(); }
    CTaskMgrBase* fnTaskMgr() { return dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr()); }
    // A context-menu entry of a node, run through its action as a click does.
    void fnMenuCommand(stNode* pNode, int id) {
        ASSERT_NE(pNode, nullptr);
        m_pPane->fnSelectNode(pNode);
        std::unique_ptr<QMenu> menu(m_pPane->fnMakeContextMenu(pNode, m_pPane));
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(QString::number(id));
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    // A new POU in a folder through its menu, named in the POU name dialog.
    CPOU_BASE* fnNewPou(stNode* pNode, int id, const QString& name, bool bFromMenu = true) {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1214"), name);
        if (bFromMenu)
            fnMenuCommand(pNode, id);
        else
            m_pPane->fnOnCommand(id, pNode);
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        return fnTaskMgr()->fnFindPouByName(name);
    }
    // Types a line into the ladder view's command entry, opened by its first letter.
    void fnTypeLadder(CPouViewLD* v, const QString& line) {
        v->setFocus();
        QTest::keyClick(v, line.at(0).toLatin1());
        ASSERT_TRUE(fnWaitUntil([&] { return v->fnCommandEntry()->isVisible(); })) << line.toStdString();
        QLineEdit* edit = v->fnCommandEntry()->fnEdit();
        edit->end(false);
        QTest::keyClicks(edit, line.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(fnWaitUntil([&] { return !v->fnCommandEntry()->isVisible(); })) << line.toStdString();
    }
    // A library the machine builder's company keeps: LIB with FN (an INT in, an INT out).
    static void fnMakeLibrary() {
        CAPI_Mgr* pMgr = CAPI_Mgr::stFnGetInstance();
        CAPI_Lib* pLib = nullptr;
        ASSERT_EQ(pMgr->fnGetOrAddLib(QStringLiteral("LIB"), pLib, 0), CAPI_Mgr::R_DONE);
        CAPI_Folder* pFolder = nullptr;
        pLib->fnGetOrAddFolder(QStringLiteral("General"), pFolder);
        ASSERT_NE(pFolder, nullptr);
        CPOU_BASE* pItem = nullptr;
        pFolder->fnAddItem(QStringLiteral("FN"), QString(), CPOU_BASE::LANG_MSM, pItem);
        ASSERT_NE(pItem, nullptr);
        pItem->fnSetMsmText({QStringLiteral(" LD MV0.0")});
        pItem->fnGetVarTable()->fnAddVar(false, QStringLiteral("IN1"), CVarType::VT_VAR_INPUT, true,
                                         QString(), QString(), false, QStringLiteral("INT"), QString(),
                                         QString(), nullptr, 0, false, 0.0);
        pItem->fnGetVarTable()->fnAddVar(false, QStringLiteral("OUT1"), CVarType::VT_VAR_OUTPUT, true,
                                         QString(), QString(), false, QStringLiteral("INT"), QString(),
                                         QString(), nullptr, 0, false, 0.0);
    }
    // The main window in each language, the project tree wide enough for its rows.
    void fnShotsInThreeLanguages(const QString& name) {
        const int lang = CLangMgr::stFnGetInstance().fnGetLang();
        const struct {
            int command;
            const char* suffix;
        } langs[] = {{ID_LANG_ENG, "en"}, {ID_LANG_CHT, "tc"}, {ID_LANG_CHS, "sc"}};
        for (const auto& l : langs) {
            if (CLangMgr::stFnGetInstance().fnGetLang() != (l.command == ID_LANG_ENG   ? 0
                                                            : l.command == ID_LANG_CHT ? 1
                                                                                       : 2))
                fnCommand(l.command);
            QApplication::processEvents();
            fnProductShot(&fnFrame(), name + QLatin1Char('-') + QLatin1String(l.suffix));
        }
        fnCommand(lang == 0 ? ID_LANG_ENG : lang == 1 ? ID_LANG_CHT : ID_LANG_CHS);
    }

    // The window of an editor brought to the front, as a click on its tab does, filling the area.
    void fnActivate(QWidget* w) {
        for (QMdiSubWindow* sub : fnFrame().fnGetMdiArea()->subWindowList())
            if (sub == w || sub->isAncestorOf(w)) {
                fnFrame().fnGetMdiArea()->setActiveSubWindow(sub);
                sub->showMaximized();
            }
        QApplication::processEvents();
    }
    CDockCpuReg* fnRegs() {
        return qobject_cast<CDockCpuReg*>(fnFrame().fnGetPane(CMainFrame::PANE_CPU_REG)->widget());
    }
    QAction* fnHoldButton(int task) {
        return fnRegs()->fnGetToolBar()->findChild<QAction*>(QString::number(CDockCpuReg::stFnHoldId(task)));
    }
    // The drive's code addresses of a POU line (its first program line that produced code), -1
    // when it has none.
    int fnCodeOf(const CPOU_BASE* pou, int line) {
        const CCodeLineMap& map = fnGetCodeLineMap();
        for (int i = 0; i < map.fnGetCount(); ++i) {
            const stCodeLine e = map.fnGet(i);
            if (e.pPou == pou && e.nLine == line)
                if (const int code = CZqMP::stFnGetInstance()->fnGetLineInfo(i).nCodeAddr; code >= 0)
                    return (fnDevice()->fnGetAreaBase(DEV_AREA_NONE, false) + code) & 0xFFFF;
        }
        return -1;
    }
    // The first and last code address of the given POUs' lines.
    std::pair<int, int> fnCodeRange(std::initializer_list<const CPOU_BASE*> pous) {
        std::pair<int, int> range{0x10000, -1};
        const CCodeLineMap& map = fnGetCodeLineMap();
        const int base = fnDevice()->fnGetAreaBase(DEV_AREA_NONE, false);
        for (int i = 0; i < map.fnGetCount(); ++i) {
            const stCodeLine e = map.fnGet(i);
            if (std::find(pous.begin(), pous.end(), e.pPou) == pous.end())
                continue;
            if (const int code = CZqMP::stFnGetInstance()->fnGetLineInfo(i).nCodeAddr; code >= 0) {
                range.first = std::min(range.first, (base + code) & 0xFFFF);
                range.second = std::max(range.second, (base + code) & 0xFFFF);
            }
        }
        return range;
    }
    // A double click in the margin of a text editor's line: the breakpoint goes on or off there.
    static void fnToggleBreakpointAt(ColorEditWnd* ed, int line) {
        const int y = (line - ed->fnModel().fnGetTopLine()) * ed->fnLineHeight() + ed->fnLineHeight() / 2;
        QTest::mouseDClick(ed->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(ColorEditWnd::kMargin / 2, y));
    }
    // The texts the ladder view paints.
    static QStringList fnPaintedTexts(CPouViewLD* v) {
        QStringList out;
        for (const STLadderPrim& p : v->fnPicture())
            if (p.eKind == STLadderPrim::TEXT)
                out << p.strText;
        return out;
    }

    CDockProject* m_pPane = nullptr;
};

} // namespace

TEST_F(ProductJourney, FromAnEmptyDesktopToARunningDriveAndBack) {
    fnStartProduct();
    fnNewProject();
    fnMakeLibrary();
    CProjectTreeModel& tree = fnTree();
    ASSERT_NE(tree.m_hDevice, nullptr);

    // A global variable, declared in the global variables window.
    {
        CGVarFrame* globals = fnOpenGlobalVarView(fnFrame().fnGetMdiArea(), fnDevice());
        ASSERT_NE(globals, nullptr);
        CModalScript script;
        script.fnThen(fnDeclare(QStringLiteral("Level"), QStringLiteral("DV3"), QStringLiteral("INT"),
                                QStringLiteral("7")));
        QTest::mouseClick(globals->fnGetView()->findChild<QPushButton*>(QStringLiteral("320")),
                          Qt::LeftButton);
        EXPECT_EQ(script.fnPending(), 0);
        ASSERT_NE(fnDevice()->fnGetGlobalVarTable()->fnFindVar(QStringLiteral("Level")), nullptr);
        globals->close();
    }

    // Task1 runs cyclically; its ladder program, with a local variable, typed from the keyboard.
    fnMenuCommand(tree.m_hTask[1], CProjectTreeCommands::ID_TRIGGER_SWITCH);
    ASSERT_EQ(fnTaskMgr()->fnGetTask(1).m_nKind, CTaskBase::MOTION_CYCLIC);
    CPOU_BASE* conveyor =
        fnNewPou(tree.m_hTask[1], CProjectTreeCommands::ID_NEW_LD, QStringLiteral("Conveyor"));
    ASSERT_NE(conveyor, nullptr);
    auto* ladder = dynamic_cast<CLadderPouFrame*>(conveyor->fnGetFrame());
    ASSERT_NE(ladder, nullptr);
    {
        CModalScript script;
        script.fnThen(fnDeclare(QStringLiteral("Parts"), QStringLiteral("DV20"), QStringLiteral("INT"),
                                QStringLiteral("0")));
        QTest::mouseClick(ladder->fnGetVarView()->findChild<QPushButton*>(QStringLiteral("320")),
                          Qt::LeftButton);
        EXPECT_EQ(script.fnPending(), 0);
        ASSERT_NE(conveyor->fnGetVarTable()->fnFindVar(QStringLiteral("Parts")), nullptr);
    }
    CPouViewLD* v = ladder->fnGetView();
    // Row 0: start X0.0 and not stop X0.1, or the seal-in Y0.0 (row 1), to the motor Y0.0; row 2:
    // the level above 5 starts timer T3 for 2 s; row 3: the timer's contact lights Y0.1; row 4:
    // the part counter at its limit to Y0.2.
    fnTypeLadder(v, QStringLiteral("ld x0.0"));
    fnTypeLadder(v, QStringLiteral("ldi x0.1"));
    fnTypeLadder(v, QStringLiteral("out y0.0"));
    v->fnModel().fnSetCursor(1, 0);
    fnTypeLadder(v, QStringLiteral("or y0.0"));
    v->fnModel().fnSetCursor(2, 0);
    fnTypeLadder(v, QStringLiteral("ld> level 5"));
    fnTypeLadder(v, QStringLiteral("tim100 3 k20"));
    fnTypeLadder(v, QStringLiteral("ld t3"));
    fnTypeLadder(v, QStringLiteral("out y0.1"));
    // A local variable gets its address from the build: built once, the counter row can use it.
    fnCommand(ID_COMPILE);
    ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile())
        << fnFrame().fnGetOutputList()->fnCopyText().toStdString();
    v->fnModel().fnSetCursor(4, 0);
    fnTypeLadder(v, QStringLiteral("ld>= parts 10"));
    fnTypeLadder(v, QStringLiteral("out y0.2"));
    EXPECT_EQ(conveyor->fnGetLadder()->fnGetCellDeviceText(2, 8), QStringLiteral("DV3.0"));
    fnProductShot(ladder, QStringLiteral("journey-1-ladder-typed"));

    // An MSM routine in Task1 that calls the library's API.
    CPOU_BASE* motion = fnNewPou(tree.m_hTask[1], CProjectTreeCommands::ID_NEW_MSM, QStringLiteral("Motion"));
    ASSERT_NE(motion, nullptr);
    auto* motionFrame = dynamic_cast<CPouFrame*>(motion->fnGetFrame());
    ASSERT_NE(motionFrame, nullptr);
    {
        ColorEditWnd* ed = motionFrame->fnGetEditor();
        ed->setFocus();
        QTest::keyClicks(ed->viewport(), QStringLiteral(" CALL_API LIB:FN(Level,DV21)"));
        QTest::keyClick(ed->viewport(), Qt::Key_Return);
        QTest::keyClicks(ed->viewport(), QStringLiteral(" P_LD MV0.0"));
        motion->fnPullTextFromEditor();
    }

    // A Structured Text program beside the tasks' programs. The tree's menus leave Structured
    // Text out; its command still makes one.
    CPOU_BASE* scale = fnNewPou(tree.m_hPrg, CProjectTreeCommands::ID_NEW_ST, QStringLiteral("Scale"), false);
    ASSERT_NE(scale, nullptr);
    if (auto* stFrame = dynamic_cast<CPouFrame*>(scale->fnGetFrame())) {
        ColorEditWnd* ed = stFrame->fnGetEditor();
        ed->setFocus();
        QTest::keyClicks(ed->viewport(), QStringLiteral("Level := Level + 1;"));
        scale->fnPullTextFromEditor();
    }

    // Build, download, run.
    const COutputList* out = fnFrame().fnGetOutputList();
    fnCommand(ID_COMPILE);
    ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile()) << out->fnCopyText().toStdString();
    // The drive on the desk: Task1 runs the code of its two programs; a step of the held task goes
    // from the call to the next line of Motion; timer T3's current value (word 6 of the timer
    // area) moves while the program runs.
    const int callCode = fnCodeOf(motion, 0);
    const int nextCode = fnCodeOf(motion, 1);
    ASSERT_GE(callCode, 0);
    ASSERT_GT(nextCode, callCode);
    const auto [task1First, task1Last] = fnCodeRange({conveyor, motion});
    ASSERT_LE(task1First, callCode);
    ASSERT_GE(task1Last, nextCode);
    ASSERT_TRUE(fnStartSim(
        {QStringLiteral("--burn-delay"), QStringLiteral("0"), QStringLiteral("--live"), QStringLiteral("6:6"),
         QStringLiteral("--task-code"), QStringLiteral("1=%1-%2").arg(task1First).arg(task1Last),
         QStringLiteral("--step-path"), QStringLiteral("1=%1,%2").arg(callCode).arg(nextCode)}));
    {
        CModalScript script;
        script.m_bPassProgress = true;
        fnCommand(ID_DOWNLOAD);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(out->fnGetLine(out->fnGetCount() - 1), fnUiString(62093, "Download completely."))
        << out->fnCopyText().toStdString();
    ASSERT_TRUE(fnOnline());
    fnCommand(ID_RUN_STOP);
    CToolbarStatus* status = CToolbarStatus::stFnGetInstance();
    ASSERT_TRUE(status->fnIsMonitoring());

    // Online monitoring: the ladder window, with its monitoring on, shows the timer counting. The
    // run switched the monitoring on; its command switches it off and on again.
    fnActivate(ladder);
    v->setFocus();
    fnFrame().fnUpdateCommands();
    ASSERT_TRUE(fnAction(ID_LADDER_MONITOR)->isChecked());
    fnCommand(ID_LADDER_MONITOR);
    fnFrame().fnUpdateCommands();
    EXPECT_FALSE(fnAction(ID_LADDER_MONITOR)->isChecked());
    EXPECT_FALSE(status->fnIsPolling());
    fnCommand(ID_LADDER_MONITOR);
    fnFrame().fnUpdateCommands();
    ASSERT_TRUE(fnAction(ID_LADDER_MONITOR)->isChecked());
    ASSERT_TRUE(status->fnIsPolling());
    v->viewport()->repaint();
    const QString timerKey = fnLadderLiveKey(QStringLiteral("T3"), "DINT");
    auto timerValue = [&]() -> std::optional<int64_t> {
        const auto values = v->fnLiveSlot().fnCopyValues();
        const auto it = values.find(timerKey);
        return it == values.end() ? std::nullopt : std::optional<int64_t>(it->second);
    };
    ASSERT_TRUE(fnWaitUntil([&] { return timerValue().has_value(); }));
    const int64_t firstTimer = *timerValue();
    ASSERT_TRUE(fnWaitUntil([&] { return timerValue() && *timerValue() != firstTimer; }));
    // The view paints the value it holds above the timer's operand (a moment without a new value
    // between the picture and the look).
    QStringList painted;
    EXPECT_TRUE(fnWaitUntil([&] {
        painted = fnPaintedTexts(v);
        const std::optional<int64_t> now = timerValue();
        return now && *now != firstTimer && painted.contains(QStringLiteral("K%1").arg(*now & 0x7FFF));
    })) << painted.join(QLatin1Char(',')).toStdString();
    v->viewport()->repaint();
    fnProductShot(ladder, QStringLiteral("journey-2-timer-counting"));

    // A breakpoint on the call in Motion: Task1 holds there and Motion's window shows the PC line.
    fnActivate(motionFrame);
    ColorEditWnd* motionEd = motionFrame->fnGetEditor();
    fnToggleBreakpointAt(motionEd, 0);
    ASSERT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), motion);
    ASSERT_EQ(CPOU_BASE::stFnGetCurrentDebugLine(), 0);
    auto execLine = [&] { return motionEd->fnModel().fnGetExecLine(); };
    ASSERT_TRUE(fnWaitUntil([&] { return status->m_taskHeld[1].load() && execLine() == 0; })) << execLine();
    CDockCpuReg* regs = fnRegs();
    EXPECT_EQ(regs->fnGetTaskList()->currentIndex(), 1);
    const auto pcText = [](int code) {
        return QString::asprintf("0x%04hX", static_cast<std::uint16_t>(code));
    };
    EXPECT_EQ(regs->fnGetModel().fnText(CPU_PC), pcText(callCode));
    regs->fnUpdateCommands();
    ASSERT_NE(fnHoldButton(1), nullptr);
    EXPECT_TRUE(fnHoldButton(1)->isChecked());
    EXPECT_FALSE(status->m_taskHeld[0].load());
    fnProductShot(&fnFrame(), QStringLiteral("journey-2-breakpoint-held"));
    // One step: the PC and the line go on to the next line.
    fnCommand(ID_SINGLE_STEP);
    EXPECT_EQ(execLine(), 1);
    EXPECT_EQ(regs->fnGetModel().fnText(CPU_PC), pcText(nextCode));
    // The breakpoint off and the task released: it runs on.
    fnToggleBreakpointAt(motionEd, 0);
    EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), nullptr);
    regs->fnUpdateCommands();
    ASSERT_TRUE(fnHoldButton(1)->isEnabled());
    fnHoldButton(1)->trigger();
    EXPECT_TRUE(fnWaitUntil([&] {
        regs->fnUpdateCommands();
        return !status->m_taskHeld[1].load() && !fnHoldButton(1)->isChecked();
    }));
    {
        std::uint16_t block[CToolbarStatus::kMonitorBlockWords] = {};
        ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnReadMonitorBlock(1, block));
        EXPECT_EQ(block[28] & 4, 0);
        EXPECT_EQ(block[27] & 1, 1);
    }
    fnShotsInThreeLanguages(QStringLiteral("journey-2-running"));

    // The drive's program is the project's.
    {
        CModalScript script;
        script.m_bPassProgress = true;
        script.fnAnswer(QMessageBox::Ok);
        fnCommand(ID_COMPARE);
        EXPECT_EQ(script.m_messages, QStringList{QStringLiteral("Match.")});
    }
    fnCommand(ID_RUN_STOP);
    fnCommand(ID_ONLINE);

    // Saved, closed and opened again: the same project.
    const QString path = m_profile.filePath(QStringLiteral("Line1.qpf"));
    {
        CModalScript script;
        script.fnChooseFile(path);
        ASSERT_EQ(m_app->fnSaveProjectAs(), S_OK);
    }
    const QString expected = fnStoredContent(*m_app->fnGetProject());
    m_app->fnOnCloseProject();
    ASSERT_EQ(m_app->fnGetProject(), nullptr);
    {
        // Its library is the one on disk: no conflict to report.
        CModalScript script;
        ASSERT_TRUE(m_app->fnOpenProject(m_profile.path(), QStringLiteral("Line1.qpf"), false))
            << m_app->fnGetLastOpenError().toStdString();
        EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString()
                                                   << int(m_app->fnGetProject()->fnGetLibConflictFlag(0))
                                                   << int(m_app->fnGetProject()->fnGetLibConflictFlag(1));
    }
    EXPECT_EQ(fnStoredContent(*m_app->fnGetProject()), expected);
    fnShotsInThreeLanguages(QStringLiteral("journey-3-reopened"));
}
