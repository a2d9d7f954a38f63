// The download image: filled from a project and a drive, kept in a ".zq2" file, written into
// another drive. The drives are drive simulators reached through the real link, one per drive,
// stopped by their process ids.
#include "taskmgr/CfgExchange.h"
#include "taskmgr/DownloadInfo.h"
#include "taskmgr/DownloadSteps.h"
#include "taskmgr/TaskMgr.h"
#include "taskmgr/tests/ImageSample.h"

#include "assembler/ZqMP.h"
#include "assembler/ZqMPServices.h"
#include "project/DeviceBase.h"
#include "foundation/Profile.h"
#include "pou/PouBase.h"
#include "foundation/Clock.h"
#include "foundation/CoreContext.h"
#include "foundation/FileContainer.h"
#include "foundation/SafeFile.h"
#include "foundation/tests/RecordingUi.h"
#include "foundation/tests/WaitFor.h"
#include "link/ComPortPaths.h"
#include "link/DriveCmdSet.h"
#include "link/HCT_COMM.h"
#include "link/ParaMgr.h"
#include "link/tests/BusyBurnDrives.h"
#include "link/tests/PeerProcess.h"
#include "link/tests/SimDriveLink.h"
#include "model/DevInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The parts of a built project the image reads: its section lengths and DV image, and the
// assembler's code words.
struct CFakeProject : IZqDownloadInfo, IZqMP {
    int dvSection = 300, actualDv = 40, autoStart = 200, autoLen = 12;
    int dh = 50, mv = 64, x = 16, y = 16, t = 8, cu = 4, cd = 2, mh = 128;
    std::vector<std::uint16_t> dvImage, code;
    std::uint32_t fcs = 0;

    CFakeProject() {
        dvImage.resize(static_cast<std::size_t>(dvSection));
        for (int i = 0; i < dvSection; ++i)
            dvImage[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(0x1000 + 7 * i);
        for (int i = 0; i < 90; ++i)
            code.push_back(static_cast<std::uint16_t>(0x4000 + 13 * i));
        fcs = fnCalcFCS(code.data(), static_cast<int>(code.size()));
        code.push_back(static_cast<std::uint16_t>(fcs & 0xFFFF));
        code.push_back(static_cast<std::uint16_t>(fcs >> 16));
    }
    std::int32_t fnGetActualDvLen() override { return actualDv; }
    std::int32_t fnGetActualAutoDvLen() override { return autoLen; }
    std::int32_t fnGetDvSectionLen() override { return dvSection; }
    std::int32_t fnGetProgramLen() override { return static_cast<std::int32_t>(code.size()); }
    std::int32_t fnGetDhSectionLen() override { return dh; }
    std::int32_t fnGetMvSectionLen() override { return mv; }
    std::int32_t fnGetXSectionLen() override { return x; }
    std::int32_t fnGetYSectionLen() override { return y; }
    std::int32_t fnGetTcSectionLen() override { return 2 * (t + cu + cd); }
    std::int32_t fnGetAutoDvStart() override { return autoStart; }
    std::int32_t fnGetTSectionLen() override { return t; }
    std::int32_t fnGetCuSectionLen() override { return cu; }
    std::int32_t fnGetMhSectionLen() override { return mh; }
    const std::uint16_t* fnGetDvImage() override { return dvImage.data(); }

    std::int32_t fnGetCodeLength() override { return static_cast<std::int32_t>(code.size()); }
    std::uint16_t* fnGetCodeBuffer() override { return code.data(); }
    std::int32_t* fnGetFCS(std::int32_t* p) override {
        if (p)
            *p = static_cast<std::int32_t>(fcs);
        return p;
    }
    bool fnCompile(IZqMPPou*) override { return false; }
    void fnReset() override {}
    bool fnLoadDB(const QString&) override { return false; }
};

// A simulated drive with the parameter set of its device.
struct CSimDrive : CSimDriveLink {
    CParaMgr paras;
    CDevInfo identity;

    bool fnStartDrive(int comPort, QStringList args) {
        args << QStringLiteral("--burn-delay") << QStringLiteral("0");
        return fnStart(comPort, args) && fnBind();
    }
    bool fnBind() {
        paras.fnSetCmdProvider(&device);
        if (!cmd.fnReadDevIdentity(identity))
            return false;
        paras.m_devInfo = identity;
        return true;
    }
    std::vector<std::uint16_t> fnArea(int area, int count) { return CSimDriveLink::fnArea(area, 0, count); }
    // The section configuration in the order of the registers.
    std::vector<int> fnSections() {
        CHiddenParaUnlock unlock(cmd);
        std::vector<int> v = {
            cmd.fnReadSectionDV_Size(),  cmd.fnReadSectionP_Size(),    cmd.fnReadSectionDH_Size(),
            cmd.fnReadSectionMV_Size(),  cmd.fnReadSectionX_Size(),    cmd.fnReadSectionY_Size(),
            cmd.fnReadSectionTUD_Size(), cmd.fnReadActualDV_Size(),    cmd.fnReadSectionT_Size(),
            cmd.fnReadSectionTU_Size(),  cmd.fnReadAutoDV_StartAddr(), cmd.fnReadActualAutoDV_Size(),
            cmd.fnReadFAT_TableVersion()};
        unlock.fnRestore();
        return v;
    }
    // Every downloadable parameter value of every axis, as the drive holds them.
    std::vector<std::int64_t> fnParameterValues() {
        CParaMgr fresh;
        fresh.fnSetCmdProvider(&device);
        fresh.m_devInfo = identity;
        EXPECT_TRUE(fresh.fnUploadAll());
        std::vector<std::int64_t> values;
        for (int g = 0; g < fresh.m_nNormalGroups; ++g) {
            for (const CParaItem& item : fresh.m_groups[static_cast<std::size_t>(g)]) {
                if (item.fnIsNoDownload())
                    continue;
                for (int a = 0; a < fresh.m_nAxisCount; ++a)
                    values.push_back(item.m_nValue[static_cast<std::size_t>(a)]);
            }
        }
        return values;
    }
};

// The section sizes of a project in a drive, as a download leaves them.
void fnConfigureDrive(CDriveCmdSet& cmd, CFakeProject& p) {
    CHiddenParaUnlock unlock(cmd);
    fnWriteSectionSizes(cmd, stSectionSizes::stFnFrom(p), nullptr);
    unlock.fnRestore();
}

// An image that writes the project's program into the drive's program area.
void fnSetProgramWrite(CCfgExchange& image, CSimDrive& b, CFakeProject& project) {
    image.fnSetSources(&b.device, &project, &project, &b.paras);
    image.m_program = project.code;
    image.m_nProgramLen = static_cast<int>(project.code.size());
    image.m_bHasProgramDv = 1;
    image.m_bWriteProgramDv = true;
}

struct CProgressLog : ICfgProgress {
    std::vector<int> steps;
    void fnOnCfgProgress(int percent) override { steps.push_back(percent); }
};

std::vector<std::uint16_t> fnPattern(int count, int seed) {
    return sample::fnWords(count, seed);
}

QByteArray fnReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CfgExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnResetCoreContext();
        fnSetClock(&m_clock);
        fnSetUiServices(&m_ui);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override {
        fnClearWriteFault();
        CComPortPaths::stFnClearOverrides();
        fnResetCoreContext();
    }
    QString fnPath(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void fnAllContent(CCfgExchange& image) {
        image.m_bHasProgramDv = image.m_bHasDh = image.m_bHasMh = image.m_bHasParas = 1;
    }
    void fnAllOptions(CCfgExchange& image) {
        image.m_bWriteSizes = image.m_bWriteProgramDv = image.m_bWriteDh = image.m_bWriteMh =
            image.m_bWriteParas = true;
    }
    // The bytes of an image's streams, as a save writes them.
    static QByteArray fnSavedBytes(CCfgExchange& image) {
        CStoragePtr root = CStorage::fnCreateRoot();
        QByteArray bytes;
        EXPECT_EQ(image.fnSave(root.get()), S_OK);
        EXPECT_EQ(root->fnSaveToMemory(bytes), S_OK);
        return bytes;
    }

    CManualClock m_clock;
    CRecordingUi m_ui;
    QTemporaryDir m_dir;
};

// --- through the drive ---------------------------------------------------------------------

// A built project: globals with initial values below and above the automatic DV start and an
// assembled program, downloaded into its drive by the project download.
class ProjectImageTest : public CfgExchangeTest, public IZqMPOutput {
protected:
    void SetUp() override {
        CfgExchangeTest::SetUp();
        fnInstallTaskMgrFactory();
        fnSetZqMPOutput(this);
        CProfile().setValue(QStringLiteral("CHCT_COMM/Station"), 1);
        CProfile().setValue(QStringLiteral("CHCT_COMM/CN"), 4);
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnLoadDB(QStringLiteral(MOVIK_SOURCE_DIR "/data/DB/VRKA_K-T")));
        m_pDev = std::make_unique<CDeviceBase>(0, QStringLiteral("Device"));
        m_pTm = static_cast<CTaskMgrBase*>(m_pDev->fnGetTaskMgr());
        // No down-counters: the T+CU+CD size is not the 1024 of a full area set.
        ASSERT_TRUE(m_pDev->fnGetRelayOper().fnGetRelayInfo(DEV_AREA_CD)->fnSetBound(0, 0, -1));
        ASSERT_NE(m_pTm->fnGetTcSectionLen(), 1024);
        CVariableTableBase& g = *m_pDev->fnGetGlobalVarTable();
        g.fnDeleteAll();
        auto add = [&g](const char* name, const char* type, const char* address, const char* init) {
            const QString at = QString::fromLatin1(address);
            g.fnAddVar(false, QString::fromLatin1(name), CVarType::VT_VAR, at.isEmpty(), at, QString(), false,
                       QString::fromLatin1(type), QString(), QString::fromLatin1(init), nullptr, 0, false,
                       0.0);
        };
        add("first", "INT", "DV3", "1234");
        add("second", "DINT", "DV10", "-2");
        add("a", "INT", "", "-5");
        add("arr", "ARRAY [3] OF INT", "", "1,2,0x10");
        ASSERT_TRUE(m_pTm->fnAllocVarAddresses());
        QStringList lines;
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("   P_LD MV%1.%2").arg(i).arg(i % 16)
                  << QStringLiteral("   P_OUT MV%1.%2").arg(i + 100).arg(i % 16);
        m_pTm->fnGetDebugPou()->fnSetMsmText(lines);
        std::memset(fnGetOpcodeUseMap().byUsed, 0, sizeof fnGetOpcodeUseMap().byUsed);
        ASSERT_TRUE(CZqMP::stFnGetInstance()->fnCompile(m_pTm->fnGetDebugPou()));
    }
    void TearDown() override {
        if (m_pDev && m_pDev->fnGetLink())
            m_pDev->fnGetLink()->fnClose(false);
        m_pDev.reset();
        CProfile().remove(QStringLiteral("CHCT_COMM"));
        CfgExchangeTest::TearDown();
    }
    void fnAddLine(const QString&, bool) override {}
    void fnSetLastLineLink(IZqMPPou*, int) override {}
    void fnClear() override {}

