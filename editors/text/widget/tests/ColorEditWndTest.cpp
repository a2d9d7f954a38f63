/*
 * Drives a ColorEditWnd with simulated Qt key, mouse and wheel input, then checks the caret,
 * selection, text, scroll position and rendered pixels that result. Each test gets a fresh shown
 * window from the fixture. The window's model reports notifications to a CRecordingParent and
 * reads monitoring and locked state from a CFakeOwner, so a test can flip the owner's flags
 * partway through to change what the editor accepts. Pixel checks grab the viewport and look for a
 * glyph colour, within a tolerance, inside a column range of a visible line. The toolbar status
 * singleton is reset on both setup and teardown, so online or program-matched state set by one
 * test cannot reach the next.
 */
#include "editors/text/ColorEditModelST.h"
#include "editors/text/ColorizerST.h"
#include "editors/text/tests/EditTestSupport.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/tests/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Creates the QApplication on the first call only, because the static is initialised once; if an
// application already exists it creates none and returns nullptr. argc and argv are static because
// QApplication needs them to stay valid for its whole lifetime.
QApplication* fnTestApp() {
    static int argc = 1;
    static char name[] = "text_editor_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}

// Writes a PNG of the widget into the build directory's test-artifacts folder, creating the folder
// first. The result of the save is not checked, so a failed write does not fail the test.
void fnSaveShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/text_editor");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Treats two colours as equal when the summed absolute RGB differences are at most 24, which
// tolerates antialiased glyph pixels. For example, (183,119,13) against (180,125,20) gives
// 3+6+7=16, so they match. Alpha is not compared.
bool fnNear(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
           24;
}

class ColorEditWndTest : public ::testing::Test {
protected:
    // A derived fixture can pass its own model, which is handed straight to ColorEditWnd. The
    // order matters: the application must exist before any widget is built, and the status
    // singleton is reset before the window reads it. The window must be exposed, active and
    // focused before a test runs, because key clicks and viewport grabs depend on a mapped,
    // focused window.
    explicit ColorEditWndTest(std::unique_ptr<CColorEditModel> model = nullptr) {
        fnTestApp();
        CToolbarStatus::stFnResetInstance();
        wnd = std::make_unique<ColorEditWnd>(nullptr, &owner, QStringLiteral("Courier New"), true,
                                             std::move(model));
        wnd->fnModel().fnSetParent(&parent);
        wnd->resize(640, 400);
        wnd->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wnd.get()));
        wnd->activateWindow();
        wnd->setFocus();
    }
    ~ColorEditWndTest() override { CToolbarStatus::stFnResetInstance(); }
    CColorEditModel& m() { return wnd->fnModel(); }
    QWidget* vp() { return wnd->viewport(); }
    int cw() { return wnd->fnCharWidth(); }
    int lh() { return wnd->fnLineHeight(); }
    std::pair<int, int> caret() { return {m().fnGetCaretCol(), m().fnGetCaretLine()}; }
    std::pair<int, int> anchor() { return {m().fnGetAnchorCol(), m().fnGetAnchorLine()}; }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(vp(), static_cast<Qt::Key>(k), mods);
    }
    void click(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(vp(), Qt::LeftButton, mods, QPoint(x, y));
    }
    QImage shot() { return vp()->grab().toImage(); }
    // Whether the cells of columns [a, b) of a visible line hold the colour (a glyph's pixels).
    bool cellsHold(const QImage& img, int line, int a, int b, QColor c) {
        const int y0 = (line - m().fnGetTopLine()) * lh();
        for (int y = y0; y < y0 + lh(); ++y)
            for (int x = ColorEditWnd::kMargin + a * cw(); x < ColorEditWnd::kMargin + b * cw(); ++x)
                if (fnNear(img.pixelColor(x, y), c))
                    return true;
        return false;
    }

    CFakeOwner owner;
    CRecordingParent parent;
    std::unique_ptr<ColorEditWnd> wnd;
};

} // namespace

