// Auto-detection of each link variant against the drive simulator.

#include "PeerProcess.h"

#include "link/ComPortPaths.h"
#include "link/HCT_COMM.h"
#include "link/HCT_COMM_NORMAL.h"
#include "link/HCT_COMM_Q7.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

constexpr int kPort = 62;

class AutoDetectTest : public ::testing::Test {
protected:
    void TearDown() override { CComPortPaths::stFnClearOverrides(); }
    void fnStartSim(const QStringList& args) {
        ASSERT_TRUE(m_sim.fnStartSim(args));
        CComPortPaths::stFnSetPath(kPort, m_sim.fnPath());
    }
    // A detection from the saved settings baud and protocol that must find the station at
    // wantBaud and wantProtocol, and leave the link closed.
    static void fnExpectFound(CHCT_COMM& link, int baud, int protocol, int wantStation, int wantBaud,
                              int wantProtocol) {
        int station = 0;
        ASSERT_TRUE(link.fnAutoDetect(kPort, station, baud, protocol)) << link.fnGetLastError().toStdString();
        EXPECT_EQ(station, wantStation);
        EXPECT_EQ(baud, wantBaud);
        EXPECT_EQ(protocol, wantProtocol);
        EXPECT_FALSE(link.fnIsOpen());
    }
    CPeerProcess m_sim;
};

const QString kFailed = QStringLiteral("Auto Detection Baud/Protocol Failed !\n\n");

} // namespace

TEST_F(AutoDetectTest, Cn4FindsTheStation) {
    fnStartSim({"--station", "5"});
    CHCT_COMM link;
    ASSERT_NO_FATAL_FAILURE(fnExpectFound(link, 0, 0, 5, 7, 6));
    EXPECT_EQ(link.fnGetReadRepeats(), 3);
    // The probe went to the wildcard station.
    EXPECT_EQ(m_sim.fnLog(QStringLiteral("REQ")), QStringList{QStringLiteral("FF03030000019190")});
    // An open link is closed first and left closed.
    ASSERT_EQ(link.fnOpen(kPort, 7, 6), 1);
    fnExpectFound(link, 7, 6, 5, 7, 6);
}

TEST_F(AutoDetectTest, Q7FindsTheStationAt2Mbit) {
    fnStartSim({"--model", "Q7", "--baud", "501", "--station", "9"});
    CHCT_COMM_Q7 link;
    fnExpectFound(link, 7, 0, 9, 501, 6);
}

TEST_F(AutoDetectTest, Cn3SavedSettingsFirst) {
    fnStartSim({"--connector", "3", "--baud", "2", "--protocol", "4", "--station", "3"});
    CHCT_COMM_NORMAL link;
    ASSERT_NO_FATAL_FAILURE(fnExpectFound(link, 2, 4, 3, 2, 4));
    EXPECT_EQ(m_sim.fnLog(QStringLiteral("REQ")).size(), 1);
}

TEST_F(AutoDetectTest, Cn3ScanFindsEvenParityAt19200) {
    fnStartSim({"--connector", "3", "--baud", "2", "--protocol", "7", "--station", "12"});
    CHCT_COMM_NORMAL link;
    ASSERT_NO_FATAL_FAILURE(fnExpectFound(link, 1, 0, 12, 2, 7));
    // Every other setting was silent: the drive ignored what arrived in the wrong format. It
    // answered the barrier that goes first (the probes it did not hear are still owed, as far as
    // the link can know), the find and the read that confirms it.
    EXPECT_EQ(m_sim.fnLog(QStringLiteral("REP")).size(), 3);
}

