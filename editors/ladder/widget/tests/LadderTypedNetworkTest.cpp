// What a user types into a ladder POU window of the sample project, with real keys, is what the
// project holds after a save, a close and a reopen: typed operands keep their own variables, the
// command entry keeps the key that opened it, row comments undo one edit at a time, the network
// comment from the pop-up menu, the device comment dialog, the cursor text's status pane and the
// view's own keys.

#include "editors/ladder/widget/DlgLdCmd.h"
#include "editors/ladder/widget/LadderDialogs.h"
#include "editors/ladder/widget/LadderPouFrame.h"
#include "editors/ladder/widget/PouViewLD.h"

#include "ui/DocTemplate.h"
#include "app/tests/ModalScript.h"
#include "app/tests/TestApp.h"
#include "editors/ladder/LadderCell.h"
#include "editors/ladder/LadderCommandEntry.h"
#include "editors/ladder/LadderLayout.h"
#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/RecordingUi.h"
#include "ladder/Ladder.h"
#include "ladder/LadderOwner.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The picture goes to the build tree's test-artifacts/ladder_view folder, which is created first,
// with ".png" added to the name. The save's result is not checked, so a shot that cannot be
// written never fails a test.
void fnTypedShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/ladder_view");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Each test gets a fresh context, a writable copy of the sample project in a temporary folder, the
// ladder editor and its dialogs, and a shown main window with an MDI area. Tests open a POU with
// open(), drive the real view with keys and mouse, and check the ladder, often after
// saveCloseReopen().
class LadderTypedNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnTestApp();
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        // Messages the code under test reports land in ui.m_messages, which the tests expect to be
        // empty or print when an assertion fails.
        fnSetUiServices(&ui);
        CToolbarStatus::stFnResetInstance();
        // Insert mode is static and outlives a test, so every test starts from the same setting
        // whatever an earlier one left.
        CLadderEditModel::stFnSetInsertMode(false);
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Sample.qpf"));
        // Saves write to this copy, so the fixture under the source tree is never written.
        ASSERT_TRUE(QFile::copy(QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures/Sample.qpf"), path));
        // Owner read and write are set on the copy so fnSaveToFile can write it, whatever
        // permissions the copy came with.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        fnInstallLadderPouEditor(&ldTemplate);
        fnInstallLadderDialogs();
        win.resize(1300, 800);
        win.setCentralWidget(area = new QMdiArea(&win));
        win.show();
        // Keys and focus checks need a window that is really on screen; sending them earlier could
        // deliver them nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        ASSERT_NO_FATAL_FAILURE(openProject());
    }
    void TearDown() override {
        // The windows go first, while the project and ladder they show still exist; the project is
        // reset only after them.
        closeWindows();
        fnSetLadderViewDialogs(nullptr);
        project.reset();
        CToolbarStatus::stFnResetInstance();
        fnSetUiServices(nullptr);
        fnResetCoreContext();
    }
    void openProject() {
        QString error;
        project = CProject::stFnOpenFile(path, error);
        ASSERT_TRUE(project) << error.toStdString();
    }
    void closeWindows() {
        // area is still null if SetUp stopped at an assertion before it was created, so an empty
        // list is used then.
        const auto subs = area ? area->subWindowList() : QList<QMdiSubWindow*>();
        for (QMdiSubWindow* w : subs)
            delete w;
        // The view died with its window; pou and lad are left stale until open() sets them again.
        view = nullptr;
    }
    CPOU_BASE* pouNamed(const QString& name) {
        // The cast takes the current device's task manager to be a CTaskMgrBase.
        auto* tm = static_cast<CTaskMgrBase*>(project->fnGetCurDevice()->fnGetTaskMgr());
        return tm->fnFindPouByName(name);
    }
    // Opens the ladder POU's window; the view has the focus.
    void open(const QString& name = QStringLiteral("Lad0")) {
        pou = pouNamed(name);
        ASSERT_NE(pou, nullptr) << name.toStdString();
        ASSERT_EQ(pou->fnGetLang(), CPOU_BASE::LANG_LD);
        // A null result, meaning the template opened no ladder frame, is caught by the next
        // assertion.
        auto* frame = dynamic_cast<CLadderPouFrame*>(ldTemplate.fnOpenDocument(area, pou));
        ASSERT_NE(frame, nullptr);
        frame->fnActivate();
        view = frame->fnGetView();
        view->setFocus();
        // qWaitFor polls for up to 5000 ms; keys sent before the view has focus would not reach
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
        // lad is read on every open, because after a reopen the POU and its ladder belong to the
        // newly loaded project.
        lad = pou->fnGetLadder();
    }
    // Saves the project, closes its windows and the project, opens the file again and the POU.
    void saveCloseReopen() {
        // The name is copied now because pou is destroyed with the project below.
        const QString name = pou->fnGetName();
        // fnSaveToFile(false) must return S_OK; otherwise the recorded messages explain why.
        ASSERT_EQ(project->fnSaveToFile(false), S_OK) << ui.m_messages.join(u'|').toStdString();
        closeWindows();
        project.reset();
        ASSERT_NO_FATAL_FAILURE(openProject());
        ASSERT_NO_FATAL_FAILURE(open(name));
    }
    CDlgLdCmd* entry() { return view->fnCommandEntry(); }
    // A key on the view opens the entry; the rest is typed into it as it stands, then Enter.
    void typeCommand(Qt::Key first, const QString& rest) {
        // The opening key both shows the entry and becomes its first character, so Key_L followed
        // by "d x0.7" gives the line "ld x0.7".
        QTest::keyClick(view, first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry()->isVisible(); }, 5000));
        QTest::keyClicks(entry()->fnEdit(), rest);
        // The whole line, opening key included, is kept in typed.
        typed = entry()->fnEdit()->text();
        QTest::keyClick(entry()->fnEdit(), Qt::Key_Return);
        // The entry hiding again shows that Return accepted the line.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !entry()->isVisible(); }, 5000));
    }
    // Rows are scanned from the top by their first cell; -1 means every row holds something, which
    // callers reject with ASSERT_GE.
    int firstEmptyRow() const {
        for (int r = 0; r < lad->fnGetRows(); ++r)
            if (fnIsRowEmpty(static_cast<const CLadder*>(lad)->fnGetCell(r, 0), lad->fnGetRowWidth()))
                return r;
        return -1;
    }
    QString symbolName(int row, int off) const {
        QString name;
        return lad->fnGetCellSymbolEntry(row, off, name) ? name : QString();
    }
    QString varAt(const QString& address) const {
        return lad->fnGetOwner() ? lad->fnGetOwner()->fnGetVarNameAt(address) : QString();
    }
    QByteArray rowBytes(int from, int to) const {
        // The rows from..to are read as one block of raw cell memory, (to - from + 1) row widths
        // long; rowBytes(r, r) is exactly one row. Comparing these bytes catches any change in
        // stored cell data, not only in the shown texts.
        return QByteArray(reinterpret_cast<const char*>(static_cast<const CLadder*>(lad)->fnGetCell(from, 0)),
                          (to - from + 1) * lad->fnGetRowWidth());
    }
    // Kind and address of every cell up to the last used row.
    QString cellTexts() const {
        QStringList cells;
        // Each cell spans 8 offsets, so x steps by 8; every cell becomes "kind:address" and the
        // cells are joined with spaces.
        for (int r = 0; r <= lad->fnGetLastUsedRow(); ++r)
            for (int x = 0; x < lad->fnGetRowWidth(); x += 8)
                cells << QStringLiteral("%1:%2")
                             .arg(lad->fnGetCellKind(r, x))
                             .arg(lad->fnGetCellDeviceText(r, x));
        return cells.join(u' ');
    }
    QPoint cellPoint(int row, int col) const {
        // The geometry uses the view's own style and comment setting, so the point matches what is
        // drawn. With a cell width of 40 and no scroll, column 2 lands at x = 40 * 3 + 20 = 140.
        const STLadderGeometry g =
            fnLadderGeometry(view->fnModel().fnGetStyle(), 0, view->fnIsShowComments());
        return {g.nCellW * (col + 1) + g.nCellW / 2 - view->fnModel().fnGetHScroll(),
                g.nRowH * row + g.nRowH / 2 - view->fnModel().fnGetVScroll()};
    }

    // Members are built in declaration order, and the QMainWindow below needs a QApplication to
    // exist first.
    QApplication* app = fnTestApp(); // before the window below
    CRecordingUi ui;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CProject> project;
    CDocTemplate ldTemplate{DOC_POU_LD, QStringLiteral("ladder")};
    QMainWindow win;
    QMdiArea* area = nullptr;
    CPOU_BASE* pou = nullptr;
    CPouViewLD* view = nullptr;
    CLadder* lad = nullptr;
    QString typed;
};

