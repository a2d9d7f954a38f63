// The monitor and CPU register panes in the whole application against the drive simulator: watch
// rows that change while the program runs, a value written from the set-value column, the
// add-watch dialog, and a task held at its breakpoint and stepped with its PC line following.

#include "foundation/UiText.h"
#include "monitor/widget/DlgMonitorAdd.h"
#include "monitor/widget/DockCpuReg.h"
#include "monitor/widget/DockMonitor.h"

#include "ui/DocTemplate.h"
#include "app/tests/FrameTestSupport.h"
#include "app/tests/LoopGaps.h"
#include "assembler/ZqMP.h"
#include "editors/text/ColorEditModel.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "foundation/Clock.h"
#include "foundation/tests/WaitFor.h"
#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"
#include "model/DevAddr.h"
#include "monitor/WatchCycle.h"
#include "monitor/WatchRows.h"
#include "pou/MsmCallText.h"
#include "pou/PouBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/BuildSample.h"

#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QMessageBox>
#include <cstdlib>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QTableWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A pane is pictured floating at a size that shows its columns.
void fnSaveShot(QWidget* w, const QString& name, QSize size = QSize(760, 300)) {
    if (auto* dock = qobject_cast<QDockWidget*>(w->parentWidget())) {
        dock->setFloating(true);
        dock->resize(size);
        EXPECT_TRUE(fnWaitUntil([dock, size] { return dock->size() == size; }));
        QCoreApplication::processEvents();
    }
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/monitor");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class DebugPanesTest : public FrameTest {
protected:
    CMainFrame& fnStartWithPanes() {
        CMainFrame& frame = fnStart();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        fnInstallDebugPanes(*m_app);
        frame.fnGetPane(CMainFrame::PANE_MONITOR)->show();
        frame.fnGetPane(CMainFrame::PANE_CPU_REG)->show();
        return frame;
    }
    CDockMonitor* fnMonitor() {
        return qobject_cast<CDockMonitor*>(fnFrame().fnGetPane(CMainFrame::PANE_MONITOR)->widget());
    }
    CDockCpuReg* fnRegs() {
        return qobject_cast<CDockCpuReg*>(fnFrame().fnGetPane(CMainFrame::PANE_CPU_REG)->widget());
    }
    QString fnCell(int row, int column) {
        QTableWidgetItem* c = fnMonitor()->fnGetGrid()->item(row, column);
        return c ? c->text() : QString();
    }

    // A new project whose task 0 counts in a POU of four lines, built, downloaded into a drive whose
    // steps of task 0 visit lines 2, 3 and 4 in turn (more of the simulator's options in simArgs),
    // the program running and task 0 held at the breakpoint on line 1, its line shown.
    void fnHoldTaskAtItsBreakpoint(const QStringList& simArgs = {}) {
        fnNewProject();
        CDeviceBase* d = fnDevice();
        CTaskMgrBase* tm = buildsample::fnTaskMgr(*d);
        buildsample::fnEnsureSpeed(*tm);
        m_pPou = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Count"), CPOU_BASE::LANG_MSM,
                              CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
        buildsample::fnVar(*m_pPou->fnGetVarTable(), QStringLiteral("cnt"), QStringLiteral("INT"));
        m_pPou->fnSetMsmText({QStringLiteral("; counts up while the task runs"),
                              QStringLiteral("LOOP: LACCW cnt"), QStringLiteral(" ADDW 2"),
                              QStringLiteral(" SALW cnt"), QStringLiteral(" JMP_C $LOOP,Z")});
        m_app->fnGetProject()->fnSetNeedCompile(true);
        fnCommand(ID_COMPILE);
        ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile())
            << fnFrame().fnGetOutputList()->fnCopyText().toStdString();
        QStringList path;
        for (int line : {1, 2, 3, 4}) {
            ASSERT_GE(fnCodeOf(line), 0) << line;
            path << QString::number(fnCodeOf(line));
        }
        ASSERT_TRUE(fnStartSim(QStringList{QStringLiteral("--burn-delay"), QStringLiteral("0"),
                                           QStringLiteral("--step-path"),
                                           QStringLiteral("0=") + path.join(QLatin1Char(','))} +
                               simArgs));
        {
            CModalScript script;
            script.m_bPassProgress = true;
            fnCommand(ID_DOWNLOAD);
        }
        ASSERT_TRUE(fnOnline());
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsProgramMatched());
        fnCommand(ID_RUN_STOP);
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());

        // The breakpoint on line 1: the poller finds task 0 held there and the pane shows its line.
        ASSERT_NE(m_pPou->fnSetLineMark(1, QString()), nullptr);
        m_pPou->fnShowLineMarks();
        ASSERT_TRUE(fnWaitUntil([&] { return fnExecLine() == 1; })) << fnExecLine();
    }
    // The code address of a line of the POU, -1 for none.
    int fnCodeOf(int pouLine) {
        CDeviceBase* d = fnDevice();
        const CCodeLineMap& map = fnGetCodeLineMap();
        for (int i = 0; i < map.fnGetCount(); ++i) {
            const stCodeLine e = map.fnGet(i);
            if (e.pPou == m_pPou && e.nLine == pouLine)
                if (const int code = CZqMP::stFnGetInstance()->fnGetLineInfo(i).nCodeAddr; code >= 0)
                    return (d->fnGetAreaBase(DEV_AREA_NONE, false) + code) & 0xFFFF;
        }
        return -1;
    }
    // The line the POU's editor marks as the task's, -1 for none.
    int fnExecLine() {
        for (IPouFrame* v : m_pPou->fnGetViews())
            if (auto* f = dynamic_cast<CPouFrame*>(v); f && f->fnGetEditor())
                return f->fnGetEditor()->fnModel().fnGetExecLine();
        return -2;
    }

    CPOU_BASE* m_pPou = nullptr;
};

