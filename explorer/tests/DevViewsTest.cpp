// The device comment window and the memory map: where addresses lie in the grids, what an edit
// stores, which cells variables with a fixed address take, and pictures of both windows.
#include "explorer/devviews/DevViewRules.h"
#include "explorer/devviews/DevViews.h"
#include "foundation/CoreContext.h"
#include "foundation/UiServices.h"
#include "model/RelayOper.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "project/DeviceBase.h"
#include "project/Project.h"
#include "taskmgr/TaskMgr.h"

#include "app/tests/TestApp.h"
#include "foundation/tests/WaitFor.h"
#include "foundation/tests/QtPrinters.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a comment area by prefix. An unknown prefix falls back to the first area rather than
// failing.
const stDevViewArea& fnCmtArea(const char* prefix) {
    for (const stDevViewArea& a : fnDevCmtAreas())
        if (qstrcmp(a.prefix, prefix) == 0)
            return a;
    return fnDevCmtAreas().front();
}

// The same lookup over the memory-map areas, with the same fallback.
const stDevViewArea& fnRamArea(const char* prefix) {
    for (const stDevViewArea& a : fnDevRamAreas())
        if (qstrcmp(a.prefix, prefix) == 0)
            return a;
    return fnDevRamAreas().front();
}

// Renders the widget and saves it as a PNG under test-artifacts/device_views in the build folder.
// A failed save is reported as a failure.
void fnSaveShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/device_views");
    QDir().mkpath(folder);
    EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Cells are 1-based. Bits run from right to left, col = 16 - bit, so bit 15 is in column 1 and bit
// 3 in column 13, and the word comment is column 17. Areas such as CD, T and CU put ten words in a
// row: CD37 is row 37/10+1 = 4, column 37%10+1 = 8, under header "+7" in row CD30.
TEST(DevCmtRules, AddressesAndCellsMapBothWays) {
    const struct {
        const char* prefix;
        int index;
        int bit;
        int row;
        int col;
        const char* address;
        const char* colHeader;
        const char* rowLabel;
    } cases[] = {
        {"DV", 100, 3, 101, 13, "DV100.3", "+3", "DV100"},
        {"DV", 100, -1, 101, 17, "DV100", "", "DV100"},
        {"DV", 0, 15, 1, 1, "DV0.15", "+15", "DV0"},
        {"X", 5, 2, 6, 14, "X5.2", "+2", "X5"},
        {"MV", 99, 0, 100, 16, "MV99.0", "+0", "MV99"},
        {"CD", 37, -1, 4, 8, "CD37", "+7", "CD30"},
        {"T", 0, -1, 1, 1, "T0", "+0", "T0"},
        {"CU", 519, -1, 52, 10, "CU519", "+9", "CU510"},
    };
    for (const auto& c : cases) {
        const stDevViewArea& a = fnCmtArea(c.prefix);
        EXPECT_EQ(fnCmtCellOf(a, c.index, c.bit), (stGridCell{c.row, c.col})) << c.address;
        EXPECT_EQ(fnCmtAddressOf(a, c.row, c.col), QString::fromLatin1(c.address));
        EXPECT_EQ(fnCmtColumnHeader(a, c.col), QString::fromLatin1(c.colHeader)) << c.address;
        EXPECT_EQ(fnCmtRowLabel(a, c.row), QString::fromLatin1(c.rowLabel)) << c.address;
    }
    // The memory map numbers its bit columns the other way round.
    EXPECT_EQ(fnRamCellOf(fnRamArea("MV"), 5, 3), (stGridCell{6, 4}));
    EXPECT_EQ(fnRamColumnHeader(fnRamArea("MV"), 4), "+3");
    EXPECT_EQ(fnRamRowLabel(fnRamArea("T"), 52), "T510");
    EXPECT_EQ(fnRamRowLabel(fnRamArea("DH"), 18432), "DH18431");
}

