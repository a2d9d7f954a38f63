// The project pane in the whole application: the tree follows the project, its menus run the
// commands through real actions and dialogs, and its online rows show what the poller reads of
// the drive simulator.
#include "ui/DocTemplate.h"
#include "ui/FrameCommands.h"
#include "app/OutputPane.h"
#include "app/core/OutputList.h"
#include "editors/text/frame/PouFrame.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/variables/GVarFrame.h"
#include "explorer/DockProject.h"
#include "explorer/ExplorerDialogs.h"
#include "foundation/Clock.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "link/DriveCmdSet.h"
#include "link/TwxNetMgr.h"
#include "link/tests/TwxNetRequests.h"
#include "monitor/PlcErrorText.h"
#include "project/DeviceBase.h"
#include "pou/PouList.h"
#include "taskmgr/TaskMgr.h"

#include "app/tests/FrameTestSupport.h"
#include "app/tests/LoopGaps.h"
#include "foundation/tests/WaitFor.h"

#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

using stNode = CProjectTreeModel::stNode;

class ProjectPaneTest : public FrameTest {
protected:
    void TearDown() override {
        m_pPane = nullptr;
        FrameTest::TearDown();
    }
    // The application as its main starts it: text editors, the frame, then the pane.
    CDockProject& fnStartWithPane() {
        m_app = std::make_unique<CMovikApp>();
        fnInstallTextPouEditors(m_app->fnGetDocTemplate(DOC_POU_IL), m_app->fnGetDocTemplate(DOC_POU_ST));
        EXPECT_TRUE(m_app->InitInstance({}, {false, true}));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fnFrame()));
        m_pPane = fnInstallProjectPane(*m_app);
        fnFrame().fnGetPane(CMainFrame::PANE_PROJECT)->show();
        return *m_pPane;
    }
    CTaskMgrBase* fnTaskMgr() { return dynamic_cast<CTaskMgrBase*>(fnDevice()->fnGetTaskMgr()); }
    // Runs a context-menu entry of a node through its action, as a click on it does.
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
    void fnShot(const QString& name) {
        // Wide and tall enough for the rows and the device's whole tree.
        QDockWidget* dock = fnFrame().fnGetPane(CMainFrame::PANE_PROJECT);
        fnFrame().resize(1400, 1000);
        fnFrame().resizeDocks({dock}, {460}, Qt::Horizontal);
        fnFrame().resizeDocks({dock}, {900}, Qt::Vertical);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/explorer");
        QDir().mkpath(folder);
        m_pPane->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    CDockProject* m_pPane = nullptr;
};

} // namespace

TEST_F(ProjectPaneTest, TheSlotCellsStayBlankUntilTheDriveIsRead) {
    CDockProject& pane = fnStartWithPane();
    auto blank = [&pane](const char* when) {
        for (int id = 352; id <= 355; ++id) {
            auto* cell = pane.findChild<QLineEdit*>(QString::number(id));
            ASSERT_NE(cell, nullptr) << id;
            EXPECT_TRUE(cell->text().isEmpty()) << when << " " << id << " " << cell->text().toStdString();
        }
    };
    blank("no project");
    fnNewProject();
    blank("new project");
    // The language switch does not fill them either.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&pane, &change);
    blank("language change");
}

// The first start fills the screen also where no window manager maximises the window, and the
// project pane shows its online rows whole.
TEST_F(ProjectPaneTest, TheFirstStartFillsTheScreenAndThePaneShowsItsLampsWhole) {
    CDockProject& pane = fnStartWithPane();
    const QRect area = fnFrame().screen()->availableGeometry();
    EXPECT_EQ(fnFrame().normalGeometry().size(), area.size());
    fnNewProject();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    for (const char* name : {"AlarmX", "ServoOnX", "ServoOnY", "ServoOnZ"}) {
        auto* lamp = pane.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(lamp, nullptr) << name;
        EXPECT_LE(lamp->geometry().right(), pane.width() - 1) << name << " pane width " << pane.width();
    }
    // The tree below the rows takes the pane's whole width.
    auto* tree = pane.findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->width(), pane.width());
}

