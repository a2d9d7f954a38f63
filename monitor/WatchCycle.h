#pragma once

// The watch cycle of the online poller: the monitor pane hands over the rows it shows, the
// poller reads them on its thread and keeps each value as text in the watch transfer
// (CTransDataWatch), and the pane copies the texts when it is told. The rows are copied under a
// lock and read without it, so a pane that deletes rows never waits for the drive; a request is
// found again only by its row's values, so no request points at a removed row.

#include "model/WatchList.h"

#include <QString>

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
    // Poller thread: one pass over the rows, then the notice (which must only post).
    void fnRun(CDriveCmdSet& cmd);
    // The text of the row's last read; empty when there is none.
    QString fnValueOf(const MonitorItem& item);
    void fnSetNotify(std::function<void()> notify);
    // Forgets rows, requests and notice.
    void fnReset();

private:
    std::mutex m_rowsMutex;
    std::vector<MonitorItem> m_rows;
    std::mutex m_notifyMutex;
    std::function<void()> m_notify;
};
