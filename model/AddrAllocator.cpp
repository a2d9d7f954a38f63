/*
 * Reserves fixed device addresses and hands out automatic ones, using one usage map per area.
 * fnInitMaps sizes and zeroes the maps, and fnBlockArea can then fill one. fnMarkFixed checks and
 * marks each fixed address, and fnAssignAuto must run after it so automatic addresses avoid the
 * fixed ones. Both passes update the caller's DV counters through references, call the virtual
 * hooks and reports, and stop at the first failure.
 */
#include "model/AddrAllocator.h"

#include "foundation/UiServices.h"
#include "foundation/UiText.h"
#include "foundation/UtilFunc.h"
#include "model/DataType.h"
#include "model/RelayOper.h"

#include <algorithm>

namespace {
const QString kBool = QStringLiteral("BOOL");
} // namespace

bool fnIsAreaSkippedByAllocation(int nKind) {
    return nKind == DEV_AREA_SM || nKind == DEV_AREA_T || nKind == DEV_AREA_CU || nKind == DEV_AREA_CD;
}

// Only references are kept, so the relay object and both counters must outlive the allocator, and
// every counter update is seen by the caller at once.
CAddrAllocator::CAddrAllocator(const CRelayOperImple& relay, int& nFixedDvEnd, int& nAutoDvEnd)
    : m_relay(relay), m_nFixedDvEnd(nFixedDvEnd), m_nAutoDvEnd(nAutoDvEnd) {}

int CAddrAllocator::fnGetDvAutoStart() const {
    const CRelayInfo* dv = m_relay.fnGetRelayInfo(DEV_AREA_DV);
    return dv ? dv->m_nAutoAllocStart : 0;
}

void CAddrAllocator::fnInitMaps() {
    for (int k = 0; k < DEV_AREA_COUNT; ++k) {
        std::vector<std::uint16_t>& map = m_maps[static_cast<size_t>(k)];
        map.clear();
        const CRelayInfo* area = m_relay.fnGetRelayInfo(k);
        if (!area)
            continue;
        // Map length is size times words per element, with at least one word per element: size 100
        // with 2 words per element gives 200 entries. An area without info or with size 0 keeps an
        // empty map, so every index check against its size fails there.
        if (const int size = area->fnGetSize(); size > 0)
            map.assign(static_cast<size_t>(size) * static_cast<size_t>(std::max(1, area->m_nWordsPerIndex)),
                       0);
    }
}

// at() throws for a kind outside the array; with every word 0xFFFF the automatic pass finds
// nothing free in the area.
void CAddrAllocator::fnBlockArea(int nKind) {
    std::vector<std::uint16_t>& map = m_maps.at(static_cast<size_t>(nKind));
    std::fill(map.begin(), map.end(), 0xFFFF);
}

void CAddrAllocator::fnResetDvCounters() {
    m_nFixedDvEnd = 0;
    m_nAutoDvEnd = fnGetDvAutoStart();
}

// Example: automatic start 100, fixed end 120 and automatic end 110 give automatic end 120 and
// fixed end 100. A fixed end at or below the start changes nothing.
void CAddrAllocator::fnClampDvCounters() {
    const int start = fnGetDvAutoStart();
    const int oldFixed = m_nFixedDvEnd;
    if (oldFixed > start) {
        m_nAutoDvEnd = std::max(m_nAutoDvEnd, oldFixed);
        m_nFixedDvEnd = start;
    }
}

bool CAddrAllocator::_fnTakesFixed(const Var& v, int& nKind) const {
    if (v.bAutoAddr || v.strAddress.isEmpty())
        return false;
    nKind = fnParseDevAddr(v.strAddress.toUpper()).nKind;
    return !fnIsAreaSkippedByAllocation(nKind);
}

bool CAddrAllocator::_fnTakesAuto(const Var& v) const {
    return v.bAutoAddr && v.nClass != CVarType::VT_VAR_INPUT && v.nClass != CVarType::VT_VAR_OUTPUT &&
           v.nClass != CVarType::VT_VAR_IN_OUT && !fnIsAreaSkippedByAllocation(v.nArea);
}

bool CAddrAllocator::_fnIsAutoBool(const Var& v) const {
    return fnGetBaseType(v.strType) == kBool;
}

void CAddrAllocator::_fnReportRange(const Var& /*v*/) {
    fnGetUiServices()->fnMessageBox(fnUiString(62084, "Address range is error!"));
}

void CAddrAllocator::_fnReportTooSmall(const Var& v, const QString& prefix) {
    fnGetUiServices()->fnMessageBox(
        fnUiString(62099, "[%1]%2 range is too small!").arg(v.fnGetName(), prefix));
}