TEST_F(DebugPanesTest, WatchRowsChangeWhileTheProgramRunsAndAValueIsWritten) {
    // DV20 counts the program's run time.
    ASSERT_TRUE(fnStartSim({QStringLiteral("--live"), QStringLiteral("1:20")}));
    CMainFrame& frame = fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);

    // One row through the add-watch dialog (typed in lower case), two from an editor's entry.
    {
        CModalScript script;
        script.fnThen([](QWidget* w) {
            auto* dialog = qobject_cast<CDlgMonitorAdd*>(w);
            ASSERT_NE(dialog, nullptr);
            auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("1027"));
            QTest::keyClicks(address, QStringLiteral("dv20"));
            EXPECT_EQ(address->text(), QStringLiteral("DV20"));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("1111")),
                             QStringLiteral("run time"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        });
        pane->fnRunAddCommand();
        EXPECT_EQ(script.fnPending(), 0);
    }
    EXPECT_EQ(
        fnAddWatchVariable(QStringLiteral("set"), QStringLiteral("DV30"), QStringLiteral("ARRAY [2] OF INT")),
        2);
    const std::vector<MonitorItem>& items = m_app->fnGetProject()->fnGetWatchList().fnItems();
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(pane->fnGetGrid()->rowCount(), 3);
    EXPECT_EQ(fnCell(0, CDockMonitor::COL_COMMENT), QStringLiteral("run time"));
    EXPECT_EQ(fnCell(1, CDockMonitor::COL_COMMENT), QStringLiteral("set[0]"));
    EXPECT_EQ(fnCell(2, CDockMonitor::COL_ADDRESS), QStringLiteral("DV31"));
    EXPECT_EQ(fnCell(0, CDockMonitor::COL_TYPE), QStringLiteral("INT"));
    EXPECT_TRUE(fnCell(0, CDockMonitor::COL_LOCATION).startsWith(QStringLiteral("0x0000")));

    // Online with the program running: the poller's watch cycle fills the value column.
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    fnCommand(ID_RUN_STOP);
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    EXPECT_TRUE(CToolbarStatus::stFnGetInstance()->m_bWatch);
    // The cycle reads the rows the grid shows: all three once it has room and is at the top.
    frame.resize(1200, 900);
    fnFrame().resizeDocks({fnFrame().fnGetPane(CMainFrame::PANE_MONITOR)}, {400}, Qt::Vertical);
    pane->fnGetGrid()->scrollToTop();
    ASSERT_TRUE(fnWaitUntil([&] { return CWatchCycle::stFnGetInstance().fnGetRows().size() == 3u; }));
    ASSERT_TRUE(fnWaitUntil([&] { return !fnCell(0, CDockMonitor::COL_VALUE).isEmpty(); }));
    const QString first = fnCell(0, CDockMonitor::COL_VALUE);
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) != first; }));
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(1, CDockMonitor::COL_VALUE) == QStringLiteral("0"); }))
        << fnCell(1, CDockMonitor::COL_VALUE).toStdString();

    // "0x10" typed into the set-value column writes 16.
    QTableWidgetItem* set = pane->fnGetGrid()->item(1, CDockMonitor::COL_SET);
    set->setText(QStringLiteral("0x10"));
    EXPECT_EQ(set->text(), QStringLiteral("16"));
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(1, CDockMonitor::COL_VALUE) == QStringLiteral("16"); }));
    // 50000 is refused with string 177 and nothing is written. The pane fills its grid again
    // while the message is open (the list changed meanwhile): the refused cell is cleared and no
    // other cell is touched.
    {
        CModalScript script;
        script.fnThen([&script](QWidget* w) {
            fnWatchListChanged();
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            script.m_messages << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        pane->fnGetGrid()->item(2, CDockMonitor::COL_SET)->setText(QStringLiteral("50000"));
        // The refusal says why: the value and the type's range.
        ASSERT_EQ(script.m_messages.size(), 1);
        EXPECT_TRUE(script.m_messages[0].startsWith(fnLoadString(177))) << script.m_messages[0].toStdString();
        EXPECT_TRUE(script.m_messages[0].contains(QStringLiteral("50000")))
            << script.m_messages[0].toStdString();
        std::uint16_t w = 1;
        ASSERT_TRUE(
            fnDevice()->fnGetCmdSet()->fnReadDevValue(QStringLiteral("DV31"), &w, QString(), nullptr, 1));
        EXPECT_EQ(w, 0);
        ASSERT_EQ(pane->fnGetGrid()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(fnCell(row, CDockMonitor::COL_COMMENT), items[static_cast<std::size_t>(row)].strComment)
                << row;
            EXPECT_EQ(fnCell(row, CDockMonitor::COL_ADDRESS), items[static_cast<std::size_t>(row)].strAddress)
                << row;
            EXPECT_EQ(fnCell(row, CDockMonitor::COL_TYPE), QStringLiteral("INT")) << row;
            EXPECT_TRUE(fnCell(row, CDockMonitor::COL_SET).isEmpty()) << row;
        }
    }
    // The HEX box shows the row in hexadecimal.
    QTableWidgetItem* hex = pane->fnGetGrid()->item(1, CDockMonitor::COL_HEX);
    hex->setCheckState(Qt::Checked);
    EXPECT_EQ(items[1].nDecimal, 0);
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(1, CDockMonitor::COL_VALUE) == QStringLiteral("0x0010"); }));
    fnSaveShot(pane, QStringLiteral("watch-pane-online"));

    // The context menu: hex<->dec over the selection, the selection onto the clipboard. (The
    // picture moved the pane: its rows are read again first.)
    ASSERT_TRUE(fnWaitUntil([&] { return fnCell(1, CDockMonitor::COL_VALUE) == QStringLiteral("0x0010"); }));
    pane->fnGetGrid()->clearSelection();
    pane->fnGetGrid()->selectRow(1);
    pane->fnToggleHexOfSelection();
    EXPECT_EQ(items[1].nDecimal, 1);
    EXPECT_EQ(fnCell(1, CDockMonitor::COL_VALUE), QStringLiteral("16"));
    pane->fnCopySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("16\tset[0]\tDV30\tINT\t") +
                                                        fnCell(1, CDockMonitor::COL_LOCATION) +
                                                        QStringLiteral("\r\n"));

    // Deleting a row while the poller reads leaves the others showing.
    pane->fnGetGrid()->selectRow(2);
    pane->fnDeleteSelected();
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(pane->fnGetGrid()->rowCount(), 2);
    fnCommand(ID_RUN_STOP);
}

