/*
 * Passes live monitor values to the ladder views through a process-wide registry of slots that
 * share a single mutex. Each slot adds itself to the registry when constructed and removes itself
 * on fnClose or destruction. A producer walks the open slots with fnForEachSlot, for example
 * storing maps built by fnLadderLiveValues; each slot's changed handler runs right after its
 * callback. A view copies the values out for painting and hands back the keys its painters looked
 * up.
 */
#include "editors/ladder/LadderLive.h"

#include "editors/ladder/LadderLayout.h"
#include "foundation/UtilFunc.h"
#include "monitor/TransData.h"

#include <algorithm>

CLadderLiveRegistry& CLadderLiveRegistry::stFnGetInstance() {
    // A function-local static, created on the first call and shared by every caller.
    static CLadderLiveRegistry registry;
    return registry;
}

void CLadderLiveRegistry::fnForEachSlot(const std::function<void(CLadderLiveSlot&)>& fn) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (CLadderLiveSlot* slot : m_slots) {
        fn(*slot);
        // The handler runs while the registry lock is held. Because std::mutex is not recursive,
        // the handler must not call any slot or registry method that locks it.
        if (slot->m_changed)
            slot->m_changed();
    }
}

int CLadderLiveRegistry::fnGetSlotCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_slots.size());
}

CLadderLiveSlot::CLadderLiveSlot(CLadderLiveRegistry& registry) : m_registry(registry) {
    std::lock_guard<std::mutex> lock(m_registry.m_lock);
    m_registry.m_slots.push_back(this);
}

CLadderLiveSlot::~CLadderLiveSlot() {
    fnClose();
}

void CLadderLiveSlot::fnClose() {
    std::lock_guard<std::mutex> lock(m_registry.m_lock);
    // A second close does nothing, so destroying a slot after an explicit close is harmless.
    if (!m_bOpen)
        return;
    m_bOpen = false;
    auto& open = m_registry.m_slots;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    m_values.clear();
    m_wanted.clear();
    m_changed = nullptr;
}

bool CLadderLiveSlot::fnIsOpen() const {
    std::lock_guard<std::mutex> lock(m_registry.m_lock);
    return m_bOpen;
}

std::map<QString, int64_t> CLadderLiveSlot::fnCopyValues() const {
    std::lock_guard<std::mutex> lock(m_registry.m_lock);
    // A copy is returned so that painting can read the values without holding the lock.
    return m_values;
}

void CLadderLiveSlot::fnSetWanted(std::set<QString> keys) {
    std::lock_guard<std::mutex> lock(m_registry.m_lock);
    if (m_bOpen)
        m_wanted = std::move(keys);
}

void CLadderLiveSlot::fnSetChangedHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(m_registry.m_lock);
    if (m_bOpen)
        m_changed = std::move(handler);
}

void CLadderLiveSlot::fnSetValues(std::map<QString, int64_t> values) {
    std::lock_guard<std::mutex> lock(m_registry.m_lock);
    if (m_bOpen)
        m_values = std::move(values);
}

std::map<QString, int64_t> fnLadderLiveValues(const CMonitorSnapshot& snap,
                                              const std::vector<STLadderMonitorKey>& keys) {
    std::map<QString, int64_t> out;
    for (const STLadderMonitorKey& k : keys) {
        const CMonitorInfo* v = snap.fnFind(k.strName, k.strType);
        // Keys absent from the snapshot are left out, so fnLadderLiveFind returns null for them.
        if (!v)
            continue;
        int64_t value = 0;
        if (k.strType == QLatin1String("BOOL")) {
            value = v->fnGetBool() ? 1 : 0;
        } else if (k.strType == QLatin1String("INT")) {
            value = v->fnGetInt();
        } else if (k.strType == QLatin1String("DINT")) {
            value = v->fnGetDint();
        } else if (k.strType == QLatin1String("REAL48")) {
            const REAL48 r = fnDoubleToReal48(v->fnGetReal());
            // The three 16-bit words are packed with the first word in the low bits, as the paint
            // state expects for "REAL48".
            value = static_cast<int64_t>(r.w[0]) | (static_cast<int64_t>(r.w[1]) << 16) |
                    (static_cast<int64_t>(r.w[2]) << 32);
        } else {
            // A key with any other type is skipped and gets no entry.
            continue;
        }
        out[fnLadderLiveKey(k.strName, k.strType)] = value;
    }
    return out;
}