bool CAddrAllocator::fnMarkFixed(CVariableTableBase* pTable) {
    if (!pTable)
        return true;
    const int dvStart = fnGetDvAutoStart();
    for (Var* p : pTable->fnGetList()) {
        int nKind = -1;
        if (!_fnTakesFixed(*p, nKind))
            continue;
        const stDevAddr a = fnParseDevAddr(p->strAddress.toUpper());
        // Any failed check reports and stops the pass; variables marked before stay marked in the
        // maps.
        if (a.nKind < 0 || a.nIndex < 0 || a.nBit > 15 || nKind < 0 || nKind >= DEV_AREA_COUNT ||
            !m_relay.fnIsVarInArea(p->strAddress, p->strType)) {
            _fnReportRange(*p);
            return false;
        }
        const int n = p->strType == kBool ? 1 : fnGetTypeSizeInWords(p->strType);
        if (!_fnOnFixed(*p, nKind))
            return false;
        std::vector<std::uint16_t>& map = m_maps[static_cast<size_t>(nKind)];
        const int mapSize = static_cast<int>(map.size());
        // A word address takes n whole words, cut at the map's end: a DINT at index 10 sets words
        // 10 and 11 to 0xFFFF. A bit address sets only its bit and is ignored past the map.
        if (a.nBit == -1) {
            for (int w = a.nIndex; w < a.nIndex + n && w < mapSize; ++w)
                map[static_cast<size_t>(w)] = 0xFFFF;
        } else if (a.nIndex < mapSize) {
            map[static_cast<size_t>(a.nIndex)] |= static_cast<std::uint16_t>(1u << a.nBit);
        }
        // Example with automatic start 100: a DINT at 98 ends at 100 with last word 99, so the
        // fixed end becomes at least 100; an INT at 100 sets the automatic end to 101.
        if (nKind == DEV_AREA_DV) {
            const int end = a.nIndex + n;
            if (end - 1 >= dvStart)
                m_nAutoDvEnd = end;
            else
                m_nFixedDvEnd = std::max(m_nFixedDvEnd, end);
        }
    }
    return true;
}

bool CAddrAllocator::fnAssignAuto(CVariableTableBase* pTable) {
    if (!pTable)
        return true;
    for (Var* p : pTable->fnGetList()) {
        if (!_fnTakesAuto(*p))
            continue;
        const CRelayInfo* area =
            p->nArea >= 0 && p->nArea < DEV_AREA_COUNT ? m_relay.fnGetRelayInfo(p->nArea) : nullptr;
        if (!area) {
            // A variable without an area can get no address.
            _fnReportTooSmall(*p, QString());
            return false;
        }
        const QString prefix = fnGetAreaPrefixText(p->nArea);
        std::vector<std::uint16_t>& map = m_maps[static_cast<size_t>(p->nArea)];
        const int size = static_cast<int>(map.size());
        const int start = std::max(0, area->m_nAutoAllocStart);
        if (_fnIsAutoBool(*p)) {
            // Any word with a clear bit qualifies, so BOOLs fill partly used words before new
            // ones; words held by word variables are 0xFFFF and skipped.
            int word = start;
            while (word < size && map[static_cast<size_t>(word)] == 0xFFFF)
                ++word;
            if (word >= size) {
                // No free bit is left: said as for a full word area.
                _fnReportTooSmall(*p, prefix);
                return false;
            }
            // The word is not 0xFFFF, so the bit search ends at its lowest clear bit: used 0x0007
            // gives bit 3, and the address is the prefix, the word, a dot and 3.
            const std::uint16_t used = map[static_cast<size_t>(word)];
            int bit = 0;
            while (used & (1u << bit))
                ++bit;
            p->strAddress = QStringLiteral("%1%2.%3").arg(prefix).arg(word).arg(bit);
            map[static_cast<size_t>(word)] = static_cast<std::uint16_t>(used | (1u << bit));
            if (p->nArea == DEV_AREA_DV)
                m_nAutoDvEnd = std::max(m_nAutoDvEnd, word + 1);
            _fnOnAuto(*p, p->nArea, word, bit);
            continue;
        }
        // A word variable needs n consecutive words that are all zero, so a word holding even one
        // BOOL bit is not free. Class types start only at even indexes. When n exceeds the map
        // size, lastStart is below start and nothing is found.
        const int n = fnGetTypeSizeInWords(p->strType);
        const int lastStart = size - n;
        const bool bEven = fnIsClassType(p->strType);
        int found = -1;
        for (int s = start; s <= lastStart && found < 0; ++s) {
            if (bEven && (s & 1))
                continue;
            if (std::all_of(map.begin() + s, map.begin() + s + n, [](std::uint16_t w) { return w == 0; }))
                found = s;
        }
        if (found < 0) {
            _fnReportTooSmall(*p, prefix);
            return false;
        }
        p->strAddress = prefix + QString::number(found);
        std::fill(map.begin() + found, map.begin() + found + n, 0xFFFF);
        if (p->nArea == DEV_AREA_DV)
            m_nAutoDvEnd = std::max(m_nAutoDvEnd, found + n);
        _fnOnAuto(*p, p->nArea, found, -1);
    }
    return true;
}