TEST_F(AutoDetectTest, Cn3ScanNeverTakesALateAnswerForAnotherSetting) {
    // The drive answers its first probe after the scan has given up on that setting; its answers
    // to that probe's tries arrive while the scan tries the next settings, which the drive cannot
    // hear. The scan finds the drive's settings or fails; it never reports settings the drive
    // did not answer at.
    // (RTU 8-N-2: a pseudo-terminal tells it from every later setting by the rate or the stop
    // bits, and its ASCII twin has other frames.)
    // The probe's three tries and the quiet waits between them take 50 ms each at the scan's
    // rates: the late answers land in the first and in the second try at the next setting.
    for (const int lateMs : {325, 425}) {
        SCOPED_TRACE(lateMs);
        fnStartSim({"--connector", "3", "--baud", "2", "--protocol", "6", "--station", "12", "--fault",
                    QStringLiteral("slow:%1").arg(lateMs), "--fault-count", "1"});
        CHCT_COMM_NORMAL link;
        int station = 0, baud = 1, protocol = 0;
        if (link.fnAutoDetect(kPort, station, baud, protocol)) {
            EXPECT_EQ(station, 12);
            EXPECT_EQ(baud, 2);
            EXPECT_EQ(protocol, 6);
        }
        EXPECT_FALSE(link.fnIsOpen());
        m_sim.fnStop();
    }
}

TEST_F(AutoDetectTest, NoDriveFailsOnEveryVariant) {
    struct Case {
        const char* name;
        QStringList simArgs;
        std::function<CHCT_COMM*()> make;
        int baud, protocol; // the saved settings
        QString text;
    } cases[] = {
        {"CN4",
         {"--fault", "noreply"},
         [] { return new CHCT_COMM; },
         0,
         0,
         QStringLiteral("Comm port read Error !")},
        {"Q7",
         {"--model", "Q7", "--baud", "501", "--fault", "noreply"},
         [] { return new CHCT_COMM_Q7; },
         0,
         0,
         QStringLiteral("Comm port read Error !")},
        // The last setting tried is RTU 8-O-1 at 115200: its read found nothing.
        {"CN3",
         {"--connector", "3", "--fault", "noreply"},
         [] { return new CHCT_COMM_NORMAL; },
         5,
         6,
         QStringLiteral("dwReadLength == 0 !")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fnStartSim(c.simArgs);
        std::unique_ptr<CHCT_COMM> link(c.make());
        int station = 0, baud = c.baud, protocol = c.protocol;
        EXPECT_FALSE(link->fnAutoDetect(kPort, station, baud, protocol));
        EXPECT_EQ(link->fnGetLastError(), kFailed + c.text);
        EXPECT_FALSE(link->fnIsOpen());
        EXPECT_EQ(link->fnGetReadRepeats(), 3);
        m_sim.fnStop();
    }
    {
        CComPortPaths::stFnSetPath(kPort, QStringLiteral("/nonexistent/tty"));
        CHCT_COMM link;
        int station = 0, baud = 0, protocol = 0;
        EXPECT_FALSE(link.fnAutoDetect(kPort, station, baud, protocol));
        EXPECT_EQ(link.fnGetLastError(), kFailed + QStringLiteral("Com port open Failed !"));
    }
}

TEST_F(AutoDetectTest, PortWhoseSetUpFails) {
    // A plain file opens but refuses every set-up. Detection sets the port up again itself
    // instead of giving up at the open, and ends with its own text.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("port"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CComPortPaths::stFnSetPath(kPort, path);
    struct Case {
        const char* name;
        std::function<CHCT_COMM*()> make;
        QString text;
    } cases[] = {
        // Five set-ups at 921600 bit/s fail.
        {"CN4", [] { return new CHCT_COMM; }, QStringLiteral("DCB Error !")},
        // One set-up try, then the read is made all the same on the port that is not ready.
        {"Q7", [] { return new CHCT_COMM_Q7; }, QStringLiteral(" Comm port Sending Failed !")},
        // The reads at the given settings fail, then the scan's first set-up fails.
        {"CN3", [] { return new CHCT_COMM_NORMAL; }, QStringLiteral("DCB Error !")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CHCT_COMM> link(c.make());
        int station = 0, baud = 1, protocol = 6;
        EXPECT_FALSE(link->fnAutoDetect(kPort, station, baud, protocol));
        EXPECT_EQ(link->fnGetLastError().toStdString(), (kFailed + c.text).toStdString());
        EXPECT_FALSE(link->fnIsOpen());
        // Outside detection an open whose set-up fails still fails.
        EXPECT_EQ(link->fnOpen(kPort, 7, 6), 0);
        EXPECT_FALSE(link->fnIsOpen());
    }
}