TEST(DevRamRules, VariablesTakeTheirCellsAndOverlapsTurnRed) {
    CRamMapModel mv(fnRamArea("MV"));
    // A DINT at MV10.0 covers two 16-bit words, rows 11 and 12, which is 32 cells, but only its
    // first cell carries the label.
    mv.fnPlaceVariable(10, 0, QStringLiteral("DINT"), QStringLiteral("[:Pos:DINT]"));
    // 32 cells: rows MV10 and MV11, every bit; the label in MV10 "+0" only.
    for (int row : {11, 12})
        for (int col = 1; col <= 16; ++col) {
            const CRamMapModel::stCell* c = mv.fnCellAt(row, col);
            ASSERT_NE(c, nullptr) << row << "/" << col;
            EXPECT_EQ(c->nVars, 1);
        }
    EXPECT_EQ(mv.fnGetCells().size(), 32);
    EXPECT_EQ(mv.fnGetTexts().size(), 1);
    EXPECT_EQ(mv.fnTextAt(11, 1), "[:Pos:DINT]");

    // A BOOL on bit 3 of MV11 lies on the DINT: that cell turns red; the DINT's text stays.
    mv.fnPlaceVariable(11, 3, QStringLiteral("BOOL"), QStringLiteral("[:Flag:BOOL]"));
    // The BOOL at MV11.3 is cell (12, 4), already taken by the DINT, so the cell counts two
    // variables and joins their labels with a comma.
    EXPECT_EQ(mv.fnCellAt(12, 4)->nVars, 2);
    EXPECT_EQ(mv.fnCellAt(12, 4)->strText, "[:Pos:DINT],[:Flag:BOOL]");
    EXPECT_EQ(mv.fnTextAt(12, 4), "[:Pos:DINT],[:Flag:BOOL]");
    EXPECT_EQ(mv.fnTextAt(11, 1), "[:Pos:DINT]");
    // A second variable whose first cell is the DINT's: both labels there.
    mv.fnPlaceVariable(10, 0, QStringLiteral("INT"), QStringLiteral("[P1:Low:INT]"));
    // Labels of variables starting on the same cell are joined there. The INT covers row 11 only,
    // so row 12 still counts one variable.
    EXPECT_EQ(mv.fnTextAt(11, 1), "[:Pos:DINT],[P1:Low:INT]");
    EXPECT_EQ(mv.fnCellAt(12, 1)->nVars, 1) << "an INT takes one row";

    const struct {
        const char* area;
        int index;
        int bit;
        const char* type;
        std::vector<stGridCell> cells;
    } cases[] = {
        {"T", 12, -1, "ARRAY [3] OF INT", {{2, 3}, {2, 4}, {2, 5}}},
        {"CD", 9, -1, "DINT", {{1, 10}}},
        {"MV", 5, 3, "BOOL", {{6, 4}}},
        {"MV", 0, 0, "MY_STRUCT", {}},
        {"MV", -1, 0, "INT", {}},
    };
    // The cells are collected from the model's keys and sorted by row, then column, so the
    // comparison does not depend on key order. In T and CD, where a row holds ten words, each
    // element takes one cell: T12 with three INTs gives (2,3), (2,4) and (2,5). An unknown type or
    // a negative index places nothing.
    for (const auto& c : cases) {
        CRamMapModel m(fnRamArea(c.area));
        m.fnPlaceVariable(c.index, c.bit, QString::fromLatin1(c.type), QStringLiteral("v"));
        std::vector<stGridCell> got;
        for (auto it = m.fnGetCells().cbegin(); it != m.fnGetCells().cend(); ++it)
            got.push_back(CRamMapModel::fnCellOfKey(it.key()));
        std::sort(got.begin(), got.end(), [](stGridCell a, stGridCell b) {
            return a.nRow != b.nRow ? a.nRow < b.nRow : a.nCol < b.nCol;
        });
        EXPECT_EQ(got, c.cells) << c.area << c.index << " " << c.type;
    }
    // ARRAY [4] OF DINT at DV100: 8 rows from DV100.
    CRamMapModel dv(fnRamArea("DV"));
    // Four DINTs are eight words, rows 101 to 108, each with 16 bit cells, so row 109 stays empty.
    dv.fnPlaceVariable(100, 0, QStringLiteral("ARRAY [4] OF DINT"), QStringLiteral("a"));
    EXPECT_EQ(dv.fnGetCells().size(), 8 * 16);
    EXPECT_NE(dv.fnCellAt(108, 16), nullptr);
    EXPECT_EQ(dv.fnCellAt(109, 1), nullptr);
    // A count beyond any area stays bounded.
    dv.fnPlaceVariable(0, 0, QStringLiteral("ARRAY [2000000000] OF DINT"), QStringLiteral("huge"));
    // A count of two billion elements still places only a limited number of cells.
    EXPECT_LT(dv.fnGetCells().size(), (18432 + 2048) * 16);
}

