/*
 * Tests the relay-operation model: per-area records of ranges, bit and word permission and
 * comments, reached by area kind. It covers setting and reading comments, address checks against a
 * chosen range, the size a typed variable needs, and saving and loading through a storage tree.
 * Loading is checked to update only ranges that already exist and to reject damaged streams
 * without changing anything. Range hints come either from language tables or from a numbering UI
 * service that shows which table text is used.
 */
#include "model/RelayOper.h"

#include "foundation/tests/RecordingUi.h"

#include <gtest/gtest.h>

namespace {
// A device's set-up of a few areas, as a model would have it.
void setUp(CRelayOperImple& r) {
    // DV gets range kind 0 (0 to 4095) and range kind 1 (100 to 199) and allows both bit and word
    // forms. X allows bits only, on 0 to 2. T allows words only, with two words per index.
    CRelayInfo* dv = r.fnGetRelayInfo(DEV_AREA_DV);
    dv->fnAddBound(0, 0, 4095);
    dv->fnAddBound(1, 100, 199);
    dv->m_bBitAddr = true;
    dv->m_bWordAddr = true;
    CRelayInfo* x = r.fnGetRelayInfo(DEV_AREA_X);
    x->fnAddBound(0, 0, 2);
    x->m_bBitAddr = true;
    CRelayInfo* t = r.fnGetRelayInfo(DEV_AREA_T);
    t->fnAddBound(0, 0, 63);
    t->m_bWordAddr = true;
    t->m_nWordsPerIndex = 2;
}

// Lists comments in stored order as index.bit=text, so a word comment shows bit -1.
QStringList comments(const CRelayInfo& info) {
    QStringList l;
    for (const stRelayCmt* c : info.m_comments)
        l << QStringLiteral("%1.%2=%3").arg(c->nIndex).arg(c->nBit).arg(c->strText);
    return l;
}
} // namespace

TEST(RelayOper, Comments) {
    CRelayOperImple r;
    // Returns true for a new comment and false when it replaces or removes one. Prefixes match
    // without regard to case.
    EXPECT_TRUE(r.fnSetComment("dv10", "speed"));
    EXPECT_TRUE(r.fnSetComment("DV11.3", "flag"));
    EXPECT_EQ(r.fnGetComment("DV10"), "speed");
    // DV10 and DV10.0 are separate keys.
    EXPECT_EQ(r.fnGetComment("DV10.0"), QString()) << "a bit is not its word";
    EXPECT_FALSE(r.fnSetComment("DV10", "rate"));
    EXPECT_EQ(r.fnGetComment("Dv10"), "rate");
    EXPECT_FALSE(r.fnSetComment("DV10", "")) << "an empty text removes the comment";
    EXPECT_EQ(r.fnGetComment("DV10"), QString());
    EXPECT_TRUE(r.fnSetComment("DV10", "again"));
    // A comment set again after removal is appended after those that remain.
    EXPECT_EQ(comments(*r.fnGetRelayInfo(DEV_AREA_DV)), (QStringList{"11.3=flag", "10.-1=again"}))
        << "set again, it goes to the end";
    // An empty text with nothing to remove returns true and stores nothing.
    EXPECT_TRUE(r.fnSetComment("DV12", "")) << "nothing to remove: true, nothing added";
    EXPECT_EQ(r.fnGetRelayInfo(DEV_AREA_DV)->m_comments.fnGetCount(), 2);
    // R is no area, so the text is accepted but dropped.
    EXPECT_TRUE(r.fnSetComment("R5", "lost"));
    EXPECT_EQ(r.fnGetComment("R5"), QString());
}

