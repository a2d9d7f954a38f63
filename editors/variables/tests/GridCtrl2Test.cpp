// The property list grid as its owner meets it, with real widgets and real events, offscreen:
// its own header, its selected rows and check boxes, its columns' header colours and fonts, the
// tree drop-down, its row height, its clicks and the owner's say over them, its notices, the keys
// that end an edit, what hides its editors, its tooltip, each change of an editor reaching its
// cell, and an owner's grid making its editors and drawing its grid lines its own way. Pictures
// are saved under test-artifacts/varedit.

#include "editors/variables/GridCtrl2.h"

#include "app/tests/TestApp.h"
#include "foundation/tests/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFontComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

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
    big.setPixelSize(grid.font().pixelSize() * 2);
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

    // The item under the mouse follows it. (A move to where the cursor already is tells nothing,
    // as when the test runs again: the cursor goes elsewhere first.)
    QTest::mouseMove(tree->viewport(), tree->visualItemRect(other).topLeft() + QPoint(2, 2));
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

// Below the last row the grid is white, whatever the list's own background.
TEST(GridCtrl2Drawing, BelowTheLastRowTheGridIsWhite) {
    fnTestApp();
    CGridCtrl2 grid;
    grid.resize(300, 200);
    QPalette dark = grid.palette();
    dark.setColor(QPalette::Base, QColor(40, 40, 40)); // a dark theme's
    grid.setPalette(dark);
    fnAddColumns(grid, {{CGridCtrl2::KIND_TEXT, "Name", "", kLeft}});
    ASSERT_TRUE(grid.fnAddRow());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QRect last = grid.visualItemRect(grid.item(0, 0));
    const QImage shot = grid.viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, last.bottom() + 10), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(last.right() + 10, last.center().y()), QColor(40, 40, 40)) << "beside the row";
}

// Columns are addressed by their place on the screen, which differs from their order once the
// user has dragged a header section elsewhere.
TEST(GridCtrl2Columns, ColumnsAreAddressedByTheirPlaceOnTheScreen) {
    fnTestApp();
    CGridCtrl2 grid;
    fnAddColumns(grid, {{CGridCtrl2::KIND_TEXT, "A", "", kLeft},
                        {CGridCtrl2::KIND_TEXT, "B", "", kLeft},
                        {CGridCtrl2::KIND_TEXT, "C", "", kLeft}});
    ASSERT_TRUE(grid.fnAddRow());
    QHeaderView* header = grid.horizontalHeader();
    header->setSectionsMovable(true);
    header->moveSection(2, 0); // on the screen: C, A, B
    const auto titles = [&] {
        QStringList out;
        for (int place = 0; place < grid.columnCount(); ++place) {
            CGridCtrl2::stColumnInfo info;
            EXPECT_TRUE(grid.fnGetColumnInfo(place, info));
            EXPECT_EQ(grid.horizontalHeaderItem(header->logicalIndex(place))->text(), info.strTitle);
            out << info.strTitle;
        }
        return out;
    };
    ASSERT_EQ(titles(), (QStringList{"C", "A", "B"}));
    ASSERT_TRUE(grid.fnSetColumnTitle(0, QStringLiteral("C2"), kLeft));
    EXPECT_EQ(titles(), (QStringList{"C2", "A", "B"}));
    ASSERT_TRUE(grid.fnSetColumnInfo(2, {CGridCtrl2::KIND_CHECK, QStringLiteral("B2"), QString(), kLeft}));
    EXPECT_EQ(titles(), (QStringList{"C2", "A", "B2"}));
    EXPECT_TRUE(grid.fnSetCellOption(0, header->logicalIndex(2), QStringLiteral("1")));
    ASSERT_TRUE(grid.fnDeleteColumn(1)); // A
    EXPECT_EQ(titles(), (QStringList{"C2", "B2"}));
    ASSERT_TRUE(grid.fnInsertColumn(1));
    EXPECT_EQ(titles(), (QStringList{"C2", "", "B2"}));
    EXPECT_EQ(grid.fnGetCellOption(0, header->logicalIndex(2)), QStringLiteral("1"))
        << "B's cells went with it";
    ASSERT_TRUE(grid.fnAddColumn());
    EXPECT_EQ(titles(), (QStringList{"C2", "", "B2", ""}));
    CGridCtrl2::stColumnInfo info;
    EXPECT_FALSE(grid.fnGetColumnInfo(4, info));
    EXPECT_FALSE(grid.fnDeleteColumn(4));
    EXPECT_FALSE(grid.fnInsertColumn(5));
}

// --- rows, clicks, notices, keys, editors hidden, tooltip -------------------------------------

