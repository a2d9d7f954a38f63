/*
 * Tests how CBackDoor matches a typed key sequence and when the super-user unit may be registered.
 * UI messages are captured by a recording UI, and the profile comes from the ProfileTest fixture.
 * Each test starts and ends with super-user mode off, so one test's toggle cannot leak into the
 * next.
 */
#include "app/core/BackDoor.h"
#include "ProfileTest.h"

#include "assembler/ZqMPServices.h"
#include "foundation/UiServices.h"
#include "foundation/tests/RecordingUi.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class BackDoorTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The previous UI is kept for TearDown.
        m_pPrevUi = fnSetUiServices(&ui);
        fnSetSuperUserMode(false);
    }
    void TearDown() override {
        fnSetSuperUserMode(false);
        fnSetUiServices(m_pPrevUi);
        ProfileTest::TearDown();
    }
    // Each character of the C string becomes one key.
    static void fnType(CBackDoor& door, const char* keys) {
        for (const char* k = keys; *k; ++k)
            door.fnOnKey(*k);
    }
    void fnAllow(bool bAllow) {
        CProfile().setValue(QStringLiteral("Developer/AllowSuperUser"), bAllow ? 1 : 0);
    }
    void fnMakeLogFile() {
        // An empty file is enough; the cases below depend only on whether it exists.
        QFile f(folder.path() + QStringLiteral("/Log.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    CRecordingUi ui;
    QTemporaryDir folder;
    IUiServices* m_pPrevUi = nullptr;
};

} // namespace

TEST_F(BackDoorTest, SequenceMatching) {
    CBackDoor door;
    std::vector<int> calls;
    door.fnAddUnit(QStringLiteral("KWMZT"), QStringLiteral("Mode"), [&](int on) { calls.push_back(on); });
    // Four of five letters: nothing fires yet.
    fnType(door, "KWMZ");
    EXPECT_TRUE(calls.empty());
    fnType(door, "T");
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(ui.m_messages, QStringList{QStringLiteral("Mode On")});
    // A stray first letter restarts the match at one; a wrong letter at zero.
    fnType(door, "KKWMZT");
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
    EXPECT_EQ(ui.m_messages.last(), QStringLiteral("Mode Off"));
    // A breaks the match after KW, and the following MZT cannot complete it, so there is no call.
    fnType(door, "KWAMZT");
    EXPECT_EQ(calls.size(), 2u);
    // The K after KWMZ restarts the match, and WMZT then completes it.
    fnType(door, "KWMZKWMZT");
    EXPECT_EQ(calls, (std::vector<int>{1, 0, 1}));
}

TEST_F(BackDoorTest, SuperUserNeedsTheDeveloperSettingAndTheLogFile) {
    struct stCase {
        bool bAllowed, bLogFile, bRegistered;
    };
    // Registration succeeds only when both the setting and the file are present.
    const stCase cases[] = {
        {false, false, false},
        {false, true, false}, // the file alone is not enough
        {true, false, false},
        {true, true, true},
    };
    for (const stCase& c : cases) {
        // Each case starts from a cleared profile with no log file.
        fnClearProfile();
        QFile::remove(folder.path() + QStringLiteral("/Log.txt"));
        if (c.bAllowed)
            fnAllow(true);
        if (c.bLogFile)
            fnMakeLogFile();
        CBackDoor door;
        // Streaming the two flags names the failing case.
        EXPECT_EQ(fnRegisterSuperUserUnit(door, folder.path()), c.bRegistered) << c.bAllowed << c.bLogFile;
        fnType(door, "KWMZT");
        EXPECT_EQ(fnIsSuperUserMode(), c.bRegistered) << c.bAllowed << c.bLogFile;
        // Reset so that the next case's check starts from off.
        fnSetSuperUserMode(false);
    }
    // A setting of 0 is off.
    fnAllow(false);
    // The log file from the last case is still there, so only the setting of 0 decides.
    CBackDoor door;
    EXPECT_FALSE(fnRegisterSuperUserUnit(door, folder.path()));
}

TEST_F(BackDoorTest, TypingTogglesTheSuperUserMode) {
    fnAllow(true);
    fnMakeLogFile();
    CBackDoor door;
    ASSERT_TRUE(fnRegisterSuperUserUnit(door, folder.path()));
    int rebuilds = 0;
    // The hook counts each toggle; it is cleared at the end so it no longer refers to the local
    // counter.
    fnSetSuperUserChangedHook([&] { ++rebuilds; });
    fnType(door, "KWMZT");
    EXPECT_TRUE(fnIsSuperUserMode());
    fnType(door, "KWMZT");
    EXPECT_FALSE(fnIsSuperUserMode());
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(ui.m_messages, (QStringList{QStringLiteral("SuperUser On"), QStringLiteral("SuperUser Off")}));
    fnSetSuperUserChangedHook({});
}
