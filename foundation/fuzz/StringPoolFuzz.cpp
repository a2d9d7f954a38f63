// libFuzzer target: the string pool's streams "InfoMap" and "StringMap".

#include "foundation/StringListMap.h"
#include "foundation/fuzz/FuzzSupport.h"

namespace {

// A pool as a ladder keeps its macro names: a few texts in a table of 200, one beyond the first
// growth step, and Chinese text.
QByteArray fnPoolTree(int capacity) {
    CStringListMap pool;
    pool.fnInit(capacity, 0, nullptr, nullptr);
    pool.fnAddString(QStringLiteral("MACRO_1"), 3, -1, 1, false);
    pool.fnAddString(QStringLiteral("巨集二"), 7, -1, 1, false);
    pool.fnAddString(QStringLiteral("LAST"), -1, capacity - 1, 0, false);
    return fuzz::fnSavedTree(pool);
}

const fuzz::StorageReader<CStringListMap>& fnReader() {
    static const fuzz::StorageReader<CStringListMap> reader{
        [] {
            auto pool = std::make_unique<CStringListMap>();
            pool->fnInit(40, 0, nullptr, nullptr);
            return pool;
        },
        fnPoolTree(200),
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("ladder_pool"), fnPoolTree(200));
    fuzz::fnWriteSeed(QStringLiteral("small_pool"), fnPoolTree(16));
    CStringListMap empty;
    fuzz::fnWriteSeed(QStringLiteral("empty_pool"), fuzz::fnSavedTree(empty));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