TEST_F(LadderTypedNetworkTest, TypedAddressesKeepTheirOwnVariablesThroughSaveAndReopen) {
    ASSERT_NO_FATAL_FAILURE(open());
    const int row = firstEmptyRow();
    ASSERT_GE(row, 0);
    // Each address's variable name is read from the ladder's owner before typing; an empty name
    // for X0.7 would make the name checks meaningless, so it is rejected.
    const QString x07 = varAt(QStringLiteral("X0.7")), y07 = varAt(QStringLiteral("Y0.7"));
    ASSERT_FALSE(x07.isEmpty());
    view->fnModel().fnSetCursor(row, 0);
    ASSERT_NO_FATAL_FAILURE(typeCommand(Qt::Key_L, QStringLiteral("d x0.7")));
    ASSERT_NO_FATAL_FAILURE(typeCommand(Qt::Key_O, QStringLiteral("ut y0.7")));
    EXPECT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join(u'|').toStdString();
    // The coil goes into the last cell of the row, one cell width (8) before the row's end.
    const int last = lad->fnGetRowWidth() - 8;
    auto check = [&](const char* when) {
        EXPECT_EQ(lad->fnGetCellKind(row, 0), CK_CONTACT) << when;
        EXPECT_EQ(lad->fnGetCellDeviceText(row, 0), QStringLiteral("X0.7")) << when;
        EXPECT_EQ(symbolName(row, 0), x07) << when;
        EXPECT_EQ(lad->fnGetCellKind(row, last), CK_COIL) << when;
        EXPECT_EQ(lad->fnGetCellDeviceText(row, last), QStringLiteral("Y0.7")) << when;
        EXPECT_EQ(symbolName(row, last), y07) << when;
    };
    check("typed");
    // The row's raw bytes before saving must equal those after reopening, not just its kinds and
    // texts.
    const QByteArray network = rowBytes(row, row);
    ASSERT_NO_FATAL_FAILURE(saveCloseReopen());
    check("reopened");
    EXPECT_EQ(rowBytes(row, row), network);
    fnTypedShot(&win, QStringLiteral("typed_network_reopened"));
}

