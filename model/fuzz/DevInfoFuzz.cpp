// libFuzzer target: the drive identity's stream "DevInfo".

#include "foundation/fuzz/FuzzSupport.h"
#include "model/DevInfo.h"

namespace {

// Saves a CDevInfo with the given identity and returns its storage tree as bytes; in every seed
// the other version fields hold 2, -1 and the largest 32-bit value.
QByteArray fnIdentityTree(std::int16_t family, std::int16_t series, std::int16_t type, std::int32_t version) {
    CDevInfo info;
    info.m_nFamily = family;
    info.m_nSeries = series;
    info.m_nType = type;
    info.m_nVersion1 = version;
    info.m_nVersion2 = 2;
    info.m_nVersion3 = -1;
    info.m_nVersion4 = 0x7FFFFFFF;
    return fuzz::fnSavedTree(info);
}

// Built once, on the first call, from a factory for fresh objects and one saved tree.
const fuzz::StorageReader<CDevInfo>& fnReader() {
    static const fuzz::StorageReader<CDevInfo> reader{
        [] { return std::make_unique<CDevInfo>(); },
        fnIdentityTree(3, 7, 0, 0x0105),
    };
    return reader;
}

// Four corpus seeds; the last uses an identity of 9, 9, 9, which its name marks as unsupported.
void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("k_t"), fnIdentityTree(3, 6, 5, 0x0100));
    fuzz::fnWriteSeed(QStringLiteral("q7"), fnIdentityTree(3, 7, 0, 0x0105));
    fuzz::fnWriteSeed(QStringLiteral("k_t_w"), fnIdentityTree(3, 6, 6, 0x0200));
    fuzz::fnWriteSeed(QStringLiteral("unsupported"), fnIdentityTree(9, 9, 9, 1));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
