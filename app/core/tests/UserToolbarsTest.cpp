/*
 * Tests CUserToolbars, the user's own toolbars: how names are checked, how the ten ids are handed
 * out and given back, the per-bar command lists, and saving to and loading from a CProfile. Each
 * test starts from an empty profile of its own through ProfileTest. The last test writes a damaged
 * array by hand and checks that loading keeps only entries within bounds and replaces whatever the
 * object held before.
 */
#include "app/core/UserToolbars.h"
#include "ui/FrameCommands.h"

#include "ProfileTest.h"

namespace {

using UserToolbarsTest = ProfileTest;

TEST_F(UserToolbarsTest, NamesAreCheckedAndTheTenIdsRunOut) {
    CUserToolbars bars;
    QString error;
    struct {
        const char* name;
        bool bOk;
    } const cases[] = {{"", false}, {"   ", false}, {"Mine", true}, {"mine", false}, {" Other ", true}};
    for (const auto& c : cases) {
        const int id = bars.fnCreate(QString::fromUtf8(c.name), error);
        EXPECT_EQ(id != 0, c.bOk) << c.name;
        EXPECT_EQ(error.isEmpty(), c.bOk) << c.name;
    }
    ASSERT_EQ(bars.fnBars().size(), 2);
    EXPECT_EQ(bars.fnBars().at(0).nId, CUserToolbars::kFirstId);
    EXPECT_EQ(bars.fnBars().at(1).strName, QStringLiteral("Other"));
    // A name one character over kMaxNameLength is refused.
    EXPECT_FALSE(bars.fnCreate(QString(CUserToolbars::kMaxNameLength + 1, QLatin1Char('x')), error));

    // Two bars exist already, so this loop fills up to kMaxBars, and the last bar gets kLastId.
    for (int i = 2; i < CUserToolbars::kMaxBars; ++i)
        EXPECT_NE(bars.fnCreate(QStringLiteral("Bar %1").arg(i), error), 0);
    EXPECT_EQ(bars.fnBars().last().nId, CUserToolbars::kLastId);
    EXPECT_EQ(bars.fnCreate(QStringLiteral("Eleventh"), error), 0);
    EXPECT_EQ(error, QStringLiteral("No more than 10 toolbars of your own can be made."));

    // A removed bar's id is the next one given.
    ASSERT_TRUE(bars.fnRemove(CUserToolbars::kFirstId + 3));
    EXPECT_EQ(bars.fnCreate(QStringLiteral("Again"), error), CUserToolbars::kFirstId + 3);
    EXPECT_EQ(bars.fnBars().at(3).strName, QStringLiteral("Again"));

    // Renaming keeps the bar's own name free, refuses another's and unknown bars.
    EXPECT_TRUE(bars.fnRename(CUserToolbars::kFirstId, QStringLiteral("MINE"), error));
    EXPECT_FALSE(bars.fnRename(CUserToolbars::kFirstId, QStringLiteral("other"), error));
    EXPECT_FALSE(bars.fnRename(128, QStringLiteral("Standard"), error));
}

TEST_F(UserToolbarsTest, CommandsGoOnOnceAndMoveWithinTheBar) {
    CUserToolbars bars;
    QString error;
    const int id = bars.fnCreate(QStringLiteral("Mine"), error);
    // A command goes on a bar only once, 0 is refused, and id + 1 names no bar.
    EXPECT_TRUE(bars.fnAddCommand(id, ID_COMPILE));
    EXPECT_FALSE(bars.fnAddCommand(id, ID_COMPILE));
    EXPECT_FALSE(bars.fnAddCommand(id, 0));
    EXPECT_FALSE(bars.fnAddCommand(id + 1, ID_DOWNLOAD));
    EXPECT_TRUE(bars.fnAddCommand(id, ID_DOWNLOAD));
    EXPECT_TRUE(bars.fnAddCommand(id, ID_ONLINE));
    // Moving index 2 by -2 puts ONLINE first; moving index 0 up or the last index down would leave
    // the list, so both are refused.
    EXPECT_TRUE(bars.fnMoveCommand(id, 2, -2));
    EXPECT_FALSE(bars.fnMoveCommand(id, 0, -1));
    EXPECT_FALSE(bars.fnMoveCommand(id, 2, 1));
    EXPECT_EQ(bars.fnFind(id)->commands, (QList<int>{ID_ONLINE, ID_COMPILE, ID_DOWNLOAD}));
    EXPECT_TRUE(bars.fnRemoveCommand(id, ID_COMPILE));
    EXPECT_FALSE(bars.fnRemoveCommand(id, ID_COMPILE));
    // The bar already holds two commands, so adding kMaxCommands new ids fills it to the cap and
    // the rest are refused.
    for (int c = 1; c <= CUserToolbars::kMaxCommands; ++c)
        bars.fnAddCommand(id, 40000 + c);
    EXPECT_EQ(bars.fnFind(id)->commands.size(), CUserToolbars::kMaxCommands);
}

TEST_F(UserToolbarsTest, TheProfileKeepsTheBarsAndADamagedOneIsReadWithinBounds) {
    CUserToolbars bars;
    QString error;
    const int a = bars.fnCreate(QStringLiteral("Build"), error);
    const int b = bars.fnCreate(QStringLiteral("Drive"), error);
    bars.fnAddCommand(a, ID_COMPILE);
    bars.fnAddCommand(a, ID_DOWNLOAD);
    bars.fnSetVisible(b, false);
    {
        CProfile profile;
        bars.fnSave(profile);
    }
    CUserToolbars back;
    {
        CProfile profile;
        // The filter rejects DOWNLOAD, so the loaded bar keeps only COMPILE; the hidden flag
        // survives the round trip.
        back.fnLoad(profile, [](int c) { return c != ID_DOWNLOAD; });
    }
    ASSERT_EQ(back.fnBars().size(), 2);
    EXPECT_EQ(back.fnFind(a)->strName, QStringLiteral("Build"));
    EXPECT_EQ(back.fnFind(a)->commands, QList<int>{ID_COMPILE});
    EXPECT_FALSE(back.fnFind(b)->bVisible);

    // An empty list leaves nothing behind in the profile.
    {
        CProfile empty;
        // Saving an empty set removes the UserToolbars group.
        CUserToolbars().fnSave(empty);
    }
    EXPECT_FALSE(CProfile().childGroups().contains(QStringLiteral("UserToolbars")));

    // Entries outside the ids, repeated ids, empty names and a flood of commands.
    {
        CProfile profile;
        profile.beginWriteArray(QStringLiteral("UserToolbars"), 4);
        const struct {
            int id;
            const char* name;
        } rows[] = {{CUserToolbars::kFirstId - 1, "Low"},
                    {CUserToolbars::kFirstId, "Ok"},
                    {CUserToolbars::kFirstId, "Twice"},
                    {CUserToolbars::kFirstId + 1, ""}};
        for (int i = 0; i < 4; ++i) {
            profile.setArrayIndex(i);
            profile.setValue(QStringLiteral("Id"), rows[i].id);
            profile.setValue(QStringLiteral("Name"), QString::fromUtf8(rows[i].name));
            QStringList many;
            for (int c = 1; c <= 200; ++c)
                many << QString::number(c);
            profile.setValue(QStringLiteral("Commands"),
                             i == 1 ? QStringLiteral("5,x,-3,5,7") : many.join(QLatin1Char(',')));
        }
        profile.endArray();
        // The stored size claims 1000000 entries; loading must still read only what is there.
        profile.setValue(QStringLiteral("UserToolbars/size"), 1000000);
    }
    CProfile profile;
    // Loading into the already filled object replaces its bars. The id below kFirstId, the
    // repeated id and the empty name are dropped, leaving "Ok". Its list "5,x,-3,5,7" loses the
    // non-number, the negative and the repeat.
    back.fnLoad(profile, {});
    ASSERT_EQ(back.fnBars().size(), 1);
    EXPECT_EQ(back.fnBars().at(0).strName, QStringLiteral("Ok"));
    EXPECT_EQ(back.fnBars().at(0).commands, (QList<int>{5, 7}));
}

} // namespace