// Each test builds a fresh project and core context. The windows are shown at a fixed size and
// kept in m_frames.
class DevViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnTestApp();
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        m_pProject = std::make_unique<CProject>(0, QStringLiteral("Line1"), QString());
        m_pDev = m_pProject->fnGetCurDevice();
        m_pTm = dynamic_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        // The project starts unmodified, so the later modified check sees only the grid edit.
        m_pProject->fnSetModified(false);
    }
    void TearDown() override {
        // The windows are destroyed before the project and its device are reset, because they were
        // built on m_pDev.
        m_frames.clear();
        m_pProject.reset();
        fnResetCoreContext();
    }
    // Takes ownership of the window and waits until it is exposed, so that grabbing and key input
    // work.
    template <class F> F* fnShow(F* f) {
        m_frames.emplace_back(f);
        f->resize(900, 520);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    std::unique_ptr<CProject> m_pProject;
    CDeviceBase* m_pDev = nullptr;
    CTaskMgrBase* m_pTm = nullptr;
    std::vector<std::unique_ptr<QWidget>> m_frames;
};

TEST_F(DevViewsTest, CommentEditsStoreTheAddressAndMarkTheProjectModified) {
    CRelayOperImple& relay = m_pDev->fnGetRelayOper();
    relay.fnSetComment(QStringLiteral("DV100"), QStringLiteral("whole word"));
    relay.fnSetComment(QStringLiteral("CD37"), QStringLiteral("counter"));
    auto* f = fnShow(new CDevCmtFrame(m_pDev));
    const int dvTab = 5;
    f->fnGetTabs()->setCurrentIndex(dvTab);
    CDevCmtViewBase* dv = f->fnGetView(dvTab);
    ASSERT_TRUE(dv->fnIsFilled());
    CMyDevCmtGridCtrl* grid = dv->fnGetGrid();
    // The grid itself is 0-based: row 100 is DV100, column 12 is "+3" (rule cell 13), and column
    // 16 is the word column.
    EXPECT_EQ(grid->verticalHeaderItem(100)->text(), "DV100");
    EXPECT_EQ(grid->horizontalHeaderItem(12)->text(), "+3");
    ASSERT_GE(grid->columnCount(), 17) << "the word comment adds the word column";
    EXPECT_EQ(grid->item(100, 16)->text(), "whole word");

    // Typing into DV100 "+3" stores bit 3 of DV100 and marks the project modified.
    grid->setCurrentCell(100, 12);
    grid->scrollToItem(grid->item(100, 16));
    // The cell may not have an item yet, so one is created before the editor is opened on it.
    grid->editItem(grid->item(100, 12) ? grid->item(100, 12)
                                       : (grid->setItem(100, 12, new QTableWidgetItem), grid->item(100, 12)));
    QTest::keyClicks(grid->focusWidget() ? grid->focusWidget() : grid, QStringLiteral("Limit"));
    QTest::keyClick(grid->focusWidget() ? grid->focusWidget() : grid, Qt::Key_Return);
    // The comment is stored once the editor commits, so the test waits for it rather than checking
    // straight away.
    ASSERT_TRUE(fnWaitUntil([&] { return !relay.fnGetComment(QStringLiteral("DV100.3")).isEmpty(); }));
    EXPECT_EQ(relay.fnGetComment(QStringLiteral("DV100.3")), "Limit");
    EXPECT_TRUE(m_pProject->fnIsModified());
    // Emptying it removes the comment; the word column writes the word's own comment.
    grid->item(100, 12)->setText(QString());
    EXPECT_EQ(relay.fnGetComment(QStringLiteral("DV100.3")), "");
    grid->item(100, 16)->setText(QStringLiteral("renamed"));
    EXPECT_EQ(relay.fnGetComment(QStringLiteral("DV100")), "renamed");

    // CD37 lies in row CD30 under "+7"; editing that cell writes CD37.
    f->fnGetTabs()->setCurrentIndex(8);
    CMyDevCmtGridCtrl* cd = f->fnGetView(8)->fnGetGrid();
    // In the CD grid the column index is the last digit of the address, so CD37 is row 3 (CD30),
    // column 7.
    EXPECT_EQ(cd->verticalHeaderItem(3)->text(), "CD30");
    EXPECT_EQ(cd->horizontalHeaderItem(7)->text(), "+7");
    EXPECT_EQ(cd->item(3, 7)->text(), "counter");
    cd->item(3, 7)->setText(QStringLiteral("parts"));
    EXPECT_EQ(relay.fnGetComment(QStringLiteral("CD37")), "parts");

    // Comments set elsewhere reach the tab of their area only.
    CDevCmtViewBase* x = f->fnGetView(2);
    // A comment set from outside reaches only the view of its own area. The view on tab 3 refuses
    // X5.2, and the unknown prefix QQ is refused.
    EXPECT_TRUE(x->fnSetComment(QStringLiteral("X5.2"), QStringLiteral("sensor")));
    EXPECT_EQ(x->fnGetGrid()->item(5, 13)->text(), "sensor");
    EXPECT_FALSE(f->fnGetView(3)->fnSetComment(QStringLiteral("X5.2"), QStringLiteral("sensor")));
    EXPECT_FALSE(x->fnSetComment(QStringLiteral("QQ5.2"), QStringLiteral("sensor")));
    fnSaveShot(f, QStringLiteral("comments_cd"));
}