// A grid of text columns 120 wide with the rows' texts "r<row>c<col>", shown in a host as an owner
// would hold it, active, so that its editors take the focus.
struct stShownGrid {
    QApplication* app = fnTestApp(); // before the first widget
    QWidget host;
    CGridCtrl2* grid;
    explicit stShownGrid(int nRows, int nCols, CGridCtrl2* own = nullptr, QSize size = QSize(420, 220)) {
        grid = own ? own : new CGridCtrl2;
        grid->setParent(&host);
        host.resize(size + QSize(40, 40));
        grid->setGeometry(QRect(QPoint(10, 10), size));
        for (int c = 0; c < nCols; ++c) {
            EXPECT_TRUE(grid->fnAddColumn());
            grid->fnSetColumnInfo(c, {CGridCtrl2::KIND_TEXT, QStringLiteral("C%1").arg(c), QString(), kLeft});
            grid->setColumnWidth(c, 120);
        }
        for (int r = 0; r < nRows; ++r) {
            EXPECT_TRUE(grid->fnAddRow());
            for (int c = 0; c < nCols; ++c)
                grid->fnSetCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        }
        host.show();
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    QRect fnRect(int row, int col) const { return grid->visualItemRect(grid->item(row, col)); }
    void fnClick(int row, int col) const {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, fnRect(row, col).center());
    }
    // The cell's editor once it has the focus (its newest, as the one before may await deletion).
    QPointer<QWidget> fnOpen(int row, int col, const char* name) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fnClick(row, col);
        const QList<QWidget*> all = grid->findChildren<QWidget*>(QString::fromLatin1(name));
        QPointer<QWidget> editor = all.isEmpty() ? nullptr : all.last();
        if (!editor || !fnWaitUntil([&] { return !editor || editor->hasFocus(); }))
            return nullptr;
        return editor;
    }
};

// Whether an editor is gone from the screen (hidden, or closed and deleted).
bool fnHidden(const QPointer<QWidget>& editor) {
    return !editor || !editor->isVisible();
}

// Rows are 20 pixels high, whatever the platform's default, for rows added at any time.
TEST(GridCtrl2Rows, RowsAreTwentyPixelsHigh) {
    stShownGrid g(4, 2);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(g.grid->rowHeight(r), 20) << r;
    EXPECT_EQ(g.fnRect(1, 0).top() - g.fnRect(0, 0).top(), 20);
    EXPECT_EQ(g.fnRect(3, 1).top() - g.fnRect(2, 1).top(), 20);
    ASSERT_TRUE(g.grid->fnInsertRow(1));
    EXPECT_EQ(g.grid->rowHeight(1), 20);
    g.grid->fnClear();
    ASSERT_TRUE(g.grid->fnAddColumn());
    ASSERT_TRUE(g.grid->fnAddRow());
    ASSERT_TRUE(g.grid->fnAddRow());
    EXPECT_EQ(g.fnRect(1, 0).top() - g.fnRect(0, 0).top(), 20);
    fnSaveShot(g.grid, QStringLiteral("grid-rows"));
}

// The notices of a click, of navigation and of the owner's choosing a row, as the owner hears them.
void fnListen(CGridCtrl2& grid, QStringList& heard) {
    QObject::connect(&grid, &CGridCtrl2::cellBecameCurrent,
                     [&](int row, int prev) { heard << QStringLiteral("1000 %1 %2").arg(row).arg(prev); });
    QObject::connect(&grid, &CGridCtrl2::checkToggled,
                     [&](int old, int now) { heard << QStringLiteral("1005 %1 %2").arg(old).arg(now); });
    QObject::connect(&grid, &CGridCtrl2::cellClickedNotice,
                     [&](int row, int col) { heard << QStringLiteral("1006 %1 %2").arg(row).arg(col); });
    QObject::connect(&grid, &CGridCtrl2::editEnded,
                     [&](int key) { heard << QStringLiteral("1007 %1").arg(key); });
    QObject::connect(&grid, &CGridCtrl2::cellDoubleClickedNotice,
                     [&](int row, int col) { heard << QStringLiteral("1011 %1 %2").arg(row).arg(col); });
    QObject::connect(&grid, &CGridCtrl2::rowChangedNotice,
                     [&](int row) { heard << QStringLiteral("row %1").arg(row); });
}

