// The ladder view's dialogs and the input-assistant pane as windows: each one opened on the
// sample project's ladder, answered with real clicks and keys, and saved as a picture.

#include "editors/ladder/widget/DockLadder.h"
#include "editors/ladder/widget/LadderDialogs.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/LadderTipWnd.h"
#include "editors/ladder/widget/PouViewLD.h"
#include "editors/ladder/widget/tests/LadderDialogTestKit.h"
#include "editors/ladder/widget/tests/TextPixels.h"

#include "ui/DocTemplate.h"
#include "app/tests/ModalScript.h"
#include "app/tests/TestApp.h"
#include "editors/ladder/LadderAssist.h"
#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/WaitFor.h"
#include "ladc/tests/LadText.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A click that opens a further dialog: after the step, so that the script sees that dialog.
void fnClickLater(QWidget* w, const char* name) {
    // A QPointer, so that if the dialog is gone before the timer fires, the pointer is null and no
    // click is sent.
    QPointer<QAbstractButton> b = fnLdChild<QAbstractButton>(w, name);
    // A zero-delay single shot runs after the current script step has returned to the event loop,
    // so the dialog this click opens modally is entered when the script is ready to hand it the
    // next step; a direct click would block inside this step.
    QTimer::singleShot(0, [b] {
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
    });
}

// Each test opens the sample project, finds the POU named Plc0, shows its ladder in an MDI window,
// and writes into empty rows below the ladder's content.
class LadderDialogsWidgetTest : public ::testing::Test {
protected:
    // A fatal assertion here skips the test body, so the tests can rely on project, pou, view and
    // lad being set.
    void SetUp() override {
        fnTestApp();
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        // Messages go to the recording UI rather than message boxes, so tests read them from
        // ui.m_messages and no extra modal dialog appears.
        fnSetUiServices(&ui);
        // Clears the shared toolbar state, such as the monitor flag that the assist-pane test
        // switches on and off.
        CToolbarStatus::stFnResetInstance();
        QString error;
        project = CProject::stFnOpenFile(
            QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), error);
        ASSERT_TRUE(project) << error.toStdString();
        auto* tm = static_cast<CTaskMgrBase*>(project->fnGetCurDevice()->fnGetTaskMgr());
        pou = tm->fnFindPouByName(QStringLiteral("Plc0"));
        ASSERT_NE(pou, nullptr);
        // The ladder editor must be installed into the template before the document opens; the
        // dynamic_cast below checks that a ladder frame came back.
        fnInstallLadderPouEditor(&ldTemplate);
        win.resize(1200, 700);
        win.setCentralWidget(area = new QMdiArea(&win));
        win.show();
        // Waits for exposure, so that the grabs and the synthetic clicks reach widgets that have
        // been laid out and painted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        auto* frame = dynamic_cast<CLadderPouFrame*>(ldTemplate.fnOpenDocument(area, pou));
        ASSERT_NE(frame, nullptr);
        frame->fnActivate();
        view = frame->fnGetView();
        lad = pou->fnGetLadder();
        // Two past the last used row leaves one blank row; for example, a last used row of 9 puts
        // every test's work on row 11.
        row = lad->fnGetLastUsedRow() + 2;
        // The current palette element is global, and other tests set its row to 6 or 15, so each
        // test starts from row 0.
        fnGetLdCurElem().nRow = 0;
    }
    // The sub-windows are deleted before the project is released, so no frame is left showing a
    // POU of a released project.
    void TearDown() override {
        // The area is null if SetUp stopped before creating it.
        for (QMdiSubWindow* w : area ? area->subWindowList() : QList<QMdiSubWindow*>())
            delete w;
        project.reset();
        CToolbarStatus::stFnResetInstance();
        // The recording UI dies with the fixture, so the services must no longer point at it.
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    // The instruction of the box whose head stands in the row.
    int boxInst(int r) const {
        // Scans the row in steps of 8 and returns the instance of the first cell of kind 0x40, or
        // -1 when there is none; with the cursor at offset 8 a box placed there is found at x = 8.
        for (int x = 0; x < lad->fnGetRowWidth(); x += 8)
            if (lad->fnGetCellKind(r, x) == 0x40)
                return lad->fnGetCellInstId(r, x);
        return -1;
    }
    // The same scan, returning the offset of that cell; it is used to read the box's parameter and
    // to show its tip.
    int boxHead(int r) const {
        for (int x = 0; x < lad->fnGetRowWidth(); x += 8)
            if (lad->fnGetCellKind(r, x) == 0x40)
                return x;
        return -1;
    }

    // Members are built in declaration order, so this call makes the application exist before the
    // QMainWindow member is constructed.
    QApplication* app = fnTestApp();
    CRecordingUi ui;
    std::unique_ptr<CProject> project;
    CPOU_BASE* pou = nullptr;
    // The test's own template, holding the ladder editor installed in SetUp.
    CDocTemplate ldTemplate{DOC_POU_LD, QStringLiteral("ladder")};
    QMainWindow win;
    QMdiArea* area = nullptr;
    CPouViewLD* view = nullptr;
    CLadder* lad = nullptr;
    int row = 0;
};

