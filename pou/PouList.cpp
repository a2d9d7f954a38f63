#include "pou/PouList.h"

#include "ladder/Ladder.h"
#include "pou/PouBase.h"

CPouList::CPouList(bool bOwner) : CGenericList<CPOU_BASE>(bOwner) {}

CPouList::~CPouList() {
    if (fnIsOwner())
        fnDeleteAll();
    else
        fnRemoveAll();
}

int CPouList::fnClearData() {
    fnDeleteAll();
    return 0;
}

QString CPouList::fnGetStorageName(int position) const {
    // "%03d" without the cost of a formatted print: a storage name is asked for each POU read.
    if (position < 0)
        return m_strPrefix + QString::asprintf("%03d", position);
    return m_strPrefix + QString::number(position).rightJustified(3, QLatin1Char('0'));
}

HRESULT CPouList::fnSave(CStorage* pStorage) {
    if (!pStorage || m_strPropStream.isEmpty() || m_strPrefix.isEmpty())
        return E_FAIL;
    CStreamPtr s;
    HRESULT hr = fnCreateStream(pStorage, m_strPropStream, s);
    if (hr != S_OK)
        return hr;
    if ((hr = fnWriteInt(s.get(), fnGetCount())) != S_OK)
        return hr;
    // An empty text is written as its count alone.
    if ((hr = fnWriteString(s.get(), m_strFirst)) != S_OK)
        return hr;
    if ((hr = fnWriteString(s.get(), m_strSecond)) != S_OK)
        return hr;
    s.reset();
    int position = 0;
    for (CPOU_BASE* pPou : *this) {
        CStoragePtr sub;
        hr = fnCreateStorage(pStorage, fnGetStorageName(position++), sub);
        if (hr != S_OK)
            return hr;
        if ((hr = pPou->fnSave(sub.get())) != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CPouList::fnLoad(CStorage* pStorage, void* pContext) {
    if (!pStorage || m_strPropStream.isEmpty() || m_strPrefix.isEmpty())
        return E_FAIL;
    m_strLoadError.clear();
    auto* pDevice = static_cast<IPouDevice*>(pContext);
    CStreamPtr s;
    HRESULT hr = fnOpenStream(pStorage, m_strPropStream, s);
    if (hr != S_OK)
        return hr;
    int32_t count = 0;
    if ((hr = fnReadInt(s.get(), count)) != S_OK)
        return hr;
    if (count < 0) {
        m_strLoadError = QStringLiteral("The POU list holds %1 POUs.").arg(count);
        return LADDER_E_INVALIDDATA;
    }
    QString first, second;
    if ((hr = fnReadString(s.get(), first)) != S_OK || (hr = fnReadString(s.get(), second)) != S_OK)
        return hr;
    s.reset();
    // The POUs are read into a list of their own and join this one only when every one of them
    // read, so a damaged list leaves this one exactly as it was. Each POU's sub-storage must be
    // there; a count beyond them ends at the first missing one.
    CPouList loaded(true);
    for (int position = 0; position < count; ++position) {
        CStoragePtr sub;
        hr = fnOpenStorage(pStorage, fnGetStorageName(position), sub);
        if (hr != S_OK)
            return hr;
        CPOU_BASE* pPou =
            CPOU_BASE::CPOU_BASE_ForLoad(pDevice ? pDevice->fnGetPouCmdProvider() : nullptr, pDevice);
        loaded.fnAddTail(pPou);
        if ((hr = pPou->fnLoadNew(sub.get())) != S_OK) {
            if (!pPou->fnGetLoadError().isEmpty())
                m_strLoadError = fnGetStorageName(position) + QStringLiteral(": ") + pPou->fnGetLoadError();
            return hr;
        }
    }
    m_strFirst = first;
    m_strSecond = second;
    while (CPOU_BASE* pPou = loaded.fnRemoveHead())
        fnAddTail(pPou);
    return S_OK;
}
