#pragma once

// A simulated drive reached through its own link and command set, for the tests of everything
// that talks to a drive: the simulator started per test and stopped by its process id.

#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/tests/PeerProcess.h"

#include "foundation/CmdImpl.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The device end of a command set: its provider chain and its PLC counts.
struct CDeviceStub : ICmdImpl, IDrivePlcInfo {
    CDriveCmdSet* pCmd = nullptr;
    CDriveCmdSet* fnGetCmdSet() override { return pCmd; }
    int fnGetTimerCount() override { return 256; }
    int fnGetCounterCount() override { return 128; }
};

// One simulated drive reached through its own link and command set: the link of connector CN4,
// or of CN3 when the simulator is started with "--connector 3".
struct CSimDriveLink {
    CPeerProcess sim;
    CHCT_COMM link;
    CHCT_COMM_NORMAL plainLink;
    bool bPlain = false;
    CDriveCmdSet cmd;
    CDeviceStub device;
    int port = 0;

    bool fnStart(int comPort, const QStringList& args) {
        const qsizetype at = args.indexOf(QStringLiteral("--connector"));
        bPlain = at >= 0 && at + 1 < args.size() && args[at + 1] == QLatin1String("3");
        return sim.fnStartSim(args) && fnOpen(comPort, sim.fnPath());
    }
    // The link in use.
    CHCT_COMM& fnLink() { return bPlain ? plainLink : link; }
    // Opens the link to a drive on that path (this one's or another's) through a COM port number.
    bool fnOpen(int comPort, const QString& path) {
        port = comPort;
        CComPortPaths::stFnSetPath(port, path);
        if (fnLink().fnOpen(port, 7, 6) != 1)
            return false;
        cmd.fnSetLink(&fnLink());
        device.pCmd = &cmd;
        cmd.fnSetPlcInfo(&device);
        return true;
    }
    ~CSimDriveLink() {
        link.fnClose(false);
        plainLink.fnClose(false);
    }
    // Requests the simulator saw, as hex texts, optionally only those of one function.
    QStringList fnRequests(const QString& function = QString()) const {
        QStringList out;
        for (const QString& l : sim.fnLog(QStringLiteral("REQ")))
            if (function.isEmpty() || l.mid(2, 2) == function)
                out << l;
        return out;
    }
    std::vector<std::uint16_t> fnArea(int area, int index, int count) {
        std::vector<std::uint16_t> w(static_cast<std::size_t>(count));
        EXPECT_TRUE(cmd.fnUploadArea(area, index, count, w.data())) << cmd.fnGetLastError().toStdString();
        return w;
    }
    std::uint16_t fnReg(std::uint16_t reg) {
        std::uint16_t v = 0;
        EXPECT_TRUE(fnLink().fnReadRegs(1, reg, 1, &v)) << fnLink().fnGetLastError().toStdString();
        return v;
    }
};
