/*
 * Tests the device-address text functions: parsing into kind, index and bit, formatting back to
 * text, prefix extraction, validity codes with optional write-back of a normalised text, ordering,
 * the X range and admission by an area mask. Table-driven cases stream the input text into each
 * failure message, so a failing row names itself.
 */
#include "model/DevAddr.h"

#include <gtest/gtest.h>

TEST(DevAddr, ParseForms) {
    struct Case {
        const char* text;
        stDevAddr want;
    };
    // In each row, -1 means none. An unknown area (R7), or a prefix with no digits before a
    // bracket (DV[3]), gives all -1. A bare prefix (X) keeps its kind. Digits are read only up to
    // the first non-digit. Both "." and "," split off a bit, a trailing dot (SM9.) reads as bit 0,
    // and a minus sign stays with the index (K-5).
    const Case cases[] = {
        {"x1.2", {4, 1, 2}},      {"X1.2", {4, 1, 2}},       {"DV100", {7, 100, -1}},
        {"dv100", {7, 100, -1}},  {"MV5,3", {2, 5, 3}},      {"mh7,15", {3, 7, 15}},
        {"R7", {-1, -1, -1}},     {"X", {4, -1, -1}},        {"X.5", {-1, -1, -1}}, // the prefix is "X."
        {"DV12A", {7, 12, -1}},                                                     // leading digits only
        {"DV10[3]", {7, 10, -1}}, {"X1.16", {4, 1, 16}}, // the parser does not judge the bit
        {"T5", {9, 5, -1}},       {"cu3", {12, 3, -1}},      {"C3", {11, 3, -1}},
        {"K-5", {14, -5, -1}},    {"PLC_STK", {20, -1, -1}}, {"ASCII2", {19, 2, -1}},
        {"", {-1, -1, -1}},       {"DV[3]", {-1, -1, -1}},   {"SM9.", {8, 9, 0}},
    };
    for (const Case& c : cases) {
        const stDevAddr a = fnParseDevAddr(QString::fromLatin1(c.text));
        EXPECT_EQ(a.nKind, c.want.nKind) << c.text;
        EXPECT_EQ(a.nIndex, c.want.nIndex) << c.text;
        EXPECT_EQ(a.nBit, c.want.nBit) << c.text;
    }
}

TEST(DevAddr, FormatAndPrefixes) {
    // A bit of -1 is left out. T and K drop any bit (T7, K2) while DV keeps ".0", and kind -1
    // writes no prefix at all.
    EXPECT_EQ(fnFormatDevAddr(13, 4, -1), "CD4");
    EXPECT_EQ(fnFormatDevAddr(4, 1, 2), "X1.2");
    EXPECT_EQ(fnFormatDevAddr(9, 7, 3), "T7");
    EXPECT_EQ(fnFormatDevAddr(14, 2, 0), "K2");
    EXPECT_EQ(fnFormatDevAddr(7, 100, 0), "DV100.0");
    EXPECT_EQ(fnFormatDevAddr(-1, 3, 1), "3.1");
    // The prefix ends at the first digit or minus sign. A text with neither is returned whole.
    EXPECT_EQ(fnGetAreaPrefix("MV12.3"), "MV");
    EXPECT_EQ(fnGetAreaPrefix("K-5"), "K");
    EXPECT_EQ(fnGetAreaPrefix("ABC"), "ABC");
    // PLC_STK parses as kind 20, so 21 lies past the last kind and has no prefix text.
    EXPECT_EQ(fnGetAreaPrefixText(21), QString());
    // The empty text counts as digit text.
    EXPECT_TRUE(fnIsDigitText(""));
    EXPECT_FALSE(fnIsDigitText("1a"));
}

TEST(DevAddr, CheckResults) {
    struct Case {
        const char* text;
        int result;
        const char* normalised;
    };
    // Codes seen here: 0 for a valid or empty text, 2 for ABC and a bare X, and 3 for a malformed
    // index, bracket or bit. With the flag set, a valid text gets an upper-case prefix and loses a
    // "[n]" suffix. Failing texts keep their text.
    const Case cases[] = {
        {"", 0, ""},
        {"DV10[3]", 0, "DV10"},
        {"dv10[3]", 0, "DV10"},
        {"DV10[a]", 3, "DV10[a]"},
        {"X1.16", 3, "X1.16"},
        {"X1.15", 0, "X1.15"},
        {"x1.2", 0, "X1.2"},
        {"MV5,3", 3, "MV5,3"}, // the check admits only "." as bit separator
        {"ABC", 2, "ABC"},
        {"X", 2, "X"},
        {"PLC_STK", 0, "PLC_STK"},
        {"plc_stk", 0, "plc_stk"}, // accepted before any normalising
        {"DV12A", 3, "DV12A"},
        {"K-5", 0, "K-5"},
        {"X1.2.3", 3, "X1.2.3"},
        {"DV10]3[", 3, "DV10]3["},
    };
    for (const Case& c : cases) {
        QString t = QString::fromLatin1(c.text);
        // The same string is checked first without the flag and then with it, so the second call
        // sees untouched input.
        EXPECT_EQ(fnCheckDevAddr(t, false), c.result) << c.text;
        EXPECT_EQ(t, QString::fromLatin1(c.text)) << "no write-back without the flag";
        EXPECT_EQ(fnCheckDevAddr(t, true), c.result) << c.text;
        EXPECT_EQ(t, QString::fromLatin1(c.normalised)) << c.text;
    }
}

