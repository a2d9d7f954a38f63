/*
 * Tests CStringListMap, a table of strings indexed from 1 where each entry also carries an int
 * information word. Entries are added at a free or explicit index, optionally unique, and an owner
 * callback may clear entries so they can be used again. The table saves into the "InfoMap" and
 * "StringMap" streams of a storage and loads them back, directly or through a temporary file,
 * rejecting stored values the data cannot hold. Collector stands in for the owner callback,
 * fnStream reads a raw stream back, and fnPutInts builds raw stream bytes.
 */
#include "foundation/StringListMap.h"
#include "foundation/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Owner for fnInit's callback: counts calls and frees entry 2 as an owner that let it go would.
struct Collector {
    int calls = 0;
    static void fnCollect(void* owner, tagStringMapEntry* entries, int capacity) {
        auto* self = static_cast<Collector*>(owner);
        ++self->calls;
        // The owner no longer uses entry 2.
        if (capacity > 2)
            entries[2].strText.clear();
    }
};

QByteArray fnStream(CStorage* stg, const char* name) {
    QByteArray b;
    stg->fnReadStream(QString::fromLatin1(name), b);
    return b;
}

// Appends each value in host byte order, the 4-byte layout the streams are compared against.
void fnPutInts(QByteArray& b, std::initializer_list<std::int32_t> values) {
    for (std::int32_t v : values)
        b.append(reinterpret_cast<const char*>(&v), 4);
}
} // namespace

// Capacity grows once the free index reaches the end (40 becomes 55 here), but in the large case
// stays at 4096, where adds stop.
TEST(StringListMap, GrowthRule) {
    CStringListMap pool;
    ASSERT_TRUE(pool.fnInit(40, 0, nullptr, nullptr));
    // Index 0 is never handed out as free; the first string goes to 1.
    EXPECT_EQ(pool.fnGetFreeIndex(false), 1);
    for (int i = 1; i <= 39; ++i)
        ASSERT_EQ(pool.fnAddString(QStringLiteral("v%1").arg(i), i, -1, 0, false), i);
    EXPECT_EQ(pool.fnGetFreeIndex(false), 40);
    EXPECT_EQ(pool.fnGetCapacity(), 55);
    EXPECT_EQ(pool.fnGetAt(39)->strText, QStringLiteral("v39"));
    EXPECT_EQ(pool.fnGetAt(39)->nInfo, 39);

    CStringListMap big;
    ASSERT_TRUE(big.fnInit(4090, 0, nullptr, nullptr));
    for (int i = 1; i < 4090; ++i)
        ASSERT_EQ(big.fnAddString(QStringLiteral("n%1").arg(i), 0, i, 0, false), i);
    EXPECT_EQ(big.fnGetFreeIndex(false), 4090);
    EXPECT_EQ(big.fnGetCapacity(), 4096);
    for (int i = 4090; i < 4096; ++i)
        ASSERT_EQ(big.fnAddString(QStringLiteral("m%1").arg(i), 0, -1, 0, false), i);
    // Full: nothing stored, 4096 reported.
    EXPECT_EQ(big.fnAddString(QStringLiteral("more"), 0, -1, 0, false), 4096);
    EXPECT_EQ(big.fnGetCapacity(), 4096);
    EXPECT_EQ(big.fnGetAt(4096), nullptr);
}