// What is typed into a BOOL row's set-value cell reaches the drive only when it is a BOOL value:
// OFF clears the bit, a typo is refused with the text and the values the row takes, and an
// emptied cell writes nothing. The value column shows what the drive holds.
TEST_F(DebugPanesTest, TypedBoolValuesReachTheDriveOnlyAsTheyWereMeant) {
    ASSERT_TRUE(fnStartSim());
    fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("lamp"), QStringLiteral("DV7.3"), QStringLiteral("BOOL")), 1);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    CDriveCmdSet* pCmd = fnDevice()->fnGetCmdSet();
    auto word = [pCmd] {
        std::uint16_t w = 0xFFFF;
        EXPECT_TRUE(pCmd->fnReadDevValue(QStringLiteral("DV7"), &w, QString(), nullptr, 1));
        return w;
    };
    QTableWidget* grid = pane->fnGetGrid();
    // Types into the set-value cell as the user does: the editor opens, the text replaces what
    // was there, Enter ends the edit.
    auto type = [grid](const QString& text) {
        QTableWidgetItem* cell = grid->item(0, CDockMonitor::COL_SET);
        grid->setCurrentItem(cell);
        grid->editItem(cell);
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(
            fnWaitUntil([&] { return (editor = grid->viewport()->findChild<QLineEdit*>()) != nullptr; }));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        const QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the edit and closes the editor after the key.
        ASSERT_TRUE(fnWaitUntil([&open] { return open.isNull(); }));
    };
    type(QStringLiteral("on"));
    EXPECT_EQ(word(), 0x0008);
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("TRUE"); }));
    type(QStringLiteral("OFF"));
    EXPECT_EQ(word(), 0x0000);
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("FALSE"); }));
    // A typo is refused and says what the row takes.
    {
        CModalScript script;
        script.fnThen([&script](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            script.m_messages << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        type(QStringLiteral("fasle"));
        ASSERT_EQ(script.m_messages.size(), 1);
        EXPECT_TRUE(script.m_messages[0].startsWith(fnLoadString(177))) << script.m_messages[0].toStdString();
        EXPECT_TRUE(script.m_messages[0].contains(QStringLiteral("FASLE")));
        EXPECT_TRUE(script.m_messages[0].contains(QStringLiteral("BOOL")));
        EXPECT_TRUE(fnCell(0, CDockMonitor::COL_SET).isEmpty());
    }
    EXPECT_EQ(word(), 0x0000);
    // An emptied cell writes nothing and asks nothing.
    type(QStringLiteral("0"));
    ASSERT_EQ(word(), 0x0000);
    type(QString());
    EXPECT_EQ(word(), 0x0000);
    // The watch cycle rewrites the value cell as it reads: it comes back as the drive holds it.
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("FALSE"); }))
        << fnCell(0, CDockMonitor::COL_VALUE).toStdString();
}