TEST_F(LadderDialogsWidgetTest, OperandDialogPlacesAContactAndDeclaresACoil) {
    // The dialog places its result at the view's cursor, which is the start of the empty row.
    view->fnModel().fnSetCursor(row, 0);
    // Steps queued with fnThen are run on the modal dialogs as they open; fnPending counts the
    // steps not yet used and m_unexpected collects dialogs that had no step.
    CModalScript script;
    script.fnThen([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Normally open,contact A(DV/MH/MV/X/Y/SM/T/CU/CD)"));
        auto* combo = fnLdChild<QComboBox>(w, "1130");
        // Typing goes into the combo box's line edit, and currentText follows the edit.
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("X0.3"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("X0.3"));
        fnLdShot(w, QStringLiteral("operand_dialog"));
        // Clicking the button named 1 ends the dialog, and the run call below returns true.
        fnLdClick(w, "1");
    });
    EXPECT_TRUE(fnLdRunOperandDialog(view, 0, false, 0x77D));
    EXPECT_EQ(lad->fnGetCellKind(row, 0), 0x10);
    EXPECT_EQ(lad->fnGetCellDeviceText(row, 0), QStringLiteral("X0.3"));
    // The variable declared at the address is the cell's symbol.
    EXPECT_EQ(pou->fnGetSymbolMap()->fnGetAt(lad->fnGetCellSymbolIndex(row, 0))->strText,
              pou->fnGetSymbolScope()->fnGetNameAt(QStringLiteral("X0.3")));

    // A new name: the variable dialog declares it in the POU's own table.
    script.fnThen([](QWidget* w) {
        QTest::keyClicks(fnLdChild<QComboBox>(w, "1130")->lineEdit(), QStringLiteral("conveyor"));
        // This click opens the variable dialog modally, so it is sent later; the next queued step
        // then runs on that dialog.
        fnClickLater(w, "1");
    });
    script.fnThen([](QWidget* w) {
        // The expected title is built from UI string 62743 with the device list, so it matches the
        // active language.
        EXPECT_EQ(w->windowTitle(), fnUiString(62743, "Symbol Setting(%1)").arg("DV/MH/MV/X/Y"));
        // Typed in lower case; the declared address is checked below as Y0.6.
        QTest::keyClicks(fnLdChild<QLineEdit>(w, "1027"), QStringLiteral("y0.6"));
        QTest::keyClicks(fnLdChild<QLineEdit>(w, "1111"), QStringLiteral("belt"));
        auto* local = fnLdChild<QRadioButton>(w, "1134");
        local->setFocus();
        // Space on the focused radio button checks it, as a keyboard user would.
        QTest::keyClick(local, Qt::Key_Space);
        EXPECT_TRUE(local->isChecked());
        fnLdShot(w, QStringLiteral("variable_dialog"));
        fnLdClick(w, "1");
    });
    EXPECT_TRUE(fnLdRunOperandDialog(view, 5, false, 0x3D));
    // Zero means both queued steps ran, one on the operand dialog and one on the variable dialog.
    EXPECT_EQ(script.fnPending(), 0);
    const auto* var = pou->fnGetVarTable()->fnFindVar(QStringLiteral("conveyor"));
    // On failure, the recorded messages show why nothing was declared.
    ASSERT_NE(var, nullptr) << ui.m_messages.join(u'|').toStdString();
    EXPECT_EQ(var->strAddress, QStringLiteral("Y0.6"));
    EXPECT_EQ(var->strComment, QStringLiteral("belt"));
    // The coil goes in the row's last cell, whose offset is one step of 8 before the width; a
    // width of 80 gives offset 72.
    EXPECT_EQ(lad->fnGetCellKind(row, lad->fnGetRowWidth() - 8), 0x30);
    EXPECT_TRUE(script.m_unexpected.isEmpty());
    fnLdShot(view, QStringLiteral("after_operand_dialogs"));
}