TEST_F(LadderTypedNetworkTest, AnOperandTypedBesideItsNeighboursNamesItsOwnVariable) {
    // Through the command entry's model alone, row after row: X1.1, X1.2, then X1.3 beside them.
    ASSERT_NO_FATAL_FAILURE(open());
    const int row = firstEmptyRow();
    ASSERT_GE(row, 0);
    // The command entry's model is driven directly, without its window; MODE_COMMAND makes each
    // fnAccept treat its line as an instruction.
    CLadderCommandEntry typedLine(&view->fnModel());
    typedLine.fnSetMode(CLadderCommandEntry::MODE_COMMAND);
    view->fnModel().fnSetCursor(row, 0);
    for (const char* line : {"ld x1.1", "ld x1.2", "ld x1.3", "out y1.1"})
        ASSERT_TRUE(typedLine.fnAccept(QString::fromLatin1(line)))
            << line << ui.m_messages.join(u'|').toStdString();
    for (int col = 0; col < 3; ++col) {
        const QString address = QStringLiteral("X1.%1").arg(col + 1);
        // Contacts placed one after another sit 8 offsets apart, so X1.1, X1.2 and X1.3 are at
        // offsets 0, 8 and 16.
        EXPECT_EQ(lad->fnGetCellDeviceText(row, col * 8), address);
        EXPECT_EQ(symbolName(row, col * 8), varAt(address)) << address.toStdString();
    }
    // Another edit refreshes the cells from their names: they stay.
    view->fnModel().fnSetCursor(row + 1, 0);
    // An edit on the next row makes the ladder refresh its cells from their names; the first row's
    // addresses must not change.
    ASSERT_TRUE(typedLine.fnAccept(QStringLiteral("ld x1.4")));
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(lad->fnGetCellDeviceText(row, col * 8), QStringLiteral("X1.%1").arg(col + 1));
}

