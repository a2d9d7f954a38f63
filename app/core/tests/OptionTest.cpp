/*
 * Tests the COption singleton against an empty profile set up for each test. It checks the
 * defaults when nothing is stored and how stored values are read: any non-zero number is on, and a
 * non-number is off. It checks that fnSave writes every flag back and passes the optimise flag on
 * to fnGetStOptimize. It also checks that the program path written through CRegistryHelper stays
 * out of the editor's profile.
 */
#include "app/core/Option.h"
#include "pou/StBridge.h"
#include "ProfileTest.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
class OptionTest : public ProfileTest {
protected:
    // The base SetUp must run first so that QSettings points at the empty temporary profile before
    // stFnReset makes the singleton read it again.
    void SetUp() override {
        ProfileTest::SetUp();
        COption::stFnReset();
    }
    // The singleton is reset before the base clears the profile, so no values read in this test
    // are carried into the next one.
    void TearDown() override {
        COption::stFnReset();
        ProfileTest::TearDown();
    }
};
} // namespace

TEST_F(OptionTest, DefaultsWithoutAnyProfile) {
    const COption& o = COption::stFnGetInstance();
    EXPECT_FALSE(o.m_bShowApiTime);
    EXPECT_TRUE(o.m_bSaveBeforeCompile);
    EXPECT_TRUE(o.m_bSaveApiBeforeCompile);
    EXPECT_TRUE(o.m_bLadderPreviewMsm);
    EXPECT_TRUE(o.m_bStOptimize);
    // Reading writes nothing.
    EXPECT_TRUE(CProfile().allKeys().isEmpty());
}

TEST_F(OptionTest, StoredValuesAndRoundTrip) {
    {
        CProfile p;
        p.setValue(QStringLiteral("Option/ShowAPI_Time"), 5); // any non-zero value is on
        p.setValue(QStringLiteral("Option/SaveBeforeCompile"), 0);
        p.setValue(QStringLiteral("Option/ST_Optimize"), QStringLiteral("no")); // not a number: off
    }
    COption& o = COption::stFnGetInstance();
    EXPECT_TRUE(o.m_bShowApiTime);
    EXPECT_FALSE(o.m_bSaveBeforeCompile);
    EXPECT_TRUE(o.m_bSaveApiBeforeCompile);
    EXPECT_TRUE(o.m_bLadderPreviewMsm);
    EXPECT_FALSE(o.m_bStOptimize);
    EXPECT_EQ(fnGetStOptimize(), 0); // what the Structured Text compiles pass on

    o.m_bLadderPreviewMsm = false;
    o.m_bStOptimize = true;
    // Saving writes 1 or 0 for each flag, so the 5 stored earlier comes back as 1.
    o.fnSave();
    EXPECT_EQ(fnGetStOptimize(), 1);
    const CProfile p;
    EXPECT_EQ(p.value(QStringLiteral("Option/ShowAPI_Time")).toInt(), 1);
    EXPECT_EQ(p.value(QStringLiteral("Option/LadderPreviewMSM")).toInt(), 0);
    EXPECT_EQ(p.value(QStringLiteral("Option/ST_Optimize")).toInt(), 1);
    // After the reset, the next stFnGetInstance builds the options from the profile again, so the
    // checks below test what fnSave wrote.
    COption::stFnReset();
    const COption& back = COption::stFnGetInstance();
    EXPECT_TRUE(back.m_bShowApiTime);
    EXPECT_FALSE(back.m_bSaveBeforeCompile);
    EXPECT_FALSE(back.m_bLadderPreviewMsm);
    EXPECT_TRUE(back.m_bStOptimize);
}

TEST_F(OptionTest, ProgramPathForOtherPrograms) {
    CRegistryHelper::stFnWritePath(QStringLiteral("/opt/movik/Movik"));
    EXPECT_EQ(CRegistryHelper::stFnReadPath(), QStringLiteral("/opt/movik/Movik"));
    // It lives beside the editor's own profile, not in it.
    EXPECT_FALSE(CProfile().contains(QStringLiteral("Movik/PATH")));
}
