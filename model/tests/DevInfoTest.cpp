/*
 * Tests the device identity: how family, series and type map to one of three models and their tool
 * and database settings, the stream layout and load defaults, and the global current device. It
 * also covers the folder chosen through a pluggable identity provider. The tests that change the
 * global device or the provider restore them at the end, because both outlive each test.
 */
#include "model/DevInfo.h"

#include "foundation/UtilFunc.h"

#include <gtest/gtest.h>

namespace {
// Sets only the three identity fields. All other members keep their defaults.
CDevInfo identity(int f, int s, int t) {
    CDevInfo d;
    d.m_nFamily = static_cast<std::int16_t>(f);
    d.m_nSeries = static_cast<std::int16_t>(s);
    d.m_nType = static_cast<std::int16_t>(t);
    return d;
}

// A test double for the identity provider. It returns p as it stands, and null means no current
// device.
struct CurrentIdentity : ICurDeviceIdentity {
    const CDevInfo* p = nullptr;
    const CDevInfo* fnGetCurDeviceIdentity() const override { return p; }
};
} // namespace

TEST(DevInfo, ModelTable) {
    struct Case {
        int f, s, t;
        int index;
        const char* name;
    };
    // Only three (family, series, type) triples map to models 0 to 2. Any other triple, negatives
    // included, gives -1 and "NotSupport".
    const Case cases[] = {
        {3, 6, 5, 0, "VRKA_K-T"},    {3, 7, 0, 1, "VRKA_Q7"},      {3, 6, 6, 2, "VRKA_K-T-W"},
        {3, 7, 1, -1, "NotSupport"}, {2, 6, 5, -1, "NotSupport"},  {0, 0, 0, -1, "NotSupport"},
        {3, 5, 6, -1, "NotSupport"}, {-3, 6, 5, -1, "NotSupport"},
    };
    for (const Case& c : cases) {
        CDevInfo d = identity(c.f, c.s, c.t);
        d.m_nVersion1 = 77; // versions play no part
        EXPECT_EQ(d.fnGetModelIndex(), c.index) << c.f << c.s << c.t;
        EXPECT_EQ(d.fnGetModelName(), QString::fromLatin1(c.name));
    }
    // Rows 0 and 2 differ only in the series name; every tool setting is the same.
    const char* tables[][5] = {
        {"VRKA_K-T", "DevK-T", "401", "2", "1"},
        {"VRKA_Q7", "DevQ7", "501", "3", "0"},
        {"VRKA_K-T-W", "DevK-T", "401", "2", "1"},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fnGetSeriesModelName(i), tables[i][0]);
        EXPECT_EQ(fnGetToolSection(i), tables[i][1]);
        EXPECT_EQ(fnGetToolBaud(i), tables[i][2]);
        EXPECT_EQ(fnGetToolSeriesIdx(i), tables[i][3]);
        EXPECT_EQ(fnGetToolServoIdx(i), tables[i][4]);
    }
    EXPECT_EQ(fnGetSeriesModelName(-1), QString());
    EXPECT_EQ(fnGetToolBaud(3), QString());
    // Model 2 (K-T-W) uses the K-T database name.
    EXPECT_EQ(fnGetDbModelName(2), "VRKA_K-T");
    EXPECT_EQ(fnGetDbModelName(1), "VRKA_Q7");
}

TEST(DevInfo, StreamRoundTripAndLayout) {
    CStoragePtr root = CStorage::fnCreateRoot();
    // Negative and extreme values make sign handling and byte order visible in the stored bytes.
    CDevInfo d = identity(-2, 7, -32768);
    d.m_nVersion1 = -1;
    d.m_nVersion2 = 0x12345678;
    d.m_nVersion3 = -2147483647 - 1;
    d.m_nVersion4 = 4;
    ASSERT_EQ(d.fnSave(root.get()), S_OK);
    QByteArray bytes;
    ASSERT_EQ(root->fnReadStream("DevInfo", bytes), S_OK);
    // The first six bytes hold the three identity fields and the next eight hold the first two
    // versions.
    ASSERT_EQ(bytes.size(), 22);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("feff07000080"));
    EXPECT_EQ(bytes.mid(6, 8), QByteArray::fromHex("ffffffff78563412"));

    CDevInfo back;
    ASSERT_EQ(back.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_TRUE(back == d);
    // Saving without a storage fails.
    EXPECT_EQ(CDevInfo().fnSave(nullptr), E_FAIL);
}

TEST(DevInfo, MissingStreamGivesDefaultShortStreamChangesNothing) {
    CStoragePtr root = CStorage::fnCreateRoot();
    CDevInfo d = identity(1, 1, 1);
    // A storage with no "DevInfo" stream still loads with S_OK and resets the device to model 0
    // with versions 3005, 11, 0 and 0.
    ASSERT_EQ(d.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_EQ(d.fnGetModelIndex(), 0);
    EXPECT_EQ(d.m_nVersion1, 3005);
    EXPECT_EQ(d.m_nVersion2, 11);
    EXPECT_EQ(d.m_nVersion3, 0);
    EXPECT_EQ(d.m_nVersion4, 0);
    CDevInfo e = identity(1, 1, 1);
    // A null storage gives the same defaults.
    EXPECT_EQ(e.fnLoad(nullptr, nullptr), S_OK);
    EXPECT_EQ(e.fnGetModelName(), "VRKA_K-T");

    // A 12-byte stream is shorter than the 22 bytes that are saved. Its load fails and leaves f
    // unchanged.
    ASSERT_EQ(root->fnWriteStream("DevInfo", QByteArray::fromHex("030007000000010000000200")), S_OK);
    CDevInfo f = identity(9, 9, 9);
    EXPECT_NE(f.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_TRUE(f == identity(9, 9, 9));
}

TEST(DevInfo, CurrentIdentityAndRegisterBase) {
    // After the reset, the global device is unsupported (-1) and has register base 0.
    fnResetCurDevInfo();
    EXPECT_EQ(fnGetCurDevInfo()->fnGetModelIndex(), -1);
    EXPECT_EQ(fnGetDeviceRegBase(), 0);
    *fnGetCurDevInfo() = identity(3, 7, 0);
    EXPECT_EQ(fnGetDeviceRegBase(), 0xC000);
    // The current identity decides, whichever device asks.
    CDevInfo kt = identity(3, 6, 5);
    EXPECT_EQ(kt.fnGetModelIndex(), 0);
    EXPECT_EQ(fnGetDeviceRegBase(), 0xC000);
    *fnGetCurDevInfo() = identity(3, 6, 6);
    EXPECT_EQ(fnGetDeviceRegBase(), 0x8000);
    fnResetCurDevInfo();
}

TEST(DevInfo, DatabaseFolder) {
    const QString app = fnGetAppFolder() + "/";
    // With no provider, the folder is the application folder with a trailing slash.
    EXPECT_EQ(fnGetDeviceDbFolder(), app);
    CurrentIdentity cur;
    fnSetCurDeviceIdentity(&cur);
    EXPECT_EQ(fnGetDeviceDbFolder(), app);
    CDevInfo ktw = identity(3, 6, 6);
    cur.p = &ktw;
    // K-T-W resolves to the K-T database folder, with no trailing slash.
    EXPECT_EQ(fnGetDeviceDbFolder(), app + "data/DB/VRKA_K-T");
    CDevInfo q7 = identity(3, 7, 0);
    cur.p = &q7;
    EXPECT_EQ(fnGetDeviceDbFolder(), app + "data/DB/VRKA_Q7");
    // The provider is cleared because cur is destroyed when the test ends.
    fnSetCurDeviceIdentity(nullptr);
}
