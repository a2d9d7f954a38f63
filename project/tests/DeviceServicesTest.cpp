// The files of the device's model in the user-interface language, with the Traditional Chinese
// ones where the language has none.

#include "project/DeviceBase.h"

#include "foundation/CoreContext.h"
#include "foundation/ToolbarStatus.h"
#include "foundation/UtilFunc.h"
#include "foundation/tests/ShippedFolderTurn.h"
#include "pou/PouBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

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

// A language with its own help folders gets them.
TEST_F(DeviceServicesTest, HelpFoldersOfTheLanguageAreUsedWhenThere) {
    CDeviceBase device(0, QStringLiteral("Device"));
    CPOU_BASE::stFnSetUiLanguage(2);
    const QString help = fnGetAppFilePath(QStringLiteral("HELP/") + device.fnGetSeriesModelName());
    const CShippedFolderTurn turn(help);
    ASSERT_TRUE(turn.fnIsTaken());
    for (const char* page : {"CMD/CHS/CommandIndex.htm", "Parameter/CHS/M_ParameterContent.htm"}) {
        const QString path = help + QLatin1Char('/') + QLatin1String(page);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(device.fnGetCmdHelpPath(), help + QStringLiteral("/CMD/CHS"));
    EXPECT_EQ(device.fnGetParaHelpPath(), help + QStringLiteral("/Parameter/CHS"));
    // Only the index page counts: a folder without it falls back.
    QFile::remove(help + QStringLiteral("/CMD/CHS/CommandIndex.htm"));
    EXPECT_EQ(device.fnGetCmdHelpPath(), help + QStringLiteral("/CMD/CHT"));
}

// The parameter set fits the drive only with groups and the drive's family, series, type and
// both versions; the further versions do not count.
TEST_F(DeviceServicesTest, ParameterSetFitsOnlyTheSameDriveAndFirmware) {
    CDevInfo drive;
    drive.m_nFamily = 1;
    drive.m_nSeries = 2;
    drive.m_nType = 3;
    drive.m_nVersion1 = 4;
    drive.m_nVersion2 = 5;
    drive.m_nVersion3 = 6;
    const struct {
        const char* change;
        void (*apply)(CDevInfo&);
        bool bFits;
    } cases[] = {
        {"same", [](CDevInfo&) {}, true},
        {"family", [](CDevInfo& i) { ++i.m_nFamily; }, false},
        {"series", [](CDevInfo& i) { ++i.m_nSeries; }, false},
        {"type", [](CDevInfo& i) { ++i.m_nType; }, false},
        {"version1", [](CDevInfo& i) { ++i.m_nVersion1; }, false},
        {"version2", [](CDevInfo& i) { ++i.m_nVersion2; }, false},
        {"version3", [](CDevInfo& i) { ++i.m_nVersion3; }, true},
    };
    for (const auto& c : cases) {
        CParaMgr paras;
        paras.m_devInfo = drive;
        c.apply(paras.m_devInfo);
        EXPECT_FALSE(CDeviceBase::stFnParaSetFitsDrive(paras, drive)) << c.change << ": no groups yet";
        paras.m_groups.emplace_back();
        EXPECT_EQ(CDeviceBase::stFnParaSetFitsDrive(paras, drive), c.bFits) << c.change;
    }
}

// Offline, the refresh asks to go online once; when that fails nothing is read.
TEST_F(DeviceServicesTest, RefreshGoesOnlineFirstAndReadsNothingOffline) {
    CDeviceBase device(0, QStringLiteral("Device"));
    int asked = 0;
    int reads = 0;
    EXPECT_FALSE(device.fnRefreshDriveParaInfo([&] { ++asked; },
                                               [&](const std::function<bool()>& work) {
                                                   ++reads;
                                                   return work();
                                               }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(reads, 0);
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
