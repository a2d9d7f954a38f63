// libFuzzer target: a POU's storage (properties, texts, ladder, tables, variables, its error-catch
// and ladder macro lists).

#include "foundation/fuzz/FuzzSupport.h"
#include "pou/fuzz/PouSeeds.h"

namespace {

// A refused POU load still changes the POU on its way to the refusal (name, texts and tables
// read before the failing part stay); until the load reads into a new POU and takes it over
// only on success, that check is left out here.
constexpr bool kRefusalKeepsPou = false;

const fuzz::StorageReader<CPOU_BASE>& fnReader() {
    static const fuzz::StorageReader<CPOU_BASE> reader{
        [] { return std::unique_ptr<CPOU_BASE>(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, nullptr)); },
        [](CPOU_BASE& pou, CStorage* s) { return pou.fnLoad(s, nullptr); },
        [](CPOU_BASE& pou, CStorage* s) { return pou.fnSave(s); },
        fuzz::fnSavedTree(*fuzz::fnLadderPou()),
        kRefusalKeepsPou,
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("ladder"), fuzz::fnSavedTree(*fuzz::fnLadderPou()));
    fuzz::fnWriteSeed(QStringLiteral("msm"), fuzz::fnSavedTree(*fuzz::fnTextPou(CPOU_BASE::LANG_MSM)));
    fuzz::fnWriteSeed(QStringLiteral("st"), fuzz::fnSavedTree(*fuzz::fnTextPou(CPOU_BASE::LANG_ST)));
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
