/*
 * Keeps monitored operands and their last values, and reads them from the drive in cycles. Views
 * register a callback and an operand list. fnRunCycle collects the operands of the up to two
 * active views without duplicates and reads them through a block-reading link, first in a noting
 * pass and then in a pass served from the fetched blocks; it then rebuilds each active view's
 * values and tells the visible ones. m_mutex guards views, active slots and requests but is not
 * held while the drive is read or a callback runs, and m_notifyMutex orders notices against
 * fnCloseView. CTransDataWatch separately holds the watch rows, keyed on address, type, location
 * and display.
 */
#include "monitor/TransData.h"

#include "monitor/BlockRead.h"
#include "monitor/MonitorReader.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"
#include "model/DevAddr.h"

#include <algorithm>
#include <cstring>

namespace {

// A getter reinterprets the first sizeof(T) of the 8 raw bytes.
template <typename T> T fnValueAs(const std::array<std::uint8_t, 8>& v) {
    T t{};
    std::memcpy(&t, v.data(), sizeof(T));
    return t;
}

// All 8 bytes are cleared first, so a one-byte BOOL read back through a wider getter carries no
// leftovers of an earlier value.
template <typename T> void fnStore(std::array<std::uint8_t, 8>& v, T t) {
    v.fill(0);
    std::memcpy(v.data(), &t, sizeof(T));
}

// The type must match exactly, the name only after trimming and upper-casing: " t5 " and "T5" are
// one operand, while T5 as BOOL and T5 as DINT are two.
bool fnSameKey(const CMonitorInfo& info, const QString& normalName, const QString& type) {
    return info.m_strType == type && CTransData::stFnNormalName(info.m_strName) == normalName;
}

} // namespace

std::int16_t CMonitorInfo::fnGetInt() const {
    return fnValueAs<std::int16_t>(m_value);
}
std::int32_t CMonitorInfo::fnGetDint() const {
    return fnValueAs<std::int32_t>(m_value);
}
std::uint32_t CMonitorInfo::fnGetUDint() const {
    return fnValueAs<std::uint32_t>(m_value);
}
double CMonitorInfo::fnGetReal() const {
    return fnValueAs<double>(m_value);
}

// Only the first match counts; an entry whose read never succeeded gives null, just like a missing
// one.
const CMonitorInfo* CMonitorSnapshot::fnFind(const QString& name, const QString& type) const {
    const QString key = CTransData::stFnNormalName(name);
    for (const CMonitorInfo& info : m_values)
        if (fnSameKey(info, key, type))
            return info.m_bValid ? &info : nullptr;
    return nullptr;
}

// --- CTransData ------------------------------------------------------------------------------------

CTransData::CTransData() = default;

CTransData::~CTransData() {
    // No cycle may run on a registry that goes away.
    CMonitorReader::stFnStopFor(this);
}

CDriveCmdSet* CTransData::fnGetCmdSet() {
    // Without a provider of its own the chain ends at the current device through the online
    // state, which every device binds.
    return m_pProvider ? ICmdImpl::fnGetCmdSet() : CToolbarStatus::stFnGetInstance()->fnGetCmdSet();
}

CTransData* CTransData::stFnGetInstance() {
    // Created on the first call and owned by the core context's type-erased pointer; the
    // static_cast relies on that slot holding the CTransData made here.
    std::shared_ptr<void>& p = fnGetCoreContext().pMonitorTransfer;
    if (!p)
        p = std::make_shared<CTransData>();
    return static_cast<CTransData*>(p.get());
}

QString CTransData::stFnNormalName(const QString& name) {
    return name.trimmed().toUpper();
}

// Searches m_requests, filled by the last cycle or by fnAddMonitor; an entry is returned whether
// or not it was read.
CMonitorInfo* CTransData::fnFind(const QString& name, const QString& type) {
    const QString key = stFnNormalName(name);
    for (CMonitorInfo& info : m_requests)
        if (fnSameKey(info, key, type))
            return &info;
    return nullptr;
}

CMonitorInfo* CTransData::fnAddTo(std::list<CMonitorInfo>& requests, const QString& name,
                                  const QString& type) {
    const QString key = stFnNormalName(name);
    for (CMonitorInfo& info : requests)
        if (fnSameKey(info, key, type))
            return &info;
    // std::list keeps each entry's address while others are added, so the pointer stays usable
    // until the entry is erased or the list is replaced (fnRunCycle and fnDropValues replace or
    // clear m_requests).
    return &requests.emplace_back(name, type);
}