TEST_F(LadderDialogsWidgetTest, OperandDialogStaysOpenAfterAMessage) {
    view->fnModel().fnSetCursor(row, 0);
    CModalScript script;
    script.fnThen([this](QWidget* w) {
        QTest::keyClicks(fnLdChild<QComboBox>(w, "1130")->lineEdit(), QStringLiteral("DH3"));
        fnLdClick(w, "1");
        // Still open, the message read through the UI services.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(ui.m_messages, QStringList({QStringLiteral("The variable name is not allowed!")}));
        // Leaving with the button named 2 makes the call return false, and the cell stays empty.
        fnLdClick(w, "2");
    });
    EXPECT_FALSE(fnLdRunOperandDialog(view, 0, false, 0x77D));
    EXPECT_EQ(lad->fnGetCellKind(row, 0), 0);
}

TEST_F(LadderDialogsWidgetTest, DeviceCommentOfMvBelowSixtyIsReadOnly) {
    CModalScript script;
    script.fnThen([](QWidget* w) {
        // For MV12 the comment field is disabled, and the device field shows the name passed in.
        EXPECT_FALSE(fnLdChild<QLineEdit>(w, "1111")->isEnabled());
        EXPECT_EQ(fnLdChild<QLineEdit>(w, "1266")->text(), QStringLiteral("MV12"));
        fnLdShot(w, QStringLiteral("device_comment_MV12"));
        fnLdClick(w, "2");
    });
    QString comment = QStringLiteral("fixed");
    EXPECT_FALSE(fnLdRunDeviceCommentDialog(view, QStringLiteral("MV12"), comment));
    script.fnThen([](QWidget* w) {
        auto* edit = fnLdChild<QLineEdit>(w, "1111");
        EXPECT_TRUE(edit->isEnabled());
        // Selecting first makes the typed text replace the initial "fixed".
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("pump running"));
        fnLdClick(w, "1");
    });
    EXPECT_TRUE(fnLdRunDeviceCommentDialog(view, QStringLiteral("MV60"), comment));
    EXPECT_EQ(comment, QStringLiteral("pump running"));
}

