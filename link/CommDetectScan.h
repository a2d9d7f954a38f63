#pragma once

// The auto-detect scan of the link settings: every COM port in turn, a detection on each
// candidate port with the current link, a result line per port. It runs on any thread; progress
// and the lines go to the caller's callbacks, and a cancel request ends the scan after the port
// being detected.

#include "link/ComPortList.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

class IModbusMaster;

// One line of the result list.
struct _tagComInfo {
    int nPort = 0;    // COM port number
    int nStation = 1; // the station found, or 1 when the port failed
    QString strName;  // the port's friendly name (empty when it has none)
    bool bPassed = false;
    int nBaudIndex = -1; // the settings found (passed lines only)
    int nProtocol = -1;

    // "(Pass)Port %d:'%s'" or "(Fail)Port %d:'%s'".
    QString fnGetText() const;
};

struct stDetectScanHooks {
    // Before a port is looked at: ports done so far and the whole.
    std::function<void(int done, int total)> progress;
    // Each finished line, in port order.
    std::function<void(const _tagComInfo& line)> line;
};

// Scans the ports with the link. The settings to try first come in with nBaudIndex and
// nProtocol (only the synchronous link uses them). Stops before the next port once cancel is set.
// The link is closed afterwards. Returns the lines of the ports looked at.
QList<_tagComInfo> fnRunDetectScan(IModbusMaster& link, const QList<stComPortEntry>& ports, int nModelIndex,
                                   int nBaudIndex, int nProtocol, const std::atomic<bool>& cancel,
                                   const stDetectScanHooks& hooks = {});
