#pragma once

// The live-value registries between the threads that read the drive and the windows that show
// the values.
//
// CTransData, the monitor transfer: views (ladder and text views) open a slot, tell it on the
// user-interface thread which operands they show, and read a snapshot of the values when they
// paint. The monitor reader (MonitorReader.h) runs one cycle at a time on its worker thread:
// under the registry's lock it takes the operands of the active views; it reads them through the
// drive command set without the lock, so that a view that paints never waits for the drive; then,
// under the lock again, it keeps the values and tells each visible active view that new values
// are ready. A view never reaches the drive from a paint.
//
// CTransDataWatch, the watch transfer: the online poller's watch cycle stores one request per
// watch row with its value already formatted; the monitor pane copies the texts.
//
// Look-ups compare the name (or address) of both sides in upper case without surrounding white
// space, so an operand registered in lower case is found again.

#include "foundation/CmdImpl.h"
#include "link/DriveCmdSet.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// One operand a view shows: the device operand and the type it is shown as ("BOOL", "INT",
// "DINT", "REAL48").
struct stMonitorKey {
    QString name;
    QString type;
};

// One monitor request: the operand as registered, its type text and the last value read. A BOOL
// is held in the first byte, INT and DINT as the command set returns them (low word first), a
// REAL48 as a double; a timer or counter read as DINT holds its count as an unsigned 32-bit number.
class CMonitorInfo {
public:
    CMonitorInfo(const QString& name, const QString& type) : m_strName(name), m_strType(type) {}

    QString m_strName;
    QString m_strType;
    alignas(8) std::array<std::uint8_t, 8> m_value{};
    // The value has been read at least once since the request was made.
    bool m_bValid = false;

    bool fnGetBool() const { return m_value[0] != 0; }
    std::int16_t fnGetInt() const;
    std::int32_t fnGetDint() const;
    std::uint32_t fnGetUDint() const;
    double fnGetReal() const;
};

// The values of one view's operands, copied under the registry's lock.
class CMonitorSnapshot {
public:
    // The value of the operand, null when it has not been read (yet).
    const CMonitorInfo* fnFind(const QString& name, const QString& type) const;
    bool fnIsEmpty() const { return m_values.empty(); }
    std::vector<CMonitorInfo> m_values;
};

// The monitor transfer. One process-wide instance (stFnGetInstance); its command provider is the
// online state, whose provider is the current device.
class CTransData : public ICmdImpl {
public:
    // A view slot; 0 is never a slot.
    using ViewId = int;

    CTransData();
    ~CTransData() override;
    CTransData(const CTransData&) = delete;
    CTransData& operator=(const CTransData&) = delete;

    static CTransData* stFnGetInstance();
    // The command set of the provider, or of the current device.
    CDriveCmdSet* fnGetCmdSet() override;

    // --- the request list (the caller holds fnMutex()) ------------------------------------------
    std::mutex& fnMutex() { return m_mutex; }
    // The request of the operand, or null.
    CMonitorInfo* fnFind(const QString& name, const QString& type);
    // The request of the operand, made and appended when there is none.
    CMonitorInfo* fnAddMonitor(const QString& name, const QString& type);
    // Reads every request through the command set, head to tail, the words of all of them fetched
    // in as few block reads as cover them. A failed read of an ordinary operand keeps the old
    // value and goes on; a timer or counter whose type has no reading here, or whose read
    // failed, ends the pass with false (the requests after it keep their values).
    bool fnReadAll();
    void fnClearRequests() { m_requests.clear(); }
    const std::list<CMonitorInfo>& fnGetRequests() const { return m_requests; }

    // --- views (user-interface thread) ----------------------------------------------------------
    // Opens a slot for a view. onValues runs on the monitor thread after each cycle that read the
    // view's operands while it is visible; it must only post (for instance a queued call with the
    // view as context), never wait for the user-interface thread. The new view becomes active.
    ViewId fnOpenView(std::function<void()> onValues);
    // The operands the view shows now (its visible rows).
    void fnSetViewOperands(ViewId id, std::vector<stMonitorKey> operands);
    void fnSetViewVisible(ViewId id, bool bVisible);
    // The view was activated: the two views activated last are the ones the cycle reads.
    void fnActivateView(ViewId id);
    // The views the cycle reads are these, the last two of them that are open (the ladder windows
    // activated last, oldest first); the next activation takes the place of the older one.
    void fnSetActiveViews(const std::vector<ViewId>& views);
    std::array<ViewId, 2> fnGetActiveViews();
    // The view closes: its slot goes under the lock, and once this returns its onValues never
    // runs again.
    void fnCloseView(ViewId id);
    // The last values of the view's operands.
    CMonitorSnapshot fnSnapshot(ViewId id);