TEST(RelayOper, RangesAndAddressChecks) {
    CRelayOperImple r;
    setUp(r);
    CRelayInfo* dv = r.fnGetRelayInfo(DEV_AREA_DV);
    // The size is end minus start plus one of range kind 0: 4095 - 0 + 1 = 4096. The kind 1 range
    // adds nothing.
    EXPECT_EQ(dv->fnGetSize(), 4096);
    EXPECT_TRUE(dv->fnSetBound(1, 10, 20));
    // fnSetBound only changes a range kind that exists and returns false otherwise.
    EXPECT_FALSE(dv->fnSetBound(5, 1, 2)) << "ranges are never added by a set";
    EXPECT_EQ(dv->fnFindBound(5), nullptr);
    EXPECT_EQ(r.fnGetRelayInfo(DEV_AREA_MV)->fnGetSize(), 0);
    EXPECT_EQ(r.fnGetRelayInfo(-1), nullptr);
    EXPECT_EQ(r.fnGetRelayInfo(21), nullptr);

    struct Case {
        const char* addr;
        int rangeKind;
        int result;
        const char* after;
    };
    // Results: 0 for in range, 1 for outside the chosen range, a missing range kind (7) or empty
    // text, 2 for an unknown area, and 3 for a form the area forbids. That covers X1 without a
    // bit, T5.1 with one, X1.16, and MV1.1, whose area allows neither form. DV25 is outside kind 1
    // (now 10 to 20) but inside kind 0.
    const Case cases[] = {
        {"dv15", 1, 0, "DV15"},    {"DV25", 1, 1, "DV25"},
        {"DV25", 0, 0, "DV25"},    {"DV4096", 0, 1, "DV4096"},
        {"DV10[2]", 0, 0, "DV10"}, {"DV3.4", 0, 0, "DV3.4"},
        {"X1.2", 0, 0, "X1.2"},    {"X1", 0, 3, "X1"},
        {"X3.0", 0, 1, "X3.0"},    {"T5", 0, 0, "T5"},
        {"T5.1", 0, 3, "T5.1"},    {"MV1.1", 0, 3, "MV1.1"},
        {"ABC", 0, 2, "ABC"},      {"X1.16", 0, 3, "X1.16"},
        {"T5", 7, 1, "T5"},        {"", 0, 1, ""},
    };
    for (const Case& c : cases) {
        QString a = QString::fromLatin1(c.addr);
        EXPECT_EQ(r.fnCheckAddress(a, c.rangeKind, false), c.result) << c.addr;
        EXPECT_EQ(a, QString::fromLatin1(c.addr));
        EXPECT_EQ(r.fnCheckAddress(a, c.rangeKind, true), c.result) << c.addr;
        // Only results 0 and 1 check the normalised write-back.
        if (c.result == 0 || c.result == 1) {
            EXPECT_EQ(a, QString::fromLatin1(c.after)) << c.addr;
        }
    }

    // The whole variable must fit: DV4092 fits and DV4093 does not, so two DINTs span four indices
    // that may end at 4095.
    EXPECT_TRUE(r.fnIsVarInArea("DV4092", "ARRAY [2] OF DINT"));
    EXPECT_FALSE(r.fnIsVarInArea("DV4093", "ARRAY [2] OF DINT"));
    EXPECT_TRUE(r.fnIsVarInArea("DV0", "INT"));
    EXPECT_FALSE(r.fnIsVarInArea("MV0.0", "BOOL")) << "no range set up";
    EXPECT_FALSE(r.fnIsVarInArea("R1", "INT"));
}

