/*
 * Tests the data model's type and value helpers against fixed cases: the element type, count and
 * word size of type texts, indexed symbols, operand admission, the expansion and checking of
 * initial value lists, their conversion to 16-bit words, and address stepping. Tests that need
 * MY_CD, MY_AB or Axis_Cls first create CFakeUserTypes and CFakeClasses; the second test shows
 * those names read as unknown without them. Case tables run in loops that stream the case into any
 * failing expectation.
 */
#include "model/DataType.h"

#include "foundation/UtilFunc.h"
#include "model/tests/TypeFakes.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DataType, ElementTypeCountAndSize) {
    CFakeUserTypes userTypes;
    CFakeClasses classes;
    struct Case {
        const char* type;
        const char* elem;
        int count;
        int countWithAttrs;
        int size;
        int elemSize;
        bool classType;
    };
    // Columns: type, element type, element count, count with class attributes, total and element
    // size in words, class flag. Sizes multiply: ARRAY [4] OF MY_AB is 4 elements of 7 words, so
    // 28. Each Axis_Cls counts 3 attributes in 12 words, so two give 6 and 24. INT[5] lacks " OF "
    // and has no element type or size, ARRAY [5 OF INT counts as one INT, and an unknown name
    // sizes 0.
    const Case cases[] = {
        {"BOOL", "BOOL", 1, 1, 1, 1, false},
        {"INT", "INT", 1, 1, 1, 1, false},
        {"DINT", "DINT", 1, 1, 2, 2, false},
        {"REAL48", "REAL48", 1, 1, 3, 3, false},
        {"ARRAY [5] OF INT", "INT", 5, 5, 5, 1, false},
        {"ARRAY [4] OF DINT", "DINT", 4, 4, 8, 2, false},
        {"ARRAY [2] OF REAL48", "REAL48", 2, 2, 6, 3, false},
        {"ARRAY [16] OF BOOL", "BOOL", 16, 16, 16, 1, false},
        {"INT[5]", "", 5, 0, 0, 0, true}, // no " OF ": neither element type nor size
        {"MY_CD", "MY_CD", 1, 1, 2, 2, false},
        {"ARRAY [4] OF MY_CD", "MY_CD", 4, 4, 8, 2, false},
        {"ARRAY[3] OF MY_CD", "MY_CD", 3, 3, 6, 2, false},
        {"ARRAY [4] OF MY_AB", "MY_AB", 4, 4, 28, 7, false},
        {"Axis_Cls", "Axis_Cls", 1, 3, 12, 12, true},
        {"ARRAY [2] OF Axis_Cls", "Axis_Cls", 2, 6, 24, 12, true},
        {"Unknown", "Unknown", 1, 0, 0, 0, true},
        {"ARRAY [5 OF INT", "INT", 1, 1, 1, 1, false},
        {"ARRAY [-3] OF INT", "INT", 0, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.type);
        EXPECT_EQ(fnGetBaseType(t), QString::fromLatin1(c.elem)) << c.type;
        EXPECT_EQ(fnGetElementCount(t, false), c.count) << c.type;
        EXPECT_EQ(fnGetElementCount(t, true), c.countWithAttrs) << c.type;
        EXPECT_EQ(fnGetVarSizeInWords(t), c.size) << c.type;
        EXPECT_EQ(fnGetElementSizeInWords(t), c.elemSize) << c.type;
        EXPECT_EQ(fnIsClassType(t), c.classType) << c.type;
    }
    EXPECT_EQ(fnGetTypeSizeInWords("DINT"), 2);
    EXPECT_EQ(fnGetTypeSizeInWords("ARRAY [3] OF INT"), 3);
}

// Without the fakes, MY_CD has no size and is taken as a class type, Axis_Cls counts no
// attributes, and its initial value is not converted.
TEST(DataType, WithoutProvidersNoUserTypesOrClasses) {
    EXPECT_EQ(fnGetVarSizeInWords("MY_CD"), 0);
    EXPECT_TRUE(fnIsClassType("MY_CD"));
    EXPECT_EQ(fnGetElementCount("Axis_Cls", true), 0);
    std::vector<std::uint16_t> w(8);
    EXPECT_FALSE(fnInitValueToWords("Axis_Cls", "0,0,0", w));
}