    // --- the monitor cycle (monitor thread) ------------------------------------------------------
    // Takes the operands of the active views, reads them all, keeps the values as the request
    // list and the views' values, then tells the visible views. The result of the read. A request
    // that gets no answer from the drive (or whose port fails) ends the cycle there (false, and
    // pNoAnswer gets its failure); so does a monitor reader told to end. Such a cycle keeps nothing: the
    // views keep the values they had.
    bool fnRunCycle(CDriveCmdSet::CFailure* pNoAnswer = nullptr);

    // The values are no longer current (the reader stopped: the monitor went off, or the drive
    // went offline): every view that held values loses them and is told, as after a cycle, so
    // that nothing shows them as live. Views without values are not told.
    void fnDropValues();

    // Upper case without white space at both ends: the form both sides of a look-up take.
    static QString stFnNormalName(const QString& name);

private:
    // Tells the views of ids that their values changed, outside the registry's lock.
    void _fnTellViews(const std::vector<ViewId>& ids);
    static bool fnReadPass(CDriveCmdSet& cmd, std::list<CMonitorInfo>& requests);
    // How a read of a request list ended.
    enum class ERead { Done, Failed, NoAnswer, Ended };
    // Reads the requests through the command set, the words of all of them fetched in as few
    // block reads as cover them (fnReadAll's rules); NoAnswer with the failure in pNoAnswer.
    static ERead fnReadRequests(CDriveCmdSet& cmd, std::list<CMonitorInfo>& requests,
                                CDriveCmdSet::CFailure* pNoAnswer);
    // The request of the operand in the list, appended when there is none.
    static CMonitorInfo* fnAddTo(std::list<CMonitorInfo>& requests, const QString& name, const QString& type);

    struct stView {
        std::function<void()> onValues;
        std::vector<stMonitorKey> operands;
        bool bVisible = true;
        // The values of the view's operands after the last cycle that read them.
        std::vector<CMonitorInfo> values;
    };

    std::mutex m_mutex;
    std::list<CMonitorInfo> m_requests;
    std::map<ViewId, stView> m_views;
    ViewId m_nextId = 1;
    std::array<ViewId, 2> m_active{};
    int m_activeToggle = 1;
    // Held while views are told of new values, and by fnCloseView: no notice reaches a closed view.
    std::mutex m_notifyMutex;
};

// A view's slot in the process-wide monitor transfer for the view's lifetime: a member of the
// view, made when it opens (with the notice that posts it a repaint) and gone when it closes.
class CMonitorViewSlot {
public:
    explicit CMonitorViewSlot(std::function<void()> onValues,
                              CTransData* pRegistry = CTransData::stFnGetInstance())
        : m_pRegistry(pRegistry), m_id(pRegistry->fnOpenView(std::move(onValues))) {}
    ~CMonitorViewSlot() { m_pRegistry->fnCloseView(m_id); }
    CMonitorViewSlot(const CMonitorViewSlot&) = delete;
    CMonitorViewSlot& operator=(const CMonitorViewSlot&) = delete;

    void fnSetOperands(std::vector<stMonitorKey> operands) {
        m_pRegistry->fnSetViewOperands(m_id, std::move(operands));
    }
    void fnSetVisible(bool bVisible) { m_pRegistry->fnSetViewVisible(m_id, bVisible); }
    void fnActivate() { m_pRegistry->fnActivateView(m_id); }
    CTransData::ViewId fnGetId() const { return m_id; }
    CMonitorSnapshot fnSnapshot() const { return m_pRegistry->fnSnapshot(m_id); }

private:
    CTransData* m_pRegistry;
    CTransData::ViewId m_id;
};

// One watch request: a row of the monitor pane with its value as text.
class CMonitorInfoWatch {
public:
    CMonitorInfoWatch(const QString& address, const QString& type, const QString& location, int display,
                      const QString& value)
        : m_strAddress(address), m_strType(type), m_strLocation(location), m_strValue(value),
          m_nDisplay(display) {}

    QString m_strAddress;
    QString m_strType;
    QString m_strLocation;
    QString m_strValue;
    // 1 decimal, 0 hexadecimal.
    int m_nDisplay;
};

// The watch transfer. The caller holds fnMutex() around every use.
class CTransDataWatch : public ICmdImpl {
public:
    static CTransDataWatch* stFnGetInstance();

    std::mutex& fnMutex() { return m_mutex; }
    CMonitorInfoWatch* fnFind(const QString& address, const QString& type, const QString& location,
                              int display);
    // The request of that row (found, or new with the value text); an existing request keeps its value.
    CMonitorInfoWatch* fnAddMonitor(const QString& address, const QString& type, const QString& location,
                                    int display, const QString& value);
    // Deletes the request; false when it is not in the list.
    bool fnRemove(const CMonitorInfoWatch* pInfo);
    void fnClearRequests() { m_requests.clear(); }
    const std::list<CMonitorInfoWatch>& fnGetRequests() const { return m_requests; }

private:
    std::list<CMonitorInfoWatch> m_requests;
    std::mutex m_mutex;
};
