// libFuzzer target: the compound file reader. A refused file gives no storage; an accepted one
// is written out, read back to the same tree, and written again to the same bytes.

#include "foundation/StringListMap.h"
#include "foundation/fuzz/FuzzSupport.h"

namespace {

QByteArray fnCompound(const CStorage& root) {
    QByteArray file;
    if (root.fnSaveToMemory(file) != S_OK)
        fuzz::fnFail("a seed tree did not save");
    return file;
}

void fnWriteSeeds() {
    CStoragePtr root = CStorage::fnCreateRoot();
    fuzz::fnWriteSeed(QStringLiteral("empty"), fnCompound(*root));

    // Storages inside storages, names in Chinese, streams on both sides of the mini-stream cutoff.
    CStoragePtr sub, inner;
    root->fnCreateStorage(QStringLiteral("Device000"), STGM_CREATE_RW, sub);
    sub->fnWriteStream(QStringLiteral("DevInfo"), QByteArray(22, '\3'));
    sub->fnCreateStorage(QStringLiteral("程式"), STGM_CREATE_RW, inner);
    inner->fnWriteStream(QStringLiteral("PouProp"), QByteArray("\4\0\0\0A\0B\0", 8));
    inner->fnWriteStream(QStringLiteral("Empty"), QByteArray());
    root->fnWriteStream(QStringLiteral("Version"), QByteArray("\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    fuzz::fnWriteSeed(QStringLiteral("nested"), fnCompound(*root));

    CStoragePtr big = CStorage::fnCreateRoot();
    big->fnWriteStream(QStringLiteral("AtCutoff"), QByteArray(4096, 'a'));
    big->fnWriteStream(QStringLiteral("Above"), QByteArray(4097, 'b'));
    big->fnWriteStream(QStringLiteral("Small"), QByteArray(63, 'c'));
    fuzz::fnWriteSeed(QStringLiteral("cutoff"), fnCompound(*big));

    CStringListMap pool;
    pool.fnInit(20, 0, nullptr, nullptr);
    pool.fnAddString(QStringLiteral("MACRO_1"), 3, -1, 1, false);
    pool.fnAddString(QStringLiteral("巨集"), 4, -1, 1, false);
    CStoragePtr poolRoot = CStorage::fnCreateRoot();
    pool.fnSave(poolRoot.get());
    fuzz::fnWriteSeed(QStringLiteral("string_pool"), fnCompound(*poolRoot));
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CStoragePtr root = CStorage::fnCreateRoot();
    if (fnFailed(CStorage::fnOpenMemory(file, root))) {
        fuzz::fnCheck(root == nullptr, "a refused compound file gave a storage");
        return;
    }
    fuzz::fnCheck(root != nullptr, "an accepted compound file gave no storage");
    const QByteArray tree = fuzz::fnTreeToSortedBytes(*root);
    QByteArray first;
    if (fnFailed(root->fnSaveToMemory(first)))
        fuzz::fnFail("an accepted compound file did not save");
    CStoragePtr again;
    if (fnFailed(CStorage::fnOpenMemory(first, again)))
        fuzz::fnFail("the reader refused a compound file its own writer wrote", first);
    fuzz::fnCheckSame(tree, fuzz::fnTreeToSortedBytes(*again), "the tree written and read back differs");
    QByteArray second;
    if (fnFailed(again->fnSaveToMemory(second)))
        fuzz::fnFail("a tree read back did not save");
    if (fuzz::fnTreeToBytes(*root) == fuzz::fnTreeToBytes(*again)) {
        fuzz::fnCheckSame(first, second, "save, load and save again gave other bytes");
        return;
    }
    // The file listed its siblings in an order of its own, not the format's; from the first save
    // on the writer's order holds.
    CStoragePtr third;
    QByteArray thirdBytes;
    if (fnFailed(CStorage::fnOpenMemory(second, third)) || fnFailed(third->fnSaveToMemory(thirdBytes)))
        fuzz::fnFail("a compound file written twice did not read and save again", second);
    fuzz::fnCheckSame(second, thirdBytes, "save, load and save again gave other bytes");
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
