#pragma once

// The watch cycle of the online poller: the monitor pane hands over the rows it shows, the
// poller reads them on its thread and keeps each value as text in the watch transfer
// (CTransDataWatch), and the pane copies the texts when it is told. The rows are copied under a
// lock and read without it, so a pane that deletes rows never waits for the drive; a request is
// found again only by its row's values, so no request points at a removed row. Each read of the
// rows (a cycle, the pane's refresh) takes a stamp as it starts, so that a value read earlier is
// never shown over one read later.

#include "model/WatchList.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class CDriveCmdSet;

class CWatchCycle {
public:
    static CWatchCycle& stFnGetInstance();

    // User-interface thread: the rows visible in the pane now.
    void fnSetRows(std::vector<MonitorItem> rows);
    std::vector<MonitorItem> fnGetRows();
    // Poller thread: one pass over the rows, then the notice (which must only post). A row whose
    // read gets no answer from the drive (or whose port fails) ends the pass with a CMsgException of the
    // command set's last error, and the pass keeps nothing: the rows keep the values read last, not the read
    // error. A pass that finds the editor offline, or its worker told to end, stops as quietly.
    void fnRun(CDriveCmdSet& cmd);
    // The text of the row's last read; empty when there is none.
    QString fnValueOf(const MonitorItem& item);
    // The row's text in the last cycle and the stamp of that cycle; false when the last cycle did
    // not read the row.
    bool fnFindValue(const MonitorItem& item, QString& text, std::uint64_t& stamp);
    // The stamp of a read of the rows about to start: a read that starts later has a higher one.
    static std::uint64_t stFnNextStamp();
    void fnSetNotify(std::function<void()> notify);
    // Forgets rows, requests and notice.
    void fnReset();

private:
    std::mutex m_rowsMutex;
    std::vector<MonitorItem> m_rows;
    std::mutex m_notifyMutex;
    std::function<void()> m_notify;
    // The stamp of the cycle whose values the watch transfer holds (under the transfer's lock).
    std::uint64_t m_nValuesStamp = 0;
};