// A display that goes away ends the application through exit(1) while the poller still reads the
// watch rows: the process ends with that status, without a fault from the workers reading what
// the exit has already destroyed. The exit runs in a child process started afresh (a fork of this
// one would inherit the earlier tests' threads).
TEST_F(DebugPanesTest, ALostDisplayWhileWatchingEndsTheProcessWithoutAFault) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!fnStartSim({QStringLiteral("--live"), QStringLiteral("1:20")}))
                std::_Exit(2);
            fnStartWithPanes();
            fnNewProject();
            if (fnAddWatchVariable(QStringLiteral("count"), QStringLiteral("DV20"), QStringLiteral("INT")) !=
                1)
                std::_Exit(3);
            fnCommand(ID_ONLINE);
            fnCommand(ID_RUN_STOP);
            if (!fnOnline() || !fnWaitUntil([&] { return !fnCell(0, CDockMonitor::COL_VALUE).isEmpty(); }))
                std::_Exit(4);
            // The simulator goes with this process; the poller keeps running until the exit.
            m_sim.fnStop();
            // The static object made last is the first an exit destroys: by then no worker may
            // run (any static object it reads might be this one).
            struct stFirstToGo {
                ~stFirstToGo() {
                    if (stThreadSlot::stFnGetSlots()[stThreadSlot::kPollerSlot].fnHasThread())
                        std::_Exit(5);
                }
            };
            static stFirstToGo firstToGo;
            (void)firstToGo;
            // What the platform does when its display connection breaks.
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(DebugPanesTest, AHeldTaskIsSteppedAndItsPcLineFollows) {
    CManualClock clock;
    IClock* pPrevClock = fnSetClock(&clock);
    CMainFrame& frame = fnStartWithPanes();
    fnHoldTaskAtItsBreakpoint();
    ASSERT_FALSE(HasFatalFailure());
    CDeviceBase* d = fnDevice();
    CPOU_BASE* pou = m_pPou;
    auto codeOf = [this](int pouLine) { return fnCodeOf(pouLine); };
    auto execLine = [this] { return fnExecLine(); };
    CDockCpuReg* regs = fnRegs();
    EXPECT_EQ(regs->fnGetTaskList()->currentIndex(), 0);
    EXPECT_TRUE(fnWaitUntil([&] { return CToolbarStatus::stFnGetInstance()->m_taskHeld[0].load(); }));
    // The hold buttons follow the tasks' state: task 0 is held, task 1 runs on.
    auto holdButton = [regs](int id) {
        return regs->fnGetToolBar()->findChild<QAction*>(QString::number(id));
    };
    regs->fnUpdateCommands();
    ASSERT_NE(holdButton(CDockCpuReg::ID_HOLD_FIRST), nullptr);
    EXPECT_TRUE(holdButton(CDockCpuReg::ID_HOLD_FIRST)->isEnabled());
    EXPECT_TRUE(holdButton(CDockCpuReg::ID_HOLD_FIRST)->isChecked());
    EXPECT_FALSE(holdButton(CDockCpuReg::ID_HOLD_FIRST + 1)->isChecked());
    EXPECT_TRUE(regs->fnIsCommandEnabled(CDockCpuReg::ID_STEP));

    // Single step from the frame's menu: the PC goes on and the line with it.
    for (int expected : {2, 3, 4}) {
        fnCommand(ID_SINGLE_STEP);
        EXPECT_EQ(execLine(), expected);
        EXPECT_EQ(regs->fnGetModel().fnText(CPU_PC),
                  QString::asprintf("0x%04hX", static_cast<std::uint16_t>(codeOf(expected))));
    }
    EXPECT_TRUE(frame.fnGetOutputList() != nullptr);
    fnSaveShot(regs, QStringLiteral("cpu-register-pane-stepped"), QSize(520, 520));
    if (QWidget* editor = dynamic_cast<QWidget*>(pou->fnGetFrame()))
        fnSaveShot(editor, QStringLiteral("pc-line-in-editor"));

    // An edited PC is written into the drive, in hexadecimal or decimal; a bad hexadecimal text
    // is reported.
    QTreeWidgetItem* pc = nullptr;
    for (QTreeWidgetItemIterator it(regs->fnGetGrid()); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("PC"))
            pc = *it;
    ASSERT_NE(pc, nullptr);
    for (const char* text : {"0x1234", "4660"}) {
        pc->setText(1, QString::fromLatin1(text));
        std::uint16_t block[30] = {};
        ASSERT_TRUE(d->fnGetCmdSet()->fnReadMonitorBlock(0, block));
        EXPECT_EQ(block[18], 0x1234) << text;
        EXPECT_EQ(pc->text(1), QStringLiteral("0x1234"));
        d->fnGetCmdSet()->fnWriteCpuReg(0, 18, 1, 0);
    }
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::Ok);
        pc->setText(1, QStringLiteral("0XZZ"));
        EXPECT_EQ(script.m_messages,
                  QStringList{fnUiString(61090, "New Value Error: ") + QStringLiteral("PC0XZZ ") +
                              fnUiString(62050, "Not a Correct  Hex Value!")});
    }

    // The frame's go-to-breakpoint brings the marked line back.
    fnCommand(ID_GOTO_BREAKPOINT);

    // With the breakpoint gone, Ctrl+E in the POU's editor lets the held task run on: the hold is
    // released on the drive and the PC line goes.
    pou->fnRemoveLineMark(1);
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->m_taskHeld[0].load());
    auto* frameOfPou = dynamic_cast<CPouFrame*>(pou->fnGetFrame());
    ASSERT_NE(frameOfPou, nullptr);
    ColorEditWnd* editor = frameOfPou->fnGetEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->m_taskHeld[0].load());
    EXPECT_EQ(execLine(), -1);
    std::uint16_t block[CToolbarStatus::kMonitorBlockWords] = {};
    ASSERT_TRUE(d->fnGetCmdSet()->fnReadMonitorBlock(0, block));
    EXPECT_EQ(block[28] & 4, 0);
    fnSetClock(pPrevClock);
}

} // namespace