    // The project's drive: the device's own link and command set.
    bool fnStartProjectDrive(int port, const QStringList& extra) {
        if (!m_sim.fnStartSim(QStringList{QStringLiteral("--burn-delay"), QStringLiteral("0")} + extra))
            return false;
        CComPortPaths::stFnSetPath(port, m_sim.fnPath());
        if (m_pDev->fnGetLink()->fnOpen(port, 7, 6) != 1)
            return false;
        CDevInfo drive;
        if (!m_pDev->fnGetCmdSet()->fnReadDevIdentity(drive))
            return false;
        m_pDev->fnGetParaMgr().m_devInfo = drive;
        return true;
    }

    CPeerProcess m_sim;
    std::unique_ptr<CDeviceBase> m_pDev;
    CTaskMgrBase* m_pTm = nullptr;
};

TEST_F(ProjectImageTest, AnImageThroughAFileMakesASecondDriveEqualToTheDownloadedOne) {
    ASSERT_TRUE(fnStartProjectDrive(91, {QStringLiteral("--para-seed"), QStringLiteral("3")}));
    ASSERT_TRUE(m_pTm->fnDownload()) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    CDriveCmdSet& cmdA = *m_pDev->fnGetCmdSet();
    // Data the drive holds of its own: DH and MH words.
    const int dhSize = m_pTm->fnGetDhSectionLen();
    ASSERT_GT(dhSize, 0);
    const std::vector<std::uint16_t> dh = fnPattern(dhSize, 5), mh = fnPattern(128, 6);
    cmdA.fnDownloadDH(dhSize, dh.data());
    cmdA.fnDownloadMH(128, mh.data());

    // The process-wide image works on the device set up last.
    CCfgExchange& filled = *CCfgExchange::stFnGetInstance();
    filled.fnReset();
    fnAllContent(filled);
    CProgressLog fillSteps;
    ASSERT_TRUE(filled.fnUpload(&fillSteps)) << filled.fnGetLastError().toStdString();
    EXPECT_TRUE(filled.m_bReady);
    EXPECT_EQ(fillSteps.steps, (std::vector<int>{2, 5, 10, 30, 50, 60, 80, 100}));
    const QString file = fnPath("image.zq2");
    QString why;
    ASSERT_TRUE(fnSaveImageFile(filled, file, *m_pDev, &why)) << why.toStdString();

    CSimDrive b;
    ASSERT_TRUE(b.fnStartDrive(92, {}));
    CCfgExchange opened;
    opened.fnSetSources(&b.device, nullptr, nullptr, &b.paras);
    ASSERT_EQ(fnOpenImageFile(opened, file, &why), CR_OK) << why.toStdString();
    EXPECT_TRUE(opened.m_bReady);
    fnAllOptions(opened);
    CProgressLog writeSteps;
    ASSERT_TRUE(opened.fnDownload(&writeSteps)) << opened.fnGetLastError().toStdString() << " "
                                                << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(writeSteps.steps, (std::vector<int>{2, 5, 15, 30, 50, 70, 85, 100}));
    EXPECT_TRUE(m_ui.m_messages.isEmpty());

    // Drive A seen through a second link of the test's own.
    CSimDrive a;
    m_pDev->fnGetLink()->fnClose(false);
    ASSERT_TRUE(a.fnOpen(93, m_sim.fnPath()) && a.fnBind());

    const std::vector<int> sections = a.fnSections();
    EXPECT_EQ(b.fnSections(), sections);
    const int n = m_pTm->fnGetProgramLen();
    const int dvSection = m_pTm->fnGetDvSectionLen();
    EXPECT_EQ(b.fnArea(CDriveCmdSet::AREA_CODE, n), a.fnArea(CDriveCmdSet::AREA_CODE, n));
    EXPECT_EQ(b.fnArea(CDriveCmdSet::AREA_DV, dvSection), a.fnArea(CDriveCmdSet::AREA_DV, dvSection));
    EXPECT_EQ(b.fnArea(CDriveCmdSet::AREA_DH, dhSize), dh);
    EXPECT_EQ(b.fnArea(CDriveCmdSet::AREA_MH, 128), mh);
    EXPECT_EQ(b.fnParameterValues(), a.fnParameterValues());
    // What both hold is the project: its code words and the section sizes of its build, the
    // T+CU+CD size among them.
    const std::vector<std::uint16_t> code(CZqMP::stFnGetInstance()->fnGetCodeBuffer(),
                                          CZqMP::stFnGetInstance()->fnGetCodeBuffer() + n);
    EXPECT_EQ(b.fnArea(CDriveCmdSet::AREA_CODE, n), code);
    EXPECT_EQ(sections[6], m_pTm->fnGetTcSectionLen());
    EXPECT_EQ(sections[1], n);

    // A device that goes away takes itself out of the image.
    m_pDev.reset();
    EXPECT_FALSE(filled.fnUpload(nullptr));
    EXPECT_EQ(filled.fnGetLastError(), QStringLiteral("No project to take the program from."));
}

