// libFuzzer target: a whole POU list file (".mlb") as it lies on the disk: the container block,
// the scrambled compound file, the list header and the numbered POU storages.

#include "explorer/core/PouFiles.h"
#include "foundation/fuzz/FuzzSupport.h"
#include "pou/PouList.h"
#include "pou/fuzz/PouSeeds.h"

namespace {

QByteArray fnFile(const CPouList& list, const QString& password, const QString& comment) {
    std::vector<CPOU_BASE*> pous;
    for (CPOU_BASE* p : list)
        pous.push_back(p);
    QByteArray file;
    if (poufile::fnEncodePouList(pous, password, comment, file) != 1)
        fuzz::fnFail("a list did not encode");
    return file;
}

QByteArray fnSeed(bool bWithPous, const QString& password) {
    CPouList list(true);
    if (bWithPous) {
        list.fnAddTail(fuzz::fnLadderPou().release());
        list.fnAddTail(fuzz::fnTextPou(CPOU_BASE::LANG_MSM).release());
    }
    return fnFile(list, password, QStringLiteral("註解"));
}

// A refused file leaves the list as it was; an accepted one encodes, decodes and encodes to the
// same bytes, with the header it was read with.
void fnRunOne(const std::uint8_t* data, std::size_t size) {
    static const QByteArray prior = fnSeed(true, QStringLiteral("abcd"));
    CPouList list(true);
    poufile::stListHeader header;
    fuzz::fnCheck(poufile::fnDecodePouList(prior, list, header, nullptr) == 1,
                  "the reader refused its own file");
    const QByteArray before = fnFile(list, header.password, header.comment);
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CPouList read(true);
    poufile::stListHeader got = header;
    if (poufile::fnDecodePouList(input, read, got, nullptr) != 1) {
        fuzz::fnCheck(read.fnIsEmpty(), "a refused file filled the list");
        fuzz::fnCheck(got.password == header.password && got.comment == header.comment &&
                          got.count == header.count,
                      "a refused file changed the header");
        fuzz::fnCheckSame(before, fnFile(list, header.password, header.comment),
                          "a refused file changed the list");
        return;
    }
    fuzz::fnCheck(got.count == read.fnGetCount(), "the header's count differs from the POUs read");
    const QByteArray first = fnFile(read, got.password, got.comment);
    CPouList again(true);
    poufile::stListHeader h2;
    fuzz::fnCheck(poufile::fnDecodePouList(first, again, h2, nullptr) == 1,
                  "the reader refused bytes its own writer wrote");
    fuzz::fnCheckSame(first, fnFile(again, h2.password, h2.comment),
                      "encode, decode and encode again gave other bytes");
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("two_pous.mlb"), fnSeed(true, QStringLiteral("abcd")));
    fuzz::fnWriteSeed(QStringLiteral("open.mlb"), fnSeed(true, QString()));
    fuzz::fnWriteSeed(QStringLiteral("empty.mlb"), fnSeed(false, QString()));
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
