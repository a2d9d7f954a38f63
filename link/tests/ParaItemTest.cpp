// The drive parameter item: widening, value and default texts, conversions back from text with
// their limit checks, the write into the drive and the item's storage.
#include "link/ParaItem.h"

#include "link/DriveCmdSet.h"
#include "link/tests/DriveCmdSetFake.h"

#include "foundation/FileIO.h"
#include "foundation/Storage.h"

#include <gtest/gtest.h>

namespace {

// A record: maximum, minimum, default (as 32-bit numbers, high word first), attribute, reported value.
CParaItem fnItem(std::uint16_t attr, std::uint32_t max, std::uint32_t min, std::uint32_t def, int group = 1,
                 int index = 2, std::uint32_t reported = 0) {
    // Words 0 to 5 carry maximum, minimum and default split high word first, word 6 the attribute,
    // words 14 and 15 the reported value; so a maximum of 0x1234FFFF becomes 0x1234, 0xFFFF, and
    // words 7 to 13 stay zero.
    std::uint16_t cfg[16] = {static_cast<std::uint16_t>(max >> 16),
                             static_cast<std::uint16_t>(max),
                             static_cast<std::uint16_t>(min >> 16),
                             static_cast<std::uint16_t>(min),
                             static_cast<std::uint16_t>(def >> 16),
                             static_cast<std::uint16_t>(def),
                             attr,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             0,
                             static_cast<std::uint16_t>(reported >> 16),
                             static_cast<std::uint16_t>(reported)};
    // Group and index are set before the record is read in; the group 5, index 19 texts below
    // depend on them.
    CParaItem item;
    item.m_nGroup = group;
    item.m_nIndex = index;
    item.fnInitFromCfg(cfg);
    return item;
}

TEST(ParaItem, LimitsWidenByAttribute) {
    // 16-bit unsigned: only the low word counts.
    CParaItem u = fnItem(0x0080, 0x1234FFFF, 0, 0);
    // The attribute 0x0080 drops the high word 0x1234, leaving 0xFFFF = 65535.
    EXPECT_EQ(u.fnGetMax(), 65535);
    // 16-bit signed: both words as one signed number.
    CParaItem s = fnItem(0x0000, 1000, 0xFFFFFF9C, 0);
    // 0xFFFFFF9C read as one signed 32-bit number is -100.
    EXPECT_EQ(s.fnGetMin(), -100);
    // 32-bit signed and unsigned (hexadecimal makes it unsigned).
    EXPECT_EQ(fnItem(0x2000, 0, 0xFFFFFFFE, 0).fnGetMin(), -2);
    // With 0xA000 the same kind of pattern stays 4294967294, where 0x2000 alone gave -2 on the
    // line above.
    EXPECT_EQ(fnItem(0xA000, 0xFFFFFFFE, 0, 0).fnGetMax(), 0xFFFFFFFELL);
}

TEST(ParaItem, ValueAndDefaultTexts) {
    struct Case {
        std::uint16_t attr;
        int group, index;
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0x0003, 1, 2, 12345, "123.45"},
        {0x0002, 1, 2, -15, "-1.5"},
        {0x2007, 1, 2, 1234567, "1.234567"},
        {0x0000, 1, 2, -7, "-7"},
        {0x0001, 1, 2, 42, "42"},
        {0x0080, 1, 2, 65535, "65535"},
        {0x2000, 1, 2, -2, "-2"},
        {0x4000, 1, 2, 255, "0x00FF"},
        {0xA000, 1, 2, 0x12AB, "0x000012AB"},
        {0x2000, 5, 19, 1500000, "1.500000"},
        {0x0003, 5, 19, 150, "1.50"}, // P5-19 without the 32-bit bit follows the decimal rule
    };
    for (const Case& c : cases) {
        // Every case gets the full signed 32-bit range as its limits.
        CParaItem item = fnItem(c.attr, 0x7FFFFFFF, 0x80000000, 0, c.group, c.index);
        item.fnSetValue(c.value, 0);
        // The cases fit a low attribute digit n giving n - 1 decimals: 3 turns 12345 into
        // "123.45", 7 turns 1234567 into "1.234567", and 0 or 1 gives none; group 5, index 19 with
        // 0x2000 gives six.
        EXPECT_EQ(item.fnGetValueText(), c.text) << c.attr;
    }
    EXPECT_EQ(fnItem(0x0003, 30000, 0, 1234).fnGetDefaultText(), "12.34");
    EXPECT_EQ(fnItem(0x4000, 0xFFFF, 0, 0xFF).fnGetDefaultText(), "0x00FF");
    // The minimum 0xFFFE7960 is -100000 and the default 0xFFFFFFFE is -2.
    EXPECT_EQ(fnItem(0x2000, 100000, 0xFFFE7960, 0xFFFFFFFE).fnGetDefaultText(), "-2");
    EXPECT_EQ(fnItem(0x000B, 100, 0, 5).fnGetDefaultText(), "Depend on Devices");
}

