// The files of the device's model in the user-interface language, with the Traditional Chinese
// ones where the language has none.

#include "project/DeviceBase.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UtilFunc.h"
#include "pou/PouBase.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override { fnResetCoreContext(); }
    void TearDown() override { fnResetCoreContext(); }
};

// The English settings file lies beside the test program (data/ is linked there); the help
// folders do not, so the help paths fall back to CHT.
TEST_F(DeviceServicesTest, MissingLanguageFilesFallBackToTraditionalChinese) {
    CDeviceBase device(0, QStringLiteral("Device"));
    CPOU_BASE::stFnSetUiLanguage(0);
    const QString eng = fnGetAppFilePath(QStringLiteral("data/Lang/ENG/Setting.ini"));
    EXPECT_EQ(device.fnGetLangSettingPath(),
              QFileInfo::exists(eng) ? eng : fnGetAppFilePath(QStringLiteral("data/Lang/CHT/Setting.ini")));
    const QString model = device.fnGetSeriesModelName();
    EXPECT_TRUE(device.fnGetCmdHelpPath().endsWith(QStringLiteral("HELP/%1/CMD/CHT").arg(model)))
        << device.fnGetCmdHelpPath().toStdString();
    EXPECT_TRUE(device.fnGetParaHelpPath().endsWith(QStringLiteral("HELP/%1/Parameter/CHT").arg(model)));
}

TEST_F(DeviceServicesTest, ResetMonitorStateClearsTheFlags) {
    CDeviceBase device(0, QStringLiteral("Device"));
    device.fnSetMonitorFlag(1);
    CToolbarStatus::stFnGetInstance()->m_bRegisterRefresh = true;
    device.fnResetMonitorState();
    EXPECT_EQ(device.fnGetMonitorFlag(), 0);
    EXPECT_FALSE(CToolbarStatus::stFnGetInstance()->m_bRegisterRefresh);
}

} // namespace