TEST_F(ProjectPaneTest, FromANewProjectThroughTheTreeIntoTheDriveAndItsTaskStateOnline) {
    // Slot 0 runs Task1, the others the background task.
    ASSERT_TRUE(fnStartSim({QStringLiteral("--burn-delay"), QStringLiteral("0"),
                            QStringLiteral("--run-state"), QStringLiteral("%1,%1,0").arg(0x1444)}));
    CManualClock clock;
    IClock* pPrevClock = fnSetClock(&clock);
    CDockProject& pane = fnStartWithPane();
    CProjectTreeModel& model = pane.fnGetModel();
    EXPECT_EQ(model.rowCount(), 0);
    fnNewProject();
    ASSERT_NE(model.m_hDevice, nullptr);
    fnFrame().resize(1200, 800);
    fnShot(QStringLiteral("project-tree-offline-new"));

    // Task1 becomes cyclic, then gets a new MSM program from its menu.
    fnMenuCommand(model.m_hTask[1], CProjectTreeCommands::ID_TRIGGER_SWITCH);
    ASSERT_EQ(fnTaskMgr()->fnGetTask(1).m_nKind, CTaskBase::MOTION_CYCLIC);
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1214"), QStringLiteral("Conveyor"));
        fnMenuCommand(model.m_hTask[1], CProjectTreeCommands::ID_NEW_MSM);
        EXPECT_EQ(script.fnPending(), 0);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    CPOU_BASE* pPou = fnTaskMgr()->fnGetTask(1).m_pouList.fnGetHead();
    ASSERT_NE(pPou, nullptr);
    EXPECT_EQ(pPou->fnGetName(), QStringLiteral("Conveyor"));
    EXPECT_EQ(pPou->fnGetKind(), CPOU_BASE::KIND_TASK0 + 1);
    stNode* pouNode = model.fnFindPouNode(pPou, model.m_hTask[1]);
    ASSERT_NE(pouNode, nullptr);
    EXPECT_EQ(pouNode->caption, QStringLiteral("Conveyor"));
    EXPECT_EQ(pane.fnSelectedNode(), pouNode);

    // Its editor opened; the program is typed into it.
    auto* frame = dynamic_cast<CPouFrame*>(pPou->fnGetFrame());
    ASSERT_NE(frame, nullptr) << fnFrame().fnGetMdiArea()->subWindowList().size() << " "
                              << (pPou->fnGetFrame() != nullptr)
                              << fnFrame().fnGetOutputList()->fnCopyText().toStdString();
    ColorEditWnd* ed = frame->fnGetEditor();
    ed->setFocus();
    QTest::keyClicks(ed->viewport(), QStringLiteral(" P_LD MV0.0"));
    pPou->fnPullTextFromEditor();
    EXPECT_TRUE(pPou->fnGetMsmLines().join(QLatin1Char('\n')).contains(QStringLiteral("P_LD MV0.0")));

    // Build from the device's menu: the debug POU node shows the program size until a rebuild;
    // the rebuilt tree gets the stations of the last network scan back.
    CTWXNET_MGR& net = CTWXNET_MGR::stFnGetInstance();
    net.m_bScanComplete = true;
    net.m_bNetRunning = true;
    net.fnGetSlot(1).m_strConfigured = QStringLiteral("VRKA");
    net.fnGetSlot(1).m_strFound = QStringLiteral("VRKA");
    const COutputList* out = fnFrame().fnGetOutputList();
    fnMenuCommand(model.m_hDevice, CProjectTreeCommands::ID_COMPILE_DEVICE);
    ASSERT_FALSE(m_app->fnGetProject()->fnNeedsCompile()) << out->fnCopyText().toStdString();
    EXPECT_TRUE(model.m_hDevPou->caption.contains(
        fnUiString(62791, "%1(Program Size:[%2 / %3]Words)").mid(2).section(QStringLiteral("%2"), 0, 0)))
        << model.m_hDevPou->caption.toStdString();
    EXPECT_NE(model.fnFindPouNode(pPou, model.m_hTask[1]), nullptr);
    ASSERT_NE(model.m_hSlaveRoot, nullptr);
    ASSERT_EQ(model.m_hSlaveRoot->children.size(), 1u);
    EXPECT_EQ(model.m_hSlaveRoot->children[0]->caption, QStringLiteral("[2]VRKA"));
    net.fnGetSlot(1).m_strConfigured.clear();
    net.fnGetSlot(1).m_strFound.clear();
    net.m_bNetRunning = false;
    net.m_bScanComplete = false;

    // Download into the simulator, then run: the poller's readings reach the rows.
    {
        CModalScript script;
        script.m_bPassProgress = true;
        fnCommand(ID_DOWNLOAD);
        EXPECT_TRUE(script.m_unexpected.isEmpty())
            << script.m_unexpected.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(out->fnGetLine(out->fnGetCount() - 1), fnUiString(62093, "Download completely."))
        << out->fnCopyText().toStdString();
    pane.fnUpdateCommandStates();
    EXPECT_FALSE(pane.fnGetSlotCell(0)->isEnabled());
    fnCommand(ID_RUN_STOP);
    ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
    ASSERT_TRUE(fnWaitUntil([&] { return pane.fnGetSlotCell(0)->text() == QStringLiteral("T1"); }))
        << pane.fnGetSlotCell(0)->text().toStdString();
    EXPECT_EQ(pane.fnGetSlotCell(1)->text(), QStringLiteral("TB"));
    // The simulator's Task1 scans in 11 counts, at most 101: 0.22 ms and 2.02 ms.
    ASSERT_TRUE(fnWaitUntil([&] {
        return model.m_hTask[1]->caption.endsWith(QStringLiteral("  0.22ms  (MAX:2.02)"));
    })) << model.m_hTask[1]->caption.toStdString();
    ASSERT_TRUE(fnWaitUntil([&] { return pane.fnGetLamp(0)->text() == QStringLiteral("--"); }));
    EXPECT_EQ(pane.fnGetLamp(3)->text(), fnUiString(62059, "ServoOff"));
    pane.fnUpdateCommandStates();

    // The servo lamp of axis X asks the drive for the other servo state: its servo-on bit.
    CDriveCmdSet* pCmd = fnDevice()->fnGetCmdSet();
    const auto fnBit = [&](const char* address) {
        std::uint16_t raw[4] = {};
        std::uint8_t bit = 0xFF;
        EXPECT_TRUE(pCmd->fnReadDevValue(QString::fromLatin1(address), raw, QStringLiteral("BOOL"), &bit, 0));
        return static_cast<int>(bit);
    };
    ASSERT_EQ(fnBit("MV0.0"), 0);
    QTest::mouseClick(pane.fnGetLamp(3), Qt::LeftButton);
    EXPECT_EQ(fnBit("MV0.0"), 1);
    EXPECT_EQ(fnBit("MV20.0"), 0) << "only that axis";

    // A task whose status word is not 0 asks with the drive's error text; No releases it.
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::No);
        pane.fnGetTaskButton(1)->trigger();
        EXPECT_EQ(script.fnPending(), 0);
        ASSERT_EQ(script.m_messages.size(), 1);
        EXPECT_EQ(script.m_messages[0],
                  fnGetPlcErrorText(0x0101) + u'\n' + fnUiString(62063, "Hold the Task?"));
        EXPECT_TRUE(script.m_messages[0].startsWith(QStringLiteral("(0x0101)")));
        EXPECT_GT(script.m_messages[0].indexOf(QLatin1Char('\n')), 8)
            << "the text of the code follows its number";
    }
    EXPECT_TRUE(pane.fnGetSlotCell(0)->isEnabled());
    EXPECT_TRUE(pane.fnGetLamp(0)->isEnabled());
    // While online the commands that edit the project are off.
    std::unique_ptr<QMenu> menu(pane.fnMakeContextMenu(model.m_hPrg, &pane));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->findChild<QAction*>(QString::number(CProjectTreeCommands::ID_NEW_LD))->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction*>(QString::number(CProjectTreeCommands::ID_SORT))->isEnabled());
    fnShot(QStringLiteral("project-tree-online"));

    // Stop: the times leave the captions.
    fnCommand(ID_RUN_STOP);
    pane.fnUpdateCommandStates();
    EXPECT_FALSE(model.m_hTask[1]->caption.contains(QStringLiteral("ms  (MAX:")));
    fnSetClock(pPrevClock);
}

