#pragma once

#include "taskmgr/TaskMgr.h"
#include "project/DeviceBase.h"
#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "model/AddrAllocator.h"
#include "model/DataType.h"

// The build's allocation: the device's algorithm with the initial values stored in the image,
// messages that name the variable, and the flags of variables that keep their first address.
class CBuildAddrAllocator : public CAddrAllocator {
public:
    CBuildAddrAllocator(CTaskMgrBase& mgr, CDeviceBase& device)
        : CAddrAllocator(device.fnGetRelayOper(), device.fnDvLowEnd(), device.fnDvHighEnd()), m_mgr(mgr) {}

protected:
    bool _fnTakesFixed(const Var& v, int& nKind) const override {
        if (v.bAutoAddr || v.nArea < 0 || fnIsAreaSkippedByAllocation(v.nArea))
            return false;
        // The map of the record's area, whatever prefix the address text carries.
        nKind = v.nArea;
        return true;
    }
    bool _fnTakesAuto(const Var& v) const override {
        return v.bAutoAddr && !fnIsAreaSkippedByAllocation(v.nArea);
    }
    bool _fnIsAutoBool(const Var& v) const override { return v.strType == QLatin1String("BOOL"); }
    void _fnReportRange(const Var& v) override {
        fnGetUiServices()->fnMessageBox(
            fnUiString(62600, "Address range[%1:%2] is error!").arg(v.fnGetName(), v.strAddress));
    }
    bool _fnOnFixed(Var& v, int /*nKind*/) override {
        return m_mgr.fnStoreInitValue(v.strAddress, v.strType, v.strInitValue);
    }
    void _fnOnAuto(Var& v, int nKind, int /*nIndex*/, int nBit) override {
        // These keep the address they got now; later builds treat them as fixed.
        if (nKind == DEV_AREA_DH)
            v.bAutoAddr = false;
        else if (nKind == DEV_AREA_DV && nBit < 0 &&
                 (v.strComment == QLatin1String("(*FunTable*)") ||
                  v.strComment == QLatin1String("(*PrIdx*)") || fnIsClassType(v.strType)))
            v.bAutoAddr = false;
        m_mgr.fnStoreInitValue(v.strAddress, v.strType, v.strInitValue);
    }

private:
    CTaskMgrBase& m_mgr;
};
