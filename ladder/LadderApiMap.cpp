#include "ladder/LadderApiMap.h"

#include "foundation/Storage.h"

namespace {
ILadderApiMap::Factory& fnFactory() {
    static ILadderApiMap::Factory factory;
    return factory;
}

// The streams of an empty map of 200 entries.
QByteArray fnEmptyInfoMap() {
    QByteArray b(8, '\0');
    b[0] = char(200);
    return b;
}
} // namespace

void ILadderApiMap::stFnSetFactory(Factory factory) {
    fnFactory() = std::move(factory);
}

std::unique_ptr<ILadderApiMap> ILadderApiMap::stFnCreate(CLadder* pLadder) {
    if (fnFactory())
        return fnFactory()(pLadder);
    return std::make_unique<CLadderApiStreams>();
}

HRESULT CLadderApiStreams::fnLoad(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    QByteArray info, map, ext;
    HRESULT hr = pStorage->fnReadStream(QStringLiteral("API_InfoMap"), info);
    if (hr != S_OK)
        return hr;
    hr = pStorage->fnReadStream(QStringLiteral("API_StringMap"), map);
    if (hr != S_OK)
        return hr;
    // A ladder saved before the task stream existed has none.
    const bool bExt = pStorage->fnReadStream(QStringLiteral("API_StringMapExt"), ext) == S_OK;
    m_infoMap = info;
    m_stringMap = map;
    m_stringMapExt = ext;
    m_bHasExt = bExt;
    m_bLoaded = true;
    return S_OK;
}

HRESULT CLadderApiStreams::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    HRESULT hr =
        pStorage->fnWriteStream(QStringLiteral("API_InfoMap"), m_bLoaded ? m_infoMap : fnEmptyInfoMap());
    if (hr == S_OK)
        hr = pStorage->fnWriteStream(QStringLiteral("API_StringMap"), m_stringMap);
    if (hr == S_OK && (m_bHasExt || !m_bLoaded))
        hr = pStorage->fnWriteStream(QStringLiteral("API_StringMapExt"), m_stringMapExt);
    return hr;
}

int fnGetApiCallMode(int condition) {
    // The API-call dialog offers ON, PLS and PLF; the compiler's modes are ALWS, ON, OFF, PLS, PLF.
    switch (condition) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 4;
    default:
        return -1;
    }
}