TEST(RelayOper, StorageRoundTrip) {
    CRelayOperImple r;
    setUp(r);
    r.fnGetRelayInfo(DEV_AREA_DV)->m_nAutoAllocStart = 2000;
    // The non-ASCII text checks that comments survive the round trip unchanged.
    r.fnSetComment("DV1", "馬達速度");
    r.fnSetComment("X0.1", "start");
    r.fnSetComment("T3", "delay");
    // H is not among the saved areas, so this comment is lost on save.
    r.fnSetComment("H1", "not a saved area");
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(r.fnSave(root.get()), S_OK);

    QByteArray prop;
    ASSERT_EQ(root->fnReadStream("RelayOperProp", prop), S_OK);
    EXPECT_EQ(prop, QByteArray::fromHex("0b000000"
                                        "00000000060000000700000002000000030000000400000005000000"
                                        "09000000"
                                        "0c0000000d00000008000000"));
    QStringList subs;
    for (const CStorageChild& c : root->fnListChildren())
        if (c.bStorage)
            subs << c.strName;
    // One substorage per saved kind, named Relay plus the kind in three digits and in the order of
    // the property stream.
    EXPECT_EQ(subs, (QStringList{"Relay000", "Relay006", "Relay007", "Relay002", "Relay003", "Relay004",
                                 "Relay005", "Relay009", "Relay012", "Relay013", "Relay008"}));

    CRelayOperImple back;
    setUp(back);
    // This range is shrunk before loading. The load must restore its stored end, 199.
    back.fnGetRelayInfo(DEV_AREA_DV)->fnSetBound(1, 0, 0);
    ASSERT_EQ(back.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_EQ(back.fnGetComment("DV1"), "馬達速度");
    EXPECT_EQ(back.fnGetComment("X0.1"), "start");
    EXPECT_EQ(back.fnGetComment("T3"), "delay");
    EXPECT_EQ(back.fnGetComment("H1"), QString());
    EXPECT_EQ(back.fnGetRelayInfo(DEV_AREA_DV)->m_nAutoAllocStart, 2000);
    EXPECT_EQ(back.fnGetRelayInfo(DEV_AREA_DV)->fnFindBound(1)->nEnd, 199);
    // MV has no range before the load, and the load adds none.
    EXPECT_EQ(back.fnGetRelayInfo(DEV_AREA_MV)->m_bounds.fnGetCount(), 0) << "stored ranges are only updated";
}

TEST(RelayOper, AreaWithoutExtensionStartsAllocationAt1024) {
    CRelayInfo info;
    info.fnAddBound(0, 0, 9);
    info.m_nAutoAllocStart = 5;
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(
        root->fnWriteStream("RelayInfo", QByteArray::fromHex("02000000"                 // two ranges
                                                             "000000000100000063000000" // kind 0: 1..99
                                                             "070000000000000001000000" // kind 7: unknown
                                                             "00000000")),
        S_OK);
    ASSERT_EQ(info.fnLoad(root.get(), nullptr), S_OK);
    // With no "RelayInfoExt" stream, the load sets the allocation start to 1024 whatever it was
    // before.
    EXPECT_EQ(info.m_nAutoAllocStart, 1024);
    EXPECT_EQ(info.fnGetSize(), 99);
    EXPECT_EQ(info.m_bounds.fnGetCount(), 1) << "a stored range of an unknown kind is skipped";

    CStoragePtr empty = CStorage::fnCreateRoot();
    // Without a "RelayInfo" stream the load fails with STG_E_FILENOTFOUND.
    EXPECT_EQ(info.fnLoad(empty.get(), nullptr), STG_E_FILENOTFOUND) << "\"RelayInfo\" is required";
}

TEST(RelayOper, DamagedFilesAreRejectedWithoutChange) {
    CRelayOperImple good;
    setUp(good);
    good.fnSetComment("DV1", "kept");
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(good.fnSave(root.get()), S_OK);

    // Rebuilds the saved tree from the given property stream, optionally replacing DV's
    // "RelayInfo". It then loads into a model holding a prior comment and checks that neither that
    // comment nor any saved one changes.
    auto tryLoad = [&](const QByteArray& prop, const QByteArray& dvInfo) {
        CStoragePtr copy = CStorage::fnCreateRoot();
        EXPECT_EQ(copy->fnWriteStream("RelayOperProp", prop), S_OK);
        for (int k : CRelayOperImple::kSavedKinds) {
            const QString name = QStringLiteral("Relay%1").arg(k, 3, 10, QLatin1Char('0'));
            CStoragePtr from, to;
            EXPECT_EQ(fnOpenStorage(root.get(), name, from), S_OK);
            EXPECT_EQ(fnCreateStorage(copy.get(), name, to), S_OK);
            for (const char* s : {"RelayInfoExt", "RelayInfo"}) {
                QByteArray b;
                from->fnReadStream(s, b);
                if (k == DEV_AREA_DV && qstrcmp(s, "RelayInfo") == 0 && !dvInfo.isNull())
                    b = dvInfo;
                to->fnWriteStream(s, b);
            }
        }
        CRelayOperImple target;
        setUp(target);
        target.fnSetComment("X0.0", "before");
        const HRESULT hr = target.fnLoad(copy.get(), nullptr);
        EXPECT_EQ(target.fnGetComment("X0.0"), "before");
        EXPECT_EQ(target.fnGetComment("DV1"), QString()) << "nothing of a rejected file is taken";
        return hr;
    };
    QByteArray prop;
    ASSERT_EQ(root->fnReadStream("RelayOperProp", prop), S_OK);
    QByteArray badKind = prop;
    // The offset is past the four leading bytes plus ten four-byte kinds, so it hits the eleventh
    // kind. Writing to that entry's top byte below makes the kind negative.
    badKind[4 + 4 * 10] = 21; // the last kind, "SM", becomes 21
    EXPECT_EQ(tryLoad(badKind, QByteArray()), STG_E_INVALIDHEADER);
    QByteArray negativeKind = prop;
    negativeKind[4 + 4 * 10 + 3] = '\xff';
    EXPECT_EQ(tryLoad(negativeKind, QByteArray()), STG_E_INVALIDHEADER);
    QByteArray hugeCount = prop;
    // Makes the top byte of the leading count huge, so the stream cannot hold that many kinds.
    hugeCount[3] = 0x40;
    EXPECT_TRUE(fnFailed(tryLoad(hugeCount, QByteArray())));

    QByteArray dvInfo;
    CStoragePtr dv;
    ASSERT_EQ(fnOpenStorage(root.get(), "Relay007", dv), S_OK);
    ASSERT_EQ(dv->fnReadStream("RelayInfo", dvInfo), S_OK);
    // Cuts one byte off DV's stream.
    EXPECT_TRUE(fnFailed(tryLoad(prop, dvInfo.left(dvInfo.size() - 1))));
    QByteArray hugeComments = dvInfo;
    // Sets the top byte of the four bytes after DV's two twelve-byte range records.
    hugeComments[4 + 2 * 12 + 3] = 0x7f;
    EXPECT_TRUE(fnFailed(tryLoad(prop, hugeComments)));
}

// The timer and counter ranges the input assistant shows: the areas' ends in the texts of the
// language tables.
TEST(RelayOper, RangeHintsComeFromTheLanguageTables) {
    CRelayOperImple r;
    setUp(r);
    r.fnGetRelayInfo(DEV_AREA_CU)->fnAddBound(0, 0, 127);
    r.fnGetRelayInfo(DEV_AREA_CD)->fnAddBound(0, 0, 31);
    // The timer hint splits T's 0 to 63 at 31 and 32. The counter hint shows the ends of CU and
    // CD.
    EXPECT_EQ(fnTimerRangeHint(r), QStringLiteral("100(ms):T0~T31,\n10(ms) :T32~T63"));
    EXPECT_EQ(fnCounterRangeHint(r), QStringLiteral("Upper Counter:CU0~CU127,\nDown Counter: CD0~CD31"));
    CNumberedUi numbered;
    IUiServices* previous = fnGetUiServices();
    fnSetUiServices(&numbered);
    // CNumberedUi returns a text's number in angle brackets, which shows which table text each
    // hint uses.
    EXPECT_EQ(fnTimerRangeHint(r), QStringLiteral("<62914>"));
    EXPECT_EQ(fnCounterRangeHint(r), QStringLiteral("<62915>"));
    r.fnGetRelayInfo(DEV_AREA_T)->fnSetBound(0, 0, 0);
    // With T shrunk to 0 to 0, the timer hint uses a different text.
    EXPECT_EQ(fnTimerRangeHint(r), QStringLiteral("<62913>"));
    // The previous UI services are restored because they are global.
    fnSetUiServices(previous);
}