// The debug commands wait for the drive off the window's thread: a drive slow to take a single
// step, a step over, a continue's release, the hold button's release or a register's new value
// leaves the window answering with the busy cursor, a second press meanwhile sends nothing, and the
// command ends as it would at once.
TEST_F(DebugPanesTest, TheDebugCommandsKeepTheWindowAnsweringWhileTheDriveIsSlow) {
    enum EPress { SINGLE_STEP, STEP_OVER, CONTINUE, HOLD_BUTTON, REGISTER_WRITE };
    const struct {
        const char* name;
        EPress press;
        // The request the drive answers late, and the command's request that goes out once whatever
        // the user presses meanwhile.
        const char* slow;
        const char* once;
    } cases[] = {
        // Task 0's single step (2) and step over (16) at its control index, each followed by the
        // read of the task's registers (a step is sent once and answered within one try's time).
        {"single step", SINGLE_STEP, "F6046500000A", "F505631C000002"},
        {"step over", STEP_OVER, "F6046500000A", "F505631C000010"},
        // Task 0's release (0xFFFB), after the continue's step or the hold button's register read.
        {"continue", CONTINUE, "F505641C00FFFB", "F505641C00FFFB"},
        {"hold button", HOLD_BUTTON, "F505641C00FFFB", "F505641C00FFFB"},
        // Task 0's PC (word 18 of its registers).
        {"register write", REGISTER_WRITE, "F5056512000012", "F5056512000012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_sim.fnStop();
        CManualClock clock;
        IClock* pPrevClock = fnSetClock(&clock);
        fnStartWithPanes();
        // Within the link's patience, longer than the bound on the window's gaps.
        fnHoldTaskAtItsBreakpoint({QStringLiteral("--fault"), QStringLiteral("slow:1700"),
                                   QStringLiteral("--fault-match"), QString::fromLatin1(c.slow)});
        if (HasFatalFailure()) {
            fnSetClock(pPrevClock);
            return;
        }
        CDockCpuReg* regs = fnRegs();
        ASSERT_TRUE(fnWaitUntil([&] { return CToolbarStatus::stFnGetInstance()->m_taskHeld[0].load(); }));
        // A released task would stop at the breakpoint again.
        if (c.press == CONTINUE || c.press == HOLD_BUTTON)
            m_pPou->fnRemoveLineMark(1);
        QTreeWidgetItem* pc = nullptr;
        for (QTreeWidgetItemIterator it(regs->fnGetGrid()); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("PC"))
                pc = *it;
        ASSERT_NE(pc, nullptr);
        QWidget* holdButton = regs->fnGetToolBar()->widgetForAction(
            regs->fnGetToolBar()->findChild<QAction*>(QString::number(CDockCpuReg::ID_HOLD_FIRST)));
        ASSERT_NE(holdButton, nullptr);
        regs->fnUpdateCommands();
        ColorEditWnd* editor = nullptr;
        if (auto* f = dynamic_cast<CPouFrame*>(m_pPou->fnGetFrame()))
            editor = f->fnGetEditor();
        ASSERT_NE(editor, nullptr);
        // As the user presses it: the frame's keys, Ctrl+E in the POU's editor, the pane's button.
        auto press = [&] {
            switch (c.press) {
            case SINGLE_STEP:
                fnKey(Qt::Key_F11);
                break;
            case STEP_OVER:
                fnKey(Qt::Key_F10);
                break;
            case CONTINUE:
                QTest::keyClick(editor, Qt::Key_E, Qt::ControlModifier);
                break;
            case HOLD_BUTTON:
                QTest::mouseClick(holdButton, Qt::LeftButton);
                break;
            case REGISTER_WRITE:
                pc->setText(1, QStringLiteral("0x12"));
                break;
            }
        };
        const auto fnSent = [&] {
            const QStringList requests = m_sim.fnLog(QStringLiteral("REQ"));
            return std::count_if(requests.begin(), requests.end(), [&](const QString& r) {
                return r.mid(2).startsWith(QLatin1String(c.once), Qt::CaseInsensitive);
            });
        };
        CModalScript script;
        // The user presses again while the drive has the request: the same key or button; at an
        // edited register, a double click on its value, which would open its editor.
        CPressWatch watch([&] { return fnSent() > 0; },
                          [&] {
                              if (c.press == REGISTER_WRITE) {
                                  const QRect at = regs->fnGetGrid()->visualItemRect(pc);
                                  QTest::mouseDClick(regs->fnGetGrid()->viewport(), Qt::LeftButton,
                                                     Qt::NoModifier,
                                                     QPoint(regs->fnGetGrid()->columnViewportPosition(1) + 4,
                                                            at.center().y()));
                              } else {
                                  press();
                              }
                          });
        QElapsedTimer took;
        took.start();
        watch.fnPress(press);
        EXPECT_GE(took.elapsed(), 1600) << "the command did not wait for the drive";
        EXPECT_LT(watch.fnLongestMs(), 1500);
        EXPECT_EQ(watch.fnNotBusy(), 0);
        EXPECT_TRUE(watch.fnPressedAgain());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(fnSent(), 1);
        EXPECT_TRUE(script.m_messages.isEmpty()) << script.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        std::uint16_t block[CToolbarStatus::kMonitorBlockWords] = {};
        ASSERT_TRUE(fnDevice()->fnGetCmdSet()->fnReadMonitorBlock(0, block));
        switch (c.press) {
        case SINGLE_STEP:
        case STEP_OVER:
            EXPECT_EQ(fnExecLine(), 2);
            EXPECT_EQ(block[18], fnCodeOf(2));
            break;
        case CONTINUE:
        case HOLD_BUTTON:
            EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->m_taskHeld[0].load());
            EXPECT_EQ(block[28] & 4, 0);
            break;
        case REGISTER_WRITE:
            EXPECT_EQ(block[18], 0x12);
            EXPECT_EQ(pc->text(1), QStringLiteral("0x0012"));
            for (QLineEdit* e : regs->fnGetGrid()->findChildren<QLineEdit*>())
                EXPECT_FALSE(e->isVisible()) << "an editor opened";
            break;
        }
        EXPECT_TRUE(fnOnline());
        m_app.reset();
        fnSetClock(pPrevClock);
    }
}

