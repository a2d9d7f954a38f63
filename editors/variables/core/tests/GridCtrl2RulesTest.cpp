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

// --- the number cell's option text and the tooltip ---------------------------------------------

// The option text reads as "%f|%f|%f|%d" reads it: each number as far as it goes, blanks before a
// number skipped, each "|" right after its number; all four read, or the settings stay.
TEST(GridCtrl2NumberRules, TheOptionTextReadsAsFourNumbersSeparatedByBars) {
    const struct {
        const char* option;
        bool bRead;
        double min = 0, max = 0, step = 0;
        int decimals = 0;
    } cases[] = {
        {"0|10|0.5|1", true, 0, 10, 0.5, 1},
        {" -5| 1e1|\t0.25| 2", true, -5, 10, 0.25, 2}, // blanks before each number
        {"0|10|0.5|1.7", true, 0, 10, 0.5, 1},         // the decimals as far as an integer goes
        {"0|10|0.5|3 rest", true, 0, 10, 0.5, 3},
        {"0|10x|0.5|1", false}, // no "|" right after the number
        {"0 |10|0.5|1", false},
        {"0|10|0.5", false},
        {"0|10|0.5|", false},
        {"0|10|.|1", false},
        {"|10|0.5|1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        stGridNumber n;
        n.fnLoad(QStringLiteral("1|2|3|4"));
        EXPECT_EQ(n.fnLoad(QString::fromLatin1(c.option)), c.bRead);
        if (c.bRead) {
            EXPECT_EQ(n.dMin, c.min);
            EXPECT_EQ(n.dMax, c.max);
            EXPECT_EQ(n.dStep, c.step);
            EXPECT_EQ(n.nDecimals, c.decimals);
        } else {
            EXPECT_EQ(n.dMin, 1);
            EXPECT_EQ(n.dMax, 2);
            EXPECT_EQ(n.dStep, 3);
            EXPECT_EQ(n.nDecimals, 4);
        }
    }
}

// Any count of decimals rounds to what a double holds.
TEST(GridCtrl2NumberRules, AHugeCountOfDecimalsRoundsAsADoubleCan) {
    stGridNumber n;
    ASSERT_TRUE(n.fnLoad(QStringLiteral("0|10|0.25|2147483647")));
    EXPECT_EQ(n.fnStep(QStringLiteral("1"), 1), QStringLiteral("1.25"));
    ASSERT_TRUE(n.fnLoad(QStringLiteral("0|10|0.25|99999999999")));
    EXPECT_EQ(n.nDecimals, 2147483647);
}

// A tip's lines: each character one unit wide here.
TEST(GridCtrl2TipRules, ATipsLinesBreakBetweenWordsWithinItsWidth) {
    const auto width = [](const QString& s) { return static_cast<int>(s.size()); };
    const struct {
        const char* text;
        int width;
        const char* lines;
    } cases[] = {
        {"short", 10, "short"},
        {"keeps  its  spaces", 20, "keeps  its  spaces"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"one two three four", 7, "one two\nthree\nfour"},
        {"an unbreakableword here", 8, "an\nunbreakableword\nhere"},
        {"own\r\nbreaks kept\nhere", 20, "own\nbreaks kept\nhere"},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fnGridWrapText(QString::fromLatin1(c.text), c.width, width), QString::fromLatin1(c.lines));
    }
}

} // namespace
