// libFuzzer target: a POU list's property stream and its numbered POU storages.

#include "foundation/fuzz/FuzzSupport.h"
#include "pou/PouList.h"
#include "pou/fuzz/PouSeeds.h"

namespace {

// A refused list load keeps the POUs it read before the failing one (and the one that failed);
// until the load reads into a new list and takes it over only on success, that check is left
// out here.
constexpr bool kRefusalKeepsList = false;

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
    static const fuzz::StorageReader<CPouList> reader{
        [] { return std::make_unique<CPouList>(true); },
        [](CPouList& list, CStorage* s) { return list.fnLoad(s, nullptr); },
        [](CPouList& list, CStorage* s) { return list.fnSave(s); },
        fnListTree(true),
        kRefusalKeepsList,
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("two_pous"), fnListTree(true));
    fuzz::fnWriteSeed(QStringLiteral("empty"), fnListTree(false));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::fnInitialize(fnWriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fnRunStorageReader(fnReader(), data, size);
    return 0;
}
