// The help pages' targets, the KEEP freeze and the following of an MSM caret line.

#include "app/core/OutputHelpModel.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

COutputHelpModel fnModel(const QSet<QString>& files) {
    COutputHelpModel m;
    m.m_fnFileExists = [files](const QString& path) { return files.contains(path); };
    return m;
}

const QString kFolder = QStringLiteral("/help/CMD");
const QString kIndex = QStringLiteral("/help/CMD/CommandIndex.htm");

} // namespace

TEST(OutputHelp, HomePageAndTopics) {
    COutputHelpModel m = fnModel({kIndex, QStringLiteral("/help/CMD/LD.htm")});
    EXPECT_EQ(m.fnSetHomePage(0, kFolder, QStringLiteral("CommandIndex")), kIndex + QStringLiteral("#HOME"));
    m.fnShowPage(QStringLiteral("LD"), QString());
    EXPECT_EQ(m.fnTarget(), QStringLiteral("/help/CMD/LD.htm#HOME"));
    m.fnShowPage(QStringLiteral("LD"), QStringLiteral("OPS"));
    EXPECT_EQ(m.fnTarget(), QStringLiteral("/help/CMD/LD.htm#OPS"));
    // A topic without a page of its own: the index at the topic's anchor.
    m.fnShowPage(QStringLiteral("MOV"), QString());
    EXPECT_EQ(m.fnTarget(), kIndex + QStringLiteral("#MOV"));
    // No index either: the target stays.
    COutputHelpModel none = fnModel({});
    none.fnSetHomePage(0, kFolder, QStringLiteral("CommandIndex"));
    none.fnShowPage(QStringLiteral("MOV"), QString());
    EXPECT_TRUE(none.fnTarget().isEmpty());
    // A web address is taken as it is, without a file check.
    COutputHelpModel news = fnModel({});
    EXPECT_EQ(news.fnSetHomePage(2, QStringLiteral("https://example.invalid/news"), QString()),
              QStringLiteral("https://example.invalid/news"));
}

TEST(OutputHelp, MsmCaretLinesAndTheKeepBox) {
    COutputHelpModel m = fnModel({kIndex, QStringLiteral("/help/CMD/HOME.htm")});
    m.fnSetHomePage(0, kFolder, QStringLiteral("CommandIndex"));
    EXPECT_TRUE(m.fnFollowMsmLine(QStringLiteral("   ")));
    EXPECT_EQ(m.fnTarget(), QStringLiteral("/help/CMD/HOME.htm#HOME")) << "a blank line shows the HOME topic";
    const QString before = m.fnTarget();
    EXPECT_FALSE(m.fnFollowMsmLine(QStringLiteral("  CALL_API Lib:Api(A)@T1")));
    EXPECT_EQ(m.fnTarget(), before) << "a library call leaves the page";
    EXPECT_TRUE(m.fnFollowMsmLine(QStringLiteral("L1 MOV K5,DV3 ; set")));
    EXPECT_EQ(m.fnTarget(), kIndex + QStringLiteral("#MOV"));
    // KEEP: the target changes, the browser does not follow until the box is cleared.
    EXPECT_TRUE(m.fnFollowTick(true).isEmpty());
    EXPECT_EQ(m.fnFollowTick(false), kIndex + QStringLiteral("#MOV"));
    EXPECT_TRUE(m.fnFollowTick(false).isEmpty()) << "the same target is navigated once";
    EXPECT_EQ(m.fnHomeTarget(), kIndex + QStringLiteral("#HOME"));
}

TEST(OutputHelp, LibraryEntries) {
    COutputHelpModel m = fnModel(
        {QStringLiteral("/libs/Motion_HELP/Motion.htm"), QStringLiteral("/libs/Motion_HELP/Jog.htm")});
    m.fnShowLibraryHelp(QStringLiteral("/libs"), QStringLiteral("Motion"), QStringLiteral("Jog"));
    EXPECT_EQ(m.fnTarget(), QStringLiteral("/libs/Motion_HELP/Jog.htm"));
    m.fnShowLibraryHelp(QStringLiteral("/libs"), QStringLiteral("Motion"), QStringLiteral("Home"));
    EXPECT_EQ(m.fnTarget(), QStringLiteral("/libs/Motion_HELP/Motion.htm#Home"));
    m.fnShowLibraryHelp(QStringLiteral("/libs"), QStringLiteral("Other"), QStringLiteral("X"));
    EXPECT_EQ(m.fnTarget(), QStringLiteral("/libs/Motion_HELP/Motion.htm#Home")) << "nothing fits: it stays";
}
