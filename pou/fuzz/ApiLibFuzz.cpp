// libFuzzer target: an API library's storage (identity, version, "SystemLib" and its folders with
// their item lists). The container layers and the compound file have targets of their own.

#include "foundation/fuzz/FuzzSupport.h"
#include "pou/ApiLib.h"
#include "pou/fuzz/PouSeeds.h"

namespace {

// A library of two folders: a ladder-free MSM item and a Structured Text item, a password (as the
// hash a save writes, so that every save of it gives the same bytes) and both flags set.
std::unique_ptr<CAPI_Lib> fnSeedLib(bool bWithItems) {
    auto lib = std::make_unique<CAPI_Lib>(CDevInfo(), fuzz::fnScratchDir(), QStringLiteral("SEED"));
    CAPI_Folder* f = nullptr;
    lib->fnGetOrAddFolder(QStringLiteral("Motion"), f);
    if (bWithItems) {
        f->fnGetItems().fnAddTail(fuzz::fnTextPou(CPOU_BASE::LANG_MSM).release());
        lib->fnGetOrAddFolder(QStringLiteral("計算"), f);
        f->fnGetItems().fnAddTail(fuzz::fnTextPou(CPOU_BASE::LANG_ST).release());
    }
    lib->fnSetPassword(QStringLiteral("secret"));
    lib->fnSetReadableInUserMode(true);
    return lib;
}

QByteArray fnLibTree(bool bWithItems) {
    return fuzz::fnSavedTree(*fnSeedLib(bWithItems));
}

const fuzz::StorageReader<CAPI_Lib>& fnReader() {
    static const fuzz::StorageReader<CAPI_Lib> reader{
        [] { return std::make_unique<CAPI_Lib>(CDevInfo(), fuzz::fnScratchDir(), QStringLiteral("FUZZ")); },
        fnLibTree(true),
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("two_folders"), fnLibTree(true));
    fuzz::fnWriteSeed(QStringLiteral("empty_folder"), fnLibTree(false));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
