// The ladder view's monitor commands against the drive simulator: a write the drive does not take
// says why, a write whose reply was lost counts by what the drive holds.

#include "editors/ladder/LadderCommandIds.h"
#include "editors/ladder/LadderMonitorWrite.h"
#include "link/ComPortPaths.h"
#include "link/tests/SimDriveLink.h"

#include <gtest/gtest.h>

namespace {

class LadderMonitorWrite : public ::testing::Test {
protected:
    void start(const QStringList& args = {}) {
        ASSERT_TRUE(drive.fnStart(87, args)) << "drivesim did not start";
    }
    void TearDown() override { CComPortPaths::stFnClearOverrides(); }
    std::uint16_t word(int index) { return drive.fnArea(CDriveCmdSet::AREA_DV, index, 1)[0]; }
    // The words the drive received in block writes of one DV word, in order.
    static std::vector<std::uint16_t> writesOf(const CSimDriveLink& d, int index) {
        std::vector<std::uint16_t> out;
        for (const QString& hex : d.sim.fnLog(QStringLiteral("REQ"))) {
            const QByteArray b = QByteArray::fromHex(hex.toLatin1());
            if (b.size() >= 9 && static_cast<quint8>(b[1]) == 0xF5 &&
                static_cast<quint8>(b[3]) == CDriveCmdSet::AREA_DV &&
                ((static_cast<quint8>(b[4]) << 8) | static_cast<quint8>(b[5])) == index)
                out.push_back(
                    static_cast<std::uint16_t>((static_cast<quint8>(b[6]) << 8) | static_cast<quint8>(b[7])));
        }
        return out;
    }
    CSimDriveLink drive;
};

TEST_F(LadderMonitorWrite, SetResetAndEdgesSayWhenTheDriveDoesNotTakeThem) {
    // Every write of one word to DV60 is refused.
    start({"--fault", "exception:4", "--fault-match", "F50501003C"});
    QString why;
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_SET_ON, QStringLiteral("DV61.2"), &why))
        << why.toStdString();
    EXPECT_EQ(word(61), 0x0004);
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_SET_OFF, QStringLiteral("DV61.2"), &why));
    EXPECT_EQ(word(61), 0x0000);
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_RISING_EDGE, QStringLiteral("DV61.3"), &why));
    EXPECT_EQ(word(61), 0x0008);
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_FALLING_EDGE, QStringLiteral("DV61.3"), &why));
    EXPECT_EQ(word(61), 0x0000);

    const struct {
        int id;
        const char* why;
    } refused[] = {
        {ID_LD_SET_ON, "DV60.1 could not be set ON: "},
        {ID_LD_RISING_EDGE, "DV60.1 could not be set ON: "},
    };
    for (const auto& r : refused) {
        why.clear();
        EXPECT_FALSE(fnLadderMonitorWrite(drive.cmd, r.id, QStringLiteral("DV60.1"), &why)) << r.id;
        EXPECT_TRUE(why.startsWith(QLatin1String(r.why))) << why.toStdString();
        // What the drive answered, and what it holds.
        EXPECT_TRUE(why.endsWith(QStringLiteral("1 was not taken by DV60.1: the drive holds FALSE.")))
            << why.toStdString();
        EXPECT_EQ(word(60), 0);
    }
}

// A write the drive acknowledged is done, whatever the program makes of the bit at once: set and
// reset say nothing, and an edge sends its second write after the first was acknowledged.
TEST_F(LadderMonitorWrite, AnAcknowledgedWriteIsDoneWhenTheProgramChangesTheBit) {
    // DV5 keeps 0 whatever is written, as a word the running program resets.
    start({"--keep-word", "1:5"});
    const struct {
        int id;
        std::vector<std::uint16_t> writes;
    } cases[] = {
        {ID_LD_SET_ON, {0x0004}},
        {ID_LD_SET_OFF, {0x0000}},
        {ID_LD_RISING_EDGE, {0x0000, 0x0004}},
        {ID_LD_FALLING_EDGE, {0x0004, 0x0000}},
    };
    for (const auto& c : cases) {
        const std::size_t before = writesOf(drive, 5).size();
        QString why;
        EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, c.id, QStringLiteral("DV5.2"), &why))
            << c.id << ": " << why.toStdString();
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        const std::vector<std::uint16_t> all = writesOf(drive, 5);
        EXPECT_EQ(std::vector<std::uint16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  c.writes)
            << c.id;
        EXPECT_EQ(word(5), 0);
    }
}