TEST_F(LadderTypedNetworkTest, TheCommandEntryKeepsTheKeyThatOpenedItEveryTime) {
    ASSERT_NO_FATAL_FAILURE(open());
    const int row = firstEmptyRow();
    view->fnModel().fnSetCursor(row, 0);
    for (int round = 0; round < 3; ++round) {
        // Rounds 0 and 2 open with L, round 1 with O, so the coil is placed between two contacts.
        QTest::keyClick(view, round == 1 ? Qt::Key_O : Qt::Key_L);
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry()->isVisible(); }, 5000));
        QLineEdit* edit = entry()->fnEdit();
        // The next key goes after the opening one, not over it.
        EXPECT_FALSE(edit->hasSelectedText()) << round;
        // Position 1 means the caret stands after the opening letter, so "d x0.7" extends it
        // rather than replacing it.
        EXPECT_EQ(edit->cursorPosition(), 1) << round;
        QTest::keyClicks(edit, round == 1 ? QStringLiteral("ut y0.7") : QStringLiteral("d x0.7"));
        EXPECT_EQ(edit->text(), round == 1 ? QStringLiteral("out y0.7") : QStringLiteral("ld x0.7")) << round;
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !entry()->isVisible(); }, 5000));
        // After the coil finishes the row, the cursor moves down so round 2's contact starts a new
        // row.
        if (round == 1)
            view->fnModel().fnSetCursor(row + 1, 0);
    }
    EXPECT_TRUE(ui.m_messages.isEmpty()) << ui.m_messages.join(u'|').toStdString();
    // The coil typed in round 1 sits in the last cell of the first row.
    EXPECT_EQ(lad->fnGetCellDeviceText(row, lad->fnGetRowWidth() - 8), QStringLiteral("Y0.7"));
}

class LadderRowCommentTest : public LadderTypedNetworkTest {
protected:
    // Types a comment for the cursor row into the row comment window, as a user does.
    void typeRowComment(const QString& text) {
        // Ctrl+Alt+L shows the row comment window, found among the view's children by its object
        // name.
        QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        auto* wnd = view->findChild<CDlgLdLineCmt*>(QStringLiteral("331"));
        ASSERT_NE(wnd, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->isVisible(); }, 5000));
        // The grid's current row becomes the cursor's row, and comment() reads that row later
        // through gridRow.
        wnd->fnShowCursorRow();
        auto* grid = wnd->findChild<QTableWidget*>(QStringLiteral("344"));
        ASSERT_NE(grid, nullptr);
        gridRow = grid->currentRow();
        // F2 starts an in-place edit; the editor is a QLineEdit created inside the grid's
        // viewport, so it is polled for.
        QTest::keyClick(grid->viewport(), Qt::Key_F2);
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (editor = grid->viewport()->findChild<QLineEdit*>()) != nullptr; }, 5000));
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waiting until the ladder holds the text confirms that Return committed it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return comment() == text; }, 5000));
        wnd->close();
        // Focus goes back to the view so later Ctrl+Z and Ctrl+Y reach its undo.
        view->activateWindow();
        view->setFocus();
    }
    // The ladder's comment index is one above the grid row, so grid row 0 reads entry 1; without
    // an argument the last typed row is read.
    QString comment(int r = -1) const { return lad->fnGetLineCmt().fnGetText((r < 0 ? gridRow : r) + 1); }
    int gridRow = -1;
};

