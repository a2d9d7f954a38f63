// The command entry of the ladder view with real keys: typing opens it, Enter inserts what was
// typed, the ladder's key table wins over the main window's keys inside the view, the network
// comment, the drive commands against the simulator, and a network typed from the keyboard that
// builds and downloads into the simulator.

#include "foundation/UiText.h"
#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/LadderViewDialogs.h"
#include "editors/ladder/widget/PouViewLD.h"

#include "ui/DocTemplate.h"
#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "editors/ladder/LadderCell.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/tests/WaitFor.h"
#include "ladc/tests/LadText.h"
#include "link/ComPortPaths.h"
#include "link/tests/PeerProcess.h"
#include "link/tests/SimDriveLink.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication* fnApp() {
    static int argc = 1;
    static char name[] = "ladder_view_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

void fnSaveShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/ladder_view");
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

class CBoxes : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_texts << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    QStringList m_texts;
};

// Records the operand dialogs the element commands ask for.
class CDialogLog : public ILadderViewDialogs {
public:
    bool fnElementDialog(CPouViewLD&, int elemClass, int filter, bool inverse) override {
        m_calls << QStringLiteral("%1/%2/%3").arg(elemClass).arg(filter).arg(inverse);
        return true;
    }
    QStringList m_calls;
};

class LdCmdEntryTest : public ::testing::Test {
protected:
    LdCmdEntryTest() {
        fnApp();
        fnSetUiServices(&boxes);
        CToolbarStatus::stFnResetInstance();
        CLadderEditModel::stFnSetInsertMode(false);
    }
    ~LdCmdEntryTest() override {
        view.reset();
        fnSetLadderViewDialogs(nullptr);
        CToolbarStatus::stFnResetInstance();
        fnSetUiServices(nullptr);
    }
    void make(const char* text) {
        lad = fnMakeLadder(QString::fromUtf8(text), 10, &owner, 400);
        view = std::make_unique<CPouViewLD>(lad.get(), nullptr);
        view->fnSetStyle(13);
        view->resize(1000, 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setFocus();
    }
    CDlgLdCmd* entry() { return view->fnCommandEntry(); }
    // Types the rest of a line into the open entry and presses Enter.
    void typeLine(const QString& rest) {
        ASSERT_TRUE(fnWaitUntil([&] { return entry()->isVisible(); }));
        QLineEdit* edit = entry()->fnEdit();
        edit->end(false);
        QTest::keyClicks(edit, rest);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(fnWaitUntil([&] { return !entry()->isVisible(); }));
    }

    CBoxes boxes;
    CLadTextOwner owner;
    std::unique_ptr<CLadder> lad;
    std::unique_ptr<CPouViewLD> view;
};

TEST_F(LdCmdEntryTest, TypingALetterOpensTheEntryAndEnterInserts) {
    make("");
    QTest::keyClick(view.get(), Qt::Key_L);
    ASSERT_TRUE(fnWaitUntil([&] { return entry()->isVisible(); }));
    EXPECT_EQ(entry()->fnEdit()->text(), QStringLiteral("l"));
    EXPECT_EQ(entry()->fnEdit()->cursorPosition(), 1);
    EXPECT_EQ(entry()->findChild<QLabel*>(QStringLiteral("1109"))->text(), QStringLiteral("輸入命令:"));
    EXPECT_EQ(entry()->fnGetMode(), CLadderCommandEntry::MODE_COMMAND);
    QTest::keyClicks(entry()->fnEdit(), QStringLiteral("d x0.5"));
    fnSaveShot(entry(), QStringLiteral("command_entry"));
    QTest::keyClick(entry()->fnEdit(), Qt::Key_Return);
    ASSERT_TRUE(fnWaitUntil([&] { return !entry()->isVisible(); }));
    EXPECT_EQ(lad->fnGetCellKind(0, 0), CK_CONTACT);
    EXPECT_EQ(lad->fnGetCellDeviceText(0, 0), QStringLiteral("X0.5"));
    EXPECT_EQ(view->fnModel().fnGetCurOff(), 8);
    // Escape closes the entry and changes nothing.
    const QByteArray before(reinterpret_cast<const char*>(static_cast<const CLadder&>(*lad).fnGetCells()),
                            800);
    QTest::keyClick(view.get(), Qt::Key_O);
    ASSERT_TRUE(fnWaitUntil([&] { return entry()->isVisible(); }));
    QTest::keyClick(entry()->fnEdit(), Qt::Key_Escape);
    ASSERT_TRUE(fnWaitUntil([&] { return !entry()->isVisible(); }));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder&>(*lad).fnGetCells()), 800),
              before);
    // A refused line leaves the grid and says why.
    QTest::keyClick(view.get(), Qt::Key_O);
    typeLine(QStringLiteral("ut k5"));
    EXPECT_EQ(boxes.m_texts, QStringList{QStringLiteral("Can't find the variable!")});
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder&>(*lad).fnGetCells()), 800),
              before);
    EXPECT_TRUE(view->hasFocus());
}