TEST_F(CfgExchangeTest, WritingOnlyTheDhWordsSendsNothingElse) {
    CSimDrive b;
    ASSERT_TRUE(b.fnStartDrive(93, {}));
    CCfgExchange image;
    image.fnSetSources(&b.device, nullptr, nullptr, &b.paras);
    image.m_bHasDh = 1;
    image.m_nDhSize = 6;
    image.m_dh = fnPattern(6, 2);
    image.m_bWriteDh = true;
    ASSERT_TRUE(image.fnDownload(nullptr)) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(b.fnArea(CDriveCmdSet::AREA_DH, 6), image.m_dh);
    // P3-08 cleared, the hidden parameters opened, run control, stop, the DH block in two frames,
    // the hidden parameters closed; nothing else between the identity read before and the
    // read-back after.
    const QStringList expected = {"010603100000", "010602103C69", "010602105A17",
                                  "010602101E5A", "010605020000", "01F50D0000",
                                  "01F5050000",   "010602100000", "010602105A17"};
    QStringList sent = b.fnRequests();
    while (!sent.isEmpty() && !sent.first().startsWith(expected.first()))
        sent.removeFirst();
    ASSERT_GE(sent.size(), expected.size()) << b.fnRequests().join(QLatin1Char(' ')).toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(sent[i].startsWith(expected[i])) << i << ": " << sent[i].toStdString();
    EXPECT_TRUE(sent.size() == expected.size() || sent[expected.size()].startsWith(QStringLiteral("01F6")));
}

// A part the image does not hold, or holds in a form the drive cannot take, is refused before
// the first request: the drive hears nothing of the write.
TEST_F(CfgExchangeTest, ImagePartsThatAreMissingAreRefusedBeforeTheDriveIsTouched) {
    CSimDrive b;
    ASSERT_TRUE(b.fnStartDrive(94, {}));
    const struct {
        const char* name;
        std::function<void(CCfgExchange&)> set;
        const char* message;
    } cases[] = {
        {"program", [](CCfgExchange& i) { i.m_bWriteProgramDv = true; },
         "The image holds no program to write."},
        {"section sizes without the program",
         [](CCfgExchange& i) {
             sample::fnFillImage(i);
             i.m_bHasProgramDv = 0;
             i.m_program.clear();
             i.m_nProgramLen = 0;
             i.m_bWriteSizes = true;
         },
         "The image holds no program to write."},
        {"MH", [](CCfgExchange& i) { i.m_bWriteMh = true; }, "The image holds no MH words to write."},
        {"MH words the image does not say it holds",
         [](CCfgExchange& i) {
             i.m_mh.assign(CCfgExchange::kMhWords, 7);
             i.m_bWriteMh = true;
         },
         "The image holds no MH words to write."},
        {"DH words the image does not say it holds",
         [](CCfgExchange& i) {
             i.m_nDhSize = 6;
             i.m_dh = fnPattern(6, 2);
             i.m_bWriteDh = true;
         },
         "The image holds no DH words to write."},
        {"parameters the image does not hold", [](CCfgExchange& i) { i.m_bWriteParas = true; },
         "The image holds no parameters to write."},
        {"a machine key the drive cannot take",
         [](CCfgExchange& i) {
             sample::fnFillImage(i);
             i.m_strMachineKey = QStringLiteral("KEY-OF-12-CH");
             i.m_bWriteSizes = i.m_bWriteProgramDv = i.m_bWriteDh = i.m_bWriteMh = true;
         },
         "Machine key must be at most 10 ASCII characters!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        const int before = static_cast<int>(b.fnRequests().size());
        CCfgExchange image;
        image.fnSetSources(&b.device, nullptr, nullptr, &b.paras);
        c.set(image);
        EXPECT_FALSE(image.fnDownload(nullptr));
        EXPECT_EQ(m_ui.m_messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(static_cast<int>(b.fnRequests().size()), before)
            << b.fnRequests().mid(before).join(QLatin1Char(' ')).toStdString();
    }
}

// The drive's own reasons to refuse the parameters (another drive's set, a servo that is on) are
// asked before the first write: a refused write changes nothing in the drive.
TEST_F(CfgExchangeTest, ParametersTheDriveWouldRefuseAreRefusedBeforeAnyWrite) {
    CSimDrive b;
    ASSERT_TRUE(b.fnStartDrive(97, {}));
    CParaMgr otherDrive;
    sample::fnFillParas(otherDrive);
    otherDrive.m_devInfo.fnSetModel(1);
    // The servo of axis 0 on, in the commissioning mode.
    CParaMgr sameDrive;
    sample::fnFillParas(sameDrive);
    sameDrive.m_devInfo = b.identity;
    const struct {
        const char* name;
        CParaMgr* paras;
        bool bServoOn;
        const char* message;
    } cases[] = {
        {"another drive's parameters", &otherDrive, false,
         "The image's parameters are those of a VRKA_Q7 drive, not of the connected VRKA_K-T drive."},
        {"servo on", &sameDrive, true,
         "The servo of axis 1 is on: switch it off before the parameters are written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        if (c.bServoOn) {
            ASSERT_TRUE(b.cmd.fnSendP5_01Cmd12());
            const std::uint16_t servoOn = 1;
            ASSERT_NO_THROW(b.cmd.fnDownloadDV(1, &servoOn));
            ASSERT_TRUE(fnWaitUntil([&] { return b.cmd.fnIsServoOn(0); }));
        }
        const qsizetype before = b.fnRequests().size();
        CCfgExchange image;
        sample::fnFillImage(image);
        image.m_bHasParas = 1;
        image.fnSetSources(&b.device, nullptr, nullptr, c.paras);
        fnAllOptions(image);
        EXPECT_FALSE(image.fnDownload(nullptr));
        EXPECT_EQ(m_ui.m_messages, QStringList{QString::fromLatin1(c.message)});
        QStringList writes;
        for (const QString& r : b.fnRequests().mid(before))
            if (r.mid(2, 2) == QLatin1String("06") || r.mid(2, 2) == QLatin1String("10") ||
                r.mid(2, 2).toUpper() == QLatin1String("F5"))
                writes << r;
        EXPECT_EQ(writes, QStringList());
    }
}

TEST_F(CfgExchangeTest, AFailedBurnCheckIsShownAndReported) {
    CSimDrive b;
    ASSERT_TRUE(b.fnStartDrive(95, {QStringLiteral("--burn-never")}));
    CFakeProject project;
    CCfgExchange image;
    fnSetProgramWrite(image, b, project);
    EXPECT_FALSE(image.fnDownload(nullptr));
    EXPECT_EQ(m_ui.m_messages, QStringList{QStringLiteral("Download Fail(P5_02)!")});
    // The text is the language tables'.
    CNumberedUi numbered;
    fnSetUiServices(&numbered);
    EXPECT_FALSE(image.fnDownload(nullptr));
    fnSetUiServices(&m_ui);
    EXPECT_EQ(numbered.m_messages, QStringList{QStringLiteral("<62662>")});
}

// A drive busy writing its memory after the stop: the burn check's first status read answered
// 3 s or 4 s late, or no read answered for 3 s or 4 s. The image write reads on until the drive
// shows the burn done and ends done, the drive holding the program and locked.
TEST_F(CfgExchangeTest, AnImageWriteWhoseDriveIsBusyAfterTheStopReadsOnUntilTheBurnIsDone) {
    int port = 130;
    // The first status read of a clean write.
    qsizetype firstCheck = -1;
    {
        CSimDrive b;
        ASSERT_TRUE(b.fnStartDrive(port++, {}));
        CFakeProject project;
        CCfgExchange image;
        fnSetProgramWrite(image, b, project);
        ASSERT_TRUE(image.fnDownload(nullptr)) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        const QStringList sent = b.fnRequests();
        ASSERT_EQ(fnBurnStatusReads(sent).size(), 1);
        firstCheck = sent.indexOf(fnBurnStatusReads(sent).first());
    }
    for (const stBusyBurnDrive& c : fnBusyBurnDrives(firstCheck)) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        CSimDrive b;
        ASSERT_TRUE(b.fnStartDrive(port++, c.args));
        CFakeProject project;
        CCfgExchange image;
        fnSetProgramWrite(image, b, project);
        EXPECT_TRUE(image.fnDownload(nullptr)) << m_ui.m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m_ui.m_messages.isEmpty());
        // The check did meet the busy drive: it read more than once.
        EXPECT_GT(fnBurnStatusReads(b.fnRequests()).size(), 1);
        // The program as written, its last two words the final checksum.
        EXPECT_EQ(b.fnArea(CDriveCmdSet::AREA_CODE, static_cast<int>(image.m_program.size())),
                  image.m_program);
        std::uint16_t v = 0;
        EXPECT_FALSE(b.link.fnReadRegs(1, CDriveCmdSet::REG_SEC_DV, 1, &v)) << "the drive was left unlocked";
    }
}

