/*
 * Checks the user data type manager's two built-in structure types: their registration, their
 * sizes in words and the word offsets of their members. FreshMgr resets the process-wide instance
 * on entry and on exit, so counts and sizes do not depend on other tests.
 */
#include "pou/DataTypeMgr.h"

#include <gtest/gtest.h>

namespace {
struct FreshMgr {
    FreshMgr() { CDataType_Mgr::stFnResetInstance(); }
    ~FreshMgr() { CDataType_Mgr::stFnResetInstance(); }
};
} // namespace

TEST(DataTypeMgr, BuiltInTypesAndRegistration) {
    FreshMgr fresh;
    // Before stFnGetInstance runs there is no manager, so a user type reports size 0.
    EXPECT_EQ(fnGetVarSizeInWords("MY_CD"), 0) << "no user types before the manager exists";
    CDataType_Mgr* m = CDataType_Mgr::stFnGetInstance();
    EXPECT_EQ(m, CDataType_Mgr::stFnGetInstance());
    EXPECT_EQ(fnGetUserDataTypes(), m);
    // A new manager already holds MY_CD then MY_AB. Lookups are case-sensitive, and neither type
    // nor an array of one counts as an object class.
    ASSERT_EQ(m->fnGetTypes().fnGetCount(), 2);
    EXPECT_EQ(m->fnGetTypes().fnGetAt(0)->strName, "MY_CD");
    EXPECT_EQ(m->fnGetTypes().fnGetAt(1)->strName, "MY_AB");
    EXPECT_TRUE(m->fnIsUserType("MY_CD"));
    EXPECT_FALSE(m->fnIsUserType("my_cd"));
    EXPECT_FALSE(fnIsClassType("MY_AB"));
    EXPECT_FALSE(fnIsClassType("ARRAY [2] OF MY_AB"));
}

TEST(DataTypeMgr, SizesCountEveryElement) {
    FreshMgr fresh;
    CDataType_Mgr* m = CDataType_Mgr::stFnGetInstance();
    EXPECT_EQ(m->fnGetTypeSize("MY_CD"), 2);
    // "aa" one word and "bb" three elements of two words each.
    EXPECT_EQ(m->fnGetTypeSize("MY_AB"), 7);
    EXPECT_EQ(m->fnGetTypeSize("NoType"), 0);
    EXPECT_EQ(fnGetVarSizeInWords("MY_CD"), 2);
    // Arrays multiply the element size: 4 × 2 = 8 and 2 × 7 = 14.
    EXPECT_EQ(fnGetVarSizeInWords("ARRAY [4] OF MY_CD"), 8);
    EXPECT_EQ(fnGetVarSizeInWords("ARRAY [2] OF MY_AB"), 14);
    // 14 words starting at DV100 end at DV113, with the last word counted.
    EXPECT_EQ(fnGetEndAddress("ARRAY [2] OF MY_AB", "DV100"), "DV113");
}

TEST(DataTypeMgr, MemberOffsets) {
    FreshMgr fresh;
    CDataType_Mgr* m = CDataType_Mgr::stFnGetInstance();
    struct Case {
        const char* type;
        const char* path;
        int offset;
        const char* memberType; // "?" when left unchanged
    };
    const Case cases[] = {
        {"MY_CD", "cc", 0, "INT"},
        {"MY_CD", "dd", 1, "INT"},
        {"MY_CD", "ee", 2, "?"},
        {"MY_AB", "aa", 0, "INT"},
        {"MY_AB", "bb", 1, "ARRAY[3] OF MY_CD"},
        {"MY_AB", "bb.cc", 1, "INT"},
        {"MY_AB", "bb.dd", 2, "INT"},
        {"MY_AB", "bb[1].dd", 4, "INT"},
        {"MY_AB", "bb[2]", 5, "ARRAY[3] OF MY_CD"},
        {"MY_AB", "bb[3].cc", 7, "?"}, // beyond the array: no such member
        {"MY_AB", "zz", 7, "?"},
        {"NoType", "cc", 0, "?"},
    };
    // Offsets count words from the start of the type: bb[1].dd is 1 for aa, plus 2 for bb[0], plus
    // 1 for cc, giving 4. A path that is not found yields the type's size (2 for MY_CD, 7 for
    // MY_AB) or 0 for an unknown type, and leaves type unchanged.
    for (const Case& c : cases) {
        QString type = QStringLiteral("?");
        EXPECT_EQ(m->fnGetMemberOffset(c.type, c.path, type), c.offset) << c.type << " " << c.path;
        EXPECT_EQ(type, QString::fromLatin1(c.memberType)) << c.type << " " << c.path;
    }
}