// The expectations take x=60 as the left edge of column 0. A click rounds to the nearest column
// boundary: an offset of 5 pixels plus half a cell, divided by the cell width, gives (5+4)/8=1
// when cw() is 8. A click past the line's end lands after its last character, here column 6 of
// "klmnop". A shift-click keeps the old caret as the anchor, even when the anchor ends up after
// the caret.
TEST_F(ColorEditWndTest, ClicksLandOnTheNearestColumnBoundary) {
    m().fnSetText("abcdefghij\nklmnop");
    click(40, lh() + 2); // inside the margin
    EXPECT_EQ(caret(), std::make_pair(0, 1));
    click(65, 2);
    EXPECT_EQ(caret(), std::make_pair((5 + cw() / 2) / cw(), 0));
    click(60 + 3 * cw() + cw() / 2 + 1, 2); // right of a cell's middle: the next boundary
    EXPECT_EQ(caret(), std::make_pair(4, 0));
    click(600, lh() + 2); // beyond the end of the line
    EXPECT_EQ(caret(), std::make_pair(6, 1));
    click(60 + 2 * cw(), 2, Qt::ShiftModifier);
    EXPECT_EQ(anchor(), std::make_pair(6, 1));
    EXPECT_EQ(caret(), std::make_pair(2, 0));
}

TEST_F(ColorEditWndTest, ArrowKeysWithShiftAndCtrl) {
    m().fnSetText("line0\nline1\nline2\nline3\nline4\nline5");
    m().fnSetSel(3, 2, 3, 2);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(anchor(), std::make_pair(3, 2));
    EXPECT_EQ(caret(), std::make_pair(3, 3));
    key(Qt::Key_Down);
    EXPECT_EQ(anchor(), std::make_pair(3, 4));
    EXPECT_EQ(caret(), std::make_pair(3, 4));

    m().fnSetText("x := abc\nabc + d");
    m().fnSetSel(8, 0, 8, 0);
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(caret(), std::make_pair(5, 0));
    m().fnSetSel(0, 1, 0, 1);
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(caret(), std::make_pair(3, 1));
    key(Qt::Key_End);
    EXPECT_EQ(caret(), std::make_pair(7, 1));
    key(Qt::Key_Right); // past the end: the start of the next line
    EXPECT_EQ(caret(), std::make_pair(0, 2));
    key(Qt::Key_Right); // the last line: stays at its end
    EXPECT_EQ(caret(), std::make_pair(0, 2));
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(caret(), std::make_pair(0, 0));
    key(Qt::Key_Left); // nothing before the start
    EXPECT_EQ(caret(), std::make_pair(0, 0));
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(caret(), std::make_pair(0, 2));
    key(Qt::Key_Left);
    EXPECT_EQ(caret(), std::make_pair(7, 1));
}

// Columns count display cells, and each full-width character takes two. Down from column 1 lands
// inside 馬 (cells 0 to 1), so the caret is pushed to its right edge at column 2. Right and Left
// then step a whole character, 2 cells at a time.
TEST_F(ColorEditWndTest, UpAndDownStepOverFullWidthCharacters) {
    m().fnSetText("ab\n馬達");
    m().fnSetSel(1, 0, 1, 0);
    key(Qt::Key_Down);
    EXPECT_EQ(caret(), std::make_pair(2, 1)); // column 1 lies inside 馬
    key(Qt::Key_Right);
    EXPECT_EQ(caret(), std::make_pair(4, 1));
    key(Qt::Key_Left);
    EXPECT_EQ(caret(), std::make_pair(2, 1));
}