// Every refusal of an image that needs no drive to happen, in the language tables' words: the
// message box of a write, the last error of a read, a load or a save.
TEST_F(CfgExchangeTest, ImageRefusalsAreTheLanguageTablesTexts) {
    CNumberedUi numbered;
    fnSetUiServices(&numbered);
    const struct {
        const char* name;
        std::function<bool(CCfgExchange&)> refuse; // true when the image refused
        const char* text;
    } cases[] = {
        {"write without a drive", [](CCfgExchange& i) { return !i.fnDownload(nullptr); }, "<62663>"},
        {"read without a drive", [](CCfgExchange& i) { return !i.fnUpload(nullptr); }, "<62663>"},
        {"read without a project",
         [](CCfgExchange& i) {
             i.m_bHasProgramDv = 1;
             return !i.fnUpload(nullptr);
         },
         "<62672>"},
        {"read with a project that holds no program",
         [](CCfgExchange& i) {
             static CFakeProject empty;
             empty.code.clear();
             i.fnSetSources(nullptr, &empty, &empty, nullptr);
             i.m_bHasProgramDv = 1;
             return !i.fnUpload(nullptr);
         },
         "<62671>"},
        {"load of nothing", [](CCfgExchange& i) { return fnFailed(i.fnLoad(nullptr)); }, "<62674>"},
        {"load of an empty storage",
         [](CCfgExchange& i) {
             CStoragePtr root = CStorage::fnCreateRoot();
             return fnFailed(i.fnLoad(root.get()));
         },
         "<62675>"},
        {"save of a negative size",
         [](CCfgExchange& i) {
             i.m_nTSize = -1;
             CStoragePtr root = CStorage::fnCreateRoot();
             return fnFailed(i.fnSave(root.get()));
         },
         "<62680>"},
        {"save of parameters without a parameter set",
         [](CCfgExchange& i) {
             i.m_bHasParas = 1;
             CStoragePtr root = CStorage::fnCreateRoot();
             return fnFailed(i.fnSave(root.get()));
         },
         "<62673>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        numbered.m_messages.clear();
        CCfgExchange image;
        EXPECT_TRUE(c.refuse(image));
        EXPECT_EQ(image.fnGetLastError(), QString::fromLatin1(c.text));
        // What the write refuses it also shows; the others leave the showing to their callers.
        EXPECT_EQ(numbered.m_messages, QString::fromLatin1(c.name).startsWith(QLatin1String("write"))
                                           ? QStringList{QString::fromLatin1(c.text)}
                                           : QStringList());
    }
    fnSetUiServices(&m_ui);
}

// A drive that goes away while the image's words go in is said to have stopped answering, with
// the step it went in.
TEST_F(CfgExchangeTest, ADriveGoneDuringAnImageWriteSaysThePortFailed) {
    CSimDrive b;
    ASSERT_TRUE(b.fnStartDrive(96, {"--fault", "vanish", "--fault-function", "245", "--fault-skip", "2"}));
    CFakeProject project;
    CCfgExchange image;
    fnSetProgramWrite(image, b, project);
    EXPECT_FALSE(image.fnDownload(nullptr));
    ASSERT_EQ(m_ui.m_messages.size(), 1);
    EXPECT_TRUE(m_ui.m_messages[0].startsWith(QStringLiteral("The port failed during the download: ")))
        << m_ui.m_messages[0].toStdString();
    EXPECT_EQ(image.fnGetLastError(), m_ui.m_messages[0]);
}

// The sentence of a failure follows what the failed request itself got. A drive that refuses
// every request once it is online is still answering: the write's check says that the drive
// refused, a download names the refused step as it is. A request that got no reply says that the
// drive stopped answering, even when the drive answers again by the time of the next request.
TEST_F(CfgExchangeTest, TheFailureTextFollowsWhatTheFailedRequestGot) {
    // The requests of going online, after which the drive refuses.
    qsizetype online = 0, onlineIdentity = 0;
    {
        CSimDrive probe;
        ASSERT_TRUE(probe.fnStartDrive(94, {}));
        online = probe.fnRequests().size();
        onlineIdentity = probe.fnRequests(QStringLiteral("67")).size();
    }
    const QStringList refuseAll{"--fault", "exception:4", "--fault-skip", QString::number(online)};
    const struct {
        const char* name;
        QStringList fault;
        bool bParas; // the parameter write, with its check; else the program write
        const char* starts;
    } cases[] = {
        {"every request refused: the check", refuseAll, true,
         "The drive refused the check before the write ("},
        {"the identity read got no reply three times, then the drive answers",
         {"--fault", "noreply", "--fault-match", "67", "--fault-skip", QString::number(onlineIdentity),
          "--fault-count", "3"},
         true,
         "The drive stopped answering while the write was checked ("},
        {"every request refused: the download", refuseAll, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        CSimDrive b;
        ASSERT_TRUE(b.fnStartDrive(93, c.fault));
        CFakeProject project;
        CCfgExchange image;
        if (c.bParas) {
            sample::fnFillImage(image);
            image.m_bHasParas = 1;
            image.fnSetSources(&b.device, nullptr, nullptr, &b.paras);
            fnAllOptions(image);
        } else {
            fnSetProgramWrite(image, b, project);
        }
        EXPECT_FALSE(image.fnDownload(nullptr));
        ASSERT_EQ(m_ui.m_messages.size(), 1);
        if (c.starts) {
            EXPECT_TRUE(m_ui.m_messages[0].startsWith(QString::fromLatin1(c.starts)))
                << m_ui.m_messages[0].toStdString();
        } else {
            EXPECT_FALSE(m_ui.m_messages[0].startsWith(QStringLiteral("The drive stopped answering")))
                << m_ui.m_messages[0].toStdString();
        }
    }
}

// A drive that refuses to be locked again (P2-08 written 0): the image write, the image read and
// the read of the drive's sizes, which otherwise go through, fail with the lock's text and the
// sentence that the hidden parameters may have been left open.
TEST_F(CfgExchangeTest, ALockTheDriveRefusesIsSaidToHaveLeftTheHiddenParametersOpen) {
    CFakeProject project;
    const struct {
        const char* name;
        std::function<bool(CCfgExchange&, CSimDrive&)> run;
    } operations[] = {
        {"image write",
         [&project](CCfgExchange& image, CSimDrive& b) {
             fnSetProgramWrite(image, b, project);
             return image.fnDownload(nullptr);
         }},
        {"image read",
         [&project](CCfgExchange& image, CSimDrive& b) {
             image.fnSetSources(&b.device, &project, &project, &b.paras);
             image.m_bHasDh = 1;
             return image.fnUpload(nullptr);
         }},
        {"the drive's sizes",
         [&project](CCfgExchange& image, CSimDrive& b) {
             image.fnSetSources(&b.device, &project, &project, &b.paras);
             return image.fnReadDriveSizes();
         }},
    };
    int port = 120;
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        CSimDrive b;
        ASSERT_TRUE(b.fnStartDrive(port++, {"--fault", "exception:4", "--fault-match", "0602100000"}));
        CCfgExchange image;
        EXPECT_FALSE(op.run(image, b));
        EXPECT_EQ(
            image.fnGetLastError(),
            QStringLiteral("P2-08 set 0 fail!\nThe drive's hidden parameters may have been left open."));
        EXPECT_TRUE(b.cmd.fnHiddenMayBeOpen());
    }
}

// However an image write ends before its last step, the drive is left stopped (P5-01 0, out of
// the commissioning mode the parameter write enters) and its hidden parameters locked.
TEST_F(CfgExchangeTest, EveryWayOutOfAnImageWriteLeavesTheDriveStoppedAndLocked) {
    CFakeProject project;
    const struct {
        const char* name;
        QStringList drive;
        std::function<void(CCfgExchange&)> set;
    } cases[] = {
        {"a refused parameter", {"--para-protect", "1-2"}, [](CCfgExchange& i) { i.m_bWriteParas = true; }},
        {"a refused DH write",
         {"--fault", "exception:2", "--fault-function", "245"},
         [](CCfgExchange& i) {
             i.m_nDhSize = 6;
             i.m_dh = fnPattern(6, 2);
             i.m_bWriteDh = true;
         }},
        {"a burn that never ends",
         {"--burn-never"},
         [&project](CCfgExchange& i) {
             i.m_program = project.code;
             i.m_nProgramLen = static_cast<int>(project.code.size());
             i.m_bWriteProgramDv = true;
         }},
    };
    int port = 110;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.m_messages.clear();
        CSimDrive b;
        ASSERT_TRUE(b.fnStartDrive(port++, c.drive));
        ASSERT_TRUE(b.paras.fnUploadAll());
        CCfgExchange image;
        image.fnSetSources(&b.device, &project, &project, &b.paras);
        c.set(image);
        EXPECT_FALSE(image.fnDownload(nullptr));
        EXPECT_EQ(b.fnReg(CDriveCmdSet::REG_P5_01), 0);
        std::uint16_t v = 0;
        EXPECT_FALSE(b.link.fnReadRegs(1, CDriveCmdSet::REG_SEC_DV, 1, &v)) << "the drive was left unlocked";
        // The failure is what the write reports, not the clean-up's.
        EXPECT_FALSE(image.fnGetLastError().isEmpty());
    }
}