// After a refill every column shows its texts in full; the value column keeps its room.
TEST_F(DebugPanesTest, MonitorGridSizesItsColumnsToTheirTextsAfterARefill) {
    fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    QTableWidget* grid = pane->fnGetGrid();
    const QString longComment = QStringLiteral("Conveyor belt speed of the second station, in mm/s");
    auto& items = m_app->fnGetProject()->fnGetWatchList().fnItems();
    items.push_back({longComment, QStringLiteral("DV100"), QStringLiteral("INT")});
    items.push_back({QStringLiteral("raw"), QStringLiteral("DV2000"), QString(), 12345678});
    pane->fnRefillGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    const QFontMetrics metrics(grid->font());
    EXPECT_GE(grid->columnWidth(CDockMonitor::COL_COMMENT), metrics.horizontalAdvance(longComment));
    EXPECT_GE(grid->columnWidth(CDockMonitor::COL_LOCATION),
              metrics.horizontalAdvance(QStringLiteral("12345678")));
    EXPECT_GE(grid->columnWidth(CDockMonitor::COL_VALUE), CDockMonitor::kValueColumnWidth);
    fnSaveShot(pane, QStringLiteral("monitor-columns-fitted"), QSize(900, 300));
}

// Going online shows what the watch rows hold in the drive once, also while its program is
// stopped (the poller's watch cycle reads them only while it runs). Refresh reads them again on a
// worker: the window's thread goes on while the drive answers, and the values come after.
TEST_F(DebugPanesTest, GoingOnlineShowsTheWatchValuesOnceAndRefreshReadsThemOffTheWindow) {
    ASSERT_TRUE(fnStartSim());
    fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("first"), QStringLiteral("DV0"), QStringLiteral("INT")), 1);
    ASSERT_EQ(pane->fnGetGrid()->rowCount(), 1);
    EXPECT_TRUE(fnCell(0, CDockMonitor::COL_VALUE).isEmpty());

    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("0"); }))
        << fnCell(0, CDockMonitor::COL_VALUE).toStdString();

    const MonitorItem row = m_app->fnGetProject()->fnGetWatchList().fnItems().at(0);
    ASSERT_TRUE(WatchRows::fnWriteValue(*fnDevice()->fnGetCmdSet(), row, QStringLiteral("25")));
    QAction* refresh = pane->fnGetToolBar()->findChild<QAction*>(QString::number(CDockMonitor::ID_REFRESH));
    ASSERT_NE(refresh, nullptr);
    // The button as the user finds it once the pane has seen the drive online (its commands
    // follow on a timer).
    pane->fnUpdateCommands();
    ASSERT_TRUE(refresh->isEnabled());
    refresh->trigger();
    EXPECT_EQ(fnCell(0, CDockMonitor::COL_VALUE), QStringLiteral("0"));
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("25"); }))
        << fnCell(0, CDockMonitor::COL_VALUE).toStdString();
}

// Waits for done() delivering only what was posted to this thread (a worker's end, a queued
// notice): the window's timers do not fire meanwhile.
template <typename Done> bool fnWaitForPostedOnly(Done done) {
    QDeadlineTimer deadline(testwait::kBoundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents();
        QThread::msleep(1);
    }
    return true;
}

// The rows a new project gets from an editor are that project's rows: when the pane looks at the
// open project again (its timer), it keeps them, with the value the going-online read showed.
TEST_F(DebugPanesTest, ANewProjectsWatchRowsKeepTheirValuesWhenThePaneLooksAtTheProjectAgain) {
    ASSERT_TRUE(fnStartSim());
    fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);
    // The pane's look at the open project is one of its running timers.
    std::vector<std::unique_ptr<QSignalSpy>> timers;
    for (QTimer* t : pane->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (t->isActive())
            timers.push_back(std::make_unique<QSignalSpy>(t, &QTimer::timeout));
    ASSERT_FALSE(timers.empty());
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("first"), QStringLiteral("DV0"), QStringLiteral("INT")), 1);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_TRUE(fnWaitForPostedOnly([&] {
        return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("0");
    })) << fnCell(0, CDockMonitor::COL_VALUE).toStdString();
    const auto counts = [&timers] {
        std::vector<qsizetype> n;
        for (const auto& spy : timers)
            n.push_back(spy->count());
        return n;
    };
    const std::vector<qsizetype> before = counts();
    ASSERT_TRUE(fnWaitUntil([&] {
        const std::vector<qsizetype> now = counts();
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i] == before[i])
                return false;
        return true;
    }));
    EXPECT_EQ(fnCell(0, CDockMonitor::COL_VALUE), QStringLiteral("0"));
}