QList<int> fnSelectedRows(const CGridCtrl2& grid) {
    QList<int> rows;
    for (const QModelIndex& at : grid.selectionModel()->selectedRows())
        rows << at.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Notice 1000 tells every change of the current cell, another cell of the same row too, and
// nothing when the cell stays.
TEST(GridCtrl2Notices, ACellBecomingCurrentIsToldWheneverTheCellChanges) {
    stShownGrid g(3, 3);
    CGridCtrl2& grid = *g.grid;
    // Cells without an editor, so that a second click reaches the grid and not an editor.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.fnSetCellKind(r, c, CGridCtrl2::KIND_IMAGE);
    QStringList heard;
    fnListen(grid, heard);
    const auto take = [&] { return std::exchange(heard, {}); };

    g.fnClick(0, 0);
    EXPECT_EQ(take(), (QStringList{"1000 0 -1", "1006 0 0", "row 0"}));
    g.fnClick(0, 1);
    EXPECT_EQ(take(), (QStringList{"1000 0 0", "1006 0 1", "row 0"})) << "another cell of the same row";
    g.fnClick(0, 1);
    EXPECT_EQ(take(), (QStringList{"1006 0 1", "row 0"})) << "the same cell again";
    g.fnClick(2, 1);
    EXPECT_EQ(take(), (QStringList{"1000 2 0", "1006 2 1", "row 2"}));
    // Navigation: along the row, and up or down keeping the column.
    grid.fnMovePrev();
    EXPECT_EQ(take(), (QStringList{"1000 2 2"}));
    EXPECT_EQ(grid.currentColumn(), 0);
    grid.fnMoveUp();
    EXPECT_EQ(take(), (QStringList{"1000 1 2", "row 1"}));
    EXPECT_EQ(grid.currentColumn(), 0);
    ASSERT_TRUE(grid.fnSelectRow(1));
    EXPECT_EQ(take(), (QStringList{"row 1"}));
}

// An owner's grid that decides which clicked cells may become current, and remembers what it was
// asked.
class CChoosyGrid : public CGridCtrl2 {
public:
    bool bAllow = false;
    QStringList asked;
    QList<QRect> rects;
    QList<QPoint> points;
    bool fnCanSelectCell(int row, int col, const QRect& cell, const QPoint& point) override {
        asked << QStringLiteral("%1 %2").arg(row).arg(col);
        rects << cell;
        points << point;
        return bAllow;
    }
    QStringList doubled; // "row col", and whether the rectangle and the point were the cell's
    void fnOnCellDblClk(int row, int col, const QRect& cell, const QPoint& point) override {
        doubled << QStringLiteral("%1 %2 %3")
                       .arg(row)
                       .arg(col)
                       .arg(visualItemRect(item(row, col)) == cell && cell.center() == point);
    }
};

// Before a clicked cell becomes current the grid asks its owner: refused, the cell neither
// becomes current nor opens its editor, a check box keeps its state, yet the click is told; the
// row selection is set first either way.
TEST(GridCtrl2Clicks, TheOwnerDecidesWhetherAClickedCellBecomesCurrent) {
    fnTestApp();
    auto* choosy = new CChoosyGrid;
    stShownGrid g(3, 2, choosy);
    CGridCtrl2& grid = *g.grid;
    CGridCtrl2::stColumnInfo check{CGridCtrl2::KIND_CHECK, QStringLiteral("On"), QString(), kLeft};
    ASSERT_TRUE(grid.fnSetColumnInfo(1, check));
    grid.fnSetCellReadOnly(2, 0, true);
    QStringList heard;
    fnListen(grid, heard);
    const auto take = [&] { return std::exchange(heard, {}); };
    const auto editorOpen = [&] {
        const QList<QWidget*> edits = grid.findChildren<QWidget*>(QStringLiteral("6"));
        return std::any_of(edits.begin(), edits.end(), [](QWidget* w) { return w->isVisible(); });
    };

    // Refused: a text cell, a check box, a read-only cell.
    const QModelIndex before = grid.currentIndex();
    const QPoint at = g.fnRect(1, 0).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(choosy->asked, QStringList{"1 0"});
    EXPECT_EQ(choosy->rects.value(0), g.fnRect(1, 0));
    EXPECT_EQ(choosy->points.value(0), at);
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(grid.currentIndex(), before);
    EXPECT_EQ(fnSelectedRows(grid), QList<int>{});
    EXPECT_EQ(take(), (QStringList{"1006 1 0", "row 1"}));

    g.fnClick(1, 1);
    EXPECT_EQ(grid.fnGetCellOption(1, 1), QString());
    EXPECT_EQ(take(), (QStringList{"1006 1 1", "row 1"}));

    g.fnClick(2, 0);
    EXPECT_EQ(fnSelectedRows(grid), QList<int>{2}) << "a read-only cell's row is selected";
    EXPECT_EQ(grid.currentIndex(), before);
    EXPECT_EQ(take(), (QStringList{"1006 2 0", "row 2"}));
    g.fnClick(0, 1);
    EXPECT_EQ(fnSelectedRows(grid), QList<int>{}) << "any other cell clears the selection";
    take();

    // Allowed: the cell becomes current and opens its editor; the check box toggles.
    choosy->bAllow = true;
    choosy->asked.clear();
    QPointer<QWidget> edit = g.fnOpen(1, 0, "6");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(fnSelectedRows(grid), QList<int>{1});
    EXPECT_EQ(take(), (QStringList{"1000 1 -1", "1006 1 0", "row 1"}));
    g.fnClick(1, 1);
    EXPECT_EQ(grid.fnGetCellOption(1, 1), QStringLiteral("1"));
    EXPECT_EQ(take(), (QStringList{"1000 1 1", "1005 0 1", "1006 1 1", "row 1"}));
    EXPECT_EQ(choosy->asked, (QStringList{"1 0", "1 1"}));

    // Moving with the button held selects nothing more: only clicks set the selection.
    take();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, g.fnRect(0, 0).center());
    QTest::mouseMove(grid.viewport(), g.fnRect(2, 0).center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, g.fnRect(2, 0).center());
    EXPECT_EQ(fnSelectedRows(grid), QList<int>{0});
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(take(), (QStringList{"1000 0 1", "1006 0 0", "row 0"}));

    // A double click: the owner's hook, then the notice.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, g.fnRect(2, 0).center());
    EXPECT_EQ(choosy->doubled, QStringList{"2 0 1"});
    EXPECT_EQ(take(), QStringList{"1011 2 0"});
}