// Only the three key-related codes are kept from the notes, so other notifications cannot disturb
// the order check.
TEST_F(ColorEditWndTest, TypingEditsAndTellsTheView) {
    m().fnSetText(" LD X0");
    m().fnSetSel(6, 0, 6, 0);
    parent.fnClear();
    QTest::keyClicks(vp(), "1");
    EXPECT_EQ(m().fnGetLineText(0), " LD X01");
    std::vector<int> codes;
    for (const auto& n : parent.notes)
        if (n.code == CEN_CHAR_BEFORE || n.code == CEN_CHAR_AFTER || n.code == CEN_KEYDOWN)
            codes.push_back(n.code);
    EXPECT_EQ(codes, std::vector<int>({CEN_KEYDOWN, CEN_CHAR_BEFORE, CEN_CHAR_AFTER}));
    // Return on " LD X01" carries the one-space indent onto the new line, which puts the caret at
    // column 1. Tab then fills the line to column 4 with spaces, and Ctrl+Z undoes only the
    // Backspace.
    key(Qt::Key_Return);
    EXPECT_EQ(m().fnGetLineCount(), 3);
    EXPECT_EQ(caret(), std::make_pair(1, 1));
    key(Qt::Key_Tab);
    EXPECT_EQ(m().fnGetLineText(1), "    ");
    key(Qt::Key_Backspace);
    EXPECT_EQ(m().fnGetLineText(1), "   ");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m().fnGetLineText(1), "    ");
    parent.fnClear();
    // Ctrl+Enter only notifies the view: the line count stays 3.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(parent.fnOf(CEN_CTRL_ENTER).size(), 1u);
    EXPECT_EQ(m().fnGetLineCount(), 3);
    // A view that answers 0 to the key notification keeps the key from the editor.
    class CRefusing : public CRecordingParent {
        int fnOnEditNotify(CColorEditModel*, int code, int, int) override {
            return code == CEN_KEYDOWN ? 0 : 1;
        }
    } refusing;
    m().fnSetParent(&refusing);
    QTest::keyClicks(vp(), "q");
    key(Qt::Key_Left);
    EXPECT_EQ(m().fnGetLineText(1), "    ");
    EXPECT_EQ(caret(), std::make_pair(4, 1));
    // Puts the fixture's parent back, so the model no longer refers to the local object before it
    // goes out of scope.
    m().fnSetParent(&parent);
}

// Each blocked action is first given something to act on: an undo step from the typed-then-erased
// "q", clipboard text for paste, and a one-character selection for cut. Its absence therefore
// shows the action was refused, not that it had nothing to do. owner.marks is zeroed so the final
// check shows that none of these keys changed it.
TEST_F(ColorEditWndTest, MonitoringAndLockedEditorsTakeNoText) {
    m().fnSetText("abc\ndef");
    m().fnSetSel(1, 0, 1, 0);
    QTest::keyClicks(vp(), "q");
    key(Qt::Key_Backspace); // something to undo
    QApplication::clipboard()->setText("zz");
    owner.marks = 0;
    owner.monitoring = true;
    m().fnSetSel(0, 0, 1, 0); // "a" selected: something to cut
    parent.fnClear();
    QTest::keyClicks(vp(), "xy");
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    key(Qt::Key_Return, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m().fnGetLines(), QStringList({"abc", "def", ""}));
    EXPECT_TRUE(parent.fnOf(CEN_CTRL_ENTER).empty());
    owner.monitoring = false;
    owner.locked = true;
    QTest::keyClicks(vp(), "xy");
    key(Qt::Key_Delete);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(m().fnGetLines(), QStringList({"abc", "def", ""}));
    EXPECT_EQ(caret(), std::make_pair(2, 1)); // the caret still moves
    EXPECT_EQ(owner.marks, 0);
    // Locked items are shown grey.
    const QImage img = shot();
    // The bottom-right pixel lies below and beside any text, so it shows only the background.
    EXPECT_EQ(img.pixelColor(vp()->width() - 5, vp()->height() - 5), ColorEditWnd::kLockedBack);
}

TEST_F(ColorEditWndTest, TheWheelScrollsFiveLinesANotch) {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    m().fnSetText(lines.join('\n'));
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(100, 50), vp()->mapToGlobal(QPointF(100, 50)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp(), &e);
    };
    wheel(-120);
    EXPECT_EQ(m().fnGetTopLine(), 5);
    wheel(-120);
    EXPECT_EQ(m().fnGetTopLine(), 10);
    wheel(120);
    EXPECT_EQ(m().fnGetTopLine(), 5);
    wheel(240);
    EXPECT_EQ(m().fnGetTopLine(), 0);
    EXPECT_EQ(wnd->verticalScrollBar()->value(), 0);
}