// Only a closed trailing [n] yields an index; no brackets, or reversed or unclosed ones, give 0.
TEST(DataType, SymbolParts) {
    EXPECT_EQ(fnGetIndexInBrackets("Arr[5]"), 5);
    EXPECT_EQ(fnGetIndexInBrackets("Arr"), 0);
    EXPECT_EQ(fnGetIndexInBrackets("Arr]5["), 0);
    EXPECT_EQ(fnGetIndexInBrackets("Arr[5"), 0);
    EXPECT_EQ(fnGetNameWithoutIndex("Arr[5]"), "Arr");
    EXPECT_EQ(fnGetNameWithoutIndex("Arr"), "Arr");
}

// The address prefix matches without regard to case, a type outside the |-separated list is
// refused, and ANY admits a user type. The flag bits decide the 0x2, 0x4 and 0x10 cases, and R1 is
// refused even with all sixteen bits set.
TEST(DataType, OperandAllowed) {
    EXPECT_TRUE(fnIsOperandAllowed("dv3", "INT", "INT|DINT|REAL48", 0x1));
    EXPECT_FALSE(fnIsOperandAllowed("DV3", "BOOL", "INT|DINT|REAL48", 0x1));
    EXPECT_FALSE(fnIsOperandAllowed("DV3", "DINT", "INT", 0x1));
    EXPECT_TRUE(fnIsOperandAllowed("DV3", "MY_CD", "ANY", 0x1));
    EXPECT_TRUE(fnIsOperandAllowed("", "INT", "INT", 0x2));
    EXPECT_FALSE(fnIsOperandAllowed("", "INT", "INT", 0x4));
    EXPECT_TRUE(fnIsOperandAllowed("X1.1", "BOOL", "BOOL", 0x10));
    EXPECT_FALSE(fnIsOperandAllowed("Y1.1", "BOOL", "BOOL", 0x10));
    EXPECT_FALSE(fnIsOperandAllowed("R1", "INT", "INT", 0xFFFF));
}

TEST(DataType, InitValueListNormalising) {
    CFakeUserTypes userTypes;
    CFakeClasses classes;
    struct Case {
        const char* type;
        const char* init;
        const char* normalised;
        int count;
    };
    // n(v) repeats v n times and spaces are dropped, so 1, 3(5) ,2 becomes 1,5,5,5,2. Brackets
    // around the list go, and a single value, or the lone group 4(7), fills every element. Broken
    // groups still leave an item: 5) gives 0, (5) an empty item, (1,2,3) 0,2,0. A shorter list
    // stays short (1,,,2 counts 2), and a zero or negative count leaves an empty item.
    const Case cases[] = {
        {"ARRAY [5] OF INT", "1, 3(5) ,2", "1,5,5,5,2", 5},
        {"ARRAY [3] OF INT", "[1,2,3]", "1,2,3", 3},
        {"ARRAY [3] OF INT", "0", "0,0,0", 3},
        {"ARRAY [2] OF REAL48", "1.5", "1.5,1.5", 2},
        {"ARRAY [5] OF INT", "3(1),2(0)", "1,1,1,0,0", 5},
        {"ARRAY [3] OF INT", "1,5),2", "1,0,2", 3},
        {"ARRAY [3] OF INT", "1,(5),2", "1,,2", 3},
        {"ARRAY [3] OF INT", "(1,2,3)", "0,2,0", 3},
        {"ARRAY [10] OF INT", "4(7)", "7,7,7,7,7,7,7,7,7,7", 10},
        {"ARRAY [3] OF INT", "1,,,2", "1,2", 2}, // a run of commas is one separator
        {"INT", "5", "5", 1},
        {"INT", "", "", 1},
        {"Axis_Cls", "0", "0,0,0", 3},
        {"ARRAY [2] OF INT", "0(3),1", ",1", 2},
        {"ARRAY [2] OF INT", "-2(3),1", ",1", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fnExpandInitValueList(c.type, c.init), QString::fromLatin1(c.normalised))
            << c.type << " " << c.init;
        EXPECT_EQ(fnGetInitValueCount(c.type, c.init), c.count) << c.type << " " << c.init;
    }
    // A group on its own repeats any text; reversed parentheses give 0, and a count that is not a
    // number gives nothing.
    EXPECT_EQ(fnExpandRepeatGroup("3(ab)"), "ab,ab,ab");
    EXPECT_EQ(fnExpandRepeatGroup(")3("), "0");
    EXPECT_EQ(fnExpandRepeatGroup("x(1)"), "");
    // A huge repeat count is cut at the largest list a variable can hold.
    EXPECT_EQ(fnGetInitValueCount("ARRAY [2] OF INT", "2000000000(1),1"), 65537);
}

