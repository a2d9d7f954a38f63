// The property list grid as its owner meets it, with real widgets and real events, offscreen:
// its own header, its selected rows and check boxes, its columns' header colours and fonts, and
// the tree drop-down. Pictures of each are saved under test-artifacts/varedit.

#include "editors/variables/GridCtrl2.h"

#include "app/tests/TestApp.h"
#include "foundation/tests/WaitFor.h"

#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace varedit;

// Colours print as their names in a failure.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << c.name().toStdString();
}
QT_END_NAMESPACE

namespace {

QColor fnColour(const stGridRgb& c) {
    return QColor(c.nRed, c.nGreen, c.nBlue);
}

void fnSaveShot(QWidget* w, const QString& name) {
    const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/varedit");
    QDir().mkpath(folder);
    w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// The columns a test asks for: kind, title, option text, format.
struct stColumn {
    int nKind;
    const char* title;
    const char* option;
    quint32 nFormat;
};

void fnAddColumns(CGridCtrl2& grid, std::initializer_list<stColumn> columns, int width = 120) {
    for (const stColumn& c : columns) {
        ASSERT_TRUE(grid.fnAddColumn());
        CGridCtrl2::stColumnInfo info;
        info.nKind = c.nKind;
        info.strTitle = QString::fromLatin1(c.title);
        info.strOption = QString::fromLatin1(c.option);
        info.nFormat = c.nFormat;
        const int col = grid.columnCount() - 1;
        ASSERT_TRUE(grid.fnSetColumnInfo(col, info));
        grid.setColumnWidth(col, width);
    }
}

// The header section of a column, in the header viewport's coordinates.
QRect fnSection(CGridCtrl2& grid, int col) {
    QHeaderView* header = grid.horizontalHeader();
    return QRect(header->sectionViewportPosition(col), 0, header->sectionSize(col),
                 header->viewport()->height());
}

// The columns of an image's row band [top, bottom] within [left, right] that hold a pixel other
// than the background.
QList<int> fnInkColumns(const QImage& image, int left, int right, int top, int bottom, const QColor& back) {
    QList<int> xs;
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y)
            if (image.pixelColor(x, y) != back) {
                xs << x;
                break;
            }
    return xs;
}

constexpr quint32 kLeft = GRID_DT_LEFT | GRID_DT_VCENTER | GRID_DT_SINGLELINE;
constexpr quint32 kRight = GRID_DT_RIGHT | GRID_DT_VCENTER | GRID_DT_SINGLELINE;

// The header is the grid's own: its background, its light line along the top and left, its dark
// line along the bottom and right, the title 3 pixels from the edge it is aligned to; a selected
// row is framed and filled in the grid's colours; a check box is the grid's box with its tick.
TEST(GridCtrl2Drawing, HeaderSelectedRowAndCheckBoxesInTheGridsColours) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(480, 200);
    fnAddColumns(grid, {{CGridCtrl2::KIND_TEXT, "Name", "", kLeft},
                        {CGridCtrl2::KIND_CHECK, "On", "", kLeft},
                        {CGridCtrl2::KIND_TEXT, "Value", "", kRight},
                        {CGridCtrl2::KIND_TEXT, "Note", "", kLeft}});
    for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(grid.fnAddRow());
        grid.fnSetCell(r, 0, QStringLiteral("row %1").arg(r));
        grid.fnSetCell(r, 2, QString::number(r * 10));
    }
    grid.fnSetCellOption(0, 1, QStringLiteral("1"));
    // A cell that was a read-only button cell, a text cell again, has no grey left.
    grid.fnSetCellKind(2, 3, CGridCtrl2::KIND_READONLY_BUTTON);
    grid.fnSetCellKind(2, 3, CGridCtrl2::KIND_TEXT);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // The header.
    QHeaderView* header = grid.horizontalHeader();
    const QImage head = header->viewport()->grab().toImage();
    const QColor back = fnColour(kGridHeaderBack);
    for (int col : {0, 2}) {
        SCOPED_TRACE(col);
        const QRect s = fnSection(grid, col);
        EXPECT_EQ(head.pixelColor(s.left() + 1, 2), back);
        EXPECT_EQ(head.pixelColor(s.center().x(), s.bottom() - 1), back);
        EXPECT_EQ(head.pixelColor(s.center().x(), s.top()), fnColour(kGridHeaderLight));
        EXPECT_EQ(head.pixelColor(s.left(), s.center().y()), fnColour(kGridHeaderLight));
        EXPECT_EQ(head.pixelColor(s.center().x(), s.bottom()), fnColour(kGridHeaderDark));
        EXPECT_EQ(head.pixelColor(s.right(), s.center().y()), fnColour(kGridHeaderDark));
    }
    // The titles keep 3 pixels (and a glyph's bearing, at most 2 more) from their edge.
    const QRect name = fnSection(grid, 0);
    const QList<int> nameInk =
        fnInkColumns(head, name.left() + 1, name.right() - 1, 1, name.bottom() - 1, back);
    ASSERT_FALSE(nameInk.isEmpty());
    EXPECT_GE(nameInk.first(), name.left() + kGridTitleInset);
    EXPECT_LE(nameInk.first(), name.left() + kGridTitleInset + 2);
    const QRect value = fnSection(grid, 2);
    const QList<int> valueInk =
        fnInkColumns(head, value.left() + 1, value.right() - 1, 1, value.bottom() - 1, back);
    ASSERT_FALSE(valueInk.isEmpty());
    EXPECT_LE(valueInk.last(), value.right() - kGridTitleInset);
    EXPECT_GE(valueInk.last(), value.right() - kGridTitleInset - 2);

    // A selected row: framed along its edges, filled inside; the rows around it are not.
    const auto rowRect = [&](int row) {
        return QRect(grid.visualItemRect(grid.item(row, 0)).topLeft(),
                     grid.visualItemRect(grid.item(row, 3)).bottomRight());
    };
    ASSERT_TRUE(grid.fnSelectRow(1));
    const QRect row = rowRect(1);
    const QRect note = grid.visualItemRect(grid.item(1, 3)); // an empty cell of the row
    const QColor frame = fnColour(kGridSelectFrame);
    EXPECT_TRUE(fnWaitUntil([&] {
        const QImage shot = grid.viewport()->grab().toImage();
        return shot.pixelColor(row.left(), row.center().y()) == frame &&
               shot.pixelColor(note.center().x(), row.top()) == frame &&
               shot.pixelColor(note.center()) == fnColour(kGridSelectFill);
    }));
    QImage shot = grid.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(note.center().x(), note.bottom() + 1), frame) << "the frame's bottom";
    EXPECT_EQ(shot.pixelColor(grid.visualItemRect(grid.item(2, 3)).center()), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(grid.visualItemRect(grid.item(0, 3)).center()), QColor(Qt::white));

    // The check boxes: the ticked one of row 0 and the empty one of row 2.
    const auto check = [&](int r) { return fnGridPlaceCheck(grid.visualItemRect(grid.item(r, 1)), kLeft); };
    const QLine tick = check(0).tick.first();
    EXPECT_EQ(shot.pixelColor(check(0).box.left(), check(0).box.center().y()), frame);
    EXPECT_EQ(shot.pixelColor(check(0).box.center().x(), check(0).box.bottom()), frame);
    EXPECT_EQ(shot.pixelColor(tick.p1()), frame);
    EXPECT_EQ(shot.pixelColor(check(2).box.left(), check(2).box.center().y()), frame);
    const QLine empty = check(2).tick.first();
    EXPECT_EQ(shot.pixelColor(empty.p1()), QColor(Qt::white));
    fnSaveShot(&grid, QStringLiteral("grid-header-selection-check"));

    // A click toggles the box: its option text and its tick.
    QList<int> toggles;
    QObject::connect(&grid, &CGridCtrl2::checkToggled, [&](int, int now) { toggles << now; });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, check(2).box.center());
    EXPECT_EQ(grid.fnGetCellOption(2, 1), QStringLiteral("1"));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, check(0).box.center());
    EXPECT_EQ(grid.fnGetCellOption(0, 1), QString());
    EXPECT_EQ(toggles, (QList<int>{1, 0}));
    ASSERT_TRUE(grid.fnSelectRow(1));
    EXPECT_TRUE(fnWaitUntil([&] {
        const QImage now = grid.viewport()->grab().toImage();
        return now.pixelColor(empty.p1()) == frame && now.pixelColor(tick.p1()) == QColor(Qt::white);
    }));
}