// A trough page moves rows*3/4 lines, using integer division: 20 rows gives 15. After the resize
// the window has 12 more rows, which is more than the 5 extra lines plus the model's trailing
// empty line. Everything then fits, so the top line resets to 0. processEvents delivers the resize
// before the check.
TEST_F(ColorEditWndTest, ScrollBarPagesAndAWindowWhereEverythingFits) {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    m().fnSetText(lines.join('\n'));
    const int rows = m().fnGetPageRows();
    ASSERT_GT(rows, 8);
    // A page in the trough moves three quarters of the rows.
    wnd->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(m().fnGetTopLine(), rows * 3 / 4);
    wnd->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(m().fnGetTopLine(), 0);
    wnd->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m().fnGetTopLine(), 1);
    // Once every line fits after a resize, the text starts at the top again.
    m().fnSetText(lines.mid(0, rows + 5).join('\n'));
    m().fnSetTopLine(4);
    ASSERT_EQ(m().fnGetTopLine(), 4);
    wnd->resize(640, 400 + 12 * lh());
    QApplication::processEvents();
    EXPECT_EQ(m().fnGetTopLine(), 0);
    EXPECT_EQ(wnd->verticalScrollBar()->value(), 0);
}

TEST_F(ColorEditWndTest, DraggingBelowTheWindowScrollsDown) {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    m().fnSetText(lines.join('\n'));
    QTest::mousePress(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(100, vp()->height() + 20),
                     vp()->mapToGlobal(QPointF(100, vp()->height() + 20)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp(), &move);
    // The auto-scroll timer moves the text while the mouse stays below the window.
    (void)fnWaitUntil([&] { return m().fnGetTopLine() >= 2; });
    QTest::mouseRelease(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(100, vp()->height() - 2));
    EXPECT_GE(m().fnGetTopLine(), 2);
    EXPECT_EQ(m().fnGetAnchorLine(), 0);
    EXPECT_GT(m().fnGetCaretLine(), 0);
    const int top = m().fnGetTopLine();
    // After the release the auto-scroll timer no longer moves the text, so the top line must stay
    // put through the wait.
    QTest::qWait(100); // released: the scrolling stops
    EXPECT_EQ(m().fnGetTopLine(), top);
}

TEST_F(ColorEditWndTest, MsmColoursMarginAndSelectionByPixel) {
    CColorizer col;
    col.m_lstInstructions = {"LD"};
    col.m_lstCallApi = {"CALL_API"};
    col.m_lstCallObjFun = {"CALL_OBJ_FUN"};
    m().fnSetColorizer(&col);
    m().fnSetText("LOOP LD X0 ; note\n CALL_API LIB:F\n CALL_OBJ_FUN A.B\nselected");
    m().fnSetSel(0, 3, 8, 3);
    QImage img = shot();
    EXPECT_TRUE(cellsHold(img, 0, 0, 4, QColor(183, 119, 13)));
    EXPECT_TRUE(cellsHold(img, 0, 5, 7, QColor(0, 0, 255)));
    EXPECT_FALSE(cellsHold(img, 0, 8, 10, QColor(0, 0, 255)));
    EXPECT_TRUE(cellsHold(img, 0, 11, 17, QColor(0, 150, 0)));
    EXPECT_TRUE(cellsHold(img, 1, 1, 9, QColor(255, 100, 0)));
    EXPECT_TRUE(cellsHold(img, 2, 1, 13, QColor(255, 0, 255)));
    EXPECT_EQ(img.pixelColor(ColorEditWnd::kMargin + 1, 3 * lh() + 1), ColorEditWnd::kSelectionBack);
    EXPECT_TRUE(cellsHold(img, 3, 0, 8, QColor(255, 255, 255)));
    EXPECT_EQ(img.pixelColor(ColorEditWnd::kMargin - 3, 1), ColorEditWnd::kMarginColour);
    fnSaveShot(wnd.get(), QStringLiteral("msm-editor"));
    // Detaches the local colorizer before it is destroyed at the end of the test.
    m().fnSetColorizer(nullptr);
}

// The bottom-right pixel and pixel (2,2) sample the text background and the margin. Turning the
// read-only look off restores a white background.
TEST_F(ColorEditWndTest, ReadOnlyLookAndBreakpointDots) {
    m().fnSetText("a\nb\nc\nd\ne\nf");
    wnd->fnSetReadOnlyBkColor(true);
    QImage img = shot();
    EXPECT_EQ(img.pixelColor(vp()->width() - 5, vp()->height() - 5), ColorEditWnd::kReadOnlyA);
    EXPECT_EQ(img.pixelColor(2, 2), ColorEditWnd::kReadOnlyMargin);
    wnd->fnShowReadOnlyLook(false);
    img = shot();
    EXPECT_EQ(img.pixelColor(vp()->width() - 5, vp()->height() - 5), QColor(255, 255, 255));

    // A double-click in the margin toggles the breakpoint only while online with the same program.
    const int y5 = 5 * lh() + lh() / 2;
    // While offline, a double-click in the margin adds no mark.
    QTest::mouseDClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(10, y5));
    EXPECT_TRUE(m().fnGetMarks().empty());
    CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
    CToolbarStatus::stFnGetInstance()->fnSetProgramMatched(true);
    parent.fnClear();
    QTest::mouseDClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(10, y5));
    EXPECT_EQ(parent.fnOf(CEN_MARK_ADDED), std::vector<CRecordingParent::stNote>({{CEN_MARK_ADDED, 5, 0}}));
    owner.monitoring = true; // a breakpoint is a red dot while monitoring
    img = shot();
    EXPECT_EQ(img.pixelColor(ColorEditWnd::kMargin / 2, y5), QColor(255, 0, 0));
    owner.monitoring = false;
    img = shot();
    EXPECT_EQ(img.pixelColor(ColorEditWnd::kMargin / 2, y5), QColor(255, 255, 255));
}