TEST_F(ProjectPaneTest, DoubleClickDeleteKeyCheckBoxAndSortThroughTheWidgets) {
    CDockProject& pane = fnStartWithPane();
    fnNewProject();
    CProjectTreeModel& model = pane.fnGetModel();
    // The new project's background ladder program.
    CPOU_BASE* pBk = fnTaskMgr()->fnGetTask(4).m_pouList.fnGetHead();
    ASSERT_NE(pBk, nullptr);
    stNode* bk = model.fnFindPouNode(pBk, model.m_hTask[4]);
    ASSERT_NE(bk, nullptr);
    EXPECT_EQ(bk->check, 1);
    fnShot(QStringLiteral("project-tree-offline"));

    // The check box: a click on it clears the POU's enabled flag.
    CViewTree* tree = pane.fnGetTree();
    const QModelIndex bkIndex = model.fnIndexOf(bk);
    tree->scrollTo(bkIndex);
    QApplication::processEvents();
    QStyleOptionViewItem opt;
    opt.initFrom(tree);
    opt.rect = tree->visualRect(bkIndex);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect check = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, check.center());
    EXPECT_EQ(pBk->fnGetAttrA(), 0);

    // Double click on the global variables opens their window.
    stNode* vars = model.fnFindKind(DEV_VAR);
    tree->scrollTo(model.fnIndexOf(vars));
    QApplication::processEvents();
    const QRect varsRect = tree->visualRect(model.fnIndexOf(vars));
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, varsRect.center());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, varsRect.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, varsRect.center());
    QMdiSubWindow* active = fnFrame().fnGetMdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_NE(qobject_cast<CGVarFrame*>(active), nullptr) << active->metaObject()->className();

    // Two programs sorted from NODE_PRG's menu: descending first.
    CProjectTreeCommands::stFnSortDescending() = false;
    for (const char* name : {"Alpha", "Beta"}) {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1214"), QString::fromLatin1(name));
        fnMenuCommand(model.m_hPrg, CProjectTreeCommands::ID_NEW_LD);
    }
    fnMenuCommand(model.m_hPrg, CProjectTreeCommands::ID_SORT);
    ASSERT_GE(model.m_hPrg->children.size(), 2u);
    EXPECT_EQ(model.m_hPrg->children[0]->caption, QStringLiteral("Beta[PRG,LD]"));
    EXPECT_EQ(model.m_hPrg->children[1]->caption, QStringLiteral("Alpha[PRG,LD]"));
    CProjectTreeCommands::stFnSortDescending() = false;

    // The Delete key with the mouse over a node asks, and Cancel keeps the program.
    stNode* alpha = model.m_hPrg->children[1].get();
    pane.fnSelectNode(alpha);
    const QRect alphaRect = tree->visualRect(model.fnIndexOf(alpha));
    QCursor::setPos(tree->viewport()->mapToGlobal(alphaRect.center()));
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::No);
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(script.m_messages,
                  QStringList{fnUiString(61298, "Ok to delete the item and all its content?")});
    }
    EXPECT_NE(fnTaskMgr()->fnFindPouByName(QStringLiteral("Alpha")), nullptr);
    // From the menu, answered Yes: gone from the tree and the project.
    {
        CModalScript script;
        script.fnAnswer(QMessageBox::Yes);
        fnMenuCommand(model.m_hPrg->children[1].get(), CProjectTreeCommands::ID_DELETE);
        EXPECT_EQ(script.m_messages,
                  QStringList{fnUiString(61298, "Ok to delete the item and all its content?")});
    }
    EXPECT_EQ(fnTaskMgr()->fnFindPouByName(QStringLiteral("Alpha")), nullptr);
    EXPECT_EQ(model.m_hPrg->children.size(), 1u);

    // The project's rename from its node's menu renames the node too.
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1026"), QStringLiteral("Line2"));
        fnMenuCommand(model.m_hProject, CProjectTreeCommands::ID_RENAME_PROJECT);
    }
    EXPECT_EQ(m_app->fnGetProject()->fnGetName(), QStringLiteral("Line2"));
    EXPECT_EQ(model.m_hProject->caption, QStringLiteral("Line2"));

    // Closing the project empties the tree.
    m_app->fnGetProject()->fnSetModified(false);
    m_app->fnOnCloseProject();
    EXPECT_EQ(model.rowCount(), 0);
}

