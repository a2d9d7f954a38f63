/*
 * Saves and loads the project's device list. One stream holds the device count and then each
 * device's model index, and each device keeps its own data in a sub-storage numbered by its place
 * in the list. Loading rebuilds each device from its model index and prepares it in a fixed order
 * before its storage is read: it is made current, the creation callback runs, then come the model
 * databases, the parameter file, the UI notice, the API tree and the task manager. The first
 * failure returns at once, and both destruction and clearing delete every device.
 */
#include "project/DeviceList.h"
#include "project/Project.h"
#include "foundation/CoreContext.h"

#include "foundation/Storage.h"

namespace {
const QString kDeviceListProp = QStringLiteral("DeviceListProp");

QString fnDeviceStorageName(int k) {
    // The index is zero-padded to three digits, so k = 7 gives "Device007"; save and load number
    // the storages by the same list position.
    return QStringLiteral("Device%1").arg(k, 3, 10, QLatin1Char('0'));
}
} // namespace

CDeviceList::~CDeviceList() {
    fnDeleteAll();
}

int CDeviceList::fnClearData() {
    fnDeleteAll();
    return 0;
}

HRESULT CDeviceList::fnSave(CStorage* pStorage) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr s;
    RETURN_IF_FAILED(fnCreateStream(pStorage, kDeviceListProp, s));
    HRESULT hr = fnWriteInt(s.get(), fnGetCount());
    int k = 0;
    for (CDeviceBase* pDevice : *this) {
        // A failed count write stops the loop before any device is written; after that, each
        // failing step ends the loop and its result is returned.
        if (fnFailed(hr))
            break;
        hr = fnWriteInt(s.get(), pDevice->fnGetModelIndex());
        if (fnFailed(hr))
            break;
        CStoragePtr sub;
        hr = fnCreateStorage(pStorage, fnDeviceStorageName(k++), sub);
        if (fnFailed(hr))
            break;
        hr = pDevice->fnSave(sub.get());
    }
    return hr;
}

HRESULT CDeviceList::fnLoad(CStorage* pStorage, void*) {
    if (!pStorage)
        return E_FAIL;
    CStreamPtr s;
    RETURN_IF_FAILED(fnOpenStream(pStorage, kDeviceListProp, s));
    std::int32_t count = 0;
    // The count must fit the model indices that follow it.
    RETURN_IF_FAILED(fnReadCount(s.get(), 4, count));
    HRESULT hr = S_OK;
    for (int k = 0; k < count; ++k) {
        std::int32_t model = 0;
        RETURN_IF_FAILED(fnReadInt(s.get(), model));
        // The device joins the list before its storage is read, so after an early return the
        // devices already created, the failing one included, remain in the list.
        auto* pDevice = new CDeviceBase(model);
        fnAddTail(pDevice);
        pDevice->fnMakeCurrent();
        if (m_onDeviceCreated)
            m_onDeviceCreated(pDevice);
        pDevice->fnLoadDeviceDB(model);
        pDevice->fnGetParaMgr().fnLoadCfgFile();
        fnGetProjectUi()->fnDeviceReady(*pDevice);
        // The model's libraries are read before the device's own APIs are compared with them.
        if (const auto& build = fnGetCoreContext().apiTreeBuild)
            build(pDevice);
        pDevice->fnSetTaskMgr(fnCreateTaskMgr(*pDevice, ITaskMgr::CREATE_FOR_LOAD));
        CStoragePtr sub;
        RETURN_IF_FAILED(fnOpenStorage(pStorage, fnDeviceStorageName(k), sub));
        hr = pDevice->fnLoad(sub.get());
        if (fnFailed(hr))
            return hr;
        if (pDevice->fnGetTaskMgr())
            pDevice->fnGetTaskMgr()->fnRefreshPouViews();
    }
    return hr;
}