// A short line may ask for an expansion of hundreds of megabytes: it is counted and refused
// before anything is expanded, by the expansion, the count and the check alike.
TEST(DataType, AnOversizedInitialValueIsRefusedBeforeItIsExpanded) {
    // A thousand-digit value keeps each line under 1100 characters, while 65536 copies of it with
    // their commas would be 65,601,536 characters.
    const QString wide(1000, QLatin1Char('7'));
    struct Case {
        QString type, init;
    };
    // Each case must fail all four entry points. The last case has small values, but its three
    // groups make 196608 items for a three-element array.
    const Case refused[] = {
        {QStringLiteral("ARRAY [2] OF INT"), QStringLiteral("1,65536(%1)").arg(wide)},
        {QStringLiteral("ARRAY [65536] OF INT"), QStringLiteral("65536(%1)").arg(wide)},
        {QStringLiteral("ARRAY [4] OF REAL48"), QStringLiteral("4(%1)").arg(wide)},
        {QStringLiteral("ARRAY [3] OF INT"), QStringLiteral("65536(1),65536(1),65536(1)")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.init.left(30).toStdString());
        ASSERT_LT(c.init.size(), 1100);
        EXPECT_FALSE(fnIsInitValueWithinBounds(c.type, c.init));
        EXPECT_TRUE(fnExpandInitValueList(c.type, c.init).isEmpty());
        EXPECT_FALSE(fnCheckInitValue(c.type, c.init));
        std::vector<std::uint16_t> words(16);
        EXPECT_FALSE(fnInitValueToWords(c.type, c.init, words));
    }
    // The largest lists a variable holds still expand.
    EXPECT_TRUE(fnCheckInitValue(QStringLiteral("ARRAY [65536] OF INT"), QStringLiteral("65536(-32768)")));
    EXPECT_TRUE(fnCheckInitValue(QStringLiteral("ARRAY [65536] OF INT"), QStringLiteral("-1")));
    EXPECT_TRUE(
        fnCheckInitValue(QStringLiteral("ARRAY [3] OF REAL48"), QStringLiteral("1.25,2(-12345.678901234)")));
    EXPECT_EQ(fnGetInitValueCount(QStringLiteral("ARRAY [65536] OF INT"), QStringLiteral("65536(1)")), 65536);
}

TEST(DataType, InitValueCheck) {
    CFakeUserTypes userTypes;
    CFakeClasses classes;
    struct Case {
        const char* type;
        const char* init;
        bool chars;
        bool ok;
    };
    // chars checks only the characters: 0x10 and 1.5 fail it for INT, while MY_CD accepts abc. ok
    // adds the item count and the range: Axis_Cls needs three values or a single 0, and a value
    // past the INT or signed 32-bit DINT range fails instead of wrapping.
    const Case cases[] = {
        {"ARRAY [2] OF REAL48", "1.5", true, true},
        {"ARRAY [2] OF REAL48", "1.5,2,3", true, false}, // three values for two elements
        {"INT", "0x10", false, false},                   // the conversion reads it, the check does not
        {"INT", " 12 ", true, true},
        {"INT", "1.5", false, false},
        {"BOOL", "TRUE", true, true},
        {"Axis_Cls", "1,2,3", true, true},
        {"Axis_Cls", "1,2", true, false},
        {"Axis_Cls", "0", true, true},
        {"MY_CD", "abc", true, true},
        {"ARRAY [5] OF INT", "3(1),2(0)", true, true},
        // Values outside the type's range are invalid, not cut to their low bits.
        {"INT", "32767", true, true},
        {"INT", "-32768", true, true},
        {"INT", "70000", true, false},
        {"INT", "32768", true, false},
        {"INT", "-32769", true, false},
        {"ARRAY [3] OF INT", "1,2(40000)", true, false},
        {"DINT", "2147483647", true, true},
        {"DINT", "-2147483648", true, true},
        {"DINT", "2147483648", true, false},
        {"DINT", "99999999999999999999", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fnCheckInitValueChars(c.type, c.init), c.chars) << c.type << " " << c.init;
        EXPECT_EQ(fnCheckInitValue(c.type, c.init), c.ok) << c.type << " " << c.init;
    }
}