TEST(ParaItem, TextsConvertBackWithLimitChecks) {
    CParaItem dec = fnItem(0x0003, 30000, 0, 0);
    // Two decimals, so "1.5" is stored as 150 in slot 0.
    EXPECT_EQ(dec.fnSetValueText("1.5", 0), 0);
    EXPECT_EQ(dec.fnGetValue(0), 150);
    EXPECT_EQ(dec.fnSetValueText("1.239", 1), 0); // cut toward zero
    EXPECT_EQ(dec.fnGetValue(1), 123);

    CParaItem hex = fnItem(0x4000, 0xFFFF, 0, 0);
    EXPECT_EQ(hex.fnSetValueText("0x00FF", 0), 0);
    EXPECT_EQ(hex.fnGetValue(0), 255);
    // Without the "0x" prefix the text is still read as hexadecimal: "1F" is 31.
    EXPECT_EQ(hex.fnSetValueText("1F", 0), 0);
    EXPECT_EQ(hex.fnGetValue(0), 31);
    // 0x10000 = 65536 is one above the maximum 0xFFFF.
    EXPECT_EQ(hex.fnSetValueText("0x10000", 0), CParaItem::SET_ABOVE_MAX);

    CParaItem p519 = fnItem(0x2000, 10000000, 0, 0, 5, 19);
    // The six decimals of P5-19 turn "2.5" into 2500000.
    EXPECT_EQ(p519.fnSetValueText("2.5", 2), 0);
    EXPECT_EQ(p519.fnGetValue(2), 2500000);

    // Below the minimum: 5, value unchanged; above the maximum: 4; the minimum is checked first.
    CParaItem lim = fnItem(0x0000, 1000, 0xFFFFFF9C, 0);
    lim.fnSetValue(7, 0);
    EXPECT_EQ(lim.fnSetValueText("-101", 0), CParaItem::SET_BELOW_MIN);
    EXPECT_EQ(lim.fnSetValueText("1001", 0), CParaItem::SET_ABOVE_MAX);
    EXPECT_EQ(lim.fnGetValue(0), 7);
    CParaItem bad = fnItem(0x0000, 5, 10, 0);
    // The maximum 5 lies below the minimum 10, and "7" is reported below the minimum because that
    // check comes first.
    EXPECT_EQ(bad.fnSetValueText("7", 0), CParaItem::SET_BELOW_MIN);
    // No leading number reads as 0; a leading number stops at the first foreign character.
    CParaItem plain = fnItem(0x0000, 1000, 0, 0);
    plain.fnSetValue(9, 0);
    EXPECT_EQ(plain.fnSetValueText("abc", 0), 0);
    EXPECT_EQ(plain.fnGetValue(0), 0);
    EXPECT_EQ(plain.fnSetValueText("12xy", 0), 0);
    EXPECT_EQ(plain.fnGetValue(0), 12);
    // Twenty digits do not fit the number the text is read into.
    EXPECT_EQ(plain.fnSetValueText("99999999999999999999", 0), CParaItem::SET_OVERFLOW);
}

TEST(ParaItem, StoredValuesWidenBySize) {
    CParaItem s16 = fnItem(0x0000, 0x7FFF, 0xFFFF8000, 0);
    // 0xFFFF kept as a 16-bit signed value reads back as -1.
    s16.fnSetValue(0xFFFF, 0);
    EXPECT_EQ(s16.fnGetValue(0), -1);
    CParaItem u16 = fnItem(0x0080, 0xFFFF, 0, 0);
    // -1 kept as a 16-bit unsigned value reads back as 0xFFFF = 65535.
    u16.fnSetValue(-1, 0);
    EXPECT_EQ(u16.fnGetValue(0), 65535);
    // The reference value comes from words 14 and 15.
    EXPECT_EQ(fnItem(0x2000, 100, 0, 0, 1, 1, 0xFFFFFFF0).m_nOrgValue[0], -16);
}