// Dialogs the user cancels.
class CCancelledDialogs : public ILadderViewDialogs {};

// Records the trigger dialogs asked for.
class CTriggerLog : public ILadderViewDialogs {
public:
    bool fnTriggerDialog(CPouViewLD&, const QString& pou, int task, int condition, bool locked) override {
        m_calls << QStringLiteral("%1/%2/%3/%4").arg(pou).arg(task).arg(condition).arg(locked);
        return false;
    }
    QStringList m_calls;
};

TEST_F(LdCmdEntryTest, ServicesForOtherWindows) {
    make("X0.0 - - - - - [API:1 @X0.0 @X0.1");
    CTriggerLog dialogs;
    fnSetLadderViewDialogs(&dialogs);
    view->fnModel().fnSetCursor(0, 0);
    EXPECT_TRUE(view->fnIsCursorOnContact());
    EXPECT_EQ(view->fnGetCellStatusText(0, 0), QStringLiteral("X0.0"));
    // An API box whose call names no API of the libraries.
    view->fnModel().fnSetCursor(0, 48);
    EXPECT_FALSE(view->fnIsCursorOnContact());
    EXPECT_FALSE(view->fnOpenApiCall(false));
    EXPECT_EQ(boxes.m_texts, QStringList{fnUiString(61287, "API is not existed")});
    // The project tree's trigger editing, and the trigger dialog of a cell without a trigger.
    EXPECT_FALSE(view->fnEditLaunchTask(QStringLiteral("Task2Pou"), true));
    EXPECT_FALSE(view->fnOnLadderCommand(ID_LD_TRIGGER));
    EXPECT_EQ(dialogs.m_calls, (QStringList{QStringLiteral("Task2Pou/-1/3/1"), QStringLiteral("/-1/3/0")}));
    // The label column refuses.
    boxes.m_texts.clear();
    view->fnModel().fnSetCursor(0, -8);
    EXPECT_FALSE(view->fnOpenTriggerPou(false));
    EXPECT_EQ(boxes.m_texts, QStringList{QStringLiteral("禁止插入裝置命令!!")});
}

TEST_F(LdCmdEntryTest, CancelledContactDialogsAndMonitoring) {
    make("X0.0 - - - - - - - - (Y0.0)");
    int modified = 0;
    view->fnSetModifiedHandler([&] { ++modified; });
    CCancelledDialogs dialogs;
    fnSetLadderViewDialogs(&dialogs);
    // Cancelling the LD dialog marks the project modified; cancelling the LDI dialog does not.
    QTest::keyClick(view.get(), Qt::Key_F1);
    EXPECT_EQ(modified, 1);
    QTest::keyClick(view.get(), Qt::Key_F2);
    EXPECT_EQ(modified, 1);
    // While the program monitors typing opens nothing.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    QTest::keyClick(view.get(), Qt::Key_L);
    QCoreApplication::processEvents();
    EXPECT_FALSE(entry()->isVisible());
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
}

// An operand dialog whose OK places the contact it was given at the cursor, as the real one
// does; false when the placement was refused.
class CPlacingDialogs : public ILadderViewDialogs {
public:
    bool fnElementDialog(CPouViewLD& view, int elemClass, int, bool) override {
        view.fnModel().fnSetPending(elemClass, QStringLiteral("LD X1.0"));
        return view.fnModel().fnInsertElement();
    }
};

TEST_F(LdCmdEntryTest, AContactDialogWhosePlacementIsRefusedLeavesTheProjectUnmarked) {
    make("X0.0 - - - - - - - - &0\n&0 - - - - - - - - (Y0.0)");
    int modified = 0;
    view->fnSetModifiedHandler([&] { ++modified; });
    CPlacingDialogs dialogs;
    fnSetLadderViewDialogs(&dialogs);
    // On the wrap connector the contact is refused: nothing changed, nothing is marked.
    view->fnModel().fnSetCursor(1, 0);
    QTest::keyClick(view.get(), Qt::Key_F1);
    EXPECT_EQ(boxes.m_texts, QStringList{QStringLiteral("此位置無法插入1!1,0,112")});
    EXPECT_EQ(modified, 0);
    // The same dialog on a contact places it and marks the project.
    view->fnModel().fnSetCursor(0, 0);
    QTest::keyClick(view.get(), Qt::Key_F1);
    EXPECT_EQ(lad->fnGetCellDeviceText(0, 0), QStringLiteral("X1.0"));
    EXPECT_GT(modified, 0);
}