TEST(DataType, InitValueToWords) {
    CFakeUserTypes userTypes;
    using W = std::vector<std::uint16_t>;
    W w(3);
    // Items become two's-complement words: -1 is 0xFFFF, hexadecimal is read, and fractions drop
    // toward zero, so -2.9 gives -2, which is 0xFFFE.
    EXPECT_TRUE(fnInitValueToWords("ARRAY [3] OF INT", "1,-1,0x1F", w));
    EXPECT_EQ(w, (W{1, 0xFFFF, 0x1F}));
    EXPECT_TRUE(fnInitValueToWords("ARRAY [3] OF INT", "0xffff,2.9,-2.9", w));
    EXPECT_EQ(w, (W{0xFFFF, 2, 0xFFFE}));
    EXPECT_FALSE(fnInitValueToWords("INT", "70000", w)) << "no silent truncation";
    EXPECT_FALSE(fnInitValueToWords("INT", "0x10000", w));
    EXPECT_FALSE(fnInitValueToWords("INT", "0xZZ", w));
    EXPECT_FALSE(fnInitValueToWords("BOOL", "1", w));
    EXPECT_FALSE(fnInitValueToWords("ARRAY [4] OF INT", "1", w)) << "more values than the buffer holds";

    W d(4);
    // A DINT takes two words, low word first: 100000 is 0x000186A0, so 0x86A0 and then 0x0001.
    // 0xFFFFFFFF passes as a bit pattern, but decimal 3000000000 is out of range.
    EXPECT_TRUE(fnInitValueToWords("ARRAY [2] OF DINT", "100000,0xFFFFFFFF", d));
    EXPECT_EQ(d, (W{0x86A0, 0x0001, 0xFFFF, 0xFFFF}));
    EXPECT_TRUE(fnInitValueToWords("DINT", "-2", d));
    EXPECT_EQ(d[0], 0xFFFE);
    EXPECT_EQ(d[1], 0xFFFF);
    EXPECT_FALSE(fnInitValueToWords("DINT", "0x100000000", d));
    EXPECT_FALSE(fnInitValueToWords("DINT", "3000000000", d));

    W r(6);
    EXPECT_TRUE(fnInitValueToWords("ARRAY [2] OF REAL48", "1.0,0", r));
    EXPECT_EQ(r, (W{0x0000, 0x4000, static_cast<std::uint16_t>(-30), 0, 0, static_cast<std::uint16_t>(-31)}));
    EXPECT_FALSE(fnInitValueToWords("MY_CD", "0", r)) << "user data types are not converted";
}

TEST(DataType, ObjectInitValueToWords) {
    CFakeClasses classes;
    std::vector<std::uint16_t> w(24, 0xAAAA);
    // Pos (DINT at 4, initial), Mode (INT at 6, no initial value), Gain (REAL48 at 7, initial).
    ASSERT_TRUE(fnInitValueToWords("ARRAY [2] OF Axis_Cls", "70000,9,1.0,-1,9,0", w));
    // Each object takes 12 words. The header fills words 0 to 3, and Pos 70000 (0x00011170) is
    // written as 0x1170 and 0x0001. Mode's 9 is consumed but not written, and Gain fills words 7
    // to 9. The second object starts at word 12: -1 fills words 16 and 17, and 0 fills Gain's
    // words 19 to 21.
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[1], 5);
    EXPECT_EQ(w[2], 12);
    EXPECT_EQ(w[3], 4);
    EXPECT_EQ(w[4], 0x1170);
    EXPECT_EQ(w[5], 0x0001);
    EXPECT_EQ(w[6], 0xAAAA) << "an attribute without the initial flag takes no word";
    EXPECT_EQ(w[8], 0x4000);
    EXPECT_EQ(w[12 + 4], 0xFFFF);
    EXPECT_EQ(w[12 + 5], 0xFFFF);
    EXPECT_EQ(w[12 + 9], static_cast<std::uint16_t>(-31));
    EXPECT_EQ(w[12], 0xAAAA) << "only the first four words carry the class header";
    ASSERT_EQ(classes.m_used.size(), 1);
    // The fake records a single use, whose pair matches the first two header words.
    EXPECT_EQ(classes.m_used[0], qMakePair(3, 5));

    std::vector<std::uint16_t> small(12);
    // Two objects need 24 words, so a 12-word buffer is refused, as is an unknown class.
    EXPECT_FALSE(fnInitValueToWords("ARRAY [2] OF Axis_Cls", "1,2,3,4,5,6", small));
    EXPECT_FALSE(fnInitValueToWords("Nobody", "0", w));
}

