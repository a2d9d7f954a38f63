// The ladder editor inside the whole application: the main window's ladder and MSM toolbars (the
// window activated last decides which show; the ladder buttons follow the view's rules and act on
// it), and the input assistant after a change of the device's memory partition.

#include "foundation/UiText.h"
#include "app/tests/FrameTestSupport.h"

#include "assembler/ZqMP.h"
#include "foundation/StringListMap.h"
#include "ladc/tests/LadText.h"
#include "ui/FrameCommands.h"

#include "ui/DocTemplate.h"
#include "editors/ladder/LadderAssist.h"
#include "editors/ladder/widget/DockLadder.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "foundation/tests/WaitFor.h"
#include "model/DevAddr.h"
#include "model/RelayOper.h"
#include "pou/PouBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QToolBar>

namespace {

class LadderMainWindow : public FrameTest {
protected:
    // The application as its main starts it: the editors first, then the frame.
    void fnStartWithEditors() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        fnInstallLadderPouEditor(m_app->fnGetDocTemplate(DOC_POU_LD));
        ASSERT_TRUE(m_app->InitInstance({}, {false, true}));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        fnFrame().resize(1400, 900);
    }
    QToolBar* bar(int id) { return fnFrame().fnGetToolBar(id); }
    bool shown(int id) { return !bar(id)->isHidden(); }
    QStringList names(int id) {
        QStringList out;
        for (QAction* a : bar(id)->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        return out;
    }
    QAction* button(int bar, int id) {
        return this->bar(bar)->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
    }
    QMdiSubWindow* open(int docType, CPOU_BASE* pou) {
        QMdiSubWindow* w = m_app->fnGetDocTemplate(docType)->fnOpenDocument(fnFrame().fnGetMdiArea(), pou);
        if (w)
            fnFrame().fnGetMdiArea()->setActiveSubWindow(w);
        return w;
    }
};

TEST_F(LadderMainWindow, ALadderWindowShowsTheLadderToolbarsAndATextWindowTheMsmOne) {
    fnStartWithEditors();
    fnNewProject();
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* ld = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Lad1"), CPOU_BASE::LANG_LD,
                                 CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    CPOU_BASE* msm = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Msm1"), CPOU_BASE::LANG_MSM,
                                  CPOU_BASE::LANG_MSM, true, nullptr, nullptr);
    ASSERT_TRUE(ld && msm);