// The Delete entry in the menu of an error-catch handler row switches the error catch of the
// handler's POU off.
TEST_F(ProjectPaneTest, TheDeleteEntryOfAnErrorCatchRowSwitchesItsPousErrorCatchOff) {
    CDockProject& pane = fnStartWithPane();
    fnNewProject();
    CProjectTreeModel& model = pane.fnGetModel();
    {
        CModalScript script;
        script.fnClickOk(QStringLiteral("1214"), QStringLiteral("Calc"));
        fnMenuCommand(model.m_hPrg, CProjectTreeCommands::ID_NEW_MSM);
    }
    CTaskMgrBase* tm = fnTaskMgr();
    CPOU_BASE* pCalc = tm->fnFindPouByName(QStringLiteral("Calc"));
    ASSERT_NE(pCalc, nullptr);
    EXPECT_EQ(pCalc->fnGetAttrC(), 1); // a new textual program catches its errors
    tm->fnGetTask(1).m_nKind = CTaskBase::MOTION_CYCLIC;
    ASSERT_TRUE(tm->fnMovePouToList(pCalc, nullptr, &tm->fnGetProgramList(), &tm->fnGetTask(1).m_pouList));
    pCalc->fnSetKind(CPOU_BASE::KIND_TASK0 + 1);
    pane.fnRebuildTree();
    stNode* row = model.fnFindKind(TASK_1_ERR_CATCH_CONTENT);
    ASSERT_NE(row, nullptr);
    pane.fnSelectNode(row);
    std::unique_ptr<QMenu> menu(pane.fnMakeContextMenu(row, &pane));
    ASSERT_NE(menu, nullptr);
    QList<QAction*> deletes;
    for (QAction* a : menu->actions())
        if (QString(a->text()).remove(u'&') == fnUiString(33041, "Delete"))
            deletes << a;
    ASSERT_EQ(deletes.size(), 1);
    ASSERT_TRUE(deletes[0]->isEnabled());
    EXPECT_FALSE(deletes[0]->isCheckable());
    deletes[0]->trigger();
    EXPECT_EQ(pCalc->fnGetAttrC(), 0);
    EXPECT_EQ(model.fnFindKind(TASK_1_ERR_CATCH_CONTENT), nullptr);
    EXPECT_EQ(pCalc->fnGetErrCatchList()->fnGetCount(), 1); // the handler itself stays
}

