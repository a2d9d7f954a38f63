/*
 * Runs auto-detection over the given ports in order and builds one result line per port. A port
 * whose friendly name is not a candidate for the model gets a failed line without any request on
 * the link. A candidate port gets a single fnAutoDetect call. The cancel flag is checked only
 * before each port, so a detection already under way runs to its end.
 */
#include "link/CommDetectScan.h"
#include "foundation/UiText.h"

#include "link/ModbusMaster.h"

QString _tagComInfo::fnGetText() const {
    // %1 is the COM number and %2 the friendly name, which may be empty.
    return (bPassed ? fnUiString(62017, "(Pass)Port %1:'%2'") : fnUiString(62018, "(Fail)Port %1:'%2'"))
        .arg(QString::number(nPort), strName);
}

QList<_tagComInfo> fnRunDetectScan(IModbusMaster& link, const QList<stComPortEntry>& ports, int nModelIndex,
                                   int nBaudIndex, int nProtocol, const std::atomic<bool>& cancel,
                                   const stDetectScanHooks& hooks) {
    QList<_tagComInfo> lines;
    const int total = static_cast<int>(ports.size());
    for (int i = 0; i < total; ++i) {
        if (cancel.load())
            break;
        if (hooks.progress)
            hooks.progress(i, total);
        const stComPortEntry& port = ports[i];
        _tagComInfo info;
        info.nPort = port.nPort;
        info.strName = port.strFriendlyName;
        // Only ports whose adapter the drive uses are tried; the others fail at once.
        if (fnIsDetectCandidate(port.strFriendlyName, nModelIndex)) {
            // These are the starting values handed to fnAutoDetect; the found station, baud and
            // protocol are copied into the line only when it returns true. A failed line keeps
            // station 1 and the indices at -1.
            int station = 0, baud = nBaudIndex, protocol = nProtocol;
            if (link.fnAutoDetect(port.nPort, station, baud, protocol)) {
                info.bPassed = true;
                info.nStation = station;
                info.nBaudIndex = baud;
                info.nProtocol = protocol;
            }
        }
        lines << info;
        if (hooks.line)
            hooks.line(info);
    }
    // When the scan is not cancelled this reports total of total. Example: cancelled before the
    // fourth of ten ports, it reports 3 of 10.
    if (hooks.progress)
        hooks.progress(static_cast<int>(lines.size()), total);
    return lines;
}
