#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/OpenProject.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UiServices.h"
#include "pou/DataTypeMgr.h"
#include "pou/PouBase.h"
#include "model/DataType.h"
#include "model/DevInfo.h"

#include <gtest/gtest.h>

// Every test that touches a process-wide object resets the whole core context in its fixture, so
// that tests give the same result in any order and in one process.
namespace {
struct Ui : IUiServices {
    void fnMessageBox(const QString&) override {}
    bool fnAskYesNo(const QString&, bool) override { return true; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
};
struct Project : IOpenProject {
    void fnSetModified(bool) override {}
    void fnSetNeedCompile(bool) override {}
};
struct Output : IZqMPOutput {
    void fnAddLine(const QString&, bool) override {}
    void fnSetLastLineLink(IZqMPPou*, int) override {}
};
struct Host : IPouEditorHost {
    IPouFrame* fnCreatePouFrame(CPOU_BASE*, int) override { return nullptr; }
    bool fnAskPouPassword(CPOU_BASE*) override { return false; }
};
struct Identity : ICurDeviceIdentity {
    const CDevInfo* fnGetCurDeviceIdentity() const override { return nullptr; }
};

// Kept alive past each test on purpose: a test that forgot to remove one would leave it behind.
Ui g_ui;
Project g_project;
Output g_output;
Host g_host;
Identity g_identity;
CManualClock g_clock;

class CoreContextTest : public ::testing::Test {
protected:
    void SetUp() override { fnResetCoreContext(); }

    // Changes every object and hook of the context, as a careless test would.
    static void fnDirtyEverything() {
        fnSetUiServices(&g_ui);
        fnSetClock(&g_clock);
        fnSetOpenProject(&g_project);
        CToolbarStatus::stFnGetInstance()->fnSetMonitor(true);
        CToolbarStatus::stFnGetInstance()->fnSetOnline(true);
        fnSetZqMPOutput(&g_output);
        fnSetSuperUserChangedHook([] {});
        fnSetSuperUserMode(true);
        CPOU_BASE::stFnSetEditorHost(&g_host);
        CPOU_BASE::stFnSetUiLanguage(0);
        CDataType_Mgr::stFnGetInstance();
        fnSetCurDeviceIdentity(&g_identity);
        fnGetCurDevInfo()->m_nFamily = 9;
        auto* pou =
            new CPOU_BASE(nullptr, 9, "P", nullptr, CPOU_BASE::LANG_MSM, CPOU_BASE::LANG_MSM, false, nullptr);
        CPOU_BASE::fnSetCurrentDebugPou(pou, 4);
        CPOU_BASE::fnSetCurrentDebugPou(nullptr, 4);
        delete pou;
        CZqMP::stFnGetInstance();
    }

    static void fnExpectStartState() {
        const CCoreContext& c = fnGetCoreContext();
        EXPECT_NE(fnGetUiServices(), &g_ui);
        EXPECT_NE(fnGetClock(), &g_clock);
        EXPECT_EQ(fnGetOpenProject(), nullptr);
        EXPECT_EQ(c.pToolbarStatus, nullptr);
        EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsMonitoring());
        EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->fnIsOnline());
        EXPECT_NE(fnGetZqMPOutput(), &g_output);
        EXPECT_FALSE(fnIsSuperUserMode());
        EXPECT_FALSE(c.superUserChanged);
        EXPECT_EQ(c.pEditorHost, nullptr);
        EXPECT_EQ(CPOU_BASE::stFnGetUiLanguage(), 1);
        EXPECT_EQ(c.pDataTypeMgr, nullptr);
        EXPECT_EQ(fnGetUserDataTypes(), nullptr);
        EXPECT_EQ(fnGetObjectClassInfo(), nullptr);
        EXPECT_EQ(fnGetCurDeviceIdentitySource(), nullptr);
        EXPECT_EQ(c.pCurDevInfo, nullptr);
        EXPECT_EQ(c.pLinkNotify.load(), nullptr);
        EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugPou(), nullptr);
        EXPECT_EQ(CPOU_BASE::stFnGetCurrentDebugLine(), -1);
        EXPECT_EQ(c.pAssembler, nullptr);
    }
};
} // namespace

// The first two run in either order (and in one process) with the same result.
TEST_F(CoreContextTest, FirstLeavesEverythingChanged) {
    fnExpectStartState();
    fnDirtyEverything();
}

TEST_F(CoreContextTest, SecondLeavesEverythingChangedToo) {
    fnExpectStartState();
    fnDirtyEverything();
}

TEST_F(CoreContextTest, OneResetPutsEveryObjectAndHookBack) {
    fnDirtyEverything();
    EXPECT_TRUE(fnIsSuperUserMode());
    EXPECT_EQ(fnGetUserDataTypes(), CDataType_Mgr::stFnGetInstance());
    fnResetCoreContext();
    fnExpectStartState();
}
