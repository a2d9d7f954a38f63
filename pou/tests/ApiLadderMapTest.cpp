/*
 * Tests the table in which ladder API boxes keep their calls. Each indexed entry holds library,
 * API, arguments, condition and task, with parameter names and types taken from the item. The
 * table is saved as three streams and reloaded with size and record checks. TearDown clears the
 * ladder map factory, so a map installed by one test does not serve ladders in the next. The tests
 * cover growth, lookups, the stream layout, refusal of damaged streams, CLadderApiStreams round
 * trips and the installed map with its clipboard copy.
 */
#include "ladder/Ladder.h"
#include "foundation/FileIO.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "pou/tests/LibTestSupport.h"

namespace {

class ApiLadderMapTest : public LibFixture {
protected:
    void TearDown() override {
        ILadderApiMap::stFnSetFactory(nullptr);
        LibFixture::TearDown();
    }
    // A library LIB with the item MOVE in the given manager.
    static CPOU_BASE* fnAddLib(CAPI_Mgr& mgr) {
        CAPI_Lib* lib = nullptr;
        mgr.fnGetOrAddLib(QStringLiteral("LIB"), lib, 0);
        CAPI_Folder* f = nullptr;
        lib->fnGetOrAddFolder(QStringLiteral("MISC"), f);
        return fnAddTestItem(*f, QStringLiteral("MOVE"));
    }
    // Stores a call with D0 in, M1 out, D9 in-out, condition 1 and task -1. Index -1 asks for a
    // free entry. The result is the entry used, 0 when refused, and below 0 when the table is
    // full.
    static int fnStore(CAPI_LadderMap& map, const QString& lib, const QString& api, int index,
                       bool bReuse = false) {
        return map.fnSetEntry(-1, lib, api, {QStringLiteral("D0")}, {QStringLiteral("M1")},
                              {QStringLiteral("D9")}, 1, index, bReuse, false);
    }
    static QByteArray fnStream(CStorage& s, const char* name) {
        QByteArray b;
        s.fnReadStream(QString::fromLatin1(name), b);
        return b;
    }
};

TEST_F(ApiLadderMapTest, TableGrowsByFifteenUpToItsLimit) {
    CAPI_LadderMap map;
    int collects = 0;
    ASSERT_TRUE(map.fnInit([&] { ++collects; }));
    // The table starts at 200 entries. Entry 0 is never handed out and 200 is past the end, so
    // entries 1 to 199 can take calls.
    EXPECT_EQ(map.fnGetSize(), 200);
    EXPECT_EQ(map.fnGetEntry(0), nullptr);
    EXPECT_EQ(map.fnGetEntry(200), nullptr);
    EXPECT_EQ(map.fnGetEntry(-1), nullptr);
    EXPECT_NE(map.fnGetEntry(199), nullptr);
    for (int i = 1; i < 200; ++i)
        ASSERT_EQ(fnStore(map, QStringLiteral("LIB"), QStringLiteral("A%1").arg(i), -1), i);
    // With entries 1 to 199 taken, asking with true runs the collect callback once, grows the
    // table by 15 to 215 and gives the first new entry, 200.
    EXPECT_EQ(map.fnGetFreeEntry(true), 200);
    EXPECT_EQ(collects, 1);
    EXPECT_EQ(map.fnGetSize(), 215);
    // The earlier entries are kept across the growth.
    EXPECT_EQ(map.fnGetEntry(150)->strApi, "A150");

    // Stores until the table can grow no further and has no free entry left; every store along the
    // way must succeed.
    while (map.fnGetSize() < CAPI_LadderMap::SIZE_LIMIT || map.fnGetFreeEntry(false) >= 0)
        ASSERT_GT(fnStore(map, QStringLiteral("LIB"), QStringLiteral("X"), -1), 0);
    EXPECT_EQ(map.fnGetSize(), 4096);
    EXPECT_EQ(map.fnGetFreeEntry(false), -1);
    // At SIZE_LIMIT a full table refuses the store with a negative result and stays at 4096.
    EXPECT_LT(fnStore(map, QStringLiteral("LIB"), QStringLiteral("Y"), -1), 0);
    EXPECT_EQ(map.fnGetSize(), 4096);
    // A freed entry is the next one handed out.
    map.fnFreeEntry(17);
    EXPECT_EQ(map.fnGetFreeEntry(false), 17);
}

TEST_F(ApiLadderMapTest, EntriesTakeTheItemsParameters) {
    fnAddLib(*CAPI_Mgr::stFnGetInstance());
    CAPI_LadderMap map;
    map.fnInit(nullptr);
    // An empty library or API name is refused with 0, a value no stored call uses.
    EXPECT_EQ(fnStore(map, QString(), QStringLiteral("MOVE"), -1), 0);
    EXPECT_EQ(fnStore(map, QStringLiteral("LIB"), QString(), -1), 0);
    EXPECT_EQ(fnStore(map, QStringLiteral("LIB"), QStringLiteral("MOVE"), 4), 4);
    const CAPI_LadderMap::tagApiCall* e = map.fnGetEntry(4);
    // Parameter names and types come from the item LIB:MOVE, not from the arguments.
    EXPECT_EQ(e->inNames, QStringList({QStringLiteral("In1")}));
    EXPECT_EQ(e->inTypes, QStringList({QStringLiteral("INT")}));
    EXPECT_EQ(e->outNames, QStringList({QStringLiteral("Done")}));
    EXPECT_EQ(e->outTypes, QStringList({QStringLiteral("BOOL")})) << "an API BOOL shows as BOOL";
    EXPECT_EQ(e->inOutTypes, QStringList({QStringLiteral("DINT")}));
    EXPECT_EQ(e->inArgs, QStringList({QStringLiteral("D0")}));
    EXPECT_EQ(e->nCondition, 1);
    // What the ladder compiler reads of the entry.
    const ILadderApiMap& asLadderSees = map;
    QStringList in, outs, inOuts;
    ASSERT_TRUE(asLadderSees.fnGetCallArgs(4, in, outs, inOuts));
    EXPECT_EQ(outs, QStringList({QStringLiteral("M1")}));
    EXPECT_EQ(inOuts, QStringList({QStringLiteral("D9")}));
    EXPECT_EQ(asLadderSees.fnGetCallCondition(4), 1);
    EXPECT_FALSE(asLadderSees.fnGetCallArgs(5, in, outs, inOuts));

    // Reuse gives the stored call unchanged.
    EXPECT_EQ(
        map.fnSetEntry(2, QStringLiteral("LIB"), QStringLiteral("MOVE"), {}, {}, {}, 0, -1, true, false), 4);
    EXPECT_EQ(map.fnGetEntry(4)->nTask, -1);
    EXPECT_EQ(fnStore(map, QStringLiteral("LIB"), QStringLiteral("MOVE"), 200), 0) << "beyond the table";
    // An unknown item is stored with no parameters.
    const int i = fnStore(map, QStringLiteral("NOLIB"), QStringLiteral("NONE"), -1);
    // The lowest free entry, 1, takes the unknown item.
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(map.fnGetEntry(i)->inNames.isEmpty());
}

TEST_F(ApiLadderMapTest, StoredFormsAndLoadRules) {
    // The project's APIs as a project load puts them into the project manager.
    CAPI_Mgr& project = *CAPI_Mgr::stFnGetProjectInstance();
    CAPI_Lib scratch(CDevInfo(), dir.path(), QStringLiteral("S"));
    CAPI_Folder* f = nullptr;
    scratch.fnGetOrAddFolder(QStringLiteral("F"), f);
    CPOU_BASE* move = fnAddTestItem(*f, QStringLiteral("MOVE"));
    f->fnGetItems().fnRemoveAt(f->fnGetItems().fnFind(move));
    // MOVE goes in under "lib", and the twin "move" under "LIB" is refused as existing, so names
    // compare regardless of letter case. The refused twin stays owned by its unique_ptr.
    ASSERT_EQ(project.fnAddApiItem(QStringLiteral("lib"), move), CAPI_Mgr::R_DONE);
    std::unique_ptr<CPOU_BASE> twin(fnAddTestItem(*f, QStringLiteral("move")));
    f->fnGetItems().fnRemoveAt(f->fnGetItems().fnFind(twin.get()));
    EXPECT_EQ(project.fnAddApiItem(QStringLiteral("LIB"), twin.get()), CAPI_Mgr::R_EXISTED);
    EXPECT_EQ(project.fnFindApi(QStringLiteral("LIB"), QStringLiteral("MOVE")), move);
    EXPECT_NE(project.fnFindLib(QStringLiteral("LIB"), 0)->fnFindFolder(QStringLiteral("MISC")), nullptr);
    CAPI_LadderMap map;
    map.fnInit(nullptr);
    // Entry 7 with task 2 and condition 3 is stored under "LIB*", and entry 3 comes from fnStore.
    // Saving writes three streams.
    ASSERT_EQ(map.fnSetEntry(2, QStringLiteral("LIB*"), QStringLiteral("MOVE"), {QStringLiteral("D0")}, {},
                             {QStringLiteral("D9"), QStringLiteral("D10")}, 3, 7, false, false),
              7);
    ASSERT_EQ(fnStore(map, QStringLiteral("OTHER"), QStringLiteral("X"), 3), 3);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(map.fnSave(root.get()), S_OK);

    // "API_InfoMap": size and record count; the records in index order; "*" leaves the library.
    CStreamPtr s;
    ASSERT_EQ(fnOpenStream(root.get(), QStringLiteral("API_InfoMap"), s), S_OK);
    std::int32_t v = 0;
    fnReadInt(s.get(), v);
    // API_InfoMap holds the table size, 200, and the record count, 2.
    EXPECT_EQ(v, 200);
    fnReadInt(s.get(), v);
    EXPECT_EQ(v, 2);
    ASSERT_EQ(fnOpenStream(root.get(), QStringLiteral("API_StringMap"), s), S_OK);
    QString text;
    fnReadInt(s.get(), v);
    // Records are written in index order, so the first API_StringMap record starts with index 3.
    EXPECT_EQ(v, 3);
    ASSERT_EQ(fnOpenStream(root.get(), QStringLiteral("API_StringMapExt"), s), S_OK);
    std::int32_t ext[4] = {};
    for (auto& x : ext)
        fnReadInt(s.get(), x);
    // API_StringMapExt holds index and task pairs in the same order: 3 with task -1, then 7 with
    // task 2.
    EXPECT_EQ(ext[0], 3);
    EXPECT_EQ(ext[1], -1);
    EXPECT_EQ(ext[2], 7);
    EXPECT_EQ(ext[3], 2);

    CAPI_LadderMap back;
    // Loading restores the size, tasks, conditions and arguments. Parameter names are looked up
    // again, here in the project manager that holds MOVE.
    ASSERT_EQ(back.fnLoad(root.get()), S_OK);
    EXPECT_EQ(back.fnGetSize(), 200);
    ASSERT_NE(back.fnGetEntry(7), nullptr);
    EXPECT_EQ(back.fnGetEntry(7)->strLib, "LIB");
    EXPECT_EQ(back.fnGetEntry(7)->nTask, 2);
    EXPECT_EQ(back.fnGetEntry(7)->nCondition, 3);
    EXPECT_EQ(back.fnGetEntry(7)->inOutArgs, QStringList({QStringLiteral("D9"), QStringLiteral("D10")}));
    EXPECT_EQ(back.fnGetEntry(7)->inNames, QStringList({QStringLiteral("In1")})) << "from the project's APIs";
    EXPECT_EQ(back.fnGetEntry(3)->strApi, "X");
    EXPECT_TRUE(back.fnGetEntry(5)->strApi.isEmpty());

    // A stored size below 11 loads as 100; without the task stream every task is -1.
    CStoragePtr old = CStorage::fnCreateRoot();
    // old has only the string records and a written info header. The count of 2 still brings in
    // entries 3 and 7, and index 7 fits the size of 100.
    old->fnWriteStream(QStringLiteral("API_StringMap"), fnStream(*root, "API_StringMap"));
    CStreamPtr info;
    fnCreateStream(old.get(), QStringLiteral("API_InfoMap"), info);
    fnWriteInt(info.get(), 5);
    fnWriteInt(info.get(), 2);
    CAPI_LadderMap small;
    ASSERT_EQ(small.fnLoad(old.get()), S_OK);
    EXPECT_EQ(small.fnGetSize(), 100);
    EXPECT_EQ(small.fnGetEntry(7)->nTask, -1);
    EXPECT_EQ(small.fnGetEntry(3)->nTask, -1);
}

TEST_F(ApiLadderMapTest, DamagedMapIsRefusedAndChangesNothing) {
    CAPI_LadderMap map;
    map.fnInit(nullptr);
    fnStore(map, QStringLiteral("LIB"), QStringLiteral("MOVE"), 150);
    CStoragePtr good = CStorage::fnCreateRoot();
    map.fnSave(good.get());

    // Builds a storage with the good string streams and a chosen size and record count in
    // API_InfoMap.
    auto withInfo = [&](std::int32_t size, std::int32_t count) {
        CStoragePtr r = CStorage::fnCreateRoot();
        r->fnWriteStream(QStringLiteral("API_StringMap"), fnStream(*good, "API_StringMap"));
        r->fnWriteStream(QStringLiteral("API_StringMapExt"), fnStream(*good, "API_StringMapExt"));
        CStreamPtr s;
        fnCreateStream(r.get(), QStringLiteral("API_InfoMap"), s);
        fnWriteInt(s.get(), size);
        fnWriteInt(s.get(), count);
        return r;
    };
    struct Case {
        const char* what;
        CStoragePtr root;
    } cases[] = {{"index beyond the size", withInfo(120, 1)},
                 {"size beyond the limit", withInfo(100000, 1)},
                 {"more records than the stream holds", withInfo(200, 1000)},
                 {"negative count", withInfo(200, -1)},
                 {"no info stream", CStorage::fnCreateRoot()}};
    // target holds entry 9 before each load, and every refused load must keep both that entry and
    // the size of 200.
    CAPI_LadderMap target;
    target.fnInit(nullptr);
    fnStore(target, QStringLiteral("KEEP"), QStringLiteral("ME"), 9);
    for (const Case& c : cases) {
        EXPECT_NE(target.fnLoad(c.root.get()), S_OK) << c.what;
        EXPECT_EQ(target.fnGetSize(), 200) << c.what;
        ASSERT_NE(target.fnGetEntry(9), nullptr);
        EXPECT_EQ(target.fnGetEntry(9)->strApi, "ME") << c.what;
    }
}

TEST_F(ApiLadderMapTest, LaddersSavedWithTheStandInLoadUnchanged) {
    // The streams as a ladder holds them, carried through the stand-in's load and save.
    CAPI_LadderMap original;
    original.fnInit(nullptr);
    fnStore(original, QStringLiteral("LIB"), QStringLiteral("MOVE"), 12);
    original.fnSetEntry(4, QStringLiteral("B"), QStringLiteral("C"), {}, {QStringLiteral("M0")}, {}, 2, 30,
                        false, false);
    CStoragePtr first = CStorage::fnCreateRoot();
    ASSERT_EQ(original.fnSave(first.get()), S_OK);
    CLadderApiStreams standIn;
    ASSERT_EQ(standIn.fnLoad(first.get()), S_OK);
    CStoragePtr second = CStorage::fnCreateRoot();
    ASSERT_EQ(standIn.fnSave(second.get()), S_OK);

    CAPI_LadderMap real;
    ASSERT_EQ(real.fnLoad(second.get()), S_OK);
    CStoragePtr third = CStorage::fnCreateRoot();
    ASSERT_EQ(real.fnSave(third.get()), S_OK);
    for (const char* name : {"API_InfoMap", "API_StringMap", "API_StringMapExt"})
        EXPECT_EQ(fnStream(*third, name), fnStream(*first, name)) << name;

    // A new ladder's stand-in streams load as an empty map.
    CLadderApiStreams fresh;
    CStoragePtr empty = CStorage::fnCreateRoot();
    // A CLadderApiStreams that was never loaded saves streams that load as the 200-entry table
    // with entry 1 free.
    fresh.fnSave(empty.get());
    CAPI_LadderMap fromEmpty;
    ASSERT_EQ(fromEmpty.fnLoad(empty.get()), S_OK);
    EXPECT_EQ(fromEmpty.fnGetSize(), 200);
    EXPECT_EQ(fromEmpty.fnGetFreeEntry(false), 1);
}

TEST_F(ApiLadderMapTest, InstalledMapServesLaddersAndTheClipboard) {
    // After stFnInstall a new CLadder's fnGetApiMap gives a CAPI_LadderMap.
    CAPI_LadderMap::stFnInstall();
    CLadder ladder;
    auto* map = dynamic_cast<CAPI_LadderMap*>(ladder.fnGetApiMap());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(fnStore(*map, QStringLiteral("LIB"), QStringLiteral("MOVE"), 5), 5);
    // No API box names the entry: the ladder's collect operation frees it.
    EXPECT_EQ(map->fnGetFreeEntry(true), 1);
    EXPECT_TRUE(map->fnGetEntry(5)->strApi.isEmpty());

    ASSERT_EQ(fnStore(*map, QStringLiteral("LIB"), QStringLiteral("MOVE"), 5), 5);
    // fnSaveTemp writes the map, and stFnLoadTemp reads it into the clipboard map, which then
    // holds entry 5.
    ASSERT_EQ(map->fnSaveTemp(), S_OK);
    ASSERT_EQ(CAPI_LadderMap::stFnLoadTemp(), S_OK);
    const CAPI_LadderMap* clip = CAPI_LadderMap::stFnGetClipboardMap();
    ASSERT_NE(clip->fnGetEntry(5), nullptr);
    EXPECT_EQ(clip->fnGetEntry(5)->strApi, "MOVE");
    QString lib, api;
    // The ladder's own map still names the call at entry 5 after the clipboard copy.
    EXPECT_TRUE(ladder.fnGetApiMap()->fnGetCallNames(5, lib, api));
    EXPECT_EQ(lib, "LIB");
}

} // namespace
