/*
 * Reads and writes a device's program list as a count stream followed by one numbered sub-storage
 * per program. The POU base saves and loads each program's contents. Saving numbers the storages
 * from 0 in list order, and loading opens them by the same numbers, so the indices must match on
 * both sides. CProgram only forwards to CPOU_BASE.
 */
#include "pou/Program.h"

#include "foundation/Storage.h"

namespace {
const QString kProgListProp = QStringLiteral("ProgListProp");

QString fnProgStorageName(int n) {
    return QStringLiteral("Prog") + fnNumberedStorageName(n);
}
} // namespace

CProgram::CProgram(ICmdImpl* pProvider, const QString& name, IPouDevice* pDevice, CVariableTableBase* pTable,
                   const QStringList& lines)
    : CPOU_BASE(ProgramTag{}, pProvider, name, pDevice, pTable, lines) {}

CProgram::CProgram(IPouDevice* pDevice)
    : CPOU_BASE(ForLoadTag{}, pDevice ? pDevice->fnGetPouCmdProvider() : nullptr, pDevice) {}

// The context argument is ignored; the device given at construction is passed to the base instead.
HRESULT CProgram::fnLoad(CStorage* pStorage, void*) {
    return CPOU_BASE::fnLoad(pStorage, m_pDevice);
}

HRESULT CProgram::fnSave(CStorage* pStorage) {
    return CPOU_BASE::fnSave(pStorage);
}

HRESULT CProgramList::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kProgListProp, s));
    // The count is written before any program, so a failure partway through leaves a count larger
    // than the number of storages written, and a later load stops at the first missing one.
    RETURN_IF_FAILED(fnWriteInt(s.get(), fnGetCount()));
    int n = 0;
    for (CProgram* p : *this) {
        CStoragePtr sub;
        RETURN_IF_FAILED(fnCreateStorage(pStorage, fnProgStorageName(n++), sub));
        RETURN_IF_FAILED(p->fnSave(sub.get()));
    }
    return S_OK;
}

HRESULT CProgramList::fnLoad(CStorage* pStorage, void* pContext) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kProgListProp, s));
    std::int32_t count = 0;
    RETURN_IF_FAILED(fnReadInt(s.get(), count));
    // A count beyond the storages present ends at the first missing one; the bound keeps a
    // crafted count from running on for ever.
    if (count > kMaxPrograms)
        return STG_E_INVALIDHEADER;
    auto* pDevice = static_cast<IPouDevice*>(pContext);
    for (int n = 0; n < count; ++n) {
        // The program is added to the list before it is read, so the list, which deletes its
        // members, owns it on every return path.
        auto* p = new CProgram(pDevice);
        fnAddTail(p);
        CStoragePtr sub;
        RETURN_IF_FAILED(fnOpenStorage(pStorage, fnProgStorageName(n), sub));
        RETURN_IF_FAILED(p->fnLoad(sub.get(), nullptr));
    }
    return S_OK;
}