TEST_F(LadderDialogsWidgetTest, JumpAndMacroBoxes) {
    // Two rows of contacts starting at row, so that offset 8 on each row is the empty cell after
    // its contact.
    fnFillLadder(*lad, QStringLiteral("X0.5\nX0.6"), row);
    view->fnModel().fnSetCursor(row, 8);
    CModalScript script;
    script.fnThen([](QWidget* w) {
        auto* label = fnLdChild<QComboBox>(w, "1208");
        // 255 labels, the last one P254.
        EXPECT_EQ(label->count(), 255);
        EXPECT_EQ(label->itemText(254), QStringLiteral("P254"));
        label->setFocus();
        // Seven Down presses from the first entry select index 7, which is stored below as
        // Plc0:P7, the label with the POU's name in front.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(label, Qt::Key_Down);
        auto* cond = fnLdChild<QComboBox>(w, "1135");
        cond->setFocus();
        QTest::keyClick(cond, Qt::Key_Down);
        fnLdShot(w, QStringLiteral("jump_dialog"));
        fnLdClick(w, "1");
    });
    EXPECT_TRUE(fnLdRunJumpDialog(view, 1));
    ASSERT_EQ(boxInst(row), 58);
    // The box head's cell parameter indexes the POU's jump table.
    const stJumpEntry& jump = pou->fnGetJump(lad->fnGetCellParam(row, boxHead(row)));
    EXPECT_EQ(jump.strLabel, QStringLiteral("Plc0:P7"));
    EXPECT_EQ(jump.nMode, 3);

    view->fnModel().fnSetCursor(row + 1, 8);
    script.fnThen([](QWidget* w) {
        EXPECT_TRUE(fnLdChild<QRadioButton>(w, "1171")->isChecked()); // a new box: PLS
        QTest::keyClicks(fnLdChild<QLineEdit>(w, "1272"), QStringLiteral("FillTank"));
        QTest::keyClicks(fnLdChild<QLineEdit>(w, "1221"), QStringLiteral("fill the tank"));
        fnLdShot(w, QStringLiteral("macro_dialog"));
        fnLdClick(w, "1038");
    });
    CPOU_BASE* created = nullptr;
    // The created pointer receives the new macro POU, which is read back below.
    EXPECT_TRUE(fnLdRunMacroDialog(view, QString(), 3, -1, false, &created));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->fnGetName(), QStringLiteral("FillTank"));
    EXPECT_EQ(created->fnGetDescription(), QStringLiteral("fill the tank"));
    EXPECT_EQ(boxInst(row + 1), 55);
    EXPECT_TRUE(script.m_unexpected.isEmpty());
    fnLdShot(view, QStringLiteral("after_jump_and_macro"));

    // The tip of the new MACRO box: its lines on the tip's colours.
    created->fnSetMsmText({QStringLiteral(" LD X0.0"), QStringLiteral(" OUT Y0.3")});
    CDlgLD_Tip* tip = view->fnGetTip();
    ASSERT_TRUE(tip->fnShowForBox(55, row + 1, boxHead(row + 1), QPoint(20, 20),
                                  view->mapToGlobal(QPoint(200, 100))));
    // The tip takes exactly the size its layout computed.
    EXPECT_EQ(tip->size(), QSize(tip->fnLayout().nWidth, tip->fnLayout().nHeight));
    // The two MSM lines set above give two laid-out lines.
    EXPECT_EQ(tip->fnLayout().nLineCount, 2);
    const QImage img = tip->grab().toImage();
    // The pixel at x 1, two rows above the bottom, is background and not text.
    EXPECT_EQ(img.pixelColor(1, img.height() - 2), QColor(90, 104, 66));
    const QColor background(90, 104, 66);
    // Expects more than 10 cyan and more than 5 yellow pixels, as counted against the background,
    // so both text colours were drawn.
    EXPECT_GT(fnTextPixels(img, QColor(0, 255, 255), {background}), 10);
    EXPECT_GT(fnTextPixels(img, QColor(217, 217, 25), {background}), 5);
    fnLdShot(tip, QStringLiteral("macro_tip"));
    // A box that names nothing leaves the tip as it was.
    EXPECT_FALSE(tip->fnShowForBox(56, row, 0, QPoint(), QPoint()));
    // The failed call left the earlier layout, of kind 55, in place.
    EXPECT_EQ(tip->fnLayout().nKind, 55);
    // A middle click on the tip is one on the view at the point the tip was shown for: the
    // cursor goes to that cell.
    int wantRow = -1, wantOff = -1;
    // The tip was shown for the point 20,20; this gives the cell under that point.
    view->fnModel().fnPointToCell(20, 20, wantRow, wantOff);
    ASSERT_GE(wantRow, 0);
    // Moves the cursor away from that cell, so the click below has to bring it back.
    view->fnModel().fnSetCursor(wantRow + 2, 16);
    QTest::mouseClick(tip, Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(view->fnModel().fnGetCurRow(), wantRow);
    EXPECT_EQ(view->fnModel().fnGetCurOff(), wantOff);
}