TEST_F(DevViewsTest, CommentWindowShowsItsOwnDeviceAndLocksSystemRows) {
    m_pDev->fnGetRelayOper().fnSetComment(QStringLiteral("MV120.4"), QStringLiteral("first device"));
    // A second device is made current, but the window was built on m_pDev and must keep showing
    // m_pDev's comments.
    CDeviceBase* second = m_pProject->fnAddDevice(0, QStringLiteral("Second"));
    ASSERT_NE(second, nullptr);
    m_pProject->fnSetCurDevice(second);
    auto* f = fnShow(new CDevCmtFrame(m_pDev));
    CMyDevCmtGridCtrl* mv = f->fnGetView(0)->fnGetGrid();
    ASSERT_NE(mv->item(120, 11), nullptr);
    EXPECT_EQ(mv->item(120, 11)->text(), "first device") << "the document's device, not the current one";
    // MV0 to MV99 cannot be edited.
    ASSERT_NE(mv->item(5, 0), nullptr);
    // Rows MV0 to MV99 are locked: not editable and drawn in their own colours.
    EXPECT_FALSE(mv->item(5, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(mv->item(5, 0)->background().color(), QColor(236, 233, 216));
    EXPECT_EQ(mv->item(5, 0)->foreground().color(), QColor(200, 0, 0));
    // A locked row begins no edit, whatever its cell; another row does.
    auto editors = [mv] {
        QList<QLineEdit*> open;
        for (QLineEdit* e : mv->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                open << e;
        return open;
    };
    // Asking the view to edit a cell in locked row 5 opens no editor, while row 150 opens exactly
    // one.
    static_cast<QAbstractItemView*>(mv)->edit(mv->model()->index(5, 3));
    EXPECT_TRUE(editors().isEmpty());
    static_cast<QAbstractItemView*>(mv)->edit(mv->model()->index(150, 3));
    ASSERT_EQ(editors().size(), 1);
    QTest::keyClick(editors().front(), Qt::Key_Escape);
    // After Escape and a refresh, the comment is unchanged.
    f->fnGetView(0)->fnRefresh();
    EXPECT_EQ(mv->item(120, 11)->text(), "first device");
    fnSaveShot(f, QStringLiteral("comments_mv"));
}

TEST_F(DevViewsTest, MemoryMapShowsGlobalAndProgramVariablesAndRebuildsOnActivation) {
    CVariableTableBase* g = m_pDev->fnGetGlobalVarTable();
    // Pos takes MV10 to MV11, Clash sits on MV11.2 and so overlaps it, and Timers takes T12 to
    // T14.
    g->fnAddVar(false, QStringLiteral("Pos"), CVarType::VT_VAR, false, QStringLiteral("MV10"), QString(),
                false, QStringLiteral("DINT"), QString(), QString(), nullptr, 0, false, 0.0);
    g->fnAddVar(false, QStringLiteral("Clash"), CVarType::VT_VAR, false, QStringLiteral("MV11.2"), QString(),
                false, QStringLiteral("BOOL"), QString(), QString(), nullptr, 0, false, 0.0);
    g->fnAddVar(false, QStringLiteral("Timers"), CVarType::VT_VAR, false, QStringLiteral("T12"), QString(),
                false, QStringLiteral("ARRAY [3] OF INT"), QString(), QString(), nullptr, 0, false, 0.0);
    auto* f = fnShow(new CDevRamFrame(m_pDev));
    f->fnGetTabs()->setCurrentIndex(2);
    CDevRamViewBase* mv = f->fnGetView(2);
    // The map is rebuilt after the tab is activated, so the test waits for the rebuild count to
    // rise.
    ASSERT_TRUE(fnWaitUntil([&] { return mv->fnGetRebuildCount() > 0; }));
    CMyDevCmtGridCtrl* grid = mv->fnGetGrid();
    EXPECT_EQ(grid->verticalHeaderItem(10)->text(), "MV10");
    // Grid column 0 is "+0", so the DINT's label is in (10, 0). (10, 15) is a taken cell without a
    // label, and (11, 2) is the overlap.
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "+0");
    EXPECT_EQ(grid->item(10, 0)->text(), "[:Pos:DINT]");
    EXPECT_EQ(grid->item(10, 15)->background().color(), QColor(205, 203, 182));
    EXPECT_EQ(grid->item(11, 2)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(grid->item(11, 2)->text(), "[:Pos:DINT],[:Clash:BOOL]");
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    grid->scrollToItem(grid->item(10, 0), QAbstractItemView::PositionAtTop);
    fnSaveShot(f, QStringLiteral("memory_map_mv"));

    // A variable of an enabled program POU shows with its scope; another tab and back rebuilds.
    CPOU_BASE* prg = m_pTm->fnNewPou(9, QStringLiteral("Main"), CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM,
                                     true, nullptr, nullptr);
    ASSERT_NE(prg, nullptr);
    // The program is enabled with attribute 1, and its variable then appears with the POU name in
    // its label.
    prg->fnSetAttrA(1);
    prg->fnGetVarTable()->fnAddVar(false, QStringLiteral("Lim"), CVarType::VT_VAR, false,
                                   QStringLiteral("MV700"), QString(), false, QStringLiteral("INT"),
                                   QString(), QString(), nullptr, 0, false, 0.0);
    const int before = mv->fnGetRebuildCount();
    // Switching to another tab and back triggers a new rebuild, which is what picks up the new
    // variable.
    f->fnGetTabs()->setCurrentIndex(6);
    f->fnGetTabs()->setCurrentIndex(2);
    ASSERT_TRUE(fnWaitUntil([&] { return mv->fnGetRebuildCount() > before; }));
    EXPECT_EQ(grid->item(700, 0)->text(), "[Main:Lim:INT]");

    CDevRamViewBase* t = f->fnGetView(6);
    ASSERT_TRUE(fnWaitUntil([&] { return t->fnGetRebuildCount() > 0; }));
    // In the T grid row 1 is T10, so Timers fills columns 2 to 4 and column 5 has no item.
    EXPECT_EQ(t->fnGetGrid()->verticalHeaderItem(1)->text(), "T10");
    EXPECT_EQ(t->fnGetGrid()->item(1, 2)->text(), "[:Timers:ARRAY [3] OF INT]");
    EXPECT_NE(t->fnGetGrid()->item(1, 4), nullptr);
    EXPECT_EQ(t->fnGetGrid()->item(1, 5), nullptr);

    // A disabled POU is not shown.
    prg->fnSetAttrA(0);
    f->fnGetTabs()->setCurrentIndex(0);
    f->fnGetTabs()->setCurrentIndex(2);
    ASSERT_TRUE(fnWaitUntil([&] { return mv->fnGetRebuildCount() > before + 1; }));
    EXPECT_EQ(grid->item(700, 0), nullptr);
}

} // namespace