TEST(ParaItem, WriteToDriveSendsTwoWordsLowFirst) {
    CNiceLink link;
    CDriveCmdSet cmd;
    cmd.fnSetLink(&link);
    struct Provider : ICmdImpl {
        CDriveCmdSet* p;
        CDriveCmdSet* fnGetCmdSet() override { return p; }
    } provider;
    provider.p = &cmd;

    CParaItem s = fnItem(0x0000, 1000, 0xFFFFFF9C, 0, 1, 2);
    s.fnSetCmdProvider(&provider);
    s.fnSetValue(-5, 1);
    EXPECT_EQ(s.fnWriteToDrive(1), 0);
    CParaItem u = fnItem(0x0080, 0xFFFF, 0, 0, 1, 3);
    u.fnSetCmdProvider(&provider);
    u.fnSetValue(0xFFFE, 0);
    EXPECT_EQ(u.fnWriteToDrive(0), 0);
    CParaItem l = fnItem(0x2000, 100000, 0, 0, 2, 0);
    l.fnSetCmdProvider(&provider);
    l.fnSetValue(70000, 0);
    EXPECT_EQ(l.fnWriteToDrive(0), 0);
    // The addresses fit slot × 0x2000 + group × 0x100 + index × 2, e.g. slot 1, P1-2 gives 0x2104;
    // -5 goes out as FFFB FFFF, 0xFFFE unsigned as FFFE 0000, and 70000 = 0x11170 as 1170 0001.
    EXPECT_EQ(link.drive.log,
              QStringList({"WN 2104 x2 FFFB FFFF", "WN 0106 x2 FFFE 0000", "WN 0200 x2 1170 0001"}));

    // The fake drive fails the next write command once, and that failure comes back as
    // SET_WRITE_FAILED.
    link.drive.failures["WN"] = 1;
    EXPECT_EQ(l.fnWriteToDrive(0), CParaItem::SET_WRITE_FAILED);
    CParaItem orphan;
    // An item with no command provider cannot reach a drive at all.
    EXPECT_EQ(orphan.fnWriteToDrive(0), CParaItem::SET_WRITE_FAILED);
}

TEST(ParaItem, StorageRoundTripAndChecks) {
    CParaItem item = fnItem(0x2000, 100000, 0xFFFE7960, 3, 4, 5, 0xFFFFFFFE);
    item.fnSetValue(-2, 0);
    item.fnSetValue(77, 2);
    item.m_strComment = QStringLiteral("速度增益");
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(item.fnSave(root.get()), S_OK);

    CStreamPtr val;
    ASSERT_EQ(root->fnOpenStream("ParaVal", STGM_OPEN_READ, val), S_OK);
    // Slot 0 holds -2, stored as four little-endian bytes.
    EXPECT_EQ(val->fnReadAll().left(4), QByteArray("\xFE\xFF\xFF\xFF", 4));

    CParaItem back;
    ASSERT_EQ(back.fnLoad(root.get()), S_OK);
    EXPECT_EQ(back.m_nGroup, 4);
    EXPECT_EQ(back.m_nIndex, 5);
    EXPECT_EQ(back.m_cfg, item.m_cfg);
    EXPECT_EQ(back.fnGetValue(0), -2);
    EXPECT_EQ(back.fnGetValue(2), 77);
    // The reference value comes back from the reported 0xFFFFFFFE as -2.
    EXPECT_EQ(back.m_nOrgValue[0], -2);
    EXPECT_EQ(back.m_strComment, item.m_strComment);

    // Without a comment stream: fine, empty comment.
    CStoragePtr noCmt = CStorage::fnCreateRoot();
    // Every stream but the comment's is copied, so the comment stream is the only one missing.
    for (const char* name : {"ParaItemInfo", "ParaCfg", "ParaVal", "ParaOrgVal"}) {
        QByteArray bytes;
        ASSERT_EQ(root->fnReadStream(name, bytes), S_OK);
        ASSERT_EQ(noCmt->fnWriteStream(name, bytes), S_OK);
    }
    CParaItem plain;
    plain.m_strComment = "old";
    EXPECT_EQ(plain.fnLoad(noCmt.get()), S_OK);
    // Loading clears a comment left from before rather than keeping it.
    EXPECT_TRUE(plain.m_strComment.isEmpty());

    // A record count above 16 is refused; a short value stream fails.
    QByteArray info;
    ASSERT_EQ(root->fnReadStream("ParaItemInfo", info), S_OK);
    // Byte 8 of the item info holds the record count tested here.
    info[8] = 17;
    ASSERT_EQ(noCmt->fnWriteStream("ParaItemInfo", info), S_OK);
    EXPECT_TRUE(fnFailed(plain.fnLoad(noCmt.get())));
    info[8] = 16;
    ASSERT_EQ(noCmt->fnWriteStream("ParaItemInfo", info), S_OK);
    // A value stream of only six bytes, short of what the item stores.
    ASSERT_EQ(noCmt->fnWriteStream("ParaVal", QByteArray(6, 0)), S_OK);
    EXPECT_TRUE(fnFailed(plain.fnLoad(noCmt.get())));
}

} // namespace