// A new POU from the tree is in the build: its box is ticked, and what the user types next goes
// into its editor, never to the tree, where a blank would clear the box and leave the POU out of
// the build while Compile reports no error. For each language, at the tree's places for POUs.
TEST_F(ProjectPaneTest, ANewPouIsInTheBuildAndTheUserTypesIntoItsEditor) {
    CDockProject& pane = fnStartWithPane();
    fnNewProject();
    CProjectTreeModel& model = pane.fnGetModel();
    CViewTree* tree = pane.fnGetTree();
    // Creates through the node's menu and the name dialog, then types on at once, wherever the
    // focus is.
    auto fnCreateAndType = [&](stNode* pNode, int id, const QString& name, bool bType) {
        {
            CModalScript script;
            script.fnClickOk(QStringLiteral("1214"), name);
            fnMenuCommand(pNode, id);
            EXPECT_EQ(script.fnPending(), 0);
        }
        if (!bType)
            return;
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_FALSE(focus == tree || tree->isAncestorOf(focus))
            << "the tree kept the focus, not " << focus->metaObject()->className();
        QTest::keyClicks(focus, QStringLiteral("SALW speedx"));
        QApplication::processEvents();
    };
    struct Case {
        stNode* pNode;
        int id;
        const char* name;
        bool bType;
        int check; // the node's box: -1 none
    };
    const Case cases[] = {
        {model.m_hStartRoot, CProjectTreeCommands::ID_NEW_MSM, "InitMsm", true, 1},
        {model.m_hPrg, CProjectTreeCommands::ID_NEW_MSM, "PrgMsm", true, 1},
        {model.fnFindKind(FUNCTION_TABLE_FUN), CProjectTreeCommands::ID_NEW_MSM, "FunMsm", true, -1},
        // No ladder window here: the owner of the macro below.
        {model.m_hPrg, CProjectTreeCommands::ID_NEW_LD, "PrgLd", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.pNode, nullptr);
        fnCreateAndType(c.pNode, c.id, QString::fromLatin1(c.name), c.bType);
        CPOU_BASE* pPou = fnTaskMgr()->fnFindPouByName(QString::fromLatin1(c.name));
        if (!pPou)
            pPou = fnDevice()->fnFindFunPouByName(QString::fromLatin1(c.name), nullptr);
        ASSERT_NE(pPou, nullptr);
        EXPECT_EQ(pPou->fnGetAttrA(), 1);
        stNode* node = model.fnFindPouNode(pPou, c.pNode);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->check, c.check);
        if (c.bType) {
            pPou->fnPullTextFromEditor();
            const QString text = pPou->fnGetMsmLines().join(QLatin1Char('\n'));
            EXPECT_TRUE(text.contains(QStringLiteral("SALW speedx"))) << text.toStdString();
        }
    }
    // A macro of the new ladder POU: its editor takes the keys too.
    CPOU_BASE* pLd = fnTaskMgr()->fnFindPouByName(QStringLiteral("PrgLd"));
    ASSERT_NE(pLd, nullptr);
    fnCreateAndType(model.fnFindKind(NODE_LAD_MACRO, model.fnFindPouNode(pLd, model.m_hPrg)),
                    CProjectTreeCommands::ID_NEW_MACRO_MSM, QStringLiteral("Mac"), true);
    ASSERT_EQ(pLd->fnGetLadMacroList()->fnGetCount(), 1);
    CPOU_BASE* pMacro = pLd->fnGetLadMacroList()->fnGetHead();
    pMacro->fnPullTextFromEditor();
    EXPECT_TRUE(pMacro->fnGetMsmLines().join(QLatin1Char('\n')).contains(QStringLiteral("SALW speedx")));

    // So the build takes the initial program, and its undefined operand fails it.
    const COutputList* out = fnFrame().fnGetOutputList();
    fnMenuCommand(model.m_hDevice, CProjectTreeCommands::ID_COMPILE_DEVICE);
    EXPECT_TRUE(m_app->fnGetProject()->fnNeedsCompile()) << out->fnCopyText().toStdString();
}

