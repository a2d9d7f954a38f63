#pragma once

#include "editors/ladder/LadderElementEdit.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class CLadderLiveSlot;
class CMonitorSnapshot;

// The monitor's values of a view's devices as the painters read them, by fnLadderLiveKey: a BOOL
// 0 or 1, an INT or DINT as its number, a REAL48 as its three words (the first in the low bits).
// Devices the monitor has not read yet are left out.
std::map<QString, int64_t> fnLadderLiveValues(const CMonitorSnapshot& snap,
                                              const std::vector<STLadderMonitorKey>& keys);

// How live values travel from the monitor reader to the open ladder views. One lock guards every
// view's slot: the reader stores values under it, a view copies them under it before it paints
// (painting never reads the drive), and a closing view leaves the registry and its values are
// cleared under it, so the reader never reaches a view that is gone and the user-interface thread
// never waits on the link.
class CLadderLiveRegistry {
public:
    static CLadderLiveRegistry& stFnGetInstance();

    // The monitor reader's pass: holding the lock, the function sees every open view's slot (it
    // reads what the slot wants and stores what it read); each slot is then told of the change.
    void fnForEachSlot(const std::function<void(CLadderLiveSlot&)>& fn);
    int fnGetSlotCount() const;

private:
    friend class CLadderLiveSlot;
    mutable std::mutex m_lock;
    std::vector<CLadderLiveSlot*> m_slots;
};

// The live values of one view: the keys its last paint looked up (fnLadderLiveKey texts) and the
// values the monitor stored for them.
class CLadderLiveSlot {
public:
    explicit CLadderLiveSlot(CLadderLiveRegistry& registry = CLadderLiveRegistry::stFnGetInstance());
    ~CLadderLiveSlot();
    CLadderLiveSlot(const CLadderLiveSlot&) = delete;
    CLadderLiveSlot& operator=(const CLadderLiveSlot&) = delete;

    // Leaves the registry; the values and the wanted keys are cleared under the lock. After this
    // the monitor reader no longer sees the slot.
    void fnClose();
    bool fnIsOpen() const;

    // --- the view (user-interface thread) --------------------------------------------------
    std::map<QString, int64_t> fnCopyValues() const;
    // Replaces the values (the monitor's snapshot taken on the view's thread).
    void fnSetValues(std::map<QString, int64_t> values);
    void fnSetWanted(std::set<QString> keys);
    // Called by the reader's pass (lock held, reader's thread) after it stored values: the view
    // schedules a repaint on its own thread; it must not wait on anything here.
    void fnSetChangedHandler(std::function<void()> handler);

    // --- the monitor reader (inside fnForEachSlot, lock held) ------------------------------
    const std::set<QString>& fnGetWanted() const { return m_wanted; }
    void fnStore(const QString& key, int64_t value) { m_values[key] = value; }
    void fnClearValues() { m_values.clear(); }

private:
    friend class CLadderLiveRegistry;
    CLadderLiveRegistry& m_registry;
    bool m_bOpen = true;
    std::set<QString> m_wanted;
    std::map<QString, int64_t> m_values;
    std::function<void()> m_changed;
};