// What a watch cycle read is shown only where no later read is shown: a cycle's notice that comes
// after a refresh, or a cycle that did not read the row, leaves the refreshed value standing; a
// cycle that began after the refresh shows what it read.
TEST_F(DebugPanesTest, AWatchCycleNeverShowsAnOlderValueOverANewerOne) {
    ASSERT_TRUE(fnStartSim());
    fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("first"), QStringLiteral("DV0"), QStringLiteral("INT")), 1);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("0"); }));
    CDriveCmdSet* pCmd = fnDevice()->fnGetCmdSet();
    const MonitorItem row = m_app->fnGetProject()->fnGetWatchList().fnItems().at(0);
    CWatchCycle& cycle = CWatchCycle::stFnGetInstance();
    ASSERT_TRUE(fnWaitUntil([&] { return cycle.fnGetRows() == std::vector<MonitorItem>{row}; }));
    QAction* refresh = pane->fnGetToolBar()->findChild<QAction*>(QString::number(CDockMonitor::ID_REFRESH));
    ASSERT_NE(refresh, nullptr);

    // A cycle reads 0; then the drive holds 25 and Refresh shows it.
    cycle.fnRun(*pCmd);
    ASSERT_TRUE(WatchRows::fnWriteValue(*pCmd, row, QStringLiteral("25")));
    pane->fnUpdateCommands();
    ASSERT_TRUE(refresh->isEnabled());
    refresh->trigger();
    ASSERT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("25"); }))
        << fnCell(0, CDockMonitor::COL_VALUE).toStdString();
    // The cycle's notice, late.
    pane->fnCopyWatchValues();
    EXPECT_EQ(fnCell(0, CDockMonitor::COL_VALUE), QStringLiteral("25"));
    // A cycle over no rows has no value for this one.
    cycle.fnSetRows({});
    cycle.fnRun(*pCmd);
    pane->fnCopyWatchValues();
    EXPECT_EQ(fnCell(0, CDockMonitor::COL_VALUE), QStringLiteral("25"));
    // A cycle that begins after the refresh shows what it reads.
    ASSERT_TRUE(WatchRows::fnWriteValue(*pCmd, row, QStringLiteral("30")));
    cycle.fnSetRows({row});
    cycle.fnRun(*pCmd);
    pane->fnCopyWatchValues();
    EXPECT_EQ(fnCell(0, CDockMonitor::COL_VALUE), QStringLiteral("30"));
}

// Each switch of the run flag has the text POUs take what their open editors hold (their API
// references and line marks are checked again then): the program started from the menu, and the
// flag going off with the drive that is lost.
TEST_F(DebugPanesTest, EachRunFlagSwitchTakesTheOpenEditorsTextIntoTheirPous) {
    ASSERT_TRUE(fnStartSim());
    fnStartWithPanes();
    fnNewProject();
    CTaskMgrBase* tm = buildsample::fnTaskMgr(*fnDevice());
    CPOU_BASE* pou = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Typed"), CPOU_BASE::LANG_MSM,
                                  CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
    ASSERT_NE(pou, nullptr);
    pou->fnSetMsmText({QStringLiteral("; typed below")});
    pou->fnOpen(false);
    auto* window = dynamic_cast<CPouFrame*>(pou->fnGetFrame());
    ASSERT_NE(window, nullptr);
    ColorEditWnd* editor = window->fnGetEditor();
    ASSERT_NE(editor, nullptr);
    auto pouText = [pou] { return pou->fnGetMsmLines().join(QLatin1Char('\n')); };
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());

    const struct {
        const char* name;
        QString typed;
        std::function<void()> act;
    } ways[] = {
        {"the program started", QStringLiteral("NOPSTART"),
         [&] {
             fnCommand(ID_RUN_STOP);
             ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
         }},
        {"the drive lost", QStringLiteral("NOPLOST"),
         [&] {
             // Typed while the program is stopped (a running one keeps the editor read-only).
             ASSERT_NO_FATAL_FAILURE(fnLoseTheDrive());
             EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        if (CToolbarStatus::stFnGetInstance()->fnIsMonitoring())
            fnCommand(ID_RUN_STOP);
        ASSERT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, way.typed);
        ASSERT_TRUE(window->fnGetLines().join(QLatin1Char('\n')).contains(way.typed));
        ASSERT_FALSE(pouText().contains(way.typed));
        ASSERT_NO_FATAL_FAILURE(way.act());
        EXPECT_TRUE(pouText().contains(way.typed)) << pouText().toStdString();
    }
}