    QMdiSubWindow* ldWin = open(DOC_POU_LD, ld);
    ASSERT_NE(ldWin, nullptr);
    auto* view = ldWin->findChild<CPouViewLD*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(fnWaitUntil([&] { return shown(CMainFrame::TB_LADDER); }));
    EXPECT_TRUE(shown(CMainFrame::TB_LADDER_DEVICE));
    EXPECT_FALSE(shown(CMainFrame::TB_MSM));
    EXPECT_EQ(
        names(CMainFrame::TB_LADDER).join(u' '),
        QStringLiteral("cmd32864 cmd32865 cmd32866 cmd32867 cmd32868 cmd33024 | cmd32975 cmd32976 cmd32902 | "
                       "cmd33006 cmd33012 cmd33014 | cmd33020 cmd33397 cmd33399 cmd33400"));
    EXPECT_EQ(
        names(CMainFrame::TB_LADDER_DEVICE).join(u' '),
        QStringLiteral("cmd33443 cmd33444 cmd33445 cmd33446 | cmd33418 cmd33419 cmd32917 | cmd32919 cmd32920 "
                       "cmd33767 cmd33768"));
    // The buttons follow the view's rules: on an empty cell the element commands are enabled, the
    // contact kinds not; symbols are shown and ticked; the smallest style cannot zoom out.
    view->fnModel().fnSetCursor(0, 0);
    const struct {
        int bar, id;
        bool enabled, checked;
    } states[] = {{CMainFrame::TB_LADDER, ID_LD_LD, true, false},
                  {CMainFrame::TB_LADDER, ID_LD_TRIGGER, true, false},
                  {CMainFrame::TB_LADDER_DEVICE, ID_LD_KIND_LD, false, false},
                  {CMainFrame::TB_LADDER_DEVICE, ID_LD_SHOW_SYMBOL, true, true},
                  {CMainFrame::TB_LADDER_DEVICE, ID_LD_SHOW_BOTH, true, false},
                  {CMainFrame::TB_LADDER_DEVICE, ID_LD_ZOOM_IN, true, false},
                  {CMainFrame::TB_LADDER_DEVICE, ID_LD_DETAIL_DOWN, false, false}};
    view->fnSetStyle(0);
    view->fnUpdateToolBarStates();
    for (const auto& s : states) {
        QAction* a = button(s.bar, s.id);
        ASSERT_NE(a, nullptr) << s.id;
        EXPECT_EQ(a->isEnabled(), s.enabled) << s.id;
        EXPECT_EQ(a->isChecked(), s.checked) << s.id;
    }
    EXPECT_FALSE(button(CMainFrame::TB_LADDER_DEVICE, ID_LD_ZOOM_OUT)->isEnabled());
    // A button acts on the view: zoom in, then symbol names off.
    button(CMainFrame::TB_LADDER_DEVICE, ID_LD_ZOOM_IN)->trigger();
    EXPECT_EQ(view->fnGetStyle(), 1);
    EXPECT_TRUE(button(CMainFrame::TB_LADDER_DEVICE, ID_LD_ZOOM_OUT)->isEnabled());
    button(CMainFrame::TB_LADDER_DEVICE, ID_LD_SHOW_SYMBOL)->trigger();
    EXPECT_FALSE(view->fnIsShowSymbol());
    EXPECT_FALSE(button(CMainFrame::TB_LADDER_DEVICE, ID_LD_SHOW_SYMBOL)->isChecked());
    // While the program monitors, the element buttons are disabled at the next cursor report.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_FALSE(button(CMainFrame::TB_LADDER, ID_LD_LD)->isEnabled());
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_TRUE(button(CMainFrame::TB_LADDER, ID_LD_LD)->isEnabled());
    fnSaveFrameShot(&fnFrame(), QStringLiteral("ladder-toolbars"));

    // The MSM window: the MSM toolbar in place of the ladder's.
    QMdiSubWindow* msmWin = open(DOC_POU_IL, msm);
    ASSERT_NE(msmWin, nullptr);
    ASSERT_TRUE(fnWaitUntil([&] { return shown(CMainFrame::TB_MSM); }));
    EXPECT_FALSE(shown(CMainFrame::TB_LADDER));
    EXPECT_FALSE(shown(CMainFrame::TB_LADDER_DEVICE));
    EXPECT_EQ(names(CMainFrame::TB_MSM).join(u' '),
              QStringLiteral("cmd33519 cmd33520 | cmd57635 cmd57634 cmd57637 | cmd57643 cmd57644"));
    // Its undo button acts on the text window: the typed character goes again.
    auto* editor = msmWin->findChild<ColorEditWnd*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    const QString before = editor->fnModel().fnGetCaretLineText();
    QTest::keyClicks(editor, QStringLiteral("7"));
    ASSERT_EQ(editor->fnModel().fnGetCaretLineText(), before + QStringLiteral("7"));
    fnSaveFrameShot(&fnFrame(), QStringLiteral("msm-toolbar"));
    bar(CMainFrame::TB_MSM)->findChild<QAction*>(QStringLiteral("cmd57643"))->trigger();
    EXPECT_EQ(editor->fnModel().fnGetCaretLineText(), before);

    // And back.
    fnFrame().fnGetMdiArea()->setActiveSubWindow(ldWin);
    ASSERT_TRUE(fnWaitUntil([&] { return shown(CMainFrame::TB_LADDER); }));
    EXPECT_TRUE(shown(CMainFrame::TB_LADDER_DEVICE));
    EXPECT_FALSE(shown(CMainFrame::TB_MSM));
}