// Tab, Shift+Tab and Enter in an editor end the edit, move by the grid's own navigation (past
// read-only cells) and are told; Enter stays in a multi-line cell; Escape gives the focus back
// to the grid; an owner ends an edit with a key of its own choosing.
TEST(GridCtrl2Keys, KeysInAnEditorEndTheEditAndAreTold) {
    stShownGrid g(2, 4);
    CGridCtrl2& grid = *g.grid;
    grid.fnSetCellReadOnly(0, 1, true);
    grid.fnSetCellKind(1, 3, CGridCtrl2::KIND_MULTILINE);
    QStringList heard;
    fnListen(grid, heard);
    QObject::connect(&grid, &CGridCtrl2::cellTextChanged,
                     [&](int r, int c, const QString&, const QString& now) {
                         heard << QStringLiteral("1003 %1 %2 ").arg(r).arg(c) + now;
                     });
    const auto take = [&] { return std::exchange(heard, {}); };
    const auto current = [&] {
        return QStringLiteral("%1 %2").arg(grid.currentRow()).arg(grid.currentColumn());
    };
    const auto focused = [&](const char* name) -> QPointer<QWidget> {
        QPointer<QWidget> w;
        fnWaitUntil([&] {
            w = QApplication::focusWidget();
            return w && w->objectName() == QLatin1String(name);
        });
        return w && w->objectName() == QLatin1String(name) ? w : nullptr;
    };

    QPointer<QWidget> edit = g.fnOpen(0, 0, "6");
    ASSERT_NE(edit, nullptr);
    take();
    QTest::keyClick(edit, Qt::Key_End); // the text opens selected
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(current(), QStringLiteral("0 2")) << "past the read-only cell";
    EXPECT_EQ(grid.fnGetCell(0, 0), QStringLiteral("r0c0x"));
    EXPECT_EQ(take(),
              (QStringList{"1003 0 0 r0c0x", QStringLiteral("1007 %1").arg(Qt::Key_Tab), "1000 0 0"}));

    edit = focused("6");
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(current(), QStringLiteral("0 0"));
    EXPECT_EQ(take().value(0), QStringLiteral("1007 %1").arg(Qt::Key_Tab)) << "Shift+Tab is the Tab key";

    edit = focused("6");
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("0 2"));
    EXPECT_EQ(take().value(0), QStringLiteral("1007 %1").arg(Qt::Key_Return));

    edit = focused("6");
    ASSERT_NE(edit, nullptr);
    // Escape keeps what was typed: each change of an edit is the cell's.
    QTest::keyClicks(edit, QStringLiteral("y"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(fnWaitUntil([&] { return fnHidden(edit); }));
    EXPECT_TRUE(fnWaitUntil([&] { return grid.hasFocus(); }));
    EXPECT_EQ(current(), QStringLiteral("0 2"));
    EXPECT_EQ(grid.fnGetCell(0, 2), QStringLiteral("y"));
    EXPECT_EQ(take(), (QStringList{"1003 0 2 y", QStringLiteral("1007 %1").arg(Qt::Key_Escape)}));

    // Enter stays in a multi-line cell.
    QPointer<QWidget> multi = g.fnOpen(1, 3, "16");
    ASSERT_NE(multi, nullptr);
    take();
    QTest::keyClick(multi, Qt::Key_End);
    QTest::keyClick(multi, Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("1 3"));
    EXPECT_TRUE(multi && multi->hasFocus());
    EXPECT_EQ(take(), QStringList{"1003 1 3 r1c3\n"}) << "the line break is the cell's at once";

    // The owner's own end of the edit: the editors hide, and the key is handled as typed.
    grid.fnEndEdit(Qt::Key_Tab);
    EXPECT_TRUE(fnWaitUntil([&] { return fnHidden(multi); }));
    EXPECT_EQ(current(), QStringLiteral("0 0")) << "from the last cell to the first";
    EXPECT_EQ(grid.fnGetCell(1, 3), QStringLiteral("r1c3\n"));
    EXPECT_EQ(take().value(0), QStringLiteral("1007 %1").arg(Qt::Key_Tab));
}

// The view moving hides the open editor, keeping what was typed in it: a wheel step that scrolls,
// either scroll bar, the grid resized, a header section sized, a header section dragged.
TEST(GridCtrl2Editors, TheViewMovingHidesTheOpenEditor) {
    stShownGrid g(40, 8);
    CGridCtrl2& grid = *g.grid;
    QHeaderView* header = grid.horizontalHeader();
    header->setSectionsMovable(true); // the owner lets the user reorder the columns
    QScrollBar* vbar = grid.verticalScrollBar();
    QScrollBar* hbar = grid.horizontalScrollBar();
    ASSERT_TRUE(fnWaitUntil([&] { return vbar->isVisible() && hbar->isVisible(); }));

    const struct {
        const char* name;
        std::function<void(QWidget* editor)> fnMove;
    } cases[] = {
        {"wheel",
         [&](QWidget*) {
             const QPoint at = g.fnRect(2, 1).center();
             QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(grid.viewport(), &wheel);
             EXPECT_GT(vbar->value(), 0) << "the wheel scrolled";
         }},
        {"wheel over the scroll bar",
         [&](QWidget*) {
             const QPoint at = vbar->rect().center();
             QWheelEvent wheel(at, vbar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(vbar, &wheel);
             EXPECT_GT(vbar->value(), 0);
         }},
        {"vertical scroll bar",
         [&](QWidget*) {
             QTest::mouseClick(vbar, Qt::LeftButton, {}, QPoint(vbar->width() / 2, vbar->height() - 4));
             EXPECT_GT(vbar->value(), 0);
         }},
        {"horizontal scroll bar",
         [&](QWidget*) {
             QTest::mouseClick(hbar, Qt::LeftButton, {}, QPoint(hbar->width() - 4, hbar->height() / 2));
             EXPECT_GT(hbar->value(), 0);
         }},
        {"grid resized", [&](QWidget*) { grid.resize(grid.width() - 30, grid.height()); }},
        {"header section sized",
         [&](QWidget* editor) {
             const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
             const QPoint at(edge, header->height() / 2);
             QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
             EXPECT_TRUE(fnHidden(editor)) << "hidden as the sizing starts";
             QTest::mouseMove(header->viewport(), at + QPoint(15, 0));
             EXPECT_EQ(header->sectionSize(0), 135) << "the section was sized";
             QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at + QPoint(15, 0));
         }},
        {"header section dragged",
         [&](QWidget* editor) {
             const QPoint at(header->sectionViewportPosition(1) + 20, header->height() / 2);
             QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseMove(header->viewport(), at + QPoint(QApplication::startDragDistance() + 2, 0));
             EXPECT_TRUE(fnHidden(editor)) << "hidden as the drag starts";
             QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
         }},
    };
    int typed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.scrollToTop();
        hbar->setValue(0);
        header->resizeSection(0, 120);
        QPointer<QWidget> editor = g.fnOpen(1, 0, "6");
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_End); // the text opens selected
        QTest::keyClicks(editor, QStringLiteral("x"));
        ++typed;
        c.fnMove(editor);
        EXPECT_TRUE(fnWaitUntil([&] { return fnHidden(editor); }));
        EXPECT_EQ(grid.fnGetCell(1, 0), QStringLiteral("r1c0") + QString(typed, u'x'))
            << "what was typed stays";
    }
    // Sizing and dragging a section without an editor open is no fault either.
    grid.fnSelectRow(0);
}

