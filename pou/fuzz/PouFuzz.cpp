// libFuzzer target: a POU's storage (properties, texts, ladder, tables, variables, its error-catch
// and ladder macro lists).

#include "foundation/fuzz/FuzzSupport.h"
#include "pou/fuzz/PouSeeds.h"

namespace {

const fuzz::StorageReader<CPOU_BASE>& fnReader() {
    static const fuzz::StorageReader<CPOU_BASE> reader{
        [] { return std::unique_ptr<CPOU_BASE>(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, nullptr)); },
        fuzz::fnSavedTree(*fuzz::fnLadderPou()),
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("ladder"), fuzz::fnSavedTree(*fuzz::fnLadderPou()));
    fuzz::fnWriteSeed(QStringLiteral("msm"), fuzz::fnSavedTree(*fuzz::fnTextPou(CPOU_BASE::LANG_MSM)));
    fuzz::fnWriteSeed(QStringLiteral("st"), fuzz::fnSavedTree(*fuzz::fnTextPou(CPOU_BASE::LANG_ST)));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
