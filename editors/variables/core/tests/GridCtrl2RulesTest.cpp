// The property list grid's tree drop-down and its own drawing, without a window: how a tree
// cell's option text becomes its tree and where the tree drops, where the header's and the cells'
// texts go by the column format, the header's lines, the check box and the selection marks.

#include "editors/variables/core/GridCtrl2Rules.h"

#include <gtest/gtest.h>

using namespace varedit;

namespace {

// Labels and parents of parsed entries, as "label<parent label" (no "<" at the top level).
QStringList fnShape(const QList<stGridTreeEntry>& entries) {
    QStringList out;
    for (const stGridTreeEntry& e : entries)
        out << (e.nParent < 0 ? e.strLabel : e.strLabel + u'<' + entries.value(e.nParent).strLabel);
    return out;
}

TEST(GridCtrl2TreeRules, EntriesTakeKeyOrderAndHangUnderTheKeyWithoutItsLastCharacter) {
    const struct {
        const char* option;
        QStringList shape;
    } cases[] = {
        // The edge case of the control: Child under Top, whatever order they come in.
        {"A=Top~0~1~0|AB=Child~2~3~0", {"Top", "Child<Top"}},
        {"AB=Child~2~3~0|A=Top~0~1~0", {"Top", "Child<Top"}},
        // Key order, three levels, two roots; one-character keys are always at the top.
        {"B=Two|ABA=Deep|A=One|AA=Sub|AB=Sub2", {"One", "Sub<One", "Sub2<One", "Deep<Sub2", "Two"}},
        // A key whose parent key names no entry stands at the top.
        {"XY=Orphan|A=One", {"One", "Orphan"}},
        // Entries without "=" are no entries; empty parts are skipped.
        {"junk||A=One|", {"One"}},
        // Two entries with one key: the children hang under the first.
        {"A=First|A=Second|AB=Kid", {"First", "Second", "Kid<First"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(fnShape(fnParseGridTree(QString::fromLatin1(c.option))), c.shape);
    }
}

// The three numbers are read as "%d~%d~%d" reads them.
TEST(GridCtrl2TreeRules, ImageSelectedImageAndDataReadAsLeadingIntegers) {
    const struct {
        const char* option;
        const char* label;
        int image, selImage, data;
    } cases[] = {
        {"A=Top~4~5~6", "Top", 4, 5, 6},  {"A=Top~ 4~ 5~-6", "Top", 4, 5, -6},
        {"A=Top~4x~5~6", "Top", 4, 0, 0}, // the "~" after the first number is missing: the rest stay 0
        {"A=Top~x~5~6", "Top", 0, 0, 0},  {"A=Top~7", "Top", 7, 0, 0},
        {"A=Top", "Top", 0, 0, 0},        {"A=a=b~1~2~3", "a=b", 1, 2, 3},
        {"A=~1~2~3", "", 1, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const QList<stGridTreeEntry> t = fnParseGridTree(QString::fromLatin1(c.option));
        ASSERT_EQ(t.size(), 1);
        EXPECT_EQ(t[0].strLabel, QString::fromLatin1(c.label));
        EXPECT_EQ(t[0].nImage, c.image);
        EXPECT_EQ(t[0].nSelImage, c.selImage);
        EXPECT_EQ(t[0].nData, c.data);
    }
}

TEST(GridCtrl2TreeRules, OnlyLeavesAreChosenAndTheCellTextFindsItsItem) {
    const QList<stGridTreeEntry> t = fnParseGridTree(QStringLiteral("A=Top~0~1~0|AB=Child~2~3~0|B=Top"));
    ASSERT_EQ(t.size(), 3);
    EXPECT_TRUE(fnGridTreeHasChildren(t, 0));
    EXPECT_FALSE(fnGridTreeHasChildren(t, 1));
    EXPECT_FALSE(fnGridTreeHasChildren(t, 2));
    EXPECT_FALSE(fnGridTreeHasChildren(t, -1));
    EXPECT_EQ(fnGridTreeFind(t, QStringLiteral("Child")), 1);
    EXPECT_EQ(fnGridTreeFind(t, QStringLiteral("Top")), 0); // the first in key order
    EXPECT_EQ(fnGridTreeFind(t, QStringLiteral("child")), -1);
    EXPECT_EQ(fnGridTreeFind(t, QString()), -1);
}

TEST(GridCtrl2TreeRules, TheTreeDropsBelowItsComboAtLeastAHundredPixelsWide) {
    EXPECT_EQ(fnGridTreePopupRect(QRect(200, 300, 140, 22)), QRect(200, 322, 140, 150));
    EXPECT_EQ(fnGridTreePopupRect(QRect(10, 20, 60, 18)), QRect(10, 38, 100, 150));
}

// --- drawing ---------------------------------------------------------------------------------------

TEST(GridCtrl2DrawRules, TextsArePlacedByTheColumnFormat) {
    const QRect cell(100, 20, 80, 20);
    const struct {
        quint32 format;
        int inset;
        QRect rect;
        int align;
    } cases[] = {
        {kGridDefaultFormat, 3, cell, Qt::AlignHCenter | Qt::AlignVCenter},
        {GRID_DT_LEFT | GRID_DT_VCENTER | GRID_DT_SINGLELINE, 3, QRect(103, 20, 77, 20),
         Qt::AlignLeft | Qt::AlignVCenter},
        {GRID_DT_RIGHT | GRID_DT_VCENTER | GRID_DT_SINGLELINE, 3, QRect(100, 20, 77, 20),
         Qt::AlignRight | Qt::AlignVCenter},
        {GRID_DT_RIGHT | GRID_DT_BOTTOM | GRID_DT_SINGLELINE, 2, QRect(100, 20, 78, 20),
         Qt::AlignRight | Qt::AlignBottom},
        // Without one line, the text starts at the top.
        {GRID_DT_CENTER | GRID_DT_VCENTER, 3, cell, Qt::AlignHCenter | Qt::AlignTop},
        {0, 2, QRect(102, 20, 78, 20), Qt::AlignLeft | Qt::AlignTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const stGridTextPlace p = fnGridPlaceText(cell, c.format, c.inset);
        EXPECT_EQ(p.rect, c.rect);
        EXPECT_EQ(p.nAlign, c.align);
    }
}

TEST(GridCtrl2DrawRules, HeaderLinesAreLightTopAndLeftDarkBottomAndRight) {
    const QRect cell(50, 0, 100, 24); // 50..149 by 0..23
    EXPECT_EQ(fnGridBevelLight(cell), (QList<QLine>{QLine(50, 0, 149, 0), QLine(50, 0, 50, 23)}));
    EXPECT_EQ(fnGridBevelDark(cell), (QList<QLine>{QLine(50, 23, 149, 23), QLine(149, 0, 149, 23)}));
}

TEST(GridCtrl2DrawRules, TheCheckBoxIsTwelvePixelsPlacedByTheFormatWithItsTickInside) {
    const QRect cell(100, 40, 80, 20); // 100..179 by 40..59
    const struct {
        quint32 format;
        QRect box;
        QRect text;
    } cases[] = {
        {0, QRect(102, 44, 12, 12), QRect(117, 40, 61, 20)},
        {kGridDefaultFormat, QRect(134, 44, 12, 12), QRect(149, 40, 29, 20)}, // bit 0: centred
        {0x2, QRect(166, 44, 12, 12), QRect(102, 40, 61, 20)},                // bit 1: on the right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const stGridCheckPlace p = fnGridPlaceCheck(cell, c.format);
        EXPECT_EQ(p.box, c.box);
        EXPECT_EQ(p.text, c.text);
        ASSERT_FALSE(p.tick.isEmpty());
        for (const QLine& l : p.tick) {
            // Inside the frame, off its lines.
            EXPECT_TRUE(p.box.adjusted(1, 1, -1, -1).contains(l.p1())) << l.x1() << "," << l.y1();
            EXPECT_TRUE(p.box.adjusted(1, 1, -1, -1).contains(l.p2())) << l.x2() << "," << l.y2();
        }
    }
    EXPECT_TRUE(fnGridIsChecked(QStringLiteral("1")));
    for (const char* off : {"", "0", "true", "11"})
        EXPECT_FALSE(fnGridIsChecked(QString::fromLatin1(off))) << off;
}

TEST(GridCtrl2DrawRules, ASelectedRowIsFramedAlongItsEdgesAndFilledInside) {
    const stGridSelectionMark m = fnGridSelectionMark(QRect(0, 20, 300, 20));
    EXPECT_EQ(m.frame, QRect(0, 20, 300, 20));
    EXPECT_EQ(m.fill, QRect(1, 21, 298, 18));
}

} // namespace
