/*
 * Runs the watch cycle. The user-interface side sets the rows under m_rowsMutex. fnRun reads each
 * row's value as text through the command set, then, under the watch transfer's lock, replaces
 * every request with the new texts and this pass's stamp, and finally calls the notice. fnValueOf
 * and fnFindValue look a row up by the same key; fnReset drops the notice, the rows and the
 * requests.
 */
#include "monitor/WatchCycle.h"

#include "monitor/TransData.h"
#include "monitor/WatchRows.h"

#include "foundation/MsgException.h"
#include "foundation/ToolbarStatus.h"
#include "link/DriveCmdSet.h"
#include "link/ThreadSlot.h"

namespace {

// The key of a row's request: address, type shown, size text and display form.
CMonitorInfoWatch* fnFindRequest(CTransDataWatch& watch, const MonitorItem& item) {
    return watch.fnFind(item.strAddress, WatchRows::fnTypeShown(item), WatchRows::fnSizeText(item),
                        item.nDecimal);
}

} // namespace

CWatchCycle& CWatchCycle::stFnGetInstance() {
    static CWatchCycle cycle;
    return cycle;
}

void CWatchCycle::fnSetRows(std::vector<MonitorItem> rows) {
    std::lock_guard lock(m_rowsMutex);
    m_rows = std::move(rows);
}

std::vector<MonitorItem> CWatchCycle::fnGetRows() {
    std::lock_guard lock(m_rowsMutex);
    return m_rows;
}

// The counter is atomic, so the stamps start at 1 and two passes never share one, even when they
// run on different threads.
std::uint64_t CWatchCycle::stFnNextStamp() {
    static std::atomic<std::uint64_t> s_nStamp{0};
    return ++s_nStamp;
}

void CWatchCycle::fnRun(CDriveCmdSet& cmd) {
    const std::uint64_t stamp = stFnNextStamp();
    // The rows are copied so that the slow drive reads run without holding m_rowsMutex.
    const std::vector<MonitorItem> rows = fnGetRows();
    std::vector<QString> texts;
    texts.reserve(rows.size());
    for (const MonitorItem& item : rows) {
        // Each read of a drive that has stopped answering waits out all its tries: after the
        // first the pass ends, as it does once the editor is offline.
        if (stThreadSlot::stFnEndRequested() || !CToolbarStatus::stFnGetInstance()->fnIsOnline())
            return;
        bool bNoAnswer = false;
        // A row with an empty address still gets an empty text, so texts[i] stays aligned with
        // rows[i].
        texts.push_back(item.strAddress.isEmpty() ? QString()
                                                  : WatchRows::fnReadValueText(cmd, item, &bNoAnswer));
        // Leaving by return or by throw stores nothing, so the watch transfer keeps the previous
        // pass's texts.
        if (bNoAnswer)
            throw CMsgException(cmd.fnGetLastError());
    }
    {
        CTransDataWatch* pWatch = CTransDataWatch::stFnGetInstance();
        std::lock_guard lock(pWatch->fnMutex());
        pWatch->fnClearRequests();
        m_nValuesStamp = stamp;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const MonitorItem& item = rows[i];
            if (item.strAddress.isEmpty())
                continue;
            CMonitorInfoWatch* p = pWatch->fnAddMonitor(item.strAddress, WatchRows::fnTypeShown(item),
                                                        WatchRows::fnSizeText(item), item.nDecimal, texts[i]);
            // fnAddMonitor keeps the value of a request it finds. Without this assignment, two
            // rows with the same key would keep the first row's text; with it, the later row's
            // text wins.
            p->m_strValue = texts[i];
        }
    }
    // The notice runs under m_notifyMutex, so once fnSetNotify returns, the old notice is no
    // longer running and never runs again.
    std::lock_guard lock(m_notifyMutex);
    if (m_notify)
        m_notify();
}

QString CWatchCycle::fnValueOf(const MonitorItem& item) {
    CTransDataWatch* pWatch = CTransDataWatch::stFnGetInstance();
    std::lock_guard lock(pWatch->fnMutex());
    const CMonitorInfoWatch* p = fnFindRequest(*pWatch, item);
    return p ? p->m_strValue : QString();
}

bool CWatchCycle::fnFindValue(const MonitorItem& item, QString& text, std::uint64_t& stamp) {
    CTransDataWatch* pWatch = CTransDataWatch::stFnGetInstance();
    std::lock_guard lock(pWatch->fnMutex());
    const CMonitorInfoWatch* p = fnFindRequest(*pWatch, item);
    if (!p)
        return false;
    text = p->m_strValue;
    // The text and the stamp are read under the same lock that fnRun stores them under, so both
    // come from one pass.
    stamp = m_nValuesStamp;
    return true;
}

void CWatchCycle::fnSetNotify(std::function<void()> notify) {
    std::lock_guard lock(m_notifyMutex);
    m_notify = std::move(notify);
}

void CWatchCycle::fnReset() {
    fnSetNotify({});
    fnSetRows({});
    CTransDataWatch* pWatch = CTransDataWatch::stFnGetInstance();
    std::lock_guard lock(pWatch->fnMutex());
    pWatch->fnClearRequests();
}