TEST_F(LdCmdEntryTest, ARefusedDeleteOfAVerticalLineKeepsNoUndoStepAndNoMark) {
    // Without its vertical line the branch on row 2 would hang in the air.
    make("X0.2 - - - - - - - - (Y0.1)\nX0.0 |X0.1 - - - - - - - (Y0.0)\n. X0.3 - - - - - - - (Y0.3)");
    int modified = 0;
    view->fnSetModifiedHandler([&] { ++modified; });
    const QByteArray before(reinterpret_cast<const char*>(static_cast<const CLadder&>(*lad).fnGetCells()),
                            800);
    for (const auto key : {Qt::CTRL | Qt::Key_D, Qt::ALT | Qt::Key_D}) {
        view->fnModel().fnSetCursor(1, 8);
        QTest::keySequence(view.get(), QKeySequence(key));
    }
    EXPECT_EQ(boxes.m_texts, QStringList(2, QStringLiteral("列1 ~ 2 為錯誤的圖形")));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder&>(*lad).fnGetCells()), 800),
              before);
    EXPECT_EQ(view->fnModel().fnGetUndoStack().fnUndoCount(), 0);
    EXPECT_EQ(modified, 0);
    // Alt+D moves the cursor down all the same.
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 2);
}

TEST_F(LdCmdEntryTest, TheLadderKeysWinInsideTheViewUnlessMonitoring) {
    // A main window with F7 as its compile key, F9 as run; the view inside it.
    QMainWindow win;
    lad = fnMakeLadder(QStringLiteral("X0.0 X0.1 - - - - - - - (Y0.0)\nX0.2 X0.3 - - - - - - - (Y0.1)"), 10,
                       &owner, 400);
    auto* v = new CPouViewLD(lad.get(), nullptr);
    win.setCentralWidget(v);
    int compiled = 0, run = 0;
    auto* compile = new QAction(&win);
    compile->setShortcut(QKeySequence(Qt::Key_F7));
    QObject::connect(compile, &QAction::triggered, [&] { ++compiled; });
    auto* runAction = new QAction(&win);
    runAction->setShortcut(QKeySequence(Qt::Key_F9));
    QObject::connect(runAction, &QAction::triggered, [&] { ++run; });
    win.addAction(compile);
    win.addAction(runAction);
    win.resize(1000, 400);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    v->setFocus();
    CDialogLog dialogs;
    fnSetLadderViewDialogs(&dialogs);
    // F7 is the output coil here, F9 the vertical line.
    QTest::keyClick(v, Qt::Key_F7);
    EXPECT_EQ(dialogs.m_calls, QStringList{QStringLiteral("5/61/0")});
    v->fnModel().fnSetCursor(0, 16);
    QTest::keyClick(v, Qt::Key_F9);
    EXPECT_TRUE(ldcell::vlink(static_cast<const CLadder&>(*lad).fnGetCell(0, 16)));
    EXPECT_EQ(compiled + run, 0);
    // Shift+F7 the inverted output, F1 the contact.
    QTest::keyClick(v, Qt::Key_F7, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_F1);
    EXPECT_EQ(dialogs.m_calls,
              (QStringList{QStringLiteral("5/61/0"), QStringLiteral("4/61/1"), QStringLiteral("0/1917/0")}));
    // While the program monitors the main window's keys act.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    QTest::keyClick(v, Qt::Key_F7);
    QTest::keyClick(v, Qt::Key_F9);
    EXPECT_EQ(compiled, 1);
    EXPECT_EQ(run, 1);
    EXPECT_EQ(dialogs.m_calls.size(), 3);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
    // Without dialogs installed the element command is refused and changes nothing.
    fnSetLadderViewDialogs(nullptr);
    EXPECT_FALSE(v->fnOnLadderCommand(ID_LD_OUT));
}

