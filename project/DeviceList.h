#pragma once

#include "project/DeviceBase.h"
#include "foundation/FileIO.h"
#include "foundation/GenericList.h"

#include <functional>

// The project's ordered list of devices, stored as the stream "DeviceListProp" (count, then the
// model index of each device) and one storage "Device%03d" per device. The list owns its devices.
class CDeviceList : public IBasicDataIO, public CGenericList<CDeviceBase> {
public:
    CDeviceList() : CGenericList<CDeviceBase>(false) {}
    ~CDeviceList() override;
    CDeviceList(const CDeviceList&) = delete;
    CDeviceList& operator=(const CDeviceList&) = delete;

    HRESULT fnLoad(CStorage* pStorage, void* pContext = nullptr) override;
    HRESULT fnSave(CStorage* pStorage) override;
    int fnInitData() override { return 0; }
    // Deletes every device and empties the list.
    int fnClearData() override;

    // What the loading project does with each new device before it is read: append it to its
    // device list and make it current. Without it the device is appended here and made current.
    std::function<void(CDeviceBase*)> m_onDeviceCreated;
};