TEST_F(LadderDialogsWidgetTest, RowCommentWindowEditsInPlaceAndEnterKeepsItOpen) {
    view->fnModel().fnSetCursor(1, 0);
    CDlgLdLineCmt* wnd = fnLdShowLineCommentWindow(view);
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd));
    QTableWidget* grid = wnd->fnGrid();
    // The grid starts on the cursor's row.
    EXPECT_EQ(grid->currentRow(), 1); // ladder row 1
    // One grid row for each ladder row from 0 through the last used one.
    EXPECT_EQ(grid->rowCount(), lad->fnGetLastUsedRow() + 1);
    // Grid row 1 is edited, and the check below reads comment index 2: grid row r corresponds to
    // comment index r + 1.
    grid->editItem(grid->item(1, 0));
    // The in-place editor is a QLineEdit inside the grid's viewport.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Stop the belt"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid commits an edit once the key has been handled.
    EXPECT_TRUE(
        fnWaitUntil([&] { return lad->fnGetLineCmt().fnGetText(2) == QStringLiteral("Stop the belt"); }));
    QTest::keyClick(grid, Qt::Key_Escape);
    // Neither Escape nor Return on the grid closes the window.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(wnd->isVisible());
    fnLdShot(wnd, QStringLiteral("row_comments"));
    wnd->close();
    EXPECT_FALSE(wnd->isVisible());
    // The second call returns the same window, now shown again.
    EXPECT_EQ(fnLdShowLineCommentWindow(view), wnd); // one window per view, shown again
}

TEST_F(LadderDialogsWidgetTest, LibraryChoiceOffersTheDiskLibraries) {
    const QStringList libs = fnLdReplaceLibNames();
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        auto* combo = fnLdChild<QComboBox>(w, "1501");
        // One entry for each library name that fnLdReplaceLibNames returns.
        EXPECT_EQ(combo->count(), libs.size());
        fnLdShot(w, QStringLiteral("library_choice"));
        fnLdClick(w, "1");
    });
    // Accepted without a change, the dialog gives the first entry of that list.
    EXPECT_EQ(fnLdRunReplaceLibDialog(view, QStringLiteral("Old")), libs.value(0));
}

