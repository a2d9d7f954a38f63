#pragma once

#include "model/DevAddr.h"
#include "model/VariableTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CRelayOperImple;

// The address allocation of variables: fixed addresses are checked and reserved, then every
// automatic variable gets the first free address from the automatic start of its area. One
// algorithm for the device's own allocation and the build's; the build adds its initial values,
// messages and flag changes through the hooks.
//
// A usage map per area holds one 16-bit word per element word: bit b set means bit b of that word
// is taken by a BOOL, 0xFFFF means the word is taken. The two DV counters belong to the caller:
// the fixed end (after the last word used below the automatic start) and the automatic end
// (after the last word used from the automatic start on).
class CAddrAllocator {
public:
    using Var = CVariableTableBase::Var_UserDB;

    CAddrAllocator(const CRelayOperImple& relay, int& nFixedDvEnd, int& nAutoDvEnd);
    virtual ~CAddrAllocator() = default;
    CAddrAllocator(const CAddrAllocator&) = delete;
    CAddrAllocator& operator=(const CAddrAllocator&) = delete;

    // Fresh, zeroed maps: size x words per element for each area with a range, none otherwise.
    void fnInitMaps();
    // Takes every word of an area (no automatic address is given there).
    void fnBlockArea(int nKind);
    // The counters as before any variable: nothing fixed, nothing automatic.
    void fnResetDvCounters();
    // Fixed words above the automatic start count as automatic ones.
    void fnClampDvCounters();
    bool fnMarkFixed(CVariableTableBase* pTable);
    bool fnAssignAuto(CVariableTableBase* pTable);

    const std::vector<std::uint16_t>& fnGetMap(int nKind) const {
        return m_maps.at(static_cast<size_t>(nKind));
    }
    int fnGetDvAutoStart() const;

protected:
    // Whether the fixed pass takes the variable, and the area whose map it marks.
    virtual bool _fnTakesFixed(const Var& v, int& nKind) const;
    virtual bool _fnTakesAuto(const Var& v) const;
    // Whether an automatic variable gets a bit address.
    virtual bool _fnIsAutoBool(const Var& v) const;
    virtual void _fnReportRange(const Var& v);
    virtual void _fnReportTooSmall(const Var& v, const QString& prefix);
    // After a fixed variable passed its range check and before its words are marked; false
    // stops the pass.
    virtual bool _fnOnFixed(Var& /*v*/, int /*nKind*/) { return true; }
    // After an automatic variable got its address (nBit -1 for a word address).
    virtual void _fnOnAuto(Var& /*v*/, int /*nKind*/, int /*nIndex*/, int /*nBit*/) {}

    const CRelayOperImple& m_relay;

private:
    std::array<std::vector<std::uint16_t>, DEV_AREA_COUNT> m_maps;
    int& m_nFixedDvEnd;
    int& m_nAutoDvEnd;
};

// The allocation areas that hold no variables of their own: SM, T, CU and CD.
bool fnIsAreaSkippedByAllocation(int nKind);