// The edits sit inside their cells, 2 pixels in from every side; the read-only edit with a button
// is grey; a multi-line edit opens with its text selected, as every edit does; a list drops at
// most 150 pixels.
TEST(GridCtrl2Editors, EditorsSitInsideTheirCells) {
    stShownGrid g(2, 6, nullptr, QSize(760, 200));
    CGridCtrl2& grid = *g.grid;
    QStringList entries;
    for (int i = 0; i < 30; ++i)
        entries << QStringLiteral("entry %1").arg(i);
    const CGridCtrl2::stColumnInfo columns[] = {
        {CGridCtrl2::KIND_TEXT, QStringLiteral("Text"), QString(), kLeft},
        {CGridCtrl2::KIND_NUMBER, QStringLiteral("Number"), QStringLiteral("0|10|1|0"), kLeft},
        {CGridCtrl2::KIND_READONLY_BUTTON, QStringLiteral("Fixed"), QString(), kLeft},
        {CGridCtrl2::KIND_MULTILINE, QStringLiteral("Lines"), QString(), kLeft},
        {CGridCtrl2::KIND_IP, QStringLiteral("Address"), QString(), kLeft},
        {CGridCtrl2::KIND_LIST, QStringLiteral("List"), entries.join(u'|'), kLeft},
    };
    for (int c = 0; c < 6; ++c)
        ASSERT_TRUE(grid.fnSetColumnInfo(c, columns[c]));
    grid.fnSetCell(0, 1, QStringLiteral("5"));
    grid.fnSetCell(0, 3, QStringLiteral("one\ntwo"));
    grid.fnSetCell(0, 4, QStringLiteral("10.0.0.1"));
    grid.fnSetCell(0, 5, QStringLiteral("entry 3"));
    for (const auto& [col, name] :
         {std::pair{0, "6"}, std::pair{1, "8"}, std::pair{2, "9"}, std::pair{3, "16"}, std::pair{4, "19"}}) {
        SCOPED_TRACE(name);
        QPointer<QWidget> editor = g.fnOpen(0, col, name);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->geometry(), g.fnRect(0, col).adjusted(2, 2, -2, -2));
        EXPECT_EQ(editor->font().pixelSize(), 12) << "the grid's font";
        if (col == 2) {
            const QImage shot = editor->grab().toImage();
            EXPECT_EQ(shot.pixelColor(shot.width() / 2, 1), fnColour(kGridButtonBack));
        }
        if (col == 3) {
            fnSaveShot(&grid, QStringLiteral("grid-multiline-editor"));
            EXPECT_EQ(qobject_cast<QPlainTextEdit*>(editor)->textCursor().selectedText(),
                      QStringLiteral("one") + QChar(QChar::ParagraphSeparator) + QStringLiteral("two"));
        }
    }
    QPointer<QWidget> list = g.fnOpen(0, 5, "10");
    ASSERT_NE(list, nullptr);
    auto* box = qobject_cast<QComboBox*>(list);
    EXPECT_EQ(box->font().pixelSize(), 12);
    box->showPopup();
    QWidget* drop = box->view()->parentWidget();
    ASSERT_TRUE(fnWaitUntil([&] { return drop->isVisible(); }));
    EXPECT_LE(drop->height(), 150);
    EXPECT_GE(drop->height(), 100);
    box->hidePopup();
}

