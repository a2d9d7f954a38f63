#pragma once

// Stand-ins for the link settings tests: texts by id, a device's station, the machine's ports.

#include "ui/core/LangMgr.h"
#include "project/DeviceBase.h"
#include "link/ComPortList.h"

// "T<id>" for every id, so a test sees which text was chosen.
class CIdLang : public ILang {
public:
    QString fnGetString(int id) override { return QStringLiteral("T%1").arg(id); }
};

class CStationStub : public IDeviceInst {
public:
    std::uint8_t station = 127;
    std::uint8_t fnGetStationNo() override { return station; }
    void fnSetStationNo(std::uint8_t s) override { station = s; }
    int fnGetExtPtr() const override { return 0; }
    void fnSetExtPtr(int) override {}
    QString fnGetExtText() const override { return QString(); }
    void fnSetExtText(const QString&) override {}
    bool fnIsOnline() const override { return false; }
    void fnSetOnline(bool) override {}
    bool fnIsMonitoring() const override { return false; }
    void fnSetMonitoring(bool) override {}
};

// A machine whose ports are the ones a test lists; only the listed paths are present.
class CListedPorts : public IComPortSource {
public:
    QList<stSystemPort> ports;
    QList<stSystemPort> fnListPorts() override { return ports; }
    bool fnIsPresent(const QString& path) override {
        for (const stSystemPort& p : ports)
            if (p.strPath == path)
                return true;
        return false;
    }
};
