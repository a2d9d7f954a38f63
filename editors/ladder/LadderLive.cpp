#include "editors/ladder/LadderLive.h"

#include <algorithm>

CLadderLiveRegistry& CLadderLiveRegistry::stFnGetInstance() {
    static CLadderLiveRegistry registry;
    return registry;
}

void CLadderLiveRegistry::fnForEachSlot(const std::function<void(CLadderLiveSlot&)>& fn) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (CLadderLiveSlot* slot : m_slots) {
        fn(*slot);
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