// An edit takes at most 256 characters from the keyboard, yet a longer text of its cell stays
// whole when the edit opens on it and closes again; the multi-line edit keeps the same limit.
TEST(GridCtrl2Editors, EditsTakeAtMost256CharactersButKeepALongerCellWhole) {
    QMap<int, qsizetype> longest; // by column (outlives the grid, whose window closing ends the last edit)
    stShownGrid g(1, 3);
    CGridCtrl2& grid = *g.grid;
    grid.fnSetColumnInfo(1, {CGridCtrl2::KIND_MULTILINE, QStringLiteral("Lines"), QString(), kLeft});
    grid.fnSetColumnInfo(
        2, {CGridCtrl2::KIND_NUMBER, QStringLiteral("Number"), QStringLiteral("0|1e300|1|0"), kLeft});
    grid.fnSetCell(0, 2, QStringLiteral("5"));
    QObject::connect(&grid, &CGridCtrl2::cellTextChanged,
                     [&](int, int col, const QString&, const QString& now) {
                         longest[col] = std::max(longest.value(col), now.size());
                     });
    const QString longText(300, u'a');
    for (const auto& [col, name] : {std::pair{0, "6"}, std::pair{1, "16"}}) {
        SCOPED_TRACE(name);
        grid.fnSetCell(0, col, longText);
        QPointer<QWidget> editor = g.fnOpen(0, col, name);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("bc"));
        QTest::keyClick(editor, Qt::Key_Tab);
        ASSERT_TRUE(fnWaitUntil([&] { return fnHidden(editor); }));
        EXPECT_EQ(grid.fnGetCell(0, col), longText) << "kept whole, nothing added";
        // From a short text, typing stops at 256.
        grid.fnSetCell(0, col, QString(250, u'x'));
        editor = g.fnOpen(0, col, name);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("0123456789"));
        QTest::keyClick(editor, Qt::Key_Tab);
        ASSERT_TRUE(fnWaitUntil([&] { return fnHidden(editor); }));
        EXPECT_EQ(grid.fnGetCell(0, col), QString(250, u'x') + QStringLiteral("012345"));
    }
    QPointer<QWidget> number = g.fnOpen(0, 2, "8");
    ASSERT_NE(number, nullptr);
    QTest::keyClicks(number, QString(300, u'7'));
    EXPECT_EQ(qobject_cast<QLineEdit*>(number)->text().size(), 256);
    EXPECT_EQ(grid.fnGetCell(0, 2).size(), 256);
    // No longer text ever reached a cell.
    EXPECT_EQ(longest, (QMap<int, qsizetype>{{0, 256}, {1, 256}, {2, 256}}));
}

// The tooltip shows the text of the cell under the mouse in a tip at most 200 pixels wide, the
// long text broken between its words.
TEST(GridCtrl2Tooltip, TheTipShowsTheCellsTextAtMostTwoHundredPixelsWide) {
    stShownGrid g(2, 2);
    CGridCtrl2& grid = *g.grid;
    const QString longText = QStringLiteral(
        "The axis waits for the home switch before it moves on to the next position of the table");
    grid.fnSetCell(0, 0, longText);
    const auto tip = [&](int row, int col) -> QLabel* {
        const QPoint at = g.fnRect(row, col).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        QLabel* label = nullptr;
        fnWaitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    label = qobject_cast<QLabel*>(w);
            return label && label->text().simplified() == grid.fnGetCell(row, col).simplified();
        });
        return label;
    };
    QLabel* label = tip(0, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().simplified(), longText);
    EXPECT_LE(label->width(), 200);
    EXPECT_GT(label->text().count(u'\n') + (label->wordWrap() ? 1 : 0), 0) << "broken into lines";
    // A short text stays on one line.
    label = tip(1, 1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("r1c1"));
    QToolTip::hideText();
}

// --- committing -------------------------------------------------------------------------------

