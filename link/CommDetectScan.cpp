#include "link/CommDetectScan.h"

#include "link/ModbusMaster.h"

QString _tagComInfo::fnGetText() const {
    return QStringLiteral("(%1)Port %2:'%3'")
        .arg(bPassed ? QStringLiteral("Pass") : QStringLiteral("Fail"))
        .arg(nPort)
        .arg(strName);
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
    if (hooks.progress)
        hooks.progress(static_cast<int>(lines.size()), total);
    return lines;
}