CMonitorInfo* CTransData::fnAddMonitor(const QString& name, const QString& type) {
    return fnAddTo(m_requests, name, type);
}

bool CTransData::fnReadAll() {
    CDriveCmdSet* pCmd = fnGetCmdSet();
    // Without a command set, only an empty request list counts as read.
    if (!pCmd)
        return m_requests.empty();
    return fnReadRequests(*pCmd, m_requests, nullptr) == ERead::Done;
}

CTransData::ERead CTransData::fnReadRequests(CDriveCmdSet& cmd, std::list<CMonitorInfo>& requests,
                                             CDriveCmdSet::CFailure* pNoAnswer) {
    // The requests are read twice through a command set of the cycle's own: once to learn which
    // words they need, then from those words, fetched in blocks.
    CBlockReadLink blocks(cmd.fnGetLink());
    // planned copies cmd's device, station and PLC settings but talks to blocks, which wraps cmd's
    // link, so its reads go through the block link.
    CDriveCmdSet planned;
    planned.fnSetLink(&blocks);
    planned.fnSetDevInfo(cmd.fnGetDevInfo());
    planned.fnSetStationSource(cmd.fnGetStationSource());
    planned.fnSetPlcInfo(cmd.fnGetPlcInfo());
    // The noting pass runs on a copy, so whatever values it produces never reach the caller's
    // requests.
    std::list<CMonitorInfo> noted = requests;
    blocks.fnStartNoting();
    fnReadPass(planned, noted);
    IDriveStationSource* pStation = cmd.fnGetStationSource();
    // Station 1 is used when cmd has no station source.
    blocks.fnFetch(pStation ? pStation->fnGetStationNo() : 1);
    // A fetch without an answer ends the cycle before the second pass; the failure tells whether
    // the request went unanswered or the port failed.
    if (blocks.fnGotNoAnswer()) {
        if (pNoAnswer)
            *pNoAnswer = CDriveCmdSet::CFailure{blocks.fnGetLastError(),
                                                blocks.fnNoAnswerKind() == IModbusMaster::kUnanswered,
                                                blocks.fnNoAnswerKind() == IModbusMaster::kPortFailed};
        return ERead::NoAnswer;
    }
    if (stThreadSlot::stFnEndRequested())
        return ERead::Ended;
    // Second pass: the same reads, now served from the fetched blocks into the caller's requests;
    // false from it gives Failed.
    return fnReadPass(planned, requests) ? ERead::Done : ERead::Failed;
}

bool CTransData::fnReadPass(CDriveCmdSet& cmd, std::list<CMonitorInfo>& requests) {
    for (CMonitorInfo& info : requests) {
        // Timer (T) and counter (CU, CD) operands are read as two raw words; every other operand
        // is one typed read.
        const QString area = fnGetAreaPrefixText(fnParseDevAddr(info.m_strName).nKind);
        const bool bTimer = area == QLatin1String("T");
        if (!bTimer && area != QLatin1String("CU") && area != QLatin1String("CD")) {
            // Read into a copy: a failed read keeps the previous value and validity, and the pass
            // goes on with the next operand.
            alignas(8) std::array<std::uint8_t, 8> value = info.m_value;
            if (cmd.fnReadDevValue(info.m_strName, nullptr, info.m_strType, value.data(), 1)) {
                info.m_value = value;
                info.m_bValid = true;
            }
            continue;
        }
        // A timer or counter operand stands for its contact (bit 15 of the second word) and its
        // count (the first word; a timer's bit 15 is its running mark).
        if (info.m_strType == QLatin1String("BOOL") || info.m_strType == QLatin1String("DINT")) {
            std::uint16_t raw[2] = {0, 0};
            if (!cmd.fnReadDevValue(info.m_strName, raw, QString(), nullptr, 2))
                return false;
            if (info.m_strType == QLatin1String("BOOL")) {
                fnStore<std::uint8_t>(info.m_value, static_cast<std::uint8_t>((raw[1] >> 15) & 1));
            } else {
                // The timer's running bit is masked off and the counter's word kept whole: raw[0]
                // 0x8005 gives 5 for a timer and 32773 for a counter.
                const std::uint16_t count = bTimer ? static_cast<std::uint16_t>(raw[0] & 0x7FFF) : raw[0];
                fnStore<std::uint32_t>(info.m_value, count);
            }
            info.m_bValid = true;
        } else if (info.m_strType == QLatin1String("REAL48")) {
            double d = 0;
            if (!cmd.fnReadDevValue(info.m_strName, nullptr, info.m_strType, &d, 1))
                return false;
            fnStore<double>(info.m_value, d);
            info.m_bValid = true;
        } else {
            // Any other type on a timer or counter fails the whole pass and leaves the later
            // operands unread.
            return false;
        }
    }
    return true;
}

