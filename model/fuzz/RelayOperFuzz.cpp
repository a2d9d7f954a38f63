// libFuzzer target: a device's relay data ("RelayOper" and one storage per area with its ranges
// and comments).

#include "foundation/fuzz/FuzzSupport.h"
#include "model/RelayOper.h"

namespace {

// The ranges a device sets up for each stored area before it loads.
std::unique_ptr<CRelayOperImple> fnSetUp() {
    auto relays = std::make_unique<CRelayOperImple>();
    for (int k : CRelayOperImple::kSavedKinds) {
        CRelayInfo* area = relays->fnGetRelayInfo(k);
        area->fnAddBound(0, 0, 1023);
        area->fnAddBound(1, 100, 199);
        area->m_bBitAddr = k % 2 == 0;
        area->m_bWordAddr = true;
    }
    return relays;
}

QByteArray fnRelayTree() {
    std::unique_ptr<CRelayOperImple> relays = fnSetUp();
    relays->fnGetRelayInfo(0)->fnSetComment(1, 2, QStringLiteral("啟動按鈕"));
    relays->fnGetRelayInfo(6)->fnSetComment(100, -1, QStringLiteral("speed"));
    relays->fnGetRelayInfo(6)->fnSetBound(1, 10, 20);
    return fuzz::fnSavedTree(*relays);
}

const fuzz::StorageReader<CRelayOperImple>& fnReader() {
    static const fuzz::StorageReader<CRelayOperImple> reader{
        [] { return fnSetUp(); },
        fnRelayTree(),
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("comments"), fnRelayTree());
    fuzz::fnWriteSeed(QStringLiteral("set_up"), fuzz::fnSavedTree(*fnSetUp()));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
