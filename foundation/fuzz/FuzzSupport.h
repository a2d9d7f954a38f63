#pragma once

// What the fuzz targets of the file readers share.
//
// A reader of a persistent object reads a storage tree. Fuzzing it through the compound file
// would spend nearly every input on the compound file's own checks, so these targets take the
// tree in a plain form of records instead (the compound file reader has a target of its own):
//     path (UTF-8 names joined by '/', a trailing '/' for a storage) ended by a zero byte,
//     a 32-bit little-endian length, that many bytes of stream content.
// A length beyond the end of the input takes the rest of the input; a record with an invalid
// name, a nesting deeper than the compound file reader allows, or a name used by the other kind
// of element is skipped.
//
// Every target checks two things of its reader:
//  - a refused input changes nothing: the object that refused it saves to the same bytes as one
//    that never saw it;
//  - an accepted input saves and reloads to the same bytes: save, load into a new object, save.
// A broken check aborts with both byte strings, so libFuzzer keeps the input as a crash.
//
// Seeds: with MOVIK_FUZZ_SEEDS set to a folder, a target writes its seeds there (built from the
// project's own saves) and exits; the build does this once per target.

#include "foundation/CompoundReader.h"
#include "foundation/HResult.h"
#include "foundation/Storage.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace fuzz {

// The deepest nesting the compound file reader gives out.
inline constexpr int kMaxTreeDepth = kMaxCompoundDepth;

CStoragePtr fnTreeFromBytes(const std::uint8_t* data, std::size_t size);
inline CStoragePtr fnTreeFromBytes(const QByteArray& bytes) {
    return fnTreeFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()));
}
// The records of a tree, storages before their content, children in their stored order.
QByteArray fnTreeToBytes(const CStorage& root);
// The same records ordered by path (without regard to case), for trees whose order of siblings
// is not part of what they hold: the order a compound file stores siblings in is its writer's.
QByteArray fnTreeToSortedBytes(const CStorage& root);

// Reports a broken check with the two byte strings that differ and aborts.
[[noreturn]] void fnFail(const char* what, const QByteArray& expected = QByteArray(),
                         const QByteArray& actual = QByteArray());
inline void fnCheck(bool ok, const char* what) {
    if (!ok)
        fnFail(what);
}
inline void fnCheckSame(const QByteArray& expected, const QByteArray& actual, const char* what) {
    if (expected != actual)
        fnFail(what, expected, actual);
}

// Silences the libraries' warnings about damaged input (they would flood the output); in seed
// mode (MOVIK_FUZZ_SEEDS set) runs the writer and exits.
void fnInitialize(const std::function<void()>& fnWriteSeeds);
// Writes one seed file into the seed folder.
void fnWriteSeed(const QString& name, const QByteArray& bytes);
// The source tree (MOVIK_SOURCE_DIR), for seeds taken from the project's shipped files.
QString fnSourceDir();
// A private folder for the files a reader must read from disk; it lives as long as the process.
QString fnScratchDir();
// Writes a file of the harness itself (a seed or scratch input, never a user's file) in place,
// without syncing it to the disk; a failure ends the run.
void fnWriteFileOrFail(const QString& path, const QByteArray& bytes);
// Writes the bytes as a file of that name in the scratch folder and returns its path.
QString fnWriteScratch(const QString& name, const QByteArray& bytes);

// The two checks of a persistent object's reader (its fnLoad, against its fnSave). make gives a
// new object; the object that meets the input was first loaded from prior (the records of one
// of the project's own saves), so a refused input has something to change.
template <typename T> struct StorageReader {
    std::function<std::unique_ptr<T>()> make;
    QByteArray prior;

    QByteArray saved(T& obj) const {
        CStoragePtr root = CStorage::fnCreateRoot();
        if (fnFailed(obj.fnSave(root.get())))
            fnFail("the save of a loaded object failed");
        return fnTreeToBytes(*root);
    }
    std::unique_ptr<T> loaded(const QByteArray& tree) const {
        std::unique_ptr<T> obj = make();
        CStoragePtr root = fnTreeFromBytes(tree);
        if (fnFailed(obj->fnLoad(root.get(), nullptr)))
            fnFail("the reader refused bytes its own save wrote", tree);
        return obj;
    }
    // The saved bytes of an object that never saw an input; taken once.
    const QByteArray& untouched() const {
        static const QByteArray bytes = saved(*loaded(prior));
        return bytes;
    }

    void run(const std::uint8_t* data, std::size_t size) const {
        std::unique_ptr<T> obj = loaded(prior);
        CStoragePtr input = fnTreeFromBytes(data, size);
        if (fnFailed(obj->fnLoad(input.get(), nullptr))) {
            fnCheckSame(untouched(), saved(*obj), "a refused input changed the object");
            return;
        }
        const QByteArray first = saved(*obj);
        std::unique_ptr<T> again = loaded(first);
        fnCheckSame(first, saved(*again), "save, load and save again gave other bytes");
    }
};

// A storage tree of the object's save, as seed records.
template <typename T> QByteArray fnSavedTree(T& obj) {
    CStoragePtr root = CStorage::fnCreateRoot();
    if (fnFailed(obj.fnSave(root.get())))
        fnFail("a seed object did not save");
    return fnTreeToBytes(*root);
}

} // namespace fuzz

// libFuzzer's two entry points: fnWriteSeeds in seed mode, fnRunOne(data, size) for every input.
#define MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)                                                            \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                                     \
        fuzz::fnInitialize(fnWriteSeeds);                                                                    \
        return 0;                                                                                            \
    }                                                                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {                      \
        fnRunOne(data, size);                                                                                \
        return 0;                                                                                            \
    }

// The entry points of a target that runs the checks of one StorageReader (given by fnReader()).
#define MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)                                                    \
    MOVIK_FUZZ_TARGET(fnWriteSeeds, [](const std::uint8_t* d, std::size_t n) { fnReader().run(d, n); })