CTransData::ViewId CTransData::fnOpenView(std::function<void()> onValues) {
    ViewId id = 0;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        id = m_nextId++;
        m_views[id].onValues = std::move(onValues);
    }
    // Activated after the lock is released, because fnActivateView takes m_mutex itself and a
    // std::mutex cannot be locked twice by one thread.
    fnActivateView(id);
    return id;
}

void CTransData::fnSetViewOperands(ViewId id, std::vector<stMonitorKey> operands) {
    std::lock_guard<std::mutex> g(m_mutex);
    auto it = m_views.find(id);
    if (it != m_views.end())
        it->second.operands = std::move(operands);
}

void CTransData::fnSetViewVisible(ViewId id, bool bVisible) {
    std::lock_guard<std::mutex> g(m_mutex);
    auto it = m_views.find(id);
    if (it != m_views.end())
        it->second.bVisible = bVisible;
}

void CTransData::fnActivateView(ViewId id) {
    std::lock_guard<std::mutex> g(m_mutex);
    // Unknown ids and views already in a slot change nothing, so activating an active view does
    // not move it.
    if (!m_views.count(id) || m_active[0] == id || m_active[1] == id)
        return;
    // The slots take turns, so the two views activated last are the ones read.
    if (m_activeToggle == 1) {
        // With toggle 1, view A goes into slot 0 and B into slot 1; C then replaces A in slot 0,
        // the older of the two.
        m_active[0] = id;
        m_activeToggle = 2;
    } else {
        m_active[1] = id;
        m_activeToggle = 1;
    }
}

void CTransData::fnSetActiveViews(const std::vector<ViewId>& views) {
    std::lock_guard<std::mutex> g(m_mutex);
    std::vector<ViewId> open;
    for (ViewId id : views)
        if (id != 0 && m_views.count(id) && std::find(open.begin(), open.end(), id) == open.end())
            open.push_back(id);
    // Ids 0, unknown ids and repeats are dropped first, then only the last two are kept: [3, 5, 7]
    // becomes {5, 7}.
    if (open.size() > 2)
        open.erase(open.begin(), open.end() - 2);
    // A missing entry leaves 0 in its slot, which fnRunCycle passes by.
    m_active = {open.size() > 0 ? open[0] : 0, open.size() > 1 ? open[1] : 0};
    // The older of the two is the one the next activation replaces.
    m_activeToggle = 1;
}

std::array<CTransData::ViewId, 2> CTransData::fnGetActiveViews() {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_active;
}

void CTransData::fnCloseView(ViewId id) {
    // The notice lock comes before m_mutex, the same order as in _fnTellViews, so closing waits
    // for a notice round in progress; afterwards the view's callback is no longer called.
    std::lock_guard<std::mutex> n(m_notifyMutex);
    std::lock_guard<std::mutex> g(m_mutex);
    m_views.erase(id);
    for (ViewId& a : m_active)
        if (a == id)
            a = 0;
}

// A copy taken under the lock; an unknown id gives an empty snapshot.
CMonitorSnapshot CTransData::fnSnapshot(ViewId id) {
    CMonitorSnapshot snap;
    std::lock_guard<std::mutex> g(m_mutex);
    auto it = m_views.find(id);
    if (it != m_views.end())
        snap.m_values = it->second.values;
    return snap;
}

