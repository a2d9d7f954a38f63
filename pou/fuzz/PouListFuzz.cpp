// libFuzzer target: a POU list's property stream and its numbered POU storages.

#include "foundation/fuzz/FuzzSupport.h"
#include "pou/PouList.h"
#include "pou/fuzz/PouSeeds.h"

namespace {

// Builds the saved storage tree of a list with both texts set. With bWithPous it also adds the
// ladder POU and the Structured Text POU; release() hands their raw pointers to fnAddTail.
QByteArray fnListTree(bool bWithPous) {
    CPouList list(true);
    list.fnSetTexts(QStringLiteral("first"), QStringLiteral("第二"));
    if (bWithPous) {
        list.fnAddTail(fuzz::fnLadderPou().release());
        list.fnAddTail(fuzz::fnTextPou(CPOU_BASE::LANG_ST).release());
    }
    return fuzz::fnSavedTree(list);
}

const fuzz::StorageReader<CPouList>& fnReader() {
    // Built once, on the first call: a factory for empty lists, with the two-POU tree as the base
    // input.
    static const fuzz::StorageReader<CPouList> reader{
        [] { return std::make_unique<CPouList>(true); },
        fnListTree(true),
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("two_pous"), fnListTree(true));
    fuzz::fnWriteSeed(QStringLiteral("empty"), fnListTree(false));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
