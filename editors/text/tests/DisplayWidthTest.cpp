/*
 * Tests how columns map to characters when full-width characters take two columns. It checks
 * whole-string widths, conversions between column and character counts, where columns fall against
 * wide characters, which characters print, and padding to tab stops.
 */
#include "editors/text/DisplayWidth.h"
#include "foundation/TextWidth.h"

#include <gtest/gtest.h>

namespace {
const QString kTwoWide = QStringLiteral("馬達"); // two full-width characters
} // namespace

TEST(DisplayWidthTest, FullWidthCharactersTakeTwoColumns) {
    EXPECT_EQ(fnGetDisplayWidth(kTwoWide), 4);
    EXPECT_EQ(fnGetDisplayWidth(u"a馬b"), 4);
    EXPECT_EQ(fnGetDisplayWidth(u"ＡｱA"), 4); // full-width A, half-width katakana, A
    EXPECT_EQ(fnGetDisplayWidth(u""), 0);
}

TEST(DisplayWidthTest, ColumnAndCharacterConversions) {
    // Past the end each column counts as one character, so "ab" at width 5 gives 5. A width ending
    // inside a wide character counts it: width 1 gives 1.
    struct Case {
        QString text;
        int arg;
        int count, widthOf;
        // inside holds at columns 1 and 3, endWide at 2 and 4 where a wide character ends, and
        // atWide at 0 to 3.
        bool inside, endWide, atWide;
    };
    // arg is the width for the count, the character count for widthOf, the column for the rest.
    const Case cases[] = {
        {kTwoWide, 0, 0, 0, false, false, true}, {kTwoWide, 1, 1, 2, true, false, true},
        {kTwoWide, 2, 1, 4, false, true, true},  {kTwoWide, 3, 2, 5, true, false, true},
        {kTwoWide, 4, 2, 6, false, true, false}, {kTwoWide, 6, 4, 8, false, false, false},
        {"ab", 5, 5, 5, false, false, false},    {"ab", 4, 4, 4, false, false, false},
        {"ab", 1, 1, 1, false, false, false},    {"", 3, 0, 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.arg));
        EXPECT_EQ(fnGetCharCountForWidth(c.text, c.arg), c.count);
        EXPECT_EQ(fnGetWidthOfChars(c.text, c.arg), c.widthOf);
        EXPECT_EQ(fnIsInsideWideChar(c.text, c.arg), c.inside);
        EXPECT_EQ(fnIsWideCharAtColumnEnd(c.text, c.arg), c.endWide);
        EXPECT_EQ(fnIsWideCharAtColumn(c.text, c.arg), c.atWide);
    }
    // A negative argument comes back unchanged.
    EXPECT_EQ(fnGetCharCountForWidth(u"ab", -1), -1);
    EXPECT_EQ(fnGetWidthOfChars(u"ab", -1), -1);
}

TEST(DisplayWidthTest, PrintableCharacters) {
    int len = 0;
    EXPECT_TRUE(fnIsPrintableAt(u" ", 0, len));
    EXPECT_FALSE(fnIsPrintableAt(u"\r", 0, len));
    EXPECT_FALSE(fnIsPrintableAt(u"\x01", 0, len));
    EXPECT_TRUE(fnIsPrintableAt(u"馬", 0, len));
    const QString pair = QString::fromUcs4(U"\U0001F600");
    EXPECT_TRUE(fnIsPrintableAt(pair, 0, len));
    EXPECT_EQ(len, 2);
    EXPECT_FALSE(fnIsPrintableAt(pair.left(1), 0, len)); // a lone surrogate
}

TEST(DisplayWidthTest, TabStops) {
    // Pads to the next multiple of 4; a column already on a stop gets a full 4 blanks.
    EXPECT_EQ(fnPadToTabStop(0, 4), "    ");
    EXPECT_EQ(fnPadToTabStop(3, 4), " ");
    EXPECT_EQ(fnPadToTabStop(4, 4), "    ");
    EXPECT_EQ(fnPadToTabStop(5, 4), "   ");
}