TEST_F(ProjectPaneTest, CycleTimeAndTaskProgramDialogs) {
    CDockProject& pane = fnStartWithPane();
    fnNewProject();
    CProjectTreeModel& model = pane.fnGetModel();
    // 0 is refused with its message, 1600 taken.
    {
        CModalScript script;
        // The refusal's message box opens inside the click: the click is queued so that the
        // script sees the box.
        script.fnThen([](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("1165"));
            ASSERT_NE(edit, nullptr);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("0"));
            QMetaObject::invokeMethod(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                      "click", Qt::QueuedConnection);
        });
        script.fnAnswer(QMessageBox::Ok);
        script.fnClickOk(QStringLiteral("1165"), QStringLiteral("1600"));
        fnMenuCommand(model.m_hTask[0], CProjectTreeCommands::ID_CYCLE_TIME);
        EXPECT_EQ(script.m_messages, QStringList{fnUiString(62769, "Set Cyclic Time(1~1600)msec")});
    }
    EXPECT_EQ(fnTaskMgr()->fnGetTask(0).m_nCycleTime, 1600);
    EXPECT_TRUE(model.m_hTask[0]->caption.endsWith(QStringLiteral(" 1600ms]")));

    // The background program goes back to the program list through the task program dialog.
    CPOU_BASE* pBk = fnTaskMgr()->fnGetTask(4).m_pouList.fnGetHead();
    ASSERT_NE(pBk, nullptr);
    {
        CModalScript script;
        script.fnThen([](QWidget* w) {
            auto* dlg = qobject_cast<CDlgTaskProg*>(w);
            ASSERT_NE(dlg, nullptr);
            auto* task = dlg->findChild<QComboBox*>(QStringLiteral("1240"));
            task->setCurrentIndex(task->count() - 1);
            auto* pous = dlg->findChild<QListWidget*>(QStringLiteral("1169"));
            ASSERT_EQ(pous->count(), 1);
            pous->item(0)->setSelected(true);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("1033")), Qt::LeftButton);
            auto* programs = dlg->findChild<QListWidget*>(QStringLiteral("1236"));
            ASSERT_EQ(programs->count(), 1);
            EXPECT_EQ(programs->item(0)->text(), QStringLiteral("BK_PLC_1[LD]"));
            QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        fnMenuCommand(model.fnFindKind(NODE_TASK), CProjectTreeCommands::ID_TASK_PROGRAM);
        EXPECT_EQ(script.fnPending(), 0);
    }
    EXPECT_EQ(pBk->fnGetKind(), CPOU_BASE::KIND_PROGRAM);
    EXPECT_TRUE(fnTaskMgr()->fnGetTask(4).m_pouList.fnIsEmpty());
    EXPECT_NE(model.fnFindPouNode(pBk, model.m_hPrg), nullptr);
}

// ---- the motion network