TEST_F(CfgExchangeTest, FillFromADriveWhoseReplyComesLateTakesEveryWordFromItsOwnRequest) {
    // 600 DH words read from a drive behind a USB adapter (16 ms), one reply 800 ms late: the
    // replies queued behind it come while the link has moved on. The image holds the drive's
    // words, or the fill fails and says so.
    CFakeProject project;
    project.dh = 600;
    const std::vector<std::uint16_t> dh = fnPattern(project.dh, 9);
    int port = 120;
    for (const int connector : {4, 3}) {
        SCOPED_TRACE(connector);
        auto prepare = [&](CSimDrive& a, const QStringList& extra) {
            if (!a.fnStartDrive(port++, QStringList{"--connector", QString::number(connector)} + extra))
                return false;
            fnConfigureDrive(a.cmd, project);
            a.cmd.fnDownloadDH(project.dh, dh.data());
            return true;
        };
        // The seventh of the DH block reads is the late one, chosen by what it asks rather than
        // by its place among all requests: a request sent again on a loaded machine would move
        // that place onto another step of the fill.
        CSimDrive a;
        ASSERT_TRUE(prepare(a, {"--latency", "16", "--fault", "slow:800", "--fault-match", "F60400",
                                "--fault-skip", "6", "--fault-count", "1"}));
        CCfgExchange image;
        image.fnSetSources(&a.device, &project, &project, &a.paras);
        image.m_bHasDh = 1;
        if (image.fnUpload(nullptr)) {
            int wrong = 0;
            for (std::size_t i = 0; i < dh.size(); ++i)
                wrong += image.m_dh[i] != dh[i];
            EXPECT_EQ(wrong, 0);
        } else {
            // The failed block read, or a drive that gave it no answer in its tries.
            EXPECT_TRUE(
                image.fnGetLastError().contains(QStringLiteral("CMD : 01 F6 04 00 ")) ||
                image.fnGetLastError() ==
                    QStringLiteral(
                        "The drive stopped answering during the image read, while reading the DH words."))
                << image.fnGetLastError().toStdString();
            EXPECT_FALSE(image.m_bReady);
        }
    }
}

TEST_F(CfgExchangeTest, FillWithoutProgramLeavesDvWordsZeroAndDriveSizesGoToTheHighHalves) {
    CSimDrive a;
    ASSERT_TRUE(a.fnStartDrive(96, {}));
    CFakeProject project;
    fnConfigureDrive(a.cmd, project);
    CCfgExchange image;
    image.fnSetSources(&a.device, &project, &project, &a.paras);
    image.m_bHasDh = 1;
    ASSERT_TRUE(image.fnUpload(nullptr)) << image.fnGetLastError().toStdString();
    EXPECT_EQ(image.m_dv, std::vector<std::uint16_t>(static_cast<std::size_t>(project.actualDv), 0));
    EXPECT_EQ(image.m_autoDv, std::vector<std::uint16_t>(static_cast<std::size_t>(project.autoLen), 0));
    EXPECT_TRUE(image.m_program.empty());
    EXPECT_EQ(image.m_mh, std::vector<std::uint16_t>(128, 0));

    const QByteArray saved = fnSavedBytes(image);
    image.m_nDhSize = 7;
    image.m_dh.assign(7, 0);
    ASSERT_TRUE(image.fnReadDriveSizes());
    EXPECT_EQ(CCfgExchange::stFnDriveValue(image.m_nDhSize), project.dh);
    EXPECT_EQ(CCfgExchange::stFnImageValue(image.m_nDhSize), 7);
    EXPECT_EQ(CCfgExchange::stFnDriveValue(image.m_nProgramLen), static_cast<int>(project.code.size()));
    EXPECT_EQ(CCfgExchange::stFnDriveValue(image.m_nFatVersion), CDriveCmdSet::FAT_TABLE_VERSION);
    // Only the low halves are saved.
    image.m_nDhSize = project.dh;
    image.m_dh.assign(static_cast<std::size_t>(project.dh), 0);
    ASSERT_TRUE(image.fnUpload(nullptr));
    ASSERT_TRUE(image.fnReadDriveSizes());
    EXPECT_EQ(fnSavedBytes(image), saved);
}

// However the drive is lost during an image read (its port gone at any of its requests, or the
// drive mute from one on), the read says that the port failed or that the drive stopped answering,
// and in which step, not the text of a request made after it was lost (a raw frame, a failed
// unlock or stop).
TEST_F(CfgExchangeTest, ADriveLostDuringAnImageReadIsSaidToBeLostInItsStep) {
    CFakeProject project; // 50 DH words
    // The step of each request of a read, by what it asks.
    auto stepOf = [](const QString& req, bool sizesRead) -> QString {
        const QString fn = req.mid(2, 2);
        if (fn == QLatin1String("F6"))
            return req.mid(6, 2) == QLatin1String("00") ? QStringLiteral("reading the DH words")
                                                        : QStringLiteral("reading the MH words");
        if (fn == QLatin1String("03") && req.mid(4, 2) == QLatin1String("FE"))
            return QStringLiteral("reading the section sizes");
        if (req.startsWith(QLatin1String("01060502")) || req.startsWith(QLatin1String("010602101E5A")))
            return QStringLiteral("stopping the program");
        if (req.startsWith(QLatin1String("01060310")) || req.startsWith(QLatin1String("01060210")))
            return sizesRead ? QStringLiteral("closing the hidden parameters")
                             : QStringLiteral("opening the hidden parameters");
        return QString();
    };
    auto configure = [&](CSimDrive& drive) {
        fnConfigureDrive(drive.cmd, project);
        drive.cmd.fnRunProgram(true);
    };
    auto read = [&](CSimDrive& drive, CCfgExchange& image) {
        image.fnSetSources(&drive.device, &project, &project, &drive.paras);
        image.m_bHasDh = image.m_bHasMh = 1;
        return image.fnUpload(nullptr);
    };

    // A whole read: its requests, each with its step, and the first that opens the hidden
    // parameters.
    QStringList steps;
    int before = 0;
    int firstUnlock = -1;
    {
        CSimDrive a;
        ASSERT_TRUE(a.fnStartDrive(97, {}));
        configure(a);
        before = static_cast<int>(a.fnRequests().size());
        CCfgExchange image;
        ASSERT_TRUE(read(a, image)) << image.fnGetLastError().toStdString();
        bool sizesRead = false;
        for (const QString& req : a.fnRequests().mid(before)) {
            const QString step = stepOf(req.toUpper(), sizesRead);
            ASSERT_FALSE(step.isEmpty()) << req.toStdString();
            sizesRead = sizesRead || step == QLatin1String("reading the section sizes");
            if (firstUnlock < 0 && req.toUpper().startsWith(QLatin1String("01060210")))
                firstUnlock = static_cast<int>(steps.size());
            steps << step;
        }
    }
    ASSERT_GE(firstUnlock, 0);
    // From the first code that opens the hidden parameters until they are closed again, a drive
    // that is lost cannot be locked again, and the failure says so.
    const auto expected = [&](const QString& sentence, int k) {
        return k >= firstUnlock && steps[k] != QLatin1String("stopping the program")
                   ? sentence + QStringLiteral("\nThe drive's hidden parameters may have been left open.")
                   : sentence;
    };
    ASSERT_GT(steps.count(QStringLiteral("reading the DH words")), 1);
    ASSERT_GT(steps.count(QStringLiteral("reading the MH words")), 1);
    ASSERT_EQ(steps.last(), QStringLiteral("stopping the program"));

    // The drive gone at each request in turn.
    int port = 100;
    for (int k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "gone at request " << k << ": " << steps[k].toStdString());
        CSimDrive b;
        ASSERT_TRUE(
            b.fnStartDrive(port++, {"--fault", "vanish", "--fault-skip", QString::number(before + k)}));
        configure(b);
        CCfgExchange image;
        EXPECT_FALSE(read(b, image));
        EXPECT_EQ(
            image.fnGetLastError(),
            expected(QStringLiteral("The port failed during the image read, while %1.").arg(steps[k]), k));
        EXPECT_FALSE(image.m_bReady.load());
    }
    // A drive that stays but falls mute, in a few steps (each failed request waits for its replies).
    for (const QString& step :
         {QStringLiteral("reading the DH words"), QStringLiteral("stopping the program")}) {
        SCOPED_TRACE(step.toStdString());
        const int k = static_cast<int>(steps.indexOf(step));
        CSimDrive b;
        ASSERT_TRUE(b.fnStartDrive(port++, {"--fault", "noreply", "--fault-skip", QString::number(before + k),
                                            "--fault-count", "1000"}));
        configure(b);
        CCfgExchange image;
        EXPECT_FALSE(read(b, image));
        EXPECT_EQ(
            image.fnGetLastError(),
            expected(QStringLiteral("The drive stopped answering during the image read, while %1.").arg(step),
                     k));
    }
}