// The click falls on column 7, inside "counter_1", which spans columns 5 to 13. The selected word
// includes the underscore and the digit, and the caret is left at the word's start, column 5.
TEST_F(ColorEditWndTest, DoubleClickSelectsAWord) {
    m().fnSetText("x := counter_1 + 2");
    parent.fnClear();
    QTest::mouseDClick(vp(), Qt::LeftButton, Qt::NoModifier, QPoint(60 + 7 * cw() + 1, 2));
    EXPECT_EQ(m().fnGetSelText(), "counter_1");
    EXPECT_EQ(caret(), std::make_pair(5, 0));
    EXPECT_EQ(parent.fnOf(CEN_WORD_SELECTED).size(), 1u);
}

// The menu's order is checked by object name, with "-" standing for each separator. Which items
// are enabled depends on the selection, the undo history and the clipboard, and monitoring turns
// off the editing items while copying stays available.
TEST_F(ColorEditWndTest, ContextMenuItemsAndTheirRules) {
    m().fnSetText("abc");
    std::unique_ptr<QMenu> menu = wnd->fnBuildContextMenu();
    QStringList ids;
    for (QAction* a : menu->actions())
        ids << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(ids, QStringList({"33705", "33873", "33956", "-", "32929", "33946", "-", "57643", "57644", "-",
                                "57635", "57634", "57637", "-", "32826", "32827", "32828"}));
    auto action = [&](QMenu* mn, const char* id) { return mn->findChild<QAction*>(QString::fromLatin1(id)); };
    EXPECT_EQ(action(menu.get(), "57643")->text(), "復原\tCtrl+Z");
    EXPECT_FALSE(action(menu.get(), "57634")->isEnabled()); // copy without a selection
    EXPECT_FALSE(action(menu.get(), "33956")->isEnabled());
    m().fnSetSel(0, 0, 2, 0);
    QApplication::clipboard()->setText("zz");
    // Typing over the two selected characters creates the undo step the later checks rely on.
    QTest::keyClicks(vp(), "q");
    menu = wnd->fnBuildContextMenu();
    EXPECT_TRUE(action(menu.get(), "57643")->isEnabled());
    EXPECT_TRUE(action(menu.get(), "57637")->isEnabled());
    // While monitoring: no paste, cut, undo or redo.
    owner.monitoring = true;
    m().fnSetSel(0, 0, 1, 0);
    menu = wnd->fnBuildContextMenu();
    EXPECT_FALSE(action(menu.get(), "57637")->isEnabled());
    EXPECT_FALSE(action(menu.get(), "57635")->isEnabled());
    EXPECT_FALSE(action(menu.get(), "57643")->isEnabled());
    EXPECT_TRUE(action(menu.get(), "57634")->isEnabled());
    EXPECT_TRUE(action(menu.get(), "33956")->isEnabled());
    owner.monitoring = false;
    action(menu.get(), "32929")->trigger();
    EXPECT_EQ(anchor(), std::make_pair(0, 0));
    EXPECT_EQ(caret(), std::make_pair(0, 1));
}

