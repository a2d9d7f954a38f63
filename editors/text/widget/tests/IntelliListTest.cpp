/*
 * Checks the CIntelliList completion popup: that it sits below the caret in global coordinates,
 * keeps its rows sorted, selects by prefix, and reports a double-click acceptance to the editor
 * model's parent. Each test builds its own ColorEditWnd without an owner. CIntelliTip is checked
 * for its stored content and position while it stays hidden.
 */
#include "editors/text/tests/EditTestSupport.h"
#include "editors/text/widget/ColorEditWnd.h"
#include "editors/text/widget/IntelliList.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Uses the same application name and once-only creation as the other widget tests, so the
// application is created by whichever test runs first.
QApplication* fnApp() {
    static int argc = 1;
    static char name[] = "text_editor_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app;
}
} // namespace

TEST(IntelliListTest, ShowsTheItemsBesideTheCaretAndReportsAcceptance) {
    fnApp();
    CRecordingParent parent;
    ColorEditWnd editor(nullptr, nullptr, QStringLiteral("Courier New"), false);
    editor.fnModel().fnSetParent(&parent);
    editor.resize(500, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.setFocus();
    CIntelliList list(&editor);
    for (const char* t : {"MOV", "LD", "LDI", "Counter"})
        list.fnAddItem(t, 0);
    // fnMoveTo takes viewport coordinates, as the pos() check shows by mapping the same point to
    // global coordinates.
    list.fnMoveTo(editor.fnCaretPoint() + QPoint(0, editor.fnLineHeight()));
    list.fnShowNoActivate();
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.size(), QSize(400, 200));
    EXPECT_EQ(list.pos(),
              editor.viewport()->mapToGlobal(editor.fnCaretPoint() + QPoint(0, editor.fnLineHeight())));
    QListWidget* w = list.fnGetListWidget();
    EXPECT_EQ(w->objectName(), "1021");
    ASSERT_EQ(w->count(), 4);
    // Rows are sorted, so "Counter" comes before the three items added ahead of it.
    EXPECT_EQ(w->item(0)->text(), "Counter");
    // The prefix selects the first matching row, "LD", not "LDI", and records the choice in the
    // list's model.
    list.fnSelectByPrefix("LD");
    EXPECT_EQ(w->currentRow(), 1);
    EXPECT_EQ(list.fnModel().m_strChoice, "LD");
    // A click in the list selects; a double click accepts and hides the popup.
    const QRect r = w->visualItemRect(w->item(3));
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(list.fnModel().m_strChoice, "MOV");
    QTest::mouseDClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_FALSE(list.isVisible());
    // The acceptance note carries 1021, which is the list widget's object name, and focus goes
    // back to the editor.
    EXPECT_EQ(parent.fnOf(CEN_LIST_ACCEPTED),
              std::vector<CRecordingParent::stNote>({{CEN_LIST_ACCEPTED, 1021, 0}}));
    EXPECT_TRUE(editor.hasFocus());
}

TEST(IntelliListTest, RowsFollowTheSortedItemsAsTheyAreAdded) {
    fnApp();
    ColorEditWnd editor(nullptr, nullptr, QStringLiteral("Courier New"), false);
    CIntelliList list(&editor);
    for (const char* t : {"MOV", "add", "LD", "Counter", "zz", "ADDW", "ld2"})
        list.fnAddItem(t, 1);
    list.fnSelectByPrefix("LD");
    // "JMP" sorts before "LD", so it shifts the selected row down by one. The selection follows
    // its word rather than staying on the old row index.
    list.fnAddItem("JMP", 0); // before the selected row: the selection stays on its word
    QListWidget* w = list.fnGetListWidget();
    ASSERT_EQ(w->count(), list.fnGetItemCount());
    for (int i = 0; i < w->count(); ++i)
        EXPECT_EQ(w->item(i)->text(), list.fnModel().fnGetItem(i).strText) << i;
    EXPECT_EQ(w->currentItem()->text(), "LD");
}

// The tip's position comes straight from m_ptScreen, and it is sized from its content without
// being shown.
TEST(IntelliListTest, TheTipKeepsTheSignatureHidden) {
    fnApp();
    ColorEditWnd editor(nullptr, nullptr, QStringLiteral("Courier New"), false);
    CIntelliTip tip(&editor);
    tip.m_ptScreen = QPoint(30, 40);
    tip.fnSetContent("MOVE", {"IN", "OUT"});
    tip.fnSetHighlight(2);
    EXPECT_EQ(tip.fnGetName(), "MOVE");
    EXPECT_EQ(tip.m_nHighlight, 2);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.pos(), QPoint(30, 40));
    EXPECT_GT(tip.width(), 10);
}