bool CTransData::fnRunCycle(CDriveCmdSet::CFailure* pNoAnswer) {
    // The operands of the active views, taken under the lock; read without it.
    std::list<CMonitorInfo> requests;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        for (ViewId id : m_active) {
            auto it = m_views.find(id);
            if (id == 0 || it == m_views.end())
                continue;
            for (const stMonitorKey& k : it->second.operands)
                fnAddTo(requests, k.name, k.type);
        }
    }
    // The drive is read without m_mutex, so views can be opened, changed and read meanwhile; the
    // operands were copied above.
    CDriveCmdSet* pCmd = fnGetCmdSet();
    const ERead read =
        pCmd ? fnReadRequests(*pCmd, requests, pNoAnswer) : (requests.empty() ? ERead::Done : ERead::Failed);
    // No answer, or an ended reader, stores nothing. A Failed read still stores the values read so
    // far and tells the views, but returns false.
    if (read == ERead::NoAnswer || read == ERead::Ended)
        return false;
    std::vector<ViewId> toTell;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // A reader told to end meanwhile keeps nothing: the values may have been dropped as no
        // longer current (fnDropValues), and must not come back.
        if (stThreadSlot::stFnEndRequested())
            return false;
        // m_requests becomes this cycle's set, so fnFind below, and later calls, see only the
        // active views' operands.
        m_requests = std::move(requests);
        for (ViewId id : m_active) {
            auto it = m_views.find(id);
            if (id == 0 || it == m_views.end())
                continue;
            stView& v = it->second;
            // Values are rebuilt in operand order; entries never read come along with m_bValid
            // false, and CMonitorSnapshot::fnFind hides them.
            v.values.clear();
            v.values.reserve(v.operands.size());
            for (const stMonitorKey& k : v.operands)
                if (const CMonitorInfo* p = fnFind(k.name, k.type))
                    v.values.push_back(*p);
            // Hidden views get their values but no notice.
            if (v.bVisible && v.onValues)
                toTell.push_back(id);
        }
    }
    // The callbacks run outside m_mutex, so they may call fnSnapshot.
    _fnTellViews(toTell);
    return read == ERead::Done;
}

void CTransData::_fnTellViews(const std::vector<ViewId>& ids) {
    // One notice at a time; a view closed since it was listed is passed by.
    std::lock_guard<std::mutex> n(m_notifyMutex);
    for (ViewId id : ids) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            auto it = m_views.find(id);
            if (it == m_views.end())
                continue;
            // The callback is copied under the lock and called after the lock is released.
            call = it->second.onValues;
        }
        call();
    }
}

void CTransData::fnDropValues() {
    std::vector<ViewId> toTell;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_requests.clear();
        // Every view is cleared, not only the active ones; only views that had values and have a
        // callback are told, visible or not.
        for (auto& [id, v] : m_views) {
            if (v.values.empty())
                continue;
            v.values.clear();
            if (v.onValues)
                toTell.push_back(id);
        }
    }
    _fnTellViews(toTell);
}

// --- CTransDataWatch -------------------------------------------------------------------------------

CTransDataWatch* CTransDataWatch::stFnGetInstance() {
    std::shared_ptr<void>& p = fnGetCoreContext().pMonitorWatch;
    if (!p)
        p = std::make_shared<CTransDataWatch>();
    return static_cast<CTransDataWatch*>(p.get());
}

CMonitorInfoWatch* CTransDataWatch::fnFind(const QString& address, const QString& type,
                                           const QString& location, int display) {
    // A row is one address, trimmed and upper-cased, with an exact type, location and display; the
    // same address with another display is another row.
    const QString key = CTransData::stFnNormalName(address);
    for (CMonitorInfoWatch& info : m_requests)
        if (info.m_strType == type && info.m_strLocation == location && info.m_nDisplay == display &&
            CTransData::stFnNormalName(info.m_strAddress) == key)
            return &info;
    return nullptr;
}

CMonitorInfoWatch* CTransDataWatch::fnAddMonitor(const QString& address, const QString& type,
                                                 const QString& location, int display, const QString& value) {
    // An existing row is returned as it is; the value given is used only for a new row.
    if (CMonitorInfoWatch* p = fnFind(address, type, location, display))
        return p;
    return &m_requests.emplace_back(address, type, location, display, value);
}

bool CTransDataWatch::fnRemove(const CMonitorInfoWatch* pInfo) {
    // Rows are matched by address in memory, not by content; false when the row is not in the
    // list, and after a true return the pointer no longer refers to a row.
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it)
        if (&*it == pInfo) {
            m_requests.erase(it);
            return true;
        }
    return false;
}
