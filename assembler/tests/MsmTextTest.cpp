/*
 * Checks the MsmText services on MSM source lines: splitting a line into label, instruction,
 * operands and comment, small line edits, CALL_API task numbers, and the readers of decimal, hex
 * and real numbers. The number readers differ in how they treat junk, overflow and signs, and the
 * cases pin each one down. The last test runs the real readers under a locale with a decimal comma
 * to show that they still read a decimal point.
 */
#include "assembler/MsmText.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(MsmText, SplitFillsLabelInstructionOperandsComment) {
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
    // f[0] keeps the label's colon, blanks inside the operands are dropped ("$L1, ON" gives
    // "$L1,ON") and the comment comes without its semicolon; a fourth word with no semicolon also
    // ends up as the comment while the third word is dropped.
    for (const auto& c : cases) {
        QString f[4];
        ASSERT_TRUE(fnSplitMsmLine(QString::fromUtf8(c.line), f));
        EXPECT_EQ(f[0], QString::fromUtf8(c.label)) << c.line;
        EXPECT_EQ(f[1], QString::fromUtf8(c.inst)) << c.line;
        EXPECT_EQ(f[2], QString::fromUtf8(c.ops)) << c.line;
        EXPECT_EQ(f[3], QString::fromUtf8(c.comment)) << c.line;
    }
    // A null output array makes the split fail instead of writing anywhere.
    EXPECT_FALSE(fnSplitMsmLine(QStringLiteral(" X"), nullptr));
}

