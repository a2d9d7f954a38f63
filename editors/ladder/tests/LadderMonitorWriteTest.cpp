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