// A column's record carries its header colour and its font: the getter gives them back, the
// title is drawn in the colour and the column's cells in the font.
TEST(GridCtrl2Drawing, AColumnsHeaderColourAndFontReachItsTitleAndItsCells) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(420, 160);
    fnAddColumns(
        grid, {{CGridCtrl2::KIND_TEXT, "Wide", "", kLeft}, {CGridCtrl2::KIND_TEXT, "Plain", "", kLeft}}, 200);
    CGridCtrl2::stColumnInfo info;
    ASSERT_TRUE(grid.fnGetColumnInfo(0, info));
    EXPECT_EQ(info.clrHeader, QColor(Qt::black));
    EXPECT_FALSE(info.font.has_value());
    info.clrHeader = QColor(255, 0, 0);
    QFont big = grid.font();
    big.setPointSize(grid.font().pointSize() * 2);
    big.setBold(true);
    info.font = big;
    ASSERT_TRUE(grid.fnSetColumnInfo(0, info));
    CGridCtrl2::stColumnInfo back;
    ASSERT_TRUE(grid.fnGetColumnInfo(0, back));
    EXPECT_EQ(back.clrHeader, QColor(255, 0, 0));
    ASSERT_TRUE(back.font.has_value());
    EXPECT_EQ(*back.font, big);
    EXPECT_EQ(back.strTitle, QStringLiteral("Wide"));
    EXPECT_EQ(back.nFormat, kLeft);
    EXPECT_FALSE(grid.fnGetColumnInfo(2, back));
    EXPECT_FALSE(grid.fnGetColumnInfo(-1, back));
    ASSERT_TRUE(grid.fnAddRow());
    grid.setRowHeight(0, 40);
    grid.fnSetCell(0, 0, QStringLiteral("MMM"));
    grid.fnSetCell(0, 1, QStringLiteral("MMM"));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // The titles: red ink in the first, none in the second.
    const QImage head = grid.horizontalHeader()->viewport()->grab().toImage();
    const auto reds = [&](int col) {
        const QRect s = fnSection(grid, col).adjusted(1, 1, -1, -1);
        int n = 0;
        for (int x = s.left(); x <= s.right(); ++x)
            for (int y = s.top(); y <= s.bottom(); ++y)
                if (const QColor c = head.pixelColor(x, y); c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    ++n;
        return n;
    };
    EXPECT_GT(reds(0), 0);
    EXPECT_EQ(reds(1), 0);

    // The cells: the same text drawn wider in the column's font than in the grid's.
    const QImage cells = grid.viewport()->grab().toImage();
    const auto inkWidth = [&](int col) {
        const QRect r = grid.visualItemRect(grid.item(0, col));
        const QList<int> xs =
            fnInkColumns(cells, r.left() + 1, r.right() - 1, r.top() + 1, r.bottom() - 1, Qt::white);
        return xs.isEmpty() ? 0 : xs.last() - xs.first() + 1;
    };
    const int plain = inkWidth(1);
    ASSERT_GT(plain, 0);
    EXPECT_GT(inkWidth(0), plain * 3 / 2);
    fnSaveShot(&grid, QStringLiteral("grid-column-colour-font"));
}