TEST(MsmText, LineServices) {
    QString line = QStringLiteral(" MOV A,   B");
    fnTrimBlanksAfterComma(line);
    EXPECT_EQ(line, QStringLiteral(" MOV A,B"));
    // Blanks after a comma that ends the text stay; only blanks followed by more text are removed.
    line = QStringLiteral(" MOV A,   ");
    fnTrimBlanksAfterComma(line);
    EXPECT_EQ(line, QStringLiteral(" MOV A,   "));

    EXPECT_TRUE(fnIsMsmLineOfInst(QStringLiteral("   call_api LIB:F()"), QStringLiteral("CALL_API")));
    // Without a leading blank the first word is a label, so the same text is no line of CALL_API;
    // the match itself ignores case.
    EXPECT_FALSE(fnIsMsmLineOfInst(QStringLiteral("CALL_API LIB:F()"), QStringLiteral("CALL_API")));

    // Block comments do not nest: the first *) closes the comment opened at the first (*, and an
    // unclosed one drops the rest of the text.
    EXPECT_EQ(fnRemoveBlockComments(QStringLiteral("a(* x (* y *)b*)c")), QStringLiteral("ab*)c"));
    EXPECT_EQ(fnRemoveBlockComments(QStringLiteral("a(* open")), QStringLiteral("a"));
    EXPECT_EQ(fnGetTextAfterComma(QStringLiteral("A,B,C")), QStringLiteral("B,C"));
    EXPECT_EQ(fnGetTextAfterComma(QStringLiteral("A")), QString());

    // The digits after @T give the task; a ; before them makes them comment text (-1), another
    // instruction gives -1, @T with nothing after gives -1, and @T followed by a non-digit reads
    // as 0.
    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL_API L:F(x)@T2")), 2);
    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL_API L:F(x) ;)@T2")), -1);
    EXPECT_EQ(fnGetCallApiTaskNo(QStringLiteral(" CALL L:F(x)@T2")), -1);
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
    // A hex number needs its 0x prefix, no exponent is taken, and a leading point is enough for a
    // real.
    for (const auto& c : numbers)
        EXPECT_EQ(fnIsNumber(QString::fromLatin1(c.text)), c.number) << c.text;

    std::int32_t v = 0;
    EXPECT_TRUE(fnParseDecimal(QStringLiteral("-32768"), v));
    EXPECT_EQ(v, -32768);
    // fnParseDecimal saturates: eleven digits give INT32_MAX rather than wrapping or failing.
    EXPECT_TRUE(fnParseDecimal(QStringLiteral("99999999999"), v));
    EXPECT_EQ(v, INT32_MAX);
    EXPECT_FALSE(fnParseDecimal(QStringLiteral("0x10"), v));
    EXPECT_TRUE(fnParseHex(QStringLiteral("0xFFFF"), v));
    EXPECT_EQ(v, 0xFFFF);
    // More than 32 bits of hex saturate to 0xFFFFFFFF, which reads as -1 in an int32.
    EXPECT_TRUE(fnParseHex(QStringLiteral("0x123456789"), v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(fnParseHex(QStringLiteral("-0x5"), v));
    EXPECT_EQ(v, -5);
    // fnParseInt reads the longest leading number and gives 0 when there is none, so it reports no
    // failure for junk.
    EXPECT_EQ(fnParseInt(QStringLiteral("0X10")), 16);
    EXPECT_EQ(fnParseInt(QStringLiteral("12abc")), 12);
    EXPECT_EQ(fnParseInt(QStringLiteral("abc")), 0);
    // An empty text is taken as 0, but trailing junk makes the strict reader fail.
    EXPECT_TRUE(fnParseIntStrict(QString(), v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(fnParseIntStrict(QStringLiteral("5x"), v));
    // Read as a 32-bit unsigned conversion does: beyond 32 bits is the limit, a sign negates.
    const struct {
        const char* text;
        bool ok;
        std::int32_t value;
    } strict[] = {
        {"4294967295", true, -1},  {"4294967296", true, -1},
        {"0x100000000", true, -1}, {"99999999999999999999", true, -1},
        {"-5", true, -5},          {"0x7FFF", true, 0x7FFF},
        {"-", false, 0},           {"--5", false, 0},
        {"+7", true, 7},
    };
    for (const auto& c : strict) {
        // v is reset before each case so that a value left by the case before cannot pass for this
        // one's.
        v = 12345;
        EXPECT_EQ(fnParseIntStrict(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // Decimals are checked against the signed 32-bit range, while hex may run up to 0xFFFFFFFF;
    // more hex digits than that are out of range.
    EXPECT_TRUE(fnIsIntOutOfRange(QStringLiteral("2147483648")));
    EXPECT_FALSE(fnIsIntOutOfRange(QStringLiteral("2147483647")));
    EXPECT_TRUE(fnIsIntOutOfRange(QStringLiteral("0x123456789")));
    EXPECT_FALSE(fnIsIntOutOfRange(QStringLiteral("0xFFFFFFFF")));
    EXPECT_DOUBLE_EQ(fnParseReal(QStringLiteral("2.5xyz")), 2.5);
}

namespace {

// Switches LC_NUMERIC to a locale with a decimal comma: an installed one, or one that localedef
// builds into the folder. Null when neither works.
const char* fnUseCommaLocale(const QTemporaryDir& dir) {
    // Usual names of installed German and French UTF-8 locales, tried in turn; setlocale returns
    // null for one that is not there.
    static const char* const installed[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char* name : installed)
        if (std::setlocale(LC_NUMERIC, name))
            return name;
    // localedef writes the compiled locale into the temporary folder, and LOCPATH must point there
    // before setlocale can find it.
    if (!dir.isValid() ||
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                           QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8"))}) != 0)
        return nullptr;
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ? "de_DE.UTF-8" : nullptr;
}

} // namespace

TEST(MsmText, RealsReadTheDecimalPointUnderAnyLocale) {
    // A Qt application runs under the user's locale; one with a decimal comma must not change
    // how MSM reals read.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    QTemporaryDir dir;
    const char* found = fnUseCommaLocale(dir);
    // When no locale could be set the current one is unchanged, so only LOCPATH needs undoing
    // before the skip.
    if (!found) {
        qunsetenv("LOCPATH");
        GTEST_SKIP() << "no locale with a decimal comma is available";
    }
    double d = 0;
    const bool ok = fnParseDouble(QStringLiteral("1.5"), d);
    const bool number = fnIsNumber(QStringLiteral("-2.25"));
    const double real = fnParseReal(QStringLiteral("2.75xyz"));
    // The locale and LOCPATH are put back before any check, so a failed expectation still leaves
    // later tests under the saved locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    qunsetenv("LOCPATH");
    EXPECT_TRUE(ok) << found;
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_TRUE(number);
    EXPECT_DOUBLE_EQ(real, 2.75);
}