// Without an answer, what the drive holds decides: an edge whose first write the drive did not
// keep stops there, and says so.
TEST_F(LadderMonitorWrite, AnEdgeWhoseFirstReplyIsLostGoesOnOnlyWhenTheDriveHoldsIt) {
    const struct {
        const char* kept; // a word that keeps its value, or nullptr
        bool bDone;
        std::uint16_t held;
    } cases[] = {
        {nullptr, true, 0x0000},
        {"1:60", false, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept ? c.kept : "taken");
        CSimDriveLink lost;
        // The replies to the writes of DV60 are lost; the drive carries them out.
        QStringList args{"--fault", "noreply", "--fault-match", "F50501003C"};
        if (c.kept)
            args << "--keep-word" << QString::fromLatin1(c.kept);
        ASSERT_TRUE(lost.fnStart(88, args)) << "drivesim did not start";
        QString why;
        EXPECT_EQ(fnLadderMonitorWrite(lost.cmd, ID_LD_FALLING_EDGE, QStringLiteral("DV60.4"), &why), c.bDone)
            << why.toStdString();
        if (c.bDone)
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        else
            EXPECT_TRUE(why.startsWith(QStringLiteral("DV60.4 could not be set ON: ")) &&
                        why.endsWith(QStringLiteral("1 was not taken by DV60.4: the drive holds FALSE.")))
                << why.toStdString();
        EXPECT_EQ(lost.fnArea(CDriveCmdSet::AREA_DV, 60, 1)[0], c.held);
        // The set went out (a lost reply may have it sent again); the reset only after it held.
        const std::vector<std::uint16_t> writes = writesOf(lost, 60);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front(), 0x0010);
        EXPECT_EQ(writes.back(), c.bDone ? 0x0000 : 0x0010);
    }
}

TEST_F(LadderMonitorWrite, AWriteWhoseReplyIsLostCountsByWhatTheDriveHolds) {
    start({"--fault", "noreply", "--fault-match", "F50501003C"});
    QString why;
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_SET_ON, QStringLiteral("DV60.4"), &why))
        << why.toStdString();
    EXPECT_EQ(word(60), 0x0010);
}

TEST_F(LadderMonitorWrite, ForcedInputsSayWhenTheDriveRefuses) {
    // The drive refuses every single-register write (P3-06 and P4-07).
    start({"--fault", "exception:4", "--fault-function", "6"});
    QString why;
    EXPECT_FALSE(fnLadderMonitorWrite(drive.cmd, ID_LD_FORCE_ON, QStringLiteral("X0.1"), &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("The input X0.1 could not be forced ON: ")))
        << why.toStdString();
    EXPECT_GT(why.size(), QStringLiteral("The input X0.1 could not be forced ON: ").size());
}

TEST_F(LadderMonitorWrite, AForceWhoseReplyIsLostCountsByWhatTheDriveHolds) {
    start({"--fault", "noreply", "--fault-function", "6", "--fault-count", "1"});
    QString why;
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_FORCE_ON, QStringLiteral("X1.3"), &why))
        << why.toStdString();
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_FORCE_RELEASE, QStringLiteral("X1.3"), &why))
        << why.toStdString();
    EXPECT_TRUE(fnLadderMonitorWrite(drive.cmd, ID_LD_FORCE_RELEASE_ALL, QString(), &why))
        << why.toStdString();
}

} // namespace