namespace {
// Reruns the base fixture with a structured-text model. col is a member, so it is already built
// when the constructor body attaches it. The destructor body detaches it before the member is
// destroyed.
class StEditWndTest : public ColorEditWndTest {
protected:
    StEditWndTest() : ColorEditWndTest(std::make_unique<CColorEditModelST>()) { m().fnSetColorizer(&col); }
    ~StEditWndTest() override { m().fnSetColorizer(nullptr); }
    CColorizerST col;
};
} // namespace

TEST_F(StEditWndTest, StructuredTextColoursAndBlockComments) {
    EXPECT_EQ(wnd->objectName(), "427");
    m().fnSetText("s := \"txt\"; // note\nx := 25;\ny := 3;\nz := 4;");
    QImage img = shot();
    EXPECT_TRUE(cellsHold(img, 0, 5, 10, QColor(165, 42, 42)));
    EXPECT_TRUE(cellsHold(img, 0, 12, 19, QColor(0, 128, 0)));
    EXPECT_TRUE(cellsHold(img, 1, 5, 7, QColor(255, 0, 255)));
    m().fnSetSel(0, 1, 0, 1);
    QTest::keyClicks(vp(), "(*");
    img = shot();
    for (int line = 1; line < 4; ++line)
        EXPECT_TRUE(cellsHold(img, line, 5, 6, QColor(0, 128, 0))) << line;
    EXPECT_FALSE(cellsHold(img, 2, 5, 6, QColor(255, 0, 255)));
    key(Qt::Key_Down);
    key(Qt::Key_End);
    QTest::keyClicks(vp(), "*)");
    img = shot();
    EXPECT_TRUE(cellsHold(img, 2, 0, 9, QColor(0, 128, 0)));
    EXPECT_TRUE(cellsHold(img, 3, 5, 6, QColor(255, 0, 255)));
    EXPECT_FALSE(cellsHold(img, 3, 0, 6, QColor(0, 128, 0)));
    fnSaveShot(wnd.get(), QStringLiteral("st-editor"));
}

// The caret of a program-filled text is never drawn; it still moves with the keys.
TEST_F(ColorEditWndTest, AHiddenCaretIsNotDrawnButStillMoves) {
    ASSERT_TRUE(fnWaitUntil([&] { return wnd->hasFocus(); }));
    for (bool bHidden : {false, true, false}) {
        SCOPED_TRACE(bHidden);
        m().fnSetText("abc\n\nxyz");
        wnd->fnSetCaretHidden(bHidden);
        EXPECT_EQ(wnd->fnIsCaretHidden(), bHidden);
        // On the empty line nothing but the caret can be drawn, so the pixel one to the right of
        // the caret point and half a line down is either the caret's black or the background.
        key(Qt::Key_Down); // onto the empty line: only the caret can be drawn there
        ASSERT_EQ(caret(), std::make_pair(0, 1));
        const QImage img = shot();
        const QColor atCaret = img.pixelColor(wnd->fnCaretPoint() + QPoint(1, lh() / 2));
        EXPECT_EQ(atCaret, bHidden ? wnd->fnGetBackground() : QColor(Qt::black));
    }
}