TEST_F(LadderDialogsWidgetTest, AssistPaneSelectsPrompsAndInserts) {
    // The pane asks this function for its view each time, so the test decides which view the pane
    // works on.
    CDockLadder pane([this] { return view; });
    pane.resize(420, 260);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // Finds a toolbar by object name and the action in it by command id, then returns the widget
    // standing for the action, so that a real mouse click can be sent; it returns null when either
    // is missing.
    auto button = [&](const char* bar, const char* cmd) {
        auto* tb = fnLdChild<QToolBar>(&pane, bar);
        QAction* a = tb ? tb->findChild<QAction*>(QString::fromLatin1(cmd)) : nullptr;
        EXPECT_NE(a, nullptr) << cmd;
        return a ? tb->widgetForAction(a) : nullptr;
    };
    auto* p1 = fnLdChild<QLabel>(&pane, "1151");
    auto* p2 = fnLdChild<QLabel>(&pane, "1153");
    auto* op2 = fnLdChild<QComboBox>(&pane, "1154");
    // P_SET: one operand.
    QTest::mouseClick(button("417", "33543"), Qt::LeftButton);
    EXPECT_EQ(p1->text(), QStringLiteral("DV/MH/MV/Y"));
    EXPECT_FALSE(p2->isVisible());
    EXPECT_FALSE(op2->isVisible());
    // P_TIM10MS: the T range and the value.
    QTest::mouseClick(button("33548", "33550"), Qt::LeftButton);
    // The palette click moved the current element to row 6.
    EXPECT_EQ(fnGetLdCurElem().nRow, 6);
    // The timer range depends on the device, so the prompt is compared with the hint computed for
    // row 6 rather than with a fixed text.
    const stLdAssistHint hint = fnLdAssistHint(6, project->fnGetCurDevice());
    EXPECT_EQ(p1->text(), hint.strPrompt1);
    EXPECT_TRUE(p1->text().startsWith(QStringLiteral("T0~T")));
    EXPECT_EQ(p2->text(), QStringLiteral("Value(0~32767):"));
    EXPECT_TRUE(op2->isVisible());

    fnFillLadder(*lad, QStringLiteral("X0.7"), row);
    view->fnModel().fnSetCursor(row, 8);
    QTest::keyClicks(fnLdChild<QComboBox>(&pane, "1152")->lineEdit(), QStringLiteral("T3"));
    QTest::keyClicks(op2->lineEdit(), QStringLiteral("K10"));
    fnLdShot(&pane, QStringLiteral("assist_pane"));
    // Escape in an operand field inserts like the button.
    QTest::keyClick(op2->lineEdit(), Qt::Key_Escape);
    // The box was inserted at the cursor after the X0.7 contact, and its head's instance is 26.
    EXPECT_EQ(boxInst(row), 26) << ui.m_messages.join(u'|').toStdString();
    // While the program monitors the button does nothing.
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
    view->fnModel().fnSetCursor(row + 1, 0);
    fnLdClick(&pane, "1038");
    // The cell at the cursor is still empty.
    EXPECT_EQ(lad->fnGetCellKind(row + 1, 0), 0);
    CToolbarStatus::stFnGetInstance()->fnSetMonitor(false);
}

TEST_F(LadderDialogsWidgetTest, PalettesAreDisabledWithoutALadderView) {
    CPouViewLD* active = nullptr;
    CDockLadder pane([&] { return active; });
    // With the current element row set to 15, the action checked below stays checked even while it
    // is disabled.
    fnGetLdCurElem().nRow = 15;
    pane.fnUpdateCommands();
    auto* bar = fnLdChild<QToolBar>(&pane, "435");
    QAction* ne = bar->findChild<QAction*>(QStringLiteral("33619"));
    ASSERT_NE(ne, nullptr);
    // Without a view the action is disabled.
    EXPECT_FALSE(ne->isEnabled());
    EXPECT_TRUE(ne->isChecked());
    active = view;
    pane.fnUpdateCommands();
    // Once the pane's function returns a view, the next update enables the action.
    EXPECT_TRUE(ne->isEnabled());
}

} // namespace

namespace {

// The view's commands reach the dialogs once they are installed: F1 opens the operand dialog.
TEST_F(LadderDialogsWidgetTest, TheViewsKeysOpenTheInstalledDialogs) {
    // After this installation, the view's keys open the real dialogs instead of doing nothing.
    fnInstallLadderDialogs();
    view->fnModel().fnSetCursor(row, 0);
    view->setFocus();
    CModalScript script;
    script.fnThen([](QWidget* w) {
        // The dialog that opens is the one whose object name is 346.
        EXPECT_EQ(w->objectName(), QStringLiteral("346"));
        QTest::keyClicks(fnLdChild<QComboBox>(w, "1130")->lineEdit(), QStringLiteral("X0.2"));
        fnLdClick(w, "1");
    });
    QTest::keyClick(view, Qt::Key_F1);
    // The dialog is entered from the event loop after the key press, so the test waits until the
    // script has used its step.
    EXPECT_TRUE(fnWaitUntil([&] { return script.fnPending() == 0; }));
    EXPECT_EQ(lad->fnGetCellKind(row, 0), 0x10);
    EXPECT_EQ(lad->fnGetCellDeviceText(row, 0), QStringLiteral("X0.2"));
    // Removes the installed dialogs, so later tests do not open dialogs through the view's keys.
    fnSetLadderViewDialogs(nullptr);
}

} // namespace
