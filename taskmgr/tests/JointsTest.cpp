// The joints fixture: a project file whose device uses library calls in ladder boxes and macros,
// a trigger, a Structured Text library routine, locals named like registers, function and PR
// tables and a soft-trigger task 4 builds as a whole, goes into the drive simulator and compares
// as "Match.". The project file and its library file are checked in; MOVIK_UPDATE_FIXTURES=1
// writes both anew from the sample.

#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/JointsSample.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "foundation/CoreContext.h"
#include "foundation/Profile.h"
#include "foundation/UiServices.h"
#include "foundation/tests/RecordingUi.h"
#include "ladc/LadToIL.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/tests/PeerProcess.h"
#include "model/DevInfo.h"
#include "pou/ApiLadderMap.h"
#include "pou/ApiMgr.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kJointsPort = 62;
const QString kJointsFixtures = QStringLiteral(MOVIK_SOURCE_DIR "/taskmgr/tests/fixtures");

class CLines : public IZqMPOutput {
public:
    void fnAddLine(const QString& text, bool) override { m_lines.append(text); }
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override { m_lines.clear(); }
    std::string text() const { return m_lines.join(QLatin1Char('\n')).toStdString(); }
    QStringList m_lines;
};

class JointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnInstallTaskMgrFactory();
        CAPI_LadderMap::stFnInstall();
        fnSetUiServices(&m_ui);
        fnSetZqMPOutput(&m_out);
        ASSERT_TRUE(m_libs.isValid());
        m_identity.fnSetDefault();
        CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
        CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
        m_strModel = m_identity.fnGetModelName();
        // The model's library folder, where the library lies as the libraries that come with the
        // program do.
        CProfile().setValue(QStringLiteral("API/%1/Path").arg(m_strModel), m_libs.path());
    }
    void TearDown() override {
        m_pProject.reset();
        m_sim.fnStop();
        fnResetCoreContext();
        ILadderApiMap::stFnSetFactory(nullptr);
        CProfile().remove(QStringLiteral("API"));
        CProfile().remove(QStringLiteral("CHCT_COMM"));
    }
    // The disk library manager reads the K-T model's folder.
    void fnScanLibraries() {
        if (!CAPI_Mgr::stFnGetInstance()->fnGetDevInfo())
            CAPI_Mgr::stFnSetCurrentDevice(&m_identity);
        CAPI_Mgr::stFnGetInstance()->fnRescanLibs();
    }

    CDevInfo m_identity;
    QString m_strModel;
    QTemporaryDir m_libs;
    CRecordingUi m_ui;
    CLines m_out;
    CPeerProcess m_sim;
    std::unique_ptr<CProject> m_pProject;
};

TEST_F(JointsTest, FixtureProjectBuildsAsAWholeGoesIntoTheDriveAndMatches) {
    const QString qpf = kJointsFixtures + QStringLiteral("/Joints.qpf");
    const QString libFolder = kJointsFixtures + QStringLiteral("/JointsLib");
    const QString libFile = libFolder + QLatin1Char('/') + joints::kLibrary;
    if (qEnvironmentVariableIsSet("MOVIK_UPDATE_FIXTURES")) {
        ASSERT_TRUE(QDir().mkpath(libFolder));
        CAPI_Lib lib(m_identity, libFolder, joints::kLibrary);
        lib.fnSetName(joints::kLibrary);
        ASSERT_TRUE(joints::fnFillLibrary(lib));
        ASSERT_EQ(lib.fnSaveFile(), S_OK) << lib.fnGetLastError().toStdString();
        QDir(libFile + QStringLiteral("_HELP")).removeRecursively();
    }
    ASSERT_TRUE(QFile::copy(libFile, m_libs.path() + QLatin1Char('/') + joints::kLibrary))
        << libFile.toStdString();
    if (qEnvironmentVariableIsSet("MOVIK_UPDATE_FIXTURES")) {
        auto project = std::make_unique<CProject>(0, QStringLiteral("Joints"), QStringLiteral("every joint"));
        fnScanLibraries();
        ASSERT_TRUE(joints::fnFillDevice(*project->fnGetCurDevice()));
        project->fnSetFolder(kJointsFixtures);
        project->fnSetFileName(QStringLiteral("Joints.qpf"));
        ASSERT_EQ(project->fnSaveToFile(false), S_OK);
    }

    // The libraries on disk are known before a project is opened.
    fnResetCoreContext();
    fnInstallTaskMgrFactory();
    fnScanLibraries();
    ASSERT_NE(CAPI_Mgr::stFnGetInstance()->fnFindApi(joints::kLibrary, QStringLiteral("LIMIT")), nullptr);
    QString error;
    m_pProject = CProject::stFnOpenFile(qpf, error);
    ASSERT_TRUE(m_pProject) << error.toStdString();
    // The project's APIs are those of the library on disk: no conflict to report.
    EXPECT_TRUE(m_ui.m_messages.isEmpty()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString();
    CDeviceBase* pDev = m_pProject->fnGetCurDevice();
    ASSERT_EQ(pDev->fnGetModelIndex(), 0);
    pDev->fnLoadDeviceDB(0);
    CTaskMgrBase* pTm = buildsample::fnTaskMgr(*pDev);
    ASSERT_TRUE(pTm->fnBuildProgram()) << m_out.text();

    // Every joint is in the device program.
    const QString program = pTm->fnGetDebugPou()->fnGetMsmLines().join(QLatin1Char('\n'));
    for (const QString& line :
         {QStringLiteral(" CALL $API:MOTIONLIB:SCALE"), QStringLiteral("    LAUNCH $Other,S1_T1"),
          QStringLiteral(" P_MACRO $Main:API:SCALE_0_,ALWS"), QStringLiteral("\nAPI:MOTIONLIB:SCALE\n"),
          QStringLiteral("\nAPI:MOTIONLIB:LIMIT\n"), QStringLiteral(" PUSH  ACC,1"),
          QStringLiteral("T4_BEGIN_:    END"), QStringLiteral("FunA:")})
        EXPECT_TRUE(program.contains(line)) << line.toStdString() << "\n" << program.toStdString();

    // A firmware whose object classes are those the model's class database describes (PrObj 1).
    ASSERT_TRUE(
        m_sim.fnStartSim({QStringLiteral("--connector"), QStringLiteral("4"), QStringLiteral("--burn-delay"),
                          QStringLiteral("0"), QStringLiteral("--object-version"), QStringLiteral("1=1")}));
    CComPortPaths::stFnSetPath(kJointsPort, m_sim.fnPath());
    ASSERT_EQ(pDev->fnGetLink()->fnOpen(kJointsPort, 7, 6), 1);
    ASSERT_TRUE(pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('\n')).toStdString() << m_out.text();
    EXPECT_EQ(CTaskMgrBase::stFnCompareText(pTm->fnCompareWithDrive()), QStringLiteral("Match."));
    pDev->fnGetLink()->fnClose(false);
}

} // namespace