// Each change of an editor reaches its cell at once, with its notice, while the editor is still
// open: an edit's text with 1003 (the number and multi-line edits too), a list's choice, the font
// list's choice and the editable list's typing with 1004, an IP address other than the cell's with
// 1009 (an address not yet whole changes nothing). Escape then only gives the focus back and is
// told: nothing is left to commit. Leaving a number edit writes its number clamped, a change of
// its own.
TEST(GridCtrl2Committing, EachChangeOfAnEditorReachesItsCellAtOnce) {
    stShownGrid g(1, 9, nullptr, QSize(1200, 200));
    CGridCtrl2& grid = *g.grid;
    const CGridCtrl2::stColumnInfo columns[] = {
        {CGridCtrl2::KIND_TEXT, QStringLiteral("Text"), QString(), kLeft},
        {CGridCtrl2::KIND_BUTTON_TEXT, QStringLiteral("More"), QString(), kLeft},
        {CGridCtrl2::KIND_NUMBER, QStringLiteral("Number"), QStringLiteral("0|100|1|0"), kLeft},
        {CGridCtrl2::KIND_MULTILINE, QStringLiteral("Lines"), QString(), kLeft},
        {CGridCtrl2::KIND_LIST, QStringLiteral("List"), QStringLiteral("a|b|c"), kLeft},
        {CGridCtrl2::KIND_EDIT_LIST, QStringLiteral("Typed"), QStringLiteral("x|y"), kLeft},
        {CGridCtrl2::KIND_FONT, QStringLiteral("Font"), QString(), kLeft},
        {CGridCtrl2::KIND_IP, QStringLiteral("Address"), QString(), kLeft},
        {CGridCtrl2::KIND_NUMBER, QStringLiteral("Clamped"), QStringLiteral("0|100|1|0"), kLeft},
    };
    for (int c = 0; c < 9; ++c)
        ASSERT_TRUE(grid.fnSetColumnInfo(c, columns[c]));
    // The font list's first two faces.
    QStringList faces;
    {
        QFontComboBox probe;
        ASSERT_GE(probe.count(), 2);
        faces << probe.itemText(0) << probe.itemText(1);
    }
    const QString starts[] = {"t", "m", "5", "l", "a", "x", faces.first(), "10.0.0.1", "5"};
    for (int c = 0; c < 9; ++c)
        grid.fnSetCell(0, c, starts[c]);
    QStringList heard;
    QObject::connect(&grid, &CGridCtrl2::cellTextChanged,
                     [&](int r, int c, const QString& old, const QString& now) {
                         heard << QStringLiteral("1003 %1 %2 %3>%4").arg(r).arg(c).arg(old, now);
                     });
    QObject::connect(&grid, &CGridCtrl2::listChosen, [&](const QString& old, const QString& now) {
        heard << QStringLiteral("1004 %1>%2").arg(old, now);
    });
    QObject::connect(&grid, &CGridCtrl2::ipChanged, [&](quint32 old, quint32 now) {
        heard << QString::asprintf("1009 %08x>%08x", old, now);
    });
    QObject::connect(&grid, &CGridCtrl2::editEnded,
                     [&](int key) { heard << QStringLiteral("1007 %1").arg(key); });
    const auto take = [&] { return std::exchange(heard, {}); };
    const QString escape = QStringLiteral("1007 %1").arg(Qt::Key_Escape);
    const auto typing = [](const QString& text) {
        return [text](QWidget* editor) {
            QTest::keyClick(editor, Qt::Key_End); // the text opens selected
            QTest::keyClicks(editor, text);
        };
    };
    const QString secondFace = faces.value(1);

    const struct {
        int nCol;
        const char* name;
        std::function<void(QWidget*)> fnChange;
        QString cell;         // the cell's text after the change, the editor still open
        QStringList changes;  // the notices of the change
        QStringList onEscape; // the notices of Escape after it
        QString cellAfter;    // the cell's text once Escape has closed the editor
    } cases[] = {
        {0,
         "6",
         typing(QStringLiteral("ab")),
         QStringLiteral("tab"),
         {QStringLiteral("1003 0 0 t>ta"), QStringLiteral("1003 0 0 ta>tab")},
         {escape},
         QStringLiteral("tab")},
        {1,
         "7",
         typing(QStringLiteral("ab")),
         QStringLiteral("mab"),
         {QStringLiteral("1003 0 1 m>ma"), QStringLiteral("1003 0 1 ma>mab")},
         {escape},
         QStringLiteral("mab")},
        {2,
         "8",
         typing(QStringLiteral("2")),
         QStringLiteral("52"),
         {QStringLiteral("1003 0 2 5>52")},
         {escape},
         QStringLiteral("52")},
        {3,
         "16",
         typing(QStringLiteral("ab")),
         QStringLiteral("lab"),
         {QStringLiteral("1003 0 3 l>la"), QStringLiteral("1003 0 3 la>lab")},
         {escape},
         QStringLiteral("lab")},
        {4,
         "10",
         [](QWidget* e) { QTest::keyClick(e, Qt::Key_Down); },
         QStringLiteral("b"),
         {QStringLiteral("1004 a>b")},
         {escape},
         QStringLiteral("b")},
        {5,
         "22",
         typing(QStringLiteral("z")),
         QStringLiteral("xz"),
         {QStringLiteral("1004 x>xz")},
         {escape},
         QStringLiteral("xz")},
        {6,
         "21",
         [](QWidget* e) { QTest::keyClick(e, Qt::Key_Down); },
         secondFace,
         {QStringLiteral("1004 %1>%2").arg(faces.first(), secondFace)},
         {escape},
         secondFace},
        {7,
         "19",
         [](QWidget* e) {
             QTest::keyClick(e, Qt::Key_End);
             QTest::keyClick(e, Qt::Key_Backspace); // "10.0.0.": no address yet
             QTest::keyClicks(e, QStringLiteral("7"));
         },
         QStringLiteral("10.0.0.7"),
         {QStringLiteral("1009 0a000001>0a000007")},
         {escape},
         QStringLiteral("10.0.0.7")},
        // Typed past the maximum: the cell takes the text as typed, then leaving clamps it.
        {8,
         "8",
         typing(QStringLiteral("00")),
         QStringLiteral("500"),
         {QStringLiteral("1003 0 8 5>50"), QStringLiteral("1003 0 8 50>500")},
         {QStringLiteral("1003 0 8 500>100"), escape},
         QStringLiteral("100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> editor = g.fnOpen(0, c.nCol, c.name);
        ASSERT_NE(editor, nullptr);
        take();
        c.fnChange(editor);
        EXPECT_TRUE(editor->isVisible()) << "the editor is still open";
        EXPECT_EQ(grid.fnGetCell(0, c.nCol), c.cell);
        EXPECT_EQ(take(), c.changes);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(fnWaitUntil([&] { return fnHidden(editor); }));
        EXPECT_EQ(take(), c.onEscape);
        EXPECT_EQ(grid.fnGetCell(0, c.nCol), c.cellAfter);
    }
    EXPECT_EQ(grid.fnGetCellOption(0, 7), QStringLiteral("167772167")) << "the address as one number";
}

// --- what an owner's grid may do its own way ------------------------------------------------------

// An owner's grid that makes its editors and draws its grid lines its own way: the text edit gets
// a placeholder, and only the first row gets a line, in red.
class COwnGrid : public CGridCtrl2 {
public:
    int nCreated = 0;
    QPointer<QWidget> pText; // the text cells' edit, as the owner saw it made
    QList<int> firsts;       // the first column of each drawing of the lines
    bool fnCreateEditors() override {
        ++nCreated;
        if (!CGridCtrl2::fnCreateEditors())
            return false;
        pText = fnGetEditor(KIND_TEXT);
        if (auto* edit = qobject_cast<QLineEdit*>(pText.data()))
            edit->setPlaceholderText(QStringLiteral("owner's"));
        return pText != nullptr;
    }
    void fnDrawGridLines(QPainter& painter, int nFirstColumn) override {
        firsts << nFirstColumn;
        const QRect first = visualItemRect(item(0, 0));
        painter.setPen(Qt::red);
        painter.drawLine(0, first.bottom() + 1, viewport()->width(), first.bottom() + 1);
    }
};

// The grid makes all its editors once, hidden, before it is first shown, and moves each onto the
// cell it edits; it draws the lines between rows and columns itself, from the first column shown.
// An owner's grid does either its own way: its fnCreateEditors is the one called, once, and the
// editors it leaves are the ones that open; its fnDrawGridLines draws the lines.
TEST(GridCtrl2Virtuals, AnOwnersGridMakesItsEditorsAndDrawsItsLinesItsOwnWay) {
    const QColor grey = fnColour(kGridLines);
    // The grid's own: every editor made and hidden before any cell is edited, one edit for every
    // text cell, the lines in grey between rows and columns.
    {
        stShownGrid g(3, 2);
        CGridCtrl2& grid = *g.grid;
        for (const char* name : {"6", "7", "8", "9", "10", "11", "13", "16", "17", "19", "21", "22"}) {
            SCOPED_TRACE(name);
            const QList<QWidget*> editors = grid.findChildren<QWidget*>(QString::fromLatin1(name));
            ASSERT_EQ(editors.size(), 1);
            EXPECT_FALSE(editors.first()->isVisible());
        }
        QPointer<QWidget> first = g.fnOpen(0, 0, "6");
        ASSERT_NE(first, nullptr);
        QPointer<QWidget> second = g.fnOpen(1, 1, "6");
        EXPECT_EQ(second, first) << "one edit, moved onto the cell";
        const QRect cell = g.fnRect(2, 0); // (row 1 is selected, framed)
        EXPECT_TRUE(fnWaitUntil([&] {
            const QImage shot = grid.viewport()->grab().toImage();
            return shot.pixelColor(cell.center().x(), cell.bottom() + 1) == grey &&
                   shot.pixelColor(cell.right() + 1, cell.center().y()) == grey;
        }));
    }
    // The owner's.
    auto* own = new COwnGrid;
    stShownGrid g(3, 6, own);
    EXPECT_EQ(own->nCreated, 1);
    ASSERT_NE(own->pText, nullptr);
    EXPECT_FALSE(own->pText->isVisible());
    for (int row : {0, 2}) {
        QPointer<QWidget> edit = g.fnOpen(row, 0, "6");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit, own->pText);
        EXPECT_EQ(qobject_cast<QLineEdit*>(edit.data())->placeholderText(), QStringLiteral("owner's"));
    }
    EXPECT_EQ(own->nCreated, 1);
    const QRect row0 = g.fnRect(0, 0);
    const QRect row1 = g.fnRect(1, 0);
    EXPECT_TRUE(fnWaitUntil([&] {
        const QImage shot = own->viewport()->grab().toImage();
        return shot.pixelColor(row0.center().x(), row0.bottom() + 1) == QColor(Qt::red) &&
               shot.pixelColor(row1.center().x(), row1.bottom() + 1) != grey &&
               shot.pixelColor(row1.right() + 1, row1.center().y()) != grey;
    }));
    ASSERT_FALSE(own->firsts.isEmpty());
    EXPECT_EQ(own->firsts.last(), 0);
    // Scrolled to the right, the lines start from the first column shown.
    own->horizontalScrollBar()->setValue(own->horizontalScrollBar()->maximum());
    const int shown = own->horizontalHeader()->visualIndexAt(0);
    ASSERT_GT(shown, 0);
    EXPECT_TRUE(fnWaitUntil([&] {
        own->viewport()->repaint();
        return own->firsts.last() == shown;
    }));
}

} // namespace