// --- the file --------------------------------------------------------------------------------

void fnFillByHand(CCfgExchange& image, CParaMgr& paras) {
    sample::fnFillImage(image);
    image.fnSetSources(nullptr, nullptr, nullptr, &paras);
}

TEST_F(CfgExchangeTest, StreamsHoldWhatTheImageHolds) {
    CParaMgr paras;
    CCfgExchange image;
    fnFillByHand(image, paras);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(image.fnSave(root.get()), S_OK);
    QStringList names;
    for (const CStorageChild& c : root->fnListChildren())
        names << c.strName;
    // No parameters: no parameter storages.
    EXPECT_EQ(names, (QStringList{"Porperty", "X", "Y", "DV", "DH", "FCS", "P", "MV", "MH", "TC"}));
    auto stream = [&](const char* name) {
        CStreamPtr s;
        EXPECT_EQ(fnOpenStream(root.get(), QString::fromLatin1(name), s), S_OK);
        QByteArray bytes;
        if (s)
            bytes = s->fnReadAll();
        return bytes;
    };
    EXPECT_EQ(stream("TC").toHex(), QByteArray("03000500"
                                               "0e00"));
    QByteArray fcs(4, '\0');
    qToLittleEndian(image.m_wFcsLow, fcs.data());
    qToLittleEndian(image.m_wFcsHigh, fcs.data() + 2);
    EXPECT_EQ(stream("FCS"), fcs);
    EXPECT_EQ(stream("MH").size(), 2 + 4 + 256);

    // Without program: no "FCS" and "P"; an actual DV length of 0 has no block; no MH words
    // give the count 0 alone.
    image.m_bHasProgramDv = 0;
    image.m_nProgramLen = 0;
    image.m_program.clear();
    image.m_nActualDvLen = 0;
    image.m_dv.clear();
    image.m_bHasMh = 0;
    image.m_mh.clear();
    root = CStorage::fnCreateRoot();
    ASSERT_EQ(image.fnSave(root.get()), S_OK);
    names.clear();
    for (const CStorageChild& c : root->fnListChildren())
        names << c.strName;
    EXPECT_EQ(names, (QStringList{"Porperty", "X", "Y", "DV", "DH", "MV", "MH", "TC"}));
    // DV size, auto start, FAT, actual DV 0, then the auto-DV length and its block at once.
    EXPECT_EQ(stream("DV").toHex(), QByteArray("6400"
                                               "3200"
                                               "0101"
                                               "0000"
                                               "0400"
                                               "08000000") +
                                        QByteArray("d007d307d607d907"));
    EXPECT_EQ(stream("MH").toHex(), QByteArray("0000"));
}

