// libFuzzer target: a whole POU file (".pou") as it lies on the disk: the container block, the
// scrambled compound file and the POU's storage in its root.

#include "explorer/core/PouFiles.h"
#include "foundation/fuzz/FuzzSupport.h"
#include "pou/fuzz/PouSeeds.h"

namespace {

QByteArray fnFile(CPOU_BASE& pou) {
    QByteArray file;
    if (poufile::fnEncodePou(pou, file) != 1)
        fuzz::fnFail("a seed POU did not encode");
    return file;
}

std::unique_ptr<CPOU_BASE> fnFresh() {
    return std::unique_ptr<CPOU_BASE>(CPOU_BASE::CPOU_BASE_ForLoad(nullptr, nullptr));
}

// A refused file leaves the POU as it was; an accepted one encodes, decodes and encodes to the
// same bytes.
void fnRunOne(const std::uint8_t* data, std::size_t size) {
    static const QByteArray prior = fnFile(*fuzz::fnLadderPou());
    static const QByteArray untouched = [] {
        auto pou = fnFresh();
        fuzz::fnCheck(poufile::fnDecodePou(prior, *pou) == 1, "the reader refused its own file");
        return fnFile(*pou);
    }();
    auto pou = fnFresh();
    fuzz::fnCheck(poufile::fnDecodePou(prior, *pou) == 1, "the reader refused its own file");
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (poufile::fnDecodePou(input, *pou) != 1) {
        fuzz::fnCheckSame(untouched, fnFile(*pou), "a refused file changed the POU");
        return;
    }
    const QByteArray first = fnFile(*pou);
    auto again = fnFresh();
    fuzz::fnCheck(poufile::fnDecodePou(first, *again) == 1, "the reader refused bytes its own writer wrote");
    fuzz::fnCheckSame(first, fnFile(*again), "encode, decode and encode again gave other bytes");
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("ladder.pou"), fnFile(*fuzz::fnLadderPou()));
    fuzz::fnWriteSeed(QStringLiteral("msm.pou"), fnFile(*fuzz::fnTextPou(CPOU_BASE::LANG_MSM)));
    fuzz::fnWriteSeed(QStringLiteral("st.pou"), fnFile(*fuzz::fnTextPou(CPOU_BASE::LANG_ST)));
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
