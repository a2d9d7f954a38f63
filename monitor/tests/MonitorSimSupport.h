#pragma once

// A device whose link reaches a drive simulator through a COM port number of the profile, as the
// online state opens it.

#include "link/ComPortPaths.h"
#include "link/HCT_COMM_BASE.h"
#include "link/tests/PeerProcess.h"
#include "foundation/Profile.h"
#include "project/DeviceBase.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <vector>

namespace monitortest {

constexpr int kPort = 73;

// The register writes (0x06) the simulator received, as {register, value}.
inline std::vector<std::pair<int, int>> fnRegisterWrites(const CPeerProcess& sim) {
    std::vector<std::pair<int, int>> out;
    for (const QString& hex : sim.fnLog(QStringLiteral("REQ"))) {
        const QByteArray b = QByteArray::fromHex(hex.toLatin1());
        if (b.size() >= 6 && static_cast<quint8>(b[1]) == 0x06)
            out.emplace_back((static_cast<quint8>(b[2]) << 8) | static_cast<quint8>(b[3]),
                             (static_cast<quint8>(b[4]) << 8) | static_cast<quint8>(b[5]));
    }
    return out;
}

// The block writes (0xF5) of one area as {index, first word}.
inline std::vector<std::pair<int, int>> fnBlockWrites(const CPeerProcess& sim, int area) {
    std::vector<std::pair<int, int>> out;
    for (const QString& hex : sim.fnLog(QStringLiteral("REQ"))) {
        const QByteArray b = QByteArray::fromHex(hex.toLatin1());
        if (b.size() >= 9 && static_cast<quint8>(b[1]) == 0xF5 && static_cast<quint8>(b[3]) == area)
            out.emplace_back((static_cast<quint8>(b[4]) << 8) | static_cast<quint8>(b[5]),
                             (static_cast<quint8>(b[6]) << 8) | static_cast<quint8>(b[7]));
    }
    return out;
}

inline bool fnIsLinkOpen(CDeviceBase& device) {
    auto* p = dynamic_cast<CHCT_COMM_BASE*>(device.fnGetLink());
    return p && p->fnIsOpen();
}

// Starts the simulator and points the profile's port at it.
inline bool fnStartSim(CPeerProcess& sim, const QStringList& args = {}) {
    if (!sim.fnStartSim(args))
        return false;
    CComPortPaths::stFnSetPath(kPort, sim.fnPath());
    CProfile p;
    p.setValue(QStringLiteral("CHCT_COMM/ComPortSel"), kPort);
    p.setValue(QStringLiteral("CHCT_COMM/BaudSel"), 7);
    p.setValue(QStringLiteral("CHCT_COMM/ProtocolSel"), 6);
    p.setValue(QStringLiteral("CHCT_COMM/CN"), 4);
    p.setValue(QStringLiteral("CHCT_COMM/Station"), 1);
    return true;
}

} // namespace monitortest