// Arguments after the text are: information word, explicit index (-1 lets the table choose), the
// unique flag, and whether to call the owner's collector first.
TEST(StringListMap, AddReplaceAndLookUp) {
    CStringListMap pool;
    Collector collector;
    ASSERT_TRUE(pool.fnInit(5, 0, &collector, &Collector::fnCollect));
    // An empty string is not stored and gives 0, the same value as a refused add.
    EXPECT_EQ(pool.fnAddString(QString(), 0, -1, 0, false), 0);
    EXPECT_EQ(pool.fnAddString(QStringLiteral("A"), 7, -1, 1, false), 1);
    EXPECT_EQ(pool.fnAddString(QStringLiteral("B"), 0, -1, 1, false), 2);
    // Unique: the existing index, its information word unchanged.
    EXPECT_EQ(pool.fnAddString(QStringLiteral("A"), 9, -1, 1, false), 1);
    EXPECT_EQ(pool.fnGetAt(1)->nInfo, 7);
    // Not unique: a new index. "a" differs from "A".
    EXPECT_EQ(pool.fnAddString(QStringLiteral("A"), 9, -1, 0, false), 3);
    EXPECT_EQ(pool.fnAddString(QStringLiteral("a"), 0, -1, 1, false), 4);
    // Explicit indexes: inside the table only; -1 is the only negative one accepted.
    EXPECT_EQ(pool.fnAddString(QStringLiteral("X"), 0, 5, 0, false), 0);
    EXPECT_EQ(pool.fnAddString(QStringLiteral("X"), 0, -2, 0, false), 0);
    // An explicit index overwrites whatever entry 4 held ("a").
    EXPECT_EQ(pool.fnAddString(QStringLiteral("X"), 0, 4, 0, false), 4);
    // With the collect flag the owner empties entry 2 first, which is then reused.
    EXPECT_EQ(pool.fnAddString(QStringLiteral("C"), 0, -1, 0, true), 2);
    EXPECT_EQ(collector.calls, 1);

    // Replaces every entry with the text, here both 1 and 3.
    EXPECT_TRUE(pool.fnReplaceString(QStringLiteral("A"), QStringLiteral("Z")));
    EXPECT_EQ(pool.fnGetAt(1)->strText, QStringLiteral("Z"));
    EXPECT_EQ(pool.fnGetAt(3)->strText, QStringLiteral("Z"));
    EXPECT_FALSE(pool.fnReplaceString(QStringLiteral("nothing"), QStringLiteral("Z")));
    EXPECT_EQ(pool.fnGetAt(0), nullptr);
    EXPECT_EQ(pool.fnGetAt(-1), nullptr);
    CStringListMap tiny;
    tiny.fnInit(1, 0, nullptr, nullptr);
    // A table with capacity 1 has no usable index, so nothing can match.
    EXPECT_FALSE(tiny.fnReplaceString(QString(), QStringLiteral("x")));
}

