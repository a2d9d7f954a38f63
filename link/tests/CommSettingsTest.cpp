// The link settings of the profile, the station text rule, the COM port list and the auto-detect
// scan over it.

#include "PeerProcess.h"

#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "link/CommDetectScan.h"
#include "link/CommSettings.h"
#include "link/ComPortList.h"
#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Removes both profile groups, the link settings and the saved port numbers, so that each test
// starts from the defaults with no port holding a number from an earlier run.
void fnClearProfile() {
    CProfile profile;
    profile.remove(QStringLiteral("CHCT_COMM"));
    profile.remove(QStringLiteral("ComPorts"));
}

// A machine whose ports are the ones a test lists; only the listed paths are present.
class CFakePorts : public IComPortSource {
public:
    // Returned as the system's own list; presence is answered only from present, by exact path, so
    // a path missing there counts as absent even when the file exists on disk.
    QList<stSystemPort> ports;
    QStringList present;
    QList<stSystemPort> fnListPorts() override { return ports; }
    bool fnIsPresent(const QString& path) override { return present.contains(path); }
};

class CommSettingsTest : public ::testing::Test {
protected:
    // Resets the core context too, so that nothing a test built through it carries over into the
    // next test.
    void SetUp() override {
        fnResetCoreContext();
        fnClearProfile();
        CComPortPaths::stFnClearOverrides();
    }
    void TearDown() override {
        CComPortPaths::stFnClearOverrides();
        fnClearProfile();
    }
};

} // namespace

