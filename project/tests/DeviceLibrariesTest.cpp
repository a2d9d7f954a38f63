/*
 * Checks that a device made and given its model's database registers itself with the class manager
 * and API manager singletons, and that both forget it when it is destroyed. The device lives in an
 * inner scope, so the checks after the closing brace see the singletons after its destructor ran.
 */
#include "project/DeviceBase.h"
#include "foundation/CoreContext.h"
#include "pou/ApiMgr.h"
#include "pou/ClassMgr.h"
#include "model/DataType.h"

#include <gtest/gtest.h>

namespace {

class DeviceLibrariesTest : public ::testing::Test {
protected:
    // Resetting both before and after keeps one test's device pointers from reaching the next
    // test's singletons.
    void SetUp() override { fnResetCoreContext(); }
    void TearDown() override { fnResetCoreContext(); }
};

TEST_F(DeviceLibrariesTest, DeviceLoadsItsModelsClassesAndServesTheirVersionCheck) {
    {
        CDeviceBase dev(1, QStringLiteral("Q7"));
        // The class lookups and the word size of Axis_Cls below come from this load.
        dev.fnLoadDeviceDB(1);
        CClassMgr* mgr = CClassMgr::stFnGetInstance();
        EXPECT_NE(mgr->fnFindClass(QStringLiteral("PrObj")), nullptr);
        EXPECT_EQ(fnGetVarSizeInWords(QStringLiteral("Axis_Cls")), 12);
        EXPECT_EQ(mgr->fnGetCmdProvider(), &dev);
        EXPECT_EQ(mgr->fnGetCmdSet(), dev.fnGetCmdSet());

        dev.fnMakeCurrent();
        EXPECT_EQ(CAPI_Mgr::stFnGetInstance()->fnGetDevInfo(), &dev);
        EXPECT_EQ(CAPI_Mgr::stFnGetProjectInstance()->fnGetDevInfo(), &dev);
        // The user's libraries of the model, in the user's data folder.
        EXPECT_TRUE(CAPI_Mgr::stFnGetInstance()->fnGetLibFolder(0).endsWith(QStringLiteral("/Lib/VRKA_Q7")));
        EXPECT_TRUE(fnGetShippedApiLibFolder(QStringLiteral("VRKA_Q7"))
                        .endsWith(QStringLiteral("/Lib/System/VRKA_Q7")));
    }
    // A device that went away is nobody's provider or identity any more.
    EXPECT_EQ(CClassMgr::stFnGetInstance()->fnGetCmdProvider(), nullptr);
    // Both API manager instances drop the destroyed device as well.
    EXPECT_EQ(CAPI_Mgr::stFnGetInstance()->fnGetDevInfo(), nullptr);
    EXPECT_EQ(CAPI_Mgr::stFnGetProjectInstance()->fnGetDevInfo(), nullptr);
}

} // namespace