namespace {

// Holds the scan after one station until the test lets it go on.
class CStationGate {
public:
    void fnArrive(int slot) {
        std::unique_lock lock(m_mutex);
        m_seen << slot;
        if (slot != m_nHoldAt)
            return;
        m_bHeld = true;
        m_cv.wait(lock, [this] { return m_bReleased; });
    }
    bool fnHeld() {
        std::lock_guard lock(m_mutex);
        return m_bHeld;
    }
    void fnRelease() {
        {
            std::lock_guard lock(m_mutex);
            m_bReleased = true;
        }
        m_cv.notify_all();
    }
    QList<int> fnSeen() {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    const int m_nHoldAt = 0;
    bool m_bHeld = false;
    bool m_bReleased = false;
    QList<int> m_seen;
};

} // namespace

TEST_F(ProjectPaneTest, CancelOnTheScanProgressStopsTheMotionNetworkScanBetweenStations) {
    // The network runs: slot 0 holds and finds a K-T Slave; slot 1 holds one but finds a
    // VRK-TWX-XQ32AB, which a re-save would take over.
    ASSERT_TRUE(fnStartSim({"--reg", "0x0340=1", "--reg", "0x0342=7", "--reg", "0x0343=7", "--reg",
                            "0x0344=2", "--reg", "0x0345=7"}));
    CDockProject& pane = fnStartWithPane();
    CProjectTreeModel& model = pane.fnGetModel();
    fnNewProject();
    fnCommand(ID_ONLINE);
    ASSERT_TRUE(fnOnline());
    ASSERT_NE(model.m_hSlaveRoot, nullptr);
    IUiServices* ui = fnGetUiServices();
    const QString master = ui->fnLoadString(458);
    const QString cancelled = ui->fnLoadString(34090);
    ASSERT_FALSE(cancelled.isEmpty());
    CTWXNET_MGR& net = CTWXNET_MGR::stFnGetInstance();

    // A whole rescan: the master with its two stations.
    fnMenuCommand(model.m_hSlaveRoot, CProjectTreeCommands::ID_TWXNET_RESCAN);
    EXPECT_EQ(model.m_hSlaveRoot->caption, master);
    ASSERT_EQ(model.m_hSlaveRoot->children.size(), 2u);
    EXPECT_EQ(model.m_hSlaveRoot->children[0]->caption, QStringLiteral("[1]K-T Slave"));
    EXPECT_EQ(model.m_hSlaveRoot->children[1]->caption,
              fnUiString(62865, "[%1]%2(New Device:%3)")
                  .arg(2)
                  .arg(QStringLiteral("K-T Slave"), QStringLiteral("VRK-TWX-XQ32AB")));

    // The rescan and the re-save, each cancelled while the first station has just been read.
    for (const int command :
         {CProjectTreeCommands::ID_TWXNET_RESCAN, CProjectTreeCommands::ID_TWXNET_RESAVE}) {
        SCOPED_TRACE(command);
        CStationGate gate;
        net.fnSetSlotReadObserver([&gate](int slot) { gate.fnArrive(slot); });
        const qsizetype readsBefore = fnTwxSlotReads(m_sim.fnLog(QStringLiteral("REQ"))).size();
        const qsizetype requestsBefore = fnTwxNetRequests(m_sim.fnLog(QStringLiteral("REQ"))).size();
        bool bClicked = false;
        bool bStayedAfterClick = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, &press, [&] {
            auto* dialog = fnFrame().findChild<QProgressDialog*>(QStringLiteral("driveWorkProgress"));
            if (!dialog || !dialog->isVisible() || !gate.fnHeld())
                return;
            press.stop();
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("driveWorkCancel"));
            if (!cancel)
                return gate.fnRelease();
            fnSaveFrameShot(&fnFrame(), QStringLiteral("twxnet-scan-progress"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            bClicked = true;
            // The dialog waits for the scan to reach its next stop.
            bStayedAfterClick = dialog->isVisible() && !cancel->isEnabled();
            gate.fnRelease();
        });
        press.start(5);
        fnMenuCommand(model.m_hSlaveRoot, command);
        ASSERT_TRUE(bClicked) << "the scan's progress dialog had no Cancel button";
        EXPECT_TRUE(bStayedAfterClick);
        EXPECT_EQ(fnFrame().findChild<QProgressDialog*>(QStringLiteral("driveWorkProgress")), nullptr);
        // It stopped before the second station, did no re-save, and says it was cancelled.
        EXPECT_EQ(gate.fnSeen(), QList<int>{0});
        EXPECT_EQ(fnTwxSlotReads(m_sim.fnLog(QStringLiteral("REQ"))).mid(readsBefore), QStringList{"0"});
        EXPECT_EQ(fnTwxNetRequests(m_sim.fnLog(QStringLiteral("REQ"))).mid(requestsBefore), QList<int>{1})
            << "only the rescan request";
        EXPECT_FALSE(net.m_bChangePending);
        EXPECT_EQ(model.m_hSlaveRoot->caption, cancelled);
        EXPECT_TRUE(model.m_hSlaveRoot->children.empty());
        fnSaveFrameShot(&fnFrame(), QStringLiteral("twxnet-scan-cancelled"));
        net.fnSetSlotReadObserver({});
    }

    // The next rescan that runs to its end shows the network again.
    fnMenuCommand(model.m_hSlaveRoot, CProjectTreeCommands::ID_TWXNET_RESCAN);
    EXPECT_EQ(model.m_hSlaveRoot->caption, master);
    EXPECT_EQ(model.m_hSlaveRoot->children.size(), 2u);
}

// A command of the pane that acts on the drive says why when the drive refuses it (an exception
// reply on every try): a task's maximum scan time reset.
// The tree's drive commands wait for the drive off the window's thread: a task's button (the task's
// status, then its hold), an axis's alarm reset and servo switch, the reset of a task's maximum
// scan time. A drive slow to answer leaves the window answering with the busy cursor, a second
// press meanwhile starts nothing, and the command ends as it would at once.
TEST_F(ProjectPaneTest, TheTreesDriveCommandsKeepTheWindowAnsweringWhileTheDriveIsSlow) {
    enum EPress { TASK_BUTTON, ALARM_LAMP, SERVO_LAMP, RESET_MENU };
    const struct {
        const char* name;
        EPress press;
        // The request the drive answers late (every one of its kind: the poller reads the task's
        // status too), and the command's request that goes out once whatever the user presses.
        const char* slow;
        const char* once;
    } cases[] = {
        // Task 1 stopped on an error: the question comes between its status and its hold.
        {"a task's status", TASK_BUTTON, "F604650D01", "F505631C010004"},
        {"a task's hold", TASK_BUTTON, "F505631C010004", "F505631C010004"},
        // P0-01 = 0 for axis X; the servo-on bit MV0.0.
        {"an axis's alarm reset", ALARM_LAMP, "1000020001", "1000020001"},
        {"an axis's servo switch", SERVO_LAMP, "F505030000", "F505030000"},
        {"task 0's maximum scan time reset", RESET_MENU, "F604670101", "F604670101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pPane = nullptr;
        m_app.reset();
        m_sim.fnStop();
        // Within the link's patience, longer than the bound on the window's gaps.
        ASSERT_TRUE(fnStartSim({QStringLiteral("--run-state"), QStringLiteral("%1,%1,0").arg(0x1444),
                                QStringLiteral("--fault"), QStringLiteral("slow:1700"),
                                QStringLiteral("--fault-match"), QString::fromLatin1(c.slow)}));
        CDockProject& pane = fnStartWithPane();
        fnNewProject();
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        fnCommand(ID_RUN_STOP);
        ASSERT_TRUE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
        auto* bar = pane.findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        QWidget* target = nullptr;
        switch (c.press) {
        case TASK_BUTTON:
            target = bar->widgetForAction(pane.fnGetTaskButton(1));
            break;
        case ALARM_LAMP:
            target = pane.fnGetLamp(0);
            break;
        case SERVO_LAMP:
            target = pane.fnGetLamp(3);
            break;
        case RESET_MENU:
            break;
        }
        if (target) {
            ASSERT_TRUE(fnWaitUntil([&] {
                pane.fnUpdateCommandStates();
                return target->isEnabled();
            }));
        }
        const auto fnSent = [&] {
            const QStringList requests = m_sim.fnLog(QStringLiteral("REQ"));
            return std::count_if(requests.begin(), requests.end(), [&](const QString& r) {
                return r.mid(2).startsWith(QLatin1String(c.once), Qt::CaseInsensitive);
            });
        };
        // The question has the user's cursor; the moment it closes, before the hold's wait, too.
        bool bAsked = false;
        CModalScript script;
        // The motion network's scan, a second after the program started, may come meanwhile.
        script.m_bPassProgress = true;
        if (c.press == TASK_BUTTON) {
            script.fnThen([&](QWidget* w) {
                bAsked = true;
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            });
        }
        bool bPressed = false;
        bool bPressedAgain = false;
        int notBusy = 0;
        CLoopGaps gaps([&] {
            if (!bPressed)
                return;
            if (QApplication::activeModalWidget()) {
                bAsked = true;
                return;
            }
            const QCursor* cursor = QApplication::overrideCursor();
            if (!cursor || cursor->shape() != Qt::BusyCursor) {
                if (!bAsked)
                    ++notBusy;
                return;
            }
            // The user presses again while the command waits for the drive.
            if (target && !bPressedAgain) {
                bPressedAgain = true;
                QTest::mouseClick(target, Qt::LeftButton);
            }
        });
        QElapsedTimer took;
        took.start();
        bPressed = true;
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
        else
            fnMenuCommand(pane.fnGetModel().m_hTask[0], CProjectTreeCommands::ID_RESET_MAX_SCAN0);
        bPressed = false;
        EXPECT_GE(took.elapsed(), 1600) << "the command did not wait for the drive";
        EXPECT_LT(gaps.fnLongestMs(), 1500);
        EXPECT_EQ(notBusy, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(bPressedAgain, target != nullptr);
        EXPECT_EQ(fnSent(), 1);
        EXPECT_EQ(script.fnPending(), 0);
        // On a loaded machine the late answer may come after the link has given up: the command
        // then says so in its box, once, and the request still went out once.
        if (script.m_unexpected.isEmpty()) {
            EXPECT_TRUE(fnOnline()) << fnFrame().fnGetOutputList()->fnCopyText().toStdString();
        } else {
            EXPECT_EQ(script.m_unexpected.size(), 1)
                << script.m_unexpected.join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(ProjectPaneTest, AScanResetTheDriveRefusesSaysWhy) {
    const struct {
        const char* name;
        const char* match;
        const char* lamp; // the lamp clicked; none: the reset entry of task 0's menu
        int textId;
        const char* text; // the box's text, in the language the frame shows, up to the reason
    } cases[] = {
        {"maximum scan time reset", "F604670101", nullptr, 64218,
         "The maximum scan time of task %1 was not reset (%2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pPane = nullptr;
        m_app.reset();
        m_sim.fnStop();
        ASSERT_TRUE(fnStartSim({QStringLiteral("--fault"), QStringLiteral("exception:4"),
                                QStringLiteral("--fault-match"), QString::fromLatin1(c.match)}));
        CDockProject& pane = fnStartWithPane();
        fnNewProject();
        fnCommand(ID_ONLINE);
        ASSERT_TRUE(fnOnline());
        // The link may show the refused exchange first; the command's own box says why.
        CModalScript script;
        script.fnAnswer(QMessageBox::Ok).fnAnswer(QMessageBox::Ok);
        if (c.lamp) {
            auto* lamp = pane.findChild<QPushButton*>(QString::fromLatin1(c.lamp));
            ASSERT_NE(lamp, nullptr);
            lamp->click();
        } else {
            fnMenuCommand(pane.fnGetModel().m_hTask[0], CProjectTreeCommands::ID_RESET_MAX_SCAN0);
        }
        const QString prefix = fnUiString(c.textId, c.text).arg(0).section(QStringLiteral("%2"), 0, 0);
        const QStringList reqs = m_sim.fnLog(QStringLiteral("REQ"));
        EXPECT_TRUE(std::any_of(script.m_messages.begin(), script.m_messages.end(),
                                [&](const QString& m) { return m.startsWith(prefix); }))
            << script.m_messages.join(QLatin1Char('|')).toStdString() << " after "
            << reqs.mid(std::max<qsizetype>(0, reqs.size() - 8)).join(QLatin1Char(' ')).toStdString();
    }
}
