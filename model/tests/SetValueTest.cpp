// The one check of a typed value: a hexadecimal INT or DINT is the type's bit pattern, and a
// hexadecimal text wider than its type is refused as such.

#include "model/SetValue.h"

#include <gtest/gtest.h>

namespace {

TEST(SetValueTest, HexIsTheTypesPatternAndNoWider) {
    const struct {
        const char* type;
        const char* text;
        bool ok;
        std::uint16_t w0, w1;
    } cases[] = {
        {"INT", "0xFFFF", true, 0xFFFF, 0},
        {"INT", "0x8000", true, 0x8000, 0},
        {"INT", "0x7fff", true, 0x7FFF, 0},
        {"INT", "0X1", true, 0x0001, 0},
        {"INT", " 0x0010 ", true, 0x0010, 0},
        {"INT", "-1", true, 0xFFFF, 0},
        {"INT", "65535", false, 0, 0},
        {"INT", "0xFFFFFFFF", false, 0, 0},
        {"INT", "0x10000", false, 0, 0},
        {"INT", "0x", false, 0, 0},
        {"INT", "0x-1", false, 0, 0},
        {"DINT", "0xFFFFFFFF", true, 0xFFFF, 0xFFFF},
        {"DINT", "0x80000000", true, 0x0000, 0x8000},
        {"DINT", "0xFFFF", true, 0xFFFF, 0x0000},
        {"DINT", "-2", true, 0xFFFE, 0xFFFF},
        {"DINT", "4294967295", false, 0, 0},
        {"DINT", "0x100000000", false, 0, 0},
    };
    for (const auto& c : cases) {
        stSetValue v;
        QString why;
        EXPECT_EQ(fnParseSetValue(QLatin1String(c.type), QString::fromLatin1(c.text), v, &why), c.ok)
            << c.type << " " << c.text << ": " << why.toStdString();
        if (c.ok) {
            EXPECT_EQ(v.w[0], c.w0) << c.text;
            EXPECT_EQ(v.w[1], c.w1) << c.text;
            EXPECT_EQ(v.nWords, QLatin1String(c.type) == QLatin1String("INT") ? 1 : 2);
        }
    }
    // A text wider than its type says so; any other refusal names the forms the type takes.
    stSetValue v;
    QString why;
    EXPECT_FALSE(fnParseSetValue(QStringLiteral("INT"), QStringLiteral("0xFFFFFFFF"), v, &why));
    EXPECT_EQ(why,
              QStringLiteral("0xFFFFFFFF is too wide for INT: type 0x and at most 4 hexadecimal digits."));
    EXPECT_FALSE(fnParseSetValue(QStringLiteral("DINT"), QStringLiteral("0x123456789"), v, &why));
    EXPECT_EQ(why,
              QStringLiteral("0x123456789 is too wide for DINT: type 0x and at most 8 hexadecimal digits."));
    EXPECT_FALSE(fnParseSetValue(QStringLiteral("INT"), QStringLiteral("65535"), v, &why));
    EXPECT_EQ(why,
              QStringLiteral("65535 is no INT value: type a whole number from -32768 to 32767, or 0x and "
                             "one to 4 hexadecimal digits."));
}

} // namespace