TEST_F(LadderRowCommentTest, OneUndoTakesBackOneCommentAndRedoGivesItBack) {
    ASSERT_NO_FATAL_FAILURE(open());
    const int row = firstEmptyRow();
    view->fnModel().fnSetCursor(row, 0);
    // The line typed is "LD X0.6", upper case, and it must still place the contact.
    ASSERT_NO_FATAL_FAILURE(typeCommand(Qt::Key_L, QStringLiteral("D X0.6")));
    EXPECT_EQ(lad->fnGetCellDeviceText(row, 0), QStringLiteral("X0.6"));
    view->fnModel().fnSetCursor(row, 0);
    ASSERT_NO_FATAL_FAILURE(typeRowComment(QStringLiteral("Guard closed")));
    // One Ctrl+Z: the comment goes, the contact stays.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(comment(), QString());
    EXPECT_EQ(lad->fnGetCellDeviceText(row, 0), QStringLiteral("X0.6"));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(comment(), QStringLiteral("Guard closed"));
    ASSERT_NO_FATAL_FAILURE(saveCloseReopen());
    EXPECT_EQ(lad->fnGetCellDeviceText(row, 0), QStringLiteral("X0.6"));
    EXPECT_EQ(comment(), QStringLiteral("Guard closed"));
}

TEST_F(LadderRowCommentTest, TwoCommentsUndoneAndOneRedoneAreWhatIsSaved) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Cell texts are captured first to prove that undoing and redoing comments never touches the
    // cells.
    const QString grid = cellTexts();
    view->fnModel().fnSetCursor(0, 0);
    ASSERT_NO_FATAL_FAILURE(typeRowComment(QStringLiteral("first")));
    const int first = gridRow;
    view->fnModel().fnSetCursor(1, 0);
    ASSERT_NO_FATAL_FAILURE(typeRowComment(QStringLiteral("second")));
    const int second = gridRow;
    ASSERT_NE(first, second);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(comment(first), QString());
    EXPECT_EQ(comment(second), QString());
    // Redo restores the most recently undone edit; the two undos took back "second" and then
    // "first", so one redo brings back only "first".
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(comment(first), QStringLiteral("first"));
    EXPECT_EQ(comment(second), QString());
    ASSERT_NO_FATAL_FAILURE(saveCloseReopen());
    EXPECT_EQ(comment(first), QStringLiteral("first"));
    EXPECT_EQ(comment(second), QString());
    EXPECT_EQ(cellTexts(), grid);
}

// Right-clicks the viewport and picks an entry of the pop-up menu.
void fnPickFromMenu(QWidget* viewport, const QPoint& at, int id) {
    // A 5 ms timer looks for the active popup while the context menu is open and picks the action
    // whose object name is the id. A missing or disabled action closes the menu instead, so the
    // call still returns and the check on picked fails.
    bool picked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        QAction* a = menu->findChild<QAction*>(QString::number(id));
        if (a && a->isEnabled()) {
            picked = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
        } else {
            menu->close();
        }
    });
    poll.start(5);
    // The right press and release surround a context-menu event sent directly to the viewport,
    // which opens the menu at that point.
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &e);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_TRUE(picked) << id;
}

TEST_F(LadderTypedNetworkTest, TheNetworkCommentOfThePopUpMenuWritesTheClickedEmptyRow) {
    ASSERT_NO_FATAL_FAILURE(open());
    const int row = firstEmptyRow();
    // The cursor goes on the row above the empty one, so the row must be above zero, and that row
    // must hold no comment, so the result can only come from the clicked row.
    ASSERT_GT(row, 0);
    view->fnGotoRow(row - 1);
    view->fnModel().fnSetCursor(row - 1, 0);
    ASSERT_FALSE(lad->fnIsTextRow(row - 1));
    // The menu opened on an empty row acts on that row, wherever the cursor stood.
    fnPickFromMenu(view->viewport(), cellPoint(row, 2), ID_LD_NETWORK_COMMENT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry()->isVisible(); }, 5000));
    EXPECT_EQ(entry()->fnGetMode(), CLadderCommandEntry::MODE_COMMENT);
    // The entry stands in front once the menu has gone: what is typed lands in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == entry()->fnEdit(); }, 5000));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Spindle start"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entry()->isVisible(); }, 5000));
    EXPECT_TRUE(lad->fnIsTextRow(row));
    // The comment row's text is read straight from the row's cells.
    EXPECT_EQ(
        fnLadderCommentRowText(static_cast<const CLadder*>(lad)->fnGetCell(row, 0), lad->fnGetRowWidth()),
        QStringLiteral("Spindle start"));
    ASSERT_NO_FATAL_FAILURE(saveCloseReopen());
    EXPECT_EQ(
        fnLadderCommentRowText(static_cast<const CLadder*>(lad)->fnGetCell(row, 0), lad->fnGetRowWidth()),
        QStringLiteral("Spindle start"));
}

