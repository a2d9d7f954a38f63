// The references search of the variable grid in the whole program: the middle button on a
// variable and the grid menu's entry put the search page of the output pane in front and list
// the places of the variable's name.

#include "app/tests/FrameTestSupport.h"

#include "editors/variables/GVarFrame.h"
#include "editors/variables/VarView.h"
#include "editors/variables/core/VarRows.h"
#include "foundation/UiText.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Drives the global variable grid through the application frame and checks that asking for a
// variable's references puts the output pane's search page in front with the name filled in and
// its uses listed. The fixture builds a project holding one global INT and a task whose two lines
// load and store it. It opens the grid on the device's globals and offers helpers that find a row
// by its name cell, give that cell's on-screen centre, and report the search page's state. Each
// test first puts the build tab in front, so reaching the search page can only come from the
// action under test.
class VarViewReferences : public FrameTest {
protected:
    // A project with the global variable Speed used by an MSM task, its global window open.
    CVarView* fnOpenGlobals() {
        fnStart();
        fnNewProject();
        CDeviceBase* pDevice = fnDevice();
        EXPECT_NE(pDevice->fnGetGlobalVarTable()->fnAddVar(
                      false, QStringLiteral("Speed"), CVarType::VT_VAR, true, QString(), QString(), false,
                      QStringLiteral("INT"), QString(), QString(), nullptr, 0, false, 0.0),
                  nullptr);
        auto* pTaskMgr = dynamic_cast<CTaskMgrBase*>(pDevice->fnGetTaskMgr());
        CPOU_BASE* pPou =
            pTaskMgr->fnNewPou(CPOU_BASE::KIND_TASK0 + 4, QStringLiteral("Calc"), CPOU_BASE::LANG_MSM,
                               CPOU_BASE::LANG_MSM, false, nullptr, nullptr);
        EXPECT_NE(pPou, nullptr);
        // Both MSM lines name Speed, which is why the tests expect at least two entries in the
        // search list.
        pPou->fnSetMsmText({QStringLiteral(" LD Speed"), QStringLiteral(" ST Speed")});
        CGVarFrame* frame = fnOpenGlobalVarView(fnFrame().fnGetMdiArea(), pDevice);
        EXPECT_NE(frame, nullptr);
        CVarView* view = frame->fnGetView();
        // The grid is refreshed and shown before returning, so row lookups and cell geometry see
        // laid-out rows.
        view->fnRefresh();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }
    // Scans the name column from the top and returns the first row whose text matches exactly, or
    // -1 when none does; rows with no name item are skipped.
    int fnRowOf(CVarView* view, const QString& name) {
        CMyVarGridCtrl2* grid = view->fnGetGrid();
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, varedit::COL_NAME) && grid->item(row, varedit::COL_NAME)->text() == name)
                return row;
        return -1;
    }
    // Scrolling the row into view first keeps the rectangle, in viewport coordinates, on screen so
    // a click there lands on the cell.
    QPoint fnCellCentre(CVarView* view, int row) {
        CMyVarGridCtrl2* grid = view->fnGetGrid();
        grid->scrollToItem(grid->item(row, varedit::COL_NAME));
        return grid->visualItemRect(grid->item(row, varedit::COL_NAME)).center();
    }
    COutputSearch* fnSearch() { return fnFrame().fnGetDockOutput()->fnGetSearch(); }
    bool fnSearchPageInFront() {
        return fnFrame().fnGetDockOutput()->fnGetTabs()->currentIndex() == CDockOutput::TAB_SEARCH;
    }
};

TEST_F(VarViewReferences, MiddleButtonOnAVariableListsItsPlaces) {
    CVarView* view = fnOpenGlobals();
    const int row = fnRowOf(view, QStringLiteral("Speed"));
    ASSERT_GE(row, 0);
    fnFrame().fnGetDockOutput()->fnShowBuildTab();
    ASSERT_FALSE(fnSearchPageInFront());
    // A different text set beforehand shows that the click replaces it with the variable's name.
    fnSearch()->fnGetEdit()->setText(QStringLiteral("Other"));
    QTest::mouseClick(view->fnGetGrid()->viewport(), Qt::MiddleButton, Qt::NoModifier,
                      fnCellCentre(view, row));
    EXPECT_TRUE(fnSearchPageInFront());
    EXPECT_EQ(fnSearch()->fnGetEdit()->text(), QStringLiteral("Speed"));
    EXPECT_GE(fnSearch()->fnGetList()->fnGetCount(), 2) << "both lines of the task are listed";

    // Below the last row there is no variable: the page comes to the front and keeps its text.
    // (The built-in symbols hidden, Speed is the only row.)
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("388")), Qt::LeftButton);
    ASSERT_EQ(view->fnGetGrid()->rowCount(), 1);
    // The build tab goes back in front and the text is reset, so the second click is judged on its
    // own.
    fnFrame().fnGetDockOutput()->fnShowBuildTab();
    fnSearch()->fnGetEdit()->setText(QStringLiteral("Other"));
    CMyVarGridCtrl2* grid = view->fnGetGrid();
    // A point 3 pixels above the viewport's bottom edge; with one row it falls below that row, as
    // the negative rowAt confirms.
    const QPoint below(5, grid->viewport()->height() - 3);
    ASSERT_LT(grid->rowAt(below.y()), 0);
    QTest::mouseClick(grid->viewport(), Qt::MiddleButton, Qt::NoModifier, below);
    EXPECT_TRUE(fnSearchPageInFront());
    EXPECT_EQ(fnSearch()->fnGetEdit()->text(), QStringLiteral("Other"));
}

TEST_F(VarViewReferences, TheMenuEntrySearchesTheFirstSelectedVariable) {
    CVarView* view = fnOpenGlobals();
    const int row = fnRowOf(view, QStringLiteral("Speed"));
    ASSERT_GE(row, 0);
    CMyVarGridCtrl2* grid = view->fnGetGrid();
    const QPoint at = fnCellCentre(view, row);
    // The left click selects Speed so the menu entry has one selected record to search.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(view->fnSelectedRecords().size(), 1);
    QAction* entry = view->fnAction(CVarView::ID_REFERENCES);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), fnUiString(33844, "搜尋引用(滑鼠中鍵)"));
    EXPECT_TRUE(entry->isEnabled());
    fnFrame().fnGetDockOutput()->fnShowBuildTab();
    // The entry chosen in the grid's context menu with the mouse.
    bool bChosen = false;
    // The queued call runs once the menu's event loop starts, clicks the centre of the entry's box
    // in the open popup and records that it did so.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        bChosen = true;
    });
    // Emitting the signal opens the grid's menu at the cell as a right click would; the checks
    // below rely on the menu having closed by the time the emit returns.
    emit grid->customContextMenuRequested(at);
    EXPECT_TRUE(bChosen);
    EXPECT_TRUE(fnSearchPageInFront());
    EXPECT_EQ(fnSearch()->fnGetEdit()->text(), QStringLiteral("Speed"));
    EXPECT_GE(fnSearch()->fnGetList()->fnGetCount(), 2);
}

} // namespace
