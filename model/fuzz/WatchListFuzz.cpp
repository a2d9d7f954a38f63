// libFuzzer target: the watch list of the monitor pane, stream "CDockMonitor" of the project's
// root storage. A refused stream leaves the list as it was; an accepted one saves and reloads to
// the same bytes. An empty list writes no stream (and so reloads to nothing, as it was).

#include "foundation/fuzz/FuzzSupport.h"
#include "model/WatchList.h"

namespace {

// Rows as the editors and the user add them: every type, raw words, hexadecimal, Chinese
// comments, bit and timer addresses.
void fnFill(CWatchList& w) {
    w.fnItems() = {
        {QStringLiteral("[Main] Speed"), QStringLiteral("DV100"), QStringLiteral("INT"), -1, 0, 1},
        {QStringLiteral("啟動"), QStringLiteral("X1.2"), QStringLiteral("BOOL"), -1, 0, 1},
        {QStringLiteral("Pos"), QStringLiteral("DV40"), QStringLiteral("DINT"), -1, 0, 0},
        {QStringLiteral("Ratio"), QStringLiteral("DV60"), QStringLiteral("REAL48"), -1, 0, 1},
        {QString(), QStringLiteral("T3"), QString(), 4, 0, 0},
    };
}

QByteArray fnListTree() {
    CWatchList w;
    fnFill(w);
    return fuzz::fnSavedTree(w);
}

QByteArray fnSaved(CWatchList& w) {
    CStoragePtr root = CStorage::fnCreateRoot();
    if (fnFailed(w.fnSave(root.get())))
        fuzz::fnFail("the save of a loaded watch list failed");
    return fuzz::fnTreeToBytes(*root);
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    static const QByteArray untouched = [] {
        CWatchList w;
        fnFill(w);
        return fnSaved(w);
    }();
    CWatchList w;
    fnFill(w);
    CStoragePtr input = fuzz::fnTreeFromBytes(data, size);
    if (fnFailed(w.fnLoad(input.get()))) {
        fuzz::fnCheckSame(untouched, fnSaved(w), "a refused stream changed the watch list");
        return;
    }
    const QByteArray first = fnSaved(w);
    CWatchList again;
    const HRESULT hr = again.fnLoad(fuzz::fnTreeFromBytes(first).get());
    if (w.fnItems().empty()) {
        // Nothing saved, nothing to read back: the new list stays empty.
        fuzz::fnCheck(fnFailed(hr) && again.fnItems().empty(), "an empty watch list left a stream");
        return;
    }
    fuzz::fnCheck(fnSucceeded(hr), "the watch list refused bytes its own save wrote");
    fuzz::fnCheck(again.fnItems() == w.fnItems(), "the reloaded watch list has other rows");
    fuzz::fnCheckSame(first, fnSaved(again), "save, load and save again gave other bytes");
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("list"), fnListTree());
    CWatchList one;
    one.fnItems() = {{QStringLiteral("A"), QStringLiteral("DV1"), QStringLiteral("INT"), -1, 0, 1}};
    fuzz::fnWriteSeed(QStringLiteral("one"), fuzz::fnSavedTree(one));
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