TEST_F(LadderTypedNetworkTest, ADeviceCommentIsTypedIntoItsFieldAndShownWithTheComments) {
    ASSERT_NO_FATAL_FAILURE(open());
    const int row = firstEmptyRow();
    view->fnModel().fnSetCursor(row, 0);
    ASSERT_NO_FATAL_FAILURE(typeCommand(Qt::Key_L, QStringLiteral("d x0.0")));
    view->fnModel().fnSetCursor(row, 0);
    QString focused;
    // The script runs its step on the next modal dialog; it records which field had the focus,
    // then Ctrl+A selects that field's text so the typing replaces it.
    CModalScript script;
    script.fnThen([&](QWidget* w) {
        QWidget* f = w->focusWidget();
        focused = f ? f->objectName() : QString();
        // Typed where the caret stands, over what stood there, as a user does.
        QWidget* to = f ? f : w;
        QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(to, QStringLiteral("Start button"));
        QTest::keyClick(to, Qt::Key_Return);
    });
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    // No pending steps means the dialog opened and the script ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.fnPending() == 0; }, 5000));
    EXPECT_EQ(focused, QStringLiteral("1111"));
    auto* dev = project->fnGetCurDevice();
    // The comment is kept by the device's relay operands, keyed by address.
    EXPECT_EQ(dev->fnGetRelayOper().fnGetComment(QStringLiteral("X0.0")), QStringLiteral("Start button"));
    // Shown under the contact with the comments switched on.
    view->fnSetShowComments(true);
    bool shown = false;
    // Among the primitives the view draws, one TEXT primitive must contain the comment.
    for (const STLadderPrim& p : view->fnPicture())
        shown =
            shown || (p.eKind == STLadderPrim::TEXT && p.strText.contains(QStringLiteral("Start button")));
    EXPECT_TRUE(shown);
    fnTypedShot(view, QStringLiteral("device_comment_shown"));
}

TEST_F(LadderTypedNetworkTest, TheViewsOwnKeysWinOverTheMainWindowsAndCtrlHomeGoesToTheTop) {
    ASSERT_NO_FATAL_FAILURE(open());
    // A main-window key of the same sequence, as the application's exit has.
    auto* quit = new QAction(&win);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    int quits = 0;
    QObject::connect(quit, &QAction::triggered, [&] { ++quits; });
    win.addAction(quit);
    const int mode = view->fnGetDisplayMode();
    QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_NE(view->fnGetDisplayMode(), mode);
    EXPECT_EQ(quits, 0);
    // Ctrl+Home: the first row at the left rail, scrolled to the top.
    view->fnGotoRow(40);
    view->fnModel().fnSetCursor(40, 24);
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->fnModel().fnGetCurRow(), 0);
    EXPECT_EQ(view->fnModel().fnGetCurOff(), 0);
    EXPECT_EQ(view->fnModel().fnGetVScroll(), 0);
    // Ctrl+1 opens what the App button shows it for: the application instruction dialog.
    const int row = firstEmptyRow();
    view->fnModel().fnSetCursor(row, 0);
    QString opened;
    CModalScript script;
    // The dialog's object name is recorded and Escape closes it, so the test is never blocked by
    // it.
    script.fnThen([&](QWidget* w) {
        opened = w->objectName();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(view, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.fnPending() == 0; }, 5000));
    EXPECT_EQ(opened, QStringLiteral("353"));
}

} // namespace