TEST_F(CfgExchangeTest, SavedAndOpenedImagesAreTheSame) {
    const struct {
        const char* name;
        std::function<void(CCfgExchange&)> change;
    } cases[] = {
        {"every part", [](CCfgExchange&) {}},
        {"no program",
         [](CCfgExchange& i) {
             i.m_bHasProgramDv = 0;
             i.m_program.clear();
             i.m_nProgramLen = 0;
             i.m_wFcsLow = i.m_wFcsHigh = 0;
         }},
        {"no DV words",
         [](CCfgExchange& i) {
             i.m_nActualDvLen = 0;
             i.m_dv.clear();
             i.m_nActualAutoDvLen = 0;
             i.m_autoDv.clear();
             sample::fnSealProgram(i);
         }},
        {"empty texts",
         [](CCfgExchange& i) {
             i.m_strPartNo.clear();
             i.m_strMachineKey.clear();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CParaMgr paras;
        CCfgExchange image;
        fnFillByHand(image, paras);
        c.change(image);
        const QString file = fnPath("same.zq2");
        QString why;
        ASSERT_TRUE(fnSaveImageFile(image, file, CDevInfo(), &why)) << why.toStdString();
        // Opened into an image that held other words: everything is replaced.
        CParaMgr otherParas;
        CCfgExchange opened;
        fnFillByHand(opened, otherParas);
        opened.m_dh = fnPattern(8, 9);
        opened.m_strPartNo = QStringLiteral("old");
        ASSERT_EQ(fnOpenImageFile(opened, file, &why), CR_OK) << why.toStdString();
        EXPECT_EQ(fnSavedBytes(opened), fnSavedBytes(image));
    }
}

TEST_F(CfgExchangeTest, ParametersTravelWithTheImageAndOnlyThen) {
    CParaMgr paras;
    sample::fnFillParas(paras);
    CCfgExchange image;
    fnFillByHand(image, paras);
    image.m_bHasParas = 1;
    QString why;
    ASSERT_TRUE(fnSaveImageFile(image, fnPath("p.zq2"), CDevInfo(), &why)) << why.toStdString();
    image.m_bHasParas = 0;
    ASSERT_TRUE(fnSaveImageFile(image, fnPath("nop.zq2"), CDevInfo(), &why)) << why.toStdString();

    CParaMgr target;
    CCfgExchange opened;
    opened.fnSetSources(nullptr, nullptr, nullptr, &target);
    ASSERT_EQ(fnOpenImageFile(opened, fnPath("nop.zq2"), &why), CR_OK) << why.toStdString();
    EXPECT_EQ(target.fnGetGroupCount(), 0);
    ASSERT_EQ(fnOpenImageFile(opened, fnPath("p.zq2"), &why), CR_OK) << why.toStdString();
    ASSERT_EQ(target.fnGetGroupCount(), 1);
    EXPECT_EQ(target.m_groups[0][1].m_nValue[0], 11);

    // Without a parameter set the load stops after "Porperty" with 1 and takes nothing.
    CCfgExchange lone;
    CStoragePtr root;
    ASSERT_EQ(fnLoadStorageFile(fnPath("p.zq2"), FK_IMAGE, root), CR_OK);
    EXPECT_EQ(lone.fnLoad(root.get(), nullptr), S_FALSE);
    EXPECT_TRUE(lone.m_dh.empty());
    EXPECT_TRUE(lone.m_strPartNo.isEmpty());
}

// A load starts from an empty image: what the file does not hold is not taken from the image
// opened before it (an image without MH words has none, whatever the last one had).
TEST_F(CfgExchangeTest, ALoadTakesNothingFromTheImageBeforeIt) {
    CParaMgr paras;
    CCfgExchange image;
    fnFillByHand(image, paras);
    image.m_bHasMh = 0;
    image.m_mh.clear();
    ASSERT_TRUE(fnSaveImageFile(image, fnPath("nomh.zq2"), CDevInfo()));
    CCfgExchange opened;
    fnFillByHand(opened, paras);
    ASSERT_EQ(opened.m_mh.size(), 128u);
    ASSERT_EQ(fnOpenImageFile(opened, fnPath("nomh.zq2")), CR_OK);
    EXPECT_TRUE(opened.m_mh.empty());
    EXPECT_EQ(fnSavedBytes(opened), fnSavedBytes(image));
}

// A stream of a good image replaced by other bytes.
struct stDamage {
    const char* name;
    const char* stream;
    QByteArray bytes;
    const char* reason;
};

QByteArray fnHex(const char* hex) {
    return QByteArray::fromHex(hex);
}

TEST_F(CfgExchangeTest, DamagedStreamsAreRefusedAndChangeNothing) {
    const stDamage cases[] = {
        {"block count is not twice the words", "DH",
         fnHex("0800"
               "0e000000") +
             QByteArray(14, 'x'),
         "\"DH\" stream is damaged"},
        {"block larger than the stream", "DH",
         fnHex("0800"
               "10000000") +
             QByteArray(6, 'x'),
         "\"DH\" stream is damaged"},
        {"negative DH size", "DH",
         fnHex("ffff"
               "00000000"),
         "\"DH\" stream is damaged"},
        {"program block short", "P",
         fnHex("0600"
               "0c000000") +
             QByteArray(4, 'x'),
         "\"P\" stream is damaged"},
        {"MH count other than 128", "MH",
         fnHex("4000"
               "80000000") +
             QByteArray(128, 'x'),
         "\"MH\" stream is damaged"},
        {"actual DV beyond the section", "DV",
         fnHex("0400"
               "3200"
               "0101"
               "0500"
               "0a000000") +
             QByteArray(10, 'x') +
             fnHex("0000"
                   "00000000"),
         "actual DV length 5 exceeds its DV section size 4"},
        {"auto-DV beyond the section", "DV",
         fnHex("6400"
               "6200"
               "0101"
               "0000"
               "0400"
               "08000000") +
             QByteArray(8, 'x'),
         "auto-DV words 98 to 101 lie outside its DV section size 100"},
        {"auto-DV block missing", "DV",
         fnHex("6400"
               "3200"
               "0101"
               "0000"
               "0400"),
         "\"DV\" stream is damaged"},
        {"negative size", "TC",
         fnHex("0300"
               "fbff"
               "0e00"),
         "T+CU size is negative"},
        {"truncated", "TC",
         fnHex("0300"
               "05"),
         "\"TC\" stream is damaged"},
        {"MH words said, count 0 (bit 7 of its first byte lost)", "MH",
         fnHex("0000"
               "00010000") +
             QByteArray(256, 'x'),
         "says it holds MH words, but its MH count is 0"},
        {"a program said, none held", "P",
         fnHex("0000"
               "00000000"),
         "says it holds a program, but its program holds 0 words"},
        {"DH beyond the drive's data words", "DH",
         fnHex("9d4f"
               "3a9f0000") +
             QByteArray(2 * 20381, 'x'),
         "DV section (100 words) and DH section (20381 words) exceed the drive's 20480 data words"},
        {"program beyond the code area", "P",
         fnHex("0150"
               "02a00000") +
             QByteArray(2 * 20481, 'x'),
         "program of 20481 words exceeds the drive's code area of 20480 words"},
        // Sizes beyond what the drive's memory holds, each one changed number of its stream.
        {"T size 32767", "TC",
         fnHex("ff7f"
               "0500"
               "0e00"),
         "T size (32767) exceeds the drive's 512 timers and counters"},
        {"timers and counters beyond the drive's", "TC",
         fnHex("0300"
               "0500"
               "0a04"),
         "T+CU+CD size (517) exceeds the drive's 512 timers and counters"},
        {"more timers than timers and up-counters", "TC",
         fnHex("0600"
               "0500"
               "0e00"),
         "timer and counter sizes do not fit together (T 6, T+CU 5, T+CU+CD 14 words)"},
        {"timers and counters of an odd word count", "TC",
         fnHex("0300"
               "0500"
               "0f00"),
         "timer and counter sizes do not fit together (T 3, T+CU 5, T+CU+CD 15 words)"},
        {"MV beyond the drive's bit words", "MV", fnHex("e403"),
         "MV, X and Y sections (996, 16 and 17 words) exceed the drive's 1024 words"},
        {"X beyond the drive's bit words", "X", fnHex("ff7f"),
         "MV, X and Y sections (20, 32767 and 17 words) exceed the drive's 1024 words"},
        {"property texts cut", "Porperty",
         fnHex("01000000"
               "01000000"
               "01000000"
               "01000000"
               "00000000"
               "05000000"),
         "\"Porperty\" stream is damaged"},
    };
    CParaMgr paras;
    CCfgExchange good;
    fnFillByHand(good, paras);
    const QByteArray before = fnSavedBytes(good);
    for (const stDamage& c : cases) {
        SCOPED_TRACE(c.name);
        CStoragePtr root = CStorage::fnCreateRoot();
        ASSERT_EQ(good.fnSave(root.get()), S_OK);
        CStreamPtr s;
        ASSERT_EQ(fnCreateStream(root.get(), QString::fromLatin1(c.stream), s), S_OK);
        ASSERT_EQ(s->fnWriteAll(c.bytes), S_OK);
        EXPECT_TRUE(fnFailed(good.fnLoad(root.get(), nullptr)));
        EXPECT_TRUE(good.fnGetLastError().contains(QString::fromUtf8(c.reason)))
            << good.fnGetLastError().toStdString();
        EXPECT_EQ(fnSavedBytes(good), before);
    }
    // Program, DV and DH each within its own bound, together beyond the drive's data words: the
    // check that refuses such a load refuses its save too.
    {
        CCfgExchange big;
        fnFillByHand(big, paras);
        big.m_nDvSectionSize = 10000;
        big.m_nDhSize = 6000;
        big.m_dh.assign(6000, 1);
        big.m_nProgramLen = 6000;
        big.m_program.assign(6000, 2);
        sample::fnSealProgram(big);
        CStoragePtr root = CStorage::fnCreateRoot();
        EXPECT_TRUE(fnFailed(big.fnSave(root.get())));
        EXPECT_TRUE(big.fnGetLastError().contains(
            QStringLiteral("DV section, DH section and program (10000, 6000 and 6000 words) exceed the "
                           "drive's 21900 data words")))
            << big.fnGetLastError().toStdString();
    }
    // A missing stream ends the load with its status.
    CStoragePtr full = CStorage::fnCreateRoot();
    ASSERT_EQ(good.fnSave(full.get()), S_OK);
    CStoragePtr root = CStorage::fnCreateRoot();
    for (const CStorageChild& c : full->fnListChildren()) {
        QByteArray content;
        ASSERT_EQ(full->fnReadStream(c.strName, content), S_OK);
        if (c.strName != QLatin1String("TC")) {
            ASSERT_EQ(root->fnWriteStream(c.strName, content), S_OK);
        }
    }
    EXPECT_TRUE(fnFailed(good.fnLoad(root.get(), nullptr)));
    EXPECT_EQ(good.fnGetLastError(), QStringLiteral("The image has no \"TC\" stream."));
    EXPECT_EQ(fnSavedBytes(good), before);
}

TEST_F(CfgExchangeTest, ForeignTruncatedAndCorruptedFilesAreRefused) {
    CParaMgr paras;
    CCfgExchange good;
    fnFillByHand(good, paras);
    const QString file = fnPath("good.zq2");
    ASSERT_TRUE(fnSaveImageFile(good, file, CDevInfo()));
    const QByteArray bytes = fnReadAll(file);
    const QByteArray before = fnSavedBytes(good);

    // The same compound file behind a parameter file's container.
    QByteArray compound, foreign;
    ASSERT_EQ(fnDecodeContainer(FK_IMAGE, bytes, compound), CR_OK);
    ASSERT_EQ(fnEncodeContainer(FK_PARAMETER, compound, foreign), CR_OK);
    QByteArray headerKind5 = bytes;
    QByteArray header = fnMakeContainerBlock(FK_PARAMETER, false);
    headerKind5.replace(0, header.size(), header);
    QByteArray flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x5A);
    const struct {
        const char* name;
        QByteArray file;
        int result;
        const char* reason;
    } cases[] = {
        {"kind-5 header", headerKind5, CR_ID_NOT_MATCH, "ID is not match"},
        {"parameter file", foreign, CR_FORMAT_ERROR, nullptr},
        {"header only", bytes.left(16), -1, nullptr},
        {"cut in the middle", bytes.left(bytes.size() / 2), -1, nullptr},
        {"cut at the end", bytes.left(bytes.size() - 1), -1, nullptr},
        {"flipped byte", flipped, -1, nullptr},
        {"empty", QByteArray(), -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fnPath("bad.zq2");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.file);
        }
        QString why;
        const int r = fnOpenImageFile(good, path, &why);
        if (c.result >= 0) {
            EXPECT_EQ(r, c.result) << why.toStdString();
        }
        if (c.reason) {
            EXPECT_EQ(why, QString::fromLatin1(c.reason));
        }
        // A flipped byte inside a word block is data like any other; everything else is refused.
        if (r == CR_OK)
            continue;
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(fnSavedBytes(good), before);
    }
}

