/*
 * Checks the MSM text helpers against tables and single cases, pinning the boundaries callers
 * depend on: blank-only field separation, how comments are found or ignored, and how number texts
 * saturate, wrap, fall back to zero or are refused.
 */
#include "compiler/assembler/MsmText.h"

#include <gtest/gtest.h>

TEST(MsmText, SplitFillsLabelInstructionOperandsComment) {
    // A line starting without a blank has its first word read as the label. Blanks after a comma
    // vanish inside operands. In " A B C D" the word C lands in no field and D becomes the comment
    // without any ';'.
    const struct {
        const char* line;
        const char* label;
        const char* inst;
        const char* ops;
        const char* comment;
    } cases[] = {
        {"LOOP: MOVW DV0 ;set", "LOOP:", "MOVW", "DV0", "set"},
        {"  P_JMP $L1, ON", "", "P_JMP", "$L1,ON", ""},
        {" CALL_API LIB:F(a, b)", "", "CALL_API", "LIB:F(a,b)", ""},
        {"LBL:", "LBL:", "", "", ""},
        {" A B C D", "", "A", "B", "D"},
        {" A B C;x y", "", "A", "B", "x y"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        QString f[4];
        ASSERT_TRUE(fnSplitMsmLine(QString::fromUtf8(c.line), f));
        EXPECT_EQ(f[0], QString::fromUtf8(c.label)) << c.line;
        EXPECT_EQ(f[1], QString::fromUtf8(c.inst)) << c.line;
        EXPECT_EQ(f[2], QString::fromUtf8(c.ops)) << c.line;
        EXPECT_EQ(f[3], QString::fromUtf8(c.comment)) << c.line;
    }
    // Even a line with text fails when no array is given.
    EXPECT_FALSE(fnSplitMsmLine(QStringLiteral(" X"), nullptr));
}

TEST(MsmText, LineServices) {
    QString line = QStringLiteral(" MOV A,   B");
    fnTrimBlanksAfterComma(line);
    EXPECT_EQ(line, QStringLiteral(" MOV A,B"));
    // With only blanks after the comma there is nothing to trim, so the line stays as it was.
    line = QStringLiteral(" MOV A,   ");
    fnTrimBlanksAfterComma(line);
    EXPECT_EQ(line, QStringLiteral(" MOV A,   "));

    EXPECT_TRUE(fnIsMsmLineOfInst(QStringLiteral("   call_api LIB:F()"), QStringLiteral("CALL_API")));
    // Without a leading blank, CALL_API is read as the label, so the instruction field is empty
    // and the match fails.
    EXPECT_FALSE(fnIsMsmLineOfInst(QStringLiteral("CALL_API LIB:F()"), QStringLiteral("CALL_API")));

    // Without nesting, the first "*)" closes the comment opened after "a", so the outer "*)" stays
    // as text: "a" + "b*)c".
    EXPECT_EQ(fnRemoveBlockComments(QStringLiteral("a(* x (* y *)b*)c")), QStringLiteral("ab*)c"));
    EXPECT_EQ(fnRemoveBlockComments(QStringLiteral("a(* open")), QStringLiteral("a"));
    EXPECT_EQ(fnGetTextAfterComma(QStringLiteral("A,B,C")), QStringLiteral("B,C"));
    EXPECT_EQ(fnGetTextAfterComma(QStringLiteral("A")), QString());

    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL_API L:F(x)@T2")), 2);
    // A ")@T" inside the comment is not taken as the task marker.
    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL_API L:F(x) ;)@T2")), -1);
    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL L:F(x)@T2")), -1);
    // ")@T" with nothing after it gives -1, while a following non-digit gives 0.
    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL_API L:F(x)@T")), -1);
    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL_API L:F(x)@Tx")), 0);
}

TEST(MsmText, NumberTexts) {
    const struct {
        const char* text;
        bool number;
    } numbers[] = {
        {"10", true},    {"-1.5", true}, {"0x1F", true}, {"0X7fff", true}, {"1F", false},
        {"F", false},    {"ABC", false}, {"", false},    {"-", false},     {"1.2.3", false},
        {"DV10", false}, {"1e5", false}, {"0x", false},  {".5", true},     {"12a", false},
    };
    // The table shows that hex needs the 0x prefix, exponents are refused and a leading '.' is
    // accepted.
    for (const auto& c : numbers)
        EXPECT_EQ(fnIsNumber(QString::fromLatin1(c.text)), c.number) << c.text;

    std::int32_t v = 0;
    EXPECT_TRUE(fnParseDecimal(QStringLiteral("-32768"), v));
    EXPECT_EQ(v, -32768);
    // A decimal text above the range saturates to INT32_MAX and still reports success.
    EXPECT_TRUE(fnParseDecimal(QStringLiteral("99999999999"), v));
    EXPECT_EQ(v, INT32_MAX);
    EXPECT_FALSE(fnParseDecimal(QStringLiteral("0x10"), v));
    EXPECT_TRUE(fnParseHex(QStringLiteral("0xFFFF"), v));
    EXPECT_EQ(v, 0xFFFF);
    // A hex text beyond 32 bits yields -1 and still succeeds; fnIsIntOutOfRange flags that same
    // text below.
    EXPECT_TRUE(fnParseHex(QStringLiteral("0x123456789"), v));
    EXPECT_EQ(v, -1);
    EXPECT_EQ(fnParseInt(QStringLiteral("0X10")), 16);
    // Leading digits are read and the rest ignored; with no digits the result is 0.
    EXPECT_EQ(fnParseInt(QStringLiteral("12abc")), 12);
    EXPECT_EQ(fnParseInt(QStringLiteral("abc")), 0);
    // An empty text passes the strict parse with 0, yet "5x" fails it.
    EXPECT_TRUE(fnParseIntStrict(QString(), v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(fnParseIntStrict(QStringLiteral("5x"), v));
    EXPECT_TRUE(fnIsIntOutOfRange(QStringLiteral("2147483648")));
    EXPECT_FALSE(fnIsIntOutOfRange(QStringLiteral("2147483647")));
    EXPECT_TRUE(fnIsIntOutOfRange(QStringLiteral("0x123456789")));
    // 0xFFFFFFFF fits in 32 bits and counts as in range, though the same value written in decimal,
    // 4294967295, exceeds INT32_MAX.
    EXPECT_FALSE(fnIsIntOutOfRange(QStringLiteral("0xFFFFFFFF")));
    EXPECT_DOUBLE_EQ(fnParseReal(QStringLiteral("2.5xyz")), 2.5);
}