TEST_F(LdCmdEntryTest, KeysOfTheSimpleElementsAndTheNetworkComment) {
    make("X0.0 X0.1 - - - - - - - (Y0.0)\n"
         "\n"
         "X0.2 - - - - - - - - (Y0.1)");
    // F8 a horizontal line over the contact X0.1.
    view->fnModel().fnSetCursor(0, 8);
    QTest::keyClick(view.get(), Qt::Key_F8);
    EXPECT_EQ(lad->fnGetCellKind(0, 8), CK_HLINE);
    // Ctrl+Alt+B on the empty row: the comment entry; OK writes the comment row.
    view->fnModel().fnSetCursor(1, 0);
    QTest::keyClick(view.get(), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(fnWaitUntil([&] { return entry()->isVisible(); }));
    EXPECT_EQ(entry()->fnGetMode(), CLadderCommandEntry::MODE_COMMENT);
    EXPECT_EQ(entry()->findChild<QLabel*>(QStringLiteral("1109"))->text(), QStringLiteral("輸入註解:"));
    EXPECT_EQ(entry()->fnEdit()->maxLength(), 37);
    typeLine(QStringLiteral("Start the pump"));
    EXPECT_TRUE(lad->fnIsTextRow(1));
    EXPECT_EQ(lad->fnGetLineCmt().fnGetText(2), QStringLiteral("Start the pump"));
    EXPECT_EQ(entry()->fnGetMode(), CLadderCommandEntry::MODE_COMMAND);
    fnSaveShot(view.get(), QStringLiteral("network_comment"));
    // Again on the comment row: the entry shows its text, selected whole.
    QTest::keyClick(view.get(), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(fnWaitUntil([&] { return entry()->isVisible(); }));
    EXPECT_EQ(entry()->fnEdit()->text(), QStringLiteral("Start the pump"));
    EXPECT_EQ(entry()->fnEdit()->selectedText(), QStringLiteral("Start the pump"));
    QTest::keyClick(entry()->fnEdit(), Qt::Key_Escape);
    ASSERT_TRUE(fnWaitUntil([&] { return !entry()->isVisible(); }));
    EXPECT_EQ(entry()->fnGetMode(), CLadderCommandEntry::MODE_COMMENT); // Cancel keeps the mode
}

TEST_F(LdCmdEntryTest, DriveCommandsReachTheSimulator) {
    CSimDriveLink drive;
    ASSERT_TRUE(drive.fnStart(84, {})) << "drivesim did not start";
    make("X0.0 - - - - - - - - (Y0.3)");
    view->fnSetCmdProvider(&drive.device);
    auto read = [&](const char* address) {
        std::uint16_t raw[4] = {};
        std::uint8_t bit = 0xFF;
        EXPECT_TRUE(
            drive.cmd.fnReadDevValue(QString::fromLatin1(address), raw, QStringLiteral("BOOL"), &bit, 0));
        return static_cast<int>(bit);
    };
    view->fnModel().fnSetCursor(0, 72);
    ASSERT_TRUE(view->fnOnLadderCommand(ID_LD_SET_ON)); // set ON
    EXPECT_EQ(read("Y0.3"), 1);
    ASSERT_TRUE(view->fnOnLadderCommand(ID_LD_SET_OFF)); // set OFF
    EXPECT_EQ(read("Y0.3"), 0);
    ASSERT_TRUE(view->fnOnLadderCommand(ID_LD_RISING_EDGE)); // rising edge: 0 then 1
    EXPECT_EQ(read("Y0.3"), 1);
    ASSERT_TRUE(view->fnOnLadderCommand(ID_LD_FALLING_EDGE)); // falling edge: 1 then 0
    EXPECT_EQ(read("Y0.3"), 0);
    // Forcing is offered only on the inputs X0.0 .. X2.5.
    EXPECT_FALSE(view->fnOnLadderCommand(ID_LD_FORCE_ON));
    view->fnModel().fnSetCursor(0, 0);
    EXPECT_TRUE(view->fnOnLadderCommand(ID_LD_FORCE_ON));
    EXPECT_TRUE(view->fnOnLadderCommand(ID_LD_FORCE_RELEASE_ALL));
}

// --- a network typed into a ladder POU's window, built and downloaded -----------------------------

class COutput : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { m_lines.append(text); }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override { m_lines.clear(); }
    QStringList m_lines;
};

TEST_F(LdCmdEntryTest, ANetworkTypedFromTheKeyboardBuildsAndDownloads) {
    constexpr int kPort = 85;
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
    CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
    auto project = std::make_unique<CProject>(0, QStringLiteral("P"), QString());
    CDeviceBase* dev = project->fnGetCurDevice();
    ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
    COutput out;
    fnSetZqMPOutput(&out);
    dev->fnGetGlobalVarTable()->fnAddVar(false, QStringLiteral("Level"), CVarType::VT_VAR, false,
                                         QStringLiteral("DV3"), QString(), false, QStringLiteral("INT"),
                                         QString(), QStringLiteral("0"), nullptr, 0, false, 0.0);
    auto* tm = static_cast<CTaskMgrBase*>(dev->fnGetTaskMgr());
    CPOU_BASE* pou = tm->fnNewPou(CPOU_BASE::KIND_TASK0, QStringLiteral("Main"), CPOU_BASE::LANG_LD,
                                  CPOU_BASE::LANG_LD, false, nullptr, nullptr);
    ASSERT_NE(pou, nullptr);
    {
        CDocTemplate ldTemplate{DOC_POU_LD, QStringLiteral("ladder")};
        fnInstallLadderPouEditor(&ldTemplate);
        QMainWindow win;
        auto* area = new QMdiArea(&win);
        win.setCentralWidget(area);
        win.resize(1200, 700);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        auto* frame = dynamic_cast<CLadderPouFrame*>(ldTemplate.fnOpenDocument(area, pou));
        ASSERT_NE(frame, nullptr);
        frame->fnActivate();
        CPouViewLD* v = frame->fnGetView();
        v->setFocus();
        auto type = [&](const QString& line) {
            QTest::keyClick(v, line.at(0).toLatin1());
            ASSERT_TRUE(fnWaitUntil([&] { return v->fnCommandEntry()->isVisible(); }));
            QLineEdit* edit = v->fnCommandEntry()->fnEdit();
            edit->end(false);
            QTest::keyClicks(edit, line.mid(1));
            QTest::keyClick(edit, Qt::Key_Return);
            ASSERT_TRUE(fnWaitUntil([&] { return !v->fnCommandEntry()->isVisible(); }));
        };
        // Row 0: X0.0 and not X0.1, or (row 1) X0.2, to Y0.0; row 2 a compare on the variable
        // to a timer; row 3 the timer's contact to Y0.1.
        type(QStringLiteral("ld x0.0"));
        type(QStringLiteral("ldi x0.1"));
        type(QStringLiteral("out y0.0"));
        v->fnModel().fnSetCursor(1, 0);
        type(QStringLiteral("or x0.2"));
        v->fnModel().fnSetCursor(2, 0);
        type(QStringLiteral("ld> level 5"));
        type(QStringLiteral("tim100 3 k20"));
        type(QStringLiteral("ld t3"));
        type(QStringLiteral("out y0.1"));
        fnSaveShot(frame, QStringLiteral("typed_network"));
        EXPECT_TRUE(boxes.m_texts.isEmpty()) << boxes.m_texts.join(u'|').toStdString();
        const CLadder& l = *pou->fnGetLadder();
        EXPECT_EQ(l.fnGetCellKind(0, 72), CK_COIL);
        EXPECT_EQ(l.fnGetCellKind(1, 0), CK_CONTACT);
        EXPECT_TRUE(ldcell::vlink(l.fnGetCell(0, 8)));
        EXPECT_EQ(l.fnGetCellDeviceText(2, 8), QStringLiteral("DV3.0")); // the variable Level
        EXPECT_GT(l.fnGetCellSymbolIndex(2, 8), 0);
        EXPECT_TRUE(project->fnNeedsCompile());
        // Ctrl+1 on the timer box adds the timer as DINT and BOOL and its set value as INT.
        v->fnModel().fnSetCursor(2, 56);
        QTest::keyClick(v, Qt::Key_1, Qt::ControlModifier);
        const std::vector<MonitorItem>& watch = project->fnGetWatchList().fnItems();
        ASSERT_EQ(watch.size(), 3u);
        EXPECT_EQ(watch[0].strAddress, QStringLiteral("T3"));
        EXPECT_EQ(watch[0].strType, QStringLiteral("DINT"));
        EXPECT_EQ(watch[1].strType, QStringLiteral("BOOL"));
        EXPECT_EQ(watch[2].strAddress, QStringLiteral("K20"));
        EXPECT_EQ(watch[2].strType, QStringLiteral("INT"));
        frame->close();
    }
    ASSERT_TRUE(tm->fnBuildProgram()) << out.m_lines.join(u'\n').toStdString();
    CPeerProcess sim;
    ASSERT_TRUE(sim.fnStartSim({QStringLiteral("--connector"), QStringLiteral("4"),
                                QStringLiteral("--burn-delay"), QStringLiteral("0")}));
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    ASSERT_EQ(dev->fnGetLink()->fnOpen(kPort, 7, 6), 1);
    ASSERT_TRUE(tm->fnDownload()) << boxes.m_texts.join(u'|').toStdString();
    fnSetZqMPOutput(nullptr);
    project.reset();
    fnResetCoreContext();
}

} // namespace