// A value the drive acknowledged is written, though its running program changes it at once: the
// pane tells what the drive holds then, as information and not as a failure.
TEST_F(DebugPanesTest, AnAcknowledgedSetValueIsToldAsWrittenWhenTheDriveHoldsAnother) {
    // DV5 keeps 0 whatever is written, as a word the running program rewrites.
    ASSERT_TRUE(fnStartSim({QStringLiteral("--keep-word"), QStringLiteral("1:5")}));
    fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("speed"), QStringLiteral("DV5"), QStringLiteral("INT")), 1);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    CModalScript script;
    script.fnThen([&script](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        script.m_messages << box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    pane->fnGetGrid()->item(0, CDockMonitor::COL_SET)->setText(QStringLiteral("5000"));
    ASSERT_EQ(script.m_messages.size(), 1);
    EXPECT_EQ(script.m_messages[0],
              fnUiString(63776, "%1 was written into %2; the drive now holds %3.")
                  .arg(QStringLiteral("5000"), QStringLiteral("DV5"), QStringLiteral("0")));
    EXPECT_FALSE(script.m_messages[0].startsWith(fnLoadString(177)));
}

// A watch row's set value is written into the drive off the window's thread: a drive slow to take
// it leaves the window answering with the busy cursor, a double click on the cell meanwhile opens
// no editor and writes nothing, and the row shows the value once the drive has it.
TEST_F(DebugPanesTest, ASetValueKeepsTheWindowAnsweringWhileTheDriveIsSlow) {
    // 5000 into DV5.
    const QString write = QStringLiteral("F5050100051388");
    ASSERT_TRUE(fnStartSim(
        {QStringLiteral("--fault"), QStringLiteral("slow:1700"), QStringLiteral("--fault-match"), write}));
    fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(fnAddWatchVariable(QStringLiteral("speed"), QStringLiteral("DV5"), QStringLiteral("INT")), 1);
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    QTableWidget* grid = pane->fnGetGrid();
    const auto fnWrites = [&] {
        const QStringList requests = m_sim.fnLog(QStringLiteral("REQ"));
        return std::count_if(requests.begin(), requests.end(), [&](const QString& r) {
            return r.mid(2).startsWith(write, Qt::CaseInsensitive);
        });
    };
    CModalScript script;
    // The user double-clicks the value again while the drive has the write.
    CPressWatch watch([&] { return fnWrites() > 0; },
                      [&] {
                          const QRect at = grid->visualItemRect(grid->item(0, CDockMonitor::COL_SET));
                          QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
                      });
    QElapsedTimer took;
    took.start();
    watch.fnPress([&] { grid->item(0, CDockMonitor::COL_SET)->setText(QStringLiteral("5000")); });
    EXPECT_GE(took.elapsed(), 1600) << "the write did not wait for the drive";
    EXPECT_LT(watch.fnLongestMs(), 1500);
    EXPECT_EQ(watch.fnNotBusy(), 0);
    EXPECT_TRUE(watch.fnPressedAgain());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QLineEdit* e : grid->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->isVisible()) << "an editor opened";
    EXPECT_EQ(fnWrites(), 1);
    EXPECT_TRUE(script.m_messages.isEmpty()) << script.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(script.m_unexpected.isEmpty()) << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fnWaitUntil([&] { return fnCell(0, CDockMonitor::COL_VALUE) == QStringLiteral("5000"); }))
        << fnCell(0, CDockMonitor::COL_VALUE).toStdString();
    EXPECT_TRUE(fnOnline());
}

// A drive that stops answering a watch row takes the editor offline, and every row keeps the value
// it read last, greyed as not current, as the offline message says; none shows the read error.
TEST_F(DebugPanesTest, ADriveThatStopsAnsweringLeavesTheWatchRowsTheirLastValuesGreyed) {
    // DV6 is answered three times, never again.
    ASSERT_TRUE(
        fnStartSim({QStringLiteral("--live"), QStringLiteral("1:5"), QStringLiteral("--fault"),
                    QStringLiteral("noreply"), QStringLiteral("--fault-match"),
                    QStringLiteral("F60401000601"), QStringLiteral("--fault-skip"), QStringLiteral("3")}));
    CMainFrame& frame = fnStartWithPanes();
    fnNewProject();
    CDockMonitor* pane = fnMonitor();
    ASSERT_NE(pane, nullptr);
    for (int i = 5; i <= 7; ++i)
        ASSERT_EQ(fnAddWatchVariable(QStringLiteral("v%1").arg(i), QStringLiteral("DV%1").arg(i),
                                     QStringLiteral("INT")),
                  1);
    frame.resize(1200, 900);
    fnFrame().resizeDocks({fnFrame().fnGetPane(CMainFrame::PANE_MONITOR)}, {400}, Qt::Vertical);
    pane->fnGetGrid()->scrollToTop();
    fnCommand(ID_ONLINE);
    fnCommand(ID_RUN_STOP);
    const QString error = WatchRows::fnReadErrorText();
    auto anyError = [&] {
        for (int r = 0; r < 3; ++r)
            if (fnCell(r, CDockMonitor::COL_VALUE) == error)
                return true;
        return false;
    };
    ASSERT_TRUE(fnWaitUntil([&] { return !fnOnline() || anyError(); }));
    EXPECT_FALSE(fnOnline());
    EXPECT_EQ(frame.statusBar()->currentMessage(), fnUiString(60480, "Offline: the drive stopped answering"));
    EXPECT_TRUE(fnWaitUntil([&] { return !pane->fnValuesLive(); }));
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        QTableWidgetItem* c = pane->fnGetGrid()->item(r, CDockMonitor::COL_VALUE);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->text(), error);
        EXPECT_FALSE(c->text().isEmpty());
        EXPECT_EQ(c->foreground().color(), QColor(Qt::gray));
    }
    EXPECT_EQ(fnCell(1, CDockMonitor::COL_VALUE), QStringLiteral("0"));
}