TEST_F(LadderMainWindow, TheInputAssistantShowsTheNewTimerRangeOnceTheMemoryPartitionSheetIsClosedWithOk) {
    fnStartWithEditors();
    CDockLadder* pane = fnInstallLadderAssistPane(&fnFrame());
    ASSERT_NE(pane, nullptr);
    fnNewProject();
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* ld = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Lad1"), CPOU_BASE::LANG_LD,
                                 CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    ASSERT_NE(open(DOC_POU_LD, ld), nullptr);
    // The timer row of the palettes.
    const int oldRow = fnGetLdCurElem().nRow;
    fnGetLdCurElem().nRow = 5;
    pane->fnGetAssist()->fnShowElementHint();
    auto* prompt = pane->findChild<QLabel*>(QStringLiteral("1151"));
    ASSERT_NE(prompt, nullptr);
    CRelayInfo* timers = fnDevice()->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_T);
    ASSERT_TRUE(timers && timers->fnFindBound(0));
    const int end = timers->fnFindBound(0)->nEnd;
    ASSERT_GT(end, 10);
    EXPECT_EQ(prompt->text(), QStringLiteral("T0~T%1:").arg(end));
    // Fewer timers: the sheet shows them, and OK refreshes the prompt; Cancel would not.
    ASSERT_TRUE(timers->fnSetBound(0, 0, end - 10));
    {
        CModalScript script;
        script.fnThen([](QWidget* w) {
            if (auto* box = w->findChild<QDialogButtonBox*>())
                QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        fnFrame().fnRunMemoryPartition(*fnDevice());
        EXPECT_EQ(script.fnPending(), 0);
    }
    EXPECT_EQ(prompt->text(), QStringLiteral("T0~T%1:").arg(end));
    {
        CModalScript script;
        script.fnClickOk();
        fnFrame().fnRunMemoryPartition(*fnDevice());
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(u'|').toStdString();
    }
    EXPECT_EQ(timers->fnFindBound(0)->nEnd, end - 10);
    EXPECT_EQ(prompt->text(), QStringLiteral("T0~T%1:").arg(end - 10));
    fnGetLdCurElem().nRow = oldRow;
}

} // namespace