TEST(DevAddr, IndexText) {
    // Accepted: an optional minus, digits, then an optional "." and a bit from 0 to 15.
    EXPECT_TRUE(fnIsIndexText("12"));
    EXPECT_TRUE(fnIsIndexText("-12"));
    EXPECT_TRUE(fnIsIndexText("1.15"));
    EXPECT_FALSE(fnIsIndexText("1.16"));
    EXPECT_FALSE(fnIsIndexText(".3"));
    EXPECT_FALSE(fnIsIndexText("1a"));
    EXPECT_FALSE(fnIsIndexText("1,2"));
}

TEST(DevAddr, Ordering) {
    // Prefix order comes first, then the index compared numerically, then the bit, with a bare
    // word (bit -1) before bit 0. An address that fails to parse is never greater, and one that
    // parses is greater than one that does not.
    EXPECT_TRUE(fnDevAddrGreater("DV2", "DH9")); // "DV" after "DH"
    EXPECT_FALSE(fnDevAddrGreater("DH9", "DV2"));
    EXPECT_TRUE(fnDevAddrGreater("DV10", "DV9")); // numeric, not textual
    EXPECT_TRUE(fnDevAddrGreater("X1.3", "x1.2"));
    EXPECT_FALSE(fnDevAddrGreater("X1.2", "X1.2"));
    EXPECT_TRUE(fnDevAddrGreater("X1.0", "X1")); // bit 0 after the word (-1)
    EXPECT_FALSE(fnDevAddrGreater("R1", "DV1")); // a does not parse
    EXPECT_TRUE(fnDevAddrGreater("DV1", "R1"));  // b does not parse
    EXPECT_FALSE(fnDevAddrGreater("R1", "R2"));
}

TEST(DevAddr, AreaTests) {
    // True only for X, with an index of 0 to 2 and a bit of 0 to 5 present: X2.5 passes, while
    // X3.0, X1.6 and X1 do not.
    EXPECT_TRUE(fnIsXAddrInRange("X2.5"));
    EXPECT_TRUE(fnIsXAddrInRange("x0.0"));
    EXPECT_FALSE(fnIsXAddrInRange("X3.0"));
    EXPECT_FALSE(fnIsXAddrInRange("X1"));
    EXPECT_FALSE(fnIsXAddrInRange("X1.6"));
    EXPECT_FALSE(fnIsXAddrInRange("Y1.1"));

    struct Case {
        const char* text;
        int mask;
        bool allowed;
    };
    // Each single bit from 0x1 to 0x400 admits one area, some only in bit form (DV3.1, MH1.1) and
    // DH both with and without a bit. Under 0x7078F the word forms DV3, MH4, K4 and T4 pass while
    // DV3.1 and X1.1 fail, although 0x1 alone admits DV3.1.
    const Case cases[] = {
        {"T5", 0x100, true},      {"T5.1", 0x100, false},    {"DV3.1", 0x1, true},
        {"DV3", 0x1, false},      {"DH3", 0x2, true},        {"DH3.4", 0x2, true},
        {"MH1.1", 0x4, true},     {"MH1", 0x4, false},       {"MV1.1", 0x8, true},
        {"X0.1", 0x10, true},     {"Y0.1", 0x20, true},      {"SM1.1", 0x40, true},
        {"K5", 0x80, true},       {"CU2", 0x200, true},      {"CD2", 0x400, true},
        {"CD2", 0x200, false},    {"H1", 0xFFFF, false},     {"R1", 0xFFFF, false},
        {"DV3", 0x7078F, true},   {"DV3.1", 0x7078F, false}, {"MH4", 0x7078F, true},
        {"MV4", 0x7078F, false},  {"K4", 0x7078F, true},     {"T4", 0x7078F, true},
        {"X1.1", 0x7078F, false}, {"DV3.1", 0x7078E, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnIsAddrKindAllowed(QString::fromLatin1(c.text), c.mask), c.allowed)
            << c.text << " mask " << std::hex << c.mask;
}