TEST(DataType, InitValueItems) {
    // Items are read from the expanded list: 1,2(7) gives 1,7,7, so item 2 is 7. A single 1.5
    // fills every element, and reals accept an exponent and a bare leading point.
    EXPECT_EQ(fnGetInitValueInt("ARRAY [3] OF INT", "1,2(7)", 2), 7);
    EXPECT_EQ(fnGetInitValueInt("ARRAY [3] OF INT", "", 1), 0);
    EXPECT_EQ(fnGetInitValueInt("ARRAY [3] OF INT", "1,2", 5), 1) << "too few items: the whole value counts";
    EXPECT_DOUBLE_EQ(fnGetInitValueReal("ARRAY [2] OF REAL48", "1.5", 1), 1.5);
    EXPECT_DOUBLE_EQ(fnGetInitValueReal("ARRAY [2] OF REAL48", "2.5e1,x", 0), 25.0);
    EXPECT_DOUBLE_EQ(fnGetInitValueReal("REAL48", "-.5", 0), -0.5);
}

TEST(DataType, AddressStepping) {
    struct Case {
        const char* type;
        const char* addr;
        const char* next;
    };
    // BOOL steps one bit and carries from bit 15 to bit 0 of the next word; after a carry a comma
    // address comes back with a point. DINT steps 2 words and REAL48 steps 3, and prefixes come
    // back in upper case. A user type, or an address without a prefix, comes back unchanged.
    const Case cases[] = {
        {"BOOL", "MV3.7", "MV3.8"},  {"BOOL", "MV3.15", "MV4.0"}, {"BOOL", "X1,15", "X2.0"},
        {"BOOL", "x1,3", "X1,4"},    {"DINT", "DV10", "DV12"},    {"REAL48", "DV7", "DV10"},
        {"BOOL", "MV2.15", "MV3.0"}, {"INT", "dv9", "DV10"},      {"MY_CD", "DV9", "DV9"},
        {"INT", "123", "123"},       {"BOOL", ".5", ".5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnGetNextAddress(c.type, c.addr), QString::fromLatin1(c.next)) << c.type << " " << c.addr;

    // DV10 plus 3 DINTs is DV16, and MV1.14 plus 3 bits is MV2.1 through the carry; a count of 0
    // returns the text as written.
    EXPECT_EQ(fnAdvanceAddress("DV10", "ARRAY [4] OF DINT", 3), "DV16");
    EXPECT_EQ(fnAdvanceAddress("MV1.14", "ARRAY [4] OF BOOL", 3), "MV2.1");
    EXPECT_EQ(fnAdvanceAddress("dv10", "INT", 0), "dv10");
    // An offset on a bit address adds to the bit number without a carry.
    EXPECT_EQ(fnOffsetAddress("mv10", 5), "MV15");
    EXPECT_EQ(fnOffsetAddress("MV10.3", 20), "MV10.23") << "no carry on a bit address";
    EXPECT_EQ(fnOffsetAddress("dv10", 0), "DV10");
    EXPECT_EQ(fnOffsetAddress("123", 4), "123");
    // The end is the last word taken: 4 DINTs from DV100 span 8 words, ending at DV107.
    EXPECT_EQ(fnGetEndAddress("ARRAY [4] OF DINT", "DV100"), "DV107");
    EXPECT_EQ(fnGetEndAddress("INT", "DV100"), "DV100");
}