namespace {

// The cursor text has a pane of its own: the frame's tick rewrites the run pane, not it.
TEST_F(LadderMainWindow, TheCursorTextKeepsItsOwnStatusPane) {
    fnStartWithEditors();
    fnNewProject();
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* ld = tm->fnNewPou(CPOU_BASE::KIND_PROGRAM, QStringLiteral("Lad1"), CPOU_BASE::LANG_LD,
                                 CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    ASSERT_NE(ld, nullptr);
    QMdiSubWindow* w = open(DOC_POU_LD, ld);
    ASSERT_NE(w, nullptr);
    auto* view = w->findChild<CPouViewLD*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    // The cursor text in the active language.
    const QString text =
        fnUiString(62022, "Row:%1,Col:%2 [%3]").arg(QStringLiteral("0"), QStringLiteral("2"), QString());
    EXPECT_EQ(fnStatus(CMainFrame::kStatusCursor), text);
    // Offline the frame's update blanks the run pane; the cursor text stays.
    fnFrame().fnUpdateCommands();
    EXPECT_EQ(fnStatus(CMainFrame::kStatusRun), QString());
    EXPECT_EQ(fnStatus(CMainFrame::kStatusCursor), text);
    fnSaveFrameShot(&fnFrame(), QStringLiteral("ladder_cursor_status"));
}

// A build whose program refuses lines that came from a ladder (launch and jump targets that
// neither the ladder nor the program define): the build opens the ladder at the row of the first
// refused line, and a double click on each message leads to the ladder's row, or into the macro
// the row calls at the refused line of its body.
TEST_F(LadderMainWindow, ARefusedLineOfALadderLeadsToItsRowOrItsMacroLine) {
    fnStartWithEditors();
    fnNewProject();
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    auto* tm = static_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr());
    CPOU_BASE* ld = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Conveyor"), CPOU_BASE::LANG_LD,
                                 CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    ASSERT_NE(ld, nullptr);
    CPOU_BASE* macro = ld->fnAddLadMacro(QStringLiteral("Feed"), QString());
    ASSERT_NE(macro, nullptr);
    macro->fnSetMsmText({QStringLiteral(" LACCW 1"), QStringLiteral(" SALW DV3"),
                         QStringLiteral(" P_JMP $Elsewhere:L1,ALWS")});
    const int name =
        ld->fnGetLadder()->fnGetStringMap()->fnAddString(QStringLiteral("Feed"), 0, -1, 1, false);
    const int trigger = ld->fnAddTrigger(1, QStringLiteral("Ghost"), 3, false);
    ASSERT_GE(trigger, 0);
    fnFillLadder(*ld->fnGetLadder(), QStringLiteral("X0.0 (Y0.0)\n"
                                                    "X0.1 (Y0.1)\n"
                                                    "X0.2 /X0.3 (Y0.2)\n"
                                                    "X0.3 [TRIGGER:%1\n"
                                                    "X0.4 (Y0.4)\n"
                                                    "X0.5 [MACRO:%2")
                                         .arg(trigger)
                                         .arg(name));
    ASSERT_NO_FATAL_FAILURE(fnBuildThatFails());
    COutputList* out = fnFrame().fnGetOutputList();
    auto ladderWindow = [&]() -> CPouViewLD* {
        auto* w = dynamic_cast<QMdiSubWindow*>(ld->fnGetFrame());
        return w && fnFrame().fnGetMdiArea()->activeSubWindow() == w ? w->findChild<CPouViewLD*>() : nullptr;
    };
    // The failed build shows its first refused line: the launch on row 3.
    CPouViewLD* view = ladderWindow();
    ASSERT_NE(view, nullptr) << out->fnCopyText().toStdString();
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 3);
    fnSaveFrameShot(&fnFrame(), QStringLiteral("ladder_refused_line"));

    auto rowOf = [&](const QString& target) {
        for (int r = 0; r < out->fnGetCount(); ++r)
            if (out->fnGetLine(r).contains(target))
                return r;
        return -1;
    };
    auto closeAll = [&] {
        fnFrame().fnGetMdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    closeAll();
    const int inMacro = rowOf(QStringLiteral("(Elsewhere:L1)"));
    ASSERT_GE(inMacro, 0) << out->fnCopyText().toStdString();
    fnDoubleClickBuildLine(inMacro);
    auto* macroFrame = dynamic_cast<CPouFrame*>(macro->fnGetFrame());
    ASSERT_NE(macroFrame, nullptr) << out->fnGetLine(inMacro).toStdString();
    EXPECT_EQ(fnFrame().fnGetMdiArea()->activeSubWindow(), macroFrame);
    EXPECT_EQ(macroFrame->fnGetEditor()->fnModel().fnGetCaretLine(), 2);
    EXPECT_EQ(macroFrame->fnGetEditor()->fnModel().fnGetSelText().simplified(),
              QStringLiteral("P_JMP $Elsewhere:L1,ALWS"));

    closeAll();
    const int onRow = rowOf(QStringLiteral("(Ghost)"));
    ASSERT_GE(onRow, 0) << out->fnCopyText().toStdString();
    fnDoubleClickBuildLine(onRow);
    view = ladderWindow();
    ASSERT_NE(view, nullptr) << out->fnGetLine(onRow).toStdString();
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 3);
    EXPECT_EQ(view->fnModel().fnGetCurOff(), 0);
}

} // namespace