// Hex needs the 0x or 0X prefix, spaces around the number are trimmed, and a leading zero still
// reads as decimal ("010" gives 10); a sign, a fraction, trailing letters or a bare prefix give
// -1.
TEST_F(CommSettingsTest, StationTextRule) {
    const struct {
        const char* text;
        int value; // -1: not a number
    } cases[] = {
        {"0x10", 16}, {"0X7f", 127}, {"16", 16}, {" 5 ", 5},  {"010", 10},
        {"128", 128}, {"0x", -1},    {"", -1},   {"abc", -1}, {"1.5", -1},
        {"-3", -1},   {"0x-3", -1},  {"+7", -1}, {"12a", -1}, {"0x1G", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts true so that only the parser can clear it on text that is not a number.
        bool ok = true;
        EXPECT_EQ(fnParseStationText(QString::fromLatin1(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.value >= 0);
    }
}

TEST_F(CommSettingsTest, ProfileDefaultsAndSave) {
    // With the profile cleared, every field comes from the defaults: COM4, baud index 7, protocol
    // 6, connector 4 and station 127.
    stCommSettings s = stCommSettings::stFnLoad();
    EXPECT_EQ(s.nComPort, 4);
    EXPECT_EQ(s.nBaudIndex, 7);
    EXPECT_EQ(s.nProtocol, 6);
    EXPECT_EQ(s.nConnector, 4);
    EXPECT_EQ(fnParseStationText(s.strStation), 127);

    s.nComPort = 9;
    s.nBaudIndex = 2;
    s.nProtocol = 7;
    s.nConnector = 3;
    s.fnSaveLink();
    const stCommSettings back = stCommSettings::stFnLoad();
    EXPECT_EQ(back.nComPort, 9);
    EXPECT_EQ(back.nBaudIndex, 2);
    EXPECT_EQ(back.nProtocol, 7);
    EXPECT_TRUE(back.fnIsCn3());
    // The dialog writes 3 or 4, whatever other value the connector held.
    s.nConnector = 0;
    // Saved with connector 0, the profile gets 4, as the check below shows.
    s.fnSaveLink();
    EXPECT_EQ(CProfile().value(QStringLiteral("CHCT_COMM/CN")).toInt(), 4);
    // A value that is no number reads as the default.
    CProfile().setValue(QStringLiteral("CHCT_COMM/BaudSel"), QStringLiteral("fast"));
    EXPECT_EQ(stCommSettings::stFnLoad().nBaudIndex, 7);
}

// Matching ignores case; Silicon Labs names are candidates for models 0 and 2, VRKA-Q7 names only
// for model 1, and an empty name or model 3 is never one.
TEST_F(CommSettingsTest, DetectCandidates) {
    const struct {
        const char* name;
        int model;
        bool candidate;
    } cases[] = {
        {"Silicon Labs CP2102 USB to UART Bridge Controller", 0, true},
        {"silicon labs", 2, true},
        {"Silicon Labs CP2102", 1, false},
        {"VRKA-Q7 USB Port", 1, true},
        {"vrka-q7", 1, true},
        {"VRKA-Q7 USB Port", 0, false},
        {"", 0, false},
        {"Silicon Labs", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnIsDetectCandidate(QString::fromLatin1(c.name), c.model), c.candidate) << c.model;
    }
}

TEST_F(CommSettingsTest, PortsKeepTheirNumbersAndNewOnesTakeFreeOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString usb0 = dir.filePath(QStringLiteral("ttyUSB0"));
    const QString usb1 = dir.filePath(QStringLiteral("ttyUSB1"));
    const QString acm0 = dir.filePath(QStringLiteral("ttyACM0"));
    const QString byId = dir.filePath(QStringLiteral("usb-Silicon_Labs_CP2102-if00-port0"));
    for (const QString& p : {usb0, usb1, acm0}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // byId stands for the adapter's stable name and resolves to usb1, the node the system lists
    // with it.
    ASSERT_TRUE(QFile::link(usb1, byId));

    CFakePorts source;
    // COM1 and COM2 lead to present ports the system does not list; COM7 was chosen earlier for
    // the adapter by its stable name; COM3 by the node of another adapter.
    source.present = {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"), usb0, usb1, acm0, byId};
    CProfile().setValue(QStringLiteral("ComPorts/COM7"), byId);
    CProfile().setValue(QStringLiteral("ComPorts/COM3"), acm0);
    source.ports = {
        {usb0, QString(), QStringLiteral("FTDI FT232R")},
        {usb1, byId, QStringLiteral("Silicon Labs CP2102")},
        {acm0, QString(), QString()},
    };
    // COM1 and COM2 are held by the present unlisted ports and COM3 by acm0, so usb0, the new
    // port, takes 4, the lowest free number; usb1 is shown by its stable name with the saved COM7.
    const QList<stComPortEntry> list = fnEnumComPorts(source);
    ASSERT_EQ(list.size(), 3);
    const struct {
        int port;
        QString path, friendly;
    } want[] = {{4, usb0, QStringLiteral("FTDI FT232R")},
                {7, byId, QStringLiteral("Silicon Labs CP2102")},
                {3, acm0, QString()}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].nPort, want[i].port);
        EXPECT_EQ(list[i].strPortName, QStringLiteral("COM%1").arg(want[i].port));
        EXPECT_EQ(list[i].strPath, want[i].path);
        EXPECT_EQ(list[i].strFriendlyName, want[i].friendly);
        // The link opens what the list shows.
        EXPECT_EQ(CComPortPaths::stFnGetPath(list[i].nPort), want[i].path);
    }
    // The same machine listed again gives the same numbers.
    const QList<stComPortEntry> again = fnEnumComPorts(source);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again[i].nPort, want[i].port);
    // A port reached through a link to a node that already has a number keeps that number.
    source.ports = {{QStringLiteral("/nonexistent/alias"), QString(), QString()}};
    QFile::link(acm0, dir.filePath(QStringLiteral("alias")));
    // The alias resolves to acm0, which already holds COM3, so the listed path takes that number
    // instead of a new one.
    source.ports = {{dir.filePath(QStringLiteral("alias")), QString(), QString()}};
    EXPECT_EQ(fnEnumComPorts(source).value(0).nPort, 3);
}

TEST_F(CommSettingsTest, PortListIsBounded) {
    CFakePorts source;
    // 150 ports, more than the list keeps.
    for (int i = 0; i < 150; ++i)
        source.ports << stSystemPort{QStringLiteral("/nonexistent/tty%1").arg(i), QString(), QString()};
    const QList<stComPortEntry> list = fnEnumComPorts(source);
    // Numbers run from 1 in listing order and stop at the cap; the last port kept is tty99, the
    // hundredth listed, which puts the cap at 100.
    ASSERT_EQ(list.size(), kMaxComPorts);
    EXPECT_EQ(list.front().nPort, 1);
    EXPECT_EQ(list.back().nPort, kMaxComPorts);
    EXPECT_EQ(list.back().strPath, QStringLiteral("/nonexistent/tty99"));
}

TEST_F(CommSettingsTest, ScanTriesOnlyCandidatePorts) {
    CPeerProcess sim;
    ASSERT_TRUE(sim.fnStartSim({"--station", "5"}));
    CFakePorts source;
    // Only the second friendly name is a detection candidate for model 0, and only its path leads
    // to the simulator.
    source.ports = {
        {QStringLiteral("/dev/plain-serial"), QString(), QStringLiteral("Communications Port")},
        {sim.fnPath(), QString(), QStringLiteral("Silicon Labs CP210x USB to UART Bridge")},
    };
    const QList<stComPortEntry> ports = fnEnumComPorts(source);
    ASSERT_EQ(ports.size(), 2);

    CHCT_COMM link;
    std::atomic<bool> cancel{false};
    QStringList events;
    stDetectScanHooks hooks;
    hooks.progress = [&](int done, int total) { events << QStringLiteral("%1/%2").arg(done).arg(total); };
    hooks.line = [&](const _tagComInfo& line) { events << line.fnGetText(); };
    // The failed line keeps station 1 while the passing one reports the drive's station with the
    // settings it answered at; progress is reported before each port and once more after the last.
    const QList<_tagComInfo> lines = fnRunDetectScan(link, ports, 0, 7, 6, cancel, hooks);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_FALSE(lines[0].bPassed);
    EXPECT_EQ(lines[0].nStation, 1);
    EXPECT_TRUE(lines[1].bPassed);
    EXPECT_EQ(lines[1].nStation, 5);
    EXPECT_EQ(lines[1].nBaudIndex, 7);
    EXPECT_EQ(lines[1].nProtocol, 6);
    EXPECT_EQ(
        events,
        QStringList(
            {QStringLiteral("0/2"), QStringLiteral("(Fail)Port %1:'Communications Port'").arg(ports[0].nPort),
             QStringLiteral("1/2"),
             QStringLiteral("(Pass)Port %1:'Silicon Labs CP210x USB to UART Bridge'").arg(ports[1].nPort),
             QStringLiteral("2/2")}));
    EXPECT_FALSE(link.fnIsOpen());
    // Only the candidate's probe reached the drive.
    EXPECT_EQ(sim.fnLog(QStringLiteral("REQ")).size(), 1);

    // A cancel stops before the next port.
    hooks.line = [&](const _tagComInfo&) { cancel = true; };
    EXPECT_EQ(fnRunDetectScan(link, ports, 0, 7, 6, cancel, hooks).size(), 1);
}