// The tree drop-down: a tree of the option text in a pop-up below the cell's combo, the cell's
// item chosen; parents only open, a leaf sets the cell's text to its label and is told to the
// owner as the grid's notice, never as a text change.
TEST(GridCtrl2TreeDropDown, ATreeInAPopUpWhoseLeavesAreChosen) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(400, 260);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QList<QPixmap> images;
    for (const QColor& c : colours) {
        QPixmap p(16, 16);
        p.fill(c);
        images << p;
    }
    grid.fnSetImageList(images);
    fnAddColumns(grid, {{CGridCtrl2::KIND_TEXT, "Name", "", kLeft}}, 120);
    fnAddColumns(grid, {{CGridCtrl2::KIND_TREE, "Place", "B=Other~1~1~5|AB=Child~2~3~7|A=Top~0~1~0", kLeft}},
                 80);
    ASSERT_TRUE(grid.fnAddRow());
    grid.fnSetCell(0, 1, QStringLiteral("Child"));
    QStringList heard;
    QObject::connect(&grid, &CGridCtrl2::treeItemChosen, [&](QTreeWidgetItem* item, CComboTree* tree) {
        heard << QStringLiteral("%1 %2 cell=%3 from=%4")
                     .arg(item->text(0))
                     .arg(item->data(0, Qt::UserRole).toInt())
                     .arg(grid.fnGetCell(0, 1), tree->objectName());
    });
    QObject::connect(&grid, &CGridCtrl2::cellTextChanged, [&](int, int, const QString&, const QString& now) {
        heard << QStringLiteral("1003 ") + now;
    });
    QObject::connect(&grid, &CGridCtrl2::editorNotified, [&](int code, QWidget*) {
        if (code == GRID_CODE_DROPPED_DOWN || code == GRID_CODE_CLOSED_UP)
            heard << QString::number(code);
    });
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));

    // The cell's combo shows the cell's item.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(0, 1)).center());
    QPointer<CComboTree> combo = grid.findChild<CComboTree*>(QStringLiteral("13"));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(fnWaitUntil([&] { return combo->hasFocus(); }));
    ASSERT_NE(combo->fnGetChosen(), nullptr);
    EXPECT_EQ(combo->fnGetChosen()->text(0), QStringLiteral("Child"));

    // A click drops the tree below the combo: at least 100 wide, 150 high.
    QWidget* popup = combo->fnGetPopup();
    CEmbedTreeCtrl* tree = combo->fnGetTree();
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return popup->isVisible(); }));
    const QRect below(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    EXPECT_LT(combo->width(), 100);
    EXPECT_EQ(popup->geometry(), QRect(below.left(), below.bottom() + 1, 100, 150));
    EXPECT_EQ(heard, QStringList{QStringLiteral("7")});
    heard.clear();

    // Key order, Child under Top, the cell's item current, items 18 high, their images.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    QTreeWidgetItem* other = tree->topLevelItem(1);
    EXPECT_EQ(top->text(0), QStringLiteral("Top"));
    EXPECT_EQ(other->text(0), QStringLiteral("Other"));
    ASSERT_EQ(top->childCount(), 1);
    QTreeWidgetItem* child = top->child(0);
    EXPECT_EQ(child->text(0), QStringLiteral("Child"));
    EXPECT_EQ(tree->currentItem(), child);
    EXPECT_TRUE(top->isExpanded());
    EXPECT_EQ(tree->visualItemRect(child).height(), kGridTreeItemHeight);
    const auto count = [&](QTreeWidgetItem* item, const QColor& c) {
        const QImage shot = tree->viewport()->grab().toImage();
        const QRect r = tree->visualItemRect(item);
        int n = 0;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                n += shot.pixelColor(x, y) == c;
        return n;
    };
    // The chosen item shows its selected image, the others their image.
    EXPECT_GE(count(child, Qt::yellow), 16 * 16);
    EXPECT_EQ(count(child, Qt::blue), 0);
    EXPECT_GE(count(top, Qt::red), 16 * 16);
    EXPECT_GE(count(other, Qt::green), 16 * 16);
    {
        // The grid with its tree dropped, as the user sees them.
        QImage screen(grid.width(), popup->geometry().bottom() - grid.mapToGlobal(QPoint(0, 0)).y() + 10,
                      QImage::Format_RGB32);
        screen.fill(Qt::lightGray);
        QPainter p(&screen);
        p.drawPixmap(0, 0, grid.grab());
        p.drawPixmap(popup->geometry().topLeft() - grid.mapToGlobal(QPoint(0, 0)), popup->grab());
        p.end();
        const QString folder = QStringLiteral(MOVIK_BINARY_DIR "/test-artifacts/varedit");
        QDir().mkpath(folder);
        screen.save(folder + QStringLiteral("/grid-tree-dropdown.png"));
    }

    // The item under the mouse follows it.
    QTest::mouseMove(tree->viewport(), tree->visualItemRect(other).center());
    EXPECT_TRUE(fnWaitUntil([&] { return tree->currentItem() == other; }));
    EXPECT_EQ(combo->fnGetChosen(), child);

    // A parent only opens: clicked, it expands, the tree stays and nothing is chosen.
    top->setExpanded(false);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(top).center());
    EXPECT_TRUE(top->isExpanded());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(grid.fnGetCell(0, 1), QStringLiteral("Child"));
    EXPECT_EQ(heard, QStringList{});

    // A leaf closes the tree, sets the cell's text to its label, then tells the owner.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
    ASSERT_TRUE(fnWaitUntil([&] { return !popup->isVisible(); }));
    EXPECT_EQ(grid.fnGetCell(0, 1), QStringLiteral("Other"));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("8"), QStringLiteral("Other 5 cell=Other from=13")}));
    EXPECT_EQ(combo->fnGetChosen(), other);
    heard.clear();

    // A second click on the combo closes the tree it opened; Escape closes it too; so does a move.
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return popup->isVisible(); }));
    EXPECT_EQ(tree->currentItem(), other);
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return !popup->isVisible(); }));
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return popup->isVisible(); }));
    QTest::keyClick(tree, Qt::Key_Escape);
    ASSERT_TRUE(fnWaitUntil([&] { return !popup->isVisible(); }));
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return popup->isVisible(); }));
    combo->move(combo->pos() + QPoint(0, 1));
    ASSERT_TRUE(fnWaitUntil([&] { return !popup->isVisible(); }));
    EXPECT_EQ(grid.fnGetCell(0, 1), QStringLiteral("Other"));

    // The other leaf, under its parent.
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(fnWaitUntil([&] { return popup->isVisible(); }));
    heard.clear();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(child).center());
    ASSERT_TRUE(fnWaitUntil([&] { return !popup->isVisible(); }));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("8"), QStringLiteral("Child 7 cell=Child from=13")}));
    EXPECT_EQ(grid.fnGetCell(0, 1), QStringLiteral("Child"));
}

} // namespace