// An image whose program, FCS or DV words changed on the disk after it was written (one bit
// flipped, every bit in turn) is refused with the reason when its checksums no longer agree; the
// image keeps what it held. The untouched file opens. The checksums are the drive's own (a sum
// that a flip of bit k in a word misses when bit k of the running sum before it is set), so a
// flip that leaves both sums as they were cannot be seen: those are counted apart, and every
// change of the FCS words themselves is seen.
TEST_F(CfgExchangeTest, AnImageWhoseWordsChangedOnTheDiskIsRefused) {
    CParaMgr paras;
    CCfgExchange good;
    fnFillByHand(good, paras);
    CStoragePtr root = CStorage::fnCreateRoot();
    ASSERT_EQ(fnWriteVersionRecord(root.get()), S_OK);
    CDevInfo identity;
    ASSERT_EQ(identity.fnSave(root.get()), S_OK);
    ASSERT_EQ(good.fnSave(root.get()), S_OK);
    const QString path = fnPath("flipped.zq2");
    ASSERT_EQ(fnSaveStorageFile(path, FK_IMAGE, *root), CR_OK);
    CCfgExchange opened;
    opened.fnSetSources(nullptr, nullptr, nullptr, &paras);
    QString why;
    ASSERT_EQ(fnOpenImageFile(opened, path, &why), CR_OK) << why.toStdString();
    const QByteArray before = fnSavedBytes(opened);

    // The sums of an image, as the drive computes them: the FCS over the code words without the
    // last two, then on over DV and auto-DV words.
    auto sums = [](std::vector<std::uint16_t> p, const std::vector<std::uint16_t>& dv,
                   const std::vector<std::uint16_t>& autoDv, std::uint32_t fcs) {
        const int n = static_cast<int>(p.size());
        const std::uint32_t code = fnCalcFCS(p.data(), n - 2);
        fnApplyFinalChecksum(p.data(), n, fcs, dv.data(), static_cast<int>(dv.size()), autoDv.data(),
                             static_cast<int>(autoDv.size()));
        return std::make_pair(code, std::uint32_t(p[n - 2]) | std::uint32_t(p[n - 1]) << 16);
    };
    const std::uint32_t fcs = good.m_wFcsLow | std::uint32_t(good.m_wFcsHigh) << 16;
    const auto goodSums = sums(good.m_program, good.m_dv, good.m_autoDv, fcs);
    ASSERT_EQ(goodSums.first, fcs);

    // Where the words lie in their streams (after the counts in front of each block) and in the
    // image.
    const struct {
        const char* stream;
        int offset; // bytes before the first word
        std::vector<std::uint16_t> CCfgExchange::*words;
        const char* reason;
    } blocks[] = {
        {"P", 2 + 4, &CCfgExchange::m_program, "checksum"},
        {"FCS", 0, nullptr, "program words do not match its checksum"},
        {"DV", 4 * 2 + 4, &CCfgExchange::m_dv, "final checksum in the image's program"},
        {"DV", 4 * 2 + 4 + 20 + 2 + 4, &CCfgExchange::m_autoDv, "final checksum in the image's program"},
    };
    int refused = 0, unseen = 0;
    for (const auto& b : blocks) {
        QByteArray content;
        ASSERT_EQ(root->fnReadStream(QString::fromLatin1(b.stream), content), S_OK);
        const int words = b.words ? static_cast<int>((good.*b.words).size()) : 2;
        ASSERT_GE(content.size(), b.offset + 2 * words) << b.stream;
        for (int bit = 0; bit < words * 16; ++bit) {
            SCOPED_TRACE(testing::Message() << b.stream << " bit " << bit);
            QByteArray changed = content;
            changed[b.offset + bit / 8] = static_cast<char>(changed[b.offset + bit / 8] ^ (1 << (bit % 8)));
            CStoragePtr copy = CStorage::fnCreateRoot();
            for (const CStorageChild& c : root->fnListChildren()) {
                QByteArray bytes;
                ASSERT_EQ(root->fnReadStream(c.strName, bytes), S_OK);
                ASSERT_EQ(
                    copy->fnWriteStream(c.strName, c.strName == QLatin1String(b.stream) ? changed : bytes),
                    S_OK);
            }
            ASSERT_EQ(fnSaveStorageFile(path, FK_IMAGE, *copy), CR_OK);
            // Whether the drive's sums see this change at all.
            // (The last two program words hold the final checksum: every change there is seen.)
            bool seen = true;
            if (b.words && !(b.words == &CCfgExchange::m_program && bit / 16 >= words - 2)) {
                CCfgExchange flipped;
                fnFillByHand(flipped, paras);
                auto& w = (flipped.*b.words)[static_cast<std::size_t>(bit / 16)];
                w = static_cast<std::uint16_t>(w ^ (1u << (bit % 16)));
                seen = sums(flipped.m_program, flipped.m_dv, flipped.m_autoDv, fcs) != goodSums;
            }
            why.clear();
            const int r = fnOpenImageFile(opened, path, &why);
            if (!seen) {
                ++unseen;
                EXPECT_EQ(r, CR_OK) << why.toStdString();
                // The untouched image again, for the next change.
                ASSERT_EQ(fnSaveStorageFile(path, FK_IMAGE, *root), CR_OK);
                ASSERT_EQ(fnOpenImageFile(opened, path, &why), CR_OK);
                continue;
            }
            EXPECT_NE(r, CR_OK);
            EXPECT_TRUE(why.contains(QString::fromLatin1(b.reason))) << why.toStdString();
            EXPECT_EQ(fnSavedBytes(opened), before);
            refused += why.contains(QString::fromLatin1(b.reason)) ? 1 : 0;
        }
    }
    EXPECT_EQ(refused + unseen, (6 + 2 + 10 + 4) * 16);
    EXPECT_GT(refused, unseen);
    std::printf("changed words refused: %d of %d\n", refused, refused + unseen);
}

// A refused file says once what is wrong with it: a damaged header "CRC error", a file larger
// than any image that it is too large.
TEST_F(CfgExchangeTest, ARefusedFileSaysWhyOnce) {
    CParaMgr paras;
    CCfgExchange image;
    fnFillByHand(image, paras);
    const QString file = fnPath("good.zq2");
    ASSERT_TRUE(fnSaveImageFile(image, file, CDevInfo()));
    QByteArray bytes = fnReadAll(file);
    bytes[5] = static_cast<char>(bytes[5] ^ 1); // the minor version, under the header's CRC
    const QString damaged = fnPath("damaged.zq2");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString why;
    EXPECT_EQ(fnOpenImageFile(image, damaged, &why), CR_CRC_ERROR);
    EXPECT_EQ(why, QStringLiteral("CRC error"));

    const QString huge = fnPath("huge.zq2");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(16));
        ASSERT_TRUE(f.resize((qint64(64) << 20) + 4096)); // sparse: no disk space taken
    }
    why.clear();
    EXPECT_NE(fnOpenImageFile(image, huge, &why), CR_OK);
    EXPECT_TRUE(why.contains(QStringLiteral("too large"))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("Allocate memory fail"))) << why.toStdString();
}

TEST_F(CfgExchangeTest, AFailedSaveLeavesTheOldFileAndSaysWhy) {
    CParaMgr paras;
    CCfgExchange image;
    fnFillByHand(image, paras);
    const QString file = fnPath("keep.zq2");
    ASSERT_TRUE(fnSaveImageFile(image, file, CDevInfo()));
    const QByteArray old = fnReadAll(file);
    image.m_dh = fnPattern(8, 7);
    const struct {
        EWriteFaultAt at;
        int error;
    } cases[] = {{EWriteFaultAt::Write, ENOSPC}, {EWriteFaultAt::Sync, EIO}, {EWriteFaultAt::Rename, EACCES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        fnSetWriteFault(c.at, c.error, 100);
        QString why;
        EXPECT_FALSE(fnSaveImageFile(image, file, CDevInfo(), &why));
        fnClearWriteFault();
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(fnReadAll(file), old);
    }
    // An image whose arrays do not match its sizes is never written.
    image.m_nDhSize = 9;
    QString why;
    EXPECT_FALSE(fnSaveImageFile(image, file, CDevInfo(), &why));
    EXPECT_EQ(why, QStringLiteral("The image holds 8 DH words where its size says 9."));
    EXPECT_EQ(fnReadAll(file), old);
}

} // namespace