// Saves two entries, checks the exact bytes of both streams, then loads them into another table
// and through a temporary file.
TEST(StringListMap, SaveAndLoad) {
    CStringListMap pool;
    ASSERT_TRUE(pool.fnInit(200, 0, nullptr, nullptr));
    pool.fnAddString(QStringLiteral("MAIN"), 3, 1, 0, false);
    pool.fnAddString(QStringLiteral("軸1"), -1, 7, 0, false);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(pool.fnSave(root.get()), S_OK);
    QByteArray info;
    // InfoMap holds the capacity and then the count of stored entries.
    fnPutInts(info, {200, 2});
    EXPECT_EQ(fnStream(root.get(), "InfoMap"), info);
    EXPECT_EQ(fnStream(root.get(), "StringMap"),
              QByteArray::fromHex("0100000003000000040000004d00410049004e00"
                                  "07000000ffffffff02000000f88e3100"));

    CStringListMap back;
    back.fnInit(40, 0, nullptr, nullptr);
    // Loading takes the stored capacity 200, not the 40 the table was initialised with.
    ASSERT_EQ(back.fnLoad(root.get(), nullptr), S_OK);
    EXPECT_EQ(back.fnGetCapacity(), 200);
    EXPECT_EQ(back.fnGetAt(1)->strText, QStringLiteral("MAIN"));
    EXPECT_EQ(back.fnGetAt(1)->nInfo, 3);
    EXPECT_EQ(back.fnGetAt(7)->strText, QStringLiteral("軸1"));
    EXPECT_EQ(back.fnGetAt(7)->nInfo, -1);
    EXPECT_TRUE(back.fnGetAt(2)->strText.isEmpty());

    // Through a file in the user's private temporary folder.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Points the temporary folder at a fresh directory so the test's files stay there; the final
    // check confirms the path resolves inside it.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ASSERT_EQ(pool.fnSaveToTempFile(QStringLiteral("VarMap.tmp")), S_OK);
    EXPECT_TRUE(QFileInfo(fnGetTempFilePath(QStringLiteral("VarMap.tmp"))).isFile());
    CStringListMap fromFile;
    ASSERT_EQ(fromFile.fnLoadFromTempFile(QStringLiteral("VarMap.tmp")), S_OK);
    EXPECT_EQ(fromFile.fnGetAt(7)->strText, QStringLiteral("軸1"));
    // A missing file reports E_FAIL rather than a storage error.
    EXPECT_EQ(fromFile.fnLoadFromTempFile(QStringLiteral("NoSuch.tmp")), E_FAIL);
    // A file that is no compound file is the general failure too, and loads nothing.
    {
        QFile junk(fnGetTempFilePath(QStringLiteral("Junk.tmp")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write(QByteArray(600, 'x'));
    }
    EXPECT_EQ(fromFile.fnLoadFromTempFile(QStringLiteral("Junk.tmp")), E_FAIL);
    // The failed load leaves the entries from the earlier load in place.
    EXPECT_EQ(fromFile.fnGetAt(7)->strText, QStringLiteral("軸1"));
    EXPECT_TRUE(fnGetTempFilePath(QStringLiteral("VarMap.tmp")).startsWith(runtime.path()));
    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// Stored capacities, counts and indexes that the data cannot hold reject the load; the pool
// keeps what it held.
TEST(StringListMap, DamagedStreamsAreRejected) {
    // Each case writes InfoMap with a capacity and count, and StringMap with one record of the
    // index under test, 0, 1 and the two bytes of "A"; truncate drops the last byte.
    struct Case {
        const char* what;
        std::int32_t capacity, count;
        std::int32_t index;
        bool truncate;
    } cases[] = {
        {"index beyond capacity", 10, 1, 10, false}, {"negative index", 10, 1, -1, false},
        {"negative capacity", -5, 0, 1, false},      {"huge capacity", 0x7FFFFFFF, 1, 1, false},
        {"count beyond capacity", 10, 11, 1, false}, {"count beyond the data", 100, 50, 1, false},
        {"truncated record", 10, 1, 1, true},
    };
    for (const Case& c : cases) {
        CStoragePtr root = CStorage::fnCreateRoot();
        QByteArray info, strings;
        fnPutInts(info, {c.capacity, c.count});
        fnPutInts(strings, {c.index, 0, 1});
        strings.append("A\0", 2);
        if (c.truncate)
            strings.chop(1);
        root->fnWriteStream(QStringLiteral("InfoMap"), info);
        root->fnWriteStream(QStringLiteral("StringMap"), strings);
        CStringListMap pool;
        pool.fnInit(3, 0, nullptr, nullptr);
        pool.fnAddString(QStringLiteral("keep"), 0, 1, 0, false);
        // Every case must fail, and the table's capacity 3 and "keep" at index 1 show the load
        // changed nothing.
        EXPECT_TRUE(fnFailed(pool.fnLoad(root.get(), nullptr))) << c.what;
        EXPECT_EQ(pool.fnGetCapacity(), 3) << c.what;
        EXPECT_EQ(pool.fnGetAt(1)->strText, QStringLiteral("keep")) << c.what;
    }
    CStringListMap pool;
    CStoragePtr empty = CStorage::fnCreateRoot();
    // A storage without the two streams reports the missing stream.
    EXPECT_EQ(pool.fnLoad(empty.get(), nullptr), STG_E_FILENOTFOUND);
}
